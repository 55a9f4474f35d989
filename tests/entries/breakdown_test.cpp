/*
 * Checks how the amount of an entry is split among tasks and units: the two breakdown panels of
 * the editor, the colours they give the entry list, and the queries and rules behind them.
 * BreakdownTest puts splits into the database; a typical test then opens the editor, selects a
 * paragraf row, switches the view, acts on a panel, and compares lists, boxes, cached figures and
 * stored rows. Selecting comes before acting, since a panel works on the selected position.
 * storeRow, loadBreakdown, loadSplitSums and drawBreakdown are also called directly, without a
 * form.
 */
#include "EntriesFixture.h"

#include "classification/frmEditTask.h"
#include "classification/frmEditUnit.h"
#include "classification/frmTasks.h"
#include "classification/frmUnits.h"
#include "entries/Breakdown.h"
#include "entries/BreakdownPanel.h"
#include "entries/BreakdownQueries.h"
#include "library/AmountFormat.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>

namespace {

using namespace entries;

// Compared with the foreground that colour() reads. A cell without a brush of its own also reads
// as black, so Black stands for a row left uncoloured.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// B's outlays split on 60016/401/0 (250,00 in B, 1 255,00 after changes): two tasks in B,
// one only in A, one only in D, a task of the incomes with a row on the same position; units
// of both sides, one whose years leave out 2005.
class BreakdownTest : public EntriesFixture {
protected:
    // The expected figures follow from these rows. In B, Drogi has 100 + 20 = 120 and Chodniki 50,
    // so 170 of the 250 are split. Up to B's date come 120 + 300 = 420, 50 + 5 = 55 and
    // Oświetlenie's 40, together 515. Mosty's 7 is in D and later; Podatki's 999 belongs to the
    // incomes.
    void SetUp() override
    {
        EntriesFixture::SetUp();
        addFixtureEntries();
        t1 = task(QStringLiteral("Drogi"), true, QStringLiteral("Remonty dróg"));
        t2 = task(QStringLiteral("Chodniki"), true);
        t3 = task(QStringLiteral("Oświetlenie"), true);
        t4 = task(QStringLiteral("Mosty"), true);
        tIncome = task(QStringLiteral("Podatki"), false);
        item(billB, t1, "60016", "401", 0, zl(100), zl(20));
        item(billB, t2, "60016", "401", 0, zl(50));
        item(billA, t1, "60016", "401", 0, zl(300));
        item(billA, t3, "60016", "401", 0, zl(40));
        item(billD, t4, "60016", "401", 0, zl(7));
        item(billB, tIncome, "60016", "401", 0, zl(999));
        item(billC, t2, "60016", "401", 0, zl(5));
        u1 = unit(QStringLiteral("Szkoła"), QStringLiteral("2004, 2005"));
        u2 = unit(QStringLiteral("Przedszkole"), db::Value());
        u3 = unit(QStringLiteral("Stara szkoła"), QStringLiteral("2003"));
        // A unit row carries its side itself, in utm_outlays, while a task row takes it from
        // tsk_outlay of its task. Hence one unit can have rows of both sides on one position: here
        // 60 of the outlays and 11 of the incomes.
        unitItem(billB, u1, "60016", "401", 0, true, zl(60));
        unitItem(billB, u1, "60016", "401", 0, false, zl(11));
        unitItem(billB, u3, "60016", "401", 0, true, zl(10));
    }

    // bud 0 stands for the fixture's budget, so a task of another budget has to name it. The id
    // comes from lastInsertId and so must be read before the next insert.
    std::int32_t task(const QString& name, bool outlay, const db::Value& desc = db::Value(), std::int32_t bud = 0)
    {
        data().execute(
            QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_desc) values (?, ?, ?, ?)"),
            {bud ? bud : budget, outlay, name, desc});
        return std::int32_t(data().lastInsertId());
    }
    std::int32_t unit(const QString& name, const db::Value& years)
    {
        data().execute(QStringLiteral("insert into units (unt_name, unt_years) values (?, ?)"), {name, years});
        return std::int32_t(data().lastInsertId());
    }
    // sub and par are symbols as text, unlike the ids that entry() takes, so the leading zero of
    // 01010 survives. The row goes straight into the table, whether or not the resolution has an
    // entry at that position.
    void item(std::int32_t bill, std::int32_t t, const char* sub, const char* par, int sufix, Currency own,
              Currency del = {}, Currency agr = {})
    {
        data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, "
                                      "itm_value_own, itm_value_del, itm_value_agr) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {bill, t, QString::fromLatin1(sub), QString::fromLatin1(par), sufix, own, del, agr});
    }
    void unitItem(std::int32_t bill, std::int32_t u, const char* sub, const char* par, int sufix, bool outlay,
                  Currency own)
    {
        data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                      "utm_outlays, utm_value_own, utm_value_del, utm_value_agr) "
                                      "values (?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                       {bill, u, QString::fromLatin1(sub), QString::fromLatin1(par), sufix, outlay, own});
    }

    // Finds the tab by the key in its data, not by place or caption: Z for tasks, J for units, H
    // for schedules, P for entries. A key without a tab leaves the current one in place, and
    // tbTab_Click runs all the same.
    static void view(frmBillEdit* f, const char* key)
    {
        for (int i = 0; i < f->tbTab->count(); ++i)
            if (f->tbTab->tabData(i).toString() == QLatin1String(key))
                f->tbTab->setCurrentIndex(i);
        f->tbTab_Click();
    }

    // Each row of a breakdown list: key, name and the two figures.
    static std::vector<QStringList> lines(const QTreeWidget* list)
    {
        // The key sits in the user data of column 0: Z and the id for a task or unit, R for the
        // total, D for the difference, empty for the spacer between them.
        std::vector<QStringList> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = list->topLevelItem(i);
            out.push_back({it->data(0, Qt::UserRole).toString(), it->text(0), it->text(1), it->text(2)});
        }
        return out;
    }

    static QStringList boxes(const frmBillEdit* f, int panel)
    {
        return {f->values[std::size_t(panel)]->own()->text(), f->values[std::size_t(panel)]->del()->text(),
                f->values[std::size_t(panel)]->agr()->text()};
    }

    // An id that the chooser does not offer makes findData return -1, which leaves nothing chosen.
    // cbo_Click is called by hand because a change of index from code does not emit activated, the
    // signal of a user's pick.
    static void pick(BreakdownPanel* panel, std::int32_t id)
    {
        panel->chooser->setCurrentIndex(panel->chooser->findData(id));
        panel->cbo_Click();
    }

    // FAIL returns from this helper only, so the calling test goes on with the old selection.
    // Nothing is clicked here: the tests call lst_DblClick or send Delete themselves.
    static void selectLine(QTreeWidget* list, const QString& key)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == key) {
                list->clearSelection();
                list->setCurrentItem(list->topLevelItem(i));
                list->topLevelItem(i)->setSelected(true);
                return;
            }
        FAIL() << "no line " << key.toStdString();
    }

    static void typeInto(frmBillEdit* f, int panel, const QString& own, const QString& del = {},
                         const QString& agr = {})
    {
        f->values[std::size_t(panel)]->own()->setText(own);
        f->values[std::size_t(panel)]->del()->setText(del);
        f->values[std::size_t(panel)]->agr()->setText(agr);
    }

    // An absent row gives an invalid QColor, which equals none of the three constants, so a wrong
    // key cannot pass for an uncoloured row when Black is expected.
    QColor colour(const frmBillEdit* f, const QString& key, int column = ColParagraph)
    {
        const QTreeWidgetItem* row = f->rowByKey(key);
        return row ? row->foreground(column).color() : QColor();
    }

    // The stored rows of a task in B at a position: count and their three amounts summed.
    QString storedTask(std::int32_t t, const char* sub = "60016", const char* par = "401", int sufix = 0)
    {
        // An aggregate query without GROUP BY returns one row even when nothing matches, so no eof
        // check is needed and a count of 0 means none. The count in front shows whether OK changed
        // the row or added a second one: 1:150,00/0,00/0,00 is a single row.
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select count(*), sum(itm_value_own), sum(itm_value_del), sum(itm_value_agr) from items "
                           "where itm_bill=? and itm_lev1=? and itm_sub=? and itm_par=? and itm_sufix=?"),
            db::CursorType::ForwardOnly, {billB, t, QString::fromLatin1(sub), QString::fromLatin1(par), sufix});
        if (rs.field(0).toLong() == 0)
            return QStringLiteral("none");
        return QStringLiteral("%1:%2/%3/%4")
            .arg(rs.field(0).toLong())
            .arg(formatListAmount(rs.field(1).toCurrency()), formatListAmount(rs.field(2).toCurrency()),
                 formatListAmount(rs.field(3).toCurrency()));
    }

    // "none" means that the cache has no row for the id. A dash means a row whose figure is
    // absent, as for a task that has rows in other resolutions only: -/5,00 is nothing in this
    // resolution and 5,00 after changes.
    static QString cached(BreakdownPanel* p, const ParKey& pos, std::int32_t id)
    {
        const BreakdownRow* r = p->cache.find(pos, id);
        if (!r)
            return QStringLiteral("none");
        auto text = [](const std::optional<Currency>& c) { return c ? formatListAmount(*c) : QStringLiteral("-"); };
        return text(r->change) + u'/' + text(r->after);
    }

    std::int32_t t1 = 0, t2 = 0, t3 = 0, t4 = 0, tIncome = 0, u1 = 0, u2 = 0, u3 = 0;
    const QString par401 = QStringLiteral("P600164010");
    const ParKey pos401{QStringLiteral("60016"), QStringLiteral("401"), 0};
};

TEST_F(BreakdownTest, TaskAndUnitListsWithTheirRemainders)
{
    // B stored with a time of day: its own rows still count after changes, as in the entry list.
    const JetDate dateTime(dateB.days() + 0.5);
    data().execute(QStringLiteral("update bills set bl_date=? where bl_id=?"), {dateTime, billB});
    // The time has to reach the form as well. With B at noon and the form at midnight, B would be
    // later than the form's date and its 120,00 would drop out of Drogi's 420,00. C, at midnight
    // of the same day, counts either way, and D is still half a day later.
    frmBillEdit* f = open(billB, true, QStringLiteral("12/2005"), dateTime);
    EXPECT_TRUE(f->tbTab->isTabEnabled(1));
    EXPECT_TRUE(f->tbTab->isTabEnabled(2));
    EXPECT_TRUE(f->tbTab->isTabEnabled(3));
    select(f, par401);
    view(f, "Z");
    EXPECT_EQ(f->helpContext(), 1000);
    EXPECT_TRUE(f->fraTasks->isVisibleTo(f) && f->fraEditTasks->isVisibleTo(f));
    EXPECT_FALSE(f->fraDataEntry->isVisibleTo(f));
    EXPECT_EQ(f->lstEntries->width(), 6280 / 15);
    ASSERT_EQ(f->lstTasks->columnCount(), 3);
    EXPECT_EQ(f->lstTasks->headerItem()->text(1), u"Kwota w uchwale");
    // The incomes' task is not listed, nor the tasks without an amount in B; their figures
    // after changes still count (A's 40,00; D's 7,00 is later).
    const std::vector<QStringList> expected = {
        {"Z" + QString::number(t1), "Drogi", "120,00", "420,00"},
        {"Z" + QString::number(t2), "Chodniki", "50,00", "55,00"},
        {"R", "RAZEM", "170,00", "515,00"},
        {"", "", "", ""},
        {"D", "RÓŻNICA", "80,00", "740,00"},
    };
    // RÓŻNICA is the entry less RAZEM: 250 - 170 = 80 in the resolution and 1255 - 515 = 740 after
    // changes.
    EXPECT_EQ(lines(f->lstTasks), expected);
    EXPECT_EQ(f->lstTasks->topLevelItem(0)->toolTip(0), u"Remonty dróg");
    EXPECT_EQ(f->lstTasks->topLevelItem(1)->toolTip(0), QString());
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(f->lstTasks->topLevelItem(2)->font(c).bold());
        EXPECT_FALSE(f->lstTasks->topLevelItem(2)->foreground(c).color() == Red);
        EXPECT_TRUE(f->lstTasks->topLevelItem(4)->font(c).bold());
        EXPECT_EQ(f->lstTasks->topLevelItem(4)->foreground(c).color(), Red);
    }
    // The remainder: B's 200/50/0 less the tasks' 150/20/0.
    EXPECT_EQ(boxes(f, 1), (QStringList{"50,00", "30,00", "0,00"}));
    EXPECT_EQ(f->values[1]->total()->text(), u"80,00");
    EXPECT_EQ(f->selParRemainder[0], zl(50));

    // Ticked: every task with a row here in the budget, D's too.
    f->chkShawAllTasks->click();
    const auto all = lines(f->lstTasks);
    // Four tasks and the three closing lines. Ticking the box adds lines but leaves the total at
    // 170,00. Mosty shows 0,00 after changes too, because its one row is in D.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[2], (QStringList{"Z" + QString::number(t3), "Oświetlenie", "0,00", "40,00"}));
    EXPECT_EQ(all[3], (QStringList{"Z" + QString::number(t4), "Mosty", "0,00", "0,00"}));
    EXPECT_EQ(all[4][2], u"170,00");
    f->chkShawAllTasks->click();

    // A paragraf without tasks: the totals at zero, the difference its own amounts.
    select(f, QStringLiteral("P600164011"));
    EXPECT_EQ(lines(f->lstTasks), (std::vector<QStringList>{{"R", "RAZEM", "0,00", "0,00"},
                                                             {"", "", "", ""},
                                                             {"D", "RÓŻNICA", "10,00", "10,00"}}));
    EXPECT_EQ(boxes(f, 1), (QStringList{"10,00", "0,00", "0,00"}));
    // A rozdział row empties the list and the boxes.
    select(f, QStringLiteral("R60016"));
    EXPECT_EQ(f->lstTasks->topLevelItemCount(), 0);
    EXPECT_EQ(boxes(f, 1), (QStringList{"", "", ""}));

    // Units: the side is the amount row's; a unit outside the year is still listed.
    select(f, par401);
    view(f, "J");
    EXPECT_EQ(f->helpContext(), 1100);
    EXPECT_EQ(f->lstUnits->headerItem()->text(1), u"Kwota");
    // Szkoła's 11 of the incomes is left out: 60 + 10 = 70, which leaves 250 - 70 = 180 and 1255 -
    // 70 = 1185. The chooser does not offer Stara szkoła in 2005, yet its stored 10 has to be
    // listed and counted, or the difference would be wrong.
    EXPECT_EQ(lines(f->lstUnits), (std::vector<QStringList>{{"Z" + QString::number(u1), "Szkoła", "60,00", "60,00"},
                                                             {"Z" + QString::number(u3), "Stara szkoła", "10,00", "10,00"},
                                                             {"R", "RAZEM", "70,00", "70,00"},
                                                             {"", "", "", ""},
                                                             {"D", "RÓŻNICA", "180,00", "1 185,00"}}));
    EXPECT_EQ(boxes(f, 2), (QStringList{"130,00", "50,00", "0,00"}));
    EXPECT_TRUE(errors.empty());
}

TEST(BreakdownRules, TheDifferenceComesFromTheFiguresAsShown)
{
    // 0,0040 of a task on an entry of 0,0040: both show 0,00, the difference is 0,00.
    const std::vector<const BreakdownRow*> none;
    BreakdownRow r;
    r.id = 1;
    // A złoty is 10000 units, so 49 units (0,0049) show as 0,00 and 51 units (0,0051) as 0,01.
    // Against an entry of 40 units, shown as 0,00, the differences are 0 and -100 units;
    // subtracting before rounding would give -9 and -11.
    r.change = Currency::fromUnits(49);
    r.after = Currency::fromUnits(51);
    const auto out = drawBreakdown({&r}, false, Currency::fromUnits(40), Currency::fromUnits(40));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[3].change, Currency());
    EXPECT_EQ(out[3].after, Currency::fromUnits(-100));
    // Colours, in contrast, compare exact amounts: 100,00 against 100,004 is red although both
    // show as 100,00. An absent split (nullopt) leaves the row unchanged, and the sum of no rows
    // is such a nullopt, not a zero.
    EXPECT_EQ(colourOf(Currency::fromUnits(1000040), Currency::fromUnits(1000040)), ParColour::Blue);
    EXPECT_EQ(colourOf(Currency::fromUnits(1000000), Currency::fromUnits(1000040)), ParColour::Red);
    EXPECT_EQ(colourOf(Currency(), std::nullopt), ParColour::Unchanged);
    EXPECT_EQ(breakdownSum(none), std::nullopt);
}

// One OK after another on 60016/401/0 in view "Z", each with the stored row, the cached
// figures of the task, the task's line and the paragraf row's colour.
TEST_F(BreakdownTest, OkAddsOrReplaces)
{
    frmBillEdit* f = openB();
    select(f, par401);
    view(f, "Z");
    // The cases build on one another, so their order matters. After each one the splits are set
    // against the entry's 250: 120 + 50 + 50 = 220, then 320 and 300 are red, 120 + 30 + 100 = 250
    // is blue, and Mosty's -5 makes it 245 and red again.
    struct Case {
        const char* what;
        std::int32_t* taskId;
        bool dblClick;
        const char *own, *del;
        std::vector<ui::Answer> answers;
        const char* question;  // "" none
        const char* stored;
        const char* cachedFigures;
        const char* line;  // "Kwota w uchwale" of the task's line, "(none)" when not listed
        QColor parColour;
    };
    const char* negative =
        "Wprowadzone zadanie w tym paragrafie ma ujemną wartość po zmianie. Czy chcesz kontynuować?";
    const Case cases[] = {
        {"a task new to B", &t3, false, "50", "", {}, "", "1:50,00/0,00/0,00", "50,00/90,00", "50,00", Red},
        {"100 onto 50", &t3, false, "100", "", {}, "", "1:150,00/0,00/0,00", "150,00/190,00", "150,00", Red},
        {"50 replaced by 30", &t2, true, "30", "", {}, "", "1:30,00/0,00/0,00", "30,00/35,00", "30,00", Red},
        {"empty boxes add nothing", &t1, false, "", "", {}, "", "1:100,00/20,00/0,00", "120,00/420,00", "120,00",
         Red},
        {"the split taken up exactly", &t3, true, "100", "", {}, "", "1:100,00/0,00/0,00", "100,00/140,00",
         "100,00", Blue},
        {"negative after changes, No", &t4, false, "-5", "", {ui::Answer::No}, negative, "none", "-/-", "(none)",
         Blue},
        {"negative after changes, Yes", &t4, false, "-5", "", {ui::Answer::Yes}, negative, "1:-5,00/0,00/0,00",
         "-5,00/-5,00", "-5,00", Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString lineKey = "Z" + QString::number(*c.taskId);
        // A double click puts the panel into edit mode, where OK replaces the row: 30 instead of
        // 50. After a pick OK adds: 100 onto 50 gives 150. The form's own editMode, which is for
        // entries, stays off in both.
        if (c.dblClick) {
            selectLine(f->lstTasks, lineKey);
            f->tasks->lst_DblClick();
            ASSERT_TRUE(f->tasks->editMode);
            EXPECT_FALSE(f->editMode);
        } else {
            pick(f->tasks, *c.taskId);
            EXPECT_FALSE(f->tasks->editMode);
        }
        typeInto(f, 1, QString::fromUtf8(c.own), QString::fromUtf8(c.del));
        ui.messages.clear();
        ui.answers = c.answers;
        f->cmdInsertTask->click();
        // The prepared answers must be used up: one left over means that an expected question was
        // not asked.
        EXPECT_TRUE(ui.answers.empty());
        if (*c.question) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.question));
            EXPECT_EQ(ui.messages[0].defaultButton, 1);
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
        EXPECT_EQ(storedTask(*c.taskId), QString::fromUtf8(c.stored));
        EXPECT_EQ(cached(f->tasks, pos401, *c.taskId), QString::fromUtf8(c.cachedFigures));
        QString shown = QStringLiteral("(none)");
        for (const QStringList& l : lines(f->lstTasks))
            if (l[0] == lineKey)
                shown = l[2];
        EXPECT_EQ(shown, QString::fromUtf8(c.line));
        EXPECT_EQ(colour(f, par401), c.parColour);
        EXPECT_EQ(colour(f, par401, ColAfter), c.parColour);
        EXPECT_FALSE(f->tasks->editMode);
        EXPECT_EQ(f->selRowAmounts[0], Currency());
        EXPECT_EQ(f->cboTasks->currentData().toInt(), *c.taskId);  // the choice is kept
        // The sums and the remainder follow without a query: as a reload gives them.
        const auto held = *f->tasks->sums.find(pos401);
        // held is a copy taken before the sums are read anew, so the figure kept up by OK is
        // compared with the one loaded afresh.
        f->tasks->refreshParSums();
        EXPECT_EQ(f->tasks->sums.find(pos401)->own, held.own);
    }
    // The remainder after the last OK: 200 less 100 + 100 + 30 - 5.
    EXPECT_EQ(boxes(f, 1)[0], u"-25,00");
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from items where itm_lev1=?"), {tIncome}), 1);

    // No task chosen: nothing at all. A rozdział row: the message.
    f->cboTasks->setCurrentIndex(-1);
    ui.messages.clear();
    f->cmdInsertTask_Click();
    EXPECT_TRUE(ui.messages.empty());
    pick(f->tasks, t1);
    select(f, QStringLiteral("R60016"));
    typeInto(f, 1, QStringLiteral("5"));
    const auto before = count(data(), QStringLiteral("select count(*) from items"));
    f->cmdInsertTask_Click();
    EXPECT_EQ(ui.lastText(), u"Aby dopisać zadanie musisz zaznaczyć paragraf");
    view(f, "J");
    pick(f->units, u1);
    f->cmdInsertUnit_Click();
    EXPECT_EQ(ui.lastText(), u"Aby dopisać jednostkę należy zaznaczyć paragraf");
    // An amount beyond the range: the message, nothing written.
    select(f, par401);
    pick(f->units, u1);
    // Amounts are 64-bit counts of ten-thousandths, so the largest is 922337203685477,5807 and
    // this is the first whole number above it.
    typeInto(f, 2, QStringLiteral("922337203685478"));
    ui.messages.clear();
    f->cmdInsertUnit_Click();
    EXPECT_EQ(ui.lastText(), frmBillEdit::RangeMessage);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from items")), before);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items")), 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BreakdownTest, EditModeBelongsToEachPanel)
{
    frmBillEdit* f = openB();
    select(f, par401);
    view(f, "Z");
    // A double click on the paragraf does not turn the task panel's OK into a replacement.
    f->lstEntries_DblClick();
    EXPECT_TRUE(f->editMode);
    pick(f->tasks, t2);
    EXPECT_TRUE(f->editMode);
    typeInto(f, 1, QStringLiteral("1"));
    f->cmdInsertTask_Click();
    EXPECT_EQ(storedTask(t2), u"1:51,00/0,00/0,00");
    // A task row loaded by a double click, then another entry row: the edit has ended.
    selectLine(f->lstTasks, "Z" + QString::number(t1));
    f->tasks->lst_DblClick();
    EXPECT_EQ(boxes(f, 1), (QStringList{"100,00", "20,00", "0,00"}));
    EXPECT_EQ(f->selRowAmounts[1], zl(20));
    select(f, par401);
    EXPECT_FALSE(f->tasks->editMode);
    EXPECT_EQ(f->selRowAmounts[1], Currency());
}

TEST_F(BreakdownTest, DoubleClickAndDelete)
{
    item(billB, t4, "60016", "401", 1, zl(10));  // only in B, on 60016/401/1
    frmBillEdit* f = openB();
    select(f, QStringLiteral("P600164011"));
    view(f, "Z");
    EXPECT_EQ(colour(f, QStringLiteral("P600164011")), Blue);
    // No keeps everything; a line that is not a task's asks nothing.
    selectLine(f->lstTasks, QStringLiteral("R"));
    ui.messages.clear();
    // Sent as a real key press, which also checks that the list passes Delete on to the panel.
    QTest::keyClick(f->lstTasks, Qt::Key_Delete);
    EXPECT_TRUE(ui.messages.empty());
    selectLine(f->lstTasks, "Z" + QString::number(t4));
    ui.answers = {ui::Answer::No};
    QTest::keyClick(f->lstTasks, Qt::Key_Delete);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, u"Czy na pewno chcesz usunąć ten wpis?");
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui.messages[0].defaultButton, 1);
    EXPECT_EQ(storedTask(t4, "60016", "401", 1), u"1:10,00/0,00/0,00");
    // Yes: only in B, so the row leaves the cache; the paragraf is left without a split.
    ui.answers = {ui::Answer::Yes};
    QTest::keyClick(f->lstTasks, Qt::Key_Delete);
    EXPECT_EQ(storedTask(t4, "60016", "401", 1), u"none");
    EXPECT_EQ(cached(f->tasks, ParKey{"60016", "401", 1}, t4), u"none");
    EXPECT_EQ(colour(f, QStringLiteral("P600164011")), Black);
    EXPECT_EQ(boxes(f, 1)[0], u"10,00");
    // Mosty has no row in B at 60016/401/0, and its row in D must survive: a deletion is bound to
    // the resolution and the position.
    EXPECT_EQ(storedTask(t4), u"none");
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from items where itm_lev1=?"), {t4}), 1);  // D's

    // Double click, then Delete on the same row: a task with rows in other resolutions stays,
    // its figure after changes less what went.
    select(f, par401);
    selectLine(f->lstTasks, "Z" + QString::number(t2));
    f->tasks->lst_DblClick();
    EXPECT_EQ(boxes(f, 1), (QStringList{"50,00", "0,00", "0,00"}));
    EXPECT_TRUE(f->tasks->editMode);
    ui.answers = {ui::Answer::Yes};
    f->tasks->lst_KeyDown(Qt::Key_Delete);
    EXPECT_EQ(storedTask(t2), u"none");
    // 55 after changes less the deleted 50 leaves C's 5, and because of C's row the task stays in
    // the cache.
    EXPECT_EQ(cached(f->tasks, pos401, t2), u"-/5,00");
    // Edit mode and the chosen task outlive the deletion, but the loaded amounts are back at zero
    // and the boxes hold the new remainder: 200 - 100 = 100 own and 50 - 20 = 30 del.
    EXPECT_TRUE(f->tasks->editMode);
    EXPECT_EQ(f->cboTasks->currentData().toInt(), t2);
    EXPECT_EQ(f->selRowAmounts[0], Currency());
    EXPECT_EQ(boxes(f, 1), (QStringList{"100,00", "30,00", "0,00"}));
    EXPECT_EQ(colour(f, par401), Red);
    f->chkShawAllTasks->click();
    EXPECT_EQ(lines(f->lstTasks)[1], (QStringList{"Z" + QString::number(t2), "Chodniki", "0,00", "5,00"}));
    f->chkShawAllTasks->click();
    ui.answers = {ui::Answer::Yes};
    selectLine(f->lstTasks, "Z" + QString::number(t1));
    f->tasks->lst_KeyDown(Qt::Key_Delete);
    EXPECT_EQ(cached(f->tasks, pos401, t1), u"-/300,00");
    // With no split of the outlays left in B the row goes back to black, although Podatki's 999 of
    // the incomes is still stored at this position.
    EXPECT_EQ(colour(f, par401), Black);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from items where itm_lev1=?"), {tIncome}), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BreakdownTest, UnitsOfTheIncomesOnARozdzialWithALeadingZero)
{
    const std::int32_t s01001 = insertSubFunction(data(), app.tableSubFunctions, 1, QStringLiteral("01001"));
    PopulateDictionaries(app, QStringLiteral("subfunctions"));
    entry(billB, s01001, p075, 0, false, zl(40));
    // The outlays' 7 on the same unit and position must be neither shown nor deleted in the editor
    // of the incomes. Counted in, it would give 47 against the entry's 40 and a red row.
    unitItem(billB, u1, "01001", "075", 0, false, zl(40));
    unitItem(billB, u1, "01001", "075", 0, true, zl(7));
    frmBillEdit* f = open(billB, false);
    select(f, QStringLiteral("P010010750"));
    view(f, "J");
    EXPECT_EQ(lines(f->lstUnits)[0], (QStringList{"Z" + QString::number(u1), "Szkoła", "40,00", "40,00"}));
    EXPECT_EQ(colour(f, QStringLiteral("P010010750")), Blue);
    selectLine(f->lstUnits, "Z" + QString::number(u1));
    ui.answers = {ui::Answer::Yes};
    QTest::keyClick(f->lstUnits, Qt::Key_Delete);
    // The true that unitItem binds is stored as -1, so -1 selects the outlays and 0 the incomes.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items where utm_sub='01001' and utm_outlays=0")),
              0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items where utm_sub='01001' and utm_outlays=-1")),
              1);
    EXPECT_EQ(colour(f, QStringLiteral("P010010750")), Black);
    EXPECT_EQ(lines(f->lstUnits)[0], (QStringList{"R", "RAZEM", "0,00", "0,00"}));
    // And back by OK.
    pick(f->units, u2);
    // The pick proposes the whole remainder, 40 now that the split is gone, and OK stores the
    // boxes as they stand.
    EXPECT_EQ(boxes(f, 2)[0], u"40,00");
    f->cmdInsertUnit_Click();
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items where utm_sub='01001' and utm_par='075' "
                                           "and utm_unit=? and utm_outlays=0 and utm_value_own=?"),
                    {u2, zl(40)}),
              1);
    EXPECT_EQ(colour(f, QStringLiteral("P010010750")), Blue);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BreakdownTest, AUnitTheChooserDoesNotOffer)
{
    frmBillEdit* f = openB();
    select(f, par401);
    view(f, "J");
    // Szkoła is picked first to leave an earlier choice behind: the OK below has to reach the unit
    // that was double-clicked, not this one.
    pick(f->units, u1);
    selectLine(f->lstUnits, "Z" + QString::number(u3));
    f->units->lst_DblClick();
    // Stara szkoła has 2003 as its only year, so the chooser holds no item for it. Its name
    // appears as the placeholder, and OK still has to write to it: 15 in place of 10.
    EXPECT_EQ(f->cboUnits->currentIndex(), -1);
    EXPECT_EQ(f->cboUnits->placeholderText(), u"Stara szkoła");
    EXPECT_EQ(boxes(f, 2)[0], u"10,00");
    EXPECT_TRUE(f->units->editMode);
    typeInto(f, 2, QStringLiteral("15"));
    f->cmdInsertUnit_Click();
    auto unitOwn = [&](std::int32_t u) {
        return data()
            .scalar(QStringLiteral("select sum(utm_value_own) from unit_items where utm_unit=? and utm_outlays=-1"), {u})
            .toCurrency()
            .units();
    };
    EXPECT_EQ(unitOwn(u3), zl(15).units());
    EXPECT_EQ(unitOwn(u1), zl(60).units());
    // A pick ends it: OK then goes to the unit picked.
    pick(f->units, u2);
    EXPECT_EQ(f->cboUnits->placeholderText(), QString());
    EXPECT_FALSE(f->units->editMode);
}

TEST_F(BreakdownTest, ColoursPerView)
{
    entry(billB, s60017, p401, 0, true, zl(100));
    entry(billB, s60017, p401, 1, true, Currency::fromUnits(1000040));
    item(billB, t1, "60016", "401", 1, zl(4), zl(6));             // 10 against 10
    item(billB, t1, "75011", "401", 0, zl(0));                    // 0 against 0
    item(billB, t1, "60017", "401", 0, Currency::fromUnits(1000040));  // 100,00 against 100,004
    item(billB, t1, "60017", "401", 1, Currency::fromUnits(1000040));  // 100,004 against 100,004
    // Both rows equal the entry's -300 and would turn it blue if they counted. The task belongs to
    // the incomes, and the unit id has no row in units.
    item(billB, tIncome, "60017", "430", 0, zl(-300));            // the other side
    unitItem(billB, 999, "60017", "430", 0, true, zl(-300));      // a unit gone from units
    unitItem(billB, u2, "60016", "401", 1, true, zl(10));
    // sch_par holds paragraf and sufix in one string, so 4011 is paragraf 401 with sufix 1. Its
    // two rows, 4 + 6, match the entry of 10. On 4010 the 250 would match the entry but is booked
    // on the incomes, while the outlays' 100 does not match.
    data().execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_value) values "
                                  "(?, '60016', '4011', -1, ?), (?, '60016', '4011', -1, ?), "
                                  "(?, '60016', '4010', 0, ?), (?, '60016', '4010', -1, ?)"),
                   {billB, zl(4), billB, zl(6), billB, zl(250), billB, zl(100)});
    frmBillEdit* f = openB();
    struct Case {
        const char* key;
        QColor p, z, j, h;
    };
    // P750114010 is blue in Z because a row of 0 against an entry of 0 is a split taken up; in J,
    // where it has no row at all, it stays black.
    const Case cases[] = {
        {"P600164010", Black, Red, Red, Red},
        {"P600164011", Black, Blue, Blue, Blue},
        {"P750114010", Black, Blue, Black, Black},
        {"P600174010", Black, Red, Black, Black},
        {"P600174011", Black, Blue, Black, Black},
        {"P600174300", Black, Black, Black, Black},
    };
    // P comes last so that there are colours from the other views for it to clear.
    for (const char* v : {"Z", "J", "H", "P"}) {
        SCOPED_TRACE(v);
        view(f, v);
        for (const Case& c : cases) {
            const QColor want = *v == 'Z' ? c.z : *v == 'J' ? c.j : *v == 'H' ? c.h : c.p;
            for (int col = ColParagraph; col <= ColAfter; ++col)
                EXPECT_EQ(colour(f, QString::fromLatin1(c.key), col), want) << c.key << " " << col;
            EXPECT_NE(colour(f, QString::fromLatin1(c.key), ColSubFunction), Blue);
        }
        for (const char* other : {"D600", "R60016", "RRRR"})
            for (int col = 0; col < ColSortOrder; ++col) {
                EXPECT_NE(colour(f, QString::fromLatin1(other), col), Blue) << other;
                EXPECT_NE(colour(f, QString::fromLatin1(other), col), Red) << other;
            }
    }
    // Back in "P" the negative "Kwota" is black too.
    EXPECT_EQ(colour(f, QStringLiteral("P600174300"), ColAmount), Black);
}

TEST_F(BreakdownTest, Choosers)
{
    // Checks the Polish order: by code point Ą comes after every plain Latin letter, and the name
    // would end up last.
    task(QStringLiteral("Ąkwedukt"), true);
    task(QStringLiteral("Inny budżet"), true, db::Value(), addBudget(QStringLiteral("Plan 2006"), 2006));
    frmBillEdit* f = openB();
    QStringList names;
    for (int i = 0; i < f->cboTasks->count(); ++i)
        names << f->cboTasks->itemText(i);
    // Left out are Podatki, a task of the incomes, and Inny budżet, which belongs to another
    // budget.
    EXPECT_EQ(names, (QStringList{"[Dodaj nowe...]", "Ąkwedukt", "Chodniki", "Drogi", "Mosty", "Oświetlenie"}));
    EXPECT_EQ(f->cboTasks->itemData(0).toInt(), 0);
    EXPECT_EQ(f->cboTasks->currentIndex(), -1);
    names.clear();
    for (int i = 0; i < f->cboUnits->count(); ++i)
        names << f->cboUnits->itemText(i);
    EXPECT_EQ(names, (QStringList{"[Dodaj nową...]", "Przedszkole", "Szkoła"}));

    select(f, par401);
    view(f, "Z");
    // The add item, saved: the new task is chosen and the remainder proposed.
    app.lastSavedId = 0;
    // The handler is registered before the click, since cbo_Click opens the dialog modally and
    // comes back only once it is closed.
    whenModal<frmEditTask>([](frmEditTask* d) {
        d->txtName->setText(QStringLiteral("Nowe zadanie"));
        d->cmdOK->click();
    });
    f->cboTasks->setCurrentIndex(0);
    f->tasks->cbo_Click();
    EXPECT_EQ(f->cboTasks->currentText(), u"Nowe zadanie");
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from tasks where tsk_name='Nowe zadanie' and "
                                           "tsk_outlay=-1 and tsk_budget=?"),
                    {budget}),
              1);
    // The id handed over by the dialog has been used up. Left standing, it could make a later
    // dialog that is cancelled choose this task.
    EXPECT_EQ(app.lastSavedId, 0);
    EXPECT_EQ(boxes(f, 1), (QStringList{"50,00", "30,00", "0,00"}));
    EXPECT_FALSE(f->tasks->editMode);
    // Cancelled: refilled, nothing chosen.
    whenModal<frmEditTask>([](frmEditTask* d) { d->cmdCancel->click(); });
    f->cboTasks->setCurrentIndex(0);
    f->tasks->cbo_Click();
    EXPECT_EQ(f->cboTasks->currentIndex(), -1);
    EXPECT_EQ(f->cboTasks->count(), 7);
    EXPECT_EQ(boxes(f, 1), (QStringList{"50,00", "30,00", "0,00"}));
    // "...": the dictionary on the outlays' tab, then the chooser refilled.
    whenModal<frmTasks>([this](frmTasks* w) {
        EXPECT_EQ(w->selectedSide(), -1);
        // Inserted while the dictionary is open, so only a refill after it closes can bring the
        // count from 7 to 8.
        task(QStringLiteral("Z słownika"), true);
        w->cmdClose->click();
    });
    f->cmdAddTask->click();
    EXPECT_EQ(f->cboTasks->count(), 8);

    // A unit saved outside the year is stored but not listed, and nothing is chosen.
    view(f, "J");
    whenModal<frmEditUnit>([](frmEditUnit* d) {
        d->txtName->setText(QStringLiteral("Dawna jednostka"));
        d->txtYear->setText(QStringLiteral("2001"));
        d->cmdOK->click();
    });
    f->cboUnits->setCurrentIndex(0);
    f->units->cbo_Click();
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from units where unt_name='Dawna jednostka'")), 1);
    EXPECT_EQ(f->cboUnits->currentIndex(), -1);
    // Three items as before: the year 2001 keeps the new unit out, so there is nothing to choose,
    // and the saved id is cleared all the same.
    EXPECT_EQ(f->cboUnits->count(), 3);
    EXPECT_EQ(app.lastSavedId, 0);
    EXPECT_EQ(boxes(f, 2), (QStringList{"130,00", "50,00", "0,00"}));
    // One in the year is chosen.
    whenModal<frmEditUnit>([](frmEditUnit* d) {
        d->txtName->setText(QStringLiteral("Nowa jednostka"));
        d->txtYear->setText(QStringLiteral("2005-2006"));
        d->cmdOK->click();
    });
    f->cboUnits->setCurrentIndex(0);
    f->units->cbo_Click();
    EXPECT_EQ(f->cboUnits->currentText(), u"Nowa jednostka");
    whenModal<frmUnits>([](frmUnits* w) { w->cmdClose->click(); });
    f->cmdEditUnits->click();
    EXPECT_EQ(f->cboUnits->currentIndex(), -1);
    EXPECT_EQ(f->cboUnits->count(), 4);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BreakdownTest, TwoTasksOfOneNameAreToldApartByTheirSymbols)
{
    std::int32_t ids[2] = {};
    const char* symbols[] = {"ZAD/2026/01", "ZAD/2026/02"};
    // Added before openB, as the chooser is filled when the editor opens. The units further down
    // are inserted later and therefore need populateCombo.
    for (int i = 0; i < 2; ++i) {
        data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name, tsk_symbol) values (?, -1, ?, ?)"),
                       {budget, QStringLiteral("Remont drogi gminnej"), QString::fromLatin1(symbols[i])});
        ids[i] = std::int32_t(data().lastInsertId());
    }
    frmBillEdit* f = openB();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(f->cboTasks->itemText(f->cboTasks->findData(ids[i])).toStdString(),
                  std::string("Remont drogi gminnej (") + symbols[i] + ")");
    // A task without a symbol shows its name alone.
    EXPECT_GE(f->cboTasks->findText(QStringLiteral("Drogi")), 1);
    // The closed box shows the chosen text whole, as the open list does; a longer one than
    // the box holds keeps its symbol in view and is whole in the tooltip.
    data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values (?, 'SP2')"),
                   {QStringLiteral("Szkoła Podstawowa w Wólce Kozodawskiej")});
    data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values (?, 'ZS9')"),
                   {QStringLiteral("Zespół Szkół Ogólnokształcących, Zawodowych i Specjalnych im. Jana Pawła II w Wólce")});
    f->units->populateCombo();
    for (QComboBox* box : {f->cboTasks, f->cboUnits}) {
        for (int i = 1; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            const QString text = box->currentText();
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(box->toolTip(), text);
            // The style is asked for the text field of a closed, non-editable box of this size,
            // because the frame and the arrow take part of the box's width away from the text.
            QStyleOptionComboBox opt;
            opt.initFrom(box);
            opt.editable = false;
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
            if (box->fontMetrics().horizontalAdvance(text) <= twips(6600) - 40)
                EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(text));
        }
    }

    // The list's line takes the name, as before.
    select(f, par401);
    view(f, "Z");
    pick(f->tasks, ids[1]);
    typeInto(f, 1, QStringLiteral("10"));
    f->cmdInsertTask->click();
    QString name;
    for (const QStringList& l : lines(f->lstTasks))
        if (l[0] == u'Z' + QString::number(ids[1]))
            name = l[1];
    EXPECT_EQ(name, QStringLiteral("Remont drogi gminnej"));
}

TEST_F(BreakdownTest, ADeletedEntryLeavesNeitherListWithItsRows)
{
    frmBillEdit* f = openB();
    select(f, par401);
    // Both breakdowns are opened once so that each has read its rows for this position before the
    // entry goes. A list served from that earlier reading would still show B's old splits.
    view(f, "Z");
    view(f, "J");
    view(f, "P");
    select(f, par401);
    ui.answers = {ui::Answer::Yes, ui::Answer::Yes};
    f->DeleteSelected(true);
    ASSERT_EQ(f->rowByKey(par401), nullptr);
    type(f, "600", "60016", "401", "0", "250");
    f->cmdAdd_Click();
    select(f, par401);
    view(f, "Z");
    // No task line is left and B counts 0. After changes A's 300 and 40 and C's 5 remain, together
    // 345. The units had rows in B alone, so their total below is 0,00 in both columns.
    EXPECT_EQ(lines(f->lstTasks)[0], (QStringList{"R", "RAZEM", "0,00", "345,00"}));
    EXPECT_EQ(colour(f, par401), Black);
    view(f, "J");
    EXPECT_EQ(lines(f->lstUnits)[0], (QStringList{"R", "RAZEM", "0,00", "0,00"}));
    EXPECT_EQ(boxes(f, 2)[0], u"250,00");
}

}  // namespace

namespace {

using namespace entries;

// Another copy adds to the same task row between the read and the write: the addition is
// made to what it stored, and nothing of either is lost; a replacement is made as typed.
TEST_F(BreakdownTest, AnAdditionMadeMeanwhileIsKept)
{
    int calls = 0;
    // storeRow calls this between its read and its write. The first call changes the row in
    // between, 50 + 7 = 57, so the amounts read are out of date and the step is done again; the
    // second call changes nothing.
    auto otherCopy = [&](const BreakdownWrite&) {
        if (calls++ == 0)
            data().execute(QStringLiteral("update items set itm_value_own = itm_value_own + ? "
                                          "where itm_lev1=? and itm_bill=?"),
                           {zl(7), t2, billB});
        return true;
    };
    // The false asks for an addition; the true in the next call asks for a replacement.
    const auto w = storeRow(data(), BreakdownKind::Tasks, pos401, t2, billB, -1, {zl(10), {}, {}}, false, otherCopy);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(calls, 2);
    // before comes from the second reading, so the result is 57 + 10 = 67. Writing the sum from
    // the first reading, 50 + 10 = 60, would have lost the other copy's 7.
    EXPECT_EQ(w->before.own, zl(57));
    EXPECT_EQ(w->after.own, zl(67));
    EXPECT_EQ(storedTask(t2), u"1:67,00/0,00/0,00");
    // A task of the other side is not this editor's: a row of its own is added for it.
    const auto r = storeRow(data(), BreakdownKind::Tasks, pos401, tIncome, billB, -1, {zl(1), {}, {}}, true, {});
    ASSERT_TRUE(r.has_value());
    // found is false although Podatki has a row at this position in B: the search takes in the
    // side, here -1 for the outlays, and Podatki is a task of the incomes.
    EXPECT_FALSE(r->found);
    // A callback that returns false calls the store off: there is no result, and Szkoła keeps just
    // the two rows that SetUp gave it.
    const auto none = storeRow(data(), BreakdownKind::Units, pos401, u1, billB, -1, {zl(1), {}, {}}, false,
                               [](const BreakdownWrite&) { return false; });
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items where utm_unit=?"), {u1}), 2);
}

}  // namespace

namespace {

// The split as it was read before a position was read at the time it is first asked for:
// every task (unit) at every position of the budget in one statement.
const char* const FormerTaskBreakdown =
    "SELECT t.tsk_name AS name, t.tsk_desc AS description, i.itm_par AS par, i.itm_sub AS sub, "
    "i.itm_sufix AS sufix, i.itm_lev1 AS id, "
    "Sum(CASE WHEN i.itm_bill = ? THEN 1 ELSE 0 END) AS here, "
    "Sum(CASE WHEN i.itm_bill = ? THEN i.itm_value_own + i.itm_value_del + i.itm_value_agr END) AS change, "
    "Sum(CASE WHEN b.bl_date <= ? THEN 1 ELSE 0 END) AS upTo, "
    "Sum(CASE WHEN b.bl_date <= ? THEN i.itm_value_own + i.itm_value_del + i.itm_value_agr END) AS afterChange, "
    "Sum(CASE WHEN i.itm_bill <> ? THEN 1 ELSE 0 END) AS others "
    "FROM (items AS i INNER JOIN tasks AS t ON i.itm_lev1 = t.tsk_id) INNER JOIN bills AS b ON i.itm_bill = b.bl_id "
    "WHERE b.bl_budget = ? AND t.tsk_outlay = ? "
    "GROUP BY i.itm_lev1, i.itm_par, i.itm_sub, i.itm_sufix";
// Has the column names and the order of the seven parameters of the tasks' statement, so that one
// loop can bind and read both. The side comes from the row's own utm_outlays instead of the joined
// table, and the inner join drops rows whose unit is gone from units.
const char* const FormerUnitBreakdown =
    "SELECT u.unt_name AS name, '' AS description, i.utm_par AS par, i.utm_sub AS sub, "
    "i.utm_sufix AS sufix, i.utm_unit AS id, "
    "Sum(CASE WHEN i.utm_bill = ? THEN 1 ELSE 0 END) AS here, "
    "Sum(CASE WHEN i.utm_bill = ? THEN i.utm_value_own + i.utm_value_del + i.utm_value_agr END) AS change, "
    "Sum(CASE WHEN b.bl_date <= ? THEN 1 ELSE 0 END) AS upTo, "
    "Sum(CASE WHEN b.bl_date <= ? THEN i.utm_value_own + i.utm_value_del + i.utm_value_agr END) AS afterChange, "
    "Sum(CASE WHEN i.utm_bill <> ? THEN 1 ELSE 0 END) AS others "
    "FROM (unit_items AS i INNER JOIN units AS u ON i.utm_unit = u.unt_id) INNER JOIN bills AS b ON i.utm_bill = b.bl_id "
    "WHERE b.bl_budget = ? AND i.utm_outlays = ? "
    "GROUP BY i.utm_unit, i.utm_par, i.utm_sub, i.utm_sufix";

// This resolution's sums by position as they were read apart from the colours' sums.
const char* const FormerTaskParSums =
    "SELECT i.itm_par AS par, i.itm_sub AS sub, i.itm_sufix AS sufix, Sum(i.itm_value_own) AS own, "
    "Sum(i.itm_value_del) AS del, Sum(i.itm_value_agr) AS agr "
    "FROM items AS i INNER JOIN tasks AS t ON t.tsk_id = i.itm_lev1 WHERE i.itm_bill = ? AND t.tsk_outlay = ? "
    "GROUP BY i.itm_par, i.itm_sub, i.itm_sufix";
// There is no join to units here, so a row whose unit is gone still counts in these sums. The
// colours leave such rows out, as ColoursPerView expects, so the two can differ for one position.
const char* const FormerUnitParSums =
    "SELECT utm_par AS par, utm_sub AS sub, utm_sufix AS sufix, Sum(utm_value_own) AS own, "
    "Sum(utm_value_del) AS del, Sum(utm_value_agr) AS agr "
    "FROM unit_items WHERE utm_bill = ? AND utm_outlays = ? GROUP BY utm_par, utm_sub, utm_sufix";

// Turns a row into one text, so that lists of rows can be compared and printed as strings. A dash
// keeps an absent figure apart from a zero, and E marks a task or unit that also has rows in
// another resolution.
QString textOf(const BreakdownRow& r)
{
    auto amount = [](const std::optional<Currency>& c) { return c ? c->toString() : QStringLiteral("-"); };
    return QString::number(r.id) + u'|' + r.name + u'|' + r.desc + u'|' + amount(r.change) + u'|' + amount(r.after) +
           u'|' + (r.elsewhere ? u'E' : u'.');
}

}  // namespace

// Random splits over four resolutions of the budget and one of another, on both sides,
// some with empty amounts: each position read alone holds the rows, in the order, that the
// whole budget read at once held there; a position without splits holds none.
TEST_F(BreakdownTest, EachPositionReadAloneHoldsWhatTheWholeBudgetHeldThere)
{
    // This resolution is dated before B, so the date alone would let its rows in; only the
    // condition on the budget keeps them out.
    const auto other = addBudget(QStringLiteral("Inny"), 2005);
    const auto otherBill = addResolution(other, QStringLiteral("1/2005"), QDate(2005, 2, 1));
    const std::int32_t bills[] = {billA, billB, billC, billD, otherBill};
    std::vector<std::int32_t> tasks, units;
    for (int i = 0; i < 6; ++i) {
        // Tasks 0 and 3 belong to the incomes, the other four to the outlays. The odd ones have a
        // description, the even ones null.
        tasks.push_back(task(QStringLiteral("Zadanie %1").arg(i), i % 3 != 0, i % 2 ? db::Value(QStringLiteral("opis"))
                                                                                  : db::Value()));
        units.push_back(unit(QStringLiteral("Jednostka %1").arg(i), QStringLiteral("2005")));
    }
    // A task of the other budget can fall on a resolution of this one, and its rows then count:
    // the statements look at the budget of the resolution, not of the task.
    tasks.push_back(task(QStringLiteral("Obce"), true, db::Value(), other));
    const char* subs[] = {"60016", "60017", "01010"};
    const char* pars[] = {"401", "430", "075"};
    // The fixed seed and unsigned arithmetic, which wraps around on overflow, give the same 300
    // pairs of rows on each run, so a failure can be repeated.
    std::uint32_t seed = 2024;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // About one amount in nine is null. The others run from -9000 units (-0,90) to 65535 - 9000 =
    // 56535 units (5,6535), as next() yields 16 bits, so negative amounts and fractions of a grosz
    // occur.
    auto amount = [&] { return next() % 9 == 0 ? db::Value() : db::Value(Currency::fromUnits(std::int64_t(next() % 90000) - 9000)); };
    for (int i = 0; i < 300; ++i) {
        const std::int32_t bill = bills[next() % 5];
        const QString sub = QString::fromLatin1(subs[next() % 3]), par = QString::fromLatin1(pars[next() % 3]);
        const int sufix = int(next() % 2);
        data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, "
                                      "itm_value_own, itm_value_del, itm_value_agr) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {bill, tasks[next() % tasks.size()], sub, par, sufix, amount(), amount(), amount()});
        // units.back() + 50 is an id without a unit, used for about one row in eight: the joined
        // statement has to drop it and the plain sums have to count it.
        data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                      "utm_outlays, utm_value_own, utm_value_del, utm_value_agr) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {bill, next() % 8 == 0 ? units.back() + 50 : units[next() % units.size()], sub, par, sufix,
                        next() % 2 != 0, amount(), amount(), amount()});
    }
    // Eight passes: two kinds, two sides, two resolutions. Seen from B, D's rows are too late for
    // the figure after changes and count only as elsewhere; seen from D, all four resolutions of
    // the budget fall within the date.
    for (BreakdownKind kind : {BreakdownKind::Tasks, BreakdownKind::Units})
        for (std::int16_t outlays : {std::int16_t(-1), std::int16_t(0)})
            for (std::int32_t bill : {billB, billD}) {
                const BreakdownScope scope{bill, bill == billB ? dateB : JetDate::fromDate(QDate(2005, 3, 31)), budget,
                                           outlays};
                std::map<QString, QStringList> former;
                db::Recordset rs = data().openRecordset(
                    QString::fromLatin1(kind == BreakdownKind::Tasks ? FormerTaskBreakdown : FormerUnitBreakdown),
                    db::CursorType::ForwardOnly,
                    {bill, bill, scope.billDate, scope.billDate, bill, budget, int(outlays)});
                for (; !rs.eof(); rs.moveNext()) {
                    BreakdownRow r;
                    r.id = std::int32_t(rs[QStringLiteral("id")].toLong());
                    r.name = rs[QStringLiteral("name")].toString();
                    r.desc = rs[QStringLiteral("description")].toString();
                    // here counts the rows of this resolution. Rows with empty amounts still make
                    // the figure 0, while no rows leave it absent; the sum is null in both cases
                    // and cannot tell them apart. One empty amount makes own + del + agr null, and
                    // Sum passes over that row.
                    if (rs[QStringLiteral("here")].toLong() > 0)
                        r.change = rs[QStringLiteral("change")].isNull() ? Currency() : rs[QStringLiteral("change")].toCurrency();
                    if (rs[QStringLiteral("upTo")].toLong() > 0)
                        r.after = rs[QStringLiteral("afterChange")].isNull() ? Currency()
                                                                              : rs[QStringLiteral("afterChange")].toCurrency();
                    r.elsewhere = rs[QStringLiteral("others")].toLong() > 0;
                    former[parKey(rs[QStringLiteral("sub")].toString(), rs[QStringLiteral("par")].toString(),
                                  std::int16_t(rs[QStringLiteral("sufix")].toLong()))] << textOf(r);
                }
                // Keeps the test from comparing empty with empty; the generated rows can cover 3 x
                // 3 x 2 = 18 positions at most.
                ASSERT_GT(former.size(), 5u);

                // The sums and the colours of one pass against the two statements they were.
                std::map<QString, QString> formerSums, sums, formerColours, colours;
                db::Recordset ps = data().openRecordset(
                    QString::fromLatin1(kind == BreakdownKind::Tasks ? FormerTaskParSums : FormerUnitParSums),
                    db::CursorType::ForwardOnly, {bill, int(outlays)});
                // A sum over nothing but nulls is null and is read as 0. Here the three columns
                // are summed apart, so an empty del does not hide the own beside it, as it does in
                // the breakdown's figures.
                auto cell = [](const db::Field& f) { return f.isNull() ? QStringLiteral("0") : f.toCurrency().toString(); };
                for (; !ps.eof(); ps.moveNext())
                    formerSums[parKey(ps[QStringLiteral("sub")].toString(), ps[QStringLiteral("par")].toString(),
                                      std::int16_t(ps[QStringLiteral("sufix")].toLong()))] =
                        cell(ps[QStringLiteral("own")]) + u'|' + cell(ps[QStringLiteral("del")]) + u'|' +
                        cell(ps[QStringLiteral("agr")]);
                const SplitSums read = loadSplitSums(data(), kind, bill, outlays);
                for (auto it = read.sums.cbegin(); it != read.sums.cend(); ++it)
                    sums[it.key()] = it->own.toString() + u'|' + it->del.toString() + u'|' + it->agr.toString();
                const QHash<QString, Currency> formerColourSums =
                    colourSums(data(), kind == BreakdownKind::Tasks ? QStringLiteral("Z") : QStringLiteral("J"), bill, outlays);
                for (auto it = formerColourSums.cbegin(); it != formerColourSums.cend(); ++it)
                    formerColours[it.key()] = it->toString();
                for (auto it = read.colours.cbegin(); it != read.colours.cend(); ++it)
                    colours[it.key()] = it->toString();
                EXPECT_EQ(sums, formerSums) << int(kind) << " " << outlays << " " << bill;
                EXPECT_EQ(colours, formerColours) << int(kind) << " " << outlays << " " << bill;
                EXPECT_FALSE(colours.empty());
                for (const char* sub : subs)
                    for (const char* par : pars)
                        for (std::int16_t sufix : {std::int16_t(0), std::int16_t(1), std::int16_t(2)}) {
                            // The generated rows have sufix 0 or 1, so the nine positions with
                            // sufix 2 must come back empty in each pass.
                            const ParKey p{QString::fromLatin1(sub), QString::fromLatin1(par), sufix};
                            QStringList alone;
                            for (const BreakdownRow& r : loadBreakdown(data(), kind, scope, p)) {
                                EXPECT_EQ(parKey(r.position.subSymbol, r.position.parSymbol, r.position.sufix),
                                          parKey(p.subSymbol, p.parSymbol, p.sufix));
                                alone << textOf(r);
                            }
                            const QString key = parKey(p.subSymbol, p.parSymbol, p.sufix);
                            EXPECT_EQ(alone, former.count(key) ? former[key] : QStringList())
                                << key.toStdString() << " " << int(kind) << " " << outlays << " " << bill;
                        }
            }
}

// Going between the entry, task and unit views leaves the entry list its height: the rows
// stay where the clerk's eye is.
TEST_F(BreakdownTest, TheEntryListKeepsItsHeightBetweenTheEntryTaskAndUnitViews)
{
    frmBillEdit* f = open(billB, true, QStringLiteral("12/2005"), dateB);
    // Until the window is shown and its events are handled, the layout may not have given the list
    // its final height, and comparing heights would prove nothing.
    f->window()->show();
    QApplication::processEvents();
    ASSERT_TRUE(f->lstEntries->isVisible());
    const int height = f->lstEntries->height();
    for (const char* key : {"Z", "J", "P"}) {
        SCOPED_TRACE(key);
        view(f, key);
        // Changes of layout are carried out by posted events, so these are handled before the
        // height is read.
        QApplication::processEvents();
        EXPECT_EQ(f->lstEntries->height(), height);
    }
}
