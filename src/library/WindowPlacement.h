#pragma once

class QWidget;

// Where windows stand when they open: the screen's middle for windows opened from the menus,
// the opener's middle for edit dialogs. Below every window, so that the library's own
// centerForm places dialogs by the same rule as the windows do.
namespace dialogs {

// Windows opened from the menus stand in the middle of the screen, not of their opener.
void centreOnScreen(QWidget* window);

// Edit dialogs stand in the middle of the window that opens them (`owner`; without one, the
// dialog's parent), on the screen. Measured at the dialog's laid-out size, so it may be
// called before the dialog is first shown; the dialog stays where it was put when shown.
void centreOnOwner(QWidget* dialog, QWidget* owner = nullptr);

}  // namespace dialogs
