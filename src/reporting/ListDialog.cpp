/*
 * Builds the common parts of a list dialog and arranges them. A dialog first gets its list from
 * makeList and its buttons from makeButton, all with the dialog as their parent, and then hands
 * them to layOut.
 */
#include "reporting/ListDialog.h"

#include "widgets/ListColumns.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace listdialog {

QTreeWidget* makeList(QDialog* dialog, const char* objectName, const QStringList& headers,
                      std::initializer_list<int> leastTwips, int minWidth, int minHeight)
{
    auto* list = new QTreeWidget(dialog);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->setMinimumSize(minWidth, minHeight);
    // The index given is that of the last column: four headers give 3.
    lists::fitColumns(list, leastTwips, int(headers.size()) - 1);
    return list;
}

QPushButton* makeButton(QDialog* dialog, const char* objectName, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), dialog);
    b->setObjectName(QString::fromLatin1(objectName));
    // In a QDialog push buttons are auto-default at first, so Enter pressed in the list could
    // otherwise click one.
    b->setAutoDefault(false);
    return b;
}

void layOut(QDialog* dialog, QTreeWidget* list, std::initializer_list<QPushButton*> left, QPushButton* last)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : left)
        row->addWidget(b);
    row->addStretch();
    row->addWidget(last);
    // Built on the dialog, this becomes the dialog's own layout and takes over the row added
    // below.
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addLayout(row);
}

}  // namespace listdialog
