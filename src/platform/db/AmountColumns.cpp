// Which result columns of a statement are amounts where SQLite declares no type.
//
// SQLite gives a declared type only to a plain reference to a table's column; a Sum of
// amounts comes back as a bare integer of ten-thousandths, indistinguishable from a count.
// The statement's text is read here as SQLite reads it, names resolved against the schema
// (tables, views, derived tables, WITH tables, outer queries for a correlated subquery), and
// a column is an amount when it is:
//   - a reference to a column declared CURRENCY, directly or through a view or a derived table;
//   - Sum, Min, Max, First or Last of an amount (also as a window function);
//   - a sum or difference of amounts, a negated amount, an amount in brackets;
//   - IIf, CASE, Nz, Coalesce or IfNull whose every branch is an amount or a bare number,
//     Null or parameter (IIf(x > 0, amount, 0));
//   - a scalar subquery whose column is an amount.
// Anything else (a product, a quotient, a comparison, a count, a function of an amount)
// stays what SQLite gives. A statement the reader cannot follow keeps SQLite's reading of
// every column: the typing only ever adds knowledge, it never guesses.
#include "platform/db/SqliteUtil.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::detail {

namespace {

// Neutral: a bare number, Null or parameter, which takes the type of what it stands beside.
enum class Type : unsigned char { Other, Neutral, Amount };

Type combine(Type a, Type b)
{
    if (a == Type::Other || b == Type::Other)
        return Type::Other;
    if (a == Type::Amount || b == Type::Amount)
        return Type::Amount;
    return Type::Neutral;
}

enum class Kind : unsigned char { Word, Ident, String, Number, Param, Op };

// The keywords the reading looks at; every other word is a name.
enum class W : unsigned char {
    None, All, And, As, Between, By, Case, Cast, Collate, Cross, CurrentDate, CurrentTime, CurrentTimestamp,
    Distinct, Else, End, Escape, Except, Exists, False, Filter, From, Full, Glob, Group, Having, In, Indexed,
    Inner, Intersect, Is, Isnull, Join, Left, Like, Limit, Match, Materialized, Natural, Not, Notnull, Null,
    Offset, On, Or, Order, Outer, Over, Recursive, Regexp, Right, Select, Then, True, Union, Using, Values,
    When, Where, Window, With
};

constexpr std::pair<std::string_view, W> Keywords[] = {
    {"ALL", W::All}, {"AND", W::And}, {"AS", W::As}, {"BETWEEN", W::Between}, {"BY", W::By}, {"CASE", W::Case},
    {"CAST", W::Cast}, {"COLLATE", W::Collate}, {"CROSS", W::Cross}, {"CURRENT_DATE", W::CurrentDate},
    {"CURRENT_TIME", W::CurrentTime}, {"CURRENT_TIMESTAMP", W::CurrentTimestamp}, {"DISTINCT", W::Distinct},
    {"ELSE", W::Else}, {"END", W::End}, {"ESCAPE", W::Escape}, {"EXCEPT", W::Except}, {"EXISTS", W::Exists},
    {"FALSE", W::False}, {"FILTER", W::Filter}, {"FROM", W::From}, {"FULL", W::Full}, {"GLOB", W::Glob},
    {"GROUP", W::Group}, {"HAVING", W::Having}, {"IN", W::In}, {"INDEXED", W::Indexed}, {"INNER", W::Inner},
    {"INTERSECT", W::Intersect}, {"IS", W::Is}, {"ISNULL", W::Isnull}, {"JOIN", W::Join}, {"LEFT", W::Left},
    {"LIKE", W::Like}, {"LIMIT", W::Limit}, {"MATCH", W::Match}, {"MATERIALIZED", W::Materialized},
    {"NATURAL", W::Natural}, {"NOT", W::Not}, {"NOTNULL", W::Notnull}, {"NULL", W::Null}, {"OFFSET", W::Offset},
    {"ON", W::On}, {"OR", W::Or}, {"ORDER", W::Order}, {"OUTER", W::Outer}, {"OVER", W::Over},
    {"RECURSIVE", W::Recursive}, {"REGEXP", W::Regexp}, {"RIGHT", W::Right}, {"SELECT", W::Select},
    {"THEN", W::Then}, {"TRUE", W::True}, {"UNION", W::Union}, {"USING", W::Using}, {"VALUES", W::Values},
    {"WHEN", W::When}, {"WHERE", W::Where}, {"WINDOW", W::Window}, {"WITH", W::With},
};

W keywordOf(std::string_view upperWord)
{
    if (upperWord.size() < 2 || upperWord.size() > 17)
        return W::None;
    const auto* end = std::end(Keywords);
    const auto* it = std::lower_bound(std::begin(Keywords), end, upperWord,
                                      [](const auto& k, std::string_view w) { return k.first < w; });
    return it != end && it->first == upperWord ? it->second : W::None;
}

// An operator's characters packed into one number, for comparisons by value.
constexpr std::uint32_t opCode(std::string_view op)
{
    std::uint32_t code = 0;
    for (char c : op)
        code = code << 8 | static_cast<unsigned char>(c);
    return code;
}

struct Tok {
    Kind kind;
    W word = W::None;        // a keyword
    std::uint32_t op = 0;    // an operator
    std::string key;         // words and identifiers: upper-case ASCII; strings: the text
};

using Toks = std::vector<Tok>;
constexpr std::size_t None = std::size_t(-1);

// What the reader cannot follow; the statement keeps SQLite's types.
struct Unreadable {};

// Names compare as the engine compares them: ASCII letters without regard to case.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

bool isLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool wordStart(unsigned char c) { return isLetter(c) || c == '_' || c >= 0x80; }
bool wordChar(unsigned char c) { return wordStart(c) || isDigit(c) || c == '$'; }

// The length of the operator at the start of s: SQLite's two- and three-character ones whole.
std::size_t operatorLength(std::string_view s)
{
    const char a = s[0], b = s.size() > 1 ? s[1] : '\0';
    switch (a) {
    case '<':
        return b == '>' || b == '=' || b == '<' ? 2 : 1;
    case '>':
        return b == '=' || b == '>' ? 2 : 1;
    case '!':
    case '=':
        return b == '=' ? 2 : 1;
    case '|':
        return b == '|' ? 2 : 1;
    case '-':
        return b == '>' ? (s.size() > 2 && s[2] == '>' ? 3 : 2) : 1;
    default:
        return 1;
    }
}

Toks lex(std::string_view s)
{
    Toks out;
    out.reserve(s.size() / 4);
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto quoted = [&](char close, Kind kind) {
        std::string content;
        std::size_t j = i + 1;
        for (;; ++j) {
            if (j >= n)
                throw Unreadable{};
            if (s[j] == close) {
                if (close != ']' && j + 1 < n && s[j + 1] == close) {
                    content.push_back(close);
                    ++j;
                    continue;
                }
                break;
            }
            content.push_back(s[j]);
        }
        out.push_back({kind, W::None, 0, kind == Kind::Ident ? upper(content) : content});
        i = j + 1;
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const unsigned char next = i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : 0;
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            ++i;
        } else if (c == '-' && next == '-') {
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && next == '*') {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == '\'') {
            quoted('\'', Kind::String);
        } else if (c == '"' || c == '`') {
            quoted(char(c), Kind::Ident);
        } else if (c == '[') {
            quoted(']', Kind::Ident);
        } else if (isDigit(c) || (c == '.' && isDigit(next))) {
            std::size_t j = i;
            while (j < n && (wordChar(static_cast<unsigned char>(s[j])) || s[j] == '.'
                             || ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
                ++j;
            out.push_back({Kind::Number, W::None, 0, std::string(s.substr(i, j - i))});
            i = j;
        } else if (c == '?' || ((c == ':' || c == '@' || c == '$') && wordChar(next))) {
            std::size_t j = i + 1;
            while (j < n && wordChar(static_cast<unsigned char>(s[j])))
                ++j;
            out.push_back({Kind::Param, W::None, 0, {}});
            i = j;
        } else if (wordStart(c)) {
            std::size_t j = i + 1;
            while (j < n && wordChar(static_cast<unsigned char>(s[j])))
                ++j;
            if (j - i == 1 && (c == 'x' || c == 'X') && j < n && s[j] == '\'') {
                i = j;
                quoted('\'', Kind::String);  // a blob literal
                continue;
            }
            std::string word = upper(s.substr(i, j - i));
            const W keyword = keywordOf(word);
            out.push_back({Kind::Word, keyword, 0, std::move(word)});
            i = j;
        } else {
            const std::size_t len = operatorLength(s.substr(i));
            out.push_back({Kind::Op, W::None, opCode(s.substr(i, len)), {}});
            i += len;
        }
    }
    return out;
}

bool isWord(const Tok& t, std::initializer_list<W> words)
{
    if (t.word == W::None)
        return false;
    for (W w : words)
        if (t.word == w)
            return true;
    return false;
}

bool isOp(const Tok& t, std::string_view op) { return t.kind == Kind::Op && t.op == opCode(op); }

// Words that join, compare or end operands: never a column's or an alias's name.
bool isOperatorWord(const Tok& t)
{
    return isWord(t, {W::And, W::Or, W::Not, W::Is, W::In, W::Like, W::Glob, W::Regexp, W::Match, W::Between,
                      W::Escape, W::Collate, W::Isnull, W::Notnull, W::Exists});
}

bool isReservedWord(const Tok& t) { return t.word != W::None; }

bool isName(const Tok& t) { return t.kind == Kind::Ident || (t.kind == Kind::Word && !isReservedWord(t)); }

// The last token of an operand: what a binary + or - follows.
bool endsOperand(const Tok& t)
{
    switch (t.kind) {
    case Kind::Op:
        return isOp(t, ")");
    case Kind::Word:
        return !isOperatorWord(t) && !isWord(t, {W::Case, W::When, W::Then, W::Else, W::Select, W::Distinct, W::All});
    default:
        return true;
    }
}

struct Column {
    std::string name;
    Type type;
};
using Columns = std::vector<Column>;

struct Source {
    std::string name;    // how the query calls it: the alias, or the table's own name
    std::string schema;  // tables: the schema written before the name, if any
    std::string table;   // tables: the name; empty for a derived table, a view or what is unknown
    bool known = true;   // false: a table-valued function or a name the schema lacks
    Columns columns;     // derived tables and views
};

struct Scope {
    const Scope* parent = nullptr;
    std::vector<Source> sources;
    std::vector<std::pair<std::string, Columns>> withTables;
};

class Reader {
public:
    Reader(sqlite3* db, Toks toks) : db_(db), t_(std::move(toks)), close_(t_.size(), None)
    {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < t_.size(); ++i) {
            if (isOp(t_[i], "(") || isWord(t_[i], {W::Case})) {
                open.push_back(i);
            } else if (isOp(t_[i], ")") || isWord(t_[i], {W::End})) {
                if (open.empty() || isOp(t_[open.back()], "(") != isOp(t_[i], ")"))
                    throw Unreadable{};
                close_[open.back()] = i;
                open.pop_back();
            }
        }
        if (!open.empty())
            throw Unreadable{};
    }

    Columns statement()
    {
        std::size_t end = t_.size();
        while (end > 0 && isOp(t_[end - 1], ";"))
            --end;
        if (end == 0 || !startsSelect(0))
            throw Unreadable{};
        return select(0, end, nullptr);
    }

private:
    // ---- token ranges ----

    bool startsSelect(std::size_t i) const { return i < t_.size() && isWord(t_[i], {W::Select, W::With, W::Values}); }

    // The ")" of a "(", the END of a CASE.
    std::size_t closeOf(std::size_t open) const
    {
        if (open >= t_.size() || close_[open] == None)
            throw Unreadable{};
        return close_[open];
    }

    // The token after the one at i, a bracket or CASE … END taken whole.
    std::size_t step(std::size_t i) const
    {
        if (isOp(t_[i], "(") || isWord(t_[i], {W::Case}))
            return closeOf(i) + 1;
        return i + 1;
    }

    template <class Pred>
    std::size_t findTop(std::size_t from, std::size_t to, Pred pred) const
    {
        for (std::size_t i = from; i < to; i = step(i))
            if (pred(t_[i]))
                return i;
        return to;
    }

    std::vector<std::pair<std::size_t, std::size_t>> splitTop(std::size_t from, std::size_t to) const
    {
        std::vector<std::pair<std::size_t, std::size_t>> parts;
        if (from >= to)
            return parts;
        std::size_t start = from;
        for (std::size_t i = from; i < to; i = step(i))
            if (isOp(t_[i], ",")) {
                parts.push_back({start, i});
                start = i + 1;
            }
        parts.push_back({start, to});
        return parts;
    }

    // ---- statements ----

    Columns select(std::size_t from, std::size_t to, const Scope* parent)
    {
        if (++depth_ > 64)
            throw Unreadable{};
        Scope with;
        with.parent = parent;
        std::size_t i = from;
        if (isWord(t_[i], {W::With}))
            i = withClause(i + 1, to, with);
        const std::size_t end = findTop(i, to, [](const Tok& k) { return isWord(k, {W::Order, W::Limit}); });
        Columns result;
        bool first = true;
        while (i < end) {
            const std::size_t armEnd =
                findTop(i, end, [](const Tok& k) { return isWord(k, {W::Union, W::Intersect, W::Except}); });
            Columns arm = core(i, armEnd, &with);
            if (first) {
                result = std::move(arm);
                first = false;
            } else {
                if (arm.size() != result.size())
                    throw Unreadable{};
                for (std::size_t c = 0; c < arm.size(); ++c)
                    result[c].type = combine(result[c].type, arm[c].type);
            }
            i = armEnd + 1;
            if (i < end && isWord(t_[i], {W::All}))
                ++i;
        }
        --depth_;
        return result;
    }

    std::size_t withClause(std::size_t i, std::size_t to, Scope& with)
    {
        if (i < to && isWord(t_[i], {W::Recursive}))
            ++i;
        for (;;) {
            if (i >= to || !isName(t_[i]))
                throw Unreadable{};
            const std::string name = t_[i++].key;
            std::vector<std::string> renamed;
            if (i < to && isOp(t_[i], "(")) {
                const std::size_t close = closeOf(i);
                for (const auto& [a, b] : splitTop(i + 1, close))
                    renamed.push_back(b == a + 1 ? t_[a].key : std::string());
                i = close + 1;
            }
            if (i >= to || !isWord(t_[i], {W::As}))
                throw Unreadable{};
            ++i;
            while (i < to && isWord(t_[i], {W::Not, W::Materialized}))
                ++i;
            if (i >= to || !isOp(t_[i], "(") || !startsSelect(i + 1))
                throw Unreadable{};
            const std::size_t close = closeOf(i);
            Columns columns = select(i + 1, close, &with);
            rename(columns, renamed);
            with.withTables.push_back({name, std::move(columns)});
            i = close + 1;
            if (i < to && isOp(t_[i], ",")) {
                ++i;
                continue;
            }
            return i;
        }
    }

    static void rename(Columns& columns, const std::vector<std::string>& names)
    {
        if (names.empty())
            return;
        if (names.size() != columns.size())
            throw Unreadable{};
        for (std::size_t c = 0; c < names.size(); ++c)
            columns[c].name = names[c];
    }

    Columns core(std::size_t from, std::size_t to, const Scope* parent)
    {
        if (from >= to)
            throw Unreadable{};
        if (isWord(t_[from], {W::Values})) {
            if (from + 1 >= to || !isOp(t_[from + 1], "("))
                throw Unreadable{};
            return Columns(splitTop(from + 2, closeOf(from + 1)).size(), Column{std::string(), Type::Other});
        }
        if (!isWord(t_[from], {W::Select}))
            throw Unreadable{};
        std::size_t i = from + 1;
        if (i < to && isWord(t_[i], {W::Distinct, W::All}))
            ++i;
        auto clause = [](const Tok& k) { return isWord(k, {W::From, W::Where, W::Group, W::Having, W::Window}); };
        const std::size_t itemsEnd = findTop(i, to, clause);
        Scope scope;
        scope.parent = parent;
        if (itemsEnd < to && isWord(t_[itemsEnd], {W::From})) {
            const std::size_t fromEnd = findTop(itemsEnd + 1, to, [](const Tok& k) {
                return isWord(k, {W::Where, W::Group, W::Having, W::Window});
            });
            sources(itemsEnd + 1, fromEnd, scope);
        }
        Columns out;
        for (const auto& [a, b] : splitTop(i, itemsEnd))
            item(a, b, scope, out);
        return out;
    }

    void item(std::size_t from, std::size_t to, const Scope& scope, Columns& out)
    {
        if (from >= to)
            throw Unreadable{};
        if (to == from + 1 && isOp(t_[from], "*")) {
            for (const Source& s : scope.sources)
                appendAll(s, out);
            return;
        }
        if (to == from + 3 && isName(t_[from]) && isOp(t_[from + 1], ".") && isOp(t_[from + 2], "*")) {
            const Source* s = sourceNamed(t_[from].key, scope, false);
            if (!s)
                throw Unreadable{};
            appendAll(*s, out);
            return;
        }
        std::size_t end = to;
        std::string name;
        if (to - from >= 2) {
            const Tok& last = t_[to - 1];
            const Tok& before = t_[to - 2];
            if ((isName(last) || last.kind == Kind::String) && isWord(before, {W::As})) {
                name = last.kind == Kind::String ? upper(last.key) : last.key;
                end = to - 2;
            } else if (isName(last) && endsOperand(before) && !isOp(before, ".")) {
                name = last.key;
                end = to - 1;
            }
        }
        if (name.empty() && isName(t_[end - 1]) && (end == from + 1 || isOp(t_[end - 2], ".")))
            name = t_[end - 1].key;
        out.push_back({name, expression(from, end, scope)});
    }

    // ---- FROM ----

    static bool joinWord(const Tok& k)
    {
        return isWord(k, {W::Join, W::Natural, W::Left, W::Right, W::Full, W::Outer, W::Inner, W::Cross});
    }

    void sources(std::size_t from, std::size_t to, Scope& scope)
    {
        std::size_t i = from;
        while (i < to) {
            while (i < to && (joinWord(t_[i]) || isOp(t_[i], ",")))
                ++i;
            if (i >= to)
                break;
            const std::size_t end = findTop(i, to, [](const Tok& k) { return joinWord(k) || isOp(k, ","); });
            source(i, end, scope);
            i = end;
        }
    }

    // An alias after a source: [AS] name, before ON, USING or an index hint.
    std::string aliasAt(std::size_t i, std::size_t end) const
    {
        if (i < end && isWord(t_[i], {W::As}))
            ++i;
        return i < end && isName(t_[i]) ? t_[i].key : std::string();
    }

    void source(std::size_t from, std::size_t end, Scope& scope)
    {
        Source s;
        if (isOp(t_[from], "(")) {
            const std::size_t close = closeOf(from);
            if (!startsSelect(from + 1)) {
                sources(from + 1, close, scope);  // a bracketed join: its tables stand beside the others
                return;
            }
            s.columns = select(from + 1, close, scope.parent);
            s.name = aliasAt(close + 1, end);
            scope.sources.push_back(std::move(s));
            return;
        }
        if (!isName(t_[from]))
            throw Unreadable{};
        std::size_t i = from + 1;
        std::string schema, name = t_[from].key;
        if (i + 1 < end && isOp(t_[i], ".") && isName(t_[i + 1])) {
            schema = name;
            name = t_[i + 1].key;
            i += 2;
        }
        const bool function = i < end && isOp(t_[i], "(");
        if (function)
            i = closeOf(i) + 1;
        s.name = aliasAt(i, end);
        if (s.name.empty())
            s.name = name;
        if (function) {
            s.known = false;
        } else if (const Columns* with = schema.empty() ? withTable(name, scope) : nullptr) {
            s.columns = *with;
        } else if (tableExists(schema, name)) {
            s.schema = schema;
            s.table = name;
        } else if (std::optional<Columns> view = viewColumns(schema, name)) {
            s.columns = std::move(*view);
        } else {
            s.known = false;
        }
        scope.sources.push_back(std::move(s));
    }

    static const Columns* withTable(const std::string& name, const Scope& scope)
    {
        for (const Scope* sc = &scope; sc; sc = sc->parent)
            for (const auto& [n, columns] : sc->withTables)
                if (n == name)
                    return &columns;
        return nullptr;
    }

    // ---- the schema ----

    bool tableExists(const std::string& schema, const std::string& table) const
    {
        return sqlite3_table_column_metadata(db_, schema.empty() ? nullptr : schema.c_str(), table.c_str(), nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr)
               == SQLITE_OK;
    }

    std::optional<Type> tableColumn(const Source& s, const std::string& column) const
    {
        const char* declared = nullptr;
        if (sqlite3_table_column_metadata(db_, s.schema.empty() ? nullptr : s.schema.c_str(), s.table.c_str(),
                                          column.c_str(), &declared, nullptr, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return std::nullopt;
        return kindOfDeclType(declared) == ColKind::Currency ? Type::Amount : Type::Other;
    }

    void appendAll(const Source& s, Columns& out) const
    {
        if (!s.known)
            throw Unreadable{};
        if (s.table.empty()) {
            out.insert(out.end(), s.columns.begin(), s.columns.end());
            return;
        }
        const char* sql = s.schema.empty() ? "SELECT name, type FROM pragma_table_info(?)"
                                           : "SELECT name, type FROM pragma_table_info(?, ?)";
        Query q(db_, sql, {s.table, s.schema});
        while (q.row())
            out.push_back({upper(q.text(0)), kindOfDeclType(q.text(1).c_str()) == ColKind::Currency ? Type::Amount
                                                                                                      : Type::Other});
    }

    // The columns of a view, read from its definition: a view's Sum has no declared type either.
    std::optional<Columns> viewColumns(const std::string& schema, const std::string& name)
    {
        std::vector<std::string> schemas;
        if (!schema.empty()) {
            schemas.push_back(schema);
        } else {
            schemas = {"TEMP", "MAIN"};
            Query list(db_, "SELECT name FROM pragma_database_list WHERE seq > 1 ORDER BY seq", {});
            while (list.row())
                schemas.push_back(list.text(0));
        }
        for (const std::string& in : schemas) {
            const std::string sql = "SELECT type, sql FROM " + quoteIdentUtf8(QString::fromStdString(in))
                                    + ".sqlite_schema WHERE name = ? COLLATE NOCASE AND type IN ('table', 'view')";
            Query q(db_, sql.c_str(), {name});
            if (!q.row())
                continue;
            if (q.text(0) != "view")
                return std::nullopt;
            return definition(q.text(1));
        }
        return std::nullopt;
    }

    Columns definition(const std::string& createView)
    {
        if (++views_ > 32)
            throw Unreadable{};
        Reader inner(db_, lex(createView));
        inner.views_ = views_;
        const Toks& t = inner.t_;
        std::size_t as = 0;
        while (as < t.size() && !(isWord(t[as], {W::As}) && inner.startsSelect(as + 1)))
            as = inner.step(as);
        if (as >= t.size())
            throw Unreadable{};
        Columns columns = inner.select(as + 1, t.size(), nullptr);
        if (as > 0 && isOp(t[as - 1], ")")) {
            std::size_t open = 0;
            while (open < as && inner.close_[open] != as - 1)
                ++open;
            if (open >= as)
                throw Unreadable{};
            std::vector<std::string> renamed;
            for (const auto& [a, b] : inner.splitTop(open + 1, as - 1))
                renamed.push_back(b == a + 1 ? t[a].key : std::string());
            rename(columns, renamed);
        }
        return columns;
    }

    // A one-off read of the schema; what it cannot read leaves the statement untyped.
    class Query {
    public:
        Query(sqlite3* db, const char* sql, std::initializer_list<std::string> params)
        {
            if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
                throw Unreadable{};
            int at = 1;
            for (const std::string& p : params)
                if (at <= sqlite3_bind_parameter_count(stmt_))
                    sqlite3_bind_text(stmt_, at++, p.c_str(), int(p.size()), SQLITE_TRANSIENT);
        }
        ~Query() { sqlite3_finalize(stmt_); }
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        bool row()
        {
            const int rc = sqlite3_step(stmt_);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                throw Unreadable{};
            return rc == SQLITE_ROW;
        }
        std::string text(int col) const
        {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
            return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
        }

    private:
        sqlite3_stmt* stmt_ = nullptr;
    };

    // ---- names ----

    static const Source* sourceNamed(const std::string& name, const Scope& scope, bool outer)
    {
        for (const Scope* sc = &scope; sc; sc = outer ? sc->parent : nullptr)
            for (const Source& s : sc->sources)
                if (s.name == name)
                    return &s;
        return nullptr;
    }

    std::optional<Type> columnOf(const Source& s, const std::string& column) const
    {
        if (!s.known)
            return std::nullopt;
        if (!s.table.empty())
            return tableColumn(s, column);
        for (const Column& c : s.columns)
            if (c.name == column)
                return c.type;
        return std::nullopt;
    }

    Type reference(const std::vector<std::string>& parts, const Scope& scope) const
    {
        for (const Scope* sc = &scope; sc; sc = sc->parent) {
            for (const Source& s : sc->sources) {
                std::optional<Type> type;
                if (parts.size() == 1)
                    type = columnOf(s, parts[0]);
                else if (parts.size() == 2 && s.name == parts[0])
                    type = columnOf(s, parts[1]).value_or(Type::Other);
                else if (parts.size() == 3 && s.schema == parts[0] && s.table == parts[1])
                    type = columnOf(s, parts[2]).value_or(Type::Other);
                if (type)
                    return *type;
            }
        }
        return Type::Other;
    }

    // ---- expressions ----

    Type expression(std::size_t from, std::size_t to, const Scope& scope)
    {
        if (from >= to)
            throw Unreadable{};
        std::vector<std::size_t> cuts;
        bool product = false;
        for (std::size_t i = from; i < to; i = step(i)) {
            const Tok& k = t_[i];
            if (k.kind == Kind::Op) {
                if (isOp(k, "+") || isOp(k, "-")) {
                    if (i > from && endsOperand(t_[i - 1]))
                        cuts.push_back(i);
                } else if (isOp(k, "*") || isOp(k, "/") || isOp(k, "%") || isOp(k, "||") || isOp(k, "->")
                           || isOp(k, "->>") || isOp(k, "~")) {
                    product = true;
                } else if (!isOp(k, "(") && !isOp(k, ".")) {
                    return Type::Other;  // a comparison, a bit operation
                }
            } else if (isOperatorWord(k)) {
                return Type::Other;
            }
        }
        if (!cuts.empty()) {
            Type type = expression(from, cuts[0], scope);
            for (std::size_t c = 0; c < cuts.size(); ++c)
                type = combine(type, expression(cuts[c] + 1, c + 1 < cuts.size() ? cuts[c + 1] : to, scope));
            return type;
        }
        if (isOp(t_[from], "-") || isOp(t_[from], "+"))
            return expression(from + 1, to, scope);
        return product ? Type::Other : operand(from, to, scope);
    }

    Type operand(std::size_t from, std::size_t to, const Scope& scope)
    {
        const Tok& a = t_[from];
        if (to == from + 1) {
            switch (a.kind) {
            case Kind::Number:
            case Kind::Param:
                return Type::Neutral;
            case Kind::String:
            case Kind::Op:
                return Type::Other;
            default:
                if (isWord(a, {W::Null}))
                    return Type::Neutral;
                return isName(a) ? reference({a.key}, scope) : Type::Other;
            }
        }
        if (isOp(a, "(")) {
            const std::size_t close = closeOf(from);
            if (close + 1 != to)
                return Type::Other;
            if (startsSelect(from + 1)) {
                const Columns columns = select(from + 1, close, &scope);
                return columns.empty() ? Type::Other : columns[0].type;
            }
            if (splitTop(from + 1, close).size() != 1)
                return Type::Other;
            return expression(from + 1, close, scope);
        }
        if (isWord(a, {W::Case}))
            return closeOf(from) + 1 == to ? caseExpression(from, to, scope) : Type::Other;
        if (a.kind == Kind::Word && !isReservedWord(a) && isOp(t_[from + 1], "("))
            return call(from, to, scope);
        std::vector<std::string> parts{a.key};
        for (std::size_t i = from + 1; i < to; i += 2) {
            if (!isOp(t_[i], ".") || i + 1 >= to || !isName(t_[i + 1]))
                return Type::Other;
            parts.push_back(t_[i + 1].key);
        }
        return isName(a) && parts.size() <= 3 ? reference(parts, scope) : Type::Other;
    }

    Type call(std::size_t from, std::size_t to, const Scope& scope)
    {
        const std::string& name = t_[from].key;
        const std::size_t close = closeOf(from + 1);
        // A window function's OVER and an aggregate's FILTER leave its type alone.
        for (std::size_t i = close + 1; i < to;) {
            if (isWord(t_[i], {W::Filter}) && i + 1 < to && isOp(t_[i + 1], "("))
                i = closeOf(i + 1) + 1;
            else if (isWord(t_[i], {W::Over}) && i + 1 < to)
                i = isOp(t_[i + 1], "(") ? closeOf(i + 1) + 1 : i + 2;
            else
                return Type::Other;
        }
        auto args = splitTop(from + 2, close);
        if (!args.empty() && isWord(t_[args[0].first], {W::Distinct, W::All}))
            ++args[0].first;
        auto over = [&](std::size_t first) {
            if (args.size() <= first)
                return Type::Other;
            Type type = Type::Neutral;
            for (std::size_t i = first; i < args.size(); ++i)
                type = combine(type, expression(args[i].first, args[i].second, scope));
            return type;
        };
        if (name == "SUM" || name == "MIN" || name == "MAX" || name == "FIRST" || name == "LAST")
            return over(0) == Type::Amount ? Type::Amount : Type::Other;  // a Sum of ones is a count
        if (name == "IIF")
            return args.size() == 3 ? over(1) : Type::Other;
        if (name == "NZ" || name == "COALESCE" || name == "IFNULL")
            return over(0);
        return Type::Other;
    }

    // CASE [x] WHEN … THEN r … [ELSE r] END: the type of its results.
    Type caseExpression(std::size_t from, std::size_t to, const Scope& scope)
    {
        const std::size_t end = to - 1;
        Type type = Type::Neutral;  // with no ELSE it may be Null
        std::size_t result = None;
        for (std::size_t i = from + 1; i <= end; i = step(i)) {
            const bool mark = i == end || isWord(t_[i], {W::When, W::Then, W::Else});
            if (!mark)
                continue;
            if (result != None) {
                type = combine(type, expression(result, i, scope));
                result = None;
            }
            if (i < end && isWord(t_[i], {W::Then, W::Else}))
                result = i + 1;
        }
        return type;
    }

    sqlite3* db_;
    Toks t_;
    std::vector<std::size_t> close_;  // for each "(" its ")", for each CASE its END
    int depth_ = 0;
    int views_ = 0;
};

}  // namespace

std::vector<bool> amountColumns(sqlite3_stmt* stmt)
{
    const int n = sqlite3_column_count(stmt);
    std::vector<bool> amounts(std::size_t(n), false);
    const char* sql = sqlite3_sql(stmt);
    if (!sql)
        return amounts;
    try {
        Reader reader(sqlite3_db_handle(stmt), lex(sql));
        const Columns columns = reader.statement();
        if (columns.size() != amounts.size())
            return amounts;
        for (std::size_t i = 0; i < columns.size(); ++i)
            amounts[i] = columns[i].type == Type::Amount;
    } catch (const Unreadable&) {
        // A form of SQL the reader does not follow: its columns keep the engine's types.
    }
    return amounts;
}

}  // namespace db::detail
