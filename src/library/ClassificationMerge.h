#pragma once

struct AppState;

// Brings the master classification of klas.dat (program folder) into data.dat. klas.dat
// is attached read-only to app.dataConnection as "klas" for the merge, so that one
// statement reads a master and writes a data.dat table; the master file is never written.
//
// Each merge runs as one unit: a failing statement shows the merge's message, undoes what
// the merge had done and returns false. Called inside an open transaction (the schema
// upgrade's step), the merge nests in it and leaves klas.dat attached, since SQLite cannot
// detach a file that an open transaction has read; the caller detaches it with
// detachClassificationMaster once its transaction has ended.
//
// A merge never collides with rows already in a target, so it cannot fail the same way
// at every start: the first merge copies a master row with its id only when neither the
// id nor the symbol is there yet (the later merges add any symbol still missing), and a
// dział that a later merge adds takes a new id when the master's is taken.

// Upgrade step 11: creates the 2004 tables, fills them with the master's ids and
// completes the tables valid up to 2003; warns when 2004 budgets with entries exist.
bool mergeClassificationFirst(AppState& app);

// Upgrade steps 28 to 38: adds what the masters have and data.dat lacks, refreshes names
// and withdrawn flags, withdraws rozdziały that left the master and deletes the 2004 rows
// that left the master and serve no 2004 entry.
bool mergeClassification(AppState& app);

void detachClassificationMaster(AppState& app);
