#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QPoint;

// A window that takes the command words of the popup menus: acts on its own current
// selection and ignores a word it does not know. The holder finds the open instance by
// the window's object name ("frmBills", "frmScheduleTemplates", "frmBillEdit").
class RunMenuTarget {
public:
    virtual ~RunMenuTarget() = default;
    virtual void runMenu(const QString& which) = 0;
};

// The hidden window that holds the popup menus of the resolution list, the entry
// editor's and the templates' schedule lists, the section style dialog and the OLAP view.
// It is created by the main window, never shown, and lives for the whole run.
//
// A window pops a menu over itself with popup(); an item's click is forwarded as a
// command word to the owning window's runMenu, except for the items of "mnu_color" and
// "mnu_cubeExport", whose owners connect to item(...)->triggered themselves.
class frmFakeMenuForm : public QWidget {
    Q_OBJECT
public:
    explicit frmFakeMenuForm(QWidget* parent = nullptr);

    // The menu or item of that name ("mnu_edit_bill", "mu_sendToRio"); nullptr when none.
    QMenu* menu(const QString& name) const;
    QAction* item(const QString& name) const;
    // The menus in their order, and the items of one menu in theirs.
    QStringList menuNames() const;
    QStringList itemNames(const QString& menuName) const;

    // Pops the menu at a global position and returns when it has closed.
    void popup(const QString& menuName, const QPoint& globalPos);
    // Kept for the popping windows' protocol: Qt's menus follow the items' visibility by
    // themselves, so there is nothing to redraw.
    void refresh() {}

    // The holder the main window created; nullptr before it exists or after it is gone.
    static frmFakeMenuForm* held();

    // Forwards a command word to the open window of that name; nothing when none is open.
    static void forward(const QString& windowName, const QString& which);

private:
    void addMenu(const QString& name, const QString& caption);
    QAction* addItem(const QString& menuName, const QString& name, const QString& caption);
    void bindForward(QAction* item, const char* procedure, const QString& window, const QString& which);

    QStringList menuOrder_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> items_;
};
