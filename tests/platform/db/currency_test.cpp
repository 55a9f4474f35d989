/*
 * Pins down the number handling of Currency and JetDate. Currency keeps an amount as a 64-bit
 * count of 1/10000 units, so parsing, rounding and printing can be checked exactly up to both ends
 * of the range. JetDate counts days from 1899-12-30, with the time of day as the fraction.
 */
#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesAndPrintsExactly)
{
    struct Case { const char16_t* text; std::int64_t units; const char16_t* printed; };
    // Comma and point are both read, but toString() prints a point. Past four places the value is
    // rounded: 0,00006 is 0.6 units and becomes 1, 0,00004 becomes 0. INT64_MIN has no positive
    // counterpart, so its digits cannot be read as a positive 64-bit number and then negated.
    const Case cases[] = {
        {u"12", 120000, u"12"},
        {u"-12,5", -125000, u"-12.5"},
        {u"0.0001", 1, u"0.0001"},
        {u"0,00006", 1, u"0.0001"},
        {u"0,00004", 0, u"0"},
        {u"999999999999.9999", 9999999999999999, u"999999999999.9999"},
        // The very ends of the range.
        {u"922337203685477.5807", INT64_MAX, u"922337203685477.5807"},
        {u"-922337203685477.5808", INT64_MIN, u"-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        auto v = Currency::parse(QString::fromUtf16(c.text));
        ASSERT_TRUE(v.has_value()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(v->units(), c.units);
        EXPECT_EQ(v->toString(), QString::fromUtf16(c.printed));
    }
    for (const char16_t* bad : {u"", u"abc", u"1,2,3", u"-", u"1 000", u"922337203685477.5808",
                                u"-922337203685477.5809", u"99999999999999999999"})
        EXPECT_FALSE(Currency::parse(QString::fromUtf16(bad)).has_value());
}

TEST(Currency, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(Currency::fromDouble(0.00005).units(), 1);
    EXPECT_EQ(Currency::fromDouble(-0.00005).units(), -1);
    EXPECT_EQ(Currency::fromZloty(10).times(1.05).units(), 105000);
    // -1250 units are -0.125, rounded away from zero to -0,13; 40 units are 0.004 and print as
    // 0,00.
    EXPECT_EQ(Currency::fromUnits(-1250).toString2(), u"-0,13");
    EXPECT_EQ(Currency::fromUnits(40).toString2(), u"0,00");
}

TEST(JetDate, DayNumbersFromTheEpoch)
{
    EXPECT_EQ(JetDate::fromDate(QDate(1899, 12, 30)).days(), 0);
    EXPECT_EQ(JetDate::fromDate(QDate(2004, 1, 1)).days(), 37987);
    EXPECT_EQ(JetDate::fromDate(QDate(1899, 12, 29)).days(), -1);
    const JetDate noon = JetDate::fromDateTime(QDateTime(QDate(2005, 3, 1), QTime(12, 0)));
    EXPECT_DOUBLE_EQ(noon.days() - std::floor(noon.days()), 0.5);
    EXPECT_EQ(noon.toDate(), QDate(2005, 3, 1));
    // The literal holds the day alone: noon is dropped.
    EXPECT_EQ(noon.toJetLiteral(), u"#2005-03-01#");
}
