/*
 * Checks the quarterly budget export from its arithmetic up to its window. The plain tests feed
 * hand-worked figures to BatchRound, then to roundLevels and fileRows, which turn summed positions
 * into detail and control rows. The StExportTest cases run the whole path on a prepared database:
 * ExportToST reads plan and execution, writes a .dbf and .dbt pair into a temporary folder, and
 * the result is read back. Two of them also drive frmStExport, which is loaded before its fields
 * are set. Changes to owner data, accounts or entries carry over to later calls within the same
 * test.
 */
#include "accounting/AccountingFixture.h"
#include "exports/BatchRound.h"
#include "exports/StExport.h"
#include "exports/frmStExport.h"
#include "platform/db/Dbase.h"
#include "platform/registry/RegistryHelper.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>

namespace {

// The text must be one that Currency::parse accepts, with a decimal point, because the result is
// dereferenced at once.
Currency amount(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// The expected numbers are whole units in the order of the values.
struct RoundCase {
    std::vector<const char*> values;
    const char* target;  // nullptr: no target
    std::vector<int> expected;
};

// Values are cut down to whole numbers, then as many rows as the target still lacks go up by one,
// largest fraction first. 1.25, 2.50 and 3.75 cut to 1 + 2 + 3 = 6 with fractions worth 1.50; half
// to even makes that 2, so 3.75 and 2.50 go up and the result is 1, 3, 4.
TEST(BatchRoundTest, LargestRemaindersAreRaisedAsTheTargetNeeds)
{
    // Without a target it is the sum of the fractions that is rounded, not the total: 1.25 + 0.25
    // = 1.50 would go to 2, yet its fractions 0.50 go to 0 and leave 1 and 0. For -3.70 and -1.60
    // the cuts are -4 and -2, the fractions 0.30 and 0.40 make 0.70, so one row goes up and -2
    // becomes -1. A row goes up by one at most, and a target below the cut values lowers nothing.
    const RoundCase cases[] = {
        {{"1.25", "2.50", "3.75"}, nullptr, {1, 3, 4}},
        {{"0.40", "0.40", "0.40"}, "1", {1, 0, 0}},
        {{"0.50", "0.50"}, nullptr, {1, 0}},
        {{"1.25", "0.25"}, nullptr, {1, 0}},           // S = 0,50 goes to the even 0
        {{"-3.70", "-1.60"}, nullptr, {-4, -1}},       // whole parts towards minus infinity
        {{"0.50"}, "1", {1}},                          // not an error: one value raised
        {{"0.60", "0.60"}, "-1", {0, 0}},             // -1 from the level above is a target (alone: 1, 0)
        {{"5", "7"}, "12", {5, 7}},
        {{"0.2", "0.2"}, "5", {1, 1}},                 // more than every row: every row raised
        {{}, nullptr, {}},
    };
    for (const RoundCase& c : cases) {
        std::vector<std::pair<QString, Currency>> rows;
        // The keys grow with the position, so breaking ties by key agrees with the input order and
        // the results can be compared index by index.
        for (size_t i = 0; i < c.values.size(); ++i)
            rows.push_back({QString::number(i), amount(c.values[i])});
        const auto out = st::BatchRound(rows, c.target ? std::optional<Currency>(amount(c.target)) : std::nullopt);
        std::vector<int> got;
        // NewValue is already a whole amount, so the integer division by Scale drops nothing.
        for (const auto& r : out)
            got.push_back(int(r.NewValue.units() / Currency::Scale));
        EXPECT_EQ(got, c.expected) << (c.values.empty() ? "empty" : c.values.front());
    }
    // Equal remainders: the earlier key first.
    const auto tie = st::BatchRound({{"A", amount("0.5")}, {"B", amount("0.5")}, {"C", amount("0.5")}}, amount("2"));
    EXPECT_EQ(tie[0].NewValue, amount("1"));
    EXPECT_EQ(tie[1].NewValue, amount("1"));
    EXPECT_EQ(tie[2].NewValue, amount("0"));
    // Tail keeps the fraction from before the raise: A has become 1 and still reports 0.5.
    EXPECT_EQ(tie[0].Tail, amount("0.5"));
}

// The rounded figure of one level is the target of the rows under it, so the children still add up
// to their parent: dział, then rozdział, then paragraph. In a Position the execution stands before
// the plan.
TEST(StFileRows, LevelsRoundTowardsTheirParentAndControlRowsSumTheirRozdzial)
{
    // Figures worked by hand: dział 750 plan 0,6 + 0,6 + 0,6 = 1,8 -> 2; its rozdziały 75011
    // (1,2) and 75023 (0,6) share 2: 1 and 1; 75011's paragraphs 0,6 and 0,6 share 1: 1 and 0.
    const std::vector<st::Position> summed = {
        {QStringLiteral("75011"), QStringLiteral("4210"), amount("10.4"), amount("0.6")},
        {QStringLiteral("75011"), QStringLiteral("4300"), amount("0"), amount("0.6")},
        {QStringLiteral("75023"), QStringLiteral("4300"), amount("0.2"), amount("0.6")},
        {QStringLiteral("80101"), QStringLiteral("4010"), amount("0.3"), amount("0.3")},  // both round to 0
    };
    const st::Rounded r = st::roundLevels(summed);
    ASSERT_EQ(r.dzialy.size(), 2u);
    EXPECT_EQ(r.dzialy[0].plan, amount("2"));
    // Execution of 750: 10.4 + 0 + 0.2 = 10.6 -> 11. Its rozdziały cut to 10 and 0, and the
    // missing one goes to 75011 for its larger fraction (0.4 against 0.2); within 75011 paragraph
    // 4210 then takes the whole 11.
    EXPECT_EQ(r.dzialy[0].exec, amount("11"));
    ASSERT_EQ(r.rozdzialy.size(), 3u);
    EXPECT_EQ(r.rozdzialy[0].plan, amount("1"));
    EXPECT_EQ(r.rozdzialy[1].plan, amount("1"));
    ASSERT_EQ(r.paragraphs.size(), 4u);
    EXPECT_EQ(r.paragraphs[0].plan, amount("1"));
    EXPECT_EQ(r.paragraphs[1].plan, amount("0"));
    EXPECT_EQ(r.paragraphs[0].exec, amount("11"));

    const std::vector<st::FileRow> rows = st::fileRows(r, true, 2005);
    // 75011/4300 and 80101/4010 round to nothing and give no detail row: two details, then
    // the control rows of their two rozdziały.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].rozdzial, QStringLiteral("75011"));
    EXPECT_EQ(rows[0].par, QStringLiteral("4210"));
    EXPECT_EQ(rows[1].rozdzial, QStringLiteral("75023"));
    EXPECT_EQ(rows[1].par, QStringLiteral("4300"));
    EXPECT_EQ(rows[1].r1, amount("1"));
    EXPECT_EQ(rows[2].status, 1);
    EXPECT_EQ(rows[2].rozdzial, QStringLiteral("75011"));
    // A control row carries a checksum in the paragraph column: 4210 + 750 + 75011 = 79971. The
    // 4300 of 75011 is not in it, since that paragraph gave no detail row.
    EXPECT_EQ(rows[2].par, QString::number(4210 + 750 + 75011));
    EXPECT_EQ(rows[2].r1, amount("1"));
    EXPECT_EQ(rows[2].r4, amount("11"));
    EXPECT_EQ(rows[3].rozdzial, QStringLiteral("75023"));
    EXPECT_EQ(rows[3].par, QString::number(4300 + 750 + 75023));

    // Incomes of 2003 or earlier write the paragraph without its suffix.
    const auto incomes2003 = st::fileRows(r, false, 2003);
    // The last digit is the suffix, so 4210 becomes 421; the next check fixes 2004 as the first
    // year that keeps it.
    EXPECT_EQ(incomes2003[0].par, QStringLiteral("421"));
    EXPECT_EQ(st::fileRows(r, false, 2004)[0].par, QStringLiteral("4210"));
}

// Prepares a 2005 plan budget, a second budget that plays the accounting system, the owner's data
// and the file templates. The figures are chosen so that rounding each one alone would give a
// wrong total.
class StExportTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        // The export takes its templates from the program folder; removing one there makes it
        // fail, as a later test shows.
        for (const char* name : {"Wst.tem", "Wst.dbt", "Dst.tem", "Dst.dbt"})
            QFile::copy(TestEnv::deliveredFile(QString::fromLatin1(name)), QDir(app.programFolder).filePath(QString::fromLatin1(name)));
        app.ownerData.regon = QStringLiteral("00054321012345");
        // The code is split by position into 14, 12, 04 and 2, which come back as WK, PK, GK and
        // GT.
        app.ownerData.jstCode = QStringLiteral("1412042");
        app.ownerData.voivodeship = QStringLiteral("6");
        app.ownerData.jstType = 2;
        const auto plan = resolution(QStringLiteral("I/1/05"), QDate(2005, 1, 10), 1);
        // The two amounts of an entry add up, 100.40 + 0.20 = 100.60. With the 50.55 below,
        // rounding separately would give 101 + 51 = 152, while the total 151.15 rounds to 151.
        entry(plan, sub75023, par421, 0, true, amount("100.40"), amount("0.20"));
        entry(plan, sub75023, par421, 1, true, amount("50.55"));
        const auto late = resolution(QStringLiteral("II/9/05"), QDate(2005, 4, 1), 1);
        entry(late, sub75023, par421, 0, true, amount("1000"));  // after the cut-off
        // The execution: another budget of the file, read as the accounting system.
        execBudget = addBudget(QStringLiteral("Wykonanie"), 2005);
        // The last day of the quarter, which must still count.
        const auto booked = resolution(QStringLiteral("W1"), QDate(2005, 3, 31), 1, db::Value(), execBudget);
        entry(booked, sub75023, par421, 0, true, amount("40.70"));
        setProvider(QStringLiteral("Wintaro"));
        // The account rows name the execution budget by its number, written as text, once for each
        // value of the flag.
        account(0, true, QString::number(execBudget), QString(), QString(), 0);
        account(0, false, QString::number(execBudget), QString(), QString(), 0);
    }

    // The date goes to DAT_SKW and does not stretch the quarter being reported.
    st::ExportInput input(bool outlays = true) { return {out.path(), QStringLiteral("I"), 2005, QDate(2005, 4, 10), outlays}; }

    // Records for which read returns false are left out, so the result can be shorter than
    // recordCount and its indexes need not be record numbers.
    std::vector<std::vector<db::Value>> readBack(const QString& file)
    {
        db::dbase::Table t(file);
        std::vector<std::vector<db::Value>> rows;
        for (int i = 0; i < t.recordCount(); ++i) {
            std::vector<db::Value> v;
            if (t.read(i, v))
                rows.push_back(v);
        }
        return rows;
    }

    // Each test gets its own fixture object and so an empty folder, which the checks on the
    // folder's contents rely on.
    QTemporaryDir out;
    std::int32_t execBudget = 0;
};

TEST_F(StExportTest, AQuarterOfOutlaysAsTheFileHoldsIt)
{
    QString file;
    ASSERT_EQ(st::ExportToST(app, panel, input(), &file), st::Outcome::Done) << log.join(u'\n').toStdString();
    EXPECT_EQ(file, QDir(out.path()).filePath(QStringLiteral("W5161204.dbf")));
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("W5161204.dbt"))));
    // Exactly the pair: a leftover working file would raise the count.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(sessionRows(), 0);

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray head = raw.read(32);
    // The cast matters: where char is signed, a byte above 0x7F would be negative and never equal
    // the constant.
    EXPECT_EQ(quint8(head[0]), 0x8B);
    EXPECT_EQ(quint8(head[29]), 0xC8);

    db::dbase::Table t(file);
    const auto rows = readBack(file);
    ASSERT_EQ(rows.size(), 3u);  // 4210 and 4211, then the control row of 75023
    // Columns are found by name, so these checks do not depend on their order in the template.
    auto text = [&](size_t row, const char* field) { return rows[row][size_t(t.fieldIndex(QString::fromLatin1(field)))].toString(); };
    auto number = [&](size_t row, const char* field) { return rows[row][size_t(t.fieldIndex(QString::fromLatin1(field)))].toLong(); };
    // Plan 100,60 and 50,55 in 75023 (151,15 -> 151): 101 and 50; execution 40,70 -> 41.
    EXPECT_EQ(text(0, "REGON"), QStringLiteral("00054321012345"));
    EXPECT_EQ(text(0, "WK"), QStringLiteral("14"));
    EXPECT_EQ(text(0, "PK"), QStringLiteral("12"));
    EXPECT_EQ(text(0, "GK"), QStringLiteral("04"));
    EXPECT_EQ(text(0, "GT"), QStringLiteral("2"));
    EXPECT_EQ(number(0, "PT"), 2);
    EXPECT_EQ(text(0, "ROK"), QStringLiteral("05"));
    EXPECT_EQ(number(0, "KWARTAL"), 1);
    EXPECT_EQ(text(0, "DAT_SKW"), QStringLiteral("2005-04-10"));
    EXPECT_EQ(text(0, "DZIAL"), QStringLiteral("750"));
    EXPECT_EQ(text(0, "ROZDZIAL"), QStringLiteral("75023"));
    EXPECT_EQ(text(0, "PAR"), QStringLiteral("4210"));
    EXPECT_EQ(number(0, "STATUS"), 0);
    EXPECT_EQ(number(0, "R1"), 101);
    EXPECT_EQ(number(0, "R4"), 41);
    EXPECT_EQ(text(1, "PAR"), QStringLiteral("4211"));
    EXPECT_EQ(number(1, "R1"), 50);
    EXPECT_EQ(number(1, "R4"), 0);
    EXPECT_EQ(number(2, "STATUS"), 1);
    // The dział and rozdział are added once, however many details there are: 4210 + 4211 + 750 +
    // 75023 = 84194.
    EXPECT_EQ(text(2, "PAR"), QString::number(4210 + 4211 + 750 + 75023));
    EXPECT_EQ(number(2, "R1"), 151);
    EXPECT_EQ(number(2, "R4"), 41);
    EXPECT_EQ(number(2, "R11"), 0);

    // Another reader of the format takes it as it is.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import sys, dbfread; t = dbfread.DBF(sys.argv[1], encoding='cp1250'); "
                                                   "print(len(list(t)), [f.name for f in t.fields][-3:])"),
              file});
    // This only shows that the process ended. A Python without dbfread also ends in time, but
    // prints nothing to standard output, and the comparison below then fails.
    ASSERT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("3 ['R12', 'R9', 'UWAGI']"));
}

// The incomes run comes first, while the folder is still empty, so a file created for nothing
// cannot be mistaken for the one the outlays run writes.
TEST_F(StExportTest, IncomesHaveNoR11AndR12AndNoDataLeavesNoFile)
{
    // No income entries at all: "no data", nothing in the folder.
    EXPECT_EQ(st::ExportToST(app, panel, input(false)), st::Outcome::NoData);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    // An earlier export is never replaced by an empty copy.
    ASSERT_EQ(st::ExportToST(app, panel, input(true)), st::Outcome::Done);
    QFile file(QDir(out.path()).filePath(QStringLiteral("W5161204.dbf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Plan and execution are both entries of budgets in this table, so one delete empties both
    // sides. The next export has the same input and would write to the same name.
    data().execute(QStringLiteral("delete from billEntries"));
    EXPECT_EQ(st::ExportToST(app, panel, input(true)), st::Outcome::NoData);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    QFile incomes(TestEnv::deliveredFile(QStringLiteral("Dst.tem")));
    ASSERT_TRUE(incomes.open(QIODevice::ReadOnly));
    // Field names stand as plain text in the file, so searching its raw bytes is enough.
    const QByteArray header = incomes.readAll();
    EXPECT_FALSE(header.contains("R11"));
    EXPECT_TRUE(header.contains("R9"));
}

// Three ways to fail, each on an empty folder: a value that does not fit, a missing template and
// missing owner data.
TEST_F(StExportTest, AFailureMidwayLeavesTheFolderAsItWas)
{
    app.ownerData.regon = QStringLiteral("123456789012345678");  // wider than its column
    EXPECT_THROW(st::ExportToST(app, panel, input()), std::exception);
    // Hidden files are listed too, so a working file under a dotted name would also be noticed.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The number is made valid again so that the missing template is the only reason left to fail.
    app.ownerData.regon = QStringLiteral("00054321012345");
    QFile::remove(QDir(app.programFolder).filePath(QStringLiteral("Wst.dbt")));
    try {
        st::ExportToST(app, panel, input());
        ADD_FAILURE() << "a missing template must fail";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Wst.dbt")));
    }
    app.ownerData.regon.clear();
    // The template is still missing here, yet the outcome is NoOwner and nothing is thrown: the
    // owner is checked before the templates are needed.
    EXPECT_EQ(st::ExportToST(app, panel, input()), st::Outcome::NoOwner);
}

// When the accounting data cannot be read, the user gets the reader's own message first and the
// window's general one after it. Each case runs the export directly for its outcome, then through
// the window for the messages.
TEST_F(StExportTest, AReadThatEndsOnItsMessageWritesNoFileAndSaysWhy)
{
    const struct {
        const char* provider;
        int accountProvider;  // -1: no configuration row
        const char* path;
        QString message;      // the fill's own
    } cases[] = {
        {"Radix", -1, "", modAccountingBase::CheckFailedText},
        {"Info-System-interbase", 5,
         "Provider=IbOleDb;Location=127.0.0.1/1;Data Source=/ks/is_pda.gdb;User id=sysdba;password=x",
         QStringLiteral("Nie można połączyć się z bazą InterBase. Sprawdź połączenie")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        log.clear();
        setProvider(QString::fromUtf8(c.provider));
        // Drops the rows made by SetUp and by the previous case; otherwise the case meant to have
        // no configuration would find one.
        data().execute(QStringLiteral("delete from accounts"));
        if (c.accountProvider >= 0)
            account(c.accountProvider, true, QStringLiteral("130"), QStringLiteral("%%%"), QString::fromUtf8(c.path), -1);
        EXPECT_EQ(st::ExportToST(app, panel, input()), st::Outcome::NotRead);
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(sessionRows(), 0);

        frmStExport w(app, panel);
        w.Form_Load();
        w.txtPath->setText(out.path());
        // The year is not set because Form_Load fills in 2005; the quarter has to be, since the
        // form opens with none chosen.
        w.cboQuarter->setCurrentIndex(0);
        w.cmdOK_Click();
        // Only the last two entries are compared, as the direct call above has already written to
        // the same log.
        EXPECT_EQ(log.mid(log.size() - 2),
                  (QStringList{QStringLiteral("message: ") + c.message, QStringLiteral("message: ") + frmStExport::NotReadText}));
        EXPECT_EQ(logUi.messages.back().icon, ui::Icon::Warning);
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_FALSE(panel.isLoaded());
    }
    // A failed read is reported as a message and must not also be recorded as an error.
    EXPECT_TRUE(errors.empty());
}

// Each case but the last has one wrong field and expects the message for it; the last is valid and
// writes the files, which is why the final check finds the .dbf.
TEST_F(StExportTest, TheWindowsChecksInTheirOrder)
{
    // The file must really exist, so that its case tests a path that is present but is not a
    // folder.
    QFile plainFile(QDir(out.path()).filePath(QStringLiteral("plik.txt")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    struct Case {
        const char* path;  // "OUT" the test's folder, "FILE" a file in it
        int quarter;
        const char* year;
        const char* message;
    };
    // The years 0 and 10000 lie just outside the accepted range, and abc is not a number at all.
    const Case cases[] = {
        {"FILE", 0, "2005", "Wprowadzona ścieżka jest niepoprawna, podaj poprawną ścieżkę i spróbuj ponownie"},
        {"OUT", -1, "2005", "Wprowadź kwartał, którego dotyczy sprawozdanie"},
        {"OUT", 0, "abc", "Wprowadzony rok jest niepoprwany. Spróbuj ponownie"},
        {"OUT", 0, "0", "Wprowadzony rok jest niepoprwany. Spróbuj ponownie"},
        {"OUT", 0, "10000", "Wprowadzony rok jest niepoprwany. Spróbuj ponownie"},
        {"", 0, "2005", "Wprowadź ścieżkę, gdzie mają być zapisane wygenerowane pliki"},
        {"OUT", 0, "2005", "Dane zostały wyeksportowane pomyślnie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        frmStExport w(app, panel);
        w.Form_Load();
        EXPECT_EQ(w.txtYear->text(), QStringLiteral("2005"));
        EXPECT_EQ(w.cboType->currentText(), QStringLiteral("Wydatków"));
        EXPECT_EQ(w.cboQuarter->currentIndex(), -1);
        const QString path = QString::fromUtf8(c.path);
        w.txtPath->setText(path == u"OUT" ? out.path() : path == u"FILE" ? plainFile.fileName() : path);
        w.cboQuarter->setCurrentIndex(c.quarter);
        w.txtYear->setText(QString::fromUtf8(c.year));
        w.cmdOK_Click();
        EXPECT_EQ(logUi.lastText(), QString::fromUtf8(c.message));
        EXPECT_FALSE(panel.isLoaded());
        // The folder is remembered even when the quarter or year is then refused: the second case
        // already expects it in the registry, though no export has succeeded yet.
        if (path == u"OUT")
            EXPECT_EQ(RegistryHelper().read(QStringLiteral("lastSaveStPath")), out.path());
    }
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("W5161204.dbf"))));
}

}  // namespace
