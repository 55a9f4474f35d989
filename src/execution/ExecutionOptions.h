#pragma once

#include "execution/ExecutionQueries.h"
#include "reporting/UserFormats.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The option rules of the execution report window that need no window, and the cube it
// hands to the OLAP view.
namespace execution {

// "Numeruj od strony" as the box keeps it after it loses the focus: "1" for a value
// below 1 or no number at all, otherwise the number at the start of the text.
QString startNumberText(const QString& typed);
// The first page's number: below 1 gives 1; a half goes to the even number.
std::int16_t firstPageNumber(const QString& typed);

// The number-format list: the formats in the reverse of the order read, and the position
// of the default one (-1 when none is marked).
struct FormatList {
    std::vector<userformats::UserFormat> entries;
    int selected = -1;
};
FormatList formatList(std::vector<userformats::UserFormat> read);

// The summing options, by index: "Tylko pokazywane", "Wszystkie paragrafy(nie pokazuj…)",
// "Wszystkie paragrafy".
struct Summing {
    bool sumAllParagraphs = false;
    bool showEmptySubFunctions = false;
};
Summing summingFor(int index);

struct CubeDimension {
    QString field;
    QString caption;
    int area = 0;
    int position = 0;
};

struct CubeFact {
    QString name;
    QString field;  // a column, or the expression of a calculated fact
    int aggregation = 1;
    QString caption;
    bool calculated = false;
    bool shown = true;
};

struct CubeDefinition {
    std::vector<CubeDimension> dimensions;
    std::vector<CubeFact> facts;
    QString undefinedText;  // "" when not set
};

CubeDefinition cubeFor(bool oneDate, bool byUnits, QDate from, QDate to);

// The OLAP view's side of the hand-over: it takes the definition and the query, which it
// opens on the shared connection. Empty while the program has no OLAP view, and then the
// execution window does not offer the cube.
using CubeHandOver = std::function<void(const CubeDefinition& cube, const Query& query)>;
CubeHandOver& cubeHandOver();

}  // namespace execution
