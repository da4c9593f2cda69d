#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace folivar::parameters {

// Makes every day from first to last (both included) a holiday with the
// description; days that are holidays already keep theirs. One transaction:
// any failure throws DbError and stores none of the range. Gives the number
// of days added; a range that ends before it starts adds none.
int addHolidayRange(const db::Database& db, const QDate& first, const QDate& last, const QString& description);

// Deletes every holiday from first to last (both included); gives how many.
// Throws DbError.
int deleteHolidayRange(const db::Database& db, const QDate& first, const QDate& last);

} // namespace folivar::parameters
