/*
 * Runs the cash flow schedule of the paragraf selected in the entry editor: its list of dates, the
 * line for typing a date with a share and an amount, and the menu actions. Everything starts from
 * the selected entry row, whose key is cut into the position passed to the schedule queries. After
 * an insertion or deletion of a date the list is read again from the database, which also renews
 * the totals and the colour of the entry row. Share and amount are kept in step as their boxes are
 * left, and one flag shared by the event handlers keeps those checks from running inside each
 * other.
 */
#include "entries/SchedulePanel.h"

#include "entries/EntryList.h"
#include "entries/frmBillEdit.h"
#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "schedules/ScheduleRules.h"
#include "schedules/TemplateQueries.h"
#include "schedules/frmChooseScheduleTemplate.h"
#include "widgets/DialogParts.h"
#include "schedules/frmGenerateSchedule.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"
#include "widgets/frmFakeMenuForm.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace schedules;

namespace {

constexpr const char* Module = "frmBillEdit.frm";
// The role that holds a row's key in its first column: S and the date for a date row, R for the
// total, D for the difference, empty for the spacer. Handlers tell rows apart by this key, not by
// their position.
constexpr int KeyRole = Qt::UserRole;
// Columns of the schedule list. entries::ColAmount and entries::ColAfter are other numbers, for
// the entry list, so amounts of an entry row need the qualified names.
enum { ColDate, ColShare, ColAmount, ColAfter };

QLabel* whiteLabel(const QString& text, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Constructing the item with the list as parent appends it and gives the list its ownership.
QTreeWidgetItem* addRow(QTreeWidget* list, const QString& key, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(list, texts);
    item->setData(ColDate, KeyRole, key);
    for (int c = ColShare; c <= ColAfter; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A null item gives an empty key, so callers can test the first letter without a null check of
// their own.
QString keyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(ColDate, KeyRole).toString() : QString();
}

}  // namespace

// The widgets are children of the form's two frames and the panel is a child of the form, so Qt
// destroys them all with it and nothing is deleted here.
SchedulePanel::SchedulePanel(frmBillEdit& form) : QObject(&form), form_(form)
{
    QFrame* frame = form.fraSchedule;
    lstSchedule = new QTreeWidget(frame);
    lstSchedule->setObjectName(QStringLiteral("lstSchedule"));
    lstSchedule->setRootIsDecorated(false);
    lstSchedule->setUniformRowHeights(true);
    lstSchedule->setAllColumnsShowFocus(true);
    lstSchedule->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSchedule->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("%"), QStringLiteral("Kwota"),
                                  QStringLiteral("Po zmianach")});
    lists::fitColumns(lstSchedule, {915, 840, 1400, 1440}, -1);
    lists::alignAmountColumns(lstSchedule, {ColShare, ColAmount, ColAfter});
    auto* box = new QVBoxLayout(frame);
    box->addWidget(whiteLabel(QStringLiteral("Harmonogram przepływów"), frame, true));
    box->addWidget(lstSchedule, 1);

    QFrame* line = form.fraInsertSchedule;
    auto edit = [line](const char* name, int maxLength, bool right) {
        auto* e = new QLineEdit(line);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        if (right)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };
    txtMonth = edit("txtMonth", 10, false);
    txtMonth->setFixedWidth(twips(1275));
    txtPercent = edit("txtPercent", 8, true);
    txtPercent->setFixedWidth(twips(915));
    txtSchValue = edit("txtSchValue", 15, true);
    txtSchValue->setFixedWidth(twips(1575));
    cmdInsertScheduleItem = new QPushButton(QStringLiteral("&OK    "), line);
    cmdInsertScheduleItem->setObjectName(QStringLiteral("cmdInsertScheduleItem"));
    cmdInsertScheduleItem->setAutoDefault(false);
    auto* grid = new QHBoxLayout(line);
    const std::pair<const char*, QLineEdit*> boxes[] = {{"Data", txtMonth}, {"Procent", txtPercent},
                                                        {"Wartość", txtSchValue}};
    for (const auto& [label, e] : boxes) {
        auto* col = new QVBoxLayout;
        col->addWidget(whiteLabel(QString::fromUtf8(label), line));
        col->addWidget(e);
        grid->addLayout(col);
        // Leaving a box and pressing Enter in it are both handled in eventFilter; no signals are
        // connected for them.
        e->installEventFilter(this);
    }
    auto* col = new QVBoxLayout;
    col->addStretch(1);
    col->addWidget(cmdInsertScheduleItem);
    grid->addLayout(col);
    grid->addStretch(1);

    // Two filters are needed: key presses arrive at the list itself, mouse events at its viewport.
    lstSchedule->installEventFilter(this);
    lstSchedule->viewport()->installEventFilter(this);
    connect(lstSchedule, &QTreeWidget::itemClicked, this, [this] { lstSchedule_ItemClick(); });
    connect(cmdInsertScheduleItem, &QPushButton::clicked, this, [this] { cmdInsertScheduleItem_Click(); });
    form.setTabOrder(txtMonth, txtPercent);
    form.setTabOrder(txtPercent, txtSchValue);
    form.setTabOrder(txtSchValue, cmdInsertScheduleItem);
}

// Null unless the selected row is a paragraf row, whose key starts with P. Dział, rozdział and
// total rows have no schedule, so the actions here stop on null.
QTreeWidgetItem* SchedulePanel::selectedParRow() const
{
    QTreeWidgetItem* row = form_.selectedRow();
    return frmBillEdit::keyOf(row).startsWith(u'P') ? row : nullptr;
}

std::optional<SchedulePosition> SchedulePanel::position() const
{
    QTreeWidgetItem* row = selectedParRow();
    if (!row)
        return std::nullopt;
    const QString key = frmBillEdit::keyOf(row);
    SchedulePosition p;
    p.billId = form_.billId;
    p.billDate = form_.billDate;
    p.budgetId = form_.app_.currentBudgetId;
    p.outlays = form_.outlays;
    // The key is P, five characters of rozdział, then four of paragraf with suffix: P801014210
    // gives sub 80101 and parSufix 4210. SetScheduleFromTemplate cuts keys the same way, so a
    // change of the key's layout must reach both places.
    p.sub = key.mid(1, 5);
    p.parSufix = key.mid(6, 4);
    return p;
}

Currency SchedulePanel::paragraphAmount() const
{
    return frmBillEdit::amountOf(selectedParRow(), entries::ColAmount);
}

void SchedulePanel::clearList()
{
    lstSchedule->clear();
}

// Reads the schedule of the selected paragraf and rebuilds the list: one row per date, the total,
// a spacer and the difference between the paragraf's figures and the total. It then colours the
// paragraf's row in the entry list. Without a selected paragraf it returns before clearing, so the
// old rows stay; clearList is there for emptying the list.
void SchedulePanel::populateScheduleList()
{
    errortrap::Procedure proc(Module, "Public Sub populateScheduleList");
    proc.run([&] {
        const std::optional<SchedulePosition> p = position();
        if (!p)
            return;
        std::vector<ScheduleDateRow> rows;
        if (!proc.step(10, [&] { rows = loadSchedule(*form_.app_.dataConnection, *p); }))
            return;
        // Cleared only once the load has succeeded, so a failed read leaves the former rows on
        // view.
        lstSchedule->clear();
        float totalShare = 0;
        Currency totalAmount, totalAfter;
        for (const ScheduleDateRow& r : rows) {
            const QString date = r.date.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            // Date rows keep the yyyy-MM-dd form in both key and text; deleteSelectedDate parses
            // the text back with the same format.
            addRow(lstSchedule, u'S' + date, {date, shareText(r.share), amountText(r.amount), amountText(r.after)});
            totalShare += float(r.share);
            totalAmount += r.amount;
            totalAfter += r.after;
        }
        // Added even when there are no dates, and then shows zeros. totalShareText finds this row
        // by its key R.
        QTreeWidgetItem* total = addRow(lstSchedule, QStringLiteral("R"),
                                        {QStringLiteral("Razem"), shareText(totalShare), amountText(totalAmount),
                                         amountText(totalAfter)});
        QFont bold = total->font(0);
        bold.setBold(true);
        for (int c = 0; c < 4; ++c)
            total->setFont(c, bold);
        // The spacer's key is empty, so no handler takes it for a date.
        addRow(lstSchedule, QString(), {QString(), QString(), QString(), QString()});
        QTreeWidgetItem* row = selectedParRow();
        // What is still to be spread: dates with shares 0.5 and 0.3 leave 0.2, and a schedule
        // above the whole gives a negative difference. The amounts beside it are the paragraf's
        // own less the totals.
        const double difference = 1.0 - double(totalShare);
        QTreeWidgetItem* diff = addRow(
            lstSchedule, QStringLiteral("D"),
            {QStringLiteral("Różnica"), shareText(difference), amountText(paragraphAmount() - totalAmount),
             amountText(frmBillEdit::amountOf(row, entries::ColAfter) - totalAfter)});
        for (int c = 0; c < 4; ++c)
            diff->setForeground(c, QColor(255, 0, 0));
        // Whether there are any dates is passed separately, because an empty schedule also has a
        // difference, the full 1.0.
        const RowColour colour = parRowColour(!rows.empty(), difference);
        frmBillEdit::paintParRow(row, colour == RowColour::Black  ? QColor(Qt::black)
                                      : colour == RowColour::Blue ? QColor(0, 0, 255)
                                                                  : QColor(255, 0, 0));
    });
}

// Stores one date for the selected paragraf and does nothing when none is selected. It does not
// refresh the list; cmdInsertScheduleItem_Click does that afterwards.
void SchedulePanel::InsertScheduelItem(int day, int month, float share, Currency amount)
{
    errortrap::Procedure proc(Module, "Public Sub InsertScheduelItem");
    proc.run([&] {
        const std::optional<SchedulePosition> p = position();
        if (!p)
            return;
        // Only day and month come from the caller. The year is that of the open budget, whatever
        // year was typed in the date box.
        const JetDate date = budgetDate(form_.app_.currentBudgetYear, month, day);
        // A zero amount means that none was given, and it is worked out from the share and the
        // paragraf's amount. An amount other than zero is stored as it came.
        if (amount.isZero())
            amount = amountOfShare(paragraphAmount(), share);
        proc.step(10, [&] { insertItem(*form_.app_.dataConnection, *p, date, double(share), amount); });
    });
}

// Asks nothing and leaves the list on screen as it is, so the question and the refresh are up to
// the caller.
void SchedulePanel::deleteCurrentSchedule()
{
    errortrap::Procedure proc(Module, "Public Sub deleteCurrentSchedule");
    proc.run([&] {
        if (const std::optional<SchedulePosition> p = position())
            proc.step(10, [&] { deleteSchedule(*form_.app_.dataConnection, *p); });
    });
}

// Empty text is let through, and a date that can be read is rewritten as yyyy-MM-dd. It returns
// nothing, so the Enter handling in eventFilter has to find out for itself whether the date was
// refused.
void SchedulePanel::txtMonth_LostFocus()
{
    if (txtMonth->text().trimmed().isEmpty())
        return;
    const std::optional<QDate> d = readDate(txtMonth->text());
    if (!d) {
        ui::msgBox(BadDate);
        txtMonth->setFocus(Qt::OtherFocusReason);
        return;
    }
    txtMonth->setText(d->toString(QStringLiteral("yyyy-MM-dd")));
}

// False only when the text was refused; an empty box passes. An accepted share replaces whatever
// stood in the amount box, so the box left last decides the pair.
bool SchedulePanel::txtPercent_LostFocus()
{
    if (txtPercent->text().trimmed().isEmpty())
        return true;
    const std::optional<double> read = readShare(txtPercent->text());
    if (!read) {
        ui::msgBox(BadShare);
        txtPercent->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const double share = typedShare(*read);
    txtPercent->setText(shareText(share));
    txtSchValue->setText(amountText(amountOfShare(paragraphAmount(), share)));
    return true;
}

// The reverse of txtPercent_LostFocus: the share is worked out from the amount. With a paragraf of
// 1000.00, typing 250.00 gives 0.25. An empty box passes and leaves the share alone.
bool SchedulePanel::txtSchValue_LostFocus()
{
    if (txtSchValue->text().trimmed().isEmpty())
        return true;
    const std::optional<Currency> amount = readAmount(txtSchValue->text());
    if (!amount) {
        ui::msgBox(BadAmount);
        txtSchValue->setFocus(Qt::OtherFocusReason);
        return false;
    }
    errortrap::Procedure proc(Module, "Private Sub txtSchValue_LostFocus");
    return proc.run([&] {
        const Currency whole = paragraphAmount();
        // Division of doubles by zero raises nothing in C++ and would put an infinite or undefined
        // share in the box, so the case is raised as an error for the procedure wrapper to handle.
        if (whole.isZero())
            throw std::domain_error("Dzielenie przez zero");
        txtPercent->setText(shareText(amount->toDouble() / whole.toDouble()));
    });
}

// Enter in the last box inserts the line, but only after the amount has passed its check and the
// share has been brought in line with it. With an empty amount Enter does nothing.
void SchedulePanel::txtSchValue_Enter()
{
    if (txtSchValue->text().trimmed().isEmpty())
        return;
    if (txtSchValue_LostFocus())
        cmdInsertScheduleItem_Click();
}

// Date and share are required, the amount is not. The missing one is named in a message and its
// box gets the focus, the date being asked for first.
void SchedulePanel::cmdInsertScheduleItem_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdInsertScheduleItem_Click");
    proc.run([&] {
        if (!selectedParRow())
            return;
        if (txtMonth->text().trimmed().isEmpty()) {
            ui::msgBox(NoDate);
            txtMonth->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (txtPercent->text().trimmed().isEmpty()) {
            ui::msgBox(NoShare);
            txtPercent->setFocus(Qt::OtherFocusReason);
            return;
        }
        const std::optional<QDate> d = readDate(txtMonth->text());
        const std::optional<double> share = readShare(txtPercent->text());
        // The boxes hold some text by now, but it may still be unreadable; the optionals must not
        // be dereferenced before this test.
        if (!d || !share)
            throw std::invalid_argument("Niezgodność typów");
        // An empty amount becomes zero here, which InsertScheduelItem takes as the sign to work it
        // out from the share.
        const Currency amount = readAmount(txtSchValue->text()).value_or(Currency());
        InsertScheduelItem(d->day(), d->month(), float(*share), amount);
        populateScheduleList();
        // Emptied before the focus moves, so the box being left has no text and its check lets it
        // go without a message. The focus then waits in the date box for the next line.
        txtPercent->clear();
        txtSchValue->clear();
        txtMonth->clear();
        txtMonth->setFocus(Qt::OtherFocusReason);
    });
}

// Copies a date row into the typing line. The total, spacer and difference rows have other keys
// and are ignored.
void SchedulePanel::lstSchedule_ItemClick()
{
    QTreeWidgetItem* item = lstSchedule->currentItem();
    if (!keyOf(item).startsWith(u'S'))
        return;
    txtMonth->setText(item->text(ColDate));
    txtPercent->setText(item->text(ColShare));
    txtSchValue->setText(item->text(ColAmount));
}

// Reached from the Delete key and from the menu, so it checks for itself that a date row is
// selected. The question comes last, once it is certain that there is something to delete.
void SchedulePanel::deleteSelectedDate()
{
    errortrap::Procedure proc(Module, "Private Sub lstSchedule_KeyDown");
    proc.run([&] {
        QTreeWidgetItem* item = lstSchedule->currentItem();
        if (!item || !item->isSelected() || !keyOf(item).startsWith(u'S'))
            return;
        // Dates of other resolutions only show 0,00%: they are not this resolution's to delete.
        const std::optional<double> share = readShare(item->text(ColShare));
        if (!share || *share == 0)
            return;
        const std::optional<SchedulePosition> p = position();
        if (!p)
            return;
        if (ui::msgBox(DeleteQuestion, ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
        const JetDate date = JetDate::fromDate(QDate::fromString(item->text(ColDate), QStringLiteral("yyyy-MM-dd")));
        // The list is read again only after a successful deletion, which also brings the totals
        // and the entry row's colour up to date.
        if (proc.step(10, [&] { deleteDate(*form_.app_.dataConnection, *p, date); }))
            populateScheduleList();
    });
}

// Reads the total as shown in the list, not from the database. A list without a total row, as
// after clearList, counts as zero.
QString SchedulePanel::totalShareText() const
{
    for (int i = 0; i < lstSchedule->topLevelItemCount(); ++i)
        if (keyOf(lstSchedule->topLevelItem(i)) == u"R")
            return lstSchedule->topLevelItem(i)->text(ColShare);
    return shareText(0);
}

// Takes the menu action by name and ignores unknown ones. Generating and taking from a template
// share one question, asked only when the shown total is not zero; the comparison is of formatted
// texts, so it follows what the clerk sees.
void SchedulePanel::runMenu(const QString& which)
{
    errortrap::Procedure proc(Module, "Public Sub runMenu");
    proc.run([&] {
        if (which == u"delete") {
            deleteSelectedDate();
            return;
        }
        if (which != u"generate" && which != u"getfromschedule")
            return;
        if (totalShareText() != shareText(0) &&
            ui::msgBox(ReplaceQuestion, ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
        if (which == u"getfromschedule") {
            chooseTemplate(true);
            return;
        }
        {
            // The dialog is a child of the form and could be destroyed with it while exec runs.
            // QPointer then turns null, and deleting null does nothing, so there is no double
            // deletion.
            QPointer<frmGenerateSchedule> dialog = new frmGenerateSchedule(form_, &form_);
            dialog->exec();
            delete dialog.data();
        }
        form_.lstEntries_ItemClick();
    });
}

void SchedulePanel::cmdGetScheduleFromTemplate_Click()
{
    // Asked every time, whether or not there are schedules to replace.
    if (ui::msgBox(ReplaceQuestion, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    chooseTemplate(false);
}

// Opens the template dialog, for one paragraf or not as onePar says. The dialog hands its choice
// back through the callback, which runs SetScheduleFromTemplate on this panel.
void SchedulePanel::chooseTemplate(bool onePar)
{
    QPointer<frmChooseScheduleTemplate> dialog = new frmChooseScheduleTemplate(
        form_.app_, onePar,
        [this](std::int32_t id, bool proportional, bool allPars) { SetScheduleFromTemplate(id, proportional, allPars); },
        &form_);
    dialog->exec();
    delete dialog.data();
}

// Gathers position and amount of each paragraf concerned, all those in the entry list or just the
// selected one, and applies the template to them in a single call. If one paragraf was meant and
// none is selected, nothing happens.
void SchedulePanel::SetScheduleFromTemplate(std::int32_t templateId, bool proportional, bool allPars)
{
    errortrap::Procedure proc(Module, "Public Sub SetScheduleFromTemplate");
    proc.run([&] {
        ui::BusyPointer busy;
        std::vector<ApplyItem> items;
        auto add = [&items](QTreeWidgetItem* row) {
            const QString key = frmBillEdit::keyOf(row);
            items.push_back({key.mid(1, 5), key.mid(6, 4), frmBillEdit::amountOf(row, entries::ColAmount)});
        };
        if (allPars) {
            // The entry list also holds dział, rozdział and total rows; only keys starting with P
            // are taken, or parent sums would be scheduled as well.
            for (int i = 0; i < form_.lstEntries->topLevelItemCount(); ++i)
                if (frmBillEdit::keyOf(form_.lstEntries->topLevelItem(i)).startsWith(u'P'))
                    add(form_.lstEntries->topLevelItem(i));
        } else if (QTreeWidgetItem* row = selectedParRow()) {
            add(row);
        } else {
            return;
        }
        proc.step(10, [&] {
            applyTemplate(*form_.app_.dataConnection, templateId, form_.billId, form_.outlays,
                          form_.app_.currentBudgetYear, form_.billDate, items, allPars, proportional);
        });
        // More than the selected row may have changed, so the form's colouring is run first and
        // then its handler for a click on the entry list.
        form_.ColorPar();
        form_.lstEntries_ItemClick();
    });
}

// Opens only when a row is selected. The menu belongs to a shared holder, so the visibility of its
// items is set each time before it is shown; deletion is offered for date rows only.
void SchedulePanel::popupMenu(const QPoint& globalPos)
{
    errortrap::Procedure proc(Module, "Private Sub lstSchedule_MouseUp");
    proc.run([&] {
        QTreeWidgetItem* item = lstSchedule->currentItem();
        if (!item || !item->isSelected())
            return;
        frmFakeMenuForm* holder = frmFakeMenuForm::held();
        if (!holder)
            return;
        if (QAction* del = holder->item(QStringLiteral("mnu_deleteScheduleItem")))
            del->setVisible(keyOf(item).startsWith(u'S'));
        if (QAction* gen = holder->item(QStringLiteral("mnu_generateSchedule")))
            gen->setVisible(true);
        if (QAction* tpl = holder->item(QStringLiteral("mnu_getFromSchedule")))
            tpl->setVisible(true);
        holder->refresh();
        proc.step(10, [&] { holder->popup(QStringLiteral("mnu_billSchedule"), globalPos); });
    });
}

// Handles the Delete key and right click of the list, then focus loss and Enter in the three
// boxes. True means the event is used up; false lets the widget handle it too.
bool SchedulePanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == lstSchedule && type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelectedDate();
        return true;
    }
    if (watched == lstSchedule->viewport() && type == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton) {
            // The row under the pointer is selected first, so the menu acts on what was clicked. A
            // click on empty space keeps the former selection.
            if (QTreeWidgetItem* item = lstSchedule->itemAt(m->position().toPoint())) {
                lstSchedule->setCurrentItem(item);
                item->setSelected(true);
            }
            popupMenu(m->globalPosition().toPoint());
            return true;
        }
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != txtMonth && box != txtPercent && box != txtSchValue))
        return QObject::eventFilter(watched, event);
    // The checks on leaving run once: not again for the focus a message or Enter moves.
    if (type == QEvent::FocusOut && !checking_) {
        if (!dialogs::checksOnLeaving(box, event))
            return false;
        // A refusal shows a message and sets the focus back, both of which can cause further focus
        // losses. The flag must be up before the check starts and down again after it.
        checking_ = true;
        if (box == txtMonth)
            txtMonth_LostFocus();
        else if (box == txtPercent)
            txtPercent_LostFocus();
        else
            txtSchValue_LostFocus();
        checking_ = false;
        // The box must still get its own FocusOut, which QLineEdit needs to finish its editing
        // state.
        return false;
    }
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Enter runs the check itself and then moves the focus; with the flag up, the focus loss
        // this causes does not check the same text twice.
        checking_ = true;
        if (box == txtMonth) {
            txtMonth_LostFocus();
            // Moves on when the date can be read or the box is empty. A refused date still has its
            // text and the focus, so the clerk stays in the box.
            if (!txtMonth->hasFocus() || readDate(txtMonth->text()) || txtMonth->text().isEmpty())
                txtPercent->setFocus(Qt::TabFocusReason);
        } else if (box == txtPercent) {
            if (txtPercent_LostFocus())
                txtSchValue->setFocus(Qt::TabFocusReason);
        } else {
            txtSchValue_Enter();
        }
        checking_ = false;
        // Enter is used up here, so it does not travel on to the window, where it could press a
        // default button.
        return true;
    }
    return false;
}
