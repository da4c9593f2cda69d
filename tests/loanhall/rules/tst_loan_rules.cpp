/*
 * Checks the due date, the overdue count and the fine against tables of worked cases, mostly
 * around January 2024. Each case builds a calendar or a set of lending rules, calls one rule
 * function and compares its value, and often its notes or error, with what is expected. The rules
 * return a result that may be refused, so the tests check ok() before they rely on the value. One
 * test changes the process's time zone and restores it through a guard.
 */
#include "calendar_pattern.h"

#include "loanhall/rules/days_overdue.h"
#include "loanhall/rules/due_date.h"
#include "loanhall/rules/overdue_fine.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace folivar;
using folivar::testing::makeCalendar;

namespace {

// January 2024: the 8th is a Monday.
QDate jan(int day) { return QDate(2024, 1, day); }
// Local time, so the moment it stands for depends on the zone in force when it is built.
QDateTime at(QDate day, int hour = 9, int minute = 0) { return QDateTime(day, QTime(hour, minute)); }

const char* const WeekendsClosed = "xooooox";
const char* const AllOpen = "ooooooo";
const char* const NoRow = nullptr;

// Only the loan days are set; the other rule values stay at their defaults, which is enough for
// CalcDueDate.
LendingPrivileges loanDays(int days)
{
    LendingPrivileges p;
    p.days = days;
    return p;
}

// The text must be a valid amount, as the parsed result is dereferenced at once.
Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Sets the process's time zone for one test and puts the old one back.
class ZoneGuard {
public:
    // Both members are read in the initialiser list, before the body overwrites TZ.
    explicit ZoneGuard(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps its own copy of the zone and takes up a changed TZ for certain only
        // after tzset.
        tzset();
    }
    ~ZoneGuard()
    {
        // An unset TZ must be removed again rather than set to an empty value, which the C library
        // treats differently.
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Needed beside old_, because qgetenv returns an empty array both for an unset variable and
    // for an empty one.
    bool had_;
    QByteArray old_;
};

} // namespace

// The search starts at today plus the loan days, or at tomorrow for overnight stock, and moves on
// past closed weekdays and holidays. From Tuesday 9 January, 4 days reach Saturday the 13th; the
// weekend is closed, so the loan is due on Monday the 15th, or on the 16th when the 15th is a
// holiday. The limits are applied after that search and may only bring the date forward, so a
// limit on a closed Sunday is kept as it is.
TEST(DueDate, MovesPastClosedDaysAndCapsByTheLimits)
{
    const struct {
        const char* what;
        const char* week;
        std::vector<QDate> holidays;
        // This limit travels inside the calendar's row, while the ones in limits are passed to
        // CalcDueDate directly.
        std::optional<QDate> libraryLimit;
        QDateTime now;
        bool overnight;
        int days;
        IssueLimits limits;
        QDate expected;
    } cases[] = {
        {"Monday morning, 7 days", WeekendsClosed, {}, {}, at(jan(8)), false, 7, {}, jan(15)},
        {"Tuesday, 4 days, onto a closed Saturday", WeekendsClosed, {}, {}, at(jan(9)), false, 4, {}, jan(15)},
        {"that Monday a holiday", WeekendsClosed, {jan(15)}, {}, at(jan(9)), false, 4, {}, jan(16)},
        {"that Monday a holiday, issued at 16:45", WeekendsClosed, {jan(15)}, {}, at(jan(9), 16, 45), false, 4, {},
         jan(16)},
        {"overnight on a Friday", WeekendsClosed, {}, {}, at(jan(12)), true, 0, {}, jan(15)},
        {"overnight ignores the loan days", WeekendsClosed, {}, {}, at(jan(8)), true, 30, {}, jan(9)},
        {"only Sunday closed, overnight on Saturday", "xoooooo", {}, {}, at(jan(13)), true, 0, {}, jan(15)},
        {"overnight before a holiday that precedes a closed weekend", WeekendsClosed, {jan(12)}, {}, at(jan(11)), true,
         0, {}, jan(15)},
        {"holidays in a row after a weekend", WeekendsClosed, {jan(15), jan(16)}, {}, at(jan(12)), true, 0, {}, jan(17)},
        {"an empty weekday is open", "xooooo-", {}, {}, at(jan(12)), true, 0, {}, jan(13)},
        {"a publication-type limit on a Sunday stands", WeekendsClosed, {}, {}, at(jan(8)), false, 14,
         {std::nullopt, jan(14)}, jan(14)},
        {"a library limit before today gives that day", WeekendsClosed, {}, jan(1), at(jan(8)), false, 7, {}, jan(1)},
        {"the earliest limit wins", WeekendsClosed, {}, jan(20), at(jan(8)), false, 14, {jan(18), jan(19)}, jan(18)},
        {"the earliest limit wins in any order", WeekendsClosed, {}, jan(19), at(jan(8)), false, 14,
         {jan(20), jan(17)}, jan(17)},
        {"limits after the due date cap nothing", WeekendsClosed, {}, jan(30), at(jan(8)), false, 7,
         {jan(30), jan(30)}, jan(15)},
        {"a limit on the due day itself", WeekendsClosed, {}, {}, at(jan(8), 18), false, 7, {jan(15), std::nullopt},
         jan(15)},
        {"empty limits cap nothing", AllOpen, {}, {}, at(jan(8)), false, 40, {}, QDate(2024, 2, 17)},
        {"over a leap day", AllOpen, {}, {}, at(QDate(2024, 2, 25)), false, 7, {}, QDate(2024, 3, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LoanCalendar calendar = makeCalendar(c.week, c.holidays, c.libraryLimit);
        const auto due = CalcDueDate(calendar, c.now, c.overnight, loanDays(c.days), c.limits);
        ASSERT_TRUE(due.ok()) << due.error().toStdString();
        EXPECT_EQ(due.value(), c.expected) << due.value().toString(Qt::ISODate).toStdString();
        // Notes come from reading a calendar that has no row; each case here has one, so no note
        // may appear.
        EXPECT_TRUE(due.notes().isEmpty());
    }
}

// The times run from the first to the last millisecond of the day. Both limits equal the expected
// day, so the hour of issue must not tip the comparison with a limit either.
TEST(DueDate, IsTheSameDayWhateverTheHourOfIssue)
{
    const LoanCalendar calendar = makeCalendar(WeekendsClosed);
    for (const QTime& time : {QTime(0, 0), QTime(0, 0, 1), QTime(12, 0), QTime(16, 45), QTime(23, 59, 59, 999)}) {
        const auto due = CalcDueDate(calendar, QDateTime(jan(9), time), false, loanDays(4), {jan(15), jan(15)});
        ASSERT_TRUE(due.ok());
        EXPECT_EQ(due.value(), jan(15)) << time.toString().toStdString();
    }
}

TEST(DueDate, AddsCalendarDaysAcrossTheClockChange)
{
    // Clocks in London go forward at 01:00 on Sunday 31 March 2024; seven
    // times 24 hours from 23:30 the Sunday before would reach Monday.
    ZoneGuard zone("Europe/London");
    // The guard above must be in place before this QDateTime is built, since it is read as local
    // time.
    const auto due = CalcDueDate(makeCalendar(AllOpen), QDateTime(QDate(2024, 3, 24), QTime(23, 30)), false,
                                 loanDays(7), {});
    ASSERT_TRUE(due.ok());
    EXPECT_EQ(due.value(), QDate(2024, 3, 31));
}

// The loan starts on Sunday the 7th, so the search begins on the 14th. With holidays on the 14th
// and 15th it examines three days and stops at the 16th: three notes, and a fourth for the
// library's limit. In the last case the search examines the 14th and 15th before the limit brings
// the date back to the 12th, so the cap saves no notes.
TEST(DueDate, WithoutAWorkingDaysRowEveryDayIsOpenAndEachReadGivesANote)
{
    const struct {
        const char* what;
        std::vector<QDate> holidays;
        IssueLimits limits;
        QDate expected;
        int notes;  // one per day examined, one for the library's limit
    } cases[] = {
        {"an open Sunday", {}, {}, jan(14), 2},
        {"two holidays to pass", {jan(14), jan(15)}, {}, jan(16), 4},
        {"the type limits still cap", {jan(14)}, {jan(12), std::nullopt}, jan(12), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto due = CalcDueDate(makeCalendar(NoRow, c.holidays), at(jan(7)), false, loanDays(7), c.limits);
        ASSERT_TRUE(due.ok());
        EXPECT_EQ(due.value(), c.expected);
        ASSERT_EQ(due.notes().size(), c.notes);
        for (const QString& note : due.notes())
            EXPECT_EQ(note, missingWorkingDaysNote());
    }
}

TEST(DueDate, RefusesMissingLoanDaysAndACalendarWithoutAnOpenWeekday)
{
    const LoanCalendar weekends = makeCalendar(WeekendsClosed);
    const auto noDays = CalcDueDate(weekends, at(jan(8)), false, LendingPrivileges{}, {});
    EXPECT_FALSE(noDays.ok());
    EXPECT_TRUE(noDays.error().contains(QStringLiteral("Days")));
    // Overnight stock does not read the loan days.
    EXPECT_TRUE(CalcDueDate(weekends, at(jan(8)), true, LendingPrivileges{}, {}).ok());

    // With all seven weekdays closed no date can be found, so both the overnight and the ordinary
    // path must refuse.
    for (bool overnight : {false, true}) {
        const auto closed = CalcDueDate(makeCalendar("xxxxxxx"), at(jan(8)), overnight, loanDays(7), {});
        EXPECT_FALSE(closed.ok());
        EXPECT_TRUE(closed.error().contains(QStringLiteral("open weekday")));
    }
    // One empty weekday is open for due dates.
    const auto oneEmpty = CalcDueDate(makeCalendar("xxx-xxx"), at(jan(8)), false, loanDays(7), {});
    ASSERT_TRUE(oneEmpty.ok());
    // Seven days from Monday the 8th reach Monday the 15th; the first Wednesday from there is the
    // 17th.
    EXPECT_EQ(oneEmpty.value(), jan(17));
}

// Where the years differ by at most one, the expected counts equal the open days from the due date
// to today, both included, less one and not below zero. From Monday 8 to Monday 15 January six
// weekdays are open, which gives 5; due on Saturday the 13th and returned on the 15th, one is
// open, which gives 0. From a year difference of two, plain calendar days count: 31 December 2021
// to 1 January 2023 gives 366, though the longer span of 728 days within a difference of one gives
// 520 open days.
TEST(DaysOverdue, CountsOpenDaysAfterTheDueDateOrCalendarDaysAcrossYears)
{
    const struct {
        const char* what;
        const char* week;
        std::vector<QDate> holidays;
        QDate due;
        QDateTime now;
        int expected;
    } cases[] = {
        {"Monday to Wednesday, all open", AllOpen, {}, jan(8), at(jan(10)), 2},
        {"Monday to the next Monday, weekends closed", WeekendsClosed, {}, jan(8), at(jan(15)), 5},
        {"due on a closed Saturday, returned Monday", WeekendsClosed, {}, jan(13), at(jan(15)), 0},
        {"due on a closed Saturday, returned Sunday", WeekendsClosed, {}, jan(13), at(jan(14)), 0},
        {"the time of return does not count", WeekendsClosed, {}, jan(8), at(jan(15), 23, 59), 5},
        {"empty weekdays are closed", "-ooooo-", {}, jan(8), at(jan(15)), 5},
        {"a holiday on the new year", WeekendsClosed, {QDate(2024, 1, 1)}, QDate(2023, 12, 29),
         at(QDate(2024, 1, 2)), 1},
        {"year difference 1: open days", WeekendsClosed, {}, QDate(2023, 1, 2), at(QDate(2024, 12, 30)), 520},
        {"31 December to 1 January two years on", WeekendsClosed, {QDate(2022, 12, 25)}, QDate(2021, 12, 31),
         at(QDate(2023, 1, 1)), 366},
        {"the same over a leap year", WeekendsClosed, {}, QDate(2023, 12, 31), at(QDate(2025, 1, 1)), 367},
        {"more than two years", WeekendsClosed, {}, QDate(2021, 1, 15), at(QDate(2023, 5, 15)), 850},
        {"ninety years back", WeekendsClosed, {}, QDate(1934, 1, 1), at(jan(1)), 32872},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto days = CountDaysOverdue(makeCalendar(c.week, c.holidays), c.due, c.now);
        ASSERT_TRUE(days.ok());
        EXPECT_EQ(days.value(), c.expected);
        EXPECT_TRUE(days.notes().isEmpty());
    }
}

// Weekends count here because no row closes them. Of the eight days seven are not holidays, and
// less one that makes 6; the holiday itself still gives its note.
TEST(DaysOverdue, WithoutAWorkingDaysRowEachDayGivesANoteAndCountsUnlessAHoliday)
{
    // Monday 8 to Monday 15 January: eight days examined, Wednesday a holiday.
    const auto days = CountDaysOverdue(makeCalendar(NoRow, {jan(10)}), jan(8), at(jan(15)));
    ASSERT_TRUE(days.ok());
    EXPECT_EQ(days.value(), 6);
    EXPECT_EQ(days.notes(), QStringList(8, missingWorkingDaysNote()));

    // Across more than a year the calendar is not read at all.
    const auto years = CountDaysOverdue(makeCalendar(NoRow), QDate(2021, 12, 31), at(QDate(2023, 1, 1)));
    EXPECT_EQ(years.value(), 366);
    EXPECT_TRUE(years.notes().isEmpty());
}

// Within the grace days nothing is due. After them the expected fine is the amount times one plus
// the whole periods in the chargeable days. With 2 grace days and 7 days per fine, day 8 has 6
// chargeable days and costs 0.50, while day 9 has 7 and already costs 1.00. A period of zero or
// less works as one day: 3 chargeable days at 0.20 make four fines, 0.80.
TEST(OverdueFine, ChargesEachPeriodBegunAfterTheGraceDays)
{
    const struct {
        int grace;
        const char* fine;
        int perFine;
        int days;
        const char* expected;
        int chargeable;
    } cases[] = {
        {2, "0.50", 7, 0, "0.0000", 0},   {2, "0.50", 7, 2, "0.0000", 0},   {2, "0.50", 7, 3, "0.5000", 1},
        {2, "0.50", 7, 8, "0.5000", 6},   {2, "0.50", 7, 9, "1.0000", 7},   {2, "0.50", 7, 16, "1.5000", 14},
        {0, "0.20", 0, 3, "0.8000", 3},   {0, "0.20", -1, 3, "0.8000", 3},  {0, "0.10", 1, 2, "0.3000", 2},
        {5, "0.50", 7, -3, "0.0000", 0},  {0, "0.0001", 1, 40000, "4.0001", 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "grace " << c.grace << ", fine " << c.fine << " per " << c.perFine
                                          << " days, " << c.days << " days overdue");
        // Filled by position: loan days, grace days, fine, days per fine.
        const LendingPrivileges rules{std::nullopt, c.grace, money(c.fine), c.perFine};
        const auto fine = CalcOverdueFine(rules, c.days);
        ASSERT_TRUE(fine.ok()) << fine.error().toStdString();
        EXPECT_EQ(fine.value().fine.toString(), QString::fromLatin1(c.expected));
        EXPECT_EQ(fine.value().chargeableDays, c.chargeable);
    }
}

// The grace days are read even for a loan that is 0 days overdue. The fine and its period are read
// only past the grace days, so with 2 of them day 2 succeeds without either and day 3 is refused.
// The loan days play no part.
TEST(OverdueFine, RefusesMissingRuleValuesOnlyWhereTheyAreRead)
{
    const LendingPrivileges full{7, 2, money("0.50"), 7};
    const struct {
        const char* what;
        LendingPrivileges rules;
        int days;
        const char* missing;  // nullptr: the fine is worked out
    } cases[] = {
        {"no grace days", {7, std::nullopt, money("0.50"), 7}, 0, "DaysGrace"},
        {"no days per fine", {7, 2, money("0.50"), std::nullopt}, 3, "DaysPerFine"},
        {"no fine", {7, 2, std::nullopt, 7}, 3, "Fine"},
        {"no fine and no days per fine within the grace days", {7, 2, std::nullopt, std::nullopt}, 2, nullptr},
        {"no loan days", {std::nullopt, 2, money("0.50"), 7}, 3, nullptr},
        {"everything there", full, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fine = CalcOverdueFine(c.rules, c.days);
        if (c.missing) {
            ASSERT_FALSE(fine.ok());
            // The whole message is compared, so it must name the missing value exactly.
            EXPECT_EQ(fine.error(), missingPrivilegeError(QString::fromLatin1(c.missing)));
        } else {
            EXPECT_TRUE(fine.ok()) << fine.error().toStdString();
        }
    }
}
