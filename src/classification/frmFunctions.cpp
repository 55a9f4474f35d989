#include "classification/frmFunctions.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditFunction.h"
#include "library/AppState.h"

void frmFunctions::showForm(AppState& app, QWidget* parent)
{
    frmFunctions window(app, parent);
    window.Form_Load();
    window.exec();
}

frmFunctions::frmFunctions(AppState& app, QWidget* parent)
    : DictionaryListWindow(app, parent,
                           {.objectName = "frmFunctions",
                            .module = "frmFunctions.frm",
                            .caption = Caption,
                            .placement = Placement::OwnersMiddle,
                            .listName = "lstFunctions",
                            .keyLetter = QStringLiteral("D"),
                            .headers = {QStringLiteral("Dział"), QStringLiteral("Treść")},
                            .firstColumnTwips = 900,
                            .elasticColumn = 1,
                            .sizeTwips = {8400, 6000},
                            .sorting = Sorting::FromTheFirstAdd,
                            .reload = {Reload::OnceADialogOpened, QStringLiteral("functions"), "Sub Form_QueryUnload"}})
{
    build({});
    lstFunctions = list();
}

void frmFunctions::populateList()
{
    fillList("Sub populateList", [this] {
        std::vector<Row> rows;
        for (const classification::FunctionRow& r :
             classification::readFunctions(*app_.dataConnection, app_.tableFunctions))
            rows.push_back({r.fun_id, {r.fun_symbol, r.fun_desc}, bool(r.fun_disabled)});
        return rows;
    });
}

void frmFunctions::lstFunctions_DblClick()
{
    cmdEdit_Click();
}

void frmFunctions::openEditor(std::int32_t id)
{
    frmEditFunction dialog(app_, this);
    if (id == 0)
        dialog.setWindowTitle(frmEditFunction::NewCaption);
    dialog.openForm(id);
}
