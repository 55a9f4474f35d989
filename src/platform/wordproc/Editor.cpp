#include "platform/wordproc/Editor.h"

#include "platform/wordproc/PagePainter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace wordproc {

namespace {

constexpr double TwipsPerInch = 1440.0;

// Zooming lays the text out for a device of the screen's resolution times the zoom, so
// that fonts, pictures and tables grow together and the caret still finds its place.
QImage* zoomDevice(int dpi)
{
    static std::map<int, QImage> devices;
    auto it = devices.find(dpi);
    if (it == devices.end()) {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        it = devices.emplace(dpi, image).first;
    }
    return &it->second;
}

class Ruler : public QWidget {
public:
    Ruler(Editor* editor, QTextEdit* body) : QWidget(editor), editor_(editor), body_(body)
    {
        setObjectName(QStringLiteral("TXRuler"));
        setFixedHeight(22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const double pxPerTwip = logicalDpiX() * editor_->zoom() / 100.0 / TwipsPerInch;
        const PageFormat page = editor_->pageFormat();
        // The ruler stands over the page, wherever the view placed it.
        const double left = body_->viewport()->mapTo(editor_, QPoint(0, 0)).x() + page.marginLeft * pxPerTwip
            - body_->horizontalScrollBar()->value();
        const double textWidth = (page.width - page.marginLeft - page.marginRight) * pxPerTwip;
        p.fillRect(QRectF(left, 3, std::max(0.0, textWidth), height() - 6), Qt::white);
        p.setPen(Qt::black);
        for (int cm = 0; cm * 567 <= page.width - page.marginLeft; ++cm) {
            const double x = left + cm * 567 * pxPerTwip;
            p.drawLine(QPointF(x, height() - 6), QPointF(x, height() - 3));
            if (cm > 0 && pxPerTwip * 567 > 14)
                p.drawText(QRectF(x - 10, 3, 20, height() - 9), Qt::AlignCenter, QString::number(cm));
        }
    }

private:
    Editor* editor_;
    QTextEdit* body_;
};

}  // namespace

// A header or footer edited where it stands: over its place on the page in page view, over
// the top of the text in normal view. Esc goes back to the body.
class HeaderArea : public QTextEdit {
public:
    HeaderArea(Editor* editor, QWidget* parent) : QTextEdit(parent), editor_(editor)
    {
        setObjectName(QStringLiteral("txHeaderFooter"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAcceptRichText(true);
        setDocument(&idle_);
        hide();
    }
    // Nothing of the document stays shown once the editing ends.
    void release() { setDocument(&idle_); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            editor_->editBody();
            return;
        }
        QTextEdit::keyPressEvent(e);
    }

private:
    Editor* editor_;
    QTextDocument idle_;
};

// The text area: a text edit that marks where pages end in page view and draws the grid
// of tables without borders; neither reaches the printer.
class TextArea : public QTextEdit {
public:
    TextArea(Editor* editor) : QTextEdit(editor), editor_(editor) { setObjectName(QStringLiteral("txEdit")); }

    double pagePixelHeight = 0;  // the height of a page in page view, 0 in normal view
    double pageWidth = 0;        // the width of a page in page view
    double pxPerTwip = 0;

    // Qt's text edit gives its document an endless page whenever it lays it out again (on
    // every resize): the page view puts the page's height back, and centres the page.
    // The page view keeps its vertical scroll bar's place, so the margin is worked out once
    // from the room between the frame and that bar: the bar showing or hiding cannot take
    // it back (which would resize the area, and so on without end), and the horizontal bar
    // only changes the height.
    void keepPages()
    {
        const Qt::ScrollBarPolicy bar = pagePixelHeight > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
        if (verticalScrollBarPolicy() != bar)
            setVerticalScrollBarPolicy(bar);
        int margin = 0;
        if (pagePixelHeight > 0) {
            const QSizeF size(pageWidth, pagePixelHeight);
            if (document()->pageSize() != size)
                document()->setPageSize(size);
            const int room = viewport()->width() + viewportMargins().left() + viewportMargins().right();
            margin = std::max(0, int((room - pageWidth) / 2));
        }
        if (viewportMargins() != QMargins(margin, 0, margin, 0)) {
            setViewportMargins(margin, 0, margin, 0);
            // The horizontal range was worked out for the viewport the old margins left.
            const int wide = int(std::ceil(document()->documentLayout()->documentSize().width()));
            horizontalScrollBar()->setRange(0, std::max(0, wide - viewport()->width()));
            horizontalScrollBar()->setPageStep(viewport()->width());
        }
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        if (layout != followed_) {
            followed_ = layout;
            connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { reachLastPage(); });
        }
        reachLastPage();
    }

    // The text ends part way down its last page; the view goes on to that page's bottom.
    void reachLastPage()
    {
        if (pagePixelHeight <= 0)
            return;
        const int pages = std::max(1, document()->pageCount());
        const int total = int(std::ceil(pages * pagePixelHeight));
        QScrollBar* bar = verticalScrollBar();
        const int maximum = std::max(0, total - viewport()->height());
        if (bar->maximum() < maximum)
            bar->setRange(0, maximum);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QTextEdit::resizeEvent(e);
        keepPages();
    }
    // The viewport is also laid out anew without the area being resized (its frame shown
    // again, a scroll bar coming): the margin follows it, and finds itself unchanged.
    bool viewportEvent(QEvent* e) override
    {
        const bool handled = QTextEdit::viewportEvent(e);
        if (e->type() == QEvent::Resize && pagePixelHeight > 0)
            keepPages();
        return handled;
    }

    // The grey desk around the page.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Paint && viewportMargins().left() > 0) {
            QPainter p(this);
            p.fillRect(rect(), Qt::gray);
        }
        return QTextEdit::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        const int blocks = document()->blockCount();
        QTextEdit::keyPressEvent(e);
        // A page break belongs to the paragraph that starts the page: the new paragraph of a
        // split does not start yet another one.
        if (document()->blockCount() == blocks + 1) {
            QTextCursor c = textCursor();
            const QTextBlock previous = c.block().previous();
            if (previous.isValid() && c.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore
                && previous.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
                QTextBlockFormat f = c.blockFormat();
                f.setPageBreakPolicy(f.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
                c.joinPreviousEditBlock();
                c.setBlockFormat(f);
                c.endEditBlock();
            }
        }
    }

    // A pasted picture becomes one of the document's own, as an inserted one is; pasted
    // HTML gets no picture, style sheet or frame that would be fetched from disk or network.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source->hasImage()) {
            const QImage image = qvariant_cast<QImage>(source->imageData());
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.isNull() && image.save(&buffer, "PNG")) {
                const QString name = editor_->document().addPicture(bytes);
                if (!name.isEmpty()) {
                    QTextImageFormat f;
                    f.setName(name);
                    textCursor().insertImage(f);
                    ensureCursorVisible();
                    return;
                }
            }
        }
        if (source->hasHtml() && acceptRichText()) {
            static const QRegularExpression tags(QStringLiteral("<(img|link|object|embed|iframe)\\b[^>]*>"),
                                                 QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression urls(QStringLiteral("url\\s*\\([^)]*\\)"),
                                                 QRegularExpression::CaseInsensitiveOption);
            QString html = source->html();
            html.remove(tags);
            html.remove(urls);
            textCursor().insertFragment(QTextDocumentFragment::fromHtml(html));
            ensureCursorVisible();
            return;
        }
        QTextEdit::insertFromMimeData(source);
    }

    void paintEvent(QPaintEvent* e) override
    {
        QTextEdit::paintEvent(e);
        QPainter p(viewport());
        const int dy = verticalScrollBar()->value();
        const int dx = horizontalScrollBar()->value();
        if (editor_->gridLines())
            paintGrid(p, dx, dy);
        editor_->paintHeaderFrame(p);
        if (pagePixelHeight <= 0)
            return;
        // The pages as the printer gets them: the same headers, footers and frames, drawn
        // by the same painter at the screen's zoom.
        p.translate(-dx, -dy);
        const int firstPage = int(dy / pagePixelHeight) + 1;
        const int lastPage = int((dy + viewport()->height()) / pagePixelHeight) + 1;
        const double pageWidth = editor_->pageFormat().width * pxPerTwip;
        for (int page = firstPage; page <= lastPage; ++page) {
            paintPageDecorations(p, editor_->document(), page, pxPerTwip);
            p.setPen(QPen(Qt::darkGray, 2));
            const double bottom = page * pagePixelHeight;
            p.drawLine(QPointF(0, bottom), QPointF(pageWidth, bottom));
        }
        p.fillRect(QRectF(pageWidth, dy, std::max(0.0, viewport()->width() + dx - pageWidth), viewport()->height()),
                   Qt::gray);
    }

    // A double click on the header's or footer's place on a page enters it; while one is
    // edited, a click in the body leaves it.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (editor_->activeHeaderFooter() != 0)
            editor_->editBody();
        else if (editor_->enterHeaderFooterAt(e->position().toPoint()))
            return;
        QTextEdit::mouseDoubleClickEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (editor_->activeHeaderFooter() != 0)
            editor_->editBody();
        QTextEdit::mousePressEvent(e);
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QTextEdit::scrollContentsBy(dx, dy);
        editor_->placeHeaderArea();
    }

private:
    QAbstractTextDocumentLayout* followed_ = nullptr;

    void paintGrid(QPainter& p, int dx, int dy)
    {
        p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        for (QTextFrame* frame : document()->rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table || table->format().border() > 0)
                continue;
            // Each cell's text, then every cell of a row as high as the row's highest.
            std::vector<QRectF> boxes(size_t(table->rows() * table->columns()));
            std::vector<std::pair<double, double>> rows(size_t(table->rows()), {1e300, -1e300});
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    QRectF box = layout->blockBoundingRect(cell.firstCursorPosition().block());
                    box = box.united(layout->blockBoundingRect(cell.lastCursorPosition().block()));
                    boxes[size_t(r * table->columns() + c)] = box;
                    if (cell.rowSpan() == 1) {
                        rows[size_t(r)].first = std::min(rows[size_t(r)].first, box.top());
                        rows[size_t(r)].second = std::max(rows[size_t(r)].second, box.bottom());
                    }
                }
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    QRectF box = boxes[size_t(r * table->columns() + c)];
                    if (box.isNull())
                        continue;
                    const int lastRow = r + table->cellAt(r, c).rowSpan() - 1;
                    if (rows[size_t(r)].first < box.top())
                        box.setTop(rows[size_t(r)].first);
                    if (rows[size_t(lastRow)].second > box.bottom())
                        box.setBottom(rows[size_t(lastRow)].second);
                    p.drawRect(box.translated(-dx, -dy));
                }
        }
    }

    Editor* editor_;
};

Editor::Editor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wordprocEditor"));
    area_ = new TextArea(this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area_);
    area_->setDocument(doc_.body());
    area_->setAcceptRichText(true);
    ruler_ = new Ruler(this, area_);
    header_ = new HeaderArea(this, area_->viewport());
    status_ = new QWidget(this);
    status_->setObjectName(QStringLiteral("txStatus"));
    auto* row = new QHBoxLayout(status_);
    row->setContentsMargins(4, 1, 4, 1);
    for (QLabel*& label : statusLabels_) {
        label = new QLabel(status_);
        row->addWidget(label);
    }
    row->addStretch(1);
    status_->setFixedHeight(status_->sizeHint().height());

    connect(&doc_, &Document::changed, this, &Editor::changed);
    // A document read from its bytes comes with a body of its own: laid out for this view
    // before the text area takes it.
    connect(&doc_, &Document::bodyReplaced, this, [this] {
        editing_ = 0;
        header_->hide();
        header_->release();
        relayout();
        area_->setDocument(doc_.body());
        relayout();
    });
    // A selection made without moving the caret (select all at the end of the text) is a
    // change of position for whoever follows the caret.
    for (QTextEdit* surface : {static_cast<QTextEdit*>(area_), static_cast<QTextEdit*>(header_)})
        for (auto signal : {&QTextEdit::cursorPositionChanged, &QTextEdit::selectionChanged})
            connect(surface, signal, this, [this] {
                updateStatus();
                emit positionChanged();
            });
    // A header growing or shrinking as it is typed keeps to its place (a footer grows upwards).
    connect(header_, &QTextEdit::textChanged, this, &Editor::placeHeaderArea);
    area_->viewport()->installEventFilter(this);
    relayout();
    updateStatus();
}

Editor::~Editor()
{
    // Nothing of the editor is called back while its parts go: the text area's viewport
    // and the header's area still send events and signals while they are destroyed.
    area_->viewport()->removeEventFilter(this);
    disconnect(area_, nullptr, this, nullptr);
    disconnect(header_, nullptr, this, nullptr);
    // Before the document they show goes.
    delete ruler_;
    ruler_ = nullptr;
    delete status_;
    status_ = nullptr;
    delete area_;
    area_ = nullptr;
}

QTextEdit* Editor::textArea() const
{
    if (editing_ != 0)
        return header_;
    return area_;
}

QTextEdit* Editor::headerArea() const
{
    return header_;
}

QTextDocument* Editor::shown() const
{
    return area_->document();
}

bool Editor::setZoom(int percent)
{
    if (percent < 10 || percent > 400)
        return false;
    zoom_ = percent;
    relayout();
    return true;
}

void Editor::setViewMode(int mode)
{
    viewMode_ = mode == PageView ? PageView : NormalView;
    relayout();
}

void Editor::setGridLines(bool on)
{
    gridLines_ = on;
    area_->viewport()->update();
}

void Editor::setStatusCaptions(const QString& column, const QString& line, const QString& page)
{
    captions_[0] = column;
    captions_[1] = line;
    captions_[2] = page;
    updateStatus();
}

void Editor::setPageFormat(const PageFormat& page)
{
    doc_.setPage(page);
    relayout();
}

void Editor::relayout()
{
    const int dpi = std::max(1, int(std::lround(logicalDpiY() * zoom_ / 100.0)));
    const double pxPerTwip = dpi / TwipsPerInch;
    const PageFormat& page = doc_.page();
    for (QTextDocument* part : {doc_.body(), doc_.headerFooter(DefaultHeader), doc_.headerFooter(FirstHeader),
                                doc_.headerFooter(DefaultFooter), doc_.headerFooter(FirstFooter)}) {
        if (!part || part->documentLayout()->paintDevice() == zoomDevice(dpi))
            continue;
        part->documentLayout()->setPaintDevice(zoomDevice(dpi));
        // Qt's layout keeps what it measured for the former device until told: in normal
        // view nothing else would lay the text out at the new zoom. No change of the text.
        const QSignalBlocker quietPart(part);
        part->markContentsDirty(0, part->characterCount());
    }
    QTextDocument* body = doc_.body();
    // Laying out is no change of the text: the document's signals stay quiet meanwhile.
    const QSignalBlocker quiet(body);
    const bool modified = body->isModified();
    if (viewMode_ == PageView) {
        area_->setLineWrapMode(QTextEdit::FixedPixelWidth);
        area_->setLineWrapColumnOrWidth(std::max(1, int(page.width * pxPerTwip)));
        QTextFrameFormat root = body->rootFrame()->frameFormat();
        // Format lengths count pixels of 96 to the inch, scaled by the layout to its device.
        root.setLeftMargin(page.marginLeft / 15.0);
        root.setRightMargin(page.marginRight / 15.0);
        root.setTopMargin(page.marginTop / 15.0);
        root.setBottomMargin(page.marginBottom / 15.0);
        body->rootFrame()->setFrameFormat(root);
        body->setPageSize(QSizeF(std::max(1, page.width) * pxPerTwip, std::max(1, page.height) * pxPerTwip));
        for (int kind : {DefaultHeader, FirstHeader, DefaultFooter, FirstFooter})
            if (QTextDocument* part = doc_.headerFooter(kind)) {
                const QSignalBlocker quietPart(part);
                part->setDocumentMargin(0);
                part->setTextWidth(std::max(1, page.width - page.marginLeft - page.marginRight) * pxPerTwip);
            }
        area_->pagePixelHeight = std::max(1, page.height) * pxPerTwip;
        area_->pageWidth = std::max(1, page.width) * pxPerTwip;
        header_->setLineWrapMode(QTextEdit::FixedPixelWidth);
        header_->setLineWrapColumnOrWidth(std::max(1, int((page.width - page.marginLeft - page.marginRight) * pxPerTwip)));
    } else {
        body->setDocumentMargin(4);
        area_->setLineWrapMode(QTextEdit::WidgetWidth);
        area_->pagePixelHeight = 0;
        header_->setLineWrapMode(QTextEdit::WidgetWidth);
    }
    area_->pxPerTwip = pxPerTwip;
    area_->keepPages();
    placeHeaderArea();
    body->setModified(modified);
    area_->viewport()->update();
    ruler_->update();
    updateStatus();
}

void Editor::editHeaderFooter(int kind)
{
    editHeaderFooterOn(kind, 0);
}

void Editor::editHeaderFooterOn(int kind, int page)
{
    QTextDocument* part = doc_.addHeaderFooter(kind);
    if (!part)
        return;
    if (page <= 0) {
        // The first page's kinds stand on page 1; the default ones on the caret's page, or
        // on page 2 when page 1 has a first page's one of its own.
        const bool footer = kind == DefaultFooter || kind == FirstFooter;
        page = kind == FirstHeader || kind == FirstFooter ? 1 : bodyPage();
        if (page == 1 && doc_.headerFooter(footer ? FirstFooter : FirstHeader))
            page = 2;
    }
    editing_ = kind;
    headerPage_ = page;
    header_->setDocument(part);
    relayout();
    header_->show();
    placeHeaderArea();
    const QRect placed = header_->geometry();
    if (area_->pagePixelHeight > 0 && (placed.top() < 0 || placed.bottom() > area_->viewport()->height())) {
        QScrollBar* bar = area_->verticalScrollBar();
        bar->setValue(bar->value() + placed.top() - area_->viewport()->height() / 4);
    }
    header_->setFocus();
    area_->viewport()->update();
    updateStatus();
    emit headerFooterActivated(kind);
}

void Editor::editBody()
{
    if (editing_ == 0)
        return;
    editing_ = 0;
    headerPage_ = 0;
    header_->hide();
    header_->release();
    relayout();
    area_->setFocus();
    emit headerFooterDeactivated();
}

bool Editor::enterHeaderFooterAt(const QPoint& at)
{
    if (area_->pagePixelHeight <= 0)
        return false;
    const double y = at.y() + area_->verticalScrollBar()->value();
    const int page = int(y / area_->pagePixelHeight) + 1;
    const double onPage = y - (page - 1) * area_->pagePixelHeight;
    const PageFormat& format = doc_.page();
    const double px = area_->pxPerTwip;
    int kind = 0;
    if (onPage < format.marginTop * px)
        kind = headerFooterShown(doc_, false, page);
    else if (onPage > area_->pagePixelHeight - format.marginBottom * px)
        kind = headerFooterShown(doc_, true, page);
    if (kind == 0)
        return false;
    editHeaderFooterOn(kind, page);
    return true;
}

void Editor::placeHeaderArea()
{
    if (editing_ == 0)
        return;
    QTextDocument* part = doc_.headerFooter(editing_);
    if (!part)
        return;
    const int line = QFontMetrics(part->defaultFont()).height();
    const int height = std::max(line, int(std::ceil(part->size().height())));
    QRect r;
    if (area_->pagePixelHeight > 0) {
        const QPointF origin = headerFooterOrigin(doc_, editing_, headerPage_, area_->pxPerTwip);
        const PageFormat& format = doc_.page();
        const int width = int(std::max(1, format.width - format.marginLeft - format.marginRight) * area_->pxPerTwip);
        r = QRect(int(origin.x()) - area_->horizontalScrollBar()->value(),
                  int(origin.y()) - area_->verticalScrollBar()->value(), width, height);
        if (editing_ == DefaultFooter || editing_ == FirstFooter)
            r.moveBottom(int(origin.y() + part->size().height()) - area_->verticalScrollBar()->value());
    } else {
        r = QRect(0, 0, area_->viewport()->width(), height);
    }
    header_->setGeometry(r);
    area_->viewport()->update();
}

void Editor::paintHeaderFrame(QPainter& p) const
{
    if (editing_ == 0 || !header_->isVisible())
        return;
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(header_->geometry().adjusted(-3, -3, 2, 2));
}

int Editor::bodyPage() const
{
    if (area_->pagePixelHeight <= 0)
        return 1;
    const QRectF caret = area_->cursorRect();
    return int((caret.top() + area_->verticalScrollBar()->value()) / area_->pagePixelHeight) + 1;
}

void Editor::showStart()
{
    editBody();
    // The caret takes the format of the text it stands in; an empty text keeps the one it
    // was given for what is typed first.
    if (!doc_.body()->isEmpty())
        area_->setTextCursor(QTextCursor(doc_.body()));
    area_->verticalScrollBar()->setValue(0);
    area_->horizontalScrollBar()->setValue(0);
    updateStatus();
}

int Editor::currentPage() const
{
    if (editing_ != 0)
        return std::max(1, headerPage_);
    return bodyPage();
}

int Editor::pageCount() const
{
    if (area_->pagePixelHeight > 0)
        return std::max(1, doc_.body()->pageCount());
    return PagePainter(doc_).pageCount();
}

ReadResult Editor::load(const QByteArray& bytes)
{
    editBody();
    return doc_.read(bytes);
}

void Editor::updateStatus()
{
    const QTextCursor c = textArea()->textCursor();
    const int values[3] = {c.positionInBlock() + 1, c.blockNumber() + 1, currentPage()};
    for (int i = 0; i < 3; ++i)
        statusLabels_[i]->setText(captions_[i] + QStringLiteral(": ") + QString::number(values[i]));
}

bool Editor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && area_ && watched == area_->viewport() && ruler_)
        ruler_->update();
    return QWidget::eventFilter(watched, event);
}

}  // namespace wordproc
