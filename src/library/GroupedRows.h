#pragma once

#include "library/Dictionaries.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What a change did to the rows of a list kept by key, for the window to show: the keys of
// the rows it added, of those whose texts or figures it changed, and of those it removed.
// The rows are patched rather than built again, so that a confirmation in a long list does
// not wait for the whole list.
struct RowPatch {
    QStringList added;
    QStringList changed;
    QStringList removed;
};

// The lists of a resolution's amounts grouped by the classification: a dział row "D" + its
// symbol, under it its rozdział rows "R" + theirs, under each its paragraf rows, and the
// total row.
namespace grouped {

inline const QString TotalKey = QStringLiteral("RRRR");

// The parts of a paragraf row's key "P" + rozdział (5) + paragraf (3) + suffix digit.
struct ParKey {
    QString subSymbol;
    QString parSymbol;
    std::int16_t sufix = 0;
    static std::optional<ParKey> parse(const QString& key);
};
QString parKey(const QString& subSymbol, const QString& parSymbol, std::int16_t sufix);

// A position chosen in an entry panel, its dział the rozdział's own.
struct Position {
    functionRecord fun;
    subFunctionRecord sub;
    paragraphRecord par;
    std::int16_t sufix = 0;
};

}  // namespace grouped
