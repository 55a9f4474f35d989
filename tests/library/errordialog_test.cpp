/*
 * Tests how ErrorDialog turns a reported error into a question to the user and the answer into an
 * action number: 1 to retry, 2 to go on, 3 to leave. A scripted screen supplies the answers and
 * records the messages, and a counter stands in for ending the program. General errors get an
 * Abort, Retry, Ignore box, while a lost or unreadable data file leads to a Yes or No question
 * about reopening it. A Yes tries to open a new connection on the real SQLite file made for each
 * test, and may lead to the same question again or to a general error.
 */
#include "library/ErrorDialog.h"

#include "platform/db/DbError.h"
#include "platform/ui/Ui.h"
#include "support/TestEnv.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using errortrap::ErrorInfo;

namespace {

const QString LostQuestion =
    QStringLiteral("Wystąpił problem z połączeniem. Czy ponowić probę otwarcia połączenia?");

// Writes the file with the SQLite library directly, so the fixture does not depend on the
// connection class it goes on to use. The one budget row lets a test prove that a reopened
// connection really reads this file.
void makeDataFile(const QString& path)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE budgets (bud_id INTEGER PRIMARY KEY, bud_name TEXT);"
                              "INSERT INTO budgets (bud_name) VALUES ('Budżet 2005');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
}

// Takes the description before the native error, the reverse of their order in ErrorInfo, because
// most callers need only the first two arguments.
ErrorInfo error(int number, const QString& description, int nativeError = 0, int line = 10)
{
    return {number, nativeError, description, QStringLiteral("modLibrary.bas"),
            QStringLiteral("Sub updateDataBase"), line};
}

// Runs a hook before answering a question, so that a test can change the world between
// the user's attempts.
class HookedService : public ui::ScriptedService {
public:
    std::function<void(int questionIndex)> beforeAnswer;
    ui::Answer message(const ui::Message& m) override
    {
        // The message is not yet recorded at this point, so the size is the zero-based index of
        // the question: 0 for the first, 1 for the second.
        if (beforeAnswer)
            beforeAnswer(int(messages.size()));
        return ScriptedService::message(m);
    }
};

class ErrorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataPath = env.path(QStringLiteral("data.dat"));
        makeDataFile(dataPath);
        app.dataConnectionString = db::connectionStringFor(dataPath);
        app.dataConnection->open(app.dataConnectionString);
    }

    TestEnv env;
    AppState app;
    QString dataPath;
    // The order of these members matters: scope takes screen and dialog takes app, so both must be
    // built earlier and destroyed later.
    HookedService screen;
    ui::ScopedService scope{screen};
    int quits = 0;
    // The callback takes the place of ending the program, so a test can check whether and how
    // often that was asked for.
    ErrorDialog dialog{app, [this] { ++quits; }};
};

}  // namespace

TEST_F(ErrorDialogTest, EveryFourthErrorNamesTheProcedureAndLine)
{
    struct Case {
        ErrorInfo e;
        ui::Answer answer;
        QString text;
        int action;
    };
    // The cases share one dialog and their order counts: only the fourth, 3022, gets the procedure
    // and line added to its text. The line numbers differ so that a value kept from an earlier
    // error would show.
    const Case cases[] = {
        {error(3024, QStringLiteral("Nie można odnaleźć pliku"), 0, 10), ui::Answer::Abort,
         QStringLiteral("Wystąpił nieoczekiwany błąd, numer: 3024\r\nOpis błędu:Nie można odnaleźć pliku"),
         3},
        {error(3075, QStringLiteral("Błąd składni"), 0, 20), ui::Answer::Retry,
         QStringLiteral("Wystąpił nieoczekiwany błąd, numer: 3075\r\nOpis błędu:Błąd składni"), 1},
        {error(9, QStringLiteral("Indeks poza zakresem"), 0, 30), ui::Answer::Ignore,
         QStringLiteral("Wystąpił nieoczekiwany błąd, numer: 9\r\nOpis błędu:Indeks poza zakresem"), 2},
        {error(3022, QStringLiteral("Powtórzona wartość"), 0, 40), ui::Answer::Ignore,
         QStringLiteral("Wystąpił nieoczekiwany błąd, numer: 3022\r\nOpis błędu:Powtórzona wartość"
                        " ,procedura:Sub updateDataBase, linia:40"),
         2},
        {error(6, QStringLiteral("Przepełnienie"), 0, 50), ui::Answer::Retry,
         QStringLiteral("Wystąpił nieoczekiwany błąd, numer: 6\r\nOpis błędu:Przepełnienie"), 1},
    };
    for (const Case& c : cases) {
        screen.answers = {c.answer};
        EXPECT_EQ(dialog(c.e), c.action) << c.e.number;
        ASSERT_FALSE(screen.messages.empty());
        const ui::Message& m = screen.messages.back();
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.buttons, ui::Buttons::AbortRetryIgnore);
        EXPECT_EQ(m.icon, ui::Icon::Critical);
        EXPECT_TRUE(m.title.isEmpty());
    }
    // After five errors the count is 1, not 5: the fourth closed a round and the fifth began a new
    // one.
    EXPECT_EQ(dialog.shownCount(), 1);
    EXPECT_EQ(quits, 0);
}

// The engine's English texts never stand alone: what failed comes first, in Polish, the
// engine's text after it; the program's own Polish texts are shown as they are.
TEST_F(ErrorDialogTest, EngineTextsComeAfterAPolishSentence)
{
    struct Case {
        ErrorInfo e;
        QString text;
    };
    const QString head = QStringLiteral("Wystąpił nieoczekiwany błąd, numer: %1\r\nOpis błędu:");
    // The error number alone does not settle the sentence. Generic with SQLITE_FULL gets one and
    // Generic with 0 does not; SQLITE_BUSY gets one under Locked but not under FileInUse, whose
    // text is already Polish.
    const Case cases[] = {
        {error(db::err::NoSuchTable, QStringLiteral("no such table: budgets"), -1),
         head.arg(db::err::NoSuchTable)
             + QStringLiteral("W pliku bazy danych brak tabeli lub pola, których program potrzebuje: to nie jest plik "
                              "tego programu albo jest niekompletny. (no such table: budgets)")},
        {error(db::err::Generic, QStringLiteral("database or disk is full"), SQLITE_FULL),
         head.arg(db::err::Generic)
             + QStringLiteral("Na dysku z bazą danych zabrakło miejsca; zmiany nie zostały zapisane. (database or disk is full)")},
        {error(db::err::ReadOnly, QStringLiteral("attempt to write a readonly database"), SQLITE_READONLY),
         head.arg(db::err::ReadOnly)
             + QStringLiteral("Nie można zapisać zmian: plik bazy danych lub jego folder jest tylko do odczytu. "
                              "(attempt to write a readonly database)")},
        {error(db::err::Locked, QStringLiteral("database is locked"), SQLITE_BUSY),
         head.arg(db::err::Locked)
             + QStringLiteral("Baza danych była zajęta przez innego użytkownika dłużej, niż program może czekać; zmiany "
                              "nie zostały zapisane. (database is locked)")},
        {error(db::err::Generic, QStringLiteral("Połączenie z bazą danych jest zamknięte."), 0),
         head.arg(db::err::Generic) + QStringLiteral("Połączenie z bazą danych jest zamknięte.")},
        {error(db::err::FileInUse, QStringLiteral("Plik 'x' jest otwarty na wyłączność przez innego użytkownika."),
               SQLITE_BUSY),
         head.arg(db::err::FileInUse) + QStringLiteral("Plik 'x' jest otwarty na wyłączność przez innego użytkownika.")},
    };
    for (const Case& c : cases) {
        screen.answers = {ui::Answer::Ignore};
        dialog(c.e);
        ASSERT_FALSE(screen.messages.empty());
        // Only the start is compared, because the fourth case in this loop also carries the
        // procedure and line at its end.
        EXPECT_TRUE(screen.messages.back().text.startsWith(c.text)) << screen.messages.back().text.toStdString();
    }
}

TEST_F(ErrorDialogTest, ReopenedConnectionRetriesOnANewOpenConnection)
{
    for (const int native : {db::native::Lost, db::native::Unreadable}) {
        // The old object is kept alive after the replacement, so its address cannot be used again
        // and comparing the pointers is a sound test for a new connection.
        db::Connection* old = app.dataConnection.get();
        screen.messages.clear();
        screen.answers = {ui::Answer::Yes};
        EXPECT_EQ(dialog(error(db::err::Generic, QStringLiteral("Dysk niedostępny"), native)), 1);
        ASSERT_EQ(screen.messages.size(), 1u);
        EXPECT_EQ(screen.messages[0].text, LostQuestion);
        EXPECT_EQ(screen.messages[0].buttons, ui::Buttons::YesNo);
        ASSERT_NE(app.dataConnection.get(), old);
        EXPECT_FALSE(old->isOpen());  // replaced, still a valid object for whoever points at it
        ASSERT_TRUE(app.dataConnection->isOpen());
        EXPECT_EQ(app.dataConnection->path(), dataPath);
        // An open connection could still be on an empty file; reading the row shows that it is the
        // right one.
        EXPECT_EQ(app.dataConnection->scalar(QStringLiteral("SELECT bud_name FROM budgets")).toString(),
                  QStringLiteral("Budżet 2005"));
    }
    EXPECT_EQ(dialog.shownCount(), 0);  // a lost connection is no general error
    EXPECT_EQ(quits, 0);
}

TEST_F(ErrorDialogTest, NoToReopeningEndsTheProgram)
{
    db::Connection* old = app.dataConnection.get();
    screen.answers = {ui::Answer::No};
    // Leaving with 3 is also what Abort gives on a general error, but only this No asks for the
    // program to end, and the connection is not replaced.
    EXPECT_EQ(dialog(error(db::err::Generic, QStringLiteral("Dysk niedostępny"), db::native::Lost)), 3);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(app.dataConnection.get(), old);
}

TEST_F(ErrorDialogTest, AFailedReopenAsksAgain)
{
    const QString away = env.path(QStringLiteral("away.dat"));
    app.dataConnection->close();
    ASSERT_TRUE(QFile::rename(dataPath, away));
    // The file comes back before the user's second Yes.
    screen.beforeAnswer = [&](int index) {
        // Index 0 does nothing, so the first Yes meets a missing file and must fail instead of
        // creating an empty one. The file is back before the second Yes is given, and that attempt
        // succeeds.
        if (index == 1)
            QFile::rename(away, dataPath);
    };
    screen.answers = {ui::Answer::Yes, ui::Answer::Yes};
    EXPECT_EQ(dialog(error(db::err::Generic, QStringLiteral("Dysk niedostępny"), db::native::Lost)), 1);
    ASSERT_EQ(screen.messages.size(), 2u);
    EXPECT_EQ(screen.messages[0].text, LostQuestion);
    EXPECT_EQ(screen.messages[1].text, LostQuestion);
    EXPECT_TRUE(app.dataConnection->isOpen());
}

TEST_F(ErrorDialogTest, AReopenOfAnUnreadableFileAsksAgain)
{
    app.dataConnection->close();
    // The file is read whole and closed again before it is overwritten, so the same bytes can be
    // put back later.
    const QByteArray good = [&] {
        QFile f(dataPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(good.isEmpty());
    auto overwrite = [&](const QByteArray& bytes) {
        QFile f(dataPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // SQLite can open such a file without complaint and notices the bad header only when it first
    // reads. The first Yes must still count as a failed reopen and lead to the second question.
    overwrite(QByteArray(4096, 'x'));
    screen.beforeAnswer = [&](int index) {
        if (index == 1)
            overwrite(good);
    };
    screen.answers = {ui::Answer::Yes, ui::Answer::Yes};
    EXPECT_EQ(dialog(error(db::err::Generic, QStringLiteral("Dysk niedostępny"), db::native::Lost)), 1);
    EXPECT_EQ(screen.messages.size(), 2u);
    EXPECT_TRUE(app.dataConnection->isOpen());
}

TEST_F(ErrorDialogTest, AReopenFailingForAnotherReasonShowsThatError)
{
    app.dataConnection->close();
    db::Connection holder;
    // Holding the file exclusively makes the reopen fail with FileInUse, which is neither a lost
    // nor an unreadable file. It therefore goes to the general box instead of repeating the
    // question.
    holder.openFile(dataPath, true);
    screen.answers = {ui::Answer::Yes, ui::Answer::Abort};
    EXPECT_EQ(dialog(error(db::err::Generic, QStringLiteral("Dysk niedostępny"), db::native::Lost, 70)), 3);
    ASSERT_EQ(screen.messages.size(), 2u);
    EXPECT_EQ(screen.messages[0].text, LostQuestion);
    EXPECT_EQ(screen.messages[1].buttons, ui::Buttons::AbortRetryIgnore);
    EXPECT_TRUE(screen.messages[1].text.startsWith(
        QStringLiteral("Wystąpił nieoczekiwany błąd, numer: %1\r\nOpis błędu:").arg(db::err::FileInUse)))
        << screen.messages[1].text.toStdString();
    EXPECT_FALSE(app.dataConnection->isOpen());
    // Only the second message counts as a general error. Abort leaves the procedure with 3 but
    // does not end the program, so quits stays at 0.
    EXPECT_EQ(dialog.shownCount(), 1);
    EXPECT_EQ(quits, 0);
}

TEST_F(ErrorDialogTest, AnEarlierLostConnectionDoesNotColourLaterErrors)
{
    screen.answers = {ui::Answer::Yes};
    ASSERT_EQ(dialog(error(db::err::Generic, QStringLiteral("Dysk niedostępny"), db::native::Lost)), 1);
    screen.messages.clear();
    // The script is set afresh for a different kind of box. The lost connection was not counted,
    // so this is the first general error and its text has no procedure or line.
    screen.answers = {ui::Answer::Ignore};
    EXPECT_EQ(dialog(error(db::err::Duplicate, QStringLiteral("Powtórzona wartość"))), 2);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0].text,
              QStringLiteral("Wystąpił nieoczekiwany błąd, numer: 3022\r\nOpis błędu:Powtórzona wartość"));
}

TEST_F(ErrorDialogTest, InstalledItAnswersTheTrapsReports)
{
    dialog.install();
    screen.answers = {ui::Answer::Ignore};
    errortrap::setLogFolder(env.dataFolder());
    bool next = false;
    errortrap::Procedure proc("frmMain.frm", "Sub Form_Load");
    EXPECT_TRUE(proc.run([&] {
        // The thrown error travels from the step through the trap to the installed dialog. Ignore
        // makes the trap go on with step 20, so next becomes true and run reports success.
        proc.step(10, [] { throw db::DbError(db::err::Syntax, 0, QStringLiteral("Błąd składni")); });
        proc.step(20, [&] { next = true; });
    }));
    errortrap::setLogFolder(QString());
    EXPECT_TRUE(next);
    EXPECT_EQ(screen.lastText(), QStringLiteral("Wystąpił nieoczekiwany błąd, numer: 3075\r\nOpis błędu:Błąd składni"));
}
