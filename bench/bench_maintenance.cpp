// What the protection against an interrupted restore, compaction or backup adds: the
// restore's journal written, synced and removed; a work folder made, locked and removed;
// the start-up's sweep of a data folder with nothing to repair; and a whole compaction of
// the delivered data.dat for scale; and the start-up's check that a data file of 100,000
// entries is this program's, whole and writable.
#include "library/AppState.h"
#include "library/Compaction.h"
#include "library/DataFileCheck.h"
#include "library/WorkFolder.h"
#include "platform/ui/Ui.h"
#include "shell/InterruptedWork.h"
#include "shell/RestoreJournal.h"

#include "BenchData.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using benchdata::copyFresh;
using benchdata::delivered;

// The work folder is made once, outside the loop, so the time covers only the journal's write and
// removal. Declared after dir, it is destroyed first, while the temporary directory still exists.
void BM_RestoreJournalWrittenAndRemoved(benchmark::State& state)
{
    QTemporaryDir dir;
    WorkFolder work(dir.path(), QStringLiteral("restore"));
    const QString journal = RestoreJournal::pathIn(dir.path());
    const RestoreJournal::Files files = {
        RestoreJournal::File{dir.filePath(QStringLiteral("data.dat")), work.filePath(QStringLiteral("data.dat")), true},
        RestoreJournal::File{dir.filePath(QStringLiteral("docs.dat")), work.filePath(QStringLiteral("docs.dat")), true}};
    for (auto _ : state) {
        if (!RestoreJournal::write(journal, work.path(), RestoreJournal::Phase::Swap, files))
            throw std::runtime_error("journal not written");
        // Removed inside the loop, so the next write again starts without a journal.
        RestoreJournal::remove(journal);
    }
}
BENCHMARK(BM_RestoreJournalWrittenAndRemoved)->Unit(benchmark::kMicrosecond);

void BM_WorkFolderMadeAndRemoved(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        // Constructed and destroyed in each pass, so the destructor's work is timed together with
        // the constructor's.
        WorkFolder work(dir.path(), QStringLiteral("kopia"));
        benchmark::DoNotOptimize(work.isValid());
    }
}
BENCHMARK(BM_WorkFolderMadeAndRemoved)->Unit(benchmark::kMicrosecond);

// Ten resolutions of 10,000 entries each.
struct FullBudget : benchdata::EditedBudget {
    // Scale 2, as used below, passes 5000 * 2 = 10,000 to the base, and ten resolutions of that
    // size make 100,000 entries.
    explicit FullBudget(int scale) : EditedBudget(5000 * scale) { finish(); }
};

void BM_StartupCheckOfAFileOf100000Entries(benchmark::State& state)
{
    FullBudget& b = benchdata::ofScale<FullBudget>(2);
    const QString path = b.app.dataConnection->path();
    const QString folder = QFileInfo(path).absolutePath();
    for (auto _ : state) {
        // Both checks answer with an empty result when they find nothing wrong. The write check
        // runs only if the first one passed, so a refusal has to end the run: otherwise the time
        // would cover half the work.
        if (!DataFileCheck::problem(path, DataFileCheck::Kind::Data).isEmpty()
            || !DataFileCheck::writeProblem(folder, {path}).isEmpty())
            throw std::runtime_error("the benchmark file was refused");
    }
    // Counted from the table after the loop, so the figure is the real number of rows and the
    // query stays out of the time.
    state.counters["entries"] = double(b.app.dataConnection->scalar(QStringLiteral("select count(*) from billEntries")).toLong());
}
BENCHMARK(BM_StartupCheckOfAFileOf100000Entries)->Unit(benchmark::kMillisecond);

void BM_StartupRepairWithNothingToDo(benchmark::State& state)
{
    QTemporaryDir dir;
    ui::ScriptedService ui;
    // Declared after ui, so the scope ends before the service it refers to is destroyed.
    ui::ScopedService scoped(ui);
    AppState app;
    app.databasePaths = {dir.filePath(QStringLiteral("data.dat")), dir.filePath(QStringLiteral("docs.dat"))};
    app.userFolder = dir.path();
    copyFresh(delivered("data.dat"), app.databasePaths[0]);
    copyFresh(delivered("docs.dat"), app.databasePaths[1]);
    for (auto _ : state)
        benchmark::DoNotOptimize(InterruptedWork::repair(app));
}
BENCHMARK(BM_StartupRepairWithNothingToDo)->Unit(benchmark::kMicrosecond);

void BM_CompactDeliveredData(benchmark::State& state)
{
    QTemporaryDir dir;
    ui::ScriptedService ui;
    ui::ScopedService scoped(ui);
    const QString dataPath = dir.filePath(QStringLiteral("data.dat"));
    // Copied once, before the loop: the first pass compacts the file as delivered, any later pass
    // the file as the previous one left it.
    copyFresh(delivered("data.dat"), dataPath);
    for (auto _ : state)
        if (!modLibrary::CompactDB(dataPath, QString(), true))
            throw std::runtime_error("compaction failed");
}
BENCHMARK(BM_CompactDeliveredData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
