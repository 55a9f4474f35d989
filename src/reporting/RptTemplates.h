#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// Report header templates (table rptTemplates): a title and a header text of several
// lines, either of them Null when empty.
namespace rpttemplates {

constexpr int ReportHeader = 1;  // the one kind of template there is

struct Template {
    std::int32_t id = 0;
    QString title;
    QString head;
};

// The rows of a kind in the order the database returns them.
std::vector<Template> readTemplates(db::Connection& c, int type);
std::int32_t addTemplate(db::Connection& c, int type, const QString& title, const QString& head);
// A template deleted meanwhile (by another copy of the program) is an error.
void updateTemplate(db::Connection& c, std::int32_t id, int type, const QString& title, const QString& head);
void deleteTemplate(db::Connection& c, std::int32_t id);

}  // namespace rpttemplates
