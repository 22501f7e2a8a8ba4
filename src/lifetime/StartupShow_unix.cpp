// SPDX-License-Identifier: MIT
#include "StartupShow.h"

namespace lifetime {

// A program started here gets no request how to show its window.
StartupShow startupShowRequest() { return StartupShow::AtItsPlace; }

}  // namespace lifetime
