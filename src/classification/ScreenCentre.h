#pragma once

#include "widgets/DialogParts.h"

namespace classification {

// The windows opened from the menus stand in the middle of the screen, not of their opener.
using dialogs::centreOnScreen;

}  // namespace classification
