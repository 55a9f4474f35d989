#pragma once

#include "library/Dictionaries.h"
#include "library/EntryStorage.h"
#include "library/GroupedRows.h"
#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct AppState;
namespace db {
class Connection;
}

// The amounts of a resolution split by subordinate unit (table unit_items): the units a
// budget year offers, the tree of one unit's positions on one side, the unit amounts after
// changes held in memory while the window is open, and the unit's row written or removed
// together with the resolution's own entry when the amounts are carried into it.
//
// Amounts are exact; every figure of the tree is kept beside its text and a change adds to
// the figure, never to a text read back.
namespace units {

enum Column { ColFunction, ColSubFunction, ColParagraph, ColDesc, ColAmount, ColAfter, ColSort, ColumnCount };
const QStringList& headers();

using grouped::TotalKey;

// The unit chooser's entries: the units valid in the year, by name.
struct UnitChoice {
    std::int32_t id = 0;
    QString name;
    QString symbol;
};
// unt_years Null (every year) or holding the year's digits anywhere in its text.
std::vector<UnitChoice> readUnits(db::Connection& data, int budgetYear);

// One unit's position in one resolution: the row of unit_items that saving keeps.
struct UnitItemKey {
    std::int32_t billId = 0;
    std::int32_t unitId = 0;
    QString subSymbol;
    QString parSymbol;
    std::int16_t sufix = 0;
    std::int16_t outlays = 0;  // -1 outlays, 0 incomes
};

// Writes the typed amounts in place of the stored ones (adds the row when there is none);
// returns the amounts the row held before, nullopt when it was new.
std::optional<EntryAmounts> writeUnitItem(db::Connection& data, const UnitItemKey& key, const EntryAmounts& amounts);
// Removes the row; returns the amounts it held, nullopt when there was none.
std::optional<EntryAmounts> deleteUnitItem(db::Connection& data, const UnitItemKey& key);
// The unit's amounts of the position in the resolution, zero when it has none.
EntryAmounts readUnitItem(db::Connection& data, const UnitItemKey& key);

// What a unit amount adds to the resolution's own entry: in full when the amounts are
// carried into the entries (mode above 0), nothing otherwise.
Currency getAddValue(Currency amount, std::int16_t mode);

// The keys the amounts after changes are found by: a position of a unit on a side, and a
// rozdział or dział (its symbol) of a unit on a side.
struct PositionKey {
    std::int32_t unit = 0;
    std::int16_t outlays = 0;
    std::int16_t sufix = 0;
    QString sub;
    QString par;
    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};
inline size_t qHash(const PositionKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.unit, k.outlays, k.sufix, k.sub, k.par);
}
struct GroupKey {
    std::int32_t unit = 0;
    std::int16_t outlays = 0;
    QString symbol;
    friend bool operator==(const GroupKey&, const GroupKey&) = default;
};
inline size_t qHash(const GroupKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.unit, k.outlays, k.symbol);
}

// The unit amounts of every unit, position and side in the resolutions of the budget dated
// on or before the resolution's day: billValue what this resolution holds, all the sum of
// them all. Loaded once per window; saves and deletions keep it current without a query.
class UnitAmounts {
public:
    struct Element {
        std::int32_t utm_unit = 0;
        QString utm_par;
        QString utm_sub;
        std::int16_t utm_outlays = 0;
        std::int16_t utm_sufix = 0;
        Currency billValue;
        Currency all;
    };

    void load(db::Connection& data, std::int32_t budgetId, std::int32_t billId, JetDate billDate);

    // A save (add false): the amount takes the place of this resolution's former amount.
    // A deletion (add true, the deleted amount negated): it is added, and this resolution's
    // amount becomes 0.
    void update(const QString& sub, const QString& par, std::int16_t sufix, std::int32_t unit, Currency amount,
                std::int16_t outlays, bool add);

    Currency lGetParValue(const QString& sub, const QString& par, std::int16_t sufix, std::int16_t outlays,
                          std::int32_t unit) const;
    Currency lGetSubFunValue(const QString& sub, std::int16_t outlays, std::int32_t unit) const;
    Currency lGetFunValue(const QString& fun, std::int16_t outlays, std::int32_t unit) const;

    // Element 0 is always there, an empty one that no look-up of a real unit matches.
    const std::vector<Element>& elements() const { return elements_; }

private:
    void clear();
    void add(const Element& e);
    void addToGroups(const Element& e, Currency delta);

    std::vector<Element> elements_{Element{}};
    QHash<PositionKey, std::size_t> index_;
    QHash<GroupKey, Currency> subSums_;
    QHash<GroupKey, Currency> funSums_;
};

// The tree of one unit on one side: dział, rozdział and paragraf rows and the total row.
struct TreeRow {
    enum class Kind { Function, SubFunction, Paragraph, Total };
    Kind kind = Kind::Paragraph;
    QString key;
    QString cells[4];  // Dział, Rozdział, Paragraf, Opis
    Currency amount;   // Kwota w uchwale
    Currency after;    // Kwota po zmianach
    QString sortKey;
    // The dział and rozdział a paragraf or rozdział row stands under, whatever their symbols'
    // lengths: what the rows under each are counted by.
    QString funSymbol;
    QString subSymbol;
    bool red = false;  // set when a paragraf row is made, kept until the next rebuild

    QString text(int column) const;
    bool bold(int column) const;
};

using grouped::ParKey;
using grouped::parKey;
using grouped::Position;
using Patch = RowPatch;

class UnitTree {
public:
    struct Scope {
        std::int32_t budgetId = 0;
        std::int32_t billId = 0;
        JetDate billDate;
        std::int16_t outlays = 0;
        std::int32_t unitId = 0;   // 0: no unit chosen
        bool showAll = false;      // also the positions held only in other resolutions
        bool showSufix = true;     // outlays, or incomes of a budget year from 2004
    };

    UnitTree(const AppState& app, const Scope& scope);

    void populate(db::Connection& data);

    const Scope& scope() const { return scope_; }
    std::size_t size() const { return rows_.size(); }
    const TreeRow* row(const QString& key) const;
    // In the order of the sort texts, the total row last.
    std::vector<const TreeRow*> ordered() const;

    // A save whose amounts total `total`, after the cumulative table has taken it: the
    // paragraf row and its parents move by the change from what the row showed, missing rows
    // come with their figures after changes from the table.
    Patch applySave(const Position& p, Currency total, const UnitAmounts& amounts);
    // Removes a paragraf row, and its rozdział and dział rows when nothing is left under them;
    // the parents and the total drop by the row's "Kwota w uchwale" in both columns.
    Patch removeParagraph(const QString& key);

private:
    TreeRow& addRow(TreeRow row, Patch& patch);
    void eraseRow(const QString& key, Patch& patch);
    void move(const QString& key, Currency change, Patch& patch);

    const AppState& app_;
    Scope scope_;
    QHash<QString, TreeRow> rows_;
    QHash<QString, int> parsUnderSub_;
    QHash<QString, int> subsUnderFun_;
};

// The tree's statement: one row per position of the unit and resolution (parameters: unit,
// side, the day after the cut-off, budget).
QString treeQuery(const AppState& app);

}  // namespace units
