/*
 * Turns the resolutions of one budget into display rows that know nothing of any widget. readBills
 * runs a single query with both sums per resolution, and buildRows formats the result and adds a
 * separator and a totals row. Rows carry their amounts as Currency beside the formatted texts, so
 * totals can be recalculated without parsing text or querying again. Row keys tie the list to the
 * database: one set of functions builds, tests and decodes them, and a stored registry text is
 * turned into the same form.
 */
#include "resolutions/BillList.h"

#include "library/AmountFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "resolutions/BillRules.h"

namespace BillList {

namespace {

// A side's sum of the three amounts; Nz keeps a column that is Null in every entry of the
// side from making the whole sum Null.
const QString BillsOfBudget = QStringLiteral(
    "SELECT bills.bl_id, bills.bl_date, bills.bl_number, bills.bl_memo, bills.bl_type, bills.bl_accepted, "
    "(SELECT Nz(Sum(billEntries.ent_value_own),0)+Nz(Sum(billEntries.ent_value_del),0)"
    "+Nz(Sum(billEntries.ent_value_agr),0) AS outlays "
    "FROM billEntries WHERE (((billEntries.ent_outlay)=-1) AND ((billEntries.ent_bill)=bills.bl_id))) AS outlays, "
    "(SELECT Nz(Sum(billEntries.ent_value_own),0)+Nz(Sum(billEntries.ent_value_del),0)"
    "+Nz(Sum(billEntries.ent_value_agr),0) AS incomes "
    "FROM billEntries WHERE (((billEntries.ent_outlay)=0) AND ((billEntries.ent_bill)=bills.bl_id))) AS incomes "
    "From bills WHERE (((bills.bl_budget)=?)) ORDER BY bl_date, bl_number;");

// The cells come in the order of ColIncomes, ColOutlays and ColDifference; billRow and totalsRow
// append them after four text cells.
QStringList amountCells(Currency incomes, Currency outlays)
{
    return {formatListAmount(incomes), formatListAmount(outlays), formatListAmount(incomes - outlays)};
}

}  // namespace

// The order must follow enum Column, since other code finds cells by those positions.
const QStringList& headers()
{
    static const QStringList names = {QStringLiteral("Numer"),   QStringLiteral("Data"),    QStringLiteral("Podjęta przez"),
                                      QStringLiteral("Uwagi"),   QStringLiteral("Dochody"), QStringLiteral("Wydatki"),
                                      QStringLiteral("Różnica")};
    return names;
}

QString keyFor(std::int32_t billId)
{
    return QStringLiteral("B") + QString::number(billId);
}

// The separator's empty key and the totals key "RRRR" both fail this test. Use it before billIdOf,
// which does not check the first letter.
bool isBillKey(const QString& key)
{
    return key.startsWith(u'B');
}

// "B12" gives 12. A key whose rest is not a number, such as "RRRR", gives 0.
std::int32_t billIdOf(const QString& key)
{
    return std::int32_t(key.mid(1).toLong());
}

QString keyFromLastOpenBillId(const QString& registryText)
{
    // Reads the leading number by hand, as toLongLong on the whole text would reject anything
    // after the digits: blanks are skipped, one sign is taken, then digits up to the first other
    // character. " 12abc" gives "B12", "+7" gives "B7" and "-5" gives "B-5".
    qsizetype i = 0;
    while (i < registryText.size() && registryText[i].isSpace())
        ++i;
    const bool negative = i < registryText.size() && registryText[i] == u'-';
    if (i < registryText.size() && (registryText[i] == u'-' || registryText[i] == u'+'))
        ++i;
    const qsizetype start = i;
    while (i < registryText.size() && registryText[i] >= u'0' && registryText[i] <= u'9')
        ++i;
    // ok is false when there were no digits or when they exceed a 64-bit number; both cases give
    // "B0".
    bool ok = false;
    const qlonglong value = registryText.mid(start, i - start).toLongLong(&ok);
    if (!ok)
        return keyFor(0);
    // A number outside the id range names no resolution; the key is kept as the text
    // reads, so that it matches no row.
    return QStringLiteral("B") + QString::number(negative ? -value : value);
}

std::optional<JetDate> storedDate(db::Connection& data, std::int32_t billId)
{
    // A missing row and a Null date both arrive as a Null value, so the caller cannot tell them
    // apart.
    const db::Value v = data.scalar(QStringLiteral("SELECT bl_date FROM bills WHERE bl_id=?"), {billId});
    if (v.isNull())
        return std::nullopt;
    return v.toDate();
}

std::vector<Bill> readBills(db::Connection& data, std::int32_t budgetId)
{
    std::vector<Bill> bills;
    db::Recordset rs = data.openRecordset(BillsOfBudget, db::CursorType::ForwardOnly, {budgetId});
    // The fields are looked up by name once and then read the current record at every pass of the
    // loop, so they must not outlive rs.
    db::Field id = rs[QStringLiteral("bl_id")];
    db::Field date = rs[QStringLiteral("bl_date")];
    db::Field number = rs[QStringLiteral("bl_number")];
    db::Field memo = rs[QStringLiteral("bl_memo")];
    db::Field type = rs[QStringLiteral("bl_type")];
    db::Field accepted = rs[QStringLiteral("bl_accepted")];
    db::Field outlays = rs[QStringLiteral("outlays")];
    db::Field incomes = rs[QStringLiteral("incomes")];
    for (; !rs.eof(); rs.moveNext()) {
        Bill b;
        b.id = std::int32_t(id.toLong());
        b.number = number.toString();
        // A Null date is left as an empty optional, which billRow shows as an empty cell.
        if (!date.isNull())
            b.date = date.toDate();
        b.type = std::int16_t(type.toLong());
        b.memo = memo.toString();
        b.accepted = accepted.toBool();
        b.incomes = incomes.toCurrency();
        b.outlays = outlays.toCurrency();
        bills.push_back(std::move(b));
    }
    return bills;
}

Row billRow(const Bill& bill)
{
    Row r;
    r.kind = Row::Kind::Bill;
    r.key = keyFor(bill.id);
    r.incomes = bill.incomes;
    r.outlays = bill.outlays;
    // Four texts plus the three cells of amountCells make the seven of ColumnCount.
    r.texts = QStringList{bill.number,
                          bill.date ? bill.date->toDate().toString(QLatin1String(DateFormat)) : QString(),
                          BillRules::organText(bill.type), bill.memo}
              + amountCells(bill.incomes, bill.outlays);
    return r;
}

Row separatorRow()
{
    Row r;
    r.kind = Row::Kind::Separator;
    // The separator has a single cell, so code reading later columns by position must check the
    // row kind first.
    r.texts = QStringList{QString()};
    return r;
}

Row totalsRow(Currency incomes, Currency outlays)
{
    Row r;
    r.kind = Row::Kind::Totals;
    r.key = TotalsKey;
    r.incomes = incomes;
    r.outlays = outlays;
    r.texts = QStringList{TotalsText, QString(), QString(), QString()} + amountCells(incomes, outlays);
    return r;
}

std::vector<Row> buildRows(const std::vector<Bill>& bills)
{
    std::vector<Row> rows;
    // Two places more than the resolutions, for the separator and the totals. A budget without
    // resolutions still gets these two rows, with zero totals.
    rows.reserve(bills.size() + 2);
    Currency incomes;
    Currency outlays;
    for (const Bill& b : bills) {
        rows.push_back(billRow(b));
        incomes += b.incomes;
        outlays += b.outlays;
    }
    rows.push_back(separatorRow());
    rows.push_back(totalsRow(incomes, outlays));
    return rows;
}

// Subtracts the stored amounts and formats afresh: totals of 100 and 40 less a row of 30 and 10
// give 70 and 30, with a difference of 40.
Row totalsWithout(const Row& totals, const Row& removed)
{
    return totalsRow(totals.incomes - removed.incomes, totals.outlays - removed.outlays);
}

}  // namespace BillList
