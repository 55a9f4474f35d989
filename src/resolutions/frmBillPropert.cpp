/*
 * Fills, checks and stores the number, date, organ and notes of one resolution of the open budget.
 * The constructor builds the fields and ends in Form_Load, which sets the defaults; prepare then
 * lays the values of the list row over them, and exec runs the dialog. cmdOK_Click checks the
 * input, asks about a number already in use, saves the row, reloads the entries in memory and
 * closes. editedBillId_, 0 for a new resolution, is set in prepare and tells the duplicate check
 * and the save which row is meant.
 */
#include "resolutions/frmBillPropert.h"

#include "library/AppState.h"
#include "library/BudArr.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "resolutions/BillList.h"
#include "resolutions/BillRules.h"
#include "widgets/DialogParts.h"
#include "widgets/DictionaryParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmBillPropert.frm";

}  // namespace

void frmBillPropert::showForm(AppState& app, std::int32_t BillId, const QTreeWidgetItem* listRow, QWidget* parent)
{
    // The dialog can live on the stack because exec returns only when it has closed. listRow is
    // read in prepare alone, so it need not stay valid while the dialog is open.
    frmBillPropert dialog(app, parent);
    dialog.prepare(BillId, listRow);
    dialog.exec();
}

frmBillPropert::frmBillPropert(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    setObjectName(QStringLiteral("frmBillPropert"));
    setWindowTitle(Caption);
    setModal(true);

    txtNumber = new QLineEdit(this);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    txtNumber->setMaxLength(100);
    dtpDate = dialogs::dateBox(this, QLatin1String(BillList::DateFormat));
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setEditable(false);
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setTabChangesFocus(true);

    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Connected before Form_Load and prepare set the date, which is why both block the picker's
    // signals while they do so.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this] { dtpDate_Change(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Numer uchwały"), txtNumber);
    form->addRow(QStringLiteral("Data uchwały"), dtpDate);
    form->addRow(QStringLiteral("Podjęta przez"), cmbType);
    form->addRow(QStringLiteral("Uwagi"), txtMemo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(dialogs::buttonRow(cmdOK, cmdCancel));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dictionary::applyDictionaryLook(this);

    // Has to come last: it fills widgets that the lines above create.
    Form_Load();
}

void frmBillPropert::Form_Load()
{
    // The program's own settings of the picker are no change by the user.
    const QSignalBlocker quiet(dtpDate);
    dtpDate->setDate(Clock::today());
    cmbType->addItems(BillRules::organTexts());
    // No organ is preselected, so for a new resolution the check in cmdOK_Click fails until the
    // user picks one.
    cmbType->setCurrentIndex(-1);
    dialogs::centreOnScreen(this);
}

// Runs after Form_Load and overwrites its defaults. With id 0 or no row it returns early, and
// today's date, no organ and empty texts stay.
void frmBillPropert::prepare(std::int32_t BillId, const QTreeWidgetItem* listRow)
{
    editedBillId_ = BillId;
    dateChanged_ = false;
    if (BillId == 0 || !listRow)
        return;
    txtNumber->setText(listRow->text(BillList::ColNumber));
    // Kept so that cmdOK_Click can tell a changed number from the one the resolution already had.
    initialNumber_ = listRow->text(BillList::ColNumber);
    const QDate date = QDate::fromString(listRow->text(BillList::ColDate), QLatin1String(BillList::DateFormat));
    // A text that does not parse in the list's format leaves the picker at the date set by
    // Form_Load.
    if (date.isValid()) {
        const QSignalBlocker quiet(dtpDate);
        dtpDate->setDate(date);
    }
    // indexOf gives -1 for a text that is no known organ, and index -1 means no selection, so OK
    // then asks for the organ.
    cmbType->setCurrentIndex(int(BillRules::organTexts().indexOf(listRow->text(BillList::ColType))));
    txtMemo->setPlainText(listRow->text(BillList::ColMemo));
}

void frmBillPropert::dtpDate_Change()
{
    dateChanged_ = true;
}

void frmBillPropert::cmdCancel_Click()
{
    reject();
}

// saved turns true only at the very end, so each early return reports false and leaves the dialog
// open with what was typed.
bool frmBillPropert::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        const QString number = txtNumber->text();
        const BillRules::CheckResult check = BillRules::checkBillInput(number, cmbType->currentIndex() >= 0);
        if (!check.ok()) {
            ui::msgBox(check.message);
            if (check.focus == BillRules::BillField::Number)
                txtNumber->setFocus();
            else if (check.focus == BillRules::BillField::Organ)
                cmbType->setFocus();
            return;
        }

        // The stored numbers are compared, not the list's texts, so that a resolution
        // added meanwhile by another copy of the program is seen too.
        bool taken = false;
        if (BillRules::needsDuplicateCheck(editedBillId_, number, initialNumber_)) {
            // Tells a finished query from a failed one. Without it a failure would leave taken
            // false and the number would pass as free.
            bool checked = false;
            proc.step(10, [&] {
                taken = BillRules::numberTaken(*app_.dataConnection, app_.currentBudgetId, number, editedBillId_);
                checked = true;
            });
            if (!checked)
                return;
        }
        // Any answer but Yes goes back to the dialog, so the number can be changed.
        if (taken
            && ui::msgBox(BillRules::DuplicateNumberQuestion, ui::Buttons::YesNo, ui::Icon::Question, QString(), 1)
                   != ui::Answer::Yes)
            return;

        BillRules::BillInput input;
        input.number = number;
        input.date = JetDate::fromDate(dtpDate->date());
        input.memo = txtMemo->toPlainText();
        // The dereference relies on the check above, which has made sure that an organ is
        // selected; the box offers only the texts of organTexts.
        input.type = *BillRules::organCode(cmbType->currentText());
        input.budgetId = app_.currentBudgetId;
        bool stored = false;
        proc.step(20, [&] {
            BillRules::saveBill(*app_.dataConnection, editedBillId_, input);
            stored = true;
        });
        // After a failed save nothing in memory needs reloading, and the dialog stays open for
        // another try.
        if (!stored)
            return;
        // Every entry in memory carries its resolution's date.
        proc.step(30, [&] { updateBudArr(app_, app_.currentBudgetId); });
        proc.step(40, [&] { accept(); });
        saved = true;
    });
    return saved;
}
