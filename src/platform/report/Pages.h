#pragma once

#include "platform/db/Value.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

class QFont;
class QPainter;

// What a report run leaves behind: pages of placed items in twips, measured from the
// paper's top left corner, which the screen, the printer and every exporter render alike.
namespace report {

// Paper of every report: A4.
constexpr int A4Width = 11906;
constexpr int A4Height = 16838;

enum class Align { Left, Center, Right };

// The inner margin of a box: its text stands this far from the box's edges (twips).
constexpr int TextPadX = 60;
constexpr int TextPadTop = 30;
constexpr int TextPadBottom = 30;

struct Font {
    QString name = QStringLiteral("Arial CE");
    double size = 8;  // points; 8.5 is usual
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const Font&) const = default;
};

// The font a report font prints in. Sizes go in twips (20 to a point) as pixel sizes, so
// that one layout measures and paints alike on every device scaled to twips. "Arial CE"
// prints in Liberation Sans and "MS Sans Serif" in a sans with Polish glyphs.
QFont qtFont(const Font& font);

struct Item {
    enum class Kind { Text, Line, Fill, Check };
    Kind kind = Kind::Text;
    QRect rect;          // a line runs from rect.topLeft() to rect.bottomRight() + (1, 1)
    QString text;        // as shown
    db::Value value;     // the value behind a bound or summed box (Null for labels)
    QString format;      // its output format
    Font font;
    std::int32_t foreColor = 0;         // RGB, red in the low byte
    std::int32_t backColor = 0xFFFFFF;
    bool filled = false;                // backColor painted under the text
    Align align = Align::Left;
    bool border = false;
    bool wrap = true;
    int baselineShift = 0;  // twips the text stands lower, so that a line's boxes share a baseline
    int lineWidth = 15;  // twips
    bool checked = false;
};

struct Page {
    int width = A4Width;
    int height = A4Height;
    int orientation = 1;  // 1 portrait, 2 landscape
    int leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    std::vector<Item> items;
};

// One contents entry: its levels split at "\" and where it leads.
struct TocEntry {
    QString path;
    int page = 0;  // 0-based
    int top = 0;   // twips on that page
};

struct PageCollection {
    std::vector<Page> pages;
    std::vector<TocEntry> toc;
    // Why the run stopped early ("" when it ran to its end); the pages made so far stay.
    QString error;

    bool empty() const { return pages.empty(); }
};

// Paints one page on a painter whose coordinates are twips from the paper's corner
// (the caller scales the device to 1440 dots per inch).
void paintPage(QPainter& painter, const Page& page);

// A VB colour number (red in the low byte) as Qt's colour, and back.
std::uint32_t toQRgb(std::int32_t vbColor);
std::int32_t fromQRgb(std::uint32_t rgb);

}  // namespace report
