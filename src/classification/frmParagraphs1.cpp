#include "classification/frmParagraphs1.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "classification/frmEditParagraph.h"
#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/Twips.h"
#include "widgets/ListColumns.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmParagraphs1.frm";

}  // namespace

void frmParagraphs1::showForm(AppState& app, QWidget* parent)
{
    frmParagraphs1 window(app, parent);
    window.Form_Load();
    window.exec();
}

frmParagraphs1::frmParagraphs1(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    dictionary::setUpDialog(this, "frmParagraphs1", Caption);

    tab = classification::makeSideTabs(this, QStringLiteral("Paragrafy dochodów"), QStringLiteral("Paragrafy wydatków"));
    connect(tab, &QTabBar::currentChanged, this, [this] { Tab_Click(); });

    dictionary::makeSearchBox(this, txtSearch, cmdSearch);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });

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

    auto* search = new QHBoxLayout;
    search->addWidget(txtSearch, 1);
    search->addWidget(cmdSearch);
    dictionary::layOutListWindow(this, {tab, search}, lstParagraphs, {cmdAdd, cmdEdit}, cmdClose);
    setFixedSize(twips(9000), twips(7200));
}

void frmParagraphs1::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::centerForm(this); });
        side_ = 0;
        proc.step(20, [&] { populateLists(); });
    });
}

void frmParagraphs1::populateLists()
{
    errortrap::Procedure proc(Module, "Sub populateLists");
    proc.run([&] {
        std::vector<classification::ParagraphRow> rows;
        proc.step(10, [&] {
            rows = classification::readParagraphs(*app_.dataConnection, app_.tableParagraphs, side_ != 0);
        });
        for (const classification::ParagraphRow& r : rows) {
            proc.step(20, [&] {
                QTreeWidgetItem* row =
                    dictionary::addRow(lstParagraphs, QStringLiteral("P") + QString::number(r.par_id));
                row->setText(0, r.par_symbol);
                row->setText(1, r.par_desc);
            });
        }
        if (sorted_)
            proc.step(30, [&] { dictionary::sortByFirstColumn(lstParagraphs); });
    });
}

void frmParagraphs1::keepSorted()
{
    sorted_ = true;
    dictionary::sortByFirstColumn(lstParagraphs);
}

void frmParagraphs1::Tab_Click()
{
    errortrap::Procedure proc(Module, "Sub Tab_Click");
    proc.run([&] {
        side_ = classification::sideOfTab(tab, side_);
        proc.step(10, [&] { lstParagraphs->clear(); });
        proc.step(20, [&] { populateLists(); });
    });
}

void frmParagraphs1::cmdSearch_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdSearch_Click");
    proc.run([&] {
        proc.step(10, [&] { dictionary::searchList(lstParagraphs, txtSearch->text(), false, false); });
    });
}

void frmParagraphs1::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        reloadMark_ = true;
        frmEditParagraph dialog(app_, this);
        proc.step(10, [&] { dialog.openForm(0, side_); });
    });
}

void frmParagraphs1::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        QTreeWidgetItem* row = dictionary::selectedRow(lstParagraphs);
        if (!row)
            return;
        reloadMark_ = true;
        frmEditParagraph dialog(app_, this);
        proc.step(10, [&] { dialog.openForm(dictionary::idOf(row), side_); });
    });
}

void frmParagraphs1::lstParagraphs_DblClick()
{
    cmdEdit_Click();
}

void frmParagraphs1::cmdClose_Click()
{
    close();
}

void frmParagraphs1::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmParagraphs1::Form_Unload()
{
    errortrap::Procedure proc(Module, "Sub Form_Unload");
    proc.run([&] {
        if (reloadMark_)
            proc.step(10, [&] { PopulateDictionaries(app_, QStringLiteral("paragraphs")); });
    });
}
