/*
 * Holds the entry list in memory as a hash of rows by key: functions, subfunctions, paragraphs and
 * one total. populate builds it from a query, and the later changes adjust the paragraph, its
 * parents and the total together, returning a Patch with the keys a view must add, change or
 * remove. changeOf works out and range-checks the change that applyConfirmation then adds, so it
 * belongs before the amounts are stored, and applyConfirmation after. Two counters of children per
 * parent tell when a parent row has to go.
 */
#include "entries/EntryList.h"

#include "entries/EntryQueries.h"

#include "library/AmountFormat.h"
#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <stdexcept>

namespace entries {

namespace {

// Null counts as zero, so a missing part does not spoil the sum of the three amount columns.
Currency amountOf(db::Recordset& rs, int column)
{
    const db::Field f = rs.field(column);
    return f.isNull() ? Currency() : f.toCurrency();
}

}  // namespace

const QStringList& headers()
{
    static const QStringList h = {QStringLiteral("Dział"), QStringLiteral("Rozdział"), QStringLiteral("Paragraf"),
                                  QStringLiteral("Opis"),  QStringLiteral("Kwota"),    QStringLiteral("Kwota po zmianach"),
                                  QString()};
    return h;
}

// Amounts are formatted when asked for, so a row whose figures change needs no rebuilt text. An
// unknown column gives an empty string.
QString EntryRow::text(int column) const
{
    if (column >= 0 && column < 4)
        return cells[column];
    if (column == ColAmount)
        return formatListAmount(amount);
    if (column == ColAfter)
        return formatListAmount(after);
    if (column == ColSortOrder)
        return sortKey;
    return {};
}

// Functions and subfunctions stress their own symbol, the description and both amounts; the total
// is bold from the first column to the figure after changes, and a paragraph not at all.
bool EntryRow::bold(int column) const
{
    switch (kind) {
    case Kind::Function:
        return column == ColFunction || column == ColDesc || column == ColAmount || column == ColAfter;
    case Kind::SubFunction:
        return column == ColSubFunction || column == ColDesc || column == ColAmount || column == ColAfter;
    case Kind::Total:
        return column >= ColFunction && column <= ColAfter;
    case Kind::Paragraph:
        return false;
    }
    return false;
}

EntryList::EntryList(const AppState& app, const Scope& scope) : app_(app), scope_(scope) {}

// Gives nullptr for an unknown key. The pointer leads into the hash, so it must not be kept across
// a change of the list.
const EntryRow* EntryList::row(const QString& key) const
{
    const auto it = rows_.constFind(key);
    return it == rows_.cend() ? nullptr : &*it;
}

std::vector<const EntryRow*> EntryList::ordered() const
{
    std::vector<const EntryRow*> out;
    out.reserve(std::size_t(rows_.size()));
    for (const EntryRow& r : rows_)
        out.push_back(&r);
    // The hash has no order of its own; the sort keys alone place the rows, parents before their
    // children.
    std::sort(out.begin(), out.end(), [](const EntryRow* a, const EntryRow* b) { return a->sortKey < b->sortKey; });
    return out;
}

EntryRow EntryList::makeFunctionRow(const functionRecord& fun) const
{
    EntryRow r;
    r.kind = EntryRow::Kind::Function;
    r.key = u'D' + fun.fun_symbol;
    r.cells[ColFunction] = fun.fun_symbol;
    r.cells[ColDesc] = fun.fun_desc;
    // The zero after the symbol puts the function ahead of its children, which have a 1 there.
    // With function 750, subfunction 75011, paragraph 401 and sufix 0 the keys are 7500000000000,
    // 7501750110000 and 7501750114010, all of one length and in display order.
    r.sortKey = fun.fun_symbol + QStringLiteral("0000000000");
    return r;
}

EntryRow EntryList::makeSubFunctionRow(const QString& funSymbol, const subFunctionRecord& sub) const
{
    EntryRow r;
    r.kind = EntryRow::Kind::SubFunction;
    r.key = u'R' + sub.sub_symbol;
    r.cells[ColSubFunction] = sub.sub_symbol;
    r.cells[ColDesc] = sub.sub_desc;
    // The four closing zeros stand where a paragraph has its symbol and sufix, so the subfunction
    // sorts just before its paragraphs.
    r.sortKey = funSymbol + u'1' + sub.sub_symbol + QStringLiteral("0000");
    r.funSymbol = funSymbol;
    r.subSymbol = sub.sub_symbol;
    return r;
}

EntryRow EntryList::makeParagraphRow(const QString& funSymbol, const QString& subSymbol, const paragraphRecord& par,
                                     std::int16_t sufix, std::int32_t entId) const
{
    EntryRow r;
    r.kind = EntryRow::Kind::Paragraph;
    r.key = parKey(subSymbol, par.par_symbol, sufix);
    // The sufix is shown only if the scope asks for it, but it is part of the key and the sort key
    // either way, so paragraphs that look alike stay separate rows.
    r.cells[ColParagraph] = scope_.showSufix ? par.par_symbol + QString::number(sufix) : par.par_symbol;
    r.cells[ColDesc] = par.par_desc;
    r.sortKey = funSymbol + u'1' + subSymbol + par.par_symbol + QString::number(sufix);
    r.funSymbol = funSymbol;
    r.subSymbol = subSymbol;
    r.entId = entId;
    return r;
}

EntryRow& EntryList::addRow(EntryRow row, Patch& patch)
{
    // Copied first, because the row is moved into the hash below while the key is still needed.
    const QString key = row.key;
    // The counters grow on each call, even for a key already present, so function and subfunction
    // rows are added only after a lookup has missed. removeParagraph depends on these counts.
    if (row.kind == EntryRow::Kind::Paragraph)
        ++parsUnderSub_[row.subSymbol];
    else if (row.kind == EntryRow::Kind::SubFunction)
        ++subsUnderFun_[row.funSymbol];
    patch.added << key;
    return rows_[key] = std::move(row);
}

void EntryList::eraseRow(const QString& key, Patch& patch)
{
    const auto it = rows_.find(key);
    if (it == rows_.end())
        return;
    // Read before the erase, while the row still knows its parent.
    if (it->kind == EntryRow::Kind::Paragraph)
        --parsUnderSub_[it->subSymbol];
    else if (it->kind == EntryRow::Kind::SubFunction)
        --subsUnderFun_[it->funSymbol];
    rows_.erase(it);
    patch.removed << key;
    // A removed key leaves the other two lists, so the patch does not ask a view to change a row
    // that is gone.
    patch.added.removeAll(key);
    patch.changed.removeAll(key);
}

EntryRow& EntryList::total()
{
    // The operator inserts an empty row when the key is missing, so populate should have run
    // before.
    return rows_[TotalKey];
}

void EntryList::populate(db::Connection& data)
{
    rows_.clear();
    parsUnderSub_.clear();
    subsUnderFun_.clear();
    // addRow needs a patch to write to; this one is dropped, since the whole list is new.
    Patch patch;
    const JetDate date = scope_.billDate;
    const std::int16_t side = scope_.outlays;

    db::Recordset rs = data.openRecordset(entryListQuery(app_), db::CursorType::ForwardOnly, {int(side), scope_.billId});
    std::int32_t funId = 0;
    std::int32_t subId = 0;
    // Rows are reached by key: a reference into the hash lasts only until the next insertion.
    Currency funSum, subSum;
    QString funKey, subKey;
    // Writes the collected sum to the function's row and looks up its figure after changes. It
    // uses funKey, funSum and funId of the group that is ending, so it must run before any of them
    // is replaced; closeSub works the same way.
    auto closeFun = [&] {
        if (funKey.isEmpty())
            return;
        EntryRow& r = rows_[funKey];
        r.amount = funSum;
        r.after = app_.budArr.funValue(funId, side, date);
    };
    auto closeSub = [&] {
        if (subKey.isEmpty())
            return;
        EntryRow& r = rows_[subKey];
        r.amount = subSum;
        r.after = app_.budArr.subFunValue(subId, side, date);
    };
    for (; !rs.eof(); rs.moveNext()) {
        const QString funSymbol = rs.field(0).toString();
        const QString subSymbol = rs.field(2).toString();
        // mid(1) takes off the leading letter of the key to compare the bare symbol.
        if (funKey.isEmpty() || funKey.mid(1) != funSymbol) {
            closeFun();
            funSum = Currency();
            functionRecord f;
            f.fun_symbol = funSymbol;
            f.fun_desc = rs.field(1).toString();
            funKey = u'D' + funSymbol;
            // If a symbol comes back after another group, its sum goes on from the stored amount.
            // For records A 10, B 5, A 7 the second A starts at 10 and ends at 17, not at 7.
            if (!rows_.contains(funKey))
                addRow(makeFunctionRow(f), patch);
            else
                funSum = rows_[funKey].amount;
            funId = std::int32_t(rs.field(12).toLong());
        }
        if (subKey.isEmpty() || subKey.mid(1) != subSymbol) {
            closeSub();
            subSum = Currency();
            subFunctionRecord s;
            s.sub_symbol = subSymbol;
            s.sub_desc = rs.field(3).toString();
            subKey = u'R' + subSymbol;
            if (!rows_.contains(subKey))
                addRow(makeSubFunctionRow(funSymbol, s), patch);
            else
                subSum = rows_[subKey].amount;
            subId = std::int32_t(rs.field(11).toLong());
        }
        paragraphRecord p;
        p.par_id = std::int32_t(rs.field(10).toLong());
        p.par_symbol = rs.field(4).toString();
        p.par_desc = rs.field(6).toString();
        const auto sufix = std::int16_t(rs.field(5).toLong());
        EntryRow r = makeParagraphRow(funSymbol, subSymbol, p, sufix, std::int32_t(rs.field(13).toLong()));
        r.amount = Currency::exactSum(Currency::exactSum(amountOf(rs, 7), amountOf(rs, 8)), amountOf(rs, 9));
        // Uses subId, so the change of subfunction above must be settled first.
        r.after = app_.budArr.parValue(p.par_id, sufix, subId, date);
        funSum = Currency::exactSum(funSum, r.amount);
        subSum = Currency::exactSum(subSum, r.amount);
        addRow(std::move(r), patch);
    }
    // The last groups have no following record to close them. With an empty recordset both keys
    // are empty and nothing happens.
    closeFun();
    closeSub();

    EntryRow t;
    t.kind = EntryRow::Kind::Total;
    t.key = TotalKey;
    t.cells[ColFunction] = QStringLiteral("***");
    t.cells[ColSubFunction] = QStringLiteral("*****");
    t.cells[ColParagraph] = QStringLiteral("****");
    t.cells[ColDesc] = QStringLiteral("RAZEM");
    t.sortKey = TotalSortKey;
    // Adds function rows alone, since each amount is also in its subfunction and paragraph: one
    // paragraph of 100 must give 100, not 300. The function sums have to be closed before this.
    for (const EntryRow& r : rows_)
        if (r.kind == EntryRow::Kind::Function)
            t.amount = Currency::exactSum(t.amount, r.amount);
    t.after = app_.budArr.budValue(side, date);
    rows_.insert(TotalKey, t);
}

// Returns what the rows would grow by, or nullopt if some figure would leave the range. It alters
// nothing, so a refusal leaves the list as it was.
std::optional<Currency> EntryList::changeOf(const Position& p, const EntryAmounts& amounts, bool editMode,
                                            const EntryAmounts& stored) const
{
    std::optional<Currency> change = amounts.checkedTotal();
    if (!change)
        return std::nullopt;
    const QString pKey = parKey(p.sub.sub_symbol, p.par.par_symbol, p.sufix);
    const EntryRow* par = row(pKey);
    // When editing, the new amounts replace the row's, so the change is the difference: a row at
    // 100 edited to 130 gives 30. When adding, or when the row is not listed, it is the full
    // total.
    if (par && editMode) {
        change = Currency::checkedSum(*change, -par->amount);
        if (!change)
            return std::nullopt;
    }
    // What the entry will hold when the amounts are added to it.
    if (!editMode && (!Currency::checkedSum(stored.own, amounts.own) || !Currency::checkedSum(stored.del, amounts.del) ||
                      !Currency::checkedSum(stored.agr, amounts.agr) ||
                      !EntryAmounts{*Currency::checkedSum(stored.own, amounts.own),
                                    *Currency::checkedSum(stored.del, amounts.del),
                                    *Currency::checkedSum(stored.agr, amounts.agr)}
                           .checkedTotal()))
        return std::nullopt;
    // A row not in the list passes here; its figure after changes is tested further down.
    auto fits = [&](const EntryRow* r) {
        return !r || (Currency::checkedSum(r->amount, *change) && Currency::checkedSum(r->after, *change));
    };
    if (!fits(par) || !fits(row(u'D' + p.fun.fun_symbol)) || !fits(row(u'R' + p.sub.sub_symbol)) ||
        !fits(row(TotalKey)))
        return std::nullopt;
    // A new row's figure after changes is the position's state once the amounts are stored.
    try {
        const JetDate date = scope_.billDate;
        // applyConfirmation will read a new row's figure from budArr after storing; here the
        // amounts are not stored yet, so the change is added to the present state to foresee it.
        if (!par && !Currency::checkedSum(app_.budArr.parValue(p.par.par_id, p.sufix, p.sub.sub_id, date), *change))
            return std::nullopt;
        if (!row(u'R' + p.sub.sub_symbol) &&
            !Currency::checkedSum(app_.budArr.subFunValue(p.sub.sub_id, scope_.outlays, date), *change))
            return std::nullopt;
        if (!row(u'D' + p.fun.fun_symbol) &&
            !Currency::checkedSum(app_.budArr.funValue(p.sub.sub_function, scope_.outlays, date), *change))
            return std::nullopt;
    } catch (const std::overflow_error&) {
        // An overflow thrown while budArr adds up its figures counts as a change that does not
        // fit.
        return std::nullopt;
    }
    return change;
}

Patch EntryList::applyConfirmation(const Position& p, Currency change, std::int32_t entId)
{
    Patch patch;
    const JetDate date = scope_.billDate;
    const QString pKey = parKey(p.sub.sub_symbol, p.par.par_symbol, p.sufix);
    // Adds the change to both figures of a row that exists; false tells the caller to create it.
    auto grow = [&](const QString& key) -> bool {
        const auto it = rows_.find(key);
        if (it == rows_.end())
            return false;
        it->amount = Currency::exactSum(it->amount, change);
        it->after = Currency::exactSum(it->after, change);
        if (!patch.added.contains(key))
            patch.changed << key;
        return true;
    };
    const bool parFound = grow(pKey);
    if (!grow(u'D' + p.fun.fun_symbol)) {
        EntryRow r = makeFunctionRow(p.fun);
        r.amount = change;
        // Existing rows have the change added, but a new one takes the figure from budArr as it
        // stands. The stored amounts must therefore already be in budArr, or the new row would
        // lack this change.
        r.after = app_.budArr.funValue(p.sub.sub_function, scope_.outlays, date);
        addRow(std::move(r), patch);
    }
    if (!grow(u'R' + p.sub.sub_symbol)) {
        EntryRow r = makeSubFunctionRow(p.fun.fun_symbol, p.sub);
        r.amount = change;
        r.after = app_.budArr.subFunValue(p.sub.sub_id, scope_.outlays, date);
        addRow(std::move(r), patch);
    }
    if (!parFound) {
        EntryRow r = makeParagraphRow(p.fun.fun_symbol, p.sub.sub_symbol, p.par, p.sufix, entId);
        r.amount = change;
        r.after = app_.budArr.parValue(p.par.par_id, p.sufix, p.sub.sub_id, date);
        addRow(std::move(r), patch);
    }
    // Set for a row that was already there as well as for a new one, so the paragraph points to
    // the entry just confirmed.
    rows_[pKey].entId = entId;
    grow(TotalKey);
    return patch;
}

// Moves a paragraph, its two parents and the total by the same delta, so the sums still agree:
// with -20 a paragraph of 100 becomes 80 and each level above drops by 20. An unknown key gives an
// empty patch.
Patch EntryList::shift(const QString& key, Currency delta)
{
    Patch patch;
    const auto it = rows_.find(key);
    if (it == rows_.end())
        return patch;
    const QString subSymbol = it->subSymbol;
    const QString funSymbol = it->funSymbol;
    for (const QString& k : {key, u'R' + subSymbol, u'D' + funSymbol, TotalKey}) {
        const auto r = rows_.find(k);
        if (r == rows_.end())
            continue;
        r->amount = Currency::exactSum(r->amount, delta);
        r->after = Currency::exactSum(r->after, delta);
        patch.changed << k;
    }
    return patch;
}

Patch EntryList::removeParagraph(const QString& key)
{
    Patch patch;
    const auto it = rows_.find(key);
    if (it == rows_.end() || it->kind != EntryRow::Kind::Paragraph)
        return patch;
    // A deleted paragraf with a negative amount raises its parents.
    const Currency amount = it->amount;
    // Copied because the iterator and its row are gone after eraseRow, while the parents are still
    // to be handled.
    const QString subSymbol = it->subSymbol;
    const QString funSymbol = it->funSymbol;
    auto reduce = [&](const QString& k) {
        const auto r = rows_.find(k);
        if (r == rows_.end())
            return;
        r->amount = Currency::exactSum(r->amount, -amount);
        r->after = Currency::exactSum(r->after, -amount);
        patch.changed << k;
    };
    reduce(TotalKey);
    // Erasing lowers the subfunction's counter, so the test below counts the paragraphs that
    // remain.
    eraseRow(key, patch);
    // With paragraphs of 70 and 30, removing the 30 leaves one, so both parents stay and are
    // reduced.
    if (parsUnderSub_.value(subSymbol) > 0) {
        reduce(u'D' + funSymbol);
        reduce(u'R' + subSymbol);
        return patch;
    }
    // The last paragraph takes its subfunction along. That lowers the function's counter in turn,
    // and the function stays, reduced, only if it has another subfunction. The count decides and
    // not the amount, as a parent may well sum to zero.
    eraseRow(u'R' + subSymbol, patch);
    if (subsUnderFun_.value(funSymbol) > 0)
        reduce(u'D' + funSymbol);
    else
        eraseRow(u'D' + funSymbol, patch);
    return patch;
}

}  // namespace entries
