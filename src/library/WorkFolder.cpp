/*
 * Creates private work folders, marks them as in use with an flock on a lock file inside, and
 * clears away those whose lock is free. The constructor makes the folder and then takes the lock,
 * and the descriptor stays open until the destructor has removed the folder. Clean-up and the
 * in-use check open the same lock file without creating it and try the same lock, so a held lock
 * is the one sign that an owner is alive.
 */
#include "library/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The lock file of a folder, opened without following a link; -1 when there is none.
int openLock(const QString& folder, bool create)
{
    const QByteArray name = QFile::encodeName(folder + u'/' + WorkFolder::LockName);
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
    // hold the lock after this process ended. O_EXCL makes creation fail if the lock file is
    // already there.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : 0);
    return ::open(name.constData(), flags, 0600);
}

bool tryLock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

QRegularExpression wholeName(const QString& pattern)
{
    // The group makes the anchors apply to the whole pattern: without it "a|b" would read as "^a"
    // or "b$".
    return QRegularExpression(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"),
                              QRegularExpression::CaseInsensitiveOption);
}

bool holdsOnly(const QString& folder, const QStringList& ownFiles)
{
    std::vector<QRegularExpression> own;
    for (const QString& p : ownFiles)
        own.push_back(wholeName(p));
    // Hidden and System entries are listed too, so that a dot file or a broken link counts as
    // foreign content and keeps the folder.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (!e.isFile() || e.isSymLink())
            return false;
        if (std::none_of(own.begin(), own.end(), [&](const QRegularExpression& r) { return r.match(e.fileName()).hasMatch(); }))
            return false;
    }
    return true;
}

}  // namespace

WorkFolder::WorkFolder(const QString& parent, const QString& prefix)
{
    QByteArray name = QFile::encodeName(parent + u'/' + prefix + QStringLiteral("-XXXXXX"));
    // mkdtemp writes the chosen letters over the XXXXXX in name, so the real path can be read only
    // after the call.
    if (!::mkdtemp(name.data()))
        return;
    path_ = QFile::decodeName(name);
    const int fd = openLock(path_, /*create*/ true);
    if (fd < 0 || !tryLock(fd)) {
        if (fd >= 0)
            ::close(fd);
        QDir(path_).removeRecursively();
        path_.clear();
        return;
    }
    lock_ = fd;
}

WorkFolder::~WorkFolder()
{
    if (!isValid())
        return;
    // The lock goes last: until the folder is gone, no one else takes it for abandoned.
    QDir(path_).removeRecursively();
    ::close(lock_);
}

void WorkFolder::removeAbandoned(const QString& parent, const QString& prefix, const QStringList& ownFiles)
{
    if (parent.isEmpty())
        return;
    const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(prefix)
                                 + QStringLiteral("-[A-Za-z0-9]{6}$"));
    const QDir dir(parent);
    // The wildcard accepts six characters of whatever kind; the stricter expression above then
    // admits only letters and digits.
    const QStringList names = dir.entryList({prefix + QStringLiteral("-??????")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!own.match(name).hasMatch())
            continue;
        const QString folder = dir.filePath(name);
        if (QFileInfo(folder).isSymLink())
            continue;
        const int fd = openLock(folder, /*create*/ false);
        if (fd < 0) {
            // No lock file: killed between making the folder and locking it (the folder
            // is empty then, and rmdir removes nothing else), or made by an earlier
            // version, whose folder goes only when it holds nothing but that version's files.
            if (errno == ENOENT && ::rmdir(QFile::encodeName(folder).constData()) != 0 && !ownFiles.isEmpty()
                && holdsOnly(folder, ownFiles))
                QDir(folder).removeRecursively();
            continue;
        }
        // Getting the lock proves that no owner holds it. It is kept during the removal and
        // dropped by the close.
        if (tryLock(fd))
            QDir(folder).removeRecursively();
        ::close(fd);
    }
}

void WorkFolder::removeFiles(const QString& folder, const QString& pattern,
                             const std::function<bool(const QString& path)>& leftover)
{
    // QDir takes an empty path as the current directory, whose files must not be touched.
    if (folder.isEmpty())
        return;
    const QRegularExpression own = wholeName(pattern);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries)
        if (!e.isSymLink() && own.match(e.fileName()).hasMatch() && (!leftover || leftover(e.absoluteFilePath())))
            QFile::remove(e.absoluteFilePath());
}

bool WorkFolder::inUse(const QString& folder, int waitMs)
{
    const int fd = openLock(folder, /*create*/ false);
    if (fd < 0)
        return false;
    bool held = true;
    // The lock is tried before each wait, so waitMs 0 means one try. With 120 the tries come after
    // about 0, 50, 100 and 150 ms, the last one just past the limit.
    for (int waited = 0;; waited += 50) {
        if (tryLock(fd)) {
            held = false;
            break;
        }
        if (waited >= waitMs)
            break;
        QThread::msleep(50);
    }
    ::close(fd);
    return held;
}
