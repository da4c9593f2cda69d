/*
 * Reads the desk's start-up tables into one value, keeping empty calendar fields apart from real
 * ones.
 */
#include "desk_tables.h"

#include "platform/db/sql.h"

namespace folivar::loanhall {

namespace {

// NULL stays nullopt; toBool() alone would turn it into false.
std::optional<bool> flag(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toBool();
}

} // namespace

DeskTables ReadDeskTables(const db::Database& db)
{
    DeskTables tables;
    tables.stockStatuses = db::rows(db, QStringLiteral("SELECT * FROM STOCKSTATUS"));
    const auto workingDays = db::rows(
        db, QStringLiteral("SELECT Day0, Day1, Day2, Day3, Day4, Day5, Day6, NoIssueAfter FROM WORKINGDAYS"));
    if (!workingDays.empty()) {
        const QSqlRecord& row = workingDays.front();
        WorkingDaysRow days;
        // Fields are read by position: 0 to 6 are Day0 to Day6 and 7 is NoIssueAfter, so the
        // column order in the SELECT must not change.
        for (int day = 0; day < 7; ++day)
            days.days[size_t(day)] = flag(row.value(day));
        if (!row.value(7).isNull())
            days.noIssueAfter = db::readDate(row.value(7));
        tables.workingDays = days;
    }
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT Date FROM HOLIDAYS")))
        tables.holidays.push_back(db::readDate(row.value(0)));
    return tables;
}

} // namespace folivar::loanhall
