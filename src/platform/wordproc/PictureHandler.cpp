#include "platform/wordproc/PictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <cmath>

namespace wordproc {

namespace {

constexpr double FormatDpi = 96.0;  // picture sizes in formats count pixels of 96 to the inch
constexpr int ScaledCacheBytes = 96 << 20;
constexpr double MaxPictureSide = 100000;  // pixels of 96 to the inch: some 26 metres

// The picture as the part holds it, decoded the first time and kept decoded in the part.
QImage decoded(QTextDocument* doc, const QString& name)
{
    const QUrl url(name);
    const QVariant held = doc->resource(QTextDocument::ImageResource, url);
    if (held.userType() == QMetaType::QImage)
        return held.value<QImage>();
    QImage image;
    if (held.userType() == QMetaType::QByteArray)
        image.loadFromData(held.toByteArray());
    if (!image.isNull())
        doc->addResource(QTextDocument::ImageResource, url, image);
    return image;
}

QCache<QString, QImage>& scaledPictures()
{
    static QCache<QString, QImage> cache(ScaledCacheBytes);
    return cache;
}

}  // namespace

void PictureHandler::install(QTextDocument* part)
{
    static PictureHandler handler;
    part->documentLayout()->registerHandler(QTextFormat::ImageObject, &handler);
}

QSizeF PictureHandler::intrinsicSize(QTextDocument* doc, int, const QTextFormat& format)
{
    const QTextImageFormat f = format.toImageFormat();
    const QImage image = decoded(doc, f.name());
    QSizeF size;
    if (f.hasProperty(QTextFormat::ImageWidth) && f.hasProperty(QTextFormat::ImageHeight)) {
        size = QSizeF(f.width(), f.height());
    } else if (image.isNull()) {
        return {};
    } else if (f.hasProperty(QTextFormat::ImageWidth)) {
        size = QSizeF(f.width(), f.width() * image.height() / std::max(1, image.width()));
    } else if (f.hasProperty(QTextFormat::ImageHeight)) {
        size = QSizeF(f.height() * image.width() / std::max(1, image.height()), f.height());
    } else {
        size = image.size();
    }
    // A stored size that is no size at all (negative, endless, far beyond any sheet) shows
    // the picture as nothing rather than stretching the layout without end.
    const auto sane = [](double v) { return std::isfinite(v) && v >= 0 && v <= MaxPictureSide ? v : 0.0; };
    size = QSizeF(sane(size.width()), sane(size.height()));
    const QPaintDevice* device = doc->documentLayout()->paintDevice();
    return device ? size * (device->logicalDpiY() / FormatDpi) : size;
}

void PictureHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format)
{
    const QString name = format.toImageFormat().name();
    const QImage image = decoded(doc, name);
    if (image.isNull())
        return;
    const QSize shown = painter->transform().mapRect(rect).toAlignedRect().size();
    if (shown.isEmpty())
        return;
    if (shown.width() >= image.width() || shown.height() >= image.height()) {
        painter->drawImage(rect, image);
        return;
    }
    const QString key = name + QStringLiteral("@%1x%2").arg(shown.width()).arg(shown.height());
    QCache<QString, QImage>& cache = scaledPictures();
    const QImage* scaled = cache.object(key);
    if (!scaled) {
        auto* made = new QImage(image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const qsizetype bytes = made->sizeInBytes();
        cache.insert(key, made, int(std::min<qsizetype>(bytes, ScaledCacheBytes)));
        scaled = cache.object(key);
        if (!scaled)  // larger than the whole cache: drawn from the original
            return painter->drawImage(rect, image);
    }
    painter->drawImage(rect, *scaled);
}

}  // namespace wordproc
