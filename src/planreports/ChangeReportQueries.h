#pragma once

#include "planreports/PlanReportQueries.h"

// The queries of the change reports: the state of each position at two dates, and the
// increases and decreases made by one resolution with the totals after it. Every value
// (dates, ids, session, side) goes in as a bound parameter.
namespace planreports {

struct ChangeDates {
    JetDate from;               // "Od daty": the before state
    JetDate to;                 // "do daty": the after state, and the rows
    std::int32_t billId = 0;    // the resolution of the one-resolution report
};

// The change query of the kind (ChangePlain, ChangeTasks, ChangeUnits, ChangeResolution).
// The before and after sums are each computed once per position and joined to the rows;
// a position without amounts up to a date gets empty sums there.
Query changeQuery(PlanQueryKind kind, const PlanChoice& c, const ChangeDates& d);

// The break-down under one paragraph line: its ticked tasks (or, with units, its ticked
// units) with their amounts at both dates. par is the paragraph without its suffix.
struct ChangeBreakdownContext {
    bool outlays = false;
    JetDate from, to;
    std::int32_t budgetId = 0;
    std::int32_t sessionId = 0;
};
Query changeTasksBreakdown(const QString& par, const QString& sub, int sufix, const ChangeBreakdownContext& c);
Query changeUnitsBreakdown(const QString& par, const QString& sub, int sufix, const ChangeBreakdownContext& c);

}  // namespace planreports
