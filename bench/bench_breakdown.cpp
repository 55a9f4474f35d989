// The split views of the entry editor on a budget of 100,000 entries with 100,000 task rows
// and 100,000 unit rows (and on half of it, a resolution of 5,000 entries in a budget of
// 50,000): entering the task view and the unit view (sums, cache, drawing, colours), with
// the full size's ratio to the half, a click on a paragraf row there, and the task panel's
// OK with its store.

#include "entries/BreakdownPanel.h"
#include "entries/frmBillEdit.h"
#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"
#include "widgets/AmountBox.h"

#include "BenchData.h"
#include "Yardstick.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QTabBar>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Drives the real entry editor through its handlers and times what a user would wait for in the
// split views. Budget extends the shared test budget with split rows, openEditor brings up a form
// with a paragraf selected, and view switches its tabs. The benchmarks then time a tab change, a
// click or an OK on that form, and closeForm destroys it before the function returns. No event
// loop runs in between, so handlers are called directly and deferred deletions are carried out by
// hand.
constexpr int EntriesPerBillAtHalf = 5000;  // full size: 10 x 10,000 = 100,000 entries

// The base class writes the resolutions and their entries first, and perBill is set before the
// constructor body, so addBreakdown can use both. finish() is left until the split rows are
// committed.
struct Budget : benchdata::EditedBudget {
    explicit Budget(int scale) : EditedBudget(EntriesPerBillAtHalf * scale), perBill(EntriesPerBillAtHalf * scale)
    {
        // Matches the '2005' that addBreakdown writes into unt_years for the units.
        app.currentBudgetYear = 2005;
        db::Connection& c = *app.dataConnection;
        c.beginTrans();
        addBreakdown(c);
        c.commitTrans();
        finish();
    }
    // 100,000 task rows and 100,000 unit rows over the budget's resolutions, one of each per
    // entry of the edited resolution among them; 200 tasks of the outlays, 200 units.
    void addBreakdown(db::Connection& c)
    {
        c.execute(QStringLiteral("ALTER TABLE units ADD COLUMN unt_years VARCHAR(255)"));
        for (int t = 0; t < 200; ++t) {
            // The number is padded to three digits so that sorting by name follows the order of
            // insertion: "Zadanie 009" comes before "Zadanie 010", while unpadded "10" would sort
            // before "9".
            c.execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name) values (?, -1, ?)"),
                      {budgetId, QStringLiteral("Zadanie %1").arg(t, 3, 10, QLatin1Char('0'))});
            taskIds.push_back(std::int32_t(c.lastInsertId()));
            c.execute(QStringLiteral("insert into units (unt_name, unt_years) values (?, '2005')"),
                      {QStringLiteral("Jednostka %1").arg(t, 3, 10, QLatin1Char('0'))});
            unitIds.push_back(std::int32_t(c.lastInsertId()));
        }
        db::Recordset rs = c.openRecordset(QStringLiteral("select bl_id from bills where bl_budget=? order by bl_id"),
                                           db::CursorType::ForwardOnly, {budgetId});
        // The ids are read out completely before the inserts begin, and their order fixes the b
        // used below to rotate tasks and units.
        std::vector<std::int32_t> bills;
        for (; !rs.eof(); rs.moveNext())
            bills.push_back(std::int32_t(rs.field(0).toLong()));
        for (std::size_t b = 0; b < bills.size(); ++b)
            for (int i = 0; i < perBill; ++i) {
                // Rozdział runs fastest and the paragraph moves on after each full round. With 100
                // rozdziały, i = 250 gives rozdział index 50 and paragraph index 2. All
                // resolutions therefore cover the same positions.
                const int s = i % int(subIds.size());
                const QString par = outlayParagraphs[std::size_t(i / int(subIds.size())) % outlayParagraphs.size()];
                const db::Params common{bills[b], subSymbols[std::size_t(s)], par};
                // Adding b shifts the task by one per resolution, so a position meets a different
                // task in each of the ten: i = 199 takes task index 199 in the first and 200 % 200
                // = 0 in the second. Units rotate the same way.
                c.execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, "
                                         "itm_value_own, itm_value_del, itm_value_agr) values (?, ?, ?, ?, 0, ?, 0, 0)"),
                          {bills[b], taskIds[std::size_t(i + int(b)) % taskIds.size()], subSymbols[std::size_t(s)], par,
                           Currency::fromUnits(1000000 + i)});
                c.execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                         "utm_outlays, utm_value_own, utm_value_del, utm_value_agr) "
                                         "values (?, ?, ?, ?, 0, -1, ?, 0, 0)"),
                          {bills[b], unitIds[std::size_t(i + int(b)) % unitIds.size()], subSymbols[std::size_t(s)], par,
                           Currency::fromUnits(1000000 + i)});
            }
    }

    std::vector<std::int32_t> taskIds, unitIds;
    int perBill;
};

// 1 the half size, 2 the full.
Budget& budget(int scale = 2) { return benchdata::ofScale<Budget>(scale); }

// Opens the form and selects the first row whose key starts with P, since a paragraf row is the
// kind that has a split to show. If there is none, the click handler still runs, with no selection
// made here.
frmBillEdit* openEditor(Budget& b)
{
    frmBillEdit* f = frmBillEdit::showForm(b.app, nullptr, b.billId, b.billDate, true, QStringLiteral("6"));
    // A paragraf row with its split.
    for (int i = 0; i < f->lstEntries->topLevelItemCount(); ++i)
        if (frmBillEdit::keyOf(f->lstEntries->topLevelItem(i)).startsWith(u'P')) {
            f->lstEntries->setCurrentItem(f->lstEntries->topLevelItem(i));
            f->lstEntries->topLevelItem(i)->setSelected(true);
            break;
        }
    // Called by hand after the selection is set, because the handler stands for the user's click
    // and works on the current row.
    f->lstEntries_ItemClick();
    return f;
}

// Ends the life of the form; f must not be used afterwards.
void closeForm(frmBillEdit* f)
{
    f->c_Click();
    // Objects released with deleteLater go only when their event is delivered. Without this line
    // they would linger into the next benchmark, as no event loop runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tab 0 is the plain entry list, 1 the task view and 2 the unit view. Setting the index comes
// first, so the handler finds the new tab current.
void view(frmBillEdit* f, int tab)
{
    f->tbTab->setCurrentIndex(tab);
    f->tbTab_Click();
}

// Every entry into the view reads its cache afresh, as the first one does.
void enterView(benchmark::State& state, int tab, const char* name)
{
    const int scale = int(state.range(0));
    Budget& b = budget(scale);
    // The variable shares its name with the namespace; in ui::ScopedService the part before :: is
    // still looked up as a namespace. The service has to stand from before the form opens until it
    // is closed.
    ui::ScriptedService ui;
    ui::ScopedService scoped(ui);
    frmBillEdit* f = openEditor(b);
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        // Going back to tab 0 and marking both caches for reopening is preparation, so it stays
        // off the clock. Without the marks, later passes could reuse the cache of the first.
        state.PauseTiming();
        view(f, 0);
        f->reopenBreakdownRst.tasks = f->reopenBreakdownRst.units = true;
        state.ResumeTiming();
        watch.start();
        view(f, tab);
        watch.stop();
    }
    state.counters["entries"] = double(f->lstEntries->topLevelItemCount());
    // Counts one kind of split only: 10,000 x 10 = 100,000 at full size.
    state.counters["splitRows"] = double(b.perBill * Budget::Bills);
    // The full size is compared with the same view at half size, "task2" with "task1", which needs
    // Arg(1) to have run first.
    yardstick::report(state, std::string(name) + std::to_string(scale), watch.meanMs(),
                      scale == 2 ? std::string(name) + "1" : std::string(), "vsHalf");
    closeForm(f);
}

void BM_enterTaskView(benchmark::State& state)
{
    enterView(state, 1, "task");
}
BENCHMARK(BM_enterTaskView)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_enterUnitView(benchmark::State& state)
{
    enterView(state, 2, "unit");
}
BENCHMARK(BM_enterUnitView)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_clickParagraf(benchmark::State& state)
{
    Budget& b = budget();
    ui::ScriptedService ui;
    ui::ScopedService scoped(ui);
    frmBillEdit* f = openEditor(b);
    view(f, 1);
    // Gathered after the switch to the task view. These are bare pointers into lstEntries, valid
    // only while the list is not refilled.
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < f->lstEntries->topLevelItemCount(); ++i)
        if (frmBillEdit::keyOf(f->lstEntries->topLevelItem(i)).startsWith(u'P'))
            rows.push_back(f->lstEntries->topLevelItem(i));
    std::size_t n = 0;
    for (auto _ : state) {
        // Steps through the list 37 rows at a time (0, 37, 74 and so on, wrapping round), so
        // successive clicks land on distant rows. The list must hold at least one paragraf row, or
        // the remainder has no divisor.
        QTreeWidgetItem* row = rows[n++ * 37 % rows.size()];
        f->lstEntries->clearSelection();
        f->lstEntries->setCurrentItem(row);
        row->setSelected(true);
        f->lstEntries_ItemClick();
    }
    // The number of split lines left by the last click, not a sum over all clicks.
    state.counters["lines"] = f->lstTasks->topLevelItemCount();
    closeForm(f);
}
BENCHMARK(BM_clickParagraf)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_okTask(benchmark::State& state)
{
    Budget& b = budget();
    ui::ScriptedService ui;
    ui::ScopedService scoped(ui);
    frmBillEdit* f = openEditor(b);
    view(f, 1);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Index 0 is passed over, so the index runs from 1 to 200. The 100 iterations take 1 to
        // 100, a different choice on each OK, all for the paragraf selected in openEditor.
        f->cboTasks->setCurrentIndex(1 + n++ % 200);
        f->tasks->cbo_Click();
        f->values[1]->own()->setText(QStringLiteral("1,5"));
        // The other two amounts are emptied on each pass so that nothing left in the boxes is
        // stored along with the own amount.
        f->values[1]->del()->setText(QString());
        f->values[1]->agr()->setText(QString());
        // Only the OK with its store is timed; filling the panel is not.
        state.ResumeTiming();
        f->cmdInsertTask_Click();
    }
    closeForm(f);
}
BENCHMARK(BM_okTask)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

// The forms are widgets and need a QApplication before they are created, which the library's stock
// main does not provide.
int main(int argc, char** argv) { return benchdata::runWithWidgets(argc, argv); }
