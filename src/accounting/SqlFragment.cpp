/*
 * Checks a typed SQL condition and rewrites it in one pass from left to right, copying only pieces
 * it recognises. Names are matched against fixed lists and the caller's columns, and values are
 * moved into parameters as far as the dialect allows. A parameter is added together with its "?",
 * so their orders agree. The first unknown piece ends the pass with a message. Pieces and brackets
 * are tested, not the grammar, which is left to the engine.
 */
#include "accounting/SqlFragment.h"

#include "platform/db/Currency.h"

namespace SqlFragment {

namespace {

// Tested before functions and columns, so a column with one of these names would be read as the
// keyword.
const QStringList Keywords = {QStringLiteral("AND"), QStringLiteral("OR"),   QStringLiteral("NOT"),
                              QStringLiteral("IS"),  QStringLiteral("NULL"), QStringLiteral("IN"),
                              QStringLiteral("BETWEEN"), QStringLiteral("LIKE")};

const QStringList JetFunctions = {QStringLiteral("Mid"),   QStringLiteral("Left"),  QStringLiteral("Right"),
                                  QStringLiteral("Trim"),  QStringLiteral("LTrim"), QStringLiteral("RTrim"),
                                  QStringLiteral("UCase"), QStringLiteral("LCase"), QStringLiteral("Upper"),
                                  QStringLiteral("Lower"), QStringLiteral("Len"),   QStringLiteral("Nz"),
                                  QStringLiteral("CStr"),  QStringLiteral("InStr"), QStringLiteral("Substring")};
// Those the server has under the same name and with the same arguments (its SUBSTRING
// takes FROM and FOR, not commas).
const QStringList FirebirdFunctions = {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Trim"),
                                       QStringLiteral("Upper"), QStringLiteral("Lower")};

// Starts from a new Checked, so a refusal carries only its message and none of the half-built SQL
// or parameters.
Checked refuse(const QString& why)
{
    Checked c;
    c.error = why;
    return c;
}

// Letters are those of Unicode, so names with Polish letters are read whole.
bool isIdentStart(QChar ch) { return ch.isLetter() || ch == u'_'; }
bool isIdentPart(QChar ch) { return ch.isLetterOrNumber() || ch == u'_'; }

}  // namespace

// With columns KONTO and ROK, the Firebird fragment "konto = '401' and rok > 5" becomes "KONTO = ?
// AND ROK > ?" with the text 401 and the number 5 as parameters. For Jet the 5 stays in the SQL
// and only the text is bound.
Checked check(const QString& fragment, const QStringList& columns, Dialect dialect)
{
    const bool jet = dialect == Dialect::Jet;
    const QStringList& functions = jet ? JetFunctions : FirebirdFunctions;
    Checked out;
    QString sql;
    int depth = 0;
    bool expectFunctionParen = false;
    const qsizetype n = fragment.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = fragment[i];
        // Tabs and line breaks become plain blanks, one for each character.
        if (ch.isSpace()) {
            sql += u' ';
            ++i;
            continue;
        }
        if (expectFunctionParen && ch != u'(')
            return refuse(QStringLiteral("Po nazwie funkcji musi wystąpić nawias."));
        if (ch == u'"' && !jet)
            return refuse(QStringLiteral("Tekst w warunku należy ująć w apostrofy ('...'), nie w cudzysłów."));
        if (ch == u'\'' || ch == u'"') {
            QString literal;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                // A doubled quote stands for one quote inside the text: 'a''b' is read as a'b. The
                // other kind of quote is an ordinary character here.
                if (fragment[j] == ch) {
                    if (j + 1 < n && fragment[j + 1] == ch) {
                        literal += ch;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                literal += fragment[j++];
            }
            if (!closed)
                return refuse(QStringLiteral("Niezamknięty tekst w wyrażeniu."));
            // The text itself goes to the parameters, so nothing inside it can be read as SQL.
            sql += u'?';
            out.params.push_back(literal);
            i = j + 1;
            continue;
        }
        if (ch.isDigit()) {
            qsizetype j = i;
            while (j < n && (fragment[j].isDigit() || fragment[j] == u'.'))
                ++j;
            // Without this, "12ab" would be split into the number 12 and the name ab.
            if (j < n && isIdentPart(fragment[j]))
                return refuse(QStringLiteral("Niepoprawna liczba w wyrażeniu."));
            const QString number = fragment.mid(i, j - i);
            if (jet) {
                // Written out, digits and at most one point: the translation reckons it beside an
                // amount as the engine does (KWOTA_WN + 1 adds one złoty), which a bound number
                // could not tell.
                if (number.count(u'.') > 1 || number.endsWith(u'.'))
                    return refuse(QStringLiteral("Niepoprawna liczba w wyrażeniu."));
                sql += number;
                i = j;
                continue;
            }
            // "401" is bound as an integer. "1.5" is not whole, so it must first be readable as a
            // Currency and is then bound as a double; a whole number too large for 64 bits takes
            // the same second path.
            bool whole = false;
            const qlonglong v = number.toLongLong(&whole);
            if (whole) {
                out.params.push_back(std::int64_t(v));
            } else {
                const auto c = Currency::parse(number);
                if (!c)
                    return refuse(QStringLiteral("Niepoprawna liczba w wyrażeniu."));
                out.params.push_back(number.toDouble());
            }
            sql += u'?';
            i = j;
            continue;
        }
        if (isIdentStart(ch)) {
            qsizetype j = i;
            while (j < n && isIdentPart(fragment[j]))
                ++j;
            const QString word = fragment.mid(i, j - i);
            i = j;
            bool known = false;
            // Keywords come before the look for a bracket: "IN (" or "AND (" would otherwise be
            // refused as an unknown function.
            for (const QString& k : Keywords)
                if (k.compare(word, Qt::CaseInsensitive) == 0) {
                    sql += k;
                    known = true;
                    break;
                }
            if (known)
                continue;
            // Looks past blanks without moving i, so "Left (" counts as a function too and the
            // main loop still copies the blanks. Any other word before a bracket is refused, a
            // column name included.
            qsizetype k = i;
            while (k < n && fragment[k].isSpace())
                ++k;
            if (k < n && fragment[k] == u'(') {
                for (const QString& f : functions)
                    if (f.compare(word, Qt::CaseInsensitive) == 0) {
                        sql += f;
                        known = true;
                        break;
                    }
                if (!known && jet)
                    return refuse(QStringLiteral("Niedozwolona funkcja %1 w wyrażeniu.").arg(word));
                if (!known)
                    return refuse(QStringLiteral("Niedozwolona funkcja %1 w wyrażeniu (w bazie InterBase można użyć "
                                                 "funkcji: %2).")
                                      .arg(word, functions.join(QStringLiteral(", "))));
                expectFunctionParen = true;
                continue;
            }
            for (const QString& c : columns)
                if (c.compare(word, Qt::CaseInsensitive) == 0) {
                    // The caller's spelling of the column is written, not the typed one, and each
                    // column is listed once however often it is used.
                    sql += c;
                    if (!out.columns.contains(c))
                        out.columns << c;
                    known = true;
                    break;
                }
            if (!known)
                return refuse(QStringLiteral("Nieznane pole %1 w wyrażeniu.").arg(word));
            continue;
        }
        // Operators and punctuation.
        static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                            QStringLiteral("!=")};
        // "-", "/" and "*" are allowed singly, so the pairs that open a comment must be caught
        // before the switch, or the rest of the statement would be cut off. "5 - -3" passes, as
        // its blank is kept; "5--3" is refused.
        const QString two = fragment.mid(i, 2);
        if (two == QStringLiteral("--") || two == QStringLiteral("/*") || two == QStringLiteral("||"))
            return refuse(QStringLiteral("Niedozwolony znak w wyrażeniu: %1").arg(two));
        if (twoChar.contains(two)) {
            sql += two == QStringLiteral("!=") ? QStringLiteral("<>") : two;
            i += 2;
            continue;
        }
        switch (ch.unicode()) {
        case '(':
            ++depth;
            expectFunctionParen = false;
            break;
        case ')':
            // The count may not go below zero even for a moment: ") or (" balances at the end, but
            // its first bracket would close one the caller has put round the condition.
            if (--depth < 0)
                return refuse(QStringLiteral("Niezrównoważone nawiasy w wyrażeniu."));
            break;
        case '=':
        case '<':
        case '>':
        case '+':
        case '-':
        case '*':
        case '/':
        case ',':
            break;
        // Jet joins texts with "&"; for Firebird it falls through to the refusal.
        case '&':
            if (jet)
                break;
            [[fallthrough]];
        // This also stops a typed "?", which would upset the match between marks and parameters,
        // and ";", which would end the statement.
        default:
            return refuse(QStringLiteral("Niedozwolony znak w wyrażeniu: %1").arg(ch));
        }
        sql += ch;
        ++i;
    }
    if (depth != 0)
        return refuse(QStringLiteral("Niezrównoważone nawiasy w wyrażeniu."));
    if (expectFunctionParen)
        return refuse(QStringLiteral("Po nazwie funkcji musi wystąpić nawias."));
    // An empty fragment, or one of blanks only, passes the loop without a refusal and is caught
    // here.
    out.sql = sql.trimmed();
    if (out.sql.isEmpty())
        return refuse(QStringLiteral("Puste wyrażenie."));
    out.ok = true;
    return out;
}

}  // namespace SqlFragment
