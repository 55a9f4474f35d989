/*
 * Checks the main window's commands from two sides: the command table by itself, and a real
 * frmMain whose menus, toolbar and hooks are driven by control name. The fixture builds the window
 * over the delivered data, and a factory hands it an update component that either finishes its
 * check or hangs, depending on a flag set before the check starts. Tests run a command or switch
 * the budget state with setMenu(), then read enabled states, captions and the messages collected
 * in ui. Help tests divert file URLs to a catcher, so no viewer is started.
 */
#include "QuietKit.h"
#include "ShellFixture.h"

#include "library/BudgetWindows.h"
#include "shell/MainCommands.h"
#include "shell/HelpFile.h"
#include "widgets/frmFakeMenuForm.h"
#include "shell/frmMain.h"
#include "units/frmUnitEntryOptions.h"
#include "shell/refreshKit.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolButton>
#include <QUrl>

namespace {

// Captions come in menu order with their ampersands. A visible separator would appear as an empty
// string, so the expected lists also show that there is none.
QStringList visibleCaptions(const QMenu* m)
{
    QStringList out;
    for (const QAction* a : m->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

// Hidden entries are included here, unlike in visibleCaptions(), so comparing the two results
// shows that an entry exists but is not offered.
QStringList names(const QMenu* m)
{
    QStringList out;
    for (const QAction* a : m->actions())
        out << a->objectName();
    return out;
}

// Never ends its check, as a component that is still talking to its server.
class HangingKit : public QuietKit {
public:
    // The check stays open until a test calls finish() on the kit itself.
    HangingKit() : QuietKit(false) {}
};

// QDesktopServices calls the handler by the name of its slot, so the class needs Q_OBJECT and the
// slot must keep the name given to setUrlHandler().
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class MainWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        openDelivered();
        // The flag is read when the factory runs, not when the window is built, so a test can
        // still choose the hanging kit after SetUp().
        window = std::make_unique<frmMain>(app, [this]() -> refreshKit* {
            if (!hang)
                return new FolderRefreshKit;
            // The kit is remembered so that the test can finish it later; the QPointer becomes
            // null if the kit is destroyed in the meantime.
            kit = new HangingKit;
            return kit;
        });
    }

    void TearDown() override
    {
        // The window was built on the fixture's app, so it must be gone before the base class
        // takes its own state down.
        window.reset();
        ShellFixture::TearDown();
    }

    // There is no null check, so the name must be that of an existing control.
    bool enabled(const QString& name) { return window->control(name)->isEnabled(); }

    std::unique_ptr<frmMain> window;
    bool hang = false;
    QPointer<HangingKit> kit;
};

// Sets are compared, so order does not matter, but a command missing on either side fails: one
// marked needsBudget that setMenu() does not switch, or one switched without the mark.
TEST(MainCommandTable, BudgetCommandsAreExactlyThoseSetMenuSwitches)
{
    QSet<QString> needsBudget;
    for (const MainCommand& c : mainCommands())
        if (c.needsBudget)
            needsBudget << QString::fromLatin1(c.control);
    const QStringList& switched = setMenuCommands();
    EXPECT_EQ(needsBudget, QSet<QString>(switched.begin(), switched.end()));
}

TEST(MainCommandTable, ToolbarButtonsRunTheirMenuItems)
{
    struct Case {
        const char* button;
        const char* runs;
    };
    for (const Case c : {Case{"cmdOpen", "mnu_open"}, Case{"cmdBills", "cmdBills"},
                         Case{"cmdPlIncomes", "mnu_incomes"}, Case{"cmdplOutlays", "mnu_outlays"},
                         Case{"cmdSpIncomes", "mnu_incomesReal"}, Case{"cmdSpOutlays", "mnu_outlaysReal"},
                         Case{"cmdHelp", "mnu_index"}}) {
        // findCommand() gives null for an unknown name, which the ASSERT catches before target()
        // follows the command to the one it runs. cmdBills is its own target; cmdOpen leads to
        // mnu_open.
        const MainCommand* b = findCommand(QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        EXPECT_EQ(QString::fromLatin1(target(*b).control), QString::fromLatin1(c.runs)) << c.button;
    }
}

TEST(MainCommandTable, ClosingCommandsAreTheReportAndWindowSwappingOnes)
{
    QStringList closing;
    for (const MainCommand& c : mainCommands())
        if (c.closesAll)
            closing << QString::fromLatin1(c.control);
    // Lists are compared here, not sets, so the order of the command table counts too.
    EXPECT_EQ(closing, (QStringList{"mnu_open", "mnu_budzetST", "mnu_scheduleTemplate", "mnu_incomes", "mnu_outlays",
                                    "mnu_przych", "mnu_incomesReal", "mnu_outlaysReal", "mnu_Schedule"}));
}

TEST_F(MainWindowTest, CaptionMenusAndShortcuts)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wintaro 4.0"));
    EXPECT_EQ(frmMain::captionFor(QStringLiteral("Plan 2005")), QStringLiteral("Wintaro 4.0, - Plan 2005"));

    QStringList bar;
    for (const QAction* a : window->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&Budżet", "&Klasyfikacja budżetowa", "Słowniki", "Raporty", "Ustawienia",
                                "Aktualizacje", "Pomoc"}));

    // Ten names against the eight visible captions below: two entries are in the menu but hidden.
    EXPECT_EQ(names(window->menu("mnuBudzet")),
              (QStringList{"mnu_new", "mnu_open", "mnu_bills", "mnu_billWizard", "mnu_RioExport", "mnu_budzetST",
                           "mnu_credits", "mnu_scheduleTemplate", "mnu_Import", "mnu_close"}));
    EXPECT_EQ(visibleCaptions(window->menu("mnuBudzet")),
              (QStringList{"&Nowy", "&Otwórz", "&Uchwały", "Kreator nowej uchwały", "Eksport do BudżetST",
                           "Wzorce harmonogramu", "&Import z Wintaro 1.x", "&Zakończ"}));
    EXPECT_EQ(visibleCaptions(window->menu("mnu_Class")),
              (QStringList{"Działy", "Rozdziały", "Paragrafy wydatków i dochodów", "Grupy paragrafów",
                           "Przyporządkowanie paragrafów do grup", "Paragrafy przychodów i rozchodów"}));
    EXPECT_EQ(visibleCaptions(window->menu("mnu_dictionaries")), (QStringList{"Zadania", "Jednostki podlegające"}));
    EXPECT_EQ(visibleCaptions(window->menu("mnu_reports")),
              (QStringList{"Plan dochodów", "Plan wydatków", "Analiza wielowymiarowa", "Plan przychodów i rozchodów",
                           "Wykonanie dochodów", "Wykonanie wydatków", "Harmongram dochodów i wydatków"}));
    // Index 2 counts hidden entries as well, so it need not match the third visible caption.
    EXPECT_EQ(names(window->menu("mnu_reports")).at(2), QStringLiteral("mnu_customizedReports"));
    EXPECT_EQ(visibleCaptions(window->menu("mnu_settings")),
              (QStringList{"Połączenie z bazą księgową", "Dane właściciela programu", "Baza danych", "Raporty"}));
    EXPECT_EQ(visibleCaptions(window->menu("mnu_database")),
              (QStringList{"Ścieżka bazy danych", "Defragmentacja bazy danych", "Tworzenie kopii zapasowej",
                           "Odtwarzanie danych z kopii"}));
    EXPECT_EQ(visibleCaptions(window->menu("mnu_setReport")),
              (QStringList{"Kolumny i marginesy raportów", "Formaty liczb na raportach", "Kolory sekcji"}));
    EXPECT_EQ(visibleCaptions(window->menu("mnu_refreshkit")),
              (QStringList{"Sprawdź czy na serwerze znajduje sie nowsza wersja oprogramowania", "Opcje",
                           "Historia wersji"}));
    EXPECT_EQ(visibleCaptions(window->menu("mnu_help")), (QStringList{"Spis treści", "O programie"}));

    QStringList withShortcut;
    // The whole table is scanned, so a shortcut added to any command shows up as an extra entry,
    // in table order, such as "mnu_open Ctrl+O".
    for (const MainCommand& c : mainCommands())
        if (!window->control(QString::fromLatin1(c.control))->shortcut().isEmpty())
            withShortcut << QString::fromLatin1(c.control) + u' '
                                + window->control(QString::fromLatin1(c.control))->shortcut().toString();
    EXPECT_EQ(withShortcut, (QStringList{"mnu_open Ctrl+O", "mnu_bills Ctrl+U"}));
}

TEST_F(MainWindowTest, ToolbarButtonsInOrderWithTheirWidths)
{
    QStringList captions;
    QList<int> widths;
    for (const char* name : {"cmdOpen", "cmdBills", "cmdPlIncomes", "cmdplOutlays", "cmdSpIncomes", "cmdSpOutlays",
                             "cmdHelp"}) {
        auto* b = window->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        captions << b->text();
        widths << b->width();
        // Never narrower than the caption needs in the font at hand.
        EXPECT_GE(b->width(), b->sizeHint().width()) << name;
    }
    EXPECT_EQ(captions, (QStringList{"&Otwórz", "&Uchwały", "Plan dochodów", "Plan wydatków", "Wykonanie dochodów",
                                     "Wykonanie wydatków", "Pomoc"}));
    // These are lower limits, not exact widths: a button designed at 81 may be wider when its
    // caption needs more in the font in use.
    const QList<int> designed{81, 81, 85, 85, 121, 121, 81};
    for (int i = 0; i < designed.size(); ++i)
        EXPECT_GE(widths[i], designed[i]) << i;
}

TEST_F(MainWindowTest, AToolbarButtonIsNoLongerHighlightedOnceThePointerLeftItDuringItsCommand)
{
    // No file is created at this path, so the help command ends in its message box, which is the
    // situation the test needs.
    app.helpFile = env.programFolder() + QStringLiteral("/wtHelp.chm");
    auto* help = window->findChild<QToolButton*>(QStringLiteral("cmdHelp"));
    ASSERT_NE(help, nullptr);
    // The button was clicked, and the pointer moved away while the command's message box
    // was up: the button was never told it left.
    help->setAttribute(Qt::WA_UnderMouse, true);
    // The middle of the window is away from the toolbar, so the real pointer agrees with the story
    // that it has left the button.
    QCursor::setPos(window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2)));
    // The action is triggered directly; a simulated click would send mouse events that could
    // change the flag by themselves.
    help->defaultAction()->trigger();
    // Confirms that the message really came up before the highlight is judged.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(help->underMouse());
}

TEST_F(MainWindowTest, NoBudgetOpenLeavesOnlyTheCommandsThatNeedNone)
{
    window->setMenu(false);

    // Right after start-up: never the budget commands, whatever is built.
    for (const char* name : {"mnu_bills", "mnu_billWizard", "mnu_budzetST", "mnu_tasks", "mnu_incomes", "mnu_outlays",
                             "mnu_olap", "mnu_przych", "mnu_incomesReal", "mnu_outlaysReal", "mnu_Schedule", "cmdBills",
                             "cmdPlIncomes", "cmdplOutlays", "cmdSpIncomes", "cmdSpOutlays"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
    // The others can be chosen as soon as their window exists.
    for (const char* name : {"mnu_open", "cmdOpen", "mnu_new", "mnu_fun", "mnu_subFun", "mnu_par", "mnu_parGroups",
                             "mnu_parToGroups", "mnu_par2", "mnu_units", "mnu_scheduleTemplate", "mnu_Import",
                             "mnu_close", "mnu_accounting", "mnu_code", "mnu_databasePath", "mnu_compactDatabase",
                             "mnu_backup", "mnu_restore", "mnu_columnsettings", "mnu_formats", "mnu_ReportColors",
                             "mnu_index", "cmdHelp", "mnu_about"}) {
        // The expected value is isBuilt() itself, so the test holds while windows are still being
        // added. Each name must be in the table, as the pointer is used unchecked.
        const MainCommand* c = findCommand(QString::fromLatin1(name));
        EXPECT_EQ(enabled(QString::fromLatin1(name)), isBuilt(*c)) << name;
    }
    // These must be enabled outright. The loop above alone would accept a disabled mnu_close if
    // isBuilt() said no.
    for (const char* name : {"mnu_close", "mnu_index", "cmdHelp", "mnu_about", "mnu_options", "mnu_changeSettings",
                             "mnu_versinoHistory"})
        EXPECT_TRUE(enabled(QString::fromLatin1(name))) << name;
}

TEST_F(MainWindowTest, AnOpenBudgetEnablesItsCommandsThatAreBuilt)
{
    // Going through false first makes the test see the change from no budget to an open one,
    // whatever state the window started in.
    window->setMenu(false);
    window->setMenu(true);
    for (const MainCommand& c : mainCommands()) {
        if (c.needsBudget) {
            // A command whose window is not built stays disabled even with a budget open.
            EXPECT_EQ(enabled(QString::fromLatin1(c.control)), isBuilt(c)) << c.control;
        }
    }
    // setMenu leaves the hidden customised-report command alone.
    EXPECT_FALSE(window->menu("mnu_customizedReports")->menuAction()->isVisible());
}

TEST_F(MainWindowTest, ClosingIsRefusedWhileTheUpdateComponentRuns)
{
    bool unloaded = false;
    QObject::connect(window.get(), &frmMain::unloaded, [&] { unloaded = true; });
    // Has to come before startMainCheck(), or the factory would supply the ordinary component, and
    // kit would stay null for the finish() call below.
    hang = true;
    window->updateLink().startMainCheck();
    ASSERT_TRUE(window->updateLink().isHeld());
    // The test itself disables the update menu here and enables it again after finish(), so
    // nothing is claimed about who does this in the running program.
    window->menu("mnu_refreshkit")->menuAction()->setEnabled(false);

    window->runCommand(QStringLiteral("mnu_close"));

    // A refusal has three signs: the message, no unloaded signal, and the wait panel still up.
    EXPECT_EQ(ui.lastText(), QStringLiteral("Nie można zamknąć programu dopóki jest uruchomiony moduł aktualizacyjny"));
    EXPECT_FALSE(unloaded);
    EXPECT_TRUE(window->waitPanel().isLoaded());

    // Ending the check takes the panel down, and the same command that was refused now closes the
    // window.
    kit->finish();
    window->menu("mnu_refreshkit")->menuAction()->setEnabled(true);
    EXPECT_FALSE(window->waitPanel().isLoaded());
    window->runCommand(QStringLiteral("mnu_close"));
    EXPECT_TRUE(unloaded);
}

TEST_F(MainWindowTest, LoadingWaitsForTheVersionCheckAndThenEnablesUpdates)
{
    // The flag is off, so the ordinary component is used and its check is over by the time this
    // call returns; the states below are read without further waiting.
    window->MDIForm_Load();
    EXPECT_NE(window->fakeMenuForm(), nullptr);
    EXPECT_FALSE(window->fakeMenuForm()->isVisible());
    EXPECT_FALSE(window->updateRunning());
    EXPECT_FALSE(window->waitPanel().isLoaded());
    EXPECT_FALSE(enabled(QStringLiteral("mnu_bills")));
}

TEST_F(MainWindowTest, ClosingEveryWindowLeavesThePanelAndTheHolder)
{
    window->MDIForm_Load();
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("frmBills"));
    // A QPointer, so that the deletion of the subwindow can be seen as null afterwards.
    QPointer<QMdiSubWindow> sub = window->mdiArea()->addSubWindow(child);
    sub->show();
    // The panel is down after loading, so it is given a text first; otherwise there would be
    // nothing for closeAllwindows() to spare.
    window->waitPanel().setText(QStringLiteral("Proszę czekać"));

    window->closeAllwindows();
    // Objects released with deleteLater() are destroyed only when their event is delivered, and no
    // event loop runs here, so the deferred deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(window->waitPanel().isLoaded());
    EXPECT_NE(window->fakeMenuForm(), nullptr);
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileWithTheDesktopsViewer)
{
    app.helpFile = env.programFolder() + QStringLiteral("/wtHelp.chm");
    {
        // The inner block closes the file before the command looks for it. It only has to exist,
        // as the catcher records the URL and does not open the file.
        QFile help(app.helpFile);
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("ITSF");
    }
    UrlCatcher catcher;
    // From here on file URLs go to the catcher instead of the desktop's viewer.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");

    window->runCommand(QStringLiteral("cmdHelp"));
    window->runCommand(QStringLiteral("mnu_index"));

    // The handler is global to the process and points to a local object, so it is removed before
    // the ASSERT, which could leave the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The button and the menu item must each open the file once; the exact count also protects the
    // indexing below.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(app.helpFile));
    EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile(app.helpFile));
}

TEST_F(MainWindowTest, HelpWithoutItsFileOrAViewerSaysSoNamingTheFile)
{
    app.helpFile = env.programFolder() + QStringLiteral("/wtHelp.chm");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    window->runCommand(QStringLiteral("mnu_index"));
    window->runCommand(QStringLiteral("cmdHelp"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // With the file missing, nothing may be passed to the desktop at all; both commands stop at
    // the message.
    EXPECT_TRUE(catcher.urls.empty());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Nie znaleziono pliku pomocy wtHelp.chm, którego program szuka w swoim folderze %1; "
                             "plik pomocy pochodzi spoza programu i nie jest z nim dostarczany.")
                  .arg(QDir::toNativeSeparators(env.programFolder())));
    EXPECT_EQ(ui.messages[1].text, ui.messages[0].text);

    {
        // An empty file is enough: from now on the file is found, so the next failure can come
        // only from opening it.
        QFile help(app.helpFile);
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    }
    // The opener is passed in and returns false, as when the desktop has no program for the file,
    // which leads to the second message.
    help::showHelp(app.helpFile, [](const QUrl&) { return false; });
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].text, QStringLiteral("Nie można otworzyć pliku pomocy:\r\n") +
                                       QDir::toNativeSeparators(app.helpFile) +
                                       QStringLiteral("\r\nNa tym komputerze nie ma programu, który wyświetla pliki "
                                                      "tego rodzaju."));
}

TEST_F(MainWindowTest, TheAboutBoxShowsTheVersionUntilClicked)
{
    app.appLoaded = true;
    // A marker value: showing the box with the program already loaded must leave it as it is,
    // which is checked right after the command.
    app.tableParagraphs = QStringLiteral("paragraphs5");
    window->runCommand(QStringLiteral("mnu_about"));
    EXPECT_EQ(app.tableParagraphs, QStringLiteral("paragraphs5"));
    // The box is a top-level window, not a child of the main one, so it is searched for among all
    // of them by object name and visibility.
    QWidget* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmSplash" && w->isVisible())
            about = w;
    ASSERT_NE(about, nullptr);
    auto* version = about->findChild<QLabel*>(QStringLiteral("lblVersion"));
    ASSERT_NE(version, nullptr);
    // Only the beginning is compared, so the last part of the version may change without breaking
    // the test.
    EXPECT_TRUE(version->text().startsWith(QStringLiteral("Wersja: 4.0.")));
    about->close();
}

TEST_F(MainWindowTest, EngineHooksReachTheWindow)
{
    // The engine reaches the window only through these hooks, so each one is checked to be set
    // before it is called.
    ASSERT_TRUE(bool(app.windows.setMenu));
    app.windows.setMenu(false);
    EXPECT_FALSE(enabled(QStringLiteral("cmdBills")));
    ASSERT_TRUE(bool(app.windows.setCaption));
    app.windows.setCaption(frmMain::captionFor(QStringLiteral("Budżet 2012")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wintaro 4.0, - Budżet 2012"));
    ASSERT_TRUE(bool(app.windows.showUnitEntryOptions));
    app.windows.showUnitEntryOptions(7, JetDate::fromDate(QDate(2005, 3, 3)), QStringLiteral("12/2005"));
    // The form is looked up as a child of the main window, which shows that the hook opened it
    // there; the id 7 and the number "12/2005" must arrive unchanged.
    const auto* options = window->findChild<frmUnitEntryOptions*>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->billId, 7);
    EXPECT_EQ(options->billNumber, QStringLiteral("12/2005"));
}

}  // namespace

#include "maincommands_test.moc"
