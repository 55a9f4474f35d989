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

void openBudget(AppState& app, std::int32_t budgetId, std::int16_t budgetYear)
{
    errortrap::Procedure proc("modLibrary.bas", "Sub openBudget");
    proc.run([&] {
        proc.step(10, [&] {
            if (app.windows.closeAllwindows)
                app.windows.closeAllwindows();
        });
        proc.step(20, [&] { RegistryHelper().write(QStringLiteral("lastOpenBudgetId"), QString::number(budgetId)); });
        proc.step(30, [&] {
            const ClassificationTables set = classificationTablesForYear(budgetYear);
            app.newClassification = set.newClassification;
            // The paragraph table alone tells the sets apart.
            if (app.tableParagraphs != set.paragraphs) {
                app.tableParagraphs = set.paragraphs;
                app.tableSubFunctions = set.subFunctions;
                app.tableFunctions = set.functions;
                PopulateDictionaries(app, QStringLiteral("all"));
            }
        });
        proc.step(40, [&] { updateBudArr(app, budgetId); });
        proc.step(50, [&] { app.currentBudgetId = budgetId; });
        proc.step(60, [&] {
            if (app.windows.showBills)
                app.windows.showBills(budgetId);
        });
    });
}
