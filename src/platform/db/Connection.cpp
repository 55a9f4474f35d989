#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A shared open waits this long for an exclusive holder (a compaction or restore).
constexpr int ExclusiveHolderWaitMs = 5000;

// A busy file is waited for this long: another copy's longest write (a resolution built
// anew) must never turn into a lost entry here.
std::atomic<long long> busyWaitLimitMs{120000};
constexpr auto NoticeAfter = 1s;
constexpr auto NoticeEvery = 500ms;

std::mutex noticeMutex;
std::function<void()>& busyNotice()
{
    static std::function<void()> notice;
    return notice;
}

void callBusyNotice()
{
    std::function<void()> notice;
    {
        std::lock_guard guard(noticeMutex);
        notice = busyNotice();
    }
    if (notice)
        notice();
}


struct ParsedConnectionString {
    QString path;
    bool exclusive = false;
};

// Key=value pairs separated by ';', a value optionally in double quotes (a path with ';').
ParsedConnectionString parseConnectionString(const QString& text)
{
    ParsedConnectionString result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        qsizetype j = eq + 1;
        while (j < n && text[j].isSpace())
            ++j;
        QString value;
        if (j < n && text[j] == u'"') {
            const qsizetype close = text.indexOf(u'"', j + 1);
            value = text.mid(j + 1, (close < 0 ? n : close) - j - 1);
            j = close < 0 ? n : close + 1;
            const qsizetype semi = text.indexOf(u';', j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(u';', j);
            value = text.mid(j, (semi < 0 ? n : semi) - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (key == u"data source")
            result.path = value;
        else if (key == u"mode")
            result.exclusive = (value.contains(u"Share Deny Read", Qt::CaseInsensitive)
                                && value.contains(u"Share Deny Write", Qt::CaseInsensitive))
                               || value.contains(u"Share Exclusive", Qt::CaseInsensitive);
    }
    return result;
}

// The advisory lock of the data files, one descriptor per file and process.
//
// POSIX record locks (which SQLite takes) belong to the process and are all dropped when
// the process closes ANY descriptor of the file. The lock descriptor is therefore shared
// by every connection of this process to the same file and closed only after the last of
// them has closed its SQLite handle, when this process holds no SQLite lock on it.
class FileLocks {
public:
    static FileLocks& instance()
    {
        static FileLocks locks;
        return locks;
    }

    // Returns the descriptor; throws when the file is in use in a way that forbids the open.
    int acquire(const QString& path, bool exclusive)
    {
        // A restore or compaction renames new files into place while holding the old ones
        // exclusively; a shared open that waited for such a file must not go on with it.
        for (int attempt = 0; attempt < 10; ++attempt) {
            const auto [fd, sameFile] = acquireOnce(path, exclusive);
            if (sameFile)
                return fd;
            release(fd);
        }
        throw DbError(err::FileInUse, SQLITE_BUSY,
                      QStringLiteral("Plik '%1' jest właśnie podmieniany przez innego użytkownika.").arg(path));
    }

    void release(int fd)
    {
        std::lock_guard guard(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.fd == fd) {
                if (--it->second.users == 0) {
                    ::close(fd);  // releases the flock as well
                    entries_.erase(it);
                }
                return;
            }
        }
    }

private:
    // The descriptor, and whether the path still names the file that was locked.
    std::pair<int, bool> acquireOnce(const QString& path, bool exclusive)
    {
        struct stat st {};
        const QByteArray native = QFile::encodeName(path);
        if (::stat(native.constData(), &st) != 0)
            throw fileNotFound(path);
        const Key key{st.st_dev, st.st_ino};

        std::lock_guard guard(mutex_);
        if (auto it = entries_.find(key); it != entries_.end()) {
            if (exclusive || it->second.exclusive)
                throw inUse(path, exclusive);
            ++it->second.users;
            return {it->second.fd, true};
        }
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw DbError(err::FileInUse, errno,
                          QStringLiteral("Nie można otworzyć pliku '%1': %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        if (!lock(fd, exclusive)) {
            ::close(fd);
            throw inUse(path, exclusive);
        }
        entries_.emplace(key, Entry{fd, 1, exclusive});
        struct stat now {};
        const bool same = ::stat(native.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
        return {fd, same};
    }

    using Key = std::pair<dev_t, ino_t>;
    struct Entry {
        int fd;
        int users;
        bool exclusive;
    };

    // An exclusive test must answer at once; a shared open waits as a busy database does,
    // since an exclusive holder (compaction) lets go after a short while.
    static bool lock(int fd, bool exclusive)
    {
        if (exclusive)
            return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        for (int waited = 0;; waited += 50) {
            if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK || waited >= ExclusiveHolderWaitMs)
                return false;
            QThread::msleep(50);
        }
    }

    static DbError fileNotFound(const QString& path)
    {
        return DbError(err::FileNotFound, SQLITE_CANTOPEN, QStringLiteral("Nie można odnaleźć pliku '%1'.").arg(path));
    }

    static DbError inUse(const QString& path, bool exclusive)
    {
        if (exclusive)
            return DbError(err::ExclusiveDenied, SQLITE_BUSY,
                           QStringLiteral("Plik '%1' jest już używany przez innego użytkownika; nie można go otworzyć na wyłączność.")
                               .arg(path));
        return DbError(err::FileInUse, SQLITE_BUSY,
                       QStringLiteral("Plik '%1' jest otwarty na wyłączność przez innego użytkownika.").arg(path));
    }

    std::mutex mutex_;
    std::map<Key, Entry> entries_;
};

bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// A statement of the cache, or a private copy of it while the cached one is in use.
class Lease {
public:
    Lease(sqlite3* db, detail::CachedStatement* cached, const QString& jetSql) : cached_(cached)
    {
        if (!cached_->busy) {
            cached_->busy = true;
            stmt_ = cached_->stmt;
            info_ = &cached_->info;
        } else {
            const int rc = sqlite3_prepare_v2(db, sqlite3_sql(cached_->stmt), -1, &stmt_, nullptr);
            if (rc != SQLITE_OK)
                throw detail::sqliteError(db, rc, jetSql);
            own_.refresh(stmt_);
            info_ = &own_;
            cached_ = nullptr;
        }
    }
    ~Lease()
    {
        if (cached_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
            cached_->busy = false;
        } else {
            sqlite3_finalize(stmt_);
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    sqlite3_stmt* stmt() const { return stmt_; }
    detail::StatementInfo& info() { return *info_; }

private:
    detail::CachedStatement* cached_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    detail::StatementInfo own_;
    detail::StatementInfo* info_ = nullptr;
};

}  // namespace

QString connectionStringFor(const QString& path)
{
    const QString source = path.contains(u';') ? u'"' + path + u'"' : path;
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + source + QStringLiteral(";Persist Security Info=False");
}

Connection::Connection() : statements_(std::make_unique<Statements>()) {}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& connectionString)
{
    const ParsedConnectionString parsed = parseConnectionString(connectionString);
    if (parsed.path.isEmpty())
        throw DbError(err::FileNotFound, SQLITE_CANTOPEN,
                      QStringLiteral("W opisie połączenia brak ścieżki pliku bazy danych (Data Source)."));
    openFile(parsed.path, parsed.exclusive);
    connectionString_ = connectionString;
}

void Connection::openFile(const QString& path, bool exclusive)
{
    if (isOpen())
        throw DbError(err::Generic, 0, QStringLiteral("Połączenie jest już otwarte; zamknij je przed ponownym otwarciem."));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(err::FileNotFound, SQLITE_CANTOPEN, QStringLiteral("Nie można odnaleźć pliku '%1'.").arg(path));
    // An absolute path never reads as a "file:" URI, which the connection accepts for ATTACH.
    const QString absolute = info.absoluteFilePath();

    const int fd = FileLocks::instance().acquire(absolute, exclusive);
    sqlite3* db = nullptr;
    auto fail = [&](DbError e) {
        if (db)
            sqlite3_close_v2(db);
        FileLocks::instance().release(fd);
        return e;
    };

    const int rc = sqlite3_open_v2(absolute.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        throw fail(detail::sqliteError(db, rc, QString(), false));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &Connection::onBusy, this);
    jet::registerFunctions(db);

    try {
        // sqlite3_open_v2 reads nothing; this is where a file of another kind shows itself.
        detail::execNative(db, "SELECT count(*) FROM sqlite_master");
        // Several copies share the folder: a rollback journal, never WAL.
        detail::execNative(db, "PRAGMA journal_mode=DELETE");
        detail::execNative(db, "PRAGMA foreign_keys=ON");
        // A statement that changes many rows inside a transaction keeps the pages it may
        // have to put back in its own journal; on disk that journal costs the resolution
        // builder a third of its time. Sorts and temporary tables stay in memory too.
        detail::execNative(db, "PRAGMA temp_store=MEMORY");
        // Room for the pages one large change touches (64 MB), so that they are not
        // written out and read again before it is committed.
        detail::execNative(db, "PRAGMA cache_size=-65536");
    } catch (const DbError& e) {
        if (e.nativeError() == native::Unreadable)
            throw fail(DbError(err::NotADatabase, native::Unreadable,
                               QStringLiteral("Nierozpoznany format bazy danych '%1'.").arg(path)));
        throw fail(e);
    }

    db_ = db;
    lockFd_ = fd;
    path_ = path;
    connectionString_ = connectionStringFor(path) + (exclusive ? QStringLiteral(";Mode=Share Deny Read|Share Deny Write") : QString());
}

void Connection::close()
{
    if (!db_)
        return;
    for (auto* cursor : std::vector<detail::LiveCursor*>(statements_->cursors.begin(), statements_->cursors.end()))
        cursor->detach();
    statements_->cursors.clear();
    statements_->finalizeAll();
    statements_->depth = 0;
    readBatch_ = false;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    FileLocks::instance().release(lockFd_);
    lockFd_ = -1;
}

void Connection::closeIfOpen()
{
    if (isOpen())
        close();
}

bool Connection::isOpen() const
{
    return db_ != nullptr;
}

QString Connection::path() const
{
    return path_;
}

QString Connection::connectionString() const
{
    return connectionString_;
}

namespace {

bool fileHasMoved(sqlite3* db)
{
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

DbError failure(sqlite3* db, int rc, const QString& sql)
{
    DbError e = detail::sqliteError(db, rc, sql);
    if (!e.connectionLost() && fileHasMoved(db))
        return DbError(err::DiskOrNetwork, native::Lost, e.description(), sql);
    return e;
}

void requireOpen(sqlite3* db, const QString& sql)
{
    if (!db)
        throw DbError(err::Generic, 0, QStringLiteral("Połączenie z bazą danych jest zamknięte."), sql);
}

// On Linux a data file deleted or replaced under an open connection stays writable through
// its old inode; writing there would report success and lose the data.
void requireFileInPlace(sqlite3* db, const QString& sql)
{
    if (fileHasMoved(db))
        throw DbError(err::DiskOrNetwork, native::Lost,
                      QStringLiteral("Plik bazy danych został usunięty lub przeniesiony."), sql);
}

}  // namespace

int Connection::execute(const QString& jetSql, const Params& params)
{
    requireOpen(db_, jetSql);
    Lease lease(db_, statements_->acquire(db_, jetSql), jetSql);
    sqlite3_stmt* stmt = lease.stmt();
    detail::bindParams(stmt, params, jetSql);
    if (readBatch_ && !sqlite3_stmt_readonly(stmt))
        endReadBatch();
    // Inside a transaction the check waits for commitTrans, where the writes reach the file.
    if (sqlite3_get_autocommit(db_) && !sqlite3_stmt_readonly(stmt))
        requireFileInPlace(db_, jetSql);
    const auto before = sqlite3_total_changes64(db_);
    int rc = detail::stepTryingAgain(db_, stmt);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        throw failure(db_, rc, jetSql);
    // sqlite3_changes keeps the count of the last DML, also after DDL that changed nothing.
    return sqlite3_total_changes64(db_) != before ? sqlite3_changes(db_) : 0;
}

Value Connection::scalar(const QString& jetSql, const Params& params)
{
    requireOpen(db_, jetSql);
    Lease lease(db_, statements_->acquire(db_, jetSql), jetSql);
    sqlite3_stmt* stmt = lease.stmt();
    detail::bindParams(stmt, params, jetSql);
    const int rc = detail::stepTryingAgain(db_, stmt);
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        throw failure(db_, rc, jetSql);
    if (lease.info().stale(stmt))
        lease.info().refresh(stmt);
    if (sqlite3_column_count(stmt) < 1)
        return {};
    return detail::columnValue(stmt, 0, lease.info().kinds[0]);
}

std::int64_t Connection::lastInsertId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

void Connection::beginTrans()
{
    requireOpen(db_, {});
    endReadBatch();
    if (statements_->depth > 0 && sqlite3_get_autocommit(db_))
        statements_->depth = 0;  // the engine rolled the transaction back after a failure
    requireFileInPlace(db_, {});
    // IMMEDIATE: the write lock is taken now, while waiting is still possible; a deferred
    // transaction that must upgrade later fails at once with "database is locked".
    if (statements_->depth == 0)
        runTryingAgain("BEGIN IMMEDIATE");
    else
        detail::execNative(db_, "SAVEPOINT jet_" + std::to_string(statements_->depth));
    ++statements_->depth;
}

void Connection::commitTrans()
{
    requireOpen(db_, {});
    if (statements_->depth == 0)
        throw DbError(err::Generic, 0, QStringLiteral("Nie można zatwierdzić transakcji: żadna transakcja nie została rozpoczęta."));
    if (sqlite3_get_autocommit(db_)) {
        statements_->depth = 0;
        throw DbError(err::Generic, 0,
                      QStringLiteral("Transakcja została wycofana przez silnik bazy danych po błędzie; zmiany nie zostały zapisane."));
    }
    const int level = statements_->depth - 1;
    if (level == 0)
        requireFileInPlace(db_, {});
    try {
        if (level == 0)
            runTryingAgain("COMMIT");
        else
            detail::execNative(db_, "RELEASE jet_" + std::to_string(level));
    } catch (const DbError& e) {
        if (!e.connectionLost() && fileHasMoved(db_))
            throw DbError(err::DiskOrNetwork, native::Lost, e.description(), e.sql());
        throw;
    }
    --statements_->depth;
}

void Connection::rollbackTrans()
{
    requireOpen(db_, {});
    if (statements_->depth == 0)
        throw DbError(err::Generic, 0, QStringLiteral("Nie można wycofać transakcji: żadna transakcja nie została rozpoczęta."));
    if (sqlite3_get_autocommit(db_)) {
        statements_->depth = 0;
        return;
    }
    const int level = statements_->depth - 1;
    if (level == 0) {
        detail::execNative(db_, "ROLLBACK");
    } else {
        const std::string name = "jet_" + std::to_string(level);
        detail::execNative(db_, "ROLLBACK TO " + name);
        detail::execNative(db_, "RELEASE " + name);
    }
    --statements_->depth;
}

void Connection::runTryingAgain(const char* sql)
{
    detail::Stmt s(db_, sql);
    const int rc = detail::stepTryingAgain(db_, s.get(), /*alsoInTransaction*/ true);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw detail::sqliteError(db_, rc, std::string(sql));
}

int Connection::onBusy(void* self, int count)
{
    auto* c = static_cast<Connection*>(self);
    const Clock::time_point now = Clock::now();
    if (count == 0) {
        c->busySince_ = now;
        c->busyNoticed_ = now - NoticeEvery;
    }
    const Clock::duration waited = now - c->busySince_;
    if (waited >= busyWaitLimit())
        return 0;
    if (waited >= NoticeAfter && now - c->busyNoticed_ >= NoticeEvery) {
        c->busyNoticed_ = now;
        callBusyNotice();
    }
    detail::pauseBeforeNextLook(waited);
    return 1;
}

void setBusyWaitNotice(std::function<void()> notice)
{
    std::lock_guard guard(noticeMutex);
    busyNotice() = std::move(notice);
}

std::chrono::milliseconds busyWaitLimit()
{
    return std::chrono::milliseconds(busyWaitLimitMs.load());
}

std::chrono::milliseconds setBusyWaitLimit(std::chrono::milliseconds limit)
{
    return std::chrono::milliseconds(busyWaitLimitMs.exchange(limit.count()));
}

void Connection::endReadBatch()
{
    if (!readBatch_)
        return;
    readBatch_ = false;
    if (db_ && !sqlite3_get_autocommit(db_))
        detail::execNative(db_, "COMMIT");
}

ReadBatch::ReadBatch(Connection& c, int perTransaction) : c_(c), perTransaction_(std::max(perTransaction, 1)) {}

ReadBatch::~ReadBatch()
{
    try {
        c_.endReadBatch();
    } catch (...) {
        // Only reads went in: giving the transaction up loses nothing, keeping it would
        // keep every other copy from writing.
        if (c_.db_ && !sqlite3_get_autocommit(c_.db_))
            sqlite3_exec(c_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void ReadBatch::beforeRead()
{
    sqlite3* db = c_.db_;
    if (!db)
        return;
    if (c_.readBatch_ && sqlite3_get_autocommit(db))
        c_.readBatch_ = false;  // the engine ended it after a failure
    if (c_.readBatch_) {
        if (++reads_ < perTransaction_)
            return;
        c_.endReadBatch();
    }
    if (!sqlite3_get_autocommit(db))
        return;  // the caller's own transaction
    // Deferred: the shared lock is taken by the first read and kept to the commit.
    detail::execNative(db, "BEGIN");
    c_.readBatch_ = true;
    reads_ = 0;
}

bool Connection::inTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_);
}

void Connection::attach(const QString& path, const QString& alias, bool readOnly)
{
    requireOpen(db_, {});
    if (!isPlainIdentifier(alias))
        throw DbError(err::Syntax, 0, QStringLiteral("Nieprawidłowa nazwa dołączanej bazy danych: '%1'.").arg(alias));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(err::FileNotFound, SQLITE_CANTOPEN, QStringLiteral("Nie można odnaleźć pliku '%1'.").arg(path));
    // mode=rw as well as ro: ATTACH would otherwise create a missing file.
    const QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(info.absoluteFilePath(), "/"))
                        + (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
    detail::execNative(db_, "ATTACH DATABASE ? AS " + alias.toStdString(), {uri});
}

void Connection::detach(const QString& alias)
{
    requireOpen(db_, {});
    if (!isPlainIdentifier(alias))
        throw DbError(err::Syntax, 0, QStringLiteral("Nieprawidłowa nazwa dołączonej bazy danych: '%1'.").arg(alias));
    detail::execNative(db_, "DETACH DATABASE " + alias.toStdString());
}

}  // namespace db
