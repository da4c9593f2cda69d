#pragma once

#include "loanhall/rules/loan_calendar.h"

#include <QDate>

#include <optional>
#include <vector>

namespace folivar::testing {

// A WORKINGDAYS row written as seven letters from Sunday to Saturday: 'o'
// open, 'x' closed, '-' empty; "xooooox" closes the weekend. A null pattern
// stands for a table without a row.
std::optional<WorkingDaysRow> weekPattern(const char* pattern, std::optional<QDate> noIssueAfter = std::nullopt);

LoanCalendar makeCalendar(const char* pattern, const std::vector<QDate>& holidays = {},
                          std::optional<QDate> noIssueAfter = std::nullopt);

} // namespace folivar::testing
