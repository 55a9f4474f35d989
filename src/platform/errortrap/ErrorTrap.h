#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// Every procedure handles its own errors the same way: the failing statement is reported,
// logged to fsError.log, and the error dialog decides whether it is retried, skipped or
// the procedure left. Statements are numbered by hand; the number is what the report
// shows as the line.
//
//   errortrap::Procedure proc("modLibrary.bas", "Sub updateDataBase");
//   proc.run([&] {
//       proc.step(10, [&] { app.dataConnection->execute(...); });
//       proc.quietStep(20, [&] { ... });   // errors ignored, never reach the dialog
//       ...
//   });
//
// A function returns what it has computed so far when it is left:
//   int n = 0;
//   proc.run([&] { proc.step(10, [&] { n = count(); }); });
//   return n;
namespace errortrap {

struct ErrorInfo {
    int number = 0;
    int nativeError = 0;
    QString description;
    QString module;
    QString procedure;
    int line = 0;
};

// What the dialog answers.
enum Action : int { Retry = 1, Next = 2, LeaveProcedure = 3 };

// Names are string literals (the module's file name, the procedure's kind and name);
// they are kept as pointers, not copied.
void entry(const char* module, const char* procedure);
void exit(const char* module, const char* procedure);

// The procedures being run on this thread, outermost first ("modLibrary.bas/Sub Main").
QStringList callStack();

// Logs the error and returns the dialog's action; with no dialog installed: LeaveProcedure.
int fsERROR(const ErrorInfo& e);

// Logs the error and shows nothing: for a fault the program has already mended.
void logError(const ErrorInfo& e);

void setDialog(std::function<int(const ErrorInfo&)> dialog);  // nullptr: none
void setLogFolder(const QString& folder);                     // empty: the per-user default
QString logFilePath();

// The text editor's policy: nothing shown, every failing statement skipped (0 = go on).
int libErrHandler(const ErrorInfo& e);

// The error in flight (called inside a catch block), as the report shows it.
ErrorInfo describeCurrentException(const char* module, const char* procedure, int line);

class Procedure;

// Thrown by a step whose error was answered with "leave"; caught by its own run().
struct Leave {
    const Procedure* owner;
};

class Procedure {
public:
    Procedure(const char* module, const char* procedure);
    ~Procedure();
    Procedure(const Procedure&) = delete;
    Procedure& operator=(const Procedure&) = delete;

    // Runs the body; false when it was left on an error. An error outside any step is
    // reported with the last step's number, and then the procedure is left, since there
    // is no statement to retry or to go on from.
    template <class F>
    bool run(F&& body)
    {
        try {
            body();
            return true;
        } catch (const Leave& l) {
            if (l.owner != this)
                throw;
            return false;
        } catch (...) {
            fsERROR(describeCurrentException(module_, procedure_, line_));
            return false;
        }
    }

    // One numbered statement; false when it failed and was skipped.
    template <class F>
    bool step(int line, F&& f)
    {
        for (;;) {
            line_ = line;
            try {
                f();
                return true;
            } catch (const Leave&) {
                throw;
            } catch (...) {
                const int action = fsERROR(describeCurrentException(module_, procedure_, line));
                if (action == Retry)
                    continue;
                if (action == Next)
                    return false;
                throw Leave{this};
            }
        }
    }

    // One numbered statement whose error is ignored: skipped without a word, the error
    // kept in lastError() for a caller that looks at it afterwards.
    template <class F>
    bool quietStep(int line, F&& f)
    {
        line_ = line;
        try {
            f();
            lastError_.reset();
            return true;
        } catch (const Leave&) {
            throw;
        } catch (...) {
            lastError_ = describeCurrentException(module_, procedure_, line);
            return false;
        }
    }

    const std::optional<ErrorInfo>& lastError() const { return lastError_; }
    int line() const { return line_; }
    const char* module() const { return module_; }
    const char* procedure() const { return procedure_; }

private:
    const char* module_;
    const char* procedure_;
    int line_ = 0;
    std::optional<ErrorInfo> lastError_;
};

}  // namespace errortrap
