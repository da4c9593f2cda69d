/*
 * Shows a database error at the desk, after sending a trivial query over the same connection to
 * learn whether the connection itself still works.
 */
#include "database_failure.h"

#include "platform/db/sql.h"
#include "shared/database_error_box.h"

namespace folivar::loanhall {

bool ConnectionLost(const db::Database& db)
{
    try {
        db::scalar(db, QStringLiteral("SELECT 1"));
        return false;
    } catch (const db::DbError&) {
        // The class of the error does not matter: any failure counts as lost.
        return true;
    }
}

void TellDeskDatabaseError(const db::Database& db, const db::DbError& e)
{
    tellDatabaseError(e, ConnectionLost(db) ? QStringLiteral("The connection to the database has been lost. "
                                                             "Close Loanhall and start it again.")
                                            : QString());
}

} // namespace folivar::loanhall
