/*
 * Builds and runs the dialog that describes one data source of the chart wizard. Form_Load takes
 * over the wizard's ticked resolution ids, then fills the budgets and the resolutions of the
 * selected budget. checkedBills holds the ticked ids across budgets, because the resolution list
 * shows one budget at a time and is rebuilt on each budget click. OK checks the name, passes the
 * fields to the wizard's AddDataSource and closes the dialog.
 */
#include "charts/frmAddDataSource.h"

#include "charts/GraphQueries.h"
#include "charts/frmGraphWizard.h"
#include "library/AppState.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmAddDataSource.frm";

}  // namespace

const QString frmAddDataSource::Caption = QStringLiteral("Dodaj źródło danych");

frmAddDataSource::frmAddDataSource(AppState& app, frmGraphWizard& wizard)
    : QDialog(&wizard, dictionary::fixedDialogFlags()), app_(app), wizard_(wizard)
{
    dictionary::setUpDialog(this, "frmAddDataSource", Caption);

    txtSrouceName = new QLineEdit(this);
    txtSrouceName->setObjectName(QStringLiteral("txtSrouceName"));
    txtSrouceName->setMaxLength(10);

    auto* kinds = new QButtonGroup(this);
    const std::array<QString, 2> kindTexts = {QStringLiteral("Pobieraj dane z uchwał"),
                                              QStringLiteral("Pobieraj dane z wykonania")};
    for (int i = 0; i < 2; ++i) {
        opt[size_t(i)] = new QRadioButton(kindTexts[size_t(i)], this);
        opt[size_t(i)]->setObjectName(QStringLiteral("opt%1").arg(i));
        kinds->addButton(opt[size_t(i)], i);
        connect(opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
    }
    opt[0]->setChecked(true);

    lstBudgets = dictionary::makeReportList(this, "lstBudgets", {QStringLiteral("Budżet"), QStringLiteral("Rok")});
    lists::fitColumns(lstBudgets, {2600, 900}, 0);
    connect(lstBudgets, &QTreeWidget::itemClicked, this, [this] { lstBudgets_ItemClick(); });

    lstBills = dictionary::makeReportList(this, "lstBills", {QStringLiteral("Numer"), QStringLiteral("Data")});
    lists::fitColumns(lstBills, {2300, 1200}, 0);
    // itemChanged is raised by code as well as by the user, for texts and for check states. The
    // column test and filling_ keep fillBills from feeding its own changes back into checkedBills.
    connect(lstBills, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        if (column == 0 && !filling_)
            lstBills_ItemCheck(row);
    });

    dtpToDate = dialogs::dateBox(this, QStringLiteral("yyyy-MM-dd"));
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    dtpToDate->setDate(Clock::today());

    cmdOK = dictionary::makeButton(this, "cmdOK", QStringLiteral("&OK    "));
    cmdOK->setDefault(true);
    cmdCancel = dictionary::makeButton(this, "cmdCancel", QStringLiteral("&Anuluj"));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Nazwa źródła danych"), this), 0, 0);
    grid->addWidget(txtSrouceName, 0, 1);
    grid->addWidget(opt[0], 1, 0, 1, 2);
    grid->addWidget(opt[1], 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Zaznacz budżety "), this), 3, 0, 1, 2);
    grid->addWidget(lstBudgets, 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Zaznacz uchwały"), this), 5, 0, 1, 2);
    grid->addWidget(lstBills, 6, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Stan bazy księgowej na dzień:"), this), 7, 0);
    grid->addWidget(dtpToDate, 7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 8, 0, 1, 2);
    setFixedSize(twips(5800), twips(7200));
}

void frmAddDataSource::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        // An empty string is handled apart because split would turn it into a list with one empty
        // entry, which would later be joined into the result. This step comes before fillBills,
        // which ticks its rows from checkedBills.
        proc.step(10, [&] { checkedBills = wizard_.strBills.isEmpty() ? QStringList() : wizard_.strBills.split(u';'); });
        // fillBudgets selects the first budget and fillBills reads that selection, so this order
        // must stay.
        proc.step(20, [&] { fillBudgets(); });
        proc.step(30, [&] { fillBills(); });
    });
}

void frmAddDataSource::fillBudgets()
{
    lstBudgets->clear();
    for (const graphs::BudgetRow& b : graphs::allBudgets(*app_.dataConnection)) {
        // The row key is a letter followed by the id, such as "B12" for budget 12; fillBills gets
        // the id from the row through idOf.
        QTreeWidgetItem* row = dictionary::addRow(lstBudgets, QStringLiteral("B") + QString::number(b.bud_id));
        row->setText(0, b.bud_name);
        row->setText(1, QString::number(b.bud_year));
    }
    // With no budget there is nothing to select: both lists stay empty.
    if (lstBudgets->topLevelItemCount() > 0)
        dictionary::selectRow(lstBudgets->topLevelItem(0));
}

void frmAddDataSource::fillBills()
{
    filling_ = true;
    lstBills->clear();
    if (QTreeWidgetItem* budget = dictionary::selectedRow(lstBudgets)) {
        const std::int32_t budgetId = dictionary::idOf(budget);
        for (const graphs::BillRow& b : graphs::billsOfBudget(*app_.dataConnection, budgetId)) {
            const QString id = QString::number(b.bl_id);
            QTreeWidgetItem* row = dictionary::addRow(lstBills, QStringLiteral("B") + id);
            row->setText(0, b.bl_number);
            row->setText(1, b.bl_date.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            // The rows are new each time, so their ticks come back from checkedBills. A resolution
            // ticked under another budget stays in that list without having a row here.
            row->setCheckState(0, checkedBills.contains(id) ? Qt::Checked : Qt::Unchecked);
        }
    }
    filling_ = false;
}

void frmAddDataSource::lstBudgets_ItemClick()
{
    errortrap::Procedure proc(Module, "Sub lstBudgets_ItemClick");
    proc.run([&] { proc.step(10, [&] { fillBills(); }); });
}

void frmAddDataSource::lstBills_ItemCheck(QTreeWidgetItem* row)
{
    // Drops the key's leading letter: "B57" gives "57", the form in which checkedBills keeps its
    // ids.
    const QString id = dictionary::keyOf(row).mid(1);
    // An id already in the list is not added twice. Unticking overwrites its slot with "-1" and
    // does not remove it, so the other ids keep their positions: unticking 7 in "5;7;9" gives
    // "5;-1;9", and ticking 7 again appends it at the end.
    const qsizetype found = checkedBills.indexOf(id);
    if (found >= 0) {
        if (row->checkState(0) != Qt::Checked)
            checkedBills[found] = QStringLiteral("-1");
        return;
    }
    if (row->checkState(0) == Qt::Checked)
        checkedBills << id;
}

void frmAddDataSource::opt_Click(int index)
{
    // Index 0 takes data from resolutions and uses both lists; index 1 takes it from execution and
    // uses the date.
    const bool plan = index == 0;
    lstBudgets->setEnabled(plan);
    lstBills->setEnabled(plan);
    dtpToDate->setEnabled(!plan);
}

void frmAddDataSource::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        const QString name = txtSrouceName->text();
        // Both name checks return before a step runs, so the dialog stays open with its input and
        // the wizard gets nothing.
        if (name.isEmpty()) {
            ui::msgBox(QStringLiteral("Proszę uzupełnić nazwę źródła danych"));
            return;
        }
        // A name equal to initStrName skips the search, so a source can keep the name it came with
        // and not clash with its own row. The comparison is exact, including case.
        if (name != initStrName) {
            for (int i = 0; i < wizard_.lstSources->topLevelItemCount(); ++i)
                if (wizard_.lstSources->topLevelItem(i)->text(0) == name) {
                    ui::msgBox(QStringLiteral("Wybrana nazwa już istnieje. Podaj inną nazwę"));
                    return;
                }
        }
        proc.step(10, [&] {
            // The ids go over as one text joined by semicolons, the same form that Form_Load
            // splits.
            wizard_.AddDataSource(name, opt[0]->isChecked(), checkedBills.join(u';'), JetDate::fromDate(dtpToDate->date()),
                                  lNew);
        });
        proc.step(20, [&] { accept(); });
    });
}

void frmAddDataSource::cmdCancel_Click()
{
    // AddDataSource is not called on this path, so changes to checkedBills do not reach the
    // wizard.
    reject();
}
