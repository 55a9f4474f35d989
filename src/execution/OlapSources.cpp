#include "execution/OlapSources.h"

#include "library/AppState.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace olapsources {

namespace {

const QString Resolution = QStringLiteral("' [' & Format([bl_date],'yyyy-mm-dd') & '] ' & [bl_number] AS uchwala");

// {F}, {S} and {P}: the open budget's dział, rozdział and paragraph tables. One row per
// entry (or unit or task split) of the budget's resolutions on the side; read() sums them
// per resolution and position, which the engine would do far slower by grouping on every
// column. The key columns name the position whose state a row carries.
const QString PlainSql = QStringLiteral(
    "SELECT {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, [par_symbol] & [ent_sufix] AS parag, {P}.par_desc, "
    "be0.ent_sufix, be0.ent_value_own, be0.ent_value_del, be0.ent_value_agr, {P}.par_invest, {P}.par_group, "
    "{INVEST}groups.grp_name, b0.bl_date, b0.bl_number, {UCHWALA}, "
    "be0.ent_par AS key1, be0.ent_sub AS key2, be0.ent_sufix AS key3 "
    "FROM (bills AS b0 INNER JOIN (({S} INNER JOIN {F} ON {S}.sub_function = {F}.fun_id) INNER JOIN ({P} INNER JOIN "
    "billEntries AS be0 ON {P}.par_id = be0.ent_par) ON {S}.sub_id = be0.ent_sub) ON b0.bl_id = be0.ent_bill) "
    "LEFT JOIN groups ON {P}.par_group = groups.grp_id "
    "WHERE (((b0.bl_budget) = ?) And (({P}.par_outlays) = {SIDE}));");

const QString UnitsSql = QStringLiteral(
    "SELECT {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, [par_symbol] & [utm_sufix] AS parag, {P}.par_desc, "
    "ui0.utm_sufix, ui0.utm_value_own AS ent_value_own, ui0.utm_value_del AS ent_value_del, "
    "ui0.utm_value_agr AS ent_value_agr, {INVESTCOL}{P}.par_group, {INVEST}groups.grp_name, b0.bl_date, b0.bl_number, "
    "{UCHWALA}, Units.unt_name, "
    "ui0.utm_unit AS key1, ui0.utm_par AS key2, ui0.utm_sub AS key3, ui0.utm_sufix AS key4, ui0.utm_outlays AS key5 "
    "FROM (bills AS b0 INNER JOIN (({S} INNER JOIN {F} ON {S}.sub_function = {F}.fun_id) INNER JOIN (Units INNER JOIN "
    "unit_items AS ui0 ON Units.unt_id = ui0.utm_unit) ON {S}.sub_symbol = ui0.utm_sub) ON b0.bl_id = ui0.utm_bill) "
    "INNER JOIN ({P} LEFT JOIN groups ON {P}.par_group = groups.grp_id) ON (ui0.utm_par = {P}.par_symbol) "
    "AND ({P}.par_outlays = ui0.utm_outlays) "
    "WHERE (((b0.bl_budget) = ?) And (({P}.par_outlays) = {SIDE}) And ((ui0.utm_outlays) = {SIDE}));");

const QString TasksSql = QStringLiteral(
    "SELECT {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, [par_symbol] & [itm_sufix] AS parag, {P}.par_desc, "
    "i0.itm_value_own AS ent_value_own, i0.itm_value_del AS ent_value_del, i0.itm_value_agr AS ent_value_agr, "
    "{INVESTCOL}{P}.par_group, {INVEST}groups.grp_name, b0.bl_date, b0.bl_number, {UCHWALA}, t0.tsk_name, "
    "i0.itm_lev1 AS key1, i0.itm_par AS key2, i0.itm_sub AS key3, i0.itm_sufix AS key4 "
    "FROM (((items AS i0 INNER JOIN tasks AS t0 ON i0.itm_lev1 = t0.tsk_id) INNER JOIN ({S} INNER JOIN {F} ON "
    "{S}.sub_function = {F}.fun_id) ON i0.itm_sub = {S}.sub_symbol) INNER JOIN ({P} LEFT JOIN groups ON "
    "{P}.par_group = groups.grp_id) ON i0.itm_par = {P}.par_symbol) INNER JOIN bills AS b0 ON i0.itm_bill = b0.bl_id "
    "WHERE (((b0.bl_budget) = ?) And (({P}.par_outlays) = {SIDE}) AND ((t0.tsk_outlay) = {SIDE}));");

}  // namespace

QString sql(const AppState& app, bool outlays, Detail detail)
{
    QString s = detail == Detail::None ? PlainSql : detail == Detail::Tasks ? TasksSql : UnitsSql;
    s.replace(QStringLiteral("{INVESTCOL}"), outlays ? QStringLiteral("{P}.par_invest, ") : QString());
    s.replace(QStringLiteral("{INVEST}"),
              outlays ? QStringLiteral("IIf([par_invest]=1,'Bieżące','Majątkowe') AS invest, ") : QString());
    s.replace(QStringLiteral("{UCHWALA}"), Resolution);
    s.replace(QStringLiteral("{SIDE}"), outlays ? QStringLiteral("-1") : QStringLiteral("0"));
    s.replace(QStringLiteral("{F}"), app.tableFunctions);
    s.replace(QStringLiteral("{S}"), app.tableSubFunctions);
    s.replace(QStringLiteral("{P}"), app.tableParagraphs);
    return s;
}

pivot::Source read(AppState& app, bool outlays, Detail detail)
{
    db::Recordset rs = app.dataConnection->openRecordset(sql(app, outlays, detail), db::CursorType::ForwardOnly,
                                                         {db::Value(app.currentBudgetId)});
    pivot::Source out;
    out.columns = rs.fieldNames();
    const int width = int(out.columns.size());
    std::vector<int> keys;
    for (int i = 0; i < width; ++i)
        if (out.columns[i].startsWith(QLatin1String("key")))
            keys.push_back(i);
    const int amounts[3] = {int(out.columns.indexOf(QStringLiteral("ent_value_own"))),
                            int(out.columns.indexOf(QStringLiteral("ent_value_del"))),
                            int(out.columns.indexOf(QStringLiteral("ent_value_agr")))};
    const int date = int(out.columns.indexOf(QStringLiteral("bl_date")));
    const int number = int(out.columns.indexOf(QStringLiteral("bl_number")));
    out.columns << QStringLiteral("suma") << QStringLiteral("ownAll") << QStringLiteral("ownDel") << QStringLiteral("ownAgr");
    const int suma = width;

    // A row per resolution (date and number, as the engine groups them: case aside) and
    // position; the describing columns follow from the position and are read once.
    struct Group {
        int row;
        int position;
        double day;
        bool seen[3] = {false, false, false};
        Currency sum[3];
    };
    QHash<QByteArray, int> positionIds;
    QHash<QByteArray, int> groupOf;
    std::vector<Group> groups;
    const auto append = [](QByteArray& key, const db::Value& v) {
        if (v.type() == db::Value::Type::Long || v.type() == db::Value::Type::Bool) {
            const std::int64_t n = v.toLong();
            key.append(reinterpret_cast<const char*>(&n), sizeof n);
        } else {
            key.append(v.toString().toUtf8());
        }
        key.append('\x1f');
    };
    QByteArray position, key;
    for (; !rs.eof(); rs.moveNext()) {
        position.clear();
        for (const int k : keys)
            append(position, rs.field(k).value());
        const int positionId = *positionIds.insert(position, positionIds.value(position, int(positionIds.size())));
        const double day = rs.field(date).toDouble();
        key.clear();
        key.append(reinterpret_cast<const char*>(&positionId), sizeof positionId);
        key.append(reinterpret_cast<const char*>(&day), sizeof day);
        key.append(rs.field(number).toString().toCaseFolded().toUtf8());
        auto it = groupOf.constFind(key);
        if (it == groupOf.constEnd()) {
            std::vector<db::Value> row(size_t(width) + 4);
            for (int i = 0; i < width; ++i)
                row[size_t(i)] = rs.field(i).value();
            out.rows.push_back(std::move(row));
            groups.push_back({int(out.rows.size()) - 1, positionId, day});
            it = groupOf.insert(key, int(groups.size()) - 1);
        }
        Group& g = groups[size_t(*it)];
        for (int a = 0; a < 3; ++a) {
            const db::Field f = rs.field(amounts[a]);
            if (!f.isNull()) {
                g.sum[a] += f.toCurrency();
                g.seen[a] = true;
            }
        }
    }
    for (const Group& g : groups) {
        auto& row = out.rows[size_t(g.row)];
        for (int a = 0; a < 3; ++a)
            row[size_t(amounts[a])] = g.seen[a] ? db::Value(g.sum[a]) : db::Value();
        row[size_t(suma)] = g.sum[0] + g.sum[1] + g.sum[2];
    }

    // The groups of one position in date order; each gets the sums of its position up to
    // and on its date, so resolutions of one date share one state.
    std::vector<std::vector<int>> byPosition(size_t(positionIds.size()));
    for (size_t g = 0; g < groups.size(); ++g)
        byPosition[size_t(groups[g].position)].push_back(int(g));
    for (auto& members : byPosition) {
        std::stable_sort(members.begin(), members.end(),
                         [&](int a, int b) { return groups[size_t(a)].day < groups[size_t(b)].day; });
        Currency sums[3];
        for (size_t i = 0; i < members.size();) {
            size_t j = i;
            const double day = groups[size_t(members[i])].day;
            for (; j < members.size() && groups[size_t(members[j])].day == day; ++j)
                for (int a = 0; a < 3; ++a)
                    sums[a] += groups[size_t(members[j])].sum[a];
            for (; i < j; ++i)
                for (int a = 0; a < 3; ++a)
                    out.rows[size_t(groups[size_t(members[i])].row)][size_t(suma + 1 + a)] = sums[a];
        }
    }
    return out;
}

void define(pivot::Cube& cube, bool outlays, Detail detail)
{
    cube.addDimension(QStringLiteral("uchwala"), QStringLiteral("Uchwała"), 0, 1);
    cube.addDimension(QStringLiteral("fun_symbol"), QStringLiteral("Dział"), 0, 1);
    cube.addDimension(QStringLiteral("sub_symbol"), QStringLiteral("Rozdział"), 0, 2);
    cube.addDimension(QStringLiteral("parag"), QStringLiteral("Paragraf"), 0, 3);
    cube.addDimension(QStringLiteral("grp_name"), QStringLiteral("Grupa użytkownika"), 2, 2);
    cube.addDimension(QStringLiteral("bl_number"), QStringLiteral("Numer uchwały"), 2, 3);
    cube.addDimension(QStringLiteral("bl_date"), QStringLiteral("Data uchwały"), 2, 4);
    cube.addFact(QStringLiteral("ent_value_own"), QStringLiteral("ent_value_own"), 1, QStringLiteral("Własne"));
    cube.addFact(QStringLiteral("ent_value_del"), QStringLiteral("ent_value_del"), 1, QStringLiteral("Zlecone"));
    cube.addFact(QStringLiteral("ent_value_agr"), QStringLiteral("ent_value_agr"), 1, QStringLiteral("Porozumienia"));
    cube.addCalculatedFact(QStringLiteral("total"), QStringLiteral("ent_value_own+ent_value_del+ent_value_agr"),
                           QStringLiteral("Ogółem"));
    cube.addFact(QStringLiteral("ownAll"), QStringLiteral("ownAll"), 1, QStringLiteral("Stan Własne"));
    cube.addFact(QStringLiteral("ownDel"), QStringLiteral("ownDel"), 1, QStringLiteral("Stan Zlecone"));
    cube.addFact(QStringLiteral("ownAgr"), QStringLiteral("ownAgr"), 1, QStringLiteral("Stan Porozumienia"));
    cube.addCalculatedFact(QStringLiteral("totalAll"), QStringLiteral("ownAll+ownDel+ownAgr"), QStringLiteral("Stan ogółem"));
    for (const char* hidden : {"ownAll", "ownDel", "ownAgr", "totalAll"})
        cube.setFactFlag(QString::fromLatin1(hidden), false);
    if (outlays)
        cube.addDimension(QStringLiteral("invest"), QStringLiteral("Grupa paragrafów"), 2, 1);
    if (detail == Detail::Units)
        cube.addDimension(QStringLiteral("unt_name"), QStringLiteral("Jednostka"), 0, 0);
    else if (detail == Detail::Tasks)
        cube.addDimension(QStringLiteral("tsk_name"), QStringLiteral("Zadanie"), 0, 0);
}

}  // namespace olapsources
