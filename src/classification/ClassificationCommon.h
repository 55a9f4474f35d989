#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <cstdint>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QWidget;

// What the dictionary windows of the classification, the groups, the tasks and the units
// have in common: their look, the report-style list with keyed rows, the grey of a
// withdrawn row, the search over a list and the edit boxes that never cut a stored text.
namespace classification {

// RGB 190,190,190: the fore colour of a withdrawn row in every column.
QColor withdrawnColour();

// The common look: background RGB(82, 123, 173), white label texts, flat buttons with
// white text on RGB(95, 126, 186) that turn RGB(66, 119, 198) under the mouse.
void applyDictionaryLook(QWidget* window);

// Window flags of a fixed-size dialog with a title and a close box only.
Qt::WindowFlags fixedDialogFlags();

// A flat button of the common look; never a default button of its window.
QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption);

// The OK ("&OK    ", the default button) and "&Anuluj" buttons of an edit dialog, at the
// right of the row returned.
QBoxLayout* makeOkCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

// The tab strip of the two sides of a paragraph dictionary, keyed "incomes" and "outlays",
// with the first tab selected. Building it raises no tab change: the window fills its list
// once, when it loads.
QTabBar* makeSideTabs(QWidget* parent, const QString& incomesCaption, const QString& outlaysCaption);
// The side of the selected tab's key: 0 for "incomes", -1 for "outlays", `current` for any
// other key.
std::int16_t sideOfTab(const QTabBar* tab, std::int16_t current);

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

}  // namespace classification
