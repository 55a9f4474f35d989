#pragma once

#include "platform/db/JetDate.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
}

// What the resolution properties dialog checks and writes of table bills, apart from its
// window.
namespace BillRules {

// The organ that passed a resolution (bl_type): 1 "Radę", 2 "Zarząd",
// 3 "Wójta/Burmistrza/Prezydenta", offered in this order.
const QStringList& organTexts();
// Empty for a code no writer stores.
QString organText(std::int16_t blType);
// nullopt for a text that is none of the three.
std::optional<std::int16_t> organCode(const QString& text);

// The field a failed check puts the focus into.
enum class BillField { None, Number, Organ };

struct CheckResult {
    QString message;  // empty when the input passes
    BillField focus = BillField::None;
    bool ok() const { return message.isEmpty(); }
};

// The checks before a resolution is stored, in the order the user meets them: the number
// (only the empty text is refused; blanks are a number), then the organ.
CheckResult checkBillInput(const QString& number, bool organChosen);

// A new resolution's number is always compared with the others; an existing one's only
// when it differs from the number it had when the dialog opened.
bool needsDuplicateCheck(std::int32_t editedBillId, const QString& number, const QString& initialNumber);

// Whether another resolution of the budget has exactly this number, letter case and blanks
// counting (the column's own comparison ignores case). editedBillId, when not 0, is the
// resolution being changed and is left out.
bool numberTaken(db::Connection& data, std::int32_t budgetId, const QString& number, std::int32_t editedBillId);

inline const QString EmptyNumberMessage = QStringLiteral("Pole: numer uchwały nie może być puste");
inline const QString NoOrganMessage = QStringLiteral("Wybierz organ podejmujący uchwałę.");
inline const QString DuplicateNumberQuestion =
    QStringLiteral("Wprowadzony numer uchwały już istnieje. Czy mimo to chcesz kontynuować?");

struct BillInput {
    QString number;      // as typed, not trimmed
    JetDate date;        // the day, without a time of day
    QString memo;        // empty stores Null
    std::int16_t type = 0;
    std::int32_t budgetId = 0;
};

// Writes the resolution's row: a new one for billId 0, otherwise the row of that id, which
// must still be there (another copy of the program may have removed it: an error). Every
// other column is left as it is. Returns the row's bl_id.
std::int32_t saveBill(db::Connection& data, std::int32_t billId, const BillInput& input);

}  // namespace BillRules
