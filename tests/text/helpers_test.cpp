/*
 * Runs the modTX editing helpers on a bare editor, without the bill window. A scripted service
 * stands in for the dialogs: the tests queue its answers first, call a helper, then look at the
 * document and at what the service recorded. The fixture counts the editor's changed signals,
 * which is how the tests tell an action that wrote nothing from one that wrote the same value
 * again. Pictures, colours, table selections and grid lines are covered.
 */
#include "platform/ui/Ui.h"
#include "platform/wordproc/Editor.h"
#include "support/CraftedTexts.h"
#include "text/modTX.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

class Helpers : public ::testing::Test {
protected:
    // Returns the full path. The file is closed and flushed when f goes out of scope, so the bytes
    // are on disk before the caller uses the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    static QByteArray png()
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::green);
        return crafted::png(image);
    }
    // A bitmap whose header promises 40000 by 40000 pixels: more than Qt may allocate.
    static QByteArray hugeBitmap()
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Bitmap headers are little-endian, while QDataStream writes big-endian unless told
        // otherwise.
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("BM", 2);
        // After the two letters come the file size, a reserved field and the offset of the pixels:
        // 54 is the 14-byte file header plus the 40-byte info header.
        out << quint32(54 + 16) << quint32(0) << quint32(54);
        out << quint32(40) << qint32(40000) << qint32(40000) << quint16(1) << quint16(24) << quint32(0) << quint32(0)
            << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
        // Only 16 bytes of pixels follow, where 40000 by 40000 at 24 bits would take 4.8 GB. The
        // file stays tiny and the refusal has to come from the size in the header.
        bytes += QByteArray(16, '\0');
        return bytes;
    }
    int changes()
    {
        return changeCount;
    }
    void SetUp() override
    {
        QObject::connect(&editor, &wordproc::Editor::changed, [this] { ++changeCount; });
    }

    QTemporaryDir dir;
    // Declared before scoped, which is built on it and must be destroyed first.
    ui::ScriptedService script;
    ui::ScopedService scoped{script};
    wordproc::Editor editor;
    int changeCount = 0;
};

TEST_F(Helpers, APictureGoesInAsOneCharacterAndABadOneGetsTheMessage)
{
    const QString good = write(QStringLiteral("herb.png"), png());
    const QString bad = write(QStringLiteral("zepsuty.png"), QByteArray("to nie jest rysunek"));
    const QString huge = write(QStringLiteral("wielki.bmp"), hugeBitmap());
    // One answer for each InsertImage call, in order; the empty path stands for Cancel.
    script.files = {QString(), good, bad, huge};

    modTX::InsertImage(editor);  // cancelled
    EXPECT_TRUE(script.messages.empty());
    EXPECT_TRUE(editor.document().body()->toPlainText().isEmpty());
    ASSERT_EQ(script.fileDialogs.size(), 1u);
    EXPECT_EQ(script.fileDialogs[0].caption, QStringLiteral("Wstaw obraz"));

    modTX::InsertImage(editor);
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(editor.document().body()->toPlainText(), QString(QChar::ObjectReplacementCharacter));
    EXPECT_EQ(editor.document().pictures().size(), 1);
    // The format of the first fragment shows that the character is a real image and not just the
    // replacement character.
    const QTextCharFormat f = QTextCursor(editor.document().body()->begin()).block().begin().fragment().charFormat();
    EXPECT_TRUE(f.isImageFormat());

    for (const QString& file : {bad, huge}) {
        // The service keeps adding to its list, so it is emptied to count the messages of this
        // file alone.
        script.messages.clear();
        modTX::InsertImage(editor);
        ASSERT_EQ(script.messages.size(), 1u) << file.toStdString();
        EXPECT_TRUE(script.messages[0].text.startsWith(QStringLiteral("Nie można wstawić obrazu: ") + file
                                                       + QStringLiteral(". Błąd: ")));
        EXPECT_TRUE(script.messages[0].text.endsWith(u'.'));
        EXPECT_EQ(script.messages[0].buttons, ui::Buttons::Ok);
    }
    // Neither failed file left a character in the text or a picture in the document's store.
    EXPECT_EQ(editor.document().body()->toPlainText(), QString(QChar::ObjectReplacementCharacter));
    EXPECT_EQ(editor.document().pictures().size(), 1);
}

TEST_F(Helpers, ColourSameOtherCancelAndMixed)
{
    QTextEdit* edit = editor.textArea();
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    QTextCursor c(edit->document());
    c.insertText(QStringLiteral("czerwony"), red);
    c.insertText(QStringLiteral("zwykły"), QTextCharFormat());
    auto select = [&](int from, int to) {
        QTextCursor s(edit->document());
        s.setPosition(from);
        s.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(s);
    };
    select(0, 8);
    // Colours are integers with red in the lowest byte: pure red is 255 and pure blue 0xFF0000.
    // The first argument picks the text colour with 1 and the background with 2.
    EXPECT_EQ(modTX::selectionColor(1, edit), 255);

    script.colors = {255, 0xFF0000, std::nullopt};
    const int before = changes();
    modTX::FormatColorProc(1, edit);  // the same colour: nothing written
    EXPECT_EQ(changes(), before);
    modTX::FormatColorProc(1, edit);  // blue
    EXPECT_EQ(modTX::selectionColor(1, edit), 0xFF0000);
    const int afterBlue = changes();
    modTX::FormatColorProc(1, edit);  // cancelled
    EXPECT_EQ(changes(), afterBlue);
    // Each request holds the colour the dialog started on. The second is still 255 because the
    // first answer changed nothing; the third is the blue just written.
    EXPECT_EQ(script.colorRequests, (std::vector<std::int32_t>{255, 255, 0xFF0000}));

    // A selection of two colours starts the dialog at black; Cancel changes nothing.
    select(4, 12);
    // The first word has 8 characters, so 4 to 12 covers parts of both runs, and -1 stands for no
    // single colour.
    EXPECT_EQ(modTX::selectionColor(1, edit), -1);
    script.colors = {std::nullopt, 0x00FF00};
    script.colorRequests.clear();
    const int mixed = changes();
    modTX::FormatColorProc(1, edit);
    EXPECT_EQ(changes(), mixed);
    EXPECT_EQ(modTX::selectionColor(1, edit), -1);
    modTX::FormatColorProc(1, edit);
    EXPECT_EQ(modTX::selectionColor(1, edit), 0x00FF00);
    // Both dialogs started at 0, since after the Cancel the selection was still mixed.
    EXPECT_EQ(script.colorRequests, (std::vector<std::int32_t>{0, 0}));

    // The background colour alike.
    script.colors = {0x0000FF};
    modTX::FormatColorProc(2, edit);
    EXPECT_EQ(modTX::selectionColor(2, edit), 0x0000FF);
}

TEST_F(Helpers, TableRowAndCellSelectionAndGridLines)
{
    QTextEdit* edit = editor.textArea();
    QTextCursor c(edit->document());
    c.insertText(QStringLiteral("przed"));
    QTextTable* t = c.insertTable(2, 3);
    // Each cell holds its row and column, so "11" below can only be the cell in row 1, column 1.
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col)
            t->cellAt(r, col).firstCursorPosition().insertText(QStringLiteral("%1%2").arg(r).arg(col));
    edit->setTextCursor(t->cellAt(1, 1).firstCursorPosition());

    modTX::SelectTableCell(edit);
    EXPECT_EQ(edit->textCursor().selectedText(), QStringLiteral("11"));
    // The caret goes back into the cell before each helper, which otherwise would start from the
    // selection left by the one before.
    edit->setTextCursor(t->cellAt(1, 1).firstCursorPosition());
    modTX::SelectTableRow(edit);
    int firstRow, rows, firstColumn, columns;
    // Qt sets all four to -1 when no cells are selected, so a failed selection shows up in the
    // comparison.
    edit->textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    EXPECT_EQ(std::vector<int>({firstRow, rows, firstColumn, columns}), std::vector<int>({1, 1, 0, 3}));
    edit->setTextCursor(t->cellAt(1, 1).firstCursorPosition());
    modTX::SelectTable(edit);
    edit->textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    EXPECT_EQ(std::vector<int>({firstRow, rows, firstColumn, columns}), std::vector<int>({0, 2, 0, 3}));

    // Outside a table nothing is selected.
    QTextCursor outside(edit->document());
    // A new cursor stands at position 0, in the word before the table.
    edit->setTextCursor(outside);
    modTX::SelectTable(edit);
    EXPECT_FALSE(edit->textCursor().hasSelection());

    const bool grid = editor.gridLines();
    const int before = changes();
    modTX::SwitchTableGridLines(editor);
    EXPECT_EQ(editor.gridLines(), !grid);
    // Grid lines belong to the view, so switching them must not mark the text as changed.
    EXPECT_EQ(changes(), before);
}

}  // namespace
