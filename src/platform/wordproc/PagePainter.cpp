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
#include <algorithm>

namespace wordproc {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double HeaderDistance = 567.0;  // from the sheet's edge to the header or footer

// A device of 1440 dots to the inch: laid out on it, a document's units are twips.
QImage& twipsDevice()
{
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
    copy_->read(doc.write());
    const PageFormat& page = copy_->page();
    QTextDocument* body = copy_->body();
    prepare(body);
    QTextFrameFormat root = body->rootFrame()->frameFormat();
    root.setLeftMargin(page.marginLeft);
    root.setTopMargin(page.marginTop);
    root.setRightMargin(page.marginRight);
    root.setBottomMargin(page.marginBottom);
    body->rootFrame()->setFrameFormat(root);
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

void PagePainter::paintPart(QPainter& painter, QTextDocument* part, double top) const
{
    painter.save();
    painter.translate(copy_->page().marginLeft, top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    part->documentLayout()->draw(&painter, context);
    painter.restore();
}

void PagePainter::paintFrames(QPainter& painter, int page) const
{
    const QTextDocument* body = copy_->body();
    const double height = copy_->page().height;
    const QRectF sheet(0, (page - 1) * height, copy_->page().width, height);
    QAbstractTextDocumentLayout* layout = body->documentLayout();
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const int style = f.intProperty(FrameStyleProperty);
        if (!(style & 0x0F))
            continue;
        const QRectF r = layout->blockBoundingRect(b);
        if (!r.intersects(sheet))
            continue;
        const double width = f.hasProperty(FrameLineWidthProperty) ? f.intProperty(FrameLineWidthProperty) : 20;
        const double distance = f.intProperty(FrameDistanceProperty);
        const QRectF box = r.adjusted(-distance, -distance, distance, distance);
        painter.setPen(QPen(Qt::black, width));
        if (style & 1)
            painter.drawLine(box.topLeft(), box.bottomLeft());
        if (style & 2)
            painter.drawLine(box.topRight(), box.bottomRight());
        if (style & 4)
            painter.drawLine(box.topLeft(), box.topRight());
        if (style & 8)
            painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
}

void PagePainter::paintPage(QPainter& painter, int page, double scale) const
{
    const PageFormat& format = copy_->page();
    painter.save();
    painter.scale(scale, scale);
    PageNumberField::setCurrentPage(page);

    painter.save();
    painter.setClipRect(QRectF(0, 0, format.width, format.height));
    painter.translate(0, -(page - 1) * double(format.height));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(0, (page - 1) * double(format.height), format.width, format.height);
    copy_->body()->documentLayout()->draw(&painter, context);
    paintFrames(painter, page);
    painter.restore();

    QTextDocument* header = page == 1 && copy_->headerFooter(FirstHeader) ? copy_->headerFooter(FirstHeader)
                                                                           : copy_->headerFooter(DefaultHeader);
    QTextDocument* footer = page == 1 && copy_->headerFooter(FirstFooter) ? copy_->headerFooter(FirstFooter)
                                                                           : copy_->headerFooter(DefaultFooter);
    if (header)
        paintPart(painter, header, HeaderDistance);
    if (footer)
        paintPart(painter, footer, format.height - HeaderDistance - footer->size().height());

    PageNumberField::setCurrentPage(0);
    painter.restore();
}

void PagePainter::print(QPagedPaintDevice& device, double devicePerTwip, int copies, int first, int last) const
{
    const PageFormat& format = copy_->page();
    device.setPageSize(QPageSize(QSizeF(format.width / 20.0, format.height / 20.0), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    first = std::max(1, first);
    last = std::min(pageCount(), last);
    if (first > last || copies < 1)
        return;
    QPainter painter(&device);
    bool firstSheet = true;
    for (int copy = 1; copy <= copies; ++copy)
        for (int page = first; page <= last; ++page) {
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
        last = std::max(first, printer.toPage());
    }
    // The copies are made here, one after another; the printer must not repeat them.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    printer.setFullPage(true);
    painter.print(printer, printer.resolution() / TwipsPerInch, copies, first, last);
}

}  // namespace wordproc
