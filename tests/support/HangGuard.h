#pragma once

// Ends the test program when a case never returns (a window that keeps re-laying itself out,
// an event loop that never becomes idle), so that the run reports it instead of stalling.
// It is no time limit: a case that returns, however slowly, is never cut short.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class HangGuard {
public:
    explicit HangGuard(std::string what, std::chrono::seconds patience = std::chrono::seconds(60))
        : what_(std::move(what)), watcher_([this, patience] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, patience, [this] { return finished_; })) {
                  std::fprintf(stderr, "HANG: %s did not return\n", what_.c_str());
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          })
    {
    }

    ~HangGuard()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        watcher_.join();
    }

    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watcher_;
};
