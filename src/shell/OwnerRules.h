#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}
struct ownerRecord;

// The owner's data apart from its dialog: the number checks, the fixed list of jst types,
// the voivodeships and the rows of properties that hold it all.
namespace OwnerRules {

// A NIP written with three separators, as 3-3-2-2 or 3-2-2-3 digits (the separators are
// not examined); a check remainder of 10 counts as 0.
bool CheckNIP(const QString& nip);
// A 9-digit REGON; a check remainder of 10 counts as 0.
bool CheckREGON(const QString& regon);
// The jst code as the exports need it: exactly seven digits.
bool isValidJstCode(const QString& code);
// A required box: not empty once leading and trailing blanks are gone.
bool isFilled(const QString& text);

struct JstType {
    QString text;
    std::int16_t code;
};
// The seven types in their list order; codes 3, 4 and 5 are not used.
const std::array<JstType, 7>& jstTypes();

struct Voivodeship {
    QString name;
    QString symbol;  // one character
};
// The rows of vojevodships in the order the database returns them.
std::vector<Voivodeship> readVoivodeships(db::Connection& data);

// The rows of properties that the dialog edits, in the order they are written: the nine
// boxes 14 to 22, then the voivodeship (24) and the type of jst (25).
const std::array<int, 11>& ownerRowIds();
// The text stored in one of those rows for the owner.
QString storedText(const ownerRecord& owner, int propId);

// Writes the owner's rows of properties in ascending prop_id order, all or none. Never
// inserts: a missing row fails the whole save with an error that names it.
void saveOwner(db::Connection& data, const ownerRecord& owner);

}  // namespace OwnerRules
