/*
 * Finds a copy, gives it a barcode and rebuilds stored shelf sort keys. The barcode change checks
 * and writes inside one transaction. The shelf run first reads its whole range, then updates copy
 * by copy without a transaction around the run, and tells the user how it ended. Database errors
 * leave findCopy() as exceptions, while the other two functions catch them.
 */
#include "copy_updates.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/shelf_mark.h"
#include "shared/status_label.h"
#include "stackhold/stock/stock_copies.h"

namespace folivar::tools {

namespace {

// A shelf mark (a column or a bound value) as the range and order compare
// it: a-z folded, then by code, whatever the cluster's locale.
QString shelfOrder(const db::Database& db, const QString& expression)
{
    if (db.engine() == db::Engine::PostgreSQL)
        return QStringLiteral("folivar_ascii_lower(%1::text) COLLATE \"C\"").arg(expression);
    return expression + QStringLiteral(" COLLATE NOCASE");
}

// `column` becomes part of the statement's text and so must be a fixed name; the value is bound.
// Sorting AccNo by bytes makes the pick the same in both engines when several copies match.
std::optional<FoundCopy> copyBy(const db::Database& db, const QString& column, const QString& value)
{
    const QString accNo = db.engine() == db::Engine::PostgreSQL ? QStringLiteral("s.AccNo::text COLLATE \"C\"")
                                                                : QStringLiteral("s.AccNo COLLATE BINARY");
    const std::vector<QSqlRecord> found = db::rows(
        db,
        QStringLiteral("SELECT s.AccNo, s.BRN, s.BarCode, p.ISBD FROM STOCK s INNER JOIN PUBS p ON s.BRN = p.BRN "
                       "WHERE s.%1 = ? ORDER BY %2 LIMIT 1")
            .arg(column, accNo),
        {value});
    if (found.empty())
        return std::nullopt;
    const QSqlRecord& row = found.front();
    return FoundCopy{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                     row.value(3).toString()};
}

} // namespace

std::optional<FoundCopy> findCopy(const db::Database& db, const QString& text)
{
    // A text that is one copy's barcode and another's accession number finds the first of these.
    if (auto copy = copyBy(db, QStringLiteral("BarCode"), text))
        return copy;
    return copyBy(db, QStringLiteral("AccNo"), text);
}

bool updateBarcode(const db::Database& db, const QString& accNo, const QString& barCode, QString* why)
{
    try {
        // A table lock lasts as long as its transaction, so this opens first and covers the check
        // and the update together.
        db::Transaction transaction(db);
        // Another workstation giving the same barcode to another copy waits
        // for this one and then finds it taken.
        if (const QString lock = db.dialect().tableWriteLock(QStringLiteral("STOCK")); !lock.isEmpty())
            db::execute(db, lock);
        // *why stays untouched here, so a caller that passes it in empty can tell a taken barcode
        // from a database error.
        if (stock::barcodeUsedElsewhere(db, accNo, barCode))
            return false;
        db::execute(db, QStringLiteral("UPDATE STOCK SET BarCode = ? WHERE AccNo = ?"), {barCode, accNo});
        transaction.commit();
        return true;
    } catch (const db::DbError& e) {
        if (why)
            *why = e.text();
        return false;
    }
}

int runShelfOrderUpdate(const db::Database& db, const QString& first, const QString& last,
                        const std::function<void(const QString& shelf)>& showShelf)
{
    std::vector<QSqlRecord> copies;
    try {
        const QString shelf = shelfOrder(db, QStringLiteral("Shelf"));
        const QString bound = shelfOrder(db, QStringLiteral("?"));
        // The bounds are wrapped in the same folding as the column; otherwise a bound typed in
        // capitals would be compared with folded marks.
        copies = db::rows(db,
                          QStringLiteral("SELECT AccNo, Shelf FROM STOCK WHERE %1 >= %2 AND %1 <= %2 ORDER BY %1, AccNo")
                              .arg(shelf, bound),
                          {first, last});
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return 0;
    }
    int count = 0;
    for (const QSqlRecord& copy : copies) {
        const QString mark = copy.value(1).toString();
        try {
            db::execute(db, QStringLiteral("UPDATE STOCK SET ShelfSort = ? WHERE AccNo = ?"),
                        {ShelfSortKey(mark), copy.value(0)});
        } catch (const db::DbError& e) {
            dialogs::msgBox(QStringLiteral("Cannot update the shelf order of ") + mark + QStringLiteral("\r\n") + e.text(),
                            dialogs::Buttons::Ok, dialogs::Icon::Critical);
            // The failing copy is not counted and the closing message is skipped: a failure at the
            // third copy returns 2, and those two stay stored.
            return count;
        }
        ++count;
        showShelf(mark);
        YieldToWindows();
    }
    dialogs::msgBox(QStringLiteral("Completed ") + QStringLiteral(" %1").arg(count) + QStringLiteral(" records"));
    return count;
}

} // namespace folivar::tools
