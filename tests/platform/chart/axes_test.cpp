/*
 * Value-axis scaling and number labels are checked at three depths. First the scale function is
 * called with bare numbers, then the axis a ChartView builds from chart data is examined, and last
 * the text items in the scene are read after the view has been shown.
 */
#include "platform/chart/ChartView.h"

#include <QApplication>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLocale>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

TEST(ChartAxes, AnAutomaticScaleHasRoundEndsAndARoundStep)
{
    // In each row the range encloses low and high, and both ends are whole multiples of the step:
    // -37 to 250 becomes -100 to 300 by 100. A step of 0.5 or 0.2 needs one decimal, a whole step
    // none. Equal inputs still need a range with extent: 0 and 0 give 0 to 1, and 1500 and 1500
    // reach down to zero.
    const struct {
        double low, high;
        double minimum, maximum, step;
        int decimals;
    } cases[] = {
        {0, 110.3, 0, 150, 50, 0},
        {0, 1806000, 0, 2000000, 500000, 0},
        {-37, 250, -100, 300, 100, 0},
        {0, 2.4, 0, 2.5, 0.5, 1},
        {0, 0, 0, 1, 0.2, 1},
        {1500, 1500, 0, 1500, 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.high);
        const chart::NiceScale s = chart::niceScale(c.low, c.high);
        EXPECT_DOUBLE_EQ(s.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(s.maximum, c.maximum);
        EXPECT_DOUBLE_EQ(s.step, c.step);
        EXPECT_EQ(s.decimals, c.decimals);
    }
}

TEST(ChartAxes, ValueLabelsAreWrittenThePolishWay)
{
    chart::ChartView view;
    chart::Chart c = chart::Chart::sample();
    c.chartType = 1;
    // With a single series left, the four values set next are the only ones to scale.
    c.Plot.series.resize(1);
    c.Plot.series[0].values = {12500, 87000, 110000, 64000};
    view.setData(c);
    auto* y = qobject_cast<QValueAxis*>(view.drawnAxis(1));
    ASSERT_TRUE(y);
    EXPECT_DOUBLE_EQ(y->min(), 0);
    EXPECT_DOUBLE_EQ(y->max(), 150000);
    // The tick count includes both ends, so three steps of 50000 make four ticks.
    EXPECT_EQ(y->tickCount(), 4);
    EXPECT_EQ(y->labelFormat(), QStringLiteral("%.0f"));
    ASSERT_TRUE(view.drawn()->localizeNumbers());
    // The labels the chart writes with its locale: a blank between thousands, a decimal comma.
    const QLocale polish = view.drawn()->locale();
    QStringList labels;
    for (int i = 0; i < y->tickCount(); ++i)
        labels << polish.toString(y->min() + i * 50000.0, 'f', 0).replace(QChar(0xA0), u' ');
    EXPECT_EQ(labels, (QStringList{"0", "50 000", "100 000", "150 000"}));
    EXPECT_EQ(polish.toString(2.5, 'f', 1), QStringLiteral("2,5"));
}

TEST(ChartAxes, ValueLabelsOfMillionsGroupEveryThreeDigits)
{
    chart::ChartView view;
    view.resize(800, 600);
    chart::Chart c = chart::Chart::sample();
    c.chartType = 1;
    c.Plot.series.resize(1);
    c.Plot.series[0].values = {250000, 1806000, -37500, 990000};
    view.setData(c);
    view.show();
    QApplication::processEvents();
    // The labels as drawn on the chart.
    QStringList drawn;
    // The scene may hold other texts too, so the labels are looked up in the list, not compared
    // with it as a whole.
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            drawn << text->toPlainText().replace(QChar(0xA0), u' ');
    for (const char* label : {"-500 000", "0", "500 000", "1 000 000", "1 500 000", "2 000 000"})
        EXPECT_TRUE(drawn.contains(QString::fromUtf8(label))) << label << "\n" << drawn.join(u'|').toStdString();
    const QLocale labels = view.drawn()->locale();
    EXPECT_EQ(labels.toString(1234567.5, 'f', 1).replace(QChar(0xA0), u' '), QStringLiteral("1 234 567,5"));
}

}  // namespace
