/*
 * Builds reports in code, runs them and compares the resulting pages with the expected texts,
 * positions, page counts and contents entries. Two structs set up the shared layouts, one with
 * nested groups and sums, the other long enough to fill several pages; a test then adds boxes or
 * swaps handlers before it calls run(), since a later run() only returns the first result.
 * Handlers run during run() and often write back into the test's own variables, so these have to
 * live until it returns. Some tests also export to PDF and read the file back with command line
 * tools.
 */
#include "ReportFixture.h"
#include "support/TestEnv.h"

#include "platform/db/Connection.h"
#include "platform/report/Export.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace reporttest;
using report::Summary;

// The sections serve positive, negative and zero amounts. The pattern uses a comma for thousands
// and a dot for decimals, while the output has a space and a comma: 1000000 prints as "1 000
// 000,00" and -20 as "- 20,00".
const QString amountFormat = QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00");

// Dział and rozdział headers with their sums before the rows, a detail line per row and
// a grand total; rows marked invisible print no line.
struct TwoLevelReport {
    // The handlers set in the constructor capture this, so an object must stay where it was built:
    // a copy's handlers would still write to the first one.
    report::Report r;
    // Row indexes, counted from 0, at which the dział header and the detail were formatted, in
    // call order.
    std::vector<int> headerRows, detailRows;

    explicit TwoLevelReport(std::vector<Row> rows)
    {
        feed(r, std::move(rows));
        auto& fun = r.addGroup(QStringLiteral("hdrFunction"), QStringLiteral("dzial"), QStringLiteral("ftFunction"), 300);
        fun.addTextBox(QStringLiteral("txtDzial"), 0, 0, 1000, 300, QStringLiteral("dzial"));
        auto& funSum = fun.addTextBox(QStringLiteral("txtFunSum"), 4000, 0, 2000, 300, QStringLiteral("kwota"));
        funSum.summary = Summary::GroupSum;
        funSum.outputFormat = amountFormat;
        fun.format = [this](report::Section&) { headerRows.push_back(r.rowIndex()); };
        // Nested inside the dział group: a new dział also opens a new rozdział, even when the
        // rozdział value stays the same.
        auto& sub = r.addGroup(QStringLiteral("hdrSub"), QStringLiteral("rozdzial"), QStringLiteral("ftSub"), 300);
        sub.addTextBox(QStringLiteral("txtRozdzial"), 1000, 0, 1000, 300, QStringLiteral("rozdzial"));
        // The field name is in capitals on purpose: it has to find kwota whatever the case.
        auto& subSum = sub.addTextBox(QStringLiteral("txtSubSum"), 4000, 0, 2000, 300, QStringLiteral("KWOTA"));
        subSum.summary = Summary::GroupSum;
        subSum.outputFormat = amountFormat;
        auto& det = r.detail();
        det.height = 300;
        det.addTextBox(QStringLiteral("txtKwota"), 6000, 0, 2000, 300, QStringLiteral("kwota")).outputFormat = amountFormat;
        // Carries the row's flag to the format handler below. The box itself is invisible, so it
        // adds nothing to the page.
        det.addCheckBox(QStringLiteral("chkVisible"), 0, 0, 200, 200, QStringLiteral("visible")).visible = false;
        // Records the row before deciding on its visibility, so detailRows also lists rows that
        // print no line.
        det.format = [this](report::Section& s) {
            detailRows.push_back(r.rowIndex());
            s.visible = s[QStringLiteral("chkVisible")].checked;
        };
        auto& total = r.reportFooter();
        total.height = 300;
        total.addLabel(QStringLiteral("lblRazem"), QStringLiteral("Razem"), 0, 0, 1000, 300);
        auto& all = total.addTextBox(QStringLiteral("txtAll"), 4000, 0, 2000, 300, QStringLiteral("kwota"));
        all.summary = Summary::GrandTotal;
        all.outputFormat = amountFormat;
    }
};

TEST(ReportEngine, GroupHeadersShowTheirSumsBeforeTheirRowsHiddenRowsIncluded)
{
    // Hidden rows count in the sums: 100.10 + 0.05 = 100.15 for 01010, less 20 gives 80.15 for
    // 010, and with 1000000.01 from 020 the total is 1000080.16.
    TwoLevelReport t({{"010", "01010", zl("100.10")},
                      {"010", "01010", zl("0.05"), false},
                      {"010", "01095", zl("-20")},
                      {"020", "01095", zl("1000000")},
                      {"020", "01095", zl("0.01"), false}});
    const auto& pages = t.r.run();
    ASSERT_TRUE(pages.error.isEmpty()) << pages.error.toStdString();
    ASSERT_EQ(pages.pages.size(), 1u);
    // The same rozdział under another dział opens a new rozdział group.
    EXPECT_EQ(texts(pages.pages[0]),
              (QStringList{"010", "80,15", "01010", "100,15", "100,10", "01095", "- 20,00", "- 20,00", "020",
                           "1 000 000,01", "01095", "1 000 000,01", "1 000 000,00", "Razem", "1 000 080,16"}));
    // A header's sum covers rows still to come, yet its handler sees the group's first row as the
    // current one: 0 for 010 and 3 for 020.
    EXPECT_EQ(t.headerRows, (std::vector<int>{0, 3}));
    EXPECT_EQ(t.detailRows, (std::vector<int>{0, 1, 2, 3, 4}));
    // Beside its formatted text the printed item keeps the amount itself, which must be exact.
    const auto* sum = find(pages.pages[0], QStringLiteral("1 000 080,16"));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->value.toCurrency(), zl("1000080.16"));
}

TEST(ReportEngine, AnInvisibleHeaderStillOpensItsGroup)
{
    TwoLevelReport t({{"010", "01010", zl("1")}, {"010", "01095", zl("2")}, {"020", "02001", zl("4")}});
    // Replaces the handler set in the constructor, so headerRows stays empty here. Hiding the
    // header removes the dział and its sum from the page, but the rozdział headers and the grand
    // total must come out as before.
    t.r.section(QStringLiteral("hdrFunction"))->format = [](report::Section& s) { s.visible = false; };
    const auto& pages = t.r.run();
    EXPECT_EQ(texts(pages.pages[0]),
              (QStringList{"01010", "1,00", "1,00", "01095", "2,00", "2,00", "02001", "4,00", "4,00", "Razem", "7,00"}));
}

TEST(ReportEngine, NewPageMarksFootersSumsAndRunningSums)
{
    TwoLevelReport t({{"010", "01010", zl("1")}, {"010", "01010", zl("2")}, {"020", "02001", zl("4")}, {"030", "03001", zl("8")}});
    // The footer is looked up by the name of its group's header, not by its own name, ftFunction.
    auto& footer = t.r.groupFooter(QStringLiteral("hdrFunction"));
    footer.height = 300;
    auto& fsum = footer.addTextBox(QStringLiteral("txtFootSum"), 4000, 0, 2000, 300, QStringLiteral("kwota"));
    fsum.summary = Summary::GroupSum;
    // The quoted part of the format is printed as it stands, giving "Razem 3,00".
    fsum.outputFormat = QStringLiteral("\"Razem \"0.00");
    auto& running = t.r.detail().addTextBox(QStringLiteral("txtRunning"), 8000, 0, 2000, 300, QStringLiteral("kwota"));
    // Runs on across groups and pages without starting again: 1, 1 + 2 = 3, 3 + 4 = 7, 7 + 8 = 15.
    running.summary = Summary::RunningSum;
    running.outputFormat = QStringLiteral("0.00");
    // Every dział after the first starts a page; the first is already at the top of one.
    t.r.section(QStringLiteral("hdrFunction"))->format = [](report::Section& s) { s.newPage = true; };
    const auto& pages = t.r.run();
    ASSERT_EQ(pages.pages.size(), 3u);
    EXPECT_EQ(texts(pages.pages[0]),
              (QStringList{"010", "3,00", "01010", "3,00", "1,00", "1,00", "2,00", "3,00", "Razem 3,00"}));
    EXPECT_EQ(texts(pages.pages[1]), (QStringList{"020", "4,00", "02001", "4,00", "4,00", "7,00", "Razem 4,00"}));
    EXPECT_EQ(texts(pages.pages[2]).mid(0, 2), (QStringList{"030", "8,00"}));
    // Skips the dział, the rozdział, their sums and the line's amount. The report footer follows
    // on the last page instead of taking one of its own.
    EXPECT_EQ(texts(pages.pages[2]).mid(5), (QStringList{"15,00", "Razem 8,00", "Razem", "15,00"}));
}

TEST(ReportEngine, NoRowsPrintsHeaderAndFooterWithZeroSums)
{
    // Without rows no group opens and no detail prints, but the report footer still makes a page
    // and its total is zero, not blank.
    TwoLevelReport t({});
    const auto& pages = t.r.run();
    ASSERT_EQ(pages.pages.size(), 1u);
    EXPECT_EQ(texts(pages.pages[0]), (QStringList{"Razem", "0,00"}));
}

// Rows enough for several pages, a caption group repeated on every page, page numbers
// counted from the layout's first page number.
struct PagedReport {
    report::Report r;
    // The number printed on the first page; the footer's handler reads it while the report runs.
    int firstPageNumber = 5;

    explicit PagedReport(int rows, int detailHeight = 400)
    {
        std::vector<Row> data;
        // Ten rows share each dział through i / 10, so 80 rows give the values 0 to 7. The row
        // number in the text lets a test follow a row across pages.
        for (int i = 0; i < rows; ++i)
            data.push_back({QString::number(i / 10), QString(), Currency::fromZloty(i), true,
                            QStringLiteral("Wiersz %1 zażółć gęślą jaźń").arg(i)});
        feed(r, data);
        r.leftMargin = r.rightMargin = r.topMargin = r.bottomMargin = 720;
        // With no field to group by, this group opens once for the whole report; repeatOnEveryPage
        // brings its header back at the top of the later pages.
        auto& caption = r.addGroup(QStringLiteral("header"), QString(), QStringLiteral("GroupFooter1"), 400);
        caption.repeatOnEveryPage = true;
        caption.addLabel(QStringLiteral("lblText"), QStringLiteral("Treść kolumny"), 0, 0, 3000, 400);
        auto& det = r.detail();
        det.height = detailHeight;
        det.addTextBox(QStringLiteral("txtOpis"), 0, 0, 5000, detailHeight, QStringLiteral("opis"));
        auto& foot = r.pageFooter();
        foot.height = 360;
        foot.addLabel(QStringLiteral("lblPage"), QStringLiteral("Strona:"), 0, 0, 720, 300);
        foot.addTextBox(QStringLiteral("fldPage"), 780, 0, 1000, 300).summary = Summary::PageNumber;
        foot.format = [this](report::Section& s) {
            auto& page = s[QStringLiteral("fldPage")];
            // The engine has already put its own page number into the box when this runs, so the
            // handler only shifts it: page 2 becomes 2 + 5 - 1 = 6.
            page.text = QString::number(page.text.toInt() + firstPageNumber - 1);
        };
    }
};

TEST(ReportEngine, PagesCarryNumbersFromTheFirstPageNumberAndTheRepeatedCaptions)
{
    TestEnv env;
    // Of the 16838 twips of an A4 page, the margins, the footer and the caption leave 16838 - 1440
    // - 360 - 400 = 14638, room for 36 lines of 400. 80 rows therefore need three pages.
    PagedReport t(80);
    const auto& pages = t.r.run();
    ASSERT_GE(pages.pages.size(), 3u);
    for (size_t p = 0; p < pages.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const QStringList shown = texts(pages.pages[p]);
        EXPECT_EQ(shown.front(), QStringLiteral("Treść kolumny"));
        EXPECT_EQ(shown.back(), QString::number(5 + int(p)));
        EXPECT_EQ(shown.count(QStringLiteral("Treść kolumny")), 1);
    }
    // Every row once, in order, across the pages.
    QStringList rows;
    for (const auto& page : pages.pages)
        for (const QString& s : texts(page))
            if (s.startsWith(u"Wiersz"))
                rows << s;
    ASSERT_EQ(rows.size(), 80);
    EXPECT_EQ(rows.front(), QStringLiteral("Wiersz 0 zażółć gęślą jaźń"));
    EXPECT_EQ(rows.back(), QStringLiteral("Wiersz 79 zażółć gęślą jaźń"));
    // Nothing runs into the page footer.
    for (const auto& page : pages.pages)
        for (const auto& it : page.items)
            if (it.text.startsWith(u"Wiersz"))
                EXPECT_LE(it.rect.bottom(), page.height - 720 - 360);

    const QString pdf = env.path(QStringLiteral("strony.pdf"));
    ASSERT_TRUE(report::exportPdf(pages, pdf).ok);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Wiersz 41 zażółć gęślą jaźń"))) << text.toStdString();
    // The label and the number are separate boxes, so the width of the gap between them in the
    // extracted text is not fixed.
    EXPECT_TRUE(text.contains(QStringLiteral("Strona: 6")) || text.contains(QStringLiteral("Strona:   6"))
                || text.contains(QRegularExpression(QStringLiteral("Strona:\\s+6"))));
    EXPECT_EQ(text.count(QStringLiteral("Treść kolumny")), int(pages.pages.size()));
}

TEST(ReportEngine, LandscapeTurnsThePaper)
{
    TestEnv env;
    PagedReport t(3);
    t.r.orientation = 2;
    const auto& pages = t.r.run();
    ASSERT_EQ(pages.pages.size(), 1u);
    // The turned page is as wide as upright A4 is high.
    EXPECT_EQ(pages.pages[0].width, report::A4Height);
    const QString pdf = env.path(QStringLiteral("poziomo.pdf"));
    ASSERT_TRUE(report::exportPdf(pages, pdf).ok);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo measures in points of 20 twips: 16838 / 20 is about 842 and 11906 / 20 about 595.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();
    // The pattern below reads three neighbouring columns of pdffonts: embedded has to be yes,
    // subset may be either, and the Unicode map has to be yes.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    // Liberation Sans, embedded, with its Unicode map.
    EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("LiberationSans\\s.*\\syes\\s+\\S+\\s+yes"))))
        << fonts.toStdString();
}

TEST(ReportEngine, AGrowingSectionTakesItsTextsHeight)
{
    PagedReport t(2, 300);
    t.r.detail().canGrow = true;
    std::vector<int> heights;
    // Called after the height is settled, so it sees the grown height and not the 300 set in the
    // layout.
    t.r.detail().beforePrint = [&](report::Section& s) { heights.push_back(s.height); };
    // Supplies the rows one call at a time. A call that leaves eof untouched ends the data, so
    // each row has to set it to false; the counter lives in the lambda between calls.
    t.r.fetchData = [&, i = 0](bool& eof) mutable {
        if (i == 2)
            return;
        t.r.setField(QStringLiteral("opis"), i == 0 ? QStringLiteral("krótki")
                                                    : QString(QStringLiteral("bardzo długi opis paragrafu ")).repeated(12));
        ++i;
        eof = false;
    };
    const auto& pages = t.r.run();
    ASSERT_EQ(heights.size(), 2u);
    // The set height is the least a growing section takes: a short text does not shrink it.
    EXPECT_EQ(heights[0], 300);
    EXPECT_GT(heights[1], 900);
    const auto* second = find(pages.pages[0], QString(QStringLiteral("bardzo długi opis paragrafu ")).repeated(12));
    ASSERT_TRUE(second);
    // The box starts at the section's top and had its full height, so it has to grow by the same
    // amount.
    EXPECT_EQ(second->rect.height(), heights[1]);
}

TEST(ReportEngine, AGroupHeaderIsNeverLeftAloneAtThePageFoot)
{
    report::Report r;
    std::vector<Row> rows;
    // 30 rows of 500 twips fill most of a page; the header of the second group lands at its foot.
    for (int i = 0; i < 31; ++i)
        rows.push_back({i < 29 ? QStringLiteral("A") : QStringLiteral("B"), {}, Currency::fromZloty(1)});
    feed(r, rows);
    r.topMargin = r.bottomMargin = 0;
    auto& g = r.addGroup(QStringLiteral("hdrFunction"), QStringLiteral("dzial"), QStringLiteral("ft"), 300);
    g.addTextBox(QStringLiteral("txtDzial"), 0, 0, 1000, 300, QStringLiteral("dzial"));
    // The header and 29 lines of A take 300 + 29 * 550 = 16250 of the page's 16838 twips. The 588
    // left would hold the header of B, but not a line of 550 under it, so header and line both
    // move to page 2.
    r.detail().height = 550;
    r.detail().addTextBox(QStringLiteral("k"), 2000, 0, 1000, 500, QStringLiteral("kwota"));
    const auto& pages = r.run();
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(texts(pages.pages[1]).front(), QStringLiteral("B"));
    // The first page ends with an amount of A; a stranded header would make "B" the last text.
    EXPECT_EQ(texts(pages.pages[0]).back(), QStringLiteral("1"));
}

TEST(ReportEngine, SubReportsRerunPerLineTakeNoHeightWhenEmptyAndFlowOnOverPages)
{
    TestEnv env;
    db::Connection conn;
    conn.openFile(env.copyDelivered(QStringLiteral("data.dat")));
    conn.execute(QStringLiteral("create table szczegoly (grupa text, opis text)"));
    conn.execute(QStringLiteral("insert into szczegoly values ('B', 'pierwszy'), ('B', 'drugi')"));
    for (int i = 0; i < 120; ++i)
        conn.execute(QStringLiteral("insert into szczegoly values ('C', ?)"), {QStringLiteral("długi %1").arg(i)});

    auto sub = std::make_shared<report::Report>();
    // The connection is declared before both reports and so is destroyed after them.
    sub->dataControl.connection = &conn;
    sub->detail().height = 250;
    sub->detail().addTextBox(QStringLiteral("txtOpis"), 200, 0, 3000, 250, QStringLiteral("opis"));
    int subRuns = 0;
    // Counts the runs of the sub-report: one for each of the four lines, also for A and D, which
    // have no matching rows.
    sub->reportStart = [&] { ++subRuns; };

    report::Report r;
    feed(r, {{"A"}, {"B"}, {"C"}, {"D"}});
    r.detail().height = 300;
    r.detail().canGrow = true;
    r.detail().addTextBox(QStringLiteral("txtDzial"), 0, 0, 1000, 300, QStringLiteral("dzial"));
    // Placed at 300, right at the detail's lower edge, so it needs room only when it has lines,
    // and the detail has to be able to grow.
    r.detail().addSubReport(QStringLiteral("SubReport"), 0, 300, 8000, sub);
    // Runs before the line's sub-report is read, so the query and its parameter belong to the
    // current row.
    r.detail().format = [&](report::Section&) {
        sub->dataControl.sql = QStringLiteral("select opis from szczegoly where grupa = ? order by rowid");
        sub->dataControl.params = {r.field(QStringLiteral("dzial"))};
    };
    const auto& pages = r.run();
    ASSERT_TRUE(pages.error.isEmpty()) << pages.error.toStdString();
    EXPECT_EQ(subRuns, 4);
    ASSERT_GE(pages.pages.size(), 2u);
    const QStringList first = texts(pages.pages[0]);
    EXPECT_EQ(first.mid(0, 5), (QStringList{"A", "B", "pierwszy", "drugi", "C"}));
    // An empty sub-report takes no height: B follows A at the detail's own height.
    EXPECT_EQ(find(pages.pages[0], QStringLiteral("B"))->rect.top() - find(pages.pages[0], QStringLiteral("A"))->rect.top(), 300);
    // The long one flows on, and D follows it.
    QStringList all;
    for (const auto& p : pages.pages)
        all << texts(p);
    // A and B, two lines under B, C, its 120 lines, and D make 126. The lines under C alone take
    // 120 * 250 = 30000 twips, more than a page, so they have to break.
    EXPECT_EQ(all.count(), 2 + 2 + 1 + 120 + 1);
    EXPECT_EQ(all.back(), QStringLiteral("D"));
    EXPECT_EQ(all[all.size() - 2], QStringLiteral("długi 119"));
    for (const auto& p : pages.pages)
        for (const auto& it : p.items)
            EXPECT_LE(it.rect.bottom(), p.height - r.bottomMargin);
}

TEST(ReportEngine, ContentsEntriesPointAtTheirPages)
{
    PagedReport t(80);
    auto& g = t.r.addGroup(QStringLiteral("hdrFunction"), QStringLiteral("dzial"), QStringLiteral("ft"), 300);
    g.addTextBox(QStringLiteral("txtDzial"), 0, 0, 1000, 300, QStringLiteral("dzial"));
    // The backslash parts the levels of the path. The entry is requested while the header is being
    // formatted, and its page and top must match where the header is finally printed.
    g.format = [&](report::Section& s) { t.r.addTocEntry(QStringLiteral("Jednostka\\") + s[QStringLiteral("txtDzial")].text); };
    const auto& pages = t.r.run();
    ASSERT_EQ(pages.toc.size(), 8u);
    for (const auto& e : pages.toc) {
        SCOPED_TRACE(e.path.toStdString());
        // The entry's page is an index from 0, not the number printed in the footer; the part of
        // the path after the first backslash is the header's text.
        const auto* item = find(pages.pages[size_t(e.page)], e.path.section(u'\\', 1));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->rect.top(), e.top);
    }
    EXPECT_EQ(pages.toc[0].path, QStringLiteral("Jednostka\\0"));
    EXPECT_GT(pages.toc[7].page, 0);
}

TEST(ReportEngine, AFailingQueryEndsTheRunAndKeepsThePagesMade)
{
    TestEnv env;
    db::Connection conn;
    conn.openFile(env.copyDelivered(QStringLiteral("data.dat")));
    auto sub = std::make_shared<report::Report>();
    sub->dataControl.connection = &conn;
    sub->detail().addTextBox(QStringLiteral("x"), 0, 0, 1000, 200, QStringLiteral("x"));

    PagedReport t(80);
    t.r.detail().addSubReport(QStringLiteral("SubReport"), 0, 400, 8000, sub);
    // The sub-report's reads go in read transactions of 20, ended before the error is told.
    t.r.readsPerTransaction = 20;
    bool readTogether = false;
    t.r.detail().format = [&](report::Section&) {
        // With one sub-report read per row, row 30 falls inside a batch of 20 and not at its edge,
        // so the transaction has to be open.
        if (t.r.rowIndex() == 30)
            readTogether = conn.inTransaction();
        // Up to row 49 the query is valid and returns no rows. From row 50 it names a table that
        // does not exist, which fails the run when a page is already full.
        sub->dataControl.sql = t.r.rowIndex() < 50 ? QStringLiteral("select 1 as x where 0") : QStringLiteral("select x from brak");
    };
    QString told;
    // Starts as true, so the check below also fails when the error handler is never called.
    bool toldInTransaction = true;
    t.r.error = [&](const QString& d) {
        told = d;
        toldInTransaction = conn.inTransaction();
    };
    const auto& pages = t.r.run();
    EXPECT_TRUE(readTogether);
    EXPECT_FALSE(toldInTransaction);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_FALSE(pages.error.isEmpty());
    EXPECT_EQ(told, pages.error);
    EXPECT_TRUE(told.contains(QStringLiteral("brak"))) << told.toStdString();
    ASSERT_GE(pages.pages.size(), 2u);
    EXPECT_TRUE(texts(pages.pages[0]).contains(QStringLiteral("Wiersz 0 zażółć gęślą jaźń")));
    // A second run gives the first result.
    EXPECT_EQ(&t.r.run(), &pages);
}

}  // namespace
