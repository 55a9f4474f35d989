#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The subordinate units (table units): one dictionary for the whole database, whose ids
// the amounts split by unit (unit_items.utm_unit) refer to.
namespace UnitQueries {

// The fields of the edit dialog, as typed.
struct UnitFields {
    QString name;
    QString symbol;
    QString group;
    QString desc;
    QString account;
    QString years;
};

struct UnitRow {
    std::int32_t id = 0;
    UnitFields fields;  // Null read as ""
};

// The message of a name that cannot be stored, or "" when it can; blanks are a name.
QString checkName(const QString& name);

// Every unit by name, whatever its years.
std::vector<UnitRow> readUnits(db::Connection& c);
std::optional<UnitRow> readUnit(db::Connection& c, std::int32_t id);

// The groups in use, in order, "" for the units without one.
QStringList readUnitGroups(db::Connection& c);

// The amounts split to the unit, in any resolution of any budget.
std::int64_t countUnitItems(db::Connection& c, std::int32_t id);

// Deletes the unit unless an amount names it (checked in the same statement, so an
// amount stored meanwhile by another copy still keeps it); true when no row of it is left.
bool deleteUnit(db::Connection& c, std::int32_t id);

// Stores the unit (id 0: a new one) and returns its unt_id. The name and the account go in
// as typed, the other fields Null when empty. Throws when an edited row is gone.
std::int32_t saveUnit(db::Connection& c, std::int32_t id, const UnitFields& f);

}  // namespace UnitQueries
