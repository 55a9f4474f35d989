/*
 * Builds the popup menus from one static table and turns a click into a command word for another
 * window. The constructor walks the table, making a menu at the first row that names it and an
 * action for each row; rows with a window are also wired to forward(), which looks that window up
 * among the application's widgets at the moment of the click. Menus and actions are kept in hashes
 * by name, which popup(), menu() and item() read, and a separate list keeps the menus' order,
 * which a hash would lose.
 */
#include "widgets/frmFakeMenuForm.h"

#include "platform/errortrap/ErrorTrap.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>

namespace {

// Every item of the popup menus, menu by menu in their order: the menu (and its caption),
// the item's name and caption and, for an item forwarded as a command word, its handler's
// name in error reports, the owning window and the word. The items of "mnu_color" and
// "mnu_cubeExport" have no window: their owners bind their own handlers when they load.
struct MenuItem {
    const char* menu;
    const char* menuCaption;
    const char* name;
    const char* caption;
    const char* procedure = nullptr;
    // Null marks an item that is not forwarded. The constructor tests this field alone, so a row
    // that sets it must also give procedure and which.
    const char* window = nullptr;
    const char* which = nullptr;
};

const MenuItem Items[] = {
    {"mnu_edit_bill", "editBill", "mnu_incomes", "Dochody", "Sub mnu_incomes_Click", "frmBills", "incomes"},
    {"mnu_edit_bill", "editBill", "mnu_outlays", "Wydatki", "Sub mnu_outlays_Click", "frmBills", "outlays"},
    {"mnu_edit_bill", "editBill", "mnu_properties", "Właściwości", "Sub mnu_properties_Click", "frmBills", "properties"},
    {"mnu_edit_bill", "editBill", "mnu_przych", "Przychody i rozchody", "Sub mnu_przych_Click", "frmBills", "przych"},
    {"mnu_edit_bill", "editBill", "mnu_text", "Tekst", "Sub mnu_text_Click", "frmBills", "text"},
    {"mnu_edit_bill", "editBill", "mnu_units", "Według jednostek", "Sub mnu_units_Click", "frmBills", "units"},
    {"mnu_edit_bill", "editBill", "mu_sendToRio", "Wyślij do RIO", "Sub mu_sendToRio_Click", "frmBills", "rio"},
    {"mnu_schedule", "schedule", "mnu_remove", "&Usuń wpis", "Sub mnu_remove_Click", "frmScheduleTemplates", "remove"},
    {"mnu_schedule", "schedule", "mnu_generate", "&Generuj automatycznie", "Sub mnu_generate_Click",
     "frmScheduleTemplates", "generate"},
    {"mnu_billSchedule", "billSchedule", "mnu_deleteScheduleItem", "Usuń wpis", "Sub mnu_deleteScheduleItem_Click",
     "frmBillEdit", "delete"},
    {"mnu_billSchedule", "billSchedule", "mnu_generateSchedule", "Generuj automatycznie", "Sub mnu_generateSchedule_Click",
     "frmBillEdit", "generate"},
    {"mnu_billSchedule", "billSchedule", "mnu_getFromSchedule", "Pobierz ze wzorca", "Sub mnu_getFromSchedule_Click",
     "frmBillEdit", "getfromschedule"},
    {"mnu_color", "kolor", "mnu_fontColor", "Czcionki"},
    {"mnu_color", "kolor", "mnu_backgroundColor", "Tła"},
    {"mnu_cubeExport", "mnu_cubeExport", "mnu_cubeExportXLS", "do excela"},
    {"mnu_cubeExport", "mnu_cubeExport", "mnu_cubeExportDOC", "do worda"},
    {"mnu_cubeExport", "mnu_cubeExport", "mnu_cubeExportHTML", "do htmla"},
};

}  // namespace

frmFakeMenuForm::frmFakeMenuForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmFakeMenuForm"));
    setAttribute(Qt::WA_DontShowOnScreen);

    for (const MenuItem& i : Items) {
        // Names and menu captions are plain ASCII, so Latin-1 is enough; item captions hold Polish
        // letters in UTF-8 and would come out garbled through fromLatin1.
        const QString menu = QString::fromLatin1(i.menu);
        if (!menus_.contains(menu))
            addMenu(menu, QString::fromLatin1(i.menuCaption));
        QAction* item = addItem(menu, QString::fromLatin1(i.name), QString::fromUtf8(i.caption));
        if (i.window)
            bindForward(item, i.procedure, QString::fromLatin1(i.window), QString::fromLatin1(i.which));
    }
}

void frmFakeMenuForm::addMenu(const QString& name, const QString& caption)
{
    auto* m = new QMenu(caption, this);
    m->setObjectName(name);
    menus_.insert(name, m);
    menuOrder_ << name;
}

QAction* frmFakeMenuForm::addItem(const QString& menuName, const QString& name, const QString& caption)
{
    // The menu must already exist, which the constructor sees to by calling addMenu first.
    QAction* a = menus_.value(menuName)->addAction(caption);
    a->setObjectName(name);
    // One hash serves the items of all menus, so an item's name has to be unique across the whole
    // table: a second one would replace the first here, though both would stay in their menus.
    items_.insert(name, a);
    return a;
}

void frmFakeMenuForm::bindForward(QAction* item, const char* procedure, const QString& window, const QString& which)
{
    // procedure is captured as a bare pointer, which holds because it points at a string literal
    // of the table; the window's name and the word are captured by value.
    connect(item, &QAction::triggered, this, [procedure, window, which] {
        errortrap::Procedure proc("frmFakeMenuForm.frm", procedure);
        proc.run([&] { proc.step(10, [&] { forward(window, which); }); });
    });
}

frmFakeMenuForm* frmFakeMenuForm::held()
{
    frmFakeMenuForm* holder = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* h = qobject_cast<frmFakeMenuForm*>(w); h && h->objectName() == u"frmFakeMenuForm")
            holder = h;
    return holder;
}

void frmFakeMenuForm::forward(const QString& windowName, const QString& which)
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != windowName)
            continue;
        // RunMenuTarget is no QObject, so it takes dynamic_cast to cross from the widget to it. A
        // widget that has the name but not the interface is passed over and the search goes on.
        if (auto* target = dynamic_cast<RunMenuTarget*>(w)) {
            target->runMenu(which);
            // Stops at the first target: the command runs once, and the list, whose widgets the
            // command may have destroyed, is not read again.
            return;
        }
    }
}

QMenu* frmFakeMenuForm::menu(const QString& name) const
{
    return menus_.value(name, nullptr);
}

QAction* frmFakeMenuForm::item(const QString& name) const
{
    return items_.value(name, nullptr);
}

QStringList frmFakeMenuForm::menuNames() const
{
    return menuOrder_;
}

QStringList frmFakeMenuForm::itemNames(const QString& menuName) const
{
    QStringList out;
    if (QMenu* m = menu(menuName))
        for (QAction* a : m->actions())
            out << a->objectName();
    return out;
}

void frmFakeMenuForm::popup(const QString& menuName, const QPoint& globalPos)
{
    if (QMenu* m = menu(menuName))
        m->exec(globalPos);
}
