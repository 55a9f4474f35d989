#pragma once

#include <QString>
#include <QStringList>

struct AppState;
namespace ib {
class Connection;
}

// The InterBase connection text of the accounting link and the password it carries.
namespace InterBaseLink {

// The password at rest: AES-256-GCM under a key kept in data.dat (properties row
// "InterBasePasswordKey", made at first use), written "ibp1:" + base64url without ";".
// Every copy of the program on the same data.dat turns it back. This keeps the password
// off screens and listings, not from whoever holds data.dat.
QString protectPassword(AppState& app, const QString& password);
// The password itself; a value not in the protected form is a password in clear, used as
// it is.
QString unprotectPassword(AppState& app, const QString& value);
bool isProtected(const QString& value);

// The default password of a new connection (a setting; "pendolari" until it is changed).
QString defaultPassword();

struct Parts {
    QString location;    // the server, empty: the file is opened locally
    QString dataSource;  // the database file as the server sees it
    QString user;
    QString password;    // as stored: possibly protected
};

// "Provider=IbOleDb;Location=…;Data Source=…;User id=…;password=…": keys in any case, values
// without surrounding blanks; a later key overrides an earlier one.
Parts parse(const QString& connectionText);
// The database name the client library opens: the file, or "Location:Data Source".
QString databaseName(const Parts& parts);

// The columns of the book of entries (b_ksiega) as the server names them; none when the
// database has no such table.
QStringList bookColumns(ib::Connection& ib);

}  // namespace InterBaseLink
