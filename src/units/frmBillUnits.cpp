/*
 * Runs the window that splits one resolution's amounts by subordinate unit. showForm hands over
 * the resolution and Form_Load then fills the unit chooser, the position choosers, the tree and
 * the cumulative amounts. The side (outlays) and the chosen unit (unitId()) are shared by loading,
 * saving and deleting, and together with the resolution they identify the stored row. A save or
 * deletion first commits to the database, next updates amounts_, and last changes tree_, whose
 * Patch items_ copies into the list widget. That order matters because the tree takes figures
 * after changes from amounts_, and because a failed store must leave both as they were.
 */
#include "units/frmBillUnits.h"

#include "classification/frmEditUnit.h"
#include "classification/frmUnits.h"
#include "library/AmountFormat.h"
#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "library/EntryStorage.h"
#include "library/modLibrary.h"
#include "platform/combo/MultiColumnCombo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/AmountBox.h"
#include "widgets/DialogParts.h"
#include "widgets/ListColumns.h"
#include "widgets/NameChooser.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace units;

namespace {

constexpr const char* Module = "frmBillUnits.frm";
// Given to the form and to its MDI sub window, and compared by instance(), so all of these have to
// use this one constant.
const QString FormName = QStringLiteral("frmBillUnits");

// The row writer passed to items_. It covers all ColumnCount columns, the hidden sort column
// included, since items_ is told to sort by ColSort.
void writeItem(QTreeWidgetItem* item, const TreeRow& row)
{
    lists::writeTexts(item, row, ColumnCount);
    lists::writeRed(item, ColAmount, row.red);
}

QLabel* boldLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The transaction of one save or deletion: rolled back unless committed, also when the
// error dialog's "leave" unwinds the procedure.
struct Transaction {
    db::Connection& data;
    // Set once beginTrans has succeeded and cleared once the transaction is committed or is about
    // to be rolled back by hand, so the destructor acts on a transaction that is still pending and
    // on no other.
    bool open = false;
    ~Transaction()
    {
        if (open)
            try {
                data.rollbackTrans();
            } catch (...) {
                // An exception leaving a destructor would end the program, so a failing rollback
                // is reported here and goes no further.
                errortrap::fsERROR(errortrap::describeCurrentException(Module, "Transaction", 0));
            }
    }
};

}  // namespace

// Finds the open window by its type and its object name. closeEvent empties that name, so a window
// that has closed but still waits for its deferred deletion is not returned.
frmBillUnits* frmBillUnits::instance(QMdiArea* mdi)
{
    if (!mdi)
        return nullptr;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* form = qobject_cast<frmBillUnits*>(sub->widget()); form && form->objectName() == FormName)
            return form;
    return nullptr;
}

frmBillUnits* frmBillUnits::showForm(AppState& app, QMdiArea* mdi, std::int32_t billId, JetDate billDate,
                                     std::int16_t ent_options, const QString& billNumber)
{
    // Opened again for a resolution while it is open: it is built afresh, so that its units,
    // tree and amounts after changes belong to the resolution named in its caption.
    if (frmBillUnits* open = instance(mdi))
        open->unload();
    ui::BusyPointer busy;
    auto* form = new frmBillUnits(app, mdi);
    // Above 0 the unit amounts are also carried into the resolution's own entry; at 0 or below,
    // saving and deleting touch the unit's row alone.
    form->entryMode = ent_options;
    form->billId = billId;
    form->billDate = billDate;
    form->billNumber = billNumber;
    form->outlays = 0;
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        QMdiSubWindow* sub = mdi->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                         Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                                         Qt::WindowCloseButtonHint);
        sub->setObjectName(FormName);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Has to follow the assignments above and addSubWindow: loading reads billId, billDate and
    // outlays, and its first step sizes and centres the frame that the sub window provides.
    form->Form_Load();
    form->setWindowTitle(QStringLiteral("Układ według jednostek, uchwała numer: ") + billNumber +
                         QStringLiteral(", z dnia: ") + billDate.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    form->frame()->show();
    return form;
}

frmBillUnits::frmBillUnits(AppState& app, QMdiArea* mdi, QWidget* parent) : QWidget(parent), app_(app), mdi_(mdi)
{
    setObjectName(FormName);
    setWindowTitle(CaptionStart);
    buildControls();
    // The chooser works on the three combos that buildControls has just made, so it cannot be
    // created earlier.
    chooser_ = std::make_unique<entries::PositionChooser>(app_, cboFunctions, cboSubFunctions, cboParagraphs, 8);
    // An empty tree stands in until populateList builds the real one, so that tree_ can be
    // dereferenced from here on.
    tree_ = std::make_unique<UnitTree>(app_, UnitTree::Scope{});
    // The look-up reads tree_ at the moment it is called rather than keeping a pointer to today's
    // tree, which lets populateList replace the tree without rebuilding items_.
    items_ = std::make_unique<lists::KeyedList<TreeRow>>(
        lstEntries, QList<int>{ColAmount, ColAfter}, writeItem, [this](const QString& key) { return tree_->row(key); },
        ColSort);
}

frmBillUnits::~frmBillUnits() = default;

QWidget* frmBillUnits::frame()
{
    return dialogs::frameOf(this);
}

void frmBillUnits::buildControls()
{
    tbTab = new QTabBar(this);
    tbTab->setObjectName(QStringLiteral("tbTab"));
    tbTab->setExpanding(false);
    // tbTab_Click decides the side by these letters and not by the tab's position, so tabs can be
    // reordered or renamed as long as their data stays.
    tbTab->setTabData(tbTab->addTab(QStringLiteral("Dochody")), QStringLiteral("D"));
    tbTab->setTabData(tbTab->addTab(QStringLiteral("Wydatki")), QStringLiteral("W"));
    tbTab->setCurrentIndex(0);

    QLabel* unitLabel = boldLabel(this, QStringLiteral("Jednostka"));
    unitLabel->setObjectName(QStringLiteral("lbl13"));
    cboUnits = new NameChooser(this, 2955 + 600);
    cboUnits->setObjectName(QStringLiteral("cboUnits"));
    cmdEditUnits = new QPushButton(QStringLiteral("..."), this);
    cmdEditUnits->setObjectName(QStringLiteral("cmdEditUnits"));
    cmdEditUnits->setFixedWidth(twips(375) + twips(150));
    chcShowAll = new QCheckBox(QStringLiteral("Pokazuj wszystkie pargrafy dla tej jednostki"), this);
    chcShowAll->setObjectName(QStringLiteral("chcShowAll"));
    QFont bold = chcShowAll->font();
    bold.setBold(true);
    chcShowAll->setFont(bold);

    lstEntries = new QTreeWidget(this);
    lstEntries->setObjectName(QStringLiteral("lstEntries"));
    lstEntries->setRootIsDecorated(false);
    lstEntries->setUniformRowHeights(true);
    lstEntries->setAllColumnsShowFocus(true);
    lstEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstEntries->setHeaderLabels(headers());
    lstEntries->header()->setSectionsMovable(false);
    lists::fitColumns(lstEntries, {700, 850, 800, 5250, 1590, 1590, 0}, ColDesc);
    lists::alignAmountColumns(lstEntries, {ColAmount, ColAfter});
    lstEntries->setColumnHidden(ColSort, true);
    // The amount columns hold the widest amount of a resolution in the bold of the parents'
    // rows, whatever the list holds when it opens.
    {
        QFont boldList = lstEntries->font();
        boldList.setBold(true);
        const int amountWidth =
            QFontMetrics(boldList).horizontalAdvance(QStringLiteral("-9 999 999 999,99")) + 4 * lstEntries->frameWidth() + 12;
        // Takes the larger of the fitted width and the measured one, so a column is widened where
        // needed but not narrowed.
        for (int c : {int(ColAmount), int(ColAfter)})
            lstEntries->setColumnWidth(c, std::max(lstEntries->columnWidth(c), amountWidth));
    }
    lstEntries->setMinimumSize(std::max(twips(11115), lists::widthForAllColumns(lstEntries)), twips(4725));
    // Two filters are needed: key presses arrive at the list itself, while mouse presses arrive at
    // its viewport. eventFilter tells them apart by the watched object.
    lstEntries->installEventFilter(this);
    lstEntries->viewport()->installEventFilter(this);
    connect(lstEntries, &QTreeWidget::itemDoubleClicked, this, [this] { lstEntries_DblClick(); });

    fraDataEntry = new QFrame(this);
    fraDataEntry->setObjectName(QStringLiteral("fraDataEntry"));
    // Made before the amount panel, which takes the button as a constructor argument.
    cmdAdd = new QPushButton(QStringLiteral("&OK    "), fraDataEntry);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    values = new AmountPanel(fraDataEntry, 0, cmdAdd);
    cboFunctions = new MultiColumnCombo(fraDataEntry);
    cboFunctions->setObjectName(QStringLiteral("cboFunctions"));
    cboSubFunctions = new MultiColumnCombo(fraDataEntry);
    cboSubFunctions->setObjectName(QStringLiteral("cboSubFunctions"));
    cboParagraphs = new MultiColumnCombo(fraDataEntry);
    cboParagraphs->setObjectName(QStringLiteral("cboParagraphs"));
    txtSufix = new QLineEdit(QStringLiteral("0"), fraDataEntry);
    txtSufix->setObjectName(QStringLiteral("txtSufix"));
    txtSufix->setMaxLength(1);
    txtSufix->installEventFilter(this);
    struct Field {
        const char* caption;
        QWidget* w;
        int width;
    };
    // The program's font is wider than the one the design was measured for: the choosers get
    // room for their button beside the symbol.
    const Field fields[] = {
        {"Dział", cboFunctions, 615 + 300},      {"Rozdział", cboSubFunctions, 855 + 300},
        {"Paragraf", cboParagraphs, 735 + 300},  {"Sufiks", txtSufix, 435 + 100},
        {"Własne", values->own(), 1500},         {"Zlecone", values->del(), 1500},
        {"Porozumienia", values->agr(), 1500},   {"Kwota łącznie", values->total(), 1500},
    };
    auto* grid = new QGridLayout(fraDataEntry);
    grid->setContentsMargins(twips(60), twips(60), twips(60), twips(60));
    int col = 0;
    for (const Field& f : fields) {
        QLabel* l = boldLabel(fraDataEntry, QString::fromUtf8(f.caption));
        if (f.w == txtSufix)
            lblSufix = l;
        // The four amount boxes have a design width of 1500 and get 200 twips more; the choosers
        // and the suffix already carry their extra in the table, e.g. 615 + 300 = 915 for the
        // dział.
        f.w->setFixedWidth(twips(f.width) + (f.width >= 1500 ? twips(200) : 0));
        grid->addWidget(l, 0, col);
        grid->addWidget(f.w, 1, col++);
    }
    grid->addWidget(cmdAdd, 1, col++);
    // The eight fields take columns 0 to 7 and the OK button column 8, so col is now 9. Stretching
    // that empty column keeps the fields together on the left.
    grid->setColumnStretch(col, 1);

    cmdBackToBills = new QPushButton(QStringLiteral("Powrót do uchwał "), this);
    cmdBackToBills->setObjectName(QStringLiteral("cmdBackToBills"));
    cmdClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    for (QPushButton* leaving : {cmdBackToBills, cmdClose})
        dialogs::leavesUnchecked(leaving);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdEditUnits, cmdAdd, cmdBackToBills, cmdClose})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(tbTab);
    top->addSpacing(twips(225));
    top->addWidget(unitLabel);
    top->addWidget(cboUnits);
    top->addWidget(cmdEditUnits);
    top->addSpacing(twips(405));
    top->addWidget(chcShowAll);
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdBackToBills);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(120), twips(60), twips(120), twips(75));
    layout->addLayout(top);
    layout->addWidget(lstEntries, 1);
    layout->addWidget(fraDataEntry);
    layout->addLayout(buttons);
    look::applyBlueLook(this);
    // The window may be narrowed now: its tabs and check box keep their whole captions.
    tbTab->setMinimumWidth(tbTab->sizeHint().width());
    chcShowAll->setMinimumWidth(chcShowAll->sizeHint().width());

    connectChoosers();
    // activated comes from the user's choice and not from setCurrentIndex, which is why code that
    // selects a unit itself has to call cboUnits_Click as well.
    connect(cboUnits, qOverload<int>(&QComboBox::activated), this, [this] { cboUnits_Click(); });
    connect(chcShowAll, &QCheckBox::clicked, this, [this] { chcShowAll_Click(); });
    // Connected after the tabs are added and the first is made current. QTabBar reports those
    // changes too, and tbTab_Click uses chooser_, which does not exist until buildControls has
    // returned.
    connect(tbTab, &QTabBar::currentChanged, this, [this] { tbTab_Click(); });
    connect(cmdEditUnits, &QPushButton::clicked, this, [this] { cmdEditUnits_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdBackToBills, &QPushButton::clicked, this, [this] { cmdBackToBills_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    setTabOrder(cboFunctions, cboSubFunctions);
    setTabOrder(cboSubFunctions, cboParagraphs);
    setTabOrder(cboParagraphs, txtSufix);
    setTabOrder(txtSufix, values->own());
    setTabOrder(values->own(), values->del());
    setTabOrder(values->del(), values->agr());
    setTabOrder(values->agr(), cmdAdd);
}

// Gives each chooser its keyboard behaviour: Alt+Down opens its list, and Enter moves the focus
// along dział, rozdział, paragraf and on to the suffix or the first amount.
void frmBillUnits::connectChoosers()
{
    // Evaluated at each key press, so it follows the current side. For incomes under the old
    // classification the suffix box is disabled and could not take the focus, hence the jump to
    // the amounts.
    auto afterParagraph = [this]() -> QWidget* {
        if (outlays == 0 && !app_.newClassification)
            return values->own();
        return txtSufix;
    };
    const std::pair<MultiColumnCombo*, std::function<QWidget*()>> order[] = {
        {cboFunctions, [this] { return static_cast<QWidget*>(cboSubFunctions); }},
        {cboSubFunctions, [this] { return static_cast<QWidget*>(cboParagraphs); }},
        {cboParagraphs, afterParagraph},
    };
    for (const auto& [combo, next] : order) {
        MultiColumnCombo* box = combo;
        // The handler outlives the local array, so it keeps its own copies of the combo pointer
        // and of the function.
        auto nextOf = next;
        connect(box, &MultiColumnCombo::keyDown, this, [box, nextOf](int key, Qt::KeyboardModifiers shift) {
            if (key == Qt::Key_Down && shift == Qt::AltModifier)
                box->dropDown();
            // The target widget is focused with the Tab reason, so the move looks to it like
            // ordinary tabbing.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                if (QWidget* w = nextOf())
                    w->setFocus(Qt::TabFocusReason);
        });
    }
    connect(cboFunctions, &MultiColumnCombo::gotFocus, this, [this] { funRowFound = false; });
    connect(cboSubFunctions, &MultiColumnCombo::gotFocus, this, [this] { subRowFound = false; });
    connect(cboFunctions, &MultiColumnCombo::lostFocus, this, [this] { cboFunctions_LostFocus(); });
    connect(cboSubFunctions, &MultiColumnCombo::lostFocus, this, [this] { cboSubFunctions_LostFocus(); });
    connect(cboParagraphs, &MultiColumnCombo::lostFocus, this, [this] { cboParagraphs_LostFocus(); });
}

void frmBillUnits::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        // The side must be settled before the steps below, because both the position choosers and
        // the tree are filled for it.
        outlays = 0;
        proc.step(10, [&] {
            frame()->adjustSize();
            modLibrary::centerForm(frame());
        });
        proc.step(20, [&] { populateUnitCombo(); });
        proc.step(30, [&] { populateCombo(); });
        // The unit combo has just been left without a choice, so this first tree is built for unit
        // 0.
        proc.step(40, [&] { populateList(); });
        // A save needs these amounts for the figures after changes, so they are loaded before the
        // window is shown and can be used.
        proc.step(50, [&] { Initialize_arrBillUntValues(); });
        proc.step(60, [&] {
            txtSufix->setText(QStringLiteral("0"));
            txtSufix->setEnabled(app_.newClassification);
        });
        // Filled, the window knows its widest unit name: it opens as wide as its contents
        // need, within the main window's area, and can be widened or maximised from there.
        proc.step(70, [&] {
            fitIntoArea();
            modLibrary::centerForm(frame());
        });
    });
}

// Resizes the frame to what the filled contents ask for, limited by the area it lies in. With no
// frame around the form, or no parent around the frame, the size is left alone.
void frmBillUnits::fitIntoArea()
{
    QWidget* f = frame();
    const QWidget* area = f->parentWidget();
    if (!area || f == this)
        return;
    // Recomputes the layout now; otherwise the size hint could still describe the window before
    // the unit names were filled in.
    layout()->activate();
    // The frame's border and title bar, measured as the difference of two sizes. A frame of 816 x
    // 640 around a form of 800 x 600 gives 16 x 40; a hint of 900 x 700 then asks for 916 x 740,
    // which an area of 1000 x 720 cuts to 916 x 720.
    const QSize decorations = f->size() - size();
    const QSize wanted = sizeHint().expandedTo(minimumSizeHint()) + decorations;
    f->resize(wanted.boundedTo(area->size()));
}

void frmBillUnits::populateUnitCombo()
{
    errortrap::Procedure proc(Module, "Sub populateUnitCombo");
    proc.run([&] {
        std::vector<UnitChoice> list;
        // Read into a local list before the combo is touched, so a failed query leaves the former
        // entries and choice in place.
        if (!proc.step(10, [&] { list = readUnits(*app_.dataConnection, app_.currentBudgetYear); }))
            return;
        const QSignalBlocker block(cboUnits);
        cboUnits->clear();
        // Entry 0 carries the id 0, which cboUnits_Click takes as the request to add a unit and
        // unitId() reports as no unit.
        cboUnits->addItem(AddUnitEntry, 0);
        for (const UnitChoice& u : list)
            cboUnits->addItem(dialogs::nameWithSymbol(u.name, u.symbol), u.id);
        static_cast<NameChooser*>(cboUnits)->fitToItems();
        // Each refill ends with nothing chosen, even if a unit was chosen before. The tree is not
        // rebuilt here, so it may go on showing the earlier unit's rows.
        cboUnits->setCurrentIndex(-1);
    });
}

void frmBillUnits::populateCombo()
{
    errortrap::Procedure proc(Module, "Sub populateCombo");
    proc.run([&] { proc.step(10, [&] { chooser_->populate(*app_.dataConnection, db::flag(outlays)); }); });
}

// Returns 0 both when nothing is chosen and when the add-a-unit entry is current; callers test for
// 0 before they write or delete anything.
std::int32_t frmBillUnits::unitId() const
{
    return cboUnits->currentIndex() < 0 ? 0 : std::int32_t(cboUnits->currentData().toLongLong());
}

void frmBillUnits::Initialize_arrBillUntValues()
{
    errortrap::Procedure proc(Module, "Sub Initialize_arrBillUntValues");
    proc.run([&] {
        // Covers every unit and both sides up to the resolution's day, so changing the unit or the
        // tab does not call for another load.
        proc.step(10, [&] { amounts_.load(*app_.dataConnection, app_.currentBudgetId, billId, billDate); });
    });
}

// ---- the tree

QString frmBillUnits::keyOf(const QTreeWidgetItem* row)
{
    return lists::KeyedList<TreeRow>::keyOf(row);
}

QTreeWidgetItem* frmBillUnits::rowByKey(const QString& key) const
{
    return items_->item(key);
}

QTreeWidgetItem* frmBillUnits::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lstEntries->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Makes the row both current and the sole selected one, which is what selectedRow() and therefore
// DeleteSelected work on. Null is accepted because callers pass the result of a key look-up
// directly.
void frmBillUnits::selectRow(QTreeWidgetItem* row)
{
    if (!row)
        return;
    lstEntries->clearSelection();
    lstEntries->setCurrentItem(row);
    row->setSelected(true);
    lstEntries->scrollToItem(row);
}

void frmBillUnits::populateList()
{
    errortrap::Procedure proc(Module, "Sub populateList");
    proc.run([&] {
        // The values are positional and must keep the order of UnitTree::Scope. The last one shows
        // the suffix for outlays in any year and for incomes under the new classification.
        UnitTree::Scope scope{app_.currentBudgetId, billId,  billDate,
                              outlays,              unitId(), chcShowAll->isChecked(),
                              outlays != 0 || app_.newClassification};
        // Filled as a separate object; the list is emptied before the old tree goes, and tree_ is
        // replaced before the append, since items_ looks rows up through tree_ and ordered() hands
        // out pointers to the tree's own rows.
        auto tree = std::make_unique<UnitTree>(app_, scope);
        items_->clear();
        proc.step(10, [&] { tree->populate(*app_.dataConnection); });
        tree_ = std::move(tree);
        items_->append(tree_->ordered());
    });
}

// ---- unit, side, show-all, buttons

void frmBillUnits::cboUnits_Click()
{
    errortrap::Procedure proc(Module, "Sub cboUnits_Click");
    proc.run([&] {
        funRowFound = false;
        subRowFound = false;
        const int index = cboUnits->currentIndex();
        if (index < 0)
            return;
        // A non-zero id is a real unit and just reloads the tree. Id 0 falls through to the dialog
        // for a new unit.
        if (cboUnits->itemData(index).toLongLong() != 0) {
            proc.step(30, [&] { populateList(); });
            return;
        }
        proc.step(10, [&] { frmEditUnit::openForm(app_, 0, this); });
        proc.step(20, [&] { populateUnitCombo(); });
        // A unit saved in the dialog becomes the chosen one. If the year's list does not contain
        // it, the loop ends without a match and no unit is chosen.
        if (app_.lastSavedId != 0) {
            // Starts at 1 to pass over the add-a-unit entry.
            for (int i = 1; i < cboUnits->count(); ++i)
                if (cboUnits->itemData(i).toLongLong() == app_.lastSavedId) {
                    cboUnits->setCurrentIndex(i);
                    // Goes one level deep: the matching entry has a non-zero id, so the nested
                    // call loads the tree and returns without opening the dialog again.
                    cboUnits_Click();
                    break;
                }
        }
        // Forgotten once used, so that a later visit to the dialog that saves nothing does not
        // select this unit again.
        app_.lastSavedId = 0;
    });
}

void frmBillUnits::chcShowAll_Click()
{
    populateList();
}

void frmBillUnits::tbTab_Click()
{
    errortrap::Procedure proc(Module, "Sub tbTab_Click");
    proc.run([&] {
        const QString key = tbTab->tabData(tbTab->currentIndex()).toString();
        if (key == u"W") {
            txtSufix->setEnabled(true);
            txtSufix->setText(QStringLiteral("0"));
            // This value goes unchanged into the keys of unit_items and of amounts_, where -1
            // marks outlays and 0 incomes.
            outlays = -1;
        } else if (key == u"D") {
            outlays = 0;
            txtSufix->setText(QStringLiteral("0"));
            // The same condition decides in populateList whether suffixes are shown and in
            // cmdAdd_Click whether the typed one counts; the three have to agree.
            txtSufix->setEnabled(app_.newClassification);
        }
        funRowFound = false;
        subRowFound = false;
        proc.step(10, [&] { populateList(); });
        // The paragrafs offered depend on the side, so they are refilled after outlays has
        // changed.
        proc.step(20, [&] { chooser_->fillParagraphs(*app_.dataConnection, db::flag(outlays)); });
    });
}

void frmBillUnits::cmdEditUnits_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEditUnits_Click");
    proc.run([&] {
        proc.step(10, [&] { frmUnits::showForm(app_, this); });
        // The refill drops the choice while the tree keeps its rows, so the user has to choose the
        // unit again before saving, deleting or fetching a row.
        proc.step(20, [&] { populateUnitCombo(); });
    });
}

void frmBillUnits::unload()
{
    // Makes a second call harmless, also when the window was closed by its title bar, because
    // closeEvent sets the same flag.
    if (unloaded_)
        return;
    unloaded_ = true;
    // Stopped before closing, since the close can take the focus out of a combo and so reach the
    // lostFocus handlers.
    chooser_->stopChecks();
    dialogs::closeChildWindow(this);
}

void frmBillUnits::cmdClose_Click()
{
    unload();
}

void frmBillUnits::cmdBackToBills_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBackToBills_Click");
    // A local reference taken while the window is open: step 20 runs after unload(), when the form
    // may no longer be relied on for its members.
    AppState& app = app_;
    proc.run([&] {
        proc.step(10, [&] { unload(); });
        proc.step(20, [&] {
            // The callback is tested first, as calling an empty std::function would throw.
            if (app.windows.showBills)
                app.windows.showBills(app.currentBudgetId);
        });
    });
}

// ---- the choosers

void frmBillUnits::cboFunctions_LostFocus()
{
    errortrap::Procedure proc(Module, "Sub cboFunctions_LostFocus");
    proc.run([&] { proc.step(10, [&] { chooser_->leaveFunction(); }); });
}

void frmBillUnits::cboSubFunctions_LostFocus()
{
    chooser_->leaveSubFunction();
}

void frmBillUnits::cboParagraphs_LostFocus()
{
    chooser_->leaveParagraph();
}

// ---- saving

void frmBillUnits::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        // Checks run from the unit through the choosers and the suffix to the amounts, and the
        // first that fails ends the save before anything is written.
        if (cboUnits->currentIndex() < 0 || unitId() == 0) {
            ui::msgBox(ChooseUnitMessage);
            cboUnits->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!chooser_->allTyped())
            return;
        const std::optional<std::int16_t> sufix =
            entries::PositionChooser::typedSufix(txtSufix, outlays != 0 || app_.newClassification);
        if (!sufix)
            return;
        const std::optional<AmountPanel::Amounts> typed = values->amounts();
        const EntryAmounts amounts = typed ? EntryAmounts{typed->own, typed->del, typed->agr} : EntryAmounts{};
        // Rejects both an amount that could not be read and three amounts whose sum has no valid
        // total. insertEntry relies on this when it dereferences checkedTotal().
        if (!typed || !amounts.checkedTotal()) {
            ui::msgBox(RangeMessage);
            return;
        }
        Position p;
        p.sufix = *sufix;
        // Completes the position with the rozdział and paragraf records whose symbols form the
        // key; a refusal ends the save.
        if (!chooser_->choose(p))
            return;
        proc.step(10, [&] { insertEntry(p, amounts); });
        proc.step(20, [&] {
            // The dział, rozdział and suffix stay as typed, so further paragrafs of the same
            // rozdział can be entered one after another.
            cboParagraphs->setText(QString());
            values->agr()->setText(QString());
            values->own()->setText(QString());
            values->del()->setText(QString());
        });
    });
}

// Writes the unit's row and, in a mode above 0, the matching change of the resolution's entry as
// one transaction. It returns true after the commit and not before; former is likewise set at that
// point, so a failed call leaves the caller's value alone.
bool frmBillUnits::storeAmounts(const Position& p, const EntryAmounts& amounts, std::optional<EntryAmounts>& former)
{
    errortrap::Procedure proc(Module, "Sub addItem");
    db::Connection& data = *app_.dataConnection;
    const UnitItemKey key{billId, unitId(), p.sub.sub_symbol, p.par.par_symbol, p.sufix, outlays};
    bool stored = false;
    bool carried = false;
    // Declared outside proc.run, so every early return from the lambda reaches its destructor or
    // the explicit rollback below.
    Transaction t{data};
    proc.run([&] {
        if (!proc.step(10, [&] {
                data.beginTrans();
                t.open = true;
            }))
            return;
        std::optional<EntryAmounts> before;
        if (!proc.step(20, [&] { before = writeUnitItem(data, key, amounts); }))
            return;
        if (entryMode > 0) {
            // The entry gets the difference, not the typed amount, because it already contains
            // what was stored before. With own at 100 and 250 typed it grows by 150; for a new row
            // the former amounts count as zero and it grows by the full 250.
            const EntryAmounts was = before.value_or(EntryAmounts{});
            const EntryAmounts change{getAddValue(amounts.own - was.own, entryMode),
                                      getAddValue(amounts.del - was.del, entryMode),
                                      getAddValue(amounts.agr - was.agr, entryMode)};
            if (addItemToDatabase(app_, p.par, p.sub, p.sufix, change, billId, outlays, billDate, false) == 0)
                return;  // the error dialog has told why
            carried = true;
        }
        // When the commit fails, t.open stays true and the transaction is rolled back.
        if (!proc.step(30, [&] { data.commitTrans(); }))
            return;
        t.open = false;
        former = before;
        stored = true;
    });
    if (!stored && carried) {
        // The entry in memory took amounts that the rollback has taken back.
        if (t.open) {
            // Cleared before the attempt, so that a rollback that throws is not tried a second
            // time by the destructor. The rollback is done here because the destructor would run
            // after updateBudArr, which has to see the restored data.
            t.open = false;
            try {
                data.rollbackTrans();
            } catch (...) {
                errortrap::fsERROR(errortrap::describeCurrentException(Module, "Sub addItem", 40));
            }
        }
        updateBudArr(app_, app_.currentBudgetId);
    }
    return stored;
}

void frmBillUnits::insertEntry(const Position& p, const EntryAmounts& amounts)
{
    const std::int32_t unit = unitId();
    const Currency total = *amounts.checkedTotal();
    std::optional<EntryAmounts> former;
    // Stored first: a store that fails leaves the tree and the amounts after changes as they were.
    if (!storeAmounts(p, amounts, former))
        return;
    // Comes before applySave, which takes the figures of newly added rows from these amounts. With
    // add false the total replaces this resolution's former amount instead of being added to it.
    amounts_.update(p.sub.sub_symbol, p.par.par_symbol, p.sufix, unit, total, outlays, false);
    items_->apply(tree_->applySave(p, total, amounts_));
    funRowFound = true;
    subRowFound = true;
    const QString key = parKey(p.sub.sub_symbol, p.par.par_symbol, p.sufix);
    // Selecting the saved row is more than display: the refusal branch below deletes whatever row
    // is selected.
    selectRow(rowByKey(key));
    cboParagraphs->setFocus(Qt::OtherFocusReason);

    // The question is asked after the save, because the figure after changes is known once the
    // tree has moved. Any answer but No keeps the amounts.
    const TreeRow* row = tree_->row(key);
    if (!row || row->after.units() >= 0)
        return;
    if (ui::msgBox(NegativeQuestion, ui::Buttons::YesNo, ui::Icon::None, {}, 1) != ui::Answer::No)
        return;
    // Nothing was stored for the position before, so undoing the save means deleting the row,
    // without asking again.
    if (!former) {
        DeleteSelected(false);
        return;
    }
    // The position had amounts of the unit before this save: they come back, in the unit's
    // row, in mode 2 in the entry, in the tree and in the amounts after changes.
    std::optional<EntryAmounts> ignored;
    // Undoes the save by an ordinary one. If 100 had been replaced by -50, the entry went down by
    // 150, and storing 100 again compares it with the stored -50 and gives the 150 back.
    if (!storeAmounts(p, *former, ignored))
        return;
    const Currency formerTotal = former->checkedTotal().value_or(Currency());
    amounts_.update(p.sub.sub_symbol, p.par.par_symbol, p.sufix, unit, formerTotal, outlays, false);
    items_->apply(tree_->applySave(p, formerTotal, amounts_));
}

// ---- deleting and the list's commands

void frmBillUnits::DeleteSelected(bool confirm)
{
    errortrap::Procedure proc(Module, "Public Sub DeleteSelected");
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        if (!row)
            return;
        const QString key = keyOf(row);
        // Keys that do not parse as a paragraf's, such as those of parent rows, yield nothing, and
        // no deletion follows.
        const std::optional<ParKey> pk = ParKey::parse(key);
        const std::int32_t unit = unitId();
        // With no unit chosen the rows shown are an earlier unit's: nothing is deleted.
        if (!pk || unit == 0) {
            lstEntries->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (confirm &&
            ui::msgBox(DeleteQuestion, ui::Buttons::YesNo, ui::Icon::None, {}, 1) != ui::Answer::Yes) {
            lstEntries->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Looked up for the current side, as the entry is changed through these records while the
        // unit's row is found by the symbols alone.
        const paragraphRecord par = getPar(app_, pk->parSymbol, db::flag(outlays));
        const subFunctionRecord sub = getSubFun(app_, pk->subSymbol);
        db::Connection& data = *app_.dataConnection;
        const UnitItemKey itemKey{billId, unit, pk->subSymbol, pk->parSymbol, pk->sufix, outlays};
        std::optional<EntryAmounts> deleted;
        bool carried = false;
        bool done = false;
        {
            // The inner block ends this object's life before the test of done below, so a pending
            // rollback is finished by the time updateBudArr refreshes the amounts in memory.
            Transaction t{data};
            // A return inside this nested run leaves the lambda and not the method; done tells the
            // code after it whether the commit was reached.
            proc.run([&] {
                if (!proc.step(10, [&] {
                        data.beginTrans();
                        t.open = true;
                    }))
                    return;
                if (!proc.step(20, [&] { deleted = deleteUnitItem(data, itemKey); }))
                    return;
                // A row shown only for other resolutions has no unit row here: the entry is
                // left alone rather than given an empty row.
                if (entryMode > 0 && deleted && par.par_id != 0 && sub.sub_id != 0) {
                    // A deletion reaches the entry as an addition of the opposite amounts: own of
                    // 120 is carried as -120.
                    const EntryAmounts negated{-deleted->own, -deleted->del, -deleted->agr};
                    if (addItemToDatabase(app_, par, sub, pk->sufix, negated, billId, outlays, billDate, false) == 0)
                        return;
                    carried = true;
                }
                if (!proc.step(30, [&] { data.commitTrans(); }))
                    return;
                t.open = false;
                done = true;
            });
        }
        if (!done) {
            if (carried)
                updateBudArr(app_, app_.currentBudgetId);
            return;
        }
        // With add true the negated total is added to the sum and this resolution's share becomes
        // 0. If 120 of a sum of 500 are deleted, -120 is passed and 380 remain; when no row was
        // stored, 0 is passed and the sum stays.
        const Currency amount = deleted ? -deleted->checkedTotal().value_or(Currency()) : Currency();
        amounts_.update(pk->subSymbol, pk->parSymbol, pk->sufix, unit, amount, outlays, true);
        const Patch patch = tree_->removeParagraph(key);
        // Removing the last paragraf can take its parents along, so the flags are cleared by the
        // first letter of each key removed: R for a rozdział row, D for a dział row.
        for (const QString& gone : patch.removed) {
            if (gone.startsWith(u'R'))
                subRowFound = false;
            if (gone.startsWith(u'D'))
                funRowFound = false;
        }
        items_->apply(patch);
        lstEntries->setFocus(Qt::OtherFocusReason);
    });
}

// Copies the selected position into the entry fields. Pressing OK with the same unit, side and
// symbols then replaces the stored amounts instead of adding a second row.
void frmBillUnits::lstEntries_DblClick()
{
    errortrap::Procedure proc(Module, "Sub lstEntries_DblClick");
    proc.run([&] {
        const QString key = keyOf(selectedRow());
        const std::optional<ParKey> pk = ParKey::parse(key);
        const std::int32_t unit = unitId();
        if (!pk || unit == 0)
            return;
        EntryAmounts a;
        if (!proc.step(10, [&] {
                // Read from the database because the tree keeps one total per row, while the boxes
                // need the own, delegated and agreement amounts apart. A position held just by
                // other resolutions comes back as zeros.
                a = readUnitItem(*app_.dataConnection,
                                 UnitItemKey{billId, unit, pk->subSymbol, pk->parSymbol, pk->sufix, outlays});
            }))
            return;
        const units::TreeRow* listed = tree_ ? tree_->row(key) : nullptr;
        // The row's own symbol is preferred as symbols may differ in length; the fallback takes
        // the three characters after the key's first one.
        cboFunctions->setText(listed ? listed->funSymbol : key.mid(1, 3));
        cboSubFunctions->setText(pk->subSymbol);
        cboParagraphs->setText(pk->parSymbol);
        txtSufix->setText(QString::number(pk->sufix));
        values->agr()->setText(formatListAmount(a.agr));
        values->del()->setText(formatListAmount(a.del));
        values->own()->setText(formatListAmount(a.own));
    });
}

bool frmBillUnits::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstEntries && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected(true);
        return true;
    }
    if (watched == lstEntries->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            // Selects the row under the pointer if there is one. The press is consumed either way,
            // so the list does not handle it a second time.
            if (QTreeWidgetItem* item = lstEntries->itemAt(me->position().toPoint()))
                selectRow(item);
            return true;
        }
    }
    if (watched == txtSufix && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Continues the Enter chain of connectChoosers, which covers the combos but not this
            // plain line edit.
            values->own()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Also reached when the window is closed without unload(), so it sets the flag and stops the
// choosers' checks itself.
void frmBillUnits::closeEvent(QCloseEvent* e)
{
    unloaded_ = true;
    chooser_->stopChecks();
    QWidget::closeEvent(e);
    if (e->isAccepted()) {
        funRowFound = false;
        subRowFound = false;
        // Deletion is deferred after the close, so the name is taken away at once; until the
        // object is gone, instance() would otherwise return a closed window.
        setObjectName(QString());
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setObjectName(QString());
    }
}
