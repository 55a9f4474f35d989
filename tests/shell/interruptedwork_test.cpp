#include "BackupFixture.h"

#include "library/Compaction.h"
#include "library/WorkFolder.h"
#include "platform/zip/Zip.h"
#include "shell/InterruptedWork.h"
#include "shell/Restore.h"
#include "shell/RestoreJournal.h"

#include <QDirIterator>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Operation { Restore, Compaction, Backup };
enum class Pair { Old, New };

struct KillCase {
    const char* step;
    Operation operation;
    Pair expected;          // the pair of files the repair must leave
    QString told;           // what the start tells the user, "" for nothing
};

// What both files hold, taken together: a mixed pair differs from both the old and the
// new one in one half.
struct PairState {
    qint64 budgets = 0;
    Currency total;
    qint64 documents = 0;
    bool operator==(const PairState&) const = default;
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
}

bool intact(const QString& path)
{
    db::Connection c;
    c.openFile(path);
    return c.scalar(QStringLiteral("pragma integrity_check")).toString() == u"ok";
}

class InterruptedWorkTest : public BackupFixture {
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        dataPath = app.databasePaths[0];
        docsPath = app.databasePaths[1];
        // Private files, so that a copy made with the default permissions shows.
        ASSERT_EQ(::chmod(QFile::encodeName(dataPath).constData(), 0600), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(docsPath).constData(), 0600), 0);
        addAmounts(zl(1500, 25), zl(70));
    }

    // Runs the operation in a child process that kills itself with SIGKILL just before the
    // step; true when it died there. The connections are the child's own (opened there
    // when the operation works on open files): this process closes its own first, as a
    // program that was killed holds none any more.
    bool killedAt(const char* step, bool connected, const std::function<void()>& operation)
    {
        app.dataConnection->closeIfOpen();
        app.docsConnection->closeIfOpen();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("WINTARO_KILL_AT", step, 1);
            try {
                if (connected) {
                    app.dataConnection->open(app.dataConnectionString);
                    app.docsConnection->open(app.docsConnectionString);
                }
                operation();
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    void run(Operation operation)
    {
        switch (operation) {
        case Operation::Restore:
            ui.files = {archive};
            ui.answers = {ui::Answer::Yes};
            Restore(app).mnu_restore_Click();
            break;
        case Operation::Compaction:
            modLibrary::CompactDB(dataPath, QString(), true);
            break;
        case Operation::Backup:
            makeBackup();
            break;
        }
    }

    PairState state()
    {
        db::Connection d, o;
        d.openFile(dataPath);
        o.openFile(docsPath);
        return {count(d, QStringLiteral("select count(*) from budgets")), total(d),
                count(o, QStringLiteral("select count(*) from bills"))};
    }

    // Every file and folder of the folders the program works in that one of its runs
    // makes only for the time of the run.
    QStringList strays() const
    {
        QStringList found;
        for (const QString& folder : {env.dataFolder(), archiveFolder}) {
            const QStringList names = QDir(folder).entryList(
                {QStringLiteral("restore-*"), QStringLiteral(".compact-*"), QStringLiteral("kopia-*"),
                 QStringLiteral(".kopia-*"), QStringLiteral("*.zip.*"), QStringLiteral(".data.*"),
                 QStringLiteral(".docs.*"), QStringLiteral("*.bak-journal"), QStringLiteral("*.journal*")},
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& n : names)
                found << folder + u'/' + n;
        }
        return found;
    }

    // The copies of the data inside what a killed run left, each no more readable than the
    // data itself.
    void expectPrivate(const QStringList& left)
    {
        for (const QString& s : left) {
            QDirIterator it(s, {QStringLiteral("*.dat"), QStringLiteral("*.bak")}, QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                EXPECT_EQ(modeOf(f) & 077, 0u) << f.toStdString();
            }
        }
    }

    QString dataPath, docsPath, archive;
};

TEST_F(InterruptedWorkTest, AKilledRunLeavesAPairTheNextStartRepairs)
{
    const QString restored = RestoreJournal::RestoredText;
    const QString kept = RestoreJournal::KeptText;
    const std::vector<KillCase> cases = {
        {"restore.extracted", Operation::Restore, Pair::Old, ""},
        {"restore.journal-written", Operation::Restore, Pair::Old, kept},
        {"restore.first-swapped", Operation::Restore, Pair::New, restored},
        {"restore.swapped", Operation::Restore, Pair::New, restored},
        {"compact.copy-made", Operation::Compaction, Pair::Old, ""},
        {"compact.before-replace", Operation::Compaction, Pair::Old, ""},
        {"compact.replaced", Operation::Compaction, Pair::Old, ""},
        {"backup.copies-made", Operation::Backup, Pair::Old, ""},
        {"backup.archive-written", Operation::Backup, Pair::Old, ""},
        {"backup.archive-in-place", Operation::Backup, Pair::Old, ""},
    };
    // The restore brings back the backup's pair; afterwards both files change.
    archive = makeBackup();
    const PairState backedUp = state();
    const QByteArray archiveBytes = contents(archive);
    const QString pristine = env.path(QStringLiteral("pristine"));
    QDir().mkpath(pristine);
    addBill(addBudget(QStringLiteral("Dopisany później"), 2027), QStringLiteral("II/2/04"));
    app.dataConnection->closeIfOpen();
    app.docsConnection->closeIfOpen();
    for (const QString& p : {dataPath, docsPath})
        ASSERT_TRUE(QFile::copy(p, pristine + u'/' + QFileInfo(p).fileName()));
    const PairState current = state();
    ASSERT_FALSE(current == backedUp);

    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case starts from the same files and the one archive of the backup.
        for (const QString& p : {dataPath, docsPath}) {
            QFile::remove(p);
            ASSERT_TRUE(QFile::copy(pristine + u'/' + QFileInfo(p).fileName(), p));
            ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0600), 0);
        }
        for (const QString& f : {Restore::safetyCopyOf(dataPath), Restore::safetyCopyOf(docsPath),
                                 env.path(QStringLiteral("data.bak"))})
            QFile::remove(f);
        {
            QFile a(archive);
            ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
            a.write(archiveBytes);
        }
        const QString backupArchive = archiveFolder + QStringLiteral("/262412wt.zip");

        ASSERT_TRUE(killedAt(c.step, c.operation != Operation::Compaction, [&] { run(c.operation); }));
        const QStringList left = strays();
        EXPECT_FALSE(left.isEmpty());
        expectPrivate(left);

        const QString told = InterruptedWork::repair(app);

        EXPECT_EQ(told.toStdString(), c.told.toStdString());
        EXPECT_EQ(strays().join(u'\n').toStdString(), "");
        EXPECT_TRUE(intact(dataPath));
        EXPECT_TRUE(intact(docsPath));
        EXPECT_EQ(state(), c.expected == Pair::New ? backedUp : current);
        EXPECT_EQ(modeOf(dataPath), 0600u);
        EXPECT_EQ(modeOf(docsPath), 0600u);
        // The compacted copy is whole or not there.
        if (const QString bak = env.path(QStringLiteral("data.bak")); QFileInfo::exists(bak)) {
            EXPECT_EQ(modeOf(bak), 0600u);
            EXPECT_TRUE(intact(bak));
            db::Connection b;
            b.openFile(bak);
            EXPECT_EQ(count(b, QStringLiteral("select count(*) from budgets")), current.budgets);
        }
        // The archive of the backup is the earlier one or the whole new one.
        if (c.operation == Operation::Backup && QFileInfo::exists(backupArchive)) {
            QTemporaryDir out;
            EXPECT_EQ(zipfile::extractAll(backupArchive, out.path(), Backup::archivePassword()), zipfile::Ok);
        }
        app.dataConnection->open(app.dataConnectionString);
        app.docsConnection->open(app.docsConnectionString);
        app.dataConnection->closeIfOpen();
        app.docsConnection->closeIfOpen();
    }
}

}  // namespace
