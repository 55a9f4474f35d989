#pragma once

// The mean time of a benchmark's timed part, kept by name for the run, and its ratio to
// another figure of the same run (a smaller size, the former query, the engine alone), so
// that a loaded machine slows both sides alike and the ratio still says how cost grows.

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>

namespace yardstick {

inline std::map<std::string, double>& figures()
{
    static std::map<std::string, double> all;
    return all;
}

// Times the parts between start() and stop() over the iterations.
class Stopwatch {
public:
    void start() { begun_ = std::chrono::steady_clock::now(); }
    void stop()
    {
        total_ += std::chrono::steady_clock::now() - begun_;
        ++count_;
    }
    double meanMs() const { return count_ ? std::chrono::duration<double, std::milli>(total_).count() / count_ : 0; }

private:
    std::chrono::steady_clock::time_point begun_;
    std::chrono::steady_clock::duration total_{};
    int count_ = 0;
};

// Keeps the figure under name and, when the yardstick ran before in this run, shows the
// ratio to it in the counter given.
inline void report(benchmark::State& state, const std::string& name, double meanMs, const std::string& yardstick = {},
                   const char* counter = "ratio")
{
    figures()[name] = meanMs;
    state.counters["ms"] = meanMs;
    if (yardstick.empty())
        return;
    const auto it = figures().find(yardstick);
    if (it != figures().end() && it->second > 0)
        state.counters[counter] = meanMs / it->second;
}

}  // namespace yardstick
