#include "shell/frmMain.h"

#include "entries/frmBillEdit.h"
#include "exports/frmSendToRio.h"
#include "execution/ExecutionOptions.h"
#include "execution/ExecutionQueries.h"
#include "execution/frmOlap.h"
#include "library/AppState.h"
#include "library/BudgetWindows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/pivot/Cube.h"
#include "platform/ui/Ui.h"
#include "resolutions/frmBills.h"
#include "revenues/frmPrzych.h"
#include "shell/ClosingWork.h"
#include "shell/HelpFile.h"
#include "shell/MainCommands.h"
#include "reporting/ReportSettingsLoader.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/frmFakeMenuForm.h"
#include "shell/frmSplash.h"
#include "text/frmBillText.h"
#include "units/frmUnitEntryOptions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <QUrl>

namespace {

const QString CannotCloseWhileUpdating =
    QStringLiteral("Nie można zamknąć programu dopóki jest uruchomiony moduł aktualizacyjny");

// Keeps the caption change this window makes from the maximised child frames (see keepCaption).
class CaptionShield : public QObject {
public:
    explicit CaptionShield(QObject* parent) : QObject(parent) {}
    bool active = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override { return active && e->type() == QEvent::WindowTitleChange; }
};

QIcon toolbarIcon(const QString& control)
{
    QStyle* s = QApplication::style();
    if (control == u"cmdOpen")
        return s->standardIcon(QStyle::SP_DialogOpenButton);
    if (control == u"cmdBills")
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    if (control == u"cmdPlIncomes" || control == u"cmdplOutlays")
        return s->standardIcon(QStyle::SP_FileDialogContentsView);
    if (control == u"cmdSpIncomes" || control == u"cmdSpOutlays")
        return s->standardIcon(QStyle::SP_FileDialogInfoView);
    return s->standardIcon(QStyle::SP_DialogHelpButton);
}

}  // namespace

frmMain::frmMain(AppState& app, UpdateLink::Factory updateFactory, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      mdi_(new QMdiArea(this)),
      waitPanel_(mdi_),
      updateLink_(app, std::move(updateFactory))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Title);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(QColor(52, 86, 124));
    // A maximised child (a report's preview, the entry editor) stays the only maximised
    // one: the windows opened or activated after it keep their frame, place and size.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    setCentralWidget(mdi_);
    // A child activated over a maximised one changes no caption by itself.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { keepCaptionLater(); });
    dialogs::giveAccessKeysToChildWindows(mdi_);
    buildMenus();
    buildToolbar();
    refreshCommandStates();

    updateLink_.waitPanel = &waitPanel_;
    updateLink_.setMenuEnabled = [this](bool enabled) { setRefreshKitEnabled(enabled); };
    updateLink_.closeWindows = [this] {
        ::closeAllwindows(mdi_);
        waitPanel_.unload();
        close();
    };

    db::setBusyWaitNotice([this] { showBusyWait(); });

    app_.windows.closeAllwindows = [this] { closeAllwindows(); };
    app_.windows.setMenu = [this](bool enabled) { setMenu(enabled); };
    app_.windows.setCaption = [this](const QString& caption) { setCaption(caption); };
    app_.windows.showBills = [this](std::int32_t budId) { frmBills::showForm(app_, mdi_, budId); };
    app_.windows.showBillEdit = [this](std::int32_t billId, JetDate billDate, bool outlays, const QString& number) {
        frmBillEdit::showForm(app_, mdi_, billId, billDate, outlays, number);
    };
    app_.windows.showSendToRio = [this](QWidget* billsWindow) { frmSendToRio::showForm(app_, billsWindow); };
    app_.windows.openBillText = [this](std::int32_t billId, const QString& number, JetDate date) {
        frmBillText::OpenBillText(app_, mdi_, billId, number, date);
    };
    app_.windows.textWindowKept = [this] { return frmBillText::instance(mdi_) != nullptr; };
    app_.windows.showPrzych = [this](std::int32_t billId, JetDate billDate, const QString& number) {
        frmPrzych::showForm(app_, mdi_, billId, billDate, number);
    };
    app_.windows.showUnitEntryOptions = [this](std::int32_t billId, JetDate billDate, const QString& number) {
        frmUnitEntryOptions::showForm(app_, mdi_, billId, billDate, number);
    };
    // The execution window's cube goes to the OLAP view, which reads it on the shared connection.
    execution::cubeHandOver() = [this](const execution::CubeDefinition& def, const execution::Query& query) {
        pivot::Cube& cube = frmOlap::handOver(app_, mdi_, holder_.get());
        try {
            for (const execution::CubeDimension& d : def.dimensions)
                cube.addDimension(d.field, d.caption, d.area, d.position);
            for (const execution::CubeFact& f : def.facts) {
                if (f.calculated)
                    cube.addCalculatedFact(f.name, f.field, f.caption);
                else
                    cube.addFact(f.name, f.field, f.aggregation, f.caption);
                cube.setFactFlag(f.name, f.shown);
            }
            if (!def.undefinedText.isEmpty())
                cube.setUndefinedText(def.undefinedText);
            db::Recordset rs = app_.dataConnection->openRecordset(query.sql, db::CursorType::ForwardOnly, query.params);
            cube.bind(rs);
        } catch (const std::exception&) {
            ui::msgBox(QStringLiteral("Wysąpił błąd podczas generowania raportu"));
        }
    };
}

frmMain::~frmMain()
{
    db::setBusyWaitNotice({});
    app_.windows.closeAllwindows = nullptr;
    app_.windows.setMenu = nullptr;
    app_.windows.setCaption = nullptr;
    app_.windows.showBills = nullptr;
    app_.windows.showBillEdit = nullptr;
    app_.windows.showSendToRio = nullptr;
    app_.windows.openBillText = nullptr;
    app_.windows.textWindowKept = nullptr;
    app_.windows.showPrzych = nullptr;
    app_.windows.showUnitEntryOptions = nullptr;
    execution::cubeHandOver() = nullptr;
}

QString frmMain::captionFor(const QString& budgetName)
{
    return budgetName.isEmpty() ? Title : Title + QStringLiteral(", - ") + budgetName;
}

void frmMain::setCaption(const QString& caption)
{
    caption_ = caption;
    keepCaption();
}

// While a child is maximised the frame shows "caption - [child]". Qt's maximised frames
// rewrite the caption in their own way whenever it changes (naming themselves even when
// another child is active over them, and putting back a caption they saw earlier when they
// go), so the caption is worked out here once the windows have settled, and the change made
// here is kept from them: otherwise each would undo the other without end.
void frmMain::keepCaptionLater()
{
    if (captionCheckPending_)
        return;
    captionCheckPending_ = true;
    QTimer::singleShot(0, this, [this] { keepCaption(); });
}

void frmMain::keepCaption()
{
    captionCheckPending_ = false;
    QString wanted = caption_;
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (active && active->isVisible() && active->isMaximized() && !active->windowTitle().isEmpty())
        wanted += QStringLiteral(" - [") + active->windowTitle() + u']';
    if (windowTitle() == wanted)
        return;
    if (!captionShield_)
        captionShield_ = new CaptionShield(this);
    auto* shield = static_cast<CaptionShield*>(captionShield_);
    // Installed again, it goes before the filters the frames installed since.
    installEventFilter(shield);
    shield->active = true;
    setWindowTitle(wanted);
    shield->active = false;
}

void frmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // A change made by a child frame, checked once the child has settled (a closing one
    // is still listed).
    if (e->type() == QEvent::WindowTitleChange)
        keepCaptionLater();
    else if (e->type() == QEvent::ActivationChange && isActiveWindow())
        releaseStaleHover();
}

void frmMain::buildMenus()
{
    for (const MainMenu& m : mainMenus()) {
        QMenu* parentMenu = m.parent ? menus_.value(QString::fromLatin1(m.parent)) : nullptr;
        QMenu* created = parentMenu ? new QMenu(m.caption, parentMenu) : menuBar()->addMenu(m.caption);
        created->setObjectName(QString::fromLatin1(m.name));
        created->menuAction()->setObjectName(QString::fromLatin1(m.name));
        menus_.insert(QString::fromLatin1(m.name), created);
    }
    // Items in the table's order; a submenu takes its place among its parent's items at
    // its first item.
    QHash<QString, bool> placed;
    for (const MainCommand& c : mainCommands()) {
        if (!c.menu)
            continue;
        const QString menuName = QString::fromLatin1(c.menu);
        QMenu* into = menus_.value(menuName);
        const MainMenu* m = findMenu(menuName);
        if (m && m->parent && !placed.value(menuName)) {
            QMenu* parentMenu = menus_.value(QString::fromLatin1(m->parent));
            parentMenu->addMenu(into);
            into->menuAction()->setVisible(!m->hidden);
            placed.insert(menuName, true);
        }
        QAction* a = into->addAction(c.caption);
        a->setObjectName(QString::fromLatin1(c.control));
        if (!c.shortcut.isEmpty())
            a->setShortcut(QKeySequence(c.shortcut));
        a->setVisible(!c.hidden);
        const QString control = QString::fromLatin1(c.control);
        connect(a, &QAction::triggered, this, [this, control] { runCommand(control); });
        controls_.insert(control, a);
    }
}

void frmMain::buildToolbar()
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Picture1"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar_->setFixedHeight(twips(795));
    toolbar_->setStyleSheet(QStringLiteral(
        "QToolBar { background: rgb(145, 172, 32); border: 0px; spacing: 0px; padding: 0px; }"
        "QToolButton { color: white; background: rgb(145, 172, 32); border: 0px; }"
        "QToolButton:hover { background: rgb(83, 99, 18); }"
        "QToolButton:disabled { color: rgb(200, 210, 160); }"));
    addToolBar(Qt::TopToolBarArea, toolbar_);
    for (const MainCommand& c : mainCommands()) {
        if (c.menu)
            continue;
        const QString control = QString::fromLatin1(c.control);
        auto* a = new QAction(toolbarIcon(control), c.caption, this);
        // The button keeps its access key ("&Otwórz"); Qt would drop it from the icon text.
        a->setIconText(c.caption);
        a->setObjectName(control);
        connect(a, &QAction::triggered, this, [this, control] {
            runCommand(control);
            releaseStaleHover();
        });
        auto* b = new QToolButton(toolbar_);
        b->setObjectName(control);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The substitute for the original font is wider: never cut a caption.
        b->setFixedSize(std::max(twips(c.toolbarWidth), b->sizeHint().width()), twips(735));
        toolbar_->addWidget(b);
        controls_.insert(control, a);
    }
}

// A button whose command opened a modal window never hears that the pointer left it while
// that window was up, and would stay highlighted until the pointer came back.
void frmMain::releaseStaleHover()
{
    if (!toolbar_)
        return;
    const QPoint pointer = QCursor::pos();
    for (QToolButton* b : toolbar_->findChildren<QToolButton*>())
        if (b->testAttribute(Qt::WA_UnderMouse) && !b->rect().contains(b->mapFromGlobal(pointer))) {
            b->setAttribute(Qt::WA_UnderMouse, false);
            b->update();
        }
}

void frmMain::refreshCommandStates()
{
    for (const MainCommand& c : mainCommands())
        if (QAction* a = control(QString::fromLatin1(c.control)))
            a->setEnabled(commandEnabled(c, budgetCommandsOn_));
}

void frmMain::setMenu(bool enabled)
{
    ::setMenu([this](const QString& name) -> QObject* { return control(name); }, enabled);
    budgetCommandsOn_ = enabled;
    // The commands whose windows are not there yet stay off.
    for (const MainCommand& c : mainCommands())
        if (!isBuilt(c))
            if (QAction* a = control(QString::fromLatin1(c.control)))
                a->setEnabled(false);
}

void frmMain::closeAllwindows()
{
    ::closeAllwindows(mdi_);
}

void frmMain::loadSettings()
{
    ReportSettingsLoader::loadSettings(app_);
}

void frmMain::setRefreshKitEnabled(bool enabled)
{
    if (QMenu* m = menu(QStringLiteral("mnu_refreshkit")))
        m->menuAction()->setEnabled(enabled);
}

bool frmMain::updateRunning() const
{
    QMenu* m = menu(QStringLiteral("mnu_refreshkit"));
    return m && !m->menuAction()->isEnabled();
}

void frmMain::runCommand(const QString& name)
{
    const MainCommand* c = findCommand(name);
    QAction* a = control(name);
    if (!c || !a || !a->isEnabled() || !a->isVisible())
        return;
    const MainCommand& t = target(*c);
    if (!t.handler)
        return;
    errortrap::Procedure proc("frmMain.frm", t.procedure);
    proc.run([&] {
        if (t.closesAll)
            proc.step(10, [&] { closeAllwindows(); });
        proc.step(20, [&] { t.handler(*this); });
    });
}

void frmMain::MDIForm_Load()
{
    errortrap::Procedure proc("frmMain.frm", "Sub MDIForm_Load");
    proc.run([&] {
        proc.step(30, [&] { holder_ = std::make_unique<frmFakeMenuForm>(); });
        proc.step(50, [&] { setMenu(false); });
        proc.step(60, [&] {
            showMaximized();
            QApplication::processEvents();
        });
        proc.quietStep(70, [&] {
            setRefreshKitEnabled(false);
            updateLink_.startMainCheck();
        });
        updateLink_.waitWhileHeld(20);
        proc.step(90, [&] {
            updateLink_.messageLabel = nullptr;
            if (!restarting()) {
                waitPanel_.unload();
                setRefreshKitEnabled(true);
            }
        });
    });
}

void frmMain::closeEvent(QCloseEvent* e)
{
    if (unloaded_) {
        e->accept();
        return;
    }
    if (!restarting() && updateRunning()) {
        ui::msgBox(CannotCloseWhileUpdating);
        e->ignore();
        return;
    }
    // The text's save question comes before the closing work; Cancel keeps the program.
    if (!frmBillText::queryClose(mdi_)) {
        e->ignore();
        return;
    }
    MDIForm_Unload();
    e->accept();
}

void frmMain::MDIForm_Unload()
{
    unloaded_ = true;
    // The update component's restart has already closed every window.
    if (!restarting()) {
        holder_.reset();
        ClosingWork work(app_, &waitPanel_);
        work.processEvents = [] { QApplication::processEvents(); };
        work.run();
        ::closeAllwindows(mdi_);
        waitPanel_.unload();
        QApplication::processEvents();
    }
    emit unloaded();
}

void frmMain::mnu_close_Click()
{
    close();
}

void frmMain::mnu_index_Click()
{
    help::showHelp(app_.helpFile);
}

void frmMain::mnu_about_Click()
{
    auto* about = new frmSplash(app_, {});
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->showAbout();
}

void frmMain::mnu_options_Click()
{
    updateLink_.mnu_options_Click();
}

void frmMain::mnu_changeSettings_Click()
{
    updateLink_.mnu_changeSettings_Click();
}

void frmMain::mnu_versinoHistory_Click()
{
    updateLink_.mnu_versinoHistory_Click();
}

// The event loop does not run while the statement waits: the panel is painted at once,
// again at each notice, and goes when control is back in the event loop, the wait over.
// A panel that a long work shows already says enough.
void frmMain::showBusyWait()
{
    if (QThread::currentThread() != thread() || (waitPanel_.isLoaded() && !busyWaitShown_))
        return;
    if (!busyWaitShown_) {
        busyWaitShown_ = true;
        waitPanel_.setText(BusyWaitText);
        waitPanel_.show();
        QTimer::singleShot(0, this, [this] {
            busyWaitShown_ = false;
            waitPanel_.unload();
        });
    }
    if (QWidget* shown = waitPanel_.frame() ? static_cast<QWidget*>(waitPanel_.frame()) : waitPanel_.panel())
        shown->repaint();
}
