#include "classification/GroupingQueries.h"

#include "classification/ClassificationQueries.h"
#include "classification/RowGone.h"
#include "library/FieldRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace GroupingQueries {

namespace {

const QString Separator = QStringLiteral(" - ");

// %1 is the year's paragraph table.
const QString ClearVanishedGroups = QStringLiteral(
    "UPDATE %1 SET %1.par_group = 0 WHERE (((%1.par_group) Not In (select grp_id from groups) And Not (%1.par_group)=0));");
const QString SelectUnassigned =
    QStringLiteral("select * from %1 where par_group =0 and par_outlays =? order by par_symbol");
const QString SelectAssigned =
    QStringLiteral("select * from %1 where par_group <>0 and par_outlays =? order by par_symbol");
const QString UpdateGroup = QStringLiteral("Update %1 set par_group=? Where par_id=?");

const QString ParagraphGone =
    QStringLiteral("Ten paragraf już nie istnieje, prawdopodobnie został usunięty przez innego użytkownika");

std::vector<Paragraph> readParagraphs(db::Connection& c, const QString& sql, std::int16_t side)
{
    std::vector<Paragraph> rows;
    db::Recordset rs = c.openRecordset(sql, db::CursorType::ForwardOnly, {int(side)});
    db::Field id = rs.field(QStringLiteral("par_id"));
    db::Field symbol = rs.field(QStringLiteral("par_symbol"));
    db::Field desc = rs.field(QStringLiteral("par_desc"));
    db::Field group = rs.field(QStringLiteral("par_group"));
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({fieldread::toId(id), symbol.toString(), desc.toString(), fieldread::toId(group)});
    return rows;
}

}  // namespace

void clearVanishedGroups(db::Connection& c, const QString& table)
{
    c.execute(ClearVanishedGroups.arg(classification::checkedParagraphsTable(table)));
}

std::vector<Paragraph> readUnassigned(db::Connection& c, const QString& table, std::int16_t side)
{
    return readParagraphs(c, SelectUnassigned.arg(classification::checkedParagraphsTable(table)), side);
}

std::vector<Paragraph> readAssigned(db::Connection& c, const QString& table, std::int16_t side)
{
    return readParagraphs(c, SelectAssigned.arg(classification::checkedParagraphsTable(table)), side);
}

void setGroup(db::Connection& c, const QString& table, std::int32_t parId, std::int32_t groupId)
{
    if (c.execute(UpdateGroup.arg(classification::checkedParagraphsTable(table)), {groupId, parId}) == 0)
        throw classification::rowGone(ParagraphGone);
}

QString nodeText(const QString& symbol, const QString& desc)
{
    return symbol + Separator + desc;
}

QString symbolOfNodeText(const QString& text)
{
    const qsizetype at = text.indexOf(Separator);
    return at < 0 ? text : text.left(at);
}

QString descOfNodeText(const QString& text)
{
    const qsizetype at = text.indexOf(Separator);
    return at < 0 ? QString() : text.mid(at + Separator.size());
}

QString dragMimeType()
{
    return QStringLiteral("application/x-wintaro-grouping-paragraphs");
}

QString listDragText(const std::vector<std::int32_t>& ids)
{
    QStringList parts;
    for (std::int32_t id : ids)
        parts << QString::number(id);
    return parts.join(u';');
}

std::optional<std::vector<std::int32_t>> parseListDrag(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::vector<std::int32_t> ids;
    for (const QString& part : text.split(u';')) {
        bool ok = false;
        const int id = part.toInt(&ok);
        // Digits only: toInt also takes a sign and blanks, which no drag of ours carries.
        if (!ok || id <= 0 || part != QString::number(id))
            return std::nullopt;
        ids.push_back(id);
    }
    return ids;
}

bool isNodeDrag(const QString& text)
{
    return text.startsWith(u'P') || text.startsWith(u'G');
}

}  // namespace GroupingQueries
