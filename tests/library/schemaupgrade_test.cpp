/*
 * Runs the stepwise upgrade on a copy of the delivered data.dat and checks the version, schema,
 * rows and clean-ups that result. The base fixture opens the copy through app.dataConnection,
 * provides klas.dat as the classification master, and routes errors to a dialog that a scripted ui
 * answers and records. Many tests bring the file to a certain version with the second argument of
 * upgradeSchema, change it with SQL, and upgrade again to compare the steps returned. setVersion
 * rewrites just the stored number, so the file must really be at that level first. The clean-up
 * tests start from an upgraded file and replace its classification with a few rows.
 */
#include "library/SchemaUpgrade.h"

#include "library/AppState.h"
#include "library/ErrorDialog.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "support/NativeSql.h"
#include "support/TestEnv.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

// The versions that have a step, in the order they run; upgradeSchema returns those it completed.
// The numbers have gaps, such as 13 to 17 and 30 to 34, so the next step is not always the stored
// version plus one.
const std::vector<int> AllSteps = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 20, 21, 22, 24, 25, 28, 29, 35, 36, 37, 38};
// An index that the delivered file has and that a step after version 30 removes. Whether it is
// there tells on which side of that step a file stands.
const QString RevenueIndex = QStringLiteral("Paragrafy przychodów");

class SchemaUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Error logs of failing steps go into the test's own folder. The setting is global, so
        // TearDown clears it again for the tests that follow.
        errortrap::setLogFolder(env.dataFolder());
        dataPath = env.copyDelivered(QStringLiteral("data.dat"));
        klasPath = env.copyDelivered(QStringLiteral("klas.dat"));
        app.programFolder = env.programFolder();
        app.databasePaths[0] = dataPath;
        app.dataConnectionString = db::connectionStringFor(dataPath);
        app.dataConnection->open(app.dataConnectionString);
        // From here on a trapped error comes up as a message in ui.messages and takes its answer
        // from ui.answers.
        dialog.install();
    }

    void TearDown() override { errortrap::setLogFolder(QString()); }

    db::Connection& c() { return *app.dataConnection; }
    db::Catalog catalog() { return db::Catalog(c()); }

    // Runs SQLite's own text on the file, for fixtures that the program never writes.
    void native(const QString& sql) { runNativeSql(c().handle(), sql); }

    QString text(const QString& sql, const db::Params& params = {}) { return c().scalar(sql, params).toString(); }
    qint64 number(const QString& sql, const db::Params& params = {}) { return c().scalar(sql, params).toLong(); }
    QString property(const QString& name)
    {
        return text(QStringLiteral("SELECT prop_value FROM properties WHERE prop_name = ?"), {name});
    }
    QString version() { return property(QStringLiteral("DatabaseVersion")); }
    // An UPDATE changes nothing when the row does not exist, so an upgrade must have stored a
    // version before this is called.
    void setVersion(int v)
    {
        native(QStringLiteral("UPDATE properties SET prop_value = '%1' WHERE prop_name = 'DatabaseVersion'").arg(v));
    }

    bool hasRevenueIndex() { return catalog().indexes(QStringLiteral("paragraphsPrzych")).contains(RevenueIndex); }

    // Puts type, name and text of each schema entry into one string, so that two states of the
    // file can be compared at once. Indexes that SQLite makes itself have no text; the null
    // pointer then gives an empty part.
    QString schemaSnapshot()
    {
        QString s;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c().handle(), "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 3; ++i)
                s += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))) + u'|';
        }
        sqlite3_finalize(st);
        return s;
    }

    void expectColumn(const char* table, const char* name, db::ColumnType type, int size, bool nullable)
    {
        SCOPED_TRACE(std::string(table) + "." + name);
        const auto col = catalog().column(QString::fromLatin1(table), QString::fromLatin1(name));
        // Guards the dereferences below. A failed ASSERT leaves just this helper, so the columns
        // checked after it are still looked at.
        ASSERT_TRUE(col.has_value());
        EXPECT_EQ(col->type, type);
        // The size has a meaning for text alone; callers pass 0 for the other types.
        if (type == db::ColumnType::Text) {
            EXPECT_EQ(col->size, size);
        }
        EXPECT_EQ(col->nullable, nullable);
    }

    // Rows of a data.dat table that have the same id and symbol as a row of a master.
    qint64 matchingMaster(const char* table, const char* master, const char* id, const char* symbol)
    {
        // Needs klas.dat attached as k. The join asks for the same id and the same symbol, so a
        // row copied under a new id does not count.
        return number(QStringLiteral("SELECT Count(*) FROM %1 AS t INNER JOIN k.%2 AS m ON m.%3 = t.%3 AND m.%4 = t.%4")
                          .arg(QLatin1String(table), QLatin1String(master), QLatin1String(id), QLatin1String(symbol)));
    }

    qint64 rows(const QString& table) { return number(QStringLiteral("SELECT Count(*) FROM ") + table); }

    void expectCurrentSchema()
    {
        EXPECT_EQ(version(), QStringLiteral("38"));

        // Step 2: the two number formats, "Standardowy" the default.
        db::Recordset rs = c().openRecordset(
            QStringLiteral("SELECT frt_name, frt_Format, frt_isDefault FROM UserFormats ORDER BY frt_id"));
        // The ASSERT ends the helper before a field is read from an empty recordset.
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(QStringLiteral("frt_name")).toString(), QStringLiteral("Standardowy"));
        EXPECT_EQ(rs.field(QStringLiteral("frt_Format")).toString(), QStringLiteral("# ### ##0.00;- # ### ##0.00;0.00"));
        // Stored flags use -1 for true and 0 for false.
        EXPECT_EQ(rs.field(QStringLiteral("frt_isDefault")).toLong(), -1);
        rs.moveNext();
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(QStringLiteral("frt_name")).toString(), QStringLiteral("Bez groszy"));
        EXPECT_EQ(rs.field(QStringLiteral("frt_Format")).toString(), QStringLiteral("# ### ##0;- # ### ##0;0"));
        EXPECT_EQ(rs.field(QStringLiteral("frt_isDefault")).toLong(), 0);
        rs.moveNext();
        // A third row would mean that step 2 had run twice.
        EXPECT_TRUE(rs.eof());
        rs.close();

        // Steps 3, 4 and 9: the colour rows (three with a trailing blank), the RIO counters
        // and the font rows, which carry the colours without the blank.
        const std::vector<std::pair<const char*, const char*>> properties = {
            {"funColor", "12632256"},
            {"subColor", "14737632"},
            {"grpColor", "16777215"},
            {"parColor", "16777215 "},
            {"detColor", "16777215 "},
            {"HeadColor", "16777215 "},
            {"numberOfRioExports", "0"},
            {"RioFormatVersion", "0"},
            {"funFont", "Arial CE;8;-1;0;0;0;12632256"},
            {"subFont", "Arial CE;8;0;0;0;0;14737632"},
            {"grpFont", "Arial CE;8;0;0;0;0;16777215"},
            {"parFont", "Arial CE;8;0;0;0;0;16777215"},
            {"detFont", "Arial CE;8;0;0;0;0;16777215"},
            {"HeadFont", "Arial CE;12;-1;0;0;0;16777215"},
            {"Head2Font", "Arial CE;10;0;0;0;0;16777215"},
            {"footFont", "Arial CE;8;-1;0;0;0;16777215"},
        };
        for (const auto& [name, value] : properties) {
            // Counts the rows first, because property reads a single value and would not show a
            // name stored twice.
            EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM properties WHERE prop_name = ?"), {name}), 1) << name;
            EXPECT_EQ(property(QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
        }
        EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM properties WHERE prop_id BETWEEN 1 AND 25")), 25);

        using T = db::ColumnType;
        expectColumn("TempSpent", "sp_sessionId", T::Long, 0, false);
        expectColumn("TempSpent", "sp_detId", T::Long, 0, true);
        expectColumn("TempSpent", "sp_detSymbol", T::Text, 200, true);
        expectColumn("TempSpent", "sp_extra", T::Text, 200, true);
        expectColumn("bills", "bl_rioExportDate", T::Date, 0, true);
        expectColumn("bills", "bl_rioExportFile", T::Text, 50, true);
        expectColumn("paragraphs", "par_TempGroup", T::Text, 100, true);
        expectColumn("tasks", "tsk_prevId", T::Long, 0, true);
        expectColumn("tasks", "tsk_account", T::Text, 100, true);
        expectColumn("units", "unt_account", T::Text, 100, true);
        expectColumn("units", "unt_years", T::Text, 255, true);
        expectColumn("accounts", "acc_extraConditions", T::Text, 255, true);
        expectColumn("accounts", "acc_1account", T::Text, 6, true);
        expectColumn("UserFormats", "frt_name", T::Text, 50, false);
        expectColumn("UserFormats", "frt_Format", T::Text, 50, true);
        const auto extra = catalog().column(QStringLiteral("TempSpent"), QStringLiteral("sp_extra"));
        ASSERT_TRUE(extra && extra->defaultValue);
        // The default comes back as SQL text, with its quotes.
        EXPECT_EQ(*extra->defaultValue, QStringLiteral("''"));
        EXPECT_FALSE(hasRevenueIndex());

        // The 2004 set holds the 2004 master with its ids, the set from 2005 the 2005
        // master; the tables valid up to 2003 have every rozdział and paragraph of theirs.
        c().attach(klasPath, QStringLiteral("k"), true);
        struct Set {
            const char* table;
            const char* master;
            const char* id;
            const char* symbol;
        };
        for (const Set& s : {Set{"Functions2", "Functions", "fun_id", "fun_symbol"},
                             Set{"subFunctions2", "subFunctions", "sub_id", "sub_symbol"},
                             Set{"paragraphs2", "paragraphs", "par_id", "par_symbol"},
                             Set{"Functions5", "s_Functions5", "fun_id", "fun_symbol"},
                             Set{"subFunctions5", "s_subFunctions5", "sub_id", "sub_symbol"},
                             Set{"paragraphs5", "s_paragraphs5", "par_id", "par_symbol"}}) {
            const qint64 masterRows = rows(QStringLiteral("k.") + QLatin1String(s.master));
            // An empty master would let the two comparisons below pass with nothing copied.
            EXPECT_GT(masterRows, 0) << s.master;
            EXPECT_EQ(rows(QLatin1String(s.table)), masterRows) << s.table;
            // The same number of rows as the master, and as many that match by id and symbol,
            // together mean that the set is a full copy without extra rows.
            EXPECT_EQ(matchingMaster(s.table, s.master, s.id, s.symbol), masterRows) << s.table;
        }
        EXPECT_EQ(rows(QStringLiteral("subFunctions")), rows(QStringLiteral("k.subFunctions0")));
        EXPECT_EQ(rows(QStringLiteral("paragraphs")), rows(QStringLiteral("k.paragraphs0")));
        EXPECT_EQ(rows(QStringLiteral("paragraphsPrzych")), rows(QStringLiteral("k.paragraphsPrzych")));
        c().detach(QStringLiteral("k"));
    }

    TestEnv env;
    ui::ScriptedService ui;
    // Refers to ui, so it has to be declared after it, just as dialog comes after app. Members are
    // destroyed in reverse order, so neither outlives what it refers to.
    ui::ScopedService scoped{ui};
    AppState app;
    bool quitCalled = false;
    ErrorDialog dialog{app, [this] { quitCalled = true; }};
    QString dataPath;
    QString klasPath;
};

TEST_F(SchemaUpgradeTest, DeliveredFileRunsEveryStepAndReachesTheCurrentSchema)
{
    // No version is stored yet and the revenue index is still there, which makes the whole list of
    // steps due.
    ASSERT_TRUE(property(QStringLiteral("DatabaseVersion")).isEmpty());
    ASSERT_TRUE(hasRevenueIndex());

    EXPECT_EQ(upgradeSchema(app), AllSteps);

    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
    expectCurrentSchema();
    // The steps have to rewrite one row for the version; a new row for each step would leave
    // several.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM properties WHERE prop_name = 'DatabaseVersion'")), 1);
    // klas.dat stays attached only while a merge runs.
    EXPECT_EQ(sqlite3_db_filename(c().handle(), "klas"), nullptr);
}

TEST_F(SchemaUpgradeTest, RowsSurviveTheColumnsAddedAndChangedUnderThem)
{
    // Puts a row into tables that the steps will alter, before any step has run, so that new and
    // changed columns meet existing data. sp_own takes raw units: 12345 is the amount 1.2345.
    native(QStringLiteral(
        "INSERT INTO budgets (bud_id, bud_name, bud_year) VALUES (1, 'B', 2003);"
        "INSERT INTO bills (bl_id, bl_budget, bl_number) VALUES (1, 1, 'u');"
        "INSERT INTO tasks (tsk_budget, tsk_outlay, tsk_name) VALUES (1, -1, 'Zadanie');"
        "INSERT INTO TempSpent (sp_sub, sp_par, sp_own) VALUES ('01001', '001', 12345);"
        "INSERT INTO paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_outlays) "
        "VALUES ('001', 'p', 0, 0, 0, 0, 0);"
        "INSERT INTO accounts (acc_provider, acc_1account, acc_2account) VALUES (1, '12345', '%%%');"));

    EXPECT_EQ(upgradeSchema(app), AllSteps);

    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
    // The required column added over old rows fills them with 0.
    EXPECT_EQ(number(QStringLiteral("SELECT sp_sessionId FROM TempSpent")), 0);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT sp_own FROM TempSpent")).toCurrency(), Currency::fromUnits(12345));
    // A new column that may be null stays null in old rows, unlike the required sp_sessionId,
    // which has to get a value.
    EXPECT_TRUE(c().scalar(QStringLiteral("SELECT tsk_prevId FROM tasks")).isNull());
    EXPECT_EQ(text(QStringLiteral("SELECT tsk_name FROM tasks WHERE tsk_budget = 1")), QStringLiteral("Zadanie"));
    EXPECT_TRUE(c().scalar(QStringLiteral("SELECT par_TempGroup FROM paragraphs WHERE par_symbol = '001' AND par_desc = 'p'")).isNull());
    EXPECT_EQ(text(QStringLiteral("SELECT acc_1account FROM accounts")), QStringLiteral("12345"));
    native(QStringLiteral("UPDATE accounts SET acc_1account = '123456'"));
    EXPECT_EQ(text(QStringLiteral("SELECT acc_1account FROM accounts")), QStringLiteral("123456"));
}

TEST_F(SchemaUpgradeTest, VersionThatIsNotASmallWholeNumberGoesToTheErrorDialog)
{
    // "abc" is no number at all, and 40000 is a whole number but past 32767, the largest value of
    // a signed 16-bit integer.
    for (const char* stored : {"abc", "40000"}) {
        SCOPED_TRACE(stored);
        // Deletes and inserts instead of calling setVersion, because the delivered file may have
        // no version row that an UPDATE could change.
        native(QStringLiteral("DELETE FROM properties WHERE prop_name = 'DatabaseVersion';"
                              "INSERT INTO properties (prop_name, prop_value) VALUES ('DatabaseVersion', '%1')")
                   .arg(QLatin1String(stored)));
        ui.messages.clear();
        ui.answers = {ui::Answer::Abort};

        // Without a usable version no step may run, as any choice could repeat one already done.
        // The stored value stays as it was.
        EXPECT_TRUE(upgradeSchema(app).empty());

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Wystąpił nieoczekiwany błąd, numer: ")));
        EXPECT_EQ(version(), QString::fromLatin1(stored));
    }
}

TEST_F(SchemaUpgradeTest, SecondCallRunsOnlyTheCleanUps)
{
    updateDataBase(app);
    // Taken after updateDataBase, so that what the first upgrade and clean-up changed is already
    // part of both reference values.
    const QString schema = schemaSnapshot();
    const auto changes = sqlite3_total_changes64(c().handle());

    EXPECT_TRUE(upgradeSchema(app).empty());

    EXPECT_EQ(schemaSnapshot(), schema);
    // SQLite counts the rows inserted, updated and deleted since the connection was opened. An
    // equal count means that the second call wrote no row, even one that it put back later.
    EXPECT_EQ(sqlite3_total_changes64(c().handle()), changes);
    EXPECT_TRUE(ui.messages.empty());
}

struct OlderVersion {
    int version;
    // The steps above the version, in order; those up to it must not run again.
    std::vector<int> remaining;
};

class OlderVersionTest : public SchemaUpgradeTest, public ::testing::WithParamInterface<OlderVersion> {};

TEST_P(OlderVersionTest, RunsExactlyTheStepsThatRemain)
{
    upgradeSchema(app, GetParam().version);
    // A step stores its own number, and 30 has no step, so the upgrade to 30 ends with the number
    // 29 in the file. The version under test is therefore written by hand.
    setVersion(GetParam().version);
    ASSERT_TRUE(hasRevenueIndex());

    EXPECT_EQ(upgradeSchema(app), GetParam().remaining);

    // A step that ran twice would have failed (a column or table already there) or
    // doubled its rows, which expectCurrentSchema counts.
    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
    expectCurrentSchema();
}

// From 10 the next step is 11; from 30 it is 35, as nothing lies between 29 and 35.
INSTANTIATE_TEST_SUITE_P(UpgradeFrom, OlderVersionTest,
                         ::testing::Values(OlderVersion{10, {11, 12, 18, 20, 21, 22, 24, 25, 28, 29, 35, 36, 37, 38}},
                                           OlderVersion{30, {35, 36, 37, 38}}));

TEST_F(SchemaUpgradeTest, FailedStepLeftByTheUserKeepsThePreviousVersionAndNothingOfTheStep)
{
    upgradeSchema(app, 12);
    // Step 18's third change meets a column that is already there.
    native(QStringLiteral("ALTER TABLE tasks ADD COLUMN tsk_account VARCHAR(100)"));
    ui.answers = {ui::Answer::Abort};

    // Step 18 did not finish and the later ones were not tried, so the list is empty.
    EXPECT_TRUE(upgradeSchema(app).empty());

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Wystąpił nieoczekiwany błąd, numer: ")))
        << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::AbortRetryIgnore);
    EXPECT_EQ(version(), QStringLiteral("12"));
    // This column and unt_account both belong to step 18, as the next test shows. Neither may
    // remain, because a later start runs the step from its beginning and would fail on a column
    // already added.
    EXPECT_FALSE(catalog().column(QStringLiteral("TempSpent"), QStringLiteral("sp_detId")));
    EXPECT_FALSE(catalog().column(QStringLiteral("units"), QStringLiteral("unt_account")));
    EXPECT_FALSE(c().inTransaction());
}

TEST_F(SchemaUpgradeTest, SkippedOperationStillStoresItsStep)
{
    upgradeSchema(app, 12);
    native(QStringLiteral("ALTER TABLE tasks ADD COLUMN tsk_account VARCHAR(100)"));
    // Ignore passes over the one change that failed; the rest of the step is carried out and its
    // version stored.
    ui.answers = {ui::Answer::Ignore};

    // The limit of 18 keeps the later steps out, so the message counted below can come from step
    // 18 alone.
    EXPECT_EQ(upgradeSchema(app, 18), std::vector<int>{18});

    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(version(), QStringLiteral("18"));
    EXPECT_TRUE(catalog().column(QStringLiteral("TempSpent"), QStringLiteral("sp_detId")));
    EXPECT_TRUE(catalog().column(QStringLiteral("units"), QStringLiteral("unt_account")));
}

TEST_F(SchemaUpgradeTest, RevenueIndexAlreadyGoneIsNoError)
{
    upgradeSchema(app, 30);
    // Versions 31 to 34 have no step, so the file at 30 is as good as one at 34, and the upgrade
    // goes on with step 35.
    setVersion(34);
    native(QStringLiteral("DROP INDEX \"Paragrafy przychodów\""));

    EXPECT_EQ(upgradeSchema(app), (std::vector<int>{35, 36, 37, 38}));
    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
}

// Every index of the file as name and text, blanks and line breaks made single blanks.
std::map<QString, QString> indexesOf(sqlite3* db)
{
    std::map<QString, QString> out;
    sqlite3_stmt* st = nullptr;
    // Indexes without text are the ones SQLite makes for UNIQUE and PRIMARY KEY. They cannot be
    // dropped by name, and the tests pass each name found here to DROP INDEX.
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).simplified();
    sqlite3_finalize(st);
    return out;
}

// A file of the current version made before the delivered file had its indexes: the next
// start gives it every one of them, as the delivered file has it, in one transaction.
TEST_F(SchemaUpgradeTest, FileOfTheCurrentVersionWithoutTheIndexesGetsThemAll)
{
    upgradeSchema(app);
    const std::map<QString, QString> delivered = indexesOf(c().handle());
    // Keeps the test from passing with an empty reference, which would equal a file without any
    // index.
    ASSERT_GE(delivered.size(), 10u);
    for (const auto& [name, sql] : delivered)
        native(QStringLiteral("DROP INDEX \"%1\"").arg(name));
    // Gives the tables rows, so that the indexes are built over data and not just over empty
    // tables.
    native(QStringLiteral("INSERT INTO budgets (bud_id, bud_name, bud_year) VALUES (1, 'B', 2005);"
                          "INSERT INTO bills (bl_id, bl_budget, bl_number) VALUES (1, 1, 'u');"
                          "INSERT INTO billEntries (ent_bill, ent_par, ent_sub, ent_value_own) VALUES (1, 7, 8, 1);"));
    std::vector<QString> statements;
    // SQLite reports each statement as it starts. The callback is a plain function pointer, so the
    // lambda may not capture anything and gets the vector through the context argument instead.
    sqlite3_trace_v2(
        c().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) {
            // For SQLITE_TRACE_STMT this pointer is the prepared statement. sqlite3_sql can return
            // null, which is turned into an empty text.
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
            static_cast<std::vector<QString>*>(ctx)->push_back(QString::fromUtf8(sql ? sql : ""));
            return 0;
        },
        &statements);

    // No step is due at version 38, so the list is empty although the missing indexes are created
    // in this call.
    EXPECT_TRUE(upgradeSchema(app).empty());
    // Tracing ends before indexesOf runs its own query, and before the vector the callback writes
    // to goes out of scope.
    sqlite3_trace_v2(c().handle(), 0, nullptr, nullptr);

    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(indexesOf(c().handle()), delivered);
    const auto begins = std::count_if(statements.begin(), statements.end(), [](const QString& s) {
        return s.startsWith(QStringLiteral("BEGIN"), Qt::CaseInsensitive) ||
               s.startsWith(QStringLiteral("SAVEPOINT"), Qt::CaseInsensitive);
    });
    const auto creates = std::count_if(statements.begin(), statements.end(), [](const QString& s) {
        return s.startsWith(QStringLiteral("CREATE"), Qt::CaseInsensitive);
    });
    EXPECT_EQ(creates, qsizetype(delivered.size()));
    // Savepoints count as well, so one index after another in transactions of their own would fail
    // here.
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(version(), QStringLiteral("38"));
    EXPECT_FALSE(c().inTransaction());
}

Currency zl(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// Two rows of one position, which two copies adding it at once may leave: before the unique
// index goes in they become the first row carrying their sums, in the same transaction, and the
// task, unit and schedule rows of the position stay. Sums beyond the amount range leave the
// rows as they are and only that index out.
TEST_F(SchemaUpgradeTest, RepeatedPositionIsMergedIntoOneRowBeforeTheUniqueIndex)
{
    upgradeSchema(app);
    const std::map<QString, QString> delivered = indexesOf(c().handle());
    native(QStringLiteral("INSERT INTO budgets (bud_id, bud_name, bud_year) VALUES (1, 'B', 2005);"
                          "INSERT INTO bills (bl_id, bl_budget, bl_number) VALUES (1, 1, 'u');"
                          "INSERT INTO items (itm_bill, itm_sub, itm_par, itm_sufix, itm_value_own) "
                          "VALUES (1, '60016', '401', 0, 5);"
                          "INSERT INTO unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays) "
                          "VALUES (1, 1, '60016', '401', 0, -1);"
                          "INSERT INTO schedules (sch_bill, sch_sub, sch_par, sch_outlay) VALUES (1, '60016', '4010', -1);"));
    // One zloty more than this cannot be stored, which makes the second case fail to add up its
    // two rows.
    const Currency max = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    struct Row {
        int sufix;
        Currency own, del;
        // A Value and not a Currency, so that a row can hold null here.
        db::Value agr;
    };
    // In the first case rows one and two share suffix 0 and become one: 100 + 30.5 = 130.5, 20 + 0
    // = 20, and null with 1 gives 1. The third row has suffix 1, so it is another position and
    // stays as it is.
    const struct {
        const char* what;
        std::vector<Row> rows;
        bool merged;
    } cases[] = {
        {"sums in range",
         {{0, zl("100"), zl("20"), db::Value()}, {0, zl("30.5"), zl("0"), zl("1")}, {1, zl("5"), zl("0"), zl("0")}},
         true},
        {"a sum beyond the range", {{0, max, zl("0"), zl("0")}, {0, zl("1"), zl("0"), zl("0")}}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The unique index would refuse the repeated rows inserted below, so the indexes go first;
        // in the second round they are those that the first one created.
        for (const auto& [name, sql] : indexesOf(c().handle()))
            native(QStringLiteral("DROP INDEX \"%1\"").arg(name));
        native(QStringLiteral("DELETE FROM billEntries"));
        std::vector<std::int64_t> ids;
        for (const Row& r : k.rows) {
            c().execute(QStringLiteral("INSERT INTO billEntries (ent_bill, ent_sub, ent_par, ent_sufix, ent_outlay, "
                                       "ent_value_own, ent_value_del, ent_value_agr) VALUES (1, 8, 7, ?, ?, ?, ?, ?)"),
                        {r.sufix, true, r.own, r.del, r.agr});
            // Kept in the order of insertion, to check later that the first row of the position is
            // the one that remains.
            ids.push_back(c().lastInsertId());
        }

        EXPECT_TRUE(upgradeSchema(app).empty());

        EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
        EXPECT_FALSE(c().inTransaction());
        std::map<QString, QString> expected = delivered;
        // When the sums do not fit, the repeated rows stay and make a unique index impossible. The
        // other indexes must still be created.
        if (!k.merged)
            expected.erase(QStringLiteral("billEntriesPosition"));
        EXPECT_EQ(indexesOf(c().handle()), expected);
        EXPECT_EQ(rows(QStringLiteral("items")) + rows(QStringLiteral("unit_items")) + rows(QStringLiteral("schedules")), 3);
        if (!k.merged) {
            EXPECT_EQ(rows(QStringLiteral("billEntries")), qint64(k.rows.size()));
            continue;
        }
        EXPECT_EQ(rows(QStringLiteral("billEntries")), 2);
        // Gives an empty vector for an id that no longer exists, which is how the merged second
        // row is recognised below.
        auto amounts = [&](std::int64_t id) {
            db::Recordset rs = c().openRecordset(
                QStringLiteral("SELECT ent_value_own, ent_value_del, ent_value_agr FROM billEntries WHERE ent_id = ?"),
                db::CursorType::ForwardOnly, {id});
            return rs.eof() ? std::vector<Currency>{}
                            : std::vector<Currency>{rs.field(0).toCurrency(), rs.field(1).toCurrency(),
                                                    rs.field(2).toCurrency()};
        };
        EXPECT_EQ(amounts(ids[0]), (std::vector<Currency>{zl("130.5"), zl("20"), zl("1")}));
        EXPECT_EQ(amounts(ids[1]), std::vector<Currency>{});
        EXPECT_EQ(amounts(ids[2]), (std::vector<Currency>{zl("5"), zl("0"), zl("0")}));
    }
}

TEST_F(SchemaUpgradeTest, FailedMergesLeaveTheirStepsUndoneUntilTheMasterIsBack)
{
    upgradeSchema(app, 30);
    setVersion(30);
    // With klas.dat out of the way the merges cannot read their master.
    ASSERT_TRUE(QFile::rename(klasPath, klasPath + QStringLiteral(".away")));

    EXPECT_TRUE(upgradeSchema(app).empty());

    // Four steps are due, 35 to 38, and each reports its own failure: the upgrade goes on to the
    // next one, but none of them counts as done.
    ASSERT_EQ(ui.messages.size(), 4u);
    for (const ui::Message& m : ui.messages)
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Nieudana aktualizacja słownika klasyfikacji budżetowej.")));
    // Since no step stored its number, the next call finds the same four steps due, and with the
    // master back it completes them.
    EXPECT_EQ(version(), QStringLiteral("30"));
    EXPECT_TRUE(hasRevenueIndex());

    ASSERT_TRUE(QFile::rename(klasPath + QStringLiteral(".away"), klasPath));
    ui.messages.clear();
    EXPECT_EQ(upgradeSchema(app), (std::vector<int>{35, 36, 37, 38}));
    EXPECT_TRUE(ui.messages.empty());
    expectCurrentSchema();
}

TEST_F(SchemaUpgradeTest, FailedFirstMergeIsNotRunAgainOnceStep12HasRun)
{
    // Stops just before step 11, the merge that is made to fail here.
    upgradeSchema(app, 10);
    ASSERT_TRUE(QFile::rename(klasPath, klasPath + QStringLiteral(".away")));

    // Step 11 fails, but step 12 runs and stores 12. The stored number is all that later calls go
    // by, so step 11 does not come up again.
    EXPECT_EQ(upgradeSchema(app, 12), std::vector<int>{12});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral(", linia: 0")));
    EXPECT_EQ(version(), QStringLiteral("12"));

    ASSERT_TRUE(QFile::rename(klasPath + QStringLiteral(".away"), klasPath));
    ui.messages.clear();
    const std::vector<int> steps = upgradeSchema(app);
    // Begins with 18; the failed step 11 is left out even though its master is back.
    EXPECT_EQ(steps, (std::vector<int>{18, 20, 21, 22, 24, 25, 28, 29, 35, 36, 37, 38}));
    EXPECT_EQ(version(), QStringLiteral("38"));
    // The later merges fill the 2004 set by symbol; step 25 found no 2004 set to copy.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Wysąpił błąd podczas aktualizacji bazy. Linia:")));
    c().attach(klasPath, QStringLiteral("k"), true);
    // Compares numbers of rows alone, since rows filled in by symbol need not have the ids of the
    // master.
    EXPECT_EQ(rows(QStringLiteral("subFunctions2")), rows(QStringLiteral("k.subFunctions")));
    EXPECT_EQ(rows(QStringLiteral("paragraphs5")), rows(QStringLiteral("k.s_paragraphs5")));
    c().detach(QStringLiteral("k"));
}

// The broken rows and the duplicate rozdziały of the 2004 and 2005 sets, on an upgraded
// file whose classification is replaced by a few rows.
class SchemaCleanUpTest : public SchemaUpgradeTest {
protected:
    void SetUp() override
    {
        SchemaUpgradeTest::SetUp();
        updateDataBase(app);
        // One budget for each generation of tables: bill 10 is of 2003, bill 20 of 2004 and bill
        // 30 of 2006. Both newer sets are emptied, so the rows a test adds are the whole set.
        native(QStringLiteral(
            "DELETE FROM subFunctions2; DELETE FROM subFunctions5;"
            "INSERT INTO budgets (bud_id, bud_name, bud_year) VALUES (1, 'B2003', 2003), (2, 'B2004', 2004), (3, 'B2006', 2006);"
            "INSERT INTO bills (bl_id, bl_budget, bl_number) VALUES (10, 1, 'u1'), (20, 2, 'u2'), (30, 3, 'u3');"));
    }

    void addRozdzial(const char* table, int id, const char* symbol, int function, bool withdrawn)
    {
        native(QStringLiteral("INSERT INTO %1 (sub_id, sub_function, sub_symbol, sub_desc, sub_disabled) "
                              "VALUES (%2, %3, '%4', 'r', %5)")
                   .arg(QLatin1String(table))
                   .arg(id)
                   .arg(function)
                   .arg(QLatin1String(symbol))
                   .arg(withdrawn ? -1 : 0));
    }

    // One entry per call, each on its own paragraph so that re-pointing cannot make two
    // entries of one position.
    int addEntry(int bill, int sub)
    {
        // The paragraph number goes up with each call, because the unique index on positions would
        // otherwise stop two entries from ending on the same rozdział.
        native(QStringLiteral("INSERT INTO billEntries (ent_bill, ent_sub, ent_par, ent_outlay) VALUES (%1, %2, %3, 0)")
                   .arg(bill)
                   .arg(sub)
                   .arg(++nextPar));
        // The row id of the new entry, which subOf uses as ent_id. It must be read before another
        // insert on this connection.
        return int(sqlite3_last_insert_rowid(c().handle()));
    }

    qint64 subOf(int entry) { return number(QStringLiteral("SELECT ent_sub FROM billEntries WHERE ent_id = ?"), {entry}); }
    QList<qint64> ids(const char* table, const char* symbol)
    {
        QList<qint64> out;
        db::Recordset rs = c().openRecordset(
            QStringLiteral("SELECT sub_id FROM %1 WHERE sub_symbol = ? ORDER BY sub_id").arg(QLatin1String(table)),
            db::CursorType::ForwardOnly, {QString::fromLatin1(symbol)});
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).toLong();
        return out;
    }

    int nextPar = 0;
};

TEST_F(SchemaCleanUpTest, KeepsTheHighestRowInForceOrTheLowestWithdrawnAndRepointsOnlyItsYears)
{
    // Three rows with the same symbol and function: 5 and 9 are in force and 12 is withdrawn. The
    // highest in force, 9, stays, and the entries on 5 and 12 move to it.
    addRozdzial("subFunctions2", 5, "01001", 1, false);
    addRozdzial("subFunctions2", 9, "01001", 1, false);
    addRozdzial("subFunctions2", 12, "01001", 1, true);
    addRozdzial("subFunctions2", 40, "01001", 2, false);  // another dział: re-pointed, kept
    // Both rows are withdrawn, so here the lowest, 20, is kept.
    addRozdzial("subFunctions2", 20, "02001", 1, true);
    addRozdzial("subFunctions2", 25, "02001", 1, true);
    // The two rows differ in function, so neither is a duplicate: both stay, and the entry on 31
    // keeps its id.
    addRozdzial("subFunctions2", 30, "03001", 3, false);
    addRozdzial("subFunctions2", 31, "03001", 4, false);
    addRozdzial("subFunctions5", 12, "04001", 1, true);
    addRozdzial("subFunctions5", 15, "04001", 1, true);
    addRozdzial("subFunctions5", 5, "01001", 1, false);
    addRozdzial("subFunctions5", 7, "01001", 1, false);

    // Id 5 also exists in the 2004 and 2005 sets, but a 2003 entry refers to the plain tables.
    // Going by the id alone would move it wrongly to 9 or 7.
    const int e2003 = addEntry(10, 5);
    const int e2004a = addEntry(20, 5), e2004b = addEntry(20, 9), e2004c = addEntry(20, 12), e2004d = addEntry(20, 40);
    const int e2004e = addEntry(20, 25), e2004f = addEntry(20, 31);
    // The same id 5 as in the 2004 entry, yet here it belongs to the later set, whose remaining
    // row is 7 and not 9.
    const int e2006a = addEntry(30, 5), e2006b = addEntry(30, 15);

    cleanUpDataBase(app);

    EXPECT_EQ(ids("subFunctions2", "01001"), (QList<qint64>{9, 40}));
    EXPECT_EQ(ids("subFunctions2", "02001"), QList<qint64>{20});
    EXPECT_EQ(ids("subFunctions2", "03001"), (QList<qint64>{30, 31}));
    EXPECT_EQ(ids("subFunctions5", "04001"), QList<qint64>{12});
    EXPECT_EQ(ids("subFunctions5", "01001"), QList<qint64>{7});
    EXPECT_EQ(subOf(e2003), 5);
    EXPECT_EQ(subOf(e2004a), 9);
    EXPECT_EQ(subOf(e2004b), 9);
    EXPECT_EQ(subOf(e2004c), 9);
    EXPECT_EQ(subOf(e2004d), 9);
    EXPECT_EQ(subOf(e2004e), 20);
    EXPECT_EQ(subOf(e2004f), 31);
    EXPECT_EQ(subOf(e2006a), 7);
    EXPECT_EQ(subOf(e2006b), 12);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SchemaCleanUpTest, DeletesEntriesWithoutPositionAndUnitSplitsWithoutRozdzial)
{
    // An entry with 0 as rozdział or paragraph has no position, nor has a unit split with a null
    // rozdział. Each table also gets one complete row, which must survive.
    native(QStringLiteral(
        "INSERT INTO billEntries (ent_bill, ent_sub, ent_par, ent_outlay) VALUES (20, 0, 1, 0), (20, 1, 0, 0), (20, 1, 1, 0);"
        "INSERT INTO unit_items (utm_bill, utm_unit, utm_sub, utm_par) VALUES (20, 1, NULL, '001'), (20, 1, '01001', '001');"));

    cleanUpDataBase(app);

    EXPECT_EQ(rows(QStringLiteral("billEntries")), 1);
    EXPECT_EQ(rows(QStringLiteral("unit_items")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT utm_sub FROM unit_items")), QStringLiteral("01001"));
}

TEST_F(SchemaCleanUpTest, GroupWhoseRepointingFailsKeepsItsRowsAndEntries)
{
    addRozdzial("subFunctions2", 5, "01001", 1, false);
    addRozdzial("subFunctions2", 9, "01001", 1, false);
    addRozdzial("subFunctions2", 20, "02001", 1, false);
    addRozdzial("subFunctions2", 25, "02001", 1, false);
    // The same paragraph of one resolution under both duplicates: moving the first onto
    // the second would make two entries of one position.
    native(QStringLiteral("INSERT INTO billEntries (ent_id, ent_bill, ent_sub, ent_par, ent_outlay) "
                          "VALUES (1, 20, 5, 100, 0), (2, 20, 9, 100, 0), (3, 20, 20, 101, 0)"));

    cleanUpDataBase(app);

    // The move from 5 to 9 fails on the unique index, so row 5 must stay too: deleting it would
    // leave entry 1 pointing to nothing.
    EXPECT_EQ(ids("subFunctions2", "01001"), (QList<qint64>{5, 9}));
    EXPECT_EQ(subOf(1), 5);
    EXPECT_EQ(subOf(2), 9);
    // The other group of the pass is still cleaned.
    EXPECT_EQ(ids("subFunctions2", "02001"), QList<qint64>{25});
    EXPECT_EQ(subOf(3), 25);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SchemaCleanUpTest, FailedDeleteOfBrokenEntriesSkipsBothPassesQuietly)
{
    addRozdzial("subFunctions2", 5, "01001", 1, false);
    addRozdzial("subFunctions2", 9, "01001", 1, false);
    addRozdzial("subFunctions5", 5, "01001", 1, false);
    addRozdzial("subFunctions5", 9, "01001", 1, false);
    // A row trigger fires just for rows that the DELETE reaches, so an entry without a rozdział is
    // needed to make the clean-up fail.
    native(QStringLiteral("INSERT INTO billEntries (ent_bill, ent_sub, ent_par, ent_outlay) VALUES (20, 0, 1, 0);"
                          "CREATE TRIGGER keepEntries BEFORE DELETE ON billEntries BEGIN SELECT RAISE(ABORT, 'locked'); END;"));

    updateDataBase(app);

    EXPECT_TRUE(ui.messages.empty());
    // The duplicates are still there in both sets, which shows that after the failed delete
    // neither pass ran, and no message told the user.
    EXPECT_EQ(ids("subFunctions2", "01001"), (QList<qint64>{5, 9}));
    EXPECT_EQ(ids("subFunctions5", "01001"), (QList<qint64>{5, 9}));
}

}  // namespace
