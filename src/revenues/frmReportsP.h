#pragma once

#include "platform/db/JetDate.h"
#include "widgets/ReportOptionsWindow.h"

#include <memory>

class QDateEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class frmPreview;
class rptPrzychRozch;
struct AppState;

// "Raporty": the options of the plan of revenues and disbursements as at a date (the
// number format, the title and header text) and its preview. A child window of the main
// window; each preview opens a further viewer and the options stay.
class frmReportsP : public ReportOptionsWindow {
    Q_OBJECT
public:
    static frmReportsP* showForm(AppState& app, QMdiArea* mdi);

    explicit frmReportsP(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateBillsCombo();
    void cmdFormats_Click();
    void cmdTemplates_Click();
    frmPreview* cmdPreview_Click();
    void c_Click();

    // The layout of the options as they stand, for the viewer or a test.
    std::shared_ptr<rptPrzychRozch> makeReport();
    JetDate stateDate() const;

    QRadioButton* opt0 = nullptr;
    QDateEdit* dtpToDate = nullptr;
    QPushButton* c = nullptr;

private:
    AppState& app_;
};
