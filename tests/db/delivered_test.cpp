// The delivered data.dat, docs.dat and klas.dat: the shape the schema upgrade starts
// from, the fixed rows, the relations, and the master classification against its CSVs.
#include "platform/db/JetSql.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>

// Readable failure messages for the text comparisons below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A raw handle on a copy of a delivered file, set up as the program's connections are:
// the Polish collation registered and the relations enforced.
class SqliteFile {
public:
    // Opened without SQLITE_OPEN_CREATE, so a wrong path throws instead of producing a new, empty
    // database that the tests would then read.
    explicit SqliteFile(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
        // Columns such as bl_number are declared COLLATE POLISH. SQLite reports an error when it
        // has to compare such a column on a connection that does not know the collation.
        db::jet::registerFunctions(db_);
        // SQLite keeps this setting per connection, and it is normally off. Without it the
        // cascades and the refusal of an unknown budget would not take place.
        exec("PRAGMA foreign_keys = ON");
    }
    // sqlite3_close refuses to close while a statement is still open, so rows() has to finalize
    // each one it prepares.
    ~SqliteFile() { sqlite3_close(db_); }

    // SQLITE_OK or the (primary) error code.
    int tryExec(const QString& sql)
    {
        // The low byte holds the primary code. A foreign key violation may come as 787, which is 3
        // * 256 + 19, and the mask leaves 19, SQLITE_CONSTRAINT.
        return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) & 0xff;
    }
    // For statements that must succeed. ASSERT_EQ returns from this method only: the failure is
    // recorded, but the calling test goes on with its next line.
    void exec(const QString& sql)
    {
        ASSERT_EQ(tryExec(sql), SQLITE_OK) << sql.toStdString() << ": " << sqlite3_errmsg(db_);
    }

    // Returns all values as text, so that expected tables can be written as plain strings. Null
    // becomes "<null>" and stays distinct from an empty text. A statement that does not compile
    // adds a test failure and gives no rows.
    std::vector<QStringList> rows(const QString& sql)
    {
        std::vector<QStringList> result;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            // The type is asked for before the text, because sqlite3_column_text may convert the
            // value, after which the type is no longer defined.
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                row << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                            ? QStringLiteral("<null>")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
            result.push_back(row);
        }
        sqlite3_finalize(stmt);
        return result;
    }
    // First value of the first row. An empty result gives "<no row>", so a missing row cannot pass
    // for an empty or a Null value.
    QString text(const QString& sql)
    {
        const auto r = rows(sql);
        return r.empty() ? QStringLiteral("<no row>") : r.front().value(0);
    }
    // Text that is not a number gives 0, and so do "<null>" and "<no row>". It suits count(*),
    // which returns a row in any case; where a missing row matters, compare text() instead.
    long long number(const QString& sql) { return text(sql).toLongLong(); }

    QStringList column(const QString& sql)
    {
        QStringList result;
        for (const QStringList& row : rows(sql))
            result << row.value(0);
        return result;
    }
    QStringList tables()
    {
        // Ordered by rowid, which here follows the order of creation, so the expected lists have
        // to keep that order. sqlite_sequence is left out because SQLite creates it by itself for
        // AUTOINCREMENT keys.
        return column("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid");
    }
    QStringList columnNames(const QString& table)
    {
        return column(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
    }
    // "TYPE", then " NOT NULL" and " DEFAULT x" as declared.
    QString declaration(const QString& table, const QString& col)
    {
        // The name notnull is quoted because NOTNULL is an operator in SQLite.
        const auto r = rows(QStringLiteral("SELECT type, \"notnull\", dflt_value FROM pragma_table_info('%1') WHERE name = '%2'")
                                .arg(table, col));
        if (r.empty())
            return QStringLiteral("<missing>");
        // Builds for example "BIT NOT NULL DEFAULT 0" from the type BIT, the flag 1 and the
        // default 0. A column without a default has Null in dflt_value, which rows() returns as
        // "<null>", and so gets no DEFAULT part.
        QString d = r[0][0];
        if (r[0][1] == u"1")
            d += QStringLiteral(" NOT NULL");
        if (r[0][2] != u"<null>")
            d += QStringLiteral(" DEFAULT ") + r[0][2];
        return d;
    }

private:
    sqlite3* db_ = nullptr;
};

// Counts the lines that are not blank and takes off the header: 34 such lines give 33. The empty
// piece after a final line break does not count. Each record has to stay on one line, since quotes
// are not interpreted. A missing file throws, so it cannot be mistaken for an empty
// classification.
int csvRows(const char* file)
{
    QFile f(QStringLiteral(WINTARO_SOURCE_DIR "/db/") + QString::fromUtf8(file));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing ") + file);
    int lines = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        lines += !line.trimmed().isEmpty();
    return lines - 1;  // the header
}

// GoogleTest builds a new fixture for each test, so each one gets its own copies and may delete
// rows or drop an index without affecting the others.
class Delivered : public ::testing::Test {
protected:
    // Must stay the first member: the two files below are initialised from it, and they are closed
    // before it is destroyed.
    TestEnv env;
    SqliteFile data{env.copyDelivered("data.dat")};
    SqliteFile klas{env.copyDelivered("klas.dat")};
};

// The columns are one string with single spaces between the names, in the form that joining
// columnNames() gives. The comparison is case-sensitive, so Par_gm and par_id keep their spelling.
struct TableShape {
    const char* table;
    const char* columns;
};

// Everything but what the upgrade adds, in the delivered column order.
const TableShape DataTables[] = {
    {"budgets", "bud_id bud_name bud_year bud_createdate bud_memo bud_oldId bud_impSess"},
    {"bills", "bl_id bl_budget bl_number bl_date bl_type bl_memo bl_accepted bl_importSession"},
    {"billEntries", "ent_id ent_bill ent_sub ent_par ent_sufix ent_outlay ent_value_own ent_value_del ent_value_agr ent_type"},
    {"unit_items", "utm_id utm_bill utm_unit utm_sub utm_par utm_sufix utm_outlays utm_value_own utm_value_del utm_value_agr"},
    {"items", "itm_bill itm_lev1 itm_sub itm_par itm_sufix itm_value_own itm_value_del itm_value_agr"},
    {"przychItems", "pitm_id pitm_bill pitm_par pitm_value"},
    {"tasks", "tsk_id tsk_budget tsk_outlay tsk_name tsk_symbol tsk_responsible tsk_deadline tsk_desc tsk_memo"},
    {"units", "unt_id unt_name unt_symbol unt_group unt_desc"},
    {"schedules", "sch_bill sch_sub sch_par sch_outlay sch_date sch_percent sch_value"},
    {"Functions", "fun_id fun_symbol fun_desc fun_disabled"},
    {"subFunctions", "sub_id sub_function sub_symbol sub_desc sub_disabled"},
    {"paragraphs", "par_id par_symbol par_desc par_disabled Par_gm Par_pow Par_woj par_coef par_group par_invest par_outlays par_type"},
    {"paragraphsPrzych", "parp_id parp_symbol parp_desc parp_outlay parp_coef"},
    {"groups", "grp_id grp_name grp_outlays"},
    {"properties", "prop_id prop_name prop_value"},
    {"rptTemplates", "tem_id tem_type tem_text tem_head"},
    {"scheduleTemplateNames", "tem_ID tem_name"},
    {"scheduleTemplate", "sTem_id stem_Template sTem_par sTem_date sTem_percent stem_outlay"},
    {"accounts", "acc_id acc_provider acc_1account acc_2account acc_path acc_outlays acc_accountingSide"},
    {"vojevodships", "voj_name voj_symbol"},
    {"selectedItems", "posId tabId SessionId"},
    {"TempSpent", "sp_date sp_sub sp_par sp_sufix sp_outlay sp_sign sp_Pown sp_Pdel sp_Pagr sp_own sp_del sp_agr"},
};

// Compares names and order exactly, so an extra table or column fails as well as a missing one. A
// change to the delivered file needs the same change in DataTables.
TEST_F(Delivered, DataDatHasEveryTableAndColumnThatTheUpgradeDoesNotAdd)
{
    QStringList expectedTables;
    for (const TableShape& t : DataTables) {
        expectedTables << QString::fromUtf8(t.table);
        EXPECT_EQ(data.columnNames(t.table).join(u' '), QString::fromUtf8(t.columns)) << t.table;
    }
    // No UserFormats, no 2004 or 2005 set, no links to a version 1.x file.
    EXPECT_EQ(data.tables(), expectedTables);
    // Several copies of the program share the folder: never a WAL file.
    EXPECT_EQ(data.text("PRAGMA journal_mode"), "delete");
}

TEST_F(Delivered, ColumnsCarryTheDeclaredTypesTheCatalogueReadsBack)
{
    // SQLite keeps the declared type word for word and does not enforce a length such as
    // VARCHAR(100). The exact spelling is therefore the information under test.
    const struct {
        const char* table;
        const char* column;
        const char* declaration;
    } cases[] = {
        {"budgets", "bud_id", "INTEGER"},
        {"budgets", "bud_name", "VARCHAR(100)"},
        {"budgets", "bud_year", "SMALLINT NOT NULL"},
        {"budgets", "bud_createdate", "DATETIME"},
        {"budgets", "bud_memo", "LONGTEXT"},
        {"billEntries", "ent_outlay", "BIT NOT NULL DEFAULT 0"},
        {"billEntries", "ent_value_own", "CURRENCY DEFAULT 0"},
        {"billEntries", "ent_value_del", "CURRENCY DEFAULT 0"},
        {"billEntries", "ent_value_agr", "CURRENCY DEFAULT 0"},
        {"billEntries", "ent_type", "SMALLINT DEFAULT 0"},
        {"schedules", "sch_percent", "FLOAT DEFAULT 0"},
        {"paragraphs", "par_symbol", "VARCHAR(50) NOT NULL"},
        {"paragraphs", "par_coef", "DOUBLE NOT NULL DEFAULT 0"},
        {"paragraphs", "par_invest", "INTEGER DEFAULT 0"},
        {"Functions", "fun_symbol", "VARCHAR(4) NOT NULL"},
        {"subFunctions", "sub_symbol", "VARCHAR(6) NOT NULL"},
        {"accounts", "acc_1account", "VARCHAR(5)"},  // step 12 widens it to 6
        {"properties", "prop_value", "VARCHAR(255)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data.declaration(c.table, c.column), QString::fromUtf8(c.declaration)) << c.table << "." << c.column;

    EXPECT_TRUE(data.text("SELECT sql FROM sqlite_master WHERE name = 'budgets'")
                    .contains(QStringLiteral("bud_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT")));
    EXPECT_TRUE(data.text("SELECT sql FROM sqlite_master WHERE name = 'bills'")
                    .contains(QStringLiteral("bl_number VARCHAR(100) COLLATE POLISH")));

    SqliteFile docs(env.copyDelivered("docs.dat"));
    EXPECT_EQ(docs.tables(), QStringList{"bills"});
    EXPECT_EQ(docs.declaration("bills", "doc_billId"), "INTEGER");
    EXPECT_EQ(docs.declaration("bills", "doc_content"), "LONGBLOB");
}

TEST_F(Delivered, EveryKeyIsAnAutoNumberThatIsNeverReused)
{
    for (const QString& table : data.tables()) {
        // Tables without a primary key, for which no column has pk above 0, have nothing to check.
        if (data.number(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE pk > 0").arg(table)) == 0)
            continue;
        EXPECT_TRUE(data.text(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table))
                        .contains(QStringLiteral("CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT")))
            << table.toStdString();
    }

    // Shows the effect of AUTOINCREMENT. If A and B get 1 and 2 and row 2 is deleted, C must get
    // 3; a plain INTEGER PRIMARY KEY would take the highest remaining id plus one and hand out 2
    // again.
    data.exec("INSERT INTO budgets (bud_name, bud_year) VALUES ('A', 2024)");
    data.exec("INSERT INTO budgets (bud_name, bud_year) VALUES ('B', 2024)");
    const long long last = data.number("SELECT max(bud_id) FROM budgets");
    data.exec(QStringLiteral("DELETE FROM budgets WHERE bud_id = %1").arg(last));
    data.exec("INSERT INTO budgets (bud_name, bud_year) VALUES ('C', 2024)");
    EXPECT_EQ(data.number("SELECT max(bud_id) FROM budgets"), last + 1);
}

// The ids are compared along with names and values, so a new row in between or a changed order
// fails the test.
TEST_F(Delivered, FixedPropertiesRows)
{
    const std::vector<QStringList> expected = {
        {"1", "CompactInterval", "20"},
        {"2", "NumberOfRunsSinceLastCompact", "0"},
        {"3", "ColWidthTresc", "4000"},
        {"4", "ColWidthWlasne", "1500"},
        {"5", "ColWidthZlecone", "1500"},
        {"6", "ColWidthPorozumienia", "1500"},
        {"7", "ColWidthOgolem", "1500"},
        {"8", "ColTextTresc", "Treść"},
        {"9", "ColTextWlasne", "Własne"},
        {"10", "ColTextZlecone", "Zlecone"},
        {"11", "ColTextPorozumienia", "Porozumienia"},
        {"12", "ColTextOgolem", "Ogółem"},
        {"13", "Unused13", ""},
        {"14", "OwnerName", ""},
        {"15", "OwnerAddress", ""},
        {"16", "OwnerPostalCode", ""},
        {"17", "OwnerTown", ""},
        {"18", "OwnerNip", ""},
        {"19", "OwnerRegon", ""},
        {"20", "OwnerBank", ""},
        {"21", "OwnerBankAccount", ""},
        {"22", "OwnerJst", ""},
        {"23", "Unused23", ""},
        {"24", "OwnerVoivodeship", ""},
        {"25", "OwnerJstType", "0"},
        {"26", "AccountDatabase", "Wintaro"},
    };
    EXPECT_EQ(data.rows("SELECT prop_id, prop_name, prop_value FROM properties ORDER BY prop_id"), expected);

    // No version row: the upgrade counts the file as version 0 and runs every step.
    EXPECT_EQ(data.number("SELECT count(*) FROM properties WHERE prop_name = 'DatabaseVersion'"), 0);

    // A row added by name stays out of the fixed range even after rows above it are gone.
    data.exec("DELETE FROM properties WHERE prop_id = 26");
    // Inserted without an id after row 26 was deleted. The counter still remembers 26, so the new
    // row gets 27; without AUTOINCREMENT it would take the free 26.
    data.exec("INSERT INTO properties (prop_name, prop_value) VALUES ('DatabaseVersion', '0')");
    EXPECT_EQ(data.number("SELECT prop_id FROM properties WHERE prop_name = 'DatabaseVersion'"), 27);
    // Row 2 may be re-created under its own number when it is missing.
    data.exec("DELETE FROM properties WHERE prop_id = 2");
    // An explicit id is accepted as long as it is free, even though it lies below the counter.
    // exec fails the test if the insert is refused.
    data.exec("INSERT INTO properties (prop_id, prop_name, prop_value) VALUES (2, 'NumberOfRunsSinceLastCompact', '0')");
}

// The keys run from 0 to 9 and on from A to F, which makes exactly sixteen one-character symbols.
// Reading by rowid also fixes the order in which the rows were stored.
TEST_F(Delivered, SixteenVoivodeshipsKeyedAsTheRioMailboxes)
{
    const std::vector<QStringList> expected = {
        {"0", "dolnośląskie"}, {"1", "kujawsko-pomorskie"}, {"2", "lubelskie"}, {"3", "lubuskie"},
        {"4", "łódzkie"}, {"5", "małopolskie"}, {"6", "mazowieckie"}, {"7", "opolskie"},
        {"8", "podkarpackie"}, {"9", "podlaskie"}, {"A", "pomorskie"}, {"B", "śląskie"},
        {"C", "świętokrzyskie"}, {"D", "warmińsko-mazurskie"}, {"E", "wielkopolskie"},
        {"F", "zachodniopomorskie"},
    };
    EXPECT_EQ(data.rows("SELECT voj_symbol, voj_name FROM vojevodships ORDER BY rowid"), expected);
}

TEST_F(Delivered, RevenueParagraphIndexThatStep35Drops)
{
    // seqno is the position of a column inside the index, so this checks the order of the key as
    // well as its columns.
    EXPECT_EQ(data.column("SELECT name FROM pragma_index_info('Paragrafy przychodów') ORDER BY seqno"),
              (QStringList{"parp_symbol", "parp_outlay"}));
    EXPECT_EQ(data.text("SELECT tbl_name FROM sqlite_master WHERE name = 'Paragrafy przychodów'"), "paragraphsPrzych");
    // The name contains a space and needs the double quotes. The drop works only for an index made
    // by CREATE INDEX; SQLite refuses to drop one that belongs to a UNIQUE or PRIMARY KEY
    // constraint.
    data.exec("DROP INDEX \"Paragrafy przychodów\"");
}

// Deletes one resolution and then one whole budget, and checks each time what is gone and what is
// left. The last insert names budget 99, which does not exist, and must fail with a constraint
// error; like the cascades, this depends on the foreign_keys setting made in SqliteFile.
TEST_F(Delivered, RemovingABudgetTakesItsResolutionsAndTheirRowsAlong)
{
    data.exec("INSERT INTO budgets (bud_id, bud_name, bud_year) VALUES (1, 'Budżet 2024', 2024)");
    data.exec("INSERT INTO budgets (bud_id, bud_name, bud_year) VALUES (2, 'Budżet 2025', 2025)");
    // Budget 1 gets the bills 10 and 11, budget 2 gets 20 and 21. Each bill has one row in each of
    // the five dependent tables, and each budget has one task.
    for (int budget : {1, 2}) {
        for (int bill : {budget * 10, budget * 10 + 1}) {
            data.exec(QStringLiteral("INSERT INTO bills (bl_id, bl_budget, bl_number) VALUES (%1, %2, 'U')").arg(bill).arg(budget));
            data.exec(QStringLiteral("INSERT INTO billEntries (ent_bill, ent_sub, ent_par, ent_outlay, ent_value_own) "
                                     "VALUES (%1, 7, 9, -1, 12345000)").arg(bill));
            data.exec(QStringLiteral("INSERT INTO unit_items (utm_bill, utm_unit, utm_sub, utm_par) VALUES (%1, 1, '75023', '421')").arg(bill));
            data.exec(QStringLiteral("INSERT INTO items (itm_bill, itm_lev1, itm_sub, itm_par) VALUES (%1, 1, '75023', '421')").arg(bill));
            data.exec(QStringLiteral("INSERT INTO przychItems (pitm_bill, pitm_par, pitm_value) VALUES (%1, 1, 10000)").arg(bill));
            data.exec(QStringLiteral("INSERT INTO schedules (sch_bill, sch_sub, sch_par, sch_date) VALUES (%1, '75023', '4212', 45292)").arg(bill));
        }
        data.exec(QStringLiteral("INSERT INTO tasks (tsk_budget, tsk_name) VALUES (%1, 'Zadanie')").arg(budget));
    }
    // Beginnings of conditions that the loops complete: "items WHERE itm_bill" becomes "items
    // WHERE itm_bill = 21".
    const char* perBill[] = {"billEntries WHERE ent_bill", "unit_items WHERE utm_bill", "items WHERE itm_bill",
                             "przychItems WHERE pitm_bill", "schedules WHERE sch_bill"};

    // A resolution removed alone takes its own rows and leaves the budget's tasks.
    data.exec("DELETE FROM bills WHERE bl_id = 21");
    for (const char* t : perBill) {
        EXPECT_EQ(data.number(QStringLiteral("SELECT count(*) FROM %1 = 21").arg(t)), 0) << t;
        // Bill 20 belongs to the same budget as the deleted 21, so its rows show that the cascade
        // goes by resolution and not by budget.
        EXPECT_EQ(data.number(QStringLiteral("SELECT count(*) FROM %1 = 20").arg(t)), 1) << t;
    }
    EXPECT_EQ(data.number("SELECT count(*) FROM tasks WHERE tsk_budget = 2"), 1);

    // The budget list deletes the budget row only.
    data.exec("DELETE FROM budgets WHERE bud_id = 1");
    // The delete has to reach two levels down: from the budget to its bills and tasks, and from
    // the bills to their rows. No other statement removes them.
    EXPECT_EQ(data.number("SELECT count(*) FROM bills WHERE bl_budget = 1"), 0);
    EXPECT_EQ(data.number("SELECT count(*) FROM tasks WHERE tsk_budget = 1"), 0);
    for (const char* t : perBill) {
        EXPECT_EQ(data.number(QStringLiteral("SELECT count(*) FROM %1 IN (10, 11)").arg(t)), 0) << t;
        // The rows of budget 2 must survive, so that a cascade which empties whole tables does not
        // pass.
        EXPECT_EQ(data.number(QStringLiteral("SELECT count(*) FROM %1 = 20").arg(t)), 1) << t;
    }

    // A resolution of a budget that does not exist is refused.
    EXPECT_EQ(data.tryExec("INSERT INTO bills (bl_budget) VALUES (99)"), SQLITE_CONSTRAINT);
}

// A position is the combination of paragraph, subfunction, suffix, side and bill, and a second row
// with the same five values is refused. Eight rows are stored by the end, one plus five plus two,
// and the closing DISTINCT query must merge them into a single row of zeros; one Null among the
// amounts or types would give a second row.
TEST_F(Delivered, OneEntryPerPositionAndResolution)
{
    data.exec("INSERT INTO budgets (bud_id, bud_year) VALUES (1, 2024)");
    data.exec("INSERT INTO bills (bl_id, bl_budget) VALUES (1, 1)");
    // Needed for the last variant below, which differs only in its bill; the relation would refuse
    // a bill that does not exist.
    data.exec("INSERT INTO bills (bl_id, bl_budget) VALUES (2, 1)");
    const QString insert = QStringLiteral(
        "INSERT INTO billEntries (ent_par, ent_sub, ent_sufix, ent_outlay, ent_bill) VALUES (%1)");
    data.exec(insert.arg("9, 7, 0, -1, 1"));
    EXPECT_EQ(data.tryExec(insert.arg("9, 7, 0, -1, 1")), SQLITE_CONSTRAINT);
    // Any one key different is another position.
    for (const char* other : {"8, 7, 0, -1, 1", "9, 6, 0, -1, 1", "9, 7, 1, -1, 1", "9, 7, 0, 0, 1", "9, 7, 0, -1, 2"})
        EXPECT_EQ(data.tryExec(insert.arg(other)), SQLITE_OK) << other;
    // Symbols the resolution import could not find are stored as 0 and removed at the
    // next start; they must not make the import fail.
    data.exec(insert.arg("0, 0, 0, -1, 1"));
    // Exactly the same values as the line before. Where paragraph and subfunction are 0 the
    // uniqueness must not apply, so the repeated insert has to succeed.
    data.exec(insert.arg("0, 0, 0, -1, 1"));

    // Rows added without amounts or ent_type read 0, never Null.
    EXPECT_EQ(data.rows("SELECT DISTINCT ent_value_own, ent_value_del, ent_value_agr, ent_type FROM billEntries"),
              (std::vector<QStringList>{{"0", "0", "0", "0"}}));
}

TEST_F(Delivered, DataDatCarriesOnlyTheDzialyOfTheClassification)
{
    EXPECT_EQ(data.number("SELECT count(*) FROM Functions"), csvRows("dzialy.csv"));
    // The ids are compared as well as the texts, so a reference to a dział by fun_id means the
    // same row in both files.
    EXPECT_EQ(data.rows("SELECT fun_id, fun_symbol, fun_desc, fun_disabled FROM Functions ORDER BY fun_id"),
              klas.rows("SELECT fun_id, fun_symbol, fun_desc, fun_disabled FROM Functions0 ORDER BY fun_id"));
    // A row left over in one of these tables would turn up in every copy made from the delivered
    // file.
    for (const char* empty : {"subFunctions", "paragraphs", "paragraphsPrzych", "groups", "budgets", "bills",
                              "billEntries", "tasks", "units", "accounts", "rptTemplates", "TempSpent"})
        EXPECT_EQ(data.number(QStringLiteral("SELECT count(*) FROM %1").arg(empty)), 0) << empty;
}

TEST_F(Delivered, KlasDatHoldsTheMastersOnly)
{
    // Three sets of functions, subfunctions and paragraphs, followed by the one table for revenues
    // and disbursements. The list is in order of creation.
    EXPECT_EQ(klas.tables(), (QStringList{"s_Functions5", "s_subFunctions5", "s_paragraphs5", "Functions",
                                          "subFunctions", "paragraphs", "Functions0", "subFunctions0",
                                          "paragraphs0", "paragraphsPrzych"}));
    // Has par_TempGroup in addition to the columns that paragraphs has in data.dat, so the two
    // tables cannot be copied by column position.
    EXPECT_EQ(klas.columnNames("paragraphs").join(u' '),
              "par_id par_symbol par_desc par_disabled Par_gm Par_pow Par_woj par_coef par_group par_invest "
              "par_outlays par_TempGroup par_type");
}

// Runs the same checks on the three sets of master tables. The dział check uses a LEFT JOIN so
// that a rozdział without a dział is found too: its fun_symbol is Null, and Null is tested
// separately because a comparison with it is never true. As an example, a rozdział 75023 must
// belong to the dział 750.
TEST_F(Delivered, EveryMasterGenerationHoldsTheCsvClassification)
{
    // Ties the fixed numbers used in the loop to the CSV files. If a file gains or loses a row the
    // test stops here, and both numbers have to be changed together.
    ASSERT_EQ(csvRows("dzialy.csv"), 33);
    ASSERT_EQ(csvRows("rozdzialy.csv"), 665);
    const struct {
        const char* functions;
        const char* subFunctions;
        const char* paragraphs;
    } generations[] = {
        {"s_Functions5", "s_subFunctions5", "s_paragraphs5"},
        {"Functions", "subFunctions", "paragraphs"},
        {"Functions0", "subFunctions0", "paragraphs0"},
    };
    for (const auto& g : generations) {
        // Adds the name of the functions table to each failure message, as the same lines run for
        // three sets.
        SCOPED_TRACE(g.functions);
        EXPECT_EQ(klas.number(QStringLiteral("SELECT count(*) FROM %1").arg(g.functions)), 33);
        EXPECT_EQ(klas.number(QStringLiteral("SELECT count(*) FROM %1").arg(g.subFunctions)), 665);
        // par_outlays tells the two sides apart: 0 for incomes and -1 for expenditure. Each side
        // is counted against its own CSV file.
        EXPECT_EQ(klas.number(QStringLiteral("SELECT count(*) FROM %1 WHERE par_outlays = 0").arg(g.paragraphs)),
                  csvRows("paragrafy_dochodow.csv"));
        EXPECT_EQ(klas.number(QStringLiteral("SELECT count(*) FROM %1 WHERE par_outlays = -1").arg(g.paragraphs)),
                  csvRows("paragrafy_wydatkow.csv"));
        EXPECT_EQ(klas.number(QStringLiteral("SELECT count(*) FROM %1 WHERE par_outlays NOT IN (0, -1)").arg(g.paragraphs)), 0);

        // A rozdział's dział is the one of its first three digits.
        EXPECT_EQ(klas.number(QStringLiteral("SELECT count(*) FROM %1 s LEFT JOIN %2 f ON f.fun_id = s.sub_function "
                                             "WHERE f.fun_symbol IS NULL OR f.fun_symbol <> substr(s.sub_symbol, 1, 3)")
                                  .arg(g.subFunctions, g.functions)),
                  0);

        // The same symbol has the same id in every generation.
        EXPECT_EQ(klas.rows(QStringLiteral("SELECT sub_id, sub_symbol, sub_function FROM %1 ORDER BY sub_id").arg(g.subFunctions)),
                  klas.rows("SELECT sub_id, sub_symbol, sub_function FROM s_subFunctions5 ORDER BY sub_id"));
        // The ids are compared with those of s_paragraphs5, so the first round compares that table
        // with itself and the other two carry the check. Descriptions are not part of it.
        EXPECT_EQ(klas.rows(QStringLiteral("SELECT par_id, par_symbol, par_outlays, par_invest FROM %1 ORDER BY par_id").arg(g.paragraphs)),
                  klas.rows("SELECT par_id, par_symbol, par_outlays, par_invest FROM s_paragraphs5 ORDER BY par_id"));
    }
}

TEST_F(Delivered, ParagraphMastersCarrySideKindAndFlags)
{
    // Looks a paragraph up by symbol and side together. The result stays text, so a symbol that is
    // missing gives "<no row>" and cannot pass for the "0" expected of incomes.
    const auto invest = [&](const char* symbol, int outlays) {
        return klas.text(QStringLiteral("SELECT par_invest FROM s_paragraphs5 WHERE par_symbol = '%1' AND par_outlays = %2")
                             .arg(symbol).arg(outlays));
    };
    EXPECT_EQ(invest("605", -1), "2");  // "Majątkowe"
    EXPECT_EQ(invest("680", -1), "2");
    EXPECT_EQ(invest("421", -1), "1");  // "Bieżące"
    EXPECT_EQ(invest("811", -1), "1");
    EXPECT_EQ(invest("001", 0), "0");   // incomes have no kind
    EXPECT_EQ(invest("620", 0), "0");

    // The classification does not say where a paragraph occurs: every paragraph is
    // offered in every kind of jst.
    EXPECT_EQ(klas.rows("SELECT DISTINCT Par_gm, Par_pow, Par_woj, par_disabled, par_coef, par_group, par_type "
                        "FROM paragraphs"),
              (std::vector<QStringList>{{"-1", "-1", "-1", "0", "0.0", "0", "0"}}));
    // Completes the check before it, where DISTINCT must merge all paragraphs into one row. The
    // coefficient reads "0.0" there and not "0" because SQLite writes a floating-point value with
    // its decimal part.
    EXPECT_EQ(klas.number("SELECT count(*) FROM subFunctions0 WHERE sub_disabled <> 0"), 0);
}

// One table holds both sides, separated by parp_outlay: 0 for revenues and -1 for disbursements.
// The sample text is therefore looked up by symbol and side, and no row may carry a coefficient
// other than 0.
TEST_F(Delivered, RevenueAndDisbursementMaster)
{
    EXPECT_EQ(klas.number("SELECT count(*) FROM paragraphsPrzych WHERE parp_outlay = 0"), csvRows("paragrafy_przychodow.csv"));
    EXPECT_EQ(klas.number("SELECT count(*) FROM paragraphsPrzych WHERE parp_outlay = -1"), csvRows("paragrafy_rozchodow.csv"));
    EXPECT_EQ(klas.text("SELECT parp_desc FROM paragraphsPrzych WHERE parp_symbol = '961' AND parp_outlay = -1"),
              "Wykup bonów skarbowych");
    EXPECT_EQ(klas.number("SELECT count(*) FROM paragraphsPrzych WHERE parp_coef <> 0"), 0);
}

}  // namespace
