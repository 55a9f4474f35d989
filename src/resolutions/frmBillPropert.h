#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;
struct AppState;

// The modal dialog in which a resolution of the open budget is created, or its number,
// date, organ and notes are changed. It writes the bills row and nothing else.
class frmBillPropert : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Właściwości uchwały");

    // Shows the dialog for a resolution (0: a new one) and returns when it closes. An
    // existing resolution's values are taken from its row of the resolution list.
    static void showForm(AppState& app, std::int32_t BillId, const QTreeWidgetItem* listRow,
                         QWidget* parent = nullptr);

    explicit frmBillPropert(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    // What showForm does before the dialog is shown.
    void prepare(std::int32_t BillId, const QTreeWidgetItem* listRow);
    // True when the resolution was stored and the dialog closed.
    bool cmdOK_Click();
    void cmdCancel_Click();
    void dtpDate_Change();

    std::int32_t editedBillId() const { return editedBillId_; }
    const QString& initialNumber() const { return initialNumber_; }
    bool dateChanged() const { return dateChanged_; }

    QLineEdit* txtNumber = nullptr;
    QDateEdit* dtpDate = nullptr;
    QComboBox* cmbType = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    AppState& app_;
    std::int32_t editedBillId_ = 0;
    QString initialNumber_;
    bool dateChanged_ = false;
};
