#include "platform/wordproc/Document.h"
#include "platform/wordproc/PagePainter.h"
#include "support/CraftedTexts.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace wordproc;

namespace {

constexpr double Scale = 595.0 / 11906;  // an A4 page 595 pixels wide

QImage pageImage(const Document& doc, int page = 1)
{
    QImage image(595, 842, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PagePainter(doc).paintPage(p, page, Scale);
    return image;
}

int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

void fill(Document& doc, int frameStyle, bool table)
{
    QTextCursor c(doc.body());
    c.insertText(QStringLiteral("Pierwszy akapit"));
    QTextBlockFormat f;
    if (frameStyle) {
        f.setProperty(FrameStyleProperty, frameStyle);
        f.setProperty(FrameDistanceProperty, 100);
    }
    c.insertBlock(f);
    c.insertText(QStringLiteral("Akapit w ramce"));
    if (table) {
        QTextTableFormat tf;
        tf.setBorder(0);
        c.insertTable(3, 3, tf);
    }
}

TEST(PagePainter, FramesArePrintedAndBorderlessTablesAreNot)
{
    Document plain, framed, left, withTable;
    fill(plain, 0, false);
    fill(framed, 1 | 2 | 4 | 8, false);
    fill(left, 1, false);
    fill(withTable, 0, true);
    const QRect page(0, 0, 595, 842);
    // The margin strip left of the text holds the left line and nothing else.
    const QRect leftStrip(int((1417 - 300) * Scale), 0, int(250 * Scale), 300);
    EXPECT_EQ(darkPixels(pageImage(plain), leftStrip), 0);
    EXPECT_GT(darkPixels(pageImage(left), leftStrip), 5);
    EXPECT_GT(darkPixels(pageImage(framed), page), darkPixels(pageImage(left), page) + 100);
    // Grid lines are a help on screen: an empty table without borders prints nothing.
    EXPECT_EQ(darkPixels(pageImage(withTable), page), darkPixels(pageImage(plain), page));
}

TEST(PagePainter, FirstPageHeaderOnlyOnPageOneElseTheDefault)
{
    Document doc;
    QTextCursor c(doc.body());
    c.insertText(QStringLiteral("jeden"));
    QTextBlockFormat broken;
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(broken);
    c.insertText(QStringLiteral("dwa"));
    QTextCursor(doc.addHeaderFooter(DefaultHeader)).insertText(QStringLiteral("DOMYŚLNY NAGŁÓWEK DŁUGI DŁUGI DŁUGI"));
    EXPECT_EQ(PagePainter(doc).pageCount(), 2);
    const QRect headerBand(0, int(500 * Scale), 595, int(300 * Scale));
    // Without a first page's header, page 1 takes the default one.
    EXPECT_GT(darkPixels(pageImage(doc, 1), headerBand), 0);
    QTextCursor(doc.addHeaderFooter(FirstHeader)).insertText(QStringLiteral("."));
    EXPECT_LT(darkPixels(pageImage(doc, 1), headerBand), darkPixels(pageImage(doc, 2), headerBand));
}

}  // namespace

namespace {

// Two paragraphs of tabbed columns with the given frame style each.
void fillTabbed(Document& doc, int style)
{
    QTextCursor c(doc.body());
    QTextBlockFormat f;
    f.setProperty(FrameStyleProperty, style);
    f.setProperty(FrameDistanceProperty, 60);
    c.setBlockFormat(f);
    c.insertText(QStringLiteral("Dział\t801\t12 345,67"));
    c.insertBlock(f);
    c.insertText(QStringLiteral("Rozdział\t80101\t1 000,00"));
}

}  // namespace

TEST(PagePainter, TabLinesAndConnectedFramesArePrinted)
{
    const int box = 1 | 2 | 4 | 8;
    Document plain, tabLines, separate, connected;
    fillTabbed(plain, 1 | 2);
    fillTabbed(tabLines, 1 | 2 | 16);
    fillTabbed(separate, box);
    fillTabbed(connected, box | 128);
    const QRect page(0, 0, 595, 842);
    // Tab lines: more dark pixels, in vertical runs inside the box.
    const QImage lined = pageImage(tabLines);
    EXPECT_GT(darkPixels(lined, page), darkPixels(pageImage(plain), page) + 20);
    int columnsWithRuns = 0;
    for (int x = int(1417 * Scale) + 5; x < int((11906 - 1417) * Scale) - 5; ++x)
        if (darkPixels(lined, QRect(x, int(1417 * Scale), 1, 30)) >= 25)
            ++columnsWithRuns;
    EXPECT_GE(columnsWithRuns, 2);
    // Connected frames: one box, no line between the paragraphs.
    EXPECT_LT(darkPixels(pageImage(connected), page), darkPixels(pageImage(separate), page) - 40);
}

TEST(PagePainter, APictureIsDrawnAtItsSizeOnScreenAndInPrint)
{
    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    Document doc;
    QTextCursor c(doc.body());
    QTextImageFormat image;
    image.setName(doc.addPicture(crafted::png(red)));
    image.setWidth(40);  // pixels of 96 to the inch: 600 twips
    c.insertImage(image);
    const QImage page = pageImage(doc);
    int reds = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            reds += page.pixel(x, y) == qRgb(255, 0, 0);
    // 600 x 450 twips at the page's scale, give or take the edges.
    const double expected = 600 * Scale * 450 * Scale;
    EXPECT_NEAR(reds, expected, expected * 0.15);

    // A stored size beyond any sheet shows nothing and lays out at once.
    Document endless;
    QTextImageFormat huge;
    huge.setName(endless.addPicture(crafted::png(red)));
    huge.setWidth(1e300);
    QTextCursor(endless.body()).insertImage(huge);
    EXPECT_EQ(PagePainter(endless).pageCount(), 1);
    const QImage nothing = pageImage(endless);
    EXPECT_EQ(darkPixels(nothing, QRect(0, 0, 595, 842)), 0);
}
