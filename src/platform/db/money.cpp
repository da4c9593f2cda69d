#include "money.h"

#include <QLocale>

#include <cmath>

namespace folivar {

Money Money::fromDouble(double value)
{
    return fromUnits(qint64(std::llround(value * Scale)));
}

namespace {

enum class Reading { Amount, NoAmount, TooLarge };

// Reads plain decimal text into ten-thousandths, refusing any amount whose
// magnitude passes Money::MaxUnits.
Reading readAmount(QStringView text, qint64& units)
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
        return Reading::NoAmount;
    for (QStringView part : {whole, fraction}) {
        for (QChar c : part) {
            if (!c.isDigit())
                return Reading::NoAmount;
        }
    }
    units = 0;
    bool tooLarge = false;
    for (QChar c : whole)
        tooLarge = tooLarge || __builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c.digitValue(), &units);
    tooLarge = tooLarge || __builtin_mul_overflow(units, Money::Scale, &units);
    qint64 scale = Money::Scale / 10;
    for (qsizetype i = 0; i < fraction.size() && i < 4; ++i, scale /= 10)
        tooLarge = tooLarge || __builtin_add_overflow(units, fraction[i].digitValue() * scale, &units);
    if (fraction.size() > 4 && fraction[4].digitValue() >= 5)
        tooLarge = tooLarge || __builtin_add_overflow(units, 1, &units);
    if (tooLarge)
        return Reading::TooLarge;
    if (negative)
        units = -units;
    return Reading::Amount;
}

} // namespace

std::optional<Money> Money::parse(QStringView text)
{
    qint64 units = 0;
    if (readAmount(text, units) != Reading::Amount)
        return std::nullopt;
    return fromUnits(units);
}

bool Money::isTooLarge(QStringView text)
{
    qint64 units = 0;
    return readAmount(text, units) == Reading::TooLarge;
}

QString Money::tooLargeMessage(QStringView text)
{
    return QStringLiteral("The amount %1 is too large.").arg(text.trimmed());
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

QString Money::toReceiptTotal() const
{
    QString shown = toDisplay();
    const qsizetype digit = shown.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (shown.mid(digit, 2) == QStringLiteral("0."))
        shown.remove(digit, 1);
    return shown;
}

} // namespace folivar
