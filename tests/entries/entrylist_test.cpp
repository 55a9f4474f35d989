/*
 * Drives the entry editor of a resolution through its window and checks it against the database,
 * the entries in memory and the scripted dialogs. Most tests fill the fixture's resolutions, open
 * the editor, type into the panel or select a row, then confirm or delete. Answers to questions
 * must be queued in `ui.answers` before the call that asks, and the texts shown are read back from
 * `ui.messages`. After changes the rows are compared with `freshRows`, so that figures updated in
 * place have to equal those of a fresh opening. The last parts test the amount boxes without the
 * window and the way from the resolution list to the editor and back.
 */
#include "EntriesFixture.h"

#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

using namespace entries;

// Adds nothing to the fixture and only gives the suite its name. The application state, database,
// main window and scripted dialogs used below are inherited.
class EntryListTest : public EntriesFixture {};

// Fixes the complete content and order of the list for one resolution. Each parent is the sum of
// its rows: 260,00 for 60016 and -300,00 for 60017 give -40,00 for dział 600, and 1 265,00 with
// -300,00 gives 965,00 in the column after changes.
TEST_F(EntryListTest, ListOfOneResolutionWithFiguresAfterChanges)
{
    addFixtureEntries();
    frmBillEdit* f = openB();
    const QString desc600 = getFun(app, QStringLiteral("600")).fun_desc;
    const QString desc750 = getFun(app, QStringLiteral("750")).fun_desc;
    // "Kwota po zmianach" counts A and C (same date), not D (a day later); incomes are not shown.
    const std::vector<QStringList> expected = {
        {"D600", "600", "", "", desc600, "-40,00", "965,00", "6000000000000"},
        {"R60016", "", "60016", "", "Rozdział 60016", "260,00", "1 265,00", "6001600160000"},
        {"P600164010", "", "", "4010", "Paragraf 401", "250,00", "1 255,00", "6001600164010"},
        {"P600164011", "", "", "4011", "Paragraf 401", "10,00", "10,00", "6001600164011"},
        {"R60017", "", "60017", "", "Rozdział 60017", "-300,00", "-300,00", "6001600170000"},
        {"P600174300", "", "", "4300", "Paragraf 430", "-300,00", "-300,00", "6001600174300"},
        {"D750", "750", "", "", desc750, "0,00", "0,00", "7500000000000"},
        {"R75011", "", "75011", "", "Rozdział 75011", "0,00", "0,00", "7501750110000"},
        {"P750114010", "", "", "4010", "Paragraf 401", "0,00", "0,00", "7501750114010"},
        {"RRRR", "***", "*****", "****", "RAZEM", "-40,00", "965,00", "RRRRRR"},
    };
    const auto got = rows(f);
    // Must be an ASSERT: the loop below indexes `expected` by the position in `got`, so a longer
    // list would read past its end.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << i;
    // The last column is a key of fixed width, which keeps text order and list order the same.
    // P600164010 has 6001600164010, that is 600, 1, 60016 and 4010, while its dział has 600
    // followed by ten zeros and so comes before its rozdziały. The total's key consists of
    // letters, which compare after digits.
    for (const auto& r : got)
        if (r[0] != TotalKey)
            EXPECT_EQ(r[7].size(), 13) << r[0].toStdString();

    // Bold cells, red only on a negative paragraf amount, tags only on paragraf rows.
    const QTreeWidgetItem* d = f->rowByKey(QStringLiteral("D600"));
    EXPECT_TRUE(d->font(ColFunction).bold());
    EXPECT_FALSE(d->font(ColSubFunction).bold());
    EXPECT_TRUE(d->font(ColAfter).bold());
    const QTreeWidgetItem* r = f->rowByKey(QStringLiteral("R60017"));
    EXPECT_TRUE(r->font(ColSubFunction).bold());
    EXPECT_FALSE(r->font(ColFunction).bold());
    // The amount here is -300,00 as well, so a negative sum on a rozdział row is not enough for
    // red; the paragraf row below it with the same figure is the one coloured.
    EXPECT_NE(r->foreground(ColAmount).color(), QColor(255, 0, 0));
    const QTreeWidgetItem* neg = f->rowByKey(QStringLiteral("P600174300"));
    EXPECT_EQ(neg->foreground(ColAmount).color(), QColor(255, 0, 0));
    EXPECT_FALSE(neg->font(ColAmount).bold());
    // Zero is the boundary of the colour rule and does not count as negative.
    EXPECT_FALSE(f->rowByKey(QStringLiteral("P750114010"))->foreground(ColAmount).color() == QColor(255, 0, 0));
    // The tag of a paragraf row is the id of its stored entry. Parent rows stand for no single
    // entry and give 0.
    EXPECT_EQ(frmBillEdit::tagOf(f->rowByKey(QStringLiteral("P600164010"))), entB401);
    EXPECT_EQ(frmBillEdit::tagOf(d), 0);
    const QTreeWidgetItem* total = f->rowByKey(TotalKey);
    for (int c = ColFunction; c <= ColAfter; ++c)
        EXPECT_TRUE(total->font(c).bold()) << c;
}


// The list shows the day only; the editor opened from it works at the stored moment, so
// the resolution's own amounts count in "Kwota po zmianach".
TEST_F(EntryListTest, OpenedFromTheResolutionListAResolutionStoredAt1430CountsItsOwnAmounts)
{
    // The time is written straight to the table, so the entries in memory have to be reloaded
    // before the list is opened. With a cut-off at midnight B's own 250,00 would fall after it,
    // and 60016/401 would show 1 005,00 instead of 1 255,00.
    addFixtureEntries();
    const JetDate at1430 = JetDate::fromDateTime(QDateTime(QDate(2005, 3, 30), QTime(14, 30)));
    data().execute(QStringLiteral("update bills set bl_date=? where bl_id=?"), {at1430, billB});
    updateBudArr(app, budget);
    frmBillEdit* opened = nullptr;
    // Stands in for the main window's wiring and keeps the opened editor. The date is passed on
    // exactly as the list hands it over, which is what this test depends on.
    app.windows.showBillEdit = [&](std::int32_t id, JetDate d, bool outlays, const QString& n) {
        opened = frmBillEdit::showForm(app, mdi, id, d, outlays, n);
    };
    frmBills* list = frmBills::showForm(app, mdi, budget);
    list->lstBills->clearSelection();
    list->rowByKey(BillList::keyFor(billB))->setSelected(true);
    list->runMenu(QStringLiteral("outlays"));
    // Stops here if the menu command did not reach the callback, since everything below
    // dereferences the pointer.
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->billDate.days(), at1430.days());
    const auto got = rows(opened);
    // A missing key gives an empty list, on which `value(6)` returns an empty string. An absent
    // row therefore shows up as a failed comparison and not as an index out of range.
    const auto row = [&](const char* key) {
        for (const QStringList& r : got)
            if (r[0] == QLatin1String(key))
                return r;
        return QStringList();
    };
    // A, B itself and C (midnight of the same day); not D.
    EXPECT_EQ(row("P600164010").value(6), QStringLiteral("1 255,00"));
    EXPECT_EQ(row("P600174300").value(6), QStringLiteral("-300,00"));
    EXPECT_EQ(row("RRRR").value(6), QStringLiteral("965,00"));
}
// Covers two edges of the list: a resolution without entries on the chosen side, and the
// classification without suffixes. An empty side still has its total row, whose amount is 0,00
// while the column after changes carries the 570,00 of the whole side.
TEST_F(EntryListTest, EmptyResolutionIncomesAndTheOldClassification)
{
    addFixtureEntries();
    // D has no incomes: the total row alone, with the whole side as at its date.
    frmBillEdit* f = open(billD, false, QStringLiteral("14/2005"), JetDate::fromDate(QDate(2005, 3, 31)));
    const auto got = rows(f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (QStringList{"RRRR", "***", "*****", "****", "RAZEM", "0,00", "570,00", "RRRRRR"}));

    // Incomes of a budget year up to 2003: the paragraf without its suffix, the key with it.
    app.newClassification = false;
    f = open(billB, false);
    // The key keeps four digits, 0750, although the column shows 075. Code that looks rows up by
    // key therefore works the same under both classifications.
    EXPECT_EQ(amount(f, QStringLiteral("P010100750"), ColParagraph), u"075");
    EXPECT_EQ(amount(f, QStringLiteral("P010100750")), u"70,00");
    EXPECT_EQ(amount(f, QStringLiteral("P010100750"), ColAfter), u"570,00");
    EXPECT_FALSE(f->txtSufix->isEnabled());
    EXPECT_FALSE(f->lblSufix->isEnabled());
    // With the suffix box disabled the focus chain has to skip it, so the paragraf chooser leads
    // directly to the first amount.
    EXPECT_EQ(f->nextAfterParagraph, static_cast<QWidget*>(f->values[0]->own()));
    EXPECT_EQ(f->windowTitle(), u"Edycja dochodów uchwały nr 12/2005, z dnia: 2005-03-30");
}

// One confirmation after another on B's outlays, each checked on the list, the stored row
// and the entries in memory.
TEST_F(EntryListTest, ConfirmationCases)
{
    // The fixture's entries are deliberately absent, so the first case meets an empty list. The
    // cases build on each other, and moving or removing one changes the figures expected from the
    // later ones.
    frmBillEdit* f = openB();
    struct Case {
        const char* what;
        const char *sub, *par, *sufix, *own, *del, *agr;
        // True loads the row by double click, and the typed amounts replace the stored ones. False
        // types a position, and the amounts are added to an entry already there: 123,50 and 876,50
        // make 1 000,00.
        bool dblClickFirst;
        // Replies handed out to the questions of this one confirmation. An empty list means that
        // no question is expected.
        std::vector<ui::Answer> answers;
        const char* parKey;
        const char* parAmount;  // "(none)": the row is gone
        const char* total;
        // Whether the table holds a row after the confirmation. A zero entry is stored and found,
        // whereas a new negative entry answered with No leaves no row.
        bool storedFound;
        Currency storedSum;
    };
    // The amounts left at the end are 600,00 and -20,00 in 60016, 0,00 in 60017 and -50,00 in
    // 75011. A negative result asks for confirmation: Yes keeps it, and No brings back what was
    // there before, either the former amounts or no entry.
    const Case cases[] = {
        {"first entry into an empty list", "60016", "401", "0", "100", "20", "3,5", false, {},
         "P600164010", "123,50", "123,50", true, zl(123, 50)},
        {"the same position again adds", "60016", "401", "0", "876,5", "", "", false, {},
         "P600164010", "1 000,00", "1 000,00", true, zl(1000)},
        {"1 000,00 edited to 600,00", "60016", "401", "0", "600", "", "", true, {}, "P600164010", "600,00",
         "600,00", true, zl(600)},
        {"another suffix", "60016", "401", "1", "5", "", "", false, {}, "P600164011", "5,00", "605,00", true,
         zl(5)},
        {"zero amounts", "60017", "430", "0", "", "", "", false, {}, "P600174300", "0,00", "605,00", true, zl(0)},
        {"negative new, Yes", "75011", "401", "0", "-50", "", "", false, {ui::Answer::Yes}, "P750114010",
         "-50,00", "555,00", true, zl(-50)},
        {"negative new, No: removed", "75011", "401", "2", "-7", "", "", false, {ui::Answer::No},
         "P750114012", "(none)", "555,00", false, zl(0)},
        {"negative on an existing entry, No: former amounts", "60016", "401", "1", "-20", "", "", false,
         {ui::Answer::No}, "P600164011", "5,00", "605,00" /* unchanged below */, true, zl(5)},
        {"negative on an edited entry, Yes", "60016", "401", "1", "-20", "", "", true, {ui::Answer::Yes},
         "P600164011", "-20,00", "530,00", true, zl(-20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.dblClickFirst) {
            select(f, QString::fromLatin1(c.parKey));
            f->lstEntries_DblClick();
            // Without edit mode the confirmation would add to the entry, and the following figures
            // would be wrong for a reason hard to see. The case stops here instead.
            ASSERT_TRUE(f->editMode);
        }
        // In edit mode only the amounts are written. The choosers already hold the loaded
        // position, and a changed choice there would turn the confirmation back into an addition.
        if (c.dblClickFirst) {
            f->values[0]->own()->setText(QString::fromLatin1(c.own));
            f->values[0]->del()->setText(QString::fromLatin1(c.del));
            f->values[0]->agr()->setText(QString::fromLatin1(c.agr));
        } else {
            // The dział is taken as the first three characters of the rozdział, 60016 giving 600.
            // That holds for the symbols in this table, but not for a dział of two digits.
            type(f, QString::fromLatin1(c.sub).left(3), QString::fromLatin1(c.sub), QString::fromLatin1(c.par),
                 QString::fromLatin1(c.sufix), QString::fromLatin1(c.own), QString::fromLatin1(c.del),
                 QString::fromLatin1(c.agr));
        }
        ui.answers = c.answers;
        ui.messages.clear();
        f->cmdAdd_Click();
        // An answer left over means that a question this case expects was never asked.
        EXPECT_TRUE(ui.answers.empty());
        EXPECT_EQ(amount(f, QString::fromLatin1(c.parKey)), QString::fromLatin1(c.parAmount));
        // Translates the symbols of the case into the ids under which entries are stored. Symbols
        // not named here fall through to 75011 and 430, so a case with another position needs
        // these two lines extended.
        const std::int32_t sub = c.sub == std::string("60016") ? s60016 : c.sub == std::string("60017") ? s60017 : s75011;
        const std::int32_t par = c.par == std::string("401") ? p401 : p430;
        const Stored s = stored(sub, par, QString::fromLatin1(c.sufix).toInt(), billB);
        EXPECT_EQ(s.found, c.storedFound);
        EXPECT_EQ(s.own + s.del + s.agr, c.storedSum);
        // The entry in memory is a second copy of the stored amounts and has to follow every
        // confirmation. After a refused new entry both sums are zero.
        EXPECT_EQ(memory(sub, par, QString::fromLatin1(c.sufix).toInt(), billB), c.storedSum);
        // The panel is ready for the next paragraf of the same rozdział.
        EXPECT_EQ(f->cboParagraphs->text(), QString());
        EXPECT_EQ(f->cboSubFunctions->text(), QString::fromLatin1(c.sub));
        EXPECT_EQ(f->values[0]->own()->text(), QString());
        // Compares the list patched row by row with one built anew, which also catches a wrong
        // order, a stale parent sum or a parent row left behind.
        EXPECT_EQ(rows(f), freshRows(f));
    }
    // 600,00 + 0,00 - 50,00 - 20,00 gives 530,00; the entry refused with No has left no trace in
    // any sum.
    EXPECT_EQ(amount(f, TotalKey), u"530,00");
    EXPECT_EQ(amount(f, QStringLiteral("R60016")), u"580,00");
    EXPECT_EQ(amount(f, QStringLiteral("D600")), u"580,00");
    EXPECT_EQ(amount(f, QStringLiteral("D750")), u"-50,00");
    EXPECT_TRUE(errors.empty());
}

// Each confirmation has to stop at the first failing check with exactly one message and leave the
// list as it was. The order matters where several fields would fail: dział 999 with rozdział 60016
// is reported as a wrong dział, not as a wrong rozdział.
TEST_F(EntryListTest, ConfirmationChecksInOrder)
{
    addFixtureEntries();
    frmBillEdit* f = openB();
    const auto before = rows(f);
    struct Case {
        const char *fun, *sub, *par, *sufix, *own;
        const char* message;
    };
    // A symbol that exists can still be refused by its context. 60016 is rejected under dział 750,
    // and 075, a paragraf of the incomes side, is rejected in this outlays window. Amounts keep
    // four decimals; a signed 64-bit count of such units ends at 922 337 203 685 477,5807, so the
    // last case is the first whole amount beyond it.
    const Case cases[] = {
        {"", "60016", "401", "0", "1", "Wybierz dział, rozdział oraz paragraf"},
        {"600", "60016", "", "0", "1", "Wybierz dział, rozdział oraz paragraf"},
        {"600", "60016", "401", "", "1", "Pola sufiks może przyjmować wartości od 0 do 9"},
        {"600", "60016", "401", "x", "1", "Pola sufiks może przyjmować wartości od 0 do 9"},
        {"999", "60016", "401", "0", "1", "Wybrany dział jest nieprawidłowy"},
        {"750", "60016", "401", "0", "1", "Wybrany rozdział jest nieprawidłowy"},
        {"600", "60099", "401", "0", "1", "Wybrany rozdział jest nieprawidłowy"},
        {"600", "60016", "075", "0", "1", "Wybrany paragraf jest nieprawidłowy"},
        {"600", "60016", "401", "0", "922337203685478", "Wprowadzona kwota wykracza poza dopuszczalny zakres. "
                                                        "Zmień kwoty i zatwierdź ponownie."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        f->cboFunctions->setText(QString::fromLatin1(c.fun));
        f->cboSubFunctions->setText(QString::fromLatin1(c.sub));
        f->cboParagraphs->setText(QString::fromLatin1(c.par));
        f->txtSufix->setText(QString::fromLatin1(c.sufix));
        f->values[0]->own()->setText(QString::fromLatin1(c.own));
        ui.messages.clear();
        f->cmdAdd_Click();
        // More than one message would mean that checking went on after a refusal. The ASSERT also
        // guards the access to the first element.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(rows(f), before);
    }
    // A sum beyond the range, of amounts each within it.
    type(f, "600", "60016", "401", "0", "900000000000000", "900000000000000");
    // The two amounts make 1 800 000 000 000 000, about twice the range, though each of them fits.
    // Checking the boxes one at a time would let this through.
    ui.messages.clear();
    f->cmdAdd_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, frmBillEdit::RangeMessage);
    EXPECT_EQ(rows(f), before);
    // A refused symbol must not end up as an entry with id 0, and the entry at the valid position
    // 60016/401/0 must still hold its 200,00.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries where ent_sub=0 or ent_par=0")), 0);
    EXPECT_EQ(stored(s60016, p401, 0, billB).own, zl(200));
}

// Follows a deletion through all the places that hold the paragraf: the list, the entry table, the
// breakdown tables and the entries in memory. The deletions run one after another on the same
// window, so each starts from the sums left by the one before.
TEST_F(EntryListTest, DeletionCases)
{
    addFixtureEntries();
    // Breakdown rows of B's 60016/401/1: a task on the side, a task of the other side, a unit.
    data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name) values (?, -1, 'W')"), {budget});
    // The id has to be read before the next insert, which would replace it.
    const auto outlayTask = std::int32_t(data().lastInsertId());
    data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name) values (?, 0, 'D')"), {budget});
    const auto incomeTask = std::int32_t(data().lastInsertId());
    // Both tasks get the same position and amount, so the side of the task is the only thing that
    // tells the two rows apart when the paragraf is deleted. Breakdown rows hold symbols as text,
    // unlike the entries, which refer to ids.
    auto addItem = [&](std::int32_t task) {
        data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, itm_value_own) "
                                      "values (?, ?, '60016', '401', 1, 5)"),
                       {billB, task});
    };
    addItem(outlayTask);
    addItem(incomeTask);
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                  "utm_value_own) values (?, 1, '60016', '401', 1, -1, 5)"),
                   {billB});
    // The schedule writes paragraf and suffix together, 4011, where the breakdown tables keep 401
    // and 1 apart. This row has to survive the deletion.
    data().execute(QStringLiteral("insert into schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_value) "
                                  "values (?, '60016', '4011', -1, 10)"),
                   {billB});
    frmBillEdit* f = openB();

    // Not a paragraf row: nothing asked, nothing deleted.
    for (const char* key : {"D600", "R60016", "RRRR"}) {
        const auto before = rows(f);
        select(f, QString::fromLatin1(key));
        ui.messages.clear();
        QTest::keyClick(f->lstEntries, Qt::Key_Delete);
        EXPECT_TRUE(ui.messages.empty()) << key;
        EXPECT_EQ(rows(f), before);
    }

    // No to the first question, then No to the breakdown question.
    const auto before = rows(f);
    select(f, QStringLiteral("P600164011"));
    ui.answers = {ui::Answer::No};
    f->DeleteSelected(true);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages.back().text, frmBillEdit::DeleteQuestion);
    EXPECT_EQ(ui.messages.back().defaultButton, 1);
    // The second question appears only because this paragraf has breakdown rows. Declining it
    // cancels the whole deletion, including the part already agreed to.
    ui.answers = {ui::Answer::Yes, ui::Answer::No};
    f->DeleteSelected(true);
    EXPECT_EQ(ui.lastText(), QStringLiteral("W tym paragrafie występują jednostki i zadania. Skasosanie pragrafu "
                                            "spowoduje usunięcie wszystkich informacji dotyczących tego paragrafu."
                                            "\r\nCzy chcesz kontynuować?"));
    EXPECT_EQ(ui.messages.back().defaultButton, 1);
    EXPECT_EQ(rows(f), before);
    EXPECT_TRUE(stored(s60016, p401, 1, billB).found);

    // Yes to both, with Shift held: the entry, the side's task row and the unit row go.
    ui.answers = {ui::Answer::Yes, ui::Answer::Yes};
    QTest::keyClick(f->lstEntries, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(f->rowByKey(QStringLiteral("P600164011")), nullptr);
    EXPECT_FALSE(stored(s60016, p401, 1, billB).found);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from items where itm_lev1=?"), {outlayTask}), 0);
    // The row of the incomes task has the same position as the deleted one but belongs to the
    // other side, so deleting an outlay must leave it alone.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from items where itm_lev1=?"), {incomeTask}), 1);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items")), 0);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from schedules")), 1);
    // Both flags are raised because rows of both kinds were removed, so neither breakdown can go
    // on showing what it had loaded.
    EXPECT_TRUE(f->reopenBreakdownRst.tasks && f->reopenBreakdownRst.units);
    // The element stays in memory with its amounts zero.
    int zeroed = 0;
    // The sum tells the outcomes apart: 1 is a single element with a zero amount, 0 is no element,
    // 2 is a duplicate, and 100 or more is an element that kept its amount.
    for (const budArrEntry& e : app.budArr)
        if (e.ent_sub == s60016 && e.ent_par == p401 && e.ent_sufix == 1 && e.ent_bill == billB)
            zeroed += e.ent_value_own.isZero() ? 1 : 100;
    EXPECT_EQ(zeroed, 1);
    // The rozdział keeps its other paragraf: it and its dział are reduced.
    EXPECT_EQ(amount(f, QStringLiteral("R60016")), u"250,00");
    // The deleted 10,00 leaves every level above it: 260,00 becomes 250,00 for the rozdział and
    // -40,00 becomes -50,00 for the dział and the total.
    EXPECT_EQ(amount(f, QStringLiteral("D600")), u"-50,00");
    EXPECT_EQ(amount(f, TotalKey), u"-50,00");
    EXPECT_EQ(rows(f), freshRows(f));

    // The last paragraf of a rozdział whose dział keeps another: the rozdział row goes; a
    // negative amount raises the parents.
    select(f, QStringLiteral("P600174300"));
    // One answer is enough here, as this paragraf has no breakdown rows and the second question
    // does not come up.
    ui.answers = {ui::Answer::Yes};
    f->DeleteSelected(true);
    EXPECT_EQ(f->rowByKey(QStringLiteral("R60017")), nullptr);
    // Removing -300,00 takes the dział from -50,00 to 250,00, and its column after changes from
    // 955,00 to 1 255,00.
    EXPECT_EQ(amount(f, QStringLiteral("D600")), u"250,00");
    EXPECT_EQ(amount(f, QStringLiteral("D600"), ColAfter), u"1 255,00");
    EXPECT_EQ(rows(f), freshRows(f));

    // The only paragraf of the only rozdział of a dział: all three rows go.
    select(f, QStringLiteral("P750114010"));
    ui.answers = {ui::Answer::Yes};
    f->DeleteSelected(true);
    EXPECT_EQ(f->rowByKey(QStringLiteral("D750")), nullptr);
    EXPECT_EQ(f->rowByKey(QStringLiteral("R75011")), nullptr);
    EXPECT_EQ(rows(f), freshRows(f));
    EXPECT_TRUE(errors.empty());
}

// The rows under a dział and a rozdział are counted by their symbols, whatever the dział
// symbol's length: deleting and adding keeps the parents' sums and rows as a fresh opening.
TEST_F(EntryListTest, DeletingAndAddingUnderADzialOfAnyLength)
{
    // In 92109 the first three digits are 921, which is not the dział. Code that cuts the dział at
    // a fixed length passes with 600 and fails with 92, so both lengths go through the same steps.
    const std::pair<const char*, const char*> positions[] = {{"92", "92109"}, {"600", "60016"}};
    for (const auto& [funText, subText] : positions) {
        const QString fun = QString::fromLatin1(funText), sub = QString::fromLatin1(subText);
        SCOPED_TRACE(funText);
        // Both rounds share one database, so the entries of the previous round have to go before
        // the new sums are checked.
        data().execute(QStringLiteral("delete from billEntries"));
        std::int32_t subId = s60016;
        // Dział 600 and its rozdział come with the fixture. Another dział has to be inserted first
        // and its id used at once for the rozdział; then both dictionaries are reloaded, because
        // the editor is to find the new symbols there.
        if (fun != u"600") {
            data().execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values (?, ?, 0)"),
                           {fun, QStringLiteral("Dział ") + fun});
            subId = insertSubFunction(data(), app.tableSubFunctions, data().lastInsertId(), sub);
            PopulateDictionaries(app, QStringLiteral("functions"));
            PopulateDictionaries(app, QStringLiteral("subfunctions"));
        }
        entry(billB, subId, p401, 0, true, zl(100));
        entry(billB, subId, p430, 0, true, zl(30));
        frmBillEdit* f = openB();
        const QString d = u'D' + fun, r = u'R' + sub;

        select(f, u'P' + sub + QStringLiteral("4010"));
        // Deleting 100,00 of the 130,00 leaves 30,00, and both parents stay because the second
        // paragraf still hangs under them. A wrong count of the remaining rows would remove them
        // too early.
        ui.answers = {ui::Answer::Yes};
        f->DeleteSelected(true);
        EXPECT_EQ(amount(f, r), u"30,00");
        EXPECT_EQ(amount(f, d), u"30,00");
        EXPECT_EQ(amount(f, TotalKey), u"30,00");
        EXPECT_EQ(rows(f), freshRows(f));

        // The panel takes the row's own dział and rozdział.
        select(f, u'P' + sub + QStringLiteral("4300"));
        f->lstEntries_DblClick();
        EXPECT_EQ(f->cboFunctions->text(), fun);
        EXPECT_EQ(f->cboSubFunctions->text(), sub);

        // This is the last paragraf, so the rozdział and the dział have to disappear along with
        // it.
        ui.answers = {ui::Answer::Yes};
        f->DeleteSelected(true);
        EXPECT_EQ(f->rowByKey(r), nullptr);
        EXPECT_EQ(f->rowByKey(d), nullptr);
        EXPECT_EQ(rows(f), freshRows(f));

        // Adds both paragrafy to a list whose parent rows have just been removed. The first
        // addition has to create the dział and rozdział again, and the second has to find and
        // reuse them: 20,00 twice gives 40,00.
        for (const char* par : {"401", "430"}) {
            type(f, fun, sub, QString::fromLatin1(par), QStringLiteral("0"), QStringLiteral("20"));
            ui.answers = {ui::Answer::Yes};
            f->cmdAdd_Click();
        }
        EXPECT_EQ(amount(f, d), u"40,00");
        EXPECT_EQ(rows(f), freshRows(f));
        // The same deletion again, now on rows inserted by the confirmation and not by the
        // opening, since both kinds have to be counted under their parents alike.
        select(f, u'P' + sub + QStringLiteral("4010"));
        ui.answers = {ui::Answer::Yes};
        f->DeleteSelected(true);
        EXPECT_EQ(amount(f, r), u"20,00");
        EXPECT_EQ(amount(f, d), u"20,00");
        EXPECT_EQ(rows(f), freshRows(f));
    }
    EXPECT_TRUE(errors.empty());
}

// Works with amounts finer than the two decimals on display. Rounding at a wrong step would build
// up differences that the texts may hide, so the exact values are compared at the end as well.
TEST_F(EntryListTest, SeriesOnFourDecimalsEndsAsAFreshOpening)
{
    addFixtureEntries();
    frmBillEdit* f = openB();
    const char* own[] = {"0,0001", "12,3456", "-0,0049", "1 000,0051", "0,0049"};
    int i = 0;
    for (const char* a : own) {
        // The suffix cycles through 0, 1 and 2 while the rozdział alternates, which gives five
        // different positions. The fourth step, 60017/430/0, meets the fixture's entry of -300,00
        // and so adds to it; the others are new.
        type(f, "600", i % 2 ? "60017" : "60016", "430", QString::number(i % 3), QString::fromLatin1(a), "0,0001",
             "-0,00005");
        // Only a negative result asks, as in the third step. The list of answers is assigned anew
        // each time, so an unused Yes does not pile up.
        ui.answers = {ui::Answer::Yes};
        f->cmdAdd_Click();
        ++i;
    }
    select(f, QStringLiteral("P600164301"));
    ui.answers = {ui::Answer::Yes};
    f->DeleteSelected(true);
    // Replaces the amounts of the first step by a text with five decimals, one more than an amount
    // can hold, so reading it has to settle on four.
    select(f, QStringLiteral("P600164300"));
    f->lstEntries_DblClick();
    f->values[0]->own()->setText(QStringLiteral("7,77777"));
    f->values[0]->del()->setText(QString());
    f->values[0]->agr()->setText(QString());
    f->cmdAdd_Click();
    const auto got = rows(f);
    EXPECT_EQ(got, freshRows(f));
    // The exact figures agree too, not only their texts.
    entries::EntryList fresh(app, f->entryList().scope());
    // Reads the stored entries into a second list with the same scope as the window's, which gives
    // reference figures untouched by the changes made in place.
    fresh.populate(data());
    for (const EntryRow* r : fresh.ordered()) {
        EXPECT_EQ(frmBillEdit::amountOf(f->rowByKey(r->key), ColAmount), r->amount) << r->key.toStdString();
        EXPECT_EQ(frmBillEdit::amountOf(f->rowByKey(r->key), ColAfter), r->after) << r->key.toStdString();
    }
}

// Makes the database refuse writes and checks that neither the list nor the entries in memory run
// ahead of it. A change shown but not stored would only come to light at the next opening.
TEST_F(EntryListTest, FailedStoreAndFailedDeleteChangeNothing)
{
    addFixtureEntries();
    frmBillEdit* f = openB();
    const auto before = rows(f);
    const std::size_t held = app.budArr.size();
    // RAISE(ABORT) fails the statement that fires the trigger. Two triggers are needed because a
    // new position is stored by an insert and an existing one by an update.
    runNativeSql(data().handle(), QStringLiteral(
        "CREATE TRIGGER refuse_add BEFORE INSERT ON billEntries BEGIN SELECT RAISE(ABORT, 'odmowa'); END;"
        "CREATE TRIGGER refuse_change BEFORE UPDATE ON billEntries BEGIN SELECT RAISE(ABORT, 'odmowa'); END;"));
    // 60016/430/0 is new and runs into the refused insert; 60016/401/0 exists already and runs
    // into the refused update. Each failure has to report one error.
    type(f, "600", "60016", "430", "0", "10");
    f->cmdAdd_Click();
    type(f, "600", "60016", "401", "0", "10");
    f->cmdAdd_Click();
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(rows(f), before);
    // An element added to memory before the failed insert and never taken back would show up here
    // as a larger size.
    EXPECT_EQ(app.budArr.size(), held);
    EXPECT_EQ(memory(s60016, p401, 0, billB), zl(250));

    errors.clear();
    // The unit row makes the deletion reach `unit_items`, where the next trigger refuses it. The
    // errors of the first half are cleared so that the count below covers the deletion alone.
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays) "
                                  "values (?, 1, '60016', '401', 0, -1)"),
                   {billB});
    runNativeSql(data().handle(), QStringLiteral(
        "CREATE TRIGGER refuse_units BEFORE DELETE ON unit_items BEGIN SELECT RAISE(ABORT, 'odmowa'); END;"));
    select(f, QStringLiteral("P600164010"));
    ui.answers = {ui::Answer::Yes, ui::Answer::Yes};
    f->DeleteSelected(true);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(rows(f), before);
    // No trigger blocks deleting from `billEntries`, so the entry is still there only because the
    // failed breakdown deletion stops or undoes the whole operation.
    EXPECT_TRUE(stored(s60016, p401, 0, billB).found);
    EXPECT_EQ(memory(s60016, p401, 0, billB), zl(250));
}

// Maximised, the list of the classification takes the window's width and its descriptions
// show whole; the Dział chooser drops a list as wide as its names. Beside a break-down the
// list keeps its designed width.
TEST_F(EntryListTest, MaximisedEditorGivesItsListTheWidthAtEverySize)
{
    // Long enough to be cut in a narrow column. It has to be in the dictionary before the editor
    // opens, hence the reload right after the update.
    const QString longDesc = QStringLiteral("Obsługa papierów wartościowych, kredytów i pożyczek jednostek samorządu terytorialnego");
    data().execute(QStringLiteral("update paragraphs set par_desc = ? where par_id = ?"), {longDesc, p401});
    PopulateDictionaries(app, QStringLiteral("paragraphs"));
    addFixtureEntries();
    // The window first grows and then shrinks, so a width that is only ever raised would be
    // noticed at the third size.
    const QSize sizes[] = {{1366, 768}, {1920, 1080}, {1600, 900}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        mainWindow.resize(size);
        mainWindow.show();
        // Resize and layout events have to be handled before anything is measured; until then the
        // widgets report their old sizes.
        QApplication::processEvents();
        frmBillEdit* f = openB();
        QApplication::processEvents();
        lists::refit(f->lstEntries);
        // The right edge of the list in the window's coordinates. Up to 30 pixels of margin are
        // accepted, so the check does not depend on the exact frame.
        const int right = f->lstEntries->mapTo(f, QPoint(f->lstEntries->width(), 0)).x();
        EXPECT_GE(right, f->width() - 30) << right << " of " << f->width();
        for (QTreeWidgetItemIterator it(f->lstEntries); *it; ++it)
            EXPECT_FALSE(lists::isCut(f->lstEntries, f->lstEntries->indexFromItem(*it, ColDesc)))
                << (*it)->text(ColDesc).toStdString();

        f->cboFunctions->dropDown();
        QTreeWidget* drop = f->cboFunctions->list();
        ASSERT_TRUE(drop->isVisible());
        // Only a name longer than the screen is cut, with "…".
        const int screenWidth = drop->screen()->availableGeometry().width();
        EXPECT_EQ(drop->textElideMode(), Qt::ElideRight);
        for (int r = 0; r < drop->topLevelItemCount(); ++r) {
            const QModelIndex name = drop->model()->index(r, 1);
            // A cut name is allowed only when the dropped list already takes the full width of the
            // screen and cannot grow further.
            EXPECT_TRUE(!lists::isCut(drop, name) || drop->width() == screenWidth)
                << drop->topLevelItem(r)->text(1).toStdString();
        }
        drop->hide();

        // Setting the index alone is not relied on to rearrange the window, so the handler is
        // called explicitly, here and on the way back.
        f->tbTab->setCurrentIndex(1);
        f->tbTab_Click();
        EXPECT_EQ(f->lstEntries->width(), twips(6280));
        f->tbTab->setCurrentIndex(0);
        f->tbTab_Click();
    }
}

// Separates selecting from editing: a selection only remembers the amounts of the row, while a
// double click fills the panel and turns edit mode on.
TEST_F(EntryListTest, SelectionLoadsThePanel)
{
    addFixtureEntries();
    // Written before the window opens, so that the list loads it. The total checked below is
    // 200,00 + 50,00 + 1 234,50 = 1 484,50.
    data().execute(QStringLiteral("update billEntries set ent_value_agr=? where ent_id=?"), {zl(1234, 50), entB401});
    frmBillEdit* f = openB();
    select(f, QStringLiteral("P600164010"));
    EXPECT_EQ(f->selParAmounts[0], zl(200));
    EXPECT_EQ(f->selParAmounts[2], zl(1234, 50));
    EXPECT_FALSE(f->editMode);
    f->lstEntries_DblClick();
    EXPECT_EQ(f->cboFunctions->text(), u"600");
    EXPECT_EQ(f->cboSubFunctions->text(), u"60016");
    EXPECT_EQ(f->cboParagraphs->text(), u"401");
    EXPECT_EQ(f->txtSufix->text(), u"0");
    EXPECT_EQ(f->values[0]->own()->text(), u"200,00");
    EXPECT_EQ(f->values[0]->agr()->text(), u"1 234,50");
    EXPECT_EQ(f->values[0]->total()->text(), u"1 484,50");
    EXPECT_TRUE(f->editMode);
    EXPECT_EQ(f->cboSubFunctions->rowCount(), 2);  // the dział's rozdziały
    // Changing the choice turns the confirmation into an addition.
    f->cboParagraphs->setText(QStringLiteral("430"));
    // The confirmation would otherwise overwrite the loaded entry although another position is now
    // chosen.
    EXPECT_FALSE(f->editMode);

    // A rozdział row: selection amounts and the breakdown panels' boxes emptied.
    f->values[1]->own()->setText(QStringLiteral("5"));
    // Moving to a parent row has to clear what the last paragraf left behind, otherwise its
    // amounts would serve as limits or input for the wrong position. A double click on such a row
    // starts no edit.
    select(f, QStringLiteral("R60016"));
    EXPECT_EQ(f->selParAmounts[0], Currency());
    EXPECT_EQ(f->values[1]->own()->text(), QString());
    f->lstEntries_DblClick();
    EXPECT_FALSE(f->editMode);

    // The task panel's cap: what the paragraf has unassigned plus the row being edited.
    f->selParRemainder = {zl(100), {}, {}};
    // The edited row's own 30,00 is added to the 100,00 still unassigned, because saving replaces
    // that row and frees its share. The cap is therefore 130,00, and the typed 150 is brought down
    // to it.
    f->selRowAmounts = {zl(30), {}, {}};
    f->values[1]->own()->setText(QStringLiteral("150"));
    f->values[1]->own()->leave();
    EXPECT_EQ(f->values[1]->own()->text(), u"130,00");
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Wprowadzona wartość nie może przekroczyć:130,00\r\n")));
    ui.messages.clear();
    f->values[0]->own()->setText(QStringLiteral("-99999"));
    f->values[0]->own()->leave();
    EXPECT_TRUE(ui.messages.empty());  // the entry panel has no cap
}

// Walks through the incomes window: title, tabs, choosers with accepted and refused texts, and
// finally closing. The steps share one window, so every list dropped by a refusal is hidden again
// before the next step.
TEST_F(EntryListTest, WindowViewsChoosersAndWaysOut)
{
    addFixtureEntries();
    frmBillEdit* f = open(billB, false);
    EXPECT_EQ(f->windowTitle(), u"Edycja dochodów uchwały nr 12/2005, z dnia: 2005-03-30");
    EXPECT_TRUE(f->parentWidget()->isMaximized());
    ASSERT_EQ(f->tbTab->count(), 4);
    EXPECT_EQ(f->tbTab->tabText(0), u"Układ wg klasyfikacji");
    EXPECT_EQ(f->tbTab->tabText(3), u"Harmonogram");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f->tbTab->isTabEnabled(i));
    EXPECT_TRUE(f->tbTab->isTabEnabled(3));
    f->tbTab_Click();
    EXPECT_EQ(f->helpContext(), 900);
    // The designed widths are given in twips, and 15 of them make one pixel at 96 dpi, so 11600
    // becomes 773 pixels.
    EXPECT_EQ(f->lstEntries->width(), 11600 / 15);
    // "Opis" is the list's free-text column: at least its designed width, and what the other
    // columns leave of the list.
    EXPECT_GE(f->lstEntries->columnWidth(ColDesc), 5300 / 15);
    EXPECT_TRUE(f->nextAfterParagraph == static_cast<QWidget*>(f->txtSufix) && f->txtSufix->isEnabled());

    // Choosers: the lists, seven empty rozdział rows until a dział is accepted, the refill.
    EXPECT_EQ(f->cboParagraphs->rowCount(), 1);  // the incomes paragraf
    EXPECT_EQ(f->cboFunctions->rowCount(), 33);
    EXPECT_EQ(f->cboSubFunctions->rowCount(), 7);
    f->cboSubFunctions->setText(QStringLiteral("60016"));
    f->cboSubFunctions_LostFocus();
    EXPECT_EQ(ui.lastText(), frmBillEdit::BadSubFunction);
    f->cboFunctions->setText(QStringLiteral("999"));
    f->cboFunctions_LostFocus();
    EXPECT_EQ(ui.lastText(), frmBillEdit::BadFunction);
    // A refused symbol drops the list so that a valid one can be picked. It does not refill the
    // rozdziały, which still show their seven empty rows.
    EXPECT_TRUE(f->cboFunctions->isDroppedDown());
    f->cboFunctions->list()->hide();
    EXPECT_EQ(f->cboSubFunctions->rowCount(), 7);
    f->cboFunctions->setText(QStringLiteral("600"));
    f->cboFunctions_LostFocus();
    ASSERT_EQ(f->cboSubFunctions->rowCount(), 2);
    // Rows of the chooser count from 1. Cell 1 holds the symbol and cell 3 the id in the database,
    // here as text.
    EXPECT_EQ(f->cboSubFunctions->cell(1, 1), u"60016");
    EXPECT_EQ(f->cboSubFunctions->cell(2, 3), QString::number(s60017));
    ui.messages.clear();
    f->cboSubFunctions_LostFocus();
    EXPECT_TRUE(ui.messages.empty());
    f->cboParagraphs->setText(QStringLiteral("401"));  // an outlay paragraf in the incomes window
    f->cboParagraphs_LostFocus();
    EXPECT_EQ(ui.lastText(), frmBillEdit::BadParagraph);
    f->cboParagraphs->list()->hide();
    ui.messages.clear();
    // An empty chooser is not an error when left; the missing choice is reported only on
    // confirmation.
    f->cboFunctions->setText(QString());
    f->cboFunctions_LostFocus();
    EXPECT_TRUE(ui.messages.empty());
    QTest::keyClick(f->cboFunctions->editor(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(f->cboFunctions->isDroppedDown());
    f->cboFunctions->list()->hide();
    // Alt+Down opens the list, but with Shift added it must not, so the modifiers have to match
    // exactly.
    QTest::keyClick(f->cboFunctions->editor(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(f->cboFunctions->isDroppedDown());

    // Both ways out, and a second showForm.
    frmBillEdit* g = open(billA, true, QStringLiteral("5/2005"), JetDate::fromDate(QDate(2005, 1, 10)));
    // Closed windows are deleted through deferred deletion, which waits for the event loop. No
    // loop runs in the test, so the events are sent by hand; without this the old window would
    // still exist when the instance and the subwindows are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBillEdit::instance(mdi), g);
    EXPECT_EQ(g->windowTitle(), u"Edycja wydatków uchwały nr 5/2005, z dnia: 2005-01-10");
    EXPECT_EQ(amount(g, TotalKey), u"1 000,00");
    EXPECT_EQ(mdi->subWindowList().size(), 1);
    g->c_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBillEdit::instance(mdi), nullptr);
    EXPECT_TRUE(shownBills.empty());
    g = openB();
    g->cmdBackToBills_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBillEdit::instance(mdi), nullptr);
    // The command back to the resolutions asks for the list of the budget, so the recorded value
    // is the budget's id and not that of the resolution.
    EXPECT_EQ(shownBills, std::vector<std::int32_t>{budget});
}

// Goes through the panel with the keyboard alone, from the dział to the button, and then checks
// where the focus lands after a refusal.
TEST_F(EntryListTest, FocusChainWithEnter)
{
    frmBillEdit* f = openB();
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    // The application has no focus widget until one of its windows is active, so without this wait
    // the focus checks below would compare with null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    f->cboFunctions->setFocus();
    f->cboFunctions->setText(QStringLiteral("600"));
    QTest::keyClick(f->cboFunctions->editor(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->cboSubFunctions->editor()));
    // Enter counts as leaving the chooser: the dział is accepted and the rozdziały are already
    // refilled when the focus arrives there.
    EXPECT_EQ(f->cboSubFunctions->rowCount(), 2);
    f->cboSubFunctions->setText(QStringLiteral("60016"));
    QTest::keyClick(f->cboSubFunctions->editor(), Qt::Key_Return);
    f->cboParagraphs->setText(QStringLiteral("401"));
    QTest::keyClick(f->cboParagraphs->editor(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->txtSufix));
    QTest::keyClick(f->txtSufix, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->values[0]->own()));
    QTest::keyClicks(f->values[0]->own(), QStringLiteral("1234,5"));
    // The total follows every keystroke, while the box itself is formatted only when it is left:
    // 1234,5 stays as typed until Enter turns it into 1 234,50.
    EXPECT_EQ(f->values[0]->total()->text(), u"1 234,50");
    EXPECT_EQ(f->values[0]->own()->palette().color(QPalette::Base), QColor(202, 224, 251));
    QTest::keyClick(f->values[0]->own(), Qt::Key_Return);
    EXPECT_EQ(f->values[0]->own()->text(), u"1 234,50");
    EXPECT_NE(f->values[0]->own()->palette().color(QPalette::Base), QColor(202, 224, 251));
    QTest::keyClick(f->values[0]->del(), Qt::Key_Return);
    QTest::keyClick(f->values[0]->agr(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->cmdAdd));
    // The last Enter presses "&OK", which has the focus now.
    QTest::keyClick(f->cmdAdd, Qt::Key_Return);
    EXPECT_EQ(amount(f, QStringLiteral("P600164010")), u"1 234,50");
    // After a confirmation the focus returns to the paragraf, as the dział and rozdział are kept
    // for the next entry.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->cboParagraphs->editor()));
    // The rejected paragraf keeps the focus in its chooser.
    f->cboParagraphs->setText(QStringLiteral("075"));
    QTest::keyClick(f->cboParagraphs->editor(), Qt::Key_Return);
    EXPECT_EQ(ui.lastText(), frmBillEdit::BadParagraph);
    // The focus goes to the dropped list and not to the text, so that the arrow keys can pick a
    // valid paragraf at once.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->cboParagraphs->list()));
    f->cboParagraphs->list()->hide();
    f->cboParagraphs->setText(QStringLiteral("401"));
    f->txtSufix->setText(QStringLiteral("x"));
    f->cmdAdd->click();
    EXPECT_EQ(ui.lastText(), frmBillEdit::SufixMessage);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->txtSufix));
    f->cboParagraphs->setText(QString());

    // Two refused texts side by side: one message, and the focus stays with the first.
    f->cboFunctions->setFocus();
    f->cboFunctions->setText(QStringLiteral("999"));
    f->cboSubFunctions->setText(QStringLiteral("99999"));
    ui.messages.clear();
    QTest::keyClick(f->cboFunctions->editor(), Qt::Key_Return);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, frmBillEdit::BadFunction);
    EXPECT_TRUE(f->cboFunctions->isDroppedDown());
    mainWindow.hide();
}

// Tests the boxes and their panel without a database or window. One panel has no cap, like the
// entry panel, and the other gets one, like the breakdown panels.
TEST(AmountBoxTest, FormatsLimitsAndCaps)
{
    ui::ScriptedService ui;
    // Routes the messages of the boxes to the scripted service while this object lives, so that no
    // real dialog blocks the test.
    ui::ScopedService scoped(ui);
    QWidget parent;
    QPushButton ok;
    AmountPanel entry(&parent, 0, &ok);
    AmountPanel tasks(&parent, 1, &ok);

    // Typing stops at 15 characters; a text the program writes stays whole.
    QTest::keyClicks(entry.own(), QStringLiteral("12345678901234567890"));
    EXPECT_EQ(entry.own()->text().size(), AmountBox::TypedLimit);
    // Amounts are counted in ten-thousandths, so -12345678905000 is -1 234 567 890,50. Its text
    // has 17 characters, which is why the typing limit must not apply to values set by the
    // program.
    entry.own()->setAmount(Currency::fromUnits(-12345678905000));
    EXPECT_EQ(entry.own()->text(), u"-1 234 567 890,50");
    entry.own()->setText(QStringLiteral("abc"));
    entry.own()->leave();
    EXPECT_EQ(entry.own()->text(), u"0,00");
    // The box shows what it read; a text beyond the range stays for the window to refuse.
    const std::pair<const char*, const char*> shown[] = {
        {"-1234,5", "-1 234,50"},
        {"1.250,50", "1 250,50"},
        {"1.000.000,00", "1 000 000,00"},
        {"1.25", "1,25"},
    };
    for (const auto& [typed, text] : shown) {
        entry.own()->setText(QString::fromLatin1(typed));
        entry.own()->leave();
        EXPECT_EQ(entry.own()->text(), QString::fromUtf8(text)) << typed;
    }
    entry.own()->setText(QStringLiteral("922.337.203.685.478,00"));
    // A number too large is told apart from one that cannot be read: abc becomes 0,00, while this
    // gives no value at all. The box shows no message of its own here.
    EXPECT_EQ(entry.own()->amount(), std::nullopt);
    EXPECT_TRUE(ui.messages.empty());

    // The event is sent directly, so the highlight can be checked without an active window.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(entry.del(), &in);
    EXPECT_EQ(entry.del()->palette().color(QPalette::Base), QColor(202, 224, 251));

    Currency remainder[3] = {Currency::fromZloty(100), Currency::fromZloty(-50), Currency()};
    Currency row[3] = {Currency::fromZloty(30), Currency(), Currency()};
    // The cap is computed when a box is left, from the amount of the same index in both arrays:
    // 130,00, -50,00 and 0,00. The arrays are captured by reference and have to outlive the calls
    // below.
    tasks.cap = [&](int k) { return remainder[k] + row[k]; };
    struct Case {
        int k;
        const char* typed;
        const char* shown;
        const char* message;  // "" none
    };
    // The sign of the cap decides the direction of the limit. For 130,00 a larger amount is cut;
    // for -50,00 an amount further below zero is cut, so -80 becomes -50,00 while -30 and even
    // 1000 pass. A zero cap cuts positive amounts like a positive one. The message differs as
    // well: it speaks of raising the paragraf, or of changing it when the cap is negative.
    const Case cases[] = {
        {0, "150", "130,00", "Wprowadzona wartość nie może przekroczyć:130,00\r\n"
                             "Aby wprowadzić wyższą wartość musisz najpierw podwyższyć wartość w paragrafie."},
        {0, "130", "130,00", ""},
        {1, "-80", "-50,00", "Wprowadzona wartość nie może przekroczyć:-50,00\r\n"
                             "Aby wprowadzić wyższą wartość musisz najpierw zmienić wartość w paragrafie."},
        {1, "-30", "-30,00", ""},
        {1, "1000", "1 000,00", ""},
        {2, "0,01", "0,00", "Wprowadzona wartość nie może przekroczyć:0,00\r\n"
                            "Aby wprowadzić wyższą wartość musisz najpierw podwyższyć wartość w paragrafie."},
    };
    // The messages are cleared for each case, so the empty expected text means that this very
    // amount caused no message.
    for (const Case& c : cases) {
        ui.messages.clear();
        tasks.box(c.k)->setText(QString::fromLatin1(c.typed));
        tasks.box(c.k)->leave();
        EXPECT_EQ(tasks.box(c.k)->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.typed;
    }
}

}  // namespace

namespace {

// From the resolution list's command to the editor and back, as the main window wires them.
TEST_F(EntryListTest, FromTheResolutionListAndBack)
{
    addFixtureEntries();
    updateBudArr(app, budget);
    // Here the callbacks open the real windows, where other tests only record the call, so each
    // window has to give way to the other.
    app.windows.showBills = [this](std::int32_t id) { frmBills::showForm(app, mdi, id); };
    app.windows.showBillEdit = [this](std::int32_t id, JetDate date, bool outlays, const QString& number) {
        frmBillEdit::showForm(app, mdi, id, date, outlays, number);
    };
    frmBills* bills = frmBills::showForm(app, mdi, budget);
    QTreeWidgetItem* row = bills->rowByKey(BillList::keyFor(billB));
    ASSERT_NE(row, nullptr);
    bills->lstBills->clearSelection();
    row->setSelected(true);
    bills->runMenu(QStringLiteral("outlays"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmBillEdit* f = frmBillEdit::instance(mdi);
    ASSERT_NE(f, nullptr);
    // Opening the editor closes the list, so the pointer `bills` must not be used again until it
    // is fetched anew below.
    EXPECT_EQ(frmBills::instance(mdi), nullptr);
    EXPECT_EQ(f->windowTitle(), u"Edycja wydatków uchwały nr 12/2005, z dnia: 2005-03-30");
    EXPECT_EQ(amount(f, TotalKey), u"-40,00");

    f->cmdBackToBills_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBillEdit::instance(mdi), nullptr);
    bills = frmBills::instance(mdi);
    ASSERT_NE(bills, nullptr);
    // The way back passes only the budget's id, yet the reopened list has to select the resolution
    // that was being edited.
    EXPECT_EQ(frmBills::keyOf(bills->selectedRow()), BillList::keyFor(billB));
}

}  // namespace
