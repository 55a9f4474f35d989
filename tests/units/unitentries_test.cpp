/*
 * Tests entering a resolution's amounts by unit, from the options dialog to saving, refusing and
 * deleting positions in the window. Most tests store the school's items, open the window, switch
 * to outlays and choose the unit, then act through the same handlers the controls use. An action
 * has to agree in up to four places: the list, unit_items, billEntries with its copy in memory,
 * and the cumulative amounts after changes. Messages, errors and reopened resolution lists are
 * collected by the fixture and compared afterwards, and answers to questions are set before the
 * action that asks them.
 */
#include "UnitsFixture.h"

#include "classification/frmEditUnit.h"
#include "classification/frmUnits.h"
#include "library/AmountFormat.h"
#include "library/SchemaUpgrade.h"
#include "widgets/ListColumns.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace units;

namespace {

// Gives whole złoty as the list shows them, so expected rows can be written as plain numbers.
QString A(std::int64_t zloty)
{
    return formatListAmount(Currency::fromZloty(zloty));
}

}  // namespace

// ---- the options dialog and the window's opening

TEST_F(UnitsFixture, OptionsDialogOffersTwoModesTheSecondSelected)
{
    frmUnitEntryOptions* d = frmUnitEntryOptions::showForm(app, mdi, billB, dateB, QStringLiteral("12/2004"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Opcje wprowadzania wg jednostek"));
    EXPECT_EQ(d->lbl->text(), QStringLiteral("Czy kwoty, które zamierzasz przypisać poszczególnym jednostkom są już "
                                             "w zapisane w paragrafach?"));
    ASSERT_EQ(d->cboAnswer->count(), 2);
    EXPECT_EQ(d->cboAnswer->itemText(0), QStringLiteral("Tak"));
    EXPECT_EQ(d->cboAnswer->itemText(1),
              QStringLiteral("Nie, kwoty wprowadzanych dla jednostek będą dopisywane do paragrafów"));
    // The second answer is preselected, so confirming the dialog untouched leads to mode 2, as the
    // next test shows.
    EXPECT_EQ(d->cboAnswer->currentIndex(), 1);
    EXPECT_EQ(d->cmdOK->text(), QStringLiteral("&OK    "));
    EXPECT_EQ(d->cmdCancel->text(), QStringLiteral("&Anuluj"));
}

TEST_F(UnitsFixture, OptionsDialogOpensTheWindowInTheChosenMode)
{
    // The index of the answer is not the mode: index 1 opens mode 2 and index 0 opens mode 0.
    const struct {
        int answer;
        std::int16_t mode;
    } cases[] = {{1, 2}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        frmUnitEntryOptions* d = frmUnitEntryOptions::showForm(app, mdi, billB, dateB, QStringLiteral("12/2004"));
        d->cboAnswer->setCurrentIndex(c.answer);
        d->cmdOK_Click();
        // Lets pending events run before the dialog is looked up, so that closing it can finish.
        QApplication::processEvents();
        EXPECT_EQ(frmUnitEntryOptions::instance(mdi), nullptr);
        frmBillUnits* f = frmBillUnits::instance(mdi);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->entryMode, c.mode);
        EXPECT_EQ(f->billId, billB);
    }
    // Confirming leads straight to the entry window; the resolution list is not brought back, as
    // it is on cancel.
    EXPECT_TRUE(shownBills.empty());
}

TEST_F(UnitsFixture, OptionsCancelBringsTheResolutionListBack)
{
    frmUnitEntryOptions* d = frmUnitEntryOptions::showForm(app, mdi, billB, dateB, QStringLiteral("12/2004"));
    d->cmdCancel_Click();
    QApplication::processEvents();
    EXPECT_EQ(frmUnitEntryOptions::instance(mdi), nullptr);
    EXPECT_EQ(frmBillUnits::instance(mdi), nullptr);
    // The list is reopened for the budget of the resolution, so the recorded id is the budget's
    // and not billB.
    EXPECT_EQ(shownBills, std::vector<std::int32_t>{budget});
}

TEST_F(UnitsFixture, WindowOpensOnIncomesWithNoUnitAndOnlyTheTotalRow)
{
    // The items are stored first, so the zeros in the total row come from no unit being chosen and
    // not from empty tables.
    addSchoolItems();
    frmBillUnits* f = open(2);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Układ według jednostek, uchwała numer: 12/2004, z dnia: 2004-03-30"));
    EXPECT_EQ(f->tbTab->currentIndex(), 0);
    EXPECT_EQ(f->tbTab->tabText(0), QStringLiteral("Dochody"));
    EXPECT_EQ(f->outlays, 0);
    EXPECT_EQ(f->cboUnits->currentIndex(), -1);
    EXPECT_EQ(f->unitId(), 0);
    EXPECT_EQ(rows(f), (std::vector<QStringList>{
                           {"RRRR", "***", "*****", "****", "RAZEM", A(0), A(0), "RRRRRR"}}));
    EXPECT_EQ(f->txtSufix->text(), QStringLiteral("0"));
    EXPECT_TRUE(f->txtSufix->isEnabled());
    EXPECT_EQ(f->lstEntries->headerItem()->text(ColAfter), QStringLiteral("Kwota po zmianach"));
    EXPECT_TRUE(errors.empty());
}

// Every control of the window shows whole: it opens as wide as they need within the main
// window's area, and widened or maximised its list takes the room.
TEST_F(UnitsFixture, WindowShowsItsColumnsAndCaptionsWholeAtEverySize)
{
    const QString longName = QStringLiteral("Szkoła Podstawowa im. Marii Konopnickiej w Wólce Kozodawskiej");
    data().execute(QStringLiteral("update units set unt_name = ? where unt_id = ?"), {longName, school});
    addSchoolItems();
    // A long unit name and a ten-digit negative amount make the chooser and the amount columns
    // need more room than the usual data would.
    item(billB, school, QStringLiteral("60016"), QStringLiteral("430"), 0, true, zl(-1234567890));
    const QSize sizes[] = {{1366, 768}, {1024, 600}, {1920, 1080}, {1280, 1024}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        mainWindow.resize(size);
        mainWindow.show();
        QApplication::processEvents();
        frmBillUnits* f = open(0);
        outlaysTab(f);
        chooseUnit(f, school);
        QApplication::processEvents();
        // Column widths are fitted again once the rows are in and the window has its size; the
        // widths measured below depend on both.
        lists::refit(f->lstEntries);
        QWidget* frame = f->frame();
        const QRect area = mdi->viewport()->rect();
        EXPECT_TRUE(area.contains(frame->geometry())) << frame->geometry().width() << " in " << area.width();
        EXPECT_TRUE(frame->contentsRect().contains(f->geometry())) << f->width() << " in " << frame->width();
        // Where the area holds the window's least size, nothing of it is cut.
        if (area.width() >= f->minimumSizeHint().width()) {
            for (QWidget* w : std::initializer_list<QWidget*>{f->chcShowAll, f->cmdClose, f->cmdBackToBills, f->cboUnits,
                                                              f->cmdAdd, f->values->total()}) {
                SCOPED_TRACE(w->objectName().toStdString());
                EXPECT_GE(w->width(), w->minimumSizeHint().width());
                EXPECT_TRUE(f->rect().contains(QRect(w->mapTo(f, QPoint(0, 0)), w->size())));
            }
            // Hidden columns are left out of the sum. The visible ones together must fit the
            // viewport, or the list would have to be scrolled sideways.
            int columns = 0;
            for (int c = 0; c < f->lstEntries->columnCount(); ++c)
                if (!f->lstEntries->isColumnHidden(c))
                    columns += f->lstEntries->columnWidth(c);
            EXPECT_LE(columns, f->lstEntries->viewport()->width());
            for (int c : {int(ColAmount), int(ColAfter)})
                for (QTreeWidgetItemIterator it(f->lstEntries); *it; ++it)
                    EXPECT_FALSE(lists::isCut(f->lstEntries, f->lstEntries->indexFromItem(*it, c)))
                        << (*it)->text(c).toStdString();
        }
        // Maximised, the list takes the width.
        const int listWidth = f->lstEntries->width();
        // Noted before maximising: the list can be expected to grow only if the frame was narrower
        // than the area. If it already filled the width, the comparison is skipped.
        const bool room = frame->width() < area.width();
        frame->showMaximized();
        QApplication::processEvents();
        if (area.width() >= f->minimumSizeHint().width())
            EXPECT_EQ(frame->width(), area.width());
        if (room)
            EXPECT_GT(f->lstEntries->width(), listWidth);
        // Restored before closing because a QMdiArea, unless set otherwise, maximises the next
        // subwindow activated after a maximised one, and the next size has to start from a normal
        // window.
        frame->showNormal();
        f->cmdClose_Click();
        QApplication::processEvents();
    }
}

TEST_F(UnitsFixture, SuffixBoxFollowsTheSideBefore2004)
{
    // Under the old classification incomes have no suffix, so the box is open on outlays only.
    // Switching there and back shows that the state follows the tab and is not set just once at
    // opening.
    app.newClassification = false;
    frmBillUnits* f = open(0);
    EXPECT_FALSE(f->txtSufix->isEnabled());
    outlaysTab(f);
    EXPECT_TRUE(f->txtSufix->isEnabled());
    EXPECT_EQ(f->outlays, -1);
    f->tbTab->setCurrentIndex(0);
    EXPECT_FALSE(f->txtSufix->isEnabled());
}

TEST_F(UnitsFixture, SecondOpeningRebuildsTheWindowForTheNewResolution)
{
    addSchoolItems();
    frmBillUnits* f = open(2);
    outlaysTab(f);
    chooseUnit(f, school);
    // Opened while the first window still stands on outlays with the school chosen. Side, unit and
    // tree must all start afresh, and the one row left in the tree is the total.
    frmBillUnits* g = frmBillUnits::showForm(app, mdi, billD, JetDate::fromDate(QDate(2004, 3, 31)), 0,
                                             QStringLiteral("14/2004"));
    QApplication::processEvents();
    EXPECT_EQ(frmBillUnits::instance(mdi), g);
    EXPECT_EQ(g->outlays, 0);
    EXPECT_EQ(g->unitId(), 0);
    EXPECT_EQ(g->tree().size(), 1u);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Układ według jednostek, uchwała numer: 14/2004, z dnia: 2004-03-31"));
    // The amounts after changes are those up to the new resolution's day.
    EXPECT_EQ(g->arrBillUntValues().lGetParValue(QStringLiteral("60016"), QStringLiteral("401"), 0, -1, school),
              zl(1000 + 350 + 5 + 999));
}

TEST_F(UnitsFixture, ButtonsCloseTheWindowOrGoBackToTheResolutions)
{
    frmBillUnits* f = open(0);
    chooseUnit(f, school);
    // "..." shows the unit list and refills the chooser, no unit chosen afterwards.
    whenModal<frmUnits>([this](frmUnits* d) {
        data().execute(QStringLiteral("insert into units (unt_name) values ('Żłobek')"));
        d->cmdClose_Click();
    });
    // The click does not return until the unit list is closed, so the handler that acts in the
    // dialog had to be registered beforehand.
    f->cmdEditUnits_Click();
    EXPECT_EQ(f->cboUnits->currentIndex(), -1);
    // The four are the entry for adding a unit, the centre, the school and the new Żłobek, which
    // was inserted without years.
    EXPECT_EQ(f->cboUnits->count(), 4);
    f->cmdClose_Click();
    QApplication::processEvents();
    EXPECT_EQ(frmBillUnits::instance(mdi), nullptr);
    EXPECT_TRUE(shownBills.empty());
    f = open(0);
    f->cmdBackToBills_Click();
    QApplication::processEvents();
    EXPECT_EQ(frmBillUnits::instance(mdi), nullptr);
    EXPECT_EQ(shownBills, std::vector<std::int32_t>{budget});
}

// ---- the unit chooser

TEST_F(UnitsFixture, UnitChooserOffersTheUnitsOfTheBudgetYear)
{
    // The year comes from app.currentBudgetYear when the window opens, so the window is opened
    // anew for each case. The entry for adding a unit comes first whatever the year.
    const struct {
        int year;
        std::vector<QString> names;
    } cases[] = {
        {2004, {"[Dodaj nową...]", "Ośrodek Pomocy Społecznej", "Szkoła Podstawowa nr 1"}},
        {2005, {"[Dodaj nową...]", "Przedszkole nr 3", "Szkoła Podstawowa nr 1"}},
        {2010, {"[Dodaj nową...]", "Szkoła Podstawowa nr 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        app.currentBudgetYear = c.year;
        frmBillUnits* f = open(0);
        std::vector<QString> names;
        for (int i = 0; i < f->cboUnits->count(); ++i)
            names.push_back(f->cboUnits->itemText(i));
        EXPECT_EQ(names, c.names);
        // The entry for adding carries 0 as its data, the same value unitId() gives when nothing
        // is chosen, so it cannot be mistaken for a stored unit.
        EXPECT_EQ(f->cboUnits->itemData(0).toInt(), 0);
        EXPECT_EQ(f->cboUnits->currentIndex(), -1);
    }
}

TEST_F(UnitsFixture, UnitAddedThroughTheChooserIsSelectedWhenValidInTheYear)
{
    // Both units are saved, but the budget year is 2004: the one valid in 2003 is not on the
    // refilled list, so nothing can be selected.
    const struct {
        const char* years;
        bool selected;
    } cases[] = {{"2004-2006", true}, {"2003", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.years);
        frmBillUnits* f = open(0);
        const QString name = QStringLiteral("Nowa jednostka ") + QString::fromLatin1(c.years);
        whenModal<frmEditUnit>([&](frmEditUnit* d) {
            d->txtName->setText(name);
            d->txtYear->setText(QString::fromLatin1(c.years));
            d->cmdOK_Click();
        });
        // Choosing entry 0 opens the dialog for a new unit inside the click handler; the code
        // given to whenModal fills it in and confirms.
        f->cboUnits->setCurrentIndex(0);
        f->cboUnits_Click();
        EXPECT_EQ(app.lastSavedId, 0);
        if (c.selected) {
            EXPECT_EQ(f->cboUnits->currentText(), name);
            EXPECT_NE(f->unitId(), 0);
        } else {
            EXPECT_EQ(f->cboUnits->currentIndex(), -1);
        }
        // Either way only the total row remains, as a unit just added has no amounts.
        EXPECT_EQ(f->tree().size(), 1u);
    }
}

// ---- the tree

TEST_F(UnitsFixture, TreeOfTheUnitUnticked)
{
    // In this resolution dział 600 has 350 + 10 - 20 = 340. After changes rozdział 60016 has 1355
    // + 10 + 7 = 1372, and the dział 1372 - 20 + 3 = 1355, equal to the first paragraph only by
    // chance. The total after changes is 1355 + 10 - 20 + 70 = 1415: it takes in the 70 of 75011,
    // which has no row here, but not the 7 and 3 of unknown positions.
    addSchoolItems();
    frmBillUnits* f = open(2);
    outlaysTab(f);
    chooseUnit(f, school);
    // After changes: A, B and C (same day) count, D (a day later) and E (another budget) do
    // not; the paragraph 999 and the rozdział 60099 the tables lack count only in the figures
    // after changes of the rows above them.
    EXPECT_EQ(rows(f), (std::vector<QStringList>{
                           {"D600", "600", "", "", "Transport i łączność", A(340), A(1355), "6000000000000"},
                           {"R60016", "", "60016", "", "Rozdział 60016", A(360), A(1372), "6001600160000"},
                           {"P600164010", "", "", "4010", "Paragraf 401", A(350), A(1355), "6001600164010"},
                           {"P600164011", "", "", "4011", "Paragraf 401", A(10), A(10), "6001600164011"},
                           {"R60017", "", "60017", "", "Rozdział 60017", A(-20), A(-20), "6001600170000"},
                           {"P600174300", "", "", "4300", "Paragraf 430", A(-20), A(-20), "6001600174300"},
                           {"RRRR", "***", "*****", "****", "RAZEM", A(340), A(1415), "RRRRRR"},
                       }));
    const QTreeWidgetItem* neg = f->rowByKey(QStringLiteral("P600174300"));
    EXPECT_EQ(neg->foreground(ColAmount).color(), QColor(255, 0, 0));
    EXPECT_FALSE(neg->font(ColDesc).bold());
    // Red marks negative paragraphs only: rozdział 60017 has the same -20 and keeps its colour.
    EXPECT_NE(f->rowByKey(QStringLiteral("R60017"))->foreground(ColAmount).color(), QColor(255, 0, 0));
    EXPECT_TRUE(f->rowByKey(QStringLiteral("D600"))->font(ColAfter).bold());
    EXPECT_TRUE(f->rowByKey(QStringLiteral("RRRR"))->font(ColFunction).bold());
    EXPECT_TRUE(f->lstEntries->isColumnHidden(ColSort));
}

TEST_F(UnitsFixture, TreeTickedAlsoShowsPositionsOfOtherResolutions)
{
    addSchoolItems();
    frmBillUnits* f = open(2);
    outlaysTab(f);
    chooseUnit(f, school);
    // Setting the box does not stand for the user's click, so the handler is called as well to
    // rebuild the list.
    f->chcShowAll->setChecked(true);
    f->chcShowAll_Click();
    // Rows of dział 750 appear with 0 for this resolution and 70 from A. The total row stays the
    // same as unticked, since the 70 was already counted in it.
    EXPECT_EQ(figures(f), (std::vector<QStringList>{
                              {"D600", A(340), A(1355)},
                              {"R60016", A(360), A(1372)},
                              {"P600164010", A(350), A(1355)},
                              {"P600164011", A(10), A(10)},
                              {"R60017", A(-20), A(-20)},
                              {"P600174300", A(-20), A(-20)},
                              {"D750", A(0), A(70)},
                              {"R75011", A(0), A(70)},
                              {"P750114010", A(0), A(70)},
                              {"RRRR", A(340), A(1415)},
                          }));
}

TEST_F(UnitsFixture, TreeOfIncomesBefore2004ShowsTheParagraphAlone)
{
    // Before 2004 an income paragraph is shown as 075, without the suffix digit that outlays
    // carry, while its key still ends in that digit.
    addSchoolItems();
    app.newClassification = false;
    frmBillUnits* f = open(0);
    chooseUnit(f, school);
    EXPECT_EQ(rows(f), (std::vector<QStringList>{
                           {"D010", "010", "", "", "Rolnictwo i łowiectwo", A(40), A(40), "0100000000000"},
                           {"R01010", "", "01010", "", "Rozdział 01010", A(40), A(40), "0101010100000"},
                           {"P010100750", "", "", "075", "Paragraf 075", A(40), A(40), "0101010100750"},
                           {"RRRR", "***", "*****", "****", "RAZEM", A(40), A(40), "RRRRRR"},
                       }));
    chooseUnit(f, centre);
    // The centre has no amounts, so changing the unit has to clear the school's rows and leave the
    // total alone.
    EXPECT_EQ(f->tree().size(), 1u);
}

// ---- the amounts after changes in memory

TEST_F(UnitsFixture, CumulativeAmountsFollowSavesAndDeletions)
{
    // Works on UnitAmounts without a window. The side is passed as -1 for outlays and 0 for
    // incomes, and asking for a side or a unit without amounts gives zero rather than an error.
    addSchoolItems();
    UnitAmounts a;
    a.load(data(), budget, billB, dateB);
    const QString s16 = QStringLiteral("60016"), p = QStringLiteral("401");
    EXPECT_EQ(a.lGetParValue(s16, p, 0, -1, school), zl(1355));
    EXPECT_EQ(a.lGetParValue(s16, p, 1, -1, school), zl(10));
    EXPECT_EQ(a.lGetSubFunValue(s16, -1, school), zl(1372));
    EXPECT_EQ(a.lGetFunValue(QStringLiteral("600"), -1, school), zl(1355));
    EXPECT_EQ(a.lGetParValue(s16, p, 0, 0, school), zl(0));
    EXPECT_EQ(a.lGetParValue(s16, p, 0, -1, centre), zl(0));

    // Saved twice: only the second amount replaces this resolution's 350.
    a.update(s16, p, 0, school, zl(500), -1, false);
    // The other resolutions hold 1005 here. After 500 the sum is 1505, and after 400 it must be
    // 1405; adding each save on top would give 1905. The dział also moves by the difference from
    // 350, from 1355 to 1405.
    a.update(s16, p, 0, school, zl(400), -1, false);
    EXPECT_EQ(a.lGetParValue(s16, p, 0, -1, school), zl(1405));
    EXPECT_EQ(a.lGetFunValue(QStringLiteral("600"), -1, school), zl(1405));
    // Deleted, then saved anew.
    a.update(s16, p, 0, school, zl(-400), -1, true);
    // Deleting passes the amount negated together with the flag, which leaves the 1005 of the
    // other resolutions. A later save of 30 then counts from zero, giving 1035.
    EXPECT_EQ(a.lGetParValue(s16, p, 0, -1, school), zl(1005));
    a.update(s16, p, 0, school, zl(30), -1, false);
    EXPECT_EQ(a.lGetParValue(s16, p, 0, -1, school), zl(1035));
    // A position held only in another resolution, and one held nowhere.
    a.update(QStringLiteral("75011"), p, 0, school, zl(5), -1, false);
    // A holds 70 on this rozdział and B nothing, so the new 5 is added to it.
    EXPECT_EQ(a.lGetSubFunValue(QStringLiteral("75011"), -1, school), zl(75));
    a.update(QStringLiteral("75011"), QStringLiteral("430"), 2, centre, zl(8), -1, false);
    // A position held nowhere gets a new element at the end, its amount being both this
    // resolution's and the whole sum.
    EXPECT_EQ(a.elements().back().billValue, zl(8));
    EXPECT_EQ(a.elements().back().all, zl(8));
    // The first element belongs to no unit. It is a placeholder, which is why the next test finds
    // one element more than it added.
    EXPECT_EQ(a.elements().front().utm_unit, 0);
    EXPECT_EQ(getAddValue(zl(-5), 2), zl(-5));
}

TEST_F(UnitsFixture, CumulativeAmountsHaveNoLimitOfElements)
{
    UnitAmounts a;
    // Gives each of the 40000 amounts its own paragraph and deals them out to units 1 to 7 in
    // turn. Nothing is loaded first, so update() has to work on an empty object.
    for (int i = 0; i < 40000; ++i)
        a.update(QStringLiteral("60016"), QString::number(i), 0, 1 + i % 7, zl(1), -1, false);
    EXPECT_EQ(a.elements().size(), 40001u);
    EXPECT_EQ(a.lGetParValue(QStringLiteral("60016"), QStringLiteral("39999"), 0, -1, 1 + 39999 % 7), zl(1));
    // Unit 1 gets the numbers divisible by 7, from 0 to 39998, which makes 5714 + 1 = 5715 amounts
    // of 1.
    EXPECT_EQ(a.lGetSubFunValue(QStringLiteral("60016"), -1, 1), zl(5715));
}

// ---- saving

TEST_F(UnitsFixture, SavingANewPositionAddsItsRowsInBothModes)
{
    for (const std::int16_t mode : {std::int16_t(0), std::int16_t(2)}) {
        SCOPED_TRACE(mode);
        // Both tables are emptied so that the second mode starts from the same rows and not from
        // what the first one saved.
        data().execute(QStringLiteral("delete from unit_items"));
        data().execute(QStringLiteral("delete from billEntries"));
        addSchoolItems();
        frmBillUnits* f = open(mode);
        outlaysTab(f);
        chooseUnit(f, school);
        // The amounts also show how text is read: "20,5" is 20.50 and "x" counts as zero, so the
        // position is worth 120.50.
        type(f, QStringLiteral("750"), QStringLiteral("75011"), QStringLiteral("430"), QStringLiteral("3"),
             QStringLiteral("100"), QStringLiteral("20,5"), QStringLiteral("x"));
        f->cmdAdd_Click();
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(f->rowByKey(QStringLiteral("P750114303"))->text(ColSort), QStringLiteral("750175011430"));
        // The new dział and rozdział rows appear along with the paragraph, and their amounts after
        // changes start from A's 70: 70 + 120.50 = 190.50. The total rises by the same 120.50 in
        // both columns, to 460.50 and 1535.50.
        EXPECT_EQ(figures(f), (std::vector<QStringList>{
                                  {"D600", A(340), A(1355)},
                                  {"R60016", A(360), A(1372)},
                                  {"P600164010", A(350), A(1355)},
                                  {"P600164011", A(10), A(10)},
                                  {"R60017", A(-20), A(-20)},
                                  {"P600174300", A(-20), A(-20)},
                                  {"D750", formatListAmount(zl(120, 50)), formatListAmount(zl(190, 50))},
                                  {"R75011", formatListAmount(zl(120, 50)), formatListAmount(zl(190, 50))},
                                  {"P750114303", formatListAmount(zl(120, 50)), formatListAmount(zl(120, 50))},
                                  {"RRRR", formatListAmount(zl(460, 50)), formatListAmount(zl(1535, 50))},
                              }));
        const Stored u = unitRow(school, QStringLiteral("75011"), QStringLiteral("430"), 3);
        EXPECT_TRUE(u.found);
        EXPECT_EQ(u.own, zl(100));
        EXPECT_EQ(u.del, zl(20, 50));
        EXPECT_EQ(u.agr, zl(0));
        // The resolution had no entry at this position. Mode 2 must create one with the same split
        // of own and delegated amounts, and mode 0 must create none.
        const Stored e = entryRow(s75011, p430, 3);
        EXPECT_EQ(e.found, mode == 2);
        if (mode == 2) {
            EXPECT_EQ(e.own, zl(100));
            EXPECT_EQ(e.del, zl(20, 50));
            EXPECT_EQ(memory(s75011, p430, 3), zl(120, 50));
        }
        // The panel after a save: dział, rozdział and suffix kept, the rest emptied.
        EXPECT_EQ(f->cboFunctions->text(), QStringLiteral("750"));
        EXPECT_EQ(f->cboSubFunctions->text(), QStringLiteral("75011"));
        EXPECT_EQ(f->txtSufix->text(), QStringLiteral("3"));
        EXPECT_EQ(f->cboParagraphs->text(), QString());
        EXPECT_EQ(f->values->own()->text(), QString());
        EXPECT_EQ(f->values->total()->text(), AmountBox::format(Currency()));
        // The saved row becomes the current one, so the clerk sees where the amount went.
        EXPECT_EQ(frmBillUnits::keyOf(f->lstEntries->currentItem()), QStringLiteral("P750114303"));
    }
}

TEST_F(UnitsFixture, SavingAKnownPositionReplacesTheUnitAmountAndMovesTheEntryByTheDifference)
{
    // The centre has 300 of own on 60016/401/0 in B; the resolution's entry holds 1000.
    item(billB, centre, QStringLiteral("60016"), QStringLiteral("401"), 0, true, zl(300));
    // The entry is larger than the centre's part, so a save that wrote the unit's amount over the
    // entry would give 450 and not 1150.
    insertEntry(data(), billB, s60016, p401, 0, true, zl(1000));
    for (const std::int16_t mode : {std::int16_t(2), std::int16_t(0)}) {
        SCOPED_TRACE(mode);
        frmBillUnits* f = open(mode);
        outlaysTab(f);
        chooseUnit(f, centre);
        EXPECT_EQ(f->rowByKey(QStringLiteral("P600164010"))->text(ColAmount), A(300));
        type(f, QStringLiteral("600"), QStringLiteral("60016"), QStringLiteral("401"), QStringLiteral("0"),
             QStringLiteral("450"));
        // Replaces 300 by 450. The tree holds only the centre, so each row shows the new amount.
        f->cmdAdd_Click();
        EXPECT_EQ(figures(f), (std::vector<QStringList>{
                                  {"D600", A(450), A(450)},
                                  {"R60016", A(450), A(450)},
                                  {"P600164010", A(450), A(450)},
                                  {"RRRR", A(450), A(450)},
                              }));
        EXPECT_EQ(unitRow(centre, QStringLiteral("60016"), QStringLiteral("401"), 0).own, zl(450));
        // The position is updated in place; a second row would make the unit count twice.
        EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items where utm_unit=?"), {centre}), 1);
        // Mode 2 carries the difference (1000 + 150); mode 0 leaves the entry as it is.
        EXPECT_EQ(entryRow(s60016, p401, 0).own, mode == 2 ? zl(1150) : zl(1000));
        EXPECT_EQ(memory(s60016, p401, 0), mode == 2 ? zl(1150) : zl(1000));
        // Back to 300 for the next mode.
        type(f, QStringLiteral("600"), QStringLiteral("60016"), QStringLiteral("401"), QStringLiteral("0"),
             QStringLiteral("300"));
        // Going back lowers the entry by 150 again in mode 2, from 1150 to 1000. In mode 0 it was
        // 1000 throughout, so the same check serves both.
        f->cmdAdd_Click();
        EXPECT_EQ(entryRow(s60016, p401, 0).own, zl(1000));
        data().execute(QStringLiteral("update billEntries set ent_value_own=? where ent_bill=?"), {zl(1000), billB});
    }
}

TEST_F(UnitsFixture, ReplacingRaisesEveryParentByTheChange)
{
    addSchoolItems();
    frmBillUnits* f = open(0);
    outlaysTab(f);
    chooseUnit(f, school);
    type(f, QStringLiteral("600"), QStringLiteral("60016"), QStringLiteral("401"), QStringLiteral("0"),
         QStringLiteral("500"));
    f->cmdAdd_Click();
    // The new 500 replaces 300 + 50, so each parent rises by 150: the dział from 340 to 490 and
    // from 1355 to 1505, the total from 1415 to 1565.
    EXPECT_EQ(figures(f)[0], (QStringList{"D600", A(490), A(1505)}));
    EXPECT_EQ(figures(f)[1], (QStringList{"R60016", A(510), A(1522)}));
    EXPECT_EQ(figures(f)[2], (QStringList{"P600164010", A(500), A(1505)}));
    EXPECT_EQ(figures(f).back(), (QStringList{"RRRR", A(490), A(1565)}));
    const Stored u = unitRow(school, QStringLiteral("60016"), QStringLiteral("401"), 0);
    EXPECT_EQ(u.own, zl(500));
    // The panel's delegated box was empty, so the former 50 is replaced by zero and not kept.
    EXPECT_EQ(u.del, zl(0));
}

TEST_F(UnitsFixture, SavingChecksThePanelInOrder)
{
    addSchoolItems();
    frmBillUnits* f = open(2);
    f->frame()->show();
    outlaysTab(f);
    // Compared again after the last case: no refused save may leave a row behind.
    const qint64 before = unitRows();
    struct Case {
        const char* name;
        bool unit;
        const char* fun;
        const char* sub;
        const char* par;
        const char* sufix;
        const char* message;
        const char* focus;
    };
    // Two cases are wrong in more than one way and so fix the order. With no unit and an empty
    // panel the message is about the unit, and with dział 999 it is about the dział although 60016
    // does not belong to it either. An empty last field means the focus is not checked.
    const Case cases[] = {
        {"no unit, empty panel", false, "", "", "", "0", "Wybierz jednostkę", "cboUnits"},
        {"a chooser empty", true, "600", "", "401", "0", "Wybierz dział, rozdział oraz paragraf", ""},
        {"suffix a letter", true, "600", "60016", "401", "a", "Pola sufiks może przyjmować wartości od 0 do 9",
         "txtSufix"},
        {"suffix empty", true, "600", "60016", "401", "", "Pola sufiks może przyjmować wartości od 0 do 9", "txtSufix"},
        {"suffix negative", true, "600", "60016", "401", "-", "Pola sufiks może przyjmować wartości od 0 do 9",
         "txtSufix"},
        {"dział unknown", true, "999", "60016", "401", "0", "Wybrany dział jest nieprawidłowy", "cboFunctions"},
        {"rozdział of another dział", true, "600", "75011", "401", "0", "Wybrany rozdział jest nieprawidłowy",
         "cboSubFunctions"},
        {"paragraf of the other side", true, "600", "60016", "075", "0", "Wybrany paragraf jest nieprawidłowy",
         "cboParagraphs"},
    };
    mainWindow.show();
    // The focus can only be observed in a shown, active window; without one focusWidget() may be
    // null.
    QApplication::setActiveWindow(&mainWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unit)
            chooseUnit(f, school);
        else
            f->cboUnits->setCurrentIndex(-1);
        f->cboFunctions->setText(QString::fromUtf8(c.fun));
        f->cboSubFunctions->setText(QString::fromUtf8(c.sub));
        f->cboParagraphs->setText(QString::fromUtf8(c.par));
        f->txtSufix->setText(QString::fromUtf8(c.sufix));
        f->values->own()->setText(QStringLiteral("5"));
        // Cleared before each save, so the single message found below belongs to this case.
        ui.messages.clear();
        f->cmdAdd_Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
        if (*c.focus) {
            const QWidget* w = QApplication::focusWidget();
            // The focus may sit on an editor inside the named control, so the search climbs
            // through the parents. Running out of parents leaves null and fails the case.
            while (w && w->objectName() != QString::fromLatin1(c.focus))
                w = w->parentWidget();
            EXPECT_NE(w, nullptr) << c.focus;
        }
    }
    EXPECT_EQ(unitRows(), before);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UnitsFixture, NegativeAfterChangesAsksAndNoTakesTheSaveBack)
{
    for (const std::int16_t mode : {std::int16_t(0), std::int16_t(2)}) {
        SCOPED_TRACE(mode);
        data().execute(QStringLiteral("delete from unit_items"));
        data().execute(QStringLiteral("delete from billEntries"));
        addSchoolItems();
        // The entry matches the unit's own -20, so that in mode 2 a kept save of -30 moves both to
        // the same amount.
        insertEntry(data(), billB, s60017, p430, 0, true, zl(-20));
        frmBillUnits* f = open(mode);
        outlaysTab(f);
        chooseUnit(f, school);
        // The list before any save. After each No it must read exactly like this, parents and
        // total included.
        const std::vector<QStringList> shown = figures(f);

        // A new position: No deletes it.
        ui.messages.clear();
        // Set before the save because the question comes up inside cmdAdd_Click.
        ui.answers = {ui::Answer::No};
        type(f, QStringLiteral("600"), QStringLiteral("60017"), QStringLiteral("430"), QStringLiteral("1"),
             QStringLiteral("-5"));
        f->cmdAdd_Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("Wprowadzona paragraf po zmianie ma wartość ujemną. Czy chcesz kontynuować?"));
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui.messages[0].defaultButton, 1);
        EXPECT_EQ(figures(f), shown);
        EXPECT_FALSE(unitRow(school, QStringLiteral("60017"), QStringLiteral("430"), 1).found);
        // In mode 2 the entry goes with the unit's row, so memory must not keep the -5 either.
        EXPECT_EQ(memory(s60017, p430, 1), zl(0));

        // A position the unit had (-20): No puts the former amounts back everywhere.
        ui.messages.clear();
        ui.answers = {ui::Answer::No};
        // Differs from the stored row in both own and delegated amounts, so taking it back must
        // restore each part and not just the sum.
        type(f, QStringLiteral("600"), QStringLiteral("60017"), QStringLiteral("430"), QStringLiteral("0"),
             QStringLiteral("-30"), QStringLiteral("-1"));
        f->cmdAdd_Click();
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(figures(f), shown);
        const Stored u = unitRow(school, QStringLiteral("60017"), QStringLiteral("430"), 0);
        EXPECT_TRUE(u.found);
        EXPECT_EQ(u.own, zl(-20));
        EXPECT_EQ(u.del, zl(0));
        EXPECT_EQ(entryRow(s60017, p430, 0).own, zl(-20));
        EXPECT_EQ(entryRow(s60017, p430, 0).del, zl(0));
        EXPECT_EQ(memory(s60017, p430, 0), zl(-20));
        // The cumulative amounts have to be taken back too; a leftover -31 would distort the next
        // save, which works from the difference.
        EXPECT_EQ(f->arrBillUntValues().lGetParValue(QStringLiteral("60017"), QStringLiteral("430"), 0, -1, school),
                  zl(-20));

        // Yes keeps it.
        ui.answers = {ui::Answer::Yes};
        type(f, QStringLiteral("600"), QStringLiteral("60017"), QStringLiteral("430"), QStringLiteral("0"),
             QStringLiteral("-30"));
        f->cmdAdd_Click();
        EXPECT_EQ(f->rowByKey(QStringLiteral("P600174300"))->text(ColAmount), A(-30));
        EXPECT_EQ(unitRow(school, QStringLiteral("60017"), QStringLiteral("430"), 0).own, zl(-30));
        // In mode 2 the change of -10 moves the entry from -20 to -30. In mode 0 the entry stays
        // at -20.
        EXPECT_EQ(entryRow(s60017, p430, 0).own, mode == 2 ? zl(-30) : zl(-20));
    }
}

TEST_F(UnitsFixture, ARefusedEntryWriteLeavesDatabaseTreeAndMemoryAsTheyWere)
{
    addSchoolItems();
    // Stored before the triggers below exist, since they would refuse this insert too. It makes
    // the first save an update of an entry and leaves the second position without one.
    insertEntry(data(), billB, s60016, p401, 0, true, zl(1000));
    frmBillUnits* f = open(2);
    outlaysTab(f);
    chooseUnit(f, school);
    // The triggers make the database refuse writes to billEntries while unit_items stays writable.
    // A save or deletion thus fails halfway, after or before its unit row, and must undo whatever
    // it had done.
    data().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON billEntries BEGIN "
                                  "SELECT RAISE(ABORT, 'zapis odrzucony'); END"));
    data().execute(QStringLiteral("CREATE TRIGGER refuseNew BEFORE INSERT ON billEntries BEGIN "
                                  "SELECT RAISE(ABORT, 'zapis odrzucony'); END"));
    const std::vector<QStringList> shown = rows(f);
    const Currency cum =
        f->arrBillUntValues().lGetParValue(QStringLiteral("60016"), QStringLiteral("401"), 0, -1, school);

    type(f, QStringLiteral("600"), QStringLiteral("60016"), QStringLiteral("401"), QStringLiteral("0"),
         QStringLiteral("500"));
    // Would change an existing entry, so the update trigger refuses it; the save on 75011 that
    // follows needs a new entry and meets the insert trigger.
    f->cmdAdd_Click();
    type(f, QStringLiteral("750"), QStringLiteral("75011"), QStringLiteral("401"), QStringLiteral("0"),
         QStringLiteral("9"));
    f->cmdAdd_Click();
    select(f, QStringLiteral("P600164011"));
    // This position has no entry, so in mode 2 deleting it would insert one with the amount taken
    // off, and that is refused as well.
    f->DeleteSelected(false);

    // One error for each of the two saves and the deletion, so none of them failed silently.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(rows(f), shown);
    // unit_items has no trigger, so the old 300 here shows that the unit's row is kept or restored
    // together with the refused entry.
    EXPECT_EQ(unitRow(school, QStringLiteral("60016"), QStringLiteral("401"), 0).own, zl(300));
    EXPECT_FALSE(unitRow(school, QStringLiteral("75011"), QStringLiteral("401"), 0).found);
    EXPECT_TRUE(unitRow(school, QStringLiteral("60016"), QStringLiteral("401"), 1).found);
    EXPECT_EQ(entryRow(s60016, p401, 0).own, zl(1000));
    EXPECT_EQ(memory(s60016, p401, 0), zl(1000));
    EXPECT_EQ(f->arrBillUntValues().lGetParValue(QStringLiteral("60016"), QStringLiteral("401"), 0, -1, school), cum);
    // A transaction left open would make the next save fail or hold back its rows, so a refused
    // write must end its own.
    EXPECT_FALSE(data().inTransaction());
}

// ---- deleting and the list's commands

TEST_F(UnitsFixture, DeletingDownToTheDzialRowInBothModes)
{
    for (const std::int16_t mode : {std::int16_t(2), std::int16_t(0)}) {
        SCOPED_TRACE(mode);
        data().execute(QStringLiteral("delete from unit_items"));
        data().execute(QStringLiteral("delete from billEntries"));
        addSchoolItems();
        // The entry is larger than the unit's part in both amounts, so the test can tell
        // subtracting the part from deleting the entry.
        insertEntry(data(), billB, s60016, p401, 0, true, zl(1000), zl(100));
        frmBillUnits* f = open(mode);
        outlaysTab(f);
        chooseUnit(f, school);
        ui.messages.clear();

        // Delete on a rozdział row or the total row does nothing.
        for (const char* key : {"R60016", "D600", "RRRR"}) {
            select(f, QString::fromLatin1(key));
            QTest::keyClick(f->lstEntries, Qt::Key_Delete);
        }
        EXPECT_TRUE(ui.messages.empty());

        // No leaves everything.
        select(f, QStringLiteral("P600164010"));
        ui.answers = {ui::Answer::No};
        QTest::keyClick(f->lstEntries, Qt::Key_Delete);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Czy napewno chcesz usunąc ten paragraf?"));
        EXPECT_EQ(ui.messages[0].defaultButton, 1);
        EXPECT_TRUE(unitRow(school, QStringLiteral("60016"), QStringLiteral("401"), 0).found);

        // One of two paragraphs: the parents drop by its amount in both columns.
        ui.answers = {ui::Answer::Yes};
        QTest::keyClick(f->lstEntries, Qt::Key_Delete);
        // The row goes although A and C still hold 1005 there, because the unticked list shows
        // only positions of this resolution. Its parents lose 350 in both columns: 340 becomes -10
        // and 1355 becomes 1005, and the total falls from 1415 to 1065.
        EXPECT_EQ(figures(f), (std::vector<QStringList>{
                                  {"D600", A(-10), A(1005)},
                                  {"R60016", A(10), A(1022)},
                                  {"P600164011", A(10), A(10)},
                                  {"R60017", A(-20), A(-20)},
                                  {"P600174300", A(-20), A(-20)},
                                  {"RRRR", A(-10), A(1065)},
                              }));
        EXPECT_FALSE(unitRow(school, QStringLiteral("60016"), QStringLiteral("401"), 0).found);
        // Mode 2 takes the unit's 300 own and 50 delegated off the entry.
        EXPECT_EQ(entryRow(s60016, p401, 0).own, mode == 2 ? zl(700) : zl(1000));
        EXPECT_EQ(entryRow(s60016, p401, 0).del, mode == 2 ? zl(50) : zl(100));
        // Memory adds the parts of the entry: 700 + 50 = 750 in mode 2, or the untouched 1000 +
        // 100 = 1100.
        EXPECT_EQ(memory(s60016, p401, 0), mode == 2 ? zl(750) : zl(1100));
        EXPECT_EQ(f->arrBillUntValues().lGetParValue(QStringLiteral("60016"), QStringLiteral("401"), 0, -1, school),
                  zl(1005));

        // The last paragraphs of the dział: rozdział and dział rows go, the total stays.
        for (const char* key : {"P600164011", "P600174300"}) {
            select(f, QString::fromLatin1(key));
            ui.answers = {ui::Answer::Yes};
            QTest::keyClick(f->lstEntries, Qt::Key_Delete);
        }
        // What remains after changes is 1000 + 5 from A and C and the 70 on 75011, so the total
        // keeps 1075 while this resolution's own column is back to 0.
        EXPECT_EQ(figures(f), (std::vector<QStringList>{{"RRRR", A(0), A(1075)}}));
        EXPECT_FALSE(f->funRowFound);
        EXPECT_FALSE(f->subRowFound);
        // Mode 2 takes the unit's amounts off positions the resolution had no entry of, too.
        EXPECT_EQ(entryRow(s60017, p430, 0).found, mode == 2);
        // With no entry to lower, mode 2 inserts one with the opposite sign: taking off -20 stores
        // 20, and taking off 10 stores -10. In mode 0 no row exists, and the zeros come from the
        // default Stored.
        EXPECT_EQ(entryRow(s60017, p430, 0).own, mode == 2 ? zl(20) : zl(0));
        EXPECT_EQ(entryRow(s60016, p401, 1).own, mode == 2 ? zl(-10) : zl(0));
        EXPECT_TRUE(errors.empty());
    }
}

// The rows under a dział and a rozdział are counted by their symbols, whatever the dział
// symbol's length: deleting and saving keeps the tree as building it again gives it.
TEST_F(UnitsFixture, DeletingAndSavingUnderADzialOfAnyLength)
{
    // The symbol 92 is one character shorter than 600, so code that cut a row's dział out of a
    // fixed number of characters would count the wrong rows here. 600 is run as the usual case.
    const std::pair<const char*, const char*> positions[] = {{"92", "92109"}, {"600", "60016"}};
    for (const auto& [funText, subText] : positions) {
        const QString fun = QString::fromLatin1(funText), sub = QString::fromLatin1(subText);
        SCOPED_TRACE(funText);
        data().execute(QStringLiteral("delete from unit_items"));
        if (fun != u"600") {
            data().execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values (?, ?, 0)"),
                           {fun, QStringLiteral("Dział ") + fun});
            // The id of the dział just inserted becomes the parent of the rozdział, so no other
            // insert may come between the two statements.
            insertSubFunction(data(), app.tableSubFunctions, data().lastInsertId(), sub);
            PopulateDictionaries(app, QStringLiteral("functions"));
            PopulateDictionaries(app, QStringLiteral("subfunctions"));
        }
        item(billA, school, sub, QStringLiteral("401"), 0, true, zl(1000));
        item(billB, school, sub, QStringLiteral("401"), 0, true, zl(100));
        item(billB, school, sub, QStringLiteral("430"), 0, true, zl(30));
        frmBillUnits* f = open(0);
        outlaysTab(f);
        chooseUnit(f, school);
        const QString d = u'D' + fun, r = u'R' + sub;
        // Builds a second tree from the database with the same scope. The list the window changed
        // step by step must equal it, which catches a parent row left over, lost or wrongly
        // summed.
        auto fresh = [&] {
            units::UnitTree tree(app, f->tree().scope());
            tree.populate(data());
            std::vector<QStringList> out;
            for (const TreeRow* row : tree.ordered())
                out.push_back({row->key, row->text(ColAmount), row->text(ColAfter)});
            return out;
        };
        auto remove = [&](const char* par) {
            // A paragraph key is P, the rozdział, the paragraph and the suffix, as in P921094010.
            select(f, u'P' + sub + QString::fromLatin1(par) + u'0');
            ui.answers = {ui::Answer::Yes};
            QTest::keyClick(f->lstEntries, Qt::Key_Delete);
        };

        remove("401");
        // The parents keep A's 1000 on the deleted paragraph in the amount after changes: 1000 +
        // 30 = 1030. The dział and rozdział rows stay because 430 is still under them.
        EXPECT_EQ(figures(f), (std::vector<QStringList>{
                                  {d, A(30), A(1030)}, {r, A(30), A(1030)}, {u'P' + sub + QStringLiteral("4300"), A(30), A(30)},
                                  {"RRRR", A(30), A(1030)}}));
        EXPECT_EQ(figures(f), fresh());

        select(f, u'P' + sub + QStringLiteral("4300"));
        f->lstEntries_DblClick();
        // The panel must get the whole symbols back from the row, also for the two-character
        // dział.
        EXPECT_EQ(f->cboFunctions->text(), fun);
        EXPECT_EQ(f->cboSubFunctions->text(), sub);

        remove("430");
        // With the last paragraph gone both parent rows go as well, and the total keeps the 1000
        // of resolution A.
        EXPECT_EQ(figures(f), (std::vector<QStringList>{{"RRRR", A(0), A(1000)}}));

        for (const char* par : {"401", "430"}) {
            type(f, fun, sub, QString::fromLatin1(par), QStringLiteral("0"), QStringLiteral("20"));
            f->cmdAdd_Click();
        }
        // The parents have been created again by the first save and raised by the second, to 40
        // and 1040.
        EXPECT_EQ(figures(f), fresh());
        remove("401");
        EXPECT_EQ(figures(f), (std::vector<QStringList>{
                                  {d, A(20), A(1020)}, {r, A(20), A(1020)}, {u'P' + sub + QStringLiteral("4300"), A(20), A(20)},
                                  {"RRRR", A(20), A(1020)}}));
        EXPECT_EQ(figures(f), fresh());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(UnitsFixture, DeletingARowOfOtherResolutionsStoresNothing)
{
    addSchoolItems();
    frmBillUnits* f = open(2);
    outlaysTab(f);
    chooseUnit(f, school);
    f->chcShowAll->setChecked(true);
    f->chcShowAll_Click();
    const qint64 before = unitRows();
    // This row is in the list only because the box is ticked: its 70 belongs to A, and billB has
    // nothing there.
    select(f, QStringLiteral("P750114010"));
    f->DeleteSelected(false);
    EXPECT_EQ(f->rowByKey(QStringLiteral("D750")), nullptr);
    EXPECT_EQ(unitRows(), before);
    // Even in mode 2 no entry appears, unlike deleting a position this resolution holds. The total
    // also stays, since nothing was taken from any resolution.
    EXPECT_FALSE(entryRow(s75011, p401, 0).found);
    EXPECT_EQ(figures(f).back(), (QStringList{"RRRR", A(340), A(1415)}));
}

TEST_F(UnitsFixture, WithNoUnitChosenTheListCommandsDoNothing)
{
    addSchoolItems();
    frmBillUnits* f = open(2);
    outlaysTab(f);
    chooseUnit(f, school);
    // The rows on show still belong to the school, so a command that trusted the list alone would
    // delete or load amounts with no unit to match them.
    f->populateUnitCombo();  // as after "...": no unit, the tree still the school's
    select(f, QStringLiteral("P600164010"));
    f->DeleteSelected(true);
    f->lstEntries_DblClick();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(unitRow(school, QStringLiteral("60016"), QStringLiteral("401"), 0).found);
    EXPECT_EQ(f->cboParagraphs->text(), QString());
}

TEST_F(UnitsFixture, DoubleClickFillsThePanel)
{
    addSchoolItems();
    frmBillUnits* f = open(2);
    outlaysTab(f);
    chooseUnit(f, school);
    f->chcShowAll->setChecked(true);
    f->chcShowAll_Click();
    // The panel gets this resolution's own amounts, not those after changes. P750114010 therefore
    // loads zeros, although its row shows 70 after changes.
    const struct {
        const char* key;
        const char* fun;
        const char* sub;
        const char* par;
        const char* sufix;
        std::int64_t own, del, agr;
    } cases[] = {
        {"P600164010", "600", "60016", "401", "0", 300, 50, 0},
        {"P600164011", "600", "60016", "401", "1", 10, 0, 0},
        {"P750114010", "750", "75011", "401", "0", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        select(f, QString::fromLatin1(c.key));
        f->lstEntries_DblClick();
        EXPECT_EQ(f->cboFunctions->text(), QString::fromLatin1(c.fun));
        EXPECT_EQ(f->cboSubFunctions->text(), QString::fromLatin1(c.sub));
        EXPECT_EQ(f->cboParagraphs->text(), QString::fromLatin1(c.par));
        EXPECT_EQ(f->txtSufix->text(), QString::fromLatin1(c.sufix));
        EXPECT_EQ(f->values->own()->text(), A(c.own));
        EXPECT_EQ(f->values->del()->text(), A(c.del));
        EXPECT_EQ(f->values->agr()->text(), A(c.agr));
        EXPECT_EQ(f->values->total()->text(), AmountBox::format(zl(c.own + c.del + c.agr)));
    }
    // A double-click on a rozdział row leaves the panel.
    select(f, QStringLiteral("R60016"));
    f->lstEntries_DblClick();
    // These values were left by the last case above, P750114010, so they show that the panel was
    // not touched.
    EXPECT_EQ(f->cboParagraphs->text(), QStringLiteral("401"));
    EXPECT_EQ(f->txtSufix->text(), QStringLiteral("0"));
    // The mouse's own double-click.
    f->frame()->show();
    QApplication::processEvents();
    const QRect r = f->lstEntries->visualItemRect(f->rowByKey(QStringLiteral("P600164011")));
    QTest::mouseClick(f->lstEntries->viewport(), Qt::LeftButton, {}, r.center());
    // The plain click comes first, as with a real mouse. Here the handler is reached through the
    // list's own event and is not called by the test.
    QTest::mouseDClick(f->lstEntries->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(f->txtSufix->text(), QStringLiteral("1"));
    EXPECT_EQ(f->values->own()->text(), A(10));
}

TEST_F(UnitsFixture, RightClickSelectsTheRowUnderThePointer)
{
    addSchoolItems();
    frmBillUnits* f = open(0);
    outlaysTab(f);
    chooseUnit(f, school);
    f->frame()->show();
    QApplication::processEvents();
    select(f, QStringLiteral("D600"));
    QTreeWidgetItem* target = f->rowByKey(QStringLiteral("P600164011"));
    QTest::mouseClick(f->lstEntries->viewport(), Qt::RightButton, {}, f->lstEntries->visualItemRect(target).center());
    EXPECT_EQ(frmBillUnits::keyOf(f->lstEntries->selectedItems().value(0)), QStringLiteral("P600164011"));
    // Clicks near the bottom edge, below the last row. Nothing lies under the pointer, so the
    // selection stays as it was.
    QTest::mouseClick(f->lstEntries->viewport(), Qt::RightButton, {},
                      QPoint(10, f->lstEntries->viewport()->height() - 2));
    EXPECT_EQ(frmBillUnits::keyOf(f->lstEntries->selectedItems().value(0)), QStringLiteral("P600164011"));
}

// ---- the panel

TEST_F(UnitsFixture, ChoosersRefuseUnknownSymbolsOnLeaving)
{
    frmBillUnits* f = open(0);
    // The order of the cases matters, as each leave works on what the earlier ones chose. 60016 is
    // refused while no dział is chosen and accepted after 600, and 75011 is then refused because
    // it belongs to 750. The window stands on incomes, so 401 is refused and 075 accepted; "60"
    // shows that the beginning of a symbol is not enough.
    const struct {
        MultiColumnCombo* combo;
        void (frmBillUnits::*leave)();
        const char* text;
        const char* message;  // "" none
    } cases[] = {
        {f->cboFunctions, &frmBillUnits::cboFunctions_LostFocus, "60", "Wybrany dział jest nieprawidłowy"},
        {f->cboSubFunctions, &frmBillUnits::cboSubFunctions_LostFocus, "60016", "Wybrany rozdział jest nieprawidłowy"},
        {f->cboSubFunctions, &frmBillUnits::cboSubFunctions_LostFocus, "", ""},
        {f->cboFunctions, &frmBillUnits::cboFunctions_LostFocus, "600", ""},
        {f->cboSubFunctions, &frmBillUnits::cboSubFunctions_LostFocus, "60016", ""},
        {f->cboSubFunctions, &frmBillUnits::cboSubFunctions_LostFocus, "75011", "Wybrany rozdział jest nieprawidłowy"},
        {f->cboParagraphs, &frmBillUnits::cboParagraphs_LostFocus, "401", "Wybrany paragraf jest nieprawidłowy"},
        {f->cboParagraphs, &frmBillUnits::cboParagraphs_LostFocus, "075", ""},
    };
    // Counted before any dział is chosen; once 600 is accepted the same list holds two rows.
    EXPECT_EQ(f->cboSubFunctions->rowCount(), 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.combo->objectName().toStdString());
        ui.messages.clear();
        c.combo->setText(QString::fromLatin1(c.text));
        (f->*c.leave)();
        if (*c.message) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.message));
            // A refused chooser opens its list so that a valid symbol can be picked. The text is
            // then emptied so the next case does not start from the wrong one.
            EXPECT_TRUE(c.combo->isDroppedDown());
            c.combo->setText(QString());
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
    // The rozdział list holds the dział's rozdziały, refilled on every valid leave.
    EXPECT_EQ(f->cboSubFunctions->rowCount(), 2);
    // Rows of the list are numbered from 1 here, and column 1 holds the symbol.
    EXPECT_EQ(f->cboSubFunctions->cell(1, 1), QStringLiteral("60016"));
    EXPECT_EQ(f->cboSubFunctions->cell(2, 1), QStringLiteral("60017"));
    EXPECT_EQ(f->cboFunctions->columnWidth(2), 5000);
    EXPECT_EQ(f->cboParagraphs->listWidth(), 8500);
    EXPECT_EQ(f->cboParagraphs->columnWidth(3), 0);
    // After the switch to outlays the outlay paragraphs are accepted.
    outlaysTab(f);
    // 430 belongs to outlays, so accepting it shows that the tab switch changed the side the check
    // uses.
    ui.messages.clear();
    f->cboParagraphs->setText(QStringLiteral("430"));
    f->cboParagraphs_LostFocus();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(UnitsFixture, EnterMovesThroughThePanelAndAltDownOpensAChooser)
{
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    struct Case {
        bool newClassification;
        bool outlays;
        const char* afterParagraph;
    };
    // Enter on the paragraph goes to the suffix box except on incomes under the old
    // classification. There the box is disabled, so the focus goes straight to the first amount.
    const Case cases[] = {{false, false, "txtValue_own0"}, {false, true, "txtSufix"}, {true, false, "txtSufix"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newClassification) + std::to_string(c.outlays));
        app.newClassification = c.newClassification;
        frmBillUnits* f = open(0);
        f->frame()->show();
        if (c.outlays)
            outlaysTab(f);
        QApplication::processEvents();
        f->cboParagraphs->editor()->setFocus();
        QTest::keyClick(f->cboParagraphs->editor(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.afterParagraph));
    }
    // The window of the last case, with the new classification, so the suffix box is enabled and
    // can take the focus.
    frmBillUnits* f = frmBillUnits::instance(mdi);
    const std::pair<QWidget*, const char*> chain[] = {
        {f->cboFunctions->editor(), "cboSubFunctions"},
        {f->txtSufix, "txtValue_own0"},
        {f->values->own(), "txtValue_del0"},
        {f->values->agr(), "cmdAdd"},
    };
    for (const auto& [from, to] : chain) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        const QWidget* w = QApplication::focusWidget();
        // A chooser's focus sits on its inner editor, so the name is taken from the parent when
        // that is a MultiColumnCombo, and otherwise from the widget itself.
        const QString name = w && w->parentWidget() && qobject_cast<MultiColumnCombo*>(w->parentWidget())
                                 ? w->parentWidget()->objectName()
                                 : (w ? w->objectName() : QString());
        EXPECT_EQ(name, QString::fromLatin1(to));
    }
    // Only Alt alone opens the list. That case comes last, so the two before it are checked
    // against a list that is still closed.
    const struct {
        Qt::KeyboardModifiers mods;
        bool opens;
    } keys[] = {{Qt::AltModifier | Qt::ShiftModifier, false}, {Qt::AltModifier | Qt::ControlModifier, false},
                {Qt::AltModifier, true}};
    for (const auto& k : keys) {
        f->cboFunctions->editor()->setFocus();
        QTest::keyClick(f->cboFunctions->editor(), Qt::Key_Down, k.mods);
        EXPECT_EQ(f->cboFunctions->isDroppedDown(), k.opens);
    }
}

TEST_F(UnitsFixture, AmountBoxesShowTheLiveTotalAndFormatOnLeaving)
{
    frmBillUnits* f = open(0);
    // Currency counts 10000 units to the złoty, so "1234,5" is 12345000. Text without a leading
    // number counts as zero and "12zł" as 12, which gives 0 + 2 + 12 = 14; in the last case -10 +
    // 0.25 = -9.75.
    const struct {
        const char* own;
        const char* del;
        const char* agr;
        Currency total;
        Currency ownLeft;
    } cases[] = {
        {"1234,5", "", "", Currency::fromUnits(12345000), Currency::fromUnits(12345000)},
        {"abc", "2", "12zł", zl(14), zl(0)},
        {"-10", "0,25", "", Currency::fromUnits(-97500), zl(-10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own);
        f->values->own()->setText(QString::fromUtf8(c.own));
        f->values->del()->setText(QString::fromUtf8(c.del));
        f->values->agr()->setText(QString::fromUtf8(c.agr));
        // Checked before any box is left: the total follows each change of text, while the box
        // itself is formatted only on leaving, when "abc" turns into a formatted zero.
        EXPECT_EQ(f->values->total()->text(), AmountBox::format(c.total));
        f->values->own()->leave();
        EXPECT_EQ(f->values->own()->text(), AmountBox::format(c.ownLeft));
    }
    EXPECT_EQ(AmountBox::format(Currency::fromUnits(12345000)), QStringLiteral("1 234,50"));
    // A long amount set by the program is not cut at the typing limit.
    f->values->own()->setText(formatListAmount(zl(-1234567890)));
    EXPECT_EQ(f->values->own()->text(), formatListAmount(zl(-1234567890)));
}

// ---- the delivered file

using UpgradeFixture = BudgetsFixture;

TEST_F(UpgradeFixture, UnitItemIndexesSurviveTheSchemaUpgrade)
{
    const QString sql = QStringLiteral("select count(*) from sqlite_master where type='index' and name in "
                                       "('unitItemsPosition', 'unitItemsBill')");
    // Counted before the upgrade too, so a 2 afterwards means both indexes were kept. An upgrade
    // that rebuilt the table without them would bring the count down.
    EXPECT_EQ(count(data(), sql), 2);
    upgrade();
    EXPECT_EQ(count(data(), sql), 2);
}

