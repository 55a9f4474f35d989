#include "DictionaryFixture.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditFunction.h"
#include "classification/frmEditParagraph.h"
#include "classification/frmEditParagraph2.h"
#include "classification/frmEditSubFunction.h"
#include "classification/frmFunctions.h"
#include "classification/frmParagraphs1.h"
#include "classification/frmParagraphs2.h"
#include "classification/frmSubFunctions.h"
#include "classification/frmTasks.h"
#include "classification/frmUnits.h"
#include "widgets/DictionaryParts.h"

#include <QLineEdit>
#include <QStringList>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The names of the boxes and buttons Tab visits from `first` on.
QStringList tabChain(QWidget* dialog, QWidget* first)
{
    QStringList names;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->parentWidget() == dialog)
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && w != dialog && names.size() < 20);
    return names;
}

using DictionaryWindows = DictionaryFixture;

// The dialog's own boxes come between the description and the buttons, whichever
// dictionary states them.
TEST_F(DictionaryWindows, TabGoesThroughTheBoxesInTheOrderTheyStandAndEndsOnTheButtons)
{
    const QStringList ends{QStringLiteral("cmdOK"), QStringLiteral("cmdCancel")};
    {
        auto owner = loadedWindow<frmFunctions>();
        frmEditFunction d(app, owner.get());
        EXPECT_EQ(tabChain(&d, d.txtSymbol), QStringList({"txtSymbol", "txtDesc", "chkDisabled"}) + ends);
    }
    {
        auto owner = loadedWindow<frmSubFunctions>();
        frmEditSubFunction d(app, owner.get());
        EXPECT_EQ(tabChain(&d, d.txtSymbol), QStringList({"txtSymbol", "txtDesc", "chkDisabled"}) + ends);
    }
    {
        auto owner = loadedWindow<frmParagraphs1>();
        frmEditParagraph d(app, owner.get());
        EXPECT_EQ(tabChain(&d, d.txtSymbol), QStringList({"txtSymbol", "txtDesc", "cmbType_0", "cmbType_1", "chkGm",
                                                          "chkPow", "ChkWoj", "ChkDisabled"}) + ends);
    }
    {
        auto owner = loadedWindow<frmParagraphs2>();
        frmEditParagraph2 d(app, owner.get());
        EXPECT_EQ(tabChain(&d, d.txtSymbol), QStringList({"txtSymbol", "txtDesc"}) + ends);
    }
}

// What stands above the list comes first, then the list and its buttons.
TEST_F(DictionaryWindows, TabGoesFromWhatStandsAboveTheListThroughTheListToTheButtons)
{
    const QStringList buttons{"cmdAdd", "cmdEdit", "cmdRemove", "cmdClose"};
    frmTasks tasks(app);
    EXPECT_EQ(tabChain(&tasks, tasks.tbTab), QStringList({"tbTab", "lstTasks"}) + buttons);
    frmUnits units(app);
    EXPECT_EQ(tabChain(&units, units.lstUnits), QStringList({"lstUnits"}) + buttons);
}

// A dział removed by another copy while it was being edited has a message of its own; a
// rozdział so removed is reported as any failed write. Neither dialog closes.
TEST_F(DictionaryWindows, ARecordRemovedWhileEditedIsToldAndTheDialogStays)
{
    const std::int32_t fun = addFunction(QStringLiteral("010"), QStringLiteral("Rolnictwo"));
    addSubFunction(fun, QStringLiteral("01010"), QStringLiteral("Melioracje"));
    {
        auto owner = loadedWindow<frmFunctions>();
        owner->lstFunctions->setCurrentItem(owner->lstFunctions->topLevelItem(0));
        frmEditFunction d(app, owner.get());
        d.prepare(fun);
        data().execute(QStringLiteral("delete from subFunctions"));
        data().execute(QStringLiteral("delete from Functions"));
        EXPECT_FALSE(d.cmdOK_Click());
        EXPECT_EQ(messages(), QStringList({classification::msg::FunctionGone}));
        EXPECT_TRUE(errors.empty());
    }
    ui.messages.clear();
    const std::int32_t fun2 = addFunction(QStringLiteral("020"), QStringLiteral("Leśnictwo"));
    const std::int32_t sub2 = addSubFunction(fun2, QStringLiteral("02001"), QStringLiteral("Gospodarka leśna"));
    {
        auto owner = loadedWindow<frmSubFunctions>();
        frmEditSubFunction d(app, owner.get());
        d.prepare(sub2, fun2);
        d.txtSymbol->setText(QStringLiteral("02001"));
        d.txtDesc->setPlainText(QStringLiteral("Gospodarka leśna"));
        data().execute(QStringLiteral("delete from subFunctions"));
        EXPECT_FALSE(d.cmdOK_Click());
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(errors.size(), 1u);
    }
}

}  // namespace
