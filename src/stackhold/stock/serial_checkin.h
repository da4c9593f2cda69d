#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

namespace folivar::stock {

// Creates the subscription row of a title when it has none: commenced today,
// next issue and renewal a month from today, monthly, with the other
// frequencies 0. True when the row was created. Throws DbError.
bool ensureSerialRow(const db::Database& db, const QString& brn, const QDate& today);

// The copies of a serial, the latest issue first and undated copies last.
QString serialCopiesStatement();

// The due date after `due`, moved on by the years, months, weeks and days of
// the subscription in turn, in calendar arithmetic. A frequency that is no
// whole number leaves its step out and is told to `stepFailed` with its text.
using StepFailed = std::function<void(const QString& text)>;
QDate nextDueDate(const QDate& due, const QVariant& years, const QVariant& months, const QVariant& weeks,
                  const QVariant& days, const StepFailed& stepFailed);

enum class CheckIn { Received, Skipped };

// What a check-in did.
struct CheckInResult {
    QString accNo;             // the number taken from the counter, "" when that failed
    QString error;             // the engine's text when the issue could not be recorded
};

// Checks the due issue of a serial in: takes the next accession number
// (saved at once, so a later failure never reuses it), works out the next
// due date (each failed step told before any transaction opens, so a box
// shown for it holds no lock), then stores the issue's copy and the subscription's dates in one
// transaction; when that fails, nothing of it is kept and the dates stay.
// Throws nothing: a failure is given in the result.
CheckInResult checkInIssue(const db::Database& db, const QString& brn, CheckIn kind, const StepFailed& stepFailed);

} // namespace folivar::stock
