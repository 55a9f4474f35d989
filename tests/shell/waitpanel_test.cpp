/*
 * Checks the waiting panel shown inside an MDI area and the holder of popup menus by driving them
 * directly, with no user input. The panel cases follow one cycle: an optional mode, then show() or
 * setText() to bring the panel up, then unload() to drop it. The holder cases look up menus and
 * actions by string name, trigger the actions and watch what arrives at a recording window. Two
 * cases close all windows and then flush deferred deletions, to prove that the panel and the
 * holder outlast that sweep.
 */
#include "library/BudgetWindows.h"
#include "widgets/frmFakeMenuForm.h"
#include "shell/frmMessage.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

class WaitPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The area must be on screen, because isVisible() on the panel's frame is true only when
        // its ancestors are shown too.
        area.resize(1000, 700);
        area.show();
    }

    // Declared before the panel, which takes its address: the area is built first and destroyed
    // last.
    QMdiArea area;
    WaitPanelController panel{&area};
};

TEST_F(WaitPanelTest, ShownWithoutATextItSaysItIsProcessingAccountingData)
{
    EXPECT_FALSE(panel.isLoaded());
    panel.show();
    ASSERT_TRUE(panel.isLoaded());
    EXPECT_EQ(panel.text(), QStringLiteral("Przetwarzanie danych systemu księgowego, proszę czekać ......"));
    EXPECT_TRUE(panel.frame()->isVisible());
}

TEST_F(WaitPanelTest, SettingTheTextBringsItUpCentred)
{
    panel.setText(QStringLiteral("Program analizuje dane księgowe...\r\nMoże to potrwać kilka minut."));
    ASSERT_TRUE(panel.isLoaded());
    EXPECT_EQ(panel.text(), QStringLiteral("Program analizuje dane księgowe...\r\nMoże to potrwać kilka minut."));
    EXPECT_FALSE(panel.panel()->updateLook());
    // isVisibleTo() asks about the picture relative to the panel alone, whatever the state of the
    // windows above it.
    EXPECT_FALSE(panel.panel()->Img->isVisibleTo(panel.panel()));
    EXPECT_EQ(panel.panel()->lbl->font().pointSize(), 12);
    const QRect r = panel.frame()->geometry();
    // The tolerance absorbs integer halving: a frame 357 wide in a viewport 1000 wide starts at
    // 321, so its centre is 499 and not 500.
    EXPECT_NEAR(r.center().x(), area.viewport()->width() / 2, 2);
    EXPECT_NEAR(r.center().y(), area.viewport()->height() / 2, 2);
}

TEST_F(WaitPanelTest, UpdateLookInTheTopLeftCornerAndItDoesNotSurviveClosing)
{
    panel.setMode(QStringLiteral("update"));
    panel.show();
    ASSERT_TRUE(panel.panel()->updateLook());
    EXPECT_EQ(panel.frame()->pos(), QPoint(0, 0));
    EXPECT_EQ(panel.frame()->size(), QSize(357, 106));
    EXPECT_TRUE(panel.panel()->lbl->font().bold());
    EXPECT_EQ(panel.panel()->lbl->font().pointSize(), 9);
    EXPECT_EQ(panel.panel()->lbl->x(), 80);
    EXPECT_TRUE(panel.panel()->Img->isVisibleTo(panel.panel()));

    // Unloading also forgets the mode: the setText() below loads a fresh panel with the plain
    // look, though nobody reset the mode.
    panel.unload();
    EXPECT_FALSE(panel.isLoaded());
    panel.setText(QStringLiteral("Przetwarzanie danych księgowych systemu FK2004\r\nProszę czekać..."));
    EXPECT_FALSE(panel.panel()->updateLook());
    EXPECT_FALSE(panel.panel()->Img->isVisibleTo(panel.panel()));
}

TEST_F(WaitPanelTest, OnlyTheExactModeWordGivesTheUpdateLook)
{
    panel.setMode(QStringLiteral("Update"));
    panel.show();
    EXPECT_FALSE(panel.panel()->updateLook());
}

TEST_F(WaitPanelTest, ClosingAnAbsentPanelDoesNothingAndTheUserCannotCloseIt)
{
    panel.unload();
    panel.show();
    // Unlike unload(), a close request to the frame, as its close button would send, must leave
    // the panel loaded.
    panel.frame()->close();
    EXPECT_TRUE(panel.isLoaded());
    panel.unload();
    EXPECT_FALSE(panel.isLoaded());
}

TEST_F(WaitPanelTest, ClosingEveryWindowLeavesThePanelUp)
{
    panel.show();
    closeAllwindows(&area);
    // A widget closed with deleteLater() lives until its event is delivered; without this flush
    // the check below could pass on a panel already doomed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isLoaded());
}

// The window the resolution list's popup speaks to.
class BillsWindow : public QWidget, public RunMenuTarget {
public:
    BillsWindow() { setObjectName(QStringLiteral("frmBills")); }
    // Keeps every word in order, so a word delivered twice fails the comparison just as a wrong
    // one does.
    void runMenu(const QString& which) override { words << which; }
    QStringList words;
};

TEST(PopupHolder, MenusItemsAndCaptionsInOrder)
{
    frmFakeMenuForm holder;
    // List equality covers order and length, so a menu added to the holder fails here until it is
    // listed.
    EXPECT_EQ(holder.menuNames(), (QStringList{"mnu_edit_bill", "mnu_schedule", "mnu_billSchedule", "mnu_color",
                                               "mnu_cubeExport"}));
    EXPECT_EQ(holder.itemNames(QStringLiteral("mnu_edit_bill")),
              (QStringList{"mnu_incomes", "mnu_outlays", "mnu_properties", "mnu_przych", "mnu_text", "mnu_units",
                           "mu_sendToRio"}));
    EXPECT_EQ(holder.itemNames(QStringLiteral("mnu_schedule")), (QStringList{"mnu_remove", "mnu_generate"}));
    EXPECT_EQ(holder.itemNames(QStringLiteral("mnu_billSchedule")),
              (QStringList{"mnu_deleteScheduleItem", "mnu_generateSchedule", "mnu_getFromSchedule"}));
    EXPECT_EQ(holder.itemNames(QStringLiteral("mnu_color")), (QStringList{"mnu_fontColor", "mnu_backgroundColor"}));
    EXPECT_EQ(holder.itemNames(QStringLiteral("mnu_cubeExport")),
              (QStringList{"mnu_cubeExportXLS", "mnu_cubeExportDOC", "mnu_cubeExportHTML"}));
    EXPECT_EQ(holder.item(QStringLiteral("mu_sendToRio"))->text(), QStringLiteral("Wyślij do RIO"));
    // text() returns the mnemonic's ampersand as well, so it belongs in the expected caption.
    EXPECT_EQ(holder.item(QStringLiteral("mnu_remove"))->text(), QStringLiteral("&Usuń wpis"));
    EXPECT_EQ(holder.item(QStringLiteral("mnu_cubeExportXLS"))->text(), QStringLiteral("do excela"));
    EXPECT_FALSE(holder.isVisible());
}

TEST(PopupHolder, ItemsForwardTheirWordToTheOpenWindow)
{
    frmFakeMenuForm holder;
    BillsWindow bills;
    struct Case {
        const char* item;
        const char* word;
    };
    for (const Case c : {Case{"mnu_incomes", "incomes"}, Case{"mnu_outlays", "outlays"},
                         Case{"mnu_properties", "properties"}, Case{"mnu_przych", "przych"}, Case{"mnu_text", "text"},
                         Case{"mnu_units", "units"}, Case{"mu_sendToRio", "rio"}}) {
        // Cleared for each item, so that the list must hold exactly the one word just sent.
        bills.words.clear();
        holder.item(QString::fromLatin1(c.item))->trigger();
        EXPECT_EQ(bills.words, QStringList{QString::fromLatin1(c.word)}) << c.item;
    }
}

TEST(PopupHolder, WithNoWindowOpenAnItemDoesNothing)
{
    frmFakeMenuForm holder;
    // The check is that trigger() returns normally with no target window alive.
    holder.item(QStringLiteral("mnu_generate"))->trigger();
    holder.item(QStringLiteral("mnu_getFromSchedule"))->trigger();
    SUCCEED();
}

TEST(PopupHolder, OwnersBindTheirOwnHandlersAndVisibilityStaysAsSet)
{
    frmFakeMenuForm holder;
    int fontColour = 0;
    QObject::connect(holder.item(QStringLiteral("mnu_fontColor")), &QAction::triggered, [&] { ++fontColour; });
    holder.item(QStringLiteral("mnu_fontColor"))->trigger();
    EXPECT_EQ(fontColour, 1);

    holder.item(QStringLiteral("mnu_deleteScheduleItem"))->setVisible(false);
    holder.refresh();
    // An action's isVisible() is its own flag and needs no open menu; refresh() must not turn it
    // back on.
    EXPECT_FALSE(holder.item(QStringLiteral("mnu_deleteScheduleItem"))->isVisible());
    EXPECT_TRUE(holder.item(QStringLiteral("mnu_generateSchedule"))->isVisible());
}

TEST(PopupHolder, ClosingEveryWindowLeavesTheHolder)
{
    // Made on the heap, so that a deletion caused by the closing would show as a null QPointer
    // instead of hitting a stack object.
    auto* holder = new frmFakeMenuForm;
    QPointer<frmFakeMenuForm> alive = holder;
    closeAllwindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive.isNull());
    delete holder;
}

}  // namespace
