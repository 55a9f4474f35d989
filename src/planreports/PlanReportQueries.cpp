/*
 * Chooses and builds the main plan query, reads the lists offered for selection, and keeps the
 * user's ticks in selectedItems. A tick is a row of session, code and id, where code 2 means
 * rozdziały, 3 paragraphs, 4 tasks and 5 units. SelectionStore writes these rows and planQuery
 * joins or tests them, so the ticks must be stored before the query runs. Values are bound in the
 * order of the question marks in the finished text, while table names are put into the text
 * itself.
 */
#include "planreports/PlanReportQueries.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace planreports {

namespace {

db::Value side(bool outlays) { return db::Value(outlays); }

// The ticked paragraphs of the session, marked on every paragraph row by IsParVisible;
// joined last, so that the engine may order the inner joins freely.
QString selectedParJoin()
{
    // The tab and session conditions sit inside the subquery, so a paragraph that is not ticked
    // still comes through with a null posId. In the outer WHERE they would drop it. This holds the
    // first question mark of every plan statement.
    return QStringLiteral(" LEFT JOIN (SELECT posId FROM selectedItems WHERE tabId = 3 AND SessionId = ?) AS selectedPar"
                          " ON p.par_id = selectedPar.posId");
}
// Gives -1 for a ticked paragraph and 0 for one that is not. The same expression is repeated in
// GROUP BY, so both places must use this constant.
const QString IsParVisible = QStringLiteral("IIf(IsNull(selectedPar.posId), 0, -1)");

}  // namespace

// The first matching test decides, so the order of the tests is part of the rule. With tasks and
// units both shown and both options 1, a plan gives UnitBasis but a change gives ChangeTasks.
PlanQueryKind choosePlanQuery(const PlanChoice& c)
{
    if (c.plan) {
        if (c.showUnits && c.optUnits == 1)
            return PlanQueryKind::UnitBasis;
        if (c.showUnits && c.optUnits == 2)
            return PlanQueryKind::PerUnit;
        // Once units are shown the task basis is ruled out, even if optUnits is neither 1 nor 2;
        // that case ends as Plain.
        if (c.showTasks && !c.showUnits && c.optTasks == 1)
            return PlanQueryKind::TaskBasis;
        return PlanQueryKind::Plain;
    }
    // A change by resolution comes before any task or unit option.
    if (c.resolutionChange)
        return PlanQueryKind::ChangeResolution;
    if (c.showTasks && c.optTasks == 1)
        return PlanQueryKind::ChangeTasks;
    if (c.showUnits && c.optUnits == 1)
        return PlanQueryKind::ChangeUnits;
    return PlanQueryKind::ChangePlain;
}

// Each name carries its own comma and space, so the result can stand directly before the symbol in
// ORDER BY. Both flags give "par_invest, par_group, " and neither gives an empty text. The names
// have no table alias, which lets the same prefix serve the inner query and the outer one.
QString groupingPrefix(bool groupParagraphs, bool groupInvest)
{
    QString prefix;
    if (groupInvest)
        prefix += QStringLiteral("par_invest, ");
    if (groupParagraphs)
        prefix += QStringLiteral("par_group, ");
    return prefix;
}

// The ticked tasks and units are a condition, not a join: amounts by symbol are then found
// from the ticked rozdziały and paragraphs through their index, whatever their number.
Query planQuery(PlanQueryKind kind, const PlanChoice& c)
{
    const ClassTables& t = c.tables;
    const QString prefix = groupingPrefix(c.groupParagraphs, c.groupInvest);
    // The rozdział with its dział, kept to the ticked ones; `on` ties the rozdział to the amounts.
    auto subFunctions = [&](const QString& on) {
        // This joins selectedItems by id alone; tab and session are tested by subCondition. Every
        // statement that uses this part must add that condition too, or ticks of other kinds and
        // sessions would multiply the amounts.
        return QStringLiteral(" INNER JOIN %1 AS s ON %2"
                              " INNER JOIN selectedItems AS SelectedSubFuns ON SelectedSubFuns.posId = s.sub_id"
                              " INNER JOIN %3 AS f ON s.sub_function = f.fun_Id")
            .arg(t.subFunctions, on, t.functions);
    };
    const QString subCondition = QStringLiteral(" AND SelectedSubFuns.tabId = 2 AND SelectedSubFuns.SessionId = ?");
    Query q;
    // In the cases below each arg call fills only the literal it is attached to, so %1 and %2
    // start afresh in every piece of the statement.
    switch (kind) {
    case PlanQueryKind::Plain:
        // Entries hold ids, so paragraph and rozdział are joined by id. Paragraphs that are not
        // ticked stay in the result, with IsParVisible 0.
        q.sql = QStringLiteral("SELECT f.fun_symbol, f.fun_desc, s.sub_desc, s.sub_symbol, %1 AS IsParVisible,"
                               " p.par_symbol, p.par_desc, e.ent_sufix, Sum(e.ent_value_own) AS ent_value_own,"
                               " Sum(e.ent_value_del) AS ent_value_del, Sum(e.ent_value_agr) AS ent_value_agr,"
                               " p.par_invest, p.par_group"
                               " FROM billEntries AS e INNER JOIN bills AS b ON e.ent_bill = b.bl_id"
                               " INNER JOIN %2 AS p ON e.ent_par = p.par_id")
                    .arg(IsParVisible, t.paragraphs)
                + subFunctions(QStringLiteral("e.ent_sub = s.sub_id")) + selectedParJoin()
                + QStringLiteral(" WHERE b.bl_date <= ? AND b.bl_budget = ?") + subCondition
                + QStringLiteral(" AND p.par_outlays = ?"
                                 " GROUP BY f.fun_symbol, f.fun_desc, s.sub_desc, s.sub_symbol, p.par_invest, p.par_group, %1,"
                                 " p.par_symbol, p.par_desc, e.ent_sufix"
                                 " ORDER BY f.fun_symbol, s.sub_symbol, %2p.par_symbol, e.ent_sufix")
                      .arg(IsParVisible, prefix);
        // The session comes first because the join to the ticked paragraphs stands before WHERE.
        // It is bound again after the date and budget, for the ticked rozdziały.
        q.params = {c.sessionId, c.toDate, c.budgetId, c.sessionId, side(c.outlays)};
        break;
    case PlanQueryKind::TaskBasis:
        // Items hold symbols instead of ids, so the joins go by symbol and par_outlays picks the
        // paragraph's side. Here paragraphs that are not ticked are dropped, so IsParVisible is -1
        // in every row returned.
        q.sql = QStringLiteral("SELECT f.fun_symbol, p.par_group, p.par_invest, f.fun_desc, s.sub_desc, s.sub_symbol,"
                               " %1 AS IsParVisible, p.par_symbol, p.par_desc, i.itm_sufix AS ent_sufix,"
                               " Sum(i.itm_value_own) AS ent_value_own, Sum(i.itm_value_del) AS ent_value_del,"
                               " Sum(i.itm_value_agr) AS ent_value_agr"
                               " FROM items AS i INNER JOIN %2 AS p ON i.itm_par = p.par_symbol")
                    .arg(IsParVisible, t.paragraphs)
                + subFunctions(QStringLiteral("i.itm_sub = s.sub_symbol")) + selectedParJoin()
                // Not through the index by resolution: every split of the budget would be read.
                + QStringLiteral(" WHERE i.itm_bill + 0 IN (SELECT bl_id FROM bills WHERE bl_date <= ? AND bl_budget = ?)")
                + subCondition
                + QStringLiteral(" AND p.par_outlays = ? AND selectedPar.posId IS NOT NULL"
                                 " AND i.itm_lev1 IN (SELECT tk.tsk_id FROM tasks AS tk INNER JOIN selectedItems AS selectedTasks"
                                 " ON selectedTasks.posId = tk.tsk_id WHERE selectedTasks.tabId = 4"
                                 " AND selectedTasks.SessionId = ? AND tk.tsk_outlay = ?)"
                                 " GROUP BY f.fun_symbol, f.fun_desc, s.sub_desc, s.sub_symbol, p.par_group, p.par_invest, %1,"
                                 " p.par_symbol, p.par_desc, i.itm_sufix"
                                 " ORDER BY f.fun_symbol, s.sub_symbol, %2p.par_symbol, i.itm_sufix")
                      .arg(IsParVisible, prefix);
        // The last two values belong to the subquery of ticked tasks, which tests the session and
        // the side once more.
        q.params = {c.sessionId, c.toDate, c.budgetId, c.sessionId, side(c.outlays), c.sessionId, side(c.outlays)};
        break;
    case PlanQueryKind::UnitBasis:
    case PlanQueryKind::PerUnit: {
        // Per unit: the unit-basis sums kept apart by unit, the unit's name and symbol joined
        // to the sums (not to every amount).
        const bool perUnit = kind == PlanQueryKind::PerUnit;
        // The paragraph is matched by symbol and side together, since unit items hold no paragraph
        // id. The unit key is added to both the selected columns and GROUP BY, or to neither; with
        // one of them alone the sums would not be kept per unit.
        const QString sums =
            QStringLiteral("SELECT %1f.fun_symbol, f.fun_desc, p.par_group, p.par_invest, s.sub_desc, s.sub_symbol,"
                           " %2 AS IsParVisible, p.par_symbol, p.par_desc, u.utm_sufix AS ent_sufix,"
                           " Sum(u.utm_value_own) AS ent_value_own, Sum(u.utm_value_del) AS ent_value_del,"
                           " Sum(u.utm_value_agr) AS ent_value_agr"
                           " FROM unit_items AS u"
                           " INNER JOIN %3 AS p ON u.utm_par = p.par_symbol AND u.utm_outlays = p.par_outlays")
                .arg(perUnit ? QStringLiteral("u.utm_unit + 0 AS unitKey, ") : QString(), IsParVisible, t.paragraphs)
            + subFunctions(QStringLiteral("u.utm_sub = s.sub_symbol")) + selectedParJoin()
            + QStringLiteral(" WHERE u.utm_bill IN (SELECT bl_id FROM bills WHERE bl_date <= ? AND bl_budget = ?)")
            + subCondition
            + QStringLiteral(" AND p.par_outlays = ?"
                             " AND u.utm_unit IN (SELECT posId FROM selectedItems WHERE tabId = 5 AND SessionId = ?)"
                             " GROUP BY %1f.fun_symbol, f.fun_desc, p.par_group, p.par_invest, s.sub_desc, s.sub_symbol, %2,"
                             " p.par_symbol, p.par_desc, u.utm_sufix")
                  .arg(perUnit ? QStringLiteral("u.utm_unit + 0, ") : QString(), IsParVisible);
        // The ordering differs by kind: per unit it belongs to the outer statement, where the
        // unit's name is known and comes first, and otherwise it is appended to the sums. The
        // columns of the outer select must match the names given inside.
        if (perUnit)
            q.sql = QStringLiteral("SELECT un.unt_id, un.unt_name, x.fun_symbol, x.fun_desc, x.par_group, x.par_invest,"
                                   " x.sub_desc, x.sub_symbol, x.IsParVisible, x.par_symbol, x.par_desc, x.ent_sufix,"
                                   " x.ent_value_own, x.ent_value_del, x.ent_value_agr, un.unt_symbol"
                                   " FROM (%1) AS x INNER JOIN units AS un ON un.unt_id = x.unitKey"
                                   " ORDER BY un.unt_name, x.fun_symbol, x.sub_symbol, %2x.par_symbol, x.ent_sufix")
                        .arg(sums, prefix);
        else
            q.sql = sums + QStringLiteral(" ORDER BY f.fun_symbol, s.sub_symbol, %1p.par_symbol, u.utm_sufix").arg(prefix);
        // One list serves both kinds, because the outer select of the per-unit form adds no
        // question marks.
        q.params = {c.sessionId, c.toDate, c.budgetId, c.sessionId, side(c.outlays), c.sessionId};
        break;
    }
    // For a change kind the returned query has empty text and no values, so it must not be run.
    default:
        break;  // the change queries are built by the change reports
    }
    return q;
}

// The newest resolution comes first, and within one date the higher number in the column's order.
std::vector<Resolution> readResolutions(db::Connection& c, std::int32_t budgetId)
{
    std::vector<Resolution> out;
    auto rs = c.openRecordset(QStringLiteral("SELECT bl_id, bl_number, bl_date FROM bills WHERE bl_budget = ?"
                                             " ORDER BY bl_date DESC, bl_number DESC"),
                              db::CursorType::ForwardOnly, {budgetId});
    for (; !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs[QStringLiteral("bl_id")].value().toLong()),
                       rs[QStringLiteral("bl_number")].value().toString(), rs[QStringLiteral("bl_date")].value().toDate()});
    return out;
}

QString resolutionItemText(const Resolution& r)
{
    return r.number + QStringLiteral(" (") + r.date.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u')';
}

namespace {

// Columns are read by position: id, symbol, text and, with withParent, the parent's id as the
// fourth. A statement passed here must keep that order whatever its columns are called, and it
// must return a fourth column if withParent is set.
std::vector<ListRow> readRows(db::Connection& c, const QString& sql, const db::Params& params, bool withParent = false)
{
    std::vector<ListRow> out;
    auto rs = c.openRecordset(sql, db::CursorType::ForwardOnly, params);
    for (; !rs.eof(); rs.moveNext()) {
        ListRow row;
        row.id = std::int32_t(rs.field(0).value().toLong());
        row.symbol = rs.field(1).value().toString();
        row.text = rs.field(2).value().toString();
        if (withParent)
            row.parent = std::int32_t(rs.field(3).value().toLong());
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace

// Lists only paragraphs that have entries in the budget. The join gives one row per entry, and the
// grouping reduces them to one per paragraph.
std::vector<ListRow> readParagraphs(db::Connection& c, const ClassTables& t, std::int32_t budgetId, bool outlays)
{
    return readRows(c,
                    QStringLiteral("SELECT p.par_id, p.par_symbol, p.par_desc FROM (billEntries AS e"
                                   " INNER JOIN bills AS b ON e.ent_bill = b.bl_id) INNER JOIN %1 AS p ON e.ent_par = p.par_id"
                                   " WHERE b.bl_budget = ? AND p.par_outlays = ?"
                                   " GROUP BY p.par_id, p.par_symbol, p.par_desc ORDER BY p.par_symbol")
                        .arg(t.paragraphs),
                    {budgetId, side(outlays)});
}

// A dział is reached through the rozdziały of the entries. The side is tested on the entry, unlike
// in readParagraphs, where it is tested on the paragraph.
std::vector<ListRow> readFunctions(db::Connection& c, const ClassTables& t, std::int32_t budgetId, bool outlays)
{
    return readRows(c,
                    QStringLiteral("SELECT f.fun_Id, f.fun_symbol, f.fun_desc FROM ((bills AS b"
                                   " INNER JOIN billEntries AS e ON b.bl_id = e.ent_bill)"
                                   " INNER JOIN %1 AS s ON e.ent_sub = s.sub_id) INNER JOIN %2 AS f ON f.fun_Id = s.sub_function"
                                   " WHERE b.bl_budget = ? AND e.ent_outlay = ?"
                                   " GROUP BY f.fun_symbol, f.fun_desc, f.fun_Id ORDER BY f.fun_symbol")
                        .arg(t.subFunctions, t.functions),
                    {budgetId, side(outlays)});
}

// The fourth column is the id of the dział, which ties each row to one from readFunctions. No
// order is asked for, so a caller must not count on one.
std::vector<ListRow> readSubFunctions(db::Connection& c, const ClassTables& t, std::int32_t budgetId, bool outlays)
{
    return readRows(c,
                    QStringLiteral("SELECT s.sub_id, s.sub_symbol, s.sub_desc, s.sub_function FROM (bills AS b"
                                   " INNER JOIN billEntries AS e ON b.bl_id = e.ent_bill)"
                                   " INNER JOIN %1 AS s ON e.ent_sub = s.sub_id"
                                   " WHERE b.bl_budget = ? AND e.ent_outlay = ?"
                                   " GROUP BY s.sub_id, s.sub_function, s.sub_symbol, s.sub_desc")
                        .arg(t.subFunctions),
                    {budgetId, side(outlays)}, true);
}

// Units depend on neither budget nor side, so the whole table is listed.
std::vector<ListRow> readUnits(db::Connection& c)
{
    return readRows(c, QStringLiteral("SELECT unt_id, unt_symbol, unt_name FROM units ORDER BY unt_name"), {});
}

// A task is listed if at least one item of the budget's resolutions has it in itm_lev1, and the
// grouping removes the repeats.
std::vector<ListRow> readTasks(db::Connection& c, std::int32_t budgetId, bool outlays)
{
    return readRows(c,
                    QStringLiteral("SELECT tk.tsk_id, tk.tsk_symbol, tk.tsk_name FROM tasks AS tk"
                                   " INNER JOIN items AS i ON i.itm_lev1 = tk.tsk_id"
                                   " WHERE i.itm_bill IN (SELECT bl_id FROM bills WHERE bl_budget = ?) AND tk.tsk_outlay = ?"
                                   " GROUP BY tk.tsk_id, tk.tsk_name, tk.tsk_symbol ORDER BY tk.tsk_name"),
                    {budgetId, side(outlays)});
}

std::vector<FormatRow> readFormats(db::Connection& c)
{
    std::vector<FormatRow> out;
    auto rs = c.openRecordset(QStringLiteral("SELECT frt_id, frt_name, frt_isDefault FROM userFormats"));
    // The default flag may arrive as the number -1 or as a Bool value, and either form is
    // accepted. A plain number 1 does not count as default.
    for (; !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs.field(0).value().toLong()), rs.field(1).value().toString(),
                       rs.field(2).value().toLong() == -1 || (rs.field(2).value().type() == db::Value::Type::Bool &&
                                                              rs.field(2).value().toBool())});
    return out;
}

// The old row is deleted first even when ticking, so ticking twice leaves one row. A repeated
// rozdział tick would double the sums, since planQuery joins to these rows: an amount of 100 would
// count as 200.
void SelectionStore::tick(int code, std::int32_t id, bool ticked)
{
    c_.execute(QStringLiteral("DELETE FROM selectedItems WHERE SessionId = ? AND tabId = ? AND posId = ?"),
               {session_, code, id});
    if (ticked)
        c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, tabId, SessionId) VALUES (?, ?, ?)"),
                   {id, code, session_});
}

// A dział has no tick of its own; ticking it means ticking its rozdziały, stored under code 2. The
// delete clears those already ticked one by one, so the insert cannot repeat them.
void SelectionStore::tickFunction(std::int32_t funId, bool ticked)
{
    c_.execute(QStringLiteral("DELETE FROM selectedItems WHERE SessionId = ? AND tabId = 2"
                              " AND posId IN (SELECT s.sub_id FROM %1 AS s INNER JOIN %2 AS f ON s.sub_function = f.fun_Id"
                              " WHERE f.fun_Id = ?)")
                   .arg(t_.subFunctions, t_.functions),
               {session_, funId});
    // Takes every rozdział of the dział from the class table, with or without entries in the
    // budget, whereas selectAllSubFunctions takes only those with entries.
    if (ticked)
        c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, tabId, SessionId)"
                                  " SELECT sub_id, 2, ? FROM %1 WHERE sub_function = ?")
                       .arg(t_.subFunctions),
                   {session_, funId});
}

// Uses the same conditions as readParagraphs, so the ticks cover the rows that list shows; change
// the two together. The clear has to come first, because the insert does not check for ticks
// already there.
void SelectionStore::selectAllParagraphs()
{
    clear(tab::Paragraphs);
    c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, tabId, SessionId)"
                              " SELECT p.par_id, 3, ? FROM (billEntries AS e INNER JOIN bills AS b ON e.ent_bill = b.bl_id)"
                              " INNER JOIN %1 AS p ON e.ent_par = p.par_id WHERE b.bl_budget = ? AND p.par_outlays = ?"
                              " GROUP BY p.par_id")
                   .arg(t_.paragraphs),
               {session_, budget_, side(outlays_)});
}

// Follows the conditions of readSubFunctions. The grouping matters here: without it a rozdział
// with three entries would be ticked three times.
void SelectionStore::selectAllSubFunctions()
{
    clear(tab::SubFunctions);
    c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, tabId, SessionId)"
                              " SELECT s.sub_id, 2, ? FROM (billEntries AS e INNER JOIN bills AS b ON e.ent_bill = b.bl_id)"
                              " INNER JOIN %1 AS s ON e.ent_sub = s.sub_id WHERE b.bl_budget = ? AND e.ent_outlay = ?"
                              " GROUP BY s.sub_id")
                   .arg(t_.subFunctions),
               {session_, budget_, side(outlays_)});
}

void SelectionStore::selectAllUnits()
{
    clear(tab::Units);
    c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, tabId, SessionId) SELECT unt_id, 5, ? FROM units"),
               {session_});
}

// EXISTS yields one row per task however many items it has, so no grouping is needed to keep the
// ticks unique.
void SelectionStore::selectAllTasks()
{
    clear(tab::Tasks);
    c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, tabId, SessionId) SELECT tsk_id, 4, ? FROM tasks"
                              " WHERE tsk_budget = ? AND tsk_outlay = ? AND EXISTS (SELECT 1 FROM items WHERE itm_lev1 = tsk_id)"),
               {session_, budget_, side(outlays_)});
}

// Removes one kind of tick for this session only; other kinds and other sessions keep theirs.
void SelectionStore::clear(int code)
{
    c_.execute(QStringLiteral("DELETE FROM selectedItems WHERE SessionId = ? AND tabId = ?"), {session_, code});
}

// Without a code in the condition, ticks of every kind go at once.
void SelectionStore::clearSession()
{
    c_.execute(QStringLiteral("DELETE FROM selectedItems WHERE SessionId = ?"), {session_});
}

// The ids come in ascending order, not in the order of the lists on screen, and the result is
// empty when nothing is ticked.
std::vector<std::int32_t> SelectionStore::stored(int code) const
{
    std::vector<std::int32_t> out;
    auto rs = c_.openRecordset(QStringLiteral("SELECT posId FROM selectedItems WHERE SessionId = ? AND tabId = ? ORDER BY posId"),
                               db::CursorType::ForwardOnly, {session_, code});
    for (; !rs.eof(); rs.moveNext())
        out.push_back(std::int32_t(rs.field(0).value().toLong()));
    return out;
}

}  // namespace planreports
