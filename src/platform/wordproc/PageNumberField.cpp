#include "platform/wordproc/PageNumberField.h"

#include "platform/wordproc/Document.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

namespace wordproc {

namespace {
int paintedPage = 0;

// The field's font is the text's at its place: what its format leaves open comes from the
// part's own font, as for the characters around it. Digits alone belong to no script: for
// a font this computer lacks they would get the system's default face, not the one the
// text's letters get in its place, so the field takes the letters' face.
QFont fieldFont(QTextDocument* doc, const QTextFormat& format)
{
    QFont font = format.toCharFormat().font().resolve(doc->defaultFont());
    QTextLayout letters(QStringLiteral("x"), font, doc->documentLayout()->paintDevice());
    letters.beginLayout();
    letters.createLine();
    letters.endLayout();
    const QList<QGlyphRun> runs = letters.glyphRuns();
    if (!runs.isEmpty()) {
        const QString face = runs.front().rawFont().familyName();
        if (!face.isEmpty())
            font.setFamilies({face});
    }
    return font;
}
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
    const QFontMetricsF metrics(fieldFont(doc, format), doc->documentLayout()->paintDevice());
    // Room for three digits, so that the line does not move from page to page. The layout
    // stands an object on the baseline: as high as the digits rise above it.
    return QSizeF(metrics.horizontalAdvance(QStringLiteral("000")), metrics.ascent());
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
    QFont font = fieldFont(doc, format);
    const QPaintDevice* device = doc->documentLayout()->paintDevice();
    const double dpi = device ? device->logicalDpiY() : 96.0;
    font.setPixelSize(std::max(1, int(font.pointSizeF() * dpi / 72.0 + 0.5)));
    painter->setFont(font);
    painter->setPen(format.toCharFormat().foreground().style() == Qt::NoBrush
                        ? QPen(Qt::black)
                        : QPen(format.toCharFormat().foreground().color()));
    // On the line's baseline, the bottom of the object's place.
    painter->drawText(QPointF(rect.left(), rect.bottom()), textFor(page));
    painter->restore();
}

}  // namespace wordproc
