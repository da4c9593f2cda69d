/*
 * Runs the desk's issue, return and renewal against a real database on both engines and looks at
 * the rows and boxes they leave behind. A test lends or bespeaks copies through the fixture, takes
 * a check of a member and a copy, and hands that check to the call that writes. Several tests
 * change the database between the check and the write, because a write has to judge the loan again
 * and not act on the check alone. The clock stands at 4 March 2024, 14:30, until a test advances
 * it, so due dates and fines are fixed numbers.
 */
#include "desk_fixture.h"

#include "loanhall/desk/loan_actions.h"
#include "support/refuse_statements.h"

using namespace folivar;
using folivar::loanhall::Armed;
using folivar::loanhall::LoanWrite;
using folivar::test::DeskFixture;

namespace {

class LoanActions : public DeskFixture {
protected:
    const QString reader = QStringLiteral("123");

    // Takes a new check and returns on it at once. Only Written gives true, so Stale and Failed
    // both come out as false. EXPECT_NE records a failure but does not stop the helper: ReturnBook
    // is called even when the check armed nothing.
    bool returnCopy(const QString& memberNo, const QString& accNo)
    {
        const auto c = check(memberNo, accNo);
        EXPECT_NE(c.armed, Armed::Nothing);
        return loanhall::ReturnBook(db, tables, c) == LoanWrite::Written;
    }
    qint64 postingsOf(const char* type)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE TrxType = ?"), {QString::fromLatin1(type)});
    }
    std::vector<QSqlRecord> postings()
    {
        // Sorted by type, so FINES comes before LEND and the tests can read the fine at index 0
        // and the lending fee at index 1. Without the ORDER BY the engine may give the rows in any
        // order.
        return db::rows(db, QStringLiteral("SELECT TrxType, DocNumber, MemberNo, CurrentAmount, Description "
                                           "FROM RMTRANSACTIONS ORDER BY TrxType"));
    }
    // Reads the number that the next posting of this type will carry. A posting takes the stored
    // number and the counter moves on by one: FINES starts at 100000, one return leaves 100001
    // here, and the posting after that carries 100001.
    qint64 nextDocNumber(const QString& type)
    {
        return count(QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = ?"), {type});
    }
    // A loan is open while DateReturned is NULL, whoever the borrower is. One is right for a copy
    // on loan, none for a copy on the shelf, and more than one means the copy is lent twice.
    qint64 openLoans(const QString& accNo)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE AccNo = ? AND DateReturned IS NULL"), {accNo});
    }
};

TEST_P(LoanActions, AnIssueWritesTheLoanDueOnThePickersDayAndSpendsOnlyTheMembersBespeak)
{
    // Two members wait for the same title, so a delete by title alone would take both bespeaks.
    bespeak(reader, QStringLiteral("1"));
    bespeak(QStringLiteral("456"), QStringLiteral("1"), QDate(2024, 3, 2));
    // The bar code is scanned, yet the loan must hold accession number A1: the check has already
    // resolved the copy, and the issue writes what it found.
    const auto c = check(reader, QStringLiteral("BC1"));
    ASSERT_EQ(c.armed, Armed::Issue);
    ASSERT_EQ(loanhall::IssueBook(db, c, QDate(2024, 3, 18)), LoanWrite::Written);
    const auto loans = db::rows(db, QStringLiteral("SELECT * FROM ISSUES"));
    ASSERT_EQ(loans.size(), 1u);
    const QSqlRecord& loan = loans.front();
    EXPECT_EQ(loan.value(QStringLiteral("MemberNo")).toString(), reader);
    EXPECT_EQ(loan.value(QStringLiteral("AccNo")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(loan.value(QStringLiteral("BRN")).toString(), QStringLiteral("1"));
    // DateIssued keeps the time of day, while DateDue is midnight at the start of the picked day.
    // The time matters, because the second of issue is what tells two loans of the same copy to
    // the same member apart.
    EXPECT_EQ(db::readDateTime(loan.value(QStringLiteral("DateIssued"))), fixed.now());
    EXPECT_EQ(db::readDateTime(loan.value(QStringLiteral("DateDue"))), QDate(2024, 3, 18).startOfDay());
    EXPECT_EQ(loan.value(QStringLiteral("UserName")).toString(), QStringLiteral("assistant-with-"));
    EXPECT_TRUE(loan.value(QStringLiteral("DateReturned")).isNull());
    // 456 still has a bespeak and the table holds one row in all, so the row that went is the
    // reader's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS WHERE MemberNo = '456'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS")), 1);
    EXPECT_EQ(loanhall::DueDateText(QDate(2024, 3, 4)), QStringLiteral("Monday, Mar 4 2024"));
}

TEST_P(LoanActions, AnIssueWhoseBespeakCannotBeDeletedWritesNoLoan)
{
    bespeak(reader, QStringLiteral("1"));
    const auto c = check(reader, QStringLiteral("A1"));
    // The delete is refused only after the check is taken, so the failure falls inside IssueBook.
    // The loan and the spent bespeak stand or fall together; a loan left behind here would go with
    // a bespeak that still waits.
    test::refuseStatements(db, test::Statement::Delete, QStringLiteral("RESERVATIONS"));
    EXPECT_EQ(loanhall::IssueBook(db, c, c.dueDate), LoanWrite::Failed);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES")), 0);
    const QString text = boxes.lastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot Issue Stock. Check that you are not issuing the same book to "
                                               "the same person in less than a minute.\r")));
    // The advice at the start of the box is fixed text and need not fit the cause, so the
    // database's own error must follow it.
    EXPECT_TRUE(text.contains(QLatin1String(test::RefusedText))) << text.toStdString();
}

// The expected days fit a count that leaves out weekends. From Wednesday 28 February to Monday 4
// March is five days; 2 and 3 March drop out and three are left. Two days of grace make that 1,
// while the case without privileges has no grace and shows 3. From 16 February it is 17 days, less
// six weekend days, less two of grace: 9.
TEST_P(LoanActions, AReturnChargesOnlyBeyondTheGraceDays)
{
    const struct {
        const char* name;
        const char* setup;
        QDate due;
        const char* message;
        // In ten-thousandths, so 5000 is 0.50. With privileges the fines fit 0.50 for each week
        // begun: 1 day costs 0.50, and 9 days reach into a second week and cost 1.00. Without
        // privileges 3 days cost (3 + 1) x 0.10 = 0.40, which is 4000.
        qint64 fineUnits;
        // In these cases the fee comes only together with a fine, which is why it can be looked
        // for at index 1 below. A fee of zero or NULL posts no row at all.
        bool lendingFee;
    } cases[] = {
        {"due today", "", QDate(2024, 3, 4), nullptr, 0, false},
        {"no due date", "", QDate(), nullptr, 0, false},
        {"within grace", "", QDate(2024, 2, 29), nullptr, 0, false},
        {"beyond grace", "", QDate(2024, 2, 28), "This stock item is 1 days overdue. The fine is 0.50", 5000, true},
        {"a week begun", "", QDate(2024, 2, 16), "This stock item is 9 days overdue. The fine is 1.00", 10000, true},
        {"no fee", "UPDATE PRIVS SET LendingFee = 0", QDate(2024, 2, 28),
         "This stock item is 1 days overdue. The fine is 0.50", 5000, false},
        {"empty fee", "UPDATE PRIVS SET LendingFee = NULL", QDate(2024, 2, 28),
         "This stock item is 1 days overdue. The fine is 0.50", 5000, false},
        // The library's rules: no grace, 0.10 a day and one more.
        {"no privileges", "DELETE FROM PRIVS", QDate(2024, 2, 28), "This stock item is 3 days overdue. The fine is 0.40",
         4000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may change or empty PRIVS, and the next one must find it as the fixture made it.
        // The return writes on this same connection, so its rows are undone by the rollback too.
        db::Transaction tx(db);
        lend(QStringLiteral("A1"), reader, c.due, QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
        if (*c.setup)
            db::execute(db, QString::fromLatin1(c.setup));
        boxes.clear();
        boxes.answer(dialogs::Answer::Ok);  // "No lending privileges …"
        ASSERT_TRUE(returnCopy(reader, QStringLiteral("A1")));
        QStringList expected;
        if (QString::fromLatin1(c.setup).startsWith(QStringLiteral("DELETE")))
            expected << QStringLiteral("No lending privileges are specified for this member");
        if (c.message)
            expected << QString::fromLatin1(c.message);
        // The whole list is compared, in order: the notice about privileges comes before the fine,
        // and a case that expects neither must show no box.
        EXPECT_EQ(boxes.messageTexts(), expected);
        const auto loan = db::rows(db, QStringLiteral("SELECT * FROM ISSUES")).front();
        EXPECT_EQ(db::readDateTime(loan.value(QStringLiteral("DateReturned"))),
                  QDateTime(QDate(2024, 3, 4), QTime(14, 30)));
        EXPECT_EQ(Money::fromVariant(loan.value(QStringLiteral("FineDue"))).units(), c.fineUnits);
        EXPECT_EQ(Money::fromVariant(loan.value(QStringLiteral("FineOutstanding"))).units(), c.fineUnits);
        const auto ledger = postings();
        // One row for a fine and one for a fee, none for a copy that is not charged. A wrong size
        // has to stop the test, because the rows are read by index below.
        ASSERT_EQ(ledger.size(), std::size_t(c.fineUnits ? 1 : 0) + (c.lendingFee ? 1 : 0));
        if (c.fineUnits) {
            EXPECT_EQ(ledger[0].value(QStringLiteral("TrxType")).toString(), QStringLiteral("FINES"));
            EXPECT_EQ(ledger[0].value(QStringLiteral("MemberNo")).toString(), reader);
            EXPECT_EQ(Money::fromVariant(ledger[0].value(QStringLiteral("CurrentAmount"))).units(), c.fineUnits);
            EXPECT_EQ(ledger[0].value(QStringLiteral("Description")).toString(), QStringLiteral("Accession No:A1"));
        }
        if (c.lendingFee) {
            EXPECT_EQ(ledger[1].value(QStringLiteral("TrxType")).toString(), QStringLiteral("LEND"));
            EXPECT_EQ(Money::fromVariant(ledger[1].value(QStringLiteral("CurrentAmount"))), Money::fromUnits(20000));
            EXPECT_EQ(ledger[1].value(QStringLiteral("Description")).toString(), QStringLiteral("Accession No:A1"));
        }
        tx.rollback();
    }
}

TEST_P(LoanActions, OneReturnClosesEveryOpenRowOfTheCopyWithTheFineOnOne)
{
    // Two open rows for one copy, a day apart in DateIssued. Closing only one would leave the copy
    // on loan after it came back, and charging both would fine the reader twice for one book.
    lend(QStringLiteral("A1"), reader, QDate(2024, 2, 28), QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
    lend(QStringLiteral("A1"), reader, QDate(2024, 2, 28), QDateTime(QDate(2024, 2, 2), QTime(10, 0)));
    ASSERT_TRUE(returnCopy(reader, QStringLiteral("A1")));
    EXPECT_EQ(openLoans(QStringLiteral("A1")), 0);
    // In order of issue, so the older loan is the one that carries the fine of 0.50 and the newer
    // one carries nothing.
    const auto fines = db::rows(db, QStringLiteral("SELECT FineDue FROM ISSUES ORDER BY DateIssued"));
    EXPECT_EQ(Money::fromVariant(fines[0].value(0)), Money::fromUnits(5000));
    EXPECT_EQ(Money::fromVariant(fines[1].value(0)), Money());
}

TEST_P(LoanActions, AReturnWhosePostingFailsLeavesTheLoanOpenAndChargesOnceLater)
{
    lend(QStringLiteral("A1"), reader, QDate(2024, 2, 28));
    // Only the LEND row is refused. A fine posted by the same return has to be undone with it, or
    // the second try below would charge the reader again.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("RMTRANSACTIONS"), QStringLiteral("NEW.TrxType = 'LEND'"));
    EXPECT_FALSE(returnCopy(reader, QStringLiteral("A1")));
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("Cannot Update RMTransaction: ")));
    EXPECT_EQ(openLoans(QStringLiteral("A1")), 1);
    EXPECT_TRUE(postings().empty());
    // The postings are undone but their numbers are not given back: both counters have moved on,
    // and the later return carries 100001. A failed return therefore leaves a gap in the numbers.
    EXPECT_EQ(nextDocNumber(QStringLiteral("FINES")), 100001);
    EXPECT_EQ(nextDocNumber(QStringLiteral("LEND")), 100001);

    test::allowStatements(db, test::Statement::Insert, QStringLiteral("RMTRANSACTIONS"));
    ASSERT_TRUE(returnCopy(reader, QStringLiteral("A1")));
    EXPECT_EQ(openLoans(QStringLiteral("A1")), 0);
    const auto ledger = postings();
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0].value(QStringLiteral("DocNumber")).toString(), QStringLiteral("100001"));
    EXPECT_EQ(ledger[1].value(QStringLiteral("DocNumber")).toString(), QStringLiteral("100001"));
}

TEST_P(LoanActions, WithoutALendingFeeTypeTheFineIsStillChargedAndTheLoanClosed)
{
    lend(QStringLiteral("A1"), reader, QDate(2024, 2, 28));
    // Without this row there is no number for the fee's posting. Unlike a refused insert, that
    // does not stop the return: a box tells of it, the fee is left out, and the fine and the
    // closing of the loan go through.
    db::execute(db, QStringLiteral("DELETE FROM RMTRXTYPES WHERE TrxType = 'LEND'"));
    ASSERT_TRUE(returnCopy(reader, QStringLiteral("A1")));
    EXPECT_TRUE(boxes.messageTexts().first().startsWith(QStringLiteral("FINE is missing from the RSTRXTYPES ")));
    EXPECT_GT(boxes.messageTexts().first().size(), QStringLiteral("FINE is missing from the RSTRXTYPES ").size());
    EXPECT_EQ(openLoans(QStringLiteral("A1")), 0);
    const auto ledger = postings();
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].value(QStringLiteral("TrxType")).toString(), QStringLiteral("FINES"));
}

TEST_P(LoanActions, AReturnTellsOfTheFirstBespeakOfAnotherMember)
{
    // Only the earliest bespeak counts. In the last case the reader who brings the copy back is
    // first in line, so nothing is told although 456 waits behind. For 999 the box shows the bare
    // number, with no name and no icon.
    const struct {
        const char* first;
        const char* later;
        const char* notice;
        dialogs::Icon icon;
    } cases[] = {
        {"456", nullptr, "Item has been bespoken \rMember :456 Ann Other", dialogs::Icon::Information},
        {"999", nullptr, "Item has been bespoken \rMember :999", dialogs::Icon::None},
        {"123", "456", nullptr, dialogs::Icon::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        db::Transaction tx(db);
        // Due in four days, so no box about a fine mixes with the notice compared below.
        lend(QStringLiteral("A1"), reader, QDate(2024, 3, 8));
        bespeak(QString::fromLatin1(c.first), QStringLiteral("1"), QDate(2024, 3, 1));
        if (c.later)
            bespeak(QString::fromLatin1(c.later), QStringLiteral("1"), QDate(2024, 3, 2));
        boxes.clear();
        ASSERT_TRUE(returnCopy(reader, QStringLiteral("A1")));
        if (c.notice) {
            EXPECT_EQ(boxes.messageTexts(), QStringList{QString::fromLatin1(c.notice)});
            EXPECT_EQ(boxes.lastMessage().icon, c.icon);
        } else {
            EXPECT_TRUE(boxes.messages().isEmpty());
        }
        tx.rollback();
    }
}

TEST_P(LoanActions, ARenewalRefusedByTheChecksLeavesTheCopyReturned)
{
    lend(QStringLiteral("A1"), reader, QDate(2024, 3, 8));
    lend(QStringLiteral("A3"), reader, QDate(2024, 3, 8));
    const auto c = check(reader, QStringLiteral("A1"));
    // The quota drops after the check was taken, so only a renewal that runs the checks again can
    // notice it. With A1 back, A3 is still on loan, and one loan out of one allowed leaves no room
    // for a new issue.
    db::execute(db, QStringLiteral("UPDATE PRIVS SET Items = 1"));
    bool issued = false;
    loanhall::ReNewBook(db, tables, c, [&](const QDate&) { issued = true; });
    EXPECT_FALSE(issued);
    // A renewal is a return followed by an issue, and the return stands when the issue is refused.
    EXPECT_EQ(openLoans(QStringLiteral("A1")), 0);
    EXPECT_EQ(boxes.lastMessage().text,
              QStringLiteral("This member has been issued his quota of this STOCK TYPE! \rAn issue is not allowed. "));
}

TEST_P(LoanActions, ARenewalIssuesTheCopyAgainOnlyInALaterSecond)
{
    // Lent at the very second the clock shows. The renewal would write a loan with the same
    // member, copy and time of issue, and that row is refused once the return is already done.
    lend(QStringLiteral("A1"), reader, QDate(2024, 3, 8), fixed.now());
    const auto c = check(reader, QStringLiteral("A1"));
    QDate renewedTo;
    loanhall::ReNewBook(db, tables, c, [&](const QDate& due) { renewedTo = due; });
    EXPECT_FALSE(renewedTo.isValid());
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("Cannot Issue Stock.")));
    EXPECT_EQ(openLoans(QStringLiteral("A1")), 0);

    db::execute(db, QStringLiteral("DELETE FROM ISSUES"));
    lend(QStringLiteral("A1"), reader, QDate(2024, 3, 8), fixed.now());
    const auto again = check(reader, QStringLiteral("A1"));
    fixed.advance(1);
    loanhall::ReNewBook(db, tables, again, [&](const QDate& due) { renewedTo = due; });
    // Fourteen days from 4 March: the new period runs from the renewal and is not added to the old
    // due date of 8 March.
    EXPECT_EQ(renewedTo, QDate(2024, 3, 18));
    EXPECT_EQ(openLoans(QStringLiteral("A1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES")), 2);
}

TEST_P(LoanActions, RenewAllRenewsEveryLoanThatHasPrivilegesAndChargesTheOverdueOne)
{
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('3', '02', 'A serial')"));
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, Status) VALUES ('S1', '3', '0')"));
    // The serial's type has no lending terms for this member. Its loan must be left open as it
    // was, since a return without a new issue would show the copy as back while the reader still
    // holds it.
    lend(QStringLiteral("A1"), reader, QDate(2024, 2, 28));
    lend(QStringLiteral("A3"), reader, QDate(2024, 3, 20));
    lend(QStringLiteral("S1"), reader, QDate(2024, 3, 20));
    int yields = 0;
    loanhall::RenewAll(db, tables, *member(reader), [&] { ++yields; });
    // The callback runs once for each of the three loans, including the one that is not renewed.
    EXPECT_EQ(yields, 3);
    EXPECT_EQ(boxes.messageTexts(),
              (QStringList{QStringLiteral("This stock item is 1 days overdue. The fine is 0.50"),
                           QStringLiteral("Book Issued : Due Monday, Mar 18 2024"),
                           QStringLiteral("Book Issued : Due Monday, Mar 18 2024"),
                           QStringLiteral("No lending privileges are specified for this member")}));
    for (const char* copy : {"A1", "A3", "S1"})
        EXPECT_EQ(openLoans(QString::fromLatin1(copy)), 1) << copy;
    // Three loans lent above and two new rows, for A1 and A3. The open row of S1 is still the old
    // one, due on 20 March, so only two open loans are due on 18 March.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE TrxType = 'FINES'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE DateDue = ? AND DateReturned IS NULL"),
                    {QDate(2024, 3, 18)}),
              2);
}

TEST_P(LoanActions, ASecondCheckOfAReturnedLoanIsRefusedAndLeavesTheNextBorrowersLoanOpen)
{
    lend(QStringLiteral("A1"), reader, QDate(2024, 2, 28));
    const auto deskA = check(reader, QStringLiteral("A1"));
    // Both checks hold the same open loan and both arm a return. Whichever desk writes second can
    // learn that it is too late only at the write.
    const auto deskB = check(reader, QStringLiteral("A1"));
    ASSERT_EQ(loanhall::ReturnBook(db, tables, deskA), LoanWrite::Written);
    fixed.advance(120);
    const auto deskC = check(QStringLiteral("456"), QStringLiteral("A1"));
    ASSERT_EQ(deskC.armed, Armed::Issue);
    ASSERT_EQ(loanhall::IssueBook(db, deskC, deskC.dueDate), LoanWrite::Written);
    boxes.clear();

    // A1 is on loan again by now, to 456. A return that closed whatever open loan the copy has
    // would end that one. The loan held by the check decides, and it is closed already.
    EXPECT_EQ(loanhall::ReturnBook(db, tables, deskB), LoanWrite::Stale);
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("This item has already been returned")});
    EXPECT_EQ(postingsOf("FINES"), 1);
    EXPECT_EQ(postingsOf("LEND"), 1);
    // Unchanged since the first return, so the second was refused before it took a number for a
    // posting.
    EXPECT_EQ(nextDocNumber(QStringLiteral("FINES")), 100001);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE AccNo = 'A1' AND MemberNo = '456' "
                                   "AND DateReturned IS NULL")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE FineDue <> 0")), 1);
}

TEST_P(LoanActions, AReturnOrRenewalNeverClosesTheLoanOfAMemberOtherThanTheChecked)
{
    // A check that holds 456's loan for 123, as no check should.
    lend(QStringLiteral("A1"), QStringLiteral("456"), QDate(2024, 2, 28));
    auto wrong = check(QStringLiteral("456"), QStringLiteral("A1"));
    ASSERT_EQ(wrong.armed, Armed::ReturnAndRenew);
    wrong.member = *member(reader);
    // Both calls meet the same loan with no reset between them, so the renewal is a fair test only
    // if the return before it wrote nothing.
    for (const bool renewal : {false, true}) {
        SCOPED_TRACE(renewal ? "renewal" : "return");
        boxes.clear();
        const LoanWrite written = renewal ? loanhall::ReNewBook(db, tables, wrong, {})
                                          : loanhall::ReturnBook(db, tables, wrong);
        EXPECT_EQ(written, LoanWrite::Stale);
        EXPECT_EQ(boxes.messageTexts(),
                  QStringList{QStringLiteral("This item is on loan to another member (456). Please scan it again.")});
        EXPECT_EQ(openLoans(QStringLiteral("A1")), 1);
        EXPECT_TRUE(postings().empty());
        EXPECT_EQ(nextDocNumber(QStringLiteral("FINES")), 100000);
    }
}

TEST_P(LoanActions, AnIssueOrRenewalOverTakenByAnotherDeskWritesNothing)
{
    // Issue armed at this desk; another desk lends the copy meanwhile.
    const auto issue = check(reader, QStringLiteral("A2"));
    ASSERT_EQ(issue.armed, Armed::Issue);
    // The row goes in after the check has armed an issue. IssueBook must look for an open loan
    // once more as it writes, or the copy would be lent twice.
    lend(QStringLiteral("A2"), QStringLiteral("456"), QDate(2024, 3, 18), fixed.now());
    EXPECT_EQ(loanhall::IssueBook(db, issue, issue.dueDate), LoanWrite::Stale);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("This item is already on loan"));
    EXPECT_EQ(openLoans(QStringLiteral("A2")), 1);

    // Renew armed at this desk; another desk returns the copy meanwhile.
    lend(QStringLiteral("A1"), reader, QDate(2024, 2, 28));
    const auto renew = check(reader, QStringLiteral("A1"));
    ASSERT_EQ(renew.armed, Armed::ReturnAndRenew);
    ASSERT_TRUE(returnCopy(reader, QStringLiteral("A1")));
    fixed.advance(5);
    bool issued = false;
    // The renewal stops at its return: when that is stale no issue follows, the callback is not
    // called and the copy stays on the shelf.
    EXPECT_EQ(loanhall::ReNewBook(db, tables, renew, [&](const QDate&) { issued = true; }), LoanWrite::Stale);
    EXPECT_FALSE(issued);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("This item has already been returned"));
    EXPECT_EQ(openLoans(QStringLiteral("A1")), 0);
    // This one fine belongs to the other desk's return; the renewal added none.
    EXPECT_EQ(postingsOf("FINES"), 1);
}

FOLIVAR_BOTH_ENGINES(LoanActions);

} // namespace
