/*
 * Checks how ledger rows get from a Firebird database into the program, at three levels. The text
 * tests cover the connection string and the grammar of extra conditions with no database at all.
 * InterBaseTest stores account rows with account(), runs fill() on a database file and compares
 * executionRows() and the log of panels and messages. InterBaseServerTest does the same through a
 * server process on the loopback address, where a wrong password is refused.
 */
#include "AccountingFixture.h"
#include "FirebirdFile.h"

#include "accounting/InterBaseLink.h"
#include "accounting/SqlFragment.h"
#include "platform/interbase/IbConnection.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>

namespace {

const QString ConnectFailed = QStringLiteral("message: Nie można połączyć się z bazą InterBase. Sprawdź połączenie");
const QString QueryFailed =
    QStringLiteral("message: Wystąpił błąd podczas otwierania zbioru księgowego. Sprawdź ustawienie połączenia");

// The key lies in the properties table of data.dat, which is why a second AppState opened on the
// same file can turn the text back. Protecting twice still leaves one key row.
TEST_F(AccountingFixture, ThePasswordIsProtectedWithoutSemicolonsAndTurnedBackByAnotherCopy)
{
    const QString password = QStringLiteral("tajne;hasło=ąę");
    const QString stored = InterBaseLink::protectPassword(app, password);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("ibp1:")));
    EXPECT_FALSE(stored.contains(u';'));
    EXPECT_FALSE(stored.contains(QStringLiteral("tajne")));
    EXPECT_NE(InterBaseLink::protectPassword(app, password), stored);  // a fresh nonce each time

    // Another copy of the program on the same data.dat.
    AppState other;
    other.dataConnection->open(app.dataConnectionString);
    EXPECT_EQ(InterBaseLink::unprotectPassword(other, stored), password);
    // A password in clear is used as it is, also one that merely looks protected.
    EXPECT_EQ(InterBaseLink::unprotectPassword(other, QStringLiteral("masterkey")), QStringLiteral("masterkey"));
    EXPECT_EQ(InterBaseLink::unprotectPassword(other, QStringLiteral("ibp1:abc")), QStringLiteral("ibp1:abc"));
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from properties where prop_name='InterBasePasswordKey'")), 1);
    EXPECT_EQ(InterBaseLink::defaultPassword(), QStringLiteral("pendolari"));
}

// A part is cut at its first equals sign, so the file name is=1.gdb survives whole and
// password=x=y gives x=y. With an empty Location the database name is the bare path, without a
// leading colon.
TEST(InterBaseText, KeysInAnyCaseValuesTrimmedAndTheDatabaseName)
{
    const InterBaseLink::Parts p = InterBaseLink::parse(
        QStringLiteral("Provider=IbOleDb; LOCATION = serwer ;Data Source=C:\\ks\\is=1.gdb;User id=sysdba;password=x=y"));
    EXPECT_EQ(p.location, QStringLiteral("serwer"));
    EXPECT_EQ(p.dataSource, QStringLiteral("C:\\ks\\is=1.gdb"));
    EXPECT_EQ(p.user, QStringLiteral("sysdba"));
    EXPECT_EQ(p.password, QStringLiteral("x=y"));
    EXPECT_EQ(InterBaseLink::databaseName(p), QStringLiteral("serwer:C:\\ks\\is=1.gdb"));
    EXPECT_EQ(InterBaseLink::databaseName(InterBaseLink::parse(QStringLiteral("Location=;Data Source=/d/a.fdb"))),
              QStringLiteral("/d/a.fdb"));
}

// The accepted text is rebuilt, not copied: names take the spelling of the column list and
// literals become parameters. Here 1, 2 and 3 turn into three question marks with three values in
// params.
TEST(InterBaseText, ConditionsPassOnlyTheSmallGrammar)
{
    const QStringList columns = {QStringLiteral("KONTO"), QStringLiteral("SUBKONTO")};
    const SqlFragment::Checked ok = SqlFragment::check(QStringLiteral("subkonto = 1 OR subkonto IN (2, 3) AND NOT konto IS NULL"),
                                                       columns, SqlFragment::Dialect::Firebird);
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(ok.sql, QStringLiteral("SUBKONTO = ? OR SUBKONTO IN (?, ?) AND NOT KONTO IS NULL"));
    EXPECT_EQ(ok.params.size(), 3u);
    // In order: a second statement, a subquery, both comment forms, an operator outside the
    // grammar, a name not in the column list, an unclosed text and an unclosed bracket.
    for (const char* bad : {"1=1; delete from b_ksiega", "konto in (select konto from b_ksiega)", "konto = 1 -- x",
                            "konto = 1 /* x */", "konto & 'a'", "rdb$relations = 1", "konto = 'a", "(konto = 1"})
        EXPECT_FALSE(SqlFragment::check(QString::fromUtf8(bad), columns, SqlFragment::Dialect::Firebird).ok) << bad;
}

TEST(InterBaseText, TheConditionTakesOnlyWhatTheServerKnows)
{
    const QStringList columns = {QStringLiteral("KONTO"), QStringLiteral("SUBKONTO")};
    // The check goes by the function's name and not by the number of its arguments: the Jet
    // dialect passes even Len(subkonto, 1), while for Firebird the same text is refused with the
    // list of allowed functions.
    for (const char* jetOnly : {"Mid", "Nz", "CStr", "InStr", "LCase", "UCase", "Len", "LTrim", "RTrim", "Substring"}) {
        const QString condition = QString::fromLatin1(jetOnly) + QStringLiteral("(subkonto, 1) = '1'");
        const SqlFragment::Checked c = SqlFragment::check(condition, columns, SqlFragment::Dialect::Firebird);
        EXPECT_FALSE(c.ok) << jetOnly;
        EXPECT_EQ(c.error, QStringLiteral("Niedozwolona funkcja %1 w wyrażeniu (w bazie InterBase można użyć funkcji: "
                                          "Left, Right, Trim, Upper, Lower).")
                               .arg(QString::fromLatin1(jetOnly)));
        // The same text is the Jet dialect's own.
        EXPECT_TRUE(SqlFragment::check(condition, columns, SqlFragment::Dialect::Jet).ok) << jetOnly;
    }
    const SqlFragment::Checked ok =
        SqlFragment::check(QStringLiteral("upper(left(subkonto, 2)) = 'AB'"), columns, SqlFragment::Dialect::Firebird);
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    // Function names are written in one fixed spelling, and literals inside a call become
    // parameters as well: 2 and 'AB' are the two question marks.
    EXPECT_EQ(ok.sql, QStringLiteral("Upper(Left(SUBKONTO, ?)) = ?"));
    // A double-quoted text is a name to the server, and "&" no operator of it.
    EXPECT_EQ(SqlFragment::check(QStringLiteral("konto = \"1\""), columns, SqlFragment::Dialect::Firebird).error,
              QStringLiteral("Tekst w warunku należy ująć w apostrofy ('...'), nie w cudzysłów."));
    EXPECT_FALSE(SqlFragment::check(QStringLiteral("konto & 'a' = 'b'"), columns, SqlFragment::Dialect::Firebird).ok);
}

class InterBaseTest : public AccountingFixture {
protected:
    // Each test gets a new database file with eight ledger rows. They include another year, a zero
    // paragraph, a row that carries account 130 on the credit side and two incomes, so that a
    // filter left out would show up as an extra line.
    void SetUp() override
    {
        AccountingFixture::SetUp();
        setProvider(QStringLiteral("Info-System-interbase"));
        file = env.path(QStringLiteral("is_pda.fdb"));
        {
            FirebirdFile fb(file);
            fb.exec("CREATE TABLE b_ksiega (konto INTEGER, pkonto INTEGER, subkonto INTEGER, psubkonto INTEGER, "
                    "dzial INTEGER, rozdzial INTEGER, paragraf INTEGER, kwota NUMERIC(18,2), data_ksieg DATE, rok INTEGER)");
            // Seventeen significant digits are more than a double is sure to keep, so this amount
            // shows whether it stayed exact. dzial 10 and rozdzial 1005 lack the leading zero that
            // the results must show.
            fb.exec("INSERT INTO b_ksiega VALUES (130, 0, 1, 0, 10, 1005, 4210, 123456789012345.67, '2005-03-01', 2005)");
            fb.exec("INSERT INTO b_ksiega VALUES (130, 0, 2, 0, 750, 75023, 4217, 0.01, '2005-03-02', 2005)");
            fb.exec("INSERT INTO b_ksiega VALUES (130, 0, 1, 0, 750, 75023, 4210, 99, '2004-03-02', 2004)");
            fb.exec("INSERT INTO b_ksiega VALUES (130, 0, 3, 0, 20, 2001, 4210, 7, '2005-03-03', 2005)");
            fb.exec("INSERT INTO b_ksiega VALUES (130, 0, 1, 0, 750, 75023, 0, 8, '2005-03-03', 2005)");
            fb.exec("INSERT INTO b_ksiega VALUES (999, 130, 9, 1, 750, 75023, 4240, 5, '2005-03-04', 2005)");
            fb.exec("INSERT INTO b_ksiega VALUES (130, 0, 5, 0, 756, 75615, 756, 3, '2005-04-01', 2005)");
            fb.exec("INSERT INTO b_ksiega VALUES (130, 0, 5, 0, 756, 75615, 310, 4, '2005-04-02', 2005)");
        }
    }

    QString connectionText(const QString& password = QStringLiteral("masterkey"))
    {
        return QStringLiteral("Provider=IbOleDb;Location=;Data Source=") + file +
               QStringLiteral(";User id=sysdba;password=") + password;
    }

    QString file;
};

TEST_F(InterBaseTest, TheDzialAsThreeDigitsTheYearAndExactAmounts)
{
    // dzial 010 is compared with the stored number 10 after padding to three digits. A result line
    // starts with rozdzial, the first three digits of the paragraph, its fourth digit for outlays,
    // the argument of fill, the amount and the date: 4210 gives 421 and 0.
    account(5, true, QStringLiteral("130"), QStringLiteral("010"), connectionText(), -1);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("01005|421|0|-1|123456789012345.67|2005-03-01|1|-|")}))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(log, (QStringList{QStringLiteral("panel: Przetwarzanie danych księgowych programu firmy Info-system") +
                                    modAccountingBase::PleaseWait,
                                QStringLiteral("panel closed")}));
}

// In SQL AND binds tighter than OR, so the condition must enter the query as one bracketed unit;
// otherwise half of it would escape the tests for account and year. On the credit side the same
// word SUBKONTO has to mean psubkonto, and the account is looked for in pkonto.
TEST_F(InterBaseTest, AnOrConditionStaysInsideTheAccountAndYearAndTheCreditSideTestsTheCreditColumns)
{
    account(5, true, QStringLiteral("130"), QStringLiteral("%%%"),
            connectionText(InterBaseLink::protectPassword(app, QStringLiteral("masterkey"))), -1,
            QStringLiteral("subkonto = 1 OR subkonto = 2"));
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("01005|421|0|-1|123456789012345.67|2005-03-01|1|-|"),
                                            QStringLiteral("75023|421|7|-1|0.01|2005-03-02|1|-|")}));

    data().execute(QStringLiteral("delete from accounts"));
    // dzial 75 takes the row of 750, so the value works as a prefix.
    account(5, true, QStringLiteral("130"), QStringLiteral("75"), connectionText(), 1, QStringLiteral("SUBKONTO = 1"));
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|424|0|-1|5|2005-03-04|1|-|")}));
}

// The same account row is filled twice with the classification flag changed in between. Under the
// new one the number is padded to four digits before the first three are taken: 756 becomes 0756
// and then 075, 310 becomes 0310 and then 031. The second result has two lines and not four,
// because a fill replaces what the previous one stored.
TEST_F(InterBaseTest, IncomesOfTheOldClassificationKeepThreeDigitsAndTheNewOneFour)
{
    account(5, false, QStringLiteral("130"), QStringLiteral("756"), connectionText(), -1);
    app.newClassification = false;
    fill(0);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75615|756|0|0|3|2005-04-01|1|-|"),
                                            QStringLiteral("75615|310|0|0|4|2005-04-02|1|-|")}));
    app.newClassification = true;
    fill(0);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75615|075|0|0|3|2005-04-01|1|-|"),
                                            QStringLiteral("75615|031|0|0|4|2005-04-02|1|-|")}));
}

// A refused condition must not fall back to an unfiltered read: the row gives no lines, the panel
// closes first and the message comes after it. An empty account is treated the same way instead of
// matching the whole ledger.
TEST_F(InterBaseTest, HostileConditionsAndAnEmptyAccountRunNothingAndSayTheQueryFailed)
{
    for (const char* extra : {"1=1; delete from b_ksiega", "konto in (select konto from b_ksiega)", "1=1 --"}) {
        log.clear();
        data().execute(QStringLiteral("delete from accounts"));
        account(5, true, QStringLiteral("130"), QStringLiteral("%%%"), connectionText(), -1, QString::fromUtf8(extra));
        fill(-1);
        EXPECT_TRUE(executionRows().isEmpty()) << extra;
        ASSERT_GE(log.size(), 2) << extra;
        EXPECT_EQ(log[log.size() - 2], QStringLiteral("panel closed")) << extra;
        EXPECT_EQ(log.last(), QueryFailed) << extra;
    }
    log.clear();
    data().execute(QStringLiteral("delete from accounts"));
    account(5, true, QString(), QStringLiteral("%%%"), connectionText(), -1);
    fill(-1);
    EXPECT_EQ(log.last(), QueryFailed);

    ib::Connection check;
    check.open(file, QStringLiteral("sysdba"), QStringLiteral("masterkey"));
    EXPECT_EQ(check.select(QStringLiteral("select count(*) from b_ksiega"))[0][0].toLong(), 8);
}

// The second account row is valid, yet nothing is read from it: a database that cannot be opened
// ends the whole fill, so the log has one panel and one message.
TEST_F(InterBaseTest, AFileThatIsNotThereEndsTheFillWithTheConnectionMessage)
{
    const QString missing = QStringLiteral("Provider=IbOleDb;Location=;Data Source=") + env.path(QStringLiteral("brak.fdb")) +
                            QStringLiteral(";User id=sysdba;password=tajne123");
    account(5, true, QStringLiteral("130"), QStringLiteral("%%%"), missing, -1);
    account(5, true, QStringLiteral("130"), QStringLiteral("%%%"), connectionText(), -1);
    fill(-1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("panel: Przetwarzanie danych księgowych programu firmy Info-system") +
                                    modAccountingBase::PleaseWait,
                                QStringLiteral("panel closed"), ConnectFailed}));
    EXPECT_TRUE(executionRows().isEmpty());
    // The password is in no log.
    QFile logFile(errortrap::logFilePath());
    if (logFile.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(logFile.readAll().contains("tajne123"));
    }
}



TEST_F(InterBaseTest, AConditionWithAJetFunctionRunsNothingAndEndsTheFill)
{
    account(5, true, QStringLiteral("130"), QStringLiteral("%%%"), connectionText(), -1, QStringLiteral("Mid(subkonto, 1, 1) = '1'"));
    EXPECT_FALSE(fill(-1));
    EXPECT_EQ(log.last(), QueryFailed);
    EXPECT_TRUE(executionRows().isEmpty());
}

TEST_F(InterBaseTest, AServerThatCannotBeReachedTakesBackWhatTheEarlierRowsRead)
{
    // The first database is read, the second cannot be reached: the fill ends on its
    // message and nothing it read stays.
    account(5, true, QStringLiteral("130"), QStringLiteral("010"), connectionText(), -1);
    // Location has the form host/port, here port 1 on the loopback address, where nothing is
    // expected to answer. The first row alone would yield one line, so an empty result shows that
    // lines already read were taken back.
    account(5, true, QStringLiteral("130"), QStringLiteral("%%%"),
            QStringLiteral("Provider=IbOleDb;Location=127.0.0.1/1;Data Source=/ks/is_pda.gdb;User id=sysdba;password=x"), -1);
    EXPECT_FALSE(fill(-1));
    EXPECT_EQ(log.last(), ConnectFailed);
    EXPECT_TRUE(executionRows().isEmpty());
}

// ---- a real server on the loopback address ----

namespace server {

const QString FirebirdHome = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString ServerProgram = QStringLiteral("/usr/sbin/firebird");
const QString Isql = QStringLiteral("/usr/bin/isql-fb");

}  // namespace server

// A Firebird server of the test's own: its root folder with its own configuration and
// security database, listening on 127.0.0.1 only; stopped by its process id.
class InterBaseServerTest : public AccountingFixture {
protected:
    // The order is fixed: folders and configuration, then the security database and its user, then
    // the ledger, and only then the server, which uses them. isql works on the files directly at
    // this point, since its names have no host part.
    void SetUp() override
    {
        AccountingFixture::SetUp();
        if (!QFile::exists(server::ServerProgram) || !QFile::exists(server::Isql))
            GTEST_SKIP() << "firebird3.0-server is not installed";
        setProvider(QStringLiteral("Info-System-interbase"));
        root = env.path(QStringLiteral("fbroot"));
        QDir().mkpath(root + QStringLiteral("/lock"));
        for (const char* item : {"firebird.msg", "intl", "plugins", "lib", "UDF"})
            QFile::link(server::FirebirdHome + u'/' + QString::fromLatin1(item), root + u'/' + QString::fromLatin1(item));
        QFile::copy(server::FirebirdHome + QStringLiteral("/plugins.conf"), root + QStringLiteral("/plugins.conf"));
        writeFile(QStringLiteral("fbroot/databases.conf"), QByteArray());
        // The process id spreads the port over 30000 to 34999, so test processes running side by
        // side seldom collide: id 12345 gives 32345.
        port = 30000 + int(QCoreApplication::applicationPid() % 5000);
        // Login and user management both go through Srp, the plugin under which SYSDBA is created
        // below; the server would not find the user under another one.
        writeFile(QStringLiteral("fbroot/firebird.conf"),
                  "SecurityDatabase = " + QFile::encodeName(root) + "/sec.fdb\n"
                  "RemoteServicePort = " + QByteArray::number(port) + "\n"
                  "RemoteBindAddress = 127.0.0.1\n"
                  "AuthServer = Srp\nUserManager = Srp\n");
        isql("CREATE DATABASE '" + QFile::encodeName(root) + "/sec.fdb' USER 'SYSDBA';\n");
        isql("CONNECT '" + QFile::encodeName(root) + "/sec.fdb' USER 'SYSDBA';\n"
             "CREATE USER SYSDBA PASSWORD 'geheim9' USING PLUGIN Srp;\nCOMMIT;\n");
        isql("CREATE DATABASE '" + QFile::encodeName(root) + "/data.fdb' USER 'SYSDBA';\n"
             "CREATE TABLE b_ksiega (konto INTEGER, pkonto INTEGER, subkonto INTEGER, psubkonto INTEGER, dzial INTEGER, "
             "rozdzial INTEGER, paragraf INTEGER, kwota NUMERIC(18,2), data_ksieg DATE, rok INTEGER);\n"
             "INSERT INTO b_ksiega VALUES (130, 0, 1, 0, 750, 75023, 4210, 15.25, '2005-06-01', 2005);\nCOMMIT;\n");

        firebird.setProcessEnvironment(serverEnvironment());
        firebird.start(server::ServerProgram, {});
        ASSERT_TRUE(firebird.waitForStarted(5000));
        // Up when it answers.
        QElapsedTimer clock;
        clock.start();
        // waitForStarted only says that the process exists, not that it listens. A failed login is
        // therefore repeated every 100 ms, and after a minute the last error fails the test.
        for (;;) {
            try {
                ib::Connection probe;
                probe.open(database(), QStringLiteral("SYSDBA"), QStringLiteral("geheim9"));
                break;
            } catch (const ib::Error& e) {
                ASSERT_LT(clock.elapsed(), 60000) << e.message().toStdString();
                QThread::msleep(100);
            }
        }
    }

    // SIGTERM lets the server shut down in order; kill follows only if it is still there after 5
    // seconds. The state test covers a skipped SetUp, after which TearDown still runs.
    void TearDown() override
    {
        if (firebird.state() != QProcess::NotRunning) {
            ::kill(pid_t(firebird.processId()), SIGTERM);
            if (!firebird.waitForFinished(5000)) {
                firebird.kill();
                firebird.waitForFinished(2000);
            }
        }
        AccountingFixture::TearDown();
    }

    // isql and the server must share these values: FIREBIRD makes both read the configuration in
    // root, and so the same security database.
    QProcessEnvironment serverEnvironment() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("FIREBIRD"), root);
        e.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
        return e;
    }

    void isql(const QByteArray& script)
    {
        QProcess p;
        p.setProcessEnvironment(serverEnvironment());
        p.start(server::Isql, {QStringLiteral("-q")});
        ASSERT_TRUE(p.waitForStarted(5000));
        p.write(script);
        // Closing the input tells isql that the script is complete; without it the process would
        // keep waiting.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
        ASSERT_FALSE(out.contains("Statement failed")) << out.constData();
    }

    // Gives host/port:path, the same form that databaseName makes of the Location and Data Source
    // in connectionText.
    QString database() const
    {
        return QStringLiteral("127.0.0.1/%1:%2/data.fdb").arg(port).arg(root);
    }

    QString connectionText(const QString& password) const
    {
        // root and password are filled in by one call, so a percent sign with a digit inside
        // either is not taken for a place marker.
        return QStringLiteral("Provider=IbOleDb;Location=127.0.0.1/%1;Data Source=%2/data.fdb;User id=SYSDBA;password=%3")
            .arg(port)
            .arg(root, password);
    }

    QString root;
    int port = 0;
    QProcess firebird;
};

TEST_F(InterBaseServerTest, TheProtectedPasswordReachesTheServerTurnedBackAndAWrongOneIsRefused)
{
    // The amount arrives only if the protected text was turned back before the login; the second
    // half takes the same path with a wrong password.
    account(5, true, QStringLiteral("130"), QStringLiteral("750"),
            connectionText(InterBaseLink::protectPassword(app, QStringLiteral("geheim9"))), -1);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|15.25|2005-06-01|1|-|")}))
        << log.join(u'\n').toStdString();

    log.clear();
    data().execute(QStringLiteral("delete from accounts"));
    account(5, true, QStringLiteral("130"), QStringLiteral("750"),
            connectionText(InterBaseLink::protectPassword(app, QStringLiteral("zle"))), -1);
    fill(-1);
    EXPECT_TRUE(executionRows().isEmpty());
    EXPECT_EQ(log.last(), ConnectFailed);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("panel closed"));
}

}  // namespace
