#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

struct AppState;
struct paragraphRecord;
struct subFunctionRecord;

// The three amounts of an entry: own tasks, delegated tasks, agreements.
struct EntryAmounts {
    Currency own;
    Currency del;
    Currency agr;

    // The three together, or nullopt where the sum passes the amounts' range (taken whole,
    // so that a large own amount and a negative agreement that cancel out still fit).
    std::optional<Currency> checkedTotal() const
    {
        const __int128 sum = __int128(own.units()) + del.units() + agr.units();
        if (sum > std::numeric_limits<std::int64_t>::max() || sum < std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        return Currency::fromUnits(std::int64_t(sum));
    }
    // The same sum where a figure past the range cannot be shown at all (a report's line):
    // throws std::overflow_error ("Przepełnienie"), as the engine's own Sum does, rather
    // than print a total wrapped round.
    Currency exactTotal() const
    {
        if (const std::optional<Currency> sum = checkedTotal())
            return *sum;
        throw std::overflow_error("Przepełnienie");
    }
};

// Writes a resolution's amounts for one position (paragraph, rozdział, suffix, side):
// finds the one billEntries row of the position in the resolution or adds it, replaces
// (overwrite) or adds to its three amounts, and brings the open budget's entries in memory
// into step. Returns the entry's ent_id, 0 when nothing was written.
//
// Several running copies may share the file: a row that another copy adds between the
// find and the add (the unique key of the position refuses the second) is found again and
// added to; amounts that another copy changes meanwhile are read again before they are
// added to, so that neither copy's amounts are lost.
std::int32_t addItemToDatabase(AppState& app, const paragraphRecord& paragraph, const subFunctionRecord& subFunction,
                               std::int16_t sufix, const EntryAmounts& amounts, std::int32_t billId,
                               std::int16_t outlays, JetDate billDate, bool overwrite);

// The same, running betweenFindAndAdd after a find that found no row and before the add:
// the moment at which another copy may add the same position (tests play that copy).
std::int32_t addItemToDatabase(AppState& app, const paragraphRecord& paragraph, const subFunctionRecord& subFunction,
                               std::int16_t sufix, const EntryAmounts& amounts, std::int32_t billId,
                               std::int16_t outlays, JetDate billDate, bool overwrite,
                               const std::function<void()>& betweenFindAndAdd);
