// SPDX-License-Identifier: MIT
#include "StartupShow.h"

#include <windows.h>

namespace desktop {

// Translates the process's start-up information; wShowWindow holds a meaningful value only when
// STARTF_USESHOWWINDOW is set.
StartupShow startupShowRequest() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    return startupShowFromCommand((info.dwFlags & STARTF_USESHOWWINDOW) != 0, info.wShowWindow);
}

}  // namespace desktop
