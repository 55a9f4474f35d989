#include "classification/SymbolDialog.h"

#include "classification/ClassificationCommon.h"
#include "classification/ClassificationQueries.h"
#include "platform/errortrap/ErrorTrap.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

SymbolDialog::SymbolDialog(QWidget* owner, const Shape& shape)
    : QDialog(owner, dictionary::fixedDialogFlags()), module_(shape.module)
{
    if (shape.caption.isEmpty())
        dictionary::setUpDialog(this, shape.objectName);
    else
        dictionary::setUpDialog(this, shape.objectName, shape.caption);

    txtSymbol = classification::makeSymbolBox(this, shape.symbolLength);
    txtDesc = classification::makeDescBox(this, shape.descLength);
    form_ = new QFormLayout;
    form_->addRow(shape.symbolLabel, txtSymbol);
    form_->addRow(QStringLiteral("Treść"), txtDesc);
}

void SymbolDialog::finishLayout()
{
    QBoxLayout* buttons = dictionary::makeOkCancel(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    classification::layOutEditDialog(this, form_, buttons, txtDesc);
}

classification::InputCheck SymbolDialog::checkInput() const
{
    return {};
}

void SymbolDialog::cmdCancel_Click()
{
    reject();
}

bool SymbolDialog::cmdOK_Click()
{
    errortrap::Procedure proc(module_, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        if (!classification::acceptInput(checkInput(), txtSymbol, txtDesc))
            return;
        if (!mayBeStored())
            return;
        std::int32_t storedId = 0;
        bool stored = false;
        bool gone = false;
        proc.step(10, [&] {
            stored = store(storedId);
            gone = !stored;
        });
        if (gone) {
            rowGone();
            return;
        }
        if (!stored)
            return;
        proc.step(20, [&] { writeListRow(storedId); });
        proc.step(30, [&] { accept(); });
        saved = true;
    });
    return saved;
}
