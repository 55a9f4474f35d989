#pragma once

#include "classification/SymbolDialog.h"

#include <QString>
#include <cstdint>

class QCheckBox;
class frmFunctions;
struct AppState;

// The modal dialog in which one dział is added or changed. It writes the row itself on
// OK and brings the row of its list window up to date.
class frmEditFunction : public SymbolDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Edycja działu");
    static inline const QString NewCaption = QStringLiteral("Nowy dział");
    static constexpr int SymbolLength = 3;
    static constexpr int DescLength = 250;

    frmEditFunction(AppState& app, frmFunctions* owner);

    // Keeps the id (0: a new dział) and, for an existing one, fills the boxes from the
    // selected row of the owner's list; then shows the dialog modally.
    void openForm(std::int32_t id);
    // openForm without showing.
    void prepare(std::int32_t id);

    std::int32_t id() const { return id_; }

    QCheckBox* chkDisabled = nullptr;

private:
    classification::InputCheck checkInput() const override;
    bool store(std::int32_t& storedId) override;
    void rowGone() override;
    void writeListRow(std::int32_t storedId) override;

    AppState& app_;
    frmFunctions* owner_;
    std::int32_t id_ = 0;
};
