#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The schedule templates (scheduleTemplateNames, scheduleTemplate): named instalments per
// paragraph symbol and side, dated in the year 2002, belonging to no budget. Every value is
// bound; every write of several rows is one transaction.
namespace schedules {

constexpr int TemplateYear = 2002;

struct TemplateRow {
    std::int32_t id = 0;
    QString par;
    JetDate date;
    double share = 0;
};

// The templates in the order the database returns them.
std::vector<std::pair<std::int32_t, QString>> templateNames(db::Connection& data);
void addTemplate(db::Connection& data, const QString& name);

// The paragraphs of a side from the named paragraph table, by symbol: all, or only those
// that some resolution of some budget has an entry on.
std::vector<std::pair<QString, QString>> templateParagraphs(db::Connection& data, const QString& table,
                                                            std::int16_t outlays, bool usedOnly);

// The rows of a template and side, ordered by date.
std::vector<TemplateRow> templateRows(db::Connection& data, std::int32_t templateId, std::int16_t outlays);
// The sum of the shares per paragraph symbol.
QHash<QString, double> templateSums(db::Connection& data, std::int32_t templateId, std::int16_t outlays);

// Whether the paragraphs have one schedule (the same dates with the same shares), read from
// the open rows; true for none or one paragraph.
bool sameSchedules(const std::vector<TemplateRow>& rows, const QStringList& pars);

// The day and month of 2002 with the calendar's roll-over.
JetDate templateDate(int day, int month);

// The instalment of a date given to every paragraph: the row of that date takes the share,
// or a row is added. With clearFirst the paragraphs' former rows of the side go first.
void setTemplateItem(db::Connection& data, std::int32_t templateId, std::int16_t outlays, const QStringList& pars,
                     JetDate date, double share, bool clearFirst);
// The paragraphs' rows of one date.
void deleteTemplateItem(db::Connection& data, std::int32_t templateId, std::int16_t outlays, const QStringList& pars,
                        JetDate date);

// The template row fields: a day 1 to 31 (month 1 to 12), fractions allowed, rounded half
// to even at the confirmation; a percentage with "," or "." and an optional "%".
std::optional<double> readWholeField(const QString& text, int highest);
int roundHalfEven(double v);
std::optional<double> readTemplatePercent(const QString& text);
// "03-mar".
QString templateDateText(JetDate date);

}  // namespace schedules

namespace schedules {

// One paragraph entry of the editor that takes a template's rows.
struct ApplyItem {
    QString sub;       // 5 characters
    QString parSufix;  // 4 characters; the template rows are those of its first 3
    Currency amount;   // the paragraph's amount in the resolution
};

// Replaces the resolution's schedules of the items (allPars: of the whole side) by the
// template's rows dated in the budget's year, each worth its share of the item's amount to
// the ten-thousandth. Proportional: only the rows from the resolution's date on, their
// shares re-based to make the whole; a paragraph whose copied shares add up to 0 gets no
// rows. One transaction: a failure leaves the former rows.
void applyTemplate(db::Connection& data, std::int32_t templateId, std::int32_t billId, std::int16_t outlays,
                   int budgetYear, JetDate billDate, const std::vector<ApplyItem>& items, bool allPars,
                   bool proportional);

}  // namespace schedules
