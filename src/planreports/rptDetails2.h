#pragma once

#include "platform/db/Currency.h"
#include "platform/db/Value.h"
#include "platform/report/Report.h"

#include <array>
#include <vector>

struct AppState;

// The tasks or units under a paragraph line of the change report, with the three blocks
// of the parent's line. Run once per paragraph line: each run loads the query the parent
// left in rptSettings.detailSql (with its values) and empties it; no line at all when it
// finds no row.
class rptDetails2 : public report::Report {
public:
    explicit rptDetails2(AppState& app);

    // The values of the query put in rptSettings.detailSql.
    void setParams(db::Params params) { params_ = std::move(params); }

    struct detailRow {
        QString name;
        QString symbol;
        Currency own0, del0, agr0, tot0, own1, del1, agr1, tot1, own2, del2, agr2, tot2;
    };
    const std::vector<detailRow>& rows() const { return rows_; }

private:
    void ReportStart();
    void InitArray();

    AppState& app_;
    db::Params params_;
    std::vector<detailRow> rows_;
    std::size_t currentRow_ = 0;
    bool noDetailRows_ = false;
    bool layoutArranged_ = false;
    bool fieldsDeclared_ = false;
    std::array<int, 5> colWidths_{};
    std::array<int, 5> colLefts_{};
    int blockWidth_ = 0;
};
