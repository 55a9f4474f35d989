#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QPushButton;
class QTreeWidget;
class lstFunctions;
struct AppState;

// The subordinate units of the whole database, whatever their years. Add and Edit go
// through frmEditUnit and read the list again afterwards; a unit that an amount names
// cannot be removed. A header click sorts the list, and it stays sorted so when refilled.
// The list neither reads nor resets lastSavedId.
class frmUnits : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Jednostki");

    // The main window's command "Jednostki podlegające" and the "..." beside the unit
    // choosers: modal, discarded on closing.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmUnits(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateList();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstUnits_DblClick();
    void cmdRemove_Click();
    void cmdClose_Click();

    QTreeWidget* lstUnits = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClose = nullptr;
    lstFunctions* sorter = nullptr;

private:
    void refill();

    AppState& app_;
};
