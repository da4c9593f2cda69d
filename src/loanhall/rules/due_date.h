#pragma once

#include "lending_privileges.h"
#include "loan_calendar.h"
#include "rule_result.h"

#include <QDate>
#include <QDateTime>

namespace folivar {

// The due date of a loan issued or renewed at `now`: now plus one day for
// overnight stock (an empty Overnight reads as false), else plus the loan
// days, moved on past closed weekdays (an empty weekday column counts as
// open) and holidays, then capped by the library's, the member type's and
// the publication type's NoIssueAfter in that order. A capped date is not
// moved again: it may be closed or past. The result has no time of day.
// Fails when the loan days are needed and empty, and at once when no weekday
// is open. Without a WORKINGDAYS row every weekday read and the library's
// limit read give a note; such a day counts as open and the limit caps
// nothing.
RuleResult<QDate> CalcDueDate(const LoanCalendar& calendar, const QDateTime& now, bool overnight,
                              const LendingPrivileges& privileges, const IssueLimits& limits);

} // namespace folivar
