#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

// Zip archives as the program writes and reads them: flat (entries under bare file
// names), with an archive comment and an optional password. New archives are encrypted
// with AES-256; reading also accepts the traditional PKWARE encryption of archives made
// by earlier versions. Every operation answers with a result code, 0 on success.
namespace zipfile {

enum Result : int {
    Ok = 0,
    CannotOpen = 1,      // the archive is missing or cannot be read
    NotAnArchive = 2,    // the file is no zip archive
    PasswordNeeded = 3,  // an entry is encrypted and no password was given
    WrongPassword = 4,
    UnsafeEntry = 5,     // an entry that is not a plain file under a bare name
    CannotWrite = 6,     // the archive, or an extracted file, could not be written
    Damaged = 7,         // an entry cannot be read back whole
    BadArgument = 8,     // a file to add that is missing, or two under one name
    NoSpace = 9          // the target folder's disk has too little free space
};

struct Entry {
    QString name;
    qint64 size = 0;  // uncompressed
    bool encrypted = false;
    bool isLink = false;
    bool isFolder = false;
};

struct Listing {
    int result = Ok;
    QString comment;  // UTF-8 or, from older archives, code page 1250
    std::vector<Entry> entries;
};

// Writes the archive anew (an earlier one of that name is replaced only once the new one
// is complete). Each file is stored under its file name without any folder part; with a
// password every entry is AES-256 encrypted.
int create(const QString& archivePath, const QStringList& files, const QString& comment,
           const QString& password = {});

Listing list(const QString& archivePath);

// A name that extracts inside the target folder and nowhere else: one path component,
// not "." or "..", no separator of either kind, no drive.
bool isSafeName(const QString& name);

// Extracts every entry into the existing folder, under its own name. The archive is
// refused as a whole, with nothing written, when any entry is unsafe (isSafeName, a link,
// a folder, a name used twice); and nothing appears in the folder unless every entry was
// read whole.
int extractAll(const QString& archivePath, const QString& folder, const QString& password = {});

// Extracts the named entries only (exact names, each of which must be in the archive), as
// extractAll does, and is as careful with the disk: the archive is refused (Damaged) when
// the data of two entries overlap in it, an entry is refused as soon as it gives more than
// the size it declares, and NoSpace is answered before anything is written when the
// declared sizes together exceed the free space of the folder's disk (freeSpace, when
// given, stands for what the disk reports). On any failure the folder is as it was.
int extract(const QString& archivePath, const QString& folder, const QStringList& names,
            const QString& password = {}, std::optional<qint64> freeSpace = std::nullopt);

}  // namespace zipfile
