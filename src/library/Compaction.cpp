#include "library/Compaction.h"

#include "library/AppState.h"
#include "library/FileSync.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <stdexcept>
#include <unistd.h>

namespace modLibrary {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString RunCounterName = QStringLiteral("NumberOfRunsSinceLastCompact");
constexpr int RunCounterId = 2;
constexpr int TypeMismatch = 13;

enum class Failure { CannotDeleteCopy, NotFound, InUse, Other };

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
    if (!fi.exists() && !fi.isSymLink())
        return;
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
        return Failure::Other;
    }
}

// Copies source over target through a whole, synced temporary file in target's folder
// and one rename, so that a failure at any point leaves target as it was.
void replaceWithCopy(const QString& source, const QString& target)
{
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the compacted copy");
    QTemporaryFile out(folder + u'/' + u'.' + targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    if (!out.open())
        throw std::runtime_error("cannot create the temporary copy");
    constexpr qint64 Chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray block = in.read(Chunk);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            throw std::runtime_error("cannot read the compacted copy");
        if (out.write(block) != block.size())
            throw std::runtime_error("cannot write the temporary copy");
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw std::runtime_error("cannot write the temporary copy");
    out.setPermissions(targetInfo.permissions());
    if (::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error("cannot replace the data file");
    out.setAutoRemove(false);
    syncFolder(folder);
}

void compact(const QString& target, const QString& bak)
{
    removeStaleCopy(bak);
    if (!QFileInfo(target).isFile())
        throw CompactionFailure{Failure::NotFound};
    db::Connection source;
    try {
        source.openFile(target, /*exclusive*/ true);
        source.execute(QStringLiteral("VACUUM INTO ?"), {bak});
    } catch (const db::DbError& e) {
        throw CompactionFailure{failureOf(e)};
    }
    // The exclusive open is held until the compacted file is in place, so that no other
    // copy of the program writes into the old file in between.
    replaceWithCopy(bak, target);
    source.close();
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
