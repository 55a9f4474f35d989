// The BudżetST export besides the work-table fill: a year of 200,000 work-table rows over
// 10,000 positions summed in one pass, rounded level by level and written into a copy of
// the delivered template; and the largest-remainder rounding of 10,000 values.
#include "exports/BatchRound.h"
#include "exports/StExport.h"
#include "library/AppState.h"
#include "library/SchemaUpgrade.h"
#include "platform/db/Connection.h"

#include "BenchData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using benchdata::delivered;

// Only the sum, the rounding and the write are timed. The work table is filled once ahead of the
// loop, and each iteration hands the sums to the rounding and the rounded rows to the writer.
void BM_StExportSumRoundWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString data = benchdata::copyDelivered(dir);
    QFile::copy(delivered("klas.dat"), dir.filePath(QStringLiteral("klas.dat")));
    AppState app;
    app.programFolder = dir.path();
    app.userFolder = dir.path();
    app.dataConnection->open(db::connectionStringFor(data));
    updateDataBase(app);  // the work table's current columns
    db::Connection& c = *app.dataConnection;
    constexpr std::int32_t Session = 77;
    // One transaction holds all 200,000 inserts, so they are not committed one by one.
    c.beginTrans();
    // 100 rozdziały of 10 działy, 50 paragraphs, 2 suffixes: 10,000 positions, 20 rows each.
    for (int row = 0; row < 200000; ++row) {
        // Row 10123 is position 123: sub 1, par 61 % 50 = 11, sufix 1. Halving the position before
        // the % 50 lets both suffixes share a paragraph, so the 100 positions of one sub are all
        // different.
        const int position = row % 10000;
        const int sub = position / 100, par = (position / 2) % 50, sufix = position % 2;
        const QString subSymbol = QStringLiteral("%1%2").arg(700 + sub / 10).arg(sub % 10 * 10 + 11, 2, 10, QChar(u'0'));
        c.execute(QStringLiteral("insert into TempSpent (sp_sessionId, sp_date, sp_sub, sp_par, sp_sufix, sp_own, sp_Pown) "
                                 "values (?, ?, ?, ?, ?, ?, ?)"),
                  {Session, JetDate::fromDate(QDate(2005, 1 + row % 12, 15)), subSymbol, QString::number(400 + par), sufix,
                   Currency::fromUnits(123456 + row), Currency::fromUnits(654321 + row * 3)});
    }
    c.commitTrans();

    app.ownerData.regon = QStringLiteral("00054321012345");
    app.ownerData.jstCode = QStringLiteral("1412042");
    app.ownerData.voivodeship = QStringLiteral("6");
    const st::ExportInput in{dir.path(), QStringLiteral("IV"), 2005, QDate(2006, 1, 10), true};
    const QString file = dir.filePath(QStringLiteral("W5461204.dbf"));
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy refuses to overwrite, so the file written by the previous iteration has to
        // go first.
        QFile::remove(file);
        QFile::copy(delivered("Wst.tem"), file);
        // The copy takes over the template's permissions; a read-only template would otherwise
        // leave a file that cannot be opened for writing.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        state.ResumeTiming();
        const auto summed = st::sumWorkTable(c, Session, QDate(2005, 12, 31));
        const auto rows = st::fileRows(st::roundLevels(summed), true, 2005);
        st::writeRows(file, app, in, rows);
        // 100 x 50 x 2 positions must come back, each as one sum of its 20 rows. A fill or cut-off
        // date that drops some would make the measured time meaningless.
        if (summed.size() != 10000)
            throw std::runtime_error("positions lost");
    }
}
BENCHMARK(BM_StExportSumRoundWrite)->Unit(benchmark::kMillisecond);

void BM_BatchRound10000(benchmark::State& state)
{
    std::vector<std::pair<QString, Currency>> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back({QString::number(10000 + i), Currency::fromUnits(12345678 + i * 7919)});
    // DoNotOptimize keeps the constructed result in use, so the compiler cannot drop the work
    // being timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(st::BatchRound(rows, Currency::fromZloty(1300000)));
}
BENCHMARK(BM_BatchRound10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
