#include "classification/frmTasks.h"

#include "classification/ScreenCentre.h"
#include "classification/TaskQueries.h"
#include "classification/frmEditTask.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"

#include <QPointer>
#include <QPushButton>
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
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    dictionary::setUpDialog(this, "frmTasks", Caption);

    tbTab = new QTabBar(this);
    tbTab->setObjectName(QStringLiteral("tbTab"));
    lstTasks = dictionary::makeReportList(
        this, "lstTasks",
        {QStringLiteral("Zadanie"), QStringLiteral("symbol"), QStringLiteral("Os. odpowiedz."),
         QStringLiteral("data ukończenia")});
    lists::fitColumns(lstTasks, {3900}, 0);

    auto button = [this](const char* name, const QString& caption) {
        return dictionary::makeButton(this, name, caption, dictionary::EnterKey::FocusedButton);
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = button("cmdEdit", QStringLiteral("&Edytuj"));
    cmdRemove = button("cmdRemove", QStringLiteral("Usuń "));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));

    dictionary::layOutListWindow(this, {tbTab}, lstTasks, {cmdAdd, cmdEdit, cmdRemove}, cmdClose);
    setFixedSize(640, 400);

    Form_Load(outlays);

    connect(tbTab, &QTabBar::currentChanged, this, [this] { tbTab_Click(); });
    connect(lstTasks, &QTreeWidget::itemDoubleClicked, this, [this] { lstTasks_DblClick(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    classification::centreOnScreen(this);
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

void frmTasks::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        const std::int16_t side = selectedSide();
        proc.step(10, [&] { frmEditTask::editTask(app_, 0, side, this); });
        proc.step(20, [&] { refreshList(selectedSide()); });
    });
}

void frmTasks::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        const QTreeWidgetItem* row = dictionary::selectedRow(lstTasks);
        if (!row)
            return;
        const std::int16_t side = selectedSide();
        const QString key = dictionary::keyOf(row);
        proc.step(10, [&] { frmEditTask::editTask(app_, dictionary::idOf(row), side, this); });
        proc.step(20, [&] { refreshList(selectedSide()); });
        proc.step(30, [&] {
            if (QTreeWidgetItem* again = dictionary::rowByKey(lstTasks, key))
                dictionary::selectRow(again);
        });
    });
}

void frmTasks::lstTasks_DblClick()
{
    cmdEdit_Click();
}

void frmTasks::cmdRemove_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdRemove_Click");
    proc.run([&] {
        // A split amount names its task.
        dictionary::removeSelectedRow(
            proc, lstTasks, CannotRemove, QStringLiteral("Czy na pewno chcesz usunąć to zadanie?"),
            [&](std::int32_t id) { return TaskQueries::countTaskItems(*app_.dataConnection, id); },
            [&](std::int32_t id) { return TaskQueries::deleteTask(*app_.dataConnection, id); });
    });
}

void frmTasks::cmdClose_Click()
{
    reject();
}
