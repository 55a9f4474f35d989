/*
 * Shows and edits what one resolution adds to the revenue and disbursement paragraphs, one side
 * per tab. showForm finds the open editor or builds one and runs Form_Load on it once, then open
 * fills it for the resolution asked for. The member side ties the parts together: the list query,
 * the chooser's rows and the lookup of a typed paragraph all read it, so it has to be set before
 * they run. Writes go through the przych functions, and after one refreshList reads the database
 * again instead of patching the rows. Two flags, checking_ and unloaded_, keep the focus checks
 * quiet while a message is up or the window is going away.
 */
#include "revenues/frmPrzych.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/combo/MultiColumnCombo.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "revenues/PrzychItems.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"
#include "widgets/DialogParts.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmPrzych.frm";
// One name serves the constructor, the sub-window and the search in instance, which recognises an
// open editor by it.
const QString FormName = QStringLiteral("frmPrzych");

}  // namespace

// Finds the open editor by type and object name. closeEvent empties the name, so a form already
// closed but not yet destroyed is not found and handed out again.
frmPrzych* frmPrzych::instance(QMdiArea* mdi)
{
    // Without an area there is nothing to search, so showForm then builds a new editor on each
    // call.
    if (!mdi)
        return nullptr;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* form = qobject_cast<frmPrzych*>(sub->widget()); form && form->objectName() == FormName)
            return form;
    return nullptr;
}

frmPrzych* frmPrzych::showForm(AppState& app, QMdiArea* mdi, std::int32_t id, JetDate date, const QString& number)
{
    frmPrzych* form = instance(mdi);
    if (!form) {
        form = new frmPrzych(app);
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (mdi) {
            // The flags give a title bar with a close button only, which suits a form of fixed
            // size.
            QMdiSubWindow* sub = mdi->addSubWindow(
                form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            sub->setObjectName(FormName);
            // Both the form and its sub-window are deleted on close, so a pointer returned by
            // showForm must not be kept past that.
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Runs for a new form only, after it has been placed in its sub-window, because it centres
        // the outer frame. It must come before open, which selects a tab that Form_Load adds.
        form->Form_Load();
    }
    // An editor already open is filled anew, so that no figure of the former resolution
    // stays under the new caption.
    form->open(id, date, number);
    form->frame()->show();
    form->show();
    return form;
}

frmPrzych::frmPrzych(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Edycja przychodów i rozchodów"));

    Tab = new QTabBar(this);
    Tab->setObjectName(QStringLiteral("Tab"));
    Tab->setExpanding(false);

    lst = new QTreeWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setRootIsDecorated(false);
    lst->setUniformRowHeights(true);
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    lst->setSelectionBehavior(QAbstractItemView::SelectRows);
    lst->setAllColumnsShowFocus(true);
    lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lst->setColumnCount(przych::ColumnCount);
    lst->setHeaderLabels(przych::headers());
    lst->header()->setSectionsClickable(false);
    lst->header()->setStretchLastSection(false);
    lists::fitColumns(lst, {900, 4200, 1700, 1900}, przych::ColDesc);
    lists::alignAmountColumns(lst, {przych::ColAmount, przych::ColAfterChange});
    // Key presses in the list reach lst_KeyDown through eventFilter, not through a signal.
    lst->installEventFilter(this);
    // Writes one row into its tree item. It indexes ColumnCount texts without checking, so whoever
    // builds a Row has to supply four cells, as buildRows does for paragraphs and total alike.
    auto writeItem = [this](QTreeWidgetItem* item, const przych::Row& row) {
        for (int c = 0; c < przych::ColumnCount; ++c)
            item->setText(c, row.texts[c]);
        if (row.bold) {
            QFont f = lst->font();
            f.setBold(true);
            for (int c = 0; c < przych::ColumnCount; ++c)
                item->setFont(c, f);
        }
    };
    // Needs lst with its columns already set up, so it is created after the tree and not in the
    // initialiser list.
    items_ = std::make_unique<lists::KeyedList<przych::Row>>(
        lst, QList<int>{przych::ColAmount, przych::ColAfterChange}, writeItem);

    cboParagraphs = new MultiColumnCombo(this);
    cboParagraphs->setObjectName(QStringLiteral("cboParagraphs"));
    cboParagraphs->setMaxLength(3);
    cboParagraphs->setFixedWidth(twips(975));

    txtValue_own = new QLineEdit(this);
    txtValue_own->setObjectName(QStringLiteral("txtValue_own"));
    txtValue_own->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtValue_own->setMaxLength(15);
    QFont bold = txtValue_own->font();
    bold.setBold(true);
    txtValue_own->setFont(bold);
    txtValue_own->setFixedWidth(twips(1500));
    // The amount box's focus changes are likewise seen in eventFilter, where the reason for the
    // change can be examined.
    txtValue_own->installEventFilter(this);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&OK    "));
    cmdBackToBills = button("cmdBackToBills", QStringLiteral("Powrót do uchwał "));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));

    // The two ways out are registered here, and cboParagraphs_LostFocus asks checksOnLeaving
    // before it complains, so that a clerk who is leaving is not held back by a wrong paragraph.
    for (QPushButton* leaving : {cmdBackToBills, cmdClose})
        dialogs::leavesUnchecked(leaving);
    // currentChanged also fires when code changes the tab, which is why Form_Load and open block
    // the signals around their own changes.
    connect(Tab, &QTabBar::currentChanged, this, [this] { Tab_Click(); });
    connect(cboParagraphs, &MultiColumnCombo::keyDown, this,
            [this](int key, Qt::KeyboardModifiers shift) { cboParagraphs_KeyDown(key, shift); });
    connect(cboParagraphs, &MultiColumnCombo::lostFocus, this, [this] { cboParagraphs_LostFocus(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdBackToBills, &QPushButton::clicked, this, [this] { cmdBackToBills_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("Paragraf"), this), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Kwota"), this), 0, 1);
    entry->addWidget(cboParagraphs, 1, 0);
    entry->addWidget(txtValue_own, 1, 1);
    entry->addWidget(cmdAdd, 1, 2);
    entry->setColumnStretch(3, 1);
    entry->addWidget(cmdBackToBills, 1, 4);
    entry->addWidget(cmdClose, 1, 5);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(Tab);
    layout->addWidget(lst, 1);
    layout->addLayout(entry);
    setTabOrder(cboParagraphs, txtValue_own);
    setTabOrder(txtValue_own, cmdAdd);
    look::applyBlueLook(this);
    // The size is fixed at the wider of the layout's hint and 10065 twips, so longer captions
    // widen the window instead of being cut.
    setFixedSize(qMax(sizeHint().width(), twips(10065)), twips(6420));
}

QWidget* frmPrzych::frame()
{
    return dialogs::frameOf(this);
}

void frmPrzych::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::centerForm(frame()); });
        proc.step(20, [&] {
            // The first tab added to an empty bar becomes current and emits currentChanged.
            // Unblocked, that would run Tab_Click and query the list before open has set the
            // resolution.
            const QSignalBlocker quiet(Tab);
            while (Tab->count() > 0)
                Tab->removeTab(0);
            Tab->addTab(QStringLiteral("Przychody"));
            // Tab_Click decides the side by this tab data, so captions can be reworded freely but
            // "P" and "R" have to stay.
            Tab->setTabData(0, QStringLiteral("P"));
            Tab->addTab(QStringLiteral("Rozchody"));
            Tab->setTabData(1, QStringLiteral("R"));
            Tab->setCurrentIndex(0);
            // The strip was laid out empty when the window was built.
            Tab->setMinimumHeight(qMax(Tab->sizeHint().height(), twips(315)));
        });
        proc.step(30, [&] {
            // Column 1 is the symbol, 2 the description and 3 the paragraph id, hidden by its zero
            // width. The list width of 8500 is the sum 500 + 8000 + 0.
            cboParagraphs->setColumnCount(3);
            cboParagraphs->setColumnWidth(1, 500);
            cboParagraphs->setColumnWidth(2, 8000);
            cboParagraphs->setColumnWidth(3, 0);
            cboParagraphs->setListWidth(8500);
        });
    });
}

// Resets everything that belongs to one resolution, for a new editor as well as for one already
// open. The fields come first because refreshList and populateCombo take the resolution, its date
// and the side from them.
void frmPrzych::open(std::int32_t id, JetDate date, const QString& number)
{
    errortrap::Procedure proc(Module, "Public Sub showForm");
    proc.run([&] {
        billId = id;
        billDate = date;
        billNumber = number;
        side = 0;
        currentParagraph = paragraphPrzychRecord{};
        proc.step(10, [&] {
            // Going back from the second tab would otherwise fire Tab_Click and load the list and
            // the chooser twice.
            const QSignalBlocker quiet(Tab);
            Tab->setCurrentIndex(0);
        });
        cboParagraphs->setText(QString());
        txtValue_own->clear();
        proc.step(20, [&] { refreshList(); });
        proc.step(30, [&] { populateCombo(); });
        proc.step(40, [&] {
            setWindowTitle(QStringLiteral("Edycja przychodów i rozchodów uchwały nr: ") + number
                           + QStringLiteral(", z dnia: ") + date.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        });
    });
}

QString frmPrzych::keyOf(const QTreeWidgetItem* row)
{
    return lists::KeyedList<przych::Row>::keyOf(row);
}

QTreeWidgetItem* frmPrzych::rowByKey(const QString& key) const
{
    return items_->item(key);
}

// Rebuilds the list for the current resolution and side. All amounts are read afresh, since
// another copy of the program may have written to the same paragraphs meanwhile.
void frmPrzych::refreshList()
{
    errortrap::Procedure proc(Module, "Private Sub refreshList");
    proc.run([&] {
        proc.step(10, [&] { items_->clear(); });
        // Declared outside the steps because one step fills it and the next one shows it.
        std::vector<przych::Item> items;
        proc.step(20, [&] {
            items = przych::readItems(*app_.dataConnection, billId, billDate, side, app_.currentBudgetId);
        });
        // With no items buildRows still returns the total row, so an empty resolution shows
        // "Razem" alone.
        proc.step(30, [&] {
            items_->append(przych::buildRows(items));
            lists::refit(lst);
        });
    });
}

// Fills the chooser with the paragraphs of the side shown. The number of rows matters beyond the
// drop-down: refusal takes zero rows to mean that the dictionary has nothing for this side.
void frmPrzych::populateCombo()
{
    errortrap::Procedure proc(Module, "Private Sub populateCombo");
    proc.run([&] {
        proc.step(10, [&] { cboParagraphs->clearRows(); });
        proc.step(20, [&] {
            const auto& records = app_.paragraphPrzychDict.records();
            // The loop begins at index 1, so record 0 is never offered, and a dictionary of one
            // record or none leaves the chooser empty.
            for (std::size_t i = 1; i < records.size(); ++i) {
                const paragraphPrzychRecord& r = records[i];
                // Turns the record's flag into the values used by side: an outlay gives -1 and is
                // kept on the disbursements tab, anything else gives 0 and is kept on the revenues
                // tab.
                if ((r.parp_outlay ? -1 : 0) != side)
                    continue;
                const int row = cboParagraphs->addRow(r.parp_symbol);
                cboParagraphs->setCell(row, 2, r.parp_desc);
                cboParagraphs->setCell(row, 3, QString::number(r.parp_id));
            }
        });
    });
}

void frmPrzych::Tab_Click()
{
    errortrap::Procedure proc(Module, "Private Sub Tab_Click");
    proc.run([&] {
        // Anything but "R", including the empty data of a bar with no current tab, counts as
        // revenues. The side is set before the two steps, which both filter by it.
        side = Tab->tabData(Tab->currentIndex()).toString() == u"R" ? std::int16_t(-1) : std::int16_t(0);
        proc.step(10, [&] { refreshList(); });
        proc.step(20, [&] { populateCombo(); });
    });
}

// Alt+Down opens the list, with Alt as the only modifier. Enter leaves the focus in the chooser
// and does not move on to the amount.
void frmPrzych::cboParagraphs_KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Down && shift == Qt::AltModifier)
        cboParagraphs->dropDown();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        cboParagraphs->setFocus(Qt::OtherFocusReason);
}

// The reason given is one that eventFilter does not skip, so leaving the amount box this way still
// runs its lost-focus handling.
void frmPrzych::backToChooser()
{
    cboParagraphs->setFocus(Qt::OtherFocusReason);
}

QString frmPrzych::noParagraphsOf(std::int16_t side)
{
    return QStringLiteral("Słownik nie zawiera jeszcze paragrafów ") +
           (side ? QStringLiteral("rozchodów") : QStringLiteral("przychodów")) +
           QStringLiteral(". Paragrafy dodaje się w menu „Klasyfikacja budżetowa”, "
                          "polecenie „Paragrafy przychodów i rozchodów”.");
}

// With the side's dictionary empty no typed paragraph can pass: the clerk is told where
// the paragraphs are added instead.
QString frmPrzych::refusal(const QString& usual) const
{
    // The rows are those populateCombo loaded for the side shown, so the other side may well have
    // paragraphs while this message appears.
    return cboParagraphs->rowCount() == 0 ? noParagraphsOf(side) : usual;
}

void frmPrzych::cboParagraphs_LostFocus()
{
    // Giving the focus back makes the control that had just taken it leave it again: its
    // own check waits, or two refusals would hand the focus to each other for ever.
    if (unloaded_ || checking_ || !dialogs::checksOnLeaving(cboParagraphs))
        return;
    const QString text = cboParagraphs->text();
    // An empty chooser may be left without a message; cmdAdd_Click and the amount box refuse it
    // when a paragraph is really needed.
    if (text.isEmpty() || cboParagraphs->findExact(text) > 0)
        return;
    // Stays set through the message and the move of focus, since both raise further focus events
    // that lead back to these handlers.
    checking_ = true;
    ui::msgBox(refusal(BadParagraph));
    backToChooser();
    cboParagraphs->dropDown();
    checking_ = false;
}

// Entering the amount box requires a known paragraph. The text is looked up on the current side,
// and without a match the focus goes back to the chooser.
void frmPrzych::txtValue_own_GotFocus()
{
    if (unloaded_ || checking_)
        return;
    errortrap::Procedure proc(Module, "Private Sub txtValue_own_GotFocus");
    proc.run([&] {
        proc.step(10, [&] { currentParagraph = getParPrzych(app_, cboParagraphs->text(), side); });
        // Id 0 stands for no paragraph found; przych::addAmount throws on it, so it has to be
        // stopped before a write.
        if (currentParagraph.parp_id == 0) {
            checking_ = true;
            ui::msgBox(refusal(EnterParagraph));
            backToChooser();
            checking_ = false;
        }
    });
}

void frmPrzych::txtValue_own_LostFocus()
{
    txtValue_own->setText(przych::plainAmountText(txtValue_own->text()));
}

// Checks in order that a paragraph is given, that it exists on this side and that the amount is in
// range, and only then writes. A refusal returns early with the entries kept and the focus on the
// field to correct.
void frmPrzych::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdAdd_Click");
    proc.run([&] {
        if (cboParagraphs->text().isEmpty()) {
            ui::msgBox(refusal(ChooseParagraph));
            backToChooser();
            cboParagraphs->dropDown();
            return;
        }
        // The paragraph of the chooser's text on the side shown now, not the one identified
        // when the amount box last took the focus: the text or the tab may have changed since.
        proc.step(10, [&] { currentParagraph = getParPrzych(app_, cboParagraphs->text(), side); });
        if (currentParagraph.parp_id == 0) {
            ui::msgBox(refusal(EnterParagraph));
            backToChooser();
            return;
        }
        // Zero is not refused: for a paragraph that has no row yet, addAmount then inserts one
        // with the value 0.
        const std::optional<Currency> amount = przych::typedAmount(txtValue_own->text());
        if (!amount) {
            ui::msgBox(RangeMessage);
            txtValue_own->setFocus(Qt::OtherFocusReason);
            return;
        }
        bool added = false;
        proc.step(20, [&] { added = InsertItem(currentParagraph, *amount); });
        if (!added)
            return;
        // The fields are emptied only after a successful write, so a refused amount can be
        // corrected in place. The chooser is cleared before it gets the focus, ready for the next
        // paragraph.
        proc.step(30, [&] {
            txtValue_own->clear();
            cboParagraphs->setText(QString());
            backToChooser();
        });
    });
}

// Adds to what the paragraph already holds and does not replace it: with 100 stored, an entry of
// 50 makes 150. Returns true only when addAmount has reported the write as done.
bool frmPrzych::InsertItem(const paragraphPrzychRecord& paragraph, Currency amount)
{
    errortrap::Procedure proc(Module, "Private Sub InsertItem");
    // Set only after addAmount returns, so an exception leaves it false: the caller then keeps the
    // entries and the list is not read again.
    bool added = false;
    proc.run([&] {
        bool inRange = true;  // a failed write leaves it so: the error dialog has told why
        proc.step(10, [&] {
            inRange = przych::addAmount(*app_.dataConnection, billId, paragraph.parp_id, amount);
            added = inRange;
        });
        // addAmount returned false and wrote nothing, so the list is still right and only the
        // amount needs changing.
        if (!inRange) {
            ui::msgBox(SumRangeMessage);
            txtValue_own->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (added)
            proc.step(20, [&] { refreshList(); });
    });
    return added;
}

void frmPrzych::lst_KeyDown(int key)
{
    if (key != Qt::Key_Delete)
        return;
    errortrap::Procedure proc(Module, "Private Sub lst_KeyDown");
    proc.run([&] {
        // The tree allows a single selection, so the first item is the only one.
        const QList<QTreeWidgetItem*> selected = lst->selectedItems();
        if (selected.isEmpty())
            return;
        const QString key = keyOf(selected.front());
        // The total row has the key "R" and is passed over here. A key such as "P12" goes on, and
        // parOf takes 12 from it.
        if (!przych::isParagraphKey(key))
            return;
        if (ui::msgBox(DeleteQuestion, ui::Buttons::YesNo, ui::Icon::Question, QString(), 1) != ui::Answer::Yes)
            return;
        // A list row can be the sum of several table rows of the paragraph; they are deleted
        // together, within this resolution only.
        proc.step(10, [&] { przych::deleteParagraph(*app_.dataConnection, billId, przych::parOf(key)); });
        // Reading again also brings the total and the amounts after changes into line with the
        // deletion.
        proc.step(20, [&] { refreshList(); });
    });
}

// Closes the window from the form's own buttons; a second call does nothing.
void frmPrzych::unload()
{
    if (unloaded_)
        return;
    // Set before closing, because closing moves the focus and the paragraph checks would otherwise
    // put up a message over a vanishing window.
    unloaded_ = true;
    dialogs::closeChildWindow(this);
}

void frmPrzych::cmdBackToBills_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdBackToBills_Click");
    // Taken before unload, since the form is deleted on close and the second step should not
    // depend on its members.
    AppState& app = app_;
    proc.run([&] {
        proc.step(10, [&] { unload(); });
        proc.step(20, [&] {
            // showBills is a hook that may be unset, in which case the editor just closes.
            if (app.windows.showBills)
                app.windows.showBills(app.currentBudgetId);
        });
    });
}

void frmPrzych::cmdClose_Click()
{
    unload();
}

bool frmPrzych::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lst && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Delete is consumed here so that the tree does not handle it too; other keys go on to the
        // tree as usual.
        if (key == Qt::Key_Delete) {
            lst_KeyDown(key);
            return true;
        }
    }
    // Focus events are only observed: the call at the end passes them on, and the box still does
    // its own focus handling.
    if (watched == txtValue_own && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or a menu taking the focus for a moment is no visit of the box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (event->type() == QEvent::FocusIn)
                txtValue_own_GotFocus();
            else
                txtValue_own_LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPrzych::closeEvent(QCloseEvent* e)
{
    // Also covers closing by the title bar, which does not go through unload.
    unloaded_ = true;
    QWidget::closeEvent(e);
    if (e->isAccepted()) {
        // Deletion on close is deferred, so the closed form can still be in the area's list for a
        // while. Without its name instance skips it, and showForm builds a fresh editor.
        setObjectName(QString());
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setObjectName(QString());
    }
}
