/*
 * Tests the list window and the edit dialog for units against a database that the tests fill
 * themselves. A test inserts its rows with addUnit or addAmount, builds the window or the dialog
 * and then calls the click handlers directly. Results are read back from the list rows, from the
 * units table and from app.lastSavedId, through which the dialog hands over the id it stored.
 * Questions and messages are recorded in ui.messages and take their replies from ui.answers, so a
 * test sets the answers before the click.
 */
#include "DictionaryFixture.h"

#include "classification/UnitQueries.h"
#include "classification/frmEditUnit.h"
#include "classification/frmUnits.h"
#include "widgets/DictionaryParts.h"
#include "widgets/SortableList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// Both texts are UTF-8 bytes, since the Polish letters reach the test through QString::fromUtf8.
struct NameCase {
    const char* name;
    const char* message;  // "" passes
};

// The cases mark the border of the rule: an empty name gives the message, while a single space
// passes, so checkName must not trim its input.
class UnitNameChecks : public ::testing::TestWithParam<NameCase> {};

TEST_P(UnitNameChecks, OnlyAnEmptyNameIsRefused)
{
    EXPECT_EQ(UnitQueries::checkName(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitNameChecks,
                         ::testing::Values(NameCase{"", "Proszę wpisać nazwą jednostki"}, NameCase{" ", ""},
                                           NameCase{"Szkoła Podstawowa nr 1", ""}));

// SetUp leaves the window unbuilt, so that a test can insert its rows first and find them in the
// list that openWindow creates.
class Units : public DictionaryFixture {
protected:
    void SetUp() override
    {
        // The base has to be set up before the upgrade can run. The delivered units table has
        // neither unt_years nor unt_account, so addUnit depends on upgrade() having added both
        // columns.
        DictionaryFixture::SetUp();
        upgrade();
    }

    std::int32_t addUnit(const QString& name, const db::Value& symbol = {}, const db::Value& group = {},
                         const db::Value& years = {})
    {
        data().execute(QStringLiteral("insert into units (unt_name, unt_symbol, unt_group, unt_years, unt_desc, "
                                      "unt_account) values (?, ?, ?, ?, NULL, NULL)"),
                       {name, symbol, group, years});
        // Read straight after the insert, before another insert on this connection can change it.
        return std::int32_t(data().lastInsertId());
    }

    // Gives the unit one row in unit_items, which is what blocks its removal. The row needs a bill
    // and the bill needs a budget, so both are created first.
    void addAmount(std::int32_t unitId)
    {
        const std::int32_t budget = addBudget(QStringLiteral("Budżet 2004"), 2004);
        data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par) values (?, ?, '80101', '401')"),
                       {addBill(budget), unitId});
    }

    void openWindow() { window = std::make_unique<frmUnits>(app, &mainWindow); }

    // Compares the whole text of the first column. A name that is not in the list changes nothing
    // and reports no failure, so the spelling must match the one given to addUnit.
    void select(const QString& name)
    {
        for (int i = 0; i < window->lstUnits->topLevelItemCount(); ++i)
            if (window->lstUnits->topLevelItem(i)->text(0) == name)
                dictionary::selectRow(window->lstUnits->topLevelItem(i));
    }

    // One string for each row in display order, with the columns joined by bars. An empty column
    // stays visible that way: a unit without a symbol reads "Łaźnia||Usługi".
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < window->lstUnits->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = window->lstUnits->topLevelItem(i);
            texts << r->text(0) + u'|' + r->text(1) + u'|' + r->text(2);
        }
        return texts;
    }

    // The column name is spliced into the statement because SQL parameters can stand for values
    // only; the id is bound as usual.
    db::Value column(const QString& name, std::int32_t id)
    {
        return data().scalar(QStringLiteral("select %1 from units where unt_id=?").arg(name), {id});
    }

    // Empty until openWindow. As a member of the derived fixture it is destroyed before the
    // members of DictionaryFixture.
    std::unique_ptr<frmUnits> window;
};

TEST_F(Units, ListsEveryUnitByNameAndAHeaderClickReversesTheSortEachTime)
{
    addUnit(QStringLiteral("Żłobek"), QStringLiteral("Z"), QStringLiteral("Opieka"), QStringLiteral("2004"));
    addUnit(QStringLiteral("Łaźnia"), {}, QStringLiteral("Usługi"));
    addUnit(QStringLiteral("Liceum"), QStringLiteral("L"), {}, QStringLiteral("2006"));
    openWindow();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Jednostki"));
    const QTreeWidgetItem* header = window->lstUnits->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2)}),
              QStringList({QStringLiteral("Jednostka"), QStringLiteral("Symbol"), QStringLiteral("Grupa")}));
    EXPECT_EQ(window->cmdAdd->text(), QStringLiteral("&Dodaj"));
    EXPECT_EQ(window->cmdEdit->text(), QStringLiteral("&Edytuj"));
    EXPECT_EQ(window->cmdRemove->text(), QStringLiteral("Usuń "));
    EXPECT_EQ(window->cmdClose->text(), QStringLiteral("&Zamknij"));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Liceum|L|"), QStringLiteral("Łaźnia||Usługi"),
                                   QStringLiteral("Żłobek|Z|Opieka")}));
    ASSERT_TRUE(window->sorter);
    EXPECT_EQ(window->sorter->lst(), window->lstUnits);

    // The first click on the name column keeps the ascending order the list was opened with; the
    // second one turns it round.
    window->sorter->mvarlst_ColumnClick(0);
    EXPECT_EQ(rows().first(), QStringLiteral("Liceum|L|"));
    window->sorter->mvarlst_ColumnClick(0);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Żłobek|Z|Opieka"), QStringLiteral("Łaźnia||Usługi"),
                                   QStringLiteral("Liceum|L|")}));
    // The third click sorts ascending by group: the empty group of Liceum comes first, then
    // Opieka, then Usługi.
    window->sorter->mvarlst_ColumnClick(2);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Liceum|L|"), QStringLiteral("Żłobek|Z|Opieka"),
                                   QStringLiteral("Łaźnia||Usługi")}));

    // Read again after Add: the order of the last click stays.
    addUnit(QStringLiteral("Biblioteka"), {}, QStringLiteral("Kultura"));
    // The handler is registered before the click, because it has to act on the dialog while
    // cmdAdd_Click is still running.
    whenModal<frmEditUnit>([](frmEditUnit* d) { d->cmdCancel_Click(); });
    window->cmdAdd_Click();
    // The dialog was cancelled, yet the new row is there: the list is read again whatever the
    // outcome, and Kultura takes its place between the empty group and Opieka.
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Liceum|L|"), QStringLiteral("Biblioteka||Kultura"),
                                   QStringLiteral("Żłobek|Z|Opieka"), QStringLiteral("Łaźnia||Usługi")}));
}

// With amounts present the handler stops at a plain message. The row stays selected after the
// refusal, so the second click acts on the same unit without another select().
TEST_F(Units, AUnitWithAmountsIsNotRemovedAndNoQuestionIsAsked)
{
    const std::int32_t id = addUnit(QStringLiteral("Gimnazjum"));
    addAmount(id);
    openWindow();
    select(QStringLiteral("Gimnazjum"));
    window->cmdRemove_Click();

    EXPECT_EQ(messages(), QStringList({QStringLiteral(
                              "Nie można usunąć tej jednostki ponieważ występuję ona w jednym lub więcej paragrafów.")}));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from units")), 1);

    // Once its amounts are gone it can be removed.
    data().execute(QStringLiteral("delete from unit_items"));
    // Cleared so that the next comparison sees the question alone and not the earlier refusal.
    ui.messages.clear();
    ui.answers = {ui::Answer::Yes};
    window->cmdRemove_Click();
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Czy na pewno chcesz usunąć tą jednostkę?")}));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from units")), 0);
    EXPECT_EQ(window->lstUnits->topLevelItemCount(), 0);
}

TEST_F(Units, RemovalAsksWithNoAsTheDefault)
{
    addUnit(QStringLiteral("Gimnazjum"));
    openWindow();
    select(QStringLiteral("Gimnazjum"));
    ui.answers = {ui::Answer::No};
    window->cmdRemove_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    // The index counts from 0, so 1 is the second button of YesNo, which is No.
    EXPECT_EQ(ui.messages[0].defaultButton, 1);
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from units")), 1);
    EXPECT_EQ(window->lstUnits->topLevelItemCount(), 1);
}

// Without a selection the three handlers must return before they ask or open anything. The units
// table is empty here too, so the dialog has no groups to offer.
TEST_F(Units, WithoutASelectedRowEditAndRemoveDoNothing)
{
    openWindow();
    window->cmdEdit_Click();
    window->lstUnits_DblClick();
    window->cmdRemove_Click();
    EXPECT_TRUE(ui.messages.empty());
    frmEditUnit dialog(app, 0);
    EXPECT_EQ(dialog.cboGroup->count(), 0);
}

// Alt+Down on the empty "Grupa" drops an empty list; the Esc that closes it leaves the dialog
// open with what was typed, and only the next Esc cancels the dialog.
TEST_F(Units, EscOnTheEmptyGroupListClosesTheListNotTheDialog)
{
    // Id 0 opens the dialog for a new unit. With no units stored the group list is empty, which is
    // the case this test needs.
    frmEditUnit dialog(app, 0);
    ASSERT_EQ(dialog.cboGroup->count(), 0);
    dialog.show();
    // Qt gives keyboard focus to a widget only inside the active window, so the dialog is
    // activated before setFocus and the key events.
    QApplication::setActiveWindow(&dialog);
    QTest::keyClicks(dialog.txtName, QStringLiteral("Biblioteka Publiczna"));
    QTest::keyClicks(dialog.txtSymbol, QStringLiteral("BP"));
    dialog.cboGroup->setFocus();
    QApplication::processEvents();
    QTest::keyClick(dialog.cboGroup, Qt::Key_Down, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    // The popup is used as the target of the next key, so the test has to stop here if none was
    // opened.
    ASSERT_TRUE(popup) << "no list dropped";
    QTest::keyClick(popup, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtName->text(), QStringLiteral("Biblioteka Publiczna"));
    EXPECT_EQ(dialog.txtSymbol->text(), QStringLiteral("BP"));
    ASSERT_TRUE(QApplication::focusWidget());
    // The combo box is editable, so the focus may sit on its inner line edit rather than on the
    // box itself; both count as being back in the field.
    EXPECT_TRUE(dialog.cboGroup->isAncestorOf(QApplication::focusWidget()) || dialog.cboGroup->hasFocus())
        << QApplication::focusWidget()->metaObject()->className();
    // Sent to the focused widget and not to the dialog, so that the key takes the same way up
    // through the parents as a real one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Units, ANewUnitIsStoredWithNullsForItsEmptyFieldsAndItsIdHandedOver)
{
    addUnit(QStringLiteral("Biblioteka"), {}, QStringLiteral("Kultura"));
    addUnit(QStringLiteral("Przedszkole"));
    openWindow();
    // A leftover id from an earlier save. The handler below finds 0, which shows that cmdAdd_Click
    // resets it before the dialog appears.
    app.lastSavedId = 55;
    whenModal<frmEditUnit>([this](frmEditUnit* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edycja jednostki"));
        EXPECT_EQ(app.lastSavedId, 0);
        QStringList labels;
        auto* form = d->findChild<QFormLayout*>();
        // If the form layout is not found the loop is skipped and the label comparison fails,
        // instead of a null pointer being used.
        for (int r = 0; form && r < form->rowCount(); ++r)
            if (auto* l = qobject_cast<QLabel*>(form->itemAt(r, QFormLayout::LabelRole)->widget()))
                labels << l->text();
        EXPECT_EQ(labels, QStringList({QStringLiteral("Nazwa"), QStringLiteral("Symbol"), QStringLiteral("Grupa"),
                                       QStringLiteral("Opis"), QStringLiteral("Inne ust."), QStringLiteral("Rok")}));
        EXPECT_EQ(d->txtName->maxLength(), 255);
        EXPECT_EQ(d->txtSymbol->maxLength(), 50);
        EXPECT_EQ(d->txtAccount->maxLength(), 50);
        EXPECT_EQ(d->txtYear->maxLength(), 50);
        EXPECT_EQ(d->cmdOK->text(), QStringLiteral("&OK    "));
        EXPECT_EQ(d->cmdCancel->text(), QStringLiteral("&Anuluj"));
        // The units without a group give the first, empty, entry.
        EXPECT_EQ(d->cboGroup->count(), 2);
        EXPECT_EQ(d->cboGroup->itemText(0), QString());
        EXPECT_EQ(d->cboGroup->itemText(1), QStringLiteral("Kultura"));
        EXPECT_EQ(d->cboGroup->currentText(), QString());
        // A single space is a valid name and is expected back from the table untrimmed.
        d->txtName->setText(QStringLiteral(" "));
        d->cboGroup->setEditText(QStringLiteral("Oświata"));
        d->cmdOK_Click();
    });
    window->cmdAdd_Click();

    const std::int32_t id = app.lastSavedId;
    // The later queries look the row up by this id, so they have no meaning if nothing was handed
    // over.
    ASSERT_NE(id, 0);
    EXPECT_EQ(column(QStringLiteral("unt_name"), id).toString(), QStringLiteral(" "));
    EXPECT_EQ(column(QStringLiteral("unt_group"), id).toString(), QStringLiteral("Oświata"));
    for (const char* empty : {"unt_symbol", "unt_desc", "unt_years"})
        EXPECT_TRUE(column(QString::fromLatin1(empty), id).isNull()) << empty;
    // The account is the exception among the empty fields: it is stored as an empty text and not
    // as Null.
    EXPECT_EQ(column(QStringLiteral("unt_account"), id), db::Value(QString()));
    EXPECT_EQ(rows().size(), 3);

    // A dialog opened afterwards builds its group list from the stored units, so it offers the
    // empty entry, Kultura and the newly typed Oświata.
    frmEditUnit next(app, 0);
    EXPECT_EQ(next.cboGroup->count(), 3);
    EXPECT_EQ(next.cboGroup->itemText(2), QStringLiteral("Oświata"));
}

// Starts from a row that holds empty texts. Saving it without a change turns them into Nulls,
// except for the account, and hands over the id of the edited row just as for a new one.
TEST_F(Units, ConfirmingAnUnchangedUnitStoresNullsAndAnEmptyAccount)
{
    const std::int32_t id = addUnit(QStringLiteral("Szkoła"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""));
    frmEditUnit dialog(app, id);
    EXPECT_EQ(dialog.txtName->text(), QStringLiteral("Szkoła"));
    EXPECT_TRUE(dialog.cmdOK_Click());

    EXPECT_EQ(app.lastSavedId, id);
    for (const char* empty : {"unt_symbol", "unt_group", "unt_desc", "unt_years"})
        EXPECT_TRUE(column(QString::fromLatin1(empty), id).isNull()) << empty;
    EXPECT_EQ(column(QStringLiteral("unt_account"), id), db::Value(QString()));
}

TEST_F(Units, EditShowsTheStoredUnitAndCancelLeavesNoStaleId)
{
    const std::int32_t id = addUnit(QStringLiteral("Szkoła"), QStringLiteral("SP1"), QStringLiteral("Oświata"),
                                    QStringLiteral("2004, 2006"));
    data().execute(QStringLiteral("update units set unt_desc='Opis', unt_account='K-12' where unt_id=?"), {id});
    openWindow();
    select(QStringLiteral("Szkoła"));
    // After the cancel this must be 0, or the caller would take the old 55 for a unit that was
    // just saved.
    app.lastSavedId = 55;
    whenModal<frmEditUnit>([](frmEditUnit* d) {
        EXPECT_EQ(d->txtName->text(), QStringLiteral("Szkoła"));
        EXPECT_EQ(d->txtSymbol->text(), QStringLiteral("SP1"));
        EXPECT_EQ(d->cboGroup->currentText(), QStringLiteral("Oświata"));
        EXPECT_EQ(d->txtDesc->toPlainText(), QStringLiteral("Opis"));
        EXPECT_EQ(d->txtAccount->text(), QStringLiteral("K-12"));
        EXPECT_EQ(d->txtYear->text(), QStringLiteral("2004, 2006"));
        d->txtName->setText(QStringLiteral("Zmieniona"));
        d->cmdCancel_Click();
    });
    window->cmdEdit_Click();

    EXPECT_EQ(app.lastSavedId, 0);
    EXPECT_EQ(column(QStringLiteral("unt_name"), id).toString(), QStringLiteral("Szkoła"));
}

// The dialog reads the unit while it still exists and the row is deleted behind its back, so the
// save finds nothing to update. That is reported through errors, cmdOK_Click returns false and no
// id is handed over.
TEST_F(Units, AUnitRemovedMeanwhileIsReportedAndNothingIsStored)
{
    const std::int32_t id = addUnit(QStringLiteral("Szkoła"));
    frmEditUnit dialog(app, id);
    data().execute(QStringLiteral("delete from units where unt_id=?"), {id});

    EXPECT_FALSE(dialog.cmdOK_Click());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].description,
              QStringLiteral("Ta jednostka już nie istnieje, prawdopodobnie została usunięta przez innego użytkownika"));
    EXPECT_EQ(app.lastSavedId, 0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from units")), 0);
}

// The name is checked before anything is written, so the refusal leaves the table empty.
TEST_F(Units, AnEmptyNameKeepsTheDialogOpenAndWritesNothing)
{
    frmEditUnit dialog(app, 0);
    EXPECT_FALSE(dialog.cmdOK_Click());
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Proszę wpisać nazwą jednostki")}));
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from units")), 0);
}

// Calls deleteUnit directly and so passes by the check made in cmdRemove_Click. The delete itself
// has to refuse a unit that has amounts, because one may be stored between the check and the
// delete.
TEST_F(Units, ADeleteLosesToAnAmountStoredAfterTheCount)
{
    const std::int32_t id = addUnit(QStringLiteral("Szkoła"));
    addAmount(id);
    EXPECT_FALSE(UnitQueries::deleteUnit(data(), id));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from units")), 1);
}

}  // namespace
