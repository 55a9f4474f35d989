#include "platform/wordproc/Document.h"

#include "platform/wordproc/PageNumberField.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <stdexcept>
#include <utility>

namespace wordproc {

namespace {

const QByteArray Magic("WTXD");
constexpr int HashSize = 20;  // SHA-1
constexpr int MaxDepth = 8;   // tables inside table cells
constexpr int MaxTableCells = 100000;
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

enum Element : quint8 { BlockElement = 1, TableElement = 2 };

struct Corrupt : std::runtime_error {
    Corrupt() : std::runtime_error("damaged document") {}
};

// The index of the frame a format belongs to is the document's own bookkeeping, given anew
// when the text is built: it is neither written nor taken from the bytes.
QTextFormat stored(QTextFormat f)
{
    f.clearProperty(QTextFormat::ObjectIndex);
    return f;
}

// ---- writing ----

void writeFlow(QDataStream& out, QTextFrame::iterator begin, QTextFrame::iterator end);

void writeBlock(QDataStream& out, const QTextBlock& block)
{
    out << quint8(BlockElement) << stored(block.blockFormat()) << stored(block.charFormat());
    quint32 count = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        ++count;
    out << count;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        out << it.fragment().text() << stored(it.fragment().charFormat());
}

void writeTable(QDataStream& out, QTextTable* table)
{
    out << quint8(TableElement) << stored(table->format()) << qint32(table->rows()) << qint32(table->columns());
    std::vector<QTextTableCell> anchors;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                anchors.push_back(cell);
        }
    out << quint32(anchors.size());
    for (const QTextTableCell& cell : anchors) {
        out << qint32(cell.row()) << qint32(cell.column()) << qint32(cell.rowSpan()) << qint32(cell.columnSpan())
            << stored(cell.format());
        writeFlow(out, cell.begin(), cell.end());
    }
}

void writeFlow(QDataStream& out, QTextFrame::iterator begin, QTextFrame::iterator end)
{
    quint32 count = 0;
    for (auto it = begin; it != end; ++it)
        ++count;
    out << count;
    for (auto it = begin; it != end; ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(frame))
                writeTable(out, table);
            else  // frames other than tables are not made by this layer: their text as blocks
                throw std::logic_error("a frame that is not a table");
        } else {
            writeBlock(out, it.currentBlock());
        }
    }
}

void writePart(QDataStream& out, const QTextDocument* doc)
{
    out << doc->defaultFont().family() << doc->defaultFont().pointSizeF();
    writeFlow(out, doc->rootFrame()->begin(), doc->rootFrame()->end());
}

// ---- reading ----

class Reader {
public:
    Reader(QDataStream& in, qint64 size) : in_(in), size_(size) {}

    void check() const
    {
        if (in_.status() != QDataStream::Ok)
            throw Corrupt();
    }
    quint32 count()
    {
        quint32 n = 0;
        in_ >> n;
        check();
        // Every element takes bytes: a count beyond what is left is a lie.
        if (qint64(n) > size_ - in_.device()->pos())
            throw Corrupt();
        return n;
    }
    qint32 number(qint32 low, qint32 high)
    {
        qint32 v = 0;
        in_ >> v;
        check();
        if (v < low || v > high)
            throw Corrupt();
        return v;
    }
    QTextFormat format()
    {
        QTextFormat f;
        in_ >> f;
        check();
        return stored(f);
    }
    QString text()
    {
        QString s;
        in_ >> s;
        check();
        return s;
    }

    void readPart(QTextDocument* doc)
    {
        QString family = text();
        double size = 0;
        in_ >> size;
        check();
        QFont font(family);
        if (size > 0 && size < 2000)
            font.setPointSizeF(size);
        doc->setDefaultFont(font);
        QTextCursor cursor(doc);
        bool fresh = true;
        readFlow(cursor, fresh, 0);
    }

private:
    void readFlow(QTextCursor& cursor, bool& fresh, int depth)
    {
        if (depth > MaxDepth)
            throw Corrupt();
        const quint32 n = count();
        for (quint32 i = 0; i < n; ++i) {
            quint8 kind = 0;
            in_ >> kind;
            check();
            if (kind == BlockElement)
                readBlock(cursor, fresh);
            else if (kind == TableElement)
                readTable(cursor, fresh, depth);
            else
                throw Corrupt();
        }
    }

    void readBlock(QTextCursor& cursor, bool& fresh)
    {
        const QTextBlockFormat blockFormat = format().toBlockFormat();
        const QTextCharFormat charFormat = format().toCharFormat();
        if (fresh) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(charFormat);
        } else {
            cursor.insertBlock(blockFormat, charFormat);
        }
        fresh = false;
        const quint32 n = count();
        for (quint32 i = 0; i < n; ++i) {
            const QString t = text();
            const QTextCharFormat f = format().toCharFormat();
            // A paragraph separator inside a fragment would make blocks the container did
            // not describe.
            if (t.isEmpty() || t.contains(QChar::ParagraphSeparator) || t.contains(u'\n'))
                throw Corrupt();
            cursor.insertText(t, f);
        }
    }

    void readTable(QTextCursor& cursor, bool& fresh, int depth)
    {
        // Qt keeps a paragraph before every table; the container has it already.
        if (fresh)
            throw Corrupt();
        const QTextTableFormat tableFormat = format().toTableFormat();
        const qint32 rows = number(1, MaxTableCells);
        const qint32 columns = number(1, MaxTableCells);
        if (qint64(rows) * columns > MaxTableCells || qint64(rows) * columns > size_ - in_.device()->pos())
            throw Corrupt();
        QTextTable* table = cursor.insertTable(rows, columns, tableFormat);
        const quint32 cells = count();
        for (quint32 i = 0; i < cells; ++i) {
            const qint32 r = number(0, rows - 1);
            const qint32 c = number(0, columns - 1);
            const qint32 rowSpan = number(1, rows - r);
            const qint32 colSpan = number(1, columns - c);
            const QTextTableCellFormat cellFormat = format().toTableCellFormat();
            if (rowSpan > 1 || colSpan > 1)
                table->mergeCells(r, c, rowSpan, colSpan);
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                throw Corrupt();
            cell.setFormat(cellFormat);
            QTextCursor inCell = cell.firstCursorPosition();
            bool cellFresh = true;
            readFlow(inCell, cellFresh, depth + 1);
        }
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextCharacter);
        fresh = true;
    }

    QDataStream& in_;
    qint64 size_;
};

}  // namespace

int headerFooterIndex(int kind)
{
    switch (kind) {
    case DefaultHeader: return 0;
    case FirstHeader: return 1;
    case DefaultFooter: return 2;
    case FirstFooter: return 3;
    default: return -1;
    }
}

Document::Document(QObject* parent) : QObject(parent)
{
    body_ = makePart();
    adopt(body_);
}

Document::Document(Bare)
{
    body_ = makePart();
}

Document::~Document() = default;

QTextDocument* Document::makePart()
{
    auto* part = new QTextDocument(this);
    part->setUndoRedoEnabled(true);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(12);
    part->setDefaultFont(font);
    return part;
}

void Document::adopt(QTextDocument* part)
{
    part->setParent(this);
    PageNumberField::install(part);
    for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it)
        part->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    connect(part, &QTextDocument::contentsChanged, this, &Document::changed);
}

QTextDocument* Document::headerFooter(int kind) const
{
    const int i = headerFooterIndex(kind);
    return i < 0 ? nullptr : parts_[size_t(i)];
}

QTextDocument* Document::addHeaderFooter(int kind)
{
    const int i = headerFooterIndex(kind);
    if (i < 0)
        return nullptr;
    if (!parts_[size_t(i)]) {
        parts_[size_t(i)] = makePart();
        parts_[size_t(i)]->setDefaultFont(body_->defaultFont());
        adopt(parts_[size_t(i)]);
        emit changed();
    }
    return parts_[size_t(i)];
}

void Document::removeHeaderFooter(int kind)
{
    const int i = headerFooterIndex(kind);
    if (i < 0 || !parts_[size_t(i)])
        return;
    delete parts_[size_t(i)];
    parts_[size_t(i)] = nullptr;
    emit changed();
}

int Document::headerFooterSet() const
{
    int set = 0;
    for (int kind : {DefaultHeader, FirstHeader, DefaultFooter, FirstFooter})
        if (headerFooter(kind))
            set |= kind;
    return set;
}

void Document::setPage(const PageFormat& page)
{
    if (page == page_)
        return;
    page_ = page;
    emit changed();
}

QString Document::addPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (reader.read().isNull())
        return {};
    const QString name = QStringLiteral("picture:")
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    if (!pictures_.contains(name)) {
        pictures_.insert(name, bytes);
        body_->addResource(QTextDocument::ImageResource, QUrl(name), bytes);
        for (QTextDocument* part : parts_)
            if (part)
                part->addResource(QTextDocument::ImageResource, QUrl(name), bytes);
    }
    return name;
}

void Document::setDefaultFont(const QString& family, double pointSize)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    body_->setDefaultFont(font);
}

void Document::clear()
{
    const QSignalBlocker quiet(this);
    for (QTextDocument*& part : parts_) {
        delete part;
        part = nullptr;
    }
    pictures_.clear();
    body_->clear();
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(12);
    body_->setDefaultFont(font);
    page_ = PageFormat();
}

QByteArray Document::write() const
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << page_.marginLeft << page_.marginTop << page_.marginRight << page_.marginBottom << page_.height
            << page_.width;
        writePart(out, body_);
        const int set = headerFooterSet();
        out << quint8(set);
        for (int kind : {DefaultHeader, FirstHeader, DefaultFooter, FirstFooter})
            if (set & kind)
                writePart(out, headerFooter(kind));
        out << quint32(pictures_.size());
        for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it)
            out << it.key() << it.value();
    }
    QByteArray bytes = Magic;
    QDataStream head(&bytes, QIODevice::Append);
    head.setVersion(StreamVersion);
    head << FormatVersion << quint32(payload.size());
    bytes += payload;
    bytes += QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
    return bytes;
}

ReadResult Document::read(const QByteArray& bytes)
{
    if (!bytes.startsWith(Magic))
        return ReadResult::Foreign;
    constexpr int HeadSize = 4 + 2 + 4;
    if (bytes.size() < HeadSize + HashSize)
        return ReadResult::Damaged;
    QDataStream head(bytes.mid(4, 6));
    head.setVersion(StreamVersion);
    quint16 version = 0;
    quint32 length = 0;
    head >> version >> length;
    if (version > FormatVersion)
        return ReadResult::NewerVersion;
    if (version == 0 || qint64(length) != qint64(bytes.size()) - HeadSize - HashSize)
        return ReadResult::Damaged;
    const QByteArray payload = bytes.mid(HeadSize, int(length));
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha1) != bytes.right(HashSize))
        return ReadResult::Damaged;

    // Read into a document of its own, so that a failure leaves this one as it was; its
    // parts have no layout while they are filled, which would lay them out at every step.
    Document fresh{Bare{}};
    try {
        fresh.parse(payload);
    } catch (const Corrupt&) {
        return ReadResult::Damaged;
    }
    QTextDocument* old = body_;
    for (QTextDocument*& part : parts_) {
        delete part;
        part = nullptr;
    }
    body_ = std::exchange(fresh.body_, nullptr);
    parts_ = std::exchange(fresh.parts_, {});
    page_ = fresh.page_;
    pictures_ = fresh.pictures_;
    adopt(body_);
    for (QTextDocument* part : parts_)
        if (part)
            adopt(part);
    emit bodyReplaced();
    delete old;
    return ReadResult::Ok;
}

void Document::parse(const QByteArray& payload)
{
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(StreamVersion);
    Reader r(in, payload.size());
    PageFormat page;
    page.marginLeft = r.number(INT32_MIN, INT32_MAX);
    page.marginTop = r.number(INT32_MIN, INT32_MAX);
    page.marginRight = r.number(INT32_MIN, INT32_MAX);
    page.marginBottom = r.number(INT32_MIN, INT32_MAX);
    page.height = r.number(INT32_MIN, INT32_MAX);
    page.width = r.number(INT32_MIN, INT32_MAX);
    page_ = page;
    r.readPart(body_);
    quint8 set = 0;
    in >> set;
    r.check();
    if (set & ~0x0F)
        throw Corrupt();
    for (int kind : {DefaultHeader, FirstHeader, DefaultFooter, FirstFooter})
        if (set & kind) {
            QTextDocument* part = makePart();
            parts_[size_t(headerFooterIndex(kind))] = part;
            r.readPart(part);
        }
    const quint32 pictures = r.count();
    for (quint32 i = 0; i < pictures; ++i) {
        const QString name = r.text();
        QByteArray data;
        in >> data;
        r.check();
        pictures_.insert(name, data);
    }
    if (!in.atEnd())
        throw Corrupt();
    body_->clearUndoRedoStacks();
    for (QTextDocument* part : parts_)
        if (part)
            part->clearUndoRedoStacks();
}

}  // namespace wordproc
