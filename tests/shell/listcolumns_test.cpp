// The lists built so far show what they hold at their default size: no header and no cell
// wider than its column (a list's one elastic column of free text may cut a long name; its
// header still shows whole), amount headers aligned as their figures, and the fixed windows
// "Zadania", "Jednostki" and "Grupowanie paragrafów" without a sideways scroll.

#include "WindowsFixture.h"

#include "widgets/ListColumns.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {

class ListColumns : public WindowsFixture {
protected:
    static void expectShowsItsContents(QTreeWidget* list)
    {
        SCOPED_TRACE(list->objectName().toStdString());
        QApplication::processEvents();
        const QHeaderView* header = list->header();
        const int elastic = lists::elasticColumn(list);
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c))
                continue;
            if (!header->isHidden())
                EXPECT_GE(list->columnWidth(c), header->sectionSizeHint(c))
                    << "header " << list->headerItem()->text(c).toStdString();
            if (c == elastic)
                continue;
            for (QTreeWidgetItemIterator it(list); *it; ++it) {
                const QVariant own = (*it)->data(c, Qt::FontRole);
                const QFontMetrics fm(own.isValid() ? own.value<QFont>().resolve(list->font()) : list->font());
                const int need = fm.horizontalAdvance((*it)->text(c)) + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list);
                EXPECT_GE(list->columnWidth(c), need) << "cell " << (*it)->text(c).toStdString();
            }
        }
    }

    static std::vector<QTreeWidget*> listsOf(QWidget* w)
    {
        std::vector<QTreeWidget*> out;
        for (QTreeWidget* l : w->findChildren<QTreeWidget*>())
            if (l->isVisible())
                out.push_back(l);
        return out;
    }
};

TEST_F(ListColumns, EveryBuiltListShowsItsHeadersAndCellsWhole)
{
    std::vector<Case> cases = styledWindows();
    cases.push_back(budgetList());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open(*this);
        for (QTreeWidget* list : listsOf(w))
            expectShowsItsContents(list);
        w->close();
    }
}

TEST_F(ListColumns, TheFixedWindowsShowEveryColumnWithoutScrollingSideways)
{
    const std::vector<Case> all = styledWindows();
    for (const Case& c : all) {
        const std::string name = c.name;
        if (name != "frmTasks" && name != "frmUnits" && name != "frmGroupingParag")
            continue;
        SCOPED_TRACE(name);
        QWidget* w = c.open(*this);
        for (QTreeWidget* list : listsOf(w)) {
            int total = 0;
            for (int col = 0; col < list->columnCount(); ++col)
                total += list->isColumnHidden(col) ? 0 : list->columnWidth(col);
            EXPECT_LE(total, list->viewport()->width()) << list->objectName().toStdString();
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << list->objectName().toStdString();
        }
        w->close();
    }
}

TEST_F(ListColumns, AmountHeadersAreAlignedAsTheirFigures)
{
    auto* open = keep(std::make_unique<frmOpen>(app, &mainWindow));
    open->Form_Load();
    frmBills* bills = frmBills::showForm(app, mdi, budget);
    struct Amounts {
        QTreeWidget* list;
        std::vector<int> columns;
    };
    for (const Amounts& a : {Amounts{open->lstBudgets, {4, 5, 6}}, Amounts{bills->lstBills, {4, 5}}}) {
        ASSERT_GT(a.list->topLevelItemCount(), 0);
        for (int c : a.columns) {
            SCOPED_TRACE(a.list->headerItem()->text(c).toStdString());
            EXPECT_EQ(a.list->headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            EXPECT_EQ(a.list->topLevelItem(0)->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
    }
}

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

}  // namespace
