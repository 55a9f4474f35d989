#include "widgets/frmFakeMenuForm.h"

#include "platform/errortrap/ErrorTrap.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>

namespace {

const QString Bills = QStringLiteral("frmBills");
const QString ScheduleTemplates = QStringLiteral("frmScheduleTemplates");
const QString BillEdit = QStringLiteral("frmBillEdit");

}  // namespace

frmFakeMenuForm::frmFakeMenuForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmFakeMenuForm"));
    setAttribute(Qt::WA_DontShowOnScreen);

    addMenu(QStringLiteral("mnu_edit_bill"), QStringLiteral("editBill"));
    bindForward(addItem(QStringLiteral("mnu_edit_bill"), QStringLiteral("mnu_incomes"), QStringLiteral("Dochody")),
                "Sub mnu_incomes_Click", Bills, QStringLiteral("incomes"));
    bindForward(addItem(QStringLiteral("mnu_edit_bill"), QStringLiteral("mnu_outlays"), QStringLiteral("Wydatki")),
                "Sub mnu_outlays_Click", Bills, QStringLiteral("outlays"));
    bindForward(addItem(QStringLiteral("mnu_edit_bill"), QStringLiteral("mnu_properties"), QStringLiteral("Właściwości")),
                "Sub mnu_properties_Click", Bills, QStringLiteral("properties"));
    bindForward(addItem(QStringLiteral("mnu_edit_bill"), QStringLiteral("mnu_przych"), QStringLiteral("Przychody i rozchody")),
                "Sub mnu_przych_Click", Bills, QStringLiteral("przych"));
    bindForward(addItem(QStringLiteral("mnu_edit_bill"), QStringLiteral("mnu_text"), QStringLiteral("Tekst")),
                "Sub mnu_text_Click", Bills, QStringLiteral("text"));
    bindForward(addItem(QStringLiteral("mnu_edit_bill"), QStringLiteral("mnu_units"), QStringLiteral("Według jednostek")),
                "Sub mnu_units_Click", Bills, QStringLiteral("units"));
    bindForward(addItem(QStringLiteral("mnu_edit_bill"), QStringLiteral("mu_sendToRio"), QStringLiteral("Wyślij do RIO")),
                "Sub mu_sendToRio_Click", Bills, QStringLiteral("rio"));

    addMenu(QStringLiteral("mnu_schedule"), QStringLiteral("schedule"));
    bindForward(addItem(QStringLiteral("mnu_schedule"), QStringLiteral("mnu_remove"), QStringLiteral("&Usuń wpis")),
                "Sub mnu_remove_Click", ScheduleTemplates, QStringLiteral("remove"));
    bindForward(addItem(QStringLiteral("mnu_schedule"), QStringLiteral("mnu_generate"), QStringLiteral("&Generuj automatycznie")),
                "Sub mnu_generate_Click", ScheduleTemplates, QStringLiteral("generate"));

    addMenu(QStringLiteral("mnu_billSchedule"), QStringLiteral("billSchedule"));
    bindForward(addItem(QStringLiteral("mnu_billSchedule"), QStringLiteral("mnu_deleteScheduleItem"), QStringLiteral("Usuń wpis")),
                "Sub mnu_deleteScheduleItem_Click", BillEdit, QStringLiteral("delete"));
    bindForward(addItem(QStringLiteral("mnu_billSchedule"), QStringLiteral("mnu_generateSchedule"), QStringLiteral("Generuj automatycznie")),
                "Sub mnu_generateSchedule_Click", BillEdit, QStringLiteral("generate"));
    bindForward(addItem(QStringLiteral("mnu_billSchedule"), QStringLiteral("mnu_getFromSchedule"), QStringLiteral("Pobierz ze wzorca")),
                "Sub mnu_getFromSchedule_Click", BillEdit, QStringLiteral("getfromschedule"));

    // The owners of these two menus bind their own handlers when they load.
    addMenu(QStringLiteral("mnu_color"), QStringLiteral("kolor"));
    addItem(QStringLiteral("mnu_color"), QStringLiteral("mnu_fontColor"), QStringLiteral("Czcionki"));
    addItem(QStringLiteral("mnu_color"), QStringLiteral("mnu_backgroundColor"), QStringLiteral("Tła"));

    addMenu(QStringLiteral("mnu_cubeExport"), QStringLiteral("mnu_cubeExport"));
    addItem(QStringLiteral("mnu_cubeExport"), QStringLiteral("mnu_cubeExportXLS"), QStringLiteral("do excela"));
    addItem(QStringLiteral("mnu_cubeExport"), QStringLiteral("mnu_cubeExportDOC"), QStringLiteral("do worda"));
    addItem(QStringLiteral("mnu_cubeExport"), QStringLiteral("mnu_cubeExportHTML"), QStringLiteral("do htmla"));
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
    QAction* a = menus_.value(menuName)->addAction(caption);
    a->setObjectName(name);
    items_.insert(name, a);
    return a;
}

void frmFakeMenuForm::bindForward(QAction* item, const char* procedure, const QString& window, const QString& which)
{
    connect(item, &QAction::triggered, this, [procedure, window, which] {
        errortrap::Procedure proc("frmFakeMenuForm.frm", procedure);
        proc.run([&] { proc.step(10, [&] { forward(window, which); }); });
    });
}

void frmFakeMenuForm::forward(const QString& windowName, const QString& which)
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != windowName)
            continue;
        if (auto* target = dynamic_cast<RunMenuTarget*>(w)) {
            target->runMenu(which);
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
