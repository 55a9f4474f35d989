/*
 * Lays out and prints one wide table in which each line shows own, delegated, agreement and total
 * amounts three times: before, after and as a difference. The constructor builds the bands and
 * installs the handlers; ReportStart then runs the query, loads rows_ whole and works out the
 * column geometry, and the fetch handler copies one row at a time into the report fields. Section
 * Format handlers read those fields and place the cells from colWidths_, colLefts_ and
 * blockWidth_, so they depend on ReportStart having run. Field names come from shared helpers, so
 * declaring, binding and filling agree.
 */
#include "planreports/rptReport2.h"

#include "library/AppState.h"
#include "planreports/LayoutParts.h"
#include "planreports/ChangeReportQueries.h"
#include "planreports/rptDetails2.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"

#include <exception>

namespace {

using report::Section;
using report::Summary;
using namespace layoutparts;

// Control base names by column (description, own, delegated, agreements, total) and row
// kind; the amount boxes carry the block digit (0 before, 1 after, 2 difference).
const std::array<ColumnNames, 8> ColumnControls = columnControls(
    {"txtOpis_Grupy", "txtGrpfin_valueOwn", "txtGrpfin_valueDel", "txtGrpfin_valueAgr", "txtGrpfin_valueTotal"},
    {"txtOpis_Invest", "txtInvfin_valueOwn", "txtInvfin_valueDel", "txtInvfin_valueAgr", "txtInvfin_valueTotal"});

// The digit ends a control name and picks the block: 0 the earlier date, 1 the later date, 2 the
// change. Fields use only 0 and 1, as the difference fields have names of their own.
const char* const BlockDigits[] = {"0", "1", "2"};

QString nb(const char* s, int b) { return QString::fromLatin1(s) + QString::fromLatin1(BlockDigits[b]); }

// The field of a counted amount: prefix "Fun", "Sub" or "Grp"; block b; column k (0 own .. 3 total).
QString countedField(const char* prefix, int b, int k)
{
    // Blocks 0 and 1 share a stem and differ by the digit, while block 2 has its own names:
    // ("Sub", 1, 0) gives SubValueOwn1 and ("Sub", 2, 3) gives SubDifSuma.
    static const char* values[] = {"ValueOwn", "ValueDel", "ValueAgr", "Suma"};
    static const char* difs[] = {"DifOwn", "DifDel", "DifAgr", "DifSuma"};
    return b < 2 ? n(prefix) + n(values[k]) + n(BlockDigits[b]) : n(prefix) + n(difs[k]);
}
// The field of a paragraph's own amount.
QString rowField(int b, int k)
{
    static const char* values[] = {"ent_value_own", "ent_value_del", "ent_value_agr", "suma"};
    static const char* difs[] = {"difOwn", "difDel", "difAgr", "difSuma"};
    return b < 2 ? n(values[k]) + n(BlockDigits[b]) : n(difs[k]);
}

QString dateCaption(const JetDate& d)
{
    return QStringLiteral("Stan na dzień:") + d.toDate().toString(QStringLiteral("dd-MM-yy"));
}

}  // namespace

rptReport2::rptReport2(AppState& app, planreports::Query query, bool hideAllParagraphs)
    : app_(app), query_(std::move(query)), hideAllParagraphs_(hideAllParagraphs)
{
    // The sections have to exist before the report starts, because ReportStart looks them up by
    // name to set formats and widths. The query is only stored here and is opened in ReportStart.
    build();
    reportStart = [this] { guarded("ActiveReport_ReportStart", [this] { ReportStart(); }); };
    // Declares the names that the sections bind to and that fetch fills. A field added to one of
    // the two places has to be added to the other, with the name composed by the same helper.
    dataInitialize = [this] {
        guarded("ActiveReport_DataInitialize", [this] {
            for (const char* f : {"fun_symbol", "fun_desc", "sub_symbol", "sub_desc", "par_symbol", "par_desc", "grp_desc", "sufix"})
                addField(n(f));
            for (int b = 0; b < 2; ++b)
                for (int k = 0; k < 3; ++k)
                    addField(rowField(b, k));
            for (const char* prefix : {"Fun", "Sub", "Grp"})
                for (int b = 0; b < 3; ++b)
                    for (int k = 0; k < 4; ++k)
                        addField(countedField(prefix, b, k));
            addField(QStringLiteral("invst_desc"));
            for (int k = 0; k < 3; ++k)
                addField(rowField(2, k));
            addField(rowField(0, 3));
            addField(rowField(1, 3));
            addField(rowField(2, 3));
            for (const char* f : {"FunVisible", "SubVisible", "ParVisible"})
                addField(n(f));
        });
    };
    fetchData = [this](bool& eof) { guarded("ActiveReport_FetchData", [&] { fetch(eof); }); };
}

void rptReport2::guarded(const char* procedure, const std::function<void()>& body)
{
    // Guards nest: a failure inside arrangeControls is shown and swallowed there, so the Format
    // handler that called it carries on with its next step. Only exceptions derived from
    // std::exception are caught; others pass through.
    try {
        body();
    } catch (const std::exception& e) {
        ui::msgBox(ErrorText + n(procedure) + QStringLiteral(" błąd:") + QString::fromUtf8(e.what()));
    }
}

void rptReport2::build()
{
    layoutparts::titleBand(*this, app_.rptSettings, 750, {30, 75, 4770, 375}, {0, 75, 4425, 525});

    // The caption band: symbol cells, the description, three block captions and their columns.
    auto captions = [](Section& s, int symbolTop, int blockTop, int columnTop, bool bold, const char* suffix,
                       const QStringList& symbolNames, const QStringList& blockNames) {
        layoutparts::symbolCaptions(s, {symbolNames[0], symbolNames[1], symbolNames[2]}, symbolTop, 700, bold);
        caption(s, n("lblText") + n(suffix), QStringLiteral("Treść"), DescLeft, symbolTop, DefaultWidth, 700).font.bold = bold;
        for (const QString& name : blockNames) {
            auto& c = s.addTextBox(name, DescLeft, blockTop, DefaultWidth, 360);
            c.alignment = report::Align::Center;
            c.border = true;
            c.font.size = 8.5;
            c.font.bold = bold;
        }
        const char* cols[] = {"lblOwn", "lblDel", "lblAgr", "lblTotal"};
        const char* texts[] = {"Własne", "Zelcone", "Porozumienia", "Kwota"};
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 4; ++k)
                caption(s, n(cols[k]) + n(suffix) + n(BlockDigits[b]), QString::fromUtf8(texts[k]), DescLeft, columnTop,
                        DefaultWidth, 345)
                    .font.bold = bold;
    };
    Section& ph = pageHeader();
    ph.height = 750;
    captions(ph, 45, 30, 405, true, "2", {QStringLiteral("Label4"), QStringLiteral("Label5"), QStringLiteral("Label6")},
             {QStringLiteral("txtBefore2"), QStringLiteral("txtAfter2"), QStringLiteral("txtChange2")});
    ph.format = [this](Section& s) {
        guarded("PageHeader_Format", [&] {
            // The page header stays closed up at zero height while the body prints, since the
            // repeated header group already carries the captions there. The report footer's Format
            // sets showPageHeader_, and page headers formatted after that show their captions from
            // here.
            if (!showPageHeader_) {
                s.visible = false;
                s.height = 0;
                return;
            }
            arrangeControls(5);
            placeBlockCaptions(s, "txtBefore2", "txtAfter2", "txtChange2");
            s.visible = true;
            s.height = 750;
        });
    };

    // This group has no field of its own; it exists to carry the captions and repeat them on each
    // page. It is added ahead of the dział, rozdział, current/capital and group headings, so that
    // it encloses them.
    Section& header = addGroup(QStringLiteral("header"), QString(), QStringLiteral("GroupFooter2"), 1155);
    header.repeatOnEveryPage = true;
    captions(header, 450, 435, 810, false, "", {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3")},
             {QStringLiteral("txtBefore"), QStringLiteral("txtAfter"), QStringLiteral("txtChange")});
    header.format = [this](Section& s) {
        guarded("header_Format", [&] {
            arrangeControls(4);
            placeBlockCaptions(s, "txtBefore", "txtAfter", "txtChange");
        });
    };

    // Heading lines: three symbol cells, the description and twelve sums.
    auto headingLine = [&](const QString& name, const QString& field, const QString& footer, int height, int kind,
                           const QStringList& symbolCells, const QString& symbolField, int symbolAt, const char* prefix,
                           const QString& descField) -> Section& {
        Section& s = addGroup(name, field, footer, height);
        std::array<QString, 3> symbolFields;
        if (symbolAt >= 0)
            symbolFields[size_t(symbolAt)] = symbolField;
        layoutparts::lineCells(s, {symbolCells[0], symbolCells[1], symbolCells[2]}, symbolFields,
                               n(ColumnControls[size_t(kind)][0]), descField, height);
        // Index 0 of ColumnControls is the description, so the amounts run from 1 to 4 and the
        // field column is k - 1. For kind 6, block 2, k 4 the cell txtGrpfin_valueTotal2 sums
        // GrpDifSuma over the group.
        for (int b = 0; b < 3; ++b)
            for (int k = 1; k < 5; ++k)
                amountCell(s, nb(ColumnControls[size_t(kind)][size_t(k)], b), height, countedField(prefix, b, k - 1),
                           Summary::GroupSum, name);
        return s;
    };
    Section& fun = headingLine(QStringLiteral("hdrFunction"), QStringLiteral("fun_symbol"), QStringLiteral("GroupFooter1"), 360, 1,
                               {QStringLiteral("txtDzial"), QStringLiteral("Field3"), QStringLiteral("Field4")},
                               QStringLiteral("fun_symbol"), 0, "Fun", QStringLiteral("fun_desc"));
    fun.format = [this](Section& s) {
        guarded("hdrFunction_Format", [&] {
            // A hidden dział returns before addTocEntry, so the table of contents lists only
            // działy that are printed.
            s.visible = field(QStringLiteral("FunVisible")).toBool();
            if (!s.visible)
                return;
            addTocEntry(s[QStringLiteral("txtDzial")].text + QStringLiteral(" - ") + s[QStringLiteral("txtOpis_Dzialu")].text);
            arrangeControls(1);
            if (!app_.rptSettings.shading)
                whiten(s);
        });
    };
    fun.beforePrint = [this](Section& s) {
        guarded("hdrFunction_BeforePrint", [&] {
            layoutparts::fillHeight(s, 1);
        });
    };

    Section& sub = headingLine(QStringLiteral("hdrSubfunction"), QStringLiteral("sub_symbol"), QStringLiteral("GroupFooter3"), 360,
                               2, {QStringLiteral("Field15"), QStringLiteral("txtRozdzial"), QStringLiteral("Field2")},
                               QStringLiteral("sub_symbol"), 1, "Sub", QStringLiteral("sub_desc"));
    sub[QStringLiteral("txtRozdzial")].alignment = report::Align::Left;
    sub.format = [this](Section& s) {
        guarded("hdrSubfunction_Format", [&] {
            s.visible = field(QStringLiteral("SubVisible")).toBool();
            // Recorded for a hidden rozdział too: the current/capital and group headings under it
            // test this flag, and a value left from the previous rozdział would let them print
            // without their heading.
            lastSubVisible_ = s.visible;
            if (s.visible)
                arrangeControls(2);
        });
    };
    sub.beforePrint = [this](Section& s) {
        guarded("hdrSubfunction_BeforePrint", [&] {
            layoutparts::fillLine(s);
            if (!app_.rptSettings.shading)
                whiten(s);
        });
    };

    auto innerHeading = [this](Section& s, const char* procedure, int kind, std::function<bool(Section&)> shown) {
        // The lambda copies procedure, kind and shown, because the handler runs long after build
        // has returned and its locals are gone.
        s.format = [this, procedure, kind, shown](Section& sec) {
            guarded(procedure, [&] {
                sec.visible = shown(sec);
                if (!sec.visible)
                    return;
                layoutparts::fillLine(sec, 1);
                if (!app_.rptSettings.shading)
                    whiten(sec);
                arrangeControls(kind);
            });
        };
    };
    Section& inv = headingLine(QStringLiteral("hdrInvest"), QStringLiteral("invst_desc"), QStringLiteral("GroupFooter5"), 345, 7,
                               {QStringLiteral("Field22"), QStringLiteral("Field32"), QStringLiteral("Field33")}, QString(), -1,
                               "Grp", QStringLiteral("invst_desc"));
    innerHeading(inv, "hdrInvest_Format", 7, [this](Section&) { return lastSubVisible_ && app_.rptSettings.groupInvest; });
    Section& grp = headingLine(QStringLiteral("hdrGroup"), QStringLiteral("grp_desc"), QStringLiteral("GroupFooter4"), 345, 6,
                               {QStringLiteral("Field18"), QStringLiteral("Field17"), QStringLiteral("Field16")}, QString(), -1,
                               "Grp", QStringLiteral("grp_desc"));
    innerHeading(grp, "hdrGroup_Format", 6, [this](Section& s) {
        // A group description containing "@@" gets no heading line. The detail section does not
        // test for it, so the paragraphs of such a group still follow their own ParVisible.
        return !s[QStringLiteral("txtOpis_Grupy")].text.contains(QStringLiteral("@@")) && lastSubVisible_ &&
               app_.rptSettings.groupParagraphs;
    });

    Section& det = detail();
    det.setName(QStringLiteral("dtlParagraph"));
    det.height = 300;
    layoutparts::lineCells(det, {QStringLiteral("Field20"), QStringLiteral("Field19"), QStringLiteral("txtParagraf")},
                           {QString(), QString(), QStringLiteral("par_symbol")}, QStringLiteral("txtOpis_Paragrafu"),
                           QStringLiteral("par_desc"), 300);
    for (int b = 0; b < 3; ++b)
        for (int k = 1; k < 5; ++k)
            amountCell(det, nb(ColumnControls[3][size_t(k)], b), 300, rowField(b, k - 1));
    det.addCheckBox(QStringLiteral("chkShowPar"), 0, 0, 0, 0, QStringLiteral("ParVisible")).visible = false;
    // Starts empty, directly under the 300 high line. ReportStart attaches the break-down only
    // when tasks or units are asked for, and BeforePrint tells the two cases apart by this
    // pointer.
    det.addSubReport(QStringLiteral("SubReport"), 0, 300, 14730, nullptr);
    det.format = [this](Section& s) {
        guarded("dtlParagraph_Format", [&] {
            s.visible = field(QStringLiteral("ParVisible")).toBool() && !hideAllParagraphs_;
            if (!s.visible)
                return;
            if (!app_.rptSettings.shading)
                whiten(s, QStringLiteral("SubReport"));
            if (app_.rptSettings.showTasks || app_.rptSettings.showUnits)
                setBreakdownQuery();
            arrangeControls(3);
        });
    };
    det.beforePrint = [this](Section& s) {
        guarded("dtlParagraph_BeforePrint", [&] {
            // With a break-down under it the line keeps its own height above the break-down.
            if (!s[QStringLiteral("SubReport")].report)
                layoutparts::fillLine(s, 3);
        });
    };

    layoutparts::pageFooterBoxes(*this, CreditLine, 450, 105, 300, {3360, 135, 5220, 250});
    Section& pf = pageFooter();
    pf.format = [this](Section& s) {
        guarded("PageFooter_Format", [&] { s[QStringLiteral("lbl")].visible = showPageHeader_; });
    };
    pf.beforePrint = [this](Section& s) {
        guarded("PageFooter_Format", [&] { layoutparts::shiftPageNumber(s, app_.rptSettings.firstPageNumber); });
    };

    Section& rf = reportFooter();
    rf.height = 855;
    rf.addLabel(QStringLiteral("lblRazem"), QStringLiteral("Razem"), DescLeft, 150, DefaultWidth, 300).alignment =
        report::Align::Right;
    const char* totals[] = {"txtOwn", "txtDel", "txtAgr", "txtAll"};
    // The grand totals add the Fun fields that the dział headings also sum, not the paragraph's
    // own amounts, so the footer and the headings rest on the same figures.
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 4; ++k) {
            auto& c = rf.addTextBox(nb(totals[k], b), 0, 150, DefaultWidth, 300, countedField("Fun", b, k));
            c.alignment = report::Align::Right;
            c.summary = Summary::GrandTotal;
        }
    rf.addLine(QStringLiteral("lnSum"), 0, 105, 0, 105);
    rf.addLine(QStringLiteral("Line1"), 0, 0, 2085, 0);
    // totals is captured by value: the array is local to build, while the handler runs when the
    // footer is formatted.
    rf.format = [this, totals](Section& s) {
        guarded("ReportFooter_Format", [&] {
            showPageHeader_ = true;
            auto& razem = s[QStringLiteral("lblRazem")];
            razem.width = colWidths_[0];
            razem.left = colLefts_[0];
            razem.visible = colWidths_[0] != 0;
            for (int k = 1; k < 5; ++k)
                for (int b = 0; b < 3; ++b) {
                    auto& c = s[nb(totals[k - 1], b)];
                    if (colWidths_[size_t(k)] != 0) {
                        c.width = colWidths_[size_t(k)];
                        c.left = colLefts_[size_t(k)] + b * blockWidth_;
                    } else {
                        c.visible = false;
                    }
                }
            auto& line = s[QStringLiteral("lnSum")];
            // The rule starts 1000 before the first amount column and ends at the right edge of
            // the third block. With colLefts_[4] at 7000, a width of 1200 and blocks of 3200 it
            // ends at 14600.
            line.x1 = colLefts_[1] - 1000;
            line.x2 = colLefts_[4] + colWidths_[4] + 2 * blockWidth_;
        });
    };
}

report::Section& rptReport2::sectionOfKind(int kind)
{
    // Kinds as used here: 1 dział, 2 rozdział, 3 paragraph, 4 repeated caption band, 5 page
    // header, 6 group of paragraphs, 7 current/capital line. A kind must be one whose section
    // build has added.
    return *section(n(layoutparts::SectionOfKind[kind]));
}

void rptReport2::placeBlockCaptions(Section& s, const char* before, const char* after, const char* change)
{
    const char* names[] = {before, after, change};
    for (int b = 0; b < 3; ++b) {
        auto& c = s[n(names[b])];
        c.width = blockWidth_;
        c.left = colWidths_[0] + 2253 + b * blockWidth_;
    }
    const auto& rs = app_.rptSettings;
    // The same routine serves both caption bands, whose column captions differ by a 2 before the
    // block digit: lblOwn20 in the page header, lblOwn0 in the group header. The settings' texts
    // replace the ones given in build.
    const bool page = s.name().compare(QStringLiteral("PageHeader"), Qt::CaseInsensitive) == 0;
    s[page ? QStringLiteral("lblText2") : QStringLiteral("lblText")].text = rs.colText[0];
    const char* cols[] = {"lblOwn", "lblDel", "lblAgr", "lblTotal"};
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 4; ++k)
            s[n(cols[k]) + (page ? QStringLiteral("2") : QString()) + n(BlockDigits[b])].text = rs.colText[size_t(k + 1)];
    s[n(after)].text = dateCaption(rs.dateTo);
    s[n(before)].text = dateCaption(rs.dateFrom);
    s[n(change)].text = QStringLiteral("Zmiana");

    // A date caption too long for a narrow block takes a second line: the column captions
    // under it, the cells beside it and the band move down by as much.
    int extra = 0;
    for (const char* name : names)
        extra = std::max(extra, report::textHeight(s[n(name)]) - s[n(name)].height);
    // The block captions themselves grow in the loop below, so formatting the repeated band again
    // measures no excess and nothing moves twice.
    if (extra <= 0)
        return;
    // In the group header the block captions start at 435. A date needing 500 instead of 360 gives
    // 140 extra: column captions at 810 move to 950, the description caption at 450 grows from 700
    // to 840 and the band from 1155 to 1295.
    const int blockTop = s[n(before)].top;
    for (auto& c : s.controls()) {
        if (c->top > blockTop + 100)
            c->top += extra;
        else if (c->top + c->height > blockTop + 100)
            c->height += extra;
    }
    s.height += extra;
}

void rptReport2::ReportStart()
{
    const rptSettingsRecord& rs = app_.rptSettings;
    layoutparts::takeMargins(*this, rs);
    // The symbol is text with its suffix; it is shown as it stands.
    detail()[QStringLiteral("txtParagraf")].outputFormat.clear();
    section(QStringLiteral("hdrFunction"))->canGrow = true;
    section(QStringLiteral("hdrSubfunction"))->canGrow = true;
    detail().canGrow = true;
    // The report query is opened by the loading; a query that fails is this procedure's error.
    auto result = app_.dataConnection->openRecordset(query_.sql, db::CursorType::ForwardOnly, query_.params);
    guarded("InitArray", [&] { InitArray(result); });
    orientation = rs.orientation == 2 ? 2 : 1;
    guarded("SetReportSettings", [this] { SetReportSettings(); });
    if (rs.showTasks || rs.showUnits) {
        // details_ and the SubReport control share this object, which is how setBreakdownQuery can
        // hand it parameters for each paragraph.
        details_ = std::make_shared<rptDetails2>(app_);
        detail()[QStringLiteral("SubReport")].report = details_;
    }

    for (int kind : {1, 2, 3, 6})
        for (int b = 0; b < 3; ++b)
            for (int k = 1; k < 5; ++k)
                sectionOfKind(kind)[nb(ColumnControls[size_t(kind)][size_t(k)], b)].outputFormat = rs.numberFormat;
    for (int b = 0; b < 3; ++b)
        for (int k = 1; k < 5; ++k)
            sectionOfKind(7)[nb(ColumnControls[7][size_t(k)], b)].outputFormat = layoutparts::plainFormatFor(rs.numberFormat);
    for (const char* name : {"txtOwn", "txtDel", "txtAgr", "txtAll"})
        for (int b = 0; b < 3; ++b)
            reportFooter()[nb(name, b)].outputFormat = rs.numberFormat;

    // Needs showColumn_, which SetReportSettings has filled by now, and yields the widths from
    // which blockWidth_ is summed.
    layoutparts::placeColumns(rs, showColumn_, colWidths_, colLefts_);
    layoutparts::styleSections(*this, app_.rptStyles, true);

    // A hidden column has width 0, so it narrows all three blocks alike. With widths 1000, 0, 1000
    // and 1200 a block is 3200, and a 4000 description gives a print width of 4000 + 2253 + 9600 +
    // 60 = 15913.
    blockWidth_ = colWidths_[1] + colWidths_[2] + colWidths_[3] + colWidths_[4];
    printWidth = colWidths_[0] + 2253 + 3 * blockWidth_ + 60;
    layoutparts::turnIfTooWide(*this, printWidth);
    auto& head = reportHeader()[QStringLiteral("fldHeadText")];
    head.left = printWidth - head.width;
}

void rptReport2::InitArray(db::Recordset& result)
{
    const rptSettingsRecord& rs = app_.rptSettings;
    planreports::ChangeFeedOptions o;
    o.outlays = rs.outlays;
    o.newClassification = app_.newClassification;
    o.changedOnly = rs.changedOnly;
    o.showOwn = rs.showOwn;
    o.showDel = rs.showDel;
    o.showAgr = rs.showAgr;
    o.showTotal = rs.showTotal;
    o.showEmptySubFunctions = rs.showEmptySubFunctions;
    o.groupParagraphs = rs.groupParagraphs;
    o.sumAllParagraphs = rs.sumAllParagraphs;
    rows_ = planreports::loadChangeRows(result, o, app_.paragraphGroups);
}

void rptReport2::SetReportSettings()
{
    const rptSettingsRecord& rs = app_.rptSettings;
    // The order text, own, delegated, agreements, total is the column index used by colWidths_,
    // colLefts_, colText and ColumnControls.
    showColumn_ = {rs.showText, rs.showOwn, rs.showDel, rs.showAgr, rs.showTotal};
    reportHeader()[QStringLiteral("fldHeadText")].text = rs.headText;
}

void rptReport2::arrangeControls(int kind)
{
    guarded("arrangeControls", [&] {
        Section& s = sectionOfKind(kind);
        for (int b = 0; b < 3; ++b)
            for (std::size_t k = 0; k < 5; ++k) {
                const QString name = k == 0 ? n(ColumnControls[size_t(kind)][0]) : nb(ColumnControls[size_t(kind)][k], b);
                report::Control& c = s[name];
                // Width 0 marks a column that is not shown. Block 0 stands at colLefts_ itself and
                // each further block one blockWidth_ to the right: a column at 5000 with blocks of
                // 3200 stands at 5000, 8200 and 11400. The description has one control and does
                // not move with b.
                if (colWidths_[k] != 0) {
                    c.visible = true;
                    c.width = colWidths_[k];
                    c.left = k == 0 ? colLefts_[0] : colLefts_[k] + b * blockWidth_;
                } else {
                    c.visible = false;
                }
            }
    });
}

void rptReport2::setBreakdownQuery()
{
    // Uses rowIndex() and not currentRow_, which fetch has already moved past the row it
    // delivered. Without a sub-report, or with an index outside rows_, the previous query stays as
    // it is.
    const int i = rowIndex();
    if (!details_ || i < 0 || std::size_t(i) >= rows_.size())
        return;
    const rptSettingsRecord& rs = app_.rptSettings;
    // Only the first three characters of the paragraph symbol go into the break-down, so "4210" is
    // looked up as "421"; the suffix is passed on its own.
    const planreports::changeReportRow& row = rows_[std::size_t(i)];
    const planreports::ChangeBreakdownContext c{rs.outlays, rs.dateFrom, rs.dateTo, app_.currentBudgetId, app_.sessionId};
    // With both asked for, the units are listed.
    const planreports::Query q = rs.showUnits
                                     ? planreports::changeUnitsBreakdown(row.parSymbolOnly.left(3), row.sub_symbol, row.sufixNumber, c)
                                     : planreports::changeTasksBreakdown(row.parSymbolOnly.left(3), row.sub_symbol, row.sufixNumber, c);
    // The statement travels through the shared settings and its parameters through details_, so
    // the two must be set together, or the sub-report would pair one row's SQL with another's
    // values.
    app_.rptSettings.detailSql = q.sql;
    details_->setParams(q.params);
}

void rptReport2::fetch(bool& eof)
{
    // Past the last row nothing is set and eof keeps the caller's value. An empty rows_ is raised
    // as an error, which the guard in the constructor shows as a message.
    if (currentRow_ >= rows_.size()) {
        if (rows_.empty())
            throw std::runtime_error("Brak danych raportu");
        return;
    }
    const planreports::changeReportRow& r = rows_[currentRow_];
    auto set = [this](const QString& name, const db::Value& v) { setField(name, v); };
    set(QStringLiteral("fun_symbol"), r.fun_symbol);
    set(QStringLiteral("fun_desc"), r.fun_desc);
    set(QStringLiteral("sub_symbol"), r.sub_symbol);
    set(QStringLiteral("sub_desc"), r.sub_desc);
    set(QStringLiteral("par_symbol"), r.par_symbol);
    set(QStringLiteral("par_desc"), r.par_desc);
    set(QStringLiteral("grp_desc"), r.grp_desc);
    set(QStringLiteral("sufix"), r.sufix);
    set(QStringLiteral("invst_desc"), r.invst_desc);
    // The first index is the block and the second the column, in the same order as rowField(b, k),
    // so that own[1][2] lands in ent_value_agr1.
    const Currency own[3][4] = {{r.ent_value_own0, r.ent_value_del0, r.ent_value_agr0, r.suma0},
                                {r.ent_value_own1, r.ent_value_del1, r.ent_value_agr1, r.suma1},
                                {r.difOwn, r.difDel, r.difAgr, r.difSuma}};
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 4; ++k) {
            set(rowField(b, k), own[b][k]);
            set(countedField("Fun", b, k), r.Fun[b][k]);
            set(countedField("Sub", b, k), r.Sub[b][k]);
            set(countedField("Grp", b, k), r.Grp[b][k]);
        }
    set(QStringLiteral("FunVisible"), r.FunVisible);
    set(QStringLiteral("SubVisible"), r.SubVisible);
    set(QStringLiteral("ParVisible"), r.ParVisible);
    ++currentRow_;
    eof = false;
}
