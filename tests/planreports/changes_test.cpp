/*
 * Checks the reports of budget changes at three levels: the SQL that gathers the amounts, the
 * marking of rows as shown or hidden, and the text of the finished PDF. The queries from
 * changeQuery are run beside long-hand versions with correlated sums, and the two results must
 * agree row for row. Rows then go through loadChangeRows and markChangeRows, and the window tests
 * set controls, preview, and search the printed lines. The tests share the fixture's small budget
 * with bill1 (2004-01-10) and bill2 (2004-06-30), the ticks stored per session, and the settings
 * in app. Ticks, entries and settings must therefore be in place before a query is run or a
 * preview is started.
 */
#include "PlanFixtures.h"

#include "planreports/ChangeReportQueries.h"
#include "planreports/ChangeReportRows.h"
#include "planreports/rptReport2.h"
#include "planreports/rptReport3.h"
#include "planreports/frmCustomizedReport1.h"
#include "shell/frmMain.h"
#include "shell/refreshKit.h"
#include "library/Dictionaries.h"
#include "platform/db/Recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

using namespace plantest;

namespace {

// Turns query results into short text rows, so that two queries can be compared as lists and a
// mismatch can be read in the test output. Row order counts in such a comparison, so the ORDER BY
// is tested along with the amounts.
class ChangeFixture : public PlanFixture {
protected:
    // A query's rows as "dział|rozdział|par+suffix|visible|six sums" ("-" for an empty sum).
    QStringList changeRowsOf(const QString& sql, const db::Params& params = {})
    {
        QStringList out;
        auto rs = data().openRecordset(sql, db::CursorType::ForwardOnly, params);
        for (; !rs.eof(); rs.moveNext()) {
            QString line = QStringLiteral("%1|%2|%3%4|%5")
                               .arg(rs[QStringLiteral("fun_symbol")].toString(), rs[QStringLiteral("sub_symbol")].toString(),
                                    rs[QStringLiteral("par_symbol")].toString(), rs[QStringLiteral("ent_sufix")].toString(),
                                    QString::number(rs[QStringLiteral("IsParVisible")].toLong()));
            // The order of these names fixes the order of the sums in each line: the three for the
            // earlier state, then the three for the later one.
            for (const char* col : {"ent_value_own0", "ent_value_del0", "ent_value_agr0", "ent_value_own1", "ent_value_del1",
                                    "ent_value_agr1"}) {
                // The null test comes before the conversion so that "no entries at all" stays
                // distinct from "entries adding up to zero". A heading planned only after the
                // first date gives "-" three times, not "0".
                const auto f = rs[QString::fromLatin1(col)];
                line += u'|' + (f.value().isNull() ? QStringLiteral("-") : f.toCurrency().toString());
            }
            out << line;
        }
        return out;
    }
    QStringList changeRowsOf(const Query& q) { return changeRowsOf(q.sql, q.params); }

    // Starts from the fixture's choice and turns off the plan part. The flag picks the side of the
    // budget: outlays by default, income with false.
    PlanChoice changeChoice(bool outlays = true)
    {
        PlanChoice c = choice();
        c.plan = false;
        c.outlays = outlays;
        return c;
    }
    // The two-date queries use the first two members; the one-resolution query is called with null
    // dates and the bill id alone.
    static ChangeDates dates(QDate from, QDate to, std::int32_t bill = 0)
    {
        return {JetDate::fromDate(from), JetDate::fromDate(to), bill};
    }
};

// --- The queries as designed, values written into the text (tests only) ---------------

QString lit(const QDate& d) { return u'#' + d.toString(QStringLiteral("yyyy-MM-dd")) + u'#'; }

// Reference form of the ChangePlain query. Each of the six sums is a subquery of its own, so it is
// slow but easy to check against the rule it states. Rows come from entries dated up to `to` only,
// so a heading first planned between `to` and a later `from` is not listed.
QString plainChangeAsDesigned(const ClassTables& t, std::int32_t budget, std::int32_t session, bool outlays, QDate from, QDate to)
{
    // Jet stores true as -1, so the side is written as -1 or 0 in the text.
    const QString side = outlays ? QStringLiteral("-1") : QStringLiteral("0");
    const QString b = QString::number(budget), n = QString::number(session);
    QString sums;
    // Date `from` gets digit 0 and `to` gets digit 1, giving ent_value_own0, ent_value_del0,
    // ent_value_agr0, then the same with 1. Inside the subquery the table goes by the alias be,
    // which leaves the name billEntries free to mean the outer row. Without that alias the
    // conditions would compare each entry with itself.
    for (const auto& [d, digit] : {std::pair{from, "0"}, std::pair{to, "1"}})
        for (const char* k : {"own", "del", "agr"})
            sums += QStringLiteral(", (SELECT Sum(be.ent_value_%1) FROM billEntries AS be INNER JOIN bills AS bb ON be.ent_bill = bb.bl_id"
                                   " WHERE bb.bl_date <= %2 AND bb.bl_budget = %3 AND be.ent_sufix = billEntries.ent_sufix"
                                   " AND be.ent_sub = billEntries.ent_sub AND be.ent_par = billEntries.ent_par AND be.ent_outlay = %4)"
                                   " AS ent_value_%1%5")
                        .arg(QString::fromLatin1(k), lit(d), b, side, QString::fromLatin1(digit));
    // The paragraph ticks are filtered inside the joined subselect, not in WHERE. An unticked
    // paragraph thus keeps its row with IsParVisible 0, while an unticked rozdział loses its rows
    // through the inner join on SelectedSubFuns. The GROUP BY also names ent_sub and ent_par
    // because the correlated sums refer to them.
    return QStringLiteral(
               "SELECT %1.fun_symbol, %3.par_group, %3.par_invest, %1.fun_desc, %2.sub_desc, %2.sub_symbol, "
               "IIf(IsNull(selectedPar.posId),0,-1) AS IsParVisible, %3.par_symbol, %3.par_desc, billEntries.ent_sufix%8 "
               "FROM (((((billEntries INNER JOIN bills ON billEntries.ent_bill = bills.bl_id) "
               "INNER JOIN %3 ON billEntries.ent_par = %3.par_id) LEFT JOIN (SELECT posId FROM selectedItems WHERE tabId=3 "
               "AND SessionId=%4) AS selectedPar ON %3.par_id = selectedPar.posId) INNER JOIN %2 ON billEntries.ent_sub = "
               "%2.sub_id) INNER JOIN %1 ON %2.sub_function = %1.fun_Id) INNER JOIN selectedItems AS SelectedSubFuns ON "
               "SelectedSubFuns.posId = %2.sub_id WHERE bills.bl_date<=%5 AND bills.bl_budget=%6 AND SelectedSubFuns.tabId=2 "
               "AND SelectedSubFuns.SessionId=%4 AND %3.par_outlays=%7 GROUP BY %1.fun_symbol, %1.fun_desc, %2.sub_desc, "
               "%2.sub_symbol, IIf(IsNull(selectedPar.posId),0,-1), %3.par_symbol, %3.par_desc, billEntries.ent_sufix, "
               "billEntries.ent_sub, billEntries.ent_par, %3.par_invest, %3.par_group "
               "ORDER BY %1.fun_symbol, %2.sub_symbol, %3.par_symbol, billEntries.ent_sufix;")
        .arg(t.functions, t.subFunctions, t.paragraphs, n, lit(to), b, side, sums);
}

// Reference form of the ChangeUnits query. It differs from the plain one in that unit_items holds
// the symbols of rozdział and paragraph, not their ids, so the joins go by symbol, and for the
// paragraph by budget side as well.
QString unitChangeAsDesigned(const ClassTables& t, std::int32_t budget, std::int32_t session, bool outlays, QDate from, QDate to)
{
    const QString side = outlays ? QStringLiteral("-1") : QStringLiteral("0");
    const QString b = QString::number(budget), n = QString::number(session);
    QString sums;
    // The ticked units are tested only within the sums. The outer query has no such condition, so
    // a heading used solely by unticked units still gives a row, with six empty sums.
    for (const auto& [d, digit] : {std::pair{from, "0"}, std::pair{to, "1"}})
        for (const char* k : {"own", "del", "agr"})
            sums += QStringLiteral(", (SELECT Sum(i.utm_value_%1) FROM unit_items AS i INNER JOIN bills AS bb ON i.utm_bill = bb.bl_id"
                                   " WHERE i.utm_unit IN (SELECT posId FROM selectedItems WHERE tabId=5 AND SessionId=%6)"
                                   " AND bb.bl_date <= %2 AND bb.bl_budget = %3 AND i.utm_outlays = %4"
                                   " AND i.utm_par = %7.par_symbol AND i.utm_sub = %8.sub_symbol AND i.utm_sufix = unit_items.utm_sufix)"
                                   " AS ent_value_%1%5")
                        .arg(QString::fromLatin1(k), lit(d), b, side, QString::fromLatin1(digit), n, t.paragraphs, t.subFunctions);
    // The suffix is renamed to ent_sufix so that changeRowsOf can read this result and the plain
    // one by the same column names.
    return QStringLiteral(
               "SELECT %1.fun_symbol, %1.fun_desc, %3.par_invest, %3.par_group, %2.sub_desc, %2.sub_symbol, "
               "IIf(IsNull(selectedPar.posId),0,-1) AS IsParVisible, %3.par_symbol, %3.par_desc, unit_items.utm_sufix AS ent_sufix%8 "
               "FROM (SELECT posId FROM selectedItems WHERE tabId=3 AND SessionId=%4) AS selectedPar RIGHT JOIN "
               "(((((unit_items INNER JOIN %3 ON unit_items.utm_par = %3.par_symbol AND unit_items.utm_outlays = %3.par_outlays) "
               "INNER JOIN %2 ON unit_items.utm_sub = %2.sub_symbol) INNER JOIN selectedItems AS SelectedSubFuns ON "
               "SelectedSubFuns.posId = %2.sub_id) INNER JOIN %1 ON %2.sub_function = %1.fun_Id) "
               "INNER JOIN bills ON unit_items.utm_bill = bills.bl_id) ON selectedPar.posId = %3.par_id "
               "WHERE bills.bl_date<=%5 AND bills.bl_budget=%6 AND SelectedSubFuns.tabId=2 "
               "AND SelectedSubFuns.SessionId=%4 AND %3.par_outlays=%7 GROUP BY %1.fun_symbol, %1.fun_desc, %2.sub_desc, "
               "%2.sub_symbol, IIf(IsNull(selectedPar.posId),0,-1), %3.par_symbol, %3.par_desc, unit_items.utm_sufix, "
               "%3.par_group, %3.par_invest ORDER BY %1.fun_symbol, %2.sub_symbol, %3.par_symbol, unit_items.utm_sufix;")
        .arg(t.functions, t.subFunctions, t.paragraphs, n, lit(to), b, side, sums);
}

// No expected amounts are written down: the test needs only that both forms of a query see the
// same rows. The data is arranged so that each condition matters: another budget, a shared date,
// unticked items, two units and both sides.
TEST_F(ChangeFixture, TwoDateQueriesAgreeWithTheDesignOnARandomBudget)
{
    // Entries of this second budget use the same rozdziały and paragraphs, and its resolution
    // falls within some of the ranges. A query that left out the budget condition would add them
    // in and differ from the design.
    const auto other = addBudget(QStringLiteral("Inny"), 2004);
    const auto otherBill = addResolution(other, QStringLiteral("1/2004"), QDate(2004, 2, 2));
    // A second resolution on the date of the first, and one after every date asked.
    const auto sameDay = addResolution(budget, QStringLiteral("II/2/2004"), QDate(2004, 1, 10));
    // Dated 2004-11-05, it counts for the dates 2004-12-31 and 2004-12-01 and stays out for those
    // in January and June.
    const auto late = addResolution(budget, QStringLiteral("XV/9/2004"), QDate(2004, 11, 5));
    data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values ('Szkoła', 'SP1')"));
    const auto unit1 = std::int32_t(data().lastInsertId());
    data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values ('Przedszkole', 'P1')"));
    const auto unit2 = std::int32_t(data().lastInsertId());
    const std::int32_t bills[] = {bill1, bill2, otherBill, sameDay, late};
    const std::int32_t subs[] = {sub60004, sub60016, sub70005};
    // Kept in step with subs by index, since unit_items is filled with symbols and billEntries
    // with ids. The same holds for pars and parSymbols.
    const char* subSymbols[] = {"60004", "60016", "70005"};
    const std::int32_t pars[] = {par421, par430, par605, par075};
    const char* parSymbols[] = {"421", "430", "605", "075"};
    std::uint32_t seed = 777;
    // A linear congruential generator with a fixed seed, so no random device is involved. Unsigned
    // arithmetic wraps by definition, and the shift keeps the upper 16 bits, giving 0 to 65535.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (std::int32_t bill : bills)
        for (int s = 0; s < 3; ++s)
            for (int p = 0; p < 4; ++p)
                for (int sufix : {1, 2}) {
                    // About two combinations in three get an entry, so some headings exist in one
                    // resolution and not in another. As next() stays below 65536, the own amount
                    // runs from -20000 to 45535 units, that is from -2.0000 to 4.5535 zł: negative
                    // amounts and fractions finer than a grosz both occur. Paragraph 075 alone is
                    // on the income side.
                    if (next() % 3 != 0)
                        insertEntry(data(), bill, subs[s], pars[p], sufix, pars[p] != par075,
                                    Currency::fromUnits(std::int64_t(next() % 100000) - 20000), zl(int(next() % 50)));
                    // Drawn separately from the entry above, so unit amounts and budget entries
                    // need not cover the same headings.
                    if (next() % 2 == 0)
                        data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix,"
                                                      " utm_outlays, utm_value_own, utm_value_del) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                                       {bill, next() % 2 ? unit1 : unit2, QString::fromLatin1(subSymbols[s]),
                                        QString::fromLatin1(parSymbols[p]), sufix, pars[p] != par075,
                                        Currency::fromUnits(std::int64_t(next() % 90000) - 10000), zl(int(next() % 9))});
                }
    tickAllButPar430();
    // With this tick removed, rozdział 60016 must vanish from both results, whereas paragraph 430
    // stays as a row marked not visible.
    store().tick(tab::SubFunctions, sub60016, false);
    store().tick(tab::Units, unit1, true);  // unit2's amounts are listed with empty sums only
    // The dates sit on and right beside those of the resolutions to test the inclusive comparison:
    // 2004-01-09 is a day before the first, 2004-01-10 and 2004-06-30 are exact hits, and
    // 2004-06-29 is a day short of the second. The last two pairs run backwards, where the
    // "before" sums may cover more resolutions than the "after" ones.
    const std::pair<QDate, QDate> ranges[] = {{QDate(2004, 1, 9), QDate(2004, 12, 31)},
                                              {QDate(2004, 1, 10), QDate(2004, 6, 30)},
                                              {QDate(2004, 12, 1), QDate(2004, 6, 29)},  // "Od daty" after "do daty"
                                              {QDate(2004, 6, 30), QDate(2004, 1, 10)}};
    int compared = 0;
    for (bool outlays : {true, false})
        for (const auto& [from, to] : ranges) {
            PlanChoice c = changeChoice(outlays);
            const QStringList plain = changeRowsOf(changeQuery(PlanQueryKind::ChangePlain, c, dates(from, to)));
            // Comparing lists covers missing rows, extra rows, order, visibility and empty sums in
            // one check. The side and the dates are printed on failure because the loops would
            // otherwise hide which case it was.
            EXPECT_EQ(plain, changeRowsOf(plainChangeAsDesigned(tables(), budget, Session, outlays, from, to)))
                << outlays << " " << from.toString().toStdString() << " " << to.toString().toStdString();
            EXPECT_EQ(changeRowsOf(changeQuery(PlanQueryKind::ChangeUnits, c, dates(from, to))),
                      changeRowsOf(unitChangeAsDesigned(tables(), budget, Session, outlays, from, to)))
                << outlays << " " << from.toString().toStdString() << " " << to.toString().toStdString();
            compared += int(plain.size());
        }
    // Two empty lists are equal too, so this guards against a comparison that passes because
    // nothing was read. It adds up the plain rows over both sides and the four ranges; the unit
    // rows are not counted.
    EXPECT_GT(compared, 20);
}

// Complements the random comparison with amounts worked out by hand, which would expose a mistake
// shared by both forms of the query.
TEST_F(ChangeFixture, BeforeAndAfterStatesOfTheSmallBudget)
{
    tickAllButPar430();
    PlanChoice c = changeChoice();
    // 421 in 60004: 1000 own + 200 del on 2004-01-10, 500 more on 2004-06-30.
    const QStringList rows = changeRowsOf(changeQuery(PlanQueryKind::ChangePlain, c,
                                                      dates(QDate(2004, 1, 10), QDate(2004, 6, 30))));
    // front() on an empty list is undefined, so the test has to stop here rather than go on.
    ASSERT_FALSE(rows.empty());
    // Reads as dział 600, rozdział 60004, paragraph 421 with suffix 0, ticked, then own, del and
    // agr before and after. Own grows from 1000 to 1000 + 500 = 1500, while the 200 of del carries
    // over unchanged.
    EXPECT_EQ(rows.front(), QStringLiteral("600|60004|4210|-1|1000|200|0|1500|200|0"))
        << rows.join(u'\n').toStdString();
    // Planned only after "Od daty": empty before sums.
    const QStringList early = changeRowsOf(changeQuery(PlanQueryKind::ChangePlain, c,
                                                       dates(QDate(2004, 1, 9), QDate(2004, 6, 30))));
    // One day earlier no resolution is in force, and Sum over no rows gives null, hence three
    // dashes. The row itself is still there because rows are chosen by the later date.
    EXPECT_EQ(early.front(), QStringLiteral("600|60004|4210|-1|-|-|-|1500|200|0"));
    // Grouping orders current before capital, then by group.
    c.groupInvest = c.groupParagraphs = true;
    const Query q = changeQuery(PlanQueryKind::ChangePlain, c, dates(QDate(2004, 1, 9), QDate(2004, 6, 30)));
    // The paragraph symbol must come last of the three. If it came first, rows of one group would
    // be scattered and the report's group headings would repeat.
    EXPECT_TRUE(q.sql.contains(QStringLiteral("x.par_invest, x.par_group, x.par_symbol")));
    // The dates must travel as parameters, not as text in the SQL; a year found here would mean
    // one had been written in.
    EXPECT_FALSE(q.sql.contains(QStringLiteral("2004")));
}

// The one-resolution query in the form it was designed in: a correlated total per heading.
Query resolutionAsDesigned(const PlanChoice& c, const ChangeDates& d)
{
    const ClassTables& t = c.tables;
    const db::Value side(c.outlays);
    const QString scale;
    // Each total is over the budget's resolutions dated up to the chosen one's date, on
    // the entry's side; `extra` ties it to the entry's heading.
    auto total = [&](const QString& joins, const QString& extra) {
        // The inner aliases e2 and b2 stand for the entries being added up, e and b0 for the row
        // being reported. Because b0 carries the date and budget, all six totals follow the chosen
        // resolution without further parameters.
        return QStringLiteral("(SELECT Sum(e2.ent_value_own + e2.ent_value_del + e2.ent_value_agr)%3"
                              " FROM billEntries AS e2 INNER JOIN bills AS b2 ON e2.ent_bill = b2.bl_id%1"
                              " WHERE b2.bl_budget = b0.bl_budget AND b2.bl_date <= b0.bl_date"
                              " AND e2.ent_outlay = e.ent_outlay%2)")
            .arg(joins, extra, scale);
    };
    const QString p2 = QStringLiteral(" INNER JOIN %1 AS p2 ON e2.ent_par = p2.par_id").arg(t.paragraphs);
    const QString s2 = QStringLiteral(" INNER JOIN %1 AS s2 ON e2.ent_sub = s2.sub_id").arg(t.subFunctions);
    // Increases and decreases are split amount by amount, before summing. An entry with own 100
    // and del -30 gives posChange 100 and negChange -30, not a net 70.
    auto pos = [](const char* col) {
        const QString c = QString::fromLatin1(col);
        return QStringLiteral("IIf(e.%1 >= 0, e.%1, 0)").arg(c);
    };
    // Strictly below zero here and "at least zero" in pos, so each amount falls on one side and
    // the two sums together make the net change.
    auto neg = [](const char* col) {
        const QString c = QString::fromLatin1(col);
        return QStringLiteral("IIf(e.%1 < 0, e.%1, 0)").arg(c);
    };
    // Each optional key brings its own comma, since the paragraph symbol always follows it in the
    // ORDER BY. With both options on, the order is dział, rozdział, par_invest, grp_id, paragraph,
    // suffix.
    QString order = QStringLiteral("f.fun_symbol, s.sub_symbol, ");
    if (c.groupInvest)
        order += QStringLiteral("par_invest,");
    if (c.groupParagraphs)
        order += QStringLiteral(" grp_id,");
    Query q;
    // Rows come only from the chosen resolution's own entries, whereas the totals take in
    // everything up to its date. The long GROUP BY includes each outer column that the totals
    // refer to, such as e.ent_sub and p.par_group; these do not split the rows further than the
    // rozdział, paragraph and suffix already do.
    q.sql = QStringLiteral("SELECT f.fun_symbol, IIf(p.par_invest = 2, 'Majątkowe', 'Bieżące') AS invest,"
                           " f.fun_desc, s.sub_desc, s.sub_symbol, p.par_symbol & e.ent_sufix AS par_symbol,"
                           " p.par_desc, Sum(%1 + %2 + %3)%7 AS posChange, Sum(%4 + %5 + %6)%7 AS negChange,"
                           " Nz(g.grp_name, '') AS grp_name, ")
                .arg(pos("ent_value_own"), pos("ent_value_del"), pos("ent_value_agr"), neg("ent_value_own"),
                     neg("ent_value_del"), neg("ent_value_agr"), scale)
        + total(s2, QStringLiteral(" AND s2.sub_function = s.sub_function")) + QStringLiteral(" AS Fun1, ")
        + total(QString(), QStringLiteral(" AND e2.ent_sub = e.ent_sub")) + QStringLiteral(" AS sub1, ")
        + total(p2, QStringLiteral(" AND e2.ent_sub = e.ent_sub AND p2.par_invest = p.par_invest")) + QStringLiteral(" AS invest1, ")
        + total(p2, QStringLiteral(" AND e2.ent_sub = e.ent_sub AND p2.par_group = p.par_group")) + QStringLiteral(" AS group1, ")
        + total(QString(), QStringLiteral(" AND e2.ent_sub = e.ent_sub AND e2.ent_par = e.ent_par AND e2.ent_sufix = e.ent_sufix"))
        + QStringLiteral(" AS par1, ") + total(QString(), QString()) + QStringLiteral(" AS all1")
        + QStringLiteral(" FROM bills AS b0 INNER JOIN billEntries AS e ON b0.bl_id = e.ent_bill"
                         " INNER JOIN %1 AS p ON e.ent_par = p.par_id INNER JOIN %2 AS s ON e.ent_sub = s.sub_id"
                         " INNER JOIN %3 AS f ON s.sub_function = f.fun_Id LEFT JOIN groups AS g ON p.par_group = g.grp_id"
                         " WHERE b0.bl_id = ? AND b0.bl_budget = ? AND p.par_outlays = ?"
                         " GROUP BY f.fun_symbol, IIf(p.par_invest = 2, 'Majątkowe', 'Bieżące'), f.fun_desc, s.sub_desc,"
                         " s.sub_symbol, p.par_symbol, p.par_desc, e.ent_sufix, g.grp_name, b0.bl_id, b0.bl_date,"
                         " e.ent_sub, e.ent_par, s.sub_function, e.ent_outlay, b0.bl_budget, p.par_invest, p.par_group,"
                         " g.grp_id"
                         " ORDER BY %4 p.par_symbol, e.ent_sufix")
              .arg(t.paragraphs, t.subFunctions, t.functions, order);
    // Bound by position, so the order must match the question marks in WHERE: resolution, budget,
    // side.
    q.params = {d.billId, c.budgetId, side};
    return q;
}

// Covers the one-resolution query twice: with amounts worked out by hand for bill3, and against
// the correlated form for three resolutions.
TEST_F(ChangeFixture, OneResolutionIncreasesDecreasesAndTotals)
{
    // Shares its date with bill2 on purpose. Totals go by date and not by resolution, so bill2 has
    // to be counted in bill3's totals, and the other way round.
    const auto bill3 = addResolution(budget, QStringLiteral("XX/3/2004"), QDate(2004, 6, 30));
    insertEntry(data(), bill3, sub60004, par421, 0, true, zl(100), zl(-30));
    insertEntry(data(), bill3, sub60016, par605, 0, true, zl(-5));
    PlanChoice c = changeChoice();
    c.groupInvest = c.groupParagraphs = true;
    // Only the bill id matters for this kind of query; the cut-off date is taken from the
    // resolution itself.
    const Query q = changeQuery(PlanQueryKind::ChangeResolution, c, dates(QDate(), QDate(), bill3));
    EXPECT_TRUE(q.sql.contains(QStringLiteral("par_invest, grp_id, p.par_symbol")));
    EXPECT_FALSE(q.sql.trimmed().endsWith(u';'));
    auto rs = data().openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QString line = rs[QStringLiteral("par_symbol")].toString() + u'|' + rs[QStringLiteral("invest")].toString();
        for (const char* col : {"posChange", "negChange", "Fun1", "sub1", "invest1", "par1", "all1"})
            line += u'|' + rs[QString::fromLatin1(col)].toCurrency().toString();
        rows << line;
    }
    // Up to 2004-06-30, XII/85/2004 of the same day included: 421 = 1200 + 500 + 70.
    // Dział 600: 1770 + 300 + 7000 - 5; rozdział 60004: 1770 + 300; all: + 40.
    // The same rows as the correlated form, resolution by resolution, whichever grouping.
    for (std::int32_t bill : {bill1, bill2, bill3})
        for (bool grouped : {false, true}) {
            // Two resolutions share a date and one is earlier, and grouping is tried off and on,
            // which makes six comparisons. Grouping may change the order of the rows but not the
            // amounts.
            PlanChoice g = changeChoice();
            g.groupInvest = g.groupParagraphs = grouped;
            const ChangeDates one = dates(QDate(), QDate(), bill);
            const Query mine = changeQuery(PlanQueryKind::ChangeResolution, g, one), designed = resolutionAsDesigned(g, one);
            // Reads columns by position rather than by name, so the two queries must also agree on
            // the number and order of their columns.
            auto all = [this](const Query& x) {
                QStringList out;
                auto r = data().openRecordset(x.sql, db::CursorType::ForwardOnly, x.params);
                for (; !r.eof(); r.moveNext()) {
                    QString line;
                    for (int i = 0; i < r.fieldCount(); ++i)
                        line += r.field(i).value().toString() + u'|';
                    out << line;
                }
                return out;
            };
            EXPECT_EQ(all(mine), all(designed)) << bill << grouped;
        }
    // After the increase and decrease come the totals for dział, rozdział, current or capital
    // part, paragraph, and the whole side. Both rows repeat 9065 because both lie in dział 600.
    // The other 300 of rozdział 60004 has no row, as bill3 does not touch it, yet it is in 2070 =
    // 1770 + 300.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("4210|Bieżące|100|-30|9065|2070|2070|1770|9105"),
                        QStringLiteral("6050|Majątkowe|0|-5|9065|6995|6995|6995|9105"),
                    }))
        << rows.join(u'\n').toStdString();
}

// --- The feeding ---------------------------------------------------------------------

TEST(ChangeFeeding, HidingHeadingsAndCountedAmounts)
{
    // Builds a row with its sums and differences already worked out, as markChangeRows is given
    // them. The agr amounts are left out of the sums, so suma0 and suma1 cover own and del only.
    auto row = [](const char* fun, const char* sub, bool visible, int own0, int own1, int del0 = 0, int del1 = 0) {
        changeReportRow r;
        r.fun_symbol = QString::fromLatin1(fun);
        r.sub_symbol = QString::fromLatin1(sub);
        r.ParVisible = visible;
        r.ent_value_own0 = Currency::fromZloty(own0);
        r.ent_value_own1 = Currency::fromZloty(own1);
        r.ent_value_del0 = Currency::fromZloty(del0);
        r.ent_value_del1 = Currency::fromZloty(del1);
        r.suma0 = r.ent_value_own0 + r.ent_value_del0;
        r.suma1 = r.ent_value_own1 + r.ent_value_del1;
        r.difOwn = r.ent_value_own1 - r.ent_value_own0;
        r.difDel = r.ent_value_del1 - r.ent_value_del0;
        r.difSuma = r.difOwn + r.difDel;
        return r;
    };
    // In each case `par` is the expected visibility of the paragraph line and `fun` that of both
    // headings above it. The deciding amounts are those in printed columns: own 10 to 30 with del
    // 40 to 20 leaves the total at 50, so it is no change when only the total is printed, but it
    // is one when own is.
    const struct {
        const char* what;
        ChangeFeedOptions o;
        changeReportRow r;
        bool par, fun;
    } cases[] = {
        {"zero at both dates", {.showOwn = true, .showTotal = true}, row("600", "60004", true, 0, 0), false, false},
        {"unchanged, all shown", {.showOwn = true}, row("600", "60004", true, 50, 50), true, true},
        {"unchanged, changed only", {.changedOnly = true, .showOwn = true, .showTotal = true}, row("600", "60004", true, 50, 50),
         false, false},
        {"back to zero, changed only", {.changedOnly = true, .showOwn = true}, row("600", "60004", true, 50, 0), true, true},
        {"own up as del down, total only", {.changedOnly = true, .showTotal = true}, row("600", "60004", true, 10, 30, 40, 20),
         false, false},
        {"own up as del down, own shown", {.changedOnly = true, .showOwn = true}, row("600", "60004", true, 10, 30, 40, 20), true,
         true},
        {"change only in an unprinted column", {.changedOnly = true, .showOwn = true}, row("600", "60004", true, 0, 0, 1, 2),
         false, false},
        {"unticked, changed, grouping brings the headings", {.showOwn = true, .groupParagraphs = true},
         row("600", "60004", false, 1, 2), false, true},
        {"unticked, changed, no grouping", {.showOwn = true}, row("600", "60004", false, 1, 2), false, false},
    };
    // Every case is marked as a list of one row, so the headings depend on that row alone and no
    // neighbour can make them visible.
    for (const auto& t : cases) {
        std::vector<changeReportRow> rows{t.r};
        markChangeRows(rows, t.o);
        EXPECT_EQ(rows[0].ParVisible, t.par) << t.what;
        EXPECT_EQ(rows[0].FunVisible, t.fun) << t.what;
        EXPECT_EQ(rows[0].SubVisible, t.fun) << t.what;
        // The first index picks the state (0 before, 1 after, 2 difference) and the second the
        // column (0 own, 3 total). Without sumAllParagraphs a hidden row adds nothing to its
        // headings, so the unticked rows must leave zero here.
        EXPECT_EQ(rows[0].Fun[2][0], t.par ? rows[0].difOwn : Currency()) << t.what;
    }
    // Counted amounts with sumAllParagraphs: a hidden row still counts, no heading shows.
    std::vector<changeReportRow> rows{row("600", "60004", false, 5, 7), row("700", "70005", true, 0, 3)};
    // Counting and showing part ways under sumAllParagraphs: the unticked 600 row is counted with
    // 5 before and 7 after, though its headings stay hidden. The second row goes from 0 to 3 and
    // is ticked, so its own headings do show.
    markChangeRows(rows, {.showOwn = true, .sumAllParagraphs = true});
    EXPECT_FALSE(rows[0].FunVisible);
    EXPECT_EQ(rows[0].Sub[1][0], Currency::fromZloty(7));
    EXPECT_EQ(rows[0].Grp[0][3], Currency::fromZloty(5));
    EXPECT_TRUE(rows[1].FunVisible);
}

// Feeds the loader from constants instead of tables, which allows nulls in places where the
// fixture's data has none.
TEST_F(ChangeFixture, LoadingReadsEmptyTextsAndGroupsWithoutStopping)
{
    // The first row has null texts, a null group and five null sums out of six; the second is
    // fully filled. Column names come from the first SELECT, so the second must keep the same
    // order.
    const QString sql = QStringLiteral(
        "SELECT NULL AS fun_symbol, NULL AS fun_desc, '60004' AS sub_symbol, NULL AS sub_desc, '421' AS par_symbol,"
        " NULL AS par_desc, 0 AS ent_sufix, NULL AS par_group, 2 AS par_invest, -1 AS IsParVisible,"
        " NULL AS ent_value_own0, NULL AS ent_value_del0, NULL AS ent_value_agr0, 10000 AS ent_value_own1,"
        " NULL AS ent_value_del1, NULL AS ent_value_agr1"
        " UNION ALL SELECT '700', 'Gosp', '70005', 'R', '430', 'Usługi', 1, 1, 0, -1, 20000, 0, 0, 50000, 0, 0");
    // A paragraph's group number is the index into this list: par_group 1 finds "Zakupy", and the
    // null group of the first row ends up with an empty name.
    app.paragraphGroups = {groupRecord{}, groupRecord{QStringLiteral("Zakupy"), true}};
    const auto rows = loadChangeRows(data(), {sql, {}}, {.outlays = true, .showOwn = true, .showTotal = true}, app.paragraphGroups);
    ASSERT_EQ(rows.size(), 2u);
    // The symbol is joined with the suffix on loading: "421" and 0 give "4210".
    EXPECT_EQ(rows[0].par_symbol, QStringLiteral("4210"));
    EXPECT_EQ(rows[0].invst_desc, QStringLiteral("Wydatki majątkowe"));
    EXPECT_TRUE(rows[0].grp_desc.isEmpty());
    EXPECT_TRUE(rows[0].ParVisible);
    EXPECT_EQ(rows[1].grp_desc, QStringLiteral("Zakupy"));
    EXPECT_EQ(rows[1].invst_desc, QStringLiteral("Wydatki bieżące"));
    // The numbers in the SQL are read as currency units of 1/10000 zł, so 50000 - 20000 = 30000
    // units, or 3 zł.
    EXPECT_EQ(rows[1].difSuma, Currency::fromUnits(30000));
    EXPECT_TRUE(rows[1].FunVisible);
    EXPECT_EQ(rows[1].Fun[2][3], Currency::fromUnits(30000));
}

// --- The report ----------------------------------------------------------------------

class ChangePdf : public PlanPdf {
protected:
    // Opens the reports window set for the change report between two dates. Of the optShowPar
    // buttons, 1 lists all paragraphs, 0 only the changed ones, and 2 switches to the report on a
    // single resolution; tests that need another mode set it afterwards.
    frmReports* openChanges(QDate from, QDate to)
    {
        frmReports* w = open();
        w->opt[1]->setChecked(true);
        w->optShowPar[1]->setChecked(true);
        w->dtpFrom->setDate(from);
        w->dtpTo->setDate(to);
        return w;
    }
    // Returns the last line that contains the text, or an empty string when there is none, in
    // which case the startsWith and endsWith checks fail. simplified() turns runs of spaces,
    // non-breaking ones included, into single plain spaces, so amounts can be compared as "1
    // 200,00" whatever the column gaps.
    static QString lineOf(const QString& text, const QString& what)
    {
        QString found;
        for (const QString& line : text.split(u'\n'))
            if (line.contains(what))
                found = line.simplified();
        return found;
    }
};

// Follows the two-date report from the window's controls to the printed page, first with all
// paragraphs and then with the changed ones.
TEST_F(ChangePdf, ChangesBetweenTwoResolutionsDates)
{
    frmReports* w = openChanges(QDate(2004, 1, 10), QDate(2004, 6, 30));
    EXPECT_TRUE(w->cmdPreview->isEnabled());
    const QString text = pdfOf(w);
    EXPECT_TRUE(text.contains(QStringLiteral("Stan na dzień:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10-01-04")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zmiana")));
    // Paragraph 421: 1 200,00 before, 1 700,00 after, 500,00 more.
    const QString par = lineOf(text, QStringLiteral("Zakup materiałów"));
    EXPECT_TRUE(par.startsWith(QStringLiteral("4210 "))) << par.toStdString();
    // Only the total columns are printed with the default boxes, so the line ends in before, after
    // and difference. Both states include the 200 of del: 1000 + 200 and 1500 + 200.
    EXPECT_TRUE(par.endsWith(QStringLiteral("1 200,00 1 700,00 500,00"))) << par.toStdString();
    EXPECT_TRUE(lineOf(text, QStringLiteral("Razem")).endsWith(QStringLiteral("8 540,00 9 040,00 500,00")))
        << lineOf(text, QStringLiteral("Razem")).toStdString();
    EXPECT_TRUE(text.contains(rptReport2::CreditLine));
    const auto& toc = w->previewWindow->ARViewer->pages().toc;
    // Checked with ASSERT because front() on an empty table of contents would be undefined.
    ASSERT_FALSE(toc.empty());
    EXPECT_EQ(toc.front().path, QStringLiteral("600 - Transport i łączność"));

    // Only the changed: 421 stays, the unchanged 605 goes and so does its rozdział.
    w->optShowPar[0]->setChecked(true);
    // The same window is previewed a second time, so this also shows that the report is built anew
    // from the current state of the controls.
    const QString changed = pdfOf(w);
    EXPECT_TRUE(changed.contains(QStringLiteral("Zakup materiałów")));
    EXPECT_FALSE(changed.contains(QStringLiteral("Inwestycje"))) << changed.toStdString();
}

// Two separate matters on one window: the page layout with every amount column on, and the message
// given when the data cannot be read.
TEST_F(ChangePdf, AllColumnsTurnThePageAndAFailingHandlerSaysWhich)
{
    frmReports* w = openChanges(QDate(2004, 1, 10), QDate(2004, 6, 30));
    for (QCheckBox* c : {w->chkOwn, w->chkDel, w->chkAgr})
        c->setChecked(true);
    const QString wide = pdfOf(w);
    // Orientation 2 is landscape. The extra columns do not fit on an upright page, so the report
    // has to turn it.
    EXPECT_EQ(w->previewWindow->ARViewer->pages().pages.front().orientation, 2);
    EXPECT_TRUE(wide.contains(QStringLiteral("Porozum.")));
    EXPECT_TRUE(wide.contains(QStringLiteral("Własne zad.")));
    // A block wide enough for the caption: the date right after the colon. (The table is
    // wider than landscape paper here; what lies beyond it is cut, as in print.)
    EXPECT_TRUE(wide.contains(QStringLiteral("Stan na dzień:10-01-04"))) << wide.toStdString();

    // Pointing the settings at a table that does not exist makes the query fail once the report
    // starts, after the window has already accepted the choices.
    app.tableParagraphs = QStringLiteral("paragraphsGone");
    ui.messages.clear();
    // Clicks the preview directly instead of calling pdfOf, since no document is expected. The
    // messages were cleared just before, so the first one belongs to this run.
    w->cmdPreview_Click();
    ASSERT_FALSE(ui.messages.empty());
    // The message has to name the handler that failed. Only its fixed beginning is compared, and
    // the text after the colon is left open.
    EXPECT_TRUE(ui.messages.front().text.startsWith(
        QStringLiteral("Wystąpił błąd podczas generowania raportu, procedura: ActiveReport_ReportStart błąd:")))
        << ui.messages.front().text.toStdString();
}

// The missing choice must be caught before anything is changed. The title set here acts as a
// marker: if the preview had begun to fill the shared settings, it would have been overwritten.
TEST_F(ChangePdf, TheResolutionReportNeedsAResolution)
{
    frmReports* w = openChanges(QDate(2004, 1, 10), QDate(2004, 6, 30));
    w->optShowPar[2]->setChecked(true);
    // Index -1 is how a QComboBox says that nothing is selected.
    w->cboBills->setCurrentIndex(-1);
    app.rptSettings.title = QStringLiteral("nietknięty");
    w->cmdPreview_Click();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastText(), frmReports::ChooseResolutionMessage);
    EXPECT_EQ(app.rptSettings.title, QStringLiteral("nietknięty"));
    EXPECT_EQ(w->previewWindow, nullptr);
}

}  // namespace

namespace {

// The report gets its amounts back from formatted text, so thousands separators must not cut a
// number short: "1 000,00" is 1000 zł, not 1.
TEST(ResolutionReport, AmountsReadBackWholeFromTheEnginesText)
{
    // Units are 1/10000 zł, so 1 000,00 becomes 10000000. The cases cover a minus with and without
    // a following space, a plain and a non-breaking space between thousands, and no decimals;
    // empty text and text without a number give zero.
    const struct {
        const char* text;
        std::int64_t units;
    } cases[] = {{"1 000,00", 10000000}, {"- 30,00", -300000}, {"-200,00", -2000000}, {"12 345 678,91", 123456789100},
                 {"1\u00a0150,00", 11500000}, {"1 150", 11500000}, {"", 0}, {"abc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(rptReport3::textToAmount(QString::fromUtf8(c.text)), Currency::fromUnits(c.units)) << c.text;
}

// Adds a third resolution to the budget, dated the same day as bill2, with one increase and two
// decreases: 100 and -30 on paragraph 421, and -5 on paragraph 605.
class ResolutionPdf : public ChangePdf {
protected:
    void SetUp() override
    {
        // The base must run first, as the budget and the database used below come from it.
        ChangePdf::SetUp();
        bill3 = addResolution(budget, QStringLiteral("XX/3/2004"), QDate(2004, 6, 30));
        insertEntry(data(), bill3, sub60004, par421, 0, true, zl(100), zl(-30));
        insertEntry(data(), bill3, sub60016, par605, 0, true, zl(-5));
    }
    // Picks the resolution by its id stored with the list item, not by position, so the order of
    // the list does not matter. bill3 is already in the database when the window opens, because
    // SetUp runs first.
    frmReports* openResolution()
    {
        frmReports* w = openChanges(QDate(2004, 1, 10), QDate(2004, 6, 30));
        w->optShowPar[2]->setChecked(true);
        w->cboBills->setCurrentIndex(w->cboBills->findData(bill3));
        return w;
    }
    std::int32_t bill3 = 0;
};

// Checks one rule on three levels of the report: before = after - increases - decreases. For
// paragraph 421 that is 1770 - 100 + 30 = 1700.
TEST_F(ResolutionPdf, BeforeDecreasesIncreasesAfterOnEveryLine)
{
    frmReports* w = openResolution();
    const QString text = pdfOf(w);
    for (const char* caption : {"Kwota przed", "Zmniejszenia", "Zwiększenia", "Kwota po"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption << text.toStdString();
    // 421 after it: 1 770,00; -30,00 and 100,00 taken back: 1 700,00 before.
    EXPECT_TRUE(lineOf(text, QStringLiteral("Zakup materiałów")).endsWith(QStringLiteral("1 700,00 - 30,00 100,00 1 770,00")))
        << text.toStdString();
    // Rozdział 60004 (1 770 + 300) and the side (9 105 after, -35 and 100), whose totals keep
    // the grosze and print the minus as every line does.
    EXPECT_TRUE(lineOf(text, QStringLiteral("Rozdział 60004")).endsWith(QStringLiteral("2 000,00 - 30,00 100,00 2 070,00")))
        << text.toStdString();
    // The decreases of the whole side are -30 and -5, which make -35, and 9105 - 100 + 35 = 9040.
    EXPECT_TRUE(lineOf(text, QStringLiteral("Razem")).endsWith(QStringLiteral("9 040,00 - 35,00 100,00 9 105,00")))
        << text.toStdString();
    // Current and capital lines appear only when asked for, and chkInvest was not ticked here.
    EXPECT_FALSE(text.contains(QStringLiteral("Bieżące")));
    EXPECT_TRUE(text.contains(rptReport3::CreditLine));
}

TEST_F(ResolutionPdf, WithoutGroszeAndCurrentCapitalLines)
{
    // The group is entered both in the list held by app and, below, in the groups table, from
    // which the long-hand resolution query also takes the name. Its name carries @@, and although
    // grouping is switched on the report must not print it.
    app.paragraphGroups = {groupRecord{}, groupRecord{QStringLiteral("Ukryta @@"), true}};
    data().execute(QStringLiteral("insert into groups (grp_name, grp_outlays) values ('Ukryta @@', -1)"));
    const auto grp = std::int32_t(data().lastInsertId());
    // The table name is put in with arg because SQL parameters can stand for values only; the
    // group and the paragraph id are bound as usual.
    data().execute(QStringLiteral("update %1 set par_group = ? where par_id = ?").arg(app.tableParagraphs), {grp, par421});
    frmReports* w = openResolution();
    w->chkInvest->setChecked(true);
    w->chkGroupParagraphs->setChecked(true);
    const int noGrosze = w->cmbFormat->findText(QStringLiteral("Bez groszy"));
    // findText gives -1 for a missing entry, and setting that index would silently clear the
    // selection, so the test stops here instead.
    ASSERT_GE(noGrosze, 0);
    w->cmbFormat->setCurrentIndex(noGrosze);
    const QString text = pdfOf(w);
    // indexOf gives -1 when the text is missing, which would satisfy the "less than" check that
    // follows. Presence is therefore tested first.
    EXPECT_GE(text.indexOf(QStringLiteral("Bieżące")), 0) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("Bieżące")), text.indexOf(QStringLiteral("Zakup materiałów")));
    EXPECT_GE(text.indexOf(QStringLiteral("Majątkowe")), 0);
    EXPECT_FALSE(text.contains(QStringLiteral("Ukryta")));
    // The paragraph's first three columns round; its after column keeps the grosze.
    EXPECT_TRUE(lineOf(text, QStringLiteral("Zakup materiałów")).endsWith(QStringLiteral("1 700 - 30 100 1 770,00")))
        << text.toStdString();
    // The current/capital line keeps the grosze in all four, its minus as the other lines'.
    EXPECT_TRUE(lineOf(text, QStringLiteral("Majątkowe")).endsWith(QStringLiteral("7 000,00 - 5,00 0,00 6 995,00")))
        << text.toStdString();
}

}  // namespace

namespace {

// Covers the detail lines below a paragraph, first with tasks and then with units, on one and the
// same window.
TEST_F(ChangePdf, TasksAndUnitsUnderTheirParagraphs)
{
    data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol) values (?, -1, 'Remont drogi', 'Z1')"),
                   {budget});
    const auto task = std::int32_t(data().lastInsertId());
    data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol) values (?, -1, 'Nieodhaczone', 'Z2')"),
                   {budget});
    const auto task2 = std::int32_t(data().lastInsertId());
    // The ticked task gets 400 in the first resolution and 250 in the second, so it stands at 400
    // before and 650 after. The other task has an amount as well, so its absence from the report
    // can only come from its missing tick.
    for (const auto& [bill, t, own] : {std::tuple{bill1, task, 400}, std::tuple{bill2, task, 250}, std::tuple{bill1, task2, 9}})
        data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own)"
                                      " values (?, ?, '60004', '421', 0, ?)"),
                       {bill, t, zl(own)});
    data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values ('Szkoła nr 1', 'SP1')"));
    const auto unit = std::int32_t(data().lastInsertId());
    // Like the task items, the unit's amount is tied to its heading by the symbols "60004" and
    // "421". It exists only in the second resolution, hence 0,00 before and 123,00 after.
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays,"
                                  " utm_value_own) values (?, ?, '60004', '421', 0, -1, ?)"),
                   {bill2, unit, zl(123)});
    frmReports* w = openChanges(QDate(2004, 1, 10), QDate(2004, 6, 30));
    w->chkShowTasks->setChecked(true);
    // Rows in the list are found by a letter and the id: T for a task, J for a unit.
    tick(w->rowByKey(w->lstTasks, QStringLiteral("T%1").arg(task)), true);
    const QString tasks = pdfOf(w);
    // Under 421: the ticked task, 400,00 before and 650,00 after; the other task is not listed.
    EXPECT_TRUE(lineOf(tasks, QStringLiteral("Remont drogi")).endsWith(QStringLiteral("400,00 650,00 250,00")))
        << tasks.toStdString();
    EXPECT_LT(tasks.indexOf(QStringLiteral("Zakup materiałów")), tasks.indexOf(QStringLiteral("Remont drogi")));
    EXPECT_FALSE(tasks.contains(QStringLiteral("Nieodhaczone")));
    // The detail query must not stay behind in the shared settings once the preview is done.
    EXPECT_TRUE(app.rptSettings.detailSql.isEmpty());

    // With units as well, the units are listed.
    w->chkShowUnits->setChecked(true);
    // The task box and tick are still on at this point, so the next preview decides between the
    // two kinds of detail: the unit is printed and the task is not.
    tick(w->rowByKey(w->lstUnits, QStringLiteral("J%1").arg(unit)), true);
    const QString units = pdfOf(w);
    EXPECT_TRUE(lineOf(units, QStringLiteral("Szkoła nr 1")).endsWith(QStringLiteral("0,00 123,00 123,00"))) << units.toStdString();
    EXPECT_FALSE(units.contains(QStringLiteral("Remont drogi")));
}

}  // namespace

namespace {

// Runs the main window's menu command and then examines the window it opened: its texts, the order
// of its list, its two buttons and its closing.
TEST_F(ReportsWindow, CustomizedReportWindowListsTheResolutionsNewestFirst)
{
    // Three resolutions with one date and plain numbers for names, so that only the second sort
    // key can tell them apart.
    addResolution(budget, QStringLiteral("9"), QDate(2005, 3, 31));
    addResolution(budget, QStringLiteral("10"), QDate(2005, 3, 31));
    addResolution(budget, QStringLiteral("12"), QDate(2005, 3, 31));
    frmMain main(app, []() -> refreshKit* { return new FolderRefreshKit; });
    main.setMenu(true);
    main.runCommand(QStringLiteral("mnu_reportZmZw"));
    // Issued twice on purpose: the count further down must still be one window, not two.
    main.runCommand(QStringLiteral("mnu_reportZmZw"));
    // No event loop runs inside the test, so objects scheduled with deleteLater would linger.
    // Sending the deferred deletions by hand lets the window list show the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<frmCustomizedReport1*> open;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<frmCustomizedReport1*>(sub->widget()))
            open.push_back(w);
    // Must hold before front() is taken below.
    ASSERT_EQ(open.size(), 1u);
    frmCustomizedReport1* w = open.front();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Konfiguracja raportu"));
    EXPECT_EQ(w->lbl->text(), QStringLiteral("Wybierz uchwałę"));
    QStringList items;
    for (int i = 0; i < w->cboBills->count(); ++i)
        items << w->cboBills->itemText(i);
    // Numbers compare as text within a date: "9" before "12" before "10".
    EXPECT_EQ(items, (QStringList{QStringLiteral("9 (2005-03-31)"), QStringLiteral("12 (2005-03-31)"),
                                  QStringLiteral("10 (2005-03-31)"), QStringLiteral("XII/85/2004 (2004-06-30)"),
                                  QStringLiteral("I/1/2004 (2004-01-10)")}));
    // Nothing is chosen in advance, so the user has to pick a resolution. Each item carries the
    // resolution's id as its data, and the last item, the oldest, leads back to bill1.
    EXPECT_EQ(w->cboBills->currentIndex(), -1);
    EXPECT_EQ(w->cboBills->itemData(4).toInt(), bill1);
    // The preview does nothing, with a resolution chosen or not.
    const auto before = ui.messages.size();
    // Pressed once without a choice and once with the first item selected. In both cases there
    // must be no new message and no further window.
    w->cmdPreview->click();
    w->cboBills->setCurrentIndex(0);
    w->cmdPreview->click();
    EXPECT_EQ(ui.messages.size(), before);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    w->cmdClose->click();
    // Closing also ends in a deferred deletion, so the window leaves the list only after this
    // call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
}

}  // namespace
