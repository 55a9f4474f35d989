#include "classification/frmEditFunction.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmFunctions.h"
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

constexpr const char* Module = "frmEditFunction.frm";

QString keyFor(std::int32_t id)
{
    return QStringLiteral("D") + QString::number(id);
}

}  // namespace

frmEditFunction::frmEditFunction(AppState& app, frmFunctions* owner)
    : QDialog(owner, dictionary::fixedDialogFlags()), app_(app), owner_(owner)
{
    dictionary::setUpDialog(this, "frmEditFunction", Caption);

    txtSymbol = classification::makeSymbolBox(this, SymbolLength);
    txtDesc = classification::makeDescBox(this, DescLength);
    chkDisabled = classification::makeDisabledBox(this, "chkDisabled");

    QBoxLayout* buttons = dictionary::makeOkCancel(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Dział"), txtSymbol);
    form->addRow(QStringLiteral("Treść"), txtDesc);
    form->addRow(QString(), chkDisabled);
    classification::layOutEditDialog(this, form, buttons, txtDesc);
}

void frmEditFunction::openForm(std::int32_t id)
{
    prepare(id);
    modLibrary::centerForm(this);
    exec();
}

void frmEditFunction::prepare(std::int32_t id)
{
    id_ = id;
    if (id == 0)
        return;
    classification::fillFromListRow(dictionary::selectedRow(owner_->lstFunctions), txtSymbol, SymbolLength, txtDesc,
                                    chkDisabled);
}

void frmEditFunction::cmdCancel_Click()
{
    reject();
}

bool frmEditFunction::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        const classification::InputCheck check = classification::checkFunctionInput(txtSymbol->text(), txtDesc->text());
        if (!classification::acceptInput(check, txtSymbol, txtDesc))
            return;
        classification::FunctionRow r;
        r.fun_id = id_;
        r.fun_symbol = txtSymbol->text();
        r.fun_desc = txtDesc->text();
        r.fun_disabled = chkDisabled->isChecked();

        bool stored = false;
        bool gone = false;
        proc.step(10, [&] {
            if (id_ == 0) {
                r.fun_id = classification::insertFunction(*app_.dataConnection, app_.tableFunctions, r);
                stored = true;
            } else {
                stored = classification::updateFunction(*app_.dataConnection, app_.tableFunctions, r);
                gone = !stored;
            }
        });
        if (gone) {
            ui::msgBox(classification::msg::FunctionGone);
            return;
        }
        if (!stored)
            return;
        proc.step(20, [&] { writeListRow(r.fun_id, r.fun_disabled); });
        proc.step(30, [&] { accept(); });
        saved = true;
    });
    return saved;
}

// The new dział's row is added only now that the table holds it.
void frmEditFunction::writeListRow(std::int32_t storedId, bool disabled)
{
    QTreeWidget* list = owner_->lstFunctions;
    const bool isNew = id_ == 0;
    QTreeWidgetItem* row = isNew ? dictionary::addRow(list, keyFor(storedId)) : dictionary::rowByKey(list, keyFor(storedId));
    if (!row)
        return;
    row->setText(0, txtSymbol->text());
    row->setText(1, txtDesc->text());
    dictionary::setTag(row, disabled ? -1 : 0);
    dictionary::setRowWithdrawn(row, disabled);
    if (isNew) {
        dictionary::sortByFirstColumn(list);
        dictionary::selectRow(row);
    }
}
