#pragma once

#include "platform/db/Value.h"

#include <QString>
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
// in this or another process, has the file open. A busy file is waited for (5 s) before
// a statement fails with err::Locked. beginTrans nests (savepoints inside the outer one).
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
    struct Statements;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    QString path_;
    QString connectionString_;
    int isolationLevel_ = 0;
    std::unique_ptr<Statements> statements_;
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
        c.rollbackTrans();
        throw;
    }
}

}  // namespace db
