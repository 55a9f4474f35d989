// What a clerk met walking through the text window: the zoom box, nested lists, the page
// number in a footer, the format boxes and a text opened again.

#include "BillTextFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>
#include <map>

namespace {

// Fixture for tests that need a real window on screen. It shows the main window before a text is
// opened, prints through the program's own command and reads the PDF back as text. The PDFs go to
// a temporary directory that is removed along with the fixture.
class ClerkWalk : public BillTextFixture {
protected:
    // Window and text area are ready for key events on return. The text area takes the focus only
    // when open() gave a window, so a null comes back as null and each test asserts on it. The
    // exposure check is an EXPECT because a fatal assertion needs a void function.
    frmBillText* openShown(std::int32_t id)
    {
        mainWindow.resize(1366, 768);
        mainWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        QApplication::setActiveWindow(&mainWindow);
        frmBillText* w = open(id);
        if (w)
            w->txEdit->textArea()->setFocus();
        QApplication::processEvents();
        return w;
    }

    // Gives the printed text as pdftotext reads it. The target path is put in place before the
    // print command runs, and "-" sends the tool's result to standard output.
    QString print(frmBillText* w, const QStringList& pdftotextOptions)
    {
        // The counter gives each print in a test its own file: druk1.pdf, druk2.pdf and so on.
        const QString pdf = dir_.filePath(QStringLiteral("druk%1.pdf").arg(++prints_));
        ui.printFiles = {pdf};
        w->mnu_print_Click();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), pdftotextOptions + QStringList{pdf, QStringLiteral("-")});
        // Also false when pdftotext could not be started; the returned text is then empty and the
        // callers' checks on missing words fail too.
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Width the first line's text really takes, not the width available to it, so it grows with
    // the zoom and not with the window. The first paragraph must already be laid out, hence the
    // processEvents calls before it is used.
    static double lineWidth(frmBillText* w)
    {
        return w->txEdit->document().body()->begin().layout()->lineAt(0).naturalTextWidth();
    }

private:
    QTemporaryDir dir_;
    int prints_ = 0;
};

TEST_F(ClerkWalk, EveryValueTheZoomBoxTakesChangesTheView)
{
    frmBillText* w = openShown(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("Uchwała"));
    QApplication::processEvents();
    // Measured before any zoom is set, so the ratios below rest on the window opening at 90
    // percent.
    const double at90 = lineWidth(w);
    struct Case {
        const char* typed;  // nullptr: the list's item is chosen
        int item;
        int zoom;
    };
    // Typed values come with and without the percent sign; the last two cases choose by index,
    // where item 9 is 400 and item 3 is 75.
    const Case cases[] = {{"75", -1, 75}, {"150%", -1, 150}, {"10", -1, 10}, {nullptr, 9, 400}, {nullptr, 3, 75}};
    for (int view : {int(wordproc::Editor::PageView), int(wordproc::Editor::NormalView)}) {
        w->txEdit->setViewMode(view);
        for (const Case& c : cases) {
            // Back to 90 before each case, so that the value tested is a real change even when the
            // case before ended on the same zoom.
            w->txEdit->setZoom(90);
            if (c.typed) {
                // Typed as the clerk types: the keys go where the focus is, the box itself.
                QTest::mouseClick(w->cboZoom->lineEdit(), Qt::LeftButton);
                w->cboZoom->lineEdit()->selectAll();
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else {
                w->cboZoom->setCurrentIndex(c.item);
                // setCurrentIndex does not emit activated, which a choice by the user does, so the
                // signal is sent by hand.
                emit w->cboZoom->activated(c.item);
            }
            QApplication::processEvents();
            const std::string what = std::to_string(view) + " " + (c.typed ? c.typed : "item");
            EXPECT_EQ(w->txEdit->zoom(), c.zoom) << what;
            // The tolerance is 5 percent of the expected ratio but at least 0.04. At 400 the ratio
            // is 4.44 and may be off by 0.22; at 10 it is 0.11, where 5 percent would be under
            // 0.006, so 0.04 applies.
            EXPECT_NEAR(lineWidth(w) / at90, c.zoom / 90.0, std::max(0.04, c.zoom / 90.0 * 0.05)) << what;
        }
    }
    w->documentChanged = false;
}

TEST_F(ClerkWalk, ShiftTabOutOfSubItemsMovesNumberAndIndentTogether)
{
    frmBillText* w = openShown(resolution());
    ASSERT_NE(w, nullptr);
    QTextEdit* edit = w->txEdit->textArea();
    w->button(QStringLiteral("list"))->trigger();
    // Return after the text opens the next item, so after each call the caret stands in a new
    // empty one.
    const auto line = [&](const char* text) {
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
    };
    line("pierwszy");
    line("drugi");
    // Tab in the still empty third item turns it into the first sub-item.
    QTest::keyClick(edit, Qt::Key_Tab);
    line("podpunkt");
    line("drugi podpunkt");
    // The caret is in an empty item after the two sub-items. Shift+Tab lifts it to the outer list,
    // where two items come before it, so it must become number 3.
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClicks(edit, QStringLiteral("trzeci"));
    QApplication::processEvents();

    // Each item's number, and where its line starts on the screen.
    std::map<QString, std::pair<QString, double>> items;
    // Keyed by the item's text, which works because the four texts differ. Paragraphs outside a
    // list are left out.
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        if (b.textList())
            items[b.text()] = {b.textList()->itemText(b), b.layout()->lineAt(0).x()};
    EXPECT_EQ(items[QStringLiteral("trzeci")].first, QStringLiteral("3."));
    EXPECT_EQ(items[QStringLiteral("podpunkt")].first, QStringLiteral("a)"));
    EXPECT_EQ(items[QStringLiteral("trzeci")].second, items[QStringLiteral("pierwszy")].second);
    EXPECT_GT(items[QStringLiteral("podpunkt")].second, items[QStringLiteral("pierwszy")].second);

    // On paper the third item starts in the first one's column, left of the sub-items.
    const QStringList printed = print(w, {QStringLiteral("-layout")}).split(u'\n');
    // Index of the first non-blank character on the printed line holding the item, or -1 when no
    // line has it. It compares positions only because -layout keeps the horizontal placing as
    // spaces.
    const auto column = [&](const QString& item) {
        for (const QString& l : printed)
            if (l.contains(item))
                return int(l.indexOf(QRegularExpression(QStringLiteral("\\S"))));
        return -1;
    };
    // Without this, two items missing from the print would both give -1 and pass as equal.
    ASSERT_GE(column(QStringLiteral("1. pierwszy")), 0);
    EXPECT_EQ(column(QStringLiteral("3. trzeci")), column(QStringLiteral("1. pierwszy")));
    EXPECT_GT(column(QStringLiteral("a) podpunkt")), column(QStringLiteral("1. pierwszy")));
    w->documentChanged = false;
}

// A word's box on the printed page, from pdftotext's bounding boxes.
struct Box {
    double yMin = 0, yMax = 0;
};
// Returns the first word equal to the one asked for, or a box of zeros when there is none; callers
// test yMax to tell the two apart.
Box wordBox(const QString& bbox, const QString& word)
{
    static const QRegularExpression pattern(
        QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\" xMax=\"[^\"]+\" yMax=\"([^\"]+)\">([^<]*)</word>"));
    for (auto it = pattern.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        // The whole word must match, so looking for "1" does not stop at a longer word that
        // contains it.
        if (m.captured(3) == word)
            return {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return {};
}

TEST_F(ClerkWalk, PageNumberFieldTakesTheCharacterFormatOfItsPlace)
{
    frmBillText* w = openShown(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("Treść"));
    w->mnuViewHeaderFooter->trigger();
    w->button(QStringLiteral("switchheaderfooter"))->trigger();
    ASSERT_EQ(w->activeHeaderFooter, 4);
    // Sizes as the size box gives them; the text's font is one this computer may lack.
    for (double points : {9.0, 12.0, 20.0}) {
        QTextEdit* footer = w->txEdit->textArea();
        // Selecting everything lets the next insertion replace the caption and number of the round
        // before. Otherwise wordBox would find the old ones first and compare the wrong size.
        footer->selectAll();
        QTextCharFormat size;
        size.setFontPointSize(points);
        footer->mergeCurrentCharFormat(size);
        footer->textCursor().insertText(QStringLiteral("Strona "));
        w->button(QStringLiteral("insertpagenumber"))->trigger();
        const QString bbox = print(w, {QStringLiteral("-bbox")});
        const Box caption = wordBox(bbox, QStringLiteral("Strona")), number = wordBox(bbox, QStringLiteral("1"));
        ASSERT_GT(caption.yMax, 0) << points << bbox.toStdString();
        ASSERT_GT(number.yMax, 0) << points << bbox.toStdString();
        // The same line, the same height: neither raised nor in another size.
        EXPECT_NEAR(number.yMax, caption.yMax, 0.6) << points;
        // The bottom edges alone would also agree for a smaller number on the same line, so the
        // heights are compared too.
        EXPECT_NEAR(number.yMax - number.yMin, caption.yMax - caption.yMin, 0.6) << points;
    }
    w->documentChanged = false;
}

TEST_F(ClerkWalk, FontAndSizeBoxesShowTheCaretsFontFromTheFirstMoment)
{
    const std::int32_t id = resolution();
    {
        // The text is built and stored without the window, so the first check sees the boxes as
        // opening leaves them, before any caret movement.
        wordproc::Document doc;
        QTextCursor c(doc.body());
        QTextCharFormat sans;
        sans.setFontFamilies({QStringLiteral("DejaVu Sans")});
        sans.setFontPointSize(14);
        c.insertText(QStringLiteral("Nagłówek uchwały"), sans);
        c.insertBlock();
        // An empty format: this paragraph names no font or size of its own, and the boxes must
        // show Times New Roman and 12 for it.
        c.insertText(QStringLiteral("treść w czcionce tekstu"), QTextCharFormat());
        docs().execute(QStringLiteral("update bills set doc_content=? where doc_billId=?"), {doc.write(), id});
    }
    frmBillText* w = openShown(id);
    ASSERT_NE(w, nullptr);
    // A font that is not in the list leaves the index at -1, and its name is then read from the
    // placeholder.
    const auto boxes = [&] {
        const QString font = w->cboFont->currentIndex() >= 0 ? w->cboFont->currentText() : w->cboFont->placeholderText();
        return font + u'/' + w->cboFontSize->currentText();
    };
    EXPECT_EQ(boxes(), QStringLiteral("DejaVu Sans/14")) << boxes().toStdString();
    QTextEdit* edit = w->txEdit->textArea();
    edit->moveCursor(QTextCursor::End);
    EXPECT_EQ(boxes(), QStringLiteral("Times New Roman/12"));
    edit->moveCursor(QTextCursor::PreviousWord);
    EXPECT_EQ(boxes(), QStringLiteral("Times New Roman/12"));
    edit->selectAll();
    // The selection spans both fonts and both sizes, so neither box may name one.
    EXPECT_EQ(boxes(), QStringLiteral("/"));
    w->documentChanged = false;
}

TEST_F(ClerkWalk, TextOpenedAgainInPageViewStartsAtTheTopOfItsFirstPage)
{
    const std::int32_t id = resolution();
    frmBillText* w = openShown(id);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 80; ++i)
        type(w, QStringLiteral("Paragraf %1\n").arg(i));
    // Written through a cursor of its own, so the caret stays at the end of the 80 paragraphs, far
    // from where the reopened text must start.
    QTextCursor(w->txEdit->document().addHeaderFooter(wordproc::DefaultHeader)).insertText(QStringLiteral("Nagłówek"));
    ASSERT_TRUE(w->SaveTemplate());
    w->frame()->close();
    // Runs the deletions left pending by the close, so that the first window does not linger when
    // the same text is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = openShown(id);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txEdit->viewMode(), wordproc::Editor::PageView);
    EXPECT_EQ(w->txEdit->textArea()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(w->txEdit->textArea()->textCursor().position(), 0);
    EXPECT_EQ(w->txEdit->currentPage(), 1);
    // Loading and laying out the text must not count as an edit.
    EXPECT_FALSE(w->documentChanged);
}

}  // namespace
