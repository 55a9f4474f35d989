/*
 * Checks the plan and change reports layer by layer: the choice and text of the queries, the
 * marking of loaded rows, the options window frmReports, and the text of the printed PDF. The
 * query tests compare rows with literal strings, or with a second wording of the same statement
 * run over pseudo-random data. The window tests work the widgets and then look at three places
 * that have to agree: the widgets themselves, the shared app.rptSettings and the selectedItems
 * table. Rows of selectedItems carry a session number and are joined into the queries, so ticks
 * have to be stored before a query runs. The PDF tests go through the same window and read the
 * printed lines, so they cover the path from tick to paper.
 */
#include "PlanFixtures.h"
#include "../platform/report/ReportFixture.h"
#include "shell/BudgetsFixture.h"

#include "planreports/PlanBreakdowns.h"
#include "planreports/PlanReportQueries.h"
#include "planreports/PlanReportRows.h"
#include "planreports/frmReports.h"
#include "planreports/rptReport1.h"
#include "platform/report/Export.h"
#include "reporting/UserFormats.h"
#include "reporting/frmPreview.h"
#include "support/EveryRow.h"
#include "shell/frmMain.h"
#include "shell/refreshKit.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>

using namespace planreports;

using namespace plantest;

namespace {



// --- The builder ---------------------------------------------------------------------

TEST(PlanQueryChoice, ByTheWindowsOptions)
{
    // The rows fix an order of precedence. A resolution change wins over the tasks option, and a
    // ticked units box wins over the tasks one even when optUnits is 0: plan, tasks and units with
    // optTasks 1 and optUnits 0 gives Plain, although tasks alone would give TaskBasis. For
    // changes, optUnits 2 has no per-unit query and falls back to ChangePlain.
    const struct {
        bool plan, resolution, tasks, units;
        int optTasks, optUnits;
        PlanQueryKind kind;
    } cases[] = {
        {true, false, false, false, 0, 0, PlanQueryKind::Plain},
        {true, false, false, true, 0, 1, PlanQueryKind::UnitBasis},
        {true, false, false, true, 0, 2, PlanQueryKind::PerUnit},
        {true, false, false, true, 0, 0, PlanQueryKind::Plain},
        {true, false, true, false, 1, 0, PlanQueryKind::TaskBasis},
        {true, false, true, false, 0, 0, PlanQueryKind::Plain},
        {true, false, true, true, 1, 0, PlanQueryKind::Plain},  // units ticked win over the task basis
        {false, true, true, false, 1, 0, PlanQueryKind::ChangeResolution},
        {false, false, true, false, 1, 0, PlanQueryKind::ChangeTasks},
        {false, false, false, true, 0, 1, PlanQueryKind::ChangeUnits},
        {false, false, false, true, 0, 2, PlanQueryKind::ChangePlain},
    };
    for (const auto& c : cases) {
        PlanChoice ch;
        ch.plan = c.plan;
        ch.resolutionChange = c.resolution;
        ch.showTasks = c.tasks;
        ch.showUnits = c.units;
        ch.optTasks = c.optTasks;
        ch.optUnits = c.optUnits;
        EXPECT_EQ(choosePlanQuery(ch), c.kind) << c.plan << c.tasks << c.units << c.optTasks << c.optUnits;
    }
    // The prefix goes in front of other sort columns, hence the trailing comma and space, and the
    // empty string when nothing is grouped. With both flags par_invest leads, so the paragraph
    // groups are sorted inside the current and the capital part and not across them.
    EXPECT_EQ(groupingPrefix(false, false), QString());
    EXPECT_EQ(groupingPrefix(true, false), QStringLiteral("par_group, "));
    EXPECT_EQ(groupingPrefix(false, true), QStringLiteral("par_invest, "));
    EXPECT_EQ(groupingPrefix(true, true), QStringLiteral("par_invest, par_group, "));
}

// Ticks work in two ways here. A rozdział without a tick drops its rows from the result, while a
// paragraph without a tick keeps its row and has only the visibility cell set to 0. That is why
// 4300 is expected in the list with its 300 and 40.
TEST_F(PlanFixture, PlainPlanQueryRowsAndTheDateBoundary)
{
    tickAllButPar430();
    const PlanChoice c = choice();
    // The cells are dział, rozdział, paragraph symbol with its suffix, visibility (-1 or 0) and
    // the three amounts. 4210 is symbol 421 with suffix 0, and its 1500 is 1000 from the first
    // resolution plus 500 from the one of 2004-06-30.
    EXPECT_EQ(rowsOf(planQuery(PlanQueryKind::Plain, c)),
              (QStringList{"600|60004|4210|-1|1500|200|0", "600|60004|4300|0|300|0|0", "600|60016|6050|-1|7000|0|0",
                           "700|70005|4300|0|40|0|0"}));
    // On the resolution's own day it counts; the day before it does not.
    EXPECT_EQ(rowsOf(planQuery(PlanQueryKind::Plain, choice(QDate(2004, 6, 30)))).front(),
              QStringLiteral("600|60004|4210|-1|1500|200|0"));
    // One day earlier the second resolution is outside the bound, so 1500 falls back to 1000. The
    // 200 in the next cell stays, because it belongs to the first resolution.
    EXPECT_EQ(rowsOf(planQuery(PlanQueryKind::Plain, choice(QDate(2004, 6, 29)))).front(),
              QStringLiteral("600|60004|4210|-1|1000|200|0"));
    // Incomes: only the income paragraph.
    PlanChoice inc = c;
    // The side is chosen twice, in the query's choice and in the store that ticks the paragraphs.
    // Both have to be switched to incomes, or the income paragraph would come back with visibility
    // 0 and not -1.
    inc.outlays = false;
    store(false).selectAllParagraphs();
    EXPECT_EQ(rowsOf(planQuery(PlanQueryKind::Plain, inc)), (QStringList{"700|70005|0750|-1|90|0|0"}));
    // Another session's ticks and an unticked rozdział keep rows out.
    store().tick(tab::SubFunctions, sub60004, false);
    // Four rows less the two of rozdział 60004 leave 60016 and 70005.
    EXPECT_EQ(rowsOf(planQuery(PlanQueryKind::Plain, c)).size(), 2);
    PlanChoice other = c;
    // The ticks are looked up by session number, so a session that stored none gets no rozdziały
    // and therefore no rows at all, whatever the budget holds.
    other.sessionId = Session + 1;
    EXPECT_TRUE(rowsOf(planQuery(PlanQueryKind::Plain, other)).isEmpty());
}

// Grouping changes the order inside a rozdział, not across the report. By symbol alone 1100 comes
// before 4210 and 4300. With groupInvest the two current paragraphs go first and 1100 moves from
// index 0 to index 2, still ahead of rozdział 60016.
TEST_F(PlanFixture, GroupingOrdersCurrentBeforeCapital)
{
    // A capital paragraph with a lower symbol than a current one, in one rozdział.
    const auto par110 = paragraph(QStringLiteral("110"), true, 2, QStringLiteral("Paragraf 110"));
    insertEntry(data(), bill1, sub60004, par110, 0, true, zl(5));
    tickAllButPar430();
    PlanChoice c = choice();
    QStringList plain = rowsOf(planQuery(PlanQueryKind::Plain, c));
    EXPECT_TRUE(plain.front().startsWith(QStringLiteral("600|60004|1100")));
    c.groupInvest = true;
    QStringList grouped = rowsOf(planQuery(PlanQueryKind::Plain, c));
    EXPECT_TRUE(grouped.at(2).startsWith(QStringLiteral("600|60004|1100"))) << grouped.join(u';').toStdString();
}

// A symbol with a quote reaches the rows: values travel beside the text.
TEST_F(PlanFixture, TaskAndUnitQueriesTakeSymbolsAsValues)
{
    // The apostrophe would end a quoted SQL literal if the symbol were written into the
    // statement's text, so a query that runs and returns this rozdział shows that the symbol went
    // in as a parameter.
    const auto odd = insertSubFunction(data(), app.tableSubFunctions, fun700, QStringLiteral("70'01"));
    // This entry is worth 1, the task item 25 and the unit item 12. The three differ on purpose of
    // telling them apart: the amount in a result row shows which table it was summed from.
    insertEntry(data(), bill1, odd, par421, 0, true, zl(1));
    data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol) values (?, -1, 'Drogi', 'D1')"),
                   {budget});
    const auto task = std::int32_t(data().lastInsertId());
    data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own) "
                                  "values (?, ?, ?, '421', 0, ?)"),
                   {bill1, task, QStringLiteral("70'01"), zl(25)});
    // The unit has a NULL symbol, which the per-unit query must hand on as null and not turn into
    // an empty string or lose the row over.
    data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values ('Szkoła', NULL)"));
    const auto unit = std::int32_t(data().lastInsertId());
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                  "utm_value_own) values (?, ?, ?, '421', 0, -1, ?)"),
                   {bill1, unit, QStringLiteral("70'01"), zl(12)});
    tickAllButPar430();
    const PlanChoice c = choice();
    // Items exist by now, but the task basis counts ticked tasks only, so the result is empty
    // until the tick below is stored.
    EXPECT_TRUE(rowsOf(planQuery(PlanQueryKind::TaskBasis, c)).isEmpty());  // no task ticked yet
    store().tick(tab::Tasks, task, true);
    store().tick(tab::Units, unit, true);
    EXPECT_EQ(rowsOf(planQuery(PlanQueryKind::TaskBasis, c)), (QStringList{"700|70'01|4210|-1|25|0|0"}));
    EXPECT_EQ(rowsOf(planQuery(PlanQueryKind::UnitBasis, c)), (QStringList{"700|70'01|4210|-1|12|0|0"}));
    auto rs = data().openRecordset(planQuery(PlanQueryKind::PerUnit, c).sql, db::CursorType::ForwardOnly,
                                   planQuery(PlanQueryKind::PerUnit, c).params);
    // An assertion and not an expectation, because the lines below read fields of the current row
    // and there is none when the set is empty.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[QStringLiteral("unt_name")].toString(), QStringLiteral("Szkoła"));
    EXPECT_TRUE(rs[QStringLiteral("unt_symbol")].isNull());
}

// The plain plan query as the plan report's design writes it, values spliced into the text.
QString plainAsDesigned(const ClassTables& t, std::int32_t budget, std::int32_t session, bool outlays, const QDate& date)
{
    // All seven values go in with a single arg call, which fills the place markers in one pass. A
    // marker may therefore be used many times, and a value that happened to contain a percent sign
    // and a digit would not be filled in again. The session number, %4, is needed twice: for the
    // paragraph ticks and for the rozdział ticks.
    const QString n = QString::number(session);
    // The paragraph ticks are filtered inside the sub-select, before the LEFT JOIN. Unticked
    // paragraphs then stay in the result with a null posId, which IIf turns into visibility 0.
    // With the same filter in the outer WHERE those rows would vanish and their amounts would be
    // missing from the sums. The rozdział ticks use an INNER JOIN, since there a missing tick is
    // meant to drop the row.
    return QStringLiteral(
               "SELECT %1.fun_symbol, %1.fun_desc, %2.sub_desc, %2.sub_symbol, IIf(IsNull(selectedPar.posId),0,-1) AS IsParVisible, "
               "%3.par_symbol, %3.par_desc, billEntries.ent_sufix, Sum(billEntries.ent_value_own) AS ent_value_own, "
               "Sum(billEntries.ent_value_del) AS ent_value_del, Sum(billEntries.ent_value_agr) AS ent_value_agr, "
               "%3.par_invest, %3.par_group FROM (((((billEntries INNER JOIN bills ON billEntries.ent_bill = bills.bl_id) "
               "INNER JOIN %3 ON billEntries.ent_par = %3.par_id) LEFT JOIN (SELECT posId FROM selectedItems WHERE tabId=3 "
               "AND SessionId=%4) AS selectedPar ON %3.par_id = selectedPar.posId) INNER JOIN %2 ON billEntries.ent_sub = "
               "%2.sub_id) INNER JOIN %1 ON %2.sub_function = %1.fun_Id) INNER JOIN selectedItems AS SelectedSubFuns ON "
               "SelectedSubFuns.posId = %2.sub_id WHERE bills.bl_date<=#%5# AND bills.bl_budget=%6 AND SelectedSubFuns.tabId=2 "
               "AND SelectedSubFuns.SessionId=%4 AND %3.par_outlays=%7 GROUP BY %1.fun_symbol, %1.fun_desc, %2.sub_desc, "
               "%2.sub_symbol, %3.par_invest, %3.par_group, IIf(IsNull(selectedPar.posId),0,-1), %3.par_symbol, %3.par_desc, "
               "billEntries.ent_sufix ORDER BY %1.fun_symbol, %2.sub_symbol, %3.par_symbol, billEntries.ent_sufix")
        .arg(t.functions, t.subFunctions, t.paragraphs, n, date.toString(QStringLiteral("yyyy-MM-dd")),
             QString::number(budget), outlays ? QStringLiteral("-1") : QStringLiteral("0"));
}

// Runs the built query and the spliced text above on the same data and compares the rows in order.
// The literal rows of the earlier tests cover a few known amounts. This one adds negative amounts,
// several suffixes, income paragraphs and a second budget whose entries must stay out.
TEST_F(PlanFixture, PlainQueryAgreesWithTheDesignOnARandomBudget)
{
    const auto other = addBudget(QStringLiteral("Inny"), 2004);
    const auto otherBill = addResolution(other, QStringLiteral("1/2004"), QDate(2004, 2, 2));
    const std::int32_t bills[] = {bill1, bill2, otherBill};
    const std::int32_t subs[] = {sub60004, sub60016, sub70005};
    const std::int32_t pars[] = {par421, par430, par605, par075};
    // A fixed seed gives the same sequence of draws on each run, so a failure can be repeated. The
    // multiplication wraps in 32 bits, and the shift keeps the upper 16, because the low bits of
    // such a generator repeat after short cycles. The first draw from 12345 is 54236. It is not
    // divisible by 3, so the first position gets an entry.
    std::uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // One entry per position and resolution at most; the fixture's own have suffix 0.
    for (std::int32_t bill : bills)
        for (std::int32_t sub : subs)
            for (std::int32_t par : pars)
                for (int sufix : {1, 2})
                    if (next() % 3 != 0)
                        insertEntry(data(), bill, sub, par, sufix, par != par075,
                                    Currency::fromUnits(std::int64_t(next() % 100000) - 20000), zl(int(next() % 50)));
    tickAllButPar430();
    // Leaves out one rozdział that does have entries, so both statements have something to filter
    // on the rozdział side as well as the unticked paragraph 430.
    store().tick(tab::SubFunctions, sub60016, false);
    for (bool outlays : {true, false})
        for (const QDate& d : {QDate(2004, 1, 9), QDate(2004, 6, 29), QDate(2004, 6, 30)}) {
            // The dates stand on both sides of the two resolutions. 2004-01-09 is before the first
            // one, so both statements must return nothing. 2004-06-29 takes the first alone and
            // 2004-06-30 takes both.
            PlanChoice c = choice(d);
            c.outlays = outlays;
            EXPECT_EQ(rowsOf(planQuery(PlanQueryKind::Plain, c)),
                      rowsOf({plainAsDesigned(tables(), budget, Session, outlays, d), {}}))
                << outlays << " " << d.toString().toStdString();
        }
}

// The statement with one piece of its text put back as it was.
QString former(QString sql, const QString& now, const QString& was)
{
    // Without this check a changed query text would make the replacement do nothing. The caller
    // would then compare a statement with itself and pass without testing anything.
    EXPECT_TRUE(sql.contains(now)) << now.toStdString();
    return sql.replace(now, was);
}

// The break-down by resolutions as it was first written: the symbols turned into ids by
// the statement itself and the resolution's text made for every entry.
Query formerResolutionsBreakdown(const Position& p, const BreakdownContext& c)
{
    // Parameters are bound by position, so their order has to follow the question marks:
    // paragraph, rozdział, suffix, date, side, budget. The rows are grouped by the finished text
    // and the date, so two resolutions with the same number and date come out as one line with
    // their sums added. The column suma adds the three amounts of an entry first and then sums
    // over the entries.
    return {QStringLiteral("SELECT b.bl_number & ' (' & Format(b.bl_date, 'yyyy-mm-dd') & ')' AS tsk_name,"
                           " Sum(e.ent_value_own) AS itm_value_own, Sum(e.ent_value_del) AS itm_value_del,"
                           " Sum(e.ent_value_agr) AS itm_value_agr,"
                           " Sum(e.ent_value_own + e.ent_value_del + e.ent_value_agr) AS suma"
                           " FROM billEntries AS e INNER JOIN bills AS b ON e.ent_bill = b.bl_id"
                           " WHERE e.ent_par IN (SELECT par_id FROM %1 WHERE par_symbol = ?)"
                           " AND e.ent_sub IN (SELECT sub_id FROM %2 WHERE sub_symbol = ?)"
                           " AND e.ent_sufix = ? AND b.bl_date <= ? AND e.ent_outlay = ? AND b.bl_budget = ?"
                           " GROUP BY b.bl_number & ' (' & Format(b.bl_date, 'yyyy-mm-dd') & ')', b.bl_date"
                           " ORDER BY b.bl_date")
                .arg(c.tables.paragraphs, c.tables.subFunctions),
            {p.paragraph, p.subFunction, p.sufix, c.dateTo, c.outlays, c.budgetId}};
}

// The break-down by resolutions as its lines print: each row's resolution line, then its
// sums, in the form of everyRow.
QStringList printedResolutionLines(db::Connection& c, const Query& q, ResolutionLines& lines)
{
    // The query under test returns number and date as two columns, where the statement it is
    // compared with returns one finished text. Joining the first two cells through lines brings
    // both to the same five cells: the text, three sums and their total.
    QStringList out;
    db::Recordset rs = c.openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells{lines.line(rs.field(0).value(), rs.field(1).value())};
        // Null gets its own mark so that it cannot pass for an empty text. The remaining cells
        // start at index 2 because the first two went into the resolution's line.
        for (int i = 2; i < rs.fieldNames().size(); ++i)
            cells << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toString());
        out << cells.join(u'|');
    }
    return out;
}

// Random task and unit amounts and entries over both resolutions of the budget and one of
// another, some tasks, units and paragraphs not ticked, one paragraph symbol on two rows:
// the task and unit queries and the break-down by resolutions give the rows they gave
// before the resolution filter stopped leading to the amounts, before the resolutions'
// texts were written once per group, then by the report, and before the symbols were
// looked up once.
TEST_F(PlanFixture, TaskUnitAndResolutionQueriesAgreeWithTheirFormerTextOnARandomBudget)
{
    // A budget of its own with a resolution inside the tested period. Its amounts are filled in
    // like the rest, so a query that forgot to filter by budget would give larger sums.
    const auto other = addBudget(QStringLiteral("Inny"), 2004);
    const auto otherBill = addResolution(other, QStringLiteral("1/2004"), QDate(2004, 2, 2));
    const auto twin = addResolution(budget, QStringLiteral("I/1/2004"), QDate(2004, 1, 10));  // bill1's number and date
    // Differs from the first resolution's number in the case of one letter, so grouping in the
    // database and grouping in the report have to treat letter case in the same way.
    const auto lower = addResolution(budget, QStringLiteral("i/1/2004"), QDate(2004, 1, 10));
    // No number, and a time of day on the twins' date.
    const auto unnumbered = addResolution(budget, QString(), QDate(2004, 1, 10));
    // Three quarters of a day is 18:00. With the bound at 2004-01-10 midnight this resolution is
    // already too late, although it bears that date, and it comes in with the bound of 2004-06-30.
    // Its missing number must still give a line.
    data().execute(QStringLiteral("update bills set bl_number = NULL, bl_date = ? where bl_id = ?"),
                   {JetDate(JetDate::fromDate(QDate(2004, 1, 10)).days() + 0.75), unnumbered});
    const std::int32_t bills[] = {bill1, bill2, otherBill, twin, lower, unnumbered};
    const std::int32_t subs[] = {sub60004, sub60016, sub70005};
    const QString subSymbols[] = {QStringLiteral("60004"), QStringLiteral("60016"), QStringLiteral("70005")};
    // Entries point to a paragraph by id, while items and positions hold its symbol. Symbol 421
    // now stands for two ids, so the break-down has to gather entries of both; a lookup that
    // stopped at the first id would lose part of the sums.
    const std::int32_t par421Twin = insertParagraph(data(), app.tableParagraphs, QStringLiteral("421"), true, 1);
    const std::int32_t pars[] = {par421, par430, par605, par075, par421Twin};
    const QString parSymbols[] = {QStringLiteral("421"), QStringLiteral("430"), QStringLiteral("605"), QStringLiteral("075"),
                                  QStringLiteral("421")};
    std::vector<std::int32_t> tasks, units;
    for (int i = 0; i < 5; ++i) {
        // The values are chosen to upset easy orderings. Task names run down from 4 to 0 while
        // their ids go up, and tasks 0 and 4 are on the income side.
        data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol) values (?, ?, ?, ?)"),
                       {budget, i % 4 != 0, QStringLiteral("Zadanie %1").arg(4 - i), QStringLiteral("Z%1").arg(i)});
        tasks.push_back(std::int32_t(data().lastInsertId()));
        // The names repeat after three: units 0 and 3 are both Jednostka 0, and 1 and 4 are both
        // Jednostka 1. Their symbols differ, so a result that kept units apart by name alone would
        // merge them.
        data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values (?, ?)"),
                       {QStringLiteral("Jednostka %1").arg(i % 3), QStringLiteral("J%1").arg(i)});
        units.push_back(std::int32_t(data().lastInsertId()));
    }
    std::uint32_t seed = 777;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // Draws reach at most 65535, so the amounts run from -20000 to 45535 units, which is -2 to
    // about 4.55 zł. The cast to a signed type comes before the subtraction; in unsigned
    // arithmetic a small draw would wrap to a huge number.
    auto amount = [&] { return Currency::fromUnits(std::int64_t(next() % 100000) - 20000); };
    for (std::int32_t bill : bills)
        for (int s = 0; s < 3; ++s)
            for (int p = 0; p < 5; ++p)
                for (int sufix : {1, 2}) {
                    if (next() % 3 != 0)
                        insertEntry(data(), bill, subs[s], pars[p], sufix, pars[p] != par075, amount(), zl(int(next() % 50)));
                    // Two items for one position make the queries add and not just copy. Over 6
                    // resolutions, 3 rozdziały, 5 paragraphs and 2 suffixes there are 180
                    // positions, so 360 rows go into items and as many into unit_items.
                    for (int k = 0; k < 2; ++k) {
                        data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, "
                                                      "itm_value_own, itm_value_del) values (?, ?, ?, ?, ?, ?, ?)"),
                                       {bill, tasks[next() % 5], subSymbols[s], parSymbols[p], sufix, amount(), amount()});
                        data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, "
                                                      "utm_sufix, utm_outlays, utm_value_own) values (?, ?, ?, ?, ?, ?, ?)"),
                                       {bill, units[next() % 5], subSymbols[s], parSymbols[p], sufix, pars[p] != par075,
                                        amount()});
                    }
                }
    tickAllButPar430();
    // The fifth task and the fifth unit stay unticked although items were drawn for all five, so
    // the tick filter has rows to remove.
    for (int i = 0; i < 4; ++i) {
        store().tick(tab::Tasks, tasks[std::size_t(i)], true);
        store().tick(tab::Units, units[std::size_t(i)], true);
    }
    // Adding 0 leaves the number as it is but makes the column an expression, which affects how
    // the database may look rows up and not which rows qualify. Taking it away again must
    // therefore give the same result.
    const QString taskFilter = QStringLiteral("i.itm_bill + 0 IN");
    const QString perUnit = QStringLiteral("u.utm_unit + 0");
    for (bool outlays : {true, false})
        for (const QDate& d : {QDate(2004, 1, 10), QDate(2004, 6, 30)}) {
            PlanChoice c = choice(d);
            c.outlays = outlays;
            const Query tasksQuery = planQuery(PlanQueryKind::TaskBasis, c);
            EXPECT_EQ(everyRow(data(), tasksQuery.sql, tasksQuery.params),
                      everyRow(data(), former(tasksQuery.sql, taskFilter, QStringLiteral("i.itm_bill IN")), tasksQuery.params));
            // Shares the parameters between both wordings, which is sound because the replaced
            // piece contains no question mark and so leaves their number and order alone.
            const Query units = planQuery(PlanQueryKind::PerUnit, c);
            EXPECT_EQ(everyRow(data(), units.sql, units.params),
                      everyRow(data(), former(units.sql, perUnit, QStringLiteral("u.utm_unit")), units.params));
            const BreakdownContext context{outlays, JetDate::fromDate(d), budget, Session, tables()};
            // One lookup object serves all 60 positions of this date and side (4 rozdziały, 5
            // paragraphs, 3 suffixes), as it would in a report. An id list kept under the wrong
            // symbol would show up as a difference at a later position.
            SymbolIds ids(data(), tables());
            ResolutionLines printed;  // one report's
            int lines = 0;
            for (const QString& sub : {subSymbols[0], subSymbols[1], subSymbols[2], QStringLiteral("99999")})
                for (const QString& par : {parSymbols[0], parSymbols[1], parSymbols[2], parSymbols[3], QStringLiteral("999")})
                    for (int sufix : {0, 1, 2}) {
                        // The loops include symbols that exist nowhere, 99999 and 999. For those
                        // the lookup has no ids to offer, and the query built from it must still
                        // be valid and return nothing.
                        const Position p{par, sub, sufix, 0};
                        const Query q = resolutionsBreakdown(p, context, ids);
                        const Query was = formerResolutionsBreakdown(p, context);
                        const QStringList now = printedResolutionLines(data(), q, printed);
                        lines += int(now.size());
                        // The order of the lines is compared too, not just their content, since
                        // both are lists of rows in the order read.
                        EXPECT_EQ(now, everyRow(data(), was.sql, was.params)) << sub.toStdString() << par.toStdString() << sufix;
                    }
            // Empty lists equal each other, so 60 comparisons without a single line would pass.
            // This makes sure that at least one position had something to compare.
            EXPECT_GT(lines, 0);
        }
    // Dates far and near, times of day and days before 1899-12-30 read as Format reads them.
    // A report's lines, made once each, are the same.
    ResolutionLines made;
    const db::Value number(QStringLiteral("7/2004"));
    // The step of 997.25 days moves the time of day on by a quarter each time, so the run passes
    // through midnight, morning, noon and evening over several thousand years on both sides of day
    // 0. For each stop the same day at midnight is tested as well, and a point 1e-10 of a day
    // below it, where rounding could tip the date over. Above about a million days a double is too
    // coarse to hold that last difference, and it falls together with midnight.
    for (double day = -693000.5; day < 2958000; day += 997.25)
        for (const double d : {day, std::floor(day), std::floor(day) - 1e-10}) {
            const db::Value date(JetDate{d});
            // The database formats the same value, so the expected text comes from the function
            // being imitated and not from a table of dates written by hand.
            const QString format =
                data().scalar(QStringLiteral("SELECT '7/2004' & ' (' & Format(?, 'yyyy-mm-dd') & ')'"), {date}).toString();
            EXPECT_EQ(resolutionLine(number, date), format) << d;
            EXPECT_EQ(made.line(number, date), format) << d;
        }
    // A missing number and a missing date give empty parts, but the space and the brackets around
    // them stay.
    EXPECT_EQ(resolutionLine({}, {}), QStringLiteral(" ()"));
    EXPECT_EQ(made.line({}, {}), QStringLiteral(" ()"));
    // The symbols are matched as the column matches them: case aside, accents not.
    insertParagraph(data(), app.tableParagraphs, QStringLiteral("4ż1"), true, 1);
    // A new lookup object, made after the insert above, so that nothing remembered from before the
    // new paragraph can take part.
    SymbolIds ids(data(), tables());
    // The symbols cover four cases: 421 has two rows, 4Ż1 differs from the stored 4ż1 in letter
    // case, 4z1 differs from it by the accent, and 999 has no row. The expected ids are read in
    // the order the statement gives them, and the comparison includes that order.
    for (const QString& symbol : {QStringLiteral("421"), QStringLiteral("4Ż1"), QStringLiteral("4z1"), QStringLiteral("999")}) {
        db::Params was;
        for (auto rs = data().openRecordset(QStringLiteral("SELECT par_id FROM %1 WHERE par_symbol = ?").arg(app.tableParagraphs),
                                            db::CursorType::ForwardOnly, {symbol});
             !rs.eof(); rs.moveNext())
            was.push_back(rs.field(0).value());
        EXPECT_EQ(ids.paragraphs(symbol), was) << symbol.toStdString();
    }
}

// --- The feeding ---------------------------------------------------------------------

TEST(PlanFeeding, MarksAndCountedAmounts)
{
    // Builds a row the way loading would leave it before marking. Suma has to be set here from the
    // two amounts, because the row is not filled from a query.
    auto row = [](const char* fun, const char* sub, bool visible, int own, int del = 0) {
        planReportRow r;
        r.fun_symbol = QString::fromLatin1(fun);
        r.sub_symbol = QString::fromLatin1(sub);
        r.ParVisible = visible;
        r.ent_value_own = zl(own);
        r.ent_value_del = zl(del);
        r.Suma = r.ent_value_own + r.ent_value_del;
        return r;
    };
    // The four rows are 3 (unticked) and 5 with -5 in rozdział 60004, 7 in 60016, and 9 (unticked)
    // in 70005. In the plain case the heading mark for 60004 sits on its first row although that
    // row itself is hidden. With hideZero and the total as printed column, 5 - 5 = 0 hides the
    // second row, and 60004 loses its heading. With sumAllParagraphs the 3 and the 9 are counted
    // although their rows stay hidden.
    const struct {
        const char* what;
        FeedOptions o;
        std::vector<bool> par, sub, fun;
        std::vector<int> counted;
    } cases[] = {
        {"plain", {}, {false, true, true, false}, {true, false, true, false}, {true, false, false, false}, {0, 5, 7, 0}},
        {"zero hidden by the printed columns only", [] { FeedOptions o; o.hideZero = true; o.showTotal = true; return o; }(),
         {false, false, true, false}, {false, false, true, false}, {true, false, false, false}, {0, 0, 7, 0}},
        {"all summed", [] { FeedOptions o; o.sumAllParagraphs = true; return o; }(),
         {false, true, true, false}, {true, false, true, false}, {true, false, false, false}, {3, 5, 7, 9}},
        {"empty rozdziały shown", [] { FeedOptions o; o.showEmptySubFunctions = true; return o; }(),
         {false, true, true, false}, {true, true, true, true}, {true, true, true, true}, {0, 5, 7, 0}},
    };
    for (const auto& c : cases) {
        // Built anew for each case, because marking changes the rows in place and one case's marks
        // must not reach the next.
        std::vector<planReportRow> rows = {row("600", "60004", false, 3), row("600", "60004", true, 5, -5),
                                           row("600", "60016", true, 7), row("700", "70005", false, 9)};
        markPlanRows(rows, c.o);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].ParVisible, c.par[i]) << c.what << " row " << i;
            EXPECT_EQ(rows[i].SubVisible, c.sub[i]) << c.what << " row " << i;
            EXPECT_EQ(rows[i].FunVisible, c.fun[i]) << c.what << " row " << i;
            EXPECT_EQ(rows[i].FunValueOwn, zl(c.counted[i])) << c.what << " row " << i;
            EXPECT_EQ(rows[i].SubValueOwn, rows[i].GrpValueOwn);
        }
    }
}

// A paragraph's par_group is an index into app.paragraphGroups. Index 1 finds a name, while 9 lies
// past the end of the two-item list and must give an empty name and not a read outside it.
TEST_F(PlanFixture, LoadingNamesGroupsAndKindsAndKeepsOneEmptyRow)
{
    // The blank record fills index 0, so the first real group has number 1.
    app.paragraphGroups = {groupRecord{}, groupRecord{QStringLiteral("Materiały"), true}};
    data().execute(QStringLiteral("update %1 set par_group = 1 where par_id = ?").arg(app.tableParagraphs), {par421});
    data().execute(QStringLiteral("update %1 set par_group = 9, par_desc = '' where par_id = ?").arg(app.tableParagraphs),
                   {par605});
    tickAllButPar430();
    FeedOptions o;
    o.outlays = true;
    auto rows = loadPlanRows(data(), planQuery(PlanQueryKind::Plain, choice()), o, app.paragraphGroups);
    // The checks below index the rows directly, so a different count has to stop the test here. By
    // position they are 4210, 4300 and 6050 of dział 600, then 4300 of dział 700.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].par_symbol, QStringLiteral("4210"));
    EXPECT_EQ(rows[0].grp_desc, QStringLiteral("Materiały"));
    EXPECT_EQ(rows[0].invst_desc, CurrentOutlays);
    EXPECT_EQ(rows[2].grp_desc, QString());
    EXPECT_EQ(rows[2].par_desc, QString());
    EXPECT_EQ(rows[2].invst_desc, CapitalOutlays);
    // Incomes of an old classification print the paragraph without its suffix.
    FeedOptions inc;
    // Same data as in the query test, where this paragraph comes out as 0750. Loading drops the
    // suffix for incomes, so the printed symbol is 075.
    store(false).selectAllParagraphs();
    PlanChoice ci = choice();
    ci.outlays = false;
    EXPECT_EQ(loadPlanRows(data(), planQuery(PlanQueryKind::Plain, ci), inc, app.paragraphGroups).front().par_symbol,
              QStringLiteral("075"));
    // With no rozdział ticked the query has no rows. Loading then supplies one blank, invisible
    // row, so callers can count on at least one.
    store().clear(tab::SubFunctions);
    auto empty = loadPlanRows(data(), planQuery(PlanQueryKind::Plain, choice()), o, app.paragraphGroups);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_FALSE(empty[0].ParVisible);
}

// --- The window ----------------------------------------------------------------------


TEST_F(ReportsWindow, OpensWithItsInitialStates)
{
    // Taken before opening, because opening the window raises this stored number by two; the check
    // compares the difference and so does not depend on what the fixture left there.
    const auto runsBefore = property(data(), 2).toInt();
    frmReports* w = open();
    EXPECT_EQ(w->windowTitle(), frmReports::OutlaysCaption);
    EXPECT_EQ(property(data(), 2).toInt(), runsBefore + 2);
    // An assertion, since the loop below asks for six tab texts.
    ASSERT_EQ(w->tabReports->count(), 6);
    const QStringList tabs = {"Ustawienia ogólne", "Paragrafy", "Działy i rozdziały", "Jednostki", "Zadania",
                              "Ustawienia dodatkowe"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->tabReports->tabText(i), tabs[i]);
    EXPECT_TRUE(w->fraReports[0]->isVisibleTo(w));
    EXPECT_FALSE(w->fraReports[1]->isVisibleTo(w));
    EXPECT_TRUE(w->opt[0]->isChecked());
    EXPECT_EQ(w->dtpToDate->date(), QDate::currentDate());
    EXPECT_EQ(w->dtpTo->date(), QDate::currentDate());
    // A fixed starting date, unlike the two date fields above, which start at the current day.
    EXPECT_EQ(w->dtpFrom->date(), QDate(2001, 11, 21));
    EXPECT_TRUE(w->dtpFrom->isEnabled());
    EXPECT_FALSE(w->cboBills->isEnabled());
    for (auto* o : w->optShowPar)
        EXPECT_FALSE(o->isEnabled());
    EXPECT_TRUE(w->chkText->isChecked());
    EXPECT_TRUE(w->chkTotal->isChecked());
    EXPECT_TRUE(w->chkDontShowParIfZero->isChecked());
    EXPECT_FALSE(w->chkOwn->isChecked());
    EXPECT_TRUE(app.rptSettings.changedOnly);
    EXPECT_FALSE(w->chkInvest->isHidden());
    EXPECT_TRUE(w->optTasks[2]->isHidden());
    EXPECT_EQ(w->txtStartNumbering->text(), QStringLiteral("1"));
    // Lists: paragraphs and rozdziały ticked and stored, no unit or task.
    EXPECT_EQ(w->lstParagraphs->topLevelItemCount(), 3);
    EXPECT_EQ(stored(tab::Paragraphs), 3);
    EXPECT_EQ(stored(tab::SubFunctions), 3);
    EXPECT_EQ(stored(tab::Units), 0);
    EXPECT_EQ(stored(tab::Tasks), 0);
    EXPECT_EQ(w->trvSubFuns->topLevelItemCount(), 2);
    EXPECT_EQ(w->trvSubFuns->topLevelItem(0)->text(0), QStringLiteral("600 - Transport i łączność"));
    // Resolutions newest first.
    ASSERT_EQ(w->cboBills->count(), 2);
    EXPECT_EQ(w->cboBills->itemText(0), QStringLiteral("XII/85/2004 (2004-06-30)"));
    // The list is filled but nothing is chosen, so the date fields keep their starting values
    // until a resolution is picked.
    EXPECT_EQ(w->cboBills->currentIndex(), -1);
    EXPECT_TRUE(errors.empty());

    frmReports* incomes = open(0);
    EXPECT_EQ(incomes->windowTitle(), frmReports::IncomesCaption);
    EXPECT_TRUE(incomes->chkInvest->isHidden());
    EXPECT_EQ(incomes->lstParagraphs->topLevelItemCount(), 1);
}

// Walks through one window without reopening it, so the order of the steps matters: a later step
// relies on the ticks and disabled controls left by the earlier ones. The points to keep are which
// control clears which, and that the chain of handlers settles in the expected state and does not
// undo the box just ticked.
TEST_F(ReportsWindow, CascadesOfTheOptions)
{
    frmReports* w = open();
    // Changes: the change controls on, the plan ones off, the per-unit option gone.
    w->opt[1]->setChecked(true);
    EXPECT_TRUE(w->optShowPar[0]->isChecked());
    EXPECT_TRUE(w->optSumParagraphs[1]->isChecked());
    EXPECT_FALSE(w->dtpToDate->isEnabled());
    EXPECT_FALSE(w->chkShowAllChanges->isEnabled());
    EXPECT_FALSE(w->chkDontShowParIfZero->isEnabled());
    EXPECT_TRUE(w->cboBills->isEnabled());
    EXPECT_FALSE(w->optUnits[2]->isVisibleTo(w->fraUnits));
    EXPECT_TRUE(w->optUnits[0]->isChecked());
    EXPECT_TRUE(w->cmdPreview->isEnabled());  // the change report previews too
    // The increases and decreases disable; only the other change options enable again.
    w->chkOwn->setChecked(true);
    w->chkShowTasks->setChecked(true);
    w->optShowPar[2]->setChecked(true);
    EXPECT_FALSE(w->chkOwn->isChecked());
    EXPECT_FALSE(w->chkOwn->isEnabled());
    EXPECT_FALSE(w->chkShowTasks->isChecked());
    EXPECT_FALSE(w->chkSchedule->isEnabled());
    EXPECT_FALSE(w->lstParagraphs->isEnabled());
    EXPECT_FALSE(w->cmdTaskSelectAll->isEnabled());
    // Going back to the plan does not enable the lists again. That happens when one of the other
    // change options is chosen, which is why the test returns to changes before it expects the
    // paragraph list to work.
    w->opt[0]->setChecked(true);
    EXPECT_FALSE(w->lstParagraphs->isEnabled());
    EXPECT_FALSE(w->optShowPar[0]->isChecked());
    w->opt[1]->setChecked(true);
    w->optShowPar[1]->setChecked(true);
    EXPECT_TRUE(w->lstParagraphs->isEnabled());
    EXPECT_TRUE(w->chkOwn->isEnabled());
    // Enabling does not restore the earlier tick: the box can be used again but stays empty.
    EXPECT_FALSE(w->chkOwn->isChecked());
    EXPECT_FALSE(app.rptSettings.changedOnly);

    // The schedule: back to the plan, only text and total, the break-downs off; it stays.
    w->chkShowAllChanges->setChecked(false);
    w->chkSchedule->setChecked(true);
    // Ticking the schedule sets off handlers of several other controls, and one of those clearing
    // the box again would leave the window in its old state. So the tick is checked after the
    // whole chain has run.
    EXPECT_TRUE(w->chkSchedule->isChecked());
    EXPECT_TRUE(w->opt[0]->isChecked());
    EXPECT_EQ(w->cboPeriod->currentText(), QStringLiteral("Kwartalnie"));
    EXPECT_TRUE(w->cboPeriod->isVisibleTo(w));
    EXPECT_TRUE(w->chkText->isChecked());
    EXPECT_TRUE(w->chkTotal->isChecked());
    for (QCheckBox* c : {w->chkOwn, w->chkDel, w->chkAgr, w->chkShowTasks, w->chkShowUnits, w->chkInvest})
        EXPECT_FALSE(c->isChecked());
    // Grouping and schedules exclude each other, and the later tick wins. The period list goes
    // away together with the schedule.
    w->chkGroupParagraphs->setChecked(true);
    EXPECT_FALSE(w->chkSchedule->isChecked());
    EXPECT_FALSE(w->cboPeriod->isVisibleTo(w));

    // Units: per unit with the plan, the whole budget with changes; tasks off.
    w->chkShowTasks->setChecked(true);
    // Tasks and units exclude each other as well, so the tasks box ticked just before is cleared.
    // With the plan, ticking units starts on option 2, one report per unit.
    w->chkShowUnits->setChecked(true);
    EXPECT_TRUE(w->optUnits[2]->isChecked());
    EXPECT_TRUE(w->lstUnits->isEnabled());
    EXPECT_FALSE(w->chkShowTasks->isChecked());
    // The break-down by resolutions may stand beside per-unit reports, option 2, but not beside
    // option 1. Choosing option 1 therefore clears it, and ticking it again clears the units box
    // instead.
    w->chkShowAllChanges->setChecked(true);
    EXPECT_TRUE(w->chkShowUnits->isChecked());
    w->optUnits[1]->setChecked(true);
    EXPECT_FALSE(w->chkShowAllChanges->isChecked());
    w->chkShowAllChanges->setChecked(true);
    EXPECT_FALSE(w->chkShowUnits->isChecked());
    EXPECT_FALSE(w->lstUnits->isEnabled());
    EXPECT_FALSE(app.rptSettings.perUnitReports);
    w->opt[1]->setChecked(true);
    w->optShowPar[0]->setChecked(true);
    // With changes shown, option 2 is not offered, so ticking units starts on option 0 here.
    w->chkShowUnits->setChecked(true);
    EXPECT_TRUE(w->optUnits[0]->isChecked());
}

// Choosing a resolution sets the period of changes that ends with it. The start is the date of the
// next older resolution, or the day before its own date when there is none older.
TEST_F(ReportsWindow, ResolutionDatesAndFormats)
{
    const auto middle = addResolution(budget, QStringLiteral("V/2/2004"), QDate(2004, 3, 5));
    (void)middle;
    userformats::saveFormat(data(), 0, QStringLiteral("A"), QStringLiteral("0.00"));
    const auto b = userformats::saveFormat(data(), 0, QStringLiteral("B"), QStringLiteral("0.0"));
    userformats::setDefault(data(), b);
    frmReports* w = open();
    // Newest first, the list is 2004-06-30, 2004-03-05, 2004-01-10. Index 0 gives 2004-03-05 to
    // 2004-06-30. Index 2 is the oldest, so its period is 2004-01-09 to 2004-01-10.
    w->cboBills->setCurrentIndex(0);
    w->cboBills_Click();
    EXPECT_EQ(w->dtpFrom->date(), QDate(2004, 3, 5));
    EXPECT_EQ(w->dtpTo->date(), QDate(2004, 6, 30));
    w->cboBills->setCurrentIndex(2);
    w->cboBills_Click();
    EXPECT_EQ(w->dtpFrom->date(), QDate(2004, 1, 9));
    EXPECT_EQ(w->dtpTo->date(), QDate(2004, 1, 10));
    // Formats in the reverse order read, the default chosen (the delivered one is read first).
    ASSERT_GE(w->cmbFormat->count(), 2);
    EXPECT_EQ(w->cmbFormat->itemText(0), QStringLiteral("B"));
    EXPECT_EQ(w->cmbFormat->itemText(1), QStringLiteral("A"));
    EXPECT_EQ(w->cmbFormat->currentText(), QStringLiteral("B"));
}

TEST_F(ReportsWindow, TicksGoToTheStoreAtOnceAndClosingEmptiesTheSession)
{
    data().execute(QStringLiteral("insert into units (unt_name) values ('Przedszkole')"));
    frmReports* w = open();
    // Two rows the window did not write: one under this session with another tab number, one under
    // the next session. Closing must remove the first, because it clears by session and not by
    // list, and must leave the second.
    data().execute(QStringLiteral("insert into selectedItems (posId, tabId, SessionId) values (1, 8, ?)"), {Session});
    data().execute(QStringLiteral("insert into selectedItems (posId, tabId, SessionId) values (1, 3, ?)"), {Session + 1});
    QTreeWidgetItem* p421 = w->rowByKey(w->lstParagraphs, QStringLiteral("P%1").arg(par421));
    tick(p421, false);
    EXPECT_EQ(stored(tab::Paragraphs), 2);
    tick(p421, true);
    EXPECT_EQ(stored(tab::Paragraphs), 3);
    // A dział: all its rozdziały, also those the tree does not show.
    insertSubFunction(data(), app.tableSubFunctions, fun600, QStringLiteral("60095"));
    QTreeWidgetItem* d600 = w->rowByKey(w->trvSubFuns, QStringLiteral("D%1").arg(fun600));
    tick(d600, false);
    // The one left is 70005, of the other dział.
    EXPECT_EQ(stored(tab::SubFunctions), 1);
    EXPECT_EQ(d600->child(0)->checkState(0), Qt::Unchecked);
    tick(d600, true);
    EXPECT_EQ(stored(tab::SubFunctions),
              1 + count(data(), QStringLiteral("select count(*) from %1 where sub_function = ?").arg(app.tableSubFunctions),
                        {fun600}));
    // A rozdział under an unticked dział ticks the dział on screen only.
    w->cmdSubUnSelectAll_Click();
    EXPECT_EQ(stored(tab::SubFunctions), 0);
    // Ticking the dział by hand stores all its rozdziały. Here it gets its tick from below, and
    // that must not set off the same storing, or three rows would be stored and not one.
    tick(d600->child(0), true);
    EXPECT_EQ(d600->checkState(0), Qt::Checked);
    EXPECT_EQ(stored(tab::SubFunctions), 1);
    // The dział keeps its tick on screen when its last ticked rozdział is cleared, yet nothing is
    // stored, so the queries see no rozdział.
    tick(d600->child(0), false);
    EXPECT_EQ(d600->checkState(0), Qt::Checked);
    EXPECT_EQ(stored(tab::SubFunctions), 0);
    // Units: select-all then one row, still one row each.
    w->cmdUnitSelectAll_Click();
    const auto units = stored(tab::Units);
    tick(w->lstUnits->topLevelItem(0), true);
    EXPECT_EQ(stored(tab::Units), units);
    // The form sits inside an MDI sub-window, and that outer window is the one closed.
    w->parentWidget()->close();
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems where SessionId = ?"), {Session}), 0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems where SessionId = ?"), {Session + 1}), 1);
}

// One preview is opened per page number tried, so the count of windows further down depends on the
// length of the table.
TEST_F(ReportsWindow, PreviewFillsTheRecordAndOpensANewWindowEachTime)
{
    frmReports* w = open();
    // The comma is the decimal mark. Halves go to the even neighbour, so 2,5 gives 2 while 3,5
    // gives 4. Zero, a negative number and text without a number all fall back to page 1.
    const struct {
        const char* typed;
        int first;
    } pages[] = {{"0", 1}, {"-3", 1}, {"abc", 1}, {"2,6", 3}, {"2,5", 2}, {"3,5", 4}};
    for (const auto& p : pages) {
        w->txtStartNumbering->setText(QString::fromUtf8(p.typed));
        w->cmdPreview_Click();
        EXPECT_EQ(app.rptSettings.firstPageNumber, p.first) << p.typed;
    }
    EXPECT_EQ(w->previewWindow->windowTitle(), QStringLiteral("Podgląd raportu"));
    EXPECT_EQ(w->previewWindow->ARViewer->interfaceText(report::Viewer::ContentsTitle), QStringLiteral("Działy"));
    EXPECT_NE(dynamic_cast<rptReport1*>(w->previewWindow->ARViewer->reportSource().get()), nullptr);
    // Counts the preview windows among all sub-windows, since the options form is one of them too.
    // The six page numbers make six previews.
    int previews = 0;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        previews += qobject_cast<frmPreview*>(sub->widget()) != nullptr;
    EXPECT_EQ(previews, 6);
    // Leaving the field rewrites what was typed: leading zeros go, and of 3x the digits up to the
    // first other character stay.
    w->txtStartNumbering->setText(QStringLiteral("0012"));
    w->txtStartNumbering_LostFocus();
    EXPECT_EQ(w->txtStartNumbering->text(), QStringLiteral("12"));
    w->txtStartNumbering->setText(QStringLiteral("3x"));
    w->txtStartNumbering_LostFocus();
    EXPECT_EQ(w->txtStartNumbering->text(), QStringLiteral("3"));

    w->chkSchedule->setChecked(true);
    w->cmdPreview_Click();
    EXPECT_TRUE(app.rptSettings.printSchedule);
    // The list shows Kwartalnie, but the settings receive Kwartał, the word printed above the
    // amounts.
    EXPECT_EQ(app.rptSettings.schedulePeriod, QStringLiteral("Kwartał"));
    // app.rptSettings outlives a preview, so the next one has to write the switched-off values
    // too. If it left them alone, the plain report would still carry the schedule and its period.
    w->chkSchedule->setChecked(false);
    w->cmdPreview_Click();
    EXPECT_FALSE(app.rptSettings.printSchedule);
    EXPECT_EQ(app.rptSettings.schedulePeriod, QString());
    w->chkShowUnits->setChecked(true);
    w->cmdPreview_Click();
    EXPECT_TRUE(app.rptSettings.perUnitReports);
    EXPECT_EQ(w->previewWindow->ARViewer->interfaceText(report::Viewer::ContentsTitle), QStringLiteral("Jednostki"));
    EXPECT_TRUE(ui.messages.empty());
    // Lists the recorded errors one by one with procedure and line, which says more on a failure
    // than a count would.
    for (const auto& e : errors)
        ADD_FAILURE() << e.description.toStdString() << " " << e.procedure.toStdString() << " " << e.line;
}

// The main window's commands and toolbar buttons open a fresh window of their side.
TEST_F(ReportsWindow, TheMainWindowsCommandsOpenIt)
{
    frmMain main(app, []() -> refreshKit* { return new FolderRefreshKit; });
    main.setMenu(true);
    const struct {
        const char* command;
        // Refers to the static captions of frmReports and does not copy them, which is fine
        // because they live longer than this table.
        const QString& caption;
    } cases[] = {{"mnu_outlays", frmReports::OutlaysCaption}, {"cmdPlIncomes", frmReports::IncomesCaption},
                 {"cmdplOutlays", frmReports::OutlaysCaption}, {"mnu_incomes", frmReports::IncomesCaption}};
    for (const auto& c : cases) {
        main.runCommand(QString::fromLatin1(c.command));
        // Closed windows are deleted by a posted event, and no event loop runs in the test to
        // deliver it. Without this call the window of the previous command could still be counted
        // below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int open = 0;
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            if (auto* w = qobject_cast<frmReports*>(sub->widget())) {
                ++open;
                EXPECT_EQ(w->windowTitle(), c.caption) << c.command;
            }
        // The four commands alternate between the two sides, and after each there must be exactly
        // one window. So a command replaces the window of the other side and does not add to it.
        EXPECT_EQ(open, 1) << c.command;
    }
}

// --- To PDF --------------------------------------------------------------------------


TEST_F(PlanPdf, PlanAsAtTwoDatesWithSumsBeforeRowsAndTheCreditOnTheLastPage)
{
    frmReports* w = open();
    w->dtpToDate->setDate(QDate(2004, 6, 29));
    w->txtStartNumbering->setText(QStringLiteral("5"));
    const QString before = pdfOf(w);
    EXPECT_TRUE(before.contains(QStringLiteral("Strona:"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("5"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("Razem")));
    EXPECT_TRUE(before.contains(QStringLiteral("Raport sporządzono w programie Wintaro 2002, ")));
    // Dział 600 on 2004-06-29: 1000 + 200 + 300 + 7000, on its own line before its paragraphs;
    // the resolution of 2004-06-30 adds 500 from that day on.
    auto lineOf = [](const QString& text, const QString& what) {  // the last line holding it
        // Simplifying turns runs of blanks, including no-break spaces, into single spaces, so the
        // amounts can be compared as plain text such as 8 500,00 whatever spacing the PDF uses.
        QString found;
        for (const QString& line : text.split(u'\n'))
            if (line.contains(what))
                found = line.simplified();
        return found;
    };
    EXPECT_TRUE(lineOf(before, QStringLiteral("Transport i łączność")).endsWith(QStringLiteral("8 500,00"))) << before.toStdString();
    // The 40 beyond the 8 500 of dział 600 is the one paragraph of dział 700.
    EXPECT_TRUE(lineOf(before, QStringLiteral("Razem")).endsWith(QStringLiteral("8 540,00")));
    // The sum stands above the rows it adds up, so it has to be known before those rows are
    // printed.
    EXPECT_LT(before.indexOf(QStringLiteral("Transport i łączność")), before.indexOf(QStringLiteral("Zakup materiałów")));
    EXPECT_TRUE(lineOf(before, QStringLiteral("Zakup materiałów")).startsWith(QStringLiteral("4210 ")));
    w->dtpToDate->setDate(QDate(2004, 6, 30));
    const QString after = pdfOf(w);
    EXPECT_TRUE(lineOf(after, QStringLiteral("Transport i łączność")).endsWith(QStringLiteral("9 000,00"))) << after.toStdString();
    // The contents: one entry per printed dział.
    const auto& toc = w->previewWindow->ARViewer->pages().toc;
    ASSERT_FALSE(toc.empty());
    EXPECT_EQ(toc.front().path, QStringLiteral("600 - Transport i łączność"));
}

// Per-unit reports add a level above the działy: the contents entry becomes the unit's name, a
// backslash and the dział, and the closing credit of the plain report is not printed.
TEST_F(PlanPdf, AllColumnsTurnThePageAndPerUnitReportsCloseWithTheirTotals)
{
    data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values ('Szkoła nr 1', 'SP1')"));
    const auto unit = std::int32_t(data().lastInsertId());
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                  "utm_value_own) values (?, ?, '60004', '421', 0, -1, ?)"),
                   {bill1, unit, zl(123)});
    frmReports* w = open();
    // The total stays ticked from the start, so with these three the report has four amount
    // columns, which is what changes the page orientation.
    for (QCheckBox* c : {w->chkOwn, w->chkDel, w->chkAgr})
        c->setChecked(true);
    const QString wide = pdfOf(w);
    EXPECT_EQ(w->previewWindow->ARViewer->pages().pages.front().orientation, 2);
    EXPECT_TRUE(wide.contains(QStringLiteral("Nazwa")));
    EXPECT_TRUE(wide.contains(QStringLiteral("Porozum.")));

    w->chkShowUnits->setChecked(true);
    // Ticking units alone does not choose one. No unit is ticked when the window opens, so the
    // report would have nothing to print without this line.
    w->rowByKey(w->lstUnits, QStringLiteral("J%1").arg(unit))->setCheckState(0, Qt::Checked);
    const QString perUnit = pdfOf(w);
    EXPECT_TRUE(perUnit.contains(QStringLiteral("Szkoła nr 1"))) << perUnit.toStdString();
    EXPECT_TRUE(perUnit.contains(QStringLiteral("123.00")) || perUnit.contains(QStringLiteral("123,00")));
    EXPECT_FALSE(perUnit.contains(QStringLiteral("Raport sporządzono")));
    const auto& toc = w->previewWindow->ARViewer->pages().toc;
    ASSERT_GE(toc.size(), 2u);
    EXPECT_EQ(toc[1].path, QStringLiteral("Szkoła nr 1\\600 - Transport i łączność"));
}

TEST_F(PlanPdf, GroupLinesWithTheirSumsAndAFailingQuerySaysSoInPolish)
{
    // The list position is the group number used in the updates below: 1 for Zakupy, 2 for the
    // name with @@. That mark keeps a group's line off the paper, which is checked further down.
    app.paragraphGroups = {groupRecord{}, groupRecord{QStringLiteral("Zakupy"), true},
                           groupRecord{QStringLiteral("Ukryta @@"), true}};
    data().execute(QStringLiteral("update %1 set par_group = 1 where par_id in (?, ?)").arg(app.tableParagraphs), {par421, par430});
    data().execute(QStringLiteral("update %1 set par_group = 2 where par_id = ?").arg(app.tableParagraphs), {par605});
    frmReports* w = open();
    w->chkGroupParagraphs->setChecked(true);
    w->chkInvest->setChecked(true);
    const QString text = pdfOf(w);
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    // Returns the index of the first line holding the text, or -1. Comparing two indexes checks
    // the printing order; a -1 would also count as earlier, so presence is checked as well for
    // lines where that matters.
    auto at = [&](const QString& what) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(what))
                return i;
        return -1;
    };
    // Rozdział 60004: current outlays, the group of 1 700 + 300, then the paragraphs.
    ASSERT_GE(at(QStringLiteral("Zakupy")), 0) << text.toStdString();
    // 2 000 is 1 700 for 4210 (1 500 and 200) plus 300 for 4300. The assertion above has to come
    // first, because an index of -1 cannot be used on the list.
    EXPECT_TRUE(lines[at(QStringLiteral("Zakupy"))].simplified().endsWith(QStringLiteral("2 000,00")));
    EXPECT_LT(at(QStringLiteral("Wydatki bieżące")), at(QStringLiteral("Zakupy")));
    EXPECT_LT(at(QStringLiteral("Zakupy")), at(QStringLiteral("Zakup materiałów")));
    EXPECT_GE(at(QStringLiteral("Wydatki majątkowe")), 0);
    EXPECT_EQ(at(QStringLiteral("Ukryta")), -1);
    EXPECT_GE(at(QStringLiteral("Inwestycje")), 0);

    // Paragraphs hidden: the heading lines and sums stay.
    w->chkHideAllParagraphs->setChecked(true);
    const QString hidden = pdfOf(w);
    EXPECT_FALSE(hidden.contains(QStringLiteral("Zakup materiałów")));
    EXPECT_TRUE(hidden.contains(QStringLiteral("Transport i łączność")));

    // Makes the next statement name a table that does not exist, so the query fails after a
    // preview that worked. The user must get a message, and the button must be usable for another
    // try.
    app.tableParagraphs = QStringLiteral("paragraphsGone");
    w->cmdPreview_Click();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Wystąpił błąd podczas generowania raportu."))) << ui.lastText().toStdString();
    EXPECT_TRUE(w->cmdPreview->isEnabled());
}

// A line whose three amounts together pass the amounts' range cannot be printed: the
// report stops saying so instead of printing a total wrapped round; the largest line that
// still fits prints whole. The same in the plan and in the change report.
TEST_F(PlanPdf, ALineWhoseTotalPassesTheRangeStopsTheReportWithOverflow)
{
    // Starts with no amount and is rewritten for each case. It shares its line with the fixture's
    // 7 000 zł, so the printed sum shows that both were added.
    const std::int32_t entry = insertEntry(data(), bill2, sub60016, par605, 0, true, Currency());
    // Amounts are 64-bit counts of 1/10000 zł, with a limit near 9.22e18. 4e18 + 4e18 = 8e18 still
    // fits and is 800 000 000 000 000 zł, or 800 000 000 007 000 with the 7 000 beside it. 6e18 +
    // 4e18 = 1e19 does not fit, although both parts do, so the failure can come only from adding
    // them.
    const struct {
        std::int64_t own, del;
        const char* printed;  // empty: the report stops
    } cases[] = {
        {4'000'000'000'000'000'000, 4'000'000'000'000'000'000, "800 000 000 007"},  // beside 7 000 zł
        {6'000'000'000'000'000'000, 4'000'000'000'000'000'000, ""},
    };
    for (const bool changes : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE((changes ? "zmiany " : "plan ") + std::string(c.printed));
            data().execute(QStringLiteral("update billEntries set ent_value_own = ?, ent_value_del = ? where ent_id = ?"),
                           {Currency::fromUnits(c.own), Currency::fromUnits(c.del), entry});
            frmReports* w = open();
            if (changes) {
                w->opt[1]->setChecked(true);
                w->optShowPar[1]->setChecked(true);
                // The period covers the whole year and so takes in both resolutions, which gives
                // the change report the same line as the plan.
                w->dtpFrom->setDate(QDate(2004, 1, 1));
                w->dtpTo->setDate(QDate(2004, 12, 31));
            }
            if (*c.printed) {
                const QString pdf = pdfOf(w);
                EXPECT_TRUE(pdf.contains(QString::fromUtf8(c.printed))) << pdf.toStdString();
            } else {
                // Cleared so that a message left by the previous turn of the loop cannot satisfy
                // the check below.
                ui.messages.clear();
                w->cmdPreview_Click();
                // The change report names the loading's error and then that it has no rows.
                EXPECT_TRUE(std::any_of(ui.messages.begin(), ui.messages.end(),
                                        [](const auto& m) { return m.text.contains(QStringLiteral("Przepełnienie")); }))
                    << ui.lastText().toStdString();
            }
            w->close();
        }
}

// --- Break-downs and schedules --------------------------------------------------------

class PlanBreakdown : public PlanPdf {
protected:
    // Adds tasks and instalments to the data of the base class, whose SetUp has to run first
    // because the budget and resolution ids used here come from it.
    void SetUp() override
    {
        PlanPdf::SetUp();
        auto task = [&](const char* name) {
            data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name) values (?, -1, ?)"),
                           {budget, QString::fromUtf8(name)});
            return std::int32_t(data().lastInsertId());
        };
        roads = task("Remont dróg");
        bridges = task("Mosty");
        // Both tasks get an amount on the same paragraph, so ticking one of them shows whether the
        // other is really left out.
        for (auto [t, v] : {std::pair{roads, 111}, std::pair{bridges, 222}})
            data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own) "
                                          "values (?, ?, '60004', '421', 0, ?)"),
                           {bill1, t, zl(v)});
        // Schedules keep the paragraph as one symbol with its suffix, 4210, where items hold 421
        // and the suffix 0 apart. An instalment written as 421 would not be in the same form as
        // these.
        auto instalment = [&](std::int32_t bill, const QDate& d, int v, const char* par = "4210") {
            data().execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_date, sch_value) "
                                          "values (?, '60004', ?, -1, ?, ?)"),
                           {bill, QString::fromLatin1(par), JetDate::fromDate(d), zl(v)});
        };
        // The first quarter has 100 + 50 from the first resolution and 7 from the second, so a
        // report dated before 2004-06-30 must show 150. The instalment in November is on another
        // paragraph of the same rozdział.
        instalment(bill1, QDate(2004, 2, 10), 100);
        instalment(bill1, QDate(2004, 3, 15), 50);
        instalment(bill2, QDate(2004, 3, 20), 7);  // its resolution is of 2004-06-30
        instalment(bill1, QDate(2004, 11, 5), 30, "4300");
    }
    // Finds the first line holding the text and returns the one skip places below it, empty lines
    // not counted. The result is an empty string both when the text is missing and when the page
    // text ends too early.
    QString lineAfter(const QString& text, const QString& what, int skip = 1)
    {
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(what))
                return i + skip < lines.size() ? lines[i + skip].simplified() : QString();
        return {};
    }
    std::int32_t roads = 0, bridges = 0;
};

TEST_F(PlanBreakdown, TasksOnlyTickedAndResolutionsInDateOrderUpToTheDate)
{
    frmReports* w = open();
    w->chkShowTasks->setChecked(true);
    w->rowByKey(w->lstTasks, QStringLiteral("T%1").arg(roads))->setCheckState(0, Qt::Checked);
    const QString tasks = pdfOf(w);
    // The break-down follows its paragraph directly: the caption one line below, the first task
    // two lines below.
    EXPECT_EQ(lineAfter(tasks, QStringLiteral("Zakup materiałów")), QStringLiteral("Zadania")) << tasks.toStdString();
    EXPECT_EQ(lineAfter(tasks, QStringLiteral("Zakup materiałów"), 2), QStringLiteral("Remont dróg 111,00"));
    EXPECT_FALSE(tasks.contains(QStringLiteral("Mosty")));
    // A paragraph without task amounts prints no caption.
    EXPECT_NE(lineAfter(tasks, QStringLiteral("Zakup usług")), QStringLiteral("Zadania"));

    w->chkShowTasks->setChecked(false);
    w->chkShowAllChanges->setChecked(true);
    const QString bills = pdfOf(w);
    EXPECT_EQ(lineAfter(bills, QStringLiteral("Zakup materiałów")), QStringLiteral("Uchwały")) << bills.toStdString();
    // 1 200 is the 1 000 and 200 of the first resolution in one total, and the 500 of the second
    // follows on the next line.
    EXPECT_EQ(lineAfter(bills, QStringLiteral("Zakup materiałów"), 2), QStringLiteral("I/1/2004 (2004-01-10) 1 200,00"));
    EXPECT_EQ(lineAfter(bills, QStringLiteral("Zakup materiałów"), 3), QStringLiteral("XII/85/2004 (2004-06-30) 500,00"));
    // One day before the second resolution its line has to go, and not merely show zero.
    w->dtpToDate->setDate(QDate(2004, 6, 29));
    EXPECT_FALSE(pdfOf(w).contains(QStringLiteral("XII/85/2004")));
}

// The date chosen is one day before the second resolution, so its instalment of 7 must be missing
// from all three kinds of period, even though that instalment itself falls in March.
TEST_F(PlanBreakdown, SchedulesByPeriodUnderParagraphsOrRozdzialy)
{
    frmReports* w = open();
    w->dtpToDate->setDate(QDate(2004, 6, 29));
    w->chkSchedule->setChecked(true);
    const QString quarters = pdfOf(w);
    EXPECT_EQ(lineAfter(quarters, QStringLiteral("Zakup materiałów")), QStringLiteral("Kwartał")) << quarters.toStdString();
    // This reads as quarter 1 with 150,00, not as 1 150: the number of the period and the amount
    // are separate cells joined by one space.
    EXPECT_EQ(lineAfter(quarters, QStringLiteral("Zakup materiałów"), 2), QStringLiteral("1 150,00"));
    w->cboPeriod->setCurrentIndex(1);
    const QString months = pdfOf(w);
    // Months print with two digits, and those without an instalment get no line, so February is
    // followed by March right after the caption.
    EXPECT_EQ(lineAfter(months, QStringLiteral("Zakup materiałów"), 2), QStringLiteral("02 100,00")) << months.toStdString();
    EXPECT_EQ(lineAfter(months, QStringLiteral("Zakup materiałów"), 3), QStringLiteral("03 50,00"));
    w->cboPeriod->setCurrentIndex(0);
    // Without paragraphs the schedule moves up to the rozdział and gathers the instalments of all
    // its paragraphs, which is how the 30 of paragraph 4300 gets into the same list as those of
    // 4210.
    w->chkSchNoParagraphs->setChecked(true);
    const QString dates = pdfOf(w);
    EXPECT_FALSE(dates.contains(QStringLiteral("Zakup materiałów")));
    EXPECT_EQ(lineAfter(dates, QStringLiteral("Rozdział 60004")), QStringLiteral("Data")) << dates.toStdString();
    EXPECT_EQ(lineAfter(dates, QStringLiteral("Rozdział 60004"), 2), QStringLiteral("2004-02-10 100,00"));
    // Fourth line down: caption, 2004-02-10, 2004-03-15, then this one. If the second resolution
    // were counted, 2004-03-20 would stand here.
    EXPECT_EQ(lineAfter(dates, QStringLiteral("Rozdział 60004"), 4), QStringLiteral("2004-11-05 30,00"));
}

}  // namespace
