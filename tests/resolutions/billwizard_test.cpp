/*
 * Tests a wizard that builds a new resolution in the open budget from resolutions of earlier ones,
 * first through its functions and then through its window. The path under test runs from ticked
 * budgets and resolutions, kept as selectedItems rows of one session, through growth coefficients
 * stored in the paragraph table of the base's year, to buildBill, which writes entries, unit
 * splits and task splits. WizardFixture prepares the budgets and reads results back as lists of
 * strings, so that one comparison covers symbols, side, suffix and amounts. WizardWindowTest
 * drives the same path with clicks and keys. Order matters throughout: opening the window and
 * leaving its base page both set coefficients back to zero, so they have to be set after that.
 */
#include "exports/BillFixture.h"

#include "resolutions/BillWizard.h"
#include "resolutions/frmBillWizard.h"
#include "shell/MainCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

using namespace BillWizard;

// Reading and formatting are checked as a pair. A small number is taken as a fraction and a larger
// one as a percentage: "0,5" gives 50,00 % while "5" gives 5,00 %, and "-0,2" gives -20,00 % while
// "-10" gives -10,00 %. Text that is no number, and an empty box, count as zero. "5,00 %" has to
// come back unchanged, because the box is read again after it has been formatted.
TEST(BillWizardCoefficients, TheBoxShowsItsTextAsAPercentage)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"5", "5,00 %"},          {"5,00 %", "5,00 %"},   {"0,05", "5,00 %"},    {"-10", "-10,00 %"},
        {"0,5", "50,00 %"},       {"abc", "0,00 %"},      {"", "0,00 %"},        {"7", "7,00 %"},
        {"0,075", "7,50 %"},      {"1234,5", "1 234,50 %"}, {"-0,2", "-20,00 %"}, {"100", "100,00 %"},
    };
    // The typed text is streamed into the failure message, since the loop would otherwise not tell
    // which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(formatCoefficient(coefficientOfBox(QString::fromUtf8(c.typed))), QString::fromUtf8(c.shown)) << c.typed;
}

// The box yields a single-precision value, but the table holds a double. Widening 0.05f directly
// gives about 0.0500000007, so storedCoefficient goes through the shortest decimal that stands for
// the float and gets exactly 0.05. The comparisons are exact on purpose.
TEST(BillWizardCoefficients, SetIsTheBoxPercentageStoredAsItsShortestDecimal)
{
    EXPECT_EQ(coefficientToSet(QStringLiteral("5,00 %")), 0.05f);
    EXPECT_EQ(storedCoefficient(coefficientToSet(QStringLiteral("5,00 %"))), 0.05);
    EXPECT_EQ(storedCoefficient(coefficientToSet(QStringLiteral("7,00 %"))), 0.07);
    EXPECT_EQ(storedCoefficient(coefficientToSet(QStringLiteral("-10,00 %"))), -0.1);
    EXPECT_EQ(storedCoefficient(coefficientToSet(QStringLiteral("nic"))), 0.0);
    // Not the double of the single-precision value itself.
    EXPECT_NE(double(0.05f), 0.05);
}

TEST(BillWizardCoefficients, GrowthIsExactAndRoundsHalfAwayFromZero)
{
    // Amounts are in Currency units, 10 000 to one whole, so 5'000 is 0,50. The result is units *
    // (1 + coef) rounded to a whole unit: 5'000 * 1.07 = 5'350, and -3 * 0.5 = -1.5, which becomes
    // -2. The row with 4'000'000'000'000'000'000 doubles to a value still within 64 bits, where a
    // calculation in double could lose units.
    const struct {
        std::int64_t units;
        double coef;
        std::int64_t expected;
    } cases[] = {
        {5'000, 0.07, 5'350},                                      // 0,50 at 7 % is 0,535
        {10'000'000'000'000, 0.05, 10'500'000'000'000},            // 1 000 000 000,00 at 5 %
        {1'234'567, -1.0, 0},                                      // -100 %
        {1'234'567, 0.0, 1'234'567},
        {1'234'567, 0.123456, 1'386'982},                          // 1386981,703552
        {1, 0.5, 2},
        {-1, 0.5, -2},
        {1, 0.4, 1},
        {-3, -0.5, -2},                                             // -1,5 away from zero
        {4'000'000'000'000'000'000, 1.0, 8'000'000'000'000'000'000},
        {7, 1e-30, 7},
    };
    for (const auto& c : cases) {
        // grow returns an optional that is empty when the result does not fit. The ASSERT is
        // needed because g is dereferenced on the next line.
        const std::optional<Currency> g = grow(Currency::fromUnits(c.units), c.coef);
        ASSERT_TRUE(g) << c.units << " " << c.coef;
        EXPECT_EQ(g->units(), c.expected) << c.units << " " << c.coef;
    }
    // 5'000'000'000'000'000'000 units doubled is 10^19, above the 64-bit limit of about 9.22 *
    // 10^18, so there is no result. Zero stays zero under any factor, which is why the last case
    // succeeds with the same 1e300 that fails for a single unit.
    EXPECT_FALSE(grow(Currency::fromUnits(5'000'000'000'000'000'000), 1.0));
    EXPECT_FALSE(grow(Currency::fromUnits(1), 1e300));
    EXPECT_EQ(grow(Currency(), 1e300), Currency());
}

// The open 2005 budget of BillFixture, three more budgets of 2004 and 2005 with
// resolutions and one without, this run's session, and positions found or added by symbol
// in either year's tables.
class WizardFixture : public BillFixture {
protected:
    // Marks the selectedItems rows that belong to this run. SetUp puts the same number into app,
    // so the helpers that pass Session and the window, which gets only app, work on one base.
    static constexpr std::int32_t Session = 4711;

    // The order of the addBudget calls fixes the rows of the budget list that the tests address by
    // index: 0 is the open budget, 1 "Budżet 2004", 2 "Gmina 2004", 3 "Inny 2005" and 4 "Pusty
    // 2005". Inserting a budget in between shifts the indexes in the tick tests and in the window
    // tests.
    void SetUp() override
    {
        BillFixture::SetUp();
        app.sessionId = Session;
        a = addBudget(QStringLiteral("Budżet 2004"), 2004);
        b = addBudget(QStringLiteral("Gmina 2004"), 2004);
        c = addBudget(QStringLiteral("Inny 2005"), 2005);
        e = addBudget(QStringLiteral("Pusty 2005"), 2005);
        // A/1 is created first but dated after A/2. A list sorted by date therefore shows A/2
        // first, while baseNow gives a1 before a2, so a mix-up of the two orders is noticed.
        a1 = resolution(QStringLiteral("A/1"), QDate(2004, 2, 1), 1, {}, a);
        a2 = resolution(QStringLiteral("A/2"), QDate(2004, 1, 15), 1, {}, a);
        b1 = resolution(QStringLiteral("B/1"), QDate(2004, 3, 1), 1, {}, b);
        c1 = resolution(QStringLiteral("C/1"), QDate(2005, 1, 20), 1, {}, c);
        c2 = resolution(QStringLiteral("C/2"), QDate(2005, 2, 20), 1, {}, c);
    }

    void TearDown() override
    {
        Clock::reset();
        BillFixture::TearDown();
    }

    // Returns the first row with the symbol and inserts one only if there is none, so a test can
    // name a symbol without knowing what the fixture already holds. min() over no rows yields one
    // null, which is how a missing symbol is recognised.
    std::int32_t sub(const QString& table, const QString& symbol)
    {
        const db::Value id =
            data().scalar(QStringLiteral("select min(sub_id) from %1 where sub_symbol=?").arg(table), {symbol});
        if (!id.isNull())
            return std::int32_t(id.toLong());
        // The parent function comes from Functions5 whichever table is asked for, so a row added
        // to subFunctions2 hangs under a 2005 function id too.
        const db::Value fun = data().scalar(QStringLiteral("select min(fun_id) from Functions5"));
        return insertSubFunction(data(), table, fun.toLong(), symbol);
    }

    // Looks up by symbol and side together, because the same symbol may stand for an income in one
    // row and an outlay in another. Asking for 998 as an income does not return the 998 of the
    // outlays.
    std::int32_t par(const QString& table, const QString& symbol, bool outlays)
    {
        const db::Value id = data().scalar(
            QStringLiteral("select min(par_id) from %1 where par_symbol=? and par_outlays=?").arg(table), {symbol, outlays});
        if (!id.isNull())
            return std::int32_t(id.toLong());
        return insertParagraph(data(), table, symbol, outlays);
    }

    // Stores a coefficient the way the window does, from box text to single precision to shortest
    // decimal, so "10,00 %" is held as 0.1. Values set here before the window is opened do not
    // survive the opening for the 2005 table.
    void coef(const QString& table, std::int32_t parId, const char* percent)
    {
        data().execute(QStringLiteral("update %1 set par_coef=? where par_id=?").arg(table),
                       {storedCoefficient(coefficientToSet(QString::fromUtf8(percent))), parId});
    }

    double storedCoef(const QString& table, std::int32_t parId)
    {
        return data().scalar(QStringLiteral("select par_coef from %1 where par_id=?").arg(table), {parId}).toDouble();
    }

    // Adds resolutions straight to the session's base and skips the rules of BaseChoice, so
    // nothing here keeps them to one year. The caller has to pass resolutions that match the year
    // it then gives to build.
    void base(std::initializer_list<std::int32_t> bills)
    {
        for (std::int32_t id : bills)
            addBillToBase(data(), Session, id);
    }

    // The properties of the resolution to be made, always in the open budget and always with the
    // same number. A test that builds twice therefore has to tell the results apart by billId, not
    // by number.
    NewBill newBill(bool units = true, bool tasks = true)
    {
        NewBill n;
        n.bill.number = QStringLiteral("W/1/2005");
        n.bill.date = JetDate::fromDate(QDate(2005, 3, 10));
        n.bill.type = 1;
        n.bill.budgetId = budgetId;
        n.units = units;
        n.tasks = tasks;
        return n;
    }

    // baseYear has to be the year of the resolutions in the base: it selects the tables in which
    // their entries are looked up and from which the coefficients are read. The target stays the
    // open 2005 budget.
    BuildResult build(int baseYear, bool units = true, bool tasks = true)
    {
        // Done on each build and not in SetUp, because tests add paragraphs and divisions of their
        // own first, and the dictionaries are to be filled after that.
        PopulateDictionaries(app, QStringLiteral("all"));
        return buildBill(app, Session, sourceTablesForYear(baseYear), newBill(units, tasks));
    }

    // "symbol rozdział side sufix: own del agr" of the resolution's entries, in the open year's symbols.
    QStringList entriesOf(std::int32_t billId)
    {
        // The inner joins go to the 2005 tables, so an entry pointing at a paragraph or division
        // id not found there drops out of the list and the exact comparison fails. Suffix is part
        // of the ordering, since one position may occur with several suffixes.
        QStringList out;
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select p.par_symbol, s.sub_symbol, e.ent_outlay, e.ent_sufix, e.ent_value_own, "
                           "e.ent_value_del, e.ent_value_agr, e.ent_par from billEntries e inner join paragraphs5 p "
                           "on p.par_id=e.ent_par inner join subFunctions5 s on s.sub_id=e.ent_sub where e.ent_bill=? "
                           "order by p.par_symbol, s.sub_symbol, e.ent_sufix"),
            db::CursorType::ForwardOnly, {billId});
        // Amounts are printed without trailing zeros, so 0,50 grown by 7 % reads 0.535 and a whole
        // amount has no decimals. The arg call with several strings replaces all markers in one
        // pass, so text from the database is not searched for markers again.
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4: %5 %6 %7")
                       .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toBool() ? "W" : "D",
                            rs.field(3).toString(), rs.field(4).toCurrency().toString(),
                            rs.field(5).toCurrency().toString(), rs.field(6).toCurrency().toString());
        return out;
    }

    // Splits hold symbols, not ids, so no join is needed and a division or paragraph can be
    // compared as written. The order is by unit, then division, then paragraph, which makes the
    // unit number the row position when each unit has one split.
    QStringList unitSplitsOf(std::int32_t billId)
    {
        QStringList out;
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select utm_unit, utm_sub, utm_par, utm_outlays, utm_sufix, utm_value_own, utm_value_del, "
                           "utm_value_agr from unit_items where utm_bill=? order by utm_unit, utm_sub, utm_par"),
            db::CursorType::ForwardOnly, {billId});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5: %6 %7 %8")
                       .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(),
                            rs.field(3).toBool() ? "W" : "D", rs.field(4).toString(), rs.field(5).toCurrency().toString(),
                            rs.field(6).toCurrency().toString(), rs.field(7).toCurrency().toString());
        return out;
    }

    // The first value is the task id from itm_lev1. Comparing it shows whether a split was moved
    // to the copied task or still points at the original. The rows are read without a side.
    QStringList taskSplitsOf(std::int32_t billId)
    {
        QStringList out;
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own, itm_value_del, itm_value_agr "
                           "from items where itm_bill=? order by itm_lev1, itm_sub, itm_par"),
            db::CursorType::ForwardOnly, {billId});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4: %5 %6 %7")
                       .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(),
                            rs.field(3).toString(), rs.field(4).toCurrency().toString(),
                            rs.field(5).toCurrency().toString(), rs.field(6).toCurrency().toString());
        return out;
    }

    // Fills the descriptive columns with fixed text so that a copy can be compared column by
    // column; the symbol is the first three letters, "Drogi" giving "Dro". tsk_account is left out
    // of the insert. A null prevId means that the task is not a copy of another one.
    std::int32_t task(std::int32_t budget, const QString& name, bool outlay, const db::Value& prevId = db::Value())
    {
        data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol, tsk_responsible, "
                                      "tsk_deadline, tsk_desc, tsk_memo, tsk_prevId) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {budget, outlay, name, name.left(3), QStringLiteral("Kowalski"), QStringLiteral("2004-12-31"),
                        QStringLiteral("opis"), QStringLiteral("uwagi"), prevId});
        // Has to follow the insert directly, as another insert on the same connection would change
        // the id returned.
        return std::int32_t(data().lastInsertId());
    }

    // Writes a split with suffix 0. Nothing here checks that a matching entry exists, so tests can
    // add splits whose symbols are lacking in the other year.
    void unitSplit(std::int32_t bill, int unit, const QString& subSymbol, const QString& parSymbol, bool outlays,
                   Currency own, Currency del = {}, Currency agr = {})
    {
        data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                      "utm_value_own, utm_value_del, utm_value_agr) values (?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                       {bill, unit, subSymbol, parSymbol, outlays, own, del, agr});
    }

    // Only the own amount can be given; the delegated and agreed columns are written as 0 and stay
    // 0 whatever the coefficient.
    void taskSplit(std::int32_t bill, std::int32_t taskId, const QString& subSymbol, const QString& parSymbol, Currency own)
    {
        data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own, "
                                      "itm_value_del, itm_value_agr) values (?, ?, ?, ?, 0, ?, 0, 0)"),
                       {bill, taskId, subSymbol, parSymbol, own});
    }

    qint64 billCount() { return count(data(), QStringLiteral("select count(*) from bills")); }

    // Reads the base from the database rather than from a BaseChoice or the window, so it shows
    // what was stored and not just what is ticked on screen.
    std::vector<std::int32_t> baseNow() { return baseBillIds(data(), Session); }

    std::int32_t a = 0, b = 0, c = 0, e = 0;
    std::int32_t a1 = 0, a2 = 0, b1 = 0, c1 = 0, c2 = 0;
};

// ---- The base ----

TEST_F(WizardFixture, TicksKeepTheBaseToOneYearAndFollowEveryRule)
{
    // A fresh choice loads the budgets with nothing ticked. The first budget is the shown one and
    // has no resolutions yet, so the list of bills starts empty.
    BaseChoice choice(data(), Session);
    choice.load();
    ASSERT_EQ(choice.budgets().size(), 5u);
    EXPECT_EQ(choice.budgets()[0].id, budgetId);  // stored order, the first one shown
    EXPECT_EQ(choice.shownBudget(), 0u);
    EXPECT_TRUE(choice.bills().empty());

    const auto ticked = [&] {
        QStringList names;
        for (const BudgetRow& r : choice.budgets())
            if (r.ticked)
                names << r.name;
        return names;
    };
    // Writes each shown resolution as its number with + or -, in the order of the list, so "A/2-",
    // "A/1+" checks order and ticks at once.
    const auto billTicks = [&] {
        QStringList t;
        for (const BaseBillRow& r : choice.bills())
            t << r.number + (r.ticked ? QStringLiteral("+") : QStringLiteral("-"));
        return t;
    };
    // The steps build on each other: each one starts from the base, ticks and shown budget left by
    // the one before. A step moved or removed changes what the later ones have to expect.
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::int32_t> base;
        QStringList budgets;
        QStringList bills;
        const char* source;
    } steps[] = {
        {"budget of 2004 ticked: all its resolutions by date", [&] { choice.tickBudget(1, true); }, {a1, a2},
         {"Budżet 2004"}, {"A/2+", "A/1+"}, "paragraphs2"},
        {"second budget of the same year stays with the first", [&] { choice.tickBudget(2, true); }, {a1, a2, b1},
         {"Budżet 2004", "Gmina 2004"}, {"B/1+"}, "paragraphs2"},
        {"its last resolution unticked: the budget too", [&] { choice.tickBill(0, false); }, {a1, a2},
         {"Budżet 2004"}, {"B/1-"}, "paragraphs2"},
        {"another budget's row clicked: its ticks restored", [&] { choice.showBudget(1); }, {a1, a2},
         {"Budżet 2004"}, {"A/2+", "A/1+"}, "paragraphs2"},
        {"one resolution unticked: the others and the budget stay", [&] { choice.tickBill(0, false); }, {a1},
         {"Budżet 2004"}, {"A/2-", "A/1+"}, "paragraphs2"},
        {"budget of 2005 without resolutions: 2004 leaves, box stays", [&] { choice.tickBudget(4, true); }, {},
         {"Pusty 2005"}, {}, "paragraphs5"},
        {"single resolution of 2004 ticked: the year's rules, not its sisters",
         [&] {
             // tickBill takes an index into the resolutions of the shown budget, so the budget has
             // to be shown first. Index 1 is A/1, as A/2 has the earlier date. Ticking it removes
             // "Pusty 2005", which is of another year, and ticks "Budżet 2004" without bringing
             // A/2 in.
             choice.showBudget(1);
             choice.tickBill(1, true);
         },
         {a1}, {"Budżet 2004"}, {"A/2-", "A/1+"}, "paragraphs2"},
        {"budget of 2005 with resolutions", [&] { choice.tickBudget(3, true); }, {c1, c2}, {"Inny 2005"},
         {"C/1+", "C/2+"}, "paragraphs5"},
        {"the same budget unticked", [&] { choice.tickBudget(3, false); }, {}, {}, {"C/1-", "C/2-"}, "paragraphs5"},
    };
    for (const auto& s : steps) {
        // After each action four things have to agree: the stored rows, the budget boxes, the
        // boxes of the shown resolutions and the tables that would be read. The source follows the
        // year of the budget last acted on, so it stays paragraphs5 even when the last step
        // empties the base.
        s.act();
        EXPECT_EQ(baseNow(), s.base) << s.what;
        EXPECT_EQ(ticked(), s.budgets) << s.what;
        EXPECT_EQ(billTicks(), s.bills) << s.what;
        EXPECT_EQ(choice.sourceTables().paragraphs, QString::fromUtf8(s.source)) << s.what;
    }
    EXPECT_EQ(choice.sourceTables().subFunctions, QStringLiteral("subFunctions5"));
}

TEST_F(WizardFixture, TheBaseIsOnlyTheSessionsWizardRows)
{
    // Inserts rows directly, because addBillToBase could not produce rows of another tab.
    const auto row = [&](int pos, int tab, int session) {
        data().execute(QStringLiteral("insert into selectedItems (posId, tabId, SessionId) values (?, ?, ?)"),
                       {pos, tab, session});
    };
    row(a1, 8, Session);
    row(a2, 3, Session);      // a report window of this run
    row(b1, 8, 99);           // another copy of the program
    // Only the row with both this session and the wizard's tab may go. The two counts show that
    // the others survived, and the empty baseNow shows that reading the base ignores them as well.
    clearBase(data(), Session);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems where tabId=3 and SessionId=?"), {Session}), 1);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems where SessionId=99")), 1);
    EXPECT_TRUE(baseNow().empty());
}

TEST_F(WizardFixture, ParagraphListsHoldEachUsedParagraphOnceBySymbol)
{
    // Paragraph 091 is used by two resolutions of the base and 031 by one in it and one outside.
    // The expected list holds each of them once, sorted by symbol and not in the order of the
    // inserts below.
    const QString p2 = QStringLiteral("paragraphs2");
    const std::int32_t s = sub(QStringLiteral("subFunctions2"), QStringLiteral("60016"));
    const std::int32_t inc091 = par(p2, QStringLiteral("091"), false);
    const std::int32_t inc031 = par(p2, QStringLiteral("031"), false);
    const std::int32_t out421 = par(p2, QStringLiteral("421"), true);
    par(p2, QStringLiteral("069"), false);  // used by no entry
    entry(a1, s, inc091, 0, false, zl(1));
    entry(a2, s, inc091, 0, false, zl(2));
    entry(a2, s, inc031, 1, false, zl(3));
    entry(a2, s, out421, 0, true, zl(4));
    entry(b1, s, inc031, 0, false, zl(5));  // not in the base
    base({a1, a2});
    // The last argument is the side as stored in the database: 0 for incomes and -1 for outlays.
    const std::vector<ParagraphRow> incomes = baseParagraphs(data(), Session, p2, 0);
    ASSERT_EQ(incomes.size(), 2u);
    EXPECT_EQ(incomes[0].id, inc031);
    EXPECT_EQ(incomes[1].id, inc091);
    EXPECT_EQ(incomes[1].symbol, QStringLiteral("091"));
    const std::vector<ParagraphRow> outlays = baseParagraphs(data(), Session, p2, -1);
    ASSERT_EQ(outlays.size(), 1u);
    EXPECT_EQ(outlays[0].id, out421);
    // An empty table name gives an empty list instead of an error, which is the state when no base
    // year has been determined yet.
    EXPECT_TRUE(baseParagraphs(data(), Session, QString(), 0).empty());
}

TEST_F(WizardFixture, CoefficientsGoOnlyToUsedParagraphsOfTheSide)
{
    const QString p2 = QStringLiteral("paragraphs2");
    const std::int32_t s = sub(QStringLiteral("subFunctions2"), QStringLiteral("60016"));
    const std::int32_t used = par(p2, QStringLiteral("091"), false);
    const std::int32_t unused = par(p2, QStringLiteral("069"), false);
    const std::int32_t outlay = par(p2, QStringLiteral("421"), true);
    entry(a1, s, used, 0, false, zl(1));
    entry(a1, s, outlay, 0, true, zl(1));
    base({a1});
    // Three ids are offered but only one may change: 069 is used by no entry of the base, and 421
    // is an outlay while side 0 is being set. The return value counts the rows changed.
    EXPECT_EQ(setCoefficients(data(), Session, p2, 0, {used, unused, outlay}, 0.07f), 1);
    EXPECT_EQ(storedCoef(p2, used), 0.07);
    EXPECT_EQ(storedCoef(p2, unused), 0.0);
    EXPECT_EQ(storedCoef(p2, outlay), 0.0);
    // The reset takes only the table, not the session or the side, so it works on the paragraphs
    // without regard to whether the base uses them.
    resetCoefficients(data(), p2);
    EXPECT_EQ(storedCoef(p2, used), 0.0);
}

// ---- Building ----

TEST_F(WizardFixture, SameYearBaseGrowsBothSidesAndSumsSharedPositions)
{
    // Here base and target share the 2005 tables. C/1 and C/2 both use 421 in division 75023, so
    // their amounts have to be added into one entry, while the entry of A/1 must not leak in
    // although it has the same position as one of C/2.
    const QString p5 = QStringLiteral("paragraphs5");
    entry(c1, sub75023, par421, 0, true, zl(100), zl(1));
    entry(c2, sub75023, par421, 0, true, zl(50));
    entry(c1, sub75615, par031, 0, false, zl(200), zl(10), zl(0, 50));
    entry(c2, sub75615, par069, 2, false, zl(33, 33));
    entry(a1, sub75615, par069, 2, false, zl(1000));  // not in the base
    coef(p5, par421, "5,00 %");
    coef(p5, par031, "7,00 %");
    base({c1, c2});

    const BuildResult r = build(2005);
    EXPECT_FALSE(r.classificationChanged);
    // 421 is (100 + 50) * 1.05 = 157.5 and its delegated part 1 * 1.05 = 1.05. 031 gives 200 *
    // 1.07 = 214, 10 * 1.07 = 10.7 and 0.50 * 1.07 = 0.535, which keeps its third decimal. 069 has
    // no coefficient and passes through with its suffix 2.
    EXPECT_EQ(entriesOf(r.billId), (QStringList{"031 75615 D 0: 214 10.7 0.535", "069 75615 D 2: 33.33 0 0",
                                                "421 75023 W 0: 157.5 1.05 0"}));
    db::Recordset bill = data().openRecordset(QStringLiteral("select * from bills where bl_id=?"),
                                              db::CursorType::ForwardOnly, {r.billId});
    ASSERT_FALSE(bill.eof());
    EXPECT_EQ(bill[QStringLiteral("bl_budget")].toLong(), budgetId);
    EXPECT_EQ(bill[QStringLiteral("bl_number")].toString(), QStringLiteral("W/1/2005"));
    EXPECT_EQ(bill[QStringLiteral("bl_type")].toLong(), 1);
    // newBill sets no memo, and that has to be stored as null rather than as an empty string.
    EXPECT_TRUE(bill[QStringLiteral("bl_memo")].isNull());
    EXPECT_EQ(bill[QStringLiteral("bl_date")].toDate(), JetDate::fromDate(QDate(2005, 3, 10)));
}

TEST_F(WizardFixture, ExtremeCoefficientsAndTheLargeAmount)
{
    const QString p5 = QStringLiteral("paragraphs5");
    const std::int32_t p995 = par(p5, QStringLiteral("995"), true);
    entry(c1, sub75023, par421, 0, true, zl(1'000'000'000));
    entry(c1, sub75023, p995, 0, true, zl(12, 34), zl(5));
    entry(c1, sub75615, par031, 0, false, zl(0, 50));
    coef(p5, par421, "5,00 %");
    coef(p5, p995, "-100,00 %");
    coef(p5, par031, "7,00 %");
    base({c1});
    const BuildResult r = build(2005);
    // A coefficient of -100 % brings 995 down to zero, yet the entry is still written with three
    // zero amounts. The billion grows to exactly 1 050 000 000 and is printed without an exponent.
    EXPECT_EQ(entriesOf(r.billId),
              (QStringList{"031 75615 D 0: 0.535 0 0", "421 75023 W 0: 1050000000 0 0", "995 75023 W 0: 0 0 0"}));
}

TEST_F(WizardFixture, BaseOf2004LeavesOutWhatThe2005ClassificationLacks)
{
    const QString p2 = QStringLiteral("paragraphs2"), p5 = QStringLiteral("paragraphs5");
    const QString s2 = QStringLiteral("subFunctions2");
    const std::int32_t old60016 = sub(s2, QStringLiteral("60016"));
    const std::int32_t only2004 = sub(s2, QStringLiteral("99902"));
    const std::int32_t old421 = par(p2, QStringLiteral("421"), true);
    const std::int32_t income998 = par(p2, QStringLiteral("998"), false);
    par(p5, QStringLiteral("998"), true);  // the symbol on the other side only
    // sub inserts a missing symbol, so this makes certain that the first 60016 of 2005 is the
    // fixture's own division. The test relies on that symbol existing in both years.
    ASSERT_EQ(sub(QStringLiteral("subFunctions5"), QStringLiteral("60016")), sub60016);
    entry(a1, old60016, old421, 0, true, zl(100));
    entry(a2, old60016, old421, 0, true, zl(20));
    entry(a1, only2004, old421, 0, true, zl(7));
    entry(a1, old60016, income998, 0, false, zl(9));
    coef(p2, old421, "10,00 %");

    // The splits repeat the pattern of the entries: two that match in both years and have to be
    // summed, one in division 99902, which only 2004 has, and one with 998, which in 2005 exists
    // only as an outlay.
    unitSplit(a1, 1, QStringLiteral("60016"), QStringLiteral("421"), true, zl(60));
    unitSplit(a2, 1, QStringLiteral("60016"), QStringLiteral("421"), true, zl(40));
    unitSplit(a1, 1, QStringLiteral("99902"), QStringLiteral("421"), true, zl(7));
    unitSplit(a1, 2, QStringLiteral("60016"), QStringLiteral("998"), false, zl(9));
    const std::int32_t roads = task(a, QStringLiteral("Drogi"), true);
    const std::int32_t unused = task(a, QStringLiteral("Szkoły"), false);
    taskSplit(a1, roads, QStringLiteral("60016"), QStringLiteral("421"), zl(100));
    taskSplit(a1, roads, QStringLiteral("99902"), QStringLiteral("421"), zl(7));
    base({a1, a2});

    const BuildResult r = build(2004);
    EXPECT_TRUE(r.classificationChanged);
    // Only 60016 with 421 can be found in 2005: (100 + 20) * 1.10 = 132. The 7 in division 99902
    // and the income of 9 on 998 are left out, without an error. The unit split is (60 + 40) *
    // 1.10 = 110.
    EXPECT_EQ(entriesOf(r.billId), (QStringList{"421 60016 W 0: 132 0 0"}));
    EXPECT_EQ(unitSplitsOf(r.billId), (QStringList{"1 60016 421 W 0: 110 0 0"}));

    // Reads the tasks now in the open budget, which had none before. Each copy keeps the id of its
    // original in tsk_prevId, and ordering by it puts the copy of "Drogi", which was created
    // first, before "Szkoły".
    db::Recordset copies = data().openRecordset(
        QStringLiteral("select tsk_id, tsk_prevId, tsk_name, tsk_symbol, tsk_outlay, tsk_responsible, tsk_deadline, "
                       "tsk_desc, tsk_memo, tsk_account from tasks where tsk_budget=? order by tsk_prevId"),
        db::CursorType::ForwardOnly, {budgetId});
    ASSERT_FALSE(copies.eof());
    const std::int32_t roadsCopy = std::int32_t(copies[QStringLiteral("tsk_id")].toLong());
    EXPECT_EQ(copies[QStringLiteral("tsk_prevId")].toLong(), roads);
    EXPECT_EQ(copies[QStringLiteral("tsk_name")].toString(), QStringLiteral("Drogi"));
    EXPECT_EQ(copies[QStringLiteral("tsk_symbol")].toString(), QStringLiteral("Dro"));
    EXPECT_TRUE(copies[QStringLiteral("tsk_outlay")].toBool());
    EXPECT_EQ(copies[QStringLiteral("tsk_responsible")].toString(), QStringLiteral("Kowalski"));
    EXPECT_EQ(copies[QStringLiteral("tsk_deadline")].toString(), QStringLiteral("2004-12-31"));
    EXPECT_EQ(copies[QStringLiteral("tsk_desc")].toString(), QStringLiteral("opis"));
    EXPECT_EQ(copies[QStringLiteral("tsk_memo")].toString(), QStringLiteral("uwagi"));
    EXPECT_TRUE(copies[QStringLiteral("tsk_account")].isNull());
    copies.moveNext();
    ASSERT_FALSE(copies.eof());
    EXPECT_EQ(copies[QStringLiteral("tsk_prevId")].toLong(), unused);  // copied though the base does not use it
    copies.moveNext();
    EXPECT_TRUE(copies.eof());
    // The split has to point at the copy's id, not at the 2004 task, and its amount grows like the
    // entry: 100 * 1.10 = 110. The split in division 99902 is left out here too.
    EXPECT_EQ(taskSplitsOf(r.billId), (QStringList{QString::number(roadsCopy) + " 60016 421 0: 110 0 0"}));
}

TEST_F(WizardFixture, UntickedBoxesCarryNeitherUnitsNorTasks)
{
    entry(c1, sub75023, par421, 0, true, zl(10));
    unitSplit(c1, 1, QStringLiteral("75023"), QStringLiteral("421"), true, zl(10));
    const std::int32_t t = task(c, QStringLiteral("Urząd"), true);
    taskSplit(c1, t, QStringLiteral("75023"), QStringLiteral("421"), zl(10));
    base({c1});
    // With both flags off the entries still come over, so the flags govern only the splits and the
    // tasks. No task may be copied either, not even without splits.
    const BuildResult r = build(2005, false, false);
    EXPECT_EQ(entriesOf(r.billId), (QStringList{"421 75023 W 0: 10 0 0"}));
    EXPECT_TRUE(unitSplitsOf(r.billId).isEmpty());
    EXPECT_TRUE(taskSplitsOf(r.billId).isEmpty());
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks where tsk_budget=?"), {budgetId}), 0);

    // The base is untouched by the first build and serves again. Units alone bring the unit split
    // but still no task, so the two flags are independent.
    const BuildResult units = build(2005, true, false);
    EXPECT_EQ(unitSplitsOf(units.billId), (QStringList{"1 75023 421 W 0: 10 0 0"}));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks where tsk_budget=?"), {budgetId}), 0);
}

TEST_F(WizardFixture, SecondRunCopiesNoTaskAgainAndSplitsGoToTheFirstCopies)
{
    entry(c1, sub75023, par421, 0, true, zl(10));
    const std::int32_t t = task(c, QStringLiteral("Urząd"), true);
    taskSplit(c1, t, QStringLiteral("75023"), QStringLiteral("421"), zl(10));
    // A task of the open budget that is no copy must not block the copy.
    task(budgetId, QStringLiteral("Własne"), true);
    base({c1});
    // The first build makes the copy and links it through tsk_prevId. The second has to find it by
    // that link instead of copying again.
    const BuildResult first = build(2005);
    const std::int32_t copy = std::int32_t(
        data().scalar(QStringLiteral("select tsk_id from tasks where tsk_budget=? and tsk_prevId=?"), {budgetId, t}).toLong());
    ASSERT_NE(copy, 0);
    const BuildResult second = build(2005);
    // Two tasks: the budget's own "Własne", whose tsk_prevId is null, and the one copy. A second
    // copy would make three.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks where tsk_budget=?"), {budgetId}), 2);
    EXPECT_EQ(taskSplitsOf(first.billId), (QStringList{QString::number(copy) + " 75023 421 0: 10 0 0"}));
    // The first resolution is read again after the second build, so this also shows that its
    // splits were not moved or doubled. Both resolutions refer to the same copy.
    EXPECT_EQ(taskSplitsOf(second.billId), taskSplitsOf(first.billId));
}

TEST_F(WizardFixture, BaseOfTheOpenBudgetKeepsItsTasks)
{
    // The base resolution lies in the budget that receives the new one, so the task already
    // belongs there. It has to be used under its own id and not copied; two runs make sure that
    // the second does not copy it either. The count covers the tasks of all budgets.
    const std::int32_t own = resolution(QStringLiteral("1/2005"), QDate(2005, 1, 2), 1);
    entry(own, sub75023, par421, 0, true, zl(10));
    const std::int32_t t = task(budgetId, QStringLiteral("Urząd"), true);
    taskSplit(own, t, QStringLiteral("75023"), QStringLiteral("421"), zl(10));
    base({own});
    for (int run = 0; run < 2; ++run) {
        const BuildResult r = build(2005);
        EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks")), 1) << run;
        EXPECT_EQ(taskSplitsOf(r.billId), (QStringList{QString::number(t) + " 75023 421 0: 10 0 0"})) << run;
    }
}

TEST_F(WizardFixture, SymbolHeldTwiceGoesToTheFirstRowAndCountsOnce)
{
    const QString p5 = QStringLiteral("paragraphs5");
    // insertParagraph is called directly, since par would return the first 997 instead of adding
    // another.
    const std::int32_t first = insertParagraph(data(), p5, QStringLiteral("997"), true);
    const std::int32_t second = insertParagraph(data(), p5, QStringLiteral("997"), true);
    entry(c1, sub75023, first, 0, true, zl(10));
    entry(c1, sub75023, second, 0, true, zl(5));
    coef(p5, second, "100,00 %");
    unitSplit(c1, 1, QStringLiteral("75023"), QStringLiteral("997"), true, zl(8));
    base({c1});
    const BuildResult r = build(2005);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries where ent_bill=?"), {r.billId}), 1);
    EXPECT_EQ(data().scalar(QStringLiteral("select ent_par from billEntries where ent_bill=?"), {r.billId}).toLong(), first);
    // Each entry grows by the coefficient of its own row before the sum: 10 * 1 from the first and
    // 5 * 2 from the second give 20. The sum is booked on the first row's id.
    EXPECT_EQ(entriesOf(r.billId), (QStringList{"997 75023 W 0: 20 0 0"}));
    // The split takes the first row's coefficient (0) and is counted once.
    EXPECT_EQ(unitSplitsOf(r.billId), (QStringList{"1 75023 997 W 0: 8 0 0"}));
}

TEST_F(WizardFixture, SplitsBeyondOneBatchAreAllCarried)
{
    coef(QStringLiteral("paragraphs5"), par421, "10");
    const std::int32_t t = task(c, QStringLiteral("Urząd"), true);
    for (int i = 1; i <= 150; ++i) {
        // Each pass makes one unit split and one task split, each at a position of its own, so
        // nothing can be merged and 150 rows have to come out of each table.
        unitSplit(c1, i, QStringLiteral("75023"), QStringLiteral("421"), true, zl(i));
        // The width 2 is a minimum: 1 gives 75001, 99 gives 75099 and 100 gives 750100, so the
        // symbols stay distinct.
        taskSplit(c1, t, QStringLiteral("750%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("421"), zl(i));
    }
    base({c1});
    const BuildResult r = build(2005);
    for (const char* table : {"unit_items", "items"}) {
        const QString column = QString::fromLatin1(table) == u"items" ? QStringLiteral("itm") : QStringLiteral("utm");
        EXPECT_EQ(count(data(), QStringLiteral("select count(*) from %1 where %2_bill=?").arg(table, column), {r.billId}), 150)
            << table;
        const db::Value sum =
            data().scalar(QStringLiteral("select Sum(%2_value_own) from %1 where %2_bill=?").arg(table, column), {r.billId});
        // The amounts 1 to 150 add up to 11325, and with 10 % to 12457.50. A lost or repeated
        // batch would change the sum even if the count happened to fit.
        EXPECT_EQ(sum.toCurrency(), zl(12457, 50)) << table;
    }
    // Index 64 is unit 65, with 65 * 1.10 = 71.5. value returns an empty string when the list is
    // too short, so the check then fails without reading past the end.
    EXPECT_EQ(unitSplitsOf(r.billId).value(64), QStringLiteral("65 75023 421 W 0: 71.5 0 0"));
}

TEST_F(WizardFixture, EmptyBaseGivesAResolutionWithoutRows)
{
    const qint64 before = billCount();
    // Called directly and not through build, because an empty base has no year and so the table
    // names are empty. The resolution itself is still created, and no change of classification is
    // reported.
    const BuildResult r = buildBill(app, Session, SourceTables{}, newBill());
    EXPECT_EQ(billCount(), before + 1);
    EXPECT_FALSE(r.classificationChanged);
    EXPECT_TRUE(entriesOf(r.billId).isEmpty());
}

TEST_F(WizardFixture, AmountOutOfRangeWritesNothing)
{
    const QString p5 = QStringLiteral("paragraphs5");
    // This amount is 5 * 10^18 units, which can be stored, but 100 % growth doubles it past the
    // 64-bit limit. The build has to stop with AmountOutOfRange.
    entry(c1, sub75023, par421, 0, true, zl(500'000'000'000'000));
    coef(p5, par421, "100,00 %");
    base({c1});
    const qint64 before = billCount();
    try {
        build(2005);
        // FAIL leaves the test, so the checks below the catch block run only when the expected
        // error was thrown. The message has to name the coefficient and the paragraph, so that the
        // user can find which one to lower.
        FAIL() << "no error";
    } catch (const AmountOutOfRange& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Współczynnik wzrostu 100,00 % paragrafu 421 daje kwotę spoza "
                                              "dopuszczalnego zakresu. Uchwała nie została stworzona."));
    }
    // The resolution must not remain without its entries, and no transaction may stay open, or
    // later work on the same connection would become part of it.
    EXPECT_EQ(billCount(), before);
    EXPECT_FALSE(data().inTransaction());
}

// ---- The window ----

class WizardWindowTest : public WizardFixture {
protected:
    // Uses show rather than a modal call, so control returns to the test, which then clicks the
    // buttons itself. Opening clears the session's base and the 2005 coefficients, so a test that
    // needs them has to set them afterwards.
    frmBillWizard* open()
    {
        // The wizard has a Qt parent and an owning pointer at once. Qt takes a deleted child off
        // its parent's list, so this works as long as the pointer deletes the wizard before the
        // main window goes.
        wizard = std::make_unique<frmBillWizard>(app, &mainWindow);
        wizard->show();
        return wizard.get();
    }

    // The same button goes forward and, on the last page, finishes: the next call made on page 4
    // builds the resolution.
    void next() { QTest::mouseClick(wizard->cmdNext, Qt::LeftButton); }
    // Through the title page and the properties page with the number.
    void toBasePage(const QString& number)
    {
        // Expects the wizard on page 0 and leaves it on page 2. The number has to be filled in
        // between, as page 1 does not let go of an empty one.
        next();
        wizard->txtNumber->setText(number);
        next();
    }
    void prev() { QTest::mouseClick(wizard->cmdPrev, Qt::LeftButton); }

    // Fetched anew for each use instead of being kept, because the items of a list are replaced
    // when it is rebuilt. An index outside the list gives null.
    QTreeWidgetItem* row(QTreeWidget* list, int i) { return list->topLevelItem(i); }
    // What the user's click on a row's box does.
    static void tick(QTreeWidgetItem* r, bool on) { r->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }

    QStringList column(QTreeWidget* list, int col)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(col);
        return out;
    }

    // Collects the texts in the order shown, so one comparison checks the number of messages and
    // their sequence. Failures that go to errors are not among them.
    QStringList messageTexts()
    {
        QStringList out;
        for (const ui::Message& m : ui.messages)
            out << m.text;
        return out;
    }

    std::unique_ptr<frmBillWizard> wizard;
};

TEST_F(WizardWindowTest, StepsCaptionsAndTheNumberCheck)
{
    frmBillWizard* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kreator nowej uchwały"));
    EXPECT_EQ(w->currentPage(), 0);
    EXPECT_TRUE(w->fraSteps[0]->isVisible());
    EXPECT_FALSE(w->cmdPrev->isEnabled());
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("&Dalej >>"));
    EXPECT_EQ(w->cmdCancel->text(), QStringLiteral("&Anuluj"));
    EXPECT_EQ(w->cmdPrev->text(), QStringLiteral("<< Wstecz"));
    // Step 0 is the title page and has no highlight of its own, so the loop covers steps 1 to 4,
    // here and again after the way back.
    for (int s = 1; s < 5; ++s)
        EXPECT_FALSE(w->stepHighlighted(s)) << s;
    EXPECT_EQ(w->lblSteps[1]->text(), QStringLiteral("Właściwości uchwały"));
    EXPECT_EQ(w->lblSteps[4]->text(), QStringLiteral("Wzrost wydatków"));
    EXPECT_FALSE(w->picTitle->pixmap().isNull());
    EXPECT_EQ(w->dtpDate->date(), QDate(2005, 3, 10));
    EXPECT_EQ(w->cmbType->count(), 2);
    EXPECT_EQ(w->cmbType->currentText(), QStringLiteral("Radę"));
    EXPECT_EQ(w->cmbType->itemText(1), QStringLiteral("Zarząd"));
    EXPECT_TRUE(w->chkTasks->isChecked());
    EXPECT_TRUE(w->chkUnits->isChecked());

    next();
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_TRUE(w->cmdPrev->isEnabled());
    EXPECT_TRUE(w->stepHighlighted(1));
    // The window's own focusWidget is asked, which remembers the child that was given focus even
    // when the window is not the active one. The application-wide function would need an active
    // window.
    EXPECT_EQ(w->focusWidget(), w->txtNumber);

    // Focus is moved away from the number first, so the later check shows that the refusal itself
    // puts it back.
    w->cmdPrev->setFocus();
    next();
    EXPECT_EQ(w->currentPage(), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Wprowadź numer uchwały - jeżeli nie znasz numeru wprowadź dowolny "
                                                 "ciąg znaków. \nBędziesz mógł to zmienić w późniejszym czasie"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(w->focusWidget(), w->txtNumber);

    // Three spaces are accepted: only a completely empty number is refused, and the text is not
    // trimmed first.
    w->txtNumber->setText(QStringLiteral("   "));
    next();
    EXPECT_EQ(w->currentPage(), 2);
    EXPECT_FALSE(w->stepHighlighted(1));
    EXPECT_TRUE(w->stepHighlighted(2));
    // Two steps on with nothing ticked: an empty base does not hold the user on page 2, and the
    // last page renames the button.
    next();
    next();
    EXPECT_EQ(w->currentPage(), 4);
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Zakończ"));
    EXPECT_TRUE(w->stepHighlighted(4));
    prev();
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Dalej >>"));
    prev();
    prev();
    prev();
    EXPECT_EQ(w->currentPage(), 0);
    EXPECT_FALSE(w->cmdPrev->isEnabled());
    for (int s = 1; s < 5; ++s)
        EXPECT_FALSE(w->stepHighlighted(s)) << s;
    // Still the one message from the refusal, so neither the remaining steps nor the way back
    // asked anything.
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(WizardWindowTest, CancelAsksAndOnlyYesCloses)
{
    addBillToBase(data(), Session, c1);  // left over: opening clears it
    frmBillWizard* w = open();
    // The answers are used up in order: the first question gets No and the second Yes.
    ui.answers = {ui::Answer::No, ui::Answer::Yes};
    const qint64 before = billCount();
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Czy zakończyć działanie kreatora?"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui.messages[0].defaultButton, 1) << "Enter keeps the wizard";
    EXPECT_TRUE(w->isVisible());
    // After No the wizard must still work: ticking "Inny 2005" puts both its resolutions into the
    // base. That also gives the closing something to clear, which the last check looks at.
    tick(row(w->lstBudgets, 3), true);
    EXPECT_EQ(baseNow().size(), 2u);
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(billCount(), before);
    EXPECT_TRUE(baseNow().empty());
}

// The clerk goes through the wizard with Enter: the focus starts on "Dalej" on the title page
// and on the first field of every page after it, so that Enter goes forward, never to "Anuluj".
TEST_F(WizardWindowTest, EnterGoesForwardFromTheFirstPageOn)
{
    frmBillWizard* w = open();
    // QApplication::focusWidget is null without an active window, so the window is activated and
    // the pending events are processed before the focus is read.
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->cmdNext);
    // The key is sent to whatever has the focus, as a real keyboard would do. Sending it to
    // cmdNext by name would pass even if "Anuluj" had the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->txtNumber);
    QTest::keyClicks(w->txtNumber, QStringLiteral("XXX/300/2026"));
    QTest::keyClick(w->txtNumber, Qt::Key_Return);
    EXPECT_EQ(w->currentPage(), 2);
    ASSERT_TRUE(QApplication::focusWidget());
    // Only the page is checked, not the particular field, so the test holds whichever widget of
    // the base page takes the focus.
    EXPECT_TRUE(w->fraSteps[2]->isAncestorOf(QApplication::focusWidget()));
    // Back to the properties, the focus is on the number again.
    QTest::mouseClick(w->cmdPrev, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w->txtNumber);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(w->isVisible());
    // Esc asks as "Anuluj" does; Enter on the question keeps the wizard and what was typed.
    QTest::keyClick(w->txtNumber, Qt::Key_Escape);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Czy zakończyć działanie kreatora?"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtNumber->text(), QStringLiteral("XXX/300/2026"));
}

TEST_F(WizardWindowTest, OpeningResetsTheOpenYearsCoefficientsAndOnlyItsOwnRows)
{
    // All three rows are prepared before open, since the test is about what opening removes: the
    // 2005 coefficient and the wizard's own base row, but not the row of tab 3 in the same
    // session.
    coef(QStringLiteral("paragraphs5"), par421, "5");
    data().execute(QStringLiteral("insert into selectedItems (posId, tabId, SessionId) values (?, 3, ?)"), {a1, Session});
    addBillToBase(data(), Session, a2);
    open();
    EXPECT_EQ(storedCoef(QStringLiteral("paragraphs5"), par421), 0.0);
    EXPECT_TRUE(baseNow().empty());
    wizard->reject();
    // Counts the session's rows of every tab. The one left is the report window's, so closing
    // removed nothing that belongs to others.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from selectedItems where SessionId=?"), {Session}), 1);
}

TEST_F(WizardWindowTest, TicksInTheListsFollowTheBaseAndRaiseNoHandler)
{
    frmBillWizard* w = open();
    EXPECT_EQ(column(w->lstBudgets, 0), (QStringList{"Budżet 2005", "Budżet 2004", "Gmina 2004", "Inny 2005", "Pusty 2005"}));
    EXPECT_EQ(column(w->lstBudgets, 1), (QStringList{"2005", "2004", "2004", "2005", "2005"}));
    EXPECT_EQ(w->lstBudgets->headerItem()->text(0), QStringLiteral("Budżet"));
    EXPECT_EQ(w->lstBills->headerItem()->text(1), QStringLiteral("Data"));

    // The box of a budget whose row is not selected; the ticks it sets raise no handler.
    QSignalSpy billMarks(w->lstBills, &QTreeWidget::itemChanged);
    tick(row(w->lstBudgets, 1), true);
    EXPECT_EQ(billMarks.count(), 0);
    EXPECT_TRUE(row(w->lstBudgets, 1)->isSelected());
    EXPECT_EQ(column(w->lstBills, 0), (QStringList{"A/2", "A/1"}));
    EXPECT_EQ(column(w->lstBills, 1), (QStringList{"2004-01-15", "2004-02-01"}));
    EXPECT_EQ(row(w->lstBills, 0)->checkState(0), Qt::Checked);
    EXPECT_EQ(baseNow(), (std::vector<std::int32_t>{a1, a2}));
    EXPECT_EQ(w->sourceTables().paragraphs, QStringLiteral("paragraphs2"));

    // Clicking another budget's row shows its resolutions, unticked.
    w->lstBudgets->setCurrentItem(row(w->lstBudgets, 3));
    EXPECT_EQ(column(w->lstBills, 0), (QStringList{"C/1", "C/2"}));
    EXPECT_EQ(row(w->lstBills, 0)->checkState(0), Qt::Unchecked);
    // One resolution of 2005: its budget is ticked, the 2004 budget leaves with its resolutions.
    QSignalSpy budgetMarks(w->lstBudgets, &QTreeWidget::itemChanged);
    // Row 1 is C/2. Its budget gets a tick, but C/1 does not join the base: the tick on the budget
    // box is only a mark here and must not act like a click on it. Both resolutions of 2004 leave
    // because one base holds one year.
    tick(row(w->lstBills, 1), true);
    EXPECT_EQ(budgetMarks.count(), 0);
    EXPECT_EQ(row(w->lstBudgets, 3)->checkState(0), Qt::Checked);
    EXPECT_EQ(row(w->lstBudgets, 1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(baseNow(), (std::vector<std::int32_t>{c2}));
    EXPECT_EQ(w->sourceTables().paragraphs, QStringLiteral("paragraphs5"));
    // With its last resolution gone the budget loses its tick as well, again as a mark set by the
    // program.
    tick(row(w->lstBills, 1), false);
    EXPECT_EQ(row(w->lstBudgets, 3)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(baseNow().empty());
}

TEST_F(WizardWindowTest, LeavingTheBaseRebuildsTheListsAndUstawSetsTheSelectedRows)
{
    const QString p2 = QStringLiteral("paragraphs2");
    const std::int32_t s = sub(QStringLiteral("subFunctions2"), QStringLiteral("60016"));
    std::vector<std::int32_t> incomes;
    // The paragraphs are created out of symbol order, so the sorted list cannot match by accident.
    // The ids are kept in creation order and put into list order further down.
    for (const char* symbol : {"091", "031", "069", "075"}) {
        incomes.push_back(par(p2, QString::fromLatin1(symbol), false));
        entry(a1, s, incomes.back(), 0, false, zl(1));
    }
    const std::int32_t out = par(p2, QStringLiteral("421"), true);
    entry(a2, s, out, 0, true, zl(1));
    // Left in the 2004 table, which opening does not touch. It has to disappear when the base page
    // is left.
    coef(p2, out, "9");

    frmBillWizard* w = open();
    toBasePage(QStringLiteral("1"));
    tick(row(w->lstBudgets, 1), true);
    next();
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_EQ(storedCoef(p2, out), 0.0);
    EXPECT_EQ(column(w->lstInParagraphs, 0), (QStringList{"031", "069", "075", "091"}));
    EXPECT_EQ(column(w->lstInParagraphs, 2), (QStringList{"0,00 %", "0,00 %", "0,00 %", "0,00 %"}));
    // After a rebuild all rows are selected, so setting a value straight away applies to the whole
    // list.
    EXPECT_EQ(w->lstInParagraphs->selectedItems().size(), 4);
    EXPECT_EQ(column(w->lstOutParagraphs, 0), (QStringList{"421"}));
    EXPECT_EQ(w->txtInCoef->text(), QStringLiteral("0"));

    // Row 1 is 069. It is the only one not selected and so the only one to keep 0,00 %, both in
    // the list and in the table.
    row(w->lstInParagraphs, 1)->setSelected(false);
    w->txtInCoef->setText(QStringLiteral("7"));
    // setText moves no focus, so the handler is called directly to have the text read and
    // formatted as when the user leaves the box.
    w->txtInCoef_LostFocus();
    EXPECT_EQ(w->txtInCoef->text(), QStringLiteral("7,00 %"));
    QTest::mouseClick(w->cmdInSet, Qt::LeftButton);
    EXPECT_EQ(column(w->lstInParagraphs, 2), (QStringList{"7,00 %", "0,00 %", "7,00 %", "7,00 %"}));
    const std::int32_t bySymbol[] = {incomes[1], incomes[2], incomes[3], incomes[0]};  // 031 069 075 091
    EXPECT_EQ(storedCoef(p2, bySymbol[0]), 0.07);
    EXPECT_EQ(storedCoef(p2, bySymbol[1]), 0.0);
    EXPECT_EQ(storedCoef(p2, bySymbol[2]), 0.07);
    EXPECT_EQ(storedCoef(p2, bySymbol[3]), 0.07);

    // Typed and set without leaving the box: it is read as if it had lost the focus.
    next();
    w->txtOutCoef->setFocus();
    w->txtOutCoef->clear();
    QTest::keyClicks(w->txtOutCoef, QStringLiteral("0,05"));
    // The handler is called instead of clicking the button, so the focus stays in the box and no
    // loss of focus formats the text beforehand. It has to read "0,05" itself, as 5,00 %.
    w->cmdOutSet_Click();
    EXPECT_EQ(w->txtOutCoef->text(), QStringLiteral("5,00 %"));
    EXPECT_EQ(column(w->lstOutParagraphs, 2), (QStringList{"5,00 %"}));
    EXPECT_EQ(storedCoef(p2, out), 0.05);

    // Back to the base and forward again: the lists are rebuilt and the coefficients lost.
    prev();
    prev();
    next();
    EXPECT_EQ(column(w->lstInParagraphs, 2), (QStringList{"0,00 %", "0,00 %", "0,00 %", "0,00 %"}));
    EXPECT_EQ(storedCoef(p2, out), 0.0);
    EXPECT_EQ(storedCoef(p2, bySymbol[0]), 0.0);
}

TEST_F(WizardWindowTest, FinishBuildsTellsClosesAndShowsTheList)
{
    entry(c1, sub75023, par421, 0, true, zl(100));
    frmBillWizard* w = open();
    // The type is chosen while the title page is still shown. The second entry has to arrive in
    // the database as bl_type 2, whereas the first one is the default.
    w->cmbType->setCurrentText(QStringLiteral("Zarząd"));
    toBasePage(QStringLiteral("12/2005"));
    tick(row(w->lstBudgets, 3), true);
    next();
    next();
    w->txtOutCoef->setText(QStringLiteral("10"));
    w->txtOutCoef_LostFocus();
    w->cmdOutSet_Click();
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Zakończ"));
    // Taken just before finishing, because the successful build has to add exactly one element to
    // app.budArr.
    const std::size_t held = app.budArr.size();
    next();
    EXPECT_EQ(messageTexts(), (QStringList{"Uchwała została stworzona"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The list of resolutions is opened once, for the open budget and not for "Inny 2005", which
    // supplied the base.
    EXPECT_EQ(shownBills, (std::vector<std::int32_t>{budgetId}));
    EXPECT_TRUE(baseNow().empty());
    EXPECT_EQ(app.budArr.size(), held + 1);
    // The window does not hand back an id, so the new resolution is found by its number, which no
    // other resolution here has.
    db::Recordset bill = data().openRecordset(QStringLiteral("select * from bills where bl_number='12/2005'"));
    ASSERT_FALSE(bill.eof());
    EXPECT_EQ(bill[QStringLiteral("bl_type")].toLong(), 2);
    EXPECT_TRUE(bill[QStringLiteral("bl_memo")].isNull());
    EXPECT_EQ(entriesOf(std::int32_t(bill[QStringLiteral("bl_id")].toLong())), (QStringList{"421 75023 W 0: 110 0 0"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WizardWindowTest, AnotherYearsBaseWarnsAfterTheCommit)
{
    const std::int32_t s = sub(QStringLiteral("subFunctions2"), QStringLiteral("60016"));
    entry(a1, s, par(QStringLiteral("paragraphs2"), QStringLiteral("421"), true), 0, true, zl(1));
    frmBillWizard* w = open();
    toBasePage(QStringLiteral("1"));
    // Both symbols of this entry also exist in 2005, so nothing is actually lost. The warning
    // still comes, because it depends on the change of classification and not on whether an entry
    // was left out.
    tick(row(w->lstBudgets, 1), true);
    next();
    next();
    next();
    // The order is part of the check: first the warning, then the success. Both come from one
    // press of "Zakończ", and the wizard closes after them.
    EXPECT_EQ(messageTexts(), (QStringList{"W związku z istotną zmianą klasyfikacji, część danych mogła nie zostać "
                                           "skopiowana do nowej uchwały",
                                           "Uchwała została stworzona"}));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WizardWindowTest, AnEmptiedBaseGivesAnEmptyResolutionAndOnlyTheSuccess)
{
    const std::int32_t s = sub(QStringLiteral("subFunctions2"), QStringLiteral("60016"));
    entry(a1, s, par(QStringLiteral("paragraphs2"), QStringLiteral("421"), true), 0, true, zl(1));
    frmBillWizard* w = open();
    toBasePage(QStringLiteral("pusta"));
    // Ticking and unticking leaves the 2004 budget shown but the base empty. No rows are there to
    // be lost, so the warning about the classification must not appear.
    tick(row(w->lstBudgets, 1), true);
    tick(row(w->lstBudgets, 1), false);
    next();
    EXPECT_EQ(w->lstOutParagraphs->topLevelItemCount(), 0);
    next();
    const qint64 bills = billCount();
    next();
    EXPECT_EQ(messageTexts(), (QStringList{"Uchwała została stworzona"}));
    EXPECT_EQ(billCount(), bills + 1);
    // Looks for entries under the new number through a join. Zero alone could also mean that no
    // resolution exists, which the count of resolutions above rules out.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries b inner join bills on bl_id=ent_bill "
                                           "where bl_number='pusta'")),
              0);
}

TEST_F(WizardWindowTest, FailureInTheMiddleLeavesNothingAndTheWizardOpen)
{
    entry(c1, sub75023, par421, 0, true, zl(100));
    unitSplit(c1, 1, QStringLiteral("75023"), QStringLiteral("421"), true, zl(100));
    // Makes each insert into unit_items fail. It has to come after the split above, which it would
    // refuse too. In SQLite, RAISE(ABORT) undoes only the failing statement and leaves the
    // transaction open, so removing the resolution and its entries is up to the build.
    native(QStringLiteral("CREATE TRIGGER refuseUnits BEFORE INSERT ON unit_items "
                          "BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
    frmBillWizard* w = open();
    toBasePage(QStringLiteral("1"));
    tick(row(w->lstBudgets, 3), true);
    next();
    next();
    const qint64 bills = billCount();
    const qint64 entries = count(data(), QStringLiteral("select count(*) from billEntries"));
    const std::size_t held = app.budArr.size();
    next();
    // A database failure goes to errors and not to the messages, and no success may be told. The
    // wizard stays on the last page.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), 4);
    EXPECT_EQ(billCount(), bills);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries")), entries);
    EXPECT_EQ(app.budArr.size(), held);
    EXPECT_FALSE(data().inTransaction());
    // The base has to outlive the failure, or a second attempt would build an empty resolution.
    // C/2 is in it because the whole budget was ticked.
    EXPECT_EQ(baseNow(), (std::vector<std::int32_t>{c1, c2}));

    // Mended, the next "Zakończ" builds one whole resolution.
    native(QStringLiteral("DROP TRIGGER refuseUnits"));
    // Nothing is entered again: the same press now succeeds from the kept base. One more
    // resolution in total shows that the failed attempt left no part behind.
    next();
    EXPECT_EQ(billCount(), bills + 1);
    EXPECT_EQ(messageTexts(), (QStringList{"Uchwała została stworzona"}));
}

TEST_F(WizardWindowTest, AmountOutOfRangeIsToldAndTheWizardStays)
{
    // The amount fits into Currency, but twice the amount does not, so the coefficient of 100 %
    // entered below makes the build stop.
    entry(c1, sub75023, par421, 0, true, zl(500'000'000'000'000));
    frmBillWizard* w = open();
    toBasePage(QStringLiteral("1"));
    tick(row(w->lstBudgets, 3), true);
    next();
    next();
    w->txtOutCoef->setText(QStringLiteral("100"));
    w->txtOutCoef_LostFocus();
    w->cmdOutSet_Click();
    const qint64 bills = billCount();
    next();
    // Unlike a database failure this is told to the user as a message, and errors stays empty. The
    // wizard remains open, so the coefficient can be lowered.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Współczynnik wzrostu 100,00 % paragrafu 421")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(billCount(), bills);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WizardWindowTest, TheMenuCommandOpensTheWizard)
{
    const MainCommand* c = findCommand(QStringLiteral("mnu_billWizard"));
    // Stops here if the command is unknown, since the checks below dereference the pointer. They
    // require that it is implemented, needs an open budget and opens as a modal window.
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(isBuilt(*c));
    EXPECT_TRUE(c->needsBudget);
    EXPECT_EQ(c->shown, Shown::Modal);
}

}  // namespace
