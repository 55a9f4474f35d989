/*
 * Drives the execution report window through its widgets and handlers and compares what they show
 * with the rows behind them. A test opens the outlays side (-1) or the incomes side (0) with
 * open(), which loads TempSpent and selectedItems under app.sessionId. Ticks are mirrored in
 * selectedItems, tabId 2 for the tree of subfunctions and tabId 3 for the paragraphs, so rowsOf()
 * is the usual check after a tick. Windows that close themselves are destroyed only when deferred
 * deletes are delivered, so those tests flush them before they look for what is left.
 */
#include "ExecutionFixture.h"

#include "execution/ExecutionOptions.h"
#include "execution/frmReportsSP.h"
#include "execution/rptReportSP.h"
#include "reporting/frmPreview.h"
#include "shell/frmMain.h"
#include "reporting/UserFormats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class WindowTest : public ExecutionFixture {
protected:
    void SetUp() override
    {
        ExecutionFixture::SetUp();
        account(0, true, QString::number(source), QString(), QString(), 0);
        // Three formats, the middle one the default.
        data().execute(QStringLiteral("delete from userFormats"));
        // The default is stored as -1 and the others as 0. The string_view makes == compare the
        // text; two plain char pointers would be compared by address.
        for (const char* name : {"Pierwszy", "Drugi", "Trzeci"})
            data().execute(QStringLiteral("insert into userFormats (frt_name, frt_isDefault, frt_Format) values (?, ?, ?)"),
                           {QString::fromLatin1(name), std::string_view(name) == "Drugi" ? -1 : 0,
                            QStringLiteral("# ##0.00")});
        // The application keeps its own list of formats, so it is refilled after the table has
        // been rewritten directly; the window's combo is expected to show these three.
        userformats::fillNumberFormats(app.numberFormats, userformats::readFormats(data()));
    }

    void TearDown() override
    {
        // A QPointer turns null once its window is gone, so deleting it is harmless for windows
        // that closed themselves. It also covers one window stored twice, as when open(-1) is
        // called again: the first delete clears the second entry. The windows go before the base
        // fixture that they were opened on.
        for (QPointer<QWidget>& w : opened)
            delete w.data();
        ExecutionFixture::TearDown();
    }

    // Takes -1 for outlays and 0 for incomes. The result is null when loading ends on a message,
    // and a null entry in opened does no harm.
    frmReportsSP* open(std::int16_t outlays)
    {
        frmReportsSP* f = frmReportsSP::openForm(app, nullptr, panel, nullptr, outlays);
        opened.push_back(f);
        return f;
    }

    // Counts one tab's selection for the current session only; rows of other sessions do not
    // disturb the result.
    qint64 rowsOf(int tab)
    {
        return count(data(), QStringLiteral("select count(*) from selectedItems where SessionId=? and tabId=?"),
                     {app.sessionId, tab});
    }

    // Finds an item by the key kept in its user data: "P" and the id for a paragraph, "R" and the
    // id for a rozdział. The iterator walks nested items too, so children are found without
    // knowing their parent. Null means that the tree has no such item.
    QTreeWidgetItem* node(QTreeWidget* t, const QString& key)
    {
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }

    std::vector<QPointer<QWidget>> opened;
};

TEST_F(WindowTest, LoadingFillsTheWorkTableAndTicksEverything)
{
    frmReportsSP* f = open(-1);
    EXPECT_EQ(f->windowTitle(), frmReportsSP::OutlaysCaption);
    ASSERT_EQ(f->tabReports->count(), 4);
    const QStringList tabs = {"Ustawienia ogólne", "Paragrafy", "Działy i rozdziały", "Ustawienia dodatkowe"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f->tabReports->tabText(i), tabs[i]);
        f->tabReports->setCurrentIndex(i);
        // isVisibleTo(f) asks whether the frame would show if f itself were shown, so the check
        // holds even for a window that is not on screen. For a given tab i just frame i may answer
        // true.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(f->fraReports[size_t(k)]->isVisibleTo(f), k == i);
    }
    // The outlays side must load outlay rows and leave no income row in the session; the first
    // count also rules out a pass on an empty table.
    EXPECT_GT(count(data(), QStringLiteral("select count(*) from TempSpent where sp_sessionId=? and sp_outlay<>0"),
                    {app.sessionId}),
              0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from TempSpent where sp_sessionId=? and sp_outlay=0"),
                    {app.sessionId}),
              0);
    EXPECT_EQ(rowsOf(3), count(data(), QStringLiteral("select count(*) from %1 where par_outlays<>0").arg(app.tableParagraphs)));
    EXPECT_EQ(rowsOf(2), count(data(), QStringLiteral("select count(*) from %1").arg(app.tableSubFunctions)));
    EXPECT_EQ(f->lstParagraphs->topLevelItemCount(), rowsOf(3));
    for (QTreeWidgetItemIterator it(f->trvSubFuns); *it; ++it)
        EXPECT_EQ((*it)->checkState(0), Qt::Checked);
    EXPECT_TRUE(app.rptSettings.changedOnly);
    EXPECT_EQ(f->cmbFormat->count(), 3);
    // The format inserted last stands first in the combo, so the default "Drugi" is not at index 0
    // and has to be selected explicitly.
    EXPECT_EQ(f->cmbFormat->itemText(0), QStringLiteral("Trzeci"));
    EXPECT_EQ(f->cmbFormat->currentText(), QStringLiteral("Drugi"));
    // Moving the choice away first shows that fillFormats() selects the default again instead of
    // keeping the current index.
    f->cmbFormat->setCurrentIndex(0);
    f->fillFormats();
    EXPECT_EQ(f->cmbFormat->currentText(), QStringLiteral("Drugi"));
    const QString text = node(f->trvSubFuns, QStringLiteral("R%1").arg(sub75023))->text(0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("75023 - "))) << text.toStdString();
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, LayoutAndUnitOptions)
{
    frmReportsSP* f = open(-1);
    QTest::mouseClick(f->opt[1], Qt::LeftButton);
    // The handler is also called directly. Whether or not the mouse click has already run it, the
    // state below must be the outcome, so a repeated call may not toggle anything back.
    f->opt_Click(1);
    EXPECT_TRUE(f->chkOlap->isChecked());
    EXPECT_FALSE(f->chkOlap->isEnabled());
    EXPECT_FALSE(f->dtpToDate->isEnabled());
    EXPECT_TRUE(f->dtpFrom->isEnabled() && f->dtpTo->isEnabled());
    // Choosing layout 1 also moves the summing option and writes it to the shared app.rptSettings;
    // going back to layout 0 must undo both, as checked further down.
    EXPECT_TRUE(f->optSumParagraphs[1]->isChecked());
    EXPECT_TRUE(app.rptSettings.sumAllParagraphs);
    EXPECT_FALSE(app.rptSettings.showEmptySubFunctions);
    EXPECT_FALSE(f->cmdPreview->isEnabled()) << "no OLAP view to hand the cube to";
    f->opt_Click(0);
    EXPECT_FALSE(f->chkOlap->isChecked());
    EXPECT_TRUE(f->chkOlap->isEnabled());
    EXPECT_TRUE(f->optSumParagraphs[0]->isChecked());
    EXPECT_FALSE(app.rptSettings.sumAllParagraphs);
    EXPECT_TRUE(f->cmdPreview->isEnabled());

    // setChecked() does not emit clicked(), so the click handler is run by hand. Units force the
    // OLAP box on and lock it; clearing them must release it again.
    f->chkUnits->setChecked(true);
    f->chkUnits_Click();
    EXPECT_TRUE(f->chkOlap->isChecked());
    EXPECT_FALSE(f->chkOlap->isEnabled());
    f->chkUnits->setChecked(false);
    f->chkUnits_Click();
    EXPECT_FALSE(f->chkOlap->isChecked());
    EXPECT_TRUE(f->chkOlap->isEnabled());

    // Leading digits are kept and the rest is dropped, so "12x" gives 12. Whatever yields no
    // number of at least 1 falls back to 1: empty text, "abc", "0" and "-3".
    for (auto [typed, kept] : {std::pair{"", "1"}, {"0", "1"}, {"-3", "1"}, {"abc", "1"}, {"12x", "12"}, {"7", "7"}}) {
        f->txtStartNumbering->setText(QString::fromLatin1(typed));
        f->txtStartNumbering_LostFocus();
        EXPECT_EQ(f->txtStartNumbering->text(), QString::fromLatin1(kept)) << typed;
    }
}

TEST_F(WindowTest, TicksFollowTheListsAndProgramTicksRunNoHandler)
{
    frmReportsSP* f = open(-1);
    QTreeWidgetItem* p = node(f->lstParagraphs, QStringLiteral("P%1").arg(par421));
    ASSERT_NE(p, nullptr);
    const qint64 all = rowsOf(3);
    // Changing the state from code raises the tree's change signal just as a user's tick does, so
    // one row leaves selectedItems and the next tick brings it back.
    p->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(rowsOf(3), all - 1);
    p->setCheckState(0, Qt::Checked);
    EXPECT_EQ(rowsOf(3), all);
    // With everything ticked already, selecting all must not insert second rows for the same
    // paragraphs.
    QTest::mouseClick(f->cmdParSelectAll, Qt::LeftButton);
    EXPECT_EQ(rowsOf(3), all);
    QTest::mouseClick(f->cmdParUnSelectAll, Qt::LeftButton);
    EXPECT_EQ(rowsOf(3), 0);

    QTest::mouseClick(f->cmdSubUnSelectAll, Qt::LeftButton);
    EXPECT_EQ(rowsOf(2), 0);
    QTreeWidgetItem* sub = node(f->trvSubFuns, QStringLiteral("R%1").arg(sub75023));
    ASSERT_NE(sub, nullptr);
    QTreeWidgetItem* fun = sub->parent();
    // Ticking one rozdział ticks its parent as well, but that program-made tick must not run the
    // parent's handler: it would tick the siblings, and the count would be fun->childCount()
    // instead of 1.
    sub->setCheckState(0, Qt::Checked);
    EXPECT_EQ(fun->checkState(0), Qt::Checked);
    EXPECT_EQ(rowsOf(2), 1);
    // Unticking the last ticked child leaves the parent ticked, so a parent's state does not tell
    // whether any child is selected.
    sub->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(fun->checkState(0), Qt::Checked);
    EXPECT_EQ(rowsOf(2), 0);
    // The parent is still ticked from before, and setting the same state again would change
    // nothing, so it is cleared first. Ticking it then selects its children, with one row for each
    // child and none for the parent itself.
    fun->setCheckState(0, Qt::Unchecked);
    fun->setCheckState(0, Qt::Checked);
    EXPECT_EQ(rowsOf(2), fun->childCount());
    for (int i = 0; i < fun->childCount(); ++i)
        EXPECT_EQ(fun->child(i)->checkState(0), Qt::Checked);
    fun->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(rowsOf(2), 0);
    QTest::mouseClick(f->cmdSubSelectAll, Qt::LeftButton);
    // The second click runs on a full selection; the count below would double if rows were added
    // without regard to existing ones.
    QTest::mouseClick(f->cmdSubSelectAll, Qt::LeftButton);
    EXPECT_EQ(rowsOf(2), count(data(), QStringLiteral("select count(*) from %1").arg(app.tableSubFunctions)));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, PreviewOpensANewViewerEachTimeWithTheWindowsOwnTicks)
{
    frmReportsSP* f = open(-1);
    f->dtpToDate->setDate(QDate(2005, 3, 31));
    f->txtStartNumbering->setText(QStringLiteral("3"));
    // A plan report window of the same run closing meanwhile.
    data().execute(QStringLiteral("delete from selectedItems where SessionId=?"), {app.sessionId});
    // Preview has to write the selection again from the window's ticks, since its rows were just
    // removed. The three rows in the layout below show that it did not rely on the table.
    QTest::mouseClick(f->cmdPreview, Qt::LeftButton);
    QPointer<frmPreview> first = f->lastPreview();
    ASSERT_TRUE(first);
    // The viewer is registered for deletion in TearDown, because a later preview makes
    // lastPreview() point to another one.
    opened.push_back(first.data());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Podgląd raportu"));
    EXPECT_EQ(first->ARViewer->interfaceText(report::Viewer::ContentsTitle), QStringLiteral("Działy"));
    const auto* layout = dynamic_cast<const execution::rptReportSP*>(first->ARViewer->reportSource().get());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->rowList().size(), 3u);
    EXPECT_EQ(app.rptSettings.firstPageNumber, 3);
    // The chosen format is stored as "# ##0.00" and reaches the settings with a comma in place of
    // the grouping space.
    EXPECT_EQ(app.rptSettings.numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_TRUE(app.rptSettings.showText);
    // Another report window resetting the shared summing members meanwhile.
    app.rptSettings.sumAllParagraphs = app.rptSettings.showEmptySubFunctions = true;
    f->txtTitle->setText(QStringLiteral("Wykonanie"));
    QTest::mouseClick(f->cmdPreview, Qt::LeftButton);
    ASSERT_NE(f->lastPreview(), first.data());
    opened.push_back(f->lastPreview());
    EXPECT_EQ(f->lastPreview()->windowTitle(), QStringLiteral("Wykonanie"));
    // Both members were set to true above, so reading false here proves that the preview copies
    // the window's own options into the shared settings each time it runs.
    EXPECT_FALSE(app.rptSettings.sumAllParagraphs);
    EXPECT_FALSE(app.rptSettings.showEmptySubFunctions);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, ClosingDeletesTheSessionsRowsAndTheOtherSideReloads)
{
    frmReportsSP* f = open(-1);
    // The extra row under tab 5 shows that closing deletes by session and not just the tabs whose
    // ticks are tested here.
    data().execute(QStringLiteral("insert into selectedItems (tabId, SessionId, posId) values (5, ?, 1)"), {app.sessionId});
    EXPECT_EQ(open(-1), f) << "the same side comes forward";
    // Opening the other side replaces the loaded data, and f is not used after this because its
    // window may be gone. The counts below expect no outlay rows and just the income paragraphs in
    // the selection.
    QPointer<frmReportsSP> incomes = open(0);
    ASSERT_TRUE(incomes);
    EXPECT_EQ(incomes->windowTitle(), frmReportsSP::IncomesCaption);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from TempSpent where sp_sessionId=? and sp_outlay<>0"),
                    {app.sessionId}),
              0);
    EXPECT_EQ(rowsOf(3), count(data(), QStringLiteral("select count(*) from %1 where par_outlays=0").arg(app.tableParagraphs)));
    QTest::mouseClick(incomes->cmdClose, Qt::LeftButton);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems where SessionId=?"), {app.sessionId}), 0);
    EXPECT_EQ(sessionRows(), 0);
}

TEST_F(WindowTest, AFillThatEndsOnItsMessageOpensNoReport)
{
    setProvider(QStringLiteral("Info-System-interbase"));
    account(5, true, QStringLiteral("130"), QStringLiteral("%%%"),
            QStringLiteral("Provider=IbOleDb;Location=127.0.0.1/1;Data Source=/ks/is_pda.gdb;User id=sysdba;password=x"), -1);
    EXPECT_EQ(open(-1), nullptr);
    // A deleteLater() call waits for an event loop, which the test never enters, so the pending
    // deletes are delivered explicitly before looking for an instance.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmReportsSP::instance(nullptr), nullptr);
    // Comparing the whole filtered list checks the text and also that the message appeared exactly
    // once.
    EXPECT_EQ(log.filter(QStringLiteral("message: ")),
              QStringList{QStringLiteral("message: Nie można połączyć się z bazą InterBase. Sprawdź połączenie")});
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems where SessionId=?"), {app.sessionId}), 0);

    // From the main window's command: no child window is left in its area.
    frmMain window(app);
    // The same failure is repeated through the menu command, where the window gets an MDI area as
    // its parent and could leave an empty subwindow behind.
    window.setMenu(true);
    window.runCommand(QStringLiteral("mnu_outlaysReal"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmReportsSP::instance(window.mdiArea()), nullptr);
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, ARefillByUnitsThatEndsOnItsMessageClosesTheWindow)
{
    QPointer<frmReportsSP> f = open(-1);
    ASSERT_TRUE(f);
    // The provider is changed after a good first load, so the failure happens in the refill that
    // the units box starts and not in open().
    setProvider(QStringLiteral("Radix"));  // no configuration rows
    f->chkUnits->setChecked(true);
    f->chkUnits_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(log.filter(QStringLiteral("message: ")), QStringList{QStringLiteral("message: ") + modAccountingBase::CheckFailedText});
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, AFailedDeleteOfTheSelectionStillDeletesTheWorkRows)
{
    QPointer<frmReportsSP> f = open(-1);
    // The trigger makes a delete on selectedItems fail while TempSpent stays deletable. The check
    // before closing ensures that there were work rows to remove, and the last one that the
    // selection rows really were kept.
    native(QStringLiteral("create trigger keep before delete on selectedItems begin select raise(abort, 'zablokowane'); end"));
    ASSERT_GT(sessionRows(), 0);
    f->cmdClose_Click();
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_GT(rowsOf(3), 0);
}

TEST_F(WindowTest, ARozdzialWithoutItsDzialIsLeftOutOfTheTreeAfterTheErrorDialog)
{
    // No function has the id 999999, so the new rozdział has no parent item to hang under. It
    // costs one error dialog, the other rozdziały still load, and its row is in selectedItems all
    // the same: the selection does not depend on the tree.
    const std::int32_t orphan = insertSubFunction(data(), app.tableSubFunctions, 999999, QStringLiteral("99999"));
    frmReportsSP* f = open(-1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(node(f->trvSubFuns, QStringLiteral("R%1").arg(orphan)), nullptr);
    EXPECT_NE(node(f->trvSubFuns, QStringLiteral("R%1").arg(sub75023)), nullptr);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems where SessionId=? and tabId=2 and posId=?"),
                    {app.sessionId, orphan}),
              1);
}

}  // namespace

namespace {

TEST_F(WindowTest, TheMainWindowsCommandsOpenEitherSide)
{
    frmMain window(app);
    window.setMenu(true);
    window.runCommand(QStringLiteral("cmdSpIncomes"));
    QPointer<frmReportsSP> incomes = frmReportsSP::instance(window.mdiArea());
    ASSERT_TRUE(incomes);
    EXPECT_EQ(incomes->windowTitle(), frmReportsSP::IncomesCaption);
    // Asking for outlays while incomes are open must end with a single window. The incomes window
    // is destroyed by a deferred delete, so events are flushed before its QPointer is tested.
    window.runCommand(QStringLiteral("mnu_outlaysReal"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmReportsSP* outlays = frmReportsSP::instance(window.mdiArea());
    ASSERT_NE(outlays, nullptr);
    EXPECT_TRUE(incomes.isNull());
    EXPECT_EQ(outlays->windowTitle(), frmReportsSP::OutlaysCaption);
    EXPECT_EQ(outlays->outlaysFlag(), -1);
    window.closeAllwindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace

namespace {

TEST_F(WindowTest, WithAnOlapViewTheCubeRoadHandsOverTheDefinitionAndTheQuery)
{
    std::vector<execution::CubeDefinition> cubes;
    std::vector<execution::Query> queries;
    // cubeHandOver() returns a reference to the hook, so assigning to it installs the lambda. It
    // has to be in place before layout 1 is chosen, because Preview is disabled for that layout
    // while there is no hook.
    execution::cubeHandOver() = [&](const execution::CubeDefinition& c, const execution::Query& q) {
        cubes.push_back(c);
        queries.push_back(q);
    };
    frmReportsSP* f = open(-1);
    f->opt[1]->click();
    f->dtpFrom->setDate(QDate(2005, 1, 31));
    f->dtpTo->setDate(QDate(2005, 3, 31));
    ASSERT_TRUE(f->cmdPreview->isEnabled());
    QTest::mouseClick(f->cmdPreview, Qt::LeftButton);
    execution::cubeHandOver() = nullptr;
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0].facts[2].caption, QStringLiteral("Plan (2005-03-31)"));
    // The cube goes to the hook instead of a viewer, so no preview window may have been made.
    EXPECT_EQ(f->lastPreview(), nullptr);
    // Nothing of 4217 booked by the first date: the cube's column shows that zero as a zero.
    EXPECT_EQ(rows(queries[0], {"parag", "sp_own", "sp_Pown", "sp_own0", "sp_Pown0"}),
              (QStringList{"4210|25|111|25|111", "4215|3|0|3|0", "4217|15|30|0|0"}));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
