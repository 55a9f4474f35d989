/*
 * Keeps the table of number formats and converts a format between its three forms. The edit
 * dialog's texts pass checkFormat first, are joined by storedForm and go to the table through
 * saveFormat. For the reports, readFormats fetches the rows and fillNumberFormats turns them into
 * a list that is looked up by id.
 */
#include "reporting/UserFormats.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace userformats {
namespace {

// The order by id is needed beyond display: fillNumberFormats takes the last row's id as the
// highest.
const QString SelectAll = QStringLiteral("select * from UserFormats order by frt_id");
const QString SelectByName = QStringLiteral("select frt_id from UserFormats where frt_name = ?");
const QString Insert = QStringLiteral("insert into UserFormats (frt_name, frt_Format, frt_isDefault) values (?, ?, ?)");
const QString Update = QStringLiteral("update UserFormats set frt_name = ?, frt_Format = ? where frt_id = ?");
const QString Delete = QStringLiteral("delete from UserFormats where frt_id = ?");
const QString ClearDefault = QStringLiteral("update UserFormats set frt_isDefault = ?");
const QString MarkDefault = QStringLiteral("update UserFormats set frt_isDefault = ? where frt_id = ?");

}  // namespace

// Joins the sections first and then turns each comma into a point: "0,00", "-0,00" and "0" give
// "0.00;-0.00;0".
QString storedForm(const QString& positive, const QString& negative, const QString& zero)
{
    return QString(positive + u';' + negative + u';' + zero).replace(u',', u'.');
}

QString shownForm(const QString& stored) { return QString(stored).replace(u'.', u','); }

// The blank between digit groups becomes a comma: "# ##0.00" gives "#,##0.00".
QString workingForm(const QString& stored) { return QString(stored).replace(u' ', u','); }

std::vector<UserFormat> readFormats(db::Connection& c)
{
    std::vector<UserFormat> out;
    for (db::Recordset rs = c.openRecordset(SelectAll); !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs[QStringLiteral("frt_id")].toLong()), rs[QStringLiteral("frt_name")].toString(),
                       rs[QStringLiteral("frt_isDefault")].toBool(), rs[QStringLiteral("frt_Format")].toString()});
    return out;
}

// Expects the formats by ascending id, as readFormats returns them; an id above the last one would
// index past the end.
void fillNumberFormats(std::vector<QString>& numberFormats, const std::vector<UserFormat>& formats)
{
    // Ids 2 and 5 give six entries, of which 0, 1, 3 and 4 stay empty. Without formats there is
    // still one empty entry, so index 0 exists.
    numberFormats.assign(formats.empty() ? 1 : size_t(formats.back().id) + 1, QString());
    for (const UserFormat& f : formats)
        numberFormats[size_t(f.id)] = workingForm(f.stored);
}

// The first check that fails decides the message and the box to focus. zero is changed in place,
// so the caller has to store it as it is after this call.
std::optional<Refusal> checkFormat(db::Connection& c, const QString& name, const QString& oldName,
                                   const QString& positive, const QString& negative, QString& zero)
{
    using F = Refusal::Field;
    if (name.isEmpty())
        return Refusal{QStringLiteral("Pole nazwa nie może być puste"), F::Name};
    // The table is asked only when the name has changed; otherwise a format being edited would
    // find its own row and be refused.
    if (name != oldName && !c.scalar(SelectByName, {name}).isNull())
        return Refusal{QStringLiteral("Ta nazwa już istnieje. Wprowadź inną nazwę"), F::Name};
    if (positive.isEmpty())
        return Refusal{QStringLiteral("Pole 'Format liczby dodatniej nie może być puste"), F::Positive};
    if (negative.isEmpty())
        return Refusal{QStringLiteral("Pole 'Format liczby ujemnej nie może być puste"), F::Negative};
    // Filled in before the length check below, so that the blank is counted too.
    if (zero.isEmpty())
        zero = QStringLiteral(" ");
    // The table keeps 50 characters; SQLite would store more without a word.
    if (name.size() > MaxLength)
        return Refusal{QStringLiteral("Nazwa formatu może mieć najwyżej %1 znaków").arg(MaxLength), F::Name};
    // The joined text is measured: two of the 50 characters are semicolons, which leaves 48 for
    // the three sections together.
    if (storedForm(positive, negative, zero).size() > MaxLength)
        return Refusal{QStringLiteral("Format liczby (trzy części razem ze średnikami) może mieć najwyżej %1 znaków")
                           .arg(MaxLength),
                       F::Positive};
    return std::nullopt;
}

// A new row starts as not the default, and a change leaves the default mark alone; setDefault is
// what moves it.
std::int32_t saveFormat(db::Connection& c, std::int32_t id, const QString& name, const QString& stored)
{
    if (id == 0) {
        c.execute(Insert, {name, stored, false});
        return std::int32_t(c.lastInsertId());
    }
    if (c.execute(Update, {name, stored, id}) == 0)
        throw db::DbError(db::err::NoCurrentRecord, 0,
                          QStringLiteral("Format został w międzyczasie usunięty przez inny program."), Update);
    return id;
}

void deleteFormat(db::Connection& c, std::int32_t id) { c.execute(Delete, {id}); }

void setDefault(db::Connection& c, std::int32_t id)
{
    db::wholeOrNothing(c, [&] {
        // Clearing comes first because it touches every row and would wipe out a mark already set.
        // If the id then matches no row, the throw undoes the clearing too and the former default
        // stays.
        c.execute(ClearDefault, {false});
        if (c.execute(MarkDefault, {true, id}) == 0)
            throw db::DbError(db::err::NoCurrentRecord, 0,
                              QStringLiteral("Format został w międzyczasie usunięty przez inny program."), MarkDefault);
    });
}

}  // namespace userformats
