#pragma once

#include "marc_code_map.h"

#include "stackhold/tools/iso2709/exchange_record.h"
#include "platform/db/database.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace folivar::tools {

// What the exchange record of one catalogue record is made of.
struct CatalogueRow {
    QString marc;
    QString item;
    QString seg;
    QString itemLevel;
    QVariant value;  // CATValue, may be Null
};

struct CopyRow {
    QVariant shelf;
    QVariant volume;
    QVariant barCode;
    QVariant price;
    QVariant accNo;
};

struct CatalogueRecord {
    QVariant isbdPrefix;
    QVariant pubType;
    QList<CatalogueRow> rows;
    QList<CopyRow> copies;  // by accession number
};

// Called now and then while a record is built, so that a long record can let
// the window system in.
using Pause = std::function<void()>;

// The exchange record of a catalogue record: one field per tag and occurrence
// (a 204 row counting as 200 h of its occurrence unless that occurrence has
// one), taken by tag and then occurrence in text order, each subfield
// translated through the code table or written as a code note "a" + tag +
// code + ":" + value; the field's tag is the last row's MARC 21 tag, or 500
// when that row is unmapped. Indicators come from the UNIMARC tag. A 940 from
// the first copy and a 945 for every copy follow.
iso2709::Record exchangeRecord(const CatalogueRecord& record, const MarcCodeMap& codes, const Pause& pause = {});

// Reads the PUBS, CAT and STOCK rows of a block of records, three statements
// for the whole block (copies by accession number in byte order), by their
// numbers in capitals; a number without rows has no entry.
// Throws db::DbError when the engine fails.
QHash<QString, CatalogueRecord> readCatalogueRecords(const db::Database& db, const QStringList& brns);

// The exchange record of a catalogue record as the file's bytes; nullopt
// when it is too long for ISO 2709's number fields.
std::optional<QByteArray> ExportBRN(const CatalogueRecord& record, const MarcCodeMap& codes, const Pause& pause = {});

} // namespace folivar::tools
