/*
 * Builds a known 2004 budget in the test database and gives plan report tests three layered
 * fixtures to work on it. The base one seeds classification positions, resolutions and entries,
 * then hands out selection stores, query choices and flattened query rows over them. The next adds
 * number formats and opens the options window; the last adds page settings and turns a preview
 * into PDF text. Each SetUp calls its parent's first, because it needs the database and
 * application state prepared there. One session number ties the window, the stores and the choices
 * to the same saved selections.
 */
#pragma once

#include "../platform/report/ReportFixture.h"
#include "shell/BudgetsFixture.h"

#include "planreports/PlanReportQueries.h"
#include "planreports/frmReports.h"
#include "platform/report/Export.h"
#include "reporting/UserFormats.h"
#include "reporting/frmPreview.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

// The small budget of the plan and change report tests, its options window and its PDFs.
namespace plantest {

using namespace planreports;

inline Currency zl(int z) { return Currency::fromZloty(z); }

// A small budget of 2004: dział 600 with two rozdziały and dział 700 with one; outlay
// paragraphs 421 (ticked), 430 and a capital 605; one income paragraph; two resolutions.
class PlanFixture : public BudgetsFixture {
protected:
    // Goes into app.sessionId, the stores, the choices and the count in stored(), so all of them
    // must keep using this one value to see the same ticks.
    static constexpr std::int32_t Session = 4242;

    void SetUp() override
    {
        BudgetsFixture::SetUp();
        upgrade();
        budget = addBudget(QStringLiteral("Plan 2004"), 2004);
        app.currentBudgetId = budget;
        app.sessionId = Session;
        // Functions come before subfunctions, since subFunction() writes the parent's id into its
        // row.
        fun600 = insertFunction(QStringLiteral("600"), QStringLiteral("Transport i łączność"));
        fun700 = insertFunction(QStringLiteral("700"), QStringLiteral("Gospodarka mieszkaniowa"));
        sub60004 = subFunction(fun600, QStringLiteral("60004"));
        sub60016 = subFunction(fun600, QStringLiteral("60016"));
        sub70005 = subFunction(fun700, QStringLiteral("70005"));
        par421 = paragraph(QStringLiteral("421"), true, 1, QStringLiteral("Zakup materiałów"));
        par430 = paragraph(QStringLiteral("430"), true, 1, QStringLiteral("Zakup usług"));
        par605 = paragraph(QStringLiteral("605"), true, 2, QStringLiteral("Inwestycje"));
        par075 = paragraph(QStringLiteral("075"), false, 0, QStringLiteral("Najem"));
        bill1 = addResolution(budget, QStringLiteral("I/1/2004"), QDate(2004, 1, 10));
        bill2 = addResolution(budget, QStringLiteral("XII/85/2004"), QDate(2004, 6, 30));
        // Paragraph 421 in 60004 is entered under both resolutions: 1000 on 10 January and 500 on
        // 30 June, so the first amount totals 1500 over the year, but 1000 if only the January
        // resolution counts.
        insertEntry(data(), bill1, sub60004, par421, 0, true, zl(1000), zl(200));
        insertEntry(data(), bill2, sub60004, par421, 0, true, zl(500));
        insertEntry(data(), bill1, sub60004, par430, 0, true, zl(300));
        insertEntry(data(), bill1, sub60016, par605, 0, true, zl(7000));
        insertEntry(data(), bill1, sub70005, par430, 0, true, zl(40));
        // The one entry on the income side, matching par075, which was set up with outlays false.
        insertEntry(data(), bill1, sub70005, par075, 0, false, zl(90));
    }

    // The year's tables come with the delivered classification: a position of it is taken
    // over with the fixture's description, one it lacks is added.
    std::int32_t insertFunction(const QString& symbol, const QString& desc)
    {
        // The table name is put in with arg() because SQL parameters can bind values but not
        // identifiers; the symbol itself is bound.
        const db::Value id = data().scalar(QStringLiteral("select fun_Id from %1 where fun_symbol = ?").arg(app.tableFunctions), {symbol});
        if (!id.isNull()) {
            data().execute(QStringLiteral("update %1 set fun_desc = ? where fun_Id = ?").arg(app.tableFunctions), {desc, id});
            return std::int32_t(id.toLong());
        }
        data().execute(QStringLiteral("insert into %1 (fun_symbol, fun_desc, fun_disabled) values (?, ?, 0)").arg(app.tableFunctions),
                       {symbol, desc});
        // Must directly follow the insert on the same connection, or it could return another row's
        // id.
        return std::int32_t(data().lastInsertId());
    }
    std::int32_t subFunction(std::int32_t fun, const QString& symbol)
    {
        const db::Value id = data().scalar(QStringLiteral("select sub_id from %1 where sub_symbol = ?").arg(app.tableSubFunctions), {symbol});
        if (!id.isNull()) {
            // Also moves an existing position under the given function, so the hierarchy is the
            // fixture's whatever parent it had.
            data().execute(QStringLiteral("update %1 set sub_function = ?, sub_desc = ? where sub_id = ?").arg(app.tableSubFunctions),
                           {fun, QStringLiteral("Rozdział ") + symbol, id});
            return std::int32_t(id.toLong());
        }
        return insertSubFunction(data(), app.tableSubFunctions, fun, symbol);
    }
    std::int32_t paragraph(const QString& symbol, bool outlays, int invest, const QString& desc)
    {
        // Looks up by symbol and side together, so an income paragraph is not mistaken for an
        // outlay one with the same symbol.
        const db::Value id = data().scalar(QStringLiteral("select par_id from %1 where par_symbol = ? and par_outlays = ?").arg(app.tableParagraphs),
                                           {symbol, outlays});
        if (!id.isNull()) {
            // Overwrites the investment kind and clears the group too, so existing values cannot
            // affect the expected rows.
            data().execute(QStringLiteral("update %1 set par_desc = ?, par_invest = ?, par_group = 0 where par_id = ?").arg(app.tableParagraphs),
                           {desc, invest, id});
            return std::int32_t(id.toLong());
        }
        return insertParagraph(data(), app.tableParagraphs, symbol, outlays, invest, desc);
    }

    SelectionStore store(bool outlays = true)
    {
        return SelectionStore(data(), Session, tables(), budget, outlays);
    }
    ClassTables tables() const { return {app.tableFunctions, app.tableSubFunctions, app.tableParagraphs}; }

    // The default date lies after both resolutions; a date such as 1 March 2004 falls between
    // them. The choice is for outlays, so an income test must change that field itself.
    PlanChoice choice(QDate date = QDate(2004, 12, 31))
    {
        PlanChoice c;
        c.outlays = true;
        c.toDate = JetDate::fromDate(date);
        c.budgetId = budget;
        c.sessionId = Session;
        c.tables = tables();
        return c;
    }

    // The plain plan query's rows as "dział|rozdział|par+suffix|visible|own|del|agr".
    QStringList rowsOf(const Query& q)
    {
        QStringList out;
        // Rows are read once, in the order the query returns them, so comparing the list also
        // checks the sorting.
        auto rs = data().openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3%4|%5|%6|%7|%8")
                       .arg(rs[QStringLiteral("fun_symbol")].toString(), rs[QStringLiteral("sub_symbol")].toString(),
                            rs[QStringLiteral("par_symbol")].toString(), rs[QStringLiteral("ent_sufix")].toString(),
                            QString::number(rs[QStringLiteral("IsParVisible")].toLong()),
                            rs[QStringLiteral("ent_value_own")].toCurrency().toString(),
                            rs[QStringLiteral("ent_value_del")].toCurrency().toString(),
                            rs[QStringLiteral("ent_value_agr")].toCurrency().toString());
        return out;
    }

    // Ticks everything first and then clears one paragraph; in the reverse order
    // selectAllParagraphs() would come last and could tick 430 again.
    void tickAllButPar430()
    {
        auto s = store();
        s.selectAllSubFunctions();
        s.selectAllParagraphs();
        s.tick(tab::Paragraphs, par430, false);
    }

    // Row ids, zero until SetUp() fills them in.
    std::int32_t budget = 0, fun600 = 0, fun700 = 0, sub60004 = 0, sub60016 = 0, sub70005 = 0;
    std::int32_t par421 = 0, par430 = 0, par605 = 0, par075 = 0, bill1 = 0, bill2 = 0;
};

class ReportsWindow : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        userformats::fillNumberFormats(app.numberFormats, userformats::readFormats(data()));
    }
    frmReports* open(int outlays = -1) { return frmReports::openForm(app, mdi, outlays); }
    // Counts the saved rows for one tab straight from the database, so a test checks what was
    // stored and not what the window displays.
    std::int64_t stored(int code)
    {
        return count(data(), QStringLiteral("select count(*) from selectedItems where SessionId = ? and tabId = ?"),
                     {Session, code});
    }
    // Sets the check box in column 0 through the item, so the tree emits itemChanged when the
    // state changes and connected handlers run as they would for a click.
    static void tick(QTreeWidgetItem* row, bool on) { row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
};

class PlanPdf : public ReportsWindow {
protected:
    void SetUp() override
    {
        ReportsWindow::SetUp();
        // Five widths go with the five headings below; keep both lists the same length when adding
        // a column.
        app.rptSettings.colWidth = {4000, 1600, 1600, 1600, 1600};
        app.rptSettings.colText = {QStringLiteral("Nazwa"), QStringLiteral("Własne zad."), QStringLiteral("Zlecone zad."),
                                   QStringLiteral("Porozum."), QStringLiteral("Razem kol.")};
        app.rptSettings.leftMargin = app.rptSettings.rightMargin = 1000;
        app.rptSettings.topMargin = app.rptSettings.bottomMargin = 1000;
    }
    // Runs the window's own preview command, then exports the pages it produced and returns the
    // text read back. The click must come first, as the pages are taken from the preview window
    // afterwards.
    QString pdfOf(frmReports* w)
    {
        w->cmdPreview_Click();
        const auto& pages = w->previewWindow->ARViewer->pages();
        // EXPECT is used because the fatal ASSERT macros need a void function; after a failure the
        // export still runs and text is still returned.
        EXPECT_TRUE(pages.error.isEmpty()) << pages.error.toStdString();
        // The counter rises before use, giving plan1.pdf, then plan2.pdf, so a test can compare
        // two reports without overwriting the first. GoogleTest builds a new fixture for each
        // test, which restarts the count.
        const QString path = env.path(QStringLiteral("plan%1.pdf").arg(++n_));
        EXPECT_TRUE(report::exportPdf(pages, path).ok);
        return reporttest::pdfText(path);
    }
    int n_ = 0;
};

}  // namespace plantest
