/*
 * Drives the plan report through its window and judges the outcome as a reader would, by the text
 * of the PDF, the viewer's pages and contents pane, and the exported spreadsheet. Each test opens
 * the window, fills its controls and then asks for the PDF or clicks the preview, since the
 * viewer's pages and the app's report settings are read only after that. The fixture pins the
 * styles, turns PDF text into pages of tidy lines and can add a unit with known amounts. Tests
 * that replace the error dialog put the default back before they end.
 */
#include "PlanFixtures.h"

#include "planreports/LayoutParts.h"
#include "platform/report/Viewer.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

// The plan report as a treasurer holds it: which lines stand on which page, the contents
// pane, the header text and the first page number.
namespace {

using namespace plantest;

class PlanPrintout : public PlanPdf {
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the styles written below are the ones the reports
        // use.
        PlanPdf::SetUp();
        // The look of a stored set-up: light dział and rozdział lines, black on white elsewhere.
        const std::int32_t grounds[] = {0xE0E0E0, 0xF0F0F0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        // The index is the style number and picks the ground from the table above. Every field
        // that affects text width or look is fixed, because the wrapping and column checks depend
        // on the font and its size.
        for (int i = 0; i < 8; ++i) {
            rptStyleRecord& st = app.rptStyles[size_t(i)];
            st.fontName = QStringLiteral("Arial CE");
            st.fontSize = i == rptStyle::Head ? 12 : 8;
            st.bold = i == rptStyle::Function || i == rptStyle::Head || i == rptStyle::Foot;
            st.foreColor = 0;
            st.backColor = grounds[i];
        }
    }
    // The PDF's text page by page, each page's lines simplified.
    std::vector<QStringList> pagesOf(frmReports* w) { return pagesIn(pdfOf(w)); }
    // Form feeds separate the pages in the extracted text. Blank lines are dropped and runs of
    // spaces shrink to one, so column positions are lost here; a page without text is left out, so
    // an index counts the pages that carry text.
    static std::vector<QStringList> pagesIn(const QString& pdf)
    {
        std::vector<QStringList> out;
        for (const QString& page : pdf.split(u'\f', Qt::SkipEmptyParts)) {
            QStringList lines;
            for (const QString& line : page.split(u'\n', Qt::SkipEmptyParts))
                if (!line.simplified().isEmpty())
                    lines << line.simplified();
            if (!lines.isEmpty())
                out.push_back(lines);
        }
        return out;
    }
    // Finds the first line at or after from that contains the text, or gives -1. The match is
    // case-sensitive, so "Dział" finds the column captions but not "działów" within a title.
    static int lineWith(const QStringList& lines, const QString& what, int from = 0)
    {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(what))
                return i;
        return -1;
    }
    // Adds a unit to bill1 with three outlay lines in two rozdziały of dział 600. The amounts 100,
    // 200 and 300 make its total 600, which the per-unit test looks for.
    std::int32_t addUnit(const char* name, const char* symbol)
    {
        data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values (?, ?)"),
                       {QString::fromUtf8(name), QString::fromLatin1(symbol)});
        // Read before the item inserts below, which would replace the last insert id with their
        // own.
        const auto unit = std::int32_t(data().lastInsertId());
        const struct {
            const char* sub;
            const char* par;
            int value;
        } lines[] = {{"60004", "421", 100}, {"60004", "430", 200}, {"60016", "605", 300}};
        for (const auto& l : lines)
            data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                          "utm_outlays, utm_value_own) values (?, ?, ?, ?, 0, -1, ?)"),
                           {bill1, unit, QString::fromLatin1(l.sub), QString::fromLatin1(l.par), zl(l.value)});
        return unit;
    }
};

TEST_F(PlanPrintout, EveryUnitBeginsItsOwnPageUnderItsNameAndCaptionsWithItsContentsEntry)
{
    const auto school = addUnit("Szkoła nr 1", "SP1");
    const auto kindergarten = addUnit("Przedszkole nr 2", "P2");
    auto s = store();
    s.selectAllSubFunctions();
    s.selectAllParagraphs();
    frmReports* w = open();
    w->chkShowUnits->setChecked(true);
    w->optUnits[2]->setChecked(true);
    // The list keys its rows by "J" and the unit's id, so id 7 would be row "J7".
    for (auto unit : {school, kindergarten})
        w->rowByKey(w->lstUnits, QStringLiteral("J%1").arg(unit))->setCheckState(0, Qt::Checked);
    const std::vector<QStringList> pages = pagesOf(w);
    ASSERT_TRUE(app.rptSettings.perUnitReports);
    ASSERT_EQ(pages.size(), 2u) << pages.front().join(u'\n').toStdString();
    // In the query's order of units, each on a page of its own.
    const bool schoolFirst = lineWith(pages[0], QStringLiteral("Szkoła nr 1")) >= 0;
    // The order of the units is not fixed by the test, so the names are arranged to match the
    // pages: units[p] is the one expected on page p.
    const char* units[] = {schoolFirst ? "Szkoła nr 1" : "Przedszkole nr 2", schoolFirst ? "Przedszkole nr 2" : "Szkoła nr 1"};
    for (size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(units[p]);
        const QStringList& lines = pages[p];
        const int name = lineWith(lines, QString::fromUtf8(units[p]));
        const int captions = lineWith(lines, QStringLiteral("Dział"));
        ASSERT_GE(name, 0) << lines.join(u'\n').toStdString();
        // The other unit's name must be absent, or the page break between units has failed.
        EXPECT_EQ(lineWith(lines, QString::fromUtf8(units[1 - p])), -1);
        EXPECT_LT(name, captions);
        // The unit's three lines under its dział and rozdziały, then its totals.
        int last = captions;
        // Each search starts one line below the previous hit, so the loop proves the order as well
        // as the presence of the lines. It ends with last on the totals line, which is checked
        // next.
        for (const char* line : {"Transport i łączność", "Zakup materiałów", "Zakup usług", "Inwestycje", "Razem"}) {
            const int at = lineWith(lines, QString::fromUtf8(line), last + 1);
            ASSERT_GT(at, last) << line << "\n" << lines.join(u'\n').toStdString();
            last = at;
        }
        EXPECT_TRUE(lines[last].endsWith(QStringLiteral("600,00"))) << lines[last].toStdString();
    }
    // The contents: every unit with its dział, in the viewer's pane too.
    QStringList entries;
    // Path and page are joined into one string so that both are matched at once. Pages count from
    // 0 here, so the first unit's entry ends in "@0".
    for (const auto& e : w->previewWindow->ARViewer->pages().toc)
        entries << e.path + u'@' + QString::number(e.page);
    for (size_t p = 0; p < 2; ++p)
        EXPECT_TRUE(entries.contains(QString::fromUtf8(units[p]) + QStringLiteral("\\600 - Transport i łączność@")
                                     + QString::number(p)))
            << entries.join(u' ').toStdString();
    QStringList tree;
    QTreeWidget* pane = w->previewWindow->ARViewer->contents();
    // The pane is a tree of units with their działy as children; joining the two levels gives the
    // same path form as the contents entries.
    for (int i = 0; i < pane->topLevelItemCount(); ++i)
        for (int k = 0; k < pane->topLevelItem(i)->childCount(); ++k)
            tree << pane->topLevelItem(i)->text(0) + u'\\' + pane->topLevelItem(i)->child(k)->text(0);
    EXPECT_TRUE(tree.contains(QStringLiteral("Szkoła nr 1\\600 - Transport i łączność"))) << tree.join(u' ').toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("Przedszkole nr 2\\600 - Transport i łączność")));
}

TEST_F(PlanPrintout, AThreeLineHeaderAndAWrappingTitlePrintWhole)
{
    frmReports* w = open();
    const QStringList head = {QStringLiteral("Załącznik nr 2"), QStringLiteral("do uchwały nr XII/85/2004"),
                              QStringLiteral("Rady Gminy z dnia 30 czerwca 2004")};
    w->txtHead->setPlainText(head.join(u'\n'));
    w->txtTitle->setText(QStringLiteral("Plan wydatków budżetu gminy na rok 2004 według działów, rozdziałów i paragrafów"));
    // The raw text is kept beside the split pages because the column check further down needs the
    // original spacing, which pagesIn removes.
    const QString printed = pdfOf(w);
    const std::vector<QStringList> pages = pagesIn(printed);
    ASSERT_FALSE(pages.empty());
    const QString first = pages.front().join(u'\n');
    // The long title may break anywhere, so only its opening words and its last word are sought;
    // finding the last one shows that the end was not cut off.
    for (const char* line : {"Załącznik nr 2", "do uchwały nr XII/85/2004", "Rady Gminy z dnia 30 czerwca 2004",
                             "Plan wydatków budżetu gminy", "paragrafów"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(line))) << line << "\n" << first.toStdString();
    // The captions follow under the header, not over it.
    EXPECT_GT(lineWith(pages.front(), QStringLiteral("Dział")), lineWith(pages.front(), QStringLiteral("Rady Gminy")));
    // The header a block on the right, its lines one under the other, none run on after the
    // title; the exports keep such a block as printed.
    const std::vector<qsizetype> at = reporttest::columnsOf(printed, head);
    ASSERT_EQ(at.size(), 3u) << printed.toStdString();
    // Positions are in characters of the extracted text: the block must start beyond column 40,
    // and its other lines may stray from the first by two at most.
    EXPECT_GT(at[0], 40) << printed.toStdString();
    EXPECT_LE(std::abs(at[1] - at[0]), 2) << printed.toStdString();
    EXPECT_LE(std::abs(at[2] - at[0]), 2) << printed.toStdString();
}

// The sheet as LibreOffice opens it: every figure and caption whole in the columns made for
// it, the header block in whole lines, and the page number the page prints.
TEST_F(PlanPrintout, TheSpreadsheetShowsEveryFigureAndCaptionWhole)
{
    // A nine-digit amount makes the figures wide enough to put the column widths to the test.
    insertEntry(data(), bill2, sub60004, par430, 0, true, zl(987654321));
    const struct {
        const char* layout;
        bool plan;
    } layouts[] = {{"plan", true}, {"zmiany", false}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.layout);
        frmReports* w = open();
        // The second layout takes the change report over the whole of 2004, so that the entry
        // added above can appear in it too.
        if (!l.plan) {
            w->opt[1]->setChecked(true);
            w->optShowPar[1]->setChecked(true);
            w->dtpFrom->setDate(QDate(2004, 1, 1));
            w->dtpTo->setDate(QDate(2004, 12, 31));
        }
        w->txtHead->setPlainText(QStringLiteral("Załącznik nr 2\ndo Uchwały Nr I/1/2004\nRady Gminy z dnia 10 stycznia 2004"));
        w->txtTitle->setText(QStringLiteral("Plan wydatków budżetu gminy na 2004 rok"));
        w->txtStartNumbering->setText(QStringLiteral("5"));
        const QString pdf = pdfOf(w);
        ASSERT_TRUE(pdf.contains(QStringLiteral("987 654"))) << pdf.toStdString();
        const QString xlsx = env.path(QString::fromLatin1(l.layout) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(report::exportXls(w->previewWindow->ARViewer->pages(), xlsx).ok);
        const QString out = env.path(QString::fromLatin1(l.layout));
        const std::vector<reporttest::SheetCell> cells = reporttest::sheetCells(xlsx, out);
        // The fit check would pass on an empty sheet, so a fair number of cells is required first;
        // the count of number cells below guards likewise against figures exported as text.
        ASSERT_GT(cells.size(), 20u);
        EXPECT_EQ(reporttest::cellsThatDoNotFit(cells), QStringList());
        int numbers = 0;
        QStringList shown;
        for (const auto& c : cells) {
            numbers += c.number;
            shown << c.lines;
        }
        EXPECT_GT(numbers, 10);
        for (const char* line : {"Załącznik nr 2", "do Uchwały Nr I/1/2004", "Rady Gminy z dnia 10 stycznia 2004", "Strona:", "5"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line << "\n" << shown.join(u'|').toStdString();
        // The list is searched for a whole line equal to "1", so the 1 in "Nr I/1/2004" does not
        // count. With numbering from 5, the first page must show 5 alone.
        EXPECT_FALSE(shown.contains(QStringLiteral("1"))) << "the page number unshifted";
        // The sheet is rendered by the office program and read back, since only then do too narrow
        // columns show as "###". Its thousands separator is a comma, where the report's own PDF
        // has a space.
        const QString sheet = reporttest::pdfText(reporttest::convertWithOffice(xlsx, QStringLiteral("pdf"), out));
        EXPECT_TRUE(sheet.contains(QStringLiteral("987,654,"))) << sheet.toStdString();
        EXPECT_FALSE(sheet.contains(QStringLiteral("###"))) << sheet.toStdString();
        w->previewWindow->close();
    }
}

TEST_F(PlanPrintout, TheChangeReportsDateCaptionsTakeASecondLineAboveTheirColumns)
{
    // Narrow enough for portrait: three blocks of one column each.
    app.rptSettings.colWidth[0] = 2500;
    app.rptSettings.colWidth[4] = 1300;
    frmReports* w = open();
    w->opt[1]->setChecked(true);
    w->optShowPar[1]->setChecked(true);
    w->dtpFrom->setDate(QDate(2004, 1, 10));
    w->dtpTo->setDate(QDate(2004, 6, 30));
    const std::vector<QStringList> pages = pagesOf(w);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(w->previewWindow->ARViewer->pages().pages.front().orientation, 1);
    const report::Page& page = w->previewWindow->ARViewer->pages().pages.front();
    const report::Item* date = nullptr;
    const report::Item* column = nullptr;
    for (const auto& it : page.items) {
        if (it.text == QStringLiteral("Stan na dzień:10-01-04"))
            date = &it;
        // The caption stands once in each block, so the leftmost one is kept: it belongs to the
        // first block, under the opening date.
        if (it.text == QStringLiteral("Razem kol.") && (!column || it.rect.left() < column->rect.left()))
            column = &it;
    }
    ASSERT_TRUE(date && column);
    // Measures the height the text needs when wrapped to the width of the printed item, using a
    // scratch control with the same text and font. The item must be at least that tall, or its
    // second line would be cut.
    EXPECT_GE(date->rect.height(), report::textHeight([&] {
        report::Control c;
        c.text = date->text;
        c.font = date->font;
        c.width = date->rect.width();
        return c;
    }()));
    EXPECT_GT(date->rect.height(), 360);  // two lines in the narrow block
    EXPECT_GE(column->rect.top(), date->rect.bottom());
    // The caption is a single item, so finding its date on a later line of the PDF than its words
    // proves that it really wrapped.
    EXPECT_GT(lineWith(pages.front(), QStringLiteral("10-01-04")), lineWith(pages.front(), QStringLiteral("Stan na dzień")));
}

TEST_F(PlanPrintout, TheFirstPageNumberIsReadAlikeAndNeverWraps)
{
    frmReports* w = open();
    int dialogs = 0;
    // The handler counts into a local variable by reference, so it must be removed before the test
    // returns. Answering LeaveProcedure abandons the preview at the error.
    errortrap::setDialog([&](const errortrap::ErrorInfo& e) {
        ++dialogs;
        EXPECT_EQ(e.number, 6);
        EXPECT_TRUE(e.description.contains(QStringLiteral("32767"))) << e.description.toStdString();
        return int(errortrap::LeaveProcedure);
    });
    // The limit is 32767: "1E4" is 10000 and passes, "1E5" is 100000 and is refused although the
    // box keeps it. "2,6" has a decimal comma and rounds to 3, "3x" is cut to its leading number,
    // and "0" is raised to 1.
    const struct {
        const char* typed;
        const char* kept;  // after the box loses the focus
        int first;         // 0: refused by the preview
    } cases[] = {{"1E5", "1E5", 0}, {"1E4", "1E4", 10000}, {"2,6", "2,6", 3}, {"3x", "3", 3}, {"0", "1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->txtStartNumbering->setText(QString::fromLatin1(c.typed));
        w->txtStartNumbering_LostFocus();
        EXPECT_EQ(w->txtStartNumbering->text(), QString::fromLatin1(c.kept));
        // A value no case can produce, so that a refused preview is seen to leave the setting
        // untouched and an accepted one to write it.
        app.rptSettings.firstPageNumber = -7;
        const int before = dialogs;
        w->cmdPreview_Click();
        if (c.first == 0) {
            EXPECT_EQ(dialogs, before + 1);
            EXPECT_EQ(app.rptSettings.firstPageNumber, -7);
        } else {
            EXPECT_EQ(dialogs, before);
            EXPECT_EQ(app.rptSettings.firstPageNumber, c.first);
        }
    }
    errortrap::setDialog(nullptr);
}

TEST_F(PlanPrintout, GoneOnPastTheOverflowThePagesCountFromOne)
{
    frmReports* w = open();
    // Next carries on after the failed conversion instead of leaving, so the report is still
    // printed, with 1 as its first page.
    errortrap::setDialog([](const errortrap::ErrorInfo&) { return int(errortrap::Next); });
    w->txtStartNumbering->setText(QStringLiteral("1E5"));
    const QString pdf = pdfOf(w);
    errortrap::setDialog(nullptr);
    EXPECT_EQ(app.rptSettings.firstPageNumber, 1);
    // The word boundary after the 1 keeps a number such as 10 or 100000 from matching.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Strona:\\s+1\\b")))) << pdf.toStdString();
    // A first page left at the reset 0 by any other road prints page 1 as well.
    report::Section footer(QStringLiteral("PageFooter"), report::SectionKind::PageFooter, 300);
    footer.addTextBox(QStringLiteral("fldPage"), 0, 0, 500, 300).text = QStringLiteral("1");
    // Both passes use the same footer, so the second starts from the text the first one left;
    // neither zero nor a negative start may move it.
    for (int first : {0, -3}) {
        layoutparts::shiftPageNumber(footer, first);
        EXPECT_EQ(footer[QStringLiteral("fldPage")].text, QStringLiteral("1")) << first;
    }
}

}  // namespace
