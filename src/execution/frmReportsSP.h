#pragma once

#include "execution/ExecutionQueries.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class WaitPanel;
class frmFakeMenuForm;
class frmPreview;
struct AppState;

namespace db {
class Connection;
}
namespace execution {
class Selection;
}

// The options window of the execution report: plan against what the accounting system
// booked, for incomes or outlays of the open budget. It fills the session's work table
// when it opens, keeps the ticked rozdziały and paragrafy in selectedItems, and previews
// the printed report (or hands the rows to the OLAP view). Closing it deletes the
// session's selection and work rows. One at a time, a child window of the main window.
class frmReportsSP : public QWidget {
    Q_OBJECT
public:
    static inline const QString OutlaysCaption = QStringLiteral("Raporty - wykonanie wydatków");
    static inline const QString IncomesCaption = QStringLiteral("Raporty - wykonanie dochodów");

    // The main window's "Wykonanie dochodów" (0) and "Wykonanie wydatków" (-1). A window
    // already open for the same side comes forward; for the other side it loads again.
    static frmReportsSP* openForm(AppState& app, QMdiArea* mdi, WaitPanel& panel, frmFakeMenuForm* holder,
                                  std::int16_t outlays);
    static frmReportsSP* instance(QMdiArea* mdi);

    frmReportsSP(AppState& app, WaitPanel& panel, frmFakeMenuForm* holder, QWidget* parent = nullptr);
    ~frmReportsSP() override;

    void Form_Load();
    void tabReports_Click();
    void opt_Click(int index);
    void chkUnits_Click();
    void optSumParagraphs_Click(int index);
    void txtStartNumbering_LostFocus();
    void cmdTemplates_Click();
    void cmdFormats_Click();
    void cmdColors_Click();
    void cmdClose_Click();
    void cmdPreview_Click();
    void fillFormats();

    // The lists' handlers: a tick the user changed, and the four buttons.
    void lstParagraphs_ItemCheck(QTreeWidgetItem* item);
    void trvSubFuns_NodeCheck(QTreeWidgetItem* node);
    void cmdParSelectAll_Click();
    void cmdParUnSelectAll_Click();
    void cmdSubSelectAll_Click();
    void cmdSubUnSelectAll_Click();

    std::int16_t outlaysFlag() const { return outlaysFlag_; }
    db::Connection* reportConnection() const { return reportConnection_.get(); }
    const execution::Query& sqlString() const { return sqlString_; }
    // The viewer the last printed preview opened.
    frmPreview* lastPreview() const { return lastPreview_; }

    QTabBar* tabReports;
    std::array<QGroupBox*, 4> fraReports{};
    std::array<QRadioButton*, 2> opt{};
    QDateEdit* dtpToDate;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QCheckBox* chkUnits;
    QCheckBox* chkOlap;
    QGroupBox* fraSumParagraphs;
    std::array<QRadioButton*, 3> optSumParagraphs{};
    QTreeWidget* lstParagraphs;
    QPushButton* cmdParSelectAll;
    QPushButton* cmdParUnSelectAll;
    QTreeWidget* trvSubFuns;
    QPushButton* cmdSubSelectAll;
    QPushButton* cmdSubUnSelectAll;
    QLineEdit* txtTitle;
    QPushButton* cmdTemplates;
    QPlainTextEdit* txtHead;
    std::array<QRadioButton*, 2> optShadow{};
    QComboBox* cmbFormat;
    QPushButton* cmdFormats;
    QPushButton* cmdColors;
    QLineEdit* txtStartNumbering;
    QPushButton* cmdPreview;
    QPushButton* cmdClose;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitCaptions();
    void setOutlays(std::int16_t outlays);
    // False when the fill ended on its message or on an error: the rows are no report's.
    bool fillWorkTable(db::Connection& c, bool byUnits);
    void populateLists();
    void unloadSteps();
    void setTick(QTreeWidgetItem* item, bool ticked);
    void checkAll(QTreeWidget* list, bool ticked);
    // The preview writes the window's own ticks and summing choice first, so that a plan
    // report window of the same run cannot change what this report shows.
    void writeOwnSelection();
    bool cubeRoad() const;
    void updatePreviewButton();
    QWidget* frame();

    AppState& app_;
    WaitPanel& panel_;
    frmFakeMenuForm* holder_;
    std::int16_t outlaysFlag_ = 0;
    std::shared_ptr<db::Connection> reportConnection_;
    std::unique_ptr<execution::Selection> selection_;
    execution::Query sqlString_;
    int summing_ = 0;
    bool programTicks_ = false;
    bool unloaded_ = false;
    // The load's fill failed: the window closes instead of showing.
    bool notFilled_ = false;
    frmPreview* lastPreview_ = nullptr;
};
