/*
 * Checks the rule for group names and then the group list window with its edit dialog, down to the
 * rows that reach the groups table. A test usually inserts rows by SQL, opens the window so that
 * its list loads them, drives the handlers directly and compares the list with the table. Rows
 * have to be in place before the window opens, because the list does not follow later SQL changes
 * by itself. Saved groups take the side of the current tab, 0 for incomes and -1 for outlays.
 */
#include "DictionaryFixture.h"

#include "classification/ParGroupQueries.h"
#include "classification/frmEditGroup.h"
#include "classification/frmParGroups.h"
#include "widgets/DictionaryParts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

struct NameCase {
    const char* name;
    const char* message;  // "" passes
};

class GroupNameChecks : public ::testing::TestWithParam<NameCase> {};

TEST_P(GroupNameChecks, OnlyAnEmptyNameIsRefused)
{
    EXPECT_EQ(ParGroupQueries::checkName(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().message));
}

// Only the zero-length name gives a message. Three spaces pass, so the name is not trimmed before
// the check.
INSTANTIATE_TEST_SUITE_P(Cases, GroupNameChecks,
                         ::testing::Values(NameCase{"", "Wprowadź nazwę grupy"}, NameCase{"   ", ""},
                                           NameCase{"Wynagrodzenia", ""}));

class ParGroups : public DictionaryFixture {
protected:
    // Writes straight to the table, bypassing the dialog and its name check. The returned id comes
    // from the connection's last insert, so no other insert may come between the two statements.
    std::int32_t addGroup(const QString& name, bool outlays)
    {
        data().execute(QStringLiteral("insert into groups (grp_name, grp_outlays) values (?, ?)"), {name, outlays});
        return std::int32_t(data().lastInsertId());
    }

    // On a second call the new window is built before the assignment destroys the old one, so both
    // exist for a moment.
    void openWindow() { window = std::make_unique<frmParGroups>(app, &mainWindow); }

    // Reads the rows from top to bottom, so comparing the result checks the order as well as the
    // content.
    QStringList names() const
    {
        QStringList texts;
        for (int i = 0; i < window->lstGroups->topLevelItemCount(); ++i)
            texts << window->lstGroups->topLevelItem(i)->text(0);
        return texts;
    }

    // Matches the text shown in the list, not the table. When no row matches, nothing is selected
    // and no failure is raised here.
    void select(const QString& name)
    {
        for (int i = 0; i < window->lstGroups->topLevelItemCount(); ++i)
            if (window->lstGroups->topLevelItem(i)->text(0) == name)
                dictionary::selectRow(window->lstGroups->topLevelItem(i));
    }

    QString storedName(std::int32_t id)
    {
        return stored(QStringLiteral("select grp_name from groups where grp_id=?"), {id});
    }

    // Null until openWindow runs, so the helpers that read the list must come after it. As a
    // member of the derived class it is destroyed before the base fixture it was built from.
    std::unique_ptr<frmParGroups> window;
};

TEST_F(ParGroups, OpensOnTheIncomesTabWithItsGroupsInPolishOrder)
{
    // The names tell Polish collation from simpler orders. By code point Ąb and Łąki would follow
    // Zieleń, and with Ą treated as a plain A, Ąb would come before Administracja.
    addGroup(QStringLiteral("Łąki"), false);
    addGroup(QStringLiteral("Lasy"), false);
    addGroup(QStringLiteral("Zieleń"), false);
    addGroup(QStringLiteral("Ąb"), false);
    addGroup(QStringLiteral("Administracja"), false);
    addGroup(QStringLiteral("Płace"), true);
    openWindow();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Grupy paragrafów"));
    ASSERT_EQ(window->Tab->count(), 2);
    EXPECT_EQ(window->Tab->tabText(0), QStringLiteral("Grupy paragrafów dochodów"));
    EXPECT_EQ(window->Tab->tabText(1), QStringLiteral("Grupy paragrafów wydatków"));
    EXPECT_EQ(window->Tab->currentIndex(), 0);
    EXPECT_EQ(window->lstGroups->headerItem()->text(0), QStringLiteral("Grupa"));
    EXPECT_EQ(window->cmdAdd->text(), QStringLiteral("&Dodaj"));
    EXPECT_EQ(window->cmdEdit->text(), QStringLiteral("&Edyduj"));
    EXPECT_EQ(window->cmdClose->text(), QStringLiteral("&Zamknij"));
    EXPECT_EQ(window->side(), 0);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Administracja"), QStringLiteral("Ąb"), QStringLiteral("Lasy"),
                                    QStringLiteral("Łąki"), QStringLiteral("Zieleń")}));
    EXPECT_TRUE(window->lstGroups->selectedItems().isEmpty());

    // Changing the tab refills the list before the call returns, so the income rows must already
    // be gone on the next lines.
    window->Tab->setCurrentIndex(1);
    EXPECT_EQ(window->side(), -1);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Płace")}));
}

TEST_F(ParGroups, AddStoresTheGroupOnTheTabsSideAndShowsItSelectedInNameOrder)
{
    // These two names surround Płace alphabetically, so a new row merely appended at the end would
    // fail the order check.
    addGroup(QStringLiteral("Inwestycje"), true);
    addGroup(QStringLiteral("Zakupy"), true);
    openWindow();
    window->Tab->setCurrentIndex(1);

    // The handler is set up before cmdAdd_Click because that call opens the dialog it has to fill
    // in and confirm.
    whenModal<frmEditGroup>([](frmEditGroup* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edycja grupy"));
        EXPECT_EQ(d->txtName->text(), QString());
        EXPECT_EQ(d->txtName->maxLength(), 100);
        EXPECT_EQ(d->cmdOK->text(), QStringLiteral("&OK    "));
        EXPECT_EQ(d->cmdCancel->text(), QStringLiteral("&Anuluj"));
        d->txtName->setText(QStringLiteral("Płace"));
        d->cmdOK_Click();
    });
    window->cmdAdd_Click();

    EXPECT_EQ(names(), QStringList({QStringLiteral("Inwestycje"), QStringLiteral("Płace"), QStringLiteral("Zakupy")}));
    EXPECT_EQ(selectedText(window->lstGroups), QStringLiteral("Płace"));
    // The id is taken from the list row and then looked up in the table, which proves that the row
    // refers to the stored record. An id of 3 would give the key G3.
    const QTreeWidgetItem* row = dictionary::selectedRow(window->lstGroups);
    const std::int32_t id = dictionary::idOf(row);
    EXPECT_EQ(dictionary::keyOf(row), QStringLiteral("G") + QString::number(id));
    EXPECT_EQ(storedName(id), QStringLiteral("Płace"));
    EXPECT_EQ(stored(QStringLiteral("select grp_outlays from groups where grp_id=?"), {id}), QStringLiteral("-1"));
}

TEST_F(ParGroups, AnEmptyNameIsRefusedAndABlankNameStoredAsTyped)
{
    openWindow();
    // Id 0 stands for a new group. The dialog is never run modally here, so the result of
    // cmdOK_Click shows whether the input was accepted.
    frmEditGroup dialog(*window, 0, 0);
    EXPECT_FALSE(dialog.cmdOK_Click());
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Wprowadź nazwę grupy")}));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from groups")), 0);

    dialog.txtName->setText(QStringLiteral("  "));
    EXPECT_TRUE(dialog.cmdOK_Click());
    EXPECT_EQ(stored(QStringLiteral("select grp_name from groups")), QStringLiteral("  "));
    EXPECT_EQ(window->lstGroups->topLevelItemCount(), 1);
}

TEST_F(ParGroups, RenameShowsTheListsNameAndRewritesTheRowInPlace)
{
    addGroup(QStringLiteral("Alfa"), false);
    const std::int32_t beta = addGroup(QStringLiteral("Beta"), false);
    addGroup(QStringLiteral("Gamma"), false);
    openWindow();
    // The dialog takes the name from the list, not from the table.
    window->lstGroups->topLevelItem(1)->setText(0, QStringLiteral("Beta z listy"));
    select(QStringLiteral("Beta z listy"));

    whenModal<frmEditGroup>([](frmEditGroup* d) {
        EXPECT_EQ(d->txtName->text(), QStringLiteral("Beta z listy"));
        d->txtName->setText(QStringLiteral("Żywność"));
        d->cmdOK_Click();
    });
    window->cmdEdit_Click();

    // Żywność keeps the middle place although it sorts after Gamma: a rename changes the row's
    // text without sorting the list again.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Alfa"), QStringLiteral("Żywność"), QStringLiteral("Gamma")}));
    EXPECT_EQ(storedName(beta), QStringLiteral("Żywność"));
    EXPECT_EQ(stored(QStringLiteral("select grp_outlays from groups where grp_id=?"), {beta}), QStringLiteral("0"));
}

TEST_F(ParGroups, RenamingAGroupAnotherCopyRemovedReportsItAndKeepsTheDialogOpen)
{
    const std::int32_t id = addGroup(QStringLiteral("Oświata"), false);
    openWindow();
    select(QStringLiteral("Oświata"));
    // The dialog is created while the group still exists and the row is deleted afterwards, so the
    // loss is only noticed on saving.
    frmEditGroup dialog(*window, id, 0);
    data().execute(QStringLiteral("delete from groups where grp_id=?"), {id});

    dialog.txtName->setText(QStringLiteral("Edukacja"));
    EXPECT_FALSE(dialog.cmdOK_Click());

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].description,
              QStringLiteral("Ta grupa już nie istnieje, prawdopodobnie została usunięta przez innego użytkownika"));
    // The failed save changes neither side: the list keeps the old name, and the group is not
    // inserted again.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Oświata")}));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from groups")), 0);
}

TEST_F(ParGroups, EditWithoutASelectedRowDoesNothing)
{
    addGroup(QStringLiteral("Oświata"), false);
    // No row is selected after opening, so both handlers must return without showing a dialog or a
    // message.
    openWindow();
    window->cmdEdit_Click();
    window->lstGroups_DblClick();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(names(), QStringList({QStringLiteral("Oświata")}));
}

TEST_F(ParGroups, ClosingReloadsTheGroupsDictionaryEveryTime)
{
    const std::int32_t id = addGroup(QStringLiteral("Podatki"), false);
    openWindow();
    ASSERT_EQ(app.paragraphGroups.size(), 1u);

    window->cmdClose_Click();
    // The dictionary is indexed by group id, so its size is the highest id plus one: id 1 gives
    // two elements. The assertion also guards the indexing below.
    ASSERT_EQ(app.paragraphGroups.size(), std::size_t(id) + 1);
    EXPECT_EQ(app.paragraphGroups[std::size_t(id)].grp_name, QStringLiteral("Podatki"));

    // The size would be the same after a second reload, so the name is changed by SQL to make that
    // reload visible. The window itself edits nothing.
    data().execute(QStringLiteral("update groups set grp_name='Opłaty'"));
    openWindow();
    window->show();
    window->close();  // the close box
    EXPECT_EQ(app.paragraphGroups[std::size_t(id)].grp_name, QStringLiteral("Opłaty"));
}

}  // namespace
