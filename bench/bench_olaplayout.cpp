// Layout files of the OLAP view: 2,000 lines loaded into a bound cube whose table is laid
// out again on every change, as the view does; a layout saved while one dimension's filter
// excludes 100,000 values.

#include "execution/OlapLayout.h"
#include "platform/pivot/Cube.h"

#include <benchmark/benchmark.h>

namespace {

// Defines and binds in one step. With the 5,000 rows used below, i / 7 reaches 714, so all 600
// rozdziały occur in the data.
void define(pivot::Cube& cube, int rows)
{
    cube.clear();
    cube.addDimension("a", "Dział", 0, 0);
    cube.addDimension("b", "Rozdział", 0, 1);
    cube.addDimension("c", "Paragraf", 2, 0);
    cube.addFact("plan", "plan", 1, "Plan");
    cube.addFact("wyk", "wyk", 1, "Wykonanie");
    pivot::Source s;
    s.columns = {"a", "b", "c", "plan", "wyk"};
    for (int i = 0; i < rows; ++i)
        s.rows.push_back({QStringLiteral("Dział %1").arg(i % 30), QStringLiteral("Rozdział %1").arg((i / 7) % 600),
                          QStringLiteral("Paragraf %1").arg((i * 13) % 250), Currency::fromUnits(1000000 + i),
                          Currency::fromUnits(i * 37)});
    cube.bind(s);
}

void BM_loadLayoutOf2000Lines(benchmark::State& state)
{
    pivot::Cube cube;
    define(cube, 5000);
    // Set after define(), so only the changes made by the layout lines go through it. Asking for
    // the row count makes the cube produce its table at each change.
    cube.setChangeListener([&cube] { benchmark::DoNotOptimize(cube.table().rowCount()); });
    QByteArray file;
    // Five lines in each of 400 rounds give the 2,000. Captions, areas and filters differ from
    // round to round, so the lines keep changing the cube. \xB3 is the single byte for ł, so the
    // text is not UTF-8.
    for (int i = 0; i < 400; ++i) {
        file += "DIM|a|0|" + QByteArray::number(i % 2) + "|Dzia\xB3\r\n";
        file += "DIM|c|2|0|Paragraf " + QByteArray::number(i) + "\r\n";
        file += "FILTEROF|b|Rozdzia\xB3 " + QByteArray::number(i % 600) + "|Rozdzia\xB3 7\r\n";
        file += "FACT|plan|0|Plan|1400\r\n";
        file += "FACT|wyk|1|Wykonanie " + QByteArray::number(i) + "|1234,5\r\n";
    }
    for (auto _ : state) {
        // The cube is not reset between passes: from the second on, the file is applied to the
        // arrangement its own last lines left.
        olaplayout::apply(cube, file);
        benchmark::DoNotOptimize(cube.table().rowCount());
    }
}
BENCHMARK(BM_loadLayoutOf2000Lines)->Unit(benchmark::kMillisecond);

void BM_saveLayoutWith100000FilterValues(benchmark::State& state)
{
    pivot::Cube cube;
    define(cube, 5000);
    // Only Rozdział 0 to 599 occur in the data; the other 99,400 values match no row but still
    // belong to the filter being saved.
    QStringList excluded;
    for (int i = 0; i < 100000; ++i)
        excluded << QStringLiteral("Rozdział %1").arg(i);
    cube.setFilteredValues("b", excluded);
    for (auto _ : state)
        benchmark::DoNotOptimize(olaplayout::write(cube).size());
}
BENCHMARK(BM_saveLayoutWith100000FilterValues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
