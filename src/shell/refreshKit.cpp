/*
 * Checks for a newer program version in a server folder and installs it by way of a package folder
 * shared by the workstations. The path and version must be set and openUpdateDatabase must succeed
 * before a check or update does anything, because those calls test open_. Commands go from
 * readManifest to a comparison with version_, then to installFromServer, which fills the shared
 * package, and on to installPackage, which replaces the program's files; updateFromDatabase enters
 * at installPackage with the package already there. A lock file in the update folder keeps two
 * installs apart, and the outcome reaches the caller through signals or, in updateFromDatabase,
 * exceptions.
 */
#include "shell/refreshKit.h"

#include "platform/ui/Ui.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

const QString CheckingText = QStringLiteral("Sprawdzanie, czy na serwerze jest nowsza wersja programu...");
const QString ServerUnavailableText = QStringLiteral("Serwer aktualizacji jest niedostępny.");
const QString UpToDateText = QStringLiteral("Na serwerze nie ma nowszej wersji programu.");
const QString NoServerText =
    QStringLiteral("Nie wskazano folderu serwera aktualizacji (Aktualizacje, Opcje).");
const QString InstallFailedText = QStringLiteral("Nie udało się zainstalować nowej wersji programu.");
const QString LockedText =
    QStringLiteral("Baza aktualizacji jest używana przez innego użytkownika. Spróbuj ponownie za chwilę.");

// A manifest is outside input: a name must stay a plain file of the program folder, and
// the data files that may lie there are never overwritten by an update.
bool acceptableFileName(const QString& name)
{
    // The first character must be a letter or digit and no separator is allowed, so "klas.dat"
    // passes while "../klas.dat", "a/b" and ".hidden" are refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    if (!plain.match(name).hasMatch())
        return false;
    // Compared in lower case, so "Data.DAT" is refused just like "data.dat".
    const QString lower = name.toLower();
    return lower != u"data.dat" && lower != u"docs.dat" && lower != FolderRefreshKit::ManifestFile
           && lower != FolderRefreshKit::LockFile;
}

QString join(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

bool copyFile(const QString& from, const QString& to, QString& error)
{
    // QFile::copy never overwrites, so an existing target has to go first. If it cannot be
    // removed, the copy below fails and reports it.
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        error = QStringLiteral("Nie można skopiować pliku ") + QDir::toNativeSeparators(from)
                + QStringLiteral(" do ") + QDir::toNativeSeparators(to);
        return false;
    }
    // Keeps the source's execute permission, and adds owner write so that a copy from a read-only
    // folder can be replaced later.
    QFile::setPermissions(to, QFile::permissions(from) | QFile::WriteOwner);
    return true;
}

bool renameOver(const QString& from, const QString& to, QString& error)
{
    std::error_code ec;
    // Unlike QFile::rename, this replaces an existing target, so the old file need not be deleted
    // first.
    std::filesystem::rename(from.toStdString(), to.toStdString(), ec);
    if (ec) {
        error = QStringLiteral("Nie można zastąpić pliku ") + QDir::toNativeSeparators(to);
        return false;
    }
    return true;
}

// Empty when the manifest gives no usable hash for the file.
QByteArray expectedHash(const FolderRefreshKit::Manifest& m, const QString& name, QString& error)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    const auto it = m.sha256.constFind(name.toLower());
    if (it == m.sha256.constEnd()) {
        error = QStringLiteral("Brak sumy kontrolnej pliku ") + name + QStringLiteral(" w pliku ")
                + FolderRefreshKit::ManifestFile + u'.';
        return {};
    }
    if (!hex.match(*it).hasMatch()) {
        error = QStringLiteral("Nieprawidłowa suma kontrolna pliku ") + name + QStringLiteral(" w pliku ")
                + FolderRefreshKit::ManifestFile + u'.';
        return {};
    }
    // toHex in verifyCopy gives lower-case digits, so the manifest may use either case.
    return it->toLatin1().toLower();
}

// The copy at `path` of the listed file `name` is what the manifest says it is.
bool verifyCopy(const FolderRefreshKit::Manifest& m, const QString& name, const QString& path, QString& error)
{
    const QByteArray expected = expectedHash(m, name, error);
    // expectedHash has already filled in error, so the caller still gets the exact reason.
    if (expected.isEmpty())
        return false;
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) {
        error = QStringLiteral("Nie można odczytać pliku ") + QDir::toNativeSeparators(path);
        return false;
    }
    if (hash.result().toHex() != expected) {
        error = QStringLiteral("Plik ") + name + QStringLiteral(" jest uszkodzony lub niekompletny.");
        return false;
    }
    return true;
}

QString thisProgram()
{
    // Quoted so that a path with spaces stays one word of the command line.
    return u'"' + QCoreApplication::applicationFilePath() + u'"';
}

// Held while files of the update database or the program are replaced, so that two
// workstations never install at the same time.
class InstallLock {
public:
    explicit InstallLock(const QString& updatePath) : lock_(join(updatePath, FolderRefreshKit::LockFile))
    {
        // Ten minutes in milliseconds. QLockFile's default of 30 seconds could let another
        // workstation take the lock for stale during a slow copy.
        lock_.setStaleLockTime(10 * 60 * 1000);
        // Does not wait: a busy lock is reported through held(), and the lock is released when
        // this object is destroyed.
        held_ = lock_.tryLock(0);
    }
    bool held() const { return held_; }

private:
    QLockFile lock_;
    bool held_ = false;
};

}  // namespace

FolderRefreshKit::FolderRefreshKit(QObject* parent) : refreshKit(parent), loader_(thisProgram()) {}

void FolderRefreshKit::setProgramFolder(const QString& folder)
{
    programFolder_ = folder;
}

void FolderRefreshKit::setUpdateDatabasePath(const QString& path)
{
    updatePath_ = path;
    // Success was established for the old path, so the new one has to be opened again.
    open_ = false;
}

bool FolderRefreshKit::openUpdateDatabase()
{
    // Cleared first, so a failed reopening leaves the database closed. The lock is only probed and
    // released at once; being open does not reserve the database, and an install takes its own
    // lock.
    open_ = false;
    if (updatePath_.isEmpty() || !QFileInfo(updatePath_).isDir())
        return false;
    QLockFile probe(join(updatePath_, LockFile));
    if (probe.tryLock(0))
        probe.unlock();
    else if (probe.error() == QLockFile::LockFailedError)
        return false;
    // A read-only shared folder cannot be locked; it can still be read.
    open_ = true;
    return true;
}

void FolderRefreshKit::setProgramVersion(std::int32_t version)
{
    version_ = version;
}

QString FolderRefreshKit::serverFolder() const
{
    // An empty path would make join name a file in the current working folder.
    if (updatePath_.isEmpty())
        return {};
    QSettings s(join(updatePath_, OptionsFile), QSettings::IniFormat);
    return s.value(QStringLiteral("server/folder")).toString().trimmed();
}

FolderRefreshKit::Manifest FolderRefreshKit::readManifest(const QString& folder)
{
    Manifest m;
    const QString path = join(folder, ManifestFile);
    if (folder.isEmpty() || !QFileInfo(path).isFile()) {
        m.error = QStringLiteral("Brak pliku ") + QDir::toNativeSeparators(path);
        return m;
    }
    QSettings s(path, QSettings::IniFormat);
    bool ok = false;
    // ok stays false for a missing or non-numeric entry; it is tested further down, after the
    // other fields have been read. A failed manifest can therefore carry a number and files, and
    // callers must look at valid first.
    m.number = s.value(QStringLiteral("version/number")).toString().toInt(&ok);
    m.name = s.value(QStringLiteral("version/name")).toString();
    if (m.name.isEmpty())
        m.name = QString::number(m.number);
    // QSettings splits the entry at commas: "wintaro, klas.dat," yields two names and an empty
    // one, which the trimming and removal below clean up.
    m.files = s.value(QStringLiteral("version/files")).toStringList();
    for (QString& f : m.files)
        f = f.trimmed();
    m.files.removeAll(QString());
    // Keys are stored in lower case because expectedHash looks names up that way; "Klas.dat" in
    // the list finds "klas.dat" here.
    s.beginGroup(QStringLiteral("sha256"));
    for (const QString& key : s.childKeys())
        m.sha256.insert(key.toLower(), s.value(key).toString().trimmed());
    s.endGroup();
    if (!ok || m.number <= 0) {
        m.error = QStringLiteral("Nieprawidłowy numer wersji w pliku ") + QDir::toNativeSeparators(path);
        return m;
    }
    for (const QString& f : m.files) {
        // The name is checked before it is joined to the folder, so a path that leads elsewhere is
        // not even probed.
        if (!acceptableFileName(f)) {
            m.error = QStringLiteral("Nieprawidłowa nazwa pliku w pakiecie aktualizacji: ") + f;
            return m;
        }
        if (!QFileInfo(join(folder, f)).isFile()) {
            m.error = QStringLiteral("Brak pliku ") + QDir::toNativeSeparators(join(folder, f));
            return m;
        }
    }
    m.valid = true;
    return m;
}

void FolderRefreshKit::updateFromDatabase()
{
    // Without an open database, or without a package in it, this is a quiet no-op; a package whose
    // manifest is unusable throws instead.
    if (!open_)
        return;
    const QString package = join(updatePath_, PackageFolder);
    if (!QFileInfo(join(package, ManifestFile)).exists())
        return;
    const Manifest m = readManifest(package);
    if (!m.valid)
        throw std::runtime_error(m.error.toStdString());
    // Equal numbers count as up to date: at version 400257 a package 400257 is left alone and
    // 400258 is installed.
    if (m.number <= version_)
        return;
    QString error;
    // No lock is held on this path, so installPackage is told to take one itself.
    if (!installPackage(package, m, error, false))
        throw std::runtime_error((InstallFailedText + QStringLiteral(" ") + error).toStdString());
    emit restartApp(loader_);
}

void FolderRefreshKit::startVersionCheck()
{
    // A zero timer fires from the event loop, after the caller has returned. With this object as
    // its context, the call is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, &FolderRefreshKit::versionCheck);
}

// Every path that returns ends in exactly one destroyObject or restartApp. It is emitted last and
// no member is touched afterwards, since a listener may release the object in response; keep that
// order when adding a branch.
void FolderRefreshKit::versionCheck()
{
    emit sendMessage(CheckingText, 0);
    const QString server = serverFolder();
    // The automatic check ends without a message box here, whereas checkServerVersion, run as a
    // command, tells the user that no server is set.
    if (!open_ || server.isEmpty()) {
        emit destroyObject();
        return;
    }
    const Manifest m = readManifest(server);
    if (!m.valid) {
        // The percentage doubles as a state: 0 while checking, -1 when the server cannot be read,
        // 100 when there is nothing newer.
        emit sendMessage(ServerUnavailableText, -1);
        emit destroyObject();
        return;
    }
    if (m.number <= version_) {
        emit sendMessage(UpToDateText, 100);
        emit destroyObject();
        return;
    }
    if (ui::msgBox(question(m), ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes) {
        emit destroyObject();
        return;
    }
    QString error;
    if (!installFromServer(m, error)) {
        ui::msgBox(InstallFailedText + QStringLiteral("\r\n") + error, ui::Buttons::Ok, ui::Icon::Warning);
        emit destroyObject();
        return;
    }
    emit restartApp(loader_);
}

QString FolderRefreshKit::question(const Manifest& m) const
{
    return QStringLiteral("Na serwerze znajduje się nowsza wersja programu: ") + m.name + QStringLiteral("\r\n")
           + QStringLiteral("Czy chcesz ją teraz zainstalować?");
}

bool FolderRefreshKit::checkServerVersion()
{
    // Forgets an earlier result, so that runUpdate after a failed check finds an invalid manifest
    // and installs nothing.
    pending_ = Manifest{};
    const QString server = serverFolder();
    if (!open_ || server.isEmpty()) {
        ui::msgBox(NoServerText);
        emit destroyObject();
        return false;
    }
    const Manifest m = readManifest(server);
    if (!m.valid) {
        ui::msgBox(ServerUnavailableText + QStringLiteral("\r\n") + m.error, ui::Buttons::Ok, ui::Icon::Warning);
        emit destroyObject();
        return false;
    }
    if (m.number <= version_) {
        ui::msgBox(UpToDateText, ui::Buttons::Ok, ui::Icon::Information);
        emit destroyObject();
        return false;
    }
    // Kept for runUpdate, which asks about and installs this very version rather than reading the
    // manifest again.
    pending_ = m;
    return true;
}

void FolderRefreshKit::runUpdate(QVariant& value)
{
    // Stays false unless the installation succeeds. It is set to true before restartApp is
    // emitted, so a listener that looks at it already sees the result.
    value = false;
    // Without a pending version the question is not shown, because the first test ends the
    // condition.
    if (!pending_.valid || ui::msgBox(question(pending_), ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes) {
        emit destroyObject();
        return;
    }
    QString error;
    if (!installFromServer(pending_, error)) {
        ui::msgBox(InstallFailedText + QStringLiteral("\r\n") + error, ui::Buttons::Ok, ui::Icon::Warning);
        emit destroyObject();
        return;
    }
    value = true;
    emit restartApp(loader_);
}

bool FolderRefreshKit::installFromServer(const Manifest& m, QString& error)
{
    const QString server = serverFolder();
    // Held until this method returns, so it covers the package swap as well as the installation
    // that follows.
    InstallLock lock(updatePath_);
    if (!lock.held()) {
        error = LockedText;
        return false;
    }
    // The package is built beside the old one and swapped in whole, so that a workstation
    // starting meanwhile never finds half of a version.
    const QString package = join(updatePath_, PackageFolder);
    const QString staged = package + QStringLiteral(".new");
    // Leftovers of an interrupted run would otherwise survive, as mkpath also succeeds on an
    // existing folder.
    QDir(staged).removeRecursively();
    if (!QDir().mkpath(staged)) {
        error = QStringLiteral("Nie można utworzyć folderu ") + QDir::toNativeSeparators(staged);
        return false;
    }
    QStringList names = m.files;
    // The manifest has to be added by hand: acceptableFileName keeps it out of the listed files.
    names << ManifestFile;
    for (const QString& f : names)
        if (!copyFile(join(server, f), join(staged, f), error))
            return false;
    // Checked here, before the old package goes: a bad copy must neither reach this
    // program nor be left for the other workstations to follow.
    const Manifest copied = readManifest(staged);
    // The copy must match the manifest the user agreed to. If 400258 was accepted and the server
    // moved to 400259 during the copying, the numbers differ and the whole attempt is refused.
    bool sound = copied.valid && copied.number == m.number && copied.files == m.files && copied.sha256 == m.sha256;
    if (!sound)
        error = QStringLiteral("Plik ") + ManifestFile
                + QStringLiteral(" na serwerze zmienił się w trakcie kopiowania. Spróbuj ponownie za chwilę.");
    // The loop stops at the first bad file, so error names that one and is not overwritten.
    for (int i = 0; sound && i < m.files.size(); ++i)
        sound = verifyCopy(m, m.files[i], join(staged, m.files[i]), error);
    if (!sound) {
        QDir(staged).removeRecursively();
        return false;
    }
    // QDir::rename does not replace an existing folder, so the old package is removed first, and
    // only after the new one has passed its checks.
    QDir(package).removeRecursively();
    if (!QDir().rename(staged, package)) {
        error = QStringLiteral("Nie można zastąpić folderu ") + QDir::toNativeSeparators(package);
        return false;
    }
    if (QFileInfo(join(server, HistoryFile)).isFile()) {
        // The history is only for display; failing to copy it does not fail the update.
        QString ignored;
        copyFile(join(server, HistoryFile), join(updatePath_, HistoryFile), ignored);
    }
    // This method already holds the lock file. A second attempt to take it would fail and report
    // the database as in use.
    return installPackage(package, m, error, /*locked=*/true);
}

// Works in three passes over the files: copy all under temporary names, hash all, then rename all.
// A bad copy or hash is thus found while the old program files are still in place.
bool FolderRefreshKit::installPackage(const QString& folder, const Manifest& m, QString& error, bool locked)
{
    // Optional because the lock must outlive the if block when it is taken here, and must not be
    // taken at all when the caller has it.
    std::optional<InstallLock> lock;
    if (!locked) {
        lock.emplace(updatePath_);
        if (!lock->held()) {
            error = LockedText;
            return false;
        }
    }
    QStringList staged;
    // Captures by reference, so it removes whatever has been staged by the time it is called.
    auto discard = [&] {
        for (const QString& s : staged)
            QFile::remove(s);
    };
    for (const QString& f : m.files) {
        // "wintaro" becomes ".wintaro.refreshkit-new". Being in the program folder itself, it can
        // be renamed without crossing file systems, and the leading dot cannot occur in a listed
        // name, so the two never clash.
        const QString temp = join(programFolder_, u'.' + f + QStringLiteral(".refreshkit-new"));
        if (!copyFile(join(folder, f), temp, error)) {
            discard();
            return false;
        }
        staged << temp;
    }
    for (int i = 0; i < m.files.size(); ++i) {
        // staged and m.files run in parallel, index by index. The copy is hashed rather than its
        // source, so the check covers the bytes that will be run.
        if (!verifyCopy(m, m.files[i], staged[i], error)) {
            discard();
            return false;
        }
    }
    for (int i = 0; i < m.files.size(); ++i) {
        if (!renameOver(staged[i], join(programFolder_, m.files[i]), error)) {
            discard();
            return false;
        }
    }
    return true;
}

void FolderRefreshKit::showOptions()
{
    // The current folder fills the input box and the same variable receives the answer; a
    // cancelled box writes nothing.
    QString folder = serverFolder();
    if (!ui::service().input(QStringLiteral("Folder serwera aktualizacji (folder lokalny lub udostępniony w sieci):"),
                             QStringLiteral("Opcje aktualizacji"), folder))
        return;
    QSettings s(join(updatePath_, OptionsFile), QSettings::IniFormat);
    s.setValue(QStringLiteral("server/folder"), folder.trimmed());
    // QSettings normally writes later; forcing it now lets the status below report a folder that
    // cannot be written.
    s.sync();
    if (s.status() != QSettings::NoError)
        ui::msgBox(QStringLiteral("Nie można zapisać opcji aktualizacji w folderze ")
                       + QDir::toNativeSeparators(updatePath_),
                   ui::Buttons::Ok, ui::Icon::Warning);
}

void FolderRefreshKit::showVersionHistory()
{
    QFile f(join(updatePath_, HistoryFile));
    QString text;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        text = QString::fromUtf8(f.readAll()).trimmed();
    // A missing, unreadable or blank file all end up here as empty text.
    if (text.isEmpty())
        text = QStringLiteral("Brak historii wersji.");
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Historia wersji"));
}
