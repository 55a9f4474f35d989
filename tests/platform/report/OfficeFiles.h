#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

// Exported files read back with the tools a treasurer's office has: pdftotext and
// LibreOffice headless.
namespace reporttest {

inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    // LibreOffice shows numbers in the locale it runs in: one fixed locale for every machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// A file turned by LibreOffice headless into another format in folder out; the result's path.
inline QString convertWithOffice(const QString& file, const QString& to, const QString& out)
{
    QDir().mkpath(out);
    run(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + out + QStringLiteral("/profile"),
                                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), out, file});
    return out + u'/' + QFileInfo(file).completeBaseName() + u'.' + to.section(u':', 0, 0);
}

// The column at which each of the lines begins in a text printed by pdftotext -layout,
// once for every printed line that holds it.
inline std::vector<qsizetype> columnsOf(const QString& printed, const QStringList& lines)
{
    std::vector<qsizetype> at;
    for (const QString& line : lines)
        for (const QString& l : printed.split(u'\n'))
            if (l.contains(line))
                at.push_back(l.indexOf(line));
    return at;
}

// A spreadsheet cell as LibreOffice reads it: the lines it shows, the width of the columns it
// spans and its font.
struct SheetCell {
    int row = 0, column = 0;
    QStringList lines;
    double width = 0;  // points
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool number = false;
    bool wraps = false;
    double rowHeight = 0;  // points, of its first row
    int rowSpan = 1;
};

// Every cell with a text of a workbook's first sheet, read from LibreOffice's flat ODS.
inline std::vector<SheetCell> sheetCells(const QString& workbook, const QString& out)
{
    QFile f(convertWithOffice(workbook, QStringLiteral("fods"), out));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    auto points = [](QString v) {
        const double factor = v.endsWith(u"in") ? 72 : v.endsWith(u"cm") ? 72 / 2.54 : v.endsWith(u"mm") ? 72 / 25.4 : 1;
        v.chop(2);
        return v.toDouble() * factor;
    };
    struct Style {
        double width = 0;
        QString parent, font;
        double size = 0, rowHeight = 0;
        bool bold = false, boldSet = false, wraps = false;
    };
    QMap<QString, Style> styles;
    QMap<QString, QString> fontFamilies;  // font face name to family
    std::vector<double> columnWidths;
    std::vector<SheetCell> cells;
    // LibreOffice counts a column's width in digits of the default font (Calibri 11 pt) as
    // it has it, which may be a wider stand-in; Excel counts 7 pixels to the digit. The
    // widths as Excel shows them, so that no stand-in font makes room the sheet lacks.
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPixelSize(1467);  // 11 pt at 96 dots per inch, in hundredths of a pixel
    const double excelScale = 7 / (QFontMetricsF(calibri).horizontalAdvance(u'0') / 100);
    QXmlStreamReader xml(&f);
    QString style;
    int row = -1, column = 0;
    double rowHeight = 0;
    bool firstTable = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.qualifiedName() == u"table:table")
            firstTable = false;
        if (!xml.isStartElement() || !firstTable)
            continue;
        const auto a = xml.attributes();
        const QStringView name = xml.qualifiedName();
        if (name == u"style:font-face") {
            fontFamilies[a.value(QLatin1String("style:name")).toString()] = a.value(QLatin1String("svg:font-family")).toString().remove(u'\'');
        } else if (name == u"style:style" || name == u"style:default-style") {
            style = name == u"style:default-style" ? QStringLiteral("#default") : a.value(QLatin1String("style:name")).toString();
            styles[style].parent = a.hasAttribute(QLatin1String("style:parent-style-name")) ? a.value(QLatin1String("style:parent-style-name")).toString()
                                                                               : (style == u"#default" ? QString() : QStringLiteral("#default"));
        } else if (name == u"style:table-column-properties") {
            styles[style].width = points(a.value(QLatin1String("style:column-width")).toString());
        } else if (name == u"style:table-row-properties") {
            styles[style].rowHeight = points(a.value(QLatin1String("style:row-height")).toString());
        } else if (name == u"style:table-cell-properties") {
            styles[style].wraps = a.value(QLatin1String("fo:wrap-option")) == u"wrap";
        } else if (name == u"style:text-properties") {
            if (a.hasAttribute(QLatin1String("fo:font-size")))
                styles[style].size = points(a.value(QLatin1String("fo:font-size")).toString());
            if (a.hasAttribute(QLatin1String("style:font-name")))
                styles[style].font = a.value(QLatin1String("style:font-name")).toString();
            if (a.hasAttribute(QLatin1String("fo:font-weight"))) {
                styles[style].boldSet = true;
                styles[style].bold = a.value(QLatin1String("fo:font-weight")) == u"bold";
            }
        } else if (name == u"table:table-column") {
            const int n = std::max(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
            for (int i = 0; i < n && columnWidths.size() < 1024; ++i)
                columnWidths.push_back(styles.value(a.value(QLatin1String("table:style-name")).toString()).width);
        } else if (name == u"table:table-row") {
            ++row;
            column = 0;
            rowHeight = styles.value(a.value(QLatin1String("table:style-name")).toString()).rowHeight;
        } else if (name == u"table:covered-table-cell") {
            column += std::max(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
        } else if (name == u"table:table-cell") {
            SheetCell c;
            c.row = row;
            c.column = column;
            const int span = std::max(1, a.value(QLatin1String("table:number-columns-spanned")).toInt());
            column += a.hasAttribute(QLatin1String("table:number-columns-repeated")) ? a.value(QLatin1String("table:number-columns-repeated")).toInt() : 1;
            for (int i = c.column; i < c.column + span; ++i)
                c.width += i < int(columnWidths.size()) ? columnWidths[size_t(i)] * excelScale : 0;
            c.number = a.value(QLatin1String("office:value-type")) == u"float" || a.value(QLatin1String("office:value-type")) == u"currency";
            c.rowHeight = rowHeight;
            c.rowSpan = std::max(1, a.value(QLatin1String("table:number-rows-spanned")).toInt());
            c.wraps = styles.value(a.value(QLatin1String("table:style-name")).toString()).wraps;
            // The cell's look: its style, then its parents.
            for (QString s = a.value(QLatin1String("table:style-name")).toString(); !s.isEmpty(); s = styles.value(s).parent) {
                const Style& st = styles[s];
                if (c.fontSize == 0 && st.size > 0)
                    c.fontSize = st.size;
                if (c.fontName.isEmpty() && !st.font.isEmpty())
                    c.fontName = fontFamilies.value(st.font, st.font);
                if (!c.bold && st.boldSet)
                    c.bold = st.bold;
                if (s == u"#default")
                    break;
            }
            // Its paragraphs, blanks written as <text:s text:c="n"/> counted in.
            int depth = 0;
            QString line;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    ++depth;
                    if (xml.qualifiedName() == u"text:s")
                        line += QString(std::max(1, xml.attributes().value(QLatin1String("text:c")).toInt()), u' ');
                    else if (xml.qualifiedName() == u"text:line-break")
                        line += u'\n';
                } else if (xml.isCharacters() && depth > 0) {
                    line += xml.text();
                } else if (xml.isEndElement()) {
                    if (depth == 0)
                        break;
                    if (--depth == 0 && xml.qualifiedName() == u"text:p") {
                        c.lines += line.split(u'\n');
                        line.clear();
                    }
                }
            }
            if (!c.lines.isEmpty())
                cells.push_back(c);
        }
    }
    return cells;
}

// The cells whose text is wider than their column or merged range in the font LibreOffice
// shows them in, each as "row,column: text (needed > width)".
inline QStringList cellsThatDoNotFit(const std::vector<SheetCell>& cells)
{
    constexpr double CellPadding = 2;  // points LibreOffice keeps clear at a cell's sides
    QStringList out;
    for (const SheetCell& c : cells) {
        QFont font(c.fontName.isEmpty() ? QStringLiteral("Liberation Sans") : c.fontName);
        font.setPixelSize(int(std::lround((c.fontSize > 0 ? c.fontSize : 10) * 100)));  // a hundredth of a point
        font.setBold(c.bold);
        const QFontMetricsF metrics(font);
        const double room = c.width - CellPadding;
        int lines = 0;
        for (const QString& line : c.lines) {
            if (!c.wraps) {
                const double needed = metrics.horizontalAdvance(line) / 100;
                if (needed > room)
                    out << QStringLiteral("%1,%2: %3 (%4 > %5)").arg(c.row).arg(c.column).arg(line).arg(needed).arg(c.width);
                ++lines;
                continue;
            }
            // A wrapping cell: every word within the width, the lines within the row's height.
            QString current;
            for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
                if (metrics.horizontalAdvance(word) / 100 > room)
                    out << QStringLiteral("%1,%2: %3 (a word wider than %4)").arg(c.row).arg(c.column).arg(word).arg(c.width);
                const QString longer = current.isEmpty() ? word : current + u' ' + word;
                if (!current.isEmpty() && metrics.horizontalAdvance(longer) / 100 > room) {
                    ++lines;
                    current = word;
                } else {
                    current = longer;
                }
            }
            ++lines;
        }
        if (c.wraps && c.rowHeight > 0 && lines * metrics.lineSpacing() / 100 > c.rowHeight + 1)
            out << QStringLiteral("%1,%2: %3 lines higher than the row's %4").arg(c.row).arg(c.column).arg(lines).arg(c.rowHeight);
    }
    return out;
}

}  // namespace reporttest
