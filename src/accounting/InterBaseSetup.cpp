/*
 * Moves connection settings between the stored text and the dialog's boxes, and tries them on a
 * real server. load decrypts the password, while connectionText writes the value it is given, so
 * the caller protects the password first. refusal belongs before connectionText, which escapes
 * nothing.
 */
#include "accounting/InterBaseSetup.h"

#include "accounting/InterBaseLink.h"
#include "accounting/SqlFragment.h"
#include "platform/interbase/IbConnection.h"

#include <QStringList>

namespace InterBaseSetup {

Boxes load(AppState& app, const QString& conStr)
{
    Boxes b;
    // A text with no ";" splits into one part, and so does an empty one; both get the defaults.
    if (conStr.split(u';').size() < 2) {
        b.user = DefaultUser;
        b.password = InterBaseLink::defaultPassword();
        return b;
    }
    const InterBaseLink::Parts parts = InterBaseLink::parse(conStr);
    b.host = parts.location;
    b.file = parts.dataSource;
    b.user = parts.user;
    b.password = InterBaseLink::unprotectPassword(app, parts.password);
    return b;
}

QString connectionText(const Boxes& b, const QString& passwordValue)
{
    return QStringLiteral("Provider=IbOleDb;Location=") + b.host + QStringLiteral(";Data Source=") + b.file +
           QStringLiteral(";User id=") + b.user + QStringLiteral(";password=") + passwordValue;
}

QString refusal(const Boxes& b)
{
    if (b.host.contains(u';') || b.file.contains(u';') || b.user.contains(u';'))
        return QStringLiteral("Nazwa serwera, plik bazy danych i użytkownik nie mogą zawierać znaku \";\". "
                              "Popraw parametry połączenia.");
    return {};
}

Tested test(const Boxes& b, const QString& condition)
{
    Tested t;
    try {
        ib::Connection c;
        c.open(InterBaseLink::databaseName({b.host, b.file, b.user, b.password}), b.user, b.password);
        if (!condition.trimmed().isEmpty()) {
            // The columns come from the connection just opened, so the condition is judged against
            // that database's own table.
            const SqlFragment::Checked checked =
                SqlFragment::check(condition, InterBaseLink::bookColumns(c), SqlFragment::Dialect::Firebird);
            if (!checked.ok)
                t.condition = checked.error;
        }
        c.close();
    } catch (const ib::Error& e) {
        // An empty failure means success, so an error without a message still needs some text.
        t.failure = e.message().isEmpty() ? QStringLiteral("nieznany błąd") : e.message();
    } catch (const std::exception& e) {
        t.failure = QString::fromLocal8Bit(e.what());
    }
    return t;
}

}  // namespace InterBaseSetup
