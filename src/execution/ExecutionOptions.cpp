/*
 * Turns the choices of the execution report window into plain values: page number, format list,
 * summing flags and cube layout. The functions work from their arguments alone, except
 * cubeHandOver, which gives every caller the same hook. The field names in cubeFor must match the
 * column aliases of the execution queries.
 */
#include "execution/ExecutionOptions.h"

#include "library/modLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace execution {

QString startNumberText(const QString& typed)
{
    const double v = modLibrary::Vali(typed);
    if (v < 1)
        return QStringLiteral("1");
    return QString::number(v, 'g', 15);
}

std::int16_t firstPageNumber(const QString& typed)
{
    double v = modLibrary::Vali(typed);
    if (v < 1)
        v = 1;
    const double rounded = std::nearbyint(v);  // the default rounding mode: half to even
    // The cap comes before the cast, so 40000 gives 32767 rather than a number that does not fit;
    // 2.5 gives 2 and 3.5 gives 4.
    return std::int16_t(std::min<double>(rounded, std::numeric_limits<std::int16_t>::max()));
}

FormatList formatList(std::vector<userformats::UserFormat> read)
{
    FormatList list;
    std::reverse(read.begin(), read.end());
    list.entries = std::move(read);
    // The loop runs to the end, so the last marked entry wins: A, B, C read with A and C marked
    // become C, B, A, and selected is 2, the place of A.
    for (int i = 0; i < int(list.entries.size()); ++i)
        if (list.entries[size_t(i)].isDefault)
            list.selected = i;
    return list;
}

Summing summingFor(int index)
{
    switch (index) {
    case 1: return {true, false};
    case 2: return {true, true};
    // Index 0 ends here, as does an index out of range such as -1.
    default: return {false, false};
    }
}

CubeDefinition cubeFor(bool oneDate, bool byUnits, QDate from, QDate to)
{
    CubeDefinition c;
    // Without units position 0 stays vacant; the other dimensions keep 1 to 4.
    if (byUnits)
        c.dimensions.push_back({QStringLiteral("unt_name"), QStringLiteral("Jednostka"), 0, 0});
    c.dimensions.push_back({QStringLiteral("fun_symbol"), QStringLiteral("Dział"), 0, 1});
    c.dimensions.push_back({QStringLiteral("sp_sub"), QStringLiteral("Rozdział"), 0, 2});
    c.dimensions.push_back({QStringLiteral("parag"), QStringLiteral("Paragraf"), 0, 3});
    c.dimensions.push_back({QStringLiteral("sp_extra"), QStringLiteral("Inne"), 2, 4});
    // The one-date query names its full plan sp_Pall, the two-date query sp_Pown, hence the
    // different facts.
    if (oneDate) {
        c.facts.push_back({QStringLiteral("sp_Pall"), QStringLiteral("sp_Pall"), 1, QStringLiteral("Plan")});
        c.facts.push_back({QStringLiteral("sp_own"), QStringLiteral("sp_own"), 1, QStringLiteral("Wykonanie")});
        return c;
    }
    const QString d1 = from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString d2 = to.toString(QStringLiteral("yyyy-MM-dd"));
    auto at = [](const QString& what, const QString& d) { return what + QStringLiteral(" (") + d + u')'; };
    c.facts.push_back({QStringLiteral("sp_Pown0"), QStringLiteral("sp_Pown0"), 1, at(QStringLiteral("Plan"), d1)});
    // Not shown, yet needed in the cube because the prWyk1 expression divides it by the plan.
    c.facts.push_back({QStringLiteral("sp_own0"), QStringLiteral("sp_own0"), 1, at(QStringLiteral("Wykonanie"), d1), false, false});
    c.facts.push_back({QStringLiteral("sp_Pown"), QStringLiteral("sp_Pown"), 1, at(QStringLiteral("Plan"), d2)});
    c.facts.push_back({QStringLiteral("sp_own"), QStringLiteral("sp_own"), 1, at(QStringLiteral("Wykonanie"), d2)});
    c.facts.push_back({QStringLiteral("prWyk1"), QStringLiteral("sp_own0/sp_Pown0*100"), 0,
                       at(QStringLiteral("% wykonania"), d1), true, false});
    // With sp_own 50 and sp_Pown 200 this gives 25.
    c.facts.push_back({QStringLiteral("prWyk2"), QStringLiteral("sp_own/sp_Pown*100"), 0,
                       at(QStringLiteral("% wykonania"), d2), true, true});
    c.undefinedText = QStringLiteral("-!-");
    return c;
}

CubeHandOver& cubeHandOver()
{
    // Created on the first call and returned by reference, so an assignment through it reaches all
    // later callers. Test it before use: calling an empty std::function throws.
    static CubeHandOver hook;
    return hook;
}

}  // namespace execution
