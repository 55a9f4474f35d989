/*
 * Lets the user pick a template and hands the choice to a callback; the dialog itself changes no
 * data. The constructor builds the controls, fills the list through schedules::templateNames and
 * fits the width to the caption. cmdOK_Click then passes the template's id and the two options to
 * apply_ and closes the dialog.
 */
#include "schedules/frmChooseScheduleTemplate.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "schedules/TemplateQueries.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

frmChooseScheduleTemplate::frmChooseScheduleTemplate(AppState& app, bool onePar, Apply apply, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), onePar_(onePar), apply_(std::move(apply))
{
    setObjectName(QStringLiteral("frmChooseScheduleTemplate"));
    setWindowTitle(QStringLiteral("Wybierz szablon"));
    setFixedSize(twips(5355), twips(1815));
    // Positions and sizes are given in twips and converted here, so the numbers below are not
    // pixels.
    auto place = [](QWidget* w, int l, int t, int wd, int h) { w->setGeometry(twips(l), twips(t), twips(wd), twips(h)); };
    place(new QLabel(QStringLiteral("Wybierz wzorzec"), this), 120, 360, 1215, 255);
    cboTemplate = new QComboBox(this);
    cboTemplate->setObjectName(QStringLiteral("cboTemplate"));
    place(cboTemplate, 1440, 300, 2895, 315);
    chkFromBillDate = new QCheckBox(
        QStringLiteral("Rozłóż przepływy proporcjonalnie wg. wzorca począwszy od daty uchwały"), this);
    place(chkFromBillDate, 180, 780, 4935, 435);
    cmdOK = dialogs::okButton(this);
    place(cmdOK, 3300, 1320, 915, 375);
    cmdCancel = dialogs::cancelButton(this);
    place(cmdCancel, 4320, 1320, 915, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    errortrap::Procedure proc("frmChooseScheduleTemplate.frm", "Sub Form_Load");
    proc.run([&] {
        std::vector<std::pair<std::int32_t, QString>> names;
        proc.step(10, [&] { names = schedules::templateNames(*app.dataConnection); });
        // The id travels as the item's data, so the choice does not depend on names being unique
        // or on their order.
        for (const auto& [id, name] : names)
            cboTemplate->addItem(name, id);
        // A combo box selects the first item added to it. Clearing that makes the user choose, and
        // cmdOK_Click relies on -1 to notice that nothing was chosen.
        cboTemplate->setCurrentIndex(-1);
    });
    look::applyBlueLook(this);
    // The design lets the long caption wrap; at the program's font the window widens to it.
    const int wider = chkFromBillDate->x() + chkFromBillDate->sizeHint().width() + twips(120) - width();
    if (wider > 0) {
        setFixedWidth(width() + wider);
        chkFromBillDate->resize(chkFromBillDate->sizeHint().width(), chkFromBillDate->height());
        // Both buttons move by the added width, which keeps their distance to the right edge.
        for (QWidget* b : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)})
            b->move(b->x() + wider, b->y());
    }
    // Comes last because the width may have changed above.
    dialogs::centreOnOwner(this);
}

void frmChooseScheduleTemplate::cmdOK_Click()
{
    if (cboTemplate->currentIndex() < 0) {
        ui::msgBox(NoTemplate);
        cboTemplate->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The callback runs while the dialog is still open and must not be empty, as calling an empty
    // std::function throws. onePar_ is inverted because the callback expects allPars.
    apply_(cboTemplate->currentData().toInt(), chkFromBillDate->isChecked(), !onePar_);
    accept();
}
