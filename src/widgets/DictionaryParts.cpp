/*
 * Builds what the dictionary windows share: dialogs and their buttons, flat lists, text boxes with
 * a length limit, and the search and removal of rows. A row carries a hidden key and a numeric tag
 * in its first column, and the record's id is read back out of the key. Lookup and search walk
 * top-level rows only, so the lists must stay flat. Removal goes from the selected row to its id,
 * a count of uses, a question and the caller's delete, and the row leaves the list last.
 */
#include "widgets/DictionaryParts.h"

#include "library/modLibrary.h"
#include "platform/db/JetSql.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/WindowLook.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace dictionary {

namespace {

// Both roles are kept on column 0, whichever column is being shown or sorted.
constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;

}  // namespace

QColor withdrawnColour()
{
    return QColor(190, 190, 190);
}

void applyDictionaryLook(QWidget* window)
{
    look::applyBlueLook(window);
}

Qt::WindowFlags fixedDialogFlags()
{
    return dialogs::fixedSizeFlags();
}

void setUpDialog(QDialog* dialog, const char* objectName, const QString& caption)
{
    dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    applyDictionaryLook(dialog);
}

// Leaves the window title as it stands, for the caller to set.
void setUpDialog(QDialog* dialog, const char* objectName)
{
    dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setModal(true);
    applyDictionaryLook(dialog);
}

QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption, EnterKey enter)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    // Left alone, a button of a dialog takes Enter while it has the focus.
    if (enter == EnterKey::DefaultButton)
        b->setAutoDefault(false);
    return b;
}

// The row comes back without a parent; the layout it is added to takes it over.
QBoxLayout* makeOkCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, EnterKey enter)
{
    ok = makeButton(dialog, "cmdOK", QStringLiteral("&OK    "), enter);
    ok->setDefault(true);
    cancel = makeButton(dialog, "cmdCancel", QStringLiteral("&Anuluj"), enter);
    // Without this, a box whose text fails its check could hold back a user who only wants to
    // cancel.
    dialogs::leavesUnchecked(cancel);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// The column takes over a layout given to it, so the same AboveList can be added only once.
void AboveList::addTo(QBoxLayout* column) const
{
    if (widget_)
        column->addWidget(widget_);
    else
        column->addLayout(layout_);
}

// Gives the window its layout, so it is to be called once, on a window that has none yet.
void layOutListWindow(QDialog* window, std::initializer_list<AboveList> above, QTreeWidget* list,
                      std::initializer_list<QPushButton*> left, QPushButton* close)
{
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : left)
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(window);
    for (const AboveList& a : above)
        a.addTo(layout);
    layout->addWidget(list);
    layout->addLayout(buttons);
}

void makeSearchBox(QWidget* parent, QLineEdit*& box, QPushButton*& button)
{
    box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtSearch"));
    button = makeButton(parent, "cmdSearch", QStringLiteral("&Szukaj"));
}

bool DictionaryRow::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* list = treeWidget();
    // Qt reports column -1 while the header shows no sort indicator, and a row outside a list has
    // no sort column at all; both cases compare by the first column, the one sortByFirstColumn
    // sorts.
    const int column = list ? list->sortColumn() : 0;
    return db::jet::comparePolish(text(column < 0 ? 0 : column), other.text(column < 0 ? 0 : column)) < 0;
}

QTreeWidget* makeReportList(QWidget* parent, const char* objectName, const QStringList& headers)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    list->header()->setStretchLastSection(true);
    // A click on a header does not re-sort the list; the order comes from the code.
    list->header()->setSectionsClickable(false);
    list->setAutoFillBackground(true);
    return list;
}

// The list owns the row and gets it at its end. Its texts are still empty, so sorting belongs
// after they are filled in.
QTreeWidgetItem* addRow(QTreeWidget* list, const QString& key)
{
    auto* row = new DictionaryRow(list);
    row->setData(0, KeyRole, key);
    return row;
}

QString keyOf(const QTreeWidgetItem* row)
{
    return row ? row->data(0, KeyRole).toString() : QString();
}

// Drops the key's first character and reads the rest: "k12" gives 12. A null row, or a rest that
// is no number, gives 0.
std::int32_t idOf(const QTreeWidgetItem* row)
{
    return std::int32_t(keyOf(row).mid(1).toLong());
}

QTreeWidgetItem* rowByKey(const QTreeWidget* list, const QString& key)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (keyOf(list->topLevelItem(i)) == key)
            return list->topLevelItem(i);
    return nullptr;
}

void setTag(QTreeWidgetItem* row, std::int16_t tag)
{
    row->setData(0, TagRole, int(tag));
}

// 0 stands both for no row and for a row whose tag was never set.
std::int16_t tagOf(const QTreeWidgetItem* row)
{
    return row ? std::int16_t(row->data(0, TagRole).toInt()) : std::int16_t(0);
}

void setRowWithdrawn(QTreeWidgetItem* row, bool withdrawn)
{
    const QBrush brush(withdrawn ? withdrawnColour() : QColor(Qt::black));
    // A row counts only the columns it holds data for, so the list's count is used where there is
    // one; cells still empty then get the colour as well.
    const int columns = row->treeWidget() ? row->treeWidget()->columnCount() : row->columnCount();
    for (int c = 0; c < columns; ++c)
        row->setForeground(c, brush);
}

QTreeWidgetItem* selectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// The row must already stand in a list, as its list is used without a check.
void selectRow(QTreeWidgetItem* row)
{
    QTreeWidget* list = row->treeWidget();
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    list->scrollToItem(row);
}

void sortByFirstColumn(QTreeWidget* list)
{
    list->sortItems(0, Qt::AscendingOrder);
}

std::int32_t searchList(QTreeWidget* list, const QString& text, bool wholeText, bool matchCase)
{
    // Positions count from 1, leaving 0 for "not found": 3 means topLevelItem(2). The second pass,
    // with the last flag set, runs only when the first finds nothing.
    std::int32_t found = modLibrary::findInList(list, text, wholeText, matchCase, false);
    if (found == 0)
        found = modLibrary::findInList(list, text, wholeText, matchCase, true);
    // A failed search returns before the selection and the focus are changed here.
    if (found == 0)
        return 0;
    QTreeWidgetItem* row = list->topLevelItem(found - 1);
    list->clearSelection();
    list->scrollToItem(row);
    list->setFocus();
    list->setCurrentItem(row);
    row->setSelected(true);
    return found;
}

BoundedTextEdit::BoundedTextEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(maxLength), limit_(maxLength)
{
    // Tab moves on to the next control, as in a one-line box, instead of typing a tab.
    setTabChangesFocus(true);
}

void BoundedTextEdit::setStoredText(const QString& text)
{
    // A stored text longer than the limit raises it for this text: 120 characters against 100 give
    // 120. Otherwise room() would be -20 and nothing could be typed until 21 characters were
    // deleted. A shorter text brings the limit back to maxLength_.
    limit_ = std::max(maxLength_, int(text.size()));
    setPlainText(text);
}

int BoundedTextEdit::room() const
{
    const int selected = int(textCursor().selectedText().size());
    // Selected characters count as free, since typing replaces them: limit 100, 98 present and 5
    // selected leave 100 - (98 - 5) = 7. The result is negative when the text is over the limit.
    return limit_ - (int(toPlainText().size()) - selected);
}

void BoundedTextEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    // Enter arrives as "\r", which is not printable but adds a line break, so it is counted too.
    // Ctrl and Alt combinations are commands and pass through.
    const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed == QLatin1String("\r"))
                         && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (inserts && room() < int(typed.size())) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

// Pasted and dropped text both arrive here. It goes in as plain text, cut to the room left: with
// 97 of 100 used, the first 3 characters are kept.
void BoundedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const int free = std::max(0, room());
    insertPlainText(source->text().left(free));
}

void BoundedTextEdit::inputMethodEvent(QInputMethodEvent* e)
{
    const int free = std::max(0, room());
    if (e->commitString().size() > free) {
        // Only the committed text is cut; the text still being composed and the replacement range
        // go on unchanged.
        QInputMethodEvent cut(e->preeditString(), e->attributes());
        cut.setCommitString(e->commitString().left(free), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void setStoredText(QLineEdit* box, int maxLength, const QString& text)
{
    // The limit must be raised before the text is set, because QLineEdit cuts a text longer than
    // its limit.
    box->setMaxLength(std::max(maxLength, int(text.size())));
    box->setText(text);
}

QLineEdit* addLineRow(QFormLayout* form, QWidget* parent, const char* objectName, const char* label, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setMaxLength(maxLength);
    form->addRow(new QLabel(QString::fromUtf8(label), parent), box);
    return box;
}

void layOutRecordDialog(QDialog* dialog, QFormLayout* form, QBoxLayout* buttons)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // A fixed frame, as every window of the dictionaries has: the window manager gives a
    // stretchable one a handle along its bottom edge.
    const QMargins m = layout->contentsMargins();
    // In a vertical layout a strut sets the least width inside the margins: with margins of 9 it
    // is 460 - 9 - 9 = 442, which makes the dialog at least 460 wide.
    layout->addStrut(460 - m.left() - m.right());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The row's pointer is held across both callbacks and the messages, so countUses and remove must
// not refill the list.
void removeSelectedRow(errortrap::Procedure& proc, QTreeWidget* list, const QString& cannotRemove,
                       const QString& confirm, const std::function<std::int64_t(std::int32_t)>& countUses,
                       const std::function<bool(std::int32_t)>& remove)
{
    QTreeWidgetItem* row = selectedRow(list);
    if (!row)
        return;
    const std::int32_t id = idOf(row);
    std::int64_t cnt = 0;
    // A step that reports failure ends the removal with the row still listed.
    if (!proc.step(10, [&] { cnt = countUses(id); }))
        return;
    if (cnt > 0) {
        ui::msgBox(cannotRemove);
        return;
    }
    if (ui::msgBox(confirm, ui::Buttons::YesNo, ui::Icon::None, {}, 1) != ui::Answer::Yes)
        return;
    bool removed = false;
    if (!proc.step(20, [&] { removed = remove(id); }))
        return;
    if (!removed) {
        // Another copy named the row between the count and the delete.
        ui::msgBox(cannotRemove);
        return;
    }
    // Deleting the item also takes it out of its list. It waits for remove to report success, so
    // that a record still stored does not vanish from view.
    delete row;
    // Nothing stands selected afterwards, so that a second "Usuń " never meets a row the
    // user did not choose.
    list->clearSelection();
    // Clearing the selection leaves the current row in place, and Qt may have moved that to a
    // neighbour of the deleted one.
    list->setCurrentItem(nullptr);
}

}  // namespace dictionary
