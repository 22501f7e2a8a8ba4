// SPDX-License-Identifier: MIT
#include "StartupShow.h"

namespace desktop {

// A program started here gets no request how to show its window.
StartupShow startupShowRequest() { return StartupShow::AtItsPlace; }

}  // namespace desktop
