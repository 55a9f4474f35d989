/*
 * Lists the units with their symbol and group, and passes editing to frmEditUnit, counting and
 * deleting to UnitQueries. The constructor builds the controls and then loads them: loadList fills
 * the list and attaches a sorter to it. After a dialog closes, the list is emptied and read again.
 */
#include "classification/frmUnits.h"

#include "classification/UnitQueries.h"
#include "classification/frmEditUnit.h"
#include "library/AppState.h"
#include "widgets/SortableList.h"

#include <QPointer>
#include <QTreeWidget>

void frmUnits::showForm(AppState& app, QWidget* parent)
{
    QPointer<frmUnits> form = new frmUnits(app, parent);
    form->exec();
    delete form.data();
}

frmUnits::frmUnits(AppState& app, QWidget* parent)
    : DictionaryListWindow(
          app, parent,
          {.objectName = "frmUnits",
           .module = "frmUnits.frm",
           .caption = Caption,
           .placement = Placement::ScreensMiddle,
           .listName = "lstUnits",
           .keyLetter = QStringLiteral("U"),
           .headers = {QStringLiteral("Jednostka"), QStringLiteral("Symbol"), QStringLiteral("Grupa")},
           .firstColumnTwips = 4500,
           .elasticColumn = 0,
           .sizeTwips = {9300, 6000},
           .enter = dictionary::EnterKey::FocusedButton,
           .removal = {QStringLiteral("Nie można usunąć tej jednostki ponieważ występuję ona w jednym lub więcej "
                                      "paragrafów."),
                       QStringLiteral("Czy na pewno chcesz usunąć tą jednostkę?")}})
{
    build({});
    lstUnits = list();
    // Has to follow the assignment of lstUnits, which loadList uses; called earlier, the sorter
    // would be given a null list.
    Form_Load();
}

void frmUnits::loadList()
{
    populateList();
    // Made here and not in populateList, which runs again after a dialog and would add another
    // sorter to the same list each time.
    sorter = new lstFunctions(this);
    sorter->setLst(lstUnits);
}

void frmUnits::populateList()
{
    fillList("Sub populateList", [this] {
        std::vector<Row> rows;
        for (const UnitQueries::UnitRow& u : UnitQueries::readUnits(*app_.dataConnection))
            rows.push_back({u.id, {u.fields.name, u.fields.symbol, u.fields.group}});
        return rows;
    });
}

void frmUnits::dialogClosed()
{
    // populateList does not ask fillList to replace the rows, so the old ones are removed first.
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
