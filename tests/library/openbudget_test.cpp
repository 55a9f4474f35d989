/*
 * Checks how opening a budget moves the program from one classification set to another, and how
 * the menu commands and child windows are handled around it. The opening tests give each set one
 * paragraph named after the set and record the window callbacks in calls. After openBudget they
 * compare the table names, the loaded dictionary, the callbacks and the registry value. An opening
 * that fails has to leave that whole state as it was before. The menu and window tests use no
 * database: they build small Qt windows and tell them apart by object name.
 */
#include "library/OpenBudget.h"

#include "BudgetFixture.h"
#include "library/BudArr.h"
#include "library/BudgetWindows.h"
#include "library/Dictionaries.h"
#include "platform/registry/RegistryHelper.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

namespace {

TEST(ClassificationTables, ChosenByTheBudgetYear)
{
    struct Case {
        int year;
        const char* paragraphs;
        const char* subFunctions;
        const char* functions;
        bool newClassification;
    };
    // Years on both sides of each change: 2003 still uses the plain tables, 2004 alone has the set
    // ending in 2, and from 2005 on the set ending in 5 holds.
    const Case cases[] = {
        {1999, "paragraphs", "subFunctions", "Functions", false},
        {2003, "paragraphs", "subFunctions", "Functions", false},
        {2004, "paragraphs2", "subFunctions2", "Functions2", true},
        {2005, "paragraphs5", "subFunctions5", "Functions5", true},
        {2012, "paragraphs5", "subFunctions5", "Functions5", true},
    };
    for (const Case& c : cases) {
        const ClassificationTables t = classificationTablesForYear(c.year);
        EXPECT_EQ(t.paragraphs, QLatin1String(c.paragraphs)) << c.year;
        EXPECT_EQ(t.subFunctions, QLatin1String(c.subFunctions)) << c.year;
        EXPECT_EQ(t.functions, QLatin1String(c.functions)) << c.year;
        EXPECT_EQ(t.newClassification, c.newClassification) << c.year;
    }
}

// Each generation holds one paragraph whose symbol names its tables, so that the
// dictionary shows which set was loaded last.
class OpenBudgetTest : public BudgetFixture {
protected:
    void SetUp() override
    {
        BudgetFixture::SetUp();
        createClassificationSet(QStringLiteral("2"));
        createClassificationSet(QStringLiteral("5"));
        for (const char* suffix : {"", "2", "5"}) {
            const QString s = QString::fromLatin1(suffix);
            // Empties the three tables first, so that each holds exactly the one row added below.
            // loadedSet relies on that when it checks the size of the dictionary.
            native(QStringLiteral("DELETE FROM paragraphs%1; DELETE FROM subFunctions%1; DELETE FROM Functions%1")
                       .arg(s));
            const std::int32_t f = addFunction(QStringLiteral("Functions") + s, QStringLiteral("600"));
            subs[s] = addSubFunction(QStringLiteral("subFunctions") + s, f, QStringLiteral("60016"));
            pars[s] = addParagraph(QStringLiteral("paragraphs") + s, QStringLiteral("set") + s, true);
        }
        app.windows.closeAllwindows = [this] { calls << QStringLiteral("closeAllwindows"); };
        // Writes down the paragraph table and the budget id as they are at the moment of the call.
        // A list shown before openBudget has switched both would therefore appear in calls with
        // the former values.
        app.windows.showBills = [this](std::int32_t id) {
            calls << QStringLiteral("showBills ") + QString::number(id) + u' ' + app.tableParagraphs + u' '
                         + QString::number(app.currentBudgetId);
        };
    }

    // The set that the paragraph dictionary was loaded from, "" for the plain tables.
    QString loadedSet() const
    {
        // The dictionary is read from index 1, so one row gives a size of 2. Cutting the first
        // three letters turns "set5" into "5" and "set" into an empty text; with another size the
        // answer is "?", which matches no set.
        return app.paragraphDict.size() == 2 ? app.paragraphDict[1].par_symbol.mid(3) : QStringLiteral("?");
    }

    std::int32_t budgetWithEntry(int year, const QString& set, Currency amount)
    {
        // The entry takes its ids from the set passed in, and the caller has to pass the set that
        // belongs to the year, or the entry points into tables that openBudget does not read for
        // it. The bill is dated 1 February, so totals up to 31 December include it.
        const std::int32_t b = addBudget(year);
        addEntry(addBill(b, day(year, 2, 1)), subs[set], pars[set], 0, true, amount);
        return b;
    }

    // Ids of the rozdział and the paragraph of each set, with the table suffix as key: "", "2" or
    // "5".
    QMap<QString, std::int32_t> subs, pars;
    QStringList calls;
};

TEST_F(OpenBudgetTest, OpensTheBudgetInItsYearsClassification)
{
    const std::int32_t b = budgetWithEntry(2005, QStringLiteral("5"), zl(12));
    ASSERT_EQ(app.tableParagraphs, u"paragraphs2");  // the start-up choice

    openBudget(app, b, 2005);

    EXPECT_TRUE(errors.empty());
    // The order counts: the windows of the former budget close first, and the list is shown when
    // the tables and the budget id are already the new ones. Both places marked %1 take the same
    // id.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("closeAllwindows"),
                                  QStringLiteral("showBills %1 paragraphs5 %1").arg(b)}));
    EXPECT_EQ(app.currentBudgetId, b);
    EXPECT_EQ(RegistryHelper().read(QStringLiteral("lastOpenBudgetId")), QString::number(b));
    EXPECT_EQ(app.tableSubFunctions, u"subFunctions5");
    EXPECT_EQ(app.tableFunctions, u"Functions5");
    EXPECT_TRUE(app.newClassification);
    EXPECT_EQ(loadedSet(), u"5");
    EXPECT_EQ(app.subFunctionDict[1].sub_id, subs[QStringLiteral("5")]);
    EXPECT_EQ(getBudValue(app, -1, day(2005, 12, 31)), zl(12));
}

// A budget whose entries cannot be read is not made current: the one open before stays,
// with its classification, its entries and its place in the registry; none stays none.
TEST_F(OpenBudgetTest, ABudgetThatCannotBeReadLeavesTheFormerOneCurrent)
{
    // Answering Next makes the trapped errors carry on, so that openBudget itself comes to the end
    // and returns false.
    answerErrors(errortrap::Next);
    const std::int32_t former = budgetWithEntry(2004, QStringLiteral("2"), zl(7));
    const std::int32_t unreadable = budgetWithEntry(2005, QStringLiteral("5"), zl(12));
    // The 2005 budget needs this table for its entries, while the 2004 budget does not, so just
    // one of the two becomes unreadable.
    native(QStringLiteral("DROP TABLE subFunctions5"));

    // The first round has no budget open, the second has the 2004 one. Both expect the tables of
    // the 2004 set, as that set is also the choice at start-up.
    for (const std::int32_t before : {std::int32_t(0), former}) {
        SCOPED_TRACE(before);
        errors.clear();
        if (before != 0)
            ASSERT_TRUE(openBudget(app, before, 2004));
        // Forgets the callbacks of the successful opening, so that calls shows what the failed one
        // did.
        calls.clear();

        EXPECT_FALSE(openBudget(app, unreadable, 2005));

        EXPECT_FALSE(errors.empty());  // the entries, and the dictionaries of the missing table
        EXPECT_EQ(app.currentBudgetId, before);
        EXPECT_EQ(RegistryHelper().read(QStringLiteral("lastOpenBudgetId")),
                  before != 0 ? QString::number(before) : QString());
        EXPECT_EQ(app.tableSubFunctions, u"subFunctions2");
        EXPECT_EQ(loadedSet(), u"2");
        // The former budget's resolution list comes back; none for none.
        QStringList expected{QStringLiteral("closeAllwindows")};
        if (before != 0)
            expected << QStringLiteral("showBills %1 paragraphs2 %1").arg(before);
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(getBudValue(app, -1, day(2004, 12, 31)), before != 0 ? zl(7) : zl(0));
    }
}

TEST_F(OpenBudgetTest, TheDictionariesAreReloadedOnlyWhenTheSetChanges)
{
    struct Step {
        int year;
        const char* set;     // the set the budget's entry belongs to
        const char* loaded;  // the set the paragraph dictionary shows afterwards
        bool newClassification;
    };
    // The start-up dictionaries come from the 2004 set, whose paragraph is renamed in the
    // table afterwards: "2" shows that they were not reloaded, "2-changed" that they were.
    const Step steps[] = {
        {2004, "2", "2", true},
        {2012, "5", "5", true},
        {2005, "5", "5", true},
        {2003, "", "", false},
        {2004, "2", "2-changed", true},
    };
    // Has to come before the update: the dictionary then holds "set2" while the table says
    // "set2-changed", and the difference shows a later reload. The first step keeps the 2004 set
    // and shows "2"; the last comes back to it from the plain tables and shows "2-changed".
    PopulateDictionaries(app, QStringLiteral("all"));
    app.dataConnection->execute(QStringLiteral("update paragraphs2 set par_symbol='set2-changed'"));
    for (const Step& s : steps) {
        // The year serves as the amount, so an entry left over from the budget opened before would
        // give a wrong total.
        const std::int32_t b = budgetWithEntry(s.year, QString::fromLatin1(s.set), zl(s.year));
        openBudget(app, b, std::int16_t(s.year));
        EXPECT_EQ(loadedSet(), QLatin1String(s.loaded)) << s.year;
        EXPECT_EQ(app.newClassification, s.newClassification) << s.year;
        // The entries are rebuilt on every opening.
        EXPECT_EQ(app.budArr.size(), 1u) << s.year;
        EXPECT_EQ(getBudValue(app, -1, day(s.year, 12, 31)), zl(s.year)) << s.year;
    }
    EXPECT_TRUE(errors.empty());
}

// The main window's commands, and some that setMenu must leave alone.
struct CommandTree {
    CommandTree()
    {
        main.setObjectName(QStringLiteral("frmMain"));
        auto* bar = main.addToolBar(QStringLiteral("bar"));
        for (const QString& name : setMenuCommands()) {
            // Names with "cmd" in front become push buttons on the toolbar and the others menu
            // actions, so setMenu has to find and switch both kinds of object.
            if (name.startsWith(u"cmd")) {
                auto* b = new QPushButton(name, &main);
                b->setObjectName(name);
                bar->addWidget(b);
            } else {
                auto* a = new QAction(name, &main);
                a->setObjectName(name);
                main.menuBar()->addAction(a);
            }
        }
        for (const char* name : {"cmdOpen", "cmdHelp"}) {
            auto* b = new QPushButton(QString::fromLatin1(name), &main);
            b->setObjectName(QString::fromLatin1(name));
        }
        auto* changes = new QAction(QStringLiteral("Zmieny budżetu - zmniejszenia zwiększenie"), &main);
        changes->setObjectName(QStringLiteral("mnu_changes"));
    }
    bool enabled(const QString& name) const
    {
        // Looks through the whole tree below the window. The result is not tested, so the name
        // must belong to an action or a widget that exists.
        QObject* o = main.findChild<QObject*>(name);
        if (auto* a = qobject_cast<QAction*>(o))
            return a->isEnabled();
        return qobject_cast<QWidget*>(o)->isEnabled();
    }
    QMainWindow main;
};

TEST(SetMenu, SwitchesTheEighteenCommandsAndNoOther)
{
    // The loops below run over the same list that setMenu uses and would not notice a name missing
    // from it; the count does.
    ASSERT_EQ(setMenuCommands().size(), 18);
    CommandTree tree;
    // Switching off, on and off again shows that the state passed in is set, whatever the commands
    // had before.
    for (bool state : {false, true, false}) {
        setMenu(&tree.main, state);
        for (const QString& name : setMenuCommands())
            EXPECT_EQ(tree.enabled(name), state) << name.toStdString();
        for (const char* other : {"cmdOpen", "cmdHelp", "mnu_changes"})
            EXPECT_TRUE(tree.enabled(QString::fromLatin1(other))) << other;
    }
}

TEST(SetMenu, AMissingCommandIsReportedAndTheOthersAreStillSet)
{
    std::vector<errortrap::ErrorInfo> errors;
    errortrap::setDialog([&](const errortrap::ErrorInfo& e) {
        errors.push_back(e);
        return int(errortrap::Next);
    });
    CommandTree tree;
    // Deleting the action takes it out of the tree, so the lookup passed to setMenu returns null
    // for this one name.
    delete tree.main.findChild<QAction*>(QStringLiteral("mnu_tasks"));
    setMenu([&](const QString& name) { return tree.main.findChild<QObject*>(name); }, false);
    errortrap::setDialog(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, u"Sub setMenu");
    EXPECT_FALSE(tree.enabled(QStringLiteral("mnu_olap")));
}

struct Windows {
    Windows()
    {
        main.setObjectName(QStringLiteral("frmMain"));
        menuHolder.setObjectName(QStringLiteral("frmFakeMenuForm"));
        mdi = new QMdiArea(&main);
        main.setCentralWidget(mdi);
        // The name goes on the inner widget, not on the sub-window around it, so closeAllwindows
        // has to look inside the sub-window to recognise it.
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("frmMessage"));
        message = mdi->addSubWindow(panel);
        main.show();
        menuHolder.hide();
    }
    QMainWindow main;
    QWidget menuHolder;
    QMdiArea* mdi;
    // Becomes null when Qt deletes the sub-window, which lets a test ask whether it is still there
    // without touching freed memory.
    QPointer<QMdiSubWindow> message;
};

void processDeletes()
{
    // Objects given to deleteLater go when their DeferredDelete event is delivered. processEvents
    // alone does not deliver it outside a running event loop, so it is sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(CloseAllwindows, ThePermanentWindowsAloneChangeNothing)
{
    Windows w;
    // Clears deletions still pending from earlier tests; otherwise they would shorten the list of
    // top-level windows between the two snapshots.
    processDeletes();
    const QWidgetList before = QApplication::topLevelWidgets();
    closeAllwindows(w.mdi);
    processDeletes();
    EXPECT_EQ(QApplication::topLevelWidgets(), before);
    EXPECT_TRUE(w.main.isVisible());
    ASSERT_FALSE(w.message.isNull());
    EXPECT_EQ(w.mdi->subWindowList().size(), 1);
}

TEST(CloseAllwindows, ClosesEveryOtherWindowHiddenOnesIncluded)
{
    Windows w;
    auto* bills = new QWidget;
    bills->setObjectName(QStringLiteral("frmBills"));
    QPointer<QMdiSubWindow> billsWindow = w.mdi->addSubWindow(bills);
    // A dialog is a window of its own even with a parent, and this one is never shown, so looking
    // at visible windows or MDI children alone would miss it.
    QPointer<QDialog> hidden = new QDialog(&w.main);
    hidden->setObjectName(QStringLiteral("frmBillPropert"));
    QPointer<QWidget> report = new QWidget;
    report->setObjectName(QStringLiteral("frmReport"));
    report->show();
    QPointer<QWidget> lookalike = new QWidget;
    lookalike->setObjectName(QStringLiteral("FRMMAIN"));  // names compare exactly

    closeAllwindows(w.mdi);
    processDeletes();

    EXPECT_TRUE(billsWindow.isNull());
    EXPECT_TRUE(hidden.isNull());
    EXPECT_TRUE(report.isNull());
    EXPECT_TRUE(lookalike.isNull());
    EXPECT_FALSE(w.message.isNull());
    EXPECT_TRUE(w.main.isVisible());
    EXPECT_EQ(w.mdi->subWindowList().size(), 1);
}

}  // namespace
