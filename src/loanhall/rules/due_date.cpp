#include "due_date.h"

namespace folivar {

namespace {

// Moves the day on until it is open: past closed weekdays, then past a
// holiday and round again. An unreadable weekday counts as open.
QDate firstOpenDay(const LoanCalendar& calendar, QDate day, QStringList& notes)
{
    for (;;) {
        for (;;) {
            const WeekdayRead read = calendar.weekday(day);
            if (read == WeekdayRead::Unreadable)
                notes << missingWorkingDaysNote();
            if (read != WeekdayRead::Closed)
                break;
            day = day.addDays(1);
        }
        if (!calendar.isHoliday(day))
            return day;
        day = day.addDays(1);
    }
}

void applyLimit(QDate& due, const std::optional<QDate>& limit)
{
    if (limit && due > *limit)
        due = *limit;
}

} // namespace

RuleResult<QDate> CalcDueDate(const LoanCalendar& calendar, const QDateTime& now, bool overnight,
                              const LendingPrivileges& privileges, const IssueLimits& limits)
{
    int loanDays = 1;
    if (!overnight) {
        if (!privileges.days)
            return RuleResult<QDate>::failure(missingPrivilegeError(QStringLiteral("Days")));
        loanDays = *privileges.days;
    }
    if (!calendar.hasOpenWeekday())
        return RuleResult<QDate>::failure(
            QStringLiteral("The working days (WORKINGDAYS) have no open weekday, so no due date can be found."));

    // Whole days are added to the calendar day: the time of day only ever
    // decides a comparison with a whole-day limit on the same day, which
    // gives that day either way.
    QStringList notes;
    QDate due = firstOpenDay(calendar, now.date().addDays(loanDays), notes);
    if (calendar.hasWorkingDaysRow())
        applyLimit(due, calendar.noIssueAfter());
    else
        notes << missingWorkingDaysNote();
    applyLimit(due, limits.memberType);
    applyLimit(due, limits.pubType);
    return RuleResult<QDate>::success(due, notes);
}

} // namespace folivar
