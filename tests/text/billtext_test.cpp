/*
 * Drives the text window of a resolution through its life: opening, editing, storing, closing, and
 * the commands that must wait for it. Tests queue replies in ui.answers, act on the window, then
 * compare ui.messages, the window's state and the row in docs.dat. A changed text makes a close
 * ask a question, so many tests end by answering No. A closed window is deleted later through the
 * event queue, which no loop runs here, so tests deliver the DeferredDelete events themselves
 * before they check that current() is null.
 */
#include "BillTextFixture.h"
#include "support/CraftedTexts.h"

#include "shell/CompactCommand.h"
#include "shell/DataFolder.h"
#include "shell/QuietKit.h"
#include "shell/frmMain.h"
#include "support/NativeSql.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextBlock>

namespace {

using Answer = ui::Answer;

// The date in the caption must stay year-month-day even where the default locale would write
// 2/1/2004.
TEST_F(BillTextFixture, CaptionKeepsItsDatePatternInAnyLocale)
{
    const std::int32_t id = resolution(QStringLiteral("7/2004"), QDate(2004, 2, 1));
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    frmBillText* w = open(id, QStringLiteral("7/2004"), QDate(2004, 2, 1));
    // Restored before the first ASSERT, which would leave the test at once and pass the American
    // locale on to later tests.
    QLocale::setDefault(before);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Edycja tekstu uchwały nr 7/2004, z dnia: 2004-02-01"));
    EXPECT_EQ(w->frame()->windowTitle(), w->windowTitle());
}

TEST_F(BillTextFixture, NullContentOpensAnEmptyA4PageAt90PercentUnchanged)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->billId, id);
    EXPECT_EQ(w->txEdit->pageFormat().width, 11906);
    EXPECT_EQ(w->txEdit->pageFormat().height, 16837);
    EXPECT_EQ(w->txEdit->zoom(), 90);
    EXPECT_EQ(w->cboZoom->currentText(), QStringLiteral("90%"));
    EXPECT_EQ(w->txEdit->viewMode(), wordproc::Editor::PageView);
    EXPECT_TRUE(w->mnuViewPageLayout->isChecked());
    EXPECT_FALSE(w->mnuViewNormal->isChecked());
    EXPECT_EQ(w->txEdit->textArea()->textCursor().charFormat().fontFamilies().toStringList(),
              QStringList{QStringLiteral("Times New Roman")});
    EXPECT_TRUE(text(w).isEmpty());
    // Loading fills the editor and sets its page, zoom and font, yet none of this may count as an
    // edit; otherwise closing an untouched text would ask to save it.
    EXPECT_FALSE(w->documentChanged);

    QStringList zooms, sizes;
    for (int i = 0; i < w->cboZoom->count(); ++i)
        zooms << w->cboZoom->itemText(i);
    for (int i = 0; i < w->cboFontSize->count(); ++i)
        sizes << w->cboFontSize->itemText(i);
    EXPECT_EQ(zooms.join(u','), QStringLiteral("10%,25%,50%,75%,90%,100%,125%,150%,200%,400%"));
    EXPECT_EQ(sizes.join(u','), QStringLiteral("8,9,10,11,12,14,16,18,20,22,24,26,28,30,36,48,72"));
    // The three labels are told apart by their order among the status bar's children, so a label
    // added before them shifts these checks.
    EXPECT_TRUE(w->txEdit->statusBar()->findChildren<QLabel*>().value(0)->text().startsWith(u"Kolumna"));
    EXPECT_TRUE(w->txEdit->statusBar()->findChildren<QLabel*>().value(1)->text().startsWith(u"Wiersz"));
    EXPECT_TRUE(w->txEdit->statusBar()->findChildren<QLabel*>().value(2)->text().startsWith(u"Strona"));

    // Text and shortcut are joined by an equals sign; an entry without a shortcut ends with the
    // sign, as "Ustawienia strony=" does.
    QStringList menu;
    for (QAction* a : w->mnuTemplate->actions())
        menu << a->text() + u'=' + a->shortcut().toString();
    EXPECT_EQ(w->mnuTemplate->title(), QStringLiteral("&Tekst uchwały"));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(menu, (QStringList{QStringLiteral("&Zapisz=Ctrl+S"), QStringLiteral("Ustawienia strony="),
                                 QStringLiteral("Drukuj=Ctrl+P"), QStringLiteral("Zapisz i z&amknij=Ctrl+Q")}));

    // Zoom, view and grid lines are no change of the text.
    w->txEdit->setZoom(150);
    w->txEdit->setViewMode(wordproc::Editor::NormalView);
    w->txEdit->setGridLines(false);
    EXPECT_FALSE(w->documentChanged);
    EXPECT_TRUE(w->frame()->close());
    EXPECT_TRUE(ui.messages.empty());
    // Still Null: opening and closing alone must not write an empty document into the row.
    EXPECT_TRUE(stored(id).isNull());
}

// addResolution is called directly, not through resolution(), so docs.dat has no row for this id.
// That is a different case from a row with Null content, which opens as an empty page.
TEST_F(BillTextFixture, MissingRowShowsTheTwoLineMessageAndNoWindow)
{
    const std::int32_t id = addResolution(budget, QStringLiteral("1/2004"), QDate(2004, 1, 2));
    EXPECT_EQ(open(id), nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Nie można odczytać szablonu z bazy dokumentów\r"
                                                  "frmTemplateEdit: populate_controls: doc_template=")
                                       + QString::number(id));
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::Critical);
    // The window that failed to load is still waiting for its deferred deletion; without this step
    // it could still be found by the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(mdi->subWindowList().isEmpty());
    // The failed opening must not have added the row it missed.
    EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills where doc_billId=?"), {id}), 0);
}

// With the connection closed the query itself fails. Such a failure is reported through errors,
// unlike a missing row, which gives a message box.
TEST_F(BillTextFixture, AFailingReadGoesToTheErrorDialogAndLeavesNoWindow)
{
    const std::int32_t id = resolution();
    docs().close();
    EXPECT_EQ(open(id), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(mdi->subWindowList().isEmpty());
    // Opened again, so that whatever follows the test finds docs.dat as open as before.
    docs().open(app.docsConnectionString);
}

// Texts that cannot be read must lead to a message with the matching reason, no window, and a row
// whose bytes stay as they were. Were an empty page shown instead, the next store would destroy
// the original.
TEST_F(BillTextFixture, UnreadableStoredTextIsNeitherShownNorOverwritten)
{
    wordproc::Document newer;
    QTextCursor(newer.body()).insertText(QStringLiteral("nowszy"));
    QByteArray newerBytes = newer.write();
    // With this one byte set to 9 the reader takes an otherwise valid text for one from a newer
    // program.
    newerBytes[5] = 9;
    QByteArray damaged = newer.write();
    // Three bytes missing at the end stand for a text that was cut off.
    damaged.chop(3);
    // A paragraph whose top margin no page can hold, laid out, runs the page count over.
    QTextBlockFormat far;
    far.setTopMargin(1e308);
    const QByteArray beyond = crafted::framed(
        crafted::oneParagraph(crafted::bytesOf(far), crafted::bytesOf(QTextCharFormat()), QStringLiteral("a")));
    struct Case {
        const char* what;
        QByteArray bytes;
        // Completes the sentence that the cases share; what merely names the case when a check
        // fails.
        const char* reason;
    };
    const Case cases[] = {
        {"another program's", QByteArray("tekst uchwały"), "został zapisany w formacie, którego program nie zna"},
        {"damaged", damaged, "jest uszkodzony"},
        {"newer", newerBytes, "został zapisany nowszą wersją programu"},
        {"a table of a paragraph's format", crafted::tableOfCharFormat(), "jest uszkodzony"},
        {"a value nested 30,000 deep", crafted::deeplyNested(30000), "jest uszkodzony"},
        {"a top margin beyond the page", beyond, "jest uszkodzony"},
    };
    for (const Case& c : cases) {
        // A new resolution per case, so no case meets bytes left by the one before.
        const std::int32_t id = resolution();
        docs().execute(QStringLiteral("update bills set doc_content=? where doc_billId=?"), {c.bytes, id});
        ui.messages.clear();
        EXPECT_EQ(open(id), nullptr) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Nie można odczytać tekstu uchwały: ") + QString::fromUtf8(c.reason)
                                           + QStringLiteral(".\nTekst pozostaje w bazie dokumentów bez zmian."));
        EXPECT_EQ(ui.messages[0].icon, ui::Icon::Critical);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(current(), nullptr) << c.what;
        // Compared byte for byte, which also shows that no reading attempt was stored back in a
        // converted form.
        EXPECT_EQ(stored(id).toBinary(), c.bytes) << c.what;
    }
}

// Runs the three answers to the save question. Cancel keeps the window and its unsaved text, No
// closes and leaves the row Null, Yes stores "a" and closes.
TEST_F(BillTextFixture, ClosingAsksOnlyWhenChangedAndActsOnTheAnswer)
{
    struct Case {
        Answer answer;
        // The window remains open after the answer, in which case close() returns false.
        bool stays;
        const char* storedText;
    };
    const Case cases[] = {
        {Answer::Cancel, true, "<null>"},
        {Answer::No, false, "<null>"},
        {Answer::Yes, false, "a"},
    };
    for (const Case& c : cases) {
        const std::int32_t id = resolution();
        frmBillText* w = open(id);
        ASSERT_NE(w, nullptr);
        type(w, QStringLiteral("a"));
        EXPECT_TRUE(w->documentChanged);
        ui.messages.clear();
        ui.answers = {c.answer};
        // Taken before the close, because the window may be gone when the message title is
        // compared.
        const QString caption = w->windowTitle();
        EXPECT_EQ(w->frame()->close(), !c.stays);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Czy zapisać zmiany?"));
        EXPECT_EQ(ui.messages[0].title, caption);
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(ui.messages[0].icon, ui::Icon::Question);
        EXPECT_EQ(storedText(id), QString::fromUtf8(c.storedText));
        // After Cancel the window must be as it was, still marked as changed. It is then closed
        // with No, or the next case would start with this window open and get an extra question.
        if (c.stays) {
            EXPECT_EQ(current(), w);
            EXPECT_EQ(text(w), QStringLiteral("a"));
            EXPECT_TRUE(w->documentChanged);
            ui.answers = {Answer::No};
            w->frame()->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(current(), nullptr);
    }
}

// A stored text counts as unchanged, so neither closing after Save nor the command that saves and
// closes may ask. Reopening in between shows that the text comes back from the row and not from
// the old window.
TEST_F(BillTextFixture, SaveThenCloseAndSaveAndCloseAskNothing)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    type(w, QStringLiteral("§ 1. Zażółć"));
    w->mnuTemplateSave->trigger();
    EXPECT_FALSE(w->documentChanged);
    EXPECT_EQ(storedText(id), QStringLiteral("§ 1. Zażółć"));
    EXPECT_TRUE(w->frame()->close());
    EXPECT_TRUE(ui.messages.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w), QStringLiteral("§ 1. Zażółć"));
    EXPECT_FALSE(w->documentChanged);
    // The bytes of the shorter text, kept for the last check of this test.
    const QByteArray before = stored(id).toBinary();
    type(w, QStringLiteral(" gęślą"));
    w->mnuTemplateSaveAndQuit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(storedText(id), QStringLiteral("§ 1. Zażółć gęślą"));

    // Opened and stored again unchanged, the bytes stay the same.
    w = open(id);
    w->mnuTemplateSave->trigger();
    EXPECT_EQ(storedText(id), QStringLiteral("§ 1. Zażółć gęślą"));
    const QByteArray again = stored(id).toBinary();
    // A second store in a row, with nothing typed between, must give identical bytes: the written
    // form may hold nothing that changes from one store to the next.
    w->mnuTemplateSave->trigger();
    EXPECT_EQ(stored(id).toBinary(), again);
    // The text has grown since before was read, so equal bytes here would mean that the added word
    // never reached the row.
    EXPECT_NE(before, again);
}

// Opening the resolution that is already shown returns the same window and must not read the row
// again: the row is still Null, so a reload would wipe what was typed. Just the caption takes the
// new number.
TEST_F(BillTextFixture, TheSameResolutionComesForwardWithItsChanges)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    type(w, QStringLiteral("niezapisane"));
    EXPECT_EQ(open(id, QStringLiteral("XV/120/2004 popr.")), w);
    EXPECT_EQ(text(w), QStringLiteral("niezapisane"));
    EXPECT_TRUE(w->documentChanged);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Edycja tekstu uchwały nr XV/120/2004 popr., z dnia: 2004-03-15"));
    EXPECT_EQ(mdi->subWindowList().size(), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// There is one text window at a time, so opening another resolution first has to close the current
// one. Cancel there makes the opening fail with nullptr and leaves the first window in place; Yes
// stores the first text and goes on.
TEST_F(BillTextFixture, AnotherResolutionClosesTheFirstWithTheQuestionOrIsRefused)
{
    const std::int32_t first = resolution();
    const std::int32_t second = resolution(QStringLiteral("XVI/1/2004"));
    frmBillText* w = open(first);
    type(w, QStringLiteral("pierwsza"));

    ui.answers = {Answer::Cancel};
    EXPECT_EQ(open(second, QStringLiteral("XVI/1/2004")), nullptr);
    EXPECT_EQ(current(), w);
    EXPECT_EQ(w->billId, first);
    EXPECT_EQ(text(w), QStringLiteral("pierwsza"));

    ui.answers = {Answer::Yes};
    frmBillText* other = open(second, QStringLiteral("XVI/1/2004"));
    // Deletes the first window now, so that current() is checked with just the new one left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(current(), other);
    EXPECT_EQ(other->billId, second);
    EXPECT_TRUE(text(other).isEmpty());
    EXPECT_EQ(storedText(first), QStringLiteral("pierwsza"));
    // The store on closing must go to the first resolution's row, not to the one being opened.
    EXPECT_EQ(storedText(second), QStringLiteral("<null>"));
}

// The row is deleted while its text is open. An SQL update that matches no row is not an error, so
// the window has to notice this itself; if it did not, the text would be lost without a word.
TEST_F(BillTextFixture, AStoreOntoAGoneRowSaysSoKeepsTheTextAndCreatesNoRow)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    type(w, QStringLiteral("tekst"));
    docs().execute(QStringLiteral("delete from bills where doc_billId=?"), {id});

    w->mnuTemplateSaveAndQuit->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Nie można zapisać tekstu uchwały: uchwała została usunięta."));
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::Critical);
    // The failed store must leave the text marked as changed, or the next close would drop it
    // without asking.
    EXPECT_TRUE(w->documentChanged);
    EXPECT_EQ(current(), w);
    EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills where doc_billId=?"), {id}), 0);

    // Yes at the question, with the store failing: the window stays.
    ui.messages.clear();
    ui.answers = {Answer::Yes};
    EXPECT_FALSE(w->frame()->close());
    // Two messages: the save question, then the report that the store failed.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(current(), w);
    ui.answers = {Answer::No};
    w->frame()->close();
}

// Here the row exists but the engine refuses the update, which has its own message, different from
// the one for a deleted row.
TEST_F(BillTextFixture, AFailingUpdateSaysSoAndKeepsTheTextChanged)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    type(w, QStringLiteral("tekst"));
    // Added after the window is open; it fires on updates alone, so the later read of the row
    // still works.
    runNativeSql(docs().handle(), QStringLiteral("create trigger refuse before update on bills "
                                                 "begin select raise(abort, 'odmowa'); end"));
    w->mnuTemplateSave->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    // Just the opening sentence is compared, leaving the rest of the message free.
    EXPECT_TRUE(ui.messages[0].text.startsWith(u"Nie można zapisać tekstu uchwały w bazie dokumentów."));
    EXPECT_TRUE(w->documentChanged);
    EXPECT_TRUE(stored(id).isNull());
    ui.answers = {Answer::No};
    w->frame()->close();
}

// Changes outside the body text must also mark the document as changed, and must survive being
// stored and read back.
TEST_F(BillTextFixture, APageFormatAndAHeaderAreChanges)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    wordproc::PageFormat page = w->txEdit->pageFormat();
    page.marginLeft = 2000;
    w->txEdit->setPageFormat(page);
    EXPECT_TRUE(w->documentChanged);
    // The store clears the mark, so the next check proves that editing a header sets it alone, not
    // that the margin's mark is still there.
    w->mnuTemplateSave->trigger();
    w->txEdit->editHeaderFooter(wordproc::DefaultHeader);
    EXPECT_TRUE(w->documentChanged);
    w->mnuTemplateSave->trigger();
    wordproc::Document back;
    ASSERT_EQ(back.read(stored(id).toBinary()), wordproc::ReadResult::Ok);
    EXPECT_EQ(back.page().marginLeft, 2000);
    EXPECT_EQ(back.headerFooterSet(), wordproc::DefaultHeader);
}

// Changing the data folder and compacting both need docs.dat closed for a while. With Cancel at
// the save question they must give up before touching any connection, since the open text could
// otherwise no longer be stored.
TEST_F(BillTextFixture, CommandsThatReplaceTheFilesStopWhileTheTextIsKept)
{
    // Tells the commands whether the text window is still there; it looks at the window at the
    // time of the call.
    app.windows.textWindowKept = [this] { return current() != nullptr; };
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    type(w, QStringLiteral("kept"));
    // A copy, so a change made by the commands would show up in the comparison.
    const auto paths = app.databasePaths;

    QTemporaryDir other;
    // The other folder gets both files, so a refusal cannot be put down to a missing data file.
    QFile::copy(TestEnv::deliveredFile(QStringLiteral("data.dat")), other.filePath(QStringLiteral("data.dat")));
    QFile::copy(TestEnv::deliveredFile(QStringLiteral("docs.dat")), other.filePath(QStringLiteral("docs.dat")));
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(DataFolder(app).change(other.path()));
    EXPECT_EQ(app.databasePaths, paths);
    EXPECT_EQ(current(), w);
    EXPECT_TRUE(app.docsConnection->isOpen());

    // Compaction closes and reopens the files: it does not start either.
    ui.messages.clear();
    ui.answers = {Answer::Cancel};
    CompactCommand(app).mnu_compactDatabase_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Czy zapisać zmiany?"));
    EXPECT_EQ(current(), w);
    EXPECT_EQ(app.docsConnection->path(), paths[1]);

    // The proof that the connection survived both attempts: the text can still be stored through
    // it.
    w->mnuTemplateSave->trigger();
    EXPECT_EQ(storedText(id), QStringLiteral("kept"));
}

// Closing the main window must put the save question before anything is shut down. Cancel keeps
// the program running with the text and connection untouched; Yes stores the text before the files
// are closed.
TEST_F(BillTextFixture, AtTheProgramsEndTheQuestionComesFirstAndCancelKeepsTheProgram)
{
    auto main = std::make_unique<frmMain>(app, []() -> refreshKit* { return new QuietKit(false); });
    const std::int32_t id = resolution();
    // Called directly rather than through open(), because the window has to live in this main
    // window's own area, not in the fixture's.
    frmBillText* w = frmBillText::OpenBillText(app, main->mdiArea(), id, QStringLiteral("1"), JetDate::fromDate(QDate(2004, 1, 1)));
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("koniec"));
    // Set by the main window's signal, so it tells a completed unload from a close that was
    // refused.
    bool unloaded = false;
    QObject::connect(main.get(), &frmMain::unloaded, [&] { unloaded = true; });

    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(main->close());
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(frmBillText::instance(main->mdiArea()), w);
    EXPECT_TRUE(app.docsConnection->isOpen());

    ui.answers = {Answer::Yes};
    main->close();
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(ui.messages.front().text, QStringLiteral("Czy zapisać zmiany?"));
    // The unload may have closed docs.dat; it is opened again just to read what was stored.
    if (!app.docsConnection->isOpen())
        app.docsConnection->open(app.docsConnectionString);
    EXPECT_EQ(storedText(id), QStringLiteral("koniec"));
}

// Ctrl+Alt with Z, C or X types a Polish letter, with Shift its capital. Replacing a selection
// this way must be a single undo step.
TEST_F(BillTextFixture, CtrlAltLettersArePolishLettersEachOneUndoStep)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char16_t* result;
    };
    const Qt::KeyboardModifiers ca = Qt::ControlModifier | Qt::AltModifier;
    const Case cases[] = {
        {Qt::Key_Z, ca, u"ż"},
        {Qt::Key_Z, ca | Qt::ShiftModifier, u"Ż"},
        {Qt::Key_C, ca, u"ć"},
        {Qt::Key_C, ca | Qt::ShiftModifier, u"Ć"},
        {Qt::Key_X, ca, u"ź"},
        {Qt::Key_X, ca | Qt::ShiftModifier, u"Ź"},
    };
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    QTextEdit* edit = w->txEdit->textArea();
    for (const Case& c : cases) {
        // setPlainText also clears the undo history, so each case starts with nothing to undo.
        edit->setPlainText(QStringLiteral("słowo"));
        QTextCursor sel = edit->textCursor();
        sel.select(QTextCursor::Document);
        edit->setTextCursor(sel);
        QTest::keyClick(edit, c.key, c.mods);
        EXPECT_EQ(edit->toPlainText(), QString::fromUtf16(c.result));
        // One undo has to bring back the whole word. If removing the selection and inserting the
        // letter were two steps, the text would be empty here.
        edit->undo();
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("słowo"));
    }
    // Other shift states are the editor's own.
    EXPECT_FALSE(w->txEdit_KeyDown(90, 2));
    EXPECT_FALSE(w->txEdit_KeyDown(90, 4));
    EXPECT_FALSE(w->txEdit_KeyDown(65, 6));
    EXPECT_FALSE(w->txEdit_KeyDown(83, 6));
    edit->setPlainText(QStringLiteral("ab"));
    edit->moveCursor(QTextCursor::End);
    // Plain Ctrl+C must not be taken for the shortcut that types a letter; the text stays "ab".
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("ab"));
    ui.answers = {Answer::No};
    w->frame()->close();
}

// Typed values go through rounding and range checks. A half goes to the even neighbour: "12.5"
// gives 12 and "13.5" gives 14. Zoom runs from 10 to 400, so "9" and "401" leave it at 90 and
// empty the box. A size need not be in the list, as 7 and 13 show, and "xyz" leaves the size at
// 12.
TEST_F(BillTextFixture, ZoomAndSizeBoxesTakeWhatIsTyped)
{
    // Typed key by key into the box, then Enter; the list never completes what is typed.
    struct Case {
        bool sizeBox;
        const char* typed;
        int value;     // the zoom, or the selection's size, afterwards
        bool emptied;  // the box's text emptied
    };
    // "40", "12" and the size "1" guard against completion: the lists hold "400%", "125%" and
    // "10", which a completing box would put in place of the typed text.
    const Case cases[] = {
        {false, "125", 125, false}, {false, "125%", 125, false}, {false, "12.5", 12, false},
        {false, "13.5", 14, false}, {false, " 200 %", 200, false}, {false, "9", 90, true},
        {false, "401", 90, true},   {false, "abc", 90, true},     {false, "70000", 90, true},
        {false, "10", 10, false},   {false, "400", 400, false},   {false, "", 90, true},
        {false, "40", 40, false},   {false, "12", 12, false},     {true, "7", 7, false},
        {true, "13", 13, false},    {true, "1", 1, false},        {true, "xyz", 12, false},
    };
    mainWindow.resize(1200, 800);
    mainWindow.show();
    // The boxes get real key presses and need the focus, which requires a shown and active window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    QApplication::setActiveWindow(&mainWindow);
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    QTextEdit* edit = w->txEdit->textArea();
    type(w, QStringLiteral("abc"));
    for (const Case& c : cases) {
        // Zoom and size go back to 90 and 12 before each entry, so a refused value shows as
        // exactly these and not as the result of an earlier case.
        w->txEdit->setZoom(90);
        edit->selectAll();
        QTextCharFormat twelve;
        twelve.setFontPointSize(12);
        edit->mergeCurrentCharFormat(twelve);
        QComboBox* box = c.sizeBox ? w->cboFontSize : w->cboZoom;
        box->lineEdit()->clear();
        box->lineEdit()->setFocus();
        QTest::keyClicks(box->lineEdit(), QString::fromUtf8(c.typed));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        if (c.sizeBox) {
            EXPECT_EQ(edit->textCursor().charFormat().fontPointSize(), c.value) << c.typed;
        } else {
            EXPECT_EQ(w->txEdit->zoom(), c.value) << c.typed;
            EXPECT_EQ(box->currentText().isEmpty(), c.emptied) << c.typed;
        }
    }
    // The zoom list's first and last item.
    w->cboZoom->setCurrentIndex(9);
    // Setting the index in code does not count as the user's choice in a QComboBox, so the handler
    // is called by hand.
    w->cboZoom_Click();
    EXPECT_EQ(w->txEdit->zoom(), 400);
    w->cboZoom->setCurrentIndex(0);
    w->cboZoom_Click();
    EXPECT_EQ(w->txEdit->zoom(), 10);
    ui.answers = {Answer::No};
    w->frame()->close();
}

// Both boxes act on the selected text. A size that is no number must leave the selection as it
// was, here at the 13 set just before.
TEST_F(BillTextFixture, SizeAndFontBoxesFormatTheSelection)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    QTextEdit* edit = w->txEdit->textArea();
    type(w, QStringLiteral("abc"));
    edit->selectAll();
    w->cboFontSize->setEditText(QStringLiteral("13"));
    QTest::keyClick(w->cboFontSize->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(edit->textCursor().charFormat().fontPointSize(), 13);
    w->cboFontSize->setEditText(QStringLiteral("xyz"));
    w->cboFontSize_Click();
    EXPECT_EQ(edit->textCursor().charFormat().fontPointSize(), 13);
    // With an empty font list both sides of the later comparison would be empty strings and the
    // check would pass for nothing.
    ASSERT_GT(w->cboFont->count(), 0);
    w->cboFont->setCurrentIndex(0);
    w->cboFont_Click();
    EXPECT_EQ(edit->textCursor().charFormat().fontFamilies().toStringList().value(0), w->cboFont->itemText(0));
    ui.answers = {Answer::No};
    w->frame()->close();
}

// The four header and footer buttons follow the editor's events: off while the body is edited, on
// once a header or footer is.
TEST_F(BillTextFixture, HeaderFooterEventsSwitchTheFourButtons)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    EXPECT_EQ(w->switchheaderfooter->toolTip(), QStringLiteral("Przłącz nagłówek/stopka"));
    EXPECT_EQ(w->gotofirst->toolTip(), QStringLiteral("Nagłówek/stopka dla pierwszej strony"));
    EXPECT_EQ(w->gotodefault->toolTip(), QStringLiteral("Nagłówkek/stopka domyślna"));
    EXPECT_EQ(w->insertpagenumber->toolTip(), QStringLiteral("Wstaw numer strony"));
    for (QAction* a : {w->switchheaderfooter, w->gotofirst, w->gotodefault, w->insertpagenumber})
        EXPECT_FALSE(a->isEnabled());

    // A default header is added first, so that while the first page's header is edited there is
    // also a default one to go to.
    w->txEdit->document().addHeaderFooter(wordproc::DefaultHeader);
    w->txEdit->editHeaderFooter(wordproc::FirstHeader);
    EXPECT_EQ(w->activeHeaderFooter, 2);
    EXPECT_TRUE(w->switchheaderfooter->isEnabled());
    EXPECT_TRUE(w->gotofirst->isEnabled());
    EXPECT_TRUE(w->gotofirst->isChecked());
    EXPECT_TRUE(w->gotodefault->isEnabled());
    EXPECT_FALSE(w->gotodefault->isChecked());
    EXPECT_TRUE(w->insertpagenumber->isEnabled());

    w->insertpagenumber->trigger();
    // The page number is an object within the text, not digits, so the plain text shows the object
    // replacement character in its place.
    EXPECT_EQ(w->txEdit->document().headerFooter(wordproc::FirstHeader)->toPlainText(),
              QString(QChar::ObjectReplacementCharacter));

    w->txEdit->editBody();
    for (QAction* a : {w->switchheaderfooter, w->gotofirst, w->gotodefault, w->insertpagenumber}) {
        EXPECT_FALSE(a->isEnabled());
        EXPECT_FALSE(a->isChecked());
    }
    // Returning to the body switches the buttons off but keeps the last edited header in this
    // field.
    EXPECT_EQ(w->activeHeaderFooter, 2);
    ui.answers = {Answer::No};
    w->frame()->close();
}

// Shrinks the window until the editor has no room left under the bars and the ruler. The height
// from the last good layout must stay, while the widths still follow the window.
TEST_F(BillTextFixture, ALowWindowKeepsTheEditorsHeightWhileWidthsFollow)
{
    const std::int32_t id = resolution();
    frmBillText* w = open(id);
    w->frame()->showNormal();
    w->resize(800, 600);
    // Called directly, so the layout is done by the next line whether or not a resize event has
    // been delivered.
    w->rearrange_controls();
    const int height = w->txEdit->height();
    EXPECT_GT(height, 0);
    EXPECT_EQ(w->txEdit->y(), w->txEdit->ruler()->y() + w->txEdit->ruler()->height());
    w->resize(500, 40);
    // At a height of 40 the space left for the editor would not be positive, so the height
    // measured at 600 is expected again; the width must already be that of the 500 wide window.
    w->rearrange_controls();
    EXPECT_EQ(w->txEdit->height(), height);
    EXPECT_EQ(w->txEdit->width(), w->contentsRect().width());
    EXPECT_EQ(w->txEdit->ruler()->width(), w->contentsRect().width());
}

}  // namespace
