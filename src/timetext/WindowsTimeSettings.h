// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

#include "TimeOfDayText.h"

namespace timetext {

// The time values of a Windows locale, each as the locale API gave it (the digits of a
// number, or text); nullopt where it could not be read.
struct WindowsTimeValues {
    std::optional<QString> leadingZero;        // LOCALE_ITLZERO: non-zero for "09"
    std::optional<QString> clock;              // LOCALE_ITIME: 0 for the 12-hour clock
    std::optional<QString> designatorBefore;   // LOCALE_ITIMEMARKPOSN: 0 for after the time
    std::optional<QString> separator;          // LOCALE_STIME
    std::optional<QString> morningDesignator;  // LOCALE_S1159
    std::optional<QString> eveningDesignator;  // LOCALE_S2359
};

// The six settings from those values. A number that cannot be read counts as 0.
TimeFormatSettings timeSettingsFromWindowsValues(const WindowsTimeValues& values);

}  // namespace timetext
