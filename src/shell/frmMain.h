#pragma once

#include "shell/UpdateLink.h"
#include "shell/frmMessage.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;
class frmFakeMenuForm;
class frmSplash;
struct AppState;

// The program's multiple-document frame: toolbar, seven menus, the child windows of the
// other subsystems, the wait panel and the popup-menu holder.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString Title = QStringLiteral("Wintaro 4.0");
    static inline const QString BusyWaitText =
        QStringLiteral("Inny użytkownik zapisuje właśnie dane w bazie danych, proszę czekać ......");

    explicit frmMain(AppState& app, UpdateLink::Factory updateFactory = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    // "Wintaro 4.0", or with an open budget "Wintaro 4.0, - " and its name.
    static QString captionFor(const QString& budgetName);

    // Loading: the popup-menu holder, the budget commands off, the window shown maximised,
    // then the update component's version check, waited for.
    void MDIForm_Load();

    // Switches the commands that need an open budget; a command whose window is not
    // built stays disabled whatever this says.
    void setMenu(bool enabled);
    void closeAllwindows();
    void loadSettings();

    // Runs a menu item or toolbar button as its click would (nothing when it is disabled).
    void runCommand(const QString& control);
    void cmdBills_Click() { runCommand(QStringLiteral("cmdBills")); }

    // The commands of this subsystem.
    void mnu_close_Click();
    void mnu_index_Click();
    void mnu_about_Click();
    void mnu_options_Click();
    void mnu_changeSettings_Click();
    void mnu_versinoHistory_Click();

    QAction* control(const QString& name) const { return controls_.value(name, nullptr); }
    QMenu* menu(const QString& name) const { return menus_.value(name, nullptr); }
    QMdiArea* mdiArea() const { return mdi_; }
    WaitPanel& waitPanel() { return waitPanel_; }
    frmFakeMenuForm* fakeMenuForm() const { return holder_.get(); }
    UpdateLink& updateLink() { return updateLink_; }
    AppState& app() { return app_; }
    bool restarting() const { return updateLink_.restarting; }
    // The menu "Aktualizacje" is disabled exactly while the update component checks.
    bool updateRunning() const;

signals:
    // The window has gone through its closing work; the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void refreshCommandStates();
    void releaseStaleHover();
    void setRefreshKitEnabled(bool enabled);
    void MDIForm_Unload();
    void setCaption(const QString& caption);
    void keepCaption();
    void keepCaptionLater();
    // A statement waits for another copy of the program to finish writing.
    void showBusyWait();

    AppState& app_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QHash<QString, QAction*> controls_;
    QHash<QString, QMenu*> menus_;
    std::unique_ptr<frmFakeMenuForm> holder_;
    WaitPanelController waitPanel_;
    UpdateLink updateLink_;
    bool budgetCommandsOn_ = false;
    bool unloaded_ = false;
    // The caption the program gave; a maximised child only adds its own to it.
    QString caption_ = Title;
    bool captionCheckPending_ = false;
    QObject* captionShield_ = nullptr;
    bool busyWaitShown_ = false;
};
