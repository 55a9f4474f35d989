#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class Connection;

// dBASE IV tables of the accounting systems, read only.
//
// A table is a file "<name>.dbf" in a folder; the name and the field names are matched
// whatever their case. Text is code page 1250 and keeps its leading blanks (positions are
// counted on the stored width), without its trailing ones; an empty text is Null. N and F
// fields are read exactly from their digits (never through a double): with decimals into
// amounts, without as whole numbers. D fields are dates, L fields flags; blank values (and
// the "****" and "00000000" that writers leave for none) are Null. Deleted records are not
// read. A file is read whole or refused: a header that disagrees with its field descriptors
// or with the file's size, or a record that does not begin with its deletion mark, is a
// DbError naming the file, never a crash nor a short read.
//
// A field a reader takes for an amount or a date is read by one rule for every reader: an
// amount from a C, N or F field, its text an optional sign, digits and one "." or "," (a NUL
// byte anywhere makes it none of these); a date from a D field, where "00000000" is no date.
// A value that is not one, or a field of another type, is a DbError naming the file, the
// record and the field; so is an unreadable number or date in any other field the reader
// requires, and a required field of a type this layer does not read (memo, binary, ...).
namespace dbase {

// What a reader takes a field for.
enum class Use { Any, Required, Text, Amount, Date };

struct FieldInfo {
    QString name;   // as stored, upper case as a rule
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

class Table {
public:
    // Throws DbError(err::NoSuchTable) for a file that is not there, DbError(err::NotADatabase)
    // for one that is not a dBASE table.
    explicit Table(const QString& path);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const QString& path() const { return path_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;  // -1 when there is none
    int recordCount() const;
    // Reads one record's values in field order; false for a deleted record.
    bool read(int record, std::vector<Value>& out);

    // The same values bound straight to a statement's parameters 1..n (the bulk load),
    // only the fields marked kept when a mark was set; each field read by its use.
    bool bindRecord(int record, void* sqliteStatement);
    void setKept(const std::vector<bool>& kept);
    // One use per field; a field of a type its use cannot read is refused here.
    void setUses(const std::vector<Use>& uses);

private:
    struct Cell;
    const char* rawRecord(int record);
    Cell cell(int record, size_t field, const char* value) const;
    Use useOf(size_t field) const;
    // The DbError of a value that does not read as `what` (an amount, a date, a number).
    [[noreturn]] void refuse(int record, size_t field, const char* value, QStringView what) const;
    struct Impl;
    std::unique_ptr<Impl> d;
    QString path_;
    std::vector<FieldInfo> fields_;
};

// The file of table `name` in the folder, whatever the case of either; empty when none.
QString findTable(const QString& folder, const QString& name);
// The file at path, its name matched whatever its case; empty when there is none.
QString findFile(const QString& path);
// True when the folder holds at least one dBASE file.
bool hasTables(const QString& folder);
// A folder as the configuration writes it ("C:\dane\" or "/dane/"), in native form.
QString nativeFolder(const QString& folder);
// "folder\name.dbf" split into the folder (up to and including its last separator) and
// the file name; either separator counts.
QString folderOf(const QString& path);
QString fileNameOf(const QString& path);

// The fields a statement reads of one table.
struct Wanted {
    QStringList required{};  // must be there, their numbers and dates readable
    QStringList amounts{};   // where there, read as amounts, held in ten-thousandths
    QStringList dates{};     // where there, read as dates
    QStringList texts{};     // where there, read as text (a C field, or an N or F one as its digits)
    bool onlyRequired = false;  // no field but these is copied
};

// Makes table `name` of the folder readable on the connection as the temporary table
// `alias` (the program's own identifier, never a file's name), replacing an earlier one,
// whole or not at all. Errors are DbError with a Polish text that names the file, the
// table, the record or the field. Returns the table's fields.
std::vector<FieldInfo> load(Connection& c, const QString& folder, const QString& name, const QString& alias,
                            const Wanted& wanted = {});
// In SQL over a loaded table: the field's value as text (a number as its whole digits).
QString textOf(const std::vector<FieldInfo>& fields, const QString& column);
void drop(Connection& c, const QString& alias);

// The temporary tables loaded for one statement, dropped when it goes.
class Loaded {
public:
    explicit Loaded(Connection& c) : c_(c) {}
    ~Loaded();
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    std::vector<FieldInfo> add(const QString& folder, const QString& name, const QString& alias,
                               const Wanted& wanted = {});

private:
    Connection& c_;
    QStringList aliases_;
};

}  // namespace dbase
}  // namespace db
