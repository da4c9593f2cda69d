/*
 * Builds the plain-text reminder that lists new titles under the headings a member registered; the
 * rows must arrive grouped by heading.
 */
#include "interest_note.h"

#include <QLocale>

namespace folivar::members {

QString reminderDate(const QDate& date)
{
    // A fixed locale keeps the month in English whatever the system's language: 5 March 2024 gives
    // "05 March 2024".
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("dd MMMM yyyy"));
}

QString interestNote(const QString& libraryName, const QDate& start, const QDate& end, const QList<ReminderRow>& rows)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString note = libraryName;
    note += lineBreak + QString(libraryName.size(), QLatin1Char('='));
    note += lineBreak + QStringLiteral("You have registered your interests with the library.  ");
    note += lineBreak + QStringLiteral("The following items, received between ") + reminderDate(start)
            + QStringLiteral(" and ") + reminderDate(end) + QStringLiteral(" may be of interest to you\"");
    QString previousHeading;
    bool first = true;
    for (const ReminderRow& row : rows) {
        // Compares with the previous row alone, so a heading that comes back later is printed
        // again. The flag makes the first row print its heading even when that is empty and equals
        // the initial previousHeading.
        if (first || row.heading != previousHeading) {
            note += lineBreak + lineBreak + row.heading + QLatin1Char(':');
            note += lineBreak + QString(row.heading.size(), QLatin1Char('-'));
        }
        note += lineBreak + QStringLiteral("   ") + row.title;
        previousHeading = row.heading;
        first = false;
    }
    return note;
}

} // namespace folivar::members
