/*
 * Creates a database through the Firebird client's C interface, keeps one connection to it and
 * runs statements on it. The constructor first points the engine at the lock folder, then creates
 * and attaches the database; exec() needs that connection, so it belongs before detach(). Failures
 * to create or to run a statement become GoogleTest failures with the engine's own text.
 */
#pragma once

// A real Firebird database file made in the test and read by the embedded engine, with no
// server running. The engine's lock files go to a folder of this test program's own.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ibase.h>

inline void useOwnFirebirdLockFolder()
{
    static QTemporaryDir lock;
    static bool set = false;
    if (!set) {
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock.path()));
        set = true;
    }
}

class FirebirdFile {
public:
    explicit FirebirdFile(const QString& path)
    {
        useOwnFirebirdLockFolder();
        ISC_STATUS_ARRAY status{};
        isc_tr_handle tr = 0;
        const QByteArray create =
            "CREATE DATABASE '" + path.toUtf8() + "' USER 'SYSDBA' PASSWORD 'masterkey' DEFAULT CHARACTER SET UTF8";
        isc_dsql_execute_immediate(status, &db_, &tr, 0, create.constData(), SQL_DIALECT_V6, nullptr);
        // An error is a status vector that starts with 1 followed by a nonzero code.
        EXPECT_FALSE(status[0] == 1 && status[1]) << message(status);
    }

    ~FirebirdFile()
    {
        ISC_STATUS_ARRAY status{};
        if (db_)
            isc_detach_database(status, &db_);
    }

    // One statement in its own committed transaction.
    void exec(const QByteArray& sql)
    {
        ISC_STATUS_ARRAY status{};
        isc_tr_handle tr = 0;
        isc_start_transaction(status, &tr, 1, &db_, 0, nullptr);
        ASSERT_FALSE(status[0] == 1 && status[1]) << message(status);
        isc_dsql_execute_immediate(status, &db_, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr);
        const bool failed = status[0] == 1 && status[1];
        const std::string why = failed ? message(status) : std::string();
        // A second status vector, so that ending the transaction does not overwrite the
        // statement's own; the assertion waits until the transaction has been ended.
        ISC_STATUS_ARRAY s2{};
        if (failed)
            isc_rollback_transaction(s2, &tr);
        else
            isc_commit_transaction(s2, &tr);
        ASSERT_FALSE(failed) << why << " in " << sql.constData();
    }

    void detach()
    {
        ISC_STATUS_ARRAY status{};
        if (db_)
            isc_detach_database(status, &db_);
        // Zeroed so that the destructor does not detach again.
        db_ = 0;
    }

private:
    static std::string message(const ISC_STATUS* status)
    {
        std::string out;
        char buf[512];
        const ISC_STATUS* p = status;
        // fb_interpret moves p on by one message a call and returns 0 at the end.
        while (fb_interpret(buf, sizeof buf, &p) > 0)
            out += std::string(buf) + " ";
        return out;
    }

    isc_db_handle db_ = 0;
};
