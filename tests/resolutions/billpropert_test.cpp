/*
 * Drives the dialog that creates or edits one resolution: the tests set its widgets, call its OK
 * and Cancel handlers directly and read the stored columns back with SQL. An edit takes its
 * starting values from a row of the resolution list, so the list is built before the dialog is
 * prepared. Message boxes never wait for a person: their texts land in ui.messages and the replies
 * come from ui.answers, which has to be filled before the OK handler runs. Two plain tests at the
 * top pin down the input check and the organ codes that the dialog tests then rely on.
 */
#include "BillsFixture.h"

#include "platform/clock/Clock.h"
#include "resolutions/BillRules.h"
#include "resolutions/frmBillPropert.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using BillRules::BillField;

// An empty number is reported before a missing organ, so a dialog with both faults names only the
// number. Three blanks are not empty: that case goes on to the organ check and passes once an
// organ is given.
TEST(BillInputChecks, NumberFirstThenOrgan)
{
    const struct {
        const char* number;
        bool organ;
        const char* message;
        BillField focus;
    } cases[] = {
        {"", false, "Pole: numer uchwały nie może być puste", BillField::Number},
        {"", true, "Pole: numer uchwały nie może być puste", BillField::Number},
        {"   ", false, "Wybierz organ podejmujący uchwałę.", BillField::Organ},
        {"XII/4/04", false, "Wybierz organ podejmujący uchwałę.", BillField::Organ},
        {"   ", true, "", BillField::None},
        {"XII/4/04", true, "", BillField::None},
    };
    for (const auto& c : cases) {
        // The table holds UTF-8 byte strings, and fromUtf8 keeps the Polish letters intact for the
        // comparison.
        const BillRules::CheckResult r = BillRules::checkBillInput(QString::fromUtf8(c.number), c.organ);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << '"' << c.number << "\" " << c.organ;
        EXPECT_EQ(r.focus, c.focus) << '"' << c.number << "\" " << c.organ;
    }
}

// Codes count from 1 in the order of the texts, so "Zarząd", second in the list, is code 2. Codes
// on either side of the range, 0 and 4, give an empty text, and an empty text gives no code at all
// rather than 0.
TEST(BillOrgans, CodesAndTextsInTheirOrder)
{
    EXPECT_EQ(BillRules::organTexts(), (QStringList{QStringLiteral("Radę"), QStringLiteral("Zarząd"),
                                                    QStringLiteral("Wójta/Burmistrza/Prezydenta")}));
    EXPECT_EQ(BillRules::organText(2), QStringLiteral("Zarząd"));
    EXPECT_EQ(BillRules::organText(0), QString());
    EXPECT_EQ(BillRules::organText(4), QString());
    EXPECT_EQ(BillRules::organCode(QStringLiteral("Wójta/Burmistrza/Prezydenta")), std::int16_t(3));
    EXPECT_FALSE(BillRules::organCode(QString()).has_value());
}

// Starts each test with two resolutions in the open budget: XII/4/04 to edit and XII/5/04 as the
// one whose number can collide.
class BillPropertTest : public BillsFixture {
protected:
    void SetUp() override
    {
        BillsFixture::SetUp();
        // A new dialog proposes today's date, so the clock is pinned to make that date
        // predictable.
        Clock::setFixed(QDateTime(QDate(2004, 7, 14), QTime(10, 30)));
        existing = addResolution(budget, QStringLiteral("XII/4/04"), QDate(2004, 3, 2), 2, QStringLiteral("stare uwagi"));
        other = addResolution(budget, QStringLiteral("XII/5/04"), QDate(2004, 3, 9), 1);
    }

    void TearDown() override
    {
        // The fixed time is set through a static call and would otherwise stay in force for tests
        // that run later in the same process.
        Clock::reset();
        BillsFixture::TearDown();
    }

    // The dialog as the list opens it for a resolution (0: a new one).
    std::unique_ptr<frmBillPropert> open(std::int32_t billId)
    {
        list = showList();
        if (billId != 0)
            select(list, key(billId));
        auto d = std::make_unique<frmBillPropert>(app);
        // An edit gets the selected list row to fill itself from, so the row must be selected
        // first. A new resolution gets a null row.
        d->prepare(billId, billId ? list->selectedRow() : nullptr);
        return d;
    }

    // Here organ is the position in the combo box, counted from 0, while the database holds the
    // code counted from 1. Position 2 is therefore stored as 3.
    static void fill(frmBillPropert& d, const QString& number, int organ)
    {
        d.txtNumber->setText(number);
        d.cmbType->setCurrentIndex(organ);
    }

    db::Value column(std::int32_t billId, const char* name)
    {
        // A column name cannot be a bound parameter, so it is put into the statement text. Callers
        // pass literals, and only the id is bound.
        return data().scalar(QStringLiteral("select %1 from bills where bl_id=?").arg(QString::fromLatin1(name)), {billId});
    }

    // Counts the resolutions of all budgets, not just the open one.
    qint64 bills() { return count(data(), QStringLiteral("select count(*) from bills")); }

    std::int32_t existing = 0, other = 0;
    frmBills* list = nullptr;
};

TEST_F(BillPropertTest, NewDialogStartsEmptyWithTodayAndNoOrgan)
{
    auto d = open(0);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Właściwości uchwały"));
    EXPECT_EQ(d->dtpDate->date(), QDate(2004, 7, 14));
    // Index -1 is Qt's "nothing chosen", so the user has to pick an organ before OK can succeed.
    EXPECT_EQ(d->cmbType->currentIndex(), -1);
    ASSERT_EQ(d->cmbType->count(), 3);
    EXPECT_EQ(d->cmbType->itemText(2), QStringLiteral("Wójta/Burmistrza/Prezydenta"));
    EXPECT_EQ(d->txtNumber->maxLength(), 100);
    EXPECT_FALSE(d->dateChanged());
}

TEST_F(BillPropertTest, ChecksComeInTheirOrderAndKeepTheDialogOpen)
{
    auto d = open(0);
    // The first attempt has neither a number nor an organ, the second has blanks and no organ.
    // Each stops at one message, which is why two messages are expected afterwards.
    EXPECT_FALSE(d->cmdOK_Click());
    d->txtNumber->setText(QStringLiteral("   "));
    EXPECT_FALSE(d->cmdOK_Click());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Pole: numer uchwały nie może być puste"));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Wybierz organ podejmujący uchwałę."));
    EXPECT_EQ(ui.messages[1].buttons, ui::Buttons::Ok);
    // A result of 0 together with an unchanged row count shows that a refused OK neither accepted
    // the dialog nor wrote anything.
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(bills(), 2);

    // A number of blanks is a number, stored as typed.
    d->cmbType->setCurrentIndex(0);
    ASSERT_TRUE(d->cmdOK_Click());
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from bills where bl_number='   '")).toLong(), 1);
}

TEST_F(BillPropertTest, NewResolutionIsStoredInTheOpenBudget)
{
    auto d = open(0);
    fill(*d, QStringLiteral(" XIII/1/04 "), 2);
    d->dtpDate->setDate(QDate(2004, 8, 1));
    d->txtMemo->setPlainText(QStringLiteral("budżet\nzmiany"));
    ASSERT_TRUE(d->cmdOK_Click());
    EXPECT_TRUE(ui.messages.empty());
    // The row just inserted is taken to be the one with the highest id.
    const std::int32_t id = std::int32_t(
        data().scalar(QStringLiteral("select max(bl_id) from bills")).toLong());
    // The blanks around the number survive the round trip, so nothing trims it on the way to the
    // database.
    EXPECT_EQ(column(id, "bl_number").toString(), QStringLiteral(" XIII/1/04 "));
    EXPECT_EQ(column(id, "bl_date").toDate(), JetDate::fromDate(QDate(2004, 8, 1)));
    EXPECT_EQ(column(id, "bl_type").toLong(), 3);
    EXPECT_EQ(column(id, "bl_memo").toString(), QStringLiteral("budżet\nzmiany"));
    EXPECT_EQ(column(id, "bl_budget").toLong(), budget);
    EXPECT_EQ(column(id, "bl_accepted").toLong(), 0);
}

TEST_F(BillPropertTest, ExistingResolutionIsFilledFromItsRowAndOnlyItsColumnsChange)
{
    // The dialog has no widgets for these two columns. Giving them unusual values beforehand makes
    // it visible if saving were to overwrite them.
    data().execute(QStringLiteral("update bills set bl_accepted=-1, bl_importSession=77 where bl_id=?"), {existing});
    auto d = open(existing);
    EXPECT_EQ(d->editedBillId(), existing);
    EXPECT_EQ(d->txtNumber->text(), QStringLiteral("XII/4/04"));
    EXPECT_EQ(d->initialNumber(), QStringLiteral("XII/4/04"));
    EXPECT_EQ(d->dtpDate->date(), QDate(2004, 3, 2));
    EXPECT_EQ(d->cmbType->currentText(), QStringLiteral("Zarząd"));
    EXPECT_EQ(d->txtMemo->toPlainText(), QStringLiteral("stare uwagi"));
    EXPECT_FALSE(d->dateChanged());

    d->txtMemo->clear();
    d->cmbType->setCurrentIndex(0);
    ASSERT_TRUE(d->cmdOK_Click());
    // A cleared memo is stored as null, not as an empty string. The list must still show it as an
    // empty cell, which the end of this test checks.
    EXPECT_TRUE(column(existing, "bl_memo").isNull());
    EXPECT_EQ(column(existing, "bl_type").toLong(), 1);
    EXPECT_EQ(column(existing, "bl_number").toString(), QStringLiteral("XII/4/04"));
    EXPECT_EQ(column(existing, "bl_date").toDate(), JetDate::fromDate(QDate(2004, 3, 2)));
    EXPECT_EQ(column(existing, "bl_accepted").toLong(), -1);
    EXPECT_EQ(column(existing, "bl_importSession").toLong(), 77);
    EXPECT_EQ(bills(), 2);

    // The dialog was opened here without going through the list's own handlers, so the list has to
    // be filled again to show the saved row.
    list->fillList(budget);
    EXPECT_EQ(list->rowByKey(key(existing))->text(BillList::ColMemo), QString());
}

TEST_F(BillPropertTest, UnknownOrganOpensWithNoneChosen)
{
    // Organ codes run from 1 to 3, so 7 matches no entry of the combo box. The dialog must not
    // fall back to some other organ, and it refuses to save until one is picked.
    data().execute(QStringLiteral("update bills set bl_type=7 where bl_id=?"), {existing});
    auto d = open(existing);
    EXPECT_EQ(d->cmbType->currentIndex(), -1);
    EXPECT_FALSE(d->cmdOK_Click());
    EXPECT_EQ(ui.lastText(), QStringLiteral("Wybierz organ podejmujący uchwałę."));
}

struct DuplicateCase {
    const char* name;
    bool edit;           // the existing resolution "XII/4/04", otherwise a new one
    const char* number;  // typed
    bool asked;
};

// Combines the two prepared resolutions with a table of typed numbers, so every case starts from
// the same data.
class DuplicateNumberTest : public BillPropertTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateNumberTest, QuestionOnlyForAnotherResolutionsExactNumber)
{
    const DuplicateCase& c = GetParam();
    auto d = open(c.edit ? existing : 0);
    // An organ is chosen in every case, so the only thing left that can stop the save is the
    // duplicate question.
    fill(*d, QString::fromUtf8(c.number), 0);
    if (c.edit)
        d->dtpDate->setDate(QDate(2004, 3, 3));
    // With No waiting as the answer, a case that asks must end unsaved and a case that does not
    // ask must end saved. One flag therefore predicts both outcomes.
    ui.answers = {ui::Answer::No};
    const bool saved = d->cmdOK_Click();
    EXPECT_EQ(!ui.messages.empty(), c.asked);
    EXPECT_EQ(saved, !c.asked);
    if (c.asked) {
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("Wprowadzony numer uchwały już istnieje. Czy mimo to chcesz kontynuować?"));
        EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui.messages[0].defaultButton, 1);
    }
}

// The match is exact in case and in trailing blanks, and an edited resolution does not collide
// with itself. The label of the totals row is in the table because that row sits in the list
// without being a resolution.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateNumberTest,
    ::testing::Values(DuplicateCase{"NewWithAListedNumber", false, "XII/5/04", true},
                      DuplicateCase{"NewDifferingByCase", false, "xii/5/04", false},
                      DuplicateCase{"NewDifferingByATrailingBlank", false, "XII/5/04 ", false},
                      DuplicateCase{"NewNamedAsTheTotalsRow", false, "Razem po zmianach", false},
                      DuplicateCase{"EditKeepingItsOwnNumber", true, "XII/4/04", false},
                      DuplicateCase{"EditToAnotherNumber", true, "XII/5/04", true},
                      DuplicateCase{"EditToAFreeNumber", true, "XII/6/04", false}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

TEST_F(BillPropertTest, NoKeepsTheDialogYesStoresASecondResolutionWithTheNumber)
{
    auto d = open(0);
    fill(*d, QStringLiteral("XII/5/04"), 1);
    // The answers are used up in order: the first OK meets No and leaves the dialog open, the
    // second meets Yes and stores a second XII/5/04.
    ui.answers = {ui::Answer::No, ui::Answer::Yes};
    EXPECT_FALSE(d->cmdOK_Click());
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(bills(), 2);
    EXPECT_TRUE(d->cmdOK_Click());
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from bills where bl_number=?"), {QStringLiteral("XII/5/04")}), 2);
}

// The duplicate check has to look at the stored data, not at the rows the list read earlier:
// XII/9/04 is added after the list and the dialog exist.
TEST_F(BillPropertTest, NumberStoredSinceTheListWasBuiltIsSeen)
{
    auto d = open(0);
    addResolution(budget, QStringLiteral("XII/9/04"), QDate(2004, 4, 1));
    addResolution(addBudget(QStringLiteral("Inny"), 2004), QStringLiteral("XII/10/04"), QDate(2004, 4, 1));
    fill(*d, QStringLiteral("XII/9/04"), 0);
    ui.answers = {ui::Answer::No};
    EXPECT_FALSE(d->cmdOK_Click());
    EXPECT_EQ(ui.messages.size(), 1u);
    // Another budget's numbers are no duplicates.
    fill(*d, QStringLiteral("XII/10/04"), 0);
    EXPECT_TRUE(d->cmdOK_Click());
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(BillPropertTest, ChangedDateReachesTheEntriesInMemory)
{
    upgrade();
    const std::int32_t sub = std::int32_t(data().scalar(QStringLiteral("select min(sub_id) from subFunctions2")).toLong());
    data().execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, ent_outlay, "
                                  "ent_value_own) values (?, ?, 1, 0, 0, ?)"),
                   {existing, sub, zl(10)});
    // Loads the entry into app.budArr. Saving the dialog must then bring the new date into that
    // array as well as into the table.
    updateBudArr(app, budget);
    ASSERT_EQ(app.budArr.size(), 1u);
    auto d = open(existing);
    d->dtpDate->setDate(QDate(2004, 5, 20));
    EXPECT_TRUE(d->dateChanged());
    ASSERT_TRUE(d->cmdOK_Click());
    ASSERT_EQ(app.budArr.size(), 1u);
    EXPECT_EQ(app.budArr[0].bl_date, JetDate::fromDate(QDate(2004, 5, 20)));
    EXPECT_TRUE(errors.empty());
}

// The row disappears between opening and saving. The save must report an error instead of quietly
// updating no rows, and must not insert the resolution again, so only the other one remains.
TEST_F(BillPropertTest, ResolutionRemovedMeanwhileIsAnErrorAndTheDialogStays)
{
    auto d = open(existing);
    data().execute(QStringLiteral("delete from bills where bl_id=?"), {existing});
    d->txtNumber->setText(QStringLiteral("XII/44/04"));
    EXPECT_FALSE(d->cmdOK_Click());
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(bills(), 1);
}

// All three fields are changed before cancelling, so a write of any one of them would show in the
// columns read back.
TEST_F(BillPropertTest, CancelWritesNothing)
{
    auto d = open(existing);
    fill(*d, QStringLiteral("inny"), 2);
    d->txtMemo->setPlainText(QStringLiteral("zmienione"));
    d->cmdCancel_Click();
    EXPECT_EQ(column(existing, "bl_number").toString(), QStringLiteral("XII/4/04"));
    EXPECT_EQ(column(existing, "bl_memo").toString(), QStringLiteral("stare uwagi"));
    EXPECT_EQ(column(existing, "bl_type").toLong(), 2);
}

}  // namespace
