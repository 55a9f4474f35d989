#include "shell/Backup.h"

#include "accounting/frmPath.h"
#include "library/AppState.h"
#include "library/Compaction.h"
#include "library/FileSync.h"
#include "library/KillPoint.h"
#include "library/WorkFolder.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <cstdio>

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

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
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

void Backup::removePartialArchives(const QString& folder)
{
    // A whole archive under such a name may be a copy the user renamed; a partial one is
    // no archive at all.
    WorkFolder::removeFiles(folder, PartialArchive,
                            [](const QString& path) { return zipfile::list(path).result != zipfile::Ok; });
}

int Backup::writeArchive(const QString& archivePath, const QString& comment) const
{
    const QString base = snapshotBase();
    QDir().mkpath(base);
    const QString folder = QFileInfo(archivePath).absolutePath();
    WorkFolder::removeAbandoned(base, SnapshotPrefix, SnapshotFiles);
    WorkFolder::removeAbandoned(folder, StagingPrefix);
    removePartialArchives(folder);
    // A killed backup leaves its staging folder in a folder the next start would not
    // otherwise know of.
    RegistryHelper().write(PendingFolderValue, folder);
    const int result = writeStaged(archivePath, comment);
    RegistryHelper().write(PendingFolderValue, QString());
    return result;
}

QString Backup::snapshotBase() const
{
    return app_.userFolder.isEmpty() ? QDir::tempPath() : app_.userFolder;
}

// The archive is written whole in a staging folder beside its place, synced, and renamed
// over an earlier one of its name only then, so that a power cut leaves the earlier
// archive or the whole new one.
int Backup::writeStaged(const QString& archivePath, const QString& comment) const
{
    const QFileInfo target(archivePath);
    WorkFolder staging(target.absolutePath(), StagingPrefix);
    if (!staging.isValid())
        return zipfile::CannotWrite;
    const QString staged = staging.filePath(target.fileName());
    {
        // The live files are never zipped: another copy of the program may be writing them.
        // Each is copied out as one read transaction (VACUUM INTO), which no commit of anyone
        // else can interleave with, and the copies are what goes into the archive. They are
        // not encrypted, so they go as soon as the archive holds them.
        WorkFolder snapshot(snapshotBase(), SnapshotPrefix);
        if (!snapshot.isValid())
            return zipfile::CannotWrite;
        const QString data = snapshot.filePath(QStringLiteral("data.dat"));
        const QString docs = snapshot.filePath(QStringLiteral("docs.dat"));
        if (!createEmptyLike(data, app_.databasePaths[0]) || !createEmptyLike(docs, app_.databasePaths[1]))
            return zipfile::CannotWrite;
        try {
            app_.dataConnection->execute(QStringLiteral("VACUUM INTO ?"), {data});
            app_.docsConnection->execute(QStringLiteral("VACUUM INTO ?"), {docs});
        } catch (...) {
            return zipfile::CannotOpen;
        }
        killPoint("backup.copies-made");
        const int result = zipfile::create(staged, {data, docs}, comment, archivePassword());
        if (result != zipfile::Ok)
            return result;
        // The archive holds the data: no more readable than the data file itself.
        if (!matchPermissions(staged, app_.databasePaths[0]))
            return zipfile::CannotWrite;
        killPoint("backup.archive-written");
    }
    if (!syncFile(staged) || !renameFile(staged, archivePath))
        return zipfile::CannotWrite;
    syncFolder(target.absolutePath());
    killPoint("backup.archive-in-place");
    return zipfile::Ok;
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
