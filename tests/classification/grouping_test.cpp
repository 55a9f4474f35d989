/*
 * Tests the window that sorts paragraphs into groups, where a list holds the free paragraphs of
 * one budget side and a tree holds that side's groups with their members. Two plain tests fix the
 * text formats of a drag and of a tree node. The Grouping fixture then lays down groups and
 * paragraphs, which must be there before openWindow, since the constructor reads and repairs them.
 * Moves by button or by drag are checked in the list, in the tree and in the par_group column,
 * where 0 means no group. Drag handlers are called directly, except in the last test, which sends
 * Qt events to the tree.
 */
#include "DictionaryFixture.h"

#include "classification/GroupingQueries.h"
#include "classification/frmGroupingParag.h"
#include "widgets/DictionaryParts.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <memory>
#include <optional>

namespace {

TEST(GroupingDragText, OnlyWholePositiveNumbersJoinedBySemicolonsAreADragOfTheList)
{
    // Ids are written in the order given, without sorting, and read back in the same order.
    EXPECT_EQ(GroupingQueries::listDragText({12, 7, 300}), QStringLiteral("12;7;300"));
    EXPECT_EQ(GroupingQueries::parseListDrag(QStringLiteral("12;7;300")), (std::vector<std::int32_t>{12, 7, 300}));
    // One bad piece refuses the whole text; no partial list comes back. Signs, spaces, zero and
    // fractions are refused, as are the G and P keys of tree nodes, and 99999999999 does not fit
    // in 32 bits, whose signed limit is 2147483647.
    for (const char* foreign : {"", "12;", "12;abc", " 12", "+12", "-3", "0", "1.5", "G3", "P12", "99999999999"})
        EXPECT_EQ(GroupingQueries::parseListDrag(QString::fromUtf8(foreign)), std::nullopt) << foreign;
}

TEST(GroupingNodeText, SymbolAndDescriptionComeBackFromANodesText)
{
    // The description contains the separator itself, so the text has to be split at its first " -
    // ". A split at the last one would give the symbol "401 - Wynagrodzenia" and the description
    // "osobowe".
    const QString text = GroupingQueries::nodeText(QStringLiteral("401"), QStringLiteral("Wynagrodzenia - osobowe"));
    EXPECT_EQ(text, QStringLiteral("401 - Wynagrodzenia - osobowe"));
    EXPECT_EQ(GroupingQueries::symbolOfNodeText(text), QStringLiteral("401"));
    EXPECT_EQ(GroupingQueries::descOfNodeText(text), QStringLiteral("Wynagrodzenia - osobowe"));
}

// Each test starts with 401 and 402 free, 403 in Płace and 404 in a missing group on the outlays
// side, and with 001 free and 002 in a missing group on the income side.
class Grouping : public DictionaryFixture {
protected:
    void SetUp() override
    {
        // Has to come first: it empties the paragraph table and would otherwise delete the rows
        // added below.
        DictionaryFixture::SetUp();
        place = addGroup(QStringLiteral("Płace"), true);
        invest = addGroup(QStringLiteral("Inwestycje"), true);
        taxes = addGroup(QStringLiteral("Podatki"), false);
        p401 = addParagraph(QStringLiteral("401"), QStringLiteral("Wynagrodzenia osobowe"), true);
        p402 = addParagraph(QStringLiteral("402"), QStringLiteral("Dodatkowe wynagrodzenie roczne"), true);
        p403 = addParagraph(QStringLiteral("403"), QStringLiteral("Składki na ubezpieczenia"), true);
        p404 = addParagraph(QStringLiteral("404"), QStringLiteral("Zakup materiałów"), true);
        p001 = addParagraph(QStringLiteral("001"), QStringLiteral("Podatek rolny"), false);
        p002 = addParagraph(QStringLiteral("002"), QStringLiteral("Podatek leśny"), false);
        setGroup(p403, place);
        setGroup(p404, 999);  // a group that no longer exists
        setGroup(p002, 998);
    }

    // outlays decides the side the group shows on: true for Wydatki, false for Dochody.
    std::int32_t addGroup(const QString& name, bool outlays)
    {
        data().execute(QStringLiteral("insert into groups (grp_name, grp_outlays) values (?, ?)"), {name, outlays});
        return std::int32_t(data().lastInsertId());
    }

    // Writes the column without asking whether the group exists, which is how SetUp gets its
    // dangling 999 and 998. It writes to paragraphs whatever table the state names.
    void setGroup(std::int32_t parId, std::int32_t groupId)
    {
        data().execute(QStringLiteral("update paragraphs set par_group=? where par_id=?"), {groupId, parId});
    }

    // Reads the fixed table paragraphs as well, so a test that switches the state to another table
    // can use it to see that this one did not change.
    std::int32_t groupOf(std::int32_t parId)
    {
        return std::int32_t(count(data(), QStringLiteral("select par_group from paragraphs where par_id=?"), {parId}));
    }

    // The constructor fills the list and the tree, so no load call follows. The window is not
    // shown.
    void openWindow() { window = std::make_unique<frmGroupingParag>(app, &mainWindow); }

    QStringList listRows() const { return rowsOf(window->lstParagraphs); }

    // Walks the rows from the top, so the result is in list order whatever order the rows were
    // selected in.
    QStringList selectedSymbols() const
    {
        QStringList symbols;
        for (int i = 0; i < window->lstParagraphs->topLevelItemCount(); ++i)
            if (window->lstParagraphs->topLevelItem(i)->isSelected())
                symbols << window->lstParagraphs->topLevelItem(i)->text(0);
        return symbols;
    }

    // "group: child, child" for every group node, top to bottom.
    QStringList tree() const
    {
        QStringList groups;
        for (int i = 0; i < window->trvGroups->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* g = window->trvGroups->topLevelItem(i);
            QStringList children;
            for (int j = 0; j < g->childCount(); ++j)
                children << g->child(j)->text(0);
            // A group without members still gives its name, a colon and a space, as in "Podatki:
            // ".
            groups << g->text(0) + QStringLiteral(": ") + children.join(QStringLiteral(", "));
        }
        return groups;
    }

    // Replaces the current selection. The order of the symbols does not matter, and a symbol that
    // is not in the list is passed over silently.
    void highlight(std::initializer_list<const char*> symbols)
    {
        window->lstParagraphs->clearSelection();
        for (const char* s : symbols)
            for (int i = 0; i < window->lstParagraphs->topLevelItemCount(); ++i)
                if (window->lstParagraphs->topLevelItem(i)->text(0) == QString::fromUtf8(s))
                    window->lstParagraphs->topLevelItem(i)->setSelected(true);
    }

    // Searches the groups and, one level down, their paragraphs; null if no node has the key.
    // Tests look a node up again after a move rather than keep a pointer to an item that may be
    // gone.
    QTreeWidgetItem* node(const QString& key) const
    {
        for (int i = 0; i < window->trvGroups->topLevelItemCount(); ++i) {
            QTreeWidgetItem* g = window->trvGroups->topLevelItem(i);
            if (dictionary::keyOf(g) == key)
                return g;
            for (int j = 0; j < g->childCount(); ++j)
                if (dictionary::keyOf(g->child(j)) == key)
                    return g->child(j);
        }
        return nullptr;
    }

    // The prefixes keep a group and a paragraph with the same number apart: G5 and P5.
    QTreeWidgetItem* groupNode(std::int32_t id) const { return node(QStringLiteral("G") + QString::number(id)); }
    QTreeWidgetItem* paragraphNode(std::int32_t id) const { return node(QStringLiteral("P") + QString::number(id)); }

    // Null leaves nothing selected, but does not change the tree's current item.
    void selectNode(QTreeWidgetItem* n)
    {
        window->trvGroups->clearSelection();
        if (n) {
            window->trvGroups->setCurrentItem(n);
            n->setSelected(true);
        }
    }

    // Imitates the window's own drag: UTF-8 text under the private type, with no plain text beside
    // it.
    static std::unique_ptr<QMimeData> ownData(const QString& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(GroupingQueries::dragMimeType(), text.toUtf8());
        return data;
    }

    QString ids(std::initializer_list<std::int32_t> list) const
    {
        return GroupingQueries::listDragText(std::vector<std::int32_t>(list));
    }

    std::int32_t place = 0, invest = 0, taxes = 0;
    std::int32_t p401 = 0, p402 = 0, p403 = 0, p404 = 0, p001 = 0, p002 = 0;
    std::unique_ptr<frmGroupingParag> window;
};

TEST_F(Grouping, OpensOnOutlaysAfterTakingParagraphsOutOfVanishedGroupsOnBothSides)
{
    openWindow();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Grupowanie paragrafów"));
    ASSERT_EQ(window->tbTab->count(), 2);
    EXPECT_EQ(window->tbTab->tabText(0), QStringLiteral("Dochody"));
    EXPECT_EQ(window->tbTab->tabText(1), QStringLiteral("Wydatki"));
    EXPECT_EQ(window->tbTab->currentIndex(), 1);
    // The side uses the same numbers as the stored flag: -1 for outlays, 0 for income.
    EXPECT_EQ(window->side(), -1);
    EXPECT_EQ(window->lstParagraphs->headerItem()->text(0), QStringLiteral("Paragraf"));
    EXPECT_EQ(window->lstParagraphs->headerItem()->text(1), QStringLiteral("Treść"));
    EXPECT_EQ(window->cmdAddPar->text(), QStringLiteral(">>"));
    EXPECT_EQ(window->cmdDeletePar->text(), QStringLiteral("<<"));
    EXPECT_EQ(window->cmdGroups->text(), QStringLiteral("Grupy"));
    EXPECT_EQ(window->cmdClose->text(), QStringLiteral("&Zamknij"));

    // 404 pointed at the missing group 999 and is now listed as free; 403 is in Płace and so
    // appears in the tree alone.
    EXPECT_EQ(listRows(), QStringList({QStringLiteral("401|Wynagrodzenia osobowe"),
                                       QStringLiteral("402|Dodatkowe wynagrodzenie roczne"),
                                       QStringLiteral("404|Zakup materiałów")}));
    // Groups stand in order of name: Płace was added first but comes second.
    EXPECT_EQ(tree(), QStringList({QStringLiteral("Inwestycje: "), QStringLiteral("Płace: 403 - Składki na ubezpieczenia")}));
    // The repair writes to the table and covers the side not on show too: 002 is free before its
    // tab is opened. 403 keeps its group, because that group exists.
    EXPECT_EQ(groupOf(p404), 0);
    EXPECT_EQ(groupOf(p002), 0);
    EXPECT_EQ(groupOf(p403), place);

    // Changing the tab refills both the list and the tree, with no further call.
    window->tbTab->setCurrentIndex(0);
    EXPECT_EQ(window->side(), 0);
    EXPECT_EQ(listRows(), QStringList({QStringLiteral("001|Podatek rolny"), QStringLiteral("002|Podatek leśny")}));
    EXPECT_EQ(tree(), QStringList({QStringLiteral("Podatki: ")}));
}

TEST_F(Grouping, MovingIntoAGroupNeedsAGroupNodeSelected)
{
    openWindow();
    highlight({"401"});
    // Two wrong selections: none at all, and a paragraph inside a group. The group is not inferred
    // from the selected paragraph's parent.
    for (QTreeWidgetItem* selected : {static_cast<QTreeWidgetItem*>(nullptr), paragraphNode(p403)}) {
        ui.messages.clear();
        selectNode(selected);
        window->cmdAddPar_Click();
        EXPECT_EQ(messages(), QStringList({QStringLiteral("Zaznacz grupę, do której chcesz przydzielić paragrafy")}));
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    }
    EXPECT_EQ(groupOf(p401), 0);
    EXPECT_EQ(listRows().size(), 3);
}

TEST_F(Grouping, MovingIntoAGroupMovesEveryHighlightedRowAndExpandsTheGroup)
{
    openWindow();
    highlight({"404", "401"});
    selectNode(groupNode(place));
    window->cmdAddPar_Click();

    EXPECT_EQ(listRows(), QStringList({QStringLiteral("402|Dodatkowe wynagrodzenie roczne")}));
    // 401 lands before 403 and 404 after it, so members are placed by symbol and not appended in
    // the order they were moved.
    EXPECT_EQ(tree(), QStringList({QStringLiteral("Inwestycje: "),
                                   QStringLiteral("Płace: 401 - Wynagrodzenia osobowe, 403 - Składki na ubezpieczenia, "
                                                  "404 - Zakup materiałów")}));
    EXPECT_TRUE(groupNode(place)->isExpanded());
    EXPECT_EQ(groupOf(p401), place);
    EXPECT_EQ(groupOf(p404), place);
    EXPECT_EQ(groupOf(p402), 0);

    // With nothing highlighted the group is only expanded.
    selectNode(groupNode(invest));
    window->cmdAddPar_Click();
    EXPECT_TRUE(groupNode(invest)->isExpanded());
    EXPECT_EQ(groupOf(p402), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Grouping, AReturnedParagraphComesBackHighlightedInSymbolOrder)
{
    openWindow();
    // Highlighted beforehand to show that the returned 403 joins the selection instead of
    // replacing it.
    highlight({"404"});
    selectNode(paragraphNode(p403));
    window->cmdDeletePar_Click();

    EXPECT_EQ(listRows(), QStringList({QStringLiteral("401|Wynagrodzenia osobowe"),
                                       QStringLiteral("402|Dodatkowe wynagrodzenie roczne"),
                                       QStringLiteral("403|Składki na ubezpieczenia"), QStringLiteral("404|Zakup materiałów")}));
    EXPECT_EQ(selectedSymbols(), QStringList({QStringLiteral("403"), QStringLiteral("404")}));
    EXPECT_EQ(tree(), QStringList({QStringLiteral("Inwestycje: "), QStringLiteral("Płace: ")}));
    EXPECT_EQ(groupOf(p403), 0);
    // Returning a single paragraph asks nothing, unlike emptying a whole group.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Grouping, EmptyingAGroupAsksFirst)
{
    // Gives Płace two members, 401 and 403, so that Yes has more than one paragraph to return.
    setGroup(p401, place);
    openWindow();
    selectNode(groupNode(place));

    // The answer has to be ready before the click, because the question is asked and answered
    // within it.
    ui.answers = {ui::Answer::No};
    window->cmdDeletePar_Click();
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Czy chcesz usunąć wszystkie paragrafy z tej grupy?")}));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(groupOf(p401), place);
    EXPECT_EQ(groupNode(place)->childCount(), 2);

    ui.answers = {ui::Answer::Yes};
    window->cmdDeletePar_Click();
    EXPECT_EQ(groupNode(place)->childCount(), 0);
    EXPECT_EQ(groupOf(p401), 0);
    EXPECT_EQ(groupOf(p403), 0);
    // 402 and 404 were in the list already; with 401 and 403 back there are four rows, and just
    // the two returned ones are highlighted.
    EXPECT_EQ(rowsOf(window->lstParagraphs).size(), 4);
    EXPECT_EQ(selectedSymbols(), QStringList({QStringLiteral("401"), QStringLiteral("403")}));
}

TEST_F(Grouping, TheListsOwnDragCarriesTheHighlightedIdsUnderThePrivateTypeOnly)
{
    openWindow();
    // With nothing highlighted there is nothing to drag, and the handler says so with null.
    EXPECT_EQ(window->lstParagraphs_OLEStartDrag(), nullptr);
    highlight({"404", "401"});
    const std::unique_ptr<QMimeData> data(window->lstParagraphs_OLEStartDrag());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList({GroupingQueries::dragMimeType()}));
    // The ids follow the list, 401 before 404, although they were highlighted the other way round.
    EXPECT_EQ(QString::fromUtf8(data->data(GroupingQueries::dragMimeType())), ids({p401, p404}));
    // A target that takes plain text finds none in this drag.
    EXPECT_FALSE(data->hasText());
}

TEST_F(Grouping, ADropOfTheListsOwnDataOnAGroupMovesThoseParagraphs)
{
    openWindow();
    const auto data = ownData(ids({p402, p401}));
    // Hovering answers whether a drop would be accepted and marks the target; the drop itself has
    // to clear the mark again.
    EXPECT_TRUE(window->trvGroups_OLEDragOver(data.get(), groupNode(invest)));
    EXPECT_EQ(window->dropHighlight(), groupNode(invest));

    // No row is highlighted here: the ids come from the dragged data, not from the list's
    // selection.
    window->trvGroups_OLEDragDrop(data.get(), groupNode(invest));
    EXPECT_EQ(window->dropHighlight(), nullptr);
    EXPECT_EQ(groupOf(p401), invest);
    EXPECT_EQ(groupOf(p402), invest);
    EXPECT_EQ(listRows(), QStringList({QStringLiteral("404|Zakup materiałów")}));
    EXPECT_EQ(tree().first(),
              QStringLiteral("Inwestycje: 401 - Wynagrodzenia osobowe, 402 - Dodatkowe wynagrodzenie roczne"));
    EXPECT_TRUE(groupNode(invest)->isExpanded());
}

TEST_F(Grouping, DropsThatAreNotTheWindowsOwnOrNotOnAGroupChangeNothing)
{
    openWindow();
    // The right ids, but as plain text and not under the private type.
    auto foreign = std::make_unique<QMimeData>();
    foreign->setText(ids({p401, p402}));
    // The first piece is a valid id, yet the bad second piece must refuse the whole drag and not
    // let 401 through.
    const auto garbled = ownData(QStringLiteral("%1;abc").arg(p401));
    // The key of a tree node, which the list accepts but the tree does not.
    const auto node = ownData(QStringLiteral("P") + QString::number(p403));
    const auto good = ownData(ids({p401}));

    struct Drop {
        const QMimeData* data;
        QTreeWidgetItem* target;
    };
    // Three drops bring wrong data to a proper group; two bring good data to a paragraph node and
    // to empty space. The drop is sent even after the hover was refused, so its handler has to
    // make the same checks itself.
    for (const Drop& d : {Drop{foreign.get(), groupNode(invest)}, Drop{garbled.get(), groupNode(invest)},
                          Drop{node.get(), groupNode(invest)}, Drop{good.get(), paragraphNode(p403)},
                          Drop{good.get(), nullptr}}) {
        EXPECT_FALSE(window->trvGroups_OLEDragOver(d.data, d.target));
        window->trvGroups_OLEDragDrop(d.data, d.target);
    }
    // The list takes node keys, so neither plain text nor its own ids dropped back on it move
    // anything.
    window->lstParagraphs_OLEDragDrop(foreign.get());
    window->lstParagraphs_OLEDragDrop(good.get());

    EXPECT_EQ(groupOf(p401), 0);
    EXPECT_EQ(groupOf(p403), place);
    EXPECT_EQ(listRows().size(), 3);
    EXPECT_EQ(tree(), QStringList({QStringLiteral("Inwestycje: "), QStringLiteral("Płace: 403 - Składki na ubezpieczenia")}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Grouping, ADropMovesOnlyParagraphsThatTheListHolds)
{
    openWindow();
    // 403 is in a group already, 001 is of the other side, 424242 is no paragraph at all.
    const auto data = ownData(ids({p403, p001, 424242, p404, p404}));
    // 404 comes last and twice: the ids passed over before it must not stop the move, and the
    // repeat must not add a second node or raise an error.
    window->trvGroups_OLEDragDrop(data.get(), groupNode(invest));

    EXPECT_EQ(groupOf(p404), invest);
    EXPECT_EQ(groupOf(p403), place);
    EXPECT_EQ(groupOf(p001), 0);
    EXPECT_EQ(tree(), QStringList({QStringLiteral("Inwestycje: 404 - Zakup materiałów"),
                                   QStringLiteral("Płace: 403 - Składki na ubezpieczenia")}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Grouping, ANodeDraggedFromTheTreeToTheListReturnsToTheList)
{
    // Keeps 401 in Płace after 403 has left, so that the group still has a member to ask about at
    // the end.
    setGroup(p401, place);
    openWindow();
    const std::unique_ptr<QMimeData> data(window->trvGroups_OLEStartDrag(paragraphNode(p403)));
    ASSERT_TRUE(data);
    EXPECT_EQ(QString::fromUtf8(data->data(GroupingQueries::dragMimeType())), QStringLiteral("P") + QString::number(p403));
    // Starting the drag also selects the dragged node.
    EXPECT_EQ(window->selectedNode(), paragraphNode(p403));
    // A node cannot be dropped on the tree: it goes back to the list first.
    EXPECT_FALSE(window->trvGroups_OLEDragOver(data.get(), groupNode(invest)));

    // The same data that the tree has just refused is accepted by the list.
    EXPECT_TRUE(window->lstParagraphs_OLEDragOver(data.get()));
    window->lstParagraphs_OLEDragDrop(data.get());
    EXPECT_EQ(groupOf(p403), 0);
    EXPECT_EQ(selectedSymbols(), QStringList({QStringLiteral("403")}));
    EXPECT_EQ(tree().last(), QStringLiteral("Płace: 401 - Wynagrodzenia osobowe"));

    // A group dragged to the list asks before it is emptied.
    const std::unique_ptr<QMimeData> group(window->trvGroups_OLEStartDrag(groupNode(place)));
    ui.answers = {ui::Answer::No};
    window->lstParagraphs_OLEDragDrop(group.get());
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Czy chcesz usunąć wszystkie paragrafy z tej grupy?")}));
    EXPECT_EQ(groupOf(p401), place);
}

TEST_F(Grouping, AnAssignmentBelongsToTheYearsParagraphTable)
{
    upgrade();
    app.tableParagraphs = QStringLiteral("paragraphs5");
    // Frees all paragraphs of this table, so that the list has rows to pick from whatever groups
    // they had.
    data().execute(QStringLiteral("update paragraphs5 set par_group=0"));
    openWindow();
    const QTreeWidgetItem* first = window->lstParagraphs->topLevelItem(0);
    ASSERT_TRUE(first);
    // Taken from the row, because p401 and the other stored ids belong to the table paragraphs.
    const std::int32_t id = dictionary::idOf(first);
    highlight({"401"});
    window->lstParagraphs->clearSelection();
    window->lstParagraphs->topLevelItem(0)->setSelected(true);
    // Groups are not kept per year: the one SetUp added is a node here as well.
    selectNode(groupNode(invest));
    window->cmdAddPar_Click();

    EXPECT_EQ(count(data(), QStringLiteral("select par_group from paragraphs5 where par_id=?"), {id}), invest);
    // Both calls read paragraphs, which must keep its values although the move was made on
    // paragraphs5.
    EXPECT_EQ(groupOf(p401), 0);
    EXPECT_EQ(groupOf(p403), place);
}

TEST_F(Grouping, TextDroppedFromAnotherProgramIsRefusedByTheTree)
{
    openWindow();
    // Shown and expanded so that the group's node has a real rectangle to take the middle of.
    window->show();
    window->trvGroups->expandAll();
    QMimeData foreign;
    foreign.setText(ids({p401}));
    const QPoint onGroup = window->trvGroups->visualItemRect(groupNode(invest)).center();
    // Even the window's own type counts only when the drag started in this window.
    const auto own = ownData(ids({p401}));
    for (const QMimeData* data : {static_cast<const QMimeData*>(&foreign), static_cast<const QMimeData*>(own.get())}) {
        QDragEnterEvent enter(onGroup, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        // An item view receives drag and drop on its viewport, so the events are sent there and
        // not to the tree itself.
        QApplication::sendEvent(window->trvGroups->viewport(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(QPointF(onGroup), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        // Sent although the enter event was refused: the drop has to be refused on its own
        // account.
        QApplication::sendEvent(window->trvGroups->viewport(), &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
    EXPECT_EQ(groupOf(p401), 0);
    EXPECT_EQ(listRows().size(), 3);
    EXPECT_EQ(groupNode(invest)->childCount(), 0);
}

}  // namespace
