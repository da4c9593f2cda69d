/*
 * Builds loan calendars from short week patterns, so that a test can state its calendar in one
 * literal.
 */
#include "calendar_pattern.h"

#include <cstring>
#include <stdexcept>

namespace folivar::testing {

std::optional<WorkingDaysRow> weekPattern(const char* pattern, std::optional<QDate> noIssueAfter)
{
    // Without a row there is no place for noIssueAfter, so the limit is dropped too.
    if (!pattern)
        return std::nullopt;
    if (std::strlen(pattern) != 7)
        throw std::invalid_argument("a week pattern has seven letters");
    WorkingDaysRow row;
    // Other letters leave their day as the row starts it: "xxx-xxx" sets all but Wednesday.
    for (size_t i = 0; i < 7; ++i) {
        if (pattern[i] == 'o')
            row.days[i] = true;
        else if (pattern[i] == 'x')
            row.days[i] = false;
    }
    row.noIssueAfter = noIssueAfter;
    return row;
}

LoanCalendar makeCalendar(const char* pattern, const std::vector<QDate>& holidays, std::optional<QDate> noIssueAfter)
{
    return LoanCalendar(weekPattern(pattern, noIssueAfter), holidays);
}

} // namespace folivar::testing
