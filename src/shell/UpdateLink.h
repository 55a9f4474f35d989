#pragma once

#include "shell/refreshKit.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace errortrap {
class Procedure;
}

class QLabel;
class QProgressBar;
class WaitPanel;
struct AppState;

// How the program drives the update component: its own check at start-up, the version
// check when the main window loads, and the three commands of the menu "Aktualizacje".
// The component is created for each use and released when it is over.
class UpdateLink : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<refreshKit*()>;

    // The update database lies in the folder of the data files the state names at the
    // moment of each use.
    explicit UpdateLink(const AppState& app, Factory factory = {});
    ~UpdateLink() override;

    // The data folder, one separator, "update".
    static QString updateDatabasePath(const QString& dataFilePath);

    // Set by the window that uses the link.
    std::function<void(bool)> setMenuEnabled;          // the menu "Aktualizacje"
    std::function<void()> closeWindows;                // before a restart: every window goes
    std::function<void(const QString&)> startProgram;  // the loader's command line
    WaitPanel* waitPanel = nullptr;

    // Set when the component asked for a restart; the program then ends.
    bool restarting = false;

    // The start-up window's check; errors go to the error dialog. Returns false when the
    // component restarted the program. status shows a text in the start-up window.
    bool checkUpdateDatabase(const std::function<void(const QString&)>& status);

    // The main window's check: brings up the wait panel in its update look and starts the
    // component's version check; waitWhileHeld() then waits for its end.
    void startMainCheck();
    void waitWhileHeld(int sleepMs);
    bool isHeld() const { return !appX.isNull(); }
    void release();

    void mnu_options_Click();
    void mnu_changeSettings_Click();
    void mnu_versinoHistory_Click();

    // The receiver of the component's progress texts while the main window's check runs.
    std::function<void(const QString&)> messageLabel;

    static void startDetached(const QString& commandLine);

private:
    refreshKit* create(bool mainWindowEvents);
    void prepare(bool withProgramFolder);
    // The kit made for the start-up (or the main window's) check, pointed at the program and
    // its update database, and the database opened: false when either is missing.
    bool openKit(errortrap::Procedure& proc, bool mainWindow);
    // The two menu commands that open one of the component's own windows.
    void showComponentWindow(const char* procedure, bool withProgramFolder, void (refreshKit::*show)());
    void appX_destroyObject();
    void appX_restartApp(const QString& LoaderPar);
    void appX_sendMessage(const QString& sMessage, qint16 percent);

    const AppState& app_;
    Factory factory_;
    QPointer<refreshKit> appX;
};

// A receiver of the component's events for a window that shows the progress in a label and
// a progress bar of its own.
class mdUpdate : public QObject {
    Q_OBJECT
public:
    explicit mdUpdate(refreshKit* component, QObject* parent = nullptr);
    ~mdUpdate() override;

    bool exiting = false;
    QLabel* msgLbl = nullptr;
    QProgressBar* pBar = nullptr;
    // The restart: the caller closes every window and ends the program; mdUpdate starts
    // the named program in between.
    std::function<void()> closeWindows;
    std::function<void(const QString&)> startProgram;
    std::function<void()> endProgram;

    refreshKit* component() const { return appX; }

private:
    void release();

    QPointer<refreshKit> appX;
};
