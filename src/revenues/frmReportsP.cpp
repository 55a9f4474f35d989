/*
 * Gathers the options of the report on revenues and disbursements as they stand on a chosen day,
 * and opens that report in a preview. The constructor lays out the controls with the helpers of
 * ReportOptionsWindow, and Form_Load sets their starting values. On preview, makeReport copies the
 * choices into app_.rptSettings, which belongs to the application and not to this window, and
 * builds the report from it.
 */
#include "revenues/frmReportsP.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "library/RptSettings.h"
#include "reporting/UserFormats.h"
#include "reporting/frmFormats.h"
#include "reporting/frmPreview.h"
#include "reporting/frmRptHeadTemplate.h"
#include "revenues/rptPrzychRozch.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmReportsP.frm";

}  // namespace

frmReportsP* frmReportsP::showForm(AppState& app, QMdiArea* mdi)
{
    return open(new frmReportsP(app), mdi);
}

frmReportsP::frmReportsP(AppState& app, QWidget* parent)
    : ReportOptionsWindow(QStringLiteral("frmReportsP"), QStringLiteral("Raporty"),
                          QStringLiteral("Opcje raportu o przychodach i rozchodach"), parent),
      app_(app)
{
    auto* kind = new QGroupBox(QStringLiteral("Opcje"), options());
    opt0 = new QRadioButton(QStringLiteral("Układ na dany dzień"), kind);
    opt0->setObjectName(QStringLiteral("opt0"));
    // The only option in its group, so it is checked from the start.
    opt0->setChecked(true);
    auto* kindLayout = new QVBoxLayout(kind);
    kindLayout->addWidget(opt0);
    dtpToDate = addDateBox("dtpToDate");

    QGridLayout* grid = addCommonOptions(3000);
    grid->addWidget(kind, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Stan na dzień"), options()), 1, 0);
    grid->addWidget(dtpToDate, 1, 1);
    // Rows 0 and 1 of the grid are taken by the option group and the date, so the common options
    // start at row 2.
    placeCommonOptions(2, TextRows::Beside);

    c = finish("c", PreviewAt::Right,
               {[this] { cmdFormats_Click(); }, [this] { cmdTemplates_Click(); }, [this] { cmdPreview_Click(); },
                [this] { c_Click(); }});
}

void frmReportsP::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        // The settings are shared through app_, so values left by an earlier report are reset
        // first.
        proc.step(10, [&] { modLibrary::ResetRptSettings(app_); });
        proc.step(20, [&] { dtpToDate->setDate(Clock::today()); });
        proc.step(30, [&] { fixSizeAndCentre(8500, 6100); });
        proc.step(40, [&] { populateBillsCombo(); });
    });
}

// Despite its name this fills cmbFormat with the user's formats. It also runs after the formats
// window, so the old entries are cleared first to avoid duplicates.
void frmReportsP::populateBillsCombo()
{
    errortrap::Procedure proc(Module, "Private Sub populateBillsCombo");
    proc.run([&] {
        cmbFormat->clear();
        std::vector<userformats::UserFormat> formats;
        proc.step(10, [&] { formats = userformats::readFormats(*app_.dataConnection); });
        listFormats(formats);
    });
}

void frmReportsP::cmdFormats_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdFormats_Click");
    proc.run([&] {
        proc.step(10, [&] { frmFormats::showForm(app_, this); });
        // Reads the formats again once showForm has returned, to pick up changes made there.
        proc.step(20, [&] { populateBillsCombo(); });
    });
}

void frmReportsP::cmdTemplates_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdTemplates_Click");
    proc.run([&] { proc.step(10, [&] { frmRptHeadTemplate::showForm(app_, this); }); });
}

JetDate frmReportsP::stateDate() const
{
    return JetDate::fromDate(dtpToDate->date());
}

// Fills the shared settings completely before the report is constructed from them. The same
// stateDate goes into the settings and into the query parameters, so the two agree on the day.
std::shared_ptr<rptPrzychRozch> frmReportsP::makeReport()
{
    rptSettingsRecord& s = app_.rptSettings;
    // The callback reloads the number formats from the database into app_.numberFormats, for
    // chooseNumberFormat to call.
    chooseNumberFormat(s.numberFormat, app_.numberFormats, [this] {
        userformats::fillNumberFormats(app_.numberFormats, userformats::readFormats(*app_.dataConnection));
    });
    s.sqlText = przych::PlanSql;
    s.dateTo = stateDate();
    s.headText = txtHead->toPlainText();
    s.title = txtTitle->text();
    return std::make_shared<rptPrzychRozch>(*app_.dataConnection, s,
                                            przych::planParams(stateDate(), app_.currentBudgetId));
}

// Returns the preview window, or null when the report could not be made or no preview was opened.
frmPreview* frmReportsP::cmdPreview_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdPreview_Click");
    frmPreview* preview = nullptr;
    proc.run([&] {
        std::shared_ptr<rptPrzychRozch> report;
        proc.step(10, [&] { report = makeReport(); });
        // Still empty if makeReport failed, and then no preview window is opened.
        if (!report)
            return;
        proc.step(20, [&] {
            preview = frmPreview::open(mdiArea());
            // The report is attached before the window is shown, so the preview does not come up
            // without its source.
            preview->ARViewer->setReportSource(report);
            preview->showForm();
        });
    });
    return preview;
}

void frmReportsP::c_Click()
{
    frame()->close();
}
