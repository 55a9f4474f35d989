/*
 * Edits one rozdział under the dział whose id prepare receives. The old values come from the
 * selected row of the owner's list, and typedRow gathers the new ones for both the symbol check
 * and the write. store does not check the symbol itself; mayBeStored answers that separately and
 * may ask the user. Once stored, the row is found or added in the list, sorted and selected.
 */
#include "classification/frmEditSubFunction.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmSubFunctions.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/ui/Ui.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

QString keyFor(std::int32_t id)
{
    return QStringLiteral("R") + QString::number(id);
}

}  // namespace

frmEditSubFunction::frmEditSubFunction(AppState& app, frmSubFunctions* owner)
    : SymbolDialog(owner, {"frmEditSubFunction", "frmEditSubFunction.frm", Caption, QStringLiteral("Rozdział"),
                           SymbolLength, DescLength}),
      app_(app), owner_(owner)
{
    chkDisabled = classification::makeDisabledBox(this, "chkDisabled");
    form()->addRow(QString(), chkDisabled);
    finishLayout();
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
    // The parent's id is kept for new rows too, since typedRow writes it into sub_function.
    funId_ = funId;
    if (subId == 0)
        return;
    // The row of subId must be the selected one, because the id itself is not used to find it.
    classification::fillFromListRow(dictionary::selectedRow(owner_->lstSubFunctions), txtSymbol, SymbolLength,
                                    txtDesc, chkDisabled);
}

classification::InputCheck frmEditSubFunction::checkInput() const
{
    return classification::checkSubFunctionInput(txtSymbol->text(), txtDesc->text());
}

// Builds the row anew from the boxes at every call, with sub_id 0 for a new rozdział.
classification::SubFunctionRow frmEditSubFunction::typedRow() const
{
    classification::SubFunctionRow r;
    r.sub_id = subId_;
    r.sub_function = funId_;
    r.sub_symbol = txtSymbol->text();
    r.sub_desc = txtDesc->text();
    r.sub_disabled = chkDisabled->isChecked();
    return r;
}

bool frmEditSubFunction::mayBeStored()
{
    return symbolMayBeStored(typedRow());
}

bool frmEditSubFunction::store(std::int32_t& storedId)
{
    const classification::SubFunctionRow r = typedRow();
    if (subId_ == 0) {
        storedId = classification::insertSubFunction(*app_.dataConnection, app_.tableSubFunctions, r);
    } else if (!classification::updateSubFunction(*app_.dataConnection, app_.tableSubFunctions, r)) {
        // No message of its own: a vanished rozdział is reported like any failed write.
        classification::throwRowGone();
    } else {
        storedId = subId_;
    }
    return true;
}

bool frmEditSubFunction::symbolMayBeStored(const classification::SubFunctionRow& r)
{
    // The rows that subFunctionsOfSymbol reads for r are judged against r itself, which carries
    // its own id and dział as well as the symbol.
    const classification::SymbolCheck check = classification::checkSubFunctionSymbol(
        classification::subFunctionsOfSymbol(*app_.dataConnection, app_.tableSubFunctions, r), r);
    // The question is put to the user just for the AskFirst verdict: Free passes without a
    // message, and Refused falls through to the warning below. An answer other than Yes counts as
    // not stored.
    const bool stored = check.verdict == classification::SymbolCheck::Free ||
                        (check.verdict == classification::SymbolCheck::AskFirst &&
                         ui::msgBox(check.message, ui::Buttons::YesNo, ui::Icon::Question, {}, 1) == ui::Answer::Yes);
    if (check.verdict == classification::SymbolCheck::Refused)
        ui::msgBox(check.message, ui::Buttons::Ok, ui::Icon::Warning);
    // Both a refusal and a declined question lead back to the symbol, selected so that typing
    // replaces it.
    if (!stored) {
        txtSymbol->setFocus();
        txtSymbol->selectAll();
    }
    return stored;
}

// A new rozdział's row appears only once the table holds it, so a failed write leaves no
// empty row behind in the list.
void frmEditSubFunction::writeListRow(std::int32_t storedId)
{
    const bool disabled = chkDisabled->isChecked();
    QTreeWidget* list = owner_->lstSubFunctions;
    // The key decides between refreshing and adding, not subId_, so an edited rozdział that is
    // absent from the list gets a row as well.
    QTreeWidgetItem* row = dictionary::rowByKey(list, keyFor(storedId));
    if (!row)
        row = dictionary::addRow(list, keyFor(storedId));
    row->setText(0, txtSymbol->text());
    row->setText(1, txtDesc->text());
    // The sort goes by the symbol column, so it has to follow the new text; selecting comes after
    // it.
    dictionary::sortByFirstColumn(list);
    dictionary::selectRow(row);
    dictionary::setTag(row, disabled ? -1 : 0);
    dictionary::setRowWithdrawn(row, disabled);
}
