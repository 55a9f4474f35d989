// Amounts in SQL as the engine the program was written for reckons them.
//
// An amount is stored as a whole number of ten-thousandths, while the statements reckon it in
// złoty: "v + 1" adds one złoty, "v > 150" compares with 150 zł. The statement's text is read
// here as SQLite reads it, names resolved against the schema (tables, views, derived tables,
// WITH tables, outer queries for a correlated subquery), and
//   - a number that meets an amount (in +, -, a comparison, Between, In, the branches of IIf,
//     Nz, Coalesce, IfNull or CASE, the arms of a compound SELECT) is set on the amounts' scale:
//     a literal written in units, any other number through jet_units();
//   - Int, Fix and Round of an amount work on its units (jet_cur_int, jet_cur_fix,
//     jet_cur_round); a function that takes a plain number or a text gets the amount in złoty
//     (jet_zl) or as its text (jet_cur_text), and so does a branch chosen beside a text;
//   - a result column is an amount when it is a column declared CURRENCY, Sum, Min, Max, First,
//     Last or Avg of an amount, amounts added up, an amount times or divided by a number, Abs,
//     CCur, Int, Fix or Round of an amount, a choice whose branches are amounts or numbers set
//     on their scale, a scalar subquery of an amount;
//   - an amount times an amount, a number divided by an amount, an amount beside a text or a
//     date in arithmetic or a comparison, an amount given to a function not known here: the
//     statement has no exact reading and is refused.
// A bound parameter is taken as given: the program binds an amount as an amount. A statement
// the reader cannot follow runs as it is written and keeps SQLite's reading of its columns.
#include "platform/db/SqliteUtil.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db::detail {

namespace {

// Neutral: a bare number, Null or parameter, which takes the type of what it stands beside.
// Other: a date, or what cannot be told.
enum class Type : unsigned char { Other, Neutral, Amount, Number, Text };

// A statement with no exact reading over amounts; the text says which shape, in Polish.
struct Refused {
    // Carries the reason and the offending piece of the statement. Unlike Unreadable, it is not
    // caught by the per-clause handlers, so it ends the whole reading.
    std::string why;
};

// Word is unquoted text and may be a keyword. Ident was quoted, so "Order" in quotes stays a name
// even though its spelling is a keyword's.
enum class Kind : unsigned char { Word, Ident, String, Number, Param, Op };

// The keywords the reading looks at; every other word is a name.
enum class W : unsigned char {
    None, All, And, As, Between, By, Case, Cast, Collate, Cross, CurrentDate, CurrentTime, CurrentTimestamp,
    Distinct, Else, End, Escape, Except, Exists, False, Filter, From, Full, Glob, Group, Having, In, Indexed,
    Inner, Intersect, Is, Isnull, Join, Left, Like, Limit, Match, Materialized, Natural, Not, Notnull, Null,
    Offset, On, Or, Order, Outer, Over, Recursive, Regexp, Right, Select, Then, True, Union, Using, Values,
    When, Where, Window, With
};

// Must stay sorted by the bytes of the word, because keywordOf searches it by halves; an entry out
// of place would make some keywords read as names.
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
    // The table's shortest words have 2 letters and its longest, CURRENT_TIMESTAMP, has 17, so
    // most names are turned away without a search. A longer keyword in the table needs a higher
    // bound here.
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
    // Each character takes 8 bits, so "<=" is 0x3C3D and differs from "<", which is 0x3C. The 32
    // bits hold four characters, and the longest operator here has three.
    std::uint32_t code = 0;
    for (char c : op)
        code = code << 8 | static_cast<unsigned char>(c);
    return code;
}

// The lexer first stores a token without its place; at and len are filled in once the end of the
// token is known. They are byte offsets into the original text, and the edits are made at them.
struct Tok {
    Kind kind;
    W word = W::None;        // a keyword
    std::uint32_t op = 0;    // an operator
    std::string key;         // words and identifiers: upper-case ASCII; strings: the text
    std::size_t at = 0;      // where it stands in the statement's text
    std::size_t len = 0;
};

using Toks = std::vector<Tok>;
// Stands for "no token" or "no node" wherever an index is kept. It is the largest size_t, so it
// cannot clash with a real position.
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

// Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 'a' (0x61), while '['
// becomes '{', which lies past 'z'.
bool isLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up are parts of UTF-8 characters, so a name with Polish letters stays one word.
bool wordStart(unsigned char c) { return isLetter(c) || c == '_' || c >= 0x80; }
bool wordChar(unsigned char c) { return wordStart(c) || isDigit(c) || c == '$'; }

// The length of the operator at the start of s: SQLite's two- and three-character ones whole.
std::size_t operatorLength(std::string_view s)
{
    // Needs at least one character in s. The longest match wins: "->>" is one operator of 3, not
    // "->" followed by ">".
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

// Cuts the text into tokens and drops blanks and comments. An unclosed quote throws Unreadable.
// Each turn of the loop adds at most one token, which place() relies on.
Toks lex(std::string_view s)
{
    Toks out;
    out.reserve(s.size() / 4);
    std::size_t i = 0;
    const std::size_t n = s.size();
    // Expects i at the opening quote and leaves it just past the closing one. A doubled closing
    // quote stands for itself, so 'it''s' yields it's; a square bracket has no such doubling.
    // Quoted identifiers are put in upper case like plain words, while strings keep their text.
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
    std::size_t start = 0, placed = 0;
    // Runs at the start of each turn and once after the loop, when i has already moved past the
    // token added last. The placed counter tells a turn that added a token from one that skipped a
    // blank or a comment; without it a blank would overwrite the place of the token before.
    auto place = [&] {
        if (out.size() > placed) {
            out.back().at = start;
            out.back().len = i - start;
            placed = out.size();
        }
        start = i;
    };
    while (i < n) {
        place();
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const unsigned char next = i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : 0;
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            ++i;
        } else if (c == '-' && next == '-') {
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && next == '*') {
            // A block comment without an end runs to the end of the text, as in SQLite.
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
            // Takes letters too, so 1e5 and 0x1F are one token. A sign belongs to the number only
            // right after e or E: 1e+5 is one token, 1+5 is three.
            while (j < n && (wordChar(static_cast<unsigned char>(s[j])) || s[j] == '.'
                             || ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
                ++j;
            out.push_back({Kind::Number, W::None, 0, std::string(s.substr(i, j - i))});
            i = j;
        } else if (c == '?' || ((c == ':' || c == '@' || c == '$') && wordChar(next))) {
            std::size_t j = i + 1;
            while (j < n && wordChar(static_cast<unsigned char>(s[j])))
                ++j;
            // The parameter's name is not kept, since a parameter is neutral whatever it is
            // called.
            out.push_back({Kind::Param, W::None, 0, {}});
            i = j;
        } else if (wordStart(c)) {
            std::size_t j = i + 1;
            while (j < n && wordChar(static_cast<unsigned char>(s[j])))
                ++j;
            // x'00' is read as a string. The token's start was taken at the x, so its range covers
            // the prefix as well.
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
    place();
    return out;
}

bool isWord(const Tok& t, std::initializer_list<W> words)
{
    // Names, numbers and operators all carry W::None, so they are turned away before the list is
    // looked at.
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

// An unquoted keyword is not a name here, while a quoted one is.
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

// One column of a result. With a node, a later conversion can still edit the expression behind it;
// a table's column brought in by a star has none. An expression that was not followed keeps its
// place with followed false, so the number and order of columns still match the statement's.
struct Column {
    std::string name;
    Type type;
    std::size_t node = None;  // the expression that gives it, where the statement writes one
    bool followed = true;     // false: an expression the reading does not follow
};
using Columns = std::vector<Column>;

struct Source {
    std::string name;    // how the query calls it: the alias, or the table's own name
    std::string schema;  // tables: the schema written before the name, if any
    std::string table;   // tables: the name; empty for a derived table, a view or what is unknown
    bool known = true;   // false: a table-valued function or a name the schema lacks
    Columns columns;     // derived tables and views
};

// The names one query can see, chained to the query around it. Parent and items point at objects
// living in the calls that are reading those queries, so a scope must not outlive them.
struct Scope {
    const Scope* parent = nullptr;
    std::vector<Source> sources;
    std::vector<std::pair<std::string, Columns>> withTables;
    const Columns* items = nullptr;  // the SELECT list, whose names a WHERE or HAVING may use
};

// Reads one statement in a single descent and notes what to change. The constructor cuts the text
// into tokens and pairs the brackets; statement() gives each expression a node with its type and
// records edits by position; edited() applies them in the end. Nodes are kept by index, since
// their vector grows while the reading goes on. The text is held as a view, so the caller's string
// must outlive the reader.
class Reader {
public:
    // close_ is sized from t_, and t_ is cut from the text, so the order in which the members are
    // declared matters here.
    Reader(sqlite3* db, std::string_view text) : db_(db), src_(text), t_(lex(text)), close_(t_.size(), None)
    {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < t_.size(); ++i) {
            if (isOp(t_[i], "(") || isWord(t_[i], {W::Case})) {
                open.push_back(i);
            } else if (isOp(t_[i], ")") || isWord(t_[i], {W::End})) {
                // The closing token must be of the kind that is open: a bracket closed by END, or
                // a CASE closed by a bracket, makes the statement unreadable. After this the walk
                // can jump over any pair without checking again.
                if (open.empty() || isOp(t_[open.back()], "(") != isOp(t_[i], ")"))
                    throw Unreadable{};
                close_[open.back()] = i;
                open.pop_back();
            }
        }
        if (!open.empty())
            throw Unreadable{};
    }

    // Takes the statement's kind from its first word. INSERT, REPLACE, UPDATE and DELETE are
    // compared as text because they are not in the keyword table. They give no columns; their
    // effect is the edits they leave. Trailing semicolons are cut off first.
    Columns statement()
    {
        std::size_t end = t_.size();
        while (end > 0 && isOp(t_[end - 1], ";"))
            --end;
        if (end == 0)
            throw Unreadable{};
        if (t_[0].kind == Kind::Word && (t_[0].key == "INSERT" || t_[0].key == "REPLACE")) {
            insert(end);
            return {};
        }
        if (t_[0].kind == Kind::Word && (t_[0].key == "UPDATE" || t_[0].key == "DELETE")) {
            change(end);
            return {};
        }
        if (!startsSelect(0))
            throw Unreadable{};
        return select(0, end, nullptr);
    }

    // What goes into a column is what the column holds: a number into an amount on the
    // amounts' scale, an amount into a text as its text, into a number in złoty.
    void store(Type column, std::size_t n)
    {
        // An UPDATE that sets a CURRENCY column to 150 stores 1500000; one that sets a text column
        // to an amount gets jet_cur_text(...) around it. A column of type Other, or a value
        // already of the column's kind, is left as written.
        const Type type = typeOf(n);
        if (column == Type::Amount && (type == Type::Number || type == Type::Neutral))
            scale(n);
        else if (column == Type::Text && type == Type::Amount)
            asText(n);
        else if (column == Type::Number && type == Type::Amount)
            inZloty(n);
    }

    // Puts jet_zl around the expression. A choice without tokens of its own, such as the column of
    // a compound SELECT or of several VALUES rows, has nothing to put brackets around, so each of
    // its amounts is converted where it is written.
    void inZloty(std::size_t n)
    {
        const Node& x = nodes_[n];
        if (x.shape == Shape::Choice && x.from == None) {
            for (std::size_t p : std::vector<std::size_t>(x.parts))
                if (typeOf(p) == Type::Amount)
                    inZloty(p);
        } else {
            wrap(n, "jet_zl");
        }
        nodes_[n].type = Type::Number;
    }

    // The table a statement writes, with its alias: [schema.]name [AS alias].
    std::size_t targetAt(std::size_t i, std::size_t end, Source& target) const
    {
        // Returns the index of the token after the target. Throws when the table is not in the
        // schema, since without its declared columns there is nothing to judge the stored values
        // by.
        if (i >= end || !isName(t_[i]))
            throw Unreadable{};
        target.table = t_[i++].key;
        if (i + 1 < end && isOp(t_[i], ".") && isName(t_[i + 1])) {
            target.schema = target.table;
            target.table = t_[i + 1].key;
            i += 2;
        }
        target.name = target.table;
        if (i + 1 < end && isWord(t_[i], {W::As}) && isName(t_[i + 1])) {
            target.name = t_[i + 1].key;
            i += 2;
        }
        if (!tableExists(target.schema, target.table))
            throw Unreadable{};
        return i;
    }

    // UPDATE t SET c = x, … [FROM …] [WHERE …] and DELETE FROM t [WHERE …].
    void change(std::size_t end)
    {
        // The target goes into the scope first and the FROM sources after it, so a bare name is
        // looked for in the written table before the others. The SET expressions are read last,
        // when both are known.
        Scope scope;
        Source target;
        const bool update = t_[0].key == "UPDATE";
        std::size_t i = 1;
        if (update) {
            // Skips the two words of a conflict clause, as in UPDATE OR IGNORE t.
            if (i + 1 < end && isWord(t_[i], {W::Or}))
                i += 2;
        } else {
            if (i >= end || !isWord(t_[i], {W::From}))
                throw Unreadable{};
            ++i;
        }
        i = targetAt(i, end, target);
        scope.sources.push_back(target);
        const auto tail = [](const Tok& k) {
            return isWord(k, {W::From, W::Where, W::Order, W::Limit}) || (k.kind == Kind::Word && k.key == "RETURNING");
        };
        std::size_t setEnd = i;
        if (update) {
            if (i >= end || t_[i].key != "SET")
                throw Unreadable{};
            // The SET list ends at the first tail word outside brackets. A FROM inside a subquery
            // does not end it, because findTop steps over brackets whole.
            setEnd = findTop(i + 1, end, tail);
            if (setEnd < end && isWord(t_[setEnd], {W::From})) {
                std::vector<std::pair<std::size_t, std::size_t>> conditions;
                const std::size_t fromEnd = findTop(setEnd + 1, end, tail);
                sources(setEnd + 1, fromEnd, scope, conditions);
                for (const auto& [a, b] : conditions)
                    outerClause(a, b, scope);
            }
        }
        const std::size_t where = findTop(i, end, [](const Tok& k) { return isWord(k, {W::Where}); });
        if (where < end)
            outerClause(where + 1, findTop(where + 1, end, tail), scope);
        if (!update)
            return;
        for (const auto& [a, b] : splitTop(i + 1, setEnd)) {
            // An assignment needs at least three tokens: the name, the equals sign and one token
            // of value.
            if (b < a + 3 || !isName(t_[a]) || !isOp(t_[a + 1], "="))
                continue;  // (a, b) = (…): left as written
            // Remembering the number of edits lets one unreadable assignment be undone without
            // losing the others. A refusal is not caught here and stops the whole statement.
            const std::size_t kept = edits_.size();
            try {
                store(tableColumn(target, t_[a].key).value_or(Type::Other), expr(a + 2, b, scope));
            } catch (const Unreadable&) {
                edits_.resize(kept);
            }
        }
    }

    // INSERT INTO t [(columns)] SELECT …: the rows are reckoned as a SELECT's, and stored as
    // their columns hold them.
    void insert(std::size_t end)
    {
        // INTO is searched first, so that the row source is looked for after it. When INTO is
        // missing, both positions fall on the end and the test below gives up. RETURNING is not
        // read either, because it would give the statement result columns.
        const std::size_t into = findTop(1, end, [](const Tok& k) { return k.kind == Kind::Word && k.key == "INTO"; });
        const std::size_t begin = findTop(into, end, [](const Tok& k) { return isWord(k, {W::Select, W::With, W::Values}); });
        if (into + 1 >= begin || begin >= end
            || findTop(begin, end, [](const Tok& k) { return k.kind == Kind::Word && k.key == "RETURNING"; }) < end)
            throw Unreadable{};
        std::size_t i = into + 1;
        Source target;
        if (!isName(t_[i]))
            throw Unreadable{};
        target.table = t_[i++].key;
        if (i + 1 < begin && isOp(t_[i], ".") && isName(t_[i + 1])) {
            target.schema = target.table;
            target.table = t_[i + 1].key;
            i += 2;
        }
        std::vector<std::string> names;
        if (i < begin && isOp(t_[i], "(")) {
            const std::size_t close = closeOf(i);
            for (const auto& [a, b] : splitTop(i + 1, close)) {
                if (b != a + 1 || !isName(t_[a]))
                    throw Unreadable{};
                names.push_back(t_[a].key);
            }
        }
        // The rows are read before the target is checked, so whatever edits they need inside
        // themselves stay even when the table is unknown or the counts differ.
        const Columns rows = select(begin, end, nullptr);
        if (!tableExists(target.schema, target.table))
            return;
        Columns columns;
        // Without a column list the values go to the table's columns in their declared order; with
        // one, each listed name is looked up, and a name the table lacks counts as Other, which
        // converts nothing.
        if (names.empty())
            appendAll(target, columns);
        else
            for (const std::string& n : names)
                columns.push_back({n, tableColumn(target, n).value_or(Type::Other), None});
        // A count that does not match leaves no way to pair values with columns, so nothing is
        // converted for storing.
        if (columns.size() != rows.size())
            return;
        // A value that came from a star has no node and is stored as it is.
        for (std::size_t c = 0; c < rows.size(); ++c)
            if (rows[c].node != None)
                store(columns[c].type, rows[c].node);
    }

    // The statement's text with every edit the reading made.
    std::string edited() const
    {
        // Works on a sorted copy: the edits are recorded in reading order, which is not the order
        // of the text.
        std::vector<Edit> edits = edits_;
        std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
            if (a.at != b.at)
                return a.at < b.at;
            // At one position closings come first, then openings, then replacements, the order of
            // Edit::Kind. So an opening lands before a literal that is itself replaced.
            if (a.kind != b.kind)
                return a.kind < b.kind;
            // An expression wrapped twice was wrapped from the inside out. Openings therefore go
            // by falling number and closings by rising one: x wrapped in jet_units and then in
            // jet_zl becomes jet_zl(jet_units(x)).
            return a.kind == Edit::Open ? a.seq > b.seq : a.seq < b.seq;  // the outer bracket outside
        });
        std::string out;
        out.reserve(src_.size() + edits.size() * 12);
        std::size_t at = 0;
        // Copies the text up to each edit, adds the edit and skips what it replaces. A pure
        // insertion has length 0 and skips nothing. This needs edits that do not overlap; a
        // replacement covers exactly one token.
        for (const Edit& e : edits) {
            out.append(src_.substr(at, e.at - at));
            out += e.text;
            at = e.at + e.len;
        }
        out.append(src_.substr(at));
        return out;
    }

    bool edits() const { return !edits_.empty(); }

private:
    // ---- token ranges ----

    bool startsSelect(std::size_t i) const { return i < t_.size() && isWord(t_[i], {W::Select, W::With, W::Values}); }

    // The ")" of a "(", the END of a CASE.
    std::size_t closeOf(std::size_t open) const
    {
        // A position with no recorded partner, a closing bracket for example, throws instead of
        // returning None, which the callers would otherwise use as an index.
        if (open >= t_.size() || close_[open] == None)
            throw Unreadable{};
        return close_[open];
    }

    // The token after the one at i, a bracket or CASE … END taken whole.
    std::size_t step(std::size_t i) const
    {
        // Every walk over a range goes through here, so commas, keywords and operators inside
        // brackets or a nested CASE stay unseen by the level outside.
        if (isOp(t_[i], "(") || isWord(t_[i], {W::Case}))
            return closeOf(i) + 1;
        return i + 1;
    }

    // Gives the first token outside brackets that satisfies pred, or to when there is none, so a
    // result equal to the end means "not found". The test does see the opening bracket or CASE
    // itself.
    template <class Pred>
    std::size_t findTop(std::size_t from, std::size_t to, Pred pred) const
    {
        for (std::size_t i = from; i < to; i = step(i))
            if (pred(t_[i]))
                return i;
        return to;
    }

    // Splits at the commas outside brackets: a, f(b, c), d gives three parts. An empty range gives
    // no parts, but two commas in a row give an empty one, which the expression reader rejects.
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
        // The arms end at ORDER BY or LIMIT, which add no columns.
        const std::size_t end = findTop(i, to, [](const Tok& k) { return isWord(k, {W::Order, W::Limit}); });
        std::vector<Columns> arms;
        while (i < end) {
            const std::size_t armEnd =
                findTop(i, end, [](const Tok& k) { return isWord(k, {W::Union, W::Intersect, W::Except}); });
            arms.push_back(core(i, armEnd, &with));
            if (arms.back().size() != arms.front().size())
                throw Unreadable{};
            // Steps over UNION, INTERSECT or EXCEPT, and then over an ALL after it.
            i = armEnd + 1;
            if (i < end && isWord(t_[i], {W::All}))
                ++i;
        }
        if (arms.empty())
            throw Unreadable{};
        Columns result = arms.front();
        if (arms.size() > 1) {
            // A compound SELECT's column is what all of its arms give.
            for (std::size_t c = 0; c < result.size(); ++c) {
                // In SELECT v FROM t UNION SELECT 150 the arms are an amount and a neutral
                // literal, so choose rewrites 150 as 1500000 and the column is an amount. One arm
                // that could not be followed makes the whole compound unreadable, since the others
                // could be set on the wrong scale beside it.
                std::vector<std::size_t> parts;
                for (const Columns& arm : arms)
                    if (!arm[c].followed)
                        throw Unreadable{};
                // A column from a star gets a node without tokens. Its type still takes part in
                // the choice, but converting it ends in a refusal, because there is no place in
                // the text to edit.
                for (const Columns& arm : arms)
                    parts.push_back(arm[c].node != None ? arm[c].node : node(arm[c].type, Shape::Leaf, None, None));
                result[c].type = choose(parts, from, to);
                // The joined column has no tokens of its own either, so a later conversion goes
                // down into each arm.
                result[c].node = node(result[c].type, Shape::Choice, None, None, parts);
            }
        }
        --depth_;
        return result;
    }

    // Reads the tables of a WITH one after another and returns the index of the token after the
    // last. A table is added only once its SELECT has been read, so later tables see earlier ones,
    // and a table that names itself does not find its own entry.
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
                // A part that is not a single token gets an empty name, which no reference
                // matches, but it still counts, so the columns after it keep their places.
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
        // No list leaves the names the SELECT gave. A list of a different length than the columns
        // makes the statement unreadable rather than shifting names onto the wrong columns.
        if (names.empty())
            return;
        if (names.size() != columns.size())
            throw Unreadable{};
        for (std::size_t c = 0; c < names.size(); ++c)
            columns[c].name = names[c];
    }

    // Reads one SELECT without its compound neighbours. The order matters: FROM comes first
    // because the items need its names, then the items, and the join conditions and other clauses
    // last, when the names of the items are known too.
    Columns core(std::size_t from, std::size_t to, const Scope* parent)
    {
        if (from >= to)
            throw Unreadable{};
        if (isWord(t_[from], {W::Values}))
            return values(from + 1, to, parent);
        if (!isWord(t_[from], {W::Select}))
            throw Unreadable{};
        std::size_t i = from + 1;
        if (i < to && isWord(t_[i], {W::Distinct, W::All}))
            ++i;
        auto clause = [](const Tok& k) { return isWord(k, {W::From, W::Where, W::Group, W::Having, W::Window}); };
        const std::size_t itemsEnd = findTop(i, to, clause);
        Scope scope;
        scope.parent = parent;
        std::vector<std::pair<std::size_t, std::size_t>> conditions;  // ON of the joins
        if (itemsEnd < to && isWord(t_[itemsEnd], {W::From})) {
            const std::size_t fromEnd = findTop(itemsEnd + 1, to, [](const Tok& k) {
                return isWord(k, {W::Where, W::Group, W::Having, W::Window});
            });
            sources(itemsEnd + 1, fromEnd, scope, conditions);
        }
        Columns out;
        for (const auto& [a, b] : splitTop(i, itemsEnd))
            item(a, b, scope, out);
        // Set only after the items are read, so one item cannot refer to another's alias, while
        // the clauses read from here on can.
        scope.items = &out;
        for (const auto& [a, b] : conditions)
            outerClause(a, b, scope);
        // WHERE, GROUP BY and HAVING: what they compare with an amount is set on its scale.
        for (std::size_t k = itemsEnd; k < to;) {
            // Each turn handles one clause, from its keyword to the next. FROM and WINDOW match
            // neither branch and are passed over.
            const std::size_t next = findTop(k + 1, to, clauseWord);
            if (isWord(t_[k], {W::Where, W::Having}))
                outerClause(k + 1, next, scope);
            else if (isWord(t_[k], {W::Group}) && k + 1 < next && isWord(t_[k + 1], {W::By}))
                for (const auto& [a, b] : splitTop(k + 2, next))
                    outerClause(a, b, scope);
            k = next;
        }
        return out;
    }

    // VALUES (a, b), (c, d): each column what all its rows give.
    Columns values(std::size_t from, std::size_t to, const Scope* parent)
    {
        Scope scope;
        scope.parent = parent;
        // Gathers the values by column instead of by row, since a column's type depends on all its
        // rows. Each row must be one bracket, and the rows must have equal lengths.
        std::vector<std::vector<std::size_t>> columns;
        for (const auto& [a, b] : splitTop(from, to)) {
            if (b != a + 1 && !(isOp(t_[a], "(") && closeOf(a) + 1 == b))
                throw Unreadable{};
            if (!isOp(t_[a], "("))
                throw Unreadable{};
            const auto row = splitTop(a + 1, b - 1);
            if (!columns.empty() && row.size() != columns.size())
                throw Unreadable{};
            columns.resize(row.size());
            for (std::size_t c = 0; c < row.size(); ++c)
                columns[c].push_back(expr(row[c].first, row[c].second, scope));
        }
        Columns out;
        for (const auto& parts : columns) {
            // With one row the column keeps the expression's own node, tokens and all, so it can
            // be wrapped directly. With more rows it becomes a choice without tokens, like a
            // compound SELECT's column.
            if (parts.size() == 1) {
                out.push_back({std::string(), typeOf(parts[0]), parts[0]});
                continue;
            }
            const Type type = choose(parts, from, to);
            out.push_back({std::string(), type, node(type, Shape::Choice, None, None, parts)});
        }
        return out;
    }

    static bool clauseWord(const Tok& k) { return isWord(k, {W::From, W::Where, W::Group, W::Having, W::Window}); }

    // An expression outside the SELECT list: one the reading does not follow is left as written.
    void outerClause(std::size_t from, std::size_t to, const Scope& scope)
    {
        // Only the edits are cut back. Nodes made on the way stay in their vector, where nothing
        // refers to them any more. A refusal passes through.
        const std::size_t kept = edits_.size();
        try {
            expr(from, to, scope);
        } catch (const Unreadable&) {
            edits_.resize(kept);
        }
    }

    // Adds one entry of the SELECT list to out: one column for an expression, or all the columns
    // of the sources for a star. A t.* looks at this query's own sources and not at outer ones.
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
        // Separates an alias from its expression. In SUM(v) s the bracket ends an operand, so s is
        // the alias. In t.v the token before the last is a dot, so v belongs to the expression.
        // After AS a string may serve as the name, and it is put in upper case here because
        // strings keep their letters.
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
        // Without an alias, a plain v or t.v is called V, so outer queries can refer to it. Other
        // expressions stay nameless.
        if (name.empty() && isName(t_[end - 1]) && (end == from + 1 || isOp(t_[end - 2], ".")))
            name = t_[end - 1].key;
        // An expression the reading does not follow keeps SQLite's reading, and the others theirs.
        const std::size_t kept = edits_.size();
        try {
            const std::size_t n = expr(from, end, scope);
            out.push_back({name, nodes_[n].type, n});
        } catch (const Unreadable&) {
            edits_.resize(kept);
            out.push_back({name, Type::Other, None, false});
        }
    }

    // ---- FROM ----

    static bool joinWord(const Tok& k)
    {
        return isWord(k, {W::Join, W::Natural, W::Left, W::Right, W::Full, W::Outer, W::Inner, W::Cross});
    }

    // Walks the FROM list source by source; join words and commas part them. The ON conditions are
    // collected as ranges and not read yet, because their names can be placed only when the
    // sources are known.
    void sources(std::size_t from, std::size_t to, Scope& scope, std::vector<std::pair<std::size_t, std::size_t>>& conditions)
    {
        std::size_t i = from;
        while (i < to) {
            while (i < to && (joinWord(t_[i]) || isOp(t_[i], ",")))
                ++i;
            if (i >= to)
                break;
            const std::size_t end = findTop(i, to, [](const Tok& k) { return joinWord(k) || isOp(k, ","); });
            source(i, end, scope, conditions);
            const std::size_t on = findTop(i, end, [](const Tok& k) { return isWord(k, {W::On}); });
            if (on < end)
                conditions.push_back({on + 1, end});
            i = end;
        }
    }

    // An alias after a source: [AS] name, before ON, USING or an index hint.
    std::string aliasAt(std::size_t i, std::size_t end) const
    {
        // Keywords such as ON and USING are not names, so a source followed by one of them has no
        // alias and the result is empty.
        if (i < end && isWord(t_[i], {W::As}))
            ++i;
        return i < end && isName(t_[i]) ? t_[i].key : std::string();
    }

    void source(std::size_t from, std::size_t end, Scope& scope, std::vector<std::pair<std::size_t, std::size_t>>& conditions)
    {
        Source s;
        if (isOp(t_[from], "(")) {
            const std::size_t close = closeOf(from);
            if (!startsSelect(from + 1)) {
                sources(from + 1, close, scope, conditions);  // a bracketed join: its tables stand beside the others
                return;
            }
            // The subquery gets the scope around this query, not this query's own: it sees WITH
            // tables and outer queries, but not the sources standing beside it.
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
        // A name followed by a bracket is a table-valued function. Its arguments are skipped, and
        // the source is kept as unknown.
        const bool function = i < end && isOp(t_[i], "(");
        if (function)
            i = closeOf(i) + 1;
        s.name = aliasAt(i, end);
        if (s.name.empty())
            s.name = name;
        if (function) {
            // The order of the tests decides what a name means. An unqualified name is first a
            // WITH table, which hides a real table of the same name; then comes a table, then a
            // view. What matches nothing stays as an unknown source, so that the rest of the query
            // can still be read.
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
        // Searches from the innermost query outwards, so a nearer WITH table hides a farther one
        // of the same name.
        for (const Scope* sc = &scope; sc; sc = sc->parent)
            for (const auto& [n, columns] : sc->withTables)
                if (n == name)
                    return &columns;
        return nullptr;
    }

    // ---- the schema ----

    bool tableExists(const std::string& schema, const std::string& table) const
    {
        // Asked without a column, SQLite only reports whether the table exists. For a view the
        // answer is an error, which is how a view goes on to viewColumns.
        return sqlite3_table_column_metadata(db_, schema.empty() ? nullptr : schema.c_str(), table.c_str(), nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr)
               == SQLITE_OK;
    }

    // An empty schema is passed as null, so SQLite searches its attached databases itself. An
    // empty result means that the table has no such column, and the caller may look elsewhere.
    std::optional<Type> tableColumn(const Source& s, const std::string& column) const
    {
        const char* declared = nullptr;
        if (sqlite3_table_column_metadata(db_, s.schema.empty() ? nullptr : s.schema.c_str(), s.table.c_str(),
                                          column.c_str(), &declared, nullptr, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return std::nullopt;
        return typeOfDeclared(declared);
    }

    static Type typeOfDeclared(const char* declared)
    {
        // A yes/no column counts as a number. A kind not listed here, such as a date, becomes
        // Other, which may not be combined with an amount.
        switch (kindOfDeclType(declared)) {
        case ColKind::Currency: return Type::Amount;
        case ColKind::Number:
        case ColKind::Bool: return Type::Number;
        case ColKind::Text: return Type::Text;
        default: return Type::Other;
        }
    }

    void appendAll(const Source& s, Columns& out) const
    {
        if (!s.known)
            throw Unreadable{};
        if (s.table.empty()) {
            // These columns bring their nodes along, so SELECT * over a derived table still lets a
            // conversion edit the expression inside the brackets.
            out.insert(out.end(), s.columns.begin(), s.columns.end());
            return;
        }
        // The form without a schema has one placeholder. Query binds no more values than there are
        // placeholders, so the same pair of values serves both forms.
        const char* sql = s.schema.empty() ? "SELECT name, type FROM pragma_table_info(?)"
                                           : "SELECT name, type FROM pragma_table_info(?, ?)";
        Query q(db_, sql, {s.table, s.schema});
        while (q.row())
            out.push_back({upper(q.text(0)), typeOfDeclared(q.text(1).c_str()), None});
    }

    // The columns of a view, read from its definition: a view's Sum has no declared type either.
    std::optional<Columns> viewColumns(const std::string& schema, const std::string& name)
    {
        std::vector<std::string> schemas;
        if (!schema.empty()) {
            schemas.push_back(schema);
        } else {
            // Looks where SQLite would look for a bare name: temporary objects, then the main
            // database, then the attached ones in order. Numbers 0 and 1 of the database list are
            // main and temp, hence seq > 1.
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
            // The first database that holds the name decides. If it is a table there, the search
            // ends, because a view of that name farther on is hidden by it.
            if (q.text(0) != "view")
                return std::nullopt;
            return definition(q.text(1));
        }
        return std::nullopt;
    }

    Columns definition(const std::string& createView)
    {
        // The count is handed on to the inner reader, so views built on views add up along the
        // chain, and a chain longer than 32 is given up. It is not lowered on return, so many
        // views side by side in one statement use it up as well.
        if (++views_ > 32)
            throw Unreadable{};
        Reader inner(db_, createView);
        inner.views_ = views_;
        const Toks& t = inner.t_;
        // Finds the AS that a SELECT, WITH or VALUES follows. A column list before it is jumped
        // over as one bracket.
        std::size_t as = 0;
        while (as < t.size() && !(isWord(t[as], {W::As}) && inner.startsSelect(as + 1)))
            as = inner.step(as);
        if (as >= t.size())
            throw Unreadable{};
        Columns columns;
        try {
            // The inner reader may record edits, but they vanish with it: the view runs from its
            // stored text, and only the types of its columns are wanted here.
            columns = inner.select(as + 1, t.size(), nullptr);
        } catch (const Refused&) {
            throw Unreadable{};  // a view runs as it is defined; its columns are not told here
        }
        // The nodes are numbered in the inner reader's list. Kept, they would point at unrelated
        // nodes of this one.
        for (Column& c : columns)
            c.node = None;
        // A bracket right before AS is the view's own column list. Only the opening token knows
        // its partner, so the opening one is found by trying each token whose close is this
        // bracket.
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
            // When preparing fails SQLite leaves stmt_ null, so throwing from the constructor,
            // which skips the destructor, leaves nothing to finalize.
            if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
                throw Unreadable{};
            // Values beyond the number of placeholders are passed over. SQLITE_TRANSIENT makes
            // SQLite copy the text, which is needed because the strings end with the constructor's
            // call.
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
            // Each call moves to the next row, so text() is valid only after a true result. An
            // error is thrown, so that it is not taken for the end of the rows.
            const int rc = sqlite3_step(stmt_);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                throw Unreadable{};
            return rc == SQLITE_ROW;
        }
        std::string text(int col) const
        {
            // The text is asked for before its length, since the length counts the bytes of the
            // form last converted. Null becomes an empty string.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
            return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
        }

    private:
        sqlite3_stmt* stmt_ = nullptr;
    };

    // ---- names ----

    static const Source* sourceNamed(const std::string& name, const Scope& scope, bool outer)
    {
        // With outer false the loop stops after the first scope.
        for (const Scope* sc = &scope; sc; sc = outer ? sc->parent : nullptr)
            for (const Source& s : sc->sources)
                if (s.name == name)
                    return &s;
        return nullptr;
    }

    std::optional<Type> columnOf(const Source& s, const std::string& column) const
    {
        // An unknown source claims no column, so a bare name is looked for in the other sources. A
        // derived column that is known but was not followed throws instead, since going on could
        // find another column of the same name.
        if (!s.known)
            return std::nullopt;
        if (!s.table.empty())
            return tableColumn(s, column);
        for (const Column& c : s.columns)
            if (c.name == column) {
                if (!c.followed)
                    throw Unreadable{};
                return c.type;
            }
        return std::nullopt;
    }

    // Finds the type of a name of one, two or three parts: column, source.column or
    // schema.table.column. It goes through the sources of the innermost query in their order and
    // then outwards, so the nearest match wins.
    Type reference(const std::vector<std::string>& parts, const Scope& scope) const
    {
        for (const Scope* sc = &scope; sc; sc = sc->parent) {
            for (const Source& s : sc->sources) {
                std::optional<Type> type;
                if (parts.size() == 1)
                    type = columnOf(s, parts[0]);
                else if (parts.size() == 2 && s.name == parts[0])
                    type = columnOf(s, parts[1]);
                else if (parts.size() == 3 && s.schema == parts[0] && s.table == parts[1])
                    type = columnOf(s, parts[2]);
                else
                    continue;
                if (type)
                    return *type;
                // The source was named and lacks the column, so looking further out could only
                // find something the statement does not mean.
                if (parts.size() > 1)
                    throw Unreadable{};
            }
        }
        // Column names come before aliases: an alias of the SELECT list is tried when no source,
        // inner or outer, has the name. Only the innermost query's list is looked at.
        if (parts.size() == 1 && scope.items)
            for (const Column& c : *scope.items)
                if (c.name == parts[0] && c.followed)
                    return c.type;
        throw Unreadable{};  // a name the reading cannot place
    }

    // ---- expressions ----

    enum class Shape : unsigned char {
        Leaf,     // a name, Null, a parameter, a text
        Literal,  // a number written out
        Paren,    // (x), -x: scaled inside
        Choice,   // IIf, Nz, CASE …: scaled branch by branch
        Sum,      // a + b of numbers: scaled term by term
        Whole     // anything else: scaled as a whole through jet_units()
    };

    // An expression that has been read. Shape says how it can be put on the amounts' scale, and
    // parts are the indices of the nodes to descend into for that. Type changes when a conversion
    // is recorded, so later meetings see the converted value.
    struct Node {
        Type type;
        Shape shape;
        std::size_t from, to;  // its tokens; None where the statement writes none (a table's *)
        std::vector<std::size_t> parts;
        bool scaled = false;
    };

    struct Edit {
        // The order of these values is used by the sort in edited().
        enum Kind : unsigned char { Close, Open, Replace };
        std::size_t at, len;
        Kind kind;
        std::size_t seq;
        std::string text;
    };

    // Returns an index and not a reference, because the next node may move the whole vector.
    std::size_t node(Type type, Shape shape, std::size_t from, std::size_t to, std::vector<std::size_t> parts = {})
    {
        nodes_.push_back({type, shape, from, to, std::move(parts)});
        return nodes_.size() - 1;
    }

    Type typeOf(std::size_t n) const { return nodes_[n].type; }

    // Serves the refusal messages alone, and shortens a long piece so that the message stays
    // readable.
    std::string textOf(std::size_t from, std::size_t to) const
    {
        if (from == None || from >= to || to > t_.size())
            return {};
        const std::size_t a = t_[from].at, b = t_[to - 1].at + t_[to - 1].len;
        std::string text(src_.substr(a, b - a));
        if (text.size() > 200)
            text = text.substr(0, 200) + "…";
        return text;
    }

    [[noreturn]] void refuse(const char* what, std::size_t from, std::size_t to) const
    {
        throw Refused{std::string(what) + ": " + textOf(from, to)};
    }

    void wrap(std::size_t n, const char* function)
    {
        const Node& x = nodes_[n];
        if (x.from == None)
            throw Refused{std::string("kolumny wybranej gwiazdką nie można przeliczyć na kwotę")};
        // Both halves carry the same number, so the sort nests the pair as a unit inside or
        // outside other wrappings of the same expression.
        const std::size_t seq = edits_.size();
        edits_.push_back({t_[x.from].at, 0, Edit::Open, seq, std::string(function) + "("});
        edits_.push_back({t_[x.to - 1].at + t_[x.to - 1].len, 0, Edit::Close, seq, ")"});
    }

    void renameToken(std::size_t token, const char* name)
    {
        edits_.push_back({t_[token].at, t_[token].len, Edit::Replace, edits_.size(), name});
    }

    // A number in złoty written in units: "150" as 1500000, "0.5" as 5000.
    static std::optional<std::string> inUnits(const std::string& literal)
    {
        // Moves the decimal point four places to the right by text, so no rounding creeps in. For
        // "12.34567" the whole part is 12 and the first four decimals 3456, giving 123456, and the
        // rest follows a new point: 123456.7. "0.5" passes through 05000, and its leading zero is
        // dropped.
        std::string whole, fraction;
        bool point = false;
        for (char c : literal) {
            if (c == '.' && !point)
                point = true;
            else if (isDigit(static_cast<unsigned char>(c)))
                (point ? fraction : whole) += c;
            else
                return std::nullopt;  // an exponent, a hexadecimal number
        }
        std::string digits = whole + fraction.substr(0, std::min<std::size_t>(fraction.size(), 4));
        digits.append(4 - std::min<std::size_t>(fraction.size(), 4), '0');
        const std::size_t nonZero = digits.find_first_not_of('0');
        digits = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
        if (fraction.size() > 4)
            digits += "." + fraction.substr(4);
        return digits;
    }

    // Sets a number that meets an amount on the amounts' scale.
    void scale(std::size_t n)
    {
        Node& x = nodes_[n];
        if (x.type == Type::Amount || x.scaled)
            return;
        // Marked before the work, so that an expression met twice, such as the left side of a
        // BETWEEN, is converted once. A second pass would multiply by ten thousand again.
        x.scaled = true;
        switch (x.shape) {
        case Shape::Leaf:
            if (x.type != Type::Neutral)  // Null and a parameter are what they are
                wrap(n, "jet_units");
            break;
        // A literal is rewritten in place, so 150 becomes 1500000. One with an exponent or in
        // hexadecimal is left to jet_units at run time.
        case Shape::Literal:
            if (const auto units = inUnits(t_[x.from].key))
                edits_.push_back({t_[x.from].at, t_[x.from].len, Edit::Replace, edits_.size(), *units});
            else
                wrap(n, "jet_units");
            break;
        case Shape::Paren:
        case Shape::Choice:
        case Shape::Sum:
            // A sum of bare literals is scaled term by term, since 1 + 2 on the scale is 10000 +
            // 20000. A sum with a number from a column in it is wrapped once as a whole:
            // jet_units(qty + 1).
            if (x.shape == Shape::Sum && x.type != Type::Neutral) {
                wrap(n, "jet_units");
                break;
            }
            // The sign and the brackets stay where they are and the inside is converted: -(5)
            // becomes -(50000).
            for (std::size_t p : std::vector<std::size_t>(x.parts))
                scale(p);
            break;
        case Shape::Whole:
            wrap(n, "jet_units");
            break;
        }
        nodes_[n].type = Type::Amount;
    }

    // An amount where a text is wanted: its text as the engine writes it ("100", "100,5").
    void asText(std::size_t n)
    {
        Node& x = nodes_[n];
        // A choice without tokens is converted arm by arm, as in inZloty. Arms that are not
        // amounts are left alone.
        if (x.shape == Shape::Choice && x.from == None) {
            for (std::size_t p : std::vector<std::size_t>(x.parts))
                if (typeOf(p) == Type::Amount)
                    asText(p);
        } else {
            wrap(n, "jet_cur_text");
        }
        nodes_[n].type = Type::Text;
    }

    // Two values compared or added: a number beside an amount goes on its scale.
    void meet(std::size_t a, std::size_t b, std::size_t from, std::size_t to)
    {
        // Two amounts are already on one scale, and two values that are not amounts need none.
        // Otherwise the other side is converted: v > 150 becomes v > 1500000, and v > qty becomes
        // v > jet_units(qty).
        const bool amountA = typeOf(a) == Type::Amount, amountB = typeOf(b) == Type::Amount;
        if (amountA == amountB)
            return;
        const std::size_t other = amountA ? b : a;
        switch (typeOf(other)) {
        case Type::Neutral:
        case Type::Number:
            return scale(other);
        case Type::Text:
            refuse("kwoty nie można zestawić z tekstem", from, to);
        default:
            refuse("kwoty nie można zestawić z datą ani z wartością nieznanego rodzaju", from, to);
        }
    }

    // What a value chosen among several is: IIf, Nz, CASE, the arms of a compound SELECT.
    Type choose(const std::vector<std::size_t>& parts, std::size_t from, std::size_t to)
    {
        // First notes which kinds occur, then decides. The order of the tests matters: a date
        // beside an amount refuses before anything is edited, and a text beside an amount wins
        // over the scale.
        bool amount = false, number = false, text = false, other = false;
        for (std::size_t p : parts) {
            switch (typeOf(p)) {
            case Type::Amount: amount = true; break;
            case Type::Number: number = true; break;
            case Type::Text: text = true; break;
            case Type::Other: other = true; break;
            case Type::Neutral: break;
            }
        }
        if (amount && other)
            refuse("kwoty nie można zestawić z datą ani z wartością nieznanego rodzaju", from, to);
        // Numbers among the branches keep their form here; only the amounts are turned into text.
        if (amount && text) {
            // Beside a text the engine gives the amount as its text.
            for (std::size_t p : parts)
                if (typeOf(p) == Type::Amount)
                    asText(p);
            return Type::Text;
        }
        // With an amount among the branches each number follows it: in Nz(v, 5) the 5 becomes
        // 50000. Nulls and parameters are marked as amounts without an edit.
        if (amount) {
            for (std::size_t p : parts)
                scale(p);
            return Type::Amount;
        }
        if (other || (text && number))
            return Type::Other;
        // When all branches are neutral the choice stays neutral, so that an amount met further
        // out can still scale them.
        return text ? Type::Text : number ? Type::Number : Type::Neutral;
    }

    // Keeps the reading's recursion within bounds.
    struct Depth {
        explicit Depth(int& d) : d_(d)
        {
            if (++d_ > 256)
                throw Unreadable{};
        }
        ~Depth() { --d_; }
        int& d_;
    };

    // Collects the tokens outside brackets at which one level of precedence splits. The test also
    // gets the index, which sum needs to look at the token before.
    template <class Pred>
    std::vector<std::size_t> topTokens(std::size_t from, std::size_t to, Pred pred) const
    {
        std::vector<std::size_t> at;
        for (std::size_t i = from; i < to; i = step(i))
            if (pred(t_[i], i))
                at.push_back(i);
        return at;
    }

    // Parts of [from, to) between the tokens at cuts.
    template <class F>
    std::vector<std::size_t> parts(std::size_t from, std::size_t to, const std::vector<std::size_t>& cuts, F f)
    {
        std::vector<std::size_t> out;
        std::size_t start = from;
        for (std::size_t c : cuts) {
            out.push_back(f(start, c));
            start = c + 1;
        }
        out.push_back(f(start, to));
        return out;
    }

    // The top of a ladder with one function per precedence level: OR, AND, NOT, comparisons, bit
    // operators, plus and minus, times and divide, concatenation, signs, single operands. Each
    // splits at its own operators and hands the parts down, or passes the whole range on. In v * 2
    // + 1 > 150 the comparison splits first, the 1 becomes 10000 inside the sum, and then 150
    // becomes 1500000.
    std::size_t expr(std::size_t from, std::size_t to, const Scope& scope)
    {
        Depth guard(exprDepth_);
        if (from >= to)
            throw Unreadable{};
        const auto ors = topTokens(from, to, [](const Tok& k, std::size_t) { return isWord(k, {W::Or}); });
        if (ors.empty())
            return conjunction(from, to, scope);
        // The parts' nodes are not needed, because a condition is a number whatever it compares.
        // They are read for the edits they make inside.
        parts(from, to, ors, [&](std::size_t a, std::size_t b) { return conjunction(a, b, scope); });
        return node(Type::Number, Shape::Whole, from, to);
    }

    std::size_t conjunction(std::size_t from, std::size_t to, const Scope& scope)
    {
        if (from >= to)
            throw Unreadable{};
        // The first AND after a BETWEEN belongs to it. In v BETWEEN 1 AND 5 AND k = 2 the flag
        // swallows the first AND, and only the second splits the condition.
        std::vector<std::size_t> ands;
        bool between = false;
        for (std::size_t i = from; i < to; i = step(i)) {
            if (isWord(t_[i], {W::Between}))
                between = true;
            else if (isWord(t_[i], {W::And}) && !std::exchange(between, false))
                ands.push_back(i);
        }
        if (ands.empty())
            return negation(from, to, scope);
        parts(from, to, ands, [&](std::size_t a, std::size_t b) { return negation(a, b, scope); });
        return node(Type::Number, Shape::Whole, from, to);
    }

    std::size_t negation(std::size_t from, std::size_t to, const Scope& scope)
    {
        if (from >= to)
            throw Unreadable{};
        if (isWord(t_[from], {W::Not})) {
            negation(from + 1, to, scope);
            return node(Type::Number, Shape::Whole, from, to);
        }
        return comparison(from, to, scope);
    }

    static bool comparisonOp(const Tok& k)
    {
        return isOp(k, "=") || isOp(k, "==") || isOp(k, "!=") || isOp(k, "<>") || isOp(k, "<") || isOp(k, "<=")
               || isOp(k, ">") || isOp(k, ">=")
               || isWord(k, {W::Is, W::In, W::Like, W::Glob, W::Regexp, W::Match, W::Between, W::Isnull, W::Notnull});
    }

    std::size_t comparison(std::size_t from, std::size_t to, const Scope& scope)
    {
        // Splits at the first comparison; what stands to the right is read as a comparison again,
        // so a chain is taken step by step.
        const std::size_t k = findTop(from, to, comparisonOp);
        if (k >= to)
            return bits(from, to, scope);
        // x NOT IN …, x NOT LIKE …, x NOT BETWEEN …, x NOT NULL
        std::size_t leftEnd = k;
        // The NOT belongs to the operator, so it is cut off before the left side is read as a
        // value.
        if (k > from && isWord(t_[k - 1], {W::Not}))
            leftEnd = k - 1;
        const std::size_t left = bits(from, leftEnd, scope);
        const Tok& op = t_[k];
        if (isWord(op, {W::Isnull, W::Notnull})) {
            if (k + 1 != to)
                throw Unreadable{};
        } else if (isWord(op, {W::Is})) {
            // Covers IS, IS NOT, IS DISTINCT FROM and IS NOT DISTINCT FROM. All of them compare
            // two values, so they meet like the two sides of an equals sign.
            std::size_t j = k + 1;
            if (j < to && isWord(t_[j], {W::Not}))
                ++j;
            if (j + 1 < to && isWord(t_[j], {W::Distinct}) && isWord(t_[j + 1], {W::From}))
                j += 2;
            meet(left, comparison(j, to, scope), from, to);
        } else if (isWord(op, {W::In})) {
            const std::size_t j = k + 1;
            // An IN followed by a table's name instead of a bracket is left without a conversion.
            if (j < to && isOp(t_[j], "(")) {
                const std::size_t close = closeOf(j);
                if (close + 1 != to)
                    throw Unreadable{};
                if (startsSelect(j + 1)) {
                    const Columns columns = select(j + 1, close, &scope);
                    if (columns.size() != 1 || !columns[0].followed)
                        throw Unreadable{};
                    {
                        // The subquery's own expression is converted, not the subquery: v IN
                        // (SELECT qty FROM t) becomes v IN (SELECT jet_units(qty) FROM t). A
                        // column from a star has no expression to edit, so a number there ends in
                        // a refusal.
                        const std::size_t c = columns[0].node != None ? columns[0].node
                                                                       : node(columns[0].type, Shape::Leaf, None, None);
                        meet(left, c, from, to);
                    }
                } else {
                    for (const auto& [a, b] : splitTop(j + 1, close))
                        meet(left, expr(a, b, scope), from, to);
                }
            }
        } else if (isWord(op, {W::Between})) {
            // Both limits meet the left side: v BETWEEN 10 AND 20 becomes v BETWEEN 100000 AND
            // 200000.
            const std::size_t andAt = findTop(k + 1, to, [](const Tok& t) { return isWord(t, {W::And}); });
            if (andAt >= to)
                throw Unreadable{};
            meet(left, bits(k + 1, andAt, scope), from, to);
            meet(left, bits(andAt + 1, to, scope), from, to);
        } else if (isWord(op, {W::Like, W::Glob, W::Regexp, W::Match})) {
            // Without ESCAPE the search returns the end, so the pattern takes the whole rest. LIKE
            // and its kin compare texts, so an amount on either side is refused.
            const std::size_t escape = findTop(k + 1, to, [](const Tok& t) { return isWord(t, {W::Escape}); });
            const std::size_t pattern = bits(k + 1, escape, scope);
            if (typeOf(left) == Type::Amount || typeOf(pattern) == Type::Amount)
                refuse("kwoty nie można zestawić z tekstem", from, to);
        } else {
            meet(left, comparison(k + 1, to, scope), from, to);
        }
        return node(Type::Number, Shape::Whole, from, to);
    }

    std::size_t bits(std::size_t from, std::size_t to, const Scope& scope)
    {
        // Bit operators on ten-thousandths would give a result with no meaning in złoty, so an
        // amount is refused. Other operands give a number.
        const auto cuts = topTokens(from, to, [](const Tok& k, std::size_t) {
            return isOp(k, "&") || isOp(k, "|") || isOp(k, "<<") || isOp(k, ">>");
        });
        if (cuts.empty())
            return sum(from, to, scope);
        for (std::size_t p : parts(from, to, cuts, [&](std::size_t a, std::size_t b) { return sum(a, b, scope); }))
            if (typeOf(p) == Type::Amount)
                refuse("działanie na bitach nie przyjmuje kwoty", from, to);
        return node(Type::Number, Shape::Whole, from, to);
    }

    std::size_t sum(std::size_t from, std::size_t to, const Scope& scope)
    {
        if (from >= to)
            throw Unreadable{};
        // A sign at the start or after another operator is not a cut but part of the term: a - -1
        // has the terms a and -1.
        const auto cuts = topTokens(from, to, [&](const Tok& k, std::size_t i) {
            return (isOp(k, "+") || isOp(k, "-")) && i > from && endsOperand(t_[i - 1]);
        });
        if (cuts.empty())
            return product(from, to, scope);
        const auto terms = parts(from, to, cuts, [&](std::size_t a, std::size_t b) { return product(a, b, scope); });
        bool amount = false, number = false, other = false;
        for (std::size_t p : terms) {
            amount = amount || typeOf(p) == Type::Amount;
            number = number || typeOf(p) == Type::Number;
            other = other || typeOf(p) == Type::Other || typeOf(p) == Type::Text;
        }
        // One amount puts the whole sum on its scale: v + 1 - qty becomes v + 10000 -
        // jet_units(qty). Texts and dates are refused before any term is converted.
        if (amount) {
            for (std::size_t p : terms)
                if (typeOf(p) == Type::Text)
                    refuse("kwoty nie można zestawić z tekstem", from, to);
                else if (typeOf(p) == Type::Other)
                    refuse("kwoty nie można zestawić z datą ani z wartością nieznanego rodzaju", from, to);
            for (std::size_t p : terms)
                scale(p);
            return node(Type::Amount, Shape::Sum, from, to, terms);
        }
        if (other)
            return node(Type::Other, Shape::Whole, from, to);
        // The terms are kept with the node, so a sum of literals such as 1 + 2 can still be scaled
        // when it meets an amount further out.
        return node(number ? Type::Number : Type::Neutral, Shape::Sum, from, to, terms);
    }

    std::size_t product(std::size_t from, std::size_t to, const Scope& scope)
    {
        const auto cuts = topTokens(from, to, [](const Tok& k, std::size_t) {
            return isOp(k, "*") || isOp(k, "/") || isOp(k, "%");
        });
        if (cuts.empty())
            return concatenation(from, to, scope);
        // The factors are folded from the left, as the engine computes them, with the type so far
        // on one side and the next factor on the other. Numbers beside an amount are not scaled:
        // 3.50 zł is 35000 units, and times 2 gives 70000, which is 7 zł.
        const auto factors =
            parts(from, to, cuts, [&](std::size_t a, std::size_t b) { return concatenation(a, b, scope); });
        Type type = typeOf(factors[0]);
        for (std::size_t f = 1; f < factors.size(); ++f) {
            const Tok& op = t_[cuts[f - 1]];
            const Type next = typeOf(factors[f]);
            const bool amounts = type == Type::Amount || next == Type::Amount;
            if (!amounts) {
                type = type == Type::Neutral && next == Type::Neutral ? Type::Neutral
                       : (type == Type::Number || type == Type::Neutral) && (next == Type::Number || next == Type::Neutral)
                           ? Type::Number
                           : Type::Other;
                continue;
            }
            const auto plain = [](Type t) { return t == Type::Number || t == Type::Neutral; };
            if (isOp(op, "%"))
                refuse("reszty z dzielenia kwoty nie można tak obliczyć", from, to);
            if (type == Type::Amount && next == Type::Amount) {
                if (isOp(op, "*"))
                    refuse("iloczyn dwóch kwot nie jest kwotą", from, to);
                // The scale of both amounts cancels out in the division, so the result is a plain
                // number, and in v / w * w the next amount may multiply it again.
                type = Type::Number;  // a share of one amount in another
            } else if (type == Type::Amount && plain(next)) {
                type = Type::Amount;
            } else if (plain(type) && next == Type::Amount) {
                if (isOp(op, "/"))
                    refuse("iloraz liczby przez kwotę nie jest kwotą", from, to);
                type = Type::Amount;
            } else if (type == Type::Text || next == Type::Text) {
                refuse("kwoty nie można zestawić z tekstem", from, to);
            } else {
                refuse("kwoty nie można zestawić z datą ani z wartością nieznanego rodzaju", from, to);
            }
        }
        return node(type, Shape::Whole, from, to);
    }

    std::size_t concatenation(std::size_t from, std::size_t to, const Scope& scope)
    {
        // Binds tighter than times and plus, so it is read below them. An amount here would be
        // joined as its count of units, hence the refusal.
        const auto cuts = topTokens(from, to, [](const Tok& k, std::size_t) {
            return isOp(k, "||") || isOp(k, "->") || isOp(k, "->>");
        });
        if (cuts.empty())
            return unary(from, to, scope);
        for (std::size_t p : parts(from, to, cuts, [&](std::size_t a, std::size_t b) { return unary(a, b, scope); }))
            if (typeOf(p) == Type::Amount)
                refuse("kwoty nie można zestawić z tekstem", from, to);
        return node(Type::Text, Shape::Whole, from, to);
    }

    std::size_t unary(std::size_t from, std::size_t to, const Scope& scope)
    {
        Depth guard(exprDepth_);
        if (from >= to)
            throw Unreadable{};
        if (isOp(t_[from], "-") || isOp(t_[from], "+")) {
            const std::size_t inner = unary(from + 1, to, scope);
            // A sign turns a text into a number; other types keep theirs. The Paren shape leaves
            // the sign outside when the value is scaled, so -5 becomes -50000.
            const Type type = typeOf(inner) == Type::Text ? Type::Number : typeOf(inner);
            return node(type, Shape::Paren, from, to, {inner});
        }
        if (isOp(t_[from], "~")) {
            if (typeOf(unary(from + 1, to, scope)) == Type::Amount)
                refuse("działanie na bitach nie przyjmuje kwoty", from, to);
            return node(Type::Number, Shape::Whole, from, to);
        }
        // A collation does not change the type. It is left outside the node, so a wrapping closes
        // before the word COLLATE.
        if (to - from >= 3 && isWord(t_[to - 2], {W::Collate}))
            return unary(from, to - 2, scope);
        return operand(from, to, scope);
    }

    // Reads what has no operator outside its brackets: a single token, a bracket, CASE, EXISTS,
    // CAST, a function call or a dotted name. The forms are tried in this order, and anything left
    // over must be a name of up to three parts.
    std::size_t operand(std::size_t from, std::size_t to, const Scope& scope)
    {
        const Tok& a = t_[from];
        if (to == from + 1) {
            switch (a.kind) {
            case Kind::Number:
                // Neutral and not Number, so that a sum or choice of bare literals can later take
                // an amount's scale inside.
                return node(Type::Neutral, Shape::Literal, from, to);
            case Kind::Param:
                return node(Type::Neutral, Shape::Leaf, from, to);
            case Kind::String:
                return node(Type::Text, Shape::Leaf, from, to);
            case Kind::Op:
                throw Unreadable{};
            default:
                if (isWord(a, {W::Null}))
                    return node(Type::Neutral, Shape::Leaf, from, to);
                if (isWord(a, {W::True, W::False}))
                    return node(Type::Number, Shape::Leaf, from, to);
                if (isWord(a, {W::CurrentDate, W::CurrentTime, W::CurrentTimestamp}))
                    return node(Type::Other, Shape::Leaf, from, to);
                if (!isName(a))
                    throw Unreadable{};
                return node(reference({a.key}, scope), Shape::Leaf, from, to);
            }
        }
        if (isOp(a, "(")) {
            const std::size_t close = closeOf(from);
            if (close + 1 != to)
                throw Unreadable{};
            if (startsSelect(from + 1)) {
                const Columns columns = select(from + 1, close, &scope);
                if (columns.empty() || !columns[0].followed)
                    throw Unreadable{};
                // Only the type of the first column is taken over. The subquery counts as a whole,
                // so scaling a number puts jet_units around its brackets.
                return node(columns[0].type, Shape::Whole, from, to);
            }
            if (splitTop(from + 1, close).size() != 1)
                return node(Type::Other, Shape::Whole, from, to);  // a row value
            const std::size_t inner = expr(from + 1, close, scope);
            return node(typeOf(inner), Shape::Paren, from, to, {inner});
        }
        if (isWord(a, {W::Case})) {
            if (closeOf(from) + 1 != to)
                throw Unreadable{};
            return caseExpression(from, to, scope);
        }
        if (isWord(a, {W::Exists}) && from + 1 < to && isOp(t_[from + 1], "(") && closeOf(from + 1) + 1 == to
            && startsSelect(from + 2)) {
            // The result is a number regardless; the subquery is read so that its own conditions
            // get their edits.
            select(from + 2, to - 1, &scope);
            return node(Type::Number, Shape::Whole, from, to);
        }
        if (isWord(a, {W::Cast}) && from + 1 < to && isOp(t_[from + 1], "(") && closeOf(from + 1) + 1 == to)
            return cast(from, to, scope);
        if (a.kind == Kind::Word && !isReservedWord(a) && isOp(t_[from + 1], "("))
            return call(from, to, scope);
        std::vector<std::string> names{a.key};
        for (std::size_t i = from + 1; i < to; i += 2) {
            if (!isOp(t_[i], ".") || i + 1 >= to || !isName(t_[i + 1]))
                throw Unreadable{};
            names.push_back(t_[i + 1].key);
        }
        if (!isName(a) || names.size() > 3)
            throw Unreadable{};
        return node(reference(names, scope), Shape::Leaf, from, to);
    }

    // CAST(x AS type): a number keeps an amount's units, a text of an amount has no exact reading.
    std::size_t cast(std::size_t from, std::size_t to, const Scope& scope)
    {
        const std::size_t close = to - 1;
        // The search starts inside the bracket, and an AS within a nested bracket is stepped over.
        // The target is judged by the first token after it.
        const std::size_t as = findTop(from + 2, close, [](const Tok& k) { return isWord(k, {W::As}); });
        if (as >= close || as + 1 >= close)
            throw Unreadable{};
        const Type inner = typeOf(expr(from + 2, as, scope));
        const Type target = typeOfDeclared(t_[as + 1].key.c_str());
        if (inner == Type::Amount && target == Type::Number)
            return node(Type::Amount, Shape::Whole, from, to);
        if (inner == Type::Amount)
            refuse("kwoty nie można zamienić na ten rodzaj wartości", from, to);
        // A cast to a currency type does not multiply by ten thousand, so the result may not be
        // called an amount.
        return node(target == Type::Amount ? Type::Other : target, Shape::Whole, from, to);
    }

    // What a function of an amount gives, by the function's name.
    enum class Takes : unsigned char { Number, Text, Anything, Nothing };

    // Pairs the type a function returns with the way it takes an amount. A function missing from
    // the table counts as Other, and an amount given to it is refused, so a function that may get
    // amounts must be entered here or handled in call.
    static std::optional<std::pair<Type, Takes>> knownFunction(const std::string& name)
    {
        static const std::pair<std::string_view, std::pair<Type, Takes>> Known[] = {
            {"ASCII", {Type::Number, Takes::Text}},      {"CDBL", {Type::Number, Takes::Number}},
            {"CHAR", {Type::Text, Takes::Number}},       {"CINT", {Type::Number, Takes::Number}},
            {"CLNG", {Type::Number, Takes::Number}},     {"COUNT", {Type::Number, Takes::Anything}},
            {"CSTR", {Type::Text, Takes::Text}},         {"DATE", {Type::Other, Takes::Nothing}},
            {"DATEPART", {Type::Number, Takes::Nothing}}, {"DATESERIAL", {Type::Other, Takes::Nothing}},
            {"DAY", {Type::Number, Takes::Nothing}},     {"FORMAT", {Type::Text, Takes::Number}},
            {"INSTR", {Type::Number, Takes::Text}},      {"ISNULL", {Type::Number, Takes::Anything}},
            {"JET_CAT", {Type::Text, Takes::Text}},      {"JET_CUR_TEXT", {Type::Text, Takes::Anything}},
            {"JET_IDIV", {Type::Number, Takes::Number}}, {"JET_ISNULL", {Type::Number, Takes::Anything}},
            {"JET_LEFT", {Type::Text, Takes::Text}},     {"JET_MOD", {Type::Number, Takes::Number}},
            {"JET_POW", {Type::Number, Takes::Number}},  {"JET_RIGHT", {Type::Text, Takes::Text}},
            {"JET_ZL", {Type::Number, Takes::Anything}}, {"LCASE", {Type::Text, Takes::Text}},
            {"LEN", {Type::Number, Takes::Text}},        {"LENGTH", {Type::Number, Takes::Text}},
            {"LIKE", {Type::Number, Takes::Nothing}},    {"LOWER", {Type::Text, Takes::Text}},
            {"LTRIM", {Type::Text, Takes::Text}},        {"MID", {Type::Text, Takes::Text}},
            {"MONTH", {Type::Number, Takes::Nothing}},   {"NOW", {Type::Other, Takes::Nothing}},
            {"REPLACE", {Type::Text, Takes::Text}},      {"RTRIM", {Type::Text, Takes::Text}},
            {"SIGN", {Type::Number, Takes::Anything}},   {"SUBSTR", {Type::Text, Takes::Text}},
            {"SUBSTRING", {Type::Text, Takes::Text}},    {"TRIM", {Type::Text, Takes::Text}},
            {"TYPEOF", {Type::Text, Takes::Anything}},   {"UCASE", {Type::Text, Takes::Text}},
            {"UPPER", {Type::Text, Takes::Text}},        {"VAL", {Type::Number, Takes::Text}},
            {"YEAR", {Type::Number, Takes::Nothing}},
        };
        for (const auto& [n, what] : Known)
            if (n == name)
                return what;
        return std::nullopt;
    }

    std::size_t call(std::size_t from, std::size_t to, const Scope& scope)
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
                throw Unreadable{};
        }
        // The arguments begin two tokens after the name, past the opening bracket. DISTINCT or ALL
        // in front of the first one is not part of its expression.
        auto ranges = splitTop(from + 2, close);
        if (!ranges.empty() && isWord(t_[ranges[0].first], {W::Distinct, W::All}))
            ++ranges[0].first;
        // Answered before the arguments are read, because the star in COUNT(*) is no expression.
        if (name == "COUNT")
            return node(Type::Number, Shape::Whole, from, to);
        std::vector<std::size_t> args;
        for (const auto& [a, b] : ranges)
            args.push_back(expr(a, b, scope));
        // The first argument decides. A bare literal gives a number and not a neutral value:
        // SUM(1) beside an amount must be wrapped as a whole, since the literal inside may not be
        // scaled in its place.
        const auto one = [&](Type amount, Type otherwise) {
            if (args.empty())
                throw Unreadable{};
            const Type t = typeOf(args[0]);
            return node(t == Type::Amount ? amount : t == Type::Other || t == Type::Text ? t : otherwise, Shape::Whole,
                        from, to);
        };
        // With several arguments these choose a value within one row, so all of them must share a
        // scale, unlike the aggregates with one argument below.
        if ((name == "MIN" || name == "MAX") && args.size() > 1)
            return node(choose(args, from, to), Shape::Choice, from, to, args);
        if (name == "SUM" || name == "TOTAL" || name == "MIN" || name == "MAX" || name == "FIRST" || name == "LAST")
            return one(Type::Amount, Type::Number);  // a Sum of ones is a count
        if (name == "AVG")
            return one(Type::Amount, Type::Number);
        if (name == "IIF") {
            if (args.size() != 3)
                throw Unreadable{};
            // The condition was read with the other arguments and has its edits, but it takes no
            // part in the type.
            const std::vector<std::size_t> branches{args[1], args[2]};
            return node(choose(branches, from, to), Shape::Choice, from, to, branches);
        }
        if (name == "NZ" || name == "COALESCE" || name == "IFNULL")
            return node(choose(args, from, to), Shape::Choice, from, to, args);
        if (name == "NULLIF" && args.size() == 2) {
            // The two values are compared, so they need one scale, but the result is the first
            // value or Null, so its type is the first one's.
            meet(args[0], args[1], from, to);
            return node(typeOf(args[0]), Shape::Whole, from, to);
        }
        if (name == "ABS" && args.size() == 1)
            return node(typeOf(args[0]) == Type::Text ? Type::Number : typeOf(args[0]), Shape::Whole, from, to);
        // A number is scaled inside the call, so CCur(2) becomes CCur(20000). A text cannot be
        // scaled before the function has read it, so there jet_units goes around the whole call.
        if (name == "CCUR" && args.size() == 1) {
            if (typeOf(args[0]) == Type::Text || typeOf(args[0]) == Type::Other)
                wrap(node(Type::Number, Shape::Whole, from, to), "jet_units");
            else
                scale(args[0]);
            return node(Type::Amount, Shape::Whole, from, to);
        }
        // Applied to units, the plain functions would round ten-thousandths instead of złoty. The
        // name is therefore replaced by the variant for amounts, and the arguments stay as they
        // are.
        if ((name == "ROUND" || name == "INT" || name == "FIX") && !args.empty()) {
            if (typeOf(args[0]) != Type::Amount)
                return node(typeOf(args[0]) == Type::Other ? Type::Other : Type::Number, Shape::Whole, from, to);
            if (args.size() > 1 && typeOf(args[1]) == Type::Amount)
                refuse("liczba miejsc po przecinku nie może być kwotą", from, to);
            renameToken(from, name == "ROUND" ? "jet_cur_round" : name == "INT" ? "jet_cur_int" : "jet_cur_fix");
            return node(Type::Amount, Shape::Whole, from, to);
        }
        // These already give units, so a statement that contains them, such as one edited here
        // before, reads as amounts and is not scaled again.
        if (name == "JET_UNITS" || name == "JET_CUR_ROUND" || name == "JET_CUR_INT" || name == "JET_CUR_FIX")
            return node(Type::Amount, Shape::Whole, from, to);
        const auto known = knownFunction(name);
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (typeOf(args[i]) != Type::Amount)
                continue;
            // FORMAT takes the value to be formatted as a number in złoty, but an amount among its
            // later arguments goes in as text.
            const Takes takes = !known ? Takes::Nothing : name == "FORMAT" && i > 0 ? Takes::Text : known->second;
            if (takes == Takes::Nothing)
                refuse("ta funkcja nie przyjmuje kwoty", from, to);
            if (takes == Takes::Number)
                wrap(args[i], "jet_zl");
            else if (takes == Takes::Text)
                wrap(args[i], "jet_cur_text");
        }
        return node(known ? known->first : Type::Other, Shape::Whole, from, to);
    }

    // CASE [x] WHEN … THEN r … [ELSE r] END: the type of its results.
    std::size_t caseExpression(std::size_t from, std::size_t to, const Scope& scope)
    {
        const std::size_t end = to - 1;
        // Marks the WHEN, THEN and ELSE of this CASE; those of a nested one are stepped over. The
        // END is added as the last mark, so each part runs from one mark to the next.
        std::vector<std::size_t> marks;
        for (std::size_t i = from + 1; i < end; i = step(i))
            if (isWord(t_[i], {W::When, W::Then, W::Else}))
                marks.push_back(i);
        marks.push_back(end);
        if (marks.size() < 2 || !isWord(t_[marks[0]], {W::When}))
            throw Unreadable{};
        // Something between CASE and the first WHEN is a value that each WHEN is compared with, so
        // both go on one scale. Without it each WHEN is a condition of its own.
        const std::size_t base = marks[0] > from + 1 ? expr(from + 1, marks[0], scope) : None;
        std::vector<std::size_t> results;
        for (std::size_t m = 0; m + 1 < marks.size(); ++m) {
            const std::size_t a = marks[m] + 1, b = marks[m + 1];
            if (isWord(t_[marks[m]], {W::When})) {
                const std::size_t when = expr(a, b, scope);
                if (base != None)
                    meet(base, when, from, to);
            } else {
                results.push_back(expr(a, b, scope));
            }
        }
        // In CASE WHEN k = 1 THEN v ELSE 0 END the results are an amount and a literal, so the
        // choice is an amount. A missing ELSE gives Null, which fits any type.
        return node(choose(results, from, to), Shape::Choice, from, to, results);
    }

    sqlite3* db_;
    std::string_view src_;
    Toks t_;
    std::vector<std::size_t> close_;  // for each "(" its ")", for each CASE its END
    // Grows for the reader's whole life; an index into it stays valid even when the edits of a
    // clause are undone.
    std::vector<Node> nodes_;
    std::vector<Edit> edits_;
    int depth_ = 0;
    int exprDepth_ = 0;
    int views_ = 0;
};

}  // namespace

// Tells for each result column of a prepared statement whether it holds an amount. It reads the
// text the statement was prepared from and uses the types alone; edits noted on the way are
// dropped. Without a text, or when the reading fails, no column is marked.
std::vector<bool> amountColumns(sqlite3_stmt* stmt)
{
    const int n = sqlite3_column_count(stmt);
    std::vector<bool> amounts(std::size_t(n), false);
    const char* sql = sqlite3_sql(stmt);
    if (!sql)
        return amounts;
    try {
        Reader reader(sqlite3_db_handle(stmt), sql);
        const Columns columns = reader.statement();
        // A different count means the positions cannot be matched, so no column is marked. A write
        // statement read here gives no columns at all.
        if (columns.size() != amounts.size())
            return amounts;
        for (std::size_t i = 0; i < columns.size(); ++i)
            amounts[i] = columns[i].type == Type::Amount;
    } catch (const Unreadable&) {
        // A form of SQL the reader does not follow: its columns keep the engine's types.
    } catch (const Refused&) {
        // Refused when it was prepared; a statement of the engine's own is read as it is.
    }
    return amounts;
}

// Returns the statement rewritten for amounts kept in ten-thousandths. An unreadable one comes
// back unchanged, and so does one that needs no edits. A refusal becomes a type mismatch error
// that carries the reason and jetSql.
std::string amountsOnScale(sqlite3* db, const std::string& sql, const QString& jetSql)
{
    try {
        // The reader keeps a view of sql, which lives through this call. The reading must come
        // before edits() and edited(), since it is what records the changes.
        Reader reader(db, sql);
        reader.statement();
        return reader.edits() ? reader.edited() : sql;
    } catch (const Unreadable&) {
        return sql;
    } catch (const Refused& r) {
        throw DbError(err::TypeMismatch, 0,
                      QStringLiteral("Instrukcji SQL nie wykonano, bo nie da się jej policzyć dokładnie na kwotach: %1.")
                          .arg(QString::fromStdString(r.why)),
                      jetSql);
    }
}

}  // namespace db::detail
