// SPDX-License-Identifier: MIT
#include "PlatformDefaults.h"

namespace desktop {

// In the browser Qt's own scaling by the page's device pixel ratio stays: the page's logical
// resolution is 96 dpi, so the layout keeps its designed size, and it is drawn sharp at any
// ratio. The program has no other choice to make here.
void choosePlatformDefaults() {}

}  // namespace desktop
