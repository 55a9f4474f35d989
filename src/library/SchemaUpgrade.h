#pragma once

#include <vector>

struct AppState;

// The schema version of data.dat that this program works with ("DatabaseVersion").
constexpr int CurrentDatabaseVersion = 38;

// Brings the open data.dat (app.dataConnection) to the current schema, after removing the
// broken rows that every start removes. Never reports failure to the caller: the clean-ups
// are silent, a failing step goes to the error dialog, a failing merge or table creation
// shows its own message.
//
// Each step runs in one transaction together with the storing of its number, so a step
// that fails and is left keeps the file at the previous version, with nothing of the step
// in it.
void updateDataBase(AppState& app);

// The same, running only the steps up to stopAfter; returns the step numbers stored, in
// order. For building files of an older version and for checking which steps ran.
std::vector<int> upgradeSchema(AppState& app, int stopAfter = CurrentDatabaseVersion);

// The clean-ups alone (broken entries and unit splits, duplicate 2004 and 2005 rozdziały).
void cleanUpDataBase(AppState& app);
