/*
 * Reads, stores and deletes the amounts that split a budget position among tasks or units,
 * choosing between two parallel sets of statements by BreakdownKind. The readers turn recordsets
 * into rows, or into sums per position under the text key made by keyOf. Writing goes through
 * storeRow, which finds the row, works out the new amounts, lets a callback refuse them and then
 * updates on condition that nothing changed, starting again when that fails. Parameters are bound
 * by place, so each list must follow the order of the question marks in its statement. Nothing is
 * kept here between calls.
 */
#include "entries/BreakdownQueries.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <array>

namespace entries {

namespace {

// One position's rows of every resolution of the budget, found through the position's index
// and grouped by task (unit); this resolution's figure and the figure after changes are sums
// of the same pass.
const QString TaskBreakdown = QStringLiteral(
    "SELECT t.tsk_name AS name, t.tsk_desc AS description, i.itm_lev1 AS id, "
    "Sum(CASE WHEN i.itm_bill = ? THEN 1 ELSE 0 END) AS here, "
    "Sum(CASE WHEN i.itm_bill = ? THEN i.itm_value_own + i.itm_value_del + i.itm_value_agr END) AS change, "
    "Sum(CASE WHEN b.bl_date <= ? THEN 1 ELSE 0 END) AS upTo, "
    "Sum(CASE WHEN b.bl_date <= ? THEN i.itm_value_own + i.itm_value_del + i.itm_value_agr END) AS afterChange, "
    "Sum(CASE WHEN i.itm_bill <> ? THEN 1 ELSE 0 END) AS others "
    "FROM (items AS i INNER JOIN tasks AS t ON i.itm_lev1 = t.tsk_id) INNER JOIN bills AS b ON i.itm_bill = b.bl_id "
    "WHERE i.itm_par = ? AND i.itm_sub = ? AND i.itm_sufix = ? AND b.bl_budget = ? AND t.tsk_outlay = ? "
    "GROUP BY i.itm_lev1 ORDER BY i.itm_lev1");
// Has the same column aliases and the same ten placeholders in the same order as TaskBreakdown, so
// loadBreakdown can use one parameter list and one reading loop for both. The side is tested on
// the unit row itself, not on a joined dictionary row.
const QString UnitBreakdown = QStringLiteral(
    "SELECT u.unt_name AS name, '' AS description, i.utm_unit AS id, "
    "Sum(CASE WHEN i.utm_bill = ? THEN 1 ELSE 0 END) AS here, "
    "Sum(CASE WHEN i.utm_bill = ? THEN i.utm_value_own + i.utm_value_del + i.utm_value_agr END) AS change, "
    "Sum(CASE WHEN b.bl_date <= ? THEN 1 ELSE 0 END) AS upTo, "
    "Sum(CASE WHEN b.bl_date <= ? THEN i.utm_value_own + i.utm_value_del + i.utm_value_agr END) AS afterChange, "
    "Sum(CASE WHEN i.utm_bill <> ? THEN 1 ELSE 0 END) AS others "
    "FROM (unit_items AS i INNER JOIN units AS u ON i.utm_unit = u.unt_id) INNER JOIN bills AS b ON i.utm_bill = b.bl_id "
    "WHERE i.utm_par = ? AND i.utm_sub = ? AND i.utm_sufix = ? AND b.bl_budget = ? AND i.utm_outlays = ? "
    "GROUP BY i.utm_unit ORDER BY i.utm_unit");

// This resolution's splits of the side by position, with what the view's colouring sums
// there (TaskColours, UnitColours) in the same pass: the unit colours count only units
// still in the dictionary, and a position has a colour only when one of them is there.
const QString TaskSplitSums = QStringLiteral(
    "SELECT i.itm_par AS par, i.itm_sub AS sub, i.itm_sufix AS sufix, Sum(i.itm_value_own) AS own, "
    "Sum(i.itm_value_del) AS del, Sum(i.itm_value_agr) AS agr, "
    "Sum(i.itm_value_own + i.itm_value_del + i.itm_value_agr) AS val, 1 AS coloured "
    "FROM items AS i INNER JOIN tasks AS t ON t.tsk_id = i.itm_lev1 WHERE i.itm_bill = ? AND t.tsk_outlay = ? "
    "GROUP BY i.itm_par, i.itm_sub, i.itm_sufix");
// The LEFT JOIN keeps rows whose unit has left the dictionary: they count in own, del and agr but
// not in val or coloured. With 100 own for a known unit and 40 own for a missing one, own is 140,
// val is 100 and coloured is 1. An inner join would lose the 40.
const QString UnitSplitSums = QStringLiteral(
    "SELECT i.utm_par AS par, i.utm_sub AS sub, i.utm_sufix AS sufix, Sum(i.utm_value_own) AS own, "
    "Sum(i.utm_value_del) AS del, Sum(i.utm_value_agr) AS agr, "
    "Sum(CASE WHEN u.unt_id IS NOT NULL THEN i.utm_value_own + i.utm_value_del + i.utm_value_agr END) AS val, "
    "Count(u.unt_id) AS coloured "
    "FROM unit_items AS i LEFT JOIN units AS u ON i.utm_unit = u.unt_id WHERE i.utm_bill = ? AND i.utm_outlays = ? "
    "GROUP BY i.utm_par, i.utm_sub, i.utm_sufix");

// The join is needed to learn the side, since an items row does not hold it; a row whose task is
// missing drops out of the sum.
const QString TaskColours = QStringLiteral(
    "SELECT i.itm_par AS par, i.itm_sub AS sub, i.itm_sufix AS sufix, "
    "Sum(i.itm_value_own + i.itm_value_del + i.itm_value_agr) AS val "
    "FROM items AS i INNER JOIN tasks AS t ON i.itm_lev1 = t.tsk_id WHERE i.itm_bill = ? AND t.tsk_outlay = ? "
    "GROUP BY i.itm_par, i.itm_sub, i.itm_sufix");
// The inner join gives the same figures as val in UnitSplitSums: a position whose units are all
// missing yields no row here and a coloured count of 0 there. Keep the two in step.
const QString UnitColours = QStringLiteral(
    "SELECT i.utm_par AS par, i.utm_sub AS sub, i.utm_sufix AS sufix, "
    "Sum(i.utm_value_own + i.utm_value_del + i.utm_value_agr) AS val "
    "FROM unit_items AS i INNER JOIN units AS u ON i.utm_unit = u.unt_id WHERE i.utm_bill = ? AND i.utm_outlays = ? "
    "GROUP BY i.utm_par, i.utm_sub, i.utm_sufix");
// sch_par is the paragraf followed by its suffix digit.
const QString ScheduleColours = QStringLiteral(
    "SELECT sch_sub AS sub, sch_par AS parSufix, Sum(sch_value) AS val FROM schedules "
    "WHERE sch_bill = ? AND sch_outlay = ? GROUP BY sch_sub, sch_par");

// readChoices takes name, id and symbol by column number, so this order must stay the same as in
// UnitChoices.
const QString TaskChoices =
    QStringLiteral("SELECT tsk_name, tsk_id, tsk_symbol FROM tasks WHERE tsk_budget = ? AND tsk_outlay = ? ORDER BY tsk_name");
const QString UnitChoices = QStringLiteral(
    "SELECT unt_name, unt_id, unt_symbol FROM units WHERE unt_years LIKE ? OR unt_years IS NULL ORDER BY unt_name");

// A sum without GROUP BY returns one row even when nothing matches, with Null in each column;
// rowAmounts turns those Nulls into zeros.
const QString TaskRowAmounts = QStringLiteral(
    "SELECT Sum(itm_value_own), Sum(itm_value_del), Sum(itm_value_agr) FROM items "
    "WHERE itm_lev1 = ? AND itm_par = ? AND itm_sub = ? AND itm_sufix = ? AND itm_bill = ?");
// Takes one placeholder more than the task statement, at the end, because the side belongs to the
// unit row.
const QString UnitRowAmounts = QStringLiteral(
    "SELECT Sum(utm_value_own), Sum(utm_value_del), Sum(utm_value_agr) FROM unit_items "
    "WHERE utm_unit = ? AND utm_par = ? AND utm_sub = ? AND utm_sufix = ? AND utm_bill = ? AND utm_outlays = ?");

// The conditions and their order are those of TaskRowAmounts, and likewise for the unit pair.
// deleteRows relies on this to report the same rows that it removes.
const QString DeleteTaskRows = QStringLiteral(
    "DELETE FROM items WHERE itm_lev1 = ? AND itm_par = ? AND itm_sub = ? AND itm_sufix = ? AND itm_bill = ?");
const QString DeleteUnitRows = QStringLiteral(
    "DELETE FROM unit_items WHERE utm_unit = ? AND utm_par = ? AND utm_sub = ? AND utm_sufix = ? AND utm_bill = ? "
    "AND utm_outlays = ?");

// Several rows may match; the ordering makes the one with the lowest rowid the row that findRow
// returns on each attempt. The subquery rejects a task of the other side, so such a row counts as
// not found. Here sub is bound before par, unlike in the sum and delete statements.
const QString FindTaskRow = QStringLiteral(
    "SELECT rowid AS rid, itm_value_own, itm_value_del, itm_value_agr FROM items "
    "WHERE itm_sub = ? AND itm_par = ? AND itm_sufix = ? AND itm_lev1 = ? AND itm_bill = ? "
    "AND itm_lev1 IN (SELECT tsk_id FROM tasks WHERE tsk_outlay = ?) ORDER BY rowid");
// Returns its id under the alias rid and the amounts in the same places as FindTaskRow, and takes
// the same six parameters in the same order.
const QString FindUnitRow = QStringLiteral(
    "SELECT utm_id AS rid, utm_value_own, utm_value_del, utm_value_agr FROM unit_items "
    "WHERE utm_sub = ? AND utm_par = ? AND utm_sufix = ? AND utm_unit = ? AND utm_bill = ? AND utm_outlays = ? "
    "ORDER BY utm_id");
const QString AddTaskRow = QStringLiteral(
    "INSERT INTO items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own, itm_value_del, "
    "itm_value_agr) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
// Starts with the same eight values as AddTaskRow and adds the side as the ninth.
const QString AddUnitRow = QStringLiteral(
    "INSERT INTO unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_value_own, utm_value_del, "
    "utm_value_agr, utm_outlays) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Error number carried by the DbError that storeRow throws when its attempts run out.
constexpr int WriteConflict = 3197;
// Bounds the retries in storeRow, so that a row which keeps changing ends in an error and not in
// an endless loop.
constexpr int Attempts = 8;

// Reads a sum by its alias and gives zero for Null, which SQL returns when there was no value to
// add.
Currency amountOf(db::Recordset& rs, const char* name)
{
    const db::Field f = rs.field(QString::fromLatin1(name));
    return f.isNull() ? Currency() : f.toCurrency();
}

// Joins the parts without a separator: sub 75011, par 401 and sufix 0 give P750114010. Keys stay
// distinct only while the symbols keep fixed widths. The header promises the same keys as the
// paragraf rows of the entry list, so a change of format must be made on both sides.
QString keyOf(const QString& sub, const QString& par, const QString& sufix)
{
    return u'P' + sub + par + sufix;
}

// A row as it was read, kept so that updateRow can check it again. rowId holds rowid for items and
// utm_id for unit_items; the amounts are in the order own, del, agr.
struct Found {
    std::int64_t rowId = 0;
    std::array<std::optional<Currency>, 3> amounts;  // nullopt: Null
};

// Returns the first match or nullopt when there is none. Null amounts stay apart from zeros,
// because the later comparison needs a different SQL test for each.
std::optional<Found> findRow(db::Connection& data, BreakdownKind kind, const db::Params& key)
{
    db::Recordset rs =
        data.openRecordset(kind == BreakdownKind::Tasks ? FindTaskRow : FindUnitRow, db::CursorType::ForwardOnly, key);
    if (rs.eof())
        return std::nullopt;
    Found f;
    f.rowId = rs.field(0).toLong();
    for (int i = 0; i < 3; ++i)
        if (!rs.field(i + 1).isNull())
            f.amounts[std::size_t(i)] = rs.field(i + 1).toCurrency();
    return f;
}

// Written only while the row still holds what was read.
int updateRow(db::Connection& data, BreakdownKind kind, const Found& row, const EntryAmounts& to, bool guarded)
{
    // Picks the table, the key column and the three amount columns together; the order of the
    // columns must match Found::amounts, as one index serves both below.
    const bool tasks = kind == BreakdownKind::Tasks;
    const char* columns[3] = {tasks ? "itm_value_own" : "utm_value_own", tasks ? "itm_value_del" : "utm_value_del",
                              tasks ? "itm_value_agr" : "utm_value_agr"};
    // Only table and column names from the literals here go into the text; the amounts and the row
    // id are bound.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                      .arg(tasks ? QStringLiteral("items") : QStringLiteral("unit_items"), QLatin1String(columns[0]),
                           QLatin1String(columns[1]), QLatin1String(columns[2]),
                           tasks ? QStringLiteral("rowid") : QStringLiteral("utm_id"));
    db::Params params{to.own, to.del, to.agr, row.rowId};
    // With the guard the old amounts join the WHERE clause. If own was read as 100 and is 120 by
    // now, "own = 100" matches nothing, no row is updated and the caller can tell from the count.
    if (guarded) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (row.amounts[i]) {
                sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(columns[i]));
                params.emplace_back(*row.amounts[i]);
            } else {
                // In SQL "= ?" does not match a Null, so a Null amount needs its own test; without
                // it such a row could not be updated under the guard.
                sql += QStringLiteral(" AND %1 IS NULL").arg(QLatin1String(columns[i]));
            }
        }
    }
    return data.execute(sql, params);
}

}  // namespace

std::vector<BreakdownRow> loadBreakdown(db::Connection& data, BreakdownKind kind, const BreakdownScope& s,
                                        const ParKey& position)
{
    // The resolution's id is bound for here and change, the date for upTo and afterChange, then
    // the id again for others. The last five values fill the WHERE clause.
    db::Recordset rs = data.openRecordset(kind == BreakdownKind::Tasks ? TaskBreakdown : UnitBreakdown,
                                          db::CursorType::ForwardOnly,
                                          {s.billId, s.billId, s.billDate, s.billDate, s.billId, position.parSymbol,
                                           position.subSymbol, int(position.sufix), s.budgetId, int(db::flag(s.outlays))});
    std::vector<BreakdownRow> rows;
    // The fields are looked up by name once and read again for each record, as the cursor moves
    // on.
    const db::Field name = rs.field(QStringLiteral("name")), desc = rs.field(QStringLiteral("description")),
                    id = rs.field(QStringLiteral("id")), here = rs.field(QStringLiteral("here")),
                    change = rs.field(QStringLiteral("change")), upTo = rs.field(QStringLiteral("upTo")),
                    after = rs.field(QStringLiteral("afterChange")), others = rs.field(QStringLiteral("others"));
    for (; !rs.eof(); rs.moveNext()) {
        BreakdownRow r;
        r.id = std::int32_t(id.toLong());
        r.name = name.toString();
        r.desc = desc.toString();
        r.position = position;
        // The count separates "no row in this resolution" from "a row worth zero": with no row,
        // change keeps its initial state, while a row whose sum is Null gives zero. The figure
        // after changes follows the same rule with upTo.
        if (here.toLong() > 0)
            r.change = change.isNull() ? Currency() : change.toCurrency();
        if (upTo.toLong() > 0)
            r.after = after.isNull() ? Currency() : after.toCurrency();
        // Counts rows in the budget's other resolutions whatever their date, so a later resolution
        // also sets it.
        r.elsewhere = others.toLong() > 0;
        rows.push_back(std::move(r));
    }
    return rows;
}

SplitSums loadSplitSums(db::Connection& data, BreakdownKind kind, std::int32_t billId, std::int16_t outlays)
{
    db::Recordset rs = data.openRecordset(kind == BreakdownKind::Tasks ? TaskSplitSums : UnitSplitSums,
                                          db::CursorType::ForwardOnly, {billId, int(db::flag(outlays))});
    SplitSums out;
    const db::Field sub = rs.field(QStringLiteral("sub")), par = rs.field(QStringLiteral("par")),
                    sufix = rs.field(QStringLiteral("sufix")), coloured = rs.field(QStringLiteral("coloured"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = keyOf(sub.toString(), par.toString(), QString::number(sufix.toLong()));
        out.sums.insert(key, EntryAmounts{amountOf(rs, "own"), amountOf(rs, "del"), amountOf(rs, "agr")});
        // For tasks coloured is the constant 1, so each position gets a colour. For units it is
        // the number of rows with a known unit; at 0 the position has amounts but no colour entry.
        if (coloured.toLong() > 0)
            out.colours.insert(key, amountOf(rs, "val"));
    }
    return out;
}

// Each view binds the same two parameters, resolution and side. A view other than the three
// handled here gives an empty hash, with no query run.
QHash<QString, Currency> colourSums(db::Connection& data, const QString& view, std::int32_t billId,
                                    std::int16_t outlays)
{
    QHash<QString, Currency> sums;
    const db::Params params{billId, int(db::flag(outlays))};
    if (view == u"Z" || view == u"J") {
        db::Recordset rs = data.openRecordset(view == u"Z" ? TaskColours : UnitColours, db::CursorType::ForwardOnly,
                                              params);
        for (; !rs.eof(); rs.moveNext())
            sums.insert(keyOf(rs.field(QStringLiteral("sub")).toString(), rs.field(QStringLiteral("par")).toString(),
                              QString::number(rs.field(QStringLiteral("sufix")).toLong())),
                        amountOf(rs, "val"));
    } else if (view == u"H") {
        db::Recordset rs = data.openRecordset(ScheduleColours, db::CursorType::ForwardOnly, params);
        for (; !rs.eof(); rs.moveNext()) {
            const QString parSufix = rs.field(QStringLiteral("parSufix")).toString();
            // sch_par is cut after three characters: 4010 becomes par 401 and sufix 0.
            const QString key =
                keyOf(rs.field(QStringLiteral("sub")).toString(), parSufix.left(3), parSufix.mid(3, 1));
            // Adds instead of inserting, because values of sch_par that differ after the fourth
            // character lead to the same key, and a plain insert would keep just the last one.
            sums[key] = sums.value(key) + amountOf(rs, "val");
        }
    }
    return sums;
}

namespace {

// Reads by column number, so it serves both choosers as long as their statements select name, id
// and symbol in that order.
std::vector<Choice> readChoices(db::Recordset rs)
{
    std::vector<Choice> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs.field(1).toLong()), rs.field(0).toString(), rs.field(2).toString()});
    return out;
}

}  // namespace

std::vector<Choice> taskChoices(db::Connection& data, std::int32_t budgetId, std::int16_t outlays)
{
    return readChoices(data.openRecordset(TaskChoices, db::CursorType::ForwardOnly, {budgetId, int(db::flag(outlays))}));
}

std::vector<Choice> unitChoices(db::Connection& data, int budgetYear)
{
    // Builds a pattern such as %2024%, which finds the year anywhere in unt_years, for example in
    // "2023,2024".
    return readChoices(data.openRecordset(UnitChoices, db::CursorType::ForwardOnly,
                                          {QStringLiteral("%") + QString::number(budgetYear) + u'%'}));
}

EntryAmounts rowAmounts(db::Connection& data, BreakdownKind kind, const ParKey& p, std::int32_t id,
                        std::int32_t billId, std::int16_t outlays)
{
    // par comes before sub here, the reverse of the key in storeRow; swapping them would raise no
    // error but match the wrong position.
    db::Params params{id, p.parSymbol, p.subSymbol, int(p.sufix), billId};
    if (kind == BreakdownKind::Units)
        params.emplace_back(int(db::flag(outlays)));
    db::Recordset rs = data.openRecordset(kind == BreakdownKind::Tasks ? TaskRowAmounts : UnitRowAmounts,
                                          db::CursorType::ForwardOnly, params);
    EntryAmounts a;
    if (rs.eof())
        return a;
    auto read = [&](int i) { return rs.field(i).isNull() ? Currency() : rs.field(i).toCurrency(); };
    // Each column is summed and defaulted separately, so own 50 with a Null del and agr gives 50,
    // 0, 0.
    return {read(0), read(1), read(2)};
}

Currency deleteRows(db::Connection& data, BreakdownKind kind, const ParKey& p, std::int32_t id, std::int32_t billId,
                    std::int16_t outlays)
{
    db::Params params{id, p.parSymbol, p.subSymbol, int(p.sufix), billId};
    if (kind == BreakdownKind::Units)
        params.emplace_back(int(db::flag(outlays)));
    // What is removed is read in the same transaction, so that it is exactly what went.
    data.beginTrans();
    // A failure in the read, the delete or the commit undoes the transaction and is passed on, so
    // the caller sees the error with the rows still in place.
    try {
        const EntryAmounts held = rowAmounts(data, kind, p, id, billId, outlays);
        data.execute(kind == BreakdownKind::Tasks ? DeleteTaskRows : DeleteUnitRows, params);
        data.commitTrans();
        const std::optional<Currency> sum = held.checkedTotal();
        return sum.value_or(Currency());
    } catch (...) {
        data.rollbackTrans();
        throw;
    }
}

std::optional<BreakdownWrite> storeRow(db::Connection& data, BreakdownKind kind, const ParKey& p, std::int32_t id,
                                       std::int32_t billId, std::int16_t outlays, const EntryAmounts& typed,
                                       bool replace, const std::function<bool(const BreakdownWrite&)>& proceed,
                                       bool* outOfRange)
{
    // Cleared at the start, so that after a nullopt the caller can tell a refusal by proceed
    // (false) from an amount out of range (true).
    if (outOfRange)
        *outOfRange = false;
    // Both find statements take these six values in this order, sub before par, so one key serves
    // tasks and units.
    db::Params key{p.subSymbol, p.parSymbol, int(p.sufix), id, billId, int(db::flag(outlays))};
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // The row is read anew on each attempt, so the sums below start from what is stored now.
        const std::optional<Found> row = findRow(data, kind, key);
        BreakdownWrite w;
        w.found = row.has_value();
        if (row)
            w.before = {row->amounts[0].value_or(Currency()), row->amounts[1].value_or(Currency()),
                        row->amounts[2].value_or(Currency())};
        // A new row and a replacement take the typed amounts as they are. Otherwise they are added
        // column by column: stored 100, 0, 20 with typed 5, 0, -20 gives 105, 0, 0.
        if (!row || replace) {
            w.after = typed;
        } else {
            const auto own = Currency::checkedSum(w.before.own, typed.own);
            const auto del = Currency::checkedSum(w.before.del, typed.del);
            const auto agr = Currency::checkedSum(w.before.agr, typed.agr);
            if (!own || !del || !agr) {
                if (outOfRange)
                    *outOfRange = true;
                return std::nullopt;
            }
            w.after = {*own, *del, *agr};
        }
        // Three amounts can each be in range while their total is not, so the total is tested as
        // well, also for a new or replaced row.
        if (!w.after.checkedTotal()) {
            if (outOfRange)
                *outOfRange = true;
            return std::nullopt;
        }
        // Called after the range checks and before the write, once per attempt. It can therefore
        // run up to eight times for one storeRow call, each time with fresh figures, and must bear
        // being repeated.
        if (proceed && !proceed(w))
            return std::nullopt;
        if (!row) {
            if (kind == BreakdownKind::Tasks)
                data.execute(AddTaskRow, {billId, id, p.subSymbol, p.parSymbol, int(p.sufix), typed.own, typed.del,
                                          typed.agr});
            else
                data.execute(AddUnitRow, {billId, id, p.subSymbol, p.parSymbol, int(p.sufix), typed.own, typed.del,
                                          typed.agr, int(db::flag(outlays))});
            return w;
        }
        // A row removed meanwhile, or (adding) changed meanwhile, is sought again.
        if (updateRow(data, kind, *row, w.after, !replace) == 1)
            return w;
    }
    // Reached when each attempt found a row but none of the updates changed exactly one.
    throw db::DbError(WriteConflict, 0,
                      QStringLiteral("Inny użytkownik zmienia w tej chwili te same dane; zapis nie powiódł się"));
}

}  // namespace entries
