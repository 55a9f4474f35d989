#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "DbFixture.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace db;
using namespace Qt::StringLiterals;

namespace {

// 123.45 zł, 0.0001 zł and -25 zł, on two sides; a view sums them by side.
const char* const Schema =
    "CREATE TABLE entries (id INTEGER PRIMARY KEY, side INTEGER, amount CURRENCY, share DOUBLE,"
    " label VARCHAR(20) COLLATE POLISH);"
    "INSERT INTO entries VALUES (1, 0, 1234500, 0.25, 'a'), (2, 0, 1, 0.5, 'b'), (3, -1, -250000, 0.25, 'c');"
    "CREATE VIEW sideTotals AS SELECT side, Sum(amount) AS total, Max(amount) AS largest FROM entries GROUP BY side;";

Value units(std::int64_t u) { return Currency::fromUnits(u); }

struct Case {
    const char* what;
    const char* sql;
    Value expected;
};

class AmountColumns : public ::testing::Test {
protected:
    void SetUp() override
    {
        c.openFile(makeDatabase(env.path(u"data.dat"_s), Schema));
        c.attach(makeDatabase(env.path(u"other.dat"_s), "CREATE TABLE remote (amount CURRENCY); INSERT INTO remote VALUES (5000);"),
                 u"other"_s, true);
    }

    TestEnv env;
    Connection c;
};

}  // namespace

// Every reader of a result column gets an amount as one, whatever the aggregate or the
// nesting that carries it, and a number stays a number.
TEST_F(AmountColumns, AggregatesAndNestingsOfAmountsComeBackAsAmounts)
{
    const std::vector<Case> cases = {
        {"Sum", "SELECT Sum(amount) FROM entries", units(984501)},
        {"Min", "SELECT Min(amount) FROM entries", units(-250000)},
        {"Max", "SELECT Max(amount) FROM entries", units(1234500)},
        {"First", "SELECT First(amount) FROM entries", units(1234500)},
        {"Last", "SELECT Last(amount) FROM entries", units(-250000)},
        {"plain reference", "SELECT amount FROM entries WHERE id = 2", units(1)},
        {"bracketed names", "SELECT Sum([entries].[amount]) FROM entries", units(984501)},
        {"Sum over a subquery", "SELECT Sum(x.amount) FROM (SELECT amount FROM entries WHERE side = 0) AS x", units(1234501)},
        {"Sum inside a subquery", "SELECT x.total FROM [SELECT Sum(amount) AS total FROM entries]. AS x", units(984501)},
        {"scalar subquery", "SELECT (SELECT Sum(amount) FROM entries WHERE side = -1)", units(-250000)},
        {"correlated subquery", "SELECT (SELECT Sum(i.amount) FROM entries AS i WHERE i.side = e.side) FROM entries AS e WHERE e.id = 1",
         units(1234501)},
        {"through a view", "SELECT total FROM sideTotals WHERE side = 0", units(1234501)},
        {"Sum over a view", "SELECT Sum(total) FROM sideTotals", units(984501)},
        {"Max over a view", "SELECT Max(largest) FROM sideTotals", units(1234500)},
        {"every column of a subquery", "SELECT * FROM (SELECT Sum(amount) AS s FROM entries)", units(984501)},
        {"union", "SELECT Sum(amount) FROM entries WHERE side = 0 UNION ALL SELECT Max(amount) FROM entries", units(1234501)},
        {"attached file", "SELECT Sum(r.amount) FROM other.remote AS r", units(5000)},
        {"WITH table", "WITH t AS (SELECT Sum(amount) AS s FROM entries) SELECT s FROM t", units(984501)},
        {"sums added up", "SELECT Nz(Sum(amount), 0) + Sum(IIf(side = 0, amount, 0)) FROM entries", units(2219002)},
        {"CASE without ELSE", "SELECT Sum(CASE WHEN side = -1 THEN amount END) FROM entries", units(-250000)},
        {"negated", "SELECT -Sum(amount) FROM entries", units(-984501)},
        {"Null", "SELECT Sum(amount) FROM entries WHERE id = 99", Value()},
        {"Sum of a number", "SELECT Sum(share) FROM entries", 1.0},
        {"Sum of ids", "SELECT Sum(id) FROM entries", std::int64_t(6)},
        {"Count", "SELECT Count(*) FROM entries WHERE amount > 0", std::int64_t(2)},
        {"Sum of ones", "SELECT Sum(IIf(amount > 0, 1, 0)) FROM entries", std::int64_t(2)},
        {"Max of a text", "SELECT Max(label) FROM entries", "c"},
        {"an amount compared", "SELECT Sum(amount) > 0 FROM entries", std::int64_t(1)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString sql = QString::fromUtf8(k.sql);
        EXPECT_EQ(c.scalar(sql), k.expected);
        Recordset rs = c.openRecordset(sql);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(0).value(), k.expected);
    }
}

// A typed sum reads as złoty in every conversion, as a stored amount does.
TEST_F(AmountColumns, ATypedSumConvertsAsAStoredAmount)
{
    Recordset rs = c.openRecordset(u"SELECT Sum(amount) AS total, Sum(amount) + 0 AS again FROM entries WHERE side = 0"_s);
    EXPECT_EQ(rs[u"total"_s].toCurrency(), Currency::fromUnits(1234501));
    EXPECT_DOUBLE_EQ(rs[u"total"_s].toDouble(), 123.4501);
    EXPECT_EQ(rs[u"total"_s].toString(), u"123.4501"_s);
    EXPECT_EQ(rs[u"total"_s].toLong(), 123);
    EXPECT_EQ(rs[u"again"_s].value(), rs[u"total"_s].value());
    EXPECT_EQ(c.scalar(u"SELECT Sum(amount) FROM entries WHERE side = ?"_s, {0}).toCurrency(), Currency::fromUnits(1234501));
}
