// The schedules on a file of 100,000 instalments: the entry panel's query for one paragraph,
// the weekly report's rows, and a template applied to 2,000 paragraph entries at once.

#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "schedules/ScheduleQueries.h"
#include "schedules/ScheduleReport.h"
#include "schedules/TemplateQueries.h"

#include "BenchData.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Bills = 10;
constexpr int Positions = 2000;
constexpr int DatesPerPosition = 5;  // 10 x 2,000 x 5 = 100,000 instalments

// The filled file, shared by the three benchmarks. dir stands before c so that the connection is
// destroyed before the folder is removed.
struct File {
    QTemporaryDir dir;
    db::Connection c;
    std::int32_t budgetId = 0;
    std::vector<std::int32_t> bills;
    std::int32_t templateId = 0;

    File()
    {
        // Set before the file is opened, so that anything logged from then on lands in the
        // temporary folder.
        errortrap::setLogFolder(dir.path());
        c.open(db::connectionStringFor(benchdata::copyDelivered(dir)));
        c.beginTrans();
        budgetId = benchdata::addBudget(c, QStringLiteral("Plan"), 2005);
        // The resolutions are dated 10 to 19 January 2005, in the order of their index.
        for (int b = 0; b < Bills; ++b)
            bills.push_back(benchdata::addBill(c, budgetId, QString::number(b), JetDate::fromDate(QDate(2005, 1, 10 + b))));
        // The five instalments of a position fall on the 15th of January, March, May, July and
        // September, and their shares of 0.2 add up to the whole.
        for (int b = 0; b < Bills; ++b)
            for (int p = 0; p < Positions; ++p)
                for (int d = 0; d < DatesPerPosition; ++d)
                    c.execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_date, "
                                             "sch_percent, sch_value) values (?, ?, ?, -1, ?, 0.2, 10)"),
                              {bills[std::size_t(b)], sub(p), par(p), JetDate::fromDate(QDate(2005, 1 + d * 2, 15))});
        c.execute(QStringLiteral("insert into scheduleTemplateNames (tem_name) values ('Kwartały')"));
        templateId = std::int32_t(c.lastInsertId());
        // Four quarterly dates of 0.25 for each of 100 paragraphs, 400 lines in all. The
        // paragraphs here have three digits (234) where the entries have four (2340), and the
        // dates lie in 2002 while the template is applied for 2005.
        for (int p = 0; p < 100; ++p)
            for (int m : {3, 6, 9, 12})
                c.execute(QStringLiteral("insert into scheduleTemplate (stem_Template, sTem_par, sTem_date, "
                                         "sTem_percent, stem_outlay) values (?, ?, ?, 0.25, -1)"),
                          {templateId, QString::number(200 + p), JetDate::fromDate(QDate(2002, m, 15))});
        c.commitTrans();
    }

    // Together with par this gives each position below 2,000 its own pair: 1234 becomes sub 60012
    // and par 2340.
    static QString sub(int p) { return QString::number(60000 + p / 100); }
    static QString par(int p) { return QString::number(200 + p % 100) + QStringLiteral("0"); }
};

File& file()
{
    static File f;
    return f;
}

void PanelQuery(benchmark::State& state)
{
    File& f = file();
    // The date is that of bills[5], 10 + 5 January. The position has five instalments on that
    // resolution, among the 100,000 in the table.
    schedules::SchedulePosition p{f.bills[5], JetDate::fromDate(QDate(2005, 1, 15)), f.budgetId, -1, File::sub(1234),
                                  File::par(1234)};
    for (auto _ : state)
        benchmark::DoNotOptimize(schedules::loadSchedule(f.c, p));
}
BENCHMARK(PanelQuery)->Unit(benchmark::kMillisecond);

void WeeklyReport(benchmark::State& state)
{
    // The range from 2001 to the end of 2005 takes in every instalment the fill has written, as
    // these run from January to September 2005.
    File& f = file();
    for (auto _ : state)
        benchmark::DoNotOptimize(schedules::scheduleReportRows(f.c, f.budgetId, JetDate::fromDate(QDate(2001, 1, 1)),
                                                               JetDate::fromDate(QDate(2005, 12, 31)),
                                                               schedules::Period::Week));
}
BENCHMARK(WeeklyReport)->Unit(benchmark::kMillisecond);

void ApplyTemplate(benchmark::State& state)
{
    File& f = file();
    // Built before the loop, so only the applying is timed. The items cover every position of the
    // fill, and the date passed below is that of bills[0].
    std::vector<schedules::ApplyItem> items;
    for (int p = 0; p < Positions; ++p)
        items.push_back({File::sub(p), File::par(p), Currency::fromZloty(1000)});
    for (auto _ : state)
        schedules::applyTemplate(f.c, f.templateId, f.bills[0], -1, 2005, JetDate::fromDate(QDate(2005, 1, 10)), items,
                                 true, false);
}
// Registered after the two readers. In the default order they have finished before the template is
// applied to the shared file.
BENCHMARK(ApplyTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
