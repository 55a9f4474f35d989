#include "library/SchemaUpgrade.h"

#include "library/AppState.h"
#include "library/ClassTables.h"
#include "library/ClassificationMerge.h"
#include "library/FieldRead.h"
#include "platform/db/Catalog.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace {

using db::ColumnDef;
using db::ColumnType;

const char* const Module = "modLibrary.bas";
const char* const Procedure = "Sub updateDataBase";

// The runtime's own error number for a text that is not a number.
constexpr int TypeMismatch = 13;

const QString DeleteBrokenEntries = QStringLiteral(
    "DELETE billEntries.* From billEntries WHERE (((billEntries.ent_par)=0)) OR (((billEntries.ent_sub)=0));");
const QString DeleteUnitSplitsWithoutSub =
    QStringLiteral("DELETE * FROM unit_items WHERE (((unit_items.utm_sub) Is Null));");

// One group per symbol and dział with more than one row. minOfId is the highest id among
// the rows in force, or minus the lowest id when every row of the group is withdrawn.
QString duplicateGroups(const char* table)
{
    return QStringLiteral(
               "SELECT sub_symbol,sub_function, Max(IIf([sub_disabled]<>0,[sub_id]*-1,[sub_id])) AS minOfId "
               "From %1 GROUP BY %1.sub_symbol, %1.sub_function HAVING (((Count(%1.sub_symbol))>1));")
        .arg(QLatin1String(table));
}

// Entries of the set's budget years that point to any row of the symbol, whatever its dział.
QString repointEntries(const char* table, const char* yearTest)
{
    return QStringLiteral(
               "UPDATE billEntries SET ent_sub = ? "
               "WHERE ent_sub IN (SELECT sub_id FROM %1 WHERE sub_symbol = ?) "
               "AND ent_bill IN (SELECT bills.bl_id FROM bills INNER JOIN budgets ON bills.bl_budget = budgets.bud_id "
               "WHERE budgets.bud_year %2)")
        .arg(QLatin1String(table), QLatin1String(yearTest));
}

QString deleteDuplicates(const char* table)
{
    return QStringLiteral("DELETE FROM %1 WHERE sub_symbol = ? AND sub_function = ? AND sub_id <> ?")
        .arg(QLatin1String(table));
}

struct DedupPass {
    const char* table;
    const char* yearTest;  // the budget years that use the table
};
const DedupPass DedupPasses[] = {{"subFunctions2", "= 2004"}, {"subFunctions5", "> 2004"}};

struct DuplicateGroup {
    QString symbol;
    std::int64_t function = 0;
    std::int64_t keptId = 0;
};

const QString VersionName = QStringLiteral("DatabaseVersion");
const QString SelectVersionRow = QStringLiteral("select * from properties where prop_name='DatabaseVersion'");
const QString StoreVersion = QStringLiteral("UPDATE properties SET prop_value = ? WHERE prop_name = ?");
const QString AddProperty = QStringLiteral("INSERT INTO properties (prop_name, prop_value) VALUES (?, ?)");
const QString PropertyByName = QStringLiteral("SELECT prop_value FROM properties WHERE prop_name = ?");
const QString AddUserFormat =
    QStringLiteral("INSERT INTO UserFormats (frt_name, frt_Format, frt_isDefault) VALUES (?, ?, ?)");
const QString AddUserFormatWithDefaultFlag =
    QStringLiteral("INSERT INTO UserFormats (frt_name, frt_Format) VALUES (?, ?)");

const QString RevenueIndex = QStringLiteral("Paragrafy przychodów");

// The indexes of the delivered data.dat that files made before them lack; each names its
// table, and the text is the delivered file's own.
struct FileIndex {
    const char* table;
    const char* name;
    const char* sql;
};
const FileIndex FileIndexes[] = {
    {"bills", "billsBudget", "CREATE INDEX billsBudget ON bills (bl_budget)"},
    {"billEntries", "billEntriesPosition",
     "CREATE UNIQUE INDEX billEntriesPosition ON billEntries (ent_par, ent_sub, ent_sufix, ent_outlay, ent_bill) "
     "WHERE ent_par <> 0 AND ent_sub <> 0"},
    {"billEntries", "billEntriesBill", "CREATE INDEX billEntriesBill ON billEntries (ent_bill)"},
    {"unit_items", "unitItemsSymbols", "CREATE INDEX unitItemsSymbols ON unit_items (utm_par, utm_sub, utm_sufix)"},
    {"unit_items", "unitItemsPosition",
     "CREATE INDEX unitItemsPosition ON unit_items (utm_unit, utm_outlays, utm_sub, utm_par, utm_sufix, utm_bill)"},
    {"unit_items", "unitItemsBill", "CREATE INDEX unitItemsBill ON unit_items (utm_bill)"},
    {"items", "itemsPosition", "CREATE INDEX itemsPosition ON items (itm_par, itm_sub, itm_sufix)"},
    {"items", "itemsBill", "CREATE INDEX itemsBill ON items (itm_bill)"},
    {"przychItems", "przychItemsParagraph",
     "CREATE INDEX przychItemsParagraph ON przychItems (pitm_par, pitm_bill, pitm_value)"},
    {"schedules", "schedulesPosition", "CREATE INDEX schedulesPosition ON schedules (sch_sub, sch_par)"},
    {"selectedItems", "selectedItemsSession",
     "CREATE INDEX selectedItemsSession ON selectedItems (SessionId, tabId, posId)"},
};

// The one unique index: a file in use may hold two rows of one position (two copies adding
// it at the same moment), which the index would refuse; they are merged into one first.
const char* const UniquePositionIndex = "billEntriesPosition";
const QString RepeatedPosition = QStringLiteral(
    "SELECT ent_par, ent_sub, ent_sufix, ent_outlay, ent_bill FROM billEntries WHERE ent_par <> 0 AND ent_sub <> 0 "
    "GROUP BY ent_par, ent_sub, ent_sufix, ent_outlay, ent_bill HAVING Count(*) > 1");
const QString RowsOfPosition = QStringLiteral(
    "SELECT ent_id, ent_value_own, ent_value_del, ent_value_agr FROM billEntries "
    "WHERE ent_par = ? AND ent_sub = ? AND ent_sufix = ? AND ent_outlay = ? AND ent_bill = ? ORDER BY ent_id");
const QString SetPositionAmounts = QStringLiteral(
    "UPDATE billEntries SET ent_value_own = ?, ent_value_del = ?, ent_value_agr = ? WHERE ent_id = ?");
const QString DeleteEntryRow = QStringLiteral("DELETE FROM billEntries WHERE ent_id = ?");

// A transaction that is rolled back unless committed, also when the error dialog's answer
// leaves the procedure in the middle of a step.
class Transaction {
public:
    explicit Transaction(db::Connection& c) : c_(c) { c_.beginTrans(); }
    ~Transaction()
    {
        if (!done_)
            rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        c_.commitTrans();
        done_ = true;
    }

    void rollback()
    {
        done_ = true;
        try {
            c_.rollbackTrans();
        } catch (const std::exception&) {
            // A rollback fails only when the engine has already ended the transaction
            // (or lost the file): nothing of it is left to undo.
        }
    }

private:
    db::Connection& c_;
    bool done_ = false;
};

ColumnDef column(const char* name, ColumnType type, int size = 0, bool nullable = false)
{
    ColumnDef c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.size = size;
    c.nullable = nullable;
    return c;
}

ColumnDef nullableColumn(const char* name, ColumnType type, int size = 0)
{
    return column(name, type, size, true);
}

std::int64_t wholeNumber(const QString& text, std::int64_t min, std::int64_t max)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw db::DbError(TypeMismatch, 0, QStringLiteral("Niezgodność typów"));
    if (n < min || n > max)
        throw db::DbError(db::err::Overflow, 0, QStringLiteral("Przepełnienie"));
    return n;
}

std::vector<DuplicateGroup> readDuplicateGroups(db::Connection& c, const DedupPass& pass)
{
    std::vector<DuplicateGroup> groups;
    db::Recordset rs = c.openRecordset(duplicateGroups(pass.table));
    while (!rs.eof()) {
        DuplicateGroup g;
        g.symbol = fieldread::toString(rs.field(QStringLiteral("sub_symbol")));
        g.function = fieldread::toLong(rs.field(QStringLiteral("sub_function")));
        g.keptId = std::llabs(fieldread::toLong(rs.field(QStringLiteral("minOfId"))));
        groups.push_back(std::move(g));
        rs.moveNext();
    }
    return groups;
}

// The group's entries and rows change together or not at all: a group whose re-pointing
// fails keeps every row, so that no entry is left pointing at a deleted rozdział.
void removeDuplicates(db::Connection& c, const DedupPass& pass, const DuplicateGroup& g)
{
    Transaction tx(c);
    c.execute(repointEntries(pass.table, pass.yearTest), {g.keptId, g.symbol});
    c.execute(deleteDuplicates(pass.table), {g.symbol, g.function, g.keptId});
    tx.commit();
}

// Every statement fails quietly; after the first failure the de-duplication passes that
// have not started yet are skipped for this call.
void runCleanUps(errortrap::Procedure& proc, AppState& app)
{
    bool failed = false;
    failed |= !proc.quietStep(10, [&] { app.dataConnection->execute(DeleteBrokenEntries); });
    failed |= !proc.quietStep(20, [&] { app.dataConnection->execute(DeleteUnitSplitsWithoutSub); });
    int line = 30;
    for (const DedupPass& pass : DedupPasses) {
        std::vector<DuplicateGroup> groups;
        failed |= !proc.quietStep(line, [&] { groups = readDuplicateGroups(*app.dataConnection, pass); });
        if (failed)
            return;
        for (const DuplicateGroup& g : groups)
            failed |= !proc.quietStep(line + 5, [&] { removeDuplicates(*app.dataConnection, pass, g); });
        line += 10;
    }
}

class Upgrade {
public:
    Upgrade(errortrap::Procedure& proc, AppState& app, int stopAfter)
        : proc_(proc), app_(app), stopAfter_(stopAfter)
    {
    }

    std::vector<int> stored;

    void run()
    {
        readVersion();

        if (due(1))
            plainStep(1, [&] { addColumn("tempSpent", column("sp_sessionId", ColumnType::Long)); });
        if (due(2))
            plainStep(2, [&] { step2(); });
        if (due(3))
            numberFirstStep(3, [&] { step3(); });
        if (due(4))
            numberFirstStep(4, [&] { step4(); });
        if (due(5))
            plainStep(5, [&] { addColumn("paragraphs", column("par_TempGroup", ColumnType::Text, 100)); });
        if (due(6))
            plainStep(6, [&] { addColumn("tasks", column("tsk_prevId", ColumnType::Long)); });
        if (due(7)) {
            plainStep(7, [&] {
                dropColumn("tasks", "tsk_prevId");
                addColumn("tasks", nullableColumn("tsk_prevId", ColumnType::Long));
            });
        }
        if (due(8)) {
            plainStep(8, [&] {
                dropColumn("paragraphs", "par_TempGroup");
                addColumn("paragraphs", nullableColumn("par_TempGroup", ColumnType::Text, 100));
            });
        }
        if (due(9))
            plainStep(9, [&] { step9(); });
        if (due(10))
            plainStep(10, [&] { addColumn("accounts", nullableColumn("acc_extraConditions", ColumnType::Text, 255)); });
        if (due(11))
            mergeStep(11, mergeClassificationFirst);
        if (due(12))
            plainStep(12, [&] { op([&] { widenSyntheticAccount(); }); });
        if (due(18)) {
            plainStep(18, [&] {
                addColumn("TempSpent", nullableColumn("sp_detId", ColumnType::Long));
                addColumn("units", nullableColumn("unt_account", ColumnType::Text, 100));
                addColumn("tasks", nullableColumn("tsk_account", ColumnType::Text, 100));
            });
        }
        if (due(20))
            plainStep(20, [&] { addColumn("TempSpent", nullableColumn("sp_detSymbol", ColumnType::Text, 200)); });
        if (due(21))
            plainStep(21, [&] { addColumn("TempSpent", nullableColumn("sp_extra", ColumnType::Text, 200)); });
        if (due(22)) {
            plainStep(22, [&] {
                dropColumn("TempSpent", "sp_extra");
                addColumn("TempSpent", nullableColumn("sp_extra", ColumnType::Text, 200));
                op([&] {
                    catalog().setColumnDefault(QStringLiteral("TempSpent"), QStringLiteral("sp_extra"), QStringLiteral("''"));
                });
            });
        }
        if (due(24))
            plainStep(24, [&] { addColumn("units", nullableColumn("unt_years", ColumnType::Text, 255)); });
        if (due(25)) {
            // Stored whatever the copy gives: it has shown its own message, and running
            // it again would collide with the ids it did copy.
            plainStep(25, [&] { createClassTables5(app_); });
        }
        for (int n : {28, 29}) {
            if (due(n))
                mergeStep(n, mergeClassification);
        }
        if (due(35))
            mergeStep(35, mergeClassification, [&] { op([&] { dropRevenueIndex(); }); });
        for (int n : {36, 37, 38}) {
            if (due(n))
                mergeStep(n, mergeClassification);
        }
        if (stopAfter_ >= CurrentDatabaseVersion && (version_ >= CurrentDatabaseVersion || reached(CurrentDatabaseVersion)))
            addMissingIndexes();
    }

private:
    db::Connection& c() { return *app_.dataConnection; }
    // Made for each change: the error dialog may replace the connection between two.
    db::Catalog catalog() { return db::Catalog(*app_.dataConnection); }

    bool due(int n) const { return version_ < n && n <= stopAfter_; }
    bool reached(int n) const { return std::find(stored.begin(), stored.end(), n) != stored.end(); }

    // A file of the current version made before the delivered file had some of its indexes
    // gets them, all in one transaction. Nothing is asked: a file that cannot take them now
    // works as before, only slower, and the next start tries again.
    void addMissingIndexes()
    {
        proc_.quietStep(CurrentDatabaseVersion * 100 + 90, [&] {
            std::vector<const FileIndex*> missing;
            for (const FileIndex& i : FileIndexes)
                if (!catalog().indexes(QString::fromLatin1(i.table)).contains(QString::fromLatin1(i.name)))
                    missing.push_back(&i);
            if (missing.empty())
                return;
            Transaction tx(c());
            for (const FileIndex* i : missing) {
                if (std::strcmp(i->name, UniquePositionIndex) == 0 && !mergeRepeatedPositions())
                    continue;
                c().execute(QString::fromLatin1(i->sql));
            }
            tx.commit();
        });
    }

    // Two rows of one position become the first of them carrying the sum of their amounts, so
    // that every total stays as it was; the task, unit and schedule rows name the position, not
    // the row, and so stay with it. False, with nothing changed, when a sum leaves the amount
    // range: the rows then stay as they are and the index stays out.
    bool mergeRepeatedPositions()
    {
        struct Merge {
            db::Value keep;
            std::vector<db::Value> drop;
            Currency own, del, agr;
        };
        std::vector<db::Params> positions;
        for (db::Recordset rs = c().openRecordset(RepeatedPosition, db::CursorType::ForwardOnly); !rs.eof();
             rs.moveNext())
            positions.push_back({rs.field(0).value(), rs.field(1).value(), rs.field(2).value(), rs.field(3).value(),
                                 rs.field(4).value()});
        auto amount = [](db::Recordset& rs, int column) {
            const db::Field f = rs.field(column);
            return f.isNull() ? Currency() : f.toCurrency();
        };
        std::vector<Merge> merges;
        for (const db::Params& position : positions) {
            Merge m;
            for (db::Recordset rs = c().openRecordset(RowsOfPosition, db::CursorType::ForwardOnly, position); !rs.eof();
                 rs.moveNext()) {
                if (m.keep.isNull())
                    m.keep = rs.field(0).value();
                else
                    m.drop.push_back(rs.field(0).value());
                const auto own = Currency::checkedSum(m.own, amount(rs, 1));
                const auto del = Currency::checkedSum(m.del, amount(rs, 2));
                const auto agr = Currency::checkedSum(m.agr, amount(rs, 3));
                if (!own || !del || !agr)
                    return false;
                m.own = *own;
                m.del = *del;
                m.agr = *agr;
            }
            if (!m.drop.empty())
                merges.push_back(std::move(m));
        }
        for (const Merge& m : merges) {
            c().execute(SetPositionAmounts, {m.own, m.del, m.agr, m.keep});
            for (const db::Value& id : m.drop)
                c().execute(DeleteEntryRow, {id});
        }
        return true;
    }

    void addColumn(const char* table, const ColumnDef& col)
    {
        op([&] { catalog().appendColumn(QString::fromLatin1(table), col); });
    }

    void dropColumn(const char* table, const char* col)
    {
        op([&] { catalog().deleteColumn(QString::fromLatin1(table), QString::fromLatin1(col)); });
    }

    // One numbered operation of the current step (its line is the step's number times 100
    // plus its place in the step); false when it failed and was skipped.
    template <class F>
    bool op(F&& f)
    {
        ++line_;
        return proc_.step(line_, std::forward<F>(f));
    }

    void readVersion()
    {
        line_ = 0;
        op([&] {
            bool missing = false;
            {
                db::Recordset rs = c().openRecordset(SelectVersionRow);
                missing = rs.eof();
            }
            if (missing)
                c().execute(AddProperty, {VersionName, QStringLiteral("0")});
        });
        op([&] {
            const db::Value v = c().scalar(PropertyByName, {VersionName});
            if (v.isNull())
                throw db::DbError(db::err::NoCurrentRecord, 0, QStringLiteral("Brak bieżącego rekordu."));
            version_ = int(wholeNumber(v.toString(), std::numeric_limits<std::int16_t>::min(),
                                       std::numeric_limits<std::int16_t>::max()));
        });
    }

    void storeVersion(int n) { c().execute(StoreVersion, {QString::number(n), VersionName}); }

    // Opens the step's transaction; empty when opening it failed and the user went on.
    void begin(int n, std::optional<Transaction>& tx)
    {
        line_ = n * 100;
        proc_.step(line_, [&] { tx.emplace(c()); });
    }

    void finish(int n, std::optional<Transaction>& tx)
    {
        if (op([&] {
                storeVersion(n);
                if (tx)
                    tx->commit();
            }))
            stored.push_back(n);
    }

    template <class Body>
    void plainStep(int n, Body&& body)
    {
        std::optional<Transaction> tx;
        begin(n, tx);
        body();
        finish(n, tx);
    }

    // Steps 3 and 4 store their number before their rows; within the step's transaction
    // the order no longer matters, but it is kept.
    template <class Body>
    void numberFirstStep(int n, Body&& body)
    {
        std::optional<Transaction> tx;
        begin(n, tx);
        const bool numberStored = op([&] { storeVersion(n); });
        body();
        if (op([&] {
                if (tx)
                    tx->commit();
            })
            && numberStored)
            stored.push_back(n);
    }

    // The merge has shown its own message when it returns false; the step is then undone
    // and its number stays unstored, so that a later merge step makes it up.
    void mergeStep(int n, bool (*merge)(AppState&), const std::function<void()>& before = {})
    {
        std::optional<Transaction> tx;
        begin(n, tx);
        if (before)
            before();
        if (merge(app_))
            finish(n, tx);
        else if (tx)
            tx->rollback();
        tx.reset();
        proc_.quietStep(n * 100 + 99, [&] { detachClassificationMaster(app_); });
    }

    void step2()
    {
        op([&] {
            db::TableDef t;
            t.name = QStringLiteral("UserFormats");
            ColumnDef id = column("frt_id", ColumnType::Long);
            id.autoIncrement = true;
            ColumnDef isDefault = column("frt_isDefault", ColumnType::YesNo);
            isDefault.defaultValue = QStringLiteral("False");
            t.columns = {id, column("frt_name", ColumnType::Text, 50), isDefault,
                         nullableColumn("frt_Format", ColumnType::Text, 50)};
            t.primaryKey = {QStringLiteral("frt_id")};
            catalog().createTable(t);
        });
        op([&] {
            c().execute(AddUserFormat,
                        {QStringLiteral("Standardowy"), QStringLiteral("# ### ##0.00;- # ### ##0.00;0.00"), true});
        });
        op([&] {
            c().execute(AddUserFormatWithDefaultFlag, {QStringLiteral("Bez groszy"), QStringLiteral("# ### ##0;- # ### ##0;0")});
        });
    }

    void addProperty(const QString& name, const QString& value)
    {
        op([&] { c().execute(AddProperty, {name, value}); });
    }

    // The last three values end in a blank, as they always have in the files.
    void step3()
    {
        addProperty(QStringLiteral("funColor"), QStringLiteral("12632256"));
        addProperty(QStringLiteral("subColor"), QStringLiteral("14737632"));
        addProperty(QStringLiteral("grpColor"), QStringLiteral("16777215"));
        addProperty(QStringLiteral("parColor"), QStringLiteral("16777215 "));
        addProperty(QStringLiteral("detColor"), QStringLiteral("16777215 "));
        addProperty(QStringLiteral("HeadColor"), QStringLiteral("16777215 "));
    }

    void step4()
    {
        addProperty(QStringLiteral("numberOfRioExports"), QStringLiteral("0"));
        addProperty(QStringLiteral("RioFormatVersion"), QStringLiteral("0"));
        addColumn("bills", nullableColumn("bl_rioExportDate", ColumnType::Date));
        addColumn("bills", nullableColumn("bl_rioExportFile", ColumnType::Text, 50));
    }

    std::int32_t colourOf(const QString& name)
    {
        db::Recordset rs = c().openRecordset(PropertyByName, db::CursorType::ForwardOnly, {name});
        if (rs.eof())
            throw db::DbError(db::err::NoCurrentRecord, 0, QStringLiteral("Brak bieżącego rekordu (%1).").arg(name));
        return std::int32_t(wholeNumber(fieldread::toString(rs.field(QStringLiteral("prop_value"))),
                                        std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max()));
    }

    // The font rows carry the colour as a number, so a blank after a colour row's digits
    // does not reach them.
    void step9()
    {
        const char* const colourRows[] = {"funColor", "subColor", "grpColor", "parColor", "detColor"};
        std::int32_t colours[8] = {0, 0, 0, 0, 0, 16777215, 16777215, 16777215};
        for (int i = 0; i < 5; ++i)
            op([&] { colours[i] = colourOf(QString::fromLatin1(colourRows[i])); });

        struct FontRow {
            const char* name;
            const char* font;
        };
        const FontRow fonts[8] = {
            {"funFont", "Arial CE;8;-1;0;0;0;"},    {"subFont", "Arial CE;8;0;0;0;0;"},
            {"grpFont", "Arial CE;8;0;0;0;0;"},     {"parFont", "Arial CE;8;0;0;0;0;"},
            {"detFont", "Arial CE;8;0;0;0;0;"},     {"HeadFont", "Arial CE;12;-1;0;0;0;"},
            {"Head2Font", "Arial CE;10;0;0;0;0;"},  {"footFont", "Arial CE;8;-1;0;0;0;"},
        };
        for (int i = 0; i < 8; ++i)
            addProperty(QString::fromLatin1(fonts[i].name),
                        QString::fromLatin1(fonts[i].font) + QString::number(colours[i]));
    }

    // "ALTER TABLE accounts ALTER COLUMN acc_1Account TEXT(6)": only the width changes, the
    // column keeps its name, nullability and default.
    void widenSyntheticAccount()
    {
        db::Catalog cat = catalog();
        std::optional<ColumnDef> col = cat.column(QStringLiteral("accounts"), QStringLiteral("acc_1Account"));
        if (!col)
            throw db::DbError(db::err::NoSuchField, 0,
                              QStringLiteral("Nie znaleziono pola acc_1Account w tabeli accounts."));
        col->type = ColumnType::Text;
        col->size = 6;
        cat.alterColumn(QStringLiteral("accounts"), *col);
    }

    // The step has to make sure the index is gone; a file that has lost it already is
    // no error.
    void dropRevenueIndex()
    {
        db::Catalog cat = catalog();
        if (cat.indexes(QStringLiteral("paragraphsPrzych")).contains(RevenueIndex))
            cat.deleteIndex(QStringLiteral("paragraphsPrzych"), RevenueIndex);
    }

    errortrap::Procedure& proc_;
    AppState& app_;
    int stopAfter_;
    int version_ = 0;
    int line_ = 0;
};

}  // namespace

void cleanUpDataBase(AppState& app)
{
    errortrap::Procedure proc(Module, Procedure);
    proc.run([&] { runCleanUps(proc, app); });
}

std::vector<int> upgradeSchema(AppState& app, int stopAfter)
{
    errortrap::Procedure proc(Module, Procedure);
    Upgrade upgrade(proc, app, stopAfter);
    proc.run([&] {
        runCleanUps(proc, app);
        upgrade.run();
    });
    // Left on an error in the middle of a merge step: the master may still be attached.
    proc.quietStep(9999, [&] { detachClassificationMaster(app); });
    return upgrade.stored;
}

void updateDataBase(AppState& app)
{
    upgradeSchema(app);
}
