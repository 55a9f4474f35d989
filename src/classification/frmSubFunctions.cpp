#include "classification/frmSubFunctions.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditSubFunction.h"
#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmSubFunctions.frm";

}  // namespace

void frmSubFunctions::showForm(AppState& app, QWidget* parent)
{
    frmSubFunctions window(app, parent);
    window.Form_Load();
    window.exec();
}

frmSubFunctions::frmSubFunctions(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    dictionary::setUpDialog(this, "frmSubFunctions", Caption);

    cmbFunctions = new QComboBox(this);
    cmbFunctions->setObjectName(QStringLiteral("cmbFunctions"));
    cmbFunctions->setEditable(false);
    cmbFunctions->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFunctions->setMinimumContentsLength(40);
    connect(cmbFunctions, &QComboBox::currentIndexChanged, this, [this] { cmbFunctions_Click(); });

    dictionary::makeSearchBox(this, txtSearch, cmdSearch);
    chkWholeWordOnly = new QCheckBox(QStringLiteral("Tylko całe wyrazy"), this);
    chkWholeWordOnly->setObjectName(QStringLiteral("chkWholeWordOnly"));
    chkCaseSensitive = new QCheckBox(QStringLiteral("Uwzględniaj wielkość liter"), this);
    chkCaseSensitive->setObjectName(QStringLiteral("chkCaseSensitive"));
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });

    lstSubFunctions =
        dictionary::makeReportList(this, "lstSubFunctions", {QStringLiteral("Rozdział"), QStringLiteral("Treść")});
    lists::fitColumns(lstSubFunctions, {1100}, 1);
    connect(lstSubFunctions, &QTreeWidget::itemDoubleClicked, this, [this] { lstSubFunctions_DblClick(); });

    cmdAdd = dictionary::makeButton(this, "cmdAdd", QStringLiteral("&Dodaj"));
    cmdEdit = dictionary::makeButton(this, "cmdEdit", QStringLiteral("&Edytuj"));
    cmdClose = dictionary::makeButton(this, "cmdClose", QStringLiteral("&Zamknij"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* filter = new QGridLayout;
    filter->addWidget(new QLabel(QStringLiteral("Wybierz dział"), this), 0, 0);
    filter->addWidget(cmbFunctions, 0, 1, 1, 3);
    filter->addWidget(txtSearch, 1, 1);
    filter->addWidget(cmdSearch, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(chkWholeWordOnly);
    options->addWidget(chkCaseSensitive);
    options->addStretch();
    filter->addLayout(options, 2, 1, 1, 3);
    filter->setColumnStretch(1, 1);
    dictionary::layOutListWindow(this, {filter}, lstSubFunctions, {cmdAdd, cmdEdit}, cmdClose);
    setFixedSize(twips(9000), twips(7200));
}

void frmSubFunctions::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::centerForm(this); });
        proc.step(20, [&] { fillFunctions(); });
    });
}

// Filling the filter is no choice of the user's: the list stays empty until one is made.
void frmSubFunctions::fillFunctions()
{
    const QSignalBlocker block(cmbFunctions);
    cmbFunctions->clear();
    cmbFunctions->addItem(AllCaption, classification::AllFunctions);
    const std::vector<classification::FunctionRow> rows =
        classification::readFunctions(*app_.dataConnection, app_.tableFunctions);
    for (const classification::FunctionRow& r : rows)
        cmbFunctions->addItem(r.fun_symbol + QStringLiteral("   ") + r.fun_desc, r.fun_id);
    cmbFunctions->setCurrentIndex(-1);
}

bool frmSubFunctions::functionChosen() const
{
    return cmbFunctions->currentIndex() >= 0;
}

std::int32_t frmSubFunctions::chosenFunction() const
{
    return functionChosen() ? std::int32_t(cmbFunctions->currentData().toLongLong()) : classification::AllFunctions;
}

void frmSubFunctions::cmbFunctions_Click()
{
    if (functionChosen())
        populateList(chosenFunction());
}

void frmSubFunctions::populateList(std::int32_t funId)
{
    errortrap::Procedure proc(Module, "Sub populateList");
    proc.run([&] {
        lstSubFunctions->clear();
        const bool oneFunction = funId != classification::AllFunctions;
        cmdAdd->setEnabled(oneFunction);
        cmdEdit->setEnabled(oneFunction);
        std::vector<classification::SubFunctionRow> rows;
        proc.step(10, [&] {
            rows = classification::readSubFunctions(*app_.dataConnection, app_.tableSubFunctions, funId);
        });
        for (const classification::SubFunctionRow& r : rows) {
            proc.step(20, [&] {
                QTreeWidgetItem* row =
                    dictionary::addRow(lstSubFunctions, QStringLiteral("R") + QString::number(r.sub_id));
                row->setText(0, r.sub_symbol);
                row->setText(1, r.sub_desc);
                dictionary::setTag(row, r.sub_disabled ? -1 : 0);
                if (r.sub_disabled)
                    dictionary::setRowWithdrawn(row, true);
            });
        }
        proc.step(30, [&] { dictionary::sortByFirstColumn(lstSubFunctions); });
    });
}

void frmSubFunctions::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        if (!functionChosen()) {
            ui::msgBox(classification::msg::SubFunctionNeedsFunction);
            return;
        }
        // "Wszystkie" is no dział a rozdział could belong to.
        if (chosenFunction() == classification::AllFunctions)
            return;
        dialogOpened_ = true;
        frmEditSubFunction dialog(app_, this);
        dialog.setWindowTitle(frmEditSubFunction::NewCaption);
        proc.step(10, [&] { dialog.openForm(0, chosenFunction()); });
    });
}

void frmSubFunctions::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        QTreeWidgetItem* row = dictionary::selectedRow(lstSubFunctions);
        // An edit writes the filter's dział into the row, so it needs one dział chosen.
        if (!row || !functionChosen() || chosenFunction() == classification::AllFunctions)
            return;
        dialogOpened_ = true;
        frmEditSubFunction dialog(app_, this);
        proc.step(10, [&] { dialog.openForm(dictionary::idOf(row), chosenFunction()); });
    });
}

void frmSubFunctions::lstSubFunctions_DblClick()
{
    if (cmdEdit->isEnabled())
        cmdEdit_Click();
}

void frmSubFunctions::cmdSearch_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdSearch_Click");
    proc.run([&] {
        proc.step(10, [&] {
            dictionary::searchList(lstSubFunctions, txtSearch->text(), chkWholeWordOnly->isChecked(),
                                       chkCaseSensitive->isChecked());
        });
    });
}

void frmSubFunctions::cmdClose_Click()
{
    close();
}

void frmSubFunctions::done(int result)
{
    Form_QueryUnload();
    QDialog::done(result);
}

void frmSubFunctions::Form_QueryUnload()
{
    errortrap::Procedure proc(Module, "Sub Form_QueryUnload");
    proc.run([&] {
        if (dialogOpened_)
            proc.step(10, [&] { PopulateDictionaries(app_, QStringLiteral("subfunctions")); });
    });
}
