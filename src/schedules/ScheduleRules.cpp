/*
 * Turns typed texts into shares, amounts and dates, formats them back, and holds the arithmetic
 * that goes with them. The readers return nullopt for text they can't use, so callers can tell a
 * refusal from a zero. Shares are fractions kept to four decimals, and round4 is the common step
 * that keeps reading and multiplying in agreement. Nothing here keeps state between calls except
 * the interval table, which is built once.
 */
#include "schedules/ScheduleRules.h"

#include "library/AmountFormat.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace schedules {

double round4(double share)
{
    return std::round(share * 10000.0) / 10000.0;
}

// "12,5 %" loses its sign and the blank before it, then gives 12.5 / 100 = 0.125. A lone "%"
// counts as empty.
std::optional<double> readShare(const QString& text)
{
    QString t = text.trimmed();
    bool percent = false;
    if (t.endsWith(u'%')) {
        percent = true;
        t.chop(1);
        t = t.trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    // The user's locale goes first; the C locale then lets a decimal point through where the
    // locale wants a comma.
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    // Qt also reads "inf" and "nan" as numbers, hence the finiteness test.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    if (percent)
        v /= 100.0;
    return round4(v);
}

// 25 becomes 0.25, while exactly 1 stays 1 and so means the whole.
double typedShare(double read)
{
    return read > 1 ? round4(read / 100.0) : read;
}

QString shareText(double share)
{
    double percent = std::round(share * 10000.0) / 100.0;
    // Negative zero compares equal to zero, so the assignment replaces it and drops the sign.
    if (percent == 0)
        percent = 0;  // no "-0,00%"
    return QLocale().toString(percent, 'f', 2) + u'%';
}

QString amountText(Currency amount)
{
    return formatListAmount(amount);
}

std::optional<Currency> readAmount(const QString& text)
{
    QString t;
    for (QChar ch : text)
        if (!ch.isSpace())
            t += ch;
    if (t.isEmpty())
        return std::nullopt;
    return Currency::parse(t);
}

Currency amountOfShare(Currency paragraphAmount, double share)
{
    const Currency exact = paragraphAmount.times(round4(share));
    // To the grosz, halves away from zero.
    const std::int64_t u = exact.units();
    // Currency units are ten-thousandths, so a grosz is 100 of them: 12350 (1.2350) becomes 12400,
    // 12345 becomes 12300. The sign is put back afterwards, so -12350 gives -12400.
    const std::int64_t whole = (std::abs(u) + 50) / 100 * 100;
    return Currency::fromUnits(u < 0 ? -whole : whole);
}

std::optional<QDate> readDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QString forms[] = {QStringLiteral("yyyy-M-d"), QStringLiteral("d.M.yyyy"), QStringLiteral("d-M-yyyy"),
                             QStringLiteral("yyyy.M.d"), QStringLiteral("d/M/yyyy"),
                             QLocale().dateFormat(QLocale::ShortFormat)};
    // The fixed forms go before the locale's own. An impossible day such as 31.2.2024 is invalid
    // in Qt and is not shifted to another date.
    for (const QString& f : forms)
        if (const QDate d = QDate::fromString(t, f); d.isValid())
            return d;
    return std::nullopt;
}

// Day 31 in February 2023 gives 3 March; getDay is the one that keeps a day within its month.
JetDate budgetDate(int year, int month, int day)
{
    return JetDate::fromDate(QDate(year, month, 1).addDays(day - 1));
}

RowColour parRowColour(bool hasDates, double differenceShare)
{
    if (!hasDates)
        return RowColour::Black;
    // The shown percentage in hundredths of a per cent, read back and rounded to two decimals
    // of the fraction (half away from zero): zero exactly when |shown| < 0,50%.
    const long long shown = std::llround(differenceShare * 10000.0);
    // A difference of 0.0049 gives 49 and blue, 0.0050 gives 50 and red.
    return std::llabs(shown) < 50 ? RowColour::Blue : RowColour::Red;
}

// The uneven last digits make each interval's shares add up to 1: eight times 0.0833 and four
// times 0.0834, or four times 0.1667 and twice 0.1666.
const std::vector<Interval>& intervals()
{
    static const std::vector<Interval> table = [] {
        std::vector<Interval> t;
        Interval every{QStringLiteral("miesiąc"), {}};
        for (int m = 1; m <= 12; ++m)
            every.months.push_back({m, m <= 8 ? 0.0833f : 0.0834f});
        t.push_back(every);
        Interval two{QStringLiteral("2 miesiące"), {}};
        for (int m = 2; m <= 12; m += 2)
            two.months.push_back({m, m <= 8 ? 0.1667f : 0.1666f});
        t.push_back(two);
        t.push_back({QStringLiteral("3 miesiące"), {{3, 0.25f}, {6, 0.25f}, {9, 0.25f}, {12, 0.25f}}});
        t.push_back({QStringLiteral("4 miesiące"), {{4, 0.3333f}, {8, 0.3333f}, {12, 0.3334f}}});
        t.push_back({QStringLiteral("6 miesięcy"), {{6, 0.5f}, {12, 0.5f}}});
        return t;
    }();
    return table;
}

// Day 31 in April comes down to 30, and day 30 in February 2023 to 28. No month is shorter than 28
// days, so the loop needs to go no lower.
int getDay(int day, int month, int year)
{
    // Only surplus days are taken back; a day below 1 is the caller's to refuse.
    while (day > 28 && QDate(year, month, 1).addDays(day - 1).month() != month)
        --day;
    return day;
}

// Accepts 31 whatever the month, as no month is known here; getDay fits it later.
std::optional<int> readDay(const QString& text)
{
    bool ok = false;
    const int d = text.trimmed().toInt(&ok);
    if (!ok || d < 1 || d > 31)
        return std::nullopt;
    return d;
}

}  // namespace schedules
