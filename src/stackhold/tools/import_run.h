#pragma once

#include "import_mapping.h"
#include "marc_code_map.h"

#include "platform/db/database.h"
#include "platform/db/multi_row_insert.h"
#include "platform/db/sql.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QVariant>

#include <functional>

namespace folivar::tools {

// Takes the next record number from the GLOBAL counter, padded to eight
// digits; the number is used up whatever becomes of the record.
QString takeNextBrn(const db::Database& db);

// Writes new records' PUBS rows (BRN and PubType) and CAT rows (ItemLevel
// "0"), many rows a statement, with statements prepared once for all the
// records of a run; the caller holds the transaction. Records added are kept
// until flush() writes them, so that a bulk writer sends many records' rows
// at once.
class ImportedRecordWriter {
public:
    explicit ImportedRecordWriter(const db::Database& db);
    void add(const QString& brn, const QVariant& pubType, const QList<ImportedRow>& rows);
    qsizetype waiting() const { return pubs_.size(); }
    void flush();
    void discard();
    void write(const QString& brn, const QVariant& pubType, const QList<ImportedRow>& rows);

private:
    db::MultiRowInsert pubsInsert_;
    db::MultiRowInsert catInsert_;
    QList<QVariantList> pubs_;
    QList<QVariantList> cat_;
};

// Writes one new record as ImportedRecordWriter does.
void insertImportedRecord(const db::Database& db, const QString& brn, const QVariant& pubType,
                          const QList<ImportedRow>& rows);

// Shows a mapped record's messages, each in a plain box.
void tellMessages(const ImportedRecord& record);

// Imports one record as a new catalogue record: takes the next BRN (used up
// even when the record then fails), hands it to `showBrn`, maps the record in
// memory, shows its "Bad MARC : " and "Bad Addition" boxes, then writes its
// PUBS row (PubType `pubType`) and CAT rows in one transaction. Returns the
// new BRN; throws db::DbError, leaving none of the record's rows.
QString ImportUSBRN(const db::Database& db, QByteArrayView record, const MarcCodeMap& codes,
                    const QVariant& pubType, const std::function<void(const QString& brn)>& showBrn);

// What the import window shows and decides during a run.
struct ImportHooks {
    std::function<void(const QString& brn)> showBrn;
    std::function<bool()> stopRequested;  // true once the window closes
};

// One import run: the file chosen in the file box (a cancel ends with "No
// file was chosen"), its frames checked first (a bad one ends the run with
// nothing written, and says so), then every record imported in file order as
// ImportUSBRN does, and "Finished" at the end. A database failure ends the
// run in the database error box; the records before stay.
// The records are written in blocks, one transaction each, so that a block
// costs one commit: each record is whole or absent whatever stops the
// program. The window system (the BRN shown, the window's close) has its
// turn between blocks, which last a quarter of a second at most, so that
// nothing else the program does joins a block. A record with messages ends
// its block before they are shown: no box waits while the library is locked.
void runMarcImport(const db::Database& db, const ImportHooks& hooks);

} // namespace folivar::tools
