#include "shell/InterruptedWork.h"

#include "library/AppState.h"
#include "library/Compaction.h"
#include "library/WorkFolder.h"
#include "platform/registry/RegistryHelper.h"
#include "shell/Backup.h"
#include "shell/Restore.h"
#include "shell/RestoreJournal.h"

#include <QDir>
#include <QFileInfo>

namespace InterruptedWork {

QString repair(AppState& app)
{
    QStringList dataFolders;
    for (const QString& path : app.databasePaths)
        if (!path.isEmpty() && !dataFolders.contains(QFileInfo(path).absolutePath()))
            dataFolders.push_back(QFileInfo(path).absolutePath());
    if (dataFolders.isEmpty())
        return QString();

    const QString journal = RestoreJournal::pathIn(dataFolders.front());
    const RestoreJournal::Outcome outcome = RestoreJournal::recover(journal, app.databasePaths);
    // A journal still there belongs to a restore running elsewhere, or is not one this
    // program can read: its work folder may hold the only copy of a restored file.
    if (!QFileInfo::exists(journal))
        WorkFolder::removeAbandoned(dataFolders.front(), Restore::WorkPrefix, Restore::WorkFiles);
    for (const QString& path : app.databasePaths)
        modLibrary::clearInterruptedCompaction(path);

    WorkFolder::removeAbandoned(app.userFolder.isEmpty() ? QDir::tempPath() : app.userFolder, Backup::SnapshotPrefix,
                                Backup::SnapshotFiles);
    RegistryHelper reg;
    const QString archiveFolder = reg.read(Backup::PendingFolderValue);
    if (!archiveFolder.isEmpty()) {
        WorkFolder::removeAbandoned(archiveFolder, Backup::StagingPrefix);
        Backup::removePartialArchives(archiveFolder);
        reg.write(Backup::PendingFolderValue, QString());
    }
    return RestoreJournal::message(outcome);
}

}  // namespace InterruptedWork
