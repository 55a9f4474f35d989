#pragma once

#include "platform/db/JetDate.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// The template instalments proposed from the execution booked in the accounting system, as
// the run's work rows (TempSpent) hold it: per paragraph symbol whose execution exceeds 100,
// one instalment per month with execution, on the month's execution-weighted day, with the
// month's share in whole basis points; the latest month takes the rounding remainder.
namespace schedules {

struct SuggestedRow {
    QString par;
    JetDate date;  // in 2002
    double share = 0;
};

// Reads only the session's rows of the side.
std::vector<SuggestedRow> suggestTemplate(db::Connection& data, std::int32_t sessionId, std::int16_t outlays);

// The template's rows of the side replaced by the suggested ones, in one transaction.
void replaceTemplateSide(db::Connection& data, std::int32_t templateId, std::int16_t outlays,
                         const std::vector<SuggestedRow>& rows);

}  // namespace schedules
