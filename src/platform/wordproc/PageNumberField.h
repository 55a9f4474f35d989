#pragma once

#include <QObject>
#include <QSizeF>
#include <QTextObjectInterface>

class QTextCursor;
class QTextDocument;

namespace wordproc {

// The page-number field: one character of the text that shows the number of the page on
// which it is drawn. The page painter says which page it draws; without one (an editor
// that shows the text as one long page) the number comes from where the field lies on a
// paginated document, else 1.
class PageNumberField : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static void install(QTextDocument* doc);
    static void insert(QTextCursor& cursor);

    // The page being painted, 0 for none; the painter sets it around each page.
    static void setCurrentPage(int page);
    static int currentPage();

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

private:
    using QObject::QObject;
    static QString textFor(int page);
};

}  // namespace wordproc
