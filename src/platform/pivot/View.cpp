/*
 * Shows a cube as a grid with draggable dimension buttons around it, and turns what the user does
 * into calls on the cube. Control runs in a circle: a drop, a ticked list or a filter changes the
 * cube, its listener calls View::cubeChanged, and that resets the model, sets spans and widths and
 * rebuilds the buttons. The widgets keep no copy of the table; the model reads each cell from the
 * cube when asked. The flag fitting_ separates widths set by the view from widths dragged by the
 * user, and only the latter go back into the cube. On a transposed cube the row and column bars
 * trade contents, in cubeChanged for display and in dropDimension for the way back.
 */
#include "platform/pivot/View.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace pivot {

namespace {

// The headings' ground and the dimension titles' ground of the view.
const QColor HeadingGround(0x52, 0x7B, 0xAD);
const QColor TitleGround(0x3C, 0x59, 0x7D);
const QColor GridColor(0xD4, 0xD0, 0xC8);

// A dimension's button: a click opens its value list, a drag carries it to another area.
const QString FilteredMark = QStringLiteral(" (filtr)");

// Caption, filter mark and style are settled once in the constructor. A changed filter shows
// because cubeChanged has the bars build new buttons, not because a button updates itself.
class DimButton : public QPushButton {
public:
    DimButton(View& view, const QString& field, const QString& caption, QWidget* parent)
        : QPushButton(caption, parent), view_(view), field_(field)
    {
        // AreaBar::button finds the button by this name; the text would not do, as it is a caption
        // and may carry the filter mark.
        setObjectName(field);
        setFlat(false);
        // A filtered dimension says so: the totals leave out what its filter excludes.
        const QStringList excluded = view.cube().filteredValues(field);
        if (excluded.isEmpty()) {
            setStyleSheet(QStringLiteral("QPushButton { color: white; background: #3C597D; border: 1px solid #7D9FC8;"
                                         " padding: 2px 8px; }"));
        } else {
            setText(caption + FilteredMark);
            constexpr int Listed = 10;
            QString tip = QStringLiteral("Filtr pomija: ") + QStringList(excluded.mid(0, Listed)).join(QStringLiteral(", "));
            // With 13 excluded values the tooltip lists the first 10 and ends in "i 3 innych";
            // with exactly 10 it has no such ending.
            if (excluded.size() > Listed)
                tip += QStringLiteral(" i %1 innych").arg(excluded.size() - Listed);
            setToolTip(tip);
            // The thicker border is made up for by less padding (2+1 = 1+2 down, 2+7 = 1+8
            // across), so the frame takes the same room whether filtered or not.
            setStyleSheet(QStringLiteral("QPushButton { color: white; background: #3C597D; border: 2px solid #F0C000;"
                                         " padding: 1px 7px; font-style: italic; }"));
        }
        connect(this, &QPushButton::clicked, this, [this] { view_.showFilter(field_); });
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Kept in the button's own coordinates, as the start from which mouseMoveEvent measures.
        // The base class still gets the press, without which no click would follow.
        if (e->button() == Qt::LeftButton)
            pressAt_ = e->position().toPoint();
        QPushButton::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Until the pointer has gone the platform's drag distance this is still a click, so a
        // slightly shaky hand opens the filter list and does not start a drag.
        if (!(e->buttons() & Qt::LeftButton)
            || (e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) {
            QPushButton::mouseMoveEvent(e);
            return;
        }
        // The drag takes over the mouse, so the button might not see the release; raised here, it
        // neither stays drawn as pressed nor counts the gesture as a click.
        setDown(false);
        auto* mime = new QMimeData;
        // The payload is the field's name in UTF-8, which AreaBar::dropEvent decodes again; both
        // ends must keep the same encoding.
        mime->setData(View::MimeType, field_.toUtf8());
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(grab());
        // exec runs until the drop is over, and the drop may already have replaced this button in
        // its bar. For that reason no member is used after it.
        drag->exec(Qt::MoveAction);
    }

private:
    View& view_;
    QString field_;
    QPoint pressAt_;
};

}  // namespace

// ---- Model --------------------------------------------------------------------------

Model::Model(Cube& cube, QObject* parent) : QAbstractTableModel(parent), cube_(cube) {}

// A table has no child rows, so a valid parent gets 0, as Qt expects of table models.
int Model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cube_.table().rowCount(); }
int Model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cube_.table().columnCount(); }

QVariant Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Table& t = cube_.table();
    // Decided by position, not by the cell's kind: with 2 header rows and 1 header column, (1, 5)
    // and (7, 0) are headers and (2, 1) is the first value.
    const bool header = index.row() < t.headerRows() || index.column() < t.headerColumns();
    switch (role) {
    case Qt::DisplayRole:
        return t.text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        if (header)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    case Qt::ToolTipRole: {
        // A caption cut by its column shows whole here.
        const QString text = t.text(index.row(), index.column());
        return header && !text.isEmpty() ? QVariant(text) : QVariant();
    }
    case Qt::BackgroundRole:
        return header ? QBrush(HeadingGround) : QBrush(Qt::white);
    case Qt::ForegroundRole:
        return header ? QBrush(Qt::white) : QBrush(QApplication::palette().color(QPalette::WindowText));
    case Qt::FontRole: {
        // The same test picks the bold metrics in fitColumns; if the two part ways, bold text is
        // measured too narrow and gets cut.
        const Cell c = t.cell(index.row(), index.column());
        if (c.total || c.kind == Cell::Kind::Corner) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    default:
        return {};
    }
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range take Qt's default, so the cell lookups below run
    // only with a valid column.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Table& t = cube_.table();
    if (role == Qt::DisplayRole) {
        if (t.headerRows() == 0)
            return {};
        // A caption spanning several columns stands in the cell where it starts.
        for (int r = t.headerRows() - 1; r >= 0; --r)
            for (int c = section; c >= 0; --c) {
                // A covered cell (0, 0) sends the search left to where the span starts. For
                // section 5 under a caption at column 3 spanning 3, columns 5 and 4 are skipped
                // and 3 + 3 > 5 gives its text. A start cell that is empty or ends too early
                // breaks off, and the header row above is tried.
                const Cell cell = t.cell(r, c);
                if (cell.columnSpan == 0 && cell.rowSpan == 0)
                    continue;
                if (c + cell.columnSpan > section && !cell.text.isEmpty())
                    return cell.text;
                break;
            }
        return {};
    }
    if (role == Qt::ToolTipRole) {
        // Collected from the top header row down, with a caption equal to the one just above left
        // out: A, A, B becomes "A / B". View::columnKey uses this text as the key of dragged
        // widths, so another separator or order would lose the widths already kept.
        QStringList path;
        for (int r = 0; r < t.headerRows(); ++r)
            for (int c = section; c >= 0; --c) {
                const Cell cell = t.cell(r, c);
                if (cell.columnSpan == 0 && cell.rowSpan == 0)
                    continue;
                if (c + cell.columnSpan > section && !cell.text.isEmpty() && (path.isEmpty() || path.back() != cell.text))
                    path << cell.text;
                break;
            }
        return path.isEmpty() ? QVariant() : QVariant(path.join(QStringLiteral(" / ")));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QSize Model::span(int row, int column) const
{
    const Cell c = cube_.table().cell(row, column);
    // QSize takes the width first, so columns come before rows: a caption over three columns gives
    // (3, 1).
    return {c.columnSpan, c.rowSpan};
}

void Model::refresh()
{
    // The model stores nothing itself, so an empty reset is enough to make the attached view read
    // everything again. Selection and persistent indexes do not survive it.
    beginResetModel();
    endResetModel();
}

// ---- AreaBar ------------------------------------------------------------------------

AreaBar::AreaBar(View& view, int area, QWidget* parent) : QFrame(parent), view_(view), area_(area)
{
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    // Keeps an empty bar tall enough to drop a dimension into.
    setMinimumHeight(28);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(4, 2, 4, 2);
    layout_->setSpacing(4);
    // This stretch stays the last item for good. It pushes the buttons left, and the loops over
    // the layout stop one short of count() because of it.
    layout_->addStretch(1);
}

void AreaBar::setDimensions(const QStringList& fields)
{
    while (layout_->count() > 1) {
        QLayoutItem* item = layout_->takeAt(0);
        if (QWidget* w = item->widget()) {
            // A dragged button may still be on the stack: it goes once the event is over.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item but not its widget, so the two are disposed of
        // separately.
        delete item;
    }
    // Counting up from 0 inserts the buttons in the order of the list and before the stretch.
    int at = 0;
    for (const QString& f : fields)
        layout_->insertWidget(at++, new DimButton(view_, f, view_.cube().caption(f), this));
}

// Null when the bar has no such dimension. Buttons waiting for deletion have already left the
// layout and are not found.
QPushButton* AreaBar::button(const QString& field) const
{
    for (int i = 0; i < layout_->count() - 1; ++i)
        if (auto* b = qobject_cast<QPushButton*>(layout_->itemAt(i)->widget()); b && b->objectName() == field)
            return b;
    return nullptr;
}

int AreaBar::indexAt(int x) const
{
    // The drop goes behind the last button whose centre lies left of x. With centres at 30, 90 and
    // 150, x = 10 gives 0, x = 100 gives 2 and x = 200 gives 3; an empty bar gives 0.
    int index = 0;
    for (int i = 0; i < layout_->count() - 1; ++i)
        if (QWidget* w = layout_->itemAt(i)->widget(); w && x > w->geometry().center().x())
            index = i + 1;
    return index;
}

void AreaBar::dragEnterEvent(QDragEnterEvent* e)
{
    // Drags without the pivot's own format are not accepted.
    if (e->mimeData()->hasFormat(View::MimeType))
        e->acceptProposedAction();
}

void AreaBar::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(View::MimeType))
        e->acceptProposedAction();
}

void AreaBar::dropEvent(QDropEvent* e)
{
    const QString field = QString::fromUtf8(e->mimeData()->data(View::MimeType));
    int index = indexAt(e->position().toPoint().x());
    // Moving right within the same bar: the button itself leaves its old place first.
    const QStringList mine = view_.cube().area(area_);
    // If the cube's area holds A, B, C and A is dropped past B, index is 2 and from is 0, so index
    // becomes 1 and the order B, A, C. A dimension from elsewhere has from = -1 and keeps its
    // index.
    const int from = mine.indexOf(field);
    if (from >= 0 && from < index)
        --index;
    e->acceptProposedAction();
    view_.dropDimension(field, area_, index);
}

// ---- View ---------------------------------------------------------------------------

View::View(QWidget* parent) : QWidget(parent)
{
    model_ = new Model(cube_, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("pivotTable"));
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(20);
    // The captions stand over the columns, which the user widens by dragging their edges.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    table_->horizontalHeader()->setMinimumSectionSize(24);
    // A width the user drags stays with its column until dragged again.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Pixels become twips at 15 to one, so 100 pixels are kept as 1500; from 2185 pixels on
        // the cap of 32767 applies. fitColumns divides by the same 15, so the two must change
        // together.
        if (!fitting_)
            cube_.setColumnWidth(columnKey(column), std::min(size * 15, 32767));
    });
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setStyleSheet(QStringLiteral("QTableView { gridline-color: #C8D0D4; background: #7495BC; }"));

    outside_ = new AreaBar(*this, OutsideArea, this);
    columns_ = new AreaBar(*this, ColumnArea, this);
    rows_ = new AreaBar(*this, RowArea, this);
    outside_->setObjectName(QStringLiteral("outsideArea"));
    columns_->setObjectName(QStringLiteral("columnArea"));
    rows_->setObjectName(QStringLiteral("rowArea"));
    facts_ = new QPushButton(cube_.valuesCaption(), this);
    facts_->setObjectName(QStringLiteral("factsButton"));
    connect(facts_, &QPushButton::clicked, this, [this] { showFacts(); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Poza tabelą:")), 0, 0);
    grid->addWidget(outside_, 0, 1);
    grid->addWidget(facts_, 1, 0);
    grid->addWidget(columns_, 1, 1);
    grid->addWidget(label(QStringLiteral("Wiersze:")), 2, 0);
    grid->addWidget(rows_, 2, 1);
    grid->addWidget(table_, 3, 0, 1, 2);
    // The table takes all spare height and the bars' column all spare width; the labels and
    // buttons keep their own size.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    // Set only now that the widgets exist, as cubeChanged uses all of them. The call after it
    // fills the view the first time, since the listener reports only later changes.
    cube_.setChangeListener([this] { cubeChanged(); });
    cubeChanged();
}

// The listener holds a pointer to this view, so it is taken out before the members go.
View::~View() { cube_.setChangeListener({}); }

AreaBar* View::areaBar(int area) const
{
    switch (area) {
    case RowArea:
        return rows_;
    case ColumnArea:
        return columns_;
    // Any value other than 0 and 1 ends here, -1 included, so the result is not null.
    default:
        return outside_;
    }
}

void View::cubeChanged()
{
    {
        // The header's own sizing while the table is laid out again is no drag.
        const QScopedValueRollback<bool> quiet(fitting_, true);
        // The reset comes first, since spans and widths are set by the row and column numbers of
        // the new table. Without the flag above, each width fitColumns sets would be stored as
        // dragged, and columns would no longer fit their contents.
        model_->refresh();
        applySpans();
        fitColumns();
    }
    const bool t = cube_.transposed();
    // On a transposed cube the column dimensions run down the side of the table, so they go into
    // the row bar. dropDimension makes the same exchange in reverse.
    rows_->setDimensions(cube_.area(t ? ColumnArea : RowArea));
    columns_->setDimensions(cube_.area(t ? RowArea : ColumnArea));
    outside_->setDimensions(cube_.area(OutsideArea));
    facts_->setText(cube_.valuesCaption());
}

void View::applySpans()
{
    // Spans of the former layout would otherwise stay and join cells that no longer belong
    // together.
    table_->clearSpans();
    const Table& t = cube_.table();
    const auto spanAt = [&](int r, int c) {
        const Cell cell = t.cell(r, c);
        // Plain cells (1, 1) and covered ones (0, 0) need no call; the span is set once, from the
        // cell where it starts.
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            table_->setSpan(r, c, cell.rowSpan, cell.columnSpan);
    };
    for (int r = 0; r < t.headerRows(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            spanAt(r, c);
    // Starts below the header rows, so the corner is not visited twice, and stops at the header
    // columns, so value cells are not looked at for spans.
    for (int r = t.headerRows(); r < t.rowCount(); ++r)
        for (int c = 0; c < t.headerColumns(); ++c)
            spanAt(r, c);
}

QString View::columnKey(int column) const
{
    const QString path = model_->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    // The key follows the captions, so a width moves along with its column, and columns with equal
    // captions share one. A column without captions falls back to its number, such as "#3".
    return path.isEmpty() ? QStringLiteral("#%1").arg(column) : path;
}

void View::fitColumns()
{
    // Three sources give the width, each overriding the one before: the measured text, the fact's
    // width from the layout, then the width the user dragged.
    const Table& t = cube_.table();
    const QStringList facts = cube_.shownFacts();
    const int perEntry = std::max<int>(1, int(facts.size()));
    const QFontMetrics plain(table_->font());
    QFont boldFont = table_->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    const QFontMetrics head(table_->horizontalHeader()->font());
    constexpr int Padding = 14;      // the cell's margins and grid line
    constexpr int MaxWidth = 420;    // a longer caption is cut and shows whole in its tooltip
    constexpr int ScannedRows = 2000;
    std::vector<int> widths(size_t(t.columnCount()), 40);
    // Bounds the measuring on long tables; a wider text further down does not widen its column.
    const int rows = std::min(t.rowCount(), t.headerRows() + ScannedRows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < t.columnCount(); ++c) {
            const Cell cell = t.cell(r, c);
            // A caption across several columns has the room of all of them, so it must not widen
            // the first alone; covered cells, with span 0, drop out as well.
            if (cell.columnSpan != 1 || cell.text.isEmpty())
                continue;
            const QFontMetrics& fm = cell.total || cell.kind == Cell::Kind::Corner ? bold : plain;
            widths[size_t(c)] = std::max(widths[size_t(c)], fm.horizontalAdvance(cell.text) + Padding);
        }
    for (int c = 0; c < t.columnCount(); ++c) {
        int w = std::max(widths[size_t(c)], head.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) + Padding);
        // Limits the measured width only; a kept or dragged width applied below may be larger than
        // this.
        w = std::min(w, MaxWidth);
        // A width kept in the layout file (twips) stands for every column of its fact.
        if (c >= t.headerColumns() && !facts.isEmpty() && !cube_.transposed()) {
            // Facts repeat in the same order under every column entry. With 2 header columns and 3
            // facts, column 6 gives (6 - 2) % 3 = 1, the second fact.
            const QString& fact = facts[(c - t.headerColumns()) % perEntry];
            if (cube_.factRealSet(fact) && cube_.factReal(fact) > 0)
                w = std::max(24, int(std::lround(cube_.factReal(fact) / 15.0)));
        }
        if (const int dragged = cube_.columnWidth(columnKey(c)); dragged > 0)
            w = std::max(24, int(std::lround(dragged / 15.0)));
        table_->setColumnWidth(c, w);
    }
}

void View::dropDimension(const QString& field, int area, int index)
{
    // The bars show the table as it stands, so a transposed cube swaps them back.
    if (cube_.transposed() && area != OutsideArea)
        area = area == RowArea ? ColumnArea : RowArea;
    // Nothing is redrawn here: the cube's listener brings the view up to date.
    cube_.moveDimension(field, area, index);
}

namespace {

// items holds the keys and texts what is shown for them, so both must have the same length; ticked
// refers to keys. The function returns while the dialog is still open, so apply runs later and
// must not capture the caller's locals by reference. Cancel changes nothing.
QDialog* checkList(QWidget* owner, const QString& title, const QStringList& items, const QStringList& texts,
                   const QStringList& ticked, std::function<void(const QStringList& unticked, const QStringList& ticked)> apply)
{
    auto* dialog = new QDialog(owner);
    dialog->setObjectName(QStringLiteral("pivotList"));
    // Closing deletes the dialog, so a caller may use the returned pointer only while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto* list = new QListWidget(dialog);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(texts[i], list);
        // The key travels with the entry, so OK reports the real value even where the text
        // differs, as with "(puste)" for an empty one.
        item->setData(Qt::UserRole, items[i]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(items[i]) ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [=] {
        QStringList off, on;
        for (int i = 0; i < list->count(); ++i)
            (list->item(i)->checkState() == Qt::Checked ? on : off) << list->item(i)->data(Qt::UserRole).toString();
        // The ticks have been read by now, so apply works on its own lists and not on the closing
        // dialog.
        dialog->accept();
        apply(off, on);
    });
    dialog->resize(280, 360);
    dialog->open();
    return dialog;
}

}  // namespace

QDialog* View::showFilter(const QString& dimension)
{
    // Excluded values are listed too, only unticked; that is how the user brings them back.
    const QStringList values = cube_.members(dimension);
    QStringList shown;
    const QStringList excluded = cube_.filteredValues(dimension);
    for (const QString& v : values)
        if (!excluded.contains(v))
            shown << v;
    QStringList texts = values;
    for (QString& t : texts)
        if (t.isEmpty())
            t = QStringLiteral("(puste)");
    return checkList(this, cube_.caption(dimension), values, texts, shown,
                     [this, dimension](const QStringList& off, const QStringList&) {
                         // Values the data no longer holds stay excluded.
                         QStringList keep = cube_.filteredValues(dimension);
                         const QStringList present = cube_.members(dimension);
                         // With A and X excluded and only A and B in the data, keep shrinks to X.
                         // If the user then unticks B and ticks A, off is B and the new filter is
                         // X, B.
                         keep.erase(std::remove_if(keep.begin(), keep.end(),
                                                   [&](const QString& v) { return present.contains(v); }),
                                    keep.end());
                         cube_.setFilteredValues(dimension, keep + off);
                     });
}

QDialog* View::showFacts()
{
    const QStringList all = cube_.facts();
    QStringList texts;
    for (const QString& f : all)
        texts << cube_.caption(f);
    return checkList(this, cube_.valuesCaption(), all, texts, cube_.shownFacts(),
                     [this](const QStringList& off, const QStringList& on) {
                         // Hiding comes first, so a fact shown afterwards finds its place among
                         // those that stay. Each call is a change of its own, so one OK may lay
                         // the table out more than once.
                         for (const QString& f : off)
                             cube_.setFactFlag(f, false);
                         for (const QString& f : on)
                             cube_.setFactFlag(f, true);
                     });
}

}  // namespace pivot
