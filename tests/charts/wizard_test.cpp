/*
 * Drives the chart wizard and its data source dialog as a user would, against rows each test
 * inserts for itself. Tests step through the pages, fill the lists and add, edit or delete
 * sources, then compare the visible lists with the wizard's dataSources records. Questions are
 * answered from a prepared queue. A modal dialog blocks its caller, so its handler is registered
 * with whenModal before the call that opens it. Records and list rows are numbered differently,
 * since one record exists before any source is added.
 */
#include "ChartsFixture.h"

#include "charts/GraphQueries.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class GraphWizard : public ChartsFixture {};

// One run from a freshly opened wizard: the clicks to make and the state they must end in.
struct NavigationCase {
    const char* clicks;  // N next, P back
    int position;
    const char* nextCaption;
    bool backEnabled;
};

// The bold, gold label is the current position's; every other label is white and plain.
void expectLabels(frmGraphWizard* w, int position)
{
    // Starts at 1, so at position 0 all the labels looked at must be plain and white.
    for (int p = 1; p < frmGraphWizard::PageCount; ++p) {
        QLabel* label = w->stepLabels[size_t(p)];
        EXPECT_EQ(label->font().bold(), p == position) << "label " << p;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), p == position ? QColor(247, 215, 85) : QColor(Qt::white))
            << "label " << p;
    }
}

TEST_F(GraphWizard, StepsThroughItsPagesOneAtATime)
{
    // The caption depends on the way taken and not just on the position. "N" and "NNP" both end at
    // position 1, but after a step back the text has lost its ampersand.
    const NavigationCase cases[] = {
        {"", 0, "&Dalej >>", false},
        {"N", 1, "&Dalej >>", true},
        {"NNNNNN", 6, "Zakończ", true},
        {"NNNNNNN", 6, "Zakończ", true},  // a further click on "Zakończ" does nothing
        {"NNNNNNP", 5, "Dalej >>", true},
        {"NNNNNNPPPPP", 1, "Dalej >>", true},
        {"NNP", 1, "Dalej >>", true},
        {"NP", 0, "Dalej >>", false},
    };
    for (const NavigationCase& c : cases) {
        // A new wizard for each case, because earlier clicks would change both the position and
        // the caption.
        auto w = openWizard();
        // Child widgets report isVisible only once their window is shown, and the page count below
        // relies on that.
        w->show();
        for (const char* k = c.clicks; *k; ++k)
            QTest::mouseClick(*k == 'N' ? w->cmdNext : w->cmdPrev, Qt::LeftButton);
        SCOPED_TRACE(c.clicks);
        EXPECT_EQ(w->currentStep, c.position);
        EXPECT_EQ(w->cmdNext->text(), QString::fromUtf8(c.nextCaption));
        EXPECT_EQ(w->cmdPrev->isEnabled(), c.backEnabled);
        expectLabels(w.get(), c.position);
        int visible = 0;
        for (QWidget* page : w->pages)
            visible += page->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, 1);
        // The page is looked up through wizardSteps, so a step's position must not be used
        // directly as an index into pages.
        EXPECT_TRUE(w->pages[size_t(w->wizardSteps[size_t(c.position)])]->isVisible());
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(GraphWizard, TreeAndParagraphsStandUnderTheLabelsThatNameThem)
{
    auto w = openWizard();
    w->show();
    // Three steps from position 0 reach position 3, whose label and page have to agree; one more
    // step does the same for the paragraphs.
    for (int i = 0; i < 3; ++i)
        w->cmdNext_Click();
    EXPECT_EQ(w->stepLabels[3]->text(), QStringLiteral("Wybór działów"));
    EXPECT_TRUE(w->trvSubFun->isVisibleTo(w.get()));
    w->cmdNext_Click();
    EXPECT_EQ(w->stepLabels[4]->text(), QStringLiteral("Wybór paragrafów"));
    EXPECT_TRUE(w->lstParagraphs->isVisibleTo(w.get()));
    EXPECT_FALSE(w->trvSubFun->isVisibleTo(w.get()));
}

TEST_F(GraphWizard, CancelAsksAndTheCloseBoxDoesNot)
{
    auto w = openWizard();
    w->show();
    // Answers are used in order: No keeps the wizard open on the first cancel, Yes closes it on
    // the second.
    messages.answers = {ui::Answer::No, ui::Answer::Yes};
    w->cmdCancel_Click();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Czy zakończyć działanie kreatora?"));
    EXPECT_EQ(messages.messages.back().buttons, ui::Buttons::YesNo);
    w->cmdCancel_Click();
    EXPECT_FALSE(w->isVisible());

    auto other = openWizard();
    other->show();
    other->close();
    // Still the two questions from the cancel button, so close() asked nothing.
    EXPECT_EQ(messages.messages.size(), 2u);
}

TEST_F(GraphWizard, FillsTheTreeOfDzialyWithTheirRozdzialy)
{
    const auto admin = addFunction(QStringLiteral("750"), QStringLiteral("Administracja publiczna"));
    // Disabled, like 75023 below, and still expected in the tree: the flag does not hide a dział
    // or a rozdział.
    const auto education = addFunction(QStringLiteral("801"), QStringLiteral("Oświata i wychowanie"), true);
    addFunction(QStringLiteral("600"), QStringLiteral("Transport i łączność"));  // no rozdziały: not shown
    // Inserted out of symbol order on purpose of the check: the tree has to sort 750 before 801
    // and 75011 before 75023 by itself.
    addSubFunction(education, QStringLiteral("80101"), QStringLiteral("Szkoły podstawowe"));
    addSubFunction(admin, QStringLiteral("75023"), QStringLiteral("Urzędy gmin"), true);
    addSubFunction(admin, QStringLiteral("75011"), QStringLiteral("Urzędy wojewódzkie"));

    auto w = openWizard();
    ASSERT_EQ(w->trvSubFun->topLevelItemCount(), 2);
    QTreeWidgetItem* first = w->trvSubFun->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("750 - Administracja publiczna"));
    // The item's key is a letter and the symbol, F for a dział and S for a rozdział. Paragraphs
    // differ: their key carries the database id.
    EXPECT_EQ(first->data(0, Qt::UserRole).toString(), QStringLiteral("F750"));
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->child(0)->text(0), QStringLiteral("75011 - Urzędy wojewódzkie"));
    EXPECT_EQ(first->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("S75011"));
    EXPECT_EQ(first->child(1)->text(0), QStringLiteral("75023 - Urzędy gmin"));
    EXPECT_EQ(w->trvSubFun->topLevelItem(1)->text(0), QStringLiteral("801 - Oświata i wychowanie"));
}

TEST_F(GraphWizard, ASideFillsTheParagraphsInSymbolOrderEachTime)
{
    const auto p1 = addParagraph(QStringLiteral("097"), QStringLiteral("Różne dochody"), false);
    // Disabled but still listed, and added after 097 so that the order in the list cannot come
    // from the order of insertion.
    addParagraph(QStringLiteral("001"), QStringLiteral("Podatek rolny"), false, true);
    addParagraph(QStringLiteral("430"), QStringLiteral("Zakup usług"), true);

    auto w = openWizard();
    // Opening does not fill this list; a side has to be clicked first.
    EXPECT_EQ(w->lstParagraphs->topLevelItemCount(), 0);
    w->opt[0]->click();
    EXPECT_EQ(column(w->lstParagraphs, 0), (QStringList{QStringLiteral("001"), QStringLiteral("097")}));
    EXPECT_EQ(column(w->lstParagraphs, 1).last(), QStringLiteral("Różne dochody"));
    // P and the row's id, not its symbol.
    EXPECT_EQ(w->lstParagraphs->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("P%1").arg(p1));

    // Added while the wizard is open, so it can appear only if the click runs the query again. The
    // count going from 2 to 3, not to 5, shows the old rows were cleared.
    addParagraph(QStringLiteral("050"), QStringLiteral("Wpływy"), false);
    w->opt[0]->click();  // the chosen option again fills the list again
    EXPECT_EQ(w->lstParagraphs->topLevelItemCount(), 3);
    w->opt[1]->click();
    // The second option takes the paragraphs marked as outlays, the first one those that are not.
    EXPECT_EQ(column(w->lstParagraphs, 0), QStringList{QStringLiteral("430")});
}

TEST_F(GraphWizard, AddEditAndDeleteSources)
{
    auto w = openWizard();
    // Index 0 is taken from the start, so the first source added is record 1.
    EXPECT_EQ(w->dataSources.size(), 1u);
    // The ids come as one string separated by semicolons, and the last argument tells a new source
    // from an edited one.
    w->AddDataSource(QStringLiteral("plan"), true, QStringLiteral("4;7"), JetDate::fromDate(QDate(2005, 6, 30)), true);
    w->AddDataSource(QStringLiteral("wyk"), false, QString(), JetDate::fromDate(QDate(2005, 6, 30)), true);
    EXPECT_EQ(column(w->lstSources, 0), (QStringList{QStringLiteral("plan"), QStringLiteral("wyk")}));
    EXPECT_EQ(column(w->lstSources, 1), (QStringList{QStringLiteral("Plan"), QStringLiteral("Wykonanie")}));
    ASSERT_EQ(w->dataSources.size(), 3u);
    EXPECT_EQ(w->dataSources[1].billIds, (QStringList{QStringLiteral("4"), QStringLiteral("7")}));
    // An empty string has to give no ids at all, not a list holding one empty id.
    EXPECT_TRUE(w->dataSources[2].billIds.isEmpty());

    // Edit turns a plan into an execution source and back.
    for (bool plan : {false, true}) {
        selectSource(w.get(), QStringLiteral("plan"));
        // The dialog is only rejected here. cmdEdit_Click is called for what it leaves behind:
        // editIndex and strBills for the selected source.
        whenModal<frmAddDataSource>([](frmAddDataSource* d) { d->reject(); });
        w->cmdEdit_Click();
        EXPECT_EQ(w->editIndex, 1);
        EXPECT_EQ(w->strBills, QStringLiteral("4;7"));
        // With false as the last argument the record at editIndex is rewritten in place, and no
        // row or record is added.
        w->AddDataSource(QStringLiteral("plan"), plan, QStringLiteral("4;7"), JetDate(), false);
        EXPECT_EQ(w->lstSources->topLevelItem(0)->text(1), plan ? QStringLiteral("Plan") : QStringLiteral("Wykonanie"));
        EXPECT_EQ(w->dataSources[1].isPlan, plan);
    }

    // Nothing selected: edit and delete do nothing and ask nothing.
    w->lstSources->clearSelection();
    w->cmdEdit_Click();
    w->cmdDelete_Click();
    EXPECT_TRUE(messages.messages.empty());

    // Delete: No keeps it, Yes blanks the record in place; the same name can come again.
    selectSource(w.get(), QStringLiteral("wyk"));
    messages.answers = {ui::Answer::No, ui::Answer::Yes};
    w->cmdDelete_Click();
    EXPECT_EQ(w->lstSources->topLevelItemCount(), 2);
    w->cmdDelete_Click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Czy chcesz usunąć to źródło?"));
    EXPECT_EQ(column(w->lstSources, 0), QStringList{QStringLiteral("plan")});
    // The list loses its row but the record keeps its slot, so the indexes of later records do not
    // shift.
    ASSERT_EQ(w->dataSources.size(), 3u);
    EXPECT_TRUE(w->dataSources[2].name.isEmpty());
    EXPECT_FALSE(w->dataSources[2].isPlan);
    w->AddDataSource(QStringLiteral("wyk"), true, QString(), JetDate(), true);
    EXPECT_EQ(column(w->lstSources, 0), (QStringList{QStringLiteral("plan"), QStringLiteral("wyk")}));
    // The name is free again, but the source gets a new fourth record instead of the blanked one.
    // Two rows now stand against four records, so a row number is no guide to a record.
    EXPECT_EQ(w->dataSources.size(), 4u);
}

TEST_F(GraphWizard, TheDialogGetsTheSourceBeingEditedAndAddStartsEmpty)
{
    const auto budget = addBudget(QStringLiteral("Budżet 2005"), 2005);
    const auto bill = addResolution(budget, QStringLiteral("I/1/05"), QDate(2005, 1, 10));
    auto w = openWizard();
    // An execution source that still carries a resolution id, to show that the tick is restored
    // even though the lists are disabled.
    w->AddDataSource(QStringLiteral("wyk"), false, QString::number(bill), JetDate::fromDate(QDate(2005, 3, 31)), true);

    QStringList ticked;
    QString name;
    // Starts as true so that the check for false also proves the handler ran.
    bool listsEnabled = true;
    QDate date;
    selectSource(w.get(), QStringLiteral("wyk"));
    // The values are copied out while the dialog is open, since it cannot be relied on after the
    // call returns; reject() is what lets cmdEdit_Click go on.
    whenModal<frmAddDataSource>([&](frmAddDataSource* d) {
        ticked = tickedNumbers(d);
        name = d->txtSrouceName->text();
        listsEnabled = d->lstBills->isEnabled();
        date = d->dtpToDate->date();
        d->reject();
    });
    w->cmdEdit_Click();
    EXPECT_EQ(ticked, QStringList{QStringLiteral("I/1/05")});
    EXPECT_EQ(name, QStringLiteral("wyk"));
    EXPECT_FALSE(listsEnabled);
    EXPECT_EQ(date, QDate(2005, 3, 31));

    whenModal<frmAddDataSource>([&](frmAddDataSource* d) {
        ticked = tickedNumbers(d);
        name = d->txtSrouceName->text();
        d->reject();
    });
    // The edit just before filled the name and the ids, so adding has to clear them or the new
    // source would inherit them.
    w->cmdAdd_Click();
    EXPECT_TRUE(w->strBills.isEmpty());
    EXPECT_TRUE(ticked.isEmpty());
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(w->lstSources->topLevelItemCount(), 1);  // cancelled: nothing added
}

TEST_F(GraphWizard, DialogKeepsTicksAcrossBudgetsAndMarksUntickedOnes)
{
    const auto b1 = addBudget(QStringLiteral("Budżet 2005"), 2005);
    const auto b2 = addBudget(QStringLiteral("Budżet 2006"), 2006);
    // The later date is inserted first, so the expected list shows sorting by date and not by id.
    const auto later = addResolution(b1, QStringLiteral("II/2/05"), QDate(2005, 5, 10));
    const auto earlier = addResolution(b1, QStringLiteral("I/1/05"), QDate(2005, 1, 10));
    const auto other = addResolution(b2, QStringLiteral("I/1/06"), QDate(2006, 1, 12));

    auto w = openWizard();
    frmAddDataSource d(app, *w);
    d.Form_Load();
    EXPECT_EQ(column(d.lstBudgets, 0), (QStringList{QStringLiteral("Budżet 2005"), QStringLiteral("Budżet 2006")}));
    EXPECT_EQ(column(d.lstBudgets, 1), (QStringList{QStringLiteral("2005"), QStringLiteral("2006")}));
    EXPECT_TRUE(d.lstBudgets->topLevelItem(0)->isSelected());
    EXPECT_EQ(column(d.lstBills, 0), (QStringList{QStringLiteral("I/1/05"), QStringLiteral("II/2/05")}));
    EXPECT_EQ(column(d.lstBills, 1), (QStringList{QStringLiteral("2005-01-10"), QStringLiteral("2005-05-10")}));

    tick(&d, QStringLiteral("II/2/05"), true);
    // Choosing a budget refills the resolution list, so the tick has to survive outside the rows
    // and be put back on return.
    chooseBudget(&d, 1);
    tick(&d, QStringLiteral("I/1/06"), true);
    chooseBudget(&d, 0);
    EXPECT_EQ(tickedNumbers(&d), QStringList{QStringLiteral("II/2/05")});
    chooseBudget(&d, 1);
    EXPECT_EQ(tickedNumbers(&d), QStringList{QStringLiteral("I/1/06")});

    chooseBudget(&d, 0);
    tick(&d, QStringLiteral("I/1/05"), true);
    tick(&d, QStringLiteral("I/1/05"), false);
    const QString afterUntick = d.checkedBills.join(u';');
    tick(&d, QStringLiteral("I/1/05"), true);
    // A tick appends the id and an untick overwrites it with -1 in its place. Ticking II/2/05,
    // I/1/06 and I/1/05 and then unticking the last gives later;other;-1.
    EXPECT_EQ(afterUntick, QStringLiteral("%1;%2;-1").arg(later).arg(other));
    // Ticking again appends once more and leaves the -1 standing, so readers of the list must
    // expect -1 among the ids.
    EXPECT_EQ(d.checkedBills.join(u';'), QStringLiteral("%1;%2;-1;%3").arg(later).arg(other).arg(earlier));

    d.txtSrouceName->setText(QStringLiteral("dwa"));
    d.cmdOK_Click();
    ASSERT_EQ(w->dataSources.size(), 2u);
    // OK hands the list over as it is, with the -1 still in it.
    EXPECT_EQ(w->dataSources[1].billIds.join(u';'), QStringLiteral("%1;%2;-1;%3").arg(later).arg(other).arg(earlier));
    EXPECT_TRUE(w->dataSources[1].isPlan);
}

TEST_F(GraphWizard, DialogRefusesAnEmptyOrTakenNameAndStaysAsLeft)
{
    auto w = openWizard();
    w->AddDataSource(QStringLiteral("Plan"), true, QString(), JetDate(), true);
    w->AddDataSource(QStringLiteral("Inny"), true, QString(), JetDate(), true);

    struct Case {
        const char* name;
        bool lNew;
        const char* initName;
        const char* message;  // "" accepted
    };
    const Case cases[] = {
        {"", true, "", "Proszę uzupełnić nazwę źródła danych"},
        {"Plan", true, "", "Wybrana nazwa już istnieje. Podaj inną nazwę"},
        {"plan", true, "", ""},              // differs only in case: passes
        {"Inny", false, "Plan", "Wybrana nazwa już istnieje. Podaj inną nazwę"},
        {"Plan", false, "Plan", ""},         // an edit keeps its own name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, so an accepted name can be told by an empty list
        // only if it is cleared first.
        messages.messages.clear();
        selectSource(w.get(), QStringLiteral("Plan"));
        // Stands in for cmdEdit_Click, which is not called here: record 1 is "Plan".
        w->editIndex = 1;
        // Taken anew for each case, because the accepted "plan" adds a record that the following
        // cases then start with.
        const size_t before = w->dataSources.size();
        frmAddDataSource d(app, *w);
        d.lNew = c.lNew;
        d.initStrName = QString::fromUtf8(c.initName);
        d.Form_Load();
        d.txtSrouceName->setText(QString::fromUtf8(c.name));
        d.show();
        d.cmdOK_Click();
        if (*c.message) {
            EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.txtSrouceName->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(w->dataSources.size(), before);
        } else {
            EXPECT_TRUE(messages.messages.empty());
            EXPECT_FALSE(d.isVisible());
            // A new source adds one record; an accepted edit adds none.
            EXPECT_EQ(w->dataSources.size(), before + (c.lNew ? 1 : 0));
        }
    }
}

TEST_F(GraphWizard, DialogWithNoBudgetStillTakesAnExecutionSource)
{
    // Removes the budgets before the dialog loads, so it has no row to select and no resolutions
    // to list.
    data().execute(QStringLiteral("delete from budgets"));
    auto w = openWizard();
    frmAddDataSource d(app, *w);
    d.Form_Load();
    EXPECT_EQ(d.lstBudgets->topLevelItemCount(), 0);
    EXPECT_EQ(d.lstBills->topLevelItemCount(), 0);
    // An execution source is described by its date, so both lists go grey while the date stays
    // open.
    d.opt[1]->click();
    EXPECT_FALSE(d.lstBudgets->isEnabled());
    EXPECT_FALSE(d.lstBills->isEnabled());
    EXPECT_TRUE(d.dtpToDate->isEnabled());
    d.dtpToDate->setDate(QDate(2006, 12, 31));
    d.txtSrouceName->setText(QStringLiteral("wykonanie"));
    d.cmdOK_Click();
    ASSERT_EQ(w->dataSources.size(), 2u);
    EXPECT_FALSE(w->dataSources[1].isPlan);
    EXPECT_EQ(w->dataSources[1].toDate.toDate(), QDate(2006, 12, 31));
    // Loading and accepting with empty lists must not raise an error on the way.
    EXPECT_TRUE(errors.empty());
}

TEST_F(GraphWizard, AFailingParagraphQueryGoesToTheErrorDialog)
{
    // Dropped before the wizard opens, so the query behind the option fails when it runs.
    data().execute(QStringLiteral("drop table paragraphs"));
    auto w = openWizard();
    w->opt[1]->click();
    // An assertion that stops the test, because back() on an empty list would be undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().procedure, QStringLiteral("Sub opt_Click"));
    EXPECT_EQ(w->lstParagraphs->topLevelItemCount(), 0);
}

}  // namespace
