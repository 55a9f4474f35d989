#pragma once

#include "platform/report/Pages.h"

#include <QString>
#include <functional>

namespace pivot {
class Cube;
}

// The OLAP view's table on paper and in files: pages of the report engine for the print
// preview and for its XLS and RTF writers, and a table of our own for HTML.
namespace olapexport {

// The whole table over landscape A4 pages: columns that do not fit go to further pages,
// the row and column headings repeat on each. With onePage, a single page as large as
// the table (for the spreadsheet, which keeps one row per line).
report::PageCollection pages(const pivot::Cube& cube, bool onePage = false);

// A UTF-8 HTML table, every text escaped; false when the file cannot be written.
bool writeHtml(const pivot::Cube& cube, const QString& path);

// A name base + number (0 to 999) + "." + extension that no file in the folder has,
// numbers drawn by draw(); "" when all thousand are taken.
QString freeName(const QString& folder, const QString& base, const QString& extension, const std::function<int()>& draw);

}  // namespace olapexport
