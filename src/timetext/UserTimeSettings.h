// SPDX-License-Identifier: MIT
#pragma once

#include "TimeOfDayText.h"

namespace timetext {

// The time settings of the user's locale now, user overrides included, as the system keeps
// them: Windows' locale API there, Qt's locale data elsewhere.
TimeFormatSettings readUserTimeSettings();

}  // namespace timetext
