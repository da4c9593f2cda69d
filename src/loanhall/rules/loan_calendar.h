#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace folivar {

// The WORKINGDAYS row as the desk reads it at start-up. Each weekday is true
// (open), false (closed) or empty; index 0 is Sunday (Day0) to 6 Saturday
// (Day6). NoIssueAfter is the library's last allowed due date, often empty.
struct WorkingDaysRow {
    std::array<std::optional<bool>, 7> days;
    std::optional<QDate> noIssueAfter;
};

// How one weekday column reads for a given day.
enum class WeekdayRead { Open, Closed, Empty, Unreadable };

// The library's opening calendar: the one WORKINGDAYS row (or none, when the
// table is empty) and the HOLIDAYS dates. A day is open when its weekday
// column holds true and it is no holiday. Built once at start-up; later
// calendar changes reach the desk at its next start.
class LoanCalendar {
public:
    LoanCalendar(std::optional<WorkingDaysRow> workingDays, const std::vector<QDate>& holidays);

    bool hasWorkingDaysRow() const { return workingDays_.has_value(); }
    // Unreadable when there is no WORKINGDAYS row.
    WeekdayRead weekday(QDate day) const;
    bool isHoliday(QDate day) const;
    // The library-wide limit; empty without a row or without a value.
    std::optional<QDate> noIssueAfter() const;
    // False when every weekday column holds false: no due date can be found.
    bool hasOpenWeekday() const;

private:
    std::optional<WorkingDaysRow> workingDays_;
    std::vector<qint64> holidays_;  // Julian day numbers, sorted, no repeats
};

// The text handed back, in place of a database engine's, for each read of
// the missing WORKINGDAYS row.
QString missingWorkingDaysNote();

// Index of a day's weekday column: 0 for Sunday to 6 for Saturday.
int weekdayColumn(QDate day);

} // namespace folivar
