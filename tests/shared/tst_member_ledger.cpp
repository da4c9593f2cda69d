/*
 * Checks posting to the member ledger against a test database: document numbers, row contents, the
 * limits on a balance and two connections at work together. The MemberLedger fixture points the
 * global program values at its database and installs a fixed clock, because a posting's arguments
 * carry no date, workstation or user. A posting takes two steps in order: takeNextDocNumber
 * outside the transaction, then PostTransaction inside one that the caller commits. The test at
 * the end needs row locks with a timeout, so it runs on PostgreSQL alone and does its own setup.
 */
#include "platform/clock/clock.h"
#include "platform/db/counters.h"
#include "platform/db/db_error.h"
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "shared/member_helpers.h"
#include "shared/member_ledger.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QSet>

#include <thread>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

Money amount(const char* text)
{
    // Dereferences the parse result unchecked, so the text has to be a valid amount.
    return *Money::parse(QString::fromLatin1(text));
}

class MemberLedger : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    // A reference into fixture, so it has to stay declared after it.
    const db::Database& db = fixture.db();
    ProgramScope scope;
    // Stands at one instant, so that DocDate can be compared exactly with clock.now().
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(9, 15))};

    void SetUp() override
    {
        setClock(&clock);
        g().gDB = db;
        // Eighteen characters on purpose: the row test expects the ledger to keep the first
        // fifteen.
        g().gComputerName = QStringLiteral("CIRCULATION-DESK-2");
        g().gUserName = QStringLiteral("assistant");
    }
    // The global clock pointer refers to a member of this fixture and would dangle once the
    // fixture is destroyed.
    void TearDown() override { setClock(nullptr); }

    // The column holds the next number to hand out, not the last one used: after 100000 to 100002
    // are taken it reads 100003.
    qint64 counter(const QString& type)
    {
        return db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = ?"), {type}).toLongLong();
    }
    int ledgerRows()
    {
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS")).toInt();
    }
    // Takes the type's number, then posts in a transaction of its own.
    qint64 post(const QString& member, const QString& type, Money signedAmount, const QString& what = QString())
    {
        // Taken before the transaction opens, so the number stays used when PostTransaction throws
        // and commit() is not reached.
        const qint64 number = db::takeNextDocNumber(db, type);
        db::Transaction tx(db);
        PostTransaction(db, {member, type, number, signedAmount, what});
        tx.commit();
        return number;
    }
};

TEST_P(MemberLedger, PostingsTakeTheTypesNumbersInTurnAndWriteTheWholeRow)
{
    EXPECT_EQ(post(QStringLiteral("M1"), QStringLiteral("FINES"), amount("2.50"), QStringLiteral("Accession No:00001234")),
              100000);
    // Numbering runs by type, not by member: M1 and M2 draw from the same FINES counter.
    EXPECT_EQ(post(QStringLiteral("M1"), QStringLiteral("FINES"), amount("1.00")), 100001);
    EXPECT_EQ(post(QStringLiteral("M2"), QStringLiteral("FINES"), amount("3.00")), 100002);
    EXPECT_EQ(counter(QStringLiteral("FINES")), 100003);

    const auto first = db::rows(db, QStringLiteral("SELECT * FROM RMTRANSACTIONS WHERE DocNumber = '100000'"));
    ASSERT_EQ(first.size(), 1u);
    const QSqlRecord& row = first.front();
    EXPECT_EQ(row.value("TrxType").toString(), QStringLiteral("FINES"));
    EXPECT_EQ(row.value("MemberNo").toString(), QStringLiteral("M1"));
    EXPECT_EQ(db::readDateTime(row.value("DocDate")), clock.now());
    EXPECT_EQ(Money::fromVariant(row.value("OriginalAmount")), amount("2.50"));
    EXPECT_EQ(Money::fromVariant(row.value("CurrentAmount")), amount("2.50"));
    EXPECT_EQ(row.value("Description").toString(), QStringLiteral("Accession No:00001234"));
    // "CIRCULATION-DESK-2" cut to fifteen characters.
    EXPECT_EQ(row.value("Workstation").toString(), QStringLiteral("CIRCULATION-DES"));
    EXPECT_EQ(row.value("UserName").toString(), QStringLiteral("assistant"));
}

TEST_P(MemberLedger, TheManualPostingSignFollowsTheTypesDebitFlag)
{
    db::execute(db, QStringLiteral("INSERT INTO RMTRXTYPES (TrxType, Description, DocNumber, Debit) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("DEB"), QStringLiteral("Debit type"), 100000, true});
    db::execute(db, QStringLiteral("INSERT INTO RMTRXTYPES (TrxType, Description, DocNumber, Debit) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("CRED"), QStringLiteral("Credit type"), 100000, false});
    // Leaves out the Debit column, to show that a type without the flag is treated like a credit
    // type.
    db::execute(db, QStringLiteral("INSERT INTO RMTRXTYPES (TrxType, Description, DocNumber) VALUES (?, ?, ?)"),
                {QStringLiteral("NOFLAG"), QStringLiteral("No flag"), 100000});
    struct Case {
        const char* type;
        const char* typedAmount;
        const char* posted;
    };
    // A debit type keeps the typed sign and the others reverse it, so a typed 10 posts as 10 for
    // DEB but as -10 for CRED, and a typed -10 under CRED posts as 10.
    const Case cases[] = {
        {"DEB", "10", "10"},    {"DEB", "-10", "-10"},   {"CRED", "10", "-10"},
        {"CRED", "-10", "10"},  {"NOFLAG", "10", "-10"}, {"NOFLAG", "-10", "10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManualPostingAmount(db, QString::fromLatin1(c.type), amount(c.typedAmount)), amount(c.posted))
            << c.type << " " << c.typedAmount;
}

TEST_P(MemberLedger, TwoWorkstationsPostingAtOnceNeverShareANumber)
{
    constexpr int PerWorkstation = 300;
    const qint64 start = counter(QStringLiteral("FINES"));
    // One slot for each thread, read after both have been joined, so no lock is needed.
    QString failures[2];
    auto desk = [&](int who) {
        try {
            // Opened inside the thread, because a Qt SQL connection may be used only from the
            // thread that created it.
            const db::Database own = fixture.connectAgain();
            for (int i = 0; i < PerWorkstation; ++i) {
                const qint64 number = db::takeNextDocNumber(own, QStringLiteral("FINES"));
                db::Transaction tx(own);
                // The desks post to different members, M0 and M1, so what they compete for is the
                // FINES counter and not one member's balance.
                PostTransaction(own, {QStringLiteral("M%1").arg(who), QStringLiteral("FINES"), number, amount("1"), {}});
                tx.commit();
            }
        } catch (const db::DbError& e) {
            // Kept for the main thread to report: an exception leaving a thread's function would
            // end the whole test program.
            failures[who] = e.text();
        }
    };
    std::thread first(desk, 0), second(desk, 1);
    // Both joins come before the first ASSERT, which returns from the test on failure; destroying
    // a thread that is still joinable ends the program.
    first.join();
    second.join();
    ASSERT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    ASSERT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();

    // The set drops duplicates: of 600 rows, two sharing a number would leave 599 entries. The
    // counter check below adds that exactly 600 numbers were taken, with no gaps.
    QSet<QString> numbers;
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT DocNumber FROM RMTRANSACTIONS")))
        numbers.insert(row.value(0).toString());
    EXPECT_EQ(numbers.size(), 2 * PerWorkstation);
    EXPECT_EQ(counter(QStringLiteral("FINES")), start + 2 * PerWorkstation);
}

TEST_P(MemberLedger, ANumberTakenIsUsedUpWhenItsRowIsNotWritten)
{
    // A row already carrying the next number makes the posting fail.
    db::execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo) VALUES ('100000', 'FINES', 'OLD')"));
    // Takes 100000, collides with the row above and throws. The counter still moves to 100001, and
    // the old row remains the only one.
    EXPECT_THROW(post(QStringLiteral("M1"), QStringLiteral("FINES"), amount("1")), db::DbError);
    EXPECT_EQ(counter(QStringLiteral("FINES")), 100001);
    EXPECT_EQ(ledgerRows(), 1);

    // A posting rolled back with the caller's other writes.
    const qint64 number = db::takeNextDocNumber(db, QStringLiteral("LEND"));
    {
        db::Transaction tx(db);
        PostTransaction(db, {QStringLiteral("M1"), QStringLiteral("LEND"), number, amount("0.50"), {}});
        // Undoes the row but not the counter, since the number was taken before this transaction
        // began.
        tx.rollback();
    }
    EXPECT_EQ(ledgerRows(), 1);
    EXPECT_EQ(counter(QStringLiteral("LEND")), number + 1);
}

TEST_P(MemberLedger, ATypeWithoutACounterTakesNoNumber)
{
    db::execute(db, QStringLiteral("INSERT INTO RMTRXTYPES (TrxType, Description) VALUES ('EMPTY', 'No counter')"));
    // NOSUCH has no row in RMTRXTYPES; EMPTY has a row whose DocNumber is null. Both must throw
    // instead of starting a count.
    for (const QString& type : {QStringLiteral("NOSUCH"), QStringLiteral("EMPTY")})
        EXPECT_THROW(db::takeNextDocNumber(db, type), db::DbError) << type.toStdString();
    // The failed attempt must leave the null as it was, not turn it into a first number.
    EXPECT_TRUE(db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'EMPTY'")).isNull());
    EXPECT_EQ(ledgerRows(), 0);
}

TEST_P(MemberLedger, AWaiverPostsUnderItsReceiptsCashNumber)
{
    const QString member = QStringLiteral("MEMBER000012");  // longer than the old eight characters
    const qint64 receipt = db::takeNextDocNumber(db, QStringLiteral("CASH"));
    {
        db::Transaction tx(db);
        PostTransaction(db, {member, QStringLiteral("CASH"), receipt, -amount("5.00"), QStringLiteral("7")});
        // Reuses the receipt's number under another type. The two rows can share it because their
        // types differ, and the CASH counter moves by one for the pair.
        PostTransaction(db, {member, QStringLiteral("WAIV"), receipt, -amount("3.00"), QStringLiteral("7")});
        tx.commit();
    }
    EXPECT_EQ(counter(QStringLiteral("CASH")), receipt + 1);
    // Gives the fine a later time than the receipt, so that it is expected first in the
    // newest-first list. CASH and WAIV share time and number, and WAIV, posted second, is expected
    // ahead of CASH.
    clock.advance(60);
    post(member, QStringLiteral("FINES"), amount("8.00"));

    const auto rows = MemberTransactions(db, member);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value("TrxType").toString(), QStringLiteral("FINES"));
    EXPECT_EQ(rows[1].value("TrxType").toString(), QStringLiteral("WAIV"));
    EXPECT_EQ(rows[1].value("DocNumber").toString(), QString::number(receipt));
    EXPECT_EQ(rows[2].value("TrxType").toString(), QStringLiteral("CASH"));
    EXPECT_EQ(rows[2].value("DocNumber").toString(), QString::number(receipt));
    EXPECT_EQ(rows[0].value("MemberNo").toString(), member);
}

TEST_P(MemberLedger, APostingThatWouldTakeTheBalanceOutOfRangeWritesNothing)
{
    // Leaves M1 0.9999 short of the upper limit and, with the next line, M2 exactly on the lower
    // one.
    post(QStringLiteral("M1"), QStringLiteral("FINES"), amount("99999999999"));
    post(QStringLiteral("M2"), QStringLiteral("CASH"), -amount("99999999999.9999"));
    const struct {
        const char* member;
        const char* type;
        const char* amount;
        const char* refusal;  // nullptr: posted
    } cases[] = {
        {"M1", "FINES", "1", "A posting of 1.00 would take the balance of member M1 (99,999,999,999.00) outside the "
                             "range an account can hold, -99,999,999,999.9999 to 99,999,999,999.9999. Nothing has "
                             "been posted."},
        {"M1", "FINES", "0.9999", nullptr},
        {"M1", "FINES", "0.0001", "A posting of 0.0001 would take the balance of member M1 (99,999,999,999.9999) "
                                  "outside the range an account can hold, -99,999,999,999.9999 to "
                                  "99,999,999,999.9999. Nothing has been posted."},
        {"M2", "CASH", "-0.0001", "A posting of -0.0001 would take the balance of member M2 (-99,999,999,999.9999) "
                                  "outside the range an account can hold, -99,999,999,999.9999 to "
                                  "99,999,999,999.9999. Nothing has been posted."},
        {"M2", "FINES", "0.0001", nullptr},
        {"M3", "FINES", "99999999999.9999", nullptr},
    };
    // Numbers are given by hand from 1, well below the counters' 100000, so these rows cannot
    // clash with the two posted above.
    qint64 docNumber = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const QString member = QString::fromLatin1(c.member);
        const Money posting = amount(c.amount);
        // BalanceOutOfRange answers with the refusal text, or an empty string when the posting
        // fits. PostTransaction must throw the same text, as checked in the catch below.
        EXPECT_EQ(BalanceOutOfRange(db, member, posting), c.refusal ? QString::fromLatin1(c.refusal) : QString());
        const int rows = ledgerRows();
        try {
            db::Transaction tx(db);
            PostTransaction(db, {member, QString::fromLatin1(c.type), docNumber++, posting, QString()});
            tx.commit();
            // Reached when the posting went through, so a case that expected a refusal fails here.
            EXPECT_EQ(c.refusal, nullptr);
            EXPECT_EQ(ledgerRows(), rows + 1);
        } catch (const db::DbError& e) {
            // For a case that should have posted, the expected text is empty, so an unexpected
            // database error fails here and shows its message.
            EXPECT_EQ(e.text(), QString::fromLatin1(c.refusal ? c.refusal : ""));
            EXPECT_EQ(ledgerRows(), rows);
        }
    }
}

// Two workstations posting to one member take turns over its balance: while
// one has posted and not yet committed, the other waits (here until its lock
// times out), and once the first has committed the second reads its posting.
TEST(MemberLedgerOnPostgres, TwoPostingsToOneMemberTakeTurnsOverTheBalance)
{
    TestDatabase fixture(db::Engine::PostgreSQL);
    const db::Database& db = fixture.db();
    ProgramScope scope;
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(9, 15))};
    setClock(&clock);
    g().gDB = db;
    db::execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo) VALUES ('M1')"));
    {
        db::Transaction tx(db);
        PostTransaction(db, {QStringLiteral("M1"), QStringLiteral("FINES"), 1, amount("99999999999"), {}});
        tx.commit();
    }
    const db::Database other = fixture.connectAgain();
    // Stays open across the block below and holds its lock until first.commit().
    db::Transaction first(other);
    PostTransaction(other, {QStringLiteral("M1"), QStringLiteral("FINES"), 2, amount("0.9999"), {}});

    // Applies to this connection's session. Without it the posting below would wait for
    // first.commit(), which comes later in this same thread, and the test would hang.
    db::execute(db, QStringLiteral("SET lock_timeout = '300ms'"));
    {
        // Scoped so that the failed transaction ends before RESET: PostgreSQL refuses further
        // statements in a transaction after an error.
        db::Transaction second(db);
        EXPECT_THROW(PostTransaction(db, {QStringLiteral("M1"), QStringLiteral("FINES"), 3, amount("0.9999"), {}}),
                     db::DbError);
    }
    db::execute(db, QStringLiteral("RESET lock_timeout"));
    first.commit();

    db::Transaction second(db);
    // Now refused for its amount, not for a lock: the committed 0.9999 has brought the balance to
    // 99,999,999,999.9999. Judged against the earlier balance of 99,999,999,999 it would have
    // fitted.
    EXPECT_THROW(PostTransaction(db, {QStringLiteral("M1"), QStringLiteral("FINES"), 3, amount("0.9999"), {}}),
                 db::DbError);
    second.rollback();
    EXPECT_EQ(MemberBalance(db, QStringLiteral("M1")), amount("99999999999.9999"));
    // The clock is a local of this test, so the global pointer is cleared before it goes.
    setClock(nullptr);
}

} // namespace

// Supplies the engine parameter; without an instantiation the TEST_P cases above would not run.
FOLIVAR_BOTH_ENGINES(MemberLedger);
