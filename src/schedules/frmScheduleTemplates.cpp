#include "schedules/frmScheduleTemplates.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "accounting/modAccountingBase.h"
#include "schedules/ScheduleRules.h"
#include "schedules/TemplateSuggestion.h"
#include "widgets/WaitPanel.h"
#include "schedules/frmGenerateSchedule.h"
#include "widgets/DialogParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

using namespace schedules;

namespace {

constexpr const char* Module = "frmScheduleTemplates.frm";
const QString FormName = QStringLiteral("frmScheduleTemplates");
const QString Setting = QStringLiteral("SchShowUsedParsOnly");
constexpr int KeyRole = Qt::UserRole;
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

void place(QWidget* w, int l, int t, int wd, int h)
{
    w->setGeometry(twips(l), twips(t), twips(wd), twips(h));
}

QString keyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

void paint(QTreeWidgetItem* item, const QColor& c)
{
    item->setForeground(0, c);
    item->setForeground(1, c);
}

}  // namespace

frmNewSchTemplate::frmNewSchTemplate(AppState& app, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), app_(app)
{
    setObjectName(QStringLiteral("frmNewSchTemplate"));
    setWindowTitle(QStringLiteral("Nowy wzorzec"));
    setFixedSize(twips(5310), twips(1395));
    auto* label = new QLabel(QStringLiteral("Nazwa wzorca"), this);
    label->move(twips(120), twips(240));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(100);
    place(txtName, 1380, 240, 3675, 285);
    cmdOK = dialogs::okButton(this);
    place(cmdOK, 3120, 720, 915, 375);
    cmdCancel = dialogs::cancelButton(this);
    place(cmdCancel, 4140, 720, 915, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    look::applyBlueLook(this);
    dialogs::centreOnOwner(this);
}

void frmNewSchTemplate::cmdOK_Click()
{
    errortrap::Procedure proc("frmNewSchTemplate.frm", "Sub cmdOK_Click");
    proc.run([&] {
        // Blanks make a name: only an empty box is refused.
        if (txtName->text().isEmpty()) {
            ui::msgBox(NoName);
            txtName->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (proc.step(10, [&] { addTemplate(*app_.dataConnection, txtName->text()); }))
            accept();
    });
}

frmScheduleTemplates* frmScheduleTemplates::showForm(AppState& app, QMdiArea* mdi, WaitPanel* panel)
{
    auto* form = new frmScheduleTemplates(app, nullptr, panel);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        QMdiSubWindow* sub = mdi->addSubWindow(form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                         Qt::WindowCloseButtonHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setFixedSize(sub->sizeHint());
        form->show();
        modLibrary::centerForm(sub);
    } else {
        form->show();
    }
    return form;
}

frmScheduleTemplates::frmScheduleTemplates(AppState& app, QWidget* parent, WaitPanel* panel)
    : QWidget(parent), app_(app), panel_(panel)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Wzrorce harmonogramu"));
    setFixedSize(twips(8460), twips(6450));
    auto* l1 = new QLabel(QStringLiteral("Wybierz wzorzec"), this);
    place(l1, 120, 300, 1215, 255);
    cboTemplate = new QComboBox(this);
    cboTemplate->setObjectName(QStringLiteral("cboTemplate"));
    place(cboTemplate, 1440, 240, 2895, 315);
    cmdAdd = new QPushButton(QStringLiteral("&Dodaj"), this);
    place(cmdAdd, 4440, 240, 735, 315);
    tab = new QTabBar(this);
    tab->addTab(QStringLiteral("Dochody"));
    tab->setTabData(0, QStringLiteral("incomes"));
    tab->addTab(QStringLiteral("Wydatki"));
    tab->setTabData(1, QStringLiteral("outlays"));
    lstParagraphs = new QTreeWidget(this);
    lstParagraphs->setObjectName(QStringLiteral("lstParagraphs"));
    lstParagraphs->setRootIsDecorated(false);
    lstParagraphs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstParagraphs->setHeaderLabels({QStringLiteral("Paragraf"), QStringLiteral("Treść")});
    place(lstParagraphs, 120, 900, 5055, 4395);
    {
        // The designed strip is lower than the tabs of this font: they take their whole
        // height, standing on the list below the "Dodaj" row, and the list gives way.
        const QSize hint = tab->sizeHint();
        const int floor = cmdAdd->geometry().bottom() + 3;
        const int top = std::max(floor, twips(900) - hint.height());
        tab->setGeometry(twips(120), top, std::max(twips(1635), hint.width()), hint.height());
        const QRect list = lstParagraphs->geometry();
        if (tab->geometry().bottom() + 1 > list.top())
            lstParagraphs->setGeometry(list.adjusted(0, tab->geometry().bottom() + 1 - list.top(), 0, 0));
    }
    lists::fitColumns(lstParagraphs, {900, 3900}, 1);
    chkShowUsedParsOnly = new QCheckBox(QStringLiteral("Pokazuj tylko te paragrafy, które występują w budżecie"), this);
    place(chkShowUsedParsOnly, 120, 5340, 4815, 255);
    auto* l2 = new QLabel(QStringLiteral("Harmonogram paragrafu"), this);
    place(l2, 5400, 840, 4095, 255);
    lstSchedule = new QTreeWidget(this);
    lstSchedule->setObjectName(QStringLiteral("lstSchedule"));
    lstSchedule->setRootIsDecorated(false);
    place(lstSchedule, 5400, 1080, 2895, 3555);
    twoColumns();
    const std::pair<const char*, int> captions[] = {{"Dzień", 5400}, {"Miesiąc", 5940}, {"Procent", 6600}};
    for (const auto& [text, left] : captions)
        (new QLabel(QString::fromUtf8(text), this))->move(twips(left), twips(4740));
    auto field = [this](const char* name, int left, int width, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        place(e, left, 4980, width, 315);
        e->installEventFilter(this);
        return e;
    };
    txtDay = field("txtDay", 5400, 435, 2);
    txtMonth = field("txtMonth", 5940, 555, 2);
    txtPercent = field("txtPercent", 6600, 915, 8);
    cmdAddSchedule = new QPushButton(QStringLiteral("&Ok"), this);
    place(cmdAddSchedule, 7680, 4980, 615, 315);
    cmdSuggest = new QPushButton(QStringLiteral("Proponuj ..."), this);
    place(cmdSuggest, 120, 5820, 1035, 435);
    cmdClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    place(cmdClose, 7200, 5820, 1095, 435);
    for (QPushButton* b : {cmdAdd, cmdAddSchedule, cmdSuggest, cmdClose})
        b->setAutoDefault(false);

    lstSchedule->installEventFilter(this);
    lstSchedule->viewport()->installEventFilter(this);
    connect(cboTemplate, qOverload<int>(&QComboBox::activated), this, [this] { cboTemplate_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdSuggest, &QPushButton::clicked, this, [this] { cmdSuggest_Click(); });
    connect(tab, &QTabBar::currentChanged, this, [this] { Tab_Click(); });
    connect(chkShowUsedParsOnly, &QCheckBox::clicked, this, [this] { chkShowUsedParsOnly_Click(); });
    connect(lstParagraphs, &QTreeWidget::itemSelectionChanged, this, [this] { lstParagraphs_ItemClick(); });
    connect(lstSchedule, &QTreeWidget::itemClicked, this, [this] { lstSchedule_ItemClick(); });
    connect(cmdAddSchedule, &QPushButton::clicked, this, [this] { cmdAddSchedule_Click(); });
    dialogs::leavesUnchecked(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, [this] { dialogs::closeChildWindow(this); });

    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        RegistryHelper reg;
        bool ok = false;
        const int shown = reg.read(Setting).trimmed().toInt(&ok);
        chkShowUsedParsOnly->setChecked(ok && shown == 1);
        outlayFlag = 0;
        populateCombo();
        populateList();
    });
    look::applyBlueLook(this);
}

void frmScheduleTemplates::twoColumns()
{
    lstSchedule->clear();
    lstSchedule->setColumnCount(2);
    lstSchedule->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("% wykonania")});
    lists::fitColumns(lstSchedule, {800, 1200}, -1);
    lists::alignAmountColumns(lstSchedule, {1});
}

bool frmScheduleTemplates::templateChosen() const
{
    return cboTemplate->currentIndex() >= 0;
}

std::int32_t frmScheduleTemplates::templateId() const
{
    return cboTemplate->currentData().toInt();
}

QStringList frmScheduleTemplates::selectedPars() const
{
    QStringList out;
    for (int i = 0; i < lstParagraphs->topLevelItemCount(); ++i)
        if (lstParagraphs->topLevelItem(i)->isSelected())
            out << lstParagraphs->topLevelItem(i)->text(0);
    return out;
}

bool frmScheduleTemplates::multipleChoice() const
{
    return lstSchedule->columnCount() == 1;
}

void frmScheduleTemplates::populateCombo()
{
    errortrap::Procedure proc(Module, "Sub populateCombo");
    proc.run([&] {
        std::vector<std::pair<std::int32_t, QString>> names;
        if (!proc.step(10, [&] { names = templateNames(*app_.dataConnection); }))
            return;
        cboTemplate->clear();
        for (const auto& [id, name] : names)
            cboTemplate->addItem(name, id);
        cboTemplate->setCurrentIndex(-1);
    });
}

void frmScheduleTemplates::populateList()
{
    errortrap::Procedure proc(Module, "Sub populateList");
    proc.run([&] {
        std::vector<std::pair<QString, QString>> pars;
        if (!proc.step(10, [&] {
                pars = templateParagraphs(*app_.dataConnection, app_.tableParagraphs, outlayFlag,
                                          chkShowUsedParsOnly->isChecked());
            }))
            return;
        const QSignalBlocker quiet(lstParagraphs);
        lstParagraphs->clear();
        for (const auto& [symbol, desc] : pars) {
            auto* item = new QTreeWidgetItem(lstParagraphs, {symbol, desc});
            item->setData(0, KeyRole, u'P' + symbol);
        }
        if (templateChosen())
            ColorPar();
        RefreshRec();
    });
}

void frmScheduleTemplates::RefreshRec()
{
    errortrap::Procedure proc(Module, "Private Sub RefreshRec");
    proc.run([&] {
        if (!templateChosen())
            return;
        proc.step(10, [&] { templateRows_ = templateRows(*app_.dataConnection, templateId(), outlayFlag); });
    });
}

void frmScheduleTemplates::ColorPar()
{
    errortrap::Procedure proc(Module, "Public Sub ColorPar");
    proc.run([&] {
        for (int i = 0; i < lstParagraphs->topLevelItemCount(); ++i)
            paint(lstParagraphs->topLevelItem(i), Black);
        QHash<QString, double> sums;
        if (!proc.step(10, [&] { sums = templateSums(*app_.dataConnection, templateId(), outlayFlag); }))
            return;
        for (int i = 0; i < lstParagraphs->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lstParagraphs->topLevelItem(i);
            const auto it = sums.constFind(item->text(0));
            if (it != sums.cend())
                // Single precision, as the generator hands its shares over.
                paint(item, float(*it) == 1.0f ? Blue : Red);
        }
    });
}

void frmScheduleTemplates::cboTemplate_Click()
{
    if (!templateChosen())
        return;
    RefreshRec();
    populateList();
}

void frmScheduleTemplates::Tab_Click()
{
    outlayFlag = tab->tabData(tab->currentIndex()).toString() == u"outlays" ? -1 : 0;
    populateList();
}

void frmScheduleTemplates::chkShowUsedParsOnly_Click()
{
    RegistryHelper().write(Setting, chkShowUsedParsOnly->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    populateList();
}

void frmScheduleTemplates::lstParagraphs_ItemClick()
{
    refreShscheduleList(lstParagraphs->currentItem(), true);
}

void frmScheduleTemplates::refreShscheduleList(QTreeWidgetItem* item, bool checkSelection)
{
    if (!templateChosen())
        return;
    if (checkSelection) {
        const QStringList pars = selectedPars();
        for (int i = 0; i < lstParagraphs->topLevelItemCount(); ++i)
            if (lstParagraphs->topLevelItem(i)->isSelected()) {
                item = lstParagraphs->topLevelItem(i);
                break;
            }
        if (!sameSchedules(templateRows_, pars)) {
            lstSchedule->clear();
            lstSchedule->setEnabled(false);
            lstSchedule->setColumnCount(1);
            lstSchedule->setHeaderLabels({QString()});
            lstSchedule->setColumnWidth(0, lstSchedule->width() - twips(70));
            new QTreeWidgetItem(lstSchedule, {Multiple});
            return;
        }
        twoColumns();
    }
    if (!lstParagraphs->currentItem() || !item)
        return;
    lstSchedule->setEnabled(true);
    lstSchedule->clear();
    float sum = 0;
    auto add = [this](const QString& key, const QString& a, const QString& b) {
        auto* row = new QTreeWidgetItem(lstSchedule, {a, b});
        row->setData(0, KeyRole, key);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        return row;
    };
    for (const TemplateRow& r : templateRows_) {
        if (r.par != item->text(0))
            continue;
        add(u'S' + QString::number(r.id), templateDateText(r.date), shareText(r.share));
        sum += float(r.share);
    }
    QTreeWidgetItem* total = add(QStringLiteral("R"), QStringLiteral("RAZEM"), shareText(sum));
    QFont bold = total->font(0);
    bold.setBold(true);
    total->setFont(0, bold);
    total->setFont(1, bold);
    add(QString(), QString(), QString());
    QTreeWidgetItem* diff = add(QStringLiteral("D"), QStringLiteral("Różnica"), shareText(1.0 - double(sum)));
    paint(diff, Red);
}

void frmScheduleTemplates::cmdAdd_Click()
{
    {
        QPointer<frmNewSchTemplate> dialog = new frmNewSchTemplate(app_, this);
        dialog->exec();
        delete dialog.data();
    }
    populateCombo();
}

bool frmScheduleTemplates::txtDay_LostFocus()
{
    if (txtDay->text().isEmpty() || readWholeField(txtDay->text(), 31))
        return true;
    ui::msgBox(BadValue);
    txtDay->setFocus(Qt::OtherFocusReason);
    return false;
}

bool frmScheduleTemplates::txtMonth_LostFocus()
{
    if (txtMonth->text().isEmpty() || readWholeField(txtMonth->text(), 12))
        return true;
    ui::msgBox(BadValue);
    txtMonth->setFocus(Qt::OtherFocusReason);
    return false;
}

bool frmScheduleTemplates::txtPercent_LostFocus()
{
    if (txtPercent->text().isEmpty())
        return true;
    const std::optional<double> share = readTemplatePercent(txtPercent->text());
    if (!share) {
        ui::msgBox(BadValue);
        txtPercent->setFocus(Qt::OtherFocusReason);
        return false;
    }
    txtPercent->setText(shareText(*share));
    return true;
}

void frmScheduleTemplates::cmdAddSchedule_Click()
{
    errortrap::Procedure proc(Module, "Private Sub cmdAddSchedule_Click");
    proc.run([&] {
        const std::pair<QLineEdit*, QString> required[] = {{txtDay, NoDay}, {txtMonth, NoMonth}, {txtPercent, NoPercent}};
        if (!templateChosen()) {
            ui::msgBox(ChooseTemplate);
            cboTemplate->setFocus(Qt::OtherFocusReason);
            return;
        }
        for (const auto& [box, message] : required)
            if (box->text().isEmpty()) {
                ui::msgBox(message);
                box->setFocus(Qt::OtherFocusReason);
                return;
            }
        // The fields were checked on leaving; a text typed past the check still must not store.
        const std::optional<double> day = readWholeField(txtDay->text(), 31);
        const std::optional<double> month = readWholeField(txtMonth->text(), 12);
        const std::optional<double> share = readTemplatePercent(txtPercent->text());
        QLineEdit* bad = !day ? txtDay : !month ? txtMonth : !share ? txtPercent : nullptr;
        if (bad) {
            ui::msgBox(BadValue);
            bad->setFocus(Qt::OtherFocusReason);
            return;
        }
        InsertScheduelItem(std::int16_t(roundHalfEven(*day)), std::int16_t(roundHalfEven(*month)), TemplateYear,
                           float(*share));
    });
}

void frmScheduleTemplates::InsertScheduelItem(std::int16_t dayX, std::int16_t monthX, std::int16_t, float percentX)
{
    errortrap::Procedure proc(Module, "Public Sub InsertScheduelItem");
    proc.run([&] {
        const QStringList pars = selectedPars();
        if (pars.isEmpty() || !templateChosen())
            return;
        const bool clear = multipleChoice();
        if (clear) {
            if (ui::msgBox(MultipleQuestion, ui::Buttons::YesNo) != ui::Answer::Yes)
                return;
            twoColumns();
        }
        if (!proc.step(10, [&] {
                setTemplateItem(*app_.dataConnection, templateId(), outlayFlag, pars, templateDate(dayX, monthX),
                                double(percentX), clear);
            }))
            return;
        RefreshRec();
        refreShscheduleList(lstParagraphs->currentItem(), false);
        recolourSelected();
    });
}

void frmScheduleTemplates::recolourSelected()
{
    QString total;
    for (int i = 0; i < lstSchedule->topLevelItemCount(); ++i)
        if (keyOf(lstSchedule->topLevelItem(i)) == u"R")
            total = lstSchedule->topLevelItem(i)->text(1);
    const std::optional<double> share = readShare(total);
    const QColor c = !share || *share == 0 ? Black : *share == 1 ? Blue : Red;
    for (int i = 0; i < lstParagraphs->topLevelItemCount(); ++i)
        if (lstParagraphs->topLevelItem(i)->isSelected())
            paint(lstParagraphs->topLevelItem(i), c);
}

void frmScheduleTemplates::lstSchedule_ItemClick()
{
    QTreeWidgetItem* item = lstSchedule->currentItem();
    const QString key = keyOf(item);
    if (key.startsWith(u'S')) {
        txtDay->setText(item->text(0).left(2));
        const int id = key.mid(1).toInt();
        for (const TemplateRow& r : templateRows_)
            if (r.id == id)
                txtMonth->setText(QStringLiteral("%1").arg(r.date.toDate().month(), 2, 10, QChar(u'0')));
        txtPercent->setText(item->text(1));
    } else if (key == u"D") {
        txtPercent->setText(item->text(1));
    }
}

void frmScheduleTemplates::lstSchedule_KeyDown(int key)
{
    errortrap::Procedure proc(Module, "Private Sub lstSchedule_KeyDown");
    proc.run([&] {
        if (key != Qt::Key_Delete || !templateChosen())
            return;
        QTreeWidgetItem* item = lstSchedule->currentItem();
        if (!keyOf(item).startsWith(u'S'))
            return;
        if (ui::msgBox(DeleteQuestion, ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
        const int id = keyOf(item).mid(1).toInt();
        std::optional<JetDate> date;
        for (const TemplateRow& r : templateRows_)
            if (r.id == id)
                date = r.date;
        if (!date)
            return;
        if (!proc.step(10, [&] {
                deleteTemplateItem(*app_.dataConnection, templateId(), outlayFlag, selectedPars(), *date);
            }))
            return;
        RefreshRec();
        lstParagraphs_ItemClick();
        recolourSelected();
    });
}

void frmScheduleTemplates::runMenu(const QString& which)
{
    errortrap::Procedure proc(Module, "Public Sub runMenu");
    proc.run([&] {
        if (which == u"remove") {
            lstSchedule_KeyDown(Qt::Key_Delete);
        } else if (which == u"generate") {
            if (!templateChosen()) {
                ui::msgBox(ChooseTemplate);
                cboTemplate->setFocus(Qt::OtherFocusReason);
                return;
            }
            QPointer<frmGenerateSchedule> dialog = new frmGenerateSchedule(*this, this);
            dialog->exec();
            delete dialog.data();
        }
    });
}

void frmScheduleTemplates::popupMenu(const QPoint& globalPos)
{
    errortrap::Procedure proc(Module, "Private Sub lstSchedule_MouseUp");
    proc.run([&] {
        QTreeWidgetItem* item = lstSchedule->currentItem();
        if (!item || !item->isSelected())
            return;
        frmFakeMenuForm* holder = frmFakeMenuForm::held();
        if (!holder)
            return;
        if (QAction* remove = holder->item(QStringLiteral("mnu_remove")))
            remove->setVisible(keyOf(item).startsWith(u'S'));
        holder->refresh();
        proc.step(10, [&] { holder->popup(QStringLiteral("mnu_schedule"), globalPos); });
    });
}

bool frmScheduleTemplates::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == lstSchedule && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            lstSchedule_KeyDown(key);
            return true;
        }
    }
    if (watched == lstSchedule->viewport() && type == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton) {
            if (QTreeWidgetItem* item = lstSchedule->itemAt(m->position().toPoint())) {
                lstSchedule->setCurrentItem(item);
                item->setSelected(true);
            }
            popupMenu(m->globalPosition().toPoint());
            return true;
        }
    }
    if (type == QEvent::FocusOut && !checking_ && (watched == txtDay || watched == txtMonth || watched == txtPercent) &&
        dialogs::checksOnLeaving(static_cast<QWidget*>(watched), event)) {
        checking_ = true;
        watched == txtDay ? txtDay_LostFocus() : watched == txtMonth ? txtMonth_LostFocus() : txtPercent_LostFocus();
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// A panel that shows nothing, for a window opened without the main window's.
class SilentPanel final : public WaitPanel {
public:
    void setMode(const QString&) override {}
    void setText(const QString& text) override { text_ = text; }
    void show() override { loaded_ = true; }
    void unload() override { loaded_ = false; }
    bool isLoaded() const override { return loaded_; }
    QString text() const override { return text_; }

private:
    QString text_;
    bool loaded_ = false;
};

}  // namespace

void frmScheduleTemplates::cmdSuggest_Click()
{
    if (!templateChosen()) {
        ui::msgBox(ChooseTemplate);
        cboTemplate->setFocus();
        return;
    }
    Suggest();
}

void frmScheduleTemplates::Suggest()
{
    errortrap::Procedure proc(Module, "Private Sub Suggest");
    proc.run([&] {
        if (ui::msgBox(SuggestQuestion, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        ui::BusyPointer busy;
        SilentPanel silent;
        WaitPanel& panel = panel_ ? *panel_ : static_cast<WaitPanel&>(silent);
        const std::int32_t templ = templateId();
        // The execution is read first and the template's side replaced only from what was read,
        // in one transaction: a fill that ends on one of its messages leaves the template whole.
        db::Connection work;
        bool filled = false;
        std::vector<schedules::SuggestedRow> rows;
        proc.step(10, [&] { work.open(app_.dataConnectionString); });
        proc.step(20, [&] { filled = modAccountingBase::createTempTable(app_, panel, work, outlayFlag, false); });
        if (filled) {
            proc.step(30, [&] {
                panel.setText(QStringLiteral("Program analizuje dane księgowe...\r\nMoże to potrwać kilka minut."));
                panel.show();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                rows = schedules::suggestTemplate(work, app_.sessionId, outlayFlag);
            });
            proc.step(40, [&] { schedules::replaceTemplateSide(*app_.dataConnection, templ, outlayFlag, rows); });
        }
        proc.step(50, [&] {
            if (work.isOpen())
                work.execute(QStringLiteral("DELETE FROM TempSpent WHERE sp_sessionId = ?"), {app_.sessionId});
        });
        work.closeIfOpen();
        proc.step(60, [&] { RefreshRec(); });
        proc.step(70, [&] { ColorPar(); });
        panel.unload();
    });
}
