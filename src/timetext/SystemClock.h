// SPDX-License-Identifier: MIT
#pragma once

#include "TimeOfDayText.h"

class QTime;

namespace timetext {

// A clock time cut to the whole second: 14:03:07.999 is 14:03:07.
TimeOfDay timeOfDay(const QTime& time);

// The local time of day now, cut to the whole second.
TimeOfDay currentTimeOfDay();

}  // namespace timetext
