// Reading through the recordset layer against a bare sqlite3_step loop over the same query,
// and the cost of one execution of a statement that the connection already holds prepared.

#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Rows = 1'000'000;
// The raw loop reads these columns by position (0, 1, 2) and the recordset by name, so a change of
// order or names has to be made in both readers.
const char* const Query = "SELECT id, amount, name FROM amounts";

// Sums over a full pass. They keep the reads from being optimised away, and their equality shows
// that both readers saw the same data.
struct Totals {
    std::int64_t ids = 0;
    std::int64_t units = 0;
    // Counted in UTF-16 units of the decoded QString, not in the bytes SQLite stores.
    qsizetype chars = 0;
};

// One file and one connection for all benchmarks here. A benchmark that changes rows must roll
// back, or the later ones would measure other data.
class Data {
public:
    static Data& instance()
    {
        // Built on the first call. The benchmarks call instance() before their timing loop, so
        // filling the file is never part of a result.
        static Data data;
        return data;
    }
    db::Connection& connection() { return c_; }

private:
    Data()
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        const QString path = dir_.filePath(QStringLiteral("bench.dat"));
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // POLISH is not a collation built into SQLite, so it must be known on this handle before
        // CREATE TABLE names it.
        db::jet::registerFunctions(db);
        // The script ends with BEGIN, so every insert below belongs to one transaction. Otherwise
        // each of the million rows would be committed on its own.
        sqlite3_exec(db,
                     "CREATE TABLE amounts (id INTEGER, amount CURRENCY, name VARCHAR(50) COLLATE POLISH);"
                     "CREATE TABLE properties (prop_id INTEGER PRIMARY KEY, prop_name VARCHAR(50) COLLATE POLISH,"
                     " prop_value VARCHAR(255) COLLATE POLISH);"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO amounts VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < Rows; ++i) {
            // There are 997 different names, so row 997 repeats the name of row 0. The ł and the
            // dash take several bytes in UTF-8, so decoding is not a plain ASCII copy.
            const QByteArray name = QStringLiteral("Rozdział %1 – zadanie").arg(i % 997).toUtf8();
            sqlite3_bind_int64(insert, 1, i);
            // Both signs occur: row 0 gives -2500000000 and row 1 gives 791900 - 2500000000 =
            // -2499208100, while the upper limit is 7499999900. The cast matters, since i * 7919
            // no longer fits 32 bits from i = 271182 on.
            sqlite3_bind_int64(insert, 2, (std::int64_t(i) * 7919 % 100000000) * 100 - 2500000000LL);
            sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before its parameters can be bound
            // again.
            sqlite3_reset(insert);
        }
        // An unfinalized statement would make sqlite3_close below refuse with SQLITE_BUSY.
        sqlite3_finalize(insert);
        // The keys 1 to 25 are the ones the look-ups cycle through, so each look-up finds a row;
        // id 3 holds '33'.
        for (int i = 1; i <= 25; ++i) {
            const std::string sql = "INSERT INTO properties VALUES (" + std::to_string(i) + ", 'p', '" + std::to_string(i * 11) + "')";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        c_.openFile(path);
    }

    // Declared before the connection and so destroyed after it: the folder is removed only when c_
    // is gone.
    QTemporaryDir dir_;
    db::Connection c_;
};

Totals readRaw(sqlite3* db)
{
    Totals t;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, Query, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        t.ids += sqlite3_column_int64(stmt, 0);
        t.units += sqlite3_column_int64(stmt, 1);
        // Text is fetched before its byte count, so that the count is that of the UTF-8 form. The
        // pointer holds only until the next step, and fromUtf8 copies from it before then.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        t.chars += QString::fromUtf8(text, sqlite3_column_bytes(stmt, 2)).size();
    }
    sqlite3_finalize(stmt);
    return t;
}

Totals readRecordset(db::Connection& c)
{
    Totals t;
    db::Recordset rs = c.openRecordset(QString::fromLatin1(Query));
    // The names are looked up once. The fields then give the values of whichever row the recordset
    // stands on, so the loop pays for reading alone.
    const db::Field id = rs["id"], amount = rs["amount"], name = rs["name"];
    for (; !rs.eof(); rs.moveNext()) {
        t.ids += id.toLong();
        t.units += amount.toCurrency().units();
        t.chars += name.toString().size();
    }
    return t;
}

void BM_RawStepLoop(benchmark::State& state)
{
    // The layer's own handle, so both loops work on the same connection with the same page cache
    // and settings.
    sqlite3* db = Data::instance().connection().handle();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRaw(db));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RawStepLoop)->Unit(benchmark::kMillisecond);

void BM_RecordsetLoop(benchmark::State& state)
{
    db::Connection& c = Data::instance().connection();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRecordset(c));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RecordsetLoop)->Unit(benchmark::kMillisecond);

// Both loops in every iteration, alternating, so that the ratio is measured under the same
// conditions; the bound is 1.5.
void BM_RecordsetToRawRatio(benchmark::State& state)
{
    db::Connection& c = Data::instance().connection();
    using Clock = std::chrono::steady_clock;
    Clock::duration raw{}, layer{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        const Totals a = readRaw(c.handle());
        auto t1 = Clock::now();
        const Totals b = readRecordset(c);
        auto t2 = Clock::now();
        // Compared after t2, outside both timed spans. A ratio between loops that read different
        // data would mean nothing.
        if (a.ids != b.ids || a.units != b.units || a.chars != b.chars)
            state.SkipWithError("the two loops read different data");
        raw += t1 - t0;
        layer += t2 - t1;
    }
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(raw).count() / double(state.iterations());
    state.counters["recordset_ms"] = std::chrono::duration<double, std::milli>(layer).count() / double(state.iterations());
    // The ratio of the summed times, not the mean of the ratios: 1000 ms raw and 1400 ms through
    // the layer give 1.4.
    state.counters["ratio"] = double(layer.count()) / double(raw.count());
}
BENCHMARK(BM_RecordsetToRawRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CachedScalar(benchmark::State& state)
{
    db::Connection& c = Data::instance().connection();
    const QString sql = QStringLiteral("SELECT prop_value FROM properties WHERE prop_id=?");
    // Used as id++ % 25 + 1, it runs through 1 to 25 and then starts again: 24 gives 25, and 25
    // gives 1.
    std::int64_t id = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.scalar(sql, {id++ % 25 + 1}));
}
BENCHMARK(BM_CachedScalar);

// The same look-up on a bare prepared statement. Outside a transaction every statement
// takes and drops the file's shared lock and looks for a hot journal (several system
// calls), which the layer cannot avoid while copies share the file.
void BM_RawScalar(benchmark::State& state)
{
    sqlite3* db = Data::instance().connection().handle();
    sqlite3_stmt* stmt = nullptr;
    // Prepared once outside the loop, as the counterpart of a statement the connection keeps. The
    // flag tells SQLite that it will be held for long.
    sqlite3_prepare_v3(db, "SELECT prop_value FROM properties WHERE prop_id=?", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    std::int64_t id = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(stmt, 1, id++ % 25 + 1);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                                       sqlite3_column_bytes(stmt, 0)));
        // The reset ends the read and with it the implicit transaction, so the next step has to
        // take the shared lock again. Without it that cost would vanish from the figure.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawScalar);

// Within a transaction the lock is held, and what is left is the layer's own cost.
void BM_CachedScalarInTransaction(benchmark::State& state)
{
    db::Connection& c = Data::instance().connection();
    const QString sql = QStringLiteral("SELECT prop_value FROM properties WHERE prop_id=?");
    std::int64_t id = 0;
    // Begun before the timing loop, so neither this nor the rollback is timed.
    c.beginTrans();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.scalar(sql, {id++ % 25 + 1}));
    c.rollbackTrans();
}
BENCHMARK(BM_CachedScalarInTransaction);

void BM_RawScalarInTransaction(benchmark::State& state)
{
    sqlite3* db = Data::instance().connection().handle();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db, "SELECT prop_value FROM properties WHERE prop_id=?", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    // A plain BEGIN takes no lock yet. The first step takes the shared lock, and later steps find
    // it held.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::int64_t id = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(stmt, 1, id++ % 25 + 1);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                                       sqlite3_column_bytes(stmt, 0)));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawScalarInTransaction);

// Inside a transaction, so that the figure is the layer's and not the disk's flush.
void BM_CachedUpdateInTransaction(benchmark::State& state)
{
    db::Connection& c = Data::instance().connection();
    const QString sql = QStringLiteral("UPDATE properties SET prop_value=? WHERE prop_id=?");
    const QString value = QStringLiteral("12");
    std::int64_t id = 0;
    c.beginTrans();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.execute(sql, {value, id++ % 25 + 1}));
    // Puts the values 11, 22 and so on back after the loop has set them to 12, and leaves the
    // shared connection without an open transaction.
    c.rollbackTrans();
}
BENCHMARK(BM_CachedUpdateInTransaction);

void BM_RawUpdateInTransaction(benchmark::State& state)
{
    sqlite3* db = Data::instance().connection().handle();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db, "UPDATE properties SET prop_value=? WHERE prop_id=?", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const QByteArray value("12");
    std::int64_t id = 0;
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 2, id++ % 25 + 1);
        // An UPDATE without RETURNING gives no rows, so a single step runs it to its end.
        benchmark::DoNotOptimize(sqlite3_step(stmt));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawUpdateInTransaction);

}  // namespace

BENCHMARK_MAIN();
