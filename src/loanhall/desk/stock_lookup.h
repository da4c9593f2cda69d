#pragma once

#include "platform/db/database.h"

#include <QSqlRecord>
#include <QString>

#include <optional>
#include <vector>

namespace folivar::loanhall {

// A copy found at the desk: its STOCK row and the PUBS row of its record
// (empty when the record is missing).
struct StockItem {
    QSqlRecord stock;
    QSqlRecord pub;

    QString accNo() const;
    QString barCode() const;
    QString brn() const;
    QString pubType() const;
    // The record's description as the title box shows it.
    QString title() const;
};

// The copy whose AccNo or BarCode equals `number`: when several match, the
// one whose AccNo equals it, else the lowest AccNo. Nothing when none
// matches. Throws db::DbError, so that a failed read is never taken for a
// copy that is not in stock.
std::optional<StockItem> LookupStockItem(const db::Database& db, const QString& number);

// The member's open loans of records of the publication type. Throws
// db::DbError.
int CountOpenIssues(const db::Database& db, const QString& memberNo, const QString& pubType);

// The copy's open loans, the earliest first. Throws db::DbError.
std::vector<QSqlRecord> OpenLoans(const db::Database& db, const QString& accNo);

// The copy's open loan (the earliest when it has several). Throws
// db::DbError.
std::optional<QSqlRecord> OpenLoan(const db::Database& db, const QString& accNo);

} // namespace folivar::loanhall
