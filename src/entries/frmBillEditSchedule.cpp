/*
 * Passes the editor's schedule calls, including those made through its ScheduleCaller and
 * RunMenuTarget bases, to the one SchedulePanel, which buildSchedule must have created first.
 */
#include "entries/SchedulePanel.h"
#include "entries/frmBillEdit.h"

#include <QPushButton>

void frmBillEdit::buildSchedule()
{
    schedule = new SchedulePanel(*this);
    // The panel is the connection's context object, so the click handler goes when the panel does.
    connect(cmdGetScheduleFromTemplate, &QPushButton::clicked, schedule,
            [this] { schedule->cmdGetScheduleFromTemplate_Click(); });
}

void frmBillEdit::populateScheduleList()
{
    schedule->populateScheduleList();
}

// The generator's year is the templates' one: the editor dates in the budget's year.
void frmBillEdit::InsertScheduelItem(std::int16_t day, std::int16_t month, std::int16_t, float share)
{
    schedule->InsertScheduelItem(day, month, share);
}

void frmBillEdit::deleteCurrentSchedule()
{
    schedule->deleteCurrentSchedule();
}

void frmBillEdit::runMenu(const QString& which)
{
    schedule->runMenu(which);
}
