/*
 * Checks how a semicolon-separated file of bookings is read for the provider "Fk Turbo". Each test
 * writes its content through file(), which also points the only account row at it, then runs fill
 * and looks at the execution rows and the trapped errors. answerErrors sets the reply beforehand:
 * Next passes over the bad line, LeaveProcedure makes fill return false. The one plan row from
 * SetUp has to survive a refused file.
 */
#include "AccountingFixture.h"

namespace {

class FkTurboFileTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        setProvider(QStringLiteral("Fk Turbo"));
        const std::int32_t plan = resolution(QStringLiteral("I/1/05"), QDate(2005, 1, 10), 1);
        entry(plan, sub75023, par421, 0, true, zl(100));
    }

    // Writes to the same file name and replaces all account rows, so a test can call it repeatedly
    // and the next fill reads only the latest content. Tests need the returned path for the
    // expected error texts.
    QString file(const QByteArray& content)
    {
        const QString path = writeFile(QStringLiteral("fk.txt"), content);
        data().execute(QStringLiteral("delete from accounts"));
        account(6, true, QStringLiteral("201"), QString(), path, -1);
        return path;
    }

    qint64 planRows()
    {
        return count(data(), QStringLiteral("select count(*) from TempSpent where sp_sessionId=? and sp_Pown<>0"),
                     {app.sessionId});
    }
};

// Amounts run from 1 to n, so a lost or merged line changes the sum. The line end follows the last
// line as well; an empty one would run several lines together and is used only with n = 1.
QByteArray bookings(int n, const char* lineEnd)
{
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += "x;75023;4210;15-03-2005;" + QByteArray::number(i) + ";0;201-01" + lineEnd;
    return out;
}

TEST_F(FkTurboFileTest, EveryLineIsReadWhateverItsLineEnds)
{
    // The mixed case counts 3 + 3 + 3 + 1 = 10: the extra line ends are blank lines that give
    // neither a row nor an error, and the last booking has no line end at all.
    const struct {
        const char* what;
        QByteArray content;
        int rows;
    } cases[] = {
        {"CR alone", bookings(200, "\r"), 200},
        {"CR LF", bookings(200, "\r\n"), 200},
        {"mixed", bookings(3, "\r") + bookings(3, "\n") + bookings(3, "\r\n") + "\r\n\r\r\n" + bookings(1, ""), 10},
    };
    // Each fill replaces the rows of the one before, so the sum after the loop belongs to the
    // mixed case: 3 * (1 + 2 + 3) + 1 = 19, at 10000 currency units to one.
    for (const auto& c : cases) {
        file(c.content);
        EXPECT_TRUE(fill(-1)) << c.what;
        EXPECT_EQ(executionRows().size(), c.rows) << c.what;
        EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors[0].description.toStdString());
        errors.clear();
    }
    // The amounts are the lines' own, so no line was merged into another.
    EXPECT_EQ(data().scalar(QStringLiteral("select sum(sp_own) from TempSpent where sp_sessionId=?"), {app.sessionId})
                  .toCurrency(),
              Currency::fromUnits((1 + 2 + 3) * 3 * 10000 + 10000));
}

TEST_F(FkTurboFileTest, BadLinesAreNamedAndTheClerkDecides)
{
    const QString good = QStringLiteral("x;75023;4210;16-03-2005;2;0;201-01");
    // The dates fail for different reasons: 31-02-2005 has the right form but no such day exists,
    // and 01-01-0099 is refused although its year has four digits.
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"x;75023;4210;15-03-20050;1;0;201-01", "niepoprawna data \"15-03-20050\" (oczekiwana dd-mm-rrrr)."},
        {"x;75023;4210;1-1-05;1;0;201-01", "niepoprawna data \"1-1-05\" (oczekiwana dd-mm-rrrr)."},
        {"x;75023;4210;01-01-0099;1;0;201-01", "niepoprawna data \"01-01-0099\" (oczekiwana dd-mm-rrrr)."},
        {"x;75023;4210;15-03-99999;1;0;201-01", "niepoprawna data \"15-03-99999\" (oczekiwana dd-mm-rrrr)."},
        {"x;75023;4210;31-02-2005;1;0;201-01", "niepoprawna data \"31-02-2005\" (oczekiwana dd-mm-rrrr)."},
        {"x; ;4210;15-03-2005;1;0;201-01", "pole 2 (rozdział) jest puste."},
        {"x;75023;;15-03-2005;1;0;201-01", "pole 3 (paragraf) jest puste."},
        {"x;75023;4210;15-03-2005;1;0;201-01x;75023;4210;16-03-2005;2;0;201-01",
         "wiersz zawiera dwa księgowania (brak znaku końca wiersza)."},
    };
    for (const auto& c : cases) {
        // Ignored, the line is passed over and the rest read.
        const QString path = file("x;75023;4210;15-03-2005;1;0;201-01\n" + QByteArray(c.line) + "\n" + good.toUtf8() + "\n");
        // Also drops the error left by the LeaveProcedure run of the previous case, which the
        // count below would otherwise include.
        errors.clear();
        answerErrors(errortrap::Next);
        EXPECT_TRUE(fill(-1)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].description,
                  QStringLiteral("Plik %1, wiersz 2: %2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(c.why)));
        EXPECT_EQ(executionRows().size(), 2) << c.line;

        // Not ignored, nothing of the file stays; the plan does.
        answerErrors(errortrap::LeaveProcedure);
        EXPECT_FALSE(fill(-1)) << c.line;
        EXPECT_TRUE(executionRows().isEmpty()) << c.line;
        EXPECT_EQ(planRows(), 1) << c.line;
    }
    // Lines with more fields than the seven read are not two bookings.
    file("x;75023;4210;15-03-2005;1;0;201-01;\nx;75023;4210;15-03-2005;1;0;201-01;opis;a;b;c;d;e\n");
    errors.clear();
    EXPECT_TRUE(fill(-1));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(executionRows().size(), 2);
}

TEST_F(FkTurboFileTest, RowsWrittenBeforeABadLineGoBackWithIt)
{
    // More lines than one batch: the first batch is stored before the bad line is met.
    file(bookings(6000, "\n") + "x;75023;4210;15-03-99999;1;0;201-01\n");
    answerErrors(errortrap::LeaveProcedure);
    EXPECT_FALSE(fill(-1));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("wiersz 6001:")));
    EXPECT_TRUE(executionRows().isEmpty());
    EXPECT_EQ(planRows(), 1);
    // Undoing the rows must also end the transaction; the plan row checked above shows that the
    // plan is not undone with them.
    EXPECT_FALSE(data().inTransaction());
}

TEST_F(FkTurboFileTest, AHugeFileWithoutLineBreaksIsRefusedAtItsFirstLine)
{
    const QString path = file("x;75023;4210;15-03-2005;1;0;201-01");
    {
        // Growing the file adds zero bytes and no line break, so all of it is one line. The block
        // ends the life of the QFile before fill opens the path.
        QFile f(path);
        ASSERT_TRUE(f.resize(300LL * 1024 * 1024));  // sparse: takes no room on disk
    }
    answerErrors(errortrap::LeaveProcedure);
    EXPECT_FALSE(fill(-1));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].description,
              QStringLiteral("Plik %1, wiersz 1: wiersz jest dłuższy niż 4096 znaków (plik nie jest wykazem księgowań lub "
                             "brak w nim znaków końca wiersza).")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(executionRows().isEmpty());

    // Ignored, the rest of the long line is passed over and the next line read.
    file(QByteArray(10000, 'x') + "\nx;75023;4210;15-03-2005;1;0;201-01\n");
    errors.clear();
    answerErrors(errortrap::Next);
    EXPECT_TRUE(fill(-1));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(executionRows().size(), 1);
}

TEST_F(FkTurboFileTest, ABookingWithoutAUnitCodeAndAUnitWithoutASymbolMatchNothing)
{
    // The first booking has nothing after the paragraph digits; the second carries the unit symbol
    // A after 4210.
    file("x;75023;421;15-03-2005;1;0;201-01\n"
         "x;75023;4210A;15-03-2005;2;0;201-01\n");
    // A missing code must not pair with the null symbol here or the empty one below; such a
    // booking gets -1 in sp_detId.
    data().execute(QStringLiteral("insert into units (unt_name, unt_account) values ('Bez symbolu', NULL)"));
    data().execute(QStringLiteral("insert into units (unt_name, unt_account) values ('Pusta', '')"));
    data().execute(QStringLiteral("insert into units (unt_name, unt_account) values ('A', 'A')"));
    // Must be read straight after the insert of unit A, as a further insert would change it.
    const QString a = QString::number(data().lastInsertId());
    EXPECT_TRUE(fill(-1, true));
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|1|2005-03-15|1|-1|"),
                                            QStringLiteral("75023|421|0|-1|2|2005-03-15|1|") + a + u'|'}));
}

}  // namespace
