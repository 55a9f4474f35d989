/*
 * Lists the open budget's tasks for one side and passes editing to frmEditTask, counting and
 * deleting to TaskQueries. Once the window is loaded, the selected tab alone tells the side:
 * selectedSide() reads it for the list, for the editor and for the refill after a dialog. outlays_
 * merely picks the first tab in loadList.
 */
#include "classification/frmTasks.h"

#include "classification/TaskQueries.h"
#include "classification/frmEditTask.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmTasks.frm";

}  // namespace

void frmTasks::showForm(AppState& app, QWidget* parent)
{
    openForm(app, 0, parent);
}

void frmTasks::openForm(AppState& app, std::int16_t outlays, QWidget* parent)
{
    QPointer<frmTasks> form = new frmTasks(app, outlays, parent);
    form->exec();
    delete form.data();
}

frmTasks::frmTasks(AppState& app, std::int16_t outlays, QWidget* parent)
    : DictionaryListWindow(
          app, parent,
          {.objectName = "frmTasks",
           .module = Module,
           .caption = Caption,
           .placement = Placement::ScreensMiddle,
           .listName = "lstTasks",
           .keyLetter = QStringLiteral("T"),
           .headers = {QStringLiteral("Zadanie"), QStringLiteral("symbol"), QStringLiteral("Os. odpowiedz."),
                       QStringLiteral("data ukończenia")},
           .firstColumnTwips = 3900,
           .elasticColumn = 0,
           .sizeTwips = {9600, 6000},
           .enter = dictionary::EnterKey::FocusedButton,
           .removal = {QStringLiteral("Nie można usunąć tego zadania ponieważ występuję ono w jednym lub więcej "
                                      "paragrafów"),
                       QStringLiteral("Czy na pewno chcesz usunąć to zadanie?")},
           .selectsEditedRowAgain = true}),
      outlays_(outlays)
{
    tbTab = new QTabBar(this);
    tbTab->setObjectName(QStringLiteral("tbTab"));
    // selectedSide() goes by the letter stored with the tab, while loadList goes by position. A
    // change in the order of the tabs therefore has to be carried into loadList.
    tbTab->setTabData(tbTab->addTab(QStringLiteral("Dochody")), QStringLiteral("D"));
    tbTab->setTabData(tbTab->addTab(QStringLiteral("Wydatki")), QStringLiteral("W"));
    connect(tbTab, &QTabBar::currentChanged, this, [this] { tbTab_Click(); });
    build({tbTab});
    lstTasks = list();
    // Stands at the end of this constructor because loadList needs tbTab, and because a virtual
    // call made from the base constructor would not reach this class's loadList.
    Form_Load();
}

void frmTasks::loadList()
{
    {
        // The tab chosen by the opener is set quietly: the list is filled once, below.
        const QSignalBlocker quiet(tbTab);
        // Any value other than 0 opens the second tab, so both -1 and 1 mean outlays.
        tbTab->setCurrentIndex(outlays_ != 0 ? 1 : 0);
    }
    refreshList(selectedSide());
}

std::int16_t frmTasks::selectedSide() const
{
    // "D" gives 0 and anything else gives -1.
    return tbTab->tabData(tbTab->currentIndex()).toString() == u"D" ? 0 : -1;
}

void frmTasks::tbTab_Click()
{
    errortrap::Procedure proc(Module, "Sub tbTab_Click");
    proc.run([&] { proc.step(10, [&] { refreshList(selectedSide()); }); });
}

void frmTasks::refreshList(std::int16_t side)
{
    // There is no clear() beforehand, unlike in frmUnits::dialogClosed: replacing the old rows is
    // left to fillList through its last argument.
    fillList(
        "Sub refreshList",
        [this, side] {
            std::vector<Row> rows;
            // The four texts of a row follow the order of the headers given in the constructor;
            // changing one order means changing the other.
            for (const TaskQueries::TaskRow& t : TaskQueries::readTasks(*app_.dataConnection, app_.currentBudgetId, side))
                rows.push_back({t.id,
                                {t.fields.name, t.fields.symbol, t.fields.responsible,
                                 TaskQueries::deadlineListText(t.fields.deadline)}});
            return rows;
        },
        Fill::ReplacingOnceRead);
}

void frmTasks::openEditor(std::int32_t id)
{
    frmEditTask::editTask(app_, id, selectedSide(), this);
}

void frmTasks::dialogClosed()
{
    // The whole side is read again, since an edit may have changed any of the columns shown.
    refreshList(selectedSide());
}

void frmTasks::lstTasks_DblClick()
{
    cmdEdit_Click();
}

// A split amount names its task.
std::int64_t frmTasks::countUses(std::int32_t id)
{
    // A count above 0 keeps the task from being removed.
    return TaskQueries::countTaskItems(*app_.dataConnection, id);
}

bool frmTasks::removeRecord(std::int32_t id)
{
    return TaskQueries::deleteTask(*app_.dataConnection, id);
}
