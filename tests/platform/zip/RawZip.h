/*
 * Builds zip archives on disk for the tests and reads or alters their raw bytes. writeRawZip has
 * libzip write a well-formed archive; writeLyingZip and writeSharedDataZip start from its output,
 * read it back whole, patch it through setRawField and write the result over the same path.
 * Failures come back as return values, not as test assertions, so the caller has to check them.
 */
#pragma once

// Archives made with libzip directly, for what the program itself never writes: the
// traditional encryption of older backups, foreign comments and hostile entries.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

struct RawEntry {
    QByteArray name;
    QByteArray data;
    // With this set, data is the link's target path, which is how a Unix zip stores a link.
    bool symlink = false;
};

inline bool writeRawZip(const QString& path, const std::vector<RawEntry>& entries, const QByteArray& comment = {},
                        const char* password = nullptr, zip_uint16_t method = ZIP_EM_TRAD_PKWARE)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return false;
    bool ok = true;
    for (const RawEntry& e : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it at zip_close, so entries
        // must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = src ? zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW) : -1;
        if (index < 0) {
            // A source belongs to the archive once zip_file_add succeeds; after a failure it is
            // still ours to free. A null src is accepted here.
            zip_source_free(src);
            ok = false;
            break;
        }
        if (e.symlink)
            ok = ok && zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                        zip_uint32_t(S_IFLNK | 0777) << 16) == 0;
        if (password)
            ok = ok && zip_file_set_encryption(za, zip_uint64_t(index), method, password) == 0;
    }
    if (!comment.isEmpty())
        ok = ok && zip_set_archive_comment(za, comment.constData(), zip_uint16_t(comment.size())) == 0;
    if (!ok) {
        zip_discard(za);
        return false;
    }
    // The archive is written only at this point. A failed zip_close leaves za open, so it has to
    // be discarded as well.
    if (zip_close(za) != 0) {
        zip_discard(za);
        return false;
    }
    return true;
}

// The encryption method libzip reports for an entry, ZIP_EM_NONE when there is none.
inline int encryptionOf(const QString& path, const char* entry)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!za)
        return -1;
    zip_stat_t st;
    zip_stat_init(&st);
    const int method = zip_stat(za, entry, 0, &st) == 0 ? int(st.encryption_method) : -1;
    zip_discard(za);
    return method;
}

// Little-endian fields of an archive's bytes, for the records crafted below.
inline quint32 rawField(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    // From the highest byte down: bytes 34 12 give 0x12, then 0x1234. The quint8 cast keeps bytes
    // from 0x80 up from being sign-extended.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Overwrites in place, so b must already reach to at + bytes. 300 in two bytes becomes 2C 01;
// higher bits are dropped.
inline void setRawField(QByteArray& b, qsizetype at, int bytes, quint32 value)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline QByteArray readRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An archive whose entry of the given name claims an uncompressed size other than its data's.
inline bool writeLyingZip(const QString& path, const std::vector<RawEntry>& entries, const QByteArray& name,
                          quint32 declaredSize, const QByteArray& comment = {})
{
    if (!writeRawZip(path, entries, comment))
        return false;
    QByteArray b = readRaw(path);
    for (qsizetype at = b.indexOf(QByteArray("PK\x01\x02", 4)); at >= 0; at = b.indexOf(QByteArray("PK\x01\x02", 4), at + 4)) {
        if (b.mid(at + 46, qsizetype(rawField(b, at + 28, 2))) != name)
            continue;
        // The size stands in the directory record and again in the local header, whose offset is
        // at 42. Both get the same figure, so they agree with each other and differ only from the
        // data.
        setRawField(b, at + 24, 4, declaredSize);
        setRawField(b, qsizetype(rawField(b, at + 42, 4)) + 22, 4, declaredSize);
        return writeRaw(path, b);
    }
    return false;
}

// One entry's data under several directory records (names of the first one's length).
inline bool writeSharedDataZip(const QString& path, const std::vector<QByteArray>& names, const QByteArray& data,
                               const QByteArray& comment = {})
{
    if (!writeRawZip(path, {{names.front(), data}}, comment))
        return false;
    const QByteArray b = readRaw(path);
    const qsizetype end = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return false;
    const qsizetype central = qsizetype(rawField(b, end + 16, 4));
    const QByteArray record = b.mid(central, end - central);
    QByteArray directory;
    for (const QByteArray& name : names) {
        // The copied record keeps its name length field, so a name of another length would not fit
        // it.
        if (name.size() != names.front().size())
            return false;
        QByteArray r = record;
        r.replace(46, name.size(), name);
        directory += r;
    }
    QByteArray tail = b.mid(end);
    // Entry counts for this disk and in total, then the directory's size. The directory's offset
    // stays right because the bytes before it do not move.
    setRawField(tail, 8, 2, quint32(names.size()));
    setRawField(tail, 10, 2, quint32(names.size()));
    setRawField(tail, 12, 4, quint32(directory.size()));
    return writeRaw(path, b.left(central) + directory + tail);
}
