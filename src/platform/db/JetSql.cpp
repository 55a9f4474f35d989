// The Jet dialect read token by token and rewritten where SQLite reads the same text
// differently or not at all. Values never enter the text: '?' parameters pass through.
#include "platform/db/JetSql.h"

#include "platform/db/DbError.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::jet {
namespace {

// Word is bare text, Name is text that stood in brackets. Keyword tests accept only Word, so
// [True] or [Left] stays a column name while a bare TRUE can be rewritten.
enum class Kind { Word, Name, String, Number, Param, Op };

// Rewrites work on whole tokens, so text inside a string is not taken for SQL. ws travels with the
// token: a replacement has to take over the blanks of what it replaces, or two words run together
// in render().
struct Token {
    Kind kind;
    std::string text;  // as it goes out
    std::string key;   // words and names: upper-case ASCII, for comparisons
    std::string ws;    // blanks before it in the source

    bool isOp(std::string_view op) const { return kind == Kind::Op && text == op; }
    bool isWord(std::string_view w) const { return kind == Kind::Word && key == w; }
    bool isName() const { return kind == Kind::Word || kind == Kind::Name; }
};

using Tokens = std::vector<Token>;
constexpr size_t None = size_t(-1);

[[noreturn]] void syntaxError(const QString& what, std::string_view sql)
{
    throw DbError(err::Syntax, 0, what, QString::fromUtf8(sql.data(), qsizetype(sql.size())));
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

Token op(std::string text, std::string ws = " ")
{
    return Token{Kind::Op, text, text, std::move(ws)};
}

Token word(std::string text, std::string ws = " ")
{
    std::string key = upperAscii(text);
    return Token{Kind::Word, std::move(text), std::move(key), std::move(ws)};
}

Token number(std::string text, std::string ws)
{
    return Token{Kind::Number, text, text, std::move(ws)};
}

// Doubles each quote in the unescaped content, so it's comes out as 'it''s'. Strings in double
// quotes end up here too, because SQLite reads a double-quoted text as an identifier first.
std::string sqlString(std::string_view content)
{
    std::string out = "'";
    for (char c : content) {
        out.push_back(c);
        if (c == '\'')
            out.push_back('\'');
    }
    out.push_back('\'');
    return out;
}

// Bytes from 0x80 up belong to UTF-8 sequences and count as letters, so an accented name without
// brackets stays one word. The parameter is unsigned because isalpha on a negative char is
// undefined.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// ---- date literals ---------------------------------------------------------------------

// #yyyy-mm-dd#, #m/d/yyyy# (the engine's US order), either with a time "h:n[:s] [AM|PM]",
// or a time alone; the value is the day number with the time as its fraction.
std::optional<std::string> dayNumberOf(std::string_view literal)
{
    // simplified() trims and folds runs of blanks, so the split yields the date, time and AM/PM
    // parts. at counts the parts used; any part left over at the end refuses the literal.
    const QString s = QString::fromUtf8(literal.data(), qsizetype(literal.size())).simplified();
    QStringList parts = s.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    QDate date(1899, 12, 30);
    int seconds = 0;
    int at = 0;
    if (!parts[0].contains(u':')) {
        const QString d = parts[at++];
        const QChar sep = d.contains(u'-') ? u'-' : u'/';
        const QStringList f = d.split(sep);
        if (f.size() != 3)
            return std::nullopt;
        bool ok[3];
        int n[3];
        for (int i = 0; i < 3; ++i)
            n[i] = f[i].toInt(&ok[i]);
        if (!ok[0] || !ok[1] || !ok[2])
            return std::nullopt;
        int y, m, dd;
        // A four-character first field means year first. Otherwise the order is month, day, year,
        // with dashes too, so 12-31-1999 is 31 December. Years of one or two digits pivot at 30:
        // 29 becomes 2029 and 30 becomes 1930.
        if (f[0].size() == 4) {
            y = n[0], m = n[1], dd = n[2];
        } else {
            m = n[0], dd = n[1], y = n[2];
            if (f[2].size() <= 2)
                y += y < 30 ? 2000 : 1900;
        }
        date = QDate(y, m, dd);
        if (!date.isValid())
            return std::nullopt;
    }
    if (at < parts.size()) {
        const QStringList t = parts[at++].split(u':');
        if (t.size() < 2 || t.size() > 3)
            return std::nullopt;
        bool ok = true;
        int h = t[0].toInt(&ok);
        bool ok2 = true, ok3 = true;
        const int mi = t[1].toInt(&ok2);
        const int se = t.size() == 3 ? t[2].toInt(&ok3) : 0;
        if (!ok || !ok2 || !ok3)
            return std::nullopt;
        // 12 counts as hour 0 of its half: 12 AM gives 0, 12 PM gives 12 and 6 PM gives 18. The
        // mark must stand apart from the digits, since 6:00PM fails toInt above.
        if (at < parts.size()) {
            const QString ampm = parts[at++].toUpper();
            if (h < 1 || h > 12 || (ampm != u"AM" && ampm != u"PM"))
                return std::nullopt;
            h = h % 12 + (ampm == u"PM" ? 12 : 0);
        }
        if (h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0)
            return std::nullopt;
        seconds = h * 3600 + mi * 60 + se;
    }
    if (at != parts.size())
        return std::nullopt;
    // #12/31/1999# becomes 36525 and #12/31/1999 18:00# becomes 36525.75. A time alone keeps the
    // epoch as its date, so #12:00# becomes 0.5. 17 significant digits are enough to bring the
    // same double back.
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    if (seconds == 0)
        return std::to_string(days);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", double(days) + seconds / 86400.0);
    return std::string(buf);
}

// ---- the tokenizer -------------------------------------------------------------------

void lex(std::string_view sql, std::string_view whole, Tokens& out);

// A derived table "[SELECT …]." becomes "(SELECT …)": its brackets nest and its strings
// may hold brackets.
size_t derivedTableEnd(std::string_view sql, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const size_t close = sql.find(c, i + 1);
            if (close == std::string_view::npos)
                return None;
            i = close;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            return i;
        }
    }
    return None;
}

// Tells [SELECT a FROM t] from a name such as [Selected]: the word must be followed by a blank, an
// opening parenthesis or a star. [SELECT] alone is therefore a name.
bool startsDerivedTable(std::string_view sql, size_t open)
{
    size_t i = open + 1;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    if (sql.size() - i < 7 || upperAscii(sql.substr(i, 6)) != "SELECT")
        return false;
    const unsigned char next = static_cast<unsigned char>(sql[i + 6]);
    return std::isspace(next) || next == '(' || next == '*';
}

// One pass that appends to out. Blanks gather in ws until push() hands them to the next token, so
// blanks at the end of the text are dropped. whole differs from sql only in the nested call for a
// derived table, where an error must still show the entire statement.
void lex(std::string_view sql, std::string_view whole, Tokens& out)
{
    std::string ws;
    size_t i = 0;
    auto push = [&](Token t) {
        t.ws = std::move(ws);
        ws.clear();
        out.push_back(std::move(t));
    };
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ws.push_back(char(c));
            ++i;
        } else if (c == '\'' || c == '"') {
            std::string content;
            size_t j = i + 1;
            for (;; ++j) {
                if (j >= sql.size())
                    syntaxError(QStringLiteral("Niezakończony ciąg znaków w instrukcji SQL."), whole);
                if (static_cast<unsigned char>(sql[j]) == c) {
                    if (j + 1 < sql.size() && static_cast<unsigned char>(sql[j + 1]) == c) {
                        content.push_back(char(c));
                        ++j;
                        continue;
                    }
                    break;
                }
                content.push_back(sql[j]);
            }
            push(Token{Kind::String, sqlString(content), {}, {}});
            i = j + 1;
        } else if (c == '[') {
            if (startsDerivedTable(sql, i)) {
                const size_t close = derivedTableEnd(sql, i);
                if (close == None)
                    syntaxError(QStringLiteral("Niezamknięty nawias kwadratowy w instrukcji SQL."), whole);
                // The inner text goes through lex() again and lands in out between the two
                // parentheses. A dot after the closing bracket, even after blanks, belongs to the
                // bracket form and is swallowed: [SELECT a FROM t]. AS q gives (SELECT a FROM t)
                // AS q.
                push(op("("));
                lex(sql.substr(i + 1, close - i - 1), whole, out);
                out.push_back(op(")", ""));
                i = close + 1;
                size_t k = i;
                while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k])))
                    ++k;
                if (k < sql.size() && sql[k] == '.')
                    i = k + 1;
                continue;
            }
            const size_t close = sql.find(']', i + 1);
            if (close == std::string_view::npos)
                syntaxError(QStringLiteral("Niezamknięty nawias kwadratowy w instrukcji SQL."), whole);
            // Names hold no dots in the engine, so [t.c] is the column c of t.
            std::string_view name = sql.substr(i + 1, close - i - 1);
            // [t.c] comes out as [t].[c], three tokens, so later steps see the same shape as for
            // t.c. Only the first carries the blanks before the bracket, since push() empties ws.
            bool first = true;
            for (;;) {
                const size_t dot = name.find('.');
                const std::string_view part = name.substr(0, dot);
                if (!first)
                    push(op(".", ""));
                push(Token{Kind::Name, "[" + std::string(part) + "]", upperAscii(part), {}});
                first = false;
                if (dot == std::string_view::npos)
                    break;
                name = name.substr(dot + 1);
            }
            i = close + 1;
        } else if (c == '#') {
            const size_t close = sql.find('#', i + 1);
            if (close == std::string_view::npos)
                syntaxError(QStringLiteral("Niezakończona data w instrukcji SQL."), whole);
            const auto value = dayNumberOf(sql.substr(i + 1, close - i - 1));
            if (!value)
                syntaxError(QStringLiteral("Błąd składniowy w dacie w wyrażeniu zapytania."), whole);
            push(number(*value, {}));
            // A dot followed by a digit starts a number, as in .5, unless it directly follows a
            // name or a closing parenthesis, where it separates a qualifier from what comes next.
            i = close + 1;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))
                                       && (out.empty() || !(out.back().isName() || out.back().isOp(")")) || !ws.empty()))) {
            size_t j = i;
            while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j])))
                ++j;
            if (j < sql.size() && sql[j] == '.' && (j + 1 >= sql.size() || !isWordStart(static_cast<unsigned char>(sql[j + 1])))) {
                ++j;
                while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j])))
                    ++j;
            }
            if (j < sql.size() && (sql[j] == 'e' || sql[j] == 'E')) {
                size_t k = j + 1;
                if (k < sql.size() && (sql[k] == '+' || sql[k] == '-'))
                    ++k;
                if (k < sql.size() && std::isdigit(static_cast<unsigned char>(sql[k]))) {
                    while (k < sql.size() && std::isdigit(static_cast<unsigned char>(sql[k])))
                        ++k;
                    j = k;
                }
            }
            push(number(std::string(sql.substr(i, j - i)), {}));
            i = j;
        } else if (isWordStart(c)) {
            size_t j = i + 1;
            while (j < sql.size() && isWordChar(static_cast<unsigned char>(sql[j])))
                ++j;
            push(word(std::string(sql.substr(i, j - i)), {}));
            i = j;
        } else if (c == '?') {
            push(Token{Kind::Param, "?", "?", {}});
            ++i;
        } else {
            static constexpr std::string_view twoChar[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
            size_t len = 1;
            for (const auto t : twoChar)
                if (sql.substr(i, 2) == t)
                    len = 2;
            push(op(std::string(sql.substr(i, len)), {}));
            i += len;
        }
    }
}

// ---- token helpers -------------------------------------------------------------------

bool inList(const Token& t, std::initializer_list<std::string_view> words)
{
    if (t.kind != Kind::Word)
        return false;
    return std::find(words.begin(), words.end(), std::string_view(t.key)) != words.end();
}

// Words that end an expression wherever they stand.
bool isClauseWord(const Token& t)
{
    // LEFT and RIGHT are listed because of the joins. rewriteWords() renames the calls Left(…) and
    // Right(…) before any operand is measured; otherwise an operand would end at the function's
    // name.
    return inList(t, {"SELECT", "FROM", "WHERE", "AS", "ON", "SET", "THEN", "ELSE", "WHEN", "CASE", "END",
                      "ORDER", "BY", "GROUP", "HAVING", "ASC", "DESC", "INTO", "VALUES", "JOIN", "INNER",
                      "LEFT", "RIGHT", "OUTER", "FULL", "CROSS", "UNION", "ALL", "DISTINCT", "TOP", "LIMIT",
                      "UPDATE", "DELETE", "INSERT", "ESCAPE", "PERCENT"});
}

size_t matchingClose(const Tokens& t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")") && --depth == 0)
            return i;
    }
    return None;
}

size_t matchingOpen(const Tokens& t, size_t close)
{
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (t[i].isOp(")"))
            ++depth;
        else if (t[i].isOp("(") && --depth == 0)
            return i;
    }
    return None;
}

// The first token at the depth of `from` in [from, to) satisfying pred, or None.
template <typename Pred>
size_t findAtDepth(const Tokens& t, size_t from, size_t to, Pred pred)
{
    // pred runs before the depth changes, so it can match an opening parenthesis at the starting
    // depth too. A closing parenthesis below that depth ends the search, which keeps a search
    // begun inside a subquery from running into the outer statement.
    int depth = 0;
    for (size_t i = from; i < to && i < t.size(); ++i) {
        if (depth == 0 && pred(t[i]))
            return i;
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")") && --depth < 0)
            return None;
    }
    return None;
}

// Tells a binary sign from a unary one: in a - 1 the token before the minus ends an operand, in a
// * -1 it does not.
bool endsOperand(const Token& t)
{
    switch (t.kind) {
    case Kind::Name:
    case Kind::String:
    case Kind::Number:
    case Kind::Param:
        return true;
    case Kind::Word:
        return !isClauseWord(t) && !inList(t, {"AND", "OR", "NOT", "XOR", "EQV", "IMP", "MOD", "LIKE", "IS", "IN", "BETWEEN"});
    case Kind::Op:
        return t.text == ")";
    }
    return false;
}

// How loosely the token at i binds as an operator (the engine's order: ^, unary minus,
// * /, \, Mod, + -, &, comparisons, Not, And, Or), 0 for a part of an operand, 100 for
// what ends any expression.
int level(const Tokens& t, size_t i)
{
    // Low numbers bind tightly. In 1 + 2 & x the plus has 6 and the & has 7, so the sum stays
    // inside the operand of &. A minus at the start or after an operator has 2 instead of 6. A
    // comma has 100, so an operand does not reach into the next argument.
    const Token& k = t[i];
    if (k.kind == Kind::Op) {
        const std::string& s = k.text;
        if (s == "^") return 1;
        if (s == "*" || s == "/") return 3;
        if (s == "\\") return 4;
        if (s == "+" || s == "-") return i > 0 && endsOperand(t[i - 1]) ? 6 : 2;
        if (s == "&") return 7;
        if (s == "=" || s == "<>" || s == "<" || s == ">" || s == "<=" || s == ">=" || s == "!=" || s == "==") return 8;
        if (s == "," || s == ";") return 100;
        return 0;
    }
    if (k.kind != Kind::Word)
        return 0;
    if (k.key == "MOD") return 5;
    if (inList(k, {"LIKE", "IS", "IN", "BETWEEN"})) return 8;
    if (k.key == "NOT") return 9;
    if (k.key == "AND") return 10;
    if (inList(k, {"OR", "XOR", "EQV", "IMP"})) return 11;
    return isClauseWord(k) ? 100 : 0;
}

size_t leftOperandStart(const Tokens& t, size_t opIndex, int opLevel)
{
    size_t j = opIndex;
    while (j > 0) {
        const size_t k = j - 1;
        if (t[k].isOp(")")) {
            const size_t open = matchingOpen(t, k);
            if (open == None)
                break;
            j = open;
            continue;
        }
        if (t[k].isOp("("))
            break;
        const int l = level(t, k);
        if (l >= opLevel || (l == 2 && opLevel <= 2))
            break;
        j = k;
    }
    return j;
}

size_t rightOperandEnd(const Tokens& t, size_t opIndex, int opLevel)
{
    size_t j = opIndex + 1;
    while (j < t.size() && (t[j].isOp("-") || t[j].isOp("+")))
        ++j;
    while (j < t.size()) {
        if (t[j].isOp("(")) {
            const size_t close = matchingClose(t, j);
            if (close == None)
                return t.size();
            j = close + 1;
            continue;
        }
        if (t[j].isOp(")"))
            break;
        const int l = level(t, j);
        if (l >= opLevel && !(l == 2 && opLevel > 2))
            break;
        j = j + 1;
    }
    return j;
}

// Replaces [from, to) by fn(operands…), each operand a token range.
void replaceByCall(Tokens& t, size_t from, size_t to, const std::string& fn,
                   const std::vector<std::pair<size_t, size_t>>& operands)
{
    // The call is built as a copy before anything is erased, because operands holds indexes into
    // t. It takes the blanks of the first token replaced; the operator itself disappears because
    // no operand range covers it.
    Tokens call;
    call.push_back(word(fn, t[from].ws));
    call.push_back(op("(", ""));
    for (size_t n = 0; n < operands.size(); ++n) {
        if (n > 0)
            call.push_back(op(",", ""));
        for (size_t i = operands[n].first; i < operands[n].second; ++i) {
            call.push_back(t[i]);
            if (i == operands[n].first)
                call.back().ws = n > 0 ? " " : "";
        }
    }
    call.push_back(op(")", ""));
    t.erase(t.begin() + std::ptrdiff_t(from), t.begin() + std::ptrdiff_t(to));
    t.insert(t.begin() + std::ptrdiff_t(from), call.begin(), call.end());
}

// ---- single tokens -------------------------------------------------------------------

void rewriteWords(Tokens& t)
{
    // A word after a dot is a column name and is left alone, as in t.True. A bare TRUE becomes -1,
    // the engine's value for it, where SQLite's own TRUE is 1.
    for (size_t i = 0; i < t.size(); ++i) {
        Token& k = t[i];
        if (k.kind != Kind::Word || (i > 0 && t[i - 1].isOp(".")))
            continue;
        const bool call = i + 1 < t.size() && t[i + 1].isOp("(");
        if (!call && (k.key == "TRUE" || k.key == "FALSE")) {
            k = number(k.key == "TRUE" ? "-1" : "0", k.ws);
        } else if (k.key == "DISTINCTROW") {
            // The blanks are handed on before the erase, which invalidates k. Stepping i back lets
            // the token that moves into the gap be looked at too; at index 0 the unsigned value
            // wraps and ++i brings it back to 0.
            if (i + 1 < t.size() && t[i + 1].ws.empty())
                t[i + 1].ws = k.ws.empty() ? " " : k.ws;
            t.erase(t.begin() + std::ptrdiff_t(i--));
        } else if (call && (k.key == "ISNULL" || k.key == "LEFT" || k.key == "RIGHT")) {
            // SQLite reads these words as its own syntax, never as a call.
            k = word("jet_" + std::string(k.key == "ISNULL" ? "isnull" : k.key == "LEFT" ? "left" : "right"), k.ws);
        }
    }
}

// ---- operators -----------------------------------------------------------------------

// The engine's / always divides in floating point; SQLite's divides two integers exactly.
void rewriteDivision(Tokens& t)
{
    // 7/2 becomes 7*1.0/2, which is 3.5 where SQLite gives 3 for two integers. The left operand
    // needs no measuring, as * and / share one level and group from the left. i += 2 moves past
    // the inserted pair onto the slash itself, so it is not met again.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isOp("/"))
            continue;
        Token times = op("*", t[i].ws);
        Token one = number("1.0", "");
        t[i].ws = "";
        t.insert(t.begin() + std::ptrdiff_t(i), {times, one});
        i += 2;
    }
}

void rewriteBinary(Tokens& t, std::string_view sql, bool (*isOperator)(const Token&), int opLevel, const std::string& fn)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (!isOperator(t[i]))
            continue;
        const size_t from = leftOperandStart(t, i, opLevel);
        const size_t to = rightOperandEnd(t, i, opLevel);
        if (from == i || to == i + 1)
            syntaxError(QStringLiteral("Brak operandu w wyrażeniu zapytania."), sql);
        replaceByCall(t, from, to, fn, {{from, i}, {i + 1, to}});
        i = from;
    }
}

// a & b & c at one depth becomes one jet_cat(a, b, c).
void rewriteConcatenation(Tokens& t, std::string_view sql)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isOp("&"))
            continue;
        const size_t from = leftOperandStart(t, i, 7);
        std::vector<std::pair<size_t, size_t>> operands{{from, i}};
        size_t at = i;
        // Each further & adds one operand, while from stays at the start of the first. The call is
        // built once no & follows, so a & b + 1 & c gives jet_cat(a, b + 1, c).
        for (;;) {
            const size_t end = rightOperandEnd(t, at, 7);
            operands.push_back({at + 1, end});
            if (end == at + 1 || from == i)
                syntaxError(QStringLiteral("Brak operandu w wyrażeniu zapytania."), sql);
            if (end < t.size() && t[end].isOp("&")) {
                at = end;
                continue;
            }
            replaceByCall(t, from, end, "jet_cat", operands);
            break;
        }
        i = from;
    }
}

// ---- SELECT lists: aliases and TOP -----------------------------------------------------

struct Item {
    size_t from, to;  // the expression
    std::string alias;
};

bool isSubquery(const Tokens& t, size_t open)
{
    return open + 1 < t.size() && t[open].isOp("(") && t[open + 1].isWord("SELECT");
}

// The engine lets one expression of a SELECT list use another's alias; SQLite does not,
// so the alias is replaced by the expression it names.
void substituteAliases(Tokens& t, size_t from, size_t to, std::string_view sql)
{
    std::vector<Item> items;
    size_t start = from;
    for (;;) {
        size_t comma = findAtDepth(t, start, to, [](const Token& k) { return k.isOp(","); });
        const size_t end = comma == None ? to : comma;
        Item item{start, end, {}};
        if (end >= start + 3 && t[end - 2].isWord("AS") && t[end - 1].isName()) {
            item.to = end - 2;
            item.alias = t[end - 1].key;
        }
        items.push_back(item);
        if (comma == None)
            break;
        start = comma + 1;
    }
    if (std::none_of(items.begin(), items.end(), [](const Item& it) { return !it.alias.empty(); }))
        return;

    // Expansion is depth first and keeps finished items, so an alias used by several items is
    // expanded once. Meeting an item in progress means a cycle, as in x + 1 AS y, y + 1 AS x, and
    // is refused. done keeps its size, so the references returned from it stay valid.
    std::vector<int> state(items.size(), 0);  // 0 pending, 1 in progress, 2 done
    std::vector<Tokens> done(items.size());
    auto expand = [&](auto& self, size_t n) -> const Tokens& {
        if (state[n] == 2)
            return done[n];
        if (state[n] == 1)
            syntaxError(QStringLiteral("Odwołanie cykliczne spowodowane przez alias '%1' na liście SELECT definicji kwerendy.")
                            .arg(QString::fromStdString(items[n].alias)),
                        sql);
        state[n] = 1;
        Tokens out;
        for (size_t i = items[n].from; i < items[n].to; ++i) {
            // A subquery has names of its own, so it is copied whole and its names are not looked
            // up among the aliases of this list.
            if (isSubquery(t, i)) {
                const size_t close = matchingClose(t, i);
                const size_t stop = close == None ? items[n].to : std::min(close + 1, items[n].to);
                out.insert(out.end(), t.begin() + std::ptrdiff_t(i), t.begin() + std::ptrdiff_t(stop));
                i = stop - 1;
                continue;
            }
            const Token& k = t[i];
            size_t target = None;
            // Only a plain name can be an alias: t.x, x.c and x(…) are left as they are. An item's
            // own alias is passed over (m != n), so in Price * 2 AS Price the inner Price stays
            // the column.
            if (k.isName() && !(i > 0 && t[i - 1].isOp(".")) && !(i + 1 < t.size() && (t[i + 1].isOp(".") || t[i + 1].isOp("(")))) {
                for (size_t m = 0; m < items.size(); ++m)
                    if (m != n && !items[m].alias.empty() && items[m].alias == k.key)
                        target = m;
            }
            if (target == None) {
                out.push_back(k);
                continue;
            }
            // The parentheses keep the expression together next to a tighter operator: with a + b
            // AS s in the list, s * 2 AS d becomes (a + b) * 2 AS d.
            const Tokens& replacement = self(self, target);
            out.push_back(op("(", k.ws));
            out.insert(out.end(), replacement.begin(), replacement.end());
            if (out.size() > 1 && !replacement.empty())
                out[out.size() - replacement.size()].ws = "";
            out.push_back(op(")", ""));
        }
        state[n] = 2;
        done[n] = std::move(out);
        return done[n];
    };
    // The items are all expanded before t changes, as their ranges point into it. Writing back
    // from the last item to the first leaves the ranges still to be used unshifted.
    for (size_t n = 0; n < items.size(); ++n)
        expand(expand, n);
    for (size_t n = items.size(); n-- > 0;) {
        t.erase(t.begin() + std::ptrdiff_t(items[n].from), t.begin() + std::ptrdiff_t(items[n].to));
        t.insert(t.begin() + std::ptrdiff_t(items[n].from), done[n].begin(), done[n].end());
    }
}

void rewriteSelect(Tokens& t, size_t s, std::string_view sql)
{
    // Where this SELECT ends: its closing parenthesis, the statement's end or a UNION.
    size_t end = t.size();
    // Marks a SELECT that is one arm of a UNION. A right arm is known by the words before it, a
    // left arm by the UNION that ends it in the scan below.
    bool compound = s > 0 && (t[s - 1].isWord("UNION") || (t[s - 1].isWord("ALL") && s > 1 && t[s - 2].isWord("UNION")));
    {
        int depth = 0;
        for (size_t i = s + 1; i < t.size(); ++i) {
            if (t[i].isOp("("))
                ++depth;
            else if (t[i].isOp(")") && --depth < 0) {
                end = i;
                break;
            } else if (depth == 0 && t[i].isOp(";")) {
                end = i;
                break;
            } else if (depth == 0 && t[i].isWord("UNION")) {
                end = i;
                compound = true;
                break;
            }
        }
    }
    size_t listStart = s + 1;
    while (listStart < end && inList(t[listStart], {"DISTINCT", "ALL"}))
        ++listStart;
    std::string top;
    if (listStart < end && t[listStart].isWord("TOP")) {
        if (listStart + 1 >= end || t[listStart + 1].kind != Kind::Number)
            syntaxError(QStringLiteral("Błąd składniowy w klauzuli TOP."), sql);
        if (listStart + 2 < end && t[listStart + 2].isWord("PERCENT"))
            syntaxError(QStringLiteral("Klauzula TOP … PERCENT nie jest obsługiwana."), sql);
        top = t[listStart + 1].text;
        t.erase(t.begin() + std::ptrdiff_t(listStart), t.begin() + std::ptrdiff_t(listStart + 2));
        end -= 2;
    }
    size_t listEnd = findAtDepth(t, listStart, end, [](const Token& k) {
        return inList(k, {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "UNION"});
    });
    if (listEnd == None)
        listEnd = end;
    // Substitution can change the token count, and LIMIT goes in at end, so end is shifted by the
    // difference.
    const size_t before = t.size();
    substituteAliases(t, listStart, listEnd, sql);
    end += t.size() - before;

    if (top.empty())
        return;
    // SQLite applies LIMIT to a whole UNION and takes it only after the last arm, so an arm with
    // TOP gets a SELECT of its own: SELECT TOP 3 a FROM t becomes SELECT * FROM (SELECT a FROM t
    // LIMIT 3). The tail goes in first, because inserting at s would shift end.
    if (compound) {
        t.insert(t.begin() + std::ptrdiff_t(end), {word("LIMIT"), number(top, " "), op(")", "")});
        Tokens wrap{word("SELECT", t[s].ws), op("*"), word("FROM"), op("(")};
        t[s].ws = "";
        t.insert(t.begin() + std::ptrdiff_t(s), wrap.begin(), wrap.end());
    } else {
        t.insert(t.begin() + std::ptrdiff_t(end), {word("LIMIT"), number(top, " ")});
    }
}

void rewriteSelects(Tokens& t, std::string_view sql)
{
    // Going from right to left finishes a nested or later SELECT before the one that contains or
    // precedes it, and what it inserts lies after the positions still to be visited. The SELECT
    // put in front of a UNION arm sits at s and is not visited again.
    for (size_t s = t.size(); s-- > 0;)
        if (t[s].isWord("SELECT"))
            rewriteSelect(t, s, sql);
}

// ---- DELETE and UPDATE over joins ---------------------------------------------------------

struct TableRef {
    size_t from, to;    // the whole reference: name or (…), with its alias
    Tokens table;       // the table's name, possibly qualified
    std::string key;    // the name the statement refers to it by (its alias or name)
};

// conditions holds the ON expressions as index ranges into the token list that was parsed; like
// the ranges in TableRef, they are valid only until that list changes. outer is set if a join at
// any nesting of the source is an outer one.
struct Source {
    std::vector<TableRef> tables;
    std::vector<std::pair<size_t, size_t>> conditions;
    bool outer = false;
};

bool isJoinWord(const Token& k)
{
    return inList(k, {"INNER", "LEFT", "RIGHT", "FULL", "CROSS", "JOIN", "OUTER"});
}

// Reads a FROM-like source: table refs joined by JOIN … ON … or commas, in parentheses
// as the engine writes them. Returns false on anything else.
bool parseSource(const Tokens& t, size_t from, size_t to, Source& out)
{
    // i is shared with primary(), which reads one table, subquery or parenthesized source and
    // leaves i behind it. A false return can leave out partly filled, so its contents count only
    // after true.
    size_t i = from;
    auto primary = [&]() -> bool {
        if (i >= to)
            return false;
        if (t[i].isOp("(")) {
            const size_t close = matchingClose(t, i);
            if (close == None || close >= to)
                return false;
            if (isSubquery(t, i)) {
                // A subquery has no table name, so ref.table stays empty, and the DELETE and
                // UPDATE rewrites refuse it as their target over a join. An alias is required.
                TableRef ref{i, close + 1, {}, {}};
                i = close + 1;
                if (i < to && t[i].isWord("AS"))
                    ++i;
                if (i >= to || !t[i].isName() || isJoinWord(t[i]) || t[i].isWord("ON"))
                    return false;
                ref.key = t[i].key;
                ref.to = ++i;
                out.tables.push_back(std::move(ref));
                return true;
            }
            Source inner;
            if (!parseSource(t, i + 1, close, inner))
                return false;
            out.tables.insert(out.tables.end(), inner.tables.begin(), inner.tables.end());
            out.conditions.insert(out.conditions.end(), inner.conditions.begin(), inner.conditions.end());
            out.outer = out.outer || inner.outer;
            i = close + 1;
            return true;
        }
        if (!t[i].isName() || isClauseWord(t[i]))
            return false;
        TableRef ref{i, i, {}, {}};
        ref.table.push_back(t[i++]);
        while (i + 1 < to && t[i].isOp(".") && t[i + 1].isName()) {
            ref.table.push_back(t[i]);
            ref.table.push_back(t[i + 1]);
            i += 2;
        }
        ref.key = ref.table.back().key;
        if (i < to && t[i].isWord("AS"))
            ++i;
        // The alias may stand without AS, so words that continue the source, such as INNER or ON,
        // have to be ruled out before a name is taken as one.
        if (i < to && t[i].isName() && !isJoinWord(t[i]) && !t[i].isWord("ON") && !isClauseWord(t[i]))
            ref.key = t[i++].key;
        ref.to = i;
        out.tables.push_back(std::move(ref));
        return true;
    };
    if (!primary())
        return false;
    while (i < to) {
        if (t[i].isOp(",")) {
            ++i;
            if (!primary())
                return false;
            continue;
        }
        if (!isJoinWord(t[i]))
            return false;
        bool outerJoin = false, cross = false;
        while (i < to && isJoinWord(t[i]) && !t[i].isWord("JOIN")) {
            outerJoin = outerJoin || inList(t[i], {"LEFT", "RIGHT", "FULL", "OUTER"});
            cross = cross || t[i].isWord("CROSS");
            ++i;
        }
        if (i >= to || !t[i].isWord("JOIN"))
            return false;
        ++i;
        if (!primary())
            return false;
        out.outer = out.outer || outerJoin;
        if (cross)
            continue;
        if (i >= to || !t[i].isWord("ON"))
            return false;
        const size_t condStart = ++i;
        // The condition runs to the next join word or comma at this depth. A call of Left() inside
        // it is jet_left by now; otherwise it would be read as the start of a join.
        size_t condEnd = findAtDepth(t, condStart, to, [](const Token& k) { return isJoinWord(k) || k.isOp(","); });
        if (condEnd == None)
            condEnd = to;
        out.conditions.push_back({condStart, condEnd});
        i = condEnd;
    }
    return true;
}

size_t statementEnd(const Tokens& t)
{
    size_t end = findAtDepth(t, 0, t.size(), [](const Token& k) { return k.isOp(";"); });
    return end == None ? t.size() : end;
}

bool hasParam(const Tokens& t, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (t[i].kind == Kind::Param)
            return true;
    return false;
}

void append(Tokens& out, const Tokens& t, size_t from, size_t to, const char* firstWs = nullptr)
{
    for (size_t i = from; i < to; ++i) {
        out.push_back(t[i]);
        if (i == from && firstWs)
            out.back().ws = firstWs;
    }
}

// Builds rowid IN (SELECT target.rowid FROM source WHERE …). Source and condition are copied in
// their order, so their '?' keep their places. An empty where range leaves the WHERE out. A row
// that the join reaches several times counts once, since IN only asks for membership.
Tokens rowidSubquery(const Tokens& t, const Token& target, size_t sourceFrom, size_t sourceTo, size_t whereFrom, size_t whereTo)
{
    Tokens out{word("rowid"), word("IN"), op("("), word("SELECT", ""), target, op(".", ""), word("rowid", ""),
               word("FROM")};
    append(out, t, sourceFrom, sourceTo, " ");
    if (whereFrom < whereTo) {
        out.push_back(word("WHERE"));
        append(out, t, whereFrom, whereTo, " ");
    }
    out.push_back(op(")", ""));
    return out;
}

// DELETE t.* FROM … and DELETE * FROM …: SQLite names no columns; over a join the rows
// of t that the join reaches are taken by rowid.
void rewriteDelete(Tokens& t, std::string_view sql)
{
    const size_t end = statementEnd(t);
    const size_t from = findAtDepth(t, 1, end, [](const Token& k) { return k.isWord("FROM"); });
    if (from == None)
        return;
    // The position of FROM shows the form: 1 is DELETE FROM, 2 is DELETE * FROM, 4 is DELETE t.*
    // FROM. This counts on rewriteWords() having removed DISTINCTROW, which would shift it.
    std::optional<Token> target;
    if (from == 2 && t[1].isOp("*")) {
    } else if (from == 4 && t[1].isName() && t[2].isOp(".") && t[3].isOp("*")) {
        target = t[1];
    } else if (from != 1) {
        return;
    }
    const size_t where = findAtDepth(t, from + 1, end, [](const Token& k) { return k.isWord("WHERE"); });
    const size_t sourceEnd = where == None ? end : where;
    Source source;
    const bool parsed = parseSource(t, from + 1, sourceEnd, source);
    // Without a named target, or with one table, dropping the tokens between DELETE and FROM is
    // enough; for DELETE FROM that range is empty.
    if (!target || (parsed && source.tables.size() == 1)) {
        t.erase(t.begin() + 1, t.begin() + std::ptrdiff_t(from));
        return;
    }
    if (!parsed)
        syntaxError(QStringLiteral("Nie można odczytać źródła instrukcji DELETE."), sql);
    const auto ref = std::find_if(source.tables.begin(), source.tables.end(),
                                  [&](const TableRef& r) { return r.key == target->key; });
    if (ref == source.tables.end() || ref->table.empty())
        syntaxError(QStringLiteral("Określ tabelę zawierającą rekordy, które chcesz usunąć."), sql);
    // DELETE t.* FROM t INNER JOIN u ON t.id = u.id gives DELETE FROM t WHERE rowid IN (SELECT
    // t.rowid FROM t INNER JOIN u ON t.id = u.id). The outer statement takes the table's own name,
    // the subquery the name used in the source, which may be an alias.
    Tokens out{t[0], word("FROM")};
    append(out, ref->table, 0, ref->table.size(), " ");
    out.push_back(word("WHERE"));
    const Tokens sub = rowidSubquery(t, *target, from + 1, sourceEnd, where == None ? end : where + 1, end);
    out.insert(out.end(), sub.begin(), sub.end());
    append(out, t, end, t.size());
    t = std::move(out);
}

// UPDATE t SET t.c = … names the column alone in SQLite; UPDATE over a join updates the
// one table its SET names, the other tables joined through UPDATE … FROM.
void rewriteUpdate(Tokens& t, std::string_view sql)
{
    size_t end = statementEnd(t);
    const size_t set = findAtDepth(t, 1, end, [](const Token& k) { return k.isWord("SET"); });
    if (set == None)
        return;
    const size_t where = findAtDepth(t, set + 1, end, [](const Token& k) { return k.isWord("WHERE"); });
    size_t setEnd = where == None ? end : where;

    // The qualifier of each assignment's column, taken off.
    std::string qualifier;
    bool mixed = false, anyQualified = false;
    for (size_t i = set + 1; i < setEnd;) {
        // Matches qualifier, dot, column and = at the start of an assignment, so qualifiers on the
        // right-hand side stay. Erasing two tokens moves setEnd and end; set lies before them and
        // stays.
        if (i + 2 < setEnd && t[i].isName() && t[i + 1].isOp(".") && t[i + 2].isName() && i + 3 < setEnd && t[i + 3].isOp("=")) {
            if (anyQualified && qualifier != t[i].key)
                mixed = true;
            qualifier = t[i].key;
            anyQualified = true;
            t[i + 2].ws = t[i].ws;
            t.erase(t.begin() + std::ptrdiff_t(i), t.begin() + std::ptrdiff_t(i + 2));
            setEnd -= 2;
            end -= 2;
        }
        const size_t comma = findAtDepth(t, i, setEnd, [](const Token& k) { return k.isOp(","); });
        if (comma == None)
            break;
        i = comma + 1;
    }
    // where was found before the erasures; setEnd has followed them and now stands on the WHERE
    // token.
    const size_t whereAt = where == None ? None : setEnd;
    Source source;
    // An unreadable source is left to SQLite with the qualifiers already taken off. One table
    // needs no more than that either.
    if (!parseSource(t, 1, set, source))
        return;
    if (source.tables.size() == 1)
        return;
    if (!anyQualified || mixed)
        syntaxError(QStringLiteral("Instrukcja UPDATE ze złączeniem musi zmieniać kolumny jednej, wskazanej tabeli."), sql);
    const auto target = std::find_if(source.tables.begin(), source.tables.end(),
                                     [&](const TableRef& r) { return r.key == qualifier; });
    if (target == source.tables.end() || target->table.empty())
        syntaxError(QStringLiteral("Instrukcja UPDATE zmienia tabelę, której nie ma w złączeniu."), sql);
    // The ON conditions stand before SET in the source but after it in the result. With '?' in
    // both, the positional parameters would change places, so that mix is refused.
    bool joinParams = false;
    for (const auto& c : source.conditions)
        joinParams = joinParams || hasParam(t, c.first, c.second);
    if (joinParams && hasParam(t, set + 1, setEnd))
        syntaxError(QStringLiteral("Parametry w warunkach złączenia instrukcji UPDATE nie są obsługiwane."), sql);

    Tokens out{t[0]};
    append(out, t, target->from, target->to, " ");
    append(out, t, set, setEnd);
    const size_t condFrom = whereAt == None ? end : whereAt + 1;
    if (source.outer) {
        // Outer joins cannot be flattened: the target's rows are those the join reaches.
        out.push_back(word("WHERE"));
        // A range longer than the table's name means an alias, which is its last token. The
        // subquery must use it, since SQLite does not accept the table's name once it has an
        // alias.
        const Token key = target->to - target->from > target->table.size()
                              ? t[target->to - 1]
                              : target->table.back();
        const Tokens sub = rowidSubquery(t, key, 1, set, condFrom, end);
        out.insert(out.end(), sub.begin(), sub.end());
    } else {
        // An inner join is flattened: UPDATE a INNER JOIN b ON a.id = b.id SET a.x = b.y WHERE b.z
        // > 0 gives UPDATE a SET x = b.y FROM b WHERE (a.id = b.id) AND (b.z > 0). The target is
        // left out of FROM, where it would be joined a second time.
        bool first = true;
        for (const TableRef& r : source.tables) {
            if (&r == &*target)
                continue;
            out.push_back(first ? word("FROM") : op(",", ""));
            append(out, t, r.from, r.to, " ");
            first = false;
        }
        std::vector<std::pair<size_t, size_t>> conditions = source.conditions;
        if (condFrom < end)
            conditions.push_back({condFrom, end});
        // The parentheses keep an OR inside its own condition, as AND binds tighter.
        for (size_t n = 0; n < conditions.size(); ++n) {
            out.push_back(word(n == 0 ? "WHERE" : "AND"));
            out.push_back(op("("));
            append(out, t, conditions[n].first, conditions[n].second, "");
            out.push_back(op(")", ""));
        }
    }
    append(out, t, end, t.size());
    t = std::move(out);
}

std::string render(const Tokens& t)
{
    std::string out;
    for (const Token& k : t) {
        // A rewritten TRUE is one way to meet the case below: 5-TRUE holds a minus followed by -1
        // and comes out as 5- -1.
        std::string ws = k.ws;
        // Keep SQLite from reading "--" or "/*" as the start of a comment.
        if (ws.empty() && !out.empty() && !k.text.empty()
            && ((out.back() == '-' && k.text.front() == '-') || (out.back() == '/' && k.text.front() == '*')))
            ws = " ";
        out += ws;
        out += k.text;
    }
    return out;
}

bool startsWithWord(std::string_view sql, std::string_view w)
{
    // w must be given in upper case, as only the text is converted. The character after the word
    // is checked too, so ALTERED does not count as ALTER.
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    if (sql.size() - i < w.size() || upperAscii(sql.substr(i, w.size())) != w)
        return false;
    return i + w.size() == sql.size() || !isWordChar(static_cast<unsigned char>(sql[i + w.size()]));
}

bool isCaretOp(const Token& k) { return k.isOp("^"); }
bool isBackslashOp(const Token& k) { return k.isOp("\\"); }
bool isModWord(const Token& k) { return k.isWord("MOD"); }

}  // namespace

std::string translate(QStringView jetSql)
{
    // sql is a view into utf8, so utf8 has to live as long as the steps below use it.
    const QByteArray utf8 = jetSql.toUtf8();
    const std::string_view sql(utf8.constData(), size_t(utf8.size()));
    // The catalogue carries out ALTER TABLE itself; the text stays as written.
    if (startsWithWord(sql, "ALTER"))
        return std::string(sql);

    Tokens t;
    lex(sql, sql, t);
    // The word step goes first: it gives Left( and Right( names that no longer look like join
    // words, and removes DISTINCTROW, which would hide a TOP. Aliases are expanded before the
    // operators, so that the copied expressions are rewritten like the rest. DELETE and UPDATE
    // come last and move tokens that are already translated.
    rewriteWords(t);
    rewriteSelects(t, sql);
    rewriteDivision(t);
    rewriteBinary(t, sql, isCaretOp, 1, "jet_pow");
    rewriteBinary(t, sql, isBackslashOp, 4, "jet_idiv");
    rewriteBinary(t, sql, isModWord, 5, "jet_mod");
    rewriteConcatenation(t, sql);
    if (!t.empty() && t[0].isWord("DELETE"))
        rewriteDelete(t, sql);
    else if (!t.empty() && t[0].isWord("UPDATE"))
        rewriteUpdate(t, sql);
    return render(t);
}

}  // namespace db::jet
