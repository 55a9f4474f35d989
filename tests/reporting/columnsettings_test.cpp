/*
 * Checks the column settings window, which shows column widths and page margins in metric units
 * and stores them in twips, next to the column titles. Widths and titles go to rows of the
 * properties table, margins to the registry, and app.rptSettings takes over the new values after a
 * successful OK. Width and title controls are indexed by the prop_id of their row, so width 3 is
 * colWidth[0] and title 8 is colText[0]. The form reads its values when constructed, so rows and
 * margins must be set beforehand.
 */
#include "../library/BudgetFixture.h"

#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "reporting/ColumnSettings.h"
#include "reporting/frmColumnSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QScrollBar>

namespace {

class ColumnSettingsTest : public BudgetFixture {
protected:
    ui::ScriptedService script;
    ui::ScopedService scoped{script};
    RegistryHelper registry;

    void SetUp() override
    {
        BudgetFixture::SetUp();
        // Texts such as 5,29 need the Polish decimal comma. The default locale belongs to the
        // whole process, so TearDown puts the C locale back for later tests.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        answerErrors(errortrap::LeaveProcedure);
        app.rptSettings.leftMargin = app.rptSettings.rightMargin = 461;
        app.rptSettings.topMargin = 979;
        app.rptSettings.bottomMargin = 173;
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        BudgetFixture::TearDown();
    }
    QString prop(int id)
    {
        return app.dataConnection->scalar(QStringLiteral("select prop_value from properties where prop_id = ?"), {id}).toString();
    }
    // Needed beside prop(), whose toString() gives empty text for null and for an empty string
    // alike.
    bool propIsNull(int id)
    {
        return app.dataConnection->scalar(QStringLiteral("select prop_value is null from properties where prop_id = ?"), {id})
            .toBool();
    }
    void setProp(int id, const QString& v)
    {
        app.dataConnection->execute(QStringLiteral("update properties set prop_value = ? where prop_id = ?"), {v, id});
    }
};

TEST_F(ColumnSettingsTest, AStoredWidthShowsInHundredthsOfACentimetreAndStoresBackRounded)
{
    setProp(3, QStringLiteral("3000"));
    frmColumnSettings d(app);
    // A hundredth of a centimetre is 5.67 twips: 3000 / 5.67 is 529.1, shown as 529, and 529 ×
    // 5.67 is 2999.4, stored as 2999. Pressing OK with nothing edited can therefore shift a width
    // slightly.
    EXPECT_EQ(d.sldColumnWidth(3)->value(), 529);
    EXPECT_EQ(d.txtColumnWidth(3)->text(), QStringLiteral("5,29"));
    EXPECT_EQ(d.txtColumnDesc(8)->text(), QStringLiteral("Treść"));
    // 461, 461, 173 and 979 twips as whole millimetres.
    EXPECT_EQ(d.txtMargin(0)->text(), QStringLiteral("8"));
    EXPECT_EQ(d.txtMargin(2)->text(), QStringLiteral("3"));
    EXPECT_EQ(d.txtMargin(3)->text(), QStringLiteral("17"));
    ASSERT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(prop(3), QStringLiteral("2999"));
    EXPECT_EQ(app.rptSettings.colWidth[0], 2999);
    EXPECT_EQ(prop(4), QStringLiteral("1503"));  // 1500 shows as 2,65, and 265 × 5,67 = 1502,55
}

TEST_F(ColumnSettingsTest, TypedWidthsAreNormalisedOnLeaving)
{
    frmColumnSettings d(app);
    // Too wide is cut to 10 cm, text without a number and negative values become 0, a point works
    // like a comma, and trailing letters are dropped. 2,345 is 234.5 hundredths and rounds up to
    // 235.
    const struct {
        const char* typed;
        const char* shown;
        int position;
    } cases[] = {{"12,5", "10", 1000}, {"abc", "0", 0}, {"3.5cm", "3,5", 350}, {"-5", "0", 0}, {"2,345", "2,35", 235}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        d.txtColumnWidth(4)->setText(QString::fromUtf8(c.typed));
        d.txtColumnWidth_LostFocus(4);
        EXPECT_EQ(d.txtColumnWidth(4)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(d.sldColumnWidth(4)->value(), c.position);
    }
    d.txtColumnWidth(4)->setText(QStringLiteral("12,5"));
    d.txtColumnWidth_LostFocus(4);
    ASSERT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(prop(4), QStringLiteral("5670"));
    EXPECT_EQ(app.rptSettings.colWidth[1], 5670);
}

TEST_F(ColumnSettingsTest, MarginBoxesTakeWholeMillimetresAndRefuseWhatIsNoNumber)
{
    frmColumnSettings d(app);
    d.show();
    // Margins are cut to whole millimetres, not rounded: 5,7 becomes 5. These corrections happen
    // without a message, whereas a box with no number in it is refused, unlike a width box, which
    // turns abc into 0.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"-5", "0"}, {"5,7", "5"}, {"20", "20"}};
    for (const auto& c : cases) {
        d.txtMargin(1)->setText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(d.txtMargin_LostFocus(1));
        EXPECT_EQ(d.txtMargin(1)->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_TRUE(script.messages.empty());
    for (const char* bad : {"x", ""}) {
        d.txtMargin(0)->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(d.txtMargin_LostFocus(0));
        EXPECT_EQ(script.lastText(), QStringLiteral("Pole musi mieć wartość numeryczną"));
        EXPECT_EQ(d.focusWidget(), d.txtMargin(0));
    }
}

TEST_F(ColumnSettingsTest, TopAndBottomOver100MillimetresStoreNothing)
{
    const QString before = prop(3);
    const auto settings = app.rptSettings;
    frmColumnSettings d(app);
    d.show();
    d.sldColumnWidth(3)->setValue(100);
    // Box 3 is the top margin and box 2 the bottom: 60 + 41 = 101 is one over the limit, while 50
    // + 50 further down is just allowed.
    d.txtMargin(3)->setText(QStringLiteral("60"));
    d.txtMargin(2)->setText(QStringLiteral("41"));
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(script.lastText(), QStringLiteral("Suma marginesu dolnego i górnego nie może przekraczać 100 mm"));
    EXPECT_EQ(d.focusWidget(), d.txtMargin(2));
    EXPECT_EQ(prop(3), before);
    EXPECT_EQ(app.rptSettings, settings);
    EXPECT_TRUE(registry.read(QStringLiteral("topMargin")).isEmpty());

    d.txtMargin(3)->setText(QStringLiteral("50"));
    d.txtMargin(2)->setText(QStringLiteral("50"));
    d.txtMargin(0)->setText(QStringLiteral("20"));
    // A cleared title is stored as null, not as empty text.
    d.txtColumnDesc(9)->clear();
    ASSERT_TRUE(d.cmdOK_Click());
    // Millimetres × 56.7 gives twips: 20 becomes 1134 and 50 becomes 2835.
    EXPECT_EQ(registry.read(QStringLiteral("leftMargin")), QStringLiteral("1134"));
    EXPECT_EQ(registry.read(QStringLiteral("topMargin")), QStringLiteral("2835"));
    EXPECT_EQ(registry.read(QStringLiteral("bottomMargin")), QStringLiteral("2835"));
    EXPECT_EQ(app.rptSettings.leftMargin, 1134);
    EXPECT_EQ(app.rptSettings.bottomMargin, 2835);
    EXPECT_TRUE(propIsNull(9));
    EXPECT_EQ(app.rptSettings.colText[1], QString());
    EXPECT_EQ(app.rptSettings.colText[0], QStringLiteral("Treść"));
    // The slider moved before the refused OK is still pending and is stored now: 100 × 5.67 = 567.
    EXPECT_EQ(prop(3), QStringLiteral("567"));

    app.rptSettings.leftMargin = 1134;
    frmColumnSettings again(app);
    EXPECT_EQ(again.txtMargin(0)->text(), QStringLiteral("20"));
}

TEST_F(ColumnSettingsTest, CancelAndAFailedWriteChangeNothing)
{
    const auto settings = app.rptSettings;
    {
        frmColumnSettings d(app);
        d.sldColumnWidth(5)->setValue(10);
        d.txtColumnDesc(10)->setText(QStringLiteral("Inne"));
        d.cmdCancel->click();
    }
    EXPECT_EQ(prop(5), QStringLiteral("1500"));
    EXPECT_EQ(prop(10), QStringLiteral("Zlecone"));
    EXPECT_EQ(app.rptSettings, settings);

    // Row 12 gone: the error dialog, the window stays open, nothing stored anywhere.
    app.dataConnection->execute(QStringLiteral("delete from properties where prop_id = 12"));
    frmColumnSettings d(app);
    // A change in row 5 while row 12 is missing: the failure over row 12 must leave row 5 as it
    // was, and the margins must not reach the registry ahead of the failed table write.
    d.sldColumnWidth(5)->setValue(10);
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(prop(5), QStringLiteral("1500"));
    EXPECT_EQ(app.rptSettings, settings);
    EXPECT_TRUE(registry.read(QStringLiteral("leftMargin")).isEmpty());
    EXPECT_FALSE(app.dataConnection->inTransaction());
}

}  // namespace
