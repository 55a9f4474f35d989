#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
struct AppState;

// "Ustawienie bazy księgowej": the budget of this database whose entries serve as the
// execution when the accounting system is "Wintaro", kept in the one provider-0 row of
// accounts (its acc_1account holds the bud_id).
class frmSelectAccBudzet : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Ustawienie bazy księgowej");

    static void showForm(AppState& app, QWidget* parent);

    explicit frmSelectAccBudzet(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblBudget = nullptr;
    QComboBox* cboBudget = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    AppState& app_;
    std::int32_t accId_ = 0;
};
