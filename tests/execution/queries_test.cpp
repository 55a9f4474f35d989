/*
 * Runs the SQL that execution::constructSqlstring builds and compares the rows it gives, written
 * as text with | between the columns. The first tests fill TempSpent, tick positions in
 * selectedItems and compare with fixed figures; the ticks must be stored before the statement
 * runs, because it reads them from that table. The last three insert bookings of their own and
 * rewrite the generated SQL into an equivalent statement, so that two ways of summing must agree.
 * Those rewrites depend on the exact wording and aliases of the generated text. Two tests between
 * them cover the option texts and cube definitions without a database.
 */
#include "ExecutionFixture.h"

#include "execution/ExecutionOptions.h"
#include "support/EveryRow.h"

#include <QRegularExpression>
#include <utility>

namespace {

using execution::Variant;

// Serves as the single date and also as the second of the two dates, so the figures of one-date
// and two-date variants can be compared.
const QDate OnDate(2005, 3, 31);

class QueriesTest : public ExecutionFixture {
protected:
    // Passes three dates whatever the variant: the one-date variants sum up to the first of them,
    // the two-date variants compare 31 January with OnDate. Table names and the session come from
    // app at the moment of the call, so a test that changes app does it beforehand.
    execution::Query query(Variant v, execution::Reader r = execution::Reader::Report)
    {
        return execution::constructSqlstring(app, v, OnDate, QDate(2005, 1, 31), OnDate, r);
    }
};

TEST_F(QueriesTest, OneDateSumsPlanAndExecutionPerPositionUpToTheWholeChosenDay)
{
    fill(-1);
    tickAll(true);
    // For the report the three parts of each sum stay apart: 4210 has an execution of 20, 5 and 0
    // and a plan of 100, 10 and 1, with sp_Pall as the plan's total, 111. The suffix is put behind
    // the paragraph, so 421 and 5 give 4215. A ticked paragraph has -1 in isParVisible.
    const QStringList cols = {"fun_symbol", "sp_sub", "sp_par", "parag", "sp_sufix", "sp_own", "sp_del", "sp_agr",
                              "sp_Pown", "sp_Pdel", "sp_Pagr", "sp_Pall", "isParVisible", "sp_extra"};
    EXPECT_EQ(rows(query(Variant::OneDate), cols),
              (QStringList{"750|75023|421|4210|0|20|5|0|100|10|1|111|-1|",
                           "750|75023|421|4215|5|3|0|0|0|0|0|0|-1|",
                           "750|75023|421|4217|7|15|0|0|30|0|0|30|-1|"}));
    // A booking at noon of the chosen day still counts.
    data().execute(QStringLiteral("update TempSpent set sp_date=sp_date+0.5 where sp_own=?"), {zl(15)});
    // The time is the fraction of a date's day number, so the noon booking lies half a day past
    // the start of its day. The statement therefore has to compare with the start of the following
    // day; a limit of "up to the date" would lose the 15 of 4217.
    EXPECT_EQ(rows(query(Variant::OneDate), {"parag", "sp_own"}).last(), QStringLiteral("4217|15"));
    // The cube reads the whole execution under the same name.
    EXPECT_EQ(rows(query(Variant::OneDate, execution::Reader::Cube), {"parag", "sp_own"}).first(),
              QStringLiteral("4210|25"));
}

TEST_F(QueriesTest, OneDateKeepsUnTickedParagraphsAsHiddenRowsAndNoRozdzialGivesNoRows)
{
    fill(-1);
    tickAll(true);
    // An unticked paragraph still has to arrive, marked 0, because the report can be set to count
    // hidden paragraphs in its totals.
    selection(true).unselectAllParagraphs();
    EXPECT_EQ(rows(query(Variant::OneDate), {"parag", "isParVisible"}),
              (QStringList{"4210|0", "4215|0", "4217|0"}));
    for (Variant v : {Variant::OneDate, Variant::TwoDates}) {
        // Rozdziały work differently from paragraphs: without a tick their rows are gone
        // altogether. The ticks are cleared again for the second variant because the round before
        // left 60016 ticked.
        selection(true).unselectAllSubFunctions();
        EXPECT_TRUE(rows(query(v), {"parag"}).isEmpty());
        selection(true).tickSubFunction(sub60016, true);
        EXPECT_TRUE(rows(query(v), {"parag"}).isEmpty()) << "the plan of 60016 comes after the date";
    }
}

TEST_F(QueriesTest, TwoDatesCarryTheFirstDateSumsOnEveryRowOfThePosition)
{
    fill(-1);
    tickAll(true);
    // The two-date variants give whole sums, 20 + 5 + 0 = 25 and 100 + 10 + 1 = 111. By 31 January
    // 4217 has no booking at all, so its first-date sums are null, while 4215 has one and shows a
    // planned sum of 0.
    EXPECT_EQ(rows(query(Variant::TwoDates), {"fun_symbol", "sp_sub", "parag", "sp_own", "sp_Pown", "sp_own0", "sp_Pown0",
                                              "isParVisible"}),
              (QStringList{"750|75023|4210|25|111|25|111|-1", "750|75023|4215|3|0|3|0|-1",
                           "750|75023|4217|15|30|null|null|-1"}));
    // Bookings with an extra text split the position; each row keeps the whole first-date sums.
    data().execute(QStringLiteral("update TempSpent set sp_extra='A' where sp_own=?"), {zl(20)});
    // The first-date sums belong to the position and not to the extra text, so both rows of 4210
    // repeat 25 and 111. Adding sp_own0 over the rows would give 50 instead of 25.
    EXPECT_EQ(rows(query(Variant::TwoDates), {"parag", "sp_extra", "sp_own", "sp_Pown", "sp_own0", "sp_Pown0"}).mid(0, 2),
              (QStringList{"4210||0|111|25|111", "4210|A|25|0|25|111"}));
    EXPECT_EQ(rows(query(Variant::OneDate), {"parag", "sp_extra", "sp_own", "sp_Pall"}).mid(0, 2),
              (QStringList{"4210||0|111", "4210|A|20|0"}));
}

TEST_F(QueriesTest, ByUnitsOnlyRowsOfAKnownUnitWithItsName)
{
    data().execute(QStringLiteral("insert into Units (unt_name) values ('Szkoła')"));
    // Read at once, since a later insert on this connection would replace the id.
    const auto unit = std::int32_t(data().lastInsertId());
    fill(-1);
    // As a fill by units leaves them: the unit on each row, one row of a unit gone, one without.
    data().execute(QStringLiteral("update TempSpent set sp_detId=? where sp_own=? or sp_Pown=?"), {unit, zl(20), zl(100)});
    // No unit has the number unit + 99, so 4215 must drop out just like 4217, which has no unit.
    // What remains is 4210 with 20 + 5 = 25 against a plan of 111.
    data().execute(QStringLiteral("update TempSpent set sp_detId=? where sp_own=?"), {unit + 99, zl(3)});
    tickAll(true);
    EXPECT_EQ(rows(query(Variant::OneDateByUnits), {"unt_name", "parag", "sp_own", "sp_Pall"}),
              (QStringList{"Szkoła|4210|25|111"}));
    EXPECT_EQ(rows(query(Variant::TwoDatesByUnits), {"unt_name", "parag", "sp_own", "sp_own0"}),
              (QStringList{"Szkoła|4210|25|25"}));
}

TEST_F(QueriesTest, OnlyThisSessionsRowsAndTheProgramsOwnTables)
{
    fill(0);
    tickAll(false);
    const std::int32_t mine = app.sessionId;
    // A second session now shares TempSpent, with the same positions and a doubled execution.
    // Without the session condition the sums would run together, 450 + 900 = 1350 for the
    // execution.
    app.sessionId = 99;
    fill(0);
    tickAll(false);
    data().execute(QStringLiteral("update TempSpent set sp_own=sp_own*2 where sp_sessionId=99"));
    // The statement is bound to app.sessionId, so the first session must be back in place before
    // query is called.
    app.sessionId = mine;
    EXPECT_EQ(rows(query(Variant::OneDate), {"fun_symbol", "parag", "sp_own", "sp_Pall"}),
              (QStringList{"756|0310|450|900"}));
    // A parameter cannot stand for a table, so the name goes into the SQL text itself. A name that
    // is not one of the program's tables has to be refused while the statement is built, which is
    // why query itself is expected to throw.
    app.tableParagraphs = QStringLiteral("paragraphs5; drop table bills");
    EXPECT_ANY_THROW(query(Variant::OneDate));
}

TEST_F(QueriesTest, ADbaseProvidersBookingsReachTheReport)
{
    setProvider(QStringLiteral("Sigid"));
    const QString dir = folder(QStringLiteral("sigid"));
    // A booking is put together from three tables: this one has the accounts and amounts, KATA5
    // the document's date, found through the common NAZWA, and konta the rozdział and paragraph of
    // an account. Amounts count ten-thousandths, so 10000 arrives as 1 and 5 as 0.0005.
    writeDbf(dir + QStringLiteral("ksa5.dbf"),
             {{"KONTO_WN", 'C', 15}, {"KONTO_MA", 'C', 15}, {"KW_WN", 'N', 15}, {"KW_MA", 'N', 15}, {"NAZWA", 'C', 10}},
             {{QStringLiteral("130-1"), QString(), QStringLiteral("10000"), QString(), QStringLiteral("D1")},
              {QStringLiteral("130-2"), QString(), QStringLiteral("5"), QString(), QStringLiteral("D1")}});
    writeDbf(dir + QStringLiteral("KATA5.DBF"), {{"NAZWA", 'C', 10}, {"DAT_DOK", 'D', 8}},
             {{QStringLiteral("D1"), QStringLiteral("20050405")}});
    writeDbf(dir + QStringLiteral("konta.dbf"), {{"NUMER", 'C', 15}, {"ROZDZIAL", 'C', 5}, {"PARAGRAF", 'C', 4}},
             {{QStringLiteral("130-1"), QStringLiteral("75023"), QStringLiteral("4210")},
              {QStringLiteral("130-2"), QStringLiteral("75023"), QStringLiteral("4217")}});
    account(3, true, QStringLiteral("130"), QStringLiteral("-"), dir + QStringLiteral("ksa5.dbf"), -1);
    fill(-1);
    tickAll(true);
    // The last two dates stay null because OneDate sums up to the first one alone.
    const auto on = [&](QDate d) {
        return rows(execution::constructSqlstring(app, Variant::OneDate, d, QDate(), QDate()), {"parag", "sp_own", "sp_Pall"});
    };
    // 60016 first (planned on 1 April), then 75023.
    EXPECT_EQ(on(QDate(2005, 4, 30)), (QStringList{"4210|0|50", "4210|1|111", "4217|0.0005|30"}));
    // Document D1 is dated 5 April. One day earlier its bookings are not counted yet, but the
    // planned lines are there, with an execution of 0.
    EXPECT_EQ(on(QDate(2005, 4, 4)), (QStringList{"4210|0|50", "4210|0|111", "4217|0|30"}));
    EXPECT_TRUE(errors.empty());
}

TEST(ExecutionOptions, StartNumberAndFirstPage)
{
    // Text without a positive number at its start falls back to 1; from "12x" the leading digits
    // are kept.
    for (const char* t : {"", "0", "-3", "abc"})
        EXPECT_EQ(execution::startNumberText(QString::fromLatin1(t)), QStringLiteral("1")) << t;
    EXPECT_EQ(execution::startNumberText(QStringLiteral("12x")), QStringLiteral("12"));
    EXPECT_EQ(execution::startNumberText(QStringLiteral("7")), QStringLiteral("7"));
    // Comma and point both count as the decimal sign, and a half goes to the even neighbour: 2,5
    // becomes 2 and 3.5 becomes 4. Rounding halves up would give 3 for the first.
    EXPECT_EQ(execution::firstPageNumber(QStringLiteral("2,5")), 2);
    EXPECT_EQ(execution::firstPageNumber(QStringLiteral("3.5")), 4);
    EXPECT_EQ(execution::firstPageNumber(QStringLiteral("abc")), 1);
}

TEST(ExecutionOptions, CubeDefinitions)
{
    // The first flag asks for a single date, the second puts the unit in front of the other
    // dimensions. Each captioned date in the two-date cube comes from the last two arguments.
    const execution::CubeDefinition one = execution::cubeFor(true, false, QDate(2005, 1, 10), QDate(2005, 3, 31));
    QStringList dims, facts;
    for (const auto& d : one.dimensions)
        dims << QStringLiteral("%1:%2:%3:%4").arg(d.field, d.caption).arg(d.area).arg(d.position);
    EXPECT_EQ(dims, (QStringList{"fun_symbol:Dział:0:1", "sp_sub:Rozdział:0:2", "parag:Paragraf:0:3", "sp_extra:Inne:2:4"}));
    for (const auto& f : one.facts)
        facts << f.name + u':' + f.caption;
    EXPECT_EQ(facts, (QStringList{"sp_Pall:Plan", "sp_own:Wykonanie"}));
    EXPECT_TRUE(one.undefinedText.isEmpty());

    const execution::CubeDefinition two = execution::cubeFor(false, true, QDate(2005, 1, 10), QDate(2005, 3, 31));
    EXPECT_EQ(two.dimensions.front().caption, QStringLiteral("Jednostka"));
    facts.clear();
    // A calculated fact has an expression over other facts in its field, so sp_own0 must be
    // defined for prWyk1 even though neither is shown. Renaming a fact means changing the
    // expressions as well.
    for (const auto& f : two.facts)
        facts << QStringLiteral("%1|%2|%3|%4|%5").arg(f.name, f.field, f.caption).arg(f.calculated).arg(f.shown);
    EXPECT_EQ(facts, (QStringList{"sp_Pown0|sp_Pown0|Plan (2005-01-10)|0|1", "sp_own0|sp_own0|Wykonanie (2005-01-10)|0|0",
                                  "sp_Pown|sp_Pown|Plan (2005-03-31)|0|1", "sp_own|sp_own|Wykonanie (2005-03-31)|0|1",
                                  "prWyk1|sp_own0/sp_Pown0*100|% wykonania (2005-01-10)|1|0",
                                  "prWyk2|sp_own/sp_Pown*100|% wykonania (2005-03-31)|1|1"}));
    // A percentage of a zero plan has no value, so this cube needs a text for that case. The
    // one-date cube calculates nothing and leaves it empty.
    EXPECT_EQ(two.undefinedText, QStringLiteral("-!-"));
}

}  // namespace

namespace {

// The statement as it was before the paragraph ticks were looked up per paragraph: joined to
// their distinct ids, the rows without one hidden. The tick's parameter stays a session id.
QString formerParagraphJoin(QString sql)
{
    // Captures the name of the paragraph table inside the subquery that works out par_visible, so
    // the bare table can take the subquery's place. The second pattern captures the join behind
    // which the ticks are to be joined.
    static const QRegularExpression paragraphs(QStringLiteral(
        R"(\(SELECT par_id, par_symbol, par_outlays, par_desc, CASE WHEN par_id IN \(SELECT posId FROM selectedItems )"
        R"(WHERE tabId=3 AND SessionId=\?\) THEN -1 ELSE 0 END AS par_visible FROM (\w+)\) AS p )"));
    static const QRegularExpression functions(QStringLiteral(R"(( INNER JOIN \w+ AS f ON f\.fun_id = s\.sub_function\)))"));
    // If a pattern stopped matching, replace would change nothing and the statement could end up
    // compared with itself, so both matches are checked first.
    EXPECT_TRUE(sql.contains(paragraphs));
    EXPECT_TRUE(sql.contains(functions));
    sql.replace(paragraphs, QStringLiteral(R"(\1 AS p )"));
    // LEFT JOIN keeps the unticked paragraphs, and DISTINCT keeps a tick stored twice from
    // doubling the rows. The placeholder moves to a later place in the text, but the one it
    // changes places with is bound to the session too, so the parameter list still fits.
    sql.replace(functions, QStringLiteral(R"(\1 LEFT JOIN (SELECT DISTINCT posId FROM selectedItems WHERE tabId=3 )"
                                          R"(AND SessionId=?) AS par ON par.posId = p.par_id)"));
    // A paragraph without a tick finds null in par.posId. That becomes 0 and anything else -1, the
    // same two values par_visible has.
    sql.replace(QStringLiteral("p.par_visible"), QStringLiteral("(CASE WHEN par.posId IS NULL THEN 0 ELSE -1 END)"));
    return sql;
}

// The statement as it was before the ticked rozdziały became a condition: joined to their
// distinct ids, and the paragraph ticks joined as well.
QString formerJoinOfTheTicks(QString sql)
{
    static const QRegularExpression tick(QStringLiteral(
        R"( AND s\.sub_id \+ 0 IN \(SELECT posId FROM selectedItems WHERE tabId=2 AND SessionId=\?\)\))"));
    EXPECT_TRUE(sql.contains(tick));
    sql.replace(tick, QStringLiteral(") INNER JOIN (SELECT DISTINCT posId FROM selectedItems WHERE tabId=2 AND SessionId=?)"
                                     " AS sub ON sub.posId = s.sub_id)"));
    // The replaced condition ended with the bracket of its join. The new text closes that join
    // first and then ends with a bracket of its own, so one more must be opened after FROM: four
    // become five.
    sql.replace(QStringLiteral(" FROM (((("), QStringLiteral(" FROM ((((("));
    return formerParagraphJoin(sql);
}

// Random bookings of this session and another, over positions whose rozdział is ticked or
// not, with and without extra texts and units.
void addRandomBookings(db::Connection& data, std::int32_t sessionId)
{
    data.execute(QStringLiteral("insert into Units (unt_name) values ('Szkoła')"));
    const auto unit = std::int32_t(data.lastInsertId());
    const QStringList subs = {"75023", "75615", "60016", "99999"};
    const QStringList pars = {"421", "031", "430"};
    // "A" and "a" differ in case alone, so the random bookings also contain extra texts that count
    // as one.
    const QStringList extras = {"", "A", "a", "Bęc"};
    // With a fixed start the same 400 bookings are made on each run, and a failure can be
    // repeated. The upper 16 bits are taken because the low bits of a generator of this kind
    // repeat after a few steps.
    std::uint32_t seed = 4711;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const JetDate jan1 = JetDate::fromDate(QDate(2005, 1, 1));
    for (int i = 0; i < 400; ++i) {
        const bool plan = next() % 4 == 0;
        const Currency amount = Currency::fromUnits(std::int64_t(next() % 2000000) - 300000);
        // The values stand in a braced list, which is evaluated from left to right, so the calls
        // of next come in the written order. One booking in five or so goes to the next session
        // number, and about one in six gets a unit number past the one inserted. The dates run
        // from 1 January to 19 July, on both sides of the dates asked for.
        data.execute(QStringLiteral("insert into TempSpent (sp_sessionId, sp_date, sp_sub, sp_par, sp_sufix, "
                                    "sp_outlay, sp_own, sp_del, sp_Pown, sp_extra, sp_detId, sp_agr, sp_Pdel) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {next() % 5 == 0 ? sessionId + 1 : sessionId, JetDate(jan1.days() + next() % 200),
                        subs[int(next() % 4)], pars[int(next() % 3)], int(next() % 3), next() % 3 != 0,
                        plan ? Currency() : amount, next() % 7 == 0 ? db::Value() : db::Value(Currency::fromUnits(next())),
                        plan ? amount : Currency(), extras[int(next() % 4)],
                        next() % 3 == 0 ? db::Value(unit + int(next() % 2)) : db::Value(unit),
                        next() % 2 == 0 ? db::Value() : db::Value(Currency::fromUnits(next() % 50000)),
                        plan && next() % 2 == 0 ? db::Value(Currency::fromUnits(next() % 70000)) : db::Value(Currency())});
    }
}

// The two dates as they were summed before: the session's rows read once per date.
QString formerTwoPasses(QString sql, bool byUnits)
{
    // The unit has to be in the columns and in the grouping of both subqueries, or the sums of
    // different units would be mixed.
    const QString unit = byUnits ? QStringLiteral(", sp_detId") : QString();
    const QString unitKey = byUnits ? QStringLiteral(", ts.sp_detId") : QString();
    sql = formerParagraphJoin(sql);
    // Cuts off what stands before the outer SELECT; both subqueries put in below read TempSpent
    // for themselves.
    sql.remove(0, sql.indexOf(QStringLiteral("SELECT f.fun_symbol")));
    const qsizetype second = sql.indexOf(QStringLiteral("(SELECT sp_sub"));
    // The 8 is the length of ") AS ts2", so the alias is replaced along with the subquery.
    const qsizetype secondEnd = sql.indexOf(QStringLiteral(") AS ts2"), second) + 8;
    sql.replace(second, secondEnd - second,
                QStringLiteral("(SELECT sp_sub, sp_par, sp_sufix, sp_outlay, sp_extra") + unit +
                    QStringLiteral(", Sum(sp_own) AS own, Sum(sp_del) AS del, Sum(sp_agr) AS agr, Sum(sp_Pown) AS pown, "
                                   "Sum(sp_Pdel) AS pdel, Sum(sp_Pagr) AS pagr FROM TempSpent WHERE sp_sessionId=? AND "
                                   "sp_date<? GROUP BY sp_sub, sp_par, sp_sufix, sp_outlay, sp_extra") +
                    unit + QStringLiteral(") AS ts2"));
    // Looked up after the first replacement, which has changed the length of the text in front of
    // it.
    const qsizetype first = sql.indexOf(QStringLiteral(" LEFT JOIN (SELECT sp_par"));
    const qsizetype firstEnd = sql.indexOf(QStringLiteral(") AS d1"), first) + 7;
    // indexOf gives -1 for a text it does not find. A missing start fails the first condition, and
    // a missing ") AS d1" makes firstEnd 6, which lies before first.
    EXPECT_TRUE(first > 0 && firstEnd > first);
    sql.replace(first, firstEnd - first,
                QStringLiteral(" LEFT JOIN (SELECT ts.sp_par, ts.sp_sub, ts.sp_sufix, ts.sp_outlay") + unitKey +
                    QStringLiteral(", Sum(ts.sp_own)+Sum(ts.sp_del)+Sum(ts.sp_agr) AS own0, "
                                   "Sum(ts.sp_Pown)+Sum(ts.sp_Pdel)+Sum(ts.sp_Pagr) AS plan0 FROM TempSpent AS ts "
                                   "WHERE ts.sp_sessionId=? AND ts.sp_date<? GROUP BY ts.sp_par, ts.sp_sub, "
                                   "ts.sp_sufix, ts.sp_outlay") +
                    unitKey + QStringLiteral(") AS d1"));
    return sql;
}

}  // namespace

// Every variant gives the rows it gave.
TEST_F(QueriesTest, EveryVariantAgreesWithTheFormerJoinOnRandomBookings)
{
    addRandomBookings(data(), app.sessionId);
    for (bool outlays : {true, false}) {
        tickAll(outlays);
        // One rozdział and one paragraph are left unticked, since with everything ticked a
        // statement that ignored the ticks would agree as well.
        selection(outlays).tickSubFunction(sub60016, false);
        selection(outlays).tickParagraph(par421, false);
        for (Variant v : {Variant::OneDate, Variant::OneDateByUnits, Variant::TwoDates, Variant::TwoDatesByUnits})
            for (const auto& [from, to] : {std::pair{QDate(2005, 2, 1), QDate(2005, 5, 1)},
                                           std::pair{QDate(2005, 6, 1), QDate(2005, 3, 1)}}) {
                const execution::Query q = execution::constructSqlstring(app, v, to, from, to);
                const QStringList now = everyRow(data(), q.sql, q.params);
                EXPECT_EQ(now, everyRow(data(), formerJoinOfTheTicks(q.sql), q.params)) << int(v) << " " << outlays;
                // Two empty lists would be equal too, so the comparison counts only when there are
                // rows.
                EXPECT_FALSE(now.isEmpty()) << int(v) << " " << outlays;
            }
    }
}

// Both dates in one pass give the rows of the two passes, the first date before the second
// or after it.
TEST_F(QueriesTest, TwoDatesAgreeWithTheFormerTwoPassesOnRandomBookings)
{
    addRandomBookings(data(), app.sessionId);
    for (bool outlays : {true, false}) {
        tickAll(outlays);
        selection(outlays).tickSubFunction(sub60016, false);
        for (Variant v : {Variant::TwoDates, Variant::TwoDatesByUnits})
            for (const auto& [from, to] : {std::pair{QDate(2005, 2, 1), QDate(2005, 5, 1)},
                                           std::pair{QDate(2005, 6, 1), QDate(2005, 3, 1)},
                                           std::pair{QDate(2005, 4, 1), QDate(2005, 4, 1)}}) {
                const execution::Query q = execution::constructSqlstring(app, v, QDate(), from, to);
                const QStringList now = everyRow(data(), q.sql, q.params);
                EXPECT_FALSE(now.isEmpty());
                // The two-pass statement has its own placeholders, in this order: session and
                // limit of the second date for ts2, two sessions for the ticks, session and limit
                // of the first date for d1. Each limit is the following day and is itself
                // excluded, so for 1 May the sums stop before 2 May.
                EXPECT_EQ(now, everyRow(data(), formerTwoPasses(q.sql, v == Variant::TwoDatesByUnits),
                                        {app.sessionId, JetDate::fromDate(to.addDays(1)), app.sessionId, app.sessionId,
                                         app.sessionId, JetDate::fromDate(from.addDays(1))}))
                    << int(v) << " " << outlays << " " << from.toString(Qt::ISODate).toStdString();
            }
    }
}

// An extra text written in two cases is one text; the report shows it as the position's
// earliest booking up to the second date has it, whichever date the bookings fall before
// and in whichever order they were made.
TEST_F(QueriesTest, TwoDatesShowTheExtraTextOfTheEarliestBookingAsTheTwoPassesDid)
{
    data().execute(QStringLiteral("insert into Units (unt_name) values ('Szkoła')"));
    const auto unit = std::int32_t(data().lastInsertId());
    tickAll(true);
    const JetDate jan1 = JetDate::fromDate(QDate(2005, 1, 1));
    for (bool earlyFirst : {true, false}) {
        // Bookings left from the round before would keep their order of insertion, and the second
        // round would no longer test the reverse one.
        data().execute(QStringLiteral("delete from TempSpent"));
        for (int i = 0; i < 2; ++i) {
            // The booking of 11 January has "a" and that of 2 March "A". The first round inserts
            // January first, the second March first, so a text picked by row order instead of by
            // date would show.
            const bool early = (i == 0) == earlyFirst;
            data().execute(QStringLiteral("insert into TempSpent (sp_sessionId, sp_date, sp_sub, sp_par, sp_sufix, "
                                          "sp_outlay, sp_own, sp_extra, sp_detId) values (?, ?, '75023', '421', 0, -1, ?, ?, ?)"),
                           {app.sessionId, JetDate(jan1.days() + (early ? 10 : 60)), zl(early ? 1 : 2),
                            QString::fromLatin1(early ? "a" : "A"), unit});
        }
        for (Variant v : {Variant::TwoDates, Variant::TwoDatesByUnits})
            for (const auto& [from, to] : {std::pair{QDate(2005, 2, 1), QDate(2005, 5, 1)},
                                           std::pair{QDate(2005, 5, 1), QDate(2005, 2, 1)}}) {
                const execution::Query q = execution::constructSqlstring(app, v, QDate(), from, to);
                const QStringList now = everyRow(data(), q.sql, q.params);
                // Up to 1 May both spellings are summed, and a grouping that minds case would give
                // two rows here. With the dates exchanged, the second date sees "a" alone and the
                // first date sees both.
                EXPECT_EQ(now.size(), 1);
                EXPECT_EQ(now, everyRow(data(), formerTwoPasses(q.sql, v == Variant::TwoDatesByUnits),
                                        {app.sessionId, JetDate::fromDate(to.addDays(1)), app.sessionId, app.sessionId,
                                         app.sessionId, JetDate::fromDate(from.addDays(1))}))
                    << int(v) << " " << earlyFirst << " " << from.toString(Qt::ISODate).toStdString();
            }
    }
}
