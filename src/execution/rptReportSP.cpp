/*
 * Lays out and fills the printed execution report: plan, execution and percentage in bands for
 * function, subfunction and paragraph, closed by a grand total. The constructor builds the bands
 * and their handlers with provisional positions; nothing is read from the database until the
 * report starts. At the start the query result becomes ResultRow values, loadRows turns these into
 * rows_ with visibility flags and group amounts, and then number formats, styles and column
 * positions are applied. After that fetchData hands rows_ to the report engine one by one, while
 * the format handlers look up the same rows through rowIndex() to decide which bands show. The
 * percentages come last, in the beforePrint handlers, from the texts of the amount boxes.
 */
#include "execution/rptReportSP.h"

#include "library/EntryStorage.h"
#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/NumberFormat.h"

namespace execution {

namespace {

// A Null column becomes an empty string, so symbols can be compared and joined later without a
// Null case.
QString text(db::Recordset& rs, const QString& name) { return rs[name].isNull() ? QString() : rs[name].toString(); }
Currency amount(db::Recordset& rs, const QString& name) { return rs[name].isNull() ? Currency() : rs[name].toCurrency(); }

// Builds a font from a stored style, with extra added to its size: a style of size 10 with extra 2
// gives 12. An empty font name keeps the default name of report::Font.
report::Font sized(const rptStyleRecord& s, int extra)
{
    report::Font f;
    if (!s.fontName.isEmpty())
        f.name = s.fontName;
    f.size = double(s.fontSize + extra);
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    return f;
}

// Applies one style to the text boxes and labels of a band; other kinds, such as lines, are left
// alone. Controls tagged "1", which build() sets on the symbol boxes, come out 2 points larger
// than the rest of their band.
void styleSection(report::Section& s, const rptStyleRecord& style)
{
    if (style.fontSize <= 0)
        return;  // a style never stored leaves the layout's own font
    for (auto& c : s.controls())
        if (c->kind == report::Control::Kind::TextBox || c->kind == report::Control::Kind::Label)
            c->applyStyle(sized(style, c->tag == u"1" ? 2 : 0), style.foreColor, style.backColor);
}

// Overrides the background that applyStyles gave the band. The group headers' format handlers call
// it when shading is off, which is after the styles were applied at report start; the other way
// round the style colour would win.
void whiten(report::Section& s)
{
    for (auto& c : s.controls())
        c->backColor = 0xFFFFFF;
}

// Left 0 and width 1500 are provisional: placeColumns, or the total band's format handler, moves
// the box into its column once the text column's width is known.
report::Control& amountBox(report::Section& s, const QString& name, const QString& field, int height,
                           report::Summary summary, const QString& group = {})
{
    report::Control& c = s.addTextBox(name, 0, 0, 1500, height, field);
    c.alignment = report::Align::Right;
    c.summary = summary;
    c.summaryGroup = group;
    return c;
}

// The box has no data field. Its text is written by the band's beforePrint handler through
// percentText.
report::Control& percentBox(report::Section& s, const QString& name, int top, int height)
{
    report::Control& c = s.addTextBox(name, 0, top, 1000, height);
    c.alignment = report::Align::Right;
    return c;
}

}  // namespace

// Reads from the recordset's current position to its end and leaves it there, so a forward-only
// recordset can be read this way once. The vector is returned only after the last row, so an
// exception halfway gives the caller no partial list.
std::vector<ResultRow> readResult(db::Recordset& rs)
{
    std::vector<ResultRow> out;
    for (; !rs.eof(); rs.moveNext()) {
        ResultRow r;
        r.fun_symbol = text(rs, QStringLiteral("fun_symbol"));
        r.fun_desc = text(rs, QStringLiteral("fun_desc"));
        r.sp_sub = text(rs, QStringLiteral("sp_sub"));
        r.sub_desc = text(rs, QStringLiteral("sub_desc"));
        r.sp_par = text(rs, QStringLiteral("sp_par"));
        r.par_desc = text(rs, QStringLiteral("par_desc"));
        r.sp_sufix = text(rs, QStringLiteral("sp_sufix"));
        // Any non-zero number counts as true, so -1 works as well as 1.
        r.isParVisible = rs[QStringLiteral("isParVisible")].toLong() != 0;
        r.sp_Pown = amount(rs, QStringLiteral("sp_Pown"));
        r.sp_Pdel = amount(rs, QStringLiteral("sp_Pdel"));
        r.sp_Pagr = amount(rs, QStringLiteral("sp_Pagr"));
        r.sp_own = amount(rs, QStringLiteral("sp_own"));
        r.sp_del = amount(rs, QStringLiteral("sp_del"));
        r.sp_agr = amount(rs, QStringLiteral("sp_agr"));
        out.push_back(r);
    }
    return out;
}

// Works in passes whose order matters: copy the rows, mark which group headers print, then set the
// group amounts and hide zero rows. The result must arrive with the rows of one function, and of
// one subfunction, next to each other, because a group start is found by comparing a row with the
// one before it.
std::vector<executionRowRecord> loadRows(const std::vector<ResultRow>& result, const LoadOptions& options)
{
    // At least one element is kept even for an empty result, because the format handlers fall back
    // to index 0 and rows_.at(0) would otherwise throw. That blank element has ParVisible false,
    // so no paragraph line prints for it.
    std::vector<executionRowRecord> rows(std::max<std::size_t>(1, result.size()));
    for (std::size_t i = 0; i < result.size(); ++i) {
        const ResultRow& r = result[i];
        executionRowRecord& e = rows[i];
        e.fun_symbol = r.fun_symbol;
        e.fun_desc = r.fun_desc;
        e.sub_symbol = r.sp_sub;
        e.sub_desc = r.sub_desc;
        // With sp_par "401" and sp_sufix "0" the symbol is "4010" when the suffix is included and
        // "401" when it is not.
        e.par_symbol = options.suffixInSymbol ? r.sp_par + r.sp_sufix : r.sp_par;
        e.par_desc = r.par_desc;
        e.ParVisible = r.isParVisible;
        // The three plan amounts collapse into one total here, and the three execution amounts
        // into another below; later steps work with these two totals only.
        e.ent_value_pl = EntryAmounts{r.sp_Pown, r.sp_Pdel, r.sp_Pagr}.exactTotal();
        e.ent_value_sp = EntryAmounts{r.sp_own, r.sp_del, r.sp_agr}.exactTotal();
    }

    if (options.showEmptySubFunctions) {
        for (executionRowRecord& e : rows)
            e.FunVisible = e.SubVisible = true;
    } else {
        // The indexes remember the first row of the current function and subfunction. A visible
        // paragraph anywhere in the group sets the flag on that first row: if rows 4 to 6 share a
        // function and only row 6 is visible, rows_[4] gets FunVisible. A group with no visible
        // paragraph keeps its header hidden.
        std::size_t funStart = 0, subStart = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool first = i == 0;
            if (first ? !rows[i].fun_symbol.isEmpty() : rows[i].fun_symbol != rows[i - 1].fun_symbol)
                funStart = i;
            if (first ? !rows[i].sub_symbol.isEmpty() : rows[i].sub_symbol != rows[i - 1].sub_symbol)
                subStart = i;
            if (rows[i].ParVisible) {
                rows[funStart].FunVisible = true;
                rows[subStart].SubVisible = true;
            }
        }
    }

    // Hidden paragraphs add to the group sums only with sumAllParagraphs; otherwise their Fun and
    // Sub values stay zero, and the grand total, which sums FunValuepl and FunValuesp, leaves them
    // out too.
    for (executionRowRecord& e : rows) {
        if (options.sumAllParagraphs || e.ParVisible) {
            e.FunValuepl = e.SubValuepl = e.ent_value_pl;
            e.FunValuesp = e.SubValuesp = e.ent_value_sp;
        }
        // This comes after the headers were marked, so a visible paragraph with zero plan and zero
        // execution still makes its group headers print, although its own line is dropped. A row
        // with plan 0 and execution 50 keeps its line.
        if (e.ent_value_pl.isZero() && e.ent_value_sp.isZero())
            e.ParVisible = false;
    }
    return rows;
}

// Columns 0 to 3 are text, plan, execution and percentage. Each starts where the previous one
// ends: with W = 3000 the left edges are 2252, 5252, 6752 and 8252, and the last column, 1000
// wide, ends at 9252, which is rightEdge(). A change here must be matched in width(), rightEdge()
// and printWidth().
int Columns::left(int column) const
{
    switch (column) {
    case 0: return 2252;
    case 1: return 2252 + W;
    case 2: return 3752 + W;
    default: return 5252 + W;
    }
}

int Columns::width(int column) const
{
    switch (column) {
    case 0: return W;
    case 1:
    case 2: return 1500;
    default: return 1000;
    }
}

// An exact fit stays as it is. With paper 11906 and margins of 1000 on both sides, 9906 remains: W
// = 3000 needs 9252 and fits, W = 4000 needs 10252 and turns the page.
bool needsLandscape(int paperWidth, int leftMargin, int rightMargin, const Columns& columns)
{
    return paperWidth - leftMargin - rightMargin < columns.rightEdge();
}

QString percentText(const QString& planText, const QString& executionText, const QString& format, const QString& mark)
{
    const Currency plan = modLibrary::ValiCurrency(planText);
    if (plan.isZero())
        return mark;
    const Currency done = modLibrary::ValiCurrency(executionText);
    return report::formatValue(db::Value(done.toDouble() / plan.toDouble()), format);
}

// The handlers set here and in build() capture this, so they are bound to this very object and
// must not outlive it or run on behalf of a copy.
rptReportSP::rptReportSP(const rptSettingsRecord& settings, const rptStylesArray& styles, bool newClassification,
                         Query query)
    : settings_(settings), styles_(styles), newClassification_(newClassification), query_(std::move(query))
{
    build();
    reportStart = [this] { ActiveReport_ReportStart(); };
    dataInitialize = [this] {
        // These names must match the setField calls in fetchData and the field names bound to
        // boxes and groups in build().
        for (const char* f : {"fun_symbol", "fun_desc", "sub_symbol", "sub_desc", "par_symbol", "par_desc", "ent_value_pl",
                              "ent_value_sp", "FunValuepl", "FunValuesp", "SubValuepl", "SubValuesp"})
            addField(QString::fromLatin1(f));
        counter_ = 0;
    };
    // Sets eof to false only when a row was delivered. Once the rows run out it returns without
    // touching eof, so the value the caller passed in stands.
    fetchData = [this](bool& eof) {
        if (counter_ >= rows_.size())
            return;
        // counter_ already points to the next row after this line, which is why the format
        // handlers ask rowIndex() for the current row instead of using counter_.
        const executionRowRecord& e = rows_[counter_++];
        setField(QStringLiteral("fun_symbol"), e.fun_symbol);
        setField(QStringLiteral("fun_desc"), e.fun_desc);
        setField(QStringLiteral("sub_symbol"), e.sub_symbol);
        setField(QStringLiteral("sub_desc"), e.sub_desc);
        setField(QStringLiteral("par_symbol"), e.par_symbol);
        setField(QStringLiteral("par_desc"), e.par_desc);
        setField(QStringLiteral("ent_value_pl"), e.ent_value_pl);
        setField(QStringLiteral("ent_value_sp"), e.ent_value_sp);
        setField(QStringLiteral("FunValuepl"), e.FunValuepl);
        setField(QStringLiteral("FunValuesp"), e.FunValuesp);
        setField(QStringLiteral("SubValuepl"), e.SubValuepl);
        setField(QStringLiteral("SubValuesp"), e.SubValuesp);
        eof = false;
    };
}

// Creates bands and controls once, from the constructor. Widths and positions given as 0 are
// filled in after the start, when the text column's width is known. Controls are found again by
// name in placeColumns, ActiveReport_ReportStart and the handlers, so renaming one here means
// changing it there as well.
void rptReportSP::build()
{
    using report::Summary;
    const report::Font caption{QStringLiteral("Arial CE"), 8.5, true};

    report::Section& rh = reportHeader();
    rh.height = 930;
    rh.addTextBox(QStringLiteral("fldTitle"), 0, 30, 5070, 645);
    rh.addTextBox(QStringLiteral("fldHeadText"), 0, 30, 4245, 660);
    rh.format = [this](report::Section& s) { s[QStringLiteral("fldTitle")].text = settings_.title; };
    pageHeader().height = 0;

    // This outermost group carries the column captions and repeats them on each page. Its footer,
    // fetched further down by the group's name "header", is the band with the grand totals.
    report::Section& header = addGroup(QStringLiteral("header"), QString(), QStringLiteral("GroupFooter2"), 720, 615);
    header.repeatOnEveryPage = true;
    auto label = [&](const char* name, const QString& text, int left, int width, int height) {
        report::Control& c = header.addLabel(QString::fromLatin1(name), text, left, 375, width, height);
        c.font = caption;
        c.alignment = report::Align::Center;
    };
    label("Label1", QStringLiteral("Dział"), 5, 680, 340);
    label("Label2", QStringLiteral("Rozdział"), 675, 794, 345);
    label("Label3", QStringLiteral("Paragraf"), 1474, 794, 345);
    label("lblText", QString(), 0, 0, 345);
    label("lblPL", QStringLiteral("Plan"), 0, 0, 340);
    label("lblSP", QStringLiteral("Wykonanie"), 0, 0, 345);
    label("lblPR", QStringLiteral("Procent wykonania"), 0, 0, 345);
    header.format = [this](report::Section& s) { s[QStringLiteral("lblText")].text = settings_.colText[0]; };

    report::Section& fun = addGroup(QStringLiteral("hdrFunction"), QStringLiteral("fun_symbol"),
                                    QStringLiteral("GroupFooter1"), 330, 0);
    report::Control& dzial = fun.addTextBox(QStringLiteral("txtDzial"), 0, 0, 675, 345, QStringLiteral("fun_symbol"));
    dzial.outputFormat = QStringLiteral("000");
    dzial.tag = QStringLiteral("1");
    fun.addTextBox(QStringLiteral("Field3"), 675, 0, 794, 345);
    fun.addTextBox(QStringLiteral("Field4"), 1474, 0, 794, 345);
    fun.addTextBox(QStringLiteral("txtOpis_Dzialu"), 0, 0, 0, 345, QStringLiteral("fun_desc"));
    amountBox(fun, QStringLiteral("txtFunfin_valuePL"), QStringLiteral("FunValuepl"), 345, Summary::GroupSum,
              QStringLiteral("hdrFunction"));
    amountBox(fun, QStringLiteral("txtFunfin_valueSp"), QStringLiteral("FunValuesp"), 345, Summary::GroupSum,
              QStringLiteral("hdrFunction"));
    percentBox(fun, QStringLiteral("txtFunfin_valuePR"), 0, 345);
    // The row index is clamped to 0 in case it is negative; rows_ holds at least one element once
    // the report has started. A hidden function returns before addTocEntry, so the table of
    // contents lists only functions whose header prints.
    fun.format = [this](report::Section& s) {
        const executionRowRecord& e = rows_.at(std::size_t(std::max(0, rowIndex())));
        s.visible = e.FunVisible;
        if (!s.visible)
            return;
        addTocEntry(s[QStringLiteral("txtDzial")].text + QStringLiteral(" - ") + s[QStringLiteral("txtOpis_Dzialu")].text);
        if (!settings_.shading)
            whiten(s);
    };
    // The percentage is written here because it needs the texts of both group sums. The controls
    // are then stretched to the band's height, so that when a long description makes the band
    // grow, the background covers the whole row and not just the first line.
    fun.beforePrint = [](report::Section& s) {
        s[QStringLiteral("txtFunfin_valuePR")].text =
            percentText(s[QStringLiteral("txtFunfin_valuePL")].text, s[QStringLiteral("txtFunfin_valueSp")].text,
                        GroupPercentFormat, QStringLiteral("--"));
        for (auto& c : s.controls())
            c->height = s.height;
    };

    report::Section& sub = addGroup(QStringLiteral("hdrSubfunction"), QStringLiteral("sub_symbol"),
                                    QStringLiteral("GroupFooter3"), 360, 0);
    sub.addTextBox(QStringLiteral("Field15"), 0, 0, 675, 345);
    report::Control& rozdzial = sub.addTextBox(QStringLiteral("txtRozdzial"), 675, 0, 794, 345, QStringLiteral("sub_symbol"));
    rozdzial.outputFormat = QStringLiteral("00000");
    rozdzial.tag = QStringLiteral("1");
    sub.addTextBox(QStringLiteral("Field2"), 1474, 0, 794, 345);
    sub.addTextBox(QStringLiteral("txtOpis_Rozdzialu"), 0, 0, 0, 345, QStringLiteral("sub_desc"));
    amountBox(sub, QStringLiteral("txtSubfin_valuePl"), QStringLiteral("SubValuepl"), 345, Summary::GroupSum,
              QStringLiteral("hdrSubfunction"));
    amountBox(sub, QStringLiteral("txtSubfin_valueSp"), QStringLiteral("SubValuesp"), 345, Summary::GroupSum,
              QStringLiteral("hdrSubfunction"));
    percentBox(sub, QStringLiteral("txtSubfin_valuePR"), 0, 345);
    // Same visibility rule as the function header, taken from SubVisible, but subfunctions add
    // nothing to the table of contents.
    sub.format = [this](report::Section& s) {
        const executionRowRecord& e = rows_.at(std::size_t(std::max(0, rowIndex())));
        s.visible = e.SubVisible;
        if (!settings_.shading)
            whiten(s);
    };
    sub.beforePrint = [](report::Section& s) {
        s[QStringLiteral("txtSubfin_valuePR")].text =
            percentText(s[QStringLiteral("txtSubfin_valuePl")].text, s[QStringLiteral("txtSubfin_valueSp")].text,
                        GroupPercentFormat, QStringLiteral("-"));
        for (auto& c : s.controls())
            c->height = s.height;
    };

    report::Section& dtl = detail();
    dtl.setName(QStringLiteral("dtlParagraph"));
    dtl.height = 315;
    dtl.addTextBox(QStringLiteral("Label4"), 0, 0, 675, 285);
    dtl.addTextBox(QStringLiteral("Field19"), 675, 0, 794, 285);
    report::Control& par = dtl.addTextBox(QStringLiteral("txtParagraf"), 1474, 0, 794, 285, QStringLiteral("par_symbol"));
    par.tag = QStringLiteral("1");
    dtl.addTextBox(QStringLiteral("txtOpis_Paragrafu"), 0, 0, 0, 285, QStringLiteral("par_desc"));
    // Paragraph lines show the row's own ent_value amounts without summing. The group headers sum
    // the separate Fun and Sub fields, so a hidden paragraph can still count in them.
    amountBox(dtl, QStringLiteral("txtfin_valuePl"), QStringLiteral("ent_value_pl"), 285, Summary::None);
    amountBox(dtl, QStringLiteral("txtfin_valueSp"), QStringLiteral("ent_value_sp"), 285, Summary::None);
    percentBox(dtl, QStringLiteral("txtfin_valuePR"), 0, 285);
    // Shading is not consulted here: the paragraph band keeps its style's background even when
    // shading is off.
    dtl.format = [this](report::Section& s) {
        s.visible = rows_.at(std::size_t(std::max(0, rowIndex()))).ParVisible;
    };
    dtl.beforePrint = [](report::Section& s) {
        s[QStringLiteral("txtfin_valuePR")].text =
            percentText(s[QStringLiteral("txtfin_valuePl")].text, s[QStringLiteral("txtfin_valueSp")].text,
                        RowPercentFormat, NoPlanMark);
        for (auto& c : s.controls()) {
            c->top = 0;
            c->height = s.height;
        }
    };

    report::Section& total = groupFooter(QStringLiteral("header"));
    const report::Font totalFont{QStringLiteral("Arial CE"), 8.5, true};
    total.addLine(QStringLiteral("Line1"), 0, 0, 2280, 0);
    total.addLine(QStringLiteral("lnLast"), 0, 0, 0, 0);
    total.addLine(QStringLiteral("lnSum"), 0, 105, 0, 105);
    report::Control& razem = total.addLabel(QStringLiteral("lblRazem"), QStringLiteral("Razem"), 0, 225, 0, 345);
    razem.font = totalFont;
    razem.alignment = report::Align::Right;
    // The grand total sums the same field as the function headers, so it follows the same rule on
    // hidden paragraphs.
    amountBox(total, QStringLiteral("txtPL"), QStringLiteral("FunValuepl"), 345, Summary::GrandTotal).top = 225;
    amountBox(total, QStringLiteral("txtSP"), QStringLiteral("FunValuesp"), 345, Summary::GrandTotal).top = 210;
    percentBox(total, QStringLiteral("txtPR"), 210, 345);
    for (const char* n : {"txtPL", "txtSP", "txtPR"})
        total[QString::fromLatin1(n)].font = totalFont;
    // placeColumns does not handle this band, so its boxes and lines are aligned here from
    // columns_, which is final by the time the band is formatted.
    total.format = [this](report::Section& s) {
        const char* names[] = {"lblRazem", "txtPL", "txtSP", "txtPR"};
        for (int col = 0; col < 4; ++col) {
            report::Control& c = s[QString::fromLatin1(names[col])];
            c.left = columns_.left(col);
            c.width = columns_.width(col);
        }
        report::Control& sum = s[QStringLiteral("lnSum")];
        sum.x1 = columns_.left(1) - 650;
        sum.x2 = columns_.rightEdge();
        s[QStringLiteral("lnLast")].x2 = columns_.rightEdge();
    };
    total.beforePrint = [](report::Section& s) {
        s[QStringLiteral("txtPR")].text = percentText(s[QStringLiteral("txtPL")].text, s[QStringLiteral("txtSP")].text,
                                                      RowPercentFormat, NoPlanMark);
    };

    report::Section& pf = pageFooter();
    pf.height = 330;
    pf.addLabel(QStringLiteral("lblPage"), QStringLiteral("Strona:"), 15, 105, 720, 270);
    pf.addTextBox(QStringLiteral("fldPage"), 780, 105, 1005, 270);
    pf.beforePrint = [this](report::Section& s) {
        // The first page carries firstPageNumber itself: with 5 set, page 1 prints 5 and page 2
        // prints 6.
        s[QStringLiteral("fldPage")].text = QString::number(pageNumber() + settings_.firstPageNumber - 1);
    };
    reportFooter().height = 615;
}

// The order matters: rows and text column width first, then formats, styles and positions, then
// the landscape check that depends on the width, and last the heading text, which is placed from
// the paper width.
void rptReportSP::ActiveReport_ReportStart()
{
    leftMargin = settings_.leftMargin;
    topMargin = settings_.topMargin;
    rightMargin = settings_.rightMargin;
    bottomMargin = settings_.bottomMargin;
    // Any value other than 2 is taken as 1. The width check below can still raise 1 to 2, but
    // never turns 2 back.
    orientation = settings_.orientation == 2 ? 2 : 1;
    reportHeader()[QStringLiteral("fldHeadText")].text = settings_.headText;
    // A caption or a name longer than its box takes more lines and its band grows with it.
    for (const char* band : {"header", "hdrFunction", "hdrSubfunction", "dtlParagraph"})
        section(QString::fromLatin1(band))->canGrow = true;

    std::vector<ResultRow> result;
    // A query that cannot be read prints as an empty result.
    try {
        // Without a connection the result stays empty, and the report prints from the single blank
        // element that loadRows supplies.
        if (settings_.connection) {
            db::Recordset rs = settings_.connection->openRecordset(query_.sql, db::CursorType::ForwardOnly, query_.params);
            result = readResult(rs);
        }
    } catch (const std::exception&) {
        result.clear();
    }
    // The options are filled by position, so their order must stay that of LoadOptions: suffix in
    // symbol, show empty subfunctions, sum all paragraphs.
    rows_ = loadRows(result, {settings_.outlays || newClassification_, settings_.showEmptySubFunctions,
                              settings_.sumAllParagraphs});

    // With the text column hidden W is 0: the description boxes get no width and the amounts move
    // left to 2252.
    columns_.W = settings_.showText ? settings_.colWidth[0] : 0;
    for (const char* n : {"txtFunfin_valuePL", "txtFunfin_valueSp"})
        (*section(QStringLiteral("hdrFunction")))[QString::fromLatin1(n)].outputFormat = settings_.numberFormat;
    for (const char* n : {"txtSubfin_valuePl", "txtSubfin_valueSp"})
        (*section(QStringLiteral("hdrSubfunction")))[QString::fromLatin1(n)].outputFormat = settings_.numberFormat;
    for (const char* n : {"txtfin_valuePl", "txtfin_valueSp"})
        detail()[QString::fromLatin1(n)].outputFormat = settings_.numberFormat;
    for (const char* n : {"txtPL", "txtSP"})
        groupFooter(QStringLiteral("header"))[QString::fromLatin1(n)].outputFormat = settings_.numberFormat;
    detail()[QStringLiteral("txtParagraf")].outputFormat = newClassification_ ? QStringLiteral("0000") : QStringLiteral("000");

    applyStyles();
    placeColumns();
    printWidth = columns_.printWidth();
    // Checked against the paper width and margins taken from the settings. Columns too wide for
    // them force landscape even when the settings ask for portrait.
    if (needsLandscape(paperWidth(), leftMargin, rightMargin, columns_))
        orientation = 2;
    report::Control& head = reportHeader()[QStringLiteral("fldHeadText")];
    // The heading's right edge ends 1000 short of the paper width: paper 11906 and a box of 4245
    // give a left edge of 6661.
    head.left = paperWidth() - head.width - 1000;
}

// Covers the two group headers, the paragraph band and the two heading boxes. The column captions
// and the total band are not touched and keep the fonts set in build().
void rptReportSP::applyStyles()
{
    styleSection(*section(QStringLiteral("hdrFunction")), styles_[rptStyle::Function]);
    styleSection(*section(QStringLiteral("hdrSubfunction")), styles_[rptStyle::SubFunction]);
    styleSection(detail(), styles_[rptStyle::Paragraph]);
    // The heading boxes are styled one at a time because they share a band but use different
    // styles; they get no extra size, and a size of 0 or less leaves them as built.
    const auto one = [](report::Control& c, const rptStyleRecord& s) {
        if (s.fontSize > 0)
            c.applyStyle(sized(s, 0), s.foreColor, s.backColor);
    };
    one(reportHeader()[QStringLiteral("fldTitle")], styles_[rptStyle::Head]);
    one(reportHeader()[QStringLiteral("fldHeadText")], styles_[rptStyle::Head2]);
}

// Gives the four bands the same column edges, so captions, group sums and paragraph amounts line
// up. The names in each row must stay in column order: text, plan, execution, percentage.
void rptReportSP::placeColumns()
{
    const std::array<std::pair<const char*, std::array<const char*, 4>>, 4> bands = {{
        {"hdrFunction", {"txtOpis_Dzialu", "txtFunfin_valuePL", "txtFunfin_valueSp", "txtFunfin_valuePR"}},
        {"hdrSubfunction", {"txtOpis_Rozdzialu", "txtSubfin_valuePl", "txtSubfin_valueSp", "txtSubfin_valuePR"}},
        {"dtlParagraph", {"txtOpis_Paragrafu", "txtfin_valuePl", "txtfin_valueSp", "txtfin_valuePR"}},
        {"header", {"lblText", "lblPL", "lblSP", "lblPR"}},
    }};
    for (const auto& [band, names] : bands) {
        report::Section* s = section(QString::fromLatin1(band));
        for (int col = 0; col < 4; ++col) {
            report::Control& c = (*s)[QString::fromLatin1(names[col])];
            c.left = columns_.left(col);
            c.width = columns_.width(col);
        }
    }
}

}  // namespace execution
