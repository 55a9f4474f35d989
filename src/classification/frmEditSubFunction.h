#pragma once

#include "classification/SymbolDialog.h"

#include <QString>
#include <cstdint>

#include "classification/ClassificationQueries.h"

class QCheckBox;
class frmSubFunctions;
struct AppState;

// The modal dialog in which one rozdział of a dział is added or changed. It writes the
// row itself on OK and brings the row of its list window up to date.
class frmEditSubFunction : public SymbolDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Edycja rozdziału");
    static inline const QString NewCaption = QStringLiteral("Nowy rozdział");
    static constexpr int SymbolLength = 5;
    static constexpr int DescLength = 250;

    frmEditSubFunction(AppState& app, frmSubFunctions* owner);

    // Keeps the rozdział's id (0: a new one) and the dział it belongs to; for an existing
    // rozdział fills the boxes from the selected row of the owner's list; then shows the
    // dialog modally.
    void openForm(std::int32_t subId, std::int32_t funId);
    // openForm without showing.
    void prepare(std::int32_t subId, std::int32_t funId);

    std::int32_t subId() const { return subId_; }
    std::int32_t funId() const { return funId_; }

    QCheckBox* chkDisabled = nullptr;

private:
    classification::InputCheck checkInput() const override;
    bool mayBeStored() override;
    bool store(std::int32_t& storedId) override;
    void writeListRow(std::int32_t storedId) override;
    classification::SubFunctionRow typedRow() const;
    bool symbolMayBeStored(const classification::SubFunctionRow& r);

    AppState& app_;
    frmSubFunctions* owner_;
    std::int32_t subId_ = 0;
    std::int32_t funId_ = 0;
};
