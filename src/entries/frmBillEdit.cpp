/*
 * Drives the MDI child window that edits the entries of one resolution, either its outlays or its
 * income. One entry list serves four tab views, and the side panels for tasks, units and the
 * schedule are swapped beside it and refilled from the selected row. A confirmed entry goes first
 * to the database, then through list_, which works out the changed rows, and last through items_,
 * which writes them to the tree; app_.budArr supplies the stored amounts of each entry. showForm
 * must run Form_Load after construction, because the constructor only builds the controls and
 * list_ stays null until populateList.
 */
#include "entries/frmBillEdit.h"

#include "entries/BreakdownPanel.h"
#include "entries/SchedulePanel.h"
#include "entries/EntryQueries.h"
#include "entries/PositionChooser.h"
#include "library/AppState.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "library/EntryStorage.h"
#include "platform/combo/MultiColumnCombo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/AmountBox.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"
#include "widgets/DialogParts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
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
#include <algorithm>

using namespace entries;

namespace {

constexpr const char* Module = "frmBillEdit.frm";
const QString FormName = QStringLiteral("frmBillEdit");

// Holds the entry id on column 0 of paragraph rows only. Other rows have nothing under this role,
// so tagOf reads 0 from them.
constexpr int TagRole = Qt::UserRole + 1;
// Where a row keeps its figures (ten-thousandths) beside their texts.
constexpr int AmountRole = Qt::UserRole + 10;

const QColor Background(82, 123, 173);  // #527BAD
const QString ButtonSheet = QStringLiteral(
    "QPushButton { color: white; background-color: rgb(95, 126, 186); border: 1px solid rgb(95, 126, 186);"
    " padding: 3px 12px; }"
    "QPushButton:hover { background-color: rgb(66, 119, 198); }"
    "QPushButton:disabled { color: rgb(190, 190, 190); }"
    "QPushButton:focus { border: 1px dotted white; }");

// One tab of the editor. The key becomes the tab's data and is what viewKey returns. A descWidth
// of 0 means that the view hides the description column and gives the list a fixed width;
// otherwise the list may grow with the window.
struct View {
    const char* key;
    const char* caption;
    int helpContext;
    int listWidth;
    int descWidth;
};
// The order here is the order of the tabs. The classification must stay first: Form_Load takes the
// list's width from Views[0], and initializeTab selects tab 0 without running tbTab_Click.
const View Views[] = {
    {"P", "Układ wg klasyfikacji", 900, 11600, 5300},
    {"Z", "Układ wg zadań", 1000, 6280, 0},
    {"J", "Układ wg jednostek", 1100, 6280, 0},
    {"H", "Harmonogram", 1200, 6280, 0},
};

// The list of the classification takes the window's width from its designed width up, its
// descriptions getting what the figures leave; beside a break-down it keeps its width.
void setListWidth(QTreeWidget* list, const View& v)
{
    if (v.descWidth != 0) {
        list->setMinimumWidth(twips(v.listWidth));
        // setFixedWidth in the other branch also sets the maximum, so the maximum has to be lifted
        // again when the user comes back from a narrow view. Without this the list could not grow
        // with the window.
        list->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        list->setFixedWidth(twips(v.listWidth));
    }
}

QLabel* caption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setStyleSheet(ButtonSheet);
    b->setAutoDefault(false);
    return b;
}

QFrame* frameOf(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

// The writer that items_ calls for its rows. The amounts are stored as whole units beside the
// formatted text, so amountOf gets them back exactly and never has to parse what is displayed.
void writeItem(QTreeWidgetItem* item, const EntryRow& row)
{
    lists::writeTexts(item, row, ColumnCount);
    item->setData(ColAmount, AmountRole, qlonglong(row.amount.units()));
    item->setData(ColAfter, AmountRole, qlonglong(row.after.units()));
    lists::writeRed(item, ColAmount, row.red(ColAmount));
    if (row.kind == EntryRow::Kind::Paragraph)
        item->setData(0, TagRole, row.entId);
}

}  // namespace

// Finds the open editor by type and object name together. closeEvent clears the name, so a form
// that is closed but not yet destroyed is not returned. Null means that there is no MDI area or no
// open editor.
frmBillEdit* frmBillEdit::instance(QMdiArea* mdi)
{
    if (!mdi)
        return nullptr;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* form = qobject_cast<frmBillEdit*>(sub->widget()); form && form->objectName() == FormName)
            return form;
    return nullptr;
}

frmBillEdit* frmBillEdit::showForm(AppState& app, QMdiArea* mdi, std::int32_t billId, JetDate billDate, bool outlays,
                                   const QString& billNumber)
{
    // Another resolution chosen while the editor is open: it opens afresh, so that no list,
    // caption or panel of the former one stays.
    if (frmBillEdit* open = instance(mdi))
        open->unload();
    auto* form = new frmBillEdit(app, billId, billDate, outlays, billNumber);
    // The form destroys itself on closing, as does its subwindow, so a caller must not delete the
    // returned pointer or keep it past the close. With a null mdi the form becomes a window of its
    // own.
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        QMdiSubWindow* sub = mdi->addSubWindow(form);
        sub->setObjectName(FormName);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->Form_Load();
    form->frame()->showMaximized();
    return form;
}

// outlays is kept as -1 or 0, and the code here tests it against zero. buildControls has to come
// first, since the chooser and the keyed list are handed widgets that it creates.
frmBillEdit::frmBillEdit(AppState& app, std::int32_t id, JetDate date, bool outlay, const QString& number,
                         QWidget* parent)
    : QWidget(parent), billId(id), billDate(date), outlays(outlay ? -1 : 0), billNumber(number), app_(app)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Edycja uchwały"));
    buildControls();
    chooser_ = std::make_unique<PositionChooser>(app_, cboFunctions, cboSubFunctions, cboParagraphs, 7);
    // The lookup goes through list_ at the time of the call, not at construction. It therefore
    // keeps working after populateList puts a new EntryList in place, but it must not be called
    // while list_ is still null.
    items_ = std::make_unique<lists::KeyedList<EntryRow>>(
        lstEntries, QList<int>{ColAmount, ColAfter}, writeItem, [this](const QString& key) { return list_->row(key); },
        ColSortOrder);
}

frmBillEdit::~frmBillEdit() = default;

QWidget* frmBillEdit::frame()
{
    return dialogs::frameOf(this);
}

// Builds an entry panel and its AmountPanel, stored in values under the same index: 0 for the
// classification, 1 for tasks, 2 for units. The confirm button is handed back through the
// reference. Index 0 also creates the three choosers and the suffix box as members, so that call
// must precede any code that uses them.
QFrame* frmBillEdit::makePanel(const char* name, int index, const QString& firstCaption, QPushButton*& confirm,
                               const char* confirmName)
{
    QFrame* panel = frameOf(this, name);
    confirm = button(panel, confirmName, QStringLiteral("&OK    "));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    values[std::size_t(index)] = new AmountPanel(panel, index, confirm);
    AmountPanel* boxes = values[std::size_t(index)];
    int col = 0;
    if (index == 0) {
        cboFunctions = new MultiColumnCombo(panel);
        cboFunctions->setObjectName(QStringLiteral("cboFunctions"));
        cboSubFunctions = new MultiColumnCombo(panel);
        cboSubFunctions->setObjectName(QStringLiteral("cboSubFunctions"));
        cboParagraphs = new MultiColumnCombo(panel);
        cboParagraphs->setObjectName(QStringLiteral("cboParagraphs"));
        txtSufix = new QLineEdit(QStringLiteral("0"), panel);
        txtSufix->setObjectName(QStringLiteral("txtSufix"));
        txtSufix->setMaxLength(1);
        txtSufix->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblSufix = caption(panel, QStringLiteral("Sufiks"));
        const std::pair<const char*, QWidget*> first[] = {
            {"Dział", cboFunctions}, {"Rozdział", cboSubFunctions}, {"Paragraf", cboParagraphs}};
        for (const auto& [text, w] : first) {
            grid->addWidget(caption(panel, QString::fromUtf8(text)), 0, col);
            grid->addWidget(w, 1, col++);
        }
        cboFunctions->setFixedWidth(twips(900));
        cboSubFunctions->setFixedWidth(twips(1100));
        cboParagraphs->setFixedWidth(twips(900));
        grid->addWidget(lblSufix, 0, col);
        grid->addWidget(txtSufix, 1, col++);
        txtSufix->setFixedWidth(twips(600));
    } else {
        // The task or unit chooser and its "..." go below the caption (BreakdownPanel).
        grid->addWidget(caption(panel, firstCaption), 0, col++);
    }
    const char* captions[4] = {"Własne", "Zlecone", "Porozumienia", "Kwota łącznie"};
    AmountBox* boxList[4] = {boxes->own(), boxes->del(), boxes->agr(), boxes->total()};
    for (int k = 0; k < 4; ++k) {
        grid->addWidget(caption(panel, QString::fromUtf8(captions[k])), 0, col);
        grid->addWidget(boxList[k], 1, col++);
        boxList[k]->setFixedWidth(twips(1700));
    }
    grid->addWidget(confirm, 1, col++);
    // col now points one past the confirm button, so the empty column takes the spare width and
    // the boxes stay together on the left. In panel 0 the choosers and suffix use columns 0 to 3,
    // the amounts 4 to 7 and the button 8, leaving 9 to stretch; in the other panels it is column
    // 6.
    grid->setColumnStretch(col, 1);
    if (index != 0) {
        // The limit for box k is what the paragraph still has to divide plus what the selected
        // breakdown row already holds. With 300 left and a row of 200 being edited, up to 500 may
        // be typed; with no row selected the limit is 300. It is worked out at each call, so it
        // follows the current selection.
        boxes->cap = [this](int k) {
            return selParRemainder[std::size_t(k)] + selRowAmounts[std::size_t(k)];
        };
    }
    return panel;
}

void frmBillEdit::buildControls()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Background);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font = this->font();
    // Qt uses the first of these families that it finds, so the later ones serve systems without
    // the Microsoft fonts. The font is set before the child widgets are made and measured.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8.25);
    setFont(font);

    tbTab = new QTabBar(this);
    tbTab->setObjectName(QStringLiteral("tbTab"));
    tbTab->setExpanding(false);

    lstEntries = new QTreeWidget(this);
    lstEntries->setObjectName(QStringLiteral("lstEntries"));
    lstEntries->setRootIsDecorated(false);
    lstEntries->setUniformRowHeights(true);
    lstEntries->setAllColumnsShowFocus(true);
    lstEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstEntries->setHeaderLabels(headers());
    lstEntries->header()->setStretchLastSection(false);
    lstEntries->header()->setSectionsMovable(false);
    // The widths follow the column order, the last being the sort column, which Form_Load hides.
    // The six others add up to 11250, within the 11600 of the classification view; without the
    // 5300 of the descriptions they come to 5950, within the 6280 of the other views.
    lists::fitColumns(lstEntries, {700, 850, 800, 5300, 1800, 1800, 0}, ColDesc);
    lists::alignAmountColumns(lstEntries, {ColAmount, ColAfter});
    lstEntries->installEventFilter(this);
    connect(lstEntries, &QTreeWidget::itemClicked, this, [this] { lstEntries_ItemClick(); });
    connect(lstEntries, &QTreeWidget::itemDoubleClicked, this, [this] { lstEntries_DblClick(); });

    fraDataEntry = makePanel("fraDataEntry", 0, QString(), cmdAdd, "cmdAdd");
    fraEditTasks = makePanel("fraEditTasks", 1, QStringLiteral("Zadanie"), cmdInsertTask, "cmdInsertTask");
    fraUnitsEntry = makePanel("fraUnitsEntry", 2, QStringLiteral("Jednostka"), cmdInsertUnit, "cmdInsertUnit");
    fraTasks = frameOf(this, "fraTasks");
    fraUnits = frameOf(this, "fraUnits");
    fraSchedule = frameOf(this, "fraSchedule");
    fraInsertSchedule = frameOf(this, "fraInsertSchedule");
    fraBlocker = frameOf(this, "fraBlocker");
    // Leaves only the classification's entry panel showing, which matches the tab selected at the
    // start. From then on tbTab_Click decides what is visible.
    for (QFrame* f : {fraEditTasks, fraUnitsEntry, fraTasks, fraUnits, fraSchedule, fraInsertSchedule, fraBlocker})
        f->hide();
    cmdGetScheduleFromTemplate = button(this, "cmdGetScheduleFromTemplate", QStringLiteral("Ustaw harmonogram wg wzorca"));
    cmdGetScheduleFromTemplate->hide();
    cmdBackToBills = button(this, "cmdBackToBills", QStringLiteral("Powrót do uchwał "));
    c = button(this, "c", QStringLiteral("&Zamknij"));
    for (QPushButton* leaving : {cmdBackToBills, c})
        dialogs::leavesUnchecked(leaving);

    auto* middle = new QHBoxLayout;
    middle->addWidget(lstEntries, 1);
    for (QFrame* f : {fraTasks, fraUnits, fraSchedule})
        middle->addWidget(f, 1);
    middle->addStretch(0);
    auto* bottom = new QVBoxLayout;
    for (QFrame* f : {fraDataEntry, fraEditTasks, fraUnitsEntry, fraInsertSchedule})
        bottom->addWidget(f);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGetScheduleFromTemplate);
    buttons->addWidget(cmdBackToBills);
    buttons->addWidget(c);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbTab, 0, Qt::AlignLeft);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    // These calls need the frames, panels and buttons created above. They also have to come before
    // the heights are measured, because the breakdown panels still add their choosers to the entry
    // panels.
    connectChoosers();
    buildBreakdown();
    buildSchedule();
    // The three entry panels take one height, so that going from one view to another
    // leaves the entry list its height and its rows where they stood.
    int panelHeight = 0;
    for (QFrame* f : {fraDataEntry, fraEditTasks, fraUnitsEntry}) {
        // Applies the style and font first; a size hint taken from an unpolished widget could be
        // that of another font.
        f->ensurePolished();
        panelHeight = std::max(panelHeight, f->sizeHint().height());
    }
    for (QFrame* f : {fraDataEntry, fraEditTasks, fraUnitsEntry})
        f->setMinimumHeight(panelHeight);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdBackToBills, &QPushButton::clicked, this, [this] { cmdBackToBills_Click(); });
    connect(c, &QPushButton::clicked, this, [this] { c_Click(); });
    // Reacts to the click and not to a change of the current tab, so clicking the open tab reads
    // its view again, while setting the index from code runs nothing. A click beside the tabs
    // gives index -1, which isTabEnabled refuses. The index is set before tbTab_Click because
    // viewKey reads the current tab.
    connect(tbTab, &QTabBar::tabBarClicked, this, [this](int index) {
        if (tbTab->isTabEnabled(index)) {
            tbTab->setCurrentIndex(index);
            tbTab_Click();
        }
    });

    // Tab runs through the choosers, the suffix and the three partial amounts straight to the
    // confirm button; the total box is not part of this chain.
    AmountPanel* entry = values[0];
    setTabOrder(cboFunctions, cboSubFunctions);
    setTabOrder(cboSubFunctions, cboParagraphs);
    setTabOrder(cboParagraphs, txtSufix);
    setTabOrder(txtSufix, entry->own());
    setTabOrder(entry->own(), entry->del());
    setTabOrder(entry->del(), entry->agr());
    setTabOrder(entry->agr(), cmdAdd);
    txtSufix->installEventFilter(this);
}

void frmBillEdit::connectChoosers()
{
    // The widget that gets the focus on Enter is looked up at the key press. This matters for the
    // paragraph, as nextAfterParagraph is set only in the last step of Form_Load; while it is
    // null, Enter moves nothing.
    const std::pair<MultiColumnCombo*, std::function<QWidget*()>> order[] = {
        {cboFunctions, [this] { return static_cast<QWidget*>(cboSubFunctions); }},
        {cboSubFunctions, [this] { return static_cast<QWidget*>(cboParagraphs); }},
        {cboParagraphs, [this] { return nextAfterParagraph; }},
    };
    for (const auto& [combo, next] : order) {
        // The handlers outlive both the loop and the local array, so they capture copies of the
        // pointer and the function, not references to the bindings.
        MultiColumnCombo* box = combo;
        auto nextOf = next;
        // Choosing another position ends the editing of the double-clicked entry. Code that fills
        // the choosers itself must therefore set editMode afterwards.
        connect(box, &MultiColumnCombo::changed, this, [this] { editMode = false; });
        connect(box, &MultiColumnCombo::keyDown, this, [box, nextOf](int key, Qt::KeyboardModifiers shift) {
            if (key == Qt::Key_Down && shift == Qt::AltModifier)
                box->dropDown();
            else if (key == Qt::Key_Return || key == Qt::Key_Enter)
                if (QWidget* w = nextOf())
                    w->setFocus(Qt::TabFocusReason);
        });
    }
    connect(cboFunctions, &MultiColumnCombo::lostFocus, this, [this] { cboFunctions_LostFocus(); });
    connect(cboSubFunctions, &MultiColumnCombo::lostFocus, this, [this] { cboSubFunctions_LostFocus(); });
    connect(cboParagraphs, &MultiColumnCombo::lostFocus, this, [this] { cboParagraphs_LostFocus(); });
}

void frmBillEdit::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    ui::BusyPointer busy;
    proc.run([&] {
        proc.step(10, [&] {
            const QString side = outlays ? QStringLiteral("Edycja wydatków uchwały nr ")
                                         : QStringLiteral("Edycja dochodów uchwały nr ");
            setWindowTitle(side + billNumber + QStringLiteral(", z dnia: ") +
                           billDate.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        });
        proc.step(20, [&] { setListWidth(lstEntries, Views[0]); });
        proc.step(30, [&] { populateCombo(); });
        proc.step(40, [&] { initializeTab(); });
        proc.step(50, [&] { lstEntries->setColumnHidden(ColSortOrder, true); });
        proc.step(60, [&] { populateList(); });
        proc.step(65, [&] {
            tasks->populateCombo();
            units->populateCombo();
        });
        proc.step(70, [&] {
            // The suffix is open for outlays, and for income only under the new classification.
            // populateList and cmdAdd_Click use the same condition, so the three must be changed
            // together. Where the suffix is closed, Enter in the paragraph chooser goes straight
            // to the first amount.
            const bool sufix = outlays != 0 || app_.newClassification;
            nextAfterParagraph = sufix ? static_cast<QWidget*>(txtSufix) : values[0]->own();
            txtSufix->setEnabled(sufix);
            lblSufix->setEnabled(sufix);
        });
    });
}

void frmBillEdit::initializeTab()
{
    // Removing the tabs that are there first lets the method run again without doubling them.
    while (tbTab->count() > 0)
        tbTab->removeTab(0);
    for (const View& v : Views) {
        const int i = tbTab->addTab(QString::fromUtf8(v.caption));
        tbTab->setTabData(i, QString::fromLatin1(v.key));
    }
    tbTab->setCurrentIndex(0);
    // The bar is fixed to the sum of its tabs plus a small margin, measured once the captions are
    // in place.
    int width = 0;
    for (int i = 0; i < tbTab->count(); ++i)
        width += tbTab->tabRect(i).width();
    tbTab->setFixedSize(width + twips(50), tbTab->sizeHint().height());
}

QString frmBillEdit::viewKey() const
{
    return tbTab->tabData(tbTab->currentIndex()).toString();
}

// Shows the panels of the current tab and refills them. For tasks and units the order counts: the
// sums and the breakdown are refreshed first, then shown, then the rows are coloured afresh, and
// lstEntries_ItemClick fills the side panel last. That call also clears editMode, so an edit begun
// in the classification does not survive a move to another view.
void frmBillEdit::tbTab_Click()
{
    errortrap::Procedure proc(Module, "Sub tbTab_Click");
    proc.run([&] {
        const QString key = viewKey();
        for (const View& v : Views) {
            if (key != QLatin1String(v.key))
                continue;
            lstEntries->setColumnHidden(ColDesc, v.descWidth == 0);
            // A column shown again may have to grow; hiding one changes no other width.
            if (v.descWidth != 0)
                lists::refit(lstEntries);
            const bool p = key == u"P", z = key == u"Z", j = key == u"J", h = key == u"H";
            setListWidth(lstEntries, v);
            fraDataEntry->setVisible(p);
            fraTasks->setVisible(z);
            fraEditTasks->setVisible(z);
            fraUnits->setVisible(j);
            fraUnitsEntry->setVisible(j);
            fraSchedule->setVisible(h);
            fraInsertSchedule->setVisible(h);
            fraBlocker->setVisible(!p);
            cmdGetScheduleFromTemplate->setVisible(h);
            helpContext_ = v.helpContext;
            setProperty("helpContext", v.helpContext);
            if (p) {
                uncolorPar();
            } else if (z || j) {
                // Lets the exchanged panels be laid out and painted before the data is read, which
                // could otherwise leave the former view on the screen for a while.
                QCoreApplication::processEvents();
                refreshParSumsRst(key);
                ui::BusyPointer busy;
                z ? refreshTaskRst() : refreshUnitRst();
                z ? showTasksInPar() : showUnitsInPar();
                uncolorPar();
                ColorPar();
                lstEntries_ItemClick();
                lstEntries->viewport()->update();
                if (j)
                    QCoreApplication::processEvents();
            } else if (h) {
                QCoreApplication::processEvents();
                uncolorPar();
                ColorPar();
                lstEntries->viewport()->update();
                lstEntries_ItemClick();
            }
        }
    });
}

void frmBillEdit::populateCombo()
{
    errortrap::Procedure proc(Module, "Sub populateCombo");
    proc.run([&] { proc.step(10, [&] { chooser_->populate(*app_.dataConnection, outlays); }); });
}

void frmBillEdit::cboFunctions_LostFocus()
{
    errortrap::Procedure proc(Module, "Sub cboFunctions_LostFocus");
    proc.run([&] { proc.step(10, [&] { chooser_->leaveFunction(); }); });
}

void frmBillEdit::cboSubFunctions_LostFocus()
{
    chooser_->leaveSubFunction();
}

void frmBillEdit::cboParagraphs_LostFocus()
{
    chooser_->leaveParagraph();
}

QString frmBillEdit::keyOf(const QTreeWidgetItem* row)
{
    return lists::KeyedList<EntryRow>::keyOf(row);
}

// Gives 0 for a null row and for a row without an id, as an unset role converts to 0.
std::int32_t frmBillEdit::tagOf(const QTreeWidgetItem* row)
{
    return row ? std::int32_t(row->data(0, TagRole).toLongLong()) : 0;
}

Currency frmBillEdit::amountOf(const QTreeWidgetItem* row, int column)
{
    return row ? Currency::fromUnits(row->data(column, AmountRole).toLongLong()) : Currency();
}

QTreeWidgetItem* frmBillEdit::rowByKey(const QString& key) const
{
    return items_->item(key);
}

// The list allows a single selection, so the first item is the only one. Null when nothing is
// selected, which callers have to expect.
QTreeWidgetItem* frmBillEdit::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lstEntries->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// The row must not be null. Selecting from code emits no itemClicked, so lstEntries_ItemClick does
// not run and the side panels are not refilled by this.
void frmBillEdit::selectRow(QTreeWidgetItem* row)
{
    lstEntries->clearSelection();
    lstEntries->setCurrentItem(row);
    row->setSelected(true);
    lstEntries->scrollToItem(row);
}

void frmBillEdit::populateList()
{
    errortrap::Procedure proc(Module, "Sub populateList");
    proc.run([&] {
        EntryList::Scope scope{billId, billDate, outlays, outlays != 0 || app_.newClassification};
        auto list = std::make_unique<EntryList>(app_, scope);
        proc.step(10, [&] { list->populate(*app_.dataConnection); });
        list_ = std::move(list);
        proc.step(20, [&] {
            items_->clear();
            items_->append(list_->ordered());
        });
    });
    // Gives the form an empty list if none has been set by now, because insertEntry and the lookup
    // in items_ use list_ without testing it.
    if (!list_)
        list_ = std::make_unique<EntryList>(app_, EntryList::Scope{billId, billDate, outlays, true});
}

// Each check that fails returns before anything is stored and leaves the typed values in place.
// After a store only the paragraph and the amounts are emptied; function, subfunction and suffix
// stay, ready for the next paragraph of the same group.
void frmBillEdit::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        if (!chooser_->allTyped())
            return;
        const std::optional<std::int16_t> sufix =
            entries::PositionChooser::typedSufix(txtSufix, outlays != 0 || app_.newClassification);
        if (!sufix)
            return;
        const std::optional<AmountPanel::Amounts> typed = values[0]->amounts();
        if (!typed) {
            ui::msgBox(RangeMessage);
            return;
        }
        Position p;
        p.sufix = *sufix;
        if (!chooser_->choose(p))
            return;
        bool stored = false;
        proc.step(10, [&] { stored = insertEntry(p, EntryAmounts{typed->own, typed->del, typed->agr}); });
        if (!stored)
            return;
        proc.step(20, [&] {
            cboParagraphs->setText(QString());
            values[0]->agr()->setText(QString());
            values[0]->own()->setText(QString());
            values[0]->del()->setText(QString());
        });
    });
}

// Returns false when nothing was stored, so that the caller keeps the typed values. It returns
// true once the entry has been stored, even if the user then declines the negative figure and the
// entry is taken back.
bool frmBillEdit::insertEntry(const Position& p, const EntryAmounts& amounts)
{
    const QString pKey = parKey(p.sub.sub_symbol, p.par.par_symbol, p.sufix);
    const EntryRow* existing = list_->row(pKey);
    const bool parFound = existing != nullptr;
    // Stays at zero for a position without an entry. For an existing one it holds the amounts from
    // before the store, needed both to work out the change and to restore the entry if the user
    // answers No.
    EntryAmounts former;
    if (existing)
        if (const budArrEntry* e = app_.budArr.find(existing->entId))
            former = {e->ent_value_own, e->ent_value_del, e->ent_value_agr};
    const std::optional<Currency> change = list_->changeOf(p, amounts, editMode, former);
    if (!change) {
        ui::msgBox(RangeMessage);
        return false;
    }
    // The entry is stored first: a store that fails leaves the list as it was.
    const std::int32_t entId =
        addItemToDatabase(app_, p.par, p.sub, p.sufix, amounts, billId, outlays, billDate, editMode);
    if (entId == 0)
        return false;  // the error dialog has told why
    // The list's rows are updated before the lookup, since a new position has no row until then.
    // The row is selected because DeleteSelected, called further down, works on the selection.
    items_->apply(list_->applyConfirmation(p, *change, entId));
    QTreeWidgetItem* row = rowByKey(pKey);
    selectRow(row);
    cboParagraphs->setFocus(Qt::OtherFocusReason);

    if (amountOf(row, ColAfter).units() >= 0)
        return true;
    // Only the answer No takes the entry back. A remaining figure of exactly zero raises no
    // question.
    if (ui::msgBox(NegativeQuestion, ui::Buttons::YesNo, ui::Icon::Question, {}, 0) != ui::Answer::No)
        return true;
    // A position that was new is removed altogether. Passing false skips the general question, but
    // the one about an existing breakdown can still appear. For a position that was there before,
    // a change of 200 is undone below by shifting the rows by -200, and only if the former amounts
    // were stored.
    if (!parFound) {
        DeleteSelected(false);
        return true;
    }
    // The position had an entry before: it gets back its former amounts, and its rows their
    // former figures; the entry and its breakdown stay.
    if (addItemToDatabase(app_, p.par, p.sub, p.sufix, former, billId, outlays, billDate, true) != 0)
        items_->apply(list_->shift(pKey, -*change));
    return true;
}

// Deletes the entry of the selected row. A row whose key does not parse as a paragraph key is left
// alone. The breakdown is counted before the deletion, so that the user can still decline when
// there is something to lose; every refusal or failed statement returns before the list is
// touched.
void frmBillEdit::DeleteSelected(bool confirm)
{
    errortrap::Procedure proc(Module, "Public Sub DeleteSelected");
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        const QString key = keyOf(row);
        const std::optional<ParKey> position = ParKey::parse(key);
        if (!row || !position) {
            lstEntries->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (confirm &&
            ui::msgBox(DeleteQuestion, ui::Buttons::YesNo, ui::Icon::Question, {}, 1) != ui::Answer::Yes) {
            lstEntries->setFocus(Qt::OtherFocusReason);
            return;
        }
        Breakdown breakdown;
        if (!proc.step(10, [&] { breakdown = countBreakdown(*app_.dataConnection, *position, billId, outlays); }))
            return;
        if (const QString question = breakdownQuestion(breakdown); !question.isEmpty())
            if (ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question, {}, 1) != ui::Answer::Yes)
                return;
        // Read while the row still exists: applying removeParagraph takes it out of the tree, and
        // the last step still needs the id.
        const std::int32_t entId = tagOf(row);
        // All three statements or none: a failure leaves the entry, its breakdown and the list.
        if (!proc.step(20, [&] { deleteEntry(*app_.dataConnection, entId, *position, billId, outlays); }))
            return;
        // The deletion takes the entry's breakdown with it, so both the tasks and the units are
        // flagged, whichever view is open.
        reopenBreakdownRst.tasks = true;
        reopenBreakdownRst.units = true;
        proc.step(30, [&] { items_->apply(list_->removeParagraph(key)); });
        // The entry is not taken out of budArr; its amounts are set to zero, so a later lookup by
        // this id does not bring back the deleted figures.
        proc.step(40, [&] { app_.budArr.zeroAmounts(entId); });
        lstEntries->setFocus(Qt::OtherFocusReason);
    });
}

// Brings everything that depends on the selected row into line with it: any edit in progress ends,
// the paragraph's amounts are taken from budArr, and the panel of the current view is filled. Keys
// of paragraph rows begin with P; for other rows the amounts and the panels are emptied. In the
// classification view there is no side panel to fill.
void frmBillEdit::lstEntries_ItemClick()
{
    errortrap::Procedure proc(Module, "Sub lstEntries_ItemClick");
    proc.run([&] {
        editMode = false;
        tasks->endEdit();
        units->endEdit();
        QTreeWidgetItem* row = selectedRow();
        if (keyOf(row).startsWith(u'P')) {
            if (const budArrEntry* e = app_.budArr.find(tagOf(row)))
                selParAmounts = {e->ent_value_own, e->ent_value_del, e->ent_value_agr};
        } else {
            selParAmounts = {};
            values[1]->clear();
            values[2]->clear();
        }
        // No breakdown row is chosen yet under the new paragraph, so the limit set in makePanel
        // falls back to the paragraph's remainder alone.
        selRowAmounts = {};
        const QString view = viewKey();
        BreakdownPanel* panel = view == u"Z" ? tasks : view == u"J" ? units : nullptr;
        if (panel && keyOf(row).startsWith(u'P'))
            panel->showInPar();
        else if (panel)
            panel->clearList();
        else if (view == u"H")
            keyOf(row).startsWith(u'P') ? schedule->populateScheduleList() : schedule->clearList();
    });
}

void frmBillEdit::lstEntries_DblClick()
{
    errortrap::Procedure proc(Module, "Sub lstEntries_DblClick");
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        const QString key = keyOf(row);
        if (key.startsWith(u'P')) {
            if (const budArrEntry* e = app_.budArr.find(tagOf(row))) {
                // A copy, so that the amounts no longer depend on the pointer into budArr while
                // the boxes below are being filled.
                const budArrEntry entry = *e;
                const entries::EntryRow* listed = list_->row(key);
                const std::optional<ParKey> pk = ParKey::parse(key);
                if (!listed || !pk)
                    return;
                cboFunctions->setText(listed->funSymbol);
                cboSubFunctions->setText(listed->subSymbol);
                cboParagraphs->setText(pk->parSymbol);
                txtSufix->setText(QString::number(entry.ent_sufix));
                values[0]->setAmounts(entry.ent_value_own, entry.ent_value_del, entry.ent_value_agr);
                // Has to come after the choosers are filled, because their changed signal sets it
                // to false. From here cmdAdd_Click stores in edit mode.
                editMode = true;
            }
        }
        proc.step(10, [&] { cboFunctions_LostFocus(); });
    });
}

// The flag makes a second call do nothing. The chooser's checks are stopped before the close,
// since closing moves the focus and would otherwise set off the lost-focus handlers.
void frmBillEdit::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    chooser_->stopChecks();
    dialogs::closeChildWindow(this);
}

void frmBillEdit::c_Click()
{
    unload();
}

void frmBillEdit::cmdBackToBills_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBackToBills_Click");
    // Taken before unload, as the form may be gone when the second step runs; that step must not
    // reach for a member.
    AppState& app = app_;
    proc.run([&] {
        proc.step(10, [&] { unload(); });
        proc.step(20, [&] {
            if (app.windows.showBills)
                app.windows.showBills(app.currentBudgetId);
        });
    });
}

// Returning true keeps the key from the widget. Delete in the list and Enter in the suffix box are
// consumed this way. A mouse press in the suffix box only ends edit mode and is then handled as
// usual.
bool frmBillEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstEntries && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected(true);
        return true;
    }
    if (watched == txtSufix) {
        if (event->type() == QEvent::MouseButtonPress)
            editMode = false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                values[0]->own()->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBillEdit::closeEvent(QCloseEvent* e)
{
    // Repeats what unload does, because the window's own close button leads here without passing
    // through it.
    unloaded_ = true;
    chooser_->stopChecks();
    QWidget::closeEvent(e);
    if (e->isAccepted()) {
        // Destruction follows only later, so the names are cleared at once; otherwise instance
        // could still find this form. If the close was refused, the names stay and the form can
        // still be found.
        setObjectName(QString());
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setObjectName(QString());
    }
}
