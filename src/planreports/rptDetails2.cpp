/*
 * Prints lines made of a name and three blocks of four amounts: a first state, a second state and
 * the difference between them. ReportStart loads the rows through InitArray and, on the first run,
 * works out the columns. fetchData then hands the rows over one by one, and the detail format
 * moves the boxes to their columns or hides them. The parent must supply the query and its values
 * before every run, because a run uses both up.
 */
#include "planreports/rptDetails2.h"

#include "library/AppState.h"
#include "library/EntryStorage.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace {

const char* const Boxes[] = {"txtfin_valueOwn", "txtfin_valueDel", "txtfin_valueAgr", "txtfin_valueTotal"};
const char* const Fields[] = {"itm_value_own", "itm_value_del", "itm_value_agr", "itm_value_tot"};
const int DesignedLefts[3][4] = {{5385, 6735, 8085, 9570}, {11055, 12405, 13755, 15240}, {16725, 18075, 19425, 20910}};

// Builds box and field names alike: "itm_value_own" with block 1 gives "itm_value_own1". Blocks
// are 0 for the first state, 1 for the second and 2 for the difference.
QString nb(const char* s, int b) { return QString::fromLatin1(s) + QString::number(b); }

}  // namespace

rptDetails2::rptDetails2(AppState& app) : app_(app)
{
    printWidth = 22335;
    report::Section& det = detail();
    det.height = 300;
    det.canGrow = false;
    auto box = [&](const QString& name, int left, int width, const QString& field) -> report::Control& {
        auto& c = det.addTextBox(name, left, 2, width, 285, field);
        c.border = true;
        c.font.size = 8.5;
        return c;
    };
    box(QStringLiteral("txtOpis_Paragrafu"), 2235, 3030, QStringLiteral("itmName"));
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 4; ++k) {
            auto& c = box(nb(Boxes[k], b), DesignedLefts[b][k], 1365, nb(Fields[k], b));
            c.alignment = report::Align::Right;
            c.outputFormat = QStringLiteral("#,##0.00");
        }
    reportStart = [this] { ReportStart(); };
    dataInitialize = [this] {
        // The parent starts the same report many times, so the fields are added on the first start
        // and skipped later.
        if (fieldsDeclared_)
            return;
        addField(QStringLiteral("itmName"));
        for (int b = 0; b < 3; ++b)
            for (const char* f : Fields)
                addField(nb(f, b));
        fieldsDeclared_ = true;
    };
    fetchData = [this](bool& eof) {
        // Past the last row eof stays as it came in; it is cleared only after a row has been
        // handed over.
        if (currentRow_ >= rows_.size())
            return;
        const detailRow& r = rows_[currentRow_];
        setField(QStringLiteral("itmName"), r.name);
        const Currency amounts[3][4] = {{r.own0, r.del0, r.agr0, r.tot0}, {r.own1, r.del1, r.agr1, r.tot1},
                                        {r.own2, r.del2, r.agr2, r.tot2}};
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 4; ++k)
                setField(nb(Fields[k], b), amounts[b][k]);
        ++currentRow_;
        eof = false;
    };
    det.format = [this](report::Section& s) {
        s.visible = !noDetailRows_;
        if (!s.visible)
            return;
        auto& d = s[QStringLiteral("txtOpis_Paragrafu")];
        d.visible = colWidths_[0] != 0;
        if (d.visible) {
            d.width = colWidths_[0];
            d.left = colLefts_[0];
        }
        // Column 0 is the name, so k starts at 1 and the box is Boxes[k - 1]. With an own column
        // at 5252 and blocks 3900 wide, the own boxes stand at 5252, 9152 and 13052.
        for (int b = 0; b < 3; ++b)
            for (int k = 1; k < 5; ++k) {
                auto& c = s[nb(Boxes[k - 1], b)];
                c.visible = colWidths_[size_t(k)] != 0;
                if (!c.visible)
                    continue;
                c.left = colLefts_[size_t(k)] + b * blockWidth_;
                c.width = colWidths_[size_t(k)];
            }
        auto& t1 = s[QStringLiteral("txtfin_valueTotal1")];
        if (t1.visible)
            t1.outputFormat = app_.rptSettings.numberFormat;
    };
    det.beforePrint = [](report::Section& s) {
        for (auto& c : s.controls()) {
            c->top = 3;
            c->height = s.height - 6;
        }
    };
}

void rptDetails2::ReportStart()
{
    // One blank row stands in until InitArray finds real ones. If it finds none, noDetailRows_
    // makes the detail format hide that row.
    rows_.assign(1, detailRow{});
    currentRow_ = 0;
    noDetailRows_ = false;
    InitArray();
    if (layoutArranged_)
        return;
    const rptSettingsRecord& rs = app_.rptSettings;
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 4; ++k)
            if (!(b == 1 && k == 3))
                detail()[nb(Boxes[k], b)].outputFormat = rs.numberFormat;
    const std::array<bool, 5> shown = {rs.showText, rs.showOwn, rs.showDel, rs.showAgr, rs.showTotal};
    // A hidden column gets width 0, so the next one closes up to it. Widths 3000, 1300, 0, 1300,
    // 1300 give lefts 2252, 5252, 6552, 6552, 7852.
    for (std::size_t k = 0; k < 5; ++k)
        colWidths_[k] = shown[k] ? rs.colWidth[k] : 0;
    colLefts_[0] = 2252;
    for (std::size_t k = 1; k < 5; ++k)
        colLefts_[k] = colLefts_[k - 1] + colWidths_[k - 1];
    const rptStyleRecord& st = app_.rptStyles[rptStyle::Detail];
    for (auto& c : detail().controls()) {
        if (!st.fontName.isEmpty())
            c->font.name = st.fontName;
        if (st.fontSize > 0)
            c->font.size = st.fontSize;
        c->font.bold = st.bold;
        c->font.italic = st.italic;
        c->font.underline = st.underline;
        c->foreColor = st.foreColor;
        if (!rs.shading) {
            c->backColor = st.backColor;
            c->backTransparent = false;
        }
    }
    blockWidth_ = colWidths_[1] + colWidths_[2] + colWidths_[3] + colWidths_[4];
    printWidth = colWidths_[0] + 3 * blockWidth_ + 2313;
    if (printWidth > paperWidth())
        orientation = 2;
    layoutArranged_ = true;
}

void rptDetails2::InitArray()
{
    rptSettingsRecord& rs = app_.rptSettings;
    const QString sql = rs.detailSql;
    // Query and values are taken out before any return, so a later run cannot pick up those of an
    // earlier paragraph line.
    const db::Params params = std::move(params_);
    rs.detailSql.clear();
    params_.clear();
    if (sql.isEmpty()) {
        noDetailRows_ = true;
        return;
    }
    auto result = app_.dataConnection->openRecordset(sql, db::CursorType::ForwardOnly, params);
    std::vector<detailRow> rows;
    for (; !result.eof(); result.moveNext()) {
        detailRow r;
        r.name = result[QStringLiteral("tsk_name")].toString();
        r.symbol = result[QStringLiteral("tsk_symbol")].toString();
        if (r.symbol.isEmpty())
            r.symbol = QStringLiteral("0");
        r.own0 = result[QStringLiteral("itm_value_own0")].toCurrency();
        r.del0 = result[QStringLiteral("itm_value_del0")].toCurrency();
        r.agr0 = result[QStringLiteral("itm_value_agr0")].toCurrency();
        // The total is computed from the three parts, not read from the query, and includes parts
        // whose columns are hidden.
        r.tot0 = EntryAmounts{r.own0, r.del0, r.agr0}.exactTotal();
        r.own1 = result[QStringLiteral("itm_value_own1")].toCurrency();
        r.del1 = result[QStringLiteral("itm_value_del1")].toCurrency();
        r.agr1 = result[QStringLiteral("itm_value_agr1")].toCurrency();
        r.tot1 = EntryAmounts{r.own1, r.del1, r.agr1}.exactTotal();
        // The third block is second minus first: 100 before and 130 after give 30, and a cut comes
        // out negative.
        r.own2 = r.own1 - r.own0;
        r.del2 = r.del1 - r.del0;
        r.agr2 = r.agr1 - r.agr0;
        r.tot2 = r.tot1 - r.tot0;
        rows.push_back(std::move(r));
    }
    if (rows.empty())
        noDetailRows_ = true;
    else
        rows_ = std::move(rows);
}
