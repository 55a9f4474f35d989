#pragma once

#include "planreports/PlanReportQueries.h"
#include "planreports/ReportLines.h"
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

struct planReportRow : reportLine {
    QString unitName;
    QString unitSymbol;
    std::int32_t unitId = 0;
    Currency ent_value_own, ent_value_del, ent_value_agr, Suma;
    Currency FunValueOwn, FunValueDel, FunValueAgr, FunSuma;
    Currency SubValueOwn, SubValueDel, SubValueAgr, SubSuma;
    Currency GrpValueOwn, GrpValueDel, GrpValueAgr, GrpSuma;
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

// Every row of the query, then marked; at least one (empty) row.
std::vector<planReportRow> loadPlanRows(db::Connection& c, const Query& q, const FeedOptions& o,
                                        const std::vector<groupRecord>& paragraphGroups);
// Steps after loading: zero rows hidden, heading marks, counted amounts.
void markPlanRows(std::vector<planReportRow>& rows, const FeedOptions& o);

}  // namespace planreports
