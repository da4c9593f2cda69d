/*
 * Recomputes stored data from the catalogue's own rows, for one record or for the whole library,
 * records first and authorities second.
 */
#include "catalogue_upkeep.h"

#include "derived_data.h"
#include "isbd.h"

#include "platform/db/sql.h"

namespace folivar {

void RefreshRecordDerivedData(const db::Database& db, const QString& brn)
{
    UpdateRecordDescription(db, brn);
    RebuildSearchIndex(db, brn);
    RefreshCATKeyValues(db, brn);
}

void RefreshAllDerivedData(const db::Database& db)
{
    db::Transaction tx(db);
    for (const QSqlRecord& record : db::rows(db, QStringLiteral("SELECT BRN FROM PUBS ORDER BY BRN")))
        RefreshRecordDerivedData(db, record.value(0).toString());
    for (const QSqlRecord& authority : db::rows(db, QStringLiteral("SELECT ARNType, ARN FROM AUTHORITIES ORDER BY ARNType, ARN"))) {
        const QString type = authority.value(0).toString();
        const QString arn = authority.value(1).toString();
        // UpdateARNValue reports failure only by returning false. Throwing here skips the commit,
        // so one heading that fails gives up the whole run instead of leaving it half done.
        if (!UpdateARNValue(db, type, arn))
            throw db::DbError(db::ErrorClass::Other, QStringLiteral("The heading of %1 %2 could not be rebuilt.").arg(type, arn));
        MakeReciprocalTerms(db, type, arn);
    }
    tx.commit();
}

} // namespace folivar
