#include "days_overdue.h"

#include <algorithm>

namespace folivar {

RuleResult<int> CountDaysOverdue(const LoanCalendar& calendar, QDate due, const QDateTime& now)
{
    const QDate today = now.date();
    if (today.year() - due.year() > 1)
        return RuleResult<int>::success(int(due.daysTo(today)));

    QStringList notes;
    int openDays = 0;
    for (QDate day = due; day <= today; day = day.addDays(1)) {
        const WeekdayRead read = calendar.weekday(day);
        if (read == WeekdayRead::Unreadable)
            notes << missingWorkingDaysNote();
        const bool open = read == WeekdayRead::Open || read == WeekdayRead::Unreadable;
        if (open && !calendar.isHoliday(day))
            ++openDays;
    }
    // Counting the due date's own day and then taking one off would give -1
    // for a loan due on a closed day and returned on the next closed day.
    return RuleResult<int>::success(std::max(openDays - 1, 0), notes);
}

} // namespace folivar
