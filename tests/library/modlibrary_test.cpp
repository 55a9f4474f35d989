/*
 * Compares the number, rounding, colour, file, combo, window and list helpers of modLibrary with
 * tables of inputs and expected results. Amounts are compared as exact Currency values, which zl
 * builds from text with a decimal point, so a wrong fourth decimal fails a case. The tests of
 * amounts out of range put in an errortrap dialog that records the error number and chooses how
 * the trap goes on. They take it out again with nullptr before they end, because the handler
 * refers to a local vector. The list tests share a fixture of four rows and count positions from
 * 1, with 0 for nothing found.
 */
#include "library/modLibrary.h"

#include "platform/errortrap/ErrorTrap.h"

#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace modLibrary;

namespace {

// Dereferences the parse result without testing it, so the text has to be a valid amount.
Currency zl(const char* text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

struct ValiCase {
    const char* text;
    const char* expected;
};

TEST(Vali, ReadsTheLeadingNumberToFourDecimals)
{
    // Blanks of the kinds listed drop out before the number is read, and reading stops at the
    // first character that cannot continue it. So "12,5,3" gives 12.5, and "--5" gives 0 because
    // nothing was read before the second sign.
    const ValiCase cases[] = {
        {"", "0"},
        {"abc", "0"},
        {"-12,5", "-12.5"},
        {"   7", "7"},
        {"1 000 000,00", "1000000"},
        {"1 234,50", "1234.5"},
        {"1\t234\n,5", "1234.5"},
        {"1\u00A0234,50", "1234.5"},  // as Qt formats a Polish amount
        {"1E3", "1000"},
        {"2,5e-1", "0.25"},
        // Points that a comma follows group the thousands.
        {"1.234,56", "1234.56"},
        {"1.250,50", "1250.5"},
        {"1.000.000,00", "1000000"},
        {"-1.250,5", "-1250.5"},
        {"1.25", "1.25"},
        {"1,25", "1.25"},
        {"1.2.3", "1.2"},
        {"1,2,3", "1.2"},
        {".5,3", "0.5"},
        {"1.,5", "1"},
        {"12zł.5,3", "12"},
        {"0,00006", "0.0001"},
        {"0,00004", "0"},
        {"0,00005", "0"},      // a tie goes to the even last digit
        {"0,00015", "0.0002"},
        {"12,5,3", "12.5"},
        {"12zł", "12"},
        {"+3", "3"},
        {"--5", "0"},
        {",5", "0.5"},
    };
    for (const ValiCase& c : cases) {
        // The cases share the same two checks, so the trace is what tells in a failure which input
        // was read.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValiCurrency(QString::fromUtf8(c.text)), zl(c.expected));
        EXPECT_DOUBLE_EQ(Vali(QString::fromUtf8(c.text)), zl(c.expected).toDouble());
    }
}

TEST(Vali, ReadsUpToTheLargestAmount)
{
    // A unit is a ten-thousandth, so 922337203685477.5807 is INT64_MAX exactly. The negative limit
    // reaches one unit further, to 5808, and cannot be read as a positive amount that is negated
    // afterwards.
    EXPECT_EQ(ValiCurrency(QStringLiteral("922 337 203 685 477,5807")), Currency::fromUnits(INT64_MAX));
    EXPECT_EQ(ValiCurrency(QStringLiteral("-922337203685477,5808")), Currency::fromUnits(INT64_MIN));
}

TEST(Vali, AnAmountBeyondTheRangeGoesToTheErrorHandlingAndGivesZero)
{
    std::vector<int> numbers;
    errortrap::setDialog([&](const errortrap::ErrorInfo& e) {
        numbers.push_back(e.number);
        return int(errortrap::Next);
    });
    // The next whole amount above the limit of 922337203685477.5807, so the smallest one without
    // decimals that must fail.
    EXPECT_EQ(ValiCurrency(QStringLiteral("922337203685478")), Currency());
    EXPECT_EQ(ValiCurrency(QStringLiteral("1E20")), Currency());
    errortrap::setDialog(nullptr);
    EXPECT_EQ(numbers, (std::vector<int>{6, 6}));
}

struct ZaokrCase {
    const char* value;
    int places;
    const char* expected;
};

TEST(Zaokr, RoundsHalfUpAndCutsNegativesTowardZero)
{
    // The sign decides the outcome: 2.5 to 0 places gives 3, but -2.7 gives -2, not -3. Negative
    // places round to the left of the point, so 1250 to -2 places gives 1300. Places beyond the
    // four stored decimals leave the amount unchanged.
    const ZaokrCase cases[] = {
        {"1.005", 2, "1.01"}, {"2.5", 0, "3"},     {"2.4999", 0, "2"}, {"3.5", 0, "4"},
        {"-0.5", 0, "0"},     {"-2.5", 0, "-2"},   {"-2.7", 0, "-2"},  {"7", 0, "7"},
        {"1234", -2, "1200"}, {"1250", -2, "1300"}, {"1.2345", 6, "1.2345"}, {"0", 3, "0"},
    };
    for (const ZaokrCase& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.places));
        EXPECT_EQ(zaokr(zl(c.value), std::int16_t(c.places)), zl(c.expected));
    }
}

TEST(Zaokr, NearTheLimitsOfTheRange)
{
    // These units are 922337203685477.4, which rounds down to the largest whole amount that still
    // fits. With .5807 at the end, as in the next call, the result would have to be
    // 922337203685478, which does not.
    EXPECT_EQ(zaokr(Currency::fromUnits(9223372036854774000), 0), Currency::fromUnits(9223372036854770000));
    std::vector<int> numbers;
    errortrap::setDialog([&](const errortrap::ErrorInfo& e) {
        numbers.push_back(e.number);
        return int(errortrap::LeaveProcedure);
    });
    EXPECT_EQ(zaokr(Currency::fromUnits(INT64_MAX), 0), Currency());  // rounds up past the range
    // The number of places can take a call out of range as well: 1000 is a modest amount, yet 20
    // places raise the same error.
    EXPECT_EQ(zaokr(Currency::fromZloty(1000), 20), Currency());
    errortrap::setDialog(nullptr);
    EXPECT_EQ(numbers, (std::vector<int>{6, 6}));
}

TEST(ColourParts, TakeTheLowThreeBytes)
{
    // The parts lie in the order red, green, blue from the lowest byte up. The fourth byte is
    // filled with 0x7F to show that it does not leak into any of them.
    const std::int32_t colour = 10 | (20 << 8) | (30 << 16) | (0x7F << 24);
    EXPECT_EQ(getRed(colour), 10);
    EXPECT_EQ(getGreen(colour), 20);
    EXPECT_EQ(getBlue(colour), 30);
    // With all bits set, a shift that keeps the sign would still give -1; masking to one byte
    // gives 255.
    EXPECT_EQ(getBlue(-1), 255);
}

TEST(ToLocalDecimal, UsesTheLocaleSeparator)
{
    const QLocale comma(QLocale::Polish, QLocale::Poland);
    const QLocale point(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(toLocalDecimal(QStringLiteral("12.5"), comma), QStringLiteral("12,5"));
    EXPECT_EQ(toLocalDecimal(QStringLiteral("12,5"), comma), QStringLiteral("12,5"));
    EXPECT_EQ(toLocalDecimal(QStringLiteral("12.5"), point), QStringLiteral("12.5"));
    EXPECT_EQ(toLocalDecimal(QStringLiteral("12,5"), point), QStringLiteral("12.5"));
    // A default-constructed QLocale copies the current default. It is kept here and set back at
    // the end, as the default holds for the whole process and would change how later tests format
    // numbers.
    const QLocale saved;
    QLocale::setDefault(comma);
    EXPECT_EQ(toLocalDecimal(QStringLiteral("3000")), QStringLiteral("3000"));
    EXPECT_EQ(toLocalDecimal(QStringLiteral("0.25")), QStringLiteral("0,25"));
    QLocale::setDefault(saved);
}

TEST(IsNumber, TakesANumberWithSpacesAroundAndNothingElse)
{
    // Stricter than ValiCurrency: a comma or a blank inside the text makes it no number, though
    // ValiCurrency reads both.
    const std::pair<const char*, bool> cases[] = {
        {"3", true},   {" 2.5 ", true}, {"-1", true},  {"0", true},   {"", false},
        {"  ", false}, {"3a", false},   {"2,5", false}, {"1 0", false}, {"zł", false},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(isNumber(QString::fromUtf8(text)), number) << text;
}

TEST(ExistsFile, OnlyForReadableFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    QFile f(file);
    // Opening for writing creates the file and nothing is put in it, so an empty file counts as
    // existing, while a folder and an empty path do not.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(ExistsFile(file));
    EXPECT_FALSE(ExistsFile(dir.path()));
    EXPECT_FALSE(ExistsFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(ExistsFile(QString()));
}

TEST(SetCombo, SelectsTheFirstItemWithTheId)
{
    QComboBox combo;
    setCombo(&combo, 5);
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.addItem(QStringLiteral("a"), 1);
    combo.addItem(QStringLiteral("b"), 5);
    combo.addItem(QStringLiteral("c"), 5);
    // Selects the first item so that the search for the absent id 9 can be seen to leave the
    // selection alone.
    combo.setCurrentIndex(0);
    setCombo(&combo, 9);
    EXPECT_EQ(combo.currentIndex(), 0);
    setCombo(&combo, 5);
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(CenterForm, CentresInTheClientAreaWithoutClamping)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(800, 600);
    main.show();
    QMdiSubWindow* sub = area->addSubWindow(new QWidget);
    sub->resize(200, 100);
    centerForm(sub);
    const QSize client = area->viewport()->size();
    EXPECT_EQ(sub->pos(), QPoint(client.width() / 2 - 100, client.height() / 2 - 50));

    // The window is now 200 wider than the area, so half the area less half the window gives -100.
    // The negative position has to stay; raising it to 0 would put the window off centre.
    sub->resize(client.width() + 200, 100);
    centerForm(sub);
    EXPECT_EQ(sub->x(), -100);

    // A widget outside an MDI area is centred in its parent: 400 / 2 - 100 / 2 = 150 and 300 / 2 -
    // 50 / 2 = 125.
    QWidget parent;
    parent.resize(400, 300);
    auto* child = new QWidget(&parent);
    child->resize(100, 50);
    centerForm(child);
    EXPECT_EQ(child->pos(), QPoint(150, 125));
}

class FindInList : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setColumnCount(2);
        // "alfa" stands at positions 1 and 4, so a search can pass over the first one. "ab" is in
        // the first column of row 2 in mixed case, and in the second column of row 3.
        for (const auto& [own, sub] : std::vector<std::pair<const char*, const char*>>{
                 {"alfa", "x"}, {"xABy", "y"}, {"beta", "ab"}, {"alfa", "z"}}) {
            auto* item = new QTreeWidgetItem(&list);
            item->setText(0, QString::fromUtf8(own));
            item->setText(1, QString::fromUtf8(sub));
        }
    }
    // Positions count from 1, as findInList returns them, while topLevelItem counts from 0.
    void select(int position) { list.setCurrentItem(list.topLevelItem(position - 1)); }
    bool selected(int position) { return list.topLevelItem(position - 1)->isSelected(); }

    QTreeWidget list;
};

TEST_F(FindInList, PartialSearchSkipsTheSelectedItem)
{
    select(1);
    // A partial search begins below the selected row, so with row 1 selected the match is row 4,
    // and the selection moves there. A whole-text search, as in the next test, begins at the
    // selected row itself.
    EXPECT_EQ(findInList(&list, QStringLiteral("alf"), false, true, false), 4);
    EXPECT_FALSE(selected(1));
}

TEST_F(FindInList, WholeTextFindsTheSelectedItemAgain)
{
    select(4);
    EXPECT_EQ(findInList(&list, QStringLiteral("alfa"), true, true, false), 4);
}

TEST_F(FindInList, CaseFoldingAndSubItems)
{
    select(1);
    EXPECT_EQ(findInList(&list, QStringLiteral("ab"), false, false, false), 2);
    select(2);
    EXPECT_EQ(findInList(&list, QStringLiteral("ab"), false, true, false), 3);  // only in its sub-item
    select(1);
    EXPECT_EQ(findInList(&list, QStringLiteral("AB"), true, true, false), 0);
}

TEST_F(FindInList, NothingBelowThenFromTheTop)
{
    select(4);
    // "beta" is at position 3, above the selected row 4, so it is not found and the selection
    // stays. The same search with the last argument true begins at the top and finds it.
    EXPECT_EQ(findInList(&list, QStringLiteral("beta"), true, true, false), 0);
    EXPECT_TRUE(selected(4));
    EXPECT_EQ(findInList(&list, QStringLiteral("beta"), true, true, true), 3);
    EXPECT_EQ(findInList(&list, QStringLiteral("alf"), false, true, true), 1);  // the first item counts
}

TEST(FindInListEmpty, ReturnsZeroAndSelectsNothing)
{
    QTreeWidget list;
    EXPECT_EQ(findInList(&list, QStringLiteral("a"), false, false, true), 0);
    EXPECT_TRUE(list.selectedItems().isEmpty());
}

}  // namespace
