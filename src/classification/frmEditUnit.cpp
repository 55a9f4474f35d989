#include "classification/frmEditUnit.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/DictionaryParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr const char* Module = "frmEditUnit.frm";

constexpr int NameLength = 255;
constexpr int SymbolLength = 50;
constexpr int AccountLength = 50;
constexpr int YearLength = 50;

}  // namespace

bool frmEditUnit::openForm(AppState& app, std::int32_t id, QWidget* parent)
{
    app.lastSavedId = 0;
    QPointer<frmEditUnit> dialog = new frmEditUnit(app, id, parent);
    dialogs::centreOnOwner(dialog);
    const bool saved = dialog->exec() == QDialog::Accepted;
    delete dialog.data();
    return saved;
}

frmEditUnit::frmEditUnit(AppState& app, std::int32_t id, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app), id_(id)
{
    dictionary::setUpDialog(this, "frmEditUnit", Caption);

    auto* form = new QFormLayout;
    auto line = [&](const char* name, const char* label, int maxLength) {
        return dictionary::addLineRow(form, this, name, label, maxLength);
    };
    txtName = line("txtName", "Nazwa", NameLength);
    txtSymbol = line("txtSymbol", "Symbol", SymbolLength);
    cboGroup = dialogs::dropDownBox(this);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    cboGroup->setEditable(true);
    cboGroup->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(new QLabel(QStringLiteral("Grupa"), this), cboGroup);
    txtDesc = new QPlainTextEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    txtDesc->setTabChangesFocus(true);
    form->addRow(new QLabel(QStringLiteral("Opis"), this), txtDesc);
    txtAccount = line("txtAccount", "Inne ust.", AccountLength);
    txtYear = line("txtYear", "Rok", YearLength);

    QBoxLayout* buttons =
        dictionary::makeOkCancel(this, cmdOK, cmdCancel, dictionary::EnterKey::FocusedButton);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    dictionary::layOutRecordDialog(this, form, buttons);

    loadUnit();
}

void frmEditUnit::loadUnit()
{
    errortrap::Procedure proc(Module, "Sub openForm");
    proc.run([&] {
        proc.step(10, [&] { cboGroup->addItems(UnitQueries::readUnitGroups(*app_.dataConnection)); });
        // An editable chooser shows its first entry once it has entries; a new unit has no group.
        cboGroup->setCurrentIndex(-1);
        cboGroup->setEditText(QString());
        if (id_ == 0)
            return;
        std::optional<UnitQueries::UnitRow> row;
        proc.step(20, [&] { row = UnitQueries::readUnit(*app_.dataConnection, id_); });
        if (!row)
            return;
        const UnitQueries::UnitFields& f = row->fields;
        dictionary::setStoredText(txtAccount, AccountLength, f.account);
        txtDesc->setPlainText(f.desc);
        dictionary::setStoredText(txtName, NameLength, f.name);
        dictionary::setStoredText(txtSymbol, SymbolLength, f.symbol);
        cboGroup->setEditText(f.group);
        dictionary::setStoredText(txtYear, YearLength, f.years);
    });
}

UnitQueries::UnitFields frmEditUnit::fields() const
{
    return {txtName->text(), txtSymbol->text(), cboGroup->currentText(), txtDesc->toPlainText(), txtAccount->text(),
            txtYear->text()};
}

bool frmEditUnit::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        const UnitQueries::UnitFields f = fields();
        if (const QString message = UnitQueries::checkName(f.name); !message.isEmpty()) {
            ui::msgBox(message);
            txtName->setFocus();
            return;
        }
        std::int32_t id = 0;
        if (!proc.step(10, [&] { id = UnitQueries::saveUnit(*app_.dataConnection, id_, f); }))
            return;
        app_.lastSavedId = id;
        saved = true;
        accept();
    });
    return saved;
}

void frmEditUnit::cmdCancel_Click()
{
    reject();
}
