#pragma once

#include "planreports/PlanReportQueries.h"
#include "platform/db/Currency.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}
struct groupRecord;

// The rows of the plan report as the layout hands them to the engine: loaded from the
// report query at once, then marked (which lines print, which amounts count in the sums).
namespace planreports {

struct planReportRow {
    QString unitName;
    QString unitSymbol;
    std::int32_t unitId = 0;
    QString fun_symbol, fun_desc;
    QString sub_symbol, sub_desc;
    QString par_symbol;  // with the suffix digit where it applies
    QString par_desc;
    QString sufix;
    QString grp_desc;
    QString invst_desc;
    Currency ent_value_own, ent_value_del, ent_value_agr, Suma;
    Currency FunValueOwn, FunValueDel, FunValueAgr, FunSuma;
    Currency SubValueOwn, SubValueDel, SubValueAgr, SubSuma;
    Currency GrpValueOwn, GrpValueDel, GrpValueAgr, GrpSuma;
    bool ParVisible = false;
    bool SubVisible = false;
    bool FunVisible = false;
    // The bare paragraph symbol (without the suffix) and the suffix as a number, for the
    // break-down queries.
    QString parSymbolOnly;
    int sufixNumber = 0;
};

struct FeedOptions {
    bool outlays = false;
    bool newClassification = false;
    bool perUnitReports = false;
    bool hideZero = false;
    bool showOwn = false, showDel = false, showAgr = false, showTotal = false;
    bool showEmptySubFunctions = false;
    bool sumAllParagraphs = false;
};

inline const QString CapitalOutlays = QStringLiteral("Wydatki majątkowe");
inline const QString CurrentOutlays = QStringLiteral("Wydatki bieżące");

// Every row of the query, then marked; at least one (empty) row.
std::vector<planReportRow> loadPlanRows(db::Connection& c, const Query& q, const FeedOptions& o,
                                        const std::vector<groupRecord>& paragraphGroups);
// Steps after loading: zero rows hidden, heading marks, counted amounts.
void markPlanRows(std::vector<planReportRow>& rows, const FeedOptions& o);

}  // namespace planreports
