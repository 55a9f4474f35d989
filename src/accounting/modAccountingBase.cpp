/*
 * Rebuilds the session's rows of TempSpent for one side of the open budget. createTempTable clears
 * the session, writes the plan with one SQL statement, notes the highest rowid and then lets the
 * reader of the configured accounting system append the execution. Readers share one Fill and
 * return nothing; they report through its failed and stopped flags, which decide the result and
 * whether the appended rows are deleted again. readOwnData is the reader that takes the execution
 * from another budget of the application's database.
 */
#include "accounting/modAccountingBase.h"

#include "accounting/AccountingSystems.h"

#include "library/AppState.h"
#include "library/Compaction.h"
#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/WaitPanel.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace modAccountingBase {

namespace {

const QString DeleteSession = QStringLiteral("delete from tempSpent where sp_sessionid=?");
const QString LastSessionRow = QStringLiteral("select max(rowid) from TempSpent where sp_sessionId=?");
// With plan rows up to rowid 120 and execution rows 121 to 150, passing 120 removes the last
// thirty and keeps the plan.
const QString DeleteExecution = QStringLiteral("delete from TempSpent where sp_sessionId=? and rowid>?");

// The plan of the entries, the ids turned into the open budget's symbols.
const QString PlanRows = QStringLiteral(
    "insert into TempSpent (sp_sessionId, sp_par, sp_outlay, sp_date, sp_sub, sp_sufix, sp_Pown, sp_Pdel, sp_Pagr) "
    "select ?, par_symbol, par_outlays, bl_date, sub_symbol, ent_sufix, "
    "Sum(ent_value_own), Sum(ent_value_del), Sum(ent_value_agr) "
    "from ((billEntries inner join %1 on ent_par=par_id) inner join %2 on ent_sub=sub_id) "
    "inner join bills on ent_bill=bl_id "
    "where bl_budget=? and par_outlays=? "
    "group by par_symbol, par_outlays, bl_date, sub_symbol, ent_sufix");

// unit_items is read without the classification tables, so this text has no table names to fill
// in, unlike PlanRows.
const QString PlanRowsByUnits = QStringLiteral(
    "insert into TempSpent (sp_sessionId, sp_par, sp_outlay, sp_date, sp_sub, sp_sufix, sp_detId, sp_extra, "
    "sp_Pown, sp_Pdel, sp_Pagr) "
    "select ?, utm_par, utm_outlays, bl_date, utm_sub, utm_sufix, utm_unit, '', "
    "Sum(utm_value_own), Sum(utm_value_del), Sum(utm_value_agr) "
    "from unit_items inner join bills on utm_bill=bl_id "
    "where bl_budget=? and utm_outlays=? "
    "group by utm_par, utm_outlays, bl_date, utm_sub, utm_sufix, utm_unit");

// Writes one row for each entry, without sums, and into sp_own, sp_del and sp_agr, not the plan's
// sp_P columns. The side comes before the budget in the parameters, the reverse of the plan
// statements.
const QString OwnData = QStringLiteral(
    "insert into TempSpent (sp_sessionId, sp_par, sp_outlay, sp_sub, sp_sufix, sp_own, sp_del, sp_agr, sp_date) "
    "select ?, par_symbol, par_outlays, sub_symbol, ent_sufix, ent_value_own, ent_value_del, ent_value_agr, bl_date "
    "from ((billEntries inner join %1 on ent_par=par_id) inner join %2 on ent_sub=sub_id) "
    "inner join bills on ent_bill=bl_id "
    "where par_outlays=? and bl_budget=?");

const QString OwnDataByUnits = QStringLiteral(
    "insert into TempSpent (sp_sessionId, sp_par, sp_outlay, sp_sub, sp_sufix, sp_own, sp_del, sp_agr, sp_date, "
    "sp_detId) "
    "select ?, utm_par, utm_outlays, utm_sub, utm_sufix, utm_value_own, utm_value_del, utm_value_agr, bl_date, "
    "utm_unit from unit_items inner join bills on utm_bill=bl_id "
    "where utm_outlays=? and bl_budget=?");

const QString ProviderName = QStringLiteral("select prop_value from properties where prop_name=?");

const QString ConfigurationRows = QStringLiteral("select * from accounts where acc_provider=? and acc_outlays=?");
const QString ConfigurationRowsAnySide = QStringLiteral("select * from accounts where acc_provider=?");

// Keeps only the low 16 bits, so it suits small codes and not budget ids.
std::int16_t asSmall(const db::Value& v) { return std::int16_t(v.toLong()); }

}  // namespace

// Without a first line the panel keeps the text it already has. The yield lets it paint before a
// long read blocks the event loop.
void Fill::showPanel(const QString& firstLine)
{
    if (!firstLine.isEmpty())
        panel.setText(firstLine + PleaseWait);
    panel.show();
    yield();
}

void Fill::closePanel() { panel.unload(); }

void Fill::yield()
{
    // Repaints only: a click or a key here would start a second command inside the fill.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Sets failed but not stopped: createTempTable will return false, yet rows already read are not
// taken back on this account.
void Fill::missingFile(const QString& path)
{
    failed = true;
    ui::msgBox(QStringLiteral("Podany plik (") + path +
               QStringLiteral(") w ustawieniach połączenia z bazą księgową nie istnieje. Sprawdź ścieżkę i spróbuj ponownie."));
}

// Reads the accounts rows of one provider, limited to the fill's side when bySide is set. No match
// gives an empty vector, which the caller has to judge, for example with checkConfiguration.
std::vector<AccountConfig> Fill::configuration(std::int16_t provider, bool bySide)
{
    std::vector<AccountConfig> rows;
    db::Recordset rs = bySide ? app.dataConnection->openRecordset(ConfigurationRows, db::CursorType::ForwardOnly,
                                                                   {int(provider), side != 0})
                              : app.dataConnection->openRecordset(ConfigurationRowsAnySide,
                                                                   db::CursorType::ForwardOnly, {int(provider)});
    // The column may be absent from the accounts table. "select *" lets the query succeed without
    // it, and extra then stays empty.
    const bool hasExtra = rs.fieldNames().contains(QStringLiteral("acc_extraConditions"), Qt::CaseInsensitive);
    for (; !rs.eof(); rs.moveNext()) {
        AccountConfig a;
        a.provider = asSmall(rs["acc_provider"].value());
        a.account1 = rs["acc_1account"].toString();
        a.account2 = rs["acc_2account"].toString();
        a.path = rs["acc_path"].toString();
        // Brings the flag to the -1 and 0 that side uses as well.
        a.outlays = rs["acc_outlays"].toBool() ? -1 : 0;
        a.side = asSmall(rs["acc_accountingSide"].value());
        if (hasExtra)
            a.extra = rs["acc_extraConditions"].toString();
        rows.push_back(a);
    }
    return rows;
}

bool Fill::checkConfiguration(bool hasRows)
{
    if (hasRows)
        return true;
    failed = true;
    closePanel();
    ui::msgBox(CheckFailedText);
    return false;
}

// Only sets the flags and informs the user; the reader itself must return after the call. Setting
// stopped is what makes createTempTable delete the rows written so far.
void Fill::stopOn(const QString& message)
{
    failed = true;
    stopped = true;
    closePanel();
    ui::msgBox(message);
}

// The order is essential: delete, plan, rowid mark, reader. The mark has to be taken after the
// plan and before the first execution row, or the clean-up would remove plan rows or leave
// execution behind.
bool createTempTable(AppState& app, WaitPanel& panel, db::Connection& c, std::int16_t side, bool byUnits)
{
    errortrap::Procedure proc("modAccountingBase.bas", "Sub createTempTable");
    Fill f{app, panel, c, side, byUnits, proc};
    // Every row of the session is this fill's from the delete on, and a row added later
    // takes a rowid above every row there: those past the last plan row are the execution.
    std::int64_t lastPlanRow = 0;
    const bool ran = proc.run([&] {
        proc.step(10, [&] { modLibrary::AddToNumberOfRuns(app, 7); });
        // Set before anything is written, so it is also true after a fill that fails later.
        app.tempSpentFilled = true;
        proc.step(30, [&] { c.execute(DeleteSession, {app.sessionId}); });
        proc.step(40, [&] {
            if (byUnits)
                c.execute(PlanRowsByUnits, {app.sessionId, app.currentBudgetId, side != 0});
            else
                c.execute(PlanRows.arg(app.tableParagraphs, app.tableSubFunctions),
                          {app.sessionId, app.currentBudgetId, side != 0});
        });
        proc.step(45, [&] { lastPlanRow = c.scalar(LastSessionRow, {app.sessionId}).toLong(); });
        QString name;
        proc.step(50, [&] {
            const db::Value v = app.dataConnection->scalar(ProviderName, {QStringLiteral("AccountDatabase")});
            // A missing setting is raised as an error, whereas a name that matches no system below
            // just ends the fill with the plan rows and neither flag set.
            if (v.isNull())
                throw db::DbError(db::err::NoCurrentRecord, 0,
                                  QStringLiteral("Brak ustawienia AccountDatabase (wybranego systemu księgowego)."));
            name = v.toString();
        });

        const AccountingSystems::System* system = AccountingSystems::named(name);
        if (!system)
            return;
        std::vector<accountRow> rows;
        if (system->rowsFirst) {
            // Starts as true so that the reader is not run when the step fails before it can judge
            // the rows.
            bool stop = true;
            proc.step(60, [&] {
                // Clearing first keeps a repeated run of this step from doubling the rows.
                rows.clear();
                for (const AccountConfig& a : f.configuration(std::int16_t(system->number), true))
                    rows.push_back({a.path, a.side, a.account2 + u'%', a.account1, a.outlays, a.extra});
                stop = !f.checkConfiguration(!rows.empty());
            });
            if (stop)
                return;
        }
        // For a system without rowsFirst the vector is empty, and its reader has to fetch its own
        // configuration.
        system->read(f, rows);
    });
    // Whatever ended the fill, the panel does not stay on screen.
    panel.unload();
    // A separate run, so the clean-up happens even though the first one ended early. If the mark
    // was never taken, lastPlanRow is still 0 and the delete reaches every session row with a
    // positive rowid, plan included. A fill that only has failed set keeps its rows.
    if (!ran || f.stopped)
        proc.run([&] { proc.step(90, [&] { c.execute(DeleteExecution, {app.sessionId, lastPlanRow}); }); });
    return ran && !f.failed;
}

// Takes the source budget's id from account1 of the first provider 0 row, whatever its side, then
// copies that budget's entries for the fill's side. Without such a row source stays 0 and the copy
// runs with that id.
void readOwnData(Fill& f)
{
    std::int32_t source = 0;
    f.proc.step(200, [&] {
        const std::vector<AccountConfig> rows = f.configuration(0, false);
        source = 0;
        if (rows.empty())
            return;
        // Budget ids are 32-bit: a narrower reading would lose budgets past 32767.
        bool ok = false;
        // Parsed in 64 bits so that a number too large is refused and not wrapped: " 40000 " gives
        // 40000, while "3000000000" parses but exceeds 2147483647. Empty text and "12a" fail the
        // parse and are refused too.
        const qlonglong id = rows.front().account1.trimmed().toLongLong(&ok);
        if (!ok || id < 0 || id > std::numeric_limits<std::int32_t>::max())
            throw db::DbError(db::err::TypeMismatch, 0,
                              QStringLiteral("Niepoprawny identyfikator budżetu źródłowego: \"%1\".")
                                  .arg(rows.front().account1));
        source = std::int32_t(id);
    });
    f.proc.step(210, [&] {
        if (f.byUnits)
            f.c.execute(OwnDataByUnits, {f.app.sessionId, f.side != 0, source});
        else
            f.c.execute(OwnData.arg(f.app.tableParagraphs, f.app.tableSubFunctions),
                        {f.app.sessionId, f.side != 0, source});
    });
}

// Account "130" with dzialPattern "801%" would give "130/801%%", since the pattern already ends in
// a percent sign when createTempTable built it; in LIKE two such signs match the same as one.
QString radixPattern(const accountRow& row) { return row.account + u'/' + row.dzialPattern + u'%'; }

// "1234" becomes "__1234"; an account of six or more characters is returned unchanged.
QString zetoAccount(const QString& account)
{
    QString a = account;
    while (a.size() < 6)
        a.prepend(u'_');
    return a;
}

// Tries the possible last days downwards and takes the first valid date: February 2023 fails for
// 31, 30 and 29 and gives 28, February 2024 gives 29. An impossible month such as 13 gives a null
// date.
QDate getLastDayOfMonth(int month, int year)
{
    for (int day : {31, 30, 29, 28}) {
        const QDate d(year, month, day);
        if (d.isValid())
            return d;
    }
    return {};
}

}  // namespace modAccountingBase
