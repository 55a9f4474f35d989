/*
 * Creates a budget or changes the properties of an existing one in a modal dialog. prepare()
 * stores the id, where 0 stands for a new budget, and fills the fields from the list's selected
 * row or from the database. OK checks the input, refuses a year that would move existing entries
 * into another classification generation, and stores the record. What follows depends on list_:
 * with a list its row is rewritten, without one the budget becomes the current one and is opened.
 * prepare() must come before OK, because budId_ decides between adding and updating.
 */
#include "shell/frmBudgetEdit.h"

#include "library/AppState.h"
#include "library/OpenBudget.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "shell/BudgetRules.h"
#include "widgets/DialogParts.h"
#include "shell/frmOpen.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmBudgetEdit.frm";
const QString BudgetById = QStringLiteral("select * from budgets where bud_id=?");

// Used as column indexes into the rows of frmOpen's list, so the order here must match the order
// of the columns there.
enum Column { ColName, ColYear, ColCreated, ColMemo, ColIncomes, ColOutlays, ColDifference };

}  // namespace

void frmBudgetEdit::showForm(AppState& app, std::int32_t budId, frmOpen* list, QWidget* parent)
{
    // On the heap: opening the saved budget closes every window, this one among them,
    // while its own handler is still running.
    QPointer<frmBudgetEdit> dialog = new frmBudgetEdit(app, list, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->prepare(budId);
    dialog->exec();
    // Closing may already have deleted the dialog; the QPointer is then null and a second delete
    // is avoided.
    if (dialog)
        delete dialog.data();
}

frmBudgetEdit::frmBudgetEdit(AppState& app, frmOpen* list, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()),
      app_(app),
      list_(list)
{
    setObjectName(QStringLiteral("frmBudgetEdit"));
    setWindowTitle(Caption);
    setModal(true);

    txtBudName = new QLineEdit(this);
    txtBudName->setObjectName(QStringLiteral("txtBudName"));
    txtBudName->setMaxLength(100);
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    // Limits only the length; whether the text is a valid year is decided by checkBudgetInput() on
    // OK.
    txtYear->setMaxLength(4);
    txtCreateDate = dialogs::dateBox(this, QStringLiteral("yyyy-MM-dd"));
    txtCreateDate->setObjectName(QStringLiteral("txtCreateDate"));
    // The box cannot hold an earlier date, which is why stored dates pass through
    // pickerDateFromListText() before they are set.
    txtCreateDate->setMinimumDate(BudgetRules::pickerEarliestDate());
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    // Tab moves to the next field instead of putting a tab character into the memo.
    txtMemo->setTabChangesFocus(true);

    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nazwa budżetu"), txtBudName);
    form->addRow(QStringLiteral("Rok budżetu"), txtYear);
    form->addRow(QStringLiteral("Data stworzenia"), txtCreateDate);
    form->addRow(QStringLiteral("Uwagi"), txtMemo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(dialogs::buttonRow(cmdOK, cmdCancel));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Last, because it sets the date box and centres the dialog, which needs the fields and the
    // layout in place.
    Form_Load();
}

void frmBudgetEdit::Form_Load()
{
    txtCreateDate->setDate(Clock::today());
    dialogs::centreOnScreen(this);
}

void frmBudgetEdit::prepare(std::int32_t budId)
{
    budId_ = budId;
    if (budId == 0) {
        txtCreateDate->setDate(Clock::today());
        return;
    }
    // The selected row is taken to be the row of budId; its id is not compared, so a caller
    // passing a list must pass the id of the selection.
    QTreeWidgetItem* row = list_ ? list_->selectedRow() : nullptr;
    if (!row) {
        fillFromDatabase();
        return;
    }
    txtBudName->setText(row->text(ColName));
    txtYear->setText(row->text(ColYear));
    txtMemo->setPlainText(row->text(ColMemo));
    txtCreateDate->setDate(BudgetRules::pickerDateFromListText(row->text(ColCreated)));
}

void frmBudgetEdit::fillFromDatabase()
{
    errortrap::Procedure proc(Module, "Sub fillFromDatabase");
    proc.run([&] {
        proc.step(10, [&] {
            db::Recordset rs = app_.dataConnection->openRecordset(BudgetById, db::CursorType::ForwardOnly, {budId_});
            // If the budget has gone, the fields stay as they are, and OK then reports it as
            // deleted.
            if (rs.eof())
                return;
            txtBudName->setText(rs[QStringLiteral("bud_name")].toString());
            txtYear->setText(rs[QStringLiteral("bud_year")].toString());
            txtMemo->setPlainText(rs[QStringLiteral("bud_memo")].toString());
            // A null date becomes an empty text, so this path and the list path share one
            // conversion to a date the box accepts.
            const QString created = rs[QStringLiteral("bud_createdate")].isNull()
                                        ? QString()
                                        : rs[QStringLiteral("bud_createdate")].toDate().toDate().toString(
                                              QStringLiteral("yyyy-MM-dd"));
            txtCreateDate->setDate(BudgetRules::pickerDateFromListText(created));
        });
    });
}

void frmBudgetEdit::cmdCancel_Click()
{
    reject();
}

// True means the save must stop, and the user has then been told why.
bool frmBudgetEdit::refuseGenerationChange(int newYear)
{
    // A new budget has no entries yet, so it may take whichever year passed the input check.
    if (budId_ == 0)
        return false;
    const std::optional<int> oldYear = BudgetRules::storedYear(*app_.dataConnection, budId_);
    if (!oldYear) {
        ui::msgBox(QStringLiteral("Budżet został usunięty z bazy danych. Zapis jego właściwości jest niemożliwy."));
        return true;
    }
    // Entries are looked up only when the generations differ. A budget without entries may move
    // freely, since nothing points into the old tables.
    if (BudgetRules::sameClassificationGeneration(*oldYear, newYear)
        || !BudgetRules::hasEntries(*app_.dataConnection, budId_))
        return false;
    ui::msgBox(BudgetRules::generationChangeMessage(*oldYear, newYear), ui::Buttons::Ok, ui::Icon::Warning);
    txtYear->setFocus();
    return true;
}

bool frmBudgetEdit::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        const BudgetRules::CheckResult check =
            BudgetRules::checkBudgetInput(txtBudName->text(), txtCreateDate->date().isValid(), txtYear->text());
        if (!check.ok()) {
            ui::msgBox(check.message);
            switch (check.focus) {
            case BudgetRules::BudgetField::Name: txtBudName->setFocus(); break;
            case BudgetRules::BudgetField::CreateDate: txtCreateDate->setFocus(); break;
            case BudgetRules::BudgetField::Year: txtYear->setFocus(); break;
            case BudgetRules::BudgetField::None: break;
            }
            return;
        }
        // The optional is dereferenced without a test, which relies on the check above having
        // accepted the year text.
        const int year = *BudgetRules::parseBudgetYear(txtYear->text());

        // Entries point into their year's classification tables by id: moving a budget
        // with entries into another generation would make them point at other positions.
        bool refused = true;
        // The flag starts as true, so a check that fails with an error also prevents the save.
        proc.step(10, [&] { refused = refuseGenerationChange(year); });
        if (refused)
            return;

        // Stays 0 unless the storing step runs to its end, and 0 stops the method before the list
        // or the current budget is touched.
        std::int32_t storedId = 0;
        proc.step(20, [&] {
            // The record is fetched anew at saving time, so a budget deleted while the dialog was
            // open is noticed instead of written.
            db::Recordset rs = app_.dataConnection->openRecordset(BudgetById, db::CursorType::Keyset, {budId_});
            if (budId_ == 0)
                rs.addNew();
            else if (rs.eof())
                throw std::runtime_error("Budżet został usunięty z bazy danych.");
            rs[QStringLiteral("bud_name")] = txtBudName->text();
            rs[QStringLiteral("bud_createdate")] = JetDate::fromDate(txtCreateDate->date());
            const QString memo = txtMemo->toPlainText();
            rs[QStringLiteral("bud_memo")] = db::textOrNull(memo);
            rs[QStringLiteral("bud_year")] = year;
            rs.update();
            // Read after update(), because a new budget gets its id from the database.
            storedId = std::int32_t(rs[QStringLiteral("bud_id")].toLong());
        });
        if (storedId == 0)
            return;

        if (budgetFromOpenList()) {
            // budId_ is not changed by the save, so 0 still marks a new budget here.
            proc.step(30, [&] { writeListRow(storedId, year, budId_ == 0); });
            proc.step(40, [&] { accept(); });
            saved = true;
            return;
        }
        proc.step(50, [&] { makeCurrent(storedId, year); });
        saved = true;
    });
    return saved;
}

// The new budget's row is added only now that the database holds the budget, so the
// list never shows a budget that storing failed to keep.
void frmBudgetEdit::writeListRow(std::int32_t storedId, int year, bool isNew)
{
    QTreeWidgetItem* row = isNew ? list_->addRow(storedId) : list_->selectedRow();
    if (!row)
        row = list_->rowOf(storedId);
    // The row may no longer be in the list; the budget is stored all the same, so there is just
    // nothing to show.
    if (!row)
        return;
    row->setText(ColName, txtBudName->text());
    row->setText(ColYear, QString::number(year));
    row->setText(ColCreated, txtCreateDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    row->setText(ColMemo, txtMemo->toPlainText());
    // A new budget has no entries, so its three totals are zero. An edited row keeps the totals it
    // already shows.
    if (isNew) {
        const QString zero = BudgetRules::formatTotal(Currency());
        row->setText(ColIncomes, zero);
        row->setText(ColOutlays, zero);
        row->setText(ColDifference, zero);
    }
}

void frmBudgetEdit::makeCurrent(std::int32_t storedId, int year)
{
    app_.currentBudgetName = txtBudName->text();
    app_.currentBudgetYear = year;
    if (app_.windows.setCaption)
        app_.windows.setCaption(ui::programTitle() + QStringLiteral(", - ") + app_.currentBudgetName);
    app_.currentBudgetId = storedId;
    if (app_.windows.setMenu)
        app_.windows.setMenu(true);
    // The dialog ends before openBudget(), which closes every window; no member of the dialog is
    // used after that call.
    accept();
    openBudget(app_, app_.currentBudgetId, std::int16_t(year));
}
