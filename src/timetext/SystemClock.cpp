// SPDX-License-Identifier: MIT
#include "SystemClock.h"

#include <QTime>

namespace timetext {

TimeOfDay timeOfDay(const QTime& time) { return {time.hour(), time.minute(), time.second()}; }

// One reading supplies all three fields, so they belong to the same instant.
TimeOfDay currentTimeOfDay() { return timeOfDay(QTime::currentTime()); }

}  // namespace timetext
