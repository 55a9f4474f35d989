#pragma once

#include <functional>

struct AppState;
class WaitPanel;

// What the main window does on its way out: removes this run's work rows, and once the
// run counter has reached the compaction interval empties the work tables of every
// session and compacts both data files, when no other copy of the program uses them.
class ClosingWork {
public:
    enum class Outcome {
        NotDue,           // fewer runs than the interval
        FilesInUse,       // another connection holds data.dat: nothing compacted
        Compacted,        // both files compacted, the counter back at 0
        CompactionFailed  // at least one file not compacted: the counter stays
    };

    ClosingWork(AppState& app, WaitPanel* waitPanel);

    std::function<void()> processEvents;  // lets the wait panel paint

    Outcome run();

    static inline const char* CompactingText = "Trwa defragmentacja bazy danych, proszę czekać";

private:
    void yield();

    AppState& app_;
    WaitPanel* waitPanel_;
};
