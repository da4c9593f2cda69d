/*
 * Checks that receiving or skipping a serial issue adds a stock copy, takes its accession number
 * from GLOBAL and moves the subscription's due date on by its frequency. Each database test starts
 * from one title with one subscription row, sets the due date, calls checkInIssue and reads
 * SERIALS and STOCK back. A frequency that cannot be read is told through the callback and the
 * check-in goes on, whereas a refused issue comes back in the result's error. The date arithmetic
 * is also tested alone, without a database.
 */
#include "stock_fixture.h"

#include "stackhold/stock/serial_checkin.h"
#include "support/refuse_statements.h"

namespace folivar::test {
namespace {

using namespace folivar::stock;

// The fixture keeps a single subscription, which is why its helpers can update and read SERIALS
// without a WHERE clause.
class SerialCheckIn : public StockTest {
protected:
    const QString brn = QStringLiteral("00000001");
    QStringList failures;
    // Collects the text of every failed step, so a test can also assert that there was none.
    StepFailed told = [this](const QString& text) { failures << text; };

    void SetUp() override
    {
        StockTest::SetUp();
        addTitle(brn, QStringLiteral("SE"));
        // The new row gets a frequency of one month, and the due dates expected below rest on
        // that.
        ensureSerialRow(db, brn, clock.today());
        // Fixes the counter, so the first issue checked in is numbered 500.
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextAccNo = 500"));
    }
    void dueOn(const QDate& date) { db::execute(db, QStringLiteral("UPDATE SERIALS SET NextIssue = ?"), {date}); }
    QDate serialDate(const char* column) const
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text. A
        // NULL column reads back as a null date.
        return db::readDate(db::scalar(db, QStringLiteral("SELECT %1 FROM SERIALS").arg(QLatin1String(column))));
    }
    qint64 nextAccNo() const { return db::scalar(db, QStringLiteral("SELECT NextAccNo FROM GLOBAL")).toLongLong(); }
};

TEST_P(SerialCheckIn, NewSubscriptionRow)
{
    // SetUp has already created the row, so this second call adds nothing and returns false. The
    // values checked are those of the first call.
    EXPECT_FALSE(ensureSerialRow(db, brn, clock.today()));
    const auto row = db::rows(db, QStringLiteral("SELECT * FROM SERIALS")).at(0);
    EXPECT_EQ(db::readDate(row.value(QStringLiteral("Commenced"))), QDate(2026, 12, 17));
    // One month after today, 17 December 2026, which carries the date into the next year.
    EXPECT_EQ(db::readDate(row.value(QStringLiteral("NextIssue"))), QDate(2027, 1, 17));
    EXPECT_EQ(db::readDate(row.value(QStringLiteral("RenewalDate"))), QDate(2027, 1, 17));
    EXPECT_TRUE(row.value(QStringLiteral("LastIssue")).isNull());
    for (const char* column : {"FreqYY", "FreqWW", "FreqDD"})
        EXPECT_EQ(row.value(QLatin1String(column)).toInt(), 0) << column;
    EXPECT_EQ(row.value(QStringLiteral("FreqMM")).toInt(), 1);
}

TEST(SerialDueDates, CalendarArithmetic)
{
    // A month or year step that lands on a missing day falls back to the month's last day: 31
    // January 2023 gives 28 February. With one more day, 31 January 2024 goes to 29 February and
    // then 1 March. All zeros leave the date alone.
    const struct {
        QDate due;
        int years, months, weeks, days;
        QDate next;
    } cases[] = {
        {QDate(2023, 1, 31), 0, 1, 0, 0, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), 0, 1, 0, 0, QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), 1, 0, 0, 0, QDate(2025, 2, 28)},
        {QDate(2024, 12, 30), 0, 0, 1, 0, QDate(2025, 1, 6)},
        {QDate(2024, 1, 31), 0, 1, 0, 1, QDate(2024, 3, 1)},
        {QDate(2024, 5, 5), 0, 0, 0, 0, QDate(2024, 5, 5)},
    };
    for (const auto& c : cases) {
        QStringList failed;
        EXPECT_EQ(nextDueDate(c.due, c.years, c.months, c.weeks, c.days,
                              [&](const QString& text) { failed << text; }),
                  c.next)
            << c.due.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(failed.isEmpty());
    }
    QStringList failed;
    // Neither the empty text nor "x" is a number. Each is reported once and adds nothing, while
    // the one month still applies.
    EXPECT_EQ(nextDueDate(QDate(2024, 1, 31), 0, 1, QString(), QStringLiteral("x"),
                          [&](const QString& text) { failed << text; }),
              QDate(2024, 2, 29));
    EXPECT_EQ(failed.size(), 2);
}

TEST_P(SerialCheckIn, MonthlyIssuesMoveTheDueDateByTheCalendar)
{
    dueOn(QDate(2023, 1, 31));
    EXPECT_TRUE(checkInIssue(db, brn, CheckIn::Received, told).error.isEmpty());
    EXPECT_EQ(serialDate("LastIssue"), QDate(2023, 1, 31));
    EXPECT_EQ(serialDate("NextIssue"), QDate(2023, 2, 28));
    checkInIssue(db, brn, CheckIn::Received, told);
    // The step starts from the stored 28 February, so the original 31st is not restored. LastIssue
    // takes the old due date, not today's.
    EXPECT_EQ(serialDate("NextIssue"), QDate(2023, 3, 28));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(SerialCheckIn, SkipThenReceivedAddTwoIssues)
{
    dueOn(QDate(2024, 1, 31));
    // A skipped issue uses up a number and gets a stock row too, so the received one that follows
    // is 501.
    EXPECT_EQ(checkInIssue(db, brn, CheckIn::Skipped, told).accNo, QStringLiteral("500"));
    EXPECT_EQ(checkInIssue(db, brn, CheckIn::Received, told).accNo, QStringLiteral("501"));
    const auto issues =
        db::rows(db, QStringLiteral("SELECT AccNo, BarCode, Shelf, Status, IssueStatus, IssueDate FROM STOCK"
                                    " ORDER BY AccNo"));
    ASSERT_EQ(issues.size(), 2u);
    const struct {
        const char* accNo;
        const char* status;
        int issueStatus;
        QDate date;
    } expected[] = {{"500", "9", 0, QDate(2024, 1, 31)}, {"501", "0", 1, QDate(2024, 2, 29)}};
    // The skipped issue has status 9 and issue status 0, the received one 0 and 1. Each carries
    // the date it was due, not the day it was checked in.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(issues[i].value(0).toString(), QLatin1String(expected[i].accNo));
        EXPECT_EQ(issues[i].value(1).toString(), QLatin1String(expected[i].accNo));
        EXPECT_EQ(issues[i].value(2).toString(), QStringLiteral("PERIODICALS"));
        EXPECT_EQ(issues[i].value(3).toString(), QLatin1String(expected[i].status));
        EXPECT_EQ(issues[i].value(4).toInt(), expected[i].issueStatus);
        EXPECT_EQ(db::readDate(issues[i].value(5)), expected[i].date);
    }
}

TEST_P(SerialCheckIn, FailedIssueKeepsTheScheduleAndUsesTheNumber)
{
    dueOn(QDate(2024, 1, 31));
    // Occupies the number the counter will hand out next, so adding the issue must fail.
    addCopy(QStringLiteral("500"), brn);
    const CheckInResult result = checkInIssue(db, brn, CheckIn::Received, told);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(serialDate("LastIssue").isNull());
    EXPECT_EQ(serialDate("NextIssue"), QDate(2024, 1, 31));
    // The counter moves on although the issue was refused. Otherwise the retry below would meet
    // the same taken number again.
    EXPECT_EQ(nextAccNo(), 501);
    EXPECT_TRUE(checkInIssue(db, brn, CheckIn::Received, told).error.isEmpty());
}

TEST_P(SerialCheckIn, FailedStepIsToldWhileNothingIsLocked)
{
    dueOn(QDate(2024, 1, 31));
    // Without a number of weeks that step fails, which makes checkInIssue call back in the middle
    // of its work.
    db::execute(db, QStringLiteral("UPDATE SERIALS SET FreqWW = NULL"));
    const db::Database other = fixture.connectAgain();
    bool otherWrote = false;
    // Writes to the same SERIALS row over a second connection during the callback. A lock held by
    // the check-in at that moment would keep the update from changing its one row.
    StepFailed writeMeanwhile = [&](const QString& text) {
        failures << text;
        otherWrote = db::execute(other, QStringLiteral("UPDATE SERIALS SET Comments = 'x'")) == 1;
    };
    EXPECT_TRUE(checkInIssue(db, brn, CheckIn::Received, writeMeanwhile).error.isEmpty());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("FreqWW")));
    EXPECT_TRUE(otherWrote);
    // The failed weeks step does not hold up the month: 31 January still becomes 29 February.
    EXPECT_EQ(serialDate("NextIssue"), QDate(2024, 2, 29));
}

} // namespace

FOLIVAR_BOTH_ENGINES(SerialCheckIn);

} // namespace folivar::test
