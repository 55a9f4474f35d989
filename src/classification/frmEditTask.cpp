#include "classification/frmEditTask.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/DictionaryParts.h"

#include <QFormLayout>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <limits>

namespace {

constexpr const char* Module = "frmEditTask.frm";

constexpr int NameLength = 255;
constexpr int SymbolLength = 50;
constexpr int PersonLength = 50;
constexpr int DeadlineLength = 10;
constexpr int DescLength = std::numeric_limits<int>::max();
constexpr int AccountLength = 50;

}  // namespace

bool frmEditTask::editTask(AppState& app, std::int32_t TaskId, std::int16_t outlay, QWidget* parent)
{
    app.lastSavedId = 0;
    QPointer<frmEditTask> dialog = new frmEditTask(app, TaskId, outlay, parent);
    dialogs::centreOnOwner(dialog);
    const bool saved = dialog->exec() == QDialog::Accepted;
    delete dialog.data();
    return saved;
}

frmEditTask::frmEditTask(AppState& app, std::int32_t TaskId, std::int16_t outlay, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()),
      app_(app),
      taskId_(TaskId),
      // A flag is -1 or 0 in the table, whatever non-zero value the caller had.
      outlay_(outlay != 0 ? std::int16_t(-1) : std::int16_t(0))
{
    dictionary::setUpDialog(this, "frmEditTask", Caption);

    auto* form = new QFormLayout;
    auto box = [&](const char* name, const char* label, int maxLength) {
        return dictionary::addLineRow(form, this, name, label, maxLength);
    };
    txtName = box("txtName", "Nazwa zadania", NameLength);
    txtSymbol = box("txtSymbol", "Symbol zadania", SymbolLength);
    txtPerson = box("txtPerson", "Osoba odpowiedzialna", PersonLength);
    txtDeadline = box("txtDeadline", "Data planowa", DeadlineLength);
    txtDesc = box("txtDesc", "Opis zadania", DescLength);
    txtAccount = box("txtAccount", "Inne ust.", AccountLength);

    QBoxLayout* buttons =
        dictionary::makeOkCancel(this, cmdOK, cmdCancel, dictionary::EnterKey::FocusedButton);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    dictionary::layOutRecordDialog(this, form, buttons);

    loadTask();
}

void frmEditTask::loadTask()
{
    errortrap::Procedure proc(Module, "Sub editTask");
    proc.run([&] {
        if (taskId_ == 0)
            return;
        std::optional<TaskQueries::TaskRow> row;
        proc.step(10, [&] { row = TaskQueries::readTask(*app_.dataConnection, taskId_); });
        if (!row)
            return;
        const TaskQueries::TaskFields& f = row->fields;
        dictionary::setStoredText(txtName, NameLength, f.name);
        dictionary::setStoredText(txtSymbol, SymbolLength, f.symbol);
        dictionary::setStoredText(txtDesc, DescLength, f.desc);
        dictionary::setStoredText(txtPerson, PersonLength, f.responsible);
        dictionary::setStoredText(txtDeadline, DeadlineLength, TaskQueries::deadlineText(f.deadline));
        dictionary::setStoredText(txtAccount, AccountLength, f.account);
    });
}

TaskQueries::TaskFields frmEditTask::fields() const
{
    return {txtName->text(), txtSymbol->text(), txtPerson->text(), txtDeadline->text(), txtDesc->text(),
            txtAccount->text()};
}

bool frmEditTask::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        const TaskQueries::TaskFields f = fields();
        if (const TaskQueries::CheckResult check = TaskQueries::checkTask(f); !check.ok()) {
            ui::msgBox(check.message);
            (check.focus == TaskQueries::TaskField::Deadline ? txtDeadline : txtName)->setFocus();
            return;
        }
        std::int32_t id = 0;
        if (!proc.step(10, [&] {
                id = TaskQueries::saveTask(*app_.dataConnection, taskId_, app_.currentBudgetId, outlay_, f);
            }))
            return;
        app_.lastSavedId = id;
        saved = true;
        accept();
    });
    return saved;
}

void frmEditTask::cmdCancel_Click()
{
    reject();
}
