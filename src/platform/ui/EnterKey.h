#pragma once

class QObject;
class QWidget;

// Enter as the clerks know it from the program's first platform: it presses the button that
// has the focus, in every window and dialog (Qt does so only in dialogs, and only for some
// buttons); with the focus elsewhere, a window that has a default button presses that one
// once the control with the focus has let the key go. Installed once for the program.
namespace ui {

void installEnterKey();

// What Enter arriving at `receiver` does; true when it pressed a button.
bool pressForEnter(QWidget* receiver);

}  // namespace ui
