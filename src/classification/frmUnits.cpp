#include "classification/frmUnits.h"

#include "classification/UnitQueries.h"
#include "classification/frmEditUnit.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DictionaryParts.h"
#include "widgets/SortableList.h"

#include <QPointer>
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

frmUnits::frmUnits(AppState& app, QWidget* parent)
    : RecordListWindow(parent,
                       {"frmUnits", Module, Caption, "lstUnits",
                        {QStringLiteral("Jednostka"), QStringLiteral("Symbol"), QStringLiteral("Grupa")}, 4500,
                        QSize(620, 400), CannotRemove, QStringLiteral("Czy na pewno chcesz usunąć tą jednostkę?"),
                        false}),
      app_(app)
{
    lstUnits = list();
    Form_Load();
    finishSetUp();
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

void frmUnits::refresh()
{
    lstUnits->clear();
    populateList();
}

void frmUnits::openEditor(std::int32_t id)
{
    frmEditUnit::openForm(app_, id, this);
}

void frmUnits::lstUnits_DblClick()
{
    cmdEdit_Click();
}

// An amount assigned to a unit names it.
std::int64_t frmUnits::countUses(std::int32_t id)
{
    return UnitQueries::countUnitItems(*app_.dataConnection, id);
}

bool frmUnits::removeRecord(std::int32_t id)
{
    return UnitQueries::deleteUnit(*app_.dataConnection, id);
}
