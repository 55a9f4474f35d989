#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

struct AppState;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmGraphWizard;

// "Dodaj źródło danych": one source of the chart wizard, its name, plan or execution, the
// ticked resolutions of any budget and the date. Its OK hands the source to the wizard.
class frmAddDataSource : public QDialog {
    Q_OBJECT
public:
    frmAddDataSource(AppState& app, frmGraphWizard& wizard);

    // Set by the wizard before the dialog loads.
    bool lNew = true;
    QString initStrName;

    void Form_Load();
    void fillBudgets();
    void fillBills();
    void lstBudgets_ItemClick();
    void lstBills_ItemCheck(QTreeWidgetItem* row);
    void opt_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

    QStringList checkedBills;

    QLineEdit* txtSrouceName = nullptr;
    std::array<QRadioButton*, 2> opt{};
    QTreeWidget* lstBudgets = nullptr;
    QTreeWidget* lstBills = nullptr;
    QDateEdit* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static const QString Caption;

private:
    AppState& app_;
    frmGraphWizard& wizard_;
    bool filling_ = false;
};
