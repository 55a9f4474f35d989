#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

// The update component. The program creates one for each check or command, calls it in
// a fixed order and listens to its three events; releasing it ends the use.
class refreshKit : public QObject {
    Q_OBJECT
public:
    explicit refreshKit(QObject* parent = nullptr) : QObject(parent) {}

    virtual void setProgramFolder(const QString& folder) = 0;
    virtual void setUpdateDatabasePath(const QString& path) = 0;
    // False when the update database is missing or held exclusively by another user.
    virtual bool openUpdateDatabase() = 0;
    virtual void setProgramVersion(std::int32_t version) = 0;
    // Runs to its end; may raise restartApp while it runs.
    virtual void updateFromDatabase() = 0;
    // Returns at once; later raises sendMessage, and ends with destroyObject or restartApp.
    virtual void startVersionCheck() = 0;
    // May raise destroyObject or restartApp before it returns.
    virtual bool checkServerVersion() = 0;
    // Afterwards the caller waits for destroyObject or restartApp.
    virtual void runUpdate(QVariant& value) = 0;
    virtual void showOptions() = 0;
    virtual void showVersionHistory() = 0;

signals:
    void destroyObject();
    void restartApp(const QString& LoaderPar);
    void sendMessage(const QString& sMessage, qint16 percent);
};

// Our update component, over folders instead of a network service.
//
// The update database is a folder beside the data files, "update", shared by every
// workstation that uses those files:
//   update/refreshkit.ini   [server] folder=<the server: a local or shared folder>
//   update/package/         the newest version any workstation installed: version.ini and
//                           its files, so that the other workstations follow at start-up
//   update/history.txt      the version history (UTF-8)
// The server folder holds version.ini, the files it lists and history.txt:
//   [version]
//   number=400257          the version as programVersion::number gives it
//   name=4.0.257
//   files=wintaro, klas.dat
//   [sha256]               the SHA-256 of every listed file, as 64 hex digits
//   wintaro=<64 hex digits>
//   klas.dat=<64 hex digits>
// Installing copies the listed files into the program folder (each staged under a
// temporary name and then renamed over the old one) and restarts the program.
// A copy is only as good as the shared folder it came from: a file half-written, damaged
// or replaced after its manifest would otherwise be installed and run. So every staged
// copy (in the update database's package and again in the program folder) is hashed
// before anything is renamed over the old files, and one missing, malformed or
// mismatching hash refuses the whole version: the staged copies go, the program folder
// stays as it was and the program is not restarted.
class FolderRefreshKit final : public refreshKit {
    Q_OBJECT
public:
    static inline const QString OptionsFile = QStringLiteral("refreshkit.ini");
    static inline const QString HistoryFile = QStringLiteral("history.txt");
    static inline const QString ManifestFile = QStringLiteral("version.ini");
    static inline const QString PackageFolder = QStringLiteral("package");
    static inline const QString LockFile = QStringLiteral("refreshkit.lock");

    explicit FolderRefreshKit(QObject* parent = nullptr);

    void setProgramFolder(const QString& folder) override;
    void setUpdateDatabasePath(const QString& path) override;
    bool openUpdateDatabase() override;
    void setProgramVersion(std::int32_t version) override;
    void updateFromDatabase() override;
    void startVersionCheck() override;
    bool checkServerVersion() override;
    void runUpdate(QVariant& value) override;
    void showOptions() override;
    void showVersionHistory() override;

    // The command line that restartApp hands over; by default this program itself.
    void setLoaderCommand(const QString& commandLine) { loader_ = commandLine; }
    QString serverFolder() const;

    struct Manifest {
        bool valid = false;
        std::int32_t number = 0;
        QString name;
        QStringList files;
        // The [sha256] entries as written, by lower-case file name; checked when installing,
        // so that an older package without them still reads as the version it is.
        QHash<QString, QString> sha256;
        QString error;
    };
    static Manifest readManifest(const QString& folder);

private:
    void versionCheck();
    QString question(const Manifest& m) const;
    // Copies the server's version into the update database and installs it from there.
    bool installFromServer(const Manifest& m, QString& error);
    bool installPackage(const QString& folder, const Manifest& m, QString& error, bool locked);

    QString programFolder_;
    QString updatePath_;
    bool open_ = false;
    std::int32_t version_ = 0;
    QString loader_;
    Manifest pending_;
};
