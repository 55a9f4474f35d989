#include "revenues/PrzychItems.h"

#include "library/AmountFormat.h"
#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "widgets/AmountBox.h"

#include <stdexcept>

namespace przych {

namespace {

// The amount after changes counts the resolutions of the budget dated before the start of
// the next day, so that a resolution stored with a time of day still counts on its day.
// One row per paragraph: a second row of one paragraph (an import, another copy) is added
// in, not shown twice under one key.
const QString SelectItems = QStringLiteral(
    "SELECT paragraphsPrzych.parp_symbol, paragraphsPrzych.parp_desc, Sum(przychItems.pitm_value) AS amount, "
    "przychItems.pitm_par, "
    "(SELECT Sum(a.pitm_value) FROM przychItems AS a INNER JOIN bills AS b ON a.pitm_bill = b.bl_id "
    "WHERE a.pitm_par = przychItems.pitm_par AND b.bl_date < ? AND b.bl_budget = ?) AS afterChange "
    "FROM przychItems INNER JOIN paragraphsPrzych ON przychItems.pitm_par = paragraphsPrzych.parp_id "
    "WHERE paragraphsPrzych.parp_outlay = ? AND przychItems.pitm_bill = ? "
    "GROUP BY przychItems.pitm_par, paragraphsPrzych.parp_symbol, paragraphsPrzych.parp_desc "
    "ORDER BY paragraphsPrzych.parp_symbol");

const QString StoredOfParagraph = QStringLiteral(
    "SELECT Sum(pitm_value), Count(*) FROM przychItems WHERE pitm_par = ? AND pitm_bill = ?");
const QString FirstRowValue = QStringLiteral(
    "SELECT pitm_value FROM przychItems WHERE pitm_par = ? AND pitm_bill = ? ORDER BY pitm_id");
// Added by the engine to what is stored at the moment of the write, never to a figure read
// earlier; only the first row of a paragraph takes the amount.
const QString AddToParagraph = QStringLiteral(
    "UPDATE przychItems SET pitm_value = pitm_value + ? WHERE pitm_id = "
    "(SELECT Min(pitm_id) FROM przychItems WHERE pitm_par = ? AND pitm_bill = ?)");
const QString InsertParagraph = QStringLiteral(
    "INSERT INTO przychItems (pitm_par, pitm_bill, pitm_value) VALUES (?, ?, ?)");
const QString DeleteParagraph = QStringLiteral("DELETE FROM przychItems WHERE pitm_par = ? AND pitm_bill = ?");

JetDate nextDayStart(JetDate date)
{
    return JetDate::fromDate(date.toDate().addDays(1));
}

}  // namespace

const QStringList& headers()
{
    static const QStringList h{QStringLiteral("Paragraf"), QStringLiteral("Treść"), QStringLiteral("Kwota"),
                               QStringLiteral("Kwota po zmianach")};
    return h;
}

QString keyFor(std::int32_t par)
{
    return QStringLiteral("P") + QString::number(par);
}

bool isParagraphKey(const QString& key)
{
    return key.startsWith(u'P');
}

std::int32_t parOf(const QString& key)
{
    return key.mid(1).toInt();
}

std::vector<Item> readItems(db::Connection& data, std::int32_t billId, JetDate billDate, std::int16_t side,
                            std::int32_t budgetId)
{
    std::vector<Item> items;
    db::Recordset rs = data.openRecordset(SelectItems, db::CursorType::ForwardOnly,
                                          {nextDayStart(billDate), budgetId, side, billId});
    for (; !rs.eof(); rs.moveNext()) {
        Item it;
        it.symbol = rs.field(0).toString();
        it.desc = rs.field(1).toString();
        it.amount = rs.field(2).toCurrency();
        it.par = std::int32_t(rs.field(3).toLong());
        it.afterChange = rs.field(4).toCurrency();
        items.push_back(std::move(it));
    }
    return items;
}

std::vector<Row> buildRows(const std::vector<Item>& items)
{
    std::vector<Row> rows;
    Currency amounts, afterChanges;
    for (const Item& it : items) {
        rows.push_back({keyFor(it.par),
                        {it.symbol, it.desc, formatListAmount(it.amount), formatListAmount(it.afterChange)}});
        amounts += it.amount;
        afterChanges += it.afterChange;
    }
    rows.push_back({TotalKey, {QString(), TotalText, formatListAmount(amounts), formatListAmount(afterChanges)}, true});
    return rows;
}

std::optional<Currency> typedAmount(const QString& typed)
{
    return AmountBox::readAmount(typed);
}

QString plainAmountText(const QString& typed)
{
    const std::optional<Currency> value = typedAmount(typed);
    if (!value)
        return typed;
    return modLibrary::toLocalDecimal(value->toString());
}

Currency storedAmount(db::Connection& data, std::int32_t billId, std::int32_t par)
{
    // Read as a field: a sum comes back in ten-thousandths, which a bare value would take in zł.
    db::Recordset rs = data.openRecordset(StoredOfParagraph, db::CursorType::ForwardOnly, {par, billId});
    return rs.eof() ? Currency() : rs.field(0).toCurrency();
}

bool addAmount(db::Connection& data, std::int32_t billId, std::int32_t par, Currency amount)
{
    if (par == 0)
        throw std::invalid_argument("Nie wybrano paragrafu");
    bool inRange = true;
    db::wholeOrNothing(data, [&] {
        Currency sum;
        bool exists = false;
        {
            db::Recordset stored = data.openRecordset(StoredOfParagraph, db::CursorType::ForwardOnly, {par, billId});
            exists = !stored.eof() && stored.field(1).toLong() > 0;
            if (exists)
                sum = stored.field(0).toCurrency();
        }
        if (exists) {
            const Currency first = data.scalar(FirstRowValue, {par, billId}).toCurrency();
            inRange = Currency::checkedSum(sum, amount).has_value() && Currency::checkedSum(first, amount).has_value();
            if (inRange)
                data.execute(AddToParagraph, {amount, par, billId});
        } else {
            data.execute(InsertParagraph, {par, billId, amount});
        }
    });
    return inRange;
}

void deleteParagraph(db::Connection& data, std::int32_t billId, std::int32_t par)
{
    data.execute(DeleteParagraph, {par, billId});
}

}  // namespace przych
