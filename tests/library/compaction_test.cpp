/*
 * Tests compaction of a database file and the counter of program runs kept in its properties
 * table. The CompactDB tests start from a freshly built data.dat with free pages in it, bring the
 * folder into some state, call CompactDB and judge it by its return value, the messages shown and
 * the files left behind. On success data.bak equals the compacted file; on refusal data.dat must
 * be byte for byte as before. The counter tests reach the same kind of file through AppState and
 * need open() called first.
 */
#include "library/Compaction.h"

#include "library/AppState.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace modLibrary;

namespace {

const QString InUseText = QStringLiteral(
    "Próba otwarcia bazy danych w trybie wyłączności nie powiodła się.\r\n"
    "Podczas defragmentacji bazy danych, żaden użytkownik, prócz administratora nie może korzystać z programu");

// A properties table that grew and shrank, so that compaction has something to give back.
void makeDataFile(const QString& path, bool withCounter = true)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    // Row 1 takes prop_id 1, so when the counter row is left out the next number AUTOINCREMENT
    // gives is 2, the id that RunCounterTest reads.
    std::string sql =
        "CREATE TABLE properties (prop_id INTEGER PRIMARY KEY AUTOINCREMENT, prop_name VARCHAR(50),"
        " prop_value VARCHAR(255));"
        "INSERT INTO properties VALUES (1, 'CompactInterval', '20');";
    if (withCounter)
        sql += "INSERT INTO properties VALUES (2, 'NumberOfRunsSinceLastCompact', '5');";
    // 2000 rows of 400 hex digits are about 800,000 characters. Deleting them leaves their pages
    // in the file as free ones, because SQLite does not shrink a file on DELETE by default.
    sql += "CREATE TABLE filler (x TEXT);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
           " INSERT INTO filler SELECT hex(randomblob(200)) FROM n;"
           "DELETE FROM filler;";
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

// A file that cannot be opened gives the same empty array as an empty one, so for a missing target
// the contents before and after compare equal.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The members are public because the arrange functions of FailureCase reach them through a
// CompactDBTest reference, which protected access would not allow even from a test derived from
// it.
class CompactDBTest : public ::testing::Test {
public:
    void SetUp() override
    {
        target = env.path(QStringLiteral("data.dat"));
        bak = env.path(QStringLiteral("data.bak"));
        makeDataFile(target);
    }

    TestEnv env;
    ui::ScriptedService ui;
    ui::ScopedService scope{ui};
    QString target;
    QString bak;
};

TEST_F(CompactDBTest, CompactsInPlaceAndKeepsTheCopyBesideIt)
{
    const qint64 before = QFileInfo(target).size();
    QFile stale(bak);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("an earlier copy");
    stale.close();

    EXPECT_TRUE(CompactDB(target, QString(), false));

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_LT(QFileInfo(target).size(), before);
    // The copy beside the file matches the new, smaller file, so it holds neither the old contents
    // nor the stale text written above.
    EXPECT_EQ(contents(bak), contents(target));
    db::Connection c;
    c.openFile(target);
    EXPECT_EQ(c.scalar(QStringLiteral("select prop_value from properties where prop_id=2")).toString(),
              QStringLiteral("5"));
    // No temporary file is left in the folder.
    EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The copy is no more readable than the file, whatever the umask, and nothing of the
// work folder is left.
TEST_F(CompactDBTest, TheCopyAndTheCompactedFileKeepTheFilesPermissions)
{
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        // With this umask a newly created file loses the write bits of group and others: 0664
        // would come out as 0644, so the third round passes only if the mode is set explicitly.
        // The check before the umask is restored is an EXPECT, which does not return on failure.
        const mode_t umaskBefore = ::umask(022);

        EXPECT_TRUE(CompactDB(target, QString(), false));

        ::umask(umaskBefore);
        struct stat t {}, b {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &t), 0);
        ASSERT_EQ(::stat(QFile::encodeName(bak).constData(), &b), 0);
        EXPECT_EQ(t.st_mode & 07777, mode);
        EXPECT_EQ(b.st_mode & 07777, mode);
        EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("data.bak"), QStringLiteral("data.dat")}));
    }
}

struct FailureCase {
    const char* name;
    std::function<void(CompactDBTest&)> arrange;
    QString message;  // <base>: the target without its extension, <target>: its path
    bool bakAfter;
};

TEST_F(CompactDBTest, EachFailureHasItsMessageAndLeavesTheFileAsItWas)
{
    const std::vector<FailureCase> cases = {
        {"read-only old copy",
         [](CompactDBTest& t) {
             // On a POSIX system the folder's permissions decide whether a file can be unlinked,
             // so the refusal expected here does not follow from the read-only mode by itself;
             // CompactDB has to look at the mode.
             QFile f(t.bak);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.close();
             QFile::setPermissions(t.bak, QFile::ReadOwner | QFile::ReadUser);
         },
         QStringLiteral("Nie można usunąć pliku: <base>bak.\r\nUpewnij się, że nikt nie używa tego pliku"), true},
        {"file missing", [](CompactDBTest& t) { QFile::remove(t.target); },
         QStringLiteral("Nie można odnaleźć pliku: <target>"), false},
        {"not a database",
         [](CompactDBTest& t) {
             QFile f(t.target);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("Wystąpił nieprzewidziany błąd podczas defragmentacji bazy danych"), false},
    };
    for (const FailureCase& c : cases) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? " quiet" : ""));
            // The read-only case leaves data.bak without its write bit, and makeDataFile runs
            // CREATE TABLE, which fails on a file that already has the tables. Both files
            // therefore go before each round.
            QFile::setPermissions(bak, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(bak);
            QFile::remove(target);
            makeDataFile(target);
            c.arrange(*this);
            // Read after arrange, so that the file is compared with its spoilt state and not with
            // the fresh one.
            const QByteArray before = contents(target);
            ui.messages.clear();

            EXPECT_FALSE(CompactDB(target, QString(), quiet));

            EXPECT_EQ(ui.busyDepth, 0);
            EXPECT_EQ(contents(target), before);
            EXPECT_EQ(QFileInfo::exists(bak), c.bakAfter);
            if (quiet) {
                EXPECT_TRUE(ui.messages.empty());
            } else {
                ASSERT_EQ(ui.messages.size(), 1u);
                QString expected = c.message;
                // Three characters are cut, not four, so the dot stays: a path ending in data.dat
                // gives data. and the message adds bak.
                expected.replace(QStringLiteral("<base>"), target.left(target.size() - 3))
                    .replace(QStringLiteral("<target>"), target);
                EXPECT_EQ(ui.messages[0].text, expected);
                EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
            }
        }
    }
}

// A disk too full for the copy: the message says so, and the file is as it was.
TEST_F(CompactDBTest, AFullDiskIsSaidToBeFullAndTheFileStaysAsItWas)
{
    const QString small = env.path(QStringLiteral("maly"));
    QDir().mkpath(small);
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   QStringLiteral("size=2m"), QStringLiteral("tmpfs"), small})
        != 0)
        GTEST_SKIP() << "no small disk can be mounted here";
    // The destructor unmounts on each way out, a failed ASSERT included. It runs before the
    // fixture's env is destroyed, and the ballast file in the inner block is closed by then, so it
    // does not keep the disk busy.
    const struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
    } unmount{small};
    const QString full = small + QStringLiteral("/data.dat");
    ASSERT_TRUE(QFile::copy(target, full));
    {
        // Everything but a few pages of the disk taken.
        QFile ballast(small + QStringLiteral("/ballast"));
        ASSERT_TRUE(ballast.open(QIODevice::WriteOnly));
        // Measured after the data file is in place, leaving 8192 bytes, or two pages of 4096. A
        // compacted file still needs a page for its schema and one for each table, sqlite_sequence
        // included, which makes four.
        const qint64 room = QStorageInfo(small).bytesAvailable() - 8192;
        ASSERT_GT(room, 0);
        ASSERT_EQ(ballast.write(QByteArray(room, 'x')), room);
    }
    const QByteArray before = contents(full);

    EXPECT_FALSE(CompactDB(full, QString(), false));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Na dysku zabrakło miejsca na kopię pliku ") + full))
        << ui.messages[0].text.toStdString();
    EXPECT_EQ(contents(full), before);
}

TEST_F(CompactDBTest, RefusedWhileAnotherConnectionHasTheFileOpen)
{
    const QByteArray before = contents(target);
    db::Connection other;
    other.openFile(target);

    EXPECT_FALSE(CompactDB(target, QString(), false));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, InUseText);
    EXPECT_FALSE(QFileInfo::exists(bak));
    EXPECT_EQ(contents(target), before);
}

TEST_F(CompactDBTest, RefusedWhileAnotherProcessHasTheFileOpen)
{
    // Two pipes keep the processes in step: ready tells the parent that the lock is held, done
    // tells the child that it may leave.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const QByteArray path = QFile::encodeName(target);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // What an open connection of another copy of the program holds on the file.
        const int fd = ::open(path.constData(), O_RDONLY);
        // A flock lock belongs to the open file description, so it lasts until the child ends. The
        // child reports '0' if opening or locking failed, and the parent then stops instead of
        // testing without a lock.
        const char ok = fd >= 0 && ::flock(fd, LOCK_SH) == 0 ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        char c;
        (void)!::read(done[0], &c, 1);
        // _exit ends the child without running destructors or the rest of the test program, which
        // belong to the parent.
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    const QByteArray before = contents(target);

    EXPECT_FALSE(CompactDB(target, QString(), true));
    EXPECT_FALSE(QFileInfo::exists(bak));
    EXPECT_EQ(contents(target), before);

    (void)!::write(done[1], "x", 1);
    int status = 0;
    // Waiting for the child's end guarantees that its lock is gone; the last call then shows that
    // the refusal was due to the lock alone.
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
    EXPECT_TRUE(CompactDB(target, QString(), true));
}

TEST_F(CompactDBTest, AnOldCopyStillOpenCannotBeDeleted)
{
    // The old copy is a whole, writable database this time, and only its being open stands in the
    // way.
    ASSERT_TRUE(QFile::copy(target, bak));
    db::Connection holder;
    holder.openFile(bak);

    EXPECT_FALSE(CompactDB(target, QString(), false));

    EXPECT_EQ(ui.lastText(), QStringLiteral("Nie można usunąć pliku: ") + target.left(target.size() - 3)
                                 + QStringLiteral("bak.\r\nUpewnij się, że nikt nie używa tego pliku"));
    EXPECT_TRUE(QFileInfo::exists(bak));
}

// A compaction killed while it wrote the copy left the journal of its writing, and the
// cut-short copy went. The journal goes too: played into the new copy, it would spoil it.
TEST_F(CompactDBTest, TheJournalOfACopyCutShortDoesNotReachTheNextCopy)
{
    {
        // A hot journal caught in the middle of a large change, from a file of this shape.
        const QString other = env.path(QStringLiteral("other.dat"));
        makeDataFile(other);
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(other.toUtf8().constData(), &h), SQLITE_OK);
        // A cache of one page forces SQLite to write changed pages to the file before the commit,
        // and for that the journal must be on disk first. The transaction is left open, so the
        // journal can be copied as it would stand after a kill.
        ASSERT_EQ(sqlite3_exec(h,
                               "PRAGMA cache_size=1; BEGIN;"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                               " INSERT INTO filler SELECT hex(randomblob(200)) FROM n;"
                               "DELETE FROM properties;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(QFileInfo::exists(other + QStringLiteral("-journal")));
        ASSERT_TRUE(QFile::copy(other + QStringLiteral("-journal"), bak + QStringLiteral("-journal")));
        // Rolling back comes after the copy, because it removes the journal.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        QFile::remove(other);
    }

    EXPECT_TRUE(CompactDB(target, QString(), false));

    EXPECT_FALSE(QFileInfo::exists(bak + QStringLiteral("-journal")));
    db::Connection c;
    c.openFile(bak);
    EXPECT_EQ(c.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from properties")).toLong(), 2);
}

class RunCounterTest : public ::testing::Test {
protected:
    void open(bool withCounter)
    {
        const QString path = env.path(QStringLiteral("data.dat"));
        makeDataFile(path, withCounter);
        app.dataConnection->openFile(path);
    }
    QString counter()
    {
        db::Recordset rs = app.dataConnection->openRecordset(
            QStringLiteral("select prop_name, prop_value from properties where prop_id=2"));
        return rs.eof() ? QString() : rs["prop_name"].toString() + u'=' + rs["prop_value"].toString();
    }

    TestEnv env;
    AppState app;
};

TEST_F(RunCounterTest, CreatesTheRowWhenMissingAndAddsTheWeights)
{
    open(false);
    AddToNumberOfRuns(app, 1);
    EXPECT_EQ(counter(), QStringLiteral("NumberOfRunsSinceLastCompact=1"));
    // The argument is added to the stored number: 1 + 2 + 2 + 7 = 12. The row count below shows
    // that later calls update the one row instead of adding more.
    AddToNumberOfRuns(app, 2);
    AddToNumberOfRuns(app, 2);
    AddToNumberOfRuns(app, 7);
    EXPECT_EQ(counter(), QStringLiteral("NumberOfRunsSinceLastCompact=12"));
    EXPECT_EQ(app.dataConnection->scalar(QStringLiteral("select count(*) from properties")).toLong(), 2);
}

TEST_F(RunCounterTest, AValueThatIsNoNumberGoesToTheErrorHandling)
{
    open(true);
    app.dataConnection->execute(QStringLiteral("update properties set prop_value=? where prop_id=2"),
                                {QStringLiteral("dużo")});
    std::vector<errortrap::ErrorInfo> errors;
    // The handler refers to the local errors vector, so it has to be taken out before the test
    // ends. Answering LeaveProcedure abandons the update, which is why the text in the row stays.
    errortrap::setDialog([&](const errortrap::ErrorInfo& e) {
        errors.push_back(e);
        return int(errortrap::LeaveProcedure);
    });
    AddToNumberOfRuns(app, 1);
    errortrap::setDialog(nullptr);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 13);
    EXPECT_EQ(errors[0].procedure, QStringLiteral("Sub AddToNumberOfRuns"));
    EXPECT_EQ(counter(), QStringLiteral("NumberOfRunsSinceLastCompact=dużo"));
}

}  // namespace
