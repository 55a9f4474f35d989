/*
 * Turns a laid-out cube table into report pages or an HTML file, and finds an unused file name for
 * a series of numbered files. For pages, the whole table is measured once. Its columns are then
 * cut into bands and its rows into runs that fit the paper, and each pairing is drawn as one page
 * behind the repeated headings. Both outputs rely on the table's convention that a merged cell
 * carries its spans at its top left position, while the positions it covers report a row span of
 * 0. The HTML leaves sizing to the browser and uses none of the measuring.
 */
#include "execution/OlapExport.h"

#include "platform/pivot/Cube.h"
#include "platform/report/Report.h"

#include <QFontMetricsF>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <set>

namespace olapexport {

namespace {

constexpr int Margin = 567;
// A floor, not a fixed height: measure() starts each row here and only raises it.
constexpr int RowHeight = 270;
constexpr int HeaderWidth = 1600;
// Headings print lightly shaded with black text: the screen's blue ground would print as a
// solid block that swallows its captions.
constexpr int HeadingGround = 0xEBEBEB;  // VB colour, red in the low byte

// The widest a column grows for its texts; a longer caption wraps within it.
constexpr int MaxColumnWidth = 3600;

struct Grid {
    std::vector<int> widths;   // per grid column, twips
    std::vector<int> heights;  // per grid row, twips
};

// Used for measuring as well as drawing; if the two differed, texts would outgrow the boxes sized
// for them.
report::Font fontOf(const pivot::Cell& cell)
{
    report::Font f;
    f.name = QStringLiteral("MS Sans Serif");
    f.size = 8;
    f.bold = cell.total || cell.kind == pivot::Cell::Kind::Corner;
    return f;
}

// The width a text needs on one line, the box's inner margins included.
int neededWidth(const QString& text, const report::Font& font)
{
    const QFontMetricsF metrics(report::qtFont(font));
    double widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Rounded up, because boxes wrap their text: a width short by a fraction would break a line
    // meant to fit.
    return int(std::ceil(widest)) + 2 * report::TextPadX + 30;
}

// Every column as wide as its widest text (up to MaxColumnWidth), a span as wide as its
// text over its columns; every row as high as its tallest text at those widths.
Grid measure(const pivot::Cube& cube)
{
    const pivot::Table& t = cube.table();
    Grid g;
    const QStringList facts = cube.shownFacts();
    for (int c = 0; c < t.columnCount(); ++c) {
        if (c < t.headerColumns()) {
            g.widths.push_back(HeaderWidth);
        } else {
            // Value columns repeat the shown facts in turn: with two heading columns and three
            // facts, column 6 gives (6 - 2) % 3 = 1, the second fact, whose own width is the
            // starting point.
            const int f = (c - t.headerColumns()) % std::max<int>(1, int(facts.size()));
            g.widths.push_back(std::max(300, int(cube.factReal(facts[f]))));
        }
    }
    // Narrow spans are settled before wider ones, so a caption over several columns widens them
    // only by what their own texts have not already provided. The passes end once no cell spans
    // more columns than the current one.
    for (int span = 1; span <= t.columnCount(); ++span) {
        bool longer = false;
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.columnCount(); ++c) {
                const pivot::Cell cell = t.cell(r, c);
                if (cell.rowSpan == 0 || cell.text.isEmpty())
                    continue;
                const int n = std::min(cell.columnSpan, t.columnCount() - c);
                longer = longer || n > span;
                if (n != span)
                    continue;
                int have = 0;
                for (int k = c; k < c + n; ++k)
                    have += g.widths[size_t(k)];
                const int need = std::min(neededWidth(cell.text, fontOf(cell)), MaxColumnWidth * n);
                // The shortfall goes to the last column of the span: a text needing 5000 over
                // columns of 1600 and 3000 has 4600, so the second becomes 3400.
                if (need > have)
                    g.widths[size_t(c + n - 1)] += need - have;
            }
        if (!longer)
            break;
    }
    g.heights.assign(size_t(t.rowCount()), RowHeight);
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c) {
            const pivot::Cell cell = t.cell(r, c);
            // A cell spanning several rows raises none of them; only texts confined to one row
            // decide its height. This must follow the width passes, since the wrapping depends on
            // the final widths.
            if (cell.rowSpan != 1 || cell.text.isEmpty())
                continue;
            report::Control box;
            box.text = cell.text;
            box.font = fontOf(cell);
            for (int k = c; k < std::min(c + cell.columnSpan, t.columnCount()); ++k)
                box.width += g.widths[size_t(k)];
            g.heights[size_t(r)] = std::max(g.heights[size_t(r)], report::textHeight(box));
        }
    return g;
}

// The cell whose span covers (row, column), searched up and to the left.
std::pair<int, int> owner(const pivot::Table& t, int row, int column)
{
    // Covered positions have row span 0 and are walked over until a cell that begins a span
    // reaches the target. For (3, 5) under a cell at (2, 3) spanning 2 rows and 3 columns, row 3
    // yields nothing, then row 2 matches at column 3, as 2 + 2 > 3 and 3 + 3 > 5.
    for (int r = row; r >= 0; --r)
        for (int c = column; c >= 0; --c) {
            const pivot::Cell cell = t.cell(r, c);
            if (cell.rowSpan > 0 && r + cell.rowSpan > row && c + cell.columnSpan > column)
                return {r, c};
            // A cell that ends before the wanted column shuts off everything to its left in this
            // row, so the search moves up a row.
            if (cell.rowSpan > 0 && c + cell.columnSpan <= column)
                break;
        }
    return {row, column};
}

report::Page page(const pivot::Cube& cube, const Grid& g, const std::vector<int>& rows, const std::vector<int>& columns,
                  int width, int height)
{
    const pivot::Table& t = cube.table();
    report::Page p;
    p.width = width;
    p.height = height;
    p.orientation = width > height ? 2 : 1;
    p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = Margin;
    // Edges, one more than there are columns or rows: box i runs from x[i] to x[i + 1], and the
    // last entry closes the last box.
    std::vector<int> x(columns.size() + 1, Margin), y(rows.size() + 1, Margin);
    for (size_t i = 0; i < columns.size(); ++i)
        x[i + 1] = x[i] + g.widths[size_t(columns[i])];
    for (size_t i = 0; i < rows.size(); ++i)
        y[i + 1] = y[i] + g.heights[size_t(rows[i])];
    std::set<std::pair<int, int>> entered;
    for (size_t ri = 0; ri < rows.size(); ++ri)
        for (size_t ci = 0; ci < columns.size(); ++ci) {
            const int r = rows[ri], c = columns[ci];
            pivot::Cell cell = t.cell(r, c);
            int r0 = r, c0 = c;
            if (cell.rowSpan == 0) {
                // A span begun off this page is drawn from where it enters the page.
                std::tie(r0, c0) = owner(t, r, c);
                const bool ownerHere = std::find(rows.begin(), rows.end(), r0) != rows.end()
                                       && std::find(columns.begin(), columns.end(), c0) != columns.end();
                // If the owner is on this page, its own turn draws the span. Otherwise the first
                // covered position met draws it, and the set stops the remaining ones from drawing
                // it again.
                if (ownerHere || !entered.insert({r0, c0}).second)
                    continue;
                cell = t.cell(r0, c0);
            }
            // The span's extent within the page, from this cell on.
            size_t rEnd = ri, cEnd = ci;
            // Stops at the end of the span or at a gap in the table's row numbers. With heading
            // rows 0 and 1 followed by body rows 40 onward, a box begun in row 1 cannot stretch
            // into row 40, which is its neighbour only on paper.
            while (rEnd + 1 < rows.size() && rows[rEnd + 1] == rows[rEnd] + 1 && rows[rEnd + 1] < r0 + cell.rowSpan)
                ++rEnd;
            while (cEnd + 1 < columns.size() && columns[cEnd + 1] == columns[cEnd] + 1 && columns[cEnd + 1] < c0 + cell.columnSpan)
                ++cEnd;
            report::Item item;
            item.kind = report::Item::Kind::Text;
            item.rect = QRect(x[ci], y[ri], x[cEnd + 1] - x[ci], y[rEnd + 1] - y[ri]);
            item.text = cell.text;
            item.value = cell.value;
            item.format = cell.value.isNull() ? QString() : cube.numberFormat();
            item.font = fontOf(cell);
            item.border = true;
            item.wrap = true;  // a caption wider than its column's limit goes on two lines
            const bool heading = r < t.headerRows() || c < t.headerColumns();
            item.align = heading ? report::Align::Left : report::Align::Right;
            if (heading) {
                item.filled = true;
                item.backColor = HeadingGround;
                item.foreColor = 0;
            }
            p.items.push_back(item);
        }
    return p;
}

}  // namespace

report::PageCollection pages(const pivot::Cube& cube, bool onePage)
{
    const pivot::Table& t = cube.table();
    const Grid g = measure(cube);
    report::PageCollection out;
    std::vector<int> headRows, headColumns;
    for (int r = 0; r < t.headerRows(); ++r)
        headRows.push_back(r);
    for (int c = 0; c < t.headerColumns(); ++c)
        headColumns.push_back(c);
    if (onePage) {
        std::vector<int> rows(size_t(t.rowCount())), columns(size_t(t.columnCount()));
        std::iota(rows.begin(), rows.end(), 0);
        std::iota(columns.begin(), columns.end(), 0);
        const int width = std::accumulate(g.widths.begin(), g.widths.end(), 2 * Margin);
        const int height = std::accumulate(g.heights.begin(), g.heights.end(), 2 * Margin);
        // The page grows with the table but never falls below A4, so a small table still gets an
        // ordinary sheet.
        out.pages.push_back(page(cube, g, rows, columns, std::max(width, report::A4Width), std::max(height, report::A4Height)));
        return out;
    }
    const int width = report::A4Height, height = report::A4Width;  // landscape
    int headWidth = 0;
    for (const int c : headColumns)
        headWidth += g.widths[size_t(c)];
    const int roomX = std::max(width - 2 * Margin - headWidth, 300);
    int headHeight = 0;
    for (const int r : headRows)
        headHeight += g.heights[size_t(r)];
    const int roomY = height - 2 * Margin - headHeight;
    std::vector<std::vector<int>> columnBands;
    std::vector<int> band;
    int used = 0;
    for (int c = t.headerColumns(); c < t.columnCount(); ++c) {
        // A band closes before the column that would overflow it: with room for 10000, widths
        // 4000, 4000 and 3000 give a band of two and a band of one. A column wider than the room
        // gets a band to itself.
        if (!band.empty() && used + g.widths[size_t(c)] > roomX) {
            columnBands.push_back(band);
            band.clear();
            used = 0;
        }
        band.push_back(c);
        used += g.widths[size_t(c)];
    }
    // A table with heading columns only still needs one band, though an empty one, or no page
    // would be made.
    if (!band.empty() || columnBands.empty())
        columnBands.push_back(band);
    for (const auto& cb : columnBands) {
        std::vector<int> columns = headColumns;
        columns.insert(columns.end(), cb.begin(), cb.end());
        // Rows as many as the page holds under the headings, at least one.
        int first = t.headerRows();
        do {
            std::vector<int> rows = headRows;
            int used = 0;
            int r = first;
            // The first row is taken whatever its height; otherwise a row taller than the room
            // would never be passed and the outer loop would not end.
            for (; r < t.rowCount() && (r == first || used + g.heights[size_t(r)] <= roomY); ++r) {
                used += g.heights[size_t(r)];
                rows.push_back(r);
            }
            out.pages.push_back(page(cube, g, rows, columns, width, height));
            first = r;
        } while (first < t.rowCount());
    }
    return out;
}

bool writeHtml(const pivot::Cube& cube, const QString& path)
{
    const pivot::Table& t = cube.table();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Kostka Olapowa</title>\n"
                                  "<style>table{border-collapse:collapse;font-family:sans-serif;font-size:9pt}"
                                  "td,th{border:1px solid #C8D0D4;padding:2px 4px}th{background:#527BAD;color:#fff;"
                                  "text-align:left}td{text-align:right}.t{font-weight:bold}</style></head><body>\n<table>\n");
    for (int r = 0; r < t.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < t.columnCount(); ++c) {
            const pivot::Cell cell = t.cell(r, c);
            // The browser fills covered positions from the rowspan and colspan of the owner; a
            // cell written here would push the row sideways.
            if (cell.rowSpan == 0)
                continue;
            const bool heading = r < t.headerRows() || c < t.headerColumns();
            html += heading ? QStringLiteral("<th") : QStringLiteral("<td");
            if (cell.rowSpan > 1)
                html += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan);
            if (cell.columnSpan > 1)
                html += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan);
            if (cell.total)
                html += QStringLiteral(" class=\"t\"");
            html += u'>' + cell.text.toHtmlEscaped() + (heading ? QStringLiteral("</th>") : QStringLiteral("</td>"));
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(html.toUtf8());
    // QSaveFile replaces the target only on commit, so a failed write returns false and leaves an
    // existing file as it was.
    return f.commit();
}

QString freeName(const QString& folder, const QString& base, const QString& extension, const std::function<int()>& draw)
{
    const QDir dir(folder);
    const auto name = [&](int n) { return dir.filePath(base + QString::number(n) + u'.' + extension); };
    std::set<int> taken;
    // Drawn numbers as the program always drew them; once most are taken, the first free
    // one after the last draw, so that the search ends.
    int n = 0;
    for (int tries = 0; tries < 2000; ++tries) {
        n = std::clamp(draw(), 0, 999);
        if (!QFileInfo::exists(name(n)))
            return name(n);
        taken.insert(n);
        if (taken.size() >= 1000)
            return {};
    }
    // Walks on from the last draw and wraps at 1000: after 998 come 999, 0, 1 and so on, with the
    // last draw itself tried at the end.
    for (int i = 1; i <= 1000; ++i)
        if (!QFileInfo::exists(name((n + i) % 1000)))
            return name((n + i) % 1000);
    return {};
}

}  // namespace olapexport
