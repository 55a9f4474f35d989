#pragma once

#include "platform/wordproc/Document.h"

#include <QTextEdit>
#include <QWidget>

class QLabel;
class QPainter;

namespace wordproc {

class TextArea;
class HeaderArea;

// The editing surface: one document shown in a text area (normal view, or page view
// with the page's width and its page breaks), zoomed 10 to 400 %, with a ruler above it
// and a status bar (column, line, page): children of the editor until the owner takes them
// into its own layout. Editing a header or footer
// shows that part in the text area until the editor goes back to the body.
class Editor : public QWidget {
    Q_OBJECT
public:
    enum ViewMode { NormalView = 1, PageView = 2 };

    explicit Editor(QWidget* parent = nullptr);
    // The ruler and the status bar go with the editor, wherever the owner placed them.
    ~Editor() override;

    Document& document() { return doc_; }
    // Where the text is edited: the body's text area, or while a header or footer is
    // edited the area over its place on the page.
    QTextEdit* textArea() const;
    QTextEdit* headerArea() const;
    QWidget* ruler() const { return ruler_; }
    QWidget* statusBar() const { return status_; }

    int zoom() const { return zoom_; }
    // Values outside 10 to 400 are refused.
    bool setZoom(int percent);
    int viewMode() const { return viewMode_; }
    void setViewMode(int mode);
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on);
    void setStatusCaptions(const QString& column, const QString& line, const QString& page);

    // The page format of the document (twips); a change counts as a change of the text.
    PageFormat pageFormat() const { return doc_.page(); }
    void setPageFormat(const PageFormat& page);

    // Which header or footer is edited, 0 for the body. It is edited on its page; the page
    // stays in view and a click in the body, or Esc, goes back to the body.
    int activeHeaderFooter() const { return editing_; }
    void editHeaderFooter(int kind);
    void editBody();
    // A double click at a point of the body's view: enters the header or footer whose place
    // on its page that is. False when there is none.
    bool enterHeaderFooterAt(const QPoint& viewportPoint);
    // The page the edited header or footer stands on, 0 while none is edited.
    int headerPage() const { return headerPage_; }
    void placeHeaderArea();
    void paintHeaderFrame(QPainter& painter) const;

    // The caret at the start of the text and the view at the top of the first page, as a
    // text opens.
    void showStart();

    int currentPage() const;
    int pageCount() const;

    // The whole document in the container's bytes, and back: see Document.
    QByteArray save() const { return doc_.write(); }
    ReadResult load(const QByteArray& bytes);

signals:
    void changed();
    void headerFooterActivated(int kind);
    void headerFooterDeactivated();
    void positionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void updateStatus();
    QTextDocument* shown() const;
    void editHeaderFooterOn(int kind, int page);
    int bodyPage() const;

    Document doc_;
    TextArea* area_ = nullptr;
    HeaderArea* header_ = nullptr;
    int headerPage_ = 0;
    QWidget* ruler_ = nullptr;
    QWidget* status_ = nullptr;
    QLabel* statusLabels_[3] = {};
    QString captions_[3];
    int zoom_ = 100;
    int viewMode_ = NormalView;
    bool gridLines_ = true;
    int editing_ = 0;
};

}  // namespace wordproc
