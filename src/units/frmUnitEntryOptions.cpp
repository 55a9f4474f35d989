#include "units/frmUnitEntryOptions.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"
#include "units/frmBillUnits.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmUnitEntryOptions.frm";
const QString FormName = QStringLiteral("frmUnitEntryOptions");

}  // namespace

frmUnitEntryOptions* frmUnitEntryOptions::instance(QMdiArea* mdi)
{
    if (!mdi)
        return nullptr;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* form = qobject_cast<frmUnitEntryOptions*>(sub->widget()); form && form->objectName() == FormName)
            return form;
    return nullptr;
}

frmUnitEntryOptions* frmUnitEntryOptions::showForm(AppState& app, QMdiArea* mdi, std::int32_t billId, JetDate billDate,
                                                   const QString& billNumber)
{
    frmUnitEntryOptions* form = instance(mdi);
    if (!form) {
        form = new frmUnitEntryOptions(app, mdi);
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (mdi) {
            QMdiSubWindow* sub = mdi->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            sub->setObjectName(FormName);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        form->Form_Load();
    }
    form->billId = billId;
    form->billDate = billDate;
    form->billNumber = billNumber;
    form->frame()->show();
    form->frame()->raise();
    form->cboAnswer->setFocus(Qt::OtherFocusReason);
    return form;
}

frmUnitEntryOptions::frmUnitEntryOptions(AppState& app, QMdiArea* mdi, QWidget* parent)
    : QWidget(parent), app_(app), mdi_(mdi)
{
    setObjectName(FormName);
    setWindowTitle(Caption);
    lbl = new QLabel(Question, this);
    lbl->setObjectName(QStringLiteral("lbl"));
    cboAnswer = new QComboBox(this);
    cboAnswer->setObjectName(QStringLiteral("cboAnswer"));
    cboAnswer->setEditable(false);
    cboAnswer->setMinimumWidth(twips(5775));
    cboAnswer->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(240), twips(240), twips(240), twips(120));
    layout->addWidget(lbl);
    layout->addWidget(cboAnswer, 0, Qt::AlignLeft);
    layout->addLayout(dialogs::buttonRow(cmdOK, cmdCancel));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    look::applyBlueLook(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

QWidget* frmUnitEntryOptions::frame()
{
    return dialogs::frameOf(this);
}

void frmUnitEntryOptions::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] {
            frame()->adjustSize();
            modLibrary::centerForm(frame());
        });
        proc.step(20, [&] {
            cboAnswer->clear();
            cboAnswer->addItem(AnswerYes);
            cboAnswer->addItem(AnswerNo);
            cboAnswer->setCurrentIndex(1);
        });
    });
}

void frmUnitEntryOptions::unload()
{
    dialogs::closeChildWindow(this);
}

void frmUnitEntryOptions::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    // The dialog is gone once it is closed: only locals are used afterwards.
    AppState& app = app_;
    QMdiArea* mdi = mdi_;
    const std::int32_t id = billId;
    const JetDate date = billDate;
    const QString number = billNumber;
    proc.run([&] {
        const int index = cboAnswer->currentIndex();
        proc.step(10, [&] { unload(); });
        if (index == 0 || index == 1)
            proc.step(20, [&] { frmBillUnits::showForm(app, mdi, id, date, std::int16_t(index == 0 ? 0 : 2), number); });
    });
}

void frmUnitEntryOptions::cmdCancel_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdCancel_Click");
    AppState& app = app_;
    proc.run([&] {
        proc.step(10, [&] { unload(); });
        proc.step(20, [&] {
            if (app.windows.showBills)
                app.windows.showBills(app.currentBudgetId);
        });
    });
}
