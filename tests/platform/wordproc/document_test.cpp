/*
 * Tests the byte container of a text document: what Document::write produces must be read back the
 * same, and damaged or impossible bytes must be refused without touching the document that was
 * asked to read them. Helpers fill a document with all sorts of content and flatten it into
 * strings for comparison. Others put payloads together field by field, in the order the reader
 * expects, and framed wraps them so that the reader gets as far as the fault under test. Field
 * order, stream version and element tags here therefore have to follow the container's layout.
 */
#include "platform/wordproc/Document.h"
#include "platform/wordproc/PageNumberField.h"
#include "support/CraftedTexts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace wordproc;

namespace {

QByteArray pngBytes(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return crafted::png(image);
}

// Everything the container holds: formatted text, a page break, a framed paragraph, a
// table with a merged cell and a table inside a cell, a picture, a page-number field in a
// footer, all four headers and footers and a page format of its own.
void fillRich(Document& doc)
{
    // The six measures all differ, so two of them swapped in writing or reading would show.
    doc.setPage({1000, 1100, 1200, 1300, 16000, 11000});
    QTextCursor c(doc.body());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({QStringLiteral("Times New Roman")});
    c.insertText(QStringLiteral("Uchwała nr XV/120/2004 "), bold);
    QTextCharFormat plain;
    plain.setFontItalic(true);
    plain.setForeground(QColor(0x12, 0x34, 0x56));
    c.insertText(QStringLiteral("zażółć gęślą jaźń"), plain);
    QTextBlockFormat framed;
    // The combined style is 1 + 2 + 8 + 64 = 75, the number describe prints for this paragraph.
    framed.setProperty(FrameStyleProperty, 1 | 2 | 8 | 64);
    framed.setProperty(FrameLineWidthProperty, 40);
    framed.setProperty(FrameDistanceProperty, 60);
    framed.setAlignment(Qt::AlignJustify);
    c.insertBlock(framed);
    c.insertText(QStringLiteral("§ 1. Akapit w ramce"));
    QTextBlockFormat broken;
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(broken);
    c.insertText(QStringLiteral("Druga strona"));
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellPadding(3);
    QTextTable* table = c.insertTable(3, 3, tf);
    // Joins the first two cells of the top row. From then on cellAt(0, 1) gives the same merged
    // cell as cellAt(0, 0), with column 0 and a span of 2.
    table->mergeCells(0, 0, 1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("scalona"));
    table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("1 234,56"));
    QTextCursor inner = table->cellAt(2, 1).firstCursorPosition();
    inner.insertText(QStringLiteral("przed"));
    inner.insertTable(1, 2)->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("wewnątrz"));
    // insertTable leaves the cursor inside the new table, so it has to be moved out, or the
    // picture would land in a cell.
    c.movePosition(QTextCursor::End);
    const QString picture = doc.addPicture(pngBytes(40, 30, Qt::red));
    // A failed ASSERT returns from this helper only, not from the calling test, and it compiles
    // here only because the function returns void.
    ASSERT_FALSE(picture.isEmpty());
    QTextImageFormat image;
    image.setName(picture);
    c.insertImage(image);
    c.insertText(QStringLiteral(" koniec"));

    for (int kind : {DefaultHeader, FirstHeader, DefaultFooter, FirstFooter}) {
        QTextCursor h(doc.addHeaderFooter(kind));
        h.insertText(QStringLiteral("część %1 ").arg(kind));
        if (kind == DefaultFooter)
            PageNumberField::insert(h);
    }
}

QStringList describe(const QTextDocument* doc)
{
    QStringList out;
    // Walks all paragraphs in document order, those in table cells included, and makes one line of
    // each: text, frame style, page break policy, then object type and font weight for each run of
    // equal format. The framed paragraph gives "§ 1. Akapit w ramce|75|0|0400", and a bold run
    // ends in 0700. Italics, colour and alignment are not part of the line.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QString line = b.text() + u'|' + QString::number(b.blockFormat().intProperty(FrameStyleProperty))
            + u'|' + QString::number(int(b.blockFormat().pageBreakPolicy()));
        for (auto it = b.begin(); !it.atEnd(); ++it)
            line += u'|' + QString::number(it.fragment().charFormat().objectType())
                + QString::number(it.fragment().charFormat().fontWeight());
        out << line;
    }
    return out;
}

TEST(DocumentContainer, RichDocumentReadsBackTheSameAndWritesTheSameBytes)
{
    Document doc;
    fillRich(doc);
    // Equal bytes are compared as well as equal content, so writing has to be repeatable: nothing
    // that changes from run to run or from copy to copy may enter the container.
    const QByteArray first = doc.write();

    Document back;
    ASSERT_EQ(back.read(first), ReadResult::Ok);
    EXPECT_EQ(back.page(), (PageFormat{1000, 1100, 1200, 1300, 16000, 11000}));
    // The set has one bit for each header or footer, and 1 + 2 + 4 + 8 = 15 means that all four
    // are there.
    EXPECT_EQ(back.headerFooterSet(), 15);
    EXPECT_EQ(describe(back.body()), describe(doc.body()));
    EXPECT_EQ(back.body()->toPlainText(), doc.body()->toPlainText());
    EXPECT_EQ(back.headerFooter(DefaultFooter)->toPlainText(), doc.headerFooter(DefaultFooter)->toPlainText());
    EXPECT_EQ(back.pictures(), doc.pictures());
    // The table keeps its shape and its merged cell.
    auto* table = qobject_cast<QTextTable*>(back.body()->rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    // Position (0, 1) is covered by the merged cell, which starts in column 0. A lost merge would
    // give column 1.
    EXPECT_EQ(table->cellAt(0, 1).column(), 0);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    // The one child frame is the table nested in cell (2, 1).
    EXPECT_EQ(table->childFrames().size(), 1);
    EXPECT_EQ(back.write(), first);

    // And a third time, from the copy of the copy.
    Document third;
    ASSERT_EQ(third.read(back.write()), ReadResult::Ok);
    EXPECT_EQ(third.write(), first);
}

TEST(DocumentContainer, EmptyDocumentRoundTrips)
{
    Document doc;
    const QByteArray bytes = doc.write();
    Document back;
    ASSERT_EQ(back.read(bytes), ReadResult::Ok);
    EXPECT_EQ(back.page(), PageFormat());
    EXPECT_EQ(back.body()->defaultFont().family(), QStringLiteral("Times New Roman"));
    // Reading must not leave defaults behind as explicit settings, or the second writing would
    // grow.
    EXPECT_EQ(back.write(), bytes);
}

QByteArray withVersion(QByteArray bytes, quint16 version)
{
    // The version is in bytes 4 and 5, high byte first. The array must hold at least six bytes. It
    // is taken by value, so the caller's bytes stay as they were.
    bytes[4] = char(version >> 8);
    bytes[5] = char(version & 0xFF);
    return bytes;
}

QByteArray hostile(quint32 elements, int rows = 0)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // Qt's encoding of formats depends on the stream version, so it is fixed here and does not
    // follow the Qt in use.
    out.setVersion(QDataStream::Qt_6_4);
    out << qint32(1) << qint32(1) << qint32(1) << qint32(1) << qint32(100) << qint32(100);
    // The count is written without the elements it promises. A reader that reserved memory for
    // 0xFFFFFFFF of them before looking at the bytes left would ask for gigabytes.
    out << QStringLiteral("Times New Roman") << 12.0 << elements;
    if (rows) {
        out << quint8(1) << QTextFormat(QTextBlockFormat()) << QTextFormat(QTextCharFormat()) << quint32(0);
        // The table has rows * rows places, so 30000 gives 900 million. It also claims 268,435,455
        // cells, far more than the 4 places of a 2 by 2 table, and no cell follows.
        out << quint8(2) << QTextFormat(QTextTableFormat()) << qint32(rows) << qint32(rows) << quint32(0xFFFFFFF);
    }
    return payload;
}

using namespace crafted;

TEST(DocumentContainer, UnreadableBytesLeaveTheDocumentAsItWas)
{
    Document good;
    fillRich(good);
    const QByteArray bytes = good.write();
    QByteArray flipped = bytes;
    // XOR with a value other than zero changes the byte whatever it held, so the case cannot turn
    // into a valid container by chance.
    flipped[40] = char(flipped[40] ^ 0x5A);

    struct Case {
        const char* what;
        QByteArray bytes;
        ReadResult expected;
    };
    // The results tell three situations apart: bytes that do not begin like a container are
    // Foreign, a version above FormatVersion is NewerVersion even though the rest is intact, and
    // everything else wrong is Damaged. The framed cases pass the outer checks, so the counts
    // inside are what has to be caught.
    const Case cases[] = {
        {"empty", QByteArray(), ReadResult::Foreign},
        {"another program's", QByteArray("\x01\x02TX document", 14), ReadResult::Foreign},
        {"truncated", bytes.left(bytes.size() / 2), ReadResult::Damaged},
        {"head only", bytes.left(8), ReadResult::Damaged},
        {"one byte changed", flipped, ReadResult::Damaged},
        {"a byte more", bytes + 'x', ReadResult::Damaged},
        {"newer version", withVersion(bytes, Document::FormatVersion + 1), ReadResult::NewerVersion},
        {"version 0", withVersion(bytes, 0), ReadResult::Damaged},
        {"a huge element count", framed(hostile(0xFFFFFFFF)), ReadResult::Damaged},
        {"a huge table", framed(hostile(2, 30000)), ReadResult::Damaged},
        {"a huge cell count", framed(hostile(2, 2)), ReadResult::Damaged},
        {"payload ends early", framed(hostile(1)), ReadResult::Damaged},
    };
    for (const Case& c : cases) {
        Document doc;
        QTextCursor(doc.body()).insertText(QStringLiteral("stays"));
        int changes = 0;
        // Connected only after the text is in, so that insertion is not counted. A refused read
        // must not report a change, since the document still holds "stays".
        QObject::connect(&doc, &Document::changed, [&] { ++changes; });
        EXPECT_EQ(doc.read(c.bytes), c.expected) << c.what;
        EXPECT_EQ(doc.body()->toPlainText(), QStringLiteral("stays")) << c.what;
        EXPECT_EQ(changes, 0) << c.what;
    }
}

TEST(DocumentContainer, FrameIndexesInTheBytesAreNotTaken)
{
    // A fragment that claims to belong to a frame of the document's bookkeeping.
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << qint32(1) << qint32(1) << qint32(1) << qint32(1) << qint32(100) << qint32(100);
    out << QStringLiteral("Times New Roman") << 12.0 << quint32(1);
    QTextCharFormat claims;
    // In Qt an object index ties text to a list, table or frame of its own document. A number
    // taken from the bytes would point at whatever holds that index here, so the reader has to
    // drop it and keep the text.
    claims.setObjectIndex(5);
    out << quint8(1) << QTextFormat(QTextBlockFormat()) << QTextFormat(claims) << quint32(1) << QStringLiteral("tekst")
        << QTextFormat(claims);
    out << quint8(0) << quint32(0);
    Document doc;
    ASSERT_EQ(doc.read(framed(payload)), ReadResult::Ok);
    EXPECT_EQ(doc.body()->toPlainText(), QStringLiteral("tekst"));
    // -1 is what Qt returns for a format without an object index.
    EXPECT_EQ(doc.body()->begin().begin().fragment().charFormat().objectIndex(), -1);
}

TEST(DocumentContainer, PicturesQtCannotDecodeAreRefused)
{
    Document doc;
    EXPECT_TRUE(doc.addPicture(QByteArray("not a picture")).isEmpty());
    EXPECT_TRUE(doc.pictures().isEmpty());
    const QByteArray png = pngBytes(2, 2, Qt::blue);
    // The same bytes added twice share one name and one stored picture, so a picture used
    // repeatedly does not swell the container.
    EXPECT_EQ(doc.addPicture(png), doc.addPicture(png));
    EXPECT_EQ(doc.pictures().size(), 1);
}

// Every list form the window makes, nested and inside a table cell, in the body and a header.
void fillLists(Document& doc)
{
    QTextCursor c(doc.body());
    c.insertText(QStringLiteral("Wstęp"));
    const std::pair<QTextListFormat::Style, const char*> forms[] = {
        {QTextListFormat::ListDisc, ""},         {QTextListFormat::ListCircle, ""},
        {QTextListFormat::ListSquare, ""},       {QTextListFormat::ListDecimal, "."},
        {QTextListFormat::ListDecimal, ")"},     {QTextListFormat::ListLowerAlpha, ")"},
        {QTextListFormat::ListUpperAlpha, "."},  {QTextListFormat::ListLowerRoman, "."},
        {QTextListFormat::ListUpperRoman, "."},
    };
    for (const auto& [style, suffix] : forms) {
        QTextListFormat f;
        f.setStyle(style);
        f.setNumberSuffix(QString::fromLatin1(suffix));
        f.setIndent(1);
        // A fresh block format takes the paragraph out of the list before it. A plain
        // insertBlock() would copy the list membership, as it is meant to do for the second point
        // below.
        c.insertBlock(QTextBlockFormat());
        QTextList* list = c.createList(f);
        c.insertText(QStringLiteral("pierwszy"));
        c.insertBlock();
        c.insertText(QStringLiteral("drugi"));
        // A nested level under the second point, then the outer list goes on.
        QTextListFormat inner;
        inner.setStyle(QTextListFormat::ListLowerAlpha);
        inner.setNumberSuffix(QStringLiteral(")"));
        inner.setIndent(2);
        c.insertBlock();
        // Moves the paragraph just begun out of the outer list into a new one, a level deeper.
        c.createList(inner);
        c.insertText(QStringLiteral("podpunkt"));
        c.insertBlock();
        // The new paragraph has inherited the inner list and is handed back to the outer one,
        // where it becomes the third point. The text must show 3. and not 1., so the membership
        // has to survive and not only the look.
        list->add(c.block());
        c.insertText(QStringLiteral("trzeci"));
    }
    c.insertBlock(QTextBlockFormat());
    QTextTable* table = c.insertTable(1, 2);
    QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    numbered.setNumberSuffix(QStringLiteral("."));
    cell.createList(numbered);
    cell.insertText(QStringLiteral("w komórce"));
    // A header is a text document of its own, so its list has to be stored apart from those of the
    // body.
    QTextCursor header(doc.addHeaderFooter(DefaultHeader));
    header.createList(numbered);
    header.insertText(QStringLiteral("w nagłówku"));
}

// Each paragraph as text | list style | suffix | level | number shown.
QStringList describeLists(const QTextDocument* doc)
{
    QStringList out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextList* list = b.textList();
        // itemText is worked out by Qt from the list's members, so a wrong order or a split list
        // shows in the number even when all the formats are right. A paragraph without a list
        // gives its bare text, which makes a lost membership visible too.
        out << (list ? QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(b.text())
                           .arg(int(list->format().style()))
                           .arg(list->format().numberSuffix())
                           .arg(list->format().indent())
                           .arg(list->itemText(b))
                     : b.text());
    }
    return out;
}

}  // namespace

TEST(DocumentContainer, ListsOfEveryFormReadBackAndWriteTheSameBytes)
{
    Document doc;
    fillLists(doc);
    const QByteArray first = doc.write();
    // A text with lists is written as version 2. The length is given because the expected bytes
    // begin with a zero, where a plain C string would end.
    EXPECT_EQ(first.mid(4, 2), QByteArray("\0\2", 2));
    Document back;
    ASSERT_EQ(back.read(first), ReadResult::Ok);
    EXPECT_EQ(describeLists(back.body()), describeLists(doc.body()));
    EXPECT_EQ(describeLists(back.headerFooter(DefaultHeader)), describeLists(doc.headerFooter(DefaultHeader)));
    const QStringList shown = describeLists(back.body());
    EXPECT_TRUE(shown.contains(QStringLiteral("trzeci|%1|.|1|3.").arg(int(QTextListFormat::ListDecimal))));
    EXPECT_TRUE(shown.contains(QStringLiteral("podpunkt|%1|)|2|a)").arg(int(QTextListFormat::ListLowerAlpha))));
    EXPECT_TRUE(shown.contains(QStringLiteral("trzeci|%1|)|1|c)").arg(int(QTextListFormat::ListLowerAlpha))));
    EXPECT_EQ(back.write(), first);

    // A text without lists keeps the first layout.
    Document plain;
    QTextCursor(plain.body()).insertText(QStringLiteral("bez list"));
    // The version follows the content: without a list the container stays at 1, so adding lists
    // does not change the bytes of texts that have none.
    EXPECT_EQ(plain.write().mid(4, 2), QByteArray("\0\1", 2));
}

TEST(DocumentContainer, StructuralDamageIsRefusedBeforeAnythingIsBuilt)
{
    const QByteArray block = bytesOf(QTextBlockFormat());
    const QByteArray chars = bytesOf(QTextCharFormat());
    QTextCharFormat textured;
    // A brush can carry a whole image inside a character format. The reader refuses such brushes.
    textured.setBackground(QBrush(QImage(2, 2, QImage::Format_RGB32)));
    QTextCharFormat tableObject;
    tableObject.setObjectType(QTextFormat::TableObject);
    // A table element whose format is a paragraph's, then one whose cell format is not a cell's.
    const QByteArray tableOfCharFormat = elements([&](QDataStream& out) {
        // A table element is the tag 2, its format, rows, columns and a cell count. Here it is
        // well formed except that the format is a character's.
        out << quint8(2) << QTextFormat(QTextCharFormat()) << qint32(1) << qint32(1) << quint32(0);
    });
    const QByteArray cellOfBlockFormat = elements([&](QDataStream& out) {
        // The single cell gives row 0, column 0 and a span of 1 by 1, all valid for a 1 by 1
        // table, so only the cell's format can cause the refusal.
        out << quint8(2) << QTextFormat(QTextTableFormat()) << qint32(1) << qint32(1) << quint32(1) << qint32(0)
            << qint32(0) << qint32(1) << qint32(1) << QTextFormat(QTextBlockFormat()) << quint32(0);
    });
    const QByteArray listParagraph = elements([&](QDataStream& out) {
        // Tag 3 is a list paragraph, followed by the number of its list. The first layout has no
        // such tag, and in the second the number 0 still names no list, because the payload
        // defines none.
        out << quint8(3) << quint32(0) << QTextFormat(QTextBlockFormat()) << QTextFormat(QTextCharFormat()) << quint32(0);
    });
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Qt marks the start of a frame inside its own text with U+FDD0, so that character in the data
    // would upset the document's structure. The last two cases patch the page measures, four bytes
    // each: FFFFFFFF makes the first margin -1, and 00009C40 puts 40000 into bytes 16 to 19, the
    // height of the sheet.
    const Case cases[] = {
        {"a table whose format is not a table's", framed(oneParagraph(block, chars, QStringLiteral("a"), tableOfCharFormat))},
        {"a cell whose format is not a cell's", framed(oneParagraph(block, chars, QStringLiteral("a"), cellOfBlockFormat))},
        {"a value nested 30,000 deep", framed(oneParagraph(nestedFormat(30000), chars, QStringLiteral("a")))},
        {"a value nested three deep", framed(oneParagraph(nestedFormat(3), chars, QStringLiteral("a")))},
        {"a paragraph with a character format for its own", framed(oneParagraph(chars, chars, QStringLiteral("a")))},
        {"a brush with a picture", framed(oneParagraph(block, bytesOf(textured), QStringLiteral("a")))},
        {"a fragment that claims to be a table", framed(oneParagraph(block, bytesOf(tableObject), QStringLiteral("a")))},
        {"a frame mark inside the text", framed(oneParagraph(block, chars, QStringLiteral("a\uFDD0b")))},
        {"a carriage return inside the text", framed(oneParagraph(block, chars, QStringLiteral("a\rb")))},
        {"a list paragraph in the first layout", framed(oneParagraph(block, chars, QStringLiteral("a"), listParagraph))},
        {"a list paragraph naming no list", framed(oneParagraph(block, chars, QStringLiteral("a"), listParagraph), 2)},
        {"a margin below zero", framed(QByteArray::fromHex("FFFFFFFF") + oneParagraph(block, chars, QStringLiteral("a")).mid(4))},
        {"a sheet 40,000 twips high",
         framed(oneParagraph(block, chars, QStringLiteral("a")).left(16) + QByteArray::fromHex("00009C40")
                + oneParagraph(block, chars, QStringLiteral("a")).mid(20))},
    };
    for (const Case& c : cases) {
        Document doc;
        QTextCursor(doc.body()).insertText(QStringLiteral("stays"));
        EXPECT_EQ(doc.read(c.bytes), ReadResult::Damaged) << c.what;
        EXPECT_EQ(doc.body()->toPlainText(), QStringLiteral("stays")) << c.what;
    }
    // The same paragraph with a value one list deep is read.
    Document doc;
    // Guards against a limit that is too strict: the cases above nested three deep and more are
    // refused, but a plain list of values inside a format has to pass.
    ASSERT_EQ(doc.read(framed(oneParagraph(nestedFormat(1), chars, QStringLiteral("a")))), ReadResult::Ok);
    EXPECT_EQ(doc.body()->toPlainText(), QStringLiteral("a"));
}

TEST(DocumentContainer, WhatCannotBeReadBackIsNotWritten)
{
    Document doc;
    QTextCursor c(doc.body());
    QTextCharFormat textured;
    // The reader refuses this brush, as the test above shows, so the writer has to leave it out;
    // otherwise a document could save itself into bytes it can no longer open. The italic set
    // beside it must not be lost with it.
    textured.setBackground(QBrush(QImage(2, 2, QImage::Format_RGB32)));
    textured.setFontItalic(true);
    c.insertText(QStringLiteral("tekst"), textured);
    QTextBlockFormat tabs;
    // Tab positions are held as a list of Qt's own tab type, another value the writer must not let
    // make the container unreadable.
    tabs.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab)});
    c.insertBlock(tabs);
    c.insertText(QStringLiteral("dalej"));
    Document back;
    ASSERT_EQ(back.read(doc.write()), ReadResult::Ok);
    EXPECT_EQ(back.body()->toPlainText(), QStringLiteral("tekst\ndalej"));
    EXPECT_TRUE(back.body()->begin().begin().fragment().charFormat().fontItalic());
}

TEST(DocumentContainer, MeasuresNoPageCanHoldAreDamage)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Made byte by byte: Qt's own layout would not come back from most of these.
    const QByteArray chars = crafted::bytesOf(QTextCharFormat());
    // Gives a container with one paragraph whose only property is the one under test, so nothing
    // else can be the reason for the refusal.
    const auto paragraph = [&](int property, const QVariant& value) {
        QTextBlockFormat f;
        f.setProperty(property, value);
        return framed(oneParagraph(crafted::bytesOf(f), chars, QStringLiteral("a")));
    };
    // Wraps a table of one cell, valid but for the table or cell format passed in.
    const auto table = [&](const QTextTableFormat& f, const QTextTableCellFormat& cell = {}) {
        return framed(oneParagraph(crafted::bytesOf(QTextBlockFormat()), chars, QStringLiteral("a"),
                                   elements([&](QDataStream& out) {
                                       out << quint8(2) << QTextFormat(f) << qint32(1) << qint32(1) << quint32(1)
                                           << qint32(0) << qint32(0) << qint32(1) << qint32(1) << QTextFormat(cell)
                                           << quint32(0);
                                   })));
    };
    QTextTableFormat bordered, padded, wide, columns;
    bordered.setBorder(1e300);
    // Not-a-number fails any ordered comparison, so a check that only asks whether a value is too
    // small or too large would let it through.
    padded.setCellPadding(nan);
    wide.setWidth(QTextLength(QTextLength::FixedLength, 1e6));
    columns.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 5000)});
    QTextTableCellFormat below;
    below.setTopPadding(-3);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The limits work on both sides and in each property's own unit. Frame distances are in twips,
    // 1440 to the inch, so 56692913 is about 39370 inches, or one kilometre.
    const Case cases[] = {
        {"a top margin of 1e308", paragraph(QTextFormat::BlockTopMargin, 1e308)},
        {"a left margin that is no number", paragraph(QTextFormat::BlockLeftMargin, nan)},
        {"an endless line height", paragraph(QTextFormat::LineHeight, inf)},
        {"a right margin below zero", paragraph(QTextFormat::BlockRightMargin, -1.0)},
        {"a first line wider than any sheet", paragraph(QTextFormat::TextIndent, -5000.0)},
        {"an indent of a million levels", paragraph(QTextFormat::BlockIndent, 1000000)},
        {"a frame line below zero", paragraph(FrameLineWidthProperty, -20)},
        {"a frame distance of a kilometre", paragraph(FrameDistanceProperty, 56692913)},
        {"a table border of 1e300", table(bordered)},
        {"a table padding that is no number", table(padded)},
        {"a table a million pixels wide", table(wide)},
        {"a column of 5000 %", table(columns)},
        {"a cell padding below zero", table(QTextTableFormat(), below)},
    };
    for (const Case& c : cases) {
        Document doc;
        QTextCursor(doc.body()).insertText(QStringLiteral("stays"));
        EXPECT_EQ(doc.read(c.bytes), ReadResult::Damaged) << c.what;
        EXPECT_EQ(doc.body()->toPlainText(), QStringLiteral("stays")) << c.what;
    }

    // What the dialogs give is read, also once the page was made narrower than a margin.
    Document made;
    // The page is changed before the margin is set below, which makes a text wider in its margin
    // than the sheet allows. It must still be readable, so measures are not judged against the
    // document's own page.
    made.setPage({1417, 1417, 1417, 1417, 11906, 8391});
    QTextCursor c(made.body());
    QTextBlockFormat widest;
    // 20 cm are 20 * 72 / 2.54, about 567 points. Even the longer side of the page leaves only
    // 11906 - 2 * 1417 = 9072 twips, or 453.6 points. The negative first-line indent of the same
    // size brings that line back to the edge.
    widest.setLeftMargin(20 * 72 / 2.54);
    widest.setTextIndent(-20 * 72 / 2.54);
    widest.setTopMargin(200);
    widest.setProperty(FrameLineWidthProperty, 240);
    c.setBlockFormat(widest);
    c.insertText(QStringLiteral("szeroki"));
    QTextTableFormat full;
    // A width in percent is bounded separately from a fixed one: 100 passes here, while the column
    // of 5000 % above is refused.
    full.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    full.setBorder(12);
    full.setCellPadding(30);
    c.insertTable(1, 2, full);
    Document back;
    ASSERT_EQ(back.read(made.write()), ReadResult::Ok);
    EXPECT_TRUE(back.body()->toPlainText().startsWith(u"szeroki"));
}
