/*
 * Checks the schedule templates at two levels: the plain rules that read fields, build dates and
 * compare schedules, and the template window working on a database. The window tests call handlers
 * such as cboTemplate_Click directly after setting a widget's value, in the order a user's actions
 * would cause. Input goes through choose, selectPars and enter; results come back through shown,
 * colour and rowCount, so the screen and the stored rows are both compared. Questions are answered
 * by the scripted ui object, whose answers have to be set before the action that asks.
 */
#include "entries/EntriesFixture.h"

#include "platform/registry/RegistryHelper.h"
#include "schedules/ScheduleRules.h"
#include "schedules/TemplateQueries.h"
#include "schedules/frmGenerateSchedule.h"
#include "schedules/frmScheduleTemplates.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

using namespace schedules;

// Colours of a paragraph in the list: Blue when its shares make up 100%, Red when it has rows that
// fall short, Black when it has no rows.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

TEST(TemplateRulesTest, FieldsDatesAndFingerprints)
{
    // The second argument is the largest value accepted, so 32 fails against 31. Zero, text that
    // is no number and an empty field give no value either.
    for (const char* bad : {"0", "32", "ab", ""})
        EXPECT_FALSE(readWholeField(QString::fromUtf8(bad), 31)) << bad;
    EXPECT_FALSE(readWholeField(QStringLiteral("13"), 12));
    // A comma is the decimal separator and the fraction survives the reading. Halves then go to
    // the even neighbour: 1,5 gives 2, and 2,5 also gives 2 where rounding up would give 3.
    EXPECT_EQ(roundHalfEven(*readWholeField(QStringLiteral("1,5"), 31)), 2);
    EXPECT_EQ(roundHalfEven(*readWholeField(QStringLiteral("2,5"), 31)), 2);
    // The percent sign is optional, and a point or a comma may separate the decimals. The
    // percentage keeps two decimals before it becomes a share: 8,333 counts as 8,33% and gives
    // 0.0833, not 0.08333.
    const std::pair<const char*, double> percents[] = {
        {"25", 0.25}, {"25%", 0.25}, {"12.5", 0.125}, {"12,5%", 0.125}, {"8,333", 0.0833}, {"12,50%", 0.125}};
    for (const auto& [text, share] : percents) {
        // ASSERT rather than EXPECT, because the next line dereferences the optional and must not
        // run when it is empty.
        ASSERT_TRUE(readTemplatePercent(QString::fromUtf8(text))) << text;
        EXPECT_NEAR(*readTemplatePercent(QString::fromUtf8(text)), share, 1e-12) << text;
    }
    EXPECT_FALSE(readTemplatePercent(QStringLiteral("abc")));
    EXPECT_FALSE(readTemplatePercent(QStringLiteral("12%%")));
    // February 2002 has 28 days, so day 31 runs three days over into March instead of being
    // refused or held at the 28th.
    EXPECT_EQ(templateDate(31, 2).toDate(), QDate(2002, 3, 3));
    EXPECT_EQ(templateDateText(templateDate(31, 2)), u"03-mar");

    // 25% on 1, 4, 6, 7 January and on 2, 3, 5, 8 January: equal sums, averages and
    // variances, different schedules.
    auto row = [](const char* par, int day, double share) {
        return TemplateRow{0, QString::fromLatin1(par), templateDate(day, 1), share};
    };
    std::vector<TemplateRow> rows;
    // The days of both sets add up to 18 and their squares to 102, so a comparison by such
    // aggregates would take 401 and 430 for equal. The dates themselves have to be compared.
    for (int d : {1, 4, 6, 7})
        rows.push_back(row("401", d, 0.25));
    for (int d : {2, 3, 5, 8})
        rows.push_back(row("430", d, 0.25));
    for (int d : {1, 4, 6, 7})
        rows.push_back(row("440", d, 0.25));
    EXPECT_FALSE(sameSchedules(rows, {"401", "430"}));
    EXPECT_TRUE(sameSchedules(rows, {"401", "440"}));
    EXPECT_FALSE(sameSchedules(rows, {"401", "999"}));  // one without rows
    EXPECT_TRUE(sameSchedules(rows, {"998", "999"}));   // none has rows
    EXPECT_TRUE(sameSchedules(rows, {"430"}));
}

// The templates on the fixture's paragraphs (401 and 430 outlays, 075 incomes), with an
// outlay paragraph that no resolution uses.
class TemplatesTest : public EntriesFixture {
protected:
    // Two templates share a name and one is named with blanks, so the tests pick a template by its
    // position in the combo box and not by its text.
    void SetUp() override
    {
        EntriesFixture::SetUp();
        addFixtureEntries();
        insertParagraph(data(), app.tableParagraphs, QStringLiteral("999"), true);
        addTemplate(data(), QStringLiteral("Równo"));
        addTemplate(data(), QStringLiteral("  "));
        addTemplate(data(), QStringLiteral("Równo"));
    }

    // The window deletes itself once closed, so the returned pointer must not be used after
    // close() has been called on it.
    frmScheduleTemplates* openWindow()
    {
        auto* w = new frmScheduleTemplates(app);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

    // Leaves the window on the chosen template, on the outlays tab (index 1) unless told
    // otherwise. The index is set first because the handler works from the current choice.
    static void choose(frmScheduleTemplates* w, int index, bool outlays = true)
    {
        w->cboTemplate->setCurrentIndex(index);
        w->cboTemplate_Click();
        if (outlays)
            w->tab->setCurrentIndex(1);
    }

    // Only changes the selection; callers follow it with lstParagraphs_ItemClick() to have the
    // schedule drawn. An empty list just clears the selection, as front() is read only after
    // contains() has found a match.
    static void selectPars(frmScheduleTemplates* w, const QStringList& pars)
    {
        w->lstParagraphs->clearSelection();
        for (int i = 0; i < w->lstParagraphs->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = w->lstParagraphs->topLevelItem(i);
            if (pars.contains(item->text(0))) {
                // The first paragraph named also becomes the current item. NoUpdate keeps that
                // step from altering the selection, which setSelected() builds up item by item.
                if (pars.front() == item->text(0))
                    w->lstParagraphs->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
                item->setSelected(true);
            }
        }
    }

    static QStringList shown(frmScheduleTemplates* w)
    {
        QStringList out;
        for (int i = 0; i < w->lstSchedule->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = w->lstSchedule->topLevelItem(i);
            // A single column means that a message stands in place of the schedule. With two
            // columns the texts are joined by a space, so the empty separator row reads as " ".
            out << (w->lstSchedule->columnCount() == 1 ? it->text(0) : it->text(0) + u' ' + it->text(1));
        }
        return out;
    }

    static QColor colour(frmScheduleTemplates* w, const char* par)
    {
        for (int i = 0; i < w->lstParagraphs->topLevelItemCount(); ++i)
            if (w->lstParagraphs->topLevelItem(i)->text(0) == QLatin1String(par))
                return w->lstParagraphs->topLevelItem(i)->foreground(0).color();
        // An invalid colour differs from Black, so a paragraph missing from the list fails even a
        // test that expects Black.
        return {};
    }

    // Types one row and adds it. The percent field's focus handler is called by hand, since
    // setText() moves no focus; it turns "25" into "25,00%" before the add.
    void enter(frmScheduleTemplates* w, const QString& day, const QString& month, const QString& percent)
    {
        w->txtDay->setText(day);
        w->txtMonth->setText(month);
        w->txtPercent->setText(percent);
        w->txtPercent_LostFocus();
        w->cmdAddSchedule_Click();
    }

    // Counts the paragraph's rows over all templates and both sides, so the numbers hold only
    // while a test fills a single template.
    int rowCount(const char* par)
    {
        return int(data()
                       .scalar(QStringLiteral("select count(*) from scheduleTemplate where sTem_par = ?"),
                               {QString::fromLatin1(par)})
                       .toLong());
    }
};

TEST_F(TemplatesTest, WindowListsTemplatesAndParagraphs)
{
    frmScheduleTemplates* w = openWindow();
    EXPECT_EQ(w->windowTitle(), u"Wzrorce harmonogramu");
    ASSERT_EQ(w->cboTemplate->count(), 3);
    EXPECT_EQ(w->cboTemplate->itemText(1), u"  ");
    EXPECT_EQ(w->cboTemplate->currentIndex(), -1);
    // The side's tabs are whole, under the "Dodaj" row and over the list.
    w->show();
    QApplication::processEvents();
    EXPECT_GE(w->tab->height(), w->tab->sizeHint().height());
    EXPECT_GE(w->tab->width(), w->tab->sizeHint().width());
    EXPECT_GT(w->tab->geometry().top(), w->cmdAdd->geometry().bottom());
    EXPECT_LT(w->tab->geometry().bottom(), w->lstParagraphs->geometry().top());
    // QRect::bottom() is top + height - 1, hence one pixel less than the distance converted from
    // twips.
    EXPECT_EQ(w->lstParagraphs->geometry().bottom(), twips(900 + 4395) - 1);
    ASSERT_EQ(w->lstParagraphs->topLevelItemCount(), 1);  // incomes first
    EXPECT_EQ(w->lstParagraphs->topLevelItem(0)->text(0), u"075");
    EXPECT_TRUE(w->cmdSuggest->isEnabled());

    // Without a template nothing is drawn and the generator is refused.
    w->tab->setCurrentIndex(1);
    // The outlays are 401, 430 and 999; the filter on used paragraphs further down drops 999 and
    // leaves two.
    EXPECT_EQ(w->lstParagraphs->topLevelItemCount(), 3);
    selectPars(w, {"401"});
    w->lstParagraphs_ItemClick();
    EXPECT_EQ(w->lstSchedule->topLevelItemCount(), 0);
    w->runMenu(QStringLiteral("generate"));
    EXPECT_EQ(ui.lastText(), frmScheduleTemplates::ChooseTemplate);
    // The day, month and percent are empty too, yet the missing template is what gets reported:
    // that check comes before the checks of the fields.
    w->cmdAddSchedule_Click();
    EXPECT_EQ(ui.lastText(), frmScheduleTemplates::ChooseTemplate);

    // The paragraphs in use only, kept across runs.
    w->chkShowUsedParsOnly->setChecked(true);
    w->chkShowUsedParsOnly_Click();
    EXPECT_EQ(w->lstParagraphs->topLevelItemCount(), 2);
    EXPECT_EQ(RegistryHelper().read(QStringLiteral("SchShowUsedParsOnly")), u"1");
    // The first window is closed before the second opens, so the ticked box can only come from the
    // stored setting.
    w->close();
    frmScheduleTemplates* again = openWindow();
    EXPECT_TRUE(again->chkShowUsedParsOnly->isChecked());
    again->close();

    // A new template: an empty name is refused, blanks are a name.
    frmNewSchTemplate dialog(app, nullptr);
    dialog.cmdOK_Click();
    EXPECT_EQ(ui.lastText(), frmNewSchTemplate::NoName);
    EXPECT_EQ(templateNames(data()).size(), 3u);
    dialog.txtName->setText(QStringLiteral(" "));
    dialog.cmdOK_Click();
    EXPECT_EQ(templateNames(data()).size(), 4u);
    EXPECT_EQ(dialog.txtName->maxLength(), 100);
}

TEST_F(TemplatesTest, EditsApplyToEverySelectedParagraph)
{
    frmScheduleTemplates* w = openWindow();
    choose(w, 0);
    selectPars(w, {"401", "430"});
    w->lstParagraphs_ItemClick();
    EXPECT_EQ(shown(w), (QStringList{"RAZEM 0,00%", " ", "Różnica 100,00%"}));

    // The checks in their order.
    ui.messages.clear();
    // Each click reports the first field that fails and stops there, so filling the fields one at
    // a time walks through the day, month and percent checks, one message per click.
    w->cmdAddSchedule_Click();
    w->txtDay->setText(QStringLiteral("31"));
    w->cmdAddSchedule_Click();
    w->txtMonth->setText(QStringLiteral("2"));
    w->cmdAddSchedule_Click();
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, frmScheduleTemplates::NoDay);
    EXPECT_EQ(ui.messages[1].text, frmScheduleTemplates::NoMonth);
    EXPECT_EQ(ui.messages[2].text, frmScheduleTemplates::NoPercent);
    w->txtMonth->setText(QStringLiteral("13"));
    EXPECT_FALSE(w->txtMonth_LostFocus());
    EXPECT_EQ(ui.lastText(), frmScheduleTemplates::BadValue);
    EXPECT_EQ(rowCount("401"), 0);

    // 31 February is 3 March 2002; both paragraphs get it.
    enter(w, QStringLiteral("31"), QStringLiteral("2"), QStringLiteral("25"));
    EXPECT_EQ(w->txtPercent->text(), u"25,00%");
    EXPECT_EQ(shown(w), (QStringList{"03-mar 25,00%", "RAZEM 25,00%", " ", "Różnica 75,00%"}));
    EXPECT_EQ(rowCount("401"), 1);
    EXPECT_EQ(rowCount("430"), 1);
    EXPECT_EQ(colour(w, "401"), Red);
    // The same date again replaces the share.
    enter(w, QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("50"));
    EXPECT_EQ(rowCount("401"), 1);
    // The difference completes the paragraphs.
    w->lstSchedule->setCurrentItem(w->lstSchedule->topLevelItem(3));
    w->lstSchedule_ItemClick();
    EXPECT_EQ(w->txtPercent->text(), u"50,00%");
    enter(w, QStringLiteral("2"), QStringLiteral("1"), w->txtPercent->text());
    // Rows are shown in date order, not in the order of entry: 2 January comes before 3 March.
    EXPECT_EQ(shown(w), (QStringList{"02-sty 50,00%", "03-mar 50,00%", "RAZEM 100,00%", " ", "Różnica 0,00%"}));
    EXPECT_EQ(colour(w, "401"), Blue);
    EXPECT_EQ(colour(w, "430"), Blue);
    EXPECT_EQ(colour(w, "999"), Black);

    // 430 alone loses a date: the two differ now.
    selectPars(w, {"430"});
    w->lstParagraphs_ItemClick();
    // Row 0 is 2 January. Without it 430 keeps 50% and turns Red, while 401 keeps both rows.
    w->lstSchedule->setCurrentItem(w->lstSchedule->topLevelItem(0));
    ui.answers = {ui::Answer::Yes};
    QTest::keyClick(w->lstSchedule, Qt::Key_Delete);
    EXPECT_EQ(ui.lastText(), frmScheduleTemplates::DeleteQuestion);
    EXPECT_EQ(rowCount("430"), 1);
    EXPECT_EQ(rowCount("401"), 2);
    EXPECT_EQ(colour(w, "430"), Red);
    selectPars(w, {"401", "430"});
    w->lstParagraphs_ItemClick();
    EXPECT_EQ(shown(w), QStringList{frmScheduleTemplates::Multiple});
    EXPECT_FALSE(w->lstSchedule->isEnabled());
    ui.answers = {ui::Answer::No};
    enter(w, QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"));
    EXPECT_EQ(ui.lastText(), frmScheduleTemplates::MultipleQuestion);
    EXPECT_EQ(rowCount("401"), 2);
    // After Yes the new row replaces the differing schedules instead of joining them: 401 goes
    // from two rows to one, and 430 swaps its only row for the new one.
    ui.answers = {ui::Answer::Yes};
    enter(w, QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"));
    EXPECT_EQ(rowCount("401"), 1);
    EXPECT_EQ(rowCount("430"), 1);
    EXPECT_EQ(shown(w), (QStringList{"10-paź 10,00%", "RAZEM 10,00%", " ", "Różnica 90,00%"}));
    // The incomes side of the same template is untouched by all this.
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from scheduleTemplate where stem_outlay = 0")).toLong(), 0);
}

TEST_F(TemplatesTest, GeneratorAndColoursInSinglePrecision)
{
    frmScheduleTemplates* w = openWindow();
    choose(w, 0);
    selectPars(w, {"401"});
    w->lstParagraphs_ItemClick();
    // Registered before the menu command, because the command does not return until its modal
    // dialog has closed.
    whenModal<frmGenerateSchedule>([&](frmGenerateSchedule* g) {
        g->txtDay->setText(QStringLiteral("31"));
        g->cboMonthChoice->setCurrentIndex(0);
        g->cmdOK_Click();
    });
    w->runMenu(QStringLiteral("generate"));
    EXPECT_EQ(rowCount("401"), 12);
    // The generator holds day 31 at the last day of a short month, 28 February, whereas a date
    // typed by hand runs over into March.
    EXPECT_EQ(shown(w)[1], u"28-lut 8,33%");
    // Twelve times the displayed 8,33% is only 99,96%, so Blue shows that the stored shares are
    // finer than their text.
    EXPECT_EQ(colour(w, "401"), Blue);
    // Recoloured from the database, as a template choice does.
    w->ColorPar();
    EXPECT_EQ(colour(w, "401"), Blue);

    selectPars(w, {"430"});
    w->lstParagraphs_ItemClick();
    for (const char* day : {"1", "2", "3"})
        enter(w, QString::fromLatin1(day), QStringLiteral("5"), QStringLiteral("33,33"));
    // Three times 33,33% is 99,99%. The rest of 0,01% is a real gap and keeps the paragraph Red,
    // so the tolerance for twelfths must stay below it.
    EXPECT_EQ(shown(w).last(), u"Różnica 0,01%");
    w->ColorPar();
    EXPECT_EQ(colour(w, "430"), Red);
}

}  // namespace
