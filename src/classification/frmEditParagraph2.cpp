/*
 * Edits the symbol and description of one paragraph of revenues or disbursements, read from the
 * table by id. prepare fixes the side, which sets the window title and is written with the row by
 * store. Both sides share one table access, so the flag in the row is what tells them apart. After
 * the write, writeListRow hands the typed texts to the list window.
 */
#include "classification/frmEditParagraph2.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmParagraphs2.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/ui/Ui.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

QString keyFor(std::int32_t id)
{
    return QStringLiteral("P") + QString::number(id);
}

}  // namespace

// The caption is left empty because it depends on the side, which is not known until prepare sets
// the title.
frmEditParagraph2::frmEditParagraph2(AppState& app, frmParagraphs2* owner)
    : SymbolDialog(owner, {"frmEditParagraph2", "frmEditParagraph2.frm", QString(), QStringLiteral("Paragraf"),
                           SymbolLength, DescLength}),
      app_(app), owner_(owner)
{
    finishLayout();
}

void frmEditParagraph2::openForm(std::int32_t id, std::int16_t outlays)
{
    if (!prepare(id, outlays))
        return;
    modLibrary::centerForm(this);
    exec();
}

bool frmEditParagraph2::prepare(std::int32_t id, std::int16_t outlays)
{
    id_ = id;
    outlays_ = outlays != 0;
    setWindowTitle(outlays_ ? OutlayCaption : IncomeCaption);
    // A new paragraph has nothing to read, so the boxes stay as they are and the dialog may be
    // shown.
    if (id == 0)
        return true;
    const std::optional<classification::ParagraphPrzychRow> stored =
        classification::readParagraphPrzych(*app_.dataConnection, id);
    if (!stored) {
        ui::msgBox(classification::msg::ParagraphGone);
        return false;
    }
    dictionary::setStoredText(txtSymbol, SymbolLength, stored->parp_symbol);
    txtDesc->setStoredText(stored->parp_desc);
    return true;
}

bool frmEditParagraph2::store(std::int32_t& storedId)
{
    classification::ParagraphPrzychRow r;
    r.parp_id = id_;
    r.parp_symbol = txtSymbol->text();
    r.parp_desc = txtDesc->text();
    r.parp_outlay = outlays_;
    // insertParagraphPrzych returns the new id, while an edited paragraph keeps its own. A failed
    // update throws, so true is the sole value returned.
    if (id_ == 0)
        storedId = classification::insertParagraphPrzych(*app_.dataConnection, r);
    else if (!classification::updateParagraphPrzych(*app_.dataConnection, r))
        classification::throwRowGone();
    else
        storedId = id_;
    return true;
}

void frmEditParagraph2::writeListRow(std::int32_t storedId)
{
    classification::writeParagraphRow(owner_->lstParagraphs, keyFor(storedId), txtSymbol->text(), txtDesc->text(),
                                      [this] { owner_->rowAdded(); });
}
