/*
 * Exercises how the program finds, checks and installs a newer version of itself, from the shared
 * update folder or from a server folder, and how it restarts afterwards. Most tests lay out
 * folders and manifests, give UpdateLink a factory that makes a RecordingKit, run one entry point,
 * then compare the ordered call log, the texts shown and the bytes in the program folder.
 * RecordingKit hands calls on to a real FolderRefreshKit and hands its events back, so files are
 * really checked and copied. Log, folders and started commands belong to the fixture, so tests
 * that loop over cases clear the log between rounds. The tests at the end drive mdUpdate alone,
 * with a component whose events they raise by hand.
 */
#include "QuietKit.h"
#include "ShellFixture.h"

#include "shell/ProgramVersion.h"
#include "shell/StartupSequence.h"
#include "shell/UpdateLink.h"
#include "widgets/WaitPanel.h"
#include "shell/refreshKit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QLabel>
#include <QProgressBar>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QMap>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Our component with every call and event written down, in order.
class RecordingKit : public refreshKit {
public:
    // The log is held by reference and belongs to the fixture, so a test can read it whatever has
    // become of the kit by then.
    explicit RecordingKit(QStringList& log) : log_(log)
    {
        // Fixes the command of a restart, so tests can compare it whole. The inner quotation marks
        // are part of the command and come back in the restartApp event and in started.
        inner.setLoaderCommand(QStringLiteral("\"/opt/wintaro/wintaro\""));
        // Events are logged before they are emitted again. The other way round, calls the receiver
        // makes in answer would stand in the log ahead of the event that caused them.
        connect(&inner, &refreshKit::destroyObject, this, [this] {
            log_ << QStringLiteral("event destroyObject");
            emit destroyObject();
        });
        connect(&inner, &refreshKit::restartApp, this, [this](const QString& p) {
            log_ << QStringLiteral("event restartApp ") + p;
            emit restartApp(p);
        });
        // Text and percentage are left out of the entry, so the expected call lists depend on the
        // number and place of messages and not on their wording. Texts are checked through the
        // panel.
        connect(&inner, &refreshKit::sendMessage, this, [this](const QString& m, qint16 pc) {
            log_ << QStringLiteral("event sendMessage");
            emit sendMessage(m, pc);
        });
    }

    void setProgramFolder(const QString& f) override { log_ << QStringLiteral("setProgramFolder ") + f; inner.setProgramFolder(f); }
    void setUpdateDatabasePath(const QString& p) override { log_ << QStringLiteral("setUpdateDatabasePath ") + p; inner.setUpdateDatabasePath(p); }
    bool openUpdateDatabase() override
    {
        // Logged after the call, unlike the other methods, because the result is part of the
        // entry.
        const bool ok = inner.openUpdateDatabase();
        log_ << QStringLiteral("openUpdateDatabase ") + (ok ? QStringLiteral("true") : QStringLiteral("false"));
        return ok;
    }
    void setProgramVersion(std::int32_t v) override { log_ << QStringLiteral("setProgramVersion ") + QString::number(v); inner.setProgramVersion(v); }
    void updateFromDatabase() override { log_ << QStringLiteral("updateFromDatabase"); inner.updateFromDatabase(); }
    void startVersionCheck() override { log_ << QStringLiteral("startVersionCheck"); inner.startVersionCheck(); }
    bool checkServerVersion() override { log_ << QStringLiteral("checkServerVersion"); return inner.checkServerVersion(); }
    // Logging first keeps the events raised during the update behind their cause: runUpdate, then
    // event restartApp.
    void runUpdate(QVariant& v) override { log_ << QStringLiteral("runUpdate"); inner.runUpdate(v); }
    void showOptions() override { log_ << QStringLiteral("showOptions"); inner.showOptions(); }
    void showVersionHistory() override { log_ << QStringLiteral("showVersionHistory"); inner.showVersionHistory(); }

    // The component that does the work. It is a member, so it ends together with the recorder that
    // listens to it.
    FolderRefreshKit inner;

private:
    QStringList& log_;
};

// Stands in for the wait panel without a window: it notes the calls in order and answers isLoaded
// and text from what it was told.
class RecordingPanel : public WaitPanel {
public:
    void setMode(const QString& r) override { log << QStringLiteral("mode ") + r; }
    // Setting a text loads the panel just as show does, so isLoaded answers true after either of
    // them until unload.
    void setText(const QString& t) override { text_ = t; loaded = true; log << QStringLiteral("text ") + t; }
    void show() override { loaded = true; log << QStringLiteral("show"); }
    void unload() override { loaded = false; log << QStringLiteral("unload"); }
    bool isLoaded() const override { return loaded; }
    QString text() const override { return text_; }

    QStringList log;
    bool loaded = false;

private:
    QString text_;
};

// The folder must exist already, and an existing file is replaced whole. A failed ASSERT leaves
// this helper but not the calling test. The file is closed on return, so the component can read
// the full content.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Lays out the folders of an update and gathers what the program did with them. The helpers are
// public because the functions in badCopies call them from outside the class.
class UpdateLinkTest : public ShellFixture {
public:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The update folder is worked out from the path of a data file, as that file's folder plus
        // /update. This path must therefore lie in the data folder for updateFolder below to
        // match.
        app.databasePaths[0] = env.path(QStringLiteral("data.dat"));
        // Just the path is set here. Until a test calls makeUpdateDatabase or makeVersion there is
        // no such folder, which is the case of a program without an update database.
        updateFolder = env.dataFolder() + QStringLiteral("/update");
        serverFolder = env.dataFolder() + QStringLiteral("/server");
    }

    UpdateLink::Factory factory()
    {
        // Makes a new kit on each call and keeps no pointer to it, so the receiver has charge of
        // it. All the kits write to the same calls list, and the fixture must outlive the link
        // that uses the factory.
        return [this] { return new RecordingKit(calls); };
    }

    // An existing folder is enough to open as an update database, even an empty one. The server
    // folder is named in refreshkit.ini just when one is given; without it an ini already there
    // stays as it is.
    void makeUpdateDatabase(const QString& server = QString())
    {
        QDir().mkpath(updateFolder);
        if (!server.isEmpty()) {
            QSettings s(updateFolder + QStringLiteral("/refreshkit.ini"), QSettings::IniFormat);
            s.setValue(QStringLiteral("server/folder"), server);
        }
    }

    using Files = std::vector<std::pair<QString, QByteArray>>;

    // A version in a folder: its manifest, with the hash of every file, and the files.
    void makeVersion(const QString& folder, std::int32_t number, const Files& files)
    {
        QDir().mkpath(folder);
        QSettings s(folder + QStringLiteral("/version.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("version/number"), QString::number(number));
        // The name takes the last three digits of the number as the revision: 400256 % 1000 is
        // 256, which gives 4.0.256.
        s.setValue(QStringLiteral("version/name"), QStringLiteral("4.0.") + QString::number(number % 1000));
        QStringList names;
        for (const auto& [name, content] : files) {
            names << name;
            // The hash is taken from the content passed in, not read back from disk, so a file
            // overwritten later no longer fits its manifest. The bad copies rely on this.
            s.setValue(QStringLiteral("sha256/") + name,
                       QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
            writeFile(folder + u'/' + name, content);
        }
        // Written after the loop, when the list holds the names of all the files.
        s.setValue(QStringLiteral("version/files"), names);
        s.sync();
    }

    void makeVersion(const QString& folder, std::int32_t number, const QByteArray& content,
                     const QString& fileName = QStringLiteral("wintaro-tool"))
    {
        makeVersion(folder, number, Files{{fileName, content}});
    }

    void setManifestValue(const QString& folder, const QString& key, const QVariant& value)
    {
        QSettings s(folder + QStringLiteral("/version.ini"), QSettings::IniFormat);
        // An invalid QVariant removes the key, which is how a test makes a manifest without a
        // hash. An empty string would instead leave the key there with an empty value.
        if (value.isValid())
            s.setValue(key, value);
        else
            s.remove(key);
    }

    // Every file of the program folder, hidden ones too, with its bytes.
    QMap<QString, QByteArray> programFolderContents()
    {
        QMap<QString, QByteArray> contents;
        const QDir dir(env.programFolder());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile f(dir.filePath(name));
            // A file that cannot be read gets a marker, so that it differs from an empty file as
            // well as from a missing one when two snapshots are compared.
            contents.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
        return contents;
    }

    // Gives an empty array for a missing file too, so comparing with QByteArray() is how the tests
    // say that nothing was installed.
    QByteArray programFile(const QString& name = QStringLiteral("wintaro-tool"))
    {
        QFile f(env.programFolder() + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString updateFolder;
    QString serverFolder;
    QStringList calls;
    // Commands the program would have run to restart. Tests put a function that fills this list in
    // startProgram, so no process is started.
    std::vector<QString> started;
};

TEST(UpdateVersion, VersionNumberOfMajorMinorRevision)
{
    // The number is major * 100000 + minor * 1000 + revision: 4, 12, 7 gives 400000 + 12000 + 7 =
    // 412007. Versions compare as plain integers as long as the revision stays below 1000 and the
    // minor number below 100.
    EXPECT_EQ(programVersion::number(4, 0, 256), 400256);
    EXPECT_EQ(programVersion::number(4, 12, 7), 412007);
    EXPECT_EQ(programVersion::number(), 400000 + programVersion::minor * 1000 + programVersion::revision);
}

TEST(UpdateVersion, UpdateDatabaseLiesInTheDataFolderWithOneSeparator)
{
    EXPECT_EQ(UpdateLink::updateDatabasePath(QStringLiteral("/srv/dane/data.dat")), QStringLiteral("/srv/dane/update"));
    // The folder of /data.dat is the root, which already ends in a separator. Simply adding
    // /update to it would give //update.
    EXPECT_EQ(UpdateLink::updateDatabasePath(QStringLiteral("/data.dat")), QStringLiteral("/update"));
}

TEST_F(UpdateLinkTest, StartupCheckWithoutUpdateDatabaseGoesOnQuietly)
{
    UpdateLink l(app, factory());
    QString status;
    EXPECT_TRUE(l.checkUpdateDatabase([&](const QString& s) { status = s; }));

    // The calls end at the failed opening: no version is handed over and nothing is compared. True
    // still comes back, which tells startup to go on.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("setProgramFolder ") + env.programFolder(),
                                  QStringLiteral("setUpdateDatabasePath ") + updateFolder,
                                  QStringLiteral("openUpdateDatabase false")}));
    // A folder that is not there is no reason to trouble the user. The next test has the folder
    // but cannot open it, and there a status text is expected.
    EXPECT_EQ(status, QString());
    EXPECT_FALSE(l.isHeld());
}

TEST_F(UpdateLinkTest, StartupCheckOfAnUpdateDatabaseThatCannotBeOpenedSaysSoAndGoesOn)
{
    makeUpdateDatabase();
    // Another workstation is installing from it.
    QLockFile held(updateFolder + u'/' + FolderRefreshKit::LockFile);
    // Zero means the lock is taken at once or not at all. The lock lasts as long as held is in
    // scope, so it must be declared before the check and live through it.
    ASSERT_TRUE(held.tryLock(0));
    UpdateLink l(app, factory());
    QString status;
    EXPECT_TRUE(l.checkUpdateDatabase([&](const QString& s) { status = s; }));
    EXPECT_EQ(calls.back(), QStringLiteral("openUpdateDatabase false"));
    EXPECT_EQ(status, QStringLiteral("Nie można otworzyć bazy aktualizacyjnej."));
    EXPECT_FALSE(l.isHeld());
}

TEST(DeliveredUpdateDatabase, IsDeliveredEmptyBesideTheDataFiles)
{
    // Both the delivered folder and its counterpart in the build folder are checked. The filter
    // has no QDir::Hidden, so a hidden file in them does not count as content.
    for (const char* folder : {WINTARO_DELIVERED_DIR "/update", WINTARO_BUILD_DIR "/update"}) {
        const QDir update(QString::fromUtf8(folder));
        EXPECT_TRUE(update.exists()) << folder;
        EXPECT_TRUE(update.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << folder;
    }
}

TEST_F(UpdateLinkTest, StartupCheckUpdatesFromTheUpdateDatabase)
{
    makeUpdateDatabase();
    UpdateLink l(app, factory());
    EXPECT_TRUE(l.checkUpdateDatabase({}));

    // The program's own number has to be set before updateFromDatabase, because the package found
    // there is compared with it. Here there is no package, so startup goes on and the component is
    // released.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("setProgramFolder ") + env.programFolder(),
                                  QStringLiteral("setUpdateDatabasePath ") + updateFolder,
                                  QStringLiteral("openUpdateDatabase true"),
                                  QStringLiteral("setProgramVersion ") + QString::number(programVersion::number()),
                                  QStringLiteral("updateFromDatabase")}));
    EXPECT_FALSE(l.isHeld());
    EXPECT_FALSE(l.restarting);
}

TEST_F(UpdateLinkTest, NewerVersionInTheUpdateDatabaseIsInstalledAndRestarts)
{
    makeUpdateDatabase();
    makeVersion(updateFolder + QStringLiteral("/package"), programVersion::number() + 1, "new build");
    bool windowClosed = false;
    UpdateLink l(app, factory());
    l.closeWindows = [&] { windowClosed = true; };
    l.startProgram = [&](const QString& cmd) { started.push_back(cmd); };

    // False tells startup to stop, because a restart is under way. Compare the other startup
    // checks, which return true even when the opening or the installing fails.
    EXPECT_FALSE(l.checkUpdateDatabase({}));

    EXPECT_TRUE(l.restarting);
    EXPECT_TRUE(windowClosed);
    EXPECT_EQ(started, std::vector<QString>{QStringLiteral("\"/opt/wintaro/wintaro\"")});
    EXPECT_EQ(programFile(), QByteArray("new build"));
    // The restart is the last thing logged; no destroyObject event follows it.
    EXPECT_EQ(calls.last(), QStringLiteral("event restartApp \"/opt/wintaro/wintaro\""));
}

TEST_F(UpdateLinkTest, OlderOrEqualVersionInTheUpdateDatabaseChangesNothing)
{
    makeUpdateDatabase();
    // The package has exactly the running number, which is the boundary: one more is installed and
    // restarts the program, as the test before shows.
    makeVersion(updateFolder + QStringLiteral("/package"), programVersion::number(), "same build");
    UpdateLink l(app, factory());
    EXPECT_TRUE(l.checkUpdateDatabase({}));
    EXPECT_EQ(programFile(), QByteArray());
}

TEST_F(UpdateLinkTest, RestartDuringStartupSkipsTheUpgrade)
{
    // Startup opens a real database before the point examined here, so it gets a copy of the
    // delivered files and not just a path.
    app.databasePaths[0] = env.copyDelivered(QStringLiteral("data.dat"));
    env.copyDelivered(QStringLiteral("docs.dat"));
    RegistryHelper().write(QStringLiteral("dataPath"), app.databasePaths[0]);
    makeUpdateDatabase();
    makeVersion(updateFolder + QStringLiteral("/package"), programVersion::number() + 1, "new build");
    bool windowClosed = false;

    StartupSequence s(app);
    s.updateFactory = factory();
    s.closeWindow = [&] { windowClosed = true; };
    s.startProgram = [&](const QString& cmd) { started.push_back(cmd); };
    EXPECT_EQ(s.run(), StartupResult::Restarting);

    EXPECT_TRUE(windowClosed);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_FALSE(app.appLoaded);
    // The connection is open, yet the property DatabaseVersion is not there, which shows that the
    // run stopped before the upgrade recorded a version.
    EXPECT_TRUE(app.dataConnection
                    ->scalar(QStringLiteral("select prop_value from properties where prop_name='DatabaseVersion'"))
                    .isNull());
    // The busy state must be given back even when startup is cut short by a restart.
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(UpdateLinkTest, MainWindowCheckShowsProgressInTheUpdateLookAndEnds)
{
    makeUpdateDatabase(serverFolder);
    makeVersion(serverFolder, programVersion::number(), "same build");
    RecordingPanel panel;
    UpdateLink l(app, factory());
    l.waitPanel = &panel;
    QStringList messages;

    l.startMainCheck();
    // startMainCheck returns while the component is still at work. It is waitWhileHeld that lets
    // the check run on to its destroyObject event, so the log is compared in two stages.
    ASSERT_TRUE(l.isHeld());
    // The mode is set before the panel is shown, so it comes up in the update look at once.
    EXPECT_EQ(panel.log, (QStringList{QStringLiteral("mode update"), QStringLiteral("show")}));
    l.waitWhileHeld(1);

    EXPECT_EQ(calls, (QStringList{QStringLiteral("setProgramFolder ") + env.programFolder(),
                                  QStringLiteral("setUpdateDatabasePath ") + updateFolder,
                                  QStringLiteral("openUpdateDatabase true"),
                                  QStringLiteral("setProgramVersion ") + QString::number(programVersion::number()),
                                  QStringLiteral("startVersionCheck"), QStringLiteral("event sendMessage"),
                                  QStringLiteral("event sendMessage"), QStringLiteral("event destroyObject")}));
    // The kit sends two messages, so the log is searched for this text and not compared whole.
    EXPECT_TRUE(panel.log.contains(QStringLiteral("text Na serwerze nie ma nowszej wersji programu.")));
    EXPECT_EQ(panel.log.last(), QStringLiteral("unload"));
    EXPECT_FALSE(l.isHeld());
    // The outcome of the check at the main window goes to the panel; no message box may interrupt
    // the user. The menu command below answers with a message instead.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(UpdateLinkTest, MainWindowCheckWithoutUpdateDatabaseReleasesAtOnce)
{
    RecordingPanel panel;
    UpdateLink l(app, factory());
    l.waitPanel = &panel;
    l.startMainCheck();
    EXPECT_FALSE(l.isHeld());
    // The panel comes up after a successful opening, so without an update database it does not
    // even flash.
    EXPECT_TRUE(panel.log.isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("openUpdateDatabase false"));
}

TEST_F(UpdateLinkTest, CheckCommandInstallsANewerServerVersion)
{
    makeUpdateDatabase(serverFolder);
    makeVersion(serverFolder, programVersion::number() + 5, "server build");
    writeFile(serverFolder + QStringLiteral("/history.txt"), "4.0.5: poprawki");
    std::vector<bool> menuStates;
    UpdateLink l(app, factory());
    l.setMenuEnabled = [&](bool on) { menuStates.push_back(on); };
    l.startProgram = [&](const QString& cmd) { started.push_back(cmd); };
    // The answer must be ready beforehand, because the command asks, installs and raises the
    // restart before it returns.
    ui.answers = {ui::Answer::Yes};

    l.mnu_options_Click();

    QStringList expected{QStringLiteral("setProgramFolder ") + env.programFolder(),
                         QStringLiteral("setUpdateDatabasePath ") + updateFolder,
                         QStringLiteral("openUpdateDatabase true"),
                         QStringLiteral("setProgramVersion ") + QString::number(programVersion::number()),
                         QStringLiteral("checkServerVersion"), QStringLiteral("runUpdate"),
                         QStringLiteral("event restartApp \"/opt/wintaro/wintaro\"")};
    // The version goes from the server to the update database and the program folder within
    // runUpdate, and the restart event ends the list without a destroyObject event.
    EXPECT_EQ(calls, expected);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Na serwerze znajduje się nowsza wersja programu: ")));
    EXPECT_EQ(programFile(), QByteArray("server build"));
    // The other workstations find the version in the update database.
    EXPECT_TRUE(QFile::exists(updateFolder + QStringLiteral("/package/wintaro-tool")));
    EXPECT_TRUE(QFile::exists(updateFolder + QStringLiteral("/history.txt")));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(l.restarting);
    // The menu is switched off and stays off, since the program is about to end. When nothing
    // newer is found it is switched on again, so the next test expects false, then true.
    EXPECT_EQ(menuStates, std::vector<bool>{false});
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(UpdateLinkTest, CheckCommandWithNothingNewerSaysSo)
{
    makeUpdateDatabase(serverFolder);
    makeVersion(serverFolder, programVersion::number(), "same build");
    std::vector<bool> menuStates;
    UpdateLink l(app, factory());
    l.setMenuEnabled = [&](bool on) { menuStates.push_back(on); };

    l.mnu_options_Click();

    EXPECT_FALSE(calls.contains(QStringLiteral("runUpdate")));
    EXPECT_EQ(ui.lastText(), QStringLiteral("Na serwerze nie ma nowszej wersji programu."));
    EXPECT_EQ(menuStates, (std::vector<bool>{false, true}));
    EXPECT_FALSE(l.isHeld());
    EXPECT_EQ(programFile(), QByteArray());
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(UpdateLinkTest, CheckCommandDeclinedInstallsNothing)
{
    makeUpdateDatabase(serverFolder);
    makeVersion(serverFolder, programVersion::number() + 1, "server build");
    UpdateLink l(app, factory());
    ui.answers = {ui::Answer::No};
    l.mnu_options_Click();
    // Refusing the question releases the component without a runUpdate, so the link is free for
    // another check.
    EXPECT_EQ(calls.last(), QStringLiteral("event destroyObject"));
    EXPECT_EQ(programFile(), QByteArray());
    EXPECT_FALSE(l.restarting);
}

TEST_F(UpdateLinkTest, APackageNamingAPathOutsideTheProgramFolderIsRefused)
{
    makeUpdateDatabase(serverFolder);
    QDir().mkpath(serverFolder);
    {
        // The manifest is written by hand because makeVersion would also create the file it names.
        // The braces end the QSettings object, which puts the manifest on disk before the check
        // reads it.
        QSettings s(serverFolder + QStringLiteral("/version.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("version/number"), QString::number(programVersion::number() + 1));
        s.setValue(QStringLiteral("version/files"), QStringList{QStringLiteral("../escaped")});
    }
    // Seen from the server folder, ../escaped is this file in the data folder. It exists, so the
    // refusal comes from the name and not from a missing file.
    writeFile(env.dataFolder() + QStringLiteral("/escaped"), "x");
    UpdateLink l(app, factory());
    ui.answers = {ui::Answer::Yes};
    l.mnu_options_Click();
    // The list of files is judged while the server version is being read, before runUpdate. That
    // is why the user is told the server is unavailable and not that installing failed.
    EXPECT_FALSE(calls.contains(QStringLiteral("runUpdate")));
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Serwer aktualizacji jest niedostępny.")));
    EXPECT_TRUE(QDir(env.programFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(l.restarting);
}

// How a version's files can fail their check, and what the user is told.
struct BadCopy {
    const char* what;
    // Runs after makeVersion has written a good version into the folder, and damages one thing in
    // it.
    std::function<void(UpdateLinkTest&, const QString& folder)> spoil;
    // The reason that follows the general message that installing failed.
    QString detail;
};

// Shared by the server test and the package test, so both ways of installing must give the same
// reasons. A file that does not fit its hash, a missing hash and a malformed hash each have their
// own text.
const std::vector<BadCopy>& badCopies()
{
    static const std::vector<BadCopy> cases{
        {"file cut short",
         [](UpdateLinkTest&, const QString& folder) { writeFile(folder + QStringLiteral("/wintaro-tool"), "new bu"); },
         QStringLiteral("Plik wintaro-tool jest uszkodzony lub niekompletny.")},
        {"file replaced after the manifest",
         [](UpdateLinkTest&, const QString& folder) {
             writeFile(folder + QStringLiteral("/wintaro-tool"), "something else entirely");
         },
         QStringLiteral("Plik wintaro-tool jest uszkodzony lub niekompletny.")},
        {"no hash for the file",
         [](UpdateLinkTest& t, const QString& folder) {
             t.setManifestValue(folder, QStringLiteral("sha256/wintaro-tool"), QVariant());
         },
         QStringLiteral("Brak sumy kontrolnej pliku wintaro-tool w pliku version.ini.")},
        {"hash too short",
         [](UpdateLinkTest& t, const QString& folder) {
             // Eight hex digits, where a SHA-256 hash has 64.
             t.setManifestValue(folder, QStringLiteral("sha256/wintaro-tool"), QStringLiteral("0123abcd"));
         },
         QStringLiteral("Nieprawidłowa suma kontrolna pliku wintaro-tool w pliku version.ini.")},
        {"hash not hex",
         [](UpdateLinkTest& t, const QString& folder) {
             // The length is right and g is the first letter past the hex digits, so just the
             // check of the digits can refuse this one.
             t.setManifestValue(folder, QStringLiteral("sha256/wintaro-tool"), QString(64, u'g'));
         },
         QStringLiteral("Nieprawidłowa suma kontrolna pliku wintaro-tool w pliku version.ini.")},
    };
    return cases;
}

TEST_F(UpdateLinkTest, HashesAreCheckedCaseInsensitivelyByFileName)
{
    makeUpdateDatabase(serverFolder);
    makeVersion(serverFolder, programVersion::number() + 1, "server build");
    QSettings s(serverFolder + QStringLiteral("/version.ini"), QSettings::IniFormat);
    const QString hash = s.value(QStringLiteral("sha256/wintaro-tool")).toString();
    // The key is removed before the upper-case one is set, so that one spelling is left. The file
    // keeps its lower-case name and the digits change case too, so an exact comparison of either
    // would refuse the version.
    s.remove(QStringLiteral("sha256/wintaro-tool"));
    s.setValue(QStringLiteral("sha256/WINTARO-TOOL"), hash.toUpper());
    // The settings object is still alive while the command runs, so the changes are written out
    // now and not at the end of the test.
    s.sync();
    UpdateLink l(app, factory());
    l.startProgram = [&](const QString& cmd) { started.push_back(cmd); };
    ui.answers = {ui::Answer::Yes};
    l.mnu_options_Click();
    EXPECT_EQ(programFile(), QByteArray("server build"));
    EXPECT_TRUE(l.restarting);
}

TEST_F(UpdateLinkTest, AServerVersionFailingItsCheckIsRefusedWhole)
{
    writeFile(env.programFolder() + QStringLiteral("/wintaro-tool"), "old build");
    writeFile(env.programFolder() + QStringLiteral("/klas.dat"), "old klas");
    const auto before = programFolderContents();
    // The version the other workstations follow now stays what it was.
    makeVersion(updateFolder + QStringLiteral("/package"), programVersion::number(), "old build");

    int n = 0;
    for (const BadCopy& c : badCopies()) {
        SCOPED_TRACE(c.what);
        // Each case has its own server folder, named with a running number, so nothing damaged in
        // one round reaches the next. makeUpdateDatabase then points refreshkit.ini at it.
        const QString server = serverFolder + QString::number(++n);
        makeUpdateDatabase(server);
        // The good file first: a refusal must not leave it half-installed.
        makeVersion(server, programVersion::number() + 1,
                    Files{{QStringLiteral("klas.dat"), "new klas"}, {QStringLiteral("wintaro-tool"), "new build"}});
        c.spoil(*this, server);
        // The log and the messages are cleared for each round, but started is not: it has to stay
        // empty over all the cases.
        calls.clear();
        ui.messages.clear();
        ui.answers = {ui::Answer::Yes};
        UpdateLink l(app, factory());
        l.startProgram = [&](const QString& cmd) { started.push_back(cmd); };

        l.mnu_options_Click();

        // Unlike a bad file name, a bad hash comes to light during runUpdate, after the user has
        // agreed.
        EXPECT_TRUE(calls.contains(QStringLiteral("runUpdate")));
        EXPECT_EQ(calls.last(), QStringLiteral("event destroyObject"));
        EXPECT_EQ(ui.lastText(), QStringLiteral("Nie udało się zainstalować nowej wersji programu.\r\n") + c.detail);
        // The whole folder is compared, so a new klas.dat, which is intact and comes first in the
        // list, or a stray temporary file would fail the test.
        EXPECT_EQ(programFolderContents(), before);
        EXPECT_FALSE(QFileInfo::exists(updateFolder + QStringLiteral("/package.new")));
        // The package that other workstations install from must still be the old one. A server
        // version that fails its check may not replace it.
        EXPECT_EQ(FolderRefreshKit::readManifest(updateFolder + QStringLiteral("/package")).number,
                  programVersion::number());
        EXPECT_TRUE(started.empty());
        EXPECT_FALSE(l.restarting);
        EXPECT_FALSE(l.isHeld());
    }
}

TEST_F(UpdateLinkTest, AWorkstationFollowingChecksThePackageToo)
{
    writeFile(env.programFolder() + QStringLiteral("/wintaro-tool"), "old build");
    writeFile(env.programFolder() + QStringLiteral("/klas.dat"), "old klas");
    const auto before = programFolderContents();
    makeUpdateDatabase();
    const QString package = updateFolder + QStringLiteral("/package");

    for (const BadCopy& c : badCopies()) {
        SCOPED_TRACE(c.what);
        // Clears the package damaged in the last round, so the next case starts from a complete
        // version with one fault of its own.
        QDir(package).removeRecursively();
        makeVersion(package, programVersion::number() + 1,
                    Files{{QStringLiteral("klas.dat"), "new klas"}, {QStringLiteral("wintaro-tool"), "new build"}});
        c.spoil(*this, package);
        calls.clear();
        errors.clear();
        UpdateLink l(app, factory());
        l.startProgram = [&](const QString& cmd) { started.push_back(cmd); };

        // A package that fails its check does not stop startup: the program goes on in the version
        // it has.
        EXPECT_TRUE(l.checkUpdateDatabase({}));

        ASSERT_EQ(errors.size(), 1u);
        // At startup the failure goes to the error log and not to a message box, with a space
        // before the reason where the message box has a line break.
        EXPECT_EQ(errors[0].description,
                  QStringLiteral("Nie udało się zainstalować nowej wersji programu. ") + c.detail);
        EXPECT_EQ(programFolderContents(), before);
        EXPECT_FALSE(calls.join(u'|').contains(QStringLiteral("restartApp")));
        EXPECT_TRUE(started.empty());
        EXPECT_FALSE(l.restarting);
    }
}

TEST_F(UpdateLinkTest, OptionsAndHistoryNeedTheUpdateDatabase)
{
    const QString message = QStringLiteral(
        "Nie można otworzyć bazy aktualizacji ponieważ jest ona niedostępna lub otworzona w trybie wyłączności "
        "przez innego użytkownika");
    UpdateLink l(app, factory());
    l.mnu_changeSettings_Click();
    EXPECT_EQ(ui.lastText(), message);
    // The options command does not set the program folder, while the history command below does.
    // Both stop at the failed opening with the same message.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("setUpdateDatabasePath ") + updateFolder,
                                  QStringLiteral("openUpdateDatabase false")}));

    calls.clear();
    l.mnu_versinoHistory_Click();
    EXPECT_EQ(ui.lastText(), message);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("setProgramFolder ") + env.programFolder(),
                                  QStringLiteral("setUpdateDatabasePath ") + updateFolder,
                                  QStringLiteral("openUpdateDatabase false")}));
    EXPECT_FALSE(l.isHeld());
}

TEST_F(UpdateLinkTest, OptionsNameTheServerFolderAndHistoryShowsIt)
{
    makeUpdateDatabase();
    writeFile(updateFolder + QStringLiteral("/history.txt"), "4.0.1: pierwsze wydanie");
    UpdateLink l(app, factory());
    // Answers the prompt for the server folder that showOptions raises.
    ui.inputs = {serverFolder};

    l.mnu_changeSettings_Click();
    EXPECT_EQ(calls.last(), QStringLiteral("showOptions"));
    // Read through a new settings object at the path the component uses, so the test sees what was
    // stored and not what the dialog was told.
    EXPECT_EQ(QSettings(updateFolder + QStringLiteral("/refreshkit.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("server/folder"))
                  .toString(),
              serverFolder);

    l.mnu_versinoHistory_Click();
    EXPECT_EQ(calls.last(), QStringLiteral("showVersionHistory"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("4.0.1: pierwsze wydanie"));
    EXPECT_EQ(ui.messages.back().title, QStringLiteral("Historia wersji"));
}

// A component whose events the test raises.
class EventKit : public QuietKit {
public:
    EventKit() : QuietKit(true) {}
    // Lets a test raise the restart directly; progress and finish come from the base class.
    void restart(const QString& loader) { emit restartApp(loader); }
};

TEST(StandAloneReceiver, ShowsProgressInItsOwnLabelAndBar)
{
    auto* kit = new EventKit;
    QLabel label;
    QProgressBar bar;
    bar.setVisible(false);
    mdUpdate receiver(kit);
    receiver.msgLbl = &label;
    receiver.pBar = &bar;

    // A percentage of -1 means that none is known: the text changes and the bar stays hidden. With
    // 40 the bar appears and takes the value.
    kit->progress(QStringLiteral("Pobieranie plików"), -1);
    EXPECT_EQ(label.text(), QStringLiteral("Pobieranie plików"));
    EXPECT_FALSE(bar.isVisibleTo(nullptr));
    kit->progress(QStringLiteral("Kopiowanie"), 40);
    EXPECT_TRUE(bar.isVisibleTo(nullptr));
    EXPECT_EQ(bar.value(), 40);

    kit->finish();
    EXPECT_TRUE(receiver.exiting);
    // The receiver lets go of the component as soon as it reports its end, so the kit pointer
    // should not be used after this.
    EXPECT_EQ(receiver.component(), nullptr);
    // No event loop runs in the test, so deletions put off with deleteLater are carried out here
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(StandAloneReceiver, RestartClosesStartsAndEnds)
{
    auto* kit = new EventKit;
    mdUpdate receiver(kit);
    QStringList steps;
    receiver.closeWindows = [&] { steps << QStringLiteral("close"); };
    receiver.startProgram = [&](const QString& cmd) { steps << QStringLiteral("start ") + cmd; };
    // Replaced so that the restart does not end the test process.
    receiver.endProgram = [&] { steps << QStringLiteral("end"); };
    kit->restart(QStringLiteral("loader"));
    // The order matters: windows close first, the loader is started next, and the program ends
    // last, since nothing could be started after that.
    EXPECT_EQ(steps, (QStringList{"close", "start loader", "end"}));
    EXPECT_EQ(receiver.component(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
