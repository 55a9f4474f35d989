#include "library/ClassificationMerge.h"

#include "library/AppState.h"
#include "library/ClassTables.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <vector>

// The statements read the masters as klas.<table> and write the data.dat tables by their
// plain names. Where a master and a data.dat table share a name (Functions, subFunctions,
// paragraphs, paragraphsPrzych) the plain name is always the data.dat table: the 2004
// masters are klas.Functions, klas.subFunctions and klas.paragraphs.
//
// "Missing" is a NOT IN over a list that SQLite builds once per statement (a correlated
// NOT EXISTS would scan the other table for every row, and the entries for every
// paragraph). Each list leaves out Null, which would otherwise make NOT IN unknown for
// every row and the statement add or delete nothing. Several masters hold a symbol once
// per side; paragraphs match on symbol and side throughout.

namespace {

const char* const Module = "modLibrary.bas";
const QString Alias = QStringLiteral("klas");

// The tables valid up to 2003: rozdziały from their own master, with the parent found by
// the dział symbol in data.dat's Functions; paragraphs added per side from paragraphs0.
const QString AddSubFunctions1 = QStringLiteral(
    "INSERT INTO subFunctions (sub_symbol, sub_desc, sub_disabled, sub_function) "
    "SELECT m.sub_symbol, m.sub_desc, m.sub_disabled, f.fun_id "
    "FROM klas.subFunctions0 AS m INNER JOIN klas.Functions0 AS mf ON mf.fun_id = m.sub_function "
    "INNER JOIN Functions AS f ON f.fun_symbol = mf.fun_symbol "
    "WHERE m.sub_symbol NOT IN (SELECT t.sub_symbol FROM subFunctions AS t WHERE t.sub_symbol IS NOT NULL)");

const QString RenameSubFunctions1 = QStringLiteral(
    "UPDATE subFunctions SET sub_desc = m.sub_desc FROM klas.subFunctions0 AS m "
    "WHERE m.sub_symbol = subFunctions.sub_symbol");

QString addParagraphs1(const char* side, const char* tempGroup)
{
    return QStringLiteral(
               "INSERT INTO paragraphs (par_symbol, par_outlays, par_desc, par_invest, par_type, par_disabled, "
               "Par_gm, Par_woj, Par_pow, par_group, par_coef, par_TempGroup) "
               "SELECT m.par_symbol, m.par_outlays, m.par_desc, m.par_invest, m.par_type, m.par_disabled, "
               "m.Par_gm, m.Par_woj, m.Par_pow, m.par_group, m.par_coef, %2 "
               "FROM klas.paragraphs0 AS m WHERE m.par_outlays = %1 "
               "AND m.par_symbol NOT IN (SELECT t.par_symbol FROM paragraphs AS t "
               "WHERE t.par_outlays = %1 AND t.par_symbol IS NOT NULL)")
        .arg(QLatin1String(side), QLatin1String(tempGroup));
}

// Paragraph names of the tables valid up to 2003 come from the 2004 master.
const QString RenameParagraphs1 = QStringLiteral(
    "UPDATE paragraphs SET par_desc = m.par_desc FROM klas.paragraphs AS m "
    "WHERE m.par_symbol = paragraphs.par_symbol AND m.par_outlays = paragraphs.par_outlays");

const QString GroupsOfParagraphs2 = QStringLiteral(
    "UPDATE paragraphs2 SET par_group = p.par_group FROM paragraphs AS p "
    "WHERE p.par_symbol = paragraphs2.par_symbol AND p.par_outlays = paragraphs2.par_outlays");

// The first merge's inserts keep the master's ids. A row whose id or symbol is already in
// the table (a file whose first merge once stopped halfway) is left out rather than
// failing the merge at every start; the later merges add any symbol still missing. The
// table is empty at a first merge, so the pair of symbol and side is looked up row by row.
const QString FillParagraphs2 = QStringLiteral(
    "INSERT INTO paragraphs2 (par_id, par_symbol, par_outlays, par_desc, par_invest, par_type, par_disabled, "
    "Par_gm, Par_woj, Par_pow, par_group, par_coef, par_TempGroup) "
    "SELECT m.par_id, m.par_symbol, m.par_outlays, m.par_desc, m.par_invest, m.par_type, m.par_disabled, "
    "m.Par_gm, m.Par_woj, m.Par_pow, m.par_group, m.par_coef, m.par_TempGroup FROM klas.paragraphs AS m "
    "WHERE m.par_id NOT IN (SELECT t.par_id FROM paragraphs2 AS t) "
    "AND NOT EXISTS (SELECT * FROM paragraphs2 AS t WHERE t.par_symbol = m.par_symbol AND t.par_outlays = m.par_outlays)");

const QString FillFunctions2 = QStringLiteral(
    "INSERT INTO Functions2 (fun_id, fun_symbol, fun_desc, fun_disabled) "
    "SELECT m.fun_id, m.fun_symbol, m.fun_desc, m.fun_disabled FROM klas.Functions AS m "
    "WHERE m.fun_id NOT IN (SELECT t.fun_id FROM Functions2 AS t) "
    "AND m.fun_symbol NOT IN (SELECT t.fun_symbol FROM Functions2 AS t WHERE t.fun_symbol IS NOT NULL)");

const QString FillSubFunctions2 = QStringLiteral(
    "INSERT INTO subFunctions2 (sub_id, sub_function, sub_symbol, sub_desc, sub_disabled) "
    "SELECT m.sub_id, m.sub_function, m.sub_symbol, m.sub_desc, m.sub_disabled FROM klas.subFunctions AS m "
    "WHERE m.sub_id NOT IN (SELECT t.sub_id FROM subFunctions2 AS t) "
    "AND m.sub_symbol NOT IN (SELECT t.sub_symbol FROM subFunctions2 AS t WHERE t.sub_symbol IS NOT NULL)");

// Działy added by the later merges keep the master's fun_id where it is free. Where a row
// of the file already holds that id, the dział is added under a new id instead of failing
// the merge at every start: rozdziały find their dział by symbol, never by the master's id.
QString addFunctionsKeepingIds(const char* target, const char* master)
{
    return QStringLiteral(
               "INSERT INTO %1 (fun_id, fun_symbol, fun_desc, fun_disabled) "
               "SELECT m.fun_id, m.fun_symbol, m.fun_desc, m.fun_disabled FROM %2 AS m "
               "WHERE m.fun_symbol NOT IN (SELECT t.fun_symbol FROM %1 AS t WHERE t.fun_symbol IS NOT NULL) "
               "AND m.fun_id NOT IN (SELECT t.fun_id FROM %1 AS t)")
        .arg(QLatin1String(target), QLatin1String(master));
}

QString addFunctionsUnderNewIds(const char* target, const char* master)
{
    return QStringLiteral(
               "INSERT INTO %1 (fun_symbol, fun_desc, fun_disabled) "
               "SELECT m.fun_symbol, m.fun_desc, m.fun_disabled FROM %2 AS m "
               "WHERE m.fun_symbol NOT IN (SELECT t.fun_symbol FROM %1 AS t WHERE t.fun_symbol IS NOT NULL)")
        .arg(QLatin1String(target), QLatin1String(master));
}

QString refreshFunctions(const char* target, const char* master)
{
    return QStringLiteral(
               "UPDATE %1 SET fun_desc = m.fun_desc, fun_disabled = m.fun_disabled FROM %2 AS m "
               "WHERE m.fun_symbol = %1.fun_symbol")
        .arg(QLatin1String(target), QLatin1String(master));
}

// The parent of an added rozdział is the target set's dział of the same symbol; a
// rozdział whose dział is not there is not added.
QString addSubFunctions(const char* target, const char* master, const char* masterFunctions,
                        const char* targetFunctions)
{
    return QStringLiteral(
               "INSERT INTO %1 (sub_symbol, sub_desc, sub_disabled, sub_function) "
               "SELECT m.sub_symbol, m.sub_desc, m.sub_disabled, f.fun_id "
               "FROM %2 AS m INNER JOIN %3 AS mf ON mf.fun_id = m.sub_function "
               "INNER JOIN %4 AS f ON f.fun_symbol = mf.fun_symbol "
               "WHERE m.sub_symbol NOT IN (SELECT t.sub_symbol FROM %1 AS t WHERE t.sub_symbol IS NOT NULL)")
        .arg(QLatin1String(target), QLatin1String(master), QLatin1String(masterFunctions),
             QLatin1String(targetFunctions));
}

QString renameSubFunctions(const char* target, const char* master)
{
    return QStringLiteral("UPDATE %1 SET sub_desc = m.sub_desc FROM %2 AS m WHERE m.sub_symbol = %1.sub_symbol")
        .arg(QLatin1String(target), QLatin1String(master));
}

QString withdrawSubFunctions(const char* target, const char* master)
{
    return QStringLiteral(
               "UPDATE %1 SET sub_disabled = -1 "
               "WHERE sub_symbol NOT IN (SELECT m.sub_symbol FROM %2 AS m WHERE m.sub_symbol IS NOT NULL)")
        .arg(QLatin1String(target), QLatin1String(master));
}

// Every column but par_id from the master; the engine numbers the new rows.
QString addParagraphs(const char* target, const char* master, const char* side)
{
    return QStringLiteral(
               "INSERT INTO %1 (par_symbol, par_outlays, par_desc, par_invest, par_type, par_disabled, "
               "Par_gm, Par_woj, Par_pow, par_group, par_coef, par_TempGroup) "
               "SELECT m.par_symbol, m.par_outlays, m.par_desc, m.par_invest, m.par_type, m.par_disabled, "
               "m.Par_gm, m.Par_woj, m.Par_pow, m.par_group, m.par_coef, m.par_TempGroup "
               "FROM %2 AS m WHERE m.par_outlays = %3 "
               "AND m.par_symbol NOT IN (SELECT t.par_symbol FROM %1 AS t "
               "WHERE t.par_outlays = %3 AND t.par_symbol IS NOT NULL)")
        .arg(QLatin1String(target), QLatin1String(master), QLatin1String(side));
}

QString refreshParagraphs(const char* target, const char* master, const char* assignments)
{
    return QStringLiteral(
               "UPDATE %1 SET %3 FROM %2 AS m "
               "WHERE m.par_symbol = %1.par_symbol AND m.par_outlays = %1.par_outlays")
        .arg(QLatin1String(target), QLatin1String(master), QLatin1String(assignments));
}

const QString RenameParagraphsPrzych = QStringLiteral(
    "UPDATE paragraphsPrzych SET parp_desc = m.parp_desc FROM klas.paragraphsPrzych AS m "
    "WHERE m.parp_symbol = paragraphsPrzych.parp_symbol AND m.parp_outlay = paragraphsPrzych.parp_outlay");

// Revenues (side 0) and disbursements (any other side) are matched each on their own.
QString addParagraphsPrzych(const char* sideTest)
{
    return QStringLiteral(
               "INSERT INTO paragraphsPrzych (parp_symbol, parp_desc, parp_outlay, parp_coef) "
               "SELECT m.parp_symbol, m.parp_desc, m.parp_outlay, m.parp_coef FROM klas.paragraphsPrzych AS m "
               "WHERE m.parp_outlay %1 "
               "AND m.parp_symbol NOT IN (SELECT t.parp_symbol FROM paragraphsPrzych AS t "
               "WHERE t.parp_outlay %1 AND t.parp_symbol IS NOT NULL)")
        .arg(QLatin1String(sideTest));
}

// Only the 2004 set loses rows: those that left the master and that no entry of a 2004
// budget points to.
QString deleteUnusedParagraphs2(const char* sideTest)
{
    return QStringLiteral(
               "DELETE FROM paragraphs2 WHERE par_outlays %1 "
               "AND par_id NOT IN (SELECT e.ent_par FROM (billEntries AS e INNER JOIN bills AS b ON b.bl_id = e.ent_bill) "
               "INNER JOIN budgets AS g ON g.bud_id = b.bl_budget WHERE g.bud_year = 2004 AND e.ent_par IS NOT NULL) "
               "AND par_symbol NOT IN (SELECT m.par_symbol FROM klas.paragraphs AS m "
               "WHERE m.par_outlays %1 AND m.par_symbol IS NOT NULL)")
        .arg(QLatin1String(sideTest));
}

const QString DeleteUnusedSubFunctions2 = QStringLiteral(
    "DELETE FROM subFunctions2 "
    "WHERE sub_id NOT IN (SELECT e.ent_sub FROM (billEntries AS e INNER JOIN bills AS b ON b.bl_id = e.ent_bill) "
    "INNER JOIN budgets AS g ON g.bud_id = b.bl_budget WHERE g.bud_year = 2004 AND e.ent_sub IS NOT NULL) "
    "AND sub_symbol NOT IN (SELECT m.sub_symbol FROM klas.subFunctions AS m WHERE m.sub_symbol IS NOT NULL)");

const QString Budgets2004WithEntries = QStringLiteral(
    "SELECT Count(*) AS lb From budgets WHERE budgets.bud_year=2004 AND bud_id in (SELECT bills.bl_budget "
    "FROM bills INNER JOIN billEntries ON bills.bl_id = billEntries.ent_bill  GROUP BY bills.bl_budget);");

// The statements are numbered from 1 in the order they run; the number is what the
// failure message gives after "linia:". Attaching klas.dat is number 0, the count of the
// first merge and the final commit follow the last statement.
std::vector<QString> firstStatements()
{
    return {
        FillParagraphs2,                  // 1
        FillFunctions2,                   // 2
        FillSubFunctions2,                // 3
        AddSubFunctions1,                 // 4
        RenameSubFunctions1,              // 5
        addParagraphs1("-1", "m.par_TempGroup"),  // 6
        addParagraphs1("0", "m.par_TempGroup"),   // 7
        RenameParagraphs1,                // 8
        GroupsOfParagraphs2,              // 9
    };
}

std::vector<QString> mergeStatements()
{
    return {
        AddSubFunctions1,                                   // 1
        RenameSubFunctions1,                                // 2
        addParagraphs1("-1", "''"),                         // 3
        addParagraphs1("0", "''"),                          // 4
        RenameParagraphs1,                                  // 5
        GroupsOfParagraphs2,                                // 6
        addFunctionsKeepingIds("Functions2", "klas.Functions"),   // 7
        addFunctionsUnderNewIds("Functions2", "klas.Functions"),  // 8
        refreshFunctions("Functions2", "klas.Functions"),         // 9
        addSubFunctions("subFunctions2", "klas.subFunctions", "klas.Functions", "Functions2"),  // 10
        renameSubFunctions("subFunctions2", "klas.subFunctions"),                             // 11
        addParagraphs("paragraphs2", "klas.paragraphs", "-1"),                                // 12
        addParagraphs("paragraphs2", "klas.paragraphs", "0"),                                 // 13
        refreshParagraphs("paragraphs2", "klas.paragraphs",
                          "par_desc = m.par_desc, par_disabled = m.par_disabled, par_invest = m.par_invest"),  // 14
        withdrawSubFunctions("subFunctions2", "klas.subFunctions"),                           // 15
        RenameParagraphsPrzych,                                                              // 16
        addFunctionsKeepingIds("Functions5", "klas.s_Functions5"),                            // 17
        addFunctionsUnderNewIds("Functions5", "klas.s_Functions5"),                           // 18
        refreshFunctions("Functions5", "klas.s_Functions5"),                                  // 19
        addSubFunctions("subFunctions5", "klas.s_subFunctions5", "klas.s_Functions5", "Functions5"),  // 20
        renameSubFunctions("subFunctions5", "klas.s_subFunctions5"),                          // 21
        addParagraphs("paragraphs5", "klas.s_paragraphs5", "-1"),                             // 22
        addParagraphs("paragraphs5", "klas.s_paragraphs5", "0"),                              // 23
        refreshParagraphs("paragraphs5", "klas.s_paragraphs5",
                          "par_desc = m.par_desc, par_disabled = m.par_disabled, par_invest = m.par_invest, "
                          "par_type = m.par_type"),                                           // 24
        withdrawSubFunctions("subFunctions5", "klas.s_subFunctions5"),                        // 25
        addParagraphsPrzych("= 0"),                                                           // 26
        addParagraphsPrzych("<> 0"),                                                          // 27
        deleteUnusedParagraphs2("= 0"),                                                       // 28
        deleteUnusedParagraphs2("<> 0"),                                                      // 29
        DeleteUnusedSubFunctions2,                                                            // 30
    };
}

bool masterAttached(AppState& app)
{
    return app.dataConnection->scalar(QStringLiteral("SELECT Count(*) FROM pragma_database_list WHERE name = ?"), {Alias})
               .toLong()
           > 0;
}

void showFailure(const QString& description, int line)
{
    ui::msgBox(QStringLiteral("Nieudana aktualizacja słownika klasyfikacji budżetowej.Spróbuj ponownie "
                              "uruchomić program lub skontaktuj sie ze sprzedawcą.")
                   + QStringLiteral("\r\n") + QStringLiteral("Komunikat błędu:") + description
                   + QStringLiteral(", linia: ") + QString::number(line),
               ui::Buttons::Ok, ui::Icon::Critical);
}

void warnAbout2004Budgets(std::int64_t count)
{
    if (count > 1) {
        ui::msgBox(QStringLiteral("W bazie znajdują się nowe budżety na rok 2004 stworzene przy pomocy starej "
                                  "klasyfikacji budżetowej.")
                       + QStringLiteral("\r\n")
                       + QStringLiteral("Zaleca się usunięcie tych budżetów i stworzenie ich wg nowej klasyfikacji"),
                   ui::Buttons::Ok, ui::Icon::None);
    } else if (count == 1) {
        ui::msgBox(QStringLiteral("W bazie znajdują się nowy budżet na rok 2004 stworzeny przy pomocy starej "
                                  "klasyfikacji budżetowej.")
                       + QStringLiteral("\r\n")
                       + QStringLiteral("Zaleca się usunięcie tego budżetu i stworzenie nowego wg nowej klasyfikacji"),
                   ui::Buttons::Ok, ui::Icon::None);
    }
}

// Attaches klas.dat, runs the statements as one unit and, for the first merge, counts the
// 2004 budgets that have entries. Returns false after showing the failure.
bool runMerge(AppState& app, const char* procedure, const std::vector<QString>& statements,
              std::int64_t* budgets2004)
{
    errortrap::entry(Module, procedure);
    db::Connection* connection = app.dataConnection.get();
    bool attachedHere = false;
    bool inUnit = false;
    int line = 0;
    bool ok = true;
    try {
        attachedHere = !masterAttached(app);
        if (attachedHere)
            connection->attach(app.klasPath(), Alias, true);
        connection->beginTrans();
        inUnit = true;
        for (const QString& sql : statements) {
            ++line;
            connection->execute(sql);
        }
        if (budgets2004) {
            ++line;
            *budgets2004 = connection->scalar(Budgets2004WithEntries).toLong();
        }
        ++line;
        connection->commitTrans();
        inUnit = false;
    } catch (...) {
        const QString description = errortrap::describeCurrentException(Module, procedure, line).description;
        if (inUnit) {
            try {
                connection->rollbackTrans();
            } catch (const std::exception&) {
                // The connection is gone with its transaction; nothing of the merge stayed.
            }
        }
        showFailure(description, line);
        ok = false;
    }
    if (attachedHere && !connection->inTransaction()) {
        try {
            detachClassificationMaster(app);
        } catch (const std::exception&) {
            // Left attached, read-only, the master harms nothing; the next merge uses it.
        }
    }
    errortrap::exit(Module, procedure);
    return ok;
}

}  // namespace

bool mergeClassificationFirst(AppState& app)
{
    // The statements themselves tell when a 2004 table is still missing.
    createClassTables2(app);
    std::int64_t budgets2004 = 0;
    if (!runMerge(app, "Function mergeClassificationFirst", firstStatements(), &budgets2004))
        return false;
    warnAbout2004Budgets(budgets2004);
    return true;
}

bool mergeClassification(AppState& app)
{
    if (!createClassTables2(app))
        return false;
    return runMerge(app, "Function mergeClassification", mergeStatements(), nullptr);
}

void detachClassificationMaster(AppState& app)
{
    if (app.dataConnection && app.dataConnection->isOpen() && masterAttached(app))
        app.dataConnection->detach(Alias);
}
