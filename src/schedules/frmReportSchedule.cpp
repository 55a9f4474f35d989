#include "schedules/frmReportSchedule.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "reporting/UserFormats.h"
#include "reporting/frmFormats.h"
#include "reporting/frmPreview.h"
#include "reporting/frmRptHeadTemplate.h"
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
#include <QVBoxLayout>

using namespace schedules;

namespace {
constexpr const char* Module = "frmReportSchedule.frm";
const QString FormName = QStringLiteral("frmReportSchedule");
}  // namespace

frmReportSchedule* frmReportSchedule::showForm(AppState& app, QMdiArea* mdi)
{
    auto* form = new frmReportSchedule(app);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        dialogs::addChildWindow(mdi, form, FormName);
    }
    form->Form_Load();
    form->frame()->show();
    form->show();
    return form;
}

frmReportSchedule::frmReportSchedule(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Raport harmonogramu dochodów i wydatków budżetowych"));
    auto* options = new QGroupBox(QStringLiteral("Opcje raportu o harmonogramie przepływów"), this);
    cboPeriod = new QComboBox(options);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    dtpFrom = dialogs::dateBox(options, QStringLiteral("yyyy-MM-dd"));
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo = dialogs::dateBox(options, QStringLiteral("yyyy-MM-dd"));
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    cmbFormat = new QComboBox(options);
    cmbFormat->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat->setMinimumWidth(twips(1815));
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
    grid->addWidget(new QLabel(QStringLiteral("Pokaż według okresu:"), options), 0, 0);
    grid->addWidget(cboPeriod, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pobieraj dane z uchwał z zakesu:"), options), 1, 0, 1, 3);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("Od daty"), options));
    range->addWidget(dtpFrom);
    range->addWidget(new QLabel(QStringLiteral("do daty"), options));
    range->addWidget(dtpTo);
    range->addStretch(1);
    grid->addLayout(range, 2, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Formatuj liczby wg "), options), 3, 0);
    grid->addWidget(cmbFormat, 3, 1);
    grid->addWidget(cmdFormats, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tytuł raportu"), options), 4, 0);
    grid->addWidget(txtTitle, 5, 0, 1, 3);
    grid->addWidget(cmdTemplates, 5, 3);
    grid->addWidget(new QLabel(QStringLiteral("Treść w nagłówku"), options), 6, 0);
    grid->addWidget(txtHead, 7, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    cmdPreview = new QPushButton(QStringLiteral("&Podgląd raportu"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdPreview, cmdClose})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPreview);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options, 1);
    layout->addLayout(buttons);

    connect(cmdFormats, &QPushButton::clicked, this, [this] { cmdFormats_Click(); });
    connect(cmdTemplates, &QPushButton::clicked, this, [this] { cmdTemplates_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { frame()->close(); });
    look::applyBlueLook(this);
}

QWidget* frmReportSchedule::frame()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

QMdiArea* frmReportSchedule::mdiArea()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub->mdiArea();
    return nullptr;
}

void frmReportSchedule::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] {
            dtpFrom->setDate(QDate(2001, 1, 1));
            dtpTo->setDate(QDate(Clock::today().year(), 12, 31));
        });
        proc.step(20, [&] { modLibrary::ResetRptSettings(app_); });
        for (const QString& t : periodTexts())
            cboPeriod->addItem(t);
        cboPeriod->setCurrentIndex(1);
        proc.step(30, [&] { populateFormats(); });
        proc.step(40, [&] {
            setFixedSize(qMax(sizeHint().width(), twips(8355)), qMax(sizeHint().height(), twips(5415)));
            if (QWidget* f = frame(); f != this)
                f->adjustSize();
            modLibrary::centerForm(frame());
        });
    });
}

void frmReportSchedule::populateFormats()
{
    cmbFormat->clear();
    const std::vector<userformats::UserFormat> formats = userformats::readFormats(*app_.dataConnection);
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
}

void frmReportSchedule::cmdFormats_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdFormats_Click");
    proc.run([&] {
        proc.step(10, [&] { frmFormats::showForm(app_, this); });
        proc.step(20, [&] { populateFormats(); });
    });
}

void frmReportSchedule::cmdTemplates_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdTemplates_Click");
    proc.run([&] { proc.step(10, [&] { frmRptHeadTemplate::showForm(app_, this); }); });
}

std::shared_ptr<report::Report> frmReportSchedule::makeReport()
{
    ScheduleReportSettings s;
    if (cmbFormat->currentIndex() >= 0) {
        const std::int32_t id = cmbFormat->currentData().toInt();
        // A format added in another window since numberFormats was last filled.
        if (id <= 0 || std::size_t(id) >= app_.numberFormats.size())
            userformats::fillNumberFormats(app_.numberFormats, userformats::readFormats(*app_.dataConnection));
        if (id > 0 && std::size_t(id) < app_.numberFormats.size())
            s.numberFormat = app_.numberFormats[std::size_t(id)];
    }
    const Period p = Period(qMax(0, cboPeriod->currentIndex()));
    s.periodCaption = periodCaption(p);
    s.title = txtTitle->text();
    s.headText = txtHead->toPlainText();
    app_.rptSettings.numberFormat = s.numberFormat;
    app_.rptSettings.headText = s.headText;
    app_.rptSettings.title = s.title;
    return makeScheduleReport(*app_.dataConnection, app_.currentBudgetId, JetDate::fromDate(dtpFrom->date()),
                              JetDate::fromDate(dtpTo->date()), p, s);
}

frmPreview* frmReportSchedule::cmdPreview_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdPreview_Click");
    frmPreview* preview = nullptr;
    proc.run([&] {
        std::shared_ptr<report::Report> report;
        proc.step(10, [&] { report = makeReport(); });
        if (!report)
            return;
        proc.step(20, [&] {
            preview = frmPreview::open(mdiArea());
            preview->setWindowTitle(txtTitle->text().isEmpty() ? QStringLiteral("Podgląd raportu") : txtTitle->text());
            preview->ARViewer->setReportSource(report);
            preview->showForm();
        });
    });
    return preview;
}
