#include "library/DataFileCheck.h"

#include "platform/db/JetSql.h"
#include "platform/ui/Polish.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace DataFileCheck {

namespace {

// The tables and columns that every version of the files has had: the schema upgrade adds
// the rest, and a file without these is not this program's.
struct Probe {
    const char* table;
    const char* sql;
};
constexpr Probe DataProbes[] = {
    {"properties", "SELECT prop_id, prop_name, prop_value FROM properties LIMIT 0"},
    {"budgets", "SELECT bud_id FROM budgets LIMIT 0"},
    {"bills", "SELECT bl_id FROM bills LIMIT 0"},
    {"billEntries", "SELECT ent_id, ent_bill FROM billEntries LIMIT 0"},
};
constexpr Probe DocsProbes[] = {
    {"bills", "SELECT doc_billId FROM bills LIMIT 0"},
};

const QString Damaged = QStringLiteral("Plik bazy danych %1 jest uszkodzony: ");
const QString NotOurs = QStringLiteral("Plik %1 nie jest plikiem bazy danych tego programu");

class ReadOnlyHandle {
public:
    explicit ReadOnlyHandle(const QString& path)
    {
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                              nullptr);
        if (db_) {
            sqlite3_extended_result_codes(db_, 1);
            // The indexes are ordered by the program's own collation, which the check needs.
            db::jet::registerFunctions(db_);
            // Another copy writing at this moment is waited for, as the program's own
            // connection waits.
            sqlite3_busy_timeout(db_, 10000);
        }
    }
    ~ReadOnlyHandle() { sqlite3_close_v2(db_); }
    ReadOnlyHandle(const ReadOnlyHandle&) = delete;
    ReadOnlyHandle& operator=(const ReadOnlyHandle&) = delete;

    int openResult() const { return rc_; }
    sqlite3* get() const { return db_; }
    QString message() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString(); }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool definitelyUnreadable(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The engine's text after the Polish sentence.
QString engineSays(const QString& text)
{
    return text.isEmpty() ? QString() : QStringLiteral(" (") + text + u')';
}

// The first finding of the engine's quick check, "ok" for a whole file; empty when the
// check could not run (the file busy, say), which the ordinary open then reports.
QString quickCheck(sqlite3* db, int* rcOut)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    QString result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    *rcOut = rc;
    return result;
}

}  // namespace

QString problem(const QString& path, Kind kind)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        return NotOurs.arg(shown) + QStringLiteral(": plik jest pusty (0 bajtów).");
    ReadOnlyHandle db(path);
    if (db.openResult() != SQLITE_OK)
        return definitelyUnreadable(db.openResult()) ? NotOurs.arg(shown) + engineSays(db.message()) + u'.' : QString();

    // The catalogue is read first: a file of another kind fails here.
    for (const Probe& p : kind == Kind::Data ? std::vector<Probe>(std::begin(DataProbes), std::end(DataProbes))
                                             : std::vector<Probe>(std::begin(DocsProbes), std::end(DocsProbes))) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db.get(), p.sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK)
            continue;
        if (definitelyUnreadable(rc))
            return (rc & 0xff) == SQLITE_CORRUPT ? Damaged.arg(shown) + QStringLiteral("spis jego tabel jest nieczytelny")
                                                       + engineSays(db.message()) + u'.'
                                                 : NotOurs.arg(shown) + engineSays(db.message()) + u'.';
        if ((rc & 0xff) == SQLITE_ERROR)
            return NotOurs.arg(shown) + QStringLiteral(": brak tabeli %1 albo jej pól").arg(QLatin1String(p.table))
                   + engineSays(db.message()) + u'.';
        return {};  // busy or unreadable for a passing reason: the ordinary open tells
    }

    int rc = SQLITE_OK;
    const QString check = quickCheck(db.get(), &rc);
    if (check == u"ok")
        return {};
    if (!check.isEmpty())
        return Damaged.arg(shown) + QStringLiteral("część jego stron jest zniszczona") + engineSays(check) + u'.';
    if (definitelyUnreadable(rc))
        return Damaged.arg(shown) + QStringLiteral("część jego stron jest zniszczona") + engineSays(db.message()) + u'.';
    return {};
}

QString writeProblem(const QString& folder, const std::vector<QString>& files)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const auto refused = [&](const QString& what, int errnoValue) {
        return QStringLiteral("Folder bazy danych %1 nie pozwala na zapis: %2 – %3. Program musi móc zapisywać pliki "
                              "data.dat i docs.dat oraz zakładać w ich folderze plik dziennika bazy danych.")
            .arg(shown, what, ui::systemError(errnoValue));
    };
    for (const QString& f : files) {
        // Opened for writing and closed unchanged: nothing of the file is touched.
        const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return refused(QStringLiteral("nie można zapisywać pliku %1").arg(QFileInfo(f).fileName()), errno);
        ::close(fd);
    }
    // The engine makes its journal beside the file at the first write.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zapis-XXXXXX")));
    errno = 0;
    if (!probe.open())
        return refused(QStringLiteral("nie można zakładać w nim plików"), errno ? errno : EACCES);
    return {};
}

}  // namespace DataFileCheck
