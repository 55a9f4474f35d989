/*
 * Lists the paragraph groups of one side and hands adding and renaming to frmEditGroup. The state
 * that ties the methods together is side_: the tab sets it, populateList reads the groups of that
 * side, and both calls of the editor pass it on. The constructor fills the list before it connects
 * the signals, and done() has the groups dictionary read again before the dialog ends.
 */
#include "classification/frmParGroups.h"

#include "classification/ParGroupQueries.h"
#include "classification/ScreenCentre.h"
#include "classification/frmEditGroup.h"
#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmParGroups.frm";

}  // namespace

void frmParGroups::showForm(AppState& app, QWidget* parent)
{
    // The parent owns the dialog too. If it is destroyed while exec() runs, the QPointer becomes
    // null and the delete below does nothing instead of freeing the form twice.
    QPointer<frmParGroups> form = new frmParGroups(app, parent);
    form->exec();
    delete form.data();
}

frmParGroups::frmParGroups(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    dictionary::setUpDialog(this, "frmParGroups", Caption);

    Tab = new QTabBar(this);
    Tab->setObjectName(QStringLiteral("Tab"));
    Tab->addTab(QStringLiteral("Grupy paragrafów dochodów"));
    Tab->addTab(QStringLiteral("Grupy paragrafów wydatków"));
    lstGroups = dictionary::makeReportList(this, "lstGroups", {QStringLiteral("Grupa")});
    lists::fitColumns(lstGroups, {}, 0);

    auto button = [this](const char* name, const QString& caption) {
        return dictionary::makeButton(this, name, caption, dictionary::EnterKey::FocusedButton);
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = button("cmdEdit", QStringLiteral("&Edyduj"));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));

    dictionary::layOutListWindow(this, {Tab}, lstGroups, {cmdAdd, cmdEdit}, cmdClose);
    setFixedSize(420, 360);

    Form_Load();

    connect(Tab, &QTabBar::currentChanged, this, [this] { Tab_Click(); });
    connect(lstGroups, &QTreeWidget::itemDoubleClicked, this, [this] { lstGroups_DblClick(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    classification::centreOnScreen(this);
}

void frmParGroups::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        side_ = 0;
        {
            // Form_Load is public and may run again once the tab is connected. With the second tab
            // showing, setCurrentIndex(0) would then call Tab_Click and read the groups twice.
            const QSignalBlocker quiet(Tab);
            Tab->setCurrentIndex(0);
        }
        proc.step(10, [&] { populateList(); });
    });
}

void frmParGroups::Tab_Click()
{
    errortrap::Procedure proc(Module, "Sub Tab_Click");
    proc.run([&] {
        // The side follows the order of the addTab calls: index 0 gives 0, index 1 gives -1.
        side_ = Tab->currentIndex() == 0 ? 0 : -1;
        proc.step(10, [&] { populateList(); });
    });
}

void frmParGroups::populateList()
{
    errortrap::Procedure proc(Module, "Sub populateList");
    proc.run([&] {
        // Emptied before the read, so that a read that fails cannot leave the other side's groups
        // under the newly chosen tab.
        lstGroups->clear();
        std::vector<ParGroupQueries::Group> groups;
        proc.step(10, [&] { groups = ParGroupQueries::readGroups(*app_.dataConnection, side_); });
        for (const ParGroupQueries::Group& g : groups) {
            // Group 12 gets the key "G12"; cmdEdit_Click takes the number back from the row with
            // dictionary::idOf.
            QTreeWidgetItem* row = dictionary::addRow(lstGroups, QStringLiteral("G") + QString::number(g.id));
            row->setText(0, g.name);
        }
        lstGroups->clearSelection();
        lstGroups->setCurrentItem(nullptr);
    });
}

void frmParGroups::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    // Id 0 asks for a new group; cmdEdit_Click passes the id of an existing one.
    proc.run([&] { proc.step(10, [&] { frmEditGroup::openForm(*this, 0, side_); }); });
}

void frmParGroups::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        const QTreeWidgetItem* row = dictionary::selectedRow(lstGroups);
        if (!row)
            return;
        proc.step(10, [&] { frmEditGroup::openForm(*this, dictionary::idOf(row), side_); });
    });
}

void frmParGroups::lstGroups_DblClick()
{
    cmdEdit_Click();
}

void frmParGroups::cmdClose_Click()
{
    // QDialog::reject() calls the virtual done(), so the button needs no reload of its own.
    reject();
}

void frmParGroups::Form_Unload()
{
    errortrap::Procedure proc(Module, "Sub Form_Unload");
    proc.run([&] { proc.step(10, [&] { PopulateDictionaries(app_, QStringLiteral("groups")); }); });
}

void frmParGroups::done(int result)
{
    // Every way out (the button, the close box, Esc) passes here once.
    Form_Unload();
    // Comes last because it lets exec() in showForm return: the caller goes on after the reload,
    // not before it.
    QDialog::done(result);
}
