/*
 * Prints a plan as nested heading lines with sums, paragraph lines with an optional break-down
 * under them, and totals either per unit or for the whole report. The constructor builds the bands
 * and their handlers; ReportStart then loads all rows, attaches the sub-reports and places the
 * columns, and fetch hands the rows over one at a time. The format handlers read the settings and
 * the current row while printing, and pass state on through members: the rozdział line tells the
 * inner lines whether to print, and the footers steer page breaks, the page header and the closing
 * label. This relies on outer headings being formatted before the lines inside them.
 */
#include "planreports/rptReport1.h"

#include "library/AppState.h"
#include "planreports/LayoutParts.h"
#include "planreports/PlanBreakdowns.h"

namespace {

using report::Section;
using report::Summary;
using namespace layoutparts;
using planreports::Query;
using planreports::scheduleQuery;

// Control names by row kind and column.
const std::array<ColumnNames, 8> ColumnControls = columnControls(
    {"txtOpis_Grupy", "txtgrpFin_valueOwn", "txtgrpFin_valueDel", "txtgrpFin_valueAgr", "txtgrpFin_valueTotal"},
    {"txtInvestDesc", "txtInvFin_valueOwn", "txtInvFin_valueDel", "txtInvFin_valueAgr", "txtInvFin_valueTotal"});

// The plan's rozdział cell is a twip wider than the change layouts'.
constexpr int RozdzialWidth = 795;

// A totals line: "Razem" and the four sums in their columns, the hidden ones left out, and
// the rule over them from before the first amount to the table's end.
void placeTotals(Section& s, const std::array<const char*, 5>& boxes, const QString& rule, const std::array<int, 5>& lefts,
                 const std::array<int, 5>& widths)
{
    // The names, lefts and widths share one column order: description, own, del, agr, total. A
    // width of 0 means a hidden column, so the sums line up with the lines above them.
    for (std::size_t k = 0; k < 5; ++k) {
        auto& c = s[n(boxes[k])];
        c.visible = widths[k] != 0;
        c.left = lefts[k];
        c.width = widths[k];
    }
    auto& line = s[rule];
    line.x1 = lefts[1] - 1000;
    line.x2 = lefts[4] + widths[4];
}

}  // namespace

rptReport1::rptReport1(AppState& app, planreports::Query query, bool hideAllParagraphs)
    : app_(app), query_(std::move(query)), hideAllParagraphs_(hideAllParagraphs)
{
    build();
    // A break-down under every paragraph line: one small statement each, read together.
    readsPerTransaction = planreports::BreakdownReadsPerTransaction;
    // The handlers set here and in build() hold this object's pointer, so the report has to stay
    // at one address for as long as they can run.
    reportStart = [this] { ReportStart(); };
    dataInitialize = [this] {
        // These are the names fetch() sets and the boxes are bound to. A new column has to be
        // added both here and there.
        for (const char* f : {"fun_symbol", "fun_desc", "sub_symbol", "sub_desc", "par_symbol", "par_desc", "ParVisible",
                              "FunVisible", "SubVisible", "grp_desc", "invst_desc", "ent_value_own", "ent_value_del",
                              "ent_value_agr", "FunValueOwn", "FunValueDel", "FunValueAgr", "funSuma", "SubValueOwn",
                              "SubValueDel", "SubValueAgr", "subSuma", "GrpValueOwn", "GrpValueDel", "GrpValueAgr",
                              "GrpSuma", "unitName", "unitSymbol", "Suma", "sufix"})
            addField(n(f));
    };
    fetchData = [this](bool& eof) { fetch(eof); };
}

// Runs once, from the constructor, before any row is loaded. Positions given here are mostly
// placeholders that ReportStart replaces, while the handlers look at the settings each time they
// run. The groups are added from the outermost to the innermost: unit, captions, dział, rozdział,
// investment, paragraph group.
void rptReport1::build()
{
    layoutparts::titleBand(*this, app_.rptSettings, 525, {0, 45, 4770, 375}, {0, 30, 4245, 405});

    // The first three names are the symbol cells, the next five the column captions. The captions
    // all start at the same left edge and get their real places in arrangeControls().
    auto captions = [](Section& s, int top, bool bold, const QStringList& names, const QStringList& texts) {
        layoutparts::symbolCaptions(s, {names[0], names[1], names[2]}, top, 345, bold, RozdzialWidth);
        for (int k = 0; k < 5; ++k)
            caption(s, names[3 + k], texts[k], DescLeft, top, DefaultWidth, 345).font.bold = bold;
    };
    Section& ph = pageHeader();
    ph.height = 345;
    captions(ph, 0, true,
             {QStringLiteral("Label4"), QStringLiteral("Label5"), QStringLiteral("Label6"), QStringLiteral("lblText2"),
              QStringLiteral("lblOwn2"), QStringLiteral("lblDel2"), QStringLiteral("lblAgr2"), QStringLiteral("lblTotal2")},
             {QStringLiteral("Treść"), QStringLiteral("Własne"), QStringLiteral("Zelcone"), QStringLiteral("Porozumienia"),
              QStringLiteral("Kwota")});
    // The band follows showPageHeader_, which the report footer's format turns on. While it is off
    // the height goes to 0 as well, so the hidden band takes no room.
    ph.format = [this](Section& s) {
        s.visible = showPageHeader_;
        s.height = showPageHeader_ ? 345 : 0;
    };

    Section& unit = addGroup(QStringLiteral("hdrUnit"), QStringLiteral("UnitName"), QStringLiteral("ftUnit"), 330, 720);
    unit.addTextBox(QStringLiteral("fldUnitName"), 0, 45, 7605, 300, QStringLiteral("UnitName")).font.bold = true;
    unit.format = [this](Section& s) {
        if (app_.rptSettings.perUnitReports)
            addTocEntry(s[QStringLiteral("fldUnitName")].text);
    };

    // The group has no field, so no change of value in the rows starts a new one; it is there to
    // repeat the column captions at the top of the pages.
    Section& header = addGroup(QStringLiteral("header"), QString(), QStringLiteral("GroupFooter2"), 720);
    header.repeatOnEveryPage = true;
    captions(header, 375, false,
             {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3"), QStringLiteral("lblText"),
              QStringLiteral("lblOwn"), QStringLiteral("lblDel"), QStringLiteral("lblAgr"), QStringLiteral("lblTotal")},
             {QString(), QString(), QString(), QString(), QString()});
    // The captions were created empty and take the user's column texts here. Index 4 of
    // ColumnControls names this band's five captions.
    header.format = [this](Section& s) {
        for (int k = 0; k < 5; ++k)
            s[n(ColumnControls[4][size_t(k)])].text = app_.rptSettings.colText[size_t(k)];
    };

    // Heading lines: three symbol cells, the description and four sums. The cells of every
    // line fill it from top to foot, so that lines one under another share one border.
    auto headingLine = [&](const QString& name, const QString& field, const QString& footer, int height, int kind,
                           const QStringList& symbolCells, const QStringList& symbolFields, const QString& descField,
                           const char* prefix) {
        Section& s = addGroup(name, field, footer, height);
        layoutparts::lineCells(s, {symbolCells[0], symbolCells[1], symbolCells[2]},
                               {symbolFields[0], symbolFields[1], symbolFields[2]}, n(ColumnControls[size_t(kind)][0]),
                               descField, height, RozdzialWidth);
        const QStringList sums = {QStringLiteral("ValueOwn"), QStringLiteral("ValueDel"), QStringLiteral("ValueAgr"),
                                  QStringLiteral("Suma")};
        // Index 0 is the description cell, so the sums start at 1 and read sums[k - 1]. Prefix
        // "Sub" with k = 2 binds the box to SubValueDel, added up over the group called name.
        for (int k = 1; k < 5; ++k)
            amountCell(s, n(ColumnControls[size_t(kind)][size_t(k)]), height, n(prefix) + sums[k - 1], Summary::GroupSum, name);
        return &s;
    };
    Section& fun = *headingLine(QStringLiteral("hdrFunction"), QStringLiteral("fun_symbol"), QStringLiteral("GroupFooter1"),
                               330, 1, {QStringLiteral("txtDzial"), QStringLiteral("Field3"), QStringLiteral("Field4")},
                               {QStringLiteral("fun_symbol"), QString(), QString()}, QStringLiteral("fun_desc"), "Fun");
    fun.addCheckBox(QStringLiteral("chkShowFun"), 0, 0, 0, 0, QStringLiteral("FunVisible")).visible = false;
    fun.format = [this](Section& s) {
        // A hidden dział line leaves before the contents entry is made, so the table of contents
        // lists just the printed ones.
        s.visible = field(QStringLiteral("FunVisible")).toBool();
        if (!s.visible)
            return;
        const QString entry = s[QStringLiteral("txtDzial")].text + QStringLiteral(" - ") + s[QStringLiteral("txtOpis_Dzialu")].text;
        // In per-unit reports the entry starts with the unit's name and a backslash, as in "Unit
        // A\801 - Name", matching the entry the unit heading made. Otherwise it is "801 - Name".
        addTocEntry(app_.rptSettings.perUnitReports ? field(QStringLiteral("unitName")).toString() + u'\\' + entry : entry);
        if (!app_.rptSettings.shading)
            whiten(s);
    };
    fun.beforePrint = [this](Section& s) {
        layoutparts::fillHeight(s);
        // A dział line that prints is already on the new unit's page. If the marks stayed on, the
        // rozdział line after it would start yet another page.
        markUnitBreak(false);
    };

    Section& sub = *headingLine(QStringLiteral("hdrSubfunction"), QStringLiteral("sub_symbol"),
                               QStringLiteral("GroupFooter3"), 345, 2,
                               {QStringLiteral("Field15"), QStringLiteral("txtRozdzial"), QStringLiteral("Field2")},
                               {QString(), QStringLiteral("sub_symbol"), QString()}, QStringLiteral("sub_desc"), "Sub");
    sub.addCheckBox(QStringLiteral("chkShowSubfun"), 0, 0, 0, 0, QStringLiteral("SubVisible")).visible = false;
    // The holder starts without a report. ReportStart fills it when the schedule is printed per
    // rozdział, and the handlers below test for that.
    sub.addSubReport(QStringLiteral("SubReportSub"), 0, 330, 14730, nullptr);
    sub.format = [this](Section& s) {
        s.visible = field(QStringLiteral("SubVisible")).toBool();
        // The lines inside a rozdział print only under a printed rozdział line.
        lastSubVisible_ = s.visible;
        // The schedule here covers the whole rozdział, so an empty paragraph symbol is passed. The
        // row comes from rowIndex() and not from currentRow_, which fetch() has already moved past
        // the row it handed over.
        if (s.visible && app_.rptSettings.scheduleNoParagraphs)
            if (auto& holder = s[QStringLiteral("SubReportSub")]; holder.report) {
                const Query q = scheduleQuery(app_.rptSettings.schedulePeriod, QString(),
                                              rows_[std::size_t(rowIndex())].sub_symbol, breakdownContext());
                holder.report->dataControl.sql = q.sql;
                holder.report->dataControl.params = q.params;
            }
        if (s.visible && !app_.rptSettings.shading)
            whiten(s, QStringLiteral("SubReportSub"));
    };
    sub.beforePrint = [this](Section& s) {
        // With a schedule under it the line keeps its own height above the schedule.
        if (!s[QStringLiteral("SubReportSub")].report)
            layoutparts::fillHeight(s);
        markUnitBreak(false);
    };

    // Investment lines add up the same Grp fields as the paragraph groups below, but over their
    // own group, hdrInvest, so the two levels can show different sums.
    Section& inv = *headingLine(QStringLiteral("hdrInvest"), QStringLiteral("invst_desc"), QStringLiteral("GroupFooter5"),
                               330, 7, {QStringLiteral("Field22"), QStringLiteral("Field24"), QStringLiteral("Field23")},
                               {QString(), QString(), QString()}, QStringLiteral("invst_desc"), "Grp");
    inv.format = [this](Section& s) {
        // lastSubVisible_ holds the answer of the latest rozdział line, so the investment line
        // disappears together with the rozdział it belongs to.
        s.visible = lastSubVisible_ && app_.rptSettings.groupInvest;
        if (s.visible && !app_.rptSettings.shading)
            whiten(s);
        // This line drops its own page mark while it is formatted, even when hidden. The dział and
        // rozdział lines clear all four marks, and do so when printed.
        s.newPage = false;
    };
    inv.beforePrint = [](Section& s) { layoutparts::fillLine(s); };

    Section& grp = *headingLine(QStringLiteral("hdrGroup"), QStringLiteral("grp_desc"), QStringLiteral("GroupFooter4"),
                               345, 6, {QStringLiteral("Field18"), QStringLiteral("Field17"), QStringLiteral("Field16")},
                               {QString(), QString(), QString()}, QStringLiteral("grp_desc"), "Grp");
    grp.format = [this](Section& s) {
        // A group whose description contains "@@" gets no heading line, although its paragraphs
        // can still print. The other two conditions are a printed rozdział and the grouping
        // option.
        s.visible = !s[QStringLiteral("txtOpis_Grupy")].text.contains(QStringLiteral("@@")) && lastSubVisible_ &&
                    app_.rptSettings.groupParagraphs;
        if (s.visible && !app_.rptSettings.shading)
            whiten(s);
        s.newPage = false;
    };
    grp.beforePrint = [](Section& s) { layoutparts::fillLine(s); };

    Section& det = detail();
    det.setName(QStringLiteral("dtlParagraph"));
    det.height = 300;
    layoutparts::lineCells(det, {QStringLiteral("Field20"), QStringLiteral("Field19"), QStringLiteral("txtParagraf")},
                           {QString(), QString(), QStringLiteral("par_symbol")}, QStringLiteral("txtOpis_Paragrafu"),
                           QStringLiteral("par_desc"), 300, RozdzialWidth);
    amountCell(det, QStringLiteral("txtfin_valueOwn"), 300, QStringLiteral("ent_value_own"));
    amountCell(det, QStringLiteral("txtfin_valueDel"), 300, QStringLiteral("ent_value_del"));
    amountCell(det, QStringLiteral("txtfin_valueAgr"), 300, QStringLiteral("ent_value_agr"));
    amountCell(det, QStringLiteral("txtfin_valueTotal"), 300, QStringLiteral("Suma"));
    det.addCheckBox(QStringLiteral("chkShowPar"), 0, 0, 0, 0, QStringLiteral("ParVisible")).visible = false;
    det.addSubReport(QStringLiteral("SubReport"), 0, 300, 14730, nullptr);
    det.format = [this](Section& s) {
        // Three things can hide a paragraph line: its own flag in the row, the choice to hide all
        // paragraphs, and a schedule printed per rozdział. The headings still add up the hidden
        // rows, since only the printing is switched off.
        s.visible = field(QStringLiteral("ParVisible")).toBool() && !hideAllParagraphs_ &&
                    !app_.rptSettings.scheduleNoParagraphs;
        if (!s.visible)
            return;
        if (!app_.rptSettings.shading)
            whiten(s, QStringLiteral("SubReport"));
        // The query has to be set for every printed line, because one sub-report object serves all
        // paragraphs and would otherwise keep the query of the line before.
        setBreakdownQuery(s[QStringLiteral("SubReport")]);
    };
    det.beforePrint = [](Section& s) {
        // With a break-down under it the line keeps its own height above the break-down.
        if (!s[QStringLiteral("SubReport")].report)
            layoutparts::fillLine(s);
    };

    // Closers; the unit's closes with its totals.
    Section& ft = groupFooter(QStringLiteral("hdrUnit"));
    ft.addLabel(QStringLiteral("lblURazem"), QStringLiteral("Razem"), DescLeft, 120, DefaultWidth, 300).alignment =
        report::Align::Right;
    // These boxes add the Fun fields of the unit's rows. A dział amount therefore may not be
    // repeated from row to row: 500 carried by two rows would count as 1000.
    for (const char* name : {"txtuOwn", "txtuDel", "txtuAgr", "txtuTotal"}) {
        auto& c = ft.addTextBox(n(name), 0, 120, DefaultWidth, 300);
        c.alignment = report::Align::Right;
        c.summary = Summary::GroupSum;
        c.summaryGroup = QStringLiteral("hdrUnit");
        c.outputFormat = layoutparts::PlainFormat;
    }
    ft[QStringLiteral("txtuOwn")].dataField = QStringLiteral("FunValueOwn");
    ft[QStringLiteral("txtuDel")].dataField = QStringLiteral("FunValueDel");
    ft[QStringLiteral("txtuAgr")].dataField = QStringLiteral("FunValueAgr");
    ft[QStringLiteral("txtuTotal")].dataField = QStringLiteral("funSuma");
    ft.addLine(QStringLiteral("lineUnit"), 0, 60, 0, 60);
    ft.addLine(QStringLiteral("Line3"), 0, 0, 2220, 0);
    ft.format = [this](Section& s) {
        s.visible = app_.rptSettings.perUnitReports;
        if (!s.visible)
            return;
        // Marking happens when the unit's totals are formatted, so the break falls before the next
        // unit's first heading and not before the totals.
        markUnitBreak(true);
        placeTotals(s, {"lblURazem", "txtuOwn", "txtuDel", "txtuAgr", "txtuTotal"}, QStringLiteral("lineUnit"), colLefts_,
                    colWidths_);
    };

    layoutparts::pageFooterBoxes(*this, CreditLine, 360, 45, 300, {2565, 75, 5220, 250});
    Section& pf = pageFooter();
    // The label shows once the report footer has printed, so pages finished before that carry the
    // page footer without it.
    pf.format = [this](Section& s) { s[QStringLiteral("lbl")].visible = reportFooterPrinted_; };
    pf.beforePrint = [this](Section& s) { layoutparts::shiftPageNumber(s, app_.rptSettings.firstPageNumber); };

    Section& rf = reportFooter();
    rf.height = 555;
    rf.addLabel(QStringLiteral("lblRazem"), QStringLiteral("Razem"), DescLeft, 120, DefaultWidth, 300).alignment =
        report::Align::Right;
    const char* totals[] = {"txtOwn", "txtDel", "txtAgr", "txtAll"};
    const char* totalFields[] = {"FunValueOwn", "FunValueDel", "FunValueAgr", "funSuma"};
    for (int k = 0; k < 4; ++k) {
        auto& c = rf.addTextBox(n(totals[k]), 0, 120, DefaultWidth, 300, n(totalFields[k]));
        c.alignment = report::Align::Right;
        c.summary = Summary::GrandTotal;
    }
    rf.addLine(QStringLiteral("lnSum"), 0, 60, 0, 60);
    rf.addLine(QStringLiteral("Line1"), 0, 0, 2220, 0);
    rf.format = [this](Section& s) {
        // The opposite of the unit footer's condition: a report closes either with totals per unit
        // or with one grand total, not with both.
        s.visible = !app_.rptSettings.perUnitReports;
        if (!s.visible)
            return;
        showPageHeader_ = true;
        placeTotals(s, {"lblRazem", "txtOwn", "txtDel", "txtAgr", "txtAll"}, QStringLiteral("lnSum"), colLefts_, colWidths_);
    };
    rf.beforePrint = [this](Section&) { reportFooterPrinted_ = true; };
}

// The unit footer marks the heading lines to start the next unit's page; the first of them
// printed has done so and clears the marks.
void rptReport1::markUnitBreak(bool breaks)
{
    // All four are marked because the next unit may open with any of them: when its dział line is
    // hidden, for example, the rozdział line has to start the page.
    for (const char* name : {"hdrFunction", "hdrSubfunction", "hdrGroup", "hdrInvest"})
        section(n(name))->newPage = breaks;
}

report::Section& rptReport1::sectionOfKind(int kind)
{
    // The same kind number picks the section here and the control names in ColumnControls, so both
    // tables must keep one numbering. Kinds run from 1 to 7.
    return *section(n(layoutparts::SectionOfKind[kind]));
}

// Prepares a run in an order that matters: rows and symbol ids first, then the sub-reports, number
// formats and styles, and the column positions last. The footers' format handlers later reuse the
// positions stored here.
void rptReport1::ReportStart()
{
    const rptSettingsRecord& rs = app_.rptSettings;
    // The unit group exists in every report. Without per-unit printing its heading and footer
    // shrink to nothing instead of being removed.
    if (!rs.perUnitReports) {
        section(QStringLiteral("hdrUnit"))->height = 0;
        groupFooter(QStringLiteral("hdrUnit")).height = 0;
    }
    detail()[QStringLiteral("txtParagraf")].outputFormat.clear();  // the symbol is text, with its suffix
    section(QStringLiteral("hdrSubfunction"))->canGrow = true;
    section(QStringLiteral("hdrFunction"))->canGrow = true;
    layoutparts::takeMargins(*this, rs);
    detail().canGrow = true;
    // A long column caption takes a second line rather than hiding it under the first line.
    section(QStringLiteral("header"))->canGrow = true;
    pageHeader().canGrow = true;
    orientation = rs.orientation == 2 ? 2 : 1;
    showColumn_ = {rs.showText, rs.showOwn, rs.showDel, rs.showAgr, rs.showTotal};
    reportHeader()[QStringLiteral("fldHeadText")].text = rs.headText;

    planreports::FeedOptions o;
    o.outlays = rs.outlays;
    o.newClassification = app_.newClassification;
    o.perUnitReports = rs.perUnitReports;
    o.hideZero = rs.hideZero;
    o.showOwn = rs.showOwn;
    o.showDel = rs.showDel;
    o.showAgr = rs.showAgr;
    o.showTotal = rs.showTotal;
    o.showEmptySubFunctions = rs.showEmptySubFunctions;
    o.sumAllParagraphs = rs.sumAllParagraphs;
    // All rows are read into memory before printing. fetch() and the break-down queries use this
    // one list, so its order must not change during the run.
    rows_ = planreports::loadPlanRows(*app_.dataConnection, query_, o, app_.paragraphGroups);
    symbolIds_ = std::make_unique<planreports::SymbolIds>(*app_.dataConnection, breakdownContext().tables);

    // Units need a break-down only if the report is not already split by unit; showing all changes
    // needs one in either case. setBreakdownQuery() later chooses the matching query for each
    // line.
    if (rs.showTasks || (rs.showUnits && !rs.perUnitReports) || rs.showAllChanges)
        detail()[QStringLiteral("SubReport")].report = std::make_shared<rptDetails>(app_, printsResolutions());
    // This comes after the break-down and may take its place: a schedule by paragraph goes into
    // the same holder in the detail line. A schedule without paragraphs goes under the rozdział
    // line instead.
    if (rs.printSchedule)
        (rs.scheduleNoParagraphs ? (*section(QStringLiteral("hdrSubfunction")))[QStringLiteral("SubReportSub")]
                                 : detail()[QStringLiteral("SubReport")])
            .report = std::make_shared<rptSchDetails>(app_);

    // Kind 4 is left out because its boxes hold caption texts, not amounts. Index 0 is skipped in
    // the others for the same reason: it is the description.
    for (int kind : {1, 2, 3, 6, 7})
        for (int k = 1; k < 5; ++k)
            sectionOfKind(kind)[n(ColumnControls[size_t(kind)][size_t(k)])].outputFormat = rs.numberFormat;
    for (const char* name : {"txtOwn", "txtDel", "txtAgr", "txtAll"})
        reportFooter()[n(name)].outputFormat = rs.numberFormat;
    // The unit's totals keep two decimals, a negative one printed as the chosen format does.
    for (const char* name : {"txtuOwn", "txtuDel", "txtuAgr", "txtuTotal"})
        groupFooter(QStringLiteral("hdrUnit"))[n(name)].outputFormat = layoutparts::plainFormatFor(rs.numberFormat);

    layoutparts::styleSections(*this, app_.rptStyles, false);
    layoutparts::styleTextBoxes(groupFooter(QStringLiteral("hdrUnit")), app_.rptStyles[rptStyle::Foot]);

    layoutparts::placeColumns(rs, showColumn_, colWidths_, colLefts_);
    // The right edge of the last column decides the width. A total column at 13000 that is 1500
    // wide gives 14500, and a print width of 14600.
    const int right = colLefts_[4] + colWidths_[4];
    printWidth = right + 100;
    layoutparts::turnIfTooWide(*this, right);
    auto& head = reportHeader()[QStringLiteral("fldHeadText")];
    // The head text ends 1000 before the paper's edge: 4000 wide on paper of 12000, it starts at
    // 7000. The paper width is asked for after the possible turn above, which can change it.
    head.left = paperWidth() - head.width - 1000;
    for (int kind = 1; kind <= 7; ++kind)
        arrangeControls(kind);
}

planreports::BreakdownContext rptReport1::breakdownContext() const
{
    // Built anew at each call, so a query gets the settings as they are at that moment. The three
    // table names are also what the symbol ids are looked up in.
    return {app_.rptSettings.outlays, app_.rptSettings.dateTo, app_.currentBudgetId, app_.sessionId,
            {app_.tableFunctions, app_.tableSubFunctions, app_.tableParagraphs}};
}

bool rptReport1::printsResolutions() const
{
    // Used both to create the break-down report and to choose its query, so the two cannot
    // disagree. With units shown the answer is no, even when all changes are asked for.
    return app_.rptSettings.showAllChanges && !app_.rptSettings.showUnits;
}

void rptReport1::setBreakdownQuery(report::Control& holder)
{
    if (!holder.report)
        return;
    const rptSettingsRecord& rs = app_.rptSettings;
    const planreports::planReportRow& row = rows_[std::size_t(rowIndex())];
    // The paragraph goes in as its first three characters, "4210" as "421", with the suffix number
    // passed separately.
    const planreports::Position p{row.parSymbolOnly.left(3), row.sub_symbol, row.sufixNumber, row.unitId};
    const planreports::BreakdownContext c = breakdownContext();
    std::optional<planreports::Query> q;
    // The tests below are not exclusive: a later match replaces an earlier query, so their order
    // is the priority. With both tasks and all changes on and units off, the resolutions win.
    if (rs.printSchedule)
        q = planreports::scheduleQuery(rs.schedulePeriod, row.par_symbol, row.sub_symbol, c);
    if (rs.showTasks)
        q = planreports::tasksBreakdown(p, c);
    if (rs.showUnits && !rs.perUnitReports)
        q = planreports::unitsBreakdown(p, c);
    // In a per-unit report the unit is already the heading, so what is left to break down is the
    // resolutions that changed it.
    if (rs.showUnits && rs.perUnitReports) {
        if (!rs.showAllChanges)
            return;
        q = planreports::unitResolutionsBreakdown(p, c);
    }
    if (printsResolutions())
        q = planreports::resolutionsBreakdown(p, c, *symbolIds_);
    // If no choice matched, the sub-report keeps the query it had.
    if (q) {
        holder.report->dataControl.sql = q->sql;
        holder.report->dataControl.params = q->params;
    }
}

void rptReport1::arrangeControls(int kind)
{
    Section& s = sectionOfKind(kind);
    for (std::size_t k = 0; k < 5; ++k) {
        report::Control& c = s[n(ColumnControls[size_t(kind)][k])];
        // Width 0 is the sign of a hidden column. Such a control is switched off here and keeps
        // its designed place, since nothing will be drawn there.
        if (colWidths_[k] != 0) {
            c.width = colWidths_[k];
            c.left = colLefts_[k];
        } else {
            c.visible = false;
        }
    }
}

void rptReport1::fetch(bool& eof)
{
    // At the end eof is left as it came in; it is cleared only once a row's values are set. An
    // empty list thus delivers no row at all.
    if (currentRow_ >= rows_.size())
        return;
    const planreports::planReportRow& r = rows_[currentRow_];
    auto set = [this](const char* name, const db::Value& v) { setField(n(name), v); };
    set("fun_symbol", r.fun_symbol);
    set("fun_desc", r.fun_desc);
    set("sub_symbol", r.sub_symbol);
    set("sub_desc", r.sub_desc);
    set("par_symbol", r.par_symbol);
    set("par_desc", r.par_desc);
    set("grp_desc", r.grp_desc);
    set("invst_desc", r.invst_desc);
    set("sufix", r.sufix);
    set("ent_value_own", r.ent_value_own);
    set("ent_value_del", r.ent_value_del);
    set("ent_value_agr", r.ent_value_agr);
    set("Suma", r.Suma);
    set("FunVisible", r.FunVisible);
    set("SubVisible", r.SubVisible);
    set("ParVisible", r.ParVisible);
    set("FunValueOwn", r.FunValueOwn);
    set("FunValueDel", r.FunValueDel);
    set("FunValueAgr", r.FunValueAgr);
    set("funSuma", r.FunSuma);
    set("SubValueOwn", r.SubValueOwn);
    set("SubValueDel", r.SubValueDel);
    set("SubValueAgr", r.SubValueAgr);
    set("subSuma", r.SubSuma);
    set("GrpValueOwn", r.GrpValueOwn);
    set("GrpValueDel", r.GrpValueDel);
    set("GrpValueAgr", r.GrpValueAgr);
    set("GrpSuma", r.GrpSuma);
    set("unitName", r.unitName);
    set("unitSymbol", r.unitSymbol);
    // From here on currentRow_ points at the next row, which is why the format handlers ask
    // rowIndex() for the current one.
    ++currentRow_;
    eof = false;
}
