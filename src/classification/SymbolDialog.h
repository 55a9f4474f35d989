#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QFormLayout;
class QLineEdit;
class QPushButton;

namespace dictionary {
class BoundedTextEdit;
}

namespace classification {
struct InputCheck;
}

// What the edit dialogs of działy, rozdziały and paragrafy share: the symbol box and the
// description box under their labels, the OK and Cancel row, and the order of OK (check the
// boxes, write the record, bring the list window's row up to date, close). Each dialog
// states its names and lengths, adds its own boxes between the description and the buttons,
// and supplies the checks and the write of its own table.
class SymbolDialog : public QDialog {
    Q_OBJECT
public:
    struct Shape {
        const char* objectName;
        // The module its errors are reported under.
        const char* module;
        // Empty: the dialog sets its caption later, when it knows what it edits.
        QString caption;
        QString symbolLabel;
        int symbolLength;
        int descLength;
    };

    // True when the record was stored and the dialog closed.
    bool cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtSymbol = nullptr;
    dictionary::BoundedTextEdit* txtDesc = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    SymbolDialog(QWidget* owner, const Shape& shape);

    // The form holding the symbol and the description; the dialog adds its own rows.
    QFormLayout* form() const { return form_; }
    // Adds the OK and Cancel row below the form, made last so that Tab reaches the buttons
    // after every box.
    void finishLayout();

    // The check of the typed boxes; by default every text passes.
    virtual classification::InputCheck checkInput() const;
    // A last question or refusal before the write (a symbol already taken); by default none.
    virtual bool mayBeStored() { return true; }
    // Writes the record and gives its id; false when the record to change is no longer in
    // the table and rowGone is to tell the user.
    virtual bool store(std::int32_t& storedId) = 0;
    virtual void rowGone() {}
    virtual void writeListRow(std::int32_t storedId) = 0;

private:
    const char* module_;
    QFormLayout* form_ = nullptr;
};
