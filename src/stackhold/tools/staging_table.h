#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace folivar::tools {

// The staged import's rows in BRNImportExport, each addressed by SeqNo, its
// place in the file it was cut from. Every function throws db::DbError.

struct StagingRow {
    qint64 seqNo = 0;
    QVariant marcString;
    QVariant err45;  // Yes/No, or Null while never set
    QVariant errRecLen;
    QVariant recLen;
};

// Deletes every row.
void clearStagingRows(const db::Database& db);
void addStagingRow(const db::Database& db, qint64 seqNo, const QString& marcString);

// Gives rows without a SeqNo (put in before the column existed, or by hand)
// the numbers after the highest, in the order the engine keeps them.
void numberUnnumberedRows(const db::Database& db);

// The SeqNo of every row, or of the rows whose `complete` is Yes, ascending.
QList<qint64> stagingRowNumbers(const db::Database& db, bool completeOnly);
// One row; nullopt when it is gone.
std::optional<StagingRow> stagingRow(const db::Database& db, qint64 seqNo);

// Saves a row that failed the check: `complete` No, its error flags and
// length.
void saveFailedRow(const db::Database& db, const StagingRow& row);
void deleteStagingRow(const db::Database& db, qint64 seqNo);
// Marks a row as imported into `brn`: `complete` Yes.
void markImportedRow(const db::Database& db, qint64 seqNo, const QString& brn);

} // namespace folivar::tools
