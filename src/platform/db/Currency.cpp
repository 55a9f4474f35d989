/*
 * Converts amounts between text, doubles and whole units, and adds and scales them. Parsing builds
 * the magnitude in integers and applies the sign last, while both formatters take the magnitude
 * first and put the sign back at the end. Text that is malformed or out of range yields nullopt,
 * whereas a sum out of range throws.
 */
#include "platform/db/Currency.h"

#include <cmath>
#include <stdexcept>

Currency Currency::exactSum(Currency a, Currency b)
{
    if (const std::optional<Currency> sum = checkedSum(a, b))
        return *sum;
    throw std::overflow_error("Przepełnienie");
}

Currency Currency::fromDouble(double value)
{
    return fromUnits(std::int64_t(std::llround(value * Scale)));
}

std::optional<Currency> Currency::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    // Wide enough that only the final range test decides what fits.
    __int128 whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool seenDigit = false, seenPoint = false;
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
        } else if (c.isDigit()) {
            seenDigit = true;
            const int d = c.digitValue();
            if (!seenPoint) {
                whole = whole * 10 + d;
                // Stops long input before the 128-bit value itself could overflow; the extra 1
                // leaves borderline amounts to the exact test below.
                if (whole > __int128(INT64_MAX) / Scale + 1)
                    return std::nullopt;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == 4) {
                // The fifth decimal alone decides the rounding: "0.00005" gives 1 unit, "0.000049"
                // gives 0. Later digits are still checked but change nothing.
                roundUp = d >= 5;
                ++fracDigits;
            }
        } else {
            return std::nullopt;
        }
    }
    // Refuses "-" and "." but lets ".5" and "5." through.
    if (!seenDigit)
        return std::nullopt;
    // Scales short fractions to ten-thousandths: "1.5" has frac 5, which becomes 5000, so units is
    // 15000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    const __int128 units = whole * Scale + frac + (roundUp ? 1 : 0);
    // The negative range reaches one unit further than the positive.
    const __int128 limit = negative ? -__int128(INT64_MIN) : __int128(INT64_MAX);
    if (units > limit)
        return std::nullopt;
    return fromUnits(std::int64_t(negative ? -units : units));
}

QString Currency::toString() const
{
    const bool negative = units_ < 0;
    // Unsigned subtraction, because negating INT64_MIN as a signed value would overflow.
    const std::uint64_t abs = negative ? std::uint64_t(0) - std::uint64_t(units_) : std::uint64_t(units_);
    QString s = QString::number(abs / Scale);
    std::uint64_t frac = abs % Scale;
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}

QString Currency::toString2() const
{
    const bool negative = units_ < 0;
    const std::uint64_t abs = negative ? std::uint64_t(0) - std::uint64_t(units_) : std::uint64_t(units_);
    // Two decimals, half away from zero.
    const std::uint64_t cents = (abs + 50) / 100;
    QString s = QString::number(cents / 100) + u',' + QString::number(cents % 100).rightJustified(2, u'0');
    // No minus on an amount that rounds to zero: -49 units give "0,00", -50 give "-0,01".
    return negative && cents ? u'-' + s : s;
}

Currency Currency::times(double factor) const
{
    return fromUnits(std::int64_t(std::llround(double(units_) * factor)));
}
