#pragma once

#include "resolutions/BillWizard.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// The modal wizard that builds a new resolution of the open budget from earlier ones: the
// new resolution's properties, the base of ticked resolutions of one budget year, a growth
// coefficient per paragraph of incomes and of outlays, and "Zakończ", which builds it.
class frmBillWizard : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Kreator nowej uchwały");
    static constexpr int StepCount = 5;

    // The main window's command "Kreator nowej uchwały": modal; returns when it closes.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmBillWizard(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void wizInitialize(std::int16_t steps);
    void wizMoveNext();
    void wizMovePrev();
    void wizFinish();
    void populateLists();
    void RefreshBillsList();

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdCancel_Click();
    void lstBudgets_ItemClick();
    void lstBudgets_ItemCheck(QTreeWidgetItem* row);
    void lstBills_ItemCheck(QTreeWidgetItem* row);
    void txtInCoef_LostFocus();
    void txtOutCoef_LostFocus();
    void cmdInSet_Click();
    void cmdOutSet_Click();

    int currentStep() const { return currentStep_; }
    // The page on screen.
    int currentPage() const;
    bool stepHighlighted(int step) const;
    const BillWizard::SourceTables& sourceTables() const { return base_.sourceTables(); }
    const BillWizard::BaseChoice& base() const { return base_; }

    std::array<QWidget*, StepCount> fraSteps{};
    std::array<QLabel*, StepCount> lblSteps{};  // [0] is none: page 0 has no label
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;

    QLabel* picTitle = nullptr;
    QLineEdit* txtNumber = nullptr;
    QDateEdit* dtpDate = nullptr;
    QComboBox* cmbType = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QCheckBox* chkTasks = nullptr;
    QCheckBox* chkUnits = nullptr;
    QTreeWidget* lstBudgets = nullptr;
    QTreeWidget* lstBills = nullptr;
    QLineEdit* txtInCoef = nullptr;
    QPushButton* cmdInSet = nullptr;
    QTreeWidget* lstInParagraphs = nullptr;
    QLineEdit* txtOutCoef = nullptr;
    QPushButton* cmdOutSet = nullptr;
    QTreeWidget* lstOutParagraphs = nullptr;

    // The title picture of page 0, drawn here.
    static QPixmap titlePicture(const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc is "Anuluj": it asks before the typed properties are thrown away.
    void keyPressEvent(QKeyEvent* e) override;

public:
    // Every way the window closes ends here.
    void done(int result) override;

private:
    QWidget* buildPropertiesPage();
    QWidget* buildBasePage();
    QWidget* buildCoefficientPage(const QString& heading, QLineEdit*& box, int maxLength, QPushButton*& set,
                                  QTreeWidget*& list, const char* boxName, const char* setName, const char* listName);
    void showPage(int page, bool visible);
    void highlightStep(int step, bool on);
    bool checkPage(int page);
    void fillParagraphLists();
    void fillParagraphList(QTreeWidget* list, std::int16_t outlays);
    void coefficientLostFocus(QLineEdit* box, bool& edited);
    void setCoefficients(QLineEdit* box, bool& edited, QTreeWidget* list, std::int16_t outlays);
    void showBudgetTicks();
    void fillBillsList();
    std::size_t rowIndex(const QTreeWidget* list, const QTreeWidgetItem* row) const;

    AppState& app_;
    BillWizard::BaseChoice base_;
    std::vector<std::int16_t> stepOrder_;
    int currentStep_ = 0;
    // Typed into since the box last lost the focus.
    bool inCoefEdited_ = false;
    bool outCoefEdited_ = false;
    bool unloaded_ = false;
};
