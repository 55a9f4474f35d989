#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QDialog;
class QPushButton;
class QTreeWidget;

// What the report settings' list dialogs share: a list of keyed rows above a row of buttons,
// the last of them alone at the right.
namespace listdialog {

// A list of whole rows, its columns at least the given twips wide and grown to their contents;
// the last column takes what the others leave.
QTreeWidget* makeList(QDialog* dialog, const char* objectName, const QStringList& headers,
                      std::initializer_list<int> leastTwips, int minWidth, int minHeight);

// A button that never takes Enter unless it has the focus.
QPushButton* makeButton(QDialog* dialog, const char* objectName, const char* caption);

// The list over the buttons, `last` alone at the right.
void layOut(QDialog* dialog, QTreeWidget* list, std::initializer_list<QPushButton*> left, QPushButton* last);

}  // namespace listdialog
