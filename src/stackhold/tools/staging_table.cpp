/*
 * Holds the SQL for the rows of the staged import. Phase II and the re-import number the
 * unnumbered rows, list the numbers, then fetch each row and delete or update it by its SeqNo.
 * Only the numbering opens a transaction here; the other writes join whichever one the caller has
 * open.
 */
#include "staging_table.h"

#include "platform/db/sql.h"

#include <QSqlRecord>

namespace folivar::tools {

void clearStagingRows(const db::Database& db)
{
    db::execute(db, QStringLiteral("DELETE FROM BRNImportExport"));
}

void addStagingRow(const db::Database& db, qint64 seqNo, const QString& marcString)
{
    db::execute(db, QStringLiteral("INSERT INTO BRNImportExport (SeqNo, MARCString) VALUES (?, ?)"),
                {seqNo, marcString});
}

void numberUnnumberedRows(const db::Database& db)
{
    db::Transaction tx(db);
    const qint64 highest =
        db::scalar(db, QStringLiteral("SELECT coalesce(max(SeqNo), 0) FROM BRNImportExport")).toLongLong();
    // Neither engine keeps a key on the table but its own row address.
    if (db.engine() == db::Engine::SQLite) {
        // The numbers are distinct but may have gaps: with highest 10, rows at rowid 12 and 15
        // become 22 and 25.
        db::execute(db, QStringLiteral("UPDATE BRNImportExport SET SeqNo = ? + rowid WHERE SeqNo IS NULL"), {highest});
    } else {
        // An update changes a row's ctid, so it is read and matched within this one statement.
        // With highest 10, two unnumbered rows become 11 and 12.
        db::execute(db, QStringLiteral("UPDATE BRNImportExport b SET SeqNo = ? + n.place "
                                       "FROM (SELECT ctid AS address, row_number() OVER () AS place "
                                       "FROM BRNImportExport WHERE SeqNo IS NULL) n WHERE b.ctid = n.address"),
                    {highest});
    }
    tx.commit();
}

QList<qint64> stagingRowNumbers(const db::Database& db, bool completeOnly)
{
    const QString sql = completeOnly
        ? QStringLiteral("SELECT SeqNo FROM BRNImportExport WHERE complete = ? ORDER BY SeqNo")
        : QStringLiteral("SELECT SeqNo FROM BRNImportExport ORDER BY SeqNo");
    // The whole list is gathered before it is returned, so the caller may delete rows while going
    // through it.
    QList<qint64> numbers;
    for (const QSqlRecord& row : db::rows(db, sql, completeOnly ? QVariantList{true} : QVariantList{}))
        numbers.append(row.value(0).toLongLong());
    return numbers;
}

StagingRows::StagingRows(const db::Database& db)
    : select_(db, QStringLiteral("SELECT MARCString, ERR45, ERRreclen, RecLen FROM BRNImportExport WHERE SeqNo = ?")),
      saveFailed_(db, QStringLiteral("UPDATE BRNImportExport SET complete = ?, ERR45 = ?, ERRreclen = ?, RecLen = ? "
                                     "WHERE SeqNo = ?")),
      remove_(db, QStringLiteral("DELETE FROM BRNImportExport WHERE SeqNo = ?")),
      markImported_(db, QStringLiteral("UPDATE BRNImportExport SET complete = ?, BRN = ? WHERE SeqNo = ?"))
{
}

std::optional<StagingRow> StagingRows::row(qint64 seqNo)
{
    QSqlQuery& found = select_.select({seqNo});
    std::optional<StagingRow> row;
    if (found.next())
        row = StagingRow{seqNo, found.value(0), found.value(1), found.value(2), found.value(3)};
    // Releases the cursor so that the prepared select holds nothing open while the caller writes;
    // the values are already copied.
    found.finish();
    return row;
}

void StagingRows::saveFailed(const StagingRow& row)
{
    // Values the check did not change go back as they were read, Null included.
    saveFailed_.run({false, row.err45, row.errRecLen, row.recLen, row.seqNo});
}

void StagingRows::remove(qint64 seqNo)
{
    remove_.run({seqNo});
}

void StagingRows::markImported(qint64 seqNo, const QString& brn)
{
    // The row stays with `complete` Yes, so a later re-import picks it up again and replaces its
    // BRN.
    markImported_.run({true, brn, seqNo});
}

} // namespace folivar::tools
