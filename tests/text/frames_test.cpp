/*
 * Checks how the paragraph frame dialog reads frame properties from the text and writes them back.
 * The fixture opens a text of two paragraphs and makes its editor the target control; the tests
 * set properties directly on the blocks, work the dialog's boxes, press OK or Cancel and read the
 * blocks again. Widths and distances are stored in twips, 20 to the point, and the style is a sum
 * of bits. The tests show 1, 2, 4 and 8 as left, right, top and bottom, 16 as tab lines, 64 as
 * double lines and 128 as connected frames.
 */
#include "BillTextFixture.h"

#include "text/frmEditFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTextBlock>

namespace {

// Blocks count from 0. A property that was never set reads as 0.
int frameValue(frmBillText* w, int block, int p)
{
    return w->txEdit->document().body()->findBlockByNumber(block).blockFormat().intProperty(p);
}

// Starts from the block's present format, so everything but the three frame properties is kept.
void setFrame(frmBillText* w, int block, int style, int width, int distance)
{
    QTextCursor c(w->txEdit->document().body()->findBlockByNumber(block));
    QTextBlockFormat f = c.blockFormat();
    f.setProperty(wordproc::FrameStyleProperty, style);
    f.setProperty(wordproc::FrameLineWidthProperty, width);
    f.setProperty(wordproc::FrameDistanceProperty, distance);
    c.setBlockFormat(f);
}

class FramesTest : public BillTextFixture {
protected:
    void SetUp() override
    {
        BillTextFixture::SetUp();
        w = open(resolution());
        // A fatal failure in SetUp keeps the test body from running, so the tests use w without
        // checking it.
        ASSERT_NE(w, nullptr);
        type(w, QStringLiteral("pierwszy\ndrugi"));
        app.targetTextControl = w->txEdit;
    }
    void selectBoth()
    {
        QTextCursor c = w->txEdit->textArea()->textCursor();
        c.setPosition(0);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        w->txEdit->textArea()->setTextCursor(c);
    }
    frmBillText* w = nullptr;
};

TEST_F(FramesTest, LoadingShowsTheFrameInPointsAndTheBoxes)
{
    // 30 twips must show as 1,5 pt and 40 as 2 pt. Bits 32 and 512 have no box among those read
    // below, yet must survive OK.
    setFrame(w, 0, 1 | 4 | 64 | 128 | 32 | 512, 30, 40);
    w->txEdit->textArea()->moveCursor(QTextCursor::Start);
    frmEditFrames d(app, w);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Obramowanie akapitu"));
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("&OK    "));
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("&Anuluj"));
    EXPECT_EQ(d.cboLineWidth->count(), 12);
    EXPECT_EQ(d.cboLineWidth->itemText(0), QStringLiteral(" 1 pt"));
    EXPECT_EQ(d.cboTextDistance->count(), 13);
    EXPECT_EQ(d.cboTextDistance->itemText(0), QStringLiteral(" 0 pt"));
    EXPECT_EQ(d.cboTextDistance->itemText(12), QStringLiteral(" 12 pt"));
    EXPECT_EQ(d.cboLineWidth->currentText(), QStringLiteral("1,5 pt"));
    EXPECT_EQ(d.cboTextDistance->currentText(), QStringLiteral("2 pt"));
    QString boxes;
    for (QCheckBox* c : {d.chkLeft, d.chkRight, d.chkTop, d.chkBottom, d.chkTabLines, d.chkConnectedFrames, d.chkDoubleLines})
        boxes += c->isChecked() ? u'1' : u'0';
    // One digit for each box in the loop's order: left, top, connected and double are ticked.
    EXPECT_EQ(boxes, QStringLiteral("1010011"));
    EXPECT_EQ(d.changedGroups, 0);

    // OK at once: the style written is 0, which leaves every line; "1,5 pt" reads back as 1.
    d.cmdOK->click();
    EXPECT_EQ(frameValue(w, 0, wordproc::FrameStyleProperty), 1 | 4 | 64 | 128 | 32 | 512);
    EXPECT_EQ(frameValue(w, 0, wordproc::FrameLineWidthProperty), 20);
    EXPECT_EQ(frameValue(w, 0, wordproc::FrameDistanceProperty), 40);
}

TEST_F(FramesTest, MixedParagraphsShowEmptyBoxesThatLeaveTheirValues)
{
    setFrame(w, 0, 1, 20, 0);
    setFrame(w, 1, 2, 60, 20);
    selectBoth();
    frmEditFrames d(app, w);
    EXPECT_EQ(d.cboLineWidth->currentText(), QString());
    EXPECT_EQ(d.cboTextDistance->currentText(), QString());
    d.chkBottom->click();  // ticked: drawn on both
    d.chkLeft->click();    // was ticked: removed on both
    // Only the groups clicked are marked: 1 for left and 8 for bottom.
    EXPECT_EQ(d.changedGroups, 1 | 8);
    d.cmdOK->click();
    EXPECT_EQ(frameValue(w, 0, wordproc::FrameStyleProperty), 8);
    // The right line was not clicked, so it stays on this paragraph and is not carried to the
    // other.
    EXPECT_EQ(frameValue(w, 1, wordproc::FrameStyleProperty), 2 | 8);
    EXPECT_EQ(frameValue(w, 0, wordproc::FrameLineWidthProperty), 20);
    EXPECT_EQ(frameValue(w, 1, wordproc::FrameLineWidthProperty), 60);
    EXPECT_EQ(frameValue(w, 1, wordproc::FrameDistanceProperty), 20);
}

TEST_F(FramesTest, TypedWidthsAndDistancesAreRoundedAndClamped)
{
    // Halves round to the even number: 2.5 gives 2 points or 40 twips, 3.5 gives 4 or 80. Width is
    // held to 1 to 12 points and distance to 0 to 12, so 12.6 rounds to 13 and ends at 240. Text
    // without a number counts as 0, which makes the width 20.
    const std::tuple<const char*, const char*, int, int> cases[] = {
        {" 3 pt", " 0 pt", 60, 0},     {"2.5", "3.5", 40, 80},        {"0", "-4", 20, 0},
        {"99999999", "70000", 240, 240}, {"abc", "x", 20, 0},         {"12.6", "12.4", 240, 240},
        {"1,5 pt", "2,5", 20, 40},
    };
    for (const auto& [width, distance, twipsWidth, twipsDistance] : cases) {
        // A new dialog for each case. The caret is still in the second paragraph, where the typing
        // in SetUp ended, so block 1 is the one to read.
        frmEditFrames d(app, w);
        d.cboLineWidth->setEditText(QString::fromLatin1(width));
        d.cboTextDistance->setEditText(QString::fromLatin1(distance));
        d.cmdOK->click();
        EXPECT_EQ(frameValue(w, 1, wordproc::FrameLineWidthProperty), twipsWidth) << width;
        EXPECT_EQ(frameValue(w, 1, wordproc::FrameDistanceProperty), twipsDistance) << distance;
    }
}

TEST_F(FramesTest, StyleBitsAndCancel)
{
    setFrame(w, 1, 64, 20, 0);
    {
        frmEditFrames d(app, w);
        d.chkDoubleLines->click();  // unticked: single lines
        d.chkConnectedFrames->click();
        d.chkTabLines->click();
        d.cmdOK->click();
        // From 64 the double bit is gone, and connected and tab lines add 128 and 16.
        EXPECT_EQ(frameValue(w, 1, wordproc::FrameStyleProperty), 128 | 16);
    }
    {
        frmEditFrames d(app, w);
        d.chkRight->click();
        d.cboLineWidth->setEditText(QStringLiteral("7"));
        d.cmdCancel->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // With OK the style would have gained 2 and the width become 140.
        EXPECT_EQ(frameValue(w, 1, wordproc::FrameStyleProperty), 128 | 16);
        EXPECT_EQ(frameValue(w, 1, wordproc::FrameLineWidthProperty), 20);
    }
    EXPECT_EQ(w->mnuFormatFrames->text(), QStringLiteral("Obramowanie..."));
}

}  // namespace
