/*
 * Lets the user pick one accounting system, open that system's own settings and store the pick on
 * OK. The constructor builds the widgets and then runs Form_Load, which fills the combo box and
 * selects the stored system. names_ and the combo box hold the same names in the same order, so an
 * index found in one serves for the other. Tag carries the choice to the pattern list window and
 * has to be set before that window is built.
 */
#include "accounting/frmAccountingsSystemSetup.h"

#include "accounting/AccountingSetup.h"
#include "accounting/frmRadixConfig.h"
#include "accounting/frmSelectAccBudzet.h"
#include "library/AppState.h"
#include "platform/db/DbError.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr const char* Module = "frmAccountingsSystemSetup.frm";
}

void frmAccountingsSystemSetup::showForm(AppState& app, QWidget* parent)
{
    frmAccountingsSystemSetup dialog(app, parent);
    dialogs::centreOnOwner(&dialog);
    dialog.exec();
}

frmAccountingsSystemSetup::frmAccountingsSystemSetup(AppState& app, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), app_(app)
{
    setObjectName(QStringLiteral("frmAccountingsSystemSetup"));
    setWindowTitle(Caption);
    setModal(true);

    lblProvider = new QLabel(QStringLiteral("Pobieraj dane z bazy księgowej"), this);
    cboProvider = new QComboBox(this);
    cboProvider->setObjectName(QStringLiteral("cboProvider"));
    cboProvider->setEditable(false);
    cboProvider->setMinimumWidth(twips(2700));
    lblProvider->setBuddy(cboProvider);
    cmdConfigure = new QPushButton(QStringLiteral("&Konfiguruj"), this);
    cmdConfigure->setObjectName(QStringLiteral("cmdConfigure"));
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    connect(cmdConfigure, &QPushButton::clicked, this, [this] { cmdConfigure_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblProvider, 0, 0);
    grid->addWidget(cboProvider, 0, 1);
    grid->addWidget(cmdConfigure, 0, 2);
    grid->addLayout(dialogs::buttonRow(cmdOK, cmdCancel), 1, 0, 1, 3);
    // The window takes its size from the layout and cannot be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Comes last, because it fills cboProvider and selects in it.
    Form_Load();
}

void frmAccountingsSystemSetup::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        std::optional<db::Value> stored;
        proc.step(10, [&] { stored = AccountingSetup::storedProvider(*app_.dataConnection); });
        proc.step(20, [&] {
            names_ = AccountingSetup::providerNames();
            cboProvider->addItems(names_);
            // Qt selects the first item by itself when items enter an empty combo box. Clearing
            // that means that a failure in step 30 leaves nothing selected, instead of a system
            // nobody stored.
            cboProvider->setCurrentIndex(-1);
        });
        proc.step(30, [&] {
            // A missing row and a NULL both skip the search and give -1; a text must match a name
            // exactly, letter case included. The message then tells a missing row from a value
            // that is not on the list.
            const QString value = stored && !stored->isNull() ? stored->toString() : QString();
            const qsizetype i = stored && !stored->isNull() ? names_.indexOf(value) : -1;
            if (i < 0)
                throw db::DbError(db::err::NoCurrentRecord, 0,
                                  !stored ? QStringLiteral("W tabeli properties brak wiersza AccountDatabase.")
                                          : QStringLiteral("Zapisany system księgowy \"%1\" nie należy do listy systemów.")
                                                .arg(value));
            cboProvider->setCurrentIndex(int(i));
        });
    });
}

void frmAccountingsSystemSetup::cmdConfigure_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdConfigure_Click");
    proc.run([&] {
        const QString chosen = cboProvider->currentIndex() < 0 ? QString() : cboProvider->currentText();
        const qsizetype i = names_.indexOf(chosen);
        if (chosen.isEmpty() || i < 0)
            return;
        // The first system on the list has a window of its own and needs no tag; the others share
        // the pattern list window.
        if (i == 0) {
            proc.step(10, [&] { frmSelectAccBudzet::showForm(app_, this); });
            return;
        }
        // Must precede step 30, since frmRadixConfig copies Tag in its constructor. A system
        // without a tag gives an empty string, so the tag of an earlier click does not linger.
        proc.step(20, [&] { Tag = AccountingSetup::providerTag(chosen).value_or(QString()); });
        proc.step(30, [&] { frmRadixConfig::showForm(app_, *this); });
    });
}

void frmAccountingsSystemSetup::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        proc.step(10, [&] {
            const QString chosen = cboProvider->currentIndex() < 0 ? QString() : cboProvider->currentText();
            AccountingSetup::storeProvider(*app_.dataConnection, chosen);
        });
        proc.step(20, [&] { accept(); });
    });
}

void frmAccountingsSystemSetup::cmdCancel_Click() { reject(); }
