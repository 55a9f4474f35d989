#pragma once

#include "platform/db/Currency.h"

#include <QString>

// The amounts of the budget and resolution lists, format "# ### ### ### ##0.00": a blank
// between thousands, two decimals after a comma, rounded half away from zero to the grosz,
// no sign on an amount that rounds to zero. "1 234 567,89", "-5,00", "0,00".
QString formatListAmount(Currency amount);
