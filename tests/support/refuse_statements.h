#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::test {

// The kinds of statement a test can make fail.
enum class Statement { Insert, Update, Delete };

// The text every refused statement fails with.
inline constexpr char RefusedText[] = "refused by test";

// Makes every statement of the kind on a table fail in the database, with the
// text "refused by test", so a test sees what a failed write leaves behind.
// With a condition (SQL over OLD or NEW, as a trigger's WHEN clause takes it)
// only the rows that meet it are refused.
void refuseStatements(const db::Database& db, Statement kind, const QString& table, const QString& condition = {});

// Lets the statements refused on the table through again.
void allowStatements(const db::Database& db, Statement kind, const QString& table);

} // namespace folivar::test
