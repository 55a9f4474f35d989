#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
}
struct rptSettingsRecord;

// The arithmetic and the storing of the column widths, captions and page margins. Widths
// are set in hundredths of a centimetre (5.67 twips each) and stored in twips; margins are
// whole millimetres (56.7 twips each). Rounding is to the nearest, halves to even.
namespace columnsettings {

// A stored width (twips, "3000" or "3000,0") as a slider position: 3000 gives 529.
int positionFromStored(const QString& stored);
// A slider position as the width box shows it: 529 gives "5,29".
QString widthText(int position);
// The leading number of a text, "," or "." as its point; 0 when it has none.
double leadingNumber(const QString& text);
// What a width box shows after it was left, and the slider position it sets.
struct Width {
    QString text;
    int position;
};
Width normaliseWidth(const QString& typed);
// A margin box after it was left; nullopt when it is not a number.
std::optional<QString> normaliseMargin(const QString& typed);
int marginMillimetres(std::int16_t twips);
std::int16_t marginTwips(const QString& millimetres);

struct Settings {
    std::array<int, 5> positions{};      // sliders 3 to 7
    std::array<QString, 5> captions;     // caption boxes 8 to 12
    std::array<QString, 5> widthTexts;   // width boxes 3 to 7
    QString left, right, bottom, top;    // margin boxes 0, 1, 2, 3
};
// True when the top and bottom margins together are 100 mm or less and both whole numbers.
bool marginsFit(const Settings& s);
// Rows 3 to 12 and the four registry margins in one go: a failure stores nothing and
// throws; then rptSettings takes the new values.
void save(db::Connection& c, const Settings& s, rptSettingsRecord& settings);

}  // namespace columnsettings
