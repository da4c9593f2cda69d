#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace folivar::handheld {

// One row of the handheld's stock-take table: the barcode or accession
// number scanned and the day it was scanned.
struct HandheldRow {
    QString accNo;
    QDate date;
    bool operator==(const HandheldRow&) const = default;
};

// The table's rows in table order (deleted records left out) and the width
// of its AccNo field.
struct HandheldTable {
    QList<HandheldRow> rows;
    int accNoWidth = 20;
};

// Reads a dBASE III table with the fields AccNo (text, any width) and Date
// (type D), named in any letter case. nullopt, with the reason in *error,
// when the file cannot be read or lacks either field. The rows are those
// the file holds whole, however many its header claims.
std::optional<HandheldTable> readHandheldTable(const QString& path, QString* error = nullptr);

// Writes the table in place of the file at path: the rows go into a new file
// beside it, which is then renamed over the old one, so a reader sees either
// the old table or the whole new one. False, with the reason in *error, when
// it cannot be written; the old file is then left as it was.
bool writeHandheldTable(const QString& path, const HandheldTable& table, QString* error = nullptr);

} // namespace folivar::handheld
