// SPDX-License-Identifier: MIT
#include "UserTimeSettings.h"

#include <windows.h>

#include <optional>
#include <string>

#include "WindowsTimeSettings.h"

namespace timetext {
namespace {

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

}  // namespace

TimeFormatSettings readUserTimeSettings() {
    return timeSettingsFromWindowsValues(
        {localeValue(LOCALE_ITLZERO), localeValue(LOCALE_ITIME), localeValue(LOCALE_ITIMEMARKPOSN),
         localeValue(LOCALE_STIME), localeValue(LOCALE_S1159), localeValue(LOCALE_S2359)});
}

}  // namespace timetext
