#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QBoxLayout;
class QDialog;
class QFormLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace errortrap {
class Procedure;
}

// What the dictionary windows (the classification, the groups, the tasks and the units) and
// the lists of resolutions, charts and accounting systems built like them have in common:
// their look, the report-style list with keyed rows, the grey of a withdrawn row, the search
// over a list and the edit boxes that never cut a stored text.
namespace dictionary {

// RGB 190,190,190: the fore colour of a withdrawn row in every column.
QColor withdrawnColour();

// The common look: background RGB(82, 123, 173), white label texts, flat buttons with
// white text on RGB(95, 126, 186) that turn RGB(66, 119, 198) under the mouse. It is
// look::applyBlueLook (widgets/WindowLook.h), which keeps it out of the dialogs the window opens.
void applyDictionaryLook(QWidget* window);

// Window flags of a fixed-size dialog with a title and a close box only.
Qt::WindowFlags fixedDialogFlags();

// The dictionary dialogs' own name, caption, modality and the common look. Without a
// caption the dialog sets its own later, when it knows what it edits.
void setUpDialog(QDialog* dialog, const char* objectName, const QString& caption);
void setUpDialog(QDialog* dialog, const char* objectName);

// What Enter does while a button other than the default one has the focus: the classification
// windows always press their default button, the windows of groups, tasks and units press
// the focused one, as a plain dialog button does.
enum class EnterKey { DefaultButton, FocusedButton };

// A button of the common look, by default never a default button of its window.
QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption,
                        EnterKey enter = EnterKey::DefaultButton);

// The OK ("&OK    ", the default button) and "&Anuluj" buttons of an edit dialog, at the
// right of the row returned.
QBoxLayout* makeOkCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel,
                         EnterKey enter = EnterKey::DefaultButton);

// What stands above the list of a list window: a widget or a row of its own.
class AboveList {
public:
    AboveList(QWidget* widget) : widget_(widget) {}
    AboveList(QLayout* layout) : layout_(layout) {}
    void addTo(QBoxLayout* column) const;

private:
    QWidget* widget_ = nullptr;
    QLayout* layout_ = nullptr;
};

// The column of a list window: what stands above the list, the list, and the row of
// buttons with `left` at its left and the close button alone at its right.
void layOutListWindow(QDialog* window, std::initializer_list<AboveList> above, QTreeWidget* list,
                      std::initializer_list<QPushButton*> left, QPushButton* close);

// The find box "txtSearch" and its "&Szukaj" button "cmdSearch" of a list window.
void makeSearchBox(QWidget* parent, QLineEdit*& box, QPushButton*& button);

// A list row whose key and tag live in its first column and which sorts, as text, the
// Polish way on the column the list is sorted by.
class DictionaryRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// A report-style list view: the given column headers, whole rows selected one at a time.
QTreeWidget* makeReportList(QWidget* parent, const char* objectName, const QStringList& headers);

// Adds a row with its key ("D12") at the end of the list.
QTreeWidgetItem* addRow(QTreeWidget* list, const QString& key);
QString keyOf(const QTreeWidgetItem* row);
// The row's id: its key without its first letter.
std::int32_t idOf(const QTreeWidgetItem* row);
QTreeWidgetItem* rowByKey(const QTreeWidget* list, const QString& key);

// The tag of a row: a withdrawn flag, -1 or 0.
void setTag(QTreeWidgetItem* row, std::int16_t tag);
std::int16_t tagOf(const QTreeWidgetItem* row);

// Grey RGB 190,190,190 on every column of a withdrawn row, black on a row in use.
void setRowWithdrawn(QTreeWidgetItem* row, bool withdrawn);

// The selected row, or nullptr.
QTreeWidgetItem* selectedRow(const QTreeWidget* list);
// Makes the row the only selected one and brings it into view.
void selectRow(QTreeWidgetItem* row);

// Sorts the list by its first column, ascending.
void sortByFirstColumn(QTreeWidget* list);

// The find button of a dictionary list: from the selected row on (the row itself not
// counting), then once more from the first row, which is selected first and counts. A
// hit becomes the only selected row, is brought into view and the list takes the focus.
// Returns the hit's number from 1, 0 when neither pass found one (the first row is then
// left selected).
std::int32_t searchList(QTreeWidget* list, const QString& text, bool wholeText, bool matchCase);

// The "Usuń " of a list whose rows other tables may name: the selected row is removed,
// after the user's yes, only when `countUses` finds it named nowhere; `remove` says false
// when another copy named it in between, and then `cannotRemove` is shown as well. The
// count and the delete are the steps 10 and 20 of the caller's procedure. Nothing stands
// selected afterwards.
void removeSelectedRow(errortrap::Procedure& proc, QTreeWidget* list, const QString& cannotRemove,
                       const QString& confirm, const std::function<std::int64_t(std::int32_t)>& countUses,
                       const std::function<bool(std::int32_t)>& remove);

// A several-line text box that takes at most maxLength characters by typing or pasting.
// A stored text longer than that (some names of the delivered classification are) is
// shown whole by setStoredText, and the box then takes up to that length, so that
// confirming a dialog without a change writes back exactly what was stored.
class BoundedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit BoundedTextEdit(int maxLength, QWidget* parent = nullptr);

    void setStoredText(const QString& text);
    QString text() const { return toPlainText(); }
    int maxLength() const { return maxLength_; }
    int effectiveLimit() const { return limit_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    int room() const;

    int maxLength_;
    int limit_;
};

// The one-line counterpart: the box's limit grows to hold the stored text whole.
void setStoredText(QLineEdit* box, int maxLength, const QString& text);

// A one-line box of the given name and limit, added to the form under its label (UTF-8).
QLineEdit* addLineRow(QFormLayout* form, QWidget* parent, const char* objectName, const char* label, int maxLength);

// The column of the task and unit dialogs: the form above the OK and Cancel row, at least
// 460 pixels wide.
void layOutRecordDialog(QDialog* dialog, QFormLayout* form, QBoxLayout* buttons);

}  // namespace dictionary
