/*
 * Fills a dialog from the selected row of the owner's list, writes the typed values to the table
 * and then copies them into that list. The id kept by prepare steers all of this: 0 means insert
 * and add a row, anything else means update and find the row by key. The existing values come from
 * the list, not from the table, so the row to edit must be selected there before prepare runs.
 */
#include "classification/frmEditFunction.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmFunctions.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/ui/Ui.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// List rows are found by this text, so id 12 is looked up as D12; the rows of the owner's list
// must carry keys of the same form.
QString keyFor(std::int32_t id)
{
    return QStringLiteral("D") + QString::number(id);
}

}  // namespace

frmEditFunction::frmEditFunction(AppState& app, frmFunctions* owner)
    : SymbolDialog(owner, {"frmEditFunction", "frmEditFunction.frm", Caption, QStringLiteral("Dział"), SymbolLength,
                           DescLength}),
      app_(app), owner_(owner)
{
    chkDisabled = classification::makeDisabledBox(this, "chkDisabled");
    form()->addRow(QString(), chkDisabled);
    finishLayout();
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
    // A new dział leaves the boxes as the constructor made them.
    if (id == 0)
        return;
    classification::fillFromListRow(dictionary::selectedRow(owner_->lstFunctions), txtSymbol, SymbolLength, txtDesc,
                                    chkDisabled);
}

classification::InputCheck frmEditFunction::checkInput() const
{
    return classification::checkFunctionInput(txtSymbol->text(), txtDesc->text());
}

bool frmEditFunction::store(std::int32_t& storedId)
{
    classification::FunctionRow r;
    r.fun_id = id_;
    r.fun_symbol = txtSymbol->text();
    r.fun_desc = txtDesc->text();
    r.fun_disabled = chkDisabled->isChecked();
    if (id_ == 0) {
        storedId = classification::insertFunction(*app_.dataConnection, app_.tableFunctions, r);
        return true;
    }
    // The id is handed back even when the update reports false; the return value alone tells
    // whether the row was stored.
    storedId = id_;
    return classification::updateFunction(*app_.dataConnection, app_.tableFunctions, r);
}

void frmEditFunction::rowGone()
{
    ui::msgBox(classification::msg::FunctionGone);
}

// The new dział's row is added only now that the table holds it.
void frmEditFunction::writeListRow(std::int32_t storedId)
{
    const bool disabled = chkDisabled->isChecked();
    QTreeWidget* list = owner_->lstFunctions;
    // id_ stays 0 after an insert, so it still tells a new row from an edited one here, while
    // storedId already holds the real id.
    const bool isNew = id_ == 0;
    QTreeWidgetItem* row = isNew ? dictionary::addRow(list, keyFor(storedId)) : dictionary::rowByKey(list, keyFor(storedId));
    if (!row)
        return;
    row->setText(0, txtSymbol->text());
    row->setText(1, txtDesc->text());
    dictionary::setTag(row, disabled ? -1 : 0);
    dictionary::setRowWithdrawn(row, disabled);
    // The texts and the withdrawn mark are set before the owner hears of the row, so rowAdded
    // meets a filled one.
    if (isNew) {
        owner_->rowAdded();
        dictionary::selectRow(row);
    }
}
