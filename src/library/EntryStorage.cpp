#include "library/EntryStorage.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"

#include <array>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* Module = "modLibrary.bas";

const QString FindEntry = QStringLiteral(
    "select ent_id, ent_value_own, ent_value_del, ent_value_agr from billentries "
    "where ent_par=? AND ent_sub=? AND ent_sufix=? AND ent_outlay=? AND ent_bill=?");

// The unique index of the position leaves out the rows of paragraph or rozdział 0 (the
// import's unresolved rows); the engine uses it only for a query that says so itself.
const QString FindIndexedEntry = FindEntry + QStringLiteral(" AND ent_par<>0 AND ent_sub<>0");

const QString AddEntry = QStringLiteral(
    "insert into billentries (ent_par, ent_sub, ent_bill, ent_outlay, ent_sufix, "
    "ent_value_own, ent_value_del, ent_value_agr) values (?, ?, ?, ?, ?, ?, ?, ?)");

const QString ReplaceAmounts = QStringLiteral(
    "update billentries set ent_value_own=?, ent_value_del=?, ent_value_agr=? where ent_id=?");

// Jet's optimistic lock: another copy changed the row between our read and our write.
constexpr int WriteConflict = 3197;
constexpr int Attempts = 8;

struct StoredRow {
    std::int32_t id = 0;
    std::array<std::optional<Currency>, 3> amounts;  // nullopt: the column holds Null
};

std::optional<StoredRow> findRow(db::Connection& c, const db::Params& key)
{
    const bool indexed = key[0].toLong() != 0 && key[1].toLong() != 0;
    db::Recordset rs = c.openRecordset(indexed ? FindIndexedEntry : FindEntry, db::CursorType::ForwardOnly, key);
    if (rs.eof())
        return std::nullopt;
    StoredRow row;
    row.id = std::int32_t(rs.field(0).toLong());
    for (int i = 0; i < 3; ++i) {
        const db::Field f = rs.field(i + 1);
        if (!f.isNull())
            row.amounts[std::size_t(i)] = f.toCurrency();
    }
    return row;
}

// The amounts are written only if they are still the ones read, so that an addition of
// another copy made in between is not overwritten. A Null amount counts as 0.
int writeAddedAmounts(db::Connection& c, const StoredRow& row, const EntryAmounts& result)
{
    static const char* columns[3] = {"ent_value_own", "ent_value_del", "ent_value_agr"};
    QString sql = ReplaceAmounts;
    db::Params params{result.own, result.del, result.agr, row.id};
    for (std::size_t i = 0; i < 3; ++i) {
        if (row.amounts[i]) {
            sql += QStringLiteral(" AND %1=?").arg(QLatin1String(columns[i]));
            params.emplace_back(*row.amounts[i]);
        } else {
            sql += QStringLiteral(" AND %1 Is Null").arg(QLatin1String(columns[i]));
        }
    }
    return c.execute(sql, params);
}

struct Written {
    std::int32_t id = 0;
    EntryAmounts amounts;
    bool newToThisCopy = false;  // added here, or by another copy in the same moment
};

Written writeEntry(db::Connection& c, const db::Params& key, const EntryAmounts& given, bool overwrite,
                   const std::function<void()>& betweenFindAndAdd)
{
    Written w;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::optional<StoredRow> row = findRow(c, key);
        if (!row) {
            if (betweenFindAndAdd)
                betweenFindAndAdd();
            try {
                c.execute(AddEntry, {key[0], key[1], key[4], key[3], key[2], given.own, given.del, given.agr});
            } catch (const db::DbError& e) {
                // Another copy added the position since the find: add to its row instead.
                if (e.number() != db::err::Duplicate)
                    throw;
                w.newToThisCopy = true;
                continue;
            }
            w.id = std::int32_t(c.lastInsertId());
            w.amounts = given;
            w.newToThisCopy = true;
            return w;
        }
        w.id = row->id;
        if (overwrite) {
            w.amounts = given;
            if (c.execute(ReplaceAmounts, {given.own, given.del, given.agr, row->id}) == 0)
                continue;  // removed by another copy meanwhile: add it again
            return w;
        }
        w.amounts = {Currency::exactSum(row->amounts[0].value_or(Currency()), given.own),
                     Currency::exactSum(row->amounts[1].value_or(Currency()), given.del),
                     Currency::exactSum(row->amounts[2].value_or(Currency()), given.agr)};
        if (writeAddedAmounts(c, *row, w.amounts) == 1)
            return w;
    }
    throw db::DbError(WriteConflict, 0,
                      QStringLiteral("Inny użytkownik zmienia w tej chwili te same dane; zapis nie powiódł się"));
}

}  // namespace

std::int32_t addItemToDatabase(AppState& app, const paragraphRecord& paragraph, const subFunctionRecord& subFunction,
                               std::int16_t sufix, const EntryAmounts& amounts, std::int32_t billId,
                               std::int16_t outlays, JetDate billDate, bool overwrite)
{
    return addItemToDatabase(app, paragraph, subFunction, sufix, amounts, billId, outlays, billDate, overwrite, {});
}

std::int32_t addItemToDatabase(AppState& app, const paragraphRecord& paragraph, const subFunctionRecord& subFunction,
                               std::int16_t sufix, const EntryAmounts& amounts, std::int32_t billId,
                               std::int16_t outlays, JetDate billDate, bool overwrite,
                               const std::function<void()>& betweenFindAndAdd)
{
    errortrap::Procedure proc(Module, "Function addItemToDatabase");
    std::int32_t result = 0;
    proc.run([&] {
        // The side is a flag: any non-zero value is outlays, stored and sought as -1.
        const bool outlay = outlays != 0;
        const db::Params key{paragraph.par_id, subFunction.sub_id, int(sufix), outlay, billId};
        Written w;
        // Nothing was written when this step is skipped, so memory is left as it is too.
        if (!proc.step(10, [&] { w = writeEntry(*app.dataConnection, key, amounts, overwrite, betweenFindAndAdd); }))
            return;
        result = w.id;
        proc.step(20, [&] {
            budArrEntry e;
            if (const budArrEntry* held = app.budArr.find(w.id)) {
                e = *held;
            } else if (w.newToThisCopy) {
                e.ent_id = w.id;
            } else {
                return;  // an entry of a rozdział that the year's table does not hold
            }
            e.ent_bill = billId;
            e.bl_date = billDate;
            e.sub_function = subFunction.sub_function;
            e.ent_par = paragraph.par_id;
            e.ent_sub = subFunction.sub_id;
            e.ent_sufix = sufix;
            e.ent_outlay = outlay;
            // The element takes the amounts just stored, so that it and the row agree even
            // when another copy had changed the row since the entries were loaded.
            e.ent_value_own = w.amounts.own;
            e.ent_value_del = w.amounts.del;
            e.ent_value_agr = w.amounts.agr;
            if (!app.budArr.replace(e))
                app.budArr.append(e);
        });
    });
    return result;
}
