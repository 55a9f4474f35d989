#pragma once

#include "planreports/PlanReportQueries.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct AppState;
namespace db {
class Connection;
}

// What the plan report prints under a paragraph line (its amounts by tasks, units or
// resolutions) or under a paragraph or rozdział line (its schedule by period), and the
// queries of those lines. Each query takes the position's symbols as values.
namespace planreports {

// One paragraph line of the report, as the break-downs read it.
struct Position {
    QString paragraph;     // the bare symbol, three characters
    QString subFunction;   // rozdział symbol
    int sufix = 0;
    std::int32_t unitId = 0;
};

struct BreakdownContext {
    bool outlays = false;
    JetDate dateTo;
    std::int32_t budgetId = 0;
    std::int32_t sessionId = 0;
    ClassTables tables;
};

// The classification ids behind the symbols of a report's lines, each table read once
// per report: the year's tables have no index on their symbols, and a symbol may name
// more than one row.
class SymbolIds {
public:
    SymbolIds(db::Connection& c, const ClassTables& tables);
    const db::Params& paragraphs(const QString& symbol);
    const db::Params& subFunctions(const QString& symbol);

    struct Row {
        QByteArray symbol;  // UTF-8, as the collation compares it
        db::Value id;
    };

private:
    struct Table {
        QString sql;
        bool read = false;
        std::vector<Row> rows;  // in the order of the symbols' collation
        QHash<QString, db::Params> known;
    };
    const db::Params& lookUp(Table& t, const QString& symbol);
    db::Connection& c_;
    Table paragraphs_, subFunctions_;
};

// Every break-down line: tsk_name, itm_value_own, itm_value_del, itm_value_agr, suma; the
// break-down by resolutions gives bl_number and bl_date in place of tsk_name, which
// rptDetails prints as their resolutionLine.
Query tasksBreakdown(const Position& p, const BreakdownContext& c);
Query unitsBreakdown(const Position& p, const BreakdownContext& c);
Query unitResolutionsBreakdown(const Position& p, const BreakdownContext& c);
Query resolutionsBreakdown(const Position& p, const BreakdownContext& c, SymbolIds& ids);
// The break-downs' statements to one read transaction (report::Report::readsPerTransaction).
constexpr int BreakdownReadsPerTransaction = 100;

// "12/2005 (2005-03-01)": a resolution's number and date as its line prints them, an
// empty part for a missing one.
QString resolutionLine(const db::Value& number, const db::Value& date);

// The resolution lines of one report, each made once: the same resolutions come under
// every paragraph line.
class ResolutionLines {
public:
    QString line(const db::Value& number, const db::Value& date);

private:
    // The number's text and the day (null: none) are all a line shows.
    QHash<std::pair<QString, std::int64_t>, QString> made_;
};

// The schedule of a position: period and value. paragraph as the report prints it (with
// its suffix where it shows one), empty for a whole rozdział; period "Data", "Miesiąc"
// or "Kwartał".
Query scheduleQuery(const QString& period, const QString& paragraph, const QString& subFunction,
                    const BreakdownContext& c);

// The five columns of the report's grid as the settings give them.
struct ColumnGrid {
    std::array<int, 5> widths{};
    std::array<int, 5> lefts{};
};
ColumnGrid columnGrid(const AppState& app);

}  // namespace planreports

// The break-down under a paragraph line: a caption and one line per task, unit or
// resolution, bound to the query the plan report sets for each line. resolutions: the
// lines are those of resolutionsBreakdown.
class rptDetails : public report::Report {
public:
    explicit rptDetails(AppState& app, bool resolutions = false);

private:
    AppState& app_;
    bool resolutions_;
    planreports::ResolutionLines lines_;
    planreports::ColumnGrid grid_;
};

// The schedule under a paragraph or rozdział line: the period caption and one line per
// period with its sum.
class rptSchDetails : public report::Report {
public:
    explicit rptSchDetails(AppState& app);

private:
    AppState& app_;
    planreports::ColumnGrid grid_;
};
