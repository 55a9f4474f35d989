/*
 * Reads, adds, changes and deletes the rows of rptTemplates through parameterised statements. The
 * functions keep nothing between calls: the caller holds the connection and knows a template by
 * the id that readTemplates or addTemplate gave it.
 */
#include "reporting/RptTemplates.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace rpttemplates {
namespace {

const QString SelectKind = QStringLiteral("select * from rptTemplates where tem_type = ?");
const QString Insert = QStringLiteral("insert into rptTemplates (tem_type, tem_head, tem_text) values (?, ?, ?)");
const QString Update = QStringLiteral("update rptTemplates set tem_type = ?, tem_head = ?, tem_text = ? where tem_id = ?");
const QString Delete = QStringLiteral("delete from rptTemplates where tem_id = ?");

}  // namespace

std::vector<Template> readTemplates(db::Connection& c, int type)
{
    std::vector<Template> out;
    // The fields are filled in the order of Template, so tem_text becomes the title and tem_head
    // the header text.
    for (db::Recordset rs = c.openRecordset(SelectKind, db::CursorType::ForwardOnly, {type}); !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs[QStringLiteral("tem_id")].toLong()), rs[QStringLiteral("tem_text")].toString(),
                       rs[QStringLiteral("tem_head")].toString()});
    return out;
}

std::int32_t addTemplate(db::Connection& c, int type, const QString& title, const QString& head)
{
    // The values follow the column order of Insert, head before title, which is the reverse of
    // this function's parameters.
    c.execute(Insert, {type, db::textOrNull(head), db::textOrNull(title)});
    return std::int32_t(c.lastInsertId());
}

void updateTemplate(db::Connection& c, std::int32_t id, int type, const QString& title, const QString& head)
{
    // No row changed means that the id is gone.
    if (c.execute(Update, {type, db::textOrNull(head), db::textOrNull(title), id}) == 0)
        throw db::DbError(db::err::NoCurrentRecord, 0,
                          QStringLiteral("Wzorzec został w międzyczasie usunięty przez inny program."), Update);
}

// Deleting an id that is already gone matches no row and, unlike updateTemplate, raises no error.
void deleteTemplate(db::Connection& c, std::int32_t id) { c.execute(Delete, {id}); }

}  // namespace rpttemplates
