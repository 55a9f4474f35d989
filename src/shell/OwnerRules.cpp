#include "shell/OwnerRules.h"

#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace OwnerRules {

namespace {

const QString Voivodeships = QStringLiteral("select * from vojevodships");
const QString UpdateRow = QStringLiteral("update properties set prop_value=? where prop_id=?");

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The weighted sum of the digits modulo 11, a remainder of 10 counting as 0, compared with
// the check digit that follows them.
bool checkDigitMatches(const QString& digits, const int* weights, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += (digits[i].unicode() - u'0') * weights[i];
    const int expected = sum % 11 == 10 ? 0 : sum % 11;
    return digits[count].unicode() - u'0' == expected;
}

}  // namespace

bool CheckNIP(const QString& nip)
{
    if (nip.size() != 13)
        return false;
    // 1-based positions of the ten digits in the two layouts.
    static const int wide[10] = {1, 2, 3, 5, 6, 7, 9, 10, 12, 13};    // 3-3-2-2
    static const int narrow[10] = {1, 2, 3, 5, 6, 8, 9, 11, 12, 13};  // 3-2-2-3
    const int* positions = isAsciiDigit(nip[6]) ? wide : narrow;
    QString digits;
    for (int i = 0; i < 10; ++i) {
        const QChar c = nip[positions[i] - 1];
        if (!isAsciiDigit(c))
            return false;
        digits += c;
    }
    static const int weights[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    return checkDigitMatches(digits, weights, 9);
}

bool CheckREGON(const QString& regon)
{
    if (regon.size() != 9)
        return false;
    for (QChar c : regon)
        if (!isAsciiDigit(c))
            return false;
    static const int weights[8] = {8, 9, 2, 3, 4, 5, 6, 7};
    return checkDigitMatches(regon, weights, 8);
}

bool isValidJstCode(const QString& code)
{
    if (code.size() != 7)
        return false;
    for (QChar c : code)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

bool isFilled(const QString& text)
{
    return !text.trimmed().isEmpty();
}

const std::array<JstType, 7>& jstTypes()
{
    static const std::array<JstType, 7> types = {{
        {QStringLiteral("gmina, województwo"), 0},
        {QStringLiteral("powiat"), 1},
        {QStringLiteral("miasto na prawach powiatu"), 2},
        {QStringLiteral("związek gminno-powiatowy"), 6},
        {QStringLiteral("związek  międzypowiatowy"), 7},
        {QStringLiteral("związek  międzygminny"), 8},
        {QStringLiteral("inny związek"), 9},
    }};
    return types;
}

std::vector<Voivodeship> readVoivodeships(db::Connection& data)
{
    std::vector<Voivodeship> list;
    db::Recordset rs = data.openRecordset(Voivodeships);
    while (!rs.eof()) {
        list.push_back({rs[QStringLiteral("voj_name")].toString(), rs[QStringLiteral("voj_symbol")].toString()});
        rs.moveNext();
    }
    return list;
}

const std::array<int, 11>& ownerRowIds()
{
    static const std::array<int, 11> ids = {14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25};
    return ids;
}

QString storedText(const ownerRecord& owner, int propId)
{
    switch (propId) {
    case 14: return owner.name;
    case 15: return owner.address;
    case 16: return owner.postalCode;
    case 17: return owner.town;
    case 18: return owner.nip;
    case 19: return owner.regon;
    case 20: return owner.bank;
    case 21: return owner.account;
    case 22: return owner.jstCode;
    case 24: return owner.voivodeship;
    case 25: return QString::number(owner.jstType);
    default: return QString();
    }
}

void saveOwner(db::Connection& data, const ownerRecord& owner)
{
    // All rows or none: the exports read the owner as one record.
    data.beginTrans();
    try {
        for (int id : ownerRowIds()) {
            if (data.execute(UpdateRow, {storedText(owner, id), id}) == 0)
                throw db::DbError(db::err::NoCurrentRecord, 0,
                                  QStringLiteral("W tabeli properties brak wiersza %1 danych właściciela.").arg(id));
        }
        data.commitTrans();
    } catch (...) {
        data.rollbackTrans();
        throw;
    }
}

}  // namespace OwnerRules
