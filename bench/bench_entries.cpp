// The entry editor on a resolution of 10,000 entries in a budget of 100,000: opening it
// (the grouped list as data and as the widget), also at half the size with the full size's
// ratio to it, and on that list the confirmation of a new position and the deletion of an
// entry, each with its store.

#include "entries/frmBillEdit.h"
#include "platform/combo/MultiColumnCombo.h"
#include "platform/ui/Ui.h"
#include "widgets/AmountBox.h"

#include "BenchData.h"
#include "Yardstick.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int EntriesPerBillAtHalf = 5000;  // full size: 10 x 10,000 = 100,000 entries

struct Budget : benchdata::EditedBudget {
    explicit Budget(int scale) : EditedBudget(EntriesPerBillAtHalf * scale) { finish(); }
};

// 1 the half size, 2 the full.
Budget& budget(int scale = 2) { return benchdata::ofScale<Budget>(scale); }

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

int main(int argc, char** argv) { return benchdata::runWithWidgets(argc, argv); }
