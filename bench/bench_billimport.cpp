// Storing a resolution file of 100,000 positions: every symbol known, and every position
// with a rozdział of its own that the classification does not have. The second must not be
// slower by more than the cost of listing the unknown symbols.

#include "exports/bill.h"
#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "platform/db/Connection.h"

#include "BenchData.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

constexpr int Positions = 100000;

struct Budget : benchdata::DataFile {
    std::int32_t budgetId = 0;

    Budget()
    {
        useClassificationTables();
        db::Connection& c = *app.dataConnection;
        c.execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values ('750', 'Dział', 0)"));
        const auto fun = std::int32_t(c.lastInsertId());
        c.execute(QStringLiteral("insert into subFunctions (sub_function, sub_symbol, sub_desc, sub_disabled) "
                                 "values (?, 'R7502', 'Rozdział', 0)"),
                  {fun});
        c.execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                 "Par_woj, par_outlays) values ('P42', 'Paragraf', 0, 0, 0, 0, -1)"));
        budgetId = benchdata::addBudget(c, QStringLiteral("Duży"), 2003);
        PopulateDictionaries(app, QStringLiteral("all"));
        if (getSubFun(app, QStringLiteral("R7502")).sub_id == 0 || getPar(app, QStringLiteral("P42"), -1).par_id == 0)
            throw std::runtime_error("the known symbols are not in the dictionaries");
    }
};

Budget& budget()
{
    static Budget b;
    return b;
}

// Rozdział symbols of five characters that no classification has: "U" and four base-36 digits.
QString unknownRozdzial(int i)
{
    return QStringLiteral("U") + QString::number(i, 36).rightJustified(4, u'0').toUpper();
}

void BM_storeResolutionFile(benchmark::State& state)
{
    Budget& b = budget();
    const bool known = state.range(0) == 1;
    std::vector<billItem> items(Positions);
    for (int i = 0; i < Positions; ++i) {
        items[std::size_t(i)].Typ = 2;
        items[std::size_t(i)].Rozdzial = known ? QStringLiteral("R7502") : unknownRozdzial(i);
        items[std::size_t(i)].Paragraf = QStringLiteral("P420");
        items[std::size_t(i)].Wlasne = Currency::fromUnits(10000 + i);
    }
    std::int32_t failed = 0;
    for (auto _ : state) {
        bill document(b.app);
        document.numer = QStringLiteral("I/1/03");
        document.data_podjecia = JetDate::fromDate(QDate(2003, 2, 1));
        document.billItems = items;
        std::int32_t billId = 0;
        failed = document.saveToDatabase(billId, b.budgetId);
        if (billId == 0)
            state.SkipWithError("the resolution was not stored");
        benchmark::DoNotOptimize(document.unknownSymbols().size());
    }
    state.counters["positions"] = Positions;
    state.counters["failed_lookups"] = failed;
}
BENCHMARK(BM_storeResolutionFile)->ArgName("known")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
