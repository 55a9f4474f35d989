#include "widgets/KeyedList.h"

#include <QHash>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct Row {
    QString key;
    QString text;
    QString sortKey;
};

QStringList texts(const QTreeWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(0);
    return out;
}

// A patch names rows by key: the removed items go, the added ones stand where their sort key
// puts them among the rows already shown, the changed ones are written again in place.
TEST(KeyedListTest, PatchTouchesOnlyTheRowsItNames)
{
    QTreeWidget list;
    list.setColumnCount(2);
    QHash<QString, Row> rows;
    for (const Row& r : {Row{"A", "alfa", "1"}, Row{"B", "beta", "3"}, Row{"C", "gamma", "5"}})
        rows.insert(r.key, r);
    lists::KeyedList<Row> items(
        &list, {0},
        [](QTreeWidgetItem* item, const Row& row) {
            item->setText(0, row.text);
            item->setText(1, row.sortKey);
        },
        [&](const QString& key) { return rows.contains(key) ? &rows[key] : nullptr; }, 1);
    items.append(std::vector<const Row*>{&rows["A"], &rows["B"], &rows["C"]});
    QTreeWidgetItem* unchanged = items.item("C");
    ASSERT_EQ(texts(list), (QStringList{"alfa", "beta", "gamma"}));

    rows.remove("B");
    rows.insert("D", Row{"D", "delta", "4"});
    rows.insert("E", Row{"E", "epsilon", "0"});
    rows["A"].text = "alfa 2";
    RowPatch patch;
    patch.removed << "B";
    patch.added << "D" << "E" << "X";  // X: no row behind it, nothing shown
    patch.changed << "A";
    items.apply(patch);

    EXPECT_EQ(texts(list), (QStringList{"epsilon", "alfa 2", "delta", "gamma"}));
    EXPECT_EQ(items.item("B"), nullptr);
    EXPECT_EQ(items.item("X"), nullptr);
    EXPECT_EQ(items.item("C"), unchanged);
    EXPECT_EQ(lists::KeyedList<Row>::keyOf(items.item("D")), QStringLiteral("D"));
    EXPECT_EQ(items.item("D")->textAlignment(0), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(lists::KeyedList<Row>::keyOf(nullptr), QString());

    items.clear();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(items.item("A"), nullptr);
}

}  // namespace
