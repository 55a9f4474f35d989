#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMdiArea;
class QObject;

// The main window's commands that need an open budget, in the order they are switched:
// five toolbar buttons, then the menu items.
const QStringList& setMenuCommands();

// Sets the enabled state of those commands and touches no other. lookup gives the action
// or widget of a command by its name (nullptr when the main window has none, which is
// reported as an error on that command).
void setMenu(const std::function<QObject*(const QString&)>& lookup, bool enabled);
// The same, the commands found among root's descendants by objectName.
void setMenu(QObject* root, bool enabled);

// The windows that live for the whole run and are never closed here.
const QStringList& permanentWindows();  // "frmMain", "frmFakeMenuForm", "frmMessage"

// Closes and discards every window of the program whose objectName is none of the
// permanent ones (exact comparison), hidden dialogs included: the named top-level windows
// (every window of the program carries its form's name; Qt's unnamed helper windows are
// not the program's), and every subwindow of mdi when one is given (a subwindow is known
// by its own name or by that of the form it holds). A window whose close event refuses stays. Discarded
// windows are deleted when control returns to the event loop, so anyone who keeps a
// window holds it in a QPointer.
void closeAllwindows(QMdiArea* mdi = nullptr);
