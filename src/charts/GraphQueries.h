#pragma once

#include "platform/db/JetDate.h"

#include <QString>
#include <cstdint>
#include <vector>

struct AppState;

namespace db {
class Connection;
}

// What the chart wizard and its data-source dialog read: the open classification's
// paragraphs and its tree of działy and rozdziały, every budget and a budget's resolutions.
namespace graphs {

struct SubFunctionRow {
    QString fun_symbol;
    QString fun_desc;
    QString sub_symbol;
    QString sub_desc;
    std::int32_t sub_id = 0;
};

struct ParagraphRow {
    std::int32_t par_id = 0;
    QString par_symbol;
    QString par_desc;
};

struct BudgetRow {
    std::int32_t bud_id = 0;
    QString bud_name;
    int bud_year = 0;
};

struct BillRow {
    std::int32_t bl_id = 0;
    QString bl_number;
    JetDate bl_date;
};

// Every rozdział with its dział, by dział symbol and then rozdział symbol; withdrawn ones too.
std::vector<SubFunctionRow> subFunctionTree(const AppState& app);
// Every paragraph of the side (outlays or incomes), by symbol; withdrawn ones too.
std::vector<ParagraphRow> paragraphsOfSide(const AppState& app, bool outlays);
// Every budget, as the table gives them.
std::vector<BudgetRow> allBudgets(db::Connection& c);
// A budget's resolutions by date.
std::vector<BillRow> billsOfBudget(db::Connection& c, std::int32_t budgetId);

}  // namespace graphs
