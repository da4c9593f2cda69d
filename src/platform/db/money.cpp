#include "money.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace folivar {

Money Money::fromDouble(double value)
{
    return fromUnits(qint64(std::llround(value * Scale)));
}

std::optional<Money> Money::parse(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    qint64 units = 0;
    for (QChar c : whole) {
        if (!c.isDigit() || units > (std::numeric_limits<qint64>::max() / 10) / Scale)
            return std::nullopt;
        units = units * 10 + c.digitValue();
    }
    units *= Scale;
    qint64 scale = Scale / 10;
    bool roundUp = false;
    for (qsizetype i = 0; i < fraction.size(); ++i) {
        const QChar c = fraction[i];
        if (!c.isDigit())
            return std::nullopt;
        if (scale > 0) {
            units += c.digitValue() * scale;
            scale /= 10;
        } else if (i == 4) {
            roundUp = c.digitValue() >= 5;
        }
    }
    if (roundUp)
        ++units;
    return fromUnits(negative ? -units : units);
}

Money Money::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return fromUnits(value.toLongLong() * Scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        return parse(value.toString()).value_or(Money());
    }
}

QString Money::toString() const
{
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    return QStringLiteral("%1%2.%3")
        .arg(units_ < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / Scale)
        .arg(magnitude % Scale, 4, 10, QLatin1Char('0'));
}

QString Money::toDisplay() const
{
    const qint64 cents = (units_ >= 0 ? units_ + 50 : units_ - 50) / 100;
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString whole = grouped.toString(magnitude / 100);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString(), whole)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace folivar
