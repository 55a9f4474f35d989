#include "classification/frmParagraphs2.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmEditParagraph2.h"
#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/Twips.h"
#include "widgets/ListColumns.h"

#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmParagraphs2.frm";

}  // namespace

void frmParagraphs2::showForm(AppState& app, QWidget* parent)
{
    frmParagraphs2 window(app, parent);
    window.Form_Load();
    window.exec();
}

frmParagraphs2::frmParagraphs2(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    dictionary::setUpDialog(this, "frmParagraphs2", Caption);

    tab = classification::makeSideTabs(this, QStringLiteral("Paragrafy przychodów"), QStringLiteral("Paragrafy rozchodów"));
    connect(tab, &QTabBar::currentChanged, this, [this] { Tab_Click(); });

    lstParagraphs =
        dictionary::makeReportList(this, "lstParagraphs", {QStringLiteral("Paragraf"), QStringLiteral("Treść")});
    lists::fitColumns(lstParagraphs, {1000}, 1);
    connect(lstParagraphs, &QTreeWidget::itemDoubleClicked, this, [this] { lstParagraphs_DblClick(); });

    cmdAdd = dictionary::makeButton(this, "cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = dictionary::makeButton(this, "cmdEdit", QStringLiteral("&Edyduj"));
    cmdClose = dictionary::makeButton(this, "cmdClose", QStringLiteral("&Zamknij"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    dictionary::layOutListWindow(this, {tab}, lstParagraphs, {cmdAdd, cmdEdit}, cmdClose);
    setFixedSize(twips(9000), twips(6600));
}

void frmParagraphs2::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::centerForm(this); });
        side_ = 0;
        proc.step(20, [&] { populateLists(); });
    });
}

void frmParagraphs2::populateLists()
{
    errortrap::Procedure proc(Module, "Sub populateLists");
    proc.run([&] {
        std::vector<classification::ParagraphPrzychRow> rows;
        proc.step(10, [&] { rows = classification::readParagraphsPrzych(*app_.dataConnection, side_ != 0); });
        for (const classification::ParagraphPrzychRow& r : rows) {
            proc.step(20, [&] {
                QTreeWidgetItem* row =
                    dictionary::addRow(lstParagraphs, QStringLiteral("P") + QString::number(r.parp_id));
                row->setText(0, r.parp_symbol);
                row->setText(1, r.parp_desc);
            });
        }
        if (sorted_)
            proc.step(30, [&] { dictionary::sortByFirstColumn(lstParagraphs); });
    });
}

void frmParagraphs2::keepSorted()
{
    sorted_ = true;
    dictionary::sortByFirstColumn(lstParagraphs);
}

void frmParagraphs2::Tab_Click()
{
    errortrap::Procedure proc(Module, "Sub Tab_Click");
    proc.run([&] {
        side_ = classification::sideOfTab(tab, side_);
        proc.step(10, [&] { lstParagraphs->clear(); });
        proc.step(20, [&] { populateLists(); });
    });
}

void frmParagraphs2::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        frmEditParagraph2 dialog(app_, this);
        proc.step(10, [&] { dialog.openForm(0, side_); });
    });
}

void frmParagraphs2::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        QTreeWidgetItem* row = dictionary::selectedRow(lstParagraphs);
        if (!row)
            return;
        frmEditParagraph2 dialog(app_, this);
        proc.step(10, [&] { dialog.openForm(dictionary::idOf(row), side_); });
    });
}

void frmParagraphs2::lstParagraphs_DblClick()
{
    cmdEdit_Click();
}

void frmParagraphs2::cmdClose_Click()
{
    close();
}

void frmParagraphs2::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmParagraphs2::Form_Unload()
{
    errortrap::Procedure proc(Module, "Sub Form_Unload");
    proc.run([&] { proc.step(10, [&] { PopulateDictionaries(app_, QStringLiteral("paragraphsPrzych")); }); });
}
