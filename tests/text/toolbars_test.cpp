/*
 * Drives the bill text window through its menus, toolbar actions, keys and mouse, and checks that
 * the editor, the document and the buttons stay in step. Tests open a frmBillText on a bill made
 * by resolution(), act on it, then read the state back from the document itself as well as from
 * the actions. Questions, colours and print targets are answered from lists in ui, which have to
 * be filled before the step that asks. Some tests call txEdit_PosChange() by hand after selecting;
 * those built on shownWindow() show the main window and depend on real focus and events instead.
 * Text areas are fetched through textArea(), which yields the header's or footer's area while one
 * is being edited.
 */
#include "BillTextFixture.h"

#include "platform/wordproc/PageNumberField.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <functional>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each button as key:tooltip:checkable:enabled:visible; separators as "-", boxes by name.
QStringList buttons(QToolBar* bar)
{
    QStringList out;
    // Actions come in toolbar order, so the joined list pins the order as well as the state.
    // Separators are sorted out first; otherwise they would fall through to the last branch and
    // print as nameless buttons. "undo:Cofnij:011" reads: not checkable, enabled, visible.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (QWidget* box = bar->widgetForAction(a); box && qobject_cast<QComboBox*>(box))
            out << box->objectName();
        else
            out << QStringLiteral("%1:%2:%3%4%5")
                       .arg(a->objectName(), a->toolTip())
                       .arg(int(a->isCheckable()))
                       .arg(int(a->isEnabled()))
                       .arg(int(a->isVisible()));
    }
    return out;
}

// Makes from the anchor and to the caret; equal values leave a bare caret with no selection.
// textCursor() hands out a copy, so the change takes effect on screen only once setTextCursor()
// puts it back.
void select(frmBillText* w, int from, int to)
{
    QTextCursor c = w->txEdit->textArea()->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    w->txEdit->textArea()->setTextCursor(c);
}

TEST_F(BillTextFixture, ViewMenuAndBothToolbarsAtStart)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    // The View menu is reached as the parent of one of its entries. Should that entry carry a
    // submenu, or its parent be no QMenu, the result is null and the next line stops the test.
    QMenu* view = w->mnuViewNormal->menu() ? nullptr : qobject_cast<QMenu*>(w->mnuViewNormal->parent());
    ASSERT_NE(view, nullptr);
    QStringList entries;
    // A trailing "*" marks a checked entry, so the expected list also states that the window
    // starts in page layout.
    for (QAction* a : view->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral("*") : QString()));
    EXPECT_EQ(entries, (QStringList{"No&rmalny", "&Układ strony*", "-", "Nagłó&wek i stopka", "Znaki kontrolne"}));

    EXPECT_EQ(buttons(w->tbrDynamic).join(u'|'),
              (QStringList{"cboFont", "cboFontSize", "-", "bold:pogrubienie:111", "italic:kursywa:111",
                           "underline:podkreślenie:111", "-", "left:Do lewej:111", "center:Centruj:111",
                           "right:Do prawej:111", "justify:Justuj:111", "-", "bullets:Wypunktowanie:111",
                           "list:Numerowanie:111"}).join(u'|'));
    // Qt counts a hidden action as disabled: "insertarticle" reads 000.
    EXPECT_EQ(buttons(w->tbrStatic).join(u'|').toStdString(),
              (QStringList{"cboZoom", "undo:Cofnij:011", "redo:Powtórz:011", "-", "copy:Kopiuj:011", "cut:Wytnij:011",
                           "paste:Wklej:011", "-", "controlchars:Pokaż znaki kontrolne:111", "-",
                           "headerfooterproperties:Właściwości nagłówka/stopki....:001",
                           "switchheaderfooter:Przłącz nagłówek/stopka:001",
                           "gotofirst:Nagłówek/stopka dla pierwszej strony:101",
                           "gotodefault:Nagłówkek/stopka domyślna:101", "insertpagenumber:Wstaw numer strony:001", "-",
                           "charactercolor:Kolor tekstu...:011", "backcolor:Kolor tła...:011", "-",
                           "insertarticle:Wstaw paragraf...:000"}).join(u'|').toStdString());

    // The two view entries exclude each other: choosing one has to release the other and switch
    // the editor's mode as well.
    w->mnuViewNormal->trigger();
    EXPECT_TRUE(w->mnuViewNormal->isChecked());
    EXPECT_FALSE(w->mnuViewPageLayout->isChecked());
    EXPECT_EQ(w->txEdit->viewMode(), wordproc::Editor::NormalView);
}

TEST_F(BillTextFixture, HeaderAndFooterOnAndOffAfterTheQuestion)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("treść"));
    w->mnuViewHeaderFooter->trigger();
    // The set is a sum of kinds: 5 is 1, the default header, plus 4, the default footer. Turning
    // the entry on creates both and enters the header, hence the 1 below.
    EXPECT_EQ(w->txEdit->document().headerFooterSet(), 5);
    EXPECT_EQ(w->txEdit->activeHeaderFooter(), 1);
    EXPECT_EQ(w->activeHeaderFooter, 1);
    EXPECT_TRUE(w->mnuViewHeaderFooter->isChecked());
    EXPECT_TRUE(w->button(QStringLiteral("headerfooterproperties"))->isEnabled());
    EXPECT_TRUE(w->mnuFormatHeaderFooter->isEnabled());

    // switch between header and footer, then through the first-page ones
    w->tbrStatic_ButtonClick(w->button(QStringLiteral("switchheaderfooter")));
    EXPECT_EQ(w->txEdit->activeHeaderFooter(), 4);
    EXPECT_EQ(w->activeHeaderFooter, 4);
    // Going to the first page's kind keeps the side being edited: from footer 4 to footer 8, not
    // to a header. The way back through gotodefault lands on 4 again.
    w->tbrStatic_ButtonClick(w->button(QStringLiteral("gotofirst")));
    EXPECT_EQ(w->txEdit->activeHeaderFooter(), 8);
    EXPECT_EQ(w->activeHeaderFooter, 8);  // from the editor's header-entered event
    EXPECT_TRUE(w->gotofirst->isChecked());
    EXPECT_FALSE(w->gotodefault->isChecked());
    w->tbrStatic_ButtonClick(w->button(QStringLiteral("gotodefault")));
    EXPECT_EQ(w->activeHeaderFooter, 4);
    EXPECT_TRUE(w->gotodefault->isChecked());

    ui.answers = {ui::Answer::Cancel};
    // Triggering a checkable action flips its check before the handlers run, so after Cancel the
    // entry has to be set back to checked, with the headers left in place.
    w->mnuViewHeaderFooter->trigger();
    // One message in total also proves that switching the headers on, and moving between them,
    // asked nothing.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Usunąć nagłówek i stopkę?"));
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::OkCancel);
    EXPECT_TRUE(w->mnuViewHeaderFooter->isChecked());
    EXPECT_NE(w->txEdit->document().headerFooterSet(), 0);

    // The list is filled anew for the second question. With Ok the headers go, the buttons and
    // menu entry that depend on them are disabled, and the body text stays.
    ui.answers = {ui::Answer::Ok};
    w->mnuViewHeaderFooter->trigger();
    EXPECT_EQ(w->txEdit->document().headerFooterSet(), 0);
    EXPECT_FALSE(w->mnuViewHeaderFooter->isChecked());
    EXPECT_FALSE(w->button(QStringLiteral("headerfooterproperties"))->isEnabled());
    EXPECT_FALSE(w->mnuFormatHeaderFooter->isEnabled());
    EXPECT_EQ(w->activeHeaderFooter, 0);
    EXPECT_EQ(text(w), QStringLiteral("treść"));
}

TEST_F(BillTextFixture, StoredFirstPageHeaderIsEnteredFirst)
{
    const std::int32_t id = resolution();
    {
        // Builds and stores a document holding just a first-page header before the window opens,
        // so that open(id) reads it back from the store.
        wordproc::Document doc;
        doc.addHeaderFooter(wordproc::FirstHeader)->setPlainText(QStringLiteral("pierwsza"));
        BillTextStore::storeDocument(docs(), id, doc.write());
    }
    frmBillText* w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->mnuViewHeaderFooter->isChecked());
    w->mnuViewHeaderFooter->trigger();
    // Still 2, the first-page header alone: with a stored header present, turning the entry on
    // adds no default pair, which would have made 7. The existing header is entered instead.
    EXPECT_EQ(w->txEdit->document().headerFooterSet(), 2);
    EXPECT_EQ(w->activeHeaderFooter, 2);
    EXPECT_EQ(w->txEdit->textArea()->toPlainText(), QStringLiteral("pierwsza"));
}

TEST_F(BillTextFixture, ControlCharactersFromTheMenuAndTheButton)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    // Reads the flag from the body document's own text option, so the checks compare the real
    // display with the menu entry and the button rather than one of those with the other.
    auto shown = [&] {
        return bool(w->txEdit->document().body()->defaultTextOption().flags() & QTextOption::ShowLineAndParagraphSeparators);
    };
    QAction* chars = w->button(QStringLiteral("controlchars"));
    w->mnuViewControlCharacters->trigger();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(w->mnuViewControlCharacters->isChecked());
    EXPECT_TRUE(chars->isChecked());
    // Switched on by the menu and off by the button, to show that either one updates the other's
    // check.
    chars->trigger();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(w->mnuViewControlCharacters->isChecked());
    EXPECT_FALSE(chars->isChecked());
    // Showing control characters is a matter of view and must not mark the text as edited.
    EXPECT_FALSE(w->documentChanged);
}

// Formats part of a line, then moves the selection over it and refreshes the toolbar by hand. The
// refresh has to read formats without writing them back, so the saved bytes, the changed flag and
// the font boxes' signals are compared at the end.
TEST_F(BillTextFixture, CaretRefreshFollowsTheFormatAndChangesNothing)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QTextEdit* area = w->txEdit->textArea();
    type(w, QStringLiteral("zwykły gruby"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    // In "zwykły gruby" positions 7 to 12 cover the second word, the one made bold and 14 points.
    // The alignment that follows applies to the whole paragraph, so all cases expect "0100".
    select(w, 7, 12);
    area->mergeCurrentCharFormat(bold);
    area->setAlignment(Qt::AlignHCenter);
    // Taken after the formatting and before the first refresh; any later difference comes from the
    // refresh.
    const QByteArray before = w->txEdit->save();
    const bool changed = w->documentChanged;
    int fontChoices = 0;
    // Qt sends activated for a choice made by the user. Filling the boxes from the caret must not
    // pass for such a choice, or it would apply a font to the text.
    QObject::connect(w->cboFontSize, &QComboBox::activated, [&] { ++fontChoices; });
    QObject::connect(w->cboFont, &QComboBox::activated, [&] { ++fontChoices; });

    struct Case {
        int from, to;
        const char* bold;  // pressed, mixed
        // One digit per button, in the order left, center, right, justify.
        const char* align;
        // The text shown in the size box; empty when the selection holds more than one size.
        const char* size;
        // Copy, then cut; both are enabled just when something is selected.
        const char* copy;
    };
    // The range 0 to 12 spans plain and bold letters, so bold is not pressed but mixed ("01") and
    // the size box is empty. The range 7 to 12 holds the bold word alone and gives "10" and "14".
    const Case cases[] = {
        {9, 9, "10", "0100", "14", "00"},
        {2, 2, "00", "0100", "12", "00"},  // the text's own size, set nowhere on its characters
        {0, 12, "01", "0100", "", "11"},
        {7, 12, "10", "0100", "14", "11"},
    };
    for (const Case& c : cases) {
        select(w, c.from, c.to);
        w->txEdit_PosChange();
        QAction* b = w->button(QStringLiteral("bold"));
        EXPECT_EQ(QStringLiteral("%1%2").arg(int(b->isChecked())).arg(int(b->property("mixed").toBool())),
                  QString::fromLatin1(c.bold))
            << c.from;
        // The mixed look is drawn on the button itself.
        auto* face = qobject_cast<QToolButton*>(w->tbrDynamic->widgetForAction(b));
        ASSERT_NE(face, nullptr);
        // The style sheet is set exactly while the action is mixed; one left over from an earlier
        // case would fail here.
        EXPECT_EQ(!face->styleSheet().isEmpty(), b->property("mixed").toBool()) << c.from;
        QString align;
        for (const char* k : {"left", "center", "right", "justify"})
            align += w->button(QString::fromLatin1(k))->isChecked() ? u'1' : u'0';
        EXPECT_EQ(align, QString::fromLatin1(c.align)) << c.from;
        EXPECT_EQ(w->cboFontSize->currentText(), QString::fromLatin1(c.size)) << c.from;
        EXPECT_EQ(QStringLiteral("%1%2")
                      .arg(int(w->button(QStringLiteral("copy"))->isEnabled()))
                      .arg(int(w->button(QStringLiteral("cut"))->isEnabled())),
                  QString::fromLatin1(c.copy))
            << c.from;
        EXPECT_TRUE(w->button(QStringLiteral("undo"))->isEnabled());
    }
    EXPECT_EQ(w->txEdit->save(), before);
    EXPECT_EQ(w->documentChanged, changed);
    EXPECT_EQ(fontChoices, 0);

    // Alignment over paragraphs of two kinds releases all four.
    area->moveCursor(QTextCursor::End);
    // The new paragraph inherits the centring, and the caret moves into it. The alignment set next
    // therefore touches that paragraph alone, leaving one centred and one aligned right.
    area->textCursor().insertBlock();
    area->setAlignment(Qt::AlignRight);
    select(w, 0, text(w).size());
    w->txEdit_PosChange();
    for (const char* k : {"left", "center", "right", "justify"})
        EXPECT_FALSE(w->button(QString::fromLatin1(k))->isChecked()) << k;
}

TEST_F(BillTextFixture, FormattingButtonClicks)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    QTextEdit* area = w->txEdit->textArea();
    type(w, QStringLiteral("ab"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    select(w, 0, 1);
    area->mergeCurrentCharFormat(bold);
    select(w, 0, 2);  // mixed: the click makes it all bold
    QAction* b = w->button(QStringLiteral("bold"));
    b->trigger();
    EXPECT_TRUE(b->isChecked());
    QTextCursor c(w->txEdit->document().body());
    // A cursor's charFormat() describes the character before its position, so 2 reads the "b", the
    // letter that was not bold before the click.
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    b->trigger();
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
    EXPECT_FALSE(b->isChecked());

    w->button(QStringLiteral("justify"))->trigger();
    // alignment() may carry vertical bits too; the mask leaves the horizontal part for the
    // comparison.
    EXPECT_EQ(area->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_TRUE(w->button(QStringLiteral("justify"))->isChecked());

    w->button(QStringLiteral("list"))->trigger();
    ASSERT_NE(area->textCursor().currentList(), nullptr);
    EXPECT_EQ(area->textCursor().currentList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(area->textCursor().currentList()->format().numberSuffix(), QStringLiteral("."));
    // Clicking the other kind of list converts the current one in place. A second click on the
    // same button, below, takes the paragraph out of its list.
    w->button(QStringLiteral("bullets"))->trigger();
    EXPECT_EQ(area->textCursor().currentList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_FALSE(w->button(QStringLiteral("list"))->isChecked());
    w->button(QStringLiteral("bullets"))->trigger();
    EXPECT_EQ(area->textCursor().currentList(), nullptr);
}

TEST_F(BillTextFixture, CommandButtonClicks)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("abc"));
    select(w, 0, 3);
    // A disabled action ignores trigger(), so the buttons are refreshed here, and again before
    // paste, undo and redo; otherwise a click could do nothing.
    w->txEdit_PosChange();
    w->button(QStringLiteral("copy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    w->button(QStringLiteral("cut"))->trigger();
    EXPECT_EQ(text(w), QString());
    w->txEdit_PosChange();
    w->button(QStringLiteral("paste"))->trigger();
    // Pasted twice so that undo has one separate step to take back: "abcabc" becomes "abc", and
    // redo restores it.
    w->button(QStringLiteral("paste"))->trigger();
    EXPECT_EQ(text(w), QStringLiteral("abcabc"));
    w->txEdit_PosChange();
    w->button(QStringLiteral("undo"))->trigger();
    EXPECT_EQ(text(w), QStringLiteral("abc"));
    w->txEdit_PosChange();
    w->button(QStringLiteral("redo"))->trigger();
    EXPECT_EQ(text(w), QStringLiteral("abcabc"));

    w->txEdit->textArea()->selectAll();
    // Supplies the colour before the button asks for one; the check below counts that single
    // request.
    ui.colors = {255};
    w->button(QStringLiteral("charactercolor"))->trigger();
    EXPECT_EQ(ui.colorRequests.size(), 1u);

    // Enters the default header, so the page number goes there and not into the body.
    w->mnuViewHeaderFooter->trigger();
    w->button(QStringLiteral("insertpagenumber"))->trigger();
    QTextCursor c(w->txEdit->document().headerFooter(1));
    // The field is one character in the text. Stepping past it makes charFormat() report the
    // field's own format, with its object type.
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().objectType(), wordproc::PageNumberFieldType);
}

}  // namespace

namespace {

// Returns the text of page n alone, since first and last page are the same number, read from
// pdftotext's standard output. simplified() reduces runs of blanks and line ends to single spaces,
// so the layout cannot split a phrase such as "Numer 1". If the tool cannot be started the result
// is empty, and the caller's contains() checks fail.
QString pdfPage(const QString& file, int n)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                                          QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST_F(BillTextFixture, PageNumberFieldFromTheButtonPrintsOnEachPage)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("Strona A"));
    w->mnuInsertPageBreak_Click();
    type(w, QStringLiteral("Strona B"));
    w->mnuViewHeaderFooter->trigger();
    w->button(QStringLiteral("switchheaderfooter"))->trigger();
    // Stops the test unless the footer is being edited, as the text and field inserted next go
    // into whichever area is active.
    ASSERT_EQ(w->activeHeaderFooter, 4);
    w->txEdit->textArea()->textCursor().insertText(QStringLiteral("Numer "));
    w->button(QStringLiteral("insertpagenumber"))->trigger();
    // Goes back to the body before printing.
    w->txEdit->editBody();

    // The directory is removed along with this object, so it has to live until both pages have
    // been read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("druk.pdf"));
    ui.printFiles = {pdf};
    w->mnu_print_Click();
    // A single field in the footer has to print a different number on each page: "Numer 1" beside
    // the first text, "Numer 2" beside the second.
    const QString first = pdfPage(pdf, 1), second = pdfPage(pdf, 2);
    EXPECT_TRUE(first.contains(u"Strona A") && first.contains(u"Numer 1")) << first.toStdString();
    EXPECT_TRUE(second.contains(u"Strona B") && second.contains(u"Numer 2")) << second.toStdString();
}

}  // namespace

namespace {

// The window as the clerk has it: shown, active, the caret in the text.
frmBillText* shownWindow(BillTextFixture& f, QMainWindow& mainWindow, frmBillText* w)
{
    Q_UNUSED(f);
    mainWindow.resize(1366, 768);
    mainWindow.show();
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    // A widget holds the keyboard focus only inside an active window, so activation comes before
    // setFocus(). Tests that check hasFocus() rest on this order.
    QApplication::setActiveWindow(&mainWindow);
    w->txEdit->textArea()->setFocus();
    return w;
}

}  // namespace

// Selects text in five ways and never calls the refresh itself, so the toolbar has to follow from
// the editor's own signals.
TEST_F(BillTextFixture, EverySelectionChangeRefreshesTheToolbar)
{
    frmBillText* w = shownWindow(*this, mainWindow, open(resolution()));
    QTextEdit* edit = w->txEdit->textArea();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(12);
    QTextCharFormat small;
    small.setFontPointSize(10);
    // Gives ten characters: 0 to 5 bold at 12 points, 5 to 10 plain at 10 points. A selection of
    // everything is thus mixed with an empty size, while one inside the first five shows bold and
    // "12".
    edit->textCursor().insertText(QStringLiteral("gruby"), bold);
    edit->textCursor().insertText(QStringLiteral(" mały"), small);
    struct Case {
        const char* how;
        // Carries the way of selecting as a callable, so that keys, menu and program share one set
        // of checks.
        std::function<void()> select;
        bool bold;
        QString size;
    };
    const Case cases[] = {
        {"Ctrl+A", [&] { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); }, false, QString()},
        {"the menu", [&] { w->mnuEditSelectAll->trigger(); }, false, QString()},
        {"Shift+Home", [&] { QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier); }, false, QString()},
        {"a cursor set by the program",
         [&] {
             QTextCursor c = edit->textCursor();
             c.setPosition(0);
             c.setPosition(5, QTextCursor::KeepAnchor);
             edit->setTextCursor(c);
         },
         true, QStringLiteral("12")},
        {"Shift+Right from the start", [&] {
             edit->moveCursor(QTextCursor::Start);
             QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
         }, true, QStringLiteral("12")},
    };
    for (const Case& c : cases) {
        // Drops the previous case's selection. The assertion after it makes sure copy is disabled
        // again, so a case cannot pass on what the one before left behind.
        edit->moveCursor(QTextCursor::End);
        ASSERT_FALSE(w->button(QStringLiteral("copy"))->isEnabled()) << c.how;
        c.select();
        ASSERT_TRUE(edit->textCursor().hasSelection()) << c.how;
        EXPECT_TRUE(w->button(QStringLiteral("copy"))->isEnabled()) << c.how;
        EXPECT_TRUE(w->button(QStringLiteral("cut"))->isEnabled()) << c.how;
        EXPECT_EQ(w->button(QStringLiteral("bold"))->isChecked(), c.bold) << c.how;
        // Each selection here is either bold throughout or partly bold, so mixed is simply the
        // opposite of pressed.
        EXPECT_EQ(w->button(QStringLiteral("bold"))->property("mixed").toBool(), !c.bold) << c.how;
        EXPECT_EQ(w->cboFontSize->currentText(), c.size) << c.how;
    }
    // Queued before close(), so that a question about the edited text finds its answer.
    ui.answers = {ui::Answer::No};
    w->frame()->close();
}

TEST_F(BillTextFixture, PageViewPaginatesFromTheStartAndEnterMakesNoFurtherPage)
{
    frmBillText* w = shownWindow(*this, mainWindow, open(resolution()));
    QTextEdit* edit = w->txEdit->textArea();
    QTest::keyClicks(edit, QStringLiteral("przed"));
    w->mnuInsertPageBreak->trigger();
    QTest::keyClicks(edit, QStringLiteral("po"));
    EXPECT_EQ(w->txEdit->pageCount(), 2);
    // In Qt a new paragraph copies the format of the one it is split from, page break included.
    // Were that kept, three Enters would lead to five pages instead of two.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("dalej"));
    EXPECT_EQ(w->txEdit->pageCount(), 2);
    EXPECT_EQ(w->txEdit->currentPage(), 2);
    // Picks the third label in the order the status bar's children were made, so adding a label
    // before it would shift this check.
    const QLabel* page = w->txEdit->statusBar()->findChildren<QLabel*>().value(2);
    EXPECT_EQ(page->text(), QStringLiteral("Strona: 2"));
    // Counts the paragraphs that carry a break, which shows the document itself was kept right and
    // not just the page count.
    int breaks = 0;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        breaks += b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? 1 : 0;
    EXPECT_EQ(breaks, 1);
    // One undo step takes back an Enter whole.
    const int blocks = edit->document()->blockCount();
    QTest::keyClick(edit, Qt::Key_Return);
    edit->undo();
    EXPECT_EQ(edit->document()->blockCount(), blocks);

    // Text past the page's end goes on to a new page at once.
    int lines = 0;
    // The limit of 500 ends the loop if a third page never comes. The bounds below then ask for a
    // plausible number of lines, more than 20 and fewer than 100.
    for (; w->txEdit->pageCount() < 3 && lines < 500; ++lines)
        edit->textCursor().insertText(QStringLiteral("\nwiersz %1").arg(lines));
    EXPECT_EQ(w->txEdit->pageCount(), 3);
    EXPECT_GT(lines, 20);
    EXPECT_LT(lines, 100);
    // The page stands in the middle of the view.
    const int left = edit->viewport()->geometry().left();
    // The space on the right includes the scroll bar, which is taken off before the two margins
    // are compared; four pixels of difference are allowed.
    const int right = edit->width() - edit->viewport()->geometry().right();
    EXPECT_GT(left, 20);
    EXPECT_NEAR(left, right - edit->verticalScrollBar()->width(), 4);
    // The view reaches the bottom of the last page.
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    // Scroll value plus viewport height is the lowest point in view, and must reach the height of
    // three pages. The scale is rounded to whole dots first: at 96 dpi, 96 * 0.9 = 86.4 gives 86.
    EXPECT_GE(edit->verticalScrollBar()->value() + edit->viewport()->height(),
              int(3 * w->txEdit->document().page().height * std::lround(w->txEdit->logicalDpiY() * 0.9) / 1440.0));
    ui.answers = {ui::Answer::No};
    w->frame()->close();
}

TEST_F(BillTextFixture, HeadersAndFootersAreEditedOnTheirPageAndLeftForTheBody)
{
    const std::int32_t id = resolution();
    frmBillText* w = shownWindow(*this, mainWindow, open(id));
    // Kept for the whole test, because textArea() returns another widget once a header is entered.
    QTextEdit* body = w->txEdit->textArea();
    body->textCursor().insertText(QStringLiteral("treść"));
    w->mnuInsertPageBreak->trigger();
    QTest::keyClicks(body, QStringLiteral("strona druga"));
    w->mnuViewHeaderFooter->trigger();  // a default header and footer; the header entered
    ASSERT_EQ(w->txEdit->activeHeaderFooter(), wordproc::DefaultHeader);
    QTextEdit* header = w->txEdit->textArea();
    ASSERT_NE(header, body);
    // The page goes on showing: the body's area keeps the body, the header stands on it.
    EXPECT_EQ(body->document(), w->txEdit->document().body());
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->parentWidget(), body->viewport());
    EXPECT_GT(header->geometry().left(), 0);
    header->textCursor().insertText(QStringLiteral("Nagłówek"));
    EXPECT_EQ(w->txEdit->document().headerFooter(wordproc::DefaultHeader)->toPlainText(), QStringLiteral("Nagłówek"));
    EXPECT_EQ(w->txEdit->document().body()->toPlainText(), QStringLiteral("treść\nstrona druga"));

    // Left by Esc, by a click in the body; entered by a double click on its place.
    const auto left = [&](const char* how) {
        EXPECT_EQ(w->txEdit->activeHeaderFooter(), 0) << how;
        EXPECT_EQ(w->txEdit->textArea(), body) << how;
        EXPECT_FALSE(header->isVisible()) << how;
        for (const char* key : {"switchheaderfooter", "gotofirst", "gotodefault", "insertpagenumber"}) {
            EXPECT_FALSE(w->button(QString::fromLatin1(key))->isEnabled()) << how << key;
            EXPECT_FALSE(w->button(QString::fromLatin1(key))->isChecked()) << how << key;
        }
    };
    // Used for the footer as well as the header: in both cases the focus must be in the same
    // widget, header, which serves whichever of them is being edited.
    const auto entered = [&](int kind, const char* how) {
        EXPECT_EQ(w->txEdit->activeHeaderFooter(), kind) << how;
        EXPECT_EQ(w->activeHeaderFooter, kind) << how;
        EXPECT_TRUE(w->button(QStringLiteral("switchheaderfooter"))->isEnabled()) << how;
        EXPECT_TRUE(w->button(QStringLiteral("gotodefault"))->isChecked()) << how;
        EXPECT_TRUE(w->button(QStringLiteral("insertpagenumber"))->isEnabled()) << how;
        EXPECT_TRUE(header->hasFocus()) << how;
    };
    QTest::keyClick(header, Qt::Key_Escape);
    left("Esc");
    // Brings the top of the first page into view, since the click positions are relative to the
    // viewport.
    body->verticalScrollBar()->setValue(0);
    const QPoint pageTop = body->viewport()->rect().topLeft() + QPoint(200, 30);
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, pageTop);
    entered(wordproc::DefaultHeader, "double click on the header's place");
    // The same spot 150 pixels lower, at y = 180, falls in the body text.
    QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, pageTop + QPoint(0, 150));
    left("a click in the body");
    const int pageBottom = int(w->txEdit->document().page().height * std::lround(w->txEdit->logicalDpiY() * 0.9) / 1440.0);
    // Puts the first page's end 10 pixels above the viewport's lower edge, so the double click at
    // 40 pixels above that edge lands 30 pixels inside the page, on the footer's place.
    body->verticalScrollBar()->setValue(pageBottom - body->viewport()->height() + 10);
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(200, body->viewport()->height() - 40));
    entered(wordproc::DefaultFooter, "double click on the footer's place");
    QTest::keyClicks(header, QStringLiteral("Stopka"));
    // With the view scrolled to the page's end, y = 10 lies in the body, well above the footer.
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    left("a double click in the body");

    // Stored and read back in a fresh window.
    ASSERT_TRUE(w->SaveTemplate());
    w->frame()->close();
    // Carries out pending deleteLater() calls now instead of at the next event loop, so the old
    // window does not linger beside the new one. From here on w, body, header and the lambdas
    // using them must not be touched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmBillText* again = open(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->txEdit->document().headerFooter(wordproc::DefaultHeader)->toPlainText(), QStringLiteral("Nagłówek"));
    EXPECT_EQ(again->txEdit->document().headerFooter(wordproc::DefaultFooter)->toPlainText(), QStringLiteral("Stopka"));
}

TEST_F(BillTextFixture, EveryButtonShowsAPictureOfItsCommand)
{
    frmBillText* w = open(resolution());
    ASSERT_NE(w, nullptr);
    int seen = 0;
    for (QToolBar* bar : {w->tbrDynamic, w->tbrStatic})
        for (QAction* a : bar->actions()) {
            // Separators and the boxes have no picture of their own. A hidden action such as
            // insertarticle is still checked and counted.
            if (a->isSeparator() || bar->widgetForAction(a) && qobject_cast<QComboBox*>(bar->widgetForAction(a)))
                continue;
            ++seen;
            EXPECT_FALSE(a->icon().pixmap(22, 22).isNull()) << a->objectName().toStdString();
            // Shown as a picture only, the tooltip's words being its name.
            EXPECT_EQ(a->text(), a->toolTip()) << a->objectName().toStdString();
        }
    // Nine buttons on the dynamic bar and fourteen on the static one. The count keeps the loop
    // from passing on empty bars and has to be changed when a button is added or removed.
    EXPECT_EQ(seen, 9 + 14);
    EXPECT_EQ(w->tbrDynamic->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(w->tbrStatic->toolButtonStyle(), Qt::ToolButtonIconOnly);
}
