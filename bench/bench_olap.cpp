// The OLAP cube on 100,000 rows by three dimensions (30, 600 and 250 values) with two
// facts and a percentage: binding, each rearrangement, a screenful of the model's data();
// and the analysis' plain outlay source read through on budgets of 100,000 and 200,000
// entries.

#include "execution/OlapSources.h"
#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/pivot/View.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "Yardstick.h"
#include <memory>

namespace {

constexpr int Rows = 100000;

// Built on the first call and shared by reference afterwards. A caller that wants the building
// kept out of its time must have called this before its timed loop.
const pivot::Source& source()
{
    static const pivot::Source s = [] {
        pivot::Source s;
        s.columns = {"a", "b", "c", "plan", "wyk"};
        s.rows.reserve(Rows);
        // The three columns repeat at different rates, so their combinations spread out: row 100
        // gets Dział 10, Rozdział 14 (100 / 7) and Paragraf 50 (1300 % 250). As 13 and 250 share
        // no factor, all 250 paragraphs occur. The plan starts at 1,000,000 units, so the
        // percentage never divides by a zero plan.
        for (int i = 0; i < Rows; ++i)
            s.rows.push_back({QStringLiteral("Dział %1").arg(i % 30), QStringLiteral("Rozdział %1").arg((i / 7) % 600),
                              QStringLiteral("Paragraf %1").arg((i * 13) % 250), Currency::fromUnits(1000000 + i),
                              Currency::fromUnits(i * 37)});
        return s;
    }();
    return s;
}

// Clearing first lets BM_bind call this on the same cube in every pass without definitions piling
// up. The dimension and fact names must match the column names in source(), and the formula refers
// to the two facts by those names.
void define(pivot::Cube& cube)
{
    cube.clear();
    cube.addDimension("a", "Dział", 0, 0);
    cube.addDimension("b", "Rozdział", 0, 1);
    cube.addDimension("c", "Paragraf", 2, 0);
    cube.addFact("plan", "plan", 1, "Plan");
    cube.addFact("wyk", "wyk", 1, "Wykonanie");
    cube.addCalculatedFact("pr", "wyk/plan*100", "%");
}

void BM_bind(benchmark::State& state)
{
    pivot::Cube cube;
    for (auto _ : state) {
        define(cube);
        cube.bind(source());
        benchmark::DoNotOptimize(cube.table().rowCount());
    }
}
BENCHMARK(BM_bind)->Unit(benchmark::kMillisecond);

// One cube, defined and bound on the first call, serves BM_rearrange and BM_screenOfData. Whoever
// changes its arrangement must put it back, or the next benchmark measures a different table.
pivot::Cube& bound()
{
    static pivot::Cube cube;
    static bool once = [] {
        define(cube);
        cube.bind(source());
        return true;
    }();
    (void)once;
    return cube;
}

void BM_rearrange(benchmark::State& state)
{
    pivot::Cube& cube = bound();
    const int which = int(state.range(0));
    // Raised before the switch, so the first pass is odd and applies the change, the second is
    // even and takes it back. Cases 0, 1, 2 and 4 thus alter the cube in every pass instead of
    // repeating a setting it already has.
    int n = 0;
    for (auto _ : state) {
        ++n;
        switch (which) {
        case 0:  // a dimension moved between rows and columns
            cube.moveDimension("c", n % 2 ? pivot::ColumnArea : pivot::OutsideArea, 0);
            break;
        case 1:
            cube.setFilteredValues("a", n % 2 ? QStringList{"Dział 3", "Dział 17"} : QStringList{});
            break;
        case 2:
            cube.setTransposed(n % 2);
            break;
        case 3:
            cube.tot();
            break;
        case 4:  // all three on the rows: a leaf for almost every source row
            cube.moveDimension("c", n % 2 ? pivot::RowArea : pivot::OutsideArea, 2);
            break;
        }
        benchmark::DoNotOptimize(cube.table().rowCount());
    }
    // An odd number of passes ends with the change still applied: after three passes of case 1,
    // Dział 3 and Dział 17 are still filtered. The shared cube is therefore reset here, whichever
    // case ran.
    cube.moveDimension("c", pivot::OutsideArea, 0);
    cube.setFilteredValues("a", {});
    cube.setTransposed(false);
    cube.setTotals(true);
}
BENCHMARK(BM_rearrange)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_screenOfData(benchmark::State& state)
{
    pivot::Cube& cube = bound();
    // With the paragraphs across the columns the table is wide enough for the 15 columns read
    // below. The move is made before the loop, so it isn't timed.
    cube.moveDimension("c", pivot::ColumnArea, 0);
    pivot::Model model(cube);
    // Reading starts halfway down: a table of 1,000 rows would give rows 500 to 539. One pass is
    // 40 * 15 = 600 calls of data(), and the reported time is for all of them.
    const int top = cube.table().rowCount() / 2;
    state.counters["rows"] = cube.table().rowCount();
    for (auto _ : state)
        for (int r = top; r < top + 40; ++r)
            for (int c = 0; c < 15; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    cube.moveDimension("c", pivot::OutsideArea, 0);
}
BENCHMARK(BM_screenOfData)->Unit(benchmark::kMicrosecond);

// A budget of bills x 10,000 outlay entries over 400 rozdziały and 160 paragraphs.
struct Budget : benchdata::DataFile {

    // Fills the file in one transaction, committed at the end. Classifications come first because
    // the entries refer to them by the ids the inserts return.
    explicit Budget(int bills)
    {
        useClassificationTables();
        db::Connection& c = *app.dataConnection;
        c.beginTrans();
        const std::vector<std::int32_t> subs = benchdata::addRozdzialy(c, 40, 10).ids;
        std::vector<std::int32_t> pars;
        for (int p = 0; p < 160; ++p) {
            c.execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                     "Par_woj, par_outlays, par_invest) values (?, ?, 0, 0, 0, 0, -1, ?)"),
                      {QString::number(4000 + p), QStringLiteral("Paragraf"), 1 + p % 2});
            pars.push_back(std::int32_t(c.lastInsertId()));
        }
        app.currentBudgetId = benchdata::addBudget(c, QStringLiteral("Duży"), 2026);
        const int positions = int(subs.size() * pars.size());
        for (int b = 0; b < bills; ++b) {
            // Resolutions are a week apart, so with 20 of them the last is dated 14 May 2026,
            // still within the budget's year.
            const std::int32_t bill = benchdata::addBill(c, app.currentBudgetId, QString::number(b + 1),
                                                         JetDate::fromDate(QDate(2026, 1, 1).addDays(b * 7)));
            for (int i = 0; i < 10000; ++i) {
                // There are 400 * 160 = 64,000 positions. As 7 shares no factor with that number,
                // the 10,000 entries of one bill all fall on different positions. The second bill
                // starts at 1009, which is rozdział index 6 (1009 / 160) and paragraph index 49
                // (1009 % 160).
                const int pos = (i * 7 + b * 1009) % positions;
                c.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, ent_outlay, "
                                         "ent_value_own, ent_value_del, ent_value_agr) values (?, ?, ?, 0, -1, ?, ?, 0)"),
                          {bill, subs[size_t(pos / int(pars.size()))], pars[size_t(pos % int(pars.size()))],
                           Currency::fromUnits(1234567 + i), Currency::fromUnits(i)});
            }
        }
        c.commitTrans();
    }
};

void BM_plainOutlaySource(benchmark::State& state)
{
    const int bills = int(state.range(0));
    // Called once per argument (fixed iterations), so the budget is built once for each.
    auto b = std::make_unique<Budget>(bills);
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        // The stopwatch stops before the source goes out of scope, so freeing its rows is left out
        // of the mean that is reported below, though not out of the library's own time.
        watch.start();
        const pivot::Source s = olapsources::read(b->app, true, olapsources::Detail::None);
        watch.stop();
        benchmark::DoNotOptimize(s.rows.size());
    }
    state.counters["entries"] = bills * 10000;
    // Against the engine's part of it on 100,000 entries.
    yardstick::report(state, "source" + std::to_string(bills), watch.meanMs(), bills == 10 ? "queryOnly" : "",
                      "vsQuery");
}

// The database's part of it.
void BM_plainOutlayQueryOnly(benchmark::State& state)
{
    Budget b(10);
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        // Runs the statement with the same arguments as BM_plainOutlaySource and only steps
        // through the rows. The gap between the two means is what reading the fields and building
        // the source cost.
        db::Recordset rs = b.app.dataConnection->openRecordset(olapsources::sql(b.app, true, olapsources::Detail::None),
                                                              db::CursorType::ForwardOnly, {db::Value(b.app.currentBudgetId)});
        int n = 0;
        for (; !rs.eof(); rs.moveNext())
            ++n;
        watch.stop();
        benchmark::DoNotOptimize(n);
    }
    yardstick::report(state, "queryOnly", watch.meanMs());
}
// Registered ahead of BM_plainOutlaySource because benchmarks run in order of registration, and
// the source's report names "queryOnly" as its baseline. The budget here has 10 bills, so only the
// source's run with 10 is compared with it.
BENCHMARK(BM_plainOutlayQueryOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_plainOutlaySource)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
