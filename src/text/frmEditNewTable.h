#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
struct AppState;

// Asks for the rows and columns of a new table and inserts it at the caret of the editor
// that app.targetTextControl refers to. Built anew at each opening, preset to 2 and 2.
class frmEditNewTable : public QDialog {
    Q_OBJECT
public:
    explicit frmEditNewTable(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void btnOk_Click();
    void btnCancel_Click();

    QComboBox* cboRows = nullptr;
    QComboBox* cboColumns = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    AppState& app_;
};
