/*
 * Tests how the desk turns marked fines into a receipt, and which fines it lists as unpaid. The
 * helper fined writes returned loans straight into ISSUES, TakeFineReceipt runs on them, and the
 * tests then compare the loan rows, the postings in RMTRANSACTIONS and the two running numbers
 * with their values from before. Those numbers have to be read before the call, since taking a
 * receipt moves them on. A last test covers the formula of the loan history report.
 */
#include "desk_fixture.h"

#include "loanhall/desk/fine_receipt.h"
#include "loanhall/desk/loan_history.h"
#include "support/refuse_statements.h"

using namespace folivar;
using folivar::test::DeskFixture;

namespace {

class FineReceipt : public DeskFixture {
protected:
    const QString reader = QStringLiteral("123");

    // A returned loan of copy accNo with a fine, marked with what is paid
    // (none: not marked).
    qint64 fined(const QString& accNo, const char* due, const char* paid = nullptr, const QString& memberNo = "123")
    {
        // FineOutstanding starts as the full fine even when a payment is marked; taking the
        // receipt is what brings it down. No paid amount is stored as NULL, meaning not marked,
        // which differs from a marked payment of "0". Both amounts must parse, as the results are
        // used unchecked.
        db::execute(db,
                    QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue, DateReturned, "
                                   "FineDue, FinePaid, FineOutstanding) SELECT ?, AccNo, BRN, ?, ?, ?, ?, ?, ? "
                                   "FROM STOCK WHERE AccNo = ?"),
                    {memberNo, QDateTime(QDate(2024, 1, 2), QTime(10, 0)), QDate(2024, 1, 16),
                     QDateTime(QDate(2024, 2, 1), QTime(10, 0)), QVariant::fromValue(*Money::parse(QString::fromLatin1(due))),
                     paid ? QVariant::fromValue(*Money::parse(QString::fromLatin1(paid))) : QVariant(),
                     QVariant::fromValue(*Money::parse(QString::fromLatin1(due))), accNo});
        // The newest loan has the highest IssueId, so this is the row just inserted, provided
        // accNo is in STOCK. For an unknown copy nothing is inserted and an older id comes back.
        return count(QStringLiteral("SELECT MAX(IssueId) FROM ISSUES"));
    }
    QSqlRecord loan(qint64 issueId)
    {
        return db::rows(db, QStringLiteral("SELECT * FROM ISSUES WHERE IssueId = ?"), {issueId}).front();
    }
    // "TYPE amount" of every posting, by type.
    QStringList postings()
    {
        // Each line reads type, current amount, original amount, member, receipt number and
        // document number. Sorting by type puts CASH before WAIV, so a test can compare the whole
        // list.
        QStringList shown;
        for (const QSqlRecord& r :
             db::rows(db, QStringLiteral("SELECT TrxType, CurrentAmount, OriginalAmount, MemberNo, Description, "
                                         "DocNumber FROM RMTRANSACTIONS ORDER BY TrxType")))
            shown << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toDisplay(),
                              Money::fromVariant(r.value(2)).toDisplay(), r.value(3).toString(), r.value(4).toString(),
                              r.value(5).toString());
        return shown;
    }
    // Both helpers just look at the next number and do not take it.
    qint64 nextReceipt() { return count(QStringLiteral("SELECT NextRecpNo FROM GLOBAL")); }
    qint64 nextCash() { return count(QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'CASH'")); }
};

// Four fines cover a part payment, a full payment, an unmarked fine and one marked with nothing
// paid. The third must stay open, while the fourth is closed and waived whole.
TEST_P(FineReceipt, ClosesTheMarkedFinesAndPostsPaymentAndWaiverUnderOneNumber)
{
    const qint64 receipt = nextReceipt();
    const qint64 cash = nextCash();
    const struct {
        const char* due;
        const char* paid;
        const char* outstanding;  // nullptr: left open
    } cases[] = {{"5.00", "3.00", "2.00"}, {"2.50", "2.50", "0.00"}, {"1.00", nullptr, nullptr}, {"4.00", "0", "4.00"}};
    std::vector<qint64> ids;
    const char* copies[] = {"A1", "A2", "A3", "A9"};
    for (int i = 0; i < 4; ++i)
        ids.push_back(fined(QString::fromLatin1(copies[i]), cases[i].due, cases[i].paid));
    // Another member's paid fine, which must not enter the totals or the postings of this receipt.
    fined(QStringLiteral("A1"), "9.00", "9.00", QStringLiteral("456"));

    const auto taken = loanhall::TakeFineReceipt(db, reader);
    ASSERT_TRUE(taken.number.has_value());
    EXPECT_EQ(*taken.number, receipt);
    // The total due includes the open fine: 5.00 + 2.50 + 1.00 + 4.00 = 12.50. The total paid is
    // 3.00 + 2.50 = 5.50.
    EXPECT_EQ(taken.totals.due.toDisplay(), QStringLiteral("12.50"));
    EXPECT_EQ(taken.totals.paid.toDisplay(), QStringLiteral("5.50"));
    EXPECT_EQ(nextReceipt(), receipt + 1);
    EXPECT_EQ(nextCash(), cash + 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QSqlRecord row = loan(ids[i]);
        // An unmarked fine keeps its full outstanding amount and gets neither number nor date, so
        // that it can still be paid.
        if (!cases[i].outstanding) {
            EXPECT_TRUE(row.value(QStringLiteral("FineReceiptNo")).isNull());
            EXPECT_TRUE(row.value(QStringLiteral("datefinepaid")).isNull());
            EXPECT_EQ(Money::fromVariant(row.value(QStringLiteral("FineOutstanding"))).toDisplay(), QStringLiteral("1.00"));
            continue;
        }
        EXPECT_EQ(row.value(QStringLiteral("FineReceiptNo")).toString(), QString::number(receipt));
        EXPECT_EQ(db::readDateTime(row.value(QStringLiteral("datefinepaid"))), fixed.now());
        EXPECT_EQ(Money::fromVariant(row.value(QStringLiteral("FineOutstanding"))).toDisplay(),
                  QString::fromLatin1(cases[i].outstanding));
    }
    // The waiver covers the closed fines only: 2.00 + 0 + 4.00, not the open 1.00.
    const QString n = QString::number(receipt);
    const QString doc = QString::number(cash);
    // Payment and waiver are posted as negative amounts, since both lower what the member owes.
    // They share the receipt number and one document number, drawn from the CASH counter, which
    // moves on by one and not by two.
    EXPECT_EQ(postings(), (QStringList{QStringLiteral("CASH -5.50 -5.50 123 %1 %2").arg(n, doc),
                                       QStringLiteral("WAIV -6.00 -6.00 123 %1 %2").arg(n, doc)}));
    // The open fine is listed still; the next receipt takes it alone.
    const auto left = loanhall::UnpaidFines(db, reader);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().value(QStringLiteral("IssueId")).toLongLong(), ids[2]);
}

// The first round has no fines at all, the second a fine marked "0" and an unmarked one. A zero
// mark is closed when something else is paid, as in the test above, but alone it does not bring
// about a receipt.
TEST_P(FineReceipt, NothingPaidTakesNoNumberAndWritesNothing)
{
    const qint64 receipt = nextReceipt();
    for (const bool withFines : {false, true}) {
        SCOPED_TRACE(withFines);
        if (withFines) {
            fined(QStringLiteral("A1"), "5.00", "0");
            fined(QStringLiteral("A2"), "2.00");
        }
        const auto taken = loanhall::TakeFineReceipt(db, reader);
        EXPECT_FALSE(taken.number.has_value());
        // The totals are still worked out when no receipt is taken: 5.00 + 2.00 = 7.00 due.
        EXPECT_EQ(taken.totals.due.toDisplay(), withFines ? QStringLiteral("7.00") : QStringLiteral("0.00"));
        EXPECT_EQ(nextReceipt(), receipt);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE FineReceiptNo IS NOT NULL")), 0);
        EXPECT_TRUE(postings().isEmpty());
    }
}

// Makes the second posting fail after the payment has been dealt with, to show what is undone and
// what is not.
TEST_P(FineReceipt, ARefusedWaiverLeavesNoMarkNoPostingAndBothNumbersUsedUp)
{
    const qint64 receipt = nextReceipt();
    const qint64 cash = nextCash();
    fined(QStringLiteral("A1"), "5.00", "5.00");
    // The fine is paid in full, so the waiver comes to 0.00. The refusal still strikes, which
    // shows that a WAIV row is inserted even for nothing.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("RMTRANSACTIONS"),
                           QStringLiteral("NEW.TrxType = 'WAIV'"));
    EXPECT_THROW(loanhall::TakeFineReceipt(db, reader), db::DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE FineReceiptNo IS NOT NULL "
                                   "OR datefinepaid IS NOT NULL")),
              0);
    // The CASH posting is undone together with the marks on the loan, so no payment stands without
    // its waiver.
    EXPECT_TRUE(postings().isEmpty());
    // The two numbers are not given back. A failed receipt leaves a gap in the numbering, and the
    // next one cannot repeat a number.
    EXPECT_EQ(nextReceipt(), receipt + 1);
    EXPECT_EQ(nextCash(), cash + 1);
}

TEST_P(FineReceipt, ListsOnlyUnreceiptedFinesOfTitlesOnRecord)
{
    // A negative fine is listed and a zero one is not, so the test for a fine is that it differs
    // from zero.
    fined(QStringLiteral("A1"), "-1.00");
    fined(QStringLiteral("A2"), "0");
    const qint64 receipted = fined(QStringLiteral("A3"), "2.00", "2.00");
    db::execute(db, QStringLiteral("UPDATE ISSUES SET FineReceiptNo = '7' WHERE IssueId = ?"), {receipted});
    // An empty receipt number counts as no receipt, like NULL, so this fine stays on the list.
    const qint64 emptyReceipt = fined(QStringLiteral("A9"), "3.00");
    db::execute(db, QStringLiteral("UPDATE ISSUES SET FineReceiptNo = '' WHERE IssueId = ?"), {emptyReceipt});
    // This loan names a copy and a record that are in neither STOCK nor PUBS, so there is no title
    // to show and its fine of 4 is left out.
    db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, FineDue) "
                                   "VALUES ('123', 'GONE', '99', ?, 4)"),
                {fixed.now()});
    QStringList listed;
    for (const QSqlRecord& r : loanhall::UnpaidFines(db, reader))
        listed << r.value(QStringLiteral("AccNo")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("ISBD")).toString();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("A1 First title"), QStringLiteral("A9 Second title")}));
}

TEST_P(FineReceipt, TheHistoryReportSelectsTheMemberFromThePickersDay)
{
    // The zeros in front of the member number are kept, and month and day are padded to two
    // digits.
    EXPECT_EQ(loanhall::LoanHistoryFormula(QStringLiteral("00000123"), QDate(2023, 5, 24)),
              QStringLiteral("{ISSUES.MemberNo}='00000123' AND {ISSUES.DateIssued} >=date(2023,05,24)"));
    // A quote within the member number is doubled, so the text does not end early: O'Neill becomes
    // O''Neill.
    EXPECT_EQ(loanhall::LoanHistoryFormula(QStringLiteral("O'Neill"), QDate(2024, 1, 2)),
              QStringLiteral("{ISSUES.MemberNo}='O''Neill' AND {ISSUES.DateIssued} >=date(2024,01,02)"));
}

FOLIVAR_BOTH_ENGINES(FineReceipt);

} // namespace
