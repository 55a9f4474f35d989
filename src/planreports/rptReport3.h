#pragma once

#include "planreports/LayoutParts.h"
#include "platform/db/Currency.h"
#include "platform/report/Report.h"

#include <array>

struct AppState;

// The decreases and increases one resolution makes to the plan, with the amounts before
// and after it: one line per entry under its dział and rozdział (optionally under its
// current/capital kind and group). Bound: the engine reads the resolution query itself;
// the amount before of each line is worked out from what the line shows. Run once.
class rptReport3 : public report::Report {
public:
    rptReport3(AppState& app, const QString& sql, const db::Params& params);

    static inline const QString CreditLine = layoutparts::CreditLine;

    // An amount as the engine printed it ("1 150,00", "- 30,00"); 0 when it is no number.
    static Currency textToAmount(const QString& text);

private:
    void build();
    void ReportStart();
    void arrangeControls(int kind);
    // The amount before of a line: after + |decreases| - |increases|, as shown.
    void amountBefore(report::Section& s, const char* base);

    AppState& app_;
    std::array<int, 2> colWidths_{};
    std::array<int, 2> colLefts_{};
    bool showPageHeader_ = false;
};
