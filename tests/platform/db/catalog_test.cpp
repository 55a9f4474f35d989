/*
 * Table structure is changed through Catalog on a small SQLite file, then read back both through
 * Catalog and with plain SQL. Three linked tables, budgets, tasks and items, let the tests see
 * whether rows, indexes, relations and the id counter survive when a column is added, altered or
 * dropped. Failures are compared by the data layer's error number, where 0 means that nothing was
 * thrown.
 */
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include "DbFixture.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace db;
using namespace Qt::StringLiterals;

namespace {

// Both relations cascade, so losing the rows of tasks would also empty items, and the counts of
// items reveal it. Task 3 is inserted and deleted to leave the AUTOINCREMENT counter at 3 with
// only ids 1 and 2 in use. One index name has a blank and a Polish letter, the other equals the
// name of its column.
const char* const Schema =
    "CREATE TABLE budgets (bud_id INTEGER PRIMARY KEY AUTOINCREMENT, bud_name VARCHAR(100) COLLATE POLISH NOT NULL);"
    "CREATE TABLE tasks (tsk_id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " tsk_budget INTEGER NOT NULL REFERENCES budgets (bud_id) ON DELETE CASCADE,"
    " tsk_name VARCHAR(255) COLLATE POLISH NOT NULL, tsk_symbol VARCHAR(50) COLLATE POLISH);"
    "CREATE INDEX \"Zadania budżetu\" ON tasks (tsk_budget);"
    "CREATE INDEX tsk_symbol ON tasks (tsk_symbol);"
    "CREATE TABLE items (itm_lev1 INTEGER NOT NULL REFERENCES tasks (tsk_id) ON DELETE CASCADE, itm_value CURRENCY);"
    "INSERT INTO budgets VALUES (1, 'Budżet 2004');"
    "INSERT INTO tasks VALUES (1, 1, 'Drogi', 'D1'), (2, 1, 'Szkoły', NULL), (3, 1, 'Usunięte', NULL);"
    "DELETE FROM tasks WHERE tsk_id = 3;"
    "INSERT INTO items VALUES (1, 100000), (2, 250000);";

// A column is required and has no default unless the caller says otherwise. The default is given
// as expression text, so u"''" means an empty string while nullopt means no default at all.
// Auto-increment is set afterwards on the result.
ColumnDef col(const QString& name, ColumnType type, int size = 0, bool nullable = false,
              std::optional<QString> defaultValue = std::nullopt)
{
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.size = size;
    c.nullable = nullable;
    c.defaultValue = std::move(defaultValue);
    return c;
}

// The catalog is built from c, so c must be declared before it. This happens before SetUp opens
// the file, and each test therefore uses a catalog whose connection was opened later.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override { c.openFile(makeDatabase(env.path(u"data.dat"_s), Schema)); }
    std::int64_t count(const QString& sql) { return c.scalar(sql).toLong(); }
    TestEnv env;
    Connection c;
    Catalog catalog{c};
};

}  // namespace

TEST_F(CatalogTest, ColumnSqlPerJetType)
{
    struct Case {
        ColumnDef column;
        const char16_t* sql;
    };
    ColumnDef autoId = col(u"frt_id"_s, ColumnType::Long);
    autoId.autoIncrement = true;
    // Defaults are turned into the stored form: True becomes -1, 12.5 as currency becomes 125000
    // ten-thousandths, and the double-quoted "it's" becomes 'it''s' with its apostrophe doubled.
    // The size appears only for Text, and the text types also carry the POLISH collation.
    const Case cases[] = {
        {autoId, u"INTEGER PRIMARY KEY AUTOINCREMENT"},
        {col(u"a"_s, ColumnType::Long), u"INTEGER NOT NULL"},
        {col(u"a"_s, ColumnType::Integer, 0, true), u"SMALLINT"},
        {col(u"a"_s, ColumnType::Byte), u"TINYINT NOT NULL"},
        {col(u"a"_s, ColumnType::Text, 50), u"VARCHAR(50) COLLATE POLISH NOT NULL"},
        {col(u"a"_s, ColumnType::Memo, 0, true), u"LONGTEXT COLLATE POLISH"},
        {col(u"a"_s, ColumnType::YesNo, 0, false, u"False"_s), u"BIT NOT NULL DEFAULT 0"},
        {col(u"a"_s, ColumnType::YesNo, 0, false, u"True"_s), u"BIT NOT NULL DEFAULT -1"},
        {col(u"a"_s, ColumnType::Date, 0, true), u"DATETIME"},
        {col(u"a"_s, ColumnType::Double, 0, false, u"0"_s), u"DOUBLE NOT NULL DEFAULT 0"},
        {col(u"a"_s, ColumnType::Single, 0, true), u"FLOAT"},
        {col(u"a"_s, ColumnType::Currency, 0, false, u"12.5"_s), u"CURRENCY NOT NULL DEFAULT 125000"},
        {col(u"a"_s, ColumnType::LongBinary, 0, true), u"LONGBLOB"},
        {col(u"a"_s, ColumnType::Text, 200, true, u"''"_s), u"VARCHAR(200) COLLATE POLISH DEFAULT ''"},
        {col(u"a"_s, ColumnType::Text, 20, true, u"\"it's\""_s), u"VARCHAR(20) COLLATE POLISH DEFAULT 'it''s'"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Catalog::columnSql(k.column), QString::fromUtf16(k.sql));
    // A default that runs on into further SQL raises a syntax error and is not copied into the
    // column definition.
    EXPECT_EQ(errorNumber([] { Catalog::columnSql(col(u"a"_s, ColumnType::Long, 0, true, u"1); DROP TABLE budgets; --"_s)); }),
              err::Syntax);
}

TEST_F(CatalogTest, CreatedTableReadsBackAsDefined)
{
    ColumnDef id = col(u"frt_id"_s, ColumnType::Long);
    id.autoIncrement = true;
    // After the name and the columns come the primary key columns, then the further indexes.
    TableDef formats{u"UserFormats"_s,
                     {id, col(u"frt_name"_s, ColumnType::Text, 50), col(u"frt_isDefault"_s, ColumnType::YesNo, 0, false, u"False"_s),
                      col(u"frt_Format"_s, ColumnType::Text, 50, true)},
                     {u"frt_id"_s},
                     {}};
    catalog.createTable(formats);
    // The key spans two columns, so a symbol may occur once for each value of parp_outlay.
    TableDef przych{u"paragraphsPrzych"_s,
                    {col(u"parp_symbol"_s, ColumnType::Text, 3), col(u"parp_outlay"_s, ColumnType::YesNo),
                     col(u"parp_value"_s, ColumnType::Currency, 0, true, u"0"_s), col(u"parp_date"_s, ColumnType::Date, 0, true)},
                    {u"parp_symbol"_s, u"parp_outlay"_s},
                    {IndexDef{u"Paragrafy przychodów"_s, {u"parp_symbol"_s}, false}}};
    catalog.createTable(przych);

    // Tables are listed in the order of their creation. The sqlite_sequence table, which SQLite
    // adds by itself for AUTOINCREMENT, must not appear.
    EXPECT_EQ(catalog.tables(), (QStringList{u"budgets"_s, u"tasks"_s, u"items"_s, u"UserFormats"_s, u"paragraphsPrzych"_s}));
    EXPECT_TRUE(catalog.tableExists(u"UserFormats"_s));
    // Table names are matched with regard to case, unlike column names, which column() finds in
    // any case.
    EXPECT_FALSE(catalog.tableExists(u"userformats"_s));
    // The key is listed first, as PrimaryKey, though no index was defined under that name. The
    // same holds for UserFormats, whose integer key is the rowid and has no index of its own in
    // SQLite.
    EXPECT_EQ(catalog.indexes(u"paragraphsPrzych"_s), (QStringList{u"PrimaryKey"_s, u"Paragrafy przychodów"_s}));
    EXPECT_EQ(catalog.indexes(u"UserFormats"_s), QStringList{u"PrimaryKey"_s});

    for (const TableDef& def : {formats, przych}) {
        const auto read = catalog.columns(def.name);
        // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
        ASSERT_EQ(read.size(), def.columns.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            const ColumnDef& want = def.columns[i];
            EXPECT_EQ(read[i].name, want.name);
            EXPECT_EQ(read[i].type, want.type) << want.name.toStdString();
            EXPECT_EQ(read[i].size, want.size) << want.name.toStdString();
            EXPECT_EQ(read[i].nullable, want.nullable) << want.name.toStdString();
            EXPECT_EQ(read[i].autoIncrement, want.autoIncrement) << want.name.toStdString();
            // The default has to come back in the form it was given: "False" is written to the
            // schema as 0 and must be read as "False" again.
            EXPECT_EQ(read[i].defaultValue, want.defaultValue) << want.name.toStdString();
        }
    }
    // The columns left out are nullable, so the first insert succeeds and the second can fail only
    // on the repeated key pair.
    c.execute(u"INSERT INTO paragraphsPrzych (parp_symbol, parp_outlay) VALUES ('952', 0)"_s);
    EXPECT_EQ(errorNumber([&] { c.execute(u"INSERT INTO paragraphsPrzych (parp_symbol, parp_outlay) VALUES ('952', 0)"_s); }),
              err::Duplicate);
    EXPECT_EQ(errorNumber([&] { catalog.createTable(formats); }), err::AlreadyExists);
}

// A required column added to a table with rows: the rebuild keeps rows, ids, the id counter,
// indexes and the relations, and the rows of other tables that point at it.
TEST_F(CatalogTest, RequiredColumnOnATableWithRows)
{
    // Three required columns in a row, so each change starts from the table the previous one left.
    // The first two have no default, the third has 5.
    catalog.appendColumn(u"tasks"_s, col(u"tsk_prevId"_s, ColumnType::Long));
    catalog.appendColumn(u"tasks"_s, col(u"tsk_code"_s, ColumnType::Text, 10));
    catalog.appendColumn(u"tasks"_s, col(u"tsk_weight"_s, ColumnType::Double, 0, false, u"5"_s));

    // Had the old tasks rows been deleted with the relations in force, the cascade would have
    // emptied items.
    EXPECT_EQ(count(u"SELECT count(*) FROM items"_s), 2);
    // Existing rows need a value in a required column: 0 for a number and an empty text where no
    // default is given, otherwise the default.
    EXPECT_EQ(count(u"SELECT count(*) FROM tasks WHERE tsk_prevId = 0 AND tsk_code = '' AND tsk_weight = 5"_s), 2);
    EXPECT_EQ(c.scalar(u"SELECT tsk_name FROM tasks WHERE tsk_id = 2"_s).toString(), u"Szkoły"_s);
    EXPECT_EQ(catalog.indexes(u"tasks"_s), (QStringList{u"PrimaryKey"_s, u"Zadania budżetu"_s, u"tsk_symbol"_s}));
    EXPECT_TRUE(catalog.columns(u"tasks"_s).front().autoIncrement);
    EXPECT_FALSE(catalog.column(u"tasks"_s, u"tsk_prevId"_s)->nullable);

    // The 0 put into the old rows is no lasting default: a new row without tsk_prevId is refused.
    // tsk_weight may be left out, as it has its default of 5.
    EXPECT_EQ(errorNumber([&] { c.execute(u"INSERT INTO tasks (tsk_budget, tsk_name, tsk_code) VALUES (1, 'Nowe', 'N')"_s); }),
              err::Required);
    c.execute(u"INSERT INTO tasks (tsk_budget, tsk_name, tsk_code, tsk_prevId) VALUES (1, 'Nowe', 'N', 1)"_s);
    EXPECT_EQ(c.lastInsertId(), 4);  // id 3 was used and deleted: never given again

    // No task 99 exists, so the relation from items still points at the rebuilt table and is
    // enforced.
    EXPECT_EQ(errorNumber([&] { c.execute(u"INSERT INTO items VALUES (99, 0)"_s); }), err::RelatedRecord);
    // The deletion has to pass through both relations, from budgets to tasks and on to items.
    // Counts cannot be negative, so a sum of 0 means that both tables are empty.
    c.execute(u"DELETE FROM budgets WHERE bud_id = 1"_s);
    EXPECT_EQ(count(u"SELECT count(*) FROM tasks"_s) + count(u"SELECT count(*) FROM items"_s), 0);
}

TEST_F(CatalogTest, NullableColumnAndColumnOnAnEmptyTable)
{
    // A nullable column needs no filling: the rows already there hold Null.
    catalog.appendColumn(u"tasks"_s, col(u"tsk_account"_s, ColumnType::Text, 100, true));
    EXPECT_EQ(count(u"SELECT count(*) FROM tasks WHERE tsk_account IS NULL"_s), 2);
    // With no rows left, a required column without a default has nothing to fill in.
    c.execute(u"DELETE FROM items"_s);
    catalog.appendColumn(u"items"_s, col(u"itm_sufix"_s, ColumnType::Integer));
    // Looked up in capitals although it was created in small letters.
    EXPECT_FALSE(catalog.column(u"items"_s, u"ITM_SUFIX"_s)->nullable);
    EXPECT_EQ(errorNumber([&] { catalog.appendColumn(u"items"_s, col(u"itm_sufix"_s, ColumnType::Integer)); }),
              err::AlreadyExists);
    EXPECT_EQ(errorNumber([&] { catalog.appendColumn(u"nothing"_s, col(u"x"_s, ColumnType::Long, 0, true)); }),
              err::NoSuchTable);
}

TEST_F(CatalogTest, DeleteColumnAlsoWhenAnIndexCoversIt)
{
    // The column and the index on it share the name tsk_symbol, and both must go. SQLite's own
    // DROP COLUMN refuses a column that an index uses.
    catalog.deleteColumn(u"tasks"_s, u"tsk_symbol"_s);
    EXPECT_FALSE(catalog.column(u"tasks"_s, u"tsk_symbol"_s));
    EXPECT_EQ(catalog.indexes(u"tasks"_s), (QStringList{u"PrimaryKey"_s, u"Zadania budżetu"_s}));
    EXPECT_EQ(count(u"SELECT count(*) FROM tasks"_s), 2);
    EXPECT_EQ(count(u"SELECT count(*) FROM items"_s), 2);

    EXPECT_EQ(errorNumber([&] { catalog.deleteColumn(u"tasks"_s, u"tsk_symbol"_s); }), err::NoSuchField);
    // The primary key column cannot be deleted. Only the refusal is asked for, not a particular
    // error number, and the next line checks that the column is still there.
    EXPECT_NE(errorNumber([&] { catalog.deleteColumn(u"tasks"_s, u"tsk_id"_s); }), 0);
    EXPECT_TRUE(catalog.column(u"tasks"_s, u"tsk_id"_s));
}

TEST_F(CatalogTest, SetColumnDefaultKeepsRowsAndTheCounter)
{
    catalog.appendColumn(u"tasks"_s, col(u"sp_extra"_s, ColumnType::Text, 200, true));
    // A default acts on later inserts only: row 4 gets the empty text, while row 1 keeps the Null
    // it had before the change.
    catalog.setColumnDefault(u"tasks"_s, u"sp_extra"_s, u"''"_s);
    EXPECT_EQ(catalog.column(u"tasks"_s, u"sp_extra"_s)->defaultValue, std::optional<QString>(u"''"_s));
    c.execute(u"INSERT INTO tasks (tsk_budget, tsk_name) VALUES (1, 'Nowe')"_s);
    // Id 4 and not 3, so the counter outlived the change of the table's definition.
    EXPECT_EQ(c.lastInsertId(), 4);
    EXPECT_EQ(c.scalar(u"SELECT sp_extra FROM tasks WHERE tsk_id = 4"_s).toString(), u""_s);
    EXPECT_TRUE(c.scalar(u"SELECT sp_extra FROM tasks WHERE tsk_id = 1"_s).isNull());

    EXPECT_EQ(errorNumber([&] { catalog.setColumnDefault(u"tasks"_s, u"sp_extra"_s, u"x'); DROP TABLE budgets; --"_s); }),
              err::Syntax);
    EXPECT_TRUE(catalog.tableExists(u"budgets"_s));
    // Passing nullopt removes the default again.
    catalog.setColumnDefault(u"tasks"_s, u"sp_extra"_s, std::nullopt);
    EXPECT_FALSE(catalog.column(u"tasks"_s, u"sp_extra"_s)->defaultValue);
}

TEST_F(CatalogTest, AlterColumnChangesTypeAndKeepsValues)
{
    // This table comes from plain SQL and not from createTable, so alterColumn has to work from
    // the schema as it finds it.
    c.execute(u"CREATE TABLE accounts (acc_id INTEGER PRIMARY KEY AUTOINCREMENT, acc_1account VARCHAR(50) COLLATE POLISH,"
              " acc_rate DOUBLE)"_s);
    c.execute(u"INSERT INTO accounts (acc_1account, acc_rate) VALUES ('13001', 12.5)"_s);
    // The column is found without regard to case and then takes the new spelling, acc_1Account.
    // The size drops from 50 to 6, and the stored "13001" with its five characters still fits.
    catalog.alterColumn(u"accounts"_s, col(u"acc_1Account"_s, ColumnType::Text, 6, true));
    // The values are converted along with the type: 12.5 has to become 125000 ten-thousandths,
    // since an amount column counts in those units.
    catalog.alterColumn(u"accounts"_s, col(u"acc_rate"_s, ColumnType::Currency, 0, true));
    const auto account = catalog.column(u"accounts"_s, u"acc_1account"_s);
    EXPECT_EQ(account->size, 6);
    EXPECT_EQ(account->name, u"acc_1Account"_s);
    Recordset rs = c.openRecordset(u"SELECT * FROM accounts"_s);
    EXPECT_EQ(rs["acc_1account"].toString(), u"13001"_s);
    EXPECT_EQ(rs["acc_rate"].toCurrency(), Currency::fromUnits(125000));
}

TEST_F(CatalogTest, DeleteIndexByName)
{
    catalog.deleteIndex(u"tasks"_s, u"Zadania budżetu"_s);
    EXPECT_EQ(catalog.indexes(u"tasks"_s), (QStringList{u"PrimaryKey"_s, u"tsk_symbol"_s}));
    // A missing index is reported with the same error number as a missing column.
    EXPECT_EQ(errorNumber([&] { catalog.deleteIndex(u"tasks"_s, u"Zadania budżetu"_s); }), err::NoSuchField);
}

TEST_F(CatalogTest, RebuildOfAReferencedTableIsRefusedInsideATransaction)
{
    // SQLite ignores a switch of foreign-key enforcement inside an open transaction, and dropping
    // tasks while it is on would cascade into items. The change must therefore be refused here,
    // with the table and the rows of items left as they were.
    c.beginTrans();
    EXPECT_NE(errorNumber([&] { catalog.appendColumn(u"tasks"_s, col(u"tsk_prevId"_s, ColumnType::Long)); }), 0);
    // The refused change leaves the transaction open, so the test ends it before looking at the
    // table.
    c.rollbackTrans();
    EXPECT_FALSE(catalog.column(u"tasks"_s, u"tsk_prevId"_s));
    EXPECT_EQ(count(u"SELECT count(*) FROM items"_s), 2);
}
