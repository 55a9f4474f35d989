#pragma once

#include "entries/EntryList.h"
#include "library/EntryStorage.h"
#include "platform/db/Currency.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The split of a resolution's paragraf amounts among tasks (table items) and among
// subordinate units (table unit_items), as the entry editor keeps it in memory: the rows of
// every task or unit at every position of the budget with what this resolution gives them
// and what they hold after changes, and the sums this resolution gives per position. The
// window draws its lists from here and keeps both current after each write, so that a click
// on a paragraf row needs no query.
//
// Positions are text symbols (rozdział, paragraf) and the suffix digit: "01001" and "075"
// are found as they stand.
namespace entries {

enum class BreakdownKind { Tasks, Units };

// One task (or unit) at one position: a row of taskRst (recUnits).
struct BreakdownRow {
    std::int32_t id = 0;  // tsk_id (unt_id)
    QString name;
    QString desc;  // the task's description, the row's tool tip; "" for units
    ParKey position;
    std::optional<Currency> change;  // this resolution; nullopt: no row of it here
    std::optional<Currency> after;   // the resolutions of the budget dated up to this one
    bool elsewhere = false;          // rows of it here in other resolutions of the budget
};

// taskRst / recUnits: the rows by position, in the order loaded or added. A position is read
// when it is first asked for and kept from then on, so that opening the cache costs nothing
// and a click reads one position at most once.
class BreakdownCache {
public:
    using Loader = std::function<std::vector<BreakdownRow>(const ParKey&)>;
    void open(Loader load);
    void release();
    bool isOpen() const { return open_; }

    std::vector<const BreakdownRow*> at(const ParKey& p) const;
    BreakdownRow* find(const ParKey& p, std::int32_t id);
    BreakdownRow& add(BreakdownRow row);
    void remove(const ParKey& p, std::int32_t id);
    // The rows of the positions read so far.
    std::size_t size() const;

    // What a write of the amounts now stored does to the row (added when missing):
    // this resolution's figure becomes them, the figure after changes moves by the change.
    BreakdownRow& stored(const ParKey& p, std::int32_t id, const QString& name, Currency nowStored);
    // A removal of this resolution's rows, which held `removed`: the row goes when no other
    // resolution has one there, else it is left without this resolution's figure.
    void removed(const ParKey& p, std::int32_t id, Currency removed);

private:
    static QString keyOf(const ParKey& p) { return parKey(p.subSymbol, p.parSymbol, p.sufix); }
    // The rows of the position, read first when they have not been.
    std::vector<BreakdownRow>& rowsAt(const ParKey& p) const;
    mutable QHash<QString, std::vector<BreakdownRow>> rows_;  // every position read, rows or none
    Loader load_;
    bool open_ = false;
};

// parSumsRst: this resolution's task (or unit) amounts summed per position.
class ParSums {
public:
    void assign(QHash<QString, EntryAmounts> sums) { sums_ = std::move(sums); }
    const EntryAmounts* find(const ParKey& p) const;
    void adjust(const ParKey& p, const EntryAmounts& delta);
    std::size_t size() const { return std::size_t(sums_.size()); }

private:
    QHash<QString, EntryAmounts> sums_;
};

// The part of the paragraf's amounts not yet split in this resolution.
std::array<Currency, 3> remainderOf(const std::array<Currency, 3>& parAmounts, const EntryAmounts* split);

// The rows of lstTasks (lstUnits) for one paragraf.
struct BreakdownLine {
    enum class Kind { Row, Total, Spacer, Difference };
    Kind kind = Kind::Row;
    QString key;  // "Z" + id, "R", "", "D"
    QString text;
    QString toolTip;
    Currency change, after;
};
std::vector<BreakdownLine> drawBreakdown(const std::vector<const BreakdownRow*>& rows, bool showAll,
                                         Currency parAmount, Currency parAfter);

// An amount as the lists show it, to the grosz (half away from zero).
Currency toGrosz(Currency value);

// The colour of a paragraf row in a breakdown view.
enum class ParColour { Unchanged, Blue, Red };
// Blue exactly when the breakdown adds up to the amount to the ten-thousandth; no breakdown
// row: the row keeps its colour.
ParColour colourOf(Currency parAmount, std::optional<Currency> breakdownSum);
// The sum of this resolution's rows at a position, nullopt when none is there.
std::optional<Currency> breakdownSum(const std::vector<const BreakdownRow*>& rows);

}  // namespace entries
