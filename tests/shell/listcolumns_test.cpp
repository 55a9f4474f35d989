// The lists built so far show what they hold at their default size: no header and no cell
// wider than its column (a list's one elastic column of free text may cut a long name; its
// header still shows whole), amount headers aligned as their figures, and the fixed windows
// "Zadania", "Jednostki" and "Grupowanie paragrafów" without a sideways scroll.

#include "MainWindowFixture.h"

#include "widgets/ListColumns.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <functional>
#include <QToolTip>

namespace {

// Both helpers are static and share no state: listsOf() picks the lists of an opened window, and
// expectShowsItsContents() measures one of them at the widths it opened with.
class ListColumns : public WindowsFixture {
protected:
    // Compares each visible column's width with what its header and its cells ask for, and reports
    // every column that is too narrow instead of stopping at the first, as the checks are EXPECTs.
    static void expectShowsItsContents(QTreeWidget* list)
    {
        SCOPED_TRACE(list->objectName().toStdString());
        // Pending layout and resize events must run first, or the widths read below could be those
        // from before the window was laid out.
        QApplication::processEvents();
        const QHeaderView* header = list->header();
        const int elastic = lists::elasticColumn(list);
        for (int c = 0; c < list->columnCount(); ++c) {
            // A hidden column has width 0 and would fail both comparisons, though nobody sees its
            // text.
            if (list->isColumnHidden(c))
                continue;
            if (!header->isHidden())
                EXPECT_GE(list->columnWidth(c), header->sectionSizeHint(c))
                    << "header " << list->headerItem()->text(c).toStdString();
            // This skip stands after the header check on purpose: the elastic column may cut its
            // cells, but its caption must still fit.
            if (c == elastic)
                continue;
            // The iterator walks child rows as well as top-level ones, so nested rows are measured
            // too.
            for (QTreeWidgetItemIterator it(list); *it; ++it) {
                const QVariant own = (*it)->data(c, Qt::FontRole);
                // A cell may carry its own font. resolve() keeps what that font sets and takes the
                // rest from the list, so a cell marked only as bold is measured in bold at the
                // list's family and size.
                const QFontMetrics fm(own.isValid() ? own.value<QFont>().resolve(list->font()) : list->font());
                // The style draws a margin on both sides of the text: with a text of 60 pixels and
                // a margin of 3, the column must be at least 66 wide.
                const int need = fm.horizontalAdvance((*it)->text(c)) + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list);
                EXPECT_GE(list->columnWidth(c), need) << "cell " << (*it)->text(c).toStdString();
            }
        }
    }

    // isVisible() is true only when the parents are shown as well, so a list on a page that is not
    // showing is left out; its columns may not have been laid out yet.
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
        // The other windows are skipped before they are opened; nothing is claimed here about
        // their sideways scroll.
        if (name != "frmTasks" && name != "frmUnits" && name != "frmGroupingParag")
            continue;
        SCOPED_TRACE(name);
        QWidget* w = c.open(*this);
        for (QTreeWidget* list : listsOf(w)) {
            int total = 0;
            // Hidden columns add nothing: visible widths of 120 and 80 beside a hidden column give
            // 200, which must fit the viewport.
            for (int col = 0; col < list->columnCount(); ++col)
                total += list->isColumnHidden(col) ? 0 : list->columnWidth(col);
            // The viewport is measured, not the list, because the list's frame and any vertical
            // scroll bar take their share of the outer width.
            EXPECT_LE(total, list->viewport()->width()) << list->objectName().toStdString();
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << list->objectName().toStdString();
        }
        w->close();
    }
}

TEST_F(ListColumns, AmountHeadersAreAlignedAsTheirFigures)
{
    // This window is loaded by calling Form_Load() directly and is not shown, which is enough
    // since only alignments are read, no widths.
    auto* open = keep(std::make_unique<frmOpen>(app, &mainWindow));
    open->Form_Load();
    frmBills* bills = frmBills::showForm(app, mdi, budget);
    struct Amounts {
        QTreeWidget* list;
        std::vector<int> columns;
    };
    for (const Amounts& a : {Amounts{open->lstBudgets, {4, 5, 6}}, Amounts{bills->lstBills, {4, 5}}}) {
        // Must be an ASSERT: topLevelItem(0) is null in an empty list and is dereferenced below.
        ASSERT_GT(a.list->topLevelItemCount(), 0);
        for (int c : a.columns) {
            SCOPED_TRACE(a.list->headerItem()->text(c).toStdString());
            // The mask drops the vertical part of the alignment, so right-aligned and vertically
            // centred (0x82) compares as plain AlignRight (0x02).
            EXPECT_EQ(a.list->headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            EXPECT_EQ(a.list->topLevelItem(0)->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
    }
}




// The budget list and the resolution list in the program's main window at 1366 × 768, with
// figures in the hundreds of millions: every amount, totals included, shows whole and in
// view, the window grown for it as far as the main window allows.
class ListsInTheMainWindow : public MainWindowFixture {};

TEST_F(ListsInTheMainWindow, EveryAmountShowsWholeAndInViewTheWindowGrowingForIt)
{
    // Every entry goes to the resolution with the lowest id, so its totals add up to the widest
    // figures in the lists.
    const auto bill = std::int32_t(data().scalar(QStringLiteral("select min(bl_id) from bills")).toLong());
    addEntry(bill, false, zl(252513, 70));
    addEntry(bill, true, zl(987654321, 9));
    addEntry(bill, false, zl(2512513, 70), zl(1000000), {}, 2);
    data().execute(QStringLiteral("update bills set bl_memo=? where bl_id=?"), {QStringLiteral("autopoprawka"), bill});
    // One list under test: how to open it, which columns hold amounts (right-aligned, whole, in
    // view) and which hold text (not right-aligned).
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
        // The first settle() lets the window take its size, the refit then works from that size,
        // and the second settle() lets the new widths take effect before they are measured.
        lists::refit(list);
        settle();
        const QHeaderView* header = list->header();
        for (int c : s.amounts) {
            SCOPED_TRACE(list->headerItem()->text(c).toStdString());
            // Checks the column's right edge: one that starts at 500 and is 120 wide needs a
            // viewport of at least 620.
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), list->viewport()->width()) << "out of view";
            for (QTreeWidgetItemIterator it(list); *it; ++it) {
                const QModelIndex index = list->indexFromItem(*it, c);
                EXPECT_FALSE(lists::isCut(list, index)) << (*it)->text(c).toStdString();
                EXPECT_EQ((*it)->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            }
        }
        for (int c : s.texts) {
            // The opposite check for text columns, so that right alignment cannot pass by being
            // applied to the whole list.
            EXPECT_NE(list->headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight) << c;
            for (QTreeWidgetItemIterator it(list); *it; ++it)
                EXPECT_NE((*it)->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight) << c;
        }
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        // For a child inside the main window, window() returns the main window itself, so the
        // child's own frame is looked up; a list in a separate window is judged by that window.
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
    // Guards the premise of the test: shortening the title would make the narrow sizes easier to
    // pass. The size counts UTF-16 units, so each Polish letter here counts as one.
    ASSERT_EQ(title.size(), 64);
    const QString memo = QStringLiteral("Autopoprawka Wójta przyjęta na sesji nadzwyczajnej po opinii Regionalnej Izby "
                                        "Obrachunkowej i komisji budżetowej");
    const auto bill = std::int32_t(data().scalar(QStringLiteral("select min(bl_id) from bills")).toLong());
    data().execute(QStringLiteral("update bills set bl_number=?, bl_memo=? where bl_id=?"), {title, memo, bill});
    addEntry(bill, false, zl(252513, 70));
    addEntry(bill, true, zl(987654321, 9));
    using BillList::ColNumber, BillList::ColMemo, BillList::ColIncomes, BillList::ColOutlays, BillList::ColDifference;
    // The data is written once, before the loop; each size gets a newly opened window, as the loop
    // ends by unloading it.
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        main->resize(size);
        settle();
        frmBills* bills = frmBills::showForm(app, mdi, budget);
        QTreeWidget* list = bills->lstBills;
        settle();
        const QHeaderView* header = list->header();
        // The row is found by its number text because its position in the list is not fixed here;
        // it stays null when no row matches, hence the ASSERT below.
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
        // The notes are required to be cut. This shows that they gave up their width for the
        // amounts, while the tooltip keeps the full text and the column stays as wide as its
        // header.
        EXPECT_TRUE(lists::isCut(list, list->indexFromItem(row, ColMemo)));
        EXPECT_EQ(row->toolTip(ColMemo), memo);
        EXPECT_EQ(row->toolTip(ColNumber), title);
        EXPECT_GE(list->columnWidth(ColMemo), header->sectionSizeHint(ColMemo));
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        QMdiSubWindow* frame = MainWindowFixture::frameOf(list);
        EXPECT_TRUE(mdi->viewport()->rect().contains(frame->geometry()));

        // Moved by the clerk, rebuilt in place, then built anew after its working window.
        frame->move(12, 20);
        // Read after the move, so this is the place that both the rebuilt and the newly built
        // window must take.
        const QRect left = frame->geometry();
        // The form is still open, so this call rebuilds it in place; the old frame pointer is used
        // again below and must therefore survive the call.
        frmBills::showForm(app, mdi, budget);
        settle();
        EXPECT_EQ(frame->geometry(), left);
        // Now the form is really unloaded, so from here on the old frame pointer must not be used;
        // the geometry is read through the new form.
        frmBills::unloadForm(mdi);
        settle();
        frmBills* again = frmBills::showForm(app, mdi, budget);
        settle();
        EXPECT_EQ(MainWindowFixture::frameOf(again->lstBills)->geometry(), left);
        frmBills::unloadForm(mdi);
        settle();
    }
}


}  // namespace
