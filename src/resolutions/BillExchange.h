#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
struct AppState;

// What the resolution list's buttons "Usuń ", "Eksport do XML", "Import z XML" and
// "Eksport do Besti@" do to a resolution of the open budget. The list calls these only
// with a resolution row selected (import needs none); it keeps its rows itself.

// Asks "Czy na pewno chcesz usunąć tą uchwałę?" (No is the default). On Yes deletes the
// resolution, whose entries, unit and task splits, schedules and revenue items go with it,
// then its text document in docs.dat, and reloads the open budget's entries in memory
// (updateBudArr with currentBudgetId). True when the resolution is gone: the list then
// takes the row's "Dochody" and "Wydatki" off its totals and drops the row without
// reading the database. Errors go to the common error dialog; when the resolution could
// not be deleted its document is kept and the result is false.
bool removeBill(AppState& app, std::int32_t billId);

// The deletions of removeBill alone, without the question and the reload: the resolution
// with its dependent rows, then its text document. Throws (db::DbError) on failure; when
// the first deletion failed the document is untouched.
void deleteBill(AppState& app, std::int32_t billId);

// Asks for the file with the save dialog and writes the resolution's XML file there, with
// the closing message. True when written; a cancelled dialog gives false with no message.
bool exportBill(AppState& app, std::int32_t billId, QWidget* parent = nullptr);

// Asks for a file with the open dialog and stores it as a new resolution of the open
// budget (one transaction: all of it or nothing). When stored, reloads the budget's
// entries (updateBudArr), has the list rebuilt by rebuildList, or when none is given by
// app.windows.showBills with currentBudgetId, and then shows the closing message. True
// when a resolution was stored (also when some symbols were not found).
bool importBill(AppState& app, QWidget* parent = nullptr, const std::function<void()>& rebuildList = {});

// The outside exporter: Przekaznik.exe in the program folder.
QString bestiaExporterPath(const AppState& app);

// Starts the outside exporter, not waiting for it, with exactly two arguments: the
// resolution's id and the full path of data.dat (no shell is involved, so a path with
// blanks arrives as one argument). A missing exporter is reported by name and nothing is
// started; a failure to start goes to the common error dialog. True when started.
bool exportToBestia(AppState& app, std::int32_t billId);
