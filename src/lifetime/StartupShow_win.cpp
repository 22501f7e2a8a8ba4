// SPDX-License-Identifier: MIT
#include "StartupShow.h"

#include <windows.h>

namespace lifetime {

StartupShow startupShowRequest() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    // wShowWindow holds a show command only where the STARTF_USESHOWWINDOW flag is set.
    return startupShowFromCommand((info.dwFlags & STARTF_USESHOWWINDOW) != 0, info.wShowWindow);
}

}  // namespace lifetime
