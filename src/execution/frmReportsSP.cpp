/*
 * Collects the choices for a report of budget execution and sends them either to the print preview
 * or, as a cube, to the OLAP view. openForm sets the side and runs Form_Load, which opens the
 * window's own connection, fills the session's work rows and builds the lists from selection_.
 * User ticks go to selection_ at once, and cmdPreview_Click writes them all again before it builds
 * the SQL. The settings in app_.rptSettings are shared with the rest of the program. unloadSteps
 * deletes the session's rows and must run before another window of this kind fills its own.
 */
#include "execution/frmReportsSP.h"

#include "accounting/modAccountingBase.h"
#include "execution/ExecutionOptions.h"
#include "execution/SelectionLists.h"
#include "execution/rptReportSP.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "reporting/UserFormats.h"
#include "reporting/frmColorSetting.h"
#include "reporting/frmFormats.h"
#include "reporting/frmPreview.h"
#include "reporting/frmRptHeadTemplate.h"
#include "widgets/DialogParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"
#include "widgets/WaitPanel.h"
#include "widgets/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

#include <set>

namespace {

constexpr const char* Module = "frmReportsSP.frm";
const QString FormName = QStringLiteral("frmReportsSP");
constexpr int CaptionBar = 30;  // pixels

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// The object name matters beyond tests of identity: fitCaptions finds the labels that have no
// member by it. Places are given in twips and converted by place.
template <class W>
W* make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    place(w, left, top, width, height);
    return w;
}

template <class W>
W* captioned(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    W* w = make<W>(parent, name, left, top, width, height);
    w->setText(caption);
    return w;
}

// The result is never below the present width. A button 100 pixels wide with a 90 pixel caption
// gets 118, and with a 60 pixel caption it keeps 100. Polishing comes first so that the font
// measured is the styled one.
int hintWidth(QWidget* w)
{
    // Only captions grow; boxes and the "..." buttons keep their designed widths.
    w->ensurePolished();
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // The flat buttons' padding is not in their size hint.
        const QString text = QString(b->text()).remove(u'&');
        return text == u"..." ? w->width() : std::max(w->width(), b->fontMetrics().horizontalAdvance(text) + 28);
    }
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
        return std::max(w->width(), w->sizeHint().width());
    return w->width();
}

// Captions in the substitute font run wider than the design's places: a row keeps its
// designed places where its texts fit and moves a control aside only as far as its
// neighbour needs, towards the right or, for a row that ends at the window's edge, the left.
void flow(std::initializer_list<QWidget*> row)
{
    // -1 marks the first control, which keeps its left edge. If that one ends at 110, a neighbour
    // designed at 112 moves to 116, while one designed at 150 stays.
    int right = -1;
    for (QWidget* w : row) {
        const int width = hintWidth(w);
        const int left = right < 0 ? w->x() : std::max(w->x(), right + 6);
        w->setGeometry(left, w->y(), width, w->height());
        right = left + width;
    }
}

void flowLeft(std::initializer_list<QWidget*> rowFromTheRight)
{
    // The mirror of flow: the first control keeps its right edge and grows to the left. One at
    // 500, 100 wide, that needs 130 goes to 470, and a neighbour ending at 480 is pulled back to
    // end at 464. QRect::right is one less than left plus width, hence the + 1.
    int left = -1;
    for (QWidget* w : rowFromTheRight) {
        const int width = hintWidth(w);
        const int right = left < 0 ? w->geometry().right() + 1 : std::min(w->geometry().right() + 1, left - 6);
        w->setGeometry(right - width, w->y(), width, w->height());
        left = right - width;
    }
}

// A frame wide and tall enough for what it holds.
void fitFrame(QWidget* frame)
{
    // Starting from the present size means a frame grows but does not shrink. Direct children
    // alone are measured, since deeper ones have coordinates relative to another parent. Call it
    // after the rows inside have been flowed.
    int right = frame->width(), bottom = frame->height();
    for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        right = std::max(right, w->geometry().right() + 9);
        bottom = std::max(bottom, w->geometry().bottom() + 9);
    }
    frame->resize(right, bottom);
}

// The key is one letter and the database id: P for a paragraph, D for a function, R for a
// sub-function. "R125" gives 125; the letter keeps a D and an R with the same number apart.
std::int32_t idOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toString().mid(1).toInt(); }
QString keyOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toString(); }

QDate today() { return Clock::now().date(); }

}  // namespace

// With mdi the search stays inside that area; top-level windows are looked at only when there is
// none. Null means no window is open.
frmReportsSP* frmReportsSP::instance(QMdiArea* mdi)
{
    if (mdi) {
        for (QMdiSubWindow* sub : mdi->subWindowList())
            if (auto* form = qobject_cast<frmReportsSP*>(sub->widget()); form && form->objectName() == FormName)
                return form;
        return nullptr;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<frmReportsSP*>(w); form && form->objectName() == FormName)
            return form;
    return nullptr;
}

// Returns null when the work rows could not be filled, so a caller has to test the result.
frmReportsSP* frmReportsSP::openForm(AppState& app, QMdiArea* mdi, WaitPanel& panel, frmFakeMenuForm* holder,
                                     std::int16_t outlays)
{
    frmReportsSP* form = instance(mdi);
    // The sides are compared as truth values because setOutlays stores -1 or 0: a call with 1
    // matches a window that holds -1.
    if (form && (form->outlaysFlag_ != 0) == (outlays != 0)) {
        form->frame()->show();
        form->frame()->raise();
        form->activateWindow();
        return form;
    }
    // Both windows work under the same session id. The old one must delete its rows before the new
    // one fills, or its later clean-up would take the new rows; once done, unloaded_ keeps close
    // and the destructor from repeating it.
    if (form) {
        // The other side: its lists and work rows are another report's, so it loads anew.
        form->unloadSteps();
        form->close();
    }
    form = new frmReportsSP(app, panel, holder);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        QMdiSubWindow* sub =
            mdi->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The side comes before Form_Load, because the fill of the work rows and the Selection both
    // read outlaysFlag_.
    form->setOutlays(outlays);
    form->Form_Load();
    if (form->notFilled_) {
        form->unloadSteps();
        form->frame()->close();
        return nullptr;
    }
    form->frame()->show();
    return form;
}

// Builds and connects the controls without touching the database; the lists, tabs and dates are
// filled by Form_Load.
frmReportsSP::frmReportsSP(AppState& app, WaitPanel& panel, frmFakeMenuForm* holder, QWidget* parent)
    : QWidget(parent), app_(app), panel_(panel), holder_(holder)
{
    setObjectName(FormName);
    // The designed 8500 x 6300 twips include the caption bar, which the sub-window adds.
    setFixedSize(twips(8500), twips(6300) - CaptionBar);

    tabReports = make<QTabBar>(this, "tabReports", 0, 0, 8430, 335);
    const char* frames[] = {"Ustawienia ogólne", "Zaznacz paragrafy, które mają być pokazane na wydruku",
                            "Zaznacz działy i rozdziały, które mają być pokazane na wydruku", "Ustawienia dodatkowe"};
    for (int i = 0; i < 4; ++i) {
        fraReports[size_t(i)] = make<QGroupBox>(this, "fraReports", 160, 450, 8110, 4494);
        fraReports[size_t(i)]->setObjectName(QStringLiteral("fraReports(%1)").arg(i));
        fraReports[size_t(i)]->setTitle(QString::fromUtf8(frames[i]));
    }

    QGroupBox* general = fraReports[0];
    opt[0] = captioned<QRadioButton>(general, "opt(0)", QStringLiteral("Układ jednolity"), 180, 360, 1755, 315);
    opt[0]->setChecked(true);
    captioned<QLabel>(general, "lbl(0)", QStringLiteral("Stan na dzień"), 180, 720, 975, 255);
    dtpToDate = dialogs::dateBox(general, QStringLiteral("yyyy-MM-dd"));
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    place(dtpToDate, 1260, 660, 1275, 315);
    chkUnits = captioned<QCheckBox>(general, "chkUnits", QStringLiteral("Raport wg jednostek"), 2940, 690, 1995, 315);
    chkOlap = captioned<QCheckBox>(general, "chkOlap", QStringLiteral("Analiza wielowymiarowa"), 4890, 690, 2190, 315);
    opt[1] = captioned<QRadioButton>(general, "opt(1)", QStringLiteral("Raport w oparciu o dwie daty"), 180, 1065, 2595, 315);
    captioned<QLabel>(general, "lbl(2)", QStringLiteral("Data 1"), 180, 1485, 555, 315);
    dtpFrom = dialogs::dateBox(general, QStringLiteral("yyyy-MM-dd"));
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    place(dtpFrom, 780, 1425, 1515, 315);
    captioned<QLabel>(general, "lbl(3)", QStringLiteral("data 2"), 2400, 1485, 555, 315);
    dtpTo = dialogs::dateBox(general, QStringLiteral("yyyy-MM-dd"));
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    place(dtpTo, 3000, 1425, 1515, 315);
    // A group box of its own makes these three buttons a separate exclusive set; as children of
    // general they would untick the layout buttons opt.
    fraSumParagraphs = make<QGroupBox>(general, "fraSumParagraphs", 180, 1920, 7515, 855);
    fraSumParagraphs->setTitle(QStringLiteral("Opcje sumowania działów i rozdziałów"));
    optSumParagraphs[0] =
        captioned<QRadioButton>(fraSumParagraphs, "optSumParagraphs(0)", QStringLiteral("Tylko pokazywane"), 120, 420, 1695, 255);
    optSumParagraphs[1] = captioned<QRadioButton>(
        fraSumParagraphs, "optSumParagraphs(1)",
        QStringLiteral("Wszystkie paragrafy(nie pokazuj rozdziałów w którym nie ma żadnego paragarfu)"), 1860, 360, 3495, 435);
    optSumParagraphs[2] =
        captioned<QRadioButton>(fraSumParagraphs, "optSumParagraphs(2)", QStringLiteral("Wszystkie paragrafy"), 5400, 420, 1935, 255);
    optSumParagraphs[0]->setChecked(true);

    // Both lists share one place and size. Root decoration is off for the flat paragraphs and is
    // put back on below for the tree, whose functions have to open.
    auto makeList = [](QWidget* parent, const char* name) {
        auto* t = make<QTreeWidget>(parent, name, 240, 300, 7455, 3615);
        t->setRootIsDecorated(false);
        return t;
    };
    lstParagraphs = makeList(fraReports[1], "lstParagraphs");
    lstParagraphs->setHeaderLabels({QStringLiteral("Paragraf"), QStringLiteral("Opis")});
    lists::fitColumns(lstParagraphs, {1000, 6000}, 1);
    cmdParSelectAll = captioned<QPushButton>(fraReports[1], "cmdParSelectAll", QStringLiteral("Zaznacz wszystkie"), 180, 4020, 1815, 375);
    cmdParUnSelectAll =
        captioned<QPushButton>(fraReports[1], "cmdParUnSelectAll", QStringLiteral("Odznacz wszystkie"), 2040, 4020, 1815, 375);
    trvSubFuns = makeList(fraReports[2], "trvSubFuns");
    trvSubFuns->setRootIsDecorated(true);
    trvSubFuns->setHeaderHidden(true);
    cmdSubSelectAll = captioned<QPushButton>(fraReports[2], "cmdSubSelectAll", QStringLiteral("Zaznacz wszystkie"), 180, 4020, 1815, 375);
    cmdSubUnSelectAll =
        captioned<QPushButton>(fraReports[2], "cmdSubUnSelectAll", QStringLiteral("Odznacz wszystkie"), 2040, 4020, 1815, 375);

    QGroupBox* more = fraReports[3];
    captioned<QLabel>(more, "lbl(6)", QStringLiteral("Tytuł raportu"), 180, 240, 3135, 255);
    txtTitle = make<QLineEdit>(more, "txtTitle", 180, 480, 6675, 375);
    cmdTemplates = captioned<QPushButton>(more, "cmdTemplates", QStringLiteral("..."), 7080, 480, 495, 375);
    captioned<QLabel>(more, "lbl(4)", QStringLiteral("Treść w nagłówku"), 180, 900, 3135, 255);
    txtHead = make<QPlainTextEdit>(more, "txtHead", 180, 1140, 7395, 1755);
    // Again a separate parent, so that the shading pair excludes only each other.
    auto* shadows = make<QGroupBox>(more, "fraShadows", 180, 2940, 2595, 675);
    shadows->setTitle(QStringLiteral("Cieniowanie"));
    optShadow[0] = captioned<QRadioButton>(shadows, "optShadow(0)", QStringLiteral("Włączone"), 120, 240, 1275, 315);
    optShadow[1] = captioned<QRadioButton>(shadows, "optShadow(1)", QStringLiteral("Wyłączone"), 1260, 240, 1215, 315);
    optShadow[0]->setChecked(true);
    captioned<QLabel>(more, "lbl(7)", QStringLiteral("Formatuj liczby wg "), 3780, 3180, 1395, 255);
    cmbFormat = make<QComboBox>(more, "cmbFormat", 5160, 3120, 1815, 315);
    cmdFormats = captioned<QPushButton>(more, "cmdFormats", QStringLiteral("..."), 7080, 3120, 495, 315);
    cmdColors = captioned<QPushButton>(more, "cmdColors", QStringLiteral("Kolory i czcionki"), 6000, 3570, 1575, 375);
    captioned<QLabel>(more, "lbl(5)", QStringLiteral("Numeruj od strony"), 180, 3780, 1335, 255);
    txtStartNumbering = make<QLineEdit>(more, "txtStartNumbering", 1680, 3720, 915, 315);
    txtStartNumbering->setMaxLength(4);
    txtStartNumbering->setText(QStringLiteral("1"));
    // The filter lets eventFilter notice the box losing focus, which is when the typed number is
    // put in order.
    txtStartNumbering->installEventFilter(this);

    cmdPreview = captioned<QPushButton>(this, "cmdPreview", QStringLiteral("&Podgląd raportu"), 165, 5100, 1635, 435);
    cmdClose = captioned<QPushButton>(this, "cmdClose", QStringLiteral("&Zamknij"), 7230, 5100, 1035, 435);

    // The look goes on before the captions are fitted, so their widths are measured with it in
    // force.
    look::applyBlueLook(this);
    fitCaptions();

    connect(tabReports, &QTabBar::currentChanged, this, [this] { tabReports_Click(); });
    // clicked comes from the user and not from setChecked, so code that sets a button has to call
    // its handler itself, as opt_Click does.
    for (int i = 0; i < 2; ++i)
        connect(opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(optSumParagraphs[size_t(i)], &QRadioButton::clicked, this, [this, i] { optSumParagraphs_Click(i); });
    connect(chkUnits, &QCheckBox::clicked, this, [this] { chkUnits_Click(); });
    // toggled rather than clicked: opt_Click and chkUnits_Click change this box from code, and the
    // preview button has to follow then too.
    connect(chkOlap, &QCheckBox::toggled, this, [this] { updatePreviewButton(); });
    connect(cmdTemplates, &QPushButton::clicked, this, [this] { cmdTemplates_Click(); });
    connect(cmdFormats, &QPushButton::clicked, this, [this] { cmdFormats_Click(); });
    connect(cmdColors, &QPushButton::clicked, this, [this] { cmdColors_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdParSelectAll, &QPushButton::clicked, this, [this] { cmdParSelectAll_Click(); });
    connect(cmdParUnSelectAll, &QPushButton::clicked, this, [this] { cmdParUnSelectAll_Click(); });
    connect(cmdSubSelectAll, &QPushButton::clicked, this, [this] { cmdSubSelectAll_Click(); });
    connect(cmdSubUnSelectAll, &QPushButton::clicked, this, [this] { cmdSubUnSelectAll_Click(); });
    // itemChanged reports changes made by code as well as the user's. programTicks_ filters out
    // the former, and column 0 is the one that holds the check box.
    connect(lstParagraphs, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!programTicks_ && column == 0)
            lstParagraphs_ItemCheck(item);
    });
    connect(trvSubFuns, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!programTicks_ && column == 0)
            trvSubFuns_NodeCheck(item);
    });
}

// Runs once, from the constructor. Within each frame the controls are placed first and the frame
// is fitted round them afterwards.
void frmReportsSP::fitCaptions()
{
    QGroupBox* general = fraReports[0];
    flow({opt[0]});
    flow({general->findChild<QLabel*>(QStringLiteral("lbl(0)")), dtpToDate, chkUnits, chkOlap});
    flow({opt[1]});
    flow({general->findChild<QLabel*>(QStringLiteral("lbl(2)")), dtpFrom, general->findChild<QLabel*>(QStringLiteral("lbl(3)")),
          dtpTo});
    // The long middle caption does not fit beside the others: the three stand one under another.
    if (hintWidth(optSumParagraphs[0]) + hintWidth(optSumParagraphs[1]) + hintWidth(optSumParagraphs[2]) + twips(360) >
        fraSumParagraphs->width()) {
        // The rows start at 300, 600 and 900 twips. The last one ends at 1155, below the designed
        // frame height of 855, so the fitFrame that follows has to make room.
        for (int i = 0; i < 3; ++i) {
            QRadioButton* o = optSumParagraphs[size_t(i)];
            o->setGeometry(twips(120), twips(300 + 300 * i), hintWidth(o), twips(255));
        }
    } else {
        flow({optSumParagraphs[0], optSumParagraphs[1], optSumParagraphs[2]});
    }
    fitFrame(fraSumParagraphs);
    flow({cmdParSelectAll, cmdParUnSelectAll});
    flow({cmdSubSelectAll, cmdSubUnSelectAll});
    QGroupBox* more = fraReports[3];
    QGroupBox* shadows = more->findChild<QGroupBox*>(QStringLiteral("fraShadows"));
    flow({optShadow[0], optShadow[1]});
    fitFrame(shadows);
    // Named from the right: the "..." button holds its place, and the box and then the label give
    // way to the left.
    flowLeft({cmdFormats, cmbFormat, more->findChild<QLabel*>(QStringLiteral("lbl(7)"))});
    flowLeft({cmdColors});
    flow({more->findChild<QLabel*>(QStringLiteral("lbl(5)")), txtStartNumbering});
    flow({cmdPreview});
    flowLeft({cmdClose});
}

// Covers a window deleted without a close event; after a normal close the call returns at once.
frmReportsSP::~frmReportsSP() { unloadSteps(); }

QWidget* frmReportsSP::frame()
{
    return dialogs::frameOf(this);
}

// Any non-zero value is stored as -1. The title follows the side, but lists already loaded do not,
// so this belongs before Form_Load.
void frmReportsSP::setOutlays(std::int16_t outlays)
{
    outlaysFlag_ = outlays ? -1 : 0;
    setWindowTitle(outlaysFlag_ ? OutlaysCaption : IncomesCaption);
}

// The caller picks the connection and whether the rows are split by units. On false Form_Load
// stops before the lists and chkUnits_Click closes the window.
bool frmReportsSP::fillWorkTable(db::Connection& c, bool byUnits)
{
    return modAccountingBase::createTempTable(app_, panel_, c, outlaysFlag_, byUnits);
}

// The order is fixed by what each step needs: an open connection for the fill, a successful fill
// for the selection, the selection for the lists, and filled lists for ticking them all.
void frmReportsSP::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::ResetRptSettings(app_); });
        ui::BusyPointer busy;
        proc.step(20, [&] { dtpToDate->setDate(today()); });
        // Held by shared pointer because cmdPreview_Click gives the same connection to the report
        // settings, which may outlast this window.
        proc.step(30, [&] { reportConnection_ = std::make_shared<db::Connection>(); });
        proc.step(40, [&] {
            // Removing and adding tabs changes the current one; with signals blocked
            // tabReports_Click does not run in between.
            tabReports->blockSignals(true);
            while (tabReports->count())
                tabReports->removeTab(0);
            const char* tabs[][2] = {{"ogólne", "Ustawienia ogólne"},
                                     {"Paragrafy", "Paragrafy"},
                                     {"działy", "Działy i rozdziały"},
                                     {"dodatkowe", "Ustawienia dodatkowe"}};
            // The order of the tabs must match fraReports, since tabReports_Click uses the tab's
            // position as the frame's index. The first text of each pair is kept as tab data, the
            // second is shown.
            for (const auto& t : tabs)
                tabReports->setTabData(tabReports->addTab(QString::fromUtf8(t[1])), QString::fromUtf8(t[0]));
            tabReports->setCurrentIndex(0);
            tabReports->blockSignals(false);
        });
        proc.step(50, [&] {
            // All four frames lie in the same place, so they stay hidden until step 130 shows the
            // one of the current tab.
            for (QGroupBox* f : fraReports) {
                place(f, 160, 450, 8110, 4494);
                f->hide();
            }
        });
        proc.step(60, [&] { reportConnection_->open(app_.dataConnectionString); });
        proc.step(70, [&] { notFilled_ = !fillWorkTable(*reportConnection_, false); });
        // The fill has said why; plan rows alone would preview as a report of execution.
        if (notFilled_)
            return;
        // The Selection works through the window's connection and for one side, so it is made once
        // the connection is open and the side known.
        proc.step(80, [&] {
            selection_ = std::make_unique<execution::Selection>(app_, *reportConnection_, outlaysFlag_ != 0);
            populateLists();
        });
        proc.step(90, [&] {
            // The two-date layout starts with the current year so far: on 14 May it runs from 1
            // January to 14 May.
            dtpFrom->setDate(QDate(today().year(), 1, 1));
            dtpTo->setDate(today());
        });
        proc.step(100, [&] { lstParagraphs->setGeometry(trvSubFuns->geometry()); });
        // populateLists has ticked the paragraphs already; with the sub-functions ticked here the
        // report starts with everything chosen.
        proc.step(110, [&] { cmdSubSelectAll_Click(); });
        proc.step(120, [&] { app_.rptSettings.changedOnly = true; });
        // Needed because the tab signal was blocked above: without this call no frame would be
        // visible.
        proc.step(130, [&] { tabReports_Click(); });
        proc.step(140, [&] { modLibrary::centerForm(frame()); });
        updatePreviewButton();
    });
}

// Requires selection_. Functions are built before sub-functions, which hang under them.
void frmReportsSP::populateLists()
{
    errortrap::Procedure proc(Module, "Sub populateLists");
    proc.run([&] {
        // The lists are built unticked; building them is no tick of the user's.
        programTicks_ = true;
        proc.step(10, [&] {
            lstParagraphs->clear();
            for (const execution::ParagraphRow& p : selection_->paragraphs()) {
                auto* item = new QTreeWidgetItem(lstParagraphs, {p.symbol, p.desc});
                item->setData(0, Qt::UserRole, QStringLiteral("P%1").arg(p.id));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Setting a state, even Unchecked, is what makes Qt draw the check box.
                item->setCheckState(0, Qt::Unchecked);
            }
        });
        // This ticks the boxes and stores the choice. setTick restores the flag it found, so
        // programTicks_ stays true for the rest of the build.
        proc.step(20, [&] { cmdParSelectAll_Click(); });
        // Finds the parent node by function id, so sub-functions may come in any order.
        QHash<std::int32_t, QTreeWidgetItem*> functions;
        proc.step(30, [&] {
            trvSubFuns->clear();
            for (const execution::FunctionRow& f : selection_->functions()) {
                auto* node = new QTreeWidgetItem(trvSubFuns, {f.symbol + QStringLiteral(" - ") + f.desc});
                node->setData(0, Qt::UserRole, QStringLiteral("D%1").arg(f.id));
                node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
                node->setCheckState(0, Qt::Unchecked);
                functions.insert(f.id, node);
            }
        });
        std::vector<execution::SubFunctionRow> subs;
        proc.step(40, [&] { subs = selection_->subFunctions(); });
        for (const execution::SubFunctionRow& s : subs) {
            // value gives null for an unknown id. Such a sub-function is reported as an error
            // instead of being left out of the tree unnoticed.
            proc.step(50, [&] {
                QTreeWidgetItem* parent = functions.value(s.function);
                if (!parent)
                    throw std::runtime_error(QStringLiteral("Rozdział %1 nie należy do żadnego działu.")
                                                 .arg(s.symbol)
                                                 .toStdString());
                auto* node = new QTreeWidgetItem(parent, {s.symbol + QStringLiteral(" - ") + s.desc});
                node->setData(0, Qt::UserRole, QStringLiteral("R%1").arg(s.id));
                node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
                node->setCheckState(0, Qt::Unchecked);
            });
        }
        programTicks_ = false;
        proc.step(60, [&] { fillFormats(); });
    });
    // Repeated outside run for the case that an error skipped the reset above; with the flag left
    // on, the user's ticks would no longer reach selection_.
    programTicks_ = false;
}

// Each entry carries its format id as item data, which cmdPreview_Click reads back. A refill drops
// the current choice and selects the entry that formatList names.
void frmReportsSP::fillFormats()
{
    errortrap::Procedure proc(Module, "Sub fillFormats");
    proc.run([&] {
        proc.step(10, [&] {
            cmbFormat->clear();
            const execution::FormatList list = execution::formatList(userformats::readFormats(*app_.dataConnection));
            for (const userformats::UserFormat& f : list.entries)
                cmbFormat->addItem(f.name, f.id);
            cmbFormat->setCurrentIndex(list.selected);
        });
    });
}

// With no current tab the index is -1 and all frames stay hidden.
void frmReportsSP::tabReports_Click()
{
    const int k = tabReports->currentIndex();
    for (QGroupBox* f : fraReports)
        f->hide();
    if (k >= 0 && k < 4)
        fraReports[size_t(k)]->show();
}

// Index 0 is the layout for one day, 1 the layout for two dates. The second exists as a cube only,
// so the OLAP box is ticked and locked and the date boxes swap. The summing choice follows the
// index as well: 0 picks the first option, 1 the second.
void frmReportsSP::opt_Click(int index)
{
    opt[size_t(index)]->setChecked(true);
    chkOlap->setChecked(index == 1);
    chkOlap->setEnabled(index == 0);
    dtpToDate->setEnabled(index == 0);
    dtpFrom->setEnabled(index == 1);
    dtpTo->setEnabled(index == 1);
    optSumParagraphs[size_t(index)]->setChecked(true);
    optSumParagraphs_Click(index);
    updatePreviewButton();
}

// The work rows themselves differ by units, so a change of the box refills them at once. A report
// by units goes to the cube, hence the OLAP box ticked and locked.
void frmReportsSP::chkUnits_Click()
{
    if (!fillWorkTable(*app_.dataConnection, chkUnits->isChecked())) {
        // The earlier rows are gone with the refill; what is left is no report's.
        unloadSteps();
        frame()->close();
        return;
    }
    chkOlap->setChecked(chkUnits->isChecked());
    chkOlap->setEnabled(!chkUnits->isChecked());
    updatePreviewButton();
}

// The choice is kept in summing_ too, so that writeOwnSelection can put it back into the shared
// settings before a preview.
void frmReportsSP::optSumParagraphs_Click(int index)
{
    summing_ = index;
    const execution::Summing s = execution::summingFor(index);
    app_.rptSettings.sumAllParagraphs = s.sumAllParagraphs;
    app_.rptSettings.showEmptySubFunctions = s.showEmptySubFunctions;
}

void frmReportsSP::txtStartNumbering_LostFocus()
{
    txtStartNumbering->setText(execution::startNumberText(txtStartNumbering->text()));
}

// The event is only watched: it goes on to the base class, and the box handles the loss of focus
// as usual.
bool frmReportsSP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtStartNumbering && event->type() == QEvent::FocusOut)
        txtStartNumbering_LostFocus();
    return QWidget::eventFilter(watched, event);
}

void frmReportsSP::cmdTemplates_Click() { frmRptHeadTemplate::showForm(app_, this); }

// The refill follows the dialog so that the list shows the formats as they are stored now.
void frmReportsSP::cmdFormats_Click()
{
    frmFormats::showForm(app_, this);
    fillFormats();
}

void frmReportsSP::cmdColors_Click() { frmColorSetting::showForm(app_, holder_, this); }

// Closes the frame rather than this widget, so that the sub-window around it goes too.
void frmReportsSP::cmdClose_Click() { frame()->close(); }

// QMdiSubWindow closes its inner widget when it is closed itself, so the title bar's button and
// cmdClose both lead here.
void frmReportsSP::closeEvent(QCloseEvent* e)
{
    unloadSteps();
    e->accept();
}

// May be called repeatedly: openForm, chkUnits_Click, closeEvent and the destructor all do, and
// the flag, set before the work, lets the first call alone act.
void frmReportsSP::unloadSteps()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    ui::BusyPointer busy;
    // If the connection was never made or opened, there is nothing to delete through it.
    if (reportConnection_ && reportConnection_->isOpen()) {
        // Each step on its own: a failed delete must not keep the work rows.
        try {
            reportConnection_->execute(QStringLiteral("DELETE FROM selectedItems WHERE SessionId=?"), {app_.sessionId});
        } catch (...) {
        }
        try {
            reportConnection_->execute(QStringLiteral("DELETE FROM TempSpent WHERE sp_sessionId=?"), {app_.sessionId});
        } catch (...) {
        }
    }
    // An exception has to end here, because one leaving the destructor would terminate the
    // program.
    try {
        if (reportConnection_)
            reportConnection_->closeIfOpen();
    } catch (...) {
    }
    // A layout still shown keeps its rows; the settings let go of the window's connection.
    if (app_.rptSettings.connection == reportConnection_)
        app_.rptSettings.connection.reset();
    reportConnection_.reset();
}

// Changes a box without the change counting as the user's. The earlier flag is restored instead of
// cleared, so the call can be nested inside populateLists.
void frmReportsSP::setTick(QTreeWidgetItem* item, bool ticked)
{
    const bool was = programTicks_;
    programTicks_ = true;
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    programTicks_ = was;
}

// The iterator walks the whole tree, functions and sub-functions alike.
void frmReportsSP::checkAll(QTreeWidget* list, bool ticked)
{
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        setTick(*it, ticked);
}

// Reached for the user's ticks only; the item already has its new state, so that state is what
// gets stored.
void frmReportsSP::lstParagraphs_ItemCheck(QTreeWidgetItem* item)
{
    errortrap::Procedure proc(Module, "Sub lstParagraphs_ItemCheck");
    proc.run([&] {
        proc.step(10, [&] { selection_->tickParagraph(idOf(item), item->checkState(0) == Qt::Checked); });
    });
}

// Ticking a sub-function also shows its function ticked, while unticking it leaves the function as
// it is. Ticking or unticking a function does the same to all its children. With R7 under D3, a
// tick on R7 ticks D3, and unticking D3 then clears R7. The boxes set here go through setTick, so
// they do not call this handler again.
void frmReportsSP::trvSubFuns_NodeCheck(QTreeWidgetItem* node)
{
    errortrap::Procedure proc(Module, "Sub trvSubFuns_NodeCheck");
    proc.run([&] {
        const bool ticked = node->checkState(0) == Qt::Checked;
        const QString key = keyOf(node);
        if (key.startsWith(u'R')) {
            proc.step(10, [&] { selection_->tickSubFunction(idOf(node), ticked); });
            proc.step(20, [&] {
                if (ticked && node->parent())
                    setTick(node->parent(), true);
            });
        } else if (key.startsWith(u'D')) {
            proc.step(30, [&] { selection_->tickFunction(idOf(node), ticked); });
            proc.step(40, [&] {
                for (int i = 0; i < node->childCount(); ++i)
                    setTick(node->child(i), ticked);
            });
        }
    });
}

// checkAll is silent, so the stored choice changes by the single call in step 20 and not once for
// each paragraph.
void frmReportsSP::cmdParSelectAll_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdParSelectAll_Click");
    proc.run([&] {
        proc.step(10, [&] { checkAll(lstParagraphs, true); });
        proc.step(20, [&] { selection_->selectAllParagraphs(); });
    });
}

void frmReportsSP::cmdParUnSelectAll_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdParUnSelectAll_Click");
    proc.run([&] {
        proc.step(10, [&] { selection_->unselectAllParagraphs(); });
        proc.step(20, [&] { checkAll(lstParagraphs, false); });
    });
}

// Form_Load uses this as well, after the tree has been built; the boxes and the stored choice have
// to change together.
void frmReportsSP::cmdSubSelectAll_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdSubSelectAll_Click");
    proc.run([&] {
        proc.step(10, [&] { selection_->selectAllSubFunctions(); });
        proc.step(20, [&] { checkAll(trvSubFuns, true); });
    });
}

void frmReportsSP::cmdSubUnSelectAll_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdSubUnSelectAll_Click");
    proc.run([&] {
        proc.step(10, [&] { checkAll(trvSubFuns, false); });
        proc.step(20, [&] { selection_->unselectAllSubFunctions(); });
    });
}

// Replaces the stored choice by what the boxes show, so the report follows the window even if the
// two had drifted apart. Functions are left out and only R keys count: with D3 and R7 ticked and
// R8 not, the set is {7}.
void frmReportsSP::writeOwnSelection()
{
    std::set<std::int32_t> pars, subs;
    for (QTreeWidgetItemIterator it(lstParagraphs); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            pars.insert(idOf(*it));
    for (QTreeWidgetItemIterator it(trvSubFuns); *it; ++it)
        if (keyOf(*it).startsWith(u'R') && (*it)->checkState(0) == Qt::Checked)
            subs.insert(idOf(*it));
    selection_->replace(execution::ParagraphTab, pars);
    selection_->replace(execution::SubFunctionTab, subs);
    // The summing options live in the shared settings, so they are set again from this window's
    // own choice.
    optSumParagraphs_Click(summing_);
}

// The printed report is left for one case: the one-day layout without units and without the OLAP
// box. Anything else is a cube.
bool frmReportsSP::cubeRoad() const { return chkUnits->isChecked() || !opt[0]->isChecked() || chkOlap->isChecked(); }

// Has to run after a change to any control cubeRoad reads: opt, chkUnits or chkOlap.
void frmReportsSP::updatePreviewButton()
{
    // Without an OLAP view in the program the cube has nowhere to go.
    cmdPreview->setEnabled(!cubeRoad() || bool(execution::cubeHandOver()));
}

// Writes the choices down, builds the SQL and then takes one of two roads. The ticks must be
// stored before the SQL is built, so that both describe the same state of the window.
void frmReportsSP::cmdPreview_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdPreview_Click");
    proc.run([&] {
        rptSettingsRecord& s = app_.rptSettings;
        proc.step(10, [&] {
            // An empty list has no data and gives -1. Index 0 is refused along with negative ones:
            // with 5 formats, 1 to 4 are accepted.
            const QVariant id = cmbFormat->currentData();
            const int index = id.isValid() ? id.toInt() : -1;
            if (index < 1 || index >= int(app_.numberFormats.size()))
                throw std::out_of_range("Subscript out of range");
            s.numberFormat = app_.numberFormats[size_t(index)];
        });
        proc.step(15, [&] { writeOwnSelection(); });
        const bool cube = cubeRoad();
        proc.step(20, [&] {
            // The cube and the printed report read the rows differently, so the road has to be
            // decided before the statement is built.
            sqlString_ = execution::constructSqlstring(app_, execution::variantFor(opt[0]->isChecked(), chkUnits->isChecked()),
                                                       dtpToDate->date(), dtpFrom->date(), dtpTo->date(),
                                                       cube ? execution::Reader::Cube : execution::Reader::Report);
        });
        if (cube) {
            // The hand-over is tested first, since calling an empty std::function throws. This
            // road ends here, before the settings of the printed report are written.
            proc.step(100, [&] {
                if (execution::cubeHandOver())
                    execution::cubeHandOver()(execution::cubeFor(opt[0]->isChecked(), chkUnits->isChecked(),
                                                                 dtpFrom->date(), dtpTo->date()),
                                              sqlString_);
            });
            return;
        }
        proc.step(30, [&] {
            // From here on the settings share ownership of the connection; unloadSteps releases
            // that share if it is still this one.
            s.connection = reportConnection_;
            s.showAgr = s.showDel = s.showOwn = false;
            s.showTotal = s.showText = true;
            s.sqlText = sqlString_.sql;
            s.outlays = outlaysFlag_ != 0;
            s.headText = txtHead->toPlainText();
            s.shading = !optShadow[1]->isChecked();
            s.dateTo = JetDate::fromDate(opt[0]->isChecked() ? dtpToDate->date() : dtpTo->date());
            s.dateFrom = JetDate::fromDate(dtpFrom->date());
            s.orientation = 1;
            s.firstPageNumber = execution::firstPageNumber(txtStartNumbering->text());
            s.title = txtTitle->text();
        });
        proc.step(40, [&] {
            // The preview opens in the same MDI area as this window; outside one, mdi stays null.
            QMdiArea* mdi = nullptr;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                mdi = sub->mdiArea();
            frmPreview* preview = frmPreview::open(mdi);
            preview->setWindowTitle(txtTitle->text().isEmpty() ? QStringLiteral("Podgląd raportu") : txtTitle->text());
            // The layout is made from the settings, so step 30 has to have filled them, and it is
            // given to the viewer before the preview is shown.
            auto layout = std::make_shared<execution::rptReportSP>(s, app_.rptStyles, app_.newClassification, sqlString_);
            preview->ARViewer->setReportSource(layout);
            preview->ARViewer->setInterfaceText(report::Viewer::ContentsTitle, QStringLiteral("Działy"));
            preview->showForm();
            lastPreview_ = preview;
        });
    });
}
