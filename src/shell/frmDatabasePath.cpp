/*
 * Moves the program to another data folder chosen in a modal dialog. The fields start from
 * DataFolder's current folder, and OK adds the closing separator and hands the path to
 * DataFolder::change(). A refused change leaves the dialog open, and a successful one may destroy
 * it before the handler has finished.
 */
#include "shell/frmDatabasePath.h"

#include "accounting/frmPath.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "shell/DataFolder.h"
#include "widgets/DialogParts.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr const char* Module = "frmDatabasePath.frm";
}

void frmDatabasePath::showForm(AppState& app, QWidget* parent)
{
    // On the heap: a successful change closes every window, this one among them, while
    // its own handler is still running.
    QPointer<frmDatabasePath> dialog = new frmDatabasePath(app, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
    // Null when closing has already deleted the dialog, so it is not deleted twice.
    if (dialog)
        delete dialog.data();
}

frmDatabasePath::frmDatabasePath(AppState& app, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()),
      app_(app)
{
    setObjectName(QStringLiteral("frmDatabasePath"));
    setWindowTitle(Caption);
    setModal(true);

    const dialogs::PathForm form = dialogs::buildPathForm(this, QStringLiteral("Ścieżka bazy danych programu"));
    txtPath = form.txtPath;
    cmdBrowse = form.cmdBrowse;
    cmdOK = form.cmdOK;
    cmdCancel = form.cmdCancel;
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Form_Load();
}

void frmDatabasePath::Form_Load()
{
    txtPath->setText(DataFolder(app_).currentFolder());
    if (QWidget* owner = parentWidget()) {
        // The size must be settled first, as the move below centres by rect(). Without a parent
        // the position is left alone.
        adjustSize();
        move(owner->window()->frameGeometry().center() - rect().center());
    }
}

void frmDatabasePath::cmdBrowse_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBrowse_Click");
    proc.run([&] {
        proc.step(10, [&] { frmPath::showForm(this, PickerCaption, DataFolder(app_).currentFolder()); });
    });
}

bool frmDatabasePath::cmdOK_Click()
{
    // The completed path is written back, so the user sees exactly the folder that is tried.
    txtPath->setText(DataFolder::withSeparator(txtPath->text()));
    const QString folder = txtPath->text();
    QPointer<frmDatabasePath> self(this);
    // On failure the dialog and its text stay, ready for another attempt.
    if (!DataFolder(app_).change(folder))
        return false;
    // accept() uses the object itself, so it may run only if change() has left the dialog alive.
    if (self)
        accept();
    return true;
}

void frmDatabasePath::cmdCancel_Click()
{
    reject();
}
