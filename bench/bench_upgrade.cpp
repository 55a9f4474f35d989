// The first start on a delivered data.dat: every upgrade step, with the merges of the full
// classification from the delivered klas.dat.
#include "library/AppState.h"
#include "library/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/ui/Ui.h"

#include "BenchData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using benchdata::copyFresh;
using benchdata::delivered;

// An upgraded file has no steps left to run, so every iteration starts from a fresh data.dat and
// its own AppState. Copying, opening and closing stay outside the timer.
void BM_FirstStartUpgrade(benchmark::State& state)
{
    QTemporaryDir dir;
    ui::ScriptedService ui;
    ui::ScopedService scoped(ui);
    const QString dataPath = dir.filePath(QStringLiteral("data.dat"));
    copyFresh(delivered("klas.dat"), dir.filePath(QStringLiteral("klas.dat")));
    for (auto _ : state) {
        state.PauseTiming();
        AppState app;
        app.programFolder = dir.path();
        copyFresh(delivered("data.dat"), dataPath);
        app.databasePaths[0] = dataPath;
        app.dataConnectionString = db::connectionStringFor(dataPath);
        app.dataConnection->open(app.dataConnectionString);
        state.ResumeTiming();

        const std::vector<int> steps = upgradeSchema(app);

        state.PauseTiming();
        // A run that skipped a step or raised a message would give a time that looks good but
        // means nothing. The 24 has to follow when upgrade steps are added or removed.
        if (steps.size() != 24 || !ui.messages.empty()) {
            state.SkipWithError("the upgrade did not run every step cleanly");
            break;
        }
        // Closed before the next iteration replaces the file under the same path.
        app.dataConnection->close();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_FirstStartUpgrade)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
