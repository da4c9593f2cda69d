/*
 * Adds or deletes the rows of HOLIDAYS for a span of days, one insert a day but a single statement
 * for the delete.
 */
#include "holiday_range.h"

#include "platform/db/sql.h"

namespace folivar::parameters {

int addHolidayRange(const db::Database& db, const QDate& first, const QDate& last, const QString& description)
{
    if (!first.isValid() || !last.isValid() || last < first)
        return 0;
    db::Transaction transaction(db);
    const QString insert = db.dialect().insertIgnoring(QStringLiteral("INTO HOLIDAYS (Date, Description) VALUES (?, ?)"));
    // Sums what the inserts report, so a day that is a holiday already counts nothing: 24 to 26
    // December with the 25th stored gives 2.
    int added = 0;
    for (QDate day = first; day <= last; day = day.addDays(1))
        added += db::execute(db, insert, {day, description});
    transaction.commit();
    return added;
}

int deleteHolidayRange(const db::Database& db, const QDate& first, const QDate& last)
{
    return db::execute(db, QStringLiteral("DELETE FROM HOLIDAYS WHERE Date >= ? AND Date <= ?"), {first, last});
}

} // namespace folivar::parameters
