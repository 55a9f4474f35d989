#pragma once

#include <QString>

// Makes the folder's own entries durable: a rename into it survives a power cut only once
// the folder is synced. A folder that cannot be opened is left alone (the rename itself
// has already succeeded).
void syncFolder(const QString& folder);

// Writes the file's contents through to the disk; false when it cannot be opened or synced.
bool syncFile(const QString& path);

// Copies source into copy, a new file with source's permissions, written through to the
// disk; false, with no copy left, on any failure.
bool copyDurably(const QString& source, const QString& copy);

// Creates path as a new empty file with exactly model's permission bits (whatever the
// umask), so that a copy of a data file is never readable by more users than the file
// itself; without a model the file is private to its owner. SQLite fills an empty file
// as a new database (VACUUM INTO accepts one). False when the file exists already or
// cannot be made.
bool createEmptyLike(const QString& path, const QString& model);

// Gives an existing file exactly model's permission bits, or makes it private to its owner
// when there is no model: for files that another library creates under the umask.
bool matchPermissions(const QString& path, const QString& model);
