/*
 * Checks how booked amounts become a schedule template: one row per paragraph and month, holding
 * the month's share and its amount-weighted day. SuggestionTest writes the work rows itself and
 * calls the suggestion and the replacement directly, so each rounding rule can be seen alone.
 * SuggestFromFillTest presses the button of the templates window instead, so the work table is
 * filled from a second budget that plays the accounting system. Both rely on the session id to
 * keep one run's work rows apart from another's.
 */
#include "entries/EntriesFixture.h"

#include "schedules/TemplateQueries.h"
#include "schedules/TemplateSuggestion.h"

namespace {

using namespace schedules;

// The run's work rows as the accounting link leaves them, beside rows of another run.
class SuggestionTest : public EntriesFixture {
protected:
    // The work table of the base fixture has no session column, so it is added before any row is
    // booked. Session 7 must match the default in booked(); rows under another number are
    // invisible to suggested().
    void SetUp() override
    {
        EntriesFixture::SetUp();
        data().execute(QStringLiteral("ALTER TABLE TempSpent ADD COLUMN sp_sessionId INTEGER"));
        app.sessionId = 7;
    }

    void booked(const char* par, QDate date, Currency own, bool outlay = true, std::int32_t session = 7)
    {
        data().execute(QStringLiteral("insert into TempSpent (sp_sessionId, sp_par, sp_date, sp_own, sp_outlay) "
                                      "values (?, ?, ?, ?, ?)"),
                       {session, QString::fromLatin1(par), JetDate::fromDate(date), own, outlay});
    }

    // The side is -1 for outlays and 0 for incomes. Shares are printed to four decimals, that is,
    // to one basis point.
    QStringList suggested(std::int16_t outlays = -1)
    {
        QStringList out;
        for (const SuggestedRow& r : suggestTemplate(data(), app.sessionId, outlays))
            out << r.par + u' ' + r.date.toDate().toString(Qt::ISODate) + u' ' + QString::number(r.share, 'f', 4);
        return out;
    }
};

TEST_F(SuggestionTest, SharesInBasisPointsOnTheWeightedDay)
{
    // The example: 600 on 10 January, 200 on 5 and 25 March.
    booked("401", QDate(2005, 1, 10), zl(600));
    // March holds 400 of the 1 000 booked, a share of 0.4. Its day is the mean weighted by amount:
    // (200 × 5 + 200 × 25) / 400 = 15.
    booked("401", QDate(2005, 3, 5), zl(200));
    booked("401", QDate(2005, 3, 25), zl(200));
    // Equal thirds: the latest month takes the remainder.
    for (int m = 1; m <= 3; ++m)
        booked("402", QDate(2005, m, 1), zl(100));
    // Exactly 100 is not enough; 100,01 is.
    booked("403", QDate(2005, 4, 1), zl(100));
    booked("404", QDate(2005, 4, 1), zl(100, 1));
    // A latest month that cancels out: the one before takes the whole.
    booked("405", QDate(2005, 1, 1), zl(300));
    // The two February rows add up to 0, which leaves no share to give and no amount to weight the
    // day by. The month has to be dropped before the latest one is picked to take the remainder.
    booked("405", QDate(2005, 2, 1), zl(50));
    booked("405", QDate(2005, 2, 2), zl(-50));
    // Weighted days of 15,5 and 15,49.
    booked("406", QDate(2005, 5, 15), zl(100));
    // (100 × 15 + 100 × 16) / 200 = 15,5 goes up to 16.
    booked("406", QDate(2005, 5, 16), zl(100));
    booked("406", QDate(2005, 7, 15), zl(510));
    // (510 × 15 + 490 × 16) / 1 000 = 15,49 goes down to 15. May has 200 of 1 200, or 0.1667, and
    // July takes the remaining 0.8333.
    booked("406", QDate(2005, 7, 16), zl(490));
    // Earlier months above the whole leave the latest a negative share.
    booked("407", QDate(2005, 1, 1), zl(300));
    // The total is 200, so January gets 300 / 200 = 1.5 and February 1 − 1.5 = −0.5. The shares
    // still add up to 1.
    booked("407", QDate(2005, 2, 1), zl(-100));
    // A month below half a basis point gets no row.
    booked("408", QDate(2005, 1, 1), zl(0, 1));
    // 0,01 of 1 000,00 is 0.00001, which rounds to 0.0000, so January disappears and February
    // carries the whole.
    booked("408", QDate(2005, 2, 1), zl(999, 99));
    // Another run's rows and the other side take no part.
    booked("401", QDate(2005, 1, 10), zl(5000), true, 8);
    booked("401", QDate(2005, 6, 10), zl(5000), false);

    // Rows come sorted by paragraph and date, and the booked year 2005 is replaced by 2002, the
    // year templates are kept in. 403 is absent because its total does not exceed 100.
    const QStringList expected = {
        "401 2002-01-10 0.6000", "401 2002-03-15 0.4000",
        "402 2002-01-01 0.3333", "402 2002-02-01 0.3333", "402 2002-03-01 0.3334",
        "404 2002-04-01 1.0000",
        "405 2002-01-01 1.0000",
        "406 2002-05-16 0.1667", "406 2002-07-15 0.8333",
        "407 2002-01-01 1.5000", "407 2002-02-01 -0.5000",
        "408 2002-02-01 1.0000",
    };
    EXPECT_EQ(suggested(), expected);
    EXPECT_EQ(suggested(0), (QStringList{"401 2002-06-10 1.0000"}));
}

TEST_F(SuggestionTest, ReplacesOnlyTheSideOfTheTemplate)
{
    addTemplate(data(), QStringLiteral("Wykonanie"));
    const auto id = std::int32_t(data().lastInsertId());
    // Each side starts with one row, so the test can tell the replaced side from the untouched
    // one.
    setTemplateItem(data(), id, 0, {"075"}, templateDate(1, 1), 1.0, false);
    setTemplateItem(data(), id, -1, {"401"}, templateDate(1, 1), 0.5, false);
    booked("430", QDate(2005, 3, 1), zl(200));
    replaceTemplateSide(data(), id, -1, suggestTemplate(data(), app.sessionId, -1));
    const std::vector<TemplateRow> outlays = templateRows(data(), id, -1);
    // The former 401 row is gone although nothing was booked on 401: the side is replaced as a
    // whole, not merged paragraph by paragraph.
    ASSERT_EQ(outlays.size(), 1u);
    EXPECT_EQ(outlays[0].par, u"430");
    EXPECT_EQ(outlays[0].share, 1.0);
    EXPECT_EQ(templateRows(data(), id, 0).size(), 1u);
}

}  // namespace

// ---- the suggestion from the templates window, on the real work-table fill ----

#include "accounting/AccountingFixture.h"
#include "schedules/frmScheduleTemplates.h"

#include <QComboBox>
#include <QTabBar>

namespace {

// Runs the suggestion through the window, with the bookings held in another budget of the same
// database. The template starts with a single 401 row, while the bookings are on 421, so whether
// 401 is still there shows if the template was replaced.
class SuggestFromFillTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        schedules::addTemplate(data(), QStringLiteral("Wykonanie"));
        templ = std::int32_t(data().lastInsertId());
        schedules::setTemplateItem(data(), templ, -1, {QStringLiteral("401")}, schedules::templateDate(1, 1), 1.0, false);
        // The execution: another budget of the file, read as the accounting system.
        execBudget = addBudget(QStringLiteral("Wykonanie"), 2005);
        for (const auto& [day, amount] : {std::pair{QDate(2005, 1, 10), zl(600)}, std::pair{QDate(2005, 3, 5), zl(200)},
                                          std::pair{QDate(2005, 3, 25), zl(200)}}) {
            // One resolution per booking day, as the entries take their date from it. The amounts
            // repeat the 600, 200, 200 example above.
            const auto b = resolution(QStringLiteral("W") + day.toString(Qt::ISODate), day, 1, db::Value(), execBudget);
            entry(b, sub75023, par421, 0, true, amount);
        }
    }

    // Returns the window ready for the button: the template is chosen by name, its handler is
    // called by hand, and the second tab is opened. The caller owns the window.
    std::unique_ptr<frmScheduleTemplates> open()
    {
        auto w = std::make_unique<frmScheduleTemplates>(app, nullptr, &panel);
        w->show();
        w->cboTemplate->setCurrentIndex(w->cboTemplate->findText(QStringLiteral("Wykonanie")));
        w->cboTemplate_Click();
        w->tab->setCurrentIndex(1);
        return w;
    }

    QStringList templateRows()
    {
        QStringList out;
        // The qualifier is needed: this method has the same name as the free function and would
        // hide it.
        for (const schedules::TemplateRow& r : schedules::templateRows(data(), templ, -1))
            out << r.par + u' ' + r.date.toDate().toString(Qt::ISODate) + u' ' + QString::number(r.share, 'f', 4);
        return out;
    }

    std::int32_t templ = 0, execBudget = 0;
};

TEST_F(SuggestFromFillTest, TheBookedMonthsBecomeTheTemplateAndNoWorkRowRemains)
{
    setProvider(QStringLiteral("Wintaro"));
    // The id of the second budget is passed as text in the account settings, which is how the fill
    // finds the bookings.
    account(0, true, QString::number(execBudget), QString(), QString(), 0);
    auto w = open();
    // The answers are used up in order, one per click: the first click is refused, the second goes
    // through.
    logUi.answers = {ui::Answer::No, ui::Answer::Yes};
    w->cmdSuggest_Click();  // No: nothing changes
    EXPECT_EQ(templateRows(), QStringList{QStringLiteral("401 2002-01-01 1.0000")});
    w->cmdSuggest_Click();
    EXPECT_EQ(templateRows(), (QStringList{QStringLiteral("421 2002-01-10 0.6000"), QStringLiteral("421 2002-03-15 0.4000")}));
    // The work rows serve only this one suggestion, so none may be left under the session once the
    // template is written.
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_FALSE(panel.isLoaded());
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Program analizuje dane księgowe...")));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SuggestFromFillTest, AFillThatEndsOnItsMessageLeavesTheTemplate)
{
    setProvider(QStringLiteral("Radix"));  // no configuration rows
    auto w = open();
    logUi.answers = {ui::Answer::Yes};
    w->cmdSuggest_Click();
    // The user has already said Yes, yet the template is intact: the old rows may be removed only
    // after the fill has succeeded.
    EXPECT_EQ(templateRows(), QStringList{QStringLiteral("401 2002-01-01 1.0000")});
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Połączenie z bazą księgową nie zostało prawidłowo skonfigurowane.")));

    // A database that cannot be reached ends the fill the same way.
    setProvider(QStringLiteral("Info-System-interbase"));
    account(5, true, QStringLiteral("130"), QStringLiteral("%%%"),
            QStringLiteral("Provider=IbOleDb;Location=127.0.0.1/1;Data Source=/ks/is_pda.gdb;User id=sysdba;password=x"), -1);
    logUi.answers = {ui::Answer::Yes};
    w->cmdSuggest_Click();
    EXPECT_EQ(templateRows(), QStringList{QStringLiteral("401 2002-01-01 1.0000")});
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_EQ(logUi.lastText(), QStringLiteral("Nie można połączyć się z bazą InterBase. Sprawdź połączenie"));

    // No template chosen: the message and nothing else.
    w->cboTemplate->setCurrentIndex(-1);
    // The log length is taken so that the check below can show exactly one new entry, the message
    // itself, with no question and no fill after it.
    const qsizetype before = log.size();
    w->cmdSuggest_Click();
    EXPECT_EQ(logUi.lastText(), QStringLiteral("Wybierz wzorzec"));
    EXPECT_EQ(log.size(), before + 1);
}

}  // namespace
