// The new-resolution wizard on a large base: four resolutions holding 100,000 entries,
// 100,000 task splits and 100,000 unit splits (and on half of it). "Zakończ" builds the
// resolution (entries, unit splits, task copies and task splits in one transaction) and
// reloads the open budget's entries, with the full size's ratio to the half and to the same
// writes made by the engine alone; leaving the base page fills both paragraph lists.

#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "resolutions/BillWizard.h"

#include "BenchData.h"
#include "Yardstick.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

// Times the wizard's build on generated data and sets it beside plain SQL that writes the same
// kinds of rows. Base fills the database once per size and marks its resolutions under one session
// number, which is how both the SQL and the wizard find their sources. A timed build adds one
// resolution to the open budget, and removeBuilt takes it out again off the clock, so the next
// pass starts from the same stored rows. Registration order matters: the plain writes run first
// because the wizard's times are reported as a ratio to them, and the half size runs before the
// full.
constexpr int Bills = 4;
// With Paragraphs this spans 400 x 250 = 100,000 positions. The product must share no factor with
// the stride 7919 used in the fill, or positions would repeat within one resolution.
constexpr int Rozdzialy = 400;
constexpr int Paragraphs = 250;
constexpr int RowsPerBillAtHalf = 12500;  // full size: 4 x 25,000 = 100,000 of each kind
// Must stay even: the fill treats tasks as pairs, with the odd index of a pair on the outlay side.
constexpr int Tasks = 200;
constexpr int Units = 50;
constexpr std::int32_t Session = 77;

// Two budgets in one data file: baseBudget owns the source resolutions and tasks, openBudget
// starts empty and receives what the benchmarks build. removeBuilt relies on that emptiness.
struct Base : benchdata::DataFile {
    std::int32_t baseBudget = 0;
    std::int32_t openBudget = 0;

    explicit Base(int scale)
    {
        const int rowsPerBill = RowsPerBillAtHalf * scale;
        useClassificationTables();
        app.sessionId = Session;
        db::Connection& c = *app.dataConnection;
        // The column the schema upgrade adds at start-up.
        c.execute(QStringLiteral("ALTER TABLE tasks ADD COLUMN tsk_prevId INTEGER"));

        // One transaction covers the whole fill, some 300,000 rows at full size; without it SQLite
        // would commit after each insert.
        c.beginTrans();
        const std::vector<std::int32_t> subIds = benchdata::addPlainRozdzialy(c, 40, Rozdzialy).ids;
        std::vector<std::int32_t> parIds;
        for (int p = 0; p < Paragraphs; ++p) {
            // Two paragraphs in three are outlays, and one in five has a zero coefficient. The
            // fill repeats the test p % 3 != 0 and the symbol 100 + p, so these must change
            // together.
            c.execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                     "Par_woj, par_outlays, par_coef) values (?, ?, 0, 0, 0, 0, ?, ?)"),
                      {QString::number(100 + p), QStringLiteral("Paragraf"), p % 3 != 0, p % 5 == 0 ? 0.0 : 0.05});
            parIds.push_back(std::int32_t(c.lastInsertId()));
        }
        baseBudget = benchdata::addBudget(c, QStringLiteral("Podstawa"), 2003);
        openBudget = benchdata::addBudget(c, QStringLiteral("Nowy"), 2003);
        std::vector<std::int32_t> taskIds;
        for (int t = 0; t < Tasks; ++t) {
            // Odd tasks are outlay tasks. The choice of a task for a split row depends on this
            // parity.
            c.execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol) values (?, ?, ?, ?)"),
                      {baseBudget, t % 2 == 1, QStringLiteral("Zadanie %1").arg(t), QString::number(t)});
            taskIds.push_back(std::int32_t(c.lastInsertId()));
        }
        for (int b = 0; b < Bills; ++b) {
            const std::int32_t bill =
                benchdata::addBill(c, baseBudget, QString::number(b), JetDate::fromDate(QDate(2003, 1, 1).addDays(b * 30)));
            // Marks the resolution as a source. BM_wizWritesAlone selects by this same pair of
            // tabId 8 and Session, so a change here must be made there too.
            c.execute(QStringLiteral("insert into selectedItems (posId, tabId, SessionId) values (?, 8, ?)"), {bill, Session});
            for (int i = 0; i < rowsPerBill; ++i) {
                // Scatters rows over the positions without repeats inside a resolution, while
                // different resolutions may meet at one position and be summed. For b = 0 and i =
                // 1, pos is 7919, which gives rozdział index 31 and p = 169: an outlay, as 169 % 3
                // is 1.
                const int pos = (i * 7919 + b * 104729) % (Rozdzialy * Paragraphs);
                const int p = pos % Paragraphs;
                const bool outlay = p % 3 != 0;
                // Entries refer to rozdział and paragraph by id, the two kinds of split by symbol,
                // so both forms of one position are needed here.
                const QString subSymbol = QString::number(10000 + pos / Paragraphs);
                const QString parSymbol = QString::number(100 + p);
                // The entry, its unit row and its task row get this same own amount, so one split
                // row of each kind covers the entry's own value in full.
                const Currency amount = Currency::fromUnits(1234567 + i);
                c.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, ent_outlay, "
                                         "ent_value_own, ent_value_del, ent_value_agr) values (?, ?, ?, 0, ?, ?, ?, 0)"),
                          {bill, subIds[std::size_t(pos / Paragraphs)], parIds[std::size_t(p)], outlay, amount,
                           Currency::fromUnits(i)});
                c.execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                         "utm_outlays, utm_value_own) values (?, ?, ?, ?, 0, ?, ?)"),
                          {bill, 1 + i % Units, subSymbol, parSymbol, outlay, amount});
                // Picks a task on the entry's own side: the first term gives an even index from 0
                // to 198, and an outlay adds one. With i = 1 and an outlay the index is 1 * 2 + 1
                // = 3, an odd and therefore outlay task.
                const std::int32_t task = taskIds[std::size_t((i % (Tasks / 2)) * 2 + (outlay ? 1 : 0))];
                c.execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, "
                                         "itm_value_own) values (?, ?, ?, ?, 0, ?)"),
                          {bill, task, subSymbol, parSymbol, amount});
            }
        }
        c.commitTrans();
        // Comes after the commit, when the classification rows added above are in place to be
        // read.
        PopulateDictionaries(app, QStringLiteral("all"));
        app.currentBudgetId = openBudget;
    }

    // Returns a fresh description on each call with the same number and date. Repeated builds can
    // use it because the previous resolution has been removed by then.
    BillWizard::NewBill newBill() const
    {
        BillWizard::NewBill n;
        n.bill.number = QStringLiteral("Kreator");
        n.bill.date = JetDate::fromDate(QDate(2004, 1, 2));
        n.bill.type = 1;
        n.bill.budgetId = openBudget;
        return n;
    }

    // Undoes one build, whether it came from the wizard or from the plain SQL. Rows that refer to
    // the resolution go before the resolution itself, all in one transaction. Entries already
    // loaded into app.budArr stay there until the next updateBudArr.
    void removeBuilt(std::int32_t billId)
    {
        db::Connection& c = *app.dataConnection;
        c.beginTrans();
        for (const char* sql : {"delete from billEntries where ent_bill=?", "delete from unit_items where utm_bill=?",
                                "delete from items where itm_bill=?", "delete from bills where bl_id=?"})
            c.execute(QString::fromLatin1(sql), {billId});
        // Deletes by budget, not by resolution: the fill puts no tasks in the open budget, so
        // those found here are copies made by a build. After the plain SQL there are none and
        // nothing is deleted.
        c.execute(QStringLiteral("delete from tasks where tsk_budget=?"), {openBudget});
        c.commitTrans();
    }
};

// 1 the half size, 2 the full.
Base& base(int scale = 2) { return benchdata::ofScale<Base>(scale); }

// Runs SQL straight on the SQLite handle, without the Connection wrapper, and turns a failure into
// an exception.
void exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before it is freed and the exception
        // thrown. SQLite may leave the pointer null, hence the fallback text.
        const std::string text = error ? error : "sqlite3_exec";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// The floor under "Zakończ": the rows it writes, summed by position as it sums them, written
// by the engine alone in one transaction of INSERT … SELECT statements (no growth, no
// dictionaries, no task copies, nothing brought into memory).
void BM_wizWritesAlone(benchmark::State& state)
{
    const int scale = int(state.range(0));
    Base& b = base(scale);
    sqlite3* db = b.app.dataConnection->handle();
    // The new resolution is not among the selected ones, so the statements below never sum the
    // rows they have just inserted.
    const std::string baseBills =
        "(SELECT posId FROM selectedItems WHERE tabId = 8 AND SessionId = " + std::to_string(Session) + ")";
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        // Takes the write lock at the start instead of at the first insert. The matching COMMIT
        // must come before removeBuilt, which opens a transaction on the same connection.
        exec(db, "BEGIN IMMEDIATE");
        exec(db, "INSERT INTO bills (bl_budget, bl_number, bl_date, bl_type, bl_accepted) VALUES (" +
                     std::to_string(b.openBudget) + ", 'Kreator', 38000, 1, 0)");
        // Has to be read right after the insert into bills, as the next INSERT statements replace
        // the last row id.
        const std::string bill = std::to_string(sqlite3_last_insert_rowid(db));
        // Entries of the source resolutions at one position, suffix and side become one row. Own
        // amounts of 100 and 250 at the same position, for example, are written as a single 350.
        exec(db, "INSERT INTO billEntries (ent_bill, ent_par, ent_sub, ent_outlay, ent_sufix, ent_value_own, ent_value_del,"
                 " ent_value_agr) SELECT " + bill + ", ent_par, ent_sub, ent_outlay, ent_sufix, Sum(ent_value_own),"
                 " Sum(ent_value_del), Sum(ent_value_agr) FROM billEntries WHERE ent_bill IN " + baseBills +
                 " GROUP BY ent_par, ent_sub, ent_outlay, ent_sufix");
        exec(db, "INSERT INTO unit_items (utm_bill, utm_value_own, utm_value_del, utm_value_agr, utm_sub, utm_sufix,"
                 " utm_outlays, utm_unit, utm_par) SELECT " + bill + ", Sum(utm_value_own), Sum(utm_value_del),"
                 " Sum(utm_value_agr), utm_sub, utm_sufix, utm_outlays, utm_unit, utm_par FROM unit_items"
                 " WHERE utm_bill IN " + baseBills + " GROUP BY utm_sub, utm_sufix, utm_outlays, utm_unit, utm_par");
        exec(db, "INSERT INTO items (itm_lev1, itm_par, itm_sub, itm_sufix, itm_bill, itm_value_del, itm_value_own,"
                 " itm_value_agr) SELECT itm_lev1, itm_par, itm_sub, itm_sufix, " + bill + ", Sum(itm_value_del),"
                 " Sum(itm_value_own), Sum(itm_value_agr) FROM items WHERE itm_bill IN " + baseBills +
                 " GROUP BY itm_lev1, itm_par, itm_sub, itm_sufix");
        exec(db, "COMMIT");
        watch.stop();
        // Removal is kept out of both clocks: the stopwatch has already stopped, and this pauses
        // the library's own timer.
        state.PauseTiming();
        b.removeBuilt(std::int32_t(std::stoi(bill)));
        state.ResumeTiming();
    }
    // Only the full size names a reference, "writes1", so Arg(1) has to be measured before Arg(2).
    yardstick::report(state, "writes" + std::to_string(scale), watch.meanMs(), scale == 2 ? "writes1" : "", "vsHalf");
}
BENCHMARK(BM_wizWritesAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_wizFinish(benchmark::State& state)
{
    const int scale = int(state.range(0));
    Base& b = base(scale);
    // Looked up once outside the loop, so the figure covers the build and the reload but not this
    // choice of tables.
    const BillWizard::SourceTables source = BillWizard::sourceTablesForYear(2003);
    std::size_t entries = 0;
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        const BillWizard::BuildResult r = BillWizard::buildBill(b.app, Session, source, b.newBill());
        updateBudArr(b.app, b.openBudget);
        watch.stop();
        // Read before removeBuilt, while the array and the stored entries still agree.
        entries = b.app.budArr.size();
        state.PauseTiming();
        b.removeBuilt(r.billId);
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries);
    // Two reports from one mean: first against the plain writes of the same size, then for the
    // full size against the half.
    yardstick::report(state, "finish" + std::to_string(scale), watch.meanMs(), "writes" + std::to_string(scale),
                      "vsWritesAlone");
    yardstick::report(state, "finish" + std::to_string(scale), watch.meanMs(), scale == 2 ? "finish1" : "", "vsHalf");
}
BENCHMARK(BM_wizFinish)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Measures both paragraph lists and the reset of the coefficients together, on the full size only.
// The reset works on the paragraph table of the base, and this benchmark is registered after the
// builds.
void BM_leaveBasePage(benchmark::State& state)
{
    Base& b = base();
    std::size_t rows = 0;
    for (auto _ : state) {
        // The last argument picks the side, 0 or -1, where -1 stands for outlays. The counter adds
        // up the two lists.
        rows = BillWizard::baseParagraphs(*b.app.dataConnection, Session, b.app.tableParagraphs, 0).size() +
               BillWizard::baseParagraphs(*b.app.dataConnection, Session, b.app.tableParagraphs, -1).size();
        BillWizard::resetCoefficients(*b.app.dataConnection, b.app.tableParagraphs);
    }
    state.counters["paragraphs"] = double(rows);
}
BENCHMARK(BM_leaveBasePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
