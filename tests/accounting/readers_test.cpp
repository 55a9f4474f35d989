/*
 * Runs the readers of the other ledger programs against small files made on the spot. A test
 * selects the provider, writes dBase tables or a text file, stores account rows with account() and
 * starts fill(); executionRows() then gives the stored lines as text. Failures show in one of two
 * places: errors holds what reached the error handler, log holds panel and message texts. A new
 * fill replaces the lines of the one before, which the tests with several cases depend on.
 */
#include "AccountingFixture.h"

#include "platform/clock/Clock.h"
#include "platform/db/Dbase.h"

namespace {

const QString Wait = QStringLiteral("\r\nProszę czekać...");

// ---- Radix ----

class RadixTest : public AccountingFixture {
protected:
    // Writes twelve monthly tables, because the reader wants the complete set; January and March
    // have rows and the others stay empty. The account number carries the classification as
    // account/dzial/rozdzial/paragraph.
    void SetUp() override
    {
        AccountingFixture::SetUp();
        setProvider(QStringLiteral("Radix"));
        dir = folder(QStringLiteral("radix"));
        for (int m = 1; m <= 12; ++m) {
            std::vector<DbfRow> rows;
            // The January rows are a plain posting, a reversal marked with a minus in ZNAK, a
            // posting under dzial 000 and one of account 202; the last two must not come through.
            if (m == 1)
                rows = {{QStringLiteral("201/750/75023/4210"), QStringLiteral("100.00"), QStringLiteral("0"), QString(),
                         QStringLiteral("20050115"), QStringLiteral("FV/1")},
                        {QStringLiteral("201/750/75023/421"), QStringLiteral("20"), QStringLiteral("5"),
                         QStringLiteral("-"), QStringLiteral("20050116"), QStringLiteral("FV/2")},
                        {QStringLiteral("201/000/00000/0000"), QStringLiteral("999"), QString(), QString(),
                         QStringLiteral("20050117"), QString()},
                        {QStringLiteral("202/750/75023/4210"), QStringLiteral("7"), QString(), QString(),
                         QStringLiteral("20050118"), QString()}};
            if (m == 3)
                rows = {{QStringLiteral("201/801/80101/4240"), QStringLiteral("0.01"), QString(), QString(),
                         QStringLiteral("20050301"), QStringLiteral("FV/3")}};
            // Upper-case file names: the tables are found whatever the case.
            writeDbf(dir + QStringLiteral("UF_KO%1.DBF").arg(m, 2, 10, QLatin1Char('0')),
                     {{"KONTO_NR", 'C', 24}, {"KWOTA_WN", 'N', 15, 2}, {"KWOTA_MA", 'N', 15, 2}, {"ZNAK", 'C', 1},
                      {"DATA_DOWOD", 'D', 8}, {"NR_DOK", 'C', 10}},
                     rows);
        }
    }

    QString dir;
};

TEST_F(RadixTest, BalanceByTheSideWithReversalsAndNeverTheZeroDzial)
{
    // Side -1 gives KWOTA_WN minus KWOTA_MA, and a minus in ZNAK turns the sign: 20 - 5 = 15 is
    // stored as -15. Paragraph 421 without a fourth digit gives 421 and 0, the same as 4210. The
    // last two fields of a result line are the unit, a dash when there is none, and the extra
    // text.
    account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), dir, -1);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|100|2005-01-15|0|-|"),
                                            QStringLiteral("75023|421|0|-1|-15|2005-01-16|0|-|"),
                                            QStringLiteral("80101|424|0|-1|0.01|2005-03-01|0|-|")}));
    EXPECT_EQ(log, (QStringList{QStringLiteral("panel: standing"), QStringLiteral("panel closed")}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(RadixTest, TurnoverModeAndTheExtraExpression)
{
    const struct {
        // The word obrót, with or without its accent, switches from the balance to the turnover of
        // one side. In the other texts the part after the first semicolon, up to a second one if
        // present, is an expression worked out for each ledger row, and its value ends the result
        // line.
        const char* extra;
        // In turnover mode side -1 reads KWOTA_WN alone and 1 reads KWOTA_MA alone: the reversal
        // of 20 and 5 gives -20 and -5. A side with amount 0 still yields a line.
        int side;
        // Numbers become text with a decimal comma. For 0.01 the expression with Len gives 4, the
        // length of 0,01, then a slash, then 0.01 / 4 = 0,0025; division comes before joining with
        // &.
        QStringList rows;
    } cases[] = {
        {"obrót", -1,
         {QStringLiteral("75023|421|0|-1|100|2005-01-15|0|-|"), QStringLiteral("75023|421|0|-1|-20|2005-01-16|0|-|"),
          QStringLiteral("80101|424|0|-1|0.01|2005-03-01|0|-|")}},
        {"obrot", 1,
         {QStringLiteral("75023|421|0|-1|0|2005-01-15|0|-|"), QStringLiteral("75023|421|0|-1|-5|2005-01-16|0|-|"),
          QStringLiteral("80101|424|0|-1|0|2005-03-01|0|-|")}},
        {"cokolwiek; NR_DOK ;dalej", -1,
         {QStringLiteral("75023|421|0|-1|100|2005-01-15|0|-|FV/1"), QStringLiteral("75023|421|0|-1|-15|2005-01-16|0|-|FV/2"),
          QStringLiteral("80101|424|0|-1|0.01|2005-03-01|0|-|FV/3")}},
        // An amount in the expression is in złoty, as the engine gives it.
        {"a;KWOTA_WN", -1,
         {QStringLiteral("75023|421|0|-1|100|2005-01-15|0|-|100"), QStringLiteral("75023|421|0|-1|-15|2005-01-16|0|-|20"),
          QStringLiteral("80101|424|0|-1|0.01|2005-03-01|0|-|0,01")}},
        {"a;KWOTA_WN + 1", -1,
         {QStringLiteral("75023|421|0|-1|100|2005-01-15|0|-|101"), QStringLiteral("75023|421|0|-1|-15|2005-01-16|0|-|21"),
          QStringLiteral("80101|424|0|-1|0.01|2005-03-01|0|-|1,01")}},
        {"a;Len(KWOTA_WN) & '/' & KWOTA_WN / 4", -1,
         {QStringLiteral("75023|421|0|-1|100|2005-01-15|0|-|3/25"), QStringLiteral("75023|421|0|-1|-15|2005-01-16|0|-|2/5"),
          QStringLiteral("80101|424|0|-1|0.01|2005-03-01|0|-|4/0,0025")}},
        {"a;Left(NR_DOK, 2) & '-' & ZNAK", -1,
         {QStringLiteral("75023|421|0|-1|100|2005-01-15|0|-|FV-"), QStringLiteral("75023|421|0|-1|-15|2005-01-16|0|-|FV--"),
          QStringLiteral("80101|424|0|-1|0.01|2005-03-01|0|-|FV-")}},
    };
    for (const auto& c : cases) {
        data().execute(QStringLiteral("delete from accounts"));
        account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), dir, c.side, QString::fromUtf8(c.extra));
        fill(-1);
        EXPECT_EQ(executionRows(), c.rows) << c.extra;
    }
    EXPECT_TRUE(errors.empty());
}

// The expression is checked before use: a second statement, a subquery, a comment, a column of
// another table and a function outside the list all end in one error for the row. The number of
// budgets is taken before and after to show that the delete never ran.
TEST_F(RadixTest, AHostileExpressionRunsNothingAndReachesTheErrorHandler)
{
    const qint64 budgets = count(data(), QStringLiteral("select count(*) from budgets"));
    for (const char* extra : {"x; NR_DOK); delete from budgets; --", "x;(select bud_name from budgets)",
                              "x;NR_DOK -- komentarz", "x;bud_name", "x;load_extension('a')"}) {
        errors.clear();
        data().execute(QStringLiteral("delete from accounts"));
        account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), dir, -1, QString::fromUtf8(extra));
        fill(-1);
        ASSERT_EQ(errors.size(), 1u) << extra;
        EXPECT_TRUE(errors[0].description.startsWith(QStringLiteral("Wyrażenie dodatkowe"))) << extra;
        EXPECT_TRUE(executionRows().isEmpty()) << extra;
    }
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from budgets")), budgets);
}

// A folder with none of the tables is passed over without an error, but one with eleven of the
// twelve is an error. January and March are present and have rows, so an empty result means that
// nothing of a failed account row is kept. The panel must be closed on this path too.
TEST_F(RadixTest, AMissingMonthFailsTheRowAndAFolderWithoutTablesIsSkipped)
{
    account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), folder(QStringLiteral("pusty")), -1);
    account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), dir, -1);
    ASSERT_TRUE(QFile::remove(db::dbase::findTable(dir, QStringLiteral("uf_ko07"))));
    fill(-1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("uf_ko07"))) << errors[0].description.toStdString();
    EXPECT_TRUE(executionRows().isEmpty());
    EXPECT_FALSE(panel.isLoaded());
}

// The May table written here lacks NR_DOK, which the extra expression asks for. The message has to
// give both table and field, since twelve files are read for one account row, and January's lines
// must not stay behind.
TEST_F(RadixTest, AMonthWithoutTheExpressionsColumnNamesTableAndField)
{
    writeDbf(dir + QStringLiteral("uf_ko05.dbf"),
             {{"KONTO_NR", 'C', 24}, {"KWOTA_WN", 'N', 15, 2}, {"KWOTA_MA", 'N', 15, 2}, {"ZNAK", 'C', 1},
              {"DATA_DOWOD", 'D', 8}},
             {});
    QFile::remove(dir + QStringLiteral("UF_KO05.dbf"));
    account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), dir, -1, QStringLiteral("x;NR_DOK"));
    fill(-1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("uf_ko05"), Qt::CaseInsensitive));
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("NR_DOK"))) << errors[0].description.toStdString();
    EXPECT_TRUE(executionRows().isEmpty());
}

// ---- Qwant ----

class QwantTest : public AccountingFixture {
protected:
    // The ledger is a pair of files: the name ending in P has the postings, the one ending in N
    // the document dates, joined by DOC_NR and NR. The account is cut by position into 3, 3, 5 and
    // 4 characters: 130750750234217 is 130, 750, 75023 and 4217, and a three-digit paragraph
    // stands after a blank. The third posting has no rozdzial and must be left out.
    void SetUp() override
    {
        AccountingFixture::SetUp();
        setProvider(QStringLiteral("Qwant"));
        dir = folder(QStringLiteral("qwant"));
        writeDbf(dir + QStringLiteral("KS0105P.DBF"),
                 {{"DOC_NR", 'N', 8}, {"KONTO_WN", 'C', 20}, {"KONTO_MA", 'C', 20}, {"KW_WN", 'N', 14, 2},
                  {"KW_MA", 'N', 14, 2}, {"PLA", 'C', 10}},
                 {{QStringLiteral("1"), QStringLiteral("13075075023 421"), QStringLiteral("2"), QStringLiteral("10.00"),
                   QStringLiteral("0"), QStringLiteral("JEDN1")},
                  {QStringLiteral("1"), QStringLiteral("130750750234217"), QString(), QStringLiteral("2.50"), QString(),
                   QStringLiteral("INNA")},
                  {QStringLiteral("2"), QStringLiteral("130750     4217"), QString(), QStringLiteral("9"), QString(), QString()},
                  {QStringLiteral("2"), QStringLiteral("13075675615 031"), QString(), QStringLiteral("4"), QString(),
                   QStringLiteral("JEDN1")}});
        writeDbf(dir + QStringLiteral("KS0105N.DBF"), {{"NR", 'N', 8}, {"DATADK", 'D', 8}},
                 {{QStringLiteral("1"), QStringLiteral("20050210")}, {QStringLiteral("2"), QStringLiteral("20050211")}});
        // PLA is matched with unt_account, so postings marked JEDN1 get this unit's id; INNA has
        // no unit and shows a dash.
        data().execute(QStringLiteral("insert into units (unt_name, unt_account) values ('Szkoła', 'JEDN1')"));
        unit = std::int32_t(data().lastInsertId());
    }

    QString dir;
    std::int32_t unit = 0;
};

TEST_F(QwantTest, OutlaysWithTheCorrectionsKeyedByTheSession)
{
    // A row of another session in the shared work table, with the two things a fill puts right in
    // its own rows: a blank before the paragraph and a symbol without its unit id.
    data().execute(QStringLiteral("insert into TempSpent (sp_sessionId, sp_par, sp_sufix, sp_detSymbol) "
                                  "values (77, ' 42', 1, 'JEDN1')"));
    account(2, true, QStringLiteral("130"), QStringLiteral("750"), dir + QStringLiteral("KS0105N.DBF"), -1);
    fill(-1);
    const QString u = QString::number(unit);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|10|2005-02-10|1|") + u + QStringLiteral("|"),
                                            QStringLiteral("75023|421|7|-1|2.5|2005-02-10|1|-|")}));
    EXPECT_EQ(data().scalar(QStringLiteral("select sp_detSymbol from TempSpent where sp_sessionId=? and sp_detId is null"),
                            {app.sessionId})
                  .toString(),
              QStringLiteral("INNA"));
    // Another copy's row is left as it is.
    EXPECT_EQ(data().scalar(QStringLiteral("select sp_par from TempSpent where sp_sessionId=77")).toString(),
              QStringLiteral(" 42"));
    EXPECT_TRUE(data().scalar(QStringLiteral("select sp_detId from TempSpent where sp_sessionId=77")).isNull());
    EXPECT_EQ(log, (QStringList{QStringLiteral("panel: Przetwarzanie danych księgowych systemu Qwant") + Wait,
                                QStringLiteral("panel closed")}));
}

TEST_F(QwantTest, IncomesReadTheParagraphPastABlankAndEitherFileNamesThePair)
{
    // Here the account row names the P file, in the outlay test the N file; the reader finds the
    // partner by itself. The blank before 031 is not counted as a digit of the paragraph.
    account(2, false, QStringLiteral("130"), QStringLiteral("756"), dir + QStringLiteral("KS0105P.DBF"), -1);
    fill(0);
    EXPECT_EQ(executionRows(),
              (QStringList{QStringLiteral("75615|031|1|0|4|2005-02-11|1|") + QString::number(unit) + QStringLiteral("|")}));
}

// A missing file costs its own account row and nothing more: the user gets a message with the
// path, and the row after it still yields its two lines.
TEST_F(QwantTest, AMissingFileIsSaidAndTheNextRowIsRead)
{
    const QString missing = dir + QStringLiteral("BRAKP.DBF");
    account(2, true, QStringLiteral("130"), QStringLiteral("750"), missing, -1);
    account(2, true, QStringLiteral("130"), QStringLiteral("750"), dir + QStringLiteral("KS0105P.DBF"), -1);
    fill(-1);
    EXPECT_EQ(executionRows().size(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("message: Podany plik (") + missing +
                             QStringLiteral(") w ustawieniach połączenia z bazą księgową nie istnieje. Sprawdź ścieżkę i "
                                            "spróbuj ponownie.")));
}

TEST_F(QwantTest, ADamagedLinesFileIsRefusedNamingItAndStoresNothing)
{
    // The lines file: six fields, so the header is 225 bytes and the records 87 long; the account
    // KONTO_WN is the second field, the amount KW_WN the fourth, 49 bytes into a record.
    const QString lines = db::dbase::findTable(dir, QStringLiteral("KS0105P"));
    const QByteArray good = readAll(lines);
    // The header is 32 bytes, six descriptors of 32 and one closing byte, 225 in all. A record is
    // the deletion mark plus 8 + 20 + 20 + 14 + 14 + 10, so 87. One end mark follows the four
    // records.
    ASSERT_EQ(good.size(), 225 + 4 * 87 + 1);
    auto patched = [&](qint64 at, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // Offset 8 is the header length, low byte first: e2 00 is 226 instead of 225. Offset 32 + 32 +
    // 11 is the type byte of the second field, and 225 + 87 + 49 the start of KW_WN in the second
    // record. The third member is text the error must contain.
    const struct {
        const char* what;
        QByteArray file;
        const char* named;
    } cases[] = {
        {"header one byte too long", patched(8, QByteArray("\xe2\x00", 2)), "długość nagłówka (226 bajtów)"},
        {"account of type M", patched(32 + 32 + 11, "M"), "pole KONTO_WN: pole typu M"},
        {"account of type L", patched(32 + 32 + 11, "L"), "pole KONTO_WN: pole typu L"},
        {"NULs in an amount", patched(225 + 87 + 49, QByteArray(4, '\0')), "rekord 2, pole KW_WN"},
    };
    for (const auto& c : cases) {
        errors.clear();
        data().execute(QStringLiteral("delete from accounts"));
        data().execute(QStringLiteral("delete from TempSpent"));
        QFile f(lines);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.file), c.file.size());
        f.close();
        account(2, true, QStringLiteral("130"), QStringLiteral("750"), dir + QStringLiteral("KS0105N.DBF"), -1);
        fill(-1);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_TRUE(errors[0].description.contains(QDir::toNativeSeparators(lines))) << errors[0].description.toStdString();
        EXPECT_TRUE(errors[0].description.contains(QString::fromUtf8(c.named))) << errors[0].description.toStdString();
        EXPECT_TRUE(executionRows().isEmpty()) << c.what;
    }
}

// ---- Sigid ----

TEST_F(AccountingFixture, SigidAmountsInTenThousandthsAndTheParagraphOfThePlanOfAccounts)
{
    // Amounts are whole numbers of ten-thousandths: 10000 is 1 and 5 is 0.0005. A posting needs
    // its document in KATA5.DBF for the date and its account in konta.dbf for rozdzial and
    // paragraph; 130-9 lacks the account, D9 lacks the document, and both drop out without an
    // error.
    setProvider(QStringLiteral("Sigid"));
    const QString dir = folder(QStringLiteral("sigid"));
    writeDbf(dir + QStringLiteral("ksa5.dbf"),
             {{"KONTO_WN", 'C', 15}, {"KONTO_MA", 'C', 15}, {"KW_WN", 'N', 15}, {"KW_MA", 'N', 15}, {"NAZWA", 'C', 10}},
             {{QStringLiteral("130-1"), QString(), QStringLiteral("10000"), QString(), QStringLiteral("D1")},
              {QStringLiteral("130-2"), QString(), QStringLiteral("5"), QString(), QStringLiteral("D1")},
              {QStringLiteral("130-3"), QString(), QStringLiteral("7"), QString(), QStringLiteral("D1")},
              {QStringLiteral("130-9"), QString(), QStringLiteral("100"), QString(), QStringLiteral("D1")},
              {QStringLiteral("130-1"), QString(), QStringLiteral("3"), QString(), QStringLiteral("D9")},
              {QStringLiteral("200-1"), QString(), QStringLiteral("3"), QString(), QStringLiteral("D1")}});
    writeDbf(dir + QStringLiteral("KATA5.DBF"), {{"NAZWA", 'C', 10}, {"DAT_DOK", 'D', 8}},
             {{QStringLiteral("D1"), QStringLiteral("20050405")}});
    writeDbf(dir + QStringLiteral("konta.dbf"), {{"NUMER", 'C', 15}, {"ROZDZIAL", 'C', 5}, {"PARAGRAF", 'C', 4}},
             {{QStringLiteral("130-1"), QStringLiteral("75023"), QStringLiteral("4210")},
              {QStringLiteral("130-2"), QStringLiteral("75023"), QStringLiteral("4217")},
              {QStringLiteral("130-3"), QStringLiteral("75023"), QStringLiteral("421")},
              {QStringLiteral("200-1"), QStringLiteral("75023"), QStringLiteral("421")}});
    // The row names ksa5.dbf alone; the other two tables are found in the same folder. A dash as
    // dzial lets rozdzial 75023 through.
    account(3, true, QStringLiteral("130"), QStringLiteral("-"), dir + QStringLiteral("ksa5.dbf"), -1);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|1|2005-04-05|1|-|"),
                                            QStringLiteral("75023|421|7|-1|0.0005|2005-04-05|1|-|"),
                                            QStringLiteral("75023|421|0|-1|0.0007|2005-04-05|1|-|")}));
    EXPECT_EQ(log.first(), QStringLiteral("panel: Przetwarzanie danych księgowych programu firmy Sigid") + Wait);
    EXPECT_TRUE(errors.empty());
}

// ---- Info-System ----

TEST_F(AccountingFixture, InfoSystemPadsTheClassificationToSixteenDigits)
{
    // KL_BUDZ is numeric, so a leading zero is lost and has to be put back: 100100542100000 has 15
    // digits, and 0100100542100000 splits into 010, 01005, 4210 and four more digits. Without the
    // padding dzial 010 would be read as 100.
    setProvider(QStringLiteral("Info-System"));
    const QString dir = folder(QStringLiteral("info"));
    writeDbf(dir + QStringLiteral("WYDATKI.DBF"), {{"KL_BUDZ", 'N', 16}, {"DAT_DOK", 'D', 8}, {"WYDATKI", 'N', 14, 2}},
             {{QStringLiteral("100100542100000"), QStringLiteral("20050505"), QStringLiteral("12.34")},
              {QStringLiteral("7500230242170000"), QStringLiteral("20050506"), QStringLiteral("1")},
              {QStringLiteral("7500230242170000"), QString(), QStringLiteral("1")}});
    writeDbf(dir + QStringLiteral("dochody.dbf"), {{"KL_BUDZ", 'N', 16}, {"DAT_DOK", 'D', 8}, {"WPLATY", 'N', 14, 2}},
             {{QStringLiteral("7567561503170000"), QStringLiteral("20050507"), QStringLiteral("3")}});
    // The row for outlays names dochody.dbf, yet its line comes from WYDATKI.DBF: the kind of row
    // picks the table, the path only the folder.
    account(4, true, QString(), QStringLiteral("010"), dir + QStringLiteral("dochody.dbf"), 0);
    account(4, false, QString(), QStringLiteral("%%%"), dir + QStringLiteral("dochody.dbf"), 0);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("01005|421|0|-1|12.34|2005-05-05|1|-|")}));
    fill(0);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75615|031|0|0|3|2005-05-07|1|-|")}));
}

// ---- FK Zeto Olsztyn and FK2004 ----

TEST(FkZetoAccount, ShortAccountsArePaddedWithSingleCharacterWildcards)
{
    // The underscore is LIKE's sign for one arbitrary character. Padding to six places makes 201
    // match the end of a right-aligned account, and so 1201 too; a longer account such as 1302011
    // stays as it is.
    EXPECT_EQ(modAccountingBase::zetoAccount(QStringLiteral("201")), QStringLiteral("___201"));
    EXPECT_EQ(modAccountingBase::zetoAccount(QStringLiteral("1201")), QStringLiteral("__1201"));
    EXPECT_EQ(modAccountingBase::zetoAccount(QStringLiteral("1302011")), QStringLiteral("1302011"));
}

TEST_F(AccountingFixture, FkZetoReadsMonthlyTurnoversOfRightAlignedAccounts)
{
    setProvider(QStringLiteral("FK Zeto Olsztyn"));
    const QString dir = folder(QStringLiteral("zeto"));
    std::vector<DbfField> fields = {{"KONTO", 'C', 24}, {"RODZAJ", 'C', 1}};
    // fields keeps pointers into these arrays, so they must stay alive and unchanged until
    // writeDbf has run; fields is therefore filled only after the list is complete. Being static,
    // the list is emptied first in case the test is run repeatedly.
    static std::vector<QByteArray> names;
    names.clear();
    for (int m = 1; m <= 12; ++m) {
        names.push_back(QStringLiteral("WN%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1());
        names.push_back(QStringLiteral("MA%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1());
    }
    for (const QByteArray& n : names)
        fields.push_back({n.constData(), 'N', 14, 2});
    // Builds one table row with the debit amount in a single month, 0 in the other debits and 1 in
    // all credits. A credit read by mistake would show as an amount of 1.
    auto row = [](const QString& konto, const QString& kind, int month, const QString& wn) {
        DbfRow r{konto, kind};
        for (int m = 1; m <= 12; ++m) {
            r.push_back(m == month ? wn : QStringLiteral("0"));
            r.push_back(QStringLiteral("1"));
        }
        return r;
    };
    writeDbf(dir + QStringLiteral("KSO05.DBF"), fields,
             {row(QStringLiteral("   201 750 75023 421"), QStringLiteral("W"), 3, QStringLiteral("15.5")),
              row(QStringLiteral("  1201 750 75023 4217"), QStringLiteral("W"), 4, QStringLiteral("2")),
              row(QStringLiteral("   201 750 75023 4210"), QStringLiteral("D"), 5, QStringLiteral("9"))});
    // The two W rows match, the second because 201 also covers 1201, and the row with RODZAJ D is
    // left out. A month with a zero debit gives no line, and the date is the first of the month:
    // column WN03 becomes 2005-03-01.
    account(6, true, QStringLiteral("201"), QStringLiteral("750"), dir + QStringLiteral("kso05.dbf"), 0);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|15.5|2005-03-01|1|-|"),
                                            QStringLiteral("75023|421|7|-1|2|2005-04-01|1|-|")}));
    EXPECT_EQ(log.first(), QStringLiteral("panel: Przetwarzanie danych księgowych systemu FK Zeto Olsztyn") + Wait);
}

// The table has balances without dates, so the line takes the program's current day, 2005-03-10 in
// this fixture. dzial 801 in the account row does not hold back a line of rozdzial 75023, and the
// negative balance keeps its sign.
TEST_F(AccountingFixture, Fk2004TakesTheBalanceOnTheDayOfTheFill)
{
    setProvider(QStringLiteral("FK2004"));
    const QString dir = folder(QStringLiteral("fk2004"));
    writeDbf(dir + QStringLiteral("SALDA.DBF"), {{"PM_KONTO", 'C', 20}, {"PM_SALDO", 'N', 14, 2}},
             {{QStringLiteral("130-75 750234217"), QStringLiteral("-40.25")},
              {QStringLiteral("131-75 750234210"), QStringLiteral("1")}});
    account(8, true, QStringLiteral("130"), QStringLiteral("801"), dir + QStringLiteral("SALDA.DBF"), 1);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|7|-1|-40.25|2005-03-10|1|-|")}));
}

// ---- FK BRYK ----

TEST_F(AccountingFixture, BrykDatesEachMonthOnItsLastDay)
{
    EXPECT_EQ(modAccountingBase::getLastDayOfMonth(2, 2004), QDate(2004, 2, 29));
    EXPECT_EQ(modAccountingBase::getLastDayOfMonth(2, 2005), QDate(2005, 2, 28));
    EXPECT_EQ(modAccountingBase::getLastDayOfMonth(4, 2005), QDate(2005, 4, 30));

    setProvider(QStringLiteral("FK BRYK"));
    const QString dir = folder(QStringLiteral("bryk"));
    std::vector<DbfField> fields = {{"NR_KONTA", 'C', 24}};
    static std::vector<QByteArray> names;
    names.clear();
    for (int m = 1; m <= 12; ++m) {
        names.push_back(QStringLiteral("MC_WN%1").arg(m).toLatin1());
        names.push_back(QStringLiteral("MC_MA%1").arg(m).toLatin1());
    }
    for (const QByteArray& n : names)
        fields.push_back({n.constData(), 'N', 14, 2});
    DbfRow r{QStringLiteral("201-801-80101-4240")};
    for (int m = 1; m <= 12; ++m) {
        // Debit 7.77 in March and credit 1 in February: side -1 must give the March debit alone,
        // dated on the 31st.
        r.push_back(m == 3 ? QStringLiteral("7.77") : QStringLiteral("0"));
        r.push_back(m == 2 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    writeDbf(dir + QStringLiteral("OBROT.DBF"), fields, {r});
    account(9, true, QStringLiteral("201"), QStringLiteral("801"), dir + QStringLiteral("OBROT.DBF"), -1);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("80101|424|0|-1|7.77|2005-03-31|1|-|")}));
    EXPECT_TRUE(errors.empty());
}

// A missing column stops the row although earlier months could be read: the BRYK table lacks month
// 7 and has 5 in the other eleven, the Zeto table stops after WN01. A single error names the first
// absent column, no line is stored and no transaction stays open.
TEST_F(AccountingFixture, AMonthlyTableWithoutAMonthsColumnWritesNoneOfItsMonths)
{
    const QString dir = folder(QStringLiteral("miesiace"));
    static std::vector<QByteArray> names;
    names.clear();
    for (int m = 1; m <= 12; ++m)
        if (m != 7)
            names.push_back(QStringLiteral("MC_WN%1").arg(m).toLatin1());
    std::vector<DbfField> bryk = {{"NR_KONTA", 'C', 24}};
    for (const QByteArray& n : names)
        bryk.push_back({n.constData(), 'N', 14, 2});
    DbfRow row{QStringLiteral("201-801-80101-4240")};
    for (size_t i = 0; i < names.size(); ++i)
        row.push_back(QStringLiteral("5"));
    writeDbf(dir + QStringLiteral("obrot.dbf"), bryk, {row});
    writeDbf(dir + QStringLiteral("kso05.dbf"), {{"KONTO", 'C', 24}, {"RODZAJ", 'C', 1}, {"WN01", 'N', 14, 2}},
             {{QStringLiteral("   201 750 75023 421"), QStringLiteral("W"), QStringLiteral("5")}});
    const struct {
        const char* provider;
        int number;
        const char* file;
        const char* missing;
    } cases[] = {{"FK BRYK", 9, "obrot.dbf", "MC_WN7"}, {"FK Zeto Olsztyn", 6, "kso05.dbf", "WN02"}};
    for (const auto& c : cases) {
        errors.clear();
        setProvider(QString::fromUtf8(c.provider));
        data().execute(QStringLiteral("delete from accounts"));
        account(c.number, true, QStringLiteral("201"), QStringLiteral("%%%"), dir + QString::fromLatin1(c.file), -1);
        fill(-1);
        ASSERT_EQ(errors.size(), 1u) << c.provider;
        EXPECT_TRUE(errors[0].description.endsWith(QStringLiteral(" nie ma pola %1.").arg(QString::fromLatin1(c.missing))))
            << errors[0].description.toStdString();
        EXPECT_TRUE(executionRows().isEmpty()) << c.provider;
        EXPECT_FALSE(data().inTransaction());
    }
}

// ---- Fk Turbo ----

class FkTurboTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        setProvider(QStringLiteral("Fk Turbo"));
    }
};

// Fields are separated by semicolons: rozdzial is the second, the paragraph with an optional unit
// symbol the third, then date, debit, credit and account. Account 201 is looked for before the
// first hyphen, so 1201-01 counts and 01-201 does not. Empty lines are skipped, and the decimal
// sign may be a comma or a point.
TEST_F(FkTurboTest, LinesWhoseAccountContainsTheSyntheticAccountWithTheirUnits)
{
    const QString file = writeFile(QStringLiteral("fk.txt"),
                                   "x;75023;4210;15-03-2005;10,50;1.00;201-01-5\r\n"
                                   "\r\n"
                                   "x;75023;4217A;16-03-2005;2.25;0;1201-01\r\n"
                                   "x;80101;421;17-03-2005;3;0;01-201\r\n"
                                   "x;80101;4210B;18-03-2005;4;0;201-1\n");
    data().execute(QStringLiteral("insert into units (unt_name, unt_account) values ('A', 'A')"));
    const QString a = QString::number(data().lastInsertId());
    // A unit account with a colon ties the symbol to one rozdzial: B:80101 takes symbol B in
    // rozdzial 80101.
    data().execute(QStringLiteral("insert into units (unt_name, unt_account) values ('B', 'B:80101')"));
    const QString b = QString::number(data().lastInsertId());
    account(6, true, QStringLiteral("201"), QString(), file, -1);
    // The second argument asks for units. A line with no unit then gets -1 in place of the dash
    // that a fill without it gives.
    fill(-1, true);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|10.5|2005-03-15|1|-1|"),
                                            QStringLiteral("75023|421|7|-1|2.25|2005-03-16|1|") + a + QStringLiteral("|"),
                                            QStringLiteral("80101|421|0|-1|4|2005-03-18|1|") + b + QStringLiteral("|")}));
    // The second fill replaces the three lines instead of adding three, and, run without units, it
    // must leave no unit ids behind in the session's work rows.
    fill(-1);
    EXPECT_EQ(executionRows().size(), 3);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from TempSpent where sp_sessionId=? and sp_detId is not null"),
                    {app.sessionId}),
              0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(log.first(), QStringLiteral("panel: Przetwarzanie danych księgowych systemu FK Turbo") + Wait);
}

// Symbol C has no unit in the first fill and gets -1. The unit added afterwards must be found by
// the second fill, so a list of units kept from one fill to the next would break this.
TEST_F(FkTurboTest, AUnitChangedBetweenTwoFillsIsSeenByTheSecond)
{
    const QString file = writeFile(QStringLiteral("fk.txt"), "x;75023;4210C;15-03-2005;1;0;201-01\n");
    account(6, true, QStringLiteral("201"), QString(), file, -1);
    fill(-1, true);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|1|2005-03-15|1|-1|")}));
    data().execute(QStringLiteral("insert into units (unt_name, unt_account) values ('C', 'C')"));
    const QString c = QString::number(data().lastInsertId());
    fill(-1, true);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|1|2005-03-15|1|") + c + QStringLiteral("|")}));
}

// A bad line costs itself and not the file, unlike a damaged dBase table. The four errors come in
// the order of the lines: six fields instead of seven, an account without a hyphen, 31 February
// and an amount that is no number. The first and last lines are good and are both stored.
TEST_F(FkTurboTest, BadLinesReachTheErrorHandlerAndTheRestIsRead)
{
    const QString file = writeFile(QStringLiteral("zle.txt"),
                                   "x;75023;4210;15-03-2005;1;0;201-01\n"
                                   "x;75023;4210;15-03-2005;1;0\n"
                                   "x;75023;4210;15-03-2005;1;0;20101\n"
                                   "x;75023;4210;31-02-2005;1;0;201-01\n"
                                   "x;75023;4210;15-03-2005;abc;0;201-01\n"
                                   "x;75023;4210;16-03-2005;2;0;201-01\n");
    account(6, true, QStringLiteral("201"), QString(), file, -1);
    fill(-1);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("siedem")));
    EXPECT_TRUE(errors[1].description.contains(QStringLiteral("\"-\"")));
    EXPECT_TRUE(errors[2].description.contains(QStringLiteral("31-02-2005")));
    EXPECT_TRUE(errors[3].description.contains(QStringLiteral("abc")));
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|1|2005-03-15|1|-|"),
                                            QStringLiteral("75023|421|0|-1|2|2005-03-16|1|-|")}));
    EXPECT_FALSE(data().inTransaction());
}

}  // namespace
