/*
 * Tests the pivot view as a user sees it: column widths, captions, tooltips and bold type. The
 * fixture fills the view's own cube, and the tests then change that cube and read the outcome from
 * the table widget and its model, with no refresh call between. Text is measured with the widget's
 * own font, so the checks hold whatever font the machine has.
 */
#include "platform/db/Currency.h"
#include "platform/pivot/View.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using db::Value;

Value zl(const char* text) { return Currency::parse(QString::fromUtf8(text)).value(); }

// Two plans of one year and two resolutions whose captions begin alike.
pivot::Source plans()
{
    pivot::Source s;
    s.columns = {"fun", "bill", "plan", "pall"};
    const auto row = [&](const char* fun, const char* bill, Value plan, Value all) {
        s.rows.push_back({QString::fromUtf8(fun), QString::fromUtf8(bill), plan, all});
    };
    // Both resolutions fall in dział 600 and their captions differ in one digit, so a shortened
    // caption could not tell them apart.
    row("600", "[2005-03-31] XII/85/2005 zmiana budżetu", zl("1000"), zl("1250000"));
    row("600", "[2005-03-31] XII/86/2005 zmiana budżetu", zl("200"), zl("300"));
    row("750", "[2005-03-31] XII/85/2005 zmiana budżetu", zl("5"), zl("7"));
    return s;
}

struct PivotViewTest : ::testing::Test {
    pivot::View view;
    void SetUp() override
    {
        pivot::Cube& cube = view.cube();
        cube.addDimension("fun", "Dział", 0, 1);
        cube.addDimension("bill", "Uchwała", 2, 1);
        cube.addFact("plan", "plan", 1, "Plan (2005-01-01) własne");
        cube.addFact("pall", "pall", 1, "Plan (2005-01-01) razem");
        cube.setNumberFormat("# ##0.00");
        cube.bind(plans());
        view.resize(900, 500);
    }
    QHeaderView* header() const { return view.table()->horizontalHeader(); }
    // Whether a column is wide enough for every text standing in it alone.
    bool fits(int column) const
    {
        // The cast is needed because cube() is not const while this check is; nothing is changed
        // through it.
        const pivot::Table& t = const_cast<pivot::View&>(view).cube().table();
        QFont bold = view.table()->font();
        bold.setBold(true);
        for (int r = 0; r < t.rowCount(); ++r) {
            const pivot::Cell c = t.cell(r, column);
            // Text in a merged cell has the width of several columns, so it says nothing about
            // this one.
            if (c.columnSpan != 1)
                continue;
            // Totals and corner cells are measured in bold, which usually runs wider than the
            // plain font.
            const QFontMetrics fm(c.total || c.kind == pivot::Cell::Kind::Corner ? bold : view.table()->font());
            if (fm.horizontalAdvance(c.text) > view.table()->columnWidth(column))
                return false;
        }
        return true;
    }
};

TEST_F(PivotViewTest, CaptionsStandOverColumnsWideEnoughForThemAndTheUserMayWidenThem)
{
    EXPECT_FALSE(header()->isHidden());
    const int columns = view.model().columnCount();
    ASSERT_EQ(columns, 3);  // Dział, then the two plans
    for (int c = 0; c < columns; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(fits(c));
        // Interactive is the mode in which the user can drag the column's edge.
        EXPECT_EQ(header()->sectionResizeMode(c), QHeaderView::Interactive);
    }
    EXPECT_EQ(view.model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Plan (2005-01-01) własne"));
    EXPECT_EQ(view.model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("Plan (2005-01-01) razem"));
    EXPECT_NE(view.table()->columnWidth(1), 100);

    // With the resolutions on the columns, their whole captions show as tooltips.
    view.cube().moveDimension("bill", pivot::ColumnArea, 0);
    // A column now stands for a resolution and a fact, and its header tooltip joins the two
    // captions with " / ".
    const pivot::Table& t = view.cube().table();
    QStringList tips;
    for (int c = 0; c < t.columnCount(); ++c) {
        tips << view.model().headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
        EXPECT_EQ(view.model().data(view.model().index(0, c), Qt::ToolTipRole).toString(), t.text(0, c));
    }
    EXPECT_TRUE(tips.contains(QStringLiteral("[2005-03-31] XII/85/2005 zmiana budżetu / Plan (2005-01-01) razem")))
        << tips.join(u'|').toStdString();
    EXPECT_TRUE(tips.contains(QStringLiteral("[2005-03-31] XII/86/2005 zmiana budżetu / Plan (2005-01-01) razem")));
}

TEST_F(PivotViewTest, AWidthKeptInTheLayoutStandsForItsFact)
{
    // A twip is 1/1440 of an inch, so at 96 pixels to the inch 15 twips make a pixel and 3000 give
    // 200. Column 1 has no width of its own set and must still fit its text.
    view.cube().setFactReal("pall", 3000);  // twips
    EXPECT_EQ(view.table()->columnWidth(2), 200);
    EXPECT_TRUE(fits(1));
}

TEST_F(PivotViewTest, OnlyTotalsAreBold)
{
    const pivot::Table& t = view.cube().table();
    // A cell without a font of its own yields a default QFont here.
    auto bold = [&](int r, int c) {
        return view.model().data(view.model().index(r, c), Qt::FontRole).value<QFont>().bold();
    };
    // No dimension on the columns: the values of the działy are plain, their total bold.
    for (int r = t.headerRows(); r < t.rowCount(); ++r)
        for (int c = t.headerColumns(); c < t.columnCount(); ++c) {
            SCOPED_TRACE(t.text(r, 0).toStdString());
            // Only the last row, the grand total, may be bold; the header rows and columns are
            // left out of the loops.
            EXPECT_EQ(bold(r, c), r == t.rowCount() - 1);
        }
    EXPECT_EQ(t.text(t.rowCount() - 1, 0), view.cube().totalsCaption());
}

}  // namespace
