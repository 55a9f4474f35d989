#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AppState;
struct paragraphRecord;
struct subFunctionRecord;
struct functionRecord;

// One billEntries row of the open budget, with its dział and its resolution's date.
struct budArrEntry {
    std::int32_t ent_id = 0;
    std::int32_t ent_par = 0;
    std::int32_t ent_sub = 0;
    std::int32_t sub_function = 0;  // the dział's fun_id
    std::int16_t ent_sufix = 0;
    std::int32_t ent_bill = 0;
    Currency ent_value_own;
    Currency ent_value_del;
    Currency ent_value_agr;
    std::int16_t ent_type = 0;
    bool ent_outlay = false;  // true: outlays, false: incomes
    JetDate bl_date;
};

// The open budget's entries in memory, findable by ent_id, and the state of a position as
// of a date: the sum of the three amounts of every entry whose resolution is dated on or
// before that date (time of day included).
//
// The entry editor asks for one position after another at the same date, so the sums of
// every position as of the last date asked are kept; a change of an element adjusts them,
// so they never go stale. Amounts are summed exactly; a sum outside the Currency range is
// an overflow error.
class BudArr {
public:
    BudArr();
    ~BudArr();
    BudArr(const BudArr&) = delete;
    BudArr& operator=(const BudArr&) = delete;

    void clear();
    void reserve(std::size_t entries);

    // The entries in the order loaded or added, from 0 (no unused elements are kept).
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const budArrEntry& operator[](std::size_t i) const { return entries_[i]; }
    std::vector<budArrEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<budArrEntry>::const_iterator end() const { return entries_.end(); }

    // The element of an entry, or nullptr when the entry is not held (ids are unique).
    const budArrEntry* find(std::int32_t entId) const;

    // A new entry at the end; its ent_id must not be held yet.
    void append(const budArrEntry& entry);
    // Gives the element of entry.ent_id every member of entry; false when none is held.
    bool replace(const budArrEntry& entry);
    // A deleted entry keeps its element, with its three amounts 0; false when none is held.
    bool zeroAmounts(std::int32_t entId);

    // The sums. Side: -1 outlays, 0 incomes (any other value matches no entry).
    Currency funValue(std::int32_t funId, std::int16_t outlays, JetDate toDate) const;
    Currency subFunValue(std::int32_t subId, std::int16_t outlays, JetDate toDate) const;
    Currency parValue(std::int32_t parId, std::int16_t sufix, std::int32_t subId, JetDate toDate) const;
    Currency budValue(std::int16_t outlays, JetDate toDate) const;

    // The same sums by a scan of every element, as a check of the kept sums.
    enum class Key { Fun, SubFun, Par, Bud };
    Currency scanValue(Key key, std::int32_t id, std::int32_t subId, std::int16_t sideOrSufix, JetDate toDate) const;

    // Bytes held for the entries and their index (not the kept sums).
    std::size_t memoryBytes() const;

private:
    struct Sums;
    const Sums* sumsAsOf(JetDate toDate) const;
    void adjustSums(const budArrEntry& entry, int sign) const;
    void indexInsert(std::uint32_t position);
    void rehash(std::size_t capacity);

    std::vector<budArrEntry> entries_;
    // Open addressing over ent_id: position + 1 of the entry, 0 for a free slot.
    std::vector<std::uint32_t> slots_;
    mutable std::unique_ptr<Sums> sums_;
};

// Rebuilds the open budget's entries from the database (the rozdział table named in the
// state gives each entry its dział; an entry of a rozdział not in that table is not held).
// False when an entry could not be read (the error was shown): memory then holds less.
bool updateBudArr(AppState& app, std::int32_t budgetId);

Currency getFunValue(const AppState& app, const functionRecord& fun, std::int16_t outlays, JetDate toDate);
Currency getSubFunValue(const AppState& app, const subFunctionRecord& subFun, std::int16_t outlays, JetDate toDate);
Currency getParValue(const AppState& app, const paragraphRecord& par, std::int16_t sufix,
                     const subFunctionRecord& subFun, JetDate toDate);
Currency getBudValue(const AppState& app, std::int16_t outlays, JetDate toDate);
