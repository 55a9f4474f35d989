#pragma once

#include <QObject>
#include <QPointer>
#include <QTreeWidget>

// Makes a list view sort itself on a click on a column header, without code in the window
// that owns it: the clicked column, and one direction for the whole list that every click
// reverses. The sort state stays in the list view (its sorting flag, sort column and
// direction), so a list refilled after the first click stays sorted.
class lstFunctions : public QObject {
    Q_OBJECT
public:
    explicit lstFunctions(QObject* parent = nullptr);

    // Takes the list to serve; its header clicks are handled from now on, and those of the
    // list served before no longer are.
    void setLst(QTreeWidget* list);
    QTreeWidget* lst() const { return mvarlst; }

    // A click on the header of a column (counted from 0).
    void mvarlst_ColumnClick(int column);

private:
    QPointer<QTreeWidget> mvarlst;
    QMetaObject::Connection pressed_;
    QMetaObject::Connection clicked_;
    // The header's own click handling turns its sort indicator before it reports the
    // click; the state from the press is put back so that the click reads the list's own.
    bool havePress_ = false;
    int pressedSection_ = -1;
    Qt::SortOrder pressedOrder_ = Qt::AscendingOrder;
};
