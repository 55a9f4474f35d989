#pragma once

#include "platform/wordproc/Document.h"

#include <QPointF>
#include <memory>

class QPainter;
class QPrinter;
class QPagedPaintDevice;

namespace wordproc {

// Lays a document out in pages of its page format and draws one page at a time: the
// body's part of the page, the paragraph frames, the header and footer of that page
// (page 1 takes the first page's header or footer when the document has one) and the
// page-number fields. Screen, printer and PDF all draw through here. The layout is made
// on a copy of the document, in twips, so that it does not depend on the device.
class PagePainter {
public:
    explicit PagePainter(const Document& doc);
    ~PagePainter();

    int pageCount() const;
    // Draws page (1-based) with its top left corner at the painter's origin, scale device
    // units to a twip.
    void paintPage(QPainter& painter, int page, double scale) const;

    // Every page from first to last on a sheet of its own, all pages of one copy before the
    // next copy. The device's page size is set to the document's.
    void print(QPagedPaintDevice& device, double devicePerTwip, int copies, int first, int last) const;

private:
    std::unique_ptr<Document> copy_;
};

// What a page shows beside the body's text, drawn over a body laid out in pages of the
// document's page format: the page's header and footer and the lines of its framed
// paragraphs. The painter's coordinates are the layout's, in which page n (1-based) starts
// at (n - 1) times the page height; unitsPerTwip converts the page format into them. The
// headers and footers must be laid out in the same units (the screen's at its zoom, the
// printer's in twips).
void paintPageDecorations(QPainter& painter, const Document& doc, int page, double unitsPerTwip);

// Where the header or footer of a kind stands on a page, in the units of
// paintPageDecorations: its top left corner.
QPointF headerFooterOrigin(const Document& doc, int kind, int page, double unitsPerTwip);

// The header or footer a page shows: the first page's on page 1 when the document has one.
int headerFooterShown(const Document& doc, bool footer, int page);

// Prints on a printer whose dialog has been answered: its copies and page range (the whole
// document when no range was chosen), each page on its own sheet.
void printDocument(const Document& doc, QPrinter& printer);

}  // namespace wordproc
