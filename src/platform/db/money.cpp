/*
 * Converts amounts between ten-thousandths and the forms they are stored, typed and shown in. One
 * text reader serves both the parser and the too-large test, which differ only in the outcome they
 * look for; database values go through these or through the floating-point conversion. The
 * formatting methods work on whole numbers throughout, so no binary fraction reaches the text.
 */
#include "money.h"

#include "db_error.h"

#include <QLocale>

#include <cmath>

namespace folivar {

namespace {

[[noreturn]] void refuseStored(const QString& shown)
{
    throw db::DbError(db::ErrorClass::Other,
                      QStringLiteral("The stored amount %1 is outside the range of amounts.").arg(shown));
}

} // namespace

// Below 10^11 the product of the nearest double and 10,000 stays within 0.14
// of the amount's ten-thousandths, so rounding gives them exactly.
Money Money::fromDouble(double value)
{
    // Tested before rounding, because llround has no defined result for NaN, infinity or a value
    // beyond its range.
    if (!std::isfinite(value) || std::fabs(value) >= 1e11)
        refuseStored(QString::number(value, 'f', QLocale::FloatingPointShortest));
    const Money read = fromUnits(qint64(std::llround(value * Scale)));
    // A value just under the first limit can still round up to 10^15 units, one more than an
    // amount may have.
    if (!read.isStorable())
        refuseStored(QString::number(value, 'f', QLocale::FloatingPointShortest));
    return read;
}

namespace {

enum class Reading { Amount, NoAmount, TooLarge };

// Reads plain decimal text into ten-thousandths, refusing any amount whose
// magnitude passes Money::MaxAmountUnits.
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
    // Both parts are checked before any arithmetic, so TooLarge is given only for text that is an
    // amount. "1,234", "1e5" and "1.2.3" end here as NoAmount.
    for (QStringView part : {whole, fraction}) {
        for (QChar c : part) {
            if (!c.isDigit())
                return Reading::NoAmount;
        }
    }
    units = 0;
    bool tooLarge = false;
    // Once tooLarge is set, the short circuit skips all further arithmetic, so a wrapped value is
    // never taken up again.
    for (QChar c : whole)
        tooLarge = tooLarge || __builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c.digitValue(), &units);
    tooLarge = tooLarge || __builtin_mul_overflow(units, Money::Scale, &units);
    qint64 scale = Money::Scale / 10;
    for (qsizetype i = 0; i < fraction.size() && i < 4; ++i, scale /= 10)
        tooLarge = tooLarge || __builtin_add_overflow(units, fraction[i].digitValue() * scale, &units);
    // The fifth decimal alone settles the rounding: "12.34567" gives 123456 units, then 7 raises
    // it to 123457. The sign is applied later, so "-0.00005" becomes -1 unit, away from zero.
    if (fraction.size() > 4 && fraction[4].digitValue() >= 5)
        tooLarge = tooLarge || __builtin_add_overflow(units, 1, &units);
    // Tested after rounding, so "99999999999.99995" is refused although its first four decimals
    // fit.
    if (tooLarge || units > Money::MaxAmountUnits)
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
    // This is 99,999,999,999. Whole numbers are compared with it before they are multiplied, so
    // the product cannot overflow.
    constexpr qint64 mostWhole = MaxAmountUnits / Scale;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        const qint64 whole = value.toLongLong();
        if (whole < -mostWhole || whole > mostWhole)
            refuseStored(value.toString());
        return fromUnits(whole * Scale);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        // Compared unsigned, as a value above the signed maximum would turn negative if converted
        // first.
        const quint64 whole = value.toULongLong();
        if (whole > quint64(mostWhole))
            refuseStored(value.toString());
        return fromUnits(qint64(whole) * Scale);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default: {
        const QString text = value.toString();
        // Asked first because parse gives nothing in both cases: an amount out of range throws,
        // while text that is no amount, such as "abc", becomes zero.
        if (isTooLarge(text))
            refuseStored(text.trimmed());
        return parse(text).value_or(Money());
    }
    }
}

QString Money::toString() const
{
    // The sign is written separately, since -5000 / 10000 is 0 and would lose the minus of
    // "-0.5000".
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    return QStringLiteral("%1%2.%3")
        .arg(units_ < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / Scale)
        .arg(magnitude % Scale, 4, 10, QLatin1Char('0'));
}

namespace {

// A whole number grouped in thousands: "1,234".
QString grouped(qint64 whole)
{
    QLocale c = QLocale::c();
    // The C locale leaves out group separators by default; resetting its options brings the commas
    // back, whatever the system's locale is.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(whole);
}

} // namespace

QString Money::toDisplay() const
{
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    QString fraction = QStringLiteral("%1").arg(magnitude % Scale, 4, 10, QLatin1Char('0'));
    // 1250 units give "1250", cut to "125"; 5000 give "5000", cut to "50" and no further.
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return QStringLiteral("%1%2.%3")
        .arg(units_ < 0 ? QStringLiteral("-") : QString(), grouped(magnitude / Scale), fraction);
}

QString Money::toReceiptTotal() const
{
    // Division truncates towards zero, so half a cent is added on the amount's own side: 12350
    // units become 124 cents, -12350 become -124.
    const qint64 cents = (units_ >= 0 ? units_ + 50 : units_ - 50) / 100;
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString shown = QStringLiteral("%1%2.%3")
                        .arg(cents < 0 ? QStringLiteral("-") : QString(), grouped(magnitude / 100))
                        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    // The sign comes from the rounded cents, so -40 units show as ".00". The zero is removed only
    // directly before the point: "-0.50" becomes "-.50", while "10.00" stays.
    const qsizetype digit = shown.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (shown.mid(digit, 2) == QStringLiteral("0."))
        shown.remove(digit, 1);
    return shown;
}

} // namespace folivar
