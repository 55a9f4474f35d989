/*
 * Converts between calendar dates and day numbers, counted from 1899-12-30 as 0 with the time of
 * day as the fraction. The from functions count days from that epoch; the to functions split the
 * number again with floor, and the literal keeps the day alone.
 */
#include "platform/db/JetDate.h"

#include <cmath>

namespace {
const QDate epoch(1899, 12, 30);
}

JetDate JetDate::fromDate(QDate date)
{
    return JetDate(double(epoch.daysTo(date)));
}

JetDate JetDate::fromDateTime(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    const double fraction = t.msecsSinceStartOfDay() / 86400000.0;
    return JetDate(double(epoch.daysTo(dateTime.date())) + fraction);
}

JetDate JetDate::fromIso(QStringView text, bool* ok)
{
    const auto parts = text.trimmed().split(u'-');
    QDate d;
    if (parts.size() == 3) {
        bool a = false, b = false, c = false;
        const int y = parts[0].toInt(&a), m = parts[1].toInt(&b), dd = parts[2].toInt(&c);
        if (a && b && c)
            d = QDate(y, m, dd);
    }
    if (ok)
        *ok = d.isValid();
    return d.isValid() ? fromDate(d) : JetDate();
}

QDate JetDate::toDate() const
{
    // Jet counts days before the epoch negatively but keeps the time of day positive.
    return epoch.addDays(std::int64_t(std::floor(days_ + 1e-9)));
}

QDateTime JetDate::toDateTime() const
{
    const double whole = std::floor(days_ + 1e-9);
    const double fraction = days_ - whole;
    // Rounding can give 86400000 for a time within half a millisecond of midnight; the cap keeps
    // it at 23:59:59.999, since QTime would be invalid.
    const int ms = int(std::llround(fraction * 86400000.0));
    return QDateTime(toDate(), QTime::fromMSecsSinceStartOfDay(std::min(ms, 86399999)));
}

QString JetDate::toJetLiteral() const
{
    return u'#' + toDate().toString(u"yyyy-MM-dd") + u'#';
}
