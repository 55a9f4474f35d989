/*
 * Stores the amounts of organisational units per resolution and keeps two views of them in memory.
 * The SQL functions read, write and delete single rows of unit_items; UnitAmounts gathers all
 * amounts up to a resolution's day by position, with running sums per rozdział and dział; UnitTree
 * holds the rows shown for one unit. After a full load or populate, single edits are followed by
 * small adjustments: UnitAmounts::update first, then UnitTree::applySave, which takes the figures
 * of new rows from UnitAmounts. A Patch tells the caller which row keys were added, changed or
 * removed.
 */
#include "units/UnitEntries.h"

#include "library/AmountFormat.h"
#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace units {

namespace {

// A unit without a list of years belongs to every year.
const QString UnitsOfYear = QStringLiteral(
    "SELECT unt_id, unt_name, unt_symbol FROM units WHERE unt_years LIKE ? OR unt_years IS NULL ORDER BY unt_name");

// The placeholders stand in the order in which keyParams gives its values, and SumUnitItem repeats
// the same condition; a change of order has to be made in all three.
const QString FindUnitItem = QStringLiteral(
    "SELECT utm_id, utm_value_own, utm_value_del, utm_value_agr FROM unit_items "
    "WHERE utm_unit = ? AND utm_outlays = ? AND utm_sub = ? AND utm_par = ? AND utm_sufix = ? AND utm_bill = ?");
const QString UpdateUnitItem = QStringLiteral(
    "UPDATE unit_items SET utm_value_own = ?, utm_value_del = ?, utm_value_agr = ? WHERE utm_id = ?");
// Its column order differs from that of keyParams, so writeUnitItem lists the values by hand.
const QString AddUnitItem = QStringLiteral(
    "INSERT INTO unit_items (utm_par, utm_bill, utm_sub, utm_sufix, utm_outlays, utm_unit, utm_value_own, "
    "utm_value_del, utm_value_agr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString DeleteUnitItem = QStringLiteral("DELETE FROM unit_items WHERE utm_id = ?");
const QString SumUnitItem = QStringLiteral(
    "SELECT Sum(utm_value_own) AS utm_value_own, Sum(utm_value_agr) AS utm_value_agr, "
    "Sum(utm_value_del) AS utm_value_del FROM unit_items "
    "WHERE utm_unit = ? AND utm_outlays = ? AND utm_sub = ? AND utm_par = ? AND utm_sufix = ? AND utm_bill = ?");

// The cut-off is the resolution's day: every resolution dated that day counts, whatever the
// time of day its date carries, hence "before the next day".
// Gathered per position in memory rather than grouped by the engine: a GROUP BY on the
// Polish-collated symbols costs more than the sums themselves.
const QString AmountsUpToDate = QStringLiteral(
    "SELECT u.utm_unit, u.utm_par, u.utm_sub, u.utm_sufix, u.utm_outlays, u.utm_bill, "
    "u.utm_value_own, u.utm_value_del, u.utm_value_agr "
    "FROM unit_items AS u INNER JOIN bills AS B ON u.utm_bill = B.bl_id "
    "WHERE B.bl_date < ? AND B.bl_budget = ?");

// The figures after changes are taken from unit_items alone: a row whose symbols the year's
// tables do not hold has no paragraf row but still counts in its rozdział and dział.
const QString UnitAmountsUpToDate = QStringLiteral(
    "SELECT u.utm_sub, u.utm_par, u.utm_sufix, "
    "Sum(u.utm_value_own) AS sOwn, Sum(u.utm_value_del) AS sDel, Sum(u.utm_value_agr) AS sAgr "
    "FROM unit_items AS u INNER JOIN bills AS B ON u.utm_bill = B.bl_id "
    "WHERE u.utm_unit = ? AND u.utm_outlays = ? AND B.bl_date < ? AND B.bl_budget = ? "
    "GROUP BY u.utm_sub, u.utm_par, u.utm_sufix");

db::Params keyParams(const UnitItemKey& k)
{
    return {k.unitId, int(db::flag(k.outlays)), k.subSymbol, k.parSymbol, int(k.sufix), k.billId};
}

// An amount can be NULL, for one as the Sum over no rows, and then counts as zero.
Currency currencyOf(const db::Field& f)
{
    return f.isNull() ? Currency() : f.toCurrency();
}

// Works on queries that name their sums sOwn, sDel and sAgr; the three kinds of money are shown as
// one figure in the tree.
Currency sumOf(db::Recordset& rs)
{
    return currencyOf(rs.field(QStringLiteral("sOwn"))) + currencyOf(rs.field(QStringLiteral("sDel"))) +
           currencyOf(rs.field(QStringLiteral("sAgr")));
}

JetDate nextDay(JetDate d)
{
    return JetDate::fromDate(d.toDate().addDays(1));
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid.
const QStringList& headers()
{
    static const QStringList h{QStringLiteral("Dział"),           QStringLiteral("Rozdział"),
                               QStringLiteral("Paragraf"),        QStringLiteral("Opis"),
                               QStringLiteral("Kwota w uchwale"), QStringLiteral("Kwota po zmianach"),
                               QStringLiteral("sort")};
    return h;
}

QString treeQuery(const AppState& app)
{
    // Table names cannot be bound as parameters and go into the text of the query itself, so the
    // check has to come before they are used.
    checkClassificationTables({app.tableFunctions, app.tableSubFunctions, app.tableParagraphs});
    return QStringLiteral(
               "SELECT F.fun_symbol AS fun, F.fun_desc AS funDesc, S.sub_symbol AS subFun, S.sub_desc AS subfunDesc, "
               "P.par_symbol AS par, P.par_desc AS parDesc, u.utm_sufix AS sufix, u.utm_bill, "
               "Sum(u.utm_value_own) AS sOwn, Sum(u.utm_value_del) AS sDel, Sum(u.utm_value_agr) AS sAgr "
               "FROM unit_items AS u INNER JOIN units AS N ON u.utm_unit = N.unt_id "
               "INNER JOIN %3 AS P ON u.utm_par = P.par_symbol AND u.utm_outlays = P.par_outlays "
               "INNER JOIN %2 AS S ON u.utm_sub = S.sub_symbol "
               "INNER JOIN bills AS B ON u.utm_bill = B.bl_id "
               "INNER JOIN %1 AS F ON F.fun_Id = S.sub_function "
               "WHERE u.utm_unit = ? AND u.utm_outlays = ? AND B.bl_date < ? AND B.bl_budget = ? "
               "GROUP BY F.fun_symbol, F.fun_desc, S.sub_symbol, S.sub_desc, P.par_symbol, P.par_desc, "
               "u.utm_sufix, u.utm_bill "
               "ORDER BY F.fun_symbol, S.sub_symbol, P.par_symbol, u.utm_sufix")
        .arg(app.tableFunctions, app.tableSubFunctions, app.tableParagraphs);
}

std::vector<UnitChoice> readUnits(db::Connection& data, int budgetYear)
{
    std::vector<UnitChoice> out;
    // The year is looked for anywhere in unt_years, which can therefore hold several years in one
    // text.
    const QString pattern = u'%' + QString::number(budgetYear) + u'%';
    for (db::Recordset rs = data.openRecordset(UnitsOfYear, db::CursorType::ForwardOnly, {pattern}); !rs.eof();
         rs.moveNext())
        out.push_back({std::int32_t(rs.field(0).toLong()), rs.field(1).toString(), rs.field(2).toString()});
    return out;
}

// Updates the row of this key or inserts one. The result is the amounts that stood there before,
// or nothing when the row is new, so a caller can tell the two cases apart.
std::optional<EntryAmounts> writeUnitItem(db::Connection& data, const UnitItemKey& key, const EntryAmounts& a)
{
    db::Recordset rs = data.openRecordset(FindUnitItem, db::CursorType::ForwardOnly, keyParams(key));
    if (rs.eof()) {
        // The recordset is closed before the table it reads from is written to; the update and the
        // delete keep the same order.
        rs.close();
        data.execute(AddUnitItem, {key.parSymbol, key.billId, key.subSymbol, int(key.sufix),
                                   int(db::flag(key.outlays)), key.unitId, a.own, a.del, a.agr});
        return std::nullopt;
    }
    const std::int64_t id = rs.field(0).toLong();
    const EntryAmounts former{currencyOf(rs.field(1)), currencyOf(rs.field(2)), currencyOf(rs.field(3))};
    rs.close();
    data.execute(UpdateUnitItem, {a.own, a.del, a.agr, id});
    return former;
}

// Returns the amounts the deleted row held; when no row has this key nothing is deleted and the
// result is empty.
std::optional<EntryAmounts> deleteUnitItem(db::Connection& data, const UnitItemKey& key)
{
    db::Recordset rs = data.openRecordset(FindUnitItem, db::CursorType::ForwardOnly, keyParams(key));
    if (rs.eof())
        return std::nullopt;
    const std::int64_t id = rs.field(0).toLong();
    const EntryAmounts former{currencyOf(rs.field(1)), currencyOf(rs.field(2)), currencyOf(rs.field(3))};
    rs.close();
    data.execute(DeleteUnitItem, {id});
    return former;
}

EntryAmounts readUnitItem(db::Connection& data, const UnitItemKey& key)
{
    // A Sum without GROUP BY gives one row even when nothing matches, with NULL in its columns, so
    // a missing item reads as three zeros. The columns are read by name because the query returns
    // agr before del, unlike EntryAmounts.
    db::Recordset rs = data.openRecordset(SumUnitItem, db::CursorType::ForwardOnly, keyParams(key));
    if (rs.eof())
        return {};
    return {currencyOf(rs.field(QStringLiteral("utm_value_own"))), currencyOf(rs.field(QStringLiteral("utm_value_del"))),
            currencyOf(rs.field(QStringLiteral("utm_value_agr")))};
}

// A mode of 1 passes 50 through as 50; a mode of 0 or below turns it into zero.
Currency getAddValue(Currency amount, std::int16_t mode)
{
    return mode > 0 ? amount : Currency();
}

// ---- the cumulative amounts

void UnitAmounts::clear()
{
    // Element 0 is a placeholder that no key points to; real positions start at 1, and loops over
    // the elements have to do so too.
    elements_.assign(1, Element{});
    index_.clear();
    subSums_.clear();
    funSums_.clear();
}

// Every change to an element's total must come through here with the same difference, or the group
// sums drift from the elements. The dział is the first three characters of the rozdział: "80101"
// counts under "80101" and under "801".
void UnitAmounts::addToGroups(const Element& e, Currency delta)
{
    subSums_[GroupKey{e.utm_unit, e.utm_outlays, e.utm_sub}] += delta;
    funSums_[GroupKey{e.utm_unit, e.utm_outlays, e.utm_sub.left(3)}] += delta;
}

void UnitAmounts::add(const Element& e)
{
    // The index is stored before the element is appended, when size() is still the position the
    // element is about to take.
    index_.insert(PositionKey{e.utm_unit, e.utm_outlays, e.utm_sufix, e.utm_sub, e.utm_par}, elements_.size());
    elements_.push_back(e);
    addToGroups(e, e.all);
}

// Replaces whatever was loaded before. Amounts of all resolutions of the budget up to the end of
// billDate are added up, and the share of billId is also kept apart, so that update can later
// exchange it.
void UnitAmounts::load(db::Connection& data, std::int32_t budgetId, std::int32_t billId, JetDate billDate)
{
    clear();
    db::Recordset rs =
        data.openRecordset(AmountsUpToDate, db::CursorType::ForwardOnly, {nextDay(billDate), budgetId});
    // One row per stored amount; the elements gather them per position.
    for (; !rs.eof(); rs.moveNext()) {
        // The fields are read by position, and the key takes them in another order than the
        // SELECT: unit 0, outlays 4, sufix 3, rozdział 2, paragraf 1.
        PositionKey k{std::int32_t(rs.field(0).toLong()), db::flag(std::int16_t(rs.field(4).toLong())),
                      std::int16_t(rs.field(3).toLong()), rs.field(2).toString(), rs.field(1).toString()};
        const Currency sum = currencyOf(rs.field(6)) + currencyOf(rs.field(7)) + currencyOf(rs.field(8));
        auto it = index_.constFind(k);
        if (it == index_.cend()) {
            Element e;
            e.utm_unit = k.unit;
            e.utm_outlays = k.outlays;
            e.utm_sufix = k.sufix;
            e.utm_sub = k.sub;
            e.utm_par = k.par;
            it = index_.insert(k, elements_.size());
            elements_.push_back(e);
        }
        Element& e = elements_[*it];
        e.all += sum;
        if (rs.field(5).toLong() == billId)
            e.billValue += sum;
    }
    // The groups are summed only now, when each position has its final total; adding them while
    // reading would need the difference of every row instead.
    for (std::size_t i = 1; i < elements_.size(); ++i)
        addToGroups(elements_[i], elements_[i].all);
}

// Applies one edit without reading the database again. A position not yet known starts with the
// amount as both its total and the resolution's share.
void UnitAmounts::update(const QString& sub, const QString& par, std::int16_t sufix, std::int32_t unit,
                         Currency amount, std::int16_t outlays, bool add)
{
    // The keys of loaded elements hold outlays as db::flag returns it, so the value has to pass
    // through the same call here and in the look-ups to be found.
    const std::int16_t flag = db::flag(outlays);
    const auto it = index_.constFind(PositionKey{unit, flag, sufix, sub, par});
    if (it == index_.cend()) {
        Element e;
        e.utm_unit = unit;
        e.utm_sub = sub;
        e.utm_par = par;
        e.utm_sufix = sufix;
        e.utm_outlays = flag;
        e.billValue = amount;
        e.all = amount;
        // The parameter add hides the method of that name, hence this->.
        this->add(e);
        return;
    }
    Element& e = elements_[*it];
    const Currency before = e.all;
    if (add) {
        e.all += amount;
        e.billValue = Currency();
    } else {
        // Exchanges the resolution's former share for the new one: with a total of 500, of which
        // 200 from this resolution, an amount of 250 gives 500 + 250 - 200 = 550.
        e.all = e.all + amount - e.billValue;
        e.billValue = amount;
    }
    // Taken from the totals before and after, so both branches pass the groups exactly what they
    // changed; in the example above that is 50.
    addToGroups(e, e.all - before);
}

Currency UnitAmounts::lGetParValue(const QString& sub, const QString& par, std::int16_t sufix, std::int16_t outlays,
                                   std::int32_t unit) const
{
    // An unknown position has no amounts, so zero is the answer and not an error.
    const auto it = index_.constFind(PositionKey{unit, db::flag(outlays), sufix, sub, par});
    return it == index_.cend() ? Currency() : elements_[*it].all;
}

Currency UnitAmounts::lGetSubFunValue(const QString& sub, std::int16_t outlays, std::int32_t unit) const
{
    return subSums_.value(GroupKey{unit, db::flag(outlays), sub});
}

Currency UnitAmounts::lGetFunValue(const QString& fun, std::int16_t outlays, std::int32_t unit) const
{
    // funSums_ is keyed by three characters, so only a symbol of that length can be looked up
    // directly. An empty one gives zero at once; in the loop below it would match every rozdział.
    if (fun.size() == 3 || fun.isEmpty())
        return fun.isEmpty() ? Currency() : funSums_.value(GroupKey{unit, db::flag(outlays), fun});
    // A dział of another length: its rozdziały are those whose symbols begin with its own.
    Currency sum;
    // For "80" this adds up "80101", "80104" and every other rozdział of the unit beginning with
    // "80".
    for (auto it = subSums_.cbegin(); it != subSums_.cend(); ++it)
        if (it.key().unit == unit && it.key().outlays == db::flag(outlays) && it.key().symbol.startsWith(fun))
            sum += it.value();
    return sum;
}

// ---- the tree

QString TreeRow::text(int column) const
{
    // The symbol and description columns index cells directly; amounts are formatted on each call,
    // so a changed figure needs no update of stored text. An unknown column gives an empty string.
    switch (column) {
    case ColFunction:
    case ColSubFunction:
    case ColParagraph:
    case ColDesc:
        return cells[column];
    case ColAmount:
        return formatListAmount(amount);
    case ColAfter:
        return formatListAmount(after);
    case ColSort:
        return sortKey;
    default:
        return {};
    }
}

// The total is bold throughout, a dział or rozdział in its own symbol, description and amounts but
// not in the other two symbol columns, and a paragraf nowhere. The sort column is never bold.
bool TreeRow::bold(int column) const
{
    if (column == ColSort)
        return false;
    switch (kind) {
    case Kind::Total:
        return true;
    case Kind::Function:
        return column != ColSubFunction && column != ColParagraph;
    case Kind::SubFunction:
        return column != ColFunction && column != ColParagraph;
    case Kind::Paragraph:
        return false;
    }
    return false;
}

namespace {

// The key is the fixed TotalKey, so inserting a new total replaces the old one.
TreeRow totalRow(Currency amount = {}, Currency after = {})
{
    TreeRow total;
    total.kind = TreeRow::Kind::Total;
    total.key = TotalKey;
    total.cells[0] = QStringLiteral("***");
    total.cells[1] = QStringLiteral("*****");
    total.cells[2] = QStringLiteral("****");
    total.cells[3] = QStringLiteral("RAZEM");
    total.sortKey = QStringLiteral("RRRRRR");
    total.amount = amount;
    total.after = after;
    return total;
}

}  // namespace

UnitTree::UnitTree(const AppState& app, const Scope& scope) : app_(app), scope_(scope)
{
    rows_.insert(TotalKey, totalRow());
}

// Points into the tree's own storage, or is null for an unknown key; do not keep it across a
// change of the tree.
const TreeRow* UnitTree::row(const QString& key) const
{
    const auto it = rows_.constFind(key);
    return it == rows_.cend() ? nullptr : &*it;
}

// Collects pointers to the stored rows and sorts those, so the result holds only until the tree
// next changes.
std::vector<const TreeRow*> UnitTree::ordered() const
{
    std::vector<const TreeRow*> out;
    out.reserve(std::size_t(rows_.size()));
    for (const TreeRow& r : rows_)
        out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), [](const TreeRow* a, const TreeRow* b) {
        const bool at = a->kind == TreeRow::Kind::Total, bt = b->kind == TreeRow::Kind::Total;
        // The total goes last by its kind, whatever the other rows' sort keys are.
        if (at != bt)
            return bt;
        return a->sortKey < b->sortKey;
    });
    return out;
}

// Counts the row under its parent so that removeParagraph can tell when a parent becomes empty.
// Inserting a key that already exists would replace the row but count it twice, so callers look
// for the key first.
TreeRow& UnitTree::addRow(TreeRow row, Patch& patch)
{
    if (row.kind == TreeRow::Kind::Paragraph)
        ++parsUnderSub_[row.subSymbol];
    else if (row.kind == TreeRow::Kind::SubFunction)
        ++subsUnderFun_[row.funSymbol];
    patch.added << row.key;
    return *rows_.insert(row.key, row);
}

// The counterpart of addRow: the parent's count goes down while the row can still be read, and
// only then is it erased. An unknown key leaves tree and patch unchanged.
void UnitTree::eraseRow(const QString& key, Patch& patch)
{
    const auto it = rows_.find(key);
    if (it == rows_.end())
        return;
    if (it->kind == TreeRow::Kind::Paragraph)
        --parsUnderSub_[it->subSymbol];
    else if (it->kind == TreeRow::Kind::SubFunction)
        --subsUnderFun_[it->funSymbol];
    rows_.erase(it);
    patch.removed << key;
}

// Shifts both figures by the same difference, because what changes in the resolution also changes
// the state after it. A key enters the patch once, however often it moves.
void UnitTree::move(const QString& key, Currency change, Patch& patch)
{
    const auto it = rows_.find(key);
    if (it == rows_.end())
        return;
    it->amount += change;
    it->after += change;
    if (!patch.changed.contains(key))
        patch.changed << key;
}

// Rebuilds all rows in two passes: the first gathers the figures after changes, the second walks
// the sorted query and opens a dział or rozdział row whenever its symbol changes.
void UnitTree::populate(db::Connection& data)
{
    const Scope s = scope_;
    rows_.clear();
    parsUnderSub_.clear();
    subsUnderFun_.clear();
    // The total row stands also when the query fails part way.
    rows_.insert(TotalKey, totalRow());
    // addRow needs a patch to write to, but a full rebuild is not reported row by row.
    Patch ignored;

    // The unit's figures after changes per position, rozdział and dział.
    QHash<QString, Currency> all, allSub, allFun;
    // Serves both queries, which must therefore keep their four placeholders in the same order:
    // unit, outlays, day, budget.
    const db::Params filter{s.unitId, int(db::flag(s.outlays)), nextDay(s.billDate), s.budgetId};
    for (db::Recordset rs = data.openRecordset(UnitAmountsUpToDate, db::CursorType::ForwardOnly, filter); !rs.eof();
         rs.moveNext()) {
        const QString sub = rs.field(0).toString();
        const Currency sum = sumOf(rs);
        // parKey also makes the keys of the paragraf rows, so the second pass can look up a row's
        // figure with its own key.
        all[parKey(sub, rs.field(1).toString(), std::int16_t(rs.field(2).toLong()))] += sum;
        allSub[sub] += sum;
        allFun[sub.left(3)] += sum;
    }

    QString curFun, curSub;
    Currency funSum, subSum, billTotal, afterTotal;
    // A group's amount is known only when its last row has been read, so it is written back when
    // the next group starts and once more after the loop for the last one. The empty symbol at the
    // start means no group is open yet.
    auto closeFun = [&] {
        if (!curFun.isEmpty())
            rows_[u'D' + curFun].amount = funSum;
    };
    auto closeSub = [&] {
        if (!curSub.isEmpty())
            rows_[u'R' + curSub].amount = subSum;
    };
    for (db::Recordset rs = data.openRecordset(treeQuery(app_), db::CursorType::ForwardOnly, filter); !rs.eof();
         rs.moveNext()) {
        const Currency value = sumOf(rs);
        const bool thisBill = rs.field(QStringLiteral("utm_bill")).toLong() == s.billId;
        if (thisBill)
            billTotal += value;
        // Counted before rows of other resolutions are skipped, so the total after changes
        // includes them even when they are not shown.
        afterTotal += value;
        // Skipping here, before any row is opened, keeps out a dział or rozdział that has amounts
        // only from other resolutions.
        if (!thisBill && !s.showAll)
            continue;
        const QString fun = rs.field(QStringLiteral("fun")).toString();
        const QString sub = rs.field(QStringLiteral("subFun")).toString();
        const QString par = rs.field(QStringLiteral("par")).toString();
        const auto sufix = std::int16_t(rs.field(QStringLiteral("sufix")).toLong());
        // Comparing with the previous symbol is enough because the query is sorted by dział and
        // then rozdział.
        if (fun != curFun) {
            closeFun();
            TreeRow r;
            r.kind = TreeRow::Kind::Function;
            r.key = u'D' + fun;
            r.cells[ColFunction] = fun;
            r.cells[ColDesc] = rs.field(QStringLiteral("funDesc")).toString();
            r.after = allFun.value(sub.left(3));
            if (fun.size() != 3) {
                // As the look-up of a dział of another length reads it.
                r.after = Currency();
                for (auto a = allSub.cbegin(); a != allSub.cend(); ++a)
                    if (!fun.isEmpty() && a.key().startsWith(fun))
                        r.after += a.value();
            }
            // The character after the dział's symbol orders the tree: "801" + "0..." comes before
            // "801" + "1" + "80101" + "0000", which in turn comes before the same text with
            // paragraf "4210" in place of the zeros.
            r.sortKey = fun + QStringLiteral("0000000000");
            if (!rows_.contains(r.key))
                addRow(r, ignored);
            funSum = Currency();
            curFun = fun;
        }
        if (sub != curSub) {
            closeSub();
            TreeRow r;
            r.kind = TreeRow::Kind::SubFunction;
            r.key = u'R' + sub;
            r.cells[ColSubFunction] = sub;
            r.cells[ColDesc] = rs.field(QStringLiteral("subfunDesc")).toString();
            r.after = allSub.value(sub);
            r.sortKey = fun + u'1' + sub + QStringLiteral("0000");
            r.funSymbol = fun;
            r.subSymbol = sub;
            if (!rows_.contains(r.key))
                addRow(r, ignored);
            subSum = Currency();
            curSub = sub;
        }
        // The query returns one row per resolution. Other resolutions count as zero in this
        // column, and their money shows only in the figure after changes.
        const Currency rowAmount = thisBill ? value : Currency();
        const QString key = parKey(sub, par, sufix);
        auto it = rows_.find(key);
        if (it == rows_.end()) {
            TreeRow r;
            r.kind = TreeRow::Kind::Paragraph;
            r.key = key;
            r.cells[ColParagraph] = s.showSufix ? par + QString::number(sufix) : par;
            r.cells[ColDesc] = rs.field(QStringLiteral("parDesc")).toString();
            r.amount = rowAmount;
            r.after = all.value(key);
            r.sortKey = fun + u'1' + sub + par + QString::number(sufix);
            r.funSymbol = fun;
            r.subSymbol = sub;
            addRow(r, ignored);
            // Inserting can move the stored rows, so the iterator is fetched again before it is
            // used below.
            it = rows_.find(key);
        } else if (rowAmount.units() != 0) {
            it->amount = rowAmount;
        }
        if (rowAmount.units() < 0)
            it->red = true;
        funSum += rowAmount;
        subSum += rowAmount;
    }
    closeFun();
    closeSub();
    // Replaces the empty total set at the start, now that both sums are complete.
    rows_.insert(TotalKey, totalRow(billTotal, afterTotal));
}

// Brings the tree in line with one saved position without a rebuild. Rows that exist are moved by
// the difference, while missing ones are added with their figure after changes read from amounts,
// which must therefore already contain this save.
Patch UnitTree::applySave(const Position& p, Currency total, const UnitAmounts& amounts)
{
    Patch patch;
    const std::int32_t unit = scope_.unitId;
    const std::int16_t outlays = scope_.outlays;
    const QString sub = p.sub.sub_symbol;
    // The rozdział has been checked to belong to the dział typed.
    const QString fun = p.fun.fun_symbol;
    const QString key = parKey(sub, p.par.par_symbol, p.sufix);

    Currency change = total;
    const auto parIt = rows_.find(key);
    // Kept as a flag because adding the dział or rozdział row below can invalidate the iterator.
    const bool parFound = parIt != rows_.end();
    if (parFound) {
        // Saving 130 over a former 100 moves the paragraf, its parents and the total by 30. For a
        // new paragraf the change is the whole amount.
        change = total - parIt->amount;
        move(key, change, patch);
    }
    if (rows_.contains(u'D' + fun)) {
        move(u'D' + fun, change, patch);
    } else {
        TreeRow r;
        r.kind = TreeRow::Kind::Function;
        r.key = u'D' + p.fun.fun_symbol;
        r.cells[ColFunction] = p.fun.fun_symbol;
        r.cells[ColDesc] = p.fun.fun_desc;
        r.amount = change;
        r.after = amounts.lGetFunValue(p.fun.fun_symbol, outlays, unit);
        r.sortKey = p.fun.fun_symbol + QStringLiteral("0000000000");
        addRow(r, patch);
    }
    if (rows_.contains(u'R' + sub)) {
        move(u'R' + sub, change, patch);
    } else {
        TreeRow r;
        r.kind = TreeRow::Kind::SubFunction;
        r.key = u'R' + sub;
        r.cells[ColSubFunction] = sub;
        r.cells[ColDesc] = p.sub.sub_desc;
        r.amount = change;
        r.after = amounts.lGetSubFunValue(sub, outlays, unit);
        r.sortKey = fun + u'1' + sub + QStringLiteral("0000");
        r.funSymbol = fun;
        r.subSymbol = sub;
        addRow(r, patch);
    }
    if (!parFound) {
        TreeRow r;
        r.kind = TreeRow::Kind::Paragraph;
        r.key = key;
        r.cells[ColParagraph] =
            scope_.showSufix ? p.par.par_symbol + QString::number(p.sufix) : p.par.par_symbol;
        r.cells[ColDesc] = p.par.par_desc;
        r.amount = total;
        r.after = amounts.lGetParValue(sub, p.par.par_symbol, p.sufix, outlays, unit);
        // A row added by a save sorts without its suffix digit, before the rebuilt rows of the
        // same paragraph, until the next rebuild.
        r.sortKey = p.fun.fun_symbol + u'1' + sub + p.par.par_symbol;
        r.funSymbol = fun;
        r.subSymbol = sub;
        r.red = total.units() < 0;
        addRow(r, patch);
    }
    move(TotalKey, change, patch);
    return patch;
}

// Takes out one paragraf row and any parent left without children, and lowers the remaining
// parents and the total by its amount. A key that is unknown or belongs to another kind of row
// returns an empty patch.
Patch UnitTree::removeParagraph(const QString& key)
{
    Patch patch;
    const auto it = rows_.constFind(key);
    if (it == rows_.cend() || it->kind != TreeRow::Kind::Paragraph)
        return patch;
    // Copied out first, since eraseRow destroys the row they come from.
    const Currency amount = it->amount;
    const QString sub = it->subSymbol;
    const QString fun = it->funSymbol;
    move(TotalKey, -amount, patch);
    eraseRow(key, patch);
    // eraseRow has already lowered the count, so anything above zero means other paragraf rows
    // remain. With two rows under a rozdział, removing one leaves 1 and both parents stay;
    // removing the second leaves 0 and the rozdział goes as well.
    if (parsUnderSub_.value(sub) > 0) {
        move(u'D' + fun, -amount, patch);
        move(u'R' + sub, -amount, patch);
    } else {
        eraseRow(u'R' + sub, patch);
        // Erasing the rozdział has lowered the dział's count in the same way, so this must be
        // asked after it: the dział stays only while another rozdział row is under it.
        if (subsUnderFun_.value(fun) > 0)
            move(u'D' + fun, -amount, patch);
        else
            eraseRow(u'D' + fun, patch);
    }
    for (const QString& gone : patch.removed)
        patch.changed.removeAll(gone);
    return patch;
}

}  // namespace units
