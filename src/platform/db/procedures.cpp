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
} // namespace

QSqlQuery callProcedure(const Database& db, const QString& name, const QVariantList& arguments)
{
    const QString function = name.trimmed().toLower();
    if (!known.contains(function))
        throw DbError(ErrorClass::Other, QStringLiteral("There is no server procedure named %1.").arg(name));
    if (db.engine() != Engine::PostgreSQL)
        throw DbError(ErrorClass::Other, QStringLiteral("The procedure %1 runs only on the database server.").arg(name));
    const QStringList marks(arguments.size(), QStringLiteral("?"));
    return exec(db, QStringLiteral("SELECT * FROM %1(%2)").arg(function, marks.join(QStringLiteral(", "))), arguments);
}

} // namespace folivar::db
