#pragma once

#include <QString>
#include <QStringView>
#include <string>

struct sqlite3;

// The Jet dialect front end: the program writes Jet SQL and SQLite runs it.
namespace db::jet {

// Translates one Jet statement into SQLite text. Throws DbError(err::Syntax) on text it
// cannot read. Pure: the same input always gives the same output (the caller caches it).
// Rewrites: #date# literals to day numbers; "text" to 'text'; [t.c] to [t].[c]; True/False
// to -1/0; & to jet_cat(); / to floating division; \, Mod and ^ to jet_idiv/jet_mod/
// jet_pow; IsNull( Left( Right( to jet_isnull( jet_left( jet_right(; DISTINCTROW dropped;
// TOP n to LIMIT n; [SELECT …]. AS x to (SELECT …) AS x; an alias of the SELECT list used
// by another of its expressions to that expression; DELETE t.* / DELETE * to DELETE, over
// a join by rowid; UPDATE t SET t.c to SET c, over a join to UPDATE … FROM (outer joins by
// rowid). ALTER TABLE statements come back unchanged. '?' parameters pass through.
// Comparisons used as values still give 1 for true, not the engine's -1.
std::string translate(QStringView jetSql);

// Registers on a connection what translated statements call: the exact Sum (replacing
// SQLite's sum), IsNull, Nz, Mid, jet_left, jet_right, Len, InStr, UCase, LCase, Date, Now,
// Year, Month, Day, DateSerial, DatePart, Format, CStr, CLng, CInt, CDbl, CCur, Int, Fix,
// Val, the aggregates Var, First and Last, jet_cat (the & operator), jet_idiv, jet_mod,
// jet_pow, a like() with the engine's case-insensitive Polish matching and [..] classes,
// and the "POLISH" collation that text columns are declared with.
void registerFunctions(sqlite3* db);

// Polish order, case-insensitive: blanks and punctuation, digits, then a ą b c ć … l ł … z ź ż.
// Letters differing only in case compare equal; other accented letters (é, ü) sort beside
// their base letter and differ from it only when everything else is equal.
int comparePolish(QStringView a, QStringView b);
int comparePolishUtf8(const char* a, int aLen, const char* b, int bLen);

}  // namespace db::jet
