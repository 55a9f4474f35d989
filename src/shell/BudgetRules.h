#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// What the budget list and the budget properties dialog check and read of table budgets,
// apart from their windows.
namespace BudgetRules {

// The field a failed check puts the focus into.
enum class BudgetField { None, Name, CreateDate, Year };

struct CheckResult {
    QString message;  // empty when the input passes
    BudgetField focus = BudgetField::None;
    bool ok() const { return message.isEmpty(); }
};

// The checks before a budget is stored, in the order the user meets them: the name (not
// trimmed: blanks are a name), the creation date, the year as a whole number, its range.
CheckResult checkBudgetInput(const QString& name, bool hasCreateDate, const QString& yearText);

// The year typed into the dialog as a whole number, read in the program's locale (blanks
// around it allowed); nullopt when it is no whole number.
std::optional<int> parseBudgetYear(const QString& yearText);

// Up to 2003, 2004 and from 2005 each year has its own classification tables, and a
// budget's entries point into its year's tables by id.
bool sameClassificationGeneration(int yearA, int yearB);
QString generationChangeMessage(int oldYear, int newYear);

// The totals' format of the list, "# ### ### ### ##0.00": blanks between thousands, two
// decimals after a comma, rounded half away from zero.
QString formatTotal(Currency amount);

// The creation date as the dialog's picker takes it from the list's "yyyy-MM-dd" text: a
// missing, unreadable or too early date becomes 1 January 2001.
QDate pickerDateFromListText(const QString& text);
inline QDate pickerEarliestDate() { return QDate(1601, 1, 1); }

struct BudgetRow {
    std::int32_t id = 0;
    QString name;
    int year = 0;
    std::optional<JetDate> createDate;
    QString memo;  // Null reads as empty
    Currency incomes;
    Currency outlays;
};

// Every budget with the totals of its incomes and outlays over all its resolutions, in
// the order the database returns them.
std::vector<BudgetRow> readBudgets(db::Connection& data);

// The stored year of a budget, nullopt when the budget is gone.
std::optional<int> storedYear(db::Connection& data, std::int32_t budgetId);
bool hasEntries(db::Connection& data, std::int32_t budgetId);

// The ids of a budget's resolutions, in the order read.
std::vector<std::int32_t> resolutionIds(db::Connection& data, std::int32_t budgetId);

// Removes the budget row; its resolutions and everything recorded under them go with it
// through the cascades of data.dat. Returns the number of budget rows removed.
int deleteBudget(db::Connection& data, std::int32_t budgetId);

// Removes the text documents of the given resolutions from docs.dat; nothing when the list
// is empty.
void deleteResolutionDocuments(db::Connection& docs, const std::vector<std::int32_t>& billIds);

}  // namespace BudgetRules
