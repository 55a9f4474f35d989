/*
 * Tracks which procedures are running, turns exceptions into error records, logs them and asks an
 * installed dialog how to go on. A Procedure object pushes its name when built and pops it when
 * destroyed, and each log line ends with the stack as it stands at that moment. In a catch block,
 * describeCurrentException builds the record that fsERROR then logs and hands to the dialog. The
 * dialog, the log folder and writes to the log share one mutex.
 */
#include "platform/errortrap/ErrorTrap.h"

#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace errortrap {

namespace {

// Holds bare pointers, so both names must outlive the frame; string literals do.
struct Frame {
    const char* module;
    const char* procedure;
};

// One stack per thread, which is why it needs no lock and why a log line shows only the calls of
// the thread that reports.
thread_local std::vector<Frame> frames;

// Guards the two variables below and keeps lines written by different threads apart. It is not
// recursive: code that holds it must use logPathLocked, since logFilePath would lock it again.
std::mutex stateMutex;
std::function<int(const ErrorInfo&)> installedDialog;
QString logFolder;

// The runtime's own numbers for the failures that are not the engine's.
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int OutOfRange = 9;

// One error, one line of the log.
QString oneLine(QString s)
{
    // The pair goes first so that a Windows line end becomes one space, not two. Tabs are replaced
    // as well because they separate the fields of a log line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(u'\n', u' ');
    s.replace(u'\r', u' ');
    s.replace(u'\t', u' ');
    return s;
}

// Called with stateMutex held.
QString logPathLocked()
{
    // Setting an empty folder therefore brings back the user's default location.
    const QString folder = logFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                               : logFolder;
    return folder + QStringLiteral("/fsError.log");
}

bool sameName(const char* a, const char* b)
{
    // Equal literals may have different addresses in different source files, so differing pointers
    // still need the text compared.
    return a == b || std::strcmp(a, b) == 0;
}

// Called with stateMutex held.
void appendToLog(const ErrorInfo& e)
{
    const QString path = logPathLocked();
    // The folder may not exist before the first error, and opening the file would not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // The log is a help, never a second source of errors: a file that cannot be written
    // leaves the dialog to decide as always.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // The stack is read now, so procedures already left while the exception unwound are missing
    // from the line.
    const QString line = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\t'
                         + oneLine(e.module) + u'\t' + oneLine(e.procedure) + u'\t'
                         + QStringLiteral("linia ") + QString::number(e.line) + u'\t'
                         + QStringLiteral("numer ") + QString::number(e.number) + u'\t'
                         + QStringLiteral("błąd natywny ") + QString::number(e.nativeError) + u'\t'
                         + oneLine(e.description) + u'\t'
                         + oneLine(callStack().join(QStringLiteral(" > "))) + u'\n';
    f.write(line.toUtf8());
}

}  // namespace

void entry(const char* module, const char* procedure)
{
    frames.push_back({module, procedure});
}

void exit(const char* module, const char* procedure)
{
    // Reports come in pairs; a stray exit is tolerated rather than unbalancing the stack.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (sameName(it->module, module) && sameName(it->procedure, procedure)) {
            // Drops the match and everything above it: with A, B, C on the stack, leaving B leaves
            // only A, so a missed exit is repaired by its caller's. next(it).base() is the forward
            // iterator to the element the reverse iterator points at. Searching from the top makes
            // a recursive procedure lose only its innermost frame.
            frames.erase(std::next(it).base(), frames.end());
            return;
        }
    }
}

QStringList callStack()
{
    // Outermost procedure first, so the log reads in calling order.
    QStringList out;
    for (const Frame& f : frames)
        out << QString::fromUtf8(f.module) + u'/' + QString::fromUtf8(f.procedure);
    return out;
}

void setDialog(std::function<int(const ErrorInfo&)> dialog)
{
    std::lock_guard lock(stateMutex);
    installedDialog = std::move(dialog);
}

void setLogFolder(const QString& folder)
{
    std::lock_guard lock(stateMutex);
    logFolder = folder;
}

QString logFilePath()
{
    std::lock_guard lock(stateMutex);
    return logPathLocked();
}

// Logs before asking, so the error is on record whatever the dialog does. Without a dialog the
// answer is LeaveProcedure.
int fsERROR(const ErrorInfo& e)
{
    std::function<int(const ErrorInfo&)> dialog;
    {
        std::lock_guard lock(stateMutex);
        appendToLog(e);
        // Works on a copy, so setDialog may replace the installed one while this call is still
        // showing it.
        dialog = installedDialog;
    }
    // Called outside the lock: the dialog runs an event loop, in which another
    // procedure may fail and come here again.
    return dialog ? dialog(e) : LeaveProcedure;
}

// For errors that are to be recorded without asking the user.
void logError(const ErrorInfo& e)
{
    std::lock_guard lock(stateMutex);
    appendToLog(e);
}

int libErrHandler(const ErrorInfo&)
{
    entry("modLibrary.bas", "Function libErrHandler");
    exit("modLibrary.bas", "Function libErrHandler");
    return 0;
}

// Call it only while an exception is being handled: the bare throw below raises that exception
// again to find its type, and with none active it ends the program.
ErrorInfo describeCurrentException(const char* module, const char* procedure, int line)
{
    ErrorInfo e;
    e.module = QString::fromUtf8(module);
    e.procedure = QString::fromUtf8(procedure);
    e.line = line;
    try {
        throw;
    } catch (const db::DbError& x) {
        e.number = x.number();
        e.nativeError = x.nativeError();
        e.description = x.description();
    } catch (const std::bad_alloc&) {
        e.number = OutOfMemory;
        e.description = QStringLiteral("Brak pamięci");
    } catch (const std::out_of_range& x) {
        e.number = OutOfRange;
        e.description = QString::fromUtf8(x.what());
    } catch (const std::overflow_error& x) {
        e.number = Overflow;
        e.description = QString::fromUtf8(x.what());
    } catch (const std::exception& x) {
        // Must follow the specific handlers, whose standard types derive from std::exception and
        // would be caught here first. Other standard exceptions, such as std::invalid_argument,
        // get the general number but keep their own message.
        e.number = InvalidCall;
        e.description = QString::fromUtf8(x.what());
    } catch (...) {
        e.number = InvalidCall;
        e.description = QStringLiteral("Nieprawidłowe wywołanie procedury lub argument");
    }
    return e;
}

Procedure::Procedure(const char* module, const char* procedure)
    : module_(module), procedure_(procedure)
{
    entry(module_, procedure_);
}

// Also runs while an exception unwinds, so the frame is removed however the procedure is left.
Procedure::~Procedure()
{
    exit(module_, procedure_);
}

}  // namespace errortrap
