#include "classification/frmEditSubFunction.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmSubFunctions.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmEditSubFunction.frm";

QString keyFor(std::int32_t id)
{
    return QStringLiteral("R") + QString::number(id);
}

}  // namespace

frmEditSubFunction::frmEditSubFunction(AppState& app, frmSubFunctions* owner)
    : QDialog(owner, dictionary::fixedDialogFlags()), app_(app), owner_(owner)
{
    dictionary::setUpDialog(this, "frmEditSubFunction", Caption);

    txtSymbol = classification::makeSymbolBox(this, SymbolLength);
    txtDesc = classification::makeDescBox(this, DescLength);
    chkDisabled = classification::makeDisabledBox(this, "chkDisabled");

    QBoxLayout* buttons = dictionary::makeOkCancel(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Rozdział"), txtSymbol);
    form->addRow(QStringLiteral("Treść"), txtDesc);
    form->addRow(QString(), chkDisabled);
    classification::layOutEditDialog(this, form, buttons, txtDesc);
}

void frmEditSubFunction::openForm(std::int32_t subId, std::int32_t funId)
{
    prepare(subId, funId);
    modLibrary::centerForm(this);
    exec();
}

void frmEditSubFunction::prepare(std::int32_t subId, std::int32_t funId)
{
    subId_ = subId;
    funId_ = funId;
    if (subId == 0)
        return;
    classification::fillFromListRow(dictionary::selectedRow(owner_->lstSubFunctions), txtSymbol, SymbolLength,
                                    txtDesc, chkDisabled);
}

void frmEditSubFunction::cmdCancel_Click()
{
    reject();
}

bool frmEditSubFunction::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        const classification::InputCheck check =
            classification::checkSubFunctionInput(txtSymbol->text(), txtDesc->text());
        if (!classification::acceptInput(check, txtSymbol, txtDesc))
            return;
        classification::SubFunctionRow r;
        r.sub_id = subId_;
        r.sub_function = funId_;
        r.sub_symbol = txtSymbol->text();
        r.sub_desc = txtDesc->text();
        r.sub_disabled = chkDisabled->isChecked();
        if (!symbolMayBeStored(r))
            return;

        bool stored = false;
        proc.step(10, [&] {
            if (subId_ == 0) {
                r.sub_id = classification::insertSubFunction(*app_.dataConnection, app_.tableSubFunctions, r);
            } else if (!classification::updateSubFunction(*app_.dataConnection, app_.tableSubFunctions, r)) {
                // No message of its own: a vanished rozdział is reported like any failed write.
                classification::throwRowGone();
            }
            stored = true;
        });
        if (!stored)
            return;
        proc.step(20, [&] { writeListRow(r.sub_id, r.sub_disabled); });
        proc.step(30, [&] { accept(); });
        saved = true;
    });
    return saved;
}

bool frmEditSubFunction::symbolMayBeStored(const classification::SubFunctionRow& r)
{
    const classification::SymbolCheck check = classification::checkSubFunctionSymbol(
        classification::subFunctionsOfSymbol(*app_.dataConnection, app_.tableSubFunctions, r), r);
    const bool stored = check.verdict == classification::SymbolCheck::Free ||
                        (check.verdict == classification::SymbolCheck::AskFirst &&
                         ui::msgBox(check.message, ui::Buttons::YesNo, ui::Icon::Question, {}, 1) == ui::Answer::Yes);
    if (check.verdict == classification::SymbolCheck::Refused)
        ui::msgBox(check.message, ui::Buttons::Ok, ui::Icon::Warning);
    if (!stored) {
        txtSymbol->setFocus();
        txtSymbol->selectAll();
    }
    return stored;
}

// A new rozdział's row appears only once the table holds it, so a failed write leaves no
// empty row behind in the list.
void frmEditSubFunction::writeListRow(std::int32_t storedId, bool disabled)
{
    QTreeWidget* list = owner_->lstSubFunctions;
    QTreeWidgetItem* row = dictionary::rowByKey(list, keyFor(storedId));
    if (!row)
        row = dictionary::addRow(list, keyFor(storedId));
    row->setText(0, txtSymbol->text());
    row->setText(1, txtDesc->text());
    dictionary::sortByFirstColumn(list);
    dictionary::selectRow(row);
    dictionary::setTag(row, disabled ? -1 : 0);
    dictionary::setRowWithdrawn(row, disabled);
}
