/*
 * Turns the held chart data into a Qt Charts scene. setData copies the data into chart_ and
 * refresh then builds a whole new QChart from it, so nothing drawn earlier is updated in place. On
 * the way the held series become DrawnSeries rows, each row gets a Kind from the chart type and
 * its own type, and the rows are added as bars, lines, areas, steps or points along with their
 * statistics lines. A pie leaves refresh early and has no axes. Value axes are scaled last,
 * through niceScale or the fixed limits, because the span to cover is known once every row has
 * been added.
 */
#include "platform/chart/ChartView.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace chart {

Chart Chart::sample()
{
    Chart c;
    c.rowLabels = {QStringLiteral("I kw."), QStringLiteral("II kw."), QStringLiteral("III kw."), QStringLiteral("IV kw.")};
    const std::array<std::vector<double>, 3> values = {
        std::vector<double>{120, 180, 150, 210}, {90, 110, 160, 140}, {60, 75, 95, 120}};
    const std::array<VtColorRecord, 3> colours = {VtColorRecord{0, 102, 204}, VtColorRecord{204, 51, 51}, VtColorRecord{51, 153, 51}};
    // Both tables above are indexed by i, so another sample series needs an entry in each of them
    // and a higher loop limit.
    for (int i = 0; i < 3; ++i) {
        Series s;
        s.LegendText = QStringLiteral("Seria %1").arg(i + 1);
        s.values = values[size_t(i)];
        s.Pen.VtColor = colours[size_t(i)];
        c.Plot.series.push_back(s);
    }
    c.Plot.axes[0].AxisTitle.Text = QString();
    // Has no effect while ValueScale.Auto keeps its default of -1. Once Auto is 0, the default
    // five major divisions give lines every 50, the same scale niceScale finds for the sample's
    // largest value, 210.
    c.Plot.axes[1].ValueScale.Maximum = 250;
    // Hides the labels of the second Y axis, not the axis itself; refresh adds that axis to the
    // chart when a series that is not drawn as bars asks for it.
    c.Plot.axes[2].AxisScale.Hide = -1;
    for (Axis& a : c.Plot.axes) {
        a.AxisGrid.MajorPen.VtColor = {192, 192, 192};
        a.AxisGrid.MinorPen.VtColor = {224, 224, 224};
        a.AxisGrid.MinorPen.Style = 0;
    }
    c.Plot.axes[0].AxisGrid.MajorPen.Style = 0;
    c.Backdrop.Fill.Brush.FillColor = {255, 255, 255};
    c.Plot.Backdrop.Fill.Brush.FillColor = {255, 255, 255};
    return c;
}

// Numbers without a case come back unchanged, so an already 2D type passes through and calling
// this twice does no harm.
int drawnType(int chartType)
{
    switch (chartType) {
    case 0: return 1;
    case 2: return 3;
    case 4: return 5;
    case 6: return 7;
    case 8: return 9;
    default: return chartType;
    }
}

// Clamps each part because QColor treats a part outside 0 to 255 as an invalid colour: 300 becomes
// 255 and -5 becomes 0.
QColor toQColor(const VtColorRecord& c)
{
    return QColor(std::clamp(c.Red, 0, 255), std::clamp(c.Green, 0, 255), std::clamp(c.Blue, 0, 255));
}

// Twenty units of Width make a pen 1.0 wide. The dithered styles 6 to 8 have no Qt pen style of
// their own and come out dotted; an unknown style comes out solid.
QPen toQPen(const PenRecord& p)
{
    QPen pen(toQColor(p.VtColor));
    pen.setWidthF(p.Width / 20.0);
    switch (p.Style) {
    case 0: pen.setStyle(Qt::NoPen); break;
    case 2: pen.setStyle(Qt::DashLine); break;
    case 3: pen.setStyle(Qt::DotLine); break;
    case 4: pen.setStyle(Qt::DashDotLine); break;
    case 5: pen.setStyle(Qt::DashDotDotLine); break;
    case 6:
    case 7:
    case 8: pen.setStyle(Qt::DotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

// Style and Effect are compared as whole values, not tested as bit masks. A size of zero or less
// becomes 10 points, since Qt accepts only positive point sizes.
QFont toQFont(const VtFontRecord& f)
{
    QFont font(f.Name);
    font.setPointSizeF(f.Size > 0 ? f.Size : 10);
    font.setBold(f.Style == 1 || f.Style == 3);
    font.setItalic(f.Style == 2 || f.Style == 3);
    font.setStrikeOut(f.Effect == 256 || f.Effect == 768);
    font.setUnderline(f.Effect == 512 || f.Effect == 768);
    return font;
}

namespace {

// The thick styles 3 and 4 are at least 2.0 wide: a Width of 20 gives 1.0 for a single frame but
// 2.0 for a thick one. Wider frames keep their own width.
QPen framePen(const FrameRecord& f)
{
    if (f.Style == 0)
        return QPen(Qt::NoPen);
    QPen pen(toQColor(f.FrameColor));
    pen.setWidthF(std::max(f.Width / 20.0, f.Style == 3 || f.Style == 4 ? 2.0 : 0.0));
    return pen;
}

// One drawn row of values: the series as held, or the rows turned into series.
struct DrawnSeries {
    QString name;
    int type;
    // Null for a row with no held series at its index, so test it before use. It points into the
    // Chart given to drawnSeries and is valid while that chart's series vector stays unchanged.
    const Series* source;  // the held series whose pen, flags and statistics apply
    std::vector<double> values;
};

// Fills categories as well as the result. With SeriesInRows set, the names are appended, so the
// list must come in empty.
std::vector<DrawnSeries> drawnSeries(const Chart& c, QStringList& categories)
{
    std::vector<DrawnSeries> out;
    const auto& series = c.Plot.series;
    if (!c.Plot.SeriesInRows) {
        categories = c.rowLabels;
        for (const Series& s : series)
            out.push_back({s.LegendText, s.SeriesType, &s, s.values});
        return out;
    }
    for (const Series& s : series)
        categories << s.LegendText;
    for (int r = 0; r < c.rowLabels.size(); ++r) {
        DrawnSeries d{c.rowLabels[r], series.empty() ? 1 : series.front().SeriesType,
                      r < int(series.size()) ? &series[size_t(r)] : nullptr, {}};
        for (const Series& s : series)
            d.values.push_back(r < int(s.values.size()) ? s.values[size_t(r)] : 0.0);
        out.push_back(d);
    }
    return out;
}

enum class Kind { Bar, Line, Area, Step, Pie, Scatter };

// The chart type decides for all series alike, except for a combination or an unlisted number,
// where the series type decides. A series type without a case, such as -1 or 24, is then drawn as
// bars.
Kind kindOf(int drawnChartType, int seriesType)
{
    switch (drawnChartType) {
    case 1: return Kind::Bar;
    case 3: return Kind::Line;
    case 5: return Kind::Area;
    case 7: return Kind::Step;
    case 14: return Kind::Pie;
    case 16: return Kind::Scatter;
    default: break;
    }
    // A combination chart draws each series as its own type.
    switch (seriesType) {
    case 5:
    case 6:
    case 11: return Kind::Line;
    case 7:
    case 8: return Kind::Area;
    case 9:
    case 10: return Kind::Step;
    default: return Kind::Bar;
    }
}

QLineSeries* lineOf(const DrawnSeries& d, bool stepped)
{
    auto* line = new QLineSeries;
    for (size_t i = 0; i < d.values.size(); ++i) {
        const double x = double(i);
        // A step holds its value across the whole category: 120 then 180 gives (-0.5, 120), (0.5,
        // 120), (0.5, 180), (1.5, 180), with the riser midway between the two positions. The half
        // unit at each end matches the -0.5 margin of the X range set in refresh.
        if (stepped) {
            line->append(x - 0.5, d.values[i]);
            line->append(x + 0.5, d.values[i]);
        } else {
            line->append(x, d.values[i]);
        }
    }
    return line;
}

// The series must already be in the chart, because the legend has no markers for it before that.
void hideLegendMarkers(QChart* chart, QAbstractSeries* s)
{
    for (QLegendMarker* m : chart->legend()->markers(s))
        m->setVisible(false);
}

// The statistics lines of one series: horizontal lines for minimum, maximum, mean and mean
// plus and minus the standard deviation, and the least-squares line for the regression.
std::vector<QLineSeries*> statisticsLines(const DrawnSeries& d)
{
    std::vector<QLineSeries*> out;
    if (!d.source || d.source->StatLine.Flag == 0 || d.values.empty())
        return out;
    // Flag is a bit mask: 12 asks for the mean and the deviation and yields three lines. The
    // caller takes the new lines and must add them to a chart, which then owns them.
    const int flag = d.source->StatLine.Flag;
    const auto& v = d.values;
    const double n = double(v.size());
    const double last = n - 1;
    auto horizontal = [&](double y) {
        auto* l = new QLineSeries;
        l->append(0, y);
        l->append(last, y);
        out.push_back(l);
    };
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
    if (flag & 1)
        horizontal(*std::min_element(v.begin(), v.end()));
    if (flag & 2)
        horizontal(*std::max_element(v.begin(), v.end()));
    if (flag & 4)
        horizontal(mean);
    if (flag & 8) {
        double sq = 0;
        for (double x : v)
            sq += (x - mean) * (x - mean);
        // Divides by n, not n - 1. For 120, 180, 150, 210 the mean is 165 and the squares add up
        // to 4500, so the deviation is about 33.5.
        const double sd = std::sqrt(sq / n);
        horizontal(mean + sd);
        horizontal(mean - sd);
    }
    if (flag & 16) {
        double sx = 0, sxy = 0, sxx = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            sx += double(i);
            sxy += double(i) * v[i];
            sxx += double(i) * double(i);
        }
        // Zero when there is a single value; the slope is then set to 0 instead of dividing by
        // zero. For 120, 180, 150, 210 the denominator is 20, the slope 480 / 20 = 24 and the
        // intercept 165 - 24 * 1.5 = 129, so the line runs from 129 to 201.
        const double denom = n * sxx - sx * sx;
        const double slope = denom == 0 ? 0 : (n * sxy - sx * (mean * n)) / denom;
        const double intercept = mean - slope * sx / n;
        auto* l = new QLineSeries;
        l->append(0, intercept);
        l->append(last, intercept + slope * last);
        out.push_back(l);
    }
    return out;
}

int decimalsFor(double step)
{
    int decimals = 0;
    // The digits a step needs, up to four: 0,25 needs two, 50 000 none.
    while (decimals < 4 && std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return decimals;
}

// Labels in Polish: a blank between thousands and a decimal comma (the chart's locale).
void labelDecimals(QValueAxis* axis, int decimals)
{
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + u'f');
}

void styleValueAxis(QValueAxis* axis, const Axis& a)
{
    if (a.ValueScale.Auto == 0) {
        axis->setRange(a.ValueScale.Minimum, a.ValueScale.Maximum);
        if (a.ValueScale.MajorDivision >= 1)
            axis->setTickCount(int(a.ValueScale.MajorDivision) + 1);
        axis->setMinorTickCount(std::max(0, int(a.ValueScale.MinorDivision)));
        const double step = (a.ValueScale.Maximum - a.ValueScale.Minimum) / std::max(1, axis->tickCount() - 1);
        labelDecimals(axis, decimalsFor(std::abs(step)));
    }
}

void styleAxis(QAbstractAxis* axis, const Axis& a)
{
    axis->setLinePen(toQPen(a.Pen));
    axis->setLineVisible(a.Pen.Style != 0);
    axis->setGridLinePen(toQPen(a.AxisGrid.MajorPen));
    axis->setGridLineVisible(a.AxisGrid.MajorPen.Style != 0);
    axis->setMinorGridLinePen(toQPen(a.AxisGrid.MinorPen));
    axis->setMinorGridLineVisible(a.AxisGrid.MinorPen.Style != 0);
    // Hide takes away the labels alone; the line, the grid and the title follow their own
    // settings.
    axis->setLabelsVisible(a.AxisScale.Hide == 0);
    axis->setLabelsFont(toQFont(a.Labels.VtFont));
    axis->setLabelsColor(toQColor(a.Labels.VtFont.VtColor));
    axis->setTitleText(a.AxisTitle.Text);
    axis->setTitleFont(toQFont(a.AxisTitle.VtFont));
    axis->setTitleBrush(toQColor(a.AxisTitle.VtFont.VtColor));
}

Qt::Alignment legendAlignment(const TextLayoutRecord& l)
{
    switch (l.VertAlignment) {
    case 0: return Qt::AlignTop;
    case 1: return Qt::AlignBottom;
    default: return Qt::AlignRight;
    }
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart_ = Chart::sample();
    refresh();
}

void ChartView::setData(const Chart& c)
{
    chart_ = c;
    refresh();
}

QChart* ChartView::drawn() const
{
    return chart();
}

// Null for a number outside 0 to 2, for any axis of a pie, and for the second Y axis when no
// series uses it. Fetch the pointer again after a refresh, which makes new axes.
QAbstractAxis* ChartView::drawnAxis(int number) const
{
    return number >= 0 && number < 3 ? axes_[size_t(number)] : nullptr;
}

void ChartView::refresh()
{
    auto* c = new QChart;
    // Axis labels as a Polish clerk writes numbers: "1 500 000", "2,5". Qt's Polish locale
    // leaves a seven-digit number's leading group joined ("1500 000"); the Czech one writes
    // the same marks (a blank between groups, a decimal comma) and groups every three digits.
    c->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    c->setLocalizeNumbers(true);
    // Forgets the axes of the previous chart first, so that the early return for a pie leaves null
    // pointers here.
    axes_ = {};
    const Chart& d = chart_;
    const int type = drawnType(d.chartType);

    c->setTitle(d.Title.Text);
    c->setTitleFont(toQFont(d.Title.VtFont));
    c->setTitleBrush(toQColor(d.Title.VtFont.VtColor));
    c->setBackgroundBrush(toQColor(d.Backdrop.Fill.Brush.FillColor));
    c->setBackgroundPen(framePen(d.Backdrop.Frame));
    c->setPlotAreaBackgroundVisible(true);
    c->setPlotAreaBackgroundBrush(toQColor(d.Plot.Backdrop.Fill.Brush.FillColor));
    c->setPlotAreaBackgroundPen(framePen(d.Plot.Backdrop.Frame));
    c->legend()->setVisible(d.ShowLegend);
    c->legend()->setFont(toQFont(d.Legend.VtFont));
    c->legend()->setLabelColor(toQColor(d.Legend.VtFont.VtColor));
    c->legend()->setBrush(toQColor(d.Legend.Backdrop.Fill.Brush.FillColor));
    c->legend()->setPen(framePen(d.Legend.Backdrop.Frame));
    c->legend()->setBackgroundVisible(d.Legend.Backdrop.Frame.Style != 0);
    c->legend()->setAlignment(legendAlignment(d.Legend.TextLayout));

    QStringList categories;
    const std::vector<DrawnSeries> rows = drawnSeries(d, categories);

    if (type == 14) {
        // A pie: one sector per series, its size the series' total.
        auto* pie = new QPieSeries;
        for (const DrawnSeries& s : rows) {
            // For the sample the totals are 660, 500 and 350, or about 44, 33 and 23 per cent of
            // the pie. A negative total is drawn as an empty sector.
            const double total = std::accumulate(s.values.begin(), s.values.end(), 0.0);
            // A hidden series keeps its place in the legend with an empty sector.
            const bool visible = !s.source || s.source->ShowLine;
            QPieSlice* slice = pie->append(s.name, visible ? std::max(total, 0.0) : 0.0);
            if (s.source)
                slice->setBrush(toQColor(s.source->Pen.VtColor));
        }
        c->addSeries(pie);
        setChart(c);
        return;
    }

    QAbstractAxis* xAxis = nullptr;
    if (type == 16) {
        auto* x = new QValueAxis;
        x->setRange(-0.5, std::max<qsizetype>(categories.size(), 1) - 0.5);
        xAxis = x;
    } else {
        auto* x = new QBarCategoryAxis;
        x->append(categories);
        xAxis = x;
    }
    auto* yAxis = new QValueAxis;
    auto* y2Axis = new QValueAxis;
    styleAxis(xAxis, d.Plot.axes[0]);
    styleAxis(yAxis, d.Plot.axes[1]);
    styleAxis(y2Axis, d.Plot.axes[2]);
    c->addAxis(xAxis, Qt::AlignBottom);
    c->addAxis(yAxis, Qt::AlignLeft);
    axes_ = {xAxis, yAxis, nullptr};

    // Category axes place bars on whole positions; a line over them needs a value axis of
    // the same span, which is not shown.
    auto* lineX = new QValueAxis;
    lineX->setRange(-0.5, std::max<qsizetype>(categories.size(), 1) - 0.5);
    lineX->setVisible(false);
    c->addAxis(lineX, Qt::AlignBottom);

    bool secondaryUsed = false;
    // Worked out before the main loop because an axis has to be in the chart before a series can
    // attach to it. Bars do not count: all bar sets share one series on the left axis.
    for (const DrawnSeries& s : rows)
        secondaryUsed = secondaryUsed || (s.source && s.source->SecondaryAxis && kindOf(type, s.type) != Kind::Bar);
    if (secondaryUsed)
        c->addAxis(y2Axis, Qt::AlignRight);
    // The automatic scale of each value axis spans zero and the values drawn against it.
    std::pair<double, double> range1{0, 0}, range2{0, 0};
    auto widen = [](std::pair<double, double>& r, const std::vector<double>& v) {
        for (double x : v) {
            r.first = std::min(r.first, x);
            r.second = std::max(r.second, x);
        }
    };
    auto autoRange = [](QValueAxis* axis, const std::pair<double, double>& r) {
        const NiceScale scale = niceScale(r.first, r.second);
        axis->setRange(scale.minimum, scale.maximum);
        axis->setTickCount(int(std::lround((scale.maximum - scale.minimum) / scale.step)) + 1);
        labelDecimals(axis, scale.decimals);
    };

    QAbstractBarSeries* bars = nullptr;
    for (const DrawnSeries& s : rows) {
        const Kind kind = kindOf(type, s.type);
        const bool visible = !s.source || s.source->ShowLine;
        const bool secondary = s.source && s.source->SecondaryAxis;
        QValueAxis* valueAxis = secondary && kind != Kind::Bar ? y2Axis : yAxis;
        // Runs for hidden series too, so hiding one does not change an automatic scale.
        widen(secondary && kind != Kind::Bar ? range2 : range1, s.values);
        QAbstractSeries* drawnSeries = nullptr;
        if (kind == Kind::Bar) {
            // The first bar row creates the one bar series and later rows add their sets to it;
            // that is what makes Qt place them side by side or stack them. A hidden row adds zeros
            // and so keeps its place.
            if (!bars) {
                bars = d.Stacking ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                  : static_cast<QAbstractBarSeries*>(new QBarSeries);
                c->addSeries(bars);
                bars->attachAxis(xAxis);
                bars->attachAxis(yAxis);
            }
            auto* set = new QBarSet(s.name);
            for (double v : s.values)
                set->append(visible ? v : 0.0);
            if (s.source) {
                set->setColor(toQColor(s.source->Pen.VtColor));
                set->setBorderColor(toQColor(s.source->Pen.VtColor));
            }
            bars->append(set);
        } else if (kind == Kind::Scatter) {
            auto* points = new QScatterSeries;
            points->setName(s.name);
            for (size_t i = 0; i < s.values.size(); ++i)
                points->append(double(i), s.values[i]);
            if (s.source)
                points->setColor(toQColor(s.source->Pen.VtColor));
            drawnSeries = points;
        } else {
            QLineSeries* line = lineOf(s, kind == Kind::Step);
            line->setName(s.name);
            if (s.source) {
                line->setPen(toQPen(s.source->Pen));
                line->setPointsVisible(s.source->SeriesMarker.Show);
            }
            if (kind == Kind::Area) {
                auto* area = new QAreaSeries(line);
                area->setName(s.name);
                if (s.source) {
                    area->setPen(toQPen(s.source->Pen));
                    area->setBrush(toQColor(s.source->Pen.VtColor));
                }
                drawnSeries = area;
            } else {
                drawnSeries = line;
            }
        }
        if (drawnSeries) {
            c->addSeries(drawnSeries);
            // Follows addSeries, since a series can attach only to axes of the chart it is in. An
            // XY chart already has a value axis for X; the other types use the hidden lineX, where
            // whole numbers fall on the category centres.
            drawnSeries->attachAxis(type == 16 ? xAxis : lineX);
            drawnSeries->attachAxis(valueAxis);
            drawnSeries->setVisible(visible);
        }
        for (QLineSeries* stat : statisticsLines(s)) {
            if (s.source) {
                QPen pen = toQPen(s.source->Pen);
                pen.setStyle(Qt::DashLine);
                stat->setPen(pen);
            }
            c->addSeries(stat);
            stat->attachAxis(type == 16 ? xAxis : lineX);
            stat->attachAxis(valueAxis);
            stat->setVisible(visible);
            hideLegendMarkers(c, stat);
        }
    }
    // The loop widened range1 by single values only. The sample's last row stacks to 210 + 140 +
    // 120 = 470, which gives a scale of 0 to 500 in steps of 100.
    if (d.Stacking && bars) {
        // Stacked bars reach the sum of each row.
        std::vector<double> sums(size_t(categories.size()), 0.0);
        for (const DrawnSeries& s : rows)
            if (kindOf(type, s.type) == Kind::Bar)
                for (size_t i = 0; i < s.values.size() && i < sums.size(); ++i)
                    sums[i] += s.values[i];
        widen(range1, sums);
    }
    if (d.Plot.axes[1].ValueScale.Auto != 0)
        autoRange(yAxis, range1);
    styleValueAxis(yAxis, d.Plot.axes[1]);
    if (secondaryUsed) {
        if (d.Plot.axes[2].ValueScale.Auto != 0)
            autoRange(y2Axis, range2);
        styleValueAxis(y2Axis, d.Plot.axes[2]);
        axes_[2] = y2Axis;
    } else {
        // The axis was never added to the chart, so the chart does not own it and it has to be
        // deleted here.
        delete y2Axis;
    }
    setChart(c);
}

// Picks a step of 1, 2, 5 or 10 times a power of ten for about five divisions, then moves both
// ends outwards to multiples of it. For -30 to 210 the rough step is 48, the step 50 and the scale
// -50 to 250. An infinite or NaN end returns a default NiceScale.
NiceScale niceScale(double low, double high)
{
    NiceScale s;
    if (!std::isfinite(low) || !std::isfinite(high))
        return s;
    if (low > high)
        std::swap(low, high);
    if (high - low < 1e-9) {
        // One value (or none): a span from zero to it, or a unit around zero.
        if (high > 0)
            low = 0;
        else if (low < 0)
            high = 0;
        else
            high = 1;
    }
    const double rough = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double m : {1.0, 2.0, 5.0})
        if (rough <= m * power * (1 + 1e-9)) {
            step = m * power;
            break;
        }
    s.step = step;
    // The small tolerance keeps rounding noise in the division from adding an empty division when
    // an end already lies on a multiple of the step.
    s.minimum = std::floor(low / step + 1e-9) * step;
    s.maximum = std::ceil(high / step - 1e-9) * step;
    if (s.maximum <= s.minimum)
        s.maximum = s.minimum + step;
    s.decimals = decimalsFor(step);
    return s;
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The base class finishes with the event first, so a slot that calls setData replaces the
    // chart after that.
    QChartView::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

}  // namespace chart
