#pragma once

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The program's answer to a failing statement: reopens a lost data connection, or shows
// the error and lets the user retry, skip or leave. One object for the whole run, since
// every 4th error shown also names the procedure and the line.
class ErrorDialog {
public:
    // quit ends the program at once; by default without unwinding or saving anything.
    explicit ErrorDialog(AppState& app, std::function<void()> quit = {});
    ~ErrorDialog();
    ErrorDialog(const ErrorDialog&) = delete;
    ErrorDialog& operator=(const ErrorDialog&) = delete;

    // Makes this object the error trap's dialog until it is destroyed.
    void install();

    // Returns the action: 1 retry, 2 go on, 3 leave the procedure.
    int operator()(const errortrap::ErrorInfo& e);

    std::int16_t shownCount() const { return counter_; }

private:
    bool reopenDataConnection(errortrap::ErrorInfo& e);

    AppState& app_;
    std::function<void()> quit_;
    std::int16_t counter_ = 0;
    bool installed_ = false;
    // Replaced connections stay alive (closed), so that a cursor or command that still
    // points at one does not point at freed memory.
    std::vector<std::unique_ptr<db::Connection>> retired_;
};
