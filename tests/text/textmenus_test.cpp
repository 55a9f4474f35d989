/*
 * Exercises the Edit, Insert and Format menus of the bill text window: entry texts and shortcuts,
 * enabled states, find and replace, file import, page breaks, colours, paragraph and list formats,
 * pasting, and lists typed by key. A test usually opens a window on a fresh resolution, queues the
 * answers for file, colour or print dialogs in the fixture's ui, calls a menu handler and compares
 * the text or its formats. Several tests also call SaveTemplate() and read the stored text back,
 * to show that the change survives. The import helpers are checked directly too.
 */
#include "BillTextFixture.h"

#include "text/TextImport.h"
#include "text/frmFindReplace.h"
#include "text/frmParagraphFormat.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTextList>
#include <QMimeData>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QMainWindow>
#include <QProcess>

namespace {

// Gives each entry as its text, an equals sign and its shortcut, so one without a shortcut ends in
// "=", as in "&Wyczyść=". A separator becomes "-".
QStringList entries(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'=' + a->shortcut().toString());
    return out;
}

// The order of this list fixes the meaning of each digit in the expected strings, so a change here
// has to be made there too.
QString editStates(frmBillText* w)
{
    QString s;
    for (QAction* a : {w->mnuEditUndo, w->mnuEditRedo, w->mnuEditCopy, w->mnuEditCut, w->mnuEditPaste,
                       w->mnuEditDelete, w->mnuEditSelectAll, w->mnuEditFind, w->mnuEditReplace})
        s += a->isEnabled() ? u'1' : u'0';
    return s;
}

// A failed ASSERT leaves this function and not the calling test. The file is closed when f goes
// out of scope, so the bytes are written by the time the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(BillTextFixture, MenusFollowTheTextMenuInOrderWithTheirEntries)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QStringList titles;
    for (QAction* a : w->menuBar->actions())
        titles << a->text();
    ASSERT_GE(titles.size(), 4);
    EXPECT_EQ(titles.mid(0, 4), (QStringList{QStringLiteral("&Tekst uchwały"), QStringLiteral("&Edycja"),
                                             QStringLiteral("Widok"), QStringLiteral("&Wstaw")}));
    EXPECT_EQ(titles.value(4), QStringLiteral("&Format"));
    EXPECT_EQ(titles.value(5), QStringLiteral("&Tabela"));
    EXPECT_EQ(entries(w->mnuEdit),
              (QStringList{"Co&fnij=Ctrl+Z", "&Powtórz=Ctrl+Y", "-", "&Kopiuj=Ctrl+C", "Wyt&nij=Ctrl+X",
                           "Wkl&ej=Ctrl+V", "-", "&Wyczyść=", "Z&aznacz wszystko=Ctrl+A", "-", "&Znajdź...=Ctrl+F",
                           "Za&mień...=Ctrl+H"}));
    EXPECT_EQ(entries(w->mnuInsert),
              (QStringList{"&Plik...=", "&Rysunek...=", "-", "Znak końca &strony=", "Numer strony="}));
    // The menu hasn't been opened yet and all nine entries are enabled. A disabled action doesn't
    // react to its shortcut, so the shortcuts depend on this starting state.
    EXPECT_EQ(editStates(w), QStringLiteral("111111111"));
    EXPECT_FALSE(w->mnuInsertPageNumber->isEnabled());
    EXPECT_FALSE(w->mnuFormatHeaderFooter->isEnabled());
    w->mnuFormatHeaderFooter_Click();  // does nothing
    EXPECT_FALSE(w->documentChanged);
}

TEST_F(BillTextFixture, EditStatesAreReadWhenTheMenuOpens)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QTextEdit* area = w->txEdit->textArea();
    QApplication::clipboard()->clear();

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* states;  // undo redo copy cut paste clear selectall find replace
    };
    // Each case builds on the state the one before it left. Typing "abc" after the undo drops the
    // redo step, so the fourth string is 101101111: undo, copy, cut and clear are on, and paste
    // stays off until the fifth case copies something.
    const Case cases[] = {
        {"empty, clipboard empty", [] {}, "000000111"},
        {"typed", [&] { QTest::keyClicks(area, QStringLiteral("slowo")); }, "100000111"},
        {"after undo", [&] { w->mnuEditUndo_Click(); }, "010000111"},
        {"one character selected",
         [&] {
             QTest::keyClicks(area, QStringLiteral("abc"));
             QTextCursor c = area->textCursor();
             c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
             area->setTextCursor(c);
         },
         "101101111"},
        {"copied", [&] { w->mnuEditCopy_Click(); }, "101111111"},
    };
    for (const Case& c : cases) {
        c.act();
        w->mnuEdit_Click();
        EXPECT_EQ(editStates(w), QString::fromLatin1(c.states)) << c.what;
    }
    // Caret moves do not change the states until the next opening.
    area->moveCursor(QTextCursor::End);
    // The move dropped the selection, yet copy and cut still read as enabled.
    EXPECT_EQ(editStates(w), QStringLiteral("101111111"));
}

TEST_F(BillTextFixture, ClearKeepsTheClipboardAndSelectAllSelectsEverything)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QTextEdit* area = w->txEdit->textArea();
    w->mnuEditSelectAll_Click();  // empty document: nothing, no message
    EXPECT_FALSE(area->textCursor().hasSelection());
    type(w, QStringLiteral("jeden dwa"));
    QTextCursor c = area->textCursor();
    c.setPosition(0);
    // Positions 0 to 5 hold "jeden" and 6 to 9 hold "dwa"; the space between them stays and
    // separates the pasted word later.
    c.setPosition(5, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
    w->mnuEditCopy_Click();
    c.setPosition(6);
    c.setPosition(9, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
    w->mnuEditDelete_Click();
    EXPECT_EQ(text(w), QStringLiteral("jeden "));
    // Clearing "dwa" must not work like cutting, which would have put it in place of "jeden".
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("jeden"));
    w->mnuEditPaste_Click();
    EXPECT_EQ(text(w), QStringLiteral("jeden jeden"));

    w->mnuEditSelectAll_Click();
    EXPECT_EQ(area->textCursor().selectedText(), QStringLiteral("jeden jeden"));
    EXPECT_NE(area->viewport()->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BillTextFixture, CtrlZUndoesBeforeTheMenuWasEverOpened)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    w->frame()->show();
    // mnuEdit_Click() isn't called in this test, so undo has to work without the states it sets.
    // The window is made active and the text area focused so that the key press arrives there.
    QApplication::setActiveWindow(w->frame()->window());
    QTextEdit* area = w->txEdit->textArea();
    area->setFocus();
    QTest::keyClicks(area, QStringLiteral("abc"));
    ASSERT_EQ(text(w), QStringLiteral("abc"));
    QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(w), QString());
}

TEST_F(BillTextFixture, FindAndReplaceAllIsOneUndoStep)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("Rada Gminy, rada gminy, Rada Gminy."));
    QTextEdit* area = w->txEdit->textArea();
    area->moveCursor(QTextCursor::Start);
    frmFindReplace d(area, frmFindReplace::Replace, w);
    d.findBox->setText(QStringLiteral("Rada"));
    d.replaceBox->setText(QStringLiteral("Rada Rada"));
    // Upper and lower case are not told apart yet, so "rada" counts as one of the three matches.
    // The replacement contains the search word: the search has to go on behind the inserted text,
    // or it would keep finding its own output.
    EXPECT_EQ(d.replaceAll(), 3);
    EXPECT_EQ(text(w), QStringLiteral("Rada Rada Gminy, Rada Rada gminy, Rada Rada Gminy."));
    area->undo();
    EXPECT_EQ(text(w), QStringLiteral("Rada Gminy, rada gminy, Rada Gminy."));

    d.matchCase->setChecked(true);
    d.replaceBox->setText(QStringLiteral("Komisja"));
    area->moveCursor(QTextCursor::Start);
    ASSERT_TRUE(d.findNext());
    EXPECT_EQ(area->textCursor().selectionStart(), 0);
    d.replaceOne();  // replaced, and the next "Rada" (not "rada") found
    EXPECT_EQ(text(w), QStringLiteral("Komisja Gminy, rada gminy, Rada Gminy."));
    // The last "Rada" starts at 27, after "Komisja Gminy, " with 15 characters and "rada gminy, "
    // with 12. A search that ignored case would have stopped at 15.
    EXPECT_EQ(area->textCursor().selectionStart(), 27);
    d.findBox->setText(QStringLiteral("Wójt"));
    EXPECT_FALSE(d.findNext());
    EXPECT_EQ(ui.lastText(), QStringLiteral("Nie znaleziono tekstu: Wójt"));
}

// Case is ignored: "RTF" gives 5, and "doc" or "Doc" gives 9. The other endings here give 1, and
// "uchwala.docx" is one of them because its last three characters are "ocx".
TEST(TextImport, FormatComesFromTheLastThreeCharacters)
{
    const std::pair<const char*, int> cases[] = {
        {"C:/Dane/Uchwała.RTF", 5}, {"stara.doc", 9}, {"notatki.txt", 1}, {"dane.csv", 1}, {"uchwala.docx", 1},
        {"x.Doc", 9},
    };
    for (const auto& [path, format] : cases)
        EXPECT_EQ(textimport::formatFor(QString::fromUtf8(path)), format) << path;
}

TEST_F(BillTextFixture, InsertFileReadsEachKindAtTheCaret)
{
    QTemporaryDir dir;
    const QString utf8 = dir.filePath(QStringLiteral("utf8.txt"));
    const QString cp = dir.filePath(QStringLiteral("cp1250.txt"));
    const QString rtf = dir.filePath(QStringLiteral("Uchwała.RTF"));
    writeFile(utf8, QStringLiteral("Zażółć gęślą jaźń").toUtf8());
    QStringEncoder enc("windows-1250");
    // In windows-1250 the Polish letters are single bytes that don't form valid UTF-8 here, so the
    // reader has to tell the two encodings apart.
    writeFile(cp, QByteArray(enc(QStringLiteral("Łódź i Kraków"))));
    // The escapes b3, f3 and 9f are windows-1250 codes, and with the plain d they give "łódź".
    writeFile(rtf, "{\\rtf1\\ansi\\ansicpg1250 {\\b Pogrubiony} tekst \\'b3\\'f3d\\'9f}");
    const QString doc = QStringLiteral(WINTARO_SOURCE_DIR "/tests/text/stara.doc");

    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    const std::pair<QString, QString> cases[] = {
        {utf8, QStringLiteral("Zażółć gęślą jaźń")},
        {cp, QStringLiteral("Łódź i Kraków")},
        {rtf, QStringLiteral("Pogrubiony tekst łódź")},
        {doc, QStringLiteral("Uchwała w sprawie budżetu")},
    };
    for (const auto& [path, expected] : cases) {
        w->txEdit->textArea()->clear();
        // The caret is put between the brackets, so a result that starts with "<" and ends with
        // ">" shows the file went in at the caret and not at an end of the text.
        type(w, QStringLiteral("<>"));
        QTextCursor c = w->txEdit->textArea()->textCursor();
        c.setPosition(1);
        w->txEdit->textArea()->setTextCursor(c);
        ui.files = {path};
        w->mnuInsertFile_Click();
        // simplified() takes out the line breaks that an import may put around the text.
        const QString got = text(w).simplified();
        EXPECT_TRUE(got.startsWith(u'<') && got.endsWith(u'>') && got.contains(expected)) << got.toStdString();
        EXPECT_EQ(w->insertFileName, QFileInfo(path).fileName());
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
    ASSERT_FALSE(ui.fileDialogs.empty());
    EXPECT_EQ(ui.fileDialogs.front().caption, QStringLiteral("Wstaw tekst z pliku"));
    EXPECT_EQ(ui.fileDialogs.front().filter,
              QStringLiteral("Pliki tekstowe (*.txt);;Tekst sformatowany RTF (*.rtf);;Dokumenty programu Word "
                             "(*.doc);;Wszystkie pliki (*.*)"));
    // Each dialog offers the bare name of the file inserted before.
    ASSERT_EQ(ui.fileDialogs.size(), 4u);
    EXPECT_EQ(ui.fileDialogs[0].fileName, QString());
    EXPECT_EQ(ui.fileDialogs[3].fileName, QStringLiteral("Uchwała.RTF"));
}

TEST_F(BillTextFixture, InsertedRtfKeepsItsFormatAndFetchesNoPicture)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("a.rtf"));
    writeFile(rtf, "{\\rtf1\\ansi {\\b gruby} zwykly}");
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    ui.files = {rtf};
    w->mnuInsertFile_Click();
    ASSERT_TRUE(text(w).contains(QStringLiteral("gruby zwykly"))) << text(w).toStdString();
    QTextCursor c(w->txEdit->document().body());
    // A cursor's charFormat() describes the character before it, so the position is one past the
    // "g" of "gruby".
    c.setPosition(text(w).indexOf(u'g') + 1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);

    // Plain HTML from a converter names a picture on disk: it is left out.
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    // A converter kept past its time limit inserts nothing. The stand-in found first on the
    // path never ends by itself, so the limit is overrun however fast the machine is.
    const QString before = text(w);
    {
        QTemporaryDir bin;
        const QString standIn = bin.filePath(QStringLiteral("unrtf"));
        // exec replaces the shell by sleep, so ending the started process ends the sleeping too
        // and leaves no child behind.
        writeFile(standIn, "#!/bin/sh\nexec sleep 600\n");
        QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        QTextCursor end = w->txEdit->textArea()->textCursor();
        EXPECT_FALSE(textimport::insertFile(end, rtf, textimport::Rtf, 200));
        qputenv("PATH", path);
    }
    EXPECT_EQ(text(w), before);

    EXPECT_EQ(textimport::withoutResources(QStringLiteral("<p>a<img src=\"%1\">b</p>").arg(picture)),
              QStringLiteral("<p>ab</p>"));
}

TEST_F(BillTextFixture, InsertFileFailuresAndCancelInsertNothing)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("brak.txt"));
    const QString badDoc = dir.filePath(QStringLiteral("zla.doc"));
    writeFile(badDoc, "to nie jest dokument");
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("x"));
    // One path doesn't exist, the other opens but isn't a Word document; both must end in the same
    // message and leave the text as it was.
    for (const QString& path : {missing, badDoc}) {
        // Cleared for each path so that the count of one below belongs to this import.
        ui.messages.clear();
        ui.files = {path};
        w->mnuInsertFile_Click();
        EXPECT_EQ(text(w), QStringLiteral("x"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Nie można zaimportować pliku: ") + path);
        EXPECT_EQ(ui.messages[0].icon, ui::Icon::None);
        EXPECT_EQ(ui.messages[0].title, QString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    ui.messages.clear();
    ui.files = {QString()};
    w->mnuInsertFile_Click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(text(w), QStringLiteral("x"));
    // The name of a file that failed to import is remembered too and offered by the next dialog.
    EXPECT_EQ(ui.fileDialogs.back().fileName, QStringLiteral("zla.doc"));
}

TEST_F(BillTextFixture, PageBreakStartsANewPageAndReplacesASelection)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("przed po"));
    QTextCursor c = w->txEdit->textArea()->textCursor();
    c.setPosition(5);
    // Selects the space between the words. The break takes its place, so neither paragraph keeps
    // it.
    c.setPosition(6, QTextCursor::KeepAnchor);
    w->txEdit->textArea()->setTextCursor(c);
    w->mnuInsertPageBreak_Click();
    QTextDocument* body = w->txEdit->document().body();
    ASSERT_EQ(body->blockCount(), 2);
    EXPECT_EQ(body->firstBlock().text(), QStringLiteral("przed"));
    EXPECT_EQ(body->lastBlock().text(), QStringLiteral("po"));
    EXPECT_EQ(body->lastBlock().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(w->txEdit->pageCount(), 2);

    w->txEdit->textArea()->moveCursor(QTextCursor::End);
    w->mnuInsertPageBreak_Click();  // no selection: at the caret
    EXPECT_EQ(body->blockCount(), 3);
    EXPECT_EQ(text(w), QStringLiteral("przed\npo\n"));
    // Stored and read back, the break stays.
    ASSERT_TRUE(w->SaveTemplate());
    wordproc::Document back;
    ASSERT_EQ(back.read(stored(w->billId).toBinary()), wordproc::ReadResult::Ok);
    // Block 1 is "po", the paragraph the first break started.
    EXPECT_EQ(back.body()->findBlockByNumber(1).blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
}

TEST_F(BillTextFixture, ColourEntriesGoThroughTheColourDialog)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("abc"));
    w->mnuEditSelectAll_Click();
    // The answers are used in the order of the calls. A colour number has red in its lowest byte,
    // so 255 is red and 0xFF0000 is blue.
    ui.colors = {255, 0xFF0000};
    w->mnuFormatTextColor_Click();
    w->mnuFormatBackcolor_Click();
    const QTextCharFormat f = w->txEdit->textArea()->textCursor().charFormat();
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(f.background().color(), QColor(0, 0, 255));
}

}  // namespace

namespace {

TEST_F(BillTextFixture, FormatMenuAndItsParagraphAndListDialogs)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(entries(w->mnuFormat),
              (QStringList{"&Czcionka...=", "Akapit.&..=", "Wy&punktowanie i numerowanie...=", "Obramowanie...=", "-",
                           "Nagłówek/stopka...=", "-", "Kolor tekstu...=", "Kolor tła...="}));
    type(w, QStringLiteral("jeden\ndwa\ntrzy"));
    QTextEdit* area = w->txEdit->textArea();
    QTextCursor c = area->textCursor();
    c.setPosition(0);
    // Position 7 lies after the "d" of "dwa", as "jeden" and its break take up 6. A paragraph
    // selected in part is formatted as a whole.
    c.setPosition(7, QTextCursor::KeepAnchor);  // the first two paragraphs
    area->setTextCursor(c);
    {
        frmParagraphFormat d(area, w);
        d.cboAlignment->setCurrentIndex(3);
        // The field takes centimetres and the block keeps points: 1.0 becomes 72 / 2.54, about
        // 28.35. The space after is in points already, so 6 stays 6.
        d.txtLeft->setValue(1.0);
        d.txtAfter->setValue(6);
        d.cmdOK->click();
    }
    QTextDocument* body = w->txEdit->document().body();
    for (int i : {0, 1}) {
        const QTextBlockFormat f = body->findBlockByNumber(i).blockFormat();
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify) << i;
        EXPECT_NEAR(f.leftMargin(), 72 / 2.54, 0.01) << i;
        EXPECT_EQ(f.bottomMargin(), 6) << i;
    }
    EXPECT_EQ(body->findBlockByNumber(2).blockFormat().leftMargin(), 0);
    {
        frmParagraphFormat d(area, w);  // shows the caret's paragraph
        EXPECT_EQ(d.cboAlignment->currentIndex(), 3);
        EXPECT_NEAR(d.txtLeft->value(), 1.0, 0.005);
        d.txtLeft->setValue(5);
        d.cmdCancel->click();
    }
    EXPECT_NEAR(body->firstBlock().blockFormat().leftMargin(), 72 / 2.54, 0.01);
    // One undo takes back the margin the first dialog set; the cancelled dialog added no step of
    // its own.
    area->undo();
    EXPECT_EQ(body->firstBlock().blockFormat().leftMargin(), 0);

    area->setTextCursor(c);
    {
        frmListFormat d(area, w);
        EXPECT_EQ(d.cboKind->currentIndex(), 0);
        d.cboKind->setCurrentIndex(5);  // a) b) c)
        d.cmdOK->click();
    }
    ASSERT_NE(body->firstBlock().textList(), nullptr);
    EXPECT_EQ(body->firstBlock().textList()->format().style(), QTextListFormat::ListLowerAlpha);
    // Both paragraphs are in the same list object, so the second one is numbered b).
    EXPECT_EQ(body->firstBlock().textList(), body->findBlockByNumber(1).textList());
    EXPECT_EQ(body->findBlockByNumber(2).textList(), nullptr);
    {
        frmListFormat d(area, w);
        EXPECT_EQ(d.cboKind->currentIndex(), 5);
        d.cboKind->setCurrentIndex(0);
        d.cmdOK->click();
    }
    EXPECT_EQ(body->firstBlock().textList(), nullptr);
    EXPECT_EQ(body->findBlockByNumber(1).textList(), nullptr);
}

}  // namespace

namespace {

TEST_F(BillTextFixture, PastedPictureIsKeptInsideTheDocumentAndHtmlFetchesNothing)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The clipboard takes over the object, so it isn't deleted here.
    auto* mime = new QMimeData;
    mime->setImageData(red);
    QApplication::clipboard()->setMimeData(mime);
    w->mnuEditPaste_Click();
    ASSERT_EQ(w->txEdit->document().pictures().size(), 1);
    ASSERT_TRUE(w->SaveTemplate());
    wordproc::Document back;
    ASSERT_EQ(back.read(stored(w->billId).toBinary()), wordproc::ReadResult::Ok);
    EXPECT_EQ(back.pictures().size(), 1);

    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    red.save(picture);
    auto* html = new QMimeData;
    // The file exists, so a picture count of still 1 shows that the tag was not followed, and not
    // that there was nothing to load.
    html->setHtml(QStringLiteral("<p>przed<img src=\"file://%1\">po</p>").arg(picture));
    QApplication::clipboard()->setMimeData(html);
    w->mnuEditPaste_Click();
    EXPECT_TRUE(text(w).endsWith(u"przedpo")) << text(w).toStdString();
    EXPECT_EQ(w->txEdit->document().pictures().size(), 1);
}

}  // namespace

namespace {

// Each paragraph of a list as its number or bullet form and its text.
QStringList listItems(const QTextDocument* doc)
{
    QStringList out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (const QTextList* list = b.textList()) {
            const bool bullet = list->format().style() == QTextListFormat::ListDisc;
            out << QStringLiteral("%1%2 %3").arg(QString(list->format().indent() - 1, u' '),
                                                 bullet ? QString(QChar(0x2022)) : list->itemText(b), b.text());
        }
    return out;
}

}  // namespace

TEST_F(BillTextFixture, ListsMadeInTheWindowComeBackStoredAndPrint)
{
    mainWindow.resize(1366, 768);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    QTextEdit* edit = w->txEdit->textArea();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Uchwala"));
    QTest::keyClick(edit, Qt::Key_Return);
    w->button(QStringLiteral("list"))->trigger();
    // A small script of keys: "\t" is Tab, one level deeper, "\x19" is Shift+Tab, one level back,
    // and anything else is typed and ended with Return, which starts the next item. After "drugi
    // podpunkt" the new item would be "c)"; Shift+Tab makes it "2." of the outer list. Two Tabs
    // after "drugi" reach the third level, which counts with numbers again.
    for (const char* typed : {"pierwszy", "\t", "podpunkt", "drugi podpunkt", "\x19", "drugi", "\t", "\t", "gleboki"}) {
        if (typed[0] == '\t')
            QTest::keyClick(edit, Qt::Key_Tab);
        else if (typed[0] == '\x19')
            QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
        else {
            QTest::keyClicks(edit, QString::fromLatin1(typed));
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }
    w->button(QStringLiteral("list"))->trigger();  // the empty paragraph after leaves the list
    w->button(QStringLiteral("bullets"))->trigger();
    QTest::keyClicks(edit, QStringLiteral("punktor"));
    const QStringList expected = {"1. pierwszy", " a) podpunkt", " b) drugi podpunkt", "2. drugi", "  1. gleboki",
                                  QString(QChar(0x2022)) + QStringLiteral(" punktor")};
    EXPECT_EQ(listItems(w->txEdit->document().body()), expected);
    EXPECT_FALSE(edit->toPlainText().contains(u'\t'));

    ASSERT_TRUE(w->SaveTemplate());
    w->frame()->close();
    // Deletes the closed window now, so that the lists compared next come from the stored text.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmBillText* again = open(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(listItems(again->txEdit->document().body()), expected);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listy.pdf"));
    ui.printFiles = {pdf};
    again->mnu_print_Click();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // White space is folded, so the indents don't matter. The bullet isn't among the lines
    // searched for, since it is drawn and not written.
    const QString printed = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const char* line : {"1. pierwszy", "a) podpunkt", "b) drugi podpunkt", "2. drugi", "1. gleboki"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(line))) << line << " in " << printed.toStdString();
}
