#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <stdexcept>
#include <vector>

// A small client of an InterBase / Firebird database over the Firebird client library.
//
// A database name without a server ("C:\ks\is_pda.gdb", "/data/is.fdb") is opened by the
// embedded engine, with no server running; "host:path" goes to that server. Queries run in
// a read-only transaction and take every value as a bound '?' parameter. Whole numbers come
// back as Long, scaled NUMERIC/DECIMAL values as exact amounts (never through a double),
// texts as Text, DATE and TIMESTAMP as Date, Null as Null. Errors are ib::Error; the
// password given to open() never appears in a message.
namespace ib {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

using Row = std::vector<db::Value>;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const QString& database, const QString& user, const QString& password);
    void close();
    bool isOpen() const;

    // The rows of one SELECT, read whole.
    std::vector<Row> select(const QString& sql, const db::Params& params = {});

private:
    struct Impl;
    Impl* d;
};

}  // namespace ib
