/*
 * Sorts a list on header clicks, keeping the sort column and direction in the list's own header. A
 * press records the indicator, the click puts it back, and mvarlst_ColumnClick then reverses the
 * direction.
 */
#include "widgets/SortableList.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

lstFunctions::lstFunctions(QObject* parent) : QObject(parent) {}

void lstFunctions::setLst(QTreeWidget* list)
{
    // Dropped even when the new list is null, so the former list's header no longer reaches this
    // object.
    QObject::disconnect(pressed_);
    QObject::disconnect(clicked_);
    mvarlst = list;
    if (!list)
        return;
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    pressed_ = connect(header, &QHeaderView::sectionPressed, this, [this, header](int) {
        havePress_ = true;
        pressedSection_ = header->sortIndicatorSection();
        pressedOrder_ = header->sortIndicatorOrder();
    });
    clicked_ = connect(header, &QHeaderView::sectionClicked, this, [this, header](int section) {
        if (havePress_) {
            // Blocked because a changed indicator makes a list with sorting on sort at once.
            const QSignalBlocker quiet(header);
            header->setSortIndicator(pressedSection_, pressedOrder_);
            havePress_ = false;
        }
        mvarlst_ColumnClick(section);
    });
}

void lstFunctions::mvarlst_ColumnClick(int column)
{
    if (!mvarlst)
        return;
    // With column 0 ascending, a click on column 2 sorts column 2 descending; the next click on
    // any column sorts ascending.
    QHeaderView* header = mvarlst->header();
    const Qt::SortOrder reversed =
        header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    {
        // Switching sorting on sorts at once by the old indicator; only the new one counts.
        const QSignalBlocker quiet(header);
        header->setSortIndicator(column, reversed);
    }
    mvarlst->setSortingEnabled(true);
    mvarlst->sortByColumn(column, reversed);
}
