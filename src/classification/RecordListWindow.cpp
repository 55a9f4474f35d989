#include "classification/RecordListWindow.h"

#include "classification/ScreenCentre.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"

#include <QPushButton>
#include <QTreeWidget>

RecordListWindow::RecordListWindow(QWidget* parent, const Shape& shape,
                                   const std::function<QWidget*(QWidget*)>& above)
    : QDialog(parent, dictionary::fixedDialogFlags()), shape_(shape)
{
    dictionary::setUpDialog(this, shape.objectName, shape.caption);

    above_ = above ? above(this) : nullptr;
    list_ = dictionary::makeReportList(this, shape.listName, shape.headers);
    lists::fitColumns(list_, {shape.firstColumnTwips}, 0);

    auto button = [this](const char* name, const QString& caption) {
        return dictionary::makeButton(this, name, caption, dictionary::EnterKey::FocusedButton);
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = button("cmdEdit", QStringLiteral("&Edytuj"));
    cmdRemove = button("cmdRemove", QStringLiteral("Usuń "));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));

    if (above_)
        dictionary::layOutListWindow(this, {above_}, list_, {cmdAdd, cmdEdit, cmdRemove}, cmdClose);
    else
        dictionary::layOutListWindow(this, {}, list_, {cmdAdd, cmdEdit, cmdRemove}, cmdClose);
    setFixedSize(shape.size);
}

void RecordListWindow::finishSetUp()
{
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdit_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    classification::centreOnScreen(this);
}

void RecordListWindow::cmdAdd_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdAdd_Click");
    proc.run([&] {
        proc.step(10, [&] { openEditor(0); });
        proc.step(20, [&] { refresh(); });
    });
}

void RecordListWindow::cmdEdit_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdEdit_Click");
    proc.run([&] {
        const QTreeWidgetItem* row = dictionary::selectedRow(list_);
        if (!row)
            return;
        const QString key = dictionary::keyOf(row);
        proc.step(10, [&] { openEditor(dictionary::idOf(row)); });
        proc.step(20, [&] { refresh(); });
        if (!shape_.selectsEditedRow)
            return;
        proc.step(30, [&] {
            if (QTreeWidgetItem* again = dictionary::rowByKey(list_, key))
                dictionary::selectRow(again);
        });
    });
}

void RecordListWindow::cmdRemove_Click()
{
    errortrap::Procedure proc(shape_.module, "Sub cmdRemove_Click");
    proc.run([&] {
        dictionary::removeSelectedRow(
            proc, list_, shape_.cannotRemove, shape_.confirmRemove,
            [&](std::int32_t id) { return countUses(id); }, [&](std::int32_t id) { return removeRecord(id); });
    });
}

void RecordListWindow::cmdClose_Click()
{
    reject();
}
