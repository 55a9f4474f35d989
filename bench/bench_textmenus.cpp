/*
 * Times three operations of the text editor on one large document: the refresh after a caret move
 * with everything selected, a replace-all, and the insertion of a text file of about 1 MB. The
 * document is generated once, kept as bytes and loaded into an editor by each benchmark. The
 * refresh loads it once and repeats on the same window, while the two that change the text load it
 * into a new editor for every iteration with the timer stopped. Qt widgets need an application
 * object, so the program starts through benchdata::runWithWidgets.
 */
#include "library/AppState.h"
#include "platform/wordproc/Editor.h"
#include "text/TextImport.h"
#include "text/frmBillText.h"
#include "text/frmFindReplace.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <benchmark/benchmark.h>

#include "BenchData.h"

namespace {

// About a hundred pages of text with 20 tables, bold words every paragraph, and the word
// "gminy" 5,000 times.
QByteArray hundredPages()
{
    wordproc::Document doc;
    QTextCursor c(doc.body());
    // "gminy" stands four times in this text, and 1250 paragraphs make the 5,000 hits of
    // BM_ReplaceAll5000. A change to the wording or to the loop's bound changes that count.
    const QString paragraph = QStringLiteral(
        "§ %1. Zmienia się plan wydatków budżetu gminy na rok 2004 w dziale 801 Oświata i wychowanie gminy, "
        "rozdziale 80101 Szkoły podstawowe gminy, zwiększając wydatki bieżące o kwotę 12 345,67 zł gminy, z "
        "przeznaczeniem na zakup materiałów i wyposażenia oraz usługi remontowe w budynkach szkół.");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int i = 1; i <= 1250; ++i) {
        // A new document already has one empty block, which the first paragraph fills.
        if (i > 1)
            c.insertBlock();
        c.insertText(paragraph.arg(i));
        c.insertText(QStringLiteral(" Uwaga."), bold);
        // Without the reset the cursor would keep the bold format, and the next paragraph would be
        // bold throughout.
        c.setCharFormat(QTextCharFormat());
        // 1250 / 60 gives 20 tables, after paragraphs 60, 120 and so on to 1200.
        if (i % 60 == 0) {
            QTextTable* t = c.insertTable(4, 3);
            for (int r = 0; r < 4; ++r)
                for (int col = 0; col < 3; ++col)
                    t->cellAt(r, col).firstCursorPosition().insertText(QStringLiteral("%1 234,%2").arg(r).arg(col));
            // insertTable leaves the cursor in the first cell; without this move the following
            // paragraphs would land inside the table.
            c.movePosition(QTextCursor::End);
        }
    }
    return doc.write();
}

const QByteArray& fixture()
{
    // Built on the first call, which each benchmark makes outside its timed part.
    static const QByteArray bytes = hundredPages();
    return bytes;
}

void BM_CaretRefreshWholeDocumentSelected(benchmark::State& state)
{
    AppState app;
    frmBillText w(app, 1);
    w.resize(1000, 800);
    w.txEdit->load(fixture());
    w.txEdit->textArea()->selectAll();
    for (auto _ : state)
        w.txEdit_PosChange();
}
BENCHMARK(BM_CaretRefreshWholeDocumentSelected)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll5000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The replacement uses up every "gminy", so a second run on the same editor would have
        // nothing to replace.
        wordproc::Editor editor;
        editor.load(fixture());
        frmFindReplace d(editor.textArea(), frmFindReplace::Replace);
        d.findBox->setText(QStringLiteral("gminy"));
        d.replaceBox->setText(QStringLiteral("powiatu"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(d.replaceAll());
    }
}
BENCHMARK(BM_ReplaceAll5000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Insert1MbTextFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("duzy.txt"));
    {
        // The block closes the file, so that all of it is on disk before the first insertion reads
        // it.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const QByteArray line = QStringLiteral("Zażółć gęślą jaźń – wiersz tekstu uchwały do wstawienia.\n").toUtf8();
        // Stops after the line that reaches 1,048,576 bytes, so the file ends with a whole line
        // and may be slightly longer.
        while (f.size() < 1024 * 1024)
            f.write(line);
    }
    for (auto _ : state) {
        state.PauseTiming();
        wordproc::Editor editor;
        editor.load(fixture());
        QTextCursor c = editor.textArea()->textCursor();
        state.ResumeTiming();
        benchmark::DoNotOptimize(textimport::insertFile(c, path, textimport::PlainText));
    }
}
BENCHMARK(BM_Insert1MbTextFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchdata::runWithWidgets(argc, argv); }
