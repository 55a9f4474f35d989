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
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = src ? zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW) : -1;
        if (index < 0) {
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
