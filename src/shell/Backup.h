#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QWidget;
namespace errortrap {
class Procedure;
}
struct AppState;
struct ownerRecord;

// The backup of both data files into one password-protected archive, written into a
// folder that the user chooses; the restore reads it back.
class Backup {
public:
    static inline const QString Marker = QStringLiteral("Wintaro2002Backup");
    // The registry value holding the installation's archive password, the same for
    // writing and reading backups; when it is not set the program's default applies.
    static inline const QString PasswordValue = QStringLiteral("backupPassword");
    static inline const QString LastPathValue = QStringLiteral("lastBackupPath");
    // The archive folder of a backup under way, so that the next start can clear what a
    // killed one left there.
    static inline const QString PendingFolderValue = QStringLiteral("backupInProgressFolder");
    // The work folders: the unencrypted copies in the per-user folder, the archive being
    // written in the archive folder.
    static inline const QString SnapshotPrefix = QStringLiteral("kopia");
    static inline const QString StagingPrefix = QStringLiteral(".kopia");
    // What earlier versions left: the copies in a snapshot folder without a lock, and the
    // half-written archive of the zip library beside the archive.
    static inline const QStringList SnapshotFiles = {QStringLiteral("(data|docs)\\.dat(-journal)?")};
    static inline const QString PartialArchive = QStringLiteral("[0-9]{6}wt\\.zip\\.[A-Za-z0-9]{6}");

    static inline const QString CompactQuestion = QStringLiteral(
        "Przed zrobieniem kopii zapasowej zalecana jest defragmentacja bazy danych\r\nCzy chcesz zdefragmentować bazę?");
    static inline const QString PickerCaption = QStringLiteral("Wskaż ścieżkę, gdzie ma być zapisany plik kopii zapasowej");
    static inline const QString FailureText = QStringLiteral(
        "Operacja tworzenia kopii zakończyła się niepowodzeniem. Upewnij się, że wprowadzona ścieżka jest poprawna, "
        "na dysku przeznaczenia jest wystarczająca ilość wolnego miejsca oraz że inni użytkownicy nie korzystają z bazy");
    static inline const QString SuccessText = QStringLiteral("Kopia została stworzona\r\nZapisany plik kopii to:");

    // Shows the folder picker with a caption and a preset folder; returns the folder
    // chosen (ending in a separator) or "" when the user cancelled.
    using FolderPicker = std::function<QString(const QString& caption, const QString& startFolder)>;

    // callerForm: the window the picker belongs to (the main window).
    explicit Backup(AppState& app, QWidget* callerForm = nullptr);

    // The main window's "Tworzenie kopii zapasowej".
    void mnu_backup_Click();

    // The archive's file name for a day: two-digit year, day, month, "wt.zip".
    static QString archiveName(const QDate& day);
    static QString archiveComment(const ownerRecord& owner, const QDate& day);
    // The password setting, or its default. Never shown or logged.
    static QString archivePassword();
    // What the zip library of earlier versions left of an archive it was writing there.
    static void removePartialArchives(const QString& folder);

    // Writes both files, as one consistent state each, into the archive; returns the zip
    // result code (0 = success). The connections stay open throughout.
    int writeArchive(const QString& archivePath, const QString& comment) const;

    FolderPicker pickFolder;  // the program's folder picker (frmPath) unless replaced

private:
    void compactFirst(errortrap::Procedure& proc);
    int writeStaged(const QString& archivePath, const QString& comment) const;
    QString snapshotBase() const;

    AppState& app_;
    QWidget* callerForm_;
};
