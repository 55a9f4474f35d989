/*
 * Checks the rules for an owner's identification numbers and the dialog that edits the owner's
 * data. The rule tests are tables of inputs with expected verdicts and need no database. The
 * dialog tests open a delivered database, fill the boxes, press OK or Cancel, and compare three
 * places: the property rows, app.ownerData and the recorded messages. Box numbers 14 to 22 are
 * also the ids of the property rows, while voivodeship and type go to rows 24 and 25.
 */
#include "ShellFixture.h"

#include "shell/OwnerRules.h"
#include "shell/frmOwner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

namespace {

// Accepts the groupings 3-3-2-2 and 3-2-2-3, with any character as separator, but not ten bare
// digits. For 123-456-32-18 the usual weights 6 5 7 2 3 4 5 6 7 give 118, and 118 mod 11 = 8, the
// last digit. For 020-000-00-00 the sum is 10, and this remainder is matched by a check digit of
// 0.
TEST(OwnerNumbers, NipCheckDigitInBothLayouts)
{
    const struct {
        const char* nip;
        bool valid;
    } cases[] = {
        {"123-456-32-18", true},  {"123-45-63-218", true},  {"123-456-32-19", false}, {"123 456 32 18", true},
        {"1234563218", false},    {"020-000-00-00", true},  {"12a-456-32-18", false}, {"123-456-32-1", false},
        {"123x45x63x218", true},  {"123-45-63-219", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnerRules::CheckNIP(QString::fromLatin1(c.nip)), c.valid) << c.nip;
}

// With the weights 8 9 2 3 4 5 6 7, 123456785 sums to 192, and 192 mod 11 = 5, its last digit. For
// 100000050 the sum is 43 with remainder 10, which counts as 0. Nine digits are required; shorter
// and longer inputs fail.
TEST(OwnerNumbers, RegonCheckDigitOfNineDigits)
{
    const struct {
        const char* regon;
        bool valid;
    } cases[] = {
        {"123456785", true}, {"123456786", false}, {"100000050", true},
        {"12345678", false}, {"1234567850", false}, {"12345678a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnerRules::CheckREGON(QString::fromLatin1(c.regon)), c.valid) << c.regon;
}

// Several refused inputs are seven characters long, with a sign, a comma or a blank among them. A
// test of the length, or of whether the text converts to a number, would not be enough.
TEST(OwnerNumbers, JstCodeIsSevenDigits)
{
    const struct {
        const char* code;
        bool valid;
    } cases[] = {
        {"1234567", true}, {"0000000", true}, {"123456", false}, {"12345678", false},
        {"12a4567", false}, {"-123456", false}, {"123,456", false}, {" 123456", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnerRules::isValidJstCode(QString::fromLatin1(c.code)), c.valid) << c.code;
}

// The codes have a gap between 2 and 6, so a position in the list is not the code: position 4
// holds code 7. The double blanks in two of the texts belong to the expected wording.
TEST(OwnerNumbers, SevenTypesOfJstWithTheirCodes)
{
    const auto& types = OwnerRules::jstTypes();
    std::vector<std::int16_t> codes;
    for (const auto& t : types)
        codes.push_back(t.code);
    EXPECT_EQ(codes, (std::vector<std::int16_t>{0, 1, 2, 6, 7, 8, 9}));
    EXPECT_EQ(types[0].text, QStringLiteral("gmina, województwo"));
    EXPECT_EQ(types[4].text, QStringLiteral("związek  międzypowiatowy"));
    EXPECT_EQ(types[5].text, QStringLiteral("związek  międzygminny"));
}

class OwnerDialogTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        openDelivered();
    }

    // Valid once SetUp has opened the database, as it dereferences the connection held by app.
    db::Connection& data() { return *app.dataConnection; }

    // A complete and valid owner as the boxes hold it.
    static void fill(frmOwner& d)
    {
        const char* texts[] = {"Gmina Dębowa", "ul. Lipowa 1", "00-950", "Dębowa", "123-456-32-18",
                               "123456785",    "Bank Spółdzielczy", "12 3456 7890", "0612011"};
        // Box numbers start at 14 and the array at 0, hence the offset; box 18, for example, gets
        // texts[4], the NIP. The order of the array must follow the order of the boxes.
        for (int i = 14; i <= 22; ++i)
            d.txtOwner(i)->setText(QString::fromUtf8(texts[i - 14]));
        d.cboWojewod->setCurrentIndex(d.cboWojewod->findText(QStringLiteral("lubelskie")));
        d.cboGMType->setCurrentIndex(1);
    }
};

TEST_F(OwnerDialogTest, LoadsTheListsAndShowsOwnerData)
{
    app.ownerData.name = QStringLiteral("Gmina");
    app.ownerData.postalCode = QStringLiteral("20-001");
    app.ownerData.town = QStringLiteral("Lublin");
    app.ownerData.jstCode = QStringLiteral("0663011");
    app.ownerData.voivodeship = QStringLiteral("B");
    app.ownerData.jstType = 7;
    frmOwner d(app);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Dane właściciela programu"));
    ASSERT_EQ(d.cboWojewod->count(), 16);
    EXPECT_EQ(d.cboWojewod->itemText(0), QStringLiteral("dolnośląskie"));
    EXPECT_EQ(d.cboWojewod->currentText(), QStringLiteral("śląskie"));
    // Each entry carries the character code of its voivodeship as item data, so the letter B in
    // the owner data selects śląskie whatever its position in the list.
    EXPECT_EQ(d.cboWojewod->currentData().toInt(), int(u'B'));
    EXPECT_EQ(d.cboGMType->count(), 7);
    EXPECT_EQ(d.cboGMType->currentText(), QStringLiteral("związek  międzypowiatowy"));
    EXPECT_EQ(d.txtOwner(14)->text(), QStringLiteral("Gmina"));
    EXPECT_EQ(d.txtOwner(16)->text(), QStringLiteral("20-001"));
    EXPECT_EQ(d.txtOwner(17)->text(), QStringLiteral("Lublin"));
    EXPECT_EQ(d.txtOwner(22)->text(), QStringLiteral("0663011"));
    EXPECT_TRUE(d.barProgress->isHidden());
}

// An unknown voivodeship leaves the list without a selection, while the type starts at the first
// entry. Saving is refused until the user has chosen a voivodeship, even if all the boxes are
// filled.
TEST_F(OwnerDialogTest, FreshDatabaseSelectsNoVoivodeship)
{
    frmOwner d(app);
    EXPECT_EQ(d.cboWojewod->currentIndex(), -1);
    EXPECT_EQ(d.cboGMType->currentIndex(), 0);
    fill(d);
    d.cboWojewod->setCurrentIndex(-1);
    EXPECT_FALSE(d.cmdOK_Click());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Wybierz województwo"));
    EXPECT_TRUE(ui.messages[0].title.isEmpty());
}

TEST_F(OwnerDialogTest, SavingWritesTheRowsAndOwnerData)
{
    frmOwner d(app);
    fill(d);
    ASSERT_TRUE(d.cmdOK_Click());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(property(data(), 14), QStringLiteral("Gmina Dębowa"));
    EXPECT_EQ(property(data(), 16), QStringLiteral("00-950"));
    EXPECT_EQ(property(data(), 17), QStringLiteral("Dębowa"));
    EXPECT_EQ(property(data(), 18), QStringLiteral("123-456-32-18"));
    EXPECT_EQ(property(data(), 21), QStringLiteral("12 3456 7890"));
    EXPECT_EQ(property(data(), 22), QStringLiteral("0612011"));
    // The lists are stored as codes, not as texts: "2" stands for lubelskie and "1" for the second
    // type in the list.
    EXPECT_EQ(property(data(), 24), QStringLiteral("2"));
    EXPECT_EQ(property(data(), 25), QStringLiteral("1"));
    EXPECT_EQ(app.ownerData.name, QStringLiteral("Gmina Dębowa"));
    EXPECT_EQ(app.ownerData.town, QStringLiteral("Dębowa"));
    EXPECT_EQ(app.ownerData.postalCode, QStringLiteral("00-950"));
    EXPECT_EQ(app.ownerData.voivodeship, QStringLiteral("2"));
    EXPECT_EQ(app.ownerData.jstType, 1);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));

    // The next opening starts from what was saved.
    frmOwner again(app);
    EXPECT_EQ(again.txtOwner(14)->text(), QStringLiteral("Gmina Dębowa"));
    EXPECT_EQ(again.cboWojewod->currentText(), QStringLiteral("lubelskie"));
}

// Boxes are checked in ascending order and the save ends at the first blank one. Box 17 holds just
// blanks and counts as empty. Box 19 is emptied too, so that the second attempt has a later place
// to stop.
TEST_F(OwnerDialogTest, BlankBoxStopsTheSaveAndEarlierBoxesAreTrimmed)
{
    frmOwner d(app);
    fill(d);
    d.txtOwner(14)->setText(QStringLiteral("  Gmina  "));
    d.txtOwner(17)->setText(QStringLiteral("   "));
    d.txtOwner(19)->setText(QString());
    EXPECT_FALSE(d.cmdOK_Click());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Nie zostały wypełnione wszystkie wymagane pola.\r\nZapis danych jest niemożliwy."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Zapis danych właściciela"));
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    // Trimming is written back into the box as the check passes over it, so it remains visible
    // even though nothing was saved.
    EXPECT_EQ(d.txtOwner(14)->text(), QStringLiteral("Gmina"));
    // Box 17 is the fourth to be visited, which puts the bar at 40. The value is kept between
    // attempts, while the bar itself is hidden again.
    EXPECT_EQ(d.barProgress->value(), 40);
    EXPECT_TRUE(d.barProgress->isHidden());
    EXPECT_TRUE(property(data(), 14).isEmpty());
    EXPECT_TRUE(app.ownerData.name.isEmpty());

    // A second attempt goes on from where the bar stood, and it stops at 90.
    d.txtOwner(17)->setText(QStringLiteral("Dębowa"));
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(d.barProgress->value(), 90);
    d.txtOwner(19)->setText(QStringLiteral("123456785"));
    EXPECT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(d.barProgress->value(), 90);
}

// A wrong check digit raises a question, not a refusal, and No to either question abandons the
// save. The NIP comes first, so a No there means the REGON question is not reached.
TEST_F(OwnerDialogTest, DoubtfulNipAndRegonOnlyWarn)
{
    const QString nipQuestion = QStringLiteral(
        "Numer NIP został prawdopodobnie błędnie wpisany.\r\nCzy chcesz mimo to zapisać dane właściciela do bazy?");
    const QString regonQuestion = QStringLiteral(
        "Numer Regon został prawdopodobnie błędnie wpisany.\r\nCzy chcesz mimo to zapisać dane właściciela do bazy?");
    frmOwner d(app);
    fill(d);
    d.txtOwner(18)->setText(QStringLiteral("1234563218"));
    d.txtOwner(19)->setText(QStringLiteral("123456786"));

    ui.answers = {ui::Answer::No};
    EXPECT_FALSE(d.cmdOK_Click());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, nipQuestion);
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui.messages[0].defaultButton, 0);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Zapis danych właściciela"));

    ui.messages.clear();
    ui.answers = {ui::Answer::Yes, ui::Answer::No};
    EXPECT_FALSE(d.cmdOK_Click());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, regonQuestion);
    // The Yes given for the NIP must not store it yet: rows are written after both questions have
    // been passed.
    EXPECT_TRUE(property(data(), 18).isEmpty());

    ui.messages.clear();
    ui.answers = {ui::Answer::Yes, ui::Answer::Yes};
    EXPECT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(property(data(), 18), QStringLiteral("1234563218"));
    EXPECT_EQ(property(data(), 19), QStringLiteral("123456786"));
}

// The filter acts on key presses in this box: from "06a1-2,0" the digits 0, 6, 1, 2 and 0 remain.
// Backspace still works, but Ctrl+X is swallowed, so the selected text stays.
TEST_F(OwnerDialogTest, OnlyDigitsCanBeTypedIntoTheJstCode)
{
    frmOwner d(app);
    QLineEdit* code = d.txtOwner(22);
    QTest::keyClicks(code, QStringLiteral("06a1-2,0"));
    EXPECT_EQ(code->text(), QStringLiteral("06120"));
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_EQ(code->text(), QStringLiteral("0612"));
    code->selectAll();
    QTest::keyClick(code, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(code->text(), QStringLiteral("0612"));
    // Other boxes take every key.
    QTest::keyClicks(d.txtOwner(16), QStringLiteral("00-95a"));
    EXPECT_EQ(d.txtOwner(16)->text(), QStringLiteral("00-95a"));
}

TEST_F(OwnerDialogTest, JstCodeThatIsNotSevenDigitsIsRefused)
{
    for (const QString& code : {QStringLiteral("061201"), QStringLiteral("06a2011"), QStringLiteral("-061201")}) {
        ui.messages.clear();
        frmOwner d(app);
        fill(d);
        // setText does not pass through the key filter, so the text reaches the check made on
        // saving. Two of the three codes have seven characters and fail because of their content.
        d.txtOwner(22)->setText(code);
        EXPECT_FALSE(d.cmdOK_Click()) << code.toStdString();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Nieprawidłowy kod jst"));
        EXPECT_TRUE(property(data(), 22).isEmpty());
    }
}

TEST_F(OwnerDialogTest, CancelLeavesOwnerDataAndRows)
{
    // The old name is placed both in memory and in the database, so the test can tell that Cancel
    // touches neither. A newly opened dialog then shows the old name again.
    app.ownerData.name = QStringLiteral("Stara");
    setProperty(data(), 14, QStringLiteral("Stara"));
    frmOwner d(app);
    fill(d);
    d.cmdCancel_Click();
    EXPECT_EQ(app.ownerData.name, QStringLiteral("Stara"));
    EXPECT_EQ(property(data(), 14), QStringLiteral("Stara"));
    EXPECT_EQ(frmOwner(app).txtOwner(14)->text(), QStringLiteral("Stara"));
}

// Type 4 is not among the codes offered, so the list shows no selection. Saving in that state must
// keep the existing 4 instead of replacing it with a default.
TEST_F(OwnerDialogTest, TypeOutsideTheListIsKept)
{
    app.ownerData.jstType = 4;
    frmOwner d(app);
    EXPECT_EQ(d.cboGMType->currentIndex(), -1);
    fill(d);
    // Undoes the selection that fill() made, which would otherwise be saved as type 1.
    d.cboGMType->setCurrentIndex(-1);
    ASSERT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(app.ownerData.jstType, 4);
    EXPECT_EQ(property(data(), 25), QStringLiteral("4"));
}

TEST_F(OwnerDialogTest, MissingRowWritesNoneOfThem)
{
    // Takes away the row for the type. The save must then fail as a whole: the name in row 14
    // stays empty, app.ownerData is unchanged, and the failure is reported once through the error
    // handler.
    data().execute(QStringLiteral("delete from properties where prop_id=25"));
    frmOwner d(app);
    fill(d);
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(property(data(), 14).isEmpty());
    EXPECT_TRUE(app.ownerData.name.isEmpty());
}

}  // namespace
