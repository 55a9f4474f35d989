/*
 * Checks the sums that an in-memory array of budget entries gives per paragraph, rozdział, dział
 * and budget up to a date. The database tests insert rows, call updateBudArr and only then ask for
 * values, because the sums come from app.budArr and rows added later are not in it. The tests on a
 * bare BudArr need no database: one compares its kept sums with a plain scan, the other drives
 * them past the range of Currency. In the calls that take a side, -1 stands for outlays and 0 for
 * incomes.
 */
#include "library/BudArr.h"

#include "BudgetFixture.h"
#include "library/Dictionaries.h"

#include <random>

namespace {

// A budget of 2003 on the plain tables: dział 600 with rozdziały 60016 and 60017, and
// paragraphs 401 (outlays) and 001 (incomes).
class BudArrTest : public BudgetFixture {
protected:
    void SetUp() override
    {
        // The base opens the connection and usePlainTables names the tables, so both must come
        // before the adders below.
        BudgetFixture::SetUp();
        usePlainTables();
        // The records are filled by hand with the ids and parents that the sums look up, not read
        // back from the tables.
        fun.fun_id = addFunction(app.tableFunctions, QStringLiteral("600"));
        sub.sub_id = addSubFunction(app.tableSubFunctions, fun.fun_id, QStringLiteral("60016"));
        sub.sub_function = fun.fun_id;
        sub2.sub_id = addSubFunction(app.tableSubFunctions, fun.fun_id, QStringLiteral("60017"));
        sub2.sub_function = fun.fun_id;
        par401.par_id = addParagraph(app.tableParagraphs, QStringLiteral("401"), true);
        par001.par_id = addParagraph(app.tableParagraphs, QStringLiteral("001"), false);
        budget = addBudget(2003);
    }

    functionRecord fun;
    subFunctionRecord sub, sub2;
    paragraphRecord par401, par001;
    std::int32_t budget = 0;
};

TEST_F(BudArrTest, ResolutionsCountUpToTheirDateTimeIncluded)
{
    const std::int32_t may10 = addBill(budget, day(2003, 5, 10));
    const std::int32_t may10b = addBill(budget, day(2003, 5, 10));
    const std::int32_t may11 = addBill(budget, day(2003, 5, 11));
    // Added after the bill of May 11 though it is dated earlier, so the sums must go by date and
    // not by the order of insertion.
    const std::int32_t may10noon = addBill(budget, day(2003, 5, 10, 12));
    addEntry(may10, sub.sub_id, par401.par_id, 0, true, zl(100));
    addEntry(may10b, sub.sub_id, par401.par_id, 0, true, zl(20), zl(3), Currency::fromUnits(1));
    addEntry(may11, sub.sub_id, par401.par_id, 0, true, zl(1000));
    addEntry(may10noon, sub.sub_id, par401.par_id, 0, true, zl(5));
    updateBudArr(app, budget);
    ASSERT_EQ(app.budArr.size(), 4u);

    const Currency sameDay = Currency::fromUnits(1230001);  // 100 + 20 + 3 + 0.0001
    EXPECT_EQ(getParValue(app, par401, 0, sub, day(2003, 5, 10)), sameDay);
    // Noon of May 10 is after its midnight, so the 5 joins only here. On May 11 both the 5 and the
    // 1000 are in: 123.0001 + 1005 = 1128.0001.
    EXPECT_EQ(getParValue(app, par401, 0, sub, day(2003, 5, 10, 12)), sameDay + zl(5));
    EXPECT_EQ(getParValue(app, par401, 0, sub, day(2003, 5, 11)), sameDay + zl(1005));
    EXPECT_EQ(getParValue(app, par401, 0, sub, day(2003, 5, 9)), Currency());
    EXPECT_EQ(getBudValue(app, -1, day(2003, 5, 10)), sameDay);
}

TEST_F(BudArrTest, TheSuffixCountsOnlyForTheParagraph)
{
    const std::int32_t bill = addBill(budget, day(2003, 3, 1));
    // Same rozdział and paragraph, different suffix: as paragraph values they stay 70 and 30,
    // while the rozdział adds them to 100 and the dział adds the 4 of the second rozdział to make
    // 104.
    addEntry(bill, sub.sub_id, par401.par_id, 1, true, zl(70));
    addEntry(bill, sub.sub_id, par401.par_id, 0, true, zl(30));
    addEntry(bill, sub2.sub_id, par401.par_id, 0, true, zl(4));
    updateBudArr(app, budget);

    const JetDate d = day(2003, 12, 31);
    EXPECT_EQ(getParValue(app, par401, 0, sub, d), zl(30));
    EXPECT_EQ(getParValue(app, par401, 1, sub, d), zl(70));
    EXPECT_EQ(getParValue(app, par401, 2, sub, d), Currency());
    EXPECT_EQ(getParValue(app, par401, 0, sub2, d), zl(4));
    EXPECT_EQ(getSubFunValue(app, sub, -1, d), zl(100));
    EXPECT_EQ(getSubFunValue(app, sub2, -1, d), zl(4));
    EXPECT_EQ(getFunValue(app, fun, -1, d), zl(104));
}

TEST_F(BudArrTest, IncomesAndOutlaysAreSummedApart)
{
    const std::int32_t bill = addBill(budget, day(2003, 3, 1));
    addEntry(bill, sub.sub_id, par401.par_id, 0, true, zl(400));
    // An entry counts with its three amounts together, 1 + 2 + 3 = 6, and falls on the incomes
    // side because its outlay flag is false.
    addEntry(bill, sub.sub_id, par001.par_id, 0, false, zl(1), zl(2), zl(3));
    updateBudArr(app, budget);

    const JetDate d = day(2003, 3, 1);
    struct Case {
        const char* what;
        Currency got, expected;
    };
    // The second argument after the record means different things: for dział and rozdział it is
    // the side, for getParValue it is the suffix. A paragraph is not asked for a side at all.
    const Case cases[] = {
        {"dział, outlays", getFunValue(app, fun, -1, d), zl(400)},
        {"dział, incomes", getFunValue(app, fun, 0, d), zl(6)},
        {"rozdział, outlays", getSubFunValue(app, sub, -1, d), zl(400)},
        {"rozdział, incomes", getSubFunValue(app, sub, 0, d), zl(6)},
        {"budget, outlays", getBudValue(app, -1, d), zl(400)},
        {"budget, incomes", getBudValue(app, 0, d), zl(6)},
        {"paragraph 001 whatever the side", getParValue(app, par001, 0, sub, d), zl(6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(BudArrTest, OnlyTheBudgetsEntriesOfRozdzialyInTheYearsTableAreHeld)
{
    const std::int32_t other = addBudget(2003);
    const std::int32_t bill = addBill(budget, day(2003, 3, 1));
    const std::int32_t otherBill = addBill(other, day(2003, 3, 1));
    // The amounts 1, 10 and 100 differ in their digits, so a wrong sum shows which entry slipped
    // in: 11 means the unknown rozdział, 101 the other budget.
    const std::int32_t kept = addEntry(bill, sub.sub_id, par401.par_id, 0, true, zl(1));
    addEntry(bill, 999999, par401.par_id, 0, true, zl(10));  // rozdział not in the table
    addEntry(otherBill, sub.sub_id, par401.par_id, 0, true, zl(100));
    updateBudArr(app, budget);

    ASSERT_EQ(app.budArr.size(), 1u);
    // Elements are looked up by the entry's id, not by their position.
    const budArrEntry* e = app.budArr.find(kept);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ent_bill, bill);
    EXPECT_EQ(e->ent_sub, sub.sub_id);
    EXPECT_EQ(e->sub_function, fun.fun_id);
    EXPECT_EQ(e->ent_par, par401.par_id);
    EXPECT_TRUE(e->ent_outlay);
    EXPECT_EQ(e->bl_date, day(2003, 3, 1));
    EXPECT_EQ(getBudValue(app, -1, day(2003, 3, 1)), zl(1));
}

TEST_F(BudArrTest, ABudgetWithoutEntriesSumsToZero)
{
    // A resolution alone gives no element; the sums must then be zero for each kind of key, and a
    // lookup must give null.
    addBill(budget, day(2003, 1, 1));
    updateBudArr(app, budget);
    EXPECT_TRUE(app.budArr.empty());
    EXPECT_EQ(getBudValue(app, -1, day(2003, 12, 31)), Currency());
    EXPECT_EQ(getBudValue(app, 0, day(2003, 12, 31)), Currency());
    EXPECT_EQ(getFunValue(app, fun, -1, day(2003, 12, 31)), Currency());
    EXPECT_EQ(getSubFunValue(app, sub, 0, day(2003, 12, 31)), Currency());
    EXPECT_EQ(getParValue(app, par401, 0, sub, day(2003, 12, 31)), Currency());
    EXPECT_EQ(app.budArr.find(0), nullptr);
}

TEST_F(BudArrTest, AZeroedElementAddsNothing)
{
    const std::int32_t bill = addBill(budget, day(2003, 3, 1));
    const std::int32_t gone = addEntry(bill, sub.sub_id, par401.par_id, 0, true, zl(50));
    addEntry(bill, sub.sub_id, par401.par_id, 1, true, zl(7));
    updateBudArr(app, budget);
    const JetDate d = day(2003, 3, 1);
    EXPECT_EQ(getSubFunValue(app, sub, -1, d), zl(57));

    // The change is made in the array alone, without a new updateBudArr, so the sums have to
    // follow it: 57 - 50 = 7.
    ASSERT_TRUE(app.budArr.zeroAmounts(gone));
    EXPECT_EQ(getSubFunValue(app, sub, -1, d), zl(7));
    EXPECT_EQ(getParValue(app, par401, 0, sub, d), Currency());
    EXPECT_EQ(getBudValue(app, -1, d), zl(7));
    const budArrEntry* e = app.budArr.find(gone);
    ASSERT_NE(e, nullptr);  // the element stays, with its position
    EXPECT_EQ(e->ent_par, par401.par_id);
    EXPECT_EQ(e->ent_value_own, Currency());
    // An id that is not held is reported by false and changes nothing.
    EXPECT_FALSE(app.budArr.zeroAmounts(gone + 1000));
}

TEST_F(BudArrTest, ANullAmountIsAnErrorAndSkippingLeavesIt0)
{
    // Must be set before updateBudArr runs. Next makes the trap go on with the following
    // statement, so the element is still added.
    answerErrors(errortrap::Next);
    const std::int32_t bill = addBill(budget, day(2003, 3, 1));
    const std::int32_t withNull = addEntry(bill, sub.sub_id, par401.par_id, 0, true, zl(5), zl(6));
    // The Null is written by an update because addEntry takes Currency values, which have no Null.
    app.dataConnection->execute(QStringLiteral("update billEntries set ent_value_del = Null where ent_id = ?"),
                                {withNull});
    addEntry(bill, sub.sub_id, par401.par_id, 1, true, zl(1));
    updateBudArr(app, budget);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, u"Sub updateBudArr");
    ASSERT_EQ(app.budArr.size(), 2u);
    EXPECT_EQ(app.budArr.find(withNull)->ent_value_own, zl(5));
    EXPECT_EQ(app.budArr.find(withNull)->ent_value_del, Currency());
    // 5 from the first entry, whose second amount stayed 0, and 1 from the second. Had the 6 been
    // counted, the sum would be 12.
    EXPECT_EQ(getSubFunValue(app, sub, -1, day(2003, 3, 1)), zl(6));
}

TEST_F(BudArrTest, MoreThan32767EntriesAreHeldAndSummedExactly)
{
    const std::int32_t bill = addBill(budget, day(2003, 3, 1));
    // One transaction around the inserts spares a commit for each of the 40000 rows.
    app.dataConnection->beginTrans();
    // Paragraph ids need no row: only the rozdział is joined.
    for (int i = 0; i < 40000; ++i)
        addEntry(bill, sub.sub_id, 1 + i / 10, i % 10, true, Currency::fromUnits(1), Currency::fromUnits(10));
    app.dataConnection->commitTrans();
    // The count lies above the largest signed 16-bit number, so a 16-bit index or counter would
    // fail here.
    updateBudArr(app, budget);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(app.budArr.size(), 40000u);
    // 40000 entries of 1 + 10 units make 440000.
    EXPECT_EQ(getSubFunValue(app, sub, -1, day(2003, 3, 1)), Currency::fromUnits(440000));
    paragraphRecord last;
    // The last entry has i = 39999, which gives paragraph 1 + 3999 = 4000 and suffix 9. It is the
    // only one with that pair, hence 11 units.
    last.par_id = 4000;
    EXPECT_EQ(getParValue(app, last, 9, sub, day(2003, 3, 1)), Currency::fromUnits(11));
}

// The kept sums against a scan of every element, through appends, replacements and
// zeroings at the date asked and at others.
TEST(BudArrSums, KeptSumsAgreeWithAScanThroughEveryChange)
{
    // The fixed seed makes a failing sequence repeat on the next run; pick(n) gives 0 to n - 1, so
    // n must not be 0.
    std::mt19937 rng(20030510);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    BudArr arr;
    std::int32_t nextId = 1;
    auto randomEntry = [&](std::int32_t id) {
        budArrEntry e;
        e.ent_id = id;
        e.ent_par = 1 + pick(4);
        e.ent_sub = 10 + pick(3);
        // The dział is derived from the rozdział, 10 and 12 giving 100 and 11 giving 101, so a
        // rozdział never appears under two of them, even after a replacement.
        e.sub_function = 100 + (e.ent_sub % 2);
        e.ent_sufix = std::int16_t(pick(3));
        e.ent_bill = 1;
        e.ent_value_own = Currency::fromUnits(pick(2000001) - 1000000);
        e.ent_value_del = Currency::fromUnits(pick(3) * 7);
        e.ent_value_agr = Currency::fromUnits(-pick(5));
        e.ent_outlay = pick(2) == 0;
        // Five days with the date checked each round in the middle, so changes fall before, on and
        // after it.
        e.bl_date = JetDate(37700 + pick(5));
        return e;
    };
    auto check = [&](JetDate d) {
        for (std::int32_t id : {100, 101})
            for (std::int16_t side : {-1, 0})
                ASSERT_EQ(arr.funValue(id, side, d), arr.scanValue(BudArr::Key::Fun, id, 0, side, d));
        for (std::int32_t id = 10; id < 13; ++id)
            for (std::int16_t side : {-1, 0})
                ASSERT_EQ(arr.subFunValue(id, side, d), arr.scanValue(BudArr::Key::SubFun, id, 0, side, d));
        // The two calls order their arguments differently: parValue takes the suffix before the
        // rozdział, scanValue the rozdział before the suffix.
        for (std::int32_t par = 1; par < 5; ++par)
            for (std::int32_t s = 10; s < 13; ++s)
                for (std::int16_t sufix = 0; sufix < 3; ++sufix)
                    ASSERT_EQ(arr.parValue(par, sufix, s, d), arr.scanValue(BudArr::Key::Par, par, s, sufix, d));
        for (std::int16_t side : {-1, 0})
            ASSERT_EQ(arr.budValue(side, d), arr.scanValue(BudArr::Key::Bud, 0, 0, side, d));
    };
    for (int round = 0; round < 3000; ++round) {
        const int op = pick(10);
        // Out of ten, five draws append, three replace and two zero. An empty array must append
        // first, since there is no id to pick yet.
        if (op < 5 || arr.empty()) {
            arr.append(randomEntry(nextId++));
        } else if (op < 8) {
            // Ids run from 1 without gaps and are never removed, so the pick hits a held element.
            // The new entry may have another key, side or date, so the old amount has to leave its
            // sums as the new one joins others.
            arr.replace(randomEntry(1 + pick(nextId - 1)));
        } else {
            arr.zeroAmounts(1 + pick(nextId - 1));
        }
        // Asking the same date each round exposes a kept sum that a change failed to update; the
        // other dates in between make the array switch dates and come back.
        check(JetDate(37702));
        if (round % 50 == 0)
            check(JetDate(37700 + pick(5)));
    }
    for (std::int32_t id = 1; id < nextId; ++id)
        ASSERT_NE(arr.find(id), nullptr);
    EXPECT_EQ(arr.find(nextId), nullptr);
    EXPECT_EQ(arr.budValue(1, JetDate(40000)), Currency());  // no entry has a side of 1
}

TEST(BudArrSums, ASumOutsideTheCurrencyRangeIsAnOverflow)
{
    BudArr arr;
    budArrEntry e;
    // The other fields keep their defaults, so both entries fall under dział 0 on the incomes
    // side.
    e.ent_value_own = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    for (std::int32_t id : {1, 2}) {
        e.ent_id = id;
        e.ent_sub = id;  // two rozdziały of one dział
        arr.append(e);
    }
    // One entry at the maximum still fits. Adding the second for the dział does not, and the error
    // comes when that sum is asked for, not on append.
    EXPECT_EQ(arr.subFunValue(1, 0, JetDate(1)), e.ent_value_own);
    EXPECT_THROW(arr.funValue(0, 0, JetDate(1)), std::overflow_error);
    arr.zeroAmounts(2);
    // After the zeroing the same sum fits again, so an overflow must not leave the array unusable.
    EXPECT_EQ(arr.funValue(0, 0, JetDate(1)), e.ent_value_own);
}

}  // namespace
