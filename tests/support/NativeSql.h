#pragma once

#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

// Runs SQLite's own text on an open file, for fixtures the program never writes (tables of
// an older schema, triggers that make the engine fail on purpose).
inline void runNativeSql(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(text + " in " + sql.toStdString());
    }
}
