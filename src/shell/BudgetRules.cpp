#include "shell/BudgetRules.h"

#include "library/AmountFormat.h"
#include "library/OpenBudget.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <cstdlib>

namespace BudgetRules {

namespace {

const QString BudgetsWithTotals = QStringLiteral(
    "SELECT (SELECT Sum([billEntries].[ent_value_own])+Sum([billEntries].[ent_value_del])+Sum([billEntries].[ent_value_agr]) "
    "AS suma FROM billEntries INNER JOIN bills ON billEntries.ent_bill = bills.bl_id WHERE "
    "(((bills.bl_budget)=[budgets].[bud_id]) AND ((billEntries.ent_outlay)=0))) AS incomes, "
    "(SELECT Sum([billEntries].[ent_value_own])+Sum([billEntries].[ent_value_del])+Sum([billEntries].[ent_value_agr]) "
    "AS suma FROM billEntries INNER JOIN bills ON billEntries.ent_bill = bills.bl_id WHERE "
    "(((bills.bl_budget)=[budgets].[bud_id]) AND ((billEntries.ent_outlay)=-1))) AS outlays, budgets.* FROM budgets;");
const QString BudgetYear = QStringLiteral("select bud_year from budgets where bud_id=?");
const QString EntryCount = QStringLiteral(
    "select count(*) from billEntries inner join bills on billEntries.ent_bill = bills.bl_id where bills.bl_budget=?");
const QString BudgetBills = QStringLiteral("select * from bills where bl_budget=?");
const QString DeleteBudget = QStringLiteral("delete from budgets where bud_id=?");

}  // namespace

std::optional<int> parseBudgetYear(const QString& yearText)
{
    const QString text = yearText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // A year with a fraction would be rounded silently by the column; it is no year.
    if (!ok || !std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 1e9)
        return std::nullopt;
    return int(value);
}

CheckResult checkBudgetInput(const QString& name, bool hasCreateDate, const QString& yearText)
{
    if (name.isEmpty())
        return {QStringLiteral("Wprowadź nazwę budżetu"), BudgetField::Name};
    if (!hasCreateDate)
        return {QStringLiteral("Pole 'data utworzenia' musi być w formacie daty, np. 2001-02-01"), BudgetField::CreateDate};
    const std::optional<int> year = parseBudgetYear(yearText);
    if (!year)
        return {QStringLiteral("Wprowadzony rok jest niepoprawny."), BudgetField::Year};
    if (*year < 1900 || *year > 2100)
        return {QStringLiteral("Wprowadź rok ponownie"), BudgetField::Year};
    return {};
}

bool sameClassificationGeneration(int yearA, int yearB)
{
    return classificationTablesForYear(yearA).paragraphs == classificationTablesForYear(yearB).paragraphs;
}

namespace {

QString generationName(int year)
{
    if (year <= 2003)
        return QStringLiteral("klasyfikacji obowiązującej do 2003 roku");
    if (year == 2004)
        return QStringLiteral("klasyfikacji obowiązującej w 2004 roku");
    return QStringLiteral("klasyfikacji obowiązującej od 2005 roku");
}

}  // namespace

QString generationChangeMessage(int oldYear, int newYear)
{
    return QStringLiteral("Nie można zmienić roku budżetu z %1 na %2.\r\n"
                          "Budżet zawiera kwoty zapisane według %3, a rok %2 wymaga %4.")
        .arg(oldYear)
        .arg(newYear)
        .arg(generationName(oldYear), generationName(newYear));
}

QString formatTotal(Currency amount)
{
    return formatListAmount(amount);
}

QDate pickerDateFromListText(const QString& text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid() || date < pickerEarliestDate())
        return QDate(2001, 1, 1);
    return date;
}

std::vector<BudgetRow> readBudgets(db::Connection& data)
{
    std::vector<BudgetRow> rows;
    db::Recordset rs = data.openRecordset(BudgetsWithTotals);
    while (!rs.eof()) {
        BudgetRow row;
        row.id = std::int32_t(rs[QStringLiteral("bud_id")].toLong());
        row.name = rs[QStringLiteral("bud_name")].toString();
        row.year = rs[QStringLiteral("bud_year")].toInt();
        if (!rs[QStringLiteral("bud_createdate")].isNull())
            row.createDate = rs[QStringLiteral("bud_createdate")].toDate();
        row.memo = rs[QStringLiteral("bud_memo")].toString();
        row.incomes = rs[QStringLiteral("incomes")].toCurrency();
        row.outlays = rs[QStringLiteral("outlays")].toCurrency();
        rows.push_back(row);
        rs.moveNext();
    }
    return rows;
}

std::optional<int> storedYear(db::Connection& data, std::int32_t budgetId)
{
    const db::Value year = data.scalar(BudgetYear, {budgetId});
    if (year.isNull())
        return std::nullopt;
    return int(year.toLong());
}

bool hasEntries(db::Connection& data, std::int32_t budgetId)
{
    return data.scalar(EntryCount, {budgetId}).toLong() > 0;
}

std::vector<std::int32_t> resolutionIds(db::Connection& data, std::int32_t budgetId)
{
    std::vector<std::int32_t> ids;
    db::Recordset rs = data.openRecordset(BudgetBills, db::CursorType::ForwardOnly, {budgetId});
    while (!rs.eof()) {
        ids.push_back(std::int32_t(rs[QStringLiteral("bl_id")].toLong()));
        rs.moveNext();
    }
    return ids;
}

int deleteBudget(db::Connection& data, std::int32_t budgetId)
{
    return data.execute(DeleteBudget, {budgetId});
}

void deleteResolutionDocuments(db::Connection& docs, const std::vector<std::int32_t>& billIds)
{
    if (billIds.empty())
        return;
    // The documents go together or not at all; the ids are bound in groups that stay
    // below the engine's limit of parameters per statement.
    constexpr std::size_t Group = 500;
    docs.beginTrans();
    try {
        for (std::size_t from = 0; from < billIds.size(); from += Group) {
            QStringList terms;
            db::Params params;
            for (std::size_t i = from; i < billIds.size() && i < from + Group; ++i) {
                terms << QStringLiteral("doc_billid=?");
                params.emplace_back(billIds[i]);
            }
            docs.execute(QStringLiteral("delete * from bills where ") + terms.join(QStringLiteral(" OR ")) + u';',
                         params);
        }
        docs.commitTrans();
    } catch (...) {
        docs.rollbackTrans();
        throw;
    }
}

}  // namespace BudgetRules
