/*
 * Rounds by largest remainder: one pass splits each amount into floor and tail, the totals of both
 * give the number of raises, and a stable sort by tail picks the rows that get them while the
 * output keeps its input order.
 */
#include "exports/BatchRound.h"

#include <algorithm>
#include <numeric>

namespace st {

namespace {

constexpr std::int64_t Zloty = Currency::Scale;

std::int64_t floorZloty(std::int64_t units)
{
    // Division truncates towards zero, so a negative amount with a fraction needs one less: -5000
    // units give 0, corrected to -1, which leaves a tail of 5000.
    const std::int64_t q = units / Zloty;
    return (units % Zloty != 0 && units < 0) ? q - 1 : q;
}

// Ten-thousandths to whole złoty, a half going to the even neighbour.
std::int64_t roundHalfEven(std::int64_t units)
{
    const std::int64_t whole = floorZloty(units);
    const std::int64_t rest = units - whole * Zloty;
    if (rest > Zloty / 2 || (rest == Zloty / 2 && whole % 2 != 0))
        return whole + 1;
    return whole;
}

}  // namespace

std::vector<RoundRow> BatchRound(const std::vector<std::pair<QString, Currency>>& rows, std::optional<Currency> destValue)
{
    std::vector<RoundRow> out;
    out.reserve(rows.size());
    std::int64_t tails = 0, wholes = 0;
    for (const auto& [key, value] : rows) {
        const std::int64_t whole = floorZloty(value.units());
        const Currency tail = Currency::fromUnits(value.units() - whole * Zloty);
        out.push_back({key, value, tail, Currency::fromUnits(whole * Zloty)});
        tails += tail.units();
        wholes += whole;
    }
    // Three values of 1,60 leave wholes 3 and tails of 18000 units; with no target that rounds to
    // 2 raises, giving 2, 2 and 1.
    std::int64_t raise = destValue ? floorZloty(destValue->units()) - wholes : roundHalfEven(tails);
    raise = std::clamp<std::int64_t>(raise, 0, std::int64_t(out.size()));

    std::vector<std::size_t> order(out.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return out[a].Tail > out[b].Tail; });
    for (std::int64_t i = 0; i < raise; ++i)
        out[order[std::size_t(i)]].NewValue = Currency::fromUnits(out[order[std::size_t(i)]].NewValue.units() + Zloty);
    return out;
}

}  // namespace st
