#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The small rules of the chart property editor, apart from its window.
namespace graphs {

// True when the 16-bit value is 1 or -1.
bool changeToBool(std::int16_t ival);

// The base-2 digits of the value, at least five, with leading zeros ("00011" for 3).
QString valToBit(std::int32_t V);

// The statistics flag of the five boxes: 1 minimum, 2 maximum, 4 mean, 8 standard
// deviation, 16 regression.
int statLineFlags(bool minimum, bool maximum, bool mean, bool standardDeviation, bool regression);

// The five boxes a statistics flag ticks, in the order above (from valToBit's digits).
struct StatBoxes {
    bool minimum, maximum, mean, standardDeviation, regression;
};
StatBoxes statBoxesOf(int flag);

// "Kolumna" for 0 and 1, "Linia" for 5, 6 and 11, "Obszar" for 7 and 8, "Step" for 9 and 10,
// "Sekcja" for 24, "Default" for -1, empty otherwise.
QString seriesTypeName(int seriesType);

// The line widths offered: "Minimalna" and "1 punkt" … "12 punktów"; an entry stands for the
// whole number at the start of its text (0 for "Minimalna") and the chart's width is that × 20.
const QStringList& widthEntries();
int widthOfEntry(const QString& entry);
// The entry whose width equals the chart's, or -1.
int entryOfWidth(int width);

// The font sizes offered.
const QStringList& fontSizeEntries();

// The font effect of the two boxes: 768 both, 512 underline, 256 strike-through, 0 neither.
int fontEffectOf(bool strikeOut, bool underline);
bool effectStrikesOut(int effect);
bool effectUnderlines(int effect);

// The chart types of a kind, as shown and as numbered.
struct ChartTypeEntry {
    QString name;
    int number;
};
const std::vector<ChartTypeEntry>& chartTypes(bool threeD);

// The frame styles offered, with the number each stands for.
const std::vector<ChartTypeEntry>& frameStyles();

}  // namespace graphs
