/*
 * Checks creation and copying of the three classification tables, paragraphs, Functions and
 * subFunctions, on a real SQLite file. createClassTables2 makes the set with suffix 2, and
 * createClassTables5 makes the set with suffix 5 and fills it from the first, so the tests call
 * them in that order. The fixture gives both functions an AppState with an open connection, while
 * a scripted UI service collects the messages that failures produce. Results are read back through
 * the catalogue and through plain SQL.
 */
#include "library/ClassTables.h"

#include "library/AppState.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "support/NativeSql.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using db::ColumnType;

class ClassTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        errortrap::setLogFolder(env.dataFolder());
        const QString path = env.copyDelivered(QStringLiteral("data.dat"));
        app.databasePaths[0] = path;
        app.dataConnection->open(db::connectionStringFor(path));
    }

    void TearDown() override { errortrap::setLogFolder(QString()); }

    db::Connection& c() { return *app.dataConnection; }
    db::Catalog catalog() { return db::Catalog(c()); }

    // Goes straight to the SQLite handle, and callers may pass several statements in one string,
    // separated by semicolons. A statement the engine refuses surfaces as std::runtime_error,
    // which the check of required columns relies on.
    void native(const QString& sql) { runNativeSql(c().handle(), sql); }

    qint64 number(const QString& sql) { return c().scalar(sql).toLong(); }

    // Members are destroyed in reverse order of declaration, so env goes last, after app with its
    // connection, and the scripted service outlives the scope that refers to it.
    TestEnv env;
    ui::ScriptedService ui;
    ui::ScopedService scoped{ui};
    AppState app;
};

// One expected column. A defaultValue of nullopt means the column must have no default at all,
// which differs from the text "0"; size is compared for Text columns only, so the other types
// carry 0 there.
struct Col {
    const char* name;
    ColumnType type;
    int size;
    bool nullable;
    std::optional<const char*> defaultValue;
    bool autoIncrement;
};

// Compares by position, so a change in column order fails as well as a changed property. The
// ASSERT on the count leaves just this helper, which keeps expected[i] within range and lets the
// caller go on to the next table.
void expectColumns(const db::Catalog& catalog, const char* table, const std::vector<Col>& expected)
{
    SCOPED_TRACE(table);
    const std::vector<db::ColumnDef> cols = catalog.columns(QString::fromLatin1(table));
    ASSERT_EQ(cols.size(), expected.size());
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Col& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(cols[i].name, QString::fromLatin1(e.name));
        EXPECT_EQ(cols[i].type, e.type);
        if (e.type == ColumnType::Text) {
            EXPECT_EQ(cols[i].size, e.size);
        }
        EXPECT_EQ(cols[i].nullable, e.nullable);
        EXPECT_EQ(cols[i].autoIncrement, e.autoIncrement);
        EXPECT_EQ(cols[i].defaultValue.has_value(), e.defaultValue.has_value());
        if (e.defaultValue && cols[i].defaultValue) {
            EXPECT_EQ(*cols[i].defaultValue, QString::fromLatin1(*e.defaultValue));
        }
    }
}

void expectClassificationSet(const db::Catalog& catalog, const char* suffix)
{
    const QString s = QString::fromLatin1(suffix);
    // Joins the plain name and the suffix, so "paragraphs" with "5" gives "paragraphs5". The
    // string is a temporary, but it lives until the full expression ends, so the c_str() pointers
    // passed below stay valid during the calls.
    const auto name = [&](const char* plain) { return (QString::fromLatin1(plain) + s).toStdString(); };
    expectColumns(catalog, name("paragraphs").c_str(),
                  {
                      {"par_id", ColumnType::Long, 0, false, std::nullopt, true},
                      {"par_symbol", ColumnType::Text, 50, false, std::nullopt, false},
                      {"par_desc", ColumnType::Text, 250, false, std::nullopt, false},
                      {"par_disabled", ColumnType::YesNo, 0, false, std::nullopt, false},
                      {"Par_gm", ColumnType::YesNo, 0, false, std::nullopt, false},
                      {"Par_pow", ColumnType::YesNo, 0, false, std::nullopt, false},
                      {"Par_woj", ColumnType::YesNo, 0, false, std::nullopt, false},
                      {"par_coef", ColumnType::Double, 0, false, "0", false},
                      {"par_group", ColumnType::Long, 0, false, "0", false},
                      {"par_invest", ColumnType::Long, 0, true, "0", false},
                      {"par_outlays", ColumnType::YesNo, 0, false, std::nullopt, false},
                      {"par_TempGroup", ColumnType::Text, 100, true, std::nullopt, false},
                      {"par_type", ColumnType::Long, 0, false, "0", false},
                  });
    expectColumns(catalog, name("Functions").c_str(),
                  {
                      {"fun_id", ColumnType::Long, 0, false, std::nullopt, true},
                      {"fun_symbol", ColumnType::Text, 4, false, std::nullopt, false},
                      {"fun_desc", ColumnType::Text, 250, false, std::nullopt, false},
                      {"fun_disabled", ColumnType::YesNo, 0, false, std::nullopt, false},
                  });
    expectColumns(catalog, name("subFunctions").c_str(),
                  {
                      {"sub_id", ColumnType::Long, 0, false, std::nullopt, true},
                      {"sub_function", ColumnType::Long, 0, false, std::nullopt, false},
                      {"sub_symbol", ColumnType::Text, 6, false, std::nullopt, false},
                      {"sub_desc", ColumnType::Text, 250, false, std::nullopt, false},
                      {"sub_disabled", ColumnType::YesNo, 0, false, std::nullopt, false},
                  });
    for (const char* plain : {"paragraphs", "Functions", "subFunctions"})
        EXPECT_EQ(catalog.indexes(QString::fromLatin1(plain) + s), QStringList{QStringLiteral("PrimaryKey")}) << plain;
}

TEST_F(ClassTablesTest, Creates2004TablesWithTheirColumnsAndNoIndex)
{
    EXPECT_TRUE(createClassTables2(app));

    EXPECT_TRUE(ui.messages.empty());
    expectClassificationSet(catalog(), "2");
    // Columns with a default are filled with it; the others are required.
    native(QStringLiteral("INSERT INTO paragraphs2 (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_outlays) "
                          "VALUES ('001', 'p', 0, 0, 0, 0, 0)"));
    EXPECT_EQ(number(QStringLiteral("SELECT par_coef + par_group + par_invest + par_type FROM paragraphs2")), 0);
    EXPECT_TRUE(c().scalar(QStringLiteral("SELECT par_TempGroup FROM paragraphs2")).isNull());
    // fun_disabled is left out, and it is required without a default, so the engine must refuse
    // the row; the omitted fun_id is numbered by itself.
    EXPECT_THROW(native(QStringLiteral("INSERT INTO Functions2 (fun_symbol, fun_desc) VALUES ('010', 'd')")),
                 std::runtime_error);
}

TEST_F(ClassTablesTest, CreatesOnlyTheTablesThatAreMissing)
{
    // A one-column table takes the name first. Had it been made anew, the count checked below
    // would be 13 instead of 1.
    native(QStringLiteral("CREATE TABLE paragraphs2 (x INTEGER)"));

    EXPECT_TRUE(createClassTables2(app));

    ASSERT_EQ(catalog().columns(QStringLiteral("paragraphs2")).size(), 1u);
    EXPECT_TRUE(catalog().tableExists(QStringLiteral("Functions2")));
    EXPECT_TRUE(catalog().tableExists(QStringLiteral("subFunctions2")));

    const QStringList before = catalog().tables();
    EXPECT_TRUE(createClassTables2(app));
    EXPECT_EQ(catalog().tables(), before);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClassTablesTest, TableExistsComparesTheExactName)
{
    // SQLite itself ignores case in table names, so the refusal of Budgets has to come from the
    // comparison in tableExists; budget shows that a prefix is not enough.
    EXPECT_TRUE(tableExists(QStringLiteral("budgets"), catalog()));
    EXPECT_FALSE(tableExists(QStringLiteral("Budgets"), catalog()));
    EXPECT_FALSE(tableExists(QStringLiteral("budget"), catalog()));
}

TEST_F(ClassTablesTest, The2005SetStartsAsACopyOfThe2004SetWithItsIds)
{
    ASSERT_TRUE(createClassTables2(app));
    // The ids have gaps, 7 and 9 or 3, 6 up to 540, so a copy that numbered its rows afresh would
    // not match. The two paragraphs share one symbol but differ in their flags and in which
    // columns are NULL.
    native(QStringLiteral(
        "INSERT INTO Functions2 (fun_id, fun_symbol, fun_desc, fun_disabled) VALUES (7, '010', 'Rolnictwo', 0), (9, '020', 'Leśnictwo', -1);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 180) "
        "INSERT INTO subFunctions2 (sub_id, sub_function, sub_symbol, sub_desc, sub_disabled) "
        "SELECT i * 3, 7, printf('010%02d', i), 'r', 0 FROM n;"
        "INSERT INTO paragraphs2 (par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_coef, "
        "par_group, par_invest, par_outlays, par_TempGroup, par_type) VALUES "
        "(4, '001', 'd', 0, -1, 0, -1, 0.5, 3, NULL, 0, 'g', 2), (5, '001', 'w', -1, 0, -1, 0, 0, 0, 2, -1, NULL, 0);"));

    EXPECT_TRUE(createClassTables5(app));

    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
    expectClassificationSet(catalog(), "5");
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM subFunctions5")), 180);
    // Each join matches a row on its id and the listed columns, and ids are unique, so the join's
    // count equals the table's count only if every copied row agrees with its source. Nullable
    // columns use IS, because NULL = NULL is not true in SQL and such rows would drop out.
    for (const char* check :
         {"SELECT Count(*) FROM subFunctions5 AS t INNER JOIN subFunctions2 AS s ON s.sub_id = t.sub_id "
          "AND s.sub_symbol = t.sub_symbol AND s.sub_function = t.sub_function",
          "SELECT Count(*) FROM Functions5 AS t INNER JOIN Functions2 AS s ON s.fun_id = t.fun_id "
          "AND s.fun_symbol = t.fun_symbol AND s.fun_desc = t.fun_desc AND s.fun_disabled = t.fun_disabled",
          "SELECT Count(*) FROM paragraphs5 AS t INNER JOIN paragraphs2 AS s ON s.par_id = t.par_id "
          "AND s.par_symbol = t.par_symbol AND s.par_outlays = t.par_outlays AND s.par_coef = t.par_coef "
          "AND s.par_group = t.par_group AND s.Par_gm = t.Par_gm AND s.Par_pow = t.Par_pow AND s.Par_woj = t.Par_woj "
          "AND s.par_invest IS t.par_invest AND s.par_TempGroup IS t.par_TempGroup AND s.par_type = t.par_type "
          "AND s.par_disabled = t.par_disabled AND s.par_desc = t.par_desc"}) {
        const QString sql = QString::fromLatin1(check);
        QString countAll = sql.left(sql.indexOf(QStringLiteral(" AS t")));
        EXPECT_EQ(number(sql), number(countAll)) << check;
    }
    // Empty tables would pass the joins with 0 equal to 0, so the row counts are pinned too.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM Functions5")), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM paragraphs5")), 2);

    native(QStringLiteral("INSERT INTO subFunctions5 (sub_function, sub_symbol, sub_desc, sub_disabled) VALUES (7, '01099', 'n', 0)"));
    // The highest copied id is 180 * 3 = 540, so numbering in the new table must go on at 541.
    // Symbol '01099' is already there from i = 99, and the insert is accepted because symbols
    // carry no unique index.
    EXPECT_EQ(sqlite3_last_insert_rowid(c().handle()), 541);
}

TEST_F(ClassTablesTest, SecondCopyFailsWithTheMessageAndTheStatementNumber)
{
    ASSERT_TRUE(createClassTables2(app));
    // This is the only row in the whole set, so the second copy can clash on nothing but sub_id 3,
    // and the reported number belongs to the subFunctions copy.
    native(QStringLiteral("INSERT INTO subFunctions2 (sub_id, sub_function, sub_symbol, sub_desc, sub_disabled) VALUES (3, 1, '01001', 'r', 0)"));
    ASSERT_TRUE(createClassTables5(app));

    EXPECT_FALSE(createClassTables5(app));

    ASSERT_EQ(ui.messages.size(), 1u);
    const ui::Message& m = ui.messages[0];
    const QString prefix = QStringLiteral("Wysąpił błąd podczas aktualizacji bazy. Linia:50. Opis błądu:");
    EXPECT_TRUE(m.text.startsWith(prefix)) << m.text.toStdString();
    EXPECT_GT(m.text.size(), prefix.size());
    EXPECT_EQ(m.buttons, ui::Buttons::Ok);
    EXPECT_EQ(m.icon, ui::Icon::None);
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM subFunctions5")), 1);
}

TEST_F(ClassTablesTest, TableThatCannotBeCreatedStopsAtItsNumberAndKeepsTheEarlierOnes)
{
    // An index of that name: the catalogue lists no such table, and the engine refuses it.
    native(QStringLiteral("CREATE INDEX Functions2 ON budgets (bud_year)"));

    EXPECT_FALSE(createClassTables2(app));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Wysąpił błąd podczas aktualizacji bazy. Linia:30. Opis błądu:")))
        << ui.messages[0].text.toStdString();
    // Tables are created in the order paragraphs2, Functions2, subFunctions2. The second one fails
    // at number 30, so the first stays in the file and the third is not made.
    EXPECT_TRUE(catalog().tableExists(QStringLiteral("paragraphs2")));
    EXPECT_FALSE(catalog().tableExists(QStringLiteral("subFunctions2")));
}

}  // namespace
