#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

namespace wordproc {

// Draws the text's pictures. Each picture is decoded once per text part, and scaled to the
// size it is shown at once, not at every paint; a printer, which shows it larger than the
// screen, gets the picture's own pixels.
class PictureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The handler every text part's layout draws its pictures with.
    static void install(QTextDocument* part);

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;
};

}  // namespace wordproc
