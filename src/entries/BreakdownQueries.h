#pragma once

#include "entries/Breakdown.h"
#include "platform/db/JetDate.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The statements of the task and unit split in the entry editor. A task row (items) has no
// side of its own: its side is its task's. A unit row carries its side (utm_outlays).
// Every value is bound.
namespace entries {

struct BreakdownScope {
    std::int32_t billId = 0;
    JetDate billDate;  // the figures after changes count the resolutions dated up to it
    std::int32_t budgetId = 0;
    std::int16_t outlays = 0;  // -1 outlays, 0 incomes
};

// Every task (unit) of the side with a row at the position in any resolution of the budget,
// by id.
std::vector<BreakdownRow> loadBreakdown(db::Connection& data, BreakdownKind kind, const BreakdownScope& s,
                                        const ParKey& position);

// This resolution's amounts of the side's tasks (units) summed per position and, from the
// same rows, what colourSums gives for the kind's view.
struct SplitSums {
    QHash<QString, EntryAmounts> sums;
    QHash<QString, Currency> colours;
};
SplitSums loadSplitSums(db::Connection& data, BreakdownKind kind, std::int32_t billId, std::int16_t outlays);

// The breakdown of every paragraf of the resolution in a view ("Z" tasks of the side, "J"
// units still in the dictionary, "H" every instalment of the side's schedules), keyed as the
// paragraf rows of the entry list; positions without rows are missing.
QHash<QString, Currency> colourSums(db::Connection& data, const QString& view, std::int32_t billId,
                                    std::int16_t outlays);

// The choosers: the budget's tasks of the side by name; the units whose years name the
// budget year, or have none, by name.
struct Choice {
    std::int32_t id = 0;
    QString name;
    QString symbol;
};
std::vector<Choice> taskChoices(db::Connection& data, std::int32_t budgetId, std::int16_t outlays);
std::vector<Choice> unitChoices(db::Connection& data, int budgetYear);

// This resolution's amounts of one task (unit) at a position.
EntryAmounts rowAmounts(db::Connection& data, BreakdownKind kind, const ParKey& p, std::int32_t id,
                        std::int32_t billId, std::int16_t outlays);

// Deletes this resolution's rows of one task (unit) at a position; returns what they held.
Currency deleteRows(db::Connection& data, BreakdownKind kind, const ParKey& p, std::int32_t id,
                    std::int32_t billId, std::int16_t outlays);

// A write of the panel's amounts: the row as it was found and as stored.
struct BreakdownWrite {
    bool found = false;
    EntryAmounts before;  // zeros when there was no row
    EntryAmounts after;
};

// Writes the task's (unit's) amounts at a position of the resolution: a new row as typed, or
// the first row found given the amounts (replace) or the amounts added to the stored ones.
// The addition is made to the amounts as they stand at the write: a change another copy
// makes after the read is read again, never overwritten. proceed sees the write before it is
// made and may refuse it (nothing is written then). Nullopt when refused or when an amount
// would leave the amount range.
std::optional<BreakdownWrite> storeRow(db::Connection& data, BreakdownKind kind, const ParKey& p,
                                       std::int32_t id, std::int32_t billId, std::int16_t outlays,
                                       const EntryAmounts& typed, bool replace,
                                       const std::function<bool(const BreakdownWrite&)>& proceed,
                                       bool* outOfRange = nullptr);

}  // namespace entries
