#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QPushButton;
class QTabBar;
class QTreeWidget;
struct AppState;

// The open budget's tasks, one tab per side. Add and Edit go through frmEditTask and read
// the side's tasks again afterwards; a task that a split amount names cannot be removed.
// The list neither reads nor resets lastSavedId.
class frmTasks : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Zadania");

    // The main window's command "Zadania": modal, on the incomes tab.
    static void showForm(AppState& app, QWidget* parent = nullptr);
    // The entry editor's "...": modal, on the outlays tab when outlays is not 0.
    static void openForm(AppState& app, std::int16_t outlays, QWidget* parent = nullptr);

    // Filled for the side of outlays (0: incomes, otherwise outlays), once.
    explicit frmTasks(AppState& app, std::int16_t outlays = 0, QWidget* parent = nullptr);

    void Form_Load(std::int16_t outlays);
    void tbTab_Click();
    void refreshList(std::int16_t side);
    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstTasks_DblClick();
    void cmdRemove_Click();
    void cmdClose_Click();

    // The side of the selected tab: 0 for "D", -1 for "W".
    std::int16_t selectedSide() const;

    QTabBar* tbTab = nullptr;
    QTreeWidget* lstTasks = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    AppState& app_;
};
