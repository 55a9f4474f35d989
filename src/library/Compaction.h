#pragma once

#include <QString>
#include <cstdint>

struct AppState;

namespace modLibrary {

// Compacts a closed data file in place: the compacted copy is written beside it
// ("data.dat" -> "data.bak", replaced each time and kept afterwards) and then put over
// the file in one rename, so that the file is either the old one or the whole new one,
// and the copy either absent or whole. Both are made in a work folder beside the file
// (CompactionFolderPrefix) that a killed run leaves for the next start to remove.
// The file must be closed everywhere; another open anywhere makes it fail. With quiet
// a failure only returns false, otherwise its message is shown. The password is kept
// for the callers' shape: the data files carry none.
inline const QString CompactionFolderPrefix = QStringLiteral(".compact");

bool CompactDB(const QString& target, const QString& password, bool quiet);

// At start-up, before the file is opened: removes what a compaction of it that was
// killed left beside it, when no one has the file open.
void clearInterruptedCompaction(const QString& target);

// Adds n to the run counter (properties row 2 "NumberOfRunsSinceLastCompact") on the
// data connection, creating the row holding "0" first when it is missing.
void AddToNumberOfRuns(AppState& app, std::int16_t n);

}  // namespace modLibrary
