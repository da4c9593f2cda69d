#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

namespace folivar {

// An exact amount of money: a whole number of ten-thousandths.
// PostgreSQL keeps it as numeric(19,4); SQLite keeps a REAL, which is rounded
// back to four decimals when read (exact below 100 billion).
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { Money m; m.units_ = units; return m; }
    static Money fromDouble(double value);
    // Plain decimal text: optional sign, digits, optional point and digits.
    // More than four decimals are rounded half away from zero.
    static std::optional<Money> parse(QStringView text);
    // A database or typed value: Null and empty text give zero.
    static Money fromVariant(const QVariant& value);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }
    // Four decimals, no grouping: "-12.5000".
    QString toString() const;
    // Grouped with two decimals, as the circulation desk shows amounts: "1,234.50".
    QString toDisplay() const;

    constexpr Money operator-() const { return fromUnits(-units_); }
    constexpr Money operator+(Money o) const { return fromUnits(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return fromUnits(units_ - o.units_); }
    constexpr Money operator*(qint64 n) const { return fromUnits(units_ * n); }
    Money& operator+=(Money o) { units_ += o.units_; return *this; }
    Money& operator-=(Money o) { units_ -= o.units_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    qint64 units_ = 0;
};

} // namespace folivar

Q_DECLARE_METATYPE(folivar::Money)
