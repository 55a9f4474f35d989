/*
 * Builds the statements for the sums printed beneath a line of the plan report, and the two
 * sub-reports that print those sums. The query functions return SQL text together with its bound
 * values, and the values must stand in the order of the question marks. The break-down by
 * resolutions first turns symbols into ids through SymbolIds, which reads a classification table
 * at the first lookup and answers from memory afterwards. Both reports create the same five boxes
 * in their constructors, take formats and the column grid from the settings when a run starts, and
 * place the boxes again for each line.
 */
#include "planreports/PlanBreakdowns.h"

#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/db/PaddedNumber.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace planreports {

namespace {

db::Value side(bool outlays) { return db::Value(outlays); }

// The resolution's line: its number and its date as the clerks write it (resolutionLine
// for the same in the program).
const QString ResolutionText = QStringLiteral("b.bl_number & ' (' & Format(b.bl_date, 'yyyy-mm-dd') & ')'");

}  // namespace

// The inner join to selectedItems keeps only the tasks ticked in this session (tabId 4). A task's
// ticks must be unique there, since a second row for the same task would count its amounts twice.
Query tasksBreakdown(const Position& p, const BreakdownContext& c)
{
    return {QStringLiteral("SELECT tk.tsk_name, tk.tsk_symbol, Sum(i.itm_value_own) AS itm_value_own,"
                           " Sum(i.itm_value_del) AS itm_value_del, Sum(i.itm_value_agr) AS itm_value_agr,"
                           " Sum(i.itm_value_own + i.itm_value_del + i.itm_value_agr) AS suma"
                           " FROM selectedItems AS si INNER JOIN ((items AS i INNER JOIN tasks AS tk ON i.itm_lev1 = tk.tsk_id)"
                           " INNER JOIN bills AS b ON i.itm_bill = b.bl_id) ON si.posId = tk.tsk_id"
                           " WHERE i.itm_par = ? AND i.itm_sub = ? AND i.itm_sufix = ? AND b.bl_date <= ?"
                           " AND tk.tsk_outlay = ? AND si.tabId = 4 AND si.SessionId = ?"
                           " GROUP BY tk.tsk_name, tk.tsk_symbol ORDER BY tk.tsk_name"),
            {p.paragraph, p.subFunction, p.sufix, c.dateTo, side(c.outlays), c.sessionId}};
}

// The unit's name is returned as tsk_name because rptDetails binds its first box to that field, so
// one report can print tasks and units alike. Ticked units are the selectedItems rows with tabId
// 5.
Query unitsBreakdown(const Position& p, const BreakdownContext& c)
{
    return {QStringLiteral("SELECT un.unt_name AS tsk_name, un.unt_symbol, Sum(u.utm_value_own) AS itm_value_own,"
                           " Sum(u.utm_value_del) AS itm_value_del, Sum(u.utm_value_agr) AS itm_value_agr,"
                           " Sum(u.utm_value_own + u.utm_value_del + u.utm_value_agr) AS suma"
                           " FROM (selectedItems AS si INNER JOIN (units AS un INNER JOIN unit_items AS u ON un.unt_id = u.utm_unit)"
                           " ON si.posId = un.unt_id) INNER JOIN bills AS b ON u.utm_bill = b.bl_id"
                           " WHERE u.utm_par = ? AND u.utm_sub = ? AND u.utm_sufix = ? AND b.bl_date <= ?"
                           " AND u.utm_outlays = ? AND si.tabId = 5 AND si.SessionId = ? AND b.bl_budget = ?"
                           " GROUP BY un.unt_name, un.unt_symbol ORDER BY un.unt_name"),
            {p.paragraph, p.subFunction, p.sufix, c.dateTo, side(c.outlays), c.sessionId, c.budgetId}};
}

// Takes one unit from the position instead of the session's ticks, so no session id is bound. The
// suffix comes after the budget here, unlike in the two queries above, and the values follow that
// order. Both %1 marks are filled by the one arg call, which keeps the selected and the grouped
// expression identical.
Query unitResolutionsBreakdown(const Position& p, const BreakdownContext& c)
{
    return {QStringLiteral("SELECT %1 AS tsk_name, Sum(u.utm_value_own) AS itm_value_own,"
                           " Sum(u.utm_value_del) AS itm_value_del, Sum(u.utm_value_agr) AS itm_value_agr,"
                           " Sum(u.utm_value_own + u.utm_value_del + u.utm_value_agr) AS suma"
                           " FROM bills AS b INNER JOIN unit_items AS u ON b.bl_id = u.utm_bill"
                           " WHERE u.utm_par = ? AND u.utm_sub = ? AND b.bl_date <= ? AND u.utm_outlays = ?"
                           " AND b.bl_budget = ? AND u.utm_sufix = ? AND u.utm_unit = ?"
                           " GROUP BY %1, b.bl_date ORDER BY b.bl_date")
                .arg(ResolutionText),
            {p.paragraph, p.subFunction, c.dateTo, side(c.outlays), c.budgetId, p.sufix, p.unitId}};
}

// Only the statements are prepared here; nothing is read until the first symbol is asked for.
// Table names go into the text because a name cannot be a bound value.
SymbolIds::SymbolIds(db::Connection& c, const ClassTables& tables) : c_(c)
{
    paragraphs_.sql = QStringLiteral("SELECT par_symbol, par_id FROM %1").arg(tables.paragraphs);
    subFunctions_.sql = QStringLiteral("SELECT sub_symbol, sub_id FROM %1").arg(tables.subFunctions);
}

// The reference points into the hash of known symbols. Use or copy the ids before the next lookup
// in the same table, as an insertion there may move them.
const db::Params& SymbolIds::paragraphs(const QString& symbol) { return lookUp(paragraphs_, symbol); }

const db::Params& SymbolIds::subFunctions(const QString& symbol) { return lookUp(subFunctions_, symbol); }

namespace {

// The order of the column's collation, over symbols as UTF-8.
struct PolishLess {
    static bool less(const QByteArray& a, const QByteArray& b)
    {
        return db::jet::comparePolishUtf8(a.constData(), int(a.size()), b.constData(), int(b.size())) < 0;
    }
    // The search compares a row with a bare symbol in both directions, hence the three overloads.
    // All go through less(), so sorting and searching cannot disagree about the order.
    bool operator()(const SymbolIds::Row& a, const SymbolIds::Row& b) const { return less(a.symbol, b.symbol); }
    bool operator()(const SymbolIds::Row& a, const QByteArray& b) const { return less(a.symbol, b); }
    bool operator()(const QByteArray& a, const SymbolIds::Row& b) const { return less(a, b.symbol); }
};

}  // namespace

// Answers from the symbols already known, or else searches the sorted rows, which are loaded on
// first use. With rows ("4010", 7) and ("4010", 12), the symbol "4010" gives the ids 7 and 12.
const db::Params& SymbolIds::lookUp(Table& t, const QString& symbol)
{
    auto it = t.known.find(symbol);
    if (it != t.known.end())
        return *it;
    // The flag, not the number of rows, tells whether the table was read, so an empty table is not
    // queried again for every symbol.
    if (!t.read) {
        // One pass over the table in place of one per symbol; the symbols are matched as
        // the column's collation matches them, case aside.
        for (auto rs = c_.openRecordset(t.sql, db::CursorType::ForwardOnly); !rs.eof(); rs.moveNext())
            if (!rs.field(0).isNull())
                t.rows.push_back({rs.field(0).toString().toUtf8(), rs.field(1).value()});
        // equal_range below needs the rows in exactly this order. The stable sort also keeps rows
        // with equal symbols in the order they were read.
        std::stable_sort(t.rows.begin(), t.rows.end(), PolishLess());
        t.read = true;
    }
    const auto [from, to] = std::equal_range(t.rows.begin(), t.rows.end(), symbol.toUtf8(), PolishLess());
    db::Params ids;
    for (auto row = from; row != to; ++row)
        ids.push_back(row->id);
    // An empty list is remembered too, so a symbol that matches no row is searched for only once
    // in each spelling.
    return *t.known.insert(symbol, std::move(ids));
}

namespace {

// "IN (?, ?)" for the ids given; a symbol that names nothing matches no entry.
QString idList(const db::Params& ids, db::Params& params)
{
    // An IN list needs at least one entry, so an empty one gets a single null. A comparison with
    // null is never true, and the statement stays valid while returning no rows. Either way the
    // number of marks equals the number of values added to params.
    if (ids.empty()) {
        params.push_back(db::Value());
        return QStringLiteral("(?)");
    }
    QString marks;
    for (const db::Value& id : ids) {
        marks += marks.isEmpty() ? QStringLiteral("(?") : QStringLiteral(", ?");
        params.push_back(id);
    }
    return marks + u')';
}

}  // namespace

QString resolutionLine(const db::Value& number, const db::Value& date)
{
    // Made once per resolution of a report (ResolutionLines keeps it): the date's part is
    // written in place, with Format's padding.
    char16_t tail[48];
    // The usual tail, as in " (2005-03-01)", takes 13 of the 48 places. Each writePadded call
    // returns the new end, and the next character goes there.
    char16_t* end = tail;
    *end++ = u' ';
    *end++ = u'(';
    // A null date leaves the brackets empty, so number 12/2005 without a date gives "12/2005 ()".
    if (!date.isNull()) {
        int year = 0, month = 0, day = 0;
        date.toDate().toDate().getDate(&year, &month, &day);
        end = db::writePadded<char16_t>(end, year, 4);
        *end++ = u'-';
        end = db::writePadded<char16_t>(end, month, 2);
        *end++ = u'-';
        end = db::writePadded<char16_t>(end, day, 2);
    }
    *end++ = u')';
    const QString n = number.isNull() ? QString() : number.toString();
    QString out;
    out.reserve(n.size() + (end - tail));
    out.append(n);
    out.append(reinterpret_cast<const QChar*>(tail), end - tail);
    return out;
}

QString ResolutionLines::line(const db::Value& number, const db::Value& date)
{
    // The smallest 64-bit value stands for a null date. It cannot meet a real day, because days of
    // 1e15 or more in magnitude are turned away below.
    std::int64_t day = std::numeric_limits<std::int64_t>::min();
    if (!date.isNull()) {
        // The day is the key, whatever the time: 38412.25 and 38412.75 both give 38412. The small
        // addition lifts a value that rounding left just under a whole day, so 38411.9999999999
        // gives 38412 as well.
        const double whole = std::floor(date.toDate().days() + 1e-9);
        // Written as a negated test so that a NaN is caught too. Such a value, or one too large,
        // could not be converted to an integer reliably; its line is made directly and not kept.
        if (!(std::abs(whole) < 1e15))
            return resolutionLine(number, date);
        day = std::int64_t(whole);
    }
    // A null number and an empty one share a key, which is right because both print as nothing
    // before the bracket.
    std::pair<QString, std::int64_t> key(number.isNull() ? QString() : number.toString(), day);
    auto it = made_.find(key);
    if (it == made_.end())
        it = made_.insert(std::move(key), resolutionLine(number, date));
    return *it;
}

Query resolutionsBreakdown(const Position& p, const BreakdownContext& c, SymbolIds& ids)
{
    // The entries are found by their position's ids through the position's index, not by
    // the budget's resolutions (every entry of a position has both ids, which the partial
    // index asks for).
    // The text of a resolution is made by the report from the number and date, once for
    // every line it prints; grouping on the date first gives the groups in the order printed.
    Query q;
    // The two idList calls append their values as they build their marks, so paragraphs must come
    // before rozdziały, as in the WHERE clause.
    const QString pars = idList(ids.paragraphs(p.paragraph), q.params);
    const QString subs = idList(ids.subFunctions(p.subFunction), q.params);
    // A null and an empty number fall into one group, and the binary collation keeps numbers apart
    // that differ only in case. Since bl_budget + 0 is an expression and not the bare column, an
    // index on bl_budget cannot serve that condition.
    q.sql = QStringLiteral("SELECT b.bl_number, b.bl_date, Sum(e.ent_value_own) AS itm_value_own,"
                           " Sum(e.ent_value_del) AS itm_value_del, Sum(e.ent_value_agr) AS itm_value_agr,"
                           " Sum(e.ent_value_own + e.ent_value_del + e.ent_value_agr) AS suma"
                           " FROM billEntries AS e INNER JOIN bills AS b ON e.ent_bill = b.bl_id"
                           " WHERE e.ent_par IN %1 AND e.ent_sub IN %2"
                           " AND e.ent_sufix = ? AND b.bl_date <= ? AND e.ent_outlay = ? AND b.bl_budget + 0 = ?"
                           " AND e.ent_par <> 0 AND e.ent_sub <> 0"
                           " GROUP BY b.bl_date, IfNull(b.bl_number, '') COLLATE BINARY"
                           " ORDER BY b.bl_date, IfNull(b.bl_number, '') COLLATE BINARY")
                .arg(pars, subs);
    // These four follow the ids. With two paragraph ids and one rozdział id the statement has
    // seven marks: 2 + 1 + 4.
    q.params.insert(q.params.end(), {p.sufix, c.dateTo, side(c.outlays), c.budgetId});
    return q;
}

Query scheduleQuery(const QString& period, const QString& paragraph, const QString& subFunction,
                    const BreakdownContext& c)
{
    // The date itself is the default, used for "Data" and for any other unrecognised period. Month
    // and quarter are taken without the year, so a day in May gives 5 or 2 whatever its year.
    QString e = QStringLiteral("sc.sch_date");
    if (period == QStringLiteral("Miesiąc"))
        e = QStringLiteral("DatePart('m', sc.sch_date)");
    else if (period == QStringLiteral("Kwartał"))
        e = QStringLiteral("DatePart('q', sc.sch_date)");
    Query q;
    q.sql = QStringLiteral("SELECT %1 AS period, Sum(sc.sch_value) AS [value]"
                           " FROM bills AS b INNER JOIN schedules AS sc ON b.bl_id = sc.sch_bill"
                           " WHERE b.bl_budget = ? AND b.bl_date <= ? AND sc.sch_outlay = ? AND sc.sch_sub = ?")
                .arg(e);
    q.params = {c.budgetId, c.dateTo, side(c.outlays), subFunction};
    // Comparing only the leading characters makes "401" match both "4010" and "4017", while "4010"
    // leaves the second out. The length is bound before the text, and both come after the four
    // values already set.
    if (!paragraph.isEmpty()) {
        // The paragraph with its suffix, or without one every suffix of it; a symbol is
        // matched as it stands, never as a pattern.
        q.sql += QStringLiteral(" AND Left(sc.sch_par, ?) = ?");
        q.params.push_back(int(paragraph.size()));
        q.params.push_back(paragraph);
    }
    // Added last because the paragraph condition above still belongs to WHERE.
    q.sql += QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(e);
    return q;
}

// A hidden column gets width 0, so the next one starts at the same left and no gap remains. With
// widths 2000, 1000, 0, 1000 and 1000 the lefts are 2252, 4252, 5252, 5252 and 6252.
ColumnGrid columnGrid(const AppState& app)
{
    const rptSettingsRecord& s = app.rptSettings;
    const std::array<bool, 5> shown = {s.showText, s.showOwn, s.showDel, s.showAgr, s.showTotal};
    ColumnGrid g;
    for (std::size_t k = 0; k < 5; ++k)
        g.widths[k] = shown[k] ? s.colWidth[k] : 0;
    g.lefts[0] = 2252;
    for (std::size_t k = 1; k < 5; ++k)
        g.lefts[k] = g.lefts[k - 1] + g.widths[k - 1];
    return g;
}

}  // namespace planreports

namespace {

// The order is shared: an index here is also the index into the grid's widths and lefts and into
// the field names passed to buildLines.
const char* const DetailBoxes[] = {"txtDetailDesc", "txtfin_valueOwn", "txtfin_valueDel", "txtfin_valueAgr",
                                   "txtfin_valueTotal"};

// The caption above the lines and the five boxes of a line, placed on the report's grid.
void buildLines(report::Report& r, const QStringList& fields, bool cellBorders)
{
    // The constructors look this group up by name to attach their format handlers, so buildLines
    // has to run before them.
    auto& head = r.addGroup(QStringLiteral("GroupHeader"), QString(), QStringLiteral("GroupFooter1"), 285);
    auto& caption = head.addLabel(QStringLiteral("Label1"), QString(), 2268, 0, 1559, 283);
    caption.font.size = 8.5;
    caption.font.bold = true;
    head.addLine(QStringLiteral("Line1"), 2253, 0, 3105, 0);
    auto& det = r.detail();
    det.height = 270;
    for (int k = 0; k < 5; ++k) {
        // All five boxes start at the same place; arrange moves them before a line is printed. The
        // fields list must hold five names, and an empty one leaves the box bound to no field.
        auto& c = det.addTextBox(QString::fromLatin1(DetailBoxes[k]), 2253, 0, 1365, 285, fields[k]);
        c.font.size = 8.5;
        c.border = cellBorders;
        if (k > 0)
            c.alignment = report::Align::Right;
    }
    // Every box takes its height from the section, so the five end level when the section's height
    // differs from the one set here.
    det.beforePrint = [](report::Section& s) {
        for (auto& c : s.controls())
            c->height = s.height - 1;
    };
}

// A width of 0 means hidden. The first box starts at 2253, one unit to the right of the grid's own
// 2252; the others take their left from the grid unchanged.
void arrange(report::Section& det, const planreports::ColumnGrid& g)
{
    for (std::size_t k = 0; k < 5; ++k) {
        auto& c = det[QString::fromLatin1(DetailBoxes[k])];
        c.visible = g.widths[k] != 0;
        c.left = k == 0 ? 2253 : g.lefts[k];
        c.width = g.widths[k];
    }
}

}  // namespace

// With resolutions set, the first box has no field and the detail handler fills it from bl_number
// and bl_date. The handlers capture this, so the report must stay at its address while they can
// run, and app must outlive it.
rptDetails::rptDetails(AppState& app, bool resolutions) : app_(app), resolutions_(resolutions)
{
    buildLines(*this, {resolutions ? QString() : QStringLiteral("tsk_name"), QStringLiteral("itm_value_own"),
                       QStringLiteral("itm_value_del"), QStringLiteral("itm_value_agr"), QStringLiteral("suma")},
               true);
    dataControl.connection = app.dataConnection.get();
    // Style and grid are read when a run starts, not in the constructor, so settings changed in
    // between still count.
    reportStart = [this] {
        const rptStyleRecord& st = app_.rptStyles[rptStyle::Detail];
        report::Font f;
        // An empty font name or a size of 0 or less leaves the Font default in place.
        if (!st.fontName.isEmpty())
            f.name = st.fontName;
        if (st.fontSize > 0)
            f.size = st.fontSize;
        f.bold = st.bold;
        f.italic = st.italic;
        f.underline = st.underline;
        for (const char* name : DetailBoxes) {
            auto& c = detail()[QString::fromLatin1(name)];
            // Comparing pointers is enough, since name is an element of this same array. The
            // description is text and gets no number format.
            if (name != DetailBoxes[0])
                c.outputFormat = app_.rptSettings.numberFormat;
            c.applyStyle(f, st.foreColor, st.backColor);
        }
        grid_ = planreports::columnGrid(app_);
    };
    section(QStringLiteral("GroupHeader"))->format = [this](report::Section& s) {
        const rptSettingsRecord& rs = app_.rptSettings;
        QString caption;
        // Later tests overwrite earlier ones: with both showAllChanges and showTasks set, the
        // caption is "Zadania". If none applies it stays empty.
        if (rs.showAllChanges)
            caption = QStringLiteral("Uchwały");
        if (rs.showTasks)
            caption = QStringLiteral("Zadania");
        if (rs.showUnits && !rs.perUnitReports)
            caption = QStringLiteral("Jednostki");
        s[QStringLiteral("Label1")].text = caption;
    };
    detail().format = [this](report::Section& s) {
        if (resolutions_) {
            auto& desc = s[QString::fromLatin1(DetailBoxes[0])];
            desc.text = lines_.line(field(QStringLiteral("bl_number")), field(QStringLiteral("bl_date")));
            desc.value = db::Value(desc.text);  // what the exports take, as when the text was a field
        }
        arrange(s, grid_);
    };
}

rptSchDetails::rptSchDetails(AppState& app) : app_(app)
{
    buildLines(*this, {QStringLiteral("period"), QStringLiteral("itm_value_own"), QStringLiteral("itm_value_del"),
                       QStringLiteral("itm_value_agr"), QStringLiteral("value")},
               false);
    dataControl.connection = app.dataConnection.get();
    reportStart = [this] {
        const rptSettingsRecord& rs = app_.rptSettings;
        // The number format goes to all five boxes first, and the period's box is then
        // overwritten. This order matters: month 3 prints as "03" and quarter 2 as "2".
        for (const char* name : DetailBoxes)
            detail()[QString::fromLatin1(name)].outputFormat = rs.numberFormat;
        auto& period = detail()[QStringLiteral("txtDetailDesc")];
        if (rs.schedulePeriod == QStringLiteral("Miesiąc"))
            period.outputFormat = QStringLiteral("00");
        else if (rs.schedulePeriod == QStringLiteral("Kwartał"))
            period.outputFormat = QStringLiteral("0");
        else if (rs.schedulePeriod == QStringLiteral("Data"))
            period.outputFormat = QStringLiteral("yyyy-mm-dd");
        grid_ = planreports::columnGrid(app_);
    };
    section(QStringLiteral("GroupHeader"))->format = [this](report::Section& s) {
        s[QStringLiteral("Label1")].text = app_.rptSettings.schedulePeriod;
    };
    detail().format = [this](report::Section& s) {
        for (auto& c : s.controls()) {
            // The colour shows only on a box that is not transparent, so both properties are set
            // together.
            c->backColor = app_.rptSettings.colorDetail;
            c->backTransparent = false;
        }
        arrange(s, grid_);
    };
}
