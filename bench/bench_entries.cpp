// The entry editor on a resolution of 10,000 entries in a budget of 100,000: opening it
// (the grouped list as data and as the widget), also at half the size with the full size's
// ratio to it, and on that list the confirmation of a new position and the deletion of an
// entry, each with its store.

#include "entries/frmBillEdit.h"
#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "platform/combo/MultiColumnCombo.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/AmountBox.h"

#include "Yardstick.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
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

    explicit Budget(int scale)
    {
        const int perBill = EntriesPerBillAtHalf * scale;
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
        c.commitTrans();
        PopulateDictionaries(app, QStringLiteral("functions"));
        PopulateDictionaries(app, QStringLiteral("subfunctions"));
        PopulateDictionaries(app, QStringLiteral("paragraphs"));
        updateBudArr(app, budgetId);
    }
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

void closeForm(frmBillEdit* f)
{
    f->c_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_openEditor(benchmark::State& state)
{
    const int scale = int(state.range(0));
    Budget& b = budget(scale);
    int rows = 0;
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        frmBillEdit* f = frmBillEdit::showForm(b.app, nullptr, b.billId, b.billDate, true, QStringLiteral("6"));
        watch.stop();
        rows = f->lstEntries->topLevelItemCount();
        state.PauseTiming();
        closeForm(f);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    yardstick::report(state, "open" + std::to_string(scale), watch.meanMs(), scale == 2 ? "open1" : "", "vsHalf");
}
BENCHMARK(BM_openEditor)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A position the edited resolution has no entry of: the given rozdział, suffix 9.
void typeNewPosition(frmBillEdit* f, const Budget& b, int n)
{
    const QString sub = b.subSymbols[std::size_t(n % b.subSymbols.size())];
    f->cboFunctions->setText(sub.left(3));
    f->cboSubFunctions->setText(sub);
    f->cboParagraphs->setText(b.outlayParagraphs[std::size_t(n / b.subSymbols.size() % b.outlayParagraphs.size())]);
    f->txtSufix->setText(QStringLiteral("9"));
    f->values[0]->own()->setText(QStringLiteral("1 000,50"));
}

void BM_confirmNewPosition(benchmark::State& state)
{
    Budget& b = budget();
    ui::ScriptedService ui;
    ui::ScopedService scoped(ui);
    frmBillEdit* f = frmBillEdit::showForm(b.app, nullptr, b.billId, b.billDate, true, QStringLiteral("6"));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typeNewPosition(f, b, n++);
        state.ResumeTiming();
        f->cmdAdd_Click();
    }
    closeForm(f);
}
BENCHMARK(BM_confirmNewPosition)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_deleteEntry(benchmark::State& state)
{
    Budget& b = budget();
    ui::ScriptedService ui;
    ui::ScopedService scoped(ui);
    frmBillEdit* f = frmBillEdit::showForm(b.app, nullptr, b.billId, b.billDate, true, QStringLiteral("6"));
    int n = 5000;
    for (auto _ : state) {
        state.PauseTiming();
        typeNewPosition(f, b, n++);
        f->cmdAdd_Click();
        ui.answers = {ui::Answer::Yes};
        state.ResumeTiming();
        f->DeleteSelected(true);
    }
    closeForm(f);
}
BENCHMARK(BM_deleteEntry)->Unit(benchmark::kMillisecond)->Iterations(100);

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
