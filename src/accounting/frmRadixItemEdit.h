#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmRadixConfig;
struct AppState;

// One accounts row of the system whose pattern list is open. OK checks the fields, stores
// the row and shows it in the list at once; nothing is stored before.
class frmRadixItemEdit : public QDialog {
    Q_OBJECT
public:
    frmRadixItemEdit(AppState& app, frmRadixConfig& list);

    void Form_Load();
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Empty for a new row, otherwise the row's acc_id.
    QString Tag;

    std::array<QLabel*, 6> lbl{};
    QLineEdit* txt1Account = nullptr;
    QComboBox* cmb2Account = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QComboBox* cmbOutlays = nullptr;
    QComboBox* cmbAccountingSide = nullptr;
    QLineEdit* txtExtraConditions = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // What the user may type into a box; text put in by code is taken whole.
    static int typingLimit(const QLineEdit* box);

private:
    AppState& app_;
    frmRadixConfig& list_;
};
