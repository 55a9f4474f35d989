#pragma once

#include "classification/SymbolDialog.h"

#include <QString>
#include <cstdint>

class frmParagraphs2;
struct AppState;

// The modal dialog in which one paragraph of revenues or disbursements is added or its
// symbol and description changed. It writes the row itself on OK and brings its list
// window up to date.
class frmEditParagraph2 : public SymbolDialog {
    Q_OBJECT
public:
    static inline const QString OutlayCaption = QStringLiteral("Edycja paragrafu rozchodu");
    static inline const QString IncomeCaption = QStringLiteral("Edycja paragrafu przychodu");
    static constexpr int SymbolLength = 3;
    static constexpr int DescLength = 250;

    frmEditParagraph2(AppState& app, frmParagraphs2* owner);

    // Keeps the id (0: a new paragraph) and the side (-1 rozchody, 0 przychody), reads the
    // paragraph and shows the dialog modally. A paragraph that is no longer in the table
    // gives its message and the dialog is not shown.
    void openForm(std::int32_t id, std::int16_t outlays);
    // openForm without showing; false when the paragraph is gone (after the message).
    bool prepare(std::int32_t id, std::int16_t outlays);

    std::int32_t id() const { return id_; }
    bool outlays() const { return outlays_; }

private:
    bool store(std::int32_t& storedId) override;
    void writeListRow(std::int32_t storedId) override;

    AppState& app_;
    frmParagraphs2* owner_;
    std::int32_t id_ = 0;
    bool outlays_ = false;
};
