#pragma once

#include <QString>

struct AppState;

// What the start-up does before it opens the data files, after a power cut or a killed
// program in the middle of a restore, a compaction or a backup: the swap of an
// interrupted restore is finished or undone, and the work folders those runs left (with
// their extracted, unencrypted or half-made copies of the data) are removed. Only the
// program's own work folders go, and only those no running copy of the program holds.
namespace InterruptedWork {

// Returns the one sentence the user is to be told about an interrupted restore, or "".
QString repair(AppState& app);

}  // namespace InterruptedWork
