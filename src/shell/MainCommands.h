#pragma once

#include <QString>
#include <vector>

class frmMain;

// The main window's commands as one table: every menu item and toolbar button, what it
// runs and how it is switched. The windows build their menus and toolbar from it.

// How the opened window is shown.
enum class Shown { Nothing, Modal, Child, OutsideProgram };

using CommandHandler = void (*)(frmMain&);

struct MainMenu {
    const char* name;    // "mnuBudzet", "mnu_database"
    QString caption;
    const char* parent;  // nullptr for the menus of the menu bar
    bool hidden = false;
};

struct MainCommand {
    const char* control;    // "mnu_open", "cmdOpen"
    const char* procedure;  // its click handler's name for the error report
    QString caption;
    QString shortcut;       // "Ctrl+O", or empty
    const char* menu;       // the menu it sits in; nullptr for a toolbar button
    bool needsBudget;       // switched by setMenu
    bool closesAll;         // closes every other window first
    bool hidden;            // never visible, so never chosen
    Shown shown;
    const char* runs;       // the command whose steps it runs (itself, or a toolbar button's menu item)
    CommandHandler handler; // nullptr: the window it opens is not built yet, so it stays disabled
    int toolbarLeft = -1;   // twips, toolbar buttons only
    int toolbarWidth = 0;
};

// The menus in their order (submenus after their parent's items that precede them).
const std::vector<MainMenu>& mainMenus();
// The menu items in menu order, then the toolbar buttons from left to right.
const std::vector<MainCommand>& mainCommands();

const MainCommand* findCommand(const QString& control);
const MainMenu* findMenu(const QString& name);

// The command a control runs (a toolbar button runs its menu item's).
const MainCommand& target(const MainCommand& c);
// A command can be chosen when what it runs is built and, if it needs a budget, setMenu
// has switched the budget commands on.
bool isBuilt(const MainCommand& c);
bool commandEnabled(const MainCommand& c, bool budgetCommandsOn);
