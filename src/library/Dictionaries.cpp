/*
 * Fills the dictionaries, number formats and paragraph groups held in AppState from the data
 * connection, and answers lookups by symbol from that memory. PopulateDictionaries picks the
 * loaders by name and lends them one error-trap procedure and one recordset, so they run in turn.
 * Each loader resets its target, opens its query, resolves the columns once, copies row by row and
 * closes. Failures are handled step by step: a skipped one leaves a default value or a shorter
 * list. The get functions read only what was loaded before.
 */
#include "library/Dictionaries.h"

#include "library/AppState.h"
#include "library/FieldRead.h"
#include "platform/errortrap/ErrorTrap.h"

#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* Module = "modLibrary.bas";

// A table name cannot be bound as a parameter, so it goes in through %1, after checkedTable has
// accepted it. Rows sharing a symbol come in no order fixed by this query.
const QString SelectSubFunctions = QStringLiteral("select * from %1 order by sub_symbol");
const QString SelectFunctions = QStringLiteral("select * from %1 order by fun_symbol");
const QString SelectParagraphsPrzych = QStringLiteral("select * from paragraphsPrzych order by parp_symbol");
// The descending order is needed: loadFormats sizes its vector from the first row, and ascending
// ids would put every later row past the end.
const QString SelectFormats = QStringLiteral("select * from userformats order by frt_id desc");
const QString SelectGroups = QStringLiteral("select * from groups order by grp_id desc");

// The table names come from program state; only the fixed names ever reach the text.
QString checkedTable(const QString& name)
{
    // The name is tested when the statement is built, within the opening step, so a refused name
    // fails there before any query runs.
    if (!isClassificationTable(name))
        throw std::invalid_argument("unknown classification table: " + name.toStdString());
    return name;
}

// Opens the table's rows and finds the columns once; false when either failed and the
// error was skipped, leaving the dictionary empty.
template <std::size_t N>
bool openColumns(errortrap::Procedure& proc, int line, AppState& app, db::Recordset& rs,
                 const std::function<QString()>& sql, const std::array<const char*, N>& names,
                 std::vector<db::Field>& fields)
{
    // The list is emptied again inside the step, so that a body run more than once would not
    // append the columns twice; f[i] has to stay the column of names[i], as the loaders read by
    // position.
    fields.clear();
    return proc.step(line, [&] {
        fields.clear();
        rs = app.dataConnection->openRecordset(sql());
        for (const char* n : names)
            fields.push_back(rs.field(QString::fromLatin1(n)));
    });
}

// Steps to the next row; a failure that is skipped ends the table, as the same row would
// otherwise be read for ever.
bool nextRow(errortrap::Procedure& proc, int line, db::Recordset& rs)
{
    // The end is asked for only after a successful move, since && stops at a failed one.
    return proc.step(line, [&] { rs.moveNext(); }) && !rs.eof();
}

// Called by the loaders even when opening failed or the rows ended early, because the next loader
// reuses the same recordset. Closing is a step of its own, so its failure does not undo what was
// loaded.
void closeRecordset(errortrap::Procedure& proc, int line, db::Recordset& rs)
{
    proc.step(line, [&] { rs.close(); });
}

void loadParagraphs(errortrap::Procedure& proc, AppState& app, db::Recordset& rs)
{
    // Emptied before the query, so a failed load leaves no rows of the previously loaded tables,
    // only the empty record 0.
    app.paragraphDict.clear();
    std::vector<db::Field> f;
    // The whole table, in the order the engine keeps it: no order is asked for, so the
    // first of two rows with the same symbol and side is the one stored first.
    if (openColumns(proc, 10, app, rs, [&] { return QStringLiteral("select * from ") + checkedTable(app.tableParagraphs); },
                    std::array{"par_id", "par_symbol", "par_desc", "par_outlays", "par_invest", "par_disabled"}, f)) {
        // An opened recordset already stands on its first row, so the end is tested before the
        // loop and the move comes last in it.
        bool more = !rs.eof();
        while (more) {
            paragraphRecord r;
            // Each field has its own step: when one fails and is skipped, the record keeps that
            // field's default (0, empty or false) and the row is still appended.
            proc.step(11, [&] { r.par_id = fieldread::toId(f[0]); });
            proc.step(12, [&] { r.par_symbol = fieldread::toString(f[1]); });
            proc.step(13, [&] { r.par_desc = fieldread::toString(f[2]); });
            proc.step(14, [&] { r.par_outlays = fieldread::toFlag(f[3]); });
            // 1 (current) and 2 (capital outlays) both mean "set"; Null means not set.
            proc.step(15, [&] { r.par_invest = !f[4].isNull() && f[4].toLong() != 0; });
            proc.step(16, [&] { r.par_disabled = fieldread::toFlag(f[5]); });
            // Appended only once the fields are set, because append takes the symbol and the side
            // from the record as its search key.
            app.paragraphDict.append(r);
            more = nextRow(proc, 17, rs);
        }
    }
    closeRecordset(proc, 18, rs);
}

void loadSubFunctions(errortrap::Procedure& proc, AppState& app, db::Recordset& rs)
{
    app.subFunctionDict.clear();
    std::vector<db::Field> f;
    if (openColumns(proc, 20, app, rs, [&] { return SelectSubFunctions.arg(checkedTable(app.tableSubFunctions)); },
                    std::array{"sub_id", "sub_disabled", "sub_function", "sub_symbol", "sub_desc"}, f)) {
        bool more = !rs.eof();
        while (more) {
            subFunctionRecord r;
            proc.step(21, [&] { r.sub_id = fieldread::toId(f[0]); });
            proc.step(22, [&] { r.sub_disabled = fieldread::toFlag(f[1]); });
            // Holds the fun_id of the parent, not its symbol, so it does not depend on
            // functionDict being loaded.
            proc.step(23, [&] { r.sub_function = fieldread::toId(f[2]); });
            proc.step(24, [&] { r.sub_symbol = fieldread::toString(f[3]); });
            proc.step(25, [&] { r.sub_desc = fieldread::toString(f[4]); });
            app.subFunctionDict.append(r);
            more = nextRow(proc, 26, rs);
        }
    }
    closeRecordset(proc, 27, rs);
}

void loadFunctions(errortrap::Procedure& proc, AppState& app, db::Recordset& rs)
{
    app.functionDict.clear();
    std::vector<db::Field> f;
    if (openColumns(proc, 30, app, rs, [&] { return SelectFunctions.arg(checkedTable(app.tableFunctions)); },
                    std::array{"fun_id", "fun_symbol", "fun_disabled", "fun_desc"}, f)) {
        bool more = !rs.eof();
        while (more) {
            functionRecord r;
            proc.step(31, [&] { r.fun_id = fieldread::toId(f[0]); });
            proc.step(32, [&] { r.fun_symbol = fieldread::toString(f[1]); });
            proc.step(33, [&] { r.fun_disabled = fieldread::toFlag(f[2]); });
            proc.step(34, [&] { r.fun_desc = fieldread::toString(f[3]); });
            app.functionDict.append(r);
            more = nextRow(proc, 35, rs);
        }
    }
    closeRecordset(proc, 36, rs);
}

void loadParagraphsPrzych(errortrap::Procedure& proc, AppState& app, db::Recordset& rs)
{
    app.paragraphPrzychDict.clear();
    std::vector<db::Field> f;
    if (openColumns(proc, 40, app, rs, [] { return SelectParagraphsPrzych; },
                    std::array{"parp_id", "parp_symbol", "parp_desc", "parp_outlay"}, f)) {
        bool more = !rs.eof();
        while (more) {
            paragraphPrzychRecord r;
            proc.step(41, [&] { r.parp_id = fieldread::toId(f[0]); });
            proc.step(42, [&] { r.parp_symbol = fieldread::toString(f[1]); });
            proc.step(43, [&] { r.parp_desc = fieldread::toString(f[2]); });
            proc.step(44, [&] { r.parp_outlay = fieldread::toFlag(f[3]); });
            app.paragraphPrzychDict.append(r);
            more = nextRow(proc, 45, rs);
        }
    }
    closeRecordset(proc, 46, rs);
}

// The reports write a format's digit groups with commas; the stored form has blanks.
QString storedFormatToReportFormat(QString format)
{
    // Every blank is replaced, so "# ### ##0" becomes "#,###,##0".
    return format.replace(u' ', u',');
}

void loadFormats(errortrap::Procedure& proc, AppState& app, db::Recordset& rs)
{
    std::vector<db::Field> f;
    const bool opened = openColumns(proc, 50, app, rs, [] { return SelectFormats; }, std::array{"frt_id", "frt_Format"}, f);
    // Done whether or not the query opened, so element 0 exists even for an empty table.
    app.numberFormats.assign(1, QString());
    if (opened && !rs.eof()) {
        // The rows come highest id first, so the first one sizes the array.
        proc.step(51, [&] { app.numberFormats.resize(std::size_t(fieldread::toLong(f[0])) + 1); });
        bool more = true;
        while (more) {
            // The index is the row's id: with ids 7 and 3 the vector has elements 0 to 7, and
            // those without a row stay empty. at() checks the range, so if the sizing step was
            // skipped, a larger id raises an error in this step instead of writing outside the
            // vector.
            proc.step(52, [&] {
                app.numberFormats.at(std::size_t(fieldread::toLong(f[0]))) =
                    storedFormatToReportFormat(fieldread::toString(f[1]));
            });
            more = nextRow(proc, 53, rs);
        }
    }
    closeRecordset(proc, 54, rs);
}

void loadGroups(errortrap::Procedure& proc, AppState& app, db::Recordset& rs)
{
    std::vector<db::Field> f;
    const bool opened = openColumns(proc, 60, app, rs, [] { return SelectGroups; }, std::array{"grp_id", "grp_name", "grp_outlays"}, f);
    app.paragraphGroups.assign(1, groupRecord{});
    if (opened && !rs.eof()) {
        // Groups are indexed by grp_id in the same way, so ids missing from the table become blank
        // groups.
        proc.step(61, [&] { app.paragraphGroups.resize(std::size_t(fieldread::toLong(f[0])) + 1); });
        bool more = true;
        while (more) {
            proc.step(62, [&] {
                app.paragraphGroups.at(std::size_t(fieldread::toLong(f[0]))).grp_name = fieldread::toString(f[1]);
            });
            // Kept apart from the name, so that a failure in one of the two columns still lets the
            // other be stored.
            proc.step(63, [&] {
                app.paragraphGroups.at(std::size_t(fieldread::toLong(f[0]))).grp_outlays = fieldread::toFlag(f[2]);
            });
            more = nextRow(proc, 64, rs);
        }
    }
    closeRecordset(proc, 65, rs);
}

}  // namespace

bool isClassificationTable(const QString& name)
{
    // The comparison is case-sensitive: "Functions" is a table name here, while "functions" is
    // only a selector of PopulateDictionaries.
    static const QStringList names = {
        QStringLiteral("paragraphs"),   QStringLiteral("subFunctions"),  QStringLiteral("Functions"),
        QStringLiteral("paragraphs2"),  QStringLiteral("subFunctions2"), QStringLiteral("Functions2"),
        QStringLiteral("paragraphs5"),  QStringLiteral("subFunctions5"), QStringLiteral("Functions5"),
    };
    return names.contains(name);
}

// An empty list passes; otherwise checking stops at the first unknown name.
void checkClassificationTables(std::initializer_list<QString> tables)
{
    for (const QString& t : tables)
        if (!isClassificationTable(t))
            throw std::invalid_argument("unknown classification table: " + t.toStdString());
}

void PopulateDictionaries(AppState& app, const QString& which)
{
    // One procedure serves all the loaders, so their step numbers are kept in separate tens (10
    // for paragraphs, 20 for subfunctions and so on) and each number points to one place.
    errortrap::Procedure proc(Module, "Sub PopulateDictionaries");
    proc.run([&] {
        const bool all = which == u"all";
        db::Recordset rs;
        if (all || which == u"paragraphs")
            loadParagraphs(proc, app, rs);
        if (all || which == u"subfunctions")
            loadSubFunctions(proc, app, rs);
        if (all || which == u"functions")
            loadFunctions(proc, app, rs);
        if (all || which == u"paragraphsPrzych")
            loadParagraphsPrzych(proc, app, rs);
        if (all || which == u"formats")
            loadFormats(proc, app, rs);
        if (all || which == u"groups")
            loadGroups(proc, app, rs);
    });
}

// Returns a copy, which stays valid when the dictionary is reloaded. The side must be -1 or 0: a
// bool true passed here becomes 1 and yields the empty record.
paragraphRecord getPar(const AppState& app, const QString& symbol, std::int16_t outlays)
{
    return app.paragraphDict.find(symbol, outlays);
}

// An unknown symbol gives a record with fun_id 0 rather than an error, so callers must test the
// id.
functionRecord getFun(const AppState& app, const QString& symbol)
{
    return app.functionDict.find(symbol);
}

subFunctionRecord getSubFun(const AppState& app, const QString& symbol)
{
    return app.subFunctionDict.find(symbol);
}

// Takes the side as getPar does, here matched against parp_outlay.
paragraphPrzychRecord getParPrzych(const AppState& app, const QString& symbol, std::int16_t outlay)
{
    return app.paragraphPrzychDict.find(symbol, outlay);
}
