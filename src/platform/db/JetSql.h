#pragma once

#include <QString>
#include <QStringView>
#include <string>

struct sqlite3;

// The Jet dialect front end: the program writes Jet SQL and SQLite runs it.
namespace db::jet {

// Translates one Jet statement into SQLite text. Throws DbError(err::Syntax) on text it
// cannot read. Pure: the same input always gives the same output (the caller caches it).
std::string translate(QStringView jetSql);

// Registers on a connection what translated statements call: the exact Sum, IsNull, Nz,
// Mid, Left, Right, Len, InStr, UCase, LCase, Date, Now, Year, Month, Day, DateSerial,
// DatePart, CStr, CLng, CInt, CDbl, CCur, Int, Fix, Val, jet_cat (the & operator),
// and the "POLISH" collation that text columns are declared with.
void registerFunctions(sqlite3* db);

// Polish order, case-insensitive: a ą b c ć … l ł … z ź ż. Equal letters of other case
// compare equal; the tie is broken by nothing (as the engine's text comparison).
int comparePolish(QStringView a, QStringView b);
int comparePolishUtf8(const char* a, int aLen, const char* b, int bLen);

}  // namespace db::jet
