#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace pivot {
class Cube;
}

// The arrangement of a cube in a layout file (*.lt): code page 1250, one record per line
// ended by CR LF, fields split by "|" and never quoted, numbers with the decimal comma.
// In the order of the cube's field list: "FACT|name|place|caption|width" for a fact,
// "DIM|name|area|position|caption" for a dimension (area 0 rows, 1 columns, 2 outside
// the table; -1|-1, which a file may hold, keeps a dimension where it stands), followed by
// "FILTEROF|name|value|…" when the dimension excludes values. After the fields, one
// "WIDTH|column|width" line (twips) for each column whose width the user dragged, the
// column named by the captions over it; a file without them loads as before, and a program
// that knows no WIDTH line skips it.
namespace olaplayout {

// A text the file cannot carry: the format has no escape for "|" or a line break, and
// code page 1250 no place for some characters; the file would not load again.
struct UnwritableText : std::runtime_error {
    explicit UnwritableText(const QString& t) : std::runtime_error("unwritable text"), text(t) {}
    QString text;
};

// A line that cannot be applied; the lines before it stay applied.
struct BadLine : std::runtime_error {
    explicit BadLine(int n) : std::runtime_error("bad layout line"), line(n) {}
    int line;
};

// A file that is no layout a cube can take: too big, not text, without a single record,
// or with more than a cube holds. Nothing of it has been applied.
struct RefusedFile : std::runtime_error {
    RefusedFile() : std::runtime_error("refused layout file") {}
};

// What a layout file may hold: a cube's own layout stays far below, and a file beyond
// them is damaged or no layout file at all.
constexpr qint64 MaxFileBytes = 1 << 20;
constexpr int MaxLines = 10000;
constexpr int MaxDimensions = 1000;  // names in DIM and FILTEROF lines
constexpr int MaxFacts = 1000;
constexpr int MaxFilterValues = 100000;
constexpr int MaxCaption = 255;

// The file's bytes for the cube; throws UnwritableText.
QByteArray write(const pivot::Cube& cube);
// Applies a file to the cube line by line: the first field decides, compared exactly;
// lines of any other kind are skipped; a dimension at -1|-1 keeps its place, and a
// dimension's line clears its filter for the FILTEROF line that may follow. A line ends
// at CR LF, LF or CR. The file's WIDTH lines replace the widths dragged before. Throws RefusedFile, before anything is applied, for a file beyond
// the limits above, one that is not text in code page 1250, or one without any record;
// throws BadLine at the first line that fails. The cube's table is laid out once, after
// the last line applied.
void apply(pivot::Cube& cube, const QByteArray& file);

inline QString unwritableMessage(const QString& text)
{
    return QStringLiteral("Nie można zapisać układu: tekst „%1” zawiera znak, którego plik układu nie może przechować.")
        .arg(text);
}

}  // namespace olaplayout
