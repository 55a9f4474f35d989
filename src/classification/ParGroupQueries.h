#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// The dictionary of paragraph groups (table groups): one list for the whole database,
// one side each, listed, added and renamed but never deleted.
namespace ParGroupQueries {

struct Group {
    std::int32_t id = 0;
    QString name;
};

// The message of a name that cannot be stored, or "" when it can; blanks are a name.
QString checkName(const QString& name);

// The groups of a side (0 incomes, -1 outlays) by name.
std::vector<Group> readGroups(db::Connection& c, std::int16_t side);

// Stores a new group exactly as typed and returns its grp_id.
std::int32_t addGroup(db::Connection& c, const QString& name, std::int16_t side);

// Renames a group; throws when the row is gone (another copy may have removed it).
void renameGroup(db::Connection& c, std::int32_t id, const QString& name);

}  // namespace ParGroupQueries
