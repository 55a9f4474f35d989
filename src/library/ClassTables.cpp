/*
 * Creates the classification tables of sets 2 and 5 where they are missing, and fills set 5 with
 * the rows of set 2. Both public functions run through runNumbered, whose line counter the body
 * raises before each statement, so that a failure can be shown with the number of the statement
 * that caused it. Nothing after a failed statement is run, and the function then returns false.
 */
#include "library/ClassTables.h"

#include "library/AppState.h"
#include "platform/db/Catalog.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <array>
#include <exception>

namespace {

using db::ColumnDef;
using db::ColumnType;
using db::TableDef;

const char* const Module = "modLibrary.bas";

// The ids are copied rather than newly numbered, so sub_function still points to the same fun_id
// in Functions5, and a sub_id means the same rozdział in either set.
const QString CopySubFunctions = QStringLiteral(
    "INSERT INTO subFunctions5 ( sub_id, sub_symbol, sub_function, sub_desc, sub_disabled )"
    "SELECT subFunctions2.sub_id, subFunctions2.sub_symbol, subFunctions2.sub_function, "
    "subFunctions2.sub_desc, subFunctions2.sub_disabled FROM subFunctions2;");

// Values are paired by position, so both lists must keep the same order. They name all thirteen
// columns of paragraphsTable; a column added there has to be added to both lists to be carried
// over.
const QString CopyParagraphs = QStringLiteral(
    "INSERT INTO paragraphs5 ( par_id, par_symbol, par_disabled, par_desc, Par_gm, Par_pow, Par_woj, "
    "par_coef, par_group, par_invest, par_outlays, par_TempGroup, par_type ) "
    "SELECT paragraphs2.par_id, paragraphs2.par_symbol, paragraphs2.par_disabled, paragraphs2.par_desc, "
    "paragraphs2.Par_gm, paragraphs2.Par_pow, paragraphs2.Par_woj, paragraphs2.par_coef, "
    "paragraphs2.par_group, paragraphs2.par_invest, paragraphs2.par_outlays, paragraphs2.par_TempGroup, "
    "paragraphs2.par_type FROM paragraphs2;");

const QString CopyFunctions = QStringLiteral(
    "INSERT INTO Functions5 ( fun_id, fun_symbol, fun_desc, fun_disabled )"
    "SELECT Functions2.fun_id, Functions2.fun_symbol, Functions2.fun_desc, Functions2.fun_disabled "
    "FROM Functions2;");

// Size is given only for text columns, as their greatest length; the other types leave it at 0.
ColumnDef column(const char* name, ColumnType type, int size = 0)
{
    ColumnDef c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.size = size;
    return c;
}

// The database numbers new rows itself, while the copy statements supply this column explicitly.
ColumnDef idColumn(const char* name)
{
    ColumnDef c = column(name, ColumnType::Long);
    c.autoIncrement = true;
    return c;
}

// Takes and returns the definition by value, so the helpers can be nested, as for par_invest,
// which is both nullable and 0 by default.
ColumnDef withDefaultZero(ColumnDef c)
{
    c.defaultValue = QStringLiteral("0");
    return c;
}

ColumnDef nullable(ColumnDef c)
{
    c.nullable = true;
    return c;
}

// One definition serves both sets, so paragraphs5 has the columns and lengths that CopyParagraphs
// needs; the same holds for the two functions below.
TableDef paragraphsTable(const QString& name)
{
    TableDef t;
    t.name = name;
    t.columns = {
        idColumn("par_id"),
        column("par_symbol", ColumnType::Text, 50),
        column("par_desc", ColumnType::Text, 250),
        column("par_disabled", ColumnType::YesNo),
        column("Par_gm", ColumnType::YesNo),
        column("Par_pow", ColumnType::YesNo),
        column("Par_woj", ColumnType::YesNo),
        withDefaultZero(column("par_coef", ColumnType::Double)),
        withDefaultZero(column("par_group", ColumnType::Long)),
        nullable(withDefaultZero(column("par_invest", ColumnType::Long))),
        column("par_outlays", ColumnType::YesNo),
        nullable(column("par_TempGroup", ColumnType::Text, 100)),
        withDefaultZero(column("par_type", ColumnType::Long)),
    };
    t.primaryKey = {QStringLiteral("par_id")};
    return t;
}

TableDef functionsTable(const QString& name)
{
    TableDef t;
    t.name = name;
    t.columns = {
        idColumn("fun_id"),
        column("fun_symbol", ColumnType::Text, 4),
        column("fun_desc", ColumnType::Text, 250),
        column("fun_disabled", ColumnType::YesNo),
    };
    t.primaryKey = {QStringLiteral("fun_id")};
    return t;
}

// sub_function holds the fun_id of the dział; only the primary key is declared here, so the link
// between the tables is not enforced by this definition.
TableDef subFunctionsTable(const QString& name)
{
    TableDef t;
    t.name = name;
    t.columns = {
        idColumn("sub_id"),
        column("sub_function", ColumnType::Long),
        column("sub_symbol", ColumnType::Text, 6),
        column("sub_desc", ColumnType::Text, 250),
        column("sub_disabled", ColumnType::YesNo),
    };
    t.primaryKey = {QStringLiteral("sub_id")};
    return t;
}

// The failing statement is told by its number; the engine's text follows it.
void showFailure(int line, const QString& description)
{
    ui::msgBox(QStringLiteral("Wysąpił błąd podczas aktualizacji bazy. Linia:") + QString::number(line)
                   + QStringLiteral(". Opis błądu:") + description,
               ui::Buttons::Ok, ui::Icon::None);
}

// Runs the numbered statements in order; the first that fails is shown and ends the run.
template <class Body>
bool runNumbered(const char* procedure, Body&& body)
{
    errortrap::entry(Module, procedure);
    // Declared outside the try and handed to the body by reference, so the handler still sees the
    // last number set.
    int line = 0;
    bool ok = true;
    try {
        body(line);
    } catch (...) {
        showFailure(line, errortrap::describeCurrentException(Module, procedure, line).description);
        ok = false;
    }
    // Reached after a failure as well, because the handler catches everything; every
    // errortrap::entry thus gets its exit.
    errortrap::exit(Module, procedure);
    return ok;
}

void createMissing(AppState& app, int& line, const std::array<TableDef, 3>& tables)
{
    // Number 10 covers opening the catalog, and the three tables follow as 20, 30 and 40.
    line = 10;
    db::Catalog catalog(*app.dataConnection);
    for (const TableDef& t : tables) {
        // Raised even when the table exists, so that a number always means the same statement: 30
        // is the Functions table whether or not the paragraphs table had to be created.
        line += 10;
        if (!tableExists(t.name, catalog))
            catalog.createTable(t);
    }
}

}  // namespace

bool tableExists(const QString& name, const db::Catalog& catalog)
{
    for (const QString& table : catalog.tables()) {
        // The comparison is exact, including case: "functions2" would not count as "Functions2".
        if (table == name)
            return true;
    }
    return false;
}

bool createClassTables2(AppState& app)
{
    // Only the structure is made; new tables of this set stay empty here.
    return runNumbered("Function createClassTables2", [&](int& line) {
        createMissing(app, line,
                      {paragraphsTable(QStringLiteral("paragraphs2")), functionsTable(QStringLiteral("Functions2")),
                       subFunctionsTable(QStringLiteral("subFunctions2"))});
    });
}

bool createClassTables5(AppState& app)
{
    return runNumbered("Function createClassTables5", [&](int& line) {
        // Must come before the copies, which insert into these tables.
        createMissing(app, line,
                      {paragraphsTable(QStringLiteral("paragraphs5")), functionsTable(QStringLiteral("Functions5")),
                       subFunctionsTable(QStringLiteral("subFunctions5"))});
        // Numbers go on from 40, so the copies are 50, 60 and 70. They run even when the tables
        // already existed, and because ids are copied, set 5 must not yet hold any of them, or the
        // primary key refuses the insert.
        for (const QString* copy : {&CopySubFunctions, &CopyParagraphs, &CopyFunctions}) {
            line += 10;
            app.dataConnection->execute(*copy);
        }
    });
}
