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
        db::execute(db, QStringLiteral("UPDATE BRNImportExport SET SeqNo = ? + rowid WHERE SeqNo IS NULL"), {highest});
    } else {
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
    QList<qint64> numbers;
    for (const QSqlRecord& row : db::rows(db, sql, completeOnly ? QVariantList{true} : QVariantList{}))
        numbers.append(row.value(0).toLongLong());
    return numbers;
}

std::optional<StagingRow> stagingRow(const db::Database& db, qint64 seqNo)
{
    const auto found = db::rows(
        db, QStringLiteral("SELECT MARCString, ERR45, ERRreclen, RecLen FROM BRNImportExport WHERE SeqNo = ?"), {seqNo});
    if (found.empty())
        return std::nullopt;
    const QSqlRecord& row = found.front();
    return StagingRow{seqNo, row.value(0), row.value(1), row.value(2), row.value(3)};
}

void saveFailedRow(const db::Database& db, const StagingRow& row)
{
    db::execute(db,
                QStringLiteral("UPDATE BRNImportExport SET complete = ?, ERR45 = ?, ERRreclen = ?, RecLen = ? "
                               "WHERE SeqNo = ?"),
                {false, row.err45, row.errRecLen, row.recLen, row.seqNo});
}

void deleteStagingRow(const db::Database& db, qint64 seqNo)
{
    db::execute(db, QStringLiteral("DELETE FROM BRNImportExport WHERE SeqNo = ?"), {seqNo});
}

void markImportedRow(const db::Database& db, qint64 seqNo, const QString& brn)
{
    db::execute(db, QStringLiteral("UPDATE BRNImportExport SET complete = ?, BRN = ? WHERE SeqNo = ?"),
                {true, brn, seqNo});
}

} // namespace folivar::tools
