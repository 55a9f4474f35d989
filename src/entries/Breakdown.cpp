/*
 * Keeps a resolution's split rows in memory by position and works out the figures shown for a
 * paragraf. rowsAt lies under at, find, add and remove: it runs the loader at a position's first
 * use and keeps the result, an empty one too. open must come first, or positions read as empty.
 * stored and removed carry a finished database write into the rows, while ParSums holds
 * per-position sums under the same key. The free functions turn rows and sums into remainder, list
 * lines and colour.
 */
#include "entries/Breakdown.h"

#include <algorithm>
#include <stdexcept>

namespace entries {

namespace {

Currency sub(Currency a, Currency b)
{
    return Currency::exactSum(a, -b);
}

}  // namespace

void BreakdownCache::open(Loader load)
{
    // A kept position is not read again, so the old rows must go when the loader changes.
    rows_.clear();
    load_ = std::move(load);
    open_ = true;
}

void BreakdownCache::release()
{
    rows_.clear();
    load_ = {};
    open_ = false;
}

std::vector<BreakdownRow>& BreakdownCache::rowsAt(const ParKey& p) const
{
    const QString key = keyOf(p);
    auto it = rows_.find(key);
    // The loader runs before the insert, so if it throws, nothing is kept and the next call reads
    // again.
    if (it == rows_.end())
        it = rows_.insert(key, load_ ? load_(p) : std::vector<BreakdownRow>());
    return *it;
}

std::vector<const BreakdownRow*> BreakdownCache::at(const ParKey& p) const
{
    // The pointers hold until a row is added or removed at this position, or the cache is reopened
    // or released.
    std::vector<const BreakdownRow*> out;
    for (const BreakdownRow& r : rowsAt(p))
        out.push_back(&r);
    return out;
}

BreakdownRow* BreakdownCache::find(const ParKey& p, std::int32_t id)
{
    for (BreakdownRow& r : rowsAt(p))
        if (r.id == id)
            return &r;
    return nullptr;
}

BreakdownRow& BreakdownCache::add(BreakdownRow row)
{
    std::vector<BreakdownRow>& list = rowsAt(row.position);
    list.push_back(std::move(row));
    return list.back();
}

void BreakdownCache::remove(const ParKey& p, std::int32_t id)
{
    std::erase_if(rowsAt(p), [id](const BreakdownRow& r) { return r.id == id; });
}

std::size_t BreakdownCache::size() const
{
    std::size_t n = 0;
    for (const auto& list : rows_)
        n += list.size();
    return n;
}

BreakdownRow& BreakdownCache::stored(const ParKey& p, std::int32_t id, const QString& name, Currency nowStored)
{
    BreakdownRow* row = find(p, id);
    if (!row) {
        BreakdownRow fresh;
        fresh.id = id;
        fresh.position = p;
        fresh.after = Currency();
        row = &add(std::move(fresh));
    }
    row->name = name;
    // The old figure is taken out and the new one put in: after 250, change 100 and 130 now stored
    // give 250 - 100 + 130 = 280.
    const Currency former = row->change.value_or(Currency());
    // A figure after changes that nothing dated up to this resolution makes stays empty:
    // this resolution's own rows are part of it, so it has one once they exist.
    row->after = Currency::exactSum(sub(row->after.value_or(Currency()), former), nowStored);
    row->change = nowStored;
    return *row;
}

// The position must have been read before the deletion: rows read later already lack the amount,
// and it would come off twice.
void BreakdownCache::removed(const ParKey& p, std::int32_t id, Currency removedAmount)
{
    BreakdownRow* row = find(p, id);
    if (!row)
        return;
    if (!row->elsewhere) {
        remove(p, id);
        return;
    }
    row->change.reset();
    if (row->after)
        row->after = sub(*row->after, removedAmount);
}

const EntryAmounts* ParSums::find(const ParKey& p) const
{
    const auto it = sums_.constFind(parKey(p.subSymbol, p.parSymbol, p.sufix));
    return it == sums_.cend() ? nullptr : &*it;
}

void ParSums::adjust(const ParKey& p, const EntryAmounts& delta)
{
    EntryAmounts& s = sums_[parKey(p.subSymbol, p.parSymbol, p.sufix)];
    s = {Currency::exactSum(s.own, delta.own), Currency::exactSum(s.del, delta.del), Currency::exactSum(s.agr, delta.agr)};
}

// Negative when more is split than the paragraf has: 100 against 120 gives -20.
std::array<Currency, 3> remainderOf(const std::array<Currency, 3>& parAmounts, const EntryAmounts* split)
{
    if (!split)
        return parAmounts;
    return {sub(parAmounts[0], split->own), sub(parAmounts[1], split->del), sub(parAmounts[2], split->agr)};
}

// With a step of 100 units, 12350 gives (12350 + 50) / 100 = 124 and so 12400. Integer division
// cuts towards zero, so -12350 is made positive first and ends as -12400.
Currency toGrosz(Currency value)
{
    const std::int64_t u = value.units();
    const std::int64_t step = Currency::Scale / 100;
    const std::int64_t half = step / 2;
    const std::int64_t r = u >= 0 ? (u + half) / step : -((-u + half) / step);
    return Currency::fromUnits(r * step);
}

std::vector<BreakdownLine> drawBreakdown(const std::vector<const BreakdownRow*>& rows, bool showAll,
                                         Currency parAmount, Currency parAfter)
{
    std::vector<BreakdownLine> out;
    Currency totalChange, totalAfter;
    for (const BreakdownRow* r : rows) {
        const Currency change = r->change.value_or(Currency());
        const Currency after = r->after.value_or(Currency());
        // Rows left out of the list still count, so the totals do not depend on showAll.
        totalChange = Currency::exactSum(totalChange, change);
        totalAfter = Currency::exactSum(totalAfter, after);
        if (!change.isZero() || showAll)
            out.push_back({BreakdownLine::Kind::Row, QStringLiteral("Z") + QString::number(r->id), r->name, r->desc,
                           change, after});
    }
    out.push_back({BreakdownLine::Kind::Total, QStringLiteral("R"), QStringLiteral("RAZEM"), {}, totalChange,
                   totalAfter});
    out.push_back({BreakdownLine::Kind::Spacer, {}, {}, {}, {}, {}});
    // The difference of the figures as the two lists show them.
    out.push_back({BreakdownLine::Kind::Difference, QStringLiteral("D"), QStringLiteral("RÓŻNICA"), {},
                   sub(toGrosz(parAmount), toGrosz(totalChange)), sub(toGrosz(parAfter), toGrosz(totalAfter))});
    return out;
}

std::optional<Currency> breakdownSum(const std::vector<const BreakdownRow*>& rows)
{
    // A row whose change is zero still yields a sum; no value means that no row has a change.
    std::optional<Currency> sum;
    for (const BreakdownRow* r : rows)
        if (r->change)
            sum = Currency::exactSum(sum.value_or(Currency()), *r->change);
    return sum;
}

// Compares unrounded amounts, so a paragraf can be red while its difference line shows zero.
ParColour colourOf(Currency parAmount, std::optional<Currency> sum)
{
    if (!sum)
        return ParColour::Unchanged;
    return *sum == parAmount ? ParColour::Blue : ParColour::Red;
}

}  // namespace entries
