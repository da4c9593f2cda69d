/*
 * Builds the visitor's list lines for one record number. The description is read once and repeated
 * on each line, while a second query yields one row per copy, with its open loan worked out in
 * subqueries. Nothing is kept between calls.
 */
#include "opac_copies.h"

#include "platform/db/sql.h"
#include "search/engine/node_expansion.h"
#include "search/engine/result_lines.h"
#include "shared/text_helpers.h"

namespace folivar::opac {

namespace {

// A copy's status as the visitor reads it: the due date of its open loan,
// else the stock status.
QString statusText(const QSqlRecord& copy)
{
    if (copy.value(QStringLiteral("OnLoan")).toBool())
        return QStringLiteral("On loan - Due: ") + search::DueDateText(copy.value(QStringLiteral("DateDue")));
    return TrimNull(copy.value(QStringLiteral("Description")));
}

} // namespace

QList<OpacLine> CopiesOfRecord(const db::Database& db, const QString& brn)
{
    // An unknown record number gives no row; the description is then built from two null values.
    const auto record = db::rows(db, QStringLiteral("SELECT ISBD, ISBDPrefix FROM PUBS WHERE BRN = ?"), {brn});
    const QString isbd = record.empty() ? ISBDText(QVariant(), QVariant()) : ISBDText(record.front().value(0), record.front().value(1));
    const bool severalLocations = db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS")).toInt() > 1;
    QList<OpacLine> lines;
    // A subquery, not a join, fetches the loan: the LIMIT 1 keeps a copy with two open loans on
    // one line, showing the due date of the one issued first.
    for (const QSqlRecord& copy : db::rows(db,
             QStringLiteral("SELECT STOCK.AccNo, STOCK.Shelf, STOCK.Locn, STOCKSTATUS.Description, "
                            "EXISTS (SELECT 1 FROM ISSUES i WHERE i.AccNo = STOCK.AccNo AND i.DateReturned IS NULL) AS OnLoan, "
                            "(SELECT i.DateDue FROM ISSUES i WHERE i.AccNo = STOCK.AccNo AND i.DateReturned IS NULL "
                            "ORDER BY i.DateIssued LIMIT 1) AS DateDue "
                            "FROM STOCK INNER JOIN STOCKSTATUS ON STOCKSTATUS.Status = STOCK.Status WHERE STOCK.BRN = ?"),
             {brn})) {
        QString shelf = TrimNull(copy.value(QStringLiteral("Shelf")));
        // With two locations, Locn "MAIN" and shelf "823 SEU" read "MAIN:823 SEU"; with one, the
        // shelf stands alone.
        if (severalLocations)
            shelf = TrimNull(search::JoinedOrNull(QString(), copy.value(QStringLiteral("Locn")), QStringLiteral(":"))) + shelf;
        lines.append({isbd, TrimNull(copy.value(QStringLiteral("AccNo"))), shelf, statusText(copy)});
    }
    return lines;
}

} // namespace folivar::opac
