#include "library/ErrorDialog.h"

#include "platform/db/DbError.h"
#include "platform/ui/Ui.h"

#include <cstdlib>
#include <exception>

namespace {

const QString LostConnectionQuestion =
    QStringLiteral("Wystąpił problem z połączeniem. Czy ponowić probę otwarcia połączenia?");

// Judged on the error at hand alone: an earlier failure's native error must not turn
// every later error into a lost connection.
bool connectionLost(const errortrap::ErrorInfo& e)
{
    return e.nativeError == db::native::Lost || e.nativeError == db::native::Unreadable;
}

// A reopen that finds no file meets the connection still lost (a share that has not come
// back), so the user is asked again rather than left with a closed connection, on which
// every later statement would fail with an ordinary error and never offer the reopen.
bool reopenStillLost(const errortrap::ErrorInfo& e)
{
    return connectionLost(e) || e.number == db::err::FileNotFound;
}

// The engine's own texts are English and end up in the dialog as they come; ours are Polish.
bool fromTheEngine(const errortrap::ErrorInfo& e)
{
    if (e.nativeError == 0 || e.description.isEmpty())
        return false;
    for (const QChar c : e.description)
        if (c.unicode() > 127)
            return false;
    return true;
}

QString whatFailed(const errortrap::ErrorInfo& e)
{
    if ((e.nativeError & 0xff) == 13)  // the engine's "database or disk is full"
        return QStringLiteral("Na dysku z bazą danych zabrakło miejsca; zmiany nie zostały zapisane.");
    switch (e.number) {
    case db::err::NoSuchTable:
    case db::err::NoSuchField:
        return QStringLiteral("W pliku bazy danych brak tabeli lub pola, których program potrzebuje: "
                              "to nie jest plik tego programu albo jest niekompletny.");
    case db::err::NotADatabase:
        return QStringLiteral("Plik bazy danych jest uszkodzony albo nie jest plikiem bazy danych.");
    case db::err::Locked:
        return QStringLiteral("Baza danych była zajęta przez innego użytkownika dłużej, niż program może czekać; "
                              "zmiany nie zostały zapisane.");
    case db::err::ReadOnly:
        return QStringLiteral("Nie można zapisać zmian: plik bazy danych lub jego folder jest tylko do odczytu.");
    case db::err::DiskOrNetwork:
        return QStringLiteral("Błąd odczytu lub zapisu pliku bazy danych (dysk lub sieć).");
    case db::err::Duplicate:
        return QStringLiteral("Taki wpis już jest w bazie danych.");
    case db::err::Required:
        return QStringLiteral("Brak wartości, która jest wymagana.");
    case db::err::RelatedRecord:
        return QStringLiteral("Wpis jest powiązany z innymi danymi.");
    default:
        return QStringLiteral("Operacja na bazie danych nie powiodła się.");
    }
}

// A Polish sentence of what failed, the engine's text after it.
QString described(const errortrap::ErrorInfo& e)
{
    return fromTheEngine(e) ? whatFailed(e) + QStringLiteral(" (") + e.description + u')' : e.description;
}

}  // namespace

ErrorDialog::ErrorDialog(AppState& app, std::function<void()> quit)
    : app_(app), quit_(std::move(quit))
{
    if (!quit_)
        quit_ = [] { std::_Exit(EXIT_SUCCESS); };
}

ErrorDialog::~ErrorDialog()
{
    if (installed_)
        errortrap::setDialog(nullptr);
}

void ErrorDialog::install()
{
    errortrap::setDialog([this](const errortrap::ErrorInfo& e) { return (*this)(e); });
    installed_ = true;
}

int ErrorDialog::operator()(const errortrap::ErrorInfo& error)
{
    errortrap::ErrorInfo e = error;
    for (bool lost = connectionLost(e); lost; lost = reopenStillLost(e)) {
        if (ui::msgBox(LostConnectionQuestion, ui::Buttons::YesNo) != ui::Answer::Yes) {
            quit_();
            return errortrap::LeaveProcedure;
        }
        if (reopenDataConnection(e))
            return errortrap::Retry;
    }

    ++counter_;
    QString text = QStringLiteral("Wystąpił nieoczekiwany błąd, numer: ") + QString::number(e.number)
                   + QStringLiteral("\r\n") + QStringLiteral("Opis błędu:") + described(e);
    if (counter_ == 4) {
        text += QStringLiteral(" ,procedura:") + e.procedure + QStringLiteral(", linia:") + QString::number(e.line);
        counter_ = 0;
    }
    switch (ui::msgBox(text, ui::Buttons::AbortRetryIgnore, ui::Icon::Critical)) {
    case ui::Answer::Retry: return errortrap::Retry;
    case ui::Answer::Ignore: return errortrap::Next;
    default: return errortrap::LeaveProcedure;
    }
}

// On failure e becomes the reopen's own error, which decides whether to ask again.
bool ErrorDialog::reopenDataConnection(errortrap::ErrorInfo& e)
{
    try {
        if (app_.dataConnection)
            app_.dataConnection->closeIfOpen();
    } catch (const std::exception&) {
        // Closing a connection whose file is gone may fail; the new one replaces it anyway.
    }
    retired_.push_back(std::move(app_.dataConnection));
    app_.dataConnection = std::make_unique<db::Connection>();
    try {
        app_.dataConnection->open(app_.dataConnectionString);
        return true;
    } catch (...) {
        const errortrap::ErrorInfo reopen = errortrap::describeCurrentException("", "", 0);
        e.number = reopen.number;
        e.nativeError = reopen.nativeError;
        e.description = reopen.description;
        return false;
    }
}
