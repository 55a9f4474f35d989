/*
 * Runs the task view and the unit view of the entry editor with one set of methods, which branch
 * on kind_. refreshRst and refreshParSums must run before showInPar, which draws the selected
 * paragraf from the cache and proposes the remainder in the amount boxes. A pick in the chooser
 * proposes that remainder again, while a double click loads a stored row and turns editMode on. OK
 * and Delete write to the database first, then bring cache and sums into line, redraw and
 * recolour. The selected row, the paragraf's amounts, the remainder and the loaded row's amounts
 * live in the form.
 */
#include "entries/BreakdownPanel.h"

#include "classification/frmEditTask.h"
#include "classification/frmEditUnit.h"
#include "classification/frmTasks.h"
#include "classification/frmUnits.h"
#include "entries/BreakdownQueries.h"
#include "entries/frmBillEdit.h"
#include "library/AmountFormat.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/AmountBox.h"
#include "widgets/DialogParts.h"
#include "widgets/ListColumns.h"
#include "widgets/NameChooser.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace entries;

namespace {

constexpr const char* Module = "frmBillEdit.frm";
constexpr int KeyRole = Qt::UserRole;
// The chooser shows a name with its symbol; the rows of the list take the name alone.
constexpr int NameRole = Qt::UserRole + 1;

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// No item gives an empty key, which fails the test for "Z", so a double click or Delete with
// nothing selected does nothing.
QString keyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem* selectedOf(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> s = list->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

}  // namespace

// The form must already have made its amount panels, since the tab order below reaches into
// form.values. kind_ is set in the initialiser list because index() depends on it. The form is the
// QObject parent and so deletes this panel.
BreakdownPanel::BreakdownPanel(frmBillEdit& form, BreakdownKind kind, QFrame* listFrame, QFrame* inputFrame,
                               QPushButton* ok)
    : QObject(&form), confirm(ok), form_(form), kind_(kind)
{
    const bool tasks = kind == BreakdownKind::Tasks;
    list = new QTreeWidget(listFrame);
    list->setObjectName(tasks ? QStringLiteral("lstTasks") : QStringLiteral("lstUnits"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({tasks ? QStringLiteral("Zadanie") : QStringLiteral("Jednostka"),
                           tasks ? QStringLiteral("Kwota w uchwale") : QStringLiteral("Kwota"),
                           QStringLiteral("Kwota po zmianach")});
    lists::fitColumns(list, {1440, 1700, 1800}, 0);
    lists::alignAmountColumns(list, {1, 2});
    // The tree has no signal for the Delete key, so eventFilter watches for it.
    list->installEventFilter(this);
    showAll = new QCheckBox(tasks ? QStringLiteral("Pokazuj wszystkie zadania w tym paragrafie")
                                  : QStringLiteral("Pokazuj wszystkie jednostki w paragrafie"),
                            listFrame);
    showAll->setObjectName(tasks ? QStringLiteral("chkShawAllTasks") : QStringLiteral("chkShawAllUnits"));
    QPalette pal = showAll->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    showAll->setPalette(pal);
    auto* caption = new QLabel(tasks ? QStringLiteral("Zadania") : QStringLiteral("Jednostki"), listFrame);
    caption->setPalette(pal);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    showAll->setFont(bold);
    auto* column = new QVBoxLayout(listFrame);
    column->setContentsMargins(4, 0, 4, 0);
    column->addWidget(caption);
    column->addWidget(list, 1);
    column->addWidget(showAll);

    chooser = new NameChooser(inputFrame);
    chooser->setObjectName(tasks ? QStringLiteral("cboTasks") : QStringLiteral("cboUnits"));
    dictionary = new QPushButton(QStringLiteral("..."), inputFrame);
    dictionary->setObjectName(tasks ? QStringLiteral("cmdAddTask") : QStringLiteral("cmdEditUnits"));
    dictionary->setAutoDefault(false);
    dictionary->setFixedWidth(twips(450));
    // The panel's button look, with room for its three dots.
    dictionary->setStyleSheet(ok->styleSheet() + QStringLiteral(" QPushButton { padding: 3px 2px; }"));
    // The chooser and its button share the cell at row 1, column 0 of the caller's grid.
    if (auto* grid = qobject_cast<QGridLayout*>(inputFrame->layout())) {
        auto* holder = new QHBoxLayout;
        holder->setSpacing(2);
        holder->addWidget(chooser);
        holder->addWidget(dictionary);
        grid->addLayout(holder, 1, 0);
    }

    // The chooser and its button come first in the panel, before the amounts made earlier.
    AmountPanel* boxes = form.values[std::size_t(index())];
    // setTabOrder links one pair at a time, so each call starts from the widget the one before it
    // ended on.
    QWidget::setTabOrder(chooser, dictionary);
    QWidget::setTabOrder(dictionary, boxes->own());
    QWidget::setTabOrder(boxes->own(), boxes->del());
    QWidget::setTabOrder(boxes->del(), boxes->agr());
    QWidget::setTabOrder(boxes->agr(), confirm);

    // activated comes from a user's pick and not from setCurrentIndex, which is why selectItem
    // calls cbo_Click itself. It also comes when the current item is picked again, and that
    // proposes the remainder anew.
    connect(chooser, &QComboBox::activated, this, [this] { cbo_Click(); });
    connect(dictionary, &QPushButton::clicked, this, [this] { cmdDictionary_Click(); });
    connect(confirm, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(showAll, &QCheckBox::clicked, this, [this] { showInPar(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { lst_DblClick(); });
}

// Names the view, not its rows: the row keys in the list begin with "Z" for units as well.
QString BreakdownPanel::viewKey() const
{
    return kind_ == BreakdownKind::Tasks ? QStringLiteral("Z") : QStringLiteral("J");
}

// Returned by reference so that refreshRst can clear the flag in the form. Tasks and units have a
// flag each, so reopening one cache does not hide that the other is out of date.
bool& BreakdownPanel::stale()
{
    return kind_ == BreakdownKind::Tasks ? form_.reopenBreakdownRst.tasks : form_.reopenBreakdownRst.units;
}

bool BreakdownPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            // Delete is consumed here; other keys go on to the tree, which needs them for moving
            // the selection.
            lst_KeyDown(key);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void BreakdownPanel::populateCombo()
{
    errortrap::Procedure proc(Module, kind_ == BreakdownKind::Tasks ? "Sub populateTaskCombo" : "Sub populateUnitCombo");
    proc.run([&] {
        // Read before the chooser is cleared, so a failed read leaves the former items in place.
        std::vector<Choice> items;
        if (!proc.step(10, [&] {
                items = kind_ == BreakdownKind::Tasks
                            ? taskChoices(*form_.app_.dataConnection, form_.app_.currentBudgetId, form_.outlays)
                            : unitChoices(*form_.app_.dataConnection, form_.app_.currentBudgetYear);
            }))
            return;
        const QSignalBlocker quiet(chooser);
        chooser->clear();
        // Item 0 carries id 0 and stands for adding a new entry. Real tasks or units start at item
        // 1, which itemOf and cmdInsert_Click rely on.
        chooser->addItem(kind_ == BreakdownKind::Tasks ? QStringLiteral("[Dodaj nowe...]")
                                                       : QStringLiteral("[Dodaj nową...]"),
                         0);
        for (const Choice& c : items) {
            chooser->addItem(dialogs::nameWithSymbol(c.name, c.symbol), c.id);
            chooser->setItemData(chooser->count() - 1, c.name, NameRole);
        }
        // The cast holds because the constructor makes the chooser as a NameChooser, though the
        // member is declared as a QComboBox.
        static_cast<NameChooser*>(chooser)->fitToItems();
        // Nothing is chosen after a refill, so a caller that wants an item must select it by id
        // afterwards.
        chooser->setCurrentIndex(-1);
    });
}

void BreakdownPanel::refreshParSums()
{
    // No trap of its own: a failure is the caller's.
    SplitSums read = loadSplitSums(*form_.app_.dataConnection, kind_, form_.billId, form_.outlays);
    // Both members are replaced after the whole read has succeeded; if it throws, the former sums
    // and colours stay together.
    sums.assign(std::move(read.sums));
    colours = std::move(read.colours);
    form_.selRowAmounts = {};
}

void BreakdownPanel::refreshRst()
{
    errortrap::Procedure proc(Module, kind_ == BreakdownKind::Tasks ? "Sub refreshTaskRst" : "Sub refreshUnitRst");
    proc.run([&] {
        // An open cache is kept until the form marks it stale, so the positions already read
        // survive repeated calls.
        if (cache.isOpen() && !stale())
            return;
        proc.step(10, [&] {
            // The loader keeps its own copy of the scope and runs later, at the first use of each
            // position. A change of the resolution, its date or the budget therefore reaches it
            // only through a new open, that is, once the stale flag is set.
            const BreakdownScope scope{form_.billId, form_.billDate, form_.app_.currentBudgetId, form_.outlays};
            AppState& app = form_.app_;
            const BreakdownKind kind = kind_;
            cache.open([&app, kind, scope](const ParKey& p) {
                return loadBreakdown(*app.dataConnection, kind, scope, p);
            });
            // Cleared after the open, so that a failure leaves the flag set and the next call
            // tries again.
            stale() = false;
        });
    });
}

// showInPar leaves the list as it is when the selected entry row is no paragraf, so emptying it is
// a separate call. Cache and sums are not touched.
void BreakdownPanel::clearList()
{
    list->clear();
}

// The form must have set selParAmounts for the selected row beforehand, because the remainder is
// worked out from them.
void BreakdownPanel::showInPar()
{
    errortrap::Procedure proc(Module, kind_ == BreakdownKind::Tasks ? "Sub showTasksInPar" : "Sub showUnitsInPar");
    proc.run([&] {
        QTreeWidgetItem* parRow = form_.selectedRow();
        const std::optional<ParKey> p = ParKey::parse(frmBillEdit::keyOf(parRow));
        if (!p) {
            form_.selRowAmounts = {};
            return;
        }
        // The first use of a position queries the database here. This comes before the list is
        // cleared, so a failed read leaves the old rows on screen.
        const std::vector<BreakdownLine> lines =
            drawBreakdown(cache.at(*p), showAll->isChecked(), frmBillEdit::amountOf(parRow, ColAmount),
                          frmBillEdit::amountOf(parRow, ColAfter));
        list->clear();
        QList<QTreeWidgetItem*> items;
        for (const BreakdownLine& line : lines) {
            auto* item = new QTreeWidgetItem;
            item->setData(0, KeyRole, line.key);
            item->setText(0, line.text);
            if (line.kind != BreakdownLine::Kind::Spacer) {
                item->setText(1, formatListAmount(line.change));
                item->setText(2, formatListAmount(line.after));
            }
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            if (line.kind == BreakdownLine::Kind::Row && kind_ == BreakdownKind::Tasks)
                item->setToolTip(0, line.toolTip);
            if (line.kind == BreakdownLine::Kind::Total || line.kind == BreakdownLine::Kind::Difference)
                for (int c = 0; c < 3; ++c) {
                    QFont f = item->font(c);
                    f.setBold(true);
                    item->setFont(c, f);
                    if (line.kind == BreakdownLine::Kind::Difference)
                        item->setForeground(c, Red);
                }
            items << item;
        }
        list->addTopLevelItems(items);
        // Paragraf amounts of 100, 40 and 0 with 70, 40 and 0 already split put 30, 0 and 0 in the
        // boxes. Without a sum for the position the whole amounts are proposed.
        form_.selParRemainder = remainderOf(form_.selParAmounts, sums.find(*p));
        form_.values[std::size_t(index())]->setAmounts(form_.selParRemainder[0], form_.selParRemainder[1],
                                                       form_.selParRemainder[2]);
        // The boxes now hold the remainder and no longer the amounts of a loaded row.
        form_.selRowAmounts = {};
    });
}

// The search starts at 1 to pass over the item for adding, so a found index is above 0, as the
// callers test.
int BreakdownPanel::itemOf(std::int32_t id) const
{
    for (int i = 1; i < chooser->count(); ++i)
        if (chooser->itemData(i).toInt() == id)
            return i;
    return -1;
}

void BreakdownPanel::selectItem(int item)
{
    // Selecting from code runs the pick as the user's would.
    {
        const QSignalBlocker quiet(chooser);
        chooser->setCurrentIndex(item);
    }
    cbo_Click();
}

// The placeholder shows the outside name while no item is chosen, so the two must go together;
// otherwise the panel would name an entry that OK does not write to.
void BreakdownPanel::clearOutside()
{
    outside.reset();
    chooser->setPlaceholderText(QString());
}

// An item picked in the chooser stays. An outside entry is dropped, after which OK finds no id and
// writes nothing until something is picked.
void BreakdownPanel::endEdit()
{
    editMode = false;
    if (outside) {
        clearOutside();
        chooser->setCurrentIndex(-1);
    }
}

void BreakdownPanel::cbo_Click()
{
    const bool tasks = kind_ == BreakdownKind::Tasks;
    errortrap::Procedure proc(Module, tasks ? "Sub cboTasks_Click" : "Sub cboUnits_Click");
    proc.run([&] {
        // For tasks an edit ends even when nothing is chosen; for units it takes a chosen item.
        if (tasks || chooser->currentIndex() >= 0)
            editMode = false;
        if (chooser->currentIndex() < 0)
            return;
        // A pick from the list takes the place of an entry loaded from outside it.
        clearOutside();
        // Id 0 is the item for adding: the editor opens for a new record, and the chooser is then
        // refilled to include it.
        if (chooser->currentData().toInt() == 0) {
            AppState& app = form_.app_;
            proc.step(10, [&] {
                if (tasks)
                    frmEditTask::editTask(app, 0, form_.outlays, &form_);
                else
                    frmEditUnit::openForm(app, 0, &form_);
            });
            proc.step(20, [&] { populateCombo(); });
            proc.step(30, [&] {
                // If the editor saved id 57 and it now stands at item 4, item 4 is picked. With
                // lastSavedId at 0, or an id the chooser does not offer, nothing is chosen.
                if (app.lastSavedId != 0)
                    if (const int item = itemOf(app.lastSavedId); item > 0) {
                        // Reset before selectItem, which runs this method again. The inner run has
                        // a real id, so it skips the editor and goes no deeper.
                        app.lastSavedId = 0;
                        selectItem(item);
                    }
                // Also reset when no item matched, so that a later reader does not take the id for
                // its own.
                app.lastSavedId = 0;
            });
        }
        form_.selRowAmounts = {};
        form_.values[std::size_t(index())]->setAmounts(form_.selParRemainder[0], form_.selParRemainder[1],
                                                       form_.selParRemainder[2]);
    });
}

void BreakdownPanel::cmdDictionary_Click()
{
    const bool tasks = kind_ == BreakdownKind::Tasks;
    errortrap::Procedure proc(Module, tasks ? "Sub cmdAddTask_Click" : "Sub cmdEditUnits_Click");
    proc.run([&] {
        proc.step(10, [&] {
            if (tasks)
                frmTasks::openForm(form_.app_, form_.outlays, &form_);
            else
                frmUnits::showForm(form_.app_, &form_);
        });
        // The dictionary may have changed names or entries, so the outside entry is dropped and
        // the chooser refilled. Nothing is chosen afterwards.
        proc.step(20, [&] {
            clearOutside();
            populateCombo();
        });
    });
}

void BreakdownPanel::cmdInsert_Click()
{
    const bool tasks = kind_ == BreakdownKind::Tasks;
    errortrap::Procedure proc(Module, tasks ? "Sub cmdInsertTask_Click" : "Sub cmdInsertUnit_Click");
    proc.run([&] {
        std::int32_t id = 0;
        QString name;
        // Index 0 is the item for adding and is not written. The name comes from NameRole because
        // the visible text carries the symbol too, while the cache and its list want the bare
        // name.
        if (chooser->currentIndex() > 0) {
            id = chooser->currentData().toInt();
            name = chooser->currentData(NameRole).toString();
        } else if (outside && chooser->currentIndex() < 0) {
            id = outside->id;
            name = outside->name;
        }
        if (id == 0)
            return;
        QTreeWidgetItem* parRow = form_.selectedRow();
        const std::optional<ParKey> p = ParKey::parse(frmBillEdit::keyOf(parRow));
        if (!p) {
            ui::msgBox(tasks ? QStringLiteral("Aby dopisać zadanie musisz zaznaczyć paragraf")
                             : QStringLiteral("Aby dopisać jednostkę należy zaznaczyć paragraf"));
            return;
        }
        // Starts as Refused, so a write that fails inside the step is not taken for a finished one
        // and the paragraf row is not recoloured.
        Outcome outcome = Outcome::Refused;
        proc.step(10, [&] { outcome = insert(*p, id, name); });
        // An amount out of range keeps the panel as typed, an edit included.
        if (outcome == Outcome::OutOfRange)
            return;
        // Reset after insert, which reads editMode to decide whether to replace. A refusal ends
        // the edit too, and showInPar then puts the remainder back in the boxes.
        editMode = false;
        proc.step(20, [&] { showInPar(); });
        proc.step(30, [&] {
            if (outcome == Outcome::Written)
                recolour(parRow, *p);
        });
        form_.selRowAmounts = {};
        // Focus returns to the chooser, ready for the next task or unit.
        chooser->setFocus(Qt::OtherFocusReason);
    });
}

BreakdownPanel::Outcome BreakdownPanel::insert(const ParKey& p, std::int32_t id, const QString& name)
{
    const std::optional<AmountPanel::Amounts> typed = form_.values[std::size_t(index())]->amounts();
    if (!typed) {
        ui::msgBox(frmBillEdit::RangeMessage);
        return Outcome::OutOfRange;
    }
    const bool replace = editMode;
    // Copied out of the cache before the write. With no row yet, both former figures count as
    // zero.
    std::optional<Currency> formerAfter = Currency();
    Currency formerChange;
    if (const BreakdownRow* row = cache.find(p, id)) {
        formerAfter = row->after;
        formerChange = row->change.value_or(Currency());
    }
    // Keeps the question from appearing twice if storeRow calls proceed more than once.
    bool asked = false;
    const QString question =
        kind_ == BreakdownKind::Tasks
            ? QStringLiteral("Wprowadzone zadanie w tym paragrafie ma ujemną wartość po zmianie. Czy chcesz kontynuować?")
            : QStringLiteral(
                  "Wprowadzona jednostka w tym paragrafie ma ujemną wartość po zmianie. Czy chcesz kontynuować?");
    // Asked before anything is written; No writes nothing.
    auto proceed = [&](const BreakdownWrite& w) {
        // Works out the figure after changes as it would become. With 50 after changes, of which
        // 80 is from this resolution, storing 20 gives 50 - 80 + 20 = -10, so the user is asked. A
        // result without a value raises no question.
        const std::optional<Currency> now = w.after.checkedTotal();
        const std::optional<Currency> after =
            now ? Currency::checkedSum(formerAfter.value_or(Currency()) - formerChange, *now) : std::nullopt;
        if (asked || !after || after->units() >= 0)
            return true;
        asked = true;
        return ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question, {}, 1) == ui::Answer::Yes;
    };
    bool outOfRange = false;
    const std::optional<BreakdownWrite> w =
        storeRow(*form_.app_.dataConnection, kind_, p, id, form_.billId, form_.outlays,
                 EntryAmounts{typed->own, typed->del, typed->agr}, replace, proceed, &outOfRange);
    if (!w) {
        // No result has two meanings, told apart by the flag: a refusal, which ends quietly, or an
        // amount out of range, which is reported and keeps the edit open.
        if (!outOfRange)
            return Outcome::Refused;
        ui::msgBox(frmBillEdit::RangeMessage);
        return Outcome::OutOfRange;
    }
    // The cache follows once storeRow has returned the written amounts, and takes the total now
    // stored, not the amounts typed.
    cache.stored(p, id, name, *w->after.checkedTotal());
    // The sums move by the difference between stored states: replacing 80 by 20 moves them by -60,
    // where adding the typed 20 would count the entry twice.
    sums.adjust(p, EntryAmounts{w->after.own - w->before.own, w->after.del - w->before.del,
                                w->after.agr - w->before.agr});
    form_.selParRemainder = remainderOf(form_.selParAmounts, sums.find(p));
    return Outcome::Written;
}

// Goes by the cache, so the cache must be updated first. Unchanged is painted black here, which
// clears blue or red once the last row of this resolution has gone.
void BreakdownPanel::recolour(QTreeWidgetItem* parRow, const ParKey& p)
{
    if (!parRow)
        return;
    const ParColour c = colourOf(frmBillEdit::amountOf(parRow, ColAmount), breakdownSum(cache.at(p)));
    frmBillEdit::paintParRow(parRow, c == ParColour::Blue ? Blue : c == ParColour::Red ? Red : QColor(Qt::black));
}

void BreakdownPanel::lst_DblClick()
{
    const bool tasks = kind_ == BreakdownKind::Tasks;
    errortrap::Procedure proc(Module, tasks ? "Sub lstTasks_DblClick" : "Sub lstUnits_DblClick");
    proc.run([&] {
        const QTreeWidgetItem* item = selectedOf(list);
        const QString key = keyOf(item);
        const std::optional<ParKey> p = ParKey::parse(frmBillEdit::keyOf(form_.selectedRow()));
        // The total, spacer and difference lines have other keys and cannot be loaded. Past this
        // test item is not null, since a null item has an empty key.
        if (!key.startsWith(u'Z') || !p)
            return;
        const std::int32_t id = key.mid(1).toInt();
        const QString name = item->text(0);
        EntryAmounts amounts;
        // The three amounts come from the database because the cache holds one figure per row. If
        // the read fails, panel and edit mode stay as they were.
        if (!proc.step(10, [&] {
                amounts = rowAmounts(*form_.app_.dataConnection, kind_, *p, id, form_.billId, form_.outlays);
            }))
            return;
        if (const int found = itemOf(id); found > 0) {
            selectItem(found);
        } else {
            // The panel names the row's own task or unit, which OK then writes to.
            {
                const QSignalBlocker quiet(chooser);
                chooser->setCurrentIndex(-1);
            }
            outside = Outside{id, name};
            chooser->setPlaceholderText(name);
        }
        // Must follow selectItem: it runs cbo_Click, which fills the boxes with the remainder and
        // turns editMode off. Set earlier, the loaded amounts and the edit mode would both be
        // lost.
        form_.values[std::size_t(index())]->setAmounts(amounts.own, amounts.del, amounts.agr);
        form_.selRowAmounts = {amounts.own, amounts.del, amounts.agr};
        editMode = true;
    });
}

void BreakdownPanel::lst_KeyDown(int key)
{
    if (key != Qt::Key_Delete)
        return;  // HandleKeyPress has nothing to do with the others
    const bool tasks = kind_ == BreakdownKind::Tasks;
    errortrap::Procedure proc(Module, tasks ? "Sub lstTasks_KeyDown" : "Sub lstUnits_KeyDown");
    proc.run([&] {
        const QString rowKey = keyOf(selectedOf(list));
        QTreeWidgetItem* parRow = form_.selectedRow();
        const std::optional<ParKey> p = ParKey::parse(frmBillEdit::keyOf(parRow));
        if (!rowKey.startsWith(u'Z') || !p)
            return;
        if (ui::msgBox(DeleteQuestion, ui::Buttons::YesNo, ui::Icon::Question, {}, 1) != ui::Answer::Yes)
            return;
        // The key is "Z" followed by the id, so "Z57" gives 57.
        const std::int32_t id = rowKey.mid(1).toInt();
        Currency removed;
        // A failed deletion stops here, before the cache or the sums change.
        if (!proc.step(10, [&] {
                removed = deleteRows(*form_.app_.dataConnection, kind_, *p, id, form_.billId, form_.outlays);
            }))
            return;
        // The cache comes first, since both the redrawn list and the row's colour are taken from
        // it.
        proc.step(20, [&] { cache.removed(*p, id, removed); });
        // deleteRows returns one total, not the three separate amounts, so the sums are read again
        // where insert can adjust them. showInPar needs them for the new remainder.
        proc.step(30, [&] { refreshParSums(); });
        proc.step(40, [&] { showInPar(); });
        proc.step(50, [&] { recolour(parRow, *p); });
    });
}
