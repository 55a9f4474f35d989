/*
 * Turns a Currency into list text using whole-number arithmetic only, so no binary fraction can
 * disturb the rounding.
 */
#include "library/AmountFormat.h"

#include <cstdint>

QString formatListAmount(Currency amount)
{
    const std::int64_t units = amount.units();
    const bool negative = units < 0;
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    // Units are ten-thousandths: 1234,565 is 12345650, plus 50 and divided by 100 gives 123457
    // grosze, shown as "1 234,57".
    const std::uint64_t grosze = (magnitude + 50) / 100;
    const QString whole = QString::number(grosze / 100);
    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u' ';
        grouped += whole[i];
    }
    const QString text = grouped + u',' + QStringLiteral("%1").arg(grosze % 100, 2, 10, QLatin1Char('0'));
    return negative && grosze != 0 ? u'-' + text : text;
}
