#pragma once

#include <QString>

struct AppState;

// The main window's "Defragmentacja bazy danych": empties the work tables of every
// session and compacts both data files, once it is sure that no other copy of the program
// has either of them open.
class CompactCommand {
public:
    static inline const QString ExclusiveText = QStringLiteral(
        "Próba otwarcia bazy danych w trybie wyłączności nie powiodła się.\r\n"
        "Podczas defragmentacji bazy danych, żaden użytkownik, prócz administratora nie może korzystać z programu");
    static inline const QString SuccessText = QStringLiteral("Defragmentacja bazy danych zakończyła się pomyślnie");

    explicit CompactCommand(AppState& app) : app_(app) {}

    // Closes every child window first; both connections are open again at the end.
    void mnu_compactDatabase_Click();

private:
    AppState& app_;
};
