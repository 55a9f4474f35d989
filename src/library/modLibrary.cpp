#include "library/modLibrary.h"


#include "platform/errortrap/ErrorTrap.h"
#include "library/WindowPlacement.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace modLibrary {

namespace {

using Int128 = __int128;

constexpr int MaxPow10 = 38;  // the largest power of ten an Int128 holds

Int128 pow10(int n)
{
    Int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

[[noreturn]] void overflow()
{
    throw std::overflow_error("Przepełnienie");
}

Currency toCurrency(Int128 units)
{
    if (units > std::numeric_limits<std::int64_t>::max() || units < std::numeric_limits<std::int64_t>::min())
        overflow();
    return Currency::fromUnits(std::int64_t(units));
}

// n / d rounded to the nearest whole number, a tie going to the even one (d > 0).
Int128 divideHalfEven(Int128 n, Int128 d)
{
    Int128 q = n / d;
    Int128 r = n % d;
    const bool negative = r < 0;
    if (negative)
        r = -r;
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        q += negative ? -1 : 1;
    return q;
}

// Blanks that the typed text may hold between digit groups; Qt's own formatting of a
// Polish number groups with a no-break space, so that one is skipped too.
bool isSkippedBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "1.250,50" is the Polish way of writing 1 250,50: in the leading number, points between
// digits that a comma follows group the thousands and are dropped. A point with no comma after
// it stays a decimal point ("1.25"), and so do the texts that are no grouped number ("1.2.3").
void dropGroupingPoints(QString& s)
{
    qsizetype begin = 0;
    if (begin < s.size() && (s[begin] == u'-' || s[begin] == u'+'))
        ++begin;
    qsizetype end = begin;
    while (end < s.size() && (isDigit(s[end]) || s[end] == u'.' || s[end] == u','))
        ++end;
    const qsizetype comma = s.indexOf(u',', begin);
    if (comma < 0 || comma >= end)
        return;
    for (qsizetype i = comma - 1; i > begin; --i)
        if (s[i] == u'.' && isDigit(s[i - 1]) && isDigit(s[i + 1]))
            s.remove(i, 1);
}

// The longest leading number of the text, in ten-thousandths, rounded half to even.
// Reads the decimal digits themselves, so that no double rounds a typed amount.
Currency parseLeadingAmount(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isSkippedBlank(c))
            s += c;
    dropGroupingPoints(s);
    s.replace(u',', u'.');

    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    std::string digits;
    qsizetype intDigits = 0;
    bool seenPoint = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            digits += char(c.unicode());
            if (!seenPoint)
                ++intDigits;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return {};

    // Beyond this an exponent only decides between zero and an overflow.
    constexpr qsizetype ExponentCap = 100000;
    qsizetype exponent = 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
            exponent = std::min(ExponentCap, exponent * 10 + (s[i].unicode() - u'0'));
        if (expNegative)
            exponent = -exponent;
    }

    // value = N * 10^k with N the digits as a whole number; the units are N * 10^(k + 4).
    const qsizetype shift = intDigits + exponent - qsizetype(digits.size()) + 4;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    digits.erase(0, first);
    const qsizetype len = qsizetype(digits.size());

    Int128 units = 0;
    if (shift >= 0) {
        if (len + shift > 19)
            overflow();
        for (char d : digits)
            units = units * 10 + (d - '0');
        units *= pow10(int(shift));
    } else {
        const qsizetype kept = len + shift;  // digits left of the ten-thousandths' point
        if (kept > 19)
            overflow();
        for (qsizetype k = 0; k < kept; ++k)
            units = units * 10 + (digits[size_t(k)] - '0');
        if (kept >= 0) {
            const char next = kept < len ? digits[size_t(kept)] : '0';
            const bool restNonZero = kept + 1 < len
                                     && digits.find_first_not_of('0', size_t(kept + 1)) != std::string::npos;
            if (next > '5' || (next == '5' && (restNonZero || units % 2 != 0)))
                ++units;
        }
    }
    return toCurrency(negative ? -units : units);
}

Currency zaokrExact(Currency value, int places)
{
    const Int128 u = value.units();
    if (u == 0)
        return {};
    Int128 scaled;
    if (places >= 0) {
        if (places > 19)
            overflow();
        scaled = u * pow10(places);
    } else {
        scaled = -places > MaxPow10 ? 0 : divideHalfEven(u, pow10(-places));
    }
    toCurrency(scaled);

    const Int128 whole = scaled / Currency::Scale;
    const Int128 fraction = scaled - whole * Currency::Scale;
    const Int128 rounded = fraction < Currency::Scale / 2 ? whole : whole + 1;
    if (rounded == 0)
        return {};

    const int back = 4 - places;  // units = rounded * 10^4 / 10^places
    if (back >= 0) {
        if (back > 19)
            overflow();
        return toCurrency(rounded * pow10(back));
    }
    return toCurrency(-back > MaxPow10 ? 0 : divideHalfEven(rounded, pow10(-back)));
}

QString caseFolded(const QString& s, bool matchCase)
{
    return matchCase ? s : s.toUpper();
}

}  // namespace

Currency ValiCurrency(const QString& text)
{
    errortrap::Procedure proc("modLibrary.bas", "Function Vali");
    // Held as an optional: GCC 12 at -O2 was seen returning an uninitialised register for a
    // plain Currency left unset by a skipped step.
    std::optional<Currency> result;
    proc.run([&] { proc.step(10, [&] { result = parseLeadingAmount(text); }); });
    return result.value_or(Currency());
}

std::optional<Currency> ValiInRange(const QString& text)
{
    try {
        return parseLeadingAmount(text);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

double Vali(const QString& text)
{
    return ValiCurrency(text).toDouble();
}

Currency zaokr(Currency value, std::int16_t places)
{
    errortrap::Procedure proc("modLibrary.bas", "Function zaokr");
    std::optional<Currency> result;  // as in ValiCurrency
    proc.run([&] { proc.step(10, [&] { result = zaokrExact(value, places); }); });
    return result.value_or(Currency());
}

void centerForm(QWidget* window)
{
    errortrap::Procedure proc("modLibrary.bas", "Sub centerForm");
    proc.run([&] {
        proc.step(10, [&] {
            if (!window)
                throw std::invalid_argument("Brak okna do wyśrodkowania");
            QWidget* area = window->parentWidget();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
                area = sub->mdiArea()->viewport();
            if (!area)
                return;
            // A dialog is a window of its own and is placed on the screen, at the size its
            // layout gives it rather than the size it had before it was laid out.
            if (window->isWindow())
                return dialogs::centreOnOwner(window, area);
            QPoint pos(area->width() / 2 - window->width() / 2, area->height() / 2 - window->height() / 2);
            window->move(pos);
        });
    });
}

void setCombo(QComboBox* combo, std::int32_t id)
{
    errortrap::Procedure proc("modLibrary.bas", "Sub setCombo");
    proc.run([&] {
        proc.step(10, [&] {
            for (int i = 0; i < combo->count(); ++i) {
                bool ok = false;
                const qlonglong data = combo->itemData(i).toLongLong(&ok);
                if (ok && data == id) {
                    combo->setCurrentIndex(i);
                    return;
                }
            }
        });
    });
}

bool ExistsFile(const QString& path)
{
    errortrap::Procedure proc("modLibrary.bas", "Function ExistsFile");
    bool result = false;
    proc.run([&] {
        proc.step(10, [&] {
            if (path.isEmpty() || !QFileInfo(path).isFile())
                return;
            QFile f(path);
            result = f.open(QIODevice::ReadOnly);
        });
    });
    return result;
}

std::int16_t getRed(std::int32_t colour)
{
    return std::int16_t(std::uint32_t(colour) & 0xFFu);
}

std::int16_t getGreen(std::int32_t colour)
{
    return std::int16_t((std::uint32_t(colour) >> 8) & 0xFFu);
}

std::int16_t getBlue(std::int32_t colour)
{
    return std::int16_t((std::uint32_t(colour) >> 16) & 0xFFu);
}

std::int32_t findInList(QTreeWidget* list, const QString& text, bool wholeText, bool matchCase, bool fromFirst)
{
    const QString sought = caseFolded(text, matchCase);
    const int count = list->topLevelItemCount();
    if (count == 0)
        return 0;
    if (fromFirst)
        list->setCurrentItem(list->topLevelItem(0));

    int start = -1;
    for (int i = 0; i < count; ++i) {
        if (list->topLevelItem(i)->isSelected()) {
            start = i;
            break;
        }
    }
    const auto matches = [&](const QString& itemText) {
        const QString t = caseFolded(itemText, matchCase);
        return wholeText ? t == sought : t.contains(sought);
    };

    const int columns = list->columnCount();
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const bool isStart = i == start;
        bool hit = matches(item->text(0)) && (wholeText || !isStart || fromFirst);
        for (int c = 1; !hit && c < columns; ++c)
            hit = matches(item->text(c)) && (!isStart || fromFirst);
        if (hit) {
            if (start >= 0)
                list->topLevelItem(start)->setSelected(false);
            return i + 1;
        }
    }
    return 0;
}

QString toLocalDecimal(const QString& text, const QLocale& locale)
{
    QString s = text;
    s.replace(u'.', u',');
    s.replace(QStringLiteral(","), locale.decimalPoint());
    return s;
}

bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

}  // namespace modLibrary
