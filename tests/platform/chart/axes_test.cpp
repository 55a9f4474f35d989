#include "platform/chart/ChartView.h"

#include <QChart>
#include <QLocale>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

TEST(ChartAxes, AnAutomaticScaleHasRoundEndsAndARoundStep)
{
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
    c.Plot.series.resize(1);
    c.Plot.series[0].values = {12500, 87000, 110000, 64000};
    view.setData(c);
    auto* y = qobject_cast<QValueAxis*>(view.drawnAxis(1));
    ASSERT_TRUE(y);
    EXPECT_DOUBLE_EQ(y->min(), 0);
    EXPECT_DOUBLE_EQ(y->max(), 150000);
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

}  // namespace
