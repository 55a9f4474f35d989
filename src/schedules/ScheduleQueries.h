#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// The statements on the entries' schedules (table schedules). A schedule is one resolution's
// instalments of one position (rozdział symbol, paragraph symbol with its suffix digit) and
// side. Every value is bound.
namespace schedules {

struct SchedulePosition {
    std::int32_t billId = 0;
    JetDate billDate;        // the figures after changes count the resolutions dated up to it
    std::int32_t budgetId = 0;
    std::int16_t outlays = 0;  // -1 outlays, 0 incomes
    QString sub;             // 5 characters
    QString parSufix;        // 4 characters
};

struct ScheduleDateRow {
    JetDate date;
    double share = 0;   // this resolution's share on the date, 0 when it has none
    Currency amount;    // this resolution's amount on the date
    Currency after;     // the amounts of every resolution of the budget dated up to this one
};

// One row per date on which a resolution of the budget dated up to the open one has an
// instalment of the position, dates ascending.
std::vector<ScheduleDateRow> loadSchedule(db::Connection& data, const SchedulePosition& p);

// Adds an instalment to the resolution's schedule: to the row of the date when there is one.
void insertItem(db::Connection& data, const SchedulePosition& p, JetDate date, double share, Currency amount);
// Removes the resolution's instalment of one date; the other resolutions' stay.
void deleteDate(db::Connection& data, const SchedulePosition& p, JetDate date);
// Removes the resolution's whole schedule of the position and side.
void deleteSchedule(db::Connection& data, const SchedulePosition& p);

}  // namespace schedules
