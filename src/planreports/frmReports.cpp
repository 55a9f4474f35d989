/*
 * Runs the options window of the plan reports: build() makes the pages, wire() connects the
 * handlers, and Form_Load fills the lists and selects the paragraphs, działy and rozdziały. Ticks
 * go to the database at once through store(), under the session's id, while the other choices stay
 * in the widgets or in app_.rptSettings. cmdPreview_Click gathers them there, builds the query
 * from planChoice() and hands a layout to the preview window. Handlers set other widgets and so
 * set off one another; scheduleGuard and QSignalBlocker hold that chain in check. Closing or
 * destroying the form clears the session's rows.
 */
#include "planreports/frmReports.h"

#include "library/AppState.h"
#include "library/Compaction.h"
#include "library/modLibrary.h"
#include "planreports/ChangeReportQueries.h"
#include "planreports/rptReport1.h"
#include "planreports/rptReport2.h"
#include "planreports/rptReport3.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/report/Viewer.h"
#include "platform/ui/Ui.h"
#include "reporting/frmColorSetting.h"
#include "reporting/frmColumnSettings.h"
#include "reporting/frmFormats.h"
#include "reporting/frmPreview.h"
#include "reporting/frmRptHeadTemplate.h"
#include "widgets/DialogParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr const char* Module = "frmReports.frm";
// A list row carries its key here: one letter for the kind of row, then the database id. P15 is
// paragraph 15, while D15 and R15 are a dział and a rozdział, which share one tree and could have
// equal ids. Handlers get the id back with mid(1).
constexpr int KeyRole = Qt::UserRole + 1;
using namespace planreports;

QTreeWidget* checkList(QWidget* parent, const QStringList& captions)
{
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(captions);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QTreeWidgetItem* addCheckRow(QTreeWidget* list, QTreeWidgetItem* parent, const QString& key, const QStringList& texts)
{
    auto* row = parent ? new QTreeWidgetItem(parent, texts) : new QTreeWidgetItem(list, texts);
    row->setData(0, KeyRole, key);
    // Without auto-tristate Qt leaves a dział's box alone when the boxes of its rozdziały change;
    // trvSubFuns_NodeCheck sets the two levels by its own rule.
    row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
    // A tree item shows a check box once it has a check state, so one is set even for an unticked
    // row. Setting it emits itemChanged, so the list's signals have to be blocked while rows are
    // added.
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

bool ticked(const QTreeWidgetItem* row) { return row->checkState(0) == Qt::Checked; }

}  // namespace

// The order matters: the form goes into its MDI frame first, so that parentWidget() is the frame
// when the caption is set and when Form_Load sizes and centres it, and the load is finished before
// anything is shown. Without mdi the form is a window of its own. outlays is a flag: non-zero
// opens the outlays side, zero the incomes side.
frmReports* frmReports::openForm(AppState& app, QMdiArea* mdi, int outlays, frmFakeMenuForm* holder)
{
    auto* form = new frmReports(app, outlays);
    form->holder_ = holder;
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        QMdiSubWindow* sub = mdi->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                         Qt::WindowCloseButtonHint);
        sub->setObjectName(QStringLiteral("frmReports"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->setWindowTitle(outlays ? OutlaysCaption : IncomesCaption);
    if (form->parentWidget())
        form->parentWidget()->setWindowTitle(form->windowTitle());
    form->Form_Load();
    // The split into current and capital outlays is offered for outlays alone. The hidden box
    // starts unticked and the user cannot reach it, so the preview of incomes copies false into
    // groupInvest.
    if (!outlays)
        form->chkInvest->hide();
    if (form->parentWidget())
        form->parentWidget()->show();
    form->show();
    return form;
}

frmReports::frmReports(AppState& app, int outlays, QWidget* parent) : QWidget(parent), app_(app)
{
    // Brought to -1 or 0 whatever non-zero value came in; the rest of the class compares it with
    // 0.
    outlaysFlag = outlays ? -1 : 0;
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(QStringLiteral("Raporty"));
    // build() sets the initial states before wire() connects anything, so no handler runs for
    // them.
    build();
    wire();
    look::applyBlueLook(this);
}

// Covers a form destroyed without a close event, for instance together with its parent. app_ and
// its data connection must still be alive at this point, because the session's rows are cleared
// through them.
frmReports::~frmReports() { Form_QueryUnload(); }

// The designed size is too small for the tabs and the pages at the program's font: the
// window, its tab strip and its pages grow together by what the widest of them misses, and
// the buttons below move with them.
void frmReports::fitToCaptions()
{
    // Needs the tabs added and the pages at their designed geometry, which Form_Load sees to in
    // steps 50 and 60, as it grows from the current sizes. If one page lacks 40 in width and
    // another 12 in height, the window and the pages grow by both, the tab strip by 40 in width,
    // the preview button moves down 12, and the close button moves right 40 and down 12.
    int wider = tabReports->sizeHint().width() - tabReports->width();
    int taller = 0;
    for (QGroupBox* f : fraReports) {
        // build() gives the last page no layout, hence the test. activate() brings a layout's
        // minimum size up to date before it is measured.
        if (QLayout* l = f->layout()) {
            l->activate();
            wider = std::max(wider, l->totalMinimumSize().width() - f->width());
            taller = std::max(taller, l->totalMinimumSize().height() - f->height());
        }
    }
    // A negative figure means there is room to spare; held at 0, it does not shrink the window
    // below its designed size.
    wider = std::max(wider, 0);
    taller = std::max(taller, 0);
    if (wider == 0 && taller == 0)
        return;
    setFixedSize(width() + wider, height() + taller);
    tabReports->resize(tabReports->width() + wider, tabReports->height());
    for (QGroupBox* f : fraReports)
        f->resize(f->width() + wider, f->height() + taller);
    cmdPreview->move(cmdPreview->x(), cmdPreview->y() + taller);
    cmdClose->move(cmdClose->x() + wider, cmdClose->y() + taller);
    if (parentWidget())
        parentWidget()->adjustSize();
}

// Widgets on a page have the page, or a frame on it, as parent, so Qt frees them with the form;
// the button groups belong to the form itself. The geometry set here is that of the tab strip and
// the two bottom buttons. The pages get theirs in Form_Load, and their layouts place what is on
// them.
void frmReports::build()
{
    tabReports = new QTabBar(this);
    tabReports->setGeometry(0, 0, twips(8430), twips(335));
    tabReports->setExpanding(false);
    // Plain char literals holding UTF-8 bytes, so they go through fromUtf8 to keep the Polish
    // letters.
    const char* frameCaptions[] = {"Ustawienia ogólne", "Zaznacz paragrafy, które mają być pokazane na wydruku",
                                   "Zaznacz działy i rozdziały, które mają być pokazane na wydruku", "Jednostki", "Zadania",
                                   "Ustawienia dodatkowe", "Harmonogram"};
    for (int i = 0; i < 7; ++i) {
        fraReports[size_t(i)] = new QGroupBox(QString::fromUtf8(frameCaptions[i]), this);
        fraReports[size_t(i)]->setObjectName(QStringLiteral("fraReports%1").arg(i));
    }
    auto radio = [](const QString& text, QWidget* parent, QButtonGroup* group) {
        auto* r = new QRadioButton(text, parent);
        group->addButton(r);
        return r;
    };
    auto check = [](const QString& text, QWidget* parent) { return new QCheckBox(text, parent); };

    // Page 1.
    QWidget* p = fraReports[0];
    auto* g1 = new QGridLayout(p);
    // The groups decide which radio buttons exclude one another. The report kind and the paragraph
    // rule both sit directly on this page, and without separate groups Qt would treat the five
    // buttons as one set, since they share a parent.
    auto* kind = new QButtonGroup(this);
    opt[0] = radio(QStringLiteral("Układ wykonawczy"), p, kind);
    opt[1] = radio(QStringLiteral("Raport pokazujący zmiany"), p, kind);
    lbl[0] = new QLabel(QStringLiteral("Stan na dzień"), p);
    dtpToDate = dialogs::dateBox(p, QStringLiteral("yyyy-MM-dd"));
    chkShowAllChanges = check(QStringLiteral("Pokaż wszystkie uchwały w paragrafie"), p);
    chkDontShowParIfZero = check(QStringLiteral("Nie pokazuj pozycji jeżeli mają wartość 0"), p);
    lbl[1] = new QLabel(QStringLiteral("Uchwała"), p);
    cboBills = new QComboBox(p);
    lbl[2] = new QLabel(QStringLiteral("Od daty"), p);
    dtpFrom = dialogs::dateBox(p, QStringLiteral("yyyy-MM-dd"));
    dtpFrom->setDate(QDate(2001, 11, 21));  // the box's design date, until set
    lbl[3] = new QLabel(QStringLiteral("do daty"), p);
    dtpTo = dialogs::dateBox(p, QStringLiteral("yyyy-MM-dd"));
    auto* showPar = new QButtonGroup(this);
    optShowPar[0] = radio(QStringLiteral("Pokazuj tylko te paragrafy, które uległy zmianie"), p, showPar);
    optShowPar[1] = radio(QStringLiteral("Pokazuj paragrafy według zaznaczenia"), p, showPar);
    optShowPar[2] = radio(QStringLiteral("Raport pokazujący zwiąkszenia i zminejszenia"), p, showPar);
    fraSumParagraphs = new QGroupBox(QStringLiteral("Sumuj działy i rozdziały według paragrafów"), p);
    auto* sumGroup = new QButtonGroup(this);
    auto* sumLayout = new QVBoxLayout(fraSumParagraphs);
    sumLayout->setContentsMargins(4, 2, 4, 2);
    sumLayout->setSpacing(0);
    optSumParagraphs[0] = radio(QStringLiteral("Tylko pokazywanych"), fraSumParagraphs, sumGroup);
    optSumParagraphs[1] = radio(QStringLiteral("Wszystkich (nie pokazuj rozdziałów w którym nie ma żadnego paragrafu)"),
                                fraSumParagraphs, sumGroup);
    optSumParagraphs[2] = radio(QStringLiteral("Wszystkich"), fraSumParagraphs, sumGroup);
    for (auto* o : optSumParagraphs)
        sumLayout->addWidget(o);
    fraShow = new QGroupBox(QStringLiteral("Pokazuj kolumny"), p);
    auto* showLayout = new QGridLayout(fraShow);
    showLayout->setContentsMargins(4, 2, 4, 2);
    showLayout->setVerticalSpacing(0);
    chkText = check(QStringLiteral("Treść"), fraShow);
    chkOwn = check(QStringLiteral("Zadania własne"), fraShow);
    chkDel = check(QStringLiteral("Zadania zlecone"), fraShow);
    chkAgr = check(QStringLiteral("Zadania na pods. porozumień"), fraShow);
    chkTotal = check(QStringLiteral("Ogółem"), fraShow);
    int at = 0;
    // Fills the grid downwards, three rows to a column: index 2 lands in row 2 of column 0, index
    // 3 in row 0 of column 1.
    for (auto* c : {chkText, chkOwn, chkDel, chkAgr, chkTotal}) {
        showLayout->addWidget(c, at % 3, at / 3);
        ++at;
    }
    chkSchedule = check(QStringLiteral("Drukuj harmonogram"), p);
    lbl[8] = new QLabel(QStringLiteral("Pokaż według okresu:"), p);
    cboPeriod = new QComboBox(p);
    chkSchNoParagraphs = check(QStringLiteral("Bez paragrafów"), p);
    // Two columns: the plan as at a date on the left, the change reports on the right,
    // the schedule along the foot.
    g1->setContentsMargins(6, 2, 6, 2);
    g1->setVerticalSpacing(1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(1);
    right->setSpacing(1);
    auto row = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b, 1);
        return h;
    };
    left->addWidget(opt[0]);
    left->addLayout(row(lbl[0], dtpToDate));
    left->addWidget(chkShowAllChanges);
    left->addWidget(chkDontShowParIfZero);
    left->addWidget(fraSumParagraphs);
    left->addStretch();
    right->addWidget(opt[1]);
    right->addLayout(row(lbl[1], cboBills));
    right->addLayout(row(lbl[2], dtpFrom));
    right->addLayout(row(lbl[3], dtpTo));
    for (auto* o : optShowPar)
        right->addWidget(o);
    right->addWidget(fraShow);
    right->addStretch();
    g1->addLayout(left, 0, 0);
    g1->addLayout(right, 0, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(chkSchedule);
    foot->addWidget(lbl[8]);
    foot->addWidget(cboPeriod);
    foot->addWidget(chkSchNoParagraphs);
    foot->addStretch();
    g1->addLayout(foot, 1, 0, 1, 2);

    // Page 2: paragraphs.
    p = fraReports[1];
    auto* g2 = new QGridLayout(p);
    lstParagraphs = checkList(p, {QStringLiteral("Paragraf"), QStringLiteral("Opis")});
    lists::fitColumns(lstParagraphs, {800, 6000}, 1);
    cmdParSelectAll = new QPushButton(QStringLiteral("Zaznacz wszystkie"), p);
    cmdParUnSelectAll = new QPushButton(QStringLiteral("Odznacz wszystkie"), p);
    chkHideAllParagraphs = check(QStringLiteral("Ukryj wszystkie paragrafy"), p);
    chkGroupParagraphs = check(QStringLiteral("Grupuj paragrafy"), p);
    chkInvest = check(QStringLiteral("Grupuj na bieżące i majątkowe"), p);
    g2->addWidget(lstParagraphs, 0, 0, 1, 3);
    g2->addWidget(cmdParSelectAll, 1, 0);
    g2->addWidget(cmdParUnSelectAll, 1, 1);
    g2->addWidget(chkHideAllParagraphs, 2, 0);
    g2->addWidget(chkGroupParagraphs, 2, 1);
    g2->addWidget(chkInvest, 2, 2);

    // Page 3: działy and rozdziały.
    p = fraReports[2];
    auto* g3 = new QGridLayout(p);
    trvSubFuns = new QTreeWidget(p);
    trvSubFuns->setHeaderHidden(true);
    cmdSubSelectAll = new QPushButton(QStringLiteral("Zaznacz wszystkie"), p);
    cmdSubUnSelectAll = new QPushButton(QStringLiteral("Odznacz wszystkie"), p);
    g3->addWidget(trvSubFuns, 0, 0, 1, 3);
    g3->addWidget(cmdSubSelectAll, 1, 0);
    g3->addWidget(cmdSubUnSelectAll, 1, 1);

    // Pages 4 and 5: units and tasks.
    auto namedList = [&](QWidget* page, QCheckBox*& show, const QString& showText, QTreeWidget*& list,
                         const QString& column, QPushButton*& all, QPushButton*& none, QGroupBox*& frame,
                         std::array<QRadioButton*, 3>& options, const QStringList& optionTexts) {
        auto* g = new QGridLayout(page);
        show = check(showText, page);
        list = checkList(page, {column, QStringLiteral("Symbol")});
        lists::fitColumns(list, {5000, 1440}, 0);
        all = new QPushButton(QStringLiteral("Zaznacz wszystkie"), page);
        none = new QPushButton(QStringLiteral("Odznacz wszystkie"), page);
        frame = new QGroupBox(QStringLiteral("Opcje"), page);
        auto* fl = new QVBoxLayout(frame);
        // A new group for each call, so the unit options and the task options do not exclude each
        // other.
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            options[size_t(i)] = radio(optionTexts[i], frame, group);
            fl->addWidget(options[size_t(i)]);
        }
        g->addWidget(show, 0, 0, 1, 3);
        g->addWidget(list, 1, 0, 1, 3);
        g->addWidget(all, 2, 0);
        g->addWidget(none, 2, 1);
        g->addWidget(frame, 3, 0, 1, 3);
    };
    // The widgets come back through namedList's reference parameters, straight into the members.
    // The option texts are in index order, and optUnits_Click, optTasks_Click and planChoice go by
    // that index, so the texts cannot be reordered on their own.
    namedList(fraReports[3], chkShowUnits, QStringLiteral("&Pokazuj jednostki na wydruku"), lstUnits,
              QStringLiteral("Jednostka"), cmdUnitSelectAll, cmdUnitUnselectAll, fraUnits, optUnits,
              {QStringLiteral("Drukuj jednostki w całym budżecie"), QStringLiteral("Drukuj budżet w oparciu o zaznaczone jednostki"),
               QStringLiteral("Drukuj budżety zaznaczonych jednostek")});
    namedList(fraReports[4], chkShowTasks, QStringLiteral("&Pokazuj zadania na wydruku"), lstTasks,
              QStringLiteral("Zadanie"), cmdTaskSelectAll, cmdTaskUnselectAll, fraTasks, optTasks,
              {QStringLiteral("Drukuj zadania w całym budżecie"), QStringLiteral("Drukuj budżet w oparciu o zaznaczone zadania"),
               QStringLiteral("Drukuj zadania w oparciu o zaznaczone zadania bez p")});
    // With this button hidden the user can choose task option 0 or 1; it still exists, so loops
    // over the three options need no special case.
    optTasks[2]->setVisible(false);

    // Page 6.
    p = fraReports[5];
    auto* g6 = new QGridLayout(p);
    lbl[6] = new QLabel(QStringLiteral("Tytuł raportu"), p);
    txtTitle = new QLineEdit(p);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    cmdTemplates = new QPushButton(QStringLiteral("..."), p);
    lbl[4] = new QLabel(QStringLiteral("Treść w nagłówku"), p);
    txtHead = new QPlainTextEdit(p);
    txtHead->setObjectName(QStringLiteral("txtHead"));
    fraShadows = new QGroupBox(QStringLiteral("Cieniowanie"), p);
    auto* shadowGroup = new QButtonGroup(this);
    auto* sl = new QVBoxLayout(fraShadows);
    optShadow[0] = radio(QStringLiteral("Włączone"), fraShadows, shadowGroup);
    optShadow[1] = radio(QStringLiteral("Wyłączone"), fraShadows, shadowGroup);
    sl->addWidget(optShadow[0]);
    sl->addWidget(optShadow[1]);
    lbl[7] = new QLabel(QStringLiteral("Formatuj liczby wg "), p);
    cmbFormat = new QComboBox(p);
    cmdFormats = new QPushButton(QStringLiteral("..."), p);
    lbl[5] = new QLabel(QStringLiteral("Numeruj od strony"), p);
    txtStartNumbering = new QLineEdit(QStringLiteral("1"), p);
    txtStartNumbering->setMaxLength(4);
    txtStartNumbering->installEventFilter(this);
    cmdColors = new QPushButton(QStringLiteral("Kolory i czcionki"), p);
    cmdColumnSettings = new QPushButton(QStringLiteral("Kolumny i marginesy"), p);
    g6->addWidget(lbl[6], 0, 0);
    g6->addWidget(txtTitle, 0, 1, 1, 2);
    g6->addWidget(cmdTemplates, 0, 3);
    g6->addWidget(lbl[4], 1, 0);
    g6->addWidget(txtHead, 1, 1, 1, 3);
    g6->addWidget(fraShadows, 2, 0, 2, 1);
    g6->addWidget(lbl[7], 2, 1);
    g6->addWidget(cmbFormat, 2, 2);
    g6->addWidget(cmdFormats, 2, 3);
    g6->addWidget(lbl[5], 3, 1);
    g6->addWidget(txtStartNumbering, 3, 2);
    g6->addWidget(cmdColors, 4, 1);
    g6->addWidget(cmdColumnSettings, 4, 2);

    cmdPreview = new QPushButton(QStringLiteral("&Podgląd raportu"), this);
    // The button takes the width of its caption when the font needs more than the designed size;
    // fitToCaptions later moves it without changing that.
    cmdPreview->setGeometry(twips(165), twips(5400), std::max(twips(1635), cmdPreview->sizeHint().width()), twips(420));
    cmdClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    cmdClose->setGeometry(twips(7275), twips(5400), twips(1035), twips(420));

    // Initial states the loading does not change.
    opt[0]->setChecked(true);
    chkDontShowParIfZero->setChecked(true);
    cboBills->setEnabled(false);
    optShowPar[0]->setChecked(true);
    for (auto* o : optShowPar)
        o->setEnabled(false);
    optSumParagraphs[0]->setChecked(true);
    chkText->setChecked(true);
    chkTotal->setChecked(true);
    lbl[8]->hide();
    cboPeriod->hide();
    chkSchNoParagraphs->hide();
    fraUnits->setEnabled(false);
    optUnits[0]->setChecked(true);
    optTasks[0]->setChecked(true);
    optShadow[0]->setChecked(true);
}

// Boxes and options are connected by toggled, not clicked, so one that is set by code runs its
// handler just as a user's click does; chkSchedule_Click relies on this when it selects opt[0].
// toggled comes with a real change, so setting a state that already holds runs nothing.
void frmReports::wire()
{
    connect(tabReports, &QTabBar::currentChanged, this, [this] { tabReports_Click(); });
    // Choosing a radio button switches another one off, and both emit toggled; the test of the
    // argument lets through the one that went on.
    for (int i = 0; i < 2; ++i)
        connect(opt[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) { if (on) opt_Click(i); });
    for (int i = 0; i < 3; ++i) {
        connect(optShowPar[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) { if (on) optShowPar_Click(i); });
        connect(optSumParagraphs[size_t(i)], &QRadioButton::toggled, this,
                [this, i](bool on) { if (on) optSumParagraphs_Click(i); });
        connect(optUnits[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) { if (on) optUnits_Click(i); });
        connect(optTasks[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) { if (on) optTasks_Click(i); });
    }
    connect(chkSchedule, &QCheckBox::toggled, this, [this] { chkSchedule_Click(); });
    connect(chkShowAllChanges, &QCheckBox::toggled, this, [this] { chkShowAllChanges_Click(); });
    connect(chkShowTasks, &QCheckBox::toggled, this, [this] { chkShowTasks_Click(); });
    connect(chkShowUnits, &QCheckBox::toggled, this, [this] { chkShowUnits_Click(); });
    for (QCheckBox* c : {chkOwn, chkInvest, chkGroupParagraphs})
        connect(c, &QCheckBox::toggled, this, [this] { guardedScheduleOff(); });
    // activated comes from the user's pick and not from code, so filling the combo or setting its
    // index to -1 leaves the dates alone.
    connect(cboBills, qOverload<int>(&QComboBox::activated), this, [this] { cboBills_Click(); });
    connect(cmdTemplates, &QPushButton::clicked, this, [this] { cmdTemplates_Click(); });
    connect(cmdColors, &QPushButton::clicked, this, [this] { cmdColors_Click(); });
    connect(cmdColumnSettings, &QPushButton::clicked, this, [this] { cmdColumnSettings_Click(); });
    connect(cmdFormats, &QPushButton::clicked, this, [this] { cmdFormats_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    for (QTreeWidget* list : {lstParagraphs, lstUnits, lstTasks})
        connect(list, &QTreeWidget::itemChanged, this, [this, list](QTreeWidgetItem* row, int column) {
            // The check box sits in column 0; a change in another column writes nothing to the
            // store.
            if (column == 0)
                listItemCheck(list, row);
        });
    connect(trvSubFuns, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int column) {
        if (column == 0)
            trvSubFuns_NodeCheck(node);
    });
    connect(cmdParSelectAll, &QPushButton::clicked, this, [this] { cmdParSelectAll_Click(); });
    connect(cmdParUnSelectAll, &QPushButton::clicked, this, [this] { cmdParUnSelectAll_Click(); });
    connect(cmdSubSelectAll, &QPushButton::clicked, this, [this] { cmdSubSelectAll_Click(); });
    connect(cmdSubUnSelectAll, &QPushButton::clicked, this, [this] { cmdSubUnSelectAll_Click(); });
    connect(cmdUnitSelectAll, &QPushButton::clicked, this, [this] { cmdUnitSelectAll_Click(); });
    connect(cmdUnitUnselectAll, &QPushButton::clicked, this, [this] { cmdUnitUnselectAll_Click(); });
    connect(cmdTaskSelectAll, &QPushButton::clicked, this, [this] { cmdTaskSelectAll_Click(); });
    connect(cmdTaskUnselectAll, &QPushButton::clicked, this, [this] { cmdTaskUnselectAll_Click(); });
}

// A new store for each call, so it takes the session, budget and table names as app_ holds them at
// that moment. It keeps a reference to the connection, so app_.dataConnection has to be set before
// this is called and has to outlive the store.
SelectionStore frmReports::store() const
{
    return SelectionStore(*app_.dataConnection, app_.sessionId,
                          {app_.tableFunctions, app_.tableSubFunctions, app_.tableParagraphs}, app_.currentBudgetId,
                          outlaysFlag != 0);
}

void frmReports::Form_Load()
{
    errortrap::Procedure proc(Module, "Private Sub Form_Load");
    proc.run([&] {
        // Comes before the other steps because step 100 and the option handlers write into the
        // same app_.rptSettings.
        proc.step(10, [&] { modLibrary::ResetRptSettings(app_); });
        proc.step(20, [&] {
            dtpTo->setDate(QDate::currentDate());
            dtpToDate->setDate(QDate::currentDate());
        });
        proc.step(30, [&] { modLibrary::AddToNumberOfRuns(app_, 2); });
        proc.step(40, [&] {
            // A fixed border: the client area of the designed outer size.
            setFixedSize(twips(8500), twips(6400) - 30);
            if (parentWidget())
                parentWidget()->adjustSize();
        });
        proc.step(50, [&] {
            while (tabReports->count() > 0)
                tabReports->removeTab(0);
            const char* tabs[][2] = {{"ogólne", "Ustawienia ogólne"}, {"Paragrafy", "Paragrafy"},
                                     {"działy", "Działy i rozdziały"}, {"Jednostki", "Jednostki"},
                                     {"Zadania", "Zadania"}, {"dodatkowe", "Ustawienia dodatkowe"}};
            // The first addTab makes its tab current and would emit currentChanged. Step 110 calls
            // tabReports_Click once instead, when the pages have been placed and hidden.
            const QSignalBlocker block(tabReports);
            for (const auto& t : tabs) {
                const int i = tabReports->addTab(QString::fromUtf8(t[1]));
                tabReports->setTabData(i, QString::fromUtf8(t[0]));
            }
            tabReports->setCurrentIndex(0);
        });
        proc.step(60, [&] {
            for (QGroupBox* f : fraReports) {
                // The pages lie on one spot, and tabReports_Click shows the one that is wanted.
                // They take the designed geometry first because fitToCaptions measures against it
                // what is missing.
                f->setGeometry(twips(160), twips(400), twips(8110), twips(4794));
                f->hide();
            }
            fitToCaptions();
        });
        proc.step(70, [&] {
            cboPeriod->clear();
            cboPeriod->addItems({QStringLiteral("Wg daty"), QStringLiteral("Miesięcznie"), QStringLiteral("Kwartalnie")});
            // Undoes the combo's own choice of its first item; chkSchedule_Click picks a period
            // when the schedule is turned on.
            cboPeriod->setCurrentIndex(-1);
        });
        proc.step(80, [&] {
            populateBillsCombo();
            populateLists();
        });
        proc.step(100, [&] {
            app_.rptSettings.changedOnly = true;
            listOption = 0;
        });
        proc.step(110, [&] { tabReports_Click(); });
        // In an MDI area the frame is what gets centred, and the form inside moves with it.
        proc.step(120, [&] { modLibrary::centerForm(parentWidget() ? parentWidget() : this); });
    });
    enablePreview();
}

void frmReports::Form_QueryUnload()
{
    // closeEvent and the destructor both come here, and the flag makes the second call do nothing.
    // It is set before the delete, so a delete that failed on closing is not tried again from the
    // destructor.
    if (unloaded_)
        return;
    unloaded_ = true;
    errortrap::Procedure proc(Module, "Private Sub Form_QueryUnload");
    proc.run([&] { proc.step(10, [&] { store().clearSession(); }); });
}

void frmReports::closeEvent(QCloseEvent* e)
{
    Form_QueryUnload();
    e->accept();
}

bool frmReports::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtStartNumbering && event->type() == QEvent::FocusOut)
        txtStartNumbering_LostFocus();
    // The event goes on to the base class in either case, so the edit box still gets its own
    // FocusOut after the number has been tidied.
    return QWidget::eventFilter(watched, event);
}

void frmReports::tabReports_Click()
{
    for (QGroupBox* f : fraReports)
        f->hide();
    const int i = tabReports->currentIndex();
    // The index alone links a tab to its page, so the order of the tabs in Form_Load and that of
    // fraReports must agree. With no tabs the index is -1 and the pages stay hidden.
    if (i >= 0 && i < int(fraReports.size()))
        fraReports[size_t(i)]->show();
}

void frmReports::populateBillsCombo()
{
    errortrap::Procedure proc(Module, "Private Sub populateBillsCombo");
    proc.run([&] {
        // billDates ends in one blank entry: a resolution fills the last entry and appends a new
        // blank, so three resolutions give four entries. Entry i belongs to combo row i, which
        // holds as long as the combo is empty when this runs; Form_Load calls it once.
        billDates.assign(1, {});
        std::vector<Resolution> bills;
        proc.step(10, [&] { bills = readResolutions(*app_.dataConnection, app_.currentBudgetId); });
        proc.step(20, [&] {
            for (const Resolution& b : bills) {
                cboBills->addItem(resolutionItemText(b), b.id);
                billDates.back() = {b.number, b.date};
                billDates.emplace_back();
            }
            cboBills->setCurrentIndex(-1);
        });
    });
}

void frmReports::cboBills_Click()
{
    const int i = cboBills->currentIndex();
    if (i < 0)
        return;
    const std::size_t at = std::size_t(i);
    // The combo runs from newest to oldest, so entry at + 1 is the resolution before the chosen
    // one. With resolutions of 2004-06-30, 2004-03-15 and 2004-01-10 there are 4 entries. Row 0
    // gives the range 2004-03-15 to 2004-06-30. Row 2 is the oldest, as 2 + 1 == 4 - 1, and has
    // nothing before it but the blank entry, so its range starts a day earlier, on 2004-01-09.
    if (at + 1 == billDates.size() - 1)
        dtpFrom->setDate(billDates[at].date.toDate().addDays(-1));
    else
        dtpFrom->setDate(billDates[at + 1].date.toDate());
    dtpTo->setDate(billDates[at].date.toDate());
}

void frmReports::populateLists()
{
    errortrap::Procedure proc(Module, "Private Sub populateLists");
    proc.run([&] {
        const ClassTables t{app_.tableFunctions, app_.tableSubFunctions, app_.tableParagraphs};
        db::Connection& c = *app_.dataConnection;
        const bool side = outlaysFlag != 0;
        // Unblocked, each added row would emit itemChanged and write to the store by itself. The
        // blocks last to the end of the load, and the select-all calls below write whole sets
        // instead. A nested blocker, such as the one in CheckAll, puts back the blocked state it
        // found, so it does not end these early.
        const QSignalBlocker b1(lstParagraphs), b2(trvSubFuns), b3(lstUnits), b4(lstTasks);
        proc.step(10, [&] {
            for (const ListRow& r : readParagraphs(c, t, app_.currentBudgetId, side))
                addCheckRow(lstParagraphs, nullptr, QStringLiteral("P%1").arg(r.id), {r.symbol, r.text});
        });
        // Paragraphs start out selected in the boxes and in the store alike, and so do the działy
        // and rozdziały in step 50. Units and tasks are added below and stay unticked.
        proc.step(20, [&] { cmdParSelectAll_Click(); });
        proc.step(30, [&] {
            // The działy go in before the rozdziały, which look up their parent by its D key.
            for (const ListRow& r : readFunctions(c, t, app_.currentBudgetId, side))
                addCheckRow(trvSubFuns, nullptr, QStringLiteral("D%1").arg(r.id), {r.symbol + QStringLiteral(" - ") + r.text});
        });
        // Declared outside step 40 for the loop below; if the reading throws, it stays empty and
        // the loop has nothing to do.
        std::vector<ListRow> subs;
        proc.step(40, [&] { subs = readSubFunctions(c, t, app_.currentBudgetId, side); });
        // A rozdział whose dział is not in the year's table has no place in the tree: said,
        // and left out, the others go on.
        for (const ListRow& r : subs)
            proc.step(45, [&] {
                QTreeWidgetItem* parent = rowByKey(trvSubFuns, QStringLiteral("D%1").arg(r.parent));
                // Each rozdział has a step of its own, so the throw ends the work on this one row.
                if (!parent)
                    throw std::runtime_error("Nie ma działu rozdziału " + r.symbol.toStdString());
                addCheckRow(trvSubFuns, parent, QStringLiteral("R%1").arg(r.id), {r.symbol + QStringLiteral(" - ") + r.text});
            });
        proc.step(50, [&] {
            trvSubFuns->expandAll();
            cmdSubSelectAll_Click();
        });
        proc.step(60, [&] {
            for (const ListRow& r : readUnits(c))
                addCheckRow(lstUnits, nullptr, QStringLiteral("J%1").arg(r.id), {r.text, r.symbol});
        });
        proc.step(70, [&] {
            for (const ListRow& r : readTasks(c, app_.currentBudgetId, side))
                addCheckRow(lstTasks, nullptr, QStringLiteral("T%1").arg(r.id), {r.text, r.symbol});
        });
        proc.step(80, [&] { fillFormats(); });
    });
}

void frmReports::fillFormats()
{
    cmbFormat->clear();
    // Each row goes to the top, so the list reads in the reverse order; the default stays
    // chosen while later rows go in above it.
    int chosen = -1;
    for (const FormatRow& f : readFormats(*app_.dataConnection)) {
        cmbFormat->insertItem(0, f.name, f.id);
        // chosen holds the id and not the row, because rows shift as others go in above them. With
        // several defaults the last one read wins; with none, nothing is selected, and the
        // preview's step 10 then throws.
        if (f.isDefault)
            chosen = f.id;
    }
    cmbFormat->setCurrentIndex(chosen < 0 ? -1 : cmbFormat->findData(chosen));
}

// A null row gives an empty key, from which mid(1).toLong() makes 0.
QString frmReports::keyOf(const QTreeWidgetItem* row) const { return row ? row->data(0, KeyRole).toString() : QString(); }

QTreeWidgetItem* frmReports::rowByKey(QTreeWidget* list, const QString& key) const
{
    // Walks the nested rows as well and stops at the first match; null means no such row.
    // populateLists calls this for each rozdział, so the time to load grows with the rozdziały
    // times the rows of the tree.
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if (keyOf(*it) == key)
            return *it;
    return nullptr;
}

// Sets the boxes without touching the store; the callers write the whole set in one call, and the
// blocker keeps listItemCheck from writing it again row by row. Top-level rows are enough for the
// flat lists of paragraphs, units and tasks. The tree of działy needs the iterators in the cmdSub
// handlers.
void frmReports::CheckAll(QTreeWidget* list, bool tick)
{
    const QSignalBlocker block(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
}

void frmReports::listItemCheck(QTreeWidget* list, QTreeWidgetItem* row)
{
    errortrap::Procedure proc(Module, "Private Sub ItemCheck");
    proc.run([&] {
        // A list that is neither of the first two counts as tasks, so a fourth list connected in
        // wire() would need a case here.
        const int code = list == lstParagraphs ? tab::Paragraphs : list == lstUnits ? tab::Units : tab::Tasks;
        // J12 gives 12.
        const auto id = std::int32_t(keyOf(row).mid(1).toLong());
        proc.step(10, [&] { store().tick(code, id, ticked(row)); });
    });
}

void frmReports::trvSubFuns_NodeCheck(QTreeWidgetItem* node)
{
    errortrap::Procedure proc(Module, "Private Sub trvSubFuns_NodeCheck");
    proc.run([&] {
        const QString key = keyOf(node);
        const auto id = std::int32_t(key.mid(1).toLong());
        // Held while the handler ticks the other level. Without it, a dział ticked on account of
        // one rozdział would come back here as a D node and select the rest of its rozdziały.
        const QSignalBlocker block(trvSubFuns);
        if (key.startsWith(u'R')) {
            proc.step(10, [&] { store().tick(tab::SubFunctions, id, ticked(node)); });
            // The store has a row for the rozdział alone; the dział's tick is for the screen. With
            // three rozdziały unticked, ticking one stores one row, ticks the dział and leaves the
            // other two as they are. Unticking a rozdział does not touch the dział's box, even if
            // it was the last one ticked.
            if (ticked(node) && node->parent())
                node->parent()->setCheckState(0, Qt::Checked);
        } else {
            // One call deals with the dział's rozdziały in the store, so their boxes can follow
            // with signals blocked and no write of their own.
            proc.step(20, [&] { store().tickFunction(id, ticked(node)); });
            for (int i = 0; i < node->childCount(); ++i)
                node->child(i)->setCheckState(0, node->checkState(0));
        }
    });
}

// Boxes and store change separately: the store takes the whole set of the list in one call, and
// CheckAll brings the boxes into line without a write per row. The other select-all and
// unselect-all handlers keep to the same split, so a change to one half needs the other half
// looked at too.
void frmReports::cmdParSelectAll_Click()
{
    CheckAll(lstParagraphs, true);
    errortrap::Procedure proc(Module, "Private Sub cmdParSelectAll_Click");
    proc.run([&] { proc.step(10, [&] { store().selectAllParagraphs(); }); });
}

void frmReports::cmdParUnSelectAll_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdParUnSelectAll_Click");
    proc.run([&] { proc.step(10, [&] { store().clear(tab::Paragraphs); }); });
    CheckAll(lstParagraphs, false);
}

void frmReports::cmdSubSelectAll_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdSubSelectAll_Click");
    proc.run([&] { proc.step(10, [&] { store().selectAllSubFunctions(); }); });
    const QSignalBlocker block(trvSubFuns);
    // Goes through both levels, where CheckAll would tick the działy and leave out the rozdziały
    // under them.
    for (QTreeWidgetItemIterator it(trvSubFuns); *it; ++it)
        (*it)->setCheckState(0, Qt::Checked);
}

void frmReports::cmdSubUnSelectAll_Click()
{
    {
        const QSignalBlocker block(trvSubFuns);
        for (QTreeWidgetItemIterator it(trvSubFuns); *it; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
    }
    errortrap::Procedure proc(Module, "Private Sub cmdSubUnSelectAll_Click");
    proc.run([&] { proc.step(10, [&] { store().clear(tab::SubFunctions); }); });
}

void frmReports::cmdUnitSelectAll_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdUnitSelectAll_Click");
    proc.run([&] { proc.step(10, [&] { store().selectAllUnits(); }); });
    CheckAll(lstUnits, true);
}

void frmReports::cmdUnitUnselectAll_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdUnitUnselectAll_Click");
    proc.run([&] { proc.step(10, [&] { store().clear(tab::Units); }); });
    CheckAll(lstUnits, false);
}

void frmReports::cmdTaskSelectAll_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdTaskSelectAll_Click");
    proc.run([&] { proc.step(10, [&] { store().selectAllTasks(); }); });
    CheckAll(lstTasks, true);
}

void frmReports::cmdTaskUnselectAll_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdTaskUnselectAll_Click");
    proc.run([&] { proc.step(10, [&] { store().clear(tab::Tasks); }); });
    CheckAll(lstTasks, false);
}

void frmReports::deselect(QRadioButton* option)
{
    if (!option->isChecked())
        return;
    QButtonGroup* group = option->group();
    // An exclusive group does not let its chosen button be unchecked, so exclusiveness is lifted
    // for the change and put back after it. The group is then left with no choice, and a later
    // setChecked(true) on this button emits toggled again.
    if (group)
        group->setExclusive(false);
    option->setChecked(false);
    if (group)
        group->setExclusive(true);
}

void frmReports::opt_Click(int index)
{
    // flag is true for the plan as at a date and false for a change report. It enables the fields
    // of the chosen kind and disables those of the other: the plan has one date and two boxes of
    // its own, the change report a date range, a resolution and the paragraph rules.
    bool flag = false;
    if (index == 0) {
        flag = true;
        optUnits[2]->setVisible(true);
    } else {
        // The schedule goes with the plan, so choosing a change report unticks it, unless
        // chkSchedule_Click is itself at work on the widgets.
        if (!scheduleGuard)
            chkSchedule->setChecked(false);
        flag = false;
        // Separate budgets per unit are not offered in a change report. The choice moves to option
        // 0 as the button is hidden, because cmdPreview_Click takes perUnitReports from
        // optUnits[2] whether or not it can be seen.
        optUnits[0]->setChecked(true);
        optUnits[2]->setVisible(false);
    }
    if (flag)
        deselect(optShowPar[0]);
    else
        optShowPar[0]->setChecked(true);
    // The sum rule starts over with the report kind: rule 0, shown paragraphs, for the plan and
    // rule 1, all paragraphs, for a change report. optSumParagraphs_Click passes the change on to
    // the settings.
    optSumParagraphs[size_t(index)]->setChecked(true);
    for (auto* o : optShowPar)
        o->setEnabled(!flag);
    dtpToDate->setEnabled(flag);
    dtpFrom->setEnabled(!flag);
    dtpTo->setEnabled(!flag);
    cboBills->setEnabled(!flag);
    chkShowAllChanges->setEnabled(flag);
    chkDontShowParIfZero->setEnabled(flag);
    enablePreview();
}

void frmReports::optShowPar_Click(int index)
{
    // Rule 1 prints by the user's ticks, so changedOnly is false for it; rules 0 and 2 set it to
    // true.
    app_.rptSettings.changedOnly = index != 1;
    // Rule 2 closes the choices below. The column, unit and task boxes are unticked as well as
    // disabled, because the preview reads their state and does not ask whether they are enabled.
    // Going back to another rule enables them again but does not bring the ticks back.
    const bool on = index != 2;
    for (QCheckBox* c : {chkAgr, chkDel, chkOwn}) {
        c->setEnabled(on);
        if (!on)
            c->setChecked(false);
    }
    for (QCheckBox* c : {chkShowUnits, chkShowTasks}) {
        c->setEnabled(on);
        if (!on)
            c->setChecked(false);
    }
    // The list's type is written out because the pointers are of different classes, and a plain
    // braced list of them has no single type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{lstParagraphs, trvSubFuns, cmdParSelectAll, cmdParUnSelectAll,
                                                      cmdSubSelectAll, cmdSubUnSelectAll})
        w->setEnabled(on);
    chkSchedule->setEnabled(on);
    for (QPushButton* b : {cmdUnitSelectAll, cmdUnitUnselectAll, cmdTaskSelectAll, cmdTaskUnselectAll})
        b->setEnabled(on);
}

void frmReports::optSumParagraphs_Click(int index)
{
    // Three rules in two flags: rule 0 gives false and false, rule 1 true and false, rule 2 true
    // and true.
    app_.rptSettings.sumAllParagraphs = index != 0;
    app_.rptSettings.showEmptySubFunctions = index == 2;
}

void frmReports::optUnits_Click(int index)
{
    listOption = index;
    // Of the unit options, showing all resolutions goes with option 2 alone, so choosing 0 or 1
    // unticks it; chkShowAllChanges_Click tests option 2 to the same end.
    if (index == 0 || index == 1)
        chkShowAllChanges->setChecked(false);
}

void frmReports::optTasks_Click(int index) { listOption = index; }

void frmReports::chkSchedule_Click()
{
    // The boxes set below run their own handlers, and several of those untick chkSchedule; the
    // guard stops them while this one works. It is lowered at the very end, so an early return
    // added in between would leave it raised and later changes would no longer turn the schedule
    // off.
    scheduleGuard = true;
    if (chkSchedule->isChecked()) {
        cboPeriod->show();
        chkSchNoParagraphs->show();
        lbl[8]->show();
        // The third item added in Form_Load, Kwartalnie.
        cboPeriod->setCurrentIndex(2);
        // If a change report was chosen, this runs opt_Click(0), which enables the plan's fields
        // and closes those of the change report.
        opt[0]->setChecked(true);
        // The schedule starts with the text and total columns alone. The guard is down again
        // afterwards, so a later tick of chkOwn turns the schedule off through guardedScheduleOff.
        chkAgr->setChecked(false);
        chkDel->setChecked(false);
        chkOwn->setChecked(false);
        chkTotal->setChecked(true);
        chkText->setChecked(true);
        for (QCheckBox* c : {chkShowAllChanges, chkShowTasks, chkShowUnits, chkInvest, chkGroupParagraphs})
            c->setChecked(false);
    } else {
        cboPeriod->hide();
        lbl[8]->hide();
        chkSchNoParagraphs->hide();
        // Unticked as well as hidden, so that the tick does not come back unseen the next time the
        // schedule is turned on.
        chkSchNoParagraphs->setChecked(false);
    }
    scheduleGuard = false;
}

void frmReports::guardedScheduleOff()
{
    // Reached when chkOwn, chkInvest or chkGroupParagraphs changes in either direction. With the
    // guard down the change did not come from chkSchedule_Click, so the settings no longer match
    // what a schedule starts from.
    if (!scheduleGuard)
        chkSchedule->setChecked(false);
}

void frmReports::chkShowAllChanges_Click()
{
    if (!scheduleGuard)
        chkSchedule->setChecked(false);
    if (chkShowAllChanges->isChecked()) {
        app_.rptSettings.showAllChanges = true;
        chkShowTasks->setChecked(false);
        // Units may stay on when each is to have a budget of its own, which is option 2; tasks are
        // unticked in either case.
        if (!optUnits[2]->isChecked())
            chkShowUnits->setChecked(false);
    } else {
        app_.rptSettings.showAllChanges = false;
    }
}

void frmReports::chkShowTasks_Click()
{
    if (!scheduleGuard)
        chkSchedule->setChecked(false);
    // Units and tasks exclude each other, and ticking one box unticks the other. The handler of
    // the box that went off takes its off branch, which ticks neither of the two, so the pair
    // settles after one round.
    if (chkShowTasks->isChecked())
        chkShowUnits->setChecked(false);
}

void frmReports::chkShowUnits_Click()
{
    if (!scheduleGuard)
        chkSchedule->setChecked(false);
    // Tells the list, the frame and its options whether units are shown; they are enabled and
    // disabled together.
    bool flag = false;
    if (chkShowUnits->isChecked()) {
        (opt[0]->isChecked() ? optUnits[2] : optUnits[0])->setChecked(true);
        flag = true;
    } else {
        flag = false;
        app_.rptSettings.perUnitReports = false;
        // Goes back to option 0 because the preview reads perUnitReports from optUnits[2] and does
        // not ask whether units are shown. If another option was chosen, optUnits_Click runs and
        // unticks chkShowAllChanges too.
        optUnits[0]->setChecked(true);
    }
    lstUnits->setEnabled(flag);
    fraUnits->setEnabled(flag);
    for (auto* o : optUnits)
        o->setEnabled(flag);
    if (chkShowUnits->isChecked())
        chkShowTasks->setChecked(false);
}

void frmReports::cmdTemplates_Click() { frmRptHeadTemplate::showForm(app_, this); }

void frmReports::cmdColors_Click()
{
    frmColorSetting::showForm(app_, holder_, this);
}

void frmReports::cmdColumnSettings_Click() { frmColumnSettings::showForm(app_, this); }

void frmReports::cmdFormats_Click()
{
    // When showFormatsDialog is set, it takes the place of the usual window. The combo is read
    // again after either one, which also puts the choice back to the default format.
    if (showFormatsDialog)
        showFormatsDialog();
    else
        frmFormats::showForm(app_, this);
    errortrap::Procedure proc(Module, "Private Sub cmdFormats_Click");
    proc.run([&] { proc.step(10, [&] { fillFormats(); }); });
}

void frmReports::cmdClose_Click()
{
    // In an MDI area the frame is the window to close, and it has its own WA_DeleteOnClose;
    // closing it closes the form inside.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmReports::txtStartNumbering_LostFocus()
{
    // Read as the preview reads it; a number longer than the box (typed as "1E5") stays
    // as typed, for the preview to refuse rather than a cut copy to be taken.
    const double v = modLibrary::Vali(txtStartNumbering->text());
    // At most 15 digits, with a decimal comma: 12.5 becomes 12,5, which at four characters just
    // fits. A value below 1, such as 0 or a negative number, is replaced by 1.
    const QString number = QString::number(v, 'g', 15).replace(u'.', u',');
    if (v < 1)
        txtStartNumbering->setText(QStringLiteral("1"));
    else if (number.size() <= txtStartNumbering->maxLength())
        txtStartNumbering->setText(number);
}

void frmReports::enablePreview()
{
    cmdPreview->setEnabled(opt[0]->isChecked() || opt[1]->isChecked());
}

PlanChoice frmReports::planChoice() const
{
    PlanChoice c;
    c.plan = opt[0]->isChecked();
    c.resolutionChange = optShowPar[2]->isChecked();
    c.showTasks = chkShowTasks->isChecked();
    c.showUnits = chkShowUnits->isChecked();
    // The two option groups share listOption; each is read from its own group.
    for (int i = 0; i < 3; ++i) {
        if (optTasks[size_t(i)]->isChecked())
            c.optTasks = i;
        if (optUnits[size_t(i)]->isChecked())
            c.optUnits = i;
    }
    // These two come from the settings and not from their boxes, so they are up to date once
    // cmdPreview_Click has copied the boxes there. Its step 20 depends on that order.
    c.groupParagraphs = app_.rptSettings.groupParagraphs;
    c.groupInvest = app_.rptSettings.groupInvest;
    c.outlays = outlaysFlag != 0;
    // The plan's own date; the range of a change report travels apart, in ChangeDates.
    c.toDate = JetDate::fromDate(dtpToDate->date());
    c.budgetId = app_.currentBudgetId;
    c.sessionId = app_.sessionId;
    c.tables = {app_.tableFunctions, app_.tableSubFunctions, app_.tableParagraphs};
    return c;
}

void frmReports::cmdPreview_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdPreview_Click");
    proc.run([&] {
        rptSettingsRecord& s = app_.rptSettings;
        // Rule 2 reports on one resolution, so one has to be picked. opt[1] is tested too, because
        // a paragraph rule matters while a change report is chosen. The return leaves the whole
        // run, before the settings are written or a preview is opened.
        if (optShowPar[2]->isChecked() && opt[1]->isChecked() && cboBills->currentIndex() == -1) {
            ui::msgBox(ChooseResolutionMessage);
            cboBills->setFocus();
            return;
        }
        proc.step(10, [&] {
            // The combo's data is the format's id, used directly as an index into numberFormats:
            // with 5 formats the ids 0 to 4 pass. No selection becomes -1 and fails the same test,
            // so the vector is not read outside its bounds.
            const int id = cmbFormat->currentIndex() >= 0 ? cmbFormat->currentData().toInt() : -1;
            if (id < 0 || id >= int(app_.numberFormats.size()))
                throw std::out_of_range("Indeks poza zakresem");
            s.numberFormat = app_.numberFormats[size_t(id)];
        });
        app_.hideAllParagraphs = chkHideAllParagraphs->isChecked();
        s.perUnitReports = optUnits[2]->isChecked();
        s.groupInvest = chkInvest->isChecked();
        s.groupParagraphs = chkGroupParagraphs->isChecked();
        if (chkSchedule->isChecked()) {
            s.printSchedule = true;
            const QString period = cboPeriod->currentText();
            // Turns the combo's caption into the word kept in schedulePeriod. The captions must
            // match the items added in Form_Load to the letter; one that matches none of the three
            // leaves schedulePeriod as it was.
            if (period == QStringLiteral("Wg daty"))
                s.schedulePeriod = QStringLiteral("Data");
            else if (period == QStringLiteral("Miesięcznie"))
                s.schedulePeriod = QStringLiteral("Miesiąc");
            else if (period == QStringLiteral("Kwartalnie"))
                s.schedulePeriod = QStringLiteral("Kwartał");
            s.scheduleNoParagraphs = chkSchNoParagraphs->isChecked();
        } else {
            s.printSchedule = false;
            s.schedulePeriod.clear();
        }
        proc.step(20, [&] {
            const PlanChoice choice = planChoice();
            const PlanQueryKind kind = choosePlanQuery(choice);
            // The last member is the id of the chosen resolution, or 0 when none is picked, which
            // rules 0 and 1 allow.
            const ChangeDates dates{JetDate::fromDate(dtpFrom->date()), JetDate::fromDate(dtpTo->date()),
                                    cboBills->currentIndex() >= 0 ? std::int32_t(cboBills->currentData().toInt()) : 0};
            // choosePlanQuery has settled the kind from the same choice, and choice.plan sends it
            // to the matching builder. The whole Query, values included, goes to the layouts,
            // while sqlString and s.sqlText get the text alone.
            query = choice.plan ? planQuery(kind, choice) : changeQuery(kind, choice, dates);
            sqlString = query.sql;
        });
        s.hideZero = chkDontShowParIfZero->isChecked();
        s.showAgr = chkAgr->isChecked();
        s.showDel = chkDel->isChecked();
        s.showOwn = chkOwn->isChecked();
        s.showTotal = chkTotal->isChecked();
        s.showText = chkText->isChecked();
        s.sqlText = sqlString;
        s.outlays = outlaysFlag != 0;
        s.headText = txtHead->toPlainText();
        s.shading = !optShadow[1]->isChecked();
        // The plan is dated by its own box, a change report by the end of its range.
        s.dateTo = JetDate::fromDate(opt[0]->isChecked() ? dtpToDate->date() : dtpTo->date());
        s.dateFrom = JetDate::fromDate(dtpFrom->date());
        s.orientation = 1;
        s.showTasks = chkShowTasks->isChecked();
        s.showUnits = chkShowUnits->isChecked();
        const bool numbered = proc.step(30, [&] {
            // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The limit is tested before
            // the cast, because converting a double too large for 16 bits is undefined. The box
            // holds four characters, so just a form such as 1E5 can exceed it. A result below 1,
            // as from 0.4, becomes 1.
            const double first = std::nearbyint(modLibrary::Vali(txtStartNumbering->text()));  // a half goes to the even one
            if (first > 32767)
                throw std::overflow_error("Przepełnienie: numer pierwszej strony może wynosić najwyżej 32767");
            s.firstPageNumber = first < 1 ? 1 : std::int16_t(first);
        });
        // Gone on past the overflow: the pages count from 1, never from the reset 0.
        if (!numbered)
            s.firstPageNumber = 1;
        s.title = txtTitle->text();

        QMdiArea* mdi = nullptr;
        // The preview opens in the same MDI area as this form; for a form with a window of its
        // own, mdi stays null.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            mdi = sub->mdiArea();
        previewWindow = frmPreview::open(mdi);
        previewWindow->setWindowTitle(txtTitle->text().isEmpty() ? QStringLiteral("Podgląd raportu") : txtTitle->text());
        if (previewWindow->parentWidget())
            previewWindow->parentWidget()->setWindowTitle(previewWindow->windowTitle());
        std::shared_ptr<report::Report> layout;
        // The plan is tested first, because the paragraph rules can still hold a choice while the
        // plan is selected. Of the change reports, rule 2 has the layout rptReport3, and the
        // others share rptReport2.
        if (opt[0]->isChecked())
            layout = std::make_shared<rptReport1>(app_, query, app_.hideAllParagraphs);
        else if (!optShowPar[2]->isChecked())
            layout = std::make_shared<rptReport2>(app_, query, app_.hideAllParagraphs);
        else
            layout = std::make_shared<rptReport3>(app_, query.sql, query.params);
        // The viewer's contents list is headed by units when each unit has its own budget,
        // otherwise by działy.
        previewWindow->ARViewer->setInterfaceText(report::Viewer::ContentsTitle,
                                                  s.perUnitReports ? QStringLiteral("Jednostki") : QStringLiteral("Działy"));
        if (layout)
            previewWindow->ARViewer->setReportSource(layout);
        // Shown last, with the title, the contents heading and the report already in place.
        previewWindow->showForm();
    });
}
