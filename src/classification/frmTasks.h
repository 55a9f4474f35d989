#pragma once

#include "classification/DictionaryListWindow.h"

#include <QString>
#include <cstdint>

class QTabBar;
class QTreeWidget;
struct AppState;

// The open budget's tasks, one tab per side. Add and Edit go through frmEditTask and read
// the side's tasks again afterwards; a task that a split amount names cannot be removed.
// The list neither reads nor resets lastSavedId.
class frmTasks : public DictionaryListWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Zadania");

    // The main window's command "Zadania": modal, on the incomes tab.
    static void showForm(AppState& app, QWidget* parent = nullptr);
    // The entry editor's "...": modal, on the outlays tab when outlays is not 0.
    static void openForm(AppState& app, std::int16_t outlays, QWidget* parent = nullptr);

    // Loaded as it is made, for the side of outlays (0: incomes, otherwise outlays).
    explicit frmTasks(AppState& app, std::int16_t outlays = 0, QWidget* parent = nullptr);

    void tbTab_Click();
    void refreshList(std::int16_t side);
    void lstTasks_DblClick();

    // The side of the selected tab: 0 for "D", -1 for "W".
    std::int16_t selectedSide() const;

    QTabBar* tbTab = nullptr;
    QTreeWidget* lstTasks = nullptr;

private:
    void loadList() override;
    void openEditor(std::int32_t id) override;
    void dialogClosed() override;
    std::int64_t countUses(std::int32_t id) override;
    bool removeRecord(std::int32_t id) override;

    std::int16_t outlays_;
};
