#include "widgets/ListColumns.h"

#include "widgets/Twips.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QAbstractItemDelegate>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace lists {

namespace {

const char* const LeastWidths = "wintaroLeastWidths";
const char* const AmountColumns = "wintaroAmountColumns";
const char* const Watched = "wintaroColumnsWatched";
const char* const Elastic = "wintaroElasticColumn";
const char* const Yielding = "wintaroYieldingColumns";

void growWindowFor(QTreeWidget* list);

// What changed in a list since its last refit: rows of the model (a range of rows under one
// parent, with the columns changed), or everything.
struct Changes {
    struct Rows {
        QPersistentModelIndex first, last;  // in the first and the last column of the change
    };
    std::vector<Rows> rows;
    bool removed = false;  // rows taken away
    bool everything = false;
};

void refitRows(QTreeWidget* list, const Changes& changes);

// Many scattered changes before one refit are measured as a whole list is.
constexpr size_t MostRanges = 64;

// Refits when the list changes size, for the elastic column; keeps what changed until the
// refit after it; shows a cut cell's whole text as its tooltip.
class ResizeWatch : public QObject {
public:
    explicit ResizeWatch(QTreeWidget* list) : QObject(list), list_(list) { list->viewport()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && list_) {
            if (elasticColumn(list_) != NoElastic)
                refitRows(list_, Changes{});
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

    // Rows first..last of one parent changed in columns first.column()..last.column().
    void changed(const QModelIndex& first, const QModelIndex& last)
    {
        if (!pending_.everything) {
            if (!pending_.rows.empty() && extends(pending_.rows.back(), first, last))
                return schedule();
            if (pending_.rows.size() == MostRanges)
                pending_.everything = true;
            else
                pending_.rows.push_back({first, last});
        }
        schedule();
    }
    void changedAll()
    {
        pending_.everything = true;
        schedule();
    }
    void removed()
    {
        pending_.removed = true;
        schedule();
    }
    // A whole refit has measured everything.
    void forget() { pending_ = Changes{}; }

private:
    // A change next to the last one (the next cell of a row, the next row of a fill) widens it.
    static bool extends(Changes::Rows& r, const QModelIndex& first, const QModelIndex& last)
    {
        if (!r.first.isValid() || !r.last.isValid() || first.parent() != r.first.parent())
            return false;
        const int top = std::min(r.first.row(), first.row()), bottom = std::max(r.last.row(), last.row());
        const int left = std::min(r.first.column(), first.column()), right = std::max(r.last.column(), last.column());
        if (first.row() > r.last.row() + 1 || last.row() + 1 < r.first.row())
            return false;
        const QAbstractItemModel* model = first.model();
        r.first = model->index(top, left, first.parent());
        r.last = model->index(bottom, right, first.parent());
        return true;
    }
    void schedule()
    {
        if (scheduled_)
            return;
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            if (!list_)
                return;
            const Changes changes = std::exchange(pending_, Changes{});
            if (changes.everything)
                refit(list_);
            else if (!changes.rows.empty() || changes.removed)
                refitRows(list_, changes);
        });
    }

    QPointer<QTreeWidget> list_;
    Changes pending_;
    bool scheduled_ = false;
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

ResizeWatch* watchOf(const QTreeWidget* list)
{
    return dynamic_cast<ResizeWatch*>(list->property(Watched).value<QObject*>());
}

// Roles that change no cell's size: a colour, a tooltip, an alignment.
bool measurable(const QList<int>& roles)
{
    static const QList<int> sizeless{Qt::ForegroundRole, Qt::BackgroundRole,  Qt::ToolTipRole,
                                     Qt::StatusTipRole,  Qt::WhatsThisRole,   Qt::TextAlignmentRole};
    return roles.isEmpty() || std::any_of(roles.begin(), roles.end(), [](int r) { return !sizeless.contains(r); });
}

void watch(QTreeWidget* list)
{
    if (watchOf(list))
        return;
    auto* w = new ResizeWatch(list);
    list->setProperty(Watched, QVariant::fromValue<QObject*>(w));
    // Every row is measured, not only the first thousand the view would look at.
    list->header()->setResizeContentsPrecision(-1);
    QAbstractItemModel* model = list->model();
    const auto all = [w] { w->changedAll(); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, w, [w, model](const QModelIndex& parent, int first, int last) {
        w->changed(model->index(first, 0, parent), model->index(last, model->columnCount(parent) - 1, parent));
    });
    // Widths only grow: a row taken away leaves the others' widths, and only the free
    // text column is laid out again.
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, w, [w, list] {
        if (!intList(list, Yielding).isEmpty())
            w->changedAll();
        else
            w->removed();
    });
    QObject::connect(model, &QAbstractItemModel::dataChanged, w,
                     [w](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                         if (measurable(roles))
                             w->changed(first, last);
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, w, all);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, w, all);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, w, all);
}

// The column that carries the tree's indentation.
int treeColumn(const QTreeWidget* list)
{
    return list->treePosition() >= 0 ? list->treePosition() : list->header()->logicalIndex(0);
}

// Whether the rows under the parent are among those the list shows (and measures).
bool shownUnder(const QTreeWidget* list, QModelIndex parent)
{
    for (; parent.isValid(); parent = parent.parent())
        if (!list->isExpanded(parent) || list->isRowHidden(parent.row(), parent.parent()))
            return false;
    return true;
}

int depthOf(QModelIndex index)
{
    int depth = 0;
    for (index = index.parent(); index.isValid(); index = index.parent())
        ++depth;
    return depth;
}

// The widest of the rows first..last under the parent and the shown rows beneath them, per
// column, measured as the list measures a whole column.
void measureRows(const QTreeWidget* list, const QModelIndex& parent, int first, int last, int left, int right,
                 std::vector<int>& widths)
{
    const QAbstractItemModel* model = list->model();
    const int tree = treeColumn(list);
    const int depth = parent.isValid() ? depthOf(parent) + 1 : 0;
    const int indent = (depth + (list->rootIsDecorated() ? 1 : 0)) * list->indentation();
    for (int r = first; r <= last && r < model->rowCount(parent); ++r) {
        if (list->isRowHidden(r, parent) || list->isFirstColumnSpanned(r, parent))
            continue;
        for (int c = left; c <= right && c < int(widths.size()); ++c) {
            const int w = list->sizeHintForIndex(model->index(r, c, parent)).width() + (c == tree ? indent : 0);
            widths[size_t(c)] = std::max(widths[size_t(c)], w);
        }
        const QModelIndex row = model->index(r, 0, parent);
        if (model->rowCount(row) > 0 && list->isExpanded(row))
            measureRows(list, row, 0, model->rowCount(row) - 1, 0, int(widths.size()) - 1, widths);
    }
}

void alignItem(QTreeWidgetItem* item, const QList<int>& amounts)
{
    for (int c : amounts)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < item->childCount(); ++i)
        alignItem(item->child(i), amounts);
}

// The widths, given what each column needs; the elastic and yielding columns laid out again.
void layOut(QTreeWidget* list, const std::function<int(int)>& needed)
{
    const QList<int> least = intList(list, LeastWidths);
    const int elastic = elasticColumn(list);
    const QList<int> yielding = elastic == NoElastic ? QList<int>() : intList(list, Yielding);
    const auto baseOf = [&](int c) { return c < int(least.size()) ? least[c] : 0; };
    int others = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c) || c == elastic || yielding.contains(c))
            continue;
        const int width = std::max(baseOf(c), needed(c));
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

// A refit after changes of some rows measures those rows only: the other rows fit already,
// as widths only grow. A list whose yielding columns may also narrow is measured whole.
void refitRows(QTreeWidget* list, const Changes& changes)
{
    if (!intList(list, Yielding).isEmpty() && elasticColumn(list) != NoElastic)
        return refit(list);
    const QAbstractItemModel* model = list->model();
    list->ensurePolished();
    std::vector<int> widths(size_t(std::max(0, list->columnCount())), 0);
    const QList<int> amounts = intList(list, AmountColumns);
    for (const Changes::Rows& r : changes.rows) {
        if (!r.first.isValid() && !r.last.isValid())
            continue;  // rows taken away since: nothing to measure
        if (!r.first.isValid() || !r.last.isValid() || r.first.parent() != r.last.parent())
            return refit(list);
        const QModelIndex parent = r.first.parent();
        if (!amounts.isEmpty()) {
            const QSignalBlocker quiet(list->model());
            for (int row = r.first.row(); row <= r.last.row(); ++row)
                if (QTreeWidgetItem* item = list->itemFromIndex(model->index(row, 0, parent)))
                    alignItem(item, amounts);
        }
        if (shownUnder(list, parent))
            measureRows(list, parent, r.first.row(), r.last.row(), r.first.column(), r.last.column(), widths);
    }
    layOut(list, [&](int c) { return std::max(list->header()->sectionSizeHint(c), widths[size_t(c)]); });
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
    if (ResizeWatch* w = watchOf(list))
        w->forget();
    const QList<int> amounts = intList(list, AmountColumns);
    if (!amounts.isEmpty()) {
        const QSignalBlocker quiet(list->model());
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            for (int c : amounts)
                (*it)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    layOut(list, [list](int c) { return neededWidth(list, c); });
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
