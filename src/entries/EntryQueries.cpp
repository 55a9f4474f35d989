/*
 * Supplies the SQL texts of the entry editor's lists and carries out its deletion of an entry with
 * the breakdown rows of its position. The list queries are only built here: the caller runs them
 * and binds the parameters. Counting and deleting match breakdown rows by the same five
 * conditions, so the tasks and units a user is asked about are the ones the deletion then removes.
 */
#include "entries/EntryQueries.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "platform/db/Connection.h"


namespace entries {

namespace {

// The side is tested on tasks, not on items, so the join is needed to leave out task rows of the
// other side that share the position and resolution.
const QString CountTasks = QStringLiteral(
    "SELECT Count(items.itm_par) AS cnt FROM tasks INNER JOIN items ON tasks.tsk_id = items.itm_lev1 "
    "WHERE items.itm_par = ? AND items.itm_sub = ? AND items.itm_sufix = ? AND items.itm_bill = ? "
    "AND tasks.tsk_outlay = ?");
const QString CountUnits = QStringLiteral(
    "SELECT Count(unit_items.utm_par) AS cnt FROM unit_items "
    "WHERE unit_items.utm_par = ? AND unit_items.utm_sub = ? AND unit_items.utm_sufix = ? "
    "AND unit_items.utm_bill = ? AND unit_items.utm_outlays = ?");
const QString DeleteEntry = QStringLiteral("DELETE FROM billEntries WHERE ent_id = ?");
// A DELETE on items has no join here, so the side is reached through the subquery; its conditions
// must stay equal to those of CountTasks.
const QString DeleteTasks = QStringLiteral(
    "DELETE FROM items WHERE itm_par = ? AND itm_sub = ? AND itm_sufix = ? AND itm_bill = ? "
    "AND itm_lev1 IN (SELECT tsk_id FROM tasks WHERE tsk_outlay = ?)");
const QString DeleteUnits = QStringLiteral(
    "DELETE FROM unit_items WHERE utm_par = ? AND utm_sub = ? AND utm_sufix = ? AND utm_bill = ? "
    "AND utm_outlays = ?");

const QString Continue = QStringLiteral("\r\nCzy chcesz kontynuować?");
const QString Consequence = QStringLiteral(
    " Skasosanie pragrafu spowoduje usunięcie wszystkich informacji dotyczących tego paragrafu.");

// The order is that of the placeholders in the two counts and the two breakdown deletions:
// paragraf, rozdział, suffix, resolution, side. Changing one of those statements means changing
// this list and the other three.
db::Params positionParams(const ParKey& p, std::int32_t billId, std::int16_t outlays)
{
    return {p.parSymbol, p.subSymbol, int(p.sufix), billId, int(db::flag(outlays))};
}

}  // namespace

QString entryListQuery(const AppState& app)
{
    // Table names cannot be bound as parameters and go into the text itself, so they are checked
    // before it is put together.
    checkClassificationTables({app.tableFunctions, app.tableSubFunctions, app.tableParagraphs});
    // The inner joins drop an entry whose paragraf, rozdział or dział is missing from the year's
    // tables. The side is bound first, then the resolution.
    return QStringLiteral(
               "SELECT F.fun_symbol AS fun, F.fun_desc AS funDesc, S.sub_symbol AS subFun, S.sub_desc AS subfunDesc, "
               "P.par_symbol AS par, e.ent_sufix AS sufix, P.par_desc AS parDesc, e.ent_value_own, e.ent_value_del, "
               "e.ent_value_agr, e.ent_par, e.ent_sub, S.sub_function, e.ent_id "
               "FROM billEntries AS e INNER JOIN %3 AS P ON e.ent_par = P.par_id "
               "INNER JOIN %2 AS S ON e.ent_sub = S.sub_id "
               "INNER JOIN %1 AS F ON F.fun_id = S.sub_function "
               "WHERE P.par_outlays = ? AND e.ent_bill = ? "
               "ORDER BY F.fun_symbol, S.sub_symbol, P.par_symbol, e.ent_sufix")
        .arg(app.tableFunctions, app.tableSubFunctions, app.tableParagraphs);
}

QString functionsQuery(const AppState& app)
{
    checkClassificationTables({app.tableFunctions});
    return QStringLiteral("select * from %1 order by fun_symbol").arg(app.tableFunctions);
}

QString paragraphsQuery(const AppState& app)
{
    checkClassificationTables({app.tableParagraphs});
    return QStringLiteral("select * from %1 where par_outlays=? order by par_symbol").arg(app.tableParagraphs);
}

Breakdown countBreakdown(db::Connection& data, const ParKey& position, std::int32_t billId, std::int16_t outlays)
{
    const db::Params params = positionParams(position, billId, outlays);
    Breakdown b;
    b.tasks = data.scalar(CountTasks, params).toLong() > 0;
    b.units = data.scalar(CountUnits, params).toLong() > 0;
    return b;
}

// An empty result means there is nothing to ask. Otherwise the sentence for tasks, units or both
// comes first, and the two shared endings bring their own leading space and line break.
QString breakdownQuestion(const Breakdown& b)
{
    QString what;
    if (b.units && b.tasks)
        what = QStringLiteral("W tym paragrafie występują jednostki i zadania.");
    else if (b.units)
        what = QStringLiteral("W tym paragrafie występują jednostki.");
    else if (b.tasks)
        what = QStringLiteral("W tym paragrafie występują zadania.");
    else
        return {};
    return what + Consequence + Continue;
}

void deleteEntry(db::Connection& data, std::int32_t entId, const ParKey& position, std::int32_t billId,
                 std::int16_t outlays)
{
    const db::Params params = positionParams(position, billId, outlays);
    // The entry goes by its id, the breakdown rows by position. A failure in any of the three
    // deletions rolls back the earlier ones, and the exception goes on to the caller.
    data.beginTrans();
    try {
        data.execute(DeleteEntry, {entId});
        data.execute(DeleteTasks, params);
        data.execute(DeleteUnits, params);
        data.commitTrans();
    } catch (...) {
        data.rollbackTrans();
        throw;
    }
}

}  // namespace entries
