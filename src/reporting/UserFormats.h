#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The number formats of the reports (table UserFormats) in their three forms: stored
// ("# ##0.00 zł", the decimal mark "." and blanks for groups), shown (with ",") and
// working (blanks as ",", as the report engine reads them).
namespace userformats {

struct UserFormat {
    std::int32_t id = 0;
    QString name;
    bool isDefault = false;
    QString stored;
};

// What a text column of the table holds.
constexpr int MaxLength = 50;

QString storedForm(const QString& positive, const QString& negative, const QString& zero);
QString shownForm(const QString& stored);
QString workingForm(const QString& stored);

// Every row, by id ascending.
std::vector<UserFormat> readFormats(db::Connection& c);
// numberFormats anew: indexed by id up to the highest, working forms, "" where no row.
void fillNumberFormats(std::vector<QString>& numberFormats, const std::vector<UserFormat>& formats);

struct Refusal {
    enum class Field { Name, Positive, Negative };
    QString message;
    Field focus;
};
// The edit dialog's checks in order; an empty zero section becomes a single blank.
std::optional<Refusal> checkFormat(db::Connection& c, const QString& name, const QString& oldName,
                                   const QString& positive, const QString& negative, QString& zero);

// Adds (id 0; returns the new id) or changes a row. A row gone meanwhile is an error.
std::int32_t saveFormat(db::Connection& c, std::int32_t id, const QString& name, const QString& stored);
void deleteFormat(db::Connection& c, std::int32_t id);
// Makes one row the default in one transaction, undone on failure.
void setDefault(db::Connection& c, std::int32_t id);

}  // namespace userformats
