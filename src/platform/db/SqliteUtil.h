#pragma once

// Internal to the db layer: what Connection, Recordset and Catalog share over the C API.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Value.h"

#include <QHash>
#include <chrono>
#include <QString>
#include <QStringList>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace db::detail {

// How a result column is read, from its declared type: the storage class alone cannot
// tell an amount or a date from a plain number.
enum class ColKind : unsigned char { Expression, Currency, Date, Bool, Number, Text, Blob };

ColKind kindOfDeclType(const char* declType);

// For each result column of a prepared SELECT: whether it is an amount although the engine
// declares no type for it (a Sum, Min, Max, First or Last of amounts, amounts added up or
// chosen between, a derived table's or a view's such column). All false for a statement
// whose text the reading does not follow.
std::vector<bool> amountColumns(sqlite3_stmt* stmt);

// A translated statement as the engine must run it for amounts, stored in ten-thousandths,
// to be reckoned in złoty: a number that meets an amount set on its scale, Int, Fix and Round
// of an amount taken over its units. Throws DbError(err::TypeMismatch) naming a shape that has
// no exact reading (an amount times an amount, an amount beside a text); a text the reading
// does not follow comes back as it is.
std::string amountsOnScale(sqlite3* db, const std::string& sql, const QString& jetSql);

// Column metadata of a prepared statement, kept with it and rebuilt when SQLite has
// re-prepared the statement after a schema change.
struct StatementInfo {
    std::vector<ColKind> kinds;
    QStringList names;
    QHash<QString, int> byName;  // lower-case name (and table.name) -> first column
    int reprepares = -1;

    void refresh(sqlite3_stmt* stmt);
    bool stale(sqlite3_stmt* stmt) const;
    int indexOf(const QString& name) const;
};

struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
    StatementInfo info;
};

// Something that must let go of the connection's statements when the connection closes.
struct LiveCursor {
    virtual ~LiveCursor() = default;
    virtual void detach() = 0;
};

// A DbError for a failed SQLite call. afterOpen: an I/O failure now means the file is lost.
DbError sqliteError(sqlite3* db, int rc, const QString& sql = {}, bool afterOpen = true);
DbError sqliteError(sqlite3* db, int rc, const std::string& sql);

void bindValue(sqlite3_stmt* stmt, int position, const Value& v);
void bindParams(sqlite3_stmt* stmt, const Params& params, const QString& sqlForErrors, int skip = 0);

// Reads a column by its kind; used for scalars and for the rows a keyset recordset holds.
Value columnValue(sqlite3_stmt* stmt, int col, ColKind kind);
// Converts a value to what a column of the given kind stores (amount units, day number, -1/0).
Value valueForColumn(const Value& v, ColKind kind, const QString& column);

// "name" with embedded quotes doubled. Identifiers come from the program's own code.
QString quoteIdent(const QString& name);
std::string quoteIdentUtf8(const QString& name);

// A one-off statement on native SQLite text (the catalogue's DDL, pragmas, row-id access).
class Stmt {
public:
    Stmt(sqlite3* db, const std::string& sql);
    Stmt(sqlite3* db, const char* sql) : Stmt(db, std::string(sql)) {}
    Stmt(sqlite3* db, const QString& sql) : Stmt(db, sql.toStdString()) {}
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& bind(const Params& params);
    bool step();  // true while there is a row
    void run();   // steps to the end
    sqlite3_stmt* get() const { return stmt_; }
    Value value(int col) const { return columnValue(stmt_, col, ColKind::Expression); }
    QString text(int col) const;
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
    bool stepped_ = false;
};

void execNative(sqlite3* db, const std::string& sql, const Params& params = {});

// The first step of a statement. The engine refuses some attempts on a file that another
// copy is writing without waiting for it (it found a journal that looked left behind, or
// would wait for a lock that the other waits for in turn); outside a transaction, and for
// the COMMIT of one (alsoInTransaction), it allows the attempt to be made again, which is
// done for as long as a busy file is waited for, unless another statement of the
// connection is in the middle of a run (its read lock would keep the other copy waiting).
int stepTryingAgain(sqlite3* db, sqlite3_stmt* stmt, bool alsoInTransaction = false);

// The pause before the next look at a busy file, after waiting so long already.
void pauseBeforeNextLook(std::chrono::steady_clock::duration waited);

// The lexical view of a translated SELECT that a keyset cursor needs.
struct SelectShape {
    bool updatable = false;
    QString reason;            // why not, for the error
    std::string table;         // as written (quotes kept), possibly schema-qualified
    std::string tableName;     // unquoted name
    std::string schema;        // unquoted schema, empty for main
    std::string qualifier;     // what to put before .rowid / .* (alias or table)
    std::string rewritten;     // SELECT <q>.rowid AS __rowid, <q>.* FROM ...
    int droppedParams = 0;     // '?' that stood in the replaced select list
};
SelectShape analyseSelect(const std::string& sqliteSelect);

}  // namespace db::detail

// What the connection keeps of its statements and cursors.
struct db::Connection::Statements {
    std::unordered_map<QString, std::unique_ptr<detail::CachedStatement>> byJet;
    std::unordered_map<QString, detail::SelectShape> shapes;  // keyset queries, translated once
    std::unordered_set<detail::LiveCursor*> cursors;
    int depth = 0;  // nesting of beginTrans
    ~Statements();
    void finalizeAll();
    detail::CachedStatement* acquire(sqlite3* db, const QString& jetSql);
    const detail::SelectShape& shapeOf(sqlite3* db, const QString& jetSql);
};
