#pragma once

#include "widgets/DictionaryParts.h"

#include <QString>
#include <cstdint>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QFormLayout;
class QLineEdit;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The parts of the classification's own dictionaries: the two sides of a paragraph
// dictionary and the edit dialogs of działy, rozdziały and paragrafy.
namespace classification {

struct InputCheck;

// The tab strip of the two sides of a paragraph dictionary, keyed "incomes" and "outlays",
// with the first tab selected. Building it raises no tab change: the window fills its list
// once, when it loads.
QTabBar* makeSideTabs(QWidget* parent, const QString& incomesCaption, const QString& outlaysCaption);
// The side of the selected tab's key: 0 for "incomes", -1 for "outlays", `current` for any
// other key.
std::int16_t sideOfTab(const QTabBar* tab, std::int16_t current);


// The symbol box "txtSymbol" and the description box "txtDesc" of the edit dialogs of
// działy, rozdziały and paragrafy, and their "Nieaktywny" box.
QLineEdit* makeSymbolBox(QWidget* parent, int maxLength);
dictionary::BoundedTextEdit* makeDescBox(QWidget* parent, int maxLength);
QCheckBox* makeDisabledBox(QWidget* parent, const char* objectName);

// Fills such a dialog from a list row (nothing when there is none), as the user last saw
// it: the symbol, the description and the withdrawn flag of its tag. A name longer than
// its box's limit stays whole.
void fillFromListRow(const QTreeWidgetItem* row, QLineEdit* symbol, int symbolLength, dictionary::BoundedTextEdit* desc,
                     QCheckBox* disabled);

// The column of such an edit dialog: its form above the OK and Cancel row, the
// description box of a fixed size and the dialog as large as its contents.
void layOutEditDialog(QDialog* dialog, QFormLayout* form, QBoxLayout* buttons, dictionary::BoundedTextEdit* desc);

// True when the check passed; otherwise its message is shown and the box it names takes
// the focus.
bool acceptInput(const InputCheck& check, QWidget* symbolBox, QWidget* descBox);

// Brings the row of a written paragraph up to date, adding it when the list has none with
// the key (and then calling `added`, before the row is selected).
void writeParagraphRow(QTreeWidget* list, const QString& key, const QString& symbol, const QString& desc,
                       const std::function<void()>& added);

}  // namespace classification
