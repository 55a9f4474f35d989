/*
 * Reads and writes the units table through fixed SQL whose question marks are filled by position.
 * Every row read goes through rowFrom, so readUnits and readUnit yield the same UnitRow. Deletion
 * and saving each check their outcome: deleteUnit looks for the row afterwards, saveUnit tests the
 * number of rows its update touched. No state is kept between calls; the caller supplies the
 * connection.
 */
#include "classification/UnitQueries.h"

#include "classification/RowGone.h"
#include "library/FieldRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace UnitQueries {

namespace {

const QString SelectUnits = QStringLiteral("select * from units order by unt_name");
const QString SelectUnit = QStringLiteral("select * from units where unt_id=?");
const QString SelectGroups = QStringLiteral("select unt_group from units group by unt_group order by unt_group");
const QString CountItems = QStringLiteral("SELECT Count(utm_unit) AS cnt From unit_items WHERE utm_unit= ?;");
// The id fills both placeholders, once for the unit and once for the amounts that may name it.
const QString DeleteUnit = QStringLiteral(
    "delete from units where unt_id=? and not exists (select utm_unit from unit_items where utm_unit=?)");
const QString UnitStillThere = QStringLiteral("select unt_id from units where unt_id=?");
const QString InsertUnit = QStringLiteral(
    "Insert into units (unt_name, unt_desc, unt_symbol, unt_group, unt_account, unt_years) values (?, ?, ?, ?, ?, ?)");
const QString UpdateUnit = QStringLiteral(
    "Update units set unt_name=?, unt_desc=?, unt_symbol=?, unt_group=?, unt_account=?, unt_years=? where unt_id=?");

const QString UnitGone =
    QStringLiteral("Ta jednostka już nie istnieje, prawdopodobnie została usunięta przez innego użytkownika");

UnitRow rowFrom(db::Recordset& rs)
{
    UnitRow r;
    r.id = fieldread::toId(rs.field(QStringLiteral("unt_id")));
    r.fields.name = rs.field(QStringLiteral("unt_name")).toString();
    r.fields.symbol = rs.field(QStringLiteral("unt_symbol")).toString();
    r.fields.group = rs.field(QStringLiteral("unt_group")).toString();
    r.fields.desc = rs.field(QStringLiteral("unt_desc")).toString();
    r.fields.account = rs.field(QStringLiteral("unt_account")).toString();
    r.fields.years = rs.field(QStringLiteral("unt_years")).toString();
    return r;
}

}  // namespace

QString checkName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Proszę wpisać nazwą jednostki") : QString();
}

std::vector<UnitRow> readUnits(db::Connection& c)
{
    std::vector<UnitRow> rows;
    db::Recordset rs = c.openRecordset(SelectUnits);
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(rowFrom(rs));
    return rows;
}

std::optional<UnitRow> readUnit(db::Connection& c, std::int32_t id)
{
    db::Recordset rs = c.openRecordset(SelectUnit, db::CursorType::ForwardOnly, {id});
    if (rs.eof())
        return std::nullopt;
    return rowFrom(rs);
}

QStringList readUnitGroups(db::Connection& c)
{
    QStringList groups;
    db::Recordset rs = c.openRecordset(SelectGroups);
    // The field is taken once before the loop and read again after every moveNext, so it has to
    // follow the current row.
    db::Field group = rs.field(QStringLiteral("unt_group"));
    for (; !rs.eof(); rs.moveNext())
        groups << group.toString();
    return groups;
}

std::int64_t countUnitItems(db::Connection& c, std::int32_t id)
{
    return c.scalar(CountItems, {id}).toLong();
}

bool deleteUnit(db::Connection& c, std::int32_t id)
{
    // The result is judged by the row that remains, not by the count of deleted rows. With id 7
    // still named by an amount, nothing is deleted, the second query finds 7 and the answer is
    // false; a unit already gone gives true.
    c.execute(DeleteUnit, {id, id});
    return c.scalar(UnitStillThere, {id}).isNull();
}

std::int32_t saveUnit(db::Connection& c, std::int32_t id, const UnitFields& f)
{
    // The order is that of the columns in InsertUnit and UpdateUnit (name, desc, symbol, group,
    // account, years), which differs from the order in UnitFields. A change to one of the three
    // must be made in all.
    const db::Params values = {f.name,     db::textOrNull(f.desc), db::textOrNull(f.symbol), db::textOrNull(f.group),
                               f.account,  db::textOrNull(f.years)};
    if (id == 0) {
        c.execute(InsertUnit, values);
        // The new id is asked for straight after the insert on the same connection, before another
        // insert can replace it.
        return std::int32_t(c.lastInsertId());
    }
    // The id goes last because unt_id=? is the seventh placeholder of UpdateUnit.
    db::Params params = values;
    params.push_back(id);
    if (c.execute(UpdateUnit, params) == 0)
        throw classification::rowGone(UnitGone);
    return id;
}

}  // namespace UnitQueries
