/*
 * Fills a test database with three small records whose contents strain whatever derives data from
 * them. One table of literals holds the subfields; each goes into CAT once its record stands in
 * PUBS. The authorities that some subfields link to and three thesaurus relations follow, so the
 * links in CAT find their targets only when the function has run to its end.
 */
#include "awkward_records.h"

#include "platform/db/sql.h"

namespace folivar::test {

void addAwkwardRecords(const db::Database& db)
{
    // A variant built from a type alone is null yet still typed as a string, so it binds as a Null
    // and not as an empty text.
    const QVariant null(QMetaType::fromType<QString>());
    // A key of one blank means no link. The 606 row points at authority 00900010 and both 700 rows
    // at 00900011, whose text below differs from theirs. In record 00900003 the segments "10" and
    // "2" sort one way as text and the other way as numbers, and item "A" differs from "a" only in
    // case.
    const struct {
        const char* brn;
        const char* tag;
        const char* item;
        const char* seg;
        QVariant value;
        const char* key;
    } rows[] = {
        {"00900001", "200", "a", "0", QStringLiteral("Straße der Ölmühlen"), " "},
        {"00900001", "200", "e", "0", QStringLiteral("Roman über café-Kultur"), " "},
        {"00900001", "200", "f", "0", QStringLiteral("Jürgen O'Neill"), " "},
        {"00900001", "200", "f", "1", null, " "},
        {"00900001", "225", "a", "0", QStringLiteral("Série noire"), " "},
        {"00900001", "225", "x", "0", QStringLiteral("0768-0422"), " "},
        {"00900001", "225", "x", "1", QStringLiteral("1234-5678"), " "},
        {"00900001", "225", "v", "0", QStringLiteral("12"), " "},
        {"00900001", "225", "h", "0", QStringLiteral("Part 2"), " "},
        {"00900001", "606", "a", "0", QStringLiteral("Détective -- Fiction"), "00900010"},
        {"00900001", "700", "a", "0", QStringLiteral("stale"), "00900011"},
        {"00900001", "700", "b", "0", QStringLiteral("gone"), "00900011"},
        {"00900002", "200", "a", "0", null, " "},
        {"00900002", "206", "a", "0", QStringLiteral("Scale 1:50 000"), " "},
        {"00900002", "207", "z", "0", QStringLiteral("Vol. 1"), " "},
        {"00900002", "010", "a", "0", QStringLiteral("978-0-14"), " "},
        {"00900003", "215", "a", "0", QStringLiteral("x, 320 p."), " "},
        {"00900003", "300", "a", "0", QStringLiteral("\"Quoted\" notes -- with & signs / and. dots"), " "},
        {"00900003", "200", "a", "10", QStringLiteral("Tenth"), " "},
        {"00900003", "200", "a", "2", QStringLiteral("Second"), " "},
        {"00900003", "200", "A", "1", QStringLiteral("First"), " "},
    };
    for (const char* brn : {"00900001", "00900002", "00900003"})
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, '01')"), {QString::fromLatin1(brn)});
    // Only the value holds letters beyond ASCII, so it is kept as a QString; the other columns are
    // plain ASCII and lose nothing through fromLatin1.
    for (const auto& r : rows)
        db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) VALUES (?, ?, ?, ?, '0', ?, ?)"),
                    {QString::fromLatin1(r.brn), QString::fromLatin1(r.tag), QString::fromLatin1(r.item), QString::fromLatin1(r.seg),
                     r.value, QString::fromLatin1(r.key)});
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('SUBJ', '00900010', 'x'), ('PERS', '00900011', 'y')"));
    // The heading reads "Détectives" where the linked 606 subfield reads "Détective", and 00900011
    // has an "a" but no "b", though a 700 "b" links to it.
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES "
                                   "('SUBJ', '00900010', 'a', '0', 'Détectives -- Fiction'), ('SUBJ', '00900010', 'x', '0', NULL), "
                                   "('PERS', '00900011', 'a', '0', 'Fresh')"));
    // 00900010 stands on the left of two relations and on the right of one, each with another term
    // type.
    db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES "
                                   "('SUBJ', '00900010', 'FT', '00100001'), ('SUBJ', '00100002', 'LT', '00900010'), "
                                   "('SUBJ', '00900010', 'ZZ', '00100003')"));
}

} // namespace folivar::test
