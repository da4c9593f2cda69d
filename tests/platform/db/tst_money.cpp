#include "platform/db/money.h"

#include <gtest/gtest.h>

using folivar::Money;

TEST(Money, ParsesAndPrintsExactly)
{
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
    for (const char* text : {"", "abc", "1.2.3", "1,5", "-", "12a"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(text)).has_value()) << text;
}

TEST(Money, ReadsDatabaseValues)
{
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(100.0)).units(), 1000000);
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).units(), 3000);
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(7))).units(), 70000);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("99999999999.9999"))).units(), 999999999999999);
    EXPECT_EQ(Money::fromVariant(QVariant(99999999999.9999)).units(), 999999999999999);
}

TEST(Money, AddsWithoutDrift)
{
    Money sum;
    for (int i = 0; i < 10000; ++i)
        sum += Money::fromUnits(100);
    EXPECT_EQ(sum.toString(), QStringLiteral("100.0000"));
    EXPECT_EQ((Money::fromUnits(5) - Money::fromUnits(7)).toString(), QStringLiteral("-0.0002"));
}

TEST(Money, DisplaysWithGroupingAndTwoDecimals)
{
    EXPECT_EQ(Money::parse(QStringLiteral("1234.5"))->toDisplay(), QStringLiteral("1,234.50"));
    EXPECT_EQ(Money::parse(QStringLiteral("-0.005"))->toDisplay(), QStringLiteral("-0.01"));
    EXPECT_EQ(Money().toDisplay(), QStringLiteral("0.00"));
}
