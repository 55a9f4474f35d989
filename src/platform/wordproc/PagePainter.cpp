/*
 * Lays a document out in twips and paints it page by page, on any painter or as a print job. A
 * page painter works on its own copy of the document, whose pages lie one below the other in a
 * single coordinate space; painting a page shifts that space so the wanted sheet lands at the
 * origin. The body is drawn first, then paragraph frames, header and footer. The decoration
 * functions also take a document laid out in other units, given the units per twip. The current
 * page number is shared state that page-number fields read while being drawn.
 */
#include "platform/wordproc/PagePainter.h"

#include "platform/wordproc/PageNumberField.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>

namespace wordproc {

namespace {

constexpr double TwipsPerInch = 1440.0;
// About 1 cm. It fixes the top of a header and the bottom of a footer, whatever the page margins
// are.
constexpr double HeaderDistance = 567.0;  // from the sheet's edge to the header or footer
// Lengths in text formats (margins, widths) count pixels of 96 to the inch, which the
// layout scales to its device; the page size and the laid-out positions are the device's.
constexpr double TwipsPerFormatUnit = 15.0;

// A device of 1440 dots to the inch: laid out on it, a document's units are twips.
QImage& twipsDevice()
{
    // Static because layouts keep only a pointer to their paint device, so the image has to
    // outlive every document prepared with it.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = int(TwipsPerInch / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

void prepare(QTextDocument* doc)
{
    doc->documentLayout()->setPaintDevice(&twipsDevice());
}

}  // namespace

PagePainter::PagePainter(const Document& doc) : copy_(std::make_unique<Document>())
{
    // Writing and reading back gives a separate document, so the paint device, margins and page
    // size set below leave the caller's document and its layout alone.
    copy_->read(doc.write());
    const PageFormat& page = copy_->page();
    QTextDocument* body = copy_->body();
    prepare(body);
    QTextFrameFormat root = body->rootFrame()->frameFormat();
    // A margin of 1440 twips becomes 96 format units, which the layout scales back to 1440 on this
    // device. The page size below is passed undivided, since it is already in device units.
    root.setLeftMargin(page.marginLeft / TwipsPerFormatUnit);
    root.setTopMargin(page.marginTop / TwipsPerFormatUnit);
    root.setRightMargin(page.marginRight / TwipsPerFormatUnit);
    root.setBottomMargin(page.marginBottom / TwipsPerFormatUnit);
    body->rootFrame()->setFrameFormat(root);
    // At least 1 each way: a page size that is not positive would switch pagination off.
    body->setPageSize(QSizeF(std::max(1, page.width), std::max(1, page.height)));
    for (int kind : {DefaultHeader, FirstHeader, DefaultFooter, FirstFooter})
        if (QTextDocument* part = copy_->headerFooter(kind)) {
            prepare(part);
            part->setDocumentMargin(0);
            part->setTextWidth(std::max(1, page.width - page.marginLeft - page.marginRight));
        }
}

PagePainter::~PagePainter() = default;

int PagePainter::pageCount() const
{
    return std::max(1, copy_->body()->pageCount());
}

namespace {

void paintPart(QPainter& painter, QTextDocument* part, double left, double top)
{
    painter.save();
    painter.translate(left, top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    part->documentLayout()->draw(&painter, context);
    painter.restore();
}

int frameStyle(const QTextBlock& b)
{
    // The neighbour before the first or after the last paragraph is an invalid block; style 0
    // makes it unframed, so it never joins.
    return b.isValid() ? b.blockFormat().intProperty(FrameStyleProperty) : 0;
}

// Connected frames join a framed paragraph to a framed neighbour that is connected too:
// one box round both, without the lines between them; a page break parts them.
bool joined(const QTextBlock& a, const QTextBlock& b)
{
    const int sa = frameStyle(a), sb = frameStyle(b);
    // Bit 128 marks a connected frame and the low four bits its sides. Both paragraphs need the
    // mark, at least one side and the same distance; line widths are not compared.
    return (sa & 128) && (sb & 128) && (sa & 0x0F) && (sb & 0x0F)
        && a.blockFormat().intProperty(FrameDistanceProperty) == b.blockFormat().intProperty(FrameDistanceProperty)
        && !(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

// The places of the paragraph's tab stops that its text uses: where each tab ends.
QList<double> tabStops(const QTextBlock& b, const QRectF& blockBox)
{
    QList<double> xs;
    const QTextLayout* layout = b.layout();
    if (!layout)
        return xs;
    const QString text = b.text();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != u'\t')
            continue;
        // Position i + 1 is just behind the tab, so its x is where the tab ends.
        const QTextLine line = layout->lineForTextPosition(i + 1);
        if (!line.isValid())
            continue;
        const double x = blockBox.left() + line.cursorToX(i + 1);
        // Tabs on several lines that end at the same x give one vertical line, not several drawn
        // over each other.
        if (!xs.contains(x))
            xs << x;
    }
    return xs;
}

void paintFrames(QPainter& painter, const QTextDocument* body, const QRectF& sheet, double unitsPerTwip)
{
    QAbstractTextDocumentLayout* layout = body->documentLayout();
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const int style = f.intProperty(FrameStyleProperty);
        // Sides or tab lines must be set; the doubled or connected bit alone draws nothing.
        if (!(style & 0x1F))
            continue;
        const QRectF r = layout->blockBoundingRect(b);
        if (!r.intersects(sheet))
            continue;
        // Without a stored width the line is 20 twips, one point. Testing for the property keeps a
        // stored 0 distinct from a missing one.
        const double width =
            (f.hasProperty(FrameLineWidthProperty) ? f.intProperty(FrameLineWidthProperty) : 20) * unitsPerTwip;
        const double distance = f.intProperty(FrameDistanceProperty) * unitsPerTwip;
        QRectF box = r.adjusted(-distance, -distance, distance, distance);
        const bool joinedAbove = joined(b.previous(), b);
        const bool joinedBelow = joined(b, b.next());
        // Joined boxes meet half way between the two paragraphs.
        if (joinedAbove)
            box.setTop((layout->blockBoundingRect(b.previous()).bottom() + r.top()) / 2);
        if (joinedBelow)
            box.setBottom((r.bottom() + layout->blockBoundingRect(b.next()).top()) / 2);
        painter.save();
        const bool doubled = style & 64;
        for (int line = 0; line < (doubled ? 2 : 1); ++line) {
            // The second line lies two widths further out: with a width of 20 it is 40 away,
            // leaving a gap of 20 between the strokes. Joined ends are not moved, so the side
            // lines stop where the neighbour's begin.
            const double d = line * width * 2;
            const QRectF edge = box.adjusted(-d, joinedAbove ? 0 : -d, d, joinedBelow ? 0 : d);
            painter.setPen(QPen(Qt::black, width));
            if (style & 1)
                painter.drawLine(edge.topLeft(), edge.bottomLeft());
            if (style & 2)
                painter.drawLine(edge.topRight(), edge.bottomRight());
            if ((style & 4) && !joinedAbove)
                painter.drawLine(edge.topLeft(), edge.topRight());
            if ((style & 8) && !joinedBelow)
                painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        }
        // Tab lines: a vertical line through the box where each used tab stop is, just
        // before the text that follows the tab.
        if (style & 16) {
            painter.setPen(QPen(Qt::black, width));
            const double gap = 2 * unitsPerTwip * 20;
            for (double x : tabStops(b, r))
                painter.drawLine(QPointF(x - gap, box.top()), QPointF(x - gap, box.bottom()));
        }
        painter.restore();
    }
}

}  // namespace

int headerFooterShown(const Document& doc, bool footer, int page)
{
    const int first = footer ? FirstFooter : FirstHeader;
    const int other = footer ? DefaultFooter : DefaultHeader;
    // Page 1 without a first-page part falls back to the default one; 0 means nothing is shown.
    if (page == 1 && doc.headerFooter(first))
        return first;
    return doc.headerFooter(other) ? other : 0;
}

QPointF headerFooterOrigin(const Document& doc, int kind, int page, double unitsPerTwip)
{
    const PageFormat& format = doc.page();
    const double height = format.height * unitsPerTwip;
    const double top = (page - 1) * height;
    const double left = format.marginLeft * unitsPerTwip;
    const double distance = HeaderDistance * unitsPerTwip;
    if (kind == DefaultFooter || kind == FirstFooter) {
        const QTextDocument* part = doc.headerFooter(kind);
        // A footer grows upwards from its fixed bottom. On page 3 with height 16838 in twips, the
        // sheet starts at 33676 and the bottom is 49947, so a footer 500 high starts at 49447. The
        // part's layout must use the same units as unitsPerTwip.
        return {left, top + height - distance - (part ? part->size().height() : 0)};
    }
    return {left, top + distance};
}

void paintPageDecorations(QPainter& painter, const Document& doc, int page, double unitsPerTwip)
{
    const PageFormat& format = doc.page();
    const double height = format.height * unitsPerTwip;
    const double top = (page - 1) * height;
    const QRectF sheet(0, top, format.width * unitsPerTwip, height);
    paintFrames(painter, doc.body(), sheet, unitsPerTwip);

    // The earlier number is put back afterwards, because a caller may be in the middle of painting
    // a page of its own.
    const int previous = PageNumberField::currentPage();
    PageNumberField::setCurrentPage(page);
    for (bool footer : {false, true})
        if (const int kind = headerFooterShown(doc, footer, page)) {
            const QPointF at = headerFooterOrigin(doc, kind, page, unitsPerTwip);
            paintPart(painter, doc.headerFooter(kind), at.x(), at.y());
        }
    PageNumberField::setCurrentPage(previous);
}

void PagePainter::paintPage(QPainter& painter, int page, double scale) const
{
    const PageFormat& format = copy_->page();
    painter.save();
    painter.scale(scale, scale);
    PageNumberField::setCurrentPage(page);
    // Set before the shift, so it is the sheet at the origin; context.clip below is the same area
    // in document coordinates.
    painter.setClipRect(QRectF(0, 0, format.width, format.height));
    painter.translate(0, -(page - 1) * double(format.height));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(0, (page - 1) * double(format.height), format.width, format.height);
    copy_->body()->documentLayout()->draw(&painter, context);
    paintPageDecorations(painter, *copy_, page, 1.0);
    PageNumberField::setCurrentPage(0);
    painter.restore();
}

void PagePainter::print(QPagedPaintDevice& device, double devicePerTwip, int copies, int first, int last) const
{
    const PageFormat& format = copy_->page();
    // Twips divided by 20 are points. The exact match keeps the size from snapping to a similar
    // standard one, and setting it before the painter starts makes it hold for the first sheet.
    device.setPageSize(QPageSize(QSizeF(format.width / 20.0, format.height / 20.0), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    first = std::max(1, first);
    last = std::min(pageCount(), last);
    // Leaves before a painter opens the device, so an empty range, such as pages 5 to 9 of 3,
    // starts no output.
    if (first > last || copies < 1)
        return;
    QPainter painter(&device);
    bool firstSheet = true;
    for (int copy = 1; copy <= copies; ++copy)
        for (int page = first; page <= last; ++page) {
            // A new page comes before each sheet except the first, which avoids a blank one at the
            // end: two copies of three pages take five calls.
            if (!firstSheet)
                device.newPage();
            firstSheet = false;
            paintPage(painter, page, devicePerTwip);
        }
}

void printDocument(const Document& doc, QPrinter& printer)
{
    const PagePainter painter(doc);
    int first = 1;
    int last = painter.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        // An end before the start prints the start page alone; an end past the document is cut in
        // print().
        last = std::max(first, printer.toPage());
    }
    // The copies are made here, one after another; the printer must not repeat them.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    printer.setFullPage(true);
    // At 600 dots to the inch a twip is about 0.417 dots. Full page mode puts the origin at the
    // sheet's corner, as the margins are already in the layout.
    painter.print(printer, printer.resolution() / TwipsPerInch, copies, first, last);
}

}  // namespace wordproc
