#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace folivar::members {

// One new title under one of a member's headings.
struct ReminderRow {
    QString heading;  // the heading's ARNValue
    QString title;    // the record's ISBD text, without its leading article
};

// A date as the reminders write it: "05 March 2024", English month names
// whatever the workstation's language.
QString reminderDate(const QDate& date);

// The text of one member's interest reminder: the library's name underlined
// with "=", the greeting, the date range, then the titles, each run of rows
// under one heading introduced by the heading and a "-" underline. Lines are
// broken by CR LF.
QString interestNote(const QString& libraryName, const QDate& start, const QDate& end, const QList<ReminderRow>& rows);

} // namespace folivar::members
