/*
 * Shows one resolution's text in a word-processing window, inside an MDI area if one is given, and
 * writes it back to the documents database. OpenBillText is the entry point: it reuses or closes a
 * window already open, then builds the form, loads it through Form_Load and populate_controls, and
 * shows it. Edits reach txEdit_Change, which sets documentChanged unless loading_ is on, and
 * closeEvent reads both flags to decide whether to ask about saving. The object name FormName
 * marks the open window for instance(), so it is cleared as soon as a window is on its way out.
 */
#include "text/frmBillText.h"

#include "library/AppState.h"
#include "platform/db/DbError.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "platform/wordproc/Editor.h"
#include "platform/wordproc/PageNumberField.h"
#include "widgets/Twips.h"
#include "text/BillTextStore.h"
#include "text/TableOps.h"
#include "text/frmParagraphFormat.h"
#include "text/modTX.h"
#include "widgets/DialogParts.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <limits>

namespace {

constexpr const char* Module = "frmBillText.frm";

// The values are split at the commas to fill the size box. The box is editable, so sizes outside
// this list can be typed too.
const QString FontSizes = QStringLiteral("8,9,10,11,12,14,16,18,20,22,24,26,28,30,36,48,72");
const QString Zooms = QStringLiteral("10,25,50,75,90,100,125,150,200,400");
const QString NoRowText = QStringLiteral("Nie można odczytać szablonu z bazy dokumentów");
// The bill's id is appended to this text when the message is built.
const QString NoRowDetail = QStringLiteral("frmTemplateEdit: populate_controls: doc_template=");

// The shift state of a key as the editor's key events count it: 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers m)
{
    // Each modifier has its own bit, so combinations add up: Ctrl+Alt gives 2 + 4 = 6, and
    // Ctrl+Alt+Shift gives 7.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// One key combination and the letter it types: keyCode is compared with QKeyEvent::key(), shift
// with the result of shiftState().
struct PolishLetter {
    int keyCode;
    int shift;
    char16_t letter;
};
// Both numbers must match exactly. Key 90 is Z, so Ctrl+Alt+Z (6) types ż and adding Shift (7)
// types Ż, while Ctrl+Z (2) finds no entry and stays free for undo.
constexpr PolishLetter PolishLetters[] = {
    {90, 6, u'ż'}, {90, 7, u'Ż'}, {67, 6, u'ć'}, {67, 7, u'Ć'}, {88, 6, u'ź'}, {88, 7, u'Ź'},
};

}  // namespace

QString frmBillText::captionFor(const QString& blNumber, JetDate blDate)
{
    // The date's pattern is fixed, whatever the locale says of dates.
    return QStringLiteral("Edycja tekstu uchwały nr ") + blNumber + QStringLiteral(", z dnia: ")
        + blDate.toDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Finds the open text window by its class and its object name. A form that is closing or failed to
// load has lost that name and is passed over, even if it is still in the subwindow list.
frmBillText* frmBillText::instance(QMdiArea* mdi)
{
    if (!mdi)
        return nullptr;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* form = qobject_cast<frmBillText*>(sub->widget()); form && form->objectName() == FormName)
            return form;
    return nullptr;
}

// Tells whether the caller may go on: true with no text window open, or once the open one has
// agreed to close. close() runs closeEvent, so the user may be asked here, and Cancel or a failed
// save gives false.
bool frmBillText::queryClose(QMdiArea* mdi)
{
    frmBillText* open = instance(mdi);
    return !open || open->frame()->close();
}

// Returns the window that shows the requested bill, or null if the user kept the previous text
// open or the new one could not be loaded. Result is set at the two points of success, so an early
// return or a trapped error leaves it null.
frmBillText* frmBillText::OpenBillText(AppState& app, QMdiArea* mdi, std::int32_t BillId, const QString& blNumber,
                                       JetDate blDate)
{
    errortrap::Procedure proc(Module, "Sub OpenBillText");
    frmBillText* result = nullptr;
    proc.run([&] {
        if (frmBillText* open = instance(mdi)) {
            // The same bill is brought to the front without being read again, which keeps unsaved
            // edits. The captions are renewed because the number or date passed in may differ from
            // those shown.
            if (open->billId == BillId) {
                open->frame()->setWindowTitle(captionFor(blNumber, blDate));
                open->setWindowTitle(captionFor(blNumber, blDate));
                open->frame()->show();
                open->frame()->raise();
                if (mdi)
                    mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->frame()));
                result = open;
                return;
            }
            // The first resolution's text is closed (asking about its changes) before the
            // second one is read; kept open, it stays what the window shows.
            if (!open->frame()->close())
                return;
        }
        // Created without a parent. addSubWindow makes the subwindow its owner; without an MDI
        // area the form stays a window of its own and sub stays null, which is why sub is tested
        // further on.
        auto* form = new frmBillText(app, BillId);
        form->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = nullptr;
        if (mdi) {
            sub = mdi->addSubWindow(form);
            sub->setObjectName(FormName);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        // A failing read goes to the error dialog; whatever its answer, a window that did
        // not load is not left behind.
        bool loaded = false;
        proc.step(20, [&] { loaded = form->Form_Load(); });
        if (!loaded) {
            // instance() looks for the object name, so clearing it takes the form out of that
            // lookup before it is destroyed.
            form->setObjectName(QString());
            if (sub)
                sub->setObjectName(QString());
            form->loading_ = true;  // nothing to ask: closed before it was shown
            // The subwindow owns the form and deletes it along with itself; the form is deleted
            // directly only where there is no subwindow.
            if (sub)
                delete sub;
            else
                delete form;
            return;
        }
        form->setWindowTitle(captionFor(blNumber, blDate));
        form->frame()->setWindowTitle(form->windowTitle());
        // Restored from its first maximised showing, the window takes most of the area
        // rather than the few pixels its frame would ask for.
        if (sub && mdi)
            sub->resize(mdi->viewport()->size() * 3 / 4);
        form->frame()->showMaximized();
        // Laid out before the window had its size, the text may have been scrolled to keep
        // the caret in a view a few lines high.
        form->txEdit->showStart();
        // Repeated after the window is shown, so that the format boxes agree with the caret once
        // the text has been laid out at its real size.
        form->followCaretFont();
        form->txEdit->textArea()->setFocus();
        result = form;
    });
    return result;
}

frmBillText::frmBillText(AppState& app, std::int32_t id, QWidget* parent) : QWidget(parent), billId(id), app_(app)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Edycja treści uchwały"));
    buildControls();
}

frmBillText::~frmBillText() = default;

// The window to show, title, resize or close on the form's behalf. Code here goes through it so
// that the subwindow's frame does not outlive the form's content.
QWidget* frmBillText::frame()
{
    return dialogs::frameOf(this);
}

// Creates the widgets and connects them, without reading the database. The view handlers use
// txEdit, which is created further down; that works because they run when an action is triggered,
// not when it is connected.
void frmBillText::buildControls()
{
    menuBar = new QMenuBar(this);
    mnuTemplate = menuBar->addMenu(QStringLiteral("&Tekst uchwały"));
    mnuTemplate->setObjectName(QStringLiteral("mnuTemplate"));
    // The shortcut works while the keyboard focus is in this form or one of its children. That
    // context is judged by the widgets an action belongs to, so the action is added to the form as
    // well as to the menu.
    auto add = [this](QMenu* menu, const char* name, const QString& caption, QKeySequence key, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuTemplateSave = add(mnuTemplate, "mnuTemplateSave", QStringLiteral("&Zapisz"), QKeySequence(Qt::CTRL | Qt::Key_S),
                          &frmBillText::mnuTemplateSave_Click);
    mnu_pageSettings = add(mnuTemplate, "mnu_pageSettings", QStringLiteral("Ustawienia strony"), QKeySequence(),
                           &frmBillText::mnu_pageSettings_Click);
    mnu_print = add(mnuTemplate, "mnu_print", QStringLiteral("Drukuj"), QKeySequence(Qt::CTRL | Qt::Key_P),
                    &frmBillText::mnu_print_Click);
    mnuTemplateSaveAndQuit = add(mnuTemplate, "mnuTemplateSaveAndQuit", QStringLiteral("Zapisz i z&amknij"),
                                 QKeySequence(Qt::CTRL | Qt::Key_Q), &frmBillText::mnuTemplateSaveAndQuit_Click);
    QMenu* view = menuBar->addMenu(QStringLiteral("Widok"));
    view->setObjectName(QStringLiteral("mnuView"));
    // The two view actions exclude each other by hand. A click toggles a checkable action before
    // its handler runs, so choosing the view already in use would clear its mark if it were not
    // set again here.
    mnuViewNormal = add(view, "mnuViewNormal", QStringLiteral("No&rmalny"), QKeySequence(), [this] {
        txEdit->setViewMode(wordproc::Editor::NormalView);
        mnuViewNormal->setChecked(true);
        mnuViewPageLayout->setChecked(false);
    });
    mnuViewPageLayout = add(view, "mnuViewPageLayout", QStringLiteral("&Układ strony"), QKeySequence(),
                            &frmBillText::mnuViewPageLayout_Click);
    mnuViewNormal->setCheckable(true);
    mnuViewPageLayout->setCheckable(true);

    cbrTools = new QWidget(this);
    cbrTools->setObjectName(QStringLiteral("cbrTools"));
    auto* bands = new QVBoxLayout(cbrTools);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    tbrDynamic = new QToolBar(cbrTools);
    tbrDynamic->setObjectName(QStringLiteral("tbrDynamic"));
    tbrStatic = new QToolBar(cbrTools);
    tbrStatic->setObjectName(QStringLiteral("tbrStatic"));
    bands->addWidget(tbrDynamic);
    bands->addWidget(tbrStatic);
    cboFont = new QComboBox(tbrDynamic);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboFont->setMinimumWidth(twips(2400));
    cboFontSize = new QComboBox(tbrDynamic);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    // A typed value is applied but not added to the list.
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    tbrDynamic->addWidget(cboFont);
    tbrDynamic->addWidget(cboFontSize);
    cboZoom = new QComboBox(tbrStatic);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(true);
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what counts: the list must not complete "9" to "90%".
    cboZoom->setCompleter(nullptr);
    cboFontSize->setCompleter(nullptr);
    tbrStatic->addWidget(cboZoom);
    tbrStatic->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Their pictures come with the other buttons' (Toolbars.cpp).
    auto button = [this](const char* key, const QString& tip) {
        QAction* a = tbrStatic->addAction(tip);
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(tip);
        a->setCheckable(true);
        a->setEnabled(false);
        return a;
    };
    switchheaderfooter = button("switchheaderfooter", QStringLiteral("Przłącz nagłówek/stopka"));
    gotofirst = button("gotofirst", QStringLiteral("Nagłówek/stopka dla pierwszej strony"));
    gotodefault = button("gotodefault", QStringLiteral("Nagłówkek/stopka domyślna"));
    insertpagenumber = button("insertpagenumber", QStringLiteral("Wstaw numer strony"));
    // These two are commands with no on or off state to show, so the checkable setting made by
    // button() is taken back.
    switchheaderfooter->setCheckable(false);
    insertpagenumber->setCheckable(false);
    connect(insertpagenumber, &QAction::triggered, this, [this] {
        QTextCursor c = txEdit->textArea()->textCursor();
        wordproc::PageNumberField::insert(c);
    });

    txEdit = new wordproc::Editor(this);
    txEdit->setObjectName(QStringLiteral("txEdit"));
    // The ruler and status bar become children of the form, because rearrange_controls places them
    // in the form's coordinates beside the editor.
    txEdit->ruler()->setParent(this);
    txEdit->statusBar()->setParent(this);
    txEdit->textArea()->installEventFilter(this);
    txEdit->headerArea()->installEventFilter(this);
    // Keys reach the box (its line edit's focus proxy) or its line edit, as they are sent.
    for (QComboBox* box : {cboZoom, cboFontSize}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }

    connect(txEdit, &wordproc::Editor::changed, this, &frmBillText::txEdit_Change);
    connect(txEdit, &wordproc::Editor::headerFooterActivated, this, &frmBillText::txEdit_HeaderFooterActivated);
    connect(txEdit, &wordproc::Editor::headerFooterDeactivated, this, &frmBillText::txEdit_HeaderFooterDeactivated);
    // activated is sent when the user picks an entry, not when code changes the selection. Filling
    // the boxes or making them follow the caret therefore does not reformat the text.
    connect(cboFont, &QComboBox::activated, this, &frmBillText::cboFont_Click);
    connect(cboFontSize, &QComboBox::activated, this, &frmBillText::cboFontSize_Click);
    connect(cboZoom, &QComboBox::activated, this, &frmBillText::cboZoom_Click);
    buildTextMenus();
}

// Sets page view before the text is read, then reports whether loading succeeded. On false
// OpenBillText destroys the form.
bool frmBillText::Form_Load()
{
    mnuViewPageLayout_Click();
    return populate_controls(QStringLiteral("all"));
}

void frmBillText::mnuViewPageLayout_Click()
{
    txEdit->setViewMode(wordproc::Editor::PageView);
    mnuViewPageLayout->setChecked(true);
    mnuViewNormal->setChecked(false);
}

// Builds the message for a text that could not be loaded. Results without a wording of their own
// are reported as damaged, so this is to be called for failures, not for Ok.
QString frmBillText::unreadableText(wordproc::ReadResult why) const
{
    QString reason;
    switch (why) {
    case wordproc::ReadResult::NewerVersion:
        reason = QStringLiteral("został zapisany nowszą wersją programu");
        break;
    case wordproc::ReadResult::Foreign:
        reason = QStringLiteral("został zapisany w formacie, którego program nie zna");
        break;
    default:
        reason = QStringLiteral("jest uszkodzony");
        break;
    }
    return QStringLiteral("Nie można odczytać tekstu uchwały: ") + reason
        + QStringLiteral(".\nTekst pozostaje w bazie dokumentów bez zmian.");
}

// Fills the boxes, sets the page defaults and loads the stored text. Any name other than "all" or
// "edittab" does nothing and counts as success. False means the user has already been told why.
bool frmBillText::populate_controls(const QString& which)
{
    if (which != u"all" && which != u"edittab")
        return true;
    // While this is set, txEdit_Change does not count the changes made by loading as the user's
    // edits. Each return below must reset it, or later edits would go unnoticed and closing would
    // not ask about them.
    loading_ = true;
    {
        const QSignalBlocker quiet(cboFont);
        QStringList families = QFontDatabase::families();
        families.sort(Qt::CaseInsensitive);
        cboFont->clear();
        cboFont->addItems(families);
        cboFont->setCurrentIndex(-1);
    }
    cboFontSize->clear();
    cboFontSize->addItems(FontSizes.split(u','));
    cboFontSize->setCurrentIndex(-1);
    cboZoom->clear();
    for (const QString& z : Zooms.split(u','))
        cboZoom->addItem(z + u'%');
    // Filling the list leaves its first entry, 10%, in the box; this text matches the zoom of 90
    // given to the editor below.
    cboZoom->setEditText(QStringLiteral("90%"));

    // The current format is read, changed and set back, so that its other settings are kept.
    wordproc::PageFormat page = txEdit->pageFormat();
    page.width = 11906;
    page.height = 16837;
    txEdit->setPageFormat(page);
    txEdit->setZoom(90);
    txEdit->setStatusCaptions(QStringLiteral("Kolumna"), QStringLiteral("Wiersz"), QStringLiteral("Strona"));
    {
        QTextCharFormat font;
        font.setFontFamilies({QStringLiteral("Times New Roman")});
        txEdit->textArea()->mergeCurrentCharFormat(font);
    }

    // Two kinds of absence are kept apart: no value means there is no row for this bill, which is
    // an error, while isNull means the row holds no text yet, and the window then opens on an
    // empty document.
    std::optional<BillTextStore::StoredText> stored = BillTextStore::readDocument(*app_.docsConnection, billId);
    if (!stored) {
        ui::msgBox(NoRowText + u'\r' + NoRowDetail + QString::number(billId), ui::Buttons::Ok, ui::Icon::Critical);
        loading_ = false;
        return false;
    }
    if (!stored->isNull) {
        const wordproc::ReadResult read = txEdit->load(stored->bytes);
        if (read != wordproc::ReadResult::Ok) {
            // The stored text stays as it is: a window over an empty document would store
            // the empty one over it.
            ui::msgBox(unreadableText(read), ui::Buttons::Ok, ui::Icon::Critical);
            loading_ = false;
            return false;
        }
    }
    // Cleared after the load, so the text just read counts as unchanged.
    documentChanged = false;
    // What the opening did is no step the user can undo.
    txEdit->textArea()->document()->clearUndoRedoStacks();
    loading_ = false;
    txEdit->textArea()->setFocus();
    rearrange_controls();
    // The format boxes show the caret's font from the start.
    followCaretFont();
    return true;
}

// Stacks menu, toolbars, ruler, editor and status bar from top to bottom. With a top of 0, a
// height of 600, a menu of 20, toolbars of 60 and a ruler and status bar of 20 each, the ruler
// lies at 80, the editor at 100 and the status bar at 580, leaving the editor 600 - (20 + 20 + 80)
// = 480.
void frmBillText::rearrange_controls()
{
    const QRect inner = contentsRect();
    menuBar->setGeometry(inner.left(), inner.top(), inner.width(), menuBar->sizeHint().height());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the next free row
    // is one further.
    cbrTools->setGeometry(inner.left(), menuBar->geometry().bottom() + 1, inner.width(), cbrTools->sizeHint().height());
    QWidget* ruler = txEdit->ruler();
    QWidget* status = txEdit->statusBar();
    ruler->setGeometry(inner.left(), cbrTools->y() + cbrTools->height(), inner.width(), ruler->height());
    status->setGeometry(inner.left(), inner.top() + inner.height() - status->height(), inner.width(), status->height());
    txEdit->move(inner.left(), ruler->y() + ruler->height());
    const int room = inner.height() - (status->height() + ruler->height() + ruler->y());
    // In a window too low for the bars there is no room left, and the editor keeps its previous
    // height instead of getting a zero or negative one.
    txEdit->resize(inner.width(), room > 0 ? room : txEdit->height());
}

void frmBillText::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    rearrange_controls();
}

// Stores the whole text and returns true once the database call has succeeded. Failures are
// reported to the user here, so callers need just the result to decide whether the window may
// close.
bool frmBillText::SaveTemplate()
{
    const QByteArray bytes = txEdit->save();
    QString failure;
    try {
        BillTextStore::storeDocument(*app_.docsConnection, billId, bytes);
        documentChanged = false;
        return true;
    } catch (const BillTextStore::RowGone&) {
        failure = QStringLiteral("Nie można zapisać tekstu uchwały: uchwała została usunięta.");
    } catch (const std::exception& e) {
        failure = QStringLiteral("Nie można zapisać tekstu uchwały w bazie dokumentów.\n") + QString::fromUtf8(e.what());
    }
    // A failed store keeps the text changed, so that closing asks again and nothing is lost.
    ui::msgBox(failure, ui::Buttons::Ok, ui::Icon::Critical, windowTitle());
    return false;
}

void frmBillText::mnuTemplateSave_Click()
{
    SaveTemplate();
}

void frmBillText::mnuTemplateSaveAndQuit_Click()
{
    // After a successful save documentChanged is false, so closing asks no question. After a
    // failure the window stays open with the text in it.
    if (SaveTemplate())
        frame()->close();
}

void frmBillText::mnu_pageSettings_Click()
{
    errortrap::Procedure proc(Module, "Sub mnu_pageSettings_Click");
    proc.run([&] { proc.step(10, [&] { modTX::FormatDocProc(*txEdit, pageFormat, this); }); });
}

void frmBillText::mnu_print_Click()
{
    errortrap::Procedure proc(Module, "Sub mnu_print_Click");
    proc.run([&] { proc.step(10, [&] { modTX::txPrint(*txEdit); }); });
}

void frmBillText::txEdit_Change()
{
    if (!loading_)
        documentChanged = true;
}

// Types a Polish letter for a combination in the table. True tells eventFilter to swallow the key;
// false lets it go on to the editor.
bool frmBillText::txEdit_KeyDown(int keyCode, int shift)
{
    for (const PolishLetter& p : PolishLetters)
        if (p.keyCode == keyCode && p.shift == shift) {
            QTextCursor c = txEdit->textArea()->textCursor();
            // Inserting over a selection both removes and adds text; the edit block makes that a
            // single undo step.
            c.beginEditBlock();
            c.insertText(QString(QChar(p.letter)));
            c.endEditBlock();
            // textCursor() returned a copy, so it must be set back for the visible caret to move
            // behind the new letter.
            txEdit->textArea()->setTextCursor(c);
            return true;
        }
    return false;
}

// The kinds are single bits: 2 and 8 belong to the first page, 1 and 4 to the default. The active
// kind decides which button is checked, the set present in the document which are enabled. With
// kind 4 and a set of 5 (4 + 1), the default button is checked and enabled and the first-page one
// is not enabled here.
void frmBillText::txEdit_HeaderFooterActivated(int kind)
{
    switchheaderfooter->setEnabled(true);
    if (kind == 2 || kind == 8)
        gotofirst->setChecked(true);
    else if (kind == 1 || kind == 4)
        gotodefault->setChecked(true);
    const int present = txEdit->document().headerFooterSet();
    if (present & (8 | 2))
        gotofirst->setEnabled(true);
    if (present & (4 | 1))
        gotodefault->setEnabled(true);
    insertpagenumber->setEnabled(true);
    activeHeaderFooter = std::int16_t(kind);
}

// The marks are cleared along with the enabling, so that the next activation does not show those
// of the last one.
void frmBillText::txEdit_HeaderFooterDeactivated()
{
    switchheaderfooter->setEnabled(false);
    gotofirst->setEnabled(false);
    gotofirst->setChecked(false);
    gotodefault->setEnabled(false);
    gotodefault->setChecked(false);
    insertpagenumber->setEnabled(false);
}

void frmBillText::cboFont_Click()
{
    if (cboFont->currentText().isEmpty())
        return;
    // The format carries just the family, so merging it leaves size, bold and the rest alone. It
    // applies to the selection, or to what is typed next if nothing is selected.
    QTextCharFormat f;
    f.setFontFamilies({cboFont->currentText()});
    txEdit->textArea()->mergeCurrentCharFormat(f);
    txEdit->textArea()->setFocus();
}

void frmBillText::cboFontSize_Click()
{
    const QString text = cboFontSize->currentText();
    if (text.isEmpty())
        return;
    const double size = modTX::readNumber(text);
    // Sizes outside this range are ignored without a message: 1638 is applied, 0 and 1639 leave
    // the text as it is. The focus returns to the text either way.
    if (size > 0 && size <= 1638) {
        QTextCharFormat f;
        f.setFontPointSize(size);
        txEdit->textArea()->mergeCurrentCharFormat(f);
    }
    txEdit->textArea()->setFocus();
}

// Applies the zoom picked or typed. Halves round to the even neighbour, so 112.5 becomes 112 and
// 113.5 becomes 114. A value that is out of range or refused by the editor empties the box.
void frmBillText::cboZoom_Click()
{
    const double zoom = modTX::roundHalfEven(modTX::readNumber(cboZoom->currentText()));
    // The range is tested on the double before the conversion to int, which is undefined for
    // values an int cannot hold. 40000 is above 32767, so setZoom is not called for it.
    if (zoom < std::numeric_limits<std::int16_t>::min() || zoom > std::numeric_limits<std::int16_t>::max()
        || !txEdit->setZoom(int(zoom)))
        cboZoom->setEditText(QString());
}

// Sees key presses before the watched widgets do. Returning true ends the key's handling there;
// keys not taken go on to the widget as usual.
bool frmBillText::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txEdit->textArea()) {
            if (txEdit_KeyDown(key->key(), shiftState(key->modifiers())))
                return true;
            // Tab moves between a table's cells as in a word processor.
            const bool tab = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
            // Qt reports Shift+Tab as a key of its own, so no modifier is tested for it.
            const bool backTab = key->key() == Qt::Key_Backtab;
            // The list level is tried before the table, so in a list item inside a cell Tab
            // changes the level if it can, and moves to another cell otherwise. If neither
            // applies, the editor gets the key.
            if ((tab || backTab) && lists::changeLevel(txEdit->textArea(), tab ? 1 : -1))
                return true;
            if ((tab || backTab) && tableops::moveToCell(txEdit->textArea(), tab))
                return true;
        } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter applies a typed value through the same handler as a choice from the list. The
            // key is then swallowed, so the box does not act on it as well.
            if (watched == cboZoom || watched == cboZoom->lineEdit()) {
                cboZoom_Click();
                return true;
            }
            if (watched == cboFontSize || watched == cboFontSize->lineEdit()) {
                cboFontSize_Click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Asks about unsaved changes. Cancel, or Yes followed by a failed save, keeps the window open; No
// closes it and drops the changes. While loading_ is set no question is asked.
void frmBillText::closeEvent(QCloseEvent* e)
{
    if (!loading_ && documentChanged) {
        const ui::Answer a = ui::msgBox(SaveQuestion, ui::Buttons::YesNoCancel, ui::Icon::Question, windowTitle());
        if (a == ui::Answer::Cancel || (a == ui::Answer::Yes && !SaveTemplate())) {
            e->ignore();
            return;
        }
    }
    e->accept();
    // A window with WA_DeleteOnClose is deleted later, not within close(). Without its name it can
    // no longer be found by instance(), so OpenBillText can open another bill at once.
    setObjectName(QString());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setObjectName(QString());
}
