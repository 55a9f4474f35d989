#include "classification/ParGroupQueries.h"

#include "classification/RowGone.h"
#include "library/FieldRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace ParGroupQueries {

namespace {

const QString SelectGroups = QStringLiteral("Select * from groups where grp_outlays=? order by grp_name");
const QString InsertGroup = QStringLiteral("Insert into groups (grp_name, grp_outlays) values (?, ?)");
const QString UpdateGroup = QStringLiteral("Update groups set grp_name=? where grp_id=?");

const QString GroupGone =
    QStringLiteral("Ta grupa już nie istnieje, prawdopodobnie została usunięta przez innego użytkownika");

}  // namespace

QString checkName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Wprowadź nazwę grupy") : QString();
}

std::vector<Group> readGroups(db::Connection& c, std::int16_t side)
{
    std::vector<Group> groups;
    db::Recordset rs = c.openRecordset(SelectGroups, db::CursorType::ForwardOnly, {int(side)});
    db::Field id = rs.field(QStringLiteral("grp_id"));
    db::Field name = rs.field(QStringLiteral("grp_name"));
    for (; !rs.eof(); rs.moveNext())
        groups.push_back({fieldread::toId(id), name.toString()});
    return groups;
}

std::int32_t addGroup(db::Connection& c, const QString& name, std::int16_t side)
{
    c.execute(InsertGroup, {name, int(side)});
    return std::int32_t(c.lastInsertId());
}

void renameGroup(db::Connection& c, std::int32_t id, const QString& name)
{
    if (c.execute(UpdateGroup, {name, id}) == 0)
        throw classification::rowGone(GroupGone);
}

}  // namespace ParGroupQueries
