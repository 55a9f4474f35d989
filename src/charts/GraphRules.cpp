/*
 * Converts between what the chart property dialog shows and the numbers the chart holds: flag bits
 * and tick boxes, width texts and chart widths, font effects, chart types and frame styles. The
 * functions keep no changing state; the lists are built on first use and returned by reference.
 * Pairs such as statLineFlags with statBoxesOf, or widthOfEntry with entryOfWidth, must stay the
 * inverse of each other, because a value written through one is shown again through the other.
 */
#include "charts/GraphRules.h"

#include <vector>

namespace graphs {

bool changeToBool(std::int16_t ival)
{
    return ival == 1 || ival == -1;
}

QString valToBit(std::int32_t V)
{
    // The unsigned cast keeps a negative value's bit pattern: -1 becomes 32 ones, not a minus sign
    // and a digit, so statBoxesOf can still read bits.
    const auto bits = QString::number(std::uint32_t(V), 2);
    return bits.rightJustified(5, u'0');
}

int statLineFlags(bool minimum, bool maximum, bool mean, bool standardDeviation, bool regression)
{
    return (minimum ? 1 : 0) + (maximum ? 2 : 0) + (mean ? 4 : 0) + (standardDeviation ? 8 : 0) + (regression ? 16 : 0);
}

StatBoxes statBoxesOf(int flag)
{
    // The fifth digit from the left is the lowest bit, so a flag wider than five digits
    // reads its digits from the right.
    const QString bits = valToBit(flag);
    // Flag 5 gives "00101": digit(0) and digit(2) are 1, so minimum and mean are ticked. valToBit
    // returns at least five digits, which keeps digit(4) in range.
    auto digit = [&](int fromRight) { return bits.at(bits.size() - 1 - fromRight) == u'1'; };
    return {digit(0), digit(1), digit(2), digit(3), digit(4)};
}

QString seriesTypeName(int seriesType)
{
    switch (seriesType) {
    case 0:
    case 1: return QStringLiteral("Kolumna");
    case 5:
    case 6:
    case 11: return QStringLiteral("Linia");
    case 7:
    case 8: return QStringLiteral("Obszar");
    case 9:
    case 10: return QStringLiteral("Step");
    case 24: return QStringLiteral("Sekcja");
    case -1: return QStringLiteral("Default");
    default: return QString();
    }
}

const QStringList& widthEntries()
{
    static const QStringList entries =
        QStringLiteral("Minimalna;1 punkt;2 punkty;3 punkty;4 punkty;5 punktów;6 punktów;8 punktów;10 punktów;12 punktów")
            .split(u';');
    return entries;
}

// Reads the leading digits and stops at the first other character: "12 punktów" gives 12 × 20 =
// 240, and "Minimalna" has no digits and gives 0.
int widthOfEntry(const QString& entry)
{
    int n = 0;
    for (QChar c : entry) {
        if (c < u'0' || c > u'9')
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n * 20;
}

// Widths are compared exactly: 60 finds "3 punkty" at index 3, while 140 would be 7 points, which
// is not offered, and gives -1.
int entryOfWidth(int width)
{
    const QStringList& entries = widthEntries();
    for (int i = 0; i < entries.size(); ++i)
        if (widthOfEntry(entries[i]) == width)
            return i;
    return -1;
}

const QStringList& fontSizeEntries()
{
    static const QStringList entries = QStringLiteral("8;10;12;14;17;24").split(u';');
    return entries;
}

int fontEffectOf(bool strikeOut, bool underline)
{
    if (strikeOut && underline)
        return 768;
    if (underline)
        return 512;
    if (strikeOut)
        return 256;
    return 0;
}

bool effectStrikesOut(int effect)
{
    return effect == 256 || effect == 768;
}

bool effectUnderlines(int effect)
{
    return effect == 512 || effect == 768;
}

const std::vector<ChartTypeEntry>& chartTypes(bool threeD)
{
    static const std::vector<ChartTypeEntry> flat = {
        {QStringLiteral("Kolumnowy"), 1},      {QStringLiteral("Liniowy"), 3},   {QStringLiteral("Powierzchniowy"), 5},
        {QStringLiteral("Warstwowy"), 7},      {QStringLiteral("Kombinowany"), 9}, {QStringLiteral("Kołowy"), 14},
        {QStringLiteral("XY(punktowy)"), 16}};
    static const std::vector<ChartTypeEntry> solid = {
        {QStringLiteral("Kolumnowy"), 0}, {QStringLiteral("Liniowy"), 2}, {QStringLiteral("Powierzchniowy"), 4},
        {QStringLiteral("Warstwowy"), 6}, {QStringLiteral("Kombinowany"), 8}};
    return threeD ? solid : flat;
}

const std::vector<ChartTypeEntry>& frameStyles()
{
    static const std::vector<ChartTypeEntry> styles = {
        {QStringLiteral("brak lini"), 0}, {QStringLiteral("linia pojedyńcza"), 1}, {QStringLiteral("linia podwójna"), 2},
        {QStringLiteral("gruba zewn."), 4}, {QStringLiteral("gruba wewn."), 3}};
    return styles;
}

}  // namespace graphs
