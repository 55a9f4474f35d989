/*
 * Covers the resolution list from its pure parts up to the window: building keys and rows, reading
 * and summing the entries, the edit menu, removal, export and import. Menu words are run against
 * hooks in app.windows that only record their arguments, so the tests see which window would open
 * and whether the list was still loaded at that moment. Unloaded windows are deleted through
 * posted events, and no event loop runs between statements, so tests that unload the list send
 * those events themselves. Amounts are compared in exact units of 1/10000 zloty, while the cells
 * show two decimals.
 */
#include "BillsFixture.h"

#include "exports/BillFixture.h"

#include "library/OpenBudget.h"
#include "resolutions/BillRules.h"
#include "resolutions/frmBillPropert.h"
#include "widgets/frmFakeMenuForm.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using BillList::Row;

// The key is "B" followed by the number the stored text starts with. Leading blanks are skipped
// and reading stops at the first character that does not fit, so " 7abc" gives B7 and "40,5" gives
// B40. Text without a leading number gives B0.
TEST(BillListKeys, LastOpenBillIdGivesTheKeyOfItsLeadingNumber)
{
    const struct {
        const char* registry;
        const char* key;
    } cases[] = {{"", "B0"}, {"12", "B12"}, {" 7abc", "B7"}, {"abc", "B0"}, {"-3", "B-3"}, {"40,5", "B40"}};
    for (const auto& c : cases)
        EXPECT_EQ(BillList::keyFromLastOpenBillId(QString::fromUtf8(c.registry)), QString::fromUtf8(c.key))
            << c.registry;
    EXPECT_TRUE(BillList::isBillKey(QStringLiteral("B12")));
    // RRRR is the key of the totals row and the separator has an empty key. Neither may pass as a
    // resolution.
    EXPECT_FALSE(BillList::isBillKey(QStringLiteral("RRRR")));
    EXPECT_FALSE(BillList::isBillKey(QString()));
    EXPECT_EQ(BillList::billIdOf(QStringLiteral("B12")), 12);
}

TEST(BillListRows, TotalsFollowARemovalExactly)
{
    BillList::Bill a;
    a.id = 1;
    a.incomes = Currency::fromZloty(100);
    a.outlays = Currency::fromZloty(40);
    BillList::Bill b;
    b.id = 2;
    b.incomes = Currency::fromZloty(400);
    // This is 260 zloty and one ten-thousandth, an amount two decimals cannot show. It reveals any
    // step that calculates from the displayed text.
    b.outlays = Currency::fromUnits(2'600'001);
    const std::vector<Row> rows = BillList::buildRows({a, b});
    // Two resolutions give four rows, because the separator and the totals row follow them. The
    // totals are thus at index 3 here.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].incomes, Currency::fromZloty(500));
    EXPECT_EQ(rows[3].outlays, Currency::fromUnits(3'000'001));
    // Taking the first resolution off the totals leaves 500 - 100 = 400 zloty of incomes and
    // 3,000,001 - 400,000 = 2,600,001 units of outlays.
    const Row after = BillList::totalsWithout(rows[3], rows[0]);
    EXPECT_EQ(after.incomes, Currency::fromZloty(400));
    EXPECT_EQ(after.outlays, Currency::fromUnits(2'600'001));
    EXPECT_EQ(after.difference(), Currency::fromUnits(1'399'999));
    // The texts are rounded from the exact values: the difference of 1,399,999 units is 139.9999
    // zloty and appears as 140,00.
    EXPECT_EQ(after.texts, (QStringList{QStringLiteral("Razem po zmianach"), QString(), QString(), QString(),
                                        QStringLiteral("400,00"), QStringLiteral("260,00"), QStringLiteral("140,00")}));
}

// Adds a known set of resolutions and entries on request, so a test can also look at an empty
// budget by not calling addThree().
class BillListTest : public BillsFixture {
protected:
    // Three resolutions of the open budget and one of another budget.
    void addThree()
    {
        january = addResolution(budget, QStringLiteral("1/2004"), QDate(2004, 1, 10), 3);
        nine = addResolution(budget, QStringLiteral("9/2004"), QDate(2004, 2, 1), 1, QStringLiteral("zmiana planu"));
        ten = addResolution(budget, QStringLiteral("10/2004"), QDate(2004, 2, 1), 2);
        addEntry(january, false, zl(-100));
        // The incomes of this resolution are spread over several values and two entries: 1000 +
        // 200.50 + 0.0001 + 5 zloty, which makes 12,055,001 units. The sum has to take in all of
        // them.
        addEntry(nine, false, zl(1000), zl(200, 50), Currency::fromUnits(1), 1);
        addEntry(nine, false, zl(5), {}, {}, 2);
        addEntry(nine, true, zl(300));
        addEntry(ten, true, zl(250, 25));
        const std::int32_t other = addResolution(addBudget(QStringLiteral("Inny"), 2004), QStringLiteral("X"),
                                                 QDate(2004, 1, 1));
        // This amount belongs to another budget, and must not turn up in the sums of the open one.
        addEntry(other, false, zl(999));
    }

    std::int32_t january = 0, nine = 0, ten = 0;
};

// Two of the resolutions share a date, so their order depends on the number, and that is compared
// as text.
TEST_F(BillListTest, ResolutionsComeByDateThenNumberAsTextWithExactSums)
{
    addThree();
    const std::vector<BillList::Bill> bills = BillList::readBills(data(), budget);
    ASSERT_EQ(bills.size(), 3u);
    EXPECT_EQ(bills[0].id, january);
    EXPECT_EQ(bills[1].id, ten);  // "10/2004" sorts before "9/2004"
    EXPECT_EQ(bills[2].id, nine);
    EXPECT_EQ(bills[0].incomes, Currency::fromZloty(-100));
    // A resolution with entries on one side only has zero on the other side, not a missing value.
    EXPECT_EQ(bills[0].outlays, Currency());
    EXPECT_EQ(bills[2].incomes, Currency::fromUnits(12'055'001));
    EXPECT_EQ(bills[2].outlays, Currency::fromZloty(300));
    EXPECT_EQ(bills[1].incomes, Currency());
    EXPECT_EQ(bills[1].outlays, Currency::fromUnits(2'502'500));

    const std::vector<Row> rows = BillList::buildRows(bills);
    ASSERT_EQ(rows.size(), 5u);
    // Totals in units: -1,000,000 + 12,055,001 + 0 = 11,055,001 of incomes and 0 + 2,502,500 +
    // 3,000,000 = 5,502,500 of outlays.
    EXPECT_EQ(rows[4].incomes, Currency::fromUnits(11'055'001));
    EXPECT_EQ(rows[4].outlays, Currency::fromUnits(5'502'500));
    EXPECT_EQ(rows[4].difference(), Currency::fromUnits(5'552'501));
}

TEST_F(BillListTest, ListShowsTheRowsTheSeparatorAndTheTotals)
{
    addThree();
    frmBills* list = showList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Uchwały"));
    EXPECT_EQ(list->objectName(), QStringLiteral("frmBills"));
    QStringList headers;
    for (int c = 0; c < list->lstBills->columnCount(); ++c)
        headers << list->lstBills->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Numer"), QStringLiteral("Data"), QStringLiteral("Podjęta przez"),
                                    QStringLiteral("Uwagi"), QStringLiteral("Dochody"), QStringLiteral("Wydatki"),
                                    QStringLiteral("Różnica")}));
    // The separator has an empty key and the totals row has RRRR. Other tests use these two keys
    // to select the rows that are not resolutions.
    EXPECT_EQ(keys(list), (QStringList{key(january), key(ten), key(nine), QString(), QStringLiteral("RRRR")}));

    QTreeWidget* l = list->lstBills;
    EXPECT_EQ(rowTexts(l->topLevelItem(0)),
              (QStringList{QStringLiteral("1/2004"), QStringLiteral("2004-01-10"), QStringLiteral("Wójta/Burmistrza/Prezydenta"),
                           QString(), QStringLiteral("-100,00"), QStringLiteral("0,00"), QStringLiteral("-100,00")}));
    EXPECT_EQ(rowTexts(l->topLevelItem(1)),
              (QStringList{QStringLiteral("10/2004"), QStringLiteral("2004-02-01"), QStringLiteral("Zarząd"), QString(),
                           QStringLiteral("0,00"), QStringLiteral("250,25"), QStringLiteral("-250,25")}));
    // The exact income is 1205.5001 zloty. The odd unit is kept in the sums but disappears in the
    // two-decimal text.
    EXPECT_EQ(rowTexts(l->topLevelItem(2)),
              (QStringList{QStringLiteral("9/2004"), QStringLiteral("2004-02-01"), QStringLiteral("Radę"),
                           QStringLiteral("zmiana planu"), QStringLiteral("1 205,50"), QStringLiteral("300,00"),
                           QStringLiteral("905,50")}));
    EXPECT_EQ(rowTexts(l->topLevelItem(3)), QStringList(BillList::ColumnCount, QString()));
    EXPECT_EQ(rowTexts(l->topLevelItem(4)),
              (QStringList{QStringLiteral("Razem po zmianach"), QString(), QString(), QString(),
                           QStringLiteral("1 105,50"), QStringLiteral("550,25"), QStringLiteral("555,25")}));

    for (int c : {BillList::ColIncomes, BillList::ColOutlays})
        EXPECT_EQ(l->topLevelItem(2)->textAlignment(c) & Qt::AlignRight, Qt::AlignRight) << c;
    // The notes are text, read from the left.
    for (int c : {BillList::ColMemo, BillList::ColDifference})
        EXPECT_EQ(l->topLevelItem(2)->textAlignment(c) & Qt::AlignRight, 0) << c;
    EXPECT_TRUE(list->cmdEdit->isEnabled());
    EXPECT_TRUE(errors.empty());
}

// Without resolutions the separator and the totals row still appear, with zeros instead of blank
// amounts, and the buttons do not depend on there being something to edit.
TEST_F(BillListTest, EmptyBudgetShowsZeroTotalsAndKeepsEditEnabled)
{
    frmBills* list = showList();
    EXPECT_EQ(keys(list), (QStringList{QString(), QStringLiteral("RRRR")}));
    // The first four columns hold text, so mid(4) leaves incomes, outlays and the difference.
    EXPECT_EQ(rowTexts(list->rowByKey(QStringLiteral("RRRR"))).mid(4),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")}));
    EXPECT_TRUE(list->cmdEdit->isEnabled());
    EXPECT_TRUE(list->cmdNew->isEnabled());
    EXPECT_TRUE(list->cmdClose->isEnabled());
}

TEST_F(BillListTest, SendToRioIsDisabledUntilItsWindowIsBuilt)
{
    frmBills* list = showList();
    EXPECT_FALSE(list->cmdSendToRio->isEnabled());
    for (QPushButton* b : {list->cmdRemove, list->cmdExport, list->cmdImport, list->cmdBestia})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // An empty function is enough, since the button only depends on the hook being set. The state
    // is worked out again when the list is filled, hence the fillList call before the second
    // check.
    app.windows.showSendToRio = [](QWidget*) {};
    list->fillList(budget);
    EXPECT_TRUE(list->cmdSendToRio->isEnabled());
}

// The remembered id is turned into a key and looked up among the rows. If no row has that key,
// nothing is selected rather than some nearby row.
TEST_F(BillListTest, RememberedResolutionIsSelectedOnlyWhenItIsListed)
{
    addThree();
    RegistryHelper().write(QStringLiteral("lastOpenBillId"), QString::number(nine));
    frmBills* list = showList();
    EXPECT_EQ(list->lastBillKey(), key(nine));
    ASSERT_NE(list->selectedRow(), nullptr);
    EXPECT_EQ(frmBills::keyOf(list->selectedRow()), key(nine));

    // This id exists in the database but belongs to another budget, so the list has no row for it.
    // The other two values, "abc" and the empty text, give the key B0.
    const std::int32_t elsewhere = addResolution(addBudget(QStringLiteral("B"), 2004), QStringLiteral("7"), QDate(2004, 3, 1));
    for (const QString& stored : {QString::number(elsewhere), QStringLiteral("abc"), QString()}) {
        RegistryHelper().write(QStringLiteral("lastOpenBillId"), stored);
        list->fillList(budget);
        EXPECT_EQ(list->selectedRow(), nullptr) << stored.toStdString();
    }
}

TEST_F(BillListTest, ShowFormRebuildsTheLoadedWindowInPlace)
{
    frmBills* first = showList();
    addResolution(budget, QStringLiteral("2/2004"), QDate(2004, 5, 5));
    frmBills* second = showList();
    // The second call has to reuse the loaded window and fill it again. The three rows expected
    // below are the new resolution, the separator and the totals.
    EXPECT_EQ(first, second);
    EXPECT_EQ(mdi->subWindowList().size(), 1);
    EXPECT_EQ(second->lstBills->topLevelItemCount(), 3);

    // The test sends no deferred deletes here, so instance() must stop reporting the window as
    // soon as unloadForm returns.
    frmBills::unloadForm(mdi);
    EXPECT_EQ(frmBills::instance(mdi), nullptr);
    frmBills* fresh = showList();
    EXPECT_NE(fresh, first);
}

// The main window's hook, as it installs it: opening a budget closes every child window
// and then shows the list, which must outlive the closed one.
TEST_F(BillListTest, OpeningABudgetEndsInItsList)
{
    upgrade();
    addThree();
    app.windows.showBills = [this](std::int32_t budId) { frmBills::showForm(app, mdi, budId); };
    // A QPointer turns null when its object is destroyed, so it can tell the closed window from
    // the one shown after it.
    const QPointer<frmBills> before = showList();
    openBudget(app, budget, 2004);
    // Deletes the windows that were closed with deleteLater. Had the hook reused the closing list,
    // this call would destroy it and the checks below would find none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
    frmBills* list = frmBills::instance(mdi);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->budgetId(), budget);
    EXPECT_EQ(list->lstBills->topLevelItemCount(), 5);
    // isVisibleTo asks whether the list would be visible if the main window were shown, so the
    // test does not need the main window on screen.
    EXPECT_TRUE(list->isVisibleTo(&mainWindow));
    EXPECT_TRUE(errors.empty());
}

// Replaces the window hooks with functions that note their arguments, so running a menu word
// leaves a record instead of opening an editor.
class RunMenuTest : public BillListTest {
protected:
    struct Call {
        QString window;
        std::int32_t id = 0;
        JetDate date;
        QString number;
        bool outlays = false;
        // Taken at the moment the hook runs, which shows whether the list was unloaded before or
        // after the window was asked for.
        bool listLoaded = false;
    };

    void SetUp() override
    {
        BillListTest::SetUp();
        addThree();
        auto record = [this](const char* window, std::int32_t id, JetDate date, const QString& number, bool outlays) {
            calls.push_back({QString::fromLatin1(window), id, date, number, outlays, frmBills::instance(mdi) != nullptr});
        };
        // The hooks differ in which arguments they take and in what order: openBillText, for one,
        // gets the number before the date. Each lambda brings its arguments into the common order
        // of record.
        app.windows.showBillEdit = [record](std::int32_t id, JetDate d, bool outlays, const QString& n) {
            record("frmBillEdit", id, d, n, outlays);
        };
        app.windows.showUnitEntryOptions = [record](std::int32_t id, JetDate d, const QString& n) {
            record("frmUnitEntryOptions", id, d, n, false);
        };
        app.windows.openBillText = [record](std::int32_t id, const QString& n, JetDate d) {
            record("frmBillText", id, d, n, false);
        };
        app.windows.showPrzych = [record](std::int32_t id, JetDate d, const QString& n) {
            record("frmPrzych", id, d, n, false);
        };
        // This hook gets the list widget instead of an id, so the recorded id is read from the
        // selected row. The list must therefore still be loaded, with its selection, when the hook
        // runs.
        app.windows.showSendToRio = [this](QWidget* bills) {
            auto* list = qobject_cast<frmBills*>(bills);
            calls.push_back({QStringLiteral("frmSendToRio"), list ? BillList::billIdOf(frmBills::keyOf(list->selectedRow())) : 0,
                             JetDate(), QString(), false, frmBills::instance(mdi) != nullptr});
        };
    }

    qint64 documents(std::int32_t billId)
    {
        // The documents database has a table named bills of its own, linked to the resolution by
        // doc_billId.
        return count(docs(), QStringLiteral("select count(*) from bills where doc_billId=?"), {billId});
    }

    std::vector<Call> calls;
};

// Words are matched exactly, so "Outlays" with a capital opens nothing. The resolution is
// remembered even then, because that happens for any word run on a resolution row.
TEST_F(RunMenuTest, EveryWordOnAResolutionRemembersItAndOpensItsWindow)
{
    const struct {
        const char* word;
        const char* window;  // "" opens nothing
        bool outlays;
        bool listStays;
    } cases[] = {
        {"incomes", "frmBillEdit", false, false}, {"outlays", "frmBillEdit", true, false},
        {"units", "frmUnitEntryOptions", false, false}, {"przych", "frmPrzych", false, false},
        {"text", "frmBillText", false, false},   {"rio", "frmSendToRio", false, true},
        {"Outlays", "", false, true},            {"cokolwiek", "", false, true},
    };
    for (const auto& c : cases) {
        // Emptied in each round, so that a value left by the previous word cannot satisfy the
        // check further down.
        RegistryHelper().write(QStringLiteral("lastOpenBillId"), QString());
        calls.clear();
        // Most of the words unload the list, so it is shown again for each of them.
        frmBills* list = showList();
        select(list, key(nine));
        list->runMenu(QString::fromLatin1(c.word));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(reg(QStringLiteral("lastOpenBillId")), QString::number(nine)) << c.word;
        EXPECT_EQ(frmBills::instance(mdi) != nullptr, c.listStays) << c.word;
        if (*c.window == 0) {
            EXPECT_TRUE(calls.empty()) << c.word;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.word;
        EXPECT_EQ(calls[0].window, QString::fromLatin1(c.window));
        EXPECT_EQ(calls[0].id, nine);
        // The words that unload the list pass on the date and number of the resolution. For "rio"
        // the list stays and only the id is recorded.
        if (!c.listStays) {
            EXPECT_FALSE(calls[0].listLoaded) << c.word << ": the list is unloaded before the window opens";
            EXPECT_EQ(calls[0].date.toDate(), QDate(2004, 2, 1));
            EXPECT_EQ(calls[0].number, QStringLiteral("9/2004"));
            EXPECT_EQ(calls[0].outlays, c.outlays);
        }
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(errors.empty());
}

// The editors get the stored moment, time of day included, however the list shows it.
TEST_F(RunMenuTest, TheEditorsGetTheResolutionsStoredDateAndTime)
{
    // Afternoon time is stored with the date. The list shows only 2004-02-01, so an editor given
    // the date from the cell text would lose the 14:30.
    const JetDate at1430 = JetDate::fromDateTime(QDateTime(QDate(2004, 2, 1), QTime(14, 30)));
    data().execute(QStringLiteral("update bills set bl_date=? where bl_id=?"), {at1430, nine});
    for (const char* word : {"incomes", "outlays", "units", "przych"}) {
        SCOPED_TRACE(word);
        calls.clear();
        frmBills* list = showList();
        select(list, key(nine));
        EXPECT_EQ(list->rowByKey(key(nine))->text(BillList::ColDate), QStringLiteral("2004-02-01"));
        list->runMenu(QString::fromLatin1(word));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(calls.size(), 1u);
        // Comparing days() instead of the calendar date makes a lost time of day visible.
        EXPECT_EQ(calls[0].date.days(), at1430.days());
    }
}

// Rows that are not resolutions draw the same message for each listed word, before anything is
// remembered, opened or unloaded.
TEST_F(RunMenuTest, SeparatorAndTotalsRowsDrawTheMessageAndNothingElse)
{
    frmBills* list = showList();
    for (const QString& k : {QString(), QStringLiteral("RRRR")}) {
        for (const char* word : {"incomes", "outlays", "properties", "przych", "text", "units", "rio"}) {
            ui.messages.clear();
            // Selected again for each word, so no round depends on what the one before left
            // selected.
            select(list, k);
            list->runMenu(QString::fromLatin1(word));
            ASSERT_EQ(ui.messages.size(), 1u) << word;
            EXPECT_EQ(ui.messages[0].text, QStringLiteral("Zaznacz uchwałę, którą chcesz edytować"));
            EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
        }
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(reg(QStringLiteral("lastOpenBillId")), QString());
    EXPECT_EQ(frmBills::instance(mdi), list);
}

// No selection at all is treated differently from a selected totals row: there is no message, and
// nothing is remembered.
TEST_F(RunMenuTest, WithoutASelectionNothingHappens)
{
    frmBills* list = showList();
    list->lstBills->clearSelection();
    list->runMenu(QStringLiteral("outlays"));
    list->cmdSendToRio_Click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(reg(QStringLiteral("lastOpenBillId")), QString());
}

// The button follows the same rule as the menu word: a message on the totals row, and the hook
// with the list still loaded on a resolution.
TEST_F(RunMenuTest, SendToRioButtonOnTheTotalsRowShowsTheMessage)
{
    frmBills* list = showList();
    select(list, QStringLiteral("RRRR"));
    list->cmdSendToRio->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("Zaznacz uchwałę, którą chcesz edytować"));
    select(list, key(ten));
    list->cmdSendToRio->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, ten);
    EXPECT_TRUE(calls[0].listLoaded);
}

TEST_F(RunMenuTest, TextAddsTheDocumentRowOnce)
{
    ASSERT_EQ(documents(nine), 0);
    // The first round has to add the document row, and the second has to find it and leave it
    // alone. Opening the text unloads the list, so the list is shown again each time.
    for (int i = 0; i < 2; ++i) {
        frmBills* list = showList();
        select(list, key(nine));
        list->runMenu(QStringLiteral("text"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(documents(nine), 1);
    }
    // The new row only ties a document to the resolution. Its content stays null until something
    // writes it.
    EXPECT_TRUE(docs().scalar(QStringLiteral("select doc_content from bills where doc_billId=?"), {nine}).isNull());
    EXPECT_EQ(documents(ten), 0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(frmBills::instance(mdi), nullptr);
}

// A missing hook must be noticed before the list is unloaded and before a document row is added.
// Otherwise the user would lose the list with nothing in its place, or an unused row would stay
// behind.
TEST_F(RunMenuTest, AWordWhoseWindowIsNotBuiltOnlyRemembersTheResolution)
{
    app.windows.showBillEdit = nullptr;
    app.windows.openBillText = nullptr;
    frmBills* list = showList();
    select(list, key(ten));
    list->runMenu(QStringLiteral("outlays"));
    // Runs on the same list object, which is possible only because the previous word did not
    // unload it.
    list->runMenu(QStringLiteral("text"));
    EXPECT_EQ(reg(QStringLiteral("lastOpenBillId")), QString::number(ten));
    EXPECT_EQ(frmBills::instance(mdi), list);
    EXPECT_EQ(documents(ten), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RunMenuTest, PropertiesFromTheMenuRemembersTheResolutionTheDoubleClickDoesNot)
{
    frmBills* list = showList();
    select(list, key(ten));
    // The dialog blocks its caller until it is closed, so the function that closes it has to be
    // registered before the double click.
    whenModal<frmBillPropert>([](frmBillPropert* d) {
        EXPECT_EQ(d->txtNumber->text(), QStringLiteral("10/2004"));
        d->cmdCancel->click();
    });
    list->lstBills_DblClick();
    EXPECT_EQ(reg(QStringLiteral("lastOpenBillId")), QString());
    // The rebuilt list selects the remembered resolution, which the double click did not set.
    EXPECT_EQ(list->selectedRow(), nullptr);

    // The rebuild after the double click left no row selected, so the resolution has to be
    // selected again.
    select(list, key(ten));
    whenModal<frmBillPropert>([](frmBillPropert* d) { d->cmdCancel->click(); });
    list->runMenu(QStringLiteral("properties"));
    EXPECT_EQ(reg(QStringLiteral("lastOpenBillId")), QString::number(ten));
    EXPECT_EQ(frmBills::instance(mdi), list);
    ASSERT_NE(list->selectedRow(), nullptr);
    EXPECT_EQ(frmBills::keyOf(list->selectedRow()), key(ten));
}

TEST_F(RunMenuTest, DoubleClickOnTheTotalsRowDoesNothing)
{
    frmBills* list = showList();
    select(list, QStringLiteral("RRRR"));
    // If a dialog did open here, the call would not return, because no function is registered to
    // close it.
    list->lstBills_DblClick();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RunMenuTest, NewFollowedByCancelStillRebuildsTheList)
{
    frmBills* list = showList();
    // Added straight to the database while the list is open, so it can only appear if the list is
    // read again. Four resolutions, the separator and the totals make the six rows expected after
    // the cancel.
    addResolution(budget, QStringLiteral("dodana obok"), QDate(2004, 6, 1));
    whenModal<frmBillPropert>([](frmBillPropert* d) {
        EXPECT_EQ(d->editedBillId(), 0);
        EXPECT_TRUE(d->txtNumber->text().isEmpty());
        d->cmdCancel->click();
    });
    list->cmdNew_Click();
    EXPECT_EQ(list->lstBills->topLevelItemCount(), 6);
}

// The menu holder as the main window keeps it; a popped menu is read and closed by a timer.
class BillMenuTest : public RunMenuTest {
protected:
    // Runs an action and returns the name of the menu it popped, followed by the names of the
    // enabled items. An empty result means that no menu appeared.
    QStringList popAndRead(const std::function<void()>& action)
    {
        QStringList shown;
        // The timer is started before the action because a menu may hold the caller in its own
        // event loop until it is closed.
        QTimer::singleShot(50, [&shown] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown << menu->objectName();
                for (QAction* a : menu->actions())
                    if (a->isEnabled())
                        shown << a->objectName();
                menu->close();
            }
        });
        action();
        // Covers menus that return at once and actions that pop nothing. The wait is longer than
        // the 50 ms of the timer, which writes to the local list and so has to fire before this
        // function returns.
        QTest::qWait(100);
        return shown;
    }

    frmFakeMenuForm holder;
};

// The edit button drops the menu even with the totals row selected. The items for units and rio
// are missing from the result because their hooks were cleared above.
TEST_F(BillMenuTest, EditButtonDropsTheMenuWithTheBuiltWindowsEnabled)
{
    app.windows.showUnitEntryOptions = nullptr;
    app.windows.showSendToRio = nullptr;
    frmBills* list = showList();
    select(list, QStringLiteral("RRRR"));
    EXPECT_EQ(popAndRead([list] { list->cmdEdit->click(); }),
              (QStringList{QStringLiteral("mnu_edit_bill"), QStringLiteral("mnu_incomes"), QStringLiteral("mnu_outlays"),
                           QStringLiteral("mnu_properties"), QStringLiteral("mnu_przych"), QStringLiteral("mnu_text")}));
}

TEST_F(BillMenuTest, RightButtonOnAResolutionPopsTheMenuAndTheItemRunsTheWord)
{
    frmBills* list = showList();
    select(list, QStringLiteral("RRRR"));
    // The menu needs both the right button and a resolution row. These two calls each lack one of
    // them.
    EXPECT_TRUE(popAndRead([list] { list->lstBills_MouseUp(Qt::RightButton, QPoint(5, 5)); }).isEmpty());
    select(list, key(nine));
    EXPECT_TRUE(popAndRead([list] { list->lstBills_MouseUp(Qt::LeftButton, QPoint(5, 5)); }).isEmpty());
    EXPECT_EQ(popAndRead([list] { list->lstBills_MouseUp(Qt::RightButton, QPoint(5, 5)); }).value(0),
              QStringLiteral("mnu_edit_bill"));

    // The menu was already closed by the timer, so the item is triggered directly. Its word runs
    // on the resolution that is still selected.
    holder.item(QStringLiteral("mnu_outlays"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].window, QStringLiteral("frmBillEdit"));
    EXPECT_TRUE(calls[0].outlays);
    EXPECT_EQ(frmBills::instance(mdi), nullptr);
}

// Starts from two resolutions with incomes of 100 and 400 and outlays of 40 and 260, so the totals
// begin at 500 and 300.
class BillRemovalTest : public BillsFixture {
protected:
    void SetUp() override
    {
        BillsFixture::SetUp();
        upgrade();
        first = addResolution(budget, QStringLiteral("1"), QDate(2004, 1, 1));
        second = addResolution(budget, QStringLiteral("2"), QDate(2004, 2, 1));
        addEntry(first, false, zl(100));
        addEntry(first, true, zl(40));
        addEntry(second, false, zl(400));
        addEntry(second, true, zl(260));
        // Gives the first resolution a document row, so that its removal has to clean up in both
        // databases.
        docs().execute(QStringLiteral("insert into bills (doc_billId) values (?)"), {first});
        list = showList();
    }

    std::int32_t first = 0, second = 0;
    frmBills* list = nullptr;
};

TEST_F(BillRemovalTest, RemovalUpdatesTheTotalsInPlace)
{
    select(list, key(first));
    // Read again, the list would show the row the statement below adds behind its back.
    addResolution(budget, QStringLiteral("3"), QDate(2004, 3, 1));
    ui.answers = {ui::Answer::Yes};
    list->cmdRemove->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Czy na pewno chcesz usunąć tą uchwałę?"));
    EXPECT_EQ(ui.messages[0].defaultButton, 1);
    // The third resolution is absent although it is in the database, which proves that the list
    // only dropped one row and was not read again.
    EXPECT_EQ(keys(list), (QStringList{key(second), QString(), QStringLiteral("RRRR")}));
    // Calculated from the totals already shown: 500 - 100 = 400, 300 - 40 = 260, and 400 - 260 =
    // 140.
    EXPECT_EQ(rowTexts(list->rowByKey(QStringLiteral("RRRR"))).mid(4),
              (QStringList{QStringLiteral("400,00"), QStringLiteral("260,00"), QStringLiteral("140,00")}));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from bills where bl_id=?"), {first}), 0);
    EXPECT_EQ(count(docs(), QStringLiteral("select count(*) from bills where doc_billId=?"), {first}), 0);
    EXPECT_TRUE(list->cmdRemove->isEnabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(BillRemovalTest, NoOrANonResolutionRowRemovesNothing)
{
    select(list, key(first));
    ui.answers = {ui::Answer::No};
    list->cmdRemove_Click();
    select(list, QStringLiteral("RRRR"));
    list->cmdRemove_Click();
    select(list, QString());
    list->cmdRemove_Click();
    // The one message is the question answered with No. On the totals row and the separator the
    // handler returns without asking.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(list->lstBills->topLevelItemCount(), 4);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from bills")), 2);
}

TEST_F(BillRemovalTest, ExportAndTheOutsideExporterNeedAResolutionRow)
{
    select(list, QStringLiteral("RRRR"));
    list->cmdExport_Click();
    list->cmdBestia_Click();
    // On the totals row both handlers stop silently, so neither the file dialog nor the message
    // about the missing exporter appears.
    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_TRUE(ui.messages.empty());

    select(list, key(second));
    list->cmdExport_Click();  // cancelled
    list->cmdBestia_Click();  // no exporter in the program folder
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].caption, QStringLiteral("Zapisz uchwałę jako"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Nie można odnaleźć pliku: ")));
}

TEST_F(BillRemovalTest, CancelledImportLeavesTheList)
{
    // Import does not need a resolution, so its file dialog opens even with the totals row
    // selected. No file name is queued, which counts as a cancelled dialog.
    select(list, QStringLiteral("RRRR"));
    list->cmdImport_Click();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].caption, QStringLiteral("Wskaż plik z danymi z uchwały budżetowej"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(list->lstBills->topLevelItemCount(), 4);
}

// The list's export and import buttons on a budget with a real classification: the file
// written from one resolution comes back as a second one, and the list is rebuilt.
class BillListExchangeTest : public BillFixture {};

TEST_F(BillListExchangeTest, ExportedResolutionImportedBackJoinsTheList)
{
    const std::int32_t source = resolution(QStringLiteral("V/12/05"), QDate(2005, 2, 1), 2, QStringLiteral("uwagi"));
    // The outlay consists of 1,234,500 and 100 units, which is 123.45 + 0.01 = 123.46 zloty.
    entry(source, sub75023, par421, 0, true, units(1'234'500), units(100));
    entry(source, sub75615, par031, 0, false, Currency::fromZloty(5000));
    app.windows.showBills = [this](std::int32_t budId) { frmBills::showForm(app, mdi, budId); };
    frmBills* list = frmBills::showForm(app, mdi, budgetId);
    list->lstBills->topLevelItem(0)->setSelected(true);
    const QString path = env.path(QStringLiteral("uchwala.xml"));

    // The same path is queued twice: the first answers the save dialog of the export, the second
    // the open dialog of the import.
    ui.files = {path, path};
    list->cmdExport_Click();
    list->cmdImport_Click();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Uchwała została zapisana pomyślnie"));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Uchwała została wczytana pomyślnie"));

    EXPECT_EQ(frmBills::instance(mdi), list);
    // The original, its copy, the separator and the totals row.
    ASSERT_EQ(list->lstBills->topLevelItemCount(), 4);
    // Same date and number: either may come first.
    const QTreeWidgetItem* copy = list->lstBills->topLevelItem(1);
    const QStringList both = {frmBills::keyOf(list->lstBills->topLevelItem(0)), frmBills::keyOf(copy)};
    EXPECT_TRUE(both.contains(BillList::keyFor(source)));
    // The keys must differ although the texts are equal: the import adds a new resolution and does
    // not overwrite the one it came from.
    EXPECT_NE(both[0], both[1]);
    auto cells = [](const QTreeWidgetItem* row) {
        QStringList texts;
        for (int c = 0; c < BillList::ColumnCount; ++c)
            texts << row->text(c);
        return texts;
    };
    EXPECT_EQ(cells(list->lstBills->topLevelItem(0)), cells(copy));
    // Twice the amounts of the source: 2 x 5000 = 10 000 of incomes, 2 x 123.46 = 246.92 of
    // outlays, and 9 753.08 between them.
    EXPECT_EQ(cells(list->rowByKey(QStringLiteral("RRRR"))).mid(4),
              (QStringList{QStringLiteral("10 000,00"), QStringLiteral("246,92"), QStringLiteral("9 753,08")}));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
