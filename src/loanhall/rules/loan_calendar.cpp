/*
 * Answers the loan rules' questions about a day from the WORKINGDAYS row and the holiday dates.
 * The constructor drops invalid dates and leaves sorted, unique day numbers, which isHoliday needs
 * for its binary search. A missing row reads as Unreadable and an empty column as Empty; the
 * caller decides whether such a day counts as open.
 */
#include "loan_calendar.h"

#include <algorithm>

namespace folivar {

LoanCalendar::LoanCalendar(std::optional<WorkingDaysRow> workingDays, const std::vector<QDate>& holidays)
    : workingDays_(std::move(workingDays))
{
    holidays_.reserve(holidays.size());
    for (const QDate& day : holidays) {
        if (day.isValid())
            holidays_.push_back(day.toJulianDay());
    }
    std::sort(holidays_.begin(), holidays_.end());
    holidays_.erase(std::unique(holidays_.begin(), holidays_.end()), holidays_.end());
}

WeekdayRead LoanCalendar::weekday(QDate day) const
{
    if (!workingDays_)
        return WeekdayRead::Unreadable;
    const std::optional<bool>& column = workingDays_->days[size_t(weekdayColumn(day))];
    if (!column)
        return WeekdayRead::Empty;
    return *column ? WeekdayRead::Open : WeekdayRead::Closed;
}

bool LoanCalendar::isHoliday(QDate day) const
{
    return std::binary_search(holidays_.begin(), holidays_.end(), day.toJulianDay());
}

std::optional<QDate> LoanCalendar::noIssueAfter() const
{
    return workingDays_ ? workingDays_->noIssueAfter : std::nullopt;
}

bool LoanCalendar::hasOpenWeekday() const
{
    if (!workingDays_)
        return true;
    // An empty optional also differs from false, so only seven closed columns give false.
    return std::any_of(workingDays_->days.begin(), workingDays_->days.end(),
                       [](const std::optional<bool>& column) { return column != false; });
}

QString missingWorkingDaysNote()
{
    return QStringLiteral("The working days (WORKINGDAYS) have no row.");
}

int weekdayColumn(QDate day)
{
    // Qt numbers Monday 1 to Sunday 7, so 7 % 7 puts Sunday at 0.
    return day.dayOfWeek() % 7;
}

} // namespace folivar
