/*
 * Builds small reports in memory, runs them and checks the finished pages: where rows and headers
 * land, how boxes grow and line up, and which values travel on to the exports. Rows go in through
 * feed, sections and boxes are added next, and run comes last, since it returns the pages that
 * texts and find then search by printed text. The two report structs hook lambdas that fill or
 * read their own members during run. The last two tests also touch the disk, in the folder TestEnv
 * gives.
 */
#include "ReportFixture.h"
#include "support/TestEnv.h"

#include "platform/errortrap/ErrorTrap.h"
#include "platform/report/Export.h"
#include "platform/report/NumberFormat.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace reporttest;
using report::Summary;

// A page that shows the contents entry: a dział header with the entry and a line per row.
struct ContentsReport {
    report::Report r;
    explicit ContentsReport(std::vector<Row> rows)
    {
        feed(r, std::move(rows));
        auto& g = r.addGroup(QStringLiteral("hdrFunction"), QStringLiteral("dzial"), QStringLiteral("ft"), 300);
        g.addTextBox(QStringLiteral("txtDzial"), 0, 0, 1000, 300, QStringLiteral("dzial"));
        // The entry is added while the header is formatted, so the layout has to tie it to the
        // place where the header is finally printed. The lambda keeps this, so a ContentsReport
        // must stay at the address it was built at; a copy would still write to the first object's
        // report.
        g.format = [this](report::Section& s) { r.addTocEntry(s[QStringLiteral("txtDzial")].text); };
        r.detail().height = 250;
        r.detail().addTextBox(QStringLiteral("txtOpis"), 1000, 0, 3000, 250, QStringLiteral("opis"));
        r.pageFooter().height = 300;
        r.pageFooter().addTextBox(QStringLiteral("fldPage"), 0, 0, 1000, 300).summary = Summary::PageNumber;
    }
};

TEST(ReportLayout, AContentsEntryStaysWithAHeaderThatBeginsAPage)
{
    // 53 lines under 801 fill the first page: the header of 921 is what breaks it.
    std::vector<Row> rows;
    // The 801 header and these rows take 300 + 53 * 250 = 13550 units of height. The count is tied
    // to the heights in ContentsReport: change one and the break may fall on a row instead of on
    // the 921 header, which is the case under test.
    for (int i = 0; i < 53; ++i)
        rows.push_back({QStringLiteral("801"), {}, {}, true, QStringLiteral("wiersz %1").arg(i)});
    rows.push_back({QStringLiteral("921"), {}, {}, true, QStringLiteral("kultura")});
    ContentsReport t(rows);
    const auto& pages = t.r.run();
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(texts(pages.pages[1]).front(), QStringLiteral("921"));
    ASSERT_EQ(pages.toc.size(), 2u);
    EXPECT_EQ(pages.toc[1].path, QStringLiteral("921"));
    // Contents pages count from 0, as indexes into pages.pages, so 1 is the second page.
    // pageNumber() in the next report counts from 1.
    EXPECT_EQ(pages.toc[1].page, 1);
    EXPECT_EQ(pages.toc[1].top, find(pages.pages[1], QStringLiteral("921"))->rect.top());
}

// Units, each with a caption band and its dział lines; the unit footer marks the dział line
// to start the next unit's page, and the dział line clears the mark once printed.
struct UnitsReport {
    report::Report r;
    // One page number per printed row, in row order, written by the detail's beforePrint during
    // run. It is empty until then.
    std::vector<int> pageOfRow;
    explicit UnitsReport(std::vector<Row> rows)
    {
        feed(r, std::move(rows));
        auto& unit = r.addGroup(QStringLiteral("hdrUnit"), QStringLiteral("rozdzial"), QStringLiteral("ftUnit"), 330, 300);
        unit.addTextBox(QStringLiteral("fldUnit"), 0, 0, 4000, 330, QStringLiteral("rozdzial"));
        // The captions group names no field to break on. It sits between the unit and the dział
        // header, so a page break asked for by the dział header finds two headers already placed
        // above it.
        auto& captions = r.addGroup(QStringLiteral("header"), QString(), QStringLiteral("ftHeader"), 400);
        captions.repeatOnEveryPage = true;
        captions.addLabel(QStringLiteral("lblOpis"), QStringLiteral("Treść"), 0, 0, 3000, 400).border = true;
        auto& fun = r.addGroup(QStringLiteral("hdrFunction"), QStringLiteral("dzial"), QStringLiteral("ftFunction"), 300);
        fun.addTextBox(QStringLiteral("txtDzial"), 0, 0, 1000, 300, QStringLiteral("dzial"));
        // Nothing else here sets newPage back to false. Without this the mark would outlive the
        // header it was meant for, and each later dział header would open a page too.
        fun.beforePrint = [](report::Section& s) { s.newPage = false; };
        r.detail().height = 300;
        r.detail().addTextBox(QStringLiteral("txtOpis"), 1000, 0, 3000, 300, QStringLiteral("opis"));
        r.detail().beforePrint = [this](report::Section&) { pageOfRow.push_back(r.pageNumber()); };
        // The footer of the last unit sets the mark as well, but no dział header follows it, so it
        // must not add an empty page. The header is looked up by its name each time, so the name
        // has to match the one given to addGroup.
        r.groupFooter(QStringLiteral("hdrUnit")).format = [this](report::Section&) {
            r.section(QStringLiteral("hdrFunction"))->newPage = true;
        };
    }
};

// After the third Szkoła row the unit footer marks the dział header. The Przedszkole header and
// the captions come before that header, so breaking just at the marked section would leave both
// stranded at the foot of page 1. They have to move with it, which makes the second page open with
// the unit, the captions and then 801.
TEST(ReportLayout, ANewPageMarkTakesTheHeadersJustAboveItAlong)
{
    std::vector<Row> rows;
    for (const char* unit : {"Szkoła", "Przedszkole"})
        for (int i = 0; i < 3; ++i)
            rows.push_back({QStringLiteral("801"), QString::fromUtf8(unit), {}, true, QStringLiteral("%1 %2").arg(unit).arg(i)});
    UnitsReport t(rows);
    const auto& pages = t.r.run();
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(texts(pages.pages[0]).mid(0, 3), (QStringList{"Szkoła", "Treść", "801"}));
    EXPECT_EQ(texts(pages.pages[1]).mid(0, 3), (QStringList{"Przedszkole", "Treść", "801"}));
    EXPECT_EQ(t.pageOfRow, (std::vector<int>{1, 1, 1, 2, 2, 2}));
}

// The boxes are given too little height on purpose: three lines in 405, a long title in a width of
// 2500, and a two-word caption in a width of 900. Whatever grows has to push down all that follows
// it, so the checks go from the report header through the captions to the first row.
TEST(ReportLayout, HeadersAndCaptionsGrowWithTheirTextAndTheRowsCellsKeepOneFoot)
{
    report::Report r;
    feed(r, {{"801"}});
    auto& head = r.reportHeader();
    head.height = 525;
    head.addTextBox(QStringLiteral("fldTitle"), 0, 45, 2500, 375).text =
        QStringLiteral("Plan wydatków budżetu gminy na rok 2005 według działów i rozdziałów");
    head.addTextBox(QStringLiteral("fldHeadText"), 5000, 30, 4245, 405).text =
        QStringLiteral("Załącznik nr 2\ndo uchwały nr XII/85/2005\nRady Gminy z dnia 30 czerwca 2005");
    auto& captions = r.addGroup(QStringLiteral("header"), QString(), QStringLiteral("ft"), 345);
    captions.canGrow = true;
    captions.addLabel(QStringLiteral("lblDzial"), QStringLiteral("Dział"), 0, 0, 700, 345).border = true;
    captions.addLabel(QStringLiteral("lblPR"), QStringLiteral("Procent wykonania"), 700, 0, 900, 345).border = true;
    r.detail().height = 300;
    r.detail().addTextBox(QStringLiteral("txtDzial"), 0, 0, 700, 300, QStringLiteral("dzial"));
    const auto& page = r.run().pages.at(0);

    const auto* title = find(page, head[QStringLiteral("fldTitle")].text);
    const auto* text = find(page, head[QStringLiteral("fldHeadText")].text);
    ASSERT_TRUE(title && text);
    const QFontMetricsF fm(report::qtFont(report::Font{}));
    // The cast drops the fraction of the line height, so a box whose height was rounded down to a
    // whole unit still passes.
    EXPECT_GE(text->rect.height(), int(3 * fm.lineSpacing()));  // three lines whole
    EXPECT_GE(title->rect.height(), int(2 * fm.lineSpacing()));  // wrapped onto two
    const auto* dzial = find(page, QStringLiteral("Dział"));
    const auto* percent = find(page, QStringLiteral("Procent wykonania"));
    ASSERT_TRUE(dzial && percent);
    EXPECT_GE(dzial->rect.top(), text->rect.bottom());
    // Only this caption needs more than its 345. The one-line caption beside it has to be
    // stretched to the same bottom, or the borders of the two cells would end at different
    // heights.
    EXPECT_GT(percent->rect.height(), 345);
    EXPECT_EQ(dzial->rect.bottom(), percent->rect.bottom());
    EXPECT_GE(find(page, QStringLiteral("801"))->rect.top(), percent->rect.bottom());
}

TEST(ReportLayout, TheFirstPageOpensWithTheReportHeaderAboveThePageHeader)
{
    // 80 rows of 250 take 20000, well above the 53 rows that fill a page in the contents test, so
    // a second page is certain. It is needed to show that the page header repeats while the report
    // header does not.
    std::vector<Row> rows;
    for (int i = 0; i < 80; ++i)
        rows.push_back({QStringLiteral("801"), {}, {}, true, QStringLiteral("wiersz %1").arg(i)});
    ContentsReport t(rows);
    t.r.reportHeader().height = 400;
    t.r.reportHeader().addLabel(QStringLiteral("lblTitle"), QStringLiteral("Harmonogram 2005"), 0, 0, 4000, 400);
    t.r.pageHeader().height = 300;
    t.r.pageHeader().addLabel(QStringLiteral("lblCaption"), QStringLiteral("Tydzień"), 0, 0, 1000, 300);
    const auto& pages = t.r.run();
    ASSERT_GE(pages.pages.size(), 2u);
    EXPECT_EQ(texts(pages.pages[0]).mid(0, 3), (QStringList{"Harmonogram 2005", "Tydzień", "801"}));
    EXPECT_EQ(texts(pages.pages[1]).front(), QStringLiteral("Tydzień"));
    EXPECT_FALSE(texts(pages.pages[1]).contains(QStringLiteral("Harmonogram 2005")));
}

TEST(ReportLayout, BoxesOfALineShareABaselineWhateverTheirSize)
{
    report::Report r;
    feed(r, {{"801", {}, {}, true, QStringLiteral("Oświata i wychowanie")}});
    r.detail().height = 345;
    r.detail().addTextBox(QStringLiteral("txtDzial"), 0, 0, 700, 345, QStringLiteral("dzial")).font.size = 10.5;
    r.detail().addTextBox(QStringLiteral("txtOpis"), 700, 0, 3000, 345, QStringLiteral("opis")).font.size = 8.5;
    const auto& page = r.run().pages.at(0);
    const auto* symbol = find(page, QStringLiteral("801"));
    const auto* desc = find(page, QStringLiteral("Oświata i wychowanie"));
    ASSERT_TRUE(symbol && desc);
    const double big = QFontMetricsF(report::qtFont(symbol->font)).ascent();
    const double small = QFontMetricsF(report::qtFont(desc->font)).ascent();
    EXPECT_EQ(symbol->baselineShift, 0);
    EXPECT_NEAR(symbol->rect.top() + symbol->baselineShift + big, desc->rect.top() + desc->baselineShift + small, 1.0);
}

TEST(ReportLayout, ATextAHandlerWritesIsWhatTheExportsTake)
{
    report::Report r;
    feed(r, {{"801", {}, zl("200")}});
    r.detail().height = 300;
    r.detail().addTextBox(QStringLiteral("txtKwota"), 0, 0, 1500, 300, QStringLiteral("kwota"));
    r.detail().addTextBox(QStringLiteral("txtPR"), 1500, 0, 1500, 300);
    r.detail().beforePrint = [](report::Section& s) { s[QStringLiteral("txtPR")].text = QStringLiteral("25,00%"); };
    auto& pf = r.pageFooter();
    pf.height = 300;
    pf.addTextBox(QStringLiteral("fldPage"), 0, 0, 1000, 300).summary = Summary::PageNumber;
    pf.beforePrint = [](report::Section& s) {
        auto& page = s[QStringLiteral("fldPage")];
        // The box already holds the page number as text when the handler runs: on page 1 it reads
        // "1", and 1 + 4 gives "5".
        page.text = QString::number(page.text.toInt() + 4);
    };
    const auto& page = r.run().pages.at(0);
    // Three sources of a text: a box bound to a field keeps its amount, a text written into an
    // unbound box carries no value, and a page number changed by a handler carries the changed
    // number, 5 and not 1.
    const struct {
        const char* text;
        db::Value value;
    } cases[] = {{"200", db::Value(zl("200"))}, {"25,00%", db::Value()}, {"5", db::Value(zl("5"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto* it = find(page, QString::fromUtf8(c.text));
        ASSERT_TRUE(it);
        EXPECT_EQ(it->value.isNull(), c.value.isNull());
        if (!c.value.isNull())
            EXPECT_EQ(it->value.toCurrency(), c.value.toCurrency());
    }
}

TEST(ReportLayout, ALongPdfHasEveryPageInItsOrder)
{
    TestEnv env;
    std::vector<Row> rows;
    // i / 500 is whole-number division, so the 20000 rows form 40 groups, from 801 to 840. At
    // about 53 rows a page they fill well over 300 pages.
    for (int i = 0; i < 20000; ++i)
        rows.push_back({QStringLiteral("%1").arg(801 + i / 500), {}, {}, true, QStringLiteral("wiersz %1").arg(i)});
    ContentsReport t(rows);
    const auto& pages = t.r.run();
    ASSERT_GE(pages.pages.size(), 300u);
    const QString path = env.path(QStringLiteral("dlugi.pdf"));
    ASSERT_TRUE(report::exportPdf(pages, path).ok);
    // The extracted text has a form feed between pages. Skipping empty parts drops the piece after
    // a closing form feed, but it would drop a page without text too, and the count below would
    // then differ.
    const QStringList printed = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(size_t(printed.size()), pages.pages.size());
    for (size_t p : {size_t(0), pages.pages.size() / 2, pages.pages.size() - 1}) {
        SCOPED_TRACE(p);
        const QStringList expected = texts(pages.pages[p]);
        EXPECT_TRUE(printed[qsizetype(p)].contains(expected.at(1))) << expected.at(1).toStdString();
        EXPECT_TRUE(printed[qsizetype(p)].contains(expected.back()));
    }
    // Hidden files are listed too, so a working file left behind by the export fails the test even
    // if its name starts with a dot.
    EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dlugi.pdf")});
}

TEST(ReportLayout, NonNumbersPrintEmptyAndLeaveALogLine)
{
    TestEnv env;
    // The log folder is a setting of the whole process, so it is pointed at this test's folder
    // before the first value is formatted and put back at the end.
    errortrap::setLogFolder(env.dataFolder());
    const QString format = QStringLiteral("# ##0.00%");
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(report::formatValue(db::Value(v), format), QString());
        EXPECT_EQ(report::formatValue(db::Value(v), QString()), QString());
    }
    QFile log(errortrap::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Three values, each formatted with and without a format, make 3 * 2 = 6 log lines: one line
    // for each refused value, neither merged nor doubled.
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("nie jest liczbą")), 6);
    errortrap::setLogFolder(QString());
}

}  // namespace
