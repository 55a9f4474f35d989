/*
 * Draws, styles and places the sections that the report layouts share. The drawing helpers add
 * controls under fixed names on a common grid, and the styling and page-number steps find them
 * again by those names, so drawing has to come first. Amount boxes get only a provisional place
 * and width; the final ones are computed from the settings and handed back to the caller to apply.
 * The remaining helpers adjust heights, margins, orientation and backgrounds on finished sections.
 */
#include "planreports/LayoutParts.h"

#include "platform/report/NumberFormat.h"

#include <utility>

namespace layoutparts {

// Latin-1 has no letters such as "ł", so this suits plain control and section names; Polish
// captions go through QStringLiteral instead.
QString n(const char* s)
{
    return QString::fromLatin1(s);
}

std::array<ColumnNames, 8> columnControls(const ColumnNames& group, const ColumnNames& invest)
{
    // The index is the row kind, so the order must match SectionOfKind. Entry 0 holds null
    // pointers, and there is no entry for kind 8, the report footer.
    return {{
        {},
        {"txtOpis_Dzialu", "txtFunfin_valueOwn", "txtFunfin_valueDel", "txtFunfin_valueAgr", "txtFunfin_valueTotal"},
        {"txtOpis_Rozdzialu", "txtSubfin_valueOwn", "txtSubfin_valueDel", "txtSubfin_valueAgr", "txtSubfin_valueTotal"},
        {"txtOpis_Paragrafu", "txtfin_valueOwn", "txtfin_valueDel", "txtfin_valueAgr", "txtfin_valueTotal"},
        {"lblText", "lblOwn", "lblDel", "lblAgr", "lblTotal"},
        {"lblText2", "lblOwn2", "lblDel2", "lblAgr2", "lblTotal2"},
        group,
        invest,
    }};
}

report::Font fontOf(const rptStyleRecord& s)
{
    report::Font f;
    // An empty name or a size of 0 or less leaves the default of report::Font in place, while
    // bold, italic and underline are always taken over.
    if (!s.fontName.isEmpty())
        f.name = s.fontName;
    if (s.fontSize > 0)
        f.size = s.fontSize;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    return f;
}

void styleTextBoxes(report::Section& s, const rptStyleRecord& style, bool labelsToo)
{
    for (auto& c : s.controls())
        if (c->kind == report::Control::Kind::TextBox || (labelsToo && c->kind == report::Control::Kind::Label))
            c->applyStyle(fontOf(style), style.foreColor, style.backColor);
}

report::Control& cell(report::Section& s, const QString& name, int left, int top, int width, int height,
                      const QString& field)
{
    auto& c = s.addTextBox(name, left, top, width, height, field);
    c.border = true;
    return c;
}

report::Control& amountCell(report::Section& s, const QString& name, int height, const QString& field,
                            report::Summary summary, const QString& group)
{
    // Left 0 is provisional: until the columns are placed, the amount cells of a line lie on top
    // of each other.
    auto& c = cell(s, name, 0, 0, DefaultWidth, height, field);
    c.alignment = report::Align::Right;
    c.summary = summary;
    c.summaryGroup = group;
    return c;
}

report::Control& caption(report::Section& s, const QString& name, const QString& text, int left, int top, int width,
                         int height)
{
    auto& c = s.addLabel(name, text, left, top, width, height);
    c.alignment = report::Align::Center;
    c.border = true;
    c.font.size = 8.5;
    return c;
}

void styleSections(report::Report& r, const rptStylesArray& st, bool linesLabelsToo)
{
    // The four named sections must exist before this call, as each lookup is dereferenced at once.
    styleTextBoxes(*r.section(QStringLiteral("hdrFunction")), st[rptStyle::Function], linesLabelsToo);
    styleTextBoxes(*r.section(QStringLiteral("hdrSubfunction")), st[rptStyle::SubFunction], linesLabelsToo);
    styleTextBoxes(*r.section(QStringLiteral("hdrInvest")), st[rptStyle::Group], linesLabelsToo);
    styleTextBoxes(*r.section(QStringLiteral("hdrGroup")), st[rptStyle::Group], linesLabelsToo);
    styleTextBoxes(r.detail(), st[rptStyle::Paragraph], linesLabelsToo);
    styleBoxes(r.reportFooter(), st[rptStyle::Foot]);
    // These two styles go to single boxes rather than a whole section, and titleBand is what adds
    // those boxes.
    for (const auto& [name, style] : {std::pair{"fldTitle", rptStyle::Head}, std::pair{"fldHeadText", rptStyle::Head2}})
        r.reportHeader()[n(name)].applyStyle(fontOf(st[size_t(style)]), st[size_t(style)].foreColor,
                                             st[size_t(style)].backColor);
}

void lineCells(report::Section& s, const std::array<QString, 3>& symbolNames, const std::array<QString, 3>& symbolFields,
               const QString& descName, const QString& descField, int height, int rozdzialWidth)
{
    // With the default 794 the cells touch: 5 + 675 = 680, 680 + 794 = 1474, 1474 + 778 = 2252.
    // The left edges are fixed, so another rozdzialWidth leaves a gap or an overlap before the
    // paragraph cell.
    const int widths[] = {675, rozdzialWidth, ParagraphWidth};
    for (std::size_t i = 0; i < 3; ++i)
        cell(s, symbolNames[i], SymbolLefts[i], 0, widths[i], height, symbolFields[i]);
    cell(s, descName, DescLeft, 0, DefaultWidth, height, descField);
}

void symbolCaptions(report::Section& s, const std::array<QString, 3>& names, int top, int height, bool bold,
                    int rozdzialWidth)
{
    // The same widths as in lineCells; pass both the same rozdzialWidth, or the captions no longer
    // match the cells below them.
    const int widths[] = {675, rozdzialWidth, ParagraphWidth};
    const QString texts[] = {QStringLiteral("Dział"), QStringLiteral("Rozdział"), QStringLiteral("Paragraf")};
    for (std::size_t i = 0; i < 3; ++i)
        caption(s, names[i], texts[i], SymbolLefts[i], top, widths[i], height).font.bold = bold;
}

void titleBand(report::Report& r, const rptSettingsRecord& settings, int height, Box title, Box headText)
{
    report::Section& rh = r.reportHeader();
    rh.setName(QStringLiteral("ReportHeader"));
    rh.height = height;
    rh.addTextBox(QStringLiteral("fldTitle"), title.left, title.top, title.width, title.height);
    rh.addTextBox(QStringLiteral("fldHeadText"), headText.left, headText.top, headText.width, headText.height).alignment =
        report::Align::Left;
    // The settings are captured by reference, so the record must outlive every formatting of this
    // band; a title changed before then is the one printed.
    rh.format = [&settings](report::Section& s) { s[QStringLiteral("fldTitle")].text = settings.title; };
}

void pageFooterBoxes(report::Report& r, const QString& credit, int height, int top, int pageLabelHeight, Box creditBox)
{
    report::Section& pf = r.pageFooter();
    pf.height = height;
    pf.addLabel(QStringLiteral("lblPage"), QStringLiteral("Strona:"), 15, top, 720, pageLabelHeight);
    pf.addTextBox(QStringLiteral("fldPage"), 780, top, 1005, 300).summary = report::Summary::PageNumber;
    pf.addLabel(QStringLiteral("lbl"), credit, creditBox.left, creditBox.top, creditBox.width, creditBox.height).font.size = 7;
}

QString plainFormatFor(const QString& numberFormat) { return report::withNegativeFormOf(PlainFormat, numberFormat); }

void shiftPageNumber(report::Section& pageFooter, int firstPageNumber)
{
    // Page 3 with a first page of 5 prints 3 + 5 - 1 = 7. The text is replaced by its shifted
    // value, so this must run just once for each page, after the engine has filled in the number.
    auto& page = pageFooter[QStringLiteral("fldPage")];
    // A first page below 1 (a record reset and never filled) would print page 0 or less.
    page.text = QString::number(page.text.toLongLong() + std::max(firstPageNumber, 1) - 1);
}

void fillHeight(report::Section& s, int less)
{
    // The tops stay as they are, so a control that does not start at 0 reaches lower than the
    // others; fillLine avoids that.
    for (auto& c : s.controls())
        c->height = s.height - less;
}

void fillLine(report::Section& s, int less)
{
    for (auto& c : s.controls()) {
        c->top = 0;
        c->height = s.height - less;
    }
}

void takeMargins(report::Report& r, const rptSettingsRecord& rs)
{
    r.leftMargin = rs.leftMargin;
    r.rightMargin = rs.rightMargin;
    r.topMargin = rs.topMargin;
    r.bottomMargin = rs.bottomMargin;
}

void placeColumns(const rptSettingsRecord& rs, const std::array<bool, 5>& shown, std::array<int, 5>& widths,
                  std::array<int, 5>& lefts)
{
    // With widths 3000, 1200, 900 and the third column hidden, the lefts run 2252, 5252, 6452,
    // 6452: a hidden column shares its left with the one after it.
    for (std::size_t k = 0; k < 5; ++k)
        widths[k] = shown[k] ? rs.colWidth[k] : 0;
    lefts[0] = DescLeft;
    for (std::size_t k = 1; k < 5; ++k)
        lefts[k] = lefts[k - 1] + widths[k - 1];
}

void turnIfTooWide(report::Report& r, int tableWidth)
{
    // The margins are read from the report, so takeMargins comes first. A table exactly as wide as
    // the free space does not turn the page, and nothing here turns it back.
    if (r.paperWidth() - r.leftMargin - r.rightMargin < tableWidth)
        r.orientation = 2;
}

void whiten(report::Section& s, const QString& except)
{
    // With the default empty `except`, a control without a name compares equal to it and is
    // skipped.
    for (auto& c : s.controls())
        if (c->name.compare(except, Qt::CaseInsensitive) != 0) {
            c->backColor = 0xFFFFFF;
            // A transparent background would not show the white, so both properties are set.
            c->backTransparent = false;
        }
}

void whitenAll(report::Section& s)
{
    for (auto& c : s.controls()) {
        c->backColor = 0xFFFFFF;
        c->backTransparent = false;
    }
}

}  // namespace layoutparts
