#include "platform/report/Export.h"

#include "platform/report/NumberFormat.h"
#include "platform/ui/Polish.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QSaveFile>
#include <QUuid>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

namespace report {
namespace {

// The error number of a file that cannot be written, as the export message shows it.
constexpr int FileError = 75;

ExportStatus failed(const QString& description) { return {false, FileError, description}; }

ExportStatus cannotWrite(const QString& path, const QString& reason)
{
    return failed(QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(path), ui::systemError(reason)));
}

// A hidden name in the target's folder for a file written by another hand (a library, a
// joining program) before it replaces the target, so that the rename cannot cross devices.
QString besideTarget(const QFileInfo& target)
{
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.'
           + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// Puts the finished file in place of the target in one step; where that fails the finished
// file is removed and the target stays as it was.
ExportStatus replaceTarget(const QString& finished, const QString& path)
{
    if (std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(finished);
        return cannotWrite(path, reason);
    }
    return {};
}

// Writes through a QSaveFile, so the file appears only when complete.
template <typename Write>
ExportStatus writeAtomically(const QString& path, Write write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    if (!write(file)) {
        file.cancelWriting();
        return cannotWrite(path, file.errorString());
    }
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return {};
}

// A box that prints something: a text, or with emptyCells also an empty cell of a grid
// (bordered or shaded).
bool printsAsCell(const Item& it, bool emptyCells)
{
    return it.kind == Item::Kind::Text && (!it.text.isEmpty() || (emptyCells && (it.border || it.filled)));
}

// The text boxes of a page as printed lines, top to bottom, each left to right.
std::vector<std::vector<const Item*>> linesOf(const Page& page, bool emptyCells = false)
{
    std::vector<const Item*> texts;
    for (const Item& it : page.items)
        if (printsAsCell(it, emptyCells) && it.rect.width() > 0 && it.rect.height() > 0)
            texts.push_back(&it);
    std::stable_sort(texts.begin(), texts.end(), [](const Item* a, const Item* b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
    });
    std::vector<std::vector<const Item*>> lines;
    int lineTop = 0;
    for (const Item* it : texts) {
        // Boxes of one band that differ by a few twips still make one line.
        if (lines.empty() || it->rect.top() > lineTop + 60) {
            lines.emplace_back();
            lineTop = it->rect.top();
        }
        lines.back().push_back(it);
    }
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
    return lines;
}

// A text the page prints on several lines: one with line breaks, or a wrapping box tall
// enough for two lines.
bool printsOnSeveralLines(const Item& it)
{
    if (it.text.contains(u'\n'))
        return true;
    const int inner = it.rect.height() - TextPadTop - TextPadBottom;
    // A line is never lower than the font's size: most boxes are told apart without measuring.
    return it.wrap && inner >= 1.8 * it.font.size * 20 && inner >= 1.8 * QFontMetricsF(qtFont(it.font)).lineSpacing();
}

bool isAmount(const Item& it)
{
    using T = db::Value::Type;
    const T t = it.value.type();
    return t == T::Currency || (t == T::Double && std::isfinite(it.value.toDouble())) || t == T::Long;
}

}  // namespace

namespace {

// Pages [from, to) as one PDF written to the device.
bool writePdf(const PageCollection& pages, size_t from, size_t to, QIODevice& device)
{
    QPdfWriter writer(&device);
    writer.setResolution(1440);
    writer.setCreator(QStringLiteral("Wintaro"));
    auto layoutOf = [](const Page& p) {
        return QPageLayout(QPageSize(QPageSize::A4), p.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    };
    const Page blank;
    writer.setPageLayout(layoutOf(from < to ? pages.pages[from] : blank));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (size_t i = from; i < to; ++i) {
        if (i > from) {
            writer.setPageLayout(layoutOf(pages.pages[i]));
            writer.newPage();
        }
        paintPage(painter, pages.pages[i]);
    }
    return painter.end();
}

// A long report is painted in parts on several threads, each part a PDF of its own, which
// the poppler tools join into one; a short one, or one whose parts cannot be joined, is
// painted in one piece.
constexpr size_t PagesPerPart = 150;

ExportStatus exportPdfInParts(const PageCollection& pages, const QString& path, bool& done)
{
    done = false;
    const size_t parts = std::min<size_t>({pages.pages.size() / PagesPerPart, 4,
                                           size_t(std::max(1, QThread::idealThreadCount() / 2))});
    const QString joiner = QStandardPaths::findExecutable(QStringLiteral("pdfunite"));
    if (parts < 2 || joiner.isEmpty())
        return {};
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    std::vector<QString> files(parts);
    std::vector<char> written(parts, 0);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < parts; ++k) {
        files[k] = dir.filePath(QStringLiteral("%1.pdf").arg(k));
        const size_t from = pages.pages.size() * k / parts, to = pages.pages.size() * (k + 1) / parts;
        threads.emplace_back([&, k, from, to] {
            QFile f(files[k]);
            written[k] = f.open(QIODevice::WriteOnly) && writePdf(pages, from, to, f) && f.flush();
        });
    }
    for (auto& t : threads)
        t.join();
    if (std::find(written.begin(), written.end(), 0) != written.end())
        return {};
    // Joined beside the target and put in place only when whole.
    const QFileInfo target(path);
    if (!QFileInfo(target.absolutePath()).isDir())
        return {};
    const QString joined = besideTarget(target);
    QStringList args;
    for (const QString& f : files)
        args << f;
    args << joined;
    QProcess join;
    join.start(joiner, args);
    if (!join.waitForFinished(120000) || join.exitStatus() != QProcess::NormalExit || join.exitCode() != 0
        || !QFileInfo(joined).isFile()) {
        join.kill();
        QFile::remove(joined);
        return {};
    }
    done = true;
    return replaceTarget(joined, path);
}

}  // namespace

ExportStatus exportPdf(const PageCollection& pages, const QString& path)
{
    bool done = false;
    const ExportStatus parts = exportPdfInParts(pages, path, done);
    if (done)
        return parts;
    return writeAtomically(path, [&](QSaveFile& file) { return writePdf(pages, 0, pages.pages.size(), file); });
}

namespace {

// Box edges closer than this are one column edge: the cells of a grid drawn a few twips
// apart still share their columns.
constexpr int EdgeSnap = 45;

// The sheet's columns: one between every two neighbouring box edges, so that each box
// covers whole columns and the columns under it are as wide as the box itself.
struct SheetColumns {
    std::vector<int> edges;  // twips, ascending; column k runs from edges[k] to edges[k + 1]

    explicit SheetColumns(const PageCollection& pages)
    {
        std::set<int> all;
        for (const Page& p : pages.pages)
            for (const Item& it : p.items)
                if (printsAsCell(it, true) && it.rect.width() > 0 && it.rect.height() > 0) {
                    all.insert(it.rect.left());
                    all.insert(it.rect.left() + it.rect.width());
                }
        for (int x : all)
            if (edges.empty() || x - edges.back() > EdgeSnap)
                edges.push_back(x);
    }
    // The edge an x snaps to.
    int edgeOf(int x) const
    {
        auto at = std::upper_bound(edges.begin(), edges.end(), x + EdgeSnap);
        return at == edges.begin() ? 0 : int(at - edges.begin()) - 1;
    }
    int count() const { return std::max(0, int(edges.size()) - 1); }
};

// A printed box in the sheet: the columns [first, last] of one row.
struct SheetCell {
    const Item* item;
    int first, last;
};

// The cells of one printed line: each box from its left edge's column to the column before
// its right edge; a box that starts under another one moves right of it, an empty box under
// a text is left out, and no box runs into the next one.
std::vector<SheetCell> cellsOf(const std::vector<const Item*>& line, const SheetColumns& columns)
{
    std::vector<SheetCell> cells;
    for (const Item* it : line) {
        const int first = columns.edgeOf(it->rect.left());
        cells.push_back({it, first, std::max(first, columns.edgeOf(it->rect.left() + it->rect.width()) - 1)});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const SheetCell& a, const SheetCell& b) {
        return a.first != b.first ? a.first < b.first : !a.item->text.isEmpty() && b.item->text.isEmpty();
    });
    std::vector<SheetCell> out;
    for (SheetCell c : cells) {
        if (!out.empty() && c.first <= out.back().last) {
            if (c.item->text.isEmpty())
                continue;
            if (c.first == out.back().first && out.back().item->text.isEmpty()) {
                out.back() = c;
                continue;
            }
            if (c.first > out.back().first)
                out.back().last = c.first - 1;
            else
                c.first = out.back().last + 1;
            c.last = std::max(c.last, c.first);
        }
        out.push_back(c);
    }
    return out;
}

// Excel's width of a column shown px pixels wide, in widths of the default font's digit.
double columnWidthFor(int twips)
{
    const double px = twips / 15.0;
    return px >= 12 ? (px - 5) / 7 : px / 12;
}

}  // namespace

ExportStatus exportXls(const PageCollection& pages, const QString& path)
{
    const SheetColumns columns(pages);
    const QFileInfo target(path);
    const QString temp = besideTarget(target);
    const QByteArray tempName = QFile::encodeName(temp);
    if (!QFileInfo(target.absolutePath()).isDir())
        return cannotWrite(path, QStringLiteral("brak folderu %1").arg(QDir::toNativeSeparators(target.absolutePath())));

    lxw_workbook* book = workbook_new(tempName.constData());
    if (!book)
        return cannotWrite(path, QStringLiteral("nie można utworzyć skoroszytu"));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Raport");
    // Printed from the sheet: on A4 turned as the report, one page wide.
    worksheet_set_paper(sheet, 9);
    if (!pages.pages.empty() && pages.pages.front().orientation == 2)
        worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
    // One format per look: number format, font, shading, border and alignment as printed.
    QMap<QString, lxw_format*> formats;
    auto formatFor = [&](const Item& it, const QString& numberFormat) {
        const bool shaded = it.filled && (it.backColor & 0xFFFFFF) != 0xFFFFFF;
        // A text printed on several lines wraps in its cell as well.
        const bool multiline = printsOnSeveralLines(it);
        const QString key = numberFormat + u'|' + it.font.name + u'|' + QString::number(it.font.size) + (it.font.bold ? u'b' : u'-')
                            + (it.font.italic ? u'i' : u'-') + (it.font.underline ? u'u' : u'-') + u'|'
                            + QString::number(it.foreColor) + u'|' + (shaded ? QString::number(it.backColor) : QString())
                            + u'|' + (it.border ? u'B' : u'-') + QString::number(int(it.align)) + (multiline ? u'w' : u'-');
        auto found = formats.find(key);
        if (found != formats.end())
            return *found;
        lxw_format* f = workbook_add_format(book);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        // Printed in Arial's metrics: the sheet names Arial, which every office program has.
        const QString family = qtFont(it.font).family();
        format_set_font_name(f, (family == QLatin1String("Liberation Sans") ? QStringLiteral("Arial") : it.font.name).toUtf8().constData());
        format_set_font_size(f, it.font.size);
        if (it.font.bold)
            format_set_bold(f);
        if (it.font.italic)
            format_set_italic(f);
        if (it.font.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if ((it.foreColor & 0xFFFFFF) != 0)
            format_set_font_color(f, lxw_color_t(toQRgb(it.foreColor) & 0xFFFFFF));
        if (shaded) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(toQRgb(it.backColor) & 0xFFFFFF));
        }
        if (it.border)
            format_set_border(f, LXW_BORDER_THIN);
        if (it.align == Align::Right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (it.align == Align::Center)
            format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (multiline)
            format_set_text_wrap(f);
        return *formats.insert(key, f);
    };
    int columnCount = columns.count();
    QHash<QString, QString> sheetFormats;  // a report's few formats in the sheet's notation
    lxw_row_t row = 0;
    for (const Page& p : pages.pages) {
        const auto lines = linesOf(p, true);
        std::vector<std::vector<SheetCell>> cells;
        for (const auto& line : lines)
            cells.push_back(cellsOf(line, columns));
        for (size_t i = 0; i < lines.size(); ++i) {
            // The last line a cell reaches down to: a box as tall as several lines (a heading
            // over two rows of the table) spans their rows where nothing else stands there.
            auto lastLineOf = [&](const SheetCell& cell) {
                const int bottom = cell.item->rect.top() + cell.item->rect.height();
                size_t last = i;
                while (last + 1 < lines.size() && lines[last + 1].front()->rect.top() + 60 < bottom)
                    ++last;
                for (size_t k = i + 1; k <= last; ++k)
                    for (const SheetCell& other : cells[k])
                        if (other.first <= cell.last && other.last >= cell.first)
                            return i;
                return last;
            };
            int height = 0;
            for (const SheetCell& cell : cells[i]) {
                const Item& it = *cell.item;
                const size_t lastLine = lastLineOf(cell);
                if (lastLine == i)
                    height = std::max(height, it.rect.height());
                columnCount = std::max(columnCount, cell.last + 1);
                const auto first = lxw_col_t(cell.first), last = lxw_col_t(cell.last);
                const auto lastRow = lxw_row_t(row + lastLine - i);
                // A number only where the page shows the value in its format; a text a
                // handler wrote over it stands as printed.
                const bool number = !it.text.isEmpty() && isAmount(it) && formatValue(it.value, it.format) == it.text;
                QString numberFormat;
                if (number && !it.format.isEmpty()) {
                    auto known = sheetFormats.find(it.format);
                    if (known == sheetFormats.end())
                        known = sheetFormats.insert(it.format, spreadsheetFormat(it.format));
                    numberFormat = *known;
                }
                lxw_format* format = formatFor(it, numberFormat);
                if (last > first || lastRow > row)
                    worksheet_merge_range(sheet, row, first, lastRow, last, "", format);
                if (it.text.isEmpty())
                    worksheet_write_blank(sheet, row, first, format);
                else if (number)
                    worksheet_write_number(sheet, row, first, it.value.toDouble(), format);
                else
                    worksheet_write_string(sheet, row, first, it.text.toUtf8().constData(), format);
            }
            // As tall as the printed line, so that a block of several lines shows whole.
            if (height == 0 && i + 1 < lines.size())
                height = lines[i + 1].front()->rect.top() - lines[i].front()->rect.top();
            worksheet_set_row(sheet, row, std::max(height, 200) / 20.0, nullptr);
            ++row;
        }
    }
    for (int c = 0; c < columnCount; ++c) {
        const int width = c < columns.count() ? columns.edges[size_t(c) + 1] - columns.edges[size_t(c)] : 1440;
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columnWidthFor(width), nullptr);
    }
    errno = 0;
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        // The library's own text is English and guesses; the system's reason, where it
        // left one, says what happened.
        const int systemReason = errno;
        QFile::remove(temp);
        return cannotWrite(path, systemReason != 0 ? QString::fromLocal8Bit(std::strerror(systemReason))
                                                   : QString::fromUtf8(lxw_strerror(result)));
    }
    return replaceTarget(temp, path);
}

namespace {

QString pt(int twips) { return QString::number(twips / 20.0, 'f', 2) + QStringLiteral("pt"); }

QString cssColor(std::int32_t vb) { return QColor(toQRgb(vb)).name(); }

QString cssFont(const Font& f)
{
    return QStringLiteral("font-family:'%1',Arial,sans-serif;font-size:%2pt;font-weight:%3;font-style:%4;%5")
        .arg(qtFont(f).family().toHtmlEscaped(), QString::number(f.size), f.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
             f.italic ? QStringLiteral("italic") : QStringLiteral("normal"),
             f.underline ? QStringLiteral("text-decoration:underline;") : QString());
}

QString htmlText(const QString& text) { return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")); }

}  // namespace

ExportStatus exportHtml(const PageCollection& pages, const QString& path)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Raport</title>\n<style>\n"
        ".page{position:relative;margin:12pt auto;background:#fff;border:1px solid #888;overflow:hidden}\n"
        ".b{position:absolute;overflow:hidden;white-space:pre-wrap;box-sizing:border-box;padding:0.5pt 1pt}\n"
        ".l{position:absolute}\n</style>\n</head>\n<body>\n");
    for (const Page& p : pages.pages) {
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(pt(p.width), pt(p.height));
        for (const Item& it : p.items) {
            const QRect& r = it.rect;
            if (it.kind == Item::Kind::Line) {
                const int x = std::min(r.left(), r.right()), y = std::min(r.top(), r.bottom());
                const int w = std::abs(r.right() - r.left()), h = std::abs(r.bottom() - r.top());
                html += QStringLiteral("<div class=\"l\" style=\"left:%1;top:%2;width:%3;height:%4;%5:%6 solid %7\"></div>\n")
                            .arg(pt(x), pt(y), pt(w), pt(h), h > w ? QStringLiteral("border-left") : QStringLiteral("border-top"),
                                 pt(it.lineWidth), cssColor(it.foreColor));
                continue;
            }
            if (it.kind == Item::Kind::Check) {
                html += QStringLiteral("<div class=\"b\" style=\"left:%1;top:%2;width:%3;height:%4;border:1px solid #000\">%5</div>\n")
                            .arg(pt(r.left()), pt(r.top()), pt(r.width()), pt(r.height()),
                                 it.checked ? QStringLiteral("&#x2713;") : QString());
                continue;
            }
            QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;color:%5;%6")
                                .arg(pt(r.left()), pt(r.top()), pt(r.width()), pt(r.height()), cssColor(it.foreColor),
                                     cssFont(it.font));
            if (it.filled)
                style += QStringLiteral("background:%1;").arg(cssColor(it.backColor));
            if (it.border)
                style += QStringLiteral("border:1px solid #000;");
            if (it.align != Align::Left)
                style += it.align == Align::Right ? QStringLiteral("text-align:right;") : QStringLiteral("text-align:center;");
            html += QStringLiteral("<div class=\"b\" style=\"%1\">%2</div>\n").arg(style, htmlText(it.text));
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    const QByteArray bytes = html.toUtf8();
    return writeAtomically(path, [&](QSaveFile& f) { return f.write(bytes) == bytes.size(); });
}

namespace {

// Text in RTF: ASCII as it is (with \ { } escaped), everything else as \uN with a "?"
// for readers that know no Unicode.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
        }
    }
    return out;
}

}  // namespace

ExportStatus exportRtf(const PageCollection& pages, const QString& path)
{
    // Colours of texts and shading, numbered in the colour table from 1.
    QMap<std::int32_t, int> colours;
    auto colourOf = [&](std::int32_t vb) {
        vb &= 0xFFFFFF;
        auto it = colours.find(vb);
        if (it == colours.end())
            it = colours.insert(vb, int(colours.size()) + 1);
        return *it;
    };
    colourOf(0);
    QByteArray body;
    for (size_t i = 0; i < pages.pages.size(); ++i) {
        const Page& p = pages.pages[i];
        const QByteArray setup = "\\paperw" + QByteArray::number(p.width) + "\\paperh" + QByteArray::number(p.height)
                                 + "\\margl" + QByteArray::number(p.leftMargin) + "\\margr" + QByteArray::number(p.rightMargin)
                                 + "\\margt" + QByteArray::number(p.topMargin) + "\\margb" + QByteArray::number(p.bottomMargin)
                                 + (p.orientation == 2 ? "\\landscape" : "");
        if (i == 0)
            body += setup + "\n";
        else
            body += "\\sect\\sectd\\pgwsxn" + QByteArray::number(p.width) + "\\pghsxn" + QByteArray::number(p.height)
                    + (p.orientation == 2 ? "\\lndscpsxn" : "") + "\\page\n";
        int lastBottom = p.topMargin;
        for (const auto& line : linesOf(p, true)) {
            const int lineTop = line.front()->rect.top();
            int lineHeight = 0;
            for (const Item* it : line)
                lineHeight = std::max(lineHeight, it->rect.height());
            auto run = [&](const Item& it) {
                QByteArray r = "{\\fs" + QByteArray::number(int(std::lround(it.font.size * 2))) + (it.font.bold ? "\\b" : "")
                               + (it.font.italic ? "\\i" : "") + (it.font.underline ? "\\ul" : "");
                if ((it.foreColor & 0xFFFFFF) != 0)
                    r += "\\cf" + QByteArray::number(colourOf(it.foreColor));
                return r + " " + rtfText(it.text) + "}";
            };
            // A block of several lines (the header template beside the title) stands at its
            // box's place only in a cell of its own.
            const bool grid = std::any_of(line.begin(), line.end(), [](const Item* it) {
                return it->border || (it->filled && (it->backColor & 0xFFFFFF) != 0xFFFFFF) || printsOnSeveralLines(*it);
            });
            if (grid) {
                // A line of the table's grid, or of blocks: a row whose cells stand where the
                // boxes do and carry their borders and shading.
                const int gap = lineTop - lastBottom;
                if (gap > 20)
                    body += "\\pard\\plain\\f0\\fs2\\sl-" + QByteArray::number(gap) + "\\slmult0\\par\n";
                QByteArray row = "\\trowd\\trgaph" + QByteArray::number(TextPadX) + "\\trleft0\\trrh"
                                 + QByteArray::number(lineHeight);
                QByteArray cells;
                int right = 0;
                for (const Item* it : line) {
                    const int left = std::max(0, it->rect.left() - p.leftMargin);
                    if (left > right + 20) {  // the free space up to the box
                        row += "\\cellx" + QByteArray::number(left);
                        cells += "\\pard\\intbl\\plain\\f0\\fs2\\cell ";
                        right = left;
                    }
                    const int end = std::max(right + 20, left + it->rect.width());
                    if (it->border)
                        row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                    if (it->filled && (it->backColor & 0xFFFFFF) != 0xFFFFFF)
                        row += "\\clcbpat" + QByteArray::number(colourOf(it->backColor));
                    row += "\\cellx" + QByteArray::number(end);
                    right = end;
                    const QByteArray align = it->align == Align::Right ? "\\qr" : it->align == Align::Center ? "\\qc" : "\\ql";
                    cells += "\\pard\\intbl\\plain\\f0" + align + " " + (it->text.isEmpty() ? QByteArray() : run(*it)) + "\\cell ";
                }
                body += row + "\n" + cells + "\\row\n";
                lastBottom = lineTop + lineHeight;
                continue;
            }
            QByteArray tabs, text;
            bool first = true;
            for (const Item* it : line) {
                if (it->text.isEmpty())
                    continue;
                const int left = std::max(0, it->rect.left() - p.leftMargin);
                int stop = left;
                QByteArray kind;
                if (it->align == Align::Right) {
                    kind = "\\tqr";
                    stop = left + it->rect.width() - 40;
                } else if (it->align == Align::Center) {
                    kind = "\\tqc";
                    stop = left + it->rect.width() / 2;
                }
                if (!(first && kind.isEmpty() && left == 0)) {
                    tabs += kind + "\\tx" + QByteArray::number(std::max(stop, 1));
                    text += "\\tab ";
                }
                first = false;
                text += run(*it);
            }
            body += "\\pard\\plain\\f0\\sb" + QByteArray::number(std::max(0, lineTop - lastBottom)) + "\\sa0" + tabs + " "
                    + text + "\\par\n";
            lastBottom = lineTop + std::max(lineHeight, 200);
        }
    }
    QByteArray table = "{\\colortbl;";
    std::vector<std::int32_t> byNumber(size_t(colours.size()));
    for (auto it = colours.begin(); it != colours.end(); ++it)
        byNumber[size_t(it.value() - 1)] = it.key();
    for (std::int32_t vb : byNumber)
        table += "\\red" + QByteArray::number(vb & 0xFF) + "\\green" + QByteArray::number((vb >> 8) & 0xFF) + "\\blue"
                 + QByteArray::number((vb >> 16) & 0xFF) + ";";
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n"
                           "{\\fonttbl{\\f0\\fswiss\\fcharset238 Liberation Sans;}}\n"
                           + table + "}\n" + body + "}\n";
    return writeAtomically(path, [&](QSaveFile& f) { return f.write(rtf) == rtf.size(); });
}

}  // namespace report
