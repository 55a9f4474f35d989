#pragma once

#include "platform/db/Currency.h"

#include <QString>
#include <vector>

struct groupRecord;
namespace db {
class Recordset;
}

// What a row of the plan report and of the change report both carry: the paragraph's place
// under its dział and rozdział, and which of the three lines print.
namespace planreports {

struct reportLine {
    QString fun_symbol, fun_desc;
    QString sub_symbol, sub_desc;
    QString par_symbol;  // with the suffix digit where it applies
    QString par_desc;
    QString sufix;
    QString grp_desc;
    QString invst_desc;
    bool ParVisible = false;
    bool SubVisible = false;
    bool FunVisible = false;
    // The bare paragraph symbol (without the suffix) and the suffix as a number, for the
    // break-down queries.
    QString parSymbolOnly;
    int sufixNumber = 0;
};

inline const QString CapitalOutlays = QStringLiteral("Wydatki majątkowe");
inline const QString CurrentOutlays = QStringLiteral("Wydatki bieżące");

// The line's place from the query's current row; the paragraph symbol takes the suffix
// digit with withSuffix. A Null text reads as empty and a Null group as none.
void readLine(db::Recordset& rs, reportLine& r, bool withSuffix, const std::vector<groupRecord>& paragraphGroups);

// Whether any printed column holds an amount.
template <class Options>
bool printsAnyColumn(const Options& o, const Currency& own, const Currency& del, const Currency& agr,
                     const Currency& total)
{
    return (o.showOwn && !own.isZero()) || (o.showDel && !del.isZero()) || (o.showAgr && !agr.isZero()) ||
           (o.showTotal && !total.isZero());
}

// Marks the dział and rozdział lines that print: with showEmpty all of them, else the first
// row of every dział and rozdział holding a row that counts. freshStart(row), asked once a
// row in order, says the row begins its dział and rozdział afresh whatever their symbols; with
// subFollowsFun a new dział always begins a new rozdział.
template <class Row, class FreshStart, class Counts>
void markHeadings(std::vector<Row>& rows, bool showEmpty, bool subFollowsFun, FreshStart freshStart, Counts counts)
{
    if (showEmpty) {
        for (Row& r : rows)
            r.FunVisible = r.SubVisible = true;
        return;
    }
    QString fun, sub;
    std::size_t funFirst = 0, subFirst = 0;
    bool funShown = false, subShown = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        const bool fresh = freshStart(r);
        if (i == 0 || fresh || r.fun_symbol != fun) {
            fun = r.fun_symbol;
            funFirst = i;
            funShown = false;
        }
        if (i == 0 || fresh || r.sub_symbol != sub || (subFollowsFun && funFirst == i)) {
            sub = r.sub_symbol;
            subFirst = i;
            subShown = false;
        }
        if (counts(r)) {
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

}  // namespace planreports
