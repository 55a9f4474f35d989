#include "shell/Backup.h"

#include "accounting/frmPath.h"
#include "library/AppState.h"
#include "library/Compaction.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// The password archives were written with before it became a setting; restoring them
// needs it, so it stays the default.
const QString DefaultArchivePassword = QStringLiteral("Perlu3526");

QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// frmPath writes the chosen folder into a text box "txtPath" of the window that opened
// it; the box lives on a hidden holder for the time of the dialog.
QString pickWithFolderDialog(QWidget* callerForm, const QString& caption, const QString& startFolder)
{
    QWidget holder(callerForm);
    holder.hide();
    auto* txtPath = new QLineEdit(&holder);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    frmPath::showForm(&holder, caption, startFolder);
    return txtPath->text();
}

}  // namespace

Backup::Backup(AppState& app, QWidget* callerForm) : app_(app), callerForm_(callerForm)
{
    pickFolder = [this](const QString& caption, const QString& startFolder) {
        return pickWithFolderDialog(callerForm_, caption, startFolder);
    };
}

QString Backup::archiveName(const QDate& day)
{
    return day.toString(QStringLiteral("yyddMM")) + QStringLiteral("wt.zip");
}

QString Backup::archiveComment(const ownerRecord& owner, const QDate& day)
{
    return Marker + QStringLiteral(";date:") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(";OwnerName:")
           + owner.name + QStringLiteral(";OwnerJstCode:") + owner.jstCode + QStringLiteral(";otherInfo:");
}

QString Backup::archivePassword()
{
    const QString set = RegistryHelper().read(PasswordValue);
    return set.isEmpty() ? DefaultArchivePassword : set;
}

int Backup::writeArchive(const QString& archivePath, const QString& comment) const
{
    // The live files are never zipped: another copy of the program may be writing them.
    // Each is copied out as one read transaction (VACUUM INTO), which no commit of anyone
    // else can interleave with, and the copies are what goes into the archive.
    const QString base = app_.userFolder.isEmpty() ? QDir::tempPath() : app_.userFolder;
    QDir().mkpath(base);
    QTemporaryDir snapshot(base + QStringLiteral("/kopia-XXXXXX"));
    if (!snapshot.isValid())
        return zipfile::CannotWrite;
    const QString data = snapshot.filePath(QStringLiteral("data.dat"));
    const QString docs = snapshot.filePath(QStringLiteral("docs.dat"));
    try {
        app_.dataConnection->execute(QStringLiteral("VACUUM INTO ?"), {data});
        app_.docsConnection->execute(QStringLiteral("VACUUM INTO ?"), {docs});
    } catch (...) {
        return zipfile::CannotOpen;
    }
    return zipfile::create(archivePath, {data, docs}, comment, archivePassword());
}

// Silent: a file that cannot be compacted stays as it was and the backup goes on.
void Backup::compactFirst(errortrap::Procedure& proc)
{
    bool compacted = false;
    proc.step(20, [&] { app_.docsConnection->closeIfOpen(); });
    proc.step(21, [&] { app_.dataConnection->closeIfOpen(); });
    proc.step(22, [&] { compacted = modLibrary::CompactDB(app_.databasePaths[0], QString(), true); });
    proc.step(23, [&] { app_.dataConnection->open(app_.dataConnectionString); });
    if (compacted)
        proc.step(24, [&] { app_.dataConnection->execute(QStringLiteral("delete from selectedItems")); });
    proc.step(25, [&] { modLibrary::CompactDB(app_.databasePaths[1], QString(), true); });
    proc.step(26, [&] { app_.docsConnection->open(app_.docsConnectionString); });
}

void Backup::mnu_backup_Click()
{
    errortrap::Procedure proc("frmMain.frm", "Sub mnu_backup_Click");
    proc.run([&] {
        ui::Answer answer = ui::Answer::No;
        proc.step(10, [&] { answer = ui::msgBox(CompactQuestion, ui::Buttons::YesNo); });
        if (answer == ui::Answer::Yes)
            compactFirst(proc);

        const QDate today = Clock::today();
        const QString comment = archiveComment(app_.ownerData, today);

        // From the folder choice on, a failing action is passed over; a failed backup is
        // known by its result code alone.
        QString folder;
        proc.quietStep(60, [&] { folder = pickFolder(PickerCaption, RegistryHelper().read(LastPathValue)); });
        if (folder.isEmpty())
            return;

        const QString archive = withSeparator(folder) + archiveName(today);
        int result = -1;
        proc.quietStep(100, [&] {
            ui::BusyPointer busy;
            result = writeArchive(archive, comment);
        });
        if (result != zipfile::Ok) {
            ui::msgBox(FailureText);
            return;
        }
        proc.quietStep(130, [&] { RegistryHelper().write(LastPathValue, folder); });
        ui::msgBox(SuccessText + QDir::toNativeSeparators(archive));
    });
}
