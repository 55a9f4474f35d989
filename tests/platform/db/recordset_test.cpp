#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include "DbFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sqlite3.h>

using namespace db;
using namespace Qt::StringLiterals;

namespace {

const char* const Schema =
    "CREATE TABLE entries (ent_id INTEGER PRIMARY KEY AUTOINCREMENT, ent_value CURRENCY NOT NULL DEFAULT 0,"
    " ent_date DATETIME, ent_outlay BIT NOT NULL DEFAULT 0, ent_name VARCHAR(50) COLLATE POLISH,"
    " ent_memo LONGTEXT COLLATE POLISH, ent_coef DOUBLE);"
    "CREATE TABLE properties (prop_id INTEGER, prop_name VARCHAR(50) COLLATE POLISH,"
    " prop_value VARCHAR(255) COLLATE POLISH);"
    "INSERT INTO properties VALUES (1, 'CompactInterval', '20');"
    "INSERT INTO properties VALUES (2, 'NumberOfRunsSinceLastCompact', '3');"
    "INSERT INTO properties VALUES (NULL, 'DatabaseVersion', '0');"
    "CREATE TABLE userformats (frt_id INTEGER PRIMARY KEY AUTOINCREMENT, frt_name VARCHAR(50) COLLATE POLISH NOT NULL,"
    " frt_isDefault BIT NOT NULL DEFAULT 0, frt_Format VARCHAR(50) COLLATE POLISH);";

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override { c.openFile(makeDatabase(env.path(u"data.dat"_s), Schema)); }
    TestEnv env;
    Connection c;
};

}  // namespace

TEST_F(RecordsetTest, ForwardOnlyReadsAmountsDatesFlagsAndNulls)
{
    const JetDate noon(JetDate::fromIso(u"2004-03-01").days() + 0.5);
    c.execute(u"INSERT INTO entries (ent_value, ent_date, ent_outlay, ent_name, ent_memo) VALUES (?, ?, ?, ?, ?)"_s,
              {Currency::fromUnits(-1234567), noon, true, u"Łódź"_s, nullptr});
    c.execute(u"INSERT INTO entries (ent_name) VALUES (?)"_s, {u"drugi"_s});

    Recordset rs = c.openRecordset(u"SELECT * FROM entries ORDER BY ent_id"_s);
    Field value = rs.field(u"ENT_VALUE"_s), date = rs["ent_date"], outlay = rs["Ent_Outlay"], name = rs["ent_name"],
          memo = rs["ent_memo"];
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(value.value().type(), Value::Type::Currency);
    EXPECT_EQ(value.toCurrency(), Currency::fromUnits(-1234567));
    EXPECT_DOUBLE_EQ(value.toDouble(), -123.4567);
    EXPECT_EQ(value.toString(), u"-123.4567"_s);
    EXPECT_EQ(date.value().type(), Value::Type::Date);
    EXPECT_EQ(date.toDate(), noon);
    EXPECT_EQ(date.toDate().toDateTime(), QDateTime(QDate(2004, 3, 1), QTime(12, 0)));
    EXPECT_EQ(outlay.value(), Value(true));
    EXPECT_EQ(outlay.toLong(), -1);
    EXPECT_EQ(name.toString(), u"Łódź"_s);
    EXPECT_TRUE(memo.isNull());
    EXPECT_TRUE(memo.value().isNull());
    EXPECT_EQ(memo.toString(), QString());

    rs.moveNext();
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(value.toCurrency(), Currency());  // the column's default
    EXPECT_FALSE(outlay.toBool());
    EXPECT_TRUE(date.isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorNumber([&] { name.toString(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.moveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.field(u"no_such_column"_s); }), err::NoSuchField);

    rs.moveFirst();
    EXPECT_EQ(name.toString(), u"Łódź"_s);
    // Flags are stored as -1, never 1.
    EXPECT_EQ(c.scalar(u"SELECT ent_outlay + 0 FROM entries WHERE ent_name = ?"_s, {u"Łódź"_s}).toLong(), -1);
}

TEST_F(RecordsetTest, ExpressionsOverAmountsReadAsAmounts)
{
    for (std::int64_t units : {125000, -5, 1})
        c.execute(u"INSERT INTO entries (ent_value) VALUES (?)"_s, {Currency::fromUnits(units)});
    Recordset rs = c.openRecordset(u"SELECT Sum(ent_value) AS total, Max(ent_value) AS top FROM entries"_s);
    EXPECT_EQ(rs["total"].toCurrency(), Currency::fromUnits(124996));
    EXPECT_EQ(rs["top"].toCurrency(), Currency::fromZloty(12) + Currency::fromUnits(5000));
    EXPECT_EQ(c.scalar(u"SELECT ent_value FROM entries WHERE ent_value < ?"_s, {Currency()}).toCurrency(),
              Currency::fromUnits(-5));
}

TEST_F(RecordsetTest, SameQueryOpenTwiceAtOnceReadsIndependently)
{
    for (int i = 1; i <= 3; ++i)
        c.execute(u"INSERT INTO entries (ent_name) VALUES (?)"_s, {QString::number(i)});
    const QString sql = u"SELECT ent_name FROM entries WHERE ent_id >= ? ORDER BY ent_id"_s;
    QStringList pairs;
    for (Recordset outer = c.openRecordset(sql, CursorType::ForwardOnly, {1}); !outer.eof(); outer.moveNext()) {
        for (Recordset inner = c.openRecordset(sql, CursorType::ForwardOnly, {outer["ent_name"].toLong()}); !inner.eof();
             inner.moveNext())
            pairs << outer["ent_name"].toString() + inner["ent_name"].toString();
    }
    EXPECT_EQ(pairs, (QStringList{u"11"_s, u"12"_s, u"13"_s, u"22"_s, u"23"_s, u"33"_s}));
}

TEST_F(RecordsetTest, RecordsetOutlivingItsConnectionIsClosed)
{
    c.execute(u"INSERT INTO entries (ent_name) VALUES ('a')"_s);
    Recordset rs = c.openRecordset(u"SELECT ent_name FROM entries"_s);
    Field name = rs["ent_name"];
    c.close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_THROW(name.toString(), DbError);
}

TEST_F(RecordsetTest, AddNewReadsBackTheAutoNumberAndTheDefaults)
{
    Recordset rs = c.openRecordset(u"select * from userformats"_s, CursorType::Keyset);
    EXPECT_TRUE(rs.eof());
    rs.addNew();
    rs["frt_name"] = u"Standardowy"_s;
    rs["frt_Format"] = u"# ### ##0.00;- # ### ##0.00;0.00"_s;
    rs["frt_isDefault"] = true;
    rs.update();
    EXPECT_EQ(rs["frt_id"].toLong(), 1);
    EXPECT_EQ(c.lastInsertId(), 1);
    rs.addNew();
    rs["frt_name"] = u"Bez groszy"_s;
    rs.update();
    EXPECT_EQ(rs["frt_id"].toLong(), 2);
    EXPECT_EQ(rs["frt_isDefault"].value(), Value(false));
    EXPECT_TRUE(rs["frt_Format"].isNull());
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    EXPECT_EQ(c.scalar(u"SELECT frt_name FROM userformats WHERE frt_isDefault = -1"_s).toString(), u"Standardowy"_s);
}

TEST_F(RecordsetTest, RequiredFieldLeftEmptyFailsAndCanBeCancelled)
{
    Recordset rs = c.openRecordset(u"select * from userformats"_s, CursorType::Keyset);
    rs.addNew();
    rs["frt_Format"] = u"0"_s;
    EXPECT_EQ(errorNumber([&] { rs.update(); }), err::Required);
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(c.scalar(u"SELECT count(*) FROM userformats"_s).toLong(), 0);
    // A value the column cannot hold fails where it is assigned.
    Recordset entries = c.openRecordset(u"select * from entries"_s, CursorType::Keyset);
    entries.addNew();
    EXPECT_EQ(errorNumber([&] { entries["ent_value"] = u"dużo"_s; }), err::TypeMismatch);
    entries["ent_value"] = 12.5;  // a number given in zł
    entries.update();
    EXPECT_EQ(entries["ent_value"].toCurrency(), Currency::fromUnits(125000));
}

TEST_F(RecordsetTest, FindMovesToTheMatchingRowAndEditsIt)
{
    Recordset rs = c.openRecordset(u"select * from properties"_s, CursorType::Keyset);
    EXPECT_EQ(rs.recordCount(), 3);
    ASSERT_TRUE(rs.find(u"prop_name='DatabaseVersion'"_s));
    EXPECT_EQ(rs["prop_value"].toString(), u"0"_s);
    rs["prop_value"] = u"38"_s;
    rs.update();
    EXPECT_EQ(rs["prop_value"].toString(), u"38"_s);
    // Find looks from the current row on, not back.
    EXPECT_FALSE(rs.find(u"prop_id=1"_s));
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_TRUE(rs.find(u"prop_id=?"_s, {2}));
    EXPECT_EQ(rs["prop_name"].toString(), u"NumberOfRunsSinceLastCompact"_s);
    EXPECT_FALSE(rs.find(u"prop_name=?"_s, {u"x' OR 'a'='a"_s}));
    EXPECT_EQ(c.scalar(u"SELECT prop_value FROM properties WHERE prop_name = ?"_s, {u"DatabaseVersion"_s}).toString(),
              u"38"_s);
}

TEST_F(RecordsetTest, EditingThenMovingStoresTheRow)
{
    Recordset rs =
        c.openRecordset(u"select * from properties where prop_name='NumberOfRunsSinceLastCompact'"_s, CursorType::Keyset);
    ASSERT_EQ(rs.recordCount(), 1);
    rs["prop_value"] = QString::number(rs["prop_value"].toLong() + 7);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(c.scalar(u"SELECT prop_value FROM properties WHERE prop_id = 2"_s).toString(), u"10"_s);
}

TEST_F(RecordsetTest, DeleteInALoopRemovesEveryRow)
{
    Recordset rs = c.openRecordset(u"select * from properties where prop_id is not null"_s, CursorType::Keyset);
    int deleted = 0;
    for (; !rs.eof(); rs.moveNext(), ++deleted)
        rs.deleteCurrent();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(c.scalar(u"SELECT count(*) FROM properties"_s).toLong(), 1);
}

TEST_F(RecordsetTest, KeysetNeedsOneBaseTable)
{
    for (const QString& sql : {u"select * from properties, userformats"_s, u"select count(*) from properties group by prop_name"_s,
                               u"select distinct prop_name from properties"_s})
        EXPECT_EQ(errorNumber([&] { c.openRecordset(sql, CursorType::Keyset); }), err::NotUpdatable) << sql.toStdString();
    Recordset read = c.openRecordset(u"select * from properties"_s);
    EXPECT_EQ(errorNumber([&] { read.addNew(); }), err::NotUpdatable);
}

// Amounts up to 10^10 zł over a million rows must sum exactly. The amounts are signed and
// random so that every partial sum stays inside 64 bits; the reference is a 128-bit sum.
TEST_F(RecordsetTest, SumOfAMillionAmountsIsExactToTheGrosz)
{
    constexpr int Rows = 1'000'000;
    constexpr std::int64_t MaxUnits = 10'000'000'000LL * Currency::Scale;
    std::mt19937_64 random(20040101);
    std::uniform_int_distribution<std::int64_t> amount(-MaxUnits, MaxUnits);
    __int128 expected = 0;
    c.beginTrans();
    for (int i = 0; i < Rows; ++i) {
        const std::int64_t units = amount(random);
        expected += units;
        ASSERT_LE(expected, __int128(INT64_MAX));
        ASSERT_GE(expected, __int128(INT64_MIN));
        c.execute(u"INSERT INTO entries (ent_value) VALUES (?)"_s, {Currency::fromUnits(units)});
    }
    c.commitTrans();
    Recordset rs = c.openRecordset(u"SELECT Sum(ent_value) AS total FROM entries"_s);
    EXPECT_EQ(rs["total"].toCurrency().units(), std::int64_t(expected));
}

namespace {

// Entry rows of the delivered data file: billEntries with its defaults, AUTOINCREMENT id,
// unique position index and relation to bills.
class EntryRecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c.openFile(env.copyDelivered(u"data.dat"_s));
        c.execute(u"INSERT INTO budgets (bud_name, bud_year) VALUES ('Budżet', 2026)"_s);
        c.execute(u"INSERT INTO bills (bl_budget, bl_number) VALUES (?, 'I/1/2026')"_s, {c.lastInsertId()});
        bill = c.lastInsertId();
    }

    Recordset entriesOfBill() { return c.openRecordset(u"SELECT * FROM billEntries WHERE ent_bill=?"_s, CursorType::Keyset, {bill}); }

    // Adds one row with the given fields assigned and returns its id as the recordset read it back.
    static std::int64_t add(Recordset& rs, const std::vector<std::pair<QString, Value>>& fields)
    {
        rs.addNew();
        for (const auto& [name, value] : fields)
            rs[name] = value;
        rs.update();
        return rs[u"ent_id"_s].toLong();
    }

    TestEnv env;
    Connection c;
    std::int64_t bill = 0;
};

}  // namespace

// The statements of the write path are kept from row to row; every row must still read back
// its own id, its defaults and what the engine stored, whichever fields were assigned.
TEST_F(EntryRecordsetTest, RowsAddedReadBackTheirIdsAndDefaults)
{
    Recordset rs = entriesOfBill();
    ASSERT_TRUE(rs.eof());
    const std::int64_t first = add(rs, {{u"ent_bill"_s, bill}, {u"ent_par"_s, 4210}, {u"ent_sub"_s, 75011},
                                        {u"ent_value_own"_s, Currency::fromZloty(1500)}});
    EXPECT_GT(first, 0);
    EXPECT_EQ(first, c.lastInsertId());
    EXPECT_EQ(rs[u"ent_sufix"_s].value(), Value(0));
    EXPECT_EQ(rs[u"ent_outlay"_s].value(), Value(false));
    EXPECT_EQ(rs[u"ent_value_del"_s].value(), Value(Currency()));
    EXPECT_EQ(rs[u"ent_value_agr"_s].value(), Value(Currency()));
    EXPECT_EQ(rs[u"ent_type"_s].value(), Value(0));

    // Other fields: an explicit Null is stored as Null, not as the default; text goes in as
    // a number where the column holds numbers.
    EXPECT_EQ(add(rs, {{u"ent_bill"_s, bill}, {u"ent_par"_s, u"4300"_s}, {u"ent_sub"_s, 75011}, {u"ent_outlay"_s, true},
                       {u"ent_value_del"_s, Value()}}),
              first + 1);
    EXPECT_EQ(rs[u"ent_par"_s].value(), Value(4300));
    EXPECT_EQ(rs[u"ent_outlay"_s].value(), Value(true));
    EXPECT_TRUE(rs[u"ent_value_del"_s].isNull());
    EXPECT_EQ(rs[u"ent_value_own"_s].value(), Value(Currency()));

    // The first set of fields again, with other values.
    EXPECT_EQ(add(rs, {{u"ent_bill"_s, bill}, {u"ent_par"_s, 4210}, {u"ent_sub"_s, 75023}, {u"ent_value_own"_s, 7.5}}),
              first + 2);
    EXPECT_EQ(rs[u"ent_sub"_s].toLong(), 75023);
    EXPECT_EQ(rs[u"ent_value_own"_s].toCurrency(), Currency::fromUnits(75000));
    EXPECT_EQ(rs[u"ent_outlay"_s].value(), Value(false));
    EXPECT_EQ(rs[u"ent_value_del"_s].value(), Value(Currency()));

    // Errors come as before, and a failed row leaves the next one unharmed.
    struct Failure {
        std::vector<std::pair<QString, Value>> fields;
        int number;
    };
    const std::vector<Failure> failures = {
        {{{u"ent_bill"_s, bill}, {u"ent_par"_s, 4210}, {u"ent_sub"_s, 75011}}, err::Duplicate},
        {{{u"ent_par"_s, 4210}, {u"ent_sub"_s, 75095}}, err::Required},
        {{{u"ent_bill"_s, bill + 1000}, {u"ent_par"_s, 4210}, {u"ent_sub"_s, 75095}}, err::RelatedRecord},
    };
    for (const Failure& f : failures) {
        EXPECT_EQ(errorNumber([&] { add(rs, f.fields); }), f.number);
        rs.cancelUpdate();
    }
    const std::int64_t fourth = add(rs, {{u"ent_bill"_s, bill}, {u"ent_par"_s, 4210}, {u"ent_sub"_s, 75095}});
    EXPECT_GT(fourth, first + 2);
    EXPECT_EQ(rs.recordCount(), 4);

    // What the recordset read back is what a fresh query reads.
    Recordset stored = c.openRecordset(
        u"SELECT ent_id, ent_par, ent_sub, ent_outlay, ent_value_own, ent_value_del, ent_type FROM billEntries ORDER BY ent_id"_s);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), stored.moveNext()) {
        ASSERT_FALSE(stored.eof());
        for (const QString& name : stored.fieldNames())
            EXPECT_EQ(rs[name].value(), stored[name].value()) << name.toStdString() << " of " << rs[u"ent_id"_s].toLong();
    }
    EXPECT_TRUE(stored.eof());
}

TEST_F(EntryRecordsetTest, EditsOfAddedRowsAreStored)
{
    Recordset rs = entriesOfBill();
    const std::int64_t first = add(rs, {{u"ent_bill"_s, bill}, {u"ent_par"_s, 4210}, {u"ent_sub"_s, 75011}});
    add(rs, {{u"ent_bill"_s, bill}, {u"ent_par"_s, 4300}, {u"ent_sub"_s, 75011}});
    int i = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
        rs[u"ent_value_agr"_s] = Currency::fromZloty(100 + i);
        if (i == 0) {
            rs.update();
            rs[u"ent_type"_s] = 2;  // another set of fields on the same row
        }
    }
    EXPECT_EQ(c.scalar(u"SELECT Sum(ent_value_agr) FROM billEntries"_s).toCurrency(), Currency::fromZloty(201));
    EXPECT_EQ(c.scalar(u"SELECT ent_type FROM billEntries WHERE ent_id=?"_s, {first}).toLong(), 2);

    // A row deleted behind the recordset's back cannot be updated.
    rs.moveFirst();
    c.execute(u"DELETE FROM billEntries WHERE ent_id=?"_s, {first});
    rs[u"ent_value_agr"_s] = Currency::fromZloty(5);
    EXPECT_EQ(errorNumber([&] { rs.update(); }), err::NoCurrentRecord);
    rs.cancelUpdate();
}

// A column dropped from the middle of the table while the recordset is open: the rows read
// back after it must not shift into the wrong fields.
TEST_F(EntryRecordsetTest, RowsReadBackRightAfterTheTableChanged)
{
    Recordset rs = entriesOfBill();
    add(rs, {{u"ent_bill"_s, bill}, {u"ent_par"_s, 4210}, {u"ent_sub"_s, 75011}});
    ASSERT_EQ(sqlite3_exec(c.handle(), "ALTER TABLE billEntries DROP COLUMN ent_value_del", nullptr, nullptr, nullptr), SQLITE_OK);
    add(rs, {{u"ent_bill"_s, bill}, {u"ent_par"_s, 4300}, {u"ent_sub"_s, 75011}, {u"ent_value_agr"_s, Currency::fromZloty(7)}});
    EXPECT_EQ(rs[u"ent_par"_s].toLong(), 4300);
    EXPECT_TRUE(rs[u"ent_value_del"_s].isNull());
    EXPECT_EQ(rs[u"ent_value_agr"_s].toCurrency(), Currency::fromZloty(7));
    EXPECT_EQ(rs[u"ent_type"_s].value(), Value(0));
    // Closing the connection lets go of the recordset's statements.
    c.close();
    EXPECT_FALSE(rs.isOpen());
}

// On Linux a removed file stays writable through its old inode: the loss is reported by
// Update, or inside a transaction by the commit, never as a success.
TEST_F(EntryRecordsetTest, UpdateToARemovedFileIsALostConnection)
{
    Recordset rs = entriesOfBill();
    c.beginTrans();
    add(rs, {{u"ent_bill"_s, bill}});
    ASSERT_TRUE(QFile::remove(c.path()));
    // The engine may refuse the row at once or take it into the removed file; either way the
    // commit must not report success.
    if (const int refused = errorNumber([&] { add(rs, {{u"ent_bill"_s, bill}}); })) {
        EXPECT_EQ(refused, err::DiskOrNetwork);
        rs.cancelUpdate();
    }
    EXPECT_EQ(errorNumber([&] { c.commitTrans(); }), err::DiskOrNetwork);
    c.rollbackTrans();
    rs.addNew();
    rs[u"ent_bill"_s] = bill;
    EXPECT_EQ(errorNumber([&] { rs.update(); }), err::DiskOrNetwork);
    rs.cancelUpdate();
}

TEST_F(EntryRecordsetTest, FirstRowOfATransactionToARemovedFileIsALostConnection)
{
    Recordset rs = entriesOfBill();
    c.beginTrans();
    ASSERT_TRUE(QFile::remove(c.path()));
    EXPECT_EQ(errorNumber([&] { add(rs, {{u"ent_bill"_s, bill}}); }), err::DiskOrNetwork);
    rs.cancelUpdate();
    EXPECT_EQ(errorNumber([&] { c.commitTrans(); }), err::DiskOrNetwork);
    c.rollbackTrans();
}

namespace {

// Every field of the recordset's current row against the row as a fresh query reads it.
void expectAsStored(Connection& c, Recordset& rs, const QString& table, const std::string& what)
{
    const std::int64_t id = rs.field(0).toLong();
    Recordset stored = c.openRecordset(u"SELECT * FROM "_s + table + u" WHERE rowid=?"_s, CursorType::ForwardOnly, {id});
    ASSERT_FALSE(stored.eof()) << what;
    ASSERT_EQ(stored.fieldCount(), rs.fieldCount()) << what;
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_EQ(rs.field(i).value(), stored.field(i).value()) << what << ": " << rs.field(i).name().toStdString();
}

}  // namespace

// Rows added one after another with every kind of value in every kind of column, each field
// left to its default or assigned: what the recordset holds after Update is what is stored.
TEST(RecordsetWritePath, AddedRowsHoldWhatIsStoredForEveryKindOfColumn)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(u"data.dat"_s),
                            "CREATE TABLE kinds (k_id INTEGER PRIMARY KEY AUTOINCREMENT, k_small SMALLINT DEFAULT 0,"
                            " k_long INTEGER DEFAULT -5, k_flag BIT NOT NULL DEFAULT 0, k_amount CURRENCY DEFAULT 0,"
                            " k_date DATETIME DEFAULT 36526, k_double DOUBLE DEFAULT 1.5, k_single FLOAT,"
                            " k_text VARCHAR(50) COLLATE POLISH DEFAULT 'brak', k_memo LONGTEXT COLLATE POLISH,"
                            " k_numeric NUMERIC DEFAULT '12', k_any, k_blob BLOB DEFAULT x'00ff');"));
    const std::vector<Value> values = {Value(),
                                       7,
                                       std::int64_t(-9'000'000'000'000'000'000LL),
                                       -3.0,
                                       2.5,
                                       -0.0,
                                       1e18,
                                       1e300,
                                       u"12"_s,
                                       u"2.50"_s,
                                       u"Łódź"_s,
                                       QString(),
                                       QByteArray("\x01\x02", 2),
                                       Currency::fromUnits(-12345),
                                       JetDate::fromIso(u"2026-12-31"),
                                       JetDate(JetDate::fromIso(u"2026-12-31").days() + 0.25),
                                       true,
                                       false};
    Recordset rs = c.openRecordset(u"SELECT * FROM kinds"_s, CursorType::Keyset);
    const QStringList fields = rs.fieldNames();
    int added = 0;
    c.beginTrans();
    for (int f = 1; f < fields.size(); ++f) {
        for (std::size_t v = 0; v < values.size(); ++v) {
            rs.addNew();
            // Some values a column cannot take fail at the assignment; the row then keeps the default.
            errorNumber([&] { rs[fields[f]] = values[v]; });
            // Half of the rows assign a second field too, so that sets of fields alternate.
            if (v % 2)
                rs[u"k_small"_s] = int(v);
            if (errorNumber([&] { rs.update(); }) != 0) {
                rs.cancelUpdate();  // a Null into the required flag
                continue;
            }
            ++added;
            expectAsStored(c, rs, u"kinds"_s, fields[f].toStdString() + " = value " + std::to_string(v));
        }
    }
    c.commitTrans();
    EXPECT_EQ(rs.recordCount(), added);
    EXPECT_GT(added, 150);
}

// Triggers, defaults worked out at each insert and the rules of strict tables decide what is
// stored beyond the values given: the recordset must show the stored row, also for a trigger
// made while it is open.
// A number in zł beyond the amounts' range is refused as an overflow, never stored wrapped
// around; the largest whole amount goes in exactly.
TEST(RecordsetWritePath, AnAmountBeyondTheRangeIsAnOverflow)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(u"data.dat"_s), "CREATE TABLE a (a_id INTEGER PRIMARY KEY, a_amount CURRENCY);"));
    constexpr std::int64_t MaxZloty = std::numeric_limits<std::int64_t>::max() / Currency::Scale;
    const struct {
        Value value;
        int error;
    } cases[] = {
        {Value(std::int64_t(-9'000'000'000'000'000'000LL)), err::Overflow},
        {Value(std::numeric_limits<std::int64_t>::min()), err::Overflow},
        {Value(MaxZloty + 1), err::Overflow},
        {Value(1e18), err::Overflow},
        {Value(std::numeric_limits<double>::infinity()), err::Overflow},
        {Value(MaxZloty), 0},
        {Value(-MaxZloty), 0},
    };
    Recordset rs = c.openRecordset(u"SELECT * FROM a"_s, CursorType::Keyset);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value.toString().toStdString());
        rs.addNew();
        EXPECT_EQ(errorNumber([&] { rs[u"a_amount"_s] = k.value; }), k.error);
        rs.update();
        if (k.error == 0)
            EXPECT_EQ(rs[u"a_amount"_s].toCurrency(), Currency::fromZloty(k.value.toLong()));
        else
            EXPECT_TRUE(rs[u"a_amount"_s].isNull());
    }
}

TEST(RecordsetWritePath, AddedRowsShowWhatTriggersComputedDefaultsAndStrictTablesMade)
{
    TestEnv env;
    Connection c;
    c.openFile(makeDatabase(env.path(u"data.dat"_s),
                            "CREATE TABLE stamped (s_id INTEGER PRIMARY KEY, s_value INTEGER DEFAULT 0,"
                            " s_random INTEGER DEFAULT (random()), s_note VARCHAR(20));"
                            "CREATE TABLE plain (p_id INTEGER PRIMARY KEY AUTOINCREMENT, p_value INTEGER DEFAULT 0,"
                            " p_note VARCHAR(20) DEFAULT 'nowy');"));
    Recordset stamped = c.openRecordset(u"SELECT * FROM stamped"_s, CursorType::Keyset);
    for (int i = 0; i < 3; ++i) {
        stamped.addNew();
        stamped[u"s_value"_s] = i;
        stamped.update();
        expectAsStored(c, stamped, u"stamped"_s, "computed default, row " + std::to_string(i));
    }

    Recordset plain = c.openRecordset(u"SELECT * FROM plain"_s, CursorType::Keyset);
    auto addPlain = [&](int value) {
        plain.addNew();
        plain[u"p_value"_s] = value;
        plain.update();
    };
    addPlain(1);
    addPlain(2);
    EXPECT_EQ(plain[u"p_note"_s].toString(), u"nowy"_s);
    ASSERT_EQ(sqlite3_exec(c.handle(),
                           "CREATE TRIGGER plainNoted AFTER INSERT ON plain BEGIN"
                           " UPDATE plain SET p_note = 'z wyzwalacza ' || NEW.p_value WHERE p_id = NEW.p_id; END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (int value : {3, 4}) {
        addPlain(value);
        EXPECT_EQ(plain[u"p_note"_s].toString(), u"z wyzwalacza "_s + QString::number(value));
        expectAsStored(c, plain, u"plain"_s, "trigger, value " + std::to_string(value));
    }
    // Back to a plain table: the rows are known again without the trigger.
    ASSERT_EQ(sqlite3_exec(c.handle(), "DROP TRIGGER plainNoted", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int value : {5, 6}) {
        addPlain(value);
        EXPECT_EQ(plain[u"p_note"_s].toString(), u"nowy"_s);
        expectAsStored(c, plain, u"plain"_s, "no trigger, value " + std::to_string(value));
    }

    // A strict table keeps a whole real in an ANY column as a real.
    ASSERT_EQ(sqlite3_exec(c.handle(), "CREATE TABLE loose (l_id INTEGER PRIMARY KEY, l_any ANY, l_note TEXT DEFAULT 'x') STRICT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Recordset loose = c.openRecordset(u"SELECT * FROM loose"_s, CursorType::Keyset);
    for (const Value& v : {Value(2.0), Value(3), Value(4.0), Value(u"5"_s)}) {
        loose.addNew();
        loose[u"l_any"_s] = v;
        loose.update();
        expectAsStored(c, loose, u"loose"_s, "strict, " + loose[u"l_any"_s].toString().toStdString());
    }
}

TEST_F(RecordsetTest, AnySetFlagIsStoredAsMinusOneAndAnEmptyTextAsNull)
{
    const std::pair<std::int64_t, std::int64_t> flags[] = {{0, 0}, {1, -1}, {-1, -1}, {2, -1}, {-32768, -1}};
    for (const auto& [given, stored] : flags) {
        c.execute(u"INSERT INTO entries (ent_outlay, ent_name, ent_memo) VALUES (?, ?, ?)"_s,
                  {int(flag(given)), QString::number(given), textOrNull(QString())});
        EXPECT_EQ(c.scalar(u"SELECT ent_outlay + 0 FROM entries WHERE ent_name = ?"_s, {QString::number(given)}).toLong(),
                  stored)
            << given;
    }
    EXPECT_EQ(c.scalar(u"SELECT Count(*) FROM entries WHERE ent_memo IS NULL"_s).toLong(), 5);
    c.execute(u"INSERT INTO entries (ent_name, ent_memo) VALUES (?, ?)"_s, {u"z opisem"_s, textOrNull(u"opis"_s)});
    EXPECT_EQ(c.scalar(u"SELECT ent_memo FROM entries WHERE ent_name = ?"_s, {u"z opisem"_s}).toString(), u"opis"_s);
}
