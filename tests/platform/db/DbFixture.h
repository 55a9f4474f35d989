#pragma once

#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"

#include <QFile>
#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

// The program never creates a data file, so a test makes its own with the C API.
inline QString makeDatabase(const QString& path, const char* schemaSql = "")
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        throw std::runtime_error("cannot create " + path.toStdString());
    db::jet::registerFunctions(db);
    char* error = nullptr;
    // A file with a page in it, so that even an empty schema is a real database file.
    std::string sql = std::string("PRAGMA user_version=1;") + schemaSql;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error("schema: " + message);
    }
    sqlite3_close(db);
    return path;
}

// The data layer's error number of what f threw; 0 when it threw nothing.
template <class F>
int errorNumber(F&& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e.number();
    }
    return 0;
}
