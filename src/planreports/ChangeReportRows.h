#pragma once

#include "planreports/PlanReportQueries.h"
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

struct changeReportRow {
    QString fun_symbol, fun_desc;
    QString sub_symbol, sub_desc;
    QString par_symbol;  // with the suffix digit where it applies
    QString par_desc;
    QString sufix;
    QString grp_desc;
    QString invst_desc;
    Currency ent_value_own0, ent_value_del0, ent_value_agr0, suma0;
    Currency ent_value_own1, ent_value_del1, ent_value_agr1, suma1;
    Currency difOwn, difDel, difAgr, difSuma;
    // The counted copies: [0] before, [1] after, [2] difference; own, del, agr, total.
    Currency Fun[3][4], Sub[3][4], Grp[3][4];
    bool ParVisible = false;
    bool SubVisible = false;
    bool FunVisible = false;
    QString parSymbolOnly;
    int sufixNumber = 0;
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
