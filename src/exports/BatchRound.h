#pragma once

#include "platform/db/Currency.h"

#include <QString>
#include <optional>
#include <vector>

// Rounds amounts to whole złoty so that they add up to a target: every value is taken down to
// its whole part (towards minus infinity, so that a negative value rounds to a neighbour), and
// the values with the largest remainders are raised by one, as many as the target needs.
// Without a target the count raised is the sum of the remainders rounded half to even.
namespace st {

struct RoundRow {
    QString key;
    Currency Value;
    Currency Tail;      // Value less its whole part: 0 to 0,9999
    Currency NewValue;  // a whole number of złoty
};

// The rows come and go back in ascending key order; among equal remainders the earlier key
// is raised first. A target that would raise fewer than none or more than every row raises
// none or every row.
std::vector<RoundRow> BatchRound(const std::vector<std::pair<QString, Currency>>& rows,
                                 std::optional<Currency> destValue);

}  // namespace st
