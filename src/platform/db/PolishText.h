#pragma once

// Character-level helpers shared by the collation and the SQL functions: UTF-8 decoding
// that never fails, case mapping and the Polish sort weights. Internal to the db layer.

#include <cstddef>
#include <cstdint>

namespace db::jet::text {

// Decodes one code point at p (p < end) and advances p. A malformed byte is taken as the
// Latin-1 character of the same value, so every byte string has one reading.
inline char32_t decodeUtf8(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p;
    if (c < 0x80) {
        ++p;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++p;
        return c;
    }
    if (end - p <= extra) {
        ++p;
        return c;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return c;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra + 1;
    return cp;
}

// Appends the UTF-8 form of cp to out (any container of char with push_back).
template <typename Out>
inline void appendUtf8(Out& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

char32_t toLower(char32_t cp);
char32_t toUpper(char32_t cp);

// The sort weight of a character, case folded: blanks and punctuation, then digits, then
// the letters in Polish order, then everything else. Accented letters that are not Polish
// letters share their base letter's primary weight and differ in the secondary one.
struct Weight {
    std::uint32_t primary;
    std::uint32_t secondary;
};
Weight weight(char32_t cp);

}  // namespace db::jet::text
