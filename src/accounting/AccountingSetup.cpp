/*
 * Reads, checks and writes the settings that tie the program to an accounting system. The chosen
 * system is a properties row, while the account patterns and the own-data budget share the
 * accounts table, the latter under provider 0. An edited pattern goes through check, then store,
 * and listRowFor gives the row to show without reading it back; listRows makes the same
 * translation from the database. Nothing is kept between calls: each function works on the
 * connection or the values it is given.
 */
#include "accounting/AccountingSetup.h"

#include "accounting/AccountingSystems.h"

#include "accounting/SqlFragment.h"
#include "platform/db/Connection.h"
#include "platform/db/Dbase.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QRegularExpression>

namespace AccountingSetup {

namespace {

const QString ProviderQuery = QStringLiteral("select prop_value from properties where prop_name='AccountDatabase'");
const QString ProviderCount = QStringLiteral("select count(*) from properties where prop_name='AccountDatabase'");
const QString ProviderUpdate = QStringLiteral("update properties set prop_value=? where prop_name='AccountDatabase'");

const QString PatternRows = QStringLiteral(
    "select acc_id, acc_1account, acc_2account, acc_path, acc_outlays, acc_accountingSide, acc_extraConditions "
    "from accounts where acc_provider=?");
const QString PatternDelete = QStringLiteral("delete from accounts where acc_id=?");
// The insert and the update name the same seven columns in the same order, so store can use one
// parameter list for both; the update only adds acc_id at the end. A column added to one must be
// added to the other and to that list.
const QString PatternInsert = QStringLiteral(
    "insert into accounts (acc_1account, acc_2account, acc_path, acc_outlays, acc_accountingSide, acc_provider, "
    "acc_extraConditions) values (?, ?, ?, ?, ?, ?, ?)");
const QString PatternUpdate = QStringLiteral(
    "update accounts set acc_1account=?, acc_2account=?, acc_path=?, acc_outlays=?, acc_accountingSide=?, "
    "acc_provider=?, acc_extraConditions=? where acc_id=?");

const QString BudgetRows = QStringLiteral("select bud_id, bud_name, bud_year from budgets");
const QString OwnDataRows = QStringLiteral("select acc_id, acc_1account from accounts where acc_provider=0");
const QString OwnDataInsert = QStringLiteral("insert into accounts (acc_provider, acc_1account) values (0, '0')");
const QString OwnDataUpdate = QStringLiteral("update accounts set acc_1account=? where acc_id=?");

// These words are shown and also compared: store takes any kind other than "Wydatki" as income and
// any side other than "ma" as debit. The editor's lists must offer exactly these texts.
const QString Outlays = QStringLiteral("Wydatki");
const QString Incomes = QStringLiteral("Dochody");
const QString Credit = QStringLiteral("ma");
const QString Debit = QStringLiteral("winien");

}  // namespace

QStringList providerNames()
{
    QStringList names;
    for (const AccountingSystems::System& s : AccountingSystems::systems())
        names << s.name;
    return names;
}

std::optional<QString> providerTag(const QString& name)
{
    const AccountingSystems::System* s = AccountingSystems::named(name);
    return s ? s->tag : std::nullopt;
}

int providerNumber(const QString& tag)
{
    const AccountingSystems::System* s = AccountingSystems::tagged(tag);
    return s ? s->number : -1;
}

std::optional<db::Value> storedProvider(db::Connection& c)
{
    // Counted first to tell two cases apart: no row gives nullopt, while a row with a null value
    // gives that null.
    if (c.scalar(ProviderCount).toLong() == 0)
        return std::nullopt;
    return c.scalar(ProviderQuery);
}

void storeProvider(db::Connection& c, const QString& name)
{
    // An UPDATE that matches no row is no error in SQL, so the row count is the only sign that
    // nothing was stored.
    if (c.execute(ProviderUpdate, {name}) == 0)
        throw db::DbError(db::err::NoCurrentRecord, 0,
                          QStringLiteral("W tabeli properties brak wiersza AccountDatabase: wybór systemu księgowego "
                                         "nie został zapisany."));
}

QString pathHeader(int provider)
{
    return provider == 5 ? QStringLiteral("Parametry połączenia") : QStringLiteral("Ścieżka");
}

// In the order of ListRow::texts; only the third header depends on the provider.
QStringList listHeaders(int provider)
{
    return {QStringLiteral("Konto syntetyczne"), QStringLiteral("Dział"), pathHeader(provider),
            QStringLiteral("wydaki/dochody"), QStringLiteral("Strona księgowania")};
}

std::vector<ListRow> listRows(db::Connection& c, int provider)
{
    std::vector<ListRow> out;
    db::Recordset rs = c.openRecordset(PatternRows, db::CursorType::ForwardOnly, {provider});
    for (; !rs.eof(); rs.moveNext()) {
        ListRow r;
        r.key = QStringLiteral("I") + QString::number(rs["acc_id"].toLong());
        r.texts[0] = rs["acc_1account"].isNull() ? QString() : rs["acc_1account"].toString();
        const QString dzial = rs["acc_2account"].isNull() ? QString() : rs["acc_2account"].toString();
        // store does the reverse, so the "%%%" pattern stays in the database and the user sees
        // only "Wszystkie".
        r.texts[1] = dzial == AllPattern ? AllDzialy : dzial;
        r.texts[2] = rs["acc_path"].isNull() ? QString() : rs["acc_path"].toString();
        // Only -1 counts as outlays; null and every other value show as "Dochody".
        r.texts[3] = !rs["acc_outlays"].isNull() && rs["acc_outlays"].toLong() == -1 ? Outlays : Incomes;
        // Only 1 shows as "ma"; null and the -1 that store writes show as "winien".
        r.texts[4] = !rs["acc_accountingSide"].isNull() && rs["acc_accountingSide"].toLong() == 1 ? Credit : Debit;
        r.tag = rs["acc_extraConditions"].isNull() ? QString() : rs["acc_extraConditions"].toString();
        out.push_back(r);
    }
    return out;
}

// The row count is not looked at, so deleting a row that is already gone passes silently.
void deleteRow(db::Connection& c, std::int32_t accId) { c.execute(PatternDelete, {accId}); }

QString withSeparator(const QString& folder)
{
    // An empty folder becomes "/", the same place holdsRadixTables searches for an empty name.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool holdsRadixTables(const QString& folder)
{
    // An empty QDir path would mean the program's working directory, whose files have nothing to
    // do with the user's choice.
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    // Accounting files often come in upper case.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(RadixFirstTable, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Returns the first failure only, with the field to put the focus on. An empty tag stands for
// Radix here, so a caller must not pass one for a system that merely has no tag.
Refusal check(const Pattern& p, const QString& tag, int provider)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (p.account1.isEmpty() && provider != 4)
        return {QStringLiteral("Wprowadź konto syntetyczne"), Field::Account1};
    // Provider 4 may leave the account empty, provider 6 needs one but may use other characters:
    // "400-1" passes for 6 and is refused for 5.
    if (provider != 4 && provider != 6 && !digits.match(p.account1).hasMatch())
        return {QStringLiteral("Konto syntetyczne musi być wartością numeryczną."), Field::Account1};
    if (p.dzial.isEmpty())
        return {QStringLiteral("Wybierz dział"), Field::Dzial};
    if (p.kind.isEmpty())
        return {QStringLiteral("Wybierz rodzaj konta"), Field::Kind};
    if (p.side.isEmpty())
        return {QStringLiteral("Wybierz stronę księgowania"), Field::Side};
    // Has to come before the expression check, which opens the very table looked for here.
    if (tag.isEmpty() && !holdsRadixTables(withSeparator(p.path)))
        return {QStringLiteral("Podana ścieżka nie zawiera danych księgowych systemu Radix"), Field::Path};
    if (tag.isEmpty())
        return checkRadixExpression(withSeparator(p.path), p.extra);
    return {};
}

QString radixExpression(const QString& extra)
{
    if (extra == QStringLiteral("obrot") || extra == QStringLiteral("obrót") || !extra.contains(u';'))
        return {};
    // The second piece only: "a; b+c ;d" gives "b+c". A text such as "a;" gives an empty piece,
    // which checkRadixExpression accepts as no expression.
    return extra.section(u';', 1, 1).trimmed();
}

Refusal checkRadixExpression(const QString& folder, const QString& extra)
{
    // The expression goes into the fill's statement: only what the reader would accept over
    // the columns of the monthly tables (January's header tells which there are) is stored.
    const QString piece = radixExpression(extra);
    // Leaves before the table is opened, so without an expression the folder is not read at all.
    if (piece.isEmpty())
        return {};
    QStringList columns;
    const db::dbase::Table header(db::dbase::findTable(folder, QStringLiteral("uf_ko01")));
    for (const db::dbase::FieldInfo& f : header.fields())
        columns << f.name;
    const SqlFragment::Checked c = SqlFragment::check(piece, columns, SqlFragment::Dialect::Jet);
    if (c.ok)
        return {};
    return {QStringLiteral("Wyrażenie dodatkowe \"%1\" jest niedozwolone: %2").arg(piece, c.error), Field::Extra};
}

// The pattern already holds the words the list shows, so they are taken over untranslated,
// "Wszystkie" included.
ListRow listRowFor(std::int32_t accId, const Pattern& p)
{
    return {QStringLiteral("I") + QString::number(accId), {p.account1, p.dzial, p.path, p.kind, p.side}, p.extra};
}

std::int32_t store(db::Connection& c, std::int32_t accId, int provider, const Pattern& p)
{
    // Must follow the column order of PatternInsert. An empty account or extra text is passed
    // through textOrNull, and listRows shows a null as empty text again; the path is stored as it
    // is, even when empty.
    const db::Params values = {db::textOrNull(p.account1),
                               p.dzial == AllDzialy ? AllPattern : p.dzial,
                               p.path,
                               p.kind == Outlays ? -1 : 0,
                               p.side == Credit ? 1 : -1,
                               provider,
                               db::textOrNull(p.extra)};
    if (accId == 0) {
        c.execute(PatternInsert, values);
        return std::int32_t(c.lastInsertId());
    }
    db::Params params = values;
    // Fills the eighth placeholder, the acc_id of the where clause.
    params.push_back(accId);
    if (c.execute(PatternUpdate, params) == 0)
        throw db::DbError(db::err::NoCurrentRecord, 0,
                          QStringLiteral("Edytowana pozycja została w międzyczasie usunięta (np. w innej kopii "
                                         "programu) i nie została zapisana. Zamknij listę i otwórz ją ponownie."));
    return accId;
}

// "Teksty (*.txt)|*.txt|Inne|*.*" becomes "Teksty (*.txt);;Inne (*.*)": the pattern is added only
// where the description does not already end with it.
QString qtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList out;
    // Stepping by pairs with i + 1 in range drops a last description that has no pattern; an empty
    // text gives an empty filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        out << (description.endsWith(u'(' + pattern + u')') ? description
                                                             : description + QStringLiteral(" (") + pattern + u')');
    }
    return out.join(QStringLiteral(";;"));
}

std::vector<BudgetEntry> budgets(db::Connection& c)
{
    std::vector<BudgetEntry> out;
    db::Recordset rs = c.openRecordset(BudgetRows);
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs["bud_name"].toString() + QStringLiteral(" - ") + rs["bud_year"].toString() + QStringLiteral(" r."),
                       std::int32_t(rs["bud_id"].toLong())});
    return out;
}

OwnDataRow ownDataRow(db::Connection& c)
{
    {
        // The block ends the recordset before the insert runs on the same connection.
        db::Recordset rs = c.openRecordset(OwnDataRows);
        if (!rs.eof())
            return {std::int32_t(rs["acc_id"].toLong()), rs["acc_1account"].isNull() ? QString() : rs["acc_1account"].toString()};
    }
    // Reading can therefore write: the first call on a database without the row adds it, so that
    // storeOwnData has an acc_id to update.
    c.execute(OwnDataInsert);
    return {std::int32_t(c.lastInsertId()), QStringLiteral("0")};
}

int chosenBudget(const std::vector<BudgetEntry>& entries, const QString& stored)
{
    bool ok = false;
    // Compared as numbers, so " 7 " and "007" both find budget 7; empty or non-numeric text gives
    // -1.
    const qlonglong id = stored.trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    for (int i = 0; i < int(entries.size()); ++i)
        if (entries[i].id == id)
            return i;
    return -1;
}

void storeOwnData(db::Connection& c, std::int32_t accId, std::int32_t budgetId)
{
    // The budget's id is kept as text in acc_1account, the column that holds the synthetic account
    // in the pattern rows: budget 7 is stored as "7", which chosenBudget turns back into a number.
    if (c.execute(OwnDataUpdate, {QString::number(budgetId), accId}) == 0)
        throw db::DbError(db::err::NoCurrentRecord, 0,
                          QStringLiteral("Wiersz ustawienia budżetu z danymi księgowymi został w międzyczasie usunięty."));
}

}  // namespace AccountingSetup
