/*
 * Checks the schedule report at three levels: the numbering of periods, the rows with their
 * running sums, and the PDF that the options window produces. The fixture adds instalments to
 * several resolutions, chosen so that a wrong budget, a wrong date limit or a wrong grouping
 * changes a figure. The date range selects resolutions by their own date, while the date of an
 * instalment decides the period it falls into. The clock is fixed for these tests and released
 * afterwards.
 */
#include "entries/EntriesFixture.h"

#include "../platform/report/ReportFixture.h"

#include "platform/clock/Clock.h"
#include "platform/report/Export.h"
#include "reporting/frmPreview.h"
#include "schedules/ScheduleReport.h"
#include "schedules/frmReportSchedule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

using namespace schedules;

// Week 1 begins on 1 January whatever the weekday, and each Sunday after that starts the next. In
// 2005 week 2 starts on 2 January, so week 10 runs from 27 February to 5 March and week 13 starts
// on 20 March. In 2006 the year itself begins on a Sunday, so week 1 has seven days and 8 January
// is in week 2.
TEST(ScheduleReportRulesTest, PeriodNumbers)
{
    struct Case {
        QDate date;
        int week, month, quarter;
    } cases[] = {
        {QDate(2005, 1, 1), 1, 1, 1},    // a Saturday: week 1 is one day long
        {QDate(2005, 1, 2), 2, 1, 1},    // weeks begin on Sunday
        {QDate(2005, 3, 5), 10, 3, 1},   {QDate(2005, 3, 20), 13, 3, 1},
        {QDate(2005, 12, 31), 53, 12, 4}, {QDate(2004, 10, 1), 40, 10, 4},
        {QDate(2006, 1, 1), 1, 1, 1},    {QDate(2006, 1, 8), 2, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(periodOf(c.date, Period::Week), c.week) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(periodOf(c.date, Period::Month), c.month);
        EXPECT_EQ(periodOf(c.date, Period::Quarter), c.quarter);
    }
}

// Instalments of A (10 January), B (30 March), D (31 March) and of a resolution of another
// budget; the range ends on 30 March, so D is left out.
class ScheduleReportTest : public EntriesFixture {
protected:
    void SetUp() override
    {
        EntriesFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2005, 3, 30), QTime(9, 0)));
        const std::int32_t other = addBudget(QStringLiteral("Plan 2005 bis"), 2005);
        const std::int32_t billX = addResolution(other, QStringLiteral("1/2005"), QDate(2005, 1, 2));
        instalment(billA, QDate(2005, 3, 5), true, zl(100));
        instalment(billA, QDate(2005, 3, 20), false, zl(300));
        instalment(billB, QDate(2005, 10, 10), true, zl(50));
        instalment(billB, QDate(2004, 10, 1), false, zl(20));  // another year, the same month
        // The instalment falls after the end of the range but still counts, since its resolution
        // is dated within it. For D it is the other way round.
        instalment(billC, QDate(2005, 6, 1), false, zl(70));
        // Large on purpose: if the other budget leaked in, the March outlays would jump from 100
        // to 1099.
        instalment(billX, QDate(2005, 3, 1), true, zl(999));
        instalment(billD, QDate(2005, 3, 1), true, zl(5));
    }
    void TearDown() override
    {
        Clock::reset();
        EntriesFixture::TearDown();
    }

    // Subsection, paragraph and percent are the same in every row, as the report sums by period
    // and by the incomes or outlays side alone.
    void instalment(std::int32_t bill, QDate date, bool outlay, Currency value)
    {
        data().execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_date, "
                                      "sch_percent, sch_value) values (?, '60016', '4010', ?, ?, 1, ?)"),
                       {bill, outlay, JetDate::fromDate(date), value});
    }

    // Each text gives the period, then incomes and outlays, both with their running sum, then the
    // balance and the running balance.
    std::vector<QString> rows(Period p)
    {
        std::vector<QString> out;
        for (const ScheduleReportRow& r : scheduleReportRows(data(), budget, JetDate::fromDate(QDate(2001, 1, 1)),
                                                             JetDate::fromDate(QDate(2005, 3, 30)), p))
            out.push_back(QStringLiteral("%1: %2 %3 %4 %5 %6 %7")
                              .arg(r.period)
                              .arg(r.incomes.toString(), r.incomesRunning.toString(), r.outlays.toString(),
                                   r.outlaysRunning.toString(), r.balance().toString(), r.runningBalance().toString()));
        return out;
    }

    QStringList pdfLines(const report::PageCollection& pages)
    {
        const QString path = env.path(QStringLiteral("schedule.pdf"));
        const report::ExportStatus status = report::exportPdf(pages, path);
        EXPECT_TRUE(status.ok) << status.description.toStdString();
        QStringList out;
        for (const QString& line : reporttest::pdfText(path).split(u'\n'))
            if (!line.simplified().isEmpty())
                out << line.simplified();
        return out;
    }
};

TEST_F(ScheduleReportTest, PeriodsWithRunningSums)
{
    // March has 300 - 100 = 200. June adds 70, giving 370 of incomes and 270 in all. October has
    // 20 - 50 = -30, which brings the running balance to 240; its 20 is from 2004, because the
    // period number ignores the year.
    EXPECT_EQ(rows(Period::Month), (std::vector<QString>{"3: 300 300 100 100 200 200", "6: 70 370 0 100 70 270",
                                                         "10: 20 390 50 150 -30 240"}));
    // The figures match the monthly ones because the three months lie in different quarters. The
    // third quarter has no instalments and so no row.
    EXPECT_EQ(rows(Period::Quarter), (std::vector<QString>{"1: 300 300 100 100 200 200", "2: 70 370 0 100 70 270",
                                                           "4: 20 390 50 150 -30 240"}));
    // By weeks the groups split: the two March dates fall into weeks 10 and 13, and the two
    // October dates into 40 and 42. The last running balance is 240 again.
    EXPECT_EQ(rows(Period::Week),
              (std::vector<QString>{"10: 0 0 100 100 -100 -100", "13: 300 300 0 100 300 200",
                                    "23: 70 370 0 100 70 270", "40: 20 390 0 100 20 290", "42: 0 390 50 150 -50 240"}));
    // A range without instalments has no rows.
    EXPECT_TRUE(scheduleReportRows(data(), budget, JetDate::fromDate(QDate(2001, 1, 1)),
                                   JetDate::fromDate(QDate(2005, 1, 9)), Period::Month)
                    .empty());
}

TEST_F(ScheduleReportTest, WindowPreviewsEachPeriodOnPdf)
{
    // A marker in the shared report settings; it is read again at the end to see that the report
    // left it alone.
    app.rptSettings.colText[0] = QStringLiteral("Tekst");
    frmReportSchedule* w = frmReportSchedule::showForm(app, mdi);
    EXPECT_EQ(w->windowTitle(), u"Raport harmonogramu dochodów i wydatków budżetowych");
    EXPECT_EQ(w->cboPeriod->currentText(), u"Miesięcznie");
    EXPECT_EQ(w->dtpFrom->date(), QDate(2001, 1, 1));
    EXPECT_EQ(w->dtpTo->date(), QDate(2005, 12, 31));
    // Brings the end back to 30 March, so that D, dated a day later, stays out and the figures
    // equal those of the row test.
    w->dtpTo->setDate(QDate(2005, 3, 30));
    w->txtTitle->setText(QStringLiteral("Harmonogram 2005"));
    const std::pair<int, const char*> periods[] = {{0, "Tydzień"}, {1, "Miesiąc"}, {2, "Kwartał"}};
    for (const auto& [index, caption] : periods) {
        w->cboPeriod->setCurrentIndex(index);
        std::shared_ptr<report::Report> r = w->makeReport();
        const QStringList lines = pdfLines(r->run());
        SCOPED_TRACE(caption);
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines.join(u'\n').contains(u"Harmonogram 2005"));
        // The period caption must stand directly before the column headings, on the same line, and
        // change with the chosen period.
        EXPECT_TRUE(lines.join(u'\n').contains(QString::fromUtf8(caption) + QStringLiteral(" Dochody Dochody narastająco Wydatki")));
        EXPECT_TRUE(lines.join(u'\n').contains(u"Saldo narastająco"));
    }
    w->cboPeriod->setCurrentIndex(1);
    const QStringList monthly = pdfLines(w->makeReport()->run());
    // The same October row as in the monthly check above, now with the printed number format.
    EXPECT_TRUE(monthly.contains(u"10 20,00 390,00 50,00 150,00 -30,00 240,00")) << monthly.join(u'\n').toStdString();
    // The period caption is the layout's own: other reports still read their text column's.
    EXPECT_EQ(app.rptSettings.colText[0], u"Tekst");
    frmPreview* preview = w->cmdPreview_Click();
    ASSERT_NE(preview, nullptr);
    // The viewer takes its window title from the report title typed in the options.
    EXPECT_EQ(preview->windowTitle(), u"Harmonogram 2005");
}

}  // namespace
