#pragma once

#include "planreports/LayoutParts.h"
#include "planreports/PlanBreakdowns.h"
#include "planreports/PlanReportRows.h"
#include "platform/report/Report.h"

#include <array>
#include <memory>
#include <optional>

struct AppState;

// The plan of incomes or outlays as at a date: działy, rozdziały and paragraphs with the
// sums of every heading line before its rows, optionally by current/capital outlays and
// by groups of paragraphs, or one budget per subordinate unit. Fed unbound from rows
// loaded at start (PlanReportRows); reads rptSettings, rptStyles and the paragraph groups
// as they stand when the viewer runs it. Run once.
class rptReport1 : public report::Report {
public:
    // query: the report's rows (rptSettings.sqlText with its values).
    rptReport1(AppState& app, planreports::Query query, bool hideAllParagraphs);

    static inline const QString CreditLine = layoutparts::CreditLine;

    const std::vector<planreports::planReportRow>& rows() const { return rows_; }
    const std::array<int, 5>& colLefts() const { return colLefts_; }
    const std::array<int, 5>& colWidths() const { return colWidths_; }

private:
    void build();
    void markUnitBreak(bool breaks);
    void ReportStart();
    void arrangeControls(int kind);
    void fetch(bool& eof);
    report::Section& sectionOfKind(int kind);
    planreports::BreakdownContext breakdownContext() const;
    // The lines break down by the budget's resolutions (resolutionsBreakdown), whatever else
    // is asked for beside.
    bool printsResolutions() const;
    // The break-down or schedule of the paragraph line being formatted.
    void setBreakdownQuery(report::Control& holder);

    AppState& app_;
    planreports::Query query_;
    bool hideAllParagraphs_;
    std::vector<planreports::planReportRow> rows_;
    std::unique_ptr<planreports::SymbolIds> symbolIds_;
    std::size_t currentRow_ = 0;
    std::array<bool, 5> showColumn_{};
    std::array<int, 5> colWidths_{};
    std::array<int, 5> colLefts_{};
    bool showPageHeader_ = false;
    bool reportFooterPrinted_ = false;
    bool lastSubVisible_ = false;
};
