// The plan reports on a budget of 100,000 entries (50 resolutions x 2,000 positions), 20,000
// task and 20,000 unit amounts and 5,000 instalments, everything ticked: each plan query with
// its loading and marking, and the break-downs and schedules of every printed line of one
// report together; each beside the query with its values spliced into the text.

#include "library/AppState.h"
#include "planreports/ChangeReportQueries.h"
#include "planreports/ChangeReportRows.h"
#include "planreports/PlanBreakdowns.h"
#include "planreports/PlanReportQueries.h"
#include "planreports/PlanReportRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "Yardstick.h"
#include <stdexcept>

using namespace planreports;

namespace {

constexpr int Functions = 40;
constexpr int SubsPerFunction = 10;
constexpr int Paragraphs = 200;
constexpr int Bills = 50;
constexpr int PositionsPerBill = 2000;
constexpr int TaskAmounts = 20000;
constexpr int UnitAmounts = 20000;
constexpr int Instalments = 5000;
// The ticked items are stored under this number and the queries look them up by it, so the
// application state, the selection store, the choices and the contexts must all carry the same
// one.
constexpr std::int32_t Session = 77;

// One data file for all the benchmarks here, filled by the constructor. The small methods hand out
// matching options, so every query asks for outlays of the same budget, session and classification
// tables.
struct Budget : benchdata::DataFile {
    std::int32_t budgetId = 0;
    // Symbols and ids run in parallel: index k in both lists is the same row. Entries refer to
    // rozdziały and paragraphs by id, while task amounts, unit amounts and instalments use the
    // symbols.
    std::vector<QString> subSymbols, parSymbols;
    std::vector<std::int32_t> subIds, parIds, billIds;

    Budget()
    {
        useClassificationTables();
        app.sessionId = Session;
        db::Connection& c = *app.dataConnection;

        c.beginTrans();
        benchdata::Rozdzialy rozdzialy = benchdata::addRozdzialy(c, Functions, SubsPerFunction);
        subIds = std::move(rozdzialy.ids);
        subSymbols = std::move(rozdzialy.symbols);
        for (int p = 0; p < Paragraphs; ++p) {
            const QString par = QString::number(200 + p);
            // Every fifth paragraph gets par_invest 2, the others 1, so 40 of the 200 fall in the
            // second group. The plan query groups on this column.
            c.execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                     "Par_woj, par_invest, par_outlays) values (?, ?, 0, 0, 0, 0, ?, -1)"),
                      {par, QStringLiteral("Paragraf ") + par, p % 5 == 0 ? 2 : 1});
            parIds.push_back(std::int32_t(c.lastInsertId()));
            parSymbols.push_back(par);
        }
        c.execute(QStringLiteral("insert into budgets (bud_name, bud_year, bud_createdate) values ('Plan', 2005, ?)"),
                  {JetDate::fromDate(QDate(2005, 1, 1))});
        budgetId = std::int32_t(c.lastInsertId());
        app.currentBudgetId = budgetId;
        for (int b = 0; b < Bills; ++b) {
            // Weekly dates from 1 January put the fiftieth resolution on 10 December 2005, so the
            // closing date of 31 December used by the reports takes in all of them.
            billIds.push_back(benchdata::addBill(c, budgetId, QStringLiteral("%1/2005").arg(b + 1),
                                                 JetDate::fromDate(QDate(2005, 1, 1).addDays(b * 7))));
        }
        // Position i of every resolution: a rozdział and a paragraph, suffix 0.
        auto sub = [&](int i) { return std::size_t(i % int(subIds.size())); };
        // Shifts the paragraph by 37 each time the 400 rozdziały have been gone through, so that
        // the 2,000 positions are all different. Position 1234 has rozdział index 34 and paragraph
        // index (3 * 37 + 1234) % 200 = 145. BM_ChangeBreakdownsOf2000Lines repeats this formula
        // and must be changed with it.
        auto par = [&](int i) { return std::size_t((i / int(subIds.size()) * 37 + i) % Paragraphs); };
        // Every resolution has an entry on each of the same 2,000 positions, so the plan adds up
        // 50 entries per position. Position 0 comes to 50 * 100 = 5,000 zł in ent_value_own and 0
        // + 1 + ... + 49 = 1,225 zł in ent_value_del.
        for (int b = 0; b < Bills; ++b)
            for (int i = 0; i < PositionsPerBill; ++i)
                c.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, ent_outlay, "
                                         "ent_value_own, ent_value_del, ent_value_agr) values (?, ?, ?, 0, -1, ?, ?, 0)"),
                          {billIds[size_t(b)], subIds[sub(i)], parIds[par(i)], Currency::fromZloty(100 + i),
                           Currency::fromZloty(b)});
        for (int t = 0; t < 200; ++t)
            c.execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name) values (?, -1, ?)"),
                      {budgetId, QStringLiteral("Zadanie %1").arg(t)});
        // Counts back from the last id, relying on the 200 inserts having got consecutive ids: a
        // last id of 200 gives 1. The 199 must follow the loop's count, and so must the % 200
        // where the amounts are added. The units below work the same way.
        const auto firstTask = std::int32_t(c.lastInsertId()) - 199;
        for (int u = 0; u < 200; ++u)
            c.execute(QStringLiteral("insert into units (unt_name, unt_symbol) values (?, ?)"),
                      {QStringLiteral("Jednostka %1").arg(u), QStringLiteral("J%1").arg(u)});
        const auto firstUnit = std::int32_t(c.lastInsertId()) - 199;
        // 50 and 200 both divide 2,000, so a position meets the same resolution and the same task
        // each time it comes round. Each position gets 20,000 / 2,000 = 10 amounts of 5 zł, which
        // a break-down adds up to one row of 50 zł.
        for (int i = 0; i < TaskAmounts; ++i)
            c.execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own) "
                                     "values (?, ?, ?, ?, 0, ?)"),
                      {billIds[size_t(i % Bills)], firstTask + i % 200, subSymbols[sub(i % PositionsPerBill)],
                       parSymbols[par(i % PositionsPerBill)], Currency::fromZloty(5)});
        // Spread like the task amounts: ten of 3 zł for each position, all with one unit and one
        // resolution.
        for (int i = 0; i < UnitAmounts; ++i)
            c.execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                     "utm_value_own) values (?, ?, ?, ?, 0, -1, ?)"),
                      {billIds[size_t(i % Bills)], firstUnit + i % 200, subSymbols[sub(i % PositionsPerBill)],
                       parSymbols[par(i % PositionsPerBill)], Currency::fromZloty(3)});
        // The paragraph is stored with the suffix 0 appended, "345" as "3450", and the schedule
        // query below has to ask for it in that form. The first 1,000 positions get three
        // instalments, the rest two, in different months: position 0 has January, September and
        // May.
        for (int i = 0; i < Instalments; ++i)
            c.execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_date, sch_value) "
                                     "values (?, ?, ?, -1, ?, ?)"),
                      {billIds[size_t(i % Bills)], subSymbols[sub(i % PositionsPerBill)],
                       parSymbols[par(i % PositionsPerBill)] + u'0', JetDate::fromDate(QDate(2005, 1 + i % 12, 10)),
                       Currency::fromZloty(1)});
        c.commitTrans();

        // Ticks everything for the session, which can only be done once the rows exist. The plan
        // query joins the ticked rozdziały with an inner join, so without these rows it would
        // return nothing.
        SelectionStore store(c, Session, tables(), budgetId, true);
        store.selectAllParagraphs();
        store.selectAllSubFunctions();
        store.selectAllTasks();
        store.selectAllUnits();
    }

    ClassTables tables() const { return {app.tableFunctions, app.tableSubFunctions, app.tableParagraphs}; }
    // Sets only what the plan reports need and leaves the other fields at their defaults. The
    // change reports take a copy and adjust it.
    PlanChoice choice() const
    {
        PlanChoice c;
        c.outlays = true;
        c.toDate = JetDate::fromDate(QDate(2005, 12, 31));
        c.budgetId = budgetId;
        c.sessionId = Session;
        c.tables = tables();
        return c;
    }
    BreakdownContext context() const { return {true, JetDate::fromDate(QDate(2005, 12, 31)), budgetId, Session, tables()}; }
    FeedOptions feed(bool perUnit = false) const
    {
        FeedOptions o;
        o.outlays = true;
        o.hideZero = true;
        o.showTotal = true;
        o.perUnitReports = perUnit;
        return o;
    }
};

// Built by the first benchmark that asks for it and kept for the rest of the run. Each benchmark
// calls this before its timed loop, so filling the file is never part of a result.
Budget& budget()
{
    static Budget b;
    return b;
}

// Steps through the whole result without reading a field, so the time is that of the database
// running the query and delivering its rows.
int readAll(db::Connection& c, const Query& q)
{
    int n = 0;
    auto rs = c.openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
    for (; !rs.eof(); rs.moveNext())
        ++n;
    return n;
}

// The break-down by resolutions as the report takes it: each row's line from its number
// and date, through the report's lines.
int readResolutionLines(db::Connection& c, const Query& q, ResolutionLines& lines)
{
    // Unlike readAll, this reads two fields of each row and makes the text, because the statement
    // itself no longer supplies the finished line.
    int n = 0;
    auto rs = c.openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
    for (; !rs.eof(); rs.moveNext()) {
        QString line = lines.line(rs.field(0).value(), rs.field(1).value());
        benchmark::DoNotOptimize(line);
        ++n;
    }
    return n;
}

// The plain plan query with its values written into the text.
Query plainAsWritten(const Budget& b)
{
    const QString n = QString::number(Session);
    // %1 stands in two places and both get the session. The paragraphs' ticks come by a left join,
    // so an unticked paragraph stays in the result with IsParVisible 0, while an unticked rozdział
    // drops out through the inner join. The date in the text must stay equal to the one choice()
    // gives, or the comparison covers different entries.
    return {QStringLiteral("SELECT Functions.fun_symbol, Functions.fun_desc, subFunctions.sub_desc, subFunctions.sub_symbol, "
                           "IIf(IsNull(selectedPar.posId),0,-1) AS IsParVisible, paragraphs.par_symbol, paragraphs.par_desc, "
                           "billEntries.ent_sufix, Sum(billEntries.ent_value_own) AS ent_value_own, "
                           "Sum(billEntries.ent_value_del) AS ent_value_del, Sum(billEntries.ent_value_agr) AS ent_value_agr, "
                           "paragraphs.par_invest, paragraphs.par_group "
                           "FROM (((((billEntries INNER JOIN bills ON billEntries.ent_bill = bills.bl_id) "
                           "INNER JOIN paragraphs ON billEntries.ent_par = paragraphs.par_id) "
                           "LEFT JOIN (SELECT posId FROM selectedItems WHERE tabId=3 AND SessionId=%1) AS selectedPar "
                           "ON paragraphs.par_id = selectedPar.posId) "
                           "INNER JOIN subFunctions ON billEntries.ent_sub = subFunctions.sub_id) "
                           "INNER JOIN Functions ON subFunctions.sub_function = Functions.fun_Id) "
                           "INNER JOIN selectedItems AS SelectedSubFuns ON SelectedSubFuns.posId = subFunctions.sub_id "
                           "WHERE bills.bl_date<=#2005-12-31# AND bills.bl_budget=%2"
                           " AND SelectedSubFuns.tabId=2 AND SelectedSubFuns.SessionId=%1"
                           " AND paragraphs.par_outlays=-1 "
                           "GROUP BY Functions.fun_symbol, Functions.fun_desc, subFunctions.sub_desc, subFunctions.sub_symbol, "
                           "paragraphs.par_invest, paragraphs.par_group, IIf(IsNull(selectedPar.posId),0,-1), "
                           "paragraphs.par_symbol, paragraphs.par_desc, billEntries.ent_sufix "
                           "ORDER BY Functions.fun_symbol, subFunctions.sub_symbol, paragraphs.par_symbol, billEntries.ent_sufix")
                .arg(n, QString::number(b.budgetId)),
            {}};
}

// Makes a separate statement for each position, so the engine gets a new text for every printed
// line. The closing date is the same as in context().
Query tasksAsWritten(const Position& p)
{
    return {QStringLiteral("SELECT tasks.tsk_name, tasks.tsk_symbol, Sum(items.itm_value_own) AS itm_value_own, "
                           "Sum(items.itm_value_del) AS itm_value_del, Sum(items.itm_value_agr) AS itm_value_agr, "
                           "Sum(items.[itm_value_own]+items.[itm_value_del]+items.[itm_value_agr]) AS suma "
                           "FROM selectedItems INNER JOIN ((items INNER JOIN tasks ON items.itm_lev1 = tasks.tsk_id) "
                           "INNER JOIN bills ON items.itm_bill = bills.bl_id) ON selectedItems.posId = tasks.tsk_id "
                           "WHERE (items.itm_par='") + p.paragraph + QStringLiteral("' AND items.itm_sub='") + p.subFunction +
                QStringLiteral("' AND items.itm_sufix=") + QString::number(p.sufix) +
                QStringLiteral(" AND bills.bl_date<=#2005-12-31# AND tasks.tsk_outlay=-1 AND selectedItems.tabId=4 AND "
                               "selectedItems.SessionId=") + QString::number(Session) +
                QStringLiteral(" ) GROUP BY tasks.tsk_name, tasks.tsk_symbol ORDER BY tasks.tsk_name"),
            {}};
}

// Runs the plain plan report once and keeps the position of each visible paragraph row. The
// callers do this before their timed loops, so the time covers the break-downs alone.
std::vector<Position> printedLines(Budget& b)
{
    std::vector<Position> out;
    for (const planReportRow& r :
         loadPlanRows(*b.app.dataConnection, planQuery(PlanQueryKind::Plain, b.choice()), b.feed(), b.app.paragraphGroups))
        if (r.ParVisible)
            out.push_back({r.parSymbolOnly, r.sub_symbol, r.sufixNumber, 0});
    return out;
}

void BM_PlanQuery(benchmark::State& state)
{
    Budget& b = budget();
    const auto kind = PlanQueryKind(state.range(0));
    // The per-unit query needs its rows loaded with the matching option, so the kind decides both
    // the statement and the feed.
    const bool perUnit = kind == PlanQueryKind::PerUnit;
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        // Timed from building the statement to the loaded rows. Freeing the rows comes after the
        // stop and is not in the reported mean.
        watch.start();
        auto rows = loadPlanRows(*b.app.dataConnection, planQuery(kind, b.choice()), b.feed(perUnit), b.app.paragraphGroups);
        watch.stop();
        benchmark::DoNotOptimize(rows.size());
    }
    // Each kind against the plain plan query, which runs first.
    yardstick::report(state, "plan" + std::to_string(state.range(0)), watch.meanMs(),
                      kind == PlanQueryKind::Plain ? "" : "plan0", "vsPlain");
}
// The plain kind has to come first, since the others are reported against it. Its baseline is
// named "plan0", which holds only while PlanQueryKind::Plain has the value 0.
BENCHMARK(BM_PlanQuery)
    ->Arg(int(PlanQueryKind::Plain))
    ->Arg(int(PlanQueryKind::TaskBasis))
    ->Arg(int(PlanQueryKind::UnitBasis))
    ->Arg(int(PlanQueryKind::PerUnit))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PlainPlanQueryAsWritten(benchmark::State& state)
{
    Budget& b = budget();
    for (auto _ : state) {
        // Same loader and same options as BM_PlanQuery with the plain kind, so the two differ only
        // in how the statement gets its values.
        auto rows = loadPlanRows(*b.app.dataConnection, plainAsWritten(b), b.feed(), b.app.paragraphGroups);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_PlainPlanQueryAsWritten)->Unit(benchmark::kMillisecond)->Iterations(3);

// 0 tasks, 1 units, 2 resolutions, 3 schedules by month: every printed line of the report.
void BM_BreakdownsOfAllLines(benchmark::State& state)
{
    Budget& b = budget();
    const std::vector<Position> lines = printedLines(b);
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        // Declared outside the inner braces because it is needed after them. The look-ups, lines
        // and read batch live inside, so each pass starts with fresh ones, as a new report would,
        // and their destruction falls before the stop and is timed too.
        int n = 0;
        {
            SymbolIds ids(*b.app.dataConnection, b.tables());  // one report's look-ups
            ResolutionLines made;
            db::ReadBatch batch(*b.app.dataConnection, BreakdownReadsPerTransaction);  // as the report's run reads
            for (const Position& p : lines) {
                // Called once for each line, ahead of its query, so the batch can count the reads.
                batch.beforeRead();
                switch (state.range(0)) {
                case 0: n += readAll(*b.app.dataConnection, tasksBreakdown(p, b.context())); break;
                case 1: n += readAll(*b.app.dataConnection, unitsBreakdown(p, b.context())); break;
                // The only case that uses the look-ups and the collected lines; both are shared by
                // all the positions of one pass.
                case 2: n += readResolutionLines(*b.app.dataConnection, resolutionsBreakdown(p, b.context(), ids), made); break;
                default:
                    n += readAll(*b.app.dataConnection,
                                 scheduleQuery(QStringLiteral("Miesiąc"), p.paragraph + u'0', p.subFunction, b.context()));
                }
            }
        }
        watch.stop();
        benchmark::DoNotOptimize(n);
    }
    state.counters["lines"] = double(lines.size());
    // Only the resolutions have an earlier form to be measured against, so the other three pass an
    // empty baseline name.
    yardstick::report(state, "lines" + std::to_string(state.range(0)), watch.meanMs(),
                      state.range(0) == 2 ? "resolutionsAsWritten" : "", "vsFormer");
}

// The break-down by resolutions as it was written before: the symbols turned into ids by
// every line's statement, the resolution's text made for every entry and grouped on.
void BM_ResolutionBreakdownsAsWritten(benchmark::State& state)
{
    Budget& b = budget();
    const std::vector<Position> lines = printedLines(b);
    const BreakdownContext c = b.context();
    // %1 and %2 take the names of the classification tables; the six question marks are filled in
    // the order paragraph, rozdział, suffix, date, outlay flag, budget, which the list in the loop
    // must keep. The first column is the finished line, such as "1/2005 (2005-01-01)", and the
    // rows are grouped on that text.
    const QString sql = QStringLiteral(
        "SELECT b.bl_number & ' (' & Format(b.bl_date, 'yyyy-mm-dd') & ')' AS tsk_name,"
        " Sum(e.ent_value_own) AS itm_value_own, Sum(e.ent_value_del) AS itm_value_del,"
        " Sum(e.ent_value_agr) AS itm_value_agr, Sum(e.ent_value_own + e.ent_value_del + e.ent_value_agr) AS suma"
        " FROM billEntries AS e INNER JOIN bills AS b ON e.ent_bill = b.bl_id"
        " WHERE e.ent_par IN (SELECT par_id FROM %1 WHERE par_symbol = ?)"
        " AND e.ent_sub IN (SELECT sub_id FROM %2 WHERE sub_symbol = ?)"
        " AND e.ent_sufix = ? AND b.bl_date <= ? AND e.ent_outlay = ? AND b.bl_budget + 0 = ?"
        " AND e.ent_par <> 0 AND e.ent_sub <> 0"
        " GROUP BY b.bl_number & ' (' & Format(b.bl_date, 'yyyy-mm-dd') & ')', b.bl_date ORDER BY b.bl_date")
                            .arg(c.tables.paragraphs, c.tables.subFunctions);
    yardstick::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        int n = 0;
        for (const Position& p : lines)
            n += readAll(*b.app.dataConnection,
                         {sql, {p.paragraph, p.subFunction, p.sufix, c.dateTo, db::Value(c.outlays), c.budgetId}});
        watch.stop();
        benchmark::DoNotOptimize(n);
    }
    yardstick::report(state, "resolutionsAsWritten", watch.meanMs());
}
// Registered before BM_BreakdownsOfAllLines so that "resolutionsAsWritten" has been reported by
// the time the third of its arguments is compared with it.
BENCHMARK(BM_ResolutionBreakdownsAsWritten)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BreakdownsOfAllLines)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

// To be read beside argument 0 of BM_BreakdownsOfAllLines, which covers the same positions with
// the values passed as parameters and the reads grouped in batches.
void BM_TaskBreakdownsAsWritten(benchmark::State& state)
{
    Budget& b = budget();
    const std::vector<Position> lines = printedLines(b);
    for (auto _ : state) {
        int n = 0;
        for (const Position& p : lines)
            n += readAll(*b.app.dataConnection, tasksAsWritten(p));
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_TaskBreakdownsAsWritten)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace



// --- The change reports ----------------------------------------------------------------


namespace {

// Resolutions 1 to 9 are dated before 1 March (the ninth on 26 February), 10 to 50 between the two
// dates, so there is data on both sides of the first date. The bill is given only for the change
// made by a single resolution.
ChangeDates changeDates(std::int32_t bill = 0)
{
    return {JetDate::fromDate(QDate(2005, 3, 1)), JetDate::fromDate(QDate(2005, 12, 31)), bill};
}

void BM_ChangeQueryWithLoading(benchmark::State& state)
{
    Budget& b = budget();
    // The benchmark's argument is an index into this list, so a new argument needs a new entry
    // here, or the read goes past the end.
    const PlanQueryKind kinds[] = {PlanQueryKind::ChangePlain, PlanQueryKind::ChangeTasks, PlanQueryKind::ChangeUnits};
    PlanChoice c = b.choice();
    c.plan = false;
    // Built before the loop, so only running the query and loading its rows are timed, whereas
    // BM_PlanQuery times the building of the statement as well.
    const Query q = changeQuery(kinds[state.range(0)], c, changeDates());
    ChangeFeedOptions o;
    o.outlays = o.showTotal = true;
    std::size_t rows = 0;
    for (auto _ : state)
        rows = loadChangeRows(*b.app.dataConnection, q, o, {}).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ChangeQueryWithLoading)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ResolutionChangeQueryOnTheLatest(benchmark::State& state)
{
    Budget& b = budget();
    PlanChoice c = b.choice();
    c.plan = false;
    c.resolutionChange = true;
    // Resolutions were added in order of date, so the last id belongs to the latest, 50/2005 of 10
    // December.
    const Query q = changeQuery(PlanQueryKind::ChangeResolution, c, changeDates(b.billIds.back()));
    int rows = 0;
    for (auto _ : state)
        rows = readAll(*b.app.dataConnection, q);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ResolutionChangeQueryOnTheLatest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChangeBreakdownsOf2000Lines(benchmark::State& state)
{
    Budget& b = budget();
    const ChangeBreakdownContext ctx{true, JetDate::fromDate(QDate(2005, 3, 1)), JetDate::fromDate(QDate(2005, 12, 31)),
                                     b.budgetId, Session};
    // Adds up over the passes, so the counter is the number of rows in one pass only while the
    // registration asks for a single iteration.
    int rows = 0;
    for (auto _ : state)
        for (int i = 0; i < 2000; ++i) {
            // The same formula as for the entries, so i runs once through each of the 2,000
            // positions and the break-downs find the amounts stored there.
            const QString sub = b.subSymbols[std::size_t(i % int(b.subIds.size()))];
            const QString par = b.parSymbols[std::size_t((i / int(b.subIds.size()) * 37 + i) % Paragraphs)];
            // Argument 1 reads the units' break-down, argument 0 the tasks'.
            rows += readAll(*b.app.dataConnection,
                            state.range(0) ? changeUnitsBreakdown(par, sub, 0, ctx) : changeTasksBreakdown(par, sub, 0, ctx));
        }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ChangeBreakdownsOf2000Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespaces.
BENCHMARK_MAIN();
