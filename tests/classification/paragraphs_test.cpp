/*
 * Checks the input rules for paragraphs, then the paragraph window and its edit dialog against a
 * small set of stored rows. The fixture inserts those rows before a test opens the window, and the
 * tests work through clicks, direct handler calls or a dialog they prepare themselves. A dialog
 * has to be prepared with an id and a side before it is confirmed, with id 0 for a new paragraph.
 * The side, 0 for incomes and -1 for outlays, decides which kind box is shown and which column
 * takes the choice. Opening the dialog from the window also sets a mark that makes closing reload
 * the paragraph dictionary.
 */
#include "DictionaryFixture.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditParagraph.h"
#include "classification/frmParagraphs1.h"
#include "widgets/DictionaryParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

using classification::InputBox;

class ParagraphInputChecks : public ::testing::TestWithParam<InputCase> {};

TEST_P(ParagraphInputChecks, FirstFailingCheckGivesItsMessageAndBox)
{
    expectInputCheck(classification::checkParagraphInput, GetParam());
}

// With both fields empty the symbol's message wins, so the symbol is checked before the
// description. The length must be exactly three: "75" and "0750" both fail. Blanks count as
// characters, so three spaces pass in either field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphInputChecks,
    ::testing::Values(InputCase{"", "", "Paragraf musi składać się z trzech znaków.", InputBox::Symbol},
                      InputCase{"75", "Dochody", "Paragraf musi składać się z trzech znaków.", InputBox::Symbol},
                      InputCase{"0750", "Dochody", "Paragraf musi składać się z trzech znaków.", InputBox::Symbol},
                      InputCase{"075", "", "Wpisz opis paragrafu.", InputBox::Desc},
                      InputCase{"   ", "Dochody", "", InputBox::None},
                      InputCase{"abc", "   ", "", InputBox::None}));

class ParagraphsWindow : public DictionaryFixture {
protected:
    // The base class has to be set up first, since the inserts need its database. Rows added here
    // are present whenever a test opens the window.
    void SetUp() override
    {
        DictionaryFixture::SetUp();
        // The last argument is the income kind, and 1 is shown in the dialog as Własne. This row
        // has the lowest symbol, so it is row 0 of the income list.
        rent = addParagraph(QStringLiteral("075"), QStringLiteral("Dochody z najmu"), false, 0, 1);
        // These three are inserted in descending order of symbol, so a list left in insertion
        // order would fail the sorting checks. The middle one, ła2, is also the disabled one.
        addParagraph(QStringLiteral("ma1"), QStringLiteral("Trzeci"), false);
        addParagraph(QStringLiteral("ła2"), QStringLiteral("Drugi"), false, 0, 0, true);
        addParagraph(QStringLiteral("lz1"), QStringLiteral("Pierwszy"), false);
        // On the outlay side the fourth argument is par_invest. Here it is 1, shown as Bieżące,
        // while the next row stores Null.
        salaries = addParagraph(QStringLiteral("401"), QStringLiteral("Wynagrodzenia osobowe"), true, 1);
        investments = addParagraph(QStringLiteral("605"), QStringLiteral("Wydatki inwestycyjne"), true, db::Value());
    }

    void openWindow()
    {
        window = loadedWindow<frmParagraphs1>();
    }

    // Qt returns a null pointer for an index outside the list, so callers must stay within the
    // rows of the current side.
    QTreeWidgetItem* row(int i) const { return window->lstParagraphs->topLevelItem(i); }
    // Sets the current item, which is what the edit handlers work on. Without it cmdEdit_Click
    // does nothing.
    void select(int i) { window->lstParagraphs->setCurrentItem(row(i)); }
    void showOutlays() { window->tab->setCurrentIndex(1); }

    std::int32_t rent = 0;
    std::int32_t salaries = 0;
    std::int32_t investments = 0;
    // Null until openWindow is called; row, select and showOutlays all dereference it.
    std::unique_ptr<frmParagraphs1> window;
};

TEST_F(ParagraphsWindow, OpensOnTheIncomesFilledOnceInPolishOrder)
{
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Paragrafy dochodów i wydatków"));
    EXPECT_EQ(window->tab->tabText(0), QStringLiteral("Paragrafy dochodów"));
    EXPECT_EQ(window->tab->tabText(1), QStringLiteral("Paragrafy wydatków"));
    EXPECT_EQ(window->tab->currentIndex(), 0);
    EXPECT_EQ(window->cmdEdit->text(), QStringLiteral("&Edyduj"));
    EXPECT_EQ(window->cmdSearch->text(), QStringLiteral("&Szukaj"));
    EXPECT_EQ(window->lstParagraphs->headerItem()->text(0), QStringLiteral("Paragraf"));
    EXPECT_EQ(window->side(), 0);
    // ł between l and m; building the tabs filled nothing, so every row is there once.
    EXPECT_EQ(rowsOf(window->lstParagraphs),
              QStringList({QStringLiteral("075|Dochody z najmu"), QStringLiteral("lz1|Pierwszy"),
                           QStringLiteral("ła2|Drugi"), QStringLiteral("ma1|Trzeci")}));
    EXPECT_EQ(dictionary::keyOf(row(0)), QStringLiteral("P") + QString::number(rent));
    EXPECT_FALSE(isGrey(row(2)));  // withdrawn paragraphs are listed like the others
}

TEST_F(ParagraphsWindow, TheTabsSwitchTheSide)
{
    openWindow();
    showOutlays();
    EXPECT_EQ(window->side(), -1);
    EXPECT_EQ(rowsOf(window->lstParagraphs),
              QStringList({QStringLiteral("401|Wynagrodzenia osobowe"), QStringLiteral("605|Wydatki inwestycyjne")}));
    // Four rows again, not more: each switch replaces the list's content instead of adding to it.
    window->tab->setCurrentIndex(0);
    EXPECT_EQ(window->lstParagraphs->topLevelItemCount(), 4);
}

TEST_F(ParagraphsWindow, SearchMatchesAnyPartOfSymbolOrNameWithoutRegardToCase)
{
    openWindow();
    window->txtSearch->setText(QStringLiteral("I"));
    QStringList seen;
    // Each click goes on from the row found before. Three clicks visit the three hits, and the
    // fourth passes the end of the list and returns to lz1.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(window->cmdSearch, Qt::LeftButton);
        seen << selectedText(window->lstParagraphs);
    }
    // "Pierwszy", "Drugi", "Trzeci", then from the top again.
    EXPECT_EQ(seen, QStringList({QStringLiteral("lz1"), QStringLiteral("ła2"), QStringLiteral("ma1"), QStringLiteral("lz1")}));
    // Without a match the selection moves from lz1 to the first row, and no message is shown.
    window->txtSearch->setText(QStringLiteral("zzz"));
    QTest::mouseClick(window->cmdSearch, Qt::LeftButton);
    EXPECT_EQ(selectedText(window->lstParagraphs), QStringLiteral("075"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ParagraphsWindow, TheDialogShowsTheStoredRowAndTheKindsOfItsSide)
{
    // Par_pow is left alone, so its unchecked box shows that each box reads its own column.
    data().execute(QStringLiteral("update paragraphs set Par_gm=-1, Par_woj=-1, par_disabled=-1 where par_id=?"), {salaries});
    openWindow();
    frmEditParagraph d(app, window.get());
    ASSERT_TRUE(d.prepare(salaries, -1));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edycja paragrafu"));
    EXPECT_EQ(d.txtSymbol->text(), QStringLiteral("401"));
    EXPECT_EQ(d.txtDesc->text(), QStringLiteral("Wynagrodzenia osobowe"));
    EXPECT_TRUE(d.chkGm->isChecked());
    EXPECT_FALSE(d.chkPow->isChecked());
    EXPECT_TRUE(d.ChkWoj->isChecked());
    EXPECT_TRUE(d.ChkDisabled->isChecked());
    EXPECT_EQ(d.ChkWoj->text(), QStringLiteral("paragraf występuje w wojewódzwtwie"));
    // The dialog has not been shown, so isVisible would be false for both boxes. isVisibleTo tells
    // whether a box would appear once the dialog does.
    EXPECT_TRUE(d.cmbType[0]->isVisibleTo(&d));
    EXPECT_FALSE(d.cmbType[1]->isVisibleTo(&d));
    ASSERT_EQ(d.cmbType[0]->count(), 2);
    EXPECT_EQ(d.cmbType[0]->itemText(0), QStringLiteral("Bieżące"));
    EXPECT_EQ(d.cmbType[0]->itemText(1), QStringLiteral("Majątkowe"));
    // The outlay box has no empty entry, so its index is one less than the stored value:
    // par_invest 1 selects index 0.
    EXPECT_EQ(d.cmbType[0]->currentText(), QStringLiteral("Bieżące"));

    frmEditParagraph income(app, window.get());
    ASSERT_TRUE(income.prepare(rent, 0));
    EXPECT_FALSE(income.cmbType[0]->isVisibleTo(&income));
    // The income box starts with an empty entry, so its index equals par_type: 1 selects Własne
    // and 3 selects Porozumenia.
    QStringList kinds;
    for (int i = 0; i < income.cmbType[1]->count(); ++i)
        kinds << income.cmbType[1]->itemText(i);
    EXPECT_EQ(kinds, QStringList({QString(), QStringLiteral("Własne"), QStringLiteral("Zlecone"), QStringLiteral("Porozumenia")}));
    EXPECT_EQ(income.cmbType[1]->currentText(), QStringLiteral("Własne"));
}

// What the outlay side stores as par_invest: the kind stored before, the entry chosen.
struct KindCase {
    // Used as the suffix of the test name, so it must be unique and contain only characters that
    // GoogleTest accepts there.
    const char* name;
    std::optional<int> storedInvest;  // nullopt: Null
    int chosen;                       // -1: no entry
    std::optional<int> expected;
};

// ParagraphsWindow already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ParagraphOutlayKinds : public ParagraphsWindow, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ParagraphOutlayKinds, AKindIsWrittenOnlyWhenOneIsChosen)
{
    const KindCase& c = GetParam();
    data().execute(QStringLiteral("update paragraphs set par_invest=? where par_id=?"),
                   {c.storedInvest ? db::Value(*c.storedInvest) : db::Value(), salaries});
    openWindow();
    frmEditParagraph d(app, window.get());
    ASSERT_TRUE(d.prepare(salaries, -1));
    // With -1 the box stays as prepare left it, which tests saving without a choice. Otherwise
    // index plus one is expected in the table, so index 1 stores 2.
    if (c.chosen >= 0)
        d.cmbType[0]->setCurrentIndex(c.chosen);
    EXPECT_TRUE(d.cmdOK_Click());
    const db::Value v = data().scalar(QStringLiteral("select par_invest from paragraphs where par_id=?"), {salaries});
    // Null is tested on its own, so a 0 written in its place cannot pass.
    if (c.expected)
        EXPECT_EQ(v.toLong(), *c.expected) << c.name;
    else
        EXPECT_TRUE(v.isNull()) << c.name;
}

// The value 7 has no entry in the box, and saving must leave it as it is rather than replace it
// with a default. Null must survive in the same way.
INSTANTIATE_TEST_SUITE_P(Cases, ParagraphOutlayKinds,
                         ::testing::Values(KindCase{"CurrentToCapital", 1, 1, 2}, KindCase{"CapitalToCurrent", 2, 0, 1},
                                           KindCase{"UnknownKindShowsNoneAndStays", 7, -1, 7},
                                           KindCase{"NullStaysNull", std::nullopt, -1, std::nullopt}),
                         [](const ::testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST_F(ParagraphsWindow, AnUnknownStoredKindShowsNoChoice)
{
    data().execute(QStringLiteral("update paragraphs set par_invest=7 where par_id=?"), {salaries});
    openWindow();
    frmEditParagraph d(app, window.get());
    ASSERT_TRUE(d.prepare(salaries, -1));
    EXPECT_EQ(d.cmbType[0]->currentIndex(), -1);
}

TEST_F(ParagraphsWindow, AddStoresTheSideAndSortsTheListWithTheNewRowSelected)
{
    openWindow();
    showOutlays();
    // Registered before the click on cmdAdd, because that click opens the dialog this handler
    // fills in.
    whenModal<frmEditParagraph>([](frmEditParagraph* d) {
        QTest::keyClicks(d->txtSymbol, QStringLiteral("4301"));  // the fourth cannot be typed
        d->txtDesc->setPlainText(QStringLiteral("Zakup usług pozostałych"));
        d->chkPow->setChecked(true);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);

    // Only 430 of the typed text arrives, and the new row is sorted in between 401 and 605 rather
    // than appended.
    EXPECT_EQ(rowsOf(window->lstParagraphs),
              QStringList({QStringLiteral("401|Wynagrodzenia osobowe"), QStringLiteral("430|Zakup usług pozostałych"),
                           QStringLiteral("605|Wydatki inwestycyjne")}));
    EXPECT_TRUE(row(1)->isSelected());
    const std::int32_t id = dictionary::idOf(row(1));
    // The fields below are read by their position in this select, so a change in the column order
    // has to be repeated there.
    db::Recordset rs = data().openRecordset(
        QStringLiteral("select par_outlays, par_invest, par_type, Par_pow, Par_gm, par_disabled from paragraphs where par_id=?"),
        db::CursorType::ForwardOnly, {id});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).toLong(), -1);
    EXPECT_EQ(rs.field(1).toLong(), 0);  // no kind chosen: the table's default
    EXPECT_EQ(rs.field(2).toLong(), 0);
    EXPECT_EQ(rs.field(3).toLong(), -1);
    EXPECT_EQ(rs.field(4).toLong(), 0);
    EXPECT_EQ(rs.field(5).toLong(), 0);
    EXPECT_TRUE(window->reloadMark());
}

TEST_F(ParagraphsWindow, OnTheIncomeSideTheEmptyEntryStoresNoKind)
{
    openWindow();
    frmEditParagraph d(app, window.get());
    ASSERT_TRUE(d.prepare(rent, 0));
    // The fixture stored kind 1, so reading 0 afterwards proves that the empty entry was really
    // written. The outlay side differs here: with nothing chosen, its stored value is kept.
    d.cmbType[1]->setCurrentIndex(0);
    EXPECT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(data().scalar(QStringLiteral("select par_type from paragraphs where par_id=?"), {rent}).toLong(), 0);

    frmEditParagraph agreement(app, window.get());
    ASSERT_TRUE(agreement.prepare(rent, 0));
    // The index is stored unchanged on this side, so entry 3 gives par_type 3.
    agreement.cmbType[1]->setCurrentIndex(3);
    EXPECT_TRUE(agreement.cmdOK_Click());
    EXPECT_EQ(data().scalar(QStringLiteral("select par_type from paragraphs where par_id=?"), {rent}).toLong(), 3);
}

TEST_F(ParagraphsWindow, EditRewritesItsListRowAndNeverTheSide)
{
    openWindow();
    select(0);
    whenModal<frmEditParagraph>([](frmEditParagraph* d) {
        d->txtSymbol->setText(QStringLiteral("076"));
        d->txtDesc->setPlainText(QStringLiteral("Najem"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    // A double click leads to the same dialog as the edit button. It works on the current row,
    // here the one with the id in rent.
    window->lstParagraphs_DblClick();
    EXPECT_EQ(row(0)->text(0), QStringLiteral("076"));
    EXPECT_EQ(row(0)->text(1), QStringLiteral("Najem"));
    EXPECT_TRUE(row(0)->isSelected());
    EXPECT_EQ(data().scalar(QStringLiteral("select par_outlays from paragraphs where par_id=?"), {rent}).toLong(), 0);
    EXPECT_EQ(stored(QStringLiteral("select par_desc from paragraphs where par_id=?"), {rent}), QStringLiteral("Najem"));
}

TEST_F(ParagraphsWindow, AFailedCheckKeepsTheDialogWithItsFocusAndWritesNothing)
{
    openWindow();
    frmEditParagraph d(app, window.get());
    d.prepare(0, 0);
    d.show();
    // Two characters fail the symbol check. With 077 the symbol passes and the empty description
    // fails next, so the focus moves from one box to the other.
    d.txtSymbol->setText(QStringLiteral("07"));
    EXPECT_FALSE(d.cmdOK_Click());
    // focusWidget returns the child that last received focus within the dialog, even if its window
    // is not the active one.
    EXPECT_EQ(d.focusWidget(), static_cast<QWidget*>(d.txtSymbol));
    d.txtSymbol->setText(QStringLiteral("077"));
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(d.focusWidget(), static_cast<QWidget*>(d.txtDesc));
    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("Paragraf musi składać się z trzech znaków."), QStringLiteral("Wpisz opis paragrafu.")}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from paragraphs where par_symbol='077'")).toLong(), 0);
}

TEST_F(ParagraphsWindow, OpeningAParagraphAnotherCopyRemovedGivesItsMessageAndNoDialog)
{
    openWindow();
    select(0);
    // The list was filled before the deletion and still offers the row, so only the dialog's own
    // read of the table can notice that it is gone.
    data().execute(QStringLiteral("delete from paragraphs where par_id=?"), {rent});
    window->cmdEdit_Click();  // returns at once: no dialog is shown
    EXPECT_EQ(messages(), QStringList({QStringLiteral(
                              "Wysąpił błąd: ten paragraf został prawodpodobnie usunięty przez innego użytkownika")}));
    EXPECT_EQ(rowsOf(window->lstParagraphs).size(), 4);
    // The mark is set even though no dialog appeared, so closing the window will still reload the
    // dictionary.
    EXPECT_TRUE(window->reloadMark());
}

TEST_F(ParagraphsWindow, AParagraphRemovedWhileTheDialogIsOpenIsReportedAndWritesNothing)
{
    openWindow();
    frmEditParagraph d(app, window.get());
    ASSERT_TRUE(d.prepare(rent, 0));
    // Here the row disappears after prepare has succeeded. The failure therefore comes from the
    // save and lands in errors, and the paragraph must not be inserted again.
    data().execute(QStringLiteral("delete from paragraphs where par_id=?"), {rent});
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from paragraphs where par_symbol='075'")).toLong(), 0);
}

TEST_F(ParagraphsWindow, ClosingReloadsTheParagraphDictionaryOnlyAfterTheDialogWasOpened)
{
    openWindow();
    window->cmdEdit_Click();  // no current row: nothing happens
    window->cmdClose_Click();
    EXPECT_EQ(app.paragraphDict.size(), 1u);

    // A new window starts without the mark, so the reload below can only come from the dialog
    // opened next.
    openWindow();
    whenModal<frmEditParagraph>([](frmEditParagraph* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); });
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    window->close();
    // Cancelling is enough: opening the dialog sets the mark, whether or not anything is saved.
    // The size grows from 1 to 7 with the six paragraphs of both sides.
    EXPECT_EQ(app.paragraphDict.size(), 7u);
    EXPECT_EQ(app.paragraphPrzychDict.size(), 1u);
}

}  // namespace
