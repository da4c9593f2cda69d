/*
 * Tests reserving, purging, title lookup and the lists against a real database, with the engine as
 * the test parameter. SetUp gives every test the same two titles, two copies and two members, and
 * the tests add their own bespeaks on top. Expected texts and counts depend on the oddities of
 * those rows, so a change there reaches several tests.
 */
#include "platform/db/sql.h"
#include "bespeaks/bespeak_book.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using namespace folivar::bespeaks;
using folivar::test::TestDatabase;

namespace {

// A fixed day keeps the date sums repeatable: thirty days on is 16 January 2027, across a year
// end.
const QDate Today(2026, 12, 17);

class BespeakBookTest : public ::testing::TestWithParam<db::Engine> {
protected:
    // Must stay above db, which is a reference obtained from it; members are initialised in the
    // order they are declared.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();

    void SetUp() override
    {
        const QString pub = QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES (?, '01', ?)");
        db::execute(db, pub, {QStringLiteral("00000001"), QStringLiteral("Zebra days")});
        db::execute(db, pub, {QStringLiteral("00000002"), QStringLiteral("Apple trees")});
        const QString copy = QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status) VALUES (?, ?, ?, '0')");
        db::execute(db, copy, {QStringLiteral("00000101"), QStringLiteral("00000001"), QStringLiteral("B101")});
        // This copy belongs to BRN 00000099, which has no PUBS row, so a lookup can find the copy
        // but not its record.
        db::execute(db, copy, {QStringLiteral("00000199"), QStringLiteral("00000099"), QStringLiteral("B199")});
        const QString member = QStringLiteral(
            "INSERT INTO MEMBERS (MemberNo, BarCode, Surname, FirstNames, MemberType) VALUES (?, ?, ?, ?, 'A')");
        // The space after the surname is deliberate data: the expected full name keeps it, as
        // "Ndlovu , Thandi".
        db::execute(db, member, {QStringLiteral("M1"), QStringLiteral("MB1"), QStringLiteral("Ndlovu "), QStringLiteral("Thandi")});
        // The null first names let the name tests see how a missing part is treated.
        db::execute(db, member, {QStringLiteral("M2"), QStringLiteral("MB2"), QStringLiteral("Smith"), QVariant()});
    }

    int bespeaks()
    {
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS")).toInt();
    }
    std::vector<QSqlRecord> list(BespeakList form, const QString& member = {})
    {
        const ListStatement statement = listStatement(form, member);
        return db::rows(db, statement.sql, statement.values);
    }
};

// Checks both sides of the limit. A purge on the last reserved day, day 30, removes nothing; one
// on day 31 removes the single bespeak.
TEST_P(BespeakBookTest, ABespeakHoldsThirtyDaysAndThePurgeRemovesItTheDayAfter)
{
    ASSERT_EQ(reserve(db, QStringLiteral("M1"), QStringLiteral("00000001"), Today), ReserveOutcome::Reserved);
    const auto rows = list(BespeakList::MemberByTitle, QStringLiteral("M1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(db::readDate(rows[0].value("DateReserved")), Today);
    EXPECT_EQ(db::readDate(rows[0].value("DateReservedFrom")), Today);
    EXPECT_EQ(db::readDate(rows[0].value("DateReservedTo")), Today.addDays(30));

    EXPECT_EQ(purgeExpired(db, Today.addDays(30)), 0);
    EXPECT_EQ(bespeaks(), 1);
    EXPECT_EQ(purgeExpired(db, Today.addDays(31)), 1);
    EXPECT_EQ(bespeaks(), 0);
}

// The second attempt writes the member as "m1" and is still a duplicate, so members match
// regardless of case. Text containing quotes is just another unknown member. The final count shows
// that none of the refusals left a row behind.
TEST_P(BespeakBookTest, ReserveRefusesASecondBespeakAndAnUnknownMember)
{
    ASSERT_EQ(reserve(db, QStringLiteral("M1"), QStringLiteral("00000001"), Today), ReserveOutcome::Reserved);
    EXPECT_EQ(reserve(db, QStringLiteral("m1"), QStringLiteral("00000001"), Today), ReserveOutcome::AlreadyBespoken);
    EXPECT_EQ(reserve(db, QStringLiteral("NOBODY"), QStringLiteral("00000002"), Today), ReserveOutcome::MemberNotFound);
    EXPECT_EQ(reserve(db, QStringLiteral("x' OR '1'='1"), QStringLiteral("00000002"), Today),
              ReserveOutcome::MemberNotFound);
    EXPECT_EQ(bespeaks(), 1);
}

// A title is reached by its BRN, by a copy's accession number or by a copy's barcode. B199 still
// reports the BRN it points to although the record is missing, and "2" finds nothing, since the
// lookup does not pad numbers.
TEST_P(BespeakBookTest, ATitleIsFoundByItsNumberOrByACopy)
{
    struct Case {
        const char* typed;
        TitleLookup::Outcome outcome;
        const char* brn;
        const char* isbd;
    };
    const Case cases[] = {
        {"00000002", TitleLookup::Outcome::Found, "00000002", "Apple trees"},
        {"00000101", TitleLookup::Outcome::Found, "00000001", "Zebra days"},
        {"B101", TitleLookup::Outcome::Found, "00000001", "Zebra days"},
        {"B199", TitleLookup::Outcome::RecordMissing, "00000099", ""},
        {"2", TitleLookup::Outcome::NoSuchTitle, "", ""},
        {"x' OR '1'='1", TitleLookup::Outcome::NoSuchTitle, "", ""},
    };
    for (const Case& c : cases) {
        const TitleLookup found = lookUpTitle(db, QString::fromLatin1(c.typed));
        // The typed text is added to each message, because a failure inside the loop would not
        // otherwise say which case it was.
        EXPECT_EQ(found.outcome, c.outcome) << c.typed;
        EXPECT_EQ(found.brn, QString::fromLatin1(c.brn)) << c.typed;
        EXPECT_EQ(found.isbd, QString::fromLatin1(c.isbd)) << c.typed;
    }
}

TEST_P(BespeakBookTest, TheListsShowTitlesMembersAndNames)
{
    reserve(db, QStringLiteral("M1"), QStringLiteral("00000001"), Today);
    reserve(db, QStringLiteral("M1"), QStringLiteral("00000002"), Today);
    reserve(db, QStringLiteral("M2"), QStringLiteral("00000001"), Today);
    // A bespeak of a title without a record is never listed.
    db::execute(db, QStringLiteral("INSERT INTO RESERVATIONS (MemberNo, BRN) VALUES ('M2', '00000099')"));

    // Four rows are stored but three are listed. "Apple trees" comes first although it was
    // reserved second, so both forms are shown to sort by title.
    for (BespeakList everyone : {BespeakList::AllDistinct, BespeakList::AllByTitle}) {
        const auto all = list(everyone);
        // ASSERT rather than EXPECT, as the lines below index into the rows and must not run on an
        // empty result.
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].value("ISBD").toString(), QStringLiteral("Apple trees"));
        EXPECT_EQ(all[0].value("FullName").toString(), QStringLiteral("Ndlovu , Thandi"));
        EXPECT_EQ(all[0].value("BarCode").toString(), QStringLiteral("MB1"));
    }
    const auto second = list(BespeakList::MemberByTitle, QStringLiteral("M2"));
    ASSERT_EQ(second.size(), 1u);
    // For the member without first names the list gives no full name at all, whereas memberName
    // below still gives "Smith,".
    EXPECT_EQ(second[0].value("FullName").toString(), QString());
    EXPECT_EQ(list(BespeakList::MemberAsStored, QStringLiteral("M1")).size(), 2u);
    EXPECT_TRUE(list(BespeakList::MemberByTitle, QStringLiteral("x' OR '1'='1")).empty());

    EXPECT_EQ(memberName(db, QStringLiteral("M1")), QStringLiteral("Ndlovu , Thandi"));
    EXPECT_EQ(memberName(db, QStringLiteral("M2")), QStringLiteral("Smith,"));
    // An unknown member yields no value, which callers can tell from a name that is merely
    // incomplete.
    EXPECT_EQ(memberName(db, QStringLiteral("NOBODY")), std::nullopt);
}

} // namespace

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
FOLIVAR_BOTH_ENGINES(BespeakBookTest);
