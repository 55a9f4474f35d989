#pragma once

#include "execution/ExecutionQueries.h"
#include "platform/db/Currency.h"
#include "platform/report/Report.h"
#include "library/RptSettings.h"

#include <QString>
#include <memory>
#include <vector>

struct AppState;

namespace db {
class Connection;
class Recordset;
}

// The printed execution report as at one date: plan, execution and the percentage of
// execution by dział, rozdział and paragraf, with their totals and the report's.
namespace execution {

// One row of the one-date query as the layout reads it (Null amounts as 0).
struct ResultRow {
    QString fun_symbol, fun_desc, sp_sub, sub_desc, sp_par, par_desc, sp_sufix;
    bool isParVisible = true;
    Currency sp_Pown, sp_Pdel, sp_Pagr, sp_own, sp_del, sp_agr;
};

std::vector<ResultRow> readResult(db::Recordset& rs);

// One element of the row list: what each row shows and adds to its groups.
struct executionRowRecord {
    QString fun_symbol, fun_desc, sub_symbol, sub_desc, par_symbol, par_desc;
    Currency ent_value_pl, ent_value_sp;
    Currency FunValuepl, FunValuesp, SubValuepl, SubValuesp;
    bool ParVisible = false;
    bool SubVisible = false;
    bool FunVisible = false;
};

struct LoadOptions {
    bool suffixInSymbol = true;  // outlays, or incomes of the new classification
    bool showEmptySubFunctions = false;
    bool sumAllParagraphs = false;
};

// The row list: one element per result row (one empty element when there is none), with
// the group headers that print and the amounts each row adds to its groups.
std::vector<executionRowRecord> loadRows(const std::vector<ResultRow>& result, const LoadOptions& options);

// Column edges, twips: W is the text column's width when the text column is shown.
struct Columns {
    int W = 0;
    int left(int column) const;
    int width(int column) const;
    int rightEdge() const { return 6252 + W; }
    int printWidth() const { return 6352 + W; }
};

// The page turns to landscape when the columns do not fit between the margins.
bool needsLandscape(int paperWidth, int leftMargin, int rightMargin, const Columns& columns);

// The percentage box of a band from the texts of its plan and execution boxes.
QString percentText(const QString& planText, const QString& executionText, const QString& format, const QString& mark);

inline const QString GroupPercentFormat = QStringLiteral("# ##0.00%");
inline const QString RowPercentFormat = QStringLiteral("0.00%");
inline const QString NoPlanMark = QStringLiteral("-!-      ");

class rptReportSP : public report::Report {
public:
    // The settings and styles are copied when the layout is made; the query's rows are
    // read on the settings' connection when the report starts.
    rptReportSP(const rptSettingsRecord& settings, const rptStylesArray& styles, bool newClassification, Query query);

    const std::vector<executionRowRecord>& rowList() const { return rows_; }
    Columns columns() const { return columns_; }

private:
    void ActiveReport_ReportStart();
    void build();
    void placeColumns();
    void applyStyles();

    rptSettingsRecord settings_;
    rptStylesArray styles_;
    bool newClassification_;
    Query query_;
    Columns columns_;
    std::vector<executionRowRecord> rows_;
    std::size_t counter_ = 0;
};

}  // namespace execution
