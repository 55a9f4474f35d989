#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"
#include "resolutions/BillRules.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

struct AppState;

namespace db {
class Connection;
}

// What the new-resolution wizard reads and writes, apart from its window: the base of
// earlier resolutions kept in selectedItems (tab 8 of this run's session), the growth
// coefficients kept in the base year's paragraph table, and the building of the new
// resolution out of them.
namespace BillWizard {

constexpr std::int16_t WizardTab = 8;

// The paragraph and rozdział tables of the base's budget year; both empty until a year is
// chosen.
struct SourceTables {
    QString paragraphs;
    QString subFunctions;
    bool isSet() const { return !paragraphs.isEmpty(); }
};
SourceTables sourceTablesForYear(int budgetYear);

// ---- The base ----

struct BudgetRow {
    std::int32_t id = 0;
    QString name;
    int year = 0;
    bool ticked = false;
};

struct BaseBillRow {
    std::int32_t id = 0;
    QString number;
    JetDate date;
    bool ticked = false;
};

// Every budget, in the order the engine returns them.
std::vector<BudgetRow> readBudgets(db::Connection& data);
// The budget's resolutions by date, ticked when they are in the base.
std::vector<BaseBillRow> readBaseBills(db::Connection& data, std::int32_t sessionId, std::int32_t budgetId);

// The session's base rows only: a report window of the same run keeps its own tabs.
void clearBase(db::Connection& data, std::int32_t sessionId);
void addBudgetToBase(db::Connection& data, std::int32_t sessionId, std::int32_t budgetId);
void removeBudgetFromBase(db::Connection& data, std::int32_t sessionId, std::int32_t budgetId);
void addBillToBase(db::Connection& data, std::int32_t sessionId, std::int32_t billId);
void removeBillFromBase(db::Connection& data, std::int32_t sessionId, std::int32_t billId);
std::vector<std::int32_t> baseBillIds(db::Connection& data, std::int32_t sessionId);

// The ticks of the budget and resolution lists and the base they stand for. The base
// never mixes budget years: ticking a budget, or a single resolution of it, makes its year
// the base's year (the source tables follow) and takes the ticked budgets of any other
// year, with their resolutions, out of the base.
class BaseChoice {
public:
    BaseChoice(db::Connection& data, std::int32_t sessionId) : data_(data), sessionId_(sessionId) {}

    // Reads the budgets and shows the first one's resolutions.
    void load();
    // Shows the resolutions of budget i with the base's ticks.
    void showBudget(std::size_t i);
    // The user's tick of budget i's box (which also shows that budget when it is not shown).
    void tickBudget(std::size_t i, bool ticked);
    // The user's tick of the shown budget's resolution j.
    void tickBill(std::size_t j, bool ticked);

    const std::vector<BudgetRow>& budgets() const { return budgets_; }
    const std::vector<BaseBillRow>& bills() const { return bills_; }
    // The budget whose resolutions are shown; npos when there is no budget.
    std::size_t shownBudget() const { return shown_; }
    const SourceTables& sourceTables() const { return source_; }

    static constexpr std::size_t npos = std::size_t(-1);

private:
    void makeBaseYear(std::size_t i);

    db::Connection& data_;
    std::int32_t sessionId_;
    std::vector<BudgetRow> budgets_;
    std::vector<BaseBillRow> bills_;
    std::size_t shown_ = npos;
    SourceTables source_;
};

// ---- Growth coefficients ----

struct ParagraphRow {
    std::int32_t id = 0;
    QString symbol;
    QString desc;
};

// The paragraphs of the side (-1 outlays, 0 incomes) that some entry of the base uses,
// each once, by symbol. Nothing without source tables.
std::vector<ParagraphRow> baseParagraphs(db::Connection& data, std::int32_t sessionId, const QString& sourceParagraphs,
                                         std::int16_t outlays);
// Every coefficient of the table back to 0 (nothing for an empty name).
void resetCoefficients(db::Connection& data, const QString& paragraphTable);
// Sets the coefficient of each paragraph of the side given, in one transaction, provided an
// entry of the base uses it; returns how many rows took it.
int setCoefficients(db::Connection& data, std::int32_t sessionId, const QString& sourceParagraphs, std::int16_t outlays,
                    const std::vector<std::int32_t>& parIds, float coefficient);

// The text of a coefficient box when it loses the focus: a number of magnitude 1 or more
// is a percentage, a smaller one a fraction; no number reads 0. "5", "5,00 %" and "0,05"
// give 0.05; kept in single precision.
float coefficientOfBox(const QString& text);
// "# ##0.00 %": 0.05 -> "5,00 %", -0.1 -> "-10,00 %", 12.345 -> "1 234,50 %".
QString formatCoefficient(float coefficient);
// The coefficient "Ustaw" sets: the box's number as a percentage.
float coefficientToSet(const QString& boxText);
// The stored form of a single-precision coefficient: the double of its shortest decimal
// text, so that 0.05f is stored as 0.05 and not 0.0500000007.
double storedCoefficient(float coefficient);

// amount × (1 + coefficient), the coefficient taken as the decimal of its shortest text,
// computed exactly and rounded half away from zero to the ten-thousandth, as an amount
// column stores it; nullopt when the product is outside the amount range.
std::optional<Currency> grow(Currency amount, double coefficient);

// ---- Building the resolution ----

struct NewBill {
    BillRules::BillInput bill;  // bl_budget is the open budget
    bool units = true;          // "Przenieś jednostki"
    bool tasks = true;          // "Przenieś zadania"
};

struct BuildResult {
    std::int32_t billId = 0;
    // The base lies in another classification than the open budget's: the user is warned
    // that positions may have been left out.
    bool classificationChanged = false;
};

// A growth coefficient that takes an amount out of the amount range: nothing was written.
class AmountOutOfRange : public std::runtime_error {
public:
    explicit AmountOutOfRange(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A step whose failure its own procedure has reported already, and the user has chosen to
// go on from: the build is rolled back without a second report.
class Abandoned : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds the new resolution in the open budget from the session's base, in one
// transaction: the resolution's row, its entries carried to the open year's positions
// (found by symbol in the year's dictionaries, the first row of a symbol held twice)
// grown by their paragraph's coefficient, on request the unit splits, the copies of the
// base budgets' tasks and the task splits. Any failure rolls everything back and is
// thrown; the entries in memory are then reloaded. On success the caller rebuilds them,
// after telling the user.
BuildResult buildBill(AppState& app, std::int32_t sessionId, const SourceTables& source, const NewBill& input);

inline const QString NumberMessage =
    QStringLiteral("Wprowadź numer uchwały - jeżeli nie znasz numeru wprowadź dowolny ciąg znaków. \n"
                   "Będziesz mógł to zmienić w późniejszym czasie");
inline const QString CancelQuestion = QStringLiteral("Czy zakończyć działanie kreatora?");
inline const QString ClassificationWarning = QStringLiteral(
    "W związku z istotną zmianą klasyfikacji, część danych mogła nie zostać skopiowana do nowej uchwały");
inline const QString CreatedMessage = QStringLiteral("Uchwała została stworzona");

}  // namespace BillWizard
