/*
 * Reads and edits SQLite rows through ADO-style cursors. Connection::openRecordset registers an
 * Impl with the connection and opens it one of two ways: a forward-only cursor steps a statement,
 * and fields read its current row directly; a keyset cursor loads the rows with their row ids into
 * memory. Keyset edits gather in a buffer with a flag per assigned field and reach the table in
 * update(), which moving, adding and searching also call. The held row is then replaced by what
 * the engine stored, read back or, for repeated simple inserts, predicted.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"
#include "platform/db/SqliteUtil.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace db {

using detail::ColKind;

namespace {

DbError noCurrentRecord()
{
    return DbError(err::NoCurrentRecord, 0,
                   QStringLiteral("Wartość BOF lub EOF jest równa True albo bieżący rekord został usunięty. "
                                  "Żądana operacja wymaga bieżącego rekordu."));
}

DbError closedRecordset()
{
    return DbError(err::Generic, 0, QStringLiteral("Operacja jest niedozwolona, gdy zestaw rekordów jest zamknięty."));
}

DbError noSuchField(const QString& name)
{
    return DbError(err::NoSuchField, 0,
                   QStringLiteral("Nie można odnaleźć elementu '%1' w kolekcji odpowiadającej żądanej nazwie lub liczbie porządkowej.")
                       .arg(name));
}

DbError notUpdatable(const QString& what)
{
    return DbError(err::NotUpdatable, 0, QStringLiteral("Zestaw rekordów nie obsługuje tej operacji: %1.").arg(what));
}

// Asks SQLite whether the main database file is no longer the one at its path. If the question
// itself fails, the file counts as still in place.
bool fileHasMoved(sqlite3* db)
{
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4. NaN and the infinities give 0.
std::int64_t roundHalfEven(double v)
{
    return std::isfinite(v) ? std::int64_t(std::nearbyint(v)) : 0;
}

// The engine's column affinity, by its documented rule on the declared type.
enum class Affinity : unsigned char { Blob, Text, Numeric, Integer, Real };

// The order of the tests is part of the rule: "FLOATING POINT" contains INT and is therefore
// Integer, not Real. A column without a declared type, such as an expression, is Blob.
Affinity affinityOf(const char* declType)
{
    const QByteArray t = QByteArray(declType ? declType : "").toUpper();
    if (t.contains("INT"))
        return Affinity::Integer;
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return Affinity::Text;
    if (t.isEmpty() || t.contains("BLOB"))
        return Affinity::Blob;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB"))
        return Affinity::Real;
    return Affinity::Numeric;
}

// What a field reads for a stored integer or real, as columnValue reads it.
Value readStoredInteger(std::int64_t i, ColKind kind)
{
    switch (kind) {
    // Amounts are stored as whole ten-thousandths, so a stored 125000 reads as 12.5.
    case ColKind::Currency:
        return Currency::fromUnits(i);
    case ColKind::Date:
        return JetDate(double(i));
    case ColKind::Bool:
        return double(i) != 0.0;
    default:
        return i;
    }
}

Value readStoredReal(double r, ColKind kind)
{
    switch (kind) {
    case ColKind::Currency:
        // A real in an amount column also counts ten-thousandths; llround takes halves away from
        // zero, unlike roundHalfEven.
        return Currency::fromUnits(std::int64_t(std::llround(r)));
    case ColKind::Date:
        return JetDate(r);
    case ColKind::Bool:
        return r != 0.0;
    default:
        return r;
    }
}

// What the engine stores for a value bound as bindValue binds it, and the field then reads,
// for the plain cases; false when the engine would convert it in a way not followed here
// (text into a numeric column, numbers into a text column, blobs), and the row is read back.
bool storedValue(const Value& v, Affinity affinity, ColKind kind, Value& out)
{
    switch (v.type()) {
    case Value::Type::Null:
        out = Value();
        return true;
    case Value::Type::Long:
    case Value::Type::Currency:
    case Value::Type::Bool: {
        if (affinity == Affinity::Text)
            return false;
        // True is stored as -1, so a yes/no value in a numeric column reads back as -1 there.
        const std::int64_t i = v.type() == Value::Type::Currency ? v.toCurrency().units()
                               : v.type() == Value::Type::Bool   ? (v.toBool() ? -1 : 0)
                                                                 : v.toLong();
        out = affinity == Affinity::Real ? readStoredReal(double(i), kind) : readStoredInteger(i, kind);
        return true;
    }
    case Value::Type::Double:
    case Value::Type::Date: {
        const double r = v.type() == Value::Type::Date ? v.toDate().days() : v.toDouble();
        if (affinity == Affinity::Text || !std::isfinite(r))
            return false;
        // Numeric and integer affinity keep a whole real as an integer.
        if (affinity == Affinity::Numeric || affinity == Affinity::Integer) {
            // The bounds are -2^63 and 2^63, which keeps the cast defined. 3.0 then passes the
            // equality test and becomes the integer 3, while 3.5 fails it and stays a real.
            if (r > -9223372036854775808.0 && r < 9223372036854775808.0) {
                const auto i = std::int64_t(r);
                if (double(i) == r && i != INT64_MIN && i != INT64_MAX) {
                    out = readStoredInteger(i, kind);
                    return true;
                }
            }
        }
        out = readStoredReal(r, kind);
        return true;
    }
    case Value::Type::Text:
        // Text with an unpaired surrogate has no exact UTF-8 form, so what comes back could differ
        // from what was assigned.
        if ((affinity != Affinity::Text && affinity != Affinity::Blob) || kind == ColKind::Currency || kind == ColKind::Date
            || kind == ColKind::Bool || !v.toString().isValidUtf16())
            return false;
        out = v;
        return true;
    case Value::Type::Binary:
        return false;
    }
    return false;
}

}  // namespace

// Serves both kinds of cursor; type tells which group of members is in use. The connection's
// cursor set holds this object's address, so it must stay where it was allocated: moving a
// Recordset only hands over the pointer.
struct Recordset::Impl final : detail::LiveCursor {
    Connection* conn = nullptr;
    CursorType type = CursorType::ForwardOnly;
    QString sql;

    // Forward-only: the statement itself, stepped on moveNext.
    detail::CachedStatement* cached = nullptr;
    // Owned here only while cached is null; otherwise it belongs to the connection's statement
    // cache and must be reset, not finalized.
    sqlite3_stmt* stmt = nullptr;
    detail::StatementInfo ownInfo;
    // Points at the cached statement's metadata or at ownInfo, depending on which statement is
    // being read.
    detail::StatementInfo* info = nullptr;
    // Points into info->kinds, so it has to be taken again through useInfo whenever that vector is
    // refreshed.
    const ColKind* kinds = nullptr;
    int columnCount = 0;
    bool onRow = false;
    // Whether the latest run gave a first row; unlike onRow it does not change as the cursor moves
    // on, and bof() relies on that.
    bool anyRow = false;

    // Keyset: the rows of one table with their row ids.
    struct Row {
        std::int64_t rowid = 0;
        std::vector<Value> values;
        // Deleted rows are flagged and kept, so positions in rows stay valid.
        bool deleted = false;
    };
    std::string table;       // SQLite text naming the table
    QString tableName;  // as a bracketed Jet name goes between [ and ]
    std::vector<QString> names;
    std::vector<ColKind> columnKinds;
    QHash<QString, int> byName;
    std::vector<Row> rows;
    std::size_t pos = 0;
    std::size_t posBeforeAdd = 0;
    bool editing = false;
    bool adding = false;
    // While editing, a full set of field values; empty otherwise. dirty runs parallel to it with 1
    // for each assigned field and also serves as the key of the write statements.
    std::vector<Value> buffer;
    std::vector<char> dirty;

    // The write path's statements, prepared once for the recordset: an import stores
    // thousands of rows, each as dear to prepare as to store. One INSERT and one UPDATE per
    // set of assigned columns, and the read-back of a row by its row id.
    struct WriteStatement {
        std::vector<char> columns;
        sqlite3_stmt* stmt = nullptr;
        int reprepares = 0;  // after its last run; a change means the table's shape may have changed
    };
    std::vector<WriteStatement> inserts, updates;
    sqlite3_stmt* readBack = nullptr;
    std::vector<int> readBackFields;  // result column -> field, -1 for a column the recordset lacks
    int readBackReprepares = -1;

    // A row added to a table without triggers, whose defaults are literals, holds exactly the
    // assigned values (as the engine stores them), the defaults and the new row id: it is known
    // without reading it back. The defaults are taken from rows that were read back.
    std::string plainTable;  // unquoted name, empty for a table of an attached file
    // Parallel to names and columnKinds, taken from the declared types at opening.
    std::vector<Affinity> affinities;
    struct Prediction {
        bool checked = false;
        bool possible = false;
        int rowIdField = -1;  // the INTEGER PRIMARY KEY, which is the row id
        // Marks the fields whose entry in defaults has been seen in a row read back.
        std::vector<char> known;
        std::vector<Value> defaults;
    } prediction;
    int rowsAdded = 0;

    ~Impl() override
    {
        releaseStatement();
        finalizeWriteStatements();
        // After detach() conn is null, so the connection is not touched again.
        if (conn)
            conn->statements_->cursors.erase(this);
    }

    void detach() override
    {
        // Statements are let go while the connection is still known, because SQLite will not fully
        // close a connection that has unfinalized ones. A pending edit is dropped unsaved, and
        // with conn null the recordset counts as closed although its rows are still held.
        releaseStatement();
        finalizeWriteStatements();
        editing = adding = false;
        conn = nullptr;
    }

    void finalizeWriteStatements()
    {
        for (auto* list : {&inserts, &updates})
            for (WriteStatement& w : *list)
                sqlite3_finalize(w.stmt);
        inserts.clear();
        updates.clear();
        // Finalizing a null statement does nothing, so this may run repeatedly.
        sqlite3_finalize(readBack);
        readBack = nullptr;
        // No real counter is negative, so the next read-back is sure to match its columns to the
        // fields anew.
        readBackReprepares = -1;
        prediction = {};
    }

    sqlite3* db() const { return conn->db_; }

    void releaseStatement()
    {
        if (!stmt)
            return;
        if (cached) {
            // A cached statement goes back for others to use: the reset ends its read, and the
            // bindings go so that no value of this query stays behind.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            cached->busy = false;
            cached = nullptr;
        } else {
            sqlite3_finalize(stmt);
        }
        stmt = nullptr;
        onRow = false;
    }

    void useInfo(detail::StatementInfo* i)
    {
        info = i;
        kinds = i->kinds.data();
        columnCount = int(i->kinds.size());
    }

    // ---- forward-only ----

    void openForward(const Params& params)
    {
        // The cache hands out one statement per text. The busy flag marks it as being read, since
        // resetting or stepping it from a second recordset would move the first one's cursor.
        cached = conn->statements_->acquire(db(), sql);
        if (!cached->busy) {
            cached->busy = true;
            stmt = cached->stmt;
            useInfo(&cached->info);
        } else {
            // The same text is being read by another recordset: this one gets its own statement.
            sqlite3_stmt* own = nullptr;
            // Prepared from the SQLite text of the cached statement, so the Jet text need not be
            // translated again.
            const int rc = sqlite3_prepare_v2(db(), sqlite3_sql(cached->stmt), -1, &own, nullptr);
            // Left set, this would make releaseStatement reset the private statement instead of
            // finalizing it, and clear the busy flag that the other recordset depends on.
            cached = nullptr;
            if (rc != SQLITE_OK)
                throw detail::sqliteError(db(), rc, sql);
            stmt = own;
            ownInfo.refresh(stmt);
            useInfo(&ownInfo);
        }
        detail::bindParams(stmt, params, sql);
        // The first row is fetched at once, so eof(), bof() and the fields work straight after
        // opening.
        stepForward(true);
        anyRow = onRow;
    }

    // fromStart: SQLite re-prepares after a schema change only when a run begins, so the
    // column metadata is looked at then and not on every row.
    void stepForward(bool fromStart = false)
    {
        const int rc = fromStart ? detail::stepTryingAgain(db(), stmt) : sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            onRow = true;
            if (fromStart && info->stale(stmt)) {
                // Refreshing may reallocate the list of kinds, so useInfo must follow to renew the
                // raw pointer and the column count.
                info->refresh(stmt);
                useInfo(info);
            }
            return;
        }
        onRow = false;
        if (rc == SQLITE_DONE) {
            // Lets go of the read lock at once; the bindings stay for moveFirst.
            sqlite3_reset(stmt);
            return;
        }
        // The message is taken before the reset, which can change the connection's error state. A
        // failure with the file gone is then reported as a lost connection.
        DbError e = detail::sqliteError(db(), rc, sql);
        sqlite3_reset(stmt);
        if (!e.connectionLost() && fileHasMoved(db()))
            throw DbError(err::DiskOrNetwork, native::Lost, e.description(), sql);
        throw e;
    }

    // ---- keyset ----

    void openKeyset(const Params& params)
    {
        const detail::SelectShape shape = conn->statements_->shapeOf(db(), sql);
        if (!shape.updatable)
            throw DbError(err::NotUpdatable, 0,
                          QStringLiteral("Nie można otworzyć zestawu rekordów do zapisu (%1).").arg(shape.reason), sql);
        // From here on writes name this table directly and pick rows by row id, which is why the
        // query must have an updatable shape.
        table = shape.table;
        if (shape.schema.empty())
            plainTable = shape.tableName;
        tableName = QString::fromStdString(shape.tableName);
        // With schema A and table T this gives A].[T, which find() wraps into [A].[T].
        if (!shape.schema.empty())
            tableName = QString::fromStdString(shape.schema) + QStringLiteral("].[") + tableName;
        detail::Stmt s(db(), shape.rewritten);
        if (int(params.size()) < shape.droppedParams)
            throw DbError(err::Parameters, 0, QStringLiteral("Za mało parametrów zapytania."), sql);
        detail::bindParams(s.get(), params, sql, shape.droppedParams);
        // The rewritten query puts the row id in column 0, so the fields begin at column 1 and
        // there is one fewer of them than columns.
        const int n = sqlite3_column_count(s.get()) - 1;
        for (int i = 0; i < n; ++i) {
            names.push_back(QString::fromUtf8(sqlite3_column_name(s.get(), i + 1)));
            columnKinds.push_back(detail::kindOfDeclType(sqlite3_column_decltype(s.get(), i + 1)));
            affinities.push_back(affinityOf(sqlite3_column_decltype(s.get(), i + 1)));
            // Names are looked up in lower case; when two columns share a name, the first one
            // answers to it.
            if (!byName.contains(names.back().toLower()))
                byName.insert(names.back().toLower(), i);
        }
        // The whole result is read now. Later changes made elsewhere stay unseen, except in a row
        // this recordset writes and reads back.
        while (s.step())
            rows.push_back(readRow(s.get(), 1));
        pos = 0;
    }

    // Takes the row id from column 0 and the field values from column first onwards, in the order
    // of names.
    Row readRow(sqlite3_stmt* s, int first) const
    {
        Row row;
        row.rowid = sqlite3_column_int64(s, 0);
        row.values.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            row.values.push_back(detail::columnValue(s, int(i) + first, columnKinds[i]));
        return row;
    }

    sqlite3_stmt* prepare(const std::string& text) const
    {
        sqlite3_stmt* s = nullptr;
        // The persistent flag tells SQLite that the statement will be kept for long and used
        // often.
        const int rc = sqlite3_prepare_v3(db(), text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK)
            throw detail::sqliteError(db(), rc, text);
        return s;
    }

    // Steps a write-path statement to its end (or its first row) and leaves it ready for the next use.
    static bool stepOrThrow(sqlite3* db, sqlite3_stmt* s)
    {
        // On true the statement still stands on its row and the caller must reset it after
        // reading; the other outcomes reset it here.
        const int rc = detail::stepTryingAgain(db, s);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            sqlite3_reset(s);
            return false;
        }
        DbError e = detail::sqliteError(db, rc, std::string(sqlite3_sql(s)));
        sqlite3_reset(s);
        // Within a transaction the file is not looked at before each row: a write refused
        // because the file has gone is told as such.
        if (!e.connectionLost() && fileHasMoved(db))
            throw DbError(err::DiskOrNetwork, native::Lost, e.description(), e.sql());
        throw e;
    }

    // The statement for the assigned columns, made from text the first time these columns are stored.
    WriteStatement& writeStatement(std::vector<WriteStatement>& cache, bool insert)
    {
        // Two stores share a statement exactly when they assign the same set of fields; the values
        // do not matter.
        for (WriteStatement& w : cache)
            if (w.columns == dirty)
                return w;
        std::string columns, placeholders, assignments;
        // Columns are listed in field order, the order in which bindDirty numbers its parameters.
        // Changing one without the other would store values in the wrong columns.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!dirty[i])
                continue;
            const std::string name = detail::quoteIdentUtf8(names[i]);
            if (!columns.empty()) {
                columns += ", ";
                placeholders += ", ";
                assignments += ", ";
            }
            columns += name;
            placeholders += '?';
            assignments += name + "=?";
        }
        std::string text;
        // An insert with nothing assigned needs DEFAULT VALUES, as SQLite does not accept an empty
        // column list.
        if (!insert)
            text = "UPDATE " + table + " SET " + assignments + " WHERE rowid=?";
        else if (columns.empty())
            text = "INSERT INTO " + table + " DEFAULT VALUES";
        else
            text = "INSERT INTO " + table + " (" + columns + ") VALUES (" + placeholders + ")";
        // Callers assign a few fixed sets of columns; one assigning ever new sets must not grow this without bound.
        constexpr std::size_t Limit = 16;
        if (cache.size() >= Limit) {
            // The oldest entry leaves first, however often it is used, and its statement must be
            // finalized before the entry is erased.
            sqlite3_finalize(cache.front().stmt);
            cache.erase(cache.begin());
        }
        cache.push_back({dirty, prepare(text)});
        // A statement made now may see a table changed since the facts were gathered.
        prediction = {};
        // The reference points into the vector and holds only until the next call adds or removes
        // an entry.
        return cache.back();
    }

    // Returns the last parameter number used, so an UPDATE can place its row id right after: with
    // two assigned fields they are 1 and 2, and the row id is 3.
    int bindDirty(sqlite3_stmt* s) const
    {
        int position = 0;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (dirty[i])
                detail::bindValue(s, ++position, buffer[i]);
        return position;
    }

    // The row as stored now: the AutoNumber, defaults and whatever the engine made of the values.
    Row reload(std::int64_t rowid)
    {
        if (!readBack)
            readBack = prepare("SELECT rowid AS __rowid, * FROM " + table + " WHERE rowid=?");
        sqlite3_bind_int64(readBack, 1, rowid);
        Row row;
        row.rowid = rowid;
        row.values.resize(names.size());
        // If the row is already gone, the result keeps the row id and has Null in every field.
        if (!stepOrThrow(db(), readBack))
            return row;
        // Resets the statement on the way out even when a conversion throws; left on its row it
        // would go on holding a read lock.
        const struct ResetAfterRead {
            sqlite3_stmt* s;
            ~ResetAfterRead() { sqlite3_reset(s); }
        } resetAfterRead{readBack};
        // The table's columns are matched to the fields by name once, and again only after
        // a change of the table's shape has made SQLite prepare the statement anew.
        const int reprepares = sqlite3_stmt_status(readBack, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (reprepares != readBackReprepares) {
            const int n = sqlite3_column_count(readBack);
            readBackFields.assign(std::size_t(n), -1);
            for (int c = 1; c < n; ++c)
                readBackFields[std::size_t(c)] = byName.value(QString::fromUtf8(sqlite3_column_name(readBack, c)).toLower(), -1);
            readBackReprepares = reprepares;
        }
        for (std::size_t c = 1; c < readBackFields.size(); ++c)
            if (const int f = readBackFields[c]; f >= 0)
                row.values[std::size_t(f)] = detail::columnValue(readBack, int(c), columnKinds[std::size_t(f)]);
        return row;
    }

    // The recordset when a forward-only read can go straight to the statement.
    static Impl* forwardRow(Impl* d, int index)
    {
        // The unsigned comparison also rejects negative indexes. A keyset cursor never sets stmt,
        // so it gets null here, as do a closed recordset and one past its end; the caller then
        // works out which error applies.
        if (d && d->stmt && d->onRow && unsigned(index) < unsigned(d->columnCount)) [[likely]]
            return d;
        return nullptr;
    }

    bool onVisibleRow() const { return pos < rows.size() && !rows[pos].deleted; }

    void skipDeleted()
    {
        while (pos < rows.size() && rows[pos].deleted)
            ++pos;
    }

    // During an edit the buffer is read, so pending assignments show at once. In a new row an
    // unassigned field reads as Null, whatever default the table has. The reference holds only
    // until the buffer or the rows change.
    const Value& current(int index) const
    {
        if (index < 0 || std::size_t(index) >= names.size())
            throw noSuchField(QString::number(index));
        if (editing)
            return buffer[std::size_t(index)];
        if (!onVisibleRow())
            throw noCurrentRecord();
        return rows[pos].values[std::size_t(index)];
    }

    void set(int index, const Value& v)
    {
        if (index < 0 || std::size_t(index) >= names.size())
            throw noSuchField(QString::number(index));
        // The first assignment opens the edit by itself, on a copy of the current row; the held
        // row stays untouched until the write succeeds.
        if (!editing) {
            if (!onVisibleRow())
                throw noCurrentRecord();
            editing = true;
            buffer = rows[pos].values;
            dirty.assign(names.size(), 0);
        }
        // Converted now, so that a value the column cannot take fails at the assignment.
        buffer[std::size_t(index)] = detail::valueForColumn(v, columnKinds[std::size_t(index)], names[std::size_t(index)]);
        // Reached only if the conversion succeeded. A refused value leaves the edit open with the
        // field unmarked, so update() does not write it.
        dirty[std::size_t(index)] = 1;
    }

    void requireFileInPlace()
    {
        if (fileHasMoved(db()))
            throw DbError(err::DiskOrNetwork, native::Lost, QStringLiteral("Plik bazy danych został usunięty lub przeniesiony."),
                          sql);
    }

    void update()
    {
        // Callers need not check for a pending edit: without one this does nothing.
        if (!editing)
            return;
        if (conn)
            conn->endReadBatch();
        // Inside a transaction the check waits for commitTrans, where the writes reach the file.
        if (sqlite3_get_autocommit(db()))
            requireFileInPlace();
        // An edit that assigned nothing sends no UPDATE, whereas a new row is inserted even when
        // no field was assigned.
        const bool anyAssigned = std::find(dirty.begin(), dirty.end(), 1) != dirty.end();
        if (adding) {
            WriteStatement& insert = writeStatement(inserts, true);
            bindDirty(insert.stmt);
            stepOrThrow(db(), insert.stmt);
            // SQLite re-prepares within the step when the schema has changed, so the counter is
            // read after the run; a new count discards what was learnt about the old table.
            if (const int n = sqlite3_stmt_status(insert.stmt, SQLITE_STMTSTATUS_REPREPARE, 0); n != insert.reprepares) {
                insert.reprepares = n;
                prediction = {};
            }
            // Must be asked before another insert runs on this connection.
            const std::int64_t rowid = sqlite3_last_insert_rowid(db());
            // A recordset that adds a single row reads it back and looks no further.
            Row row;
            // The first added row is read back. The second looks into the table and usually
            // teaches the defaults, and from the third on, rows assigned the same fields can be
            // predicted.
            const bool known = ++rowsAdded > 1 && predict(rowid, row);
            if (!known) {
                row = reload(rowid);
                if (rowsAdded > 1)
                    learnDefaults(row);
            }
            // The new row goes to the end and becomes current, whatever the query's order or
            // condition.
            rows.push_back(std::move(row));
            pos = rows.size() - 1;
        } else if (anyAssigned) {
            sqlite3_stmt* change = writeStatement(updates, false).stmt;
            // bindDirty runs as part of this call and binds the assigned values first; the row id
            // takes the number after them.
            sqlite3_bind_int64(change, bindDirty(change) + 1, rows[pos].rowid);
            stepOrThrow(db(), change);
            // No row changed means the row id is gone from the table. Throwing here leaves the
            // edit pending.
            if (sqlite3_changes(db()) == 0)
                throw DbError(err::NoCurrentRecord, 0,
                              QStringLiteral("Nie można odnaleźć wiersza do aktualizacji; mógł zostać usunięty przez innego "
                                             "użytkownika."),
                              sql);
            rows[pos] = reload(rows[pos].rowid);
        }
        // Skipped when a step above throws, so the buffer and its flags survive a failed write
        // until they are cancelled.
        editing = adding = false;
        buffer.clear();
        dirty.clear();
    }

    // Whether a row added to the table can be known without reading it back. A failure to
    // look (a busy file) only means that the rows are read back.
    void checkPrediction()
    {
        prediction = {};
        // Set before looking, so a table that cannot be predicted is not examined again at every
        // insert.
        prediction.checked = true;
        if (plainTable.empty())
            return;
        try {
            prediction.possible = rowsCanBePredicted();
        } catch (const DbError&) {
            prediction.possible = false;
        }
        if (prediction.possible) {
            // learnDefaults and predict index these only when possible is true, which is why they
            // are sized here alone.
            prediction.known.assign(names.size(), 0);
            prediction.defaults.assign(names.size(), Value());
        }
    }

    bool rowsCanBePredicted()
    {
        const QString name = QString::fromStdString(plainTable);
        // Triggers may change the row; a temporary table of that name would be the one written.
        detail::Stmt others(db(),
                            "SELECT (SELECT count(*) FROM sqlite_temp_master WHERE (type='trigger' AND tbl_name=?1 COLLATE NOCASE)"
                            " OR (type='table' AND name=?1 COLLATE NOCASE))"
                            " + (SELECT count(*) FROM sqlite_master WHERE type='trigger' AND tbl_name=?1 COLLATE NOCASE)");
        // Bound without a copy, which holds because plainTable outlives the statement.
        sqlite3_bind_text(others.get(), 1, plainTable.data(), int(plainTable.size()), SQLITE_STATIC);
        if (!others.step() || others.integer(0) != 0)
            return false;
        // Conflict clauses may replace an assigned Null or drop the row; a DESC key is no row id;
        // strict and virtual tables store values by other rules.
        detail::Stmt create(db(), "SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
        create.bind({name});
        static const QRegularExpression clauses(QStringLiteral("\\b(CONFLICT|REPLACE|DESC|STRICT|VIRTUAL)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        // The whole CREATE text is searched, so a column merely named Desc matches too; that costs
        // only the read-back.
        if (!create.step() || create.text(0).contains(clauses))
            return false;
        detail::Stmt columns(db(), "SELECT name, type, dflt_value, pk, hidden FROM pragma_table_xinfo(?)");
        columns.bind({name});
        // The table reports a default without its parentheses: only a literal is the same at every insert.
        static const QRegularExpression literal(
            QStringLiteral("^\\s*(NULL|TRUE|FALSE|[-+]?(\\d+(\\.\\d*)?|\\.\\d+)(E[-+]?\\d+)?|[-+]?0X[0-9A-F]+|'([^']|'')*'|X'[0-9A-F]*')\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        std::size_t count = 0;
        int keyColumns = 0;
        int rowIdField = -1;
        while (columns.step()) {
            ++count;
            const int field = byName.value(columns.text(0).toLower(), -1);
            // A generated column, a default worked out at each insert (a time, an expression),
            // or a column whose type changed since the recordset was opened.
            const bool literalDefault = sqlite3_column_type(columns.get(), 2) == SQLITE_NULL || columns.text(2).contains(literal);
            // The test for a missing field comes first, because the last one uses field as an
            // index.
            if (field < 0 || columns.integer(4) != 0 || !literalDefault
                || affinityOf(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1))) != affinities[std::size_t(field)])
                return false;
            // pk is the column's place within the primary key, counted from 1, and 0 outside it.
            if (columns.integer(3) > 0) {
                ++keyColumns;
                if (columns.text(1).compare(u"INTEGER", Qt::CaseInsensitive) == 0)
                    rowIdField = field;
            }
        }
        // Only a sole key column declared exactly INTEGER is the row id. A key of two columns or
        // one declared INT leaves -1, and the value must then be assigned or learnt.
        prediction.rowIdField = keyColumns == 1 ? rowIdField : -1;
        // Columns the recordset lacks were refused above; this catches surplus fields, such as a
        // column selected twice.
        return count == names.size();
    }

    // On false the row may be partly filled, so the caller must replace it whole.
    bool predict(std::int64_t rowid, Row& row)
    {
        if (!prediction.checked)
            checkPrediction();
        if (!prediction.possible)
            return false;
        row.rowid = rowid;
        row.values.resize(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Tested before the dirty flag: an assigned number became the row id, and an assigned
            // Null was replaced by a generated one.
            if (int(i) == prediction.rowIdField)
                row.values[i] = rowid;
            else if (dirty[i]) {
                if (!storedValue(buffer[i], affinities[i], columnKinds[i], row.values[i]))
                    return false;
            } else if (prediction.known[i]) {
                row.values[i] = prediction.defaults[i];
            } else {
                // An unassigned field whose default has not been seen yet; the read-back that
                // follows lets learnDefaults fill it in.
                return false;
            }
        }
        return true;
    }

    void learnDefaults(const Row& row)
    {
        if (!prediction.possible)
            return;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Assigned fields say nothing about defaults, and the row id differs in every row.
            if (!dirty[i] && int(i) != prediction.rowIdField) {
                prediction.defaults[i] = row.values[i];
                prediction.known[i] = 1;
            }
        }
    }

    void cancel()
    {
        // Needed only for a new row; edits to an existing one never touched rows, so dropping the
        // buffer undoes them.
        if (adding)
            pos = posBeforeAdd;
        editing = adding = false;
        buffer.clear();
        dirty.clear();
    }
};

Recordset::Recordset() = default;
// Defined here, where Impl is a complete type. Destroying a recordset, unlike close(), drops a
// pending edit without a word.
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

Recordset Connection::openRecordset(const QString& jetSql, CursorType type, const Params& params)
{
    if (!db_)
        throw DbError(err::Generic, 0, QStringLiteral("Połączenie z bazą danych jest zamknięte."), jetSql);
    auto impl = std::make_unique<Recordset::Impl>();
    impl->conn = this;
    impl->type = type;
    impl->sql = jetSql;
    // Registered before the query runs: if opening throws, the destructor of Impl takes the entry
    // out again and releases the statement.
    statements_->cursors.insert(impl.get());
    if (type == CursorType::ForwardOnly)
        impl->openForward(params);
    else
        impl->openKeyset(params);
    Recordset rs;
    rs.d = std::move(impl);
    return rs;
}

bool Recordset::isOpen() const
{
    return d && d->conn;
}

void Recordset::close()
{
    if (!d)
        return;
    // Closing neither saves nor drops an edit silently. A recordset that was detached has no edit
    // left and closes without complaint.
    if (d->editing)
        throw DbError(err::NotUpdatable, 0,
                      QStringLiteral("Nie można zamknąć zestawu rekordów w trakcie edycji rekordu; "
                                     "zapisz zmiany (Update) albo je anuluj (CancelUpdate)."),
                      d->sql);
    d.reset();
}

bool Recordset::eof() const
{
    if (!isOpen())
        throw closedRecordset();
    if (d->type == CursorType::ForwardOnly)
        return !d->onRow;
    // While a row is being added there is a current row, even if the recordset was empty.
    return !d->adding && d->pos >= d->rows.size();
}

bool Recordset::bof() const
{
    if (!isOpen())
        throw closedRecordset();
    // True only if the last run gave no row at all; having read past the last row does not make it
    // true.
    if (d->type == CursorType::ForwardOnly)
        return !d->anyRow;
    // The cursor cannot stand before the first row, so this only reports an empty recordset. After
    // the sole row is deleted it stays false until the cursor moves off that row.
    return !d->adding && recordCount() == 0 && d->pos >= d->rows.size();
}

void Recordset::moveNext()
{
    if (!isOpen())
        throw closedRecordset();
    if (d->type == CursorType::ForwardOnly) {
        if (!d->onRow)
            throw noCurrentRecord();
        d->stepForward();
        return;
    }
    // Saves a pending edit first, and if that throws the cursor does not move. A row just added is
    // the last one, so the move from it ends at eof.
    d->update();
    if (d->pos >= d->rows.size())
        throw noCurrentRecord();
    ++d->pos;
    d->skipDeleted();
}

void Recordset::moveFirst()
{
    if (!isOpen())
        throw closedRecordset();
    if (d->type == CursorType::ForwardOnly) {
        // The reset keeps the bindings, so the query runs again with the same parameters and may
        // return newer data; a keyset cursor only goes back over the rows it holds.
        sqlite3_reset(d->stmt);
        d->stepForward(true);
        d->anyRow = d->onRow;
        return;
    }
    d->update();
    d->pos = 0;
    d->skipDeleted();
}

int Recordset::fieldCount() const
{
    if (!isOpen())
        throw closedRecordset();
    return d->type == CursorType::ForwardOnly ? d->columnCount : int(d->names.size());
}

QStringList Recordset::fieldNames() const
{
    if (!isOpen())
        throw closedRecordset();
    if (d->type == CursorType::ForwardOnly)
        return d->info->names;
    return QStringList(d->names.begin(), d->names.end());
}

Field Recordset::field(const QString& name)
{
    if (!isOpen())
        throw closedRecordset();
    const int index = d->type == CursorType::ForwardOnly ? d->info->indexOf(name) : d->byName.value(name.toLower(), -1);
    if (index < 0)
        throw noSuchField(name);
    // The field keeps a pointer to this Recordset and a column index, not a value. It reads
    // whichever row is current when asked, and the Recordset must outlive it at the same address.
    return Field(this, index);
}

void Recordset::addNew()
{
    if (!isOpen())
        throw closedRecordset();
    if (d->type != CursorType::Keyset)
        throw notUpdatable(QStringLiteral("AddNew"));
    d->update();
    // Taken after update(), which moves the position if it has just stored another new row.
    d->posBeforeAdd = d->pos;
    d->editing = d->adding = true;
    d->buffer.assign(d->names.size(), Value());
    d->dirty.assign(d->names.size(), 0);
}

void Recordset::update()
{
    if (!isOpen())
        throw closedRecordset();
    if (d->type != CursorType::Keyset)
        throw notUpdatable(QStringLiteral("Update"));
    d->update();
}

void Recordset::cancelUpdate()
{
    if (!isOpen())
        throw closedRecordset();
    // A forward-only recordset has nothing to cancel, so the call is ignored there rather than
    // refused.
    if (d->type == CursorType::Keyset)
        d->cancel();
}

void Recordset::deleteCurrent()
{
    if (!isOpen())
        throw closedRecordset();
    if (d->type != CursorType::Keyset)
        throw notUpdatable(QStringLiteral("Delete"));
    // Pending changes are discarded, not saved. If a row was being added, the cursor returns to
    // the earlier row, and that one is deleted.
    d->cancel();
    if (!d->onVisibleRow())
        throw noCurrentRecord();
    if (d->conn)
        d->conn->endReadBatch();
    // Unlike update(), this checks the file inside a transaction too.
    d->requireFileInPlace();
    detail::execNative(d->db(), "DELETE FROM " + d->table + " WHERE rowid=?", {d->rows[d->pos].rowid});
    // Zero means the row was already gone; the held copy is then not flagged as deleted.
    if (sqlite3_changes(d->db()) == 0)
        throw DbError(err::NoCurrentRecord, 0,
                      QStringLiteral("Nie można odnaleźć wiersza do usunięcia; mógł zostać usunięty przez innego użytkownika."),
                      d->sql);
    // As in ADO the cursor stays on the deleted row until it moves, so "Delete: MoveNext" visits every row.
    d->rows[d->pos].deleted = true;
}

bool Recordset::find(const QString& criterion, const Params& params)
{
    if (!isOpen())
        throw closedRecordset();
    if (d->type != CursorType::Keyset)
        throw notUpdatable(QStringLiteral("Find"));
    d->update();
    // The search begins with the current row itself, so finding the next match takes a moveNext()
    // first.
    d->skipDeleted();
    if (d->pos >= d->rows.size())
        return false;
    // The criterion is Jet text, so it goes through the same translation as a full query, run
    // against the whole table.
    const QString jet = QStringLiteral("SELECT * FROM [") + d->tableName + QStringLiteral("] WHERE ") + criterion;
    const detail::SelectShape shape = d->conn->statements_->shapeOf(d->db(), jet);
    if (!shape.updatable)
        throw DbError(err::Syntax, 0, QStringLiteral("Nieprawidłowe kryterium wyszukiwania: %1").arg(criterion), jet);
    // The engine decides which row ids match on the values now in the table; the held rows are
    // then walked in their own order.
    std::unordered_set<std::int64_t> matching;
    detail::Stmt s(d->db(), shape.rewritten);
    detail::bindParams(s.get(), params, criterion);
    while (s.step())
        matching.insert(s.integer(0));
    // Without a match the cursor ends at eof.
    for (; d->pos < d->rows.size(); ++d->pos)
        if (!d->rows[d->pos].deleted && matching.count(d->rows[d->pos].rowid))
            return true;
    return false;
}

int Recordset::recordCount() const
{
    if (!isOpen())
        throw closedRecordset();
    // The number of rows is not known without reading them all.
    if (d->type == CursorType::ForwardOnly)
        return -1;
    int n = 0;
    // Counted afresh at each call, so the cost grows with the rows held. A row still being added
    // is not included.
    for (const auto& row : d->rows)
        n += row.deleted ? 0 : 1;
    return n;
}

// ---- Field ----
//
// Forward-only reads go straight to sqlite3_column_*; keyset reads convert the held Value.

#define FIELD_KEYSET_OR_THROW(d)                                        \
    if (!(d) || !(d)->conn)                                             \
        throw closedRecordset();                                        \
    if ((d)->type == CursorType::ForwardOnly) {                         \
        if (unsigned(index_) >= unsigned((d)->columnCount))             \
            throw noSuchField(QString::number(index_));                 \
        throw noCurrentRecord();                                        \
    }

bool Field::isNull() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_))
        return sqlite3_column_type(f->stmt, index_) == SQLITE_NULL;
    // For a forward-only recordset this always throws, as forwardRow has just failed: the index is
    // out of range or there is no row. The line after it is reached by keyset cursors alone.
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_).isNull();
}

Value Field::value() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_))
        return detail::columnValue(f->stmt, index_, f->kinds[index_]);
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_);
}

std::int64_t Field::toLong() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_)) {
        switch (sqlite3_column_type(f->stmt, index_)) {
        case SQLITE_INTEGER:
            // An amount of 12.5 is stored as 125000, so it must not be returned raw and goes
            // through the conversion at the end.
            if (f->kinds[index_] != ColKind::Currency)
                return sqlite3_column_int64(f->stmt, index_);
            break;
        case SQLITE_NULL:
            return 0;
        case SQLITE_FLOAT:
            if (f->kinds[index_] != ColKind::Currency)
                return roundHalfEven(sqlite3_column_double(f->stmt, index_));
            break;
        default:
            break;
        }
        return detail::columnValue(f->stmt, index_, f->kinds[index_]).toLong();
    }
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_).toLong();
}

double Field::toDouble() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_)) {
        const int type = sqlite3_column_type(f->stmt, index_);
        if (type == SQLITE_NULL)
            return 0.0;
        // Amounts need scaling from ten-thousandths, and text is left to the conversion of Value
        // instead of SQLite's own.
        if (f->kinds[index_] == ColKind::Currency || type == SQLITE_TEXT)
            return detail::columnValue(f->stmt, index_, f->kinds[index_]).toDouble();
        return sqlite3_column_double(f->stmt, index_);
    }
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_).toDouble();
}

QString Field::toString() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_)) {
        const ColKind kind = f->kinds[index_];
        // Plain text is copied straight from the statement; amounts, dates and yes/no values are
        // converted by kind first, even when stored as text.
        if (sqlite3_column_type(f->stmt, index_) == SQLITE_TEXT && kind != ColKind::Currency && kind != ColKind::Date
            && kind != ColKind::Bool) {
            // The text is fetched before its length, because the fetch may convert the value to
            // UTF-8, and the length must be that of the converted form.
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(f->stmt, index_));
            return QString::fromUtf8(text, sqlite3_column_bytes(f->stmt, index_));
        }
        return detail::columnValue(f->stmt, index_, kind).toString();
    }
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_).toString();
}

Currency Field::toCurrency() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_)) {
        const ColKind kind = f->kinds[index_];
        const int type = sqlite3_column_type(f->stmt, index_);
        // An amount column, or an expression over amounts (Sum, +, IIf), holds ten-thousandths.
        if (kind == ColKind::Currency || kind == ColKind::Expression) {
            if (type == SQLITE_INTEGER)
                return Currency::fromUnits(sqlite3_column_int64(f->stmt, index_));
            if (type == SQLITE_FLOAT)
                return Currency::fromUnits(std::int64_t(std::llround(sqlite3_column_double(f->stmt, index_))));
            if (type == SQLITE_NULL)
                return Currency();
            return detail::columnValue(f->stmt, index_, ColKind::Currency).toCurrency();
        }
        // Numbers in columns of other kinds are not ten-thousandths and are converted by value.
        return detail::columnValue(f->stmt, index_, kind).toCurrency();
    }
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_).toCurrency();
}

JetDate Field::toDate() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_)) {
        const int type = sqlite3_column_type(f->stmt, index_);
        // A stored date is a number of days, whole or with a fraction, and needs no conversion
        // whatever the column's declared type; Null and text go through columnValue.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return JetDate(sqlite3_column_double(f->stmt, index_));
        return detail::columnValue(f->stmt, index_, ColKind::Date).toDate();
    }
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_).toDate();
}

bool Field::toBool() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_)) {
        const int type = sqlite3_column_type(f->stmt, index_);
        // Compared as a real, so a fraction such as 0.5 is true as well as -1.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return sqlite3_column_double(f->stmt, index_) != 0.0;
        return detail::columnValue(f->stmt, index_, ColKind::Bool).toBool();
    }
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_).toBool();
}

QByteArray Field::toBinary() const
{
    Recordset::Impl* d = rs_->d.get();
    if (auto* f = Recordset::Impl::forwardRow(d, index_)) {
        if (sqlite3_column_type(f->stmt, index_) == SQLITE_NULL)
            return {};
        // Fetched before the length for the same reason as in toString(). The bytes are copied,
        // since SQLite's pointer does not outlast the row.
        const void* blob = sqlite3_column_blob(f->stmt, index_);
        return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(f->stmt, index_));
    }
    FIELD_KEYSET_OR_THROW(d)
    return d->current(index_).toBinary();
}

QString Field::name() const
{
    Recordset::Impl* d = rs_->d.get();
    if (!d || !d->conn)
        throw closedRecordset();
    // Needs no current row, so names can be read from an empty result or past its end.
    if (d->type == CursorType::ForwardOnly) {
        if (unsigned(index_) >= unsigned(d->columnCount))
            throw noSuchField(QString::number(index_));
        return d->info->names[index_];
    }
    if (unsigned(index_) >= d->names.size())
        throw noSuchField(QString::number(index_));
    return d->names[std::size_t(index_)];
}

Field& Field::operator=(const Value& v)
{
    Recordset::Impl* d = rs_->d.get();
    if (!d || !d->conn)
        throw closedRecordset();
    if (d->type != CursorType::Keyset)
        throw notUpdatable(QStringLiteral("przypisanie wartości pola"));
    // Changes only the edit buffer; the table is written by update() or the next move.
    d->set(index_, v);
    return *this;
}

#undef FIELD_KEYSET_OR_THROW

}  // namespace db
