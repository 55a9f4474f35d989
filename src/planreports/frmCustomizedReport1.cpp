/*
 * Shows a small window with a combo of the open budget's resolutions. showForm looks for an
 * instance already in the MDI area and, failing that, builds one, loads its list and shows it. The
 * widgets belong to the form through Qt parentage, and both the form and its MDI frame delete
 * themselves on close, so a returned pointer is good no longer than the window.
 */
#include "planreports/frmCustomizedReport1.h"

#include "library/AppState.h"
#include "planreports/PlanReportQueries.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {
const char* const Module = "frmCustomizedReport1";
// 15 twips to a pixel, the rate at 96 dpi; the division drops a remainder. 7605 gives 507 and 4725
// gives 315.
constexpr int px(int twips) { return twips / 15; }
}  // namespace

frmCustomizedReport1* frmCustomizedReport1::showForm(AppState& app, QMdiArea* mdi)
{
    // The search covers the windows of mdi; the qobject_cast passes over those of other classes.
    if (mdi)
        for (QMdiSubWindow* sub : mdi->subWindowList())
            if (auto* open = qobject_cast<frmCustomizedReport1*>(sub->widget())) {
                mdi->setActiveSubWindow(sub);
                sub->raise();
                return open;
            }
    auto* form = new frmCustomizedReport1(app);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QWidget* frame = form;
    if (mdi) {
        QMdiSubWindow* sub = mdi->addSubWindow(
            form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setObjectName(FormName);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        frame = sub;
    }
    form->Form_Load();
    frame->show();
    form->show();
    return form;
}

frmCustomizedReport1::frmCustomizedReport1(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Konfiguracja raportu"));
    setFixedSize(px(7605), px(4725));
    lbl = new QLabel(QStringLiteral("Wybierz uchwałę"), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setGeometry(px(240), px(375), px(1650), px(255));
    cboBills = new QComboBox(this);
    cboBills->setObjectName(QStringLiteral("cboBills"));
    cboBills->setEditable(false);
    cboBills->setGeometry(px(1635), px(315), px(3795), px(315));
    cmdPreview = new QPushButton(QStringLiteral("&Podgląd raportu"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPreview->setGeometry(px(75), px(4050), px(1635), px(420));
    cmdClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(px(6510), px(4080), px(1035), px(420));
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    look::applyBlueLook(this);
}

void frmCustomizedReport1::Form_Load() { populateBillsCombo(); }

void frmCustomizedReport1::populateBillsCombo()
{
    errortrap::Procedure proc(Module, "Private Sub populateBillsCombo");
    proc.run([&] {
        proc.step(10, [&] {
            cboBills->clear();
            // Leaves the step's lambda with the list already cleared, so without a connection the
            // combo is empty.
            if (!app_.dataConnection)
                return;
            for (const planreports::Resolution& r : planreports::readResolutions(*app_.dataConnection, app_.currentBudgetId))
                cboBills->addItem(planreports::resolutionItemText(r), r.id);
            // Qt selects the first item added to an empty combo; this takes that choice back, so
            // the user has to pick.
            cboBills->setCurrentIndex(-1);
        });
    });
}

void frmCustomizedReport1::cmdClose_Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
