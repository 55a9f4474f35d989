/*
 * Drives a refreshKit component from creation to release: a factory makes it, prepare() points it
 * at its folders, its database is opened, and then it checks, updates or shows a window. The
 * shared state is appX: while it is set a use is under way, and it becomes null on release() or
 * when the component is destroyed. Control comes back through the component's signals, which may
 * arrive inside a call made here, so several steps test appX again. A restart closes the windows,
 * lets go of the component and then starts the loader. mdUpdate answers the same signals for a
 * window with its own label and bar.
 */
#include "shell/UpdateLink.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "shell/ProgramVersion.h"
#include "widgets/WaitPanel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QProcess>
#include <QThread>

namespace {

const QString CannotOpenAtStartup = QStringLiteral("Nie można otworzyć bazy aktualizacyjnej.");
const QString CannotOpenForCommand = QStringLiteral(
    "Nie można otworzyć bazy aktualizacji ponieważ jest ona niedostępna lub otworzona w trybie wyłączności przez "
    "innego użytkownika");

// The receiver stops listening at once; the component may still be inside the call that
// raised the event, so it goes later.
void releaseKit(QPointer<refreshKit>& appX, QObject* receiver)
{
    if (!appX)
        return;
    // appX is the owner's own pointer, so a copy is taken before clearing it. From then on
    // isHeld() is false, although the object itself lives until the event loop carries out the
    // deferred deletion.
    refreshKit* kit = appX;
    appX = nullptr;
    kit->disconnect(receiver);
    kit->deleteLater();
}

}  // namespace

UpdateLink::UpdateLink(const AppState& app, Factory factory) : app_(app), factory_(std::move(factory))
{
    // Calling an empty std::function throws, so create() depends on a factory being set here.
    if (!factory_)
        factory_ = [] { return new FolderRefreshKit; };
    startProgram = &UpdateLink::startDetached;
}

UpdateLink::~UpdateLink()
{
    // Deletes at once, so no event loop has to run again. A component released earlier is not
    // touched here: appX is null by then.
    if (appX)
        delete appX.data();
}

QString UpdateLink::updateDatabasePath(const QString& dataFilePath)
{
    // The path must use forward slashes. "C:/dane/data.dat" gives "C:/dane/" and so
    // "C:/dane/update"; for "data.dat" lastIndexOf returns -1, left(0) is empty and the result is
    // plain "update".
    QString folder = dataFilePath.left(dataFilePath.lastIndexOf(u'/') + 1);
    // A bare file name has no folder; the update database is then beside it, never in
    // the root folder.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("update");
}

void UpdateLink::startDetached(const QString& commandLine)
{
    // Split here and started without a shell, so that the text is never interpreted.
    QStringList args = QProcess::splitCommand(commandLine);
    // A blank command line splits into an empty list, on which takeFirst() must not be called.
    if (args.isEmpty())
        return;
    // takeFirst() also removes the program from args: "loader.exe /a b" starts loader.exe with the
    // arguments "/a" and "b".
    const QString program = args.takeFirst();
    QProcess::startDetached(program, args);
}

refreshKit* UpdateLink::create(bool mainWindowEvents)
{
    // At most one component is held. Without this, a second use would overwrite appX and lose the
    // first one with its signals still connected.
    release();
    appX = factory_();
    connect(appX, &refreshKit::restartApp, this, &UpdateLink::appX_restartApp);
    // Callers that pass false do not hear destroyObject, so they have to call release() themselves
    // when they are done.
    if (mainWindowEvents) {
        connect(appX, &refreshKit::destroyObject, this, &UpdateLink::appX_destroyObject);
        connect(appX, &refreshKit::sendMessage, this, &UpdateLink::appX_sendMessage);
    }
    return appX;
}

void UpdateLink::release()
{
    releaseKit(appX, this);
}

// Needs a component in appX; callers test for it after create().
void UpdateLink::prepare(bool withProgramFolder)
{
    if (withProgramFolder)
        appX->setProgramFolder(app_.programFolder);
    appX->setUpdateDatabasePath(updateDatabasePath(app_.databasePaths[0]));
}

bool UpdateLink::openKit(errortrap::Procedure& proc, bool mainWindow)
{
    // The main window's check runs behind the clerk's back: its errors never reach the dialog.
    auto step = [&](int line, const auto& f) { return mainWindow ? proc.quietStep(line, f) : proc.step(line, f); };
    // Stays false when a step fails before the assignment, so a failure counts as not opened. The
    // component may still be held after a false result, and both callers then release it.
    bool opened = false;
    step(10, [&] { create(mainWindow); });
    if (!appX)
        return false;
    step(20, [&] { prepare(true); });
    step(30, [&] { opened = appX->openUpdateDatabase(); });
    return opened;
}

bool UpdateLink::checkUpdateDatabase(const std::function<void(const QString&)>& status)
{
    errortrap::Procedure proc("frmSplash.frm", "Sub checkUpdateDatabase");
    proc.run([&] {
        const bool opened = openKit(proc, false);
        if (!appX)
            return;
        if (!opened) {
            proc.step(40, [&] {
                // No update database at all is no update to install; only one that is
                // there and cannot be opened (damaged, locked) is worth saying.
                if (status && QFileInfo::exists(updateDatabasePath(app_.databasePaths[0])))
                    status(CannotOpenAtStartup);
                release();
            });
            return;
        }
        proc.step(50, [&] { appX->setProgramVersion(programVersion::number()); });
        // A signal raised during the previous step may have released the component, so appX is
        // tested again before the update.
        proc.step(60, [&] {
            if (appX)
                appX->updateFromDatabase();
        });
        proc.step(70, [&] { release(); });
    });
    // Covers the ways out that skipped the release above; when appX is already null it does
    // nothing.
    release();
    return !restarting;
}

void UpdateLink::startMainCheck()
{
    errortrap::Procedure proc("frmMain.frm", "Sub checkVersion");
    proc.run([&] {
        // Releasing after a failure makes a following waitWhileHeld() return at once. After a
        // success the component stays held until destroyObject or restartApp arrives.
        if (!openKit(proc, true)) {
            release();
            return;
        }
        proc.quietStep(40, [&] {
            if (waitPanel) {
                waitPanel->setMode(QStringLiteral("update"));
                waitPanel->show();
                // The lambda keeps the bare panel pointer, so the panel must live as long as
                // progress texts can arrive.
                messageLabel = [panel = waitPanel](const QString& text) { panel->setText(text); };
            }
        });
        proc.quietStep(50, [&] { appX->setProgramVersion(programVersion::number()); });
        proc.quietStep(60, [&] { appX->startVersionCheck(); });
    });
}

void UpdateLink::waitWhileHeld(int sleepMs)
{
    while (isHeld()) {
        // Events have to be handled here, since the component is let go in handlers that may only
        // run from the event loop; sleeping alone could wait forever.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Spares a last sleep when the events just handled ended the use.
        if (!isHeld())
            break;
        QThread::msleep(sleepMs);
    }
}

void UpdateLink::appX_destroyObject()
{
    errortrap::Procedure proc("frmMain.frm", "Sub appX_destroyObject");
    proc.run([&] {
        proc.quietStep(10, [&] {
            if (waitPanel)
                waitPanel->unload();
        });
        // Clearing appX is what ends waitWhileHeld().
        proc.quietStep(20, [&] { release(); });
    });
}

void UpdateLink::appX_restartApp(const QString& LoaderPar)
{
    errortrap::Procedure proc("frmMain.frm", "Sub appX_restartApp");
    proc.run([&] {
        // Set before anything else, so that code resuming after the signal sees it:
        // checkUpdateDatabase() then returns false and mnu_options_Click() leaves the menu
        // disabled.
        restarting = true;
        proc.quietStep(10, [&] {
            if (closeWindows)
                closeWindows();
        });
        proc.quietStep(20, [&] { release(); });
        // LoaderPar may refer to text owned by the component; it is still usable after release()
        // because the deletion is deferred.
        proc.quietStep(30, [&] {
            if (startProgram)
                startProgram(LoaderPar);
        });
    });
}

// The percentage is ignored, as only a text receiver exists here; with no receiver set the text is
// dropped.
void UpdateLink::appX_sendMessage(const QString& sMessage, qint16)
{
    errortrap::Procedure proc("frmMain.frm", "Sub appX_sendMessage");
    proc.run([&] {
        proc.quietStep(10, [&] {
            if (messageLabel)
                messageLabel(sMessage);
        });
    });
}

void UpdateLink::mnu_options_Click()
{
    errortrap::Procedure proc("frmMain.frm", "Sub mnu_options_Click");
    proc.run([&] {
        bool opened = false;
        {
            // The inner block ends before the wait below, so the busy pointer is not kept up while
            // the component works.
            ui::BusyPointer busy;
            proc.quietStep(10, [&] {
                if (setMenuEnabled)
                    setMenuEnabled(false);
            });
            proc.quietStep(20, [&] { create(true); });
            if (appX) {
                proc.quietStep(30, [&] { prepare(true); });
                proc.quietStep(40, [&] { opened = appX->openUpdateDatabase(); });
            }
            if (opened) {
                proc.quietStep(50, [&] { appX->setProgramVersion(programVersion::number()); });
                proc.quietStep(60, [&] { appX->checkServerVersion(); });
                // The check may have ended the use through destroyObject or restartApp, both of
                // which clear appX; runUpdate would then have no component to run on.
                if (!isHeld()) {
                    if (!restarting && setMenuEnabled)
                        setMenuEnabled(true);
                    return;
                }
                proc.quietStep(70, [&] {
                    QVariant value;
                    appX->runUpdate(value);
                });
            } else {
                // Nothing would ever release a component that could not open its database.
                release();
            }
        }
        // Returns at once if the database did not open, because release() has already cleared
        // appX.
        waitWhileHeld(25);
        if (!restarting && setMenuEnabled)
            setMenuEnabled(true);
    });
}

void UpdateLink::mnu_changeSettings_Click()
{
    showComponentWindow("Sub mnu_changeSettings_Click", false, &refreshKit::showOptions);
}

void UpdateLink::mnu_versinoHistory_Click()
{
    showComponentWindow("Sub mnu_versinoHistory_Click", true, &refreshKit::showVersionHistory);
}

// The member pointer selects which window opens, so both commands share the same create, prepare,
// open and release steps.
void UpdateLink::showComponentWindow(const char* procedure, bool withProgramFolder, void (refreshKit::*show)())
{
    errortrap::Procedure proc("frmMain.frm", procedure);
    proc.run([&] {
        bool opened = false;
        proc.quietStep(10, [&] { create(false); });
        if (!appX)
            return;
        proc.quietStep(20, [&] { prepare(withProgramFolder); });
        proc.quietStep(30, [&] { opened = appX->openUpdateDatabase(); });
        if (!opened)
            ui::msgBox(CannotOpenForCommand);
        else
            proc.quietStep(40, [&] { (appX->*show)(); });
        release();
    });
}

// Takes over the component, which must not be null: release() or the destructor deletes it.
mdUpdate::mdUpdate(refreshKit* component, QObject* parent) : QObject(parent), appX(component)
{
    startProgram = &UpdateLink::startDetached;
    // Errors in these handlers are ignored: they are the component's events.
    connect(component, &refreshKit::destroyObject, this, [this] {
        exiting = true;
        release();
    });
    connect(component, &refreshKit::restartApp, this, [this](const QString& LoaderPar) {
        errortrap::Procedure proc("mdUpdate.cls", "Sub appX_restartApp");
        proc.run([&] {
            proc.quietStep(10, [&] {
                if (closeWindows)
                    closeWindows();
            });
            proc.quietStep(20, [&] { release(); });
            proc.quietStep(30, [&] {
                if (startProgram)
                    startProgram(LoaderPar);
            });
            // Comes last, because the loader has to be started before the program ends.
            proc.quietStep(40, [&] {
                if (endProgram)
                    endProgram();
            });
        });
    });
    connect(component, &refreshKit::sendMessage, this, [this](const QString& sMessage, qint16 percent) {
        errortrap::Procedure proc("mdUpdate.cls", "Sub appX_sendMessage");
        proc.run([&] {
            proc.quietStep(10, [&] {
                if (msgLbl) {
                    msgLbl->setText(sMessage);
                    // Paints immediately; a plain update would wait for the event loop while the
                    // component is busy.
                    msgLbl->repaint();
                }
            });
            proc.quietStep(20, [&] {
                // A percentage of -1 leaves the bar as it was, while 40 shows the bar and sets it
                // to 40.
                if (pBar && percent != -1) {
                    pBar->setVisible(true);
                    pBar->setValue(percent);
                    pBar->repaint();
                }
            });
            proc.quietStep(30, [&] { QCoreApplication::processEvents(); });
        });
    });
}

mdUpdate::~mdUpdate()
{
    if (appX)
        delete appX.data();
}

void mdUpdate::release()
{
    releaseKit(appX, this);
}
