/*
 * Turns the plan query's result into the rows the report engine prints. loadPlanRows reads the
 * whole recordset through readLine, adds the amounts and unit fields, and hands the rows to
 * markPlanRows. That hides zero rows, marks the headings and fills the copies of the amounts used
 * for the sums, in that order, because the later steps read the ParVisible that the first one
 * settles.
 */
#include "planreports/PlanReportRows.h"

#include "library/Dictionaries.h"
#include "library/EntryStorage.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace planreports {

std::vector<planReportRow> loadPlanRows(db::Connection& c, const Query& q, const FeedOptions& o,
                                        const std::vector<groupRecord>& paragraphGroups)
{
    std::vector<planReportRow> rows;
    auto rs = c.openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
    // Columns by name once; a Null text reads as empty and a Null amount as 0.
    for (; !rs.eof(); rs.moveNext()) {
        planReportRow r;
        readLine(rs, r, o.newClassification || o.outlays, paragraphGroups);
        r.ent_value_own = rs[QStringLiteral("ent_value_own")].toCurrency();
        r.ent_value_del = rs[QStringLiteral("ent_value_del")].toCurrency();
        r.ent_value_agr = rs[QStringLiteral("ent_value_agr")].toCurrency();
        r.Suma = EntryAmounts{r.ent_value_own, r.ent_value_del, r.ent_value_agr}.exactTotal();
        if (o.perUnitReports) {
            r.unitName = rs[QStringLiteral("unt_name")].toString();
            r.unitSymbol = rs[QStringLiteral("unt_symbol")].toString();
            r.unitId = std::int32_t(rs[QStringLiteral("unt_id")].toLong());
        }
        rows.push_back(std::move(r));
    }
    // The empty row goes through the marking too; its ParVisible stays false.
    if (rows.empty())
        rows.emplace_back();
    markPlanRows(rows, o);
    return rows;
}

void markPlanRows(std::vector<planReportRow>& rows, const FeedOptions& o)
{
    // Lowers ParVisible, never raises it. Just the chosen columns count: own 100 and del 0 with
    // showDel alone hides the row.
    if (o.hideZero)
        for (planReportRow& r : rows)
            if (!printsAnyColumn(o, r.ent_value_own, r.ent_value_del, r.ent_value_agr, r.Suma))
                r.ParVisible = false;

    // A new unit begins its dział and rozdział afresh, even with the same symbols.
    QString unit;
    // Lets the very first row start a unit even when its unitName is empty and so equals the
    // initial text.
    bool firstOfUnit = true;
    auto newUnit = [&](const planReportRow& r) {
        if (!o.perUnitReports || (!firstOfUnit && r.unitName == unit))
            return false;
        unit = r.unitName;
        firstOfUnit = false;
        return true;
    };
    markHeadings(rows, o.showEmptySubFunctions, true, newUnit, [](const planReportRow& r) { return r.ParVisible; });

    for (planReportRow& r : rows) {
        // With 100 visible and 40 hidden, a heading sums to 140 under sumAllParagraphs and to 100
        // without it; the ent_value fields keep their amounts either way.
        if (o.sumAllParagraphs || r.ParVisible) {
            r.FunValueOwn = r.SubValueOwn = r.GrpValueOwn = r.ent_value_own;
            r.FunValueDel = r.SubValueDel = r.GrpValueDel = r.ent_value_del;
            r.FunValueAgr = r.SubValueAgr = r.GrpValueAgr = r.ent_value_agr;
            r.FunSuma = r.SubSuma = r.GrpSuma = r.Suma;
        } else {
            r.FunValueOwn = r.SubValueOwn = r.GrpValueOwn = Currency();
            r.FunValueDel = r.SubValueDel = r.GrpValueDel = Currency();
            r.FunValueAgr = r.SubValueAgr = r.GrpValueAgr = Currency();
            r.FunSuma = r.SubSuma = r.GrpSuma = Currency();
        }
    }
}

}  // namespace planreports
