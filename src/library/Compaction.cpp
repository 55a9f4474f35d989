#include "library/Compaction.h"

#include "library/AppState.h"
#include "library/FileSync.h"
#include "library/KillPoint.h"
#include "library/WorkFolder.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

namespace modLibrary {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString RunCounterName = QStringLiteral("NumberOfRunsSinceLastCompact");
constexpr int RunCounterId = 2;
constexpr int TypeMismatch = 13;

enum class Failure { CannotDeleteCopy, NotFound, InUse, DiskFull, Other };

struct CompactionFailure {
    Failure failure;
};

class BusyPointer {
public:
    BusyPointer() { ui::service().setBusy(true); }
    ~BusyPointer() { ui::service().setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

QString messageFor(Failure f, const QString& target)
{
    switch (f) {
    case Failure::CannotDeleteCopy:
        return QStringLiteral("Nie można usunąć pliku: ") + target.left(target.size() - 3) + QStringLiteral("bak.")
               + CrLf + QStringLiteral("Upewnij się, że nikt nie używa tego pliku");
    case Failure::NotFound:
        return QStringLiteral("Nie można odnaleźć pliku: ") + target;
    case Failure::InUse:
        return QStringLiteral("Próba otwarcia bazy danych w trybie wyłączności nie powiodła się.") + CrLf
               + QStringLiteral(
                   "Podczas defragmentacji bazy danych, żaden użytkownik, prócz administratora nie może korzystać z programu");
    case Failure::DiskFull:
        return QStringLiteral("Na dysku zabrakło miejsca na kopię pliku ") + target
               + QStringLiteral(": defragmentacja bazy danych nie została wykonana, plik pozostał bez zmian.") + CrLf
               + QStringLiteral("Zwolnij miejsce na dysku i spróbuj ponownie.");
    case Failure::Other:
        break;
    }
    return QStringLiteral("Wystąpił nieprzewidziany błąd podczas defragmentacji bazy danych");
}

// The old copy goes first. A read-only copy counts as one that cannot be deleted, as on
// the system the files come from; and so does one that a connection still holds open.
void removeStaleCopy(const QString& bak)
{
    const QFileInfo fi(bak);
    // A journal without its copy (the copy cut short and deleted by hand, say) would be
    // played into the next copy on its first open.
    if (!fi.exists() && !fi.isSymLink()) {
        QFile::remove(bak + QStringLiteral("-journal"));
        return;
    }
    if (fi.isFile() && !fi.permission(QFileDevice::WriteOwner))
        throw CompactionFailure{Failure::CannotDeleteCopy};
    if (fi.isFile()) {
        db::Connection probe;
        try {
            probe.openFile(bak, /*exclusive*/ true);
        } catch (const db::DbError& e) {
            if (e.number() == db::err::ExclusiveDenied || e.number() == db::err::FileInUse)
                throw CompactionFailure{Failure::CannotDeleteCopy};
            // Anything else (not a database at all) is no one's open file: delete it.
        }
        probe.closeIfOpen();
    }
    if (!QFile::remove(bak))
        throw CompactionFailure{Failure::CannotDeleteCopy};
    QFile::remove(bak + QStringLiteral("-journal"));
}

Failure failureOf(const db::DbError& e)
{
    switch (e.number()) {
    case db::err::FileNotFound:
        return Failure::NotFound;
    case db::err::ExclusiveDenied:
    case db::err::FileInUse:
        return Failure::InUse;
    default:
        return (e.nativeError() & 0xff) == SQLITE_FULL ? Failure::DiskFull : Failure::Other;
    }
}

// Taken only while holding the file exclusively: no compaction of anyone is under way.
// Earlier versions left the compacted copy as ".data.dat.XXXXXX" beside the file.
void removeLeftovers(const QFileInfo& target)
{
    WorkFolder::removeAbandoned(target.absolutePath(), CompactionFolderPrefix);
    WorkFolder::removeFiles(target.absolutePath(), QStringLiteral("\\.") + QRegularExpression::escape(target.fileName())
                                                       + QStringLiteral("\\.[A-Za-z0-9]{6}"));
}

void moveInto(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw std::runtime_error("cannot replace the data file");
}

// Both copies are made whole, synced, with the file's own permissions, in a work folder
// beside the file, and each takes its place by one rename: killed at any point, the file
// is the old one or the whole new one, the copy is absent or whole, and whatever was half
// made stays in the work folder, which the next start or compaction removes.
void compact(const QString& target, const QString& bak)
{
    removeStaleCopy(bak);
    if (!QFileInfo(target).isFile())
        throw CompactionFailure{Failure::NotFound};
    const QString folder = QFileInfo(target).absolutePath();
    db::Connection source;
    try {
        source.openFile(target, /*exclusive*/ true);
    } catch (const db::DbError& e) {
        throw CompactionFailure{failureOf(e)};
    }
    removeLeftovers(QFileInfo(target));
    WorkFolder work(folder, CompactionFolderPrefix);
    if (!work.isValid())
        throw std::runtime_error("cannot make the work folder");
    const QString newBak = work.filePath(QFileInfo(bak).fileName());
    const QString newTarget = work.filePath(QFileInfo(target).fileName());
    if (!createEmptyLike(newBak, target))
        throw std::runtime_error("cannot create the copy");
    try {
        source.execute(QStringLiteral("VACUUM INTO ?"), {newBak});
    } catch (const db::DbError& e) {
        throw CompactionFailure{failureOf(e)};
    }
    if (!syncFile(newBak))
        throw std::runtime_error("cannot write the copy");
    killPoint("compact.copy-made");
    if (!copyDurably(newBak, newTarget))
        throw std::runtime_error("cannot write the temporary copy");
    killPoint("compact.before-replace");
    // The exclusive open is held until the compacted file is in place, so that no other
    // copy of the program writes into the old file in between.
    moveInto(newTarget, target);
    killPoint("compact.replaced");
    moveInto(newBak, bak);
    syncFolder(folder);
    source.close();
}

// Whether the disk of the file lacks room for the two copies a compaction makes.
bool diskTooFullFor(const QString& target)
{
    const QFileInfo fi(target);
    const QStorageInfo disk(fi.absolutePath());
    return disk.isValid() && disk.bytesAvailable() < 2 * fi.size();
}

std::int64_t wholeNumber(const db::Value& v)
{
    bool ok = false;
    const std::int64_t n = v.toString().trimmed().toLongLong(&ok);
    if (v.isNull() || !ok)
        throw db::DbError(TypeMismatch, 0, QStringLiteral("Niezgodność typów"));
    return n;
}

}  // namespace

void clearInterruptedCompaction(const QString& target)
{
    const QFileInfo fi(target);
    if (!fi.isFile())
        return;
    WorkFolder::removeAbandoned(fi.absolutePath(), CompactionFolderPrefix);
    const QDir folder = fi.absoluteDir();
    if (folder.entryList({u'.' + fi.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden).isEmpty())
        return;
    db::Connection probe;
    try {
        probe.openFile(target, /*exclusive*/ true);
    } catch (const db::DbError&) {
        return;  // in use: whoever holds it may be compacting it right now
    }
    removeLeftovers(fi);
    probe.close();
}

bool CompactDB(const QString& target, const QString& password, bool quiet)
{
    Q_UNUSED(password);
    Failure failure = Failure::Other;
    {
        BusyPointer busy;
        try {
            compact(target, target.left(target.size() - 3) + QStringLiteral("bak"));
            return true;
        } catch (const CompactionFailure& f) {
            failure = f.failure;
        } catch (const std::exception&) {
            failure = Failure::Other;
        }
        // A copy cut short by a full disk fails at whichever step it happens to be.
        if (failure == Failure::Other && diskTooFullFor(target))
            failure = Failure::DiskFull;
    }
    if (!quiet)
        ui::msgBox(messageFor(failure, target), ui::Buttons::Ok);
    return false;
}

void AddToNumberOfRuns(AppState& app, std::int16_t n)
{
    errortrap::Procedure proc("modLibrary.bas", "Sub AddToNumberOfRuns");
    proc.run([&] {
        db::Recordset rs;
        proc.step(10, [&] {
            rs = app.dataConnection->openRecordset(QStringLiteral("select * from properties where prop_name=?"),
                                                   db::CursorType::Keyset, {RunCounterName});
        });
        proc.step(20, [&] {
            if (!rs.eof())
                return;
            rs.addNew();
            rs["prop_name"] = RunCounterName;
            rs["prop_value"] = QStringLiteral("0");
            rs["prop_id"] = RunCounterId;
            rs.update();
        });
        proc.step(30, [&] {
            rs["prop_value"] = QString::number(wholeNumber(rs["prop_value"].value()) + n);
            rs.update();
        });
        proc.step(40, [&] { rs.close(); });
    });
}

}  // namespace modLibrary
