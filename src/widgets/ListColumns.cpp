#include "widgets/ListColumns.h"

#include "widgets/Twips.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QAbstractItemDelegate>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>
#include <vector>

namespace lists {

namespace {

const char* const LeastWidths = "wintaroLeastWidths";
const char* const AmountColumns = "wintaroAmountColumns";
const char* const RefitPending = "wintaroRefitPending";
const char* const Watched = "wintaroColumnsWatched";
const char* const Elastic = "wintaroElasticColumn";
const char* const Yielding = "wintaroYieldingColumns";

void growWindowFor(QTreeWidget* list);

// Refits when the list changes size, for the elastic column; shows a cut cell's whole text
// as its tooltip.
class ResizeWatch : public QObject {
public:
    explicit ResizeWatch(QTreeWidget* list) : QObject(list), list_(list) { list->viewport()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && list_) {
            if (elasticColumn(list_) != NoElastic)
                refit(list_);
            else
                growWindowFor(list_);
        }
        if (e->type() == QEvent::ToolTip && list_)
            return showCutText(static_cast<QHelpEvent*>(e));
        return false;
    }

    bool showCutText(QHelpEvent* e)
    {
        const QModelIndex index = list_->indexAt(e->pos());
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty() || !isCut(list_, index)) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        QToolTip::showText(e->globalPos(), text, list_->viewport(), list_->visualRect(index));
        return true;
    }

private:
    QPointer<QTreeWidget> list_;
};

QList<int> intList(const QTreeWidget* list, const char* name)
{
    QList<int> out;
    for (const QVariant& v : list->property(name).toList())
        out << v.toInt();
    return out;
}

void storeList(QTreeWidget* list, const char* name, const QList<int>& values)
{
    QVariantList v;
    for (int i : values)
        v << i;
    list->setProperty(name, v);
}

void scheduleRefit(QTreeWidget* list)
{
    if (list->property(RefitPending).toBool())
        return;
    list->setProperty(RefitPending, true);
    QTimer::singleShot(0, list, [p = QPointer<QTreeWidget>(list)] {
        if (p)
            refit(p);
    });
}

// The widget that is a window of its own: the list's form inside a frame of the main
// window's area, or its top-level window.
QWidget* formOf(QWidget* w)
{
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

// A window narrower than its list's columns grows as far as the main window's area (or
// the screen) allows, so that no figure column is cut or scrolled away; a list with a
// column of free text gives that column what is left instead.
void growWindowFor(QTreeWidget* list)
{
    // Measured only once the window is laid out and shown.
    if (elasticColumn(list) != NoElastic || !list->isVisible())
        return;
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c)
        if (!list->isColumnHidden(c))
            columns += list->columnWidth(c);
    const int missing = columns - list->viewport()->width();
    if (missing <= 0)
        return;
    QWidget* form = formOf(list);
    if (form == list)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : form;
    const int frameExtra = sub ? sub->width() - form->width() : frame->frameGeometry().width() - frame->width();
    QRect area;
    if (sub && sub->parentWidget())
        area = sub->parentWidget()->rect();
    else if (const QScreen* screen = form->screen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    const int wanted = std::min(form->width() + missing, area.width() - frameExtra);
    const int grow = wanted - form->width();
    if (grow <= 0)
        return;
    const bool fixedWidth = form->minimumWidth() == form->maximumWidth();
    const int centre = frame->x() + frame->width() / 2;
    if (fixedWidth)
        form->setFixedWidth(wanted);
    if (sub)
        sub->resize(sub->width() + grow, sub->height());
    else
        form->resize(wanted, form->height());
    // Grown about its middle, and kept inside the area.
    const int left = std::clamp(centre - frame->width() / 2, area.left(), std::max(area.left(), area.right() + 1 - frame->frameGeometry().width()));
    frame->move(left, frame->y());
}

void watch(QTreeWidget* list)
{
    if (list->property(Watched).toBool())
        return;
    list->setProperty(Watched, true);
    // Every row is measured, not only the first thousand the view would look at.
    list->header()->setResizeContentsPrecision(-1);
    QAbstractItemModel* model = list->model();
    auto later = [list] { scheduleRefit(list); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, list, later);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, list, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, list, later);
    QObject::connect(model, &QAbstractItemModel::modelReset, list, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, list, later);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, list, later);
    new ResizeWatch(list);
}

}  // namespace

int widthForAllColumns(const QTreeWidget* list)
{
    int total = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    for (int c = 0; c < list->columnCount(); ++c)
        if (!list->isColumnHidden(c))
            total += list->columnWidth(c);
    return total;
}

int neededWidth(const QTreeWidget* list, int column)
{
    const QAbstractItemView* view = list;
    return std::max(list->header()->sectionSizeHint(column), view->sizeHintForColumn(column));
}

int elasticColumn(const QTreeWidget* list)
{
    const QVariant v = list->property(Elastic);
    return v.isValid() ? v.toInt() : NoElastic;
}

void fitColumns(QTreeWidget* list, std::initializer_list<int> leastTwips, int elastic)
{
    list->setProperty(Elastic, elastic);
    if (elastic != NoElastic) {
        list->header()->setStretchLastSection(false);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideRight);
    }
    QList<int> least;
    for (int t : leastTwips)
        least << twips(t);
    storeList(list, LeastWidths, least);
    for (int c = 0; c < int(least.size()) && c < list->columnCount(); ++c)
        list->setColumnWidth(c, least[c]);
    watch(list);
    refit(list);
}

void yieldingColumns(QTreeWidget* list, std::initializer_list<int> columns)
{
    storeList(list, Yielding, QList<int>(columns));
    watch(list);
    refit(list);
}

void alignAmountColumns(QTreeWidget* list, std::initializer_list<int> columns)
{
    QList<int> amounts = intList(list, AmountColumns);
    for (int c : columns) {
        list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (!amounts.contains(c))
            amounts << c;
    }
    storeList(list, AmountColumns, amounts);
    watch(list);
    refit(list);
}

void refit(QTreeWidget* list)
{
    list->setProperty(RefitPending, false);
    const QList<int> amounts = intList(list, AmountColumns);
    if (!amounts.isEmpty()) {
        const QSignalBlocker quiet(list->model());
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            for (int c : amounts)
                (*it)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    const QList<int> least = intList(list, LeastWidths);
    const int elastic = elasticColumn(list);
    const QList<int> yielding = elastic == NoElastic ? QList<int>() : intList(list, Yielding);
    const auto baseOf = [&](int c) { return c < int(least.size()) ? least[c] : 0; };
    int others = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c) || c == elastic || yielding.contains(c))
            continue;
        const int width = std::max(baseOf(c), neededWidth(list, c));
        if (list->columnWidth(c) < width)
            list->setColumnWidth(c, width);
        others += list->columnWidth(c);
    }
    if (elastic != NoElastic && elastic < list->columnCount()) {
        const int floor = std::max(baseOf(elastic), list->header()->sectionSizeHint(elastic));
        // What the yielding columns would take, given up from the first on as far as their
        // own widths while the list has no room for them.
        std::vector<int> wanted;
        int want = 0;
        for (int c : yielding) {
            wanted.push_back(c < list->columnCount() && !list->isColumnHidden(c) ? std::max(baseOf(c), neededWidth(list, c)) : 0);
            want += wanted.back();
        }
        int missing = others + want + floor - list->viewport()->width();
        for (int i = 0; i < int(yielding.size()); ++i) {
            if (wanted[size_t(i)] == 0)
                continue;
            const int cut = std::clamp(missing, 0, wanted[size_t(i)] - baseOf(yielding[i]));
            missing -= cut;
            list->setColumnWidth(yielding[i], wanted[size_t(i)] - cut);
            others += wanted[size_t(i)] - cut;
        }
        list->setColumnWidth(elastic, std::max(floor, list->viewport()->width() - others));
    }
    growWindowFor(list);
}

bool isCut(const QTreeWidget* list, const QModelIndex& index)
{
    const QAbstractItemView* view = list;
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    if (const QVariant f = index.data(Qt::FontRole); f.isValid())
        option.font = f.value<QFont>().resolve(list->font());
    option.fontMetrics = QFontMetrics(option.font);
    const int need = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
    return need > list->visualRect(index).width();
}

void insertInOrder(QTreeWidget* list, QTreeWidgetItem* item, int sortColumn)
{
    const QString sortKey = item->text(sortColumn);
    int lo = 0, hi = list->topLevelItemCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (list->topLevelItem(mid)->text(sortColumn) < sortKey)
            lo = mid + 1;
        else
            hi = mid;
    }
    list->insertTopLevelItem(lo, item);
}

}  // namespace lists
