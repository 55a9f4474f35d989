#pragma once

#include <QString>
#include <cstdint>

struct AppState;

// The report settings stored with the data (column widths and captions, the eight section
// styles, the RIO export's counters), copied from the properties table into the state
// that every report reads. Run whenever data.dat may have changed, after its upgrade.
class ReportSettingsLoader {
public:
    // frmMain.loadSettings: needs the data connection open. A row that is missing leaves
    // its target as it was; a row that cannot be read goes to the error dialog.
    static void loadSettings(AppState& app);

    // A stored decimal ("12.5" or "12,5") as a 16-bit whole number, halves to even, as the
    // runtime converts text: 12,5 gives 12 and 13.5 gives 14. Throws on a text that is no
    // number (13) or one out of range (6).
    static std::int16_t toWholeNumber(const QString& stored);
};
