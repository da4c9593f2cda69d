/*
 * Runs a caller's writes under a freshly taken document number, with the number and the writes in
 * separate try blocks so that each failure shows its own messages.
 */
#include "account_posting.h"

#include "shared/database_error_box.h"

#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

namespace folivar::members {

bool postNumbered(const db::Database& db, const QString& trxType, const std::function<void(qint64)>& write)
{
    qint64 docNumber = 0;
    try {
        docNumber = db::takeNextDocNumber(db, trxType);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return false;
    }
    try {
        db::Transaction transaction(db);
        // A failure has to arrive as a thrown db::DbError, which skips the commit; applyRenewal()
        // runs here and opens a Transaction of its own inside this one.
        write(docNumber);
        transaction.commit();
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
        dialogs::msgBox(postingFailureText(trxType, docNumber));
        return false;
    }
    return true;
}

QString postingFailureText(const QString& trxType, qint64 docNumber)
{
    return QStringLiteral("Trx Type:%1 Document Number: %2").arg(trxType).arg(docNumber);
}

} // namespace folivar::members
