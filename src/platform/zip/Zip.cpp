#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace zipfile {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// The bytes of a password, wiped when they go.
class Secret {
public:
    explicit Secret(const QString& text) : bytes_(text.toUtf8()) {}
    ~Secret() { bytes_.fill('\0'); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    bool empty() const { return bytes_.isEmpty(); }
    const char* data() const { return bytes_.constData(); }

private:
    QByteArray bytes_;
};

int openFailure(int zipError)
{
    switch (zipError) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
        return NotAnArchive;
    default:
        return CannotOpen;
    }
}

ArchivePtr openForReading(const QString& archivePath, int& result)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    result = za ? int(Ok) : openFailure(error);
    return ArchivePtr(za);
}

int readFailure(int zipError, bool encrypted)
{
    switch (zipError) {
    case ZIP_ER_NOPASSWD:
        return PasswordNeeded;
    case ZIP_ER_WRONGPASSWD:
        return WrongPassword;
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        // The traditional encryption checks one byte of the key only: a wrong password
        // usually shows itself as data that does not inflate or sum up.
        return encrypted ? WrongPassword : Damaged;
    default:
        return Damaged;
    }
}

// Older archives carry their comment in the code page of the system that wrote them.
QString decodeComment(const QByteArray& raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(raw);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250(raw);
    return QString::fromLatin1(raw);
}

bool entryAt(zip_t* za, zip_uint64_t index, Entry& entry)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
        return false;
    entry.name = QString::fromUtf8(st.name);
    entry.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
    entry.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
        const mode_t mode = mode_t(attributes >> 16);
        entry.isLink = S_ISLNK(mode);
        entry.isFolder = S_ISDIR(mode);
    }
    if (entry.name.endsWith(u'/') || entry.name.endsWith(u'\\'))
        entry.isFolder = true;
    return true;
}

bool flushToDisk(QTemporaryFile& f)
{
    return f.flush() && ::fsync(f.handle()) == 0;
}

}  // namespace

bool isSafeName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

int create(const QString& archivePath, const QStringList& files, const QString& comment, const QString& password)
{
    QSet<QString> names;
    for (const QString& file : files) {
        const QFileInfo fi(file);
        if (!fi.isFile() || names.contains(fi.fileName()))
            return BadArgument;
        names.insert(fi.fileName());
    }
    const QByteArray commentBytes = comment.toUtf8();
    if (commentBytes.size() > 0xFFFF)
        return BadArgument;

    int error = 0;
    // libzip writes a temporary file beside the archive and renames it on closing, so an
    // archive of the same name is replaced only by a complete one.
    ArchivePtr za(zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!za)
        return CannotWrite;

    const Secret secret(password);
    for (const QString& file : files) {
        zip_source_t* source = zip_source_file(za.get(), QFile::encodeName(file).constData(), 0, 0);
        if (!source)
            return BadArgument;
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index = zip_file_add(za.get(), name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return CannotWrite;
        }
        if (!secret.empty() && zip_file_set_encryption(za.get(), zip_uint64_t(index), ZIP_EM_AES_256, secret.data()) != 0)
            return CannotWrite;
    }
    if (zip_set_archive_comment(za.get(), commentBytes.constData(), zip_uint16_t(commentBytes.size())) != 0)
        return CannotWrite;
    if (zip_close(za.get()) != 0)
        return CannotWrite;
    za.release();  // zip_close has freed it
    return Ok;
}

Listing list(const QString& archivePath)
{
    Listing listing;
    ArchivePtr za = openForReading(archivePath, listing.result);
    if (!za)
        return listing;
    int length = 0;
    if (const char* c = zip_get_archive_comment(za.get(), &length, ZIP_FL_ENC_RAW); c && length > 0)
        listing.comment = decodeComment(QByteArray(c, length));
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        Entry entry;
        if (!entryAt(za.get(), zip_uint64_t(i), entry)) {
            listing.result = Damaged;
            break;
        }
        listing.entries.push_back(entry);
    }
    return listing;
}

int extractAll(const QString& archivePath, const QString& folder, const QString& password)
{
    int result = Ok;
    ArchivePtr za = openForReading(archivePath, result);
    if (!za)
        return result;
    const QDir target(folder);
    if (!target.exists())
        return CannotWrite;

    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    std::vector<Entry> entries;
    QSet<QString> names;
    for (zip_int64_t i = 0; i < n; ++i) {
        Entry entry;
        if (!entryAt(za.get(), zip_uint64_t(i), entry))
            return Damaged;
        if (!isSafeName(entry.name) || entry.isLink || entry.isFolder || names.contains(entry.name))
            return UnsafeEntry;
        names.insert(entry.name);
        entries.push_back(entry);
    }

    const Secret secret(password);
    if (!secret.empty() && zip_set_default_password(za.get(), secret.data()) != 0)
        return Damaged;

    // Every entry goes to a temporary file first; they take their names only when all of
    // them have been read whole.
    std::vector<std::unique_ptr<QTemporaryFile>> written;
    for (zip_int64_t i = 0; i < n; ++i) {
        const Entry& entry = entries[size_t(i)];
        FilePtr in(zip_fopen_index(za.get(), zip_uint64_t(i), 0));
        if (!in)
            return readFailure(zip_error_code_zip(zip_get_error(za.get())), entry.encrypted);
        auto out = std::make_unique<QTemporaryFile>(target.filePath(QStringLiteral(".zipXXXXXX")));
        if (!out->open())
            return CannotWrite;
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        qint64 total = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (got < 0)
                return readFailure(zip_error_code_zip(zip_file_get_error(in.get())), entry.encrypted);
            if (got == 0)
                break;
            if (out->write(buffer.constData(), got) != got)
                return CannotWrite;
            total += got;
        }
        if (total != entry.size)
            return Damaged;
        const int closed = zip_fclose(in.release());
        if (closed != 0)
            return readFailure(closed, entry.encrypted);
        if (!flushToDisk(*out))
            return CannotWrite;
        written.push_back(std::move(out));
    }
    for (size_t i = 0; i < written.size(); ++i) {
        const QByteArray from = QFile::encodeName(written[i]->fileName());
        const QByteArray to = QFile::encodeName(target.filePath(entries[i].name));
        if (std::rename(from.constData(), to.constData()) != 0)
            return CannotWrite;
        written[i]->setAutoRemove(false);
    }
    return Ok;
}

}  // namespace zipfile
