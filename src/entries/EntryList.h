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
#include <map>
#include <optional>
#include <vector>

struct AppState;
namespace db {
class Connection;
}

// The entries of one side of one resolution as the editor lists them: a dział row, under it
// its rozdział rows, under each its paragraf rows (one per entry), and the total row.
// "Kwota" is what this resolution sets for the position, "Kwota po zmianach" the position's
// state after every resolution of the open budget dated on or before this one.
//
// Every figure is kept as an exact amount beside its text; a change adds to the figure, never
// to a text read back. The list is built once and then patched: a confirmation adds to or
// inserts rows, a deletion removes or reduces them, so that after any series of them it holds
// what building it again would give.
namespace entries {

enum Column { ColFunction, ColSubFunction, ColParagraph, ColDesc, ColAmount, ColAfter, ColSortOrder, ColumnCount };
const QStringList& headers();

using grouped::TotalKey;
inline const QString TotalSortKey = QStringLiteral("RRRRRR");

struct EntryRow {
    enum class Kind { Function, SubFunction, Paragraph, Total };
    Kind kind = Kind::Paragraph;
    QString key;
    QString cells[4];  // Dział, Rozdział, Paragraf, Opis
    Currency amount;   // Kwota
    Currency after;    // Kwota po zmianach
    QString sortKey;
    // The dział and rozdział a paragraf or rozdział row stands under, whatever their symbols'
    // lengths: what the rows under each are counted by.
    QString funSymbol;
    QString subSymbol;
    std::int32_t entId = 0;  // paragraf rows: the entry (the row's tag)

    QString text(int column) const;
    bool bold(int column) const;
    // Only a paragraf row's own negative amount is red.
    bool red(int column) const { return kind == Kind::Paragraph && column == ColAmount && amount.units() < 0; }
};

using grouped::ParKey;
using grouped::parKey;
using grouped::Position;
using Patch = RowPatch;

class EntryList {
public:
    struct Scope {
        std::int32_t billId = 0;
        JetDate billDate;
        std::int16_t outlays = 0;  // -1 outlays, 0 incomes
        bool showSufix = true;     // outlays, or incomes of a budget year from 2004
    };

    EntryList(const AppState& app, const Scope& scope);

    // Builds the rows from the resolution's entries of the side (an entry whose position is
    // not in the year's tables is left out; it still counts in the figures after changes).
    void populate(db::Connection& data);

    const Scope& scope() const { return scope_; }
    std::size_t size() const { return rows_.size(); }
    const EntryRow* row(const QString& key) const;
    // The rows in sort-key order, the total row last.
    std::vector<const EntryRow*> ordered() const;

    // The change of a confirmation: the panel's sum, less the entry's former amount when an
    // entry loaded for editing is replaced. Nullopt when it, a figure it changes or the
    // amounts the entry will hold leave the amount range.
    std::optional<Currency> changeOf(const Position& p, const EntryAmounts& amounts, bool editMode,
                                     const EntryAmounts& stored) const;

    // The rows after the store of a confirmation: rows already there grow by the change, new
    // rows take their figures after changes from the entries in memory (which already hold the
    // stored amounts). The paragraf row gets the entry id as its tag.
    Patch applyConfirmation(const Position& p, Currency change, std::int32_t entId);
    // Rows that were there before: every figure of the paragraf's chain moves by delta.
    Patch shift(const QString& parKey, Currency delta);

    // Removes a paragraf row, and its rozdział and dział rows when nothing is left under them,
    // reducing the remaining parents and the total by the row's amount.
    Patch removeParagraph(const QString& parKey);

private:
    EntryRow& addRow(EntryRow row, Patch& patch);
    void eraseRow(const QString& key, Patch& patch);
    EntryRow& total();
    EntryRow makeFunctionRow(const functionRecord& fun) const;
    EntryRow makeSubFunctionRow(const QString& funSymbol, const subFunctionRecord& sub) const;
    EntryRow makeParagraphRow(const QString& funSymbol, const QString& subSymbol, const paragraphRecord& par,
                              std::int16_t sufix, std::int32_t entId) const;

    const AppState& app_;
    Scope scope_;
    QHash<QString, EntryRow> rows_;
    QHash<QString, int> parsUnderSub_;  // rozdział symbol -> paragraf rows under it
    QHash<QString, int> subsUnderFun_;  // dział symbol -> rozdział rows under it
};

}  // namespace entries
