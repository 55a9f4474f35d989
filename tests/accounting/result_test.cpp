/*
 * Drives the accounting fill through its possible endings and checks what each one returns and
 * leaves behind. SetUp seeds one planned amount, a second budget with a booked amount and a
 * Firebird file with an empty ledger table. The test then walks a table of cases, writing the
 * provider name and account row for each before calling the fill. After every case the return
 * value, last message, execution rows, plan row, progress panel and transaction state are
 * compared.
 */
#include "AccountingFixture.h"
#include "FirebirdFile.h"

#include <QRegularExpression>
#include <functional>

namespace {

const QString ConnectFailed = QStringLiteral("Nie można połączyć się z bazą InterBase. Sprawdź połączenie");
const QString QueryFailed = QStringLiteral("Wystąpił błąd podczas otwierania zbioru księgowego. Sprawdź ustawienie połączenia");

class ResultTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, since the helpers below write into the database it
        // prepares. The 100 becomes the plan row that must survive each case; the 40 goes to the
        // second budget, where the "own data" case finds it as execution.
        AccountingFixture::SetUp();
        const std::int32_t plan = resolution(QStringLiteral("I/1/05"), QDate(2005, 1, 10), 1);
        entry(plan, sub75023, par421, 0, true, zl(100));
        other = addBudget(QStringLiteral("Wykonanie"), 2005);
        const std::int32_t booked = resolution(QStringLiteral("W1"), QDate(2005, 2, 1), 1, db::Value(), other);
        entry(booked, sub75023, par421, 0, true, zl(40));
        firebird = env.path(QStringLiteral("is_pda.fdb"));
        // The table gets columns but no rows, so the "query refused" case fails because of its
        // account settings and not because the file or table is absent.
        FirebirdFile fb(firebird);
        fb.exec("CREATE TABLE b_ksiega (konto INTEGER, pkonto INTEGER, subkonto INTEGER, psubkonto INTEGER, "
                "dzial INTEGER, rozdzial INTEGER, paragraf INTEGER, kwota NUMERIC(18,2), data_ksieg DATE, rok INTEGER)");
    }

    qint64 planRows()
    {
        return count(data(), QStringLiteral("select count(*) from TempSpent where sp_sessionId=? and sp_Pown<>0"),
                     {app.sessionId});
    }

    // Id of the second budget; the "own data" case passes it as the first account of provider 0.
    std::int32_t other = 0;
    QString firebird;
};

// Every way the fill can end, with what it tells its caller and what it leaves.
TEST_F(ResultTest, TheFillsResultForEveryMessageItCanEndOn)
{
    // The second line has a five-digit year and cannot be read as a date. Ignoring the error keeps
    // the first line, giving 1 execution row; leaving the procedure gives 0.
    const QString fkTurbo = writeFile(QStringLiteral("fk.txt"), "x;75023;4210;15-03-2005;5;0;201-01\n"
                                                               "x;75023;4210;15-03-20050;5;0;201-01\n");
    const QString dbf = folder(QStringLiteral("fk2004")) + QStringLiteral("salda.dbf");
    writeDbf(dbf, {{"PM_KONTO", 'C', 20}, {"PM_SALDO", 'N', 14, 2}}, {{QStringLiteral("130-75 750234210"), QStringLiteral("1")}});
    {
        QFile f(dbf);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A dBase header holds its record count at byte 4, as four bytes with the lowest first. It
        // now says 2 while one record follows, so reading runs past the data.
        f.seek(4);
        f.write(QByteArray("\x02\x00\x00\x00", 4));  // two records where there is one
    }
    const QString unreachable = QStringLiteral("Provider=IbOleDb;Location=127.0.0.1/1;Data Source=/brak/is_pda.gdb;"
                                               "User id=sysdba;password=x");
    const QString local = QStringLiteral("Provider=IbOleDb;Location=;Data Source=") + firebird +
                          QStringLiteral(";User id=sysdba;password=masterkey");
    // A null provider means no AccountDatabase row at all, unlike "nieznany", which is a stored
    // but unknown name.
    const struct {
        const char* what;
        const char* provider;
        std::function<void()> configure;
        int answer;
        bool result;
        QString message;  // the last one shown, none when empty
        int executionRows;
    } cases[] = {
        {"own data", "Wintaro", [&] { account(0, true, QString::number(other), QString(), QString(), 0); },
         errortrap::Next, true, QString(), 1},
        {"no system", "nieznany", [] {}, errortrap::Next, true, QString(), 0},
        {"no configuration", "Radix", [] {}, errortrap::Next, false, modAccountingBase::CheckFailedText, 0},
        {"missing file", "Qwant",
         [&] { account(2, true, QStringLiteral("130"), QStringLiteral("750"), env.path(QStringLiteral("BRAKP.DBF")), -1); },
         errortrap::Next, false,
         QStringLiteral("Podany plik (") + env.path(QStringLiteral("BRAKP.DBF")) +
             QStringLiteral(") w ustawieniach połączenia z bazą księgową nie istnieje. Sprawdź ścieżkę i spróbuj ponownie."),
         0},
        {"unreachable server", "Info-System-interbase",
         [&] { account(5, true, QStringLiteral("130"), QStringLiteral("%%%"), unreachable, -1); }, errortrap::Next, false,
         ConnectFailed, 0},
        {"query refused", "Info-System-interbase",
         [&] { account(5, true, QString(), QStringLiteral("%%%"), local, -1); }, errortrap::Next, false, QueryFailed, 0},
        {"no provider, left", nullptr, [] {}, errortrap::LeaveProcedure, false, QString(), 0},
        {"no provider, ignored", nullptr, [] {}, errortrap::Next, true, QString(), 0},
        {"bad line, left", "Fk Turbo", [&] { account(6, true, QStringLiteral("201"), QString(), fkTurbo, -1); },
         errortrap::LeaveProcedure, false, QString(), 0},
        {"bad line, ignored", "Fk Turbo", [&] { account(6, true, QStringLiteral("201"), QString(), fkTurbo, -1); },
         errortrap::Next, true, QString(), 1},
        {"damaged table, left", "FK2004", [&] { account(8, true, QStringLiteral("130"), QString(), dbf, 1); },
         errortrap::LeaveProcedure, false, QString(), 0},
    };
    // The cases share one database, so settings and logs are reset here. Execution rows are not:
    // "own data" leaves 1 and the next case expects 0, so the fill must drop earlier rows itself.
    for (const auto& c : cases) {
        log.clear();
        errors.clear();
        answerErrors(c.answer);
        data().execute(QStringLiteral("delete from accounts"));
        data().execute(QStringLiteral("delete from properties where prop_name='AccountDatabase'"));
        if (c.provider)
            data().execute(QStringLiteral("insert into properties (prop_name, prop_value) values ('AccountDatabase', ?)"),
                           {QString::fromUtf8(c.provider)});
        c.configure();
        EXPECT_EQ(fill(-1), c.result) << c.what;
        // With no message logged, value(-1) yields an empty string, so a missing message fails the
        // comparison instead of crashing.
        const QStringList messages = log.filter(QRegularExpression(QStringLiteral("^message: ")));
        if (c.message.isEmpty())
            EXPECT_TRUE(messages.isEmpty()) << c.what << ": " << messages.join(u'\n').toStdString();
        else
            EXPECT_EQ(messages.value(messages.size() - 1), QStringLiteral("message: ") + c.message) << c.what;
        EXPECT_EQ(executionRows().size(), c.executionRows) << c.what;
        // Checked for failures too: the plan stays, the panel is closed and no transaction is left
        // open.
        EXPECT_EQ(planRows(), 1) << c.what;
        EXPECT_FALSE(panel.isLoaded()) << c.what;
        EXPECT_FALSE(data().inTransaction()) << c.what;
    }
}

}  // namespace
