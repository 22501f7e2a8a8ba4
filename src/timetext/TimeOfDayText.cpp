// SPDX-License-Identifier: MIT
#include "TimeOfDayText.h"

#include <cstddef>

namespace timetext {
namespace {

std::size_t codePointCount(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char byte : utf8) {
        if ((byte & 0xC0u) != 0x80u) {
            ++count;
        }
    }
    return count;
}

std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string formatTimeOfDay(const TimeFormatSettings& settings, const TimeOfDay& time) {
    // A separator that is not exactly one character reads as ":"; that includes an empty
    // one, where no locale rule applies and a time without separators would be unreadable.
    const std::string separator =
        codePointCount(settings.separator) == 1 ? settings.separator : std::string(":");

    int hour = time.hour;
    if (settings.twelveHourClock) {
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    std::string text = settings.leadingZero || hour >= 10 ? twoDigits(hour) : std::to_string(hour);
    text += separator + twoDigits(time.minute) + separator + twoDigits(time.second);

    if (!settings.twelveHourClock) {
        return text;
    }
    const bool morning = time.hour < 12;
    const std::optional<std::string>& designator =
        morning ? settings.morningDesignator : settings.eveningDesignator;
    const std::string mark = designator.value_or(morning ? "am" : "pm");
    // A locale that names no designator gets none, and no dangling blank either.
    if (mark.empty()) {
        return text;
    }
    return settings.designatorBefore ? mark + " " + text : text + " " + mark;
}

}  // namespace timetext
