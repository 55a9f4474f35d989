/*
 * Writes, lists and extracts flat zip archives through libzip and turns its errors into the result
 * codes callers see. Extraction runs in stages: read the entries, refuse the archive if one is
 * unacceptable, pick the wanted ones, compare the archive's own directory with the library's view,
 * check the space, unpack into temporary files, and finally rename these into place. The stages
 * must keep this order, since the checks come before the first file is created and the renames
 * come after the last byte is read. A small parser reads the central directory from the raw file
 * because the overlap check needs byte positions.
 */
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace zipfile {

namespace {

// Discards instead of closing, so an early return while an archive is being written drops the
// pending changes and leaves the file on disk alone. Code that wants the archive written must call
// zip_close itself and then release the pointer.
struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// Ignores the result of zip_fclose. Extraction therefore releases the pointer and closes by hand
// on its success path, where that result matters.
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// The bytes of a password, wiped when they go.
class Secret {
public:
    // The UTF-8 copy made here is the one that gets wiped; the caller's QString stays as it is.
    // Copying is disabled so that no second holder keeps the bytes alive.
    explicit Secret(const QString& text) : bytes_(text.toUtf8()) {}
    ~Secret() { bytes_.fill('\0'); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    bool empty() const { return bytes_.isEmpty(); }
    const char* data() const { return bytes_.constData(); }

private:
    QByteArray bytes_;
};

// Failures other than a malformed archive, such as a missing file or denied access, count as
// CannotOpen.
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

// Sets result on success as well as on failure; a null pointer comes with a result other than Ok.
ArchivePtr openForReading(const QString& archivePath, int& result)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    result = za ? int(Ok) : openFailure(error);
    return ArchivePtr(za);
}

// The encrypted flag decides how broken data is reported: a checksum error is WrongPassword in an
// encrypted entry and Damaged in a plain one.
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
    // UTF-8 is tried first because text in another code page seldom happens to be valid UTF-8.
    // Latin-1 comes last since it gives a character for any byte and so cannot fail.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(raw);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250(raw);
    return QString::fromLatin1(raw);
}

// Fills entry from the library's record and returns false when that has no name. A size the
// archive does not tell becomes 0, so extraction then accepts the entry only if it is empty.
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
        // The upper 16 bits hold the Unix mode. For example, attributes 0xA1FF0000 give mode
        // 0xA1FF, octal 120777, which is a symbolic link.
        const mode_t mode = mode_t(attributes >> 16);
        entry.isLink = S_ISLNK(mode);
        entry.isFolder = S_ISDIR(mode);
    }
    // A trailing separator marks a folder whatever system made the archive, even where no Unix
    // mode is present.
    if (entry.name.endsWith(u'/') || entry.name.endsWith(u'\\'))
        entry.isFolder = true;
    return true;
}

// flush only hands Qt's buffer to the system; fsync then waits for the disk. Both must succeed
// before a file may take its final name.
bool flushToDisk(QTemporaryFile& f)
{
    return f.flush() && ::fsync(f.handle()) == 0;
}

// Reads a little-endian number by starting at its last byte: 34 12 gives 0x12, then 0x1234. The
// cast to an unsigned byte keeps values from 0x80 up from being sign-extended. The caller makes
// sure that the bytes lie inside b.
std::uint64_t le(const QByteArray& b, qsizetype at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

// Gives an empty array for an offset beyond the end and may give fewer bytes than asked, so
// callers compare the size. It also moves the file position, which a caller reading in sequence
// must restore.
QByteArray readAt(QFile& f, std::uint64_t offset, qint64 length)
{
    if (offset > std::uint64_t(f.size()) || !f.seek(qint64(offset)))
        return {};
    return f.read(length);
}

// Where the central directory lies and how many records it has, from the end record (or
// its zip64 form); nullopt when the archive's end does not hold one.
struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t entries = 0;
};

std::optional<Directory> directoryOf(QFile& f)
{
    // The end record has 22 fixed bytes and a comment of at most 65535, so it must begin within
    // the last 65557 bytes. In a file shorter than 22 bytes the loop below does not run.
    const qint64 tail = std::min<qint64>(f.size(), 22 + 0xFFFF);
    const QByteArray end = readAt(f, std::uint64_t(f.size() - tail), tail);
    for (qsizetype at = end.size() - 22; at >= 0; --at) {
        // The signature alone is not enough, as a comment may contain the same four bytes. The
        // comment length stored at offset 20 must also lead exactly to the end of the file.
        if (end.mid(at, 4) != QByteArrayLiteral("PK\x05\x06") || at + 22 + qsizetype(le(end, at + 20, 2)) != end.size())
            continue;
        Directory d{le(end, at + 16, 4), le(end, at + 10, 2)};
        // These two values mean that the real number did not fit and stands in the zip64 end
        // record, reached through the 20-byte locator just before this record.
        if (d.offset != 0xFFFFFFFF && d.entries != 0xFFFF)
            return d;
        const qint64 endAt = f.size() - tail + at;
        const QByteArray locator = readAt(f, std::uint64_t(endAt - 20), 20);
        if (endAt < 20 || locator.size() != 20 || !locator.startsWith("PK\x06\x07"))
            return std::nullopt;
        const QByteArray end64 = readAt(f, le(locator, 8, 8), 56);
        if (end64.size() != 56 || !end64.startsWith("PK\x06\x06"))
            return std::nullopt;
        return Directory{le(end64, 48, 8), le(end64, 32, 8)};
    }
    return std::nullopt;
}

// A half-open range: begin is the first byte of the local header, end the one after the compressed
// data.
struct Span {
    std::uint64_t begin = 0, end = 0;
    QByteArray name;  // as the record stores it
};

// The bytes of each entry in the archive, its local header included, in directory order;
// nullopt when a record or a local header cannot be read.
std::optional<std::vector<Span>> entrySpans(const QString& archivePath)
{
    QFile f(archivePath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Directory> dir = directoryOf(f);
    // Limiting the offset to the file size keeps the conversion to a signed number in range. An
    // offset past the end then shows up as a short first record.
    if (!dir || !f.seek(qint64(std::min<std::uint64_t>(dir->offset, std::uint64_t(f.size())))))
        return std::nullopt;
    std::vector<Span> spans;
    for (std::uint64_t i = 0; i < dir->entries; ++i) {
        const QByteArray record = f.read(46);
        if (record.size() != 46 || !record.startsWith("PK\x01\x02"))
            return std::nullopt;
        std::uint64_t compressed = le(record, 20, 4);
        const std::uint64_t uncompressed = le(record, 24, 4);
        std::uint64_t offset = le(record, 42, 4);
        const QByteArray rest = f.read(qint64(le(record, 28, 2) + le(record, 30, 2) + le(record, 32, 2)));
        if (rest.size() != qsizetype(le(record, 28, 2) + le(record, 30, 2) + le(record, 32, 2)))
            return std::nullopt;
        // The zip64 extra field holds, in this order, the sizes and offset too large for
        // the record itself.
        const QByteArray extra = rest.mid(qsizetype(le(record, 28, 2)), qsizetype(le(record, 30, 2)));
        for (qsizetype at = 0; at + 4 <= extra.size();) {
            const auto id = le(extra, at, 2);
            const auto length = qsizetype(le(extra, at + 2, 2));
            // Only fields whose 32-bit value is 0xFFFFFFFF are present here, so each take moves on
            // only if it used one. The uncompressed size is not needed but must be stepped over:
            // when it and the offset are both too large, the offset stands 8 bytes into the field.
            if (id == 0x0001) {
                qsizetype field = at + 4;
                const auto take = [&](std::uint64_t& value) {
                    if (value == 0xFFFFFFFF && field + 8 <= at + 4 + length && field + 8 <= extra.size()) {
                        value = le(extra, field, 8);
                        field += 8;
                    }
                };
                std::uint64_t skipped = uncompressed;
                take(skipped);
                take(compressed);
                take(offset);
            }
            at += 4 + length;
        }
        // Reading the local header moves the file position, so the place of the next directory
        // record is kept and restored.
        const qint64 next = f.pos();
        const QByteArray local = readAt(f, offset, 30);
        if (local.size() != 30 || !local.startsWith("PK\x03\x04") || !f.seek(next))
            return std::nullopt;
        // The name and extra lengths come from the local header because they may differ from those
        // in the directory record. The sum cannot wrap, since 30 bytes were just read at offset.
        const std::uint64_t data = offset + 30 + le(local, 26, 2) + le(local, 28, 2);
        // Data that would run past the archive's end is no entry's (nor can its end wrap round).
        const auto size = std::uint64_t(f.size());
        if (data > size || compressed > size - data)
            return std::nullopt;
        spans.push_back({offset, data + compressed, rest.left(qsizetype(le(record, 28, 2)))});
    }
    return spans;
}

// Data shared by two entries would let a small archive write without end.
bool overlap(std::vector<Span> spans)
{
    // Once sorted by start, comparing neighbours is enough: a span that reaches into a later one
    // also reaches into the next. Spans 0–50 and 50–90 pass, 0–50 and 49–90 do not. The sort works
    // on a copy, as the caller still needs directory order.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].begin < spans[i - 1].end)
            return true;
    return false;
}

// The entries' files, under temporary names, put in place together or not at all: a file
// of the same name already there is kept aside until all of them are in place.
bool putInPlace(const QDir& target, std::vector<std::unique_ptr<QTemporaryFile>>& written,
                const std::vector<QString>& names)
{
    struct Moved {
        QString to;
        QString keptAs;  // the earlier file of that name, if there was one
    };
    std::vector<Moved> moved;
    // Goes backwards through the moves, removing each new file and giving an earlier one its name
    // back. It returns false so that a failing step can return its result directly.
    const auto undo = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            QFile::remove(it->to);
            if (!it->keptAs.isEmpty())
                std::rename(QFile::encodeName(it->keptAs).constData(), QFile::encodeName(it->to).constData());
        }
        return false;
    };
    for (std::size_t i = 0; i < written.size(); ++i) {
        const QString to = target.filePath(names[i]);
        Moved m{to, {}};
        // exists follows links and says no for a dangling one, hence the second test. The rename
        // below moves the link itself, not what it points to.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
            // The temporary file reserves an unused name in the same folder, and the rename then
            // replaces that empty file. Its automatic removal is switched off only afterwards, so
            // a failed rename leaves no placeholder behind.
            QTemporaryFile aside(target.filePath(QStringLiteral(".zipXXXXXX")));
            if (!aside.open())
                return undo();
            m.keptAs = aside.fileName();
            aside.close();
            if (std::rename(QFile::encodeName(to).constData(), QFile::encodeName(m.keptAs).constData()) != 0)
                return undo();
            aside.setAutoRemove(false);
        }
        // Recorded before the new file is moved, so that undo also restores the earlier file when
        // this very rename fails.
        moved.push_back(m);
        if (std::rename(QFile::encodeName(written[i]->fileName()).constData(), QFile::encodeName(to).constData()) != 0)
            return undo();
        written[i]->setAutoRemove(false);
    }
    for (const Moved& m : moved)
        if (!m.keptAs.isEmpty())
            QFile::remove(m.keptAs);
    return true;
}

// Declared ahead because extractAll and extract call it before its definition further down.
int extractEntries(const QString& archivePath, const QString& folder, const std::optional<QStringList>& only,
                   const QString& password, std::optional<qint64> freeSpace);

}  // namespace

bool isSafeName(const QString& name)
{
    // Only the whole names "." and ".." are refused, so "..notes" passes. Backslash and colon are
    // refused on every platform, even where a file name may contain them.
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
        // Entries carry no folder part, so /a/x.txt and /b/x.txt would collide and are refused
        // before the archive is opened.
        if (!fi.isFile() || names.contains(fi.fileName()))
            return BadArgument;
        names.insert(fi.fileName());
    }
    const QByteArray commentBytes = comment.toUtf8();
    // The zip format stores the comment length in 16 bits. The limit counts UTF-8 bytes, not
    // characters.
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
            // The archive takes over the source only when the add succeeds; after a failure it
            // still has to be freed here.
            zip_source_free(source);
            return CannotWrite;
        }
        if (!secret.empty() && zip_file_set_encryption(za.get(), zip_uint64_t(index), ZIP_EM_AES_256, secret.data()) != 0)
            return CannotWrite;
    }
    if (zip_set_archive_comment(za.get(), commentBytes.constData(), zip_uint16_t(commentBytes.size())) != 0)
        return CannotWrite;
    // The files are read and compressed here, not when they are added, so a source that has become
    // unreadable shows up as CannotWrite. After a failure the archive is still open and the
    // pointer discards it.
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
    // The raw flag returns the stored bytes unconverted, which leaves the choice of code page to
    // decodeComment.
    if (const char* c = zip_get_archive_comment(za.get(), &length, ZIP_FL_ENC_RAW); c && length > 0)
        listing.comment = decodeComment(QByteArray(c, length));
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        Entry entry;
        if (!entryAt(za.get(), zip_uint64_t(i), entry)) {
            // The entries read so far stay in the listing, so a caller must look at result and not
            // only at whether there are entries.
            listing.result = Damaged;
            break;
        }
        listing.entries.push_back(entry);
    }
    return listing;
}

int extractAll(const QString& archivePath, const QString& folder, const QString& password)
{
    return extractEntries(archivePath, folder, std::nullopt, password, std::nullopt);
}

// An empty list of names selects nothing and succeeds, unlike extractAll, which passes no list and
// so takes every entry.
int extract(const QString& archivePath, const QString& folder, const QStringList& names, const QString& password,
            std::optional<qint64> freeSpace)
{
    return extractEntries(archivePath, folder, names, password, freeSpace);
}

namespace {

int extractEntries(const QString& archivePath, const QString& folder, const std::optional<QStringList>& only,
                   const QString& password, std::optional<qint64> freeSpace)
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
        // This looks at every entry, including those not asked for, so one bad entry refuses the
        // whole archive.
        if (!isSafeName(entry.name) || entry.isLink || entry.isFolder || names.contains(entry.name))
            return UnsafeEntry;
        names.insert(entry.name);
        entries.push_back(entry);
    }
    std::vector<zip_uint64_t> chosen;
    for (zip_int64_t i = 0; i < n; ++i)
        if (!only || only->contains(entries[size_t(i)].name))
            chosen.push_back(zip_uint64_t(i));
    // Entry names are unique by now, so equal counts mean that each requested name was found. The
    // set ignores repeats in the request: a, a, b counts as two.
    if (only && chosen.size() != size_t(QSet<QString>(only->begin(), only->end()).size()))
        return Damaged;

    // The directory read here must be the one the library reads.
    const std::optional<std::vector<Span>> spans = entrySpans(archivePath);
    if (!spans || spans->size() != size_t(n) || overlap(*spans))
        return Damaged;
    // Names are compared byte for byte at the same index, which ties each span to the library's
    // entry of that number. A stored name with a zero byte inside fails, because the library's
    // string ends there.
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw || (*spans)[size_t(i)].name != QByteArray(raw))
            return Damaged;
    }
    qint64 needed = 0;
    for (zip_uint64_t i : chosen) {
        // A declared size beyond the signed 64-bit range turns negative in entryAt; it and an
        // overflowing sum count as too large for any disk.
        if (entries[i].size < 0 || __builtin_add_overflow(needed, entries[i].size, &needed))
            return NoSpace;
    }
    // A disk that does not tell its free space is not taken for a full one.
    const QStorageInfo disk(target.absolutePath());
    // A given freeSpace wins over the disk's own figure. If neither is known, the check is skipped
    // and a full disk shows up later as CannotWrite.
    const std::optional<qint64> available =
        freeSpace ? freeSpace : disk.isValid() && disk.bytesAvailable() >= 0 ? std::optional(disk.bytesAvailable()) : std::nullopt;
    if (available && needed > *available)
        return NoSpace;

    const Secret secret(password);
    // Without a password none is set, so an encrypted entry fails on opening and is reported as
    // PasswordNeeded.
    if (!secret.empty() && zip_set_default_password(za.get(), secret.data()) != 0)
        return Damaged;

    // Every entry goes to a temporary file first; they take their names only when all of
    // them have been read whole.
    std::vector<std::unique_ptr<QTemporaryFile>> written;
    std::vector<QString> writtenNames;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_uint64_t i : chosen) {
        const Entry& entry = entries[i];
        FilePtr in(zip_fopen_index(za.get(), i, 0));
        if (!in)
            return readFailure(zip_error_code_zip(zip_get_error(za.get())), entry.encrypted);
        auto out = std::make_unique<QTemporaryFile>(target.filePath(QStringLiteral(".zipXXXXXX")));
        if (!out->open())
            return CannotWrite;
        qint64 total = 0;
        for (;;) {
            // One byte more than the entry declares is enough to know it lies.
            const qint64 want = std::min<qint64>(buffer.size(), entry.size - total + 1);
            const zip_int64_t got = zip_fread(in.get(), buffer.data(), zip_uint64_t(want));
            if (got < 0)
                return readFailure(zip_error_code_zip(zip_file_get_error(in.get())), entry.encrypted);
            if (got == 0)
                break;
            if (got > entry.size - total)
                return Damaged;
            if (out->write(buffer.constData(), got) != got)
                return CannotWrite;
            total += got;
        }
        if (total != entry.size)
            return Damaged;
        // Released first so that the pointer does not close the entry a second time.
        const int closed = zip_fclose(in.release());
        if (closed != 0)
            return readFailure(closed, entry.encrypted);
        if (!flushToDisk(*out))
            return CannotWrite;
        written.push_back(std::move(out));
        writtenNames.push_back(entry.name);
    }
    return putInPlace(target, written, writtenNames) ? int(Ok) : int(CannotWrite);
}

}  // namespace

}  // namespace zipfile
