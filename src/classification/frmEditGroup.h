#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLineEdit;
class QPushButton;
class frmParGroups;
struct AppState;

// Adds a group or renames one. Works on the open group list: the name to edit is that of
// its selected row, and on OK the dialog puts the stored name into that list itself.
class frmEditGroup : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Edycja grupy");

    // id 0 adds a group of the side given; otherwise the side is not used.
    static void openForm(frmParGroups& list, std::int32_t id, std::int16_t side);

    frmEditGroup(frmParGroups& list, std::int32_t id, std::int16_t side);

    // True when the group was stored and the dialog closed.
    bool cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    frmParGroups& list_;
    std::int32_t id_;
    std::int16_t side_;
};
