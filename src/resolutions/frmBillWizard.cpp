/*
 * Leads the user through five pages (title, properties, base, income growth, outlay growth) and
 * builds a new resolution from the answers. The constructor stacks the pages in one place and ends
 * in Form_Load, which empties the session's base and fills the budget list. cmdNext_Click checks
 * the page, then wizMoveNext shows the next one or, on the last, runs wizFinish. Ticks go straight
 * into base_ and the lists are redrawn from it; coefficients go straight into the base year's
 * paragraph table. So buildBill finds both in the database, not in the widgets. done empties the
 * base again on closing.
 */
#include "resolutions/frmBillWizard.h"

#include "library/AppState.h"
#include "library/BudArr.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "resolutions/BillList.h"
#include "widgets/DialogParts.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* Module = "frmBillWizard.frm";

const QString NextCaption = QStringLiteral("&Dalej >>");
// wizMovePrev puts in this caption, which has no mnemonic; NextCaption is the one the button
// starts with.
const QString NextCaptionBack = QStringLiteral("Dalej >>");
const QString FinishCaption = QStringLiteral("Zakończ");
const QString HighlightSheet = QStringLiteral("color: rgb(247, 215, 85);");
const QString PlainSheet = QStringLiteral("color: white;");
// The text formatCoefficient gives for 0, shown for paragraphs whose stored coefficient has just
// been reset.
const QString ZeroCoefficient = QStringLiteral("0,00 %");

// The order has to match the headers given to makeReportList in buildCoefficientPage.
enum ParagraphColumn { ColSymbol, ColDesc, ColCoefficient };

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

void frmBillWizard::showForm(AppState& app, QWidget* parent)
{
    // The wizard is a child of parent, so it would be deleted with it if parent went away during
    // exec. The QPointer is then null and the delete does nothing, where a plain pointer would be
    // deleted twice.
    QPointer<frmBillWizard> form = new frmBillWizard(app, parent);
    form->exec();
    delete form.data();
}

// base_ is bound to the connection and the session id here, so app must hold both before the
// wizard is opened.
frmBillWizard::frmBillWizard(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app), base_(*app.dataConnection, app.sessionId)
{
    setObjectName(QStringLiteral("frmBillWizard"));
    setWindowTitle(Caption);
    setModal(true);

    fraSteps[0] = new QWidget(this);
    picTitle = new QLabel(fraSteps[0]);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setPixmap(titlePicture(QSize(twips(6600), twips(4200))));
    auto* titleLayout = new QVBoxLayout(fraSteps[0]);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(picTitle, 0, Qt::AlignCenter);
    fraSteps[1] = buildPropertiesPage();
    fraSteps[2] = buildBasePage();
    fraSteps[3] = buildCoefficientPage(QStringLiteral("Określ współczynniki wzrostu dla poszczególnych paragrafów dochodów"),
                                       txtInCoef, 12, cmdInSet, lstInParagraphs, "txtInCoef", "cmdInSet",
                                       "lstInParagraphs");
    fraSteps[4] = buildCoefficientPage(QStringLiteral("Określ współczynniki wzrostu dla poszczególnych paragrafów wydatków"),
                                       txtOutCoef, 13, cmdOutSet, lstOutParagraphs, "txtOutCoef", "cmdOutSet",
                                       "lstOutParagraphs");
    for (int i = 0; i < StepCount; ++i)
        fraSteps[std::size_t(i)]->setObjectName(QStringLiteral("fraSteps%1").arg(i));

    auto* steps = new QVBoxLayout;
    const QString stepNames[] = {QString(), QStringLiteral("Właściwości uchwały"), QStringLiteral("Podstawa tworzenia"),
                                 QStringLiteral("Wzrost dochodów"), QStringLiteral("Wzrost wydatków")};
    steps->addSpacing(twips(600));
    // Starts at 1 because the title page has no label. highlightStep and stepHighlighted refuse
    // step 0 for the same reason.
    for (int i = 1; i < StepCount; ++i) {
        auto* l = new QLabel(stepNames[i], this);
        l->setObjectName(QStringLiteral("lblSteps%1").arg(i));
        lblSteps[std::size_t(i)] = l;
        steps->addWidget(l);
        steps->addSpacing(twips(240));
    }
    steps->addStretch();
    auto* stepColumn = new QWidget(this);
    stepColumn->setLayout(steps);

    // The pages share one place; only the page on screen is visible.
    auto* pageArea = new QWidget(this);
    auto* pageGrid = new QGridLayout(pageArea);
    pageGrid->setContentsMargins(0, twips(60), 0, 0);
    for (QWidget* page : fraSteps)
        pageGrid->addWidget(page, 0, 0);
    // The dialog is sized by its contents; the fixed area keeps it from changing size as pages
    // with other size hints come up.
    pageArea->setFixedSize(twips(6800), twips(4500));

    cmdCancel = dictionary::makeButton(this, "cmdCancel", QStringLiteral("&Anuluj"));
    cmdPrev = dictionary::makeButton(this, "cmdPrev", QStringLiteral("<< Wstecz"));
    cmdNext = dictionary::makeButton(this, "cmdNext", NextCaption);
    cmdNext->setDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });

    auto* top = new QHBoxLayout;
    top->addWidget(stepColumn);
    top->addWidget(pageArea);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdPrev);
    buttons->addWidget(cmdNext);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dictionary::applyDictionaryLook(this);
    // The step on screen is bold: the column holds every label so, in the substitute font too.
    int widest = 0;
    for (int i = 1; i < StepCount; ++i) {
        QLabel* l = lblSteps[std::size_t(i)];
        highlightStep(i, true);
        // The dialog has not been shown yet, so the style must be applied now for the size hint to
        // count the final font.
        l->ensurePolished();
        widest = std::max(widest, l->sizeHint().width());
        highlightStep(i, false);
    }
    const QMargins m = steps->contentsMargins();
    // With a widest label of 150 pixels and margins of 9 on each side the column needs 150 + 9 + 9
    // + 4 = 172, which counts only when it is more than twips(2240).
    stepColumn->setFixedWidth(std::max(twips(2240), widest + m.left() + m.right() + 4));

    // Has to come last: it shows a page, moves the focus to a button and fills lists, all of which
    // must exist by then.
    Form_Load();
}

// Only builds the fields. checkPage tests the number when the page is left, and the other values
// are not read until wizFinish, so going back and changing them is free of side effects.
QWidget* frmBillWizard::buildPropertiesPage()
{
    auto* page = new QWidget(this);
    txtNumber = new QLineEdit(page);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    txtNumber->setMaxLength(100);
    dtpDate = dialogs::dateBox(page, QLatin1String(BillList::DateFormat));
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    cmbType = new QComboBox(page);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setEditable(false);
    txtMemo = new QPlainTextEdit(page);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setTabChangesFocus(true);
    chkTasks = new QCheckBox(QStringLiteral("Przenieś zadania"), page);
    chkTasks->setObjectName(QStringLiteral("chkTasks"));
    chkTasks->setChecked(true);
    chkUnits = new QCheckBox(QStringLiteral("Przenieś jednostki"), page);
    chkUnits->setObjectName(QStringLiteral("chkUnits"));
    chkUnits->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Numer uchwały"), txtNumber);
    form->addRow(QStringLiteral("Data uchwały"), dtpDate);
    form->addRow(QStringLiteral("Podjęta przez"), cmbType);
    form->addRow(QStringLiteral("Uwagi"), txtMemo);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(page, QStringLiteral("Wprowadź podstawowe informacje o nowej uchwale")));
    layout->addLayout(form);
    layout->addWidget(chkTasks);
    layout->addWidget(chkUnits);
    layout->addStretch();
    return page;
}

QWidget* frmBillWizard::buildBasePage()
{
    auto* page = new QWidget(this);
    lstBudgets = dictionary::makeReportList(page, "lstBudgets", {QStringLiteral("Budżet"), QStringLiteral("Rok")});
    lstBills = dictionary::makeReportList(page, "lstBills", {QStringLiteral("Numer"), QStringLiteral("Data")});
    lists::fitColumns(lstBudgets, {2200, 800}, 0);
    lists::fitColumns(lstBills, {2000, 1200}, 0);
    // Selecting a row shows that budget's resolutions, while ticking it changes the base.
    // itemChanged also fires when the program sets a text or a check state, so code that fills or
    // redraws these lists must block their signals, or it would be taken for the user's ticks.
    connect(lstBudgets, &QTreeWidget::itemSelectionChanged, this, [this] { lstBudgets_ItemClick(); });
    connect(lstBudgets, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int) { lstBudgets_ItemCheck(row); });
    connect(lstBills, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int) { lstBills_ItemCheck(row); });

    auto* budgets = new QVBoxLayout;
    budgets->addWidget(new QLabel(QStringLiteral("Zaznacz budżety "), page));
    budgets->addWidget(lstBudgets);
    auto* bills = new QVBoxLayout;
    bills->addWidget(new QLabel(QStringLiteral("Zaznacz uchwały"), page));
    bills->addWidget(lstBills);
    auto* lists = new QHBoxLayout;
    lists->addLayout(budgets);
    lists->addLayout(bills);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        heading(page, QStringLiteral("Wybierz uchwały na których podstawie ma być zbudowana nowa uchwała")));
    layout->addLayout(lists);
    return page;
}

// Serves both growth pages. box, set and list are references to the caller's members, so the
// assignments below set those members themselves.
QWidget* frmBillWizard::buildCoefficientPage(const QString& title, QLineEdit*& box, int maxLength, QPushButton*& set,
                                             QTreeWidget*& list, const char* boxName, const char* setName,
                                             const char* listName)
{
    auto* page = new QWidget(this);
    box = new QLineEdit(QStringLiteral("0"), page);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(twips(1500));
    // eventFilter turns the box's FocusOut into the LostFocus methods.
    box->installEventFilter(this);
    set = dictionary::makeButton(page, setName, QStringLiteral("Ustaw"));
    list = dictionary::makeReportList(page, listName,
                                          {QStringLiteral("Paragraf"), QStringLiteral("Treść"), QStringLiteral("Wskaźnik")});
    // Several paragraphs can be selected and given one coefficient together.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists::fitColumns(list, {1000, 3900}, ColDesc);
    // True only for the income page, where box is a reference to txtInCoef itself; on the outlay
    // page the two point to different widgets.
    if (box == txtInCoef) {
        // textEdited reports typing but not setText, so the reformatting in coefficientLostFocus
        // does not raise the flag again.
        connect(box, &QLineEdit::textEdited, this, [this] { inCoefEdited_ = true; });
        connect(set, &QPushButton::clicked, this, [this] { cmdInSet_Click(); });
    } else {
        connect(box, &QLineEdit::textEdited, this, [this] { outCoefEdited_ = true; });
        connect(set, &QPushButton::clicked, this, [this] { cmdOutSet_Click(); });
    }

    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(set);
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(page, title));
    layout->addLayout(row);
    layout->addWidget(list);
    return page;
}

// Every position is worked out from size in whole numbers, so the picture scales with it. For 400
// × 240 a sheet is w = 100 by h = 133, and the front one starts at (150, 30).
QPixmap frmBillWizard::titlePicture(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(40, 70, 120));
    sky.setColorAt(1, QColor(95, 126, 186));
    p.fillRect(pix.rect(), sky);

    // A stack of three resolutions, the front one with its lines of text.
    const int w = size.width() / 4;
    const int h = w * 4 / 3;
    const QPoint origin(size.width() / 2 - w / 2, size.height() / 8);
    // Drawn from back to front so that sheet 0 covers the others. With w = 100 the rear sheet is
    // shifted by 2 * 100 / 8 = 25 to the right and 2 * 100 / 10 = 20 down.
    for (int i = 2; i >= 0; --i) {
        const QRect sheet(origin + QPoint(i * w / 8, i * w / 10), QSize(w, h));
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(i == 0 ? QColor(255, 255, 255) : QColor(225, 230, 240));
        p.drawRect(sheet);
        if (i == 0) {
            p.setPen(QPen(QColor(120, 140, 170), 2));
            for (int line = 1; line <= 6; ++line) {
                // The lines lie at eighths of the sheet's height; the sixth stops w / 2 before the
                // right edge instead of w / 8, like the short last line of a paragraph.
                const int y = sheet.top() + line * h / 8;
                p.drawLine(sheet.left() + w / 8, y, sheet.right() - (line == 6 ? w / 2 : w / 8), y);
            }
            p.setPen(QPen(QColor(247, 215, 85), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPoint(sheet.right() - w / 4, sheet.bottom() - h / 8), w / 8, w / 8);
        }
    }

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(size.height() / 9);
    p.setFont(f);
    // The band is centred at three quarters of the height: for 240 it starts at 180 - 24 = 156 and
    // is 48 high.
    const QRect band(0, size.height() * 3 / 4 - size.height() / 10, size.width(), size.height() / 5);
    p.setPen(QColor(20, 30, 60));
    // The dark text goes first, two pixels off, so that the yellow one drawn over it seems to cast
    // a shadow.
    p.drawText(band.translated(2, 2), Qt::AlignCenter, QStringLiteral("KREATOR UCHWAŁ"));
    p.setPen(QColor(247, 215, 85));
    p.drawText(band, Qt::AlignCenter, QStringLiteral("KREATOR UCHWAŁ"));
    // Ends the painting before pix is returned, so that no painter is active on the pixmap handed
    // out.
    p.end();
    return pix;
}

// The order matters. wizInitialize gives stepOrder_ its size before step 20 writes to it by index,
// and the base is emptied before populateLists reads the ticks, so that nothing left in this
// session's base shows up as ticked.
void frmBillWizard::Form_Load()
{
    errortrap::Procedure proc(Module, "Private Sub Form_Load");
    proc.run([&] {
        wizInitialize(StepCount);
        proc.step(10, [&] {
            dtpDate->setDate(Clock::today());
            // The first two organs of the properties dialog: "Radę" and "Zarząd".
            cmbType->addItems(BillRules::organTexts().mid(0, 2));
            // An organ is preselected here, unlike in the properties dialog, so checkPage has no
            // need to test for one.
            cmbType->setCurrentIndex(0);
        });
        proc.step(20, [&] {
            // stepOrder_ maps a position in the walk to a page index. The two are equal here, but
            // the moving code goes through currentPage() and does not rely on that.
            for (int i = 0; i < StepCount; ++i)
                stepOrder_[std::size_t(i)] = std::int16_t(i);
            showPage(stepOrder_[0], true);
        });
        proc.step(30, [&] { BillWizard::clearBase(*app_.dataConnection, app_.sessionId); });
        // No budget is ticked yet, so there are no source tables; the base year's own table is
        // reset later, in fillParagraphLists.
        proc.step(40, [&] { BillWizard::resetCoefficients(*app_.dataConnection, app_.tableParagraphs); });
        proc.step(50, [&] { populateLists(); });
        proc.step(60, [&] { dialogs::centreOnScreen(this); });
    });
}

// Brings the walk back to its start with every page hidden; showing the first one is left to the
// caller. A negative count is taken as 0, which leaves stepOrder_ empty and makes currentPage()
// return -1.
void frmBillWizard::wizInitialize(std::int16_t steps)
{
    errortrap::Procedure proc(Module, "Public Sub wizInitialize");
    proc.run([&] {
        proc.quietStep(10, [&] { stepOrder_.assign(std::size_t(std::max<std::int16_t>(steps, 0)), 0); });
        proc.quietStep(20, [&] { cmdPrev->setEnabled(false); });
        proc.quietStep(30, [&] { cmdNext->setEnabled(true); });
        for (int i = 0; i < StepCount; ++i)
            proc.quietStep(40, [&] { showPage(i, false); });
        currentStep_ = 0;
    });
}

// Returns -1 when the position lies outside stepOrder_; showPage and highlightStep ignore that
// value, so callers may pass it on unchecked.
int frmBillWizard::currentPage() const
{
    return currentStep_ >= 0 && std::size_t(currentStep_) < stepOrder_.size() ? stepOrder_[std::size_t(currentStep_)] : -1;
}

// Tests both the bold font and the style sheet, because highlightStep sets the two together.
bool frmBillWizard::stepHighlighted(int step) const
{
    if (step < 1 || step >= StepCount)
        return false;
    const QLabel* l = lblSteps[std::size_t(step)];
    return l->font().bold() && l->styleSheet() == HighlightSheet;
}

void frmBillWizard::showPage(int page, bool visible)
{
    if (page < 0 || page >= StepCount)
        return;
    QWidget* shown = fraSteps[std::size_t(page)];
    shown->setVisible(visible);
    if (!visible)
        return;
    // The focus starts on the page's first field, or on "Dalej" where it has none, so that
    // Enter goes forward and never reaches "Anuluj" unasked.
    for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain()) {
        // The chain is circular and runs through the whole window, so the search stops at the
        // first widget that is not on this page.
        if (!shown->isAncestorOf(w))
            break;
        // isVisibleTo(this) asks whether the widget would be visible once the dialog is. The first
        // call comes from the constructor, before the dialog is shown, when isVisible() would be
        // false for every field.
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    cmdNext->setFocus(Qt::TabFocusReason);
}

void frmBillWizard::highlightStep(int step, bool on)
{
    if (step < 1 || step >= StepCount)
        return;
    QLabel* l = lblSteps[std::size_t(step)];
    QFont f = l->font();
    f.setBold(on);
    l->setFont(f);
    l->setStyleSheet(on ? HighlightSheet : PlainSheet);
}

// Moves on without checking anything; cmdNext_Click has called checkPage before. With five pages
// last is 4, and from there the call builds the resolution instead of moving.
void frmBillWizard::wizMoveNext()
{
    errortrap::Procedure proc(Module, "Public Sub wizMoveNext");
    proc.run([&] {
        const int last = int(stepOrder_.size()) - 1;
        if (currentStep_ == last) {
            wizFinish();
            // Without this return currentStep_ would go past the end of stepOrder_, and the dialog
            // may already be closed.
            return;
        }
        showPage(currentPage(), false);
        if (currentStep_ > 0)
            highlightStep(currentPage(), false);
        ++currentStep_;
        showPage(currentPage(), true);
        // Reaching the last page is what changes the caption; wizMovePrev takes it back.
        if (currentStep_ == last)
            cmdNext->setText(FinishCaption);
        if (currentStep_ > 0)
            cmdPrev->setEnabled(true);
        highlightStep(currentPage(), true);
    });
}

// Undoes only the display of a step: ticks in the base and coefficients already set stay as they
// are. They are affected when the base page is left forwards again, through checkPage.
void frmBillWizard::wizMovePrev()
{
    errortrap::Procedure proc(Module, "Public Sub wizMovePrev");
    proc.run([&] {
        if (currentStep_ == 0)
            return;
        showPage(currentPage(), false);
        highlightStep(currentPage(), false);
        --currentStep_;
        showPage(currentPage(), true);
        if (currentStep_ < int(stepOrder_.size()) - 1)
            cmdNext->setText(NextCaptionBack);
        // Back on the title page there is nothing before it and no label to highlight.
        if (currentStep_ == 0)
            cmdPrev->setEnabled(false);
        else
            highlightStep(currentPage(), true);
    });
}

// Says whether the page may be left forwards; going back does not come through here. Only the
// properties page can refuse. Leaving the base page has an effect instead: the paragraph lists are
// rebuilt for the current base and the coefficients set before are dropped.
bool frmBillWizard::checkPage(int page)
{
    if (page == 1) {
        // The properties dialog's rule: only the empty text is no number.
        const BillRules::CheckResult check = BillRules::checkBillInput(txtNumber->text(), true);
        if (check.focus == BillRules::BillField::Number) {
            ui::msgBox(BillWizard::NumberMessage);
            txtNumber->setFocus();
            return false;
        }
    } else if (page == 2) {
        fillParagraphLists();
    }
    return true;
}

void frmBillWizard::cmdNext_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdNext_Click");
    proc.run([&] {
        // Stays false when checkPage fails part way, for example while the paragraphs are read,
        // and the wizard then stays on its page.
        bool passed = false;
        proc.step(10, [&] { passed = checkPage(currentPage()); });
        if (!passed)
            return;
        wizMoveNext();
        // On the last page wizMoveNext may have finished and closed the wizard, hence the test of
        // unloaded_ before the focus is moved.
        if (!unloaded_ && currentPage() == 1)
            txtNumber->setFocus();
    });
}

void frmBillWizard::cmdPrev_Click()
{
    wizMovePrev();
}

// QDialog would reject at once on Escape; here the key asks the same question as "Anuluj". Other
// keys, Enter among them, keep their usual handling.
void frmBillWizard::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmBillWizard::cmdCancel_Click()
{
    // A yes/no question; Enter keeps the wizard and what was typed in it.
    if (ui::msgBox(BillWizard::CancelQuestion, ui::Buttons::YesNo, ui::Icon::Question, QString(), 1) == ui::Answer::Yes)
        reject();
}

// Both accept and reject come through here. The flag is set before the base is emptied, so a
// second call does not repeat the work, and the emptying comes before QDialog::done lets exec
// return and showForm delete the wizard.
void frmBillWizard::done(int result)
{
    if (!unloaded_) {
        unloaded_ = true;
        errortrap::Procedure proc(Module, "Private Sub Form_Unload");
        proc.run([&] { proc.step(10, [&] { BillWizard::clearBase(*app_.dataConnection, app_.sessionId); }); });
    }
    QDialog::done(result);
}

// ---- The base ----

std::size_t frmBillWizard::rowIndex(const QTreeWidget* list, const QTreeWidgetItem* row) const
{
    // The rows are added in the order of base_'s vectors, so a row's position is also its index
    // there. Sorting or filtering a list would break that. The cast is needed only because
    // indexOfTopLevelItem takes a non-const pointer.
    const int i = row ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row)) : -1;
    return i < 0 ? BillWizard::BaseChoice::npos : std::size_t(i);
}

// load has already chosen the first budget and read its resolutions, so the selection of row 0
// only brings the list in line with base_. With the signals blocked that selection starts no
// second read, and the resolution list is filled by the explicit call at the end.
void frmBillWizard::populateLists()
{
    errortrap::Procedure proc(Module, "Private Sub populateLists");
    proc.run([&] {
        proc.step(10, [&] { base_.load(); });
        const QSignalBlocker quiet(lstBudgets);
        lstBudgets->clear();
        for (const BillWizard::BudgetRow& b : base_.budgets()) {
            // The letter sets the row keys of the lists apart: budget 7 gets "B7", paragraph 7
            // "P7".
            QTreeWidgetItem* row = dictionary::addRow(lstBudgets, QStringLiteral("B") + QString::number(b.id));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setText(0, b.name);
            row->setText(1, QString::number(b.year));
        }
        showBudgetTicks();
        if (QTreeWidgetItem* first = lstBudgets->topLevelItem(0))
            dictionary::selectRow(first);
        proc.step(20, [&] { fillBillsList(); });
    });
}

// Follows the selection: it reads the selected budget's resolutions into base_ and redraws the
// list. With no row selected the list stays as it is.
void frmBillWizard::RefreshBillsList()
{
    errortrap::Procedure proc(Module, "Private Sub RefreshBillsList");
    proc.run([&] {
        const std::size_t i = rowIndex(lstBudgets, dictionary::selectedRow(lstBudgets));
        if (i == BillWizard::BaseChoice::npos)
            return;
        proc.step(10, [&] { base_.showBudget(i); });
        fillBillsList();
    });
}

// Redraws every tick and not just the one clicked, because a change of the base's year can untick
// other budgets. Unblocked, setCheckState would come back through lstBudgets_ItemCheck as a tick
// by the user.
void frmBillWizard::showBudgetTicks()
{
    const QSignalBlocker quiet(lstBudgets);
    const auto& budgets = base_.budgets();
    for (std::size_t i = 0; i < budgets.size() && int(i) < lstBudgets->topLevelItemCount(); ++i)
        lstBudgets->topLevelItem(int(i))->setCheckState(0, budgets[i].ticked ? Qt::Checked : Qt::Unchecked);
}

// Draws what base_ holds at the moment and reads nothing from the database, so base_ must have
// been brought up to date before the call.
void frmBillWizard::fillBillsList()
{
    const QSignalBlocker quiet(lstBills);
    lstBills->clear();
    for (const BillWizard::BaseBillRow& b : base_.bills()) {
        QTreeWidgetItem* row = dictionary::addRow(lstBills, BillList::keyFor(b.id));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setText(0, b.number);
        row->setText(1, b.date.toDate().toString(QLatin1String(BillList::DateFormat)));
        row->setCheckState(0, b.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void frmBillWizard::lstBudgets_ItemClick()
{
    const std::size_t i = rowIndex(lstBudgets, dictionary::selectedRow(lstBudgets));
    // A budget that is already shown is not read again.
    if (i != BillWizard::BaseChoice::npos && i != base_.shownBudget())
        RefreshBillsList();
}

void frmBillWizard::lstBudgets_ItemCheck(QTreeWidgetItem* row)
{
    errortrap::Procedure proc(Module, "Private Sub lstBudgets_ItemCheck");
    proc.run([&] {
        const std::size_t i = rowIndex(lstBudgets, row);
        if (i == BillWizard::BaseChoice::npos)
            return;
        // The list has already changed the box by the time this runs, so its state is the new one.
        const bool ticked = row->checkState(0) == Qt::Checked;
        proc.step(10, [&] { base_.tickBudget(i, ticked); });
        {
            // tickBudget has also made this the shown budget, so the selection follows it;
            // blocked, because lstBudgets_ItemClick has nothing left to do.
            const QSignalBlocker quiet(lstBudgets);
            if (dictionary::selectedRow(lstBudgets) != row)
                dictionary::selectRow(row);
        }
        // Ticking a 2024 budget while 2023 ones are in the base takes those out, so their boxes
        // are cleared here.
        showBudgetTicks();
        fillBillsList();
    });
}

void frmBillWizard::lstBills_ItemCheck(QTreeWidgetItem* row)
{
    errortrap::Procedure proc(Module, "Private Sub lstBills_ItemCheck");
    proc.run([&] {
        const std::size_t j = rowIndex(lstBills, row);
        if (j == BillWizard::BaseChoice::npos)
            return;
        proc.step(10, [&] { base_.tickBill(j, row->checkState(0) == Qt::Checked); });
        // A single resolution can change the base's year too, which unticks budgets of other
        // years. The resolution list needs no redraw, as it shows one budget and the clicked box
        // is already right.
        showBudgetTicks();
    });
}

// ---- Coefficients ----

void frmBillWizard::fillParagraphList(QTreeWidget* list, std::int16_t outlays)
{
    // Held for the whole refill, so that clearing and selecting rows send no signals.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const BillWizard::ParagraphRow& p :
         BillWizard::baseParagraphs(*app_.dataConnection, app_.sessionId, sourceTables().paragraphs, outlays)) {
        QTreeWidgetItem* row = dictionary::addRow(list, QStringLiteral("P") + QString::number(p.id));
        row->setText(ColSymbol, p.symbol);
        row->setText(ColDesc, p.desc);
        row->setText(ColCoefficient, ZeroCoefficient);
        row->setTextAlignment(ColCoefficient, Qt::AlignRight | Qt::AlignVCenter);
        // All rows start selected, so "Ustaw" pressed straight away gives every listed paragraph
        // the same coefficient.
        row->setSelected(true);
    }
}

// The lists and the table are reset together: the rows show 0,00 % whatever is stored, so
// coefficients left in the table would be applied by buildBill without being seen. Without source
// tables the lists come out empty and the reset does nothing.
void frmBillWizard::fillParagraphLists()
{
    fillParagraphList(lstInParagraphs, 0);
    fillParagraphList(lstOutParagraphs, -1);
    BillWizard::resetCoefficients(*app_.dataConnection, sourceTables().paragraphs);
}

bool frmBillWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtInCoef)
            txtInCoef_LostFocus();
        else if (watched == txtOutCoef)
            txtOutCoef_LostFocus();
    }
    // The event is only observed and goes on to the box, which needs its own handling of the lost
    // focus.
    return QDialog::eventFilter(watched, event);
}

// Replaces what was typed by its normal form: "0,05" is read as 0.05 and becomes "5,00 %", and a
// text with no number becomes "0,00 %".
void frmBillWizard::coefficientLostFocus(QLineEdit* box, bool& edited)
{
    edited = false;
    box->setText(BillWizard::formatCoefficient(BillWizard::coefficientOfBox(box->text())));
}

void frmBillWizard::txtInCoef_LostFocus()
{
    coefficientLostFocus(txtInCoef, inCoefEdited_);
}

void frmBillWizard::txtOutCoef_LostFocus()
{
    coefficientLostFocus(txtOutCoef, outCoefEdited_);
}

// Shared by both sides; outlays is 0 for incomes and -1 for outlays, and also picks the procedure
// name given to the error trap. The same coefficient goes to the selected rows and to the table,
// while unselected rows keep theirs.
void frmBillWizard::setCoefficients(QLineEdit* box, bool& edited, QTreeWidget* list, std::int16_t outlays)
{
    errortrap::Procedure proc(Module, outlays ? "Private Sub cmdOutSet_Click" : "Private Sub cmdInSet_Click");
    proc.run([&] {
        // The box loses the focus before the button is pressed, also when the button is
        // pressed without the focus moving.
        if (edited)
            coefficientLostFocus(box, edited);
        // Reads the number as a percentage, which fits the form coefficientLostFocus leaves in the
        // box: "5,00 %" gives 0.05.
        const float c = BillWizard::coefficientToSet(box->text());
        std::vector<std::int32_t> ids;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (!row->isSelected())
                continue;
            row->setText(ColCoefficient, box->text());
            // With no row selected ids stays empty, and no paragraph's coefficient is changed.
            ids.push_back(dictionary::idOf(row));
        }
        proc.step(10, [&] {
            BillWizard::setCoefficients(*app_.dataConnection, app_.sessionId, sourceTables().paragraphs, outlays, ids, c);
        });
    });
}

void frmBillWizard::cmdInSet_Click()
{
    setCoefficients(txtInCoef, inCoefEdited_, lstInParagraphs, 0);
}

void frmBillWizard::cmdOutSet_Click()
{
    setCoefficients(txtOutCoef, outCoefEdited_, lstOutParagraphs, -1);
}

// ---- Building ----

void frmBillWizard::wizFinish()
{
    errortrap::Procedure proc(Module, "Private Sub wizFinish");
    proc.run([&] {
        BillWizard::NewBill input;
        input.bill.number = txtNumber->text();
        input.bill.date = JetDate::fromDate(dtpDate->date());
        input.bill.memo = txtMemo->toPlainText();
        // Falls back to 1 when the text has no code, where the properties dialog relies on there
        // being one.
        input.bill.type = BillRules::organCode(cmbType->currentText()).value_or(1);
        input.bill.budgetId = app_.currentBudgetId;
        input.units = chkUnits->isChecked();
        input.tasks = chkTasks->isChecked();

        BillWizard::BuildResult built;
        // Set only after buildBill has returned, so it stays false after either exception caught
        // below and after any failure that leaves the step.
        bool stored = false;
        QString refusal;
        proc.step(10, [&] {
            try {
                built = BillWizard::buildBill(app_, app_.sessionId, sourceTables(), input);
                stored = true;
            } catch (const BillWizard::AmountOutOfRange& e) {
                // The text is only kept here and shown after the step. Abandoned below stays
                // silent because its failure has been reported already.
                refusal = e.message();
            } catch (const BillWizard::Abandoned&) {
            }
        });
        if (!refusal.isEmpty())
            ui::msgBox(refusal, ui::Buttons::Ok, ui::Icon::Critical);
        // Nothing was written, so the wizard stays open with its pages and ticks, and the user can
        // change a coefficient and try again.
        if (!stored)
            return;
        if (built.classificationChanged)
            proc.step(20, [&] { ui::msgBox(BillWizard::ClassificationWarning); });
        proc.step(30, [&] { ui::msgBox(BillWizard::CreatedMessage); });
        // buildBill leaves the rebuilding of the entries in memory to its caller on success; it is
        // done after the user has been told, and before the resolution list is refreshed.
        proc.step(40, [&] { updateBudArr(app_, app_.currentBudgetId); });
        // Taken before accept closes the wizard, so that the last step reaches the program's state
        // without going through the dialog.
        AppState& app = app_;
        proc.step(50, [&] { accept(); });
        proc.step(60, [&] {
            // The callback may be unset, and calling an empty one would fail.
            if (app.windows.showBills)
                app.windows.showBills(app.currentBudgetId);
        });
    });
}
