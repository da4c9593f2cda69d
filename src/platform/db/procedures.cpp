#include "procedures.h"

#include "sql.h"

#include <QStringList>

namespace folivar::db {

namespace {
const QStringList known{
    QStringLiteral("searchcat"),         QStringLiteral("searcharn"),      QStringLiteral("searchbrnarn"),
    QStringLiteral("searchbrn"),         QStringLiteral("searchths"),      QStringLiteral("isbd"),
    QStringLiteral("updatesearchindex"), QStringLiteral("updatecatvalues"), QStringLiteral("updatecatfromstock"),
    QStringLiteral("updatearn"),         QStringLiteral("updatethesaurus"),
};

ProcedureCallLog* currentLog = nullptr;
} // namespace

ProcedureCallLog::ProcedureCallLog() : previous_(currentLog)
{
    currentLog = this;
}

ProcedureCallLog::~ProcedureCallLog()
{
    currentLog = previous_;
}

QStringList ProcedureCallLog::names() const
{
    QStringList result;
    for (const ProcedureCall& call : calls_)
        result.append(call.name);
    return result;
}

QSqlQuery callProcedure(const Database& db, const QString& name, const QVariantList& arguments)
{
    const QString function = name.trimmed().toLower();
    if (!known.contains(function))
        throw DbError(ErrorClass::Other, QStringLiteral("There is no server procedure named %1.").arg(name));
    if (db.engine() != Engine::PostgreSQL)
        throw DbError(ErrorClass::Other, QStringLiteral("The procedure %1 runs only on the database server.").arg(name));
    if (currentLog)
        currentLog->calls_.append({function, arguments});
    const QStringList marks(arguments.size(), QStringLiteral("?"));
    return exec(db, QStringLiteral("SELECT * FROM %1(%2)").arg(function, marks.join(QStringLiteral(", "))), arguments);
}

} // namespace folivar::db
