#include "classification/frmEditParagraph2.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmParagraphs2.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr const char* Module = "frmEditParagraph2.frm";

QString keyFor(std::int32_t id)
{
    return QStringLiteral("P") + QString::number(id);
}

}  // namespace

frmEditParagraph2::frmEditParagraph2(AppState& app, frmParagraphs2* owner)
    : QDialog(owner, dictionary::fixedDialogFlags()), app_(app), owner_(owner)
{
    dictionary::setUpDialog(this, "frmEditParagraph2");

    txtSymbol = classification::makeSymbolBox(this, SymbolLength);
    txtDesc = classification::makeDescBox(this, DescLength);
    QBoxLayout* buttons = dictionary::makeOkCancel(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Paragraf"), txtSymbol);
    form->addRow(QStringLiteral("Treść"), txtDesc);
    classification::layOutEditDialog(this, form, buttons, txtDesc);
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

void frmEditParagraph2::cmdCancel_Click()
{
    reject();
}

bool frmEditParagraph2::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        classification::ParagraphPrzychRow r;
        r.parp_id = id_;
        r.parp_symbol = txtSymbol->text();
        r.parp_desc = txtDesc->text();
        r.parp_outlay = outlays_;
        bool stored = false;
        proc.step(10, [&] {
            if (id_ == 0)
                r.parp_id = classification::insertParagraphPrzych(*app_.dataConnection, r);
            else if (!classification::updateParagraphPrzych(*app_.dataConnection, r))
                classification::throwRowGone();
            stored = true;
        });
        if (!stored)
            return;
        proc.step(20, [&] { writeListRow(r.parp_id); });
        proc.step(30, [&] { accept(); });
        saved = true;
    });
    return saved;
}

void frmEditParagraph2::writeListRow(std::int32_t storedId)
{
    classification::writeParagraphRow(owner_->lstParagraphs, keyFor(storedId), txtSymbol->text(), txtDesc->text(),
                                      [this] { owner_->keepSorted(); });
}
