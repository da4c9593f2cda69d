/*
 * Looks authorities up by number or by shared heading, and folds one authority into another of the
 * same type. A pair from findDuplicatePair has the type, master and secondary that mergeAuthority
 * takes. The merge runs in one transaction and in a fixed order: the affected records are listed
 * while the old links still exist, the catalogue is rewritten and indexed again, relations and
 * interests move, and the secondary is deleted last.
 */
#include "authority_merge.h"

#include "authority_store.h"

#include "platform/db/sql.h"
#include "shared/derived_data.h"

#include <QMap>
#include <QPair>
#include <QSqlRecord>

namespace folivar::authorities {

std::optional<NumberedAuthority> firstAuthorityNumbered(const db::Database& db, const QString& arn,
                                                        const QString& preferredType)
{
    // The CASE gives the preferred type 0 and the others 1. If a number exists under CORP and SUBJ
    // and SUBJ is preferred, SUBJ comes first; without a preferred match the type order decides
    // and CORP is returned.
    const auto found = db::rows(db,
                                QStringLiteral("SELECT ARNType, ARNValue FROM AUTHORITIES WHERE ARN = ? "
                                               "ORDER BY CASE WHEN ARNType = ? THEN 0 ELSE 1 END, ARNType"),
                                {arn, preferredType});
    if (found.empty())
        return std::nullopt;
    return NumberedAuthority{found.front().value(0).toString(), found.front().value(1)};
}

std::optional<QString> typeDescription(const db::Database& db, const QString& arnType)
{
    const auto found = db::rows(db, QStringLiteral("SELECT Description FROM ARNTYPES WHERE ARNType = ?"), {arnType});
    if (found.empty())
        return std::nullopt;
    return found.front().value(0).toString();
}

std::optional<DuplicatePair> findDuplicatePair(const db::Database& db)
{
    struct Group {
        QString lowest;
        QString highest;
        int size = 0;
    };
    // Rows come in type and number order, so a group's first number is its
    // lowest and its last the highest.
    QMap<QPair<QString, QString>, Group> groups;
    QSqlQuery rows = db::exec(db, QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES ORDER BY ARNType, ARN"));
    while (rows.next()) {
        // Indexing creates an empty group the first time a type and heading are met, which is why
        // the size test below can recognise the first row. Numbers 00000003, 00000007 and 00000009
        // under one heading leave lowest 3, highest 9 and size 3; 00000007 waits for a later call,
        // after the first pair is merged.
        Group& group = groups[{rows.value(0).toString().toUpper(), rows.value(2).toString().toUpper()}];
        if (group.size++ == 0)
            group.lowest = rows.value(1).toString();
        group.highest = rows.value(1).toString();
    }
    // QMap iterates in key order, so the first group with more than one member is also the first
    // by type and then heading.
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        if (it->size > 1)
            return DuplicatePair{it.key().first, it->lowest, it->highest};
    return std::nullopt;
}

namespace {

// Moves the secondary's relations to the master: those it owns and those
// that name it as partner. Relations between the two, and those the master
// has already, go.
void moveRelations(const db::Database& db, const QString& arnType, const QString& master, const QString& secondary)
{
    // These must go before the updates below, which would otherwise turn them into relations of
    // the master to itself.
    db::execute(db,
                QStringLiteral("DELETE FROM THESAURUS WHERE ARNType = ? AND ((ARN = ? AND (ARN2 = ? OR ARN2 = ?)) "
                               "OR (ARN = ? AND ARN2 = ?))"),
                {arnType, secondary, master, secondary, master, secondary});
    // A row is skipped when the master already has the same TermType to the same partner, so no
    // relation is doubled. Skipped rows stay with the secondary for the last DELETE.
    db::execute(db,
                QStringLiteral("UPDATE THESAURUS SET ARN = ? WHERE ARNType = ? AND ARN = ? AND NOT EXISTS "
                               "(SELECT 1 FROM THESAURUS other WHERE other.ARNType = THESAURUS.ARNType AND other.ARN = ? "
                               "AND other.TermType = THESAURUS.TermType AND other.ARN2 = THESAURUS.ARN2)"),
                {master, arnType, secondary, master});
    // The same for the other side: here the owner is some third authority and only its partner
    // changes.
    db::execute(db,
                QStringLiteral("UPDATE THESAURUS SET ARN2 = ? WHERE ARNType = ? AND ARN2 = ? AND NOT EXISTS "
                               "(SELECT 1 FROM THESAURUS other WHERE other.ARNType = THESAURUS.ARNType "
                               "AND other.ARN = THESAURUS.ARN AND other.TermType = THESAURUS.TermType AND other.ARN2 = ?)"),
                {master, arnType, secondary, master});
    // Only the skipped duplicates still name the secondary now. Run any earlier, this would also
    // lose relations not yet moved.
    db::execute(db, QStringLiteral("DELETE FROM THESAURUS WHERE ARNType = ? AND (ARN = ? OR ARN2 = ?)"),
                {arnType, secondary, secondary});
}

// Moves members' interests in the secondary to the master; a member
// interested in both keeps one.
void moveInterests(const db::Database& db, const QString& arnType, const QString& master, const QString& secondary)
{
    db::execute(db,
                QStringLiteral("UPDATE INTERESTS SET ARN = ? WHERE ARNType = ? AND ARN = ? AND NOT EXISTS "
                               "(SELECT 1 FROM INTERESTS other WHERE other.MemberNo = INTERESTS.MemberNo "
                               "AND other.ARNType = INTERESTS.ARNType AND other.ARN = ?)"),
                {master, arnType, secondary, master});
    db::execute(db, QStringLiteral("DELETE FROM INTERESTS WHERE ARNType = ? AND ARN = ?"), {arnType, secondary});
}

} // namespace

void mergeAuthority(const db::Database& db, const QString& arnType, const QString& master, const QString& secondary)
{
    db::Transaction tx(db);
    // Must be read before the UPDATE, after which KeyValue names the master and the secondary's
    // records can no longer be told from the master's own.
    const QStringList relinked = linkedRecords(db, arnType, secondary);
    // The EXISTS test keeps the old text where the master has no such subfield; the inner SELECT
    // alone would give Null there. The MARC condition limits the change to tags of this type,
    // since an authority of another type may have the same number. Values bind in order: new link,
    // type and master twice, then secondary and type.
    db::execute(db,
                QStringLiteral(
                    "UPDATE CAT SET KeyValue = ?, CATValue = CASE WHEN EXISTS (SELECT 1 FROM AUTHORITYMARC m "
                    "WHERE m.ARNType = ? AND m.ARN = ? AND m.Item = CAT.Item) THEN (SELECT m.ARNValue FROM AUTHORITYMARC m "
                    "WHERE m.ARNType = ? AND m.ARN = ? AND m.Item = CAT.Item LIMIT 1) ELSE CATValue END "
                    "WHERE KeyValue = ? AND EXISTS (SELECT 1 FROM MARC WHERE MARC.MARC = CAT.MARC "
                    "AND MARC.Item = CAT.Item AND MARC.ARNType = ?)"),
                {master, arnType, master, arnType, master, secondary, arnType});
    for (const QString& brn : relinked)
        RebuildSearchIndex(db, brn);
    moveRelations(db, arnType, master, secondary);
    moveInterests(db, arnType, master, secondary);
    db::execute(db, QStringLiteral("DELETE FROM AUTHORITYMARC WHERE ARNType = ? AND ARN = ?"), {arnType, secondary});
    db::execute(db, QStringLiteral("DELETE FROM AUTHORITIES WHERE ARNType = ? AND ARN = ?"), {arnType, secondary});
    tx.commit();
}

} // namespace folivar::authorities
