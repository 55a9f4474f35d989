#include "classification/SymbolListWindow.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QPushButton>
#include <QTreeWidget>

SymbolListWindow::SymbolListWindow(AppState& app, QWidget* parent, const Shape& shape)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app), shape_(shape)
{
    dictionary::setUpDialog(this, shape.objectName, shape.caption);
}

void SymbolListWindow::build(QLayout* above)
{
    list_ = dictionary::makeReportList(this, shape_.listName, shape_.headers);
    lists::fitColumns(list_, {shape_.firstColumnTwips}, 1);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { listDoubleClicked(); });

    cmdAdd = dictionary::makeButton(this, "cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = dictionary::makeButton(this, "cmdEdit", QStringLiteral("&Edytuj"));
    cmdClose = dictionary::makeButton(this, "cmdClose", QStringLiteral("&Zamknij"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    if (above)
        dictionary::layOutListWindow(this, {above}, list_, {cmdAdd, cmdEdit}, cmdClose);
    else
        dictionary::layOutListWindow(this, {}, list_, {cmdAdd, cmdEdit}, cmdClose);
    setFixedSize(twips(shape_.sizeTwips.width()), twips(shape_.sizeTwips.height()));
}

void SymbolListWindow::Form_Load()
{
    errortrap::Procedure proc(shape_.module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::centerForm(this); });
        proc.step(20, [&] { loadList(); });
    });
}

void SymbolListWindow::fillList(const std::function<std::vector<Row>()>& read)
{
    errortrap::Procedure proc(shape_.module, "Sub populateList");
    proc.run([&] {
        std::vector<Row> rows;
        proc.step(10, [&] { rows = read(); });
        for (const Row& r : rows) {
            proc.step(20, [&] {
                QTreeWidgetItem* row = dictionary::addRow(list_, shape_.keyLetter + QString::number(r.id));
                row->setText(0, r.symbol);
                row->setText(1, r.text);
                dictionary::setTag(row, r.disabled ? -1 : 0);
                if (r.disabled)
                    dictionary::setRowWithdrawn(row, true);
            });
        }
        if (shape_.sorts)
            proc.step(30, [&] { dictionary::sortByFirstColumn(list_); });
    });
}

void SymbolListWindow::cmdAdd_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdAdd_Click");
    proc.run([&] {
        if (!mayAdd())
            return;
        dialogOpened_ = true;
        proc.step(10, [&] { openEditor(0); });
    });
}

void SymbolListWindow::cmdEdit_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdEdit_Click");
    proc.run([&] {
        QTreeWidgetItem* row = dictionary::selectedRow(list_);
        if (!row || !mayEdit())
            return;
        dialogOpened_ = true;
        proc.step(10, [&] { openEditor(dictionary::idOf(row)); });
    });
}

void SymbolListWindow::cmdClose_Click()
{
    close();
}

void SymbolListWindow::done(int result)
{
    Form_QueryUnload();
    QDialog::done(result);
}

void SymbolListWindow::Form_QueryUnload()
{
    errortrap::Procedure proc(shape_.module, "Sub Form_QueryUnload");
    proc.run([&] {
        if (dialogOpened_)
            proc.step(10, [&] { PopulateDictionaries(app_, shape_.dictionary); });
    });
}
