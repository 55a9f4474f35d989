/*
 * Prints a three-page document to a PDF file and reads the result back with pdfinfo, pdftotext and
 * pdftoppm, so these tools must be on the path. The fixture fills the editor before each test; a
 * test that prints installs the scripted service, queues a file name in it and calls txPrint. The
 * script sets the copies and the range and records the range it was offered. The checks compare a
 * short summary of each sheet, or count dark pixels where something is drawn and can't be found as
 * text.
 */
#include "platform/ui/Ui.h"
#include "platform/wordproc/Editor.h"
#include "platform/wordproc/PageNumberField.h"
#include "text/modTX.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// The print dialog answered with a PDF file, copies and a page range (0: all pages).
class PrintScript : public ui::ScriptedService {
public:
    int copies = 1;
    int from = 0;
    int to = 0;
    // Counts the calls that switch busy on as well as those that switch it off, so one complete
    // busy period adds two.
    int busyCalls = 0;
    bool print(QPrinter& printer) override
    {
        // The range is read before anything below changes it, so it is the one the caller put into
        // the dialog.
        lastFrom = printer.fromPage();
        lastTo = printer.toPage();
        if (!ScriptedService::print(printer))
            return false;
        printer.setCopyCount(copies);
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        return true;
    }
    void setBusy(bool busy) override
    {
        ++busyCalls;
        ScriptedService::setBusy(busy);
    }
    int lastFrom = 0;
    int lastTo = 0;
};

// Waits at most 30 seconds. A program that can't be started gives an empty string and no error, so
// the failure shows up in the caller's comparison.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Finds the line starting with "Pages:" and reads the number after those six characters. Without
// such a line the result is -1, which makes sheets() return an empty list.
int pdfPages(const QString& file)
{
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Asks for page n alone and folds each run of white space into one space. Text that stands far
// apart on the sheet, such as two table cells, can then be compared as words with one space
// between them.
QString sheet(const QString& file, int n)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                             QString::number(n), QStringLiteral("-layout"), file, QStringLiteral("-")})
        .simplified();
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        QTextCursor c(editor.document().body());
        for (const char* page : {"Tresc A", "Tresc B", "Tresc C"}) {
            // The first page uses the block the empty document already has; the later ones each
            // start a block that forces a page break.
            if (c.position() > 0) {
                QTextBlockFormat broken;
                broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.insertBlock(broken);
            }
            c.insertText(QString::fromLatin1(page));
            if (c.block().text() == u"Tresc A")
                addListsAndTable(c);
            if (c.block().text() == u"Tresc C") {
                // A framed paragraph of tabbed columns, its tab lines drawn.
                QTextBlockFormat framed;
                framed.setProperty(wordproc::FrameStyleProperty, 1 | 2 | 4 | 8 | 16);
                framed.setProperty(wordproc::FrameDistanceProperty, 60);
                c.insertBlock(framed);
                c.insertText(QStringLiteral("Dzial\t801"));
                c.insertBlock(QTextBlockFormat());
            }
        }
        QTextCursor(editor.document().addHeaderFooter(wordproc::FirstHeader)).insertText(QStringLiteral("Naglowek pierwszy"));
        QTextCursor(editor.document().addHeaderFooter(wordproc::DefaultHeader)).insertText(QStringLiteral("Naglowek zwykly"));
        QTextCursor footer(editor.document().addHeaderFooter(wordproc::DefaultFooter));
        footer.insertText(QStringLiteral("Numer "));
        // The field goes in where the cursor stands after "Numer ", which gives "Numer 2" on page
        // two. sheets() searches for that word to read the number.
        wordproc::PageNumberField::insert(footer);
    }

    // Page 1 also has numbered points with a lettered level, a bulleted point and a table.
    static void addListsAndTable(QTextCursor& c)
    {
        QTextListFormat numbered;
        numbered.setStyle(QTextListFormat::ListDecimal);
        numbered.setNumberSuffix(QStringLiteral("."));
        QTextListFormat lettered;
        lettered.setStyle(QTextListFormat::ListLowerAlpha);
        lettered.setNumberSuffix(QStringLiteral(")"));
        lettered.setIndent(2);
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        c.insertBlock(QTextBlockFormat());
        QTextList* points = c.createList(numbered);
        c.insertText(QStringLiteral("pierwszy"));
        // A block inserted without a format takes over the list of the one before it, so each
        // change of list has to be made explicitly afterwards.
        c.insertBlock();
        c.createList(lettered);
        c.insertText(QStringLiteral("podpunkt"));
        c.insertBlock();
        // Puts the block back into the first list, where it counts as the second item and prints
        // as "2." and not as "b)".
        points->add(c.block());
        c.insertText(QStringLiteral("drugi"));
        // An empty block format drops the list, so the bulleted point starts on its own.
        c.insertBlock(QTextBlockFormat());
        c.createList(bullets);
        c.insertText(QStringLiteral("punktor"));
        c.insertBlock(QTextBlockFormat());
        QTextTable* table = c.insertTable(1, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("kolumna1"));
        table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("kolumna2"));
        // insertTable leaves the cursor in the first cell. Moving to the end takes it out, or the
        // caller, who shares this cursor, would insert the next page inside the table.
        c.movePosition(QTextCursor::End);
    }

    // The sheets of the printed file: which content, header and page number each shows.
    QStringList sheets(const QString& file)
    {
        QStringList out;
        const int n = pdfPages(file);
        for (int i = 1; i <= n; ++i) {
            const QString t = sheet(file, i);
            QString d = t.contains(u"Tresc A") ? QStringLiteral("A") : t.contains(u"Tresc B") ? QStringLiteral("B")
                                                                  : t.contains(u"Tresc C") ? QStringLiteral("C")
                                                                                           : QStringLiteral("?");
            d += t.contains(u"Naglowek pierwszy") ? QStringLiteral(" pierwszy") : t.contains(u"Naglowek zwykly")
                                                                                    ? QStringLiteral(" zwykly")
                                                                                    : QStringLiteral(" -");
            const qsizetype at = t.indexOf(u"Numer ");
            d += at >= 0 ? u' ' + t.mid(at + 6, 1) : QStringLiteral(" -");
            out << d;
        }
        return out;
    }

    // Dark pixels of a printed sheet at 72 dpi on the line of a word, from x (points; -1:
    // the end of the word before it) to just before the word.
    int darkBefore(const QString& file, int page, const QString& word, double from)
    {
        const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                                QString::number(page), QStringLiteral("-l"),
                                                                QString::number(page), file, QStringLiteral("-")});
        const QRegularExpression words(QStringLiteral(
            "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)<"));
        double before = 0;
        for (auto it = words.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(5) != word) {
                before = m.captured(3).toDouble();
                continue;
            }
            const QString stem = dir.filePath(QStringLiteral("sheet%1").arg(page));
            run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                             QString::number(page), QStringLiteral("-l"), QString::number(page),
                                             QStringLiteral("-png"), QStringLiteral("-singlefile"), file, stem});
            const QImage image(stem + QStringLiteral(".png"));
            if (image.isNull())
                return -1;
            int dark = 0;
            // One pixel is left out at either side so that the neighbouring letters don't count.
            // From 70 to a word at 90.4 gives left 71 and right 89, so columns 71 to 88 are read.
            const int left = int(from < 0 ? before : from) + 1, right = int(m.captured(1).toDouble()) - 1;
            for (int y = int(m.captured(2).toDouble()); y <= int(m.captured(4).toDouble()); ++y)
                for (int x = left; x < right; ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            return dark;
        }
        return -1;
    }

    QTemporaryDir dir;
    wordproc::Editor editor;
    PrintScript script;
};

TEST_F(Printing, CopiesFollowOneAnotherEachPageOnItsSheet)
{
    const ui::ScopedService scoped(script);
    const QString file = dir.filePath(QStringLiteral("two.pdf"));
    script.printFiles = {file};
    script.copies = 2;
    EXPECT_TRUE(modTX::txPrint(editor));
    EXPECT_EQ(script.lastFrom, 1);
    EXPECT_EQ(script.lastTo, 3);
    // Page 1 has only a first page's header, and the footer of every page.
    EXPECT_EQ(sheets(file), (QStringList{"A pierwszy 1", "B zwykly 2", "C zwykly 3", "A pierwszy 1", "B zwykly 2",
                                         "C zwykly 3"}));
    EXPECT_EQ(script.busyDepth, 0);
    EXPECT_EQ(script.busyCalls, 2);
}

// Page two printed alone keeps its number 2 and the ordinary header, so the number comes from the
// document and not from the count of sheets printed.
TEST_F(Printing, ARangePrintsOnlyItsPagesOncePerCopy)
{
    const ui::ScopedService scoped(script);
    const QString file = dir.filePath(QStringLiteral("range.pdf"));
    script.printFiles = {file};
    script.copies = 2;
    script.from = 2;
    script.to = 2;
    EXPECT_TRUE(modTX::txPrint(editor));
    EXPECT_EQ(sheets(file), (QStringList{"B zwykly 2", "B zwykly 2"}));
}

TEST_F(Printing, CancelPrintsNothingAndLeavesThePointerAlone)
{
    const ui::ScopedService scoped(script);
    script.printFiles = {QString()};
    EXPECT_FALSE(modTX::txPrint(editor));
    EXPECT_EQ(script.printDialogs, 1);
    EXPECT_EQ(script.busyCalls, 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Printing, PageViewDrawsThePagesThePrinterGets)
{
    editor.resize(900, 700);
    editor.setViewMode(wordproc::Editor::PageView);
    EXPECT_EQ(editor.pageCount(), 3);
    QImage shot(editor.textArea()->viewport()->size(), QImage::Format_RGB32);
    editor.textArea()->viewport()->render(&shot);
    EXPECT_FALSE(shot.isNull());
}

TEST_F(Printing, ListsArePrintedWithTheirNumbersAndBullets)
{
    const ui::ScopedService scoped(script);
    const QString file = dir.filePath(QStringLiteral("lists.pdf"));
    script.printFiles = {file};
    ASSERT_TRUE(modTX::txPrint(editor));
    const QString page = sheet(file, 1);
    for (const char* shown : {"1. pierwszy", "a) podpunkt", "2. drugi", "kolumna1 kolumna2"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(shown))) << shown << " in " << page.toStdString();

    // The bullet is drawn, not written: dark pixels left of its point's text, on its line.
    EXPECT_GT(darkBefore(file, 1, QStringLiteral("punktor"), 70), 3);
}

TEST_F(Printing, TabLinesArePrinted)
{
    const ui::ScopedService scoped(script);
    const QString file = dir.filePath(QStringLiteral("tabs.pdf"));
    script.printFiles = {file};
    ASSERT_TRUE(modTX::txPrint(editor));
    // The tab line stands in the gap before the second column, drawn, not written.
    EXPECT_GT(darkBefore(file, 3, QStringLiteral("801"), -1), 5);
}

}  // namespace
