// The revenues editor's list and the plan report on one budget of 2,000 resolutions and
// 100,000 revenue and disbursement rows: each list row's amount after changes sums its
// paragraph over the budget.

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "platform/db/Connection.h"
#include "library/RptSettings.h"
#include "revenues/PrzychItems.h"
#include "revenues/frmPrzych.h"
#include "revenues/rptPrzychRozch.h"

#include "BenchData.h"

#include <QDate>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int Bills = 2000;
constexpr int ParagraphsPerSide = 25;  // every resolution has a row of each: 2,000 x 50

// A data file filled with one budget. billId and billDate name the resolution in the middle, the
// one the editor is opened on.
struct Budget : benchdata::DataFile {
    std::int32_t billId = 0;
    JetDate billDate;

    Budget()
    {
        db::Connection& c = *app.dataConnection;

        // One transaction for the whole fill; a commit for each of the 100,000 rows would dominate
        // the start.
        c.beginTrans();
        std::vector<std::int32_t> pars;
        for (int side = 0; side < 2; ++side)
            for (int p = 0; p < ParagraphsPerSide; ++p) {
                // The first side gets the symbols 900 to 924 and the second 950 to 974, so the two
                // never collide.
                const QString symbol = QString::number(900 + side * 50 + p);
                c.execute(QStringLiteral("insert into paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) values (?, ?, ?)"),
                          {symbol, QStringLiteral("Paragraf ") + symbol, side == 1});
                pars.push_back(std::int32_t(c.lastInsertId()));
            }
        app.currentBudgetId = benchdata::addBudget(c, QStringLiteral("Plan"), 2005);
        const QDate first(2005, 1, 1);
        for (int b = 0; b < Bills; ++b) {
            // Integer division spreads the resolutions over 2005 in rising order: b = 0 falls on 1
            // January, 1000 on 2 July and 1999 on 31 December.
            const JetDate date = JetDate::fromDate(first.addDays(b * 365 / Bills));
            const std::int32_t bill = benchdata::addBill(c, app.currentBudgetId, QString::number(b + 1), date);
            // b = 1000 carries the number 1001, which BM_refreshList passes to the form; a change
            // of Bills has to be followed there.
            if (b == Bills / 2) {
                billId = bill;
                billDate = date;
            }
            // p stays below 1000, so each row has its own amount: b = 3 and p = 7 give 3007 units.
            for (std::size_t p = 0; p < pars.size(); ++p)
                c.execute(QStringLiteral("insert into przychItems (pitm_bill, pitm_par, pitm_value) values (?, ?, ?)"),
                          {bill, pars[p], Currency::fromUnits(std::int64_t(b * 1000 + p))});
        }
        c.commitTrans();
        // Comes after the inserts, since the paragraphs were written straight to the table.
        PopulateDictionaries(app, QStringLiteral("paragraphsPrzych"));
    }
};

Budget& budget()
{
    static Budget b;
    return b;
}

void BM_refreshList(benchmark::State& state)
{
    Budget& b = budget();
    // Opened once before the loop, so only the refresh is timed. The form has no parent to delete
    // it, hence the delete at the end.
    frmPrzych* f = frmPrzych::showForm(b.app, nullptr, b.billId, b.billDate, QStringLiteral("1001"));
    for (auto _ : state)
        f->refreshList();
    state.counters["rows"] = f->lst->topLevelItemCount();
    delete f;
}
BENCHMARK(BM_refreshList)->Unit(benchmark::kMillisecond);

void BM_planReport(benchmark::State& state)
{
    Budget& b = budget();
    rptSettingsRecord settings;
    settings.numberFormat = QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00");
    settings.sqlText = przych::PlanSql;
    for (auto _ : state) {
        // Constructed anew in each iteration, so the figure covers building the report as well as
        // running it.
        rptPrzychRozch r(*b.app.dataConnection, settings, przych::planParams(JetDate::fromDate(QDate(2005, 12, 31)),
                                                                             b.app.currentBudgetId));
        benchmark::DoNotOptimize(r.run().pages.size());
        state.counters["balance"] = r.balance.toDouble();
    }
}
BENCHMARK(BM_planReport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchdata::runWithWidgets(argc, argv); }
