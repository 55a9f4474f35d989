#include "revenues/frmReportsP.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "library/RptSettings.h"
#include "reporting/UserFormats.h"
#include "reporting/frmFormats.h"
#include "reporting/frmPreview.h"
#include "reporting/frmRptHeadTemplate.h"
#include "revenues/rptPrzychRozch.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmReportsP.frm";
const QString FormName = QStringLiteral("frmReportsP");

}  // namespace

frmReportsP* frmReportsP::showForm(AppState& app, QMdiArea* mdi)
{
    auto* form = new frmReportsP(app);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        dialogs::addChildWindow(mdi, form, FormName);
    }
    form->Form_Load();
    form->frame()->show();
    form->show();
    return form;
}

frmReportsP::frmReportsP(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Raporty"));

    auto* options = new QGroupBox(QStringLiteral("Opcje raportu o przychodach i rozchodach"), this);
    auto* kind = new QGroupBox(QStringLiteral("Opcje"), options);
    opt0 = new QRadioButton(QStringLiteral("Układ na dany dzień"), kind);
    opt0->setObjectName(QStringLiteral("opt0"));
    opt0->setChecked(true);
    auto* kindLayout = new QVBoxLayout(kind);
    kindLayout->addWidget(opt0);

    dtpToDate = dialogs::dateBox(options, QStringLiteral("yyyy-MM-dd"));
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    cmbFormat = new QComboBox(options);
    cmbFormat->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat->setMinimumWidth(twips(3000));
    auto dots = [options](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), options);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFixedWidth(twips(450));
        return b;
    };
    cmdFormats = dots("cmdFormats");
    txtTitle = new QLineEdit(options);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    cmdTemplates = dots("cmdTemplates");
    txtHead = new QPlainTextEdit(options);
    txtHead->setObjectName(QStringLiteral("txtHead"));

    auto* grid = new QGridLayout(options);
    grid->addWidget(kind, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Stan na dzień"), options), 1, 0);
    grid->addWidget(dtpToDate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Formatuj liczby wg "), options), 2, 0);
    grid->addWidget(cmbFormat, 2, 1);
    grid->addWidget(cmdFormats, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tytuł raportu"), options), 3, 0);
    grid->addWidget(txtTitle, 3, 1);
    grid->addWidget(cmdTemplates, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Treść w nagłówku"), options), 4, 0, Qt::AlignTop);
    grid->addWidget(txtHead, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    cmdPreview = new QPushButton(QStringLiteral("&Podgląd raportu"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    c = new QPushButton(QStringLiteral("&Zamknij"), this);
    c->setObjectName(QStringLiteral("c"));
    for (QPushButton* b : {cmdPreview, c})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(c);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options, 1);
    layout->addLayout(buttons);

    connect(cmdFormats, &QPushButton::clicked, this, [this] { cmdFormats_Click(); });
    connect(cmdTemplates, &QPushButton::clicked, this, [this] { cmdTemplates_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(c, &QPushButton::clicked, this, [this] { c_Click(); });
    look::applyBlueLook(this);
}

QWidget* frmReportsP::frame()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

QMdiArea* frmReportsP::mdiArea()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub->mdiArea();
    return nullptr;
}

void frmReportsP::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { modLibrary::ResetRptSettings(app_); });
        proc.step(20, [&] { dtpToDate->setDate(Clock::today()); });
        proc.step(30, [&] {
            setFixedSize(qMax(sizeHint().width(), twips(8500)), qMax(sizeHint().height(), twips(6100)));
            if (QWidget* f = frame(); f != this)
                f->adjustSize();
            modLibrary::centerForm(frame());
        });
        proc.step(40, [&] { populateBillsCombo(); });
    });
}

void frmReportsP::populateBillsCombo()
{
    errortrap::Procedure proc(Module, "Private Sub populateBillsCombo");
    proc.run([&] {
        cmbFormat->clear();
        std::vector<userformats::UserFormat> formats;
        proc.step(10, [&] { formats = userformats::readFormats(*app_.dataConnection); });
        // Each read row goes to the top, so the list shows them in the reverse order.
        int selected = -1;
        for (const userformats::UserFormat& f : formats) {
            cmbFormat->insertItem(0, f.name, f.id);
            if (selected >= 0)
                ++selected;
            if (f.isDefault)
                selected = 0;
        }
        cmbFormat->setCurrentIndex(selected);
    });
}

void frmReportsP::cmdFormats_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdFormats_Click");
    proc.run([&] {
        proc.step(10, [&] { frmFormats::showForm(app_, this); });
        proc.step(20, [&] { populateBillsCombo(); });
    });
}

void frmReportsP::cmdTemplates_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdTemplates_Click");
    proc.run([&] { proc.step(10, [&] { frmRptHeadTemplate::showForm(app_, this); }); });
}

JetDate frmReportsP::stateDate() const
{
    return JetDate::fromDate(dtpToDate->date());
}

std::shared_ptr<rptPrzychRozch> frmReportsP::makeReport()
{
    rptSettingsRecord& s = app_.rptSettings;
    s.numberFormat.clear();
    if (cmbFormat->currentIndex() >= 0) {
        const std::int32_t id = cmbFormat->currentData().toInt();
        // A format added in another window since numberFormats was last filled.
        if (id <= 0 || std::size_t(id) >= app_.numberFormats.size())
            userformats::fillNumberFormats(app_.numberFormats, userformats::readFormats(*app_.dataConnection));
        if (id > 0 && std::size_t(id) < app_.numberFormats.size())
            s.numberFormat = app_.numberFormats[std::size_t(id)];
    }
    s.sqlText = przych::PlanSql;
    s.dateTo = stateDate();
    s.headText = txtHead->toPlainText();
    s.title = txtTitle->text();
    return std::make_shared<rptPrzychRozch>(*app_.dataConnection, s,
                                            przych::planParams(stateDate(), app_.currentBudgetId));
}

frmPreview* frmReportsP::cmdPreview_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdPreview_Click");
    frmPreview* preview = nullptr;
    proc.run([&] {
        std::shared_ptr<rptPrzychRozch> report;
        proc.step(10, [&] { report = makeReport(); });
        if (!report)
            return;
        proc.step(20, [&] {
            preview = frmPreview::open(mdiArea());
            preview->ARViewer->setReportSource(report);
            preview->showForm();
        });
    });
    return preview;
}

void frmReportsP::c_Click()
{
    frame()->close();
}
