/*
 * Checks the page setup dialog and the number conversions under it. Lengths are kept in twips and
 * shown as centimetres with two decimals, at 567 twips to the centimetre, so a value can shift
 * slightly when it goes to text and back. The tests fix the conversions first, then the dialog's
 * choice of paper size, its limits, and what OK and Cancel do to the page. Most run under a Polish
 * default locale, because the decimal sign shown follows the default.
 */
#include "platform/wordproc/Editor.h"
#include "text/frmEditPage.h"
#include "text/modTX.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The program runs with the Polish format: a decimal comma.
class PolishLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    // The default locale is global to the process, so leaving it changed would reach the tests
    // that run afterwards.
    void TearDown() override { QLocale::setDefault(before); }
    // A default-constructed QLocale copies the default of that moment, which is before SetUp
    // changes it.
    QLocale before;
};

TEST(ReadNumber, TheLeadingNumberWithAPoint)
{
    struct Case {
        const char* text;
        double value;
    };
    // Blanks are skipped even between digits, so "1 2" is 12. Reading stops at the first character
    // that does not fit: "12,5" gives 12, "7e" gives 7, while "2e2" is a full exponent and gives
    // 200. Only ASCII digits count.
    const Case cases[] = {
        {"125", 125},   {"125%", 125},  {"12.5", 12.5}, {" 12.5 pt", 12.5}, {"1 2", 12},  {"abc", 0},
        {"", 0},        {"-3", -3},     {"12,5", 12},   {"1.5.3", 1.5},     {"2e2", 200}, {"7e", 7},
        {"\t\n40", 40}, {".5", 0.5},    {"+8", 8},      {"١٢", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(modTX::readNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(modTX::roundHalfEven(12.5), 12);
    EXPECT_EQ(modTX::roundHalfEven(13.5), 14);
    EXPECT_EQ(modTX::roundHalfEven(-2.5), -2);
}

TEST_F(PolishLocale, PageSetupConversions)
{
    struct ToText {
        double twips;
        const char* text;
    };
    // For example 16837 / 567 is 29.695 before cutting to two decimals and shows as 29,69.
    const ToText shown[] = {{11906, "21,00"}, {16837, "29,69"}, {8418, "14,85"}, {12240, "21,59"}, {20160, "35,56"},
                            {9978, "17,60"},  {14174, "25,00"}, {0, "0,00"},     {1417, "2,50"},   {567000, "1000,00"}};
    for (const ToText& c : shown)
        EXPECT_EQ(modTX::Twips2DlgString(c.twips), QString::fromUtf8(c.text)) << c.twips;

    struct ToTwips {
        const char* text;
        std::int32_t twips;
    };
    // Comma and point are both read. Halves go to the even twip: 0,5 is 283.5 and gives 284, 1,5
    // is 850.5 and gives 850. 9999999 cm would not fit in 32 bits and gives 0.
    const ToTwips read[] = {{"21,00", 11907}, {"21.00", 11907}, {"29,69", 16834}, {"0,5", 284},  {"1,5", 850},
                            {"", 0},          {"abc", 0},       {"1,5,3", 850},   {"28,89", 16381}, {"28,90", 16386},
                            {"57,79", 32767}, {"9999999", 0}};
    for (const ToTwips& c : read)
        EXPECT_EQ(modTX::DlgString2Twips(QString::fromUtf8(c.text)), c.twips) << c.text;
    EXPECT_DOUBLE_EQ(modTX::MyVal(QStringLiteral("1,5,3")), 1.5);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(modTX::Twips2DlgString(11906), QStringLiteral("21.00"));
}

class PageDialog : public PolishLocale {
protected:
    // Built on first use and then kept, so repeated calls give the same dialog. After dlg.reset()
    // the next call builds a new one from the page as it then stands.
    frmEditPage& dialog()
    {
        if (!dlg)
            dlg = std::make_unique<frmEditPage>(page);
        return *dlg;
    }
    void set(QLineEdit* box, const char* text) { box->setText(QString::fromUtf8(text)); }

    // Declared before dlg so that it outlives the dialog, which writes to it on OK.
    wordproc::PageFormat page;
    std::unique_ptr<frmEditPage> dlg;
};

TEST_F(PageDialog, OpensOnTheNearestSizeAndOkDrifts)
{
    frmEditPage& d = dialog();
    EXPECT_EQ(d.cboPaperSize->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(d.txtPaperWidth->text(), QStringLiteral("21,00"));
    EXPECT_EQ(d.txtPaperHeight->text(), QStringLiteral("29,69"));
    EXPECT_EQ(d.txtLeftMargin->text(), QStringLiteral("2,50"));
    QStringList papers;
    for (int i = 0; i < d.cboPaperSize->count(); ++i)
        papers << d.cboPaperSize->itemText(i);
    EXPECT_EQ(papers, (QStringList{"A4", "A5", "B5", "Letter", "Legal", "Niestandardowy"}));
    EXPECT_TRUE(d.cmdOK->isEnabled());
    d.cmdOK->click();
    // OK stores what the boxes say, not what was loaded: 21,00 times 567 is 11907. The left margin
    // of 2,50 is 1417.5 and rounds to the even 1418.
    EXPECT_EQ(page.width, 11907);
    EXPECT_EQ(page.height, 16834);
    EXPECT_EQ(page.marginLeft, 1418);

    // Once through OK, still A4.
    dlg.reset();
    // The new dialog reads the shifted 11907 by 16834, so the match has to allow a small
    // difference.
    EXPECT_EQ(dialog().cboPaperSize->currentText(), QStringLiteral("A4"));
}

TEST_F(PageDialog, NearestSizeAndChoosingASize)
{
    struct Case {
        const char* width;
        const char* height;
        const char* paper;
    };
    // Width and height are not interchangeable: A4 turned on its side counts as a custom size.
    // "29,7" still finds A4 although the dialog itself writes 29,69.
    const Case cases[] = {
        {"14,85", "21,00", "A5"},           {"17,60", "25,00", "B5"},         {"21,59", "27,94", "Letter"},
        {"21,59", "35,56", "Legal"},        {"29,69", "21,00", "Niestandardowy"}, {"21", "29,7", "A4"},
        {"10", "10", "Niestandardowy"},     {"99", "99", "Niestandardowy"},
    };
    for (const Case& c : cases) {
        frmEditPage& d = dialog();
        set(d.txtPaperWidth, c.width);
        set(d.txtPaperHeight, c.height);
        d.SelectNearestPaperSize();
        EXPECT_EQ(d.cboPaperSize->currentText(), QString::fromUtf8(c.paper)) << c.width << " " << c.height;
    }
    frmEditPage& d = dialog();
    // Index 4 is Legal and fills both boxes.
    d.cboPaperSize->setCurrentIndex(4);
    EXPECT_EQ(d.txtPaperWidth->text(), QStringLiteral("21,59"));
    EXPECT_EQ(d.txtPaperHeight->text(), QStringLiteral("35,56"));
    set(d.txtPaperWidth, "12,34");
    // Index 5 is the custom entry. It has no measures of its own, so the typed width and the
    // height left from Legal both stay.
    d.cboPaperSize->setCurrentIndex(5);
    EXPECT_EQ(d.txtPaperWidth->text(), QStringLiteral("12,34"));
    EXPECT_EQ(d.txtPaperHeight->text(), QStringLiteral("35,56"));
}

TEST_F(PageDialog, OkOnlyWhileTheValuesAreWithinTheirLimits)
{
    struct Case {
        const char* box;
        const char* text;
        bool valid;
    };
    // The width limit falls between 28,89 (16381 twips) and 28,90 (16386), the height limit
    // between 57,79 (32767) and 57,80 (32773). A margin must be above zero and may equal the
    // paper's side but not exceed it: 21,00 passes on a width of 21,00 and 21,01 does not.
    const Case cases[] = {
        {"txtPaperWidth", "28,89", true},   {"txtPaperWidth", "28,90", false}, {"txtPaperHeight", "57,79", true},
        {"txtPaperHeight", "57,80", false}, {"txtLeftMargin", "0", false},     {"txtLeftMargin", "", false},
        {"txtLeftMargin", "21,00", true},   {"txtLeftMargin", "21,01", false}, {"txtRightMargin", "15", true},
        {"txtTopMargin", "29,69", true},    {"txtBottomMargin", "29,70", false}, {"txtTopMargin", "abc", false},
        {"txtPaperWidth", "0", false},      {"txtBottomMargin", "0,01", true},
    };
    for (const Case& c : cases) {
        // A new dialog each time, so the text put in a box by one case does not decide the next.
        dlg.reset();
        frmEditPage& d = dialog();
        // Left and right together beyond the width is allowed.
        set(d.txtLeftMargin, "15");
        set(d.txtPaperWidth, "21,00");
        set(d.txtPaperHeight, "29,69");
        // Set after the common values, so the box under test overrides its own. The box is found
        // by its object name.
        d.findChild<QLineEdit*>(QString::fromLatin1(c.box))->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(d.PageSettingsValid(), c.valid) << c.box << " " << c.text;
        EXPECT_EQ(d.cmdOK->isEnabled(), c.valid) << c.box << " " << c.text;
    }
}

TEST_F(PageDialog, CancelAndTheCloseBoxLeaveThePageAsItWas)
{
    wordproc::Editor editor;
    const wordproc::PageFormat before = editor.pageFormat();
    for (bool closeBox : {false, true}) {
        wordproc::PageFormat record;
        int changes = 0;
        QObject::connect(&editor, &wordproc::Editor::changed, [&] { ++changes; });
        // Queued before the dialog opens, since FormatDocProc does not return until it is closed.
        // The dialog's own event loop runs this, which is why it can find the active modal window.
        QTimer::singleShot(0, [closeBox] {
            auto* d = qobject_cast<frmEditPage*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            // Every box is changed first, so that there is something for Cancel or the close box
            // to throw away.
            for (QLineEdit* box : d->findChildren<QLineEdit*>())
                box->setText(QStringLiteral("3,00"));
            if (closeBox)
                d->close();
            else
                d->cmdCancel->click();
        });
        modTX::FormatDocProc(editor, record, nullptr);
        EXPECT_EQ(editor.pageFormat(), before);
        EXPECT_EQ(changes, 0);
    }
}

}  // namespace
