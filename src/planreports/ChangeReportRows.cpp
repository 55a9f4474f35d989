#include "planreports/ChangeReportRows.h"

#include "library/Dictionaries.h"
#include "planreports/PlanReportRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace planreports {

std::vector<changeReportRow> loadChangeRows(db::Connection& c, const Query& q, const ChangeFeedOptions& o,
                                            const std::vector<groupRecord>& paragraphGroups)
{
    auto rs = c.openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
    return loadChangeRows(rs, o, paragraphGroups);
}

std::vector<changeReportRow> loadChangeRows(db::Recordset& rs, const ChangeFeedOptions& o,
                                            const std::vector<groupRecord>& paragraphGroups)
{
    std::vector<changeReportRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        changeReportRow r;
        r.fun_symbol = rs[QStringLiteral("fun_symbol")].toString();
        r.fun_desc = rs[QStringLiteral("fun_desc")].toString();
        r.sub_symbol = rs[QStringLiteral("sub_symbol")].toString();
        r.sub_desc = rs[QStringLiteral("sub_desc")].toString();
        r.par_desc = rs[QStringLiteral("par_desc")].toString();
        r.parSymbolOnly = rs[QStringLiteral("par_symbol")].toString();
        const db::Value sufix = rs[QStringLiteral("ent_sufix")].value();
        r.sufix = sufix.toString();
        r.sufixNumber = int(sufix.toLong());
        r.par_symbol = (o.newClassification || o.outlays) ? r.parSymbolOnly + r.sufix : r.parSymbolOnly;
        const std::int64_t group = rs[QStringLiteral("par_group")].toLong();
        if (group >= 0 && group < std::int64_t(paragraphGroups.size()))
            r.grp_desc = paragraphGroups[std::size_t(group)].grp_name;
        r.invst_desc = rs[QStringLiteral("par_invest")].toLong() == 2 ? CapitalOutlays : CurrentOutlays;
        r.ent_value_own0 = rs[QStringLiteral("ent_value_own0")].toCurrency();
        r.ent_value_del0 = rs[QStringLiteral("ent_value_del0")].toCurrency();
        r.ent_value_agr0 = rs[QStringLiteral("ent_value_agr0")].toCurrency();
        r.suma0 = r.ent_value_own0 + r.ent_value_del0 + r.ent_value_agr0;
        r.ent_value_own1 = rs[QStringLiteral("ent_value_own1")].toCurrency();
        r.ent_value_del1 = rs[QStringLiteral("ent_value_del1")].toCurrency();
        r.ent_value_agr1 = rs[QStringLiteral("ent_value_agr1")].toCurrency();
        r.suma1 = r.ent_value_own1 + r.ent_value_del1 + r.ent_value_agr1;
        r.difOwn = r.ent_value_own1 - r.ent_value_own0;
        r.difDel = r.ent_value_del1 - r.ent_value_del0;
        r.difAgr = r.ent_value_agr1 - r.ent_value_agr0;
        r.difSuma = r.difOwn + r.difDel + r.difAgr;
        r.ParVisible = rs[QStringLiteral("isparvisible")].value().toBool();
        rows.push_back(std::move(r));
    }
    if (rows.empty())
        rows.emplace_back();
    markChangeRows(rows, o);
    return rows;
}

void markChangeRows(std::vector<changeReportRow>& rows, const ChangeFeedOptions& o)
{
    // Only the printed columns count, whichever way lines are hidden.
    auto printed = [&o](const Currency& own, const Currency& del, const Currency& agr, const Currency& total) {
        return (o.showOwn && !own.isZero()) || (o.showDel && !del.isZero()) || (o.showAgr && !agr.isZero()) ||
               (o.showTotal && !total.isZero());
    };
    for (changeReportRow& r : rows) {
        const bool keep =
            o.changedOnly
                ? printed(r.ent_value_own1 - r.ent_value_own0, r.ent_value_del1 - r.ent_value_del0,
                          r.ent_value_agr1 - r.ent_value_agr0, r.suma1 - r.suma0)
                : printed(r.ent_value_own0, r.ent_value_del0, r.ent_value_agr0, r.suma0) ||
                      printed(r.ent_value_own1, r.ent_value_del1, r.ent_value_agr1, r.suma1);
        if (!keep)
            r.ParVisible = false;
    }

    if (o.showEmptySubFunctions) {
        for (changeReportRow& r : rows)
            r.FunVisible = r.SubVisible = true;
    } else {
        QString fun, sub;
        std::size_t funFirst = 0, subFirst = 0;
        bool funShown = false, subShown = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            changeReportRow& r = rows[i];
            if (i == 0 || r.fun_symbol != fun) {
                fun = r.fun_symbol;
                funFirst = i;
                funShown = false;
            }
            if (i == 0 || r.sub_symbol != sub) {
                sub = r.sub_symbol;
                subFirst = i;
                subShown = false;
            }
            const bool counts = r.ParVisible || (o.groupParagraphs && (!r.difOwn.isZero() || !r.difDel.isZero() ||
                                                                       !r.difAgr.isZero()));
            if (counts) {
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

    for (changeReportRow& r : rows) {
        const bool counted = o.sumAllParagraphs || r.ParVisible;
        const Currency own[3][4] = {{r.ent_value_own0, r.ent_value_del0, r.ent_value_agr0, r.suma0},
                                    {r.ent_value_own1, r.ent_value_del1, r.ent_value_agr1, r.suma1},
                                    {r.difOwn, r.difDel, r.difAgr, r.difSuma}};
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 4; ++k)
                r.Fun[b][k] = r.Sub[b][k] = r.Grp[b][k] = counted ? own[b][k] : Currency();
    }
}

}  // namespace planreports
