#pragma once

#include <QString>

struct AppState;

// The switch of the program to the data.dat and docs.dat of another folder: closes the
// windows, reconnects, remembers the folder for the next start, upgrades the new file and
// reloads the dictionaries and report settings from it. A folder whose files cannot be
// used leaves the program on the files it had, and says so.
class DataFolder {
public:
    static inline const QString SuccessText = QStringLiteral("Operacja zakończona pomyślnie");
    static inline const QString FailureText = QStringLiteral(
        "Przyłączenie do nowej bazy danych nie powiodło się. Sprawdź ściżkę i spróbuj ponownie. "
        "Ustawienia nie zostaną zapisane");
    static inline const QString KeptText =
        QStringLiteral("Ustawienia nie zostaną zapisane; program pozostaje przy dotychczasowej bazie danych.");

    explicit DataFolder(AppState& app) : app_(app) {}

    // The folder of the data file in use, up to and including its last separator.
    QString currentFolder() const;
    // The folder with a separator at its end.
    static QString withSeparator(const QString& folder);

    // Shows the success or the failure message; true on success.
    bool change(const QString& folder);

private:
    // Opens both files on the state's connections and checks that each is the kind of
    // file it must be; throws when one is not.
    void connect(const QString& dataPath, const QString& docsPath);
    // Why the files cannot be used (not this program's, damaged, not writable, or not
    // found), empty when they can: both opened on their own and looked at, the program's
    // connections untouched.
    static QString problemOf(const QString& dataPath, const QString& docsPath);
    void reload();

    AppState& app_;
};
