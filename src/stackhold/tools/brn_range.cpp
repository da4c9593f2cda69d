/*
 * Lists the record numbers between two bounds with one query that filters and sorts by the same
 * byte-order expression, so that range and order cannot disagree.
 */
#include "brn_range.h"

#include "byte_order.h"

#include "platform/db/sql.h"

namespace folivar::tools {

QStringList recordsInRange(const db::Database& db, const QString& first, const QString& last)
{
    const QString brn = byteOrder(db, QStringLiteral("BRN"));
    QSqlQuery query = db::exec(db,
                               QStringLiteral("SELECT BRN FROM PUBS WHERE %1 >= ? AND %1 <= ? ORDER BY %1").arg(brn),
                               {first, last});
    QStringList brns;
    while (query.next())
        brns.append(query.value(0).toString());
    return brns;
}

} // namespace folivar::tools
