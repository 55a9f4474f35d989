/*
 * Drives the pivot cube with five small rows and compares the resulting table, cell by cell, with
 * grids of text worked out by hand. The fixture defines dimensions, facts and formats, then binds
 * the sample; each test changes the layout or the filter and asks for the table again. Since the
 * expected grids hold formatted text, they check grouping, sorting, totals, formulas and number
 * format at once. Spans and raw values are looked at separately.
 */
#include "platform/db/Currency.h"
#include "platform/pivot/Cube.h"

#include <gtest/gtest.h>

namespace {


using db::Value;

// Amounts are written with a dot but shown with a comma: "250.5" comes back in the grids as
// "250,50".
Value zl(const char* text) { return Currency::parse(QString::fromUtf8(text)).value(); }

// Plan and execution of four positions: two działy, three rozdziały, two kinds.
pivot::Source sample()
{
    pivot::Source s;
    s.columns = {"fun", "sub", "kind", "plan", "wyk"};
    const auto row = [&](const char* fun, const char* sub, const char* kind, Value plan, Value wyk) {
        // Values are matched to s.columns by position, so both lists must keep the same order.
        s.rows.push_back({QString::fromUtf8(fun), QString::fromUtf8(sub), QString::fromUtf8(kind), plan, wyk});
    };
    row("600", "60016", "Majątkowe", zl("1000"), zl("250.5"));
    row("010", "01010", "Bieżące", zl("200"), zl("50"));
    // A plan of zero with an execution of 10 makes the percentage undefined; the next row has no
    // execution at all.
    row("010", "01095", "Bieżące", zl("0"), zl("10"));
    row("600", "60016", "Bieżące", zl("300.25"), Value());
    row("010", "01010", "Majątkowe", zl("100"), zl("100"));
    return s;
}

struct CubeTest : ::testing::Test {
    pivot::Cube cube;
    void SetUp() override
    {
        // The last two arguments are the area and the position in it. Area 0 is the rows and 1 the
        // columns; a dimension in area 2 is not shown but can still filter.
        cube.addDimension("fun", "Dział", 0, 1);
        cube.addDimension("sub", "Rozdział", 0, 2);
        cube.addDimension("kind", "Rodzaj", 2, 1);
        cube.addFact("plan", "plan", 1, "Plan");
        cube.addFact("wyk", "wyk", 1, "Wykonanie");
        // The formula names the other facts by their keys and is worked out from their sums in
        // each cell.
        cube.addCalculatedFact("pr", "wyk/plan*100", "%");
        cube.setUndefinedText("-!-");
        cube.setNumberFormat("0.00");
        cube.bind(sample());
    }
    // The table as rows of texts, "" for empty and covered cells.
    std::vector<QStringList> grid() const
    {
        // A merged cell carries its text in its first cell only, so the cells it covers appear as
        // "".
        const pivot::Table& t = cube.table();
        std::vector<QStringList> out;
        for (int r = 0; r < t.rowCount(); ++r) {
            QStringList line;
            for (int c = 0; c < t.columnCount(); ++c)
                line << t.text(r, c);
            out.push_back(line);
        }
        return out;
    }
};

using L = QStringList;

TEST_F(CubeTest, CellsSubtotalsAndGrandTotalsWithThePercentageOfTheSums)
{
    // Percentages are taken from the sums, not averaged. For 010 the plan is 200 + 100 + 0 = 300
    // and the execution 50 + 100 + 10 = 160, which gives 53,33, although its only defined line
    // shows 50,00.
    const std::vector<QStringList> expected = {
        L{"", "", "Wartości", "", ""},
        L{"Dział", "Rozdział", "Plan", "Wykonanie", "%"},
        L{"010", "01010", "300,00", "150,00", "50,00"},
        L{"", "01095", "0,00", "10,00", "-!-"},
        L{"", "Razem", "300,00", "160,00", "53,33"},
        L{"600", "60016", "1300,25", "250,50", "19,27"},
        L{"", "Razem", "1300,25", "250,50", "19,27"},
        L{"Razem", "", "1600,25", "410,50", "25,65"},
    };
    EXPECT_EQ(grid(), expected);
    const pivot::Table& t = cube.table();
    EXPECT_EQ(t.cell(2, 0).rowSpan, 3);  // 010 over its two rozdziały and its total
    // A span of 0 marks a cell covered by the one above it.
    EXPECT_EQ(t.cell(3, 0).rowSpan, 0);
    EXPECT_EQ(t.cell(7, 0).columnSpan, 2);
    EXPECT_EQ(t.cell(0, 2).columnSpan, 3);
    EXPECT_EQ(t.cell(2, 2).value, Value(Currency::fromUnits(3000000)));
    EXPECT_EQ(t.cell(3, 4).kind, pivot::Cell::Kind::Undefined);
}

TEST_F(CubeTest, ColumnDimensionHeadsTheFactsAndHasItsTotal)
{
    cube.setPlacement("kind", 1, 0);
    cube.setFactFlag("plan", false);
    cube.setTotals(false);
    // Two kinds of gap differ here. 600 has a current plan but a null execution, so the amount
    // stays empty while the percentage is 0,00; 01095 has no Majątkowe row, so both its cells are
    // empty.
    const std::vector<QStringList> expected = {
        L{"Wartości", "", "Bieżące", "", "Majątkowe", ""},
        L{"Dział", "Rozdział", "Wykonanie", "%", "Wykonanie", "%"},
        L{"010", "01010", "50,00", "25,00", "100,00", "100,00"},
        L{"", "01095", "10,00", "-!-", "", ""},
        L{"600", "60016", "", "0,00", "250,50", "25,05"},
    };
    EXPECT_EQ(grid(), expected);
    // After this call the totals are back. Two heading columns and two members with two facts each
    // take columns 0 to 5, so the total starts at 6.
    cube.tot();
    const pivot::Table& t = cube.table();
    // The totals column after the members, and the grand total row.
    EXPECT_EQ(t.text(0, 6), "Razem");
    EXPECT_EQ(t.cell(0, 6).rowSpan, 1);
    EXPECT_EQ(t.text(t.rowCount() - 1, 6), "410,50");
    EXPECT_EQ(t.text(t.rowCount() - 1, 7), "25,65");  // hidden plan still divides
}

TEST_F(CubeTest, FilterExcludesRowsFromEveryTotal)
{
    // True excludes the value. What remains is a plan of 200 + 0 + 300.25 = 500.25 and an
    // execution of 50 + 10 = 60, hence 11,99.
    cube.filterValue("kind", "Majątkowe", true);
    const auto g = grid();
    ASSERT_EQ(g.size(), 8u);
    EXPECT_EQ(g[2], (L{"010", "01010", "200,00", "50,00", "25,00"}));
    EXPECT_EQ(g.back(), (L{"Razem", "", "500,25", "60,00", "11,99"}));
    EXPECT_EQ(cube.filteredValues("kind"), L{"Majątkowe"});
    EXPECT_TRUE(cube.filteredValues("fun").isEmpty());
}

TEST_F(CubeTest, TranspositionTwiceGivesTheFirstArrangementBack)
{
    const auto before = grid();
    cube.setTransposed(true);
    const auto t = grid();
    // Nineteen columns: one for headings, 3 × 3 for 010, 2 × 3 for 600 and 3 for the grand total.
    EXPECT_EQ(t[0], (L{"Wartości", "010", "", "", "", "", "", "", "", "", "600", "", "", "", "", "", "Razem", "", ""}));
    EXPECT_EQ(t.size(), 4u);
    cube.setTransposed(false);
    EXPECT_EQ(grid(), before);
}

TEST_F(CubeTest, MembersSortPolishAndDatesAsDates)
{
    pivot::Cube c;
    c.addDimension("n", "Nazwa", 0, 0);
    c.addDimension("d", "Data", 1, 0);
    c.addFact("v", "v", 1, "V");
    pivot::Source s;
    s.columns = {"n", "d", "v"};
    for (const char* n : {"Łódź", "Zamość", "lublin", "Ćmielów", "Czersk", "Lubań"})
        s.rows.push_back({QString::fromUtf8(n), Value(JetDate::fromIso(u"2024-10-02")), zl("1")});
    // As text "2024-9-30" would sort after "2024-10-02", so the expected order holds only if dates
    // are compared as dates. The repeated Czersk must not add a second member.
    s.rows.push_back({QStringLiteral("Czersk"), Value(JetDate::fromIso(u"2024-9-30")), zl("1")});
    c.bind(s);
    EXPECT_EQ(c.members("n"), (L{"Czersk", "Ćmielów", "Lubań", "lublin", "Łódź", "Zamość"}));
    EXPECT_EQ(c.members("d"), (L{"2024-09-30", "2024-10-02"}));
}

TEST_F(CubeTest, EmptyCubeAndCubeWithoutFactsGiveATableNotACrash)
{
    pivot::Cube empty;
    EXPECT_EQ(empty.table().rowCount(), 3);  // two header rows and the grand total
    empty.addDimension("fun", "Dział", 0, 0);
    empty.bind(pivot::Source{{"fun"}, {}});
    EXPECT_EQ(empty.table().columnCount(), 1);
    EXPECT_EQ(empty.table().text(2, 0), "Razem");
    cube.setFactFlag("plan", false);
    cube.setFactFlag("wyk", false);
    cube.setFactFlag("pr", false);
    EXPECT_EQ(cube.table().columnCount(), 2);
    // The source lacks kind, plan and wyk. The failed bind also leaves the cube without the five
    // rows it held before.
    EXPECT_THROW(cube.bind(pivot::Source{{"fun", "sub"}, {}}), std::exception);
    EXPECT_EQ(cube.sourceRows(), 0);
}

TEST_F(CubeTest, AttributesAndPlacementsAsTheLayoutFileKeepsThem)
{
    EXPECT_EQ(cube.fieldList(), (L{"fun", "sub", "kind", "plan", "wyk", "pr"}));
    // The number is the fact's place among the facts, counted from 0, and -1 while it is hidden.
    EXPECT_EQ(cube.factInteger("pr"), 2);
    cube.setFactFlag("wyk", false);
    EXPECT_EQ(cube.factInteger("wyk"), -1);
    EXPECT_EQ(cube.shownFacts(), (L{"plan", "pr"}));
    cube.setFactFlag("wyk", true);
    EXPECT_EQ(cube.shownFacts(), (L{"plan", "wyk", "pr"}));  // back in its place among the facts
    EXPECT_EQ(cube.placement("kind"), (pivot::Placement{2, 1}));
    EXPECT_EQ(cube.placement("sub"), (pivot::Placement{0, 2}));
    // An area and position of -1 leave the dimension where it was.
    cube.setPlacement("kind", -1, -1);
    EXPECT_EQ(cube.area(2), L{"kind"});
    cube.moveDimension("kind", 0, 0);
    EXPECT_EQ(cube.area(0), (L{"kind", "fun", "sub"}));
    EXPECT_EQ(cube.placement("fun"), (pivot::Placement{0, 1}));
}

}  // namespace
