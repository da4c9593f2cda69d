#include "date_text.h"

#include <QLocale>

namespace folivar {

// The C locale names the months in English with three-letter abbreviations.
QString dateText(const QDate& date)
{
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("d MMM yyyy")) : QString();
}

QString dateText(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    if (when.time() == QTime(0, 0))
        return dateText(when.date());
    return QLocale::c().toString(when, QStringLiteral("d MMM yyyy HH:mm:ss"));
}

QString dateText(const QDateTime& when, const QString& format)
{
    return when.isValid() ? QLocale::c().toString(when, format) : QString();
}

} // namespace folivar
