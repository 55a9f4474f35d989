/*
 * Checks instalment schedules from the number rules up to the forms that edit them. The first
 * tests call the parsing, rounding, date and interval functions directly. SchedulePanelTest then
 * writes instalments straight into the table, opens resolution B on its schedule tab, and drives
 * the panel by keys, menu commands and modal dialogs. After each action it reads back the stored
 * rows, the list on screen or both, so that storage and redrawing are checked apart.
 * ApplyTemplateTest adds a template on top of that data and copies it to the whole outlay side or
 * to one paragraph. Scripted answers must be set, and dialog callbacks armed, before the call that
 * needs them.
 */
#include "entries/EntriesFixture.h"

#include "entries/SchedulePanel.h"
#include "schedules/ScheduleQueries.h"
#include "schedules/ScheduleRules.h"
#include "schedules/TemplateQueries.h"
#include "schedules/frmChooseScheduleTemplate.h"
#include "schedules/frmGenerateSchedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cmath>

namespace {

using namespace schedules;

// The paragraph's text colour sums up its schedule: blue when the shares make up the whole, red
// when they do not, black when there are no instalments.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

TEST(ScheduleRulesTest, TypedSharesAndAmounts)
{
    // The sign of % does not decide how a number is read, its size does: up to 1 in magnitude it
    // is a fraction, above 1 it is percent. So "1" is the whole amount while "1,5" is 0.015, and 1
    // 234,56 × 0.015 = 18,5184 gives 18,52. Shares are kept to four decimals, so 33,333 is stored
    // as 0.3333 and gives 411,48.
    struct Case {
        const char* typed;
        const char* shown;
        double stored;
        const char* amount;  // of 1 234,56
    } cases[] = {
        {"25", "25,00%", 0.25, "308,64"},       {"0,25", "25,00%", 0.25, "308,64"},
        {"25%", "25,00%", 0.25, "308,64"},      {"25,00%", "25,00%", 0.25, "308,64"},
        {"1", "100,00%", 1.0, "1 234,56"},      {"1,5", "1,50%", 0.015, "18,52"},
        {"-0,5", "-50,00%", -0.5, "-617,28"},   {"33,333", "33,33%", 0.3333, "411,48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<double> read = readShare(QString::fromUtf8(c.typed));
        ASSERT_TRUE(read);
        // Parsing and scaling are two steps: readShare() only tells whether the text is a number,
        // typedShare() turns that number into the stored fraction.
        const double share = typedShare(*read);
        EXPECT_NEAR(share, c.stored, 1e-12);
        EXPECT_EQ(shareText(share), QString::fromUtf8(c.shown));
        // Currency units are ten-thousandths, so 12345600 units are 1 234,56.
        EXPECT_EQ(amountText(amountOfShare(Currency::fromUnits(12345600), share)), QString::fromUtf8(c.amount));
    }
    for (const char* bad : {"", "abc", "12x", "%"})
        EXPECT_FALSE(readShare(QString::fromUtf8(bad))) << bad;
    // Halves of a grosz go away from zero.
    EXPECT_EQ(amountOfShare(Currency::fromUnits(200), 0.25), Currency::fromUnits(100));
    // 200 units are 0,02; a quarter is 0,005, which becomes 0,01, or 100 units. The negative case
    // mirrors it, so a reduction and an increase of equal size round to equal amounts.
    EXPECT_EQ(amountOfShare(Currency::fromUnits(-200), 0.25), Currency::fromUnits(-100));
    // The amount box takes its own form back.
    EXPECT_EQ(readAmount(QStringLiteral("1 234,56")), Currency::fromUnits(12345600));
    // The grouping space may be left out and a dot is taken as the decimal separator too.
    EXPECT_EQ(readAmount(QStringLiteral("1234.5")), Currency::fromUnits(12345000));
    EXPECT_FALSE(readAmount(QStringLiteral("12,3x")));
}

TEST(ScheduleRulesTest, DatesAndColours)
{
    // A day the month lacks rolls into the next month instead of failing. This is what lets a date
    // typed for a leap year be moved to the budget's year. readDate() below is stricter: 30
    // February is refused there.
    EXPECT_EQ(budgetDate(2005, 2, 29).toDate(), QDate(2005, 3, 1));
    EXPECT_EQ(budgetDate(2005, 4, 31).toDate(), QDate(2005, 5, 1));
    EXPECT_EQ(budgetDate(2004, 2, 29).toDate(), QDate(2004, 2, 29));
    EXPECT_EQ(readDate(QStringLiteral("2004-03-15")), QDate(2004, 3, 15));
    EXPECT_EQ(readDate(QStringLiteral("15.03.2004")), QDate(2004, 3, 15));
    EXPECT_FALSE(readDate(QStringLiteral("2004-02-30")));
    EXPECT_FALSE(readDate(QStringLiteral("marzec")));

    // The first argument tells whether the paragraph has instalments. Without them the difference
    // is ignored, so even a full 1.0 stays black.
    EXPECT_EQ(parRowColour(false, 1.0), RowColour::Black);
    // The limit is half a percent and is itself red: 0.0049 still counts as nothing left, 0.005
    // does not.
    const std::pair<double, RowColour> diffs[] = {
        {0.0, RowColour::Blue},    {0.004, RowColour::Blue}, {-0.0049, RowColour::Blue},
        {0.005, RowColour::Red},   {-0.005, RowColour::Red}, {1.0, RowColour::Red},
    };
    for (const auto& [d, colour] : diffs)
        EXPECT_EQ(parRowColour(true, d), colour) << d;
    // 8 × 8,33% and 4 × 8,34%, summed in single precision, leave nothing.
    float total = 0;
    // The shares are added as floats on purpose: 8 × 0.0833 + 4 × 0.0834 is 1, but single
    // precision may leave a tiny remainder, which must neither show in the text nor turn the row
    // red.
    for (int i = 0; i < 12; ++i)
        total += i < 8 ? 0.0833f : 0.0834f;
    EXPECT_EQ(shareText(1.0 - double(total)), QStringLiteral("0,00%"));
    EXPECT_EQ(parRowColour(true, 1.0 - double(total)), RowColour::Blue);
}

TEST(ScheduleRulesTest, GeneratorIntervalsAndDays)
{
    const auto& table = intervals();
    ASSERT_EQ(table.size(), 5u);
    const char* texts[] = {"miesiąc", "2 miesiące", "3 miesiące", "4 miesiące", "6 miesięcy"};
    // Four-decimal shares cannot split every whole evenly, so the last months carry the
    // correction. Twelve times 0.0833 is 0.9996, hence four months of 0.0834; six times 0.1667 is
    // 1.0002, hence two of 0.1666. A changed share has to be balanced within its own row.
    const std::vector<std::pair<int, float>> expected[] = {
        {{1, 0.0833f}, {2, 0.0833f}, {3, 0.0833f}, {4, 0.0833f}, {5, 0.0833f}, {6, 0.0833f}, {7, 0.0833f},
         {8, 0.0833f}, {9, 0.0834f}, {10, 0.0834f}, {11, 0.0834f}, {12, 0.0834f}},
        {{2, 0.1667f}, {4, 0.1667f}, {6, 0.1667f}, {8, 0.1667f}, {10, 0.1666f}, {12, 0.1666f}},
        {{3, 0.25f}, {6, 0.25f}, {9, 0.25f}, {12, 0.25f}},
        {{4, 0.3333f}, {8, 0.3333f}, {12, 0.3334f}},
        {{6, 0.5f}, {12, 0.5f}},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].text, QString::fromUtf8(texts[i]));
        ASSERT_EQ(table[i].months.size(), expected[i].size());
        double sum = 0;
        for (std::size_t m = 0; m < expected[i].size(); ++m) {
            EXPECT_EQ(table[i].months[m].month, expected[i][m].first);
            EXPECT_EQ(table[i].months[m].share, expected[i][m].second);
            // round4() removes the float error before adding; without it twelve widened floats
            // could miss the tight 1e-9 tolerance below.
            sum += round4(table[i].months[m].share);
        }
        EXPECT_NEAR(sum, 1.0, 1e-9);
    }
    // Here a day past the month's end is cut back to the last day, unlike budgetDate(), which
    // rolls over. 2002 is not a leap year, so February gives 28.
    const int day31[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(getDay(31, m, 2002), day31[m - 1]) << m;
    EXPECT_EQ(getDay(29, 2, 2002), 28);
    EXPECT_EQ(getDay(15, 4, 2002), 15);
    // A day is a whole number from 1 to 31. Whether the month has that day is left to getDay().
    for (const char* bad : {"", "0", "-1", "32", "1,5", "ab"})
        EXPECT_FALSE(readDay(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(readDay(QStringLiteral("31")), 31);
}

// B's outlays on 60016/401/0 (250,00 in B, 1 255,00 after changes). Instalments of A (earlier),
// B, C (B's date), D (later), of B's incomes side and of a resolution of another budget of the
// same year.
class SchedulePanelTest : public EntriesFixture {
protected:
    // The instalments are chosen so that a wrong filter shows in the figures. The resolution of
    // the other budget shares 1 February with A and B, so a query by date or year alone would add
    // its 900,00 to that row; D's 300,00 would show if later resolutions were counted.
    void SetUp() override
    {
        EntriesFixture::SetUp();
        addFixtureEntries();
        const std::int32_t other = addBudget(QStringLiteral("Plan 2005 bis"), 2005);
        billX = addResolution(other, QStringLiteral("1/2005"), QDate(2005, 1, 2));
        instalment(billA, QDate(2005, 2, 1), 0.5, zl(500));
        instalment(billB, QDate(2005, 2, 1), 0.25, zl(62, 50));
        instalment(billC, QDate(2005, 3, 1), 0.1, zl(0, 50));
        instalment(billD, QDate(2005, 4, 1), 0.3, zl(300));
        instalment(billX, QDate(2005, 2, 1), 0.9, zl(900));
        instalment(billB, QDate(2005, 5, 1), 0.9, zl(900), false);
    }

    // Writes past the panel, so nothing is rounded, merged by date or checked: share and value are
    // stored exactly as given and need not agree. The subdivision is fixed at 60016.
    void instalment(std::int32_t bill, QDate date, double share, Currency value, bool outlay = true,
                    const QString& par = QStringLiteral("4010"))
    {
        data().execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_date, "
                                      "sch_percent, sch_value) values (?, ?, ?, ?, ?, ?, ?)"),
                       {bill, QStringLiteral("60016"), par, outlay, JetDate::fromDate(date), share, value});
    }

    // Leaves the form with the schedule tab open and the 60016/4010 row selected. The tab's click
    // handler is called by hand after the index is set, and the row is selected last, so the panel
    // is already showing when it gets its paragraph.
    frmBillEdit* openH()
    {
        frmBillEdit* f = openB();
        f->tbTab->setCurrentIndex(3);
        f->tbTab_Click();
        select(f, Key);
        return f;
    }

    // Gives the four columns as displayed: date, B's share, B's amount, and the amount after
    // changes. The total, the blank row and the difference come along as the last three rows when
    // a paragraph is selected.
    static std::vector<QStringList> scheduleRows(const frmBillEdit* f)
    {
        std::vector<QStringList> out;
        QTreeWidget* l = f->schedule->lstSchedule;
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = l->topLevelItem(i);
            out.push_back({it->text(0), it->text(1), it->text(2), it->text(3)});
        }
        return out;
    }

    // B's stored instalments of the position as "date share value".
    QStringList storedB()
    {
        QStringList out;
        // Sorting by date lets the tests address instalments by position. Only B's outlay side is
        // read, so its incomes instalment of 900,00 never appears here.
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select sch_date, sch_percent, sch_value from schedules where sch_bill = ? and "
                           "sch_sub = '60016' and sch_par = '4010' and sch_outlay = ? order by sch_date"),
            db::CursorType::ForwardOnly, {billB, true});
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).toDate().toDate().toString(Qt::ISODate) + u' ' +
                       QString::number(rs.field(1).toDouble(), 'f', 4) + u' ' + rs.field(2).toCurrency().toString();
        return out;
    }

    QColor parColour(frmBillEdit* f) { return f->rowByKey(Key)->foreground(entries::ColParagraph).color(); }

    // Follows the keyboard route: Enter on the date settles it, Enter on the share fills in the
    // amount, and Enter on the amount stores the instalment. The amount is not typed, so it comes
    // from the share.
    void typeAndEnter(frmBillEdit* f, const QString& date, const QString& share)
    {
        SchedulePanel* s = f->schedule;
        s->txtMonth->setText(date);
        QTest::keyClick(s->txtMonth, Qt::Key_Return);
        s->txtPercent->setText(share);
        QTest::keyClick(s->txtPercent, Qt::Key_Return);
        QTest::keyClick(s->txtSchValue, Qt::Key_Return);
    }

    static inline const QString Key = QStringLiteral("P600164010");
    std::int32_t billX = 0;
};

TEST_F(SchedulePanelTest, RowsOfTheOpenResolutionAndAfterChanges)
{
    frmBillEdit* f = openH();
    EXPECT_TRUE(f->tbTab->isTabEnabled(3));
    EXPECT_TRUE(f->fraSchedule->isVisibleTo(f));
    // The last column adds the earlier resolutions: A's 500,00 + B's 62,50 = 562,50 on 1 February,
    // and C's 0,50 alone on 1 March. D, the other budget and the incomes side stay out. The
    // differences are 250,00 − 62,50 = 187,50 and 1 255,00 − 563,00 = 692,00.
    const std::vector<QStringList> expected = {
        {"2005-02-01", "25,00%", "62,50", "562,50"},
        {"2005-03-01", "0,00%", "0,00", "0,50"},
        {"Razem", "25,00%", "62,50", "563,00"},
        {"", "", "", ""},
        {"Różnica", "75,00%", "187,50", "692,00"},
    };
    EXPECT_EQ(scheduleRows(f), expected);
    QTreeWidget* l = f->schedule->lstSchedule;
    EXPECT_TRUE(l->topLevelItem(2)->font(3).bold());
    EXPECT_EQ(l->topLevelItem(4)->foreground(1).color(), Red);
    EXPECT_EQ(parColour(f), Red);

    // A paragraph without instalments is black and shows its whole amount as the difference.
    select(f, QStringLiteral("P600174300"));
    const std::vector<QStringList> empty = {
        {"Razem", "0,00%", "0,00", "0,00"}, {"", "", "", ""}, {"Różnica", "100,00%", "-300,00", "-300,00"}};
    EXPECT_EQ(scheduleRows(f), empty);
    EXPECT_EQ(f->rowByKey(QStringLiteral("P600174300"))->foreground(entries::ColParagraph).color(), Black);
    // A row that is no paragraph empties the list.
    select(f, QStringLiteral("D600"));
    EXPECT_EQ(l->topLevelItemCount(), 0);
}

TEST_F(SchedulePanelTest, TypingFlowInsertsAndAddsToTheDate)
{
    frmBillEdit* f = openH();
    SchedulePanel* s = f->schedule;
    // Another year typed: stored in the budget's year. The amount follows the share.
    s->txtMonth->setText(QStringLiteral("2004-3-1"));
    // Enter only rewrites the date in its full form; the box keeps 2004. The budget's year
    // replaces it when the instalment is stored, as the 2005-03-01 row below shows.
    QTest::keyClick(s->txtMonth, Qt::Key_Return);
    EXPECT_EQ(s->txtMonth->text(), u"2004-03-01");
    s->txtPercent->setText(QStringLiteral("25"));
    QTest::keyClick(s->txtPercent, Qt::Key_Return);
    EXPECT_EQ(s->txtPercent->text(), u"25,00%");
    EXPECT_EQ(s->txtSchValue->text(), u"62,50");
    QTest::keyClick(s->txtSchValue, Qt::Key_Return);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(storedB(), (QStringList{"2005-02-01 0.2500 62.5", "2005-03-01 0.2500 62.5"}));
    // The boxes are emptied after a successful insert, so the next steps start without a leftover
    // share or amount.
    EXPECT_TRUE(s->txtMonth->text().isEmpty() && s->txtPercent->text().isEmpty() && s->txtSchValue->text().isEmpty());

    // A second instalment on a date adds to it; an amount typed gives the share.
    s->txtMonth->setText(QStringLiteral("2005-02-01"));
    // The share box stays empty, so the share is worked out backwards: 125,00 of 250,00 is 0.5.
    // Added to the stored 0.25 and 62,50 it makes 0.75 and 187,50.
    s->txtSchValue->setText(QStringLiteral("125"));
    QTest::keyClick(s->txtSchValue, Qt::Key_Return);
    EXPECT_EQ(storedB(), (QStringList{"2005-02-01 0.7500 187.5", "2005-03-01 0.2500 62.5"}));
    const std::vector<QStringList> expected = {
        {"2005-02-01", "75,00%", "187,50", "687,50"},
        {"2005-03-01", "25,00%", "62,50", "63,00"},
        {"Razem", "100,00%", "250,00", "750,50"},
        {"", "", "", ""},
        {"Różnica", "0,00%", "0,00", "504,50"},
    };
    EXPECT_EQ(scheduleRows(f), expected);
    // The colour follows B's own share, now 100%, even though 504,50 is still open in the column
    // after changes.
    EXPECT_EQ(parColour(f), Blue);

    // 29 February of a leap year goes to 1 March of 2005.
    typeAndEnter(f, QStringLiteral("2004-02-29"), QStringLiteral("0,1"));
    // 29 February 2005 does not exist, so the instalment lands on 1 March and joins the one
    // already there: 0.25 + 0.1 = 0.35 and 62,50 + 25,00 = 87,50.
    EXPECT_EQ(storedB().last(), u"2005-03-01 0.3500 87.5");
}

TEST_F(SchedulePanelTest, BadInputKeepsFocusAndWritesNothing)
{
    frmBillEdit* f = openH();
    SchedulePanel* s = f->schedule;
    const QStringList before = storedB();
    ui.messages.clear();
    // With every box empty the date is complained about first; the missing share is reported only
    // once a date is present.
    s->cmdInsertScheduleItem_Click();
    EXPECT_EQ(ui.lastText(), SchedulePanel::NoDate);
    s->txtMonth->setText(QStringLiteral("2005-01-05"));
    s->cmdInsertScheduleItem_Click();
    EXPECT_EQ(ui.lastText(), SchedulePanel::NoShare);
    s->txtMonth->setText(QStringLiteral("31 lutego"));
    s->txtMonth_LostFocus();
    EXPECT_EQ(ui.lastText(), SchedulePanel::BadDate);
    // The rejected text stays in the box, so the user can correct it instead of typing it again.
    EXPECT_EQ(s->txtMonth->text(), u"31 lutego");
    s->txtPercent->setText(QStringLiteral("dużo"));
    QTest::keyClick(s->txtPercent, Qt::Key_Return);
    EXPECT_EQ(ui.lastText(), SchedulePanel::BadShare);
    s->txtSchValue->setText(QStringLiteral("12x"));
    QTest::keyClick(s->txtSchValue, Qt::Key_Return);
    EXPECT_EQ(ui.lastText(), SchedulePanel::BadAmount);
    // One message for each of the five attempts: a handler that reported the same bad value twice,
    // or also complained about a neighbouring box, would raise the count.
    EXPECT_EQ(ui.messages.size(), 5u);
    EXPECT_EQ(storedB(), before);
}

TEST_F(SchedulePanelTest, DeleteOnlyTheOpenResolutionsDates)
{
    frmBillEdit* f = openH();
    QTreeWidget* l = f->schedule->lstSchedule;
    // C's date shows 0,00% here: no question, nothing deleted.
    l->setCurrentItem(l->topLevelItem(1));
    ui.messages.clear();
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_TRUE(ui.messages.empty());
    // The first row holds B's own 25%, so this time the question is asked. No must leave the row
    // in place, and Yes through the menu command then deletes it.
    l->setCurrentItem(l->topLevelItem(0));
    ui.answers = {ui::Answer::No};
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(ui.lastText(), SchedulePanel::DeleteQuestion);
    EXPECT_EQ(storedB().size(), 1);
    ui.answers = {ui::Answer::Yes};
    f->runMenu(QStringLiteral("delete"));
    EXPECT_TRUE(storedB().isEmpty());
    // A's and C's instalments stay, and so do B's incomes.
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from schedules")).toLong(), 5);
    // The date stays in the list because A still has an instalment on it. B's part falls to zero
    // and the amount after changes drops from 562,50 to A's 500,00.
    EXPECT_EQ(scheduleRows(f)[0], (QStringList{"2005-02-01", "0,00%", "0,00", "500,00"}));
}

TEST_F(SchedulePanelTest, GeneratorReplacesTheSchedule)
{
    frmBillEdit* f = openH();
    // Total 25,00%: the replacement question first; No leaves everything.
    ui.answers = {ui::Answer::No};
    f->runMenu(QStringLiteral("generate"));
    EXPECT_EQ(ui.lastText(), SchedulePanel::ReplaceQuestion);
    EXPECT_EQ(storedB().size(), 1);

    // A day the generator cannot use costs nothing: the message, the focus, the dialog stays.
    ui.answers = {ui::Answer::Yes};
    bool refused = false;
    // The callback has to be armed before the menu command, since that call does not return until
    // the dialog is closed. Each callback must therefore end by closing the dialog.
    whenModal<frmGenerateSchedule>([&](frmGenerateSchedule* g) {
        g->cboMonthChoice->setCurrentIndex(0);
        for (const char* bad : {"", "0", "x"}) {
            g->txtDay->setText(QString::fromUtf8(bad));
            g->cmdOK_Click();
            refused = ui.lastText() == frmGenerateSchedule::BadDay && g->isVisible();
        }
        g->cmdCancel_Click();
    });
    f->runMenu(QStringLiteral("generate"));
    EXPECT_TRUE(refused);
    // Answering Yes deletes nothing by itself. The old schedule goes only when the dialog is
    // accepted with a valid day, so cancelling here keeps B's instalment.
    EXPECT_EQ(storedB().size(), 1);

    ui.answers = {ui::Answer::Yes};
    whenModal<frmGenerateSchedule>([&](frmGenerateSchedule* g) {
        EXPECT_EQ(g->windowTitle(), u"Automatyczne generowanie harmonogramu");
        EXPECT_EQ(g->cboMonthChoice->currentIndex(), -1);
        // Day 31 is put in to show the cut to each month's end: 28 February and 30 April below.
        // Index 0 is the monthly interval.
        g->txtDay->setText(QStringLiteral("31"));
        g->cboMonthChoice->setCurrentIndex(0);
        g->cmdOK_Click();
    });
    f->runMenu(QStringLiteral("generate"));
    const QStringList stored = storedB();
    ASSERT_EQ(stored.size(), 12);
    EXPECT_EQ(stored[0], u"2005-01-31 0.0833 20.83");  // 250 × 0,0833 = 20,825 → 20,83
    EXPECT_EQ(stored[1], u"2005-02-28 0.0833 20.83");
    EXPECT_EQ(stored[3], u"2005-04-30 0.0833 20.83");
    // September is the first of the four months with the larger share: 250 × 0.0834 = 20,85.
    EXPECT_EQ(stored[8], u"2005-09-30 0.0834 20.85");
    // Redrawn after the dialog: the twelve dates with A's and C's beside them, then the total.
    const std::vector<QStringList> shown = scheduleRows(f);
    // Twelve generated dates plus 1 February from A and 1 March from C make 14, followed by the
    // total, the blank row and the difference.
    ASSERT_EQ(shown.size(), 14u + 3u);
    // Each instalment rounded to the grosz: 8 × 20,83 + 4 × 20,85.
    EXPECT_EQ(shown[14], (QStringList{"Razem", "100,00%", "250,04", "750,54"}));
    // The amounts overshoot by 0,04, but the shares add up to the whole, and the shares decide the
    // colour.
    EXPECT_EQ(shown[16][1], u"0,00%");
    EXPECT_EQ(parColour(f), Blue);

    // With no interval chosen the schedule is deleted and nothing generated.
    ui.answers = {ui::Answer::Yes};
    whenModal<frmGenerateSchedule>([&](frmGenerateSchedule* g) {
        g->txtDay->setText(QStringLiteral("15"));
        g->cmdOK_Click();
    });
    f->runMenu(QStringLiteral("generate"));
    EXPECT_TRUE(storedB().isEmpty());
    // Total 0,00%: nothing asked.
    ui.messages.clear();
    // Cancelling is enough here: the point is that an empty schedule opens the dialog straight
    // away, without the replacement question.
    whenModal<frmGenerateSchedule>([&](frmGenerateSchedule* g) { g->cmdCancel_Click(); });
    f->runMenu(QStringLiteral("generate"));
    EXPECT_TRUE(ui.messages.empty());
}

// A template whose outlay rows of 401 are 25% on 15 March, June, September and December,
// with one row of 430 on 15 January and rows of 401 on the incomes side.
class ApplyTemplateTest : public SchedulePanelTest {
protected:
    // The base set-up comes first, as the rows below need its database and B's id. The template's
    // id must be read right after addTemplate(), before another insert changes lastInsertId().
    // Template dates lie in 2002; applying the template puts them in the budget's year.
    void SetUp() override
    {
        SchedulePanelTest::SetUp();
        addTemplate(data(), QStringLiteral("Kwartały"));
        tpl = std::int32_t(data().lastInsertId());
        for (int m : {3, 6, 9, 12})
            row("401", QDate(2002, m, 15), 0.25, true);
        row("430", QDate(2002, 1, 15), 1.0, true);
        row("401", QDate(2002, 1, 31), 1.0, false);
        // Gives B a second scheduled paragraph, to tell apart actions on the whole side from
        // actions on one paragraph. The side is written as -1 here and matched by a bound true in
        // storedSide().
        data().execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_date, "
                                      "sch_percent, sch_value) values (?, '60017', '4300', -1, ?, 1, ?)"),
                       {billB, JetDate::fromDate(QDate(2005, 6, 1)), zl(-300)});
    }

    // The paragraph is stored with three digits, without the suffix, so one template row for 401
    // serves both 4010 and 4011.
    void row(const char* par, QDate date, double share, bool outlay)
    {
        data().execute(QStringLiteral("insert into scheduleTemplate (stem_Template, sTem_par, sTem_date, sTem_percent, "
                                      "stem_outlay) values (?, ?, ?, ?, ?)"),
                       {tpl, QString::fromLatin1(par), JetDate::fromDate(date), share, outlay});
    }

    // B's outlay rows as "sub/par date share value".
    QStringList storedSide()
    {
        QStringList out;
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select sch_sub, sch_par, sch_date, sch_percent, sch_value from schedules where sch_bill = ? "
                           "and sch_outlay = ? order by sch_sub, sch_par, sch_date"),
            db::CursorType::ForwardOnly, {billB, true});
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).toString() + u'/' + rs.field(1).toString() + u' ' +
                       rs.field(2).toDate().toDate().toString(Qt::ISODate) + u' ' +
                       QString::number(rs.field(3).toDouble(), 'f', 4) + u' ' + rs.field(4).toCurrency().toString();
        return out;
    }

    std::int32_t tpl = 0;
};

TEST_F(ApplyTemplateTest, ButtonCopiesPlainlyToEveryParagraph)
{
    frmBillEdit* f = openH();
    ui.answers = {ui::Answer::No};
    f->schedule->cmdGetScheduleFromTemplate_Click();
    EXPECT_EQ(ui.lastText(), SchedulePanel::ReplaceQuestion);
    // Both of B's outlay rows survive a No: 60016/4010 on 1 February and 60017/4300 on 1 June.
    EXPECT_EQ(storedSide().size(), 2);

    ui.answers = {ui::Answer::Yes};
    bool refused = false;
    whenModal<frmChooseScheduleTemplate>([&](frmChooseScheduleTemplate* d) {
        EXPECT_EQ(d->windowTitle(), u"Wybierz szablon");
        EXPECT_EQ(d->cboTemplate->currentIndex(), -1);
        // OK without a chosen template must give the message and keep the dialog open. The same
        // dialog is then accepted with the first template.
        d->cmdOK_Click();
        refused = ui.lastText() == frmChooseScheduleTemplate::NoTemplate && d->isVisible();
        d->cboTemplate->setCurrentIndex(0);
        d->cmdOK_Click();
    });
    f->schedule->cmdGetScheduleFromTemplate_Click();
    EXPECT_TRUE(refused);
    // Every paragraph of the side lost its rows (430 too, which the template covers on
    // another date); 401 with both suffixes and in both rozdziały takes the template's.
    const QStringList expected = {
        "60016/4010 2005-03-15 0.2500 62.5",  "60016/4010 2005-06-15 0.2500 62.5",
        "60016/4010 2005-09-15 0.2500 62.5",  "60016/4010 2005-12-15 0.2500 62.5",
        "60016/4011 2005-03-15 0.2500 2.5",   "60016/4011 2005-06-15 0.2500 2.5",
        "60016/4011 2005-09-15 0.2500 2.5",   "60016/4011 2005-12-15 0.2500 2.5",
        "60017/4300 2005-01-15 1.0000 -300",  "75011/4010 2005-03-15 0.2500 0",
        "75011/4010 2005-06-15 0.2500 0",     "75011/4010 2005-09-15 0.2500 0",
        "75011/4010 2005-12-15 0.2500 0",
    };
    // Every date is copied with its share unchanged, even 15 March, which lies before B's own date
    // of 30 March. 62.5 is a quarter of 250,00 and 2.5 a quarter of 10,00. A paragraph with a zero
    // amount still gets its four rows.
    EXPECT_EQ(storedSide(), expected);
    // The incomes and the other resolutions keep theirs.
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from schedules where sch_bill <> ? or sch_outlay = 0"),
                            {billB}).toLong(), 5);
    // Four shares of 25% make the whole, so the row that was red at 25% turns blue.
    EXPECT_EQ(f->rowByKey(Key)->foreground(entries::ColParagraph).color(), Blue);
}

TEST_F(ApplyTemplateTest, PopupSpreadsFromTheResolutionsDate)
{
    frmBillEdit* f = openH();
    // B is dated 30 March: June, September and December remain, a third each.
    ui.answers = {ui::Answer::Yes};
    whenModal<frmChooseScheduleTemplate>([&](frmChooseScheduleTemplate* d) {
        d->cboTemplate->setCurrentIndex(0);
        d->chkFromBillDate->setChecked(true);
        d->cmdOK_Click();
    });
    f->runMenu(QStringLiteral("getfromschedule"));
    EXPECT_EQ(ui.lastText(), SchedulePanel::ReplaceQuestion);
    // 15 March falls before B's date and drops out. The remaining 0.75 is scaled up to the whole,
    // 0.25 / 0.75 = 0.3333 each, and 250 / 3 is kept to four decimals. Only the selected paragraph
    // changes: 60016/4011 gets nothing and 60017/4300 keeps its June row.
    const QStringList expected = {
        "60016/4010 2005-06-15 0.3333 83.3333", "60016/4010 2005-09-15 0.3333 83.3333",
        "60016/4010 2005-12-15 0.3333 83.3333", "60017/4300 2005-06-01 1.0000 -300",
    };
    EXPECT_EQ(storedSide(), expected);
    EXPECT_EQ(scheduleRows(f)[0], (QStringList{"2005-02-01", "0,00%", "0,00", "500,00"}));

    // Proportional where no template row is left after the date: the paragraph has no rows.
    select(f, QStringLiteral("P600174300"));
    ui.messages.clear();
    whenModal<frmChooseScheduleTemplate>([&](frmChooseScheduleTemplate* d) {
        d->cboTemplate->setCurrentIndex(0);
        d->chkFromBillDate->setChecked(true);
        d->cmdOK_Click();
    });
    f->runMenu(QStringLiteral("getfromschedule"));
    // The template's only outlay row for 430 is on 15 January, before 30 March. The old June
    // instalment is deleted all the same, which leaves just the three rows of 60016/4010.
    EXPECT_EQ(storedSide().size(), 3);
    // A resolution dated after the last template date gets nothing either; shares of 0 too.
    applyTemplate(data(), tpl, billB, -1, 2005, JetDate::fromDate(QDate(2005, 12, 20)),
                  {{QStringLiteral("60016"), QStringLiteral("4010"), zl(100)}}, false, true);
    // 20 December is past the last template date, 15 December, so no row can be written, while the
    // three existing ones are still cleared.
    EXPECT_EQ(storedSide().size(), 0);
}

}  // namespace
