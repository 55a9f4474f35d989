/*
 * Checks the rows the OLAP sources give for outlays and incomes, plain or split by units or tasks,
 * against sums worked out from the fixture's amounts. Most tests read a source directly and look
 * its cells up by resolution and paragraph. The OlapConfigTest ones go through the configuration
 * window instead: its preview opens the view and fills the cube, and failures must arrive as a
 * message in the scripted service. The last test binds a cube straight to a recordset, without a
 * source.
 */
#include "OlapFixture.h"

#include "execution/OlapSources.h"
#include "execution/frmOlap.h"
#include "execution/frmOlapConfig.h"
#include "platform/ui/Ui.h"

#include "platform/db/Recordset.h"

#include <QMdiSubWindow>
#include <QRegularExpression>
#include <algorithm>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using olapsources::Detail;

struct OlapSourcesTest : OlapFixture {
    ui::ScriptedService script;
    // Declared after script, to which it refers: members are destroyed in reverse order, so the
    // service is still alive when this one goes.
    ui::ScopedService scoped{script};

    // The rows of a source as column -> value, found by resolution number and paragraph.
    struct Rows {
        pivot::Source source;
        // Gives the cell of the first matching row, so number and paragraph together must single
        // out one row. The source has to carry both bl_number and parag, as their indexes are used
        // as found. A missing column or row fails the test without ending it and gives an empty
        // value.
        db::Value get(const char* number, const char* parag, const char* column) const
        {
            // Looked up by name, as the set of columns differs with the side and the detail.
            const int n = int(source.columns.indexOf(QStringLiteral("bl_number")));
            const int p = int(source.columns.indexOf(QStringLiteral("parag")));
            const int c = int(source.columns.indexOf(QString::fromLatin1(column)));
            EXPECT_GE(c, 0) << column;
            for (const auto& row : source.rows)
                if (row[size_t(n)].toString() == QString::fromLatin1(number) && row[size_t(p)].toString() == QString::fromLatin1(parag))
                    return c < 0 ? db::Value() : row[size_t(c)];
            ADD_FAILURE() << "no row " << number << " " << parag;
            return {};
        }
        int count() const { return int(source.rows.size()); }
        bool has(const char* column) const { return source.columns.contains(QString::fromLatin1(column)); }
    };
    Rows read(bool outlays, Detail detail) { return {olapsources::read(app, outlays, detail)}; }
};

TEST_F(OlapSourcesTest, PlainOutlaysCarryTheStateUpToAndOnTheirDateSuffixesApart)
{
    const Rows rows = read(true, Detail::None);
    // Three outlay entries of r1 and one each of r2 and r3. The income entries and the 2025 budget
    // stay out.
    EXPECT_EQ(rows.count(), 5);
    // A row's parag is the symbol with the suffix behind it, so 4010 gives "40100" and "40101".
    // The ent_ amounts are the resolution's own change; ownAll, ownDel and ownAgr are the state up
    // to and on its date.
    struct {
        const char* number;
        const char* parag;
        std::int64_t own, del, agr, ownAll, ownDel, ownAgr;
    } cases[] = {
        {"I/1/2026", "40100", 100, 10, 0, 100, 10, 0},
        {"II/5/2026", "40100", 20, 0, 0, 121, 10, 2},  // both resolutions of 1 March count
        {"II/6/2026", "40100", 1, 0, 2, 121, 10, 2},
        {"I/1/2026", "40101", 7, 0, 0, 7, 0, 0},
        {"I/1/2026", "60500", 50, 0, 0, 50, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.parag);
        EXPECT_EQ(rows.get(c.number, c.parag, "ent_value_own").toCurrency(), zl(c.own));
        EXPECT_EQ(rows.get(c.number, c.parag, "ent_value_del").toCurrency(), zl(c.del));
        EXPECT_EQ(rows.get(c.number, c.parag, "ent_value_agr").toCurrency(), zl(c.agr));
        EXPECT_EQ(rows.get(c.number, c.parag, "ownAll").toCurrency(), zl(c.ownAll));
        EXPECT_EQ(rows.get(c.number, c.parag, "ownDel").toCurrency(), zl(c.ownDel));
        EXPECT_EQ(rows.get(c.number, c.parag, "ownAgr").toCurrency(), zl(c.ownAgr));
    }
    // The space in front of the bracket belongs to the text.
    EXPECT_EQ(rows.get("I/1/2026", "40100", "uchwala").toString(), " [2026-01-15] I/1/2026");
    EXPECT_EQ(rows.get("I/1/2026", "40100", "invest").toString(), "Bieżące");
    EXPECT_EQ(rows.get("I/1/2026", "60500", "invest").toString(), "Majątkowe");
    EXPECT_EQ(rows.get("I/1/2026", "40100", "grp_name").toString(), "Wynagrodzenia");
    // A paragraph outside any group keeps its row and only lacks the name.
    EXPECT_TRUE(rows.get("I/1/2026", "60500", "grp_name").isNull());
    EXPECT_EQ(rows.get("I/1/2026", "40100", "fun_symbol").toString(), "921");
    EXPECT_EQ(rows.get("I/1/2026", "40100", "sub_symbol").toString(), "92109");
}

// More resolutions, two of them of one date whose numbers differ only in case, entries on
// both sides with suffixes: the plain source's statement gives the rows it gave while the
// resolution's text was written for every entry, and each row of the source carries the
// describing columns of an entry of its position and resolution as the statement gives them.
TEST_F(OlapSourcesTest, PlainSourceAgreesWithItsFormerStatementAndItsOwnRows)
{
    const std::int32_t more[] = {addResolution(budget, QStringLiteral("III/7/2026"), QDate(2026, 3, 1)),
                                 addResolution(budget, QStringLiteral("iii/7/2026"), QDate(2026, 3, 1)),
                                 addResolution(budget, QStringLiteral("IV/8/2026"), QDate(2026, 5, 5))};
    // A fixed seed gives the same choice of entries in every run. The multiplication wraps by the
    // rules of unsigned numbers, and the shift takes the upper bits, which vary better than the
    // lower ones in such a generator.
    std::uint32_t seed = 99;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // Up to 27 entries, about a quarter of them left out, so that positions have gaps between
    // resolutions. Own amounts run from -10000 to 79999 units and so include negative ones.
    for (const std::int32_t bill : more)
        for (const std::int32_t par : {par4010, par6050, par0690})
            for (int sufix : {0, 1, 2})
                if (next() % 4 != 0)
                    insertEntry(data(), bill, sub, par, sufix, par != par0690,
                                Currency::fromUnits(std::int64_t(next() % 90000) - 10000), zl(int(next() % 9)));
    for (bool outlays : {true, false}) {
        const QString now = olapsources::sql(app, outlays, Detail::None);
        QString was = now;
        // Puts the plain table back in place of the subquery that prepares the text. A dot doesn't
        // match a line break here, so the subquery has to stay on one line of the statement; LIMIT
        // -1 means no limit in SQLite.
        was.replace(QRegularExpression(QStringLiteral(R"(\(SELECT bl_id, bl_budget, bl_date, bl_number, .* AS uchwala FROM bills LIMIT -1\))")),
                    QStringLiteral("bills"));
        was.replace(QStringLiteral("b0.uchwala"),
                    QStringLiteral("' [' & Format([bl_date],'yyyy-mm-dd') & '] ' & [bl_number] AS uchwala"));
        // If the statement is reworded and neither replacement finds its text, both would be the
        // same and the comparison below would prove nothing.
        ASSERT_NE(was, now);
        // Reads a whole result as texts. Nulls get a mark of their own, so that they don't pass
        // for empty texts.
        auto rowsOf = [&](const QString& sql) {
            std::vector<std::vector<QString>> out;
            db::Recordset rs = data().openRecordset(sql, db::CursorType::ForwardOnly, {db::Value(budget)});
            const int width = int(rs.fieldNames().size());
            for (; !rs.eof(); rs.moveNext()) {
                std::vector<QString> row;
                for (int i = 0; i < width; ++i)
                    row.push_back(rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toString());
                out.push_back(row);
            }
            return out;
        };
        const auto statement = rowsOf(now);
        // Compares the order of the rows as well as their contents.
        EXPECT_EQ(statement, rowsOf(was)) << outlays;
        // Guards against agreement over too few rows. The fixture alone gives 5 outlay and 2
        // income entries, so the added ones must be there.
        ASSERT_GT(statement.size(), outlays ? 10u : 3u);

        const pivot::Source source = olapsources::read(app, outlays, Detail::None);
        // Left out of the comparison, as only the describing columns have to come from a single
        // entry.
        const auto amounts = {QStringLiteral("ent_value_own"), QStringLiteral("ent_value_del"), QStringLiteral("ent_value_agr")};
        for (const auto& row : source.rows) {
            bool found = false;
            for (const auto& entry : statement) {
                bool same = true;
                // Runs over the statement's columns, which stand at the same indexes in the
                // source; any that the source has beyond them are not compared.
                for (int c = 0; c < int(entry.size()) && same; ++c) {
                    if (std::find(amounts.begin(), amounts.end(), source.columns[c]) != amounts.end())
                        continue;
                    const QString cell = row[size_t(c)].isNull() ? QStringLiteral("<null>") : row[size_t(c)].toString();
                    // Two of the added resolutions differ only in the case of their number, so a
                    // row may show either spelling. The uchwala text is still compared exactly.
                    same = source.columns[c] == u"bl_number" ? cell.compare(entry[size_t(c)], Qt::CaseInsensitive) == 0
                                                              : cell == entry[size_t(c)];
                }
                found = found || same;
            }
            EXPECT_TRUE(found) << outlays;
        }
    }
}

TEST_F(OlapSourcesTest, UnitsAndTasksShowOnlySplitAmountsWithTheirOwnState)
{
    const Rows units = read(true, Detail::Units);
    // Only the two unit items on the outlays side give rows; entries that were not split among
    // units don't appear.
    EXPECT_EQ(units.count(), 2);
    EXPECT_EQ(units.get("I/1/2026", "40100", "unt_name").toString(), "Gminny Ośrodek Kultury");
    EXPECT_EQ(units.get("I/1/2026", "40100", "ent_value_own").toCurrency(), zl(30));
    // 30 + 5 of the unit's own items, not the 121 that the whole position has on that date.
    EXPECT_EQ(units.get("II/5/2026", "40100", "ownAll").toCurrency(), zl(35));
    const Rows tasks = read(true, Detail::Tasks);
    EXPECT_EQ(tasks.count(), 2);
    EXPECT_EQ(tasks.get("II/6/2026", "40100", "tsk_name").toString(), "Remont świetlicy w Zalesiu");
    // 40 from January and 2 from March.
    EXPECT_EQ(tasks.get("II/6/2026", "40100", "ownAll").toCurrency(), zl(42));
    // Units and tasks don't share one set of columns: a caller can't count on the suffix in the
    // tasks' source.
    EXPECT_FALSE(tasks.has("ent_sufix"));
}

TEST_F(OlapSourcesTest, IncomeSourcesHaveNoInvestColumn)
{
    const Rows plain = read(false, Detail::None);
    EXPECT_EQ(plain.count(), 2);
    EXPECT_FALSE(plain.has("invest"));
    // The plain source keeps the raw number even for incomes; only the text made from it is
    // missing.
    EXPECT_TRUE(plain.has("par_invest"));
    // 300,50 from January less the 20 taken off in March.
    EXPECT_EQ(plain.get("II/6/2026", "06900", "ownAll").toCurrency(), zl(280, 50));
    const Rows units = read(false, Detail::Units);
    EXPECT_EQ(units.count(), 1);
    EXPECT_FALSE(units.has("invest"));
    EXPECT_FALSE(units.has("par_invest"));
    EXPECT_EQ(units.get("I/1/2026", "06900", "ownAll").toCurrency(), zl(12));
    const Rows tasks = read(false, Detail::Tasks);
    EXPECT_EQ(tasks.count(), 1);
    EXPECT_FALSE(tasks.has("par_invest"));
    EXPECT_EQ(tasks.get("II/5/2026", "06900", "tsk_name").toString(), "Dzierżawa sali");
}

struct OlapConfigTest : OlapSourcesTest {
    frmOlapConfig* open() { return frmOlapConfig::showForm(app, mdi, nullptr); }
    // Null until a preview has opened the view, so tests that depend on it opening check it first.
    frmOlap* view() { return frmOlap::instance(mdi); }
};

TEST_F(OlapConfigTest, PreviewBuildsTheCubeByDetailInTheView)
{
    frmOlapConfig* config = open();
    EXPECT_EQ(config->windowTitle(), "Konfiguracja analizy wielowymiarowej");
    // The buttons work in two groups: 0 and 1 choose outlays or incomes; 4, 5 and 6 choose plain,
    // units or tasks.
    EXPECT_TRUE(config->opt[0]->isChecked());
    EXPECT_TRUE(config->opt[4]->isChecked());
    config->opt[6]->setChecked(true);
    config->cmdPreview_Click();
    ASSERT_NE(view(), nullptr);
    // The reference is used again after the second preview, so the view must refill this cube, not
    // replace it.
    pivot::Cube& cube = view()->CubeX->cube();
    EXPECT_EQ(cube.fieldList(),
              (QStringList{"uchwala", "fun_symbol", "sub_symbol", "parag", "grp_name", "bl_number", "bl_date", "ent_value_own",
                           "ent_value_del", "ent_value_agr", "total", "ownAll", "ownDel", "ownAgr", "totalAll", "invest",
                           "tsk_name"}));
    EXPECT_EQ(cube.shownFacts(), (QStringList{"ent_value_own", "ent_value_del", "ent_value_agr", "total"}));
    // The chosen detail comes first in the area, before the resolution and the classification.
    EXPECT_EQ(cube.area(0), (QStringList{"tsk_name", "uchwala", "fun_symbol", "sub_symbol", "parag"}));
    EXPECT_EQ(cube.area(2), (QStringList{"invest", "grp_name", "bl_number", "bl_date"}));
    EXPECT_EQ(cube.sourceRows(), 2);
    EXPECT_TRUE(script.messages.empty());

    // A second analysis in the open view starts from an empty cube.
    config->opt[1]->setChecked(true);
    // Incomes by units: a single item of 12, hence the one source row below. Both fields of the
    // first analysis, invest and tsk_name, must be gone.
    config->opt[5]->setChecked(true);
    config->cmdPreview_Click();
    EXPECT_FALSE(cube.contains("invest"));
    EXPECT_FALSE(cube.contains("tsk_name"));
    EXPECT_TRUE(cube.contains("unt_name"));
    EXPECT_EQ(cube.sourceRows(), 1);
    // The configuration and one view: the second preview reused the open one.
    EXPECT_EQ(mdi->subWindowList().size(), 2);
}

TEST_F(OlapConfigTest, ABudgetWithoutResolutionsGivesAnEmptyDefinedView)
{
    // Set before the window opens, since the analysis is made for app's current budget.
    app.currentBudgetId = addBudget(QStringLiteral("Pusty"), 2027);
    open()->cmdPreview_Click();
    pivot::Cube& cube = view()->CubeX->cube();
    EXPECT_EQ(cube.sourceRows(), 0);
    // The four amounts of the entries and the four running ones are defined even with no row to
    // fill them.
    EXPECT_EQ(cube.facts().size(), 8);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(OlapConfigTest, ASourceThatCannotBeReadSaysSo)
{
    // No such table exists, so the statement fails when it is run.
    app.tableParagraphs = QStringLiteral("paragraphs5");
    open()->cmdPreview_Click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.lastText(), "Wysąpił błąd podczas generowania raportu");
    // The view opens and its dimensions are in place although the reading failed: the seven common
    // ones and invest.
    EXPECT_EQ(view()->CubeX->cube().dimensions().size(), 8);
}

// A line of the source whose amounts together pass the amounts' range is refused rather
// than given wrapped round; the largest that still fits is exact to the unit.
TEST_F(OlapConfigTest, AnAmountPastTheRangeIsRefusedNotWrapped)
{
    const std::int32_t bill = addResolution(budget, QStringLiteral("III/9/2026"), QDate(2026, 6, 1));
    // Starts at zero; set below then rewrites this one entry, so the cases don't pile up on each
    // other.
    const std::int32_t entry = insertEntry(data(), bill, sub, par6050, 0, true, Currency());
    // Takes raw units instead of whole złote, to reach the edge of the 64-bit range.
    auto set = [&](std::int64_t own, std::int64_t del) {
        data().execute(QStringLiteral("update billEntries set ent_value_own = ?, ent_value_del = ? where ent_id = ?"),
                       {Currency::fromUnits(own), Currency::fromUnits(del), entry});
    };
    set(4'000'000'000'000'000'000, 4'000'000'000'000'000'000);
    const Rows fits = read(true, Detail::None);
    // 4 + 4 = 8 quintillion units is still under the limit of about 9.22. A detour through
    // floating point would lose the last digits.
    EXPECT_EQ(fits.get("III/9/2026", "60500", "suma").toCurrency(), Currency::fromUnits(8'000'000'000'000'000'000));
    // The state also takes in the 50 that r1 has in the same paragraph.
    EXPECT_EQ(fits.get("III/9/2026", "60500", "ownAll").toCurrency(),
              Currency::fromUnits(4'000'000'000'000'000'000) + zl(50));

    set(6'000'000'000'000'000'000, 4'000'000'000'000'000'000);
    // 6 + 4 = 10 quintillion is past the limit and would turn negative if it wrapped.
    EXPECT_THROW(read(true, Detail::None), std::overflow_error);
    // The running state of the position passes it too, the line's own sum not.
    set(9'223'372'036'854'775'807 - 10'000, 0);
    EXPECT_THROW(read(true, Detail::None), std::overflow_error);
    // The same failure through the window: the exception must end there as one message and not
    // reach the caller.
    open()->cmdPreview_Click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.lastText(), "Wysąpił błąd podczas generowania raportu");
}

}  // namespace

namespace {

TEST_F(OlapSourcesTest, ACubeBoundToARecordsetTakesSumsAsAmounts)
{
    pivot::Cube cube;
    // The field names have to match the column names of the recordset bound below.
    cube.addDimension("bl_date", "Data", 0, 0);
    cube.addFact("own", "own", 1, "Własne");
    cube.setNumberFormat("0.00");
    // The entries were inserted with true and are found by -1, the form in which the flag is
    // stored.
    db::Recordset rs = data().openRecordset(
        QStringLiteral("SELECT b.bl_date, Sum(be.ent_value_own) AS own FROM bills AS b INNER JOIN billEntries AS be ON "
                       "b.bl_id = be.ent_bill WHERE b.bl_budget = ? AND be.ent_outlay = -1 GROUP BY b.bl_date"),
        db::CursorType::ForwardOnly, {budget});
    cube.bind(rs);
    const pivot::Table& t = cube.table();
    // Two heading rows, one row for each of the two dates and the total.
    ASSERT_EQ(t.rowCount(), 5);
    EXPECT_EQ(t.text(2, 0), "2026-01-15");
    // 100 + 7 + 50 from January. The March row joins both resolutions of that date, 20 + 1, and
    // the total is 157 + 21 = 178. The format is given with a point, but the text shows a comma.
    EXPECT_EQ(t.text(2, 1), "157,00");
    EXPECT_EQ(t.text(3, 1), "21,00");
    EXPECT_EQ(t.text(4, 1), "178,00");
}

}  // namespace
