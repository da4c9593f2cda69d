/*
 * Holds the pointer to the current set of program values, which ProgramScope switches and g()
 * reads, and keeps the GLOBAL row there for lookups by column.
 */
#include "program_values.h"

#include "platform/db/sql.h"

namespace folivar {

namespace {
ProgramValues* current = nullptr;
}

ProgramValues& g()
{
    if (!current)
        qFatal("The program's values are used outside a ProgramScope.");
    return *current;
}

ProgramScope::ProgramScope() : values_(std::make_unique<ProgramValues>()), previous_(current)
{
    current = values_.get();
}

ProgramScope::~ProgramScope()
{
    // Scopes have to end in reverse order of creation, or this would bring back a set already
    // destroyed.
    current = previous_;
}

void ReadGlobalRow()
{
    const auto all = db::rows(g().gDB, QStringLiteral("SELECT * FROM GLOBAL"));
    g().gGlobalRS = all.empty() ? QSqlRecord() : all.front();
}

QVariant GlobalValue(const QString& column)
{
    const int index = g().gGlobalRS.indexOf(column);
    return index < 0 ? QVariant() : g().gGlobalRS.value(index);
}

} // namespace folivar
