/*
 * Lists the budgets in a tree and opens, creates, edits or removes them. showForm() puts the
 * window into its frame, and Form_Load() then centres it, fills the rows and sets the buttons. A
 * row carries its budget's id as a hidden key, and the commands find their budget through the key
 * of the selected row. Opening and removing change the shared AppState and keep the main window's
 * menu and caption in step through callbacks, which may be unset and are tested before each call.
 */
#include "shell/frmOpen.h"

#include "library/AppState.h"
#include "library/OpenBudget.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "shell/BudgetRules.h"
#include "widgets/Twips.h"
#include "shell/frmBudgetEdit.h"
#include "widgets/ListColumns.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr const char* Module = "frmOpen.frm";
// The key is stored in column 0 beside the visible name, under a role of its own, so it is not
// displayed.
constexpr int KeyRole = Qt::UserRole;

// The values follow the order of the header labels and widths set in the constructor; ColumnCount
// must stay last, where it equals the number of columns, 7.
enum Column { ColName, ColYear, ColCreated, ColMemo, ColIncomes, ColOutlays, ColDifference, ColumnCount };

}  // namespace

frmOpen* frmOpen::showForm(AppState& app, QMdiArea* mdi)
{
    auto* form = new frmOpen(app);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The frame has to exist before Form_Load() runs, because that centres the parent widget when
    // there is one. Without an MDI area the form has no parent here and is centred itself.
    if (mdi) {
        QMdiSubWindow* sub = mdi->addSubWindow(form);
        sub->setObjectName(form->objectName());
        sub->resize(form->size());
    }
    form->Form_Load();
    form->show();
    return form;
}

frmOpen::frmOpen(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(Caption);

    lstBudgets = new QTreeWidget(this);
    lstBudgets->setObjectName(QStringLiteral("lstBudgets"));
    lstBudgets->setRootIsDecorated(false);
    lstBudgets->setSelectionMode(QAbstractItemView::SingleSelection);
    lstBudgets->setAllColumnsShowFocus(true);
    lstBudgets->setColumnCount(ColumnCount);
    lstBudgets->setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Rok"), QStringLiteral("Data utworzenia"),
                                 QStringLiteral("Uwagi"), QStringLiteral("Dochody"), QStringLiteral("Wydatki"),
                                 QStringLiteral("Różnica")});
    lists::fitColumns(lstBudgets, {2000, 650, 1350, 1000, 1440, 1440, 1440});
    lists::alignAmountColumns(lstBudgets, {ColIncomes, ColOutlays, ColDifference});
    // Enter on the highlighted row and a double click both open it.
    connect(lstBudgets, &QTreeWidget::itemActivated, this, [this] { lstBudgets_DblClick(); });

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdOpen = button("cmdOpen", QStringLiteral("&Otwórz"));
    cmdNew = button("cmdNew", QStringLiteral("&Nowy"));
    cmdRemove = button("cmdRemove", QStringLiteral("Usuń "));
    cmdProperties = button("cmdProperties", QStringLiteral("&Właściwości"));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));
    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdProperties, &QPushButton::clicked, this, [this] { cmdProperties_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdOpen, cmdNew, cmdRemove, cmdProperties, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstBudgets);
    layout->addLayout(buttons);
    const QMargins m = layout->contentsMargins();
    // The window is twips(9900) wide, or wider when the columns and the layout's margins need
    // more.
    resize(std::max(twips(9900), lists::widthForAllColumns(lstBudgets) + m.left() + m.right()), twips(5000));
}

// Budget 12 gets the key "B12"; dropping the first character with mid(1) gives "12" back. Reading
// and writing of keys must keep to this one-letter prefix.
QString frmOpen::keyFor(std::int32_t budgetId)
{
    return QStringLiteral("B") + QString::number(budgetId);
}

// A null row gives an empty key, so budgetIdOf() turns it into 0.
QString frmOpen::keyOf(const QTreeWidgetItem* row)
{
    return row ? row->data(0, KeyRole).toString() : QString();
}

// Text after the prefix that is not a number also yields 0, since toLong() returns 0 on failure.
std::int32_t frmOpen::budgetIdOf(const QTreeWidgetItem* row)
{
    return std::int32_t(keyOf(row).mid(1).toLong());
}

// The list allows a single selection, so the first selected item is the only one. Returns null
// when nothing is selected, which callers have to test.
QTreeWidgetItem* frmOpen::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lstBudgets->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Constructing the item with the tree as parent appends it and hands it over to the tree. Only the
// key and the alignment are set here; the caller fills in the texts.
QTreeWidgetItem* frmOpen::addRow(std::int32_t budgetId)
{
    auto* row = new QTreeWidgetItem(lstBudgets);
    row->setData(0, KeyRole, keyFor(budgetId));
    for (int c : {ColIncomes, ColOutlays, ColDifference})
        row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

// Compares whole keys, so budget 1 ("B1") is not mistaken for budget 12 ("B12"). Returns null when
// the budget has no row.
QTreeWidgetItem* frmOpen::rowOf(std::int32_t budgetId) const
{
    const QString key = keyFor(budgetId);
    for (int i = 0; i < lstBudgets->topLevelItemCount(); ++i)
        if (keyOf(lstBudgets->topLevelItem(i)) == key)
            return lstBudgets->topLevelItem(i);
    return nullptr;
}

void frmOpen::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::centerForm(parentWidget() ? parentWidget() : this); });
        proc.step(20, [&] { populateList(); });
        // Comes after the rows are filled, as the buttons depend on the row count.
        proc.step(30, [&] { validateButtons(); });
    });
}

// Only appends rows and does not clear the list first, so it expects an empty one.
void frmOpen::populateList()
{
    errortrap::Procedure proc(Module, "Sub populateList");
    proc.run([&] {
        std::vector<BudgetRules::BudgetRow> budgets;
        proc.step(10, [&] { budgets = BudgetRules::readBudgets(*app_.dataConnection); });
        for (const BudgetRules::BudgetRow& b : budgets) {
            proc.step(20, [&] {
                QTreeWidgetItem* row = addRow(b.id);
                row->setText(ColName, b.name);
                row->setText(ColYear, QString::number(b.year));
                // A budget without a creation date gets an empty cell.
                row->setText(ColCreated, b.createDate ? b.createDate->toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                      : QString());
                row->setText(ColMemo, b.memo);
                row->setText(ColIncomes, BudgetRules::formatTotal(b.incomes));
                row->setText(ColOutlays, BudgetRules::formatTotal(b.outlays));
                // Worked out from the amounts and not from the formatted texts: incomes of 500 and
                // outlays of 620 give -120 before formatting.
                row->setText(ColDifference, BudgetRules::formatTotal(b.incomes - b.outlays));
            });
        }
        proc.step(30, [&] {
            // Selects the budget whose id equals the stored text: "7" matches the row with key
            // "B7". When no row matches, nothing is selected here.
            const QString last = RegistryHelper().read(QStringLiteral("lastOpenBudgetId"));
            for (int i = 0; i < lstBudgets->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = lstBudgets->topLevelItem(i);
                if (keyOf(row).mid(1) == last) {
                    lstBudgets->setCurrentItem(row);
                    row->setSelected(true);
                    lstBudgets->scrollToItem(row);
                    break;
                }
            }
        });
    });
}

// Asks only whether there are rows, not whether one is selected. That is why the open, remove and
// properties handlers test selectedRow() themselves. New and close are not touched, as they need
// no row.
void frmOpen::validateButtons()
{
    const bool rows = lstBudgets->topLevelItemCount() > 0;
    cmdOpen->setEnabled(rows);
    cmdRemove->setEnabled(rows);
    cmdProperties->setEnabled(rows);
}

void frmOpen::lstBudgets_DblClick()
{
    if (selectedRow())
        cmdOpen_Click();
}

// Menu, name, year and caption are switched to the chosen budget before openBudget() runs. If that
// does not succeed, the former values are put back and the list stays open for another choice.
void frmOpen::cmdOpen_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOpen_Click");
    // Becomes null if the form is destroyed while the budget is being opened; the last step tests
    // it before touching any member.
    QPointer<frmOpen> self(this);
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        if (!row)
            return;
        // The texts are copied out of the row at the start, so the later steps do not depend on
        // the row still existing.
        const QString id = keyOf(row).mid(1);
        const QString name = row->text(ColName);
        const QString year = row->text(ColYear);
        const QString previousName = app_.currentBudgetName;
        const int previousYear = app_.currentBudgetYear;
        // With any set, the caption is the program title, ", - " and the budget's name; otherwise
        // it is the bare title and the menu is told that no budget is open.
        const auto showAsCurrent = [this](const QString& budgetName, bool any) {
            if (app_.windows.setMenu)
                app_.windows.setMenu(any);
            if (app_.windows.setCaption)
                app_.windows.setCaption(any ? ui::programTitle() + QStringLiteral(", - ") + budgetName : ui::programTitle());
        };
        proc.step(10, [&] {
            if (app_.windows.setMenu)
                app_.windows.setMenu(true);
        });
        proc.step(20, [&] {
            app_.currentBudgetName = name;
            app_.currentBudgetYear = year.toInt();
        });
        proc.step(30, [&] {
            if (app_.windows.setCaption)
                app_.windows.setCaption(ui::programTitle() + QStringLiteral(", - ") + name);
        });
        // Starts as false, so a step that ends before the assignment counts as not opened.
        bool opened = false;
        proc.step(40, [&] { opened = openBudget(app_, std::int32_t(id.toLong()), std::int16_t(year.toInt())); });
        if (!opened) {
            // The budget that could not be read is not the open one: the former stays.
            app_.currentBudgetName = previousName;
            app_.currentBudgetYear = previousYear;
            // A current id of 0 stands for no open budget, as forgetOpenBudget() sets it; the menu
            // and caption then go back to the state without a budget.
            showAsCurrent(previousName, app_.currentBudgetId != 0);
            return;
        }
        proc.step(50, [&] {
            if (self && isVisible())
                closeWindow();
        });
    });
}

void frmOpen::cmdNew_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdNew_Click");
    proc.run([&] {
        // There is no row behind a new budget, so 0 is passed where cmdProperties_Click() passes
        // the id of the selected row.
        proc.step(10, [&] { frmBudgetEdit::showForm(app_, 0, this, this); });
        // The dialog works on this list, and the first row added to an empty list must enable the
        // buttons.
        proc.step(20, [&] { validateButtons(); });
    });
}

void frmOpen::cmdProperties_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdProperties_Click");
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        if (!row)
            return;
        proc.step(10, [&] { frmBudgetEdit::showForm(app_, budgetIdOf(row), this, this); });
    });
}

void frmOpen::cmdRemove_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdRemove_Click");
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        if (!row)
            return;
        // Taken before the row is deleted in step 40; the comparison with the open budget further
        // down still needs it.
        const std::int32_t id = budgetIdOf(row);
        const ui::Answer answer = ui::msgBox(QStringLiteral("Czy na pewno chcesz usunąć ten budżet?"),
                                             ui::Buttons::YesNo, ui::Icon::Question, QString(), 1);
        if (answer == ui::Answer::Yes) {
            std::vector<std::int32_t> bills;
            bool removed = false;
            // Looked up by the budget's id while the budget still exists, because step 30 needs
            // the ids after it has been deleted.
            proc.step(10, [&] { bills = BudgetRules::resolutionIds(*app_.dataConnection, id); });
            // The budget goes first and its documents only once it is gone: a failure in
            // between leaves documents without a resolution, never a resolution without
            // its text.
            proc.step(20, [&] {
                BudgetRules::deleteBudget(*app_.dataConnection, id);
                // Reached only when deleteBudget() returned without throwing. Otherwise the flag
                // stays false, and the documents, the row and the open budget's state are left
                // alone.
                removed = true;
            });
            if (removed) {
                proc.step(30, [&] { BudgetRules::deleteResolutionDocuments(*app_.docsConnection, bills); });
                // Deleting an item takes it out of its tree, so the row count is right for
                // validateButtons(). The pointer must not be used after this.
                proc.step(40, [&] { delete row; });
                if (id == app_.currentBudgetId)
                    proc.step(50, [&] { forgetOpenBudget(); });
            }
        }
        proc.step(60, [&] { validateButtons(); });
    });
}

void frmOpen::forgetOpenBudget()
{
    // Raised before the windows are closed, because this list may be among them; closeEvent()
    // refuses while it is set.
    keepOpen_ = true;
    // The destructor lowers the flag on every way out, exceptions included; if it stayed raised,
    // the list could no longer be closed.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{keepOpen_};
    // The windows go first, so while they close, AppState still holds the budget they show.
    if (app_.windows.closeAllwindows)
        app_.windows.closeAllwindows();
    app_.currentBudgetId = 0;
    app_.currentBudgetName.clear();
    app_.currentBudgetYear = 0;
    app_.budArr.clear();
    if (app_.windows.setMenu)
        app_.windows.setMenu(false);
    if (app_.windows.setCaption)
        app_.windows.setCaption(ui::programTitle());
}

void frmOpen::cmdClose_Click()
{
    closeWindow();
}

// Inside an MDI area the frame is closed, otherwise the form itself. The frame asks its inner
// widget first and stays when that refuses, so closeEvent() decides in both cases.
void frmOpen::closeWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmOpen::closeEvent(QCloseEvent* e)
{
    // While the removed open budget's windows are being closed, the list itself stays.
    if (keepOpen_) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}
