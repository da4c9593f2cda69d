/*
 * Checks the member functions that work straight on the database: numbering, lookup, creation,
 * deletion, the stamp on a reason, and the lists of categories, members and loans. Member numbers
 * are text, so 123 and 00000123 are two different members, and several tests depend on that. The
 * counter in GLOBAL holds the next number: proposing one only reads it, taking one moves it on.
 * The rows and the counter's start at 41 come from the fixture.
 */
#include "member_fixture.h"

#include "platform/db/counters.h"
#include "stackhold/members/member_engine.h"
#include "support/refuse_statements.h"

using namespace folivar;
using namespace folivar::members;

namespace {

class MemberEngine : public test::MemberFixture {};

TEST_P(MemberEngine, NumbersAreProposedFromTheCounterAndTakenWithAnEmptyCounterAsZero)
{
    // Proposing leaves the counter alone: the same 41 can still be taken in the next line, and
    // only then does the counter stand at 42.
    EXPECT_EQ(proposedMemberNo(db), QStringLiteral("00000041"));
    EXPECT_EQ(takeAnsweredMemberNo(db, QStringLiteral("00000041"), QStringLiteral("00000041")), QStringLiteral("00000041"));
    EXPECT_EQ(nextMemberNo().toInt(), 42);

    // A NULL counter counts as 0, so 00000000 is proposed and taken, and the counter holds 1
    // afterwards.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextMemberNo = NULL"));
    EXPECT_EQ(proposedMemberNo(db), QStringLiteral("00000000"));
    EXPECT_EQ(takeAnsweredMemberNo(db, QStringLiteral("00000000"), QStringLiteral("00000000")), QStringLiteral("00000000"));
    EXPECT_EQ(nextMemberNo().toInt(), 1);
}

// Two workstations shown the same proposal: the number is taken when each
// answers, so the second to accept gets the next one; a number typed over
// the proposal is kept as typed, and the counter moves on all the same.
TEST_P(MemberEngine, AnAcceptedProposalIsTakenAfreshWhenTheAnswerComes)
{
    // A second connection to the same database plays the other workstation.
    const db::Database other = fixture.connectAgain();
    const QString shownHere = proposedMemberNo(db);
    const QString shownThere = proposedMemberNo(other);
    ASSERT_EQ(shownHere, QStringLiteral("00000041"));
    ASSERT_EQ(shownThere, shownHere);
    // The answer comes first and the proposal second. Where the two are equal the number is drawn
    // from the counter at that moment: 41 for the first to answer, then 42 for the second, though
    // both were shown 41.
    const QString first = takeAnsweredMemberNo(other, shownThere, shownThere);
    addNewMember(other, first, test::Today);
    const QString second = takeAnsweredMemberNo(db, shownHere, shownHere);
    EXPECT_EQ(first, QStringLiteral("00000041"));
    EXPECT_EQ(second, QStringLiteral("00000042"));
    // Taking a number creates no member; addNewMember does that as a step of its own.
    EXPECT_FALSE(memberExists(db, second));
    // 7 differs from the proposal 00000043 and is returned unpadded, while the counter still goes
    // from 43 to 44.
    EXPECT_EQ(takeAnsweredMemberNo(db, QStringLiteral("7"), QStringLiteral("00000043")), QStringLiteral("7"));
    EXPECT_EQ(nextMemberNo().toInt(), 44);
}

TEST_P(MemberEngine, AMemberIsFoundByItsNumberAsTypedAndElseByItsBarcode)
{
    const struct {
        const char* typed;
        const char* found;  // nullptr: no member
    } cases[] = {
        {"123", "123"},            // not 00000123, and before the barcode 123 of member 123 itself
        {"00000123", "00000123"},
        {"555", "00000555"},       // by barcode
        {"0555", nullptr},         // no zeros are put in front or taken away
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = lookUpMember(db, QString::fromLatin1(c.typed));
        // value_or turns a missing member into a readable mismatch instead of reading an empty
        // optional.
        if (c.found)
            EXPECT_EQ(found.value_or(QStringLiteral("(none)")), QString::fromLatin1(c.found)) << c.typed;
        else
            EXPECT_FALSE(found.has_value()) << c.typed;
    }
}

TEST_P(MemberEngine, ANewMemberGetsTheCreationValues)
{
    addNewMember(db, QStringLiteral("00000041"), test::Today);
    const auto row = db::rows(db, QStringLiteral("SELECT BarCode, Language, StatusType, Balance, JoinDate, MemberType "
                                                 "FROM MEMBERS WHERE MemberNo = '00000041'"));
    ASSERT_EQ(row.size(), 1u);
    // The barcode starts out equal to the member number, so the new member can be found by either.
    EXPECT_EQ(row[0].value(0).toString(), QStringLiteral("00000041"));
    EXPECT_EQ(row[0].value(1).toString(), QStringLiteral("eng"));
    EXPECT_EQ(row[0].value(2).toString(), QStringLiteral("1"));
    EXPECT_EQ(row[0].value(3).toDouble(), 0.0);
    EXPECT_EQ(db::readDate(row[0].value(4)), test::Today);
    EXPECT_EQ(row[0].value(5).toString(), QStringLiteral("A"));
}

TEST_P(MemberEngine, OpenLoansCountWhetherOrNotTheirRecordExists)
{
    EXPECT_TRUE(HasOpenLoans(db, QStringLiteral("123")));
    EXPECT_TRUE(HasOpenLoans(db, QStringLiteral("00000600")));  // its record has no PUBS row
    EXPECT_FALSE(HasOpenLoans(db, QStringLiteral("00000555")));  // returned
    // 00000123 is not 123, whose open loans must not be counted for it.
    EXPECT_FALSE(HasOpenLoans(db, QStringLiteral("00000123")));
}

TEST_P(MemberEngine, DeletingRemovesTheLoansAndTheMemberAndLeavesTheRest)
{
    deleteMember(db, QStringLiteral("00000555"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MEMBERS WHERE MemberNo = '00000555'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ISSUES WHERE MemberNo = '00000555'")), 0);
    // Rows in these tables outlive their member: each must still hold its one row for the deleted
    // number.
    for (const char* table : {"RMTRANSACTIONS", "INTERESTS", "RESERVATIONS", "MEMDISTRIBUTION"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE MemberNo = '00000555'").arg(QLatin1String(table))), 1)
            << table;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ISSUES")), 3);
}

TEST_P(MemberEngine, ADeletionThatFailsHalfwayChangesNothing)
{
    // The database refuses the DELETE on MEMBERS. The loans and the member must go in one
    // transaction, so the loan has to be there after the error as well.
    test::refuseStatements(db, test::Statement::Delete, QStringLiteral("MEMBERS"));
    EXPECT_THROW(deleteMember(db, QStringLiteral("00000555")), db::DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MEMBERS WHERE MemberNo = '00000555'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ISSUES WHERE MemberNo = '00000555'")), 1);
}

TEST_P(MemberEngine, TheReasonIsStoredWithoutTrailingLineBreaksAndStampedWithUserAndDay)
{
    // Blanks and line breaks are stripped together at the end, so the blank line in the second
    // case goes too. A reason that is empty after that gets neither user nor date. Longer texts
    // are cut: 60 characters of reason to 50, 25 of user to 20.
    const struct {
        QString typed;
        QString user;
        QString reason;
        QString stampedUser;
        bool dated;
    } cases[] = {
        {QStringLiteral(" Lost two books \r\n\r\n"), QStringLiteral("librarian"), QStringLiteral("Lost two books"),
         QStringLiteral("librarian"), true},
        {QStringLiteral("Late\n \n"), QStringLiteral("librarian"), QStringLiteral("Late"), QStringLiteral("librarian"), true},
        {QStringLiteral(" \r\n"), QStringLiteral("librarian"), QString(), QString(), false},
        {QString(60, u'x'), QString(25, u'u'), QString(50, u'x'), QString(20, u'u'), true},
    };
    for (const auto& c : cases) {
        const DefaultStamp stamp = stampReason(c.typed, c.user, test::Today);
        EXPECT_EQ(stamp.reason, c.reason) << c.typed.toStdString();
        EXPECT_EQ(stamp.user, c.stampedUser) << c.typed.toStdString();
        EXPECT_EQ(stamp.date.has_value(), c.dated) << c.typed.toStdString();
        // Passes when there is no date at all; the line before is the one that tells a missing
        // date from a present one.
        EXPECT_EQ(stamp.date.value_or(test::Today), test::Today) << c.typed.toStdString();
    }
}

TEST_P(MemberEngine, TheTreeReadsCategoriesOfATypeAndItsMembersBySurname)
{
    EXPECT_EQ(categoriesOfType(db, QStringLiteral("A")), QStringList{QStringLiteral("STAFF")});
    // STAFF occurs under both types, so a category alone does not pick its members: the calls
    // below pass type and category and get two members for A, one for J.
    EXPECT_EQ(categoriesOfType(db, QStringLiteral("J")), (QStringList{QStringLiteral("PUPIL"), QStringLiteral("STAFF")}));
    const auto staff = membersOfCategory(db, QStringLiteral("A"), QStringLiteral("STAFF"));
    ASSERT_EQ(staff.size(), 2);
    EXPECT_EQ(staff[0].code, QStringLiteral("123"));
    EXPECT_EQ(staff[0].text, QStringLiteral("Ndlovu, Thandi"));
    const auto juniors = membersOfCategory(db, QStringLiteral("J"), QStringLiteral("STAFF"));
    ASSERT_EQ(juniors.size(), 1);
    EXPECT_EQ(juniors[0].code, QStringLiteral("00000555"));
    EXPECT_EQ(juniors[0].text, QString());  // no first names
}

TEST_P(MemberEngine, TheLoansListStartsFromTheRecordsNewestFirst)
{
    // The statement takes the member number as its one parameter. A2 is the newer loan and so
    // comes before A1.
    const auto loans = db::rows(db, memberLoansStatement(), {QStringLiteral("123")});
    ASSERT_EQ(loans.size(), 2u);
    EXPECT_EQ(loans[0].value(QStringLiteral("AccNo")).toString(), QStringLiteral("A2"));
    EXPECT_EQ(loans[1].value(QStringLiteral("AccNo")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(loans[0].value(QStringLiteral("Description")).toString(), QStringLiteral("Book"));
    // This member has an open loan, and HasOpenLoans counts it, but its record has no PUBS row and
    // the list starts from the records. An empty list therefore does not mean that nothing is on
    // loan.
    EXPECT_TRUE(db::rows(db, memberLoansStatement(), {QStringLiteral("00000600")}).empty());
}

} // namespace

FOLIVAR_BOTH_ENGINES(MemberEngine);
