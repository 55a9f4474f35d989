#include "classification/frmTasks.h"

#include "classification/TaskQueries.h"
#include "classification/frmEditTask.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DictionaryParts.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmTasks.frm";

const QString CannotRemove =
    QStringLiteral("Nie można usunąć tego zadania ponieważ występuję ono w jednym lub więcej paragrafów");

}  // namespace

void frmTasks::showForm(AppState& app, QWidget* parent)
{
    QPointer<frmTasks> form = new frmTasks(app, 0, parent);
    form->exec();
    delete form.data();
}

void frmTasks::openForm(AppState& app, std::int16_t outlays, QWidget* parent)
{
    QPointer<frmTasks> form = new frmTasks(app, outlays, parent);
    form->exec();
    delete form.data();
}

frmTasks::frmTasks(AppState& app, std::int16_t outlays, QWidget* parent)
    : RecordListWindow(parent,
                       {"frmTasks", Module, Caption, "lstTasks",
                        {QStringLiteral("Zadanie"), QStringLiteral("symbol"), QStringLiteral("Os. odpowiedz."),
                         QStringLiteral("data ukończenia")},
                        3900, QSize(640, 400), CannotRemove, QStringLiteral("Czy na pewno chcesz usunąć to zadanie?"),
                        true},
                       [](QWidget* window) -> QWidget* {
                           auto* tab = new QTabBar(window);
                           tab->setObjectName(QStringLiteral("tbTab"));
                           return tab;
                       }),
      app_(app)
{
    tbTab = static_cast<QTabBar*>(aboveList());
    lstTasks = list();
    Form_Load(outlays);
    connect(tbTab, &QTabBar::currentChanged, this, [this] { tbTab_Click(); });
    finishSetUp();
}

void frmTasks::Form_Load(std::int16_t outlays)
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        {
            // The tab chosen by the opener is set quietly: the list is filled once, below.
            const QSignalBlocker quiet(tbTab);
            while (tbTab->count() > 0)
                tbTab->removeTab(0);
            tbTab->addTab(QStringLiteral("Dochody"));
            tbTab->setTabData(0, QStringLiteral("D"));
            tbTab->addTab(QStringLiteral("Wydatki"));
            tbTab->setTabData(1, QStringLiteral("W"));
            tbTab->setCurrentIndex(outlays != 0 ? 1 : 0);
        }
        proc.step(10, [&] { refreshList(selectedSide()); });
    });
}

std::int16_t frmTasks::selectedSide() const
{
    return tbTab->tabData(tbTab->currentIndex()).toString() == u"D" ? 0 : -1;
}

void frmTasks::tbTab_Click()
{
    errortrap::Procedure proc(Module, "Sub tbTab_Click");
    proc.run([&] { proc.step(10, [&] { refreshList(selectedSide()); }); });
}

void frmTasks::refreshList(std::int16_t side)
{
    errortrap::Procedure proc(Module, "Sub refreshList");
    proc.run([&] {
        std::vector<TaskQueries::TaskRow> tasks;
        if (!proc.step(10, [&] { tasks = TaskQueries::readTasks(*app_.dataConnection, app_.currentBudgetId, side); }))
            return;
        lstTasks->clear();
        for (const TaskQueries::TaskRow& t : tasks) {
            QTreeWidgetItem* row = dictionary::addRow(lstTasks, QStringLiteral("T") + QString::number(t.id));
            row->setText(0, t.fields.name);
            row->setText(1, t.fields.symbol);
            row->setText(2, t.fields.responsible);
            row->setText(3, TaskQueries::deadlineListText(t.fields.deadline));
        }
    });
}

void frmTasks::openEditor(std::int32_t id)
{
    frmEditTask::editTask(app_, id, selectedSide(), this);
}

void frmTasks::refresh()
{
    refreshList(selectedSide());
}

void frmTasks::lstTasks_DblClick()
{
    cmdEdit_Click();
}

// A split amount names its task.
std::int64_t frmTasks::countUses(std::int32_t id)
{
    return TaskQueries::countTaskItems(*app_.dataConnection, id);
}

bool frmTasks::removeRecord(std::int32_t id)
{
    return TaskQueries::deleteTask(*app_.dataConnection, id);
}
