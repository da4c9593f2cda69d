// Properties of the loan rules over random calendars, issue times, loan days
// and limits. The seed is printed with every failure; set
// FOLIVAR_LOAN_RULES_SEED to run one again.
#include "calendar_pattern.h"

#include "loanhall/rules/days_overdue.h"
#include "loanhall/rules/due_date.h"
#include "loanhall/rules/overdue_fine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace folivar;

namespace {

// Rounds for each property. The loops also stop at the first failure, so that a single failing
// case is printed.
constexpr int Rounds = 400;

// A value that is not a whole unsigned number counts as not given, and a random seed is drawn
// instead.
std::uint64_t seedForRun()
{
    bool given = false;
    const qulonglong seed = qEnvironmentVariable("FOLIVAR_LOAN_RULES_SEED").toULongLong(&given);
    return given ? seed : std::random_device{}();
}

// One random case: the calendar as its pattern and holidays, so that a
// failure can print what it was run on.
struct RandomCalendar {
    std::string week;  // empty: no WORKINGDAYS row
    std::vector<QDate> holidays;

    // The same shape can be built again with another limit or, through a copy, with more holidays.
    // An empty week has to become a null pattern, because an empty string would fail the check for
    // seven letters.
    LoanCalendar make(std::optional<QDate> noIssueAfter = std::nullopt) const
    {
        return folivar::testing::makeCalendar(week.empty() ? nullptr : week.c_str(), holidays, noIssueAfter);
    }
    std::string describe() const
    {
        std::ostringstream out;
        out << "week " << (week.empty() ? "(no row)" : week) << ", holidays";
        for (const QDate& day : holidays)
            out << ' ' << day.toString(Qt::ISODate).toStdString();
        return out.str();
    }
};

// Draws every random value from one engine, so a seed stands for the whole sequence of draws.
// Adding, removing or moving a draw changes the cases that follow it, and an old seed then no
// longer brings back its failure.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : engine_(seed) {}

    // Both ends are included, and low must not exceed high.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    QDate dayNear(QDate base, int spread) { return base.addDays(between(-spread, spread)); }

    // At least one weekday holds true; now and then no row at all.
    RandomCalendar calendar(QDate around)
    {
        RandomCalendar c;
        if (!chance(10)) {
            c.week = "xxxxxxx";
            // Each placeholder is overwritten with one of the three letters at equal odds.
            for (char& letter : c.week)
                letter = "ox-"[between(0, 2)];
            // Forces an open weekday, since CalcDueDate refuses a calendar without one and the
            // property expects a result each time.
            c.week[size_t(between(0, 6))] = 'o';
        }
        const int count = between(0, 80);
        // The same day may come up twice, and a holiday may fall on a closed weekday.
        for (int i = 0; i < count; ++i)
            c.holidays.push_back(dayNear(around, 400));
        return c;
    }

private:
    std::mt19937_64 engine_;
};

QDate base() { return QDate(2024, 1, 1); }

// A day on which a due date may fall, and a day the overdue count counts.
bool openForDueDate(const LoanCalendar& calendar, QDate day)
{
    // A weekday left empty passes here, but not in countedOverdue: the due date treats it as open,
    // the overdue count as closed.
    return calendar.weekday(day) != WeekdayRead::Closed && !calendar.isHoliday(day);
}
bool countedOverdue(const LoanCalendar& calendar, QDate day)
{
    const WeekdayRead read = calendar.weekday(day);
    return (read == WeekdayRead::Open || read == WeekdayRead::Unreadable) && !calendar.isHoliday(day);
}

class LoanRuleProperties : public ::testing::Test {
protected:
    // Must stay declared before random, which is initialised from it. Each test has its own
    // fixture object, so with the seed set in the environment every property starts from the same
    // engine state.
    const std::uint64_t seed = seedForRun();
    Generator random{seed};
};

} // namespace

// Restates the rule as a plain check instead of a second search: the due date is open and no day
// from the start up to it is. The limits are left out at first, so that the uncapped date is known
// when they are added.
TEST_F(LoanRuleProperties, DueDateIsTheFirstOpenDayOrTheEarliestLimit)
{
    for (int round = 0; round < Rounds && !HasFailure(); ++round) {
        const RandomCalendar shape = random.calendar(base());
        const LoanCalendar calendar = shape.make();
        const QDateTime now(random.dayNear(base(), 200), QTime(random.between(0, 23), random.between(0, 59)));
        const bool overnight = random.chance(20);
        const int days = random.between(0, 60);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << shape.describe() << ", now "
                                          << now.toString(Qt::ISODate).toStdString() << ", overnight " << overnight
                                          << ", days " << days);
        LendingPrivileges rules;
        rules.days = days;
        const auto due = CalcDueDate(calendar, now, overnight, rules, {});
        ASSERT_TRUE(due.ok()) << due.error().toStdString();

        // The first day the search may choose; with 0 loan days that is the day of issue itself.
        const QDate start = now.date().addDays(overnight ? 1 : days);
        // Stops the test here if the date lies too early, as the loop and the note count below
        // both rely on this order.
        ASSERT_GE(due.value(), start);
        EXPECT_TRUE(openForDueDate(calendar, due.value()));
        for (QDate day = start; day < due.value(); day = day.addDays(1))
            EXPECT_FALSE(openForDueDate(calendar, day)) << day.toString(Qt::ISODate).toStdString();
        // Without a row: one note per day examined and one for the library's limit.
        const qsizetype notes = calendar.hasWorkingDaysRow() ? 0 : start.daysTo(due.value()) + 2;
        EXPECT_EQ(due.notes().size(), notes);

        // More loan days must not bring the due date forward. For overnight stock both dates are
        // equal, as the days are not read.
        LendingPrivileges longer = rules;
        longer.days = days + random.between(1, 30);
        EXPECT_GE(CalcDueDate(calendar, now, overnight, longer, {}).value(), due.value())
            << "longer by " << (*longer.days - days);

        // Limits lie up to 40 days either side of the start, so they fall before, on and after the
        // due date.
        const std::optional<QDate> library = random.chance(50) ? std::optional(random.dayNear(start, 40)) : std::nullopt;
        IssueLimits limits;
        if (random.chance(50))
            limits.memberType = random.dayNear(start, 40);
        if (random.chance(50))
            limits.pubType = random.dayNear(start, 40);
        SCOPED_TRACE(::testing::Message()
                     << "limits " << (library ? library->toString(Qt::ISODate).toStdString() : "-") << ' '
                     << (limits.memberType ? limits.memberType->toString(Qt::ISODate).toStdString() : "-") << ' '
                     << (limits.pubType ? limits.pubType->toString(Qt::ISODate).toStdString() : "-"));
        const auto capped = CalcDueDate(shape.make(library), now, overnight, rules, limits);
        QDate earliest = due.value();
        // Without a row the calendar cannot hold the library's limit, so only the other two may
        // cap the date.
        for (const std::optional<QDate>& limit : {calendar.hasWorkingDaysRow() ? library : std::nullopt,
                                                  limits.memberType, limits.pubType}) {
            if (limit)
                earliest = std::min(earliest, *limit);
        }
        // No check for an open day here: a limit stands even where it falls on a closed one.
        EXPECT_EQ(capped.value(), earliest);
    }
}

TEST_F(LoanRuleProperties, DaysOverdueNeverExceedCalendarDays)
{
    for (int round = 0; round < Rounds && !HasFailure(); ++round) {
        const RandomCalendar shape = random.calendar(base());
        const LoanCalendar calendar = shape.make();
        const QDate due = random.dayNear(base(), 300);
        // Up to 900 days, so that both ways of counting occur: open days while the years differ by
        // at most one, calendar days beyond that.
        const QDateTime now(due.addDays(random.between(0, 900)), QTime(random.between(0, 23), 0));
        const QDate today = now.date();
        const int calendarDays = int(due.daysTo(today));
        // Compares year numbers, not elapsed time: 31 December 2021 to 1 January 2023 is already
        // too far apart.
        const bool nearYears = today.year() - due.year() <= 1;
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << shape.describe() << ", due "
                                          << due.toString(Qt::ISODate).toStdString() << ", now "
                                          << now.toString(Qt::ISODate).toStdString());

        const auto days = CountDaysOverdue(calendar, due, now);
        ASSERT_TRUE(days.ok());
        EXPECT_GE(days.value(), 0);
        // The span holds one day more than calendarDays, as both ends are in it, but the count
        // takes one off.
        EXPECT_LE(days.value(), calendarDays);
        if (!nearYears) {
            EXPECT_EQ(days.value(), calendarDays);
        }
        // The due date is examined too, hence the extra one: 8 to 15 January gives 8 notes.
        const qsizetype notes = nearYears && !calendar.hasWorkingDaysRow() ? calendarDays + 1 : 0;
        EXPECT_EQ(days.notes().size(), notes);

        // With each day open the two ways of counting must agree, whatever the years.
        const auto allOpen = CountDaysOverdue(folivar::testing::makeCalendar("ooooooo"), due, now);
        EXPECT_EQ(allOpen.value(), calendarDays);

        // A new holiday outside the span changes nothing; one on a counted
        // day after the due date takes that day off (a loan due on a closed
        // day and returned on its first open day stays at 0).
        std::vector<QDate> outside = shape.holidays;
        // At least one day before the due date or after today, so the new holiday is outside the
        // examined span.
        outside.push_back(random.chance(50) ? due.addDays(-random.between(1, 30)) : today.addDays(random.between(1, 30)));
        EXPECT_EQ(CountDaysOverdue(RandomCalendar{shape.week, outside}.make(), due, now).value(), days.value());

        // Calendar days are counted from here on regardless of holidays, so taking one off would
        // not hold.
        if (!nearYears)
            continue;
        std::vector<QDate> counted;
        // Starts after the due date and leaves out existing holidays, so that the chosen day
        // really changes from counted to not counted.
        for (QDate day = due.addDays(1); day <= today; day = day.addDays(1)) {
            if (countedOverdue(calendar, day))
                counted.push_back(day);
        }
        // The draw below needs at least one day, as its range would otherwise run from 0 to -1.
        if (counted.empty())
            continue;
        const QDate holiday = counted[size_t(random.between(0, int(counted.size()) - 1))];
        std::vector<QDate> inside = shape.holidays;
        inside.push_back(holiday);
        // Due on closed Saturday 13 January and returned on Monday the 15th, the count is 0;
        // making that Monday a holiday must leave 0, not -1.
        EXPECT_EQ(CountDaysOverdue(RandomCalendar{shape.week, inside}.make(), due, now).value(),
                  std::max(days.value() - 1, 0))
            << "holiday " << holiday.toString(Qt::ISODate).toStdString();
    }
}

// Walks one set of rules through days 0 to 400 and compares each fine with the one before, so a
// single drop anywhere in the range shows up.
TEST_F(LoanRuleProperties, FineRisesWithTheDaysFromZeroAfterTheGraceDays)
{
    for (int round = 0; round < Rounds && !HasFailure(); ++round) {
        LendingPrivileges rules;
        rules.daysGrace = random.between(0, 10);
        // At least 100 units, so a zero amount can only come from the grace days and the remainder
        // below has a divisor other than zero.
        rules.fine = Money::fromUnits(100 * random.between(1, 500));
        // Includes -1 and 0, which must also give a rising fine.
        rules.daysPerFine = random.between(-1, 30);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", grace " << *rules.daysGrace << ", fine "
                                          << rules.fine->toString().toStdString() << " per " << *rules.daysPerFine
                                          << " days");
        Money previous;
        for (int days = 0; days <= 400; ++days) {
            const auto fine = CalcOverdueFine(rules, days);
            ASSERT_TRUE(fine.ok()) << days;
            const Money amount = fine.value().fine;
            EXPECT_GE(amount, previous) << days << " days";
            // Checks both directions: with 2 grace days the fine is zero on day 2 and must be
            // above zero on day 3.
            EXPECT_EQ(amount == Money(), days <= *rules.daysGrace) << days << " days";
            EXPECT_EQ(fine.value().chargeableDays, std::max(days - *rules.daysGrace, 0)) << days << " days";
            // Whole periods of the fine, with no drift.
            EXPECT_EQ(amount.units() % rules.fine->units(), 0) << days << " days";
            previous = amount;
        }
    }
}
