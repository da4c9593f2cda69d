#pragma once

#include "platform/db/database.h"

#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace folivar::shell {

// One user-defined report, a row of REPORTS: the columns in the order the
// window shows them; a column without a value holds a null QVariant.
enum UserReportColumn { ReportCategory, ReportCaption, ReportCondition, ReportFile, UserReportColumnCount };
using UserReport = std::array<QVariant, UserReportColumnCount>;

// The column names of REPORTS, in UserReportColumn order.
const QStringList& userReportColumns();

// Which rows the window shows and how they are ordered: every row by
// category and caption, by caption or by condition, or the rows of one
// category by caption. The empty category stands for rows without one.
struct UserReportSelection {
    enum class Order { CategoryAndCaption, Caption, Condition };
    Order order = Order::CategoryAndCaption;
    std::optional<QString> category;
};

// REPORTS has no key, so a row is known by its values; rows whose values are
// all equal cannot be told apart, and a change or deletion takes one of them.
// Each function throws DbError; a change or deletion of a row that is no
// longer there throws one that says so, and changes nothing.
std::vector<UserReport> readUserReports(const db::Database& db, const UserReportSelection& selection);
// The categories in use, each once, in order; rows without one give "".
QStringList userReportCategories(const db::Database& db);
void addUserReport(const db::Database& db, const UserReport& report);
void changeUserReport(const db::Database& db, const UserReport& before, const UserReport& after);
void deleteUserReport(const db::Database& db, const UserReport& report);

// The caption of a copy: "Copy of " and the caption, cut to 50 characters.
QString copyCaption(const QString& caption);
// Adds a copy of a report under copyCaption of its caption.
void copyUserReport(const db::Database& db, const UserReport& report);

} // namespace folivar::shell
