/*
 * Exercises sorting by header clicks on a real, shown tree list. The fixture fills the list in
 * name order, and each test hands it to the wrapper with setLst before clicking, then reads the
 * rows back column by column. One direction serves the whole list: each click reverses it,
 * whichever column is clicked, and sorting stays off until the first click.
 */
#include "widgets/SortableList.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class SortableListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setColumnCount(2);
        list.setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Symbol")});
        fill(list);
        list.resize(400, 300);
        list.show();
        // The clicks are aimed by the header's geometry, so the window has to be on screen before
        // a test body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Takes the list as an argument because one test fills a second list too. Clearing first lets
    // a test call it again as a refill. The symbols run 03, 01, 02 in name order, so a sort by
    // either column gives a different row order.
    static void fill(QTreeWidget& l)
    {
        l.clear();
        // Filled in name order, as the unit dictionary fills it.
        const char* rows[][2] = {{"Biblioteka", "03"}, {"Szkoła", "01"}, {"Urząd", "02"}};
        for (const auto& r : rows)
            new QTreeWidgetItem(&l, {QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
    }

    static QStringList column(const QTreeWidget& l, int c)
    {
        QStringList texts;
        for (int i = 0; i < l.topLevelItemCount(); ++i)
            texts << l.topLevelItem(i)->text(c);
        return texts;
    }

    // A real click on a header section, as the user makes it.
    void clickHeader(QTreeWidget& l, int section)
    {
        // The middle of the section keeps clear of the edges, where a press would start a column
        // resize. A section that begins at 100 and is 80 wide is clicked at x = 140.
        QHeaderView* h = l.header();
        const QPoint centre(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    QTreeWidget list;
    lstFunctions wrapper;
};

TEST_F(SortableListTest, UntilTheFirstClickTheListKeepsItsOrder)
{
    wrapper.setLst(&list);
    EXPECT_EQ(wrapper.lst(), &list);
    EXPECT_FALSE(list.isSortingEnabled());
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("Biblioteka"), QStringLiteral("Szkoła"), QStringLiteral("Urząd")}));
}

TEST_F(SortableListTest, AscendingListSortsDescendingOnTheFirstClickAndBackOnTheSecond)
{
    // Marks the rows as already ascending by name. Sorting is still off, so this moves no row; it
    // only gives the first click a direction to reverse.
    list.header()->setSortIndicator(0, Qt::AscendingOrder);
    wrapper.setLst(&list);
    clickHeader(list, 0);
    EXPECT_TRUE(list.isSortingEnabled());
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("Urząd"), QStringLiteral("Szkoła"), QStringLiteral("Biblioteka")}));
    clickHeader(list, 0);
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("Biblioteka"), QStringLiteral("Szkoła"), QStringLiteral("Urząd")}));
}

TEST_F(SortableListTest, OneDirectionForTheWholeListReversedByAClickOnAnotherColumn)
{
    list.header()->setSortIndicator(0, Qt::AscendingOrder);
    wrapper.setLst(&list);
    clickHeader(list, 0);  // descending by name
    clickHeader(list, 1);  // so ascending by symbol
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(column(list, 1), (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    // Calls the click handler directly, without the mouse. It is the third reversal: descending,
    // ascending, now descending again.
    wrapper.mvarlst_ColumnClick(0);
    EXPECT_EQ(list.sortColumn(), 0);
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("Urząd"), QStringLiteral("Szkoła"), QStringLiteral("Biblioteka")}));
}

TEST_F(SortableListTest, RefilledListStaysSorted)
{
    list.header()->setSortIndicator(0, Qt::AscendingOrder);
    wrapper.setLst(&list);
    clickHeader(list, 1);
    // The new rows arrive with symbols 03, 01, 02, so the expected 03, 02, 01 shows that they were
    // sorted on the way in, in the descending order left by the single click.
    fill(list);
    EXPECT_EQ(column(list, 1), (QStringList{QStringLiteral("03"), QStringLiteral("02"), QStringLiteral("01")}));
}

TEST_F(SortableListTest, AnotherListTakesOverTheClicks)
{
    QTreeWidget other;
    other.setColumnCount(2);
    fill(other);
    other.resize(400, 300);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    wrapper.setLst(&list);
    wrapper.setLst(&other);
    EXPECT_EQ(wrapper.lst(), &other);

    // Starts the first list from a known state: if the wrapper still listened to it, the click
    // below would turn sorting on.
    list.setSortingEnabled(false);
    clickHeader(list, 1);
    EXPECT_FALSE(list.isSortingEnabled());
    clickHeader(other, 1);
    EXPECT_TRUE(other.isSortingEnabled());
    EXPECT_EQ(other.sortColumn(), 1);
}

}  // namespace
