// The open budget's entries in memory at the size of a large budget: loading 100,000
// entries, the amounts after changes of every position as of one date, storing 10,000
// new entries; and a dictionary look-up by symbol.

#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "library/EntryStorage.h"
#include "platform/db/Connection.h"

#include "BenchData.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Bills = 50;
constexpr int Rozdzialy = 400;
constexpr int Paragraphs = 250;
constexpr int EntriesPerBill = 2000;  // 50 x 2000 = 100,000 entries

struct Budget : benchdata::DataFile {
    std::int32_t budgetId = 0;
    std::vector<std::int32_t> subIds, funOfSub, parIds;
    JetDate lastDate;

    Budget()
    {
        useClassificationTables();
        db::Connection& c = *app.dataConnection;

        c.beginTrans();
        benchdata::PlainRozdzialy rozdzialy = benchdata::addPlainRozdzialy(c, 40, Rozdzialy);
        subIds = std::move(rozdzialy.ids);
        funOfSub = std::move(rozdzialy.functionIds);
        for (int p = 0; p < Paragraphs; ++p) {
            c.execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                     "Par_woj, par_outlays) values (?, ?, 0, 0, 0, 0, ?)"),
                      {QString::number(100 + p), QStringLiteral("Paragraf"), p % 3 != 0});
            parIds.push_back(std::int32_t(c.lastInsertId()));
        }
        budgetId = benchdata::addBudget(c, QStringLiteral("Duży"), 2003);
        for (int b = 0; b < Bills; ++b) {
            lastDate = JetDate::fromDate(QDate(2003, 1, 1).addDays(b * 7));
            const std::int32_t bill = addBill(lastDate);
            for (int i = 0; i < EntriesPerBill; ++i) {
                const int pos = (i * 7919 + b * 104729) % (Rozdzialy * Paragraphs);
                const int p = pos % Paragraphs;
                c.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, "
                                         "ent_outlay, ent_value_own, ent_value_del, ent_value_agr) "
                                         "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {bill, subIds[std::size_t(pos / Paragraphs)], parIds[std::size_t(p)], i % 3, p % 3 != 0,
                           Currency::fromUnits(1234567 + i), Currency::fromUnits(i), Currency()});
            }
        }
        c.commitTrans();
        PopulateDictionaries(app, QStringLiteral("all"));
    }

    std::int32_t addBill(JetDate date) { return benchdata::addBill(*app.dataConnection, budgetId, QStringLiteral("U"), date); }
};

Budget& budget()
{
    static Budget b;
    return b;
}

void BM_updateBudArr(benchmark::State& state)
{
    Budget& b = budget();
    for (auto _ : state) {
        updateBudArr(b.app, b.budgetId);
        benchmark::DoNotOptimize(b.app.budArr.size());
    }
    state.counters["entries"] = double(b.app.budArr.size());
    state.counters["memory_MB"] = double(b.app.budArr.memoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_updateBudArr)->Unit(benchmark::kMillisecond);

// Every position's figures as the entry editor asks for them: paragraph, rozdział and
// dział of each entry, as of one date that no earlier question used.
void BM_valuesOfEveryPosition(benchmark::State& state)
{
    Budget& b = budget();
    updateBudArr(b.app, b.budgetId);
    std::int64_t round = 0;
    for (auto _ : state) {
        const JetDate asOf(b.lastDate.days() + double(++round) / 1e6);
        Currency total;
        for (const budArrEntry& e : b.app.budArr) {
            paragraphRecord par;
            par.par_id = e.ent_par;
            subFunctionRecord sub;
            sub.sub_id = e.ent_sub;
            functionRecord fun;
            fun.fun_id = e.sub_function;
            const std::int16_t side = e.ent_outlay ? -1 : 0;
            total += getParValue(b.app, par, e.ent_sufix, sub, asOf);
            total += getSubFunValue(b.app, sub, side, asOf);
            total += getFunValue(b.app, fun, side, asOf);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["positions"] = double(b.app.budArr.size());
}
BENCHMARK(BM_valuesOfEveryPosition)->Unit(benchmark::kMillisecond);

// Entries of new positions in a new resolution, one call each. In one transaction (as a
// caller that stores many entries at once brings them), the figure is the routine's own
// cost; with every call committed on its own (the entry editor's case) it is bounded by
// the disk's flush of each commit, which the files need so that no stored entry is lost.
void addNewPositions(benchmark::State& state, int calls, bool oneTransaction)
{
    Budget& b = budget();
    updateBudArr(b.app, b.budgetId);
    for (auto _ : state) {
        state.PauseTiming();
        const JetDate date = JetDate::fromDate(QDate(2003, 12, 31));
        const std::int32_t bill = b.addBill(date);
        state.ResumeTiming();
        if (oneTransaction)
            b.app.dataConnection->beginTrans();
        for (int i = 0; i < calls; ++i) {
            paragraphRecord par;
            par.par_id = b.parIds[std::size_t(i % Paragraphs)];
            subFunctionRecord sub;
            sub.sub_id = b.subIds[std::size_t(i / Paragraphs)];
            sub.sub_function = b.funOfSub[std::size_t(i / Paragraphs)];
            const std::int32_t id = addItemToDatabase(b.app, par, sub, 0, {Currency::fromZloty(i), {}, {}}, bill,
                                                      -1, date, false);
            if (id == 0)
                state.SkipWithError("addItemToDatabase wrote nothing");
        }
        if (oneTransaction)
            b.app.dataConnection->commitTrans();
    }
    state.counters["calls"] = calls;
    state.counters["entries_after"] = double(b.app.budArr.size());
}

void BM_addItemToDatabase10000(benchmark::State& state) { addNewPositions(state, 10000, true); }
BENCHMARK(BM_addItemToDatabase10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_addItemToDatabase500Committed(benchmark::State& state) { addNewPositions(state, 500, false); }
BENCHMARK(BM_addItemToDatabase500Committed)->Unit(benchmark::kMillisecond)->Iterations(1);

// A look-up by symbol among dictionaries larger than the whole classification of a year
// (some 2,000 paragraphs of both sides and 700 rozdziały).
void BM_lookupBySymbol(benchmark::State& state)
{
    static AppState app;
    static std::vector<QString> symbols;
    if (symbols.empty()) {
        for (int i = 0; i < 5000; ++i) {
            paragraphRecord p;
            p.par_id = i + 1;
            p.par_symbol = QString::number(100 + i % 2500);
            p.par_outlays = i >= 2500;
            app.paragraphDict.append(p);
            subFunctionRecord r;
            r.sub_id = i + 1;
            r.sub_symbol = QString::number(10000 + i);
            app.subFunctionDict.append(r);
            symbols.push_back(p.par_symbol);
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const QString& symbol = symbols[i++ % symbols.size()];
        benchmark::DoNotOptimize(getPar(app, symbol, -1).par_id);
    }
}
BENCHMARK(BM_lookupBySymbol)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
