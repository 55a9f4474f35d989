/*
 * Collects the options of the schedule report, builds the report from them and shows it in a
 * preview window. The constructor lays out the controls, and Form_Load gives them their starting
 * values and lists. cmdPreview_Click calls makeReport, which reads the controls at that moment, so
 * each preview reflects the options as they then stand. makeReport also writes the number format,
 * title and header text to the application's shared report settings.
 */
#include "schedules/frmReportSchedule.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "reporting/UserFormats.h"
#include "reporting/frmFormats.h"
#include "reporting/frmPreview.h"
#include "reporting/frmRptHeadTemplate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace schedules;

namespace {
constexpr const char* Module = "frmReportSchedule.frm";
}  // namespace

frmReportSchedule* frmReportSchedule::showForm(AppState& app, QMdiArea* mdi)
{
    return open(new frmReportSchedule(app), mdi);
}

frmReportSchedule::frmReportSchedule(AppState& app, QWidget* parent)
    : ReportOptionsWindow(QStringLiteral("frmReportSchedule"),
                          QStringLiteral("Raport harmonogramu dochodów i wydatków budżetowych"),
                          QStringLiteral("Opcje raportu o harmonogramie przepływów"), parent),
      app_(app)
{
    // The combo box and the date boxes exist before the grid is requested; they are put into it
    // below.
    cboPeriod = new QComboBox(options());
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    dtpFrom = addDateBox("dtpFrom");
    dtpTo = addDateBox("dtpTo");

    QGridLayout* grid = addCommonOptions(1815);
    grid->addWidget(new QLabel(QStringLiteral("Pokaż według okresu:"), options()), 0, 0);
    grid->addWidget(cboPeriod, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pobieraj dane z uchwał z zakesu:"), options()), 1, 0, 1, 3);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("Od daty"), options()));
    range->addWidget(dtpFrom);
    range->addWidget(new QLabel(QStringLiteral("do daty"), options()));
    range->addWidget(dtpTo);
    range->addStretch(1);
    grid->addLayout(range, 2, 0, 1, 4);
    // Rows 0 to 2 of the grid are taken by the period and the date range, so the common options
    // start at row 3. Adding a row above means raising this number.
    placeCommonOptions(3, TextRows::Below);

    // The handlers are given by position: formats, header templates, preview and close. The last
    // one closes the surrounding frame rather than this widget.
    cmdClose = finish("cmdClose", PreviewAt::Left,
                      {[this] { cmdFormats_Click(); }, [this] { cmdTemplates_Click(); }, [this] { cmdPreview_Click(); },
                       [this] { frame()->close(); }});
}

void frmReportSchedule::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] {
            // The starting range runs from 1 January 2001 to the last day of the current year,
            // taken from the program's Clock.
            dtpFrom->setDate(QDate(2001, 1, 1));
            dtpTo->setDate(QDate(Clock::today().year(), 12, 31));
        });
        proc.step(20, [&] { modLibrary::ResetRptSettings(app_); });
        // The order of these texts has to match the values of Period, because makeReport casts the
        // chosen index straight to that type.
        for (const QString& t : periodTexts())
            cboPeriod->addItem(t);
        // Selects the second period, which needs the list to be filled first.
        cboPeriod->setCurrentIndex(1);
        proc.step(30, [&] { populateFormats(); });
        proc.step(40, [&] { fixSizeAndCentre(8355, 5415); });
    });
}

void frmReportSchedule::populateFormats()
{
    // Emptied first because this runs again after the formats window; otherwise each format would
    // be listed twice.
    cmbFormat->clear();
    listFormats(userformats::readFormats(*app_.dataConnection));
}

void frmReportSchedule::cmdFormats_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdFormats_Click");
    proc.run([&] {
        proc.step(10, [&] { frmFormats::showForm(app_, this); });
        // The list is read again once showForm has returned, so that it can pick up changes made
        // to the formats.
        proc.step(20, [&] { populateFormats(); });
    });
}

void frmReportSchedule::cmdTemplates_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdTemplates_Click");
    proc.run([&] { proc.step(10, [&] { frmRptHeadTemplate::showForm(app_, this); }); });
}

std::shared_ptr<report::Report> frmReportSchedule::makeReport()
{
    ScheduleReportSettings s;
    // The lambda gives chooseNumberFormat a way to fill the application's number formats from the
    // database; whether and when it is called is decided there.
    chooseNumberFormat(s.numberFormat, app_.numberFormats, [this] {
        userformats::fillNumberFormats(app_.numberFormats, userformats::readFormats(*app_.dataConnection));
    });
    // An empty selection has the index -1, which is raised to 0 and so gives the first period.
    const Period p = Period(qMax(0, cboPeriod->currentIndex()));
    s.periodCaption = periodCaption(p);
    s.title = txtTitle->text();
    s.headText = txtHead->toPlainText();
    // The shared settings take over the values used for this report, so what Form_Load had reset
    // there is overwritten by each preview.
    app_.rptSettings.numberFormat = s.numberFormat;
    app_.rptSettings.headText = s.headText;
    app_.rptSettings.title = s.title;
    return makeScheduleReport(*app_.dataConnection, app_.currentBudgetId, JetDate::fromDate(dtpFrom->date()),
                              JetDate::fromDate(dtpTo->date()), p, s);
}

frmPreview* frmReportSchedule::cmdPreview_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdPreview_Click");
    // Declared outside the lambda so that it can be returned. It stays null if no report was made
    // or if the work ended before a preview was opened, so callers have to check it.
    frmPreview* preview = nullptr;
    proc.run([&] {
        std::shared_ptr<report::Report> report;
        proc.step(10, [&] { report = makeReport(); });
        if (!report)
            return;
        proc.step(20, [&] {
            preview = frmPreview::open(mdiArea());
            preview->setWindowTitle(txtTitle->text().isEmpty() ? QStringLiteral("Podgląd raportu") : txtTitle->text());
            // The report is attached before the window is shown. It is held by a shared pointer,
            // so it does not depend on this method's local variable if the viewer keeps a copy.
            preview->ARViewer->setReportSource(report);
            preview->showForm();
        });
    });
    return preview;
}
