/*
 * The built program is started as a separate process and judged by what it leaves on disk. The
 * test prepares data files and a settings file, points the child's environment at them, waits for
 * it to quit by itself, then reads the database, backups and settings. Every connection of the
 * test must be closed before the start, because compaction needs the files to itself.
 */
#include "library/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/registry/RegistryHelper.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// The built program on copies of the delivered files: the settings file, the error log
// and the data files all lie in this test's own folders.
TEST(BuiltProgram, StartsUpgradesShowsTheMainWindowAndCloses)
{
    const QString program = QStringLiteral(WINTARO_BUILD_DIR "/wintaro");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build the wintaro target first";

    TestEnv env;
    const QString data = env.copyDelivered(QStringLiteral("data.dat"));
    env.copyDelivered(QStringLiteral("docs.dat"));
    {
        // Every run compacts on exit, so that the files show the main window's closing work.
        db::Connection c;
        // This connection lives only in the inner block, so it is gone before the program starts.
        c.open(db::connectionStringFor(data));
        c.execute(QStringLiteral("update properties set prop_value='1' where prop_id=1"));
        c.execute(QStringLiteral("update properties set prop_value='0' where prop_id=2"));
    }

    const QString config = env.dataFolder() + QStringLiteral("/config");
    // Lies under the folder passed as XDG_CONFIG_HOME below, where the child will look for its
    // settings. The helper's settings file is switched for this one write and then switched back.
    const QString settings = config + QStringLiteral("/tervolin/wintaro.ini");
    RegistryHelper::setSettingsFile(settings);
    RegistryHelper().write(QStringLiteral("dataPath"), data);
    RegistryHelper::setSettingsFile(env.settingsFile());

    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its windows without a display.
    penv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    penv.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    penv.insert(QStringLiteral("XDG_DATA_HOME"), env.dataFolder() + QStringLiteral("/share"));
    QDir().mkpath(env.dataFolder() + QStringLiteral("/runtime"));
    // A runtime directory is expected to be accessible to its owner alone.
    QFile::setPermissions(env.dataFolder() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    penv.insert(QStringLiteral("XDG_RUNTIME_DIR"), env.dataFolder() + QStringLiteral("/runtime"));
    penv.insert(QStringLiteral("WINTARO_TEST_QUIT_AFTER_LOAD_MS"), QStringLiteral("200"));

    QProcess p;
    p.setProcessEnvironment(penv);
    p.setWorkingDirectory(env.dataFolder());
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    const bool finished = p.waitForFinished(60000);
    // The child is killed before the assertion ends the test, so a hung program is not left
    // running.
    if (!finished)
        p.kill();
    ASSERT_TRUE(finished) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    db::Connection c;
    c.open(db::connectionStringFor(data));
    EXPECT_EQ(c.scalar(QStringLiteral("select prop_value from properties where prop_name='DatabaseVersion'")).toString(),
              QStringLiteral("38"));
    // Counted at start-up, compacted and reset by the main window on its way out.
    EXPECT_EQ(c.scalar(QStringLiteral("select prop_value from properties where prop_id=2")).toString(),
              QStringLiteral("0"));
    // The counter began at 0 and ends at 0, so on its own it would not prove a compaction. With an
    // interval of 1, start-up raises it to 1, the work falls due, and these backups show that it
    // was done.
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("data.bak"))));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("docs.bak"))));

    RegistryHelper::setSettingsFile(settings);
    // The test wrote only dataPath to this file, so finding leftMargin shows that the program used
    // these settings and saved its own values there.
    EXPECT_EQ(RegistryHelper().read(QStringLiteral("leftMargin")), QStringLiteral("461"));
    RegistryHelper::setSettingsFile(env.settingsFile());
}

}  // namespace
