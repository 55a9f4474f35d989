#include "execution/OlapSources.h"

#include "library/AppState.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace olapsources {

namespace {

const QString Resolution = QStringLiteral("' [' & Format([bl_date],'yyyy-mm-dd') & '] ' & [bl_number] AS uchwala");

// {F}, {S} and {P}: the open budget's dział, rozdział and paragraph tables. The key
// columns name what the state of a row is summed over.
const QString PlainSql = QStringLiteral(
    "SELECT {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, [par_symbol] & [ent_sufix] AS parag, {P}.par_desc, "
    "be0.ent_sufix, Sum(be0.ent_value_own) AS ent_value_own, Sum(be0.ent_value_del) AS ent_value_del, "
    "Sum(be0.ent_value_agr) AS ent_value_agr, {INVESTCOL}{P}.par_group, "
    "Sum([be0].[ent_value_own]+[be0].[ent_value_del]+[be0].[ent_value_agr]) AS suma, {INVEST}groups.grp_name, "
    "b0.bl_date, b0.bl_number, {UCHWALA}, be0.ent_par AS key1, be0.ent_sub AS key2, be0.ent_sufix AS key3 "
    "FROM (bills AS b0 INNER JOIN (({S} INNER JOIN {F} ON {S}.sub_function = {F}.fun_id) INNER JOIN ({P} INNER JOIN "
    "billEntries AS be0 ON {P}.par_id = be0.ent_par) ON {S}.sub_id = be0.ent_sub) ON b0.bl_id = be0.ent_bill) "
    "LEFT JOIN groups ON {P}.par_group = groups.grp_id "
    "WHERE (((b0.bl_budget) = ?) And (({P}.par_outlays) = {SIDE})) "
    "GROUP BY {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, {P}.par_desc, be0.ent_sufix, {P}.par_invest, "
    "{P}.par_group, {INVESTGROUP}groups.grp_name, be0.ent_par, be0.ent_sub, b0.bl_budget, b0.bl_date, b0.bl_number, "
    "{P}.par_symbol "
    "ORDER BY {F}.fun_symbol, {S}.sub_symbol, {P}.par_invest, {P}.par_group, {P}.par_symbol, be0.ent_sufix;");

const QString OutlayUnitsSql = QStringLiteral(
    "SELECT {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, [par_symbol] & [utm_sufix] AS parag, {P}.par_desc, "
    "ui0.utm_sufix, Sum(ui0.utm_value_own) AS ent_value_own, Sum(ui0.utm_value_del) AS ent_value_del, "
    "Sum(ui0.utm_value_agr) AS ent_value_agr, {P}.par_invest, {P}.par_group, "
    "Sum([utm_value_own]+[utm_value_del]+[utm_value_agr]) AS suma, IIf([par_invest]=1,'Bieżące','Majątkowe') AS invest, "
    "groups.grp_name, b0.bl_date, b0.bl_number, {UCHWALA}, Units.unt_name, "
    "ui0.utm_unit AS key1, ui0.utm_par AS key2, ui0.utm_sub AS key3, ui0.utm_sufix AS key4, ui0.utm_outlays AS key5 "
    "FROM ({S} INNER JOIN {F} ON {S}.sub_function = {F}.fun_id) INNER JOIN (({P} LEFT JOIN groups ON "
    "{P}.par_group = groups.grp_id) INNER JOIN ((Units INNER JOIN unit_items AS ui0 ON Units.unt_id = ui0.utm_unit) "
    "INNER JOIN bills AS b0 ON ui0.utm_bill = b0.bl_id) ON (ui0.utm_par = {P}.par_symbol) AND "
    "({P}.par_outlays = ui0.utm_outlays)) ON {S}.sub_symbol = ui0.utm_sub "
    "WHERE (((b0.bl_budget) = ?) And (({P}.par_outlays) = -1)) "
    "GROUP BY {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, {P}.par_desc, ui0.utm_sufix, {P}.par_invest, "
    "{P}.par_group, IIf([par_invest]=1,'Bieżące','Majątkowe'), groups.grp_name, b0.bl_date, b0.bl_number, b0.bl_budget, "
    "{P}.par_symbol, Units.unt_name, ui0.utm_unit, ui0.utm_par, ui0.utm_sub, ui0.utm_outlays "
    "ORDER BY {F}.fun_symbol, {S}.sub_symbol, {P}.par_invest, {P}.par_group, {P}.par_symbol;");

// No ORDER BY: the rows come in the database engine's order.
const QString IncomeUnitsSql = QStringLiteral(
    "SELECT {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, [par_symbol] & [utm_sufix] AS parag, {P}.par_desc, "
    "ui0.utm_sufix, Sum(ui0.utm_value_own) AS ent_value_own, Sum(ui0.utm_value_del) AS ent_value_del, "
    "Sum(ui0.utm_value_agr) AS ent_value_agr, {P}.par_group, Sum([utm_value_own]+[utm_value_del]+[utm_value_agr]) AS suma, "
    "groups.grp_name, b0.bl_date, b0.bl_number, {UCHWALA}, Units.unt_name, "
    "ui0.utm_unit AS key1, ui0.utm_par AS key2, ui0.utm_sub AS key3, ui0.utm_sufix AS key4, ui0.utm_outlays AS key5 "
    "FROM (bills AS b0 INNER JOIN (({S} INNER JOIN {F} ON {S}.sub_function = {F}.fun_id) INNER JOIN (Units INNER JOIN "
    "unit_items AS ui0 ON Units.unt_id = ui0.utm_unit) ON {S}.sub_symbol = ui0.utm_sub) ON b0.bl_id = ui0.utm_bill) "
    "INNER JOIN ({P} LEFT JOIN groups ON {P}.par_group = groups.grp_id) ON ui0.utm_par = {P}.par_symbol "
    "WHERE (((b0.bl_budget) = ?) And (({P}.par_outlays) = 0) And ((ui0.utm_outlays) = 0)) "
    "GROUP BY {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, {P}.par_desc, ui0.utm_sufix, {P}.par_group, "
    "groups.grp_name, b0.bl_date, b0.bl_number, Units.unt_name, b0.bl_budget, {P}.par_symbol, ui0.utm_unit, ui0.utm_par, "
    "ui0.utm_sub, ui0.utm_outlays;");

const QString TasksSql = QStringLiteral(
    "SELECT {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, [par_symbol] & [itm_sufix] AS parag, {P}.par_desc, "
    "Sum(i0.itm_value_own) AS ent_value_own, Sum(i0.itm_value_del) AS ent_value_del, Sum(i0.itm_value_agr) AS ent_value_agr, "
    "{INVESTCOL}{P}.par_group, Sum([itm_value_own]+[itm_value_del]+[itm_value_agr]) AS suma, {INVEST}groups.grp_name, "
    "b0.bl_date, b0.bl_number, {UCHWALA}, t0.tsk_name, "
    "i0.itm_lev1 AS key1, i0.itm_par AS key2, i0.itm_sub AS key3, i0.itm_sufix AS key4 "
    "FROM (((items AS i0 INNER JOIN tasks AS t0 ON i0.itm_lev1 = t0.tsk_id) INNER JOIN ({S} INNER JOIN {F} ON "
    "{S}.sub_function = {F}.fun_id) ON i0.itm_sub = {S}.sub_symbol) INNER JOIN ({P} LEFT JOIN groups ON "
    "{P}.par_group = groups.grp_id) ON i0.itm_par = {P}.par_symbol) INNER JOIN bills AS b0 ON i0.itm_bill = b0.bl_id "
    "WHERE (((b0.bl_budget) = ?) And (({P}.par_outlays) = {SIDE}) AND ((t0.tsk_outlay) = {SIDE})) "
    "GROUP BY {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, {P}.par_desc, {INVESTCOL}{P}.par_group, "
    "{INVESTGROUP}groups.grp_name, b0.bl_date, b0.bl_number, t0.tsk_name, b0.bl_budget, {P}.par_symbol, i0.itm_lev1, "
    "i0.itm_par, i0.itm_sub, i0.itm_sufix "
    "ORDER BY {F}.fun_symbol, {S}.sub_symbol, {INVESTCOL}{P}.par_group, {P}.par_symbol;");

}  // namespace

QString sql(const AppState& app, bool outlays, Detail detail)
{
    QString s = detail == Detail::None ? PlainSql
                : detail == Detail::Tasks ? TasksSql
                : outlays ? OutlayUnitsSql : IncomeUnitsSql;
    s.replace(QStringLiteral("{INVESTCOL}"), outlays ? QStringLiteral("{P}.par_invest, ") : QString());
    if (detail == Detail::None && !outlays)
        s.replace(QStringLiteral("{P}.par_group, Sum("), QStringLiteral("{P}.par_invest, {P}.par_group, Sum("));
    s.replace(QStringLiteral("{INVESTGROUP}"),
              outlays ? QStringLiteral("IIf([par_invest]=1,'Bieżące','Majątkowe'), ") : QString());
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
    const int own = int(out.columns.indexOf(QStringLiteral("ent_value_own")));
    const int del = int(out.columns.indexOf(QStringLiteral("ent_value_del")));
    const int agr = int(out.columns.indexOf(QStringLiteral("ent_value_agr")));
    const int date = int(out.columns.indexOf(QStringLiteral("bl_date")));
    // Sums of amounts come as the engine's plain numbers: read them as amounts.
    std::vector<char> amount(size_t(width), 0);
    for (const int a : {own, del, agr, int(out.columns.indexOf(QStringLiteral("suma")))})
        if (a >= 0)
            amount[size_t(a)] = 1;
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<db::Value> row(size_t(width) + 3);
        for (int i = 0; i < width; ++i) {
            const db::Field f = rs.field(i);
            row[size_t(i)] = amount[size_t(i)] && !f.isNull() ? db::Value(f.toCurrency()) : f.value();
        }
        out.rows.push_back(std::move(row));
    }
    out.columns << QStringLiteral("ownAll") << QStringLiteral("ownDel") << QStringLiteral("ownAgr");

    // Rows of one position in date order; each gets the sums of its position up to and
    // on its date, so resolutions of one date share one state.
    QHash<QString, std::vector<int>> positions;
    for (int r = 0; r < int(out.rows.size()); ++r) {
        QString key;
        for (const int k : keys)
            key += out.rows[size_t(r)][size_t(k)].toString() + u'\x1f';
        positions[key].push_back(r);
    }
    for (auto& rows : positions) {
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return out.rows[size_t(a)][size_t(date)].toDouble() < out.rows[size_t(b)][size_t(date)].toDouble();
        });
        Currency sums[3];
        for (size_t i = 0; i < rows.size();) {
            size_t j = i;
            const double day = out.rows[size_t(rows[i])][size_t(date)].toDouble();
            for (; j < rows.size() && out.rows[size_t(rows[j])][size_t(date)].toDouble() == day; ++j) {
                const auto& row = out.rows[size_t(rows[j])];
                sums[0] += row[size_t(own)].toCurrency();
                sums[1] += row[size_t(del)].toCurrency();
                sums[2] += row[size_t(agr)].toCurrency();
            }
            for (; i < j; ++i)
                for (int s = 0; s < 3; ++s)
                    out.rows[size_t(rows[i])][size_t(width + s)] = sums[s];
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
