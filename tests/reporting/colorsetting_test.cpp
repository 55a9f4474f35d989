/*
 * Checks the report colour window and its font dialog against the places their data lives:
 * app.rptStyles and app.rptSettings in memory, and the properties table. Edits and defaults made
 * in the window reach app.rptStyles at once, so cancelling must put the old styles back, while OK
 * writes the table. The font dialog instead keeps its changes to itself until its own OK. Settings
 * are loaded after the schema upgrade, and the tests take their snapshots from that state.
 */
#include "../library/BudgetFixture.h"

#include "library/SchemaUpgrade.h"
#include "platform/ui/Ui.h"
#include "reporting/SectionStyles.h"
#include "reporting/frmColorSetting.h"
#include "reporting/ReportSettingsLoader.h"
#include "widgets/frmFakeMenuForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class ColorSettingTest : public BudgetFixture {
protected:
    ui::ScriptedService script;
    // Declared after script, which it refers to: members are destroyed in reverse order, so the
    // script outlives this scope.
    ui::ScopedService scoped{script};
    frmFakeMenuForm holder;

    void SetUp() override
    {
        BudgetFixture::SetUp();
        updateDataBase(app);
        ReportSettingsLoader::loadSettings(app);
        answerErrors(errortrap::LeaveProcedure);
    }
    QString prop(const char* name)
    {
        return app.dataConnection
            ->scalar(QStringLiteral("select prop_value from properties where prop_name = ?"), {QString::fromLatin1(name)})
            .toString();
    }
    // Gives the whole table as name=value lines in prop_id order, so two calls can be compared
    // directly. In SQLite, joining text to null yields null, so without ifnull a row with a null
    // value would lose its name too.
    QStringList allRows()
    {
        QStringList out;
        for (auto rs = app.dataConnection->openRecordset(QStringLiteral("select prop_name || '=' || ifnull(prop_value, '') from properties order by prop_id"));
             !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }
};

TEST_F(ColorSettingTest, RowsInTheirOrderWithTheirSamples)
{
    frmColorSetting d(app, &holder);
    const int order[] = {5, 7, 0, 1, 2, 3, 4, 6};
    const char* captions[] = {"Nagłówek:", "Treść w nagłówku:", "Dział:", "Rrozdział:", "Grupa:", "Paragraf:",
                              "Szczegóły:", "Podsumowanie:"};
    int lastY = -1;
    d.show();
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        const int i = order[row];
        EXPECT_EQ(d.lbl(i)->text(), QString::fromUtf8(captions[row]));
        EXPECT_EQ(d.lblcol(i)->text(), QStringLiteral("AaBbCcYyZz"));
        EXPECT_EQ(d.cmdChange(i)->text(), QStringLiteral("Zmień..."));
        EXPECT_GT(d.lbl(i)->y(), lastY);
        lastY = d.lbl(i)->y();
        EXPECT_EQ(d.lblcol(i)->font().bold(), app.rptStyles[size_t(i)].bold);
    }
}

TEST_F(ColorSettingTest, CancelAfterDefaultsAndEditsLeavesEverything)
{
    // Moves style 0 off its default before the snapshot, so the default button has an effect on it
    // and cancel has something to restore.
    app.rptStyles[0].backColor = 255;
    const auto styles = app.rptStyles;
    const auto settings = app.rptSettings;
    const QStringList rows = allRows();
    {
        frmColorSetting d(app, &holder);
        d.editStyle = [&](int i) { app.rptStyles[size_t(i)].bold = !app.rptStyles[size_t(i)].bold; };
        d.cmdChange_Click(3);
        d.cmdDefault_Click();
        EXPECT_EQ(app.rptStyles[0], parseSectionStyle(QStringLiteral("Arial CE;8;-1;0;0;0;12632256")));
        d.cmdCancel->click();
        EXPECT_EQ(app.rptStyles, styles);
    }
    EXPECT_EQ(app.rptStyles, styles);
    EXPECT_EQ(app.rptSettings, settings);
    EXPECT_EQ(allRows(), rows);
}

TEST_F(ColorSettingTest, DefaultsThenOkStoreTheDefaultsAndKeepHeadColor)
{
    const QString headColor = prop("HeadColor");
    frmColorSetting d(app, &holder);
    d.cmdDefault_Click();
    ASSERT_TRUE(d.cmdOK_Click());
    // The five Color rows repeat the background that ends the matching Font row, for example
    // funColor 12632256 and funFont ending in ;12632256. HeadColor is checked apart because OK
    // must leave it as it was, even though HeadFont carries a background too.
    const struct {
        const char* name;
        const char* value;
    } expected[] = {
        {"funColor", "12632256"}, {"subColor", "14737632"}, {"grpColor", "16777215"}, {"parColor", "16777215"},
        {"detColor", "16777215"}, {"funFont", "Arial CE;8;-1;0;0;0;12632256"}, {"subFont", "Arial CE;8;0;0;0;0;14737632"},
        {"grpFont", "Arial CE;8;0;0;0;0;16777215"}, {"parFont", "Arial CE;8;0;0;0;0;16777215"},
        {"detFont", "Arial CE;8;0;0;0;0;16777215"}, {"HeadFont", "Arial CE;12;-1;0;0;0;16777215"},
        {"footFont", "Arial CE;8;-1;0;0;0;16777215"}, {"Head2Font", "Arial CE;10;0;0;0;0;16777215"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(prop(e.name), QString::fromLatin1(e.value)) << e.name;
    EXPECT_EQ(prop("HeadColor"), headColor);
    EXPECT_EQ(app.rptSettings.colorFunction, 12632256);
    EXPECT_EQ(app.rptSettings.colorSubFunction, 14737632);
    EXPECT_EQ(app.rptStyles, sectionstyles::defaults());
}

TEST_F(ColorSettingTest, AHeaderBackgroundChosenThroughTheColourMenuIsStoredOnOk)
{
    const QString headColor = prop("HeadColor");
    frmColorSetting d(app, &holder);
    d.editStyle = [&](int i) {
        frmEditFont f(app, &holder, &d);
        f.prepare(i);
        // One answer for two requests: the background menu uses it up, and the font colour request
        // after it finds none, which counts as cancelled.
        script.colors = {0x00FF00};
        holder.item(QStringLiteral("mnu_backgroundColor"))->trigger();
        // The style still has its old background here, because the dialog writes to app.rptStyles
        // on its own OK; the colour dialog must open on that old value.
        EXPECT_EQ(script.colorRequests.back(), app.rptStyles[size_t(i)].backColor);
        EXPECT_EQ(f.lblSample->palette().color(QPalette::Window), QColor(0, 255, 0));
        // A cancelled colour dialog keeps the colour.
        holder.item(QStringLiteral("mnu_fontColor"))->trigger();
        EXPECT_EQ(f.sampleForeColor(), app.rptStyles[size_t(i)].foreColor);
        EXPECT_TRUE(f.cmdOK_Click());
    };
    d.cmdChange_Click(5);
    EXPECT_EQ(d.lblcol(5)->palette().color(QPalette::Window), QColor(0, 255, 0));
    ASSERT_TRUE(d.cmdOK_Click());
    // The background is the last field of the stored text, and 0x00FF00 is 65280 in decimal.
    EXPECT_TRUE(prop("HeadFont").endsWith(u";65280")) << prop("HeadFont").toStdString();
    EXPECT_EQ(prop("HeadColor"), headColor);
}

TEST_F(ColorSettingTest, TheFontDialogOpensAnUnnamedStyleAsArialCe10AndChecksTheSize)
{
    // An empty font name makes the dialog drop the size 14 and the three flags as well; just the
    // two colours carry over.
    app.rptStyles[4] = {QString(), 14, true, true, true, 255, 65535};
    frmEditFont f(app, &holder);
    f.prepare(4);
    EXPECT_EQ(f.cboFont->currentText(), QStringLiteral("Arial CE"));
    EXPECT_EQ(f.cboFontSize->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(f.chkBold->isChecked() || f.chkItalic->isChecked() || f.chkUnderline->isChecked());
    EXPECT_EQ(f.sampleForeColor(), 255);
    EXPECT_EQ(f.sampleBackColor(), 65535);
    EXPECT_EQ(f.cboFontSize->count(), 6);
    // 9,5 is no whole number, 0 and 200 lie outside 1 to 127, and abc is no number. Each refusal
    // must leave the stored 14 alone, not replace it with the 10 first shown.
    for (const char* bad : {"9,5", "0", "abc", "200"}) {
        f.cboFontSize->setEditText(QString::fromLatin1(bad));
        EXPECT_FALSE(f.cmdOK_Click()) << bad;
        EXPECT_EQ(script.lastText(), QStringLiteral("Rozmiar czcionki musi być liczbą całkowitą od 1 do 127"));
        EXPECT_EQ(app.rptStyles[4].fontSize, 14);
    }
    f.cboFontSize->setEditText(QStringLiteral("9"));
    f.chkBold->setChecked(true);
    EXPECT_TRUE(f.lblSample->font().bold());
    EXPECT_TRUE(f.cmdOK_Click());
    EXPECT_EQ(app.rptStyles[4], (rptStyleRecord{QStringLiteral("Arial CE"), 9, true, false, false, 255, 65535}));

    // Ticking and cancelling changes nothing.
    const auto before = app.rptStyles[4];
    frmEditFont g(app, &holder);
    g.prepare(4);
    g.chkItalic->setChecked(true);
    g.cmdCancel->click();
    EXPECT_EQ(app.rptStyles[4], before);
}

TEST_F(ColorSettingTest, AFailedWriteStoresNothingAndKeepsTheWindowOpen)
{
    const auto styles = app.rptStyles;
    const auto settings = app.rptSettings;
    const QStringList rows = allRows();
    // SQLite's raise(abort) undoes the failing statement but leaves an open transaction open, so
    // the inTransaction check below needs the form to roll back itself.
    native(QStringLiteral("create trigger locked before update on properties begin select raise(abort, 'zablokowane'); end"));
    frmColorSetting d(app, &holder);
    d.cmdDefault_Click();
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(allRows(), rows);
    EXPECT_EQ(app.rptSettings, settings);
    EXPECT_FALSE(app.dataConnection->inTransaction());
    d.cmdCancel->click();
    EXPECT_EQ(app.rptStyles, styles);
}

}  // namespace
