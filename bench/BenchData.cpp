/*
 * Builds the data that benchmarks measure on: copies delivered files into a temporary folder,
 * opens them through the connection in AppState and fills in classification, budget and resolution
 * rows with plain inserts. Rows are tied together by the ids read back with lastInsertId, which
 * the filling functions return in vectors ordered as the rows were inserted. EditedBudget chains
 * these functions in its constructor within one transaction; the dictionaries are read only in
 * finish(), so rows a caller adds in between are already in the tables by then. The error log
 * folder is shared by the process: opening a file sets it and the DataFile destructor clears it.
 */
#include "BenchData.h"

#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "library/SchemaUpgrade.h"
#include "platform/errortrap/ErrorTrap.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace benchdata {

QString delivered(const char* name) { return QStringLiteral(WINTARO_DELIVERED_DIR "/") + QLatin1String(name); }

void copyFresh(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite an existing file, so the old one goes first. The result of
    // remove is not looked at: there may be nothing to remove, and a file that stays makes the
    // copy fail.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
    // QFile::copy carries the source's permissions over, so without this a read-only delivered
    // file would give a database that cannot be written.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

QString copyDelivered(const QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QLatin1String(name));
    copyFresh(delivered(name), path);
    return path;
}

void openInstalled(AppState& app, const QTemporaryDir& dir)
{
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString data = copyDelivered(dir);
    copyDelivered(dir, "klas.dat");
    // The log folder and the throwing handler are in place before the file is opened and upgraded,
    // so an error in those two steps already goes through them.
    errortrap::setLogFolder(dir.path());
    errortrap::setDialog([](const errortrap::ErrorInfo& e) -> int { throw std::runtime_error(e.description.toStdString()); });
    app.programFolder = app.userFolder = dir.path();
    app.databasePaths[0] = data;
    app.dataConnection->openFile(data);
    updateDataBase(app);
}

DataFile::DataFile()
{
    errortrap::setLogFolder(dir.path());
    app.dataConnection->open(db::connectionStringFor(copyDelivered(dir)));
}

// The body runs before the members are destroyed, so the log leaves the folder while it still
// exists; then app goes, and dir removes the folder last.
DataFile::~DataFile() { errortrap::setLogFolder(QString()); }

void DataFile::useClassificationTables(bool newClassification)
{
    app.tableParagraphs = QStringLiteral("paragraphs");
    app.tableSubFunctions = QStringLiteral("subFunctions");
    app.tableFunctions = QStringLiteral("Functions");
    // The flag is only ever raised: false leaves app.newClassification as it was.
    if (newClassification)
        app.newClassification = true;
}

// The rozdział s of dział f stands at f * perFunction + s in both vectors. The symbol has five
// characters while perFunction is at most 100: f = 2, s = 7 gives 30207.
Rozdzialy addRozdzialy(db::Connection& c, int functions, int perFunction)
{
    Rozdzialy r;
    for (int f = 0; f < functions; ++f) {
        const QString fun = QString::number(300 + f);
        c.execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values (?, ?, 0)"),
                  {fun, QStringLiteral("Dział ") + fun});
        const auto funId = std::int32_t(c.lastInsertId());
        for (int s = 0; s < perFunction; ++s) {
            const QString sub = fun + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
            c.execute(QStringLiteral("insert into subFunctions (sub_function, sub_symbol, sub_desc, sub_disabled) "
                                     "values (?, ?, ?, 0)"),
                      {funId, sub, QStringLiteral("Rozdział ") + sub});
            r.ids.push_back(std::int32_t(c.lastInsertId()));
            r.symbols.push_back(sub);
        }
    }
    return r;
}

PlainRozdzialy addPlainRozdzialy(db::Connection& c, int functions, int count)
{
    std::vector<std::int32_t> funIds;
    for (int f = 0; f < functions; ++f) {
        c.execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values (?, ?, 0)"),
                  {QString::number(100 + f), QStringLiteral("Dział")});
        funIds.push_back(std::int32_t(c.lastInsertId()));
    }
    PlainRozdzialy r;
    for (int s = 0; s < count; ++s) {
        // functions must be at least 1 when count is positive, as it is the divisor. With 3
        // działy, s = 4 takes funIds[1], so rozdział 10004 belongs to dział 101.
        const std::int32_t fun = funIds[std::size_t(s % functions)];
        c.execute(QStringLiteral("insert into subFunctions (sub_function, sub_symbol, sub_desc, sub_disabled) "
                                 "values (?, ?, ?, 0)"),
                  {fun, QString::number(10000 + s), QStringLiteral("Rozdział")});
        r.ids.push_back(std::int32_t(c.lastInsertId()));
        r.functionIds.push_back(fun);
    }
    return r;
}

Paragraphs addParagraphs(db::Connection& c, int count)
{
    Paragraphs r;
    for (int p = 0; p < count; ++p) {
        const QString par = QString::number(200 + p);
        const bool outlay = p % 3 != 0;
        c.execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                 "Par_woj, par_outlays) values (?, ?, 0, 0, 0, 0, ?)"),
                  {par, QStringLiteral("Paragraf ") + par, outlay});
        r.ids.push_back(std::int32_t(c.lastInsertId()));
        r.outlay.push_back(outlay);
        // Shorter than ids and outlay, so its indices do not match theirs: its first entry is 201,
        // the second paragraph.
        if (outlay)
            r.outlaySymbols.push_back(par);
    }
    return r;
}

void loadDictionaries(AppState& app, std::int32_t budgetId)
{
    PopulateDictionaries(app, QStringLiteral("functions"));
    PopulateDictionaries(app, QStringLiteral("subfunctions"));
    PopulateDictionaries(app, QStringLiteral("paragraphs"));
    updateBudArr(app, budgetId);
}

std::int32_t addBudget(db::Connection& c, const QString& name, int year)
{
    c.execute(QStringLiteral("insert into budgets (bud_name, bud_year) values (?, ?)"), {name, year});
    return std::int32_t(c.lastInsertId());
}

std::int32_t addBill(db::Connection& c, std::int32_t budgetId, const QString& number, JetDate date)
{
    c.execute(QStringLiteral("insert into bills (bl_budget, bl_number, bl_date, bl_type) values (?, ?, ?, 1)"),
              {budgetId, number, date});
    return std::int32_t(c.lastInsertId());
}

// The DataFile base has already opened the copy here. perBill may be at most 66,400: the edited
// resolution has 400 rozdziały and 166 outlay paragraphs to combine, and a larger i would index
// past outlayIdx.
EditedBudget::EditedBudget(int perBill)
{
    useClassificationTables(true);
    db::Connection& c = *app.dataConnection;

    c.beginTrans();
    Rozdzialy rozdzialy = addRozdzialy(c, Functions, SubsPerFunction);
    subIds = std::move(rozdzialy.ids);
    subSymbols = std::move(rozdzialy.symbols);
    Paragraphs paragraphs = addParagraphs(c, ParagraphCount);
    parIds = std::move(paragraphs.ids);
    parOutlay = std::move(paragraphs.outlay);
    outlayParagraphs = std::move(paragraphs.outlaySymbols);
    budgetId = addBudget(c, QStringLiteral("Duży"), 2005);
    app.currentBudgetId = budgetId;
    const int positions = int(subIds.size()) * ParagraphCount;
    std::vector<int> outlayIdx;
    for (int p = 0; p < ParagraphCount; ++p)
        if (parOutlay[std::size_t(p)])
            outlayIdx.push_back(p);
    for (int b = 0; b < Bills; ++b) {
        const JetDate date = JetDate::fromDate(QDate(2005, 1, 1).addDays(b * 7));
        const std::int32_t bill = addBill(c, budgetId, QString::number(b + 1), date);
        if (b == EditedBill) {
            billId = bill;
            billDate = date;
        }
        for (int i = 0; i < perBill; ++i) {
            // Distinct positions within a resolution; the edited one holds outlays only.
            int s = 0, p = 0;
            if (b == EditedBill) {
                // The rozdziały run fastest and the paragraph moves on after all 400: i = 401
                // gives s = 1 and outlayIdx[1] = 2, which is paragraph 202.
                s = i % int(subIds.size());
                p = outlayIdx[std::size_t(i / int(subIds.size()))];
            } else {
                // 7 has no common factor with the 100,000 positions, so the steps repeat none
                // before all are used; b * 1009 starts each resolution elsewhere. For b = 1, i = 2
                // the position is 1023: rozdział index 4, paragraph index 23.
                const int pos = (i * 7 + b * 1009) % positions;
                s = pos / ParagraphCount;
                p = pos % ParagraphCount;
            }
            c.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, "
                                     "ent_outlay, ent_value_own, ent_value_del, ent_value_agr) "
                                     "values (?, ?, ?, 0, ?, ?, ?, ?)"),
                      {bill, subIds[std::size_t(s)], parIds[std::size_t(p)], bool(parOutlay[std::size_t(p)]),
                       Currency::fromUnits(1234567 + i), Currency::fromUnits(i), Currency()});
        }
    }
    c.commitTrans();
}

void EditedBudget::finish() { loadDictionaries(app, budgetId); }

int runWithWidgets(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform plugin on construction. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchdata
