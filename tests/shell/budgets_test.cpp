/*
 * Checks the rules for budget input and totals on their own, then the budget list and its edit
 * dialog on test databases. A list test adds budgets, resolutions and entries, opens the list,
 * calls a command and compares the rows on screen with the tables. The selected row is what the
 * row commands act on, and it usually comes from the lastOpenBudgetId setting, which therefore has
 * to be written before the list opens. The fixture records captions, menu states and shown
 * resolution lists, so tests can also prove that nothing program-wide changed. Tests that really
 * open a budget use a derived fixture, which upgrades the database first.
 */
#include "BudgetsFixture.h"

#include "platform/clock/Clock.h"
#include "shell/BudgetRules.h"
#include "shell/frmBudgetEdit.h"
#include "shell/frmOpen.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using BudgetRules::BudgetField;

// One row of input and its expected outcome. The creation date is not part of it, since the test
// passes it as present.
struct InputCase {
    const char* name;
    const char* year;
    const char* message;  // "" passes
    BudgetField focus;
};

class BudgetInputChecks : public ::testing::TestWithParam<InputCase> {};

// The checks stop at the first failure, so one message and one field come back even if several
// inputs are wrong. When all pass, the message is empty and the focus is None.
TEST_P(BudgetInputChecks, FirstFailingCheckGivesItsMessageAndField)
{
    const InputCase& c = GetParam();
    const BudgetRules::CheckResult r =
        BudgetRules::checkBudgetInput(QString::fromUtf8(c.name), true, QString::fromUtf8(c.year));
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(r.focus, c.focus);
}

// The first case has both an empty name and a year out of range, and the name wins. A name of
// blanks passes, so only a truly empty one is refused. Text that is not a whole number gets one
// message, a number outside 1900 to 2100 another; both limits are themselves valid, and blanks
// around the year are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, BudgetInputChecks,
    ::testing::Values(InputCase{"", "1899", "Wprowadź nazwę budżetu", BudgetField::Name},
                      InputCase{"   ", "2005", "", BudgetField::None},
                      InputCase{"Plan", "", "Wprowadzony rok jest niepoprawny.", BudgetField::Year},
                      InputCase{"Plan", "20a5", "Wprowadzony rok jest niepoprawny.", BudgetField::Year},
                      InputCase{"Plan", "2005,5", "Wprowadzony rok jest niepoprawny.", BudgetField::Year},
                      InputCase{"Plan", "1899", "Wprowadź rok ponownie", BudgetField::Year},
                      InputCase{"Plan", "2101", "Wprowadź rok ponownie", BudgetField::Year},
                      InputCase{"Plan", "1900", "", BudgetField::None},
                      InputCase{"Plan", "2100", "", BudgetField::None},
                      InputCase{"Plan", " 2005 ", "", BudgetField::None}));

TEST(BudgetInput, MissingDateIsRefusedAfterTheName)
{
    EXPECT_EQ(BudgetRules::checkBudgetInput(QStringLiteral("Plan"), false, QStringLiteral("2005")).message,
              QStringLiteral("Pole 'data utworzenia' musi być w formacie daty, np. 2001-02-01"));
    // With name and date both missing, the name is reported, which fixes the order of these two
    // checks.
    EXPECT_EQ(BudgetRules::checkBudgetInput(QString(), false, QStringLiteral("2005")).focus, BudgetField::Name);
}

TEST(BudgetTotals, FormatGroupsThousandsWithBlanksAndRoundsToTheGrosz)
{
    // Units are ten-thousandths of a zloty: 12345678910 is 1234567,8910 and shows as 1 234 567,89.
    // Half a grosz rounds up, so 50 units give 0,01. Rounding comes before grouping, as 9999950
    // units, or 999,995, become 1 000,00. A negative amount that rounds to zero loses its minus
    // sign.
    const struct {
        std::int64_t units;
        const char* text;
    } cases[] = {
        {0, "0,00"},
        {12345678910, "1 234 567,89"},
        {-50000, "-5,00"},
        {50, "0,01"},
        {9999950, "1 000,00"},
        {-40, "0,00"},
        {10000000000000000, "1 000 000 000 000,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BudgetRules::formatTotal(Currency::fromUnits(c.units)), QString::fromUtf8(c.text)) << c.units;
}

TEST(BudgetYears, GenerationsAreUpTo2003_2004_AndFrom2005)
{
    EXPECT_TRUE(BudgetRules::sameClassificationGeneration(1999, 2003));
    // 2004 is a generation of its own, since the steps on both sides of it count as a change. The
    // edit dialog's answers in YearOfABudgetWithEntriesStaysInItsClassification follow the same
    // borders.
    EXPECT_FALSE(BudgetRules::sameClassificationGeneration(2003, 2004));
    EXPECT_FALSE(BudgetRules::sameClassificationGeneration(2004, 2005));
    EXPECT_TRUE(BudgetRules::sameClassificationGeneration(2005, 2010));
}

TEST(BudgetYears, PickerDateFromTheListFallsBackTo2001)
{
    EXPECT_EQ(BudgetRules::pickerDateFromListText(QStringLiteral("2004-03-01")), QDate(2004, 3, 1));
    // This is a real calendar date, yet it falls back as well, so the fallback covers dates that
    // are too early and not just empty text.
    EXPECT_EQ(BudgetRules::pickerDateFromListText(QStringLiteral("1600-12-31")), QDate(2001, 1, 1));
    EXPECT_EQ(BudgetRules::pickerDateFromListText(QString()), QDate(2001, 1, 1));
}

class BudgetListTest : public BudgetsFixture {
protected:
    // The form is shown inside the MDI area, and the tests do not delete it themselves.
    frmOpen* openList() { return frmOpen::showForm(app, mdi); }

    // Collects the seven columns in order: name, year, creation date, memo, the sum of entries
    // added with false, the sum of those added with true, and the first sum minus the second.
    static QStringList rowTexts(QTreeWidgetItem* row)
    {
        QStringList texts;
        for (int c = 0; c < 7; ++c)
            texts << row->text(c);
        return texts;
    }
};

TEST_F(BudgetListTest, EmptyListDisablesTheRowCommands)
{
    frmOpen* list = openList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Otwórz Budzet"));
    EXPECT_EQ(list->lstBudgets->topLevelItemCount(), 0);
    EXPECT_FALSE(list->cmdOpen->isEnabled());
    EXPECT_FALSE(list->cmdRemove->isEnabled());
    EXPECT_FALSE(list->cmdProperties->isEnabled());
    EXPECT_TRUE(list->cmdNew->isEnabled());
    EXPECT_TRUE(list->cmdClose->isEnabled());
    EXPECT_EQ(list->lstBudgets->headerItem()->text(6), QStringLiteral("Różnica"));
}

TEST_F(BudgetListTest, RowsShowStoredValuesAndTotalsOverAllResolutions)
{
    // A budget without resolutions must still get a row, with zeros as its totals. A query that
    // merely joined budgets to their entries would lose it.
    const std::int32_t empty = addBudget(QStringLiteral("Pusty"), 2004);
    const std::int32_t full = addBudget(QStringLiteral("Plan 2004"), 2004, QDate(2004, 1, 2), QStringLiteral("uwagi"));
    const std::int32_t spent = addBudget(QStringLiteral("Wydatki"), 2003);
    const std::int32_t b1 = addBill(full);
    const std::int32_t b2 = addBill(full, QStringLiteral("II/2/04"));
    // The three amounts of one entry count together: 1000 + 200 + 30,45 is 1230,45. With 1000000
    // from the second resolution the column shows 1 001 230,45, and the 500 on the other side
    // leaves 1 000 730,45.
    addEntry(b1, false, zl(1000), zl(200), zl(30, 45));
    addEntry(b2, false, zl(1000000), {}, {}, 2);
    addEntry(b2, true, zl(500));
    addEntry(addBill(spent), true, zl(1234, 50));

    frmOpen* list = openList();
    ASSERT_EQ(list->lstBudgets->topLevelItemCount(), 3);
    EXPECT_EQ(rowTexts(list->rowOf(empty)), (QStringList{QStringLiteral("Pusty"), QStringLiteral("2004"),
                                                         QStringLiteral("2004-03-01"), QString(), QStringLiteral("0,00"),
                                                         QStringLiteral("0,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(rowTexts(list->rowOf(full)),
              (QStringList{QStringLiteral("Plan 2004"), QStringLiteral("2004"), QStringLiteral("2004-01-02"),
                           QStringLiteral("uwagi"), QStringLiteral("1 001 230,45"), QStringLiteral("500,00"),
                           QStringLiteral("1 000 730,45")}));
    EXPECT_EQ(list->rowOf(spent)->text(6), QStringLiteral("-1 234,50"));
    EXPECT_EQ(frmOpen::keyOf(list->rowOf(full)), QStringLiteral("B") + QString::number(full));
    // The value is masked because an alignment may also carry vertical flags, which do not matter
    // here.
    EXPECT_EQ(list->rowOf(full)->textAlignment(4) & Qt::AlignRight, Qt::AlignRight);
    EXPECT_TRUE(list->cmdOpen->isEnabled());
}

TEST_F(BudgetListTest, LastOpenedBudgetIsPreselected)
{
    addBudget(QStringLiteral("A"), 2004);
    const std::int32_t b = addBudget(QStringLiteral("B"), 2004);
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(b));
    EXPECT_EQ(frmOpen::budgetIdOf(openList()->selectedRow()), b);

    // Neither an empty setting nor the id of a budget that does not exist may select a row; the
    // list must not fall back to the first one.
    for (const QString& stored : {QString(), QStringLiteral("999")}) {
        RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), stored);
        frmOpen* list = openList();
        EXPECT_EQ(list->selectedRow(), nullptr) << stored.toStdString();
        // Without a selected row a double click opens nothing.
        list->lstBudgets_DblClick();
        EXPECT_TRUE(menuStates.empty());
    }
}

// The budget's data is spread over two databases: resolutions, entries and unit_items in one, and
// documents in the other. A second budget with its own resolution and entry shows that the
// deletion is limited to the selected one.
TEST_F(BudgetListTest, RemovingABudgetRemovesItsResolutionsEntriesAndDocuments)
{
    const std::int32_t keep = addBudget(QStringLiteral("Zostaje"), 2004);
    const std::int32_t keptBill = addBill(keep);
    addEntry(keptBill, false, zl(10));
    const std::int32_t gone = addBudget(QStringLiteral("Usuwany"), 2004);
    std::vector<std::int32_t> bills;
    for (int i = 0; i < 3; ++i) {
        bills.push_back(addBill(gone));
        // The flag alternates, true for 0 and 2 and false for 1, so entries of both kinds must be
        // deleted.
        addEntry(bills.back(), i % 2 == 0, zl(100 + i));
    }
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit) values (?, 1)"), {bills[0]});
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(gone));

    frmOpen* list = openList();
    ui.answers = {ui::Answer::Yes};
    list->cmdRemove_Click();

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Czy na pewno chcesz usunąć ten budżet?"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui.messages[0].defaultButton, 1);
    EXPECT_TRUE(ui.messages[0].title.isEmpty());
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets where bud_id=?"), {gone}), 0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from bills where bl_budget=?"), {gone}), 0);
    // Four entries were added, three of them under the removed budget. The one left belongs to the
    // kept budget.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries")), 1);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items")), 0);
    EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills")), 1);
    // The total of one document is not enough by itself; this confirms that the survivor is the
    // document of the kept resolution.
    EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills where doc_billId=?"), {keptBill}), 1);
    EXPECT_EQ(list->lstBudgets->topLevelItemCount(), 1);
    EXPECT_EQ(list->rowOf(gone), nullptr);
    EXPECT_TRUE(errors.empty());
    // Not the open budget: nothing about the open one changes.
    EXPECT_EQ(closedAll, 0);
    EXPECT_TRUE(captions.empty());
}

TEST_F(BudgetListTest, AnsweringNoDeletesNothing)
{
    const std::int32_t b = addBudget(QStringLiteral("Plan"), 2004);
    addBill(b);
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(b));
    frmOpen* list = openList();
    ui.answers = {ui::Answer::No};
    list->cmdRemove_Click();
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), 1);
    // addBill also creates the document row, so both databases are checked for being untouched.
    EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills")), 1);
    EXPECT_EQ(list->lstBudgets->topLevelItemCount(), 1);
}

// The buttons were enabled when the list opened, so their state has to be worked out again after a
// removal and not just on opening.
TEST_F(BudgetListTest, RemovingTheLastRowDisablesTheRowCommands)
{
    const std::int32_t b = addBudget(QStringLiteral("Jedyny"), 2004);
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(b));
    frmOpen* list = openList();
    ui.answers = {ui::Answer::Yes};
    list->cmdRemove_Click();
    EXPECT_EQ(list->lstBudgets->topLevelItemCount(), 0);
    EXPECT_FALSE(list->cmdOpen->isEnabled());
    EXPECT_FALSE(list->cmdRemove->isEnabled());
    EXPECT_FALSE(list->cmdProperties->isEnabled());
}

TEST_F(BudgetListTest, RemovingTheOpenBudgetClosesItsWindowsAndForgetsIt)
{
    const std::int32_t b = addBudget(QStringLiteral("Otwarty"), 2004);
    // The budget is made current by setting the fields directly, which avoids a real opening and
    // the upgraded database that OpenBudgetTest prepares for it.
    app.currentBudgetId = b;
    app.currentBudgetName = QStringLiteral("Otwarty");
    app.currentBudgetYear = 2004;
    auto* bills = new QWidget;
    // An empty widget with this object name takes the place of the resolution window. The QPointer
    // turns null once the window is destroyed, which is how its closing is detected.
    bills->setObjectName(QStringLiteral("frmBills"));
    QPointer<QMdiSubWindow> billsWindow = mdi->addSubWindow(bills);
    billsWindow->show();
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(b));

    QPointer<frmOpen> list = openList();
    ui.answers = {ui::Answer::Yes};
    list->cmdRemove_Click();
    // No event loop runs here, so objects marked with deleteLater would stay alive. Sending these
    // events carries the deletions out before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(app.currentBudgetId, 0);
    EXPECT_TRUE(app.currentBudgetName.isEmpty());
    EXPECT_EQ(closedAll, 1);
    EXPECT_TRUE(billsWindow.isNull());
    // The list itself is an MDI window too and must survive the closing of the others, both the
    // form and the subwindow around it.
    ASSERT_FALSE(list.isNull());
    EXPECT_FALSE(list->isHidden());
    EXPECT_FALSE(list->parentWidget()->isHidden());
    // Exactly one menu change and one caption are expected, and the caption is back to the bare
    // program title.
    EXPECT_EQ(menuStates, std::vector<bool>{false});
    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("Wintaro 4.0")});
}

TEST_F(BudgetListTest, NewBudgetFromTheListAddsItsRowOnceStored)
{
    // The clock is fixed because the dialog proposes the current date as the creation date, and
    // the new row shows that date.
    Clock::setFixed(QDateTime(QDate(2005, 2, 14), QTime(9, 0)));
    addBudget(QStringLiteral("Stary"), 2004);
    frmOpen* list = openList();

    // This must be registered before cmdNew_Click, which does not return until the modal dialog is
    // closed. Typing and clicking go through the widgets as a user's input would.
    whenModal<frmBudgetEdit>([](frmBudgetEdit* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edycja właściwości budżetu"));
        EXPECT_EQ(d->txtCreateDate->date(), QDate(2005, 2, 14));
        QTest::keyClicks(d->txtBudName, QStringLiteral("Plan 2005"));
        QTest::keyClicks(d->txtYear, QStringLiteral("2005"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    list->cmdNew_Click();

    const std::int32_t id = std::int32_t(
        data().scalar(QStringLiteral("select bud_id from budgets where bud_name=?"), {QStringLiteral("Plan 2005")}).toLong());
    ASSERT_NE(id, 0);
    QTreeWidgetItem* row = list->rowOf(id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(rowTexts(row), (QStringList{QStringLiteral("Plan 2005"), QStringLiteral("2005"),
                                          QStringLiteral("2005-02-14"), QString(), QStringLiteral("0,00"),
                                          QStringLiteral("0,00"), QStringLiteral("0,00")}));
    // A memo left empty is stored as NULL, not as an empty string, while the list shows both as
    // blank text.
    EXPECT_TRUE(data().scalar(QStringLiteral("select bud_memo from budgets where bud_id=?"), {id}).isNull());
    EXPECT_EQ(data().scalar(QStringLiteral("select bud_year from budgets where bud_id=?"), {id}).toLong(), 2005);
    // Nothing program-wide changes and nothing is opened.
    EXPECT_EQ(app.currentBudgetId, 0);
    EXPECT_TRUE(captions.empty());
    EXPECT_TRUE(shownBills.empty());
}

TEST_F(BudgetListTest, NewBudgetThatCannotBeStoredAddsNoRow)
{
    // The trigger aborts each insert into budgets, which simulates a database that refuses the new
    // row although the input itself is valid.
    data().execute(QStringLiteral("create trigger refuse before insert on budgets begin select raise(abort, 'zablokowane'); end"));
    frmOpen* list = openList();
    frmBudgetEdit dialog(app, list);
    // An id of 0 prepares the dialog for a new budget; any other id loads that budget for editing.
    dialog.prepare(0);
    dialog.txtBudName->setText(QStringLiteral("Plan"));
    dialog.txtYear->setText(QStringLiteral("2005"));
    EXPECT_FALSE(dialog.cmdOK_Click());
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(list->lstBudgets->topLevelItemCount(), 0);
    // A result of 0 means the dialog was not accepted, so a failed save must not report success to
    // its caller.
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(BudgetListTest, EditingRewritesOnlyTheStoredColumns)
{
    const std::int32_t b = addBudget(QStringLiteral("Plan"), 2004, QDate(2004, 1, 5), QStringLiteral("stare"));
    // The entry gives the row a total that the dialog does not edit. After saving, 700,00 must
    // still be there, so updating the row may not blank or reset its sums.
    addEntry(addBill(b), false, zl(700));
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(b));
    frmOpen* list = openList();

    frmBudgetEdit dialog(app, list);
    dialog.prepare(b);
    EXPECT_EQ(dialog.txtBudName->text(), QStringLiteral("Plan"));
    EXPECT_EQ(dialog.txtYear->text(), QStringLiteral("2004"));
    EXPECT_EQ(dialog.txtCreateDate->date(), QDate(2004, 1, 5));
    EXPECT_EQ(dialog.txtMemo->toPlainText(), QStringLiteral("stare"));
    dialog.txtBudName->setText(QStringLiteral("Plan poprawiony"));
    dialog.txtMemo->clear();
    ASSERT_TRUE(dialog.cmdOK_Click());

    QTreeWidgetItem* row = list->rowOf(b);
    EXPECT_EQ(rowTexts(row), (QStringList{QStringLiteral("Plan poprawiony"), QStringLiteral("2004"),
                                          QStringLiteral("2004-01-05"), QString(), QStringLiteral("700,00"),
                                          QStringLiteral("0,00"), QStringLiteral("700,00")}));
    EXPECT_TRUE(data().scalar(QStringLiteral("select bud_memo from budgets where bud_id=?"), {b}).isNull());
    // The existing row is changed in place; an edit must not add a second one.
    EXPECT_EQ(list->lstBudgets->topLevelItemCount(), 1);
}

TEST_F(BudgetListTest, FailedChecksKeepTheDialogAndTheDatabase)
{
    const std::int32_t b = addBudget(QStringLiteral("Plan"), 2004);
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(b));
    frmOpen* list = openList();
    frmBudgetEdit dialog(app, list);
    dialog.prepare(b);
    // Two inputs are wrong at once. The first attempt reports the name, and only after that is
    // corrected does the second attempt reach the year.
    dialog.txtBudName->clear();
    dialog.txtYear->setText(QStringLiteral("1899"));
    EXPECT_FALSE(dialog.cmdOK_Click());
    dialog.txtBudName->setText(QStringLiteral("Nowa nazwa"));
    EXPECT_FALSE(dialog.cmdOK_Click());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Wprowadź nazwę budżetu"));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Wprowadź rok ponownie"));
    EXPECT_EQ(ui.messages[1].buttons, ui::Buttons::Ok);
    EXPECT_EQ(data().scalar(QStringLiteral("select bud_name from budgets")).toString(), QStringLiteral("Plan"));
    EXPECT_EQ(list->rowOf(b)->text(0), QStringLiteral("Plan"));
}

TEST_F(BudgetListTest, YearOfABudgetWithEntriesStaysInItsClassification)
{
    const std::int32_t withEntries = addBudget(QStringLiteral("Z zapisami"), 2004);
    addEntry(addBill(withEntries), false, zl(5));
    const std::int32_t withoutEntries = addBudget(QStringLiteral("Bez zapisów"), 2004);
    // This budget has a resolution but no entries. It shows that stored amounts are what ties a
    // budget to its generation, not the mere presence of resolutions.
    addBill(withoutEntries);
    const std::int32_t later = addBudget(QStringLiteral("Późniejszy"), 2005);
    addEntry(addBill(later), true, zl(5));

    const struct {
        std::int32_t budget;
        const char* year;
        bool stored;
    } cases[] = {
        {withEntries, "2005", false}, {withEntries, "2003", false}, {withEntries, "2004", true},
        {withoutEntries, "2005", true}, {later, "2007", true},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        frmOpen list(app);
        // This list is built directly instead of through showForm, so it is filled by hand before
        // a row can be selected.
        list.populateList();
        list.lstBudgets->setCurrentItem(list.rowOf(c.budget));
        const int before = int(data().scalar(QStringLiteral("select bud_year from budgets where bud_id=?"), {c.budget}).toLong());
        frmBudgetEdit dialog(app, &list);
        dialog.prepare(c.budget);
        dialog.txtYear->setText(QString::fromLatin1(c.year));
        EXPECT_EQ(dialog.cmdOK_Click(), c.stored) << c.budget << " " << c.year;
        const int after = int(data().scalar(QStringLiteral("select bud_year from budgets where bud_id=?"), {c.budget}).toLong());
        if (c.stored) {
            EXPECT_EQ(after, QString::fromLatin1(c.year).toInt());
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_EQ(after, before);
            ASSERT_EQ(ui.messages.size(), 1u);
            // The expected text is built with the same function the rules provide, so this only
            // proves that the right years are passed. The wording itself is compared once after
            // the loop.
            EXPECT_EQ(ui.messages[0].text, BudgetRules::generationChangeMessage(before, QString::fromLatin1(c.year).toInt()));
            EXPECT_EQ(list.rowOf(c.budget)->text(1), QString::number(before));
        }
    }
    EXPECT_EQ(BudgetRules::generationChangeMessage(2004, 2005),
              QStringLiteral("Nie można zmienić roku budżetu z 2004 na 2005.\r\n"
                             "Budżet zawiera kwoty zapisane według klasyfikacji obowiązującej w 2004 roku, "
                             "a rok 2005 wymaga klasyfikacji obowiązującej od 2005 roku."));
}

TEST_F(BudgetListTest, CancelChangesNothing)
{
    const std::int32_t b = addBudget(QStringLiteral("Plan"), 2004);
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(b));
    frmOpen* list = openList();
    whenModal<frmBudgetEdit>([](frmBudgetEdit* d) {
        d->txtBudName->setText(QStringLiteral("Inna"));
        d->txtYear->setText(QStringLiteral("2004"));
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    list->cmdProperties_Click();
    EXPECT_EQ(data().scalar(QStringLiteral("select bud_name from budgets")).toString(), QStringLiteral("Plan"));
    EXPECT_EQ(list->rowOf(b)->text(0), QStringLiteral("Plan"));
    // No message may appear, which shows that cancelling does not run the input checks.
    EXPECT_TRUE(ui.messages.empty());
}

class OpenBudgetTest : public BudgetListTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because upgrade() works on what it creates. Errors
        // are cleared last, so that a later check for an empty list concerns the test alone.
        BudgetListTest::SetUp();
        upgrade();
        errors.clear();
    }
};

TEST_F(OpenBudgetTest, OpeningTheSelectedBudgetMakesItCurrentAndClosesTheList)
{
    const std::int32_t b = addBudget(QStringLiteral("Plan 2004"), 2004);
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(b));
    QPointer<frmOpen> list = openList();
    list->lstBudgets_DblClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Either outcome is accepted: the list may be destroyed already or merely hidden.
    EXPECT_TRUE(list.isNull() || !list->isVisible());
    EXPECT_EQ(app.currentBudgetId, b);
    EXPECT_EQ(app.currentBudgetName, QStringLiteral("Plan 2004"));
    EXPECT_EQ(app.currentBudgetYear, 2004);
    EXPECT_EQ(menuStates, std::vector<bool>{true});
    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("Wintaro 4.0, - Plan 2004")});
    // Comparing with a list of one element also proves that the resolutions were shown once and
    // not repeatedly.
    EXPECT_EQ(shownBills, std::vector<std::int32_t>{b});
    EXPECT_EQ(RegistryHelper().read(QStringLiteral("lastOpenBudgetId")), QString::number(b));
    EXPECT_TRUE(errors.empty());
}

// A budget whose entries cannot be read is not opened: the budget open before keeps its
// name, caption and menu, and its resolution list comes back.
TEST_F(OpenBudgetTest, ABudgetThatCannotBeReadLeavesTheFormerOneOpen)
{
    const std::int32_t former = addBudget(QStringLiteral("Plan 2004"), 2004);
    const std::int32_t unreadable = addBudget(QStringLiteral("Plan 2005"), 2005);
    RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(former));
    QPointer<frmOpen> list = openList();
    list->lstBudgets_DblClick();
    ASSERT_EQ(app.currentBudgetId, former);
    // Without this table a 2005 budget cannot be read, while the 2004 budget can still be shown
    // again. The table is dropped only after the first opening has succeeded.
    data().execute(QStringLiteral("DROP TABLE subFunctions5"));
    // The first opening filled these records too. They are emptied so that the checks below see
    // the failed attempt alone.
    menuStates.clear();
    captions.clear();
    shownBills.clear();
    errors.clear();

    list = openList();
    list->lstBudgets->setCurrentItem(list->rowOf(unreadable));
    list->lstBudgets_DblClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(errors.empty());
    // The resolution list of the unreadable budget was never shown; the one entry is the former
    // budget's list coming back.
    EXPECT_EQ(shownBills, std::vector<std::int32_t>{former});
    EXPECT_EQ(app.currentBudgetId, former);
    EXPECT_EQ(app.currentBudgetName, QStringLiteral("Plan 2004"));
    EXPECT_EQ(app.currentBudgetYear, 2004);
    ASSERT_FALSE(captions.empty());
    // Only the last caption and menu state count, since the attempt may change them on the way
    // before they are restored.
    EXPECT_EQ(captions.back(), QStringLiteral("Wintaro 4.0, - Plan 2004"));
    ASSERT_FALSE(menuStates.empty());
    EXPECT_TRUE(menuStates.back());
    // The setting must still name the former budget, or the list would preselect the unreadable
    // one next time.
    EXPECT_EQ(RegistryHelper().read(QStringLiteral("lastOpenBudgetId")), QString::number(former));
}

TEST_F(OpenBudgetTest, NewBudgetFromTheMainWindowBecomesTheOpenOne)
{
    whenModal<frmBudgetEdit>([](frmBudgetEdit* d) {
        QTest::keyClicks(d->txtBudName, QStringLiteral("Plan 2005"));
        QTest::keyClicks(d->txtYear, QStringLiteral("2005"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    // No list is passed here, and the new budget is opened at once. Created from the list, as in
    // NewBudgetFromTheListAddsItsRowOnceStored, it is only stored and added as a row.
    frmBudgetEdit::showForm(app, 0, nullptr, &mainWindow);

    const std::int32_t id = std::int32_t(data().scalar(QStringLiteral("select max(bud_id) from budgets")).toLong());
    ASSERT_NE(id, 0);
    EXPECT_EQ(app.currentBudgetId, id);
    EXPECT_EQ(app.currentBudgetName, QStringLiteral("Plan 2005"));
    // Opening also switches the classification tables to those of the budget's year, here the set
    // for 2005.
    EXPECT_EQ(app.tableParagraphs, QStringLiteral("paragraphs5"));
    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("Wintaro 4.0, - Plan 2005")});
    EXPECT_EQ(menuStates, std::vector<bool>{true});
    EXPECT_EQ(shownBills, std::vector<std::int32_t>{id});
    EXPECT_TRUE(errors.empty());
}

}  // namespace
