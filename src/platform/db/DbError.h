#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Error numbers the program keys on (the engine's own numbering).
namespace err {
constexpr int FileNotFound = 3024;       // the database file does not exist
constexpr int ExclusiveDenied = 3356;    // the file is opened by another user
constexpr int FileInUse = 3045;          // the file is in use, cannot be opened
constexpr int NotADatabase = 3343;       // unrecognised database format
constexpr int Syntax = 3075;             // syntax error in the SQL text
constexpr int NoSuchTable = 3078;        // table or query does not exist
constexpr int NoSuchField = 3265;        // item not found in this collection
constexpr int Duplicate = 3022;          // duplicate key
constexpr int Required = 3314;           // required field is Null
constexpr int Overflow = 6;              // numeric overflow
constexpr int NoCurrentRecord = 3021;    // EOF or BOF
constexpr int NotUpdatable = 3251;       // operation not supported by this recordset
constexpr int TypeMismatch = 3464;       // data type mismatch
constexpr int RelatedRecord = 3201;      // a related record is required, or still refers to this one
constexpr int Locked = 3218;             // could not update; currently locked
constexpr int ReadOnly = 3027;           // the database or object is read-only
constexpr int DiskOrNetwork = 3043;      // disk or network error
constexpr int Parameters = 3061;         // the number of parameters does not match
constexpr int AlreadyExists = 3367;      // the object is already in the collection
constexpr int Generic = 3146;            // other failure of the engine
}  // namespace err

// Native error numbers: 1 and 101 mean the file was lost or cannot be read,
// the signal on which the error dialog offers to reopen the connection. Any other native
// number is SQLite's extended result code, except that SQLite's plain SQLITE_ERROR (also 1)
// is given as -1, so that an ordinary failing statement never reads as a lost file.
namespace native {
constexpr int Lost = 101;
constexpr int Unreadable = 1;
}  // namespace native

class DbError : public std::runtime_error {
public:
    DbError(int number, int nativeError, const QString& description, const QString& sql = {});

    int number() const { return number_; }
    int nativeError() const { return nativeError_; }
    const QString& description() const { return description_; }
    const QString& sql() const { return sql_; }
    bool connectionLost() const { return nativeError_ == native::Lost || nativeError_ == native::Unreadable; }

private:
    int number_;
    int nativeError_;
    QString description_;
    QString sql_;
};

}  // namespace db
