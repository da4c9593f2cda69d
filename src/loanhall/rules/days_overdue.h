#pragma once

#include "loan_calendar.h"
#include "rule_result.h"

#include <QDate>
#include <QDateTime>

namespace folivar {

// The days a loan due on `due` and returned at `now` is overdue. When now's
// year is more than one past the due date's year, the calendar days between
// the two; otherwise the open days after the due date up to and including
// today, where an empty weekday column counts as closed (a due date on a
// closed day therefore counts one less). Never below 0.
// Without a WORKINGDAYS row each day of the span gives a note and counts
// unless it is a holiday.
RuleResult<int> CountDaysOverdue(const LoanCalendar& calendar, QDate due, const QDateTime& now);

} // namespace folivar
