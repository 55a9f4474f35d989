#pragma once

// Another copy of the program with data files open: a child process holding a connection
// to each file for as long as the object lives.

#include "library/AppState.h"
#include "platform/db/Connection.h"

#include <QString>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class OtherCopy {
public:
    // The state's connections are closed while the child starts, so that it inherits no
    // lock of this process and takes its own, and are opened again afterwards.
    OtherCopy(AppState& app, const std::vector<QString>& paths)
    {
        const bool dataOpen = app.dataConnection->isOpen();
        const bool docsOpen = app.docsConnection->isOpen();
        app.dataConnection->closeIfOpen();
        app.docsConnection->closeIfOpen();
        if (::pipe(ready_) != 0 || ::pipe(done_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            char ok = '1';
            std::vector<std::unique_ptr<db::Connection>> held;
            try {
                for (const QString& p : paths) {
                    held.push_back(std::make_unique<db::Connection>());
                    held.back()->openFile(p);
                }
            } catch (...) {
                ok = '0';
            }
            (void)!::write(ready_[1], &ok, 1);
            char c;
            (void)!::read(done_[0], &c, 1);
            ::_exit(0);
        }
        if (pid_ > 0)
            (void)!::read(ready_[0], &ok_, 1);
        if (dataOpen)
            app.dataConnection->open(app.dataConnectionString);
        if (docsOpen)
            app.docsConnection->open(app.docsConnectionString);
    }

    ~OtherCopy() { release(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool holding() const { return pid_ > 0 && ok_ == '1'; }

    void release()
    {
        if (pid_ <= 0)
            return;
        (void)!::write(done_[1], "x", 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        for (int fd : {ready_[0], ready_[1], done_[0], done_[1]})
            ::close(fd);
    }

private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    char ok_ = '0';
};
