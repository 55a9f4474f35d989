#include "../platform/report/ReportFixture.h"
#include "support/TestEnv.h"

#include "platform/report/Report.h"
#include "platform/ui/Ui.h"
#include "reporting/frmPreview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using namespace reporttest;

// Two pages of a small plan: dział lines with sums, paragraph lines, a grand total.
std::shared_ptr<report::Report> samplePlan(int rows = 60)
{
    auto r = std::make_shared<report::Report>();
    std::vector<Row> data;
    for (int i = 0; i < rows; ++i)
        data.push_back({i < rows / 2 ? QStringLiteral("010") : QStringLiteral("600"), {}, zl("1234.5") * (i + 1), true,
                        QStringLiteral("Paragraf %1 – opłaty <za> \"wodę\" & ścieki").arg(i + 1)});
    feed(*r, data);
    const QString fmt = QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00");
    auto& fun = r->addGroup(QStringLiteral("hdrFunction"), QStringLiteral("dzial"), QStringLiteral("ft"), 400);
    fun.addTextBox(QStringLiteral("txtDzial"), 0, 0, 800, 400, QStringLiteral("dzial")).font.bold = true;
    auto& sum = fun.addTextBox(QStringLiteral("txtSum"), 6000, 0, 2000, 400, QStringLiteral("kwota"));
    sum.summary = report::Summary::GroupSum;
    sum.outputFormat = fmt;
    sum.alignment = report::Align::Right;
    sum.font.bold = true;
    auto& det = r->detail();
    det.height = 300;
    det.addTextBox(QStringLiteral("txtOpis"), 800, 0, 5200, 300, QStringLiteral("opis"));
    auto& kw = det.addTextBox(QStringLiteral("txtKwota"), 6000, 0, 2000, 300, QStringLiteral("kwota"));
    kw.outputFormat = fmt;
    kw.alignment = report::Align::Right;
    auto& foot = r->reportFooter();
    foot.height = 400;
    foot.addLabel(QStringLiteral("lblRazem"), QStringLiteral("Razem"), 800, 0, 5200, 400);
    auto& all = foot.addTextBox(QStringLiteral("txtAll"), 6000, 0, 2000, 400, QStringLiteral("kwota"));
    all.summary = report::Summary::GrandTotal;
    all.outputFormat = fmt;
    all.alignment = report::Align::Right;
    r->pageFooter().height = 300;
    r->pageFooter().addTextBox(QStringLiteral("fldPage"), 0, 0, 1000, 300).summary = report::Summary::PageNumber;
    return r;
}

struct PreviewTest : ::testing::Test {
    TestEnv env;
    ui::ScriptedService script;
    ui::ScopedService scoped{script};
    std::unique_ptr<frmPreview> form = std::make_unique<frmPreview>();

    void click(int id)
    {
        for (int i = 0; i < form->ARViewer->toolCount(); ++i)
            if (form->ARViewer->tool(i).id == id) {
                form->ARViewer->toolbar()->actions().at(i)->trigger();
                return;
            }
        FAIL() << "no tool " << id;
    }
    QString exportTo(int id, const QString& name)
    {
        const QString path = env.path(name);
        script.files = {path};
        click(id);
        return path;
    }
    QString convert(const QString& file, const QString& to)
    {
        const QString out = env.path(QStringLiteral("lo"));
        QDir().mkpath(out);
        run(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + env.path(QStringLiteral("profile")),
                                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), to,
                                        QStringLiteral("--outdir"), out, file});
        QFile f(out + u'/' + QFileInfo(file).completeBaseName() + u'.' + to.section(u':', 0, 0));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(PreviewTest, ToolbarInPolishWithTheExportToolsAndCloseAt24)
{
    report::Viewer& v = *form->ARViewer;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Podgląd raportu"));
    EXPECT_EQ(v.interfaceText(1), QStringLiteral("Szerokość strony"));
    EXPECT_EQ(v.interfaceText(2), QStringLiteral("Cała strona"));
    ASSERT_EQ(v.toolCount(), 25);
    const struct {
        int at;
        const char* caption;
        const char* tooltip;
        bool visible;
        int id;
    } expected[] = {
        {0, "", "Tabela Zawartości", true, report::Viewer::ContentsTool},
        {2, "PDF", "Eksportuje Raport Do Formatu Portable Document Format (PDF)", true, 10000},
        {3, "XLS", "Eksportuje Raport Do Formatu Excela (XLS)", true, 10001},
        {4, "RTF", "Eksportuje Raport Do Formatu Rich Text Format (RTF)", true, 10003},
        {5, "HTML", "Eksportuje Raport Do Formatu Strony WWW - HyperText Markup Language (HTML)", true, 10002},
        {6, "Drukuj", "Drukuj Raport", true, report::Viewer::PrintTool},
        {8, "", "Kopiuj", true, report::Viewer::CopyTool},
        {9, "", "Find", false, report::Viewer::FindTool},
        {11, "", "Jedna Strona", false, report::Viewer::SinglePageTool},
        {12, "", "Kilka Stron", false, report::Viewer::MultiplePagesTool},
        {14, "", "Powiększenie", true, report::Viewer::ZoomOutTool},
        {15, "", "Pomniejszenie", true, report::Viewer::ZoomInTool},
        {16, "", "Powiększenie", true, report::Viewer::ZoomTool},
        {18, "", "Poprzednia Strona", true, report::Viewer::PreviousPageTool},
        {19, "", "Następna Strona", true, report::Viewer::NextPageTool},
        {20, "", "Strona", true, report::Viewer::PageTool},
        {22, "", "Move Backward", false, report::Viewer::BackTool},
        {23, "", "Move Forward", false, report::Viewer::ForwardTool},
        {24, "Zamknij", "Zamyka podgląd raportu", true, 10004},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.at);
        const report::Tool& t = v.tool(e.at);
        EXPECT_EQ(t.caption, QString::fromUtf8(e.caption));
        EXPECT_EQ(t.tooltip, QString::fromUtf8(e.tooltip));
        EXPECT_EQ(t.visible, e.visible);
        EXPECT_EQ(t.id, e.id);
        EXPECT_EQ(v.toolbar()->actions().at(e.at)->toolTip(), t.tooltip);
        EXPECT_EQ(v.toolbar()->actions().at(e.at)->isVisible(), e.visible);
    }
    // The separators: the inserted one, and the two beside the multiple-pages tool hidden.
    EXPECT_EQ(v.tool(1).style, 2);
    EXPECT_TRUE(v.tool(1).visible);
    EXPECT_FALSE(v.tool(10).visible);
    EXPECT_FALSE(v.tool(13).visible);
}

TEST_F(PreviewTest, ExportsToPdfWithItsFilterAndSaysSo)
{
    form->ARViewer->setReportSource(samplePlan());
    const QString path = exportTo(frmPreview::PdfTool, QStringLiteral("plan.pdf"));
    ASSERT_EQ(script.fileDialogs.size(), 1u);
    EXPECT_EQ(script.fileDialogs[0].kind, ui::FileDialog::Kind::Save);
    EXPECT_EQ(script.fileDialogs[0].filter, QStringLiteral("Portable Document Format (*.pdf)"));
    EXPECT_EQ(script.fileDialogs[0].defaultSuffix, QStringLiteral("pdf"));
    EXPECT_TRUE(script.fileDialogs[0].fileName.isEmpty());
    EXPECT_EQ(script.lastText(), QStringLiteral("Eksport do pliku: ") + path + QStringLiteral(" zakończony pomyślnie."));
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Paragraf 7 – opłaty <za> \"wodę\" & ścieki"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 685 092,50")));  // 600 line sum
    EXPECT_TRUE(text.contains(QStringLiteral("2 259 135,00")));  // grand total
    EXPECT_EQ(text.count(u'\f'), int(form->ARViewer->pages().pages.size()));
}

TEST_F(PreviewTest, CancelWritesNothingAndShowsNothing)
{
    form->ARViewer->setReportSource(samplePlan());
    for (int id : {10000, 10001, 10002, 10003}) {
        script.files = {QString()};
        click(id);
    }
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::Files).size(), 0);
    ASSERT_EQ(script.fileDialogs.size(), 4u);
    EXPECT_EQ(script.fileDialogs[1].filter, QStringLiteral("Plik formatu Excel (*.xlsx)"));
    EXPECT_EQ(script.fileDialogs[1].defaultSuffix, QStringLiteral("xlsx"));
    EXPECT_EQ(script.fileDialogs[2].filter, QStringLiteral("Plik formatu HTML (*.htm *.html)"));
    EXPECT_TRUE(script.fileDialogs[2].defaultSuffix.isEmpty());
    EXPECT_EQ(script.fileDialogs[3].filter, QStringLiteral("Plik formatu RTF (*.rtf)"));
    EXPECT_TRUE(script.fileDialogs[3].defaultSuffix.isEmpty());
}

TEST_F(PreviewTest, AnExportIntoAMissingFolderFailsAndLeavesNoFile)
{
    form->ARViewer->setReportSource(samplePlan());
    for (int id : {10000, 10001, 10002, 10003}) {
        SCOPED_TRACE(id);
        const QString path = env.path(QStringLiteral("brak/raport.plik"));
        script.files = {path};
        click(id);
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("Wystąpił błąd podczas eksportu.\r\n75\r\n")))
            << script.lastText().toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_FALSE(QDir(env.path(QStringLiteral("brak"))).exists());
}

TEST_F(PreviewTest, HtmlIsOneUtf8FileWithABlockPerPageAndEscapedText)
{
    form->ARViewer->setReportSource(samplePlan());
    const QString path = exportTo(frmPreview::HtmlTool, QStringLiteral("plan.html"));
    EXPECT_EQ(script.lastText(), QStringLiteral("Eksport do pliku: ") + path + QStringLiteral(" zakończony pomyślnie."));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"page\"")), int(form->ARViewer->pages().pages.size()));
    EXPECT_TRUE(html.contains(QStringLiteral("Paragraf 7 – opłaty &lt;za&gt; &quot;wodę&quot; &amp; ścieki")));
    EXPECT_FALSE(html.contains(QStringLiteral("<za>")));
    EXPECT_TRUE(html.contains(QStringLiteral("text-align:right;\">1 685 092,50</div>")));
}

TEST_F(PreviewTest, SpreadsheetAndRtfReadBackInLibreOffice)
{
    form->ARViewer->setReportSource(samplePlan(4));
    const QString xls = exportTo(frmPreview::XlsTool, QStringLiteral("plan.xlsx"));
    EXPECT_EQ(script.lastText(), QStringLiteral("Eksport do pliku: ") + xls + QStringLiteral(" zakończony pomyślnie."));
    const QString csv = convert(xls, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"));
    // A row per line, a column between every two box edges (the description's box spans two,
    // split where the page number's box ends), amounts as numbers shown in their format.
    const QStringList lines = csv.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 7) << csv.toStdString();
    // LibreOffice shows the amounts' format in its own (English) locale.
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("010,,,\"3,703.50\"")) << csv.toStdString();
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral(",\"Paragraf 1 – opłaty <za> \"\"wodę\"\" & ścieki\",,\"1,234.50\""));
    const QString raw = convert(xls, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"));
    EXPECT_TRUE(raw.contains(QStringLiteral("3703.5"))) << raw.toStdString();

    const QString rtfPath = exportTo(frmPreview::RtfTool, QStringLiteral("plan.rtf"));
    QFile f(rtfPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));
    const QString text = convert(rtfPath, QStringLiteral("txt:Text (encoded):UTF8"));
    EXPECT_TRUE(text.contains(QStringLiteral("Paragraf 2 – opłaty <za> \"wodę\" & ścieki"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Razem")));
}

// A table as a treasurer prints it: bold shaded captions in bordered cells, amounts, and a
// page footer numbered from 5 by its handler, the one before layout or the one before printing.
std::shared_ptr<report::Report> gridFromPage5(bool beforeLayout = false)
{
    auto r = std::make_shared<report::Report>();
    feed(*r, {{"801", {}, zl("1234.5"), true, QStringLiteral("Oświata i wychowanie")}});
    auto& captions = r->reportHeader();
    captions.height = 345;
    for (auto [name, text, left] : {std::tuple{"lblDzial", "Dział", 0}, {"lblOpis", "Treść", 800}, {"lblKwota", "Kwota", 4800}}) {
        auto& c = captions.addLabel(QString::fromLatin1(name), QString::fromUtf8(text), left, 0, left == 800 ? 4000 : 800 + 400 * (left > 0), 345);
        c.border = true;
        c.font.bold = true;
        c.applyStyle(c.font, 0, 0xD0D0D0);
    }
    auto& det = r->detail();
    det.height = 300;
    det.addTextBox(QStringLiteral("txtDzial"), 0, 0, 800, 300, QStringLiteral("dzial")).border = true;
    det.addTextBox(QStringLiteral("txtOpis"), 800, 0, 4000, 300, QStringLiteral("opis")).border = true;
    auto& kw = det.addTextBox(QStringLiteral("txtKwota"), 4800, 0, 1200, 300, QStringLiteral("kwota"));
    kw.border = true;
    kw.alignment = report::Align::Right;
    kw.outputFormat = QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00");
    auto& pf = r->pageFooter();
    pf.height = 300;
    pf.addLabel(QStringLiteral("lblPage"), QStringLiteral("Strona:"), 0, 0, 800, 300);
    pf.addTextBox(QStringLiteral("fldPage"), 800, 0, 800, 300).summary = report::Summary::PageNumber;
    auto from5 = [](report::Section& s) {
        auto& page = s[QStringLiteral("fldPage")];
        page.text = QString::number(page.text.toLongLong() + 5 - 1);
    };
    (beforeLayout ? pf.format : pf.beforePrint) = from5;
    return r;
}

TEST_F(PreviewTest, ThePageNumberAHandlerWroteBeforeLayoutIsWhatTheSheetHolds)
{
    form->ARViewer->setReportSource(gridFromPage5(true));
    EXPECT_TRUE(pdfText(exportTo(frmPreview::PdfTool, QStringLiteral("strona.pdf"))).contains(QStringLiteral("Strona:   5")));
    const QString csv = convert(exportTo(frmPreview::XlsTool, QStringLiteral("strona.xlsx")),
                                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"));
    EXPECT_EQ(csv.split(u'\n', Qt::SkipEmptyParts).value(2).trimmed(), QStringLiteral("Strona:,5,,")) << csv.toStdString();
}

TEST_F(PreviewTest, TheSpreadsheetAndTheRtfCarryWhatIsPrinted)
{
    form->ARViewer->setReportSource(gridFromPage5());
    const QString xlsx = exportTo(frmPreview::XlsTool, QStringLiteral("siatka.xlsx"));
    // Cell by cell, numbers as numbers (unformatted), the page number as the page shows it.
    const QString csv = convert(xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"));
    const QStringList rows = csv.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << csv.toStdString();
    EXPECT_EQ(rows[0].trimmed(), QStringLiteral("Dział,Treść,,Kwota"));
    EXPECT_EQ(rows[1].trimmed(), QStringLiteral("801,Oświata i wychowanie,,1234.5"));
    EXPECT_EQ(rows[2].trimmed(), QStringLiteral("Strona:,5,,"));
    // Bold, shading and borders as LibreOffice reads them.
    const QString flat = convert(xlsx, QStringLiteral("fods"));
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:font-weight=\"bold\""))) << flat.left(4000).toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:background-color=\"#d0d0d0\"")));
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:border")));

    const QString rtf = exportTo(frmPreview::RtfTool, QStringLiteral("siatka.rtf"));
    const QString document = convert(rtf, QStringLiteral("fodt"));
    EXPECT_TRUE(document.contains(QStringLiteral("<table:table-cell"))) << document.left(4000).toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("fo:border")));
    EXPECT_TRUE(document.contains(QStringLiteral("fo:background-color=\"#d0d0d0\"")));
    const QString text = convert(rtf, QStringLiteral("txt:Text (encoded):UTF8"));
    for (const char* t : {"Oświata i wychowanie", "1 234,50", "Strona:", "5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

TEST_F(PreviewTest, ARtfHasAPageBreakBetweenPages)
{
    form->ARViewer->setReportSource(samplePlan(80));
    const int pages = int(form->ARViewer->pages().pages.size());
    ASSERT_GE(pages, 2);
    const QString path = exportTo(frmPreview::RtfTool, QStringLiteral("dlugi.rtf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_EQ(rtf.count("\\page\n"), pages - 1);
    EXPECT_TRUE(rtf.contains("Paragraf 80 \\u8211?"));
    EXPECT_TRUE(rtf.contains("op\\u322?aty"));
}

TEST_F(PreviewTest, CtrlPAlonePrints)
{
    form->ARViewer->setReportSource(samplePlan());
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(form.get(), Qt::Key_P);
    EXPECT_EQ(script.printDialogs, 0);
    const QString printed = env.path(QStringLiteral("druk.pdf"));
    script.printFiles = {printed};
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(script.printDialogs, 1);
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Paragraf 1 – opłaty")));
    // A cancelled print dialog prints nothing.
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(script.printDialogs, 2);
}

TEST_F(PreviewTest, PageToolsMoveThroughThePagesAndZoomChoicesFitThePage)
{
    form->ARViewer->setReportSource(samplePlan(120));
    const int pages = int(form->ARViewer->pages().pages.size());
    ASSERT_GE(pages, 3);
    click(report::Viewer::NextPageTool);
    click(report::Viewer::NextPageTool);
    EXPECT_EQ(form->ARViewer->currentPage(), 2);
    click(report::Viewer::PreviousPageTool);
    EXPECT_EQ(form->ARViewer->currentPage(), 1);
    for (int i = 0; i < pages + 2; ++i)
        click(report::Viewer::NextPageTool);
    EXPECT_EQ(form->ARViewer->currentPage(), pages - 1);
    const double before = form->ARViewer->zoom();
    click(report::Viewer::ZoomInTool);
    EXPECT_GT(form->ARViewer->zoom(), before);
    click(report::Viewer::ZoomOutTool);
    click(report::Viewer::ZoomOutTool);
    EXPECT_LT(form->ARViewer->zoom(), before);
}

TEST_F(PreviewTest, TheZoomBoxShowsTheZoomReachedByPlusAndMinus)
{
    form->ARViewer->setReportSource(samplePlan());
    QComboBox* box = form->ARViewer->zoomBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentText(), QStringLiteral("100%"));
    // Each step, and what the box reads after it.
    const struct {
        int tool;  // 0: the box's entry below instead
        const char* entry;
        const char* shown;
    } steps[] = {
        {report::Viewer::ZoomInTool, nullptr, "125%"},
        {report::Viewer::ZoomInTool, nullptr, "156%"},
        {report::Viewer::ZoomOutTool, nullptr, "125%"},
        {report::Viewer::ZoomOutTool, nullptr, "100%"},
        {report::Viewer::ZoomOutTool, nullptr, "80%"},
        {0, "80%", "80%"},  // the entry that only shows it changes nothing
        {0, "Szerokość strony", "Szerokość strony"},
        {0, "200%", "200%"},
        {report::Viewer::ZoomOutTool, nullptr, "160%"},
        {0, "75%", "75%"},
        {report::Viewer::ZoomInTool, nullptr, "94%"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        const double before = form->ARViewer->zoom();
        if (step.tool) {
            click(step.tool);
        } else {
            const int at = box->findText(QString::fromUtf8(step.entry));
            ASSERT_GE(at, 0) << step.entry;
            box->setCurrentIndex(at);
            emit box->activated(at);
        }
        EXPECT_EQ(box->currentText(), QString::fromUtf8(step.shown));
        if (QString::fromUtf8(step.shown).endsWith(u'%'))
            EXPECT_EQ(std::lround(form->ARViewer->zoom() * 100), QString::fromUtf8(step.shown).chopped(1).toInt());
        if (step.tool == report::Viewer::ZoomInTool)
            EXPECT_GT(form->ARViewer->zoom(), before);
    }
}

TEST_F(PreviewTest, AFailingReportSaysWhyAndKeepsItsPages)
{
    auto r = samplePlan();
    r->detail().format = [r](report::Section&) {
        if (r->rowIndex() == 45)
            throw std::runtime_error("no such table: brak");
    };
    form->ARViewer->setReportSource(r);
    EXPECT_EQ(script.lastText(), QStringLiteral("Wystąpił błąd podczas generowania raportu.\r\nno such table: brak"));
    EXPECT_FALSE(form->ARViewer->pages().pages.empty());
}

TEST_F(PreviewTest, TheCloseToolClosesOnlyItsOwnWindow)
{
    auto* first = frmPreview::open(nullptr);
    auto* second = frmPreview::open(nullptr);
    EXPECT_NE(first, second);
    first->showForm();
    second->showForm();
    QPointer<frmPreview> watch(first);
    first->ARViewer->setReportSource(samplePlan(2));
    for (int i = 0; i < first->ARViewer->toolCount(); ++i)
        if (first->ARViewer->tool(i).id == frmPreview::CloseTool)
            first->ARViewer->toolbar()->actions().at(i)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(second->isVisible());
    delete second;
}

TEST_F(PreviewTest, ContentsEntriesMakeATreeThatJumpsToThePage)
{
    auto r = samplePlan(120);
    r->section(QStringLiteral("hdrFunction"))->format = [r](report::Section& s) {
        r->addTocEntry(QStringLiteral("Plan\\") + s[QStringLiteral("txtDzial")].text);
    };
    form->ARViewer->setReportSource(r);
    form->ARViewer->setInterfaceText(0, QStringLiteral("Działy"));
    QTreeWidget* tree = form->ARViewer->contents();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Działy"));
    QTreeWidgetItem* plan = tree->topLevelItem(0);
    ASSERT_EQ(plan->childCount(), 2);
    EXPECT_EQ(plan->child(1)->text(0), QStringLiteral("600"));
    emit tree->itemClicked(plan->child(1), 0);
    EXPECT_EQ(form->ARViewer->currentPage(), r->pages().toc[1].page);
    EXPECT_GT(form->ARViewer->currentPage(), 0);
}

}  // namespace
