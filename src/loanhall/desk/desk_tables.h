#pragma once

#include "loanhall/rules/loan_calendar.h"
#include "platform/db/database.h"

#include <QSqlRecord>

#include <optional>
#include <vector>

namespace folivar::loanhall {

// What the desk reads once at start-up and keeps until the program ends:
// every stock status, the WORKINGDAYS row (none when the table is empty) and
// the holidays. Calendar changes made meanwhile are seen at the next start.
struct DeskTables {
    std::vector<QSqlRecord> stockStatuses;
    std::optional<WorkingDaysRow> workingDays;
    std::vector<QDate> holidays;

    LoanCalendar calendar() const { return LoanCalendar(workingDays, holidays); }
};

// Reads the three tables in this order: STOCKSTATUS, WORKINGDAYS, HOLIDAYS.
// Throws db::DbError with the engine's text.
DeskTables ReadDeskTables(const db::Database& db);

} // namespace folivar::loanhall
