#include "platform/wordproc/PageNumberField.h"

#include "platform/wordproc/Document.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace wordproc {

namespace {
int paintedPage = 0;
}

void PageNumberField::install(QTextDocument* doc)
{
    auto* field = new PageNumberField(doc);
    doc->documentLayout()->registerHandler(PageNumberFieldType, field);
    // A layout made anew (a paint device set on a clone) must know the field again.
    QObject::connect(doc, &QTextDocument::documentLayoutChanged, field,
                     [doc, field] { doc->documentLayout()->registerHandler(PageNumberFieldType, field); });
}

void PageNumberField::insert(QTextCursor& cursor)
{
    QTextCharFormat format = cursor.charFormat();
    format.setObjectType(PageNumberFieldType);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void PageNumberField::setCurrentPage(int page)
{
    paintedPage = page;
}

int PageNumberField::currentPage()
{
    return paintedPage;
}

QString PageNumberField::textFor(int page)
{
    return QString::number(page);
}

QSizeF PageNumberField::intrinsicSize(QTextDocument* doc, int, const QTextFormat& format)
{
    const QFontMetricsF metrics(format.toCharFormat().font(), doc->documentLayout()->paintDevice());
    // Room for three digits, so that the line does not move from page to page.
    return QSizeF(metrics.horizontalAdvance(QStringLiteral("000")), metrics.height());
}

void PageNumberField::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                                 const QTextFormat& format)
{
    int page = paintedPage;
    if (page <= 0) {
        const qreal height = doc->pageSize().height();
        page = height > 0 ? int(rect.top() / height) + 1 : 1;
    }
    painter->save();
    // The number in the size the layout measured the text with, whatever the painter's
    // device (the screen at its zoom, the printer in twips).
    QFont font = format.toCharFormat().font();
    const QPaintDevice* device = doc->documentLayout()->paintDevice();
    const double dpi = device ? device->logicalDpiY() : 96.0;
    font.setPixelSize(std::max(1, int(font.pointSizeF() * dpi / 72.0 + 0.5)));
    painter->setFont(font);
    painter->setPen(format.toCharFormat().foreground().style() == Qt::NoBrush
                        ? QPen(Qt::black)
                        : QPen(format.toCharFormat().foreground().color()));
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignBottom, textFor(page));
    painter->restore();
}

}  // namespace wordproc
