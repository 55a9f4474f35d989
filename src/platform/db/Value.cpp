/*
 * Converts a stored field value to whichever type the caller asks for. Except for the binary
 * conversion, every method visits the variant with one small function per stored type. The helpers
 * above them hold the rules they share: halves go to the even neighbour, text may use a decimal
 * comma, and a date at midnight is written without a time. Input that cannot be read as a number
 * gives zero instead of an error, so a caller that must tell "0" from bad text has to check
 * beforehand.
 */
#include "platform/db/Value.h"

#include <cmath>
#include <limits>

namespace db {

namespace {

// Inherits from each lambda and brings their call operators together as overloads of one object.
// The visit passes the stored type itself, so a bool picks the bool handler although it could also
// convert to a number.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// The engine converts a fraction to a whole number by rounding half to even.
std::int64_t roundToLong(double v)
{
    // NaN and infinities have no whole number to round to, and casting them would be undefined.
    if (!std::isfinite(v))
        return 0;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The limit is 2^63, one more than the largest int64, which a double cannot hold exactly.
    // Values from there on are clamped, because the cast below would be undefined for them.
    if (r >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(r);
}

// Same half-to-even rule as roundToLong, but in integers, so large amounts lose no digits on the
// way through a double.
std::int64_t currencyToLong(Currency c)
{
    const std::int64_t u = c.units();
    std::int64_t whole = u / Currency::Scale;
    const std::int64_t rest = u % Currency::Scale;
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    // Division cuts towards zero and the remainder keeps the sign. With 25000 units whole is 2 and
    // the rest exactly half, so 2 stays; 35000 gives 3, which is odd and becomes 4; -35000 becomes
    // -4.
    if (twice > Currency::Scale || (twice == Currency::Scale && (whole % 2) != 0))
        whole += rest < 0 ? -1 : 1;
    return whole;
}

double textToDouble(const QString& s)
{
    bool ok = false;
    QString t = s.trimmed();
    double d = t.toDouble(&ok);
    if (!ok) {
        // Tried only after the plain reading fails: "12,5" is read as 12.5. A comma is thus a
        // decimal sign, not a thousands separator, and "1,234.5" ends up as 0.
        t.replace(u',', u'.');
        d = t.toDouble(&ok);
    }
    return ok ? d : 0.0;
}

QString dateText(JetDate d)
{
    const QDateTime dt = d.toDateTime();
    // Tested in milliseconds, so a moment half a second past midnight still gets its time part,
    // shown as 00:00:00.
    if (dt.time().msecsSinceStartOfDay() == 0)
        return dt.date().toString(u"yyyy-MM-dd");
    return dt.toString(u"yyyy-MM-dd hh:mm:ss");
}

}  // namespace

std::int64_t Value::toLong() const
{
    return std::visit(Overload{
                          [](std::monostate) -> std::int64_t { return 0; },
                          [](std::int64_t v) { return v; },
                          [](double v) { return roundToLong(v); },
                          [](const QString& v) {
                              bool ok = false;
                              // Whole numbers are read directly because a double would blur those
                              // above 2^53. Fractions, and digits too long for int64, fail here
                              // and go through roundToLong, which rounds or clamps them.
                              const std::int64_t n = v.trimmed().toLongLong(&ok);
                              return ok ? n : roundToLong(textToDouble(v));
                          },
                          [](const QByteArray&) -> std::int64_t { return 0; },
                          [](Currency v) { return currencyToLong(v); },
                          [](JetDate v) { return roundToLong(v.days()); },
                          [](bool v) -> std::int64_t { return v ? -1 : 0; },
                      },
                      v_);
}

double Value::toDouble() const
{
    return std::visit(Overload{
                          [](std::monostate) { return 0.0; },
                          [](std::int64_t v) { return double(v); },
                          [](double v) { return v; },
                          [](const QString& v) { return textToDouble(v); },
                          [](const QByteArray&) { return 0.0; },
                          [](Currency v) { return v.toDouble(); },
                          [](JetDate v) { return v.days(); },
                          [](bool v) { return v ? -1.0 : 0.0; },
                      },
                      v_);
}

// Doubles are written with 15 significant digits, which hides binary noise (0.1 + 0.2 reads "0.3")
// but means the text need not convert back to the identical double.
QString Value::toString() const
{
    return std::visit(Overload{
                          [](std::monostate) { return QString(); },
                          [](std::int64_t v) { return QString::number(v); },
                          [](double v) { return QString::number(v, 'g', 15); },
                          [](const QString& v) { return v; },
                          [](const QByteArray& v) { return QString::fromUtf8(v); },
                          [](Currency v) { return v.toString(); },
                          [](JetDate v) { return dateText(v); },
                          [](bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); },
                      },
                      v_);
}

QByteArray Value::toBinary() const
{
    if (const auto* b = std::get_if<QByteArray>(&v_))
        return *b;
    if (isNull())
        return {};
    // Other types yield the UTF-8 bytes of their text, not their memory layout: the Long 12
    // becomes the two characters "12".
    return toString().toUtf8();
}

// Whole numbers count as złoty, not as stored ten-thousandths, so a raw units column must not be
// passed through here as a Long. Text that does not parse becomes a zero amount.
Currency Value::toCurrency() const
{
    return std::visit(Overload{
                          [](std::monostate) { return Currency(); },
                          [](std::int64_t v) { return Currency::fromZloty(v); },
                          [](double v) { return Currency::fromDouble(v); },
                          [](const QString& v) { return Currency::parse(v).value_or(Currency()); },
                          [](const QByteArray&) { return Currency(); },
                          [](Currency v) { return v; },
                          [](JetDate v) { return Currency::fromDouble(v.days()); },
                          [](bool v) { return Currency::fromZloty(v ? -1 : 0); },
                      },
                      v_);
}

JetDate Value::toDate() const
{
    return std::visit(Overload{
                          [](std::monostate) { return JetDate(); },
                          [](std::int64_t v) { return JetDate(double(v)); },
                          [](double v) { return JetDate(v); },
                          [](const QString& v) {
                              bool ok = false;
                              // ISO text is tried first; anything else is taken as a day number,
                              // so "2,5" means day 2.5 and unreadable text means day 0.
                              const JetDate d = JetDate::fromIso(v, &ok);
                              return ok ? d : JetDate(textToDouble(v));
                          },
                          [](const QByteArray&) { return JetDate(); },
                          [](Currency v) { return JetDate(v.toDouble()); },
                          [](JetDate v) { return v; },
                          [](bool v) { return JetDate(v ? -1.0 : 0.0); },
                      },
                      v_);
}

bool Value::toBool() const
{
    return std::visit(Overload{
                          [](std::monostate) { return false; },
                          [](std::int64_t v) { return v != 0; },
                          [](double v) { return v != 0.0; },
                          [](const QString& v) {
                              // Besides "true" in any letter case, only text that reads as a
                              // non-zero number counts as set; "yes" and "false" both give false.
                              // No rounding takes place, so 0.4 is true although toLong gives 0
                              // for it.
                              const QString t = v.trimmed();
                              if (t.compare(u"true", Qt::CaseInsensitive) == 0)
                                  return true;
                              return textToDouble(t) != 0.0;
                          },
                          [](const QByteArray& v) { return !v.isEmpty(); },
                          [](Currency v) { return !v.isZero(); },
                          [](JetDate v) { return v.days() != 0.0; },
                          [](bool v) { return v; },
                      },
                      v_);
}

}  // namespace db
