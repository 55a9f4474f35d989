/*
 * Checks the plan of revenues and disbursements from its options window to the printed figures.
 * Most tests set a state date, let the window build a report and read the result back as text
 * lines from an exported PDF, so that layout, number format and sums are checked together. Others
 * go through the viewer, the formats dialog and the templates dialog that the window opens. The
 * clock is held at one day throughout, because the window takes its initial date from it. The last
 * test reaches the same window through the main window's command.
 */
#include "RevenuesFixture.h"

#include "../platform/report/ReportFixture.h"

#include "platform/clock/Clock.h"
#include "platform/report/Export.h"
#include "reporting/UserFormats.h"
#include "reporting/frmFormats.h"
#include "reporting/frmPreview.h"
#include "reporting/frmRptHeadTemplate.h"
#include "revenues/frmReportsP.h"
#include "revenues/rptPrzychRozch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>

namespace {

class ReportsPTest : public RevenuesFixture {
protected:
    // The base fixture is set up first and torn down last, with the clock fixed in between.
    void SetUp() override
    {
        RevenuesFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2005, 3, 30), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The fixed time is shared by the whole process, so it has to be released here or later
        // tests would run on the same day.
        Clock::reset();
        RevenuesFixture::TearDown();
    }

    frmReportsP* openOptions() { return frmReportsP::showForm(app, mdi); }

    // The report's lines as pdftotext reads them from its PDF, blanks squeezed.
    QStringList pdfLines(const report::PageCollection& pages, const QString& name = QStringLiteral("plan.pdf"))
    {
        const QString path = env.path(name);
        const report::ExportStatus status = report::exportPdf(pages, path);
        EXPECT_TRUE(status.ok) << status.description.toStdString();
        return linesOf(reporttest::pdfText(path));
    }
    // Drops empty lines and reduces each run of white space to one blank, so the expected lines do
    // not depend on the column gaps in the PDF text.
    static QStringList linesOf(const QString& text)
    {
        QStringList out;
        for (const QString& line : text.split(u'\n'))
            if (!line.simplified().isEmpty())
                out << line.simplified();
        return out;
    }
    // Builds a new report on every call, since the report takes over the options when it is made.
    // The date goes into the file name, for example plan-2005-03-30.pdf.
    QStringList planAt(frmReportsP* options, QDate date)
    {
        options->dtpToDate->setDate(date);
        std::shared_ptr<rptPrzychRozch> r = options->makeReport();
        return pdfLines(r->run(), QStringLiteral("plan-%1.pdf").arg(date.toString(Qt::ISODate)));
    }
    // The options window is a subwindow too; the cast leaves it out and keeps the viewers.
    std::vector<frmPreview*> previews()
    {
        std::vector<frmPreview*> out;
        for (QMdiSubWindow* sub : mdi->subWindowList())
            if (auto* p = qobject_cast<frmPreview*>(sub->widget()))
                out.push_back(p);
        return out;
    }
};

TEST_F(ReportsPTest, TheOptionsWindowOffersTheDateTheFormatsTitleAndHeader)
{
    frmReportsP* f = openOptions();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Raporty"));
    QStringList frames;
    for (QGroupBox* g : f->findChildren<QGroupBox*>())
        frames << g->title();
    EXPECT_EQ(frames, (QStringList{"Opcje raportu o przychodach i rozchodach", "Opcje"}));
    EXPECT_EQ(f->opt0->text(), QStringLiteral("Układ na dany dzień"));
    EXPECT_TRUE(f->opt0->isChecked());
    EXPECT_EQ(f->dtpToDate->date(), QDate(2005, 3, 30));
    ASSERT_EQ(f->cmbFormat->count(), 2);
    EXPECT_EQ(f->cmbFormat->itemText(0), QStringLiteral("Bez groszy"));
    EXPECT_EQ(f->cmbFormat->itemText(1), QStringLiteral("Standardowy"));
    // The default is found by what it is, not by position: it stands second in the list and is
    // selected all the same.
    EXPECT_EQ(f->cmbFormat->currentText(), QStringLiteral("Standardowy"));
    EXPECT_EQ(f->cmdPreview->text(), QStringLiteral("&Podgląd raportu"));
    EXPECT_EQ(f->c->text(), QStringLiteral("&Zamknij"));
    EXPECT_EQ(f->cmdFormats->text(), QStringLiteral("..."));
    EXPECT_EQ(f->cmdTemplates->text(), QStringLiteral("..."));
    EXPECT_TRUE(errors.empty());
}

// The dates are the day before the first resolution, the day of B and C, and the day after it, so
// each side of the date limit is tested.
TEST_F(ReportsPTest, ThePlanAtThreeDatesSumsEachParagraphUpToTheStateDatesDay)
{
    frmReportsP* f = openOptions();
    f->txtTitle->setText(QStringLiteral("Plan przychodów i rozchodów"));
    f->txtHead->setPlainText(QStringLiteral("Załącznik nr 3"));

    // Before the first resolution: no groups, a balance of 0.
    const QStringList before = planAt(f, QDate(2005, 1, 9));
    // Groups without paragraphs are not printed at all, but the balance line is. The title and the
    // header text stand at the same height and so come out as one line.
    EXPECT_EQ(before, (QStringList{"Plan przychodów i rozchodów Załącznik nr 3", "Saldo 0,00"})) << before.join('\n').toStdString();

    // On B's day: B, and C of the same day in the afternoon; D and the other budget not.
    const QStringList onDay = planAt(f, QDate(2005, 3, 30));
    // The group sum is 1 205,00 + 50,25 = 1 255,25 and the balance is revenues minus
    // disbursements, 1 255,25 - 400,00 = 855,25. C counts in spite of its afternoon hour, because
    // whole days are compared.
    EXPECT_EQ(onDay, (QStringList{"Plan przychodów i rozchodów Załącznik nr 3", "Przychód 1 255,25",
                                  "952 Przychody z kredytów 1 205,00", "955 Wolne środki 50,25", "Rozchód 400,00",
                                  "992 Spłaty kredytów 400,00", "Saldo 855,25"}))
        << onDay.join('\n').toStdString();

    // The day after: D too.
    const QStringList after = planAt(f, QDate(2005, 3, 31));
    // D adds 999,00 to 952, so the group becomes 2 254,25 and the balance 2 254,25 - 400,00 = 1
    // 854,25.
    EXPECT_TRUE(after.contains(QStringLiteral("952 Przychody z kredytów 2 204,00"))) << after.join('\n').toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Przychód 2 254,25")));
    EXPECT_EQ(after.back(), QStringLiteral("Saldo 1 854,25"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportsPTest, DisbursementsOnlyPrintTheirGroupAndANegativeBalance)
{
    // The report follows the current budget, so making the new one current keeps the fixture's
    // amounts out of it.
    app.currentBudgetId = addBudget(QStringLiteral("Same rozchody"), 2005);
    const std::int32_t bill = addResolution(app.currentBudgetId, QStringLiteral("1/R"), QDate(2005, 2, 1));
    item(bill, p992, zl(300));
    // The second argument counts hundredths, so this is 12,05 and not 12,50. With 300,00 it makes
    // the 312,05 below.
    item(bill, p963, zl(12, 5));
    frmReportsP* f = openOptions();
    const QStringList lines = planAt(f, QDate(2005, 3, 30));
    EXPECT_EQ(lines, (QStringList{"Rozchód 312,05", "963 Spłaty pożyczek 12,05", "992 Spłaty kredytów 300,00",
                                  "Saldo - 312,05"}))
        << lines.join('\n').toStdString();
    // The lines above show the balance as printed, with a blank after the minus. This checks the
    // computed value itself, which is there after the run.
    std::shared_ptr<rptPrzychRozch> r = f->makeReport();
    r->run();
    EXPECT_EQ(r->balance, -zl(312, 5));
}

// The balance is gathered while the report runs, so showing, exporting and printing it repeatedly
// must not add to it again; a second count would give 1 710,50 instead of 855,25.
TEST_F(ReportsPTest, EachPreviewOpensItsOwnViewerAndPrintsTheSameBalanceAsOften)
{
    frmReportsP* f = openOptions();
    f->dtpToDate->setDate(QDate(2005, 3, 30));
    frmPreview* first = f->cmdPreview_Click();
    frmPreview* second = f->cmdPreview_Click();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(previews().size(), 2u);
    EXPECT_FALSE(f->isHidden());
    // The options window stays open beside the two viewers, which makes three.
    EXPECT_EQ(mdi->subWindowList().size(), 3);
    for (frmPreview* p : {first, second}) {
        auto r = std::dynamic_pointer_cast<rptPrzychRozch>(p->ARViewer->reportSource());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->balance, zl(855, 25));
        ASSERT_EQ(p->ARViewer->pages().pages.size(), 1u);
        EXPECT_NE(reporttest::find(p->ARViewer->pages().pages[0], QStringLiteral("855,25")), nullptr);
    }
    // Exported from the viewer, printed, exported again: one figure.
    for (int i = 0; i < 2; ++i) {
        const QString path = env.path(QStringLiteral("viewer%1.pdf").arg(i));
        // The file name is the prepared answer to the viewer's question and must be set before the
        // tool is triggered.
        ui.files = {path};
        // Tools and toolbar actions share their positions, so the place found by id also gives the
        // action to trigger.
        for (int t = 0; t < first->ARViewer->toolCount(); ++t)
            if (first->ARViewer->tool(t).id == frmPreview::PdfTool)
                first->ARViewer->toolbar()->actions().at(t)->trigger();
        const QStringList lines = linesOf(reporttest::pdfText(path));
        EXPECT_EQ(lines.back(), QStringLiteral("Saldo 855,25")) << i;
        ui.printFiles = {env.path(QStringLiteral("print%1.pdf").arg(i))};
        first->ARViewer->print(true);
        EXPECT_EQ(linesOf(reporttest::pdfText(env.path(QStringLiteral("print%1.pdf").arg(i)))).back(),
                  QStringLiteral("Saldo 855,25"));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportsPTest, AFormatAddedInTheDialogIsListedTheDefaultSelectedAgainAndAppliesToEveryAmount)
{
    frmReportsP* f = openOptions();
    // Moves the selection off the default, so that finding the default selected after the dialog
    // shows it was selected again and not just kept.
    f->cmbFormat->setCurrentIndex(0);
    // Has to be arranged before the click below, which does not return until the modal dialog is
    // closed.
    whenModal<frmFormats>([this](frmFormats* d) {
        // Replaces the dialog's own editing step with a direct save, so no second window needs to
        // be operated. Saving with id 0 adds a format, as the count of 3 confirms.
        d->editFormat = [this](std::int32_t) {
            userformats::saveFormat(data(), 0, QStringLiteral("Złote"),
                                    userformats::storedForm(QStringLiteral("# ##0.00 zł"),
                                                            QStringLiteral("-# ##0.00 zł"), QStringLiteral("0 zł")));
        };
        d->cmdAdd_Click();
        d->close();
    });
    f->cmdFormats_Click();
    ASSERT_EQ(f->cmbFormat->count(), 3);
    // The new format comes first in the list, ahead of the two that were there.
    EXPECT_EQ(f->cmbFormat->itemText(0), QStringLiteral("Złote"));
    EXPECT_EQ(f->cmbFormat->currentText(), QStringLiteral("Standardowy"));

    f->cmbFormat->setCurrentIndex(0);
    // One format has to reach the group sum, the paragraph lines and the balance; a line of each
    // kind is checked.
    const QStringList lines = planAt(f, QDate(2005, 3, 30));
    EXPECT_TRUE(lines.contains(QStringLiteral("Przychód 1 255,25 zł"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("955 Wolne środki 50,25 zł")));
    EXPECT_EQ(lines.back(), QStringLiteral("Saldo 855,25 zł"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportsPTest, TheTemplatesDialogFillsTheTitleAndTheHeaderText)
{
    // With the table emptied first, the first item of the dialog's list is certain to be the
    // template added here.
    data().execute(QStringLiteral("delete from rptTemplates"));
    data().execute(QStringLiteral("insert into rptTemplates (tem_type, tem_text, tem_head) values (1, ?, ?)"),
                   {QStringLiteral("Plan na dzień"), QStringLiteral("Załącznik nr 4\ndo uchwały")});
    frmReportsP* f = openOptions();
    whenModal<frmRptHeadTemplate>([](frmRptHeadTemplate* d) {
        // The handler works on the current item, so one has to be set before selecting.
        d->lstTemplates->setCurrentItem(d->lstTemplates->topLevelItem(0));
        d->cmdSelect_Click();
    });
    f->cmdTemplates_Click();
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Plan na dzień"));
    // The line break of the stored header text must survive the way into the text box.
    EXPECT_EQ(f->txtHead->toPlainText(), QStringLiteral("Załącznik nr 4\ndo uchwały"));
}

}  // namespace

#include "shell/QuietKit.h"
#include "shell/frmMain.h"

namespace {

TEST_F(ReportsPTest, TheMainWindowsCommandClosesEveryWindowAndOpensTheOptionsAndTheListOpensTheEditor)
{
    frmMain main(app, [] { return new QuietKit(false); });
    main.setMenu(true);
    // Here the hook is the program's own, not one set by the test. An empty one would throw when
    // called, so it is asserted first.
    ASSERT_TRUE(bool(app.windows.showPrzych));
    app.windows.showPrzych(billB, dateB, QStringLiteral("12/2005"));
    ASSERT_NE(frmPrzych::instance(main.mdiArea()), nullptr);
    EXPECT_EQ(frmPrzych::instance(main.mdiArea())->windowTitle(),
              QStringLiteral("Edycja przychodów i rozchodów uchwały nr: 12/2005, z dnia: 2005-03-30"));

    // The same name leads to different windows: in the popup of the resolution list it opens the
    // editor, while as a main window command it closes what is open and shows the report options.
    main.runCommand(QStringLiteral("mnu_przych"));
    // Delivers the pending deletion, so that the editor is really gone when it is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmPrzych::instance(main.mdiArea()), nullptr);
    std::vector<frmReportsP*> options;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (auto* o = qobject_cast<frmReportsP*>(sub->widget()))
            options.push_back(o);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0]->windowTitle(), QStringLiteral("Raporty"));

    // Turning the menu off must disable the command as well, not just leave it without effect.
    main.setMenu(false);
    EXPECT_FALSE(main.control(QStringLiteral("mnu_przych"))->isEnabled());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
