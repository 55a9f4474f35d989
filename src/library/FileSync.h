#pragma once

#include <QString>

// Makes the folder's own entries durable: a rename into it survives a power cut only once
// the folder is synced. A folder that cannot be opened is left alone (the rename itself
// has already succeeded).
void syncFolder(const QString& folder);
