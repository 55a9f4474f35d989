/*
 * Runs the error trap with a scripted dialog and a temporary log folder in place of the real ones.
 * A test queues answers in actions and runs lambdas as steps of a Procedure; on an error the trap
 * calls back into the fixture, which records the ErrorInfo and the call stack of that moment. The
 * tests then compare the bools returned by step and run, the recorded reports and the log read
 * back from disk. Dialog, log folder, clock and call stack are reached through free functions and
 * outlast a single test, so SetUp installs the first two and TearDown resets them and the clock.
 */
#include "platform/errortrap/ErrorTrap.h"

#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using errortrap::ErrorInfo;
using errortrap::Procedure;

namespace {

// The dialog as a script: answers the given actions in turn and keeps what it was shown.
class ErrorTrapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(logDir.isValid());
        errortrap::setLogFolder(logDir.path());
        // The lambda captures this, so it must be taken out again before the fixture is destroyed;
        // TearDown does that.
        errortrap::setDialog([this](const ErrorInfo& e) {
            shown.push_back(e);
            // Copied while the dialog is up: once the test body goes on, the inner Procedure
            // objects are destroyed and their entries are gone.
            stackWhenShown = errortrap::callStack();
            // A script that has run out leaves the procedure, so an unexpected further error ends
            // the run instead of calling front() on an empty vector.
            if (actions.empty())
                return int(errortrap::LeaveProcedure);
            const int a = actions.front();
            actions.erase(actions.begin());
            return a;
        });
    }
    // Google Test runs this even when an ASSERT ends the test early, so a fixed clock does not
    // reach the next test.
    void TearDown() override
    {
        errortrap::setDialog(nullptr);
        errortrap::setLogFolder(QString());
        Clock::reset();
    }
    QStringList logLines() const
    {
        QFile f(errortrap::logFilePath());
        // A log that cannot be opened, for instance because none was written, counts as having no
        // lines.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the piece after a final newline, which would otherwise count
        // as one more line.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir logDir;
    std::vector<int> actions;
    std::vector<ErrorInfo> shown;
    QStringList stackWhenShown;
};

// Shared by several tests: each throw statement throws a copy, so this object stays as it is.
const db::DbError fileGone(db::err::FileNotFound, 0, QStringLiteral("Nie można odnaleźć pliku data.dat"));

}  // namespace

TEST_F(ErrorTrapTest, TheActionDecidesRetrySkipOrLeave)
{
    struct Case {
        int action;
        int attempts;      // times the failing statement ran
        bool stepResult;
        bool nextRan;
        bool runResult;
    };
    // With Retry, attempt 1 throws and attempt 2 passes, so the step gives true. With Next, the
    // step gives false after one attempt, yet step 20 runs and run still gives true. Leaving skips
    // step 20 and makes run give false.
    const Case cases[] = {
        {errortrap::Retry, 2, true, true, true},
        {errortrap::Next, 1, false, true, true},
        {errortrap::LeaveProcedure, 1, false, false, false},
        {0, 1, false, false, false},  // any other value leaves
    };
    for (const Case& c : cases) {
        actions = {c.action};
        shown.clear();
        int attempts = 0;
        bool stepResult = false;
        bool nextRan = false;
        Procedure proc("modLibrary.bas", "Function CompactDB");
        const bool runResult = proc.run([&] {
            stepResult = proc.step(10, [&] {
                if (++attempts == 1)
                    throw fileGone;
            });
            proc.step(20, [&] { nextRan = true; });
        });
        EXPECT_EQ(attempts, c.attempts) << c.action;
        EXPECT_EQ(stepResult, c.stepResult) << c.action;
        EXPECT_EQ(nextRan, c.nextRan) << c.action;
        EXPECT_EQ(runResult, c.runResult) << c.action;
        EXPECT_EQ(shown.size(), 1u) << c.action;
    }
}

TEST_F(ErrorTrapTest, WithoutADialogTheProcedureIsLeft)
{
    errortrap::setDialog(nullptr);
    bool after = false;
    Procedure proc("frmMain.frm", "Sub mnuBackup_Click");
    EXPECT_FALSE(proc.run([&] {
        proc.step(5, [] { throw fileGone; });
        // Not a step but a plain statement: it stays unreached only if leaving takes control out
        // of the whole lambda from inside step().
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(ErrorTrapTest, TheReportCarriesTheErrorAndWhereItHappened)
{
    struct Case {
        std::function<void()> fail;
        int number;
        int nativeError;
        QString description;
    };
    // A DbError keeps its own number and native code, while standard exceptions get a number by
    // type. std::overflow_error derives from std::runtime_error, so it must be told apart before
    // its base class or it would come out as 5 instead of 6. A thrown int has no what(), so a
    // fixed text stands in for the description.
    const Case cases[] = {
        {[] { throw db::DbError(db::err::Generic, db::native::Lost, QStringLiteral("Dysk niedostępny")); },
         db::err::Generic, db::native::Lost, QStringLiteral("Dysk niedostępny")},
        {[] { throw std::out_of_range("indeks poza zakresem"); }, 9, 0, QStringLiteral("indeks poza zakresem")},
        {[] { throw std::overflow_error("przepełnienie"); }, 6, 0, QStringLiteral("przepełnienie")},
        {[] { throw std::runtime_error("zły argument"); }, 5, 0, QStringLiteral("zły argument")},
        {[] { throw 42; }, 5, 0, QStringLiteral("Nieprawidłowe wywołanie procedury lub argument")},
    };
    for (const Case& c : cases) {
        shown.clear();
        actions = {errortrap::Next};
        Procedure proc("modLibrary.bas", "Sub PopulateDictionaries");
        proc.run([&] {
            proc.step(10, [] {});
            proc.step(30, c.fail);
        });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].number, c.number);
        EXPECT_EQ(shown[0].nativeError, c.nativeError);
        EXPECT_EQ(shown[0].description, c.description);
        EXPECT_EQ(shown[0].module, QStringLiteral("modLibrary.bas"));
        EXPECT_EQ(shown[0].procedure, QStringLiteral("Sub PopulateDictionaries"));
        EXPECT_EQ(shown[0].line, 30);
    }
}

TEST_F(ErrorTrapTest, EachErrorIsOneLineOfTheLog)
{
    Clock::setFixed(QDateTime(QDate(2005, 3, 14), QTime(9, 30, 5)));
    // The retried error is logged although its second attempt passes, which is why two lines are
    // expected.
    actions = {errortrap::Retry, errortrap::Next};
    Procedure proc("frmSplash.frm", "Sub Form_Load");
    proc.run([&] {
        int n = 0;
        proc.step(40, [&] {
            if (++n == 1)
                throw db::DbError(db::err::Syntax, 0, QStringLiteral("Błąd składni\r\nw wyrażeniu"));
        });
        proc.step(50, [] { throw std::runtime_error("brak"); });
    });
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    // Eight fields separated by tabs, the call stack last. The CR LF inside the description comes
    // out as a single space; left in, it would split the record in two.
    EXPECT_EQ(lines[0], QStringLiteral("2005-03-14 09:30:05\tfrmSplash.frm\tSub Form_Load\tlinia 40\tnumer 3075"
                                       "\tbłąd natywny 0\tBłąd składni w wyrażeniu\tfrmSplash.frm/Sub Form_Load"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\tlinia 50\tnumer 5\t"))) << lines[1].toStdString();
}

TEST_F(ErrorTrapTest, AnErrorOutsideAStepIsReportedWithTheLastStepAndLeaves)
{
    actions = {errortrap::Retry};
    Procedure proc("modLibrary.bas", "Function getFunValue");
    int result = -1;
    const bool ran = proc.run([&] {
        proc.step(10, [&] { result = 7; });
        // Thrown between steps, so there is nothing to run again: even the answer Retry ends in
        // leaving.
        throw std::runtime_error("poza krokiem");
    });
    EXPECT_FALSE(ran);
    EXPECT_EQ(result, 7);  // a function returns what it has so far
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].line, 10);
}

TEST_F(ErrorTrapTest, LeavingAnInnerProcedureDoesNotLeaveItsCaller)
{
    actions = {errortrap::LeaveProcedure};
    bool outerGoesOn = false;
    bool innerLeft = false;
    Procedure outer("frmMain.frm", "Sub Form_Load");
    const bool outerRan = outer.run([&] {
        outer.step(10, [&] {
            Procedure inner("modLibrary.bas", "Sub updateDataBase");
            // The leave ends at inner.run, which returns false. Step 10 of the outer procedure
            // therefore finishes normally and the dialog is not asked a second time.
            innerLeft = !inner.run([&] { inner.step(70, [] { throw fileGone; }); });
        });
        outer.step(20, [&] { outerGoesOn = true; });
    });
    EXPECT_TRUE(innerLeft);
    EXPECT_TRUE(outerGoesOn);
    EXPECT_TRUE(outerRan);
    // The outermost procedure comes first.
    EXPECT_EQ(stackWhenShown, (QStringList{QStringLiteral("frmMain.frm/Sub Form_Load"),
                                           QStringLiteral("modLibrary.bas/Sub updateDataBase")}));
}

TEST_F(ErrorTrapTest, ANestedStepThatLeavesLeavesTheWholeProcedure)
{
    actions = {errortrap::LeaveProcedure};
    bool after = false;
    Procedure proc("modLibrary.bas", "Sub openBudget");
    EXPECT_FALSE(proc.run([&] {
        // Both steps belong to one Procedure. Step 11 asks the dialog, and its leave has to pass
        // through step 10 up to run.
        proc.step(10, [&] { proc.step(11, [] { throw fileGone; }); });
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(shown.size(), 1u);  // the outer step did not take the leave for an error
}

TEST_F(ErrorTrapTest, EntryAndExitReportsKeepTheCallStack)
{
    EXPECT_TRUE(errortrap::callStack().isEmpty());
    {
        Procedure a("frmMain.frm", "Sub Form_Load");
        {
            Procedure b("modLibrary.bas", "Function CompactDB");
            // Neither procedure is run: construction alone puts the entry on the stack and the end
            // of the scope takes it off.
            EXPECT_EQ(errortrap::callStack().size(), 2);
        }
        EXPECT_EQ(errortrap::callStack(), QStringList{QStringLiteral("frmMain.frm/Sub Form_Load")});
    }
    EXPECT_TRUE(errortrap::callStack().isEmpty());
}

TEST_F(ErrorTrapTest, QuietStepsSkipSilentlyAndKeepTheError)
{
    bool after = false;
    Procedure proc("frmEditor.frm", "Sub rtb_Change");
    EXPECT_TRUE(proc.run([&] {
        EXPECT_FALSE(proc.quietStep(10, [] { throw fileGone; }));
        // Inside the lambda a failed ASSERT returns from the lambda only, which is enough to guard
        // the dereferences below.
        ASSERT_TRUE(proc.lastError().has_value());
        EXPECT_EQ(proc.lastError()->number, db::err::FileNotFound);
        EXPECT_EQ(proc.lastError()->line, 10);
        EXPECT_TRUE(proc.quietStep(20, [&] { after = true; }));
        // A quiet step that succeeds clears the error, so a caller must read lastError() before
        // its next quiet step.
        EXPECT_FALSE(proc.lastError().has_value());
    }));
    EXPECT_TRUE(after);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(ErrorTrapTest, LibErrHandlerShowsNothingAndGoesOn)
{
    ErrorInfo e;
    e.number = 3024;
    EXPECT_EQ(errortrap::libErrHandler(e), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(errortrap::callStack().isEmpty());
}
