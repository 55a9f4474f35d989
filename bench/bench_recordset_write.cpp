// The write path: entry rows added through an updatable recordset (AddNew / Update, with
// the AutoNumber and the defaults read back) against a bound INSERT of the same rows, and
// the edit of every row through the recordset against a bound UPDATE. 100,000 rows in one
// transaction, into billEntries of a copy of the delivered data.dat (its defaults, indexes,
// AUTOINCREMENT id and the relation to bills), rolled back after each run.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "BenchData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Rows = 100'000;
using Clock = std::chrono::steady_clock;
using db::Value;

const QString Insert = QStringLiteral(
    "INSERT INTO billEntries (ent_bill, ent_sub, ent_par, ent_sufix, ent_value_own, ent_value_del) VALUES (?, ?, ?, ?, ?, ?)");
const QString EntriesOfBill = QStringLiteral("SELECT * FROM billEntries WHERE ent_bill=?");

// The row i; one in five has no delegated amount (an explicit Null, not the default).
struct Entry {
    std::int64_t sub, par, sufix;
    Currency own;
    Value del;
};

Entry entry(int i)
{
    return {75011 + i % 7, 4000 + i, i % 3, Currency::fromUnits((std::int64_t(i) * 7919 % 100000000) * 100 - 2500000000LL),
            i % 5 == 0 ? Value() : Value(Currency::fromUnits(std::int64_t(i) * 100))};
}

// What a run stored and what it saw of the stored rows.
struct Result {
    std::int64_t ids = 0;       // the AutoNumbers handed back
    std::int64_t defaults = 0;  // rows whose defaulted columns read back as the defaults
    std::int64_t rowCount = 0, idSum = 0, keySum = 0, ownSum = 0, delSum = 0, delNulls = 0, agrSum = 0, defaultsStored = 0;
    bool operator==(const Result&) const = default;
};

class Data {
public:
    static Data& instance()
    {
        static Data data;
        return data;
    }
    db::Connection& connection() { return c_; }
    std::int64_t bill() const { return bill_; }

private:
    Data()
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        c_.openFile(benchdata::copyDelivered(dir_));
        c_.execute(QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES (?, ?)"), {QStringLiteral("Budżet"), 2026});
        c_.execute(QStringLiteral("INSERT INTO bills (bl_budget, bl_number) VALUES (?, ?)"),
                   {c_.lastInsertId(), QStringLiteral("I/1/2026")});
        bill_ = c_.lastInsertId();
    }

    QTemporaryDir dir_;
    db::Connection c_;
    std::int64_t bill_ = 0;
};

void readStored(db::Connection& c, Result& r)
{
    db::Recordset rs = c.openRecordset(
        QStringLiteral("SELECT Count(*) AS n, Sum(ent_id) AS ids, Sum(ent_par * 10 + ent_sufix + ent_sub) AS keys,"
                       " Sum(ent_value_own) AS own, Sum(ent_value_del) AS del, Sum(IIf(ent_value_del Is Null, 1, 0)) AS nulls,"
                       " Sum(ent_value_agr) AS agr,"
                       " Sum(IIf(ent_type = 0 And ent_outlay = 0 And ent_value_agr Is Not Null, 1, 0)) AS defs"
                       " FROM billEntries"));
    r.rowCount = rs["n"].toLong();
    r.idSum = rs["ids"].toLong();
    r.keySum = rs["keys"].toLong();
    r.ownSum = rs["own"].toCurrency().units();
    r.delSum = rs["del"].toCurrency().units();
    r.delNulls = rs["nulls"].toLong();
    r.agrSum = rs["agr"].toCurrency().units();
    r.defaultsStored = rs["defs"].toLong();
}

Clock::duration insertBound(db::Connection& c, std::int64_t bill, Result& r)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < Rows; ++i) {
        const Entry e = entry(i);
        c.execute(Insert, {bill, e.sub, e.par, e.sufix, e.own, e.del});
        r.ids += c.lastInsertId();
    }
    const auto t1 = Clock::now();
    // A bound INSERT does not see the defaults; they are counted from the table.
    readStored(c, r);
    r.defaults = r.defaultsStored;
    return t1 - t0;
}

Clock::duration insertRecordset(db::Connection& c, std::int64_t bill, Result& r)
{
    const auto t0 = Clock::now();
    db::Recordset rs = c.openRecordset(EntriesOfBill, db::CursorType::Keyset, {bill});
    for (int i = 0; i < Rows; ++i) {
        const Entry e = entry(i);
        rs.addNew();
        rs[QStringLiteral("ent_bill")] = bill;
        rs[QStringLiteral("ent_sub")] = e.sub;
        rs[QStringLiteral("ent_par")] = e.par;
        rs[QStringLiteral("ent_sufix")] = e.sufix;
        rs[QStringLiteral("ent_value_own")] = e.own;
        rs[QStringLiteral("ent_value_del")] = e.del;
        rs.update();
        r.ids += rs[QStringLiteral("ent_id")].toLong();
        if (rs[QStringLiteral("ent_type")].value() == Value(0) && rs[QStringLiteral("ent_outlay")].value() == Value(false)
            && rs[QStringLiteral("ent_value_agr")].value() == Value(Currency()))
            ++r.defaults;
    }
    const auto t1 = Clock::now();
    readStored(c, r);
    return t1 - t0;
}

Clock::duration insertRaw(sqlite3* db, std::int64_t bill)
{
    const auto t0 = Clock::now();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db, Insert.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (int i = 0; i < Rows; ++i) {
        const Entry e = entry(i);
        sqlite3_bind_int64(stmt, 1, bill);
        sqlite3_bind_int64(stmt, 2, e.sub);
        sqlite3_bind_int64(stmt, 3, e.par);
        sqlite3_bind_int64(stmt, 4, e.sufix);
        sqlite3_bind_int64(stmt, 5, e.own.units());
        if (e.del.isNull())
            sqlite3_bind_null(stmt, 6);
        else
            sqlite3_bind_int64(stmt, 6, e.del.toCurrency().units());
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return Clock::now() - t0;
}

double microsPerRow(Clock::duration d, benchmark::IterationCount iterations)
{
    return std::chrono::duration<double, std::micro>(d).count() / double(Rows) / double(iterations);
}

// All three in every iteration, alternating, each in its own transaction rolled back after
// it (so every run hands out the same AutoNumbers); the bound is a ratio of 2.
void BM_AddNewToInsertRatio(benchmark::State& state)
{
    db::Connection& c = Data::instance().connection();
    const std::int64_t bill = Data::instance().bill();
    Clock::duration bound{}, layer{}, raw{};
    for (auto _ : state) {
        Result viaInsert, viaRecordset;
        c.beginTrans();
        bound += insertBound(c, bill, viaInsert);
        c.rollbackTrans();
        c.beginTrans();
        layer += insertRecordset(c, bill, viaRecordset);
        c.rollbackTrans();
        c.beginTrans();
        raw += insertRaw(c.handle(), bill);
        c.rollbackTrans();
        if (!(viaInsert == viaRecordset) || viaInsert.rowCount != Rows || viaInsert.defaults != Rows)
            state.SkipWithError("the recordset stored or read back other rows than the INSERT");
    }
    state.counters["insert_us"] = microsPerRow(bound, state.iterations());
    state.counters["addnew_us"] = microsPerRow(layer, state.iterations());
    state.counters["raw_us"] = microsPerRow(raw, state.iterations());
    state.counters["ratio"] = double(layer.count()) / double(bound.count());
}
BENCHMARK(BM_AddNewToInsertRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// Editing one amount of every row of a resolution: the recordset (opened on the rows, each
// edit stored by Update and read back) against a bound UPDATE by id.
void BM_EditToUpdateRatio(benchmark::State& state)
{
    db::Connection& c = Data::instance().connection();
    const std::int64_t bill = Data::instance().bill();
    const QString update = QStringLiteral("UPDATE billEntries SET ent_value_agr=? WHERE ent_id=?");
    Clock::duration bound{}, open{}, layer{};
    for (auto _ : state) {
        c.beginTrans();
        insertRaw(c.handle(), bill);
        const std::int64_t firstId = c.scalar(QStringLiteral("SELECT Min(ent_id) FROM billEntries")).toLong();

        Result viaUpdate, viaRecordset;
        auto t0 = Clock::now();
        for (int i = 0; i < Rows; ++i)
            c.execute(update, {Currency::fromUnits(std::int64_t(i) * 300), firstId + i});
        bound += Clock::now() - t0;
        readStored(c, viaUpdate);
        c.execute(QStringLiteral("UPDATE billEntries SET ent_value_agr=0"));

        t0 = Clock::now();
        db::Recordset rs = c.openRecordset(EntriesOfBill, db::CursorType::Keyset, {bill});
        const auto t1 = Clock::now();
        for (int i = 0; !rs.eof(); rs.moveNext(), ++i) {
            rs[QStringLiteral("ent_value_agr")] = Currency::fromUnits(std::int64_t(i) * 300);
            rs.update();
        }
        const auto t2 = Clock::now();
        open += t1 - t0;
        layer += t2 - t1;
        readStored(c, viaRecordset);
        c.rollbackTrans();
        if (!(viaUpdate == viaRecordset) || viaUpdate.rowCount != Rows)
            state.SkipWithError("the recordset stored other values than the UPDATE");
    }
    state.counters["update_us"] = microsPerRow(bound, state.iterations());
    state.counters["edit_us"] = microsPerRow(layer, state.iterations());
    state.counters["open_us"] = microsPerRow(open, state.iterations());
    state.counters["ratio"] = double(layer.count()) / double(bound.count());
}
BENCHMARK(BM_EditToUpdateRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
