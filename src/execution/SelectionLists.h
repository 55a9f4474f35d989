#pragma once

#include <QString>
#include <cstdint>
#include <set>
#include <vector>

struct AppState;

namespace db {
class Connection;
}

// The ticked rozdziały (tabId 2) and paragraphs (tabId 3) of the execution report, kept
// as this session's selectedItems rows, on the options window's own connection. Every
// change deletes the rows it is about to write first, so a position never has two rows.
namespace execution {

struct ParagraphRow {
    std::int32_t id = 0;
    QString symbol;
    QString desc;
};

struct FunctionRow {
    std::int32_t id = 0;
    QString symbol;
    QString desc;
};

struct SubFunctionRow {
    std::int32_t id = 0;
    std::int32_t function = 0;
    QString symbol;
    QString desc;
};

enum : int { SubFunctionTab = 2, ParagraphTab = 3 };

class Selection {
public:
    Selection(const AppState& app, db::Connection& c, bool outlays);

    // The lists, withdrawn rows included, in symbol order.
    std::vector<ParagraphRow> paragraphs();
    std::vector<FunctionRow> functions();
    std::vector<SubFunctionRow> subFunctions();

    void tickParagraph(std::int32_t parId, bool ticked);
    void selectAllParagraphs();
    void unselectAllParagraphs();

    void tickSubFunction(std::int32_t subId, bool ticked);
    // Every rozdział of the dział, ticked or not.
    void tickFunction(std::int32_t funId, bool ticked);
    void selectAllSubFunctions();
    void unselectAllSubFunctions();

    // The session's rows of one kind anew: exactly these ids.
    void replace(int tabId, const std::set<std::int32_t>& ids);
    std::multiset<std::int32_t> rows(int tabId);

private:
    const AppState& app_;
    db::Connection& c_;
    bool outlays_;
};

}  // namespace execution
