#pragma once

#include "classification/UnitQueries.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct AppState;

// Adds a subordinate unit or changes one. OK stores it and leaves its id in lastSavedId;
// Cancel writes nothing.
class frmEditUnit : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Edycja jednostki");

    // id 0 adds a unit. lastSavedId is 0 from the opening on until OK has stored the
    // unit, so a caller never takes an earlier row for the one just saved. True when the
    // unit was stored.
    static bool openForm(AppState& app, std::int32_t id, QWidget* parent = nullptr);

    frmEditUnit(AppState& app, std::int32_t id, QWidget* parent = nullptr);

    // True when the unit was stored and the dialog closed.
    bool cmdOK_Click();
    void cmdCancel_Click();

    UnitQueries::UnitFields fields() const;

    QLineEdit* txtName = nullptr;
    QLineEdit* txtSymbol = nullptr;
    QComboBox* cboGroup = nullptr;
    QPlainTextEdit* txtDesc = nullptr;
    QLineEdit* txtAccount = nullptr;
    QLineEdit* txtYear = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void loadUnit();

    AppState& app_;
    std::int32_t id_;
};
