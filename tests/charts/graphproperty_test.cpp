/*
 * Checks that an edit in the chart property window reaches the chart's data record and, from
 * there, the drawn QChart. A typical test sets the data, opens the window on the fixture's view,
 * picks an element through choose, works a control and reads back the data or the drawing. The
 * pick matters because later controls act on the element chosen last. The colour dialog is
 * replaced by a hook that answers from a queue, so no real dialog opens.
 */
#include "charts/GraphRules.h"
#include "charts/frmGraphProperty.h"
#include "platform/chart/ChartView.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPieSeries>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QValueAxis>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using chart::ChartView;

// The view belongs to the fixture and the window works on it through a pointer, so a window from
// open() must not outlive the test body.
class GraphProperty : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook is shared by the whole class and captures this fixture, so TearDown has to put
        // the old one back before the fixture dies.
        frmGraphProperty::colourDialog = [this](const QColor& initial, QWidget*) -> std::optional<QColor> {
            // Recorded before the queue is looked at, so a cancelled dialog still counts as one
            // that was opened.
            offered.push_back(initial);
            // An empty queue plays the user pressing Cancel.
            if (pickedColours.empty())
                return std::nullopt;
            const QColor c = pickedColours.front();
            pickedColours.erase(pickedColours.begin());
            return c;
        };
    }
    void TearDown() override { frmGraphProperty::colourDialog = saved; }

    std::unique_ptr<frmGraphProperty> open()
    {
        auto w = std::make_unique<frmGraphProperty>(&view);
        w->Form_Load();
        return w;
    }

    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand. It also goes out when the index is already the current one.
    static void choose(QComboBox* selector, int index)
    {
        selector->setCurrentIndex(index);
        emit selector->activated(index);
    }

    static QStringList entries(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    static QStringList entries(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }

    ChartView view;
    std::vector<QColor> pickedColours;
    std::vector<QColor> offered;
    // Initialised while the fixture is constructed, which is before SetUp replaces the hook.
    decltype(frmGraphProperty::colourDialog) saved = frmGraphProperty::colourDialog;
};

TEST(GraphRules, SmallRules)
{
    // Both 1 and -1 count as true; another non-zero number such as 2 does not.
    EXPECT_TRUE(graphs::changeToBool(1));
    EXPECT_TRUE(graphs::changeToBool(-1));
    EXPECT_FALSE(graphs::changeToBool(0));
    EXPECT_FALSE(graphs::changeToBool(2));
    // Padded with zeros to five digits but never cut: 37 = 32 + 4 + 1 needs six and gets six.
    EXPECT_EQ(graphs::valToBit(0), QStringLiteral("00000"));
    EXPECT_EQ(graphs::valToBit(3), QStringLiteral("00011"));
    EXPECT_EQ(graphs::valToBit(16), QStringLiteral("10000"));
    EXPECT_EQ(graphs::valToBit(37), QStringLiteral("100101"));
    // The arguments are bits from the lowest up: the first two give 1 + 2 and the fifth gives 16,
    // together 19.
    EXPECT_EQ(graphs::statLineFlags(true, true, false, false, true), 19);
    // Several numbers share one name, -1 has a name of its own, and numbers outside the known
    // ones, such as 2 and 25, give an empty string.
    const struct {
        int type;
        const char* name;
    } names[] = {{0, "Kolumna"}, {1, "Kolumna"}, {5, "Linia"}, {6, "Linia"}, {11, "Linia"}, {7, "Obszar"}, {8, "Obszar"},
                 {9, "Step"},    {10, "Step"},   {24, "Sekcja"}, {-1, "Default"}, {2, ""},   {25, ""}};
    for (const auto& n : names)
        EXPECT_EQ(graphs::seriesTypeName(n.type), QString::fromUtf8(n.name)) << n.type;
    EXPECT_EQ(graphs::widthOfEntry(QStringLiteral("Minimalna")), 0);
    // Widths are kept in twentieths of a point, so 12 points are 12 * 20 = 240.
    EXPECT_EQ(graphs::widthOfEntry(QStringLiteral("12 punktów")), 240);
    // 40 / 20 = 2 points, which is entry 2; 30 would be 1.5 points, which no entry offers, hence
    // -1.
    EXPECT_EQ(graphs::entryOfWidth(40), 2);
    EXPECT_EQ(graphs::entryOfWidth(30), -1);
}

TEST_F(GraphProperty, OpensOnTheChartTabWithTheFlatTypes)
{
    // A type that opening does not keep: the window selects its first row and writes that row's
    // type, so the data reads 1 further down.
    view.data().chartType = 14;
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Właściwośći wykresu"));
    EXPECT_EQ(w->TabStrip->count(), 8);
    EXPECT_EQ(w->TabStrip->tabText(7), QStringLiteral("Czcionka"));
    EXPECT_TRUE(w->fra[0]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->fra[1]->isVisibleTo(w.get()));
    EXPECT_EQ(entries(w->lstTypes), (QStringList{QStringLiteral("Kolumnowy"), QStringLiteral("Liniowy"),
                                                 QStringLiteral("Powierzchniowy"), QStringLiteral("Warstwowy"),
                                                 QStringLiteral("Kombinowany"), QStringLiteral("Kołowy"),
                                                 QStringLiteral("XY(punktowy)")}));
    EXPECT_EQ(w->lstTypes->currentRow(), 0);
    EXPECT_EQ(view.data().chartType, 1);
    EXPECT_EQ(view.data().Plot.axes[0].CategoryScale.DivisionsPerLabel, 1);
    // Opening selects a chart type but no element, so controls that need an element have nothing
    // to act on yet.
    EXPECT_EQ(w->currentElement.kind, frmGraphProperty::Element::None);

    // The second option swaps in a shorter list and writes the type of its first row. Row 0 now
    // means 0, where in the flat list it meant 1.
    w->opt[1]->click();
    EXPECT_EQ(w->lstTypes->count(), 5);
    EXPECT_EQ(view.data().chartType, 0);
    w->lstTypes->setCurrentRow(2);
    EXPECT_EQ(view.data().chartType, 4);
    w->opt[0]->click();
    // The row is not the type number and must go through the window's own mapping: flat row 6 is
    // type 16.
    w->lstTypes->setCurrentRow(6);
    EXPECT_EQ(view.data().chartType, 16);

    w->TabStrip->setCurrentIndex(3);
    EXPECT_TRUE(w->fra[3]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->fra[0]->isVisibleTo(w.get()));
}

TEST_F(GraphProperty, SeriesTypesAreListedOnceInOrderOfFirstUse)
{
    auto& series = view.data().Plot.series;
    // Types 1, 1 and 5: the second 1 adds no entry, so three series give two type names but still
    // three series names.
    series[0].SeriesType = 1;
    series[1].SeriesType = 1;
    series[2].SeriesType = 5;
    auto w = open();
    EXPECT_EQ(entries(w->cboSeriesType), (QStringList{QStringLiteral("Kolumna"), QStringLiteral("Linia")}));
    EXPECT_EQ(entries(w->cboSeries), (QStringList{QStringLiteral("Seria 1"), QStringLiteral("Seria 2"), QStringLiteral("Seria 3")}));
}

TEST_F(GraphProperty, StatisticsFlagTicksItsBoxesAndTheBoxesWriteIt)
{
    // 17 = 1 + 16, the minimum and the regression line.
    view.data().Plot.series[1].StatLine.Flag = 17;
    auto w = open();
    choose(w->cboSeries, 1);
    EXPECT_TRUE(w->chkMiniumum->isChecked());
    EXPECT_FALSE(w->chkMaksimum->isChecked());
    EXPECT_FALSE(w->chkMean->isChecked());
    EXPECT_FALSE(w->chkStandDev->isChecked());
    EXPECT_TRUE(w->chkRegression->isChecked());
    EXPECT_EQ(view.data().Plot.series[1].StatLine.Flag, 17);  // showing changes nothing
    // The maximum is worth 2, so 17 becomes 19 and the other two bits stay.
    w->chkMaksimum->click();
    EXPECT_EQ(view.data().Plot.series[1].StatLine.Flag, 19);
    // Three statistics lines are drawn beside the three series.
    int lines = 0;
    // The data series are not drawn as line series here, so only the statistics are counted: 19
    // has three bits set.
    for (QAbstractSeries* s : view.drawn()->series())
        lines += s->type() == QAbstractSeries::SeriesTypeLine ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

TEST_F(GraphProperty, WidthsShowTheirEntryAndWriteTwentiethsOfAPoint)
{
    view.data().Plot.axes[1].Pen.Width = 40;
    view.data().Plot.axes[0].Pen.Width = 30;  // no entry: the list keeps its choice
    auto w = open();
    choose(w->cboAxis, 1);
    EXPECT_EQ(w->cboWidth[4]->currentText(), QStringLiteral("2 punkty"));
    // Width 30 matches no entry, so the box goes on showing the choice of axis 1. That stale text
    // must not be written to axis 0, which the last check of this test confirms by finding 30
    // still there.
    choose(w->cboAxis, 0);
    EXPECT_EQ(w->cboWidth[4]->currentText(), QStringLiteral("2 punkty"));
    choose(w->cboAxis, 1);
    choose(w->cboWidth[4], 0);
    EXPECT_EQ(view.data().Plot.axes[1].Pen.Width, 0);
    // Entry 9 is 12 points: 240 in the data and 240 / 20 = 12.0 on the drawn pen. The index equals
    // the points only for the lower entries.
    choose(w->cboWidth[4], 9);
    EXPECT_EQ(view.data().Plot.axes[1].Pen.Width, 240);
    EXPECT_DOUBLE_EQ(view.drawnAxis(1)->linePen().widthF(), 12.0);
    EXPECT_EQ(view.data().Plot.axes[0].Pen.Width, 30);
}

TEST_F(GraphProperty, FontEffectsFollowTheTwoBoxes)
{
    // 768 = 256 for strike-out + 512 for underline.
    view.data().Title.VtFont.Effect = 768;
    auto w = open();
    choose(w->cboPropertyName, 0);
    EXPECT_TRUE(w->chkStrikeOut->isChecked());
    EXPECT_TRUE(w->chkUnderline->isChecked());
    const struct {
        bool strike, underline;
        int effect;
    } cases[] = {{false, true, 512}, {true, false, 256}, {true, true, 768}, {false, false, 0}};
    // The cases build on each other, as the window stays open. A click toggles, so a box is
    // clicked only when it differs from the wanted state: going from 512 to 256 takes a click on
    // both.
    for (const auto& c : cases) {
        if (w->chkStrikeOut->isChecked() != c.strike)
            w->chkStrikeOut->click();
        if (w->chkUnderline->isChecked() != c.underline)
            w->chkUnderline->click();
        EXPECT_EQ(view.data().Title.VtFont.Effect, c.effect);
        EXPECT_EQ(w->lblSample->font().strikeOut(), c.strike);
        EXPECT_EQ(w->lblSample->font().underline(), c.underline);
    }
    // The last case left the effect at 0, so the drawn title has to be plain again.
    EXPECT_FALSE(view.drawn()->titleFont().strikeOut());
    EXPECT_FALSE(view.drawn()->titleFont().underline());
}

TEST_F(GraphProperty, AlignmentMarksTheButtonOfItsIndex)
{
    view.data().Plot.axes[1].AxisTitle.TextLayout.HorzAlignment = 1;
    auto w = open();
    // The x() comparisons below need real positions, so the window is shown, its tab raised and
    // the pending events handled before they are read.
    w->show();
    w->TabStrip->setCurrentIndex(6);
    QApplication::processEvents();
    choose(w->cboPropertyName2, 3);  // "Tytuł osi Y"
    EXPECT_FALSE(w->cmdHAlignment[0]->isChecked());
    EXPECT_TRUE(w->cmdHAlignment[1]->isChecked());
    EXPECT_FALSE(w->cmdHAlignment[2]->isChecked());
    // Index 1 stands rightmost in its row.
    EXPECT_GT(w->cmdHAlignment[1]->x(), w->cmdHAlignment[2]->x());
    EXPECT_GT(w->cmdHAlignment[2]->x(), w->cmdHAlignment[0]->x());
    // A click moves the mark as well as writing the index, so one button of the row is left
    // checked.
    w->cmdHAlignment[2]->click();
    EXPECT_EQ(view.data().Plot.axes[1].AxisTitle.TextLayout.HorzAlignment, 2);
    EXPECT_TRUE(w->cmdHAlignment[2]->isChecked());
    EXPECT_FALSE(w->cmdHAlignment[1]->isChecked());
    w->cmdOrientation[3]->click();
    EXPECT_EQ(view.data().Plot.axes[1].AxisTitle.TextLayout.Orientation, 3);

    // The text box belongs to the element chosen above, so typing fills the title of axis 1 and
    // the drawing takes it over without a further step.
    QTest::keyClicks(w->txtText, QStringLiteral("PLN"));
    EXPECT_EQ(view.data().Plot.axes[1].AxisTitle.Text, QStringLiteral("PLN"));
    EXPECT_EQ(view.drawnAxis(1)->titleText(), QStringLiteral("PLN"));
}

TEST_F(GraphProperty, TheLastSelectionDecidesWhateverTabItIsOn)
{
    auto w = open();
    choose(w->cboAxis, 1);          // "Oś Y" on "Osie"
    pickedColours = {QColor(10, 20, 30)};
    // The sample sits on the series tab, yet the axis was chosen last, so the axis gets the colour
    // and series 0 keeps its own.
    w->colourSample_Click(w->lblInteriorColor);  // a sample of "Kolory serii"
    EXPECT_EQ(view.data().Plot.axes[1].Pen.VtColor, (chart::VtColorRecord{10, 20, 30}));
    EXPECT_EQ(view.data().Plot.series[0].Pen.VtColor, (chart::VtColorRecord{0, 102, 204}));
    EXPECT_EQ(view.drawnAxis(1)->linePen().color(), QColor(10, 20, 30));
    // The sample reports its colour as one number with red in the lowest byte: 10 + 5120 + 1966080
    // = 1971210.
    EXPECT_EQ(sampleColour(w->lblInteriorColor), 10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(offered.back(), QColor(Qt::black));  // black the first time

    // Picking a series makes it the current element in place of the axis, so the same kind of
    // click now writes to the series.
    choose(w->cboSeries2, 2);
    pickedColours = {QColor(200, 100, 0)};
    w->colourSample_Click(w->lblFrameColor);
    EXPECT_EQ(view.data().Plot.series[2].Pen.VtColor, (chart::VtColorRecord{200, 100, 0}));
    EXPECT_EQ(offered.back(), QColor(10, 20, 30));  // the colour last picked
    auto* bars = qobject_cast<QBarSeries*>(view.drawn()->series().front());
    ASSERT_TRUE(bars);
    // The bars share one QBarSeries with a set for each data series, so set 2 is the series at
    // index 2.
    EXPECT_EQ(bars->barSets().at(2)->color(), QColor(200, 100, 0));
}

TEST_F(GraphProperty, NothingValidToActOnDoesNothing)
{
    // Copied before the window opens, so the comparisons at the end are with untouched data.
    const chart::Chart before = view.data();
    auto w = open();
    // Nothing chosen yet.
    w->chkMaksimum->click();
    w->chkShowScale->click();
    w->colourSample_Click(w->lblColor);
    QTest::keyClicks(w->txtText, QStringLiteral("x"));
    choose(w->cboWidth[3], 2);
    w->cmdHAlignment[1]->click();
    // The dialog must not even open when there is no element to colour.
    EXPECT_TRUE(offered.empty());
    // A click would normally leave the button checked, so the window has to take the mark back
    // when nothing was written.
    EXPECT_FALSE(w->cmdHAlignment[1]->isChecked());

    // An axis chosen last has no font, text or backdrop.
    choose(w->cboAxis, 0);
    choose(w->cboFontSize, 3);
    w->chkUnderline->click();
    w->colourSample_Click(w->lblBckdrpFraColor);
    QTest::keyClicks(w->txtText, QStringLiteral("y"));
    // The statistics boxes need a series as the current element; with an axis chosen the flag
    // stays 0.
    w->chkRegression->click();
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(view.data().Title.VtFont.Size, before.Title.VtFont.Size);
    EXPECT_EQ(view.data().Title.Text, before.Title.Text);
    EXPECT_EQ(view.data().Plot.series[0].StatLine.Flag, 0);
    EXPECT_EQ(view.data().Backdrop.Frame.FrameColor, before.Backdrop.Frame.FrameColor);
}

TEST_F(GraphProperty, ACancelledColourDialogChangesNothing)
{
    auto w = open();
    choose(w->cboPropertyName3, 0);  // "Obszar wykresu"
    pickedColours.clear();
    w->colourSample_Click(w->lblBckdrpInteriorColor);
    // One offer shows the dialog did open, so the unchanged colour comes from the cancel and not
    // from a click that was ignored.
    EXPECT_EQ(offered.size(), 1u);
    EXPECT_EQ(view.data().Backdrop.Fill.Brush.FillColor, (chart::VtColorRecord{255, 255, 255}));
    pickedColours = {QColor(250, 240, 200)};
    w->colourSample_Click(w->lblBckdrpInteriorColor);
    EXPECT_EQ(view.data().Backdrop.Fill.Brush.FillColor, (chart::VtColorRecord{250, 240, 200}));
    EXPECT_EQ(view.drawn()->backgroundBrush().color(), QColor(250, 240, 200));
}

TEST_F(GraphProperty, TheDrawnChartFollowsTheData)
{
    auto w = open();
    // Type: a pie, then lines.
    w->lstTypes->setCurrentRow(5);
    ASSERT_EQ(view.drawn()->series().size(), 1);
    EXPECT_EQ(view.drawn()->series().front()->type(), QAbstractSeries::SeriesTypePie);
    w->lstTypes->setCurrentRow(1);
    ASSERT_EQ(view.drawn()->series().size(), 3);
    auto* line = qobject_cast<QLineSeries*>(view.drawn()->series().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->pen().color(), QColor(0, 102, 204));

    // Series width and marker.
    choose(w->cboSeries2, 0);
    choose(w->cboWidth[2], 4);
    // The series is fetched again after an edit, because a pointer from before could belong to a
    // drawing that has since been replaced.
    line = qobject_cast<QLineSeries*>(view.drawn()->series().front());
    EXPECT_DOUBLE_EQ(line->pen().widthF(), 4.0);
    choose(w->cboSeries, 0);
    w->chkShowMarkers2->click();
    EXPECT_TRUE(qobject_cast<QLineSeries*>(view.drawn()->series().front())->pointsVisible());
    w->chkHideSeries->click();
    EXPECT_FALSE(view.drawn()->series().front()->isVisible());

    // Legend.
    EXPECT_TRUE(view.drawn()->legend()->isVisible());
    w->chkShowLegend->click();
    EXPECT_FALSE(view.drawn()->legend()->isVisible());

    // Axis range: automatic off with the stored minimum and maximum.
    view.data().Plot.axes[1].ValueScale.Minimum = -50;
    view.data().Plot.axes[1].ValueScale.Maximum = 500;
    choose(w->cboAxis, 1);
    EXPECT_TRUE(w->chkAutomaticScaling->isChecked());
    EXPECT_FALSE(w->txtMin->isEnabled());
    w->chkAutomaticScaling->click();
    EXPECT_TRUE(w->txtMin->isEnabled());
    EXPECT_EQ(w->txtMax->text(), QStringLiteral("500"));
    auto* y = qobject_cast<QValueAxis*>(view.drawnAxis(1));
    ASSERT_TRUE(y);
    EXPECT_DOUBLE_EQ(y->min(), -50);
    EXPECT_DOUBLE_EQ(y->max(), 500);
    w->chkShowScale->click();
    // Hide is stored as -1 for true and has the opposite sense of the box: unticking "show" sets
    // it.
    EXPECT_EQ(view.data().Plot.axes[1].AxisScale.Hide, -1);
    EXPECT_FALSE(view.drawnAxis(1)->labelsVisible());

    // A series on the second axis brings the second axis in.
    EXPECT_EQ(view.drawnAxis(2), nullptr);
    choose(w->cboSeries, 1);
    w->chkPlotOnSecY->click();
    EXPECT_NE(view.drawnAxis(2), nullptr);
}

TEST_F(GraphProperty, ShownChartIsDrawnAndNotOneColour)
{
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    const QImage image = view.grab().toImage();
    // The grabbed image is in device pixels: at a ratio of 2 the 400 x 300 view gives 800 x 600.
    EXPECT_EQ(image.size(), QSize(400, 300) * image.devicePixelRatio());
    QSet<QRgb> colours;
    // Every seventh pixel is enough: at a ratio of 1 that is 58 * 43 = 2494 samples, of which a
    // blank view would give one colour.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
}

}  // namespace
