/*
 * Holds the rules for a resolution's properties and the write that follows them. The caller is
 * expected to check the input first, then look for a duplicate number where needsDuplicateCheck
 * asks for it, and only then call saveBill, which repeats none of these checks. The organ is
 * stored as a number counted from 1 and shown as a text from organTexts.
 */
#include "resolutions/BillRules.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace BillRules {

namespace {

const QString BillById = QStringLiteral("select * from bills where bl_id=?");
const QString OtherNumbersOfBudget =
    QStringLiteral("select bl_number from bills where bl_budget=? and bl_id<>? and bl_number is not null");

}  // namespace

// The position in this list plus one is the stored bl_type, so reordering the texts would change
// the meaning of saved resolutions.
const QStringList& organTexts()
{
    static const QStringList texts = {QStringLiteral("Radę"), QStringLiteral("Zarząd"),
                                      QStringLiteral("Wójta/Burmistrza/Prezydenta")};
    return texts;
}

QString organText(std::int16_t blType)
{
    // 1 gives "Radę" and 3 gives the last text; 0, 4 or a negative code gives an empty text
    // instead of reading outside the list.
    return blType >= 1 && blType <= organTexts().size() ? organTexts().at(blType - 1) : QString();
}

std::optional<std::int16_t> organCode(const QString& text)
{
    const qsizetype i = organTexts().indexOf(text);
    if (i < 0)
        return std::nullopt;
    return std::int16_t(i + 1);
}

CheckResult checkBillInput(const QString& number, bool organChosen)
{
    // The number is checked first, so when both are missing only the message about the number is
    // returned.
    if (number.isEmpty())
        return {EmptyNumberMessage, BillField::Number};
    if (!organChosen)
        return {NoOrganMessage, BillField::Organ};
    return {};
}

bool needsDuplicateCheck(std::int32_t editedBillId, const QString& number, const QString& initialNumber)
{
    // An edited resolution that keeps its number skips the query; a new one, with id 0, is always
    // checked.
    return editedBillId == 0 || number != initialNumber;
}

bool numberTaken(db::Connection& data, std::int32_t budgetId, const QString& number, std::int32_t editedBillId)
{
    // bl_number compares without regard to case in SQL; the dialog's rule is exact, so the
    // texts are compared here.
    db::Recordset rs = data.openRecordset(OtherNumbersOfBudget, db::CursorType::ForwardOnly, {budgetId, editedBillId});
    for (; !rs.eof(); rs.moveNext())
        if (rs.field(0).toString() == number)
            return true;
    return false;
}

std::int32_t saveBill(db::Connection& data, std::int32_t billId, const BillInput& input)
{
    db::Recordset rs = data.openRecordset(BillById, db::CursorType::Keyset, {billId});
    // Id 0 adds a record. For any other id an empty result means the resolution was deleted in the
    // meantime, and saving stops with an error instead of creating it again.
    if (billId == 0)
        rs.addNew();
    else if (rs.eof())
        throw db::DbError(db::err::NoCurrentRecord, 0,
                          QStringLiteral("Uchwała została usunięta z bazy danych. Zapis jej właściwości jest niemożliwy."));
    rs[QStringLiteral("bl_number")] = input.number;
    rs[QStringLiteral("bl_date")] = JetDate::fromDate(input.date.toDate());
    rs[QStringLiteral("bl_memo")] = db::textOrNull(input.memo);
    rs[QStringLiteral("bl_type")] = input.type;
    rs[QStringLiteral("bl_budget")] = input.budgetId;
    rs.update();
    // Read after update from the same record, so a new resolution returns the id it was given.
    return std::int32_t(rs[QStringLiteral("bl_id")].toLong());
}

}  // namespace BillRules
