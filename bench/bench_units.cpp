// The unit entry window on a budget of 100,000 unit amounts over 20 resolutions and 50 units:
// the tree of a unit with 2,000 positions in the resolution, the load of every unit's amounts
// after changes, and one save of a position with its store.

#include "platform/combo/MultiColumnCombo.h"
#include "platform/db/Connection.h"
#include "platform/ui/Ui.h"
#include "widgets/AmountBox.h"
#include "units/UnitEntries.h"
#include "units/frmBillUnits.h"

#include "BenchData.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int Functions = 40;
constexpr int SubsPerFunction = 10;
constexpr int Paragraphs = 250;
constexpr int Bills = 20;
constexpr int Units = 50;
// The first unit is filled differently: the other 49 units give 49 x 20 x 100 = 98,000 rows, and
// its own 2,000 bring the total to 100,000.
constexpr int RowsPerBillAndUnit = 100;  // 20 x 50 x 100 = 100,000
// Bills are a week apart from 1 January 2005, so number 19 is dated 133 days later, 14 May.
constexpr int EditedBill = 19;  // the last: every amount counts up to its day
constexpr int UnitPositions = 2000;  // the measured unit in the edited resolution

// The data file all three benchmarks work on, filled by the constructor. The ids and symbols kept
// here are what the benchmarks use to open the window and choose positions.
struct Budget : benchdata::DataFile {
    std::int32_t budgetId = 0;
    std::int32_t billId = 0;
    JetDate billDate;
    std::int32_t unitId = 0;
    std::vector<QString> subSymbols;
    std::vector<QString> outlayParagraphs;

    Budget()
    {
        useClassificationTables(true);
        app.currentBudgetYear = 2005;
        db::Connection& c = *app.dataConnection;
        // Adding a column that exists is an SQL error, so this relies on a data file that does not
        // have unt_years yet.
        c.execute(QStringLiteral("ALTER TABLE units ADD COLUMN unt_years VARCHAR(255)"));

        c.beginTrans();
        subSymbols = benchdata::addRozdzialy(c, Functions, SubsPerFunction).symbols;
        outlayParagraphs = benchdata::addParagraphs(c, Paragraphs).outlaySymbols;
        std::vector<std::int32_t> units;
        for (int u = 0; u < Units; ++u) {
            c.execute(QStringLiteral("insert into units (unt_name) values (?)"),
                      {QStringLiteral("Jednostka %1").arg(u, 2, 10, QLatin1Char('0'))});
            // The id has to be read right after its own insert, before another one replaces it.
            units.push_back(std::int32_t(c.lastInsertId()));
        }
        unitId = units[0];
        budgetId = benchdata::addBudget(c, QStringLiteral("Duży"), 2005);
        app.currentBudgetId = budgetId;
        const int positions = int(subSymbols.size() * outlayParagraphs.size());
        // Turns a position number into a sub and a paragraph, the sub changing fastest: with 400
        // sub symbols, pos 1205 is sub 5 of paragraph 3. pos must be below positions, or the
        // paragraph index runs past the vector.
        auto add = [&](std::int32_t bill, std::int32_t unit, int pos, int i) {
            const QString& sub = subSymbols[std::size_t(pos % int(subSymbols.size()))];
            const QString& par = outlayParagraphs[std::size_t(pos / int(subSymbols.size()))];
            c.execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                     "utm_outlays, utm_value_own, utm_value_del, utm_value_agr) "
                                     "values (?, ?, ?, ?, 0, -1, ?, ?, 0)"),
                      {bill, unit, sub, par, Currency::fromUnits(1234567 + i), Currency::fromUnits(i)});
        };
        for (int b = 0; b < Bills; ++b) {
            const JetDate date = JetDate::fromDate(QDate(2005, 1, 1).addDays(b * 7));
            const std::int32_t bill = benchdata::addBill(c, budgetId, QString::number(b + 1), date);
            if (b == EditedBill) {
                billId = bill;
                billDate = date;
            }
            for (int u = 0; u < Units; ++u) {
                // The measured unit has all its rows in the edited resolution.
                if (u == 0) {
                    // i * 13 stays below 26,000, so with 100,000 positions the 2,000 rows all fall
                    // on different ones.
                    if (b == EditedBill)
                        for (int i = 0; i < UnitPositions; ++i)
                            add(bill, units[0], i * 13 % positions, i);
                    continue;
                }
                // The bill and unit offsets spread the rows over the budget: i = 10, b = 2, u = 3
                // gives 70 + 2018 + 393 = position 2481.
                for (int i = 0; i < RowsPerBillAndUnit; ++i)
                    add(bill, units[std::size_t(u)], (i * 7 + b * 1009 + u * 131) % positions, i);
            }
        }
        c.commitTrans();
        // Comes after the commit, when the symbols and the budget are all in the file.
        benchdata::loadDictionaries(app, budgetId);
    }
};

Budget& budget()
{
    // One instance serves the whole run, because the library may call a benchmark function several
    // times to settle its iteration count. Rows saved by BM_saveUnitEntry therefore stay in it.
    static Budget b;
    return b;
}

frmBillUnits* openWindow(Budget& b)
{
    frmBillUnits* f = frmBillUnits::showForm(b.app, nullptr, b.billId, b.billDate, 2, QStringLiteral("15"));
    f->tbTab->setCurrentIndex(1);
    // The unit is looked up by its id and not by its place in the list, so the order of the list
    // does not matter.
    f->cboUnits->setCurrentIndex(f->cboUnits->findData(b.unitId));
    return f;
}

void closeForm(frmBillUnits* f)
{
    f->cmdClose_Click();
    // No event loop runs here, so a window released with deleteLater would stay alive until the
    // end; this call carries out the deletion now. f must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_populateList(benchmark::State& state)
{
    Budget& b = budget();
    frmBillUnits* f = openWindow(b);
    for (auto _ : state)
        f->populateList();
    // Counts top-level items only, not the entries nested under them.
    state.counters["rows"] = f->lstEntries->topLevelItemCount();
    closeForm(f);
}
BENCHMARK(BM_populateList)->Unit(benchmark::kMillisecond);

void BM_Initialize_arrBillUntValues(benchmark::State& state)
{
    Budget& b = budget();
    // The same object is loaded again in every iteration, as a window does that refreshes its
    // amounts.
    units::UnitAmounts amounts;
    for (auto _ : state)
        amounts.load(*b.app.dataConnection, b.budgetId, b.billId, b.billDate);
    state.counters["elements"] = double(amounts.elements().size());
}
BENCHMARK(BM_Initialize_arrBillUntValues)->Unit(benchmark::kMillisecond);

// Saves of positions the unit has and has not, in mode 2 (the entry moved too), commit included.
void BM_saveUnitEntry(benchmark::State& state)
{
    Budget& b = budget();
    ui::ScriptedService ui;
    // Installed before the window opens, so that the scripted service is in place for everything
    // the form does.
    ui::ScopedService scoped(ui);
    frmBillUnits* f = openWindow(b);
    f->populateList();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString sub = b.subSymbols[std::size_t(n % int(b.subSymbols.size()))];
        f->cboFunctions->setText(sub.left(3));
        f->cboSubFunctions->setText(sub);
        // With 400 sub symbols the 200 saves all use the first paragraph and a new sub each time.
        // Of these, n = 0, 13, 26 up to 195 meet rows the constructor stored, 16 in all; the
        // others are new positions.
        f->cboParagraphs->setText(b.outlayParagraphs[std::size_t(n / int(b.subSymbols.size()) % 40)]);
        f->txtSufix->setText(QStringLiteral("0"));
        f->values->own()->setText(QString::number(1000 + n));
        ++n;
        state.ResumeTiming();
        f->cmdAdd_Click();
    }
    state.counters["elements"] = double(f->arrBillUntValues().elements().size());
    closeForm(f);
}
// The count is fixed because every save adds to the shared data, and a count chosen by the library
// would change the mix of new and existing positions.
BENCHMARK(BM_saveUnitEntry)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) { return benchdata::runWithWidgets(argc, argv); }
