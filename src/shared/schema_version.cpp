/*
 * Reads the schema version from the first GLOBAL row and compares it with the version the program
 * is built for.
 */
#include "schema_version.h"

#include "program_version.h"

#include "platform/db/sql.h"

#include <QSqlRecord>

namespace folivar {

namespace {

std::optional<int> number(const QVariant& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    // Null is tested separately, so that an empty column counts as missing whatever its conversion
    // reports.
    if (value.isNull() || !ok)
        return std::nullopt;
    return n;
}

} // namespace

QString SchemaVersion::text() const
{
    return (major ? QString::number(*major) : QString()) + u'.' + (minor ? QString::number(*minor) : QString());
}

bool SchemaVersion::isCurrent() const
{
    // A missing part equals no number, so an incomplete version is never current.
    return major == ProgramMajor && minor == ProgramMinor;
}

SchemaVersion readSchemaVersion(const db::Database& db)
{
    const std::vector<QSqlRecord> global = db::rows(db, QStringLiteral("SELECT dbmajor, dbminor FROM GLOBAL"));
    if (global.empty())
        return {};
    return {number(global.front().value(0)), number(global.front().value(1))};
}

} // namespace folivar
