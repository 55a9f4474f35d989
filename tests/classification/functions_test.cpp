/*
 * Checks the list of działy and its edit dialog, first the input check as a table of cases, then
 * the window on rows in the database. A window test lays its rows down before openWindow, because
 * the list is read on loading. It then works the dialog through a whenModal handler, which plays
 * the user while the window's modal call is running, or builds frmEditFunction on the window and
 * calls prepare and cmdOK_Click itself. Results are read from the list, the table and
 * app.functionDict, which is reloaded when the window closes after its dialog has been opened.
 */
#include "DictionaryFixture.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditFunction.h"
#include "classification/frmFunctions.h"
#include "widgets/DictionaryParts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using classification::InputBox;

// Needs no database or window, since the check takes nothing but the two strings.
class FunctionInputChecks : public ::testing::TestWithParam<InputCase> {};

TEST_P(FunctionInputChecks, FirstFailingCheckGivesItsMessageAndBox)
{
    expectInputCheck(classification::checkFunctionInput, GetParam());
}

// With both boxes empty the symbol's message wins, so the symbol is checked first. Being empty is
// the one ground for refusal among these cases: "0", "a " and a description of a single space all
// pass, so input is not trimmed before the check. Messages are compared letter for letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, FunctionInputChecks,
    ::testing::Values(InputCase{"", "", "Proszę wprowadzić dział", InputBox::Symbol},
                      InputCase{"", "Rolnictwo", "Proszę wprowadzić dział", InputBox::Symbol},
                      InputCase{"010", "", "Proszę wpowadzić treść działu", InputBox::Desc},
                      InputCase{"0", "Rolnictwo", "", InputBox::None},
                      InputCase{"a ", " ", "", InputBox::None},
                      InputCase{"010", "Rolnictwo i łowiectwo", "", InputBox::None}));

class FunctionsWindow : public DictionaryFixture {
protected:
    // May be called again: the new window is loaded first, then the old one is destroyed. Rows a
    // test writes straight to the table after this do not appear in the list.
    void openWindow()
    {
        window = loadedWindow<frmFunctions>();
    }

    // Counts from 0 in the order of the list, not in the order the rows were added.
    void select(int row)
    {
        window->lstFunctions->setCurrentItem(window->lstFunctions->topLevelItem(row));
    }

    // As a member of the derived fixture it is destroyed before the members of the base fixtures.
    std::unique_ptr<frmFunctions> window;
};

TEST_F(FunctionsWindow, ListsTheTableInSymbolOrderWithWithdrawnRowsGrey)
{
    // Added out of symbol order, so that the sorted list cannot come from the order of insertion.
    addFunction(QStringLiteral("750"), QStringLiteral("Administracja publiczna"));
    const std::int32_t old = addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo i łowiectwo"), true);
    addFunction(QStringLiteral("600"), QStringLiteral("Transport i łączność"));
    openWindow();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Działy"));
    EXPECT_EQ(window->lstFunctions->headerItem()->text(0), QStringLiteral("Dział"));
    EXPECT_EQ(window->lstFunctions->headerItem()->text(1), QStringLiteral("Treść"));
    EXPECT_EQ(window->cmdAdd->text(), QStringLiteral("&Dodaj"));
    EXPECT_EQ(window->cmdEdit->text(), QStringLiteral("&Edytuj"));
    EXPECT_EQ(window->cmdClose->text(), QStringLiteral("&Zamknij"));
    EXPECT_EQ(rowsOf(window->lstFunctions),
              QStringList({QStringLiteral("010|Rolnictwo i łowiectwo"), QStringLiteral("600|Transport i łączność"),
                           QStringLiteral("750|Administracja publiczna")}));
    QTreeWidgetItem* first = window->lstFunctions->topLevelItem(0);
    // The key is the letter D and the row's id: id 12 gives D12.
    EXPECT_EQ(dictionary::keyOf(first), QStringLiteral("D") + QString::number(old));
    // The tag holds the withdrawn flag as the table does, -1 for true and 0 for false.
    EXPECT_EQ(dictionary::tagOf(first), -1);
    EXPECT_TRUE(isGrey(first));
    EXPECT_EQ(dictionary::tagOf(window->lstFunctions->topLevelItem(1)), 0);
    EXPECT_FALSE(isGrey(window->lstFunctions->topLevelItem(1)));
}

TEST_F(FunctionsWindow, WorksOnTheTableTheStateNames)
{
    upgrade();
    data().execute(QStringLiteral("delete from Functions5"));
    addFunction(QStringLiteral("801"), QStringLiteral("Oświata i wychowanie"), false, QStringLiteral("Functions5"));
    // Set before the window loads, because both the list's read and the dialog's write take the
    // table name from the state.
    app.tableFunctions = QStringLiteral("Functions5");
    openWindow();
    ASSERT_EQ(rowsOf(window->lstFunctions), QStringList({QStringLiteral("801|Oświata i wychowanie")}));

    select(0);
    // The handler has to be in place before the click on cmdEdit, which does not return until the
    // dialog is closed.
    whenModal<frmEditFunction>([](frmEditFunction* d) {
        d->txtDesc->setPlainText(QStringLiteral("Oświata"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(window->cmdEdit, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("select fun_desc from Functions5")), QStringLiteral("Oświata"));
}

TEST_F(FunctionsWindow, EmptyTableGivesEmptyListAndEditDoesNothing)
{
    openWindow();
    EXPECT_EQ(window->lstFunctions->topLevelItemCount(), 0);
    // Without a current row neither way into editing opens the dialog, so no modal handler is set
    // up here.
    window->cmdEdit_Click();
    window->lstFunctions_DblClick();
    EXPECT_FALSE(window->dialogOpened());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FunctionsWindow, AddStoresTheRowAndInsertsItSortedAndSelected)
{
    addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"));
    addFunction(QStringLiteral("900"), QStringLiteral("Gospodarka komunalna"));
    openWindow();

    QString caption;
    whenModal<frmEditFunction>([&](frmEditFunction* d) {
        caption = d->windowTitle();
        QTest::keyClicks(d->txtSymbol, QStringLiteral("7501"));  // the fourth cannot be typed
        d->txtDesc->setPlainText(QStringLiteral("Administracja"));
        d->chkDisabled->setChecked(true);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);

    EXPECT_EQ(caption, QStringLiteral("Nowy dział"));
    EXPECT_EQ(rowsOf(window->lstFunctions),
              QStringList({QStringLiteral("010|Rolnictwo"), QStringLiteral("750|Administracja"),
                           QStringLiteral("900|Gospodarka komunalna")}));
    // 750 sorts between 010 and 900, so the new row belongs at index 1 and not at the end.
    QTreeWidgetItem* added = window->lstFunctions->topLevelItem(1);
    EXPECT_TRUE(added->isSelected());
    EXPECT_TRUE(isGrey(added));
    EXPECT_EQ(dictionary::tagOf(added), -1);
    // The id comes from the row itself, so the two queries also show that the row carries the id
    // the database gave it.
    const std::int32_t id = dictionary::idOf(added);
    EXPECT_EQ(stored(QStringLiteral("select fun_symbol from Functions where fun_id=?"), {id}), QStringLiteral("750"));
    // A ticked box is stored as -1; a comparison with 1 would miss it.
    EXPECT_EQ(data().scalar(QStringLiteral("select fun_disabled from Functions where fun_id=?"), {id}).toLong(), -1);
}

TEST_F(FunctionsWindow, EditRewritesTheRowInPlaceWithoutResorting)
{
    addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"), true);
    const std::int32_t id = addFunction(QStringLiteral("020"), QStringLiteral("Leśnictwo"));
    openWindow();
    select(0);

    QString caption;
    bool wasTicked = false;
    whenModal<frmEditFunction>([&](frmEditFunction* d) {
        caption = d->windowTitle();
        wasTicked = d->chkDisabled->isChecked();
        // 999 sorts after 020, so a list sorted again would show the two rows the other way round.
        d->txtSymbol->setText(QStringLiteral("999"));
        d->chkDisabled->setChecked(false);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    window->lstFunctions_DblClick();

    EXPECT_EQ(caption, QStringLiteral("Edycja działu"));
    EXPECT_TRUE(wasTicked);
    EXPECT_EQ(rowsOf(window->lstFunctions),
              QStringList({QStringLiteral("999|Rolnictwo"), QStringLiteral("020|Leśnictwo")}));
    EXPECT_FALSE(isGrey(window->lstFunctions->topLevelItem(0)));
    EXPECT_EQ(dictionary::tagOf(window->lstFunctions->topLevelItem(0)), 0);
    // The neighbouring row is read as well: an update not limited to one fun_id would have changed
    // it too.
    EXPECT_EQ(stored(QStringLiteral("select fun_desc from Functions where fun_id=?"), {id}), QStringLiteral("Leśnictwo"));
}

TEST_F(FunctionsWindow, SameSymbolTwiceIsStoredAndListed)
{
    addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"));
    openWindow();
    frmEditFunction d(app, window.get());
    // An id of 0 means a new record; the id of a row means editing that row.
    d.prepare(0);
    d.txtSymbol->setText(QStringLiteral("010"));
    d.txtDesc->setPlainText(QStringLiteral("Drugi"));
    // Calling the handler directly gives its result: true once the row is stored, false when the
    // dialog has to stay. A repeated symbol is no reason to refuse.
    EXPECT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(window->lstFunctions->topLevelItemCount(), 2);
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from Functions where fun_symbol='010'")).toLong(), 2);
}

TEST_F(FunctionsWindow, FailedCheckKeepsTheDialogOpenAndWritesNothing)
{
    openWindow();
    frmEditFunction d(app, window.get());
    d.prepare(0);
    // Shown so that isVisible() below can tell a dialog kept open from a closed one.
    d.show();
    EXPECT_FALSE(d.cmdOK_Click());
    d.txtSymbol->setText(QStringLiteral("010"));
    EXPECT_FALSE(d.cmdOK_Click());
    // One message for each refusal: first for the empty symbol, then, with 010 filled in, for the
    // empty description.
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Proszę wprowadzić dział"), QStringLiteral("Proszę wpowadzić treść działu")}));
    // focusWidget() names the child that has the focus or would get it, so the check holds even if
    // the window is not active.
    EXPECT_EQ(d.focusWidget(), static_cast<QWidget*>(d.txtDesc));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from Functions")).toLong(), 0);
    EXPECT_EQ(window->lstFunctions->topLevelItemCount(), 0);
}

TEST_F(FunctionsWindow, EditOfARowAnotherCopyRemovedGivesItsMessageAndKeepsTheDialog)
{
    const std::int32_t id = addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"));
    openWindow();
    select(0);
    frmEditFunction d(app, window.get());
    d.prepare(id);
    d.show();
    // Removed after prepare, so the symbol is already in its box, the input check passes and the
    // write is what finds the row gone.
    data().execute(QStringLiteral("delete from Functions where fun_id=?"), {id});
    d.txtDesc->setPlainText(QStringLiteral("Zmiana"));

    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("Ten dział już nie istnieje, prawdopodobnie został usunięty przez innego użytkownika")}));
    EXPECT_TRUE(d.isVisible());
    // The refused edit leaves the list as it was: the row stays with its old text, although the
    // table is now empty.
    EXPECT_EQ(rowsOf(window->lstFunctions), QStringList({QStringLiteral("010|Rolnictwo")}));
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from Functions")).toLong(), 0);
    // A vanished row has its own message and is not recorded as a failed write.
    EXPECT_TRUE(errors.empty());
}

TEST_F(FunctionsWindow, ClosingReloadsTheDzialDictionaryOnlyAfterTheDialogWasOpened)
{
    addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"));
    openWindow();
    window->cmdClose_Click();
    EXPECT_EQ(app.functionDict.size(), 1u);  // only the empty element: nothing loaded

    // The second round opens the dialog and merely cancels it: having opened it is enough for a
    // reload, with nothing stored.
    openWindow();
    whenModal<frmEditFunction>([](frmEditFunction* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); });
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    // The dialog is closed but the list window is still open, and the reload waits for the window.
    EXPECT_EQ(app.functionDict.size(), 1u);
    QTest::mouseClick(window->cmdClose, Qt::LeftButton);
    // The empty element and the one row. This is an ASSERT because index 1 is read next.
    ASSERT_EQ(app.functionDict.size(), 2u);
    EXPECT_EQ(app.functionDict[1].fun_symbol, QStringLiteral("010"));
    EXPECT_EQ(app.subFunctionDict.size(), 1u);
    EXPECT_EQ(app.paragraphDict.size(), 1u);
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from Functions")).toLong(), 1);
}

TEST_F(FunctionsWindow, TheTitleBarCloseReloadsToo)
{
    addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"));
    openWindow();
    select(0);
    // Closing the dialog by its own title bar counts as having opened it, just like cmdCancel.
    whenModal<frmEditFunction>([](frmEditFunction* d) { d->close(); });
    window->cmdEdit_Click();
    // close() does not go through the cmdClose button, so the reload cannot hang on the button's
    // handler alone.
    window->close();
    EXPECT_EQ(app.functionDict.size(), 2u);
}

TEST_F(FunctionsWindow, TheMenuCommandShowsTheWindowModallyUntilItIsClosed)
{
    addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"));
    // Still -1 if the handler never runs, which cannot be mistaken for an empty list.
    int rows = -1;
    whenModal<frmFunctions>([&](frmFunctions* w) {
        rows = w->lstFunctions->topLevelItemCount();
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    });
    // Returns after the handler has clicked cmdClose, so rows is already set on the next line.
    frmFunctions::showForm(app, &mainWindow);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(app.functionDict.size(), 1u);
}

}  // namespace
