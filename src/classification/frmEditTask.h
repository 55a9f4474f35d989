#pragma once

#include "classification/TaskQueries.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QLineEdit;
class QPushButton;
struct AppState;

// Adds a task of the open budget or changes one. OK stores the task with the budget and
// side given and leaves its id in lastSavedId; Cancel writes nothing.
class frmEditTask : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Edycja zadania");

    // TaskId 0 adds a task; outlay (0 incomes, -1 outlays) is written into tsk_outlay.
    // lastSavedId is 0 from the opening on until OK has stored the task, so a caller never
    // takes an earlier row for the one just saved. True when the task was stored.
    static bool editTask(AppState& app, std::int32_t TaskId, std::int16_t outlay, QWidget* parent = nullptr);

    frmEditTask(AppState& app, std::int32_t TaskId, std::int16_t outlay, QWidget* parent = nullptr);

    // True when the task was stored and the dialog closed.
    bool cmdOK_Click();
    void cmdCancel_Click();

    TaskQueries::TaskFields fields() const;

    QLineEdit* txtName = nullptr;
    QLineEdit* txtSymbol = nullptr;
    QLineEdit* txtPerson = nullptr;
    QLineEdit* txtDeadline = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLineEdit* txtAccount = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void loadTask();

    AppState& app_;
    std::int32_t taskId_;
    std::int16_t outlay_;
};
