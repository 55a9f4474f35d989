/*
 * Switches the commands that depend on an open budget and closes the program's windows. Commands
 * and windows are both recognised by objectName, so renaming a widget elsewhere means changing the
 * lists here. Each command and each window is handled in its own numbered errortrap step.
 */
#include "library/BudgetWindows.h"

#include "platform/errortrap/ErrorTrap.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QWidget>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* Module = "modLibrary.bas";

void setCommandEnabled(QObject* command, bool enabled)
{
    // The order matters: a QMenu is also a QWidget, so it must be tested first to reach its
    // menuAction, which is the entry shown in the parent menu. The command must not be null, as
    // the error text reads its name.
    if (auto* menu = qobject_cast<QMenu*>(command))
        menu->menuAction()->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(command))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(command))
        widget->setEnabled(enabled);
    else
        throw std::invalid_argument("not a command: " + command->objectName().toStdString());
}

bool isPermanent(const QWidget* w)
{
    return permanentWindows().contains(w->objectName());
}

bool isPermanentSubWindow(const QMdiSubWindow* s)
{
    // The name may be on the frame or on the form inside it, and a subwindow may hold no form at
    // all, hence the null test.
    return isPermanent(s) || (s->widget() && isPermanent(s->widget()));
}

// The program names each of its windows as its form is named; Qt's own helper windows
// (the MDI area's controls, popups, tool tips) have no name or one of Qt's, and the main
// window's floating bars are part of it.
bool isProgramWindow(const QWidget* w)
{
    const QString name = w->objectName();
    if (!w->isWindow() || name.isEmpty() || name.startsWith(u"qt_") || qobject_cast<const QMenu*>(w)
        || qobject_cast<const QToolBar*>(w) || qobject_cast<const QDockWidget*>(w))
        return false;
    // Whole values are compared because Qt's window types share bits: Qt::Tool contains those of
    // Qt::Popup, and a bit test would leave out named tool windows.
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

}  // namespace

const QStringList& setMenuCommands()
{
    // Lookup is case-sensitive, so spellings such as "cmdplOutlays" must match the widgets
    // exactly. The position also gives the step number: "mnu_bills", the sixth, is reported as 60.
    static const QStringList names = {
        QStringLiteral("cmdBills"),       QStringLiteral("cmdPlIncomes"),    QStringLiteral("cmdplOutlays"),
        QStringLiteral("cmdSpIncomes"),   QStringLiteral("cmdSpOutlays"),    QStringLiteral("mnu_bills"),
        QStringLiteral("mnu_billWizard"), QStringLiteral("mnu_incomes"),     QStringLiteral("mnu_incomesReal"),
        QStringLiteral("mnu_outlays"),    QStringLiteral("mnu_przych"),      QStringLiteral("mnu_tasks"),
        QStringLiteral("mnu_budzetST"),   QStringLiteral("mnu_outlaysReal"), QStringLiteral("mnu_credits"),
        QStringLiteral("mnu_Schedule"),   QStringLiteral("mnu_RioExport"),   QStringLiteral("mnu_olap"),
    };
    return names;
}

const QStringList& permanentWindows()
{
    static const QStringList names = {QStringLiteral("frmMain"), QStringLiteral("frmFakeMenuForm"),
                                      QStringLiteral("frmMessage")};
    return names;
}

void setMenu(const std::function<QObject*(const QString&)>& lookup, bool enabled)
{
    errortrap::Procedure proc(Module, "Sub setMenu");
    proc.run([&] {
        int line = 10;
        for (const QString& name : setMenuCommands()) {
            proc.step(line, [&] {
                QObject* command = lookup ? lookup(name) : nullptr;
                if (!command)
                    throw std::out_of_range("no command " + name.toStdString());
                setCommandEnabled(command, enabled);
            });
            line += 10;
        }
    });
}

void setMenu(QObject* root, bool enabled)
{
    setMenu(
        [root](const QString& name) -> QObject* {
            if (!root)
                return nullptr;
            // findChild looks only at descendants, so root's own name is compared separately. With
            // a null root every command counts as missing.
            return root->objectName() == name ? root : root->findChild<QObject*>(name);
        },
        enabled);
}

void closeAllwindows(QMdiArea* mdi)
{
    errortrap::Procedure proc(Module, "Sub closeAllwindows");
    proc.run([&] {
        // The windows are gathered before any is closed, since closing changes the lists being
        // walked; QPointer turns null when a window is deleted meanwhile.
        std::vector<QPointer<QWidget>> windows;
        proc.step(10, [&] {
            if (mdi) {
                for (QMdiSubWindow* s : mdi->subWindowList())
                    if (!isPermanentSubWindow(s))
                        windows.emplace_back(s);
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (isProgramWindow(w) && !isPermanent(w))
                    windows.emplace_back(w);
        });
        for (const QPointer<QWidget>& w : windows) {
            // close returns false when the window refuses, and it then stays. The pointer is
            // tested again afterwards because closing can delete the window.
            proc.step(20, [&] {
                // A window may already have gone with one closed before it.
                if (!w || !w->close() || !w)
                    return;
                // Without this attribute close only hides the window, so its deletion is requested
                // here; windows that have it see to their own.
                if (!w->testAttribute(Qt::WA_DeleteOnClose))
                    w->deleteLater();
            });
        }
    });
}
