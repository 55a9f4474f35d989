/*
 * Builds a table of windows that tests can open one by one in the same way, on rows seeded by
 * SetUp. A Case pairs a name with a function that takes the running fixture, creates the window
 * with whatever it depends on, shows it and returns it. Windows created directly are handed to
 * keep(), which records them in owned; those opened through a showForm call live in the MDI area.
 * TearDown deletes the recorded windows first and leaves the area to BudgetsFixture.
 */
#pragma once

#include "charts/frmAddDataSource.h"
#include "charts/frmGraphProperty.h"
#include "charts/frmGraphWizard.h"
#include "entries/frmBillEdit.h"
#include "exports/frmSendToRio.h"
#include "resolutions/frmBillWizard.h"

// The windows built so far, each opened as its command opens it (shown, without its modal
// loop), on the delivered data with an open budget, a few resolutions, tasks and units, for
// the tests that look at every window alike.

#include "classification/frmEditFunction.h"
#include "classification/frmEditGroup.h"
#include "classification/frmEditParagraph.h"
#include "classification/frmEditParagraph2.h"
#include "classification/frmEditSubFunction.h"
#include "classification/frmEditTask.h"
#include "classification/frmEditUnit.h"
#include "classification/frmFunctions.h"
#include "classification/frmGroupingParag.h"
#include "classification/frmParGroups.h"
#include "classification/frmParagraphs1.h"
#include "classification/frmParagraphs2.h"
#include "classification/frmSubFunctions.h"
#include "classification/frmTasks.h"
#include "classification/frmUnits.h"
#include "execution/frmReportsSP.h"
#include "execution/frmOlap.h"
#include "execution/frmOlapConfig.h"
#include "planreports/frmCustomizedReport1.h"
#include "planreports/frmReports.h"
#include "platform/clock/Clock.h"
#include "resolutions/frmBillPropert.h"
#include "reporting/frmRptHeadTemplate.h"
#include "resolutions/frmBills.h"
#include "revenues/frmPrzych.h"
#include "revenues/frmReportsP.h"
#include "schedules/frmChooseScheduleTemplate.h"
#include "schedules/frmGenerateSchedule.h"
#include "schedules/frmReportSchedule.h"
#include "schedules/frmScheduleTemplates.h"
#include "shell/BudgetsFixture.h"
#include "shell/frmMessage.h"
#include "shell/frmOpen.h"
#include "text/frmEditPage.h"
#include "text/frmEditFrames.h"
#include "text/frmEditNewTable.h"
#include "text/frmFindReplace.h"
#include "units/frmBillUnits.h"
#include "units/frmUnitEntryOptions.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <vector>

// Cases read mdi when they are opened, so a derived fixture that swaps the area after SetUp gets
// the MDI windows in its own area. Windows made with a parent still hang on the plain mainWindow.
class WindowsFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        app.tableFunctions = QStringLiteral("Functions");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableParagraphs = QStringLiteral("paragraphs");
        // The clock is shared by the whole process, so TearDown has to reset it. The fixed day is
        // two days after the date given to the resolutions below.
        Clock::setFixed(QDateTime(QDate(2026, 1, 30), QTime(10, 0)));
        budget = addBudget(QStringLiteral("Budżet gminy na rok 2026 po zmianach"), 2026, QDate(2026, 1, 5),
                           QStringLiteral("uchwała budżetowa"));
        // The budget counts as open through these two fields, without going through the program's
        // command for opening one.
        app.currentBudgetId = budget;
        app.currentBudgetYear = 2026;
        for (const char* number : {"XXIV/215/2026", "XXV/230/2026"})
            addBill(budget, QString::fromLatin1(number));
        // addBill stamps its rows with 15 January 2004, so both resolutions are moved into the
        // budget's own year here.
        data().execute(QStringLiteral("update bills set bl_date=? where bl_budget=?"),
                       {JetDate::fromDate(QDate(2026, 1, 28)), budget});
        data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol, tsk_deadline, "
                                      "tsk_responsible) values (?, 0, ?, ?, ?, ?)"),
                       {budget, QStringLiteral("Budowa kanalizacji sanitarnej w Nowej Wsi"), QStringLiteral("ZAD/2026/01"),
                        QStringLiteral("2026-06-30"), QStringLiteral("Małgorzata Wiśniewska")});
        data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values (?, ?)"),
                       {QStringLiteral("Szkoła Podstawowa nr 2 im. Marii Konopnickiej"), QStringLiteral("SP2")});
        // A group of the incomes with one of the delivered paragraphs in it, for the tree of
        // "Grupowanie paragrafów".
        data().execute(QStringLiteral("insert into groups (grp_name, grp_outlays) values (?, 0)"),
                       {QStringLiteral("Dochody własne gminy z podatków i opłat lokalnych pobieranych przez urząd")});
        // Read before another insert on this connection can change it.
        const db::Value group = data().lastInsertId();
        // The lowest id among the income paragraphs is looked up instead of written out, so no
        // particular id in the delivered data is assumed.
        data().execute(QStringLiteral("update paragraphs set par_group=? where par_id=(select min(par_id) from paragraphs "
                                      "where par_outlays=0)"),
                       {group});
        mainWindow.resize(1200, 900);
        mainWindow.show();
    }

    void TearDown() override
    {
        // Later windows are often children of earlier ones.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            delete it->data();
        // Entries whose window is already gone, closed or deleted with its parent, are null in the
        // QPointer, and deleting null does nothing. All of this comes before the base TearDown, so
        // the windows go while the area and the application state still exist.
        owned.clear();
        Clock::reset();
        BudgetsFixture::TearDown();
    }

    // A window of the table, shown; `make` keeps what else it opened alive in `owners`.
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the table is built by a static function,
        // possibly before any fixture object exists. The fixture keeps the ownership; the caller
        // gets a plain pointer to the window shown.
        std::function<QWidget*(WindowsFixture&)> open;
    };

    // Takes over the window and returns it under its own type. The position in owned matters: a
    // window that depends on another must be kept after it, so that the reverse order of TearDown
    // deletes it first.
    template <class W>
    W* keep(std::unique_ptr<W> w)
    {
        W* raw = w.release();
        owned.emplace_back(raw);
        return raw;
    }

    // Builds a window from the state and the main window and runs Form_Load() by hand, which fills
    // it before it is shown. It fits any class with that constructor and that method, so
    // frmGraphWizard uses it too.
    template <class W>
    W* listWindow()
    {
        auto w = std::make_unique<W>(app, &mainWindow);
        w->Form_Load();
        return keep(std::move(w));
    }

    static QWidget* shown(QWidget* w)
    {
        w->show();
        // Lets the pending show, layout and paint events run, so that the caller gets a window
        // with its final geometry.
        QApplication::processEvents();
        return w;
    }

    // Every window that lays down its own look. Whoever builds a new window that styles
    // itself (look::applyBlueLook, or colours of its own) adds it to this table, so that the
    // contrast test opens a message box, a file dialog and its check boxes from it.
    static std::vector<Case> styledWindows()
    {
        using F = WindowsFixture;
        // Nothing is opened while the table is built; each lambda does its work when its case
        // runs. The lambdas may use protected members because they are written inside the class.
        return {
            {"frmFunctions", [](F& f) { return shown(f.listWindow<frmFunctions>()); }},
            {"frmSubFunctions", [](F& f) { return shown(f.listWindow<frmSubFunctions>()); }},
            {"frmParagraphs1", [](F& f) { return shown(f.listWindow<frmParagraphs1>()); }},
            {"frmParagraphs2", [](F& f) { return shown(f.listWindow<frmParagraphs2>()); }},
            {"frmParGroups", [](F& f) { return shown(f.keep(std::make_unique<frmParGroups>(f.app, &f.mainWindow))); }},
            {"frmGroupingParag",
             [](F& f) { return shown(f.keep(std::make_unique<frmGroupingParag>(f.app, &f.mainWindow))); }},
            {"frmTasks", [](F& f) { return shown(f.keep(std::make_unique<frmTasks>(f.app, 0, &f.mainWindow))); }},
            {"frmUnits", [](F& f) { return shown(f.keep(std::make_unique<frmUnits>(f.app, &f.mainWindow))); }},
            {"frmBills", [](F& f) { return shown(frmBills::showForm(f.app, f.mdi, f.budget)); }},
            {"frmBillPropert", [](F& f) { return shown(f.keep(std::make_unique<frmBillPropert>(f.app, &f.mainWindow))); }},
            {"frmRptHeadTemplate",
             [](F& f) { return shown(f.keep(std::make_unique<frmRptHeadTemplate>(f.app, &f.mainWindow))); }},
            {"frmEditRptTemplate",
             [](F& f) {
                 // The list is kept before the dialog that receives a reference to it, so the
                 // dialog is deleted first.
                 auto* list = f.keep(std::make_unique<frmRptHeadTemplate>(f.app, &f.mainWindow));
                 return shown(f.keep(std::make_unique<frmEditRptTemplate>(f.app, *list)));
             }},
            {"frmEditFunction",
             [](F& f) { return shown(f.keep(std::make_unique<frmEditFunction>(f.app, f.listWindow<frmFunctions>()))); }},
            {"frmEditSubFunction",
             [](F& f) {
                 // listWindow() runs while the dialog's arguments are evaluated, so the list
                 // enters owned ahead of the dialog even though the call is nested inside keep().
                 return shown(f.keep(std::make_unique<frmEditSubFunction>(f.app, f.listWindow<frmSubFunctions>())));
             }},
            {"frmEditParagraph",
             [](F& f) { return shown(f.keep(std::make_unique<frmEditParagraph>(f.app, f.listWindow<frmParagraphs1>()))); }},
            {"frmEditParagraph2",
             [](F& f) {
                 return shown(f.keep(std::make_unique<frmEditParagraph2>(f.app, f.listWindow<frmParagraphs2>())));
             }},
            {"frmEditGroup",
             [](F& f) {
                 // Built without listWindow(), so Form_Load() is not called on this list; only the
                 // dialog is shown.
                 auto* list = f.keep(std::make_unique<frmParGroups>(f.app, &f.mainWindow));
                 return shown(f.keep(std::make_unique<frmEditGroup>(*list, 0, 0)));
             }},
            {"frmEditTask", [](F& f) { return shown(f.keep(std::make_unique<frmEditTask>(f.app, 0, 0, &f.mainWindow))); }},
            {"frmEditUnit", [](F& f) { return shown(f.keep(std::make_unique<frmEditUnit>(f.app, 0, &f.mainWindow))); }},
            {"frmBillEdit",
             [](F& f) {
                 // Adds a third resolution for this case alone, dated a day before the fixed
                 // today. The window is given the same date and number as the row, so the two
                 // agree.
                 const auto bill = f.addResolution(f.budget, QStringLiteral("XXVI/240/2026"), QDate(2026, 1, 29));
                 return shown(frmBillEdit::showForm(f.app, f.mdi, bill, JetDate::fromDate(QDate(2026, 1, 29)), true,
                                                    QStringLiteral("XXVI/240/2026")));
             }},
            {"frmBillWizard", [](F& f) { return shown(f.keep(std::make_unique<frmBillWizard>(f.app, &f.mainWindow))); }},
            {"frmGraphWizard", [](F& f) { return shown(f.listWindow<frmGraphWizard>()); }},
            {"frmAddDataSource",
             [](F& f) {
                 // The wizard is loaded but not shown. The dialog works on it by reference, which
                 // is why the wizard has to stay alive in owned.
                 auto* wizard = f.listWindow<frmGraphWizard>();
                 auto* d = f.keep(std::make_unique<frmAddDataSource>(f.app, *wizard));
                 d->Form_Load();
                 return shown(d);
             }},
            {"frmGraphProperty",
             [](F& f) {
                 auto* w = f.keep(std::make_unique<frmGraphProperty>(nullptr, &f.mainWindow));
                 w->Form_Load();
                 return shown(w);
             }},
            {"frmSendToRio",
             [](F& f) {
                 auto* w = f.keep(std::make_unique<frmSendToRio>(f.app, nullptr, &f.mainWindow));
                 w->Form_Load();
                 return shown(w);
             }},
            {"frmPrzych",
             [](F& f) {
                 // The date and number are those SetUp gives its first resolution. The id is a
                 // plain 1, not a value returned by addBill.
                 return shown(frmPrzych::showForm(f.app, f.mdi, 1, JetDate::fromDate(QDate(2026, 1, 28)),
                                                  QStringLiteral("XXIV/215/2026")));
             }},
            {"frmCustomizedReport1", [](F& f) { return shown(frmCustomizedReport1::showForm(f.app, f.mdi)); }},
            {"frmReportsP",
             [](F& f) {
                 // Brings this test's copy of the files to the current schema before the window
                 // opens. Apart from frmBillUnits below, the other cases run on the schema as
                 // delivered.
                 f.upgrade();  // the number formats
                 return shown(frmReportsP::showForm(f.app, f.mdi));
             }},
            {"frmUnitEntryOptions",
             [](F& f) { return shown(frmUnitEntryOptions::showForm(f.app, f.mdi, 1, JetDate(), QStringLiteral("1"))); }},
            {"frmBillUnits",
             [](F& f) {
                 // The unit chooser reads the units' years, a column of the upgraded schema.
                 f.upgrade();
                 return shown(frmBillUnits::showForm(f.app, f.mdi, 1, JetDate(), 2, QStringLiteral("1")));
             }},
            {"frmEditPage",
             [](F& f) {
                 // Static, so the page format outlives the lambda and is still there while the
                 // window is open. The same object serves every later opening in the process.
                 static wordproc::PageFormat page;
                 return shown(f.keep(std::make_unique<frmEditPage>(page, &f.mainWindow)));
             }},
            {"frmEditNewTable", [](F& f) { return shown(f.keep(std::make_unique<frmEditNewTable>(f.app, &f.mainWindow))); }},
            {"frmEditFrames", [](F& f) { return shown(f.keep(std::make_unique<frmEditFrames>(f.app, &f.mainWindow))); }},
            {"frmFindReplace",
             [](F& f) {
                 // The editor belongs to the main window and is not in owned. It therefore
                 // outlives the dialog that searches in it, which TearDown deletes earlier.
                 auto* edit = new QTextEdit(&f.mainWindow);
                 return shown(f.keep(std::make_unique<frmFindReplace>(edit, frmFindReplace::Replace, &f.mainWindow)));
             }},
            {"frmReportsSP",
             [](F& f) {
                 // Static for the same reason as the page format: the panel must still exist after
                 // the lambda has returned.
                 static WaitPanelController panel(nullptr);
                 // openForm() returns a plain pointer, wrapped here only because keep() takes a
                 // unique_ptr. The window is thus deleted with the owned ones, before the area is
                 // closed.
                 return shown(f.keep(std::unique_ptr<QWidget>(frmReportsSP::openForm(f.app, f.mdi, panel, nullptr, -1))));
             }},
            {"frmOlap", [](F& f) { return shown(f.keep(std::make_unique<frmOlap>(f.app, nullptr, &f.mainWindow))); }},
            {"frmOlapConfig",
             [](F& f) { return shown(f.keep(std::make_unique<frmOlapConfig>(f.app, nullptr, nullptr, &f.mainWindow))); }},
            {"frmReports", [](F& f) { return shown(frmReports::openForm(f.app, f.mdi, -1)); }},
            {"frmScheduleTemplates", [](F& f) { return shown(frmScheduleTemplates::showForm(f.app, f.mdi)); }},
            {"frmNewSchTemplate",
             [](F& f) { return shown(f.keep(std::make_unique<frmNewSchTemplate>(f.app, &f.mainWindow))); }},
            {"frmReportSchedule", [](F& f) { return shown(frmReportSchedule::showForm(f.app, f.mdi)); }},
            {"frmChooseScheduleTemplate",
             [](F& f) {
                 // The callback for the chosen template does nothing, as the case only needs the
                 // window on screen.
                 return shown(f.keep(std::make_unique<frmChooseScheduleTemplate>(
                     f.app, false, [](std::int32_t, bool, bool) {}, &f.mainWindow)));
             }},
            {"frmGenerateSchedule",
             [](F& f) {
                 // The caller stays in the MDI area and the dialog in owned. TearDown deletes
                 // owned before the area is closed, so the dialog never outlives the window it
                 // refers to.
                 auto* caller = frmScheduleTemplates::showForm(f.app, f.mdi);
                 return shown(f.keep(std::make_unique<frmGenerateSchedule>(*caller, &f.mainWindow)));
             }},
        };
    }

    // "Otwórz Budżet", which keeps the program's own look.
    static Case budgetList()
    {
        // Has the same shape as the entries of styledWindows(), so a test can run it through the
        // same code or set it against them.
        return {"frmOpen", [](WindowsFixture& f) {
                    auto* w = f.keep(std::make_unique<frmOpen>(f.app, &f.mainWindow));
                    w->Form_Load();
                    return shown(w);
                }};
    }

    // Id of the budget added by SetUp; 0 until then.
    std::int32_t budget = 0;
    // Windows in the order they were kept. The QPointers do not delete anything by themselves,
    // which is why TearDown has to walk the list.
    std::vector<QPointer<QObject>> owned;
};
