/*
 * Copies the budgets of an old database into the program's data file, turning the dated amounts of
 * old entries into resolutions with entries. The constructor reads all old tables into memory and
 * refuses a file that lacks a table or column. run then works in two stages: it first sorts the
 * amounts by budget, date and position without writing, and afterwards writes everything in one
 * transaction. Old ids serve only to join the old tables; classification is matched by symbol
 * within the budget's year. What finds no match is gathered in the Result, from which reportText
 * makes the message for the user.
 */
#include "shell/OldDataImport.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/OpenBudget.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/mdb/TableSource.h"

#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <compare>
#include <tuple>

namespace {

// The placeholders are filled by position, so the column order here and the value lists in run
// must be changed together.
const QString InsertBudget = QStringLiteral(
    "INSERT INTO budgets (bud_name, bud_year, bud_memo, bud_oldId, bud_createDate, bud_impSess) "
    "VALUES (?, ?, ?, ?, ?, ?)");
const QString InsertBill = QStringLiteral(
    "INSERT INTO bills (bl_date, bl_budget, bl_number, bl_importSession, bl_type) VALUES (?, ?, ?, ?, 1)");
const QString InsertEntry = QStringLiteral(
    "INSERT INTO billEntries (ent_bill, ent_par, ent_sub, ent_outlay, ent_sufix, ent_value_del, ent_value_own) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");
const QString InsertTask = QStringLiteral("INSERT INTO tasks (tsk_name, tsk_budget, tsk_outlay) VALUES (?, ?, ?)");
const QString InsertUnit = QStringLiteral("INSERT INTO units (unt_name) VALUES (?)");
// A table name cannot be bound as a parameter, so it is put in for %1; loadClassification checks
// it beforehand. The order by id decides which row wins when a symbol repeats.
const QString SelectParagraphs = QStringLiteral("SELECT par_id, par_symbol, par_outlays FROM %1 ORDER BY par_id");
const QString SelectSubFunctions = QStringLiteral("SELECT sub_id, sub_symbol FROM %1 ORDER BY sub_id");

const QString CrLf = QStringLiteral("\r\n");
// Upper bound of the session numbers, itself not reached.
constexpr std::int32_t SessionLimit = 2457245;
constexpr std::size_t ListedUnmatched = 20;

// The old tables and the columns the import reads of them.
const QString Budgets = QStringLiteral("tblBudzety");
const QString Entries = QStringLiteral("tblEntries1");
const QString Amounts = QStringLiteral("tblEntrySzczegóły");
const QString Paragraphs = QStringLiteral("tblParagrafy szablon");
const QString SubFunctions = QStringLiteral("tblRozdziały");
const QString TaskTemplates = QStringLiteral("tblZadaniaTemplate");
const QString TaskLinks = QStringLiteral("tblZadania");

// The old table with the named columns found, in the order asked.
struct OldTable {
    // The rows and, for each column asked for, its place in them; the two vectors belong together.
    mdb::Table table;
    std::vector<int> column;

    // i counts in the order of the names given to readOld, not in the order of the file.
    const db::Value& at(const std::vector<db::Value>& row, std::size_t i) const
    {
        return row.at(std::size_t(column[i]));
    }
};

// Throws Refused at the first missing table or column and names it in the message, so the
// constructor fails before anything has been written.
OldTable readOld(const mdb::TableSource& old, const QString& name, const QStringList& columns)
{
    if (!old.hasTable(name))
        throw OldDataImport::Refused(
            OldDataImport::notOldDatabaseText(QStringLiteral("Brak tabeli „%1”.").arg(name)));
    OldTable t{old.table(name), {}};
    for (const QString& c : columns) {
        const int i = t.table.columnIndex(c);
        if (i < 0)
            throw OldDataImport::Refused(OldDataImport::notOldDatabaseText(
                QStringLiteral("Brak kolumny „%1” w tabeli „%2”.").arg(c, name)));
        t.column.push_back(i);
    }
    return t;
}

// Symbols are text; a file that kept one as a number lost its leading zeros ("01010").
QString symbolText(const db::Value& v, int width)
{
    // Numbers are padded to the given width: 1010 with width 5 becomes "01010", and 10 with width
    // 3 becomes "010". A longer number is not cut, and text is returned as it stands.
    switch (v.type()) {
    case db::Value::Type::Null:
        return QString();
    case db::Value::Type::Long:
    case db::Value::Type::Double:
    case db::Value::Type::Currency:
        return QString::number(v.toLong()).rightJustified(width, u'0');
    default:
        return v.toString();
    }
}

// The year may be stored as a date or as a number. An empty one gives 0, which run refuses as out
// of range.
int yearOf(const db::Value& v)
{
    if (v.isNull())
        return 0;
    if (v.type() == db::Value::Type::Date)
        return v.toDate().toDate().year();
    return int(v.toLong());
}

// The rozdziały and paragraphs of one year's classification, by exact symbol (paragraphs
// also by side), the first by id where a symbol repeats.
struct YearClassification {
    QHash<QString, std::int32_t> paragraphs[2];  // [0] incomes, [1] outlays
    QHash<QString, std::int32_t> subFunctions;
};

YearClassification loadClassification(db::Connection& c, int year)
{
    const ClassificationTables set = classificationTablesForYear(year);
    // The names go straight into the SQL text, so only known tables may pass. An unknown one is an
    // error of the program, not of the user's file, hence no Refused.
    if (!isClassificationTable(set.paragraphs) || !isClassificationTable(set.subFunctions))
        throw std::logic_error("unknown classification table");
    YearClassification out;
    for (db::Recordset rs = c.openRecordset(SelectParagraphs.arg(set.paragraphs)); !rs.eof(); rs.moveNext()) {
        auto& bySymbol = out.paragraphs[rs.field(2).toBool() ? 1 : 0];
        const QString symbol = rs.field(1).toString();
        if (!bySymbol.contains(symbol))
            bySymbol.insert(symbol, std::int32_t(rs.field(0).toLong()));
    }
    for (db::Recordset rs = c.openRecordset(SelectSubFunctions.arg(set.subFunctions)); !rs.eof(); rs.moveNext()) {
        const QString symbol = rs.field(1).toString();
        if (!out.subFunctions.contains(symbol))
            out.subFunctions.insert(symbol, std::int32_t(rs.field(0).toLong()));
    }
    return out;
}

// The key by which amounts are added up. The defaulted comparison goes through the members in
// their order, so the entries of a resolution are written by par, then sub, outlay and sufix.
struct Position {
    std::int32_t par = 0;
    std::int32_t sub = 0;
    bool outlay = false;
    std::int16_t sufix = 0;
    auto operator<=>(const Position&) const = default;
};

struct Sums {
    Currency del;
    Currency own;
};

// The positions of one resolution, that is of one date of one budget.
using DayPlan = std::map<Position, Sums>;

// Returns a pointer to the value, or nullptr when the key is missing, so that joins can be chained
// without exceptions. It stays valid while the element remains in the map.
template <class Map>
const typename Map::mapped_type* lookup(const Map& map, std::int64_t key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// The values are taken over into members and the source is not kept, so it is needed only during
// construction.
OldDataImport::OldDataImport(AppState& app, const mdb::TableSource& old) : app_(app)
{
    const OldTable budgets = readOld(old, Budgets, {"ID", "Nazwa budzetu", "Rok budzetu", "Uwagi"});
    // The note is column 3 and the year column 2; they change places here to suit OldBudget.
    for (const auto& row : budgets.table.rows)
        budgets_.push_back({budgets.at(row, 0), budgets.at(row, 1), budgets.at(row, 3), budgets.at(row, 2)});

    const OldTable entries = readOld(old, Entries, {"Id", "Budzet", "Id paragrafu", QStringLiteral("Id rozdziału"), "Sufiks"});
    // emplace keeps the first row where an id repeats; the paragraphs and subfunctions below
    // behave alike.
    for (const auto& row : entries.table.rows)
        entries_.emplace(entries.at(row, 0).toLong(),
                         OldEntry{entries.at(row, 1).toLong(), entries.at(row, 2).toLong(), entries.at(row, 3).toLong(),
                                  std::int16_t(entries.at(row, 4).toLong())});

    const OldTable amounts = readOld(old, Amounts, {"Entry id", "Data", "kwota", QStringLiteral("Kwota własne")});
    // The date stays a db::Value, because it may be empty and run counts such amounts apart.
    for (const auto& row : amounts.table.rows)
        amounts_.push_back({amounts.at(row, 0).toLong(), amounts.at(row, 1), amounts.at(row, 2).toCurrency(),
                            amounts.at(row, 3).toCurrency()});

    const OldTable paragraphs = readOld(old, Paragraphs, {"Id paragrafu", "paragraf", "wydatki"});
    for (const auto& row : paragraphs.table.rows)
        paragraphs_.emplace(paragraphs.at(row, 0).toLong(),
                            OldParagraph{symbolText(paragraphs.at(row, 1), 3), paragraphs.at(row, 2).toBool()});

    const OldTable subFunctions = readOld(old, SubFunctions, {"Id", QStringLiteral("rozdział")});
    for (const auto& row : subFunctions.table.rows)
        subFunctions_.emplace(subFunctions.at(row, 0).toLong(), symbolText(subFunctions.at(row, 1), 5));

    const OldTable templates = readOld(old, TaskTemplates, {"id", "nazwa zadania"});
    // Every template starts as a task; only the marks set before run turn it into a unit.
    for (const auto& row : templates.table.rows)
        tasks_.push_back({templates.at(row, 0).toLong(), templates.at(row, 1).toString(), false});

    const OldTable links = readOld(old, TaskLinks, {"Id zadania", "Id - entry"});
    for (const auto& row : links.table.rows)
        taskLinks_.push_back({links.at(row, 0).toLong(), links.at(row, 1).toLong()});
}

void OldDataImport::setAllMarks(bool unit)
{
    for (OldTask& t : tasks_)
        t.unit = unit;
}

// Throws Refused for a budget without a usable year, before the transaction begins. Errors while
// writing undo the whole import and are passed on.
OldDataImport::Result OldDataImport::run(std::int32_t sessionNumber)
{
    db::Connection& c = *app_.dataConnection;

    // Parallel to budgets_: years[i], plan[i] and later result.budgetIds[i] all belong to
    // budgets_[i].
    std::vector<int> years;
    std::map<int, YearClassification> classification;
    std::map<std::int64_t, std::size_t> budgetByOldId;
    for (std::size_t i = 0; i < budgets_.size(); ++i) {
        const int year = yearOf(budgets_[i].year);
        if (year < 1900 || year > 9999)
            throw Refused(QStringLiteral("Budżet „%1” programu Wintaro 1.x nie ma poprawnego roku budżetu. "
                                         "Nie przeniesiono żadnych danych.")
                              .arg(budgets_[i].name.toString()));
        years.push_back(year);
        // Budgets of the same year share one loaded classification.
        if (!classification.contains(year))
            classification.emplace(year, loadClassification(c, year));
        // A budget without an id is still created, but no amount can refer to it. Where an id
        // repeats, the first budget receives the amounts.
        if (!budgets_[i].id.isNull())
            budgetByOldId.emplace(budgets_[i].id.toLong(), i);
    }

    Result result;
    // For each budget, its days in ascending order with the positions of each day.
    std::vector<std::map<double, DayPlan>> plan(budgets_.size());
    std::map<std::int64_t, Unmatched> unmatched;
    for (const OldAmount& a : amounts_) {
        // An amount reaches its budget through its entry, and either link may be broken. This is
        // checked before the date, so an amount lacking both counts as an orphan only.
        const OldEntry* entry = lookup(entries_, a.entry);
        const std::size_t* budget = entry ? lookup(budgetByOldId, entry->budget) : nullptr;
        if (!budget) {
            ++result.orphanAmounts;
            continue;
        }
        if (a.date.isNull()) {
            ++result.undatedAmounts;
            continue;
        }
        // The date makes a resolution whether or not its entries find their classification.
        DayPlan& day = plan[*budget][a.date.toDate().days()];
        const YearClassification& year = classification.at(years[*budget]);
        const OldParagraph* par = lookup(paragraphs_, entry->paragraph);
        const QString* sub = lookup(subFunctions_, entry->subFunction);
        // value() gives 0 for an unknown symbol, so 0 means "not found" here and must not be a
        // real id.
        const std::int32_t parId = par ? year.paragraphs[par->outlay ? 1 : 0].value(par->symbol) : 0;
        const std::int32_t subId = sub ? year.subFunctions.value(*sub) : 0;
        if (parId == 0 || subId == 0) {
            // Gathered by old entry, not by amount: an entry with amounts of 100, 50 and 25 on
            // three dates makes one report line with 175.
            Unmatched& u = unmatched[a.entry];
            // A count of 0 shows that the record was just created, so the descriptive fields are
            // filled once.
            if (u.amounts == 0) {
                u.budgetName = budgets_[*budget].name.toString();
                u.budgetYear = years[*budget];
                u.oldEntryId = a.entry;
                u.subSymbol = sub ? *sub : QString();
                u.parSymbol = par ? par->symbol : QString();
                u.outlay = par && par->outlay;
            }
            ++u.amounts;
            u.del += a.del;
            u.own += a.own;
            continue;
        }
        // Old entries that lead to the same position on the same day are added together: 100 and
        // 40 become one new entry of 140.
        Sums& sums = day[Position{parId, subId, par->outlay, entry->sufix}];
        sums.del += a.del;
        sums.own += a.own;
    }

    const JetDate today = JetDate::fromDate(Clock::today());
    // From here on all is written or nothing.
    c.beginTrans();
    try {
        for (std::size_t i = 0; i < budgets_.size(); ++i) {
            const OldBudget& b = budgets_[i];
            c.execute(InsertBudget, {b.name, years[i], b.memo, b.id, today, sessionNumber});
            // The id has to be read before the next insert replaces it.
            result.budgetIds.push_back(std::int32_t(c.lastInsertId()));
        }

        // Resolutions in the order of their dates, then of the new budgets.
        std::vector<std::tuple<double, std::int32_t, const DayPlan*>> bills;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            // The pointers lead into plan, which must not change until the resolutions are
            // written.
            for (const auto& [day, positions] : plan[i])
                bills.emplace_back(day, result.budgetIds[i], &positions);
        }
        // Only day and budget are compared, and each pair occurs once, so the order is definite.
        // Day 90 of budget 2 comes before day 100 of budget 1, and that before day 100 of budget
        // 2.
        std::sort(bills.begin(), bills.end(), [](const auto& a, const auto& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
        });
        for (const auto& [day, budgetId, positions] : bills) {
            c.execute(InsertBill, {JetDate(day), budgetId, BillNumber, sessionNumber});
            const auto billId = std::int32_t(c.lastInsertId());
            ++result.bills;
            for (const auto& [p, sums] : *positions) {
                c.execute(InsertEntry, {billId, p.par, p.sub, p.outlay, int(p.sufix), sums.del, sums.own});
                ++result.entries;
            }
        }

        if (createTasksAndUnits) {
            std::map<std::int64_t, const OldTask*> taskById;
            for (const OldTask& t : tasks_)
                taskById.emplace(t.id, &t);
            // Names group as the old engine grouped them: without regard to case.
            std::map<std::tuple<QString, std::int32_t, bool>, QString> tasks;
            for (const OldTaskLink& link : taskLinks_) {
                const OldTask* const* task = lookup(taskById, link.task);
                const OldEntry* entry = lookup(entries_, link.entry);
                const OldParagraph* par = entry ? lookup(paragraphs_, entry->paragraph) : nullptr;
                const std::size_t* budget = entry ? lookup(budgetByOldId, entry->budget) : nullptr;
                // Skipped are links to unknown or unit-marked templates, blank names, and entries
                // whose paragraph or budget is not found.
                if (!task || (*task)->unit || (*task)->name.trimmed().isEmpty() || !par || !budget)
                    continue;
                // The first spelling met is kept: "Droga" and "DROGA" in one budget and on one
                // side give a single task "Droga". The same name on the other side or in another
                // budget gives a task of its own.
                tasks.try_emplace({(*task)->name.toCaseFolded(), result.budgetIds[*budget], par->outlay}, (*task)->name);
            }
            for (const auto& [key, name] : tasks) {
                c.execute(InsertTask, {name, std::get<1>(key), std::get<2>(key)});
                ++result.tasks;
            }

            // Units come straight from the marked templates, whether or not an entry links to
            // them, and belong to no budget.
            std::map<QString, QString> units;
            for (const OldTask& t : tasks_) {
                if (t.unit && !t.name.trimmed().isEmpty())
                    units.try_emplace(t.name.toCaseFolded(), t.name);
            }
            for (const auto& [key, name] : units) {
                c.execute(InsertUnit, {name});
                ++result.units;
            }
        }
        // The commit stands inside the try, so its failure also leads to the rollback.
        c.commitTrans();
    } catch (...) {
        c.rollbackTrans();
        throw;
    }

    // Ordered by old entry id, as the map is.
    for (auto& [id, u] : unmatched)
        result.unmatched.push_back(std::move(u));
    return result;
}

std::int32_t OldDataImport::drawSessionNumber()
{
    QRandomGenerator generator(quint32(Clock::now().toMSecsSinceEpoch()));
    // generateDouble() lies from 0 up to but not including 1, and the conversion cuts off the
    // fraction: 0.5 gives 1228622. The highest result is SessionLimit - 1.
    return std::min(std::int32_t(generator.generateDouble() * SessionLimit), SessionLimit - 1);
}

QString OldDataImport::notOldDatabaseText(const QString& detail)
{
    return QStringLiteral("Wskazany plik nie jest bazą danych programu Wintaro 1.x.") + CrLf + detail;
}

QString OldDataImport::reportText(const Result& result)
{
    QString text = DoneText;
    if (!result.unmatched.empty()) {
        text += CrLf + QStringLiteral("Nie przeniesiono pozycji, których rozdziału lub paragrafu nie ma w klasyfikacji "
                                      "roku budżetu (%1):")
                           .arg(result.unmatched.size());
        // An empty symbol would leave a hole in the sentence.
        const auto symbol = [](const QString& s) { return s.isEmpty() ? QStringLiteral("(brak)") : s; };
        for (std::size_t i = 0; i < result.unmatched.size() && i < ListedUnmatched; ++i) {
            const Unmatched& u = result.unmatched[i];
            // All seven texts go into one arg() call, so a percent sign with a digit in a budget's
            // name is left alone.
            text += CrLf + QStringLiteral("„%1” (%2): rozdział %3, paragraf %4, %5, kwota %6, kwota własna %7")
                               .arg(u.budgetName, QString::number(u.budgetYear), symbol(u.subSymbol),
                                    symbol(u.parSymbol),
                                    u.outlay ? QStringLiteral("wydatki") : QStringLiteral("dochody"),
                                    u.del.toString2(), u.own.toString2());
        }
        // With 25 unmatched entries, 20 are listed and this line gives the remaining 5, so the
        // message stays of limited length.
        if (result.unmatched.size() > ListedUnmatched)
            text += CrLf + QStringLiteral("… (pozostałe: %1)").arg(result.unmatched.size() - ListedUnmatched);
    }
    if (result.undatedAmounts > 0)
        text += CrLf + QStringLiteral("Nie przeniesiono kwot bez daty: %1").arg(result.undatedAmounts);
    if (result.orphanAmounts > 0)
        text += CrLf
                + QStringLiteral("Nie przeniesiono kwot, które nie należą do pozycji żadnego budżetu: %1")
                      .arg(result.orphanAmounts);
    return text;
}
