/*
 * Exercises Connection, ReadBatch and Recordset on real SQLite files, including the locks, renames
 * and removals that only files on disk can show. A test makes a TestEnv for its folder, usually
 * builds a file with makeDatabase, opens it and checks rows, counts and error numbers; thrown()
 * hands back a DbError for inspection. Locking tests bring in a second party: another Connection,
 * a thread, or a forked process that reports its state in single bytes over a pipe. The busy-wait
 * notice and limit are set without naming a connection, so the test that changes them puts them
 * back.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include "DbFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>

using namespace db;
using namespace Qt::StringLiterals;

namespace {

// AUTOINCREMENT numbers the rows from 1, which the checks on lastInsertId count on. POLISH is not
// one of SQLite's own collations, so a connection must have it registered before it can compare or
// sort these columns.
const char* const Schema =
    "CREATE TABLE properties (prop_id INTEGER, prop_name VARCHAR(50) COLLATE POLISH, prop_value VARCHAR(255) COLLATE POLISH);"
    "CREATE TABLE budgets (bud_id INTEGER PRIMARY KEY AUTOINCREMENT, bud_name VARCHAR(100) COLLATE POLISH NOT NULL,"
    " bud_year SMALLINT NOT NULL);";

// Runs f and returns a copy of the DbError it throws, so that a test can check several of its
// properties. An exception of another type passes through to the caller.
template <class F>
DbError thrown(F&& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e;
    }
    // ADD_FAILURE records the failure without leaving the function, so an error with number 0 is
    // still returned and the caller's own checks run on it.
    ADD_FAILURE() << "no DbError";
    return DbError(0, 0, {});
}

// Walks SQLite's list of statements prepared on the handle and not yet finalized; nullptr asks for
// the first. Statements kept for reuse are counted too, even while they are idle.
int statementCount(sqlite3* db)
{
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        ++n;
    return n;
}

}  // namespace

TEST(Connection, MissingFileIsAnErrorAndNothingIsCreated)
{
    TestEnv env;
    const QString path = env.path(QStringLiteral("data.dat"));
    Connection c;
    const DbError e = thrown([&] { c.open(connectionStringFor(path)); });
    EXPECT_EQ(e.number(), err::FileNotFound);
    EXPECT_TRUE(e.description().contains(path));
    EXPECT_FALSE(c.isOpen());
    // sqlite3_open creates a missing file by default. The empty folder shows that neither the
    // database nor a journal or lock file beside it was made.
    EXPECT_TRUE(QDir(env.dataFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Connection, FileThatIsNotADatabaseIsUnreadableAndStaysUntouched)
{
    TestEnv env;
    const QString path = env.path(QStringLiteral("data.dat"));
    // 30 bytes repeated 200 times make 6000, well past SQLite's 100-byte header, so the file is
    // refused for what it holds and not for being short.
    const QByteArray content = QByteArray("To nie jest plik bazy danych.\n").repeated(200);
    {
        // The inner block closes the file at its end, which writes out the buffered content before
        // the connection reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Connection c;
    const DbError e = thrown([&] { c.openFile(path); });
    EXPECT_EQ(e.number(), err::NotADatabase);
    EXPECT_EQ(e.nativeError(), native::Unreadable);
    // An unreadable file counts as a lost connection, unlike the SQL errors in
    // EngineErrorsCarryTheirNumbers, where connectionLost() is false.
    EXPECT_TRUE(e.connectionLost());
    EXPECT_FALSE(c.isOpen());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
    EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"data.dat"_s});
}

TEST(Connection, ConnectionStringGivesPathAndMode)
{
    TestEnv env;
    // The semicolon in the file name also separates the parts of a connection string, as in the
    // ";Mode=" below, so connectionStringFor must write the path in a form that open() reads back
    // whole.
    const QString path = makeDatabase(env.path(QStringLiteral("da;ta.dat")), Schema);
    Connection c;
    c.open(connectionStringFor(path));
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(c.path(), path);
    c.close();
    // The connection is already closed, so this call must do nothing and must not throw.
    c.closeIfOpen();
    EXPECT_FALSE(c.isOpen());
    // The two share modes joined by '|' ask for exclusive use. The same Connection object is
    // opened a second time, after its close.
    c.open(connectionStringFor(path) + u";Mode=Share Deny Read|Share Deny Write"_s);
    EXPECT_TRUE(c.isOpen());
    // While this copy holds the file exclusively, no other connection gets in.
    Connection other;
    EXPECT_EQ(thrown([&] { other.openFile(path); }).number(), err::FileInUse);
}

// The exclusive test of compaction and restore must see a copy of the program running
// in another process.
TEST(Connection, ExclusiveOpenFailsWhileAnotherProcessHasTheFileOpen)
{
    TestEnv env;
    const QString path = makeDatabase(env.path(QStringLiteral("data.dat")), Schema);
    // Two one-way pipes: toParent carries the child's state ('o' open, 'c' closed, 'e' failed),
    // toChild the signal to close. A read blocks until its byte arrives, so the steps of both
    // processes run in a fixed order without sleeps.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child reports by bytes and uses no gtest assertions, because a failure recorded here
    // would stay in the child's own copy of the test state.
    if (pid == 0) {
        char b = 0;
        try {
            Connection shared;
            shared.openFile(path);
            b = 'o';
            (void)!write(toParent[1], &b, 1);
            (void)!read(toChild[0], &b, 1);
            // The close comes before 'c' is sent, so the file is free once the parent has read
            // that byte.
            shared.close();
            b = 'c';
        } catch (...) {
            b = 'e';
        }
        (void)!write(toParent[1], &b, 1);
        // _exit skips the exit handlers and stdio buffers inherited from the parent, and keeps the
        // child from running on into the rest of the test.
        _exit(0);
    }
    char b = 0;
    ASSERT_EQ(read(toParent[0], &b, 1), 1);
    ASSERT_EQ(b, 'o');

    Connection exclusive;
    // An exclusive open refused because of a shared user has its own number, ExclusiveDenied. The
    // opposite case, a shared open against an exclusive holder, gives FileInUse in
    // ConnectionStringGivesPathAndMode.
    const DbError e = thrown([&] { exclusive.open(connectionStringFor(path) + u";Mode=Share Deny Read|Share Deny Write"_s); });
    EXPECT_EQ(e.number(), err::ExclusiveDenied);
    EXPECT_FALSE(exclusive.isOpen());
    // A shared open beside the other copy is what every copy does.
    Connection alongside;
    alongside.openFile(path);
    alongside.close();

    b = 'x';
    ASSERT_EQ(write(toChild[1], &b, 1), 1);
    ASSERT_EQ(read(toParent[0], &b, 1), 1);
    EXPECT_EQ(b, 'c');
    int status = 0;
    // Reaps the child so that no zombie process is left behind.
    waitpid(pid, &status, 0);

    // The refused attempt must leave the object usable: the same Connection opens the file now
    // that the child has let go.
    exclusive.open(connectionStringFor(path) + u";Mode=Share Deny Read|Share Deny Write"_s);
    EXPECT_TRUE(exclusive.isOpen());
}

// A restore renames the restored file into place while it holds the old one exclusively;
// a copy that was waiting to open the old file must end up on the new one.
TEST(Connection, SharedOpenThatWaitedFollowsAFileRenamedIntoPlace)
{
    TestEnv env;
    // Both files have the same table and differ only in its row, so the value read at the end
    // tells which of them was opened.
    const QString path = makeDatabase(env.path(QStringLiteral("data.dat")), "CREATE TABLE t(v TEXT); INSERT INTO t VALUES('old');");
    const QString replacement = makeDatabase(env.path(QStringLiteral("data.new")), "CREATE TABLE t(v TEXT); INSERT INTO t VALUES('new');");
    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char b = 'e';
        try {
            Connection holder;
            holder.openFile(path, true);
            b = 'o';
            (void)!write(toParent[1], &b, 1);
            // Gives the parent time to start its open and wait on the old file before the rename
            // happens.
            QThread::msleep(300);
            ::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData());
            // A rename only changes the directory entry; a process that already opened the old
            // file keeps the old one. The lock goes after the rename, so a waiter that gets in
            // must make sure the path still names the file it holds.
            holder.close();
        } catch (...) {
            (void)!write(toParent[1], &b, 1);
        }
        _exit(0);
    }
    char b = 0;
    ASSERT_EQ(read(toParent[0], &b, 1), 1);
    ASSERT_EQ(b, 'o');

    Connection waiting;
    // Has to wait out the child's hold of about 300 ms instead of failing at once with FileInUse.
    waiting.openFile(path);
    EXPECT_EQ(waiting.scalar(QStringLiteral("SELECT v FROM t")).toString(), u"new");
    int status = 0;
    waitpid(pid, &status, 0);
}

TEST(Connection, BoundValuesNeverBecomeSql)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(QStringLiteral("data.dat")), Schema));
    // Pasted into the INSERT text, this value would end the literal and the list, drop the table
    // and comment out the rest. Bound, it must come back character for character, and the count of
    // 1 shows the table is still there.
    const QString hostile = QStringLiteral("x'); DROP TABLE budgets; --\" O'Brien");
    EXPECT_EQ(c.execute(QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES (?, ?)"), {hostile, 2004}), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT bud_name FROM budgets WHERE bud_name = ?"), {hostile}).toString(), hostile);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM budgets")).toLong(), 1);
}

TEST(Connection, ExecuteCountsChangedRowsAndReusesItsStatements)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(QStringLiteral("data.dat")), Schema));
    const QString insert = QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES (?, ?)");
    // The first run prepares the statement, so the count taken next already includes the one that
    // the loop must reuse.
    c.execute(insert, {u"A"_s, 2003});
    const int prepared = statementCount(c.handle());
    for (int year = 2004; year < 2010; ++year)
        c.execute(insert, {QString::number(year), year});
    EXPECT_EQ(statementCount(c.handle()), prepared);
    // 2003 is row 1, and the six years 2004 to 2009 are rows 2 to 7.
    EXPECT_EQ(c.lastInsertId(), 7);
    // The five years 2005 to 2009 match; 2003 and 2004 do not.
    EXPECT_EQ(c.execute(QStringLiteral("UPDATE budgets SET bud_year = bud_year + 1 WHERE bud_year >= ?"), {2005}), 5);
    EXPECT_EQ(c.execute(QStringLiteral("UPDATE budgets SET bud_year = 0 WHERE bud_id = ?"), {999}), 0);
    EXPECT_EQ(c.execute(QStringLiteral("CREATE TABLE extra (x INTEGER)")), 0);
    // A query without a row gives a null value, not an error.
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT bud_name FROM budgets WHERE bud_id = ?"), {999}).isNull());
    // One value for two placeholders is refused. SQLite itself would treat the unbound placeholder
    // as NULL and run the statement.
    EXPECT_EQ(thrown([&] { c.execute(insert, {u"only one"_s}); }).number(), err::Parameters);
}

TEST(Connection, EngineErrorsCarryTheirNumbers)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(QStringLiteral("data.dat")),
                            "CREATE TABLE budgets (bud_id INTEGER PRIMARY KEY AUTOINCREMENT, bud_name VARCHAR(100) NOT NULL);"
                            "INSERT INTO budgets VALUES (1, 'A');"));
    struct Case {
        const char* sql;
        Params params;
        int number;
    };
    // Row 1 exists already, so a second bud_id of 1 breaks the primary key, and nullptr binds Null
    // to a NOT NULL column. In the last case both statements are valid, but execute() takes just
    // one, so text after the first is an error and is not silently dropped.
    const Case cases[] = {
        {"INSERT INTO budgets (bud_id, bud_name) VALUES (?, ?)", {1, u"B"_s}, err::Duplicate},
        {"INSERT INTO budgets (bud_name) VALUES (?)", {nullptr}, err::Required},
        {"SELECT * FROM nothing_here", {}, err::NoSuchTable},
        {"SELECT FROM WHERE", {}, err::Syntax},
        {"SELECT 1; SELECT 2", {}, err::Syntax},
    };
    for (const Case& k : cases) {
        const DbError e = thrown([&] { c.execute(QString::fromUtf8(k.sql), k.params); });
        EXPECT_EQ(e.number(), k.number) << k.sql << ": " << e.what();
        EXPECT_FALSE(e.connectionLost()) << k.sql;
        EXPECT_EQ(e.sql(), QString::fromUtf8(k.sql));
    }
    // nativeError() keeps SQLite's extended code, which tells a primary key clash from other
    // constraint failures, while number() gives the broader Duplicate.
    EXPECT_EQ(thrown([&] { c.execute(QString::fromUtf8(cases[0].sql), cases[0].params); }).nativeError(),
              SQLITE_CONSTRAINT_PRIMARYKEY);
}

TEST(Connection, WriteToAFileRemovedUnderTheConnectionIsALostConnection)
{
    TestEnv env;
    const QString path = makeDatabase(env.path(QStringLiteral("data.dat")), Schema);
    Connection c;
    c.openFile(path);
    // On POSIX an open file stays usable after its name is removed, so a plain write would succeed
    // and the data would vanish with the last close. The connection has to notice this and report
    // itself lost.
    ASSERT_TRUE(QFile::remove(path));
    const DbError e = thrown([&] { c.execute(QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES ('A', 1)")); });
    EXPECT_EQ(e.nativeError(), native::Lost);
    EXPECT_TRUE(e.connectionLost());
    c.close();
    // Opening again must fail too, and must not put an empty database at the old path.
    EXPECT_EQ(thrown([&] { c.openFile(path); }).number(), err::FileNotFound);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Connection, TransactionsNestAndRollBack)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(QStringLiteral("data.dat")), Schema));
    const QString insert = QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES (?, 2004)");
    const QString count = QStringLiteral("SELECT count(*) FROM budgets");
    c.beginTrans();
    c.execute(insert, {u"kept"_s});
    // The inner rollback undoes only its own insert. The outer transaction stays open, and its
    // commit leaves the single row 'kept'.
    c.beginTrans();
    c.execute(insert, {u"undone"_s});
    c.rollbackTrans();
    EXPECT_TRUE(c.inTransaction());
    c.commitTrans();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar(count).toLong(), 1);
    c.beginTrans();
    c.execute(insert, {u"undone"_s});
    c.rollbackTrans();
    EXPECT_EQ(c.scalar(count).toLong(), 1);
    // A commit with no transaction open is an error, not a silent success.
    EXPECT_THROW(c.commitTrans(), DbError);
}

// Statements that go in together: when the engine has already undone the transaction (as
// it does after some errors), the commit's own error reaches the caller and the connection
// is left with no transaction, ready for the next.
TEST(Connection, WholeOrNothingReportsTheEnginesUndoneTransaction)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(QStringLiteral("data.dat")), Schema));
    const QString insert = QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES (?, 2004)");
    try {
        db::wholeOrNothing(c, [&] {
            c.execute(insert, {u"undone"_s});
            // The raw handle bypasses the Connection, which still takes itself to be in a
            // transaction, just as when the engine rolls back on its own. A failing ASSERT here
            // leaves only the lambda, not the test.
            ASSERT_EQ(sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        });
        ADD_FAILURE() << "the commit of an undone transaction succeeded";
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(),
                  u"Transakcja została wycofana przez silnik bazy danych po błędzie; zmiany nie zostały zapisane."_s);
    }
    EXPECT_FALSE(c.inTransaction());
    db::wholeOrNothing(c, [&] { c.execute(insert, {u"kept"_s}); });
    // The list of names holds only 'kept', so the first insert is gone and the second unit of work
    // was committed in full.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(bud_name) FROM budgets")).toString(), u"kept"_s);
}

// A batch of reads holds one read transaction and renews it, also under a cursor still
// open; a write or a transaction of the program's own ends it first and commits as ever,
// a read through execute() does not; inside the program's transaction it begins none.
TEST(Connection, ReadBatchesShareATransactionThatEndsBeforeAnyWrite)
{
    TestEnv env;
    const QString path = makeDatabase(env.path(QStringLiteral("data.dat")), Schema);
    Connection c, other;
    c.openFile(path);
    other.openFile(path);
    const QString insert = QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES (?, 2004)");
    const QString count = QStringLiteral("SELECT count(*) FROM budgets");
    c.execute(insert, {u"a"_s});
    c.execute(insert, {u"b"_s});
    {
        ReadBatch batch(c, 2);
        batch.beforeRead();
        Recordset rs = c.openRecordset(QStringLiteral("SELECT bud_name FROM budgets ORDER BY bud_id"));
        EXPECT_TRUE(c.inTransaction());
        // rs stays open on its first row while these rounds go on, and the moveNext() after them
        // must still reach 'b', the second row by bud_id.
        for (int i = 0; i < 5; ++i) {
            batch.beforeRead();
            EXPECT_EQ(c.scalar(count).toLong(), 2);
        }
        rs.moveNext();
        EXPECT_EQ(rs.field(0).toString(), u"b"_s);
        // A SELECT through execute() reports 0 changed rows and leaves the read transaction
        // standing.
        EXPECT_EQ(c.execute(QStringLiteral("SELECT * FROM budgets")), 0);
        EXPECT_TRUE(c.inTransaction());

        c.execute(insert, {u"c"_s});
        EXPECT_FALSE(c.inTransaction());
        // The other connection sees the third row at once, which proves that the insert was
        // committed and not left inside the read transaction.
        EXPECT_EQ(other.scalar(count).toLong(), 3);

        batch.beforeRead();
        EXPECT_TRUE(c.inTransaction());
        Recordset editable = c.openRecordset(QStringLiteral("SELECT * FROM budgets WHERE bud_name = 'a'"),
                                             CursorType::Keyset);
        // Edits through a recordset follow the same rule as execute(): update() and later
        // deleteCurrent() end the read transaction first, and the other connection sees their
        // effect immediately.
        editable.field(QStringLiteral("bud_year")) = Value(2005);
        editable.update();
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT bud_year FROM budgets WHERE bud_name = 'a'")).toLong(), 2005);
        batch.beforeRead();
        EXPECT_TRUE(c.inTransaction());
        editable.deleteCurrent();
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(other.scalar(count).toLong(), 2);
        // Rows so far: a, b and c made 3, the delete left 2, and this insert makes 3 again, so 'd'
        // below brings the count to 4.
        c.execute(insert, {u"a"_s});

        batch.beforeRead();
        EXPECT_TRUE(c.inTransaction());
        // The read transaction begun just above must give way, so that this becomes a real
        // transaction of the program's own with a commit that takes effect.
        c.beginTrans();
        c.execute(insert, {u"d"_s});
        batch.beforeRead();  // the reads go in the program's transaction
        c.commitTrans();
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(other.scalar(count).toLong(), 4);
        // Leaves a read transaction open on purpose: the batch must end it when it goes out of
        // scope.
        batch.beforeRead();
    }
    EXPECT_FALSE(c.inTransaction());
    c.beginTrans();
    {
        ReadBatch batch(c);
        batch.beforeRead();
    }
    // The batch found a transaction already open, so its end must not close it; the insert and
    // commit below still belong to the program.
    EXPECT_TRUE(c.inTransaction());
    c.execute(insert, {u"e"_s});
    c.commitTrans();
    EXPECT_EQ(other.scalar(count).toLong(), 5);
}

// Two copies share the folder: a writer waits for the other's short transaction.
TEST(Connection, WriterWaitsForAnotherConnectionsTransaction)
{
    TestEnv env;
    const QString path = makeDatabase(env.path(QStringLiteral("data.dat")), Schema);
    Connection first, second;
    first.openFile(path);
    second.openFile(path);
    first.beginTrans();
    first.execute(QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES ('first', 2004)"));
    // Until the join only this thread uses first, while the main thread works on second.
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first.commitTrans();
    });
    // Must wait about 300 ms for the lock and then succeed; an immediate locked error would throw
    // out of the test.
    EXPECT_EQ(second.execute(QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES ('second', 2004)")), 1);
    committer.join();
    EXPECT_EQ(second.scalar(QStringLiteral("SELECT count(*) FROM budgets")).toLong(), 2);
}

// A writer that waits a moment is told so (the program then shows its wait panel) and
// goes on once the other lets go; one that waits past the limit fails as locked. The other
// connection lets go only when told, so no clock is raced.
TEST(Connection, AWaitIsNoticedAndAWaitPastTheLimitFailsAsLocked)
{
    TestEnv env;
    const QString path = makeDatabase(env.path(QStringLiteral("data.dat")), Schema);
    const QString insert = QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES ('w', 2004)");
    Connection holder, waiter;
    holder.openFile(path);
    waiter.openFile(path);

    std::promise<void> noticed;
    std::atomic<int> notices{0};
    // The notice may come more than once, but a second set_value() on a promise throws, so the
    // counter lets only the first call through.
    setBusyWaitNotice([&] {
        if (notices++ == 0)
            noticed.set_value();
    });
    holder.beginTrans();
    holder.execute(insert);
    std::thread letGo([&] {
        // A hang guard only: the notice comes after a second of waiting.
        noticed.get_future().wait_for(std::chrono::seconds(60));
        holder.commitTrans();
    });
    EXPECT_EQ(waiter.execute(insert), 1);
    letGo.join();
    // The notice holds references to noticed and notices, so it is removed before those locals go
    // away.
    setBusyWaitNotice({});
    EXPECT_GE(notices.load(), 1);
    EXPECT_EQ(waiter.scalar(QStringLiteral("SELECT count(*) FROM budgets")).toLong(), 2);

    // A limit of 100 ms keeps the failing attempts short. The former limit is kept and restored
    // below, so that later tests wait as before.
    const auto formerLimit = setBusyWaitLimit(std::chrono::milliseconds(100));
    holder.beginTrans();
    holder.execute(insert);
    // beginTrans() must fail as well, which means that it takes the write lock at once and not at
    // the first write. After either failure the waiter must not count itself as inside a
    // transaction.
    for (const auto& attempt : std::vector<std::function<void()>>{[&] { waiter.execute(insert); },
                                                                   [&] { waiter.beginTrans(); }}) {
        const DbError e = thrown(attempt);
        EXPECT_EQ(e.number(), err::Locked);
        EXPECT_FALSE(waiter.inTransaction());
    }
    holder.rollbackTrans();
    setBusyWaitLimit(formerLimit);
    // The holder's last insert was rolled back and the waiter's was refused, so the two rows from
    // the first half remain.
    EXPECT_EQ(waiter.scalar(QStringLiteral("SELECT count(*) FROM budgets")).toLong(), 2);
}

TEST(Connection, AttachedFileReadOnlyAndNeverCreated)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(QStringLiteral("data.dat")), Schema));
    // In an SQLite URI file name '?' starts the parameters and '%' an escape, so this name tests
    // that the path reaches the engine unchanged, Polish letter and space included.
    const QString klas = makeDatabase(env.path(QStringLiteral("klas ą%?.dat")),
                                      "CREATE TABLE Functions (fun_id INTEGER, fun_symbol VARCHAR(4));"
                                      "INSERT INTO Functions VALUES (1, '010');");
    c.attach(klas, QStringLiteral("klas"), true);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT fun_symbol FROM klas.Functions")).toString(), u"010"_s);
    EXPECT_EQ(thrown([&] { c.execute(QStringLiteral("DELETE FROM klas.Functions")); }).number(), err::ReadOnly);
    {
        // A Keyset recordset, the kind used for editing, must also open and search over a file
        // that cannot be written.
        Recordset rs = c.openRecordset(QStringLiteral("SELECT * FROM klas.Functions"), CursorType::Keyset);
        EXPECT_TRUE(rs.find(QStringLiteral("fun_symbol='010'")));
    }
    // SQLite refuses to detach a database that a statement is still reading, so the recordset has
    // to end with its block first.
    c.detach(QStringLiteral("klas"));

    EXPECT_EQ(thrown([&] { c.attach(klas, QStringLiteral("k; DROP TABLE budgets"), true); }).number(), err::Syntax);
    const QString missing = env.path(QStringLiteral("missing.dat"));
    // Passed as writable because a plain ATTACH would then create the missing file.
    EXPECT_EQ(thrown([&] { c.attach(missing, QStringLiteral("m"), false); }).number(), err::FileNotFound);
    EXPECT_FALSE(QFile::exists(missing));
}
