#include "classification/frmFunctions.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditFunction.h"
#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmFunctions.frm";

}  // namespace

void frmFunctions::showForm(AppState& app, QWidget* parent)
{
    frmFunctions window(app, parent);
    window.Form_Load();
    window.exec();
}

frmFunctions::frmFunctions(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    dictionary::setUpDialog(this, "frmFunctions", Caption);

    lstFunctions = dictionary::makeReportList(this, "lstFunctions", {QStringLiteral("Dział"), QStringLiteral("Treść")});
    lists::fitColumns(lstFunctions, {900}, 1);
    connect(lstFunctions, &QTreeWidget::itemDoubleClicked, this, [this] { lstFunctions_DblClick(); });

    cmdAdd = dictionary::makeButton(this, "cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = dictionary::makeButton(this, "cmdEdit", QStringLiteral("&Edytuj"));
    cmdClose = dictionary::makeButton(this, "cmdClose", QStringLiteral("&Zamknij"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    dictionary::layOutListWindow(this, {}, lstFunctions, {cmdAdd, cmdEdit}, cmdClose);
    setFixedSize(twips(8400), twips(6000));
}

void frmFunctions::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::centerForm(this); });
        proc.step(20, [&] { populateList(); });
    });
}

void frmFunctions::populateList()
{
    errortrap::Procedure proc(Module, "Sub populateList");
    proc.run([&] {
        std::vector<classification::FunctionRow> rows;
        proc.step(10, [&] { rows = classification::readFunctions(*app_.dataConnection, app_.tableFunctions); });
        for (const classification::FunctionRow& r : rows) {
            proc.step(20, [&] {
                QTreeWidgetItem* row = dictionary::addRow(lstFunctions, QStringLiteral("D") + QString::number(r.fun_id));
                row->setText(0, r.fun_symbol);
                row->setText(1, r.fun_desc);
                dictionary::setTag(row, r.fun_disabled ? -1 : 0);
                if (r.fun_disabled)
                    dictionary::setRowWithdrawn(row, true);
            });
        }
    });
}

void frmFunctions::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        dialogOpened_ = true;
        frmEditFunction dialog(app_, this);
        dialog.setWindowTitle(frmEditFunction::NewCaption);
        proc.step(10, [&] { dialog.openForm(0); });
    });
}

void frmFunctions::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        QTreeWidgetItem* row = dictionary::selectedRow(lstFunctions);
        if (!row)
            return;
        dialogOpened_ = true;
        frmEditFunction dialog(app_, this);
        proc.step(10, [&] { dialog.openForm(dictionary::idOf(row)); });
    });
}

void frmFunctions::lstFunctions_DblClick()
{
    cmdEdit_Click();
}

void frmFunctions::cmdClose_Click()
{
    close();
}

void frmFunctions::done(int result)
{
    Form_QueryUnload();
    QDialog::done(result);
}

void frmFunctions::Form_QueryUnload()
{
    errortrap::Procedure proc(Module, "Sub Form_QueryUnload");
    proc.run([&] {
        // The other windows look działy up in memory; they see the edits only after this.
        if (dialogOpened_)
            proc.step(10, [&] { PopulateDictionaries(app_, QStringLiteral("functions")); });
    });
}
