/*
 * Turns the result of a change query into report rows in two passes: loading copies the amounts at
 * both dates and derives totals and differences, then marking settles which lines print, which
 * headings stay and which amounts count. The order within the marking matters, because the heading
 * marks and the counted copies both read the visibility settled first.
 */
#include "planreports/ChangeReportRows.h"

#include "library/Dictionaries.h"
#include "library/EntryStorage.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace planreports {

std::vector<changeReportRow> loadChangeRows(db::Connection& c, const Query& q, const ChangeFeedOptions& o,
                                            const std::vector<groupRecord>& paragraphGroups)
{
    // Forward-only is enough, since the overload below moves with moveNext alone and the rows no
    // longer need the recordset once it returns.
    auto rs = c.openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
    return loadChangeRows(rs, o, paragraphGroups);
}

std::vector<changeReportRow> loadChangeRows(db::Recordset& rs, const ChangeFeedOptions& o,
                                            const std::vector<groupRecord>& paragraphGroups)
{
    std::vector<changeReportRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        changeReportRow r;
        readLine(rs, r, o.newClassification || o.outlays, paragraphGroups);
        r.ent_value_own0 = rs[QStringLiteral("ent_value_own0")].toCurrency();
        r.ent_value_del0 = rs[QStringLiteral("ent_value_del0")].toCurrency();
        r.ent_value_agr0 = rs[QStringLiteral("ent_value_agr0")].toCurrency();
        r.suma0 = EntryAmounts{r.ent_value_own0, r.ent_value_del0, r.ent_value_agr0}.exactTotal();
        r.ent_value_own1 = rs[QStringLiteral("ent_value_own1")].toCurrency();
        r.ent_value_del1 = rs[QStringLiteral("ent_value_del1")].toCurrency();
        r.ent_value_agr1 = rs[QStringLiteral("ent_value_agr1")].toCurrency();
        r.suma1 = EntryAmounts{r.ent_value_own1, r.ent_value_del1, r.ent_value_agr1}.exactTotal();
        r.difOwn = r.ent_value_own1 - r.ent_value_own0;
        r.difDel = r.ent_value_del1 - r.ent_value_del0;
        r.difAgr = r.ent_value_agr1 - r.ent_value_agr0;
        // Own going from 100 to 150 and delegated from 20 to 0 give differences of 50 and -20, so
        // 30 here.
        r.difSuma = EntryAmounts{r.difOwn, r.difDel, r.difAgr}.exactTotal();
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
    for (changeReportRow& r : rows) {
        // ParVisible is only ever cleared here, so marking the same rows again with wider options
        // does not bring a hidden line back.
        const bool keep =
            o.changedOnly
                ? printsAnyColumn(o, r.ent_value_own1 - r.ent_value_own0, r.ent_value_del1 - r.ent_value_del0,
                                  r.ent_value_agr1 - r.ent_value_agr0, r.suma1 - r.suma0)
                : printsAnyColumn(o, r.ent_value_own0, r.ent_value_del0, r.ent_value_agr0, r.suma0) ||
                      printsAnyColumn(o, r.ent_value_own1, r.ent_value_del1, r.ent_value_agr1, r.suma1);
        if (!keep)
            r.ParVisible = false;
    }

    // A changed line in a group counts for its headings even where it does not print itself.
    markHeadings(rows, o.showEmptySubFunctions, false, [](const changeReportRow&) { return false; },
                 [&o](const changeReportRow& r) {
                     // Own up 50 and delegated down 50 cancel out in the total: with only the
                     // total printed the line is hidden, yet in a grouped report its headings
                     // still count it.
                     return r.ParVisible ||
                            (o.groupParagraphs && (!r.difOwn.isZero() || !r.difDel.isZero() || !r.difAgr.isZero()));
                 });

    for (changeReportRow& r : rows) {
        // A hidden line counts as zero unless sumAllParagraphs is set, so by default the counted
        // amounts agree with the printed lines.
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
