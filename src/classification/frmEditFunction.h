#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class frmFunctions;
struct AppState;

namespace dictionary {
class BoundedTextEdit;
}

// The modal dialog in which one dział is added or changed. It writes the row itself on
// OK and brings the row of its list window up to date.
class frmEditFunction : public QDialog {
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

    // True when the dział was stored and the dialog closed.
    bool cmdOK_Click();
    void cmdCancel_Click();

    std::int32_t id() const { return id_; }

    QLineEdit* txtSymbol = nullptr;
    dictionary::BoundedTextEdit* txtDesc = nullptr;
    QCheckBox* chkDisabled = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void writeListRow(std::int32_t storedId, bool disabled);

    AppState& app_;
    frmFunctions* owner_;
    std::int32_t id_ = 0;
};
