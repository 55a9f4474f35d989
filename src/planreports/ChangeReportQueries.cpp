/*
 * Builds the SQL text and the parameter list of the plan change reports; nothing is run here. The
 * two-date queries join a list of positions to their sums at both dates, the one-resolution query
 * splits a resolution's changes into rises and cuts beside running totals, and the breakdown
 * queries split one report line by task or by unit. Parameters are positional: each fragment with
 * a ? needs its value pushed at the matching place, so a change in the order of fragments must be
 * repeated in the parameters.
 */
#include "planreports/ChangeReportQueries.h"

namespace planreports {

namespace {

// Gives -1 when the LEFT JOIN to selectedPar found the paragraph and 0 when it did not. The same
// text stands in the column list and in GROUP BY, because the value is not aggregated.
const QString IsParVisible = QStringLiteral("IIf(IsNull(selectedPar.posId), 0, -1)");

// Marks the ticked paragraphs without dropping the others, hence the LEFT JOIN. It takes one
// parameter, the session, and expects the paragraph table to be joined already under the alias p.
QString selectedParJoin()
{
    return QStringLiteral(" LEFT JOIN (SELECT posId FROM selectedItems WHERE tabId = 3 AND SessionId = ?) AS selectedPar"
                          " ON p.par_id = selectedPar.posId");
}

// The six before and after sums of one amount table, each over the rows dated up to its date.
QString sixSums(const QString& alias, const QString& prefix)
{
    // The date test sits inside each Sum, so one pass over the amounts serves both dates. For "e"
    // and "ent" the first column is Sum(IIf(b.bl_date <= ?, e.ent_value_own, Null)) AS v_own0. A
    // position with no amount up to a date gets Null there, not 0. The query around it must name
    // the resolutions b.
    QString out;
    for (const char* when : {"0", "1"})
        for (const char* kind : {"own", "del", "agr"})
            out += QStringLiteral(", Sum(IIf(b.bl_date <= ?, %1.%2_value_%3, Null)) AS v_%3%4")
                       .arg(alias, prefix, QString::fromLatin1(kind), QString::fromLatin1(when));
    return out;
}

// Gives the sums the same ent_value_ names whether they come from entries, tasks or units, so the
// three two-date queries return the same columns.
QString sixColumns()
{
    return QStringLiteral(", d.v_own0 AS ent_value_own0, d.v_del0 AS ent_value_del0, d.v_agr0 AS ent_value_agr0,"
                          " d.v_own1 AS ent_value_own1, d.v_del1 AS ent_value_del1, d.v_agr1 AS ent_value_agr1");
}

// Follows the loops of sixSums: the outer one runs over the dates, so the three earlier dates come
// before the three later ones.
void addSixDates(db::Params& p, const ChangeDates& d)
{
    for (int i = 0; i < 3; ++i)
        p.push_back(d.from);
    for (int i = 0; i < 3; ++i)
        p.push_back(d.to);
}

// The rows of a two-date query: x, its positions up to "do daty"; d, the sums by position.
QString twoDate(const QString& rows, const QString& sums, const QString& on, const QString& prefix)
{
    // The LEFT JOIN keeps a position that has no matching sums, with Null amounts. The parameters
    // of rows come before those of sums, as the two texts do. The prefix must be empty or end with
    // a comma, because x.par_symbol follows it directly.
    return QStringLiteral("SELECT x.fun_symbol, x.par_group, x.par_invest, x.fun_desc, x.sub_desc, x.sub_symbol,"
                          " x.IsParVisible, x.par_symbol, x.par_desc, x.ent_sufix")
        + sixColumns() + QStringLiteral(" FROM (") + rows + QStringLiteral(") AS x LEFT JOIN (") + sums
        + QStringLiteral(") AS d ON ") + on
        + QStringLiteral(" ORDER BY x.fun_symbol, x.sub_symbol, %1x.par_symbol, x.ent_sufix").arg(prefix);
}

// The one-resolution query.
Query resolutionQuery(const PlanChoice& c, const ChangeDates& d)
{
    const ClassTables& t = c.tables;
    const db::Value side(c.outlays);
    Query q;
    // Each total is over the budget's resolutions dated up to the chosen one's date, on
    // the entry's side; summed once per heading and joined to the entries.
    auto totals = [&](const QString& alias, const QString& keys, const QString& joins, const QString& on) {
        // GROUP BY needs the bare expressions, so the aliases are cut out: "s2.sub_function AS
        // k_fun, e2.ent_outlay" becomes "s2.sub_function, e2.ent_outlay". A key with a new alias
        // needs its own replace here.
        QString group = keys;
        group.replace(QStringLiteral(" AS k_fun"), QString()).replace(QStringLiteral(" AS k_inv"), QString()).replace(QStringLiteral(" AS k_grp"), QString());
        q.params.push_back(c.budgetId);
        q.params.push_back(d.billId);
        // The date comparison includes the chosen resolution itself and others of the same budget
        // dated the same day. Five texts go into one arg call, which fills the places in a single
        // pass and does not look for markers inside the inserted text.
        return QStringLiteral(" LEFT JOIN (SELECT %1, Sum(e2.ent_value_own + e2.ent_value_del + e2.ent_value_agr) AS tot"
                              " FROM billEntries AS e2 INNER JOIN bills AS b2 ON e2.ent_bill = b2.bl_id%2"
                              " WHERE b2.bl_budget = ? AND b2.bl_date <= (SELECT bl_date FROM bills WHERE bl_id = ?)"
                              " GROUP BY %3) AS %4 ON %5")
            .arg(keys, joins, group, alias, on);
    };
    const QString p2 = QStringLiteral(" INNER JOIN %1 AS p2 ON e2.ent_par = p2.par_id").arg(t.paragraphs);
    const QString s2 = QStringLiteral(" INNER JOIN %1 AS s2 ON e2.ent_sub = s2.sub_id").arg(t.subFunctions);
    // Rises and cuts are separated amount by amount, not by the entry's balance: an entry with 500
    // own and -200 delegated adds 500 to posChange and -200 to negChange.
    auto pos = [](const char* col) {
        const QString c = QString::fromLatin1(col);
        return QStringLiteral("IIf(e.%1 >= 0, e.%1, 0)").arg(c);
    };
    auto neg = [](const char* col) {
        const QString c = QString::fromLatin1(col);
        return QStringLiteral("IIf(e.%1 < 0, e.%1, 0)").arg(c);
    };
    // The grouping choices change only the order of the rows here; the columns and the totals stay
    // the same. Each piece ends with a comma, because p.par_symbol always follows.
    QString order = QStringLiteral("f.fun_symbol, s.sub_symbol, ");
    if (c.groupInvest)
        order += QStringLiteral("par_invest,");
    if (c.groupParagraphs)
        order += QStringLiteral(" grp_id,");
    // The totals run from the function down to the single position, with the whole side last. Each
    // call pushes the same budget and resolution, so the order in which C++ evaluates the operands
    // of + does not affect the parameter list.
    const QString joined =
        totals(QStringLiteral("tf"), QStringLiteral("s2.sub_function AS k_fun, e2.ent_outlay"), s2,
               QStringLiteral("tf.k_fun = s.sub_function AND tf.ent_outlay = e.ent_outlay"))
        + totals(QStringLiteral("ts"), QStringLiteral("e2.ent_sub, e2.ent_outlay"), QString(),
                 QStringLiteral("ts.ent_sub = e.ent_sub AND ts.ent_outlay = e.ent_outlay"))
        + totals(QStringLiteral("ti"), QStringLiteral("e2.ent_sub, e2.ent_outlay, p2.par_invest AS k_inv"), p2,
                 QStringLiteral("ti.ent_sub = e.ent_sub AND ti.ent_outlay = e.ent_outlay AND ti.k_inv = p.par_invest"))
        + totals(QStringLiteral("tg"), QStringLiteral("e2.ent_sub, e2.ent_outlay, p2.par_group AS k_grp"), p2,
                 QStringLiteral("tg.ent_sub = e.ent_sub AND tg.ent_outlay = e.ent_outlay AND tg.k_grp = p.par_group"))
        + totals(QStringLiteral("tp"), QStringLiteral("e2.ent_sub, e2.ent_par, e2.ent_sufix, e2.ent_outlay"), QString(),
                 QStringLiteral("tp.ent_sub = e.ent_sub AND tp.ent_par = e.ent_par AND tp.ent_sufix = e.ent_sufix"
                                " AND tp.ent_outlay = e.ent_outlay"))
        + totals(QStringLiteral("ta"), QStringLiteral("e2.ent_outlay"), QString(), QStringLiteral("ta.ent_outlay = e.ent_outlay"));
    // The totals are plain columns and not sums, so each is repeated in GROUP BY below. A
    // paragraph without a group keeps its row through the LEFT JOIN, with an empty group name. The
    // suffix is appended to the symbol as text: 605 with suffix 7 reads 6057.
    q.sql = QStringLiteral("SELECT f.fun_symbol, IIf(p.par_invest = 2, 'Majątkowe', 'Bieżące') AS invest,"
                           " f.fun_desc, s.sub_desc, s.sub_symbol, p.par_symbol & e.ent_sufix AS par_symbol,"
                           " p.par_desc, Sum(%1 + %2 + %3) AS posChange, Sum(%4 + %5 + %6) AS negChange,"
                           " Nz(g.grp_name, '') AS grp_name,")
                .arg(pos("ent_value_own"), pos("ent_value_del"), pos("ent_value_agr"), neg("ent_value_own"),
                     neg("ent_value_del"), neg("ent_value_agr"))
        + QStringLiteral(" tf.tot AS Fun1, ts.tot AS sub1, ti.tot AS invest1, tg.tot AS group1, tp.tot AS par1,"
                         " ta.tot AS all1")
        + QStringLiteral(" FROM bills AS b0 INNER JOIN billEntries AS e ON b0.bl_id = e.ent_bill"
                         " INNER JOIN %1 AS p ON e.ent_par = p.par_id INNER JOIN %2 AS s ON e.ent_sub = s.sub_id"
                         " INNER JOIN %3 AS f ON s.sub_function = f.fun_Id LEFT JOIN groups AS g ON p.par_group = g.grp_id")
              .arg(t.paragraphs, t.subFunctions, t.functions)
        + joined
        + QStringLiteral(" WHERE b0.bl_id = ? AND b0.bl_budget = ? AND p.par_outlays = ?"
                         " GROUP BY f.fun_symbol, IIf(p.par_invest = 2, 'Majątkowe', 'Bieżące'), f.fun_desc, s.sub_desc,"
                         " s.sub_symbol, p.par_symbol, p.par_desc, e.ent_sufix, g.grp_name, b0.bl_id, b0.bl_date,"
                         " e.ent_sub, e.ent_par, s.sub_function, e.ent_outlay, b0.bl_budget, p.par_invest, p.par_group,"
                         " g.grp_id, tf.tot, ts.tot, ti.tot, tg.tot, tp.tot, ta.tot"
                         " ORDER BY %1 p.par_symbol, e.ent_sufix")
              .arg(order);
    // These three belong to the WHERE clause, which stands after the joined totals, so they must
    // be pushed after the twelve values that the totals calls added: fifteen in all.
    q.params.push_back(d.billId);
    q.params.push_back(c.budgetId);
    q.params.push_back(side);
    return q;
}

}  // namespace

// Puts the shared fragments together for the chosen kind. The three two-date kinds differ in where
// the positions and amounts come from, and so in their parameter order; a kind not handled below
// gets a Query with no SQL set.
Query changeQuery(PlanQueryKind kind, const PlanChoice& c, const ChangeDates& d)
{
    const ClassTables& t = c.tables;
    const db::Value side(c.outlays);
    // The amounts by symbol keyed by the ids of the year's paragraph (of the side) and
    // rozdział, so that the sums join the rows on numbers.
    auto symbolsToIds = [&](const QString& par, const QString& sub) {
        // Its one parameter, the side, stands in the FROM part, so it comes after the six dates
        // and before the values of WHERE. The side condition keeps a symbol that exists on both
        // sides from matching a paragraph of the other one.
        return QStringLiteral(" INNER JOIN %1 AS p2 ON %2 = p2.par_symbol AND p2.par_outlays = ?"
                              " INNER JOIN %3 AS s2 ON %4 = s2.sub_symbol")
            .arg(t.paragraphs, par, t.subFunctions, sub);
    };
    // With both choices on, this is "x.par_invest, x.par_group, ", which sorts the lines of a
    // rozdział by kind of spending, then by group, then by paragraph.
    QString prefix;
    if (c.groupInvest)
        prefix += QStringLiteral("x.par_invest, ");
    if (c.groupParagraphs)
        prefix += QStringLiteral("x.par_group, ");
    // Joins selectedItems on the id alone. The tab and the session are tested in rowConditions and
    // positionConditions, so a query using this fragment must include one of them, or the ticks of
    // other lists and sessions would count too.
    auto subFunctions = [&](const QString& on) {
        return QStringLiteral(" INNER JOIN %1 AS s ON %2"
                              " INNER JOIN selectedItems AS SelectedSubFuns ON SelectedSubFuns.posId = s.sub_id"
                              " INNER JOIN %3 AS f ON s.sub_function = f.fun_Id")
            .arg(t.subFunctions, on, t.functions);
    };
    // Ends with a comma: each kind adds its own suffix and id columns, and must add the same
    // expressions after rowGroups.
    const QString rowColumns = QStringLiteral("SELECT f.fun_symbol, f.fun_desc, s.sub_desc, s.sub_symbol, p.par_group,"
                                              " p.par_invest, %1 AS IsParVisible, p.par_symbol, p.par_desc, ")
                                   .arg(IsParVisible);
    // Takes four parameters in this order: the later date, the budget, the session and the side.
    const QString rowConditions = QStringLiteral(" WHERE b.bl_date <= ? AND b.bl_budget = ?"
                                                 " AND SelectedSubFuns.tabId = 2 AND SelectedSubFuns.SessionId = ?"
                                                 " AND p.par_outlays = ?");
    // The same for rows whose amounts were already narrowed to the budget, the date and the side.
    const QString positionConditions = QStringLiteral(" WHERE SelectedSubFuns.tabId = 2 AND SelectedSubFuns.SessionId = ?"
                                                      " AND p.par_outlays = ?");
    const QString rowGroups = QStringLiteral(" GROUP BY f.fun_symbol, f.fun_desc, s.sub_desc, s.sub_symbol, %1,"
                                             " p.par_symbol, p.par_desc, p.par_group, p.par_invest, ")
                                  .arg(IsParVisible);
    Query q;
    switch (kind) {
    case PlanQueryKind::ChangePlain: {
        const QString rows = rowColumns
            + QStringLiteral("e.ent_sufix, e.ent_sub AS pos_sub, e.ent_par AS pos_par"
                             " FROM billEntries AS e INNER JOIN bills AS b ON e.ent_bill = b.bl_id"
                             " INNER JOIN %1 AS p ON e.ent_par = p.par_id")
                  .arg(t.paragraphs)
            + subFunctions(QStringLiteral("e.ent_sub = s.sub_id")) + selectedParJoin() + rowConditions + rowGroups
            + QStringLiteral("e.ent_sufix, e.ent_sub, e.ent_par");
        // No date condition is needed in WHERE, since each sum tests its own date. An entry
        // carries its paragraph and rozdział as ids, so this kind needs no matching by symbol.
        const QString sums = QStringLiteral("SELECT e.ent_sub AS k_sub, e.ent_par AS k_par, e.ent_sufix AS k_sufix")
            + sixSums(QStringLiteral("e"), QStringLiteral("ent"))
            + QStringLiteral(" FROM billEntries AS e INNER JOIN bills AS b ON e.ent_bill = b.bl_id"
                             " WHERE b.bl_budget = ? AND e.ent_outlay = ? GROUP BY e.ent_sub, e.ent_par, e.ent_sufix");
        q.sql = twoDate(rows, sums, QStringLiteral("d.k_sub = x.pos_sub AND d.k_par = x.pos_par AND d.k_sufix = x.ent_sufix"),
                        prefix);
        // The rows take five values: the session for the paragraph ticks, then the four of
        // rowConditions. The sums take the six dates, the budget and the side, which makes
        // thirteen.
        q.params = {c.sessionId, d.to, c.budgetId, c.sessionId, side};
        addSixDates(q.params, d);
        q.params.push_back(c.budgetId);
        q.params.push_back(side);
        break;
    }
    case PlanQueryKind::ChangeTasks: {
        // The positions are gathered from the amounts first, so that the symbols are matched to
        // the classification once per position rather than once per amount.
        const QString rows = rowColumns
            + QStringLiteral("i.itm_sufix AS ent_sufix, p.par_id AS pos_par, s.sub_id AS pos_sub"
                             " FROM (SELECT DISTINCT it.itm_par, it.itm_sub, it.itm_sufix"
                             " FROM items AS it INNER JOIN bills AS b ON it.itm_bill = b.bl_id"
                             " INNER JOIN tasks AS tk ON tk.tsk_id = it.itm_lev1"
                             " WHERE b.bl_date <= ? AND b.bl_budget = ? AND tk.tsk_outlay = ?"
                             " AND tk.tsk_id IN (SELECT posId FROM selectedItems WHERE tabId = 4 AND SessionId = ?)) AS i"
                             " INNER JOIN %1 AS p ON i.itm_par = p.par_symbol")
                  .arg(t.paragraphs)
            + subFunctions(QStringLiteral("i.itm_sub = s.sub_symbol")) + selectedParJoin() + positionConditions + rowGroups
            + QStringLiteral("i.itm_sufix, p.par_id, s.sub_id");
        // Amounts of tasks hold symbols, so they are turned into ids here and grouped by them; the
        // outer join then compares the same ids that the rows return as pos_par and pos_sub.
        const QString sums = QStringLiteral("SELECT p2.par_id AS k_par, s2.sub_id AS k_sub, i.itm_sufix AS k_sufix")
            + sixSums(QStringLiteral("i"), QStringLiteral("itm"))
            + QStringLiteral(" FROM items AS i INNER JOIN bills AS b ON i.itm_bill = b.bl_id"
                             " INNER JOIN tasks AS tk ON tk.tsk_id = i.itm_lev1") + symbolsToIds(QStringLiteral("i.itm_par"), QStringLiteral("i.itm_sub"))
            + QStringLiteral(
                             " WHERE tk.tsk_id IN (SELECT posId FROM selectedItems WHERE tabId = 4 AND SessionId = ?)"
                             " AND tk.tsk_outlay = ?"
                             " AND b.bl_budget = ? GROUP BY p2.par_id, s2.sub_id, i.itm_sufix");
        q.sql = twoDate(rows, sums, QStringLiteral("d.k_par = x.pos_par AND d.k_sub = x.pos_sub AND d.k_sufix = x.ent_sufix"), prefix);
        // Seven values for the rows: four inside the DISTINCT subquery, the session for the
        // paragraph ticks, then the session and the side of positionConditions. After the six
        // dates come the side from symbolsToIds, the session, the task side and the budget,
        // seventeen in all.
        q.params = {d.to, c.budgetId, side, c.sessionId, c.sessionId, c.sessionId, side};
        addSixDates(q.params, d);
        q.params.push_back(side);
        q.params.push_back(c.sessionId);
        q.params.push_back(side);
        q.params.push_back(c.budgetId);
        break;
    }
    case PlanQueryKind::ChangeUnits: {
        // The rows take the unit amounts of any unit; only the sums look at the ticked units.
        const QString rows = rowColumns
            + QStringLiteral("u.utm_sufix AS ent_sufix, p.par_id AS pos_par, s.sub_id AS pos_sub"
                             " FROM (SELECT DISTINCT ut.utm_par, ut.utm_sub, ut.utm_sufix"
                             " FROM unit_items AS ut INNER JOIN bills AS b ON ut.utm_bill = b.bl_id"
                             " WHERE b.bl_date <= ? AND b.bl_budget = ? AND ut.utm_outlays = ?) AS u"
                             " INNER JOIN %1 AS p ON u.utm_par = p.par_symbol")
                  .arg(t.paragraphs)
            + subFunctions(QStringLiteral("u.utm_sub = s.sub_symbol")) + selectedParJoin() + positionConditions + rowGroups
            + QStringLiteral("u.utm_sufix, p.par_id, s.sub_id");
        // A position whose amounts belong only to units that are not ticked finds no row here, so
        // it stays in the report with Null amounts.
        const QString sums = QStringLiteral("SELECT p2.par_id AS k_par, s2.sub_id AS k_sub, u.utm_sufix AS k_sufix")
            + sixSums(QStringLiteral("u"), QStringLiteral("utm"))
            + QStringLiteral(" FROM unit_items AS u INNER JOIN bills AS b ON u.utm_bill = b.bl_id")
            + symbolsToIds(QStringLiteral("u.utm_par"), QStringLiteral("u.utm_sub"))
            + QStringLiteral(
                             " WHERE u.utm_unit IN (SELECT posId FROM selectedItems WHERE tabId = 5 AND SessionId = ?)"
                             " AND b.bl_budget = ? AND u.utm_outlays = ? GROUP BY p2.par_id, s2.sub_id, u.utm_sufix");
        q.sql = twoDate(rows, sums, QStringLiteral("d.k_par = x.pos_par AND d.k_sub = x.pos_sub AND d.k_sufix = x.ent_sufix"), prefix);
        // Six values for the rows: three in the DISTINCT subquery, the session of the paragraph
        // ticks, then the session and side of positionConditions. After the six dates the budget
        // comes before the side, unlike in the tasks query, because the WHERE clause names them in
        // that order.
        q.params = {d.to, c.budgetId, side, c.sessionId, c.sessionId, side};
        addSixDates(q.params, d);
        q.params.push_back(side);
        q.params.push_back(c.sessionId);
        q.params.push_back(c.budgetId);
        q.params.push_back(side);
        break;
    }
    case PlanQueryKind::ChangeResolution:
        q = resolutionQuery(c, d);
        break;
    default:
        break;
    }
    return q;
}

// The line's position is a condition on the amounts rather than on their groups, so that
// the index on the position serves it; the groups are the same.
Query changeTasksBreakdown(const QString& par, const QString& sub, int sufix, const ChangeBreakdownContext& c)
{
    // Each column is a subquery tied to the outer row by position and task, so it adds up the
    // amounts itself and is not affected by how many outer rows fall into the group. Each piece
    // ends with a comma, as the task's columns follow.
    QString sums;
    for (const char* when : {"0", "1"})
        for (const char* kind : {"own", "del", "agr"})
            sums += QStringLiteral("(SELECT Sum(i.itm_value_%1) FROM items AS i INNER JOIN bills AS bb ON i.itm_bill = bb.bl_id"
                                   " WHERE i.itm_par = it.itm_par AND i.itm_sub = it.itm_sub AND i.itm_sufix = it.itm_sufix"
                                   " AND i.itm_lev1 = it.itm_lev1 AND bb.bl_date <= ?) AS itm_value_%1%2, ")
                        .arg(QString::fromLatin1(kind), QString::fromLatin1(when));
    Query q;
    // The outer query only finds which ticked tasks have an amount at this position up to the
    // later date; GROUP BY reduces their amounts to one row per task.
    q.sql = QStringLiteral("SELECT ") + sums
        + QStringLiteral("tk.tsk_name, tk.tsk_symbol, it.itm_par, it.itm_sub, it.itm_sufix, it.itm_lev1"
                         " FROM items AS it INNER JOIN bills AS b ON it.itm_bill = b.bl_id"
                         " INNER JOIN tasks AS tk ON tk.tsk_id = it.itm_lev1"
                         " INNER JOIN selectedItems AS st ON st.posId = tk.tsk_id"
                         " WHERE b.bl_date <= ? AND b.bl_budget = ? AND st.tabId = 4 AND st.SessionId = ? AND tk.tsk_outlay = ?"
                         " AND it.itm_par = ? AND it.itm_sub = ? AND it.itm_sufix = ?"
                         " GROUP BY tk.tsk_name, tk.tsk_symbol, it.itm_par, it.itm_sub, it.itm_sufix, it.itm_lev1");
    // Three earlier and three later dates for the subqueries, then the later date again for the
    // outer WHERE, followed by the budget, the session, the side and the position.
    q.params = {c.from, c.from, c.from, c.to, c.to, c.to, c.to, c.budgetId, c.sessionId, db::Value(c.outlays), par, sub, sufix};
    return q;
}

// Unit columns are returned under the task names, such as tsk_name and itm_par, so both breakdowns
// can be read alike, apart from the last column, which holds the unit's id as utm_unit.
Query changeUnitsBreakdown(const QString& par, const QString& sub, int sufix, const ChangeBreakdownContext& c)
{
    // Each use adds two parameters, the budget and then the date. The subquery refers to the outer
    // u.utm_outlays, which is why that column is in the outer GROUP BY although it is not
    // selected.
    auto sum = [](const char* kind, const char* when) {
        return QStringLiteral("(SELECT Sum(i.utm_value_%1) FROM unit_items AS i INNER JOIN bills AS bb ON i.utm_bill = bb.bl_id"
                              " WHERE i.utm_par = u.utm_par AND i.utm_sub = u.utm_sub AND i.utm_sufix = u.utm_sufix"
                              " AND i.utm_unit = u.utm_unit AND i.utm_outlays = u.utm_outlays AND bb.bl_budget = ?"
                              " AND bb.bl_date <= ?) AS itm_value_%1%2")
            .arg(QString::fromLatin1(kind), QString::fromLatin1(when));
    };
    Query q;
    q.sql = QStringLiteral("SELECT ") + sum("own", "0")
        + QStringLiteral(", un.unt_name AS tsk_name, un.unt_symbol AS tsk_symbol, u.utm_par AS itm_par, u.utm_sub AS itm_sub,"
                         " u.utm_sufix AS itm_sufix, ")
        + sum("del", "0") + QStringLiteral(", ") + sum("agr", "0") + QStringLiteral(", ") + sum("own", "1")
        + QStringLiteral(", ") + sum("del", "1") + QStringLiteral(", ") + sum("agr", "1")
        + QStringLiteral(", u.utm_unit FROM unit_items AS u INNER JOIN Units AS un ON u.utm_unit = un.unt_id"
                         " INNER JOIN selectedItems AS su ON su.posId = un.unt_id"
                         " INNER JOIN bills AS b ON u.utm_bill = b.bl_id"
                         " WHERE b.bl_date <= ? AND b.bl_budget = ? AND su.tabId = 5 AND su.SessionId = ? AND u.utm_outlays = ?"
                         " AND u.utm_par = ? AND u.utm_sub = ? AND u.utm_sufix = ?"
                         " GROUP BY un.unt_name, un.unt_symbol, u.utm_par, u.utm_sub, u.utm_sufix, u.utm_unit, u.utm_outlays");
    const db::Value b(c.budgetId);
    // Six pairs of budget and date, in the order the sums appear in SELECT: own, del and agr at
    // the earlier date, then the same at the later one. The seven values of the outer WHERE
    // follow, nineteen in all.
    q.params = {b, c.from, b, c.from, b, c.from, b, c.to, b, c.to, b, c.to,
                c.to, c.budgetId, c.sessionId, db::Value(c.outlays), par, sub, sufix};
    return q;
}

}  // namespace planreports
