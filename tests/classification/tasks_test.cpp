/*
 * Tests the checks on a task's input, the reading of its deadline, and the window and dialog that
 * list, add, edit and remove the tasks of the open budget. The first two are table-driven and take
 * the locale as an argument; the Tasks fixture makes the same locale the default, since the dialog
 * formats dates with it. The window shows one side per tab, 0 for revenues and -1 for outlays, and
 * reads its list again after the dialog closes. The id of a saved task travels back through
 * app.lastSavedId, which is 0 when nothing was stored.
 */
#include "DictionaryFixture.h"

#include "classification/TaskQueries.h"
#include "classification/frmEditTask.h"
#include "classification/frmTasks.h"
#include "widgets/DictionaryParts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

const QLocale Polish(QLocale::Polish, QLocale::Poland);

// Shared by the table of input checks and by the dialog test at the end, which expects the same
// two texts from the real OK button. They are UTF-8, so they are compared through
// QString::fromUtf8.
const char* const NameMessage = "Proszę wprowadzić nazwę zadania!";
const char* const DeadlineMessage = "W polu data wplanowa wprowadzono niewłaściwą wartość! Proszę ponowić próbę!";

struct CheckCase {
    const char* name;
    const char* deadline;
    const char* message;  // "" passes
    // The box the user has to go back to; None when the input passes.
    TaskQueries::TaskField focus;
};

class TaskInputChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TaskInputChecks, TheNameComesBeforeTheDeadline)
{
    const CheckCase& c = GetParam();
    TaskQueries::TaskFields f;
    f.name = QString::fromUtf8(c.name);
    f.deadline = QString::fromUtf8(c.deadline);
    const TaskQueries::CheckResult r = TaskQueries::checkTask(f, Polish);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(r.focus, c.focus);
}

using TaskQueries::TaskField;
// With both fields wrong the name is reported first. An empty deadline is allowed, but a single
// space is not empty and fails as a date, as does 31.02.2005, a day that does not exist. The name
// is not trimmed, so two spaces count as a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskInputChecks,
    ::testing::Values(CheckCase{"", "", NameMessage, TaskField::Name},
                      CheckCase{"", "jutro", NameMessage, TaskField::Name},
                      CheckCase{"Budowa drogi", "jutro", DeadlineMessage, TaskField::Deadline},
                      CheckCase{"Budowa drogi", "31.02.2005", DeadlineMessage, TaskField::Deadline},
                      CheckCase{"Budowa drogi", " ", DeadlineMessage, TaskField::Deadline},
                      CheckCase{"Budowa drogi", "", "", TaskField::None},
                      CheckCase{"  ", "", "", TaskField::None},
                      CheckCase{"Budowa drogi", "31.03.2005", "", TaskField::None},
                      CheckCase{"Budowa drogi", "2005-03-31", "", TaskField::None}));

struct DeadlineCase {
    const char* text;
    QDateTime expected;  // invalid: no date
};

class DeadlineParsing : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(DeadlineParsing, ReadsTheRegionalFormsWithOrWithoutATimeOfDay)
{
    const std::optional<JetDate> d = TaskQueries::parseDeadline(QString::fromUtf8(GetParam().text), Polish);
    // An invalid expected value stands for text that must give no date. The early return keeps
    // such a case away from the comparison below, which reads the parsed value.
    if (!GetParam().expected.isValid()) {
        EXPECT_FALSE(d) << GetParam().text;
        return;
    }
    ASSERT_TRUE(d) << GetParam().text;
    EXPECT_EQ(d->toDateTime(), GetParam().expected) << GetParam().text;
}

// Leaves the time at midnight unless given, which is what a deadline without a time of day must
// read as.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Two-digit years fall in two centuries: 05 gives 2005 and 99 gives 1999. Day and month may lack
// their leading zero, and the year-first form is read as well. A bad time spoils the whole text:
// "31.03.2005 25:00" gives no date, not the date without its time.
INSTANTIATE_TEST_SUITE_P(Cases, DeadlineParsing,
                         ::testing::Values(DeadlineCase{"31.03.2005", at(2005, 3, 31)},
                                           DeadlineCase{"1.3.2005", at(2005, 3, 1)},
                                           DeadlineCase{"2005-03-31", at(2005, 3, 31)},
                                           DeadlineCase{"31.03.05", at(2005, 3, 31)},
                                           DeadlineCase{"31.03.99", at(1999, 3, 31)},
                                           DeadlineCase{"31.03.2005 14:30", at(2005, 3, 31, 14, 30)},
                                           DeadlineCase{"31.02.2005", QDateTime()},
                                           DeadlineCase{"31.03.2005 25:00", QDateTime()},
                                           DeadlineCase{"marzec", QDateTime()},
                                           DeadlineCase{"", QDateTime()}));

// Two budgets, of which the first is the open one; the second is there to show that its tasks stay
// out of the list.
class Tasks : public DictionaryFixture {
protected:
    void SetUp() override
    {
        DictionaryFixture::SetUp();
        upgrade();
        // The default locale belongs to the whole process, so the old one is kept here and put
        // back in TearDown; otherwise later tests in the same run would format dates the Polish
        // way.
        previousLocale = QLocale();
        QLocale::setDefault(Polish);
        budget = addBudget(QStringLiteral("Budżet 2005"), 2005);
        other = addBudget(QStringLiteral("Budżet 2006"), 2006);
        app.currentBudgetId = budget;
    }

    void TearDown() override
    {
        QLocale::setDefault(previousLocale);
        DictionaryFixture::TearDown();
    }

    // Stores a task directly, bypassing the dialog. Symbol and deadline are null unless given. The
    // memo "notatka" and the tsk_prevId of 7 have no box in the dialog, and the edit test uses
    // them to show that saving leaves them alone. Columns not named in the insert, such as
    // tsk_account, get their default.
    std::int32_t addTask(std::int32_t budgetId, bool outlay, const QString& name, const db::Value& symbol = {},
                         const db::Value& deadline = {})
    {
        data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol, tsk_deadline, "
                                      "tsk_responsible, tsk_memo, tsk_prevId) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {budgetId, outlay, name, symbol, deadline, QStringLiteral("Kowalski"), QStringLiteral("notatka"), 7});
        return std::int32_t(data().lastInsertId());
    }

    // Stores a bill item whose itm_lev1 holds the task's id. That reference is what makes the task
    // one that may not be removed.
    void addSplit(std::int32_t taskId)
    {
        const std::int32_t bill = addBill(budget);
        data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par) values (?, ?, '75023', '401')"),
                       {bill, taskId});
    }

    // Side 0 opens the revenues tab and -1 the outlays tab. The window has a Qt parent but is
    // owned by the unique_ptr; deleting it takes it off the parent's children, so it is not
    // deleted twice.
    void openWindow(std::int16_t outlays = 0) { window = std::make_unique<frmTasks>(app, outlays, &mainWindow); }

    // Finds the row by its name. If no row has it, the selection stays as it was, so tests use
    // names they have just stored.
    void select(const QString& name)
    {
        for (int i = 0; i < window->lstTasks->topLevelItemCount(); ++i)
            if (window->lstTasks->topLevelItem(i)->text(0) == name)
                dictionary::selectRow(window->lstTasks->topLevelItem(i));
    }

    QStringList names() const
    {
        QStringList texts;
        for (int i = 0; i < window->lstTasks->topLevelItemCount(); ++i)
            texts << window->lstTasks->topLevelItem(i)->text(0);
        return texts;
    }

    // The column name is put into the SQL text because a parameter can stand only for a value; the
    // id is bound.
    db::Value column(const QString& name, std::int32_t id)
    {
        return data().scalar(QStringLiteral("select %1 from tasks where tsk_id=?").arg(name), {id});
    }

    QLocale previousLocale;
    std::int32_t budget = 0;
    std::int32_t other = 0;
    std::unique_ptr<frmTasks> window;
};

TEST_F(Tasks, ListsTheOpenBudgetsTasksOfTheTabsSideByName)
{
    // Stored in reverse order of name, with one task on the other side and one in the other
    // budget; neither of those two may appear on the first tab.
    addTask(budget, false, QStringLiteral("Żłobek"), QStringLiteral("Z1"), QStringLiteral("2005-03-31"));
    addTask(budget, false, QStringLiteral("Łaźnia"));
    addTask(budget, false, QStringLiteral("Lodowisko"));
    addTask(budget, true, QStringLiteral("Oświetlenie"));
    addTask(other, false, QStringLiteral("Basen"));
    openWindow();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zadania"));
    ASSERT_EQ(window->tbTab->count(), 2);
    EXPECT_EQ(window->tbTab->tabText(0), QStringLiteral("Dochody"));
    EXPECT_EQ(window->tbTab->tabText(1), QStringLiteral("Wydatki"));
    EXPECT_EQ(window->tbTab->currentIndex(), 0);
    const QTreeWidgetItem* header = window->lstTasks->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2), header->text(3)}),
              QStringList({QStringLiteral("Zadanie"), QStringLiteral("symbol"), QStringLiteral("Os. odpowiedz."),
                           QStringLiteral("data ukończenia")}));
    EXPECT_EQ(window->cmdAdd->text(), QStringLiteral("&Dodaj"));
    EXPECT_EQ(window->cmdEdit->text(), QStringLiteral("&Edytuj"));
    EXPECT_EQ(window->cmdRemove->text(), QStringLiteral("Usuń "));
    EXPECT_EQ(window->cmdClose->text(), QStringLiteral("&Zamknij"));

    EXPECT_EQ(names(), QStringList({QStringLiteral("Lodowisko"), QStringLiteral("Łaźnia"), QStringLiteral("Żłobek")}));
    const QTreeWidgetItem* last = window->lstTasks->topLevelItem(2);
    EXPECT_EQ(last->text(1), QStringLiteral("Z1"));
    EXPECT_EQ(last->text(2), QStringLiteral("Kowalski"));
    EXPECT_EQ(last->text(3), QStringLiteral("2005-03-31"));  // as the program's other lists show dates
    // A null symbol and a null deadline both show as empty cells.
    EXPECT_EQ(window->lstTasks->topLevelItem(0)->text(1), QString());
    EXPECT_EQ(window->lstTasks->topLevelItem(0)->text(3), QString());

    window->tbTab->setCurrentIndex(1);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Oświetlenie")}));
}

TEST_F(Tasks, OpenedForOutlaysItShowsTheOutlaysTab)
{
    addTask(budget, false, QStringLiteral("Targowisko"));
    addTask(budget, true, QStringLiteral("Oświetlenie"));
    openWindow(-1);
    EXPECT_EQ(window->tbTab->currentIndex(), 1);
    EXPECT_EQ(window->selectedSide(), -1);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Oświetlenie")}));
}

TEST_F(Tasks, ATaskThatASplitNamesIsNotRemovedAndNoQuestionIsAsked)
{
    const std::int32_t id = addTask(budget, false, QStringLiteral("Targowisko"));
    addSplit(id);
    openWindow();
    select(QStringLiteral("Targowisko"));
    window->cmdRemove_Click();

    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("Nie można usunąć tego zadania ponieważ występuję ono w jednym lub więcej paragrafów")}));
    // A plain notice with an OK button: a task in use is refused before the question about removal
    // would be put.
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks where tsk_id=?"), {id}), 1);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Targowisko")}));
}

TEST_F(Tasks, RemovalAsksWithNoAsTheDefaultAndDropsOnlyTheRow)
{
    const std::int32_t id = addTask(budget, false, QStringLiteral("Targowisko"));
    addTask(budget, false, QStringLiteral("Basen"));
    openWindow();
    select(QStringLiteral("Targowisko"));

    window->cmdRemove_Click();  // the script is empty: Enter takes the default button
    ASSERT_EQ(messages(), QStringList({QStringLiteral("Czy na pewno chcesz usunąć to zadanie?")}));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    // Buttons count from 0, so 1 is the second of Yes and No. With no scripted answer the question
    // therefore ends in No, and the task is still stored.
    EXPECT_EQ(ui.messages[0].defaultButton, 1);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks where tsk_id=?"), {id}), 1);

    addTask(budget, false, QStringLiteral("Amfiteatr"));  // another copy's task: not read again
    ui.answers = {ui::Answer::Yes};
    window->cmdRemove_Click();
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks where tsk_id=?"), {id}), 0);
    // Amfiteatr is in the table by now but not in the list, so removal took out the one row
    // without reading the list again.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Basen")}));

    window->cmdRemove_Click();  // nothing selected
    window->cmdEdit_Click();
    // Still the two questions from above: with nothing selected, Remove and Edit return without a
    // message.
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(Tasks, AddStoresANewTaskOfTheBudgetAndTabAndLeavesItsId)
{
    openWindow();
    window->tbTab->setCurrentIndex(1);
    // A leftover id from an earlier save. It has to be 0 by the time the dialog is up, or a caller
    // could take 55 for the new task.
    app.lastSavedId = 55;
    whenModal<frmEditTask>([this](frmEditTask* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edycja zadania"));
        EXPECT_EQ(app.lastSavedId, 0);
        QStringList labels;
        auto* form = d->findChild<QFormLayout*>();
        // If no form layout is found the loop does not run, and the comparison below fails on an
        // empty list instead of the test using a null pointer.
        for (int r = 0; form && r < form->rowCount(); ++r)
            if (auto* l = qobject_cast<QLabel*>(form->itemAt(r, QFormLayout::LabelRole)->widget()))
                labels << l->text();
        EXPECT_EQ(labels, QStringList({QStringLiteral("Nazwa zadania"), QStringLiteral("Symbol zadania"),
                                       QStringLiteral("Osoba odpowiedzialna"), QStringLiteral("Data planowa"),
                                       QStringLiteral("Opis zadania"), QStringLiteral("Inne ust.")}));
        EXPECT_EQ(d->txtName->maxLength(), 255);
        // Ten characters fit a full date such as 30.11.2005 exactly, so a time of day cannot be
        // entered here even though parseDeadline reads one.
        EXPECT_EQ(d->txtDeadline->maxLength(), 10);
        EXPECT_EQ(d->txtAccount->maxLength(), 50);
        EXPECT_EQ(d->cmdOK->text(), QStringLiteral("&OK    "));
        EXPECT_EQ(d->cmdCancel->text(), QStringLiteral("&Anuluj"));
        d->txtName->setText(QStringLiteral("Oświetlenie ulic"));
        d->txtDeadline->setText(QStringLiteral("30.11.2005"));
        d->cmdOK_Click();
    });
    window->cmdAdd_Click();

    ASSERT_EQ(names(), QStringList({QStringLiteral("Oświetlenie ulic")}));
    const std::int32_t id = dictionary::idOf(window->lstTasks->topLevelItem(0));
    EXPECT_EQ(app.lastSavedId, id);
    EXPECT_EQ(column(QStringLiteral("tsk_budget"), id).toLong(), budget);
    EXPECT_EQ(column(QStringLiteral("tsk_outlay"), id).toLong(), -1);
    // The date is typed the Polish way and stored year first.
    EXPECT_EQ(column(QStringLiteral("tsk_deadline"), id).toString(), QStringLiteral("2005-11-30"));
    // Boxes left empty are stored as null for these three columns. The account is treated
    // differently, so it is compared with an empty string below.
    for (const char* empty : {"tsk_symbol", "tsk_responsible", "tsk_desc"})
        EXPECT_TRUE(column(QString::fromLatin1(empty), id).isNull()) << empty;
    EXPECT_EQ(column(QStringLiteral("tsk_account"), id), db::Value(QString()));
}

TEST_F(Tasks, CancelAfterAddWritesNothingButReadsTheListAgainAndLeavesNoStaleId)
{
    openWindow();
    // Stored after the window has read its list, so its appearance below shows that the list is
    // read again even after Cancel.
    addTask(budget, false, QStringLiteral("Basen"));  // stored meanwhile by another copy
    app.lastSavedId = 55;
    whenModal<frmEditTask>([](frmEditTask* d) {
        d->txtName->setText(QStringLiteral("Porzucone"));
        d->cmdCancel_Click();
    });
    window->cmdAdd_Click();

    EXPECT_EQ(names(), QStringList({QStringLiteral("Basen")}));
    EXPECT_EQ(app.lastSavedId, 0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks")), 1);
}

TEST_F(Tasks, EditShowsTheStoredTaskKeepsWhatTheDialogDoesNotShowAndSelectsItAgain)
{
    const std::int32_t id = addTask(budget, false, QStringLiteral("Amfiteatr"), QStringLiteral("A1"),
                                    QStringLiteral("2005-06-30"));
    addTask(budget, false, QStringLiteral("Basen"));
    // Gives the dialog a null account to load; it must show as an empty box, and OK then writes an
    // empty string in its place.
    data().execute(QStringLiteral("update tasks set tsk_account=NULL, tsk_desc='Opis' where tsk_id=?"), {id});
    openWindow();
    select(QStringLiteral("Amfiteatr"));

    whenModal<frmEditTask>([](frmEditTask* d) {
        EXPECT_EQ(d->txtName->text(), QStringLiteral("Amfiteatr"));
        EXPECT_EQ(d->txtSymbol->text(), QStringLiteral("A1"));
        EXPECT_EQ(d->txtPerson->text(), QStringLiteral("Kowalski"));
        EXPECT_EQ(d->txtDesc->text(), QStringLiteral("Opis"));
        EXPECT_EQ(d->txtAccount->text(), QString());
        // The expected text is built with the default locale, which SetUp has set to Polish, and
        // not from a fixed pattern.
        EXPECT_EQ(d->txtDeadline->text(), QLocale().toString(QDate(2005, 6, 30), QLocale::ShortFormat));
        // The new name moves the row from before Basen to after it, so the selection below has to
        // follow the task and not its old position.
        d->txtName->setText(QStringLiteral("Zalew"));
        d->txtDeadline->clear();
        d->cmdOK_Click();
    });
    window->cmdEdit_Click();

    EXPECT_EQ(names(), QStringList({QStringLiteral("Basen"), QStringLiteral("Zalew")}));
    EXPECT_EQ(selectedText(window->lstTasks), QStringLiteral("Zalew"));
    EXPECT_EQ(app.lastSavedId, id);
    // Neither column has a box in the dialog, so the update must leave both values as they were
    // stored.
    EXPECT_EQ(column(QStringLiteral("tsk_memo"), id).toString(), QStringLiteral("notatka"));
    EXPECT_EQ(column(QStringLiteral("tsk_prevId"), id).toLong(), 7);
    // Clearing the box removes the stored date: the column goes back to null.
    EXPECT_TRUE(column(QStringLiteral("tsk_deadline"), id).isNull());
    EXPECT_EQ(column(QStringLiteral("tsk_account"), id), db::Value(QString()));
}

TEST_F(Tasks, ATaskRemovedMeanwhileIsReportedAndNothingIsStored)
{
    const std::int32_t id = addTask(budget, false, QStringLiteral("Amfiteatr"));
    // The constructor takes the task's id and its side and loads the boxes at once, so the delete
    // that follows happens behind an already filled dialog.
    frmEditTask dialog(app, id, 0);
    EXPECT_EQ(dialog.txtName->text(), QStringLiteral("Amfiteatr"));
    data().execute(QStringLiteral("delete from tasks where tsk_id=?"), {id});

    EXPECT_FALSE(dialog.cmdOK_Click());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].description,
              QStringLiteral("To zadanie już nie istnieje, prawdopodobnie zostało usunięte przez innego użytkownika"));
    // A failed save must not leave an id behind, or the caller would go on with a task that does
    // not exist.
    EXPECT_EQ(app.lastSavedId, 0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks")), 0);
}

TEST_F(Tasks, AFailedCheckKeepsTheDialogOpenAndWritesNothing)
{
    // Id 0 opens the dialog for a new task, here on the outlay side. The first OK has an empty
    // name and a bad deadline and reports just the name; with the name filled in, the second
    // reports the deadline.
    frmEditTask dialog(app, 0, -1);
    dialog.txtDeadline->setText(QStringLiteral("jutro"));
    EXPECT_FALSE(dialog.cmdOK_Click());
    dialog.txtName->setText(QStringLiteral("Budowa"));
    EXPECT_FALSE(dialog.cmdOK_Click());
    EXPECT_EQ(messages(), QStringList({QString::fromUtf8(NameMessage), QString::fromUtf8(DeadlineMessage)}));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks")), 0);
    EXPECT_EQ(app.lastSavedId, 0);
}

TEST_F(Tasks, ADeleteLosesToASplitStoredAfterTheCount)
{
    const std::int32_t id = addTask(budget, false, QStringLiteral("Targowisko"));
    addSplit(id);
    // Calls the delete directly, without the window's check for splits. A split can be stored
    // between that check and the delete, so the delete itself has to refuse a task in use and
    // return false.
    EXPECT_FALSE(TaskQueries::deleteTask(data(), id));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks")), 1);
}

}  // namespace
