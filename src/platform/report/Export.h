#pragma once

#include "platform/report/Pages.h"

#include <QString>

// Writers of a finished report to a file. Each writes a temporary file beside the chosen
// one and puts it in place only when complete, so a failure leaves no half file and an
// earlier file of that name intact; each returns what happened.
//  - PDF: at 1440 dots per inch (one per twip), fonts embedded; a long report is painted
//    in parts on several threads and the parts joined by pdfunite (poppler-utils).
//  - XLS: an Office Open XML workbook (named .xlsx by the viewer), one row per printed
//    line as tall as the line, a column between every two neighbouring box edges, each box
//    over the columns and lines it covers (merged where several), amounts as numbers with a
//    matching format where the page shows them so, each cell in the printed font, shading,
//    border and alignment; printed on A4 one page wide.
//  - HTML: one UTF-8 file, a block per page, boxes placed by CSS, all text escaped.
//  - RTF: code page 1250 with \uN escapes, paper and margins of each page, \page between
//    pages; a line of bordered or shaded cells, or holding a text of several lines, as a
//    table row of cells at the boxes' places, any other line as a paragraph with tab stops
//    at the boxes.
namespace report {

struct ExportStatus {
    bool ok = true;
    int number = 0;  // 0 when ok
    QString description;
};

ExportStatus exportPdf(const PageCollection& pages, const QString& path);
ExportStatus exportXls(const PageCollection& pages, const QString& path);
ExportStatus exportHtml(const PageCollection& pages, const QString& path);
ExportStatus exportRtf(const PageCollection& pages, const QString& path);

}  // namespace report
