// The split views of the entry editor on a budget of 100,000 entries with 100,000 task rows
// and 100,000 unit rows (and on half of it, a resolution of 5,000 entries in a budget of
// 50,000): entering the task view and the unit view (sums, cache, drawing, colours), with
// the full size's ratio to the half, a click on a paragraf row there, and the task panel's
// OK with its store.

#include "entries/BreakdownPanel.h"
#include "entries/frmBillEdit.h"
#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/AmountBox.h"

#include "Yardstick.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

constexpr int Functions = 40;
constexpr int SubsPerFunction = 10;
constexpr int Paragraphs = 250;
constexpr int Bills = 10;
constexpr int EntriesPerBillAtHalf = 5000;  // full size: 10 x 10,000 = 100,000 entries
constexpr int EditedBill = 5;

struct Budget {
    QTemporaryDir dir;
    AppState app;
    std::int32_t budgetId = 0;
    std::int32_t billId = 0;
    JetDate billDate;
    std::vector<QString> subSymbols;
    std::vector<QString> outlayParagraphs;
    std::vector<std::int32_t> subIds, parIds;
    std::vector<bool> parOutlay;

    explicit Budget(int scale) : perBill(EntriesPerBillAtHalf * scale)
    {
        errortrap::setLogFolder(dir.path());
        const QString path = dir.path() + QStringLiteral("/data.dat");
        if (!QFile::copy(QStringLiteral(WINTARO_DELIVERED_DIR "/data.dat"), path))
            throw std::runtime_error("no delivered data.dat in the build folder");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        app.dataConnection->open(db::connectionStringFor(path));
        app.tableParagraphs = QStringLiteral("paragraphs");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableFunctions = QStringLiteral("Functions");
        app.newClassification = true;
        db::Connection& c = *app.dataConnection;

        c.beginTrans();
        for (int f = 0; f < Functions; ++f) {
            const QString fun = QString::number(300 + f);
            c.execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values (?, ?, 0)"),
                      {fun, QStringLiteral("Dział ") + fun});
            const auto funId = std::int32_t(c.lastInsertId());
            for (int s = 0; s < SubsPerFunction; ++s) {
                const QString sub = fun + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
                c.execute(QStringLiteral("insert into subFunctions (sub_function, sub_symbol, sub_desc, sub_disabled) "
                                         "values (?, ?, ?, 0)"),
                          {funId, sub, QStringLiteral("Rozdział ") + sub});
                subIds.push_back(std::int32_t(c.lastInsertId()));
                subSymbols.push_back(sub);
            }
        }
        for (int p = 0; p < Paragraphs; ++p) {
            const QString par = QString::number(200 + p);
            const bool outlay = p % 3 != 0;
            c.execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                     "Par_woj, par_outlays) values (?, ?, 0, 0, 0, 0, ?)"),
                      {par, QStringLiteral("Paragraf ") + par, outlay});
            parIds.push_back(std::int32_t(c.lastInsertId()));
            parOutlay.push_back(outlay);
            if (outlay)
                outlayParagraphs.push_back(par);
        }
        c.execute(QStringLiteral("insert into budgets (bud_name, bud_year) values ('Duży', 2005)"));
        budgetId = std::int32_t(c.lastInsertId());
        app.currentBudgetId = budgetId;
        app.currentBudgetYear = 2005;
        const int positions = int(subIds.size()) * Paragraphs;
        for (int b = 0; b < Bills; ++b) {
            const JetDate date = JetDate::fromDate(QDate(2005, 1, 1).addDays(b * 7));
            c.execute(QStringLiteral("insert into bills (bl_budget, bl_number, bl_date, bl_type) values (?, ?, ?, 1)"),
                      {budgetId, QString::number(b + 1), date});
            const auto bill = std::int32_t(c.lastInsertId());
            if (b == EditedBill) {
                billId = bill;
                billDate = date;
            }
            std::vector<int> outlayIdx;
            for (int p = 0; p < Paragraphs; ++p)
                if (parOutlay[std::size_t(p)])
                    outlayIdx.push_back(p);
            for (int i = 0; i < perBill; ++i) {
                // Distinct positions within a resolution; the edited one holds outlays only.
                int s = 0, p = 0;
                if (b == EditedBill) {
                    s = i % int(subIds.size());
                    p = outlayIdx[std::size_t(i / int(subIds.size()))];
                } else {
                    const int pos = (i * 7 + b * 1009) % positions;
                    s = pos / Paragraphs;
                    p = pos % Paragraphs;
                }
                c.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, "
                                         "ent_outlay, ent_value_own, ent_value_del, ent_value_agr) "
                                         "values (?, ?, ?, 0, ?, ?, ?, ?)"),
                          {bill, subIds[std::size_t(s)], parIds[std::size_t(p)], bool(parOutlay[std::size_t(p)]),
                           Currency::fromUnits(1234567 + i), Currency::fromUnits(i), Currency()});
            }
        }
        addBreakdown(c);
        c.commitTrans();
        PopulateDictionaries(app, QStringLiteral("functions"));
        PopulateDictionaries(app, QStringLiteral("subfunctions"));
        PopulateDictionaries(app, QStringLiteral("paragraphs"));
        updateBudArr(app, budgetId);
    }
    // 100,000 task rows and 100,000 unit rows over the budget's resolutions, one of each per
    // entry of the edited resolution among them; 200 tasks of the outlays, 200 units.
    void addBreakdown(db::Connection& c)
    {
        c.execute(QStringLiteral("ALTER TABLE units ADD COLUMN unt_years VARCHAR(255)"));
        for (int t = 0; t < 200; ++t) {
            c.execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name) values (?, -1, ?)"),
                      {budgetId, QStringLiteral("Zadanie %1").arg(t, 3, 10, QLatin1Char('0'))});
            taskIds.push_back(std::int32_t(c.lastInsertId()));
            c.execute(QStringLiteral("insert into units (unt_name, unt_years) values (?, '2005')"),
                      {QStringLiteral("Jednostka %1").arg(t, 3, 10, QLatin1Char('0'))});
            unitIds.push_back(std::int32_t(c.lastInsertId()));
        }
        db::Recordset rs = c.openRecordset(QStringLiteral("select bl_id from bills where bl_budget=? order by bl_id"),
                                           db::CursorType::ForwardOnly, {budgetId});
        std::vector<std::int32_t> bills;
        for (; !rs.eof(); rs.moveNext())
            bills.push_back(std::int32_t(rs.field(0).toLong()));
        for (std::size_t b = 0; b < bills.size(); ++b)
            for (int i = 0; i < perBill; ++i) {
                const int s = i % int(subIds.size());
                const QString par = outlayParagraphs[std::size_t(i / int(subIds.size())) % outlayParagraphs.size()];
                const db::Params common{bills[b], subSymbols[std::size_t(s)], par};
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

    ~Budget() { errortrap::setLogFolder(QString()); }
};

// 1 the half size, 2 the full. Each is made on first use and goes before what it made.
Budget& budget(int scale = 2)
{
    if (scale == 1) {
        static Budget half(1);
        return half;
    }
    static Budget full(2);
    return full;
}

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
    f->lstEntries_ItemClick();
    return f;
}

void closeForm(frmBillEdit* f)
{
    f->c_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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
    ui::ScriptedService ui;
    ui::ScopedService scoped(ui);
    frmBillEdit* f = openEditor(b);
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        view(f, 0);
        f->reopenBreakdownRst.tasks = f->reopenBreakdownRst.units = true;
        state.ResumeTiming();
        watch.start();
        view(f, tab);
        watch.stop();
    }
    state.counters["entries"] = double(f->lstEntries->topLevelItemCount());
    state.counters["splitRows"] = double(b.perBill * Bills);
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
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < f->lstEntries->topLevelItemCount(); ++i)
        if (frmBillEdit::keyOf(f->lstEntries->topLevelItem(i)).startsWith(u'P'))
            rows.push_back(f->lstEntries->topLevelItem(i));
    std::size_t n = 0;
    for (auto _ : state) {
        QTreeWidgetItem* row = rows[n++ * 37 % rows.size()];
        f->lstEntries->clearSelection();
        f->lstEntries->setCurrentItem(row);
        row->setSelected(true);
        f->lstEntries_ItemClick();
    }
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
        f->cboTasks->setCurrentIndex(1 + n++ % 200);
        f->tasks->cbo_Click();
        f->values[1]->own()->setText(QStringLiteral("1,5"));
        f->values[1]->del()->setText(QString());
        f->values[1]->agr()->setText(QString());
        state.ResumeTiming();
        f->cmdInsertTask_Click();
    }
    closeForm(f);
}
BENCHMARK(BM_okTask)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
