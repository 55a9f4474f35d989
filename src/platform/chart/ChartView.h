#pragma once

#include "platform/chart/Chart.h"

#include <QChartView>

class QAbstractAxis;
class QChart;

// Draws a chart::Chart with Qt Charts. The view keeps the chart data; whoever changes it
// calls refresh(), after which the drawn chart follows the data at once.
//
// What Qt Charts cannot draw is drawn as its nearest kind: 3D types as their 2D counterparts,
// the step type as a stepped line. The footnote and the text orientations are kept in the
// data but not drawn. Statistics lines are drawn for each series that has them, as lines
// without a legend entry.
namespace chart {

class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    Chart& data() { return chart_; }
    const Chart& data() const { return chart_; }
    void setData(const Chart& c);

    // Rebuilds the drawn chart from the data.
    void refresh();

    // The drawn chart and its axes, for whoever must look at what is shown.
    QChart* drawn() const;
    QAbstractAxis* drawnAxis(int number) const;  // 0 X, 1 Y, 2 second Y (nullptr when not drawn)

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Chart chart_;
    std::array<QAbstractAxis*, 3> axes_{};
};

// A value axis's scale: round ends and a round step (1, 2 or 5 times a power of ten) that
// cut the span into about five parts, and the decimals its labels need.
struct NiceScale {
    double minimum = 0;
    double maximum = 1;
    double step = 1;
    int decimals = 0;
};
NiceScale niceScale(double low, double high);

// A chart colour as Qt's, and the pen of a chart line (its width in twentieths of a point).
QColor toQColor(const VtColorRecord& c);
QPen toQPen(const PenRecord& p);
QFont toQFont(const VtFontRecord& f);

}  // namespace chart
