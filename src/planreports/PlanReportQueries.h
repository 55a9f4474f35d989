#pragma once

#include "platform/db/JetDate.h"
#include "platform/db/Value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// The SQL of the plan reports and of the options window's lists, and the per-run
// selection store. A query is built with its values beside it, never spliced into its
// text: classification symbols come from dictionaries the clerks type in.
namespace planreports {

// A statement and the values of its '?' marks, in order.
struct Query {
    QString sql;
    db::Params params;
};

// The year's classification tables of the open budget (program names, never typed).
struct ClassTables {
    QString functions = QStringLiteral("Functions2");
    QString subFunctions = QStringLiteral("subFunctions2");
    QString paragraphs = QStringLiteral("paragraphs2");
};

// Codes of the lists in selectedItems.
namespace tab {
enum : int { SubFunctions = 2, Paragraphs = 3, Tasks = 4, Units = 5, Groups = 6, Bills = 8 };
}

enum class PlanQueryKind { Plain, TaskBasis, UnitBasis, PerUnit, ChangeResolution, ChangeTasks, ChangeUnits, ChangePlain };

// What the options window tells the builder.
struct PlanChoice {
    bool plan = true;                 // "Układ wykonawczy"; false: "Raport pokazujący zmiany"
    bool resolutionChange = false;    // "Raport pokazujący zwiąkszenia i zminejszenia"
    bool showTasks = false;
    bool showUnits = false;
    int optTasks = 0;                 // the selected task option
    int optUnits = 0;                 // the selected unit option
    bool groupParagraphs = false;
    bool groupInvest = false;
    bool outlays = false;
    JetDate toDate;                   // "Stan na dzień"
    std::int32_t budgetId = 0;
    std::int32_t sessionId = 0;
    ClassTables tables;
};

PlanQueryKind choosePlanQuery(const PlanChoice& c);
// The text put in ORDER BY between the rozdział and the paragraph symbol.
QString groupingPrefix(bool groupParagraphs, bool groupInvest);
// The plan query of the kind (one of the four plan kinds).
Query planQuery(PlanQueryKind kind, const PlanChoice& c);

// The lists of the options window.
struct Resolution {
    std::int32_t id = 0;
    QString number;
    JetDate date;
};
struct ListRow {
    std::int32_t id = 0;
    QString symbol;  // paragraph, dział, rozdział symbol; unit or task symbol ("" when none)
    QString text;    // description or name
    std::int32_t parent = 0;  // rozdziały: their dział
};
struct FormatRow {
    std::int32_t id = 0;
    QString name;
    bool isDefault = false;
};

// The budget's resolutions, newest first (then by number, descending).
std::vector<Resolution> readResolutions(db::Connection& c, std::int32_t budgetId);
// "XII/85/2004 (2004-06-30)".
QString resolutionItemText(const Resolution& r);
std::vector<ListRow> readParagraphs(db::Connection& c, const ClassTables& t, std::int32_t budgetId, bool outlays);
std::vector<ListRow> readFunctions(db::Connection& c, const ClassTables& t, std::int32_t budgetId, bool outlays);
std::vector<ListRow> readSubFunctions(db::Connection& c, const ClassTables& t, std::int32_t budgetId, bool outlays);
std::vector<ListRow> readUnits(db::Connection& c);
std::vector<ListRow> readTasks(db::Connection& c, std::int32_t budgetId, bool outlays);
// Every row of userFormats, in the order the table gives them.
std::vector<FormatRow> readFormats(db::Connection& c);

// The selection store of one run: every tick is written at once.
class SelectionStore {
public:
    SelectionStore(db::Connection& c, std::int32_t sessionId, ClassTables tables, std::int32_t budgetId, bool outlays)
        : c_(c), session_(sessionId), t_(std::move(tables)), budget_(budgetId), outlays_(outlays)
    {
    }

    // One row of a list: one delete and, when ticked, one insert.
    void tick(int code, std::int32_t id, bool ticked);
    // A dział: every rozdział of it in the year's table.
    void tickFunction(std::int32_t funId, bool ticked);
    // The select-all buttons: the code's rows replaced by the whole set of the list.
    void selectAllParagraphs();
    void selectAllSubFunctions();
    void selectAllUnits();
    void selectAllTasks();
    void clear(int code);
    // Every row of the session, whatever list wrote it.
    void clearSession();

    std::vector<std::int32_t> stored(int code) const;

private:
    db::Connection& c_;
    std::int32_t session_;
    ClassTables t_;
    std::int32_t budget_;
    bool outlays_;
};

}  // namespace planreports
