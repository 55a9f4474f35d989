/*
 * Tests adding amounts to budget entries through addItemToDatabase, which finds the row of a
 * position or makes one, and then carries the result into app.budArr. A position is made up of
 * bill, rozdział, paragraph, suffix and side. The fixture builds one function, subfunction,
 * paragraph and bill; the tests store amounts on them and compare the rows in billEntries with the
 * entries in app.budArr and the sums from getParValue and its relatives. The tests at the end fork
 * two writers on one data file. There only the database can show the result, because what the
 * children hold in memory is gone when they exit.
 */
#include "library/EntryStorage.h"

#include "BudgetFixture.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class EntryStorageTest : public BudgetFixture {
protected:
    // The order follows the references: the subfunction needs fun_id and the bill needs the
    // budget. updateBudArr comes last, so app.budArr starts out loaded for this budget and still
    // without entries.
    void SetUp() override
    {
        BudgetFixture::SetUp();
        usePlainTables();
        fun.fun_id = addFunction(app.tableFunctions, QStringLiteral("600"));
        sub.sub_id = addSubFunction(app.tableSubFunctions, fun.fun_id, QStringLiteral("60016"));
        sub.sub_function = fun.fun_id;
        par401.par_id = addParagraph(app.tableParagraphs, QStringLiteral("401"), true);
        budget = addBudget(2003);
        billDate = day(2003, 4, 1);
        bill = addBill(budget, billDate);
        updateBudArr(app, budget);
    }

    // Puts own on the position of par401 and sub, with the other two amounts at zero. Returns the
    // ent_id of the row, or 0 when storing failed. The default side of -1 is an outlay, 0 is
    // income.
    std::int32_t store(Currency own, bool overwrite, std::int16_t sufix = 0, std::int16_t side = -1)
    {
        return addItemToDatabase(app, par401, sub, sufix, {own, {}, {}}, bill, side, billDate, overwrite);
    }

    struct Row {
        std::int32_t id;
        Currency own, del, agr;
    };
    // Reads the table and not app.budArr, so that a wrong write can be told from a wrong copy in
    // memory. The field numbers follow the select list, and the ordering makes r[0] the row with
    // the lowest ent_id.
    std::vector<Row> rows()
    {
        std::vector<Row> out;
        db::Recordset rs = app.dataConnection->openRecordset(QStringLiteral(
            "select ent_id, ent_value_own, ent_value_del, ent_value_agr from billEntries order by ent_id"));
        for (; !rs.eof(); rs.moveNext())
            out.push_back({std::int32_t(rs.field(0).toLong()), rs.field(1).toCurrency(), rs.field(2).toCurrency(),
                           rs.field(3).toCurrency()});
        return out;
    }

    functionRecord fun;
    subFunctionRecord sub;
    paragraphRecord par401;
    std::int32_t budget = 0, bill = 0;
    JetDate billDate;
};

TEST_F(EntryStorageTest, AddingAndReplacingOnePosition)
{
    struct Case {
        const char* what;
        bool firstOverwrite, secondOverwrite;
        Currency first, second, expected;
    };
    // The third case replaces where nothing is stored yet: 100 makes a new row, and the second
    // call then adds 50 to it, giving 150.
    const Case cases[] = {
        {"100 then 50 added", false, false, zl(100), zl(50), zl(150)},
        {"100 then 50 replacing", false, true, zl(100), zl(50), zl(50)},
        {"replace on a new position stores the amounts", true, false, zl(100), zl(50), zl(150)},
        {"negative amounts are added too", false, false, zl(-100), zl(30), zl(-70)},
    };
    for (const Case& c : cases) {
        // The delete reaches only the table. The reload drops the previous case's entry from
        // app.budArr, without which the size check below would not hold.
        native(QStringLiteral("DELETE FROM billEntries"));
        updateBudArr(app, budget);
        const std::int32_t id = store(c.first, c.firstOverwrite);
        ASSERT_NE(id, 0) << c.what;
        // Adding and replacing both have to work on the row already there, so the id stays the
        // same.
        EXPECT_EQ(store(c.second, c.secondOverwrite), id) << c.what;
        const std::vector<Row> r = rows();
        ASSERT_EQ(r.size(), 1u) << c.what;
        EXPECT_EQ(r[0].id, id);
        EXPECT_EQ(r[0].own, c.expected) << c.what;
        ASSERT_EQ(app.budArr.size(), 1u) << c.what;
        EXPECT_EQ(app.budArr.find(id)->ent_value_own, c.expected) << c.what;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(EntryStorageTest, TheThreeAmountsAreKeptApart)
{
    const std::int32_t id =
        addItemToDatabase(app, par401, sub, 0, {zl(1), zl(2), zl(3)}, bill, -1, billDate, false);
    // One zł is 10000 units, so 2 zł and one unit make 20001, and 3 plus -3 makes 0. The single
    // unit, a hundredth of a grosz, shows that nothing is rounded on the way through the database.
    addItemToDatabase(app, par401, sub, 0, {zl(10), Currency::fromUnits(1), zl(-3)}, bill, -1, billDate, false);
    const std::vector<Row> r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].own, zl(11));
    EXPECT_EQ(r[0].del, Currency::fromUnits(20001));
    EXPECT_EQ(r[0].agr, Currency());
    const budArrEntry* e = app.budArr.find(id);
    EXPECT_EQ(e->ent_value_own, zl(11));
    EXPECT_EQ(e->ent_value_del, Currency::fromUnits(20001));
    EXPECT_EQ(e->ent_value_agr, Currency());
}

TEST_F(EntryStorageTest, ANewEntryIsCountedAtOnce)
{
    EXPECT_EQ(getParValue(app, par401, 3, sub, billDate), Currency());  // the sums are now kept for this date
    // Without the query above this test would prove little: the sums it left in memory were taken
    // without this entry, so the answers below are right only if storing brings them up to date.
    const std::int32_t id = store(zl(25), false, 3);
    EXPECT_EQ(getParValue(app, par401, 3, sub, billDate), zl(25));
    // Suffix 0 is another position and stays at zero, while the sums for the subfunction and the
    // function take in suffix 3 as well.
    EXPECT_EQ(getParValue(app, par401, 0, sub, billDate), Currency());
    EXPECT_EQ(getSubFunValue(app, sub, -1, billDate), zl(25));
    EXPECT_EQ(getFunValue(app, fun, -1, billDate), zl(25));

    const budArrEntry* e = app.budArr.find(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ent_bill, bill);
    EXPECT_EQ(e->ent_par, par401.par_id);
    EXPECT_EQ(e->ent_sub, sub.sub_id);
    EXPECT_EQ(e->sub_function, fun.fun_id);
    EXPECT_EQ(e->ent_sufix, 3);
    EXPECT_TRUE(e->ent_outlay);
    EXPECT_EQ(e->bl_date, billDate);
    EXPECT_EQ(e->ent_type, 0);
}

TEST_F(EntryStorageTest, SuffixAndSideMakeTheirOwnRows)
{
    const std::int32_t outlay0 = store(zl(1), false, 0, -1);
    const std::int32_t outlay1 = store(zl(2), false, 1, -1);
    const std::int32_t income0 = store(zl(4), false, 0, 0);
    // Same suffix and side as the first call, so the 8 goes to that row. Outlays then come to 1 +
    // 2 + 8 = 11, income stays at 4, and there are still three rows.
    EXPECT_EQ(store(zl(8), false, 0, -1), outlay0);
    EXPECT_NE(outlay0, outlay1);
    EXPECT_NE(outlay0, income0);
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(getBudValue(app, -1, billDate), zl(11));
    EXPECT_EQ(getBudValue(app, 0, billDate), zl(4));
    // The side is a flag: a row stored with -1 is found again for any non-zero side.
    EXPECT_EQ(app.dataConnection->scalar(QStringLiteral("select ent_outlay from billEntries where ent_id=?"),
                                         {outlay0}).toLong(), -1);
}

TEST_F(EntryStorageTest, ANullStoredAmountCountsAs0)
{
    const std::int32_t id = addEntry(bill, sub.sub_id, par401.par_id, 0, true, zl(5), zl(6), zl(7));
    // In plain SQL, Null + 2 is Null and the new amount would vanish. Counted as 0 it gives 2,
    // while the other columns give 5 + 1 = 6 and 7 + 3 = 10.
    app.dataConnection->execute(QStringLiteral("update billEntries set ent_value_del = Null where ent_id = ?"), {id});
    EXPECT_EQ(addItemToDatabase(app, par401, sub, 0, {zl(1), zl(2), zl(3)}, bill, -1, billDate, false), id);
    EXPECT_TRUE(errors.empty());
    const std::vector<Row> r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].own, zl(6));
    EXPECT_EQ(r[0].del, zl(2));
    EXPECT_EQ(r[0].agr, zl(10));
}

TEST_F(EntryStorageTest, AnEntryOfARozdzialOutsideTheYearsTableLeavesMemoryAlone)
{
    const std::int32_t id = addEntry(bill, 424242, par401.par_id, 0, true, zl(5));
    updateBudArr(app, budget);
    ASSERT_EQ(app.budArr.find(id), nullptr);
    // The subfunction table has no record 424242, so the reload left the entry out. Storing must
    // still find the row and raise it, 5 + 1 = 6, without putting an entry into app.budArr.
    subFunctionRecord stray;
    stray.sub_id = 424242;
    EXPECT_EQ(addItemToDatabase(app, par401, stray, 0, {zl(1), {}, {}}, bill, -1, billDate, false), id);
    EXPECT_EQ(rows()[0].own, zl(6));
    EXPECT_TRUE(app.budArr.empty());
}

// Another copy adds the same position between this copy's find and its add: the unique
// key refuses the second row, and the amounts go to the other copy's row.
TEST_F(EntryStorageTest, ARowAddedByAnotherCopyMeanwhileIsAddedTo)
{
    db::Connection other;
    other.open(db::connectionStringFor(dataPath));
    std::int32_t othersId = 0;
    // The callback runs in that gap. Its row holds 30, so the refused insert of 100 turns into 30
    // + 100 = 130, under the id that the other connection was given.
    const std::int32_t id = addItemToDatabase(
        app, par401, sub, 0, {zl(100), {}, {}}, bill, -1, billDate, false, [&] {
            other.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, "
                                         "ent_outlay, ent_value_own) values (?, ?, ?, 0, -1, ?)"),
                          {bill, sub.sub_id, par401.par_id, zl(30)});
            othersId = std::int32_t(other.lastInsertId());
        });
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(id, othersId);
    const std::vector<Row> r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].own, zl(130));
    ASSERT_NE(app.budArr.find(id), nullptr);
    EXPECT_EQ(app.budArr.find(id)->ent_value_own, zl(130));
    EXPECT_EQ(getParValue(app, par401, 0, sub, billDate), zl(130));
}

TEST_F(EntryStorageTest, AnAmountOutOfRangeIsAnOverflowAndChangesNothing)
{
    answerErrors(errortrap::Next);
    // Five units below the largest 64-bit value, the first amount still fits; ten more would pass
    // the limit by five. The second call must report error 6 and return 0 even though the error is
    // answered with Next.
    const Currency nearMax = Currency::fromUnits(std::numeric_limits<std::int64_t>::max() - 5);
    const std::int32_t id = store(nearMax, false);
    EXPECT_EQ(store(Currency::fromUnits(10), false), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 6);
    EXPECT_EQ(errors[0].procedure, u"Function addItemToDatabase");
    EXPECT_EQ(rows()[0].own, nearMax);
    EXPECT_EQ(app.budArr.find(id)->ent_value_own, nearMax);
}

TEST_F(EntryStorageTest, AFailedWriteReturns0AndLeavesMemoryAlone)
{
    answerErrors(errortrap::LeaveProcedure);
    // No such resolution: the relation to bills refuses the row.
    EXPECT_EQ(addItemToDatabase(app, par401, sub, 0, {zl(1), {}, {}}, bill + 100, -1, billDate, false), 0);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(rows().empty());
    // An entry may reach app.budArr only once the database has taken the row, or the sums would
    // include an amount that is stored nowhere.
    EXPECT_TRUE(app.budArr.empty());
}

// Two copies of the program add entries to one file at full speed, each write on its own;
// the one that waits must never lose its entry to the other's stream of writes.
class TwoWritersTest : public EntryStorageTest {
protected:
    // Each write waits for the disk (on a file in memory the refusals below never come).
    // The engine refuses a busy file without waiting at about one write in several thousand,
    // so a run of this size meets such a refusal now and then and one five times longer in
    // most runs; this size is what the suite's time allows.
    static constexpr int Adds = 1000;

    // Runs writer(copy) in two child processes, each with its own connection; the number of
    // entries that each failed to store.
    std::array<int, 2> inTwoCopies(const std::function<void(int copy)>& writer)
    {
        // An SQLite connection must not be carried across a fork, so the parent closes its own
        // first and each child opens another on the same path.
        app.dataConnection->close();
        std::array<pid_t, 2> pids{};
        for (int copy = 0; copy < 2; ++copy) {
            pids[std::size_t(copy)] = ::fork();
            if (pids[std::size_t(copy)] == 0) {
                int failed = 0;
                try {
                    app.dataConnection = std::make_unique<db::Connection>();
                    app.dataConnection->open(db::connectionStringFor(dataPath));
                    // This dialog is set in the child's own memory and leaves the parent's as it
                    // was. It counts each reported error as a failure and leaves the procedure
                    // that reported it.
                    errortrap::setDialog([&failed](const errortrap::ErrorInfo&) {
                        ++failed;
                        return errortrap::LeaveProcedure;
                    });
                    writer(copy);
                } catch (...) {
                    // An exception has to end here, or the child would carry on with the parent's
                    // tests. 255 is also the most that an exit status can hold, hence the cap
                    // below: 256 would arrive as 0. _exit skips the cleanup that belongs to the
                    // parent.
                    failed = 255;
                }
                ::_exit(std::min(failed, 255));
            }
        }
        // A child ended by a signal leaves its -1 in place, so it cannot pass for a run without
        // failures.
        std::array<int, 2> failures{-1, -1};
        // A hang guard only: a writer that never ends is stopped and counted as failed.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        for (int copy = 0; copy < 2; ++copy) {
            int status = 0;
            // With WNOHANG, waitpid returns 0 while the child is running, which lets the loop look
            // at the guard every 20 ms. Both children share one deadline.
            while (::waitpid(pids[std::size_t(copy)], &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > guard) {
                    ::kill(pids[std::size_t(copy)], SIGKILL);
                    ::waitpid(pids[std::size_t(copy)], &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (WIFEXITED(status))
                failures[std::size_t(copy)] = WEXITSTATUS(status);
        }
        app.dataConnection->open(db::connectionStringFor(dataPath));
        return failures;
    }

    std::int64_t count(const QString& sql) { return app.dataConnection->scalar(sql).toLong(); }
};

TEST_F(TwoWritersTest, DistinctPositionsAreAllStored)
{
    const paragraphRecord second{[&] {
        paragraphRecord p;
        p.par_id = addParagraph(app.tableParagraphs, QStringLiteral("430"), true);
        return p;
    }()};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Only the table needs clearing between runs: the children changed their own copies of
        // app.budArr, never the parent's.
        native(QStringLiteral("delete from billEntries"));
        const std::array<int, 2> failed = inTwoCopies([&](int copy) {
            // Each copy has its own paragraph and uses i as the suffix, so no two calls in a run
            // meet on one position.
            const paragraphRecord& par = copy == 0 ? par401 : second;
            for (int i = 0; i < Adds; ++i)
                addItemToDatabase(app, par, sub, std::int16_t(i), {zl(i + 1), {}, {}}, bill, -1, billDate, false);
        });
        EXPECT_EQ(failed, (std::array<int, 2>{0, 0}));
        // With 1000 adds that is 2000 rows, and the sum below is twice 500500, or 1001000 zł.
        EXPECT_EQ(count(QStringLiteral("select count(*) from billEntries")), 2 * Adds);
        // Every amount as it was given: 1 + 2 + ... + Adds zł for each copy.
        EXPECT_EQ(app.dataConnection->scalar(QStringLiteral("select sum(ent_value_own) from billEntries")).toCurrency(),
                  zl(std::int64_t(Adds) * (Adds + 1)));
    }
}

TEST_F(TwoWritersTest, SamePositionsAddUpExactly)
{
    constexpr int Positions = 10;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        native(QStringLiteral("delete from billEntries"));
        const std::array<int, 2> failed = inTwoCopies([&](int copy) {
            // Amounts this far apart tell whose addition was lost: the total falls short by
            // thousands or by single złoty.
            const Currency amount = copy == 0 ? zl(1000) : zl(1);
            for (int i = 0; i < Adds; ++i)
                addItemToDatabase(app, par401, sub, std::int16_t(i % Positions), {amount, {}, {}}, bill, -1, billDate,
                                  false);
        });
        EXPECT_EQ(failed, (std::array<int, 2>{0, 0}));
        // Each copy adds to each position 1000 / 10 = 100 times, so a row must hold 100 * 1000 +
        // 100 * 1 = 100100 zł. Reading and writing back in separate unprotected steps would lose
        // some of these.
        db::Recordset rs = app.dataConnection->openRecordset(
            QStringLiteral("select ent_sufix, ent_value_own from billEntries order by ent_sufix"));
        int positions = 0;
        for (; !rs.eof(); rs.moveNext(), ++positions)
            EXPECT_EQ(rs.field(1).toCurrency(), zl(1001 * (Adds / Positions))) << "position " << rs.field(0).toLong();
        // The loop checks only the rows it meets; this catches a position with no row or with two.
        EXPECT_EQ(positions, Positions);
    }
}

}  // namespace
