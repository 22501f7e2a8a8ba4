// SPDX-License-Identifier: MIT
#include "WindowsTimeSettings.h"

#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace timetext {
namespace {

bool isNonZero(const std::optional<QString>& number) {
    bool ok = false;
    const int value = number.value_or(QString()).trimmed().toInt(&ok);
    return ok && value != 0;
}

#ifdef Q_OS_WIN
std::optional<QString> localeValue(LCTYPE type) {
    // Asked for the size first: a user's designator may be longer than any built-in one.
    const int size = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    const int written = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text.data(), size);
    if (written <= 0) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(written - 1));  // less the terminating null
    return QString::fromStdWString(text);
}
#endif

}  // namespace

TimeFormatSettings timeSettingsFromWindowsValues(const WindowsTimeValues& values) {
    TimeFormatSettings settings;
    settings.leadingZero = isNonZero(values.leadingZero);
    settings.twelveHourClock = !isNonZero(values.clock);
    settings.designatorBefore = isNonZero(values.designatorBefore);
    settings.separator = values.separator.value_or(QString()).toStdString();
    if (values.morningDesignator) {
        settings.morningDesignator = values.morningDesignator->toStdString();
    }
    if (values.eveningDesignator) {
        settings.eveningDesignator = values.eveningDesignator->toStdString();
    }
    return settings;
}

#ifdef Q_OS_WIN
TimeFormatSettings readWindowsTimeSettings() {
    return timeSettingsFromWindowsValues(
        {localeValue(LOCALE_ITLZERO), localeValue(LOCALE_ITIME), localeValue(LOCALE_ITIMEMARKPOSN),
         localeValue(LOCALE_STIME), localeValue(LOCALE_S1159), localeValue(LOCALE_S2359)});
}
#endif

}  // namespace timetext
