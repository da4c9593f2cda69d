#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <limits>
#include <optional>
#include <stdexcept>

namespace folivar {

// Thrown when a sum or product of amounts leaves the range an amount holds.
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("The amount is too large.") {}
};

// An exact amount of money: a whole number of ten-thousandths.
// PostgreSQL keeps it as numeric(19,4); SQLite keeps a REAL, which holds every
// amount of fifteen digits exactly. So an amount that is typed, stored or read
// runs from -99,999,999,999.9999 to 99,999,999,999.9999 in both database
// modes: nothing outside is parsed or bound, and a stored value outside is
// told as a DbError when read. Sums and products in memory may run to the
// ends of qint64 (MaxUnits) and throw MoneyOverflow beyond.
class Money {
public:
    static constexpr qint64 Scale = 10000;
    static constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();
    static constexpr qint64 MaxAmountUnits = 999'999'999'999'999;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { Money m; m.units_ = units; return m; }
    // A stored floating-point value; throws db::DbError outside the range.
    static Money fromDouble(double value);
    // Plain decimal text: optional sign, digits, optional point and digits.
    // More than four decimals are rounded half away from zero. An amount
    // outside the range gives nothing, as does text that is no amount.
    static std::optional<Money> parse(QStringView text);
    // True for text that is an amount, but one outside the range.
    static bool isTooLarge(QStringView text);
    // "The amount <text> is too large."
    static QString tooLargeMessage(QStringView text);
    // A database or typed value: Null and empty text give zero. A number or
    // decimal text outside the range throws db::DbError ("The stored amount
    // 123456789012345 is outside the range of amounts.").
    static Money fromVariant(const QVariant& value);
    // Whether the amount can be typed, stored and read back exactly.
    constexpr bool isStorable() const { return units_ >= -MaxAmountUnits && units_ <= MaxAmountUnits; }

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }
    // Four decimals, no grouping: "-12.5000".
    QString toString() const;
    // Grouped with two decimals, as the circulation desk shows amounts:
    // "1,234.50"; with three or four when the amount has them ("0.125"), so
    // that an amount shown is the amount itself.
    QString toDisplay() const;
    // The receipt total: grouped, two decimals, no digit before the point
    // below 1: "1,234.50", ".50", "-2.50".
    QString toReceiptTotal() const;

    // Arithmetic throws MoneyOverflow rather than wrap round.
    constexpr Money operator-() const { return fromUnits(-units_); }
    constexpr Money operator+(Money o) const
    {
        qint64 r = 0;
        const bool overflowed = __builtin_add_overflow(units_, o.units_, &r);
        return checked(overflowed, r);
    }
    constexpr Money operator-(Money o) const
    {
        qint64 r = 0;
        const bool overflowed = __builtin_sub_overflow(units_, o.units_, &r);
        return checked(overflowed, r);
    }
    constexpr Money operator*(qint64 n) const
    {
        qint64 r = 0;
        const bool overflowed = __builtin_mul_overflow(units_, n, &r);
        return checked(overflowed, r);
    }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    static constexpr Money checked(bool overflowed, qint64 result)
    {
        if (overflowed || result < -MaxUnits)
            throw MoneyOverflow();
        return fromUnits(result);
    }

    qint64 units_ = 0;
};

} // namespace folivar

Q_DECLARE_METATYPE(folivar::Money)
