/*
 * Checks that Jet SQL text, once rewritten by translate(), gives Jet's results on SQLite with the
 * functions from registerFunctions(). The fixture opens a fresh in-memory database for a test;
 * script() sends raw SQLite text to set up tables, while rows(), exec() and value() pass Jet text
 * through the translation first. Results are compared as text, so a whole number (5) and a real
 * one (5.0) are told apart. Text that cannot be translated throws DbError, and an error from
 * SQLite itself becomes a std::runtime_error.
 */
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A bare in-memory SQLite handle with the Jet functions: every test runs Jet text through
// translate() and reads the rows back as text, cells joined by '|', Null as "NULL".
class JetSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        db::jet::registerFunctions(db_);
    }
    void TearDown() override
    {
        sqlite3_close(db_);
        // A clock fixed by a test is not part of the database and would otherwise carry over into
        // the next test.
        Clock::reset();
    }

    // Parameters are bound as text whatever they hold. A prepare error carries the SQL after " in:
    // ", while an error raised during a step is SQLite's message alone, which lets
    // FunctionErrorsUseTheEnginesTexts compare it exactly.
    std::vector<std::string> rows(const std::string& jet, const std::vector<std::string>& params = {})
    {
        const std::string sql = db::jet::translate(QString::fromStdString(jet));
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_) + std::string(" in: ") + sql);
        // SQLite numbers parameters from 1, hence i + 1.
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, int(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> out;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (c > 0)
                    row += '|';
                // sqlite3_column_text returns a null pointer for Null, so Null is written as
                // "NULL" while an empty string stays empty.
                const auto* text = sqlite3_column_text(stmt, c);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            out.push_back(row);
        }
        // Finalized before the result code is looked at, so a failed step does not leave a
        // statement open; sqlite3_close refuses to close a handle that still has one.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return out;
    }

    // Returns the rows changed by the latest INSERT, UPDATE or DELETE. Other statements do not
    // reset SQLite's counter, so use it only for those three.
    int exec(const std::string& jet)
    {
        rows(jet);
        return sqlite3_changes(db_);
    }

    // Goes straight to SQLite without translate(). A failing ASSERT leaves only this function, and
    // the test goes on.
    void script(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_); }

    // Takes whatever may follow SELECT, a FROM clause included, and returns the first row; at(0)
    // throws when there is none.
    std::string value(const std::string& jetExpression) { return rows("SELECT " + jetExpression).at(0); }

    sqlite3* db_ = nullptr;
};

// Puts the rows on one line with spaces between them. Rows that contain spaces run together: "nowy
// a" and "b" become "nowy a b".
std::string joined(const std::vector<std::string>& v)
{
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

TEST_F(JetSql, ExpressionsGiveTheEnginesValues)
{
    struct Case { const char* jet; const char* expected; };
    // DateSerial carries over: month 13 of 2004 is 2005-01-01 (38353), day 0 of March is
    // 2004-02-29 (38046). Weeks start on Sunday and week 1 holds January 1, so January 3, January
    // 4 and December 31 of 2004 give 1, 2 and 53. CLng rounds halves to even (2.5 to 2, 3.5 to 4),
    // while Format takes 2.675 up to 2,68. Int goes down and Fix towards zero: -1.5 gives -2 and
    // -1.
    const Case cases[] = {
        // literals
        {"#2004-01-01#", "37987"},
        {"#1/15/2004#", "38001"},
        {"#2004-01-01 12:00:00#", "37987.5"},
        {"#2004-01-01 06:00 PM#", "37987.75"},
        {"\"it's \"\"quoted\"\"\"", "it's \"quoted\""},
        {"'a''b'", "a'b"},
        {"True & '/' & False", "-1/0"},
        {"[x]", "7"},
        // & joins text; Null is empty unless every operand is Null; numbers as the engine writes them
        {"'a' & Null & 'b'", "ab"},
        {"Null & Null", "NULL"},
        {"'x' & 1+2 & 'y'", "x3y"},
        {"'n=' & 2.5", "n=2,5"},
        {"1 & 2 = '12'", "1"},
        {"Mid('abc' & 'def', 2, 3)", "bcd"},
        // arithmetic
        {"5/2", "2.5"},
        {"10/4*2", "5.0"},
        {"-7/2", "-3.5"},
        {"7\\2", "3"},
        {"1 + 7 \\ 2 * 2", "2"},
        {"7 Mod 3", "1"},
        {"-7 Mod 3", "-1"},
        {"2^3^2", "64.0"},
        {"5 --3", "8"},
        // text functions
        {"Mid('Wydatki', 3)", "datki"},
        {"Mid('zażółć', 2, 3)", "ażó"},
        {"Left('łąka', 2) & Right('łąka', 2)", "łąka"},
        {"Len('gęś') & Len(12345)", "35"},
        {"InStr('Budżet', 'ŻE')", "4"},
        {"InStr(5, 'abcabc', 'b')", "5"},
        {"InStr('abc', 'x')", "0"},
        {"UCase('zażółć gęślą') & LCase('ĄĘ')", "ZAŻÓŁĆ GĘŚLĄąę"},
        {"Trim('  a  ') & '|'", "a|"},
        {"Nz(Null, 5) & Nz(3) & '|' & Nz(Null)", "53|"},
        {"IsNull(Null) & IsNull(0)", "-10"},
        {"IIf(IsNull(Null), 'pusty', 'pełny')", "pusty"},
        // dates
        {"Year(#2004-03-15#) & '-' & Month(#2004-03-15#) & '-' & Day(#2004-03-15#)", "2004-3-15"},
        {"DateSerial(2004, 13, 1)", "38353"},
        {"DateSerial(2004, 3, 0)", "38046"},
        {"DateSerial(4, 1, 1)", "37987"},
        {"DatePart('q', #2004-05-05#) & DatePart('m', #2004-05-05#) & DatePart('d', #2004-05-05#)", "255"},
        {"DatePart('yyyy', #2004-05-05#) & '/' & DatePart('y', #2004-02-01#)", "2004/32"},
        {"DatePart('ww', #2004-01-03#) & DatePart('ww', #2004-01-04#) & DatePart('WW', #2004-12-31#)", "1253"},
        {"DatePart('w', #2004-01-04#)", "1"},
        {"DatePart('h', #2004-01-01 13:45:10#) & ':' & DatePart('n', #2004-01-01 13:45:10#)", "13:45"},
        {"Format(#2004-01-05#, 'yyyy-mm-dd')", "2004-01-05"},
        {"Format(#2004-01-05 08:07:06#, 'dd/mm/yy hh:nn:ss')", "05-01-04 08:07:06"},
        {"Format(1234.5, '#,##0.00')", "1 234,50"},
        {"Format(2.675, '0.00') & ' ' & Format(0.5, '0%') & ' ' & Format(7, '00')", "2,68 50% 07"},
        {"' [' & Format(#2004-02-01#,'yyyy-mm-dd') & '] ' & 'U/1'", " [2004-02-01] U/1"},
        // conversions
        {"CLng(2.5) & CLng(3.5) & CLng(-2.5)", "24-2"},
        {"CInt('12,6')", "13"},
        {"Int(-1.5) & Fix(-1.5) & Int(7)", "-2-17"},
        {"Val('12.5abc') & '|' & Val(' 1 2 3') & '|' & Val('x') & '|' & Val('&H1F')", "12,5|123|0|31"},
        {"CStr(1.5) & CStr(12)", "1,512"},
        {"CDbl('2,25')", "2.25"},
        {"CCur(1.23456)", "1.2346"},
        {"Abs(-3)", "3"},
    };
    // One row, so that a case yields one result, with a column x for the [x] case to read.
    script("CREATE TABLE one (x INTEGER); INSERT INTO one VALUES (7);");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(rows(std::string("SELECT ") + c.jet + " FROM one").at(0), c.expected);
    }
}

// The day as the reports write it gives what the general pattern reader gives, for days
// before the epoch, with a time of day, far years and whole numbers alike.
TEST_F(JetSql, IsoDayFormatAgreesWithTheGeneralPatternReader)
{
    // The column has no type, so SQLite stores whole and fractional numbers as they are written,
    // without converting either.
    script("CREATE TABLE days (x);");
    std::string insert = "INSERT INTO days VALUES (0), (1), (-1), (-0.5), (-1.5), (0.999999999), (-0.0000000001), "
                         "(38353), (38353.75), (-657434), (2958465.99), (-700000), (3000000)";
    // The fixed seed gives the same 300 days on each run, and unsigned arithmetic wraps in a
    // defined way.
    std::uint32_t seed = 99;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The shift leaves 24 bits, so the cast cannot turn negative and the day lies between 0
        // and 2999999. One value in three is a whole day; the others get a fraction in
        // thousandths.
        const double day = double(std::int32_t(seed >> 8) % 3000000) + (i % 3 == 0 ? 0.0 : (seed % 1000) / 1000.0);
        // Odd rounds give days after the epoch, even rounds days before it.
        insert += ", (" + std::to_string(i % 2 ? day : -day) + ")";
    }
    script((insert + ";").c_str());
    const auto now = rows("SELECT Format(x, 'yyyy-mm-dd') FROM days");
    // 13 values written out and 300 generated; a smaller number would mean that rows were lost.
    ASSERT_EQ(now.size(), 313u);
    // Splitting the pattern in two avoids the exact text 'yyyy-mm-dd', so these rows take the
    // general route and serve as the reference.
    EXPECT_EQ(now, rows("SELECT Format(x, 'yyyy-mm-') & Format(x, 'dd') FROM days"));
    EXPECT_EQ(now.at(0), "1899-12-30");
    // Row 4 is -1.5, which belongs to day -2: the day is the floor of the number, not the number
    // cut towards zero.
    EXPECT_EQ(now.at(4), "1899-12-28");
}

TEST_F(JetSql, FunctionErrorsUseTheEnginesTexts)
{
    struct Case { const char* jet; const char* message; };
    // CLng stops at 2147483647 and CInt at 32767, so both numbers overflow. Mid counts characters
    // from 1, which makes a start of 0 an invalid argument.
    const Case cases[] = {
        {"CLng(3000000000)", "Przepełnienie"},
        {"CInt(40000)", "Przepełnienie"},
        {"CStr(Null)", "Nieprawidłowe użycie wartości Null"},
        {"CLng('abc')", "Niezgodność typów"},
        {"Mid('abc', 0)", "Nieprawidłowe wywołanie procedury lub nieprawidłowy argument"},
        {"7 \\ 0", "Dzielenie przez zero"},
        {"DatePart('x', 1)", "Nieprawidłowe wywołanie procedury lub nieprawidłowy argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        try {
            value(c.jet);
            // Does not throw, so a missing error is recorded and the loop goes on to the next
            // case.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(JetSql, UnreadableTextIsASyntaxError)
{
    // Quotes, brackets and dates left open, a February 30, a derived table without its closing
    // "].", and an & with nothing on its right. All must be refused by translate() itself, before
    // SQLite sees any text.
    for (const char* bad : {"SELECT 'abc", "SELECT \"abc", "SELECT [abc FROM t", "SELECT #2004-01-01",
                            "SELECT #2004-02-30#", "SELECT [SELECT a FROM t. AS x", "SELECT 1 & FROM t"}) {
        SCOPED_TRACE(bad);
        try {
            db::jet::translate(QString::fromUtf8(bad));
            ADD_FAILURE() << "translated";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::Syntax);
        }
    }
}

TEST_F(JetSql, ValuesStayInParametersAndOtherTextIsUntouched)
{
    // A bound value is not read as Jet text: the quote in a'b and the date marks in #1# come back
    // as they went in.
    EXPECT_EQ(rows("SELECT ? & '-' & ?", {"a'b", "#1#"}).at(0), "a'b-#1#");
    const QString alter = QStringLiteral("ALTER TABLE t ALTER COLUMN c TEXT(6)");
    // Text without anything to rewrite must come out identical, including a form such as ALTER
    // COLUMN that SQLite's grammar does not take here.
    EXPECT_EQ(db::jet::translate(alter), alter.toStdString());
    EXPECT_EQ(db::jet::translate(u"SELECT a FROM t WHERE b = ?"), "SELECT a FROM t WHERE b = ?");
}

TEST_F(JetSql, PolishNamesBracketsAndLetterCaseOfTables)
{
    script("CREATE TABLE tblEntrySzczegóły (id INTEGER PRIMARY KEY, [Kwota własne] CURRENCY);"
           "INSERT INTO tblEntrySzczegóły VALUES (1, NULL), (2, 50000);"
           "CREATE TABLE TempSpent (sp_sessionId INTEGER); INSERT INTO TempSpent VALUES (1), (2);"
           "CREATE TABLE UserFormats (frt_id INTEGER); INSERT INTO UserFormats VALUES (3);");
    // SQLite does not accept a table name before the column in SET, so the translation has to drop
    // it there. Only row 1 is Null, hence one change.
    EXPECT_EQ(exec("UPDATE tblEntrySzczegóły SET tblEntrySzczegóły.[Kwota własne] = 0 "
                   "WHERE (((tblEntrySzczegóły.[Kwota własne]) Is Null));"),
              1);
    // One pair of brackets around table and column together has to be read as two names, not as
    // one name with a dot in it.
    EXPECT_EQ(joined(rows("SELECT [tblEntrySzczegóły.Kwota własne] FROM tblEntrySzczegóły ORDER BY id")), "0 50000");
    EXPECT_EQ(exec("delete from tempspent where sp_sessionid=1"), 1);
    EXPECT_EQ(joined(rows("select * from tempSpent")), "2");
    EXPECT_EQ(joined(rows("select * from userformats order by frt_id desc")), "3");
}

TEST_F(JetSql, DeleteNamesTheTableOfTheRows)
{
    // Rebuilt for each case, because the deletes change it. The rows of selectedItems are in a
    // known order, so the posId values left show which of them went, even though 10 appears three
    // times.
    const char* fixture =
        "DROP TABLE IF EXISTS bills; DROP TABLE IF EXISTS selectedItems;"
        "CREATE TABLE bills (bl_id INTEGER PRIMARY KEY, bl_budget INTEGER);"
        "INSERT INTO bills VALUES (10, 1), (11, 1), (20, 2);"
        "CREATE TABLE selectedItems (posId INTEGER, SessionId INTEGER, tabId INTEGER);"
        "INSERT INTO selectedItems VALUES (10, 5, 8), (11, 5, 8), (20, 5, 8), (10, 6, 8), (10, 5, 3);";
    struct Case { const char* jet; int deleted; const char* left; };
    // In the first joined case session 5, tab 8 and budget 1 pick items 10 and 11. In the last,
    // the rows go from s, the table named after DELETE, although bills comes first in the join.
    const Case cases[] = {
        {"DELETE selectedItems.* From selectedItems WHERE (((selectedItems.tabId)=3));", 1, "10 11 20 10"},
        {"delete * from selectedItems where SessionId=6", 1, "10 11 20 10"},
        {"DELETE FROM selectedItems", 5, ""},
        {" DELETE selectedItems.* FROM selectedItems INNER JOIN bills ON selectedItems.posId = bills.bl_id "
         "WHERE (((selectedItems.tabId)=8) AND ((selectedItems.SessionId)=5) AND ((bills.bl_budget)=1));",
         2, "20 10 10"},
        {"DELETE s.* FROM bills AS b INNER JOIN selectedItems AS s ON b.bl_id = s.posId WHERE b.bl_budget=2", 1,
         "10 11 10 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        script(fixture);
        // The returned count and the remaining rows are both checked, so deleting the right number
        // of wrong rows is caught too.
        EXPECT_EQ(exec(c.jet), c.deleted);
        EXPECT_EQ(joined(rows("SELECT posId FROM selectedItems ORDER BY rowid")), c.left);
    }
}

TEST_F(JetSql, UpdateOverAJoinChangesTheNamedTable)
{
    script("CREATE TABLE selectedItems (posId INTEGER, SessionId INTEGER, tabId INTEGER);"
           "CREATE TABLE billEntries (ent_bill INTEGER, ent_par INTEGER);"
           "CREATE TABLE paragraphs2 (par_id INTEGER PRIMARY KEY, par_outlays BIT, par_coef REAL, par_desc TEXT);"
           "INSERT INTO selectedItems VALUES (1, 5, 8), (2, 6, 8);"
           "INSERT INTO billEntries VALUES (1, 100), (1, 101), (2, 102);"
           "INSERT INTO paragraphs2 VALUES (100, 0, 0, 'a'), (101, -1, 0, 'b'), (102, 0, 0, 'c'), (103, 0, 0, 'd');"
           "CREATE TABLE master (symbol INTEGER, description TEXT);"
           "INSERT INTO master VALUES (100, 'nowy a'), (102, 'nowy c');");
    // Session 5 selects bill 1, which has paragraphs 100 and 101; 101 is an outlay (-1), so 100
    // alone is changed. The table being updated stands last in the nested join.
    EXPECT_EQ(exec("UPDATE (selectedItems INNER JOIN billEntries ON selectedItems.posId = billEntries.ent_bill) "
                   "INNER JOIN paragraphs2 ON billEntries.ent_par = paragraphs2.par_id SET paragraphs2.par_coef = 0.07  "
                   "WHERE (((selectedItems.tabId)=8) AND ((selectedItems.SessionId)=5) AND ((paragraphs2.par_outlays)=0) "
                   "and par_id=100);"),
              1);
    EXPECT_EQ(joined(rows("SELECT par_coef FROM paragraphs2 ORDER BY par_id")), "0.07 0.0 0.0 0.0");

    // The new value read from the joined table.
    EXPECT_EQ(exec("UPDATE paragraphs2 AS p INNER JOIN master ON p.par_id = master.symbol SET p.par_desc = master.description"), 2);
    EXPECT_EQ(joined(rows("SELECT par_desc FROM paragraphs2 ORDER BY par_id")), "nowy a b nowy c d");

    // Through an outer join the rows the join reaches are changed.
    EXPECT_EQ(exec("UPDATE paragraphs2 LEFT JOIN master ON paragraphs2.par_id = master.symbol "
                   "SET paragraphs2.par_coef = -1 WHERE master.symbol Is Null"),
              2);
    EXPECT_EQ(joined(rows("SELECT par_coef FROM paragraphs2 ORDER BY par_id")), "0.07 -1.0 0.0 -1.0");

    // SQLite changes one table per UPDATE, so SET on columns of two tables is refused instead of
    // being carried out in part.
    EXPECT_THROW(db::jet::translate(u"UPDATE a INNER JOIN b ON a.x = b.x SET a.c = 1, b.d = 2"), db::DbError);
}

TEST_F(JetSql, DerivedTablesAndAliasesOfTheSelectList)
{
    script("CREATE TABLE items (itm_par INTEGER, itm_bill INTEGER, itm_value REAL);"
           "INSERT INTO items VALUES (1, 10, 2), (1, 10, 3), (2, 11, 4);"
           "CREATE TABLE bills (bl_id INTEGER, bl_date DATETIME); INSERT INTO bills VALUES (10, 37987), (11, 38500);");
    // Jet writes a derived table as [SELECT ...]. with a closing bracket and dot. Bill 10 is dated
    // 2004-01-01 and passes the date limit, bill 11 falls in 2005, so only paragraph 1 remains
    // with 2 + 3 = 5.0.
    EXPECT_EQ(joined(rows("SELECT tab.itm_par, tab.s FROM [SELECT items.itm_par, Sum(items.itm_value) AS s FROM items "
                          "WHERE items.itm_bill In (select bl_id from bills where bl_date<=#2004-06-30#) "
                          "GROUP BY items.itm_par]. AS tab;")),
              "1|5.0");
    // The same form inside nested parentheses and a join: the item of bill 11 has paragraph 2,
    // which matches 11 - 9.
    EXPECT_EQ(joined(rows("SELECT p.itm_par FROM (([SELECT itm_par FROM items WHERE ((itm_bill)=11)]. AS p "
                          "inner JOIN bills ON p.itm_par = bills.bl_id - 9))")),
              "2");
    // One expression of the list uses another's alias.
    EXPECT_EQ(joined(rows("SELECT [itm_value]/10 AS [percent], [percent]*100 AS [value], itm_par & '-' & [value] AS label "
                          "FROM items WHERE itm_par = 2")),
              "0.4|40.0|2-40");
}

TEST_F(JetSql, TopBecomesALimit)
{
    script("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (3), (1), (2);");
    EXPECT_EQ(joined(rows("SELECT TOP 2 a FROM t ORDER BY a DESC;")), "3 2");
    // TOP inside the sub-query must limit that sub-query alone. DISTINCTROW is unknown to SQLite
    // and must not reach it.
    EXPECT_EQ(joined(rows("SELECT DISTINCTROW a, (SELECT TOP 1 b.a FROM t AS b ORDER BY b.a) AS m FROM t WHERE a = 3")),
              "3|1");
    // SQLite allows ORDER BY and LIMIT only after the last part of a UNION, while here they belong
    // to the first: it gives its smallest row, 1, and the second part adds 3.
    EXPECT_EQ(joined(rows("SELECT TOP 1 a FROM t ORDER BY a UNION ALL SELECT a FROM t WHERE a = 3")), "1 3");
}

TEST_F(JetSql, LikeTakesTheProvidersWildcardsWithoutCase)
{
    script("CREATE TABLE p (name VARCHAR(50) COLLATE POLISH);"
           "INSERT INTO p VALUES ('BackColor'), ('fontsize'), ('ForeColor'), ('łódź'), ('a*b'), ('Ąb1'), ('ab2'), (NULL);");
    struct Case { const char* where; const char* names; };
    // The wildcards are % and _, so * matches only itself. Ranges follow the Polish alphabet: Ą
    // lies within [a-c], and [!a-f] leaves łódź alone. An accented letter is a letter of its own,
    // so łódź passes Not Like '%o%'. The Null row matches neither Like nor Not Like.
    const Case cases[] = {
        {"name like '%color'", "BackColor ForeColor"},
        {"name like '%color' or name like 'font%'", "BackColor fontsize ForeColor"},
        {"name Like 'ŁÓ%'", "łódź"},
        {"name Like 'a*b'", "a*b"},
        {"name Like 'a*'", ""},
        {"name Like '[a-c]%'", "BackColor a*b Ąb1 ab2"},
        {"name Like '[!a-f]%'", "łódź"},
        {"name Like '_b_'", "Ąb1 ab2"},
        {"name Like '%[0-9]'", "Ąb1 ab2"},
        {"name Not Like '%o%'", "łódź a*b Ąb1 ab2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(joined(rows(std::string("SELECT name FROM p WHERE ") + c.where + " ORDER BY rowid")), c.names);
    }
    // A pattern given as a parameter is known only when the statement runs, so its wildcards and
    // letter case must be handled then, not during translation.
    EXPECT_EQ(joined(rows("SELECT name FROM p WHERE name like ? ORDER BY rowid", {"%Ó%"})), "łódź");
}

TEST_F(JetSql, TextColumnsCompareAndSortInPolish)
{
    script("CREATE TABLE u (name VARCHAR(20) COLLATE POLISH);");
    // Accented letters come directly after their base letter, as in a ą b. SQLite's default byte
    // order would put them after z.
    const std::string alphabet = "a ą b c ć d e ę f g h i j k l ł m n ń o ó p q r s ś t u v w x y z ź ż";
    // The letters go in out of order and with some capitals, so the sort must ignore case; LCase
    // only evens out the printed result.
    for (const char* s : {"ż", "Z", "ł", "ą", "A", "ź", "L", "ó", "ę", "ś", "ń", "ć", "b", "c", "d", "e", "f", "g",
                          "h", "i", "j", "k", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y"})
        rows(std::string("INSERT INTO u VALUES ('") + s + "')");
    EXPECT_EQ(joined(rows("SELECT LCase(name) FROM u ORDER BY name")), alphabet);

    script("DELETE FROM u; INSERT INTO u VALUES ('ąbc'), ('abc'), ('Ąbc d');");
    // Case is ignored but accents are not: 'ĄBC' finds ąbc and not abc. The IN list below uses the
    // column's collation as well.
    EXPECT_EQ(joined(rows("SELECT name FROM u WHERE name='ĄBC'")), "ąbc");
    EXPECT_EQ(joined(rows("SELECT name FROM u WHERE name IN ('ABC', 'x')")), "abc");
}

TEST_F(JetSql, SumIsExactForAMillionLargeAmounts)
{
    // A million amounts near 10^10 zł (10^14 units): the first half positive, the second
    // negative; a running 64-bit sum overflows half way, the total is 3,500,000 units.
    script("CREATE TABLE e (v CURRENCY);"
           "INSERT INTO e WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000) "
           "SELECT CASE WHEN i <= 500000 THEN 100000000000000 - i ELSE 7 - (100000000000000 - (i - 500000)) END FROM c;");
    // Each positive amount pairs with a negative one to leave 7 units, and 500,000 pairs make
    // 3,500,000. The partial sum reaches about 5·10^19, above the 64-bit limit of about 9.2·10^18,
    // and a double of that size no longer holds single units.
    EXPECT_EQ(value("Sum(v) FROM e"), "3500000");
    try {
        // Here the total itself does not fit in 64 bits, so it must be reported as an overflow and
        // not returned wrapped or rounded.
        value("Sum(v) FROM e WHERE v > 0");
        ADD_FAILURE() << "no overflow";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Przepełnienie");
    }
    // A sum over no rows is Null, not 0.
    EXPECT_EQ(value("Sum(v) FROM e WHERE v IS NULL"), "NULL");
    EXPECT_EQ(value("Sum(x) FROM (SELECT 1 AS x UNION ALL SELECT 0.5 UNION ALL SELECT NULL)"), "1.5");
    // The frame holds two rows, so when 4 comes in 1 has to be taken out again: 1, 1 + 2, 2 + 4.
    // This needs a Sum that can also remove a value.
    EXPECT_EQ(joined(rows("SELECT Sum(x) OVER (ORDER BY x ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) "
                          "FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 4)")),
              "1 3 6");
}

TEST_F(JetSql, TodayAndNowComeFromTheProgramsClock)
{
    // 18:00 is three quarters of a day, so Now() gives .75 on top of the day number that Date()
    // returns.
    Clock::setFixed(QDateTime(QDate(2004, 1, 1), QTime(18, 0)));
    EXPECT_EQ(value("Date()"), "37987");
    EXPECT_EQ(value("Now()"), "37987.75");
    EXPECT_EQ(value("date('2004-01-02')"), "2004-01-02");  // SQLite's own date() keeps its arguments
}

TEST_F(JetSql, AggregatesOfTheEngine)
{
    script("CREATE TABLE s (g INTEGER, v REAL); INSERT INTO s VALUES (1, 2), (1, 4), (1, 9), (2, NULL), (2, 5);");
    // Var is the sample variance: 2, 4 and 9 have mean 5 and squares 9 + 1 + 16 = 26, divided by 2
    // gives 13. Group 2 has one value that is not Null, too few for a variance. First returns its
    // row's Null as it is and does not skip to the 5.
    EXPECT_EQ(joined(rows("SELECT g, Var(v), First(v), Last(v) FROM s GROUP BY g ORDER BY g")),
              "1|13.0|2.0|9.0 2|NULL|NULL|5.0");
}

// The report of execution per period: DatePart in the list and GROUP BY, IIf over an
// IsNull of a sum, and [schedules.sch_date] reaching the outer row from the sub-query.
TEST_F(JetSql, ScheduleReportByPeriod)
{
    script("CREATE TABLE bills (bl_id INTEGER PRIMARY KEY, bl_budget INTEGER, bl_date DATETIME);"
           "CREATE TABLE schedules (sch_bill INTEGER, sch_date DATETIME, sch_value CURRENCY, sch_outlay BIT);"
           "INSERT INTO bills VALUES (1, 7, 37990), (2, 7, 38100), (3, 8, 37990);"
           "INSERT INTO schedules VALUES (1, 37990, 10000, -1), (1, 38020, 20000, 0), (2, 38030, 5000, -1),"
           " (3, 37990, 999, -1);");
    // The sub-query calls its table s, so [schedules.sch_date] can only mean the outer row, while
    // plain [sch_date] is the inner one. If both were read as the inner column, the month test
    // would always hold and each period would show the whole total.
    const std::string q =
        "SELECT DatePart('m',[sch_date]) AS period, (SELECT IIf(isnull(Sum(s.sch_value)),0,(Sum(s.sch_value))) AS sch_value "
        "FROM bills AS b INNER JOIN schedules AS s ON b.bl_id = s.sch_bill WHERE (((s.sch_outlay)=-1) AND "
        "((DatePart('m',[sch_date]))=(DatePart('m',[schedules.sch_date]))) AND ((b.bl_budget)=7) AND "
        "((b.bl_date)>=#2004-01-01# And (b.bl_date)<=#2004-12-31#))) AS outlays FROM bills INNER JOIN schedules "
        "ON bills.bl_id = schedules.sch_bill Where (((bills.bl_budget) = 7) And ((bills.bl_date) >= #2004-01-01# "
        "And  (bills.bl_date) <= #2004-12-31#)) GROUP BY DatePart('m',[sch_date]);";
    // January has the 10000 outlay of bill 1; the 999 belongs to budget 8. February has 5000 from
    // bill 2, as the 20000 is not marked as an outlay.
    EXPECT_EQ(joined(rows(q)), "1|10000 2|5000");
}

}  // namespace
