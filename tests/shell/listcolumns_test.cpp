// The lists built so far show what they hold at their default size: no header and no cell
// wider than its column (a list's one elastic column of free text may cut a long name; its
// header still shows whole), amount headers aligned as their figures, and the fixed windows
// "Zadania", "Jednostki" and "Grupowanie paragrafów" without a sideways scroll.

#include "MainWindowFixture.h"

#include "widgets/ListColumns.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <functional>
#include <QToolTip>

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

// The budget list and the resolution list in the program's main window at 1366 × 768, with
// figures in the hundreds of millions: every amount, totals included, shows whole and in
// view, the window grown for it as far as the main window allows.
class ListsInTheMainWindow : public MainWindowFixture {};

TEST_F(ListsInTheMainWindow, EveryAmountShowsWholeAndInViewTheWindowGrowingForIt)
{
    const auto bill = std::int32_t(data().scalar(QStringLiteral("select min(bl_id) from bills")).toLong());
    addEntry(bill, false, zl(252513, 70));
    addEntry(bill, true, zl(987654321, 9));
    addEntry(bill, false, zl(2512513, 70), zl(1000000), {}, 2);
    data().execute(QStringLiteral("update bills set bl_memo=? where bl_id=?"), {QStringLiteral("autopoprawka"), bill});
    struct Shown {
        const char* name;
        std::function<QTreeWidget*(ListsInTheMainWindow&)> open;
        std::vector<int> amounts;
        std::vector<int> texts;
    };
    const Shown shown[] = {
        {"frmOpen", [](ListsInTheMainWindow& f) { return frmOpen::showForm(f.app, f.mdi)->lstBudgets; }, {4, 5, 6}, {0, 3}},
        {"frmBills", [](ListsInTheMainWindow& f) { return frmBills::showForm(f.app, f.mdi, f.budget)->lstBills; }, {4, 5},
         {0, 2, 3}},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.name);
        QTreeWidget* list = s.open(*this);
        settle();
        lists::refit(list);
        settle();
        const QHeaderView* header = list->header();
        for (int c : s.amounts) {
            SCOPED_TRACE(list->headerItem()->text(c).toStdString());
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), list->viewport()->width()) << "out of view";
            for (QTreeWidgetItemIterator it(list); *it; ++it) {
                const QModelIndex index = list->indexFromItem(*it, c);
                EXPECT_FALSE(lists::isCut(list, index)) << (*it)->text(c).toStdString();
                EXPECT_EQ((*it)->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            }
        }
        for (int c : s.texts) {
            EXPECT_NE(list->headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight) << c;
            for (QTreeWidgetItemIterator it(list); *it; ++it)
                EXPECT_NE((*it)->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight) << c;
        }
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        QWidget* frame = list->window() == main.get() ? MainWindowFixture::frameOf(list) : list->window();
        EXPECT_TRUE(mdi->viewport()->rect().contains(frame->geometry())) << "the window leaves the main window";
        frame->close();
        settle();
    }
}

// A resolution of a long title and long notes, in main windows of several sizes: the
// amounts stay whole and in view, the notes and then the number give way (each whole in its
// tooltip), and a rebuilt list, or one built anew, stands where the clerk left the last.
TEST_F(ListsInTheMainWindow, TheResolutionListKeepsItsAmountsInViewAndItsPlace)
{
    const QString title = QStringLiteral("Uchwała w sprawie budżetu gminy na rok 2026 wraz z objaśnieniami");
    ASSERT_EQ(title.size(), 64);
    const QString memo = QStringLiteral("Autopoprawka Wójta przyjęta na sesji nadzwyczajnej po opinii Regionalnej Izby "
                                        "Obrachunkowej i komisji budżetowej");
    const auto bill = std::int32_t(data().scalar(QStringLiteral("select min(bl_id) from bills")).toLong());
    data().execute(QStringLiteral("update bills set bl_number=?, bl_memo=? where bl_id=?"), {title, memo, bill});
    addEntry(bill, false, zl(252513, 70));
    addEntry(bill, true, zl(987654321, 9));
    using BillList::ColNumber, BillList::ColMemo, BillList::ColIncomes, BillList::ColOutlays, BillList::ColDifference;
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        main->resize(size);
        settle();
        frmBills* bills = frmBills::showForm(app, mdi, budget);
        QTreeWidget* list = bills->lstBills;
        settle();
        const QHeaderView* header = list->header();
        QTreeWidgetItem* row = nullptr;
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            if ((*it)->text(ColNumber) == title)
                row = *it;
        ASSERT_NE(row, nullptr);
        for (int c : {ColIncomes, ColOutlays, ColDifference}) {
            SCOPED_TRACE(list->headerItem()->text(c).toStdString());
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), list->viewport()->width());
            for (QTreeWidgetItemIterator it(list); *it; ++it)
                EXPECT_FALSE(lists::isCut(list, list->indexFromItem(*it, c))) << (*it)->text(c).toStdString();
        }
        EXPECT_TRUE(lists::isCut(list, list->indexFromItem(row, ColMemo)));
        EXPECT_EQ(row->toolTip(ColMemo), memo);
        EXPECT_EQ(row->toolTip(ColNumber), title);
        EXPECT_GE(list->columnWidth(ColMemo), header->sectionSizeHint(ColMemo));
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        QMdiSubWindow* frame = MainWindowFixture::frameOf(list);
        EXPECT_TRUE(mdi->viewport()->rect().contains(frame->geometry()));

        // Moved by the clerk, rebuilt in place, then built anew after its working window.
        frame->move(12, 20);
        const QRect left = frame->geometry();
        frmBills::showForm(app, mdi, budget);
        settle();
        EXPECT_EQ(frame->geometry(), left);
        frmBills::unloadForm(mdi);
        settle();
        frmBills* again = frmBills::showForm(app, mdi, budget);
        settle();
        EXPECT_EQ(MainWindowFixture::frameOf(again->lstBills)->geometry(), left);
        frmBills::unloadForm(mdi);
        settle();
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
