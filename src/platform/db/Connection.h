#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

struct sqlite3;

namespace db {

class Recordset;
class Catalog;

enum class CursorType {
    ForwardOnly,  // read once, front to back, straight from the engine
    Keyset        // updatable: AddNew / Update / Find / MoveFirst on one base table
};

// A connection to one data file, as ADO describes it. Takes Jet SQL (translated once
// per distinct text and kept prepared); every value goes in as a bound '?' parameter.
//
// Opening never creates a file. Every open connection holds a shared advisory lock on
// its file; an exclusive open takes it exclusively and fails while another connection,
// in this or another process, has the file open. A file that another copy is writing is
// waited for (two minutes, in short random steps, so that a copy that writes without a
// pause cannot starve this one) before a statement fails with err::Locked; a statement the
// engine refused without waiting is tried again where the engine allows it. beginTrans
// nests (savepoints inside the outer one) and takes the write lock at once.
// Errors are DbError; a file that is gone or unreadable has native error 101 or 1.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Provider=...;Data Source=<path>;..." with an optional
    // ";Mode=Share Deny Read|Share Deny Write" for the exclusive open.
    void open(const QString& connectionString);
    void openFile(const QString& path, bool exclusive = false);
    void close();
    void closeIfOpen();
    bool isOpen() const;
    QString path() const;
    QString connectionString() const;

    // Jet's isolation level 256 (browse); kept for the record, SQLite reads committed data.
    void setIsolationLevel(int level) { isolationLevel_ = level; }
    int isolationLevel() const { return isolationLevel_; }

    // Runs one statement; returns the number of rows it changed.
    int execute(const QString& jetSql, const Params& params = {});
    Recordset openRecordset(const QString& jetSql, CursorType type = CursorType::ForwardOnly,
                            const Params& params = {});
    // The first column of the first row, or Null when there is none; typed as Field::value()
    // types it, so that a Sum of amounts is a Currency.
    Value scalar(const QString& jetSql, const Params& params = {});
    std::int64_t lastInsertId() const;

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    // Makes another file's tables readable as alias.table (read only when asked).
    void attach(const QString& path, const QString& alias, bool readOnly);
    void detach(const QString& alias);

    sqlite3* handle() const { return db_; }

private:
    friend class Recordset;
    friend class ReadBatch;
    static int onBusy(void* self, int count);
    // A statement of the transaction's own (BEGIN IMMEDIATE, COMMIT), tried again while
    // the engine allows it.
    void runTryingAgain(const char* sql);
    // Commits the read transaction a ReadBatch holds, if one is open.
    void endReadBatch();
    struct Statements;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    QString path_;
    QString connectionString_;
    int isolationLevel_ = 0;
    bool readBatch_ = false;  // a ReadBatch's read transaction is open
    std::chrono::steady_clock::time_point busySince_;
    std::chrono::steady_clock::time_point busyNoticed_;
    std::unique_ptr<Statements> statements_;
};

// Called, on the thread of the waiting statement, while a statement has waited a moment
// (a second) for another copy of the program to finish writing, and again every half second
// for as long as the wait lasts, so that the program can show that it waits. The wait is
// over when control returns to the event loop. Empty: nothing is shown.
void setBusyWaitNotice(std::function<void()> notice);

// How long a statement waits for a busy file before it fails with err::Locked.
std::chrono::milliseconds busyWaitLimit();
// For tests of a failure that needs the wait to end: sets the limit, returns the former one.
std::chrono::milliseconds setBusyWaitLimit(std::chrono::milliseconds limit);

// Reads that follow one another (a report's many small statements) in one read
// transaction: each statement on its own takes and drops the file's shared lock and looks
// for a hot journal. The transaction is renewed every perTransaction reads, so that a
// writer in another copy waits no longer than those take, and it ends with the batch,
// before beginTrans and before any write, by execute() or by a Keyset recordset (which
// then commits on its own, as always). Inside the caller's own transaction the reads go in
// that one.
class ReadBatch {
public:
    explicit ReadBatch(Connection& c, int perTransaction = 100);
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

    // Before each read: begins the read transaction, or renews it after perTransaction reads.
    void beforeRead();

private:
    Connection& c_;
    int perTransaction_;
    int reads_ = 0;
};

// The connection string the program builds for a data file.
QString connectionStringFor(const QString& path);

// Statements that go in together or not at all; the transaction is over before the error
// leaves, so no dialog shows over an open one.
template <class F>
void wholeOrNothing(Connection& c, F&& statements)
{
    c.beginTrans();
    try {
        statements();
        c.commitTrans();
    } catch (...) {
        // A commit the engine had already undone leaves no transaction to roll back; its own
        // error is the one to report.
        if (c.inTransaction())
            c.rollbackTrans();
        throw;
    }
}

}  // namespace db
