/*
 * Asks for a day and an interval and has the caller replace its current schedule by regular
 * instalments. The dialog stores nothing itself: cmdOK_Click checks the day, tells the
 * ScheduleCaller to delete its schedule and then inserts the instalments one at a time. The caller
 * is held by reference and must outlive the dialog.
 */
#include "schedules/frmGenerateSchedule.h"

#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "schedules/ScheduleCaller.h"
#include "schedules/ScheduleRules.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr const char* Module = "frmGenerateSchedule.frm";
// Templates carry their days in this year; the editor's caller replaces it by the budget's.
constexpr std::int16_t TemplateYear = 2002;
}  // namespace

frmGenerateSchedule::frmGenerateSchedule(ScheduleCaller& caller, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), caller_(caller)
{
    setObjectName(QStringLiteral("frmGenerateSchedule"));
    setWindowTitle(QStringLiteral("Automatyczne generowanie harmonogramu"));
    setFixedSize(twips(5745), twips(1575));
    auto place = [](QWidget* w, int l, int t, int wd, int h) { w->setGeometry(twips(l), twips(t), twips(wd), twips(h)); };
    auto* l0 = new QLabel(QStringLiteral("Każdego"), this);
    place(l0, 240, 420, 795, 195);
    txtDay = new QLineEdit(this);
    txtDay->setObjectName(QStringLiteral("txtDay"));
    txtDay->setMaxLength(2);
    place(txtDay, 1020, 360, 435, 315);
    auto* l1 = new QLabel(QStringLiteral("dnia miesiąca, co:"), this);
    place(l1, 1560, 420, 1395, 195);
    cboMonthChoice = new QComboBox(this);
    cboMonthChoice->setObjectName(QStringLiteral("cboMonthChoice"));
    // The items are added in the order of intervals(), and cmdOK_Click uses the chosen index to
    // find the interval again. Sorting or filtering the list would break that link.
    for (const schedules::Interval& i : schedules::intervals())
        cboMonthChoice->addItem(i.text);
    // Starts without a choice, since a combo box would otherwise show its first item.
    cboMonthChoice->setCurrentIndex(-1);
    place(cboMonthChoice, 2940, 360, 1935, 315);
    cmdOK = dialogs::okButton(this);
    place(cmdOK, 3660, 1020, 915, 375);
    cmdCancel = dialogs::cancelButton(this);
    place(cmdCancel, 4680, 1020, 915, 375);
    setProperty("helpContext", caller.generatorHelpContext());
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    look::applyBlueLook(this);
    dialogs::centreOnOwner(this);
}

void frmGenerateSchedule::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        // The day first: a wrong one must not cost the caller its schedule.
        const std::optional<int> day = schedules::readDay(txtDay->text());
        if (!day) {
            ui::msgBox(BadDay);
            txtDay->setFocus(Qt::OtherFocusReason);
            // Leaves only the lambda. Nothing follows it in the method, so the dialog stays open
            // with the focus on the wrong field.
            return;
        }
        {
            // Lives only in this inner block, so it is destroyed before the dialog is accepted.
            ui::BusyPointer busy;
            proc.step(20, [&] { caller_.deleteCurrentSchedule(); });
            const int chosen = cboMonthChoice->currentIndex();
            // The index is -1 when no interval was picked and must not be used to index
            // intervals().
            if (chosen >= 0) {
                for (const schedules::Instalment& m : schedules::intervals()[std::size_t(chosen)].months) {
                    // Worked out anew for each month from the day as typed, so an adjustment for
                    // one month does not carry over to the next.
                    const int d = schedules::getDay(*day, m.month, TemplateYear);
                    proc.step(30, [&] {
                        caller_.InsertScheduelItem(std::int16_t(d), std::int16_t(m.month), TemplateYear, m.share);
                    });
                }
            }
        }
        accept();
    });
}

void frmGenerateSchedule::cmdCancel_Click()
{
    reject();
}
