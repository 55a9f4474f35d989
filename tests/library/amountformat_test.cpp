/*
 * Checks the text of list amounts from a table of Currency units, ten thousandths of a zloty, so
 * 12345678910 is 1234567.8910.
 */
#include "library/AmountFormat.h"

#include <gtest/gtest.h>
#include <limits>

TEST(ListAmountFormat, BlanksBetweenThousandsTwoDecimalsHalfAwayFromZero)
{
    const struct {
        std::int64_t units;
        const char* text;
    } cases[] = {
        {0, "0,00"},
        {12345678910, "1 234 567,89"},
        {-50000, "-5,00"},
        {50, "0,01"},
        {-50, "-0,01"},
        {49, "0,00"},
        {-40, "0,00"},
        {9999950, "1 000,00"},
        {10000000000000000, "1 000 000 000 000,00"},
        {std::numeric_limits<std::int64_t>::min(), "-922 337 203 685 477,58"},
    };
    // The lowest 64-bit value has no positive counterpart, so formatting cannot simply negate it.
    // -40 units round to zero and lose the minus.
    for (const auto& c : cases)
        EXPECT_EQ(formatListAmount(Currency::fromUnits(c.units)), QString::fromUtf8(c.text)) << c.units;
}
