#pragma once

#include "entries/EntryList.h"

#include <QString>
#include <cstdint>

struct AppState;
namespace db {
class Connection;
}

// The statements of the entry editor: its list, its choosers, and the deletion (the breakdown
// rows a paragraf has in the resolution, and the removal of the entry with them). Table names
// come only from the fixed set of the classification's generations; values are bound.
namespace entries {

// One row per entry of a resolution on a side (parameters: the side, the resolution), with
// its position's symbols and descriptions, in dział, rozdział, paragraf and suffix order.
QString entryListQuery(const AppState& app);
// Every dział of the year; every paragraf of a side (parameter: the side).
QString functionsQuery(const AppState& app);
QString paragraphsQuery(const AppState& app);

struct Breakdown {
    bool tasks = false;  // task rows of tasks on the editor's side
    bool units = false;
};

Breakdown countBreakdown(db::Connection& data, const ParKey& position, std::int32_t billId, std::int16_t outlays);

// The question before a paragraf with breakdown rows is deleted; empty when it has none.
QString breakdownQuestion(const Breakdown& b);

// Deletes the entry, its task rows (of the side's tasks only) and its unit rows, all or
// nothing. The paragraf's schedule stays.
void deleteEntry(db::Connection& data, std::int32_t entId, const ParKey& position, std::int32_t billId,
                 std::int16_t outlays);

}  // namespace entries
