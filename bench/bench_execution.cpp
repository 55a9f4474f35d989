// The execution report's queries on a year of accounting data: 100,000 execution and 20,000
// plan rows of the session over 5,000 positions, beside 100,000 rows of another session
// (and twice all that), read to the end as the report and the cube read them.

#include "execution/ExecutionQueries.h"
#include "execution/SelectionLists.h"
#include "execution/rptReportSP.h"
#include "library/AppState.h"
#include "library/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"

#include "BenchData.h"
#include "Yardstick.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Times the report's SQL and the step that turns its result into rows. A World is one installed
// data file filled with generated rows for two sessions, of which only session 7 is the
// application's own. world() builds a World on first request for a size and keeps it in the map of
// worlds(), so benchmarks of one size share it and only read from it. Each benchmark prepares its
// query once before the loop, and main empties the map before the application object goes.
class World {
public:
    // Fills TempSpent so that each of the 5,000 positions has, at scale 1, 20 execution and 4 plan
    // rows in session 7, and 20 execution rows in session 8. The counts double at scale 2 while
    // the positions stay the same.
    explicit World(int scale)
    {
        benchdata::openInstalled(app, dir_);
        app.sessionId = 7;
        db::Connection& c = *app.dataConnection;

        // 5,000 positions: 100 rozdziały by 50 outlay paragraphs of the tables.
        std::vector<QString> subs, pars;
        for (db::Recordset rs = c.openRecordset(QStringLiteral("select sub_symbol from %1 order by sub_id").arg(app.tableSubFunctions));
             !rs.eof() && subs.size() < 100; rs.moveNext())
            subs.push_back(rs.field(0).toString());
        // Distinct, because a symbol may occur in several rows of the table, and a repeat would
        // leave fewer than 50 different paragraphs.
        for (db::Recordset rs = c.openRecordset(
                 QStringLiteral("select distinct par_symbol from %1 where par_outlays<>0 order by par_symbol").arg(app.tableParagraphs));
             !rs.eof() && pars.size() < 50; rs.moveNext())
            pars.push_back(rs.field(0).toString());
        // The index arithmetic below assumes exactly 100 and 50 symbols; shorter lists would be
        // read past their end.
        if (subs.size() < 100 || pars.size() < 50)
            throw std::runtime_error("the delivered classification is too small");

        c.beginTrans();
        const QString insert = QStringLiteral(
            "insert into TempSpent (sp_sessionId, sp_date, sp_sub, sp_par, sp_sufix, sp_outlay, sp_own, sp_Pown, sp_extra) "
            "values (?, ?, ?, ?, 0, -1, ?, ?, '')");
        const JetDate jan1 = JetDate::fromDate(QDate(2005, 1, 1));
        // Derives the whole row from i. For i = 5123 the rozdział index is 23, the paragraph index
        // 51 % 50 = 1, the day 17 days after 1 January, and the amount 10000 + 138 * 100 = 23,800
        // units. A plan row carries the amount in sp_Pown and zero in sp_own, an execution row the
        // reverse.
        auto add = [&](std::int32_t session, int i, bool plan) {
            const QString& sub = subs[size_t(i % 100)];
            const QString& par = pars[size_t((i / 100) % 50)];
            // The product is computed in int: i may reach 271,181 before it overflows. Scale 2
            // stays below 200,000, but scale 3 would not fit.
            const JetDate day(jan1.days() + (i * 7919) % 365);
            const Currency amount = Currency::fromUnits(std::int64_t(10000 + (i % 997) * 100));
            c.execute(insert, {session, day, sub, par, plan ? Currency() : amount, plan ? amount : Currency()});
        };
        for (int i = 0; i < 100'000 * scale; ++i)
            add(7, i, false);
        for (int i = 0; i < 20'000 * scale; ++i)
            add(7, i, true);
        // Same positions, days and amounts as session 7, so only the session number tells these
        // rows apart from those the report wants.
        for (int i = 0; i < 100'000 * scale; ++i)
            add(8, i, false);
        c.commitTrans();
        execution::Selection s(app, c, true);
        s.selectAllParagraphs();
        s.selectAllSubFunctions();
    }

    AppState app;

private:
    QTemporaryDir dir_;
};

// A function-local static, reachable from main so that it can be emptied there at a chosen moment.
std::map<int, std::unique_ptr<World>>& worlds()
{
    static std::map<int, std::unique_ptr<World>> all;
    return all;
}

// Indexing the map creates an empty pointer for a new size, which is then filled. If the
// constructor throws, the pointer stays empty and the next call tries again. The fill happens
// before a benchmark's loop and is not timed.
World& world(int scale)
{
    auto& w = worlds()[scale];
    if (!w)
        w = std::make_unique<World>(scale);
    return *w;
}

// A forward-only result is stepped through to its end, as stopping at the first row could leave
// much of the query's work undone and untimed.
void readAll(db::Connection& c, const execution::Query& q, benchmark::State& state)
{
    db::Recordset rs = c.openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
    int n = 0;
    for (; !rs.eof(); rs.moveNext())
        ++n;
    state.counters["rows"] = n;
}

// "vsOne" is the ratio of twice the rows to the single size.
void BM_TwoDates(benchmark::State& state)
{
    const int scale = int(state.range(0));
    World& w = world(scale);
    // The date of the other variant is passed as a null QDate; BM_OneDateQuery does the opposite
    // with the two range dates.
    const execution::Query q = execution::constructSqlstring(w.app, execution::Variant::TwoDates, QDate(),
                                                             QDate(2005, 6, 30), QDate(2005, 12, 31));
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        readAll(*w.app.dataConnection, q, state);
        watch.stop();
    }
    yardstick::report(state, "twoDates" + std::to_string(scale), watch.meanMs(), scale == 2 ? "twoDates1" : "", "vsOne");
}

// Runs the same query as BM_OneDateQuery but also builds the report rows, so the difference
// between the two shows what readResult and loadRows add to plain reading.
void BM_OneDateWithLoadRows(benchmark::State& state)
{
    World& w = world(1);
    const execution::Query q =
        execution::constructSqlstring(w.app, execution::Variant::OneDate, QDate(2005, 12, 31), QDate(), QDate());
    for (auto _ : state) {
        db::Recordset rs = w.app.dataConnection->openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
        const auto rows = execution::loadRows(execution::readResult(rs), {true, false, false});
        // Keeps the compiler from dropping the rows as unused.
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = double(rows.size());
    }
}

void BM_OneDateQuery(benchmark::State& state)
{
    World& w = world(1);
    const execution::Query q =
        execution::constructSqlstring(w.app, execution::Variant::OneDate, QDate(2005, 12, 31), QDate(), QDate());
    for (auto _ : state)
        readAll(*w.app.dataConnection, q, state);
}
BENCHMARK(BM_OneDateQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TwoDates)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneDateWithLoadRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// A main of its own is needed to fix the order at the end: a static map left alone would be
// destroyed only after main returns, when qapp is already gone.
int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The data files go while the application still stands.
    worlds().clear();
    return 0;
}
