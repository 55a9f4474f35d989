/*
 * Turns stored values into the text a report box shows and rewrites the same formats for
 * spreadsheets. formatValue() brings a value to decimal digits, picks a section of the format by
 * sign or zero, has parseSection() take it apart and renderNumber() put the digits into it; dates
 * go through renderDate() instead. Scaling and rounding work on digit strings, not in binary.
 * spreadsheetFormat() reuses parseSection(), while withNegativeFormOf() works on the raw format
 * text.
 */
#include "platform/report/NumberFormat.h"

#include "platform/errortrap/ErrorTrap.h"

#include <QRegularExpression>
#include <cmath>
#include <QStringList>

namespace report {
namespace {

// A number as its decimal digits, so that amounts round exactly.
struct Decimal {
    bool negative = false;
    QString intDigits;   // no leading zeros; empty for 0
    QString fracDigits;  // as many as known

    // Looks at the digits alone, so a zero with a minus sign is still zero.
    bool isZero() const
    {
        for (QChar c : intDigits + fracDigits)
            if (c != u'0')
                return false;
        return true;
    }
};

// Drops leading zeros, so "007" becomes "7" and "0" becomes empty; renderNumber() relies on this
// when it counts digits for padding and grouping.
Decimal fromDigits(bool negative, QString intPart, QString fracPart)
{
    while (!intPart.isEmpty() && intPart.front() == u'0')
        intPart.remove(0, 1);
    return {negative, intPart, fracPart};
}

Decimal fromCurrency(Currency c)
{
    const std::int64_t u = c.units();
    // The magnitude as unsigned, so that the smallest amount has one too.
    const std::uint64_t mag = u < 0 ? std::uint64_t(0) - std::uint64_t(u) : std::uint64_t(u);
    // One unit is a ten-thousandth, so the last four digits are the fraction, padded to four:
    // 10500 units give "1" and "0500", where a bare "500" would read as 1,5.
    return fromDigits(u < 0, QString::number(mag / 10000),
                      QStringLiteral("%1").arg(mag % 10000, 4, 10, QLatin1Char('0')));
}

Decimal fromDouble(double v)
{
    // Ten decimals hide the binary noise (1234.505 is 1234.50499999… in binary) while
    // keeping every digit a report shows.
    const QString s = QString::number(v < 0 ? -v : v, 'f', 10);
    const qsizetype dot = s.indexOf(u'.');
    return fromDigits(v < 0, s.left(dot), s.mid(dot + 1));
}

std::optional<Decimal> fromText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*([-+]?)(\d*)(?:[.,](\d*))?\s*$)"));
    const auto m = number.match(text);
    // Each part of the pattern is optional, so "", "-" and "." match too; without a digit on
    // either side they are no number.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    return fromDigits(m.captured(1) == u"-", m.captured(2), m.captured(3));
}

void timesHundred(Decimal& d)
{
    // The point moves two places right: fraction "075" without integer digits gives "07" and "5",
    // trimmed to 7,5. Padding serves shorter fractions, as in 0,5 to 50.
    QString frac = d.fracDigits.leftJustified(2, u'0');
    d = fromDigits(d.negative, d.intDigits + frac.left(2), frac.mid(2));
}

// Keeps `places` decimals, a half going away from zero.
void roundTo(Decimal& d, int places)
{
    // Nothing is cut, so the value stays exact; the padding makes the fraction exactly `places`
    // long, which renderNumber() counts on.
    if (d.fracDigits.size() <= places) {
        d.fracDigits = d.fracDigits.leftJustified(places, u'0');
        return;
    }
    // The first dropped digit decides alone, and the sign is not asked: 2,4999 at no places gives
    // 2, and -2,5 gives -3.
    const bool up = d.fracDigits[places] >= u'5';
    QString digits = d.intDigits + d.fracDigits.left(places);
    if (up) {
        // Carries left through nines: 9,995 at two places goes from "999" to "000", i ends at -1
        // and a 1 goes in front, making 10,00. For 0,5 at no places there are no digits, the loop
        // never starts and the same step gives "1".
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(u'1');
    }
    const qsizetype intLen = digits.size() - places;
    d = fromDigits(d.negative, digits.left(intLen), digits.mid(intLen));
}

bool isDigitPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

// One section split around its digits: what stands before the first digit placeholder,
// the integer and fraction patterns, and what follows the last one.
struct Section {
    QString prefix, suffix;
    int intMin = 0;        // "0" placeholders before the point
    bool grouping = false;
    bool hasPoint = false;
    QString fracPattern;   // the "0" and "#" after the point
    bool percent = false;
    bool hasDigits = false;
};

// A "," outside the number prints as a blank; quoted text and escaped characters stand
// as they are.
QString literal(const QString& text, qsizetype& i)
{
    // On return i stands on the last character taken, so the caller's own step moves on to the
    // next one.
    const QChar c = text[i];
    if (c == u'"') {
        const qsizetype end = text.indexOf(u'"', i + 1);
        const QString inner = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
        i = end < 0 ? text.size() - 1 : end;
        return inner;
    }
    if (c == u'\\' && i + 1 < text.size())
        return QString(text[++i]);
    if (c == u',')
        return QStringLiteral(" ");
    return QString(c);
}

Section parseSection(const QString& f)
{
    Section s;
    // The first pass finds the outermost digit placeholders, skipping quoted and escaped
    // characters, so that a "0" in a caption is not taken for a digit and a "%" there does not
    // scale.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == u'"') {
            const qsizetype end = f.indexOf(u'"', i + 1);
            i = end < 0 ? f.size() : end;
            continue;
        }
        if (f[i] == u'\\') {
            ++i;
            continue;
        }
        if (f[i] == u'%')
            s.percent = true;
        if (isDigitPlaceholder(f[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    s.hasDigits = first >= 0;
    if (!s.hasDigits) {
        for (qsizetype i = 0; i < f.size(); ++i)
            s.prefix += literal(f, i);
        return s;
    }
    for (qsizetype i = 0; i < first; ++i)
        s.prefix += literal(f, i);
    // A point just after the last digit ("0.") still belongs to the number.
    qsizetype end = last;
    if (end + 1 < f.size() && f[end + 1] == u'.')
        ++end;
    QString inner;  // literals inside the number go after it
    bool inFraction = false;
    // The second pass covers the number only: "#,##0.00" gives intMin 1, grouping and fracPattern
    // "00". A "#" before the point leaves no trace, because integer digits print in full anyway.
    for (qsizetype i = first; i <= end; ++i) {
        const QChar c = f[i];
        if (c == u'.' && !inFraction) {
            inFraction = s.hasPoint = true;
        } else if (isDigitPlaceholder(c)) {
            if (inFraction)
                s.fracPattern += c;
            else if (c == u'0')
                ++s.intMin;
        } else if ((c == u',' || c == u' ') && !inFraction && i + 1 <= end && isDigitPlaceholder(f[i + 1])
                   && i > first && isDigitPlaceholder(f[i - 1])) {
            s.grouping = true;
        } else {
            inner += literal(f, i);
        }
    }
    s.suffix = inner;
    for (qsizetype i = end + 1; i < f.size(); ++i)
        s.suffix += literal(f, i);
    return s;
}

QString renderNumber(Decimal d, const Section& s, bool withMinus)
{
    if (!s.hasDigits)
        return (withMinus ? QStringLiteral("-") : QString()) + s.prefix;
    // Done before rounding, so that 0,1234 under "0.0%" becomes 12,34 and prints as "12,3%"; the
    // "%" itself comes from the suffix.
    if (s.percent)
        timesHundred(d);
    roundTo(d, int(s.fracPattern.size()));
    QString intText = d.intDigits;
    if (intText.size() < s.intMin)
        intText = intText.rightJustified(s.intMin, u'0');
    if (s.grouping) {
        // Goes from right to left, so an insertion does not shift the places still to come:
        // 1234567 gets its blanks at 4 and then at 1.
        for (qsizetype i = intText.size() - 3; i > 0; i -= 3)
            intText.insert(i, u' ');
    }
    QString frac = d.fracDigits;
    // Optional places drop their trailing zeros.
    qsizetype keep = frac.size();
    // roundTo() left as many digits as the pattern has places, so both share one index. Under
    // "0.0#" 1,50 prints as "1,5" and 1,00 as "1,0", for the "0" stops the loop.
    while (keep > 0 && s.fracPattern[keep - 1] == u'#' && frac[keep - 1] == u'0')
        --keep;
    frac.truncate(keep);
    QString out = (withMinus ? QStringLiteral("-") : QString()) + s.prefix + intText;
    if (s.hasPoint)
        out += u',' + frac;
    return out + s.suffix;
}

QString renderDate(JetDate date, const QString& f)
{
    const QDate d = date.toDate();
    QString out;
    for (qsizetype i = 0; i < f.size();) {
        auto starts = [&](QStringView token) { return f.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0; };
        // "yyyy" has to be tried before "yy", which would otherwise match it twice. A single "d"
        // or "m" is no token and prints as a letter.
        if (starts(u"yyyy")) {
            out += QString::number(d.year()).rightJustified(4, u'0');
            i += 4;
        } else if (starts(u"yy")) {
            out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (starts(u"mm")) {
            out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (starts(u"dd")) {
            out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else {
            out += literal(f, i);
            ++i;
        }
    }
    return out;
}

// Currency digits "12" and "5000" print as "12,5", and zero prints as "0" without a sign.
QString plainNumber(const Decimal& d)
{
    QString frac = d.fracDigits;
    while (frac.endsWith(u'0'))
        frac.chop(1);
    QString out = (d.negative && !d.isZero() ? QStringLiteral("-") : QString())
                  + (d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits);
    return frac.isEmpty() ? out : out + u',' + frac;
}

QString quoted(const QString& text)
{
    QString out;
    QString run;
    auto flush = [&] {
        if (!run.isEmpty())
            out += u'"' + QString(run).replace(u'"', QStringLiteral("\"\"")) + u'"';
        run.clear();
    };
    for (QChar c : text) {
        // A "%" stays outside the quotes, because a spreadsheet scales by 100 only for a bare one.
        if (c == u'%') {
            flush();
            out += c;
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

}  // namespace

QString spreadsheetFormat(const QString& format)
{
    QStringList out;
    for (const QString& f : format.split(u';')) {
        const Section s = parseSection(f);
        // A section without digits keeps its place between the semicolons even when empty, so the
        // later ones keep their meaning.
        if (!s.hasDigits) {
            out << (s.prefix.isEmpty() ? QString() : quoted(s.prefix));
            continue;
        }
        // Grouping needs at least four placeholders, so that a comma can stand before the last
        // three: intMin 1 gives "###0" and then "#,##0". The ungrouped branch builds its digits
        // without that filling.
        QString digits = QString(std::max(0, 4 - s.intMin), u'#') + QString(s.intMin, u'0');
        if (s.grouping)
            digits.insert(1, u',');
        else
            digits = s.intMin > 0 ? QString(s.intMin, u'0') : QStringLiteral("#");
        QString section = quoted(s.prefix) + digits;
        if (s.hasPoint)
            section += u'.' + s.fracPattern;
        out << section + quoted(s.suffix);
    }
    return out.join(u';');
}

QString withNegativeFormOf(const QString& fixed, const QString& chosen)
{
    const QStringList sections = chosen.split(u';');
    if (sections.size() < 2 || sections[1].isEmpty())
        return fixed;  // both print a leading "-"
    // The chosen negative section's literals before its first and after its last digit.
    const QString negative = sections[1];
    // Quoted and escaped characters are skipped as in parseSection(), but the text stays raw, so
    // quotes are copied with what they hold. The "(" and ")" of "(0.00)" go round "#,##0.00" to
    // give "(#,##0.00)".
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < negative.size(); ++i) {
        const QChar c = negative[i];
        if (c == u'"') {
            const qsizetype close = negative.indexOf(u'"', i + 1);
            i = close < 0 ? negative.size() : close;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'#' || c == u'0') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return fixed;
    // Only the second section is added or replaced; a zero section of the fixed format stays.
    QStringList own = fixed.split(u';');
    const QString positive = own[0];
    const QString form = negative.left(first) + positive + negative.mid(last + 1);
    if (own.size() < 2)
        own << form;
    else
        own[1] = form;
    return own.join(u';');
}

QString formatValue(const db::Value& value, const QString& format)
{
    using T = db::Value::Type;
    std::optional<Decimal> number;
    switch (value.type()) {
    case T::Null:
        return {};
    case T::Long:
    case T::Bool:
        number = fromDigits(value.toLong() < 0, QString::number(std::abs(value.toLong())), {});
        break;
    case T::Double:
        // A division by zero upstream: the cell stays empty rather than print "nan" or "inf".
        if (!std::isfinite(value.toDouble())) {
            errortrap::ErrorInfo e;
            e.number = 6;
            e.description = QStringLiteral("Wartość nie jest liczbą (%1) w polu o formacie \"%2\"")
                                .arg(QString::number(value.toDouble()), format);
            e.module = QStringLiteral("report");
            e.procedure = QStringLiteral("formatValue");
            errortrap::logError(e);
            return {};
        }
        number = fromDouble(value.toDouble());
        break;
    case T::Currency:
        number = fromCurrency(value.toCurrency());
        break;
    case T::Date:
        return format.isEmpty() ? value.toString() : renderDate(value.toDate(), format);
    case T::Text:
    case T::Binary:
        if (format.isEmpty())
            return value.toString();
        number = fromText(value.toString());
        if (!number)
            return value.toString();
        break;
    }
    if (format.isEmpty())
        return plainNumber(*number);

    const QStringList sections = format.split(u';');
    // A missing section and an empty one count alike: the first takes over.
    auto usable = [&](int i) { return i < sections.size() && !sections[i].isEmpty(); };
    if (number->isZero() && usable(2))
        return renderNumber(*number, parseSection(sections[2]), false);
    // The second section gets no added sign, since its literals show it: -5 under "0.00;(0.00)"
    // gives "(5,00)", while under "0.00" alone it gives "-5,00".
    if (number->negative && !number->isZero()) {
        if (usable(1))
            return renderNumber(*number, parseSection(sections[1]), false);
        return renderNumber(*number, parseSection(sections[0]), true);
    }
    return renderNumber(*number, parseSection(sections[0]), false);
}

}  // namespace report
