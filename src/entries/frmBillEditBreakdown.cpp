/*
 * Ties the entry editor to its two breakdown panels, tasks (view "Z") and units (view "J"), and
 * colours the paragraf rows by comparing their amounts with the sums of a breakdown.
 * buildBreakdown has to run first, because the other panel methods go through tasks and units
 * without a null check. In views "Z" and "J" ColorPar uses the sums its panel already holds; in
 * the other views except "P" it runs a query.
 */
#include "entries/frmBillEdit.h"

#include "entries/BreakdownPanel.h"
#include "entries/BreakdownQueries.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

using namespace entries;

namespace {

constexpr const char* Module = "frmBillEdit.frm";

}  // namespace

void frmBillEdit::buildBreakdown()
{
    tasks = new BreakdownPanel(*this, BreakdownKind::Tasks, fraTasks, fraEditTasks, cmdInsertTask);
    units = new BreakdownPanel(*this, BreakdownKind::Units, fraUnits, fraUnitsEntry, cmdInsertUnit);
    // The editor's own widget pointers are copies of the panels' ones: null until this point, and
    // to be set again if a panel is ever replaced.
    lstTasks = tasks->list;
    lstUnits = units->list;
    cboTasks = tasks->chooser;
    cboUnits = units->chooser;
    chkShawAllTasks = tasks->showAll;
    chkShawAllUnits = units->showAll;
    cmdAddTask = tasks->dictionary;
    cmdEditUnits = units->dictionary;
}

void frmBillEdit::refreshParSumsRst(const QString& view)
{
    // Any other view, "H" for instance, matches neither branch and reads nothing.
    if (view == u"Z")
        tasks->refreshParSums();
    else if (view == u"J")
        units->refreshParSums();
}

void frmBillEdit::refreshTaskRst()
{
    tasks->refreshRst();
}

void frmBillEdit::refreshUnitRst()
{
    units->refreshRst();
}

void frmBillEdit::showTasksInPar()
{
    tasks->showInPar();
}

void frmBillEdit::showUnitsInPar()
{
    units->showInPar();
}

void frmBillEdit::cmdInsertTask_Click()
{
    tasks->cmdInsert_Click();
}

void frmBillEdit::cmdInsertUnit_Click()
{
    units->cmdInsert_Click();
}

void frmBillEdit::paintParRow(QTreeWidgetItem* row, const QColor& colour)
{
    // Both ends are included, so the column constants must stay consecutive from ColParagraph to
    // ColAfter.
    for (int col = ColParagraph; col <= ColAfter; ++col)
        row->setForeground(col, colour);
}

// A colour changes no width: the list is told once by a repaint instead of once per cell.
void frmBillEdit::uncolorPar()
{
    {
        const QSignalBlocker quiet(lstEntries->model());
        for (int i = 0; i < lstEntries->topLevelItemCount(); ++i)
            paintParRow(lstEntries->topLevelItem(i), QColor(Qt::black));
    }
    lstEntries->viewport()->update();
}

void frmBillEdit::ColorPar()
{
    errortrap::Procedure proc(Module, "Public Sub ColorPar");
    proc.run([&] {
        const QString view = viewKey();
        if (view == u"P")
            return;
        ui::BusyPointer busy;
        // Keyed like the rows, by keyOf. If the query step returns false, the method leaves before
        // a row is touched and the old colours stay.
        QHash<QString, Currency> sums;
        // The task and unit views have just read their sums, and the colours with them.
        if (view == u"Z")
            sums = tasks->colours;
        else if (view == u"J")
            sums = units->colours;
        else if (!proc.step(10, [&] { sums = colourSums(*app_.dataConnection, view, billId, outlays); }))
            return;
        // The view hears nothing of the changes made below, so the viewport update after the loop
        // is what brings them to the screen.
        const QSignalBlocker quiet(lstEntries->model());
        for (int i = 0; i < lstEntries->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = lstEntries->topLevelItem(i);
            const QString key = keyOf(row);
            if (!key.startsWith(u'P'))
                continue;
            const auto it = sums.constFind(key);
            // A paragraf without a sum keeps its present colour instead of turning red.
            if (it == sums.cend())
                continue;
            // The exact amount, not its two-decimal text: a row is blue exactly when its
            // breakdown takes it up to the ten-thousandth.
            paintParRow(row, colourOf(amountOf(row, ColAmount), *it) == ParColour::Blue ? QColor(0, 0, 255)
                                                                                          : QColor(255, 0, 0));
        }
        lstEntries->viewport()->update();
    });
}
