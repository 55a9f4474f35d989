/*
 * Loads report settings from a properties table that the fixture empties and the tests fill, then
 * checks what arrived in app. The tests add rows through row(), call load(), and read
 * app.rptSettings, app.rptStyles, the counters and the recorded errors. Values put into app before
 * load() show what a load overwrites and what it keeps. The last test needs no database and calls
 * the text-to-number conversion directly.
 */
#include "ShellFixture.h"

#include "reporting/ReportSettingsLoader.h"

#include <QLocale>

namespace {

class ReportSettingsTest : public ShellFixture {
protected:
    // The base setup has to run first, since the connection used below belongs to its app.
    void SetUp() override
    {
        ShellFixture::SetUp();
        openDelivered();
        // Without this the delivered settings would be loaded beside the rows a test adds.
        app.dataConnection->execute(QStringLiteral("delete from properties"));
    }

    void TearDown() override
    {
        // The default locale belongs to the whole process, so the one set by the width test would
        // leak into later tests.
        QLocale::setDefault(QLocale::system());
        ShellFixture::TearDown();
    }

    void row(int id, const db::Value& name, const db::Value& value)
    {
        app.dataConnection->execute(
            QStringLiteral("insert into properties (prop_id, prop_name, prop_value) values (?, ?, ?)"), {id, name, value});
    }

    void load() { ReportSettingsLoader::loadSettings(app); }
};

TEST_F(ReportSettingsTest, WidthsRoundHalvesToEvenWithAPointOrAComma)
{
    // Polish writes a decimal comma and English a point. The same results under both show that the
    // default locale does not decide how a width is read.
    for (const QLocale::Language language : {QLocale::Polish, QLocale::English}) {
        QLocale::setDefault(QLocale(language));
        app.dataConnection->execute(QStringLiteral("delete from properties"));
        // A half goes to the even neighbour: 12,5 gives 12 and 13,5 gives 14. Rounding halves up
        // would give 13 for the first, cutting them off 13 for the second.
        row(3, QStringLiteral("ColWidthTresc"), QStringLiteral("12,5"));
        row(4, QStringLiteral("ColWidthWlasne"), QStringLiteral("12.5"));
        row(5, QStringLiteral("ColWidthZlecone"), QStringLiteral("13.5"));
        row(6, QStringLiteral("ColWidthPorozumienia"), QStringLiteral("13,5"));
        row(7, QStringLiteral("ColWidthOgolem"), QStringLiteral("1500"));

        load();

        EXPECT_EQ(app.rptSettings.colWidth[0], 12) << int(language);
        EXPECT_EQ(app.rptSettings.colWidth[1], 12) << int(language);
        EXPECT_EQ(app.rptSettings.colWidth[2], 14) << int(language);
        EXPECT_EQ(app.rptSettings.colWidth[3], 14) << int(language);
        EXPECT_EQ(app.rptSettings.colWidth[4], 1500) << int(language);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportSettingsTest, SectionStyleAndItsColourCopy)
{
    // The fields are font name, size, bold, italic, underline, text colour and background colour,
    // with -1 for true and 0 for false.
    row(30, QStringLiteral("funFont"), QStringLiteral("Arial CE;8;-1;0;0;0;12632256"));
    row(31, QStringLiteral("HeadFont"), QStringLiteral("Arial CE;12;0;-1;-1;255;65280"));

    load();

    const rptStyleRecord& s = app.rptStyles[0];
    EXPECT_EQ(s.fontName, QStringLiteral("Arial CE"));
    EXPECT_EQ(s.fontSize, 8);
    EXPECT_TRUE(s.bold);
    EXPECT_FALSE(s.italic);
    EXPECT_FALSE(s.underline);
    EXPECT_EQ(s.foreColor, 0);
    EXPECT_EQ(s.backColor, 12632256);
    // The background of style 0 is repeated in colorFunction, and that of style 5 in colorHead.
    EXPECT_EQ(app.rptSettings.colorFunction, 12632256);
    EXPECT_EQ(app.rptStyles[5].fontSize, 12);
    EXPECT_TRUE(app.rptStyles[5].underline);
    EXPECT_EQ(app.rptSettings.colorHead, 65280);
}

TEST_F(ReportSettingsTest, AMisspeltRowNameIsIgnored)
{
    app.rptStyles[0].fontName = QStringLiteral("Poprzednia");
    // The name differs from funFont in the case of one letter, which is enough for the row to be
    // passed over without an error.
    row(30, QStringLiteral("FunFont"), QStringLiteral("Arial CE;8;-1;0;0;0;12632256"));
    load();
    EXPECT_EQ(app.rptStyles[0].fontName, QStringLiteral("Poprzednia"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportSettingsTest, AnEmptyTableKeepsEverythingButCopiesTheColours)
{
    app.rptSettings.colWidth[0] = 77;
    app.rptSettings.colText[0] = QStringLiteral("Treść");
    app.rioExportCount = 3;
    // Six different values, so that a colour copied from the wrong style would show.
    const std::array<std::int32_t, 6> colours = {11, 12, 13, 14, 15, 16};
    for (std::size_t i = 0; i < 6; ++i)
        app.rptStyles[i].backColor = colours[i];

    load();

    EXPECT_EQ(app.rptSettings.colWidth[0], 77);
    EXPECT_EQ(app.rptSettings.colText[0], QStringLiteral("Treść"));
    EXPECT_EQ(app.rioExportCount, 3);
    EXPECT_EQ(app.rptSettings.colorFunction, 11);
    EXPECT_EQ(app.rptSettings.colorSubFunction, 12);
    EXPECT_EQ(app.rptSettings.colorGroup, 13);
    EXPECT_EQ(app.rptSettings.colorParagraph, 14);
    EXPECT_EQ(app.rptSettings.colorDetail, 15);
    EXPECT_EQ(app.rptSettings.colorHead, 16);
}

TEST_F(ReportSettingsTest, CaptionsCountersAndAnEmptyCaption)
{
    app.rptSettings.colText[1] = QStringLiteral("stara");
    row(8, QStringLiteral("ColTextTresc"), QStringLiteral("Treść"));
    // An empty value is not the same as an absent row: it clears the old caption instead of
    // keeping it.
    row(9, QStringLiteral("ColTextWlasne"), db::Value());
    row(40, QStringLiteral("numberOfRioExports"), QStringLiteral("17"));
    row(41, QStringLiteral("RioFormatVersion"), QStringLiteral("2"));

    load();

    EXPECT_EQ(app.rptSettings.colText[0], QStringLiteral("Treść"));
    EXPECT_EQ(app.rptSettings.colText[1], QString());
    EXPECT_EQ(app.rioExportCount, 17);
    EXPECT_EQ(app.rioFormatVersion, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportSettingsTest, AnUnreadableRowGoesToTheErrorDialogAndTheRestStillLoads)
{
    // The word is no number and the style row below has two of its seven fields. Each adds one
    // error, while the width between them still loads.
    row(3, QStringLiteral("ColWidthTresc"), QStringLiteral("szeroka"));
    row(4, QStringLiteral("ColWidthWlasne"), QStringLiteral("1500"));
    row(30, QStringLiteral("subFont"), QStringLiteral("Arial CE;8"));

    load();

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].number, 13);
    EXPECT_EQ(errors[0].procedure, QStringLiteral("Sub loadSettings"));
    EXPECT_EQ(app.rptSettings.colWidth[1], 1500);
}

TEST(ReportSettingsNumbers, WholeNumbersAsTheRuntimeConvertsText)
{
    EXPECT_EQ(ReportSettingsLoader::toWholeNumber(QStringLiteral("461")), 461);
    // Blanks around the number are dropped. Halves go to the even neighbour below zero too, so
    // -3.5 gives -4.
    EXPECT_EQ(ReportSettingsLoader::toWholeNumber(QStringLiteral(" 2,5 ")), 2);
    EXPECT_EQ(ReportSettingsLoader::toWholeNumber(QStringLiteral("-3.5")), -4);
    // Empty text throws instead of counting as zero. 40000 overflows although 32 bits could hold
    // it, so the accepted range is narrower than that.
    EXPECT_THROW(ReportSettingsLoader::toWholeNumber(QString()), std::exception);
    EXPECT_THROW(ReportSettingsLoader::toWholeNumber(QStringLiteral("40000")), std::overflow_error);
}

}  // namespace
