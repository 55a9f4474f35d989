#include "ReportFixture.h"
#include "support/SpoiltFiles.h"
#include "support/TestEnv.h"

#include "platform/report/Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>

// The exported files as the office programs open them: what each holds, read back with
// pdftotext and LibreOffice headless.
namespace {

using namespace reporttest;

const QString amountFormat = QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00");
// The sheet as comma separated values, the amounts shown in their format or unformatted.
const QString shownCsv = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true");
const QString rawCsv = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false");
const QString utf8Text = QStringLiteral("txt:Text (encoded):UTF8");

struct ReportExport : ::testing::Test {
    TestEnv env;

    QString exported(report::ExportStatus (*exporter)(const report::PageCollection&, const QString&),
                     const report::PageCollection& pages, const QString& name)
    {
        const QString path = env.path(name);
        const report::ExportStatus status = exporter(pages, path);
        EXPECT_TRUE(status.ok) << status.description.toStdString();
        return path;
    }
    // A file turned by LibreOffice into another format, as text.
    QString convert(const QString& file, const QString& to)
    {
        QFile f(convertWithOffice(file, to, env.path(QStringLiteral("lo"))));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(f.readAll());
    }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
};

TEST_F(ReportExport, PdfHtmlAndRtfHoldEveryPageAndTheTextAsPrinted)
{
    auto r = samplePlan();
    const auto& pages = r->run();
    const int count = int(pages.pages.size());
    ASSERT_GE(count, 2);

    const QString pdf = pdfText(exported(&report::exportPdf, pages, QStringLiteral("plan.pdf")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Paragraf 7 – opłaty <za> \"wodę\" & ścieki"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("1 685 092,50")));  // 600 line sum
    EXPECT_TRUE(pdf.contains(QStringLiteral("2 259 135,00")));  // grand total
    EXPECT_EQ(pdf.count(u'\f'), count);

    // One UTF-8 file, a block per page, every text escaped.
    const QString html = QString::fromUtf8(contents(exported(&report::exportHtml, pages, QStringLiteral("plan.html"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"page\"")), count);
    EXPECT_TRUE(html.contains(QStringLiteral("Paragraf 7 – opłaty &lt;za&gt; &quot;wodę&quot; &amp; ścieki")));
    EXPECT_FALSE(html.contains(QStringLiteral("<za>")));
    EXPECT_TRUE(html.contains(QStringLiteral("text-align:right;\">1 685 092,50</div>")));

    // A page break between pages, texts beyond ASCII as \uN.
    const QByteArray rtf = contents(exported(&report::exportRtf, pages, QStringLiteral("plan.rtf")));
    EXPECT_EQ(rtf.count("\\page\n"), count - 1);
    EXPECT_TRUE(rtf.contains("Paragraf 60 \\u8211?"));
    EXPECT_TRUE(rtf.contains("op\\u322?aty"));
}

TEST_F(ReportExport, SpreadsheetAndRtfReadBackInLibreOffice)
{
    auto r = samplePlan(4);
    const QString xls = exported(&report::exportXls, r->run(), QStringLiteral("plan.xlsx"));
    const QString csv = convert(xls, shownCsv);
    // A row per line, a column between every two box edges (the description's box spans two,
    // split where the page number's box ends), amounts as numbers shown in their format.
    const QStringList lines = csv.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 7) << csv.toStdString();
    // LibreOffice shows the amounts' format in its own (English) locale.
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("010,,,\"3,703.50\"")) << csv.toStdString();
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral(",\"Paragraf 1 – opłaty <za> \"\"wodę\"\" & ścieki\",,\"1,234.50\""));
    const QString raw = convert(xls, rawCsv);
    EXPECT_TRUE(raw.contains(QStringLiteral("3703.5"))) << raw.toStdString();

    const QString rtfPath = exported(&report::exportRtf, r->run(), QStringLiteral("plan.rtf"));
    const QByteArray rtf = contents(rtfPath);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));
    const QString text = convert(rtfPath, utf8Text);
    EXPECT_TRUE(text.contains(QStringLiteral("Paragraf 2 – opłaty <za> \"wodę\" & ścieki"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Razem")));
}

// The detail as lines of a table: the dział, its name and its amount in bordered cells.
void borderedLines(report::Report& r, int dzialWidth, int opisWidth, int kwotaWidth)
{
    auto& det = r.detail();
    det.height = 300;
    det.addTextBox(QStringLiteral("txtDzial"), 0, 0, dzialWidth, 300, QStringLiteral("dzial")).border = true;
    det.addTextBox(QStringLiteral("txtOpis"), dzialWidth, 0, opisWidth, 300, QStringLiteral("opis")).border = true;
    auto& kw = det.addTextBox(QStringLiteral("txtKwota"), dzialWidth + opisWidth, 0, kwotaWidth, 300, QStringLiteral("kwota"));
    kw.border = true;
    kw.alignment = report::Align::Right;
    kw.outputFormat = amountFormat;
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
    borderedLines(*r, 800, 4000, 1200);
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

TEST_F(ReportExport, ThePageNumberAHandlerWroteBeforeLayoutIsWhatTheSheetHolds)
{
    auto r = gridFromPage5(true);
    EXPECT_TRUE(pdfText(exported(&report::exportPdf, r->run(), QStringLiteral("strona.pdf"))).contains(QStringLiteral("Strona:   5")));
    const QString csv = convert(exported(&report::exportXls, r->run(), QStringLiteral("strona.xlsx")), rawCsv);
    EXPECT_EQ(csv.split(u'\n', Qt::SkipEmptyParts).value(2).trimmed(), QStringLiteral("Strona:,5,,")) << csv.toStdString();
}

TEST_F(ReportExport, TheSpreadsheetAndTheRtfCarryWhatIsPrinted)
{
    auto r = gridFromPage5();
    const QString xlsx = exported(&report::exportXls, r->run(), QStringLiteral("siatka.xlsx"));
    // Cell by cell, numbers as numbers (unformatted), the page number as the page shows it.
    const QString csv = convert(xlsx, rawCsv);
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

    const QString rtf = exported(&report::exportRtf, r->run(), QStringLiteral("siatka.rtf"));
    const QString document = convert(rtf, QStringLiteral("fodt"));
    EXPECT_TRUE(document.contains(QStringLiteral("<table:table-cell"))) << document.left(4000).toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("fo:border")));
    EXPECT_TRUE(document.contains(QStringLiteral("fo:background-color=\"#d0d0d0\"")));
    const QString text = convert(rtf, utf8Text);
    for (const char* t : {"Oświata i wychowanie", "1 234,50", "Strona:", "5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

const QStringList headLines = {QStringLiteral("Załącznik nr 2"), QStringLiteral("do uchwały nr XII/85/2004"),
                               QStringLiteral("Rady Gminy z dnia 30 czerwca 2004")};

// A plan on landscape paper under a title that wraps, with the resolution's three-line
// header a block at the right beside it: bold bordered captions, and a figure of nine
// digits in a column a character wider than it prints.
std::shared_ptr<report::Report> titledPlan()
{
    auto r = std::make_shared<report::Report>();
    feed(*r, {{"600", {}, zl("987654321"), true, QStringLiteral("Transport i łączność")},
              {"700", {}, zl("40"), true, QStringLiteral("Gospodarka mieszkaniowa")}});
    r->leftMargin = r->rightMargin = r->topMargin = r->bottomMargin = 1000;
    r->orientation = 2;
    auto& head = r->reportHeader();
    head.height = 525;
    auto& title = head.addTextBox(QStringLiteral("fldTitle"), 0, 45, 4770, 375);
    title.text = QStringLiteral("Plan wydatków budżetu gminy na rok 2004 według działów, rozdziałów i paragrafów");
    title.font.size = 12;
    title.font.bold = true;
    // Where a plan places it: its right edge a margin's width from the paper's.
    head.addTextBox(QStringLiteral("fldHeadText"), r->paperWidth() - 4245 - 1000, 30, 4245, 405).text = headLines.join(u'\n');
    auto& captions = r->addGroup(QStringLiteral("header"), QString(), QStringLiteral("ft"), 345);
    captions.canGrow = true;
    for (auto [name, text, left, width] : {std::tuple{"lblDzial", "Dział", 0, 675}, {"lblOpis", "Nazwa", 675, 4000},
                                           {"lblKwota", "Razem kol.", 4675, 1200}}) {
        auto& c = captions.addLabel(QString::fromLatin1(name), QString::fromUtf8(text), left, 0, width, 345);
        c.border = true;
        c.font.bold = true;
        c.font.size = 8.5;
        c.alignment = report::Align::Center;
    }
    borderedLines(*r, 675, 4000, 1200);
    r->detail().canGrow = true;
    return r;
}

// Opened in LibreOffice, the sheet shows every text and figure whole in its columns, the
// header in one cell of three lines, the amounts as numbers, and prints one page wide; the
// RTF keeps the header a block of its own at the right.
TEST_F(ReportExport, ATitledPlanOpensWholeInTheSheetAndTheRtf)
{
    auto r = titledPlan();
    const auto& pages = r->run();
    ASSERT_EQ(pages.pages.size(), 1u);

    const QString xlsx = exported(&report::exportXls, pages, QStringLiteral("plan.xlsx"));
    const std::vector<SheetCell> cells = sheetCells(xlsx, env.path(QStringLiteral("lo")));
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cellsThatDoNotFit(cells), QStringList());
    int headCells = 0;
    QStringList numbers, shown;
    for (const SheetCell& c : cells) {
        headCells += c.lines == headLines;
        if (c.number)
            numbers << c.lines;
        shown << c.lines;
    }
    EXPECT_EQ(headCells, 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(numbers.size(), 2) << numbers.join(u'|').toStdString();
    for (const char* text : {"Dział", "Razem kol.", "Transport i łączność", "600"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.join(u'|').toStdString();
    const QString sheet = pdfText(convertWithOffice(xlsx, QStringLiteral("pdf"), env.path(QStringLiteral("lo"))));
    EXPECT_TRUE(sheet.contains(QStringLiteral("987,654,321.00"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("###"))) << sheet.toStdString();
    EXPECT_EQ(sheet.count(u'\f'), 1) << sheet.toStdString();

    // The RTF as printed: the header's lines one under the other on the right, none run on
    // after the title.
    const QString rtf = exported(&report::exportRtf, pages, QStringLiteral("plan.rtf"));
    const QString printed = pdfText(convertWithOffice(rtf, QStringLiteral("pdf"), env.path(QStringLiteral("lo"))));
    const std::vector<qsizetype> at = columnsOf(printed, headLines);
    ASSERT_EQ(at.size(), 3u) << printed.toStdString();
    EXPECT_GT(at[0], 40) << printed.toStdString();
    EXPECT_LE(std::abs(at[1] - at[0]), 2) << printed.toStdString();
    EXPECT_LE(std::abs(at[2] - at[0]), 2) << printed.toStdString();
}

// An export into a folder that cannot be written says why in Polish, the system's own
// English text only after it; nothing is left behind.
TEST_F(ReportExport, ExportIntoAFolderThatCannotBeWrittenSaysWhyInPolish)
{
    auto r = samplePlan(3);
    const auto& pages = r->run();
    const QString folder = env.path(QStringLiteral("zablokowany"));
    QDir().mkpath(folder);
    Immutable locked(folder);
    if (!locked.made())
        GTEST_SKIP() << "no immutable folders here";
    for (const auto& [name, exporter] : {std::pair{"plan.pdf", &report::exportPdf}, std::pair{"plan.xls", &report::exportXls},
                                         std::pair{"plan.html", &report::exportHtml}, std::pair{"plan.rtf", &report::exportRtf}}) {
        SCOPED_TRACE(name);
        const QString path = folder + u'/' + QLatin1String(name);
        const report::ExportStatus status = exporter(pages, path);
        EXPECT_FALSE(status.ok);
        EXPECT_TRUE(status.description.startsWith(QStringLiteral("Nie można zapisać pliku ") + path
                                                  + QStringLiteral(": brak zezwolenia na tę operację")))
            << status.description.toStdString();
        EXPECT_TRUE(status.description.endsWith(QStringLiteral("(Operation not permitted)")))
            << status.description.toStdString();
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}

TEST_F(ReportExport, ASpreadsheetThatCannotReplaceItsTargetLeavesNoFileBehind)
{
    auto r = samplePlan(3);
    const auto& pages = r->run();
    // A folder of the target's name: the finished workbook cannot be put in its place.
    const QString target = env.path(QStringLiteral("zestawienie.xlsx"));
    ASSERT_TRUE(QDir().mkpath(target));
    const report::ExportStatus status = report::exportXls(pages, target);
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(status.description.startsWith(QStringLiteral("Nie można zapisać pliku"))) << status.description.toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("zestawienie")),
              QStringList());
}

}  // namespace
