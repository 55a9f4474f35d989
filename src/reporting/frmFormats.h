#pragma once

#include <QDialog>
#include <functional>
#include <QString>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// "Formaty liczb na raportach": the number formats listed (the default one bold), added,
// edited, deleted and made the default; every fill of the list reloads numberFormats.
class frmFormats : public QDialog {
    Q_OBJECT
public:
    static void showForm(AppState& app, QWidget* parent = nullptr);
    explicit frmFormats(AppState& app, QWidget* parent = nullptr);

    void populateList();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdSetDefault_Click();

    QTreeWidget* lstFormats;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdSetDefault;
    QPushButton* cmdExit;

    // Where the edit dialog is shown; tests replace it to script the dialog.
    std::function<void(std::int32_t frtId)> editFormat;

private:
    QTreeWidgetItem* selected() const;
    AppState& app_;
};

// "Edycja formatu": one format's name and three sections; frtId 0 adds a new one.
class frmEditFormat : public QDialog {
    Q_OBJECT
public:
    frmEditFormat(AppState& app, std::int32_t frtId, QWidget* parent = nullptr);

    // True when stored and closed.
    bool cmdOK_Click();

    QLineEdit* txtName;
    QLineEdit* txtPositive;
    QLineEdit* txtNegative;
    QLineEdit* txtZero;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    std::int32_t frtId;

private:
    void Form_Load();
    AppState& app_;
    QString oldName_;
};
