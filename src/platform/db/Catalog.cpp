#include "platform/db/Catalog.h"

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDate.h"
#include "platform/db/SqliteUtil.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace db {

using detail::quoteIdent;
using detail::Stmt;

namespace {

constexpr const char* PrimaryKeyName = "PrimaryKey";

// ---- reading SQLite's own DDL text ----

struct Token {
    enum Kind { Word, Quoted, String, Number, Punct } kind;
    qsizetype begin, end;
    QString text;  // identifiers unquoted
};

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        Token t{Token::Punct, i, i + 1, QString(c)};
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            qsizetype j = i + 1;
            QString body;
            while (j < n) {
                if (s[j] == close) {
                    if (close != u']' && j + 1 < n && s[j + 1] == close) {
                        body += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                body += s[j++];
            }
            t = {c == u'\'' ? Token::String : Token::Quoted, i, j < n ? j + 1 : n, body};
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$'))
                ++j;
            t = {Token::Word, i, j, s.mid(i, j - i)};
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.'))
                ++j;
            t = {Token::Number, i, j, s.mid(i, j - i)};
        }
        out.push_back(t);
        i = t.end;
    }
    return out;
}

bool isWord(const Token& t, const char16_t* w)
{
    return t.kind == Token::Word && t.text.compare(QStringView(w), Qt::CaseInsensitive) == 0;
}

bool isName(const Token& t) { return t.kind == Token::Word || t.kind == Token::Quoted; }

// One item of a CREATE TABLE body: a column definition or a table constraint.
struct Item {
    QString text;
    bool isColumn = false;
    QString column;  // the column's name, for a column definition
};

struct TableSql {
    QString head;  // "CREATE TABLE name ("
    std::vector<Item> items;
    QString tail;  // ")" and table options

    QString text() const
    {
        QStringList parts;
        for (const Item& i : items)
            parts << i.text;
        return head + parts.join(QStringLiteral(", ")) + tail;
    }
    int indexOfColumn(const QString& name) const
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].isColumn && items[i].column.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
};

TableSql parseCreateTable(const QString& sql)
{
    const std::vector<Token> toks = tokenize(sql);
    std::size_t i = 0;
    while (i < toks.size() && !(toks[i].kind == Token::Punct && toks[i].text == u"("))
        ++i;
    if (i == toks.size())
        throw DbError(err::Generic, 0, QStringLiteral("Nie można odczytać definicji tabeli."), sql);
    TableSql t;
    t.head = sql.left(toks[i].end);
    int depth = 0;
    qsizetype itemBegin = toks[i].end;
    std::vector<const Token*> itemToks;
    auto finish = [&](qsizetype end) {
        Item item;
        item.text = sql.mid(itemBegin, end - itemBegin).trimmed();
        if (!itemToks.empty()) {
            const Token& first = *itemToks.front();
            const bool constraint = isWord(first, u"CONSTRAINT") || isWord(first, u"PRIMARY") || isWord(first, u"UNIQUE")
                                    || isWord(first, u"CHECK") || isWord(first, u"FOREIGN");
            item.isColumn = !constraint && isName(first);
            if (item.isColumn)
                item.column = first.text;
        }
        t.items.push_back(item);
        itemToks.clear();
    };
    for (++i; i < toks.size(); ++i) {
        const Token& tok = toks[i];
        if (tok.kind == Token::Punct && tok.text == u"(") {
            ++depth;
        } else if (tok.kind == Token::Punct && tok.text == u")") {
            if (depth == 0) {
                finish(tok.begin);
                t.tail = sql.mid(tok.begin);
                return t;
            }
            --depth;
        } else if (depth == 0 && tok.kind == Token::Punct && tok.text == u",") {
            finish(tok.begin);
            itemBegin = tok.end;
            continue;
        }
        itemToks.push_back(&tok);
    }
    throw DbError(err::Generic, 0, QStringLiteral("Nie można odczytać definicji tabeli."), sql);
}

// Whether an item's text names a column as an identifier (a key or a relation on it).
bool mentions(const QString& itemText, const QString& column)
{
    for (const Token& t : tokenize(itemText))
        if (isName(t) && t.text.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A column definition without its DEFAULT clause.
QString withoutDefault(const QString& item)
{
    const std::vector<Token> toks = tokenize(item);
    for (std::size_t i = 1; i < toks.size(); ++i) {
        if (!isWord(toks[i], u"DEFAULT"))
            continue;
        std::size_t j = i + 1;
        if (j < toks.size() && toks[j].kind == Token::Punct && (toks[j].text == u"+" || toks[j].text == u"-"))
            ++j;
        if (j < toks.size() && toks[j].kind == Token::Punct && toks[j].text == u"(") {
            int depth = 0;
            for (; j < toks.size(); ++j) {
                if (toks[j].text == u"(" && toks[j].kind == Token::Punct)
                    ++depth;
                else if (toks[j].text == u")" && toks[j].kind == Token::Punct && --depth == 0)
                    break;
            }
        }
        const qsizetype end = j < toks.size() ? toks[j].end : item.size();
        return (item.left(toks[i].begin) + item.mid(end)).simplified();
    }
    return item;
}

// What follows a column's own type and constraints and must survive a change of type.
QString referencesClause(const QString& item)
{
    for (const Token& t : tokenize(item))
        if (isWord(t, u"REFERENCES"))
            return item.mid(t.begin);
    return {};
}

// ---- Jet types and defaults ----

bool isTextual(ColumnType t) { return t == ColumnType::Text || t == ColumnType::Memo; }

QString typeSql(const ColumnDef& c)
{
    switch (c.type) {
    case ColumnType::Long:
        return QStringLiteral("INTEGER");
    case ColumnType::Integer:
        return QStringLiteral("SMALLINT");
    case ColumnType::Byte:
        return QStringLiteral("TINYINT");
    case ColumnType::Text:
        return QStringLiteral("VARCHAR(%1) COLLATE POLISH").arg(c.size > 0 ? c.size : 255);
    case ColumnType::Memo:
        return QStringLiteral("LONGTEXT COLLATE POLISH");
    case ColumnType::YesNo:
        return QStringLiteral("BIT");
    case ColumnType::Date:
        return QStringLiteral("DATETIME");
    case ColumnType::Double:
        return QStringLiteral("DOUBLE");
    case ColumnType::Single:
        return QStringLiteral("FLOAT");
    case ColumnType::Currency:
        return QStringLiteral("CURRENCY");
    case ColumnType::LongBinary:
        return QStringLiteral("LONGBLOB");
    }
    return QStringLiteral("INTEGER");
}

QString textLiteral(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

// The SQLite literal for a Jet default expression. DDL cannot bind a value, so only the
// forms below are accepted and a text is always re-quoted.
QString defaultSql(const QString& jet, ColumnType type, const QString& column)
{
    const QString e = jet.trimmed();
    auto bad = [&] {
        return DbError(err::Syntax, 0, QStringLiteral("Nieprawidłowa wartość domyślna pola '%1': %2").arg(column, jet));
    };
    if (e.compare(u"True", Qt::CaseInsensitive) == 0 || e.compare(u"Yes", Qt::CaseInsensitive) == 0)
        return QStringLiteral("-1");
    if (e.compare(u"False", Qt::CaseInsensitive) == 0 || e.compare(u"No", Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    if (e.compare(u"Null", Qt::CaseInsensitive) == 0)
        return QStringLiteral("NULL");
    if (e.size() >= 2 && (e.front() == u'\'' || e.front() == u'"') && e.back() == e.front()) {
        const QChar q = e.front();
        QString body = e.mid(1, e.size() - 2);
        body.replace(QString(2, q), QString(q));
        return textLiteral(body);
    }
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (number.match(e).hasMatch()) {
        if (type == ColumnType::Currency) {
            const auto c = Currency::parse(e);
            if (!c)
                throw bad();
            return QString::number(c->units());
        }
        if (type == ColumnType::YesNo)
            return e.toDouble() != 0.0 ? QStringLiteral("-1") : QStringLiteral("0");
        if (isTextual(type))
            return textLiteral(e);
        return e.startsWith(u'+') ? e.mid(1) : e;
    }
    static const QRegularExpression date(QStringLiteral("^#(\\d{4}-\\d{1,2}-\\d{1,2})#$"));
    if (const auto m = date.match(e); m.hasMatch()) {
        bool ok = false;
        const JetDate d = JetDate::fromIso(m.captured(1), &ok);
        if (ok)
            return QString::number(d.days(), 'f', 0);
    }
    throw bad();
}

// The Jet form of a default as SQLite keeps it.
std::optional<QString> jetDefault(const Value& stored, ColumnType type)
{
    if (stored.isNull())
        return std::nullopt;
    const QString s = stored.toString();
    if (type == ColumnType::YesNo && (s == u"0" || s == u"-1" || s == u"1"))
        return s == u"0" ? QStringLiteral("False") : QStringLiteral("True");
    if (type == ColumnType::Currency) {
        bool ok = false;
        const qlonglong units = s.toLongLong(&ok);
        if (ok)
            return Currency::fromUnits(units).toString();
    }
    return s;
}

ColumnType typeOf(const QString& declared, int* size)
{
    const QString t = declared.trimmed().toUpper();
    *size = 0;
    static const QRegularExpression sized(QStringLiteral("^(N?VARCHAR|N?CHAR|TEXT|CHARACTER VARYING)\\s*\\(\\s*(\\d+)\\s*\\)"));
    if (const auto m = sized.match(t); m.hasMatch()) {
        *size = m.captured(2).toInt();
        return ColumnType::Text;
    }
    const QString word = t.section(u'(', 0, 0).trimmed();
    if (word == u"INTEGER" || word == u"INT" || word == u"BIGINT" || word == u"LONG" || word == u"COUNTER")
        return ColumnType::Long;
    if (word == u"SMALLINT" || word == u"SHORT")
        return ColumnType::Integer;
    if (word == u"TINYINT" || word == u"BYTE")
        return ColumnType::Byte;
    if (word == u"VARCHAR" || word == u"CHAR" || word == u"NVARCHAR") {
        *size = 255;
        return ColumnType::Text;
    }
    if (word == u"BIT" || word == u"BOOLEAN" || word == u"YESNO" || word == u"LOGICAL")
        return ColumnType::YesNo;
    if (word == u"DATETIME" || word == u"DATE" || word == u"TIMESTAMP")
        return ColumnType::Date;
    if (word == u"DOUBLE" || word == u"REAL" || word == u"FLOAT8" || word == u"NUMERIC" || word == u"DECIMAL")
        return ColumnType::Double;
    if (word == u"FLOAT" || word == u"SINGLE" || word == u"FLOAT4")
        return ColumnType::Single;
    if (word == u"CURRENCY" || word == u"MONEY")
        return ColumnType::Currency;
    if (word.contains(u"BLOB") || word.contains(u"BINARY"))
        return ColumnType::LongBinary;
    return ColumnType::Memo;
}

bool isNumeric(ColumnType t) { return !isTextual(t) && t != ColumnType::LongBinary; }

// What old rows get in a required column that is added to a table that has rows.
QString fillForRequired(const ColumnDef& c)
{
    if (c.defaultValue)
        return defaultSql(*c.defaultValue, c.type, c.name);
    if (isTextual(c.type))
        return QStringLiteral("''");
    if (c.type == ColumnType::LongBinary)
        return QStringLiteral("X''");
    return QStringLiteral("0");
}

// How a kept column's values cross a change of type: amounts are stored in ten-thousandths.
QString convertedValue(const QString& quoted, ColumnType from, ColumnType to)
{
    if (from == to)
        return quoted;
    if (from == ColumnType::Currency && isNumeric(to))
        return QStringLiteral("(%1 / 10000.0)").arg(quoted);
    if (to == ColumnType::Currency && isNumeric(from))
        return QStringLiteral("CAST(round(%1 * 10000) AS INTEGER)").arg(quoted);
    if (to == ColumnType::YesNo && isNumeric(from))
        return QStringLiteral("(CASE WHEN %1 IS NULL THEN NULL WHEN %1 <> 0 THEN -1 ELSE 0 END)").arg(quoted);
    return quoted;
}

DbError noSuchTable(const QString& table)
{
    return DbError(err::NoSuchTable, 0, QStringLiteral("Nie można odnaleźć tabeli '%1'.").arg(table));
}

DbError noSuchColumn(const QString& table, const QString& column)
{
    return DbError(err::NoSuchField, 0, QStringLiteral("Nie można odnaleźć pola '%1' w tabeli '%2'.").arg(column, table));
}

void requireOpen(const Connection& c)
{
    if (!c.isOpen())
        throw DbError(err::Generic, 0, QStringLiteral("Połączenie z bazą danych jest zamknięte."));
}

// ALTER TABLE with the given action; false when SQLite refused it and the table must be
// rebuilt instead. A locked or read-only file or a lost connection is a real error.
bool alteredInPlace(sqlite3* db, const QString& table, const QString& action)
{
    try {
        detail::execNative(db, (QStringLiteral("ALTER TABLE ") + quoteIdent(table) + action).toStdString());
        return true;
    } catch (const DbError& e) {
        if (e.number() == err::Locked || e.number() == err::ReadOnly || e.connectionLost())
            throw;
        return false;
    }
}

// ---- the rebuild of a table, for what ALTER TABLE cannot do ----

struct Rebuild {
    TableSql table;
    // new column name -> SQL expression over the old table; absent = not copied
    std::vector<std::pair<QString, QString>> copy;
    QString droppedColumn;  // indexes on it go with it
};

class Rebuilder {
public:
    Rebuilder(sqlite3* db, QString table) : db_(db), table_(std::move(table)) {}

    void run(const std::function<void(Rebuild&)>& change)
    {
        QString createSql;
        {
            Stmt master(db_, "SELECT name, sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
            master.bind({table_});
            if (!master.step())
                throw noSuchTable(table_);
            table_ = master.text(0);
            createSql = master.text(1);
        }

        Rebuild r;
        r.table = parseCreateTable(createSql);
        for (const Item& item : r.table.items)
            if (item.isColumn)
                r.copy.emplace_back(item.column, quoteIdent(item.column));
        change(r);

        const QString temp = QStringLiteral("__rebuild_") + table_;
        TableSql created = r.table;
        const auto nameEnd = created.head.lastIndexOf(u'(');
        created.head = QStringLiteral("CREATE TABLE ") + quoteIdent(temp) + u' ' + created.head.mid(nameEnd);

        const std::vector<QString> indexSql = indexesToKeep(r.droppedColumn);
        const std::vector<QString> triggerSql = strings("SELECT sql FROM sqlite_master WHERE type='trigger' AND tbl_name=? COLLATE NOCASE");
        const std::optional<std::int64_t> sequence = sequenceOf(table_);

        const bool fkOn = pragmaValue("PRAGMA foreign_keys") != 0;
        const bool ownTransaction = sqlite3_get_autocommit(db_) != 0;
        // Dropping a table that other tables refer to with ON DELETE CASCADE would delete their
        // rows while foreign keys are on, and the switch is ignored inside a transaction.
        if (fkOn && !ownTransaction && !referringTables().empty())
            throw DbError(err::Generic, 0,
                          QStringLiteral("Nie można zmienić struktury tabeli '%1' w trakcie transakcji.").arg(table_));
        if (fkOn && ownTransaction)
            detail::execNative(db_, "PRAGMA foreign_keys=OFF");
        // The old name must not be looked up in views and triggers while it is briefly missing.
        detail::execNative(db_, "PRAGMA legacy_alter_table=ON");
        detail::execNative(db_, "SAVEPOINT catalog_rebuild");
        try {
            detail::execNative(db_, created.text().toStdString());
            copyRows(temp, r);
            detail::execNative(db_, "DROP TABLE " + detail::quoteIdentUtf8(table_));
            detail::execNative(db_, "ALTER TABLE " + detail::quoteIdentUtf8(temp) + " RENAME TO " + detail::quoteIdentUtf8(table_));
            for (const QString& sql : indexSql)
                detail::execNative(db_, sql.toStdString());
            for (const QString& sql : triggerSql)
                detail::execNative(db_, sql.toStdString());
            if (sequence)
                keepSequence(*sequence);
            checkForeignKeys();
            detail::execNative(db_, "RELEASE catalog_rebuild");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK TO catalog_rebuild; RELEASE catalog_rebuild;", nullptr, nullptr, nullptr);
            restore(fkOn && ownTransaction);
            throw;
        }
        restore(fkOn && ownTransaction);
    }

private:
    std::vector<QString> strings(const char* sql, const Params& params = {}) const
    {
        Stmt s(db_, sql);
        s.bind(params.empty() ? Params{table_} : params);
        std::vector<QString> out;
        while (s.step())
            if (!s.value(0).isNull())
                out.push_back(s.text(0));
        return out;
    }

    std::int64_t pragmaValue(const char* sql) const
    {
        Stmt s(db_, sql);
        return s.step() ? s.integer(0) : 0;
    }

    std::vector<QString> indexesToKeep(const QString& droppedColumn) const
    {
        std::vector<QString> out;
        Stmt s(db_, "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE AND sql IS NOT NULL "
                    "ORDER BY rowid");
        s.bind({table_});
        while (s.step()) {
            if (!droppedColumn.isEmpty()) {
                Stmt cols(db_, "SELECT name FROM pragma_index_info(?)");
                cols.bind({s.text(0)});
                bool covers = false;
                while (cols.step())
                    covers = covers || cols.text(0).compare(droppedColumn, Qt::CaseInsensitive) == 0;
                if (covers)
                    continue;
            }
            out.push_back(s.text(1));
        }
        return out;
    }

    std::optional<std::int64_t> sequenceOf(const QString& name) const
    {
        Stmt exists(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='sqlite_sequence'");
        if (!exists.step())
            return std::nullopt;
        Stmt s(db_, "SELECT seq FROM sqlite_sequence WHERE name=? COLLATE NOCASE");
        s.bind({name});
        if (!s.step())
            return std::nullopt;
        return s.integer(0);
    }

    QStringList referringTables() const
    {
        QStringList out;
        Stmt tables(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        while (tables.step()) {
            const QString t = tables.text(0);
            Stmt fk(db_, "SELECT \"table\" FROM pragma_foreign_key_list(?)");
            fk.bind({t});
            while (fk.step())
                if (fk.text(0).compare(table_, Qt::CaseInsensitive) == 0 && t.compare(table_, Qt::CaseInsensitive) != 0) {
                    out << t;
                    break;
                }
        }
        return out;
    }

    void copyRows(const QString& temp, const Rebuild& r)
    {
        QStringList targets, sources;
        for (const auto& [column, expr] : r.copy) {
            targets << quoteIdent(column);
            sources << expr;
        }
        // Row ids are kept: they are the ids other rows refer to, also where no column names them.
        Stmt info(db_, "SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0");
        info.bind({temp});
        info.step();
        Stmt alias(db_, "SELECT upper(type) FROM pragma_table_info(?) WHERE pk = 1");
        alias.bind({temp});
        const bool rowidAliased = info.integer(0) == 1 && alias.step() && alias.text(0) == u"INTEGER";
        if (!rowidAliased) {
            targets.prepend(QStringLiteral("rowid"));
            sources.prepend(QStringLiteral("rowid"));
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                .arg(quoteIdent(temp), targets.join(u", "), sources.join(u", "), quoteIdent(table_));
        detail::execNative(db_, sql.toStdString());
    }

    void keepSequence(std::int64_t sequence)
    {
        // Ids are never reused: the counter keeps its height although the last rows may be gone.
        Stmt update(db_, "UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?");
        update.bind({sequence, table_});
        update.run();
        if (sqlite3_changes(db_) == 0) {
            Stmt insert(db_, "INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)");
            insert.bind({table_, sequence});
            insert.run();
        }
    }

    void checkForeignKeys()
    {
        QStringList tables = referringTables();
        tables.prepend(table_);
        for (const QString& t : tables) {
            Stmt check(db_, "SELECT count(*) FROM pragma_foreign_key_check(?)");
            check.bind({t});
            if (check.step() && check.integer(0) > 0)
                throw DbError(err::RelatedRecord, 0,
                              QStringLiteral("Zmiana struktury tabeli '%1' naruszyłaby relacje z tabelą '%2'.").arg(table_, t));
        }
    }

    void restore(bool foreignKeys)
    {
        sqlite3_exec(db_, "PRAGMA legacy_alter_table=OFF", nullptr, nullptr, nullptr);
        if (foreignKeys)
            sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    }

    sqlite3* db_;
    QString table_;
};

}  // namespace

QString Catalog::columnSql(const ColumnDef& column)
{
    if (column.autoIncrement)
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    QString sql = typeSql(column);
    if (!column.nullable)
        sql += QStringLiteral(" NOT NULL");
    if (column.defaultValue)
        sql += QStringLiteral(" DEFAULT ") + defaultSql(*column.defaultValue, column.type, column.name);
    return sql;
}

QStringList Catalog::tables() const
{
    requireOpen(c_);
    Stmt s(c_.handle(), "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                        "ORDER BY rowid");
    QStringList out;
    while (s.step())
        out << s.text(0);
    return out;
}

bool Catalog::tableExists(const QString& name) const
{
    return tables().contains(name, Qt::CaseSensitive);
}

std::vector<ColumnDef> Catalog::columns(const QString& table) const
{
    requireOpen(c_);
    Stmt master(c_.handle(), "SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    master.bind({table});
    if (!master.step())
        throw noSuchTable(table);
    const bool autoIncrementTable = master.text(0).contains(u"AUTOINCREMENT", Qt::CaseInsensitive);

    Stmt s(c_.handle(), "SELECT name, type, \"notnull\", dflt_value, pk, (SELECT count(*) FROM pragma_table_info(?1) "
                        "WHERE pk > 0) FROM pragma_table_info(?1) ORDER BY cid");
    s.bind({table});
    std::vector<ColumnDef> out;
    while (s.step()) {
        ColumnDef c;
        c.name = s.text(0);
        c.type = typeOf(s.text(1), &c.size);
        const bool rowidKey = s.integer(4) == 1 && s.integer(5) == 1 && s.text(1).trimmed().toUpper() == u"INTEGER";
        c.autoIncrement = rowidKey && autoIncrementTable;
        c.nullable = s.integer(2) == 0 && !rowidKey;
        c.defaultValue = jetDefault(s.value(3), c.type);
        out.push_back(c);
    }
    return out;
}

std::optional<ColumnDef> Catalog::column(const QString& table, const QString& name) const
{
    for (const ColumnDef& c : columns(table))
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

QStringList Catalog::indexes(const QString& table) const
{
    requireOpen(c_);
    Stmt master(c_.handle(), "SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    master.bind({table});
    if (!master.step())
        throw noSuchTable(table);
    QStringList out;
    Stmt pk(c_.handle(), "SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0");
    pk.bind({table});
    if (pk.step() && pk.integer(0) > 0)
        out << QString::fromLatin1(PrimaryKeyName);
    Stmt s(c_.handle(), "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE AND sql IS NOT NULL "
                        "ORDER BY rowid");
    s.bind({table});
    while (s.step())
        out << s.text(0);
    return out;
}

void Catalog::createTable(const TableDef& table)
{
    requireOpen(c_);
    sqlite3* db = c_.handle();
    if (table.name.isEmpty() || table.columns.empty())
        throw DbError(err::Generic, 0, QStringLiteral("Tabela musi mieć nazwę i co najmniej jedno pole."));
    {
        Stmt exists(db, "SELECT 1 FROM sqlite_master WHERE name=? COLLATE NOCASE");
        exists.bind({table.name});
        if (exists.step())
            throw DbError(err::AlreadyExists, 0, QStringLiteral("Tabela '%1' już istnieje.").arg(table.name));
    }
    QStringList items;
    QSet<QString> seen;
    const ColumnDef* autoColumn = nullptr;
    for (const ColumnDef& c : table.columns) {
        if (c.name.isEmpty() || seen.contains(c.name.toLower()))
            throw DbError(err::AlreadyExists, 0, QStringLiteral("Pole '%1' występuje w tabeli '%2' więcej niż raz.").arg(c.name, table.name));
        seen.insert(c.name.toLower());
        if (c.autoIncrement) {
            if (c.type != ColumnType::Long || autoColumn)
                throw DbError(err::Generic, 0,
                              QStringLiteral("Automatyczna numeracja wymaga jednego pola typu Long (tabela '%1').").arg(table.name));
            autoColumn = &c;
        }
        items << quoteIdent(c.name) + u' ' + columnSql(c);
    }
    for (const QString& k : table.primaryKey)
        if (!seen.contains(k.toLower()))
            throw DbError(err::NoSuchField, 0, QStringLiteral("Klucz podstawowy wskazuje nieistniejące pole '%1'.").arg(k));
    if (autoColumn) {
        // SQLite's AUTOINCREMENT is the row id and the key itself; it is the key named PrimaryKey.
        if (!table.primaryKey.isEmpty()
            && !(table.primaryKey.size() == 1 && table.primaryKey[0].compare(autoColumn->name, Qt::CaseInsensitive) == 0))
            throw DbError(err::Generic, 0,
                          QStringLiteral("Kluczem podstawowym tabeli '%1' musi być pole z automatyczną numeracją.").arg(table.name));
    } else if (!table.primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString& k : table.primaryKey)
            keys << quoteIdent(k);
        items << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(quoteIdent(QString::fromLatin1(PrimaryKeyName)), keys.join(u", "));
    }

    detail::execNative(db, "SAVEPOINT catalog_create");
    try {
        detail::execNative(db, (QStringLiteral("CREATE TABLE ") + quoteIdent(table.name) + QStringLiteral(" (") + items.join(u", ")
                                + u')')
                                   .toStdString());
        for (const IndexDef& index : table.indexes) {
            QStringList cols;
            for (const QString& col : index.columns) {
                if (!seen.contains(col.toLower()))
                    throw DbError(err::NoSuchField, 0, QStringLiteral("Indeks '%1' wskazuje nieistniejące pole '%2'.").arg(index.name, col));
                cols << quoteIdent(col);
            }
            detail::execNative(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                       .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(index.name),
                                            quoteIdent(table.name), cols.join(u", "))
                                       .toStdString());
        }
        detail::execNative(db, "RELEASE catalog_create");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO catalog_create; RELEASE catalog_create;", nullptr, nullptr, nullptr);
        throw;
    }
}

void Catalog::appendColumn(const QString& table, const ColumnDef& column)
{
    requireOpen(c_);
    if (this->column(table, column.name))
        throw DbError(err::AlreadyExists, 0, QStringLiteral("Pole '%1' już istnieje w tabeli '%2'.").arg(column.name, table));
    const QString definition = quoteIdent(column.name) + u' ' + columnSql(column);
    // ALTER refuses a required column without default on a table with rows, and a few other
    // definitions; the rebuild below does those.
    if (!column.autoIncrement && alteredInPlace(c_.handle(), table, QStringLiteral(" ADD COLUMN ") + definition))
        return;
    Rebuilder(c_.handle(), table).run([&](Rebuild& r) {
        int last = -1;
        for (std::size_t i = 0; i < r.table.items.size(); ++i)
            if (r.table.items[i].isColumn)
                last = int(i);
        Item item{definition, true, column.name};
        r.table.items.insert(r.table.items.begin() + (last + 1), item);
        // The old engine left existing rows empty in a new required column. Here they get the
        // column's default, or 0 / '' when it has none, so that every row satisfies NOT NULL
        // and reads as it did (an empty amount or text) without any trigger.
        if (column.autoIncrement)
            r.copy.emplace_back(column.name, QStringLiteral("rowid"));
        else
            r.copy.emplace_back(column.name, column.nullable ? QStringLiteral("NULL") : fillForRequired(column));
    });
}

void Catalog::deleteColumn(const QString& table, const QString& column)
{
    requireOpen(c_);
    const auto existing = this->column(table, column);
    if (!existing)
        throw noSuchColumn(table, column);
    // DROP COLUMN refuses a column that an index covers; the rebuild drops such indexes.
    if (alteredInPlace(c_.handle(), table, QStringLiteral(" DROP COLUMN ") + quoteIdent(existing->name)))
        return;
    Rebuilder(c_.handle(), table).run([&](Rebuild& r) {
        const int at = r.table.indexOfColumn(existing->name);
        const QString item = r.table.items[std::size_t(at)].text;
        bool inKey = existing->autoIncrement || mentions(item.section(u' ', 1), QStringLiteral("PRIMARY"))
                     || !referencesClause(item).isEmpty();
        for (const Item& other : r.table.items)
            inKey = inKey || (!other.isColumn && mentions(other.text, existing->name));
        if (inKey)
            throw DbError(err::Generic, 0,
                          QStringLiteral("Nie można usunąć pola '%1': należy do klucza lub relacji tabeli '%2'.").arg(existing->name, table));
        r.table.items.erase(r.table.items.begin() + at);
        std::erase_if(r.copy, [&](const auto& p) { return p.first.compare(existing->name, Qt::CaseInsensitive) == 0; });
        r.droppedColumn = existing->name;
    });
}

void Catalog::setColumnDefault(const QString& table, const QString& column, const std::optional<QString>& jetDefault)
{
    requireOpen(c_);
    const auto existing = this->column(table, column);
    if (!existing)
        throw noSuchColumn(table, column);
    // Checked before anything changes: a default that cannot be read leaves the table as it is.
    const QString literal = jetDefault ? defaultSql(*jetDefault, existing->type, existing->name) : QString();
    Rebuilder(c_.handle(), table).run([&](Rebuild& r) {
        Item& item = r.table.items[std::size_t(r.table.indexOfColumn(existing->name))];
        item.text = withoutDefault(item.text);
        if (jetDefault)
            item.text += QStringLiteral(" DEFAULT ") + literal;
    });
}

void Catalog::alterColumn(const QString& table, const ColumnDef& column)
{
    requireOpen(c_);
    const auto existing = this->column(table, column.name);
    if (!existing)
        throw noSuchColumn(table, column.name);
    const QString definition = quoteIdent(column.name) + u' ' + columnSql(column);
    Rebuilder(c_.handle(), table).run([&](Rebuild& r) {
        Item& item = r.table.items[std::size_t(r.table.indexOfColumn(existing->name))];
        const QString references = referencesClause(item.text);
        item.text = references.isEmpty() ? definition : definition + u' ' + references;
        item.column = column.name;
        for (auto& [name, expr] : r.copy) {
            if (name.compare(existing->name, Qt::CaseInsensitive) == 0) {
                expr = convertedValue(quoteIdent(existing->name), existing->type, column.type);
                name = column.name;
            }
        }
    });
}

void Catalog::deleteIndex(const QString& table, const QString& index)
{
    requireOpen(c_);
    sqlite3* db = c_.handle();
    QString name;
    {
        Stmt s(db, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE AND name=? COLLATE NOCASE "
                   "AND sql IS NOT NULL");
        s.bind({table, index});
        if (s.step())
            name = s.text(0);
    }
    if (name.isEmpty()) {
        if (index.compare(QString::fromLatin1(PrimaryKeyName), Qt::CaseInsensitive) == 0 && indexes(table).contains(index))
            throw DbError(err::Generic, 0, QStringLiteral("Nie można usunąć klucza podstawowego tabeli '%1'.").arg(table));
        throw DbError(err::NoSuchField, 0, QStringLiteral("Nie można odnaleźć indeksu '%1' w tabeli '%2'.").arg(index, table));
    }
    detail::execNative(db, "DROP INDEX " + detail::quoteIdentUtf8(name));
}

}  // namespace db
