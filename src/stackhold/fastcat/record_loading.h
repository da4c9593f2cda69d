#pragma once

#include "fastcat_screen.h"
#include "platform/db/database.h"

#include <optional>

namespace folivar::fastcat {

// Finds the record a typed number names: as a BRN (blanks around it
// ignored), an accession number or a barcode (both as typed), the BRN first
// when brnFirst, else the accession number first. The record's BRN padded,
// or nothing. Throws DbError.
std::optional<QString> findRecordNumber(const db::Database& db, const QString& typed, bool brnFirst);

// A record read whole: its PUBS row, its fields and its first copy (the one
// with the lowest accession number).
struct LoadedRecord {
    QString storedBRN;  // as PUBS holds it
    QString isbd;
    QString pubType;
    QString readFrom;
    QString readTo;
    std::array<QString, 21> text;
    std::array<QString, 8> combo;
    std::array<QString, 8> link;
    std::array<QString, 5> copy;
    bool hasCopy = false;
};

// Reads the record; nothing when it has no PUBS row. Throws DbError.
std::optional<LoadedRecord> readRecord(const db::Database& db, const QString& brn);

// Puts a record into the screen's header and fields.
void showRecord(const LoadedRecord& record, FastCatScreen& screen);

// A price as the price box shows it: plain digits, no trailing zeros, "0"
// for none.
QString plainPrice(const QVariant& stored);

} // namespace folivar::fastcat
