/*
 * Prints plan amounts as four figures per line: before the change, decreases, increases and after
 * it. Rows come straight from the query bound in dataControl; decreases and increases are summed
 * by the heading sections, and the amount after is a query field. The amount before is in no
 * field: amountBefore works it out in each line's BeforePrint from the texts of the other three
 * cells. ReportStart sets formats and fixes widths and positions once, before the first line. The
 * report footer raises showPageHeader_, which switches on the captions in the page header and the
 * label in the page footer.
 */
#include "planreports/rptReport3.h"

#include "library/AppState.h"
#include "planreports/LayoutParts.h"
#include "platform/report/NumberFormat.h"

#include <cmath>

namespace {

using report::Section;
using report::Summary;
using namespace layoutparts;

// Indexed by kind, from 1 to 8; entry 0 is empty so that kinds need no offset, and must not be
// asked for. The second name is a base to which ni adds 0 for before, 1 decreases, 2 increases, 3
// after, as in txtAll3.
const std::array<std::array<const char*, 2>, 9> ColumnControls = {{
    {},
    {"txtOpis_Dzialu", "txtFunfin_valueTotal"},
    {"txtOpis_Rozdzialu", "txtSubfin_valueTotal"},
    {"txtOpis_Paragrafu", "txtfin_valueTotal"},
    {"lblText", "lblTotal"},
    {"lblText2", "lblTotal2"},
    {"txtOpis_Grupy", "txtGrpfin_valueTotal"},
    {"txtOpis_Invest", "txtInvfin_valueTotal"},
    {"lblRazem", "txtAll"},
}};

QString ni(const char* s, int i) { return QString::fromLatin1(s) + QString::number(i); }

}  // namespace

Currency rptReport3::textToAmount(const QString& text)
{
    // Turns a printed amount back into a number: "-1 234,50" becomes "-1234.50". Blanks of any
    // kind are dropped and a comma is taken as the decimal mark.
    QString t;
    for (QChar ch : text) {
        if (ch.isSpace() || ch == QChar(0x00A0) || ch == QChar(0x202F))
            continue;  // group blanks, and the blank after a minus
        t += ch == u',' ? QChar(u'.') : ch;
    }
    const auto v = Currency::parse(t);
    // Text that does not parse counts as zero, so amountBefore still gives a figure.
    return v ? *v : Currency();
}

rptReport3::rptReport3(AppState& app, const QString& sql, const db::Params& params) : app_(app)
{
    // The connection stays owned by the application state, so app has to outlive the report.
    dataControl.connection = app.dataConnection.get();
    dataControl.sql = sql;
    dataControl.params = params;
    build();
    reportStart = [this] { ReportStart(); };
}

void rptReport3::build()
{
    layoutparts::titleBand(*this, app_.rptSettings, 750, {30, 75, 4770, 375}, {0, 75, 4425, 525});

    auto captions = [](Section& s, int top, bool bold, const char* suffix, const QStringList& symbolNames) {
        layoutparts::symbolCaptions(s, {symbolNames[0], symbolNames[1], symbolNames[2]}, top, 700, bold);
        const char* amounts[] = {"Kwota przed zmianą", "Zmniejszenia", "Zwiększenia", "Kwota po zmianach"};
        caption(s, n("lblText") + n(suffix), QStringLiteral("Treść"), DescLeft, top, DefaultWidth, 700).font.bold = bold;
        // The suffix comes before the digit: lblTotal0 to lblTotal3 in the group band, lblTotal20
        // to lblTotal23 in the page header. The amount after the changes is bold in both.
        for (int i = 0; i < 4; ++i)
            caption(s, ni((n("lblTotal") + n(suffix)).toLatin1().constData(), i), QString::fromUtf8(amounts[i]), DescLeft,
                    top, DefaultWidth, 700)
                .font.bold = bold || i == 3;
    };
    Section& ph = pageHeader();
    ph.height = 825;
    captions(ph, 45, true, "2", {QStringLiteral("Label4"), QStringLiteral("Label5"), QStringLiteral("Label6")});
    ph.format = [this](Section& s) {
        // Both branches set the height, because the hidden state closes the band to 0 and showing
        // it again has to restore it.
        if (showPageHeader_) {
            s[QStringLiteral("lblText2")].text = app_.rptSettings.colText[0];
            s.visible = true;
            s.height = 750;
        } else {
            s.visible = false;
            s.height = 0;
        }
    };

    Section& header = addGroup(QStringLiteral("header"), QString(), QStringLiteral("GroupFooter2"), 1155);
    header.repeatOnEveryPage = true;
    captions(header, 450, false, "", {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3")});
    header.format = [this](Section& s) { s[QStringLiteral("lblText")].text = app_.rptSettings.colText[0]; };

    // A heading line: three symbol cells, the description, decreases and increases summed
    // over the group, and the query's total after the resolution.
    auto headingLine = [&](const QString& name, const QString& field, const QString& footer, int height, int kind,
                           const QStringList& symbolCells, int symbolAt, const QString& descField,
                           const QString& afterField) -> Section& {
        Section& s = addGroup(name, field, footer, height);
        s.canGrow = false;
        std::array<QString, 3> symbolFields;
        if (symbolAt >= 0)
            symbolFields[size_t(symbolAt)] = field;
        layoutparts::lineCells(s, {symbolCells[0], symbolCells[1], symbolCells[2]}, symbolFields,
                               n(ColumnControls[size_t(kind)][0]), descField, height);
        const char* base = ColumnControls[size_t(kind)][1];
        // Bound to nothing: amountBefore fills it. The decreases and increases are group sums,
        // while the amount after is a field the query has already totalled for this level, so
        // summing it over the rows would count it repeatedly.
        amountCell(s, ni(base, 0), height);
        amountCell(s, ni(base, 1), height, QStringLiteral("negChange"), Summary::GroupSum, name);
        amountCell(s, ni(base, 2), height, QStringLiteral("posChange"), Summary::GroupSum, name);
        amountCell(s, ni(base, 3), height, afterField).outputFormat = PlainFormat;
        return s;
    };
    Section& fun = headingLine(QStringLiteral("hdrFunction"), QStringLiteral("fun_symbol"), QStringLiteral("GroupFooter1"), 345, 1,
                               {QStringLiteral("txtDzial"), QStringLiteral("Field3"), QStringLiteral("Field4")}, 0,
                               QStringLiteral("fun_desc"), QStringLiteral("Fun1"));
    fun[QStringLiteral("txtFunfin_valueTotal3")].font.bold = true;
    // amountBefore reads the texts of the summed cells, so it has to run after these are filled,
    // in BeforePrint and not in Format.
    fun.beforePrint = [this](Section& s) {
        layoutparts::fillHeight(s, 1);
        amountBefore(s, "txtFunfin_valueTotal");
    };
    Section& sub = headingLine(QStringLiteral("hdrSubfunction"), QStringLiteral("sub_symbol"), QStringLiteral("GroupFooter3"),
                               390, 2, {QStringLiteral("Field15"), QStringLiteral("txtRozdzial"), QStringLiteral("Field2")}, 1,
                               QStringLiteral("sub_desc"), QStringLiteral("sub1"));
    sub[QStringLiteral("txtRozdzial")].alignment = report::Align::Left;
    sub.beforePrint = [this](Section& s) {
        layoutparts::fillLine(s);
        if (!app_.rptSettings.shading)
            whitenAll(s);
        amountBefore(s, "txtSubfin_valueTotal");
    };
    Section& inv = headingLine(QStringLiteral("hdrInvest"), QStringLiteral("invest"), QStringLiteral("GroupFooter5"), 420, 7,
                               {QStringLiteral("Field22"), QStringLiteral("Field32"), QStringLiteral("Field33")}, -1,
                               QStringLiteral("invest"), QStringLiteral("invest1"));
    inv[QStringLiteral("txtOpis_Invest")].font.bold = true;
    // The current/capital and group lines: shown by the options, on white without shading.
    auto innerLine = [this](Section& s, bool shown) {
        s.visible = shown;
        if (!s.visible)
            return;
        layoutparts::fillLine(s, 1);
        if (!app_.rptSettings.shading)
            whitenAll(s);
    };
    inv.format = [this, innerLine](Section& s) { innerLine(s, app_.rptSettings.groupInvest); };
    inv.beforePrint = [this](Section& s) { amountBefore(s, "txtInvfin_valueTotal"); };
    Section& grp = headingLine(QStringLiteral("hdrGroup"), QStringLiteral("grp_name"), QStringLiteral("GroupFooter4"), 360, 6,
                               {QStringLiteral("Field18"), QStringLiteral("Field17"), QStringLiteral("Field16")}, -1,
                               QStringLiteral("grp_name"), QStringLiteral("group1"));
    grp.format = [this, innerLine](Section& s) {
        // A group name containing "@@" gets no heading line, whatever the option says.
        innerLine(s, !s[QStringLiteral("txtOpis_Grupy")].text.contains(QStringLiteral("@@")) && app_.rptSettings.groupParagraphs);
    };
    grp.beforePrint = [this](Section& s) { amountBefore(s, "txtGrpfin_valueTotal"); };

    Section& det = detail();
    det.setName(QStringLiteral("dtlParagraph"));
    det.height = 285;
    det.canGrow = true;
    layoutparts::lineCells(det, {QStringLiteral("Field20"), QStringLiteral("Field19"), QStringLiteral("txtParagraf")},
                           {QString(), QString(), QStringLiteral("par_symbol")}, QStringLiteral("txtOpis_Paragrafu"),
                           QStringLiteral("par_desc"), 285);
    // The empty first name leaves the before cell unbound, as on the heading lines. A paragraph
    // shows its row's own figures, with no summing.
    const QString detFields[] = {QString(), QStringLiteral("negChange"), QStringLiteral("posChange"), QStringLiteral("par1")};
    for (int i = 0; i < 4; ++i)
        amountCell(det, ni("txtfin_valueTotal", i), 285, detFields[i]);
    det[QStringLiteral("txtfin_valueTotal3")].outputFormat = PlainFormat;
    det.beforePrint = [this](Section& s) {
        layoutparts::fillLine(s, 3);
        amountBefore(s, "txtfin_valueTotal");
    };

    layoutparts::pageFooterBoxes(*this, CreditLine, 450, 105, 270, {3360, 135, 5220, 210});
    Section& pf = pageFooter();
    pf.format = [this](Section& s) { s[QStringLiteral("lbl")].visible = showPageHeader_; };
    pf.beforePrint = [this](Section& s) { layoutparts::shiftPageNumber(s, app_.rptSettings.firstPageNumber); };

    Section& rf = reportFooter();
    rf.height = 1113;
    auto& razem = rf.addLabel(QStringLiteral("lblRazem"), QStringLiteral("Razem"), DescLeft, 150, DefaultWidth, 300);
    razem.alignment = report::Align::Right;
    razem.font.size = 8.5;
    // No field here either; txtAll1 and txtAll2 are grand totals over the rows, and txtAll3 takes
    // all1, which the query gives as it stands.
    rf.addTextBox(QStringLiteral("txtAll0"), 0, 150, DefaultWidth, 300).alignment = report::Align::Right;
    for (int i = 1; i < 3; ++i) {
        auto& c = rf.addTextBox(ni("txtAll", i), 0, 150, DefaultWidth, 300, i == 1 ? QStringLiteral("negChange") : QStringLiteral("posChange"));
        c.alignment = report::Align::Right;
        c.summary = Summary::GrandTotal;
    }
    auto& all = rf.addTextBox(QStringLiteral("txtAll3"), 0, 150, DefaultWidth, 300, QStringLiteral("all1"));
    all.alignment = report::Align::Right;
    all.font.bold = true;
    for (int i = 0; i < 4; ++i)
        rf[ni("txtAll", i)].outputFormat = PlainFormat;
    rf.addLine(QStringLiteral("Line1"), 0, 0, 2085, 0);
    rf.format = [this](Section&) { showPageHeader_ = true; };
    rf.beforePrint = [this](Section& s) { amountBefore(s, "txtAll"); };
}

void rptReport3::amountBefore(Section& s, const char* base)
{
    // Working from the texts keeps the result in step with the figures as printed, even where a
    // format rounds. After 1200, decreases -300 and increases 500 give 1200 + 300 - 500 = 1000
    // before.
    const Currency after = textToAmount(s[ni(base, 3)].text);
    const Currency decreases = textToAmount(s[ni(base, 1)].text);
    const Currency increases = textToAmount(s[ni(base, 2)].text);
    auto& before = s[ni(base, 0)];
    // Signs are dropped, so decreases work out the same whether the query gives them as -300 or
    // 300.
    auto abs = [](Currency c) { return c < Currency() ? -c : c; };
    before.value = after + abs(decreases) - abs(increases);
    before.text = report::formatValue(before.value, before.outputFormat);
}

void rptReport3::ReportStart()
{
    const rptSettingsRecord& rs = app_.rptSettings;
    layoutparts::takeMargins(*this, rs);
    // The symbol comes with its suffix digit, as text.
    detail()[QStringLiteral("txtParagraf")].outputFormat.clear();
    orientation = rs.orientation == 2 ? 2 : 1;
    reportHeader()[QStringLiteral("fldHeadText")].text = rs.headText;
    // Exactly these take the chosen format; the rest keep "#,##0.00", with a negative amount
    // printed as the chosen format prints it, so that every line shows a minus one way.
    const QString plain = layoutparts::plainFormatFor(rs.numberFormat);
    // Replaces the formats given in build. The first three amounts take the chosen format and the
    // amount after the plain one; in the current/capital line all four are plain, and in the
    // report footer only the increases take the chosen one.
    for (int kind : {1, 2, 3, 6})
        for (int i = 0; i < 4; ++i)
            (*section(n(SectionOfKind[kind])))[ni(ColumnControls[size_t(kind)][1], i)].outputFormat = i < 3 ? rs.numberFormat : plain;
    for (int i = 0; i < 4; ++i)
        (*section(QStringLiteral("hdrInvest")))[ni("txtInvfin_valueTotal", i)].outputFormat = plain;
    for (int i = 0; i < 4; ++i)
        reportFooter()[ni("txtAll", i)].outputFormat = i == 2 ? rs.numberFormat : plain;

    // Two widths are enough: the description and one shared by the four amounts, taken from the
    // settings' total column. A hidden part has width 0, and without the description the amounts
    // start at DescLeft.
    colWidths_[0] = rs.showText ? rs.colWidth[0] : 0;
    colWidths_[1] = rs.showTotal ? rs.colWidth[4] : 0;
    colLefts_[0] = DescLeft;
    colLefts_[1] = colWidths_[0] + DescLeft;
    // Done once for all eight sections, as nothing here changes the widths later.
    for (int kind = 1; kind <= 8; ++kind)
        arrangeControls(kind);

    layoutparts::styleSections(*this, app_.rptStyles, true);

    // With the amounts starting at 6000 and 1500 wide the table ends at 12000. The title is moved
    // only after this, as it is set against that edge.
    printWidth = colLefts_[1] + 4 * colWidths_[1];
    layoutparts::turnIfTooWide(*this, printWidth);
    auto& head = reportHeader()[QStringLiteral("fldHeadText")];
    head.left = printWidth - head.width;
}

void rptReport3::arrangeControls(int kind)
{
    Section& s = *section(n(SectionOfKind[kind]));
    auto& d = s[n(ColumnControls[size_t(kind)][0])];
    d.visible = colWidths_[0] != 0;
    if (d.visible) {
        d.width = colWidths_[0];
        d.left = colLefts_[0];
    }
    // Equal columns side by side: from 6000 with a width of 1500 they stand at 6000, 7500, 9000
    // and 10500. With width 0 the four are hidden and keep their old place.
    for (int i = 0; i < 4; ++i) {
        auto& c = s[ni(ColumnControls[size_t(kind)][1], i)];
        c.visible = colWidths_[1] != 0;
        if (c.visible) {
            c.width = colWidths_[1];
            c.left = colLefts_[1] + i * colWidths_[1];
        }
    }
}
