#pragma once

#include "platform/db/database.h"
#include "shared/copy_save_rules.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace folivar::stock {

// The text of the stock and serials key boxes as the BRN of a title: the
// title of the copy whose accession number, failing that whose barcode, is
// the text; otherwise the text itself, padded to a BRN. Throws DbError.
QString resolveKeyBox(const db::Database& db, const QString& text);

// The title a key box names; nullopt when PUBS has no such BRN. Throws DbError.
std::optional<QSqlRecord> readTitle(const db::Database& db, const QString& brn);

// The copies of a title with their status descriptions, ordered by accession
// number, and the shelf mark the first of them carries.
QString copiesStatement();
QString rememberedShelf(const db::Database& db, const QString& brn);

// What Add writes for a new copy of a title.
struct NewCopy {
    QString brn;
    QString location;  // the workstation's location
    QString shelf;     // the remembered shelf mark
};

// Takes the next accession number (the year, "/" and the counter) and stores
// the copy with it as its barcode, in one transaction: when the copy is
// refused the counter keeps its value. Returns the accession number; throws
// DbError.
QString addCopy(const db::Database& db, const NewCopy& copy, const QDateTime& now);

// The save rules of a copy.
using folivar::SavedCells;
using folivar::savedCells;

// Whether another copy than accNo already has this barcode. Throws DbError.
bool barcodeUsedElsewhere(const db::Database& db, const QString& accNo, const QString& barcode);

// Whether the copy is out on a loan not yet returned. Throws DbError.
bool hasOpenLoan(const db::Database& db, const QString& accNo);

// Retires a copy: stamps its stock-take date with now, copies its row to
// STOCKAUDIT column for column and deletes it, all in one transaction, so a
// failure in any step changes nothing. Throws DbError.
void retireCopy(const db::Database& db, const QString& accNo, const QDateTime& now);

} // namespace folivar::stock
