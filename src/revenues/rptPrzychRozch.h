#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"
#include "platform/db/Value.h"
#include "platform/report/Report.h"

#include <QString>
#include <cstdint>
#include <map>

namespace db {
class Connection;
}
struct rptSettingsRecord;

// The plan of revenues and disbursements as at a date: the report query, and the layout
// that prints it: title and header text, a group line per side with its total, the
// paragraphs, and the balance (revenues less disbursements) under a double rule.
namespace przych {

// One row per paragraph with amounts in resolutions of the budget dated up to the state
// date's day: parp_outlay, parp_symbol, parp_desc, pitm_value (summed), revenues first.
extern const QString PlanSql;
db::Params planParams(JetDate stateDate, std::int32_t budgetId);

}  // namespace przych

class rptPrzychRozch : public report::Report {
public:
    // Reads the number format, query, header text and title of the settings; the query
    // runs on the connection with the given parameters when the report runs.
    rptPrzychRozch(db::Connection& connection, const rptSettingsRecord& settings, db::Params params);

    // Revenues less disbursements of the run; every run starts from nothing, whatever
    // an earlier run of another instance reached.
    Currency balance;

private:
    void ActiveReport_ReportStart();
    void GroupHeader_BeforePrint(report::Section& s);
    void ReportFooter_Format(report::Section& s);

    QString numberFormat_;
    QString headText_;
    QString title_;
    // Each side's total as its group line showed it (a group placed again on a new page
    // gives the same figure, not a second one).
    std::map<bool, Currency> sideTotals_;
};
