/*
 * Exercises the transfer of budgets from an old-format database into the current one, first
 * through OldDataImport and then through the dialogs frmImport and frmImport2. SetUp fills a set
 * of in-memory tables with two budgets, six entries and ten amount rows, and most expected numbers
 * below are derived from those rows. A test alters the tables first and constructs the import
 * afterwards, because the constructor already checks their structure; run() then writes to the
 * fixture's SQLite database. The dialog tests replace file opening and the choice of units with
 * lambdas, apart from two that read a real mdb file.
 */
#include "BudgetsFixture.h"

#include "platform/clock/Clock.h"
#include "platform/mdb/TableSource.h"
#include "shell/OldDataImport.h"
#include "shell/frmImport.h"
#include "shell/frmImport2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>
#include <map>
#include <sqlite3.h>

namespace {

using db::Value;

// The tables of a version 1.x database, built in memory.
class MemoryTables : public mdb::TableSource {
public:
    // Files the table under its name and keeps the same name inside it. Adding a name a second
    // time replaces the earlier table.
    void add(const QString& name, const QStringList& columns, std::vector<std::vector<Value>> rows)
    {
        tables_[name] = mdb::Table{name, columns, std::move(rows)};
    }
    void remove(const QString& name) { tables_.erase(name); }
    // Lets a test push rows or overwrite cells in place before an import. The name must match
    // exactly, case included: std::map::at throws std::out_of_range for an unknown one, whereas
    // table() ignores case.
    mdb::Table& operator[](const QString& name) { return tables_.at(name); }

    QStringList tableNames() const override
    {
        QStringList names;
        for (const auto& [name, t] : tables_)
            names << name;
        return names;
    }

    // Returns a copy, so changes made by the caller do not reach the fixture's rows. The map
    // orders its keys case-sensitively and cannot look one up without regard to case, hence the
    // walk over the pairs. An unknown name ends in MdbError.
    mdb::Table table(const QString& name) const override
    {
        for (const auto& [n, t] : tables_) {
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return t;
        }
        throw mdb::MdbError(QStringLiteral("no table ") + name);
    }

private:
    std::map<QString, mdb::Table> tables_;
};

const Value Yes = Value(true);
const Value No = Value(false);

// Parses a decimal text with a point, such as "100.10", into a Value holding a Currency. The parse
// result is dereferenced unchecked, so the text must be a well-formed ASCII number.
Value amount(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

JetDate day(int y, int m, int d)
{
    return JetDate::fromDate(QDate(y, m, d));
}

class OldImportTest : public BudgetsFixture {
protected:
    // Builds the starting state in three steps: the fixture's database, the classification rows of
    // 2003 and 2005, then the old tables. The ids returned for the classification rows are kept,
    // as the tests compare imported entries with them.
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        upgrade();
        // Freezes the time so that the creation date of an imported budget can be compared
        // exactly. The comparison is with the bare day, 5 March 2026, although the fixed time is
        // 10:30.
        Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
        // The year-set of the program does not decide: each old budget has its own year.
        app.tableParagraphs = QStringLiteral("paragraphs2");
        app.tableSubFunctions = QStringLiteral("subFunctions2");

        par431_03 = paragraph("paragraphs", "431", true);
        par092_03 = paragraph("paragraphs", "092", false);
        sub75023_03 = subFunction("subFunctions", "75023");
        sub99902_03 = subFunction("subFunctions", "99902");
        subFunction("subFunctions", "99991");
        par431_05 = paragraph("paragraphs5", "431", true);
        sub75023_05 = subFunction("subFunctions5", "75023");
        // Leaves 99991 in the 2003 classification alone. Entry 105 uses this symbol in the 2005
        // budget, so it finds no match there; a lookup in the wrong year's table would wrongly
        // accept it.
        data().execute(QStringLiteral("delete from subFunctions5 where sub_symbol='99991'"));

        old.add("tblBudzety", {"ID", "Nazwa budzetu", "Rok budzetu", "Uwagi"},
                {{7, "Budżet 2003", 2003, "stary budżet"}, {8, "Budżet 2005", 2005, Value()}});
        // The last column tells outlay (Yes) from income (No). X99 is not added to the
        // classification, so an entry using paragraph 12 serves as the unmatched case.
        old.add("tblParagrafy szablon", {"Id paragrafu", "paragraf", "wydatki"},
                {{10, "431", Yes}, {11, "092", No}, {12, "X99", Yes}});
        old.add("tblRozdziały", {"Id", "rozdział"}, {{20, "75023"}, {21, "99902"}, {22, "99991"}});
        // Entries 100 and 104 describe the same position of budget 7: paragraph 10, rozdział 20,
        // suffix 0. Their amounts on one date must therefore merge. Entry 103 has the same symbols
        // but belongs to budget 8, so it has to stay apart and use the 2005 ids.
        old.add("tblEntries1", {"Id", "Budzet", "Id paragrafu", "Id rozdziału", "Sufiks"},
                {{100, 7, 10, 20, 0},
                 {101, 7, 11, 21, 1},
                 {102, 7, 12, 20, 0},
                 {103, 8, 10, 20, 0},
                 {104, 7, 10, 20, 0},
                 {105, 8, 10, 22, 0}});
        // For budget 7 on d1, entries 100 and 104 give 100.10 + 0 + 0.01 = 100.11 and own amounts
        // 5.0001 + 2 + 0 = 7.0001. The other rows cover the edge cases: entry 102 has an unknown
        // paragraph, 105 an unknown rozdział, one row of entry 100 has no date, and 999 is an
        // entry that does not exist.
        old.add("tblEntrySzczegóły", {"Entry id", "Data", "kwota", "Kwota własne"},
                {{100, d1, amount("100.10"), amount("5.0001")},
                 {100, d1, Value(), amount("2")},
                 {104, d1, amount("0.01"), Value()},
                 {100, d2, amount("50"), amount("0")},
                 {102, d2, amount("7"), amount("1.5")},
                 {101, d3, amount("1000000.5"), Value()},
                 {100, Value(), amount("3"), amount("3")},
                 {999, d1, amount("9"), amount("9")},
                 {103, d1, amount("20"), amount("1")},
                 {105, d1, amount("4"), Value()}});
        old.add("tblZadaniaTemplate", {"id", "nazwa zadania", "zaznacz"},
                {{1, "Szkoła w Lesie", 0}, {2, "Drogi gminne", 0}, {3, "Ośrodek zdrowia", 0}, {4, "Świetlica", 0}});
        // Task 2 is linked to an income entry (101) and an outlay entry (104), tasks 1 and 4 to
        // one entry each, and task 3 to none. The task counts expected further down follow from
        // these links.
        old.add("tblZadania", {"Id zadania", "Id - entry"}, {{1, 100}, {2, 101}, {2, 104}, {4, 103}});
    }

    // Releases the fixed time before the base class cleans up, so that later tests in the same
    // process do not inherit it.
    void TearDown() override
    {
        Clock::reset();
        BudgetsFixture::TearDown();
    }

    // The first of the symbol in the table (the delivered classification may have it already).
    std::int32_t paragraph(const QString& table, const QString& symbol, bool outlay)
    {
        // Looks for the symbol together with its outlay flag, since the same symbol may stand for
        // both an income and an outlay. The lowest id wins when there are duplicates, which makes
        // the result repeatable.
        const Value existing = data().scalar(
            QStringLiteral("select par_id from %1 where par_symbol=? and par_outlays=? order by par_id").arg(table),
            {symbol, outlay});
        if (!existing.isNull())
            return std::int32_t(existing.toLong());
        data().execute(QStringLiteral("insert into %1 (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, "
                                      "par_invest, par_outlays) values (?, 'opis', 0, 0, 0, 0, 0, ?)")
                           .arg(table),
                       {symbol, outlay});
        return std::int32_t(data().lastInsertId());
    }

    // Works like paragraph() but by symbol alone: it returns the lowest existing id or inserts a
    // row and returns the new one. Calling it for a symbol that is already there adds nothing.
    std::int32_t subFunction(const QString& table, const QString& symbol)
    {
        const Value existing = data().scalar(
            QStringLiteral("select sub_id from %1 where sub_symbol=? order by sub_id").arg(table), {symbol});
        if (!existing.isNull())
            return std::int32_t(existing.toLong());
        data().execute(QStringLiteral("insert into %1 (sub_function, sub_symbol, sub_desc, sub_disabled) "
                                      "values (1, ?, 'opis', 0)")
                           .arg(table),
                       {symbol});
        return std::int32_t(data().lastInsertId());
    }

    struct Bill {
        std::int32_t budget;
        double date;
        QString number;
        int type;
        std::int32_t session;
    };
    // Reads the bills in the order of their ids, that is, in the order in which the import created
    // them. The tests rely on this to check the sequence of dates and budgets as well as the
    // contents.
    std::vector<Bill> bills()
    {
        std::vector<Bill> out;
        for (db::Recordset rs = data().openRecordset(QStringLiteral(
                 "select bl_budget, bl_date, bl_number, bl_type, bl_importSession from bills order by bl_id"));
             !rs.eof(); rs.moveNext())
            out.push_back({rs.field(0).toInt(), rs.field(1).toDate().days(), rs.field(2).toString(),
                           rs.field(3).toInt(), rs.field(4).toInt()});
        return out;
    }

    struct Entry {
        std::int32_t par, sub;
        bool outlay;
        int sufix;
        Currency del, own, agr;
        // Compares all seven fields, which lets a whole vector of entries be checked in one
        // EXPECT_EQ. An additional or missing entry then fails as surely as a wrong amount.
        bool operator==(const Entry&) const = default;
    };
    // Takes the zero-based position of a bill in creation order, not its database id. Index 2, for
    // example, means the third bill made, and its id is looked up first. The entries come back in
    // the order they were inserted.
    std::vector<Entry> entriesOfBill(std::int32_t billIndex)
    {
        const auto billId = data()
                                .scalar(QStringLiteral("select bl_id from bills order by bl_id limit 1 offset ?"),
                                        {billIndex})
                                .toLong();
        std::vector<Entry> out;
        for (db::Recordset rs = data().openRecordset(
                 QStringLiteral("select ent_par, ent_sub, ent_outlay, ent_sufix, ent_value_del, ent_value_own, "
                                "ent_value_agr from billEntries where ent_bill=? order by ent_id"),
                 db::CursorType::ForwardOnly, {billId});
             !rs.eof(); rs.moveNext())
            out.push_back({rs.field(0).toInt(), rs.field(1).toInt(), rs.field(2).toBool(), rs.field(3).toInt(),
                           rs.field(4).toCurrency(), rs.field(5).toCurrency(), rs.field(6).toCurrency()});
        return out;
    }

    // The table name is joined into the SQL text because a name cannot be bound as a parameter;
    // callers pass literals.
    qint64 rows(const char* table) { return count(data(), QStringLiteral("select count(*) from ") + table); }

    static Currency c(const char* text) { return amount(text).toCurrency(); }

    // The dates ascend from d1 to d3, so the expected order of the bills can be read from their
    // names.
    const JetDate d1 = day(2003, 2, 10), d2 = day(2003, 5, 20), d3 = day(2003, 11, 3);
    // The endings _03 and _05 tell which year's classification an id comes from. The same symbol
    // may have different ids in the two tables, so expectations must use the one belonging to the
    // budget's year.
    std::int32_t par431_03 = 0, par092_03 = 0, sub75023_03 = 0, sub99902_03 = 0, par431_05 = 0, sub75023_05 = 0;
    MemoryTables old;
};

// Runs the import on the unaltered tables and follows the data from budgets through bills to
// entries. Each distinct pair of budget and date yields one bill: three dates for 2003 and one for
// 2005.
TEST_F(OldImportTest, TwoBudgetsWithThreeDatesAndOneGiveFourResolutions)
{
    OldDataImport import(app, old);
    const OldDataImport::Result r = import.run(4711);

    ASSERT_EQ(r.budgetIds.size(), 2u);
    db::Recordset b = data().openRecordset(
        QStringLiteral("select bud_name, bud_year, bud_memo, bud_oldId, bud_createdate, bud_impSess from budgets "
                       "where bud_id=?"),
        db::CursorType::ForwardOnly, {r.budgetIds[0]});
    EXPECT_EQ(b.field(0).toString(), QStringLiteral("Budżet 2003"));
    EXPECT_EQ(b.field(1).toInt(), 2003);
    EXPECT_EQ(b.field(2).toString(), QStringLiteral("stary budżet"));
    // The id from the old file is kept beside the new one, and the number passed to run() marks
    // the budget as part of that import session.
    EXPECT_EQ(b.field(3).toInt(), 7);
    EXPECT_EQ(b.field(4).toDate(), day(2026, 3, 5));
    EXPECT_EQ(b.field(5).toInt(), 4711);
    EXPECT_TRUE(data()
                    .scalar(QStringLiteral("select bud_memo from budgets where bud_id=?"), {r.budgetIds[1]})
                    .isNull());

    const std::int32_t b1 = r.budgetIds[0], b2 = r.budgetIds[1];
    const std::vector<Bill> made = bills();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(r.bills, 4);
    // Bills are made by date first and by budget within a date. That is why the 2005 bill of d1
    // comes second, ahead of the later two of 2003.
    const std::pair<std::int32_t, JetDate> expected[] = {{b1, d1}, {b2, d1}, {b1, d2}, {b1, d3}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(made[i].budget, expected[i].first) << i;
        EXPECT_EQ(made[i].date, expected[i].second.days()) << i;
        // The old data supplies no resolution number, so each bill carries a text asking the user
        // to fill it in.
        EXPECT_EQ(made[i].number, QStringLiteral("Proszę uzupełnić numer uchwały"));
        EXPECT_EQ(made[i].type, 1);
        EXPECT_EQ(made[i].session, 4711);
    }

    // Same position on one date: summed, Null as 0; each budget with its own year's ids.
    EXPECT_EQ(entriesOfBill(0), (std::vector<Entry>{{par431_03, sub75023_03, true, 0, c("100.11"), c("7.0001"), {}}}));
    // Entry 105 has the same budget and date as 103 but contributes nothing here, since its
    // rozdział is unknown in 2005. The same holds for entry 102 in the next bill: the amount stays
    // 50 and does not become 57.
    EXPECT_EQ(entriesOfBill(1), (std::vector<Entry>{{par431_05, sub75023_05, true, 0, c("20"), c("1"), {}}}));
    EXPECT_EQ(entriesOfBill(2), (std::vector<Entry>{{par431_03, sub75023_03, true, 0, c("50"), c("0"), {}}}));
    EXPECT_EQ(entriesOfBill(3), (std::vector<Entry>{{par092_03, sub99902_03, false, 1, c("1000000.5"), c("0"), {}}}));
    EXPECT_EQ(r.entries, 4);
    // createTasksAndUnits was not set, so the links in the old tables leave no trace.
    EXPECT_EQ(rows("tasks"), 0);
    EXPECT_EQ(rows("units"), 0);
}

// Checks that amounts which cannot be placed do not vanish silently. Three kinds are kept apart:
// unmatched positions are listed one by one, while undated amounts and amounts without an entry
// are just counted.
TEST_F(OldImportTest, WhatIsLeftOutIsCountedAndReported)
{
    OldDataImport import(app, old);
    const OldDataImport::Result r = import.run(1);

    ASSERT_EQ(r.unmatched.size(), 2u);
    // Entry 102 of the 2003 budget precedes 105 of 2005 although its date, d2, is the later one.
    // The list thus does not follow the date order of the bills.
    EXPECT_EQ(r.unmatched[0].oldEntryId, 102);
    EXPECT_EQ(r.unmatched[0].parSymbol, QStringLiteral("X99"));
    EXPECT_EQ(r.unmatched[0].del, c("7"));
    EXPECT_EQ(r.unmatched[1].oldEntryId, 105);
    EXPECT_EQ(r.unmatched[1].budgetYear, 2005);  // 99991 is a rozdział of 2003 only
    EXPECT_EQ(r.undatedAmounts, 1);
    EXPECT_EQ(r.orphanAmounts, 1);
    // Amounts are shown with a decimal comma and two places: 1.5 becomes 1,50 and the missing own
    // amount of entry 105 becomes 0,00. The numbers at the line ends match the sizes and counters
    // of the result.
    EXPECT_EQ(OldDataImport::reportText(r),
              QStringLiteral("Dane zostały przeniesione\r\n"
                             "Nie przeniesiono pozycji, których rozdziału lub paragrafu nie ma w klasyfikacji roku "
                             "budżetu (2):\r\n"
                             "„Budżet 2003” (2003): rozdział 75023, paragraf X99, wydatki, kwota 7,00, kwota własna "
                             "1,50\r\n"
                             "„Budżet 2005” (2005): rozdział 99991, paragraf 431, wydatki, kwota 4,00, kwota własna "
                             "0,00\r\n"
                             "Nie przeniesiono kwot bez daty: 1\r\n"
                             "Nie przeniesiono kwot, które nie należą do pozycji żadnego budżetu: 1"));

    OldDataImport::Result clean;
    // A result with nothing left out gives the first line alone, with no line break after it.
    EXPECT_EQ(OldDataImport::reportText(clean), QStringLiteral("Dane zostały przeniesione"));
}

// Old symbols may arrive as numbers, which lose their leading zeros. The integer 9901 must match
// rozdział 09901 (five digits) and the floating-point 20.0 must match paragraph 020 (three
// digits).
TEST_F(OldImportTest, SymbolsKeptAsNumbersGetTheirLeadingZeros)
{
    subFunction("subFunctions", "09901");
    const auto par = paragraph("paragraphs", "020", false);
    old["tblRozdziały"].rows.push_back({23, std::int64_t(9901)});
    old["tblParagrafy szablon"].rows.push_back({13, 20.0, No});
    old["tblEntries1"].rows.push_back({106, 7, 13, 23, 0});
    // Replaces all the amount rows, so that the new entry 106 is the sole source of imported
    // entries. An entry is stored only if both symbols match, so finding its paragraph and own
    // amount proves both conversions.
    old["tblEntrySzczegóły"].rows = {{106, d1, amount("1"), amount("2")}};

    OldDataImport(app, old).run(1);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries where ent_par=? and ent_value_own=?"),
                    {par, c("2")}),
              1);
}

// Checks that one run is a single transaction. The amount 50 is stored as 500000 ten-thousandths,
// which is the value the trigger refuses. It belongs to the third bill in creation order, and the
// earlier work of the run has to disappear with it.
TEST_F(OldImportTest, AFailureMidwayLeavesNothingOfTheRun)
{
    const qint64 budgetsBefore = rows("budgets");
    char* message = nullptr;
    // The third resolution's entry cannot be stored.
    ASSERT_EQ(sqlite3_exec(data().handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON billEntries WHEN NEW.ent_value_del = 500000 "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                           nullptr, nullptr, &message),
              SQLITE_OK);
    OldDataImport import(app, old);
    EXPECT_ANY_THROW(import.run(1));
    EXPECT_EQ(rows("budgets"), budgetsBefore);
    EXPECT_EQ(rows("bills"), 0);
    EXPECT_EQ(rows("billEntries"), 0);
    // A transaction left open after the exception would swallow whatever is written next on this
    // connection.
    EXPECT_FALSE(data().inTransaction());
}

// The structure is checked by the constructor, so a wrong file is refused before run() can be
// called. The message joins a fixed first line with the exact table or column that was not found.
TEST_F(OldImportTest, AFileWithoutTheOldTablesOrColumnsIsRefused)
{
    // A null dropColumn means that the whole table is taken away; otherwise just the named column
    // is made unfindable.
    const struct {
        const char* table;
        const char* dropColumn;
        const char* text;
    } cases[] = {
        {"tblEntrySzczegóły", nullptr, "Brak tabeli „tblEntrySzczegóły”."},
        {"tblEntrySzczegóły", "Kwota własne", "Brak kolumny „Kwota własne” w tabeli „tblEntrySzczegóły”."},
        {"tblZadania", nullptr, "Brak tabeli „tblZadania”."},
    };
    for (const auto& k : cases) {
        // Each case damages its own copy, so the faults do not add up and the message names the
        // one under test.
        MemoryTables broken = old;
        if (k.dropColumn) {
            mdb::Table& t = broken[QString::fromUtf8(k.table)];
            // Renaming the heading instead of deleting it keeps the columns aligned with the cells
            // of the rows.
            t.columns[t.columnIndex(QString::fromUtf8(k.dropColumn))] = QStringLiteral("inna");
        } else {
            broken.remove(QString::fromUtf8(k.table));
        }
        try {
            OldDataImport import(app, broken);
            ADD_FAILURE() << k.table;
        } catch (const OldDataImport::Refused& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Wskazany plik nie jest bazą danych programu Wintaro 1.x.\r\n")
                                       + QString::fromUtf8(k.text));
        }
    }
}

// The year decides which classification a budget uses, so a budget without one cannot be imported.
// This refusal comes from run(), not from the constructor. The valid 2003 budget stands first in
// the table, and it must not be left behind either.
TEST_F(OldImportTest, ABudgetWithoutAYearStopsTheImportBeforeAnyWrite)
{
    old["tblBudzety"].rows[1][2] = Value();
    const qint64 budgetsBefore = rows("budgets");
    OldDataImport import(app, old);
    try {
        import.run(1);
        ADD_FAILURE();
    } catch (const OldDataImport::Refused& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Budżet „Budżet 2005” programu Wintaro 1.x nie ma poprawnego roku "
                                              "budżetu. Nie przeniesiono żadnych danych."));
    }
    EXPECT_EQ(rows("budgets"), budgetsBefore);
}

// A marked task becomes a unit and gives no tasks. An unmarked one gives a task for each distinct
// budget and direction among its linked entries: Drogi gminne yields two and Szkoła w Lesie one,
// which makes three.
TEST_F(OldImportTest, MarkedOldTasksBecomeUnitsTheOthersTasksOfTheirBudgets)
{
    OldDataImport first(app, old);
    first.createTasksAndUnits = true;
    first.oldTasks()[2].unit = true;  // Ośrodek zdrowia
    first.oldTasks()[3].unit = true;  // Świetlica
    const OldDataImport::Result r = first.run(1);
    EXPECT_EQ(r.units, 2);
    EXPECT_EQ(r.tasks, 3);

    // Reading by tsk_id shows the order of creation: by name, and income before outlay within a
    // name.
    std::vector<std::tuple<QString, std::int32_t, bool>> tasks;
    for (db::Recordset rs = data().openRecordset(
             QStringLiteral("select tsk_name, tsk_budget, tsk_outlay from tasks order by tsk_id"));
         !rs.eof(); rs.moveNext())
        tasks.emplace_back(rs.field(0).toString(), rs.field(1).toInt(), rs.field(2).toBool());
    // Drogi gminne is linked to an income and an outlay entry of the same budget.
    EXPECT_EQ(tasks, (std::vector<std::tuple<QString, std::int32_t, bool>>{
                         {QStringLiteral("Drogi gminne"), r.budgetIds[0], false},
                         {QStringLiteral("Drogi gminne"), r.budgetIds[0], true},
                         {QStringLiteral("Szkoła w Lesie"), r.budgetIds[0], true},
                     }));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from units where unt_name in (?, ?)"),
                    {u"Ośrodek zdrowia", u"Świetlica"}),
              2);

    // A second import is a second copy; its tasks go to its own budgets only.
    OldDataImport second(app, old);
    second.createTasksAndUnits = true;
    const OldDataImport::Result again = second.run(2);
    EXPECT_EQ(rows("bills"), 8);
    // Without marks, Świetlica also becomes a task, through entry 103 of the 2005 budget, so the
    // count is 2 + 1 + 1 = 4. Ośrodek zdrowia has no linked entry and gives none.
    EXPECT_EQ(again.tasks, 4);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks where tsk_budget=?"), {r.budgetIds[0]}), 3);
    EXPECT_EQ(rows("units"), 2);
}

// The added name differs from Świetlica just in the case of its first letter, which lies outside
// ASCII. Five marked tasks must still give four units, so the comparison has to fold Polish
// letters too.
TEST_F(OldImportTest, EveryOldTaskMarkedGivesUnitsOnlyOncePerName)
{
    old["tblZadaniaTemplate"].rows.push_back({5, "świetlica", 0});
    OldDataImport import(app, old);
    import.createTasksAndUnits = true;
    import.setAllMarks(true);
    const OldDataImport::Result r = import.run(1);
    EXPECT_EQ(r.tasks, 0);
    EXPECT_EQ(r.units, 4);
}

// The number is drawn at random, so fifty draws test the bounds and not particular values. Zero is
// allowed and the upper bound is excluded.
TEST(OldImportSession, SessionNumbersStayInTheirRange)
{
    for (int i = 0; i < 50; ++i) {
        const std::int32_t n = OldDataImport::drawSessionNumber();
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 2457245);
    }
}

// Adds a dialog with replaceable parts to the tables of OldImportTest. The file on disk merely has
// to exist, because the stubbed opener ignores its contents and hands out the in-memory tables.
class frmImportTest : public OldImportTest {
protected:
    void SetUp() override
    {
        OldImportTest::SetUp();
        oldPath = env.path(QStringLiteral("dane.mdb"));
        QFile f(oldPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1.x");
    }

    // Creates a dialog whose opener records the path and returns a copy of the tables as they are
    // at that moment. The stub for the units dialog notes how many tasks it was shown, marks the
    // first and answers with unitsChosen. The lambdas refer to the fixture, so the form must not
    // outlive the test.
    std::unique_ptr<frmImport> form()
    {
        auto f = std::make_unique<frmImport>(app);
        f->openOldFile = [this](const QString& path) {
            opened.push_back(path);
            return std::make_unique<MemoryTables>(old);
        };
        f->chooseUnits = [this](std::vector<OldDataImport::OldTask>& tasks) {
            shownTasks = tasks.size();
            tasks[0].unit = true;
            return unitsChosen;
        };
        return f;
    }

    QString oldPath;
    std::vector<QString> opened;
    std::size_t shownTasks = 0;
    bool unitsChosen = true;
};

TEST_F(frmImportTest, StartsWithTheOldFileBesideTheProgramAndBrowsesForAnother)
{
    auto f = form();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Import danych z programu Wintaro 1.x"));
    EXPECT_EQ(f->txtPath->text(), QDir::toNativeSeparators(QDir(env.programFolder()).filePath("dane.mdb")));

    // The first answer, an empty name, stands for a cancelled file dialog and must leave the path
    // as it was. The second click then takes oldPath.
    ui.files = {QString(), oldPath};
    f->cmdBrowse_Click();
    EXPECT_EQ(f->txtPath->text(), QDir::toNativeSeparators(QDir(env.programFolder()).filePath("dane.mdb")));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].caption, QStringLiteral("Wskaż plik danych programu Wintaro 1.x"));
    EXPECT_EQ(ui.fileDialogs[0].filter, QStringLiteral("Pliki bazy danych programu Wintaro (*.mdb)"));
    EXPECT_TRUE(ui.fileDialogs[0].fileName.isEmpty());
    f->cmdBrowse_Click();
    EXPECT_EQ(f->txtPath->text(), QDir::toNativeSeparators(oldPath));
}

TEST_F(frmImportTest, AMissingFileIsRefusedAndTheDialogStays)
{
    auto f = form();
    f->txtPath->setText(env.path(QStringLiteral("brak.mdb")));
    f->cmdOK_Click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("Podany plik nie istnieje, podaj inną ścieżkę i spróbuj ponownie"));
    // The existence of the file is tested before any attempt to open it.
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(f->result(), QDialog::Accepted);
}

// Follows the whole course of the dialog: open the file, ask about tasks, let the user mark units,
// run, report. The stub marks one task, hence the single unit.
TEST_F(frmImportTest, ImportsAsksAboutTasksAndReports)
{
    auto f = form();
    f->txtPath->setText(oldPath);
    ui.answers = {ui::Answer::Yes};
    f->cmdOK_Click();

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, frmImport::TasksQuestion);
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(shownTasks, 4u);
    ASSERT_TRUE(f->lastResult());
    EXPECT_EQ(ui.messages[1].text, OldDataImport::reportText(*f->lastResult()));
    EXPECT_TRUE(ui.messages[1].text.startsWith(u"Dane zostały przeniesione\r\n"));
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows("bills"), 4);
    EXPECT_EQ(rows("units"), 1);
    // Every start of the busy state must be paired with an end; a remaining depth would mean the
    // program still looks occupied.
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_TRUE(errors.empty());
}

// Both ways of declining still import the budgets, four bills in each pass and eight in all. In
// the second pass the stub marks a task before returning false, so the mark alone must not create
// a unit.
TEST_F(frmImportTest, NoToTheQuestionOrTheCloseBoxCreatesNoTaskAndNoUnit)
{
    for (const bool answerYes : {false, true}) {
        unitsChosen = false;  // with Yes, frmImport2 closed by its close box
        shownTasks = 0;
        auto f = form();
        f->txtPath->setText(oldPath);
        ui.answers = {answerYes ? ui::Answer::Yes : ui::Answer::No};
        EXPECT_TRUE(f->ImportData());
        EXPECT_EQ(shownTasks, answerYes ? 4u : 0u);
        EXPECT_TRUE(ui.lastText().startsWith(u"Dane zostały przeniesione"));
    }
    EXPECT_EQ(rows("tasks"), 0);
    EXPECT_EQ(rows("units"), 0);
    EXPECT_EQ(rows("bills"), 8);
}

// An empty task table makes the question pointless, so the report is the one message and no answer
// has to be prepared.
TEST_F(frmImportTest, WithoutOldTasksThereIsNoQuestion)
{
    old["tblZadaniaTemplate"].rows.clear();
    auto f = form();
    f->txtPath->setText(oldPath);
    f->cmdOK_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(u"Dane zostały przeniesione"));
}

TEST_F(frmImportTest, AFileOfAnotherKindIsRefusedWithAMessage)
{
    auto f = form();
    // Simulates a reader that cannot recognise the file. The dialog must catch MdbError, put its
    // text after the common refusal line and end the busy state.
    f->openOldFile = [](const QString&) -> std::unique_ptr<mdb::TableSource> {
        throw mdb::MdbError(QStringLiteral("Plik nie jest bazą danych Access: x"));
    };
    f->txtPath->setText(oldPath);
    f->cmdOK_Click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("Wskazany plik nie jest bazą danych programu Wintaro 1.x.\r\n"
                                            "Plik nie jest bazą danych Access: x"));
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows("bills"), 0);
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(frmImportTest, AnAccessFileOfAnotherProgramIsRefused)
{
    // Uses the real reader on a valid mdb file that holds other tables. The sample lies outside
    // the test's own data, so the test is skipped when it is absent.
    const QString sample = QStringLiteral(WINTARO_SOURCE_DIR "/../shared/data/access/nwind.mdb");
    if (!QFileInfo(sample).isFile())
        GTEST_SKIP() << "The sample Access file is absent: " << sample.toStdString();
    frmImport f(app);  // reads through mdbtools
    f.txtPath->setText(QDir::toNativeSeparators(sample));
    f.cmdOK_Click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("Wskazany plik nie jest bazą danych programu Wintaro 1.x.\r\n"
                                            "Brak tabeli „tblBudzety”."));
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(errors.empty());
}

TEST_F(frmImportTest, ADamagedAccessFileIsRefusedAndNothingIsImported)
{
    const QString sample = QStringLiteral(WINTARO_SOURCE_DIR "/../shared/data/access/nwind.mdb");
    QFile in(sample);
    if (!in.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "The sample Access file is absent: " << sample.toStdString();
    const QString cut = env.path(QStringLiteral("uciety.mdb"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Keeps the first 492 × 2048 = 1,007,616 bytes. The beginning of the file is intact, so the
    // damage has to be noticed by more than a look at the header.
    out.write(in.read(492 * 2048));  // its tables would read short
    out.close();
    frmImport f(app);
    f.txtPath->setText(QDir::toNativeSeparators(cut));
    f.cmdOK_Click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("Wskazany plik nie jest bazą danych programu Wintaro 1.x.\r\n"
                                            "Pliku %1 nie można odczytać: jest uszkodzony lub niekompletny.")
                                 .arg(cut));
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(rows("bills"), 0);
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_TRUE(errors.empty());
}

// A database error is passed to the error handler instead of being shown as a refusal. The task
// table is emptied so that no question appears, which lets the test require that there are no
// messages at all.
TEST_F(frmImportTest, AFailedRunIsNotAnnouncedAsDone)
{
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(data().handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON bills BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                           nullptr, nullptr, &message),
              SQLITE_OK);
    old["tblZadaniaTemplate"].rows.clear();
    auto f = form();
    f->txtPath->setText(oldPath);
    EXPECT_FALSE(f->ImportData());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
    // Budgets brought in by an import carry a session number, so a count of zero shows that the
    // failed run left none.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets where bud_impSess is not null")), 0);
}

// The dialog works directly on the vector it is given: opening it clears earlier marks, and each
// change of a check box is written through at once. OK therefore has nothing left to copy.
TEST_F(OldImportTest, TheUnitsDialogStartsUncheckedAndKeepsTheMarks)
{
    OldDataImport import(app, old);
    auto& tasks = import.oldTasks();
    tasks[1].unit = true;
    frmImport2 f(tasks);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Jednostki i zadania"));
    ASSERT_EQ(f.lstDetails->topLevelItemCount(), 4);
    EXPECT_EQ(f.lstDetails->headerItem()->text(0), QStringLiteral("Nazwa zadania lub jednostki"));
    EXPECT_EQ(f.lstDetails->topLevelItem(0)->text(0), QStringLiteral("Szkoła w Lesie"));
    EXPECT_EQ(f.lstDetails->topLevelItem(3)->data(0, Qt::UserRole).toString(), QStringLiteral("I4"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.lstDetails->topLevelItem(i)->checkState(0), Qt::Unchecked);
        EXPECT_FALSE(tasks[std::size_t(i)].unit);
    }

    f.lstDetails->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(tasks[2].unit);
    f.cmdSelectAll_Click();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.lstDetails->topLevelItem(i)->checkState(0), Qt::Checked);
        EXPECT_TRUE(tasks[std::size_t(i)].unit);
    }
    f.cmdUnSelectAll_Click();
    EXPECT_FALSE(tasks[2].unit);
    f.lstDetails->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.cmdOK_Click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(tasks[0].unit);
    EXPECT_FALSE(tasks[1].unit);
}

}  // namespace
