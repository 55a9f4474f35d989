#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"
#include "platform/report/Report.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The schedule report: incomes against outlays per week, month or quarter of the year, with
// running sums and balances, from the instalments of the budget's resolutions dated within a
// range.
namespace schedules {

enum class Period { Week, Month, Quarter };
const std::vector<QString>& periodTexts();  // "Tygodniowo", "Miesięcznie", "Kwartalnie"
QString periodCaption(Period p);            // "Tydzień", "Miesiąc", "Kwartał"

// The period number of a date, its year ignored: the week of the year (weeks begin on
// Sunday, week 1 holds 1 January), the month or the quarter.
int periodOf(QDate date, Period p);

struct ScheduleReportRow {
    int period = 0;
    Currency incomes, outlays;
    Currency incomesRunning, outlaysRunning;
    Currency balance() const { return incomes - outlays; }
    Currency runningBalance() const { return incomesRunning - outlaysRunning; }
};

// One row per period number holding an instalment, ascending, with the running sums.
std::vector<ScheduleReportRow> scheduleReportRows(db::Connection& data, std::int32_t budgetId, JetDate from, JetDate to,
                                                  Period p);

struct ScheduleReportSettings {
    QString title;
    QString headText;
    QString numberFormat;
    QString periodCaption;  // the layout's own: no other report reads it
};

// The layout fed with the rows as they are read at its run.
std::shared_ptr<report::Report> makeScheduleReport(db::Connection& data, std::int32_t budgetId, JetDate from,
                                                   JetDate to, Period p, const ScheduleReportSettings& s);

}  // namespace schedules
