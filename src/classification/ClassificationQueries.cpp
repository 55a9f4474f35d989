/*
 * Builds and runs the SQL for the dział, rozdział and paragraf tables and checks what was typed
 * before it is stored. A caller's table name must pass a fixed list before it replaces %1 in a
 * statement template, while values travel separately as bound parameters. Row readers such as
 * paragraphOf pick fields by position, so a column list and its reader must change together.
 * Inserts return the connection's last generated id, and updates tell whether a row was hit. For a
 * rozdział, subFunctionsOfSymbol fetches the rows sharing its symbol and checkSubFunctionSymbol
 * decides from the first of them, relying on the query's order.
 */
#include "classification/ClassificationQueries.h"

#include "classification/RowGone.h"
#include "library/FieldRead.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QStringList>
#include <stdexcept>

namespace classification {

namespace {

// %1 is always one of the fixed table names below.
const QString SelectFunctions =
    QStringLiteral("select fun_id, fun_symbol, fun_desc, fun_disabled from %1 order by fun_symbol");
const QString InsertFunction = QStringLiteral("insert into %1 (fun_symbol, fun_desc, fun_disabled) values (?, ?, ?)");
// The id is the last placeholder here, so updateFunction passes fun_id after the three values.
const QString UpdateFunction =
    QStringLiteral("update %1 set fun_symbol=?, fun_desc=?, fun_disabled=? where fun_id=?");

// The three selects on this table name the same five columns in the same order, because
// subFunctionOf reads all their results by index.
const QString SelectAllSubFunctions =
    QStringLiteral("select sub_id, sub_function, sub_symbol, sub_desc, sub_disabled from %1");
const QString SelectSubFunctionsOf =
    QStringLiteral("select sub_id, sub_function, sub_symbol, sub_desc, sub_disabled from %1 where sub_function=?");
const QString InsertSubFunction =
    QStringLiteral("insert into %1 (sub_function, sub_symbol, sub_desc, sub_disabled) values (?, ?, ?, ?)");
const QString UpdateSubFunction =
    QStringLiteral("update %1 set sub_function=?, sub_symbol=?, sub_desc=?, sub_disabled=? where sub_id=?");
// The condition on sub_id leaves out the row being saved, which would otherwise clash with itself
// on every edit. The order decides which row checkSubFunctionSymbol looks at; among rows of equal
// state the lowest id comes first.
const QString SubFunctionsOfSymbol = QStringLiteral(
    "select sub_id, sub_function, sub_symbol, sub_desc, sub_disabled from %1 "
    "where sub_function=? and sub_symbol=? and sub_id<>? order by sub_disabled, sub_id");

// paragraphOf reads these by index, 0 to 9. Par_pow stands before Par_woj here, but the insert and
// update statements below take Par_woj first, so the two orders must not be mixed up.
const QString ParagraphColumns = QStringLiteral(
    "par_id, par_symbol, par_desc, par_outlays, par_invest, par_type, par_disabled, Par_gm, Par_pow, Par_woj");
const QString SelectParagraphs =
    QStringLiteral("select %2 from %1 where par_outlays = ? order by par_symbol");
const QString SelectParagraph = QStringLiteral("select %2 from %1 where par_id=?");
// The kind goes into the side's own column, and only when one was chosen; a new paragraph
// without one keeps the table's default.
const QString InsertParagraph = QStringLiteral(
    "insert into %1 (par_symbol, par_desc, par_disabled, Par_gm, Par_woj, Par_pow, par_outlays) "
    "values (?, ?, ?, ?, ?, ?, ?)");
// The kind's column comes last in this statement and the next, so insertParagraph can append its
// value to the seven that all three inserts share.
const QString InsertParagraphInvest = QStringLiteral(
    "insert into %1 (par_symbol, par_desc, par_disabled, Par_gm, Par_woj, Par_pow, par_outlays, par_invest) "
    "values (?, ?, ?, ?, ?, ?, ?, ?)");
const QString InsertParagraphType = QStringLiteral(
    "insert into %1 (par_symbol, par_desc, par_disabled, Par_gm, Par_woj, Par_pow, par_outlays, par_type) "
    "values (?, ?, ?, ?, ?, ?, ?, ?)");
const QString UpdateParagraph = QStringLiteral(
    "update %1 set par_symbol=?, par_desc=?, par_disabled=?, Par_gm=?, Par_woj=?, Par_pow=? where par_id=?");
// The kind stands between the shared six values and par_id, so updateParagraph has to append it
// before the id.
const QString UpdateParagraphInvest = QStringLiteral(
    "update %1 set par_symbol=?, par_desc=?, par_disabled=?, Par_gm=?, Par_woj=?, Par_pow=?, par_invest=? "
    "where par_id=?");
const QString UpdateParagraphType = QStringLiteral(
    "update %1 set par_symbol=?, par_desc=?, par_disabled=?, Par_gm=?, Par_woj=?, Par_pow=?, par_type=? "
    "where par_id=?");

// The table has one fixed name, so these four statements have no %1 and need no table check.
const QString SelectParagraphsPrzych = QStringLiteral(
    "select parp_id, parp_symbol, parp_desc, parp_outlay from paragraphsPrzych where parp_outlay = ? "
    "order by parp_symbol");
const QString SelectParagraphPrzych =
    QStringLiteral("select parp_id, parp_symbol, parp_desc, parp_outlay from paragraphsPrzych where parp_id=?");
const QString InsertParagraphPrzych =
    QStringLiteral("insert into paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) values (?, ?, ?)");
// parp_outlay is not written, so a row keeps the side it was inserted with.
const QString UpdateParagraphPrzych =
    QStringLiteral("update paragraphsPrzych set parp_symbol=?, parp_desc=? where parp_id=?");

// A table name cannot be a bound parameter and has to be put into the SQL text, so only an exact
// match gets through. The comparison is case-sensitive: "Functions2" passes the list of działy
// tables, "functions2" throws.
QString checkedTable(const QString& name, const QStringList& allowed)
{
    if (!allowed.contains(name))
        throw std::invalid_argument("not a classification table: " + name.toStdString());
    return name;
}

// Text columns that may be Null in older rows read as empty; ids and flags may not.
QString textOf(const db::Field& f)
{
    return f.isNull() ? QString() : f.toString();
}

// Call it straight after the insert and on the same connection; another insert in between would
// make it return that row's id.
std::int32_t newId(db::Connection& c)
{
    return std::int32_t(c.lastInsertId());
}

// The recordset must stand on a row: the callers test eof() first. The statement must have
// selected ParagraphColumns in their order.
ParagraphRow paragraphOf(db::Recordset& rs)
{
    ParagraphRow r;
    r.par_id = fieldread::toId(rs.field(0));
    r.par_symbol = textOf(rs.field(1));
    r.par_desc = textOf(rs.field(2));
    r.par_outlays = fieldread::toFlag(rs.field(3));
    // A Null par_invest leaves the optional empty, so "not set" stays distinct from a stored 0.
    if (!rs.field(4).isNull())
        r.par_invest = std::int32_t(rs.field(4).toLong());
    // Unlike par_invest, a Null par_type becomes 0, and the reader of the row cannot tell the two
    // apart.
    r.par_type = rs.field(5).isNull() ? 0 : std::int32_t(rs.field(5).toLong());
    r.par_disabled = fieldread::toFlag(rs.field(6));
    r.Par_gm = fieldread::toFlag(rs.field(7));
    r.Par_pow = fieldread::toFlag(rs.field(8));
    r.Par_woj = fieldread::toFlag(rs.field(9));
    return r;
}

ParagraphPrzychRow paragraphPrzychOf(db::Recordset& rs)
{
    ParagraphPrzychRow r;
    r.parp_id = fieldread::toId(rs.field(0));
    r.parp_symbol = textOf(rs.field(1));
    r.parp_desc = textOf(rs.field(2));
    r.parp_outlay = fieldread::toFlag(rs.field(3));
    return r;
}

}  // namespace

QString checkedFunctionsTable(const QString& name)
{
    static const QStringList names = {QStringLiteral("Functions"), QStringLiteral("Functions2"),
                                      QStringLiteral("Functions5")};
    return checkedTable(name, names);
}

QString checkedSubFunctionsTable(const QString& name)
{
    static const QStringList names = {QStringLiteral("subFunctions"), QStringLiteral("subFunctions2"),
                                      QStringLiteral("subFunctions5")};
    return checkedTable(name, names);
}

QString checkedParagraphsTable(const QString& name)
{
    static const QStringList names = {QStringLiteral("paragraphs"), QStringLiteral("paragraphs2"),
                                      QStringLiteral("paragraphs5")};
    return checkedTable(name, names);
}

std::vector<FunctionRow> readFunctions(db::Connection& c, const QString& tableFunctions)
{
    std::vector<FunctionRow> rows;
    // The name is checked while the statement is being built, so a wrong one throws before the
    // database is reached.
    db::Recordset rs = c.openRecordset(SelectFunctions.arg(checkedFunctionsTable(tableFunctions)));
    for (; !rs.eof(); rs.moveNext()) {
        FunctionRow r;
        r.fun_id = fieldread::toId(rs.field(0));
        r.fun_symbol = textOf(rs.field(1));
        r.fun_desc = textOf(rs.field(2));
        r.fun_disabled = fieldread::toFlag(rs.field(3));
        rows.push_back(r);
    }
    return rows;
}

// The id in the row passed in is ignored and the row is not changed; the caller has to store the
// returned id itself if it keeps the record.
std::int32_t insertFunction(db::Connection& c, const QString& tableFunctions, const FunctionRow& r)
{
    c.execute(InsertFunction.arg(checkedFunctionsTable(tableFunctions)), {r.fun_symbol, r.fun_desc, r.fun_disabled});
    return newId(c);
}

bool updateFunction(db::Connection& c, const QString& tableFunctions, const FunctionRow& r)
{
    return c.execute(UpdateFunction.arg(checkedFunctionsTable(tableFunctions)),
                     {r.fun_symbol, r.fun_desc, r.fun_disabled, r.fun_id})
           > 0;
}

namespace {

// The row of a statement whose columns are those of SelectAllSubFunctions, in that order.
SubFunctionRow subFunctionOf(db::Recordset& rs)
{
    SubFunctionRow r;
    r.sub_id = fieldread::toId(rs.field(0));
    r.sub_function = fieldread::toId(rs.field(1));
    r.sub_symbol = textOf(rs.field(2));
    r.sub_desc = textOf(rs.field(3));
    r.sub_disabled = fieldread::toFlag(rs.field(4));
    return r;
}

}  // namespace

// With funId 7 only rows whose sub_function is 7 come back; with AllFunctions (-1) the statement
// without a condition runs and nothing is bound. Neither statement sorts, so a caller that needs
// an order must sort the rows.
std::vector<SubFunctionRow> readSubFunctions(db::Connection& c, const QString& tableSubFunctions, std::int32_t funId)
{
    const QString table = checkedSubFunctionsTable(tableSubFunctions);
    db::Recordset rs = funId == AllFunctions
                           ? c.openRecordset(SelectAllSubFunctions.arg(table))
                           : c.openRecordset(SelectSubFunctionsOf.arg(table), db::CursorType::ForwardOnly, {funId});
    std::vector<SubFunctionRow> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(subFunctionOf(rs));
    return rows;
}

std::int32_t insertSubFunction(db::Connection& c, const QString& tableSubFunctions, const SubFunctionRow& r)
{
    c.execute(InsertSubFunction.arg(checkedSubFunctionsTable(tableSubFunctions)),
              {r.sub_function, r.sub_symbol, r.sub_desc, r.sub_disabled});
    return newId(c);
}

// sub_function is among the written columns, so an update can also move a rozdział to another
// dział.
bool updateSubFunction(db::Connection& c, const QString& tableSubFunctions, const SubFunctionRow& r)
{
    return c.execute(UpdateSubFunction.arg(checkedSubFunctionsTable(tableSubFunctions)),
                     {r.sub_function, r.sub_symbol, r.sub_desc, r.sub_disabled, r.sub_id})
           > 0;
}

std::vector<ParagraphRow> readParagraphs(db::Connection& c, const QString& tableParagraphs, bool outlays)
{
    // Both markers are filled by one arg() call: the table goes into %1 and the column list into
    // %2, although %2 comes first in the text.
    db::Recordset rs = c.openRecordset(SelectParagraphs.arg(checkedParagraphsTable(tableParagraphs), ParagraphColumns),
                                       db::CursorType::ForwardOnly, {outlays});
    std::vector<ParagraphRow> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(paragraphOf(rs));
    return rows;
}

std::optional<ParagraphRow> readParagraph(db::Connection& c, const QString& tableParagraphs, std::int32_t parId)
{
    db::Recordset rs = c.openRecordset(SelectParagraph.arg(checkedParagraphsTable(tableParagraphs), ParagraphColumns),
                                       db::CursorType::ForwardOnly, {parId});
    // No row with this id is an ordinary outcome, reported as an empty optional rather than an
    // exception.
    if (rs.eof())
        return std::nullopt;
    return paragraphOf(rs);
}

std::int32_t insertParagraph(db::Connection& c, const QString& tableParagraphs, const ParagraphEdit& e)
{
    const QString table = checkedParagraphsTable(tableParagraphs);
    // The order follows the insert's column list, with Par_woj before Par_pow. The values are
    // bound by position, so swapping two flags here would store them in each other's columns
    // without any error.
    db::Params p = {e.par_symbol, e.par_desc, e.par_disabled, e.Par_gm, e.Par_woj, e.Par_pow, e.outlays};
    // The side picks the column for the kind. With outlays true and kind 2, eight values are bound
    // and the 2 lands in par_invest; with outlays false it lands in par_type. Without a kind,
    // seven values go to the statement that names neither column.
    if (e.kind) {
        p.push_back(*e.kind);
        c.execute((e.outlays ? InsertParagraphInvest : InsertParagraphType).arg(table), p);
    } else {
        c.execute(InsertParagraph.arg(table), p);
    }
    return newId(c);
}

// The side of an existing paragraph is not written: outlays only chooses the column that receives
// the kind.
bool updateParagraph(db::Connection& c, const QString& tableParagraphs, const ParagraphEdit& e)
{
    const QString table = checkedParagraphsTable(tableParagraphs);
    db::Params p = {e.par_symbol, e.par_desc, e.par_disabled, e.Par_gm, e.Par_woj, e.Par_pow};
    int changed = 0;
    // An empty kind leaves the stored one untouched, so this method cannot clear a kind once it is
    // set.
    if (e.kind) {
        p.push_back(*e.kind);
        // The id is pushed in both branches, after the kind where there is one, because the where
        // clause holds the last placeholder.
        p.push_back(e.par_id);
        changed = c.execute((e.outlays ? UpdateParagraphInvest : UpdateParagraphType).arg(table), p);
    } else {
        p.push_back(e.par_id);
        changed = c.execute(UpdateParagraph.arg(table), p);
    }
    return changed > 0;
}

std::vector<ParagraphPrzychRow> readParagraphsPrzych(db::Connection& c, bool outlay)
{
    db::Recordset rs = c.openRecordset(SelectParagraphsPrzych, db::CursorType::ForwardOnly, {outlay});
    std::vector<ParagraphPrzychRow> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(paragraphPrzychOf(rs));
    return rows;
}

std::optional<ParagraphPrzychRow> readParagraphPrzych(db::Connection& c, std::int32_t parpId)
{
    db::Recordset rs = c.openRecordset(SelectParagraphPrzych, db::CursorType::ForwardOnly, {parpId});
    if (rs.eof())
        return std::nullopt;
    return paragraphPrzychOf(rs);
}

std::int32_t insertParagraphPrzych(db::Connection& c, const ParagraphPrzychRow& r)
{
    c.execute(InsertParagraphPrzych, {r.parp_symbol, r.parp_desc, r.parp_outlay});
    return newId(c);
}

bool updateParagraphPrzych(db::Connection& c, const ParagraphPrzychRow& r)
{
    return c.execute(UpdateParagraphPrzych, {r.parp_symbol, r.parp_desc, r.parp_id}) > 0;
}

// Meant for a caller whose update returned false; the update methods here do not throw for a
// missing row themselves.
void throwRowGone()
{
    throw rowGone(QStringLiteral("Nie można odnaleźć wiersza do aktualizacji; mógł zostać usunięty przez innego "
                                 "użytkownika."));
}

// The symbol is tested first, so with both boxes empty only the symbol's message is given. A
// default InputCheck has an empty message, which is what ok() tests.
InputCheck checkFunctionInput(const QString& symbol, const QString& desc)
{
    if (symbol.isEmpty())
        return {msg::FunctionSymbolMissing, InputBox::Symbol};
    if (desc.isEmpty())
        return {msg::FunctionDescMissing, InputBox::Desc};
    return {};
}

InputCheck checkSubFunctionInput(const QString& symbol, const QString& desc)
{
    // The length test also catches an empty symbol: "80101" passes, "801" and "" do not. Only the
    // length is tested, not which characters are used.
    if (symbol.size() != 5)
        return {msg::SubFunctionSymbolLength, InputBox::Symbol};
    if (desc.isEmpty())
        return {msg::SubFunctionDescMissing, InputBox::Desc};
    return {};
}

// Pass the row with the values about to be stored, not those in the table: its new dział and
// symbol are what must be compared. The result goes to checkSubFunctionSymbol as it is.
std::vector<SubFunctionRow> subFunctionsOfSymbol(db::Connection& c, const QString& tableSubFunctions,
                                                 const SubFunctionRow& saved)
{
    db::Recordset rs = c.openRecordset(SubFunctionsOfSymbol.arg(checkedSubFunctionsTable(tableSubFunctions)),
                                       db::CursorType::ForwardOnly, {saved.sub_function, saved.sub_symbol, saved.sub_id});
    std::vector<SubFunctionRow> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(subFunctionOf(rs));
    return rows;
}

// At every start the schema upgrade keeps one row of each symbol in a dział (the highest id
// in force) and points every entry of the others to it. So a second row of a symbol in force
// would take the official one's place; beside rows that are all withdrawn, a row in force
// takes over their entries, which the clerk is told before it is stored.
SymbolCheck checkSubFunctionSymbol(const std::vector<SubFunctionRow>& others, const SubFunctionRow& saved)
{
    // No other row has this symbol, and the default verdict is Free.
    if (others.empty())
        return {};
    // Because of this order, a withdrawn first row proves that all the others are withdrawn too.
    const SubFunctionRow& holder = others.front();  // rows in force first
    // A holder in force refuses the saved row whatever its state, and a withdrawn holder refuses
    // another withdrawn row. Only a withdrawn holder and a saved row in force get past this test.
    if (!holder.sub_disabled || saved.sub_disabled)
        return {SymbolCheck::Refused,
                QStringLiteral("Rozdział o symbolu %1 jest już w tym dziale: „%1 %2”%3. Dwa rozdziały o jednym symbolu "
                               "nie mogą istnieć obok siebie: zmień symbol albo popraw tamten rozdział (przycisk "
                               "„Edytuj” na liście rozdziałów).")
                    .arg(holder.sub_symbol, holder.sub_desc,
                         holder.sub_disabled ? QStringLiteral(" (nieaktywny)") : QString())};
    // The caller must put this question to the user and store the row only on agreement; nothing
    // is written here.
    return {SymbolCheck::AskFirst,
            QStringLiteral("Rozdział o symbolu %1 jest już w tym dziale jako nieaktywny: „%1 %2”. Przy następnym "
                           "uruchomieniu programu wszystkie jego pozycje, we wszystkich budżetach, zostaną przeniesione "
                           "do zapisywanego rozdziału, a tamten zostanie usunięty. Czy zapisać rozdział?")
                .arg(holder.sub_symbol, holder.sub_desc)};
}

InputCheck checkParagraphInput(const QString& symbol, const QString& desc)
{
    // A paragraph's symbol has three characters where a rozdział's has five: "401" passes, "4010"
    // does not.
    if (symbol.size() != 3)
        return {msg::ParagraphSymbolLength, InputBox::Symbol};
    if (desc.isEmpty())
        return {msg::ParagraphDescMissing, InputBox::Desc};
    return {};
}

}  // namespace classification
