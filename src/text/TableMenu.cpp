// The text window's Table menu.

#include "text/frmBillText.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/wordproc/Editor.h"
#include "text/TableOps.h"
#include "text/frmEditNewTable.h"
#include "text/modTX.h"
#include "widgets/DialogParts.h"
#include "widgets/WindowLook.h"

#include <QAction>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTextTable>
#include <QMenu>
#include <QMenuBar>

namespace {
constexpr const char* Module = "frmBillText.frm";
}

// Creates the whole menu and keeps pointers to its actions, which mnuTable_Click later enables or
// greys. That slot is connected here too, but it runs only when the menu opens, by which time all
// the pointers are set.
void frmBillText::buildTableMenu()
{
    // The handler may be a member function or a lambda, since connect accepts both with this as
    // the context; the grid lines entry below relies on it.
    auto add = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto sub = [](QMenu* menu, const char* name, const QString& caption) {
        QMenu* m = menu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        // The submenu and the action that opens it are separate objects, so both get the name and
        // a search by either type finds it.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    mnuTable = menuBar->addMenu(QStringLiteral("&Tabela"));
    mnuTable->setObjectName(QStringLiteral("mnuTable"));
    // aboutToShow comes before the menu is drawn, so the entries already have the right state when
    // the user sees them.
    connect(mnuTable, &QMenu::aboutToShow, this, &frmBillText::mnuTable_Click);
    QMenu* insert = sub(mnuTable, "mnuTableInsert", QStringLiteral("Wst&aw"));
    mnuTableInsertTable = add(insert, "mnuTableInsertTable", QStringLiteral("T&abelę..."), &frmBillText::mnuTableInsertTable_Click);
    insert->addSeparator()->setObjectName(QStringLiteral("mnuTableInsertLine1"));
    mnuTableInsertTableColumnToTheLeft = add(insert, "mnuTableInsertTableColumnToTheLeft", QStringLiteral("&Kolumny w lewo"),
                                             &frmBillText::mnuTableInsertTableColumnToTheLeft_Click);
    mnuTableInsertTableColumnToTheRight = add(insert, "mnuTableInsertTableColumnToTheRight",
                                              QStringLiteral("K&olumny w prawo"),
                                              &frmBillText::mnuTableInsertTableColumnToTheRight_Click);
    insert->addSeparator()->setObjectName(QStringLiteral("mnuTableInsertLine2"));
    mnuTableInsertTableRowAbove = add(insert, "mnuTableInsertTableRowAbove", QStringLiteral("Wi&ersze powyżej"),
                                      &frmBillText::mnuTableInsertTableRowAbove_Click);
    mnuTableInsertTableRowBelow = add(insert, "mnuTableInsertTableRowBelow", QStringLiteral("&Wiersze poniżej"),
                                      &frmBillText::mnuTableInsertTableRowBelow_Click);
    QMenu* del = sub(mnuTable, "mnuTableDelete", QStringLiteral("&Usuń"));
    mnuTableDeleteTable = add(del, "mnuTableDeleteTable", QStringLiteral("&Tabela"), &frmBillText::mnuTableDeleteTable_Click);
    mnuTableDeleteColumn = add(del, "mnuTableDeleteColumn", QStringLiteral("&Kolumny"), &frmBillText::mnuTableDeleteColumn_Click);
    mnuTableDeleteRows = add(del, "mnuTableDeleteRows", QStringLiteral("Wiersz&e"), &frmBillText::mnuTableDeleteRows_Click);
    QMenu* select = sub(mnuTable, "mnuTableSelect", QStringLiteral("&Znaznacz"));
    mnuTableSelectTable = add(select, "mnuTableSelectTable", QStringLiteral("&Tabela"), &frmBillText::mnuTableSelectTable_Click);
    mnuTableSelectRow = add(select, "mnuTableSelectRow", QStringLiteral("&Wiersz"), &frmBillText::mnuTableSelectRow_Click);
    mnuTableSelectCell = add(select, "mnuTableSelectCell", QStringLiteral("&Komórka"), &frmBillText::mnuTableSelectCell_Click);
    mnuTableGridLines = add(mnuTable, "mnuTableGridLines", QStringLiteral("&Linie siatki"), [this] {
        // The menu has already flipped the check mark; the command flips it itself.
        mnuTableGridLines->setChecked(!mnuTableGridLines->isChecked());
        mnuTableGridLines_Click();
    });
    // setChecked raises toggled but not triggered, so this initial check mark does not run the
    // command. From here, a click on the checked entry goes from on to off by Qt, back on in the
    // lambda, and off again in mnuTableGridLines_Click: one net change.
    mnuTableGridLines->setCheckable(true);
    mnuTableGridLines->setChecked(true);
    mnuTableProperties = add(mnuTable, "mnuTableProperties", QStringLiteral("&Właściwości..."),
                             &frmBillText::mnuTableProperties_Click);
}

// Read only here, from the caret's place at the opening.
void frmBillText::mnuTable_Click()
{
    // Entries that need a table follow the caret, while inserting a new table has its own test.
    // Deleting the whole table, the selection entries and the grid lines are not touched here and
    // stay enabled, so their handlers must cope with a caret outside a table.
    QTextEdit* area = txEdit->textArea();
    const bool inTable = tableops::inTable(area);
    mnuTableProperties->setEnabled(inTable);
    mnuTableDeleteColumn->setEnabled(inTable);
    mnuTableDeleteRows->setEnabled(inTable);
    mnuTableInsertTable->setEnabled(tableops::canInsertTable(area));
    mnuTableInsertTableColumnToTheLeft->setEnabled(inTable);
    mnuTableInsertTableColumnToTheRight->setEnabled(inTable);
    mnuTableInsertTableRowAbove->setEnabled(inTable);
    mnuTableInsertTableRowBelow->setEnabled(inTable);
}

void frmBillText::mnuTableInsertTable_Click()
{
    // The dialog is given app_ and not the editor, so the editor has to be recorded there before
    // the dialog opens.
    app_.targetTextControl = txEdit;
    frmEditNewTable dialog(app_, this);
    dialog.exec();
}

// The second argument is the side: 1 puts the column to the left and 2 to the right. insertRows
// below uses the same pair for above and below.
void frmBillText::mnuTableInsertTableColumnToTheLeft_Click() { tableops::insertColumn(txEdit->textArea(), 1); }
void frmBillText::mnuTableInsertTableColumnToTheRight_Click() { tableops::insertColumn(txEdit->textArea(), 2); }

void frmBillText::mnuTableInsertTableRowAbove_Click()
{
    // The two strings name the module and procedure to the error trap, and 10 labels the step;
    // keep them in line with the method if it is renamed.
    errortrap::Procedure proc(Module, "Sub mnuTableInsertTableRowAbove_Click");
    proc.run([&] { proc.step(10, [&] { tableops::insertRows(txEdit->textArea(), 1, 1); }); });
}

void frmBillText::mnuTableInsertTableRowBelow_Click() { tableops::insertRows(txEdit->textArea(), 2, 1); }

void frmBillText::mnuTableDeleteTable_Click()
{
    // Outside a table neither step does anything.
    modTX::SelectTable(txEdit->textArea());
    // Row deletion works on the selection. With the whole table selected just before, it takes all
    // the rows and the table goes with them, so the order of the two calls matters.
    tableops::deleteRows(txEdit->textArea());
}

void frmBillText::mnuTableDeleteColumn_Click() { tableops::deleteColumns(txEdit->textArea()); }
void frmBillText::mnuTableDeleteRows_Click() { tableops::deleteRows(txEdit->textArea()); }

void frmBillText::mnuTableSelectTable_Click()
{
    errortrap::Procedure proc(Module, "Sub mnuTableSelectTable_Click");
    proc.run([&] { proc.step(10, [&] { modTX::SelectTable(txEdit->textArea()); }); });
}

void frmBillText::mnuTableSelectRow_Click() { modTX::SelectTableRow(txEdit->textArea()); }
void frmBillText::mnuTableSelectCell_Click() { modTX::SelectTableCell(txEdit->textArea()); }

// The check mark is never read back from the editor: it flips with the display.
void frmBillText::mnuTableGridLines_Click()
{
    // The editor and the check mark are switched together, so they agree only as long as they
    // started out the same and grid lines are switched nowhere but here.
    modTX::SwitchTableGridLines(*txEdit);
    mnuTableGridLines->setChecked(!mnuTableGridLines->isChecked());
}

// The attributes of the table at the caret: its frame line and the room around the text
// of its cells, in points.
void frmBillText::mnuTableProperties_Click()
{
    // Null when the caret is outside a table; the dialog is then not shown.
    QTextTable* table = txEdit->textArea()->textCursor().currentTable();
    if (!table)
        return;
    // A copy of the table's format. Changing just the frame and padding in it and setting it back
    // whole preserves the other attributes, such as column widths and alignment.
    QTextTableFormat f = table->format();
    // Lives on the stack and owns the widgets created below, so they are freed on return and their
    // values can still be read after exec.
    QDialog d(this, dialogs::fixedSizeFlags());
    d.setObjectName(QStringLiteral("frmTableProperties"));
    d.setWindowTitle(QStringLiteral("Właściwości tabeli"));
    auto* border = new QDoubleSpinBox(&d);
    border->setObjectName(QStringLiteral("txtBorder"));
    // The range is set before the value because setValue clamps to it: a frame of 20 pt opens as
    // 12, and pressing OK stores 12.
    border->setRange(0, 12);
    border->setDecimals(1);
    border->setValue(f.border());
    auto* padding = new QDoubleSpinBox(&d);
    padding->setObjectName(QStringLiteral("txtPadding"));
    padding->setRange(0, 30);
    // One decimal also rounds the value shown, so a padding of 1.26 appears as 1.3 and is stored
    // that way even if the user leaves it alone.
    padding->setDecimals(1);
    padding->setValue(f.cellPadding());
    QPushButton* ok = dialogs::okButton(&d);
    ok->setText(QStringLiteral("&OK    "));
    QPushButton* cancel = dialogs::cancelButton(&d);
    cancel->setText(QStringLiteral("&Anuluj"));
    auto* form = new QFormLayout(&d);
    form->addRow(QStringLiteral("&Obramowanie (pt):"), border);
    form->addRow(QStringLiteral("&Margines komórek (pt):"), padding);
    form->addRow(dialogs::buttonRow(ok, cancel));
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    look::applyBlueLook(&d);
    dialogs::centreOnOwner(&d);
    // Cancelling or closing the dialog leaves the table alone, as nothing has been written back
    // yet.
    if (d.exec() != QDialog::Accepted)
        return;
    f.setBorder(border->value());
    // The style has to follow the width, because Qt's default frame style is outset rather than
    // solid: 0 gives no frame, 0.5 a solid line.
    f.setBorderStyle(border->value() > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    f.setCellPadding(padding->value());
    // The document changes only at this point, with all three attributes applied in one call.
    table->setFormat(f);
}
