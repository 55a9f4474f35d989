#pragma once

#include "schedules/ScheduleReport.h"
#include "widgets/ReportOptionsWindow.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QMdiArea;
class QPushButton;
class frmPreview;
struct AppState;

// "Raport harmonogramu dochodów i wydatków budżetowych": the period, the range of the
// resolutions' dates, the number format, the title and header text, and the preview. A child
// window of the main window; each preview opens a further viewer and the options stay.
class frmReportSchedule : public ReportOptionsWindow {
    Q_OBJECT
public:
    static frmReportSchedule* showForm(AppState& app, QMdiArea* mdi);
    explicit frmReportSchedule(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateFormats();
    void cmdFormats_Click();
    void cmdTemplates_Click();
    frmPreview* cmdPreview_Click();
    // The layout of the options as they stand, for the viewer or a test.
    std::shared_ptr<report::Report> makeReport();

    QComboBox* cboPeriod = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    AppState& app_;
};
