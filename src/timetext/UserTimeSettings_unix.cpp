// SPDX-License-Identifier: MIT
#include "UserTimeSettings.h"

#include "LocaleTimeSettings.h"

namespace timetext {

TimeFormatSettings readUserTimeSettings() { return readLocaleTimeSettings(); }

}  // namespace timetext
