/*
 * Finds the copy that a number at the desk stands for, and reads loans by copy or by member.
 * LookupStockItem reads the STOCK row first and uses its BRN to fetch the PUBS row; the StockItem
 * accessors then take their texts from those two rows. A loan counts as open while its ISSUES row
 * has a null DateReturned.
 */
#include "stock_lookup.h"

#include "platform/db/sql.h"
#include "shared/text_helpers.h"

namespace folivar::loanhall {

QString StockItem::accNo() const
{
    return TrimNull(stock.value(QStringLiteral("AccNo")));
}

QString StockItem::barCode() const
{
    return TrimNull(stock.value(QStringLiteral("BarCode")));
}

QString StockItem::brn() const
{
    return TrimNull(stock.value(QStringLiteral("BRN")));
}

QString StockItem::pubType() const
{
    return TrimNull(pub.value(QStringLiteral("PubType")));
}

QString StockItem::title() const
{
    return ISBDText(pub.value(QStringLiteral("ISBD")), pub.value(QStringLiteral("ISBDPrefix")));
}

std::optional<StockItem> LookupStockItem(const db::Database& db, const QString& number)
{
    if (number.isEmpty())
        return std::nullopt;
    // The CASE ranks an AccNo match before a BarCode match: for 100, the copy numbered 100 comes
    // ahead of copy 57 whose bar code is 100.
    const auto copies = db::rows(db,
                                 QStringLiteral("SELECT * FROM STOCK WHERE AccNo = ? OR BarCode = ? "
                                                "ORDER BY CASE WHEN AccNo = ? THEN 0 ELSE 1 END, AccNo"),
                                 {number, number, number});
    if (copies.empty())
        return std::nullopt;
    StockItem item{copies.front(), {}};
    const auto pubs = db::rows(db, QStringLiteral("SELECT * FROM PUBS WHERE BRN = ?"), {item.brn()});
    if (!pubs.empty())
        item.pub = pubs.front();
    return item;
}

int CountOpenIssues(const db::Database& db, const QString& memberNo, const QString& pubType)
{
    // The inner join leaves out a loan whose BRN has no PUBS row, since its type is unknown.
    return db::scalar(db,
                      QStringLiteral("SELECT COUNT(*) FROM ISSUES JOIN PUBS ON PUBS.BRN = ISSUES.BRN "
                                     "WHERE ISSUES.MemberNo = ? AND ISSUES.DateReturned IS NULL AND PUBS.PubType = ?"),
                      {memberNo, pubType})
        .toInt();
}

std::vector<QSqlRecord> OpenLoans(const db::Database& db, const QString& accNo)
{
    // IssueId settles the order of loans with the same DateIssued, so OpenLoan picks the same one
    // each time.
    return db::rows(db,
                    QStringLiteral("SELECT * FROM ISSUES WHERE AccNo = ? AND DateReturned IS NULL "
                                   "ORDER BY DateIssued, IssueId"),
                    {accNo});
}

std::optional<QSqlRecord> OpenLoan(const db::Database& db, const QString& accNo)
{
    const auto loans = OpenLoans(db, accNo);
    if (loans.empty())
        return std::nullopt;
    return loans.front();
}

} // namespace folivar::loanhall
