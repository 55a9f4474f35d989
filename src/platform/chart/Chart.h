#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// A chart held as data: the chart, its plot with three axes and its series, and the text
// elements (title, footnote, legend, axis titles and labels), with the members the property
// editor reads and writes under their usual names. ChartView draws it with Qt Charts.
//
// Units and conventions: line and frame widths are in twentieths of a point; colours are
// three numbers 0 to 255; flags that the editor passes through its 16-bit boolean rule
// (AxisScale.Hide, ValueScale.Auto) hold -1 for true and 0 for false.
namespace chart {

struct VtColorRecord {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    void Set(int red, int green, int blue)
    {
        Red = red;
        Green = green;
        Blue = blue;
    }
    bool operator==(const VtColorRecord&) const = default;
};

struct PenRecord {
    VtColorRecord VtColor;
    int Width = 20;  // twentieths of a point
    int Style = 1;   // 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6..8 dithered
};

struct AxisGridRecord {
    PenRecord MajorPen;
    PenRecord MinorPen;
};

struct AxisScaleRecord {
    std::int16_t Hide = 0;
};

struct ValueScaleRecord {
    std::int16_t Auto = -1;
    double Minimum = 0;
    double Maximum = 100;
    double MajorDivision = 5;
    double MinorDivision = 0;
};

struct TextLayoutRecord {
    int HorzAlignment = 0;  // 0 left, 1 right, 2 centre
    int VertAlignment = 0;  // 0 top, 1 bottom, 2 centre
    int Orientation = 0;
};

struct VtFontRecord {
    QString Name = QStringLiteral("Liberation Sans");
    int Style = 0;     // 0 normal, 1 bold, 2 italic, 3 bold italic
    double Size = 10;  // points
    int Effect = 0;    // 256 strike-through, 512 underline, 768 both
    VtColorRecord VtColor;
};

struct FrameRecord {
    int Style = 0;  // 0 none, 1 single, 2 double, 3 thick inner, 4 thick outer
    VtColorRecord FrameColor;
    int Width = 20;
};

struct BrushRecord {
    VtColorRecord FillColor{255, 255, 255};
    VtColorRecord PatternColor;
};

struct FillRecord {
    BrushRecord Brush;
};

struct BackdropRecord {
    FrameRecord Frame;
    FillRecord Fill;
};

// A title, a footnote, an axis title or a label set: what a text element holds.
struct TextElement {
    QString Text;
    TextLayoutRecord TextLayout;
    VtFontRecord VtFont;
    BackdropRecord Backdrop;
};

struct LegendRecord {
    VtFontRecord VtFont;
    BackdropRecord Backdrop;
    TextLayoutRecord TextLayout;
};

// How many category divisions one label of the category axis spans (0: as the chart sees fit).
struct CategoryScaleRecord {
    int DivisionsPerLabel = 0;
};

struct Axis {
    PenRecord Pen;
    CategoryScaleRecord CategoryScale;
    AxisGridRecord AxisGrid;
    AxisScaleRecord AxisScale;
    ValueScaleRecord ValueScale;
    TextElement AxisTitle;
    TextElement Labels;  // the first label set
};

struct StatLineRecord {
    int Flag = 0;  // 1 minimum, 2 maximum, 4 mean, 8 standard deviation, 16 regression
};

struct SeriesMarkerRecord {
    bool Show = false;
};

struct Series {
    QString LegendText;
    int SeriesType = 1;  // 1 bar, 5 line, 7 area, 9 step, 24 pie sector, -1 default
    PenRecord Pen;
    StatLineRecord StatLine;
    bool ShowLine = true;
    bool SecondaryAxis = false;
    SeriesMarkerRecord SeriesMarker;
    std::vector<double> values;  // one per row
};

struct PlotRecord {
    std::array<Axis, 3> axes;  // 0 X, 1 Y, 2 second Y
    std::vector<Series> series;
    bool SeriesInRows = false;
    BackdropRecord Backdrop;
};

// Chart types as numbered by the editor: 2D 1 bar, 3 line, 5 area, 7 step, 9 combination,
// 14 pie, 16 XY; 3D 0 bar, 2 line, 4 area, 6 step, 8 combination (drawn as their 2D kind).
struct Chart {
    int chartType = 1;
    bool ShowLegend = true;
    bool Stacking = false;
    TextElement Title;
    TextElement Footnote;
    LegendRecord Legend;
    BackdropRecord Backdrop;
    PlotRecord Plot;
    QStringList rowLabels;

    // A new chart: a small data set of its own, three series over four rows.
    static Chart sample();
};

// The 2D kind a type number is drawn as (3D types fall back to their 2D counterpart).
int drawnType(int chartType);

}  // namespace chart
