/*
 * Lists the rozdziały of the dział picked in cmbFunctions. The filter's current entry is the state
 * the methods share: populateList turns it into rows and button states, mayAdd and mayEdit test
 * it, and openEditor passes it on with the record's id. loadList fills the filter and leaves no
 * entry current; a later choice runs cmbFunctions_Click, which fills the list.
 */
#include "classification/frmSubFunctions.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditSubFunction.h"
#include "library/AppState.h"
#include "platform/ui/Ui.h"
#include "widgets/DictionaryParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

void frmSubFunctions::showForm(AppState& app, QWidget* parent)
{
    frmSubFunctions window(app, parent);
    window.Form_Load();
    window.exec();
}

frmSubFunctions::frmSubFunctions(AppState& app, QWidget* parent)
    : DictionaryListWindow(
          app, parent,
          {.objectName = "frmSubFunctions",
           .module = "frmSubFunctions.frm",
           .caption = Caption,
           .placement = Placement::OwnersMiddle,
           .listName = "lstSubFunctions",
           .keyLetter = QStringLiteral("R"),
           .headers = {QStringLiteral("Rozdział"), QStringLiteral("Treść")},
           .firstColumnTwips = 1100,
           .elasticColumn = 1,
           .sizeTwips = {9000, 7200},
           .sorting = Sorting::EachFill,
           .reload = {Reload::OnceADialogOpened, QStringLiteral("subfunctions"), "Sub Form_QueryUnload"}})
{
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
    build({filter});
    lstSubFunctions = list();
}

void frmSubFunctions::loadList()
{
    // The signal is already connected, and the first addItem to an empty combo box makes that
    // entry current. Unblocked, this would run cmbFunctions_Click and list every rozdział before
    // the user has chosen anything.
    const QSignalBlocker block(cmbFunctions);
    cmbFunctions->clear();
    // "Wszystkie" carries AllFunctions where the other entries carry their fun_id, so
    // chosenFunction() needs no special case for it.
    cmbFunctions->addItem(AllCaption, classification::AllFunctions);
    const std::vector<classification::FunctionRow> rows =
        classification::readFunctions(*app_.dataConnection, app_.tableFunctions);
    for (const classification::FunctionRow& r : rows)
        cmbFunctions->addItem(r.fun_symbol + QStringLiteral("   ") + r.fun_desc, r.fun_id);
    // Takes back the automatic choice of entry 0; -1 is the index that functionChosen() treats as
    // no choice.
    cmbFunctions->setCurrentIndex(-1);
}

bool frmSubFunctions::functionChosen() const
{
    return cmbFunctions->currentIndex() >= 0;
}

std::int32_t frmSubFunctions::chosenFunction() const
{
    // No choice and "Wszystkie" both come out as AllFunctions. A caller that has to tell them
    // apart asks functionChosen() first, as mayAdd does.
    return functionChosen() ? std::int32_t(cmbFunctions->currentData().toLongLong()) : classification::AllFunctions;
}

void frmSubFunctions::cmbFunctions_Click()
{
    if (functionChosen())
        populateList(chosenFunction());
}

void frmSubFunctions::populateList(std::int32_t funId)
{
    lstSubFunctions->clear();
    const bool oneFunction = funId != classification::AllFunctions;
    // Set before the read, so the buttons match the filter even if reading fails. A single fun_id
    // enables both, AllFunctions disables both.
    cmdAdd->setEnabled(oneFunction);
    cmdEdit->setEnabled(oneFunction);
    fillList("Sub populateList", [this, funId] {
        std::vector<Row> rows;
        for (const classification::SubFunctionRow& r :
             classification::readSubFunctions(*app_.dataConnection, app_.tableSubFunctions, funId))
            rows.push_back({r.sub_id, {r.sub_symbol, r.sub_desc}, bool(r.sub_disabled)});
        return rows;
    });
}

// A missing choice is explained by a message; "Wszystkie" is refused silently, since populateList
// has already disabled the button for it.
bool frmSubFunctions::mayAdd()
{
    if (!functionChosen()) {
        ui::msgBox(classification::msg::SubFunctionNeedsFunction);
        return false;
    }
    // "Wszystkie" is no dział a rozdział could belong to.
    return chosenFunction() != classification::AllFunctions;
}

// An edit writes the filter's dział into the row, so it needs one dział chosen.
bool frmSubFunctions::mayEdit()
{
    return functionChosen() && chosenFunction() != classification::AllFunctions;
}

void frmSubFunctions::openEditor(std::int32_t id)
{
    frmEditSubFunction dialog(app_, this);
    // Id 0 means a new rozdział, which gets its own window title; an existing one keeps the
    // dialog's title.
    if (id == 0)
        dialog.setWindowTitle(frmEditSubFunction::NewCaption);
    dialog.openForm(id, chosenFunction());
}

void frmSubFunctions::lstSubFunctions_DblClick()
{
    // A double click does not pass through the button, so the button's disabled state has to be
    // checked here.
    if (cmdEdit->isEnabled())
        cmdEdit_Click();
}

void frmSubFunctions::cmdSearch_Click()
{
    searchList(txtSearch->text(), chkWholeWordOnly->isChecked(), chkCaseSensitive->isChecked());
}
