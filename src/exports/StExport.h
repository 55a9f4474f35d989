#pragma once

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>
#include <vector>

struct AppState;
class WaitPanel;

namespace db {
class Connection;
}

// The quarterly file for BudżetST: one side's plan and execution of the open budget up to the
// end of a quarter, rounded to whole złoty level by level (działy on their own, rozdziały
// towards their dział, paragraphs towards their rozdział), written into a copy of the
// delivered empty table as detail rows and one control row per rozdział.
namespace st {

struct ExportInput {
    QString path;     // the output folder
    QString quarter;  // "I" to "IV"
    int year = 0;     // the report year as typed
    QDate genDate;    // the report date, written into every row
    bool outlays = true;
};

// One summed position of the work table (its key is the rozdział and the paragraph with its
// suffix), or a rounded one.
struct Position {
    QString sub;   // rozdział, 5 characters
    QString par;   // paragraph and suffix, 4 characters; empty above the paragraph level
    Currency exec;
    Currency plan;
};

int quarterNumber(const QString& quarter);  // 0 for anything else
QDate cutOffDate(int quarterNumber, int year);
// "W"/"D", the year's fourth digit, the quarter, the voivodeship, jst code characters 3 to 6.
QString fileBaseName(const AppState& app, bool outlays, int year, int quarterNumber);

// The three levels rounded; the paragraphs in the file's order.
struct Rounded {
    std::vector<Position> dzialy;
    std::vector<Position> rozdzialy;
    std::vector<Position> paragraphs;
};
Rounded roundLevels(const std::vector<Position>& summed);

// The session's work-table rows up to the cut-off day (its whole day), summed per rozdział,
// paragraph and suffix in one pass.
std::vector<Position> sumWorkTable(db::Connection& c, std::int32_t sessionId, QDate cutOff);

// One row of the file.
struct FileRow {
    QString dzial, rozdzial, par;
    int status = 0;
    Currency r1, r4;
};
// Detail rows of the non-zero paragraphs, then one control row per rozdział with detail rows.
std::vector<FileRow> fileRows(const Rounded& r, bool outlays, int year);

// NotRead: the work-table fill ended on one of its messages or on an error; nothing is written.
enum class Outcome { Done, NoOwner, NoData, NotRead };

// The whole export: the work table refilled (createTempTable on a connection of its own), summed,
// rounded and written under a temporary name that takes the file's name only when complete.
// Throws std::runtime_error with a Polish reason for a missing template, a value too wide for
// its column or a file that cannot be written; nothing is then left in the folder.
Outcome ExportToST(AppState& app, WaitPanel& panel, const ExportInput& in, QString* writtenFile = nullptr);

// Writes the rows into the copied template (which must hold no rows).
void writeRows(const QString& dbfPath, const AppState& app, const ExportInput& in, const std::vector<FileRow>& rows);

}  // namespace st
