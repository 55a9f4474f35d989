/*
 * Lets the user pick one budget and stores its id as the source of the own accounting data. The
 * constructor ends with Form_Load, which lists the budgets, fetches the row that holds the setting
 * and preselects the budget it names. The id of that row is kept in accId_, which ties Form_Load
 * to the write in cmdOK_Click.
 */
#include "accounting/frmSelectAccBudzet.h"

#include "accounting/AccountingSetup.h"
#include "library/AppState.h"
#include "platform/db/DbError.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr const char* Module = "frmSelectAccBudzet.frm";
}

// Blocks until the dialog closes and drops its result, so the caller does not learn whether a
// budget was stored.
void frmSelectAccBudzet::showForm(AppState& app, QWidget* parent)
{
    frmSelectAccBudzet dialog(app, parent);
    dialogs::centreOnOwner(&dialog);
    dialog.exec();
}

frmSelectAccBudzet::frmSelectAccBudzet(AppState& app, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), app_(app)
{
    setObjectName(QStringLiteral("frmSelectAccBudzet"));
    setWindowTitle(Caption);
    setModal(true);

    lblBudget = new QLabel(QStringLiteral("Zaznacz budżet, którym przechowywane są dane księgowe"), this);
    cboBudget = new QComboBox(this);
    cboBudget->setObjectName(QStringLiteral("cboBudget"));
    cboBudget->setEditable(false);
    cboBudget->setMinimumWidth(twips(4500));
    lblBudget->setBuddy(cboBudget);
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblBudget);
    layout->addWidget(cboBudget);
    layout->addLayout(dialogs::buttonRow(cmdOK, cmdCancel));
    // The layout holds the window at its preferred size, so the combo's minimum width also sets a
    // lower bound for the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Has to come last, since it fills the combo created above.
    Form_Load();
}

void frmSelectAccBudzet::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        // Lives outside the steps because the last one searches the same list that filled the
        // combo.
        std::vector<AccountingSetup::BudgetEntry> entries;
        proc.step(10, [&] {
            entries = AccountingSetup::budgets(*app_.dataConnection);
            // The id travels as item data; cmdOK_Click stores that and not the visible text.
            for (const auto& e : entries)
                cboBudget->addItem(e.text, e.id);
            // Drops the automatic selection of the first item, so that no budget looks chosen
            // before the stored one is known.
            cboBudget->setCurrentIndex(-1);
        });
        AccountingSetup::OwnDataRow row;
        // The row made here stays, whatever the dialog ends with.
        proc.step(20, [&] { row = AccountingSetup::ownDataRow(*app_.dataConnection); });
        accId_ = row.accId;
        // chosenBudget's result is used directly as the combo index, so the combo must hold the
        // entries in the same order, with nothing added or sorted.
        proc.step(30, [&] { cboBudget->setCurrentIndex(AccountingSetup::chosenBudget(entries, row.account1)); });
    });
}

void frmSelectAccBudzet::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        proc.step(10, [&] {
            // A missing choice is raised as an error inside the step, which keeps storeOwnData
            // from being reached without a budget.
            if (cboBudget->currentIndex() < 0)
                throw db::DbError(db::err::NoCurrentRecord, 0,
                                  QStringLiteral("Nie wybrano budżetu, w którym przechowywane są dane księgowe."));
            AccountingSetup::storeOwnData(*app_.dataConnection, accId_, cboBudget->currentData().toInt());
        });
        proc.step(20, [&] { accept(); });
    });
}

void frmSelectAccBudzet::cmdCancel_Click() { reject(); }
