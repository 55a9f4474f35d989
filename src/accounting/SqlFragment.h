#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>

// The configuration holds SQL pieces (an extra grouping expression, an extra condition)
// that the user typed. They are never run as typed: only a small grammar is accepted —
// the source table's columns, literals, comparison and arithmetic operators, AND/OR/NOT,
// IS [NOT] NULL, IN, BETWEEN, LIKE, parentheses and a few text functions. Text literals
// leave the text and travel as bound parameters, and so do numbers for the InterBase database;
// in the Jet dialect a number (digits and one point) stays written out, so that beside an
// amount it is reckoned in złoty. Columns come back bracketed.
// Nothing else (a second statement, a comment, a subquery, another table) passes.
namespace SqlFragment {

struct Checked {
    bool ok = false;
    QString sql;          // the rewritten fragment, texts as '?'
    db::Params params;    // in the order of their '?'
    QStringList columns;  // the columns it names
    QString error;        // why it was refused, in Polish
};

// Where the fragment runs: the Jet dialect of data.dat (its text functions and the "&" text
// join) or the InterBase database, which knows only its own functions and takes a text in
// double quotes for a name.
enum class Dialect { Jet, Firebird };

// `columns`: the names the fragment may use (matched whatever their case).
Checked check(const QString& fragment, const QStringList& columns, Dialect dialect);

}  // namespace SqlFragment
