/*
 * Keeps the wizard's choice of base resolutions as selectedItems rows marked by tab and session,
 * and builds a new resolution in the open budget from their entries, unit splits and task splits.
 * BaseChoice changes its ticks and those rows together and holds the base to one budget year,
 * which decides the classification tables that are read. Growth coefficients are stored in
 * par_coef of that year's paragraph table and read back by buildBill, so they have to be set
 * before the build. The build finds each position in the open year by symbol, sums amounts by
 * destination and coefficient, grows each sum once in integer arithmetic and writes everything in
 * one transaction.
 */
#include "resolutions/BillWizard.h"

#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "library/EntryStorage.h"
#include "library/FieldRead.h"
#include "library/OpenBudget.h"
#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace BillWizard {

namespace {

// The base: the session's rows of the wizard's tab.
const QString BaseIds = QStringLiteral("SELECT selectedItems.posId FROM selectedItems "
                                       "WHERE selectedItems.tabId=? AND selectedItems.SessionId=?");

const QString SelectBudgets = QStringLiteral("select bud_id, bud_name, bud_year from budgets");
const QString BillsOfBudget =
    QStringLiteral("select bl_id, bl_number, bl_date from bills where bl_budget=? ORDER BY bl_date, bl_id");
// selectedItems holds only resolution ids, so the budget is reached through the join with bills.
// The parameters are tab, session, budget: the order withBase produces.
const QString TickedBillsOfBudget = QStringLiteral(
    "SELECT posId FROM bills INNER JOIN selectedItems ON bills.bl_id = selectedItems.posId "
    "WHERE (((selectedItems.tabId)=?) AND ((selectedItems.SessionId)=?) AND ((bills.bl_budget)=?))");
// The session comes before the tab here, the reverse of baseParams, so the callers of this
// statement and of the insert and single-resolution statements below list their parameters by
// hand.
const QString DeleteSession = QStringLiteral("delete from selectedItems where SessionId=? and tabId=?");
const QString DeleteBudgetFromBase = QStringLiteral(
    "DELETE FROM selectedItems WHERE selectedItems.tabId=? AND selectedItems.SessionId=? "
    "AND selectedItems.posId IN (SELECT bills.bl_id FROM bills WHERE bills.bl_budget=?)");
const QString InsertBudgetIntoBase = QStringLiteral(
    "INSERT INTO selectedItems ( posId, SessionId, tabId ) SELECT bills.bl_id, ? AS sessId, ? AS tabid "
    "From bills WHERE (((bills.bl_budget)=?))");
const QString DeleteBillFromBase =
    QStringLiteral("delete from selectedItems where SessionId=? and posId=? and tabId=?");
const QString InsertBillIntoBase = QStringLiteral("insert into selectedItems (posId, SessionId, tabId) values (?, ?, ?)");

// %1 is the base year's paragraph table. The entries are read through the base's ids, so
// that a resolution ticked twice would still count once.
const QString ParagraphsOfBase = QStringLiteral(
    "SELECT par_id, par_symbol, par_desc FROM %1 WHERE %1.par_outlays=? AND %1.par_id IN "
    "(SELECT billEntries.ent_par FROM billEntries WHERE billEntries.ent_bill IN (") + BaseIds +
    QStringLiteral(")) ORDER BY %1.par_symbol");
// There is no WHERE: one run clears the coefficients of both incomes and outlays for the whole
// year table.
const QString ResetCoefficients = QStringLiteral("update %1 set par_coef=0");
// The side is matched along with the id, so an id that belongs to the other side changes no row.
const QString SetCoefficient = QStringLiteral("UPDATE %1 SET par_coef=? WHERE par_id=? AND par_outlays=?");

// What the build reads of the base year and of the base.
const QString SourceParagraphRows = QStringLiteral("select par_id, par_symbol, par_outlays, par_coef from %1");
const QString SourceSubFunctionRows = QStringLiteral("select sub_id, sub_symbol from %1");
// These texts are concatenated during static initialization, which runs from top to bottom within
// a file, so BaseIds has to stay defined above them. The three sums stand in columns 4 to 6, where
// buildEntries has amountsOf read them.
const QString EntriesOfBase = QStringLiteral(
    "SELECT billEntries.ent_par, billEntries.ent_sub, billEntries.ent_outlay, billEntries.ent_sufix, "
    "Sum(billEntries.ent_value_own) AS own, Sum(billEntries.ent_value_del) AS del, "
    "Sum(billEntries.ent_value_agr) AS agr FROM billEntries WHERE billEntries.ent_bill IN (") + BaseIds +
    QStringLiteral(") GROUP BY billEntries.ent_par, billEntries.ent_sub, billEntries.ent_outlay, billEntries.ent_sufix");
// The splits are summed where they go (their position in the open year and their
// coefficient), so they are read row by row.
const QString UnitSplitsOfBase = QStringLiteral(
    "SELECT unit_items.utm_sub, unit_items.utm_sufix, unit_items.utm_outlays, unit_items.utm_unit, unit_items.utm_par, "
    "unit_items.utm_value_own, unit_items.utm_value_del, unit_items.utm_value_agr FROM unit_items "
    "WHERE unit_items.utm_bill IN (") + BaseIds + QStringLiteral(")");
const QString AddUnitSplit = QStringLiteral(
    "INSERT INTO unit_items ( utm_bill, utm_value_own, utm_value_del, utm_value_agr, utm_sub, utm_sufix, "
    "utm_outlays, utm_unit, utm_par ) VALUES ");
// A task of the base's budgets is copied once into the open budget: NOT EXISTS, so that the
// open budget's own tasks, whose tsk_prevId is Null, never block a copy. The open budget's
// own tasks are not copied into it.
const QString CopyTasks = QStringLiteral(
    "INSERT INTO tasks ( tsk_prevId, tsk_name, tsk_symbol, tsk_memo, tsk_budget, tsk_outlay, tsk_desc, "
    "tsk_responsible, tsk_deadline ) SELECT tasks.tsk_id, tasks.tsk_name, tasks.tsk_symbol, tasks.tsk_memo, "
    "? AS bud, tasks.tsk_outlay, tasks.tsk_desc, tasks.tsk_responsible, tasks.tsk_deadline From tasks "
    "WHERE tasks.tsk_budget IN (SELECT bills.bl_budget FROM bills WHERE bills.bl_id IN (") + BaseIds +
    QStringLiteral(")) AND tasks.tsk_budget<>? AND NOT EXISTS (SELECT copies.tsk_id FROM tasks AS copies "
                   "WHERE copies.tsk_budget=? AND copies.tsk_prevId=tasks.tsk_id) ORDER BY tasks.tsk_id");
// The order by id decides which copy counts as the first one when buildTasks finds several copies
// of the same task.
const QString TasksOfBudget = QStringLiteral("select tsk_id, tsk_prevId, tsk_outlay from tasks where tsk_budget=? "
                                             "order by tsk_id");
const QString TaskSplitsOfBase = QStringLiteral(
    "SELECT items.itm_lev1, items.itm_par, items.itm_sub, items.itm_sufix, items.itm_value_own, items.itm_value_del, "
    "items.itm_value_agr FROM items WHERE items.itm_bill IN (") + BaseIds + QStringLiteral(")");
// The delegated value precedes the own value in this column list, unlike in AddUnitSplit; the row
// passed in buildTasks follows the same order.
const QString AddTaskSplit = QStringLiteral(
    "INSERT INTO items (itm_lev1, itm_par, itm_sub, itm_sufix, itm_bill, itm_value_del, itm_value_own, "
    "itm_value_agr ) VALUES ");

// Table names reach a statement's text only from the fixed set of the year tables.
QString checked(const QString& table)
{
    if (!isClassificationTable(table))
        throw db::DbError(db::err::NoSuchTable, 0, QStringLiteral("Nieznana tabela klasyfikacji: ") + table);
    // Handing the name back lets the check sit inside the arg() call, so that an unknown table
    // throws before any statement text exists.
    return table;
}

// Adds rows to a table many at a time: one statement per batch of rows costs the engine
// far less than one per row, and a build adds some hundred thousand of them.
class RowWriter {
public:
    // The number of columns must equal the length of the column list in insertHead, which has to
    // end in VALUES. The connection is held by reference and must outlive the writer.
    RowWriter(db::Connection& data, const QString& insertHead, int columns)
        : data_(data), head_(insertHead), columns_(columns)
    {
    }

    // A full batch is sent at once, an incomplete one only by flush(), and no destructor sends the
    // rest. The caller therefore has to call flush() after its last row: of 130 rows, 128 go out
    // in two batches and the last 2 wait for that call. The row's length is not checked against
    // the column count.
    void add(std::initializer_list<db::Value> row)
    {
        params_.insert(params_.end(), row.begin(), row.end());
        if (++rows_ == Batch)
            flush();
    }

    void flush()
    {
        // Without this return an empty batch would still send one tuple of placeholders with no
        // parameters behind it. It also makes flush() harmless when the row count is an exact
        // multiple of the batch.
        if (rows_ == 0)
            return;
        // One placeholder group is built for the column count and repeated for each row, so three
        // columns and two rows give "(?, ?, ?),(?, ?, ?)", matched in order by the flat parameter
        // list.
        QString tuple = QStringLiteral("(?");
        for (int c = 1; c < columns_; ++c)
            tuple += QStringLiteral(", ?");
        tuple += u')';
        QString sql = head_ + tuple;
        for (int r = 1; r < rows_; ++r)
            sql += u',' + tuple;
        data_.execute(sql, params_);
        params_.clear();
        rows_ = 0;
    }

private:
    // The batch size also sets the parameters per statement: 64 rows of the 9 unit split columns
    // make 576.
    static constexpr int Batch = 64;
    db::Connection& data_;
    QString head_;
    int columns_;
    int rows_ = 0;
    db::Params params_;
};

// Tab first, then session, the order of the placeholders in BaseIds. Each statement that embeds
// BaseIds depends on it.
db::Params baseParams(std::int32_t sessionId)
{
    return {int(WizardTab), sessionId};
}

// Appends further parameters after those of the base, so it fits only statements whose remaining
// placeholders all come after the tab and the session.
template <class... Tail>
db::Params withBase(std::int32_t sessionId, Tail&&... tail)
{
    db::Params p = baseParams(sessionId);
    (p.emplace_back(std::forward<Tail>(tail)), ...);
    return p;
}

// A sum outside Currency's range becomes an error instead of a wrapped amount; within a build that
// exception rolls the whole resolution back.
Currency add(Currency a, Currency b)
{
    if (const std::optional<Currency> sum = Currency::checkedSum(a, b))
        return *sum;
    throw db::DbError(db::err::Overflow, 0, QStringLiteral("Przepełnienie: suma kwot podstawy jest zbyt duża"));
}

EntryAmounts add(const EntryAmounts& a, const EntryAmounts& b)
{
    return {add(a.own, b.own), add(a.del, b.del), add(a.agr, b.agr)};
}

// Expects own, del and agr in three adjacent columns in that order, starting at firstColumn.
EntryAmounts amountsOf(db::Recordset& rs, int firstColumn)
{
    return {rs.field(firstColumn).toCurrency(), rs.field(firstColumn + 1).toCurrency(),
            rs.field(firstColumn + 2).toCurrency()};
}

// The decimal digits of a double's shortest text: value = mantissa × 10^-exponent.
struct Decimal {
    __int128 mantissa = 0;
    int exponent = 0;
    bool huge = false;  // beyond what any amount could be multiplied by
};

// With 18 places the scale is 10^18, and a 64-bit amount reaches about 9.2 × 10^18, so amount
// times scale stays near 9.2 × 10^36, under the __int128 limit of about 1.7 × 10^38. A product
// that still overflows would exceed 1.7 × 10^20 after division, beyond any 64-bit amount.
constexpr int MaxDecimals = 18;

// The caller keeps n at 38 or less, as 10^38 is the largest power of ten an __int128 holds. For n
// of 0 the result is 1.
__int128 pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Works from the shortest decimal text of the double, so that 0.05 becomes exactly 5 × 10^-2 and
// not its binary neighbour. The value has to be finite, because the loop takes each character
// before the "e" for a digit or a point; grow() checks that first.
Decimal decimalOf(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    *res.ptr = '\0';
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    Decimal d;
    int digits = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        d.mantissa = d.mantissa * 10 + (*p - '0');
        ++digits;
    }
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    // The digits are collected without the point, so the exponent is corrected by those that stood
    // after it: 1.25e-02 gives mantissa 125 and exponent 3 - 1 + 2 = 4, that is 125 × 10^-4.
    d.exponent = digits - 1 - exp10;
    if (d.exponent < 0) {
        // A negative exponent means trailing zeros are missing from the mantissa: 1e+02 arrives as
        // 1 with exponent -2 and leaves as 100 with exponent 0. Callers can then rely on an
        // exponent from 0 to MaxDecimals.
        for (; d.exponent < 0; ++d.exponent)
            if (__builtin_mul_overflow(d.mantissa, __int128(10), &d.mantissa)) {
                // The mantissa is meaningless after the overflow and the sign has not been
                // applied, so a caller must look at huge before anything else.
                d.huge = true;
                return d;
            }
    } else if (d.exponent > MaxDecimals) {
        // Far below what moves a ten-thousandth of any amount: cut to 18 places.
        const int cut = d.exponent - MaxDecimals;
        // A divisor above 10^38 would not fit, and the mantissa of a double's shortest text has at
        // most 17 digits, so the quotient is zero anyway.
        if (cut > 38) {
            d.mantissa = 0;
        } else {
            const __int128 div = pow10(cut);
            const __int128 q = d.mantissa / div;
            // Halves round up on the magnitude, as the sign is put back later. For 1.5e-18 the
            // mantissa is 15 with 19 places; cutting one place leaves 1 with remainder 5, which
            // rounds to 2 × 10^-18.
            d.mantissa = q + ((d.mantissa % div) * 2 >= div ? 1 : 0);
        }
        d.exponent = MaxDecimals;
    }
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

// Amounts grouped by where they go and by the coefficient they grow by: the sum over the
// base is multiplied once per group, as the sums of the statements are.
template <class Key>
using Grouped = std::map<std::pair<Key, double>, EntryAmounts>;

// Grows each group's sums by its own coefficient, then merges the groups that share a destination.
// Sums of 100 at 0.05 and 200 at 0.10 for one key become 105 and 220, together 325. A product out
// of range ends the build with a message naming the paragraph, which describe supplies from the
// key.
template <class Key>
std::map<Key, EntryAmounts> grown(const Grouped<Key>& groups, const std::function<QString(const Key&)>& describe)
{
    std::map<Key, EntryAmounts> out;
    for (const auto& [group, sums] : groups) {
        const double coef = group.second;
        EntryAmounts g;
        for (auto [from, to] : {std::pair{&sums.own, &g.own}, std::pair{&sums.del, &g.del}, std::pair{&sums.agr, &g.agr}}) {
            const std::optional<Currency> product = grow(*from, coef);
            if (!product)
                throw AmountOutOfRange(
                    QStringLiteral("Współczynnik wzrostu %1 paragrafu %2 daje kwotę spoza dopuszczalnego zakresu. "
                                   "Uchwała nie została stworzona.")
                        .arg(formatCoefficient(float(coef)), describe(group.first)));
            *to = *product;
        }
        // Two groups meet here when source paragraphs with different coefficients lead to the same
        // destination.
        auto [it, inserted] = out.try_emplace(group.first, g);
        if (!inserted)
            it->second = add(it->second, g);
    }
    return out;
}

// The base year's paragraphs: each row by its id, and the first row of each symbol and side
// in the order the table keeps them, as a split names its paragraph by symbol only.
struct SourceParagraph {
    QString symbol;
    bool outlays = false;
    // The growth as a fraction of the amount, not a percentage: 0.05 adds five hundredths and 0
    // leaves the amount as it is.
    double coef = 0;
};

// Entries refer to paragraphs and subfunctions by id, while unit and task splits carry symbols,
// hence both ways of looking up. Each id in firstOfSymbol is also a key of paragraphs;
// readSourceYear fills the two together.
struct SourceYear {
    QHash<std::int32_t, SourceParagraph> paragraphs;
    QHash<QString, std::int32_t> firstOfSymbol[2];  // [0] incomes, [1] outlays
    QHash<std::int32_t, QString> subFunctions;

    // Returns nullptr for a symbol this side does not have. The pointer leads into the paragraphs
    // hash and holds only as long as that hash is not changed; the build passes the structure on
    // as const.
    const SourceParagraph* bySymbol(const QString& symbol, bool outlays) const
    {
        const auto it = firstOfSymbol[outlays ? 1 : 0].constFind(symbol);
        if (it == firstOfSymbol[outlays ? 1 : 0].cend())
            return nullptr;
        return &*paragraphs.constFind(*it);
    }
};

SourceYear readSourceYear(db::Connection& data, const SourceTables& source)
{
    SourceYear y;
    db::Recordset rs = data.openRecordset(SourceParagraphRows.arg(checked(source.paragraphs)));
    for (; !rs.eof(); rs.moveNext()) {
        const std::int32_t id = fieldread::toId(rs.field(0));
        SourceParagraph p{rs.field(1).toString(), rs.field(2).toBool(), rs.field(3).toDouble()};
        // Only the first row of a symbol on each side is indexed. Later rows with the same symbol
        // remain reachable by id, so entries still grow by their own row's coefficient.
        if (!y.firstOfSymbol[p.outlays ? 1 : 0].contains(p.symbol))
            y.firstOfSymbol[p.outlays ? 1 : 0].insert(p.symbol, id);
        y.paragraphs.insert(id, p);
    }
    db::Recordset subs = data.openRecordset(SourceSubFunctionRows.arg(checked(source.subFunctions)));
    for (; !subs.eof(); subs.moveNext())
        y.subFunctions.insert(fieldread::toId(subs.field(0)), subs.field(1).toString());
    return y;
}

using EntryKey = std::tuple<std::int32_t, std::int32_t, bool, std::int16_t>;  // par, sub, outlay, sufix

// Carries entries over in two passes: the first translates source ids to the open year's rows by
// way of their symbols and sums the amounts, the second stores one entry per destination. Entries
// whose paragraph or subfunction is unknown to either year are left out without a message.
void buildEntries(AppState& app, std::int32_t sessionId, const SourceYear& src, std::int32_t billId, JetDate billDate)
{
    db::Connection& data = *app.dataConnection;
    Grouped<EntryKey> groups;
    QHash<std::int32_t, paragraphRecord> targetPar;
    QHash<std::int32_t, subFunctionRecord> targetSub;
    db::Recordset rs = data.openRecordset(EntriesOfBase, db::CursorType::ForwardOnly, baseParams(sessionId));
    for (; !rs.eof(); rs.moveNext()) {
        const auto par = src.paragraphs.constFind(std::int32_t(rs.field(0).toLong()));
        const auto sub = src.subFunctions.constFind(std::int32_t(rs.field(1).toLong()));
        if (par == src.paragraphs.cend() || sub == src.subFunctions.cend())
            continue;
        // A symbol held twice by the open year goes to the row the dictionaries find first.
        const paragraphRecord tp = getPar(app, par->symbol, par->outlays ? -1 : 0);
        const subFunctionRecord tr = getSubFun(app, *sub);
        if (tp.par_id == 0 || tr.sub_id == 0)
            continue;
        // The looked-up records are kept by id because the grouping key holds only ids, while
        // storing an entry takes the whole records and an error message needs the symbol.
        targetPar.insert(tp.par_id, tp);
        targetSub.insert(tr.sub_id, tr);
        // The coefficient is grouped beside the key and not within it, so amounts with different
        // growth stay apart until grown() has multiplied them.
        const EntryKey key{tp.par_id, tr.sub_id, rs.field(2).toBool(), std::int16_t(rs.field(3).toLong())};
        auto [it, inserted] = groups.try_emplace({key, par->coef}, amountsOf(rs, 4));
        if (!inserted)
            it->second = add(it->second, amountsOf(rs, 4));
    }
    rs.close();

    const auto entries = grown<EntryKey>(groups, [&](const EntryKey& k) { return targetPar.value(std::get<0>(k)).par_symbol; });
    for (const auto& [key, amounts] : entries) {
        const auto& [parId, subId, outlay, sufix] = key;
        const std::int32_t id = addItemToDatabase(app, targetPar.value(parId), targetSub.value(subId), sufix, amounts,
                                                  billId, outlay ? -1 : 0, billDate, true);
        // The entry store has reported its failure already; the build is not finished.
        if (id == 0)
            throw Abandoned("addItemToDatabase");
    }
}

using UnitKey = std::tuple<QString, std::int16_t, bool, std::int32_t, QString>;  // sub, sufix, outlays, unit, par

// Unit splits name their paragraph and subfunction by symbol, and the symbols are written on
// unchanged. A split is dropped when its paragraph is missing from either year. An unknown
// subfunction matters only when dropUnknownSubFunctions is set, which buildBill does when base and
// open budget use different paragraph tables.
void buildUnitSplits(AppState& app, std::int32_t sessionId, const SourceYear& src, std::int32_t billId,
                     bool dropUnknownSubFunctions)
{
    db::Connection& data = *app.dataConnection;
    Grouped<UnitKey> groups;
    db::Recordset rs = data.openRecordset(UnitSplitsOfBase, db::CursorType::ForwardOnly, baseParams(sessionId));
    for (; !rs.eof(); rs.moveNext()) {
        const QString sub = rs.field(0).toString();
        const bool outlays = rs.field(2).toBool();
        const QString par = rs.field(4).toString();
        const SourceParagraph* sp = src.bySymbol(par, outlays);
        if (!sp || getPar(app, par, outlays ? -1 : 0).par_id == 0)
            continue;
        if (dropUnknownSubFunctions && getSubFun(app, sub).sub_id == 0)
            continue;
        const UnitKey key{sub, std::int16_t(rs.field(1).toLong()), outlays, std::int32_t(rs.field(3).toLong()), par};
        auto [it, inserted] = groups.try_emplace({key, sp->coef}, amountsOf(rs, 5));
        if (!inserted)
            it->second = add(it->second, amountsOf(rs, 5));
    }
    rs.close();

    const auto splits = grown<UnitKey>(groups, [](const UnitKey& k) { return std::get<4>(k); });
    RowWriter writer(data, AddUnitSplit, 9);
    for (const auto& [key, a] : splits) {
        const auto& [sub, sufix, outlays, unit, par] = key;
        // The values follow the column list of AddUnitSplit one by one, and their number is the 9
        // given to the writer.
        writer.add({billId, a.own, a.del, a.agr, sub, int(sufix), outlays, unit, par});
    }
    writer.flush();
}

using TaskKey = std::tuple<std::int32_t, QString, QString, std::int16_t>;  // task, par, sub, sufix

// Copies the missing tasks first, then leads each split to its task in the open budget. The
// copying has to come first, since the map of targets is read from the open budget's tasks and
// would otherwise lack the new copies.
void buildTasks(AppState& app, std::int32_t sessionId, const SourceYear& src, std::int32_t billId,
                bool dropUnknownSubFunctions)
{
    db::Connection& data = *app.dataConnection;
    const std::int32_t budget = app.currentBudgetId;
    // The budget is bound three times: as the owner of the copies, as the budget whose own tasks
    // are excluded, and as the place where existing copies are looked for.
    data.execute(CopyTasks, {budget, int(WizardTab), sessionId, budget, budget});

    // Where each task's splits go: a task of the open budget to itself, any other to its
    // first copy in the open budget.
    struct Target {
        std::int32_t id = 0;
        bool outlay = false;
    };
    QHash<std::int32_t, Target> target;
    {
        QHash<std::int32_t, Target> copies;
        db::Recordset rs = data.openRecordset(TasksOfBudget, db::CursorType::ForwardOnly, {budget});
        for (; !rs.eof(); rs.moveNext()) {
            const Target t{fieldread::toId(rs.field(0)), rs.field(2).toBool()};
            target.insert(t.id, t);
            // Rows come in order of id, so the copy with the lowest id wins. If tasks 41 and 42
            // were both copied from task 7, splits of task 7 go to 41, while those of 41 and 42
            // stay where they are.
            if (!rs.field(1).isNull() && !copies.contains(std::int32_t(rs.field(1).toLong())))
                copies.insert(std::int32_t(rs.field(1).toLong()), t);
        }
        // Copies are added only after all own tasks are known, so that a task of the open budget
        // keeps its own splits even if another task names it as its source.
        for (auto it = copies.cbegin(); it != copies.cend(); ++it)
            if (!target.contains(it.key()))
                target.insert(it.key(), it.value());
    }

    Grouped<TaskKey> groups;
    db::Recordset rs = data.openRecordset(TaskSplitsOfBase, db::CursorType::ForwardOnly, baseParams(sessionId));
    for (; !rs.eof(); rs.moveNext()) {
        const auto t = target.constFind(std::int32_t(rs.field(0).toLong()));
        if (t == target.cend())
            continue;
        const QString par = rs.field(1).toString();
        const QString sub = rs.field(2).toString();
        // A task split has no side of its own in this query; the target task's outlay mark decides
        // whether the symbol is looked up among incomes or outlays.
        const SourceParagraph* sp = src.bySymbol(par, t->outlay);
        if (!sp || getPar(app, par, t->outlay ? -1 : 0).par_id == 0)
            continue;
        if (dropUnknownSubFunctions && getSubFun(app, sub).sub_id == 0)
            continue;
        const TaskKey key{t->id, par, sub, std::int16_t(rs.field(3).toLong())};
        auto [it, inserted] = groups.try_emplace({key, sp->coef}, amountsOf(rs, 4));
        if (!inserted)
            it->second = add(it->second, amountsOf(rs, 4));
    }
    rs.close();

    const auto splits = grown<TaskKey>(groups, [](const TaskKey& k) { return std::get<1>(k); });
    RowWriter writer(data, AddTaskSplit, 8);
    for (const auto& [key, a] : splits) {
        const auto& [task, par, sub, sufix] = key;
        // The delegated value goes before the own value, as AddTaskSplit lists them; swapping the
        // two would store them in each other's column.
        writer.add({task, par, sub, int(sufix), billId, a.del, a.own, a.agr});
    }
    writer.flush();
}

}  // namespace

// The year is that of the base's budgets, not of the open one, and the two may use different
// tables. buildBill compares the paragraph tables to find out.
SourceTables sourceTablesForYear(int budgetYear)
{
    const ClassificationTables set = classificationTablesForYear(budgetYear);
    return {set.paragraphs, set.subFunctions};
}

// ---- The base ----

std::vector<BudgetRow> readBudgets(db::Connection& data)
{
    std::vector<BudgetRow> out;
    db::Recordset rs = data.openRecordset(SelectBudgets);
    for (; !rs.eof(); rs.moveNext())
        out.push_back({fieldread::toId(rs.field(0)), rs.field(1).toString(), int(rs.field(2).toLong()), false});
    return out;
}

// Lists all resolutions of the budget by date and marks those the session has in its base. The ids
// are gathered in a set first, so a resolution present twice still gives one row.
std::vector<BaseBillRow> readBaseBills(db::Connection& data, std::int32_t sessionId, std::int32_t budgetId)
{
    std::set<std::int32_t> ticked;
    {
        db::Recordset rs = data.openRecordset(TickedBillsOfBudget, db::CursorType::ForwardOnly,
                                              withBase(sessionId, budgetId));
        for (; !rs.eof(); rs.moveNext())
            ticked.insert(std::int32_t(rs.field(0).toLong()));
    }
    std::vector<BaseBillRow> out;
    db::Recordset rs = data.openRecordset(BillsOfBudget, db::CursorType::ForwardOnly, {budgetId});
    for (; !rs.eof(); rs.moveNext()) {
        BaseBillRow b;
        b.id = fieldread::toId(rs.field(0));
        b.number = rs.field(1).toString();
        b.date = rs.field(2).toDate();
        b.ticked = ticked.count(b.id) > 0;
        out.push_back(b);
    }
    return out;
}

void clearBase(db::Connection& data, std::int32_t sessionId)
{
    data.execute(DeleteSession, {sessionId, int(WizardTab)});
}

// Replaces whatever part of the budget was in the base with all its resolutions, so ticking a
// budget after some of its resolutions leaves one row for each.
void addBudgetToBase(db::Connection& data, std::int32_t sessionId, std::int32_t budgetId)
{
    // What is in the base already is not added twice.
    removeBudgetFromBase(data, sessionId, budgetId);
    data.execute(InsertBudgetIntoBase, {sessionId, int(WizardTab), budgetId});
}

void removeBudgetFromBase(db::Connection& data, std::int32_t sessionId, std::int32_t budgetId)
{
    data.execute(DeleteBudgetFromBase, withBase(sessionId, budgetId));
}

// Deleting before inserting keeps one row per resolution however often it is ticked.
void addBillToBase(db::Connection& data, std::int32_t sessionId, std::int32_t billId)
{
    removeBillFromBase(data, sessionId, billId);
    data.execute(InsertBillIntoBase, {billId, sessionId, int(WizardTab)});
}

void removeBillFromBase(db::Connection& data, std::int32_t sessionId, std::int32_t billId)
{
    data.execute(DeleteBillFromBase, {sessionId, billId, int(WizardTab)});
}

std::vector<std::int32_t> baseBillIds(db::Connection& data, std::int32_t sessionId)
{
    std::vector<std::int32_t> out;
    db::Recordset rs =
        data.openRecordset(BaseIds + QStringLiteral(" ORDER BY selectedItems.posId"), db::CursorType::ForwardOnly,
                           baseParams(sessionId));
    for (; !rs.eof(); rs.moveNext())
        out.push_back(std::int32_t(rs.field(0).toLong()));
    return out;
}

// Starts afresh with the first budget on display. With no budgets shown_ stays npos, which
// tickBill takes as nothing to change.
void BaseChoice::load()
{
    budgets_ = readBudgets(data_);
    bills_.clear();
    shown_ = npos;
    if (!budgets_.empty())
        showBudget(0);
}

// An index out of range leaves the display as it was. The resolutions are read again on each call,
// so their ticks come from selectedItems and not from earlier marks in memory.
void BaseChoice::showBudget(std::size_t i)
{
    if (i >= budgets_.size())
        return;
    shown_ = i;
    bills_ = readBaseBills(data_, sessionId_, budgets_[i].id);
}

// The base may hold several budgets but only of one year, since one pair of source tables serves
// the whole build. With two budgets of 2023 ticked, ticking one of 2024 unticks both and deletes
// their rows; another budget of 2023 would have joined them. The index must be valid, which both
// callers check.
void BaseChoice::makeBaseYear(std::size_t i)
{
    for (std::size_t k = 0; k < budgets_.size(); ++k) {
        if (k == i || !budgets_[k].ticked || budgets_[k].year == budgets_[i].year)
            continue;
        budgets_[k].ticked = false;
        removeBudgetFromBase(data_, sessionId_, budgets_[k].id);
    }
    source_ = sourceTablesForYear(budgets_[i].year);
}

void BaseChoice::tickBudget(std::size_t i, bool ticked)
{
    if (i >= budgets_.size())
        return;
    // The budget has to be on display before the marks are set at the end, because bills_ always
    // belongs to shown_.
    if (i != shown_)
        showBudget(i);
    budgets_[i].ticked = ticked;
    if (ticked) {
        makeBaseYear(i);
        addBudgetToBase(data_, sessionId_, budgets_[i].id);
    } else {
        removeBudgetFromBase(data_, sessionId_, budgets_[i].id);
    }
    for (BaseBillRow& b : bills_)
        b.ticked = ticked;
}

// The index counts within the budget on display. A budget's tick means that at least one of its
// resolutions is in the base, not all of them, so ticking a single one sets it and unticking the
// last one clears it.
void BaseChoice::tickBill(std::size_t j, bool ticked)
{
    if (shown_ == npos || j >= bills_.size())
        return;
    bills_[j].ticked = ticked;
    BudgetRow& budget = budgets_[shown_];
    if (ticked) {
        // A single resolution makes its budget's year the base's, as ticking the budget does.
        budget.ticked = true;
        makeBaseYear(shown_);
        addBillToBase(data_, sessionId_, bills_[j].id);
        return;
    }
    removeBillFromBase(data_, sessionId_, bills_[j].id);
    if (std::none_of(bills_.begin(), bills_.end(), [](const BaseBillRow& b) { return b.ticked; }))
        budget.ticked = false;
}

// ---- Growth coefficients ----

std::vector<ParagraphRow> baseParagraphs(db::Connection& data, std::int32_t sessionId, const QString& sourceParagraphs,
                                         std::int16_t outlays)
{
    std::vector<ParagraphRow> out;
    // The table name is empty while no base year has been chosen; the result is then an empty
    // list, not an error from checked().
    if (sourceParagraphs.isEmpty())
        return out;
    db::Recordset rs = data.openRecordset(ParagraphsOfBase.arg(checked(sourceParagraphs)), db::CursorType::ForwardOnly,
                                          {int(db::flag(outlays)), int(WizardTab), sessionId});
    for (; !rs.eof(); rs.moveNext())
        out.push_back({fieldread::toId(rs.field(0)), rs.field(1).toString(), rs.field(2).toString()});
    return out;
}

void resetCoefficients(db::Connection& data, const QString& paragraphTable)
{
    if (!paragraphTable.isEmpty())
        data.execute(ResetCoefficients.arg(checked(paragraphTable)));
}

// Applies one coefficient to the chosen paragraphs and returns the total of changed rows. Ids not
// used by the base on the given side are skipped, so a selection that has become outdated cannot
// touch other paragraphs. Either all updates are kept or, after an exception, none.
int setCoefficients(db::Connection& data, std::int32_t sessionId, const QString& sourceParagraphs, std::int16_t outlays,
                    const std::vector<std::int32_t>& parIds, float coefficient)
{
    if (sourceParagraphs.isEmpty() || parIds.empty())
        return 0;
    const QString sql = SetCoefficient.arg(checked(sourceParagraphs));
    std::set<std::int32_t> used;
    for (const ParagraphRow& p : baseParagraphs(data, sessionId, sourceParagraphs, outlays))
        used.insert(p.id);
    // The value is converted once, so that all the chosen paragraphs get the identical double.
    // Grouping compares coefficients exactly, and equal growth thus falls into one group.
    const double stored = storedCoefficient(coefficient);
    int changed = 0;
    data.beginTrans();
    try {
        for (std::int32_t id : parIds)
            if (used.count(id))
                changed += data.execute(sql, {stored, id, int(db::flag(outlays))});
        data.commitTrans();
    } catch (...) {
        data.rollbackTrans();
        throw;
    }
    return changed;
}

// A number of magnitude 1 or more is read as a percentage and a smaller one as a fraction: 5
// becomes 0.05, 1 becomes 0.01 and 0.5 stays 0.5.
float coefficientOfBox(const QString& text)
{
    float value = float(modLibrary::Vali(text));
    if (std::fabs(value) >= 1)
        value = float(double(value) / 100);
    return value;
}

// Rounds to hundredths of a percent and works on the integer from there: 0.05 gives 500 and "5,00
// %", 12.345 gives 123450 and "1 234,50 %". The sign is taken off first, so that the grouping of
// thousands and the remainder see a plain magnitude.
QString formatCoefficient(float coefficient)
{
    const long long hundredths = std::llround(double(coefficient) * 10000);
    const bool negative = hundredths < 0;
    // Negating in unsigned arithmetic is defined even for the lowest long long, whose positive
    // counterpart does not exist.
    const unsigned long long abs = negative ? 0ULL - static_cast<unsigned long long>(hundredths)
                                            : static_cast<unsigned long long>(hundredths);
    QString whole = QString::number(abs / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u' ');
    return (negative ? QStringLiteral("-") : QString()) + whole + u',' +
           QString::number(abs % 100).rightJustified(2, u'0') + QStringLiteral(" %");
}

// Divides whatever the magnitude, unlike coefficientOfBox: 5 gives 0.05 and 0.5 gives 0.005.
float coefficientToSet(const QString& boxText)
{
    return float(modLibrary::Vali(boxText) / 100);
}

// Widening a float directly would carry its binary error along: 0.05f becomes about 0.0500000007.
// Going through its shortest text gives the double nearest to 0.05, which decimalOf later reads as
// exactly 5 × 10^-2.
double storedCoefficient(float coefficient)
{
    // One byte is held back from to_chars for the terminator that strtod needs.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, coefficient);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// Computes amount × (1 + coefficient) in integers and rounds halves away from zero. For 1010 units
// and 0.05 the scale is 100 and the factor 105; the product 106050 gives 1060 with remainder 50,
// rounded to 1061. nullopt means that the result does not fit or the coefficient is not finite.
std::optional<Currency> grow(Currency amount, double coefficient)
{
    // Zero stays zero under any coefficient, so a position without money does not stop a build on
    // an extreme one.
    if (amount.isZero())
        return amount;
    if (!std::isfinite(coefficient))
        return std::nullopt;
    const Decimal c = decimalOf(coefficient);
    if (c.huge)
        return std::nullopt;
    const __int128 scale = pow10(c.exponent);
    __int128 factor = 0;
    __int128 product = 0;
    if (__builtin_add_overflow(scale, c.mantissa, &factor)
        || __builtin_mul_overflow(__int128(amount.units()), factor, &product))
        return std::nullopt;  // with at most 18 places such a product is far out of range
    __int128 q = product / scale;
    const __int128 r = product % scale;
    // The remainder has the sign of the product, so its magnitude is compared and the step goes in
    // the product's direction: -1060.5 becomes -1061.
    if ((r < 0 ? -r : r) * 2 >= scale)
        q += product < 0 ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN)
        return std::nullopt;
    return Currency::fromUnits(std::int64_t(q));
}

// ---- Building the resolution ----

AmountOutOfRange::AmountOutOfRange(const QString& message) : std::runtime_error(message.toStdString()), message_(message)
{
}

// Stores the new resolution and fills it from the base as one unit of work: an exception from any
// step removes the row and all that was added, then reaches the caller. An empty base or an unset
// source is no error and gives a resolution without entries.
BuildResult buildBill(AppState& app, std::int32_t sessionId, const SourceTables& source, const NewBill& input)
{
    db::Connection& data = *app.dataConnection;
    BuildResult result;
    data.beginTrans();
    try {
        // The id 0 asks for a new row. It has to come first, as the entries and splits are all
        // stored with the id it returns.
        result.billId = BillRules::saveBill(data, 0, input.bill);
        const bool emptyBase = baseBillIds(data, sessionId).empty();
        if (!emptyBase && source.isSet()) {
            // Called only for its exception: the open budget's table name must be a known one
            // before it is compared and the copying begins.
            checked(app.tableParagraphs);
            result.classificationChanged = source.paragraphs != app.tableParagraphs;
            // Read once within the transaction and shared by the three steps, so they all work
            // with the same coefficients.
            const SourceYear src = readSourceYear(data, source);
            buildEntries(app, sessionId, src, result.billId, input.bill.date);
            if (input.units)
                buildUnitSplits(app, sessionId, src, result.billId, result.classificationChanged);
            if (input.tasks)
                buildTasks(app, sessionId, src, result.billId, result.classificationChanged);
        }
        data.commitTrans();
    } catch (...) {
        data.rollbackTrans();
        // The entry store brought memory into step with rows that are gone now.
        updateBudArr(app, app.currentBudgetId);
        throw;
    }
    return result;
}

}  // namespace BillWizard
