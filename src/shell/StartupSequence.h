#pragma once

#include "shell/UpdateLink.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

struct AppState;

enum class StartupResult {
    Loaded,      // everything loaded: the main window comes next
    MissingFile, // data.dat or docs.dat is missing; the program ends
    UnusableFile, // data.dat or docs.dat is another program's, damaged or not writable; the program ends
    Restarting,  // the update component restarted the program; this run ends
    Abandoned    // a step failed and the user chose to leave the start-up
};

// The work of the start-up window's first showing, without the window: settings, paths,
// both connections, the run counter, the session number, the owner's data, the update
// component's own check, the schema upgrade, the dictionaries and the report settings.
class StartupSequence {
public:
    explicit StartupSequence(AppState& app);

    // What the start-up window lends.
    std::function<void(const QString&)> setStatus;  // its progress text
    std::function<void()> yieldOnce;                // lets the window paint
    std::function<void()> closeWindow;              // a restart: the window goes first
    std::function<void(const QString&)> startProgram;
    UpdateLink::Factory updateFactory;

    StartupResult run();

    // The value of showGdiMessage read at start-up.
    const QString& showGdiMessage() const { return showGdiMessage_; }
    // The busy pointer shown while loading stays until the window closes.
    void restorePointer();

    // The pieces, for the window and for tests.
    static void chooseStartupTables(AppState& app, const QDate& today);
    static QString inFolder(const QString& folder, const QString& name);  // exactly one separator
    static QString folderOf(const QString& filePath);                     // up to the last separator
    static QString missingFileMessage(const QString& path);
    // Why the files of databasePaths cannot be used (another program's, damaged, not
    // writable), with what the user can do; empty when they can.
    QString unusableFilesMessage() const;
    static std::int32_t drawSessionId();
    // How long the window still stays up after a load that took elapsedMs.
    static int waitIntervalMs(qint64 elapsedMs);
    // The warning about a screen of 15 bits of colour or fewer; Cancel stores "0".
    static QString colourDepthMessage(int depth);
    static void colourDepthWarning(int depth, QString& showGdiMessage);
    static void loadOwnerData(AppState& app);

private:
    void readMargins();
    void buildPaths(const QString& dataPath);

    AppState& app_;
    QString showGdiMessage_;
    bool busy_ = false;
};
