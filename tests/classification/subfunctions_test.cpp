/*
 * Checks the rules for a rozdział's symbol and name, then the window that lists the rozdziały of a
 * chosen dział, its edit dialog and its search. Choosing an entry in the filter box is what fills
 * the list, so most window tests call openWindow, then choose, then select or open the dialog.
 * Where a test needs the result of OK it builds the dialog itself, calls prepare and then
 * cmdOK_Click; elsewhere whenModal scripts the one the window opens. Stored rows are compared with
 * the list afterwards, since a refused save has to leave both as they were.
 */
#include "DictionaryFixture.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditSubFunction.h"
#include "classification/frmSubFunctions.h"
#include "widgets/DictionaryParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

namespace {

using classification::InputBox;

// A case gives the symbol, the name, the expected message and the box at fault; an empty message
// with InputBox::None means the input passes.
class SubFunctionInputChecks : public ::testing::TestWithParam<InputCase> {};

TEST_P(SubFunctionInputChecks, FirstFailingCheckGivesItsMessageAndBox)
{
    expectInputCheck(classification::checkSubFunctionInput, GetParam());
}

// The symbol is checked before the name, so two empty boxes report the symbol. Only its length
// counts: "7502" has four characters and "750222" six, and both fail, while "750 a" has five and
// passes although it is no number. The name must not be empty, but it is not trimmed: a single
// space passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubFunctionInputChecks,
    ::testing::Values(InputCase{"", "", "Symbol rozdziału musi mieć pięć znaków", InputBox::Symbol},
                      InputCase{"7502", "Rady", "Symbol rozdziału musi mieć pięć znaków", InputBox::Symbol},
                      InputCase{"750222", "Rady", "Symbol rozdziału musi mieć pięć znaków", InputBox::Symbol},
                      InputCase{"75022", "", "Wpisz treść rozdziału", InputBox::Desc},
                      InputCase{"750 a", "Rady", "", InputBox::None},
                      InputCase{"99999", " ", "", InputBox::None}));

// Four rozdziały in two działy, one of each pair withdrawn. They are stored out of symbol order
// (75023, 01010, 75011, 75022), so a sorted list cannot come from the order of insertion.
class SubFunctionsWindow : public DictionaryFixture {
protected:
    void SetUp() override
    {
        DictionaryFixture::SetUp();
        administration = addFunction(QStringLiteral("750"), QStringLiteral("Administracja publiczna"));
        // The last argument marks the dział as withdrawn; addSubFunction takes the same flag.
        agriculture = addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"), true);
        addSubFunction(administration, QStringLiteral("75023"), QStringLiteral("Urzędy gmin"));
        addSubFunction(agriculture, QStringLiteral("01010"), QStringLiteral("Infrastruktura wodociągowa"), true);
        addSubFunction(administration, QStringLiteral("75011"), QStringLiteral("Urzędy wojewódzkie"));
        councils = addSubFunction(administration, QStringLiteral("75022"), QStringLiteral("Rady gmin"), true);
    }

    void openWindow()
    {
        window = loadedWindow<frmSubFunctions>();
    }

    // Looks the entry up by its stored id, with -1 for the entry that shows all. An id the box
    // does not hold makes findData return -1, which clears the choice. Qt signals a change only
    // when the index differs, so choosing the current dział again does not fill the list anew.
    void choose(std::int32_t funId)
    {
        window->cmbFunctions->setCurrentIndex(window->cmbFunctions->findData(funId));
    }

    // Rows count from 0 in the order shown. Outside that range topLevelItem gives null, and the
    // list is left with no current row.
    void select(int row) { window->lstSubFunctions->setCurrentItem(window->lstSubFunctions->topLevelItem(row)); }

    std::int32_t administration = 0;
    std::int32_t agriculture = 0;
    std::int32_t councils = 0;
    std::unique_ptr<frmSubFunctions> window;
};

TEST_F(SubFunctionsWindow, OpensWithTheFilterFilledButNothingChosenAndAnEmptyList)
{
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Rozdziały"));
    QComboBox* filter = window->cmbFunctions;
    ASSERT_EQ(filter->count(), 3);
    EXPECT_EQ(filter->itemText(0), QStringLiteral("Wszystkie"));
    // This -1 is the data of the "all" entry at index 0. It is not the same as a current index of
    // -1, which means that no entry is chosen at all.
    EXPECT_EQ(filter->itemData(0).toInt(), -1);
    EXPECT_EQ(filter->itemText(1), QStringLiteral("010   Rolnictwo"));  // withdrawn, offered all the same
    EXPECT_EQ(filter->itemData(1).toInt(), agriculture);
    EXPECT_EQ(filter->itemText(2), QStringLiteral("750   Administracja publiczna"));
    // Filling the filter chose nothing, so no list was read.
    EXPECT_EQ(filter->currentIndex(), -1);
    EXPECT_EQ(window->lstSubFunctions->topLevelItemCount(), 0);
    EXPECT_TRUE(window->cmdAdd->isEnabled());
    EXPECT_TRUE(window->cmdEdit->isEnabled());
    EXPECT_EQ(window->chkWholeWordOnly->text(), QStringLiteral("Tylko całe wyrazy"));
    EXPECT_EQ(window->chkCaseSensitive->text(), QStringLiteral("Uwzględniaj wielkość liter"));
    EXPECT_FALSE(window->chkWholeWordOnly->isChecked());
    EXPECT_FALSE(window->chkCaseSensitive->isChecked());

    // Add stays enabled with no dział chosen and answers with a message, because a new rozdział
    // needs a dział to belong to. Edit without a current row does nothing and says nothing.
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Aby dodać rozdział wybierz dział, w którym się znajduje")}));
    window->cmdEdit_Click();
    EXPECT_FALSE(window->dialogOpened());
}

TEST_F(SubFunctionsWindow, ChoosingADzialListsItsRozdzialyInSymbolOrder)
{
    openWindow();
    choose(administration);
    EXPECT_EQ(rowsOf(window->lstSubFunctions),
              QStringList({QStringLiteral("75011|Urzędy wojewódzkie"), QStringLiteral("75022|Rady gmin"),
                           QStringLiteral("75023|Urzędy gmin")}));
    QTreeWidgetItem* withdrawn = window->lstSubFunctions->topLevelItem(1);
    // The key is R plus the sub_id. A tag of -1 carries the withdrawn state, which the row also
    // shows in grey.
    EXPECT_EQ(dictionary::keyOf(withdrawn), QStringLiteral("R") + QString::number(councils));
    EXPECT_EQ(dictionary::tagOf(withdrawn), -1);
    EXPECT_TRUE(isGrey(withdrawn));
    EXPECT_FALSE(isGrey(window->lstSubFunctions->topLevelItem(0)));
    EXPECT_TRUE(window->cmdAdd->isEnabled());
    EXPECT_TRUE(window->cmdEdit->isEnabled());
}

// With all działy listed there is no single dział to add to, so both buttons go off. The double
// click does not pass through the Edit button, so its handler has to respect that state too.
TEST_F(SubFunctionsWindow, AllListsEveryRozdzialWithAddAndEditDisabled)
{
    openWindow();
    choose(-1);
    EXPECT_EQ(window->lstSubFunctions->topLevelItemCount(), 4);
    EXPECT_EQ(window->lstSubFunctions->topLevelItem(0)->text(0), QStringLiteral("01010"));
    EXPECT_FALSE(window->cmdAdd->isEnabled());
    EXPECT_FALSE(window->cmdEdit->isEnabled());
    select(0);
    window->lstSubFunctions_DblClick();
    EXPECT_FALSE(window->dialogOpened());
}

TEST_F(SubFunctionsWindow, ADzialWithoutRozdzialyGivesAnEmptyListWithTheButtonsOn)
{
    const std::int32_t empty = addFunction(QStringLiteral("900"), QStringLiteral("Gospodarka komunalna"));
    openWindow();
    // Fills the list with three rows first, so that the empty list below shows the old rows were
    // cleared and not just that none had been loaded yet.
    choose(administration);
    choose(empty);
    EXPECT_EQ(window->lstSubFunctions->topLevelItemCount(), 0);
    EXPECT_TRUE(window->cmdAdd->isEnabled());
    EXPECT_TRUE(window->cmdEdit->isEnabled());
}

TEST_F(SubFunctionsWindow, AddStoresTheRozdzialInTheChosenDzialAndShowsItSelected)
{
    openWindow();
    choose(agriculture);  // a withdrawn dział takes new rozdziały too
    QString caption;
    whenModal<frmEditSubFunction>([&](frmEditSubFunction* d) {
        caption = d->windowTitle();
        // The box holds five characters, so typing 750999 leaves 75099, which is also the symbol
        // expected in the table.
        QTest::keyClicks(d->txtSymbol, QStringLiteral("750999"));  // the sixth cannot be typed
        d->txtDesc->setPlainText(QStringLiteral("Pozostała działalność"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);

    EXPECT_EQ(caption, QStringLiteral("Nowy rozdział"));
    EXPECT_EQ(rowsOf(window->lstSubFunctions),
              QStringList({QStringLiteral("01010|Infrastruktura wodociągowa"), QStringLiteral("75099|Pozostała działalność")}));
    // 75099 sorts after 01010, which puts the new row at index 1. It has to be selected there,
    // wherever sorting places it.
    QTreeWidgetItem* added = window->lstSubFunctions->topLevelItem(1);
    EXPECT_TRUE(added->isSelected());
    EXPECT_FALSE(isGrey(added));
    const std::int32_t id = dictionary::idOf(added);
    EXPECT_EQ(data().scalar(QStringLiteral("select sub_function from subFunctions where sub_id=?"), {id}).toLong(),
              agriculture);
    EXPECT_EQ(stored(QStringLiteral("select sub_symbol from subFunctions where sub_id=?"), {id}), QStringLiteral("75099"));
}

TEST_F(SubFunctionsWindow, ANewRozdzialThatCannotBeStoredLeavesNoRowInTheList)
{
    // Makes SQLite abort any insert into subFunctions, which stands in for a failing write. The
    // assertion matters: without the trigger the save would succeed and the test would show
    // nothing about failure.
    ASSERT_EQ(sqlite3_exec(data().handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON subFunctions BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    openWindow();
    choose(administration);
    // Built and shown here without a modal loop, so the test can read what OK returns and whether
    // the dialog is still open.
    frmEditSubFunction d(app, window.get());
    d.prepare(0, administration);
    d.show();
    d.txtSymbol->setText(QStringLiteral("75095"));
    d.txtDesc->setPlainText(QStringLiteral("Pozostała działalność"));

    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(d.isVisible());
    // The three rows of the dział and no fourth: a row may enter the list only once the insert has
    // succeeded.
    EXPECT_EQ(window->lstSubFunctions->topLevelItemCount(), 3);
    EXPECT_FALSE(rowsOf(window->lstSubFunctions).join(u';').contains(QStringLiteral("75095")));
}

TEST_F(SubFunctionsWindow, EditWritesTheFourColumnsAndRegreysTheRow)
{
    openWindow();
    choose(administration);
    select(1);  // 75022, withdrawn
    // Filled inside the dialog, because the tick has to be read before the script clears it.
    bool wasTicked = false;
    QString caption;
    whenModal<frmEditSubFunction>([&](frmEditSubFunction* d) {
        caption = d->windowTitle();
        wasTicked = d->chkDisabled->isChecked();
        // 75000 sorts before 75011, so the edited row moves from index 1 to index 0 and has to
        // keep its selection on the way.
        d->txtSymbol->setText(QStringLiteral("75000"));
        d->chkDisabled->setChecked(false);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(window->cmdEdit, Qt::LeftButton);

    EXPECT_EQ(caption, QStringLiteral("Edycja rozdziału"));
    EXPECT_TRUE(wasTicked);
    EXPECT_EQ(window->lstSubFunctions->topLevelItem(0)->text(0), QStringLiteral("75000"));  // sorted again
    EXPECT_TRUE(window->lstSubFunctions->topLevelItem(0)->isSelected());
    EXPECT_FALSE(isGrey(window->lstSubFunctions->topLevelItem(0)));
    EXPECT_EQ(data().scalar(QStringLiteral("select sub_disabled from subFunctions where sub_id=?"), {councils}).toLong(), 0);
    EXPECT_EQ(stored(QStringLiteral("select sub_symbol from subFunctions where sub_id=?"), {councils}),
              QStringLiteral("75000"));
}

TEST_F(SubFunctionsWindow, EditOfARozdzialAnotherCopyRemovedIsReportedAndWritesNothing)
{
    openWindow();
    choose(administration);
    select(1);
    frmEditSubFunction d(app, window.get());
    d.prepare(councils, administration);
    d.show();
    // The dialog has already loaded the row, so the loss shows up only when OK writes. It must be
    // reported as an error, not pass as an update that touched no rows.
    data().execute(QStringLiteral("delete from subFunctions where sub_id=?"), {councils});
    d.txtDesc->setPlainText(QStringLiteral("Rady"));

    EXPECT_FALSE(d.cmdOK_Click());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("usunięty przez innego użytkownika")));
    EXPECT_TRUE(d.isVisible());
    // The list still shows the old name: a failed save leaves the row's text alone, even though
    // the table no longer has it.
    EXPECT_EQ(window->lstSubFunctions->topLevelItem(1)->text(1), QStringLiteral("Rady gmin"));
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from subFunctions where sub_desc='Rady'")).toLong(), 0);
}

TEST_F(SubFunctionsWindow, ASymbolHeldInTheDzialIsRefusedOrBesideAWithdrawnOneAskedFirst)
{
    // The id of a rozdział in force, for the cases that edit a stored row instead of adding one.
    const std::int32_t offices = std::int32_t(
        data().scalar(QStringLiteral("select sub_id from subFunctions where sub_symbol='75011'")).toLong());
    const QString inForce = QStringLiteral(
        "Rozdział o symbolu 75023 jest już w tym dziale: „75023 Urzędy gmin”. Dwa rozdziały o jednym symbolu nie mogą "
        "istnieć obok siebie: zmień symbol albo popraw tamten rozdział (przycisk „Edytuj” na liście rozdziałów).");
    const QString withdrawn = QStringLiteral(
        "Rozdział o symbolu 75022 jest już w tym dziale jako nieaktywny: „75022 Rady gmin”. Przy następnym uruchomieniu "
        "programu wszystkie jego pozycje, we wszystkich budżetach, zostaną przeniesione do zapisywanego rozdziału, a "
        "tamten zostanie usunięty. Czy zapisać rozdział?");
    // A symbol held by a rozdział in force in the same dział is refused outright, even if the new
    // one is ticked as withdrawn. One held by a withdrawn rozdział leads to a question, and the
    // answer decides. The same symbol in another dział is free, and so is a row's own symbol,
    // which means the check has to leave out the row being edited.
    const struct {
        const char* what;
        std::int32_t editedId;  // 0 adds
        bool inAgriculture;
        const char* symbol;
        bool ticked;
        // Replies for the message boxes, in order; empty where no question is expected.
        std::vector<ui::Answer> answers;
        QString message;
        // Both what cmdOK_Click must return and whether the copy must be found in the table.
        bool stored;
    } cases[] = {
        {"a new one in force beside one in force", 0, false, "75023", false, {}, inForce, false},
        {"a new withdrawn one beside one in force", 0, false, "75023", true, {}, inForce, false},
        {"an edited one given the symbol of one in force", offices, false, "75023", false, {}, inForce, false},
        {"beside a withdrawn one, the clerk says no", 0, false, "75022", false, {ui::Answer::No}, withdrawn, false},
        {"beside a withdrawn one, the clerk says yes", 0, false, "75022", false, {ui::Answer::Yes}, withdrawn, true},
        {"the symbol in another dział", 0, true, "75023", false, {}, QString(), true},
        {"an edited one keeping its own symbol", offices, false, "75011", false, {}, QString(), true},
    };
    openWindow();
    for (const auto& c : cases) {
        // Removes what an earlier case stored. The case answered with Yes leaves a second 75022 in
        // the dział, and the next case adds a 75023 to the other one; neither may be there when a
        // later case counts its copies.
        data().execute(QStringLiteral("delete from subFunctions where sub_desc='Kopia robocza'"));
        ui.messages.clear();
        ui.answers = c.answers;
        const std::int32_t funId = c.inAgriculture ? agriculture : administration;
        choose(funId);
        frmEditSubFunction d(app, window.get());
        d.prepare(c.editedId, funId);
        d.show();
        d.txtSymbol->setText(QString::fromLatin1(c.symbol));
        d.txtDesc->setPlainText(QStringLiteral("Kopia robocza"));
        d.chkDisabled->setChecked(c.ticked);

        // The case's description is added to each check, as the loop gives no other sign of which
        // case failed.
        EXPECT_EQ(d.cmdOK_Click(), c.stored) << c.what;
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        // An insert and an edit both end with exactly one row of this name when stored, and with
        // none when refused.
        EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from subFunctions where sub_desc='Kopia robocza'")).toLong(),
                  c.stored ? 1 : 0)
            << c.what;
        // The rozdział in force keeps its name in all cases. The filter on the dział is needed
        // because one case stores another 75023 under agriculture.
        EXPECT_EQ(stored(QStringLiteral("select sub_desc from subFunctions where sub_symbol='75023' and sub_function=?"),
                         {administration}),
                  QStringLiteral("Urzędy gmin"))
            << c.what;
        // Puts the edited row back to 75011 and its old name. Without this the delete at the head
        // of the next round would remove it, as it would still be called "Kopia robocza".
        if (c.editedId != 0)
            data().execute(QStringLiteral("update subFunctions set sub_symbol='75011', sub_desc='Urzędy wojewódzkie' "
                                          "where sub_id=?"),
                           {offices});
    }
}

// One press of "&Szukaj" after another, with the row selected after each.
struct SearchCase {
    const char* name;
    const char* text;
    bool whole;
    bool matchCase;
    // One symbol for each press of the button, so the length of the list is also the number of
    // presses.
    std::vector<const char*> selected;
};

// Takes the parameter through WithParamInterface because SubFunctionsWindow already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class SubFunctionsSearch : public SubFunctionsWindow, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SubFunctionsSearch, StepsThroughTheHitsAndStartsAgainAtTheTop)
{
    const SearchCase& c = GetParam();
    openWindow();
    // Gives the search three rows: 75011, 75022 and 75023.
    choose(administration);
    window->txtSearch->setText(QString::fromUtf8(c.text));
    window->chkWholeWordOnly->setChecked(c.whole);
    window->chkCaseSensitive->setChecked(c.matchCase);
    for (const char* expected : c.selected) {
        QTest::mouseClick(window->cmdSearch, Qt::LeftButton);
        EXPECT_EQ(selectedText(window->lstSubFunctions), QString::fromUtf8(expected)) << c.name;
    }
    // A search without a hit is silent as well; the selected row is its whole answer.
    EXPECT_TRUE(ui.messages.empty());
}

// "gmin" is found inside the names of 75022 and 75023, and the third press wraps round to 75022.
// With case ignored "URZĘDY" finds 75011 and 75023; with case kept it finds nothing and the first
// row stays selected. A whole match compares the full text of a column: "75022" equals a symbol
// and stays on its row, but "Rady" is just part of "Rady gmin" and finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubFunctionsSearch,
    ::testing::Values(SearchCase{"EmptyTextStepsRowByRow", "", false, false, {"75011", "75022", "75023", "75011"}},
                      SearchCase{"NameOnly", "gmin", false, false, {"75022", "75023", "75022"}},
                      SearchCase{"CaseDoesNotMatter", "URZĘDY", false, false, {"75011", "75023", "75011"}},
                      SearchCase{"CaseMattersWhenTicked", "URZĘDY", false, true, {"75011", "75011"}},
                      SearchCase{"WholeSymbolStaysOnItsRow", "75022", true, false, {"75022", "75022"}},
                      SearchCase{"WholeTextIsNoPart", "Rady", true, false, {"75011"}},
                      SearchCase{"NothingFoundLeavesTheFirstRow", "xyz", false, false, {"75011"}}),
    [](const ::testing::TestParamInfo<SearchCase>& i) { return std::string(i.param.name); });

TEST_F(SubFunctionsWindow, ClosingReloadsTheRozdzialDictionaryOnlyAfterTheDialogWasOpened)
{
    openWindow();
    choose(administration);
    window->cmdClose_Click();
    // The dialog was not opened, so closing skips the reload and the dictionary keeps its single
    // entry.
    EXPECT_EQ(app.subFunctionDict.size(), 1u);

    openWindow();
    choose(administration);
    select(0);
    // Cancel is enough: the reload depends on the dialog having been opened, not on anything being
    // saved.
    whenModal<frmEditSubFunction>([](frmEditSubFunction* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); });
    window->lstSubFunctions_DblClick();
    window->cmdClose_Click();
    // Four stored rozdziały plus one extra entry. The dictionary of działy stays at 1, as this
    // window does not reload it.
    EXPECT_EQ(app.subFunctionDict.size(), 5u);
    EXPECT_EQ(app.functionDict.size(), 1u);
}

TEST_F(SubFunctionsWindow, ADeliveredNameLongerThanTheBoxSurvivesAnUnchangedOk)
{
    upgrade();
    // Both table names have to be set before the window opens, because the window and the dialog
    // work on the tables named here.
    app.tableFunctions = QStringLiteral("Functions5");
    app.tableSubFunctions = QStringLiteral("subFunctions5");
    const QString before = stored(QStringLiteral("select sub_desc from subFunctions5 where sub_symbol='80152'"));
    // The test means something only with a name of more than 250 characters, so a shorter one
    // stops it here.
    ASSERT_GT(before.size(), 250);
    const std::int32_t education =
        std::int32_t(data().scalar(QStringLiteral("select fun_id from Functions5 where fun_symbol='801'")).toLong());
    openWindow();
    choose(education);
    // Stays null if no row has the symbol; the assertion after the loop stops the test before the
    // pointer is used.
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < window->lstSubFunctions->topLevelItemCount(); ++i)
        if (window->lstSubFunctions->topLevelItem(i)->text(0) == QLatin1String("80152"))
            row = window->lstSubFunctions->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    window->lstSubFunctions->setCurrentItem(row);

    frmEditSubFunction d(app, window.get());
    d.prepare(dictionary::idOf(row), education);
    // The full name must reach the box. If it were cut on loading, an OK without changes would
    // write the shortened text back.
    EXPECT_EQ(d.txtDesc->text(), before);
    EXPECT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(stored(QStringLiteral("select sub_desc from subFunctions5 where sub_symbol='80152'")), before);
    // Uses the row pointer found before OK, so saving an edit has to update the row in place and
    // not rebuild the list.
    EXPECT_EQ(row->text(1), before);
}

}  // namespace
