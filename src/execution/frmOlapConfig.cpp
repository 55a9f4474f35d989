/*
 * Turns two choices, a side and a level of detail, into the definitions and rows of the OLAP
 * view's cube. showForm finds or makes the window; the preview button then takes the emptied cube
 * from frmOlap::handOver, lets olapsources define it, and binds the rows read for the same choice.
 * The definitions have to come before the rows, and both are taken from the option buttons at the
 * moment of the click.
 */
#include "execution/frmOlapConfig.h"

#include "execution/frmOlap.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/ui/Ui.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"
#include "widgets/DialogParts.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString FormName = QStringLiteral("frmOlapConfig");
}

// An open window is looked for among mdi's sub-windows; without mdi there is no search and a new
// window is made.
frmOlapConfig* frmOlapConfig::showForm(AppState& app, QMdiArea* mdi, frmFakeMenuForm* holder)
{
    frmOlapConfig* form = nullptr;
    if (mdi) {
        // The name counts as well as the type: c_Click empties it, so a window that is closing but
        // not yet deleted is not picked up again.
        for (QMdiSubWindow* sub : mdi->subWindowList())
            if (auto* f = qobject_cast<frmOlapConfig*>(sub->widget()); f && f->objectName() == FormName)
                form = f;
    }
    if (!form) {
        form = new frmOlapConfig(app, mdi, holder);
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (mdi) {
            QMdiSubWindow* sub = mdi->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                             | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->adjustSize();
        }
        // Centring belongs to creation, so a window found open stays where the user moved it.
        modLibrary::centerForm(form->frame());
    }
    form->frame()->show();
    form->frame()->raise();
    return form;
}

frmOlapConfig::frmOlapConfig(AppState& app, QMdiArea* mdi, frmFakeMenuForm* holder, QWidget* parent)
    : QWidget(parent), app_(app), mdi_(mdi), holder_(holder)
{
    setObjectName(FormName);
    setWindowTitle(Caption);
    // The index is the button's place in opt. Places 2 and 3, like fra[1], stay null, so a loop
    // over these arrays must test for null.
    const auto option = [this](int i, const QString& caption, QWidget* frame) {
        opt[i] = new QRadioButton(caption, frame);
        opt[i]->setObjectName(QStringLiteral("opt%1").arg(i));
        return opt[i];
    };
    // Radio buttons exclude one another within one parent, so the two group boxes keep the side
    // and the detail independent.
    fra[0] = new QGroupBox(this);
    fra[0]->setObjectName(QStringLiteral("fra0"));
    auto* side = new QVBoxLayout(fra[0]);
    side->addWidget(option(0, QStringLiteral("Wydatki"), fra[0]));
    side->addWidget(option(1, QStringLiteral("Dochody"), fra[0]));
    fra[2] = new QGroupBox(QStringLiteral("Szczegóły"), this);
    fra[2]->setObjectName(QStringLiteral("fra2"));
    auto* detailBox = new QVBoxLayout(fra[2]);
    detailBox->addWidget(option(4, QStringLiteral("Bez szczegółów"), fra[2]));
    detailBox->addWidget(option(5, QStringLiteral("Jednostki"), fra[2]));
    detailBox->addWidget(option(6, QStringLiteral("Zadania"), fra[2]));
    opt[0]->setChecked(true);
    opt[4]->setChecked(true);

    cmdPreview = new QPushButton(QStringLiteral("&Podgląd raportu"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    c = new QPushButton(QStringLiteral("&Zamknij"), this);
    c->setObjectName(QStringLiteral("c"));
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(c, &QPushButton::clicked, this, [this] { c_Click(); });

    auto* frames = new QHBoxLayout;
    frames->addWidget(fra[0]);
    frames->addWidget(fra[2]);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(c);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    look::applyBlueLook(this);
    // The larger of the layout's hint and the designed size wins, so wider captions are not cut in
    // a window that cannot be resized.
    setFixedSize(qMax(sizeHint().width(), twips(5505)), qMax(sizeHint().height(), twips(2790) - twips(400)));
}

QWidget* frmOlapConfig::frame()
{
    return dialogs::frameOf(this);
}

bool frmOlapConfig::outlays() const { return opt[0]->isChecked(); }

// Without a tick on 5 or 6 the answer is None, which is also what opt[4] stands for.
olapsources::Detail frmOlapConfig::detail() const
{
    if (opt[5]->isChecked())
        return olapsources::Detail::Units;
    if (opt[6]->isChecked())
        return olapsources::Detail::Tasks;
    return olapsources::Detail::None;
}

// A failed definition ends the preview before any source is read; by then the cube has already
// been emptied.
void frmOlapConfig::cmdPreview_Click()
{
    pivot::Cube& cube = frmOlap::handOver(app_, mdi_, holder_);
    ui::BusyPointer busy;
    try {
        olapsources::define(cube, outlays(), detail());
    } catch (const std::exception&) {
        ui::msgBox(ErrorMessage);
        return;
    }
    // A source that cannot be read would leave a silent empty view: say so.
    try {
        cube.bind(olapsources::read(app_, outlays(), detail()));
    } catch (const std::exception&) {
        ui::msgBox(ErrorMessage);
    }
}

// The frame is fetched and the name cleared before close, because Qt deletes a WA_DeleteOnClose
// window later, and until then showForm could still find it.
void frmOlapConfig::c_Click()
{
    QWidget* f = frame();
    setObjectName(QString());
    f->close();
}
