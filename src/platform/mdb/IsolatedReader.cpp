/*
 * Reads an Access database through a child process and passes the tables back in a temporary
 * SQLite file. In the child, copyTables drives an MdbReader and writeTables stores what it yields;
 * in the parent, the IsolatedReader constructor starts the child, watches it and loads the file
 * with readTables. The two sides share the Schema and the Kind numbers, so bindValue and valueAt,
 * like the insert and select statements, have to change together. Once the constructor has
 * returned, tableNames and table answer from memory alone.
 */
#include "platform/mdb/IsolatedReader.h"

#include "platform/mdb/MdbReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>

namespace mdb {

namespace {

// How a value travels through the SQLite file: SQLite's own types cannot tell an amount,
// a date or a flag from a number.
enum Kind : int { NullKind, LongKind, DoubleKind, TextKind, BinaryKind, CurrencyKind, DateKind, BoolKind };

// Column v has no declared type, so SQLite keeps a value as it was bound: the text "12" does not
// turn into a number. The key of cells is also the order in which readTables asks for them.
const char* const Schema =
    "create table tables (tno integer primary key, name text not null);"
    "create table columns (tno integer not null, cno integer not null, name text not null, primary key (tno, cno));"
    "create table cells (tno integer not null, rno integer not null, cno integer not null, kind integer not null, v,"
    " primary key (tno, rno, cno)) without rowid;";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

class SqliteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

DbPtr openDb(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // The handle is owned before rc is looked at, because SQLite usually hands one out even when
    // opening fails and it must still be closed.
    DbPtr out(db);
    if (rc != SQLITE_OK)
        throw SqliteFailure("open");
    return out;
}

StmtPtr prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw SqliteFailure(sqlite3_errmsg(db));
    return StmtPtr(s);
}

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw SqliteFailure(sqlite3_errmsg(db));
}

// For statements that return no rows: a row counts as failure here. The reset allows the statement
// to be bound and run again, and clearing the bindings keeps one row's values from leaking into
// the next.
void step(sqlite3* db, sqlite3_stmt* s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        throw SqliteFailure(sqlite3_errmsg(db));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

void bindText(sqlite3_stmt* s, int i, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone when this function returns.
    // An empty string is stored as empty text, not as null.
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Fills parameters 4 (kind) and 5 (v) of the addCell insert in writeTables; the caller binds 1 to
// 3. A null is written as a cell too, with its own kind.
void bindValue(sqlite3_stmt* s, const db::Value& v)
{
    using T = db::Value::Type;
    switch (v.type()) {
    case T::Null:
        sqlite3_bind_int(s, 4, NullKind);
        sqlite3_bind_null(s, 5);
        break;
    case T::Long:
        sqlite3_bind_int(s, 4, LongKind);
        sqlite3_bind_int64(s, 5, v.toLong());
        break;
    case T::Double:
        sqlite3_bind_int(s, 4, DoubleKind);
        sqlite3_bind_double(s, 5, v.toDouble());
        break;
    case T::Text:
        sqlite3_bind_int(s, 4, TextKind);
        bindText(s, 5, v.toString());
        break;
    case T::Binary: {
        sqlite3_bind_int(s, 4, BinaryKind);
        const QByteArray bytes = v.toBinary();
        sqlite3_bind_blob64(s, 5, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case T::Currency:
        sqlite3_bind_int(s, 4, CurrencyKind);
        // The whole number of units is stored, so an amount makes the trip without passing through
        // floating point.
        sqlite3_bind_int64(s, 5, v.toCurrency().units());
        break;
    case T::Date:
        sqlite3_bind_int(s, 4, DateKind);
        sqlite3_bind_double(s, 5, v.toDate().days());
        break;
    case T::Bool:
        sqlite3_bind_int(s, 4, BoolKind);
        sqlite3_bind_int(s, 5, v.toBool() ? 1 : 0);
        break;
    }
}

QString columnText(sqlite3_stmt* s, int i)
{
    // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8 form.
    // The explicit length also keeps any zero character inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return QString::fromUtf8(text, sqlite3_column_bytes(s, i));
}

// Undoes bindValue. The value is expected in the column right after its kind: readTables passes 3,
// so v is read from column 4. An unknown kind throws rather than passing for a null.
db::Value valueAt(sqlite3_stmt* s, int kindColumn)
{
    const int v = kindColumn + 1;
    switch (sqlite3_column_int(s, kindColumn)) {
    case NullKind:
        return db::Value();
    case LongKind:
        return std::int64_t(sqlite3_column_int64(s, v));
    case DoubleKind:
        return sqlite3_column_double(s, v);
    case TextKind:
        return columnText(s, v);
    case BinaryKind:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, v)), sqlite3_column_bytes(s, v));
    case CurrencyKind:
        return Currency::fromUnits(sqlite3_column_int64(s, v));
    case DateKind:
        return JetDate(sqlite3_column_double(s, v));
    case BoolKind:
        return sqlite3_column_int(s, v) != 0;
    default:
        throw SqliteFailure("kind");
    }
}

void writeTables(const MdbReader& reader, const QString& sqlitePath)
{
    DbPtr db = openDb(sqlitePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The file is scratch: if writing fails it is given up whole, so neither a rollback journal
    // nor flushing to disk is worth its cost.
    exec(db.get(), "pragma journal_mode=off; pragma synchronous=off;");
    exec(db.get(), Schema);
    // One transaction around all inserts spares SQLite a commit for each cell.
    exec(db.get(), "begin");
    StmtPtr addTable = prepare(db.get(), "insert into tables (tno, name) values (?, ?)");
    StmtPtr addColumn = prepare(db.get(), "insert into columns (tno, cno, name) values (?, ?, ?)");
    StmtPtr addCell = prepare(db.get(), "insert into cells (tno, rno, cno, kind, v) values (?, ?, ?, ?, ?)");
    // Tables, columns and rows are numbered from 0 without gaps; readTables relies on this and
    // uses the numbers as indexes.
    int tno = 0;
    for (const QString& name : reader.tableNames()) {
        const Table t = reader.table(name);
        sqlite3_bind_int(addTable.get(), 1, tno);
        bindText(addTable.get(), 2, t.name);
        step(db.get(), addTable.get());
        for (qsizetype c = 0; c < t.columns.size(); ++c) {
            sqlite3_bind_int(addColumn.get(), 1, tno);
            sqlite3_bind_int(addColumn.get(), 2, int(c));
            bindText(addColumn.get(), 3, t.columns[c]);
            step(db.get(), addColumn.get());
        }
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            for (std::size_t c = 0; c < t.rows[r].size(); ++c) {
                // Each cell becomes one record: 3 rows of 2 columns give 6. Rows have no record of
                // their own, so a row of nothing but nulls survives only because its null cells
                // are written.
                sqlite3_bind_int(addCell.get(), 1, tno);
                sqlite3_bind_int64(addCell.get(), 2, sqlite3_int64(r));
                sqlite3_bind_int(addCell.get(), 3, int(c));
                bindValue(addCell.get(), t.rows[r][c]);
                step(db.get(), addCell.get());
            }
        }
        ++tno;
    }
    exec(db.get(), "commit");
}

std::vector<Table> readTables(const QString& sqlitePath)
{
    DbPtr db = openDb(sqlitePath, SQLITE_OPEN_READONLY);
    std::vector<Table> tables;
    StmtPtr t = prepare(db.get(), "select tno, name from tables order by tno");
    while (sqlite3_step(t.get()) == SQLITE_ROW) {
        if (sqlite3_column_int(t.get(), 0) != int(tables.size()))
            throw SqliteFailure("table numbers");
        tables.push_back({columnText(t.get(), 1), {}, {}});
    }
    StmtPtr c = prepare(db.get(), "select tno, cno, name from columns order by tno, cno");
    while (sqlite3_step(c.get()) == SQLITE_ROW) {
        const int tno = sqlite3_column_int(c.get(), 0);
        // A column must carry the number of columns already read for its table. With 0 and 1 read,
        // the size is 2, so a column numbered 3 is refused.
        if (tno < 0 || tno >= int(tables.size()) || sqlite3_column_int(c.get(), 1) != tables[tno].columns.size())
            throw SqliteFailure("column numbers");
        tables[tno].columns << columnText(c.get(), 2);
    }
    StmtPtr v = prepare(db.get(), "select tno, rno, cno, kind, v from cells order by tno, rno, cno");
    while (sqlite3_step(v.get()) == SQLITE_ROW) {
        const int tno = sqlite3_column_int(v.get(), 0);
        const sqlite3_int64 rno = sqlite3_column_int64(v.get(), 1);
        const int cno = sqlite3_column_int(v.get(), 2);
        if (tno < 0 || tno >= int(tables.size()) || cno < 0 || cno >= tables[tno].columns.size())
            throw SqliteFailure("cell");
        auto& rows = tables[tno].rows;
        // The first cell of a new row adds the row, full width and filled with nulls. With 2 rows
        // held, rno 2 adds a third and passes the check below (2 == 3 - 1); rno 3 adds none and is
        // refused (3 != 1).
        if (rno == sqlite3_int64(rows.size()))
            rows.emplace_back(std::size_t(tables[tno].columns.size()));
        if (rno != sqlite3_int64(rows.size()) - 1)
            throw SqliteFailure("row numbers");
        rows.back()[std::size_t(cno)] = valueAt(v.get(), 3);
    }
    return tables;
}

// What the library says when it goes on with less than the file holds: a page the file
// does not hold reads as no page at all (an index, a memo may then be missing without a
// table reading short), a page its map lists is not the table's, a map it cannot read
// makes it search the file, or a memo's page is not one (the memo reads as empty).
bool saysPagesAreMissing(const QByteArray& said)
{
    // The fragments are compared byte for byte, case included, so they have to follow the wording
    // of the library in use. One match is enough.
    for (const char* sign : {"beyond EOF", "doesn't match", "brute force", "Unrecognized format"})
        if (said.contains(sign))
            return true;
    return false;
}

}  // namespace

QString IsolatedReader::defaultHelperProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wintaro-mdbread"));
}

// An MdbError keeps its own text; other standard exceptions, such as SqliteFailure or a failed
// allocation, become the general damaged-file text. If the reason file cannot be opened the result
// is still 2, and the constructor falls back to that same text.
int IsolatedReader::copyTables(const QString& accessPath, const QString& sqlitePath, const QString& reasonPath)
{
    QString reason;
    try {
        const MdbReader reader(accessPath);
        writeTables(reader, sqlitePath);
        return 0;
    } catch (const MdbError& e) {
        reason = QString::fromStdString(e.what());
    } catch (const std::exception&) {
        reason = MdbReader::damagedText(accessPath);
    }
    QFile out(reasonPath);
    if (out.open(QIODevice::WriteOnly))
        out.write(reason.toUtf8());
    return 2;
}

IsolatedReader::IsolatedReader(const QString& path, const QString& helperProgram, const ReadLimits& limits)
    : path_(path)
{
    if (!QFileInfo(path).isFile())
        throw MdbError(QStringLiteral("Nie ma pliku ") + path);
    // The folder and its files are removed when this object goes out of scope, also when the
    // constructor throws. It is declared before helper, so it outlives it.
    QTemporaryDir work;
    if (!work.isValid())
        throw MdbError(QStringLiteral("Nie można utworzyć folderu tymczasowego do odczytu pliku ") + path);
    const QString tables = work.filePath(QStringLiteral("tables.sqlite"));
    const QString reason = work.filePath(QStringLiteral("reason.txt"));

    QProcess helper;
    helper.setProgram(helperProgram);
    helper.setArguments({QFileInfo(path).absoluteFilePath(), tables, reason});
    // The library reports without end on some files: its error stream is read here as it
    // comes and weighed, so that a flood stops the reading at once.
    helper.setStandardOutputFile(QProcess::nullDevice());
    helper.setReadChannel(QProcess::StandardError);
    const ReadLimits l = limits;
    // Runs in the child between fork and exec, so the limits bind the helper and not this program.
    // Keep it to plain system calls: allocating or locking there can hang. Soft and hard limits
    // are equal, so an unprivileged helper cannot raise them again.
    helper.setChildProcessModifier([l] {
        const rlimit memory{rlim_t(l.memoryBytes), rlim_t(l.memoryBytes)};
        const rlimit output{rlim_t(l.outputBytes), rlim_t(l.outputBytes)};
        const rlimit core{0, 0};
        setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_FSIZE, &output);
        setrlimit(RLIMIT_CORE, &core);
    });
    helper.start();
    if (!helper.waitForStarted())
        throw MdbError(QStringLiteral("Nie można uruchomić programu odczytu plików Access: ") + helperProgram);
    // Does not return: it kills the helper, waits until it is really gone, so that nothing still
    // writes into the temporary folder, and then throws.
    const auto stop = [&] {
        helper.kill();
        helper.waitForFinished(-1);
        throw MdbError(MdbReader::damagedText(path));
    };
    // One deadline for the whole run, not for each read: steady output does not extend it.
    const QDeadlineTimer deadline(limits.timeoutMs);
    QByteArray said;
    qint64 saidBytes = 0;
    const auto listen = [&] {
        const QByteArray more = helper.readAllStandardError();
        // Counts bytes that are not kept as well. With a limit of 65536 and 65000 bytes held, 1000
        // more leave said as it is but bring saidBytes to 66000, which trips the limit.
        saidBytes += more.size();
        // Kept whole up to the limit; a line split between two reads is found again.
        if (said.size() + more.size() <= limits.warningBytes)
            said += more;
    };
    while (helper.state() != QProcess::NotRunning) {
        if (deadline.hasExpired())
            stop();
        // waitForReadyRead also fails at once when the helper has closed its error stream but
        // still runs; waiting for its end then keeps the loop from spinning. The floor of 1 ms
        // keeps the wait positive, since a negative one would have no end.
        if (!helper.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))) &&
            helper.state() != QProcess::NotRunning && !deadline.hasExpired())
            helper.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)));
        listen();
        if (saidBytes > limits.warningBytes)
            stop();
    }
    // Picks up what arrived between the last read in the loop and the helper's exit. The helper is
    // no longer running, so the limit check that follows throws directly instead of calling stop.
    listen();
    if (saidBytes > limits.warningBytes)
        throw MdbError(MdbReader::damagedText(path));
    // A helper ended by a signal lands here, for instance one that grew a file past RLIMIT_FSIZE.
    // It had no chance to give a reason, so the reason file is not consulted.
    if (helper.exitStatus() != QProcess::NormalExit)
        throw MdbError(MdbReader::damagedText(path));
    if (helper.exitCode() != 0) {
        QFile why(reason);
        QString text;
        // At most 4096 bytes of the reason are taken, and an absent or blank one gives the general
        // text.
        if (why.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(why.read(4096)).trimmed();
        throw MdbError(text.isEmpty() ? MdbReader::damagedText(path) : text);
    }
    // Exit code 0 is not enough: a reading that finished with such warnings is refused before its
    // tables are loaded.
    if (saysPagesAreMissing(said))
        throw MdbError(MdbReader::damagedText(path));
    try {
        tables_ = readTables(tables);
    } catch (const std::exception&) {
        throw MdbError(MdbReader::damagedText(path));
    }
}

QStringList IsolatedReader::tableNames() const
{
    QStringList names;
    for (const Table& t : tables_)
        names << t.name;
    return names;
}

// Ignores case and returns a copy of the first match, the same rule as MdbReader::table.
Table IsolatedReader::table(const QString& name) const
{
    for (const Table& t : tables_)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throw MdbError(QStringLiteral("Brak tabeli ") + name + QStringLiteral(" w pliku ") + path_);
}

}  // namespace mdb
