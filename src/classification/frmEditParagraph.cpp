#include "classification/frmEditParagraph.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmParagraphs1.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr const char* Module = "frmEditParagraph.frm";

QString keyFor(std::int32_t id)
{
    return QStringLiteral("P") + QString::number(id);
}

void selectKind(QComboBox* combo, std::optional<std::int32_t> kind)
{
    combo->setCurrentIndex(kind ? combo->findData(*kind) : -1);
}

}  // namespace

frmEditParagraph::frmEditParagraph(AppState& app, frmParagraphs1* owner)
    : QDialog(owner, dictionary::fixedDialogFlags()), app_(app), owner_(owner)
{
    dictionary::setUpDialog(this, "frmEditParagraph", Caption);

    txtSymbol = classification::makeSymbolBox(this, SymbolLength);
    txtDesc = classification::makeDescBox(this, DescLength);
    // Both kind lists sit in the same place; only the side's own is shown.
    auto* kinds = new QHBoxLayout;
    for (int i : {OutlayKinds, IncomeKinds}) {
        cmbType[std::size_t(i)] = new QComboBox(this);
        cmbType[std::size_t(i)]->setObjectName(QStringLiteral("cmbType_%1").arg(i));
        cmbType[std::size_t(i)]->setEditable(false);
        kinds->addWidget(cmbType[std::size_t(i)]);
    }
    chkGm = new QCheckBox(QStringLiteral("paragraf występuje w gminach"), this);
    chkGm->setObjectName(QStringLiteral("chkGm"));
    chkPow = new QCheckBox(QStringLiteral("paragraf występuje w powiatach"), this);
    chkPow->setObjectName(QStringLiteral("chkPow"));
    ChkWoj = new QCheckBox(QStringLiteral("paragraf występuje w wojewódzwtwie"), this);
    ChkWoj->setObjectName(QStringLiteral("ChkWoj"));
    ChkDisabled = classification::makeDisabledBox(this, "ChkDisabled");

    QBoxLayout* buttons = dictionary::makeOkCancel(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Paragraf"), txtSymbol);
    form->addRow(QStringLiteral("Treść"), txtDesc);
    form->addRow(QStringLiteral("Rodzaj"), kinds);
    for (QCheckBox* c : {chkGm, chkPow, ChkWoj, ChkDisabled})
        form->addRow(QString(), c);
    classification::layOutEditDialog(this, form, buttons, txtDesc);
}

void frmEditParagraph::fillKinds()
{
    QComboBox* combo = kindCombo();
    combo->clear();
    if (outlays_) {
        combo->addItem(QStringLiteral("Bieżące"), 1);
        combo->addItem(QStringLiteral("Majątkowe"), 2);
    } else {
        combo->addItem(QString(), 0);
        combo->addItem(QStringLiteral("Własne"), 1);
        combo->addItem(QStringLiteral("Zlecone"), 2);
        combo->addItem(QStringLiteral("Porozumenia"), 3);
    }
    combo->setCurrentIndex(-1);
    cmbType[OutlayKinds]->setVisible(outlays_);
    cmbType[IncomeKinds]->setVisible(!outlays_);
}

void frmEditParagraph::openForm(std::int32_t id, std::int16_t outlays)
{
    if (!prepare(id, outlays))
        return;
    modLibrary::centerForm(this);
    exec();
}

bool frmEditParagraph::prepare(std::int32_t id, std::int16_t outlays)
{
    id_ = id;
    outlays_ = outlays != 0;
    std::optional<classification::ParagraphRow> stored;
    if (id != 0)
        stored = classification::readParagraph(*app_.dataConnection, app_.tableParagraphs, id);
    fillKinds();
    if (id == 0)
        return true;
    if (!stored) {
        ui::msgBox(classification::msg::ParagraphGone);
        return false;
    }
    selectKind(kindCombo(), outlays_ ? stored->par_invest : std::optional<std::int32_t>(stored->par_type));
    dictionary::setStoredText(txtSymbol, SymbolLength, stored->par_symbol);
    txtDesc->setStoredText(stored->par_desc);
    ChkDisabled->setChecked(stored->par_disabled);
    chkGm->setChecked(stored->Par_gm);
    chkPow->setChecked(stored->Par_pow);
    ChkWoj->setChecked(stored->Par_woj);
    return true;
}

void frmEditParagraph::cmdCancel_Click()
{
    reject();
}

bool frmEditParagraph::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        const classification::InputCheck check = classification::checkParagraphInput(txtSymbol->text(), txtDesc->text());
        if (!classification::acceptInput(check, txtSymbol, txtDesc))
            return;
        classification::ParagraphEdit e;
        e.par_id = id_;
        e.outlays = outlays_;
        e.par_symbol = txtSymbol->text();
        e.par_desc = txtDesc->text();
        if (kindCombo()->currentIndex() >= 0)
            e.kind = std::int32_t(kindCombo()->currentData().toInt());
        e.par_disabled = ChkDisabled->isChecked();
        e.Par_gm = chkGm->isChecked();
        e.Par_woj = ChkWoj->isChecked();
        e.Par_pow = chkPow->isChecked();

        bool stored = false;
        proc.step(10, [&] {
            if (id_ == 0)
                e.par_id = classification::insertParagraph(*app_.dataConnection, app_.tableParagraphs, e);
            else if (!classification::updateParagraph(*app_.dataConnection, app_.tableParagraphs, e))
                classification::throwRowGone();
            stored = true;
        });
        if (!stored)
            return;
        proc.step(20, [&] { writeListRow(e.par_id); });
        proc.step(30, [&] { accept(); });
        saved = true;
    });
    return saved;
}

void frmEditParagraph::writeListRow(std::int32_t storedId)
{
    classification::writeParagraphRow(owner_->lstParagraphs, keyFor(storedId), txtSymbol->text(), txtDesc->text(),
                                      [this] { owner_->keepSorted(); });
}
