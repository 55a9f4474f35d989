/*
 * Drives the editor of one resolution's revenues and disbursements and checks three things
 * together: the rows it lists, the amounts left in the przychItems table and the messages it
 * raises. The tests open the editor on a prepared resolution, put a symbol and an amount into its
 * two boxes and confirm, then compare the list with what storedAmount and rowsOf read back from
 * the database. Handlers are mostly called directly; the tests that send keys or move the focus
 * show the main window first. Messages and answers pass through the shared ui record, so a test
 * clears or counts ui.messages to tell one refusal from the next.
 */
#include "RevenuesFixture.h"

#include "platform/combo/MultiColumnCombo.h"
#include "platform/db/Connection.h"
#include "resolutions/frmBills.h"
#include "widgets/frmFakeMenuForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

using przych::Item;

class PrzychTest : public RevenuesFixture {
protected:
    // Fills both boxes without moving the focus, so the handlers that check the symbol or identify
    // its paragraph do not run on the way.
    void type(frmPrzych* f, const QString& symbol, const QString& amount)
    {
        f->cboParagraphs->setText(symbol);
        f->txtValue_own->setText(amount);
    }
    // Goes straight to the button's handler, which therefore has to find the paragraph from the
    // chooser's text by itself. After a success both boxes are empty; after a refusal the amount
    // is still there.
    void confirm(frmPrzych* f, const QString& symbol, const QString& amount)
    {
        type(f, symbol, amount);
        f->cmdAdd_Click();
    }
    // Rows and columns of the chooser count from 1. Column 1 holds the symbol and column 3 the
    // paragraph's id; the id is needed because 903 exists on both sides and the symbol alone would
    // not show which one is listed.
    static QStringList comboSymbols(const frmPrzych* f)
    {
        QStringList out;
        for (int r = 1; r <= f->cboParagraphs->rowCount(); ++r)
            out << f->cboParagraphs->cell(r, 1) + u'/' + f->cboParagraphs->cell(r, 3);
        return out;
    }
    QString id(std::int32_t par) { return QString::number(par); }
};

TEST_F(PrzychTest, ListsEachSideWithAmountsAfterChangesCountedByDayAndTotals)
{
    frmPrzych* f = openB();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Edycja przychodów i rozchodów uchwały nr: 12/2005, z dnia: 2005-03-30"));
    ASSERT_EQ(f->Tab->count(), 2);
    EXPECT_EQ(f->Tab->tabText(0), QStringLiteral("Przychody"));
    EXPECT_EQ(f->Tab->tabData(0).toString(), QStringLiteral("P"));
    EXPECT_EQ(f->Tab->tabText(1), QStringLiteral("Rozchody"));
    EXPECT_EQ(f->Tab->tabData(1).toString(), QStringLiteral("R"));
    EXPECT_EQ(f->Tab->currentIndex(), 0);
    // The side is 0 on the revenues tab and -1 on the disbursements tab.
    EXPECT_EQ(f->side, 0);
    QStringList headers;
    for (int c = 0; c < f->lst->columnCount(); ++c)
        headers << f->lst->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"Paragraf", "Treść", "Kwota", "Kwota po zmianach"}));

    // 952: A 1000, B 200 and C 5 of the same day (in the afternoon); D a day later and the
    // other budget's 7777 do not count. Totals add only the listed paragraphs.
    EXPECT_EQ(rows(f), (std::vector<QStringList>{
                           {key(p952), "952", "Przychody z kredytów", "200,00", "1 205,00"},
                           {key(p955), "955", "Wolne środki", "50,25", "50,25"},
                           {"R", "", "Razem", "250,25", "1 255,25"},
                       }));
    // The total row has the fixed key R instead of one built from a paragraph id, which is how
    // later tests find it.
    QTreeWidgetItem* total = f->rowByKey(QStringLiteral("R"));
    for (int c = 0; c < przych::ColumnCount; ++c)
        EXPECT_TRUE(total->font(c).bold()) << c;
    EXPECT_FALSE(f->rowByKey(key(p952))->font(1).bold());
    // The chooser offers the side's whole dictionary: 903 is there although this resolution has no
    // row for it.
    EXPECT_EQ(comboSymbols(f), (QStringList{"903/" + id(p903), "952/" + id(p952), "955/" + id(p955)}));

    // Changing the tab alone must refill both the list and the chooser; no other call is made
    // before they are read.
    f->Tab->setCurrentIndex(1);
    EXPECT_EQ(f->side, -1);
    EXPECT_EQ(rows(f), (std::vector<QStringList>{
                           {key(p992), "992", "Spłaty kredytów", "100,00", "400,00"},
                           {"R", "", "Razem", "100,00", "400,00"},
                       }));
    EXPECT_EQ(comboSymbols(f), (QStringList{"903/" + id(p903r), "963/" + id(p963), "992/" + id(p992)}));

    // C shares B's day, so B counts in C; D is a day later and counts both.
    f = frmPrzych::showForm(app, mdi, billC, dateB, QStringLiteral("13/2005"));
    EXPECT_EQ(rows(f).front(), (QStringList{key(p952), "952", "Przychody z kredytów", "5,00", "1 205,00"}));
    f = frmPrzych::showForm(app, mdi, billD, JetDate::fromDate(QDate(2005, 3, 31)), QStringLiteral("14/2005"));
    // All four resolutions count by D's day: 1 000,00 + 200,00 + 5,00 + 999,00 = 2 204,00.
    EXPECT_EQ(rows(f).front(), (QStringList{key(p952), "952", "Przychody z kredytów", "999,00", "2 204,00"}));
    EXPECT_TRUE(errors.empty());
}

// Earlier resolutions hold 400,00 of disbursements by this date, yet the total after changes is
// 0,00, because it adds up listed rows and D has none on this side.
TEST_F(PrzychTest, AnEmptySideShowsOnlyTheTotalRow)
{
    frmPrzych* f = frmPrzych::showForm(app, mdi, billD, JetDate::fromDate(QDate(2005, 3, 31)), QStringLiteral("14/2005"));
    f->Tab->setCurrentIndex(1);
    EXPECT_EQ(rows(f), (std::vector<QStringList>{{"R", "", "Razem", "0,00", "0,00"}}));
}

TEST_F(PrzychTest, ConfirmationAddsToTheParagraphsOneRowThenEmptiesBothBoxes)
{
    frmPrzych* f = openB();
    confirm(f, QStringLiteral("903"), QStringLiteral("100"));
    EXPECT_EQ(f->cboParagraphs->text(), QString());
    EXPECT_EQ(f->txtValue_own->text(), QString());
    // The second confirmation must find the row made by the first and add to it: 100 + 50 = 150 in
    // one row. The negative amount that follows subtracts, leaving 120.
    confirm(f, QStringLiteral("903"), QStringLiteral("50"));
    EXPECT_EQ(rowsOf(billB, p903), 1);
    EXPECT_EQ(przych::storedAmount(data(), billB, p903), zl(150));
    confirm(f, QStringLiteral("903"), QStringLiteral("-30"));
    EXPECT_EQ(przych::storedAmount(data(), billB, p903), zl(120));
    // The same symbol exists as a disbursement, so this shows that the open tab decided which
    // paragraph received the money.
    EXPECT_EQ(rowsOf(billB, p903r), 0);
    EXPECT_EQ(rows(f).front(), (QStringList{key(p903), "903", "Przychód 903", "120,00", "120,00"}));
    // 120,00 + 200,00 + 50,25 = 370,25 for the resolution, and 120,00 + 1 205,00 + 50,25 = 1
    // 375,25 after changes.
    EXPECT_EQ(rows(f).back(), (QStringList{"R", "", "Razem", "370,25", "1 375,25"}));

    // An empty amount box adds nothing to a stored row.
    confirm(f, QStringLiteral("952"), QString());
    EXPECT_EQ(przych::storedAmount(data(), billB, p952), zl(200));

    // On the disbursements tab the symbol used on both sides is the disbursement.
    f->Tab->setCurrentIndex(1);
    // The comma is the decimal sign, so 7,5 is stored as 7 and 50 hundredths.
    confirm(f, QStringLiteral("903"), QStringLiteral("7,5"));
    EXPECT_EQ(przych::storedAmount(data(), billB, p903r), zl(7, 50));
    EXPECT_EQ(przych::storedAmount(data(), billB, p903), zl(120));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrzychTest, TheChooserRefusesWhatIsNotAParagraphOfTheSideAndWritesNothing)
{
    frmPrzych* f = openB();
    // Taken before the first refusal and compared at the end, so a row written by any step in
    // between would show.
    const qint64 before = count(data(), QStringLiteral("select count(*) from przychItems"));

    // A disbursement symbol on the revenues tab: refused on leaving, the list opened.
    f->cboParagraphs->setText(QStringLiteral("992"));
    // Called directly, so the check on leaving is tested without a real change of focus.
    f->cboParagraphs_LostFocus();
    EXPECT_EQ(ui.lastText(), QStringLiteral("Wybrany paragraf jest nieprawidłowy"));
    EXPECT_TRUE(f->cboParagraphs->isDroppedDown());
    // The refusal left the list open; it is closed here before the accepted texts are tried.
    f->cboParagraphs->list()->hide();
    // An empty text passes; a known one too.
    f->cboParagraphs->setText(QString());
    f->cboParagraphs_LostFocus();
    f->cboParagraphs->setText(QStringLiteral("955"));
    f->cboParagraphs_LostFocus();
    // Still the single message from the refused symbol, so neither the empty text nor 955 raised
    // another.
    EXPECT_EQ(ui.messages.size(), 1u);

    // The amount box identifies the paragraph of the side as it takes the focus.
    f->cboParagraphs->setText(QStringLiteral("903"));
    f->txtValue_own_GotFocus();
    EXPECT_EQ(f->currentParagraph.parp_id, p903);
    f->cboParagraphs->setText(QStringLiteral("992"));
    f->txtValue_own_GotFocus();
    // A symbol that is not found resets the paragraph to 0 instead of leaving the previously
    // identified 903 in place.
    EXPECT_EQ(f->currentParagraph.parp_id, 0);
    EXPECT_EQ(ui.lastText(), QStringLiteral("Proszę wpisać właściwy paragraf"));

    // An empty text has a message of its own. The other two share one: 992 belongs to the other
    // side, and 12 is in neither side's list.
    const struct {
        const char* symbol;
        const char* message;
    } refused[] = {{"", "Wpisz lub wybierz paragraf"}, {"992", "Proszę wpisać właściwy paragraf"},
                   {"12", "Proszę wpisać właściwy paragraf"}};
    for (const auto& r : refused) {
        // Cleared on each pass so that the size check proves exactly one message per refusal, and
        // index 0 is that message.
        ui.messages.clear();
        confirm(f, QString::fromLatin1(r.symbol), QStringLiteral("10"));
        ASSERT_EQ(ui.messages.size(), 1u) << r.symbol;
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(r.message));
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(f->txtValue_own->text(), QStringLiteral("10")) << "the amount stays for a second try";
    }
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from przychItems")), before);
    EXPECT_EQ(f->cboParagraphs->maxLength(), 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrzychTest, WithNoParagraphsOfTheSideTheRefusalSaysWhereToAddThem)
{
    // The delivered dictionary: disbursements only.
    data().execute(QStringLiteral("delete from paragraphsPrzych where parp_outlay=0"));
    // The reload has to follow the delete, and comes before the editor is opened; the assertion on
    // rowCount confirms that the chooser then has nothing to offer.
    PopulateDictionaries(app, QStringLiteral("all"));
    frmPrzych* f = openB();
    const qint64 before = count(data(), QStringLiteral("select count(*) from przychItems"));
    ASSERT_EQ(f->cboParagraphs->rowCount(), 0);
    // The argument is the side, 0 for revenues. The text names that side and the two captions that
    // lead to the place where its paragraphs are added.
    const QString where = frmPrzych::noParagraphsOf(0);
    EXPECT_TRUE(where.contains(QStringLiteral("przychodów")));
    EXPECT_TRUE(where.contains(QStringLiteral("„Klasyfikacja budżetowa”")));
    EXPECT_TRUE(where.contains(QStringLiteral("„Paragrafy przychodów i rozchodów”")));
    f->cboParagraphs->setText(QStringLiteral("955"));
    f->cboParagraphs_LostFocus();
    EXPECT_EQ(ui.lastText(), where);
    f->cboParagraphs->list()->hide();
    ui.messages.clear();
    // With an empty dictionary the empty symbol gets this same explanation, not the usual request
    // to type or choose a paragraph.
    confirm(f, QString(), QStringLiteral("10"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, where);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from przychItems")), before);

    // The other side still has its own and refuses as before.
    f->Tab->setCurrentIndex(1);
    // Without this guard an empty chooser here would make the next check fail for the wrong
    // reason. Symbol 955 is a revenue, so on this side the ordinary refusal applies.
    ASSERT_GT(f->cboParagraphs->rowCount(), 0);
    f->cboParagraphs->setText(QStringLiteral("955"));
    f->cboParagraphs_LostFocus();
    EXPECT_EQ(ui.lastText(), frmPrzych::BadParagraph);
}

// Uses real key and focus events, unlike the tests that call the handlers. The main window is
// shown and made active first, because Qt gives keyboard focus to widgets of the active window.
TEST_F(PrzychTest, AltDownOpensTheListAndLeavingTheChooserChecksIt)
{
    mainWindow.show();
    frmPrzych* f = openB();
    QApplication::setActiveWindow(&mainWindow);
    f->cboParagraphs->editor()->setFocus();
    QTest::keyClick(f->cboParagraphs->editor(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(f->cboParagraphs->isDroppedDown());
    f->cboParagraphs->list()->hide();

    // The amount box taking the focus identifies the chooser's paragraph.
    f->cboParagraphs->editor()->setFocus();
    f->cboParagraphs->setText(QStringLiteral("955"));
    // One move of the focus both leaves the chooser, which checks 955, and enters the amount box,
    // which identifies it.
    f->txtValue_own->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->currentParagraph.parp_id, p955);
    // Leaving it writes the plain number.
    f->txtValue_own->setText(QStringLiteral("1 234,50"));
    f->cboParagraphs->editor()->setFocus(Qt::TabFocusReason);
    // The grouping blank and the closing zero are gone, and no message came up during the whole
    // round of focus changes.
    EXPECT_EQ(f->txtValue_own->text(), QStringLiteral("1234,5"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrzychTest, TheAmountBoxShowsThePlainNumberItReads)
{
    frmPrzych* f = openB();
    EXPECT_EQ(f->txtValue_own->maxLength(), 15);
    EXPECT_TRUE(f->txtValue_own->font().bold());
    EXPECT_TRUE(f->txtValue_own->alignment() & Qt::AlignRight);
    // Blanks between digits are dropped, text without a number and an empty box both read as 0,
    // and letters after the digits are cut off. A point is taken as the decimal sign but shown as
    // a comma, and the result is rounded to four places, so 0,00015 becomes 0,0002. Fifteen digits
    // pass through unchanged: leaving the box does not check the range, confirming does.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"1 234,50", "1234,5"}, {"abc", "0"},       {"", "0"},          {"12zł", "12"},
                 {"-0,5", "-0,5"},       {"0,00015", "0,0002"}, {"1.5", "1,5"}, {"99999999999999", "99999999999999"},
                 {"999999999999999", "999999999999999"}};
    for (const auto& c : cases) {
        f->txtValue_own->setText(QString::fromUtf8(c.typed));
        f->txtValue_own_LostFocus();
        EXPECT_EQ(f->txtValue_own->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    EXPECT_TRUE(errors.empty());
}

// There are two separate range checks with separate messages, one for the typed amount and one for
// the sum with what is already stored. Either one must leave the row untouched.
TEST_F(PrzychTest, AnAmountOutOfRangeIsRefusedAndTheRowStaysAsItWas)
{
    frmPrzych* f = openB();
    // Fifteen typed digits exceed the amount range.
    confirm(f, QStringLiteral("952"), QStringLiteral("999999999999999"));
    EXPECT_EQ(ui.lastText(), frmPrzych::RangeMessage);
    EXPECT_EQ(przych::storedAmount(data(), billB, p952), zl(200));

    // Each one fits, their sum does not.
    confirm(f, QStringLiteral("955"), QStringLiteral("900000000000000"));
    // Units are ten-thousandths: 900 000 000 000 000 gives 9 000 000 000 000 000 000 units and the
    // earlier 50,25 adds 502 500. Comparing units keeps the check exact at this size.
    EXPECT_EQ(przych::storedAmount(data(), billB, p955), Currency::fromUnits(9'000'000'000'000'000'000 + 502'500));
    ui.messages.clear();
    // The sum would need about 9.9 * 10^18 units, more than a signed 64-bit integer can hold, so
    // the addition has to be refused before anything is written.
    confirm(f, QStringLiteral("955"), QStringLiteral("90000000000000"));
    EXPECT_EQ(ui.lastText(), frmPrzych::SumRangeMessage);
    EXPECT_EQ(przych::storedAmount(data(), billB, p955), Currency::fromUnits(9'000'000'000'000'000'000 + 502'500));
    EXPECT_EQ(f->txtValue_own->text(), QStringLiteral("90000000000000"));
    EXPECT_TRUE(errors.empty());
}

// Deletion depends on the selected row and on the answer, so the test walks through no selection,
// the total row, a refusal and a consent in that order.
TEST_F(PrzychTest, DeleteAsksWithNoAsTheDefaultAndTheTotalRowIgnoresIt)
{
    mainWindow.show();
    frmPrzych* f = openB();
    // Nothing selected: nothing.
    f->lst->clearSelection();
    QTest::keyClick(f->lst, Qt::Key_Delete);
    // The total row: nothing.
    f->rowByKey(QStringLiteral("R"))->setSelected(true);
    QTest::keyClick(f->lst, Qt::Key_Delete);
    EXPECT_TRUE(ui.messages.empty());

    f->lst->clearSelection();
    f->rowByKey(key(p952))->setSelected(true);
    // The answer has to be prepared before the key is sent, because the question is asked while
    // the key is being handled.
    ui.answers = {ui::Answer::No};
    QTest::keyClick(f->lst, Qt::Key_Delete);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Czy na pewno usunąć ten wpis?"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    // Buttons count from 0, so 1 is No: pressing Enter by habit does not delete.
    EXPECT_EQ(ui.messages[0].defaultButton, 1);
    EXPECT_EQ(rowsOf(billB, p952), 1);

    ui.answers = {ui::Answer::Yes};
    // The row is not selected again: it stays selected after the answer No, and the same key now
    // deletes it.
    QTest::keyClick(f->lst, Qt::Key_Delete);
    EXPECT_EQ(rowsOf(billB, p952), 0);
    // C has a row of the same paragraph, which must survive because the deletion is limited to the
    // open resolution.
    EXPECT_EQ(rowsOf(billC, p952), 1);
    // 952 disappears completely although A and C still hold amounts for it, and the total after
    // changes drops to the 50,25 of the row that is left.
    EXPECT_EQ(rows(f), (std::vector<QStringList>{{key(p955), "955", "Wolne środki", "50,25", "50,25"},
                                                 {"R", "", "Razem", "50,25", "50,25"}}));
}

// Both buttons close the editor, but only the way back to the list asks for the list of
// resolutions to be shown.
TEST_F(PrzychTest, BackToTheListClosesTheEditorAndShowsTheOpenBudgetsList)
{
    frmPrzych* f = openB();
    QPointer<frmPrzych> alive(f);
    EXPECT_EQ(f->cmdBackToBills->text(), QStringLiteral("Powrót do uchwał "));
    EXPECT_EQ(f->cmdClose->text(), QStringLiteral("&Zamknij"));
    EXPECT_EQ(f->cmdAdd->text(), QStringLiteral("&OK    "));
    f->cmdBackToBills_Click();
    // Qt deletes a widget handed to deleteLater when this event is delivered. No event loop runs
    // in the test, so it is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(shownBills, (std::vector<std::int32_t>{budget}));
    EXPECT_EQ(frmPrzych::instance(mdi), nullptr);

    f = openB();
    alive = f;
    f->cmdClose_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // Still the one entry from the first half: closing with this button did not ask for the list.
    EXPECT_EQ(shownBills.size(), 1u);
}

TEST_F(PrzychTest, ASecondShowFormFillsTheOpenEditorForTheNewResolution)
{
    frmPrzych* f = openB();
    // The other tab and both boxes are left in use on purpose, so that the checks below show them
    // being reset and not merely untouched.
    f->Tab->setCurrentIndex(1);
    f->cboParagraphs->setText(QStringLiteral("992"));
    f->txtValue_own->setText(QStringLiteral("5"));
    frmPrzych* again = frmPrzych::showForm(app, mdi, billA, dateA, QStringLiteral("5/2005"));
    EXPECT_EQ(again, f);
    EXPECT_EQ(mdi->subWindowList().size(), 1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Edycja przychodów i rozchodów uchwały nr: 5/2005, z dnia: 2005-01-10"));
    EXPECT_EQ(f->Tab->currentIndex(), 0);
    EXPECT_EQ(f->side, 0);
    EXPECT_EQ(f->billId, billA);
    EXPECT_EQ(f->cboParagraphs->text(), QString());
    EXPECT_EQ(f->txtValue_own->text(), QString());
    // The other resolutions are dated after 10 January, so A counts alone and both amount columns
    // agree.
    EXPECT_EQ(rows(f), (std::vector<QStringList>{{key(p952), "952", "Przychody z kredytów", "1 000,00", "1 000,00"},
                                                 {"R", "", "Razem", "1 000,00", "1 000,00"}}));
    EXPECT_EQ(comboSymbols(f).size(), 3);
    EXPECT_EQ(comboSymbols(f).front(), "903/" + id(p903));
}

TEST_F(PrzychTest, TheResolutionListsPopupEntryOpensTheEditorOnTheSelectedResolution)
{
    frmFakeMenuForm holder;
    // Takes the place of the main window's own hook, so the list can open the editor without a
    // main window of the program.
    app.windows.showPrzych = [this](std::int32_t billId, JetDate billDate, const QString& number) {
        frmPrzych::showForm(app, mdi, billId, billDate, number);
    };
    frmBills* list = frmBills::showForm(app, mdi, budget);
    list->lstBills->clearSelection();
    list->rowByKey(BillList::keyFor(billB))->setSelected(true);
    list->runMenu(QStringLiteral("przych"));
    // Completes the pending deletion of the list, which the check for a null frmBills instance
    // below relies on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmPrzych* f = frmPrzych::instance(mdi);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->billId, billB);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Edycja przychodów i rozchodów uchwały nr: 12/2005, z dnia: 2005-03-30"));
    EXPECT_EQ(frmBills::instance(mdi), nullptr);
    // The caption is compared only when the menu holder has such an entry; the opening of the
    // editor is proved above either way.
    if (QAction* entry = holder.item(QStringLiteral("mnu_przych")))
        EXPECT_EQ(entry->text(), QStringLiteral("Przychody i rozchody"));
}

// Faults of the first design, each kept mended.

TEST_F(PrzychTest, ConfirmationUsesTheChoosersParagraphNotOneIdentifiedEarlier)
{
    frmPrzych* f = openB();
    f->cboParagraphs->setText(QStringLiteral("952"));
    f->txtValue_own_GotFocus();
    ASSERT_EQ(f->currentParagraph.parp_id, p952);
    // The text changed without the amount box taking the focus again.
    confirm(f, QStringLiteral("955"), QStringLiteral("10"));
    EXPECT_EQ(przych::storedAmount(data(), billB, p952), zl(200));
    EXPECT_EQ(przych::storedAmount(data(), billB, p955), zl(60, 25));

    // Identified on revenues, confirmed on disbursements: the disbursement.
    f->cboParagraphs->setText(QStringLiteral("903"));
    f->txtValue_own_GotFocus();
    f->Tab->setCurrentIndex(1);
    f->txtValue_own->setText(QStringLiteral("4"));
    // The symbol 903 is still in the chooser after the change of tab and is looked up again here,
    // this time among the disbursements.
    f->cmdAdd_Click();
    EXPECT_EQ(przych::storedAmount(data(), billB, p903r), zl(4));
    EXPECT_EQ(rowsOf(billB, p903), 0);
    // Nothing identified at all: no row of paragraph 0 is ever stored.
    frmPrzych* fresh = frmPrzych::showForm(app, mdi, billD, JetDate::fromDate(QDate(2005, 3, 31)), QStringLiteral("14/2005"));
    confirm(fresh, QStringLiteral("955"), QStringLiteral("1"));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from przychItems where pitm_par=0 or pitm_par is null")), 0);
    EXPECT_EQ(przych::storedAmount(data(), billD, p955), zl(1));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrzychTest, TwoRowsOfOneParagraphShowAsOneAndAnAddGoesToOneOfThem)
{
    // Puts a second row of 952 beside the existing 200, before the editor reads them.
    item(billB, p952, zl(30));
    frmPrzych* f = openB();
    EXPECT_EQ(rows(f).front(), (QStringList{key(p952), "952", "Przychody z kredytów", "230,00", "1 235,00"}));
    // The list adds both rows, 200 + 30 = 230, and the confirmation raises one of them by 10. The
    // row count stays at 2, so the duplicates are neither merged nor both increased.
    confirm(f, QStringLiteral("952"), QStringLiteral("10"));
    EXPECT_EQ(rowsOf(billB, p952), 2);
    EXPECT_EQ(przych::storedAmount(data(), billB, p952), zl(240));
    EXPECT_EQ(rows(f).front()[3], QStringLiteral("240,00"));
    EXPECT_EQ(rows(f).size(), 3u);
}

TEST_F(PrzychTest, AnotherCopysAddBetweenTheListAndTheConfirmationIsKept)
{
    frmPrzych* f = openB();
    db::Connection otherCopy;
    otherCopy.open(app.dataConnectionString);
    przych::addAmount(otherCopy, billB, p952, zl(40));
    // The editor still shows 200 here. Writing back the shown sum would store 210 and lose the
    // other 40; adding to the stored value gives 200 + 40 + 10 = 250.
    confirm(f, QStringLiteral("952"), QStringLiteral("10"));
    EXPECT_EQ(przych::storedAmount(data(), billB, p952), zl(250));
    EXPECT_EQ(rowsOf(billB, p952), 1);
    // The other copy's first row of a new paragraph, then this one's: still one row.
    przych::addAmount(otherCopy, billB, p963, zl(1));
    f->Tab->setCurrentIndex(1);
    // Whether a row exists must be decided at confirmation, not from the list, or a second row of
    // 963 would appear beside the other copy's.
    confirm(f, QStringLiteral("963"), QStringLiteral("2"));
    EXPECT_EQ(rowsOf(billB, p963), 1);
    EXPECT_EQ(przych::storedAmount(data(), billB, p963), zl(3));
}

}  // namespace
