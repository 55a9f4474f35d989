#include "classification/frmUnits.h"

#include "classification/ScreenCentre.h"
#include "classification/UnitQueries.h"
#include "classification/frmEditUnit.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/SortableList.h"

#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmUnits.frm";

const QString CannotRemove =
    QStringLiteral("Nie można usunąć tej jednostki ponieważ występuję ona w jednym lub więcej paragrafów.");

}  // namespace

void frmUnits::showForm(AppState& app, QWidget* parent)
{
    QPointer<frmUnits> form = new frmUnits(app, parent);
    form->exec();
    delete form.data();
}

frmUnits::frmUnits(AppState& app, QWidget* parent) : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    dictionary::setUpDialog(this, "frmUnits", Caption);

    lstUnits = dictionary::makeReportList(
        this, "lstUnits", {QStringLiteral("Jednostka"), QStringLiteral("Symbol"), QStringLiteral("Grupa")});
    lists::fitColumns(lstUnits, {4500}, 0);

    auto button = [this](const char* name, const QString& caption) {
        return dictionary::makeButton(this, name, caption, dictionary::EnterKey::FocusedButton);
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = button("cmdEdit", QStringLiteral("&Edytuj"));
    cmdRemove = button("cmdRemove", QStringLiteral("Usuń "));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));

    dictionary::layOutListWindow(this, {}, lstUnits, {cmdAdd, cmdEdit, cmdRemove}, cmdClose);
    setFixedSize(620, 400);

    Form_Load();

    connect(lstUnits, &QTreeWidget::itemDoubleClicked, this, [this] { lstUnits_DblClick(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    classification::centreOnScreen(this);
}

void frmUnits::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { populateList(); });
        proc.step(20, [&] {
            sorter = new lstFunctions(this);
            sorter->setLst(lstUnits);
        });
    });
}

void frmUnits::populateList()
{
    errortrap::Procedure proc(Module, "Sub populateList");
    proc.run([&] {
        std::vector<UnitQueries::UnitRow> units;
        proc.step(10, [&] { units = UnitQueries::readUnits(*app_.dataConnection); });
        for (const UnitQueries::UnitRow& u : units) {
            QTreeWidgetItem* row = dictionary::addRow(lstUnits, QStringLiteral("U") + QString::number(u.id));
            row->setText(0, u.fields.name);
            row->setText(1, u.fields.symbol);
            row->setText(2, u.fields.group);
        }
    });
}

void frmUnits::refill()
{
    lstUnits->clear();
    populateList();
}

void frmUnits::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        proc.step(10, [&] { frmEditUnit::openForm(app_, 0, this); });
        proc.step(20, [&] { refill(); });
    });
}

void frmUnits::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        const QTreeWidgetItem* row = dictionary::selectedRow(lstUnits);
        if (!row)
            return;
        proc.step(10, [&] { frmEditUnit::openForm(app_, dictionary::idOf(row), this); });
        proc.step(20, [&] { refill(); });
    });
}

void frmUnits::lstUnits_DblClick()
{
    cmdEdit_Click();
}

void frmUnits::cmdRemove_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdRemove_Click");
    proc.run([&] {
        // An amount assigned to a unit names it.
        dictionary::removeSelectedRow(
            proc, lstUnits, CannotRemove, QStringLiteral("Czy na pewno chcesz usunąć tą jednostkę?"),
            [&](std::int32_t id) { return UnitQueries::countUnitItems(*app_.dataConnection, id); },
            [&](std::int32_t id) { return UnitQueries::deleteUnit(*app_.dataConnection, id); });
    });
}

void frmUnits::cmdClose_Click()
{
    reject();
}
