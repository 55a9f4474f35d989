#pragma once

class QString;
class QWidget;

// The desktop shortens a caption wider than its title bar ("Wint... 4.0"), and lets the
// clerk stretch and maximise a dialog whose design is of one size. Installed once for the
// program, so that every window and message box keeps to these rules, however it was made.
namespace ui {

// What the window's title bar needs for the caption whole beside the window's buttons.
int titleBarWidth(const QWidget* window, const QString& caption);

// From now on, a window or dialog being shown grows as wide as its caption needs (a message
// box included), and a dialog made with the fixed-size hint keeps the size it is first shown
// at: the desktop offers neither stretching nor maximising for it.
void installWindowRules();

}  // namespace ui
