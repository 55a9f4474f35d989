/*
 * Edits one paragraph of incomes or outlays, reading it fresh from the table and not from the
 * list. The side chosen in prepare decides which of the two kind boxes is filled, shown, read and
 * written, always through kindCombo. prepare must therefore run before the dialog is shown or
 * stored. store inserts or updates by id_, and writeListRow then passes the typed symbol and
 * description to the list window.
 */
#include "classification/frmEditParagraph.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmParagraphs1.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/ui/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

QString keyFor(std::int32_t id)
{
    return QStringLiteral("P") + QString::number(id);
}

// No kind and a kind the box does not list both end as index -1, since findData returns -1 for an
// unknown value; the box then shows nothing selected.
void selectKind(QComboBox* combo, std::optional<std::int32_t> kind)
{
    combo->setCurrentIndex(kind ? combo->findData(*kind) : -1);
}

}  // namespace

frmEditParagraph::frmEditParagraph(AppState& app, frmParagraphs1* owner)
    : SymbolDialog(owner, {"frmEditParagraph", "frmEditParagraph.frm", Caption, QStringLiteral("Paragraf"),
                           SymbolLength, DescLength}),
      app_(app), owner_(owner)
{
    // Both kind lists sit in the same place; only the side's own is shown.
    auto* kinds = new QHBoxLayout;
    // The constant is both the place in cmbType and the suffix of the object name, giving
    // cmbType_0 and cmbType_1.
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

    form()->addRow(QStringLiteral("Rodzaj"), kinds);
    for (QCheckBox* c : {chkGm, chkPow, ChkWoj, ChkDisabled})
        form()->addRow(QString(), c);
    finishLayout();
}

void frmEditParagraph::fillKinds()
{
    QComboBox* combo = kindCombo();
    // Clearing first keeps the entries from doubling when prepare runs again on the same dialog.
    combo->clear();
    if (outlays_) {
        // The second argument is the number that is stored as the kind; the texts are for display.
        // The same number means different things on the two sides: 2 is Majątkowe here and Zlecone
        // among the incomes.
        combo->addItem(QStringLiteral("Bieżące"), 1);
        combo->addItem(QStringLiteral("Majątkowe"), 2);
    } else {
        // The blank entry stands for a stored 0, which differs from having no entry selected.
        combo->addItem(QString(), 0);
        combo->addItem(QStringLiteral("Własne"), 1);
        combo->addItem(QStringLiteral("Zlecone"), 2);
        combo->addItem(QStringLiteral("Porozumenia"), 3);
    }
    // Qt selects the first entry when a non-editable combo box gets its first items. Without this
    // reset a new outlay paragraph would open as Bieżące.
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
    // The side must be set before fillKinds, because kindCombo picks the box by it. An outlays
    // value of -1 gives true, 0 gives false.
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
    // The outlay kind may be missing while the income kind is a plain number, so the latter is
    // wrapped to give both branches one type. An income paragraph with par_type 3 selects
    // Porozumenia.
    selectKind(kindCombo(), outlays_ ? stored->par_invest : std::optional<std::int32_t>(stored->par_type));
    dictionary::setStoredText(txtSymbol, SymbolLength, stored->par_symbol);
    txtDesc->setStoredText(stored->par_desc);
    ChkDisabled->setChecked(stored->par_disabled);
    chkGm->setChecked(stored->Par_gm);
    chkPow->setChecked(stored->Par_pow);
    ChkWoj->setChecked(stored->Par_woj);
    return true;
}

classification::InputCheck frmEditParagraph::checkInput() const
{
    return classification::checkParagraphInput(txtSymbol->text(), txtDesc->text());
}

bool frmEditParagraph::store(std::int32_t& storedId)
{
    classification::ParagraphEdit e;
    e.par_id = id_;
    e.outlays = outlays_;
    e.par_symbol = txtSymbol->text();
    e.par_desc = txtDesc->text();
    // With nothing selected the kind is left as ParagraphEdit starts it. The blank income entry
    // has index 0, so it does pass this test and stores 0.
    if (kindCombo()->currentIndex() >= 0)
        e.kind = std::int32_t(kindCombo()->currentData().toInt());
    e.par_disabled = ChkDisabled->isChecked();
    e.Par_gm = chkGm->isChecked();
    e.Par_woj = ChkWoj->isChecked();
    e.Par_pow = chkPow->isChecked();
    // An update that finds no row leaves through throwRowGone, so storedId is set just for a
    // paragraph that was written.
    if (id_ == 0)
        storedId = classification::insertParagraph(*app_.dataConnection, app_.tableParagraphs, e);
    else if (!classification::updateParagraph(*app_.dataConnection, app_.tableParagraphs, e))
        classification::throwRowGone();
    else
        storedId = id_;
    return true;
}

void frmEditParagraph::writeListRow(std::int32_t storedId)
{
    // The owner's rowAdded goes along as a callback, so the shared helper needs no knowledge of
    // this window's class.
    classification::writeParagraphRow(owner_->lstParagraphs, keyFor(storedId), txtSymbol->text(), txtDesc->text(),
                                      [this] { owner_->rowAdded(); });
}
