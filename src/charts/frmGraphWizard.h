#pragma once

#include "platform/db/JetDate.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct AppState;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

namespace chart {
class ChartView;
}

// One named source of a chart: the plan of the ticked resolutions, or the execution as the
// accounting data stand on a date. A deleted source keeps its place with an empty name.
struct dataSourceRecord {
    QString name;
    bool isPlan = false;
    QStringList billIds;  // "-1" where a resolution was ticked and then unticked
    JetDate toDate;
};

// "Zaawansowany kreator wykresów": seven pages, one at a time, gathering the sources, the
// side, the działy and rozdziały, the paragraphs and the grouping of a chart, and a preview
// whose chart the property editor edits. It computes nothing from its sources.
class frmGraphWizard : public QDialog {
    Q_OBJECT
public:
    static constexpr int PageCount = 7;

    explicit frmGraphWizard(AppState& app, QWidget* parent = nullptr);
    static void showForm(AppState& app, QWidget* parent);

    void Form_Load();

    // Called by the data-source dialog's OK.
    void AddDataSource(const QString& strName, bool blnPlan, const QString& strBills, JetDate toDate, bool blnNew);
    QString strBills;

    void wizInitialize(int pages);
    void wizMoveNext();
    void wizMovePrev();
    void wizFinish();
    void fillSubFunctionTree();

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdCancel_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void opt_Click(int index);
    void cmdChartProperties_Click();

    int currentStep = 0;
    std::vector<int> wizardSteps;
    std::vector<dataSourceRecord> dataSources;
    int editIndex = 0;

    std::array<QWidget*, PageCount> pages{};
    std::array<QLabel*, PageCount> stepLabels{};  // [0] stays empty: position 0 has no label
    QTreeWidget* lstSources = nullptr;
    QTreeWidget* lstParagraphs = nullptr;
    QTreeWidget* trvSubFun = nullptr;
    QTreeWidget* lstParagraphsG = nullptr;
    QTreeWidget* TrvGroups = nullptr;
    std::array<QRadioButton*, 2> opt{};
    std::array<QRadioButton*, 4> opt2{};
    chart::ChartView* MSChart1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdChartProperties = nullptr;

    static const QString Caption;

private:
    void buildPages();
    void markStep(int position, bool current);
    void showDataSourceDialog(bool lNew, const QString& initStrName, const dataSourceRecord* edited);
    void setTypeColumn(int row, bool blnPlan);

    AppState& app_;
};
