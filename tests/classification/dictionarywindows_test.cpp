/*
 * Runs the dictionary list windows and their edit dialogs as live Qt widgets over a test database,
 * checking what they have in common: Tab order, size and place, the tabs over a list, closing by
 * keyboard, and records that vanish during an edit. The first group of tests makes its windows by
 * hand or through loadedWindow. The second mostly goes through the listWindows table, whose open
 * functions hide how each window gets its rows. Both groups turn Qt's focus chain into object
 * names with tabChain and compare them with literal lists.
 */
#include "DictionaryFixture.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditFunction.h"
#include "classification/frmEditParagraph.h"
#include "classification/frmEditParagraph2.h"
#include "classification/frmEditSubFunction.h"
#include "classification/frmEditTask.h"
#include "classification/frmEditUnit.h"
#include "classification/frmFunctions.h"
#include "classification/frmParagraphs1.h"
#include "classification/frmParagraphs2.h"
#include "classification/frmSubFunctions.h"
#include "classification/frmTasks.h"
#include "classification/frmUnits.h"
#include "widgets/DictionaryParts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The names of the boxes and buttons Tab visits from `first` on.
QStringList tabChain(QWidget* dialog, QWidget* first)
{
    // A widget is recorded if it takes Tab focus, is enabled and is a direct child of the dialog,
    // so inner parts such as a scroll area's viewport drop out.
    QStringList names;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->parentWidget() == dialog)
            names << w->objectName();
        // The focus chain is a ring, so the walk ends on coming back to its start or on reaching
        // the dialog itself. The body runs before the test because w begins equal to first. The
        // limit of 20 names bounds a chain that meets neither end.
        w = w->nextInFocusChain();
    } while (w != first && w != dialog && names.size() < 20);
    return names;
}

using DictionaryWindows = DictionaryFixture;

// The dialog's own boxes come between the description and the buttons, whichever
// dictionary states them.
TEST_F(DictionaryWindows, TabGoesThroughTheBoxesInTheOrderTheyStandAndEndsOnTheButtons)
{
    // In each block the dialog is declared after its owner and so is destroyed before it. The
    // braces also end one dictionary's windows before the next are made.
    const QStringList ends{QStringLiteral("cmdOK"), QStringLiteral("cmdCancel")};
    {
        auto owner = loadedWindow<frmFunctions>();
        frmEditFunction d(app, owner.get());
        // The dialog is neither prepared nor shown: the chain is read as the constructor left it.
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
        // Object names are compared exactly, so the capital C of ChkWoj and ChkDisabled counts.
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
    // These two lists have a cmdRemove button, which the chains of the classification lists
    // further down do not.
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
        // prepare fills the dialog while the row still exists. The deletes come after it, so the
        // missing row is first met by the write in cmdOK_Click.
        d.prepare(fun);
        // Rows of subFunctions carry the id of a Functions row, so they go first and none is left
        // pointing at a missing row.
        data().execute(QStringLiteral("delete from subFunctions"));
        data().execute(QStringLiteral("delete from Functions"));
        EXPECT_FALSE(d.cmdOK_Click());
        EXPECT_EQ(messages(), QStringList({classification::msg::FunctionGone}));
        EXPECT_TRUE(errors.empty());
    }
    // messages() returns everything recorded so far, and the next block expects it to be empty.
    ui.messages.clear();
    const std::int32_t fun2 = addFunction(QStringLiteral("020"), QStringLiteral("Leśnictwo"));
    const std::int32_t sub2 = addSubFunction(fun2, QStringLiteral("02001"), QStringLiteral("Gospodarka leśna"));
    {
        auto owner = loadedWindow<frmSubFunctions>();
        frmEditSubFunction d(app, owner.get());
        d.prepare(sub2, fun2);
        // Both boxes hold input that passes the checks, so the false from cmdOK_Click comes from
        // the write.
        d.txtSymbol->setText(QStringLiteral("02001"));
        d.txtDesc->setPlainText(QStringLiteral("Gospodarka leśna"));
        data().execute(QStringLiteral("delete from subFunctions"));
        EXPECT_FALSE(d.cmdOK_Click());
        // The two outcomes land in different places: a vanished dział gives one message and no
        // error, a vanished rozdział one error and no message.
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(errors.size(), 1u);
    }
}

}  // namespace

namespace {

using DictionaryListWindows = DictionaryFixture;

// One list window as its command opens it.
struct ListCase {
    // The key that listWindow matches exactly, and the text that traces print.
    const char* name;
    // The caller owns the returned window and has to show it itself.
    std::function<std::unique_ptr<QDialog>(AppState&, QWidget*)> open;
};

// Unlike the fixture's loadedWindow this does not show the window, and it returns the base type,
// so that windows of different classes fit the one signature of ListCase::open.
template <class Window>
std::unique_ptr<QDialog> loaded(AppState& app, QWidget* owner)
{
    auto window = std::make_unique<Window>(app, owner);
    window->Form_Load();
    return window;
}

// The tasks and units fill themselves as they are made; the classification lists when loaded.
const ListCase listWindows[] = {
    {"frmTasks", [](AppState& app, QWidget* owner) -> std::unique_ptr<QDialog> {
         // The owner is the third parameter of frmTasks, so the 0 before it has to be written out.
         return std::make_unique<frmTasks>(app, 0, owner);
     }},
    {"frmUnits", [](AppState& app, QWidget* owner) -> std::unique_ptr<QDialog> {
         return std::make_unique<frmUnits>(app, owner);
     }},
    {"frmFunctions", loaded<frmFunctions>},
    {"frmSubFunctions", loaded<frmSubFunctions>},
    {"frmParagraphs1", loaded<frmParagraphs1>},
    {"frmParagraphs2", loaded<frmParagraphs2>},
};

// A name that is not in the table throws, which fails the test and names the culprit instead of
// passing over a window. The reference points into a static array and stays valid.
const ListCase& listWindow(const char* name)
{
    for (const ListCase& c : listWindows)
        if (QLatin1String(c.name) == QLatin1String(name))
            return c;
    throw std::invalid_argument(name);
}

// The tasks and units open in the middle of the screen, the classification lists in the
// middle of the main window, each at its own fixed size.
TEST_F(DictionaryListWindows, EachOpensAtItsSizeWhereItsKindStands)
{
    struct Place {
        const char* name;
        QSize size;
        // True for the middle of the primary screen's available area, false for the middle of the
        // main window.
        bool onScreen;
    };
    const Place places[] = {
        {"frmTasks", {640, 400}, true},          {"frmUnits", {620, 400}, true},
        {"frmFunctions", {560, 400}, false},     {"frmSubFunctions", {600, 480}, false},
        {"frmParagraphs1", {600, 480}, false},   {"frmParagraphs2", {600, 440}, false},
    };
    // Off the screen's middle, so that the two places differ.
    mainWindow.setGeometry(10, 10, 700, 520);
    mainWindow.show();
    // Lets the requested geometry take effect before the main window's middle is read.
    QApplication::processEvents();
    const QPoint screenMiddle = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint ownerMiddle = mainWindow.mapToGlobal(mainWindow.rect().center());
    // Were the two middles close together, a window at the wrong one could still pass the
    // tolerance of 4 below. The main window's middle is asked for at (359, 269); on an available
    // area of 1920 by 1080 from the origin the other is (959, 539), a distance of 600 + 270 = 870.
    ASSERT_GT((screenMiddle - ownerMiddle).manhattanLength(), 20);
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<QDialog> window = listWindow(p.name).open(app, &mainWindow);
        window->show();
        QApplication::processEvents();
        EXPECT_EQ(window->size(), p.size);
        // Equal minimum and maximum sizes are what makes the size fixed.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        const QPoint middle = window->mapToGlobal(window->rect().center());
        // The distance is |dx| + |dy|; 4 leaves room for pixels lost when sizes are halved in
        // whole numbers.
        EXPECT_LE((middle - (p.onScreen ? screenMiddle : ownerMiddle)).manhattanLength(), 4)
            << middle.x() << "," << middle.y();
        window->close();
    }
}

// The tabs above a list stand whole, at the height they ask for, over the list.
TEST_F(DictionaryListWindows, TheTabsAboveTheListStandWhole)
{
    // Just the windows whose Tab chain starts on a tab bar.
    for (const char* name : {"frmTasks", "frmParagraphs1", "frmParagraphs2"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> window = listWindow(name).open(app, &mainWindow);
        window->show();
        QApplication::processEvents();
        auto* tabs = window->findChild<QTabBar*>();
        auto* list = window->findChild<QTreeWidget*>();
        ASSERT_TRUE(tabs && list);
        EXPECT_EQ(tabs->count(), 2);
        EXPECT_GE(tabs->height(), tabs->sizeHint().height());
        // QRect::bottom() is y + height - 1: a bar at y 8 and 24 high ends at 31, and a list from
        // 32 down touches it without overlap. Both rectangles are relative to the dialog, the
        // parent of both widgets.
        EXPECT_LE(tabs->geometry().bottom(), list->geometry().top());
    }
}

// Enter on the focused "Zamknij" presses it and Esc closes the window, from whatever has the
// focus.
TEST_F(DictionaryListWindows, EnterOnZamknijAndEscCloseEveryList)
{
    for (const ListCase& c : listWindows) {
        // The key closes the window, so each key gets a fresh one.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Return ? " Enter" : " Esc"));
            std::unique_ptr<QDialog> window = c.open(app, &mainWindow);
            window->show();
            QApplication::processEvents();
            QWidget* focus = window->findChild<QPushButton*>(QStringLiteral("cmdClose"));
            // Esc is sent to the list, which has to let it through to the dialog; Return goes to
            // cmdClose itself.
            if (key == Qt::Key_Escape)
                focus = window->findChild<QTreeWidget*>();
            ASSERT_TRUE(focus);
            focus->setFocus();
            QTest::keyClick(focus, key);
            EXPECT_FALSE(window->isVisible());
        }
    }
}

// The first group has a test of the same name. The suite names keep the two apart, although both
// are aliases of one fixture class.
TEST_F(DictionaryListWindows, TabGoesFromWhatStandsAboveTheListThroughTheListToTheButtons)
{
    struct Chain {
        const char* name;
        // Where the walk starts; tabChain records its start too, so this is also the first of
        // names.
        const char* first;
        QStringList names;
    };
    const QStringList buttons{"cmdAdd", "cmdEdit", "cmdClose"};
    // The longest chain here has 9 names, well under the limit of 20 in tabChain.
    const Chain chains[] = {
        {"frmFunctions", "lstFunctions", QStringList{"lstFunctions"} + buttons},
        {"frmSubFunctions", "cmbFunctions",
         QStringList{"cmbFunctions", "txtSearch", "cmdSearch", "chkWholeWordOnly", "chkCaseSensitive",
                     "lstSubFunctions"} + buttons},
        {"frmParagraphs1", "tab", QStringList{"tab", "txtSearch", "cmdSearch", "lstParagraphs"} + buttons},
        {"frmParagraphs2", "tab", QStringList{"tab", "lstParagraphs"} + buttons},
    };
    for (const Chain& c : chains) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> window = listWindow(c.name).open(app, &mainWindow);
        auto* first = window->findChild<QWidget*>(QString::fromLatin1(c.first));
        ASSERT_TRUE(first);
        EXPECT_EQ(tabChain(window.get(), first), c.names);
    }
}

// Nothing the other windows look up in memory is read again when the tasks or the units
// close, even after their dialog was opened.
TEST_F(DictionaryListWindows, ClosingTheTaskOrUnitListReloadsNoDictionary)
{
    // Set up before cmdAdd_Click, which runs the dialog modally and comes back once this handler
    // has rejected it.
    whenModal<frmEditTask>([](frmEditTask* d) { d->reject(); });
    frmTasks tasks(app, 0, &mainWindow);
    tasks.show();
    tasks.cmdAdd_Click();
    tasks.cmdClose_Click();
    whenModal<frmEditUnit>([](frmEditUnit* d) { d->reject(); });
    frmUnits units(app, &mainWindow);
    units.show();
    units.cmdAdd_Click();
    units.cmdClose_Click();
    EXPECT_FALSE(tasks.isVisible());
    EXPECT_FALSE(units.isVisible());
    // A dictionary that holds no rows still has its empty element, hence 1 and not 0.
    EXPECT_EQ(app.functionDict.size(), 1u);
    EXPECT_EQ(app.subFunctionDict.size(), 1u);
    EXPECT_EQ(app.paragraphDict.size(), 1u);
    EXPECT_EQ(app.paragraphPrzychDict.size(), 1u);
}

}  // namespace
