/*
 * Checks how a section style is read from its stored text and written back, and what a reset of
 * the report settings clears or leaves alone. A style is a name, a size, three flags and two
 * further numbers, parted by semicolons. Reading comes in two forms, one that throws and one that
 * returns an empty result, and both get the same bad texts.
 */
#include "library/RptSettings.h"

#include "library/AppState.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace {

TEST(SectionStyle, ParsesAndFormatsBack)
{
    const rptStyleRecord s = parseSectionStyle(QStringLiteral("Arial CE;12;-1;0;0;0;16777215"));
    // A stored -1 reads as true and 0 as false.
    EXPECT_EQ(s, (rptStyleRecord{QStringLiteral("Arial CE"), 12, true, false, false, 0, 16777215}));
    // The last text has blanks around its font name, and they must come back unchanged: the name
    // is not trimmed.
    for (const char* stored : {"Arial CE;12;-1;0;0;0;16777215", "Arial CE;8;-1;0;0;0;12632256",
                               " Times New Roman ;10;0;-1;-1;255;65280"}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(formatSectionStyle(parseSectionStyle(QString::fromUtf8(stored))), QString::fromUtf8(stored));
    }
}

TEST(SectionStyle, AcceptsWordsBlanksAndExtraFields)
{
    // Blanks around a number are ignored, words and 1 serve as flags, and an eighth field is
    // dropped. Such a text does not come back as it was: this one would be written with -1, 0 and
    // -1 for its flags.
    const rptStyleRecord s = parseSectionStyle(QStringLiteral("Arial CE; 8 ;True;false;1;0;16777215 ;extra"));
    EXPECT_EQ(s, (rptStyleRecord{QStringLiteral("Arial CE"), 8, true, false, true, 0, 16777215}));
}

TEST(SectionStyle, UnreadableTextIsAnErrorAndGivesNothing)
{
    // Number 9 stands for too few fields, 13 for a field that cannot be read, an empty one
    // included, and 6 for a number too large for its field.
    const struct {
        const char* stored;
        int number;
    } cases[] = {
        {"Arial CE;8", 9},
        {"Arial CE;osiem;-1;0;0;0;0", 13},
        {"Arial CE;8;tak;0;0;0;0", 13},
        {"Arial CE;8;-1;0;0;0;", 13},
        {"Arial CE;40000;-1;0;0;0;0", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FALSE(tryParseSectionStyle(QString::fromUtf8(c.stored)));
        try {
            parseSectionStyle(QString::fromUtf8(c.stored));
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            // The failure may come as a database error with a number or as a standard exception.
            // Each standard type is tied to one number, so the table holds either way.
            EXPECT_EQ(e.number(), c.number);
        } catch (const std::out_of_range&) {
            EXPECT_EQ(c.number, 9);
        } catch (const std::overflow_error&) {
            EXPECT_EQ(c.number, 6);
        }
    }
}

TEST(ResetRptSettings, ClearsTheOptionsAndKeepsTheLayout)
{
    AppState app;
    rptSettingsRecord& s = app.rptSettings;
    // The options get values other than their defaults, so that one the reset passes over shows up
    // in the comparison.
    s.reserved0 = QStringLiteral("x");
    s.showOwn = s.showDel = s.showAgr = s.showTotal = s.showText = true;
    s.headText = s.sqlText = s.detailSql = s.schedulePeriod = QStringLiteral("x");
    s.showEmptySubFunctions = s.outlays = s.shading = s.groupParagraphs = s.groupInvest = true;
    s.showTasks = s.showUnits = s.showAllChanges = s.sumAllParagraphs = s.changedOnly = true;
    s.hideZero = s.printSchedule = s.scheduleNoParagraphs = true;
    s.firstPageNumber = s.reserved28 = s.reserved80 = 3;
    s.connection = std::make_shared<db::Connection>();
    // Watches the connection without keeping it alive. The settings hold the only strong
    // reference, so an expired pointer proves that the reset let go of it.
    std::weak_ptr<db::Connection> connection = s.connection;

    s.orientation = 2;
    s.colWidth[0] = 3000;
    s.colWidth[10] = 5;
    s.colText[4] = QStringLiteral("Razem");
    s.dateFrom = JetDate(38353);
    s.dateTo = JetDate(38717);
    s.title = QStringLiteral("Plan");
    s.colorFunction = s.colorSubFunction = s.colorParagraph = s.colorGroup = s.colorDetail = s.colorHead = 255;
    s.leftMargin = 461;
    s.rightMargin = 461;
    s.topMargin = 979;
    s.bottomMargin = 173;
    s.numberFormat = QStringLiteral("# ##0.00");
    s.perUnitReports = true;
    app.rptStyles[3] = parseSectionStyle(QStringLiteral("Arial CE;8;-1;0;0;0;12632256"));
    const rptStylesArray styles = app.rptStyles;

    // What survives: the layout settings, the title, dates, orientation, number format
    // and perUnitReports. Everything else is back to empty, zero and false.
    rptSettingsRecord expected;
    // Filled in before the reset, because s refers to the record inside app that the reset
    // changes.
    expected.orientation = s.orientation;
    expected.colWidth = s.colWidth;
    expected.colText = s.colText;
    expected.dateFrom = s.dateFrom;
    expected.dateTo = s.dateTo;
    expected.title = s.title;
    expected.colorFunction = expected.colorSubFunction = expected.colorParagraph = 255;
    expected.colorGroup = expected.colorDetail = expected.colorHead = 255;
    expected.leftMargin = s.leftMargin;
    expected.rightMargin = s.rightMargin;
    expected.topMargin = s.topMargin;
    expected.bottomMargin = s.bottomMargin;
    expected.numberFormat = s.numberFormat;
    expected.perUnitReports = s.perUnitReports;

    modLibrary::ResetRptSettings(app);

    EXPECT_TRUE(connection.expired());
    EXPECT_TRUE(s == expected);
    EXPECT_EQ(app.rptStyles, styles);
}

}  // namespace
