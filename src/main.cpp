#include "library/AppState.h"
#include "library/ErrorDialog.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Polish.h"
#include "platform/ui/WindowTitles.h"
#include "shell/ProgramIcon.h"
#include "shell/ProgramVersion.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace {

// For the test that starts the built program: when set, the main window is closed, with
// all its closing work, this many milliseconds after it has loaded. Nothing else reads it.
int quitAfterLoadMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("WINTARO_TEST_QUIT_AFTER_LOAD_MS", &ok);
    return ok && ms >= 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    ui::preparePolishEnvironment();
    QApplication qapp(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("tervolin"));
    QCoreApplication::setApplicationName(QStringLiteral("wintaro"));
    QCoreApplication::setApplicationVersion(programVersion::text());
    ui::installPolish();
    ui::installEnterKey();
    ui::installWindowRules();
    QApplication::setWindowIcon(programIcon());
    // The program ends when the main window has done its closing work, not when the
    // start-up window or a message box happens to be the last window to close.
    qapp.setQuitOnLastWindowClosed(false);

    AppState app;
    app.programFolder = QCoreApplication::applicationDirPath();
    app.userFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(app.userFolder);
    errortrap::setLogFolder(app.userFolder);

    ErrorDialog errorDialog(app);
    errorDialog.install();

    std::unique_ptr<frmMain> mainWindow;
    // The start-up window goes when it closes: it is a window like any other for the
    // commands that close every window but the main one.
    auto* splash = new frmSplash(app, [&] {
        mainWindow = std::make_unique<frmMain>(app);
        QObject::connect(mainWindow.get(), &frmMain::unloaded, &qapp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        mainWindow->MDIForm_Load();
        if (const int ms = quitAfterLoadMs(); ms >= 0)
            QTimer::singleShot(ms, mainWindow.get(), [w = mainWindow.get()] { w->close(); });
    });
    splash->setAttribute(Qt::WA_DeleteOnClose);

    switch (splash->startUp()) {
    case StartupResult::Loaded:
        break;
    case StartupResult::Restarting:
        return 0;
    case StartupResult::MissingFile:
    case StartupResult::UnusableFile:
    case StartupResult::Abandoned:
        return 1;
    }
    const int rc = qapp.exec();
    mainWindow.reset();
    return rc;
}
