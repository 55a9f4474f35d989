#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// A resolution's revenues (side 0) or disbursements (side -1) as data: one amount per
// paragraph of the revenues classification, with the paragraph's state after every
// resolution of the budget dated up to this one's day, and the writes of the editor.
namespace przych {

enum Column { ColSymbol, ColDesc, ColAmount, ColAfterChange, ColumnCount };
const QStringList& headers();

inline const QString TotalKey = QStringLiteral("R");
inline const QString TotalText = QStringLiteral("Razem");

struct Item {
    std::int32_t par = 0;
    QString symbol;
    QString desc;
    Currency amount;       // this resolution's rows of the paragraph, summed
    Currency afterChange;  // every resolution of the budget up to this one's day
};

// The side's paragraphs of the resolution in symbol order, one per paragraph even where
// the table holds more rows of it.
std::vector<Item> readItems(db::Connection& data, std::int32_t billId, JetDate billDate, std::int16_t side,
                            std::int32_t budgetId);

struct Row {
    QString key;        // "P" + paragraph id, or "R" for the total
    QStringList texts;  // ColumnCount cells
    bool bold = false;
};
// The list: the paragraphs, then always the bold total row of the listed paragraphs.
std::vector<Row> buildRows(const std::vector<Item>& items);

QString keyFor(std::int32_t par);
bool isParagraphKey(const QString& key);
std::int32_t parOf(const QString& key);

// What the amount box shows once left: the value Vali reads, as a plain decimal with the
// locale's separator ("1 234,50" -> "1234,5", "abc" -> "0"); a text beyond the amount
// range stays as typed, for the confirmation to refuse.
QString plainAmountText(const QString& typed);
// The typed amount (an empty box is 0); nullopt beyond the amount range.
std::optional<Currency> typedAmount(const QString& typed);

// Adds the amount to the paragraph's row of the resolution, in the database itself and in
// one transaction, so that another copy adding at the same time loses nothing; the row is
// created when missing. False, with nothing written, when the stored amount plus this one
// leaves the amount range.
bool addAmount(db::Connection& data, std::int32_t billId, std::int32_t par, Currency amount);
// Removes every row of the paragraph in the resolution.
void deleteParagraph(db::Connection& data, std::int32_t billId, std::int32_t par);

// The stored amount of a paragraph in a resolution (all its rows), for tests and checks.
Currency storedAmount(db::Connection& data, std::int32_t billId, std::int32_t par);

}  // namespace przych
