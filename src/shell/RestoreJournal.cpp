#include "shell/RestoreJournal.h"

#include "library/FileSync.h"
#include "library/WorkFolder.h"
#include "shell/Restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

const QString JournalSuffix = QStringLiteral("-journal");
// A restore still running in another copy holds its work folder only for the moment of
// the two renames and the opening check after them.
constexpr int WaitForRunningRestoreMs = 10000;

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool present(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

bool swapped(const RestoreJournal::File& f)
{
    return !present(f.incoming);
}

struct Record {
    QString work;
    RestoreJournal::Phase phase = RestoreJournal::Phase::Swap;
    RestoreJournal::Files files;
};

std::optional<Record> read(const QString& journal)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonArray files = o.value(QStringLiteral("files")).toArray();
    const QString phase = o.value(QStringLiteral("phase")).toString();
    if (files.size() != 2 || (phase != u"swap" && phase != u"undo"))
        return std::nullopt;
    Record r;
    r.work = o.value(QStringLiteral("work")).toString();
    r.phase = phase == u"undo" ? RestoreJournal::Phase::Undo : RestoreJournal::Phase::Swap;
    for (int i = 0; i < 2; ++i) {
        const QJsonObject file = files[i].toObject();
        r.files[size_t(i)] = {file.value(QStringLiteral("current")).toString(),
                              file.value(QStringLiteral("incoming")).toString(),
                              file.value(QStringLiteral("existed")).toBool()};
        if (r.files[size_t(i)].current.isEmpty() || r.files[size_t(i)].incoming.isEmpty())
            return std::nullopt;
    }
    return r;
}

bool belongsTo(const Record& r, const QString& dataFolder, const std::array<QString, 2>& dataFiles)
{
    static const QRegularExpression workName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(Restore::WorkPrefix) + QStringLiteral("-[A-Za-z0-9]{6}")));
    const QFileInfo work(r.work);
    if (work.absolutePath() != dataFolder || !workName.match(work.fileName()).hasMatch() || work.isSymLink())
        return false;
    for (size_t i = 0; i < r.files.size(); ++i) {
        const QFileInfo incoming(r.files[i].incoming);
        if (r.files[i].current != QFileInfo(dataFiles[i]).absoluteFilePath() || incoming.absolutePath() != work.absoluteFilePath()
            || incoming.fileName() == WorkFolder::LockName)
            return false;
    }
    return true;
}

}  // namespace

QString RestoreJournal::pathIn(const QString& dataFolder)
{
    return dataFolder + u'/' + FileName;
}

bool RestoreJournal::write(const QString& journal, const QString& workFolder, Phase phase, const Files& files)
{
    QJsonArray list;
    for (const File& f : files)
        list.append(QJsonObject{{QStringLiteral("current"), f.current},
                                {QStringLiteral("incoming"), f.incoming},
                                {QStringLiteral("existed"), f.existed}});
    const QJsonObject o{{QStringLiteral("phase"), phase == Phase::Undo ? QStringLiteral("undo") : QStringLiteral("swap")},
                        {QStringLiteral("work"), workFolder},
                        {QStringLiteral("files"), list}};
    // Made in the work folder, where a half-written one is removed with the folder, and
    // renamed into its place whole.
    // Beside the data like its copies, and no more readable than data.dat.
    const QString draft = workFolder + QStringLiteral("/journal");
    QFile::remove(draft);
    if (!createEmptyLike(draft, files[0].current))
        return false;
    {
        QFile f(draft);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray bytes = QJsonDocument(o).toJson();
        if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
            f.remove();
            return false;
        }
    }
    if (!renameFile(draft, journal)) {
        QFile::remove(draft);
        return false;
    }
    syncFolder(QFileInfo(journal).absolutePath());
    return true;
}

void RestoreJournal::remove(const QString& journal)
{
    QFile::remove(journal);
    syncFolder(QFileInfo(journal).absolutePath());
}

void RestoreJournal::undo(const Files& files)
{
    for (const File& f : files) {
        const QString safetyCopy = Restore::safetyCopyOf(f.current);
        if (f.existed) {
            // Before the swap the safety copy is a second name of the current file; after
            // it, the only name of the old one.
            if (present(safetyCopy)) {
                if (swapped(f))
                    renameFile(safetyCopy, f.current);
                else
                    QFile::remove(safetyCopy);
            }
            if (present(safetyCopy + JournalSuffix) && !present(f.current + JournalSuffix))
                renameFile(safetyCopy + JournalSuffix, f.current + JournalSuffix);
        } else if (swapped(f)) {
            QFile::remove(f.current);
        }
    }
    syncFolder(QFileInfo(files[0].current).absolutePath());
    syncFolder(QFileInfo(files[1].current).absolutePath());
}

RestoreJournal::Outcome RestoreJournal::recover(const QString& journal, const std::array<QString, 2>& dataFiles)
{
    if (!QFileInfo(journal).isFile())
        return Outcome::None;
    const std::optional<Record> record = read(journal);
    // Written whole or not at all: one that does not read is no journal of this program.
    if (!record || !belongsTo(*record, QFileInfo(journal).absolutePath(), dataFiles))
        return Outcome::None;
    if (!record->work.isEmpty() && WorkFolder::inUse(record->work, WaitForRunningRestoreMs))
        return Outcome::None;

    const Files& files = record->files;
    Outcome outcome = Outcome::Kept;
    if (record->phase == Phase::Swap) {
        const bool all = swapped(files[0]) && swapped(files[1]);
        const bool none = !swapped(files[0]) && !swapped(files[1]);
        if (all) {
            outcome = Outcome::Restored;
        } else if (!none) {
            // The extracted files were checked before the first rename: the rest of the
            // swap is what the user asked for.
            bool finished = true;
            for (const File& f : files)
                if (!swapped(f) && !renameFile(f.incoming, f.current))
                    finished = false;
            syncFolder(QFileInfo(files[0].current).absolutePath());
            syncFolder(QFileInfo(files[1].current).absolutePath());
            if (finished)
                outcome = Outcome::Restored;
        }
    }
    if (outcome == Outcome::Kept) {
        // The undo is recorded before it starts: a file put back leaves no extracted file
        // behind, so that from the files alone it would read as swapped, and a second
        // interruption would then be finished into a mixed pair. An emptied work folder
        // is removed with the other abandoned ones.
        QDir().mkpath(record->work);
        write(journal, record->work, Phase::Undo, files);
        undo(files);
    }
    remove(journal);
    return outcome;
}

QString RestoreJournal::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Restored:
        return RestoredText;
    case Outcome::Kept:
        return KeptText;
    case Outcome::None:
        break;
    }
    return QString();
}
