/*
 * Fills a database with a small fixed catalogue for the search tests: five records with their
 * authorities, copies, a member and a loan. Small helpers each write one kind of row, and
 * addSearchFixture calls them inside a single transaction, then has the derived data rebuilt. Rows
 * refer to each other by literal numbers, so a changed BRN, ARN or accession number must be
 * changed wherever it recurs.
 */
#include "search_fixture.h"

#include "platform/db/sql.h"
#include "shared/catalogue_upkeep.h"

#include <QDateTime>

namespace folivar::test {

namespace {

void record(const db::Database& db, const char* brn, const char* pubType, const QVariant& link = {},
            const QVariant& master = {})
{
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, HyperLink, MasterBRN) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(brn), QString::fromLatin1(pubType), link, master});
}

// A repeated tag and item within one record needs its own seg. A field backed by an authority
// passes that authority's number as arn, which is stored in KeyValue; others store a single blank.
void field(const db::Database& db, const char* brn, const char* tag, const char* item, const char* value,
           const char* seg = "0", const char* arn = " ")
{
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                   "VALUES (?, ?, ?, ?, '0', ?, ?)"),
                {QString::fromLatin1(brn), QString::fromLatin1(tag), QString::fromLatin1(item), QString::fromLatin1(seg),
                 QString::fromUtf8(value), QString::fromLatin1(arn)});
}

// The heading's words go into AUTHORITYMARC, one row for each subfield; the AUTHORITIES row itself
// gets an empty ARNValue.
void authority(const db::Database& db, const char* type, const char* arn, const QList<QPair<const char*, const char*>>& subfields)
{
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, '')"),
                {QString::fromLatin1(type), QString::fromLatin1(arn)});
    for (const auto& [item, value] : subfields)
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES (?, ?, ?, '0', ?)"),
                    {QString::fromLatin1(type), QString::fromLatin1(arn), QString::fromLatin1(item), QString::fromUtf8(value)});
}

// Accession number and BRN are both plain strings, so swapping them compiles. The accession number
// doubles as the bar code, and the shelf is the same for every copy, whatever its record.
void copy(const db::Database& db, const char* accNo, const char* brn, const char* locn, const char* status = "0")
{
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status, Shelf, Locn, Collection) "
                                   "VALUES (?, ?, ?, ?, '823 MOK', ?, 'ADULT')"),
                {QString::fromLatin1(accNo), QString::fromLatin1(brn), QString::fromLatin1(accNo),
                 QString::fromLatin1(status), QString::fromLatin1(locn)});
}

} // namespace

void addSearchFixture(const db::Database& db)
{
    db::Transaction tx(db);
    for (const char* locn : {"MAIN", "BRANCH"})
        db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Description) VALUES (?, ?)"),
                    {QString::fromLatin1(locn), QString::fromLatin1(locn)});

    // Numbers run on across PERS and SUBJ, so no two authorities here share one.
    authority(db, "PERS", "00000100", {{"a", "Smith"}, {"b", "John"}});
    authority(db, "PERS", "00000101", {{"a", "Mokoena"}, {"b", "Thandi"}});
    authority(db, "SUBJ", "00000102", {{"a", "Rivers"}});
    authority(db, "SUBJ", "00000103", {{"a", "Cookery"}});
    authority(db, "SUBJ", "00000104", {{"a", "Streams"}});
    authority(db, "SUBJ", "00000105", {{"a", "Natural history"}});
    // Ties Rivers to Streams (UF) and to Natural history (BT). No record carries 00000104 or
    // 00000105, so those two words lead to record 00000001 only by way of Rivers.
    db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES "
                                   "('SUBJ', '00000102', 'UF', '00000104'), ('SUBJ', '00000102', 'BT', '00000105')"));

    record(db, "00000001", "01");
    field(db, "00000001", "010", "a", "978-0-14-044913-8");
    field(db, "00000001", "200", "a", "The Silent River");
    field(db, "00000001", "200", "f", "Thandi Mokoena");
    field(db, "00000001", "300", "a", "Includes index.");
    // Repeats the text of authority 00000102 beside its number; the two have to agree.
    field(db, "00000001", "606", "a", "Rivers", "0", "00000102");
    field(db, "00000001", "676", "a", "823.914");
    field(db, "00000001", "700", "a", "Mokoena", "0", "00000101");
    field(db, "00000001", "700", "b", "Thandi", "0", "00000101");

    // The one record with a link. Its title shares "River" with record 00000001 and "Salt" with
    // 00000003, so either word matches more than one title.
    record(db, "00000002", "02", QStringLiteral("https://example.org/river"));
    field(db, "00000002", "200", "a", "River of Salt");
    field(db, "00000002", "200", "f", "John Smith");
    field(db, "00000002", "676", "a", "598.2");
    field(db, "00000002", "700", "a", "Smith", "0", "00000100");
    field(db, "00000002", "700", "b", "John", "0", "00000100");

    record(db, "00000003", "01");
    field(db, "00000003", "010", "a", "0-19-283398-3");
    field(db, "00000003", "200", "a", "Salt and Bread");
    field(db, "00000003", "330", "a", "Salt marshes");
    field(db, "00000003", "606", "a", "Cookery", "0", "00000103");
    field(db, "00000003", "676", "a", "641.5");
    // The same number again under seg 1: a search that gathers rows instead of records would meet
    // this record twice.
    field(db, "00000003", "676", "a", "641.5", "1");

    // Has 00000001 as its master. "Riverside" begins with "River" without being that word, which
    // tells a match on the beginning from one on the whole word.
    record(db, "00000004", "03", {}, QStringLiteral("00000001"));
    field(db, "00000004", "200", "a", "Riverside Stories");
    field(db, "00000004", "200", "f", "Mary Jones");

    // A bare record with just a title: no author, subject or copy.
    record(db, "00000005", "09");
    field(db, "00000005", "200", "a", "Clocks");

    // Entered out of accession order, 0002 before 0001, and in two locations, so the order of
    // entry differs from the sorted one.
    copy(db, "2024/0002", "00000001", "MAIN");
    copy(db, "2024/0001", "00000001", "BRANCH");
    copy(db, "2024/0003", "00000002", "MAIN");
    copy(db, "2024/0004", "00000004", "BRANCH", "77");
    db::execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname, FirstNames, MemberType) VALUES "
                                   "('00000042', 'Naidoo', 'Ayesha', 'A')"));
    // Lends copy 2024/0003 of record 00000002 for 14 days, 1 to 15 March 2026; the member, copy
    // and record numbers must match the rows above.
    db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("00000042"), QStringLiteral("2024/0003"), QStringLiteral("00000002"),
                 QDateTime(QDate(2026, 3, 1), QTime(10, 0)), QDate(2026, 3, 15)});
    tx.commit();
    // Runs after the commit, when every row it can draw on is in place; rows added later would
    // need another refresh.
    RefreshAllDerivedData(db);
}

} // namespace folivar::test
