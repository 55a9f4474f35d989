/*
 * Reads the budget database for the chart dialogs and returns plain row structs, so callers handle
 * no recordset. Two of the queries take their table names from the application state, and those
 * names pass through one check before they go into the SQL text; the other two use fixed tables.
 * Filter values travel as bound parameters. A query that finds nothing gives an empty vector,
 * while an unknown table name ends in an exception.
 */
#include "charts/GraphQueries.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <stdexcept>

namespace graphs {

namespace {

// Table names come from the open budget's fixed set; only those are put into a statement.
const QString SubFunctionTree = QStringLiteral(
    "SELECT %1.fun_symbol, %1.fun_desc, %2.sub_symbol, %2.sub_desc, %2.sub_id "
    "FROM %1 INNER JOIN %2 ON %1.fun_Id = %2.sub_function "
    "ORDER BY %1.fun_symbol, %2.sub_symbol");
const QString ParagraphsOfSide = QStringLiteral(
    "SELECT par_id, par_symbol, par_desc FROM %1 WHERE par_outlays=? ORDER BY par_symbol");
const QString AllBudgets = QStringLiteral("SELECT bud_Id, bud_name, bud_year FROM budgets");
const QString BillsOfBudget = QStringLiteral(
    "SELECT bl_id, bl_number, bl_date FROM bills WHERE bl_budget=? ORDER BY bl_date");

// Returns the name unchanged when it is a known classification table and throws
// std::invalid_argument otherwise. A table name can't be bound as a parameter, so every name
// handed to arg() must pass here first.
QString checked(const QString& table)
{
    if (!isClassificationTable(table))
        throw std::invalid_argument("unknown classification table: " + table.toStdString());
    return table;
}

}  // namespace

std::vector<SubFunctionRow> subFunctionTree(const AppState& app)
{
    std::vector<SubFunctionRow> rows;
    // The two-argument arg() fills both places in one pass, and the checks run before the
    // statement is opened. The inner join leaves out a function that has no sub-function.
    db::Recordset rs = app.dataConnection->openRecordset(
        SubFunctionTree.arg(checked(app.tableFunctions), checked(app.tableSubFunctions)));
    db::Field funSymbol = rs["fun_symbol"], funDesc = rs["fun_desc"], subSymbol = rs["sub_symbol"],
              subDesc = rs["sub_desc"], subId = rs["sub_id"];
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({funSymbol.toString(), funDesc.toString(), subSymbol.toString(), subDesc.toString(),
                        std::int32_t(subId.toLong())});
    return rows;
}

std::vector<ParagraphRow> paragraphsOfSide(const AppState& app, bool outlays)
{
    std::vector<ParagraphRow> rows;
    // Outlays are bound as -1 and incomes as 0. The filter is an equality, so binding 1 for true
    // would not match a stored -1.
    db::Recordset rs = app.dataConnection->openRecordset(ParagraphsOfSide.arg(checked(app.tableParagraphs)),
                                                         db::CursorType::ForwardOnly, {outlays ? -1 : 0});
    db::Field id = rs["par_id"], symbol = rs["par_symbol"], desc = rs["par_desc"];
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({std::int32_t(id.toLong()), symbol.toString(), desc.toString()});
    return rows;
}

std::vector<BudgetRow> allBudgets(db::Connection& c)
{
    std::vector<BudgetRow> rows;
    db::Recordset rs = c.openRecordset(AllBudgets);
    db::Field id = rs["bud_Id"], name = rs["bud_name"], year = rs["bud_year"];
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({std::int32_t(id.toLong()), name.toString(), int(year.toLong())});
    return rows;
}

std::vector<BillRow> billsOfBudget(db::Connection& c, std::int32_t budgetId)
{
    std::vector<BillRow> rows;
    db::Recordset rs = c.openRecordset(BillsOfBudget, db::CursorType::ForwardOnly, {budgetId});
    db::Field id = rs["bl_id"], number = rs["bl_number"], date = rs["bl_date"];
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({std::int32_t(id.toLong()), number.toString(), date.toDate()});
    return rows;
}

}  // namespace graphs
