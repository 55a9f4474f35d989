#pragma once

#include <QString>

struct AppState;

// The InterBase connection dialog's rules apart from its window: its four boxes filled
// from a connection text, the text built back, and the test of a real connection.
namespace InterBaseSetup {

inline const QString DefaultUser = QStringLiteral("sysdba");

struct Boxes {
    QString host;
    QString file;
    QString user;
    QString password;  // the password itself, never the protected form
};

// Fewer than two ";" parts: the default user and password, no server and no file.
// Otherwise each known key fills its box (a later one wins) and a protected password is
// turned back.
Boxes load(AppState& app, const QString& conStr);

// "Provider=IbOleDb;Location=…;Data Source=…;User id=…;password=" + passwordValue.
QString connectionText(const Boxes& b, const QString& passwordValue);

// A ";" in the server, file or user box would cut the text; the message that refuses it,
// or empty. (The password may hold one: its protected form has none.)
QString refusal(const Boxes& b);

struct Tested {
    QString failure;    // the error's description; empty when the connection opened
    QString condition;  // why the typed condition cannot run there; empty when it can (or none)
};

// Opens and drops a connection with the password itself. A typed extra condition is then
// checked as the work-table fill checks it, against the book's columns on that connection.
Tested test(const Boxes& b, const QString& condition = QString());

}  // namespace InterBaseSetup
