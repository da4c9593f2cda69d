/*
 * Pins down an amount of money as a whole number of ten-thousandths, so that 12.5 is 125000 units.
 * Amounts come in as text through parse or as stored values through fromVariant, and go out
 * through three ways of printing. Each way in has its own refusal: parse returns an empty optional
 * and fromVariant throws DbError, while arithmetic past the limit throws MoneyOverflow.
 */
#include "platform/db/db_error.h"
#include "platform/db/money.h"

#include <gtest/gtest.h>

#include <limits>

using folivar::Money;

TEST(Money, ParsesAndPrintsExactly)
{
    // A fifth decimal is rounded, with halves going away from zero: -1.23455 is -12345.5 units and
    // becomes -12346. Printing gives four decimals however many were typed.
    const struct {
        const char* text;
        qint64 units;
        const char* printed;
    } cases[] = {
        {"0", 0, "0.0000"},
        {"0.0001", 1, "0.0001"},
        {"-0.0001", -1, "-0.0001"},
        {"12.5", 125000, "12.5000"},
        {"+3", 30000, "3.0000"},
        {".25", 2500, "0.2500"},
        {"99999999999.9999", 999999999999999, "99999999999.9999"},
        {"1.23456", 12346, "1.2346"},
        {"-1.23455", -12346, "-1.2346"},
    };
    for (const auto& c : cases) {
        const auto money = Money::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(money.has_value()) << c.text;
        EXPECT_EQ(money->units(), c.units) << c.text;
        EXPECT_EQ(money->toString(), QString::fromLatin1(c.printed)) << c.text;
    }
}

TEST(Money, RefusesWhatIsNoAmount)
{
    // A comma is refused rather than interpreted, so "1,5" can become neither 1.5 nor 15.
    for (const char* text : {"", "abc", "1.2.3", "1,5", "-", "12a"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(text)).has_value()) << text;
}

// The limit applies after rounding: 99999999999.99994 rounds down to the largest amount and is
// taken, while 99999999999.99995 would round up to 100000000000 and is refused. Digits without
// weight do not count, so twenty zeros before a 1 still give 10000 units.
TEST(Money, RefusesAmountsOutsideItsRange)
{
    // An amount has at most fifteen digits: eleven before the point, four
    // after, which a floating-point column keeps exactly.
    const struct {
        const char* text;
        qint64 units;      // when taken
        // Text that is no amount is not too large either, however big it looks: "1e20" and
        // "922,337,203,685,478" are both false here.
        bool tooLarge;     // when refused: out of range rather than no amount
    } cases[] = {
        {"99999999999.9999", 999999999999999, false},
        {"-99999999999.9999", -999999999999999, false},
        {"+99999999999.99994", 999999999999999, false},
        {"99999999999.99995", 0, true},
        {"100000000000", 0, true},
        {"-100000000000", 0, true},
        {"123456789012345", 0, true},
        {"123456789012345.67", 0, true},
        {"922337203685477.5807", 0, true},
        {"922337203685477.5808", 0, true},
        {"12345678901234567890", 0, true},
        {"-99999999999999999999.99", 0, true},
        {"000000000000000000001", 10000, false},
        {"1.00000000000000000000000009", 10000, false},
        {"  42.5  ", 425000, false},
        {"", 0, false},
        {"   ", 0, false},
        {"1,234.50", 0, false},
        {"922,337,203,685,478", 0, false},
        {"--1", 0, false},
        {"+-1", 0, false},
        {"1e20", 0, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const auto money = Money::parse(text);
        EXPECT_EQ(Money::isTooLarge(text), c.tooLarge) << c.text;
        // Zero units marks a refused row, which works only while no accepted row is worth zero.
        if (c.units != 0) {
            ASSERT_TRUE(money.has_value()) << c.text;
            EXPECT_EQ(money->units(), c.units) << c.text;
        } else {
            EXPECT_FALSE(money.has_value()) << c.text;
        }
    }
    // The blanks around the typed text are left out of the message.
    EXPECT_EQ(Money::tooLargeMessage(u" 123456789012345 "), QStringLiteral("The amount 123456789012345 is too large."));
}

// A stored value is read exactly or told as an error; it never turns into
// another amount.
TEST(Money, ReadsStoredValuesExactlyOrRefusesThem)
{
    // Near the limit neighbouring doubles lie about 0.000015 apart, well below half a unit
    // (0.00005), so rounding to the nearest unit finds the exact amount. Integers are whole
    // amounts, not units: 99999999999 gives 999999999990000. The largest unsigned value is listed
    // because it would turn into -1 if narrowed to a signed integer, and infinity and NaN because
    // they have no integer value at all.
    const struct {
        QVariant stored;
        qint64 units;  // when read
        bool refused;
    } cases[] = {
        {QVariant(99999999999.9999), 999999999999999, false},
        {QVariant(-99999999999.9999), -999999999999999, false},
        {QVariant(12345678901.2345), 123456789012345, false},
        {QVariant(0.1 + 0.2), 3000, false},
        {QVariant(qlonglong(99999999999)), 999999999990000, false},
        {QVariant(qlonglong(-99999999999)), -999999999990000, false},
        {QVariant(QStringLiteral("-99999999999.9999")), -999999999999999, false},
        {QVariant(123456789012345.0), 0, true},
        {QVariant(123456789012345.67), 0, true},
        {QVariant(-999999999999999.0), 0, true},
        {QVariant(1e16), 0, true},
        {QVariant(100000000000.0), 0, true},
        {QVariant(std::numeric_limits<double>::infinity()), 0, true},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), 0, true},
        {QVariant(qlonglong(100000000000)), 0, true},
        {QVariant(qlonglong(1000000000000000000)), 0, true},
        {QVariant(qulonglong(18446744073709551615ULL)), 0, true},
        {QVariant(QStringLiteral("123456789012345.0000")), 0, true},
    };
    for (const auto& c : cases) {
        const QString shown = c.stored.toString();
        if (c.refused) {
            try {
                const Money read = Money::fromVariant(c.stored);
                // Reached only when nothing was thrown; it reports the wrong amount that came out,
                // which EXPECT_THROW could not show.
                ADD_FAILURE() << shown.toStdString() << " read as " << read.toString().toStdString();
            } catch (const folivar::db::DbError& e) {
                // Only the two ends are compared, as the number between them differs from row to
                // row.
                EXPECT_TRUE(e.text().startsWith(QStringLiteral("The stored amount "))) << e.text().toStdString();
                EXPECT_TRUE(e.text().endsWith(QStringLiteral(" is outside the range of amounts.")))
                    << e.text().toStdString();
            }
        } else {
            EXPECT_EQ(Money::fromVariant(c.stored).units(), c.units) << shown.toStdString();
        }
    }
    try {
        Money::fromVariant(QVariant(123456789012345.0));
        ADD_FAILURE();
    } catch (const folivar::db::DbError& e) {
        // The number appears with all its digits, not in a shortened form such as 1.23457e+14.
        EXPECT_EQ(e.text(), QStringLiteral("The stored amount 123456789012345 is outside the range of amounts."));
    }
}

TEST(Money, ArithmeticRefusesToWrapRound)
{
    const Money most = Money::fromUnits(Money::MaxUnits);
    EXPECT_THROW(most + Money::fromUnits(1), folivar::MoneyOverflow);
    EXPECT_THROW(-most - Money::fromUnits(1), folivar::MoneyOverflow);
    // Half the maximum plus one, doubled, lands just past the limit: with a maximum of 9 it would
    // be 5 * 2 = 10.
    EXPECT_THROW(Money::fromUnits(Money::MaxUnits / 2 + 1) * 2, folivar::MoneyOverflow);
    Money sum = most;
    EXPECT_THROW(sum += Money::fromUnits(1), folivar::MoneyOverflow);
    // A refused addition leaves the left side unchanged, so the sum can still be used after the
    // exception.
    EXPECT_EQ(sum, most);
    EXPECT_EQ((most - most).units(), 0);
    EXPECT_EQ((-most + most).units(), 0);
}

TEST(Money, ReadsDatabaseValues)
{
    // A database NULL counts as zero instead of being refused.
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(100.0)).units(), 1000000);
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).units(), 3000);
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(7))).units(), 70000);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("99999999999.9999"))).units(), 999999999999999);
    EXPECT_EQ(Money::fromVariant(QVariant(99999999999.9999)).units(), 999999999999999);
}

TEST(Money, AddsWithoutDrift)
{
    // Starts at zero. Ten thousand steps of 100 units (0.01) make 1000000 units, exactly 100;
    // adding 0.01 as a double would gather rounding errors.
    Money sum;
    for (int i = 0; i < 10000; ++i)
        sum += Money::fromUnits(100);
    EXPECT_EQ(sum.toString(), QStringLiteral("100.0000"));
    EXPECT_EQ((Money::fromUnits(5) - Money::fromUnits(7)).toString(), QStringLiteral("-0.0002"));
}

// Two decimals, or as many as the amount has, so that an amount shown is
// the amount itself.
TEST(Money, DisplaysGroupedWithTwoDecimalsOrAllItHas)
{
    // Zeros after the second decimal are dropped, so 1.2300 shows as 1.23, but other digits stay:
    // 0.125 is not rounded to 0.13.
    const struct {
        const char* amount;
        const char* shown;
    } cases[] = {
        {"1234.5", "1,234.50"},
        {"0", "0.00"},
        {"1.2300", "1.23"},
        {"-0.005", "-0.005"},
        {"0.125", "0.125"},
        {"-0.0001", "-0.0001"},
        {"1000000", "1,000,000.00"},
        {"99999999999.9999", "99,999,999,999.9999"},
        {"-99999999999.99", "-99,999,999,999.99"},
    };
    // The parsed optional is used unchecked, so a new row needs an amount that parse accepts.
    for (const auto& c : cases)
        EXPECT_EQ(Money::parse(QString::fromLatin1(c.amount))->toDisplay(), QString::fromLatin1(c.shown)) << c.amount;
}

TEST(Money, ReceiptTotalsDropTheZeroBeforeThePoint)
{
    // Unlike toDisplay, this form cuts to two decimals: 10.004 prints as 10.00. Only a whole part
    // of zero disappears, and the sign stays in front of the point, so -0.5 gives -.50.
    const struct {
        const char* amount;
        const char* shown;
    } cases[] = {{"7.50", "7.50"}, {"0.50", ".50"}, {"1234.5", "1,234.50"}, {"0", ".00"}, {"-2.5", "-2.50"},
                 {"-0.5", "-.50"},  {"10.004", "10.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(Money::parse(QString::fromLatin1(c.amount))->toReceiptTotal(), QString::fromLatin1(c.shown))
            << c.amount;
}
