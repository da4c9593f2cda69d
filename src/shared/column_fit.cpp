/*
 * Decides whether a value can be held by a database column and converts it to the form that is
 * kept. fitToColumn branches on the column's class and relies on wholeNumber and parseTypedDate
 * for whole numbers and typed dates. Its result has three outcomes: an empty optional means
 * refused, an optional holding a null QVariant means accepted as no value, and otherwise it holds
 * the converted value.
 */
#include "column_fit.h"

#include "platform/db/db_error.h"
#include "platform/db/money.h"
#include "platform/db/text_form.h"

#include <QDateTime>

#include <limits>

namespace folivar {

namespace {

// Converts by way of text, so 3.0 passes as 3 while 3.5 is refused, not rounded. Both limits are
// included: 32767 fits a 16-bit column, 32768 does not.
std::optional<QVariant> wholeNumber(const QVariant& value, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return QVariant(n);
}

} // namespace

QDate parseTypedDate(const QString& text)
{
    const QString t = text.trimmed();
    // The first format that matches wins, and in the slashed forms that end in the year the day
    // comes first: 3/4/2026 is 3 April. The C locale keeps month names English whatever the
    // system's language.
    for (const char* format : {"yyyy-MM-dd", "d/M/yyyy", "d/M/yy", "d MMM yyyy", "yyyy MMM d", "yyyy/MMM/d", "yyyy/M/d"}) {
        QDate date = QLocale::c().toDate(t, QString::fromLatin1(format));
        if (date.isValid()) {
            // A two-digit year is first read as 19xx, so years before 1950 move up a century: 26
            // becomes 2026 and 49 becomes 2049, while 50 stays 1950.
            if (QString::fromLatin1(format).endsWith(QLatin1String("/yy")) && date.year() < 1950)
                date = date.addYears(100);
            return date;
        }
    }
    // Last try: an ISO date with a time, of which only the date is kept. Without a match the
    // caller gets an invalid QDate.
    const QDateTime stamp = QDateTime::fromString(t, Qt::ISODate);
    return stamp.isValid() ? stamp.date() : QDate();
}

std::optional<QVariant> fitToColumn(const db::ColumnInfo& column, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    const int type = value.metaType().id();
    // Empty or blank text in a yes/no, number, amount or date column stores no value.
    const bool typed = column.type != db::ColumnClass::Text && column.type != db::ColumnClass::Binary
        && column.type != db::ColumnClass::Other;
    if (typed && type == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (column.type) {
    case db::ColumnClass::Text: {
        const QString text = db::composedText(value.toString());
        // The length is counted in code points after composing, so an e with a combining accent
        // counts once. A width of zero or less sets no limit.
        if (column.width > 0 && text.toUcs4().size() > column.width)
            return std::nullopt;
        return QVariant(text);
    }
    case db::ColumnClass::Boolean:
        if (type == QMetaType::Bool)
            return value;
        // A whole number other than 0 counts as true, so 1 and -1 both do.
        if (const auto n = wholeNumber(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()))
            return QVariant(n->toLongLong() != 0);
        if (value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (value.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        return std::nullopt;
    case db::ColumnClass::Int16:
        return wholeNumber(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    case db::ColumnClass::Int32:
        return wholeNumber(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case db::ColumnClass::Money: {
        if (value.metaType() == QMetaType::fromType<Money>()) {
            if (!value.value<Money>().isStorable())
                return std::nullopt;
            return value;
        }
        if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong) {
            // fromVariant signals an amount it cannot take by throwing; here that becomes an
            // ordinary refusal.
            try {
                return QVariant::fromValue(Money::fromVariant(value));
            } catch (const db::DbError&) {
                return std::nullopt;
            }
        }
        // An amount may be typed as it is shown, grouped: "1,234.50".
        const auto money = Money::parse(value.toString().remove(u','));
        if (!money)
            return std::nullopt;
        return QVariant::fromValue(*money);
    }
    case db::ColumnClass::Date: {
        if (type == QMetaType::QDate)
            return value;
        if (type == QMetaType::QDateTime)
            return value.toDateTime().date();
        const QDate date = parseTypedDate(value.toString());
        if (!date.isValid())
            return std::nullopt;
        return date;
    }
    case db::ColumnClass::DateTime: {
        if (type == QMetaType::QDateTime)
            return value;
        if (type == QMetaType::QDate)
            return value.toDate().startOfDay();
        QDateTime stamp = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
        if (!stamp.isValid())
            stamp = QDateTime::fromString(value.toString().trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!stamp.isValid())
            stamp = QLocale::c().toDateTime(value.toString().trimmed(), QStringLiteral("d MMM yyyy HH:mm:ss"));
        // A date typed without a time is accepted as the start of that day.
        if (!stamp.isValid()) {
            const QDate date = parseTypedDate(value.toString());
            if (!date.isValid())
                return std::nullopt;
            stamp = date.startOfDay();
        }
        return stamp;
    }
    case db::ColumnClass::Binary:
    case db::ColumnClass::Other:
        return value;
    }
    return value;
}

} // namespace folivar
