/*
 * Carries values, errors and statements between the db types and the SQLite C API. A value on its
 * way in can be fitted to its column by valueForColumn and is then bound by bindValue; on the way
 * out columnValue reads it back by the ColKind that StatementInfo::refresh worked out. Amounts
 * travel as whole units, so both directions depend on that kind being right. Failing SQLite calls
 * here end in sqliteError, which maps the result code to a DbError. Jet texts are translated,
 * prepared once and kept by Connection::Statements, while analyseSelect rewrites a simple
 * one-table SELECT so that it also yields row ids.
 */
#include "platform/db/SqliteUtil.h"

#include "platform/db/JetSql.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <unistd.h>

namespace db::detail {

namespace {

// Compares only the first n characters, without regard to case, so a length or other suffix does
// not matter: "Currency(19,4)" starts with "CURRENCY".
bool startsWithWord(const char* text, const char* word)
{
    const std::size_t n = std::strlen(word);
    return strncasecmp(text, word, n) == 0;
}

bool containsWord(const std::string& upper, const char* word)
{
    return upper.find(word) != std::string::npos;
}

// The extended code tells the kinds of constraint apart. SQLITE_ERROR covers many unlike failures
// under one code, so there the English message text of SQLite decides, and a reworded message
// would fall through to err::Generic.
int numberForError(int primary, int code, const QString& msg, bool afterOpen)
{
    switch (primary) {
    case SQLITE_CONSTRAINT:
        switch (code) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return err::Duplicate;
        case SQLITE_CONSTRAINT_NOTNULL:
            return err::Required;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return err::RelatedRecord;
        default:
            return err::Generic;
        }
    // The same I/O failure has two meanings: while opening it is reported as a file in use,
    // afterwards as a lost disk or network.
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return afterOpen ? err::DiskOrNetwork : err::FileInUse;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return err::NotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return err::Locked;
    case SQLITE_READONLY:
        return err::ReadOnly;
    case SQLITE_MISMATCH:
        return err::TypeMismatch;
    case SQLITE_RANGE:
        return err::Parameters;
    case SQLITE_ERROR:
        if (msg.startsWith(u"no such table"))
            return err::NoSuchTable;
        if (msg.startsWith(u"no such column") || msg.startsWith(u"no such index"))
            return err::NoSuchField;
        if (msg.contains(u"syntax error") || msg.startsWith(u"incomplete input") || msg.startsWith(u"unrecognized token"))
            return err::Syntax;
        if (msg.contains(u"integer overflow"))
            return err::Overflow;
        if (msg.contains(u"already exists") || msg.startsWith(u"duplicate column name"))
            return err::AlreadyExists;
        return err::Generic;
    default:
        return err::Generic;
    }
}

}  // namespace

// Builds the exception but does not throw it, so a caller can still clean up first. It has to run
// before other calls on the same handle, because the message and the extended code are read from
// there.
DbError sqliteError(sqlite3* db, int rc, const QString& sql, bool afterOpen)
{
    int code = rc;
    // The handle may hold the code of some other call, so its extended code is taken only when the
    // low byte agrees with rc. For example 2067 (SQLITE_CONSTRAINT_UNIQUE) has the low byte 19,
    // SQLITE_CONSTRAINT, and so refines an rc of 19.
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff))
        code = sqlite3_extended_errcode(db);
    const int primary = code & 0xff;
    const QString msg = db && sqlite3_errcode(db) != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(db))
                                                              : QString::fromUtf8(sqlite3_errstr(rc));
    // The native number is normally the SQLite code itself; an unreadable file, a connection lost
    // after opening and the plain SQLITE_ERROR get fixed numbers instead.
    int nativeError = code;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        nativeError = native::Unreadable;
    else if (afterOpen && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
        nativeError = native::Lost;
    else if (code == SQLITE_ERROR)
        nativeError = -1;
    return DbError(numberForError(primary, code, msg, afterOpen), nativeError, msg, sql);
}

DbError sqliteError(sqlite3* db, int rc, const std::string& sql)
{
    return sqliteError(db, rc, QString::fromStdString(sql));
}

// The declared type is free text in SQLite, so the kind is found by prefix for the amount, date
// and flag types and by substring for the rest: "VARCHAR(50)" contains "CHAR" and is Text. The
// order matters, as the first match wins.
ColKind kindOfDeclType(const char* declType)
{
    // SQLite gives no declared type for a result column that is not a plain table column, such as
    // a sum or a function call.
    if (!declType || !*declType)
        return ColKind::Expression;
    if (startsWithWord(declType, "CURRENCY") || startsWithWord(declType, "MONEY"))
        return ColKind::Currency;
    if (startsWithWord(declType, "DATETIME") || startsWithWord(declType, "DATE") || startsWithWord(declType, "TIMESTAMP"))
        return ColKind::Date;
    if (startsWithWord(declType, "BIT") || startsWithWord(declType, "BOOLEAN") || startsWithWord(declType, "YESNO"))
        return ColKind::Bool;
    std::string upper(declType);
    // The cast keeps bytes above 0x7F from reaching toupper as negative numbers, which is
    // undefined behaviour.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (containsWord(upper, "INT") || containsWord(upper, "DOUB") || containsWord(upper, "FLOA") || containsWord(upper, "REAL")
        || containsWord(upper, "NUMERIC") || containsWord(upper, "DECIMAL"))
        return ColKind::Number;
    if (containsWord(upper, "CHAR") || containsWord(upper, "TEXT") || containsWord(upper, "CLOB"))
        return ColKind::Text;
    if (containsWord(upper, "BLOB"))
        return ColKind::Blob;
    return ColKind::Expression;
}

// Rebuilds everything known about the result columns from the statement as it is prepared now. It
// must run again once stale() says so, or kinds and positions may belong to an earlier set of
// columns.
void StatementInfo::refresh(sqlite3_stmt* stmt)
{
    const int n = sqlite3_column_count(stmt);
    kinds.assign(std::size_t(n), ColKind::Expression);
    names.clear();
    byName.clear();
    bool undeclared = false;
    for (int i = 0; i < n; ++i) {
        kinds[std::size_t(i)] = kindOfDeclType(sqlite3_column_decltype(stmt, i));
        undeclared = undeclared || kinds[std::size_t(i)] == ColKind::Expression;
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        names.append(name);
        byName.insert(name.toLower(), i);  // keeps the last; fixed below
    }
    // Amounts are looked for only when some column has no known declared type. A column found to
    // be one, such as a sum of amounts, becomes Currency; otherwise its units would be read as a
    // plain number, 125000 instead of 12.50.
    if (undeclared) {
        const std::vector<bool> amounts = amountColumns(stmt);
        for (int i = 0; i < n; ++i)
            if (kinds[std::size_t(i)] == ColKind::Expression && amounts[std::size_t(i)])
                kinds[std::size_t(i)] = ColKind::Currency;
    }
    // A name that occurs twice (a join) is the first column of that name.
    for (int i = n - 1; i >= 0; --i)
        byName.insert(names[i].toLower(), i);
    // Also lets a column be found as "table.column", by its real table and column names, not the
    // aliases. An existing key is left alone, so a result column labelled that way, or the first
    // of two from the same table, keeps the name.
    for (int i = 0; i < n; ++i) {
        if (const char* table = sqlite3_column_table_name(stmt, i)) {
            const QString origin = QString::fromUtf8(sqlite3_column_origin_name(stmt, i));
            const QString qualified = (QString::fromUtf8(table) + u'.' + origin).toLower();
            if (!byName.contains(qualified))
                byName.insert(qualified, i);
        }
    }
    // The last argument 0 reads the counter without resetting it, so that stale() can compare
    // against the same running count.
    reprepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
}

// SQLite silently prepares a statement again when the schema has changed, and "SELECT *" may then
// have other columns. The counter of such events differs from the stored one exactly when that has
// happened since the last refresh.
bool StatementInfo::stale(sqlite3_stmt* stmt) const
{
    return reprepares != sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
}

// Gives -1 for an unknown name. Keys are stored in lower case, so the name has to be lowered too.
int StatementInfo::indexOf(const QString& name) const
{
    return byName.value(name.toLower(), -1);
}

// Positions count from 1, as SQLite numbers its parameters. The value is written by its own type,
// without a look at the target column, so fitting it to the column is a separate step,
// valueForColumn.
void bindValue(sqlite3_stmt* stmt, int position, const Value& v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Value::Type::Null:
        rc = sqlite3_bind_null(stmt, position);
        break;
    case Value::Type::Long:
        rc = sqlite3_bind_int64(stmt, position, v.toLong());
        break;
    case Value::Type::Double:
        rc = sqlite3_bind_double(stmt, position, v.toDouble());
        break;
    case Value::Type::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        // The buffer is local to this case, so SQLITE_TRANSIENT is needed to make SQLite take its
        // own copy before it goes.
        rc = sqlite3_bind_text(stmt, position, utf8.isEmpty() ? "" : utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Type::Binary: {
        const QByteArray b = v.toBinary();
        // Binding a null pointer as a blob would store NULL; a zeroblob of length 0 keeps an empty
        // value distinct from a missing one.
        rc = b.isEmpty() ? sqlite3_bind_zeroblob(stmt, position, 0)
                         : sqlite3_bind_blob(stmt, position, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Type::Currency:
        // An amount is stored as an integer count of ten-thousandths: 12.50 zł goes in as 125000.
        rc = sqlite3_bind_int64(stmt, position, v.toCurrency().units());
        break;
    case Value::Type::Date:
        rc = sqlite3_bind_double(stmt, position, v.toDate().days());
        break;
    case Value::Type::Bool:
        // True is stored as -1, as in Jet, so a comparison with -1 in a query finds it.
        rc = sqlite3_bind_int(stmt, position, v.toBool() ? -1 : 0);
        break;
    }
    if (rc != SQLITE_OK)
        throw sqliteError(sqlite3_db_handle(stmt), rc, QString::fromUtf8(sqlite3_sql(stmt)));
}

// The first skip params are passed over, which serves a query whose leading placeholders were cut
// away. With three params, skip 1 and two placeholders, params[1] goes to position 1 and params[2]
// to position 2. The count is checked before anything is bound, since SQLite would treat an
// unbound placeholder as NULL without complaint.
void bindParams(sqlite3_stmt* stmt, const Params& params, const QString& sqlForErrors, int skip)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    const int given = int(params.size()) - skip;
    if (given != expected)
        throw DbError(err::Parameters, 0,
                      QStringLiteral("Liczba parametrów (%1) nie zgadza się z liczbą miejsc na parametry w zapytaniu (%2).")
                          .arg(given)
                          .arg(expected),
                      sqlForErrors);
    for (int i = 0; i < expected; ++i)
        bindValue(stmt, i + 1, params[std::size_t(i + skip)]);
}

// The statement must stand on a row. The kind decides for amounts, dates and flags; for the other
// kinds the storage class of this very value does, since SQLite lets it differ from row to row.
Value columnValue(sqlite3_stmt* stmt, int col, ColKind kind)
{
    // Read before any other access to the column, because SQLite does not define the type once a
    // conversion has taken place.
    const int type = sqlite3_column_type(stmt, col);
    if (type == SQLITE_NULL)
        return {};
    auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)), sqlite3_column_bytes(stmt, col));
    };
    switch (kind) {
    case ColKind::Currency:
        if (type == SQLITE_INTEGER)
            return Currency::fromUnits(sqlite3_column_int64(stmt, col));
        // Arithmetic on amounts can leave a fraction of a unit, for example an average of
        // 125000.5, which is rounded to 125001 units.
        if (type == SQLITE_FLOAT)
            return Currency::fromUnits(std::int64_t(std::llround(sqlite3_column_double(stmt, col))));
        return Value(text()).toCurrency();
    case ColKind::Date:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return JetDate(sqlite3_column_double(stmt, col));
        return Value(text()).toDate();
    case ColKind::Bool:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return sqlite3_column_double(stmt, col) != 0.0;
        return Value(text()).toBool();
    default:
        break;
    }
    switch (type) {
    case SQLITE_INTEGER:
        return std::int64_t(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    case SQLITE_BLOB: {
        const int n = sqlite3_column_bytes(stmt, col);
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)), n);
    }
    default:
        return text();
    }
}

namespace {

// Whether a number in złoty has a place on the amounts' scale; beyond it the units would wrap.
bool fitsAnAmount(const Value& v)
{
    // With a scale of 10000 the limit is 922337203685477 złoty on either side of zero.
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max() / Currency::Scale;
    switch (v.type()) {
    case Value::Type::Long:
        return v.toLong() >= -Most && v.toLong() <= Most;
    case Value::Type::Double:
    case Value::Type::Date: {
        const double d = v.toDouble();
        // NaN and infinities are refused here too, as they have no integer to be converted to.
        return std::isfinite(d) && std::fabs(d) <= double(Most);
    }
    default:
        return true;
    }
}

}  // namespace

// Turns a value into the type its column stores, so that bindValue then writes the right
// representation. Null passes unchanged for each kind; text that cannot be read as the column's
// type throws err::TypeMismatch, naming the column.
Value valueForColumn(const Value& v, ColKind kind, const QString& column)
{
    if (v.isNull())
        return v;
    auto mismatch = [&] {
        return DbError(err::TypeMismatch, 0,
                       QStringLiteral("Niezgodność typu danych w polu '%1': '%2'.").arg(column, v.toString()));
    };
    switch (kind) {
    case ColKind::Currency:
        if (v.type() == Value::Type::Text) {
            const auto c = Currency::parse(v.toString());
            if (!c)
                throw mismatch();
            return *c;
        }
        if (v.type() == Value::Type::Binary)
            throw mismatch();
        // The range is checked before the conversion, since afterwards a wrapped amount would look
        // like an ordinary one.
        if (!fitsAnAmount(v))
            throw DbError(err::Overflow, 0,
                          QStringLiteral("Przepełnienie: wartość %2 w polu '%1' jest poza zakresem kwot.")
                              .arg(column, v.toString()));
        return v.toCurrency();
    case ColKind::Date:
        if (v.type() == Value::Type::Text) {
            bool ok = false;
            const JetDate d = JetDate::fromIso(v.toString(), &ok);
            if (!ok)
                throw mismatch();
            return d;
        }
        if (v.type() == Value::Type::Binary)
            throw mismatch();
        return v.toDate();
    case ColKind::Bool:
        if (v.type() == Value::Type::Text) {
            // A number is tried first and any nonzero one is true, so " 2 " gives true and "0"
            // false; after that only the words true and false are accepted, in any case.
            const QString t = v.toString().trimmed();
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (ok)
                return d != 0.0;
            if (t.compare(u"true", Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(u"false", Qt::CaseInsensitive) == 0)
                return false;
            throw mismatch();
        }
        return v.toBool();
    case ColKind::Number:
        // Without this, bindValue would write the units of an amount into a plain numeric column:
        // 125000 where 12.5 is meant.
        if (v.type() == Value::Type::Currency || v.type() == Value::Type::Date)
            return v.toDouble();
        return v;
    case ColKind::Text:
        // Bound as they are, these would reach a text column as a count of units, a number of days
        // or -1, not in their readable form.
        if (v.type() == Value::Type::Currency || v.type() == Value::Type::Date || v.type() == Value::Type::Bool)
            return v.toString();
        return v;
    default:
        return v;
    }
}

// Doubles each quote inside the name, so a"b becomes "a""b" and the name cannot end early within
// the SQL text.
QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

std::string quoteIdentUtf8(const QString& name)
{
    return quoteIdent(name).toStdString();
}

// On a failed prepare SQLite leaves stmt_ null, so throwing from the constructor, where the
// destructor does not run, leaks nothing.
Stmt::Stmt(sqlite3* db, const std::string& sql) : db_(db), sql_(sql)
{
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK)
        throw sqliteError(db, rc, sql);
    // SQLite reports success but gives no statement when the text holds only blanks or comments;
    // stepping it later would fail with a less telling error.
    if (!stmt_)
        throw DbError(err::Syntax, 0, QStringLiteral("Pusta instrukcja SQL."), QString::fromStdString(sql));
}

Stmt::~Stmt()
{
    sqlite3_finalize(stmt_);
}

Stmt& Stmt::bind(const Params& params)
{
    bindParams(stmt_, params, QString::fromStdString(sql_));
    return *this;
}

// True means a row is ready to read, false that the statement has finished.
bool Stmt::step()
{
    // Only the first step may wait and try again, because a retry resets the statement. Once rows
    // have been handed out, that would start the query over and deliver them twice.
    const int rc = stepped_ ? sqlite3_step(stmt_) : stepTryingAgain(db_, stmt_);
    stepped_ = true;
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is built before the reset, while the handle still describes this step.
    DbError e = sqliteError(db_, rc, sql_);
    sqlite3_reset(stmt_);
    throw e;
}

// Steps to the end and drops any rows; a statement that returns rows has not completed until its
// last step.
void Stmt::run()
{
    while (step()) {
    }
}

QString Stmt::text(int col) const
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col)), sqlite3_column_bytes(stmt_, col));
}

// Another copy that writes entry after entry frees the file for a moment between two
// writes only; a waiter that looks in SQLite's own growing steps (up to 100 ms) misses
// those moments and starves. Short steps of random length also keep two waiters from
// looking in step with each other.
void pauseBeforeNextLook(std::chrono::steady_clock::duration waited)
{
    using namespace std::chrono_literals;
    // One generator per thread needs no lock, and separate seeds keep waiters from drawing the
    // same pauses.
    thread_local std::minstd_rand random(std::random_device{}());
    // The pause is 100 to 1099 µs during the first 100 ms of waiting and 100 to 4099 µs after
    // that, so a long wait costs less processor time.
    const unsigned spreadUs = waited < 100ms ? 1000u : 4000u;
    ::usleep(100 + random() % spreadUs);
}

namespace {

// Walks the connection's prepared statements for one, other than the given one, that has been
// stepped but has neither finished nor been reset.
bool otherStatementRunning(sqlite3* db, sqlite3_stmt* except)
{
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (s != except && sqlite3_stmt_busy(s))
            return true;
    return false;
}

}  // namespace

// Expects a statement that has not yet returned rows, since each retry resets it. The result code
// is returned, never thrown, and is still SQLITE_BUSY when the time runs out.
int stepTryingAgain(sqlite3* db, sqlite3_stmt* stmt, bool alsoInTransaction)
{
    const auto since = std::chrono::steady_clock::now();
    for (;;) {
        const int rc = sqlite3_step(stmt);
        // Waiting makes sense only while this connection holds nothing itself. An open transaction
        // or another running statement may keep a lock the other side is waiting for, and both
        // would then stand still; alsoInTransaction lifts only the first of these two conditions.
        // The mask also catches the extended busy codes.
        if ((rc & 0xff) != SQLITE_BUSY || (!alsoInTransaction && !sqlite3_get_autocommit(db))
            || otherStatementRunning(db, stmt))
            return rc;
        const auto waited = std::chrono::steady_clock::now() - since;
        if (waited >= busyWaitLimit())
            return rc;
        sqlite3_reset(stmt);
        pauseBeforeNextLook(waited);
    }
}

// Takes SQL already in SQLite's dialect: it goes neither through the Jet translation nor into the
// statement cache, and is prepared afresh on each call.
void execNative(sqlite3* db, const std::string& sql, const Params& params)
{
    Stmt s(db, sql);
    s.bind(params);
    s.run();
}

namespace {

enum class Tok { Word, Quoted, String, Number, Param, Punct, End };

// begin and end are byte offsets into the source, end exclusive, so the original spelling, quotes
// included, can be cut out again. Numbers and parameters leave text empty.
struct Token {
    Tok type = Tok::End;
    std::size_t begin = 0, end = 0;
    std::string text;  // words and quoted identifiers unquoted; punctuation as is
};

// Bytes from 0x80 up belong to UTF-8 letters and count as word characters; otherwise a name with
// Polish letters would fall into pieces.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// Splits SQL just finely enough to find clauses. Blanks and comments vanish, and strings become
// single tokens, so a FROM or a question mark inside them is not mistaken for SQL. The list ends
// with an End token, even for empty text, which lets callers look at the current token without a
// bounds check.
std::vector<Token> tokenize(const std::string& s)
{
    std::vector<Token> out;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
            continue;
        }
        Token t;
        t.begin = i;
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : char(c);
            std::size_t j = i + 1;
            std::string body;
            while (j < n) {
                if (s[j] == close) {
                    // A doubled quote stands for one quote within the text, so 'it''s' yields
                    // it's. Square brackets have no such escape and end at the first closing one.
                    if (close != ']' && j + 1 < n && s[j + 1] == close) {
                        body += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                body += s[j++];
            }
            t.type = c == '\'' ? Tok::String : Tok::Quoted;
            t.text = body;
            i = j < n ? j + 1 : n;
        } else if (isWordStart(c)) {
            std::size_t j = i;
            while (j < n && isWordChar(static_cast<unsigned char>(s[j])))
                ++j;
            t.type = Tok::Word;
            t.text = s.substr(i, j - i);
            i = j;
        } else if (std::isdigit(c)) {
            std::size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
            t.type = Tok::Number;
            i = j;
        } else if (c == '?') {
            // The digits of a numbered parameter such as ?2 belong to it, so it counts as one
            // token.
            std::size_t j = i + 1;
            while (j < n && std::isdigit(static_cast<unsigned char>(s[j])))
                ++j;
            t.type = Tok::Param;
            i = j;
        } else {
            t.type = Tok::Punct;
            t.text = std::string(1, char(c));
            ++i;
        }
        t.end = i;
        out.push_back(std::move(t));
    }
    Token end;
    end.begin = end.end = n;
    out.push_back(end);
    return out;
}

// Matches bare words only: a quoted "order" is a name, never the keyword.
bool isKeyword(const Token& t, const char* word)
{
    return t.type == Tok::Word && strcasecmp(t.text.c_str(), word) == 0;
}

bool isAnyKeyword(const Token& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (isKeyword(t, w))
            return true;
    return false;
}

bool isName(const Token& t) { return t.type == Tok::Word || t.type == Tok::Quoted; }

}  // namespace

// Decides whether each result row stands for one row of one table and, if so, replaces the select
// list by the row id and all columns. "SELECT a FROM t x WHERE b=1" becomes "SELECT x.rowid AS
// __rowid, x.* FROM t x WHERE b=1". A refusal returns with the reason filled in and some table
// fields possibly set, so updatable is the member to test.
SelectShape analyseSelect(const std::string& sql)
{
    SelectShape shape;
    const std::vector<Token> toks = tokenize(sql);
    auto fail = [&](const char* why) {
        shape.reason = QString::fromUtf8(why);
        return shape;
    };
    std::size_t i = 0;
    if (!isKeyword(toks[i], "SELECT"))
        return fail("zapytanie nie zaczyna się od SELECT");
    const std::size_t selectEnd = toks[i].end;
    ++i;
    if (isKeyword(toks[i], "DISTINCT"))
        return fail("zapytanie z DISTINCT");
    // Only a FROM outside parentheses ends the select list. In "SELECT (SELECT MAX(n) FROM u) FROM
    // t" the first one has depth 1 and is passed over, and t is the source.
    int depth = 0;
    int params = 0;
    for (; toks[i].type != Tok::End; ++i) {
        const Token& t = toks[i];
        if (t.type == Tok::Punct && t.text == "(")
            ++depth;
        else if (t.type == Tok::Punct && t.text == ")")
            --depth;
        else if (t.type == Tok::Param)
            ++params;
        else if (depth == 0 && isKeyword(t, "FROM"))
            break;
    }
    if (toks[i].type == Tok::End)
        return fail("zapytanie bez FROM");
    const std::size_t fromBegin = toks[i].begin;
    ++i;
    if (!isName(toks[i]))
        return fail("źródłem zapytania nie jest tabela");
    const std::size_t tableBegin = toks[i].begin;
    shape.tableName = toks[i].text;
    ++i;
    if (toks[i].type == Tok::Punct && toks[i].text == "." && isName(toks[i + 1])) {
        shape.schema = shape.tableName;
        shape.tableName = toks[i + 1].text;
        i += 2;
    }
    const std::size_t tableEnd = toks[i - 1].end;
    // Kept as written, with its quotes and schema, so it can go back into SQL; tableName and
    // schema hold the bare names.
    shape.table = sql.substr(tableBegin, tableEnd - tableBegin);
    shape.qualifier = shape.table;
    bool needsAlias = false;
    // A word after the table name is an alias unless it opens a clause; without this list "FROM t
    // WHERE" would make WHERE the alias.
    static const std::initializer_list<const char*> clauseWords = {
        "WHERE", "ORDER", "GROUP", "LIMIT", "JOIN", "INNER", "LEFT", "RIGHT", "CROSS", "NATURAL", "FULL", "OUTER",
        "UNION", "EXCEPT", "INTERSECT", "HAVING", "WINDOW", "ON", "USING", "INDEXED", "NOT"};
    if (isKeyword(toks[i], "AS") && isName(toks[i + 1])) {
        shape.qualifier = sql.substr(toks[i + 1].begin, toks[i + 1].end - toks[i + 1].begin);
        i += 2;
    } else if (isName(toks[i]) && !isAnyKeyword(toks[i], clauseWords)) {
        shape.qualifier = sql.substr(toks[i].begin, toks[i].end - toks[i].begin);
        ++i;
    } else if (!shape.schema.empty()) {
        // SQLite takes "table.*" but not "schema.table.*".
        needsAlias = true;
        shape.qualifier = "__keyset";
    }
    // The rest is searched outside parentheses only, so a join or a grouping in a subquery of the
    // condition does not matter.
    depth = 0;
    for (; toks[i].type != Tok::End; ++i) {
        const Token& t = toks[i];
        if (t.type == Tok::Punct && t.text == "(")
            ++depth;
        else if (t.type == Tok::Punct && t.text == ")")
            --depth;
        else if (depth == 0) {
            if (t.type == Tok::Punct && t.text == ",")
                return fail("zapytanie na kilku tabelach");
            if (isAnyKeyword(t, {"JOIN", "INNER", "LEFT", "RIGHT", "CROSS", "NATURAL", "FULL"}))
                return fail("zapytanie na kilku tabelach");
            if (isAnyKeyword(t, {"GROUP", "UNION", "EXCEPT", "INTERSECT"}))
                return fail("zapytanie grupujące lub łączące wyniki");
        }
    }
    // The alias goes in right after the table name: "FROM main.t WHERE b=1" becomes "FROM main.t
    // AS __keyset WHERE b=1".
    const std::string from = needsAlias ? sql.substr(fromBegin, tableEnd - fromBegin) + " AS __keyset" + sql.substr(tableEnd)
                                        : sql.substr(fromBegin);
    shape.rewritten = sql.substr(0, selectEnd) + ' ' + shape.qualifier + ".rowid AS __rowid, " + shape.qualifier + ".* " + from;
    shape.droppedParams = params;
    shape.updatable = true;
    return shape;
}

}  // namespace db::detail

db::Connection::Statements::~Statements()
{
    finalizeAll();
}

// The statements have to be finalized before the connection is closed, as sqlite3_close refuses
// while any remain. Pointers handed out by acquire are invalid afterwards.
void db::Connection::Statements::finalizeAll()
{
    for (auto& [text, entry] : byJet)
        sqlite3_finalize(entry->stmt);
    byJet.clear();
}

// The key is the Jet text, so a repeated query skips both translation and preparation. The cache
// owns the result; a later call may evict it unless its busy flag is set. A hit returns the same
// statement even when it is busy, so the caller has to look at the flag.
db::detail::CachedStatement* db::Connection::Statements::acquire(sqlite3* db, const QString& jetSql)
{
    if (auto it = byJet.find(jetSql); it != byJet.end())
        return it->second.get();

    // The program's texts are a fixed set with values bound, so the cache stays small; a
    // runaway caller building texts with values in them must not grow it without bound.
    constexpr std::size_t Limit = 4000;
    // Reaching the limit drops all idle entries at once. Busy ones stay, since someone is still
    // stepping them, and the map may therefore exceed the limit for a while.
    if (byJet.size() >= Limit) {
        for (auto it = byJet.begin(); it != byJet.end();) {
            if (!it->second->busy) {
                sqlite3_finalize(it->second->stmt);
                it = byJet.erase(it);
            } else {
                ++it;
            }
        }
    }

    const std::string sql = detail::amountsOnScale(db, jet::translate(jetSql), jetSql);
    auto entry = std::make_unique<detail::CachedStatement>();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &entry->stmt, &tail);
    if (rc != SQLITE_OK)
        throw detail::sqliteError(db, rc, jetSql);
    if (!entry->stmt)
        throw DbError(err::Syntax, 0, QStringLiteral("Pusta instrukcja SQL."), jetSql);
    // SQLite prepares only the first statement and points tail at the rest. Blanks and semicolons
    // may follow, as in "DELETE FROM t; ", but a second statement throws instead of being silently
    // ignored.
    for (; tail && *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
            // The entry is not in byJet yet, so finalizeAll would never reach this statement.
            sqlite3_finalize(entry->stmt);
            throw DbError(err::Syntax, 0, QStringLiteral("Po końcu instrukcji SQL znaleziono znaki."), jetSql);
        }
    }
    entry->info.refresh(entry->stmt);
    auto* raw = entry.get();
    byJet.emplace(jetSql, std::move(entry));
    return raw;
}

// Analyses the same translated text that acquire prepares, and remembers refusals as well as
// successes. The reference points into the cache, which a later call may clear, so it must not be
// kept across calls.
const db::detail::SelectShape& db::Connection::Statements::shapeOf(sqlite3* db, const QString& jetSql)
{
    if (auto it = shapes.find(jetSql); it != shapes.end())
        return it->second;
    if (shapes.size() >= 4000)
        shapes.clear();
    const std::string sql = detail::amountsOnScale(db, jet::translate(jetSql), jetSql);
    return shapes.emplace(jetSql, detail::analyseSelect(sql)).first->second;
}
