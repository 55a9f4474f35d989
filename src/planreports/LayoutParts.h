#pragma once

#include "platform/report/Report.h"
#include "library/RptSettings.h"

#include <QString>
#include <array>

// The pieces the plan and change report layouts are drawn with: bordered cells and captions of
// their grid, a section style applied to the boxes, and sections turned white for printing
// without shading; and the bands and start-up steps the layouts have in common.
namespace layoutparts {

QString n(const char* s);

// The credit line of the page that holds the grand totals.
inline const QString CreditLine = QStringLiteral("Raport sporządzono w programie Wintaro 2002, www.wintaro.pl");

// The grid: the dział, rozdział and paragraph cells, then the description and the amounts.
constexpr int SymbolLefts[] = {5, 680, 1474};
constexpr int DescLeft = 2252;
// The paragraph cell ends where the description begins, so that the two share one border.
constexpr int ParagraphWidth = DescLeft - 1474;
// The width a description or amount box has until the settings place it.
constexpr int DefaultWidth = 1500;
// The amount format of the boxes that keep their grosze whatever number format is chosen.
inline const QString PlainFormat = QStringLiteral("#,##0.00");
// PlainFormat with a negative amount printed as the report's chosen format prints it.
QString plainFormatFor(const QString& numberFormat);

// The sections by row kind: 1 dział, 2 rozdział, 3 paragraph, 4 the column captions, 5 the
// page header, 6 group, 7 current/capital, 8 the report footer.
inline constexpr const char* SectionOfKind[] = {"",       "hdrFunction", "hdrSubfunction", "dtlParagraph", "header",
                                                "PageHeader", "hdrGroup", "hdrInvest",      "ReportFooter"};

// The description and amount boxes of a row kind by column: description, own, delegated,
// agreements, total.
using ColumnNames = std::array<const char*, 5>;
// The boxes of every row kind: the dział, rozdział and paragraph lines and the two caption rows
// are named alike in the plan and change layouts; each names its own group and current/capital lines.
std::array<ColumnNames, 8> columnControls(const ColumnNames& group, const ColumnNames& invest);

report::Font fontOf(const rptStyleRecord& s);

// The style on every text box of the section, and with labelsToo on its labels as well.
void styleTextBoxes(report::Section& s, const rptStyleRecord& style, bool labelsToo = false);
inline void styleBoxes(report::Section& s, const rptStyleRecord& style) { styleTextBoxes(s, style, true); }
// The section styles on the dział, rozdział, current/capital, group and paragraph lines (with
// linesLabelsToo on their labels too), on the report footer, the title and the header text.
void styleSections(report::Report& r, const rptStylesArray& styles, bool linesLabelsToo);

// A cell of the table's grid.
report::Control& cell(report::Section& s, const QString& name, int left, int top, int width, int height,
                      const QString& field = {});
// A right-aligned amount cell, placed by the settings at start.
report::Control& amountCell(report::Section& s, const QString& name, int height, const QString& field = {},
                            report::Summary summary = report::Summary::None, const QString& group = {});
report::Control& caption(report::Section& s, const QString& name, const QString& text, int left, int top, int width,
                         int height);

// The dział, rozdział and paragraph cells of a line and its description, from top to foot.
void lineCells(report::Section& s, const std::array<QString, 3>& symbolNames, const std::array<QString, 3>& symbolFields,
               const QString& descName, const QString& descField, int height, int rozdzialWidth = 794);
// The captions "Dział", "Rozdział" and "Paragraf" over the symbol cells.
void symbolCaptions(report::Section& s, const std::array<QString, 3>& names, int top, int height, bool bold,
                    int rozdzialWidth = 794);

struct Box {
    int left, top, width, height;
};
// The report header: the title, filled from the settings as the band is formatted, and the header text.
void titleBand(report::Report& r, const rptSettingsRecord& settings, int height, Box title, Box headText);
// The page footer: "Strona:", the page number and the credit line.
void pageFooterBoxes(report::Report& r, const QString& credit, int height, int top, int pageLabelHeight, Box creditBox);
// The engine's running page count made to begin at the first page number the user chose.
void shiftPageNumber(report::Section& pageFooter, int firstPageNumber);

// Every control of the section as high as the section less `less`; fillLine also moves them to its top.
void fillHeight(report::Section& s, int less = 0);
void fillLine(report::Section& s, int less = 0);

// The page margins of the settings.
void takeMargins(report::Report& r, const rptSettingsRecord& rs);
// The description and the four amount columns side by side from the description's place; a
// hidden column takes no width.
void placeColumns(const rptSettingsRecord& rs, const std::array<bool, 5>& shown, std::array<int, 5>& widths,
                  std::array<int, 5>& lefts);
// A table wider than the paper between the margins turns the page.
void turnIfTooWide(report::Report& r, int tableWidth);

// White behind every named control but `except`; whitenAll also behind unnamed ones.
void whiten(report::Section& s, const QString& except = {});
void whitenAll(report::Section& s);

}  // namespace layoutparts
