#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A private folder for the intermediate files of one piece of maintenance work (the
// extracted files of a restore, the unencrypted copies of a backup, a compaction's
// copies): "<parent>/<prefix>-XXXXXX", owner-only, removed with everything in it when the
// object goes. While the object lives its process holds a lock on the folder's ".lock"
// file; the kernel drops the lock when the process ends in whatever way, so a folder
// whose lock is free was left by a run that was killed, and removeAbandoned can take it
// away without ever touching the work of a copy of the program still running.
class WorkFolder {
public:
    WorkFolder(const QString& parent, const QString& prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return lock_ >= 0; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + u'/' + name; }

    static inline const QString LockName = QStringLiteral(".lock");

    // Removes every folder "<prefix>-XXXXXX" of parent that no running process holds,
    // and nothing else: no folder of another name, no symbolic link, no plain file. A
    // folder of that name without a lock file (an earlier version made them so) goes only
    // when every entry in it is a plain file whose name matches one of ownFiles (whole
    // name, any letter case): what that version put there and nothing of anyone else.
    static void removeAbandoned(const QString& parent, const QString& prefix, const QStringList& ownFiles = {});

    // Removes the plain files of folder whose whole name matches pattern and, when given,
    // that leftover accepts.
    static void removeFiles(const QString& folder, const QString& pattern,
                            const std::function<bool(const QString& path)>& leftover = {});

    // Whether a process still holds the work folder, waiting up to waitMs for it to let go.
    static bool inUse(const QString& folder, int waitMs);

private:
    QString path_;
    int lock_ = -1;
};
