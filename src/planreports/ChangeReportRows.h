#pragma once

#include "planreports/PlanReportQueries.h"
#include "planreports/ReportLines.h"
#include "platform/db/Currency.h"

#include <QString>
#include <vector>

struct groupRecord;
namespace db {
class Connection;
class Recordset;
}

// The rows of the change report between two dates as the layout hands them to the engine:
// loaded from the report query at once, then marked (which lines print, which amounts count).
namespace planreports {

struct changeReportRow : reportLine {
    Currency ent_value_own0, ent_value_del0, ent_value_agr0, suma0;
    Currency ent_value_own1, ent_value_del1, ent_value_agr1, suma1;
    Currency difOwn, difDel, difAgr, difSuma;
    // The counted copies: [0] before, [1] after, [2] difference; own, del, agr, total.
    Currency Fun[3][4], Sub[3][4], Grp[3][4];
};

struct ChangeFeedOptions {
    bool outlays = false;
    bool newClassification = false;
    bool changedOnly = false;
    bool showOwn = false, showDel = false, showAgr = false, showTotal = false;
    bool showEmptySubFunctions = false;
    bool groupParagraphs = false;
    bool sumAllParagraphs = false;
};

// Every row of the query, then marked; at least one (empty) row. A Null text reads as
// empty and a Null amount or group as 0, so a row never stops the loading halfway.
std::vector<changeReportRow> loadChangeRows(db::Recordset& rs, const ChangeFeedOptions& o,
                                            const std::vector<groupRecord>& paragraphGroups);
std::vector<changeReportRow> loadChangeRows(db::Connection& c, const Query& q, const ChangeFeedOptions& o,
                                            const std::vector<groupRecord>& paragraphGroups);
// Steps after loading: lines hidden, heading marks, counted amounts.
void markChangeRows(std::vector<changeReportRow>& rows, const ChangeFeedOptions& o);

}  // namespace planreports
