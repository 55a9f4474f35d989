/*
 * Pins down how values turn into report text: amounts, fractions, texts and dates go through
 * formatValue with a format string, and the result is compared letter by letter. Two further tests
 * rewrite a format first, one into spreadsheet notation and one to borrow the negative form of
 * another format. The formats have up to three sections split by semicolons, for positive,
 * negative and zero values.
 */
#include "platform/report/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

using report::formatValue;

// The parse result is used unchecked, so the text must be a valid amount, with a dot before the
// decimals.
Currency amount(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// A comma between digit places groups thousands, but the one right after the minus stands for a
// typed blank: -1234.5 comes out as "- 1 234,50".
const QString standard = QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00");

TEST(NumberFormat, AmountsAsTheReportsShowThem)
{
    // Some rows sit on an edge. The double nearest to 1.005 lies just below it, so rounding the
    // raw binary value would give 1,00 and not 1,01. The lowest amount is -2^63 ten-thousandths,
    // and its negation does not fit a signed 64-bit integer, so its minus cannot come from simply
    // flipping the sign. Texts that read as numbers are formatted like numbers; others pass
    // unchanged.
    const struct {
        db::Value value;
        const char* format;
        const char* shown;
    } cases[] = {
        {amount("1234567.89"), "#,###,##0.00;-,#,###,##0.00;0.00", "1 234 567,89"},
        {amount("-1234.5"), "#,###,##0.00;-,#,###,##0.00;0.00", "- 1 234,50"},
        {Currency(), "#,###,##0.00;-,#,###,##0.00;0.00", "0,00"},
        {amount("1234.5"), "#,##0.00,zł", "1 234,50 zł"},
        {0.25, "0.00%", "25,00%"},
        {QStringLiteral("10"), "000", "010"},
        {QStringLiteral("10,5"), "0.00", "10,50"},
        {QStringLiteral("abc"), "000", "abc"},
        // A missing negative section: the first, with a minus.
        {amount("-1234.5"), "#,##0.00", "-1 234,50"},
        // Half away from zero, exactly for amounts.
        {amount("0.005"), "0.00", "0,01"},
        {amount("-0.005"), "0.00;-0.00", "-0,01"},
        {amount("2.345"), "0.00", "2,35"},
        {1.005, "0.00", "1,01"},
        {amount("999.995"), "#,##0.00", "1 000,00"},
        // Blank groups in the shown form work as well as the working form's commas.
        {amount("1234567"), "# ### ##0", "1 234 567"},
        {amount("1234567.891"), "#,###,##0", "1 234 568"},
        // An empty zero section stored as a blank, in its working form ",".
        {Currency(), "#,##0.00;-#,##0.00;,", " "},
        {Currency(), "#,##0.00;-#,##0.00;", "0,00"},
        {amount("5"), "#.##", "5,"},
        {amount("0.5"), "#.00", ",50"},
        {std::int64_t(7), "0000", "0007"},
        {amount("12.3"), "", "12,3"},
        {db::Value(), "0.00", ""},
        {amount("922337203685477.5807"), "#,##0.0000", "922 337 203 685 477,5807"},
        {amount("-922337203685477.5808"), "#,##0.00", "-922 337 203 685 477,58"},
        {amount("1234.5"), "\"PLN \"0.00", "PLN 1234,50"},
        // A trailing "," is a typed blank, never a division by 1000.
        {amount("1234567"), "#,##0,", "1 234 567 "},
        {amount("1234567"), "#,##0,,", "1 234 567  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + c.value.toString().toStdString());
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown));
    }
}

TEST(NumberFormat, DatesTakeYearMonthDay)
{
    // Day 7 and month 3 differ, so swapping dd and mm would show.
    const db::Value date(JetDate::fromDate(QDate(2026, 3, 7)));
    EXPECT_EQ(formatValue(date, QStringLiteral("dd.mm.yyyy")), QStringLiteral("07.03.2026"));
    EXPECT_EQ(formatValue(date, QStringLiteral("yy-mm-dd")), QStringLiteral("26-03-07"));
}

TEST(NumberFormat, SpreadsheetNotationKeepsTheLook)
{
    // The blank after the minus has to become quoted text, since a spreadsheet would not print a
    // bare comma there as a blank.
    EXPECT_EQ(report::spreadsheetFormat(standard), QStringLiteral("#,##0.00;\"- \"#,##0.00;0.00"));
    EXPECT_EQ(report::spreadsheetFormat(QStringLiteral("#,##0.00,zł")), QStringLiteral("#,##0.00\" zł\""));
    EXPECT_EQ(report::spreadsheetFormat(QStringLiteral("0.00%")), QStringLiteral("0.00%"));
    EXPECT_EQ(report::spreadsheetFormat(QStringLiteral("000")), QStringLiteral("000"));
}

// The digits follow the fixed format and only the dressing of a negative follows the chosen one.
// So "#,###,##0", which has no decimals, still gives "- 12 345,67". The quoted "minus 0" holds a
// zero that must be taken as text, not as the first digit place.
TEST(NumberFormat, AFixedFormatPrintsANegativeAsTheChosenOneDoes)
{
    const struct {
        const char* chosen;
        const char* negative;  // -12 345,67 in "#,##0.00" so adjusted
        const char* positive;
    } cases[] = {
        {"#,###,##0.00;-,#,###,##0.00;0.00", "- 12 345,67", "12 345,67"},
        {"#,###,##0;-,#,###,##0;0", "- 12 345,67", "12 345,67"},
        {"#,##0.00;(#,##0.00)", "(12 345,67)", "12 345,67"},
        {"#,##0.00;\"minus 0\",#,##0.00", "minus 0 12 345,67", "12 345,67"},
        {"#,##0.00", "-12 345,67", "12 345,67"},
        {"", "-12 345,67", "12 345,67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString fixed = report::withNegativeFormOf(QStringLiteral("#,##0.00"), QString::fromUtf8(c.chosen));
        EXPECT_EQ(formatValue(amount("-12345.67"), fixed), QString::fromUtf8(c.negative));
        EXPECT_EQ(formatValue(amount("12345.67"), fixed), QString::fromUtf8(c.positive));
        EXPECT_EQ(formatValue(amount("0"), fixed), QStringLiteral("0,00"));
    }
}

}  // namespace
