#pragma once

class QPushButton;
class QWidget;

// The blue look of the dictionary, resolution and similar windows, given to the window's own
// controls only. It is laid down through palettes and through style sheets of single buttons,
// never through a style sheet of the window: a window's style sheet reaches every window it
// parents, and a message box, a file dialog or the calendar of a date box opened from it came
// out in white text on a light ground.
//
// A new window that wants this look calls look::applyBlueLook(this) in its constructor; a
// window that lays down its own colours does so the same way (palettes, or a style sheet on a
// single control) and is added to the contrast test's table in tests/shell/windowlook_test.cpp.
namespace look {

// Background RGB(82, 123, 173); white texts of labels, check boxes, radio buttons and group
// boxes; flat buttons with white text on RGB(95, 126, 186) that turn RGB(66, 119, 198) under
// the mouse; the program's small dialog font. Controls added to the window after it was
// first shown get the look from restyle().
void applyBlueLook(QWidget* window);

// Gives the look to the controls of the window that do not have it yet.
void restyle(QWidget* window);

// The window's design was laid down for a narrower font than the program's: when it is first
// shown, a caption placed by the design and cut at our font takes the room free beside it
// (to its right, then to its left), and a window of fixed size grows to what its layout needs.
void fitCaptions(QWidget* window);

// One button of the blue look.
void styleButton(QPushButton* button);

// The colours of the blue look.
constexpr unsigned BlueGround = 0x527BAD;  // RGB(82, 123, 173)

}  // namespace look
