/*
 * Finds records that share a description and merges one into another. Both searches run the same
 * grouping query, the second with bounds taken from the pair last shown. The merge checks its two
 * numbers first, then moves the dependent rows to the master and deletes what is left of the
 * secondary, all in one transaction.
 */
#include "record_merge.h"

#include "byte_order.h"

#include "platform/db/sql.h"

namespace folivar::tools {

namespace {

std::optional<DuplicatePair> firstRow(const db::Database& db, const QString& sql, const QVariantList& values)
{
    const std::vector<QSqlRecord> found = db::rows(db, sql, values);
    if (found.empty())
        return std::nullopt;
    return DuplicatePair{found.front().value(0).toString(), found.front().value(1).toString()};
}

// The duplicate groups, lowest first BRN first, with `having` added to the
// group condition.
QString duplicateGroups(const db::Database& db, const QString& having)
{
    // One expression serves MIN, MAX and the sorting here and the bounds in nextDuplicatePair, so
    // that all of them order BRNs alike.
    const QString brn = byteOrder(db, QStringLiteral("BRN"));
    return QStringLiteral("SELECT MIN(%1), MAX(%1) FROM PUBS GROUP BY ISBD HAVING COUNT(*) > 1%2 ORDER BY MIN(%1)")
        .arg(brn, having);
}

bool recordExists(const db::Database& db, const QString& brn)
{
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PUBS WHERE BRN = ?"), {brn}).toInt() > 0;
}

} // namespace

std::optional<DuplicatePair> firstDuplicatePair(const db::Database& db)
{
    return firstRow(db, duplicateGroups(db, {}), {});
}

std::optional<DuplicatePair> nextDuplicatePair(const db::Database& db, const QString& master,
                                               const QString& lastSecondary)
{
    const QString brn = byteOrder(db, QStringLiteral("BRN"));
    // Using >= lets a larger group come back after a merge. Records 3, 5 and 9 show as 3 and 9;
    // once 9 is merged into 3, the group shows as 3 and 5. If 3 and 9 were left unmerged, the
    // second condition passes over them.
    return firstRow(db, duplicateGroups(db, QStringLiteral(" AND MIN(%1) >= ? AND MAX(%1) <> ?").arg(brn)),
                    {master, lastSecondary});
}

MergeOutcome mergeDuplicateRecords(const db::Database& db, const QString& master, const QString& secondary)
{
    // For one and the same record the moves would change nothing and the deletes at the end would
    // remove the record meant to be kept.
    if (master.compare(secondary, Qt::CaseInsensitive) == 0)
        return {MergeOutcome::Kind::SameRecord, {}};
    for (const QString& brn : {master, secondary}) {
        if (!recordExists(db, brn))
            return {MergeOutcome::Kind::Missing, brn};
    }
    // The order fits "SET BRN = ? WHERE BRN = ?": the new number first, then the old.
    const QVariantList both{master, secondary};
    db::Transaction transaction(db);
    for (const char* table : {"STOCK", "ISSUES", "CATNOTES", "CATLOCAL"})
        db::execute(db, QStringLiteral("UPDATE %1 SET BRN = ? WHERE BRN = ?").arg(QLatin1String(table)), both);
    // A member who bespoke both titles keeps the earlier bespeak.
    db::execute(db,
                QStringLiteral("DELETE FROM RESERVATIONS WHERE BRN = ? AND EXISTS (SELECT 1 FROM RESERVATIONS s "
                               "WHERE s.BRN = ? AND s.MemberNo = RESERVATIONS.MemberNo "
                               "AND s.DateReserved < RESERVATIONS.DateReserved)"),
                both);
    // Must follow the delete above, which has removed the master's bespeak where the secondary's
    // is earlier. A member still found under both therefore has an equal or earlier one on the
    // master, and the secondary's goes.
    db::execute(db,
                QStringLiteral("DELETE FROM RESERVATIONS WHERE BRN = ? AND EXISTS (SELECT 1 FROM RESERVATIONS m "
                               "WHERE m.BRN = ? AND m.MemberNo = RESERVATIONS.MemberNo)"),
                {secondary, master});
    // No member now has a bespeak under both numbers, so the move cannot pair two of them.
    db::execute(db, QStringLiteral("UPDATE RESERVATIONS SET BRN = ? WHERE BRN = ?"), both);
    db::execute(db,
                QStringLiteral("UPDATE SERIALS SET BRN = ? WHERE BRN = ? "
                               "AND NOT EXISTS (SELECT 1 FROM SERIALS m WHERE m.BRN = ?)"),
                {master, secondary, master});
    // Records that name the secondary as their master would otherwise point to a deleted record.
    db::execute(db, QStringLiteral("UPDATE PUBS SET MasterBRN = ? WHERE MasterBRN = ?"), both);
    // Runs after the moves, and takes PUBS last so that the record outlives its index and subfield
    // rows.
    for (const char* table : {"SEARCHINDEX", "CAT", "PUBS"})
        db::execute(db, QStringLiteral("DELETE FROM %1 WHERE BRN = ?").arg(QLatin1String(table)), {secondary});
    transaction.commit();
    return {MergeOutcome::Kind::Merged, {}};
}

} // namespace folivar::tools
