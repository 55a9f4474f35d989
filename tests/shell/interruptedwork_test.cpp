#include "BackupFixture.h"
#include "OtherCopy.h"

#include "library/Compaction.h"
#include "library/WorkFolder.h"
#include "platform/zip/Zip.h"
#include "shell/InterruptedWork.h"
#include "shell/Restore.h"
#include "shell/RestoreJournal.h"
#include "shell/StartupSequence.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// RestoreUnopenable: the restored files do not open, and the restore puts the old ones back.
enum class Operation { Restore, RestoreUnopenable, Compaction, Backup };
enum class Pair { Old, New };

struct KillCase {
    const char* step;
    Operation operation;
    Pair expected;  // the pair of files the repair must leave
    QString told;   // what the start tells the user, "" for nothing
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
        const pid_t pid = start(step, connected, operation);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The same, killed from outside after the delay, wherever it is then.
    void killedAfter(std::chrono::microseconds delay, bool connected, const std::function<void()>& operation)
    {
        const pid_t pid = start(nullptr, connected, operation);
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

    pid_t start(const char* step, bool connected, const std::function<void()>& operation)
    {
        app.dataConnection->closeIfOpen();
        app.docsConnection->closeIfOpen();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (step)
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
        return pid;
    }

    void run(Operation operation)
    {
        switch (operation) {
        case Operation::RestoreUnopenable:
            app.docsConnectionString = db::connectionStringFor(env.path(QStringLiteral("brak/docs.dat")));
            [[fallthrough]];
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

    // The copies of the data, the archives and the journals among what a killed run left,
    // each no more readable than the data itself.
    void expectPrivate(const QStringList& left)
    {
        const QStringList kept = {QStringLiteral("*.dat"), QStringLiteral("*.bak"), QStringLiteral("*.zip"),
                                  QStringLiteral("*.journal"), QStringLiteral("journal")};
        for (const QString& s : left) {
            if (QFileInfo(s).isFile() && QDir::match(kept, QFileInfo(s).fileName()))
                EXPECT_EQ(modeOf(s) & 077, 0u) << s.toStdString();
            QDirIterator it(s, kept, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                EXPECT_EQ(modeOf(f) & 077, 0u) << f.toStdString();
            }
        }
    }

    // The backup's pair in its archive and, afterwards, a change to both files: the old
    // pair is the changed one, the restore brings back the backup's.
    void prepare()
    {
        archive = makeBackup();
        backedUp = state();
        archiveBytes = contents(archive);
        QDir().mkpath(pristine());
        addBill(addBudget(QStringLiteral("Dopisany później"), 2027), QStringLiteral("II/2/04"));
        app.dataConnection->closeIfOpen();
        app.docsConnection->closeIfOpen();
        for (const QString& p : {dataPath, docsPath})
            ASSERT_TRUE(QFile::copy(p, pristine() + u'/' + QFileInfo(p).fileName()));
        current = state();
        ASSERT_FALSE(current == backedUp);
    }

    // Each case starts from the same files and the one archive of the backup.
    void reset()
    {
        for (const QString& p : {dataPath, docsPath}) {
            QFile::remove(p);
            ASSERT_TRUE(QFile::copy(pristine() + u'/' + QFileInfo(p).fileName(), p));
            ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0600), 0);
        }
        for (const QString& f : {Restore::safetyCopyOf(dataPath), Restore::safetyCopyOf(docsPath),
                                 env.path(QStringLiteral("data.bak"))})
            QFile::remove(f);
        QFile a(archive);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(archiveBytes);
    }

    QString pristine() const { return env.path(QStringLiteral("pristine")); }

    QString dataPath, docsPath, archive;
    QByteArray archiveBytes;
    PairState backedUp, current;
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
        {"restore.undoing", Operation::RestoreUnopenable, Pair::Old, kept},
        {"compact.copy-made", Operation::Compaction, Pair::Old, ""},
        {"compact.before-replace", Operation::Compaction, Pair::Old, ""},
        {"compact.replaced", Operation::Compaction, Pair::Old, ""},
        {"backup.copies-made", Operation::Backup, Pair::Old, ""},
        {"backup.archive-written", Operation::Backup, Pair::Old, ""},
        {"backup.archive-in-place", Operation::Backup, Pair::Old, ""},
    };
    prepare();
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.step);
        reset();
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

// Killed at whatever moment, not only at the chosen steps: the same holds.
TEST_F(InterruptedWorkTest, KilledAtRandomMomentsTheRepairLeavesOneWholePair)
{
    prepare();
    QRandomGenerator random(29);
    // Up to about the time each takes here.
    for (const auto& [operation, longest] : {std::pair{Operation::Restore, 30000}, std::pair{Operation::Compaction, 8000},
                                             std::pair{Operation::Backup, 45000}}) {
        for (int round = 0; round < 12; ++round) {
            const auto delay = std::chrono::microseconds(random.bounded(longest));
            SCOPED_TRACE(testing::Message() << int(operation) << " after " << delay.count() << " us");
            reset();
            killedAfter(delay, operation != Operation::Compaction, [&, operation = operation] { run(operation); });

            InterruptedWork::repair(app);

            EXPECT_EQ(strays().join(u'\n').toStdString(), "");
            EXPECT_TRUE(intact(dataPath));
            EXPECT_TRUE(intact(docsPath));
            const PairState now = state();
            EXPECT_TRUE(now == current || (operation == Operation::Restore && now == backedUp));
            EXPECT_EQ(modeOf(dataPath), 0600u);
            EXPECT_EQ(modeOf(docsPath), 0600u);
            if (const QString bak = env.path(QStringLiteral("data.bak")); QFileInfo::exists(bak)) {
                EXPECT_EQ(modeOf(bak), 0600u);
                EXPECT_TRUE(intact(bak));
            }
        }
    }
}

TEST_F(InterruptedWorkTest, TheStartTellsWhichPairItRunsOnBeforeOpeningTheFiles)
{
    prepare();
    reset();
    ASSERT_TRUE(killedAt("restore.first-swapped", true, [&] { run(Operation::Restore); }));
    RegistryHelper().write(QStringLiteral("dataPath"), dataPath);
    ui.messages.clear();
    ui.answers.clear();

    StartupSequence start(app);
    start.startProgram = [](const QString&) {};
    EXPECT_EQ(start.run(), StartupResult::Loaded);

    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].text, RestoreJournal::RestoredText);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), backedUp.budgets);
    EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills")), backedUp.documents);
    EXPECT_EQ(strays().join(u'\n').toStdString(), "");
}

// The next run of the same operation clears what a killed one left, as the start does.
TEST_F(InterruptedWorkTest, TheNextRunOfTheOperationClearsWhatAKilledOneLeft)
{
    prepare();
    for (const auto& [step, operation] : {std::pair{"restore.extracted", Operation::Restore},
                                          std::pair{"compact.before-replace", Operation::Compaction},
                                          std::pair{"backup.archive-written", Operation::Backup}}) {
        SCOPED_TRACE(step);
        reset();
        const bool connected = operation != Operation::Compaction;
        ASSERT_TRUE(killedAt(step, connected, [&, operation = operation] { run(operation); }));
        ASSERT_FALSE(strays().isEmpty());
        if (connected) {
            app.dataConnection->open(app.dataConnectionString);
            app.docsConnection->open(app.docsConnectionString);
        }

        run(operation);

        EXPECT_EQ(strays().join(u'\n').toStdString(), "");
        app.dataConnection->closeIfOpen();
        app.docsConnection->closeIfOpen();
    }
}

TEST_F(InterruptedWorkTest, TheRepairLeavesAloneWhatTheProgramDidNotMake)
{
    const QString folder = env.dataFolder();
    const auto makeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QString elsewhere = folder + QStringLiteral("/gdzie indziej");
    QDir().mkpath(elsewhere);
    makeFile(elsewhere + QStringLiteral("/data.dat"), "cudze dane");
    const QStringList foreign = {
        folder + QStringLiteral("/restore-Abc123"),        // a plain file of our folder's name
        folder + QStringLiteral("/restore-moje"),          // another name
        folder + QStringLiteral("/kopia-Xyz789"),          // a folder of our name without our lock
        folder + QStringLiteral("/.compact-Qwe456"),
        folder + QStringLiteral("/restore-Lnk123"),        // a link to a folder elsewhere
        folder + QStringLiteral("/kopia-zapasowa.zip.ABC123"),
        folder + QStringLiteral("/data.dat.ABCDEF"),
    };
    makeFile(foreign[0], "notatka");
    QDir().mkpath(foreign[1]);
    makeFile(foreign[1] + QStringLiteral("/data.dat"), "moje");
    QDir().mkpath(foreign[2]);
    makeFile(foreign[2] + QStringLiteral("/notatki.txt"), "notatki");
    QDir().mkpath(foreign[3]);
    makeFile(foreign[3] + QStringLiteral("/data.dat"), "kopia");
    ASSERT_TRUE(QFile::link(elsewhere, foreign[4]));
    makeFile(foreign[5], "archiwum");
    makeFile(foreign[6], "plik");
    // The work of a copy of the program still running.
    WorkFolder running(folder, Restore::WorkPrefix);
    ASSERT_TRUE(running.isValid());
    makeFile(running.filePath(QStringLiteral("data.dat")), "rozpakowany");
    RegistryHelper().write(Backup::PendingFolderValue, folder);

    EXPECT_EQ(InterruptedWork::repair(app), QString());

    for (const QString& f : foreign)
        EXPECT_TRUE(QFileInfo::exists(f) || QFileInfo(f).isSymLink()) << f.toStdString();
    EXPECT_EQ(contents(elsewhere + QStringLiteral("/data.dat")), QByteArray("cudze dane"));
    EXPECT_EQ(contents(foreign[2] + QStringLiteral("/notatki.txt")), QByteArray("notatki"));
    EXPECT_EQ(contents(foreign[3] + QStringLiteral("/data.dat")), QByteArray("kopia"));
    EXPECT_EQ(contents(running.filePath(QStringLiteral("data.dat"))), QByteArray("rozpakowany"));
    EXPECT_TRUE(QFileInfo::exists(app.databasePaths[0]));
    EXPECT_TRUE(QFileInfo::exists(app.databasePaths[1]));
}

// Earlier versions left their copies without a lock: what holds only the program's own
// files goes, a compaction's copy only while no one has the file open.
TEST_F(InterruptedWorkTest, WhatEarlierVersionsLeftIsRemovedToo)
{
    const QString folder = env.dataFolder();
    const auto makeFile = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kopia danych");
    };
    const QString compacted = folder + QStringLiteral("/.data.dat.AbC123");
    const QString restoreFolder = folder + QStringLiteral("/restore-Old123");
    const QString snapshotFolder = folder + QStringLiteral("/kopia-Old456");
    const QString partialArchive = archiveFolder + QStringLiteral("/241112wt.zip.Q1w2E3");
    QDir().mkpath(restoreFolder);
    QDir().mkpath(snapshotFolder);
    for (const QString& f : {compacted, restoreFolder + QStringLiteral("/DATA.DAT"),
                             restoreFolder + QStringLiteral("/docs.dat"), restoreFolder + QStringLiteral("/.zipX1y2Z3"),
                             snapshotFolder + QStringLiteral("/data.dat"), snapshotFolder + QStringLiteral("/docs.dat"),
                             partialArchive})
        makeFile(f);

    {
        // Open in another copy of the program: that copy may be compacting it.
        app.dataConnection->closeIfOpen();
        app.docsConnection->closeIfOpen();
        OtherCopy other(app, {dataPath});
        ASSERT_TRUE(other.holding());
        InterruptedWork::repair(app);
        EXPECT_TRUE(QFileInfo::exists(compacted));
    }
    EXPECT_FALSE(QFileInfo::exists(restoreFolder));
    EXPECT_FALSE(QFileInfo::exists(snapshotFolder));

    InterruptedWork::repair(app);
    EXPECT_FALSE(QFileInfo::exists(compacted));

    // The archive folder is known to the next backup into it; a whole archive under such
    // a name may be the user's renamed copy and stays.
    app.dataConnection->open(app.dataConnectionString);
    app.docsConnection->open(app.docsConnectionString);
    EXPECT_TRUE(QFileInfo::exists(partialArchive));
    const QString renamedCopy = archiveFolder + QStringLiteral("/241112wt.zip.stara1");
    ASSERT_TRUE(QFile::copy(makeBackup(), renamedCopy));
    EXPECT_FALSE(QFileInfo::exists(partialArchive));
    makeBackup();
    EXPECT_TRUE(QFileInfo::exists(renamedCopy));
    QFile::remove(renamedCopy);
    EXPECT_EQ(strays().join(u'\n').toStdString(), "");
}

// A journal that does not read, or that names other files than the data files (the data
// folder may be shared), changes nothing; the restore's work folder stays beside it, as
// it may hold the only copy of a restored file.
TEST_F(InterruptedWorkTest, AJournalThatIsNotTheProgramsChangesNothing)
{
    prepare();
    const QString journal = RestoreJournal::pathIn(env.dataFolder());
    const QString victim = env.path(QStringLiteral("cudzy.txt"));
    const auto foreign = [&](const QString& current, const QString& work) {
        return QStringLiteral(R"({"phase": "undo", "work": "%1", "files": [
            {"current": "%2", "incoming": "%1/data.dat", "existed": false},
            {"current": "%3", "incoming": "%1/docs.dat", "existed": false}]})")
            .arg(work, current, docsPath)
            .toUtf8();
    };
    const std::vector<std::pair<const char*, std::function<QByteArray(const QString& work)>>> cases = {
        {"cut short", [](const QString&) { return QByteArray("{\"phase\": "); }},
        {"another file", [&](const QString& work) { return foreign(victim, work); }},
        {"files outside a work folder", [&](const QString&) { return foreign(dataPath, env.path(QStringLiteral("inny"))); }},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        reset();
        QFile::remove(journal);
        ASSERT_TRUE(killedAt("restore.first-swapped", true, [&] { run(Operation::Restore); }));
        const QStringList work = QDir(env.dataFolder()).entryList({QStringLiteral("restore-*")}, QDir::Dirs);
        ASSERT_EQ(work.size(), 1);
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("cudze");
            QFile j(journal);
            ASSERT_TRUE(j.open(QIODevice::WriteOnly | QIODevice::Truncate));
            j.write(text(env.path(work[0])));
        }
        const QByteArray before = contents(dataPath);

        EXPECT_EQ(InterruptedWork::repair(app), QString());

        EXPECT_TRUE(QFileInfo::exists(journal));
        EXPECT_EQ(contents(victim), QByteArray("cudze"));
        EXPECT_EQ(contents(dataPath), before);
        EXPECT_EQ(QDir(env.dataFolder()).entryList({QStringLiteral("restore-*")}, QDir::Dirs), work);
    }
}

}  // namespace
