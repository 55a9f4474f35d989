#pragma once

#include "planreports/PlanReportQueries.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class frmFakeMenuForm;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class frmPreview;
struct AppState;

// The options window of the plan of incomes or outlays: six pages of choices, the lists
// whose every tick goes at once to the run's selection store, and the preview command.
// Its parts, in the order they are built and read:
//  - page 1 "Ustawienia ogólne": the report kind (opt), the dates, the change-report
//    options (optShowPar), the summing options and the printed columns, the schedule;
//  - pages 2 to 5: the paragraph list, the dział/rozdział tree, the units, the tasks
//    (populateLists, the tick handlers and the select-all buttons);
//  - page 6 "Ustawienia dodatkowe": title, header, shading, number format, first page;
//  - the preview command: the report record filled, the query chosen, a new preview.
// Every option handler is the named procedure; a value set by a handler runs that
// control's handler as a click would, and setting a value a control already has runs
// nothing. The change reports add their layouts in previewLayout().
class frmReports : public QWidget {
    Q_OBJECT
public:
    static inline const QString OutlaysCaption = QStringLiteral("Raporty - plan wydatków");
    static inline const QString IncomesCaption = QStringLiteral("Rarpoty - plany dochodów");
    static inline const QString ChooseResolutionMessage =
        QStringLiteral("Wybierz uchwałę, na podstawie której ma być wydrukowany raport pokazujący zmiany");

    // The main window's "Plan dochodów" (0) and "Plan wydatków" (-1): a fresh window, a
    // child of mdi (a window of its own without one), shown modeless.
    static frmReports* openForm(AppState& app, QMdiArea* mdi, int outlays, frmFakeMenuForm* holder = nullptr);

    frmReports(AppState& app, int outlays, QWidget* parent = nullptr);
    ~frmReports() override;

    // Loading and the procedures of the window.
    void Form_Load();
    void Form_QueryUnload();
    void tabReports_Click();
    void populateBillsCombo();
    void populateLists();
    void fillFormats();
    void opt_Click(int index);
    void optShowPar_Click(int index);
    void optSumParagraphs_Click(int index);
    void optUnits_Click(int index);
    void optTasks_Click(int index);
    void chkSchedule_Click();
    void chkShowAllChanges_Click();
    void chkShowTasks_Click();
    void chkShowUnits_Click();
    void guardedScheduleOff();  // chkOwn, chkInvest, chkGroupParagraphs
    void cboBills_Click();
    void cmdTemplates_Click();
    void cmdColors_Click();
    void cmdColumnSettings_Click();
    void cmdFormats_Click();
    void cmdClose_Click();
    void cmdPreview_Click();
    void txtStartNumbering_LostFocus();

    // Selection lists: a row's or node's tick by the user, and the select-all family.
    void listItemCheck(QTreeWidget* list, QTreeWidgetItem* row);
    void trvSubFuns_NodeCheck(QTreeWidgetItem* node);
    void cmdParSelectAll_Click();
    void cmdParUnSelectAll_Click();
    void cmdSubSelectAll_Click();
    void cmdSubUnSelectAll_Click();
    void cmdUnitSelectAll_Click();
    void cmdUnitUnselectAll_Click();
    void cmdTaskSelectAll_Click();
    void cmdTaskUnselectAll_Click();
    static void CheckAll(QTreeWidget* list, bool ticked);

    // What the preview command gives the builder; the query of the choice.
    planreports::PlanChoice planChoice() const;
    QString keyOf(const QTreeWidgetItem* row) const;
    QTreeWidgetItem* rowByKey(QTreeWidget* list, const QString& key) const;

    int outlaysFlag = 0;
    int listOption = 0;
    struct BillDate {
        QString number;
        JetDate date;
    };
    std::vector<BillDate> billDates;
    bool scheduleGuard = false;
    QString sqlString;
    planreports::Query query;
    frmPreview* previewWindow = nullptr;

    QTabBar* tabReports;
    std::array<QGroupBox*, 7> fraReports{};
    std::array<QRadioButton*, 2> opt{};
    std::array<QLabel*, 9> lbl{};
    QDateEdit* dtpToDate;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QCheckBox* chkShowAllChanges;
    QCheckBox* chkDontShowParIfZero;
    QComboBox* cboBills;
    std::array<QRadioButton*, 3> optShowPar{};
    QGroupBox* fraSumParagraphs;
    std::array<QRadioButton*, 3> optSumParagraphs{};
    QGroupBox* fraShow;
    QCheckBox* chkText;
    QCheckBox* chkOwn;
    QCheckBox* chkDel;
    QCheckBox* chkAgr;
    QCheckBox* chkTotal;
    QCheckBox* chkSchedule;
    QComboBox* cboPeriod;
    QCheckBox* chkSchNoParagraphs;

    QTreeWidget* lstParagraphs;
    QPushButton* cmdParSelectAll;
    QPushButton* cmdParUnSelectAll;
    QCheckBox* chkHideAllParagraphs;
    QCheckBox* chkGroupParagraphs;
    QCheckBox* chkInvest;

    QTreeWidget* trvSubFuns;
    QPushButton* cmdSubSelectAll;
    QPushButton* cmdSubUnSelectAll;

    QCheckBox* chkShowUnits;
    QTreeWidget* lstUnits;
    QPushButton* cmdUnitSelectAll;
    QPushButton* cmdUnitUnselectAll;
    QGroupBox* fraUnits;
    std::array<QRadioButton*, 3> optUnits{};

    QCheckBox* chkShowTasks;
    QTreeWidget* lstTasks;
    QPushButton* cmdTaskSelectAll;
    QPushButton* cmdTaskUnselectAll;
    QGroupBox* fraTasks;
    std::array<QRadioButton*, 3> optTasks{};

    QLineEdit* txtTitle;
    QPushButton* cmdTemplates;
    QPlainTextEdit* txtHead;
    QGroupBox* fraShadows;
    std::array<QRadioButton*, 2> optShadow{};
    QComboBox* cmbFormat;
    QPushButton* cmdFormats;
    QLineEdit* txtStartNumbering;
    QPushButton* cmdColors;
    QPushButton* cmdColumnSettings;

    QPushButton* cmdPreview;
    QPushButton* cmdClose;

    // Tests replace the settings dialogs.
    std::function<void()> showFormatsDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void fitToCaptions();
    void build();
    void wire();
    void enablePreview();
    static void deselect(QRadioButton* option);
    planreports::SelectionStore store() const;

    AppState& app_;
    frmFakeMenuForm* holder_ = nullptr;  // the popup menus of the colour dialog
    bool unloaded_ = false;
};
