/*
 * Asks for a table size and passes it to tableops::tableInsert for the current editor's text area.
 * The constructor builds the controls and fills them through Form_Load; OK reads the typed text,
 * not the list index, so sizes beyond the lists can be entered. The editor is looked up only when
 * OK is pressed.
 */
#include "text/frmEditNewTable.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/wordproc/Editor.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"
#include "text/TableOps.h"
#include "text/modTX.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <limits>

namespace {
constexpr const char* Module = "frmEditNewTable.frm";
}

frmEditNewTable::frmEditNewTable(AppState& app, QWidget* parent) : QDialog(parent, dialogs::fixedSizeFlags()), app_(app)
{
    setObjectName(QStringLiteral("frmEditNewTable"));
    setWindowTitle(QStringLiteral("Tabela"));
    cboRows = new QComboBox(this);
    cboRows->setObjectName(QStringLiteral("cboRows"));
    cboRows->setEditable(true);
    cboRows->setInsertPolicy(QComboBox::NoInsert);
    cboColumns = new QComboBox(this);
    cboColumns->setObjectName(QStringLiteral("cboColumns"));
    cboColumns->setEditable(true);
    cboColumns->setInsertPolicy(QComboBox::NoInsert);
    auto* rowsLabel = new QLabel(QStringLiteral("&Wierszy:"), this);
    rowsLabel->setBuddy(cboRows);
    auto* columnsLabel = new QLabel(QStringLiteral("&Kolumn:"), this);
    columnsLabel->setBuddy(cboColumns);
    btnOK = dialogs::okButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setText(QStringLiteral("&OK    "));
    btnCancel = dialogs::cancelButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setText(QStringLiteral("&Anuluj"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(rowsLabel, 0, 0);
    grid->addWidget(cboRows, 0, 1);
    grid->addWidget(btnOK, 0, 2);
    grid->addWidget(columnsLabel, 1, 0);
    grid->addWidget(cboColumns, 1, 1);
    grid->addWidget(btnCancel, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, &frmEditNewTable::btnOk_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmEditNewTable::btnCancel_Click);
    look::applyBlueLook(this);
    // The lists must be filled before adjustSize, which measures them; the size is then frozen and
    // used for centring.
    Form_Load();
    setMinimumWidth(twips(3300));
    adjustSize();
    setFixedSize(size());
    dialogs::centreOnOwner(this);
}

void frmEditNewTable::Form_Load()
{
    for (int i = 1; i <= 12; ++i)
        cboColumns->addItem(QString::number(i));
    for (int i = 1; i <= 100; ++i)
        cboRows->addItem(QString::number(i));
    // Index 1 is the second entry, the number 2, in both lists.
    cboColumns->setCurrentIndex(1);
    cboRows->setCurrentIndex(1);
}

void frmEditNewTable::btnOk_Click()
{
    errortrap::Procedure proc(Module, "Sub btnOk_Click");
    proc.run([&] {
        // The rows go as read, fraction and all; the editor rounds them.
        const double rows = modTX::readNumber(cboRows->currentText());
        // Halves go to the even neighbour: 2.5 gives 2 columns and 3.5 gives 4.
        const double columnsRead = modTX::roundHalfEven(modTX::readNumber(cboColumns->currentText()));
        std::int16_t columns = 0;
        // Converting a double outside the 16-bit range is undefined in C++, so the range is tested
        // first and such a number leaves columns at 0: 40000 becomes 0. The list's limit of 12 is
        // not enforced, so 20 passes through.
        if (columnsRead >= std::numeric_limits<std::int16_t>::min() && columnsRead <= std::numeric_limits<std::int16_t>::max())
            columns = std::int16_t(columnsRead);
        // A size the editor refuses inserts nothing, silently.
        if (auto* editor = qobject_cast<wordproc::Editor*>(app_.targetTextControl.data()))
            tableops::tableInsert(editor->textArea(), rows, columns, -1);
        // Closes as accepted whether or not there was an editor or a table was inserted.
        accept();
    });
}

// The document is touched only in btnOk_Click, so cancelling has nothing to take back.
void frmEditNewTable::btnCancel_Click()
{
    errortrap::Procedure proc(Module, "Sub btnCancel_Click");
    proc.run([&] { proc.step(10, [&] { reject(); }); });
}
