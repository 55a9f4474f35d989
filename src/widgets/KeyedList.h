#pragma once

#include "library/GroupedRows.h"
#include "widgets/ListColumns.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <functional>
#include <utility>

namespace lists {

// The texts of a row's first `columns` columns (its text(column)), bold where its bold(column)
// says; a font is set only where the boldness changes, so a row written again keeps the rest
// of its look.
template <class Row>
void writeTexts(QTreeWidgetItem* item, const Row& row, int columns)
{
    for (int col = 0; col < columns; ++col) {
        item->setText(col, row.text(col));
        if (row.bold(col) != item->font(col).bold()) {
            QFont f = item->font(col);
            f.setBold(row.bold(col));
            item->setFont(col, f);
        }
    }
}

// A column in red, or back in the list's own colour when the row no longer asks for red.
inline void writeRed(QTreeWidgetItem* item, int column, bool red)
{
    if (red)
        item->setForeground(column, QColor(255, 0, 0));
    else if (item->data(column, Qt::ForegroundRole).isValid())
        item->setData(column, Qt::ForegroundRole, QVariant());
}

// The items of a list view by the key of the row each shows (kept under Qt::UserRole of the
// first column, where the windows' key readers look), for rows that a plain class keeps by
// key: filled once, then patched, so that a change touches only the items it names. A row
// added by a patch goes where the sort column puts it; a changed one is written again in
// place, keeping its selection.
template <class Row>
class KeyedList {
public:
    static constexpr int KeyRole = Qt::UserRole;
    // Writes a row's texts and looks into its item, when the item is made and on every change.
    using Write = std::function<void(QTreeWidgetItem*, const Row&)>;
    // The row of a key as it stands now, nullptr when there is none.
    using Find = std::function<const Row*(const QString&)>;

    // rightAligned: the amount columns; sortColumn -1 for a list that is only ever filled.
    KeyedList(QTreeWidget* list, QList<int> rightAligned, Write write, Find find = {}, int sortColumn = -1)
        : list_(list), rightAligned_(std::move(rightAligned)), write_(std::move(write)), find_(std::move(find)),
          sortColumn_(sortColumn)
    {
    }

    static QString keyOf(const QTreeWidgetItem* item)
    {
        return item ? item->data(0, KeyRole).toString() : QString();
    }
    QTreeWidgetItem* item(const QString& key) const { return items_.value(key); }

    void clear()
    {
        list_->clear();
        items_.clear();
    }

    // Appends the rows (Row or const Row* elements) in their order, in one insertion.
    template <class Rows>
    void append(const Rows& rows)
    {
        QList<QTreeWidgetItem*> made;
        for (const auto& row : rows) {
            const Row& r = deref(row);
            QTreeWidgetItem* item = make(r);
            items_.insert(r.key, item);
            made << item;
        }
        list_->addTopLevelItems(made);
    }

    void apply(const RowPatch& patch)
    {
        for (const QString& key : patch.removed)
            delete items_.take(key);
        for (const QString& key : patch.added)
            if (const Row* row = find_(key)) {
                QTreeWidgetItem* item = make(*row);
                items_.insert(key, item);
                insertInOrder(list_, item, sortColumn_);
            }
        for (const QString& key : patch.changed)
            if (const Row* row = find_(key))
                if (QTreeWidgetItem* item = items_.value(key))
                    write_(item, *row);
    }

private:
    static const Row& deref(const Row& row) { return row; }
    static const Row& deref(const Row* row) { return *row; }

    QTreeWidgetItem* make(const Row& row) const
    {
        auto* item = new QTreeWidgetItem;
        item->setData(0, KeyRole, row.key);
        for (int column : rightAligned_)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        write_(item, row);
        return item;
    }

    QTreeWidget* list_;
    QList<int> rightAligned_;
    Write write_;
    Find find_;
    int sortColumn_;
    QHash<QString, QTreeWidgetItem*> items_;
};

}  // namespace lists
