#include "classification/ParagraphListWindow.h"

#include "classification/ClassificationCommon.h"
#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

ParagraphListWindow::ParagraphListWindow(AppState& app, QWidget* parent, const Shape& shape)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app), shape_(shape)
{
    dictionary::setUpDialog(this, shape.objectName, shape.caption);

    tab = classification::makeSideTabs(this, shape.firstTab, shape.secondTab);
    connect(tab, &QTabBar::currentChanged, this, [this] { Tab_Click(); });

    if (shape.withSearch) {
        dictionary::makeSearchBox(this, txtSearch_, cmdSearch_);
        connect(cmdSearch_, &QPushButton::clicked, this, [this] { searchList(); });
    }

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

    if (shape.withSearch) {
        auto* search = new QHBoxLayout;
        search->addWidget(txtSearch_, 1);
        search->addWidget(cmdSearch_);
        dictionary::layOutListWindow(this, {tab, search}, lstParagraphs, {cmdAdd, cmdEdit}, cmdClose);
    } else {
        dictionary::layOutListWindow(this, {tab}, lstParagraphs, {cmdAdd, cmdEdit}, cmdClose);
    }
    setFixedSize(twips(9000), twips(shape.heightTwips));
}

void ParagraphListWindow::Form_Load()
{
    errortrap::Procedure proc(shape_.module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::centerForm(this); });
        side_ = 0;
        proc.step(20, [&] { populateLists(); });
    });
}

void ParagraphListWindow::populateLists()
{
    errortrap::Procedure proc(shape_.module, "Sub populateLists");
    proc.run([&] {
        std::vector<Row> rows;
        proc.step(10, [&] { rows = readRows(side_ != 0); });
        for (const Row& r : rows) {
            proc.step(20, [&] {
                QTreeWidgetItem* row = dictionary::addRow(lstParagraphs, QStringLiteral("P") + QString::number(r.id));
                row->setText(0, r.symbol);
                row->setText(1, r.text);
            });
        }
        if (sorted_)
            proc.step(30, [&] { dictionary::sortByFirstColumn(lstParagraphs); });
    });
}

void ParagraphListWindow::keepSorted()
{
    sorted_ = true;
    dictionary::sortByFirstColumn(lstParagraphs);
}

void ParagraphListWindow::Tab_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub Tab_Click");
    proc.run([&] {
        side_ = classification::sideOfTab(tab, side_);
        proc.step(10, [&] { lstParagraphs->clear(); });
        proc.step(20, [&] { populateLists(); });
    });
}

void ParagraphListWindow::searchList()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdSearch_Click");
    proc.run([&] {
        proc.step(10, [&] { dictionary::searchList(lstParagraphs, txtSearch_->text(), false, false); });
    });
}

void ParagraphListWindow::cmdAdd_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdAdd_Click");
    proc.run([&] {
        opened_ = true;
        proc.step(10, [&] { openEditor(0, side_); });
    });
}

void ParagraphListWindow::cmdEdit_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdEdit_Click");
    proc.run([&] {
        QTreeWidgetItem* row = dictionary::selectedRow(lstParagraphs);
        if (!row)
            return;
        opened_ = true;
        proc.step(10, [&] { openEditor(dictionary::idOf(row), side_); });
    });
}

void ParagraphListWindow::lstParagraphs_DblClick()
{
    cmdEdit_Click();
}

void ParagraphListWindow::cmdClose_Click()
{
    close();
}

void ParagraphListWindow::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void ParagraphListWindow::Form_Unload()
{
    errortrap::Procedure proc(shape_.module, "Sub Form_Unload");
    proc.run([&] {
        if (opened_ || !shape_.reloadsOnlyWhenOpened)
            proc.step(10, [&] { PopulateDictionaries(app_, shape_.dictionary); });
    });
}
