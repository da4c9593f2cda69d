/*
 * Checks renewMember on both engines by what it leaves in the member's row, the ledger and the
 * FEES document counter, and by the messages it shows. The two kinds of renewal differ: OneMember
 * keeps FeesLastDueDate and insists on a due date and a cycle, while RenewalsList moves the old
 * due date there and has fallbacks for both. The failure tests mark when the document number is
 * taken: an unmet requirement leaves the counter alone, a failed write after it does not.
 */
#include "member_fixture.h"

#include "stackhold/members/fee_renewal.h"
#include "support/refuse_statements.h"

using namespace folivar;
using namespace folivar::members;

namespace {

// Member "00000123" (type A) renewed on its own; fees are 50 every 12 months
// for type A and 20 every month for type J unless a test changes them.
class FeeRenewal : public test::MemberFixture {
protected:
    void SetUp() override
    {
        // Has to come first: it writes the type and member rows that the updates below change, and
        // an UPDATE without a matching row does nothing.
        MemberFixture::SetUp();
        db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET Subs = 50, SubsCycle = 12 WHERE MemberType = 'A'"));
        db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET Subs = 20, SubsCycle = 1 WHERE MemberType = 'J'"));
        // The counter holds the next number to give out, so the first renewal posts 700 and leaves
        // 701.
        db::execute(db, QStringLiteral("UPDATE RMTRXTYPES SET DocNumber = 700 WHERE TrxType = 'FEES'"));
        // ExpiryDate is set so that a test can show a renewal does not touch it.
        db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesLastDueDate = ?, FeesDueDate = ?, ExpiryDate = ? "
                                       "WHERE MemberNo = '00000123'"),
                    {QDate(2023, 3, 31), QDate(2024, 3, 31), QDate(2027, 1, 1)});
    }

    QVariant member(const char* memberNo, const char* column) const
    {
        // A column name cannot be bound as a parameter, so it is put into the text; pass only
        // literal names. The member number is bound.
        return db::scalar(db, QStringLiteral("SELECT %1 FROM MEMBERS WHERE MemberNo = ?").arg(QLatin1String(column)),
                          {QString::fromLatin1(memberNo)});
    }
    QDate memberDate(const char* memberNo, const char* column) const
    {
        return db::readDate(member(memberNo, column));
    }
    int feesRows() const { return count(QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE TrxType = 'FEES'")); }
    int feesCounter() const
    {
        return db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'FEES'")).toInt();
    }
    std::vector<QSqlRecord> feesPostings(const char* memberNo) const
    {
        // Ordered by number, so the postings come in the order they were made: 700, then 701.
        return db::rows(db,
                        QStringLiteral("SELECT DocNumber, OriginalAmount, CurrentAmount, Description FROM RMTRANSACTIONS "
                                       "WHERE TrxType = 'FEES' AND MemberNo = ? ORDER BY DocNumber"),
                        {QString::fromLatin1(memberNo)});
    }
};

TEST_P(FeeRenewal, OneMemberIsChargedAndMovedOnByItsCycleLeavingTheLastDueDate)
{
    ASSERT_TRUE(renewMember(db, QStringLiteral("00000123"), RenewalKind::OneMember, QStringLiteral("Renewed at desk")));

    const auto postings = feesPostings("00000123");
    ASSERT_EQ(postings.size(), 1u);
    EXPECT_EQ(postings[0].value(0).toString(), QStringLiteral("700"));
    // The fee of 50 is 500000 units, so one unit is a ten-thousandth.
    EXPECT_EQ(Money::fromVariant(postings[0].value(1)), Money::fromUnits(500000));
    EXPECT_EQ(Money::fromVariant(postings[0].value(2)), Money::fromUnits(500000));
    EXPECT_EQ(postings[0].value(3).toString(), QStringLiteral("Renewed at desk"));
    // Twelve months on from the old due date, 31 March 2024, and not from Today.
    EXPECT_EQ(memberDate("00000123", "FeesDueDate"), QDate(2025, 3, 31));
    // This kind leaves the date as SetUp wrote it; the list would have put 31 March 2024 here.
    EXPECT_EQ(memberDate("00000123", "FeesLastDueDate"), QDate(2023, 3, 31));
    EXPECT_EQ(memberDate("00000123", "FeesPaidDate"), test::Today);
    EXPECT_EQ(memberDate("00000123", "ExpiryDate"), QDate(2027, 1, 1));
    EXPECT_EQ(Money::fromVariant(member("00000123", "FeesPaidAmount")), Money::fromUnits(500000));
    EXPECT_EQ(Money::fromVariant(member("00000123", "FeesDueAmount")), Money::fromUnits(500000));
    EXPECT_EQ(member("00000123", "FeesRef").toString(), QStringLiteral("700"));
    EXPECT_EQ(feesCounter(), 701);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_P(FeeRenewal, TheListFallsBackOnTheJoinDateAndRenewsOneCycleAtATime)
{
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesDueDate = NULL, JoinDate = ? WHERE MemberNo = '00000555'"),
                {QDate(2023, 1, 31)});

    ASSERT_TRUE(renewMember(db, QStringLiteral("00000555"), RenewalKind::RenewalsList));
    EXPECT_EQ(memberDate("00000555", "FeesLastDueDate"), QDate(2023, 1, 31));
    // One month after 31 January would be 31 February, so the date falls back to the month's last
    // day, the 28th.
    EXPECT_EQ(memberDate("00000555", "FeesDueDate"), QDate(2023, 2, 28));
    EXPECT_EQ(memberDate("00000555", "FeesPaidDate"), test::Today);

    ASSERT_TRUE(renewMember(db, QStringLiteral("00000555"), RenewalKind::RenewalsList));
    EXPECT_EQ(memberDate("00000555", "FeesLastDueDate"), QDate(2023, 2, 28));
    // Counted from the stored 28 February, so the day stays 28 and does not return to the 31st of
    // the join date.
    EXPECT_EQ(memberDate("00000555", "FeesDueDate"), QDate(2023, 3, 28));

    const auto postings = feesPostings("00000555");
    ASSERT_EQ(postings.size(), 2u);
    for (const auto& posting : postings) {
        EXPECT_EQ(Money::fromVariant(posting.value(1)), Money::fromUnits(200000));
        EXPECT_EQ(posting.value(3).toString(), QStringLiteral("Subscription Fees"));  // the FEES type's own
    }
    // The reference is that of the latest posting; the 700 of the first renewal has been replaced.
    EXPECT_EQ(member("00000555", "FeesRef").toString(), QStringLiteral("701"));
}

TEST_P(FeeRenewal, TheListAssumesOneMonthWhenTheTypeNamesNoCycleAndSaysSo)
{
    db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET SubsCycle = NULL WHERE MemberType = 'A'"));
    ASSERT_TRUE(renewMember(db, QStringLiteral("00000123"), RenewalKind::RenewalsList));
    // The message only informs: the renewal has returned true and the dates below have moved.
    // OneMember refuses in the same case, as the table in the next test shows.
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("The Subs Cycle has not been specified in the Member Types screen.  Using 1 month")});
    // One month after 31 March 2024, cut to the 30 days of April.
    EXPECT_EQ(memberDate("00000123", "FeesDueDate"), QDate(2024, 4, 30));
    EXPECT_EQ(memberDate("00000123", "FeesLastDueDate"), QDate(2024, 3, 31));
}

TEST_P(FeeRenewal, WhatARenewalNeedsIsCheckedBeforeTheNumberIsTaken)
{
    // The changes each take away one thing a renewal needs. The first one writes NextMemberNo back
    // to itself and so alters nothing, because there the unknown member number is the fault.
    const struct {
        const char* name;
        const char* change;
        const char* memberNo;
        RenewalKind kind;
    } cases[] = {
        {"no member", "UPDATE GLOBAL SET NextMemberNo = NextMemberNo", "99999999", RenewalKind::RenewalsList},
        {"type not listed", "UPDATE MEMBERS SET MemberType = 'X' WHERE MemberNo = '00000123'", "00000123",
         RenewalKind::OneMember},
        {"no fee", "UPDATE TYPEMEMBERS SET Subs = NULL WHERE MemberType = 'A'", "00000123", RenewalKind::OneMember},
        {"no FEES type", "DELETE FROM RMTRXTYPES WHERE TrxType = 'FEES'", "00000123", RenewalKind::RenewalsList},
        {"one member, no due date", "UPDATE MEMBERS SET FeesDueDate = NULL WHERE MemberNo = '00000123'", "00000123",
         RenewalKind::OneMember},
        {"one member, no cycle", "UPDATE TYPEMEMBERS SET SubsCycle = NULL WHERE MemberType = 'A'", "00000123",
         RenewalKind::OneMember},
        {"list, no due date and no join date",
         "UPDATE MEMBERS SET FeesDueDate = NULL, JoinDate = NULL WHERE MemberNo = '00000123'", "00000123",
         RenewalKind::RenewalsList},
    };
    for (const auto& c : cases) {
        // A new database for each case, so that the damage done by one change does not reach the
        // next.
        test::TestDatabase fresh(GetParam());
        // The global is switched along with the argument, so code that reads either one sees the
        // same database.
        g().gDB = fresh.db();
        const db::Database& own = fresh.db();
        db::execute(own, QStringLiteral("DELETE FROM TYPEMEMBERS"));
        db::execute(own, QStringLiteral("INSERT INTO TYPEMEMBERS (MemberType, Subs, SubsCycle) VALUES ('A', 50, 12)"));
        db::execute(own, QStringLiteral("INSERT INTO MEMBERS (MemberNo, MemberType, FeesDueDate, JoinDate) "
                                        "VALUES ('00000123', 'A', ?, ?)"),
                    {QDate(2024, 3, 31), QDate(2020, 1, 1)});
        db::execute(own, QString::fromLatin1(c.change));
        // The sum over the transaction types shows that no counter moved, whichever type it
        // belongs to. It is first taken after the change, since one case deletes the FEES row and
        // with it that row's share.
        const QString counters = QStringLiteral("SELECT sum(DocNumber) FROM RMTRXTYPES");
        const QVariant counterBefore = db::scalar(own, counters);
        // Drops the messages of the case before, so that the count of one below belongs to this
        // renewal.
        responder.clear();

        EXPECT_FALSE(renewMember(own, QString::fromLatin1(c.memberNo), c.kind)) << c.name;
        const auto messages = responder.messages();
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_EQ(messages[0].icon, dialogs::Icon::Exclamation) << c.name;
        EXPECT_FALSE(messages[0].text.isEmpty()) << c.name;
        EXPECT_EQ(db::scalar(own, QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS")).toInt(), 0) << c.name;
        EXPECT_EQ(db::scalar(own, counters), counterBefore) << c.name;
        EXPECT_TRUE(db::scalar(own, QStringLiteral("SELECT FeesRef FROM MEMBERS")).isNull()) << c.name;
    }
    // `fresh` is gone after the loop, so the global goes back to the fixture's database.
    g().gDB = db;
}

TEST_P(FeeRenewal, AFailedWriteAfterTheNumberLeavesMemberAndLedgerAndUsesTheNumberUp)
{
    for (RenewalKind kind : {RenewalKind::OneMember, RenewalKind::RenewalsList}) {
        // Only updates of MEMBERS are refused, so the renewal can still take its number before it
        // fails.
        test::refuseStatements(db, test::Statement::Update, QStringLiteral("MEMBERS"));
        responder.clear();
        // Read on each pass, as the failure before has used a number: 700 the first time, 701 the
        // second.
        const int counter = feesCounter();

        EXPECT_FALSE(renewMember(db, QStringLiteral("00000123"), kind));
        const QStringList texts = responder.messageTexts();
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[0].contains(QLatin1String(test::RefusedText))) << texts[0].toStdString();
        // The second message names the number that was taken, so the gap it leaves in the ledger
        // can be accounted for.
        EXPECT_EQ(texts[1], QStringLiteral("Trx Type:FEES Document Number: %1").arg(counter));
        // The step of the counter outlives the failure, while the ledger and the member's row are
        // as before. A number is therefore lost rather than given out twice.
        EXPECT_EQ(feesCounter(), counter + 1);
        EXPECT_EQ(feesRows(), 0);
        EXPECT_EQ(memberDate("00000123", "FeesDueDate"), QDate(2024, 3, 31));
        EXPECT_TRUE(member("00000123", "FeesRef").isNull());
        // Lifted so that the next pass can set up its own refusal from the same start.
        test::allowStatements(db, test::Statement::Update, QStringLiteral("MEMBERS"));
    }
}

FOLIVAR_BOTH_ENGINES(FeeRenewal);

} // namespace
