#pragma once

#include "platform/db/Currency.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QTreeWidget;
class QWidget;

// Small routines that windows of every subsystem call. None touches the database and
// none keeps state between calls.
namespace modLibrary {

// The amount typed into a text box: "-12,5" -> -12.5, "1 000 000,00" and "1.000.000,00"
// -> 1000000, "1.25" -> 1.25, "12zł" -> 12, "abc" -> 0; never more than four decimals.
// Callers that store or add amounts take ValiCurrency; Vali is the same value as a double
// for the few that compute with it (percentages, factors).
Currency ValiCurrency(const QString& text);
double Vali(const QString& text);
// The same reading, nullopt for a number beyond the amount range, with no error dialog: for
// the windows that refuse such a text with their own message.
std::optional<Currency> ValiInRange(const QString& text);

// Half up for positive values, cut toward zero for negative ones; places may be negative
// (1234 to -2 places gives 1200). Computed exactly on the ten-thousandths.
Currency zaokr(Currency value, std::int16_t places);

// Centres a child window in the main window's client area (the MDI area of a
// sub-window, otherwise the parent's area); no clamping.
void centerForm(QWidget* window);

// Selects the first item whose item data equals id; otherwise leaves the selection.
void setCombo(QComboBox* combo, std::int32_t id);

// True for a file that exists and can be opened for reading; false for folders.
bool ExistsFile(const QString& path);

// Parts of a colour with red in the low byte.
std::int16_t getRed(std::int32_t colour);
std::int16_t getGreen(std::int32_t colour);
std::int16_t getBlue(std::int32_t colour);

// Searches the items of a list view from its selected item down; returns the 1-based
// position of the item found, 0 when none. With nothing selected the search covers the
// whole list.
std::int32_t findInList(QTreeWidget* list, const QString& text, bool wholeText, bool matchCase,
                        bool fromFirst);

// True for a text that reads as a number once the spaces around it are dropped ("3",
// " 2.5 ", "-1"); false for "", "3a" and "2,5".
bool isNumber(const QString& text);

// A decimal text as stored ("12.5" or "12,5") with the locale's decimal separator.
QString toLocalDecimal(const QString& text, const QLocale& locale = QLocale());

}  // namespace modLibrary
