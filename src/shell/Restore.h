#pragma once

#include <QString>
#include <QStringList>
#include <array>

struct AppState;
namespace errortrap {
class Procedure;
}

// Replaces both data files by those of a backup archive. Nothing is replaced until both
// files of the archive have been extracted whole and found to be databases of this
// program, and only while no other connection, here or in another copy of the program,
// has the current files open. Any failure leaves the program on the files it had, and a
// restore killed half-way is finished or undone at the next start (RestoreJournal).
class Restore {
public:
    static inline const QString DialogCaption = QStringLiteral("Wskaż plik, z którego ma być odtworzona baza");
    static inline const QString DialogFilter =
        QStringLiteral("Pliki kopii zapasowych Wintaro 4.0 (*wt.zip);;Wszystkie pliki (*.*)");
    static inline const QString NotABackupQuestion = QStringLiteral(
        "Wskazane archiwum nie zawiera plików bazy danych programu Wintaro 4.0\r\nCzy chcesz wskazać inny plik?");
    static inline const QString ConfirmDate = QStringLiteral("Wybrany plik zawiera archiwum programu Wintaro 2002, baza z dnia: ");
    static inline const QString ConfirmOwner = QStringLiteral("Właścicielem danych jest: ");
    static inline const QString ExtractionFailed = QStringLiteral("Operacja rozpakowania pliku nie powiodła się");
    static inline const QString LockedText =
        QStringLiteral("Odtworzenie bazy danych nie powiodło się. Jeden lub więcej plików bazy jest zablokowany");
    static inline const QString NotOpenedText = QStringLiteral(
        "Odtworzenie bazy danych nie powiodło się. Odtworzonych plików nie można otworzyć; program pracuje na "
        "dotychczasowych plikach bazy.");
    static inline const QString SuccessText = QStringLiteral("Odtworzenie bazy przebiegło pomyślnie");
    // The work folder beside the data that the archive is extracted into.
    static inline const QString WorkPrefix = QStringLiteral("restore");
    // What the extraction of an earlier version left in it (see WorkFolder::removeAbandoned).
    static inline const QStringList WorkFiles = {QStringLiteral("data\\.dat"), QStringLiteral("docs\\.dat"),
                                                 QStringLiteral("\\.zip[A-Za-z0-9]{6}")};

    explicit Restore(AppState& app) : app_(app) {}

    // The main window's "Odtwarzanie danych z kopii".
    void mnu_restore_Click();

    // The safety copy of a data file: "data.dat" gives "data.res".
    static QString safetyCopyOf(const QString& path);

private:
    enum class Next { Restore, ChooseAgain, End };

    // The archive chosen and confirmed, or "" when the user gave up.
    QString chooseArchive(errortrap::Procedure& proc, std::array<QString, 2>& entryNames);
    Next confirm(const QString& comment);
    // Puts the extracted files in place of the current ones; true on success. The user
    // has been told of a failure.
    bool replaceFiles(errortrap::Procedure& proc, const QString& workFolder, const std::array<QString, 2>& incoming);
    // Keeps each current file under its safety copy's name, the file itself staying in
    // place; false, with no copy left behind, when one cannot be made.
    bool changeFileNames(const QString& workFolder);
    void reconnect();
    void reload(errortrap::Procedure& proc);

    AppState& app_;
};
