// The work-table fill against the files it reads: a year of Radix monthly tables filled for
// outlays beside a plain read of every field of the same files, and a Fk Turbo text file.

#include "accounting/modAccountingBase.h"
#include "library/AppState.h"
#include "library/OpenBudget.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "widgets/WaitPanel.h"

#include "BenchData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <cstring>
#include <shapefil.h>
#include <stdexcept>

namespace {

// Twelve months of these make 240,000 rows, as many as the Fk Turbo file has lines.
constexpr int RowsPerMonth = 20'000;
constexpr int TurboLines = 240'000;

// Passed to createTempTable where it expects a wait panel, so the fill runs without a window and
// no painting enters the timings.
class SilentPanel final : public WaitPanel {
public:
    void setMode(const QString&) override {}
    void setText(const QString&) override {}
    void show() override {}
    void unload() override {}
    bool isLoaded() const override { return false; }
    QString text() const override { return {}; }
};

// The one set of data all benchmarks here share, built on the first call of instance(). They call
// it before their timed loop, so making the files is not measured. What differs between them, the
// account row and the open budget, is set anew by configure().
class World {
public:
    static World& instance()
    {
        static World w;
        return w;
    }

    AppState app;
    SilentPanel panel;
    QString radixFolder;
    QString turboFile;
    std::int32_t planBudgetId = 0;

private:
    World()
    {
        benchdata::openInstalled(app, dir_);
        // The queries that count the filled rows name this session id as a literal, so the two
        // must change together.
        app.sessionId = 7;

        // The slash at the end is needed: the file names are appended to this string directly,
        // here and in readEveryField().
        radixFolder = dir_.filePath(QStringLiteral("radix")) + u'/';
        QDir().mkpath(radixFolder);
        for (int m = 1; m <= 12; ++m) {
            const QString path = radixFolder + QStringLiteral("uf_ko%1.dbf").arg(m, 2, 10, QLatin1Char('0'));
            DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/200");
            // The order of these calls gives the fields the indices 0 to 5 that the writes below
            // use.
            DBFAddNativeFieldType(h, "KONTO_NR", 'C', 24, 0);
            DBFAddNativeFieldType(h, "KWOTA_WN", 'N', 15, 2);
            DBFAddNativeFieldType(h, "KWOTA_MA", 'N', 15, 2);
            DBFAddNativeFieldType(h, "ZNAK", 'C', 1, 0);
            DBFAddNativeFieldType(h, "DATA_DOWOD", 'D', 8, 0);
            DBFAddNativeFieldType(h, "NR_DOK", 'C', 12, 0);
            for (int r = 0; r < RowsPerMonth; ++r) {
                // Three in four rows are on the configured account.
                const QByteArray account = QStringLiteral("%1/750/75023/421%2")
                                               .arg(r % 4 == 3 ? 202 : 201)
                                               .arg(r % 10)
                                               .toLatin1();
                // r = 7 gives 202/750/75023/4217 and r = 8 gives 201/750/75023/4218. At 18
                // characters the account fits the field of 24.
                DBFWriteStringAttribute(h, r, 0, account.constData());
                // The direct write takes the bytes as they are, with no number formatting, so the
                // text is padded on the left to the field's width of 15: r = 1007 is stored as
                // 7.25 after eleven spaces.
                QByteArray wn = QByteArray::number(r % 1000) + ".25";
                wn = wn.rightJustified(15, ' ');
                DBFWriteAttributeDirectly(h, r, 1, wn.data());
                QByteArray ma = QByteArray("0.00").rightJustified(15, ' ');
                DBFWriteAttributeDirectly(h, r, 2, ma.data());
                DBFWriteStringAttribute(h, r, 3, r % 50 == 0 ? "-" : "");
                // The date is a number of the form yyyymmdd: m = 3, r = 30 gives 20050303. The
                // days stay within 1 to 28, so they exist in February too.
                DBFWriteIntegerAttribute(h, r, 4, 20050000 + m * 100 + 1 + r % 28);
                DBFWriteStringAttribute(h, r, 5, QByteArray("FV/" + QByteArray::number(r)).constData());
            }
            // Closing writes out the last record and the header, so the file is complete only
            // after this.
            DBFClose(h);
        }

        // Needs the data file that openInstalled() has opened, and leaves the plan as the current
        // budget until configure() resets it.
        planBudget();

        turboFile = dir_.filePath(QStringLiteral("turbo.txt"));
        QFile f(turboFile);
        f.open(QIODevice::WriteOnly);
        QByteArray text;
        for (int i = 0; i < TurboLines; ++i)
            text += "x;75023;421" + QByteArray::number(i % 10) + ";" + QByteArray::number(1 + i % 28) +
                    "-03-2005;" + QByteArray::number(i % 5000) + ",50;0;201-01\r\n";
        // The first line is x;75023;4210;1-03-2005;0,50;0;201-01. The file is closed when f goes
        // out of scope at the end of the constructor, before a benchmark can read it.
        f.write(text);
    }

    // A budget of 100,000 entries: 100 resolutions over 1,000 positions of the 2005 set.
    void planBudget()
    {
        const ClassificationTables set = classificationTablesForYear(2005);
        app.tableParagraphs = set.paragraphs;
        app.tableSubFunctions = set.subFunctions;
        app.tableFunctions = set.functions;
        db::Connection& c = *app.dataConnection;
        c.execute(QStringLiteral("insert into budgets (bud_name, bud_year) values ('Plan', 2005)"));
        planBudgetId = std::int32_t(c.lastInsertId());
        app.currentBudgetId = planBudgetId;
        app.currentBudgetYear = 2005;
        std::vector<std::int64_t> pars, subs;
        // The loops stop at 50 paragraphs and 20 rozdziały, which make the 1,000 positions. Both
        // lists need at least one entry, since their sizes are divisors below.
        for (db::Recordset rs = c.openRecordset(QStringLiteral("select par_id from %1 where par_outlays<>0").arg(set.paragraphs));
             !rs.eof() && pars.size() < 50; rs.moveNext())
            pars.push_back(rs.field(0).toLong());
        for (db::Recordset rs = c.openRecordset(QStringLiteral("select sub_id from %1").arg(set.subFunctions));
             !rs.eof() && subs.size() < 20; rs.moveNext())
            subs.push_back(rs.field(0).toLong());
        c.beginTrans();
        for (int b = 0; b < 100; ++b) {
            c.execute(QStringLiteral("insert into bills (bl_budget, bl_number, bl_date, bl_type) values (?, ?, ?, 1)"),
                      {planBudgetId, QString::number(b), JetDate::fromDate(QDate(2005, 1, 1).addDays(b))});
            const std::int64_t bill = c.lastInsertId();
            // The rozdział changes with each entry and the paragraph after every full round of
            // rozdziały: with 20 of them, i = 45 takes subs[5] and pars[2]. Each resolution goes
            // over the same positions, so every position gets 100 entries.
            for (std::size_t i = 0; i < 1000; ++i)
                c.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, ent_outlay, "
                                         "ent_value_own, ent_value_del, ent_value_agr) values (?, ?, ?, 0, -1, ?, 0, 0)"),
                          {bill, subs[i % subs.size()], pars[i / subs.size() % pars.size()],
                           Currency::fromUnits(std::int64_t(i) * 10001)});
        }
        c.commitTrans();
    }

    QTemporaryDir dir_;
};

// The readers' benchmarks run with no budget open, so that the plan adds nothing.
void configure(AppState& app, const QString& name, int provider, const QString& path)
{
    app.currentBudgetId = 0;
    // An update, so the property must already have its row in the data file; otherwise nothing is
    // changed.
    app.dataConnection->execute(QStringLiteral("update properties set prop_value=? where prop_name='AccountDatabase'"),
                                {name});
    // Leaves the row inserted next as the only account, whichever benchmark ran before.
    app.dataConnection->execute(QStringLiteral("delete from accounts"));
    app.dataConnection->execute(QStringLiteral("insert into accounts (acc_provider, acc_1account, acc_2account, acc_path, "
                                               "acc_outlays, acc_accountingSide) values (?, '201', '%%%', ?, -1, -1)"),
                                {provider, path});
}

// What reading every field of the same twelve files costs with the library's own reader.
std::size_t readEveryField(World& w)
{
        std::size_t chars = 0;
        for (int m = 1; m <= 12; ++m) {
            const QString path = w.radixFolder + QStringLiteral("uf_ko%1.dbf").arg(m, 2, 10, QLatin1Char('0'));
            DBFHandle h = DBFOpen(QFile::encodeName(path).constData(), "rb");
            const int n = DBFGetRecordCount(h);
            const int fields = DBFGetFieldCount(h);
            // The string lies in a buffer of the handle that the next read overwrites, so its
            // length is taken at once. The sum is returned to give the caller a result that
            // depends on every field.
            for (int r = 0; r < n; ++r)
                for (int i = 0; i < fields; ++i)
                    chars += std::strlen(DBFReadStringAttribute(h, r, i));
            DBFClose(h);
        }
        return chars;
}

// Processor time of the whole process, all its threads together, in seconds; only the difference
// of two calls has a meaning here.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The fill and the plain read, back to back in each iteration; "ratio" is fill / read in
// processor time, so that other work on the machine does not move it.
void BM_RadixYearFill(benchmark::State& state)
{
    World& w = World::instance();
    configure(w.app, QStringLiteral("Radix"), 1, w.radixFolder);
    // Sums over all iterations, so the ratio is that of the totals and one uneven iteration weighs
    // no more than its time.
    double fill = 0, read = 0;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        modAccountingBase::createTempTable(w.app, w.panel, *w.app.dataConnection, -1, false);
        const double t1 = cpuSeconds();
        benchmark::DoNotOptimize(readEveryField(w));
        const double t2 = cpuSeconds();
        fill += t1 - t0;
        read += t2 - t1;
    }
    // Counted after the loop, so the query is in neither of the sums.
    state.counters["rows"] = double(w.app.dataConnection
                                        ->scalar(QStringLiteral("select count(*) from TempSpent where sp_sessionId=7"))
                                        .toLong());
    state.counters["ratio"] = fill / read;
}

void BM_PlanRows100k(benchmark::State& state)
{
    World& w = World::instance();
    configure(w.app, QStringLiteral("brak"), 1, QString());
    // Has to follow configure(), which sets the current budget to 0; in the other order the plan
    // would add no rows.
    w.app.currentBudgetId = w.planBudgetId;
    for (auto _ : state)
        modAccountingBase::createTempTable(w.app, w.panel, *w.app.dataConnection, -1, false);
    state.counters["rows"] = double(w.app.dataConnection
                                        ->scalar(QStringLiteral("select count(*) from TempSpent where sp_sessionId=7"))
                                        .toLong());
}

void BM_FkTurboFile(benchmark::State& state)
{
    World& w = World::instance();
    // The path is that of the file itself here, where Radix is given a folder.
    configure(w.app, QStringLiteral("Fk Turbo"), 6, w.turboFile);
    for (auto _ : state)
        modAccountingBase::createTempTable(w.app, w.panel, *w.app.dataConnection, -1, false);
}

// The fixed counts keep the library from repeating these long fills until its minimum time is
// reached.
BENCHMARK(BM_RadixYearFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlanRows100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FkTurboFile)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// An application without widgets is enough, as SilentPanel shows nothing.
int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
