#pragma once

#include <QString>
#include <Qt>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces the program's small modal dialogs are built of, so that they look and are
// named alike (tests and the keyboard find the buttons by these names and accelerators).
namespace dialogs {

// A fixed-size dialog with a title and a close box only.
Qt::WindowFlags fixedSizeFlags();

// "cmdOK", the default button, and "cmdCancel".
QPushButton* okButton(QWidget* parent);
QPushButton* cancelButton(QWidget* parent);

// OK and Cancel at the right end of their row.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel);

// Windows opened from the menus stand in the middle of the screen, not of their opener.
void centreOnScreen(QWidget* window);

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
