#pragma once

#include "library/WindowPlacement.h"

#include <QString>
#include <Qt>

class QComboBox;
class QDateEdit;
class QEvent;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QWidget;

// The pieces the program's small modal dialogs are built of, so that they look and are
// named alike (tests and the keyboard find the buttons by these names and accelerators).
namespace dialogs {

// A fixed-size dialog with a title and a close box only.
Qt::WindowFlags fixedSizeFlags();

// "cmdOK", the default button, and "cmdCancel" (which leaves its boxes unchecked).
QPushButton* okButton(QWidget* parent);
QPushButton* cancelButton(QWidget* parent);

// A control that closes or cancels its window ("Zamknij", "Anuluj") throws away what is left
// in the boxes, so leaving a box for it checks nothing: a window can always be left,
// whatever one of its boxes holds.
void leavesUnchecked(QWidget* control);

// Whether a box that has just lost the focus is to check what it holds: not when the focus
// went to a control that closes or cancels, nor while the box's window is being closed or
// hidden, nor when a message box, a menu or another window only takes the focus for a while.
// `focusOut` is the box's focus event where there is one.
bool checksOnLeaving(const QWidget* box, const QEvent* focusOut = nullptr);

// OK and Cancel at the right end of their row.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel);

// A window inside the main window's frame: a title and a close box, named after the window
// (the main window finds its open windows by these names), gone when it is closed.
QMdiSubWindow* addChildWindow(QMdiArea* mdi, QWidget* window, const QString& name);

// The access keys of the buttons of a window inside the main window's frame ("&Otwórz",
// Alt+O) go to that window's button while the focus is in it, before the main window's
// menus and toolbar with the same letter (which would make the key ambiguous, so that it
// pressed nothing). A letter that two of the window's buttons share is left to Qt.
// Installed once for the main window's area.
void giveAccessKeysToChildWindows(QMdiArea* mdi);

// The frame a child window stands in (itself when it stands alone).
QWidget* frameOf(QWidget* window);

// Closes a child window with its frame. Both lose their names first, so that the main window,
// which finds open windows by name, no longer finds this one while it is being closed.
void closeChildWindow(QWidget* window);

// A task's or a unit's line in a chooser: its name and, so that two of one name can be told
// apart, its symbol: "Budowa drogi (ZAD/01)"; the name alone when it has none.
QString nameWithSymbol(const QString& name, const QString& symbol);

// Widens a dialog of fixed size so that its title shows whole in its title bar beside the
// window's buttons; returns by how much (0 when it fits). The dialog moves its controls at
// the right edge by as much.
int widenForTitle(QWidget* dialog);

// A date box in the given display format ("yyyy-MM-dd") with its calendar. A click in the
// text selects the day, month or year under the pointer, so that typing "15" over the day
// makes it the 15th (a bare click would only move the cursor, and the typed digits would
// make no date and be refused). Every date box of the program is made here.
QDateEdit* dateBox(QWidget* parent, const QString& format);

// A drop-down box that drops its list also when the list is empty: an empty list that Esc
// or a click beside it closes, so that the Esc meant for the list does not throw the dialog
// and what was typed in it away.
QComboBox* dropDownBox(QWidget* parent);

// A window that asks for one path: its label, the box with a "..." button beside it, and
// OK and Cancel below, in a layout of fixed size.
struct PathForm {
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
PathForm buildPathForm(QDialog* dialog, const QString& label);

}  // namespace dialogs
