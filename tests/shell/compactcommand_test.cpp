/*
 * The compaction command is driven through its menu handler, and its effect is checked on
 * messages, backup files, connections, work rows and the run counter. SetUp leaves one row in each
 * of two work tables and a counter of 17, so a test can tell a run that stopped early (2 rows, 17)
 * from one that failed midway (0 rows, 17) and one that succeeded (0 rows, 0). The handler swaps
 * the app's connections while it works, so expectConnected() follows each outcome.
 */
#include "BudgetsFixture.h"

#include "OtherCopy.h"
#include "shell/CompactCommand.h"

#include <QFile>

namespace {

class CompactCommandTest : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        upgrade();
        ASSERT_TRUE(errors.empty());
        data().execute(QStringLiteral("insert into selectedItems (posId, tabId, SessionId) values (?, 1, ?)"), {5, 77});
        data().execute(QStringLiteral("insert into TempSpent (sp_sub, sp_par, sp_own, sp_sessionId) values (?, ?, ?, ?)"),
                       {QStringLiteral("75023"), QStringLiteral("0750"), zl(10), 77});
        setProperty(data(), 2, QStringLiteral("17"));
    }

    void run()
    {
        // Clearing first lets a test that runs the command repeatedly expect exactly one message
        // per run.
        ui.messages.clear();
        CompactCommand(app).mnu_compactDatabase_Click();
    }

    // Sums both work tables: 2 after SetUp, 0 once the command has deleted them.
    qint64 workRows()
    {
        return count(data(), QStringLiteral("select count(*) from selectedItems"))
               + count(data(), QStringLiteral("select count(*) from TempSpent"));
    }

    // Being open is not enough: comparing the connection strings also catches a connection left on
    // settings other than the app's usual ones.
    void expectConnected()
    {
        EXPECT_TRUE(app.dataConnection->isOpen());
        EXPECT_TRUE(app.docsConnection->isOpen());
        EXPECT_EQ(app.dataConnection->connectionString(), app.dataConnectionString);
        EXPECT_EQ(app.docsConnection->connectionString(), app.docsConnectionString);
    }

    QString bak(const QString& name) const { return env.path(name + QStringLiteral(".bak")); }
};

TEST_F(CompactCommandTest, WithNoOtherUserBothFilesAreCompactedAndTheCounterReset)
{
    run();

    EXPECT_EQ(closedAll, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Defragmentacja bazy danych zakończyła się pomyślnie"));
    EXPECT_TRUE(QFileInfo::exists(bak(QStringLiteral("data"))));
    EXPECT_TRUE(QFileInfo::exists(bak(QStringLiteral("docs"))));
    expectConnected();
    EXPECT_EQ(workRows(), 0);
    EXPECT_EQ(property(data(), 2), QStringLiteral("0"));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(CompactCommandTest, AFileHeldByAnotherCopyStopsItBeforeAnythingIsDeleted)
{
    // Either file being held must stop the command, so both are tried in turn. The second pass
    // relies on the first having changed nothing, since the rows and counter are not set up again;
    // only closedAll is reset.
    for (const QString& held : {app.databasePaths[0], app.databasePaths[1]}) {
        SCOPED_TRACE(held.toStdString());
        closedAll = 0;
        OtherCopy other(app, {held});
        ASSERT_TRUE(other.holding());

        run();

        // Windows are closed before exclusive access is tried, so they are gone even when the
        // command then stops.
        EXPECT_EQ(closedAll, 1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("Próba otwarcia bazy danych w trybie wyłączności nie powiodła się.\r\nPodczas "
                                 "defragmentacji bazy danych, żaden użytkownik, prócz administratora nie może korzystać "
                                 "z programu"));
        EXPECT_FALSE(QFileInfo::exists(bak(QStringLiteral("data"))));
        EXPECT_FALSE(QFileInfo::exists(bak(QStringLiteral("docs"))));
        expectConnected();
        EXPECT_EQ(workRows(), 2);
        EXPECT_EQ(property(data(), 2), QStringLiteral("17"));
        EXPECT_EQ(ui.busyDepth, 0);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(CompactCommandTest, AFailedCompactionShowsItsMessageAndKeepsTheCounter)
{
    // A stale copy that cannot be deleted.
    const QString stale = bak(QStringLiteral("data"));
    {
        QFile f(stale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stara kopia");
    }
    // Taking away write permission is what makes the old backup count as undeletable for the
    // command.
    QFile::setPermissions(stale, QFile::ReadOwner);

    run();

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Nie można usunąć pliku: ") + env.path(QStringLiteral("data."))
                                       + QStringLiteral("bak.\r\nUpewnij się, że nikt nie używa tego pliku"));
    // The failure on the data file does not stop the documents file from being compacted.
    EXPECT_TRUE(QFileInfo::exists(bak(QStringLiteral("docs"))));
    expectConnected();
    // The work rows are deleted before compaction and do not come back when it fails. The counter
    // stays at 17 because its reset depends on success.
    EXPECT_EQ(workRows(), 0);
    EXPECT_EQ(property(data(), 2), QStringLiteral("17"));
    QFile::setPermissions(stale, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace
