#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The assignment of the year's paragraphs to the groups (par_group of the paragraph table
// named by tableParagraphs, 0 = no group), and the drag data of the grouping window.
namespace GroupingQueries {

struct Paragraph {
    std::int32_t id = 0;
    QString symbol;
    QString desc;
    std::int32_t group = 0;
};

// Every paragraph of the table, both sides, whose group no longer exists gets no group.
void clearVanishedGroups(db::Connection& c, const QString& table);

// The paragraphs of a side without a group, and those with one, by symbol.
std::vector<Paragraph> readUnassigned(db::Connection& c, const QString& table, std::int16_t side);
std::vector<Paragraph> readAssigned(db::Connection& c, const QString& table, std::int16_t side);

// Puts a paragraph into a group (0: out of every group); throws when the row is gone.
void setGroup(db::Connection& c, const QString& table, std::int32_t parId, std::int32_t groupId);

// The text of a tree node: symbol, " - ", description; and the two parts back from it.
QString nodeText(const QString& symbol, const QString& desc);
QString symbolOfNodeText(const QString& text);
QString descOfNodeText(const QString& text);

// What the window's own drags carry, under a type no other program offers.
QString dragMimeType();

// The ids of a drag from the list, ";"-joined, and read back: every part must be a whole
// number above 0, otherwise the text is not one of ours and nothing is given.
QString listDragText(const std::vector<std::int32_t>& ids);
std::optional<std::vector<std::int32_t>> parseListDrag(const QString& text);

// A drag from the tree carries the node's key ("G3", "P12").
bool isNodeDrag(const QString& text);

}  // namespace GroupingQueries
