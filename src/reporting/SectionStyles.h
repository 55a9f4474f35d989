#pragma once

#include "library/RptSettings.h"

#include <QString>
#include <array>

namespace db {
class Connection;
}

// The eight section styles as the section colours dialog restores and stores them.
namespace sectionstyles {

// "Przywróć domyślne", in the stored form, by style index.
extern const std::array<QString, 8> Defaults;
rptStylesArray defaults();

// The colour copies of rptSettings from the styles' background colours (dział, rozdział,
// group, paragraph, detail).
void copyColours(const rptStylesArray& styles, rptSettingsRecord& settings);

// Every colour and font row of properties (the five colours of the settings, the eight
// styles; any other such row, HeadColor, as it was) in one transaction: on failure
// nothing is stored and the error is thrown.
void save(db::Connection& c, const rptStylesArray& styles, const rptSettingsRecord& settings);

// A typed font size: a whole number from 1 to 127, nullopt otherwise.
std::optional<std::int16_t> readFontSize(const QString& typed);

}  // namespace sectionstyles
