/*
 * Merges a master classification, klas.dat, into the tables of data.dat and checks the resulting
 * rows, the messages and the state after a failure. SetUp brings a copy of the data file to the
 * schema before the first merge and replaces the master's rows with a tiny set. The later tests
 * run on a file that has been through the first merge and was then edited, so that there are rows
 * to add, refresh, withdraw and delete. Messages go to a scripted service; on success its list
 * stays empty unless a warning is due. The master must come out unchanged and detached.
 */
#include "library/ClassificationMerge.h"

#include "library/AppState.h"
#include "library/ClassTables.h"
#include "library/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "support/NativeSql.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Compared letter by letter with the start of the message, so the spelling and the spaces must
// stay equal to the program's own text.
const QString FailurePrefix = QStringLiteral(
    "Nieudana aktualizacja słownika klasyfikacji budżetowej.Spróbuj ponownie uruchomić program lub skontaktuj "
    "sie ze sprzedawcą.\r\nKomunikat błędu:");

// A master small enough to read at a glance. Dział 999 of the masters up to 2003 is not
// in data.dat; rozdział 07701 of the 2004 master belongs to no dział of its master; 950
// is both a revenue and a disbursement paragraph.
const char* const TinyMaster = R"(
DELETE FROM Functions0; DELETE FROM subFunctions0; DELETE FROM paragraphs0;
DELETE FROM Functions; DELETE FROM subFunctions; DELETE FROM paragraphs;
DELETE FROM s_Functions5; DELETE FROM s_subFunctions5; DELETE FROM s_paragraphs5;
DELETE FROM paragraphsPrzych;
INSERT INTO Functions0 VALUES (1, '010', 'Rolnictwo', 0), (2, '999', 'Nieznany', 0);
INSERT INTO subFunctions0 VALUES (1, 1, '01001', 'R01001 do 2003', 0), (2, 2, '99901', 'R99901', 0);
INSERT INTO paragraphs0 (par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_outlays, par_group)
  VALUES (1, '001', 'D001 do 2003', 0, -1, -1, -1, 0, 0), (2, '001', 'W001 do 2003', 0, -1, -1, -1, -1, 0),
         (3, '002', 'D002 do 2003', 0, -1, -1, -1, 0, 0);
INSERT INTO Functions VALUES (1, '010', 'Rolnictwo 2004', 0), (3, '020', 'Leśnictwo', 0);
INSERT INTO subFunctions VALUES (1, 1, '01001', 'R01001', 0), (2, 3, '02001', 'R02001', 0), (3, 77, '07701', 'Sierota', 0);
INSERT INTO paragraphs (par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_outlays, par_invest, par_TempGroup)
  VALUES (1, '001', 'D001', 0, -1, 0, 0, 0, 0, 'a'), (2, '001', 'W001', 0, -1, 0, 0, -1, 1, NULL),
         (3, '003', 'D003', 0, -1, 0, 0, 0, 0, NULL);
INSERT INTO s_Functions5 VALUES (1, '010', 'Rolnictwo od 2005', 0);
INSERT INTO s_subFunctions5 VALUES (1, 1, '01001', 'R01001 od 2005', 0);
INSERT INTO s_paragraphs5 (par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_outlays, par_invest, par_type)
  VALUES (1, '001', 'D001 od 2005', 0, -1, -1, -1, 0, 0, 1), (2, '001', 'W001 od 2005', -1, -1, -1, -1, -1, 2, 0);
INSERT INTO paragraphsPrzych VALUES (1, '950', 'Przychody 950', 0, 0), (2, '950', 'Rozchody 950', -1, 0.5),
                                    (3, '951', 'Przychody 951', 0, 0);
)";

// The same table name means different years in the two files. Up to 2003 the master has Functions0
// and data.dat has Functions; for 2004 the master has Functions and data.dat has Functions2; from
// 2005 they are s_Functions5 and Functions5. The rozdziały and paragraphs follow the same pattern,
// while paragraphsPrzych has one name in both.
class ClassificationMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        errortrap::setLogFolder(env.dataFolder());
        dataPath = env.copyDelivered(QStringLiteral("data.dat"));
        klasPath = env.copyDelivered(QStringLiteral("klas.dat"));
        app.programFolder = env.programFolder();
        app.databasePaths[0] = dataPath;
        app.dataConnectionString = db::connectionStringFor(dataPath);
        // The upgrade works on this connection, so it must be open before the call below.
        app.dataConnection->open(app.dataConnectionString);
        // The schema as it stands before the first merge.
        upgradeSchema(app, 10);
        editFile(klasPath, TinyMaster);
        // Taken after the edit, so that a later difference can only come from a merge.
        klasHash = hashOf(klasPath);
    }

    void TearDown() override { errortrap::setLogFolder(QString()); }

    static void editFile(const QString& path, const char* sql)
    {
        sqlite3* h = nullptr;
        // Opened without the create flag, so a wrong path is an error and not a new empty
        // database.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
        // SQLite keeps added functions per connection, so this second handle needs its own
        // registration.
        db::jet::registerFunctions(h);
        char* message = nullptr;
        const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &message);
        // The message is copied before it is freed, and the result is checked only after the
        // close, so a failing script does not leave the file open.
        const std::string text = message ? message : "";
        sqlite3_free(message);
        sqlite3_close(h);
        if (rc != SQLITE_OK)
            throw std::runtime_error(text);
    }

    static QByteArray hashOf(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    db::Connection& c() { return *app.dataConnection; }

    void native(const QString& sql) { runNativeSql(c().handle(), sql); }

    QString text(const QString& sql, const db::Params& params = {}) { return c().scalar(sql, params).toString(); }
    // SQLite's own text, for checks that list rows with its string functions.
    QString nativeText(const QString& sql)
    {
        // A statement that fails or finds no row gives an empty string, so a wrong query shows up
        // as a mismatch with the expected list. Finalizing a null statement does nothing.
        sqlite3_stmt* st = nullptr;
        QString out;
        if (sqlite3_prepare_v2(c().handle(), sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    qint64 number(const QString& sql, const db::Params& params = {}) { return c().scalar(sql, params).toLong(); }

    // Every row of the tables a merge writes, in a fixed order.
    QString contents()
    {
        QString s;
        for (const char* table : {"Functions", "subFunctions", "paragraphs", "Functions2", "subFunctions2", "paragraphs2",
                                  "Functions5", "subFunctions5", "paragraphs5", "paragraphsPrzych"}) {
            db::Recordset rs = c().openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
            s += QLatin1String(table) + u'\n';
            for (; !rs.eof(); rs.moveNext()) {
                // The separators keep neighbouring values apart: without them the fields 1 and 23
                // would read the same as 12 and 3.
                for (int i = 0; i < rs.fieldCount(); ++i)
                    s += rs.field(i).toString() + u'|';
                s += u'\n';
            }
        }
        return s;
    }

    // SQLite gives a null file name when no database is attached under that name, so this depends
    // on the merge attaching the master as "klas".
    bool masterAttached() { return sqlite3_db_filename(c().handle(), "klas") != nullptr; }

    // A budget of the year with one resolution; entries are added on request.
    int addBudget(int year)
    {
        native(QStringLiteral("INSERT INTO budgets (bud_name, bud_year) VALUES ('B', %1)").arg(year));
        // Read before the next insert replaces it. The function returns the id of the resolution,
        // not of the budget, because that is what addEntry takes.
        const int budget = int(sqlite3_last_insert_rowid(c().handle()));
        native(QStringLiteral("INSERT INTO bills (bl_budget, bl_number) VALUES (%1, 'u')").arg(budget));
        return int(sqlite3_last_insert_rowid(c().handle()));
    }

    void addEntry(int bill, int sub, int par)
    {
        native(QStringLiteral("INSERT INTO billEntries (ent_bill, ent_sub, ent_par, ent_outlay) VALUES (%1, %2, %3, 0)")
                   .arg(bill)
                   .arg(sub)
                   .arg(par));
    }

    TestEnv env;
    // Declared before the object that installs it, so on destruction the service is uninstalled
    // first and destroyed after.
    ui::ScriptedService ui;
    ui::ScopedService scoped{ui};
    AppState app;
    QString dataPath;
    QString klasPath;
    QByteArray klasHash;
};

TEST_F(ClassificationMergeTest, FirstMergeFillsThe2004SetWithTheMastersIdsAndCompletesTheOldSet)
{
    // A row the file already has, with its own name and group 7. The merge must match it to the
    // master's income paragraph 001, rename it and carry its group into the 2004 set.
    native(QStringLiteral("INSERT INTO paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_outlays, par_group) "
                          "VALUES ('001', 'mój opis', 0, 0, 0, 0, 0, 7)"));

    EXPECT_TRUE(mergeClassificationFirst(app));

    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
    // Each item is the id followed by the symbol: "1010" is id 1 with 010 and "3020" is id 3 with
    // 020, so the master's gap at 2 is kept.
    EXPECT_EQ(nativeText(QStringLiteral("SELECT group_concat(fun_id || fun_symbol, ',') FROM (SELECT * FROM Functions2 ORDER BY fun_id)")),
              QStringLiteral("1010,3020"));
    // Id 3 with symbol 07701 is the rozdział without a dział: the first merge takes it over as it
    // stands, unlike the later merge.
    EXPECT_EQ(nativeText(QStringLiteral("SELECT group_concat(sub_id || sub_symbol, ',') FROM (SELECT * FROM subFunctions2 ORDER BY sub_id)")),
              QStringLiteral("101001,202001,307701"));
    // Id, symbol and side run together: "10010" is 1, 001, 0 and "2001-1" is 2, 001, -1. Symbol
    // 001 appears twice because a paragraph is identified by symbol and side.
    EXPECT_EQ(nativeText(QStringLiteral("SELECT group_concat(par_id || par_symbol || par_outlays, ',') FROM (SELECT * FROM paragraphs2 ORDER BY par_id)")),
              QStringLiteral("10010,2001-1,30030"));
    EXPECT_EQ(text(QStringLiteral("SELECT par_TempGroup FROM paragraphs2 WHERE par_id = 1")), QStringLiteral("a"));

    // Up to 2003: a rozdział joins data.dat's dział of the same symbol; one whose dział is
    // not there is left out; paragraph names come from the 2004 master.
    EXPECT_EQ(text(QStringLiteral("SELECT f.fun_symbol FROM subFunctions AS s INNER JOIN Functions AS f ON f.fun_id = s.sub_function "
                                  "WHERE s.sub_symbol = '01001'")),
              QStringLiteral("010"));
    // The master's old set has two rozdziały; 99901 hangs on dział 999, which data.dat does not
    // have, so one remains.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM subFunctions")), 1);
    // Paragraph 001 is in the 2004 master and takes its name on both sides; 002 is only in the old
    // set and keeps the old name.
    EXPECT_EQ(nativeText(QStringLiteral("SELECT group_concat(par_symbol || par_outlays || par_desc, ',') FROM (SELECT * FROM paragraphs ORDER BY par_id)")),
              QStringLiteral("0010D001,001-1W001,0020D002 do 2003"));
    // The 2004 set takes the groups of the set up to 2003.
    EXPECT_EQ(number(QStringLiteral("SELECT par_group FROM paragraphs2 WHERE par_symbol = '001' AND par_outlays = 0")), 7);
    // The outlay side of 001 had no row in the file before, so the 7 of the income side must not
    // spill over to it.
    EXPECT_EQ(number(QStringLiteral("SELECT par_group FROM paragraphs2 WHERE par_symbol = '001' AND par_outlays = -1")), 0);

    EXPECT_FALSE(masterAttached());
    EXPECT_EQ(hashOf(klasPath), klasHash);
}

TEST_F(ClassificationMergeTest, FirstMergeOnAHalfFilled2004SetAddsOnlyWhatIsMissing)
{
    ASSERT_TRUE(createClassTables2(app));
    // Takes id 1 and symbol 010, the same as the master's first dział, so adding it again would
    // double the row or clash on the id.
    native(QStringLiteral("INSERT INTO Functions2 (fun_id, fun_symbol, fun_desc, fun_disabled) VALUES (1, '010', 'Rolnictwo 2004', 0)"));

    EXPECT_TRUE(mergeClassificationFirst(app));
    // The second call finds the sets complete, so the counts below must hold after both runs: two
    // działy, three rozdziały and three paragraphs, with nothing doubled.
    EXPECT_TRUE(mergeClassificationFirst(app));

    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM Functions2")), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM subFunctions2")), 3);
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM paragraphs")), 3);
}

// One case of the warning: how many 2004 budgets get an entry, and the exact text expected for
// that count.
struct Budgets2004 {
    int withEntries;
    const char* warning;  // nullptr: none
};

class FirstMergeWarningTest : public ClassificationMergeTest, public ::testing::WithParamInterface<Budgets2004> {};

TEST_P(FirstMergeWarningTest, Counts2004BudgetsThatHaveEntries)
{
    for (int i = 0; i < GetParam().withEntries; ++i)
        addEntry(addBudget(2004), 1, 1 + i);
    addBudget(2004);               // no entry: not counted
    // Has an entry but belongs to another year, so it is not counted either.
    addEntry(addBudget(2003), 1, 1);

    EXPECT_TRUE(mergeClassificationFirst(app));

    if (!GetParam().warning) {
        EXPECT_TRUE(ui.messages.empty());
        // Without a counted budget the merge stays silent, and there is no message to look at
        // below.
        return;
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(GetParam().warning));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::None);
}

// Zero, one and two cover the three outcomes: no message, the wording for a single budget and the
// wording for several.
INSTANTIATE_TEST_SUITE_P(
    Budgets2004, FirstMergeWarningTest,
    ::testing::Values(Budgets2004{0, nullptr},
                      Budgets2004{1, "W bazie znajdują się nowy budżet na rok 2004 stworzeny przy pomocy starej klasyfikacji "
                                     "budżetowej.\r\nZaleca się usunięcie tego budżetu i stworzenie nowego wg nowej klasyfikacji"},
                      Budgets2004{2, "W bazie znajdują się nowe budżety na rok 2004 stworzene przy pomocy starej klasyfikacji "
                                     "budżetowej.\r\nZaleca się usunięcie tych budżetów i stworzenie ich wg nowej klasyfikacji"}));

// After the first merge and the copy into the set from 2005, the file holds rows that the
// master no longer has, some of them used by a 2004 budget.
class LaterMergeTest : public ClassificationMergeTest {
protected:
    void SetUp() override
    {
        ClassificationMergeTest::SetUp();
        ASSERT_TRUE(mergeClassificationFirst(app));
        // Comes after the first merge because it copies the 2004 set, and before the edits below
        // so that they touch one set only. The copy is why the set from 2005 holds 02001 and 003,
        // which its own master tables lack.
        ASSERT_TRUE(createClassTables5(app));
        bill2004 = addBudget(2004);
        // Rozdział 50 and 51 are both unknown to the master, but only 51 gets an entry. Paragraphs
        // 61 and 62 share symbol 998 on opposite sides, with only 61 used. The groups 5 and 8
        // differ so that the test can tell which set the final value came from.
        native(QStringLiteral(
            "INSERT INTO subFunctions2 (sub_id, sub_function, sub_symbol, sub_desc, sub_disabled) VALUES "
            "(50, 1, '01099', 'porzucony', 0), (51, 1, '01098', 'używany', 0);"
            "INSERT INTO subFunctions5 (sub_id, sub_function, sub_symbol, sub_desc, sub_disabled) VALUES (50, 1, '01099', 'porzucony', 0);"
            "INSERT INTO paragraphs2 (par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_outlays) VALUES "
            "(60, '999', 'porzucony', 0, 0, 0, 0, 0), (61, '998', 'używany', 0, 0, 0, 0, -1), (62, '998', 'porzucony', 0, 0, 0, 0, 0);"
            // The master's dział 020 is gone and its id taken by a dział of the user.
            "DELETE FROM Functions2 WHERE fun_id = 3;"
            "INSERT INTO Functions2 (fun_id, fun_symbol, fun_desc, fun_disabled) VALUES (3, '777', 'Dział użytkownika', 0);"
            "DELETE FROM subFunctions2 WHERE sub_symbol = '07701';"
            "UPDATE subFunctions2 SET sub_desc = 'zmieniony' WHERE sub_symbol = '01001';"
            "UPDATE paragraphs2 SET par_desc = 'zmieniony', par_disabled = -1, par_group = 5, par_coef = 0.25, Par_pow = -1 "
            "WHERE par_symbol = '001' AND par_outlays = 0;"
            "UPDATE paragraphs SET par_group = 8 WHERE par_symbol = '001' AND par_outlays = 0;"));
        // This single entry is what keeps rozdział 51 and paragraph 61 from being deleted.
        addEntry(bill2004, 51, 61);
    }

    int bill2004 = 0;
};

TEST_F(LaterMergeTest, AddsRefreshesWithdrawsAndDeletesAsTheMasterSays)
{
    EXPECT_TRUE(mergeClassification(app));
    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();

    // Rozdziały that left the master: withdrawn in both sets, deleted from 2004 unless used.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM subFunctions2 WHERE sub_symbol = '01099'")), 0);
    // Used by the 2004 budget, so the row stays for its entry and is only marked as withdrawn; -1
    // is true in these flag columns.
    EXPECT_EQ(number(QStringLiteral("SELECT sub_disabled FROM subFunctions2 WHERE sub_symbol = '01098'")), -1);
    EXPECT_EQ(number(QStringLiteral("SELECT sub_disabled FROM subFunctions5 WHERE sub_symbol = '01099'")), -1);
    // The 2004 master still has 02001 but the tables from 2005 do not, so each set is judged by
    // its own master.
    EXPECT_EQ(number(QStringLiteral("SELECT sub_disabled FROM subFunctions5 WHERE sub_symbol = '02001'")), -1);
    EXPECT_EQ(number(QStringLiteral("SELECT sub_disabled FROM subFunctions2 WHERE sub_symbol = '01001'")), 0);
    // Paragraphs that left the master: deleted from 2004 unless used, per side.
    EXPECT_EQ(nativeText(QStringLiteral("SELECT group_concat(par_id, ',') FROM (SELECT par_id FROM paragraphs2 WHERE par_id >= 60 ORDER BY par_id)")),
              QStringLiteral("61"));
    // The set from 2005 does not delete: 003 is absent from its master tables and still stays.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM paragraphs5 WHERE par_symbol = '003'")), 1);

    // A dział whose id is taken comes under a new id; the user's dział stays.
    EXPECT_GT(number(QStringLiteral("SELECT fun_id FROM Functions2 WHERE fun_symbol = '020'")), 3);
    EXPECT_EQ(text(QStringLiteral("SELECT fun_symbol FROM Functions2 WHERE fun_id = 3")), QStringLiteral("777"));
    // A rozdział whose dział its master does not have is not added.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM subFunctions2 WHERE sub_symbol = '07701'")), 0);

    // Names and flags from the master; the group from the set up to 2003; the
    // coefficient and the kinds of jst stay the file's.
    EXPECT_EQ(text(QStringLiteral("SELECT sub_desc FROM subFunctions2 WHERE sub_symbol = '01001'")), QStringLiteral("R01001"));
    db::Recordset p = c().openRecordset(QStringLiteral(
        "SELECT par_desc, par_disabled, par_group, par_coef, Par_pow FROM paragraphs2 WHERE par_symbol = '001' AND par_outlays = 0"));
    EXPECT_EQ(p.field(QStringLiteral("par_desc")).toString(), QStringLiteral("D001"));
    EXPECT_EQ(p.field(QStringLiteral("par_disabled")).toLong(), 0);
    // 8 comes from the set up to 2003 and replaces the 5 that the 2004 set held.
    EXPECT_EQ(p.field(QStringLiteral("par_group")).toLong(), 8);
    EXPECT_DOUBLE_EQ(p.field(QStringLiteral("par_coef")).toDouble(), 0.25);
    // The master has 0 here, so -1 shows that the file's own value survived.
    EXPECT_EQ(p.field(QStringLiteral("Par_pow")).toLong(), -1);
    // Closed before the second merge, so that no cursor stays open on the connection that attaches
    // and detaches the master.
    p.close();

    // The set from 2005: names, flags, kinds of investment and types from its master.
    EXPECT_EQ(text(QStringLiteral("SELECT fun_desc FROM Functions5 WHERE fun_symbol = '010'")), QStringLiteral("Rolnictwo od 2005"));
    EXPECT_EQ(text(QStringLiteral("SELECT sub_desc FROM subFunctions5 WHERE sub_symbol = '01001'")), QStringLiteral("R01001 od 2005"));
    EXPECT_EQ(number(QStringLiteral("SELECT par_type FROM paragraphs5 WHERE par_symbol = '001' AND par_outlays = 0")), 1);
    // The outlay row of 001 carries -1 and 2 in the 2005 tables, while the 2004 master has 0 and
    // 1, so these values show which master was read.
    EXPECT_EQ(number(QStringLiteral("SELECT par_disabled FROM paragraphs5 WHERE par_symbol = '001' AND par_outlays = -1")), -1);
    EXPECT_EQ(number(QStringLiteral("SELECT par_invest FROM paragraphs5 WHERE par_symbol = '001' AND par_outlays = -1")), 2);

    // Up to 2003, paragraphs added by the later merges get an empty temporary group.
    native(QStringLiteral("DELETE FROM paragraphs WHERE par_symbol = '002'"));
    EXPECT_TRUE(mergeClassification(app));
    EXPECT_EQ(text(QStringLiteral("SELECT par_TempGroup FROM paragraphs WHERE par_symbol = '002'")), QString());
    EXPECT_FALSE(c().scalar(QStringLiteral("SELECT par_TempGroup FROM paragraphs WHERE par_symbol = '002'")).isNull());

    EXPECT_FALSE(masterAttached());
    EXPECT_EQ(hashOf(klasPath), klasHash);
}

TEST_F(LaterMergeTest, RevenueAndDisbursementSidesAreAddedAndRenamedEachOnItsOwn)
{
    // The outlay side of 950 is there under an old name and the revenue side is not, so one run
    // has to rename the first and add the second.
    native(QStringLiteral("INSERT INTO paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) VALUES ('950', 'stara nazwa', -1)"));

    EXPECT_TRUE(mergeClassification(app));

    EXPECT_EQ(text(QStringLiteral("SELECT parp_desc FROM paragraphsPrzych WHERE parp_symbol = '950' AND parp_outlay = -1")),
              QStringLiteral("Rozchody 950"));
    EXPECT_EQ(text(QStringLiteral("SELECT parp_desc FROM paragraphsPrzych WHERE parp_symbol = '950' AND parp_outlay = 0")),
              QStringLiteral("Przychody 950"));
    // 950 on both sides and 951 on one make three; a fourth row would mean that the renamed side
    // was also added again.
    EXPECT_EQ(number(QStringLiteral("SELECT Count(*) FROM paragraphsPrzych WHERE parp_symbol IN ('950', '951')")), 3);
}

TEST_F(LaterMergeTest, SecondRunChangesNothing)
{
    ASSERT_TRUE(mergeClassification(app));
    // The snapshot includes the ids, so a second run that deleted rows and added them again under
    // new ids would be noticed too.
    const QString once = contents();

    EXPECT_TRUE(mergeClassification(app));

    EXPECT_EQ(contents(), once);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LaterMergeTest, FailingStatementIsShownWithItsNumberAndUndoesTheMerge)
{
    // Done after SetUp, whose merge has already run, so that only the merge under test meets the
    // dropped table.
    editFile(klasPath, "DROP TABLE s_paragraphs5");
    const QString before = contents();

    EXPECT_FALSE(mergeClassification(app));

    ASSERT_EQ(ui.messages.size(), 1u);
    const ui::Message& m = ui.messages[0];
    EXPECT_TRUE(m.text.startsWith(FailurePrefix)) << m.text.toStdString();
    // The number counts the merge's statements, and 22 is the first that needs the dropped table.
    // Adding or moving statements before it changes this expectation.
    EXPECT_TRUE(m.text.endsWith(QStringLiteral(", linia: 22"))) << m.text.toStdString();
    // The database's own error text stands between the prefix and the number; its wording is not
    // fixed here, only that it is not empty.
    EXPECT_GT(m.text.size(), FailurePrefix.size() + QStringLiteral(", linia: 22").size());
    EXPECT_EQ(m.buttons, ui::Buttons::Ok);
    EXPECT_EQ(m.icon, ui::Icon::Critical);
    // The statements before the failing one had already run, so equal contents show that they were
    // rolled back, not merely that nothing followed.
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(masterAttached());
    // A transaction left open would swallow the later work on this connection, so the failure path
    // has to end it as well as detach the master.
    EXPECT_FALSE(c().inTransaction());
}

TEST_F(ClassificationMergeTest, MissingMasterIsShownAsStatementZero)
{
    ASSERT_TRUE(QFile::remove(klasPath));

    EXPECT_FALSE(mergeClassificationFirst(app));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(FailurePrefix));
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("klas.dat")));
    // Zero means that the merge failed before its first statement, while reaching the master.
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral(", linia: 0")));
    // SQLite by default creates a file that it is asked to attach and cannot find, so the merge
    // has to prevent an empty master from appearing.
    EXPECT_FALSE(QFile::exists(klasPath));
}

TEST_F(ClassificationMergeTest, MergeGivesUpWithoutItsOwnMessageWhenThe2004TablesCannotBeMade)
{
    // Tables and indexes share one set of names in SQLite, so an index called Functions2 makes the
    // creation of that table fail.
    native(QStringLiteral("CREATE INDEX Functions2 ON budgets (bud_year)"));

    EXPECT_FALSE(mergeClassification(app));

    // The one message is that of the table creation. The merge returns false without adding its
    // own, which would begin with FailurePrefix.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Wysąpił błąd podczas aktualizacji bazy. Linia:30")));
}

}  // namespace
