/*
 * Reads the three classification lists and turns ticks into selectedItems rows for the session in
 * app_. The table names come from AppState and pass through checked() before they enter any SQL,
 * while all other values are bound as parameters. The tick methods first delete the rows they may
 * write and then insert, so repeating a call leaves the same result. Only replace() groups its
 * statements in a transaction of its own.
 */
#include "execution/SelectionLists.h"

#include "library/Dictionaries.h"
#include "library/AppState.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace execution {

namespace {

// Parameters are bound by position, and these statements order them differently: tabId, posId,
// SessionId here, but tabId, SessionId, posId in the insert. Keep each argument list in step with
// its own text.
const QString DeleteOne = QStringLiteral("DELETE FROM selectedItems WHERE tabId=? AND posId=? AND SessionId=?");
const QString InsertOne = QStringLiteral("INSERT INTO selectedItems (tabId, SessionId, posId) VALUES (?, ?, ?)");
const QString DeleteKind = QStringLiteral("DELETE FROM selectedItems WHERE SessionId=? AND tabId=?");

// A table name cannot be bound with a question mark, so it is spliced into the SQL text. Any name
// that isClassificationTable() does not accept throws here, before the statement is built.
QString checked(const QString& table)
{
    if (!::isClassificationTable(table))
        throw db::DbError(db::err::Syntax, 0, QStringLiteral("Nieznana tabela klasyfikacji: \"%1\".").arg(table));
    return table;
}

}  // namespace

Selection::Selection(const AppState& app, db::Connection& c, bool outlays) : app_(app), c_(c), outlays_(outlays) {}

std::vector<ParagraphRow> Selection::paragraphs()
{
    std::vector<ParagraphRow> out;
    // The list is limited to one side, outlays or incomes, by outlays_. Ordering by par_id after
    // par_symbol keeps rows with equal symbols in a stable order.
    db::Recordset rs = c_.openRecordset(
        QStringLiteral("SELECT par_id, par_symbol, par_desc FROM %1 WHERE par_outlays=? ORDER BY par_symbol, par_id")
            .arg(checked(app_.tableParagraphs)),
        db::CursorType::ForwardOnly, {outlays_});
    for (; !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs["par_id"].toLong()), rs["par_symbol"].toString(), rs["par_desc"].toString()});
    return out;
}

std::vector<FunctionRow> Selection::functions()
{
    std::vector<FunctionRow> out;
    db::Recordset rs = c_.openRecordset(
        QStringLiteral("SELECT fun_id, fun_symbol, fun_desc FROM %1 ORDER BY fun_symbol, fun_id").arg(checked(app_.tableFunctions)));
    for (; !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs["fun_id"].toLong()), rs["fun_symbol"].toString(), rs["fun_desc"].toString()});
    return out;
}

std::vector<SubFunctionRow> Selection::subFunctions()
{
    std::vector<SubFunctionRow> out;
    db::Recordset rs = c_.openRecordset(
        QStringLiteral("SELECT sub_id, sub_function, sub_symbol, sub_desc FROM %1 ORDER BY sub_symbol, sub_id")
            .arg(checked(app_.tableSubFunctions)));
    for (; !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs["sub_id"].toLong()), std::int32_t(rs["sub_function"].toLong()),
                       rs["sub_symbol"].toString(), rs["sub_desc"].toString()});
    return out;
}

void Selection::tickParagraph(std::int32_t parId, bool ticked)
{
    c_.execute(DeleteOne, {ParagraphTab, parId, app_.sessionId});
    if (ticked)
        c_.execute(InsertOne, {ParagraphTab, app_.sessionId, parId});
}

// The delete clears the session's paragraphs of both sides, but the insert brings back only those
// matching outlays_.
void Selection::selectAllParagraphs()
{
    c_.execute(DeleteKind, {app_.sessionId, ParagraphTab});
    c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, SessionId, tabId) SELECT par_id, ?, ? FROM %1 "
                              "WHERE par_outlays=?")
                   .arg(checked(app_.tableParagraphs)),
               {app_.sessionId, ParagraphTab, outlays_});
}

void Selection::unselectAllParagraphs() { c_.execute(DeleteKind, {app_.sessionId, ParagraphTab}); }

void Selection::tickSubFunction(std::int32_t subId, bool ticked)
{
    c_.execute(DeleteOne, {SubFunctionTab, subId, app_.sessionId});
    if (ticked)
        c_.execute(InsertOne, {SubFunctionTab, app_.sessionId, subId});
}

// With rozdziały 11 and 12 under funId and only 12 ticked, the delete removes 12 and the insert
// writes 11 and 12 once each. Unticking stops after the delete. Rows of other działy stay as they
// are.
void Selection::tickFunction(std::int32_t funId, bool ticked)
{
    const QString subs = checked(app_.tableSubFunctions);
    c_.execute(QStringLiteral("DELETE FROM selectedItems WHERE SessionId=? AND tabId=? AND posId IN "
                              "(SELECT sub_id FROM %1 WHERE sub_function=?)")
                   .arg(subs),
               {app_.sessionId, SubFunctionTab, funId});
    if (ticked)
        c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, tabId, SessionId) SELECT sub_id, ?, ? FROM %1 "
                                  "WHERE sub_function=?")
                       .arg(subs),
                   {SubFunctionTab, app_.sessionId, funId});
}

void Selection::selectAllSubFunctions()
{
    c_.execute(DeleteKind, {app_.sessionId, SubFunctionTab});
    c_.execute(QStringLiteral("INSERT INTO selectedItems (posId, SessionId, tabId) SELECT sub_id, ?, ? FROM %1")
                   .arg(checked(app_.tableSubFunctions)),
               {app_.sessionId, SubFunctionTab});
}

void Selection::unselectAllSubFunctions() { c_.execute(DeleteKind, {app_.sessionId, SubFunctionTab}); }

// The delete and the inserts succeed or fail together: an error rolls back to the earlier
// selection and is rethrown to the caller. An empty set just clears the kind.
void Selection::replace(int tabId, const std::set<std::int32_t>& ids)
{
    c_.beginTrans();
    try {
        c_.execute(DeleteKind, {app_.sessionId, tabId});
        for (std::int32_t id : ids)
            c_.execute(InsertOne, {tabId, app_.sessionId, id});
        c_.commitTrans();
    } catch (...) {
        c_.rollbackTrans();
        throw;
    }
}

// A multiset keeps repeated posId values, so a position stored twice would show up as two entries
// instead of being merged.
std::multiset<std::int32_t> Selection::rows(int tabId)
{
    std::multiset<std::int32_t> out;
    db::Recordset rs = c_.openRecordset(QStringLiteral("SELECT posId FROM selectedItems WHERE SessionId=? AND tabId=?"),
                                        db::CursorType::ForwardOnly, {app_.sessionId, tabId});
    for (; !rs.eof(); rs.moveNext())
        out.insert(std::int32_t(rs["posId"].toLong()));
    return out;
}

}  // namespace execution
