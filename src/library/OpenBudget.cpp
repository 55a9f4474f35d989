/*
 * Switches the application from one budget to another in numbered steps run under the error trap.
 * The state to fall back on is saved before anything in app or the registry changes, and the
 * current budget id is set only after the entries have loaded. A failed load puts the saved state
 * back and returns early from the procedure's body.
 */
#include "library/OpenBudget.h"

#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"

ClassificationTables classificationTablesForYear(int budgetYear)
{
    if (budgetYear <= 2003)
        return {QStringLiteral("paragraphs"), QStringLiteral("subFunctions"), QStringLiteral("Functions"), false};
    if (budgetYear == 2004)
        return {QStringLiteral("paragraphs2"), QStringLiteral("subFunctions2"), QStringLiteral("Functions2"), true};
    return {QStringLiteral("paragraphs5"), QStringLiteral("subFunctions5"), QStringLiteral("Functions5"), true};
}

bool openBudget(AppState& app, std::int32_t budgetId, std::int16_t budgetYear)
{
    errortrap::Procedure proc("modLibrary.bas", "Sub openBudget");
    bool opened = false;
    proc.run([&] {
        proc.step(10, [&] {
            if (app.windows.closeAllwindows)
                app.windows.closeAllwindows();
        });
        // What a failed load gives back: the budget open before (or none) stays current.
        const QString previousRemembered = RegistryHelper().read(QStringLiteral("lastOpenBudgetId"));
        // Copies, not references: useTables overwrites these same fields of app, and the failure
        // branch needs the old names.
        const ClassificationTables previousTables{app.tableParagraphs, app.tableSubFunctions, app.tableFunctions,
                                                  app.newClassification};
        const std::int32_t previousBudget = app.currentBudgetId;
        proc.step(20, [&] { RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(budgetId)); });
        const auto useTables = [&](const ClassificationTables& set) {
            app.newClassification = set.newClassification;
            // The paragraph table alone tells the sets apart.
            if (app.tableParagraphs != set.paragraphs) {
                // All three names are in place before the dictionaries are filled, since
                // PopulateDictionaries is handed only app. Going from 2005 to 2010 keeps
                // paragraphs5 and skips this; 2004 to 2005 reloads, although newClassification is
                // true for both.
                app.tableParagraphs = set.paragraphs;
                app.tableSubFunctions = set.subFunctions;
                app.tableFunctions = set.functions;
                PopulateDictionaries(app, QStringLiteral("all"));
            }
        };
        proc.step(30, [&] { useTables(classificationTablesForYear(budgetYear)); });
        // Starts false, so a load step that ends without a result counts as a failed load.
        bool loaded = false;
        proc.step(40, [&] { loaded = updateBudArr(app, budgetId); });
        if (!loaded) {
            RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), previousRemembered);
            useTables(previousTables);
            // Whatever the failed load left in memory is dropped, even when no budget was open
            // before (id 0) and nothing is loaded in its place.
            app.budArr.clear();
            if (previousBudget != 0) {
                updateBudArr(app, previousBudget);
                if (app.windows.showBills)
                    app.windows.showBills(previousBudget);
            }
            return;
        }
        proc.step(50, [&] { app.currentBudgetId = budgetId; });
        // Set before the list is shown: the budget counts as open even if showing its list fails.
        opened = true;
        proc.step(60, [&] {
            if (app.windows.showBills)
                app.windows.showBills(budgetId);
        });
    });
    return opened;
}
