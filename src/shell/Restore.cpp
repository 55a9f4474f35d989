#include "shell/Restore.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/FileSync.h"
#include "library/KillPoint.h"
#include "library/SchemaUpgrade.h"
#include "library/WorkFolder.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "platform/zip/Zip.h"
#include "shell/Backup.h"
#include "reporting/ReportSettingsLoader.h"
#include "shell/RestoreJournal.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const std::array<QString, 2> FileNames = {QStringLiteral("data.dat"), QStringLiteral("docs.dat")};

// Any SQLite file opens; these tell the program's own files apart: the key tables with
// their columns, as every schema version has them.
const QStringList DataProbes = {
    QStringLiteral("select count(prop_value) from properties"),
    QStringLiteral("select count(bud_year) from budgets"),
    QStringLiteral("select count(bl_budget) from bills"),
    QStringLiteral("select count(ent_value_own) from billEntries"),
};
const QStringList DocsProbes = {QStringLiteral("select count(doc_content) from bills where doc_billId is not null")};

bool isDatabaseOfTheProgram(const QString& path, const QStringList& probes)
{
    try {
        db::Connection c;
        c.openFile(path);
        if (c.scalar(QStringLiteral("select quick_check from pragma_quick_check")).toString() != u"ok")
            return false;
        for (const QString& probe : probes)
            c.scalar(probe);
        return true;
    } catch (...) {
        return false;
    }
}

// The archive's entry for one of the files: exactly one, in whatever letter case the
// system that wrote it used; "" when there is none or more than one.
QString entryFor(const std::vector<zipfile::Entry>& entries, const QString& fileName)
{
    QString found;
    for (const zipfile::Entry& e : entries) {
        if (e.name.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return QString();
        found = e.name;
    }
    return found;
}

bool onlyPlainFiles(const std::vector<zipfile::Entry>& entries)
{
    for (const zipfile::Entry& e : entries)
        if (!zipfile::isSafeName(e.name) || e.isLink || e.isFolder)
            return false;
    return true;
}

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The current file stays where it is (another copy of the program starting now still
// finds a data.dat) and its safety copy is a second name of it; where the file system
// has no second names, a copy, made whole in the work folder and renamed into place.
bool keepUnder(const QString& file, const QString& safetyCopy, const QString& workFolder)
{
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(safetyCopy).constData()) == 0)
        return true;
    switch (errno) {
    case EPERM:
    case EXDEV:
    case EMLINK:
    case ENOSYS:
    case EOPNOTSUPP: {
        const QString draft = workFolder + u'/' + QFileInfo(safetyCopy).fileName();
        if (copyDurably(file, draft) && renameFile(draft, safetyCopy))
            return true;
        QFile::remove(draft);
        return false;
    }
    default:
        return false;
    }
}

}  // namespace

QString Restore::safetyCopyOf(const QString& path)
{
    return path.left(path.size() - 4) + QStringLiteral(".res");
}

Restore::Next Restore::confirm(const QString& comment)
{
    const QStringList fields = comment.split(u';');
    const QString date = fields[1].mid(5, 10);
    const QString owner = fields[2].mid(10);
    QString extra = fields[4].mid(10);
    if (!extra.isEmpty())
        extra = CrLf + extra;
    const ui::Answer a = ui::msgBox(ConfirmDate + date + CrLf + ConfirmOwner + owner + extra, ui::Buttons::YesNoCancel,
                                    ui::Icon::Question);
    if (a == ui::Answer::Yes)
        return Next::Restore;
    return a == ui::Answer::No ? Next::ChooseAgain : Next::End;
}

QString Restore::chooseArchive(errortrap::Procedure& proc, std::array<QString, 2>& entryNames)
{
    ui::FileDialog dialog;
    dialog.kind = ui::FileDialog::Kind::Open;
    dialog.caption = DialogCaption;
    dialog.filter = DialogFilter;
    proc.step(10, [&] { dialog.directory = RegistryHelper().read(Backup::LastPathValue); });
    for (;;) {
        QString archive;
        proc.step(20, [&] { archive = ui::service().file(dialog); });
        if (archive.isEmpty())
            return QString();

        zipfile::Listing listing;
        proc.step(40, [&] { listing = zipfile::list(archive); });
        entryNames = {entryFor(listing.entries, FileNames[0]), entryFor(listing.entries, FileNames[1])};
        // A comment with the marker but too few fields is no backup either.
        const bool backup = listing.comment.startsWith(Backup::Marker) && listing.comment.count(u';') >= 4
                            && onlyPlainFiles(listing.entries) && !entryNames[0].isEmpty() && !entryNames[1].isEmpty();
        if (!backup) {
            if (ui::msgBox(NotABackupQuestion, ui::Buttons::YesNo) == ui::Answer::Yes)
                continue;
            return QString();
        }
        switch (confirm(listing.comment)) {
        case Next::Restore:
            return archive;
        case Next::ChooseAgain:
            continue;
        case Next::End:
            return QString();
        }
    }
}

void Restore::mnu_restore_Click()
{
    errortrap::Procedure proc("frmMain.frm", "Sub mnu_restore_Click");
    proc.run([&] {
        for (;;) {
            std::array<QString, 2> entryNames;
            const QString archive = chooseArchive(proc, entryNames);
            if (archive.isEmpty())
                return;

            // Beside the data, so that the files are put in place by renaming them, and in
            // a folder of its own that no one else writes into.
            const QString dataFolder = QFileInfo(app_.databasePaths[0]).absolutePath();
            WorkFolder::removeAbandoned(dataFolder, WorkPrefix, WorkFiles);
            WorkFolder work(dataFolder, WorkPrefix);
            for (;;) {
                int result = zipfile::CannotWrite;
                {
                    ui::BusyPointer busy;
                    // Only the two files are written, and nothing beyond their declared sizes.
                    if (work.isValid())
                        result = zipfile::extract(archive, work.path(), {entryNames[0], entryNames[1]},
                                                  Backup::archivePassword(), availableSpace);
                }
                if (result == zipfile::Ok)
                    break;
                const QString failure = result == zipfile::NoSpace ? NoSpaceText : ExtractionFailed;
                if (ui::msgBox(failure, ui::Buttons::RetryCancel) != ui::Answer::Retry)
                    return;
            }

            const std::array<QString, 2> incoming = {work.filePath(entryNames[0]), work.filePath(entryNames[1])};
            if (!isDatabaseOfTheProgram(incoming[0], DataProbes) || !isDatabaseOfTheProgram(incoming[1], DocsProbes)) {
                if (ui::msgBox(NotABackupQuestion, ui::Buttons::YesNo) == ui::Answer::Yes)
                    continue;
                return;
            }

            killPoint("restore.extracted");
            if (!replaceFiles(proc, work.path(), incoming))
                return;
            reload(proc);
            ui::msgBox(SuccessText);
            return;
        }
    });
}

bool Restore::changeFileNames(const QString& workFolder)
{
    std::vector<QString> made;
    for (const QString& current : app_.databasePaths) {
        if (!QFileInfo::exists(current))
            continue;
        const QString safetyCopy = safetyCopyOf(current);
        if (!keepUnder(current, safetyCopy, workFolder)) {
            for (const QString& m : made)
                QFile::remove(m);
            return false;
        }
        made.push_back(safetyCopy);
    }
    return true;
}

void Restore::reconnect()
{
    for (auto [connection, text] : {std::pair{app_.dataConnection.get(), &app_.dataConnectionString},
                                    std::pair{app_.docsConnection.get(), &app_.docsConnectionString}}) {
        try {
            connection->closeIfOpen();
            connection->open(*text);
        } catch (...) {
            connection->closeIfOpen();
        }
    }
}

bool Restore::replaceFiles(errortrap::Procedure& proc, const QString& workFolder, const std::array<QString, 2>& incoming)
{
    const std::array<QString, 2>& current = app_.databasePaths;
    std::optional<ui::BusyPointer> busy(std::in_place);

    proc.step(120, [&] {
        if (app_.windows.closeAllwindows)
            app_.windows.closeAllwindows();
    });
    if (app_.windows.textWindowKept && app_.windows.textWindowKept())
        return false;
    app_.docsConnection->closeIfOpen();
    app_.dataConnection->closeIfOpen();

    // The exclusive opens are held until the restored files are in place: no other copy
    // of the program can have the old files open while they are being replaced.
    std::array<db::Connection, 2> held;
    std::array<bool, 2> existed{};
    bool nobodyElse = true;
    for (size_t i = 0; i < current.size(); ++i) {
        existed[i] = QFileInfo::exists(current[i]);
        if (!existed[i])
            continue;
        try {
            held[i].openFile(current[i], /*exclusive*/ true);
        } catch (const db::DbError& e) {
            // A damaged file is in no one's use (the lock comes before the engine reads
            // it), and replacing it is what the restore is for.
            if (e.number() == db::err::ExclusiveDenied || e.number() == db::err::FileInUse)
                nobodyElse = false;
        }
    }
    auto giveUp = [&](const QString& text) {
        for (db::Connection& h : held)
            h.closeIfOpen();
        reconnect();
        busy.reset();
        ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    };
    if (!nobodyElse)
        return giveUp(LockedText);

    for (const QString& c : current) {
        const QString safetyCopy = safetyCopyOf(c);
        if ((QFileInfo::exists(safetyCopy) || QFileInfo(safetyCopy).isSymLink()) && !QFile::remove(safetyCopy))
            return giveUp(LockedText);
        // The journal an earlier restore moved there goes with its file; an undo would
        // otherwise hand it to the current file.
        const QString staleJournal = safetyCopy + QStringLiteral("-journal");
        if (QFileInfo::exists(staleJournal) && !QFile::remove(staleJournal))
            return giveUp(LockedText);
    }
    if (!changeFileNames(workFolder))
        return giveUp(LockedText);
    const RestoreJournal::Files files = {
        RestoreJournal::File{QFileInfo(current[0]).absoluteFilePath(), incoming[0], existed[0]},
        RestoreJournal::File{QFileInfo(current[1]).absoluteFilePath(), incoming[1], existed[1]}};
    // A journal left by a crash belongs to the file it was written for: beside the new
    // file it would be played into it on the first open.
    for (const QString& c : current) {
        const QString journal = c + QStringLiteral("-journal");
        if (QFileInfo::exists(journal) && !renameFile(journal, safetyCopyOf(c) + QStringLiteral("-journal"))) {
            RestoreJournal::undo(files);
            return giveUp(LockedText);
        }
    }

    bool ok = true;
    // The restored files are shared as the ones they replace were (the extracted ones are
    // private to their owner).
    for (size_t i = 0; i < current.size(); ++i) {
        const size_t model = existed[i] ? i : 1 - i;
        if (existed[model])
            QFile::setPermissions(incoming[i], QFileInfo(current[model]).permissions());
    }
    // From the first rename on, the swap is recorded, so that a restore killed half-way is
    // finished or undone at the next start instead of leaving a mixed pair.
    const QString journal = RestoreJournal::pathIn(QFileInfo(current[0]).absolutePath());
    if (!RestoreJournal::write(journal, workFolder, RestoreJournal::Phase::Swap, files)) {
        RestoreJournal::undo(files);
        return giveUp(LockedText);
    }
    killPoint("restore.journal-written");
    for (size_t i = 0; ok && i < current.size(); ++i) {
        ok = renameFile(incoming[i], current[i]);
        if (i == 0)
            killPoint("restore.first-swapped");
    }
    syncFolder(QFileInfo(current[0]).absolutePath());
    killPoint("restore.swapped");
    if (ok) {
        try {
            app_.dataConnection->open(app_.dataConnectionString);
            app_.docsConnection->open(app_.docsConnectionString);
        } catch (...) {
            ok = false;
        }
    }
    if (!ok) {
        app_.dataConnection->closeIfOpen();
        app_.docsConnection->closeIfOpen();
        RestoreJournal::write(journal, workFolder, RestoreJournal::Phase::Undo, files);
        killPoint("restore.undoing");
        RestoreJournal::undo(files);
        RestoreJournal::remove(journal);
        return giveUp(NotOpenedText);
    }
    RestoreJournal::remove(journal);
    for (db::Connection& h : held)
        h.closeIfOpen();
    return true;
}

void Restore::reload(errortrap::Procedure& proc)
{
    // The open budget and its entries in memory belong to the files just replaced.
    app_.currentBudgetId = 0;
    app_.currentBudgetName.clear();
    app_.currentBudgetYear = 0;
    app_.budArr.clear();
    proc.step(170, [&] {
        if (app_.windows.setCaption)
            app_.windows.setCaption(ui::programTitle());
        if (app_.windows.setMenu)
            app_.windows.setMenu(false);
    });
    proc.step(171, [&] { updateDataBase(app_); });
    proc.step(172, [&] { PopulateDictionaries(app_, QStringLiteral("all")); });
    proc.step(173, [&] { ReportSettingsLoader::loadSettings(app_); });
}
