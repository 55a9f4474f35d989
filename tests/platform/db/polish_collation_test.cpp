/*
 * Checks the Polish collation through its two entry points, one taking UTF-8 bytes and one taking
 * QString. A table of pairs fixes the expected order for the byte form, then one word list sorted
 * through both forms must come out identical.
 */
#include "platform/db/JetSql.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>

namespace {

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not its size.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int compareUtf8(const std::string& a, const std::string& b)
{
    return sign(db::jet::comparePolishUtf8(a.data(), int(a.size()), b.data(), int(b.size())));
}

TEST(PolishCollation, OrdersAsThePolishDictionary)
{
    struct Case { const char* a; const char* b; int expected; };
    // The first differing letter decides: "ąz" follows "ab" although z comes later. Digits compare
    // one by one, so "dział 10" precedes "dział 2".
    const Case cases[] = {
        {"a", "ą", -1}, {"ą", "b", -1}, {"l", "ł", -1}, {"ł", "m", -1}, {"z", "ź", -1}, {"ź", "ż", -1},
        {"o", "ó", -1}, {"ó", "p", -1}, {"s", "ś", -1}, {"ś", "t", -1},
        {"ĄBC", "ąbc", 0}, {"Łódź", "łÓDŹ", 0}, {"abc", "ABD", -1},
        {"ab", "abc", -1}, {"", "a", -1}, {"", "", 0},
        {" ", "-", -1}, {"-", "0", -1}, {"9", "a", -1}, {"z", "ω", -1},  // blanks, punctuation, digits, letters, the rest
        {"e", "é", -1}, {"é", "f", -1}, {"cafe", "café", -1}, {"café", "cafF", -1}, {"CAFÉ", "café", 0},
        {"Zażółć", "zazolc", 1}, {"zb", "żb", -1}, {"ąz", "ab", 1},
        {"dział 1", "dział 10", -1}, {"dział 10", "dział 2", -1},
        {"\xFF", "z", -1}, {"a\xC5", "a\xC5\x82", -1},  // a malformed byte reads as its Latin-1 letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compareUtf8(c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign; equal pairs stay 0.
        EXPECT_EQ(compareUtf8(c.b, c.a), -c.expected);
    }
}

TEST(PolishCollation, TextAndUtf8FormsAgree)
{
    const QStringList words = {u"Łódź"_qs, u"lody"_qs, u"łoś"_qs, u"Los"_qs, u"żaba"_qs, u"źdźbło"_qs, u"zebra"_qs,
                               u"Ąbc"_qs, u"abc"_qs, u"ABC"_qs, u"école"_qs, u"ecole"_qs, u"12"_qs, u"1 2"_qs, u""_qs};
    QStringList byText = words, byUtf8 = words;
    // Stability matters: abc and ABC compare equal, so they keep their input order.
    std::stable_sort(byText.begin(), byText.end(),
                     [](const QString& a, const QString& b) { return db::jet::comparePolish(a, b) < 0; });
    std::stable_sort(byUtf8.begin(), byUtf8.end(), [](const QString& a, const QString& b) {
        return compareUtf8(a.toStdString(), b.toStdString()) < 0;
    });
    EXPECT_EQ(byText, byUtf8);
    // The leading blank is the empty string, sorted first and then joined.
    EXPECT_EQ(byText.join(u' '), u" 1 2 12 abc ABC Ąbc ecole école lody Los łoś Łódź zebra źdźbło żaba"_qs);
}

}  // namespace
