/*
 * Looks up, adds and retires copies as rows of STOCK, keeping no state between calls. A key box
 * text is first turned into a BRN, which the title, copy list and shelf mark reads then take.
 * Adding and retiring each make their writes under one transaction and commit as the last step, so
 * a thrown error skips the commit.
 */
#include "stock_copies.h"

#include "platform/db/counters.h"
#include "platform/db/schema_info.h"
#include "platform/db/sql.h"
#include "shared/text_helpers.h"

#include <QStringList>

namespace folivar::stock {

QString resolveKeyBox(const db::Database& db, const QString& text)
{
    QVariant brn = db::scalar(db, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = ?"), {text});
    // An accession number match wins: if the text is one copy's number and another's barcode, the
    // first copy names the title.
    if (!brn.isValid())
        brn = db::scalar(db, QStringLiteral("SELECT BRN FROM STOCK WHERE BarCode = ? ORDER BY AccNo"), {text});
    return PadNumber(brn.isValid() ? brn.toString() : text);
}

std::optional<QSqlRecord> readTitle(const db::Database& db, const QString& brn)
{
    const auto found = db::rows(db, QStringLiteral("SELECT * FROM PUBS WHERE BRN = ?"), {brn});
    if (found.empty())
        return std::nullopt;
    return found.front();
}

QString copiesStatement()
{
    // The left join keeps a copy whose status has no row in STOCKSTATUS; its Description is then
    // null.
    return QStringLiteral("SELECT STOCK.*, STOCKSTATUS.Description FROM STOCK LEFT JOIN STOCKSTATUS"
                          " ON STOCK.Status = STOCKSTATUS.Status WHERE STOCK.BRN = ? ORDER BY STOCK.AccNo");
}

QString rememberedShelf(const db::Database& db, const QString& brn)
{
    return TrimNull(db::scalar(db, QStringLiteral("SELECT Shelf FROM STOCK WHERE BRN = ? ORDER BY AccNo"), {brn}));
}

QString addCopy(const db::Database& db, const NewCopy& copy, const QDateTime& now)
{
    db::Transaction transaction(db);
    const qint64 number = db::takeNextNumber(db, db::Counter::NextAccNo);
    // A counter of 57 in 2031 gives "2031/57". The counter is not padded, so in text order
    // "2031/100" comes before it.
    const QString accNo = QStringLiteral("%1/%2").arg(now.date().year(), 4, 10, QLatin1Char('0')).arg(number);
    db::execute(db,
                QStringLiteral("INSERT INTO STOCK (BRN, AccNo, BarCode, Status, Locn, Shelf, StockDate, OverNight)"
                               " VALUES (?, ?, ?, '0', ?, ?, ?, ?)"),
                {copy.brn, accNo, accNo, copy.location, copy.shelf.trimmed(), now, false});
    transaction.commit();
    return accNo;
}

bool barcodeUsedElsewhere(const db::Database& db, const QString& accNo, const QString& barcode)
{
    return db::scalar(db, QStringLiteral("SELECT 1 FROM STOCK WHERE AccNo <> ? AND BarCode = ?"), {accNo, barcode})
        .isValid();
}

bool hasOpenLoan(const db::Database& db, const QString& accNo)
{
    return db::scalar(db, QStringLiteral("SELECT 1 FROM ISSUES WHERE AccNo = ? AND DateReturned IS NULL"), {accNo})
        .isValid();
}

void retireCopy(const db::Database& db, const QString& accNo, const QDateTime& now)
{
    // The names come from STOCKAUDIT and serve both sides of the INSERT below, so each of its
    // columns must exist in STOCK under the same name. A STOCK column that STOCKAUDIT lacks is not
    // carried over.
    QStringList names;
    for (const db::ColumnInfo& column : db::tableColumns(db, QStringLiteral("STOCKAUDIT")))
        names << db::sqlColumnName(column.name);
    const QString list = names.join(QStringLiteral(", "));

    db::Transaction transaction(db);
    // Stamped before the copying so that the audit row carries the date; the delete comes last
    // because the INSERT reads the row from STOCK.
    db::execute(db, QStringLiteral("UPDATE STOCK SET StockTakeDate = ? WHERE AccNo = ?"), {now, accNo});
    db::execute(db,
                QStringLiteral("INSERT INTO STOCKAUDIT (%1) SELECT %1 FROM STOCK WHERE AccNo = ?").arg(list),
                {accNo});
    db::execute(db, QStringLiteral("DELETE FROM STOCK WHERE AccNo = ?"), {accNo});
    transaction.commit();
}

} // namespace folivar::stock
