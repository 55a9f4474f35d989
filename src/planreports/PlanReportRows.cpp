#include "planreports/PlanReportRows.h"

#include "library/Dictionaries.h"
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
        r.fun_desc = rs[QStringLiteral("fun_desc")].toString();
        r.fun_symbol = rs[QStringLiteral("fun_symbol")].toString();
        r.sub_desc = rs[QStringLiteral("sub_desc")].toString();
        r.sub_symbol = rs[QStringLiteral("sub_symbol")].toString();
        r.par_desc = rs[QStringLiteral("par_desc")].toString();
        r.parSymbolOnly = rs[QStringLiteral("par_symbol")].toString();
        const db::Value sufix = rs[QStringLiteral("ent_sufix")].value();
        r.sufix = sufix.toString();
        r.sufixNumber = int(sufix.toLong());
        r.par_symbol = (o.newClassification || o.outlays) ? r.parSymbolOnly + r.sufix : r.parSymbolOnly;
        r.ParVisible = rs[QStringLiteral("isparvisible")].value().toBool();
        r.ent_value_own = rs[QStringLiteral("ent_value_own")].toCurrency();
        r.ent_value_del = rs[QStringLiteral("ent_value_del")].toCurrency();
        r.ent_value_agr = rs[QStringLiteral("ent_value_agr")].toCurrency();
        r.Suma = r.ent_value_own + r.ent_value_del + r.ent_value_agr;
        if (o.perUnitReports) {
            r.unitName = rs[QStringLiteral("unt_name")].toString();
            r.unitSymbol = rs[QStringLiteral("unt_symbol")].toString();
            r.unitId = std::int32_t(rs[QStringLiteral("unt_id")].toLong());
        }
        const std::int64_t group = rs[QStringLiteral("par_group")].toLong();
        if (group >= 0 && group < std::int64_t(paragraphGroups.size()))
            r.grp_desc = paragraphGroups[std::size_t(group)].grp_name;
        r.invst_desc = rs[QStringLiteral("par_invest")].toLong() == 2 ? CapitalOutlays : CurrentOutlays;
        rows.push_back(std::move(r));
    }
    if (rows.empty())
        rows.emplace_back();
    markPlanRows(rows, o);
    return rows;
}

void markPlanRows(std::vector<planReportRow>& rows, const FeedOptions& o)
{
    if (o.hideZero)
        for (planReportRow& r : rows) {
            const bool shown = (o.showTotal && !r.Suma.isZero()) || (o.showOwn && !r.ent_value_own.isZero()) ||
                               (o.showDel && !r.ent_value_del.isZero()) || (o.showAgr && !r.ent_value_agr.isZero());
            if (!shown)
                r.ParVisible = false;
        }

    if (o.showEmptySubFunctions) {
        for (planReportRow& r : rows)
            r.FunVisible = r.SubVisible = true;
    } else {
        QString unit, fun, sub;
        bool firstOfUnit = true;
        std::size_t funFirst = 0, subFirst = 0;
        bool funShown = false, subShown = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            planReportRow& r = rows[i];
            bool newUnit = false;
            if (o.perUnitReports && (firstOfUnit || r.unitName != unit)) {
                unit = r.unitName;
                newUnit = true;
                firstOfUnit = false;
            }
            // A new unit begins its dział and rozdział afresh, even with the same symbols.
            if (i == 0 || newUnit || r.fun_symbol != fun) {
                fun = r.fun_symbol;
                funFirst = i;
                funShown = false;
            }
            if (i == 0 || newUnit || r.sub_symbol != sub || funFirst == i) {
                sub = r.sub_symbol;
                subFirst = i;
                subShown = false;
            }
            if (r.ParVisible) {
                if (!subShown) {
                    rows[subFirst].SubVisible = true;
                    subShown = true;
                }
                if (!funShown) {
                    rows[funFirst].FunVisible = true;
                    funShown = true;
                }
            }
        }
    }

    for (planReportRow& r : rows) {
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
