// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace timetext {

// The six settings of a locale that shape a time of day.
struct TimeFormatSettings {
    bool leadingZero = true;        // "09" rather than "9" for the hour
    bool twelveHourClock = false;   // 12, 1, ... 11 with a designator
    bool designatorBefore = false;  // "PM 2:03:07" rather than "2:03:07 PM"
    std::string separator = ":";    // UTF-8; anything but one character reads as ":"
    // nullopt where the locale's designator could not be read.
    std::optional<std::string> morningDesignator;
    std::optional<std::string> eveningDesignator;
};

struct TimeOfDay {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59, already cut to the whole second
};

// Hour, separator, two-digit minutes, separator, two-digit seconds, and on a 12-hour clock
// the designator after or before the time with one blank between (UTF-8).
std::string formatTimeOfDay(const TimeFormatSettings& settings, const TimeOfDay& time);

}  // namespace timetext
