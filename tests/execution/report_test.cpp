/*
 * Follows the execution report from result rows to finished pages. The LoadRows tests feed made-up
 * values to loadRows, percentText and needsLandscape and need no database. ReportTest fills one,
 * prepares settings and styles, and lets layout build the query and run rptReportSP; the pages are
 * then searched with item, or exported and read back through outside programs. Ticks, table
 * contents, settings and styles must be changed before layout is called. The expected totals rest
 * on the bookings from fill(-1), a plan of 141 and an execution of 43.
 */
#include "ExecutionFixture.h"
#include "../platform/report/OfficeFiles.h"

#include "execution/rptReportSP.h"
#include "platform/report/Export.h"

#include <QFontMetricsF>
#include <QProcess>

namespace {

using execution::executionRowRecord;
using execution::ResultRow;

// Sets one of the three plan amounts and one of the three execution amounts and leaves the others
// at their default, so plan and done are the totals of the line.
ResultRow row(const char* fun, const char* sub, const char* par, bool visible, int plan, int done)
{
    ResultRow r;
    r.fun_symbol = QString::fromLatin1(fun);
    r.fun_desc = QStringLiteral("Dział ") + r.fun_symbol;
    r.sp_sub = QString::fromLatin1(sub);
    r.sub_desc = QStringLiteral("Rozdział ") + r.sp_sub;
    r.sp_par = QString::fromLatin1(par);
    r.par_desc = QStringLiteral("Paragraf ") + r.sp_par;
    r.sp_sufix = QStringLiteral("0");
    r.isParVisible = visible;
    r.sp_Pown = Currency::fromZloty(plan);
    r.sp_own = Currency::fromZloty(done);
    return r;
}

// Each element as "F|S|P" visibility marks and its dział and rozdział contributions.
QStringList marks(const std::vector<executionRowRecord>& rows)
{
    // Plan is taken at the dział level and execution at the rozdział level, so one short text
    // covers both levels and both amounts. "FS- 5/1" is an element that prints two headers but no
    // line of its own and adds 5 to the plan and 1 to the execution.
    QStringList out;
    for (const executionRowRecord& e : rows)
        out << QStringLiteral("%1%2%3 %4/%5")
                   .arg(e.FunVisible ? QStringLiteral("F") : QStringLiteral("-"))
                   .arg(e.SubVisible ? QStringLiteral("S") : QStringLiteral("-"))
                   .arg(e.ParVisible ? QStringLiteral("P") : QStringLiteral("-"))
                   .arg(e.FunValuepl.toString(), e.SubValuesp.toString());
    return out;
}

struct LoadCase {
    const char* name;
    std::vector<ResultRow> result;
    // The cases fill this by position: first the suffix behind the paragraph symbol, then headers
    // for rozdziały without a shown row, then counting hidden rows in the sums.
    execution::LoadOptions options;
    QStringList expected;
};

TEST(LoadRows, VisibilityAndContributions)
{
    // The header marks depend on rows further on. In the fourth case 75011 has nothing to show,
    // yet its element is the first of dział 750 and must open the header for 75023 behind it. Its
    // hidden 5/1 is not counted, hence "F-- 0/0"; with the third option set the same rows give
    // "F-- 5/1". A ticked row with 0 and 0 is not printed but keeps its rozdział header, while an
    // execution of 7 without a plan is printed.
    const std::vector<LoadCase> cases = {
        {"no rows: one empty element", {}, {}, {"--- 0/0"}},
        {"a zero row hides, its rozdział keeps its header",
         {row("750", "75023", "421", true, 0, 0), row("750", "75023", "430", false, 5, 1)},
         {},
         {"FS- 0/0", "--- 0/0"}},
        {"plan 0 with execution prints",
         {row("750", "75023", "421", true, 0, 7)}, {}, {"FSP 0/7"}},
        {"the dział opens above its second rozdział's shown row",
         {row("750", "75011", "421", false, 5, 1), row("750", "75023", "421", true, 5, 2)},
         {},
         {"F-- 0/0", "-SP 5/2"}},
        {"summing all paragraphs counts hidden rows",
         {row("750", "75011", "421", false, 5, 1), row("750", "75023", "421", true, 5, 2)},
         {true, false, true},
         {"F-- 5/1", "-SP 5/2"}},
        {"every header with showEmptySubFunctions",
         {row("750", "75011", "421", false, 5, 1), row("801", "80101", "421", false, 5, 2)},
         {true, true, true},
         {"FS- 5/1", "FS- 5/2"}},
    };
    for (const LoadCase& c : cases)
        EXPECT_EQ(marks(execution::loadRows(c.result, c.options)), c.expected) << c.name;

    ResultRow r = row("750", "75023", "421", true, 1, 1);
    r.sp_sufix = QStringLiteral("7");
    // With the first option on, 421 and the suffix 7 are joined to 4217; without it the suffix is
    // dropped.
    EXPECT_EQ(execution::loadRows({r}, {true})[0].par_symbol, QStringLiteral("4217"));
    EXPECT_EQ(execution::loadRows({r}, {false})[0].par_symbol, QStringLiteral("421"));
}

// The plan and the execution of a line are each the sum of its three amounts: past the
// amounts' range the report stops ("Przepełnienie") instead of printing a total wrapped round.
TEST(LoadRows, ALineWhoseTotalPassesTheRangeIsRefused)
{
    // The lowest value is written as -Max - 1 below, because its digits without the sign do not
    // fit into 64 bits.
    constexpr std::int64_t Max = 9'223'372'036'854'775'807;
    // Max - 2 + 1 + 1 is exactly Max and fits, one unit more does not. In the last case Max + 1
    // leaves the range on the way, but the total is Max again and must be accepted.
    const struct {
        std::int64_t own, del, agr;
        bool fits;
    } cases[] = {
        {Max - 2, 1, 1, true},
        {Max - 1, 1, 1, false},
        {-Max - 1, 0, -1, false},
        {Max, -Max, Max, true},
        {Max, 1, -1, true},  // taken whole, not in steps
    };
    // Plan and execution are added up separately, so each case runs once on either side while the
    // other stays 0.
    for (const bool plan : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.own) + (plan ? " plan" : " execution"));
            ResultRow r = row("750", "75023", "421", true, 0, 0);
            (plan ? r.sp_Pown : r.sp_own) = Currency::fromUnits(c.own);
            (plan ? r.sp_Pdel : r.sp_del) = Currency::fromUnits(c.del);
            (plan ? r.sp_Pagr : r.sp_agr) = Currency::fromUnits(c.agr);
            if (c.fits) {
                const executionRowRecord e = execution::loadRows({r}, {})[0];
                // The wide type keeps the test's own sum from overflowing at Max + 1, which would
                // be undefined for a signed 64-bit number.
                EXPECT_EQ((plan ? e.ent_value_pl : e.ent_value_sp).units(), std::int64_t(__int128(c.own) + c.del + c.agr));
            } else {
                EXPECT_THROW(execution::loadRows({r}, {}), std::overflow_error);
            }
        }
}

TEST(LoadRows, PercentagesFromTheShownAmounts)
{
    using execution::percentText;
    // The plan comes first, so 50 of 200 is 25%. Both amounts arrive as printed text, and the
    // spaces between thousands, the decimal comma and "zł" have to be read back: 12 345 of 1 000
    // is 1 234,50%. With a plan of 0 the given mark is returned, its trailing spaces included.
    EXPECT_EQ(percentText(QStringLiteral("200,00"), QStringLiteral("50,00"), execution::RowPercentFormat, execution::NoPlanMark),
              QStringLiteral("25,00%"));
    EXPECT_EQ(percentText(QStringLiteral("1 000,00 zł"), QStringLiteral("12 345,00 zł"), execution::GroupPercentFormat,
                          QStringLiteral("--")),
              QStringLiteral("1 234,50%"));
    EXPECT_EQ(percentText(QStringLiteral("0,00"), QStringLiteral("5,00"), execution::RowPercentFormat, execution::NoPlanMark),
              QStringLiteral("-!-      "));
}

TEST(LoadRows, LandscapeExactlyWhenTheColumnsDoNotFit)
{
    // Margins of 461 on both sides leave 10984 of the width. A text column of 4732 still stays
    // upright and one of 4733 turns the page, which fixes the limit to the unit.
    EXPECT_TRUE(execution::needsLandscape(11906, 461, 461, {5000}));
    EXPECT_FALSE(execution::needsLandscape(11906, 461, 461, {4732}));
    EXPECT_TRUE(execution::needsLandscape(11906, 461, 461, {4733}));
    const execution::Columns none{0};
    EXPECT_EQ(none.left(1), 2252);
    EXPECT_EQ(none.printWidth(), 6352);
}

class ReportTest : public ExecutionFixture {
protected:
    void SetUp() override
    {
        ExecutionFixture::SetUp();
        fill(-1);
        tickAll(true);
        // The report reads through a connection of its own, so whatever a test changes with data()
        // has to be in the database before layout runs.
        settings.connection = std::make_shared<db::Connection>();
        settings.connection->open(app.dataConnectionString);
        settings.numberFormat = QStringLiteral("# ##0.00");
        settings.showText = true;
        settings.colWidth[0] = 3000;
        settings.colText[0] = QStringLiteral("Treść");
        settings.title = QStringLiteral("Wykonanie wydatków");
        settings.headText = QStringLiteral("Gmina Przykładowa");
        settings.outlays = true;
        settings.shading = true;
        // A number other than 1 shows that the setting really reaches the printed page.
        settings.firstPageNumber = 5;
        settings.orientation = 1;
        settings.leftMargin = settings.rightMargin = settings.topMargin = settings.bottomMargin = 700;
        // The number after the font name is its size and the last value the back colour. Each
        // level has a different colour, so a test can tell which style an item was given.
        styles[rptStyle::Function] = {QStringLiteral("Arial CE"), 9, true, false, false, 0, 0xC0C0C0};
        styles[rptStyle::SubFunction] = {QStringLiteral("Arial CE"), 9, false, false, false, 0, 0xE0E0E0};
        styles[rptStyle::Paragraph] = {QStringLiteral("Arial CE"), 8, false, false, false, 0, 0xF0F0F0};
    }

    std::shared_ptr<execution::rptReportSP> layout(QDate on = QDate(2005, 3, 31))
    {
        // The statement is built at this call for a single date, hence the two null dates. A
        // failed run is reported through pages().error, and the check on it lets the test go on.
        auto r = std::make_shared<execution::rptReportSP>(
            settings, styles, true,
            execution::constructSqlstring(app, execution::Variant::OneDate, on, QDate(), QDate()));
        r->run();
        EXPECT_TRUE(r->pages().error.isEmpty()) << r->pages().error.toStdString();
        return r;
    }

    // Gives the first text item, in page order, that equals the text as a whole, or nullptr. "750"
    // does not find "750 - ...", and trailing spaces count. The pointer leads into pages and must
    // not be used after them.
    static const report::Item* item(const report::PageCollection& pages, const QString& text)
    {
        for (const auto& p : pages.pages)
            for (const auto& it : p.items)
                if (it.kind == report::Item::Kind::Text && it.text == text)
                    return &it;
        return nullptr;
    }

    QString pdf(const report::PageCollection& pages)
    {
        const QString path = env.path(QStringLiteral("raport.pdf"));
        EXPECT_TRUE(report::exportPdf(pages, path).ok);
        QProcess p;
        // pdftotext has to be installed; if it cannot start, the output is empty and the callers'
        // searches fail. -layout keeps the columns side by side, and the last argument sends the
        // text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    rptSettingsRecord settings;
    rptStylesArray styles;
};

TEST_F(ReportTest, ThePdfShowsAmountsPercentagesMarksAndTotals)
{
    auto r = layout();
    const report::PageCollection& pages = r->pages();
    ASSERT_EQ(pages.pages.size(), 1u);
    const QString text = pdf(pages);
    for (const char* expected : {"Wykonanie wydatków", "Gmina Przykładowa", "Dział", "Rozdział", "Paragraf", "Treść",
                                 "Plan", "Wykonanie", "Procent", "Razem", "Strona:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // 750 and 75023: plan 141, execution 43 (25 + 3 + 15); paragraph 4210: 25 of 111.
    EXPECT_TRUE(text.contains(QStringLiteral("141,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("43,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("30,50%")));  // 43 / 141
    EXPECT_TRUE(text.contains(QStringLiteral("22,52%")));  // 25 / 111
    EXPECT_TRUE(text.contains(QStringLiteral("50,00%")));  // 15 / 30
    EXPECT_TRUE(text.contains(QStringLiteral("-!-")));     // 4215: nothing planned
    EXPECT_TRUE(text.contains(QStringLiteral("4215")));
    // A search in the PDF text would also find the 5 inside 4215; item compares whole texts, so
    // this is the page number by itself.
    EXPECT_NE(item(pages, QStringLiteral("5")), nullptr) << "the first page carries the first page number";
    // The contents have one entry per dział, and the bookings up to 31 March belong to 750 alone.
    ASSERT_EQ(pages.toc.size(), 1u);
    EXPECT_EQ(pages.toc[0].path, QStringLiteral("750 - ") + r->rowList()[0].fun_desc);
    // The symbol boxes are two points larger than their style; shading keeps the style's back colour.
    const report::Item* dzial = item(pages, QStringLiteral("750"));
    ASSERT_NE(dzial, nullptr);
    // The style's 9 points plus 2.
    EXPECT_EQ(dzial->font.size, 11);
    EXPECT_EQ(dzial->backColor, 0xC0C0C0);
    EXPECT_EQ(pages.pages[0].orientation, 1);
}

TEST_F(ReportTest, TheSpreadsheetShowsEveryFigureAndCaptionWhole)
{
    auto r = layout();
    const QString xlsx = env.path(QStringLiteral("wykonanie.xlsx"));
    ASSERT_TRUE(report::exportXls(r->pages(), xlsx).ok);
    const QString out = env.path(QStringLiteral("lo"));
    const auto cells = reporttest::sheetCells(xlsx, out);
    // An empty list of cells would pass the next check without proving anything.
    ASSERT_GT(cells.size(), 10u);
    EXPECT_EQ(reporttest::cellsThatDoNotFit(cells), QStringList());
    QStringList shown;
    for (const auto& c : cells)
        shown << c.lines;
    for (const char* text : {"Wykonanie wydatków", "Gmina Przykładowa", "Treść", "Strona:", "5", "30,50%"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.join(u'|').toStdString();
    const QString sheet = reporttest::pdfText(reporttest::convertWithOffice(xlsx, QStringLiteral("pdf"), out));
    // The printed sheet shows the amount with a point, where the report's own pages have a comma.
    EXPECT_TRUE(sheet.contains(QStringLiteral("141.00"))) << sheet.toStdString();
    // A spreadsheet prints ### in place of a number that is wider than its cell.
    EXPECT_FALSE(sheet.contains(QStringLiteral("###"))) << sheet.toStdString();
}

TEST_F(ReportTest, LongNamesAndCaptionsGrowTheirBandsAndSymbolsShareTheBaseline)
{
    data().execute(QStringLiteral("update %1 set fun_desc = ? where fun_symbol = '750'").arg(app.tableFunctions),
                   {QStringLiteral("Bezpieczeństwo publiczne i ochrona przeciwpożarowa")});
    settings.colWidth[0] = 2000;
    auto r = layout();
    const report::PageCollection& pages = r->pages();
    const QString text = pdf(pages);
    // Wrapping spreads a name over several lines of the PDF, so single words are searched there.
    // In the pages the item still holds its whole text and is found by it.
    for (const char* whole : {"Bezpieczeństwo", "przeciwpożarowa", "Procent", "wykonania"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(whole))) << whole << "\n" << text.toStdString();
    const report::Item* name = item(pages, QStringLiteral("Bezpieczeństwo publiczne i ochrona przeciwpożarowa"));
    const report::Item* percent = item(pages, QStringLiteral("Procent wykonania"));
    const report::Item* dzial = item(pages, QStringLiteral("750"));
    ASSERT_TRUE(name && percent && dzial);
    EXPECT_GT(name->rect.height(), 345);  // the dział band grew with its name
    // The symbol's box must grow along with the name beside it, or the shaded band would end at
    // two heights.
    EXPECT_EQ(dzial->rect.height(), name->rect.height());
    EXPECT_GT(percent->rect.height(), 345);  // the caption took its second line
    EXPECT_LE(percent->rect.bottom(), dzial->rect.top());
    // The larger symbol and the description print on one baseline.
    const double symbolAscent = QFontMetricsF(report::qtFont(dzial->font)).ascent();
    const double nameAscent = QFontMetricsF(report::qtFont(name->font)).ascent();
    // A baseline lies at the top of the box plus baselineShift plus the font's ascent. The symbol
    // has 11 points and the name 9, so their ascents differ and the shifts have to make up the
    // difference to within 1.0.
    EXPECT_NEAR(dzial->rect.top() + dzial->baselineShift + symbolAscent, name->rect.top() + name->baselineShift + nameAscent, 1.0);
}

TEST_F(ReportTest, ShadingOffPrintsDzialAndRozdzialOnWhiteAndAWideTextColumnTurnsThePage)
{
    settings.shading = false;
    // With margins of 461 the limit is 4732, so 5000 gives a landscape page, orientation 2,
    // although the settings ask for 1.
    settings.colWidth[0] = 5000;
    settings.leftMargin = settings.rightMargin = 461;
    auto r = layout();
    const report::PageCollection& pages = r->pages();
    EXPECT_EQ(pages.pages[0].orientation, 2);
    EXPECT_EQ(item(pages, QStringLiteral("750"))->backColor, 0xFFFFFF);
    EXPECT_EQ(item(pages, QStringLiteral("75023"))->backColor, 0xFFFFFF);
    // The setting concerns dział and rozdział; paragraphs keep the colour of their style.
    EXPECT_EQ(item(pages, QStringLiteral("4210"))->backColor, 0xF0F0F0);
}

TEST_F(ReportTest, AnEmptyResultPrintsTheFrameWithZeroTotals)
{
    // No ticked rozdział means no rows, and loadRows then gives one empty element, from which the
    // frame and the zero totals can still be printed.
    selection(true).unselectAllSubFunctions();
    auto r = layout();
    const report::PageCollection& pages = r->pages();
    for (const char* expected : {"Wykonanie wydatków", "Gmina Przykładowa", "Procent wykonania", "Razem", "0,00", "-!-      "})
        EXPECT_NE(item(pages, QString::fromUtf8(expected)), nullptr) << expected;
    EXPECT_EQ(item(pages, QStringLiteral("750")), nullptr);
}

TEST_F(ReportTest, SummingAllParagraphsAddsTheUntickedOnes)
{
    // 4210, 4215 and 4217 are all paragraph 421 with a suffix, so removing this one tick hides all
    // three, and the plan of 141 disappears from the totals.
    selection(true).tickParagraph(par421, false);
    data().execute(QStringLiteral("insert into selectedItems (tabId, SessionId, posId) values (3, ?, 0)"), {app.sessionId});
    auto hidden = layout();
    EXPECT_EQ(item(hidden->pages(), QStringLiteral("141,00")), nullptr);
    // The ticks stay as they are for the second layout. The hidden rows now count, 111 + 0 + 30 =
    // 141, but are still not printed.
    settings.sumAllParagraphs = true;
    auto summed = layout();
    EXPECT_NE(item(summed->pages(), QStringLiteral("141,00")), nullptr);
    EXPECT_EQ(item(summed->pages(), QStringLiteral("4210")), nullptr) << "an unticked paragraph stays hidden";
}

}  // namespace
