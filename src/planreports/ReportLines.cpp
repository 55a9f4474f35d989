/*
 * Fills the part of a row that the plan and change reports share from the recordset's current row,
 * without moving the recordset.
 */
#include "planreports/ReportLines.h"

#include "library/Dictionaries.h"
#include "platform/db/Recordset.h"

namespace planreports {

void readLine(db::Recordset& rs, reportLine& r, bool withSuffix, const std::vector<groupRecord>& paragraphGroups)
{
    r.fun_symbol = rs[QStringLiteral("fun_symbol")].toString();
    r.fun_desc = rs[QStringLiteral("fun_desc")].toString();
    r.sub_symbol = rs[QStringLiteral("sub_symbol")].toString();
    r.sub_desc = rs[QStringLiteral("sub_desc")].toString();
    r.par_desc = rs[QStringLiteral("par_desc")].toString();
    r.parSymbolOnly = rs[QStringLiteral("par_symbol")].toString();
    const db::Value sufix = rs[QStringLiteral("ent_sufix")].value();
    r.sufix = sufix.toString();
    r.sufixNumber = int(sufix.toLong());
    // With symbol 4010 and suffix 7 the printed symbol is 40107; parSymbolOnly keeps 4010.
    r.par_symbol = withSuffix ? r.parSymbolOnly + r.sufix : r.parSymbolOnly;
    r.ParVisible = rs[QStringLiteral("isparvisible")].value().toBool();
    // An index into paragraphGroups; outside its range grp_desc is left as it was, so r should
    // come in fresh.
    const std::int64_t group = rs[QStringLiteral("par_group")].toLong();
    if (group >= 0 && group < std::int64_t(paragraphGroups.size()))
        r.grp_desc = paragraphGroups[std::size_t(group)].grp_name;
    // A value other than 2 falls under current outlays.
    r.invst_desc = rs[QStringLiteral("par_invest")].toLong() == 2 ? CapitalOutlays : CurrentOutlays;
}

}  // namespace planreports
