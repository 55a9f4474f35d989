/*
 * Closing work is run against a real pair of data files, with the wait panel replaced by a
 * recorder. Each test first sets the interval and run counter through the open connection, then
 * calls close(), which builds a ClosingWork on the shared app and panel. Results are read from the
 * returned outcome, the recorded texts, the .bak files and the stored rows. SetUp has to copy,
 * open and upgrade the files in that order before a test can write counters.
 */
#include "ShellFixture.h"

#include "library/SchemaUpgrade.h"
#include "shell/ClosingWork.h"
#include "widgets/WaitPanel.h"

#include <QFile>

namespace {

class TextPanel : public WaitPanel {
public:
    void setMode(const QString&) override {}
    // Keeps each text in order, so tests can check how many were shown as well as the last one.
    // Setting a text also counts as loading the panel, even without show().
    void setText(const QString& t) override { texts.push_back(t); loaded = true; }
    void show() override { loaded = true; }
    void unload() override { loaded = false; }
    bool isLoaded() const override { return loaded; }
    QString text() const override { return texts.empty() ? QString() : texts.back(); }

    std::vector<QString> texts;
    bool loaded = false;
};

class ClosingWorkTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        env.copyDelivered(QStringLiteral("klas.dat"));
        openDelivered();
        updateDataBase(app);
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // half-upgraded file.
        ASSERT_TRUE(errors.empty());
    }

    // Property 1 holds the interval and property 2 the runs counted so far. Closing work is due
    // once runs reach the interval: 9 of 10 is not due, while 10 of 10 and 12 of 10 are.
    void counters(const QString& interval, const QString& runs)
    {
        setProperty(*app.dataConnection, 1, interval);
        setProperty(*app.dataConnection, 2, runs);
    }

    ClosingWork::Outcome close()
    {
        ClosingWork work(app, &panel);
        return work.run();
    }

    // The counter as the file holds it afterwards, read through a connection of its own.
    QString storedRuns()
    {
        db::Connection c;
        c.open(app.dataConnectionString);
        return property(c, 2);
    }

    // The table name is joined into the SQL as it stands, so pass fixed names only.
    qint64 rows(const QString& table)
    {
        db::Connection c;
        c.open(app.dataConnectionString);
        return c.scalar(QStringLiteral("select count(*) from ") + table).toLong();
    }

    TextPanel panel;
};

TEST_F(ClosingWorkTest, NineRunsOfTenCompactNothing)
{
    counters(QStringLiteral("10"), QStringLiteral("9"));
    EXPECT_EQ(close(), ClosingWork::Outcome::NotDue);
    EXPECT_TRUE(panel.texts.empty());
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("data.bak"))));
    EXPECT_EQ(storedRuns(), QStringLiteral("9"));
}

TEST_F(ClosingWorkTest, TenRunsOfTenCompactBothFilesAndResetTheCounter)
{
    counters(QStringLiteral("10"), QStringLiteral("10"));
    app.dataConnection->execute(QStringLiteral("insert into selectedItems (posId, SessionId, tabId) values (1, 77, 2)"));
    app.dataConnection->execute(QStringLiteral("insert into TempSpent (sp_sessionId) values (77)"));

    EXPECT_EQ(close(), ClosingWork::Outcome::Compacted);

    ASSERT_EQ(panel.texts.size(), 1u);
    EXPECT_EQ(panel.texts[0], QStringLiteral("Trwa defragmentacja bazy danych, proszę czekać"));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("data.bak"))));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("docs.bak"))));
    EXPECT_EQ(storedRuns(), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("selectedItems")), 0);
    EXPECT_EQ(rows(QStringLiteral("TempSpent")), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClosingWorkTest, FilesUsedByAnotherCopyAreNotCompacted)
{
    counters(QStringLiteral("10"), QStringLiteral("12"));
    db::Connection otherCopy;
    otherCopy.open(app.dataConnectionString);

    EXPECT_EQ(close(), ClosingWork::Outcome::FilesInUse);

    EXPECT_FALSE(panel.loaded);
    // One text was recorded although nothing was compacted: the panel goes up before the files are
    // found to be in use, and must be unloaded again on this path.
    EXPECT_EQ(panel.texts.size(), 1u);
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("data.bak"))));
    EXPECT_EQ(property(otherCopy, 2), QStringLiteral("12"));
}

TEST_F(ClosingWorkTest, OnlyThisSessionsWorkRowsGoWhenAccountingDataWasFetched)
{
    // With 1 run of 10 no compaction is due, so a vanished row can only come from the per-session
    // clean-up. That clean-up depends on tempSpentFilled: the first close leaves both rows, the
    // second removes session 77 and keeps 78.
    counters(QStringLiteral("10"), QStringLiteral("1"));
    app.sessionId = 77;
    app.dataConnection->execute(QStringLiteral("insert into TempSpent (sp_sessionId) values (77)"));
    app.dataConnection->execute(QStringLiteral("insert into TempSpent (sp_sessionId) values (78)"));

    close();
    EXPECT_EQ(rows(QStringLiteral("TempSpent")), 2);

    app.tempSpentFilled = true;
    close();
    EXPECT_EQ(rows(QStringLiteral("TempSpent")), 1);
    EXPECT_EQ(app.dataConnection->scalar(QStringLiteral("select sp_sessionId from TempSpent")).toLong(), 78);
}

}  // namespace
