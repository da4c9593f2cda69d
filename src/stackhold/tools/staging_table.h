#pragma once

#include "platform/db/database.h"
#include "platform/db/sql.h"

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
// The rows phase II and the re-import work through, with their statements
// prepared once for a whole run.
class StagingRows {
public:
    explicit StagingRows(const db::Database& db);

    // One row; nullopt when it is gone.
    std::optional<StagingRow> row(qint64 seqNo);
    // Saves a row that failed the check: `complete` No, its error flags and
    // length.
    void saveFailed(const StagingRow& row);
    void remove(qint64 seqNo);
    // Marks a row as imported into `brn`: `complete` Yes.
    void markImported(qint64 seqNo, const QString& brn);

private:
    db::Statement select_;
    db::Statement saveFailed_;
    db::Statement remove_;
    db::Statement markImported_;
};

} // namespace folivar::tools
