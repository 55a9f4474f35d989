/*
 * Imports the data of an old database file chosen by the user. cmdOK_Click() checks that the file
 * exists, then ImportData() reads it, asks about its tasks, writes everything in one run and shows
 * a report. The dialog closes only after a finished import, so after a refusal the user can pick
 * another file.
 */
#include "shell/frmImport.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/mdb/IsolatedReader.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "shell/frmImport2.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr const char* Module = "frmImport.frm";
}

void frmImport::showForm(AppState& app, QWidget* parent)
{
    frmImport dialog(app, parent);
    dialog.exec();
}

frmImport::frmImport(AppState& app, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()),
      app_(app)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(Caption);
    setModal(true);

    // ImportData() reaches the file and the unit dialog only through these two functions, so
    // replacing them changes the source or the choice without touching the import.
    openOldFile = [](const QString& path) -> std::unique_ptr<mdb::TableSource> {
        return std::make_unique<mdb::IsolatedReader>(path);
    };
    chooseUnits = [this](std::vector<OldDataImport::OldTask>& tasks) { return frmImport2::showForm(tasks, this); };

    const dialogs::PathForm form = dialogs::buildPathForm(this, QStringLiteral("Ścieżka bazy danych programu wintaro 1.0"));
    txtPath = form.txtPath;
    cmdBrowse = form.cmdBrowse;
    cmdOK = form.cmdOK;
    cmdCancel = form.cmdCancel;
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Form_Load();
}

frmImport::~frmImport() = default;

void frmImport::Form_Load()
{
    // The version 1.x program lay in the program's folder, its data beside it.
    txtPath->setText(QDir::toNativeSeparators(QDir(app_.programFolder).filePath(DefaultFile)));
}

void frmImport::cmdBrowse_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBrowse_Click");
    proc.run([&] {
        proc.step(10, [&] {
            ui::FileDialog d;
            d.kind = ui::FileDialog::Kind::Open;
            d.caption = BrowseCaption;
            d.directory = QDir::toNativeSeparators(app_.programFolder);
            d.filter = BrowseFilter;
            // An empty answer means no file was chosen, and the path already entered is kept.
            const QString chosen = ui::service().file(d);
            if (!chosen.isEmpty())
                txtPath->setText(QDir::toNativeSeparators(chosen));
        });
    });
}

void frmImport::cmdOK_Click()
{
    // isFile() is also false for a folder or an empty path, so these get the same message as a
    // missing file.
    if (!QFileInfo(QDir::fromNativeSeparators(txtPath->text())).isFile()) {
        ui::msgBox(MissingFileText);
        return;
    }
    ImportData();
}

void frmImport::cmdCancel_Click()
{
    reject();
}

bool frmImport::ImportData()
{
    errortrap::Procedure proc(Module, "Sub ImportData");
    bool done = false;
    // Optional, so that the busy pointer can be dropped before a message and taken up again
    // afterwards.
    std::optional<ui::BusyPointer> busy(std::in_place);
    const auto refuse = [&](const QString& text) {
        busy.reset();
        ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Critical);
    };
    proc.run([&] {
        std::int32_t session = 0;
        proc.step(10, [&] { session = OldDataImport::drawSessionNumber(); });

        // The whole old file is read, and checked, before anything is written.
        std::unique_ptr<mdb::TableSource> old;
        // Declared after old, so it is destroyed before the source it was built on.
        std::optional<OldDataImport> import;
        QString refusal;
        proc.step(20, [&] {
            try {
                old = openOldFile(QDir::fromNativeSeparators(txtPath->text()));
                import.emplace(app_, *old);
            } catch (const OldDataImport::Refused& e) {
                // Both expected failures become a text shown after the step; other exceptions are
                // left to the step's own error handling.
                refusal = e.message();
            } catch (const mdb::MdbError& e) {
                refusal = OldDataImport::notOldDatabaseText(QString::fromStdString(e.what()));
            }
        });
        if (!refusal.isEmpty())
            return refuse(refusal);
        // Empty without a refusal text means that opening failed in another way, so there is
        // nothing to run.
        if (!import)
            return;

        // Asked before the run, so that the run is one transaction with no dialog inside it.
        proc.step(30, [&] {
            if (import->oldTasks().empty())
                return;
            busy.reset();
            // chooseUnits gets the import's own task list by reference, so choices made there
            // reach the run. After a No the list and the flag stay untouched.
            if (ui::msgBox(TasksQuestion, ui::Buttons::YesNo) == ui::Answer::Yes)
                import->createTasksAndUnits = chooseUnits(import->oldTasks());
            busy.emplace();
        });

        std::optional<OldDataImport::Result> result;
        proc.step(40, [&] {
            try {
                result = import->run(session);
            } catch (const OldDataImport::Refused& e) {
                refusal = e.message();
            }
        });
        if (!refusal.isEmpty())
            return refuse(refusal);
        // A failed run has rolled back and the error dialog has spoken: nothing to announce.
        if (!result)
            return;

        lastResult_ = result;
        // Set before the report, so trouble in showing it does not turn a finished import into a
        // failed one.
        done = true;
        busy.reset();
        proc.step(50, [&] { ui::msgBox(OldDataImport::reportText(*result)); });
    });
    // Also reached after an early return above, so the busy pointer is gone before the dialog
    // closes or waits for input again.
    busy.reset();
    if (done)
        accept();
    return done;
}
