/*
 * Times reading, painting, editing and storing texts of the wordproc editor. A long resolution is
 * built once, kept as bytes by fixture() and loaded afresh by each benchmark that uses it, so what
 * one types does not reach another; a text with a scanned page is made the same way for the last
 * one. Painting goes into a QImage, so no window has to be shown. Typing is measured both in the
 * editor's page view and in a bare QTextEdit on the same text, which tells the editor's own cost
 * from that of Qt.
 */
#include "platform/db/Connection.h"
#include "platform/wordproc/Editor.h"
#include "platform/wordproc/PagePainter.h"
#include "platform/wordproc/PageNumberField.h"
#include "text/BillTextStore.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return bytes;
}

// About 200 KB of PNG that does not compress.
QByteArray noisePicture(int seed)
{
    QImage image(260, 260, QImage::Format_RGB32);
    // A seed of its own makes each picture differ from the others, yet the same in every run.
    // Three random bytes for each of 67,600 pixels come to about 203 KB.
    QRandomGenerator random(quint32(seed + 1));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return png(image);
}

// A resolution of about a hundred pages: text, 20 tables, 10 pictures, a footer with the
// page number.
QByteArray hundredPages()
{
    wordproc::Document doc;
    QTextCursor c(doc.body());
    const QString paragraph = QStringLiteral(
        "§ %1. Zmienia się plan wydatków budżetu gminy na rok 2004 w dziale 801 Oświata i wychowanie, "
        "rozdziale 80101 Szkoły podstawowe, zwiększając wydatki bieżące o kwotę 12 345,67 zł, z "
        "przeznaczeniem na zakup materiałów i wyposażenia oraz usługi remontowe w budynkach szkół.");
    int table = 0;
    int picture = 0;
    for (int i = 1; i <= 1200; ++i) {
        // A new document already has one empty block, which takes the first paragraph.
        if (i > 1)
            c.insertBlock();
        c.insertText(paragraph.arg(i));
        // True for i = 60, 120, … 1200, which is exactly 20 times, so the limit on table is
        // reached only at the last paragraph.
        if (i % 60 == 0 && table < 20) {
            QTextTable* t = c.insertTable(4, 3);
            for (int r = 0; r < 4; ++r)
                for (int col = 0; col < 3; ++col)
                    t->cellAt(r, col).firstCursorPosition().insertText(QStringLiteral("%1 234,%2").arg(r).arg(col));
            // insertTable leaves the cursor in the first cell; without this move the following
            // paragraphs would be written into the table.
            c.movePosition(QTextCursor::End);
            ++table;
        }
        // True for i = 60, 180, … 1140, ten times in all, each directly after a table.
        if (i % 120 == 60 && picture < 10) {
            QTextImageFormat image;
            image.setName(doc.addPicture(noisePicture(picture)));
            c.insertImage(image);
            ++picture;
        }
    }
    QTextCursor footer(doc.addHeaderFooter(wordproc::DefaultFooter));
    footer.insertText(QStringLiteral("Strona "));
    wordproc::PageNumberField::insert(footer);
    return doc.write();
}

const QByteArray& fixture()
{
    static const QByteArray bytes = hundredPages();
    return bytes;
}

// The text read into an editor of the screen's size in page view at 90 %, and shown.
void openInPageView(wordproc::Editor& editor, const QByteArray& bytes, QImage& screen)
{
    editor.resize(screen.size());
    editor.setViewMode(wordproc::Editor::PageView);
    editor.setZoom(90);
    editor.load(bytes);
    // render paints at once instead of waiting for the event loop, so the painting falls within
    // the timed part.
    editor.textArea()->viewport()->render(&screen);
}

void BM_ReadAndShowFirstPage(benchmark::State& state)
{
    const QByteArray& bytes = fixture();
    QImage screen(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        // A new editor in each iteration: making and destroying it is part of the time.
        wordproc::Editor editor;
        openInPageView(editor, bytes, screen);
        benchmark::DoNotOptimize(screen.bits());
    }
    // The pages are counted on a separate document after the loop, outside the timing.
    wordproc::Document doc;
    doc.read(bytes);
    state.counters["pages"] = wordproc::PagePainter(doc).pageCount();
}
BENCHMARK(BM_ReadAndShowFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Store(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs.dat"));
    QFile::copy(QStringLiteral(WINTARO_DELIVERED_DIR "/docs.dat"), docs);
    // The copy takes over the permissions of the delivered file, which may be read-only, and the
    // insert below has to write to it.
    QFile(docs).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    db::Connection connection;
    connection.openFile(docs);
    connection.execute(QStringLiteral("insert into bills (doc_billId) values (?)"), {777});
    wordproc::Editor editor;
    editor.load(fixture());
    // The time covers save(), which turns the text into bytes, as well as the storing; the loading
    // is done before.
    for (auto _ : state)
        BillTextStore::storeDocument(connection, 777, editor.save());
}
BENCHMARK(BM_Store)->Unit(benchmark::kMillisecond)->Iterations(5);

// A character typed on page 50 and the screen painted again.
void typeAtPage50(benchmark::State& state, QTextEdit* edit)
{
    edit->resize(1000, 800);
    QImage screen(edit->viewport()->size(), QImage::Format_RGB32);
    // Half of the blocks is about the middle of the hundred pages. Table cells count as blocks
    // too, so this is not simply paragraph 600.
    QTextCursor c(edit->document()->findBlockByNumber(edit->document()->blockCount() / 2));
    edit->setTextCursor(c);
    edit->ensureCursorVisible();
    // The first painting, with the layout it needs, is done here so that the loop times only what
    // a typed character costs.
    edit->viewport()->render(&screen);
    for (auto _ : state) {
        // The characters stay in the text, so the paragraph grows by one with each iteration.
        edit->textCursor().insertText(QStringLiteral("x"));
        edit->viewport()->render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}

void BM_TypeAtPage50_PageView(benchmark::State& state)
{
    wordproc::Editor editor;
    editor.load(fixture());
    editor.setViewMode(wordproc::Editor::PageView);
    editor.setZoom(90);
    typeAtPage50(state, editor.textArea());
}
BENCHMARK(BM_TypeAtPage50_PageView)->Unit(benchmark::kMillisecond);

void BM_TypeAtPage50_BareTextEdit(benchmark::State& state)
{
    wordproc::Document doc;
    doc.read(fixture());
    QTextEdit edit;
    edit.setDocument(doc.body());
    typeAtPage50(state, &edit);
    // Takes the body, which came from doc, out of the widget before both are destroyed.
    edit.setDocument(nullptr);
}
BENCHMARK(BM_TypeAtPage50_BareTextEdit)->Unit(benchmark::kMillisecond);

// An A4 page scanned at 300 dpi: 2480 x 3508 pixels of shades, as a PNG.
QByteArray scanPicture()
{
    QImage image(2480, 3508, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        // Writes the row's pixels in place, as setPixel would be slow for 8.7 million of them.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Paper is 200 to 255 and a dark patch 50 to 105, so the value stays within a byte.
            // Patches are 40 by 60 pixels, one in seven along a row: x = 80, y = 300 gives 2 + 5 =
            // 7, a dark one.
            const int grey = 200 + int(random.bounded(56)) - ((x / 40 + y / 60) % 7 == 0 ? 150 : 0);
            line[x] = qRgb(grey, grey, grey);
        }
    }
    return png(image);
}

QByteArray scannedText()
{
    wordproc::Document doc;
    QTextCursor c(doc.body());
    c.insertText(QStringLiteral("Załącznik: skan uchwały"));
    c.insertBlock();
    QTextImageFormat image;
    image.setName(doc.addPicture(scanPicture()));
    c.insertImage(image);
    return doc.write();
}

// The scan opened and shown in page view, then the view painted as it is scrolled.
void BM_ScanOpensAndShowsInPageView(benchmark::State& state)
{
    // Made on the first call, before the loop, so drawing and encoding the scan is not timed.
    static const QByteArray bytes = scannedText();
    QImage screen(1366, 700, QImage::Format_RGB32);
    for (auto _ : state) {
        wordproc::Editor editor;
        openInPageView(editor, bytes, screen);
        // Scrolls to 200, 400, … 1000 and paints at each stop; these five paintings are timed
        // together with the opening.
        for (int step = 1; step <= 5; ++step) {
            editor.textArea()->verticalScrollBar()->setValue(step * 200);
            editor.textArea()->viewport()->render(&screen);
        }
        benchmark::DoNotOptimize(screen.bits());
    }
}
BENCHMARK(BM_ScanOpensAndShowsInPageView)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication, which reads it on construction. Unlike runWithWidgets(), this
    // replaces a value given from outside.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture();  // made once, outside the timings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
