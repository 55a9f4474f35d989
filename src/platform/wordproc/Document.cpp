#include "platform/wordproc/Document.h"

#include "platform/wordproc/PageNumberField.h"
#include "platform/wordproc/PictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QPen>
#include <QTextLength>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace wordproc {

namespace {

const QByteArray Magic("WTXD");
constexpr int HashSize = 20;  // SHA-1
constexpr int MaxDepth = 8;   // tables inside table cells
constexpr int MaxTableCells = 100000;
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

constexpr int MaxValueDepth = 2;  // a list of values inside a format's value
constexpr int MaxDashes = 64;     // entries of a line's dash pattern

enum Element : quint8 { BlockElement = 1, TableElement = 2, ListBlockElement = 3 };

struct Corrupt : std::runtime_error {
    Corrupt() : std::runtime_error("damaged document") {}
};

const QByteArray TextLengthListName("QList<QTextLength>");

// The kinds of value a format keeps that the container takes. Anything else (a picture
// inside a brush, a gradient, a value Qt cannot write back) is left out when writing and
// refused when reading, so that what is written can always be read.
bool storable(const QVariant& v, int depth = 0)
{
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QColor:
    case QMetaType::QTextLength:
        return true;
    case QMetaType::QBrush:
        return v.value<QBrush>().style() <= Qt::DiagCrossPattern;
    case QMetaType::QPen:
        return v.value<QPen>().brush().style() <= Qt::DiagCrossPattern && v.value<QPen>().dashPattern().size() <= MaxDashes;
    case QMetaType::QVariantList:
        if (depth >= MaxValueDepth)
            return false;
        for (const QVariant& item : v.toList())
            if (!storable(item, depth + 1))
                return false;
        return true;
    default:
        return v.metaType() == QMetaType::fromType<QList<QTextLength>>();
    }
}

// The index of the frame a format belongs to is the document's own bookkeeping, given anew
// when the text is built: it is neither written nor taken from the bytes.
QTextFormat stored(QTextFormat f)
{
    f.clearProperty(QTextFormat::ObjectIndex);
    const QMap<int, QVariant> properties = f.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (!storable(it.value()))
            f.clearProperty(it.key());
    return f;
}

// Walks a format in the stream's encoding without building it, so that nothing Qt would
// read without bounds (values nested without end, pictures inside brushes, types it does
// not know) reaches Qt's own reading. Throws on anything storable() does not take.
class FormatCheck {
public:
    explicit FormatCheck(QDataStream& in) : in_(in) {}

    void format()
    {
        qint32 type = 0;
        quint32 count = 0;
        in_ >> type >> count;
        ok();
        if (count > quint32(remaining() / 9))  // a key, a type and a null flag at least
            throw Corrupt();
        for (quint32 i = 0; i < count; ++i) {
            qint32 key = 0;
            in_ >> key;
            value(0);
        }
    }

private:
    void ok() const
    {
        if (in_.status() != QDataStream::Ok)
            throw Corrupt();
    }
    qint64 remaining() const { return in_.device()->size() - in_.device()->pos(); }
    void skip(qint64 bytes)
    {
        if (bytes > remaining() || in_.skipRawData(int(bytes)) != bytes)
            throw Corrupt();
    }
    quint32 count(qint64 least)
    {
        quint32 n = 0;
        in_ >> n;
        ok();
        if (qint64(n) * least > remaining())
            throw Corrupt();
        return n;
    }
    void string()
    {
        const quint32 bytes = count(1);
        if (bytes == 0xFFFFFFFF)  // a null string
            return;
        if (bytes % 2)
            throw Corrupt();
        skip(bytes);
    }
    void brush()
    {
        quint8 style = 0;
        in_ >> style;
        ok();
        if (style > Qt::DiagCrossPattern)
            throw Corrupt();
        skip(11 + 9 * 8);  // the colour, then the transform's nine numbers
    }

    void value(int depth)
    {
        quint32 type = 0;
        qint8 isNull = 0;
        in_ >> type >> isNull;
        ok();
        if (type == QMetaType::User) {
            quint32 length = 0;
            in_ >> length;
            ok();
            if (length != quint32(TextLengthListName.size() + 1))
                throw Corrupt();
            QByteArray name(int(length), Qt::Uninitialized);
            if (in_.readRawData(name.data(), int(length)) != int(length) || name.chopped(1) != TextLengthListName
                || !name.endsWith('\0'))
                throw Corrupt();
            skip(qint64(count(12)) * 12);
            return;
        }
        switch (type) {
        case QMetaType::UnknownType: return;
        case QMetaType::Bool: skip(1); return;
        case QMetaType::Int:
        case QMetaType::UInt: skip(4); return;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double: skip(8); return;
        case QMetaType::QString: string(); return;
        case QMetaType::QStringList: {
            const quint32 n = count(4);
            for (quint32 i = 0; i < n; ++i)
                string();
            return;
        }
        case QMetaType::QColor: skip(11); return;
        case QMetaType::QTextLength: skip(12); return;
        case QMetaType::QBrush: brush(); return;
        case QMetaType::QPen: {
            skip(2 + 1 + 8);  // style, cosmetic, width
            brush();
            skip(8);  // miter limit
            const quint32 dashes = count(8);
            if (dashes > MaxDashes)
                throw Corrupt();
            skip(qint64(dashes) * 8 + 8 + 1);  // the dashes, their offset, the default width
            return;
        }
        case QMetaType::QVariantList: {
            if (depth >= MaxValueDepth)
                throw Corrupt();
            const quint32 n = count(5);
            for (quint32 i = 0; i < n; ++i)
                value(depth + 1);
            return;
        }
        default: throw Corrupt();
        }
    }

    QDataStream& in_;
};

// ---- writing ----

// The lists of a part by the order of their first paragraph; a paragraph names its list by
// that number.
using ListNumbers = std::map<const QTextList*, quint32>;

ListNumbers listsOf(const QTextDocument* doc)
{
    ListNumbers lists;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (const QTextList* list = b.textList())
            lists.emplace(list, quint32(lists.size()));
    return lists;
}

class Writer {
public:
    Writer(QDataStream& out, const ListNumbers& lists) : out_(out), lists_(lists) {}

    void flow(QTextFrame::iterator begin, QTextFrame::iterator end)
    {
        quint32 count = 0;
        for (auto it = begin; it != end; ++it)
            ++count;
        out_ << count;
        for (auto it = begin; it != end; ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(frame))
                    this->table(table);
                else  // frames other than tables are not made by this layer
                    throw std::logic_error("a frame that is not a table");
            } else {
                block(it.currentBlock());
            }
        }
    }

private:
    void block(const QTextBlock& block)
    {
        if (const QTextList* list = block.textList())
            out_ << quint8(ListBlockElement) << lists_.at(list);
        else
            out_ << quint8(BlockElement);
        out_ << stored(block.blockFormat()) << stored(block.charFormat());
        quint32 count = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            ++count;
        out_ << count;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            out_ << it.fragment().text() << stored(it.fragment().charFormat());
    }

    void table(QTextTable* table)
    {
        out_ << quint8(TableElement) << stored(table->format()) << qint32(table->rows()) << qint32(table->columns());
        std::vector<QTextTableCell> anchors;
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() == r && cell.column() == c)
                    anchors.push_back(cell);
            }
        out_ << quint32(anchors.size());
        for (const QTextTableCell& cell : anchors) {
            out_ << qint32(cell.row()) << qint32(cell.column()) << qint32(cell.rowSpan()) << qint32(cell.columnSpan())
                 << stored(cell.format());
            flow(cell.begin(), cell.end());
        }
    }

    QDataStream& out_;
    const ListNumbers& lists_;
};

void writePart(QDataStream& out, const QTextDocument* doc, std::uint16_t version)
{
    out << doc->defaultFont().family() << doc->defaultFont().pointSizeF();
    const ListNumbers lists = listsOf(doc);
    if (version >= 2) {
        std::vector<const QTextList*> inOrder(lists.size());
        for (const auto& [list, number] : lists)
            inOrder[number] = list;
        out << quint32(inOrder.size());
        for (const QTextList* list : inOrder)
            out << stored(list->format());
    }
    Writer(out, lists).flow(doc->rootFrame()->begin(), doc->rootFrame()->end());
}

// ---- reading ----

// The largest sheet the page setup gives, in twips.
constexpr std::int32_t MaxSheetWidth = 16383;
constexpr std::int32_t MaxSheetHeight = 32767;

// A paragraph's, table's or cell's measures as they can stand on a page: a number, not
// below zero where only a size means something, and not beyond the largest sheet (format
// lengths count pixels of 96 to the inch, 15 twips each; the frame lines count twips).
// Anything else is damage, which laid out would run the page count over. The largest
// sheet, not the text's own: a page made smaller after a wide margin was set must not
// make the stored text unreadable.
class MeasureCheck {
public:
    static bool fits(const QTextFormat& f)
    {
        constexpr double Wide = MaxSheetWidth / 15.0;
        constexpr double High = MaxSheetHeight / 15.0;
        // Levels of indent, 40 pixels each as Qt lays them out.
        constexpr double Levels = Wide / 40.0;
        struct Range {
            int property;
            double low;
            double high;
        };
        static const Range ranges[] = {
            {QTextFormat::BlockLeftMargin, 0, Wide},
            {QTextFormat::BlockRightMargin, 0, Wide},
            {QTextFormat::BlockTopMargin, 0, High},
            {QTextFormat::BlockBottomMargin, 0, High},
            {QTextFormat::TextIndent, -Wide, Wide},
            {QTextFormat::BlockIndent, 0, Levels},
            {QTextFormat::LineHeight, 0, High},
            {QTextFormat::ListIndent, 0, Levels},
            {FrameLineWidthProperty, 0, MaxSheetWidth},
            {FrameDistanceProperty, 0, MaxSheetWidth},
            {QTextFormat::FrameBorder, 0, Wide},
            {QTextFormat::FrameMargin, 0, Wide},
            {QTextFormat::FramePadding, 0, Wide},
            {QTextFormat::FrameLeftMargin, 0, Wide},
            {QTextFormat::FrameRightMargin, 0, Wide},
            {QTextFormat::FrameTopMargin, 0, High},
            {QTextFormat::FrameBottomMargin, 0, High},
            {QTextFormat::TableCellSpacing, 0, Wide},
            {QTextFormat::TableCellPadding, 0, Wide},
            {QTextFormat::TableCellLeftPadding, 0, Wide},
            {QTextFormat::TableCellRightPadding, 0, Wide},
            {QTextFormat::TableCellTopPadding, 0, High},
            {QTextFormat::TableCellBottomPadding, 0, High},
            {QTextFormat::TableCellLeftBorder, 0, Wide},
            {QTextFormat::TableCellRightBorder, 0, Wide},
            {QTextFormat::TableCellTopBorder, 0, High},
            {QTextFormat::TableCellBottomBorder, 0, High},
        };
        for (const Range& r : ranges)
            if (f.hasProperty(r.property) && !number(f.property(r.property), r.low, r.high))
                return false;
        if (f.hasProperty(QTextFormat::FrameWidth) && !length(f.property(QTextFormat::FrameWidth), Wide))
            return false;
        if (f.hasProperty(QTextFormat::FrameHeight) && !length(f.property(QTextFormat::FrameHeight), High))
            return false;
        if (f.hasProperty(QTextFormat::TableColumnWidthConstraints)) {
            // Read back from the bytes, the widths come as a list of values.
            const QVariant widths = f.property(QTextFormat::TableColumnWidthConstraints);
            QVariantList each;
            if (widths.metaType() == QMetaType::fromType<QList<QTextLength>>()) {
                for (const QTextLength& w : widths.value<QList<QTextLength>>())
                    each << QVariant::fromValue(w);
            } else if (widths.metaType() == QMetaType::fromType<QVariantList>()) {
                each = widths.toList();
            } else {
                return false;
            }
            for (const QVariant& w : each)
                if (!length(w, Wide))
                    return false;
        }
        return true;
    }

private:
    static bool number(const QVariant& v, double low, double high)
    {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && std::isfinite(d) && d >= low && d <= high;
    }
    static bool length(const QVariant& v, double high)
    {
        if (v.metaType() != QMetaType::fromType<QTextLength>())
            return false;
        const QTextLength l = v.value<QTextLength>();
        switch (l.type()) {
        case QTextLength::VariableLength: return true;
        case QTextLength::FixedLength: return number(l.rawValue(), 0, high);
        case QTextLength::PercentageLength: return number(l.rawValue(), 0, 100);
        }
        return false;
    }
};


class Reader {
public:
    Reader(QDataStream& in, qint64 size, std::uint16_t version) : in_(in), size_(size), version_(version) {}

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
        const qint64 start = in_.device()->pos();
        FormatCheck(in_).format();
        if (!in_.device()->seek(start))
            throw Corrupt();
        QTextFormat f;
        in_ >> f;
        check();
        if (!MeasureCheck::fits(f))
            throw Corrupt();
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
        listFormats_.clear();
        lists_.clear();
        if (version_ >= 2) {
            const quint32 n = count();
            for (quint32 i = 0; i < n; ++i) {
                const QTextFormat f = format();
                if (!f.isListFormat())
                    throw Corrupt();
                listFormats_.push_back(f.toListFormat());
            }
            lists_.assign(listFormats_.size(), nullptr);
        }
        QTextCursor cursor(doc);
        bool fresh = true;
        readFlow(cursor, fresh, 0);
        // A list no paragraph belongs to would not come back when written again.
        for (QTextList* list : lists_)
            if (!list)
                throw Corrupt();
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
                readBlock(cursor, fresh, -1);
            else if (kind == ListBlockElement && version_ >= 2)
                readBlock(cursor, fresh, qint64(number(0, qint32(std::min<size_t>(lists_.size(), INT32_MAX)) - 1)));
            else if (kind == TableElement)
                readTable(cursor, fresh, depth);
            else
                throw Corrupt();
        }
    }

    // Characters Qt takes for the start or end of a paragraph, a table or a cell: inside a
    // fragment they would make parts of the text the container did not describe.
    static bool breaksStructure(const QString& t)
    {
        for (QChar ch : t)
            if (ch == QChar::ParagraphSeparator || ch == u'\n' || ch == u'\r' || ch == QChar(0xFDD0)
                || ch == QChar(0xFDD1))
                return true;
        return false;
    }

    // A character format of a fragment: plain text, a picture or the page-number field.
    static bool textFormat(const QTextFormat& f)
    {
        if (!f.isCharFormat() || f.isTableCellFormat())
            return false;
        const int object = f.objectType();
        return object == QTextFormat::NoObject || object == QTextFormat::ImageObject || object == PageNumberFieldType;
    }

    void readBlock(QTextCursor& cursor, bool& fresh, qint64 list)
    {
        const QTextFormat block = format();
        const QTextFormat chars = format();
        // The first paragraph of a cell has the cell's format for its own characters.
        if (!block.isBlockFormat() || block.objectType() != QTextFormat::NoObject
            || !(textFormat(chars) || chars.isTableCellFormat()))
            throw Corrupt();
        const QTextBlockFormat blockFormat = block.toBlockFormat();
        const QTextCharFormat charFormat = chars.toCharFormat();
        if (fresh) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(charFormat);
        } else {
            cursor.insertBlock(blockFormat, charFormat);
        }
        fresh = false;
        if (list >= 0) {
            QTextList*& made = lists_[size_t(list)];
            if (made)
                made->add(cursor.block());
            else
                made = cursor.createList(listFormats_[size_t(list)]);
        }
        const quint32 n = count();
        for (quint32 i = 0; i < n; ++i) {
            const QString t = text();
            const QTextFormat f = format();
            if (t.isEmpty() || breaksStructure(t) || !textFormat(f))
                throw Corrupt();
            cursor.insertText(t, f.toCharFormat());
        }
    }

    void readTable(QTextCursor& cursor, bool& fresh, int depth)
    {
        // Qt keeps a paragraph before every table; the container has it already.
        if (fresh)
            throw Corrupt();
        const QTextFormat f = format();
        if (!f.isTableFormat())
            throw Corrupt();
        const QTextTableFormat tableFormat = f.toTableFormat();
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
            const QTextFormat cf = format();
            if (!cf.isTableCellFormat())
                throw Corrupt();
            const QTextTableCellFormat cellFormat = cf.toTableCellFormat();
            if (rowSpan > 1 || colSpan > 1)
                table->mergeCells(r, c, rowSpan, colSpan);
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c || cell.rowSpan() != rowSpan || cell.columnSpan() != colSpan)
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
    std::uint16_t version_;
    std::vector<QTextListFormat> listFormats_;
    std::vector<QTextList*> lists_;
};

QString pictureName(const QByteArray& bytes)
{
    return QStringLiteral("picture:") + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// A text part that shows only the pictures the document holds: a picture name it does not
// know is never looked up on disk or elsewhere.
class Part : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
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
    auto* part = new Part(this);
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
    PictureHandler::install(part);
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
    const QString name = pictureName(bytes);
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
    // A text without lists keeps the first layout, which every earlier program reads.
    std::uint16_t version = 1;
    for (const QTextDocument* part : {body_, parts_[0], parts_[1], parts_[2], parts_[3]})
        if (part && !listsOf(part).empty())
            version = FormatVersion;
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << page_.marginLeft << page_.marginTop << page_.marginRight << page_.marginBottom << page_.height
            << page_.width;
        writePart(out, body_, version);
        const int set = headerFooterSet();
        out << quint8(set);
        for (int kind : {DefaultHeader, FirstHeader, DefaultFooter, FirstFooter})
            if (set & kind)
                writePart(out, headerFooter(kind), version);
        out << quint32(pictures_.size());
        for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it)
            out << it.key() << it.value();
    }
    QByteArray bytes = Magic;
    QDataStream head(&bytes, QIODevice::Append);
    head.setVersion(StreamVersion);
    head << version << quint32(payload.size());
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
        fresh.parse(payload, version);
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

void Document::parse(const QByteArray& payload, std::uint16_t version)
{
    // Qt finds the column widths' type by its name only once it is registered.
    qRegisterMetaType<QList<QTextLength>>();
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(StreamVersion);
    Reader r(in, payload.size(), version);
    PageFormat page;
    page.marginLeft = r.number(INT32_MIN, INT32_MAX);
    page.marginTop = r.number(INT32_MIN, INT32_MAX);
    page.marginRight = r.number(INT32_MIN, INT32_MAX);
    page.marginBottom = r.number(INT32_MIN, INT32_MAX);
    page.height = r.number(INT32_MIN, INT32_MAX);
    page.width = r.number(INT32_MIN, INT32_MAX);
    // Only what the page setup can give: sheets up to 16383 x 32767 twips, each margin
    // at least a twip and no wider than its sheet.
    const auto within = [](std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; };
    if (!within(page.width, 1, MaxSheetWidth) || !within(page.height, 1, MaxSheetHeight) || !within(page.marginLeft, 1, page.width)
        || !within(page.marginRight, 1, page.width) || !within(page.marginTop, 1, page.height)
        || !within(page.marginBottom, 1, page.height))
        throw Corrupt();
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
        // Pictures are named by their bytes, each once.
        if (name != pictureName(data) || pictures_.contains(name))
            throw Corrupt();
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
