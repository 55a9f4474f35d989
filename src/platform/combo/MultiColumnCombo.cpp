/*
 * Joins a line edit, an arrow button and a popup tree into one control that speaks in 1-based rows
 * and columns, while Qt's are 0-based. Rows live in the tree alone; the control adds the widths in
 * twips, the current row and whether the list is open. dropDown sizes the list and shows it,
 * choose copies a row's first cell into the text, and closeList hands the focus back. The event
 * filter sits on both the edit and the list, so it decides which keys go where and which focus
 * changes count as entering or leaving.
 */
#include "platform/combo/MultiColumnCombo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A twip is 1/1440 inch, so 15 make a pixel at 96 dpi. The division drops the rest: 100 twips give
// 6 pixels.
constexpr int pixels(int twips)
{
    return twips / 15;
}

}  // namespace

MultiColumnCombo::MultiColumnCombo(QWidget* parent) : QWidget(parent)
{
    edit_ = new QLineEdit(this);
    button_ = new QToolButton(this);
    button_->setArrowType(Qt::DownArrow);
    // A button that took the focus would pull it out of the text on each click and make the filter
    // report lostFocus.
    button_->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit_, 1);
    row->addWidget(button_);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    list_ = new QTreeWidget(this);
    // The popup flag makes the list a window of its own, not clipped by the control, which stays
    // its parent and owner.
    list_->setWindowFlags(Qt::Popup);
    list_->setRootIsDecorated(false);
    list_->setHeaderHidden(true);
    list_->setUniformRowHeights(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->setStretchLastSection(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this, the press that closes the list could be replayed to the arrow button beneath
    // it and open the list again.
    list_->setAttribute(Qt::WA_NoMouseReplay);
    list_->installEventFilter(this);
    list_->hide();

    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, [this] { emit changed(); });
    connect(button_, &QToolButton::clicked, this, [this] {
        emit buttonClicked();
        if (isDroppedDown())
            closeList();
        else
            dropDown();
    });
    // An item the list does not hold has index -1, so choose gets 0 and only closes the list.
    connect(list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { choose(list_->indexOfTopLevelItem(item) + 1); });
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { choose(list_->indexOfTopLevelItem(item) + 1); });
}

MultiColumnCombo::~MultiColumnCombo() = default;

QString MultiColumnCombo::text() const
{
    return edit_->text();
}

void MultiColumnCombo::setText(const QString& text)
{
    edit_->setText(text);
}

void MultiColumnCombo::setMaxLength(int length)
{
    edit_->setMaxLength(length);
}

int MultiColumnCombo::maxLength() const
{
    return edit_->maxLength();
}

void MultiColumnCombo::setColumnCount(int columns)
{
    list_->setColumnCount(columns);
}

int MultiColumnCombo::columnCount() const
{
    return list_->columnCount();
}

void MultiColumnCombo::setColumnWidth(int column, int twips)
{
    if (column < 1)
        return;
    // Skipped columns are recorded as 0: setting column 3 first makes columnWidth(1) and
    // columnWidth(2) return 0, though the list has not hidden them.
    if (int(widths_.size()) < column)
        widths_.resize(std::size_t(column), 0);
    widths_[std::size_t(column - 1)] = twips;
    list_->setColumnWidth(column - 1, pixels(twips));
    list_->setColumnHidden(column - 1, twips == 0);
}

int MultiColumnCombo::columnWidth(int column) const
{
    return column >= 1 && column <= int(widths_.size()) ? widths_[std::size_t(column - 1)] : 0;
}

void MultiColumnCombo::setListWidth(int twips)
{
    listWidth_ = twips;
}

int MultiColumnCombo::addRow(const QString& text)
{
    // The list as parent appends the item and owns it, so the count afterwards is the new row's
    // 1-based number.
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, text);
    return list_->topLevelItemCount();
}

QString MultiColumnCombo::cell(int row, int column) const
{
    // A row out of range, 0 included, gives a null item and so an empty text.
    const QTreeWidgetItem* item = list_->topLevelItem(row - 1);
    return item ? item->text(column - 1) : QString();
}

void MultiColumnCombo::setCell(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = list_->topLevelItem(row - 1))
        item->setText(column - 1, text);
}

void MultiColumnCombo::clearRows()
{
    list_->clear();
    // The remembered number would otherwise point into rows added later.
    currentRow_ = 0;
}

int MultiColumnCombo::rowCount() const
{
    return list_->topLevelItemCount();
}

// Compares case-sensitively from the top, so the first of several equal rows wins.
int MultiColumnCombo::findExact(const QString& text)
{
    const int n = list_->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        if (list_->topLevelItem(i)->text(0) == text) {
            currentRow_ = i + 1;
            return currentRow_;
        }
    return 0;
}

void MultiColumnCombo::dropDown()
{
    if (list_->topLevelItemCount() == 0)
        return;
    // The font here is wider than the one the widths were laid down for: a symbol is never cut.
    const QAbstractItemView* view = list_;
    int columnsWidth = 0;
    int last = -1;
    for (int c = 0; c < list_->columnCount(); ++c) {
        if (list_->isColumnHidden(c))
            continue;
        // The first column grows to its longest text plus 8 pixels when the set width is smaller.
        if (c == 0)
            list_->setColumnWidth(0, qMax(pixels(columnWidth(1)), view->sizeHintForColumn(0) + 8));
        columnsWidth += list_->columnWidth(c);
        last = c;
    }
    const int rows = qMin(list_->topLevelItemCount(), 12);
    const QScreen* s = screen();
    // The last column (the names) as wide as its longest text, as far as the screen allows;
    // beyond that the texts end in "…". The frame and the scroll bar come on top.
    const int chrome = 2 * list_->frameWidth() +
                       (rows < list_->topLevelItemCount() ? list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_) : 0);
    // When the first column is the last visible one it was already widened above, hence last > 0.
    if (last > 0)
        columnsWidth += qMax(0, view->sizeHintForColumn(last) + 8 - list_->columnWidth(last));
    int width = qMax(pixels(listWidth_), columnsWidth + chrome);
    // With no list width and no visible column there is nothing to measure, so the list takes the
    // control's width.
    if (width <= chrome)
        width = this->width();
    if (s)
        width = qMin(width, s->availableGeometry().width());
    list_->setTextElideMode(Qt::ElideRight);
    // The rows as the list draws them, so that the last one shown is a whole one.
    const int drawn = list_->sizeHintForRow(0);
    const int rowHeight = drawn > 0 ? drawn : list_->fontMetrics().height() + 4;
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    const QRect area = s ? s->availableGeometry() : QRect(field.left(), field.top(), width, 1 << 16);
    list_->setGeometry(listGeometry(field, width, rows, rowHeight, list_->frameWidth() + 1, area));
    if (currentRow_ > 0)
        list_->setCurrentItem(list_->topLevelItem(currentRow_ - 1));
    else if (int found = findExact(text()); found > 0)
        list_->setCurrentItem(list_->topLevelItem(found - 1));
    // Set before show and setFocus, because the edit's FocusOut arrives during them and the filter
    // then keeps quiet about lostFocus.
    listOpen_ = true;
    list_->show();
    list_->setFocus(Qt::PopupFocusReason);
}

QRect MultiColumnCombo::listGeometry(const QRect& field, int width, int rows, int rowHeight, int frame,
                                     const QRect& area)
{
    // With 12 rows of 20 and a frame of 2, 244 pixels are wanted. If the larger side has 150, the
    // 146 inside the frame hold 7 rows, so the height is 144.
    const int wanted = rows * rowHeight + 2 * frame;
    const int below = area.bottom() + 1 - (field.bottom() + 1);
    const int above = field.top() - area.top();
    int x = field.left();
    if (x + width > area.right() + 1)
        x = qMax(area.left(), area.right() + 1 - width);
    // Whole rows only, so that the last one shown is not cut in half.
    auto fitting = [&](int room) { return qMin(wanted, qMax(rowHeight, (room - 2 * frame) / rowHeight * rowHeight) + 2 * frame); };
    if (wanted <= below || below >= above)
        return QRect(x, field.bottom() + 1, width, fitting(below));
    const int height = fitting(above);
    return QRect(x, field.top() - height, width, height);
}

bool MultiColumnCombo::typesIntoText(const QKeyEvent& e)
{
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (e.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        // Enter, Tab and the up and down arrows carry no printable text, so they stay with the
        // list.
        return !e.text().isEmpty() && e.text().front().isPrint();
    }
}

void MultiColumnCombo::followText()
{
    const QString typed = text();
    QTreeWidgetItem* match = nullptr;
    // Each text begins with an empty one, so without this test an empty field would highlight the
    // first row.
    if (!typed.isEmpty())
        for (int i = 0; i < list_->topLevelItemCount() && !match; ++i)
            if (list_->topLevelItem(i)->text(0).startsWith(typed, Qt::CaseInsensitive))
                match = list_->topLevelItem(i);
    // Clearing the current row matters for Enter, which then keeps the typed text.
    list_->setCurrentItem(match);
    if (match)
        list_->scrollToItem(match);
    else
        list_->clearSelection();
}

bool MultiColumnCombo::isDroppedDown() const
{
    return list_->isVisible();
}

void MultiColumnCombo::choose(int row)
{
    if (row > 0) {
        currentRow_ = row;
        setText(cell(row, 1));
    }
    closeList();
}

void MultiColumnCombo::closeList()
{
    list_->hide();
    // The popup reason tells the filter that this is a return from the list, so it emits no
    // gotFocus.
    edit_->setFocus(Qt::PopupFocusReason);
    listOpen_ = false;
}

bool MultiColumnCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_) {
        // The popup can also be hidden without closeList, and a flag left set would suppress later
        // lostFocus signals.
        if (event->type() == QEvent::Hide)
            listOpen_ = false;
        // A click beside the open list only closes it; the text keeps the focus.
        if (event->type() == QEvent::MouseButtonPress &&
            !list_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            closeList();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            if (e->key() == Qt::Key_Escape) {
                closeList();
                return true;
            }
            // Typing goes on in the text while the list is open, and the list follows it.
            if (typesIntoText(*e)) {
                // The event passes this same filter again as the edit's, so keyDown is emitted for
                // keys typed with the list open too.
                QCoreApplication::sendEvent(edit_, e);
                followText();
                return true;
            }
            // Enter with no row matching what was typed keeps the typed text.
            if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !list_->currentItem()) {
                closeList();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Coming back from our own list is not entering the control.
        if (const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
            emit gotFocus();
        break;
    case QEvent::FocusOut:
        // A message box or another program taking the focus is not leaving the control.
        if (!listOpen_ && !list_->isVisible() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            emit lostFocus();
        break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        const int key = e->key();
        // The keypad flag says where a key sits, and leaving it in would make the comparison with
        // plain Alt fail for such a Down key.
        const Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
        emit keyDown(key, shift);
        // Enter has no meaning of its own in the field, and the window decides what
        // Alt+Down does; neither goes further up.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Down && shift == Qt::AltModifier))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
