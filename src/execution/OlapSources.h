#pragma once

#include "platform/pivot/Cube.h"

#include <QString>

struct AppState;

// The multidimensional analysis of the open budget's resolutions: the cube's definitions
// and its six sources (outlays or incomes; no detail, by subordinate units or by tasks).
// A source row is one resolution's amounts of one position of the classification (and
// one unit or task), with the position's state after that resolution ("Stan": the sums
// over the budget's resolutions dated up to and on its date). The state is summed here
// in one pass over the rows sorted by date, never by a subquery per row.
namespace olapsources {

enum class Detail { None = 0, Units = 1, Tasks = 2 };

// The rows of a source without the state, as the database gives them; the budget goes in
// as the one parameter.
QString sql(const AppState& app, bool outlays, Detail detail);
// The rows with the state columns ownAll, ownDel and ownAgr; throws db errors.
pivot::Source read(AppState& app, bool outlays, Detail detail);

// The seven dimensions and eight facts (the four "Stan" ones hidden), then "invest" for
// outlays and "unt_name" or "tsk_name" by the detail.
void define(pivot::Cube& cube, bool outlays, Detail detail);

}  // namespace olapsources
