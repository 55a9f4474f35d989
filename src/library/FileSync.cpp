/*
 * Uses POSIX calls to push file contents and folder entries to the disk and to set exact
 * permission bits. copyDurably starts from createEmptyLike, which takes its mode from modeLike, as
 * matchPermissions does. Failures come back as false, except from syncFolder, which stays silent.
 */
#include "library/FileSync.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool copyDurably(const QString& source, const QString& copy)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !createEmptyLike(copy, source))
        return false;
    QFile out(copy);
    bool ok = out.open(QIODevice::WriteOnly);
    constexpr qint64 Chunk = 1 << 20;
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(Chunk);
        // An empty block alone is no failure; it ends the copy only with a read error set, as a
        // short write does.
        ok = !(block.isEmpty() && in.error() != QFileDevice::NoError) && out.write(block) == block.size();
    }
    // QFile's own buffer must be flushed first: fsync covers only what has reached the descriptor.
    ok = ok && out.flush() && ::fsync(out.handle()) == 0;
    if (!ok)
        out.remove();
    return ok;
}

namespace {

mode_t modeLike(const QString& model)
{
    struct stat st {};
    if (!model.isEmpty() && ::stat(QFile::encodeName(model).constData(), &st) == 0)
        return st.st_mode & 0777;
    return S_IRUSR | S_IWUSR;
}

}  // namespace

bool matchPermissions(const QString& path, const QString& model)
{
    return ::chmod(QFile::encodeName(path).constData(), modeLike(model)) == 0;
}

bool createEmptyLike(const QString& path, const QString& model)
{
    const mode_t mode = modeLike(model);
    // O_EXCL refuses an existing file. The mode starts owner-only and is then set by fchmod, which
    // ignores the umask: under 022, open alone would cut 0664 to 0644.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, mode) == 0;
    ::close(fd);
    if (!ok)
        QFile::remove(path);
    return ok;
}
