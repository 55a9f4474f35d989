/*
 * Fills a list with the resolutions of one budget and passes the selected one to the windows and
 * functions that edit, remove, export or send it. showForm finds or builds the window, then
 * fillList reads the rows, places the frame and selects the resolution whose id was last kept in
 * the registry. Menu commands arrive in runMenu, which stores that id, copies what it needs from
 * the row and, for most commands, unloads the list before calling a hook in app.windows. Closing
 * the window remembers its place and clears the name by which instance finds it.
 */
#include "resolutions/frmBills.h"

#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "resolutions/BillExchange.h"
#include "resolutions/frmBillPropert.h"
#include "widgets/DialogParts.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* Module = "frmBills.frm";
// Shared by the list and its MDI frame. instance compares the list's name with it, so a changed or
// cleared name hides a window from showForm.
const QString FormName = QStringLiteral("frmBills");
const QString LastOpenBillId = QStringLiteral("lastOpenBillId");
// Run on docsConnection, not dataConnection, with the resolution's id as its one parameter.
const QString DocumentOfBill = QStringLiteral("select * from bills where doc_billId=?");
// Where the last list stood in its main window's area, for the next one built there.
const char* const PlaceProperty = "wintaroBillListPlace";

// Where a row keeps its amounts (ten-thousandths), so that the totals follow a removal
// exactly, without reading the formatted texts back.
constexpr int AmountRole = Qt::UserRole + 10;

using namespace BillList;

}  // namespace

// Form_Load runs once, for a new window, and must come before fillList: it leaves the frame
// hidden, which is how fillList knows that the window still has to be placed.
frmBills* frmBills::showForm(AppState& app, QMdiArea* mdi, std::int32_t budId)
{
    frmBills* form = instance(mdi);
    if (!form) {
        form = new frmBills(app);
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (mdi) {
            QMdiSubWindow* sub = mdi->addSubWindow(
                form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            sub->setObjectName(FormName);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // The list has a fixed size, so the frame is fitted to it before Form_Load centres it
            // by its own size.
            sub->adjustSize();
        }
        form->Form_Load();
    }
    form->fillList(budId);
    return form;
}

// Both the type and the object name must match. The type alone would also find a closed list that
// still waits for its deletion, and showForm would then fill a dying window.
frmBills* frmBills::instance(QMdiArea* mdi)
{
    // An unloaded window gives up its name at once, though Qt deletes it only later.
    if (mdi) {
        for (QMdiSubWindow* sub : mdi->subWindowList())
            if (auto* form = qobject_cast<frmBills*>(sub->widget()); form && form->objectName() == FormName)
                return form;
        return nullptr;
    }
    // Without an area only top-level windows are searched, so a list that sits inside some MDI
    // area is not found this way.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<frmBills*>(w); form && form->objectName() == FormName)
            return form;
    return nullptr;
}

void frmBills::unloadForm(QMdiArea* mdi)
{
    if (frmBills* form = instance(mdi))
        form->unload();
}

frmBills::frmBills(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(FormName);
    setWindowTitle(Caption);

    lstBills = dictionary::makeReportList(this, "lstBills", headers());
    lstBills->header()->setStretchLastSection(false);
    // The amounts stay in view whatever the texts: the notes give way, then a long number.
    lists::fitColumns(lstBills, {1800, 1100, 2300, 1800, 1600, 1600, 1600}, ColMemo);
    lists::yieldingColumns(lstBills, {ColNumber});
    lists::alignAmountColumns(lstBills, {ColIncomes, ColOutlays});
    // The viewport, not the tree widget itself, receives the mouse events over the rows, so the
    // filter for the right button belongs there.
    lstBills->viewport()->installEventFilter(this);
    connect(lstBills, &QTreeWidget::itemDoubleClicked, this, [this] { lstBills_DblClick(); });

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdNew = button("cmdNew", QStringLiteral("Nowa"));
    cmdEdit = button("cmdEdit", QStringLiteral("&Edytuj"));
    cmdRemove = button("cmdRemove", QStringLiteral("Usuń "));
    cmdSendToRio = button("cmdSendToRio", QStringLiteral("&Wyślij do RIO"));
    cmdBestia = button("cmdBestia", QStringLiteral("Eksport do Besti@"));
    cmdExport = button("cmdExport", QStringLiteral("Eksport do XML"));
    cmdImport = button("cmdImport", QStringLiteral("Import z XML"));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdSendToRio, &QPushButton::clicked, this, [this] { cmdSendToRio_Click(); });
    connect(cmdBestia, &QPushButton::clicked, this, [this] { cmdBestia_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdRemove, cmdSendToRio, cmdBestia, cmdExport, cmdImport, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstBills);
    layout->addLayout(buttons);
    dictionary::applyDictionaryLook(this);
    // Taken last, because the layout and the look both change the size hint. The hint is the lower
    // limit of the width, so the row of buttons fits even where its captions need more than 12000
    // twips.
    setFixedSize(qMax(sizeHint().width(), twips(12000)), twips(6000));
}

QWidget* frmBills::frame()
{
    return dialogs::frameOf(this);
}

void frmBills::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { frame()->hide(); });
        proc.step(20, [&] { modLibrary::centerForm(frame()); });
    });
}

QString frmBills::keyOf(const QTreeWidgetItem* row)
{
    return dictionary::keyOf(row);
}

QTreeWidgetItem* frmBills::selectedRow() const
{
    return dictionary::selectedRow(lstBills);
}

QTreeWidgetItem* frmBills::rowByKey(const QString& key) const
{
    return dictionary::rowByKey(lstBills, key);
}

// The totals and separator rows give 0 because their keys are not resolution keys. Callers treat 0
// as "nothing to do", so an id must be tested before it is used.
std::int32_t frmBills::selectedBillId() const
{
    const QString key = keyOf(selectedRow());
    return isBillKey(key) ? billIdOf(key) : 0;
}

// Used both for new rows and to rewrite the totals after a removal. A separator gets its texts
// only; it carries no amounts, tooltips or amount alignment.
void frmBills::setListRow(QTreeWidgetItem* item, const Row& row)
{
    for (int c = 0; c < int(row.texts.size()); ++c)
        item->setText(c, row.texts[c]);
    if (row.kind == Row::Kind::Separator)
        return;
    for (int c : {ColNumber, ColMemo})
        item->setToolTip(c, row.texts.value(c));
    // The exact amount goes beside the formatted text: 12.50 is kept as 125000 units. rowData
    // reads these values back, so the role and the columns must stay the same in both methods.
    item->setData(ColIncomes, AmountRole, qlonglong(row.incomes.units()));
    item->setData(ColOutlays, AmountRole, qlonglong(row.outlays.units()));
    for (int c : {ColIncomes, ColOutlays})
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

QTreeWidgetItem* frmBills::addListRow(const Row& row)
{
    QTreeWidgetItem* item = dictionary::addRow(lstBills, row.key);
    setListRow(item, row);
    return item;
}

// Reverses setListRow. The kind is not stored but told from the key: a resolution key, the totals
// key, or else a separator. Amounts that were never set come back as 0.
Row frmBills::rowData(const QTreeWidgetItem* item)
{
    Row r;
    r.key = keyOf(item);
    r.kind = isBillKey(r.key) ? Row::Kind::Bill : r.key == TotalsKey ? Row::Kind::Totals : Row::Kind::Separator;
    r.incomes = Currency::fromUnits(item->data(ColIncomes, AmountRole).toLongLong());
    r.outlays = Currency::fromUnits(item->data(ColOutlays, AmountRole).toLongLong());
    for (int c = 0; c < item->columnCount(); ++c)
        r.texts << item->text(c);
    return r;
}

// Serves the first fill and each later refresh. The new rows are read before the old ones are
// cleared, and clearing deletes the old items, so no row pointer may be kept across a call.
void frmBills::fillList(std::int32_t budId)
{
    errortrap::Procedure proc(Module, "Public Sub showForm");
    proc.run([&] {
        budId_ = budId;
        std::vector<Bill> bills;
        proc.step(10, [&] { bills = readBills(*app_.dataConnection, budId); });
        proc.step(20, [&] { lstBills->clear(); });
        // A list rebuilt in place stays where the clerk left it, and one built anew stands
        // where the last one stood.
        proc.step(30, [&] {
            if (!frame()->isVisible())
                placeWindow();
        });
        proc.step(40, [&] {
            for (const Row& row : buildRows(bills))
                addListRow(row);
            // Done once after the last row is in, so that the columns are fitted to the complete
            // contents.
            lists::refit(lstBills);
        });
        // The id comes from the registry, not from the member, because runMenu often unloads this
        // window and the next list is a new object.
        proc.step(50, [&] { lastBillKey_ = keyFromLastOpenBillId(RegistryHelper().read(LastOpenBillId)); });
        proc.step(60, [&] {
            // The remembered resolution may be deleted or belong to another budget; then no row is
            // found and none is selected here.
            if (QTreeWidgetItem* row = rowByKey(lastBillKey_))
                dictionary::selectRow(row);
        });
        proc.step(70, [&] {
            validateButtons();
            // Disabled until the sending window is built.
            cmdSendToRio->setEnabled(bool(app_.windows.showSendToRio));
        });
    });
    // Shown only now, so that a new window appears already filled and in its place.
    frame()->show();
    show();
}

// Counts rows of whatever kind and ignores the selection. An enabled button therefore does not
// promise a selected resolution, and the handlers check the key themselves.
void frmBills::validateButtons()
{
    const bool rows = lstBills->topLevelItemCount() > 0;
    cmdEdit->setEnabled(rows);
    cmdRemove->setEnabled(rows);
}

void frmBills::unload()
{
    dialogs::closeChildWindow(this);
}

void frmBills::cmdClose_Click()
{
    unload();
}

// Acts on the selected row by the command's name. A command whose hook is not set matches no
// branch and does nothing, though the resolution has by then been recorded as the last opened.
void frmBills::runMenu(const QString& which)
{
    errortrap::Procedure proc(Module, "Public Sub runMenu");
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        if (!row)
            return;
        const QString key = keyOf(row);
        if (!isBillKey(key)) {
            ui::msgBox(SelectBillMessage);
            return;
        }
        lastBillKey_ = key;
        const QString number = row->text(ColNumber);
        const std::int32_t id = billIdOf(key);
        const JetDate date = JetDate::fromIso(row->text(ColDate));
        // Written before a window opens, so that the list that later comes back selects this
        // resolution again.
        proc.step(10, [&] { RegistryHelper().write(LastOpenBillId, QString::number(id)); });
        // The editors count the amounts of every resolution up to this one's own moment: the
        // stored date with its time, not the day the list shows.
        JetDate moment = date;
        // When no stored date is found, the moment stays the day read from the list.
        proc.step(15, [&] {
            if (const auto stored = storedDate(*app_.dataConnection, id))
                moment = *stored;
        });

        // The working windows replace the list: once it is unloaded only locals are used.
        AppState& app = app_;
        // Refers to the application's own state, not to this window, so the hooks can still be
        // called after unload. The number, id and dates are copies for the same reason: the row
        // goes with the list.
        const AppState::WindowHooks& open = app.windows;
        if ((which == u"incomes" || which == u"outlays") && open.showBillEdit) {
            proc.step(20, [&] { unload(); });
            // One hook serves both sides of the budget; its third argument is true for outlays and
            // false for incomes.
            proc.step(30, [&] { open.showBillEdit(id, moment, which == u"outlays", number); });
        } else if (which == u"units" && open.showUnitEntryOptions) {
            proc.step(40, [&] { unload(); });
            proc.step(50, [&] { open.showUnitEntryOptions(id, moment, number); });
        } else if (which == u"przych" && open.showPrzych) {
            proc.step(60, [&] { unload(); });
            proc.step(70, [&] { open.showPrzych(id, moment, number); });
        } else if (which == u"text" && open.openBillText) {
            // Makes sure the documents database has a record for this resolution before the text
            // window opens. A row is added only when the query finds none, so an existing document
            // is left as it is.
            proc.step(80, [&] {
                db::Recordset rs = app.docsConnection->openRecordset(DocumentOfBill, db::CursorType::Keyset, {id});
                if (rs.eof()) {
                    rs.addNew();
                    rs[QStringLiteral("doc_billId")] = id;
                    rs.update();
                }
            });
            proc.step(90, [&] { unload(); });
            // Receives the day shown in the list, unlike the entry windows above, which receive
            // the stored moment.
            proc.step(100, [&] { open.openBillText(id, number, date); });
        } else if (which == u"properties") {
            proc.step(110, [&] { cmdProperties_Click(); });
        } else if (which == u"rio" && open.showSendToRio) {
            // The list stays loaded here and is passed on to the sending window.
            proc.step(120, [&] { open.showSendToRio(this); });
        }
    });
}

void frmBills::cmdProperties_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdProperties_Click");
    // This window may be gone by the time the properties window returns. The guarded pointer turns
    // null then, and the refill, which would use members, is skipped.
    QPointer<frmBills> self(this);
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        if (!row || !isBillKey(keyOf(row)))
            return;
        proc.step(10, [&] { frmBillPropert::showForm(app_, billIdOf(keyOf(row)), row, this); });
        proc.step(20, [&] {
            if (self)
                fillList(app_.currentBudgetId);
        });
    });
}

void frmBills::cmdNew_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdNew_Click");
    QPointer<frmBills> self(this);
    proc.run([&] {
        // Id 0 and no row, since the new resolution has neither yet.
        proc.step(10, [&] { frmBillPropert::showForm(app_, 0, nullptr, this); });
        proc.step(20, [&] {
            if (self)
                fillList(app_.currentBudgetId);
        });
    });
}

void frmBills::cmdSendToRio_Click()
{
    // Goes through runMenu to get its selection check, its message and the recording of the last
    // opened resolution.
    runMenu(QStringLiteral("rio"));
}

// Goes straight to the properties, so a double click on the totals or a separator is ignored
// silently and the last opened resolution is not recorded, unlike the menu's command.
void frmBills::lstBills_DblClick()
{
    if (selectedRow())
        cmdProperties_Click();
}

void frmBills::cmdEdit_Click()
{
    // The menu hangs from the button's lower left corner. It opens whatever row is selected;
    // runMenu asks for a resolution if the row is none.
    popupBillMenu(mapToGlobal(QPoint(cmdEdit->x(), cmdEdit->y() + cmdEdit->height())));
}

void frmBills::lstBills_MouseUp(Qt::MouseButton button, const QPoint& pos)
{
    if (button != Qt::RightButton || !isBillKey(keyOf(selectedRow())))
        return;
    popupBillMenu(lstBills->viewport()->mapToGlobal(pos));
}

bool frmBills::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstBills->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        lstBills_MouseUp(e->button(), e->position().toPoint());
    }
    // The release is passed on, not consumed, so the list still handles it itself.
    return QWidget::eventFilter(watched, event);
}

// The menu belongs to a shared holder, so the states of its items are set afresh before each
// popup. Without a holder no menu appears.
void frmBills::popupBillMenu(const QPoint& globalPos)
{
    errortrap::Procedure proc(Module, "Sub popupBillMenu");
    proc.run([&] {
        frmFakeMenuForm* holder = frmFakeMenuForm::held();
        if (!holder)
            return;
        // The items whose window is not built yet cannot be chosen.
        const AppState::WindowHooks& open = app_.windows;
        const std::pair<const char*, bool> states[] = {
            {"mnu_incomes", bool(open.showBillEdit)}, {"mnu_outlays", bool(open.showBillEdit)},
            {"mnu_properties", true},                 {"mnu_przych", bool(open.showPrzych)},
            {"mnu_text", bool(open.openBillText)},    {"mnu_units", bool(open.showUnitEntryOptions)},
            {"mu_sendToRio", bool(open.showSendToRio)},
        };
        for (const auto& [name, enabled] : states)
            if (QAction* item = holder->item(QString::fromLatin1(name)))
                item->setEnabled(enabled);
        // The chosen item may unload this window while the menu is up.
        proc.step(10, [&] { holder->popup(QStringLiteral("mnu_edit_bill"), globalPos); });
    });
}

// Removes one row in place instead of refilling, so the row pointer taken before removeBill must
// still be valid after it.
void frmBills::cmdRemove_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdRemove_Click");
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        const std::int32_t id = selectedBillId();
        if (!row || id == 0)
            return;
        // The question, both deletions and the reload of the entries in memory.
        bool removed = false;
        proc.step(10, [&] { removed = removeBill(app_, id); });
        if (!removed)
            return;
        proc.step(20, [&] {
            // The totals are corrected first, because rowData still needs the removed row. With
            // 3000000 units in the totals and 1000000 in the row, 2000000 remain.
            if (QTreeWidgetItem* totals = rowByKey(TotalsKey))
                setListRow(totals, totalsWithout(rowData(totals), rowData(row)));
            // Deleting an item also takes it out of the tree, so validateButtons then counts the
            // rows that are left.
            delete row;
        });
        proc.step(30, [&] { validateButtons(); });
    });
}

void frmBills::cmdExport_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdExport_Click");
    proc.run([&] {
        if (const std::int32_t id = selectedBillId())
            proc.step(10, [&] { exportBill(app_, id, this); });
    });
}

void frmBills::cmdImport_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdImport_Click");
    QPointer<frmBills> self(this);
    proc.run([&] {
        proc.step(10, [&] {
            // The refill is handed over as a callback, guarded because this window may be closed
            // before it is called.
            importBill(app_, this, [&] {
                if (self)
                    fillList(app_.currentBudgetId);
            });
        });
    });
}

void frmBills::cmdBestia_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBestia_Click");
    proc.run([&] {
        if (const std::int32_t id = selectedBillId())
            proc.step(10, [&] { exportToBestia(app_, id); });
    });
}

void frmBills::placeWindow()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(frame());
    QMdiArea* mdi = sub ? sub->mdiArea() : nullptr;
    const QVariant place = mdi ? mdi->property(PlaceProperty) : QVariant();
    // There is no remembered place for a window outside an area, or for the first list in one.
    if (!place.isValid()) {
        modLibrary::centerForm(frame());
        return;
    }
    // Inside the area, should the main window have become smaller since.
    const QRect area = mdi->viewport()->rect();
    const QPoint at = place.toPoint();
    // In an area 1000 wide, a frame 800 wide may start from 0 to 200, so a remembered 350 becomes
    // 200. A frame wider than the area gets the range 0 to 0; without the inner max the upper
    // bound would be negative, which std::clamp does not allow.
    frame()->move(std::clamp(at.x(), 0, std::max(0, area.width() - frame()->width())),
                  std::clamp(at.y(), 0, std::max(0, area.height() - frame()->height())));
}

// A refused close changes nothing: the window keeps its name and can still be found. The place is
// taken only from a visible frame, so a hidden one does not overwrite the last useful position.
void frmBills::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (e->isAccepted()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea() && sub->isVisible())
            sub->mdiArea()->setProperty(PlaceProperty, sub->pos());
        // From here instance passes this window over, and a showForm called before Qt deletes it
        // builds a new list.
        setObjectName(QString());
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setObjectName(QString());
    }
}
