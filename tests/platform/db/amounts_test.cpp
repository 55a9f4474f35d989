/*
 * Each test writes its own SQLite file, opens it through a Connection and compares what statements
 * return with amounts worked out by hand. The files hold amounts as whole ten-thousandths, so a
 * reader that loses track of the column's kind is wrong by a factor of 10,000. Most statements are
 * read both as a scalar and through a Recordset, and the second fixture also prints them in a
 * report. The last tests cover statements that must be refused, and writes into columns of
 * different kinds.
 */
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportFixture.h"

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

// Takes the stored figure, not złoty: units(1234501) is 123.4501 zł.
Value units(std::int64_t u) { return Currency::fromUnits(u); }

// The expected Value also shows the kind of result: units() for an amount, an int64 for a count or
// a comparison, a double for shares, and an empty Value for Null.
struct Case {
    const char* what;
    const char* sql;
    Value expected;
};

// Opens one file as the main database and attaches a second as "other", so a statement can reach
// the table other.remote. The connection is declared after env and is therefore destroyed before
// it.
class AmountColumns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // makeDatabase closes its own handle before returning the path, so the schema and rows are
        // fully written when the connection opens the file.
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
    // The three rows sum to 1234500 + 1 - 250000 = 984501, and side 0 alone to 1234501. "sums
    // added up" adds these two and gives 2219002. In "union" the first arm gives 1234501 and the
    // second 1234500, so even a swap of the two rows would show. The form "[SELECT ...]. AS x" is
    // Jet's notation for a subquery, which SQLite does not parse by itself.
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
        // Holds for the "Null" case too: an aggregate over no rows still returns one row, with
        // Null in it.
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(0).value(), k.expected);
    }
}

// A typed sum reads as złoty in every conversion, as a stored amount does.
TEST_F(AmountColumns, ATypedSumConvertsAsAStoredAmount)
{
    // "again" adds a plain 0 to the sum, which must neither change the figure nor turn it into a
    // bare number.
    Recordset rs = c.openRecordset(u"SELECT Sum(amount) AS total, Sum(amount) + 0 AS again FROM entries WHERE side = 0"_s);
    EXPECT_EQ(rs[u"total"_s].toCurrency(), Currency::fromUnits(1234501));
    EXPECT_DOUBLE_EQ(rs[u"total"_s].toDouble(), 123.4501);
    EXPECT_EQ(rs[u"total"_s].toString(), u"123.4501"_s);
    // The whole złoty of 123.4501, not the stored 1234501.
    EXPECT_EQ(rs[u"total"_s].toLong(), 123);
    EXPECT_EQ(rs[u"again"_s].value(), rs[u"total"_s].value());
    // The same sum with the side bound as a parameter instead of written into the text.
    EXPECT_EQ(c.scalar(u"SELECT Sum(amount) FROM entries WHERE side = ?"_s, {0}).toCurrency(), Currency::fromUnits(1234501));
}

namespace {

// 100 zł and 200 zł beside plain numbers 2 and 5.
const char* const Reckoning =
    "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, v CURRENCY, label VARCHAR(20) COLLATE POLISH);"
    "INSERT INTO t VALUES (1, 2, 1000000, 'a'), (2, 5, 2000000, 'b');";

// The parse result is dereferenced at once, so the text must be a valid amount. It takes a decimal
// point, while the printed column of the cases has a decimal comma.
Value zl(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// jet is compared with both the scalar and the recordset field. The report applies its number
// format to plain numbers as well, so the ratio 1.5 prints as 1,5000, while a text that is no
// number, such as "100 zł", prints unchanged.
struct Reckoned {
    const char* sql;       // its one column is named x
    Value jet;             // what the engine the statements were written for gives
    const char* printed;   // a report's text box bound to x, formatted #,##0.0000
};

// Works on a table of two rows where v is 100 zł and 200 zł and n is 2 and 5, small enough to
// reckon each case by hand.
class AmountReckoning : public ::testing::Test {
protected:
    void SetUp() override { c.openFile(makeDatabase(env.path(u"data.dat"_s), Reckoning)); }

    // The text a report bound to the statement prints for x.
    QString printed(const QString& sql)
    {
        report::Report r;
        // The report works on the fixture's own connection through a pointer. It is local to this
        // method, so the connection outlives it.
        r.dataControl.connection = &c;
        r.dataControl.sql = sql;
        r.detail().height = 300;
        // The box is bound to a column by the name x, which is why the statements call their
        // column x.
        r.detail().addTextBox(u"txtX"_s, 0, 0, 3000, 300, u"x"_s).outputFormat = u"#,##0.0000"_s;
        const auto& pages = r.run();
        // A failed or empty run comes back as text, so the comparison in the test fails with the
        // report's own message in view.
        if (!pages.error.isEmpty() || pages.pages.empty())
            return u"error: "_s + pages.error;
        // All texts of the first page are joined with a bar. The expected strings contain none, so
        // a second row or a stray text would also fail the comparison.
        return reporttest::texts(pages.pages[0]).join(u'|');
    }

    TestEnv env;
    Connection c;
};

}  // namespace

// Amounts are stored in ten-thousandths and reckoned in złoty: every shape of arithmetic,
// comparison and choice gives the figure the engine gives, through every reader.
TEST_F(AmountReckoning, AmountsAreReckonedInZlotyWhereverTheyMeetANumber)
{
    // Plain numbers beside an amount count as złoty: "v > n * 40" compares 100 with 80 and 200
    // with 200, so only the first row is summed. 100 / 3 keeps four decimals, 33.3333; for its
    // negative, Int goes down to -34 and Fix cuts to -33. Round sends the half in 100.125 to the
    // even digit, 100.12. Dividing a sum by a maximum, 300 / 200, leaves the plain number 1.5. In
    // the UNION cases the arm with "id = 0" returns no row, yet it still has a say in how the
    // other arm's value is read.
    const std::vector<Reckoned> cases = {
        {"SELECT Avg(v) AS x FROM t", zl("150"), "150,0000"},
        {"SELECT v * 2 AS x FROM t WHERE id = 1", zl("200"), "200,0000"},
        {"SELECT 2 * v AS x FROM t WHERE id = 1", zl("200"), "200,0000"},
        {"SELECT v / 3 AS x FROM t WHERE id = 1", zl("33.3333"), "33,3333"},
        {"SELECT v * n AS x FROM t WHERE id = 2", zl("1000"), "1 000,0000"},
        {"SELECT Abs(-v) AS x FROM t WHERE id = 1", zl("100"), "100,0000"},
        {"SELECT CCur(v) AS x FROM t WHERE id = 1", zl("100"), "100,0000"},
        {"SELECT CCur(n) AS x FROM t WHERE id = 1", zl("2"), "2,0000"},
        {"SELECT CCur(2.5) AS x FROM t WHERE id = 1", zl("2.5"), "2,5000"},
        {"SELECT Round(v / 3, 2) AS x FROM t WHERE id = 1", zl("33.33"), "33,3300"},
        {"SELECT Round(v + 0.125, 2) AS x FROM t WHERE id = 1", zl("100.12"), "100,1200"},
        {"SELECT Round(v / 3) AS x FROM t WHERE id = 2", zl("67"), "67,0000"},
        {"SELECT Int(-v / 3) AS x FROM t WHERE id = 1", zl("-34"), "-34,0000"},
        {"SELECT Fix(-v / 3) AS x FROM t WHERE id = 1", zl("-33"), "-33,0000"},
        {"SELECT v + 1 AS x FROM t WHERE id = 1", zl("101"), "101,0000"},
        {"SELECT v - 0.5 AS x FROM t WHERE id = 1", zl("99.5"), "99,5000"},
        {"SELECT v - n AS x FROM t WHERE id = 1", zl("98"), "98,0000"},
        {"SELECT -(1 + v) AS x FROM t WHERE id = 1", zl("-101"), "-101,0000"},
        {"SELECT IIf(v < 0, v, 100) AS x FROM t WHERE id = 1", zl("100"), "100,0000"},
        {"SELECT Nz(Null, 5) + v AS x FROM t WHERE id = 1", zl("105"), "105,0000"},
        {"SELECT Coalesce(Null, n) + v AS x FROM t WHERE id = 2", zl("205"), "205,0000"},
        {"SELECT Sum(CASE WHEN v > 150 THEN v ELSE 1 END) AS x FROM t", zl("201"), "201,0000"},
        {"SELECT Sum(CASE id WHEN 1 THEN v END) + 1 AS x FROM t", zl("101"), "101,0000"},
        {"SELECT Sum(v) AS x FROM t WHERE v > 150", zl("200"), "200,0000"},
        {"SELECT Sum(v) AS x FROM t WHERE 150 >= v", zl("100"), "100,0000"},
        {"SELECT Sum(v) AS x FROM t WHERE v > n * 40", zl("100"), "100,0000"},
        {"SELECT Sum(v) AS x FROM t WHERE v BETWEEN 150 AND 250", zl("200"), "200,0000"},
        {"SELECT Sum(v) AS x FROM t WHERE v NOT IN (100, 300)", zl("200"), "200,0000"},
        {"SELECT Sum(v) AS x FROM t WHERE v IN (SELECT n * 100 FROM t)", zl("200"), "200,0000"},
        {"SELECT Sum(v) AS x FROM t HAVING Sum(v) > 250", zl("300"), "300,0000"},
        {"SELECT Sum(a.v) AS x FROM t AS a INNER JOIN t AS b ON a.v = b.v + 100", zl("200"), "200,0000"},
        {"SELECT v AS x FROM t WHERE id = 0 UNION ALL SELECT Count(*) FROM t", zl("2"), "2,0000"},
        {"SELECT n AS x FROM t WHERE id = 0 UNION ALL SELECT v FROM t WHERE id = 1", zl("100"), "100,0000"},
        {"SELECT Sum(v) / Max(v) AS x FROM t", 1.5, "1,5000"},
        {"SELECT Count(*) AS x FROM t WHERE v > (SELECT Avg(v) FROM t)", std::int64_t(1), "1,0000"},
        {"SELECT CLng(v + 0.6) AS x FROM t WHERE id = 1", std::int64_t(101), "101,0000"},
        {"SELECT CStr(v / 8) AS x FROM t WHERE id = 1", "12,5", "12,5000"},
        {"SELECT v & ' zł' AS x FROM t WHERE id = 1", "100 zł", "100 zł"},
        {"SELECT Nz(v, '') AS x FROM t WHERE id = 1", "100", "100,0000"},
        {"SELECT v AS x FROM t WHERE id = 1 UNION ALL SELECT label FROM t WHERE id = 0", "100", "100,0000"},
        // A column the reading cannot follow keeps the engine's reading; the others are still read.
        {"SELECT Sum(v) AS x, (SELECT Count(*) FROM pragma_table_info('t') WHERE name > v) FROM t", zl("300"), "300,0000"},
    };
    for (const Reckoned& k : cases) {
        SCOPED_TRACE(k.sql);
        const QString sql = QString::fromUtf8(k.sql);
        EXPECT_EQ(c.scalar(sql), k.jet);
        Recordset rs = c.openRecordset(sql);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(0).value(), k.jet);
        // The report runs the statement again by itself, which makes it the third reader after the
        // scalar and the recordset.
        EXPECT_EQ(printed(sql), QString::fromUtf8(k.printed));
    }
}

// A shape with no exact reading over amounts is refused with its text, never run on a guess.
TEST_F(AmountReckoning, AShapeWithNoExactReadingIsRefusedNamingIt)
{
    // Multiplying two stored amounts would carry the factor of 10,000 twice, and dividing a number
    // by an amount would carry it inverted. The next shapes pair an amount with a text or a date.
    // printf would receive the stored integer, 1000000 for 100 zł.
    for (const char* sql : {"SELECT v * v AS x FROM t", "SELECT Sum(v) * Max(v) AS x FROM t", "SELECT 2 / v AS x FROM t",
                            "SELECT v + label AS x FROM t", "SELECT Count(*) AS x FROM t WHERE v = 'a'",
                            "SELECT IIf(id = 1, v, Date()) AS x FROM t", "SELECT v AS x FROM t UNION SELECT Date()",
                            "SELECT printf('%d', v) AS x FROM t"}) {
        SCOPED_TRACE(sql);
        try {
            c.scalar(QString::fromUtf8(sql));
            // Reached only when the statement did not throw. The failure is not fatal, so the
            // remaining statements are still tried.
            ADD_FAILURE() << "ran";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), err::TypeMismatch);
            EXPECT_TRUE(e.description().startsWith(u"Instrukcji SQL nie wykonano"_s)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(u"v"_s));
        }
    }
    // A statement that writes: nothing of it is stored.
    EXPECT_THROW(c.execute(u"INSERT INTO t (id, n, v) SELECT 3, 1, v * v FROM t WHERE id = 1"_s), DbError);
    // The two seeded rows are still the only ones.
    EXPECT_EQ(c.scalar(u"SELECT Count(*) FROM t"_s), Value(std::int64_t(2)));
}

// What a statement writes into a column is what the column holds: a number into an amount
// in złoty, an amount into a text as its text, into a number in złoty.
TEST_F(AmountReckoning, AStatementThatWritesStoresWhatTheColumnHolds)
{
    // Row 1 has v = 100 zł and n = 2, so the new row gets n = 100 / 4 = 25, v = 2 + 1 = 3 zł and
    // the label "101".
    c.execute(u"INSERT INTO t (id, n, v, label) SELECT 3, v / 4, n + 1, v + 1 FROM t WHERE id = 1"_s);
    // 100 / 8 is 12.5, and as a text in the label it has a decimal comma: "12,5".
    c.execute(u"INSERT INTO t (id, n, v, label) SELECT 4, 0, 2.5, Nz(v / 8, '') FROM t WHERE id = 1"_s);
    c.execute(u"INSERT INTO t (id, n, v, label) VALUES (5, 0, 7, 'x'), (6, 0, 0.25, 'y')"_s);
    // Only row 2, at 200 zł, lies in the range. SQL works out the right-hand sides from the row as
    // it was, so the label becomes 200 * 2 = "400" and not 402, although v becomes 201.
    c.execute(u"UPDATE t SET v = v + 1, label = v * 2 WHERE v > 150 AND v < 250"_s);
    // Removes row 6 alone, whose 0.25 is a quarter of a złoty. Compared in stored units, 2500
    // would not be below 1.
    c.execute(u"DELETE FROM t WHERE v < 1"_s);
    const struct {
        int id;
        Value v;
        Value n;
        Value label;
    } rows[] = {
        {1, zl("100"), std::int64_t(2), u"a"_s},       {2, zl("201"), std::int64_t(5), u"400"_s},
        {3, zl("3"), std::int64_t(25), u"101"_s},      {4, zl("2.5"), std::int64_t(0), u"12,5"_s},
        {5, zl("7"), std::int64_t(0), u"x"_s},
    };
    // Checked first because the loop looks up only the listed ids and would not notice a row left
    // over.
    EXPECT_EQ(c.scalar(u"SELECT Count(*) FROM t"_s), Value(std::int64_t(std::size(rows))));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        Recordset rs = c.openRecordset(u"SELECT v, n, label FROM t WHERE id = ?"_s, CursorType::ForwardOnly, {r.id});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(0).value(), r.v);
        EXPECT_EQ(rs.field(1).value(), r.n);
        EXPECT_EQ(rs.field(2).value(), r.label);
    }
    // An updatable recordset selects and finds as the statements reckon.
    Recordset rs = c.openRecordset(u"SELECT * FROM t WHERE v > 150"_s, CursorType::Keyset);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[u"id"_s].value(), Value(std::int64_t(2)));
    // Row 2, now 201 zł, is the only one above 150, so one step reaches the end.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    Recordset all = c.openRecordset(u"SELECT * FROM t ORDER BY id"_s, CursorType::Keyset);
    // The criterion is reckoned in złoty as well: 7 finds the row stored as 70000.
    ASSERT_TRUE(all.find(u"v = 7"_s));
    EXPECT_EQ(all[u"id"_s].value(), Value(std::int64_t(5)));
    // A number of złoty past the amounts' range is refused, not wrapped round.
    all.addNew();
    // Times 10,000 neither value fits 64 bits, though -9000000000000000000 does so by itself. The
    // assignment itself must throw, before any update(), and the new record stays open for the
    // values set next.
    for (const Value& far : {Value(std::int64_t(-9000000000000000000)), Value(1e300)})
        EXPECT_EQ(errorNumber([&] { all[u"v"_s] = far; }), err::Overflow);
    // The largest whole number of złoty that fits: times 10,000 it is 9223372036854770000, just
    // under the 64-bit limit of 9223372036854775807. One more would pass it.
    all[u"v"_s] = std::int64_t(922337203685477);
    all[u"id"_s] = 9;
    all.update();
    EXPECT_EQ(c.scalar(u"SELECT v FROM t WHERE id = 9"_s), Value(Currency::fromZloty(922337203685477)));
}
