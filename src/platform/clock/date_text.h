#pragma once

#include <QDate>
#include <QString>

namespace folivar {

// Dates as every window of the system shows them: "17 Dec 2026", the month
// in three English letters whatever the workstation's language ("Sep", not
// "Sept"). An invalid date gives an empty text.
QString dateText(const QDate& date);

// The general form of a date and time: the date as above, followed by the
// time of day ("17 Dec 2026 14:05:00") when the value has one.
QString dateText(const QDateTime& when);

// The same with a format of QDate's letters, for printouts that give their
// own ("dd MMM yyyy", "dd MMMM yyyy HH:mm").
QString dateText(const QDateTime& when, const QString& format);

} // namespace folivar
