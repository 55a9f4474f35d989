// The engine's built-in functions that the program's queries call, as SQLite functions.
// Values follow the data files' conventions: dates are day numbers since 1899-12-30,
// flags -1/0. Errors carry the engine's own texts.
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDate.h"
#include "platform/db/JetSql.h"
#include "platform/db/PaddedNumber.h"
#include "platform/db/PolishText.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::jet {
namespace {

using text::decodeUtf8;
using text::appendUtf8;

// The error texts go to sqlite3_result_error with length -1, so they must stay NUL-terminated
// UTF-8. SQLite copies them, and the failing statement then reports them as its message.
constexpr const char* NullUse = "Nieprawidłowe użycie wartości Null";
constexpr const char* BadCall = "Nieprawidłowe wywołanie procedury lub nieprawidłowy argument";
constexpr const char* TypeMismatch = "Niezgodność typów";
constexpr const char* OverflowText = "Przepełnienie";
constexpr const char* DivisionByZero = "Dzielenie przez zero";

// Adding this Julian day to a day number gives a Qt date, and subtracting it goes back: day 2 is
// Julian day 2415021, which is 1900-01-01.
constexpr qint64 EpochJulianDay = 2415019;  // 1899-12-30

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// ---- numbers and their text ---------------------------------------------------------

// The engine writes a floating number with up to 15 significant digits and the decimal
// comma of the Polish settings it ran under.
int formatDouble(double d, char* buf, int size)
{
    // Fifteen digits hide the binary noise of a double, so 0.1 + 0.2 comes out as 0,3 and 1e20 as
    // 1E+20. The longest result is a little over twenty characters, which fits the 40-byte buffer
    // of ArgText.
    int n = std::snprintf(buf, size_t(size), "%.15g", d);
    for (int i = 0; i < n; ++i) {
        if (buf[i] == '.')
            buf[i] = ',';
        else if (buf[i] == 'e')
            buf[i] = 'E';
    }
    return n;
}

// A value's text as the engine converts it: text as it is, numbers in the engine's form.
class ArgText {
public:
    // A float is written into the object's own buffer and data_ then points into the object
    // itself, while other values point into memory that SQLite owns. Hence an ArgText is used as a
    // local or a temporary inside one callback, and its view must not outlive it.
    explicit ArgText(sqlite3_value* v)
    {
        if (sqlite3_value_type(v) == SQLITE_FLOAT) {
            size_ = formatDouble(sqlite3_value_double(v), buf_, sizeof buf_);
            data_ = reinterpret_cast<const unsigned char*>(buf_);
        } else {
            // The text call has to come before the byte count: it may convert the value to UTF-8,
            // and the count then describes the converted text.
            data_ = sqlite3_value_text(v);
            size_ = sqlite3_value_bytes(v);
            // A Null value has no text pointer. It becomes an empty range here, so that begin, end
            // and view can be used without a check; callers that must tell Null from "" test
            // isNull first.
            if (!data_) {
                data_ = reinterpret_cast<const unsigned char*>("");
                size_ = 0;
            }
        }
    }
    const unsigned char* begin() const { return data_; }
    const unsigned char* end() const { return data_ + size_; }
    int size() const { return size_; }
    std::string_view view() const { return {reinterpret_cast<const char*>(data_), size_t(size_)}; }

private:
    char buf_[40];
    const unsigned char* data_ = nullptr;
    int size_ = 0;
};

// Either i or d holds the value, as isInteger says. Keeping integers apart from doubles preserves
// whole numbers above 2^53, which a double could not hold exactly.
struct Number {
    bool isInteger = true;
    std::int64_t i = 0;
    double d = 0;
    double value() const { return isInteger ? double(i) : d; }
};

// Reads a number written in text: blanks around, a sign, either decimal separator.
std::optional<Number> parseNumber(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    // Blank or empty text is no number, which toNumber reports as a type mismatch rather than
    // reading it as zero.
    if (b == e)
        return std::nullopt;
    std::string t(s.substr(b, e - b));
    bool integral = true;
    for (char& c : t) {
        // Both separators become the point that strtod expects, so "1,5" and "1.5" both give 1.5.
        // With two separators, as in "1.234,5", the conversion stops at the second one and the
        // text is refused.
        if (c == ',')
            c = '.';
        if (c == '.' || c == 'e' || c == 'E')
            integral = false;
    }
    char* endp = nullptr;
    errno = 0;
    if (integral) {
        const long long v = std::strtoll(t.c_str(), &endp, 10);
        // Whole numbers too long for 64 bits set errno and fall through to the floating
        // conversion: "9223372036854775808" is still read, but as a double.
        if (endp && *endp == 0 && errno == 0 && endp != t.c_str())
            return Number{true, v, 0};
    }
    errno = 0;
    const double d = std::strtod(t.c_str(), &endp);
    // The whole text must be consumed. Trailing characters, text without digits, and words such as
    // "inf" or "nan" that strtod would accept all give no number.
    if (!endp || *endp != 0 || endp == t.c_str() || !std::isfinite(d))
        return std::nullopt;
    return Number{false, 0, d};
}

// The numeric value of an argument; text that is no number is a type mismatch.
std::optional<Number> toNumber(sqlite3_context* ctx, sqlite3_value* v)
{
    // An empty result means that an error is already set on the context, so callers just return.
    // Null must be handled before the call, since its empty text would be reported here as a type
    // mismatch.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Number{true, sqlite3_value_int64(v), 0};
    case SQLITE_FLOAT: return Number{false, 0, sqlite3_value_double(v)};
    default: break;
    }
    if (auto n = parseNumber(ArgText(v).view()))
        return n;
    sqlite3_result_error(ctx, TypeMismatch, -1);
    return std::nullopt;
}

// Whole-number arguments (lengths, positions, parts of a date) round half to even, as the
// engine converts to its integer types.
std::optional<std::int64_t> toWhole(sqlite3_context* ctx, sqlite3_value* v)
{
    if (isNull(v)) {
        sqlite3_result_error(ctx, NullUse, -1);
        return std::nullopt;
    }
    const auto n = toNumber(ctx, v);
    if (!n)
        return std::nullopt;
    if (n->isInteger)
        return n->i;
    // With the default rounding mode nearbyint rounds half to even: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(n->d);
    // The bound lies just under 2^63, so the cast below is defined. Writing the test as a negated
    // range also catches NaN, for which both comparisons are false.
    if (!(r >= -9.2e18 && r <= 9.2e18)) {
        sqlite3_result_error(ctx, OverflowText, -1);
        return std::nullopt;
    }
    return std::int64_t(r);
}

void resultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because the callers'
    // strings are destroyed when the callback returns.
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// ---- dates ---------------------------------------------------------------------------

QDate dateOfDay(double day)
{
    // The nudge of 1e-9 of a day, under a tenth of a millisecond, lets a day number that
    // arithmetic left a hair below a whole number count as that day. secondsOfDay uses the same
    // nudge, and the two must stay equal or date and time would disagree.
    return QDate::fromJulianDay(EpochJulianDay + qint64(std::floor(day + 1e-9)));
}

double dayOfDate(QDate d)
{
    return double(d.toJulianDay() - EpochJulianDay);
}

int secondsOfDay(double day)
{
    // For 1.9999999999 the floor gives 2, as in dateOfDay, and the fraction is slightly negative;
    // the clamp turns it into 00:00:00 of day 2. At the other end 0.999999 rounds to 86400 seconds
    // and is held at 86399, so the time stays inside its own day.
    const double fraction = day - std::floor(day + 1e-9);
    const int s = int(std::llround(fraction * 86400.0));
    return s < 0 ? 0 : (s > 86399 ? 86399 : s);
}

// The day number an argument stands for: a number as it is, a text in ISO form.
std::optional<double> toDay(sqlite3_context* ctx, sqlite3_value* v)
{
    // Text is tried first as date with time, then as a date alone; a format fits only if it covers
    // the whole trimmed text, so "2024-03-05 14:30" fails the first pattern and is read by the
    // second. Null has to be ruled out by the caller, because here it would end as a type
    // mismatch.
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_value_double(v);
    const QString s = QString::fromUtf8(ArgText(v).view()).trimmed();
    for (const auto format : {u"yyyy-MM-dd HH:mm:ss", u"yyyy-MM-dd HH:mm", u"yyyy-M-d H:m:s"}) {
        const QDateTime dt = QDateTime::fromString(s, format);
        if (dt.isValid())
            return JetDate::fromDateTime(dt).days();
    }
    for (const auto format : {u"yyyy-MM-dd", u"yyyy-M-d", u"d.M.yyyy"}) {
        const QDate d = QDate::fromString(s, format);
        if (d.isValid())
            return dayOfDate(d);
    }
    sqlite3_result_error(ctx, TypeMismatch, -1);
    return std::nullopt;
}

// 1 for the first day of the week given as the engine numbers them (1 Sunday … 7 Saturday).
int weekdayFrom(QDate d, int firstDayOfWeek)
{
    const int sundayBased = d.dayOfWeek() % 7;  // Sunday 0 … Saturday 6
    // Adding 7 keeps the remainder from going negative. For a Wednesday in weeks starting on
    // Monday (2): (3 - 1 + 7) % 7 + 1 = 3, the third day.
    return (sundayBased - (firstDayOfWeek - 1) + 7) % 7 + 1;
}

// The first day of week 1 of a year: the week holding 1 January, the first week of four
// days or more, or the first full week.
QDate firstWeekStart(int year, int firstDayOfWeek, int firstWeekOfYear)
{
    const QDate jan1(year, 1, 1);
    // The start is the latest first-day-of-week on or before 1 January, so it may lie in the
    // previous December. The cases below decide whether this week or the next one is week 1.
    const QDate start = jan1.addDays(-(weekdayFrom(jan1, firstDayOfWeek) - 1));
    switch (firstWeekOfYear) {
    // The distance counts the days of that week that belong to the old year; four or more leave at
    // most three for the new one. With Monday weeks, 1 January 2021 is a Friday, the week starts
    // on 28 December, the distance is 4, and week 1 starts on 4 January.
    case 2: return start.daysTo(jan1) >= 4 ? start.addDays(7) : start;
    case 3: return start == jan1 ? start : start.addDays(7);
    default: return start;
    }
}

int weekOfYear(QDate d, int firstDayOfWeek, int firstWeekOfYear)
{
    QDate start = firstWeekStart(d.year(), firstDayOfWeek, firstWeekOfYear);
    // A date before week 1 of its own year is counted in the year before. With Monday weeks and
    // the four-day rule, 1 January 2021 lies before 4 January, so it is counted from 30 December
    // 2019: 368 days / 7 = 52, plus 1, is week 53.
    if (d < start)
        start = firstWeekStart(d.year() - 1, firstDayOfWeek, firstWeekOfYear);
    return int(start.daysTo(d) / 7) + 1;
}

// Two-digit years as the engine reads them: 0–29 this century, 30–99 the last.
int fullYear(std::int64_t y)
{
    // So 29 becomes 2029 and 30 becomes 1930, while 100 and above, and negative years, are taken
    // as they are.
    if (y >= 0 && y < 30)
        return int(2000 + y);
    if (y >= 30 && y < 100)
        return int(1900 + y);
    return int(y);
}

// ---- the functions -------------------------------------------------------------------

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The value or its default is handed on with its own type, so a number stays a number and is
    // not turned into text.
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);  // Nz without a default gives "" in a query
}

// Byte offset of the character with 0-based index `chars`, or the end.
const unsigned char* skipChars(const unsigned char* p, const unsigned char* e, std::int64_t chars)
{
    // decodeUtf8 advances p past one character through its reference parameter, which is why its
    // result is dropped. A count beyond the text stops at e, so callers need no length check of
    // their own.
    while (chars > 0 && p < e) {
        decodeUtf8(p, e);
        --chars;
    }
    return p;
}

std::int64_t charCount(const unsigned char* p, const unsigned char* e)
{
    std::int64_t n = 0;
    while (p < e) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "łódź" takes seven
        // bytes and counts as four characters.
        if ((*p & 0xC0) != 0x80)
            ++n;
        ++p;
    }
    return n;
}

void resultRange(sqlite3_context* ctx, const unsigned char* b, const unsigned char* e)
{
    // The range points into the argument's text or into the buffer of a local ArgText, so SQLite
    // has to copy it before the callback returns.
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(b), int(e - b), SQLITE_TRANSIENT);
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto start = toWhole(ctx, argv[1]);
    if (!start)
        return;
    std::optional<std::int64_t> length;
    if (argc > 2 && !isNull(argv[2])) {
        length = toWhole(ctx, argv[2]);
        if (!length)
            return;
    }
    // Positions are checked before the text is looked at, so a start of 0 is an error even when
    // the text is Null. A Null length counts as left out and takes the rest of the text.
    if (*start < 1 || (length && *length < 0))
        return sqlite3_result_error(ctx, BadCall, -1);
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const ArgText s(argv[0]);
    // Both limits are found by walking characters, not bytes: Mid("Żółw", 2, 2) skips Ż, then
    // passes ó and ł, and gives "ół". A start past the end leaves an empty range and so "".
    const unsigned char* b = skipChars(s.begin(), s.end(), *start - 1);
    const unsigned char* e = length ? skipChars(b, s.end(), *length) : s.end();
    resultRange(ctx, b, e);
}

// Left(s, n) and Right(s, n): the count is checked before the text, so that a bad count is
// an error even on Null. Empty when the result is already set.
std::optional<std::int64_t> edgeCount(sqlite3_context* ctx, sqlite3_value** argv)
{
    const auto n = toWhole(ctx, argv[1]);
    if (!n)
        return std::nullopt;
    if (*n < 0) {
        sqlite3_result_error(ctx, BadCall, -1);
        return std::nullopt;
    }
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return std::nullopt;
    }
    return n;
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto n = edgeCount(ctx, argv);
    if (!n)
        return;
    const ArgText s(argv[0]);
    // A count larger than the text stops at its end and gives the whole text.
    resultRange(ctx, s.begin(), skipChars(s.begin(), s.end(), *n));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto n = edgeCount(ctx, argv);
    if (!n)
        return;
    const ArgText s(argv[0]);
    // UTF-8 is walked from the front, so the count from the right is turned into a number of
    // characters to skip: for "12345" and 2, the total 5 less 2 skips three and leaves "45". A
    // count of the whole length or more skips nothing.
    const std::int64_t total = charCount(s.begin(), s.end());
    const std::int64_t skip = total > *n ? total - *n : 0;
    resultRange(ctx, skipChars(s.begin(), s.end(), skip), s.end());
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A number is measured in its text form: 12.5 becomes "12,5" and has length 4.
    const ArgText s(argv[0]);
    sqlite3_result_int64(ctx, charCount(s.begin(), s.end()));
}

// InStr([start,] s, t[, compare]): text comparison (case-insensitive) unless compare is 0.
void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::int64_t start = 1;
    int first = 0;
    bool binary = false;
    // The start position is present only from three arguments up; with two, the first is already
    // the text to search. The index `first` shifts the later reads to match, and the comparison
    // mode can come only as a fourth argument.
    if (argc >= 3) {
        const auto s = toWhole(ctx, argv[0]);
        if (!s)
            return;
        if (*s < 1)
            return sqlite3_result_error(ctx, BadCall, -1);
        start = *s;
        first = 1;
        if (argc == 4 && !isNull(argv[3])) {
            const auto c = toWhole(ctx, argv[3]);
            if (!c)
                return;
            binary = *c == 0;
        }
    }
    if (isNull(argv[first]) || isNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    const ArgText hay(argv[first]);
    const ArgText needle(argv[first + 1]);
    auto fold = [binary](char32_t c) { return binary ? c : text::toLower(c); };

    // This test has to precede the one for an empty needle: searching an empty text gives 0 even
    // for an empty needle, while an empty needle in a text that has characters gives the start
    // position.
    if (hay.size() == 0)
        return sqlite3_result_int(ctx, 0);
    if (needle.size() == 0)
        return sqlite3_result_int64(ctx, start);
    // The position is counted in characters from the beginning of the text, not from the start
    // argument: InStr(3, "abcabc", "B") passes c and a and returns 5.
    std::int64_t position = start;
    for (const unsigned char* p = skipChars(hay.begin(), hay.end(), start - 1); p < hay.end(); ++position) {
        const unsigned char* h = p;
        const unsigned char* n = needle.begin();
        bool same = true;
        while (n < needle.end()) {
            // The end of the searched text is tested before decoding, so a needle longer than what
            // is left fails without reading beyond it. Folding goes character by character, so a
            // pair of letters matches even if its two cases differ in byte length.
            if (h >= hay.end() || fold(decodeUtf8(h, hay.end())) != fold(decodeUtf8(n, needle.end()))) {
                same = false;
                break;
            }
        }
        if (same)
            return sqlite3_result_int64(ctx, position);
        decodeUtf8(p, hay.end());
    }
    sqlite3_result_int64(ctx, 0);
}

// The mapping is a template argument, so UCase and LCase share this body while still having the
// plain function type the registration table needs. Whole characters are mapped rather than bytes,
// which is what makes Polish letters change case.
template <char32_t (*Map)(char32_t)>
void fnMapCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const ArgText s(argv[0]);
    std::string out;
    out.reserve(size_t(s.size()));
    for (const unsigned char* p = s.begin(); p < s.end();)
        appendUtf8(out, Map(decodeUtf8(p, s.end())));
    resultText(ctx, out);
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, std::int64_t(dayOfDate(Clock::today())));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Whole seconds, as the engine's clock gives them.
    const QDateTime now = Clock::now();
    // Date and time both come from the single clock reading above, so a call around midnight
    // cannot join one day's date to the next day's time. Milliseconds are left out; 18:00:00 adds
    // 0.75 to the day.
    const QTime t = now.time();
    sqlite3_result_double(ctx, dayOfDate(now.date()) + (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0);
}

// The template argument is the QDate member to call, so Year, Month and Day differ in nothing
// else. When toDay returns nothing its error is already set.
template <int (QDate::*Part)() const>
void fnDatePartOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (const auto day = toDay(ctx, argv[0]))
        sqlite3_result_int(ctx, (dateOfDay(*day).*Part)());
}

void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Null is looked for in all three arguments before any conversion, because toWhole would
    // report a Null as an error instead of giving Null.
    for (int i = 0; i < 3; ++i)
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    const auto y = toWhole(ctx, argv[0]);
    if (!y)
        return;
    const auto m = toWhole(ctx, argv[1]);
    if (!m)
        return;
    const auto d = toWhole(ctx, argv[2]);
    if (!d)
        return;
    // Months and days out of range carry into the neighbouring months and years.
    const std::int64_t months = std::int64_t(fullYear(*y)) * 12 + (*m - 1);
    // Months are counted from year 0 and divided rounding down, also below zero, so the remainder
    // stays within 0 to 11. Month 14 of 2024 gives 24301 months, hence year 2025 and month 2;
    // month 0 of 2024 gives 24287, hence December 2023.
    const std::int64_t year = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int month = int(months - year * 12) + 1;
    // The check comes before the year is narrowed to int for QDate.
    if (year < 100 || year > 9999)
        return sqlite3_result_error(ctx, BadCall, -1);
    // The day is added to the first of the month, so day 0 is the last day of the month before:
    // DateSerial(2024, 3, 0) gives 29 February 2024. Because this step can leave the permitted
    // years, the range is tested again below.
    const QDate date = QDate(int(year), month, 1).addDays(*d - 1);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return sqlite3_result_error(ctx, BadCall, -1);
    sqlite3_result_int64(ctx, std::int64_t(dayOfDate(date)));
}

void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A Null interval is an error, but a Null date gives Null. The date is looked at after the two
    // week settings, so a bad setting is reported even when the date is Null.
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, NullUse, -1);
    int firstDayOfWeek = 1, firstWeekOfYear = 1;
    if (argc > 2 && !isNull(argv[2])) {
        const auto f = toWhole(ctx, argv[2]);
        if (!f)
            return;
        if (*f < 0 || *f > 7)
            return sqlite3_result_error(ctx, BadCall, -1);
        firstDayOfWeek = *f == 0 ? 2 : int(*f);  // 0: the system's, Monday in Poland
    }
    if (argc > 3 && !isNull(argv[3])) {
        const auto f = toWhole(ctx, argv[3]);
        if (!f)
            return;
        if (*f < 0 || *f > 3)
            return sqlite3_result_error(ctx, BadCall, -1);
        firstWeekOfYear = *f == 0 ? 1 : int(*f);
    }
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const auto day = toDay(ctx, argv[1]);
    if (!day)
        return;
    std::string interval(ArgText(argv[0]).view());
    for (char& c : interval)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const QDate d = dateOfDay(*day);
    const int secs = secondsOfDay(*day);
    // The interval name must match as a whole: "m" is the month and "n" the minute, "y" the day of
    // the year and "yyyy" the year, "w" the weekday and "ww" the week. Other names are an invalid
    // call.
    int result = 0;
    if (interval == "yyyy")
        result = d.year();
    else if (interval == "q")
        result = (d.month() - 1) / 3 + 1;
    else if (interval == "m")
        result = d.month();
    else if (interval == "y")
        result = d.dayOfYear();
    else if (interval == "d")
        result = d.day();
    else if (interval == "w")
        result = weekdayFrom(d, firstDayOfWeek);
    else if (interval == "ww")
        result = weekOfYear(d, firstDayOfWeek, firstWeekOfYear);
    else if (interval == "h")
        result = secs / 3600;
    else if (interval == "n")
        result = secs / 60 % 60;
    else if (interval == "s")
        result = secs % 60;
    else
        return sqlite3_result_error(ctx, BadCall, -1);
    sqlite3_result_int(ctx, result);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The conversion functions CStr, CLng, CInt, CDbl and CCur raise an error on Null, unlike Int
    // or Fix, which pass it through.
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, NullUse, -1);
    const ArgText s(argv[0]);
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(s.begin()), s.size(), SQLITE_TRANSIENT);
}

// The limits are template arguments, so CLng and CInt are the same code with 32-bit and 16-bit
// bounds.
template <std::int64_t Min, std::int64_t Max>
void fnToInteger(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, NullUse, -1);
    const auto n = toNumber(ctx, argv[0]);
    if (!n)
        return;
    double r = 0;
    std::int64_t v = 0;
    if (n->isInteger) {
        v = n->i;
    } else {
        // Rounding comes before the range test: for CInt 32767.4 becomes 32767 and passes, while
        // 32767.5 goes to the even 32768 and overflows. The negated comparison refuses NaN as
        // well, so the cast below has a value that fits.
        r = std::nearbyint(n->d);
        if (!(r >= double(Min) && r <= double(Max)))
            return sqlite3_result_error(ctx, OverflowText, -1);
        v = std::int64_t(r);
    }
    // This second test is the one that matters for integer arguments, which skip the check above.
    if (v < Min || v > Max)
        return sqlite3_result_error(ctx, OverflowText, -1);
    sqlite3_result_int64(ctx, v);
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, NullUse, -1);
    if (const auto n = toNumber(ctx, argv[0]))
        sqlite3_result_double(ctx, n->value());
}

// The value rounded half to even to ten-thousandths, in złoty (not in stored units).
void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, NullUse, -1);
    const auto n = toNumber(ctx, argv[0]);
    if (!n)
        return;
    // The limit is the largest signed 64-bit number taken as ten-thousandths.
    constexpr double Limit = 922337203685477.5807;
    if (n->isInteger) {
        if (double(n->i) > Limit || double(n->i) < -Limit)
            return sqlite3_result_error(ctx, OverflowText, -1);
        return sqlite3_result_int64(ctx, n->i);
    }
    if (!(std::fabs(n->d) <= Limit))
        return sqlite3_result_error(ctx, OverflowText, -1);
    // Scaling, rounding and scaling back leaves four decimals: 12.34567 becomes 123456.7, then
    // 123457, then 12.3457.
    sqlite3_result_double(ctx, std::nearbyint(n->d * 10000.0) / 10000.0);
}

// The number of an argument; a Null gives a Null result and nothing to reckon.
std::optional<Number> numberOrNull(sqlite3_context* ctx, sqlite3_value* v)
{
    // An empty result covers both a Null, with a Null result set, and a failed conversion, with an
    // error set. Either way the caller must simply return.
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return std::nullopt;
    }
    return toNumber(ctx, v);
}

template <double (*Round)(double)>
void fnWholePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto n = numberOrNull(ctx, argv[0]);
    if (!n)
        return;
    // Integers are returned untouched, which keeps those above 2^53 exact. For floats Int goes
    // down and Fix towards zero: -2.5 gives -3 and -2 respectively.
    if (n->isInteger)
        sqlite3_result_int64(ctx, n->i);
    else
        sqlite3_result_double(ctx, Round(n->d));
}

// The standard functions are overloaded; these wrappers have the one signature that the template
// parameter of fnWholePart asks for.
double floorOf(double d) { return std::floor(d); }
double truncOf(double d) { return std::trunc(d); }

// ---- amounts --------------------------------------------------------------------------
// A stored amount is a whole number of ten-thousandths; the engine reckons it in złoty.
// What the translation sets on the amounts' scale, or reads off it, passes through these.

constexpr std::int64_t UnitsPerZloty = 10000;

// The amount's units of a value: a stored amount as it is, a float rounded to the unit; a
// Null gives a Null result.
std::optional<std::int64_t> unitsOf(sqlite3_context* ctx, sqlite3_value* v)
{
    const auto n = numberOrNull(ctx, v);
    if (!n)
        return std::nullopt;
    // An integer here already counts ten-thousandths and is not scaled, and neither is a float.
    // Scaling from złoty is the work of fnUnits, so passing a plain number of złoty to this
    // function would read it 10000 times too small.
    if (n->isInteger)
        return n->i;
    const double r = std::nearbyint(n->d);
    if (!(std::fabs(r) < 9.2e18)) {
        sqlite3_result_error(ctx, OverflowText, -1);
        return std::nullopt;
    }
    return std::int64_t(r);
}

// jet_units(x): a number in złoty on the amounts' scale.
void fnUnits(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto n = numberOrNull(ctx, argv[0]);
    if (!n)
        return;
    if (n->isInteger) {
        std::int64_t units = 0;
        // The multiplication is checked because a whole number above 922337203685477 no longer
        // fits 64 bits as units.
        if (__builtin_mul_overflow(n->i, UnitsPerZloty, &units))
            return sqlite3_result_error(ctx, OverflowText, -1);
        return sqlite3_result_int64(ctx, units);
    }
    const double r = std::nearbyint(n->d * double(UnitsPerZloty));
    if (!(std::fabs(r) < 9.2e18))
        return sqlite3_result_error(ctx, OverflowText, -1);
    sqlite3_result_int64(ctx, std::int64_t(r));
}

// jet_zl(x): an amount in złoty, for what takes a plain number (CLng, CDbl, Format, Mod).
void fnZloty(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto units = unitsOf(ctx, argv[0]);
    if (!units)
        return;
    // Whole amounts stay integers, so later steps treat them exactly: 1000000 units give the
    // integer 100, while 1005000 give the float 100.5.
    if (*units % UnitsPerZloty == 0)
        return sqlite3_result_int64(ctx, *units / UnitsPerZloty);
    sqlite3_result_double(ctx, double(*units) / double(UnitsPerZloty));
}

// jet_cur_text(x): an amount's text as the engine converts it to text ("100", "100,5").
void fnAmountText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto units = unitsOf(ctx, argv[0]);
    if (!units)
        return;
    const bool negative = *units < 0;
    // The sign is removed in unsigned arithmetic, since the most negative 64-bit value has no
    // positive counterpart in the signed type.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(*units) : std::uint64_t(*units);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / UnitsPerZloty);
    // The fraction is padded to four digits before its trailing zeros go: 1005000 units leave 5000
    // and give "100,5", while 12 units leave "0012" and give "0,0012". A non-zero fraction has a
    // non-zero digit, so the trimming loop cannot empty it.
    if (std::uint64_t fraction = magnitude % UnitsPerZloty) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04u", unsigned(fraction));
        std::string_view f(digits, 4);
        while (f.back() == '0')
            f.remove_suffix(1);
        text += ',';
        text += f;
    }
    sqlite3_result_text(ctx, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

// An amount's units rounded to a multiple of step: half to even, as the engine rounds money.
std::int64_t roundUnitsTo(std::int64_t units, std::int64_t step, int mode)
{
    // Division truncates towards zero and each mode corrects from there; step must be positive. To
    // whole złoty, Round leaves 25000 at 20000 because the quotient 2 is even, and takes 35000 to
    // 40000 because 3 is odd. For -25000, Int gives -30000 and Fix gives -20000.
    std::int64_t q = units / step;
    const std::int64_t r = units % step;
    if (mode < 0) {  // Int: towards minus infinity
        if (r < 0)
            --q;
    } else if (mode == 0 && r != 0) {  // Round: half to even
        const std::int64_t twice = 2 * (r < 0 ? -r : r);
        if (twice > step || (twice == step && q % 2 != 0))
            q += r < 0 ? -1 : 1;
    }  // Fix: towards zero, as the division leaves it
    return q * step;
}

// jet_cur_round(x[, digits]), jet_cur_int(x), jet_cur_fix(x) over an amount's units.
template <int Mode>
void fnAmountWhole(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc > 1 && isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const auto units = unitsOf(ctx, argv[0]);
    if (!units)
        return;
    std::int64_t digits = 0;
    if (argc > 1) {
        const auto d = toNumber(ctx, argv[1]);
        if (!d)
            return;
        digits = d->isInteger ? d->i : std::int64_t(std::nearbyint(d->d));
        if (digits < 0)
            return sqlite3_result_error(ctx, "Nieprawidłowe wywołanie procedury lub argument", -1);
    }
    // An amount has four decimals, so rounding to four or more changes nothing. The early return
    // also keeps the loop below from dividing step down to zero.
    if (digits >= 4)
        return sqlite3_result_int64(ctx, *units);
    std::int64_t step = UnitsPerZloty;
    // Two digits give a step of 100 units: 123456 units have quotient 1234 and remainder 56, twice
    // which exceeds the step, so the result is 123500, or 12.35 złoty.
    for (std::int64_t i = 0; i < digits; ++i)
        step /= 10;
    sqlite3_result_int64(ctx, roundUnitsTo(*units, step, Mode));
}

// Val: the number at the start of a text. Blanks anywhere are skipped, only "." separates
// decimals, &H and &O prefixes read hexadecimal and octal; no number gives 0.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, NullUse, -1);
    const ArgText s(argv[0]);
    std::string digits;
    const unsigned char* p = s.begin();
    const unsigned char* e = s.end();
    auto skipBlanks = [&] {
        while (p < e && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    };
    skipBlanks();
    // After the prefix, digits are read up to the first character that is not a digit of the base,
    // so "&H1F" gives 31 and a prefix with nothing after it gives 0.
    if (e - p >= 2 && p[0] == '&' && (p[1] == 'H' || p[1] == 'h' || p[1] == 'O' || p[1] == 'o')) {
        const int base = (p[1] == 'H' || p[1] == 'h') ? 16 : 8;
        p += 2;
        std::int64_t v = 0;
        for (; p < e; ++p) {
            const int c = *p;
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0 || digit >= base)
                break;
            v = v * base + digit;
            // The limit is 4294967295, the largest unsigned 32-bit number. Testing after each
            // digit means the 64-bit accumulator stays far from overflowing, however long the
            // text.
            if (v > std::numeric_limits<std::int32_t>::max() * std::int64_t(2) + 1)
                return sqlite3_result_error(ctx, OverflowText, -1);
        }
        return sqlite3_result_int64(ctx, v);
    }
    bool integral = true;
    if (p < e && (*p == '-' || *p == '+'))
        digits.push_back(char(*p++));
    // Blanks are skipped before each digit, so "1 2 3" is read as 123. The result tells whether
    // there was at least one digit, which decides between a number and plain 0 at the end.
    auto readDigits = [&] {
        bool any = false;
        for (;;) {
            skipBlanks();
            if (p < e && *p >= '0' && *p <= '9') {
                digits.push_back(char(*p++));
                any = true;
            } else {
                return any;
            }
        }
    };
    bool any = readDigits();
    skipBlanks();
    if (p < e && *p == '.') {
        integral = false;
        digits.push_back('.');
        ++p;
        // The call must stand to the left of ||: with `any` first, a text that has integer digits
        // would short-circuit and its decimals would not be read.
        any = readDigits() || any;
    }
    skipBlanks();
    // The exponent is joined only if digits follow the letter, so "12e" gives 12 and "1.5D3" gives
    // 1500. The letter is stored as "e" in both cases because strtod does not know "d".
    if (any && p < e && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
        const unsigned char* mark = p;
        std::string exponent = "e";
        ++p;
        skipBlanks();
        if (p < e && (*p == '-' || *p == '+'))
            exponent.push_back(char(*p++));
        const size_t before = exponent.size();
        while (p < e && *p >= '0' && *p <= '9')
            exponent.push_back(char(*p++));
        if (exponent.size() > before) {
            digits += exponent;
            integral = false;
        } else {
            p = mark;
        }
    }
    // No digit was found, as in "", "abc" or "-", and the answer is 0 rather than an error.
    if (!any)
        return sqlite3_result_int(ctx, 0);
    // Text without a point or exponent stays an integer. If it is too long for 64 bits, errno is
    // set and the floating conversion below takes over.
    if (integral) {
        errno = 0;
        const long long v = std::strtoll(digits.c_str(), nullptr, 10);
        if (errno == 0)
            return sqlite3_result_int64(ctx, v);
    }
    const double d = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(d))
        return sqlite3_result_error(ctx, OverflowText, -1);
    sqlite3_result_double(ctx, d);
}

// The & operator: Null counts as empty text; only all-Null operands give Null.
void fnCat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The parts are joined in a stack buffer when they fit: the reports join a few short
    // texts for every line they print.
    char small[256];
    std::size_t used = 0;
    std::string out;
    bool allNull = true;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        allNull = false;
        const ArgText t(argv[i]);
        const std::string_view v = t.view();
        // Once a part has gone to `out`, the later ones must follow it there, or the order would
        // be lost; this is what the out.empty() test secures. A part that does not fit has at
        // least one byte, so `out` cannot stay empty after the switch.
        if (out.empty() && used + v.size() <= sizeof small) {
            std::memcpy(small + used, v.data(), v.size());
            used += v.size();
            continue;
        }
        // The first part that does not fit moves what the buffer holds into the string ahead of
        // it: after 200 bytes, a part of 100 starts `out` with those 200 and is appended to them.
        if (out.empty())
            out.assign(small, used);
        out.append(v);
    }
    if (allNull)
        return sqlite3_result_null(ctx);
    if (out.empty())
        return sqlite3_result_text(ctx, small, int(used), SQLITE_TRANSIENT);
    resultText(ctx, out);
}

// The integer operators round their operands half to even first.
std::optional<std::pair<std::int64_t, std::int64_t>> integerOperands(sqlite3_context* ctx, sqlite3_value** argv)
{
    // Null is settled before the conversion, because toWhole would turn it into an error.
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return std::nullopt;
    }
    const auto a = toWhole(ctx, argv[0]);
    if (!a)
        return std::nullopt;
    const auto b = toWhole(ctx, argv[1]);
    if (!b)
        return std::nullopt;
    if (*b == 0) {
        sqlite3_result_error(ctx, DivisionByZero, -1);
        return std::nullopt;
    }
    return std::make_pair(*a, *b);
}

void fnIntDiv(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (const auto ab = integerOperands(ctx, argv)) {
        // The most negative 64-bit number divided by -1 does not fit the type and the division
        // itself would trap, so it is refused beforehand.
        if (ab->first == std::numeric_limits<std::int64_t>::min() && ab->second == -1)
            return sqlite3_result_error(ctx, OverflowText, -1);
        sqlite3_result_int64(ctx, ab->first / ab->second);
    }
}

void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A divisor of -1 is answered without dividing, for the same reason as in fnIntDiv; the
    // remainder is 0 anyway. Otherwise the result takes the sign of the left operand: -7 Mod 3
    // gives -1.
    if (const auto ab = integerOperands(ctx, argv))
        sqlite3_result_int64(ctx, ab->second == -1 ? 0 : ab->first % ab->second);
}

void fnPow(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const auto a = toNumber(ctx, argv[0]);
    if (!a)
        return;
    const auto b = toNumber(ctx, argv[1]);
    if (!b)
        return;
    // NaN, as from a negative base with a fractional exponent, is an invalid call; an infinite
    // result, as from 10^400, is an overflow. Other results are floats even for whole operands.
    const double r = std::pow(a->value(), b->value());
    if (std::isnan(r))
        return sqlite3_result_error(ctx, BadCall, -1);
    if (std::isinf(r))
        return sqlite3_result_error(ctx, OverflowText, -1);
    sqlite3_result_double(ctx, r);
}

// ---- Like ----------------------------------------------------------------------------

// A [..] class at p (just after '['): [abc], [a-z] (by Polish order), [!abc]. Returns
// false when the class is not closed, so that '[' is taken literally.
bool matchClass(const unsigned char*& p, const unsigned char* pe, char32_t c, bool& matched)
{
    // Reading goes through a copy of the position. The caller's p moves only when the closing
    // bracket is found, so after a false return it still stands just behind '[' and the rest can
    // be matched as ordinary text.
    const unsigned char* q = p;
    bool negate = false;
    if (q < pe && *q == '!') {
        negate = true;
        ++q;
    }
    const std::uint32_t wc = text::weight(c).primary;
    const char32_t lc = text::toLower(c);
    bool hit = false;
    bool first = true;
    while (q < pe) {
        // A ']' directly after '[' or '[!' is a member of the class and does not close it: "[]a]"
        // matches "]" or "a".
        if (*q == ']' && !first) {
            p = q + 1;
            matched = hit != negate;
            return true;
        }
        first = false;
        const char32_t lo = decodeUtf8(q, pe);
        // A hyphen makes a range only when something other than ']' follows it, so "[a-]" matches
        // "a" or "-". Ranges compare primary weights, single members compare lower-case forms.
        if (q + 1 < pe && *q == '-' && q[1] != ']') {
            ++q;
            const char32_t hi = decodeUtf8(q, pe);
            const std::uint32_t wl = text::weight(lo).primary, wh = text::weight(hi).primary;
            if (wc >= wl && wc <= wh)
                hit = true;
        } else if (text::toLower(lo) == lc) {
            hit = true;
        }
    }
    return false;
}

// The engine's patterns as the program's connections read them: % any run, _ one character, [..]
// classes; case does not matter, Polish letters included.
bool likeMatch(const unsigned char* p, const unsigned char* pe, const unsigned char* s,
               const unsigned char* se, char32_t escape)
{
    // These remember the latest %: the pattern position behind it and the text position from which
    // the rest is being tried. Returning to the latest one is enough, since an earlier % could
    // gain nothing by taking more text.
    const unsigned char* starP = nullptr;
    const unsigned char* starS = nullptr;
    while (s < se) {
        if (p < pe) {
            const unsigned char* next = p;
            char32_t pc = decodeUtf8(next, pe);
            bool literal = false;
            // The escape character makes the next one literal, so %, _ and [ lose their meaning.
            // At the very end of the pattern, with nothing to escape, it stands for itself.
            if (escape && pc == escape && next < pe) {
                pc = decodeUtf8(next, pe);
                literal = true;
            }
            if (!literal && pc == '%') {
                // A % first takes nothing; the text position is kept so that the run can be
                // lengthened if the rest of the pattern fails.
                starP = p = next;
                starS = s;
                continue;
            }
            const unsigned char* s2 = s;
            const char32_t sc = decodeUtf8(s2, se);
            bool ok = false;
            if (!literal && pc == '_') {
                ok = true;
            } else if (!literal && pc == '[') {
                bool matched = false;
                // For a closed class `next` has moved past the bracket. For an unclosed one it
                // still stands behind '[', which is then compared as a character.
                if (matchClass(next, pe, sc, matched))
                    ok = matched;
                else
                    ok = sc == '[';
            } else {
                ok = text::toLower(pc) == text::toLower(sc);
            }
            if (ok) {
                p = next;
                s = s2;
                continue;
            }
        }
        // This point is reached on a mismatch or when the pattern is used up with text remaining.
        // Without a % there is nothing to retry; with one, it swallows one more character: "%ab"
        // on "aab" fails at the second a, restarts there and matches.
        if (!starP)
            return false;
        p = starP;
        decodeUtf8(starS, se);
        s = starS;
    }
    // The text is used up, so what remains of the pattern may be nothing but %, as these also
    // match an empty run.
    while (p < pe && *p == '%')
        ++p;
    return p == pe;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite calls this for `value LIKE pattern ESCAPE e` with the pattern first, so argv[0] is
    // the pattern and argv[1] the value.
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc > 2) {
        const ArgText e(argv[2]);
        const unsigned char* q = e.begin();
        if (q < e.end())
            escape = decodeUtf8(q, e.end());
        // An empty escape text leaves the code at 0 and a longer one leaves q short of the end;
        // both are refused. Zero must stay unused, because likeMatch takes it to mean that there
        // is no escape.
        if (q != e.end() || escape == 0)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    }
    const ArgText pattern(argv[0]);
    const ArgText value(argv[1]);
    sqlite3_result_int(ctx, likeMatch(pattern.begin(), pattern.end(), value.begin(), value.end(), escape) ? 1 : 0);
}

// ---- Format --------------------------------------------------------------------------

constexpr const char* MonthNames[] = {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
                                      "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
// "Long Date" needs the month in the genitive, as in "5 marca 2024"; a bare "mmmm" in a pattern
// takes the forms above.
constexpr const char* MonthGenitive[] = {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca",
                                         "lipca", "sierpnia", "września", "października", "listopada", "grudnia"};
constexpr const char* MonthShort[] = {"sty", "lut", "mar", "kwi", "maj", "cze",
                                      "lip", "sie", "wrz", "paź", "lis", "gru"};
// The lists start with Sunday because they are indexed with dayOfWeek() % 7, which turns Qt's 7
// for Sunday into 0.
constexpr const char* DayNames[] = {"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"};
constexpr const char* DayShort[] = {"N", "Pn", "Wt", "Śr", "Cz", "Pt", "So"};

void appendPadded(std::string& out, int v, int width)
{
    writePadded<char>(std::back_inserter(out), v, width);
}

// Date patterns: yyyy yy y q m mm mmm mmmm d dd ddd dddd w ww h hh n nn s ss AM/PM, with
// "/" and ":" the Polish separators, "..." and \x literal.
std::string formatDate(double day, std::string_view f)
{
    const QDate d = dateOfDay(day);
    const int secs = secondsOfDay(day);
    std::string out;
    bool afterHour = false;
    // The marker usually stands after the hour, so it has to be looked for before the first letter
    // is handled, or the hour would already be written in 24-hour form.
    const bool twelveHour = f.find("AM/PM") != f.npos || f.find("am/pm") != f.npos;
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        const char lc = char(std::tolower(static_cast<unsigned char>(c)));
        size_t run = 1;
        while (i + run < f.size() && std::tolower(static_cast<unsigned char>(f[i + run])) == lc)
            ++run;
        if (c == '"') {
            // A quote that is not closed takes the rest of the pattern as literal text.
            const size_t close = f.find('"', i + 1);
            out.append(f.substr(i + 1, (close == f.npos ? f.size() : close) - i - 1));
            i = close == f.npos ? f.size() : close + 1;
            continue;
        }
        if (c == '\\' && i + 1 < f.size()) {
            out.push_back(f[i + 1]);
            i += 2;
            continue;
        }
        // This test must come before the switch, where the M of the marker would be read as a
        // month.
        if (f.substr(i, 5) == "AM/PM" || f.substr(i, 5) == "am/pm") {
            const bool pm = secs >= 12 * 3600;
            out += c == 'A' ? (pm ? "PM" : "AM") : (pm ? "pm" : "am");
            i += 5;
            continue;
        }
        switch (lc) {
        case 'y':
            // Runs longer than a form use up just that form, and the rest is read again: "yyy" is
            // the two-digit year followed by the day of the year.
            if (run >= 4)
                appendPadded(out, d.year(), 4), run = 4;
            else if (run >= 2)
                appendPadded(out, d.year() % 100, 2), run = 2;
            else
                appendPadded(out, d.dayOfYear(), 1);
            break;
        case 'q': appendPadded(out, (d.month() - 1) / 3 + 1, 1), run = 1; break;
        case 'm':
            // After an hour, "m" or "mm" means minutes: in "yyyy-mm-dd hh:mm" the first pair is
            // the month and the second the minute.
            if (afterHour && run <= 2)
                appendPadded(out, secs / 60 % 60, int(run));
            else if (run >= 4)
                out += MonthNames[d.month() - 1], run = 4;
            else if (run == 3)
                out += MonthShort[d.month() - 1];
            else
                appendPadded(out, d.month(), int(run));
            break;
        case 'd':
            if (run >= 4)
                out += DayNames[d.dayOfWeek() % 7], run = 4;
            else if (run == 3)
                out += DayShort[d.dayOfWeek() % 7];
            else
                appendPadded(out, d.day(), int(run));
            break;
        case 'w':
            if (run >= 2)
                appendPadded(out, weekOfYear(d, 1, 1), 1), run = 2;
            else
                appendPadded(out, weekdayFrom(d, 1), 1);
            break;
        case 'h': {
            int h = secs / 3600;
            // On the 12-hour clock 0 and 12 are both written as 12, and 13 as 1.
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            run = run >= 2 ? 2 : 1;
            appendPadded(out, h, int(run));
            break;
        }
        case 'n': run = run >= 2 ? 2 : 1; appendPadded(out, secs / 60 % 60, int(run)); break;
        case 's': run = run >= 2 ? 2 : 1; appendPadded(out, secs % 60, int(run)); break;
        case '/': out.push_back('-'), run = 1; break;
        default: out.append(f.substr(i, run)); break;
        }
        // Blanks and colons keep the hour in mind so that "hh:mm" and "h mm" work; another letter
        // or sign, such as the "-" of a date, clears it and "mm" is the month again.
        if (lc == 'h')
            afterHour = true;
        else if (lc != ' ' && lc != ':')
            afterHour = false;
        // The cases above lower `run` to the letters they used, so the loop continues with the
        // first unused one.
        i += run;
    }
    return out;
}

// The digits of |v| rounded half away from zero to `decimals` places, read from its
// 15-digit decimal form so that 2.675 rounds as it is written.
std::pair<std::string, std::string> decimalParts(double v, int decimals)
{
    char buf[64];
    // Fourteen decimals in exponent form make 15 significant digits. The double nearest 2.675 lies
    // slightly below it but is printed here as 2.67500000000000, so for two decimals the digits
    // are 267, the next one is 5, and the result is 2 and 68.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string mantissa;
    for (const char* q = buf; *q && *q != 'e'; ++q)
        if (*q >= '0' && *q <= '9')
            mantissa.push_back(*q);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // Position 0 holds the highest integer digit (10^top), the last one 10^-decimals.
    const int top = exponent > 0 ? exponent : 0;
    const int total = top + 1 + decimals;
    std::string digits(size_t(total), '0');
    int roundDigit = 0;
    for (int k = 0; k < int(mantissa.size()); ++k) {
        const int at = top - exponent + k;
        // Digits within the wanted places are copied, the one just behind them decides the
        // rounding, and later ones are ignored.
        if (at < total)
            digits[size_t(at)] = mantissa[size_t(k)];
        else if (at == total)
            roundDigit = mantissa[size_t(k)] - '0';
    }
    if (roundDigit >= 5) {
        int k = total - 1;
        // A run of nines turns to zeros while the carry moves left. If it passes the front, a new
        // digit is put there: 9.99 to one decimal goes from "99" to "100", which splits into 10
        // and 0.
        while (k >= 0 && digits[size_t(k)] == '9')
            digits[size_t(k--)] = '0';
        if (k >= 0)
            ++digits[size_t(k)];
        else
            digits.insert(digits.begin(), '1');
    }
    // The split is counted from the end, because the carry may have added a digit in front.
    const size_t split = digits.size() - size_t(decimals);
    std::string intPart = digits.substr(0, split);
    const size_t nz = intPart.find_first_not_of('0');
    // Leading zeros are dropped, so the integer part is empty for values under 1. The caller pads
    // it to the number of 0 placeholders in the pattern, and "#.00" therefore writes 0.5 as ",50".
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
    return {intPart, digits.substr(split)};
}

// One section of a number pattern: literal text around 0 and # placeholders, "." for the
// decimal comma, "," for blank-grouped thousands, "%" for hundredths.
std::string formatNumberSection(double v, std::string_view f, bool withSign)
{
    std::string prefix, suffix;
    int intZeros = 0, decimals = 0, minDecimals = 0;
    // seenPlaceholder stays set from the first placeholder on and sends literals to the suffix
    // instead of the prefix. inNumber is cleared by a literal, so that a comma after it is plain
    // text and not a sign for grouping.
    bool seenPlaceholder = false, inNumber = false, afterPoint = false, grouping = false, percent = false;
    bool hasPoint = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        std::string lit;
        if (c == '"') {
            const size_t close = f.find('"', i + 1);
            lit = std::string(f.substr(i + 1, (close == f.npos ? f.size() : close) - i - 1));
            i = close == f.npos ? f.size() : close;
        } else if (c == '\\' && i + 1 < f.size()) {
            lit = std::string(1, f[++i]);
        } else if (c == '0' || c == '#') {
            seenPlaceholder = inNumber = true;
            // `decimals` counts both kinds of placeholder and fixes the rounding; minDecimals is
            // the place of the last 0, up to which zeros are kept. "0.0##" rounds to three places
            // and writes 2.5 as "2,5".
            if (afterPoint) {
                ++decimals;
                if (c == '0')
                    minDecimals = decimals;
            } else if (c == '0') {
                ++intZeros;
            }
            continue;
        } else if (c == '.' && !afterPoint && (inNumber || (i + 1 < f.size() && (f[i + 1] == '0' || f[i + 1] == '#')))) {
            afterPoint = hasPoint = inNumber = true;
            seenPlaceholder = true;
            continue;
        } else if (c == ',' && inNumber && !afterPoint) {
            grouping = true;
            continue;
        } else {
            // The percent sign scales the value and is also written out as literal text.
            if (c == '%')
                percent = true;
            lit = std::string(1, c);
        }
        (seenPlaceholder ? suffix : prefix) += lit;
        if (seenPlaceholder)
            inNumber = false;
    }
    // Scaling comes before rounding, so the decimals of the pattern apply to the percentage: 0.125
    // with "0.0%" gives "12,5%".
    if (percent)
        v *= 100;
    auto [intPart, fracPart] = decimalParts(v, decimals);
    while (int(fracPart.size()) > minDecimals && fracPart.back() == '0')
        fracPart.pop_back();
    while (int(intPart.size()) < intZeros)
        intPart.insert(intPart.begin(), '0');
    if (grouping) {
        std::string grouped;
        for (size_t k = 0; k < intPart.size(); ++k) {
            // A blank goes wherever the number of digits still to come is a multiple of three:
            // 1234567 becomes "1 234 567". Grouping follows the zero padding, so padded zeros are
            // grouped too.
            if (k > 0 && (intPart.size() - k) % 3 == 0)
                grouped.push_back(' ');
            grouped.push_back(intPart[k]);
        }
        intPart = grouped;
    }
    // The minus is written only if a non-zero digit is left after rounding: -0.004 with "0.00"
    // gives "0,00". It goes behind the literal prefix, directly before the digits.
    const bool negative = withSign && v < 0 && (intPart.find_first_not_of("0 ") != std::string::npos
                                               || fracPart.find_first_not_of('0') != std::string::npos);
    std::string out = prefix;
    if (negative)
        out.push_back('-');
    out += intPart;
    // The comma depends on the pattern and not on the digits left, so "0.##" writes 5 as "5,".
    if (hasPoint)
        out += "," + fracPart;
    return out + suffix;
}

std::vector<std::string_view> sections(std::string_view f)
{
    // A semicolon inside quotes or behind a backslash does not split. The last piece is added even
    // when empty, so there is at least one section and parts[0] exists. The views point into f,
    // which must outlive them.
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '"')
            quoted = !quoted;
        else if (f[i] == '\\')
            ++i;
        else if (f[i] == ';' && !quoted) {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    return out;
}

std::string formatNumber(double v, std::string_view f)
{
    const auto parts = sections(f);
    // The section for negatives gets the absolute value and no automatic sign, so it must write
    // its own: "0;(0)" shows -5 as "(5)". An empty or absent section falls back to the first,
    // which does add the minus.
    if (v < 0 && parts.size() > 1 && !parts[1].empty())
        return formatNumberSection(-v, parts[1], false);
    if (v == 0 && parts.size() > 2 && !parts[2].empty())
        return formatNumberSection(v, parts[2], false);
    return formatNumberSection(v, parts[0], true);
}

bool isNumberPattern(std::string_view f)
{
    // An unquoted, unescaped 0 or # marks a pattern as numeric. fnFormat treats a pattern without
    // one, such as "yyyy-mm-dd", as a date pattern.
    bool quoted = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '"')
            quoted = !quoted;
        else if (f[i] == '\\')
            ++i;
        else if (!quoted && (f[i] == '0' || f[i] == '#'))
            return true;
    }
    return false;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The day as "yyyy-mm-dd" gives: the reports write every resolution's date so, once per
// printed line, and the general pattern reader costs many times the date itself.
bool formatIsoDay(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    static constexpr std::string_view IsoDay = "yyyy-mm-dd";
    const int type = sqlite3_value_type(argv[0]);
    // False means that no result has been set and fnFormat must go on. Only a numeric day with
    // exactly this lower-case pattern is handled here, and the output must stay what formatDate
    // would give for it.
    if (argc < 2 || (type != SQLITE_INTEGER && type != SQLITE_FLOAT) || sqlite3_value_type(argv[1]) != SQLITE_TEXT)
        return false;
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!pattern || std::string_view(pattern, std::size_t(sqlite3_value_bytes(argv[1]))) != IsoDay)
        return false;
    int year = 0, month = 0, day = 0;
    dateOfDay(sqlite3_value_double(argv[0])).getDate(&year, &month, &day);
    std::string out;
    appendPadded(out, year, 4);
    out += '-';
    appendPadded(out, month, 2);
    out += '-';
    appendPadded(out, day, 2);
    resultText(ctx, out);
    return true;
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (formatIsoDay(ctx, argc, argv))
        return;
    const ArgText valueText(argv[0]);
    // Without a pattern, or with an empty one, the value comes back in the engine's own text form,
    // so 12.5 gives "12,5".
    if (argc < 2 || isNull(argv[1]) || sqlite3_value_bytes(argv[1]) == 0)
        return resultText(ctx, std::string(valueText.view()));
    const std::string pattern(ArgText(argv[1]).view());
    const int type = sqlite3_value_type(argv[0]);
    const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;

    // The flag tells date patterns from numeric ones. The second section of "Currency" writes its
    // own minus, because formatNumber passes it the absolute value.
    static const struct { const char* name; const char* pattern; bool date; } named[] = {
        {"Short Date", "yyyy-mm-dd", true}, {"Long Time", "hh:nn:ss", true},
        {"Short Time", "hh:nn", true},      {"Medium Time", "hh:nn AM/PM", true},
        {"Fixed", "0.00", false},           {"Standard", "#,##0.00", false},
        {"Percent", "0.00%", false},        {"Currency", "#,##0.00 \"zł\";-#,##0.00 \"zł\"", false},
    };
    std::string f = pattern;
    bool datePattern = false, known = false;
    for (const auto& n : named) {
        if (equalsNoCase(pattern, n.name)) {
            f = n.pattern;
            datePattern = n.date;
            known = true;
        }
    }
    const bool generalDate = equalsNoCase(pattern, "General Date");
    const bool longDate = equalsNoCase(pattern, "Long Date");
    const bool generalNumber = equalsNoCase(pattern, "General Number");
    // A pattern that is none of the named ones is classified by its placeholders.
    if (!known && !generalDate && !longDate && !generalNumber)
        datePattern = !isNumberPattern(f);

    if (generalNumber || (!datePattern && !generalDate && !longDate)) {
        std::optional<Number> n;
        if (numeric)
            n = Number{type == SQLITE_INTEGER, sqlite3_value_int64(argv[0]), sqlite3_value_double(argv[0])};
        else
            n = parseNumber(valueText.view());
        // Text that is no number is returned unchanged instead of raising an error, and "General
        // Number" gives the plain text form of the value.
        if (!n || generalNumber)
            return resultText(ctx, std::string(valueText.view()));
        return resultText(ctx, formatNumber(n->value(), f));
    }
    double day = 0;
    if (numeric) {
        day = sqlite3_value_double(argv[0]);
    } else {
        // Text is read as an ISO date here; if that fails, the text itself is the result, unlike
        // toDay, which reports a type mismatch.
        const QDateTime dt = QDateTime::fromString(QString::fromUtf8(valueText.view()).trimmed(), Qt::ISODate);
        if (!dt.isValid())
            return resultText(ctx, std::string(valueText.view()));
        day = JetDate::fromDateTime(dt).days();
    }
    if (longDate) {
        const QDate d = dateOfDay(day);
        return resultText(ctx, std::to_string(d.day()) + ' ' + MonthGenitive[d.month() - 1] + ' ' + std::to_string(d.year()));
    }
    if (generalDate) {
        // Day 0 with a time of day is taken as a time alone: 0.5 gives "12:00:00", 45000 gives
        // "2023-03-15", and 45000.5 gives both parts. A plain 0 has neither and is written as its
        // date.
        const bool hasTime = secondsOfDay(day) != 0;
        const bool hasDate = std::floor(day + 1e-9) != 0;
        f = hasDate && hasTime ? "yyyy-mm-dd hh:nn:ss" : (hasTime ? "hh:nn:ss" : "yyyy-mm-dd");
    }
    resultText(ctx, formatDate(day, f));
}

// ---- aggregates ----------------------------------------------------------------------

// Sum exact to the unit: integers (stored amounts) add up in 128 bits apart from floating
// values, so a million amounts of up to 10^10 zł give their exact total even where a
// running 64-bit sum would overflow on the way.
// The engine aligns an aggregate's memory to 8 bytes only, so the states that hold a 128-bit
// integer or a long double (which want 16) are laid out for 8: their members are read as
// unaligned ones, which costs nothing on this machine, rather than being misaligned.
struct __attribute__((packed, aligned(8))) SumState {
    // There is no constructor: SQLite hands out this memory zeroed at the first call for a group,
    // so all-zero bytes must go on meaning an empty sum.
    __int128 integers;
    long double reals;
    // Counts the values that were not Null, so that a group or window without one gives Null
    // instead of 0.
    std::int64_t count;
    // Counts the floating values among them; while it is above zero, the result is a float.
    std::int64_t realCount;
};
static_assert(alignof(SumState) == 8);

void sumAdd(SumState& s, sqlite3_value* v, int sign)
{
    // The sign is 1 for a row entering and -1 for a row leaving a window, so one function keeps
    // both directions alike. Text that looks like a number is classed by its numeric form.
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL: return;
    case SQLITE_INTEGER:
        s.integers += sign * __int128(sqlite3_value_int64(v));
        break;
    default:
        s.reals += sign * static_cast<long double>(sqlite3_value_double(v));
        s.realCount += sign;
        // When the last float has left the window, the rounding residue of the additions and
        // subtractions is cleared, so it cannot leak into later results.
        if (s.realCount == 0)
            s.reals = 0;
        break;
    }
    s.count += sign;
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState))))
        sumAdd(*s, argv[0], 1);
}

void sumInverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState))))
        sumAdd(*s, argv[0], -1);
}

void sumValue(sqlite3_context* ctx)
{
    // Size 0 asks for the existing state without creating one; the pointer is null when no row was
    // added. The function serves both as the running and the final value of a window, so it must
    // leave the state unchanged.
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    if (s->realCount > 0)
        return sqlite3_result_double(ctx, double(static_cast<long double>(s->integers) + s->reals));
    // Overflow is judged on the finished total, so partial sums beyond 64 bits do no harm if later
    // values bring the total back into range.
    if (s->integers > std::numeric_limits<std::int64_t>::max() || s->integers < std::numeric_limits<std::int64_t>::min())
        return sqlite3_result_error(ctx, OverflowText, -1);
    sqlite3_result_int64(ctx, std::int64_t(s->integers));
}

// Var: the sample variance, Null below two values.
struct __attribute__((packed, aligned(8))) VarState {
    // The count, the running mean and the sum of squared deviations from it, all zero at the start
    // as SQLite provides them.
    std::int64_t n;
    long double mean;
    long double m2;
};

void varStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_NULL)
        return;
    auto* s = static_cast<VarState*>(sqlite3_aggregate_context(ctx, sizeof(VarState)));
    if (!s)
        return;
    const long double x = sqlite3_value_double(argv[0]);
    ++s->n;
    // The deviation is taken before the mean moves and multiplied by the one after it, and this
    // order is essential. For 2, 4, 6 the mean goes 2, 3, 4 and the sum 0, 2, 8; varFinal divides
    // 8 by 2 and gives 4.
    const long double delta = x - s->mean;
    s->mean += delta / s->n;
    s->m2 += delta * (x - s->mean);
}

void varFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<VarState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->n < 2)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, double(s->m2 / (s->n - 1)));
}

// First and Last: the value of the first or last row of the group, Null included.
struct PickState {
    // The state owns this copy: pickStep replaces it and pickFinal frees it.
    sqlite3_value* value;
    bool seen;
};

template <bool Last>
void pickStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = static_cast<PickState*>(sqlite3_aggregate_context(ctx, sizeof(PickState)));
    if (!s || (s->seen && !Last))
        return;
    // The argument is valid only during this call, so it is copied to survive until the group
    // ends. The old copy is freed after the new one exists; for the first row there is none, and
    // freeing a null pointer does nothing.
    sqlite3_value* copy = sqlite3_value_dup(argv[0]);
    if (!copy)
        return sqlite3_result_error_nomem(ctx);
    sqlite3_value_free(s->value);
    s->value = copy;
    s->seen = true;
}

void pickFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<PickState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value)
        return sqlite3_result_null(ctx);
    // SQLite copies the value into the result, so the state's own copy can be freed right after.
    // SQLite releases the state's memory itself but knows nothing of the pointer in it.
    sqlite3_result_value(ctx, s->value);
    sqlite3_value_free(s->value);
    s->value = nullptr;
}

// ---- registration --------------------------------------------------------------------

using ScalarFn = void (*)(sqlite3_context*, int, sqlite3_value**);

// One row of the registration table. An args of -1 accepts any number of arguments;
// `deterministic` is turned off for functions that read the clock, whose result SQLite must not
// take as fixed by their arguments.
struct Scalar {
    const char* name;
    int args;
    ScalarFn fn;
    bool deterministic = true;
};

// A function with optional arguments has one row per argument count, and SQLite chooses by the
// count in the call; a count without a row is an error when the statement is prepared. The two
// "like" rows replace what the LIKE operator itself calls.
const Scalar scalars[] = {
    {"IsNull", 1, fnIsNull}, {"jet_isnull", 1, fnIsNull},
    {"Nz", 1, fnNz}, {"Nz", 2, fnNz},
    {"Mid", 2, fnMid}, {"Mid", 3, fnMid},
    {"jet_left", 2, fnLeft}, {"jet_right", 2, fnRight},
    {"Len", 1, fnLen},
    {"InStr", 2, fnInStr}, {"InStr", 3, fnInStr}, {"InStr", 4, fnInStr},
    {"UCase", 1, fnMapCase<text::toUpper>}, {"LCase", 1, fnMapCase<text::toLower>},
    {"Date", 0, fnDate, false}, {"Now", 0, fnNow, false},
    {"Year", 1, fnDatePartOf<&QDate::year>}, {"Month", 1, fnDatePartOf<&QDate::month>},
    {"Day", 1, fnDatePartOf<&QDate::day>},
    {"DateSerial", 3, fnDateSerial},
    {"DatePart", 2, fnDatePart}, {"DatePart", 3, fnDatePart}, {"DatePart", 4, fnDatePart},
    {"CStr", 1, fnCStr},
    {"CLng", 1, fnToInteger<std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()>},
    {"CInt", 1, fnToInteger<std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()>},
    {"CDbl", 1, fnCDbl}, {"CCur", 1, fnCCur},
    {"Int", 1, fnWholePart<floorOf>}, {"Fix", 1, fnWholePart<truncOf>},
    {"Val", 1, fnVal},
    {"jet_units", 1, fnUnits}, {"jet_zl", 1, fnZloty}, {"jet_cur_text", 1, fnAmountText},
    {"jet_cur_round", 1, fnAmountWhole<0>}, {"jet_cur_round", 2, fnAmountWhole<0>},
    {"jet_cur_int", 1, fnAmountWhole<-1>}, {"jet_cur_fix", 1, fnAmountWhole<1>},
    {"Format", 1, fnFormat}, {"Format", 2, fnFormat},
    {"jet_cat", -1, fnCat},
    {"jet_idiv", 2, fnIntDiv}, {"jet_mod", 2, fnMod}, {"jet_pow", 2, fnPow},
    {"like", 2, fnLike}, {"like", 3, fnLike},
};

void check(sqlite3* db, int rc, const char* what)
{
    // The first failure ends the registration with an exception; functions registered before it
    // stay on the connection. SQLite's message is read at once, before another call on the
    // connection can change it.
    if (rc != SQLITE_OK)
        throw DbError(err::Generic, rc,
                      QStringLiteral("Nie można zarejestrować funkcji SQL %1: %2")
                          .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

}  // namespace

void registerFunctions(sqlite3* db)
{
    // Deterministic lets SQLite evaluate a call with constant arguments once and permits it in
    // indexes. Innocuous permits use in views and triggers even where the connection does not
    // trust its schema.
    constexpr int Pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const Scalar& s : scalars)
        check(db, sqlite3_create_function_v2(db, s.name, s.args, s.deterministic ? Pure : SQLITE_UTF8,
                                             nullptr, s.fn, nullptr, nullptr, nullptr),
              s.name);
    // The inverse step lets SQLite slide a window by removing rows instead of adding everything up
    // again. sumValue is passed twice, as final and as current value.
    check(db, sqlite3_create_window_function(db, "sum", 1, Pure, nullptr, sumStep, sumValue, sumValue,
                                             sumInverse, nullptr),
          "sum");
    // Var, First and Last are registered without an inverse step, so they work for groups but not
    // as window functions.
    check(db, sqlite3_create_function_v2(db, "Var", 1, Pure, nullptr, nullptr, varStep, varFinal, nullptr), "Var");
    check(db, sqlite3_create_function_v2(db, "First", 1, Pure, nullptr, nullptr, pickStep<false>, pickFinal, nullptr),
          "First");
    check(db, sqlite3_create_function_v2(db, "Last", 1, Pure, nullptr, nullptr, pickStep<true>, pickFinal, nullptr),
          "Last");
    // SQLite passes lengths because the texts need not end in NUL. Indexes on columns with this
    // collation are stored in its order, so a change to the comparison makes existing ones
    // inconsistent until they are rebuilt.
    check(db, sqlite3_create_collation_v2(db, "POLISH", SQLITE_UTF8, nullptr,
                                          [](void*, int al, const void* a, int bl, const void* b) {
                                              return comparePolishUtf8(static_cast<const char*>(a), al,
                                                                       static_cast<const char*>(b), bl);
                                          },
                                          nullptr),
          "POLISH");
}

}  // namespace db::jet
