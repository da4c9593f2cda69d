/*
 * Writes or deletes field 204 subfield a for the records of one publication type, with the changes
 * taking effect together at the commit.
 */
#include "gmd_update.h"

#include "platform/db/dialect.h"
#include "platform/db/sql.h"

namespace folivar::parameters {

namespace {

// Goes inside a larger statement as a subquery, so its one ? is bound after the placeholders that
// stand before it.
const QString RecordsOfType = QStringLiteral("SELECT BRN FROM PUBS WHERE PubType = ?");

} // namespace

// The join meets a record once for each of its rows in CAT; DISTINCT cuts that to one new row a
// record, and a record without rows gets none.
void WriteGmdDescription(const db::Database& db, const QString& pubType, const QString& description)
{
    db::Transaction tx(db);
    // The placeholder never outlives the transaction: the update below
    // overwrites it.
    db::execute(db, db.dialect().insertIgnoring(QStringLiteral(
                        "INTO CAT (CATValue, MARC, Item, BRN, Seg, ItemLevel) "
                        "SELECT DISTINCT 'GMD', '204', 'a', PUBS.BRN, '0', '0' "
                        "FROM CAT INNER JOIN PUBS ON CAT.BRN = PUBS.BRN WHERE PUBS.PubType = ?")),
                {pubType});
    // Runs after the insert so that it reaches the new rows too.
    db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = ? WHERE MARC = '204' AND Item = 'a' AND BRN IN (")
                        + RecordsOfType + u')',
                {description, pubType});
    tx.commit();
}

void RemoveGmdDescription(const db::Database& db, const QString& pubType)
{
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("DELETE FROM CAT WHERE MARC = '204' AND Item = 'a' AND BRN IN (") + RecordsOfType + u')',
                {pubType});
    tx.commit();
}

} // namespace folivar::parameters
