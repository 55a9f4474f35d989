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

// The resolution list of a budget as data: one row per resolution in date and number
// order with the sums of its incomes and outlays, an empty separator row, and the totals
// row "Razem po zmianach" with the state of the budget after all its resolutions.
namespace BillList {

// Columns of the list: the text, then sub-items 1 to 6. Other windows read the selected
// row by these positions (the date as "yyyy-MM-dd", the organ as one of its three texts).
enum Column { ColNumber, ColDate, ColType, ColMemo, ColIncomes, ColOutlays, ColDifference, ColumnCount };
const QStringList& headers();

inline const QString TotalsKey = QStringLiteral("RRRR");
inline const QString TotalsText = QStringLiteral("Razem po zmianach");
inline constexpr const char* DateFormat = "yyyy-MM-dd";

// A row's key: "B" and the bl_id for a resolution, empty for the separator, "RRRR" for the
// totals. Only a row whose key begins with "B" is a resolution.
QString keyFor(std::int32_t billId);
bool isBillKey(const QString& key);
std::int32_t billIdOf(const QString& key);  // the key without its first letter

// The key of the row to select, from the registry's lastOpenBillId: "B" and the number the
// text begins with, "B0" for a text that holds none.
QString keyFromLastOpenBillId(const QString& registryText);

// One resolution as the query reads it.
struct Bill {
    std::int32_t id = 0;
    QString number;
    std::optional<JetDate> date;  // Null date: an empty cell
    std::int16_t type = 0;
    QString memo;  // Null reads as empty
    bool accepted = false;
    Currency incomes;  // a side without entries is zero
    Currency outlays;
};

// The resolutions of a budget, ordered by bl_date, then bl_number as text.
std::vector<Bill> readBills(db::Connection& data, std::int32_t budgetId);

// The resolution's stored date with its time of day (the list shows the day only); none
// for a Null date or a resolution that is gone.
std::optional<JetDate> storedDate(db::Connection& data, std::int32_t billId);

struct Row {
    enum class Kind { Bill, Separator, Totals };
    Kind kind = Kind::Bill;
    QString key;
    QStringList texts;  // ColumnCount cells for a resolution or the totals, one for the separator
    Currency incomes;
    Currency outlays;
    Currency difference() const { return incomes - outlays; }
};

// The rows of the list in their order: the resolutions, the separator, the totals.
std::vector<Row> buildRows(const std::vector<Bill>& bills);
Row billRow(const Bill& bill);
Row separatorRow();
Row totalsRow(Currency incomes, Currency outlays);

// The totals row after one resolution row has left the list.
Row totalsWithout(const Row& totals, const Row& removed);

}  // namespace BillList
