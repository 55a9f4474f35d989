#pragma once

#include <QString>
#include <cstdint>

struct AppState;

// The classification tables of a budget year: up to 2003 the plain names, 2004 those
// ending in 2, from 2005 those ending in 5 (the newer two are the new classification).
struct ClassificationTables {
    QString paragraphs;
    QString subFunctions;
    QString functions;
    bool newClassification = false;
};
ClassificationTables classificationTablesForYear(int budgetYear);

// Makes a budget the open one: closes the child windows, remembers the budget in the
// registry, switches to its year's classification (reloading the dictionaries only when
// the set changes), loads its entries into memory, makes it current and shows its
// resolution list. The windows are reached through app.windows. A budget whose entries
// cannot be read (the error is shown) is not made current: the one open before (or none)
// stays, with its classification, its entries and its resolution list; false then.
bool openBudget(AppState& app, std::int32_t budgetId, std::int16_t budgetYear);
