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
// PostgreSQL keeps it as numeric(19,4); SQLite keeps a REAL, which is rounded
// back to four decimals when read (exact below 100 billion).
// Amounts run from -922,337,203,685,477.5807 to 922,337,203,685,477.5807 in
// both database modes; nothing outside is parsed or computed.
class Money {
public:
    static constexpr qint64 Scale = 10000;
    static constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { Money m; m.units_ = units; return m; }
    static Money fromDouble(double value);
    // Plain decimal text: optional sign, digits, optional point and digits.
    // More than four decimals are rounded half away from zero. An amount
    // outside the range gives nothing, as does text that is no amount.
    static std::optional<Money> parse(QStringView text);
    // True for text that is an amount, but one outside the range.
    static bool isTooLarge(QStringView text);
    // "The amount <text> is too large."
    static QString tooLargeMessage(QStringView text);
    // A database or typed value: Null and empty text give zero.
    static Money fromVariant(const QVariant& value);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }
    // Four decimals, no grouping: "-12.5000".
    QString toString() const;
    // Grouped with two decimals, as the circulation desk shows amounts: "1,234.50".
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
