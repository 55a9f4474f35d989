#pragma once

#include <cstdint>

// The window that opens the schedule generator and takes its instalments: the entry editor
// (into the selected paragraph's schedule, in the budget's year) or the templates window
// (into the chosen template, in the year the templates carry).
class ScheduleCaller {
public:
    virtual ~ScheduleCaller() = default;
    virtual void InsertScheduelItem(std::int16_t day, std::int16_t month, std::int16_t year, float share) = 0;
    // The editor replaces the schedule: it goes before the first instalment. The templates
    // window keeps its rows and merges by date.
    virtual void deleteCurrentSchedule() {}
    virtual int generatorHelpContext() const = 0;
};
