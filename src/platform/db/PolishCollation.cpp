/*
 * Orders text by Polish rules, ignoring case, from weight tables built once out of Qt's character
 * data. Code points below 0x250 are looked up in the tables; higher ones are worked out at each
 * call. The UTF-8 and the UTF-16 comparison each wrap their input in readers that yield one code
 * point at a time and hand them to compareWeights, so well-formed text sorts alike in both
 * encodings.
 */
#include "platform/db/JetSql.h"
#include "platform/db/PolishText.h"

#include <QChar>

#include <array>
#include <string_view>

namespace db::jet::text {
namespace {

// Latin-1, Latin Extended-A and B: every letter a Polish text is likely to hold.
constexpr char32_t TableSize = 0x250;

// The four ranges do not overlap: punctuation ends at 0x34F, digits at 0x1009 and the 35 letters
// at 0x2000 + 16 * 34 = 0x2220.
constexpr std::uint32_t PunctuationBase = 0x100;
constexpr std::uint32_t DigitBase = 0x1000;
constexpr std::uint32_t LetterBase = 0x2000;
constexpr std::uint32_t OtherBase = 0x100000;

constexpr std::u16string_view PolishAlphabet = u"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż";

struct Tables {
    std::array<char16_t, TableSize> lower{};
    std::array<char16_t, TableSize> upper{};
    std::array<Weight, TableSize> weight{};
};

// Expects a lower-cased code point that fits in one UTF-16 unit, since the cast would fold a
// higher one onto another character.
int alphabetRank(char32_t lower)
{
    const auto pos = PolishAlphabet.find(char16_t(lower));
    return pos == std::u16string_view::npos ? -1 : int(pos);
}

// Letters without a decomposition that still belong with a Latin base letter.
char32_t plainBase(char32_t lower)
{
    switch (lower) {
    case u'ß': case u'ſ': return u's';
    case u'æ': return u'a';
    case u'ø': case u'œ': return u'o';
    case u'đ': case u'ð': return u'd';
    case u'ħ': return u'h';
    case u'ı': return u'i';
    case u'ŀ': return u'l';
    case u'ŧ': return u't';
    case u'ĸ': return u'k';
    case u'ŋ': return u'n';
    case u'ƀ': return u'b';
    default: return 0;
    }
}

// The Latin letter a character is an accented form of, or -1.
int baseRank(char32_t lower)
{
    // Decomposition peels off one mark at a time: ǖ gives ü, which gives u, rank 27. The limit
    // bounds the loop.
    for (int guard = 0; guard < 4; ++guard) {
        // Asked again in every round, so ǿ, which decomposes to ø, still arrives at o.
        if (const char32_t plain = plainBase(lower))
            return alphabetRank(plain);
        const QString d = QChar::decomposition(lower);
        if (d.isEmpty())
            return -1;
        const char32_t first = QChar::toLower(char32_t(d.at(0).unicode()));
        const int rank = alphabetRank(first);
        // A Polish letter reached by decomposition (ǭ -> ǫ) is still only its base.
        if (rank >= 0 && first < 0x80)
            return rank;
        lower = first;
    }
    return -1;
}

Tables buildTables()
{
    Tables t;
    for (char32_t cp = 0; cp < TableSize; ++cp) {
        const char32_t lower = QChar::toLower(cp);
        t.lower[cp] = char16_t(lower);
        t.upper[cp] = char16_t(QChar::toUpper(cp));
        Weight w{};
        if (const int rank = alphabetRank(lower); rank >= 0) {
            w = {LetterBase + 16u * std::uint32_t(rank), 0};
        } else if (QChar::isLetter(cp)) {
            const int base = baseRank(lower);
            // é gets the primary weight of e, 0x2060, and its own code 0xE9 as the secondary one.
            w = base >= 0 ? Weight{LetterBase + 16u * std::uint32_t(base), lower}
                          : Weight{OtherBase + lower, 0};
        } else if (cp >= u'0' && cp <= u'9') {
            w = {DigitBase + (cp - u'0'), 0};
        } else if (cp == 0xA0) {
            // A no-break space weighs exactly what a plain space does.
            w = {PunctuationBase + u' ', 0};
        } else {
            w = {PunctuationBase + cp, 0};
        }
        t.weight[cp] = w;
    }
    return t;
}

const Tables& tables()
{
    // Built on first use; C++ makes this initialization happen once even with several threads.
    static const Tables t = buildTables();
    return t;
}

}  // namespace

char32_t toLower(char32_t cp)
{
    return cp < TableSize ? tables().lower[cp] : QChar::toLower(cp);
}

char32_t toUpper(char32_t cp)
{
    return cp < TableSize ? tables().upper[cp] : QChar::toUpper(cp);
}

Weight weight(char32_t cp)
{
    // Above the table even punctuation sorts after the letters, by its lower-cased code.
    return cp < TableSize ? tables().weight[cp] : Weight{OtherBase + QChar::toLower(cp), 0};
}

}  // namespace db::jet::text

namespace db::jet {
namespace {

// Compares by primary weights; the first secondary difference decides only when every
// primary weight is equal, so accented forms sit beside their base letter without
// making "cafe" equal to "café".
template <typename NextA, typename NextB>
int compareWeights(NextA nextA, NextB nextB)
{
    const auto& weights = text::tables().weight;
    std::int64_t secondary = 0;
    for (;;) {
        char32_t a = 0, b = 0;
        const bool haveA = nextA(a);
        const bool haveB = nextB(b);
        // Length decides before accents do: with equal primary weights so far, the text that ends
        // first is the smaller.
        if (!haveA || !haveB) {
            if (haveA != haveB)
                return haveA ? 1 : -1;
            return secondary < 0 ? -1 : (secondary > 0 ? 1 : 0);
        }
        if (a == b)
            continue;
        const text::Weight wa = a < text::TableSize ? weights[a] : text::weight(a);
        const text::Weight wb = b < text::TableSize ? weights[b] : text::weight(b);
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        // Widened to signed 64 bits, so the unsigned difference keeps its sign: "cafe" against
        // "café" gives 0 - 0xE9, hence -1.
        if (secondary == 0)
            secondary = std::int64_t(wa.secondary) - std::int64_t(wb.secondary);
    }
}

}  // namespace

// Gives -1, 0 or 1. Zero means equal weights, not equal bytes: "KOT" and "kot" compare equal.
int comparePolishUtf8(const char* a, int aLen, const char* b, int bLen)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // An identical prefix weighs the same: skip it, then step back to a character start.
    const int common = aLen < bLen ? aLen : bLen;
    int i = 0;
    while (i < common && pa[i] == pb[i])
        ++i;
    // The first difference may lie inside a character: ą is C4 85 and ć is C4 87, so the scan
    // stops at 1 and must return to 0 before decoding.
    while (i > 0 && ((i < aLen && (pa[i] & 0xC0) == 0x80) || (i < bLen && (pb[i] & 0xC0) == 0x80)))
        --i;
    const unsigned char* ea = pa + aLen;
    const unsigned char* eb = pb + bLen;
    pa += i;
    pb += i;
    return compareWeights(
        [&](char32_t& cp) {
            if (pa == ea)
                return false;
            cp = text::decodeUtf8(pa, ea);
            return true;
        },
        [&](char32_t& cp) {
            if (pb == eb)
                return false;
            cp = text::decodeUtf8(pb, eb);
            return true;
        });
}

int comparePolish(QStringView a, QStringView b)
{
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    const char16_t* ea = pa + a.size();
    const char16_t* eb = pb + b.size();
    auto reader = [](const char16_t*& p, const char16_t* e) {
        // Captures the caller's pointer by reference, so each call advances pa or pb itself.
        return [&p, e](char32_t& cp) {
            if (p == e)
                return false;
            cp = *p++;
            // An unpaired surrogate is passed on as its own value.
            if (QChar::isHighSurrogate(cp) && p != e && QChar::isLowSurrogate(*p))
                cp = QChar::surrogateToUcs4(char16_t(cp), *p++);
            return true;
        };
    };
    return compareWeights(reader(pa, ea), reader(pb, eb));
}

}  // namespace db::jet
