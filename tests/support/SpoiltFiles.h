#pragma once

// Data files that the program must refuse: a damaged page, and a file or folder that
// cannot be written even by root (the tests run as root, whom permissions do not stop).

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QString>
#include <sqlite3.h>

// Overwrites the first page of a table with zeros, as a disk fault would.
inline bool zeroFirstPageOf(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                       "WHERE type='table' AND name=?",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    qint64 page = 0, size = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        page = sqlite3_column_int64(stmt, 0);
        size = sqlite3_column_int64(stmt, 1);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    QFile f(path);
    if (page < 2 || size <= 0 || !f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * size))
        return false;
    return f.write(QByteArray(int(size), '\0')) == size;
}

inline QByteArray contentHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A file or folder made immutable for as long as the object lives (chattr +i), which
// stops root as well. made() is false where the file system does not allow it.
class Immutable {
public:
    explicit Immutable(const QString& path) : path_(path)
    {
        made_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
    }
    ~Immutable()
    {
        if (made_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool made() const { return made_; }

private:
    QString path_;
    bool made_ = false;
};
