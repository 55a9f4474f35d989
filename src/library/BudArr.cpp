/*
 * Holds the open budget's entries in a vector with a hash index over their ids, and answers what a
 * position sums to as of a date. updateBudArr empties the store, sizes it, then reads one row at a
 * time and appends it. The getters at the end pass through BudArr's value methods to sumsAsOf,
 * which builds the totals for a date on the first question and keeps them. Later appends and
 * replacements adjust those totals in place. When a total leaves 64 bits, the questions fall back
 * to scanValue. The const queries still write the kept sums, so two threads must not ask at once.
 */
#include "library/BudArr.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/FieldRead.h"
#include "platform/errortrap/ErrorTrap.h"

#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

namespace {

constexpr const char* Module = "modLibrary.bas";

// T stands for the year's rozdział table, which gives each entry its dział; an entry whose
// rozdział is not in it is left out by the inner join.
const QString SelectEntries = QStringLiteral(
    "SELECT billEntries.*, %1.sub_function, bills.bl_date, bills.bl_number "
    "FROM (%1 INNER JOIN billEntries ON %1.sub_id = billEntries.ent_sub) INNER JOIN "
    "bills ON billEntries.ent_bill = bills.bl_id "
    "WHERE (((bills.bl_budget)=?))");

// Only sizes the array; the join to the rozdział table is left out, so it may count more.
const QString CountEntries = QStringLiteral(
    "SELECT Count(*) FROM billEntries INNER JOIN bills ON billEntries.ent_bill = bills.bl_id "
    "WHERE bills.bl_budget=?");

using Wide = __int128;

Wide entryTotal(const budArrEntry& e)
{
    // Widening the first operand makes the whole addition run in 128 bits, so three amounts near
    // the 64-bit limit cannot overflow here; the range is checked later, where a sum is stored or
    // returned.
    return Wide(e.ent_value_own.units()) + e.ent_value_del.units() + e.ent_value_agr.units();
}

Currency toCurrencyChecked(Wide units)
{
    if (units > std::numeric_limits<std::int64_t>::max() || units < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Przepełnienie");
    return Currency::fromUnits(std::int64_t(units));
}

// -1 outlays, 0 incomes; anything else is no side an entry can have.
int sideIndex(std::int16_t flag)
{
    // The result doubles as an index into Sums::bud and compares directly with int(ent_outlay): -1
    // gives 1, 0 gives 0, and 5 gives -1, which callers must reject before indexing.
    return flag == -1 ? 1 : flag == 0 ? 0 : -1;
}

std::uint64_t sideKey(std::int32_t id, bool outlay)
{
    // The side takes the lowest bit: id 7 becomes 15 for outlays and 14 for incomes. Going through
    // uint32 keeps a negative id from spreading its sign over the upper bits.
    return (std::uint64_t(std::uint32_t(id)) << 1) | (outlay ? 1u : 0u);
}

// Unlike the other keys it carries no side, so incomes and outlays that share paragraph, rozdział
// and sufix fall into one sum, just as in the Par case of scanValue.
struct ParKey {
    std::int32_t par;
    std::int32_t sub;
    std::int16_t sufix;
    bool operator==(const ParKey&) const = default;
};

std::uint64_t mix64(std::uint64_t x)
{
    // Each step can be undone, so two different inputs never give the same 64-bit result; keys
    // collide only once the table's mask cuts the hash down.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// The database hands ids out in ascending order and the entries are loaded in that order:
// sixteen consecutive ids share one run of slots (one cache line), and the runs are
// scattered, so that dense ids never pile up into one long cluster.
std::size_t idSlot(std::int32_t entId)
{
    const std::uint32_t id = std::uint32_t(entId);
    // For id 35 the run is chosen by 35 >> 4 = 2 and the place in it by 35 & 15 = 3, so ids 32 to
    // 47 fill one run. The index has at least 16 slots, so the caller's mask keeps these four low
    // bits.
    return std::size_t(mix64(id >> 4) << 4) | (id & 15u);
}

std::uint64_t hashOf(std::uint64_t k) { return mix64(k); }
std::uint64_t hashOf(const ParKey& k)
{
    // The paragraph fills the upper half and the rozdział the lower; the multiplication spreads
    // the short sufix over all 64 bits before it is mixed in. A clash costs only extra probes,
    // since operator== decides the match.
    return mix64((std::uint64_t(std::uint32_t(k.par)) << 32 | std::uint32_t(k.sub))
                 ^ (std::uint64_t(std::uint16_t(k.sufix)) * 0x9e3779b97f4a7c15ULL));
}

bool addChecked(std::int64_t& sum, Wide delta)
{
    // The delta may itself lie outside 64 bits, so the test is made on the wide result; on failure
    // sum keeps its former value.
    const Wide r = Wide(sum) + delta;
    if (r > std::numeric_limits<std::int64_t>::max() || r < std::numeric_limits<std::int64_t>::min())
        return false;
    sum = std::int64_t(r);
    return true;
}

// Sums by key in one flat table (open addressing, linear probing): a question costs one
// memory access in the common case, where chained nodes would cost several.
template <class Key>
class SumTable {
public:
    // The size must be a power of two because probing masks instead of dividing: 100 expected keys
    // give 200, rounded up to 256 slots, and 0 gives 16.
    explicit SumTable(std::size_t expected = 0) { slots_.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * expected))); }

    // Finds the sum of a key, adding it with 0 when new. The reference holds only until the next
    // call, which may move the slots.
    std::int64_t& at(const Key& key)
    {
        // Keeps the table at most half full, which also guarantees the free slot that ends a
        // probe. With 16 slots and 8 keys, 2 * 9 exceeds 16 and the table grows to 32, before the
        // probe because growing moves every slot.
        if (2 * (used_ + 1) > slots_.size())
            grow();
        Slot* s = probe(key);
        if (!s->used) {
            s->used = true;
            s->key = key;
            ++used_;
        }
        return s->sum;
    }

    std::int64_t value(const Key& key) const
    {
        // An unknown key reads as 0 and is not inserted, so questions about positions without
        // entries do not enlarge the table.
        const Slot& s = *probeIn(slots_, key);
        return s.used ? s.sum : 0;
    }

private:
    struct Slot {
        Key key{};
        bool used = false;
        std::int64_t sum = 0;
    };

    // The key's slot, or the free slot where it belongs; the table is never full.
    template <class Table>
    static auto* probeIn(Table& table, const Key& key)
    {
        const std::size_t mask = table.size() - 1;
        // There is no other exit than a match or a free slot, so a full table would loop forever
        // on a missing key.
        for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            auto& s = table[i];
            if (!s.used || s.key == key)
                return &s;
        }
    }
    Slot* probe(const Key& key) { return probeIn(slots_, key); }

    void grow()
    {
        // After the swap old holds the filled slots and slots_ the empty ones. Each key is probed
        // again because the wider mask changes its place; used_ stays, as the keys are the same.
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.used) {
                Slot* t = probe(s.key);
                *t = s;
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace

// The sums of every position as of one date, in ten-thousandths.
struct BudArr::Sums {
    // Only the paragraph table is sized in advance, since it can have as many keys as there are
    // entries; the others start at 16 slots and grow.
    explicit Sums(JetDate asOf, std::size_t entries) : date(asOf), par(entries) {}

    JetDate date;
    // False once a sum left the 64-bit range: each query then scans, and reports the
    // overflow only when its own sum is out of range.
    bool exact = true;
    SumTable<std::uint64_t> fun;
    SumTable<std::uint64_t> sub;
    SumTable<ParKey> par;
    std::array<std::int64_t, 2> bud{0, 0};

    bool add(const budArrEntry& e, Wide amount)
    {
        // The chain stops at the first sum that overflows, leaving the ones before it already
        // changed. A Sums whose add returned false is therefore inconsistent and must be
        // discarded, as both callers do.
        return addChecked(fun.at(sideKey(e.sub_function, e.ent_outlay)), amount)
               && addChecked(sub.at(sideKey(e.ent_sub, e.ent_outlay)), amount)
               && addChecked(par.at(ParKey{e.ent_par, e.ent_sub, e.ent_sufix}), amount)
               && addChecked(bud[e.ent_outlay ? 1 : 0], amount);
    }
};

BudArr::BudArr() = default;
BudArr::~BudArr() = default;

void BudArr::clear()
{
    entries_.clear();
    entries_.shrink_to_fit();
    slots_.clear();
    slots_.shrink_to_fit();
    // Without this, a question at the same date would still be answered from the entries just
    // removed.
    sums_.reset();
}

void BudArr::reserve(std::size_t n)
{
    entries_.reserve(n);
    // The index gets at least two slots per entry: 300 entries give 1024 slots, so append does not
    // rebuild it before the 513th.
    if (slots_.size() < 2 * n)
        rehash(std::bit_ceil(std::max<std::size_t>(16, 2 * n)));
}

std::size_t BudArr::memoryBytes() const
{
    return entries_.capacity() * sizeof(budArrEntry) + slots_.capacity() * sizeof(std::uint32_t);
}

const budArrEntry* BudArr::find(std::int32_t entId) const
{
    // With no slots the mask would wrap round to the largest size_t and the loop would read
    // outside the vector.
    if (slots_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // A free slot proves the id absent, which holds because single entries are never taken out of
    // the index. The pointer returned is good only until an append or clear moves the elements.
    for (std::size_t i = idSlot(entId) & mask; slots_[i] != 0; i = (i + 1) & mask) {
        const budArrEntry& e = entries_[slots_[i] - 1];
        if (e.ent_id == entId)
            return &e;
    }
    return nullptr;
}

void BudArr::rehash(std::size_t capacity)
{
    // The capacity must be a power of two larger than the number of entries, or the masking and
    // the search for a free slot in indexInsert fail.
    slots_.assign(capacity, 0);
    for (std::uint32_t p = 0; p < entries_.size(); ++p)
        indexInsert(p);
}

void BudArr::indexInsert(std::uint32_t position)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = idSlot(entries_[position].ent_id) & mask;
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    // Position 0 is stored as 1 because 0 marks a free slot. Duplicates are not looked for: a
    // second element with the same id would sit further along the probe, and find would go on
    // returning the first.
    slots_[i] = position + 1;
}

void BudArr::append(const budArrEntry& entry)
{
    // Checked before anything changes, so that position + 1 still fits the 32-bit slot.
    if (entries_.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::overflow_error("Przepełnienie");
    entries_.push_back(entry);
    // The entry is already in the vector, so rehash indexes it too and indexInsert belongs only to
    // the other branch. Without a reserve the ninth entry finds 18 > 16 and the index goes to 64
    // slots.
    if (2 * entries_.size() > slots_.size())
        rehash(std::bit_ceil(std::max<std::size_t>(16, 4 * entries_.size())));
    else
        indexInsert(std::uint32_t(entries_.size() - 1));
    adjustSums(entry, +1);
}

bool BudArr::replace(const budArrEntry& entry)
{
    const budArrEntry* found = find(entry.ent_id);
    if (!found)
        return false;
    budArrEntry& element = entries_[std::size_t(found - entries_.data())];
    // The old values must be taken out before they are overwritten, each version under its own
    // date. With sums kept as of 1 March, an entry moved from 28 February to 5 March is subtracted
    // and not added again.
    adjustSums(element, -1);
    element = entry;
    adjustSums(element, +1);
    return true;
}

bool BudArr::zeroAmounts(std::int32_t entId)
{
    const budArrEntry* found = find(entId);
    if (!found)
        return false;
    // Works on a copy because replace needs the old amounts still in the element in order to
    // subtract them.
    budArrEntry e = *found;
    e.ent_value_own = e.ent_value_del = e.ent_value_agr = Currency();
    return replace(e);
}

void BudArr::adjustSums(const budArrEntry& entry, int sign) const
{
    // With no sums kept there is nothing to adjust, as the next question builds them from the
    // entries; an entry dated after the kept date has no part in them.
    if (!sums_ || entry.bl_date > sums_->date)
        return;
    // On an overflow the kept sums are dropped and built again at the next question, which
    // a change may have brought back into range.
    if (!sums_->exact || !sums_->add(entry, sign * entryTotal(entry)))
        sums_.reset();
}

const BudArr::Sums* BudArr::sumsAsOf(JetDate toDate) const
{
    // Only one date is kept, so asking for another walks through all entries again. The pointer
    // returned lasts until the sums are rebuilt or dropped.
    if (sums_ && sums_->date == toDate)
        return sums_.get();
    auto s = std::make_unique<Sums>(toDate, entries_.size());
    for (const budArrEntry& e : entries_) {
        if (e.bl_date <= toDate && !s->add(e, entryTotal(e))) {
            // Replaces the half-added sums with an empty set marked inexact, which is kept, so
            // further questions at this date go straight to the scan instead of repeating the
            // failed build.
            s = std::make_unique<Sums>(toDate, 0);
            s->exact = false;
            break;
        }
    }
    sums_ = std::move(s);
    return sums_.get();
}

Currency BudArr::scanValue(Key key, std::int32_t id, std::int32_t subId, std::int16_t sideOrSufix,
                           JetDate toDate) const
{
    const int side = sideIndex(sideOrSufix);
    // For Par the argument is a sufix, where any value is valid, so only the other keys are tested
    // for a side.
    if (key != Key::Par && side < 0)
        return Currency();
    Wide sum = 0;
    for (const budArrEntry& e : entries_) {
        if (e.bl_date > toDate)
            continue;
        bool match = false;
        switch (key) {
        case Key::Fun: match = e.sub_function == id && int(e.ent_outlay) == side; break;
        case Key::SubFun: match = e.ent_sub == id && int(e.ent_outlay) == side; break;
        case Key::Par: match = e.ent_sub == subId && e.ent_par == id && e.ent_sufix == sideOrSufix; break;
        case Key::Bud: match = int(e.ent_outlay) == side; break;
        }
        if (match)
            sum += entryTotal(e);
    }
    // Only the final sum is checked: amounts that pass the limit on the way and come back, such as
    // a large plus followed by a large minus, still give a result.
    return toCurrencyChecked(sum);
}

Currency BudArr::funValue(std::int32_t funId, std::int16_t outlays, JetDate toDate) const
{
    const int side = sideIndex(outlays);
    if (side < 0)
        return Currency();
    const Sums* s = sumsAsOf(toDate);
    if (!s->exact)
        return scanValue(Key::Fun, funId, 0, outlays, toDate);
    return Currency::fromUnits(s->fun.value(sideKey(funId, side == 1)));
}

Currency BudArr::subFunValue(std::int32_t subId, std::int16_t outlays, JetDate toDate) const
{
    const int side = sideIndex(outlays);
    if (side < 0)
        return Currency();
    const Sums* s = sumsAsOf(toDate);
    if (!s->exact)
        return scanValue(Key::SubFun, subId, 0, outlays, toDate);
    return Currency::fromUnits(s->sub.value(sideKey(subId, side == 1)));
}

Currency BudArr::parValue(std::int32_t parId, std::int16_t sufix, std::int32_t subId, JetDate toDate) const
{
    // No side is tested here, because the sufix, not a side, completes this key.
    const Sums* s = sumsAsOf(toDate);
    if (!s->exact)
        return scanValue(Key::Par, parId, subId, sufix, toDate);
    return Currency::fromUnits(s->par.value(ParKey{parId, subId, sufix}));
}

Currency BudArr::budValue(std::int16_t outlays, JetDate toDate) const
{
    const int side = sideIndex(outlays);
    if (side < 0)
        return Currency();
    const Sums* s = sumsAsOf(toDate);
    if (!s->exact)
        return scanValue(Key::Bud, 0, 0, outlays, toDate);
    return Currency::fromUnits(s->bud[std::size_t(side)]);
}

bool updateBudArr(AppState& app, std::int32_t budgetId)
{
    errortrap::Procedure proc(Module, "Sub updateBudArr");
    // Whether every entry was read: a step that failed and was skipped leaves memory short.
    bool whole = true;
    const auto step = [&](int line, auto&& f) {
        const bool ran = proc.step(line, f);
        whole = whole && ran;
        return ran;
    };
    const bool ran = proc.run([&] {
        app.budArr.clear();
        // The count only saves reallocations, so its failure does not lower whole; append grows
        // the store by itself.
        proc.quietStep(5, [&] {
            app.budArr.reserve(std::size_t(app.dataConnection->scalar(CountEntries, {budgetId}).toLong()));
        });
        db::Recordset rs;
        std::vector<db::Field> f;
        const bool opened = step(10, [&] {
            f.clear();
            // A table name cannot be a bound parameter and goes into the SQL text, so it must pass
            // this check first; the budget id is bound to the question mark.
            if (!isClassificationTable(app.tableSubFunctions))
                throw std::invalid_argument("unknown classification table: " + app.tableSubFunctions.toStdString());
            rs = app.dataConnection->openRecordset(SelectEntries.arg(app.tableSubFunctions),
                                                   db::CursorType::ForwardOnly, {budgetId});
            // This order fixes the indexes f[0] to f[11] used in the loop below; a name added or
            // moved here needs the same change there.
            for (const char* name : {"ent_id", "sub_function", "ent_bill", "ent_sub", "ent_outlay", "ent_par",
                                     "ent_sufix", "ent_type", "ent_value_own", "ent_value_del", "ent_value_agr",
                                     "bl_date"})
                f.push_back(rs.field(QString::fromLatin1(name)));
        });
        if (!opened)
            return;
        bool more = !rs.eof();
        while (more) {
            // Declared inside the loop so that a column that fails to read keeps its default
            // instead of the previous row's value; the row is still appended, but whole becomes
            // false.
            budArrEntry e;
            step(11, [&] { e.ent_id = fieldread::toId(f[0]); });
            step(12, [&] { e.sub_function = fieldread::toId(f[1]); });
            step(13, [&] { e.ent_bill = fieldread::toId(f[2]); });
            step(14, [&] { e.ent_sub = fieldread::toId(f[3]); });
            step(15, [&] { e.ent_outlay = fieldread::toFlag(f[4]); });
            step(16, [&] { e.ent_par = fieldread::toId(f[5]); });
            step(17, [&] { e.ent_sufix = fieldread::toInt16(f[6]); });
            step(18, [&] { e.ent_type = fieldread::toInt16(f[7]); });
            step(19, [&] { e.ent_value_own = fieldread::toCurrency(f[8]); });
            step(20, [&] { e.ent_value_del = fieldread::toCurrency(f[9]); });
            step(21, [&] { e.ent_value_agr = fieldread::toCurrency(f[10]); });
            step(22, [&] { e.bl_date = fieldread::toDate(f[11]); });
            step(23, [&] { app.budArr.append(e); });
            // A failed move must end the loop, or the same row would be read and appended again;
            // eof is asked only after a move that succeeded.
            more = step(24, [&] { rs.moveNext(); }) && !rs.eof();
        }
        step(25, [&] { rs.close(); });
    });
    return ran && whole;
}

namespace {

template <class F>
Currency sumProcedure(const char* name, F&& sum)
{
    // Assigned only when the sum returns, so after an overflow the caller gets the zero it starts
    // with.
    Currency result;
    errortrap::Procedure proc(Module, name);
    proc.run([&] { proc.step(10, [&] { result = sum(); }); });
    return result;
}

}  // namespace

Currency getFunValue(const AppState& app, const functionRecord& fun, std::int16_t outlays, JetDate toDate)
{
    return sumProcedure("Function getFunValue", [&] { return app.budArr.funValue(fun.fun_id, outlays, toDate); });
}

Currency getSubFunValue(const AppState& app, const subFunctionRecord& subFun, std::int16_t outlays, JetDate toDate)
{
    return sumProcedure("Function getSubFunValue",
                        [&] { return app.budArr.subFunValue(subFun.sub_id, outlays, toDate); });
}

Currency getParValue(const AppState& app, const paragraphRecord& par, std::int16_t sufix,
                     const subFunctionRecord& subFun, JetDate toDate)
{
    return sumProcedure("Function getParValue",
                        [&] { return app.budArr.parValue(par.par_id, sufix, subFun.sub_id, toDate); });
}

Currency getBudValue(const AppState& app, std::int16_t outlays, JetDate toDate)
{
    return sumProcedure("Function getBudValue", [&] { return app.budArr.budValue(outlays, toDate); });
}
