#pragma once

#include "planreports/ChangeReportRows.h"
#include "planreports/LayoutParts.h"
#include "platform/report/Report.h"

#include <array>
#include <functional>
#include <memory>

class rptDetails2;

struct AppState;
namespace db {
class Recordset;
}

// The changes of the plan of incomes or outlays between two dates: działy, rozdziały and
// paragraphs as one wide table of three blocks (the state at "Od daty", at "do daty" and
// the difference), optionally by current/capital outlays and by groups of paragraphs.
// Fed unbound from rows loaded at start (ChangeReportRows). Every handler reports its own
// failure and the report goes on with what it had done. Run once.
class rptReport2 : public report::Report {
public:
    rptReport2(AppState& app, planreports::Query query, bool hideAllParagraphs);

    static inline const QString CreditLine = layoutparts::CreditLine;
    static inline const QString ErrorText = QStringLiteral("Wystąpił błąd podczas generowania raportu, procedura: ");

    const std::vector<planreports::changeReportRow>& rows() const { return rows_; }
    const std::array<int, 5>& colLefts() const { return colLefts_; }
    const std::array<int, 5>& colWidths() const { return colWidths_; }
    int blockWidth() const { return blockWidth_; }

private:
    void build();
    void ReportStart();
    void InitArray(db::Recordset& result);
    void SetReportSettings();
    void arrangeControls(int kind);
    void placeBlockCaptions(report::Section& s, const char* before, const char* after, const char* change);
    void fetch(bool& eof);
    // The break-down query of the paragraph line being formatted, for the sub-report.
    void setBreakdownQuery();
    report::Section& sectionOfKind(int kind);
    // Runs a handler, showing its failure under its name.
    void guarded(const char* procedure, const std::function<void()>& body);

    AppState& app_;
    planreports::Query query_;
    bool hideAllParagraphs_;
    std::vector<planreports::changeReportRow> rows_;
    std::size_t currentRow_ = 0;
    std::array<bool, 5> showColumn_{};
    std::array<int, 5> colWidths_{};
    std::array<int, 5> colLefts_{};
    int blockWidth_ = 0;
    bool showPageHeader_ = false;
    bool lastSubVisible_ = false;
    std::shared_ptr<rptDetails2> details_;
};
