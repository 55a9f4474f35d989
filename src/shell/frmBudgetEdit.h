#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class frmOpen;
struct AppState;

// The modal dialog in which a budget is created or its name, year, creation date and memo
// are changed.
class frmBudgetEdit : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Edycja właściwości budżetu");

    // Shows the dialog for a budget (0: a new one) and returns when it closes.
    // From the budget list (list given; budgetFromOpenList): the saved budget's row is
    // written into that list and nothing else changes. From the main window (no list):
    // the saved budget becomes the open one.
    static void showForm(AppState& app, std::int32_t budId, frmOpen* list = nullptr, QWidget* parent = nullptr);

    frmBudgetEdit(AppState& app, frmOpen* list, QWidget* parent = nullptr);

    void Form_Load();
    // What showForm does before the dialog is shown: the id and the fields.
    void prepare(std::int32_t budId);
    // True when the budget was stored and the dialog closed.
    bool cmdOK_Click();
    void cmdCancel_Click();

    std::int32_t budId() const { return budId_; }
    bool budgetFromOpenList() const { return list_ != nullptr; }

    QLineEdit* txtBudName = nullptr;
    QLineEdit* txtYear = nullptr;
    QDateEdit* txtCreateDate = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void fillFromDatabase();
    bool refuseGenerationChange(int newYear);
    void writeListRow(std::int32_t storedId, int year, bool isNew);
    void makeCurrent(std::int32_t storedId, int year);

    AppState& app_;
    frmOpen* list_;
    std::int32_t budId_ = 0;
};
