/*
 * Supplies the cube of budget resolutions with its rows and its fields. One of three queries is
 * chosen by the level of detail and completed with the open budget's table names. Its rows are
 * summed here per position and resolution, and a second pass over the groups adds the running
 * state of each position by date. The field definitions refer to the resulting columns by name, so
 * the cube must be defined with the same side and detail as the rows were read with.
 */
#include "execution/OlapSources.h"

#include "library/AppState.h"
#include "library/EntryStorage.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <utility>

namespace olapsources {

namespace {

const QString Resolution = QStringLiteral("' [' & Format([bl_date],'yyyy-mm-dd') & '] ' & [bl_number] AS uchwala");
// The resolutions with their text, made once for each and not for every entry (the limit
// keeps the engine from writing the text into the join again).
const QString BillsWithText = QStringLiteral(
    "(SELECT bl_id, bl_budget, bl_date, bl_number, ' [' & Format([bl_date],'yyyy-mm-dd') & '] ' & [bl_number] AS uchwala "
    "FROM bills LIMIT -1)");

// {F}, {S} and {P}: the open budget's dział, rozdział and paragraph tables. One row per
// entry (or unit or task split) of the budget's resolutions on the side; read() sums them
// per resolution and position, which the engine would do far slower by grouping on every
// column. The key columns name the position whose state a row carries.
const QString PlainSql = QStringLiteral(
    "SELECT {F}.fun_symbol, {F}.fun_desc, {S}.sub_desc, {S}.sub_symbol, [par_symbol] & [ent_sufix] AS parag, {P}.par_desc, "
    "be0.ent_sufix, be0.ent_value_own, be0.ent_value_del, be0.ent_value_agr, {P}.par_invest, {P}.par_group, "
    "{INVEST}groups.grp_name, b0.bl_date, b0.bl_number, b0.uchwala, "
    "be0.ent_par AS key1, be0.ent_sub AS key2, be0.ent_sufix AS key3 "
    "FROM ({BILLS} AS b0 INNER JOIN (({S} INNER JOIN {F} ON {S}.sub_function = {F}.fun_id) INNER JOIN ({P} INNER JOIN "
    "billEntries AS be0 ON {P}.par_id = be0.ent_par) ON {S}.sub_id = be0.ent_sub) ON b0.bl_id = be0.ent_bill) "
    "LEFT JOIN groups ON {P}.par_group = groups.grp_id "
    "WHERE (((b0.bl_budget) = ?) And (({P}.par_outlays) = {SIDE}));");

// The amounts are renamed to the ent_value names, which lets read() treat all three queries alike.
// The side is tested on the paragraph and on the split, since both carry it and a paragraph symbol
// alone does not tell the sides apart.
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

// Joins by symbol like the unit query, but the side is taken from the task and the paragraph. The
// left join to groups keeps paragraphs that belong to no group.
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
    // Must run before {P} is filled in, because the text inserted here contains {P} itself. The
    // closing brace keeps {INVEST} from matching inside {INVESTCOL}.
    s.replace(QStringLiteral("{INVESTCOL}"), outlays ? QStringLiteral("{P}.par_invest, ") : QString());
    s.replace(QStringLiteral("{INVEST}"),
              outlays ? QStringLiteral("IIf([par_invest]=1,'Bieżące','Majątkowe') AS invest, ") : QString());
    s.replace(QStringLiteral("{UCHWALA}"), Resolution);
    s.replace(QStringLiteral("{BILLS}"), BillsWithText);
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
    // The key columns are found by their prefix, so a query may have three, four or five of them
    // without any change here.
    for (int i = 0; i < width; ++i)
        if (out.columns[i].startsWith(QLatin1String("key")))
            keys.push_back(i);
    const int amounts[3] = {int(out.columns.indexOf(QStringLiteral("ent_value_own"))),
                            int(out.columns.indexOf(QStringLiteral("ent_value_del"))),
                            int(out.columns.indexOf(QStringLiteral("ent_value_agr")))};
    const int date = int(out.columns.indexOf(QStringLiteral("bl_date")));
    const int number = int(out.columns.indexOf(QStringLiteral("bl_number")));
    out.columns << QStringLiteral("suma") << QStringLiteral("ownAll") << QStringLiteral("ownDel") << QStringLiteral("ownAgr");
    // Width was taken before the four computed names were added, so it counts the queried columns
    // only: suma sits at width, and the three state columns follow at width + 1 to width + 3.
    const int suma = width;

    // A row per resolution (date and number, as the engine groups them: case aside) and
    // position; the describing columns follow from the position and are read once.
    struct Group {
        int row;
        int position;
        double day;
        // Tells a sum of nothing from a sum of zero: an amount that was null in every entry of the
        // group stays empty in the row.
        bool seen[3] = {false, false, false};
        Currency sum[3];
    };
    QHash<QByteArray, int> positionIds;
    // A resolution as the engine groups it: its date and its number, case aside. Rows name
    // a few resolutions many times over, so each date and number as read is folded once.
    QHash<std::pair<double, QString>, int> resolutionOf;
    QHash<std::pair<double, QString>, int> foldedResolution;
    QHash<quint64, int> groupOf;  // position and resolution
    std::vector<Group> groups;
    // The separator keeps neighbouring texts apart: without it "12" and "3" would make the same
    // key as "1" and "23". Whole numbers go in as their raw eight bytes, which spares formatting
    // them for each entry.
    const auto append = [](QByteArray& key, const db::Value& v) {
        if (v.type() == db::Value::Type::Long || v.type() == db::Value::Type::Bool) {
            const std::int64_t n = v.toLong();
            key.append(reinterpret_cast<const char*>(&n), sizeof n);
        } else {
            key.append(v.toString().toUtf8());
        }
        key.append('\x1f');
    };
    // In the plain source every entry meets exactly one row of each table it is joined to
    // by id, so a position's describing columns, and a resolution's, are read once; the
    // splits are joined by symbol, where a symbol held twice makes rows of one position differ.
    const bool byIds = detail == Detail::None;
    static const QStringList ResolutionColumns = {QStringLiteral("bl_date"), QStringLiteral("bl_number"),
                                                  QStringLiteral("uchwala")};
    std::vector<int> positionColumns, resolutionColumns;
    for (int i = 0; i < width; ++i) {
        // Amounts belong to neither list, since they are summed over the entries and written into
        // the row after the loop.
        if (i == amounts[0] || i == amounts[1] || i == amounts[2])
            continue;
        (ResolutionColumns.contains(out.columns[i]) ? resolutionColumns : positionColumns).push_back(i);
    }
    std::vector<std::vector<db::Value>> positionValues;    // by position id
    QHash<std::pair<double, QString>, std::vector<db::Value>> resolutionValues;  // by the resolution as read
    // Fetched once, ahead of the loop; each handle reads the row the recordset currently stands
    // on, which avoids a lookup by index for every entry.
    std::vector<db::Field> keyFields;
    for (const int k : keys)
        keyFields.push_back(rs.field(k));
    const db::Field dateField = rs.field(date), numberField = rs.field(number);
    const db::Field amountFields[3] = {rs.field(amounts[0]), rs.field(amounts[1]), rs.field(amounts[2])};
    QByteArray position;
    for (; !rs.eof(); rs.moveNext()) {
        position.clear();
        for (const db::Field& k : keyFields)
            append(position, k.value());
        auto known = positionIds.constFind(position);
        // Ids run 0, 1, 2 in order of first appearance with no gaps, because later steps use them
        // directly as vector indexes.
        if (known == positionIds.cend())
            known = positionIds.insert(position, int(positionIds.size()));
        const int positionId = *known;
        const double day = dateField.toDouble();
        std::pair<double, QString> asRead{day, numberField.toString()};
        // Two steps: the spelling as read is looked up first, and only a new spelling is folded.
        // "XII/5/A" and "xii/5/a" of one day thus end with the same id, and each is folded once.
        auto resolution = resolutionOf.constFind(asRead);
        if (resolution == resolutionOf.cend()) {
            std::pair<double, QString> folded{day, asRead.second.toCaseFolded()};
            auto f = foldedResolution.constFind(folded);
            if (f == foldedResolution.cend())
                f = foldedResolution.insert(folded, int(foldedResolution.size()));
            resolution = resolutionOf.insert(asRead, *f);
        }
        // The position fills the upper 32 bits and the resolution the lower: position 3 with
        // resolution 5 gives 3 * 4294967296 + 5 = 12884901893, so different pairs cannot collide.
        const quint64 key = (quint64(std::uint32_t(positionId)) << 32) | std::uint32_t(*resolution);
        auto it = groupOf.constFind(key);
        if (it == groupOf.constEnd()) {
            std::vector<db::Value> row(size_t(width) + 4);
            if (byIds) {
                // Equality means the position is new. Its first entry always opens a group and so
                // always comes through here, which keeps this vector exactly as long as the number
                // of ids seen, and the new element lands at its own id.
                if (size_t(positionId) == positionValues.size()) {
                    std::vector<db::Value>& v = positionValues.emplace_back();
                    for (const int i : positionColumns)
                        v.push_back(rs.field(i).value());
                }
                auto r = resolutionValues.find(asRead);
                if (r == resolutionValues.end()) {
                    std::vector<db::Value> v;
                    for (const int i : resolutionColumns)
                        v.push_back(rs.field(i).value());
                    r = resolutionValues.insert(asRead, std::move(v));
                }
                for (size_t c = 0; c < positionColumns.size(); ++c)
                    row[size_t(positionColumns[c])] = positionValues[size_t(positionId)][c];
                for (size_t c = 0; c < resolutionColumns.size(); ++c)
                    row[size_t(resolutionColumns[c])] = (*r)[c];
            } else {
                // Each group copies its own first row in full, even for a known position. The
                // amounts copied along are overwritten after the loop.
                for (int i = 0; i < width; ++i)
                    row[size_t(i)] = rs.field(i).value();
            }
            out.rows.push_back(std::move(row));
            groups.push_back({int(out.rows.size()) - 1, positionId, day});
            it = groupOf.insert(key, int(groups.size()) - 1);
        }
        // Taken only after a possible push_back, which may move the vector's contents and would
        // leave an earlier reference dangling.
        Group& g = groups[size_t(*it)];
        for (int a = 0; a < 3; ++a) {
            const db::Field& f = amountFields[a];
            if (!f.isNull()) {
                g.sum[a] = Currency::exactSum(g.sum[a], f.toCurrency());
                g.seen[a] = true;
            }
        }
    }
    for (const Group& g : groups) {
        auto& row = out.rows[size_t(g.row)];
        for (int a = 0; a < 3; ++a)
            row[size_t(amounts[a])] = g.seen[a] ? db::Value(g.sum[a]) : db::Value();
        // The row's total over the three kinds is set for every group, even one whose amounts were
        // all null.
        row[size_t(suma)] = EntryAmounts{g.sum[0], g.sum[1], g.sum[2]}.exactTotal();
    }

    // The groups of one position in date order; each gets the sums of its position up to
    // and on its date, so resolutions of one date share one state.
    std::vector<std::vector<int>> byPosition(size_t(positionIds.size()));
    for (size_t g = 0; g < groups.size(); ++g)
        byPosition[size_t(groups[g].position)].push_back(int(g));
    for (auto& members : byPosition) {
        // Sorts the indexes, not the groups, so the output rows keep the order in which they were
        // first met. Groups of one day also keep that order among themselves.
        std::stable_sort(members.begin(), members.end(),
                         [&](int a, int b) { return groups[size_t(a)].day < groups[size_t(b)].day; });
        Currency sums[3];
        for (size_t i = 0; i < members.size();) {
            size_t j = i;
            const double day = groups[size_t(members[i])].day;
            // First adds up all groups of one day, then the next loop gives each of them the
            // result. With 100 on the first day and then 50 and 30 on a later one, the states are
            // 100, 180 and 180. Writing while adding would give 150 to the first of the later two.
            for (; j < members.size() && groups[size_t(members[j])].day == day; ++j)
                for (int a = 0; a < 3; ++a)
                    sums[a] = Currency::exactSum(sums[a], groups[size_t(members[j])].sum[a]);
            for (; i < j; ++i)
                for (int a = 0; a < 3; ++a)
                    out.rows[size_t(groups[size_t(members[i])].row)][size_t(suma + 1 + a)] = sums[a];
        }
    }
    return out;
}

// The names must match the columns that read() returns, except for the two calculated facts, which
// the cube works out from the facts named in their formulas. In addDimension the numbers are the
// area, 0 for rows and 2 for outside the table, and the position within it.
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
    // The states start out hidden, so the table opens with the amounts of the resolutions alone.
    for (const char* hidden : {"ownAll", "ownDel", "ownAgr", "totalAll"})
        cube.setFactFlag(QString::fromLatin1(hidden), false);
    // The query selects invest only for the outlays side; the unit and task names below likewise
    // exist only in their own queries.
    if (outlays)
        cube.addDimension(QStringLiteral("invest"), QStringLiteral("Grupa paragrafów"), 2, 1);
    if (detail == Detail::Units)
        cube.addDimension(QStringLiteral("unt_name"), QStringLiteral("Jednostka"), 0, 0);
    else if (detail == Detail::Tasks)
        cube.addDimension(QStringLiteral("tsk_name"), QStringLiteral("Zadanie"), 0, 0);
}

}  // namespace olapsources
