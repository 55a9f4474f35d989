// The list column part on its own: a column grows with the rows added later, a refit measures
// only what changed to the widths a whole measure gives, and a cut free text shows whole as its
// tooltip.

#include "widgets/ListColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ListColumns : public ::testing::Test {};

TEST_F(ListColumns, AColumnGrowsWithRowsAddedLaterAndKeepsItsDesignedWidthOtherwise)
{
    QTreeWidget list;
    list.setHeaderLabels({QStringLiteral("Numer"), QStringLiteral("Treść")});
    lists::fitColumns(&list, {1500});
    list.show();
    EXPECT_EQ(list.columnWidth(0), 100);
    new QTreeWidgetItem(&list, {QStringLiteral("XXIV/215/2026/bardzo-długi-numer-uchwały")});
    QApplication::processEvents();
    EXPECT_GE(list.columnWidth(0), lists::neededWidth(&list, 0));
    EXPECT_GT(list.columnWidth(0), 100);
}

// A refit after a change measures the changed rows only, and the widths come out as a
// measure of the whole list gives them.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

TEST_F(ListColumns, ARefitMeasuresTheChangedRowsOnlyToTheWidthsOfAWholeMeasure)
{
    constexpr int Rows = 2000;
    // The rows of a change and the view's own new look at the rows in sight when a width
    // grows; a measure of the whole list takes every one of its 3 × 2000 cells.
    constexpr int Few = 200;
    const QString wide = QStringLiteral("Zakup usług pozostałych — bardzo długi opis pozycji budżetu");
    const struct {
        const char* name;
        std::function<void(QTreeWidget&)> change;
        int mostMeasured;  // cells measured after the change, beyond what the view measures itself
    } cases[] = {
        {"one cell widened", [&](QTreeWidget& l) { l.topLevelItem(1234)->setText(1, wide); }, Few},
        {"one row added at the end", [&](QTreeWidget& l) { new QTreeWidgetItem(&l, {wide, wide, wide}); }, Few},
        {"ten rows inserted in the middle", [&](QTreeWidget& l) {
             for (int i = 0; i < 10; ++i)
                 l.insertTopLevelItem(500, new QTreeWidgetItem(QStringList{QString(), QString(), wide + QString::number(i)}));
         }, Few},
        {"a row under an open row, indented", [&](QTreeWidget& l) {
             l.topLevelItem(7)->setExpanded(true);
             new QTreeWidgetItem(l.topLevelItem(7), {wide});
         }, Few},
        {"a row under a closed row: not shown, not measured", [&](QTreeWidget& l) {
             new QTreeWidgetItem(l.topLevelItem(8), {wide + wide});
         }, Few},
        {"a cell's colour", [&](QTreeWidget& l) { l.topLevelItem(9)->setForeground(0, Qt::blue); }, Few},
        {"a row taken away", [&](QTreeWidget& l) { delete l.topLevelItem(10); }, Few},
        {"scattered cells beyond what is kept apart: the whole list", [&](QTreeWidget& l) {
             for (int i = 0; i < 200; ++i)
                 l.topLevelItem(i * 9)->setText(2, QStringLiteral("x%1").arg(i));
         }, 4 * Rows * 3},
    };
    // The cells the view measures for itself, for its rows' heights, are counted apart: a list
    // without fitted columns takes the same change beside the fitted one.
    const auto build = [&](QTreeWidget& list, bool fitted) {
        auto* counting = new CountingDelegate(&list);
        list.setItemDelegate(counting);
        list.header()->setStretchLastSection(false);
        list.setHeaderLabels({QStringLiteral("Dział"), QStringLiteral("Nazwa"), QStringLiteral("Kwota")});
        for (int r = 0; r < Rows; ++r)
            new QTreeWidgetItem(&list, {QString::number(r), QStringLiteral("Pozycja %1").arg(r), QStringLiteral("1 000,00")});
        if (fitted) {
            lists::fitColumns(&list, {}, lists::NoElastic);
            lists::alignAmountColumns(&list, {2});
        }
        QApplication::processEvents();
        counting->measured = 0;
        return counting;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget list, plain;
        CountingDelegate* counting = build(list, true);
        CountingDelegate* viewsOwn = build(plain, false);
        std::vector<int> before;
        for (int col = 0; col < 3; ++col)
            before.push_back(list.columnWidth(col));
        c.change(list);
        c.change(plain);
        QApplication::processEvents();
        EXPECT_LE(counting->measured - viewsOwn->measured, c.mostMeasured);
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(list.columnWidth(col), std::max(before[size_t(col)], lists::neededWidth(&list, col))) << col;
        for (QTreeWidgetItemIterator it(&list); *it; ++it)
            ASSERT_EQ((*it)->textAlignment(2), int(Qt::AlignRight | Qt::AlignVCenter)) << (*it)->text(2).toStdString();
    }
}

TEST_F(ListColumns, ACutFreeTextShowsWholeAsItsTooltip)
{
    QTreeWidget list;
    list.setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Symbol")});
    const QString name = QStringLiteral("Szkoła Podstawowa nr 2 im. Marii Konopnickiej w Nowej Wsi");
    new QTreeWidgetItem(&list, {name, QStringLiteral("SP2")});
    new QTreeWidgetItem(&list, {QStringLiteral("Urząd"), QStringLiteral("UG")});
    lists::fitColumns(&list, {1500, 600}, 0);
    list.resize(260, 200);
    list.show();
    QApplication::processEvents();
    struct Case {
        int row;
        const char* tip;
    };
    for (const Case c : {Case{1, ""}, Case{0, "whole"}}) {
        QToolTip::hideText();
        const QModelIndex index = list.model()->index(c.row, 0);
        EXPECT_EQ(lists::isCut(&list, index), *c.tip != 0);
        QHelpEvent help(QEvent::ToolTip, list.visualRect(index).center(),
                        list.viewport()->mapToGlobal(list.visualRect(index).center()));
        QApplication::sendEvent(list.viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), *c.tip ? name : QString()) << c.row;
    }
    QToolTip::hideText();
}

}  // namespace
