#include "accounting/InterBaseSetup.h"

#include "accounting/InterBaseLink.h"
#include "platform/interbase/IbConnection.h"

#include <QStringList>

namespace InterBaseSetup {

Boxes load(AppState& app, const QString& conStr)
{
    Boxes b;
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

QString test(const Boxes& b)
{
    try {
        ib::Connection c;
        c.open(InterBaseLink::databaseName({b.host, b.file, b.user, b.password}), b.user, b.password);
        c.close();
        return {};
    } catch (const ib::Error& e) {
        return e.message().isEmpty() ? QStringLiteral("nieznany błąd") : e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

}  // namespace InterBaseSetup
