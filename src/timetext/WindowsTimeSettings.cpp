// SPDX-License-Identifier: MIT
#include "WindowsTimeSettings.h"

namespace timetext {
namespace {

// A missing value becomes an empty string, which toInt rejects, so it reads as false just like
// "0".
bool isNonZero(const std::optional<QString>& number) {
    bool ok = false;
    const int value = number.value_or(QString()).trimmed().toInt(&ok);
    return ok && value != 0;
}

}  // namespace

TimeFormatSettings timeSettingsFromWindowsValues(const WindowsTimeValues& values) {
    TimeFormatSettings settings;
    settings.leadingZero = isNonZero(values.leadingZero);
    // The one inverted flag: "0", but also an unreadable value, selects the 12-hour clock.
    settings.twelveHourClock = !isNonZero(values.clock);
    settings.designatorBefore = isNonZero(values.designatorBefore);
    settings.separator = values.separator.value_or(QString()).toStdString();
    // Where this stays nullopt, formatTimeOfDay writes "am"; empty text is kept and prints no
    // designator.
    if (values.morningDesignator) {
        settings.morningDesignator = values.morningDesignator->toStdString();
    }
    if (values.eveningDesignator) {
        settings.eveningDesignator = values.eveningDesignator->toStdString();
    }
    return settings;
}

}  // namespace timetext
