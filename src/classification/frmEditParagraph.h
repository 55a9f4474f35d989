#pragma once

#include "classification/SymbolDialog.h"

#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class frmParagraphs1;
struct AppState;

// The modal dialog in which one paragraph of incomes or outlays is added or changed: its
// symbol, description, kind, the kinds of local government it occurs in and its
// withdrawal. It writes the row itself on OK and brings its list window up to date.
class frmEditParagraph : public SymbolDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Edycja paragrafu");
    static constexpr int SymbolLength = 3;
    static constexpr int DescLength = 250;
    // cmbType(0) holds the outlay kinds, cmbType(1) the income kinds.
    static constexpr int OutlayKinds = 0;
    static constexpr int IncomeKinds = 1;

    frmEditParagraph(AppState& app, frmParagraphs1* owner);

    // Keeps the id (0: a new paragraph) and the side (-1 outlays, 0 incomes), reads the
    // paragraph and shows the dialog modally. A paragraph that is no longer in the table
    // gives its message and the dialog is not shown.
    void openForm(std::int32_t id, std::int16_t outlays);
    // openForm without showing; false when the paragraph is gone (after the message).
    bool prepare(std::int32_t id, std::int16_t outlays);

    std::int32_t id() const { return id_; }
    bool outlays() const { return outlays_; }
    QComboBox* kindCombo() const { return cmbType[outlays_ ? OutlayKinds : IncomeKinds]; }

    std::array<QComboBox*, 2> cmbType{};
    QCheckBox* chkGm = nullptr;
    QCheckBox* chkPow = nullptr;
    QCheckBox* ChkWoj = nullptr;
    QCheckBox* ChkDisabled = nullptr;

private:
    void fillKinds();
    classification::InputCheck checkInput() const override;
    bool store(std::int32_t& storedId) override;
    void writeListRow(std::int32_t storedId) override;

    AppState& app_;
    frmParagraphs1* owner_;
    std::int32_t id_ = 0;
    bool outlays_ = false;
};
